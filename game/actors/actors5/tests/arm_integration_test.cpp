// The arm under the real object manager: the controller, in the timed step
// of its first variant, runs its seven parts for two frames (the base leads
// and records its step, the links follow the step recorded last, the end
// part holds in its window with its sound), hands the base its next step
// routine on the third, and leaves for its next state once the base holds.
#include <vector>

#include "game/objects/tests/objects_fixture.h"
#include "step_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using steps::slot_of;

constexpr uint16_t CTRL_TYPE = 60, PART_TYPE = 61;
constexpr int CTRL = 30;
constexpr uint32_t TIMED_A1 = 0x025F92, TIMED_A2 = 0x025F9E;
constexpr uint8_t ROW_LEAD = 2, ROW_FOLLOW = 3, ROW_HOLD = 4;

class ArmIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    for (const DispatchEntry& e : steps::step_routine_entries()) routines({e});
    rom_w32(rom::object_type_table + 4 * CTRL_TYPE, at::actor_arm_controller);
    handler_stub(PART_TYPE);
    stub(at::actor_place_on_arm_shifted);
    stub(TIMED_A1);
    stub(TIMED_A2);
    // The cartridge's own run of the parts: here it only shows the base
    // holding, which the last substate step waits for.
    stub(at::actor_arm_run_parts, [] { ram_w8(ram::leaper_guard_slot + obj::hold.offset, 1); });
    stand_in_services(SVC_SOUND);
    RomImage& rom = image();
    rom.state_table(0x025DD6, {0x025DE0, 0x025DE6, 0x025EB0, 0x025ECA, 0x025ECA})
        .state_table(0x025EDA, {0x025EDE, 0x025EF6})
        .state_table(0x025EEC, {0x025F0E, 0x025F1A, 0x025F3E, 0x025FD8, 0x02604C});
    const std::pair<uint8_t, uint32_t> rows[] = {
        {ROW_LEAD, at::actor_step_lead}, {ROW_FOLLOW, at::actor_step_log_follow_last}, {ROW_HOLD, at::actor_step_hold_80_lead}};
    for (auto [row, target] : rows) rom.word(rom::STEP_ROUTINE_TABLE + 2 * row, (target - rom::STEP_ROUTINE_TABLE) & 0xFFFF);
    for (int i = 0; i < 256; ++i) rom.byte(steps::ZERO_FRAMES + i, 0).byte(steps::MIRROR_FOUR + i, 4);
    rom.longs(rom::STEP_FRAME_TABLE, {steps::ZERO_FRAMES});
    rom.longs(rom::STEP_MIRROR_TABLE, {steps::MIRROR_FOUR});
    install();
    SlotBuilder(CTRL).type(CTRL_TYPE).state(3).substate(3).pos(100, 50);
    for (uint32_t p = ram::leaper_guard_slot; p <= ram::set_piece_slot_17; p += 0x80)
      SlotBuilder(slot_of(p)).type(PART_TYPE).field(obj::step_routine, ROW_FOLLOW).field(obj::counter, 0x10);
    SlotBuilder(slot_of(ram::leaper_guard_slot), SlotBuilder::keep).field(obj::step_routine, ROW_LEAD).field(obj::counter, 0).field(obj::step, 2);
    SlotBuilder(slot_of(ram::set_piece_slot_17), SlotBuilder::keep).field(obj::step_routine, ROW_HOLD).field(obj::counter, 0x82);
    ram_w16(ram::colwave_phase_a, 0);
    ram_w16(ram::colwave_column_a, 3);
    call(at::actor_clear_work_2870);
  }
  uint32_t part(uint32_t p, SlotField f) { return slot_get(slot_of(p), f); }
};

TEST_F(ArmIntegrationTest, TimedStepRunsThePartsThenHandsTheBaseOnAndWaitsForItsHold) {
  struct Frame {
    uint16_t countdown, state, substate;
    uint8_t base_counter, link_counter, log_count, end_hold;
    std::vector<uint16_t> sounds;
  } frames[] = {
      {2, 3, 3, 2, 0x12, 1, 1, {0x0275}},  // frame_counter 8: the hold's sound
      {1, 3, 3, 4, 0x14, 2, 1, {}},
      {0, 3, 4, 4, 0x14, 0, 1, {}},        // at 0 the parts rest and the log is cleared
      {0, 4, 0, 4, 0x14, 0, 1, {}},        // the base holds: next state
  };
  for (size_t f = 0; f < std::size(frames); ++f) {
    SCOPED_TRACE(f);
    const Frame& w = frames[f];
    ram_w16(ram::frame_counter, 8 + f);
    services().sounds.clear();
    call(at::obj_run_all);
    EXPECT_EQ(ram16(ram::colwave_column_a), w.countdown);
    EXPECT_EQ(slot_get(CTRL, obj::state), w.state);
    EXPECT_EQ(slot_get(CTRL, obj::substate), w.substate);
    EXPECT_EQ(part(ram::leaper_guard_slot, obj::counter), w.base_counter);
    for (uint32_t link = ram::leaper_slot; link <= ram::right_part_slot; link += 0x80) EXPECT_EQ(part(link, obj::counter), w.link_counter);
    EXPECT_EQ(ram8(ram::step_log_count), w.log_count);
    EXPECT_EQ(part(ram::set_piece_slot_17, obj::hold), w.end_hold);
    EXPECT_EQ(part(ram::set_piece_slot_17, obj::counter), 0x82u);
    EXPECT_EQ(services().sounds, w.sounds);
  }
  // The lead stands on the controller; the hand-over set the base's next
  // step routine and the end part's step, after the two set-up routines.
  EXPECT_EQ(slot_x(slot_of(ram::leaper_guard_slot)), 100);
  EXPECT_EQ(slot_y(slot_of(ram::leaper_guard_slot)), 50);
  EXPECT_EQ(part(ram::leaper_guard_slot, obj::step), 0u);
  EXPECT_EQ(part(ram::leaper_guard_slot, obj::step_routine), 12u);
  EXPECT_EQ(part(ram::set_piece_slot_17, obj::step), 0xF0u);
  std::vector<uint32_t> locals;
  for (uint32_t a : call_addresses())
    if (a == TIMED_A1 || a == TIMED_A2 || a == at::actor_arm_run_parts) locals.push_back(a);
  EXPECT_EQ(locals, (std::vector<uint32_t>{TIMED_A1, TIMED_A2, at::actor_arm_run_parts}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
