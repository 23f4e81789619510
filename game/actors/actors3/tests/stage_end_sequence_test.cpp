// The stage-end sequence step by step: its parts, plane B's marks, the two
// palette scripts, the end of the stage, and the debris sent up every frame.
#include <cstring>
#include <vector>

#include "game/testing/game_kit.h"

// Tests the stage-end sequence on slot 12 through its nine table states: set-up, a timer wait,
// plane B marks at 168, 200 and 256, two palette scripts and the stage's end. Every frame also
// makes one debris call, and its stub records the registers and the position of the slot that A1
// points at. The palette-script stub starts a script only in an idle record and moves A1, which
// the sequence must restore.
void actor_stage_end_sequence();
void actor_stage_end_emit();

namespace {
namespace VXM_TEST_FILE {

constexpr int SEQ = 12, PART_A = 3, PART_B = 4;

struct Emit {
  uint32_t d0, d4, d5;
  uint16_t d2, d3, d6, d7;
  // Read from the slot that A1 points at when the debris call runs.
  uint32_t x, y;  // the object's position when the debris is made
  bool operator==(const Emit&) const = default;
};
// Every frame's call is expected with these registers and a position of 0, 0, though the tests
// place the sequence at 77, 88.
const Emit EMIT{1, 0, 0xFFFC0000, 160, 240, 255, 255, 0, 0};

class StageEndTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Nine entries, one for each of states 0 to 8.
    image().state_table(rom::STAGE_END_STATE_TABLE,
                        {0x020798, 0x0207C6, 0x0207E2, 0x0207F0, 0x02082A, 0x02083E, 0x02084E, 0x020862, 0x02088C});
    routines({{at::actor_stage_end_sequence, actor_stage_end_sequence},
              {at::actor_stage_end_emit, actor_stage_end_emit}});
    stand_in_services(SVC_SLOT_CLEARS);
    stub(at::obj_spawn_debris347, [this] {
      const CpuBlock& r = g_machine.cpu;
      const uint32_t a1 = r.a[1] & 0xFFFFFF;
      emits.push_back({r.d[0], r.d[4], r.d[5], static_cast<uint16_t>(r.d[2]), static_cast<uint16_t>(r.d[3]),
                       static_cast<uint16_t>(r.d[6]), static_cast<uint16_t>(r.d[7]), ram32(a1 + obj::x),
                       ram32(a1 + obj::y)});
    });
    // Starts a script only in an idle record, and leaves A1 advanced.
    stub(at::pal_start_script, [this] {
      scripts.push_back(g_machine.cpu.a[1]);
      // Because a busy record is left unchanged, the step-3 row can show that the first script
      // advances the step anyway.
      if (ram16(ram::palette_scripts) == 0) ram_w16(ram::palette_scripts, 0x0005);
      g_machine.cpu.a[1] += 1;
    });
    stub(at::stage_advance);
    install();
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
  }
  void frame() {
    call_on(at::actor_stage_end_sequence, SEQ);
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(SEQ)) << "A1 kept around the palette script";
  }
  std::vector<Emit> emits;
  std::vector<uint32_t> scripts;
};

// One call per row: the step reached, the shake written and the scripts
// started.
TEST_F(StageEndTest, StepsWaitOnTheTimerPlaneBAndThePaletteRecord) {
  // Set-up runs straight into the wait and leaves timer 127, and the wait moves on once the count
  // falls below 0. Plane B is compared signed, so -200 waits. The shake amplitude is 8 only in
  // steps 4 to 6. Step 5 goes straight to 7 when 256 is already reached.
  struct Case {
    const char* name;
    uint16_t step;
    int16_t timer;
    int16_t plane_b;
    uint16_t record;
    uint16_t step_after;
    int16_t timer_after;
    bool shake;
    std::vector<uint32_t> scripts;
  } cases[] = {
      {"set-up runs on into the wait", 0, 0, 0, 0, 1, 127, false, {}},
      {"wait: timer at 0 goes on", 1, 1, 0, 0, 1, 0, false, {}},
      {"wait: timer below 0 makes part B", 1, 0, 0, 0, 2, -1, false, {}},
      {"plane B at 167", 2, 0, 167, 0, 2, 0, false, {}},
      {"plane B at 168", 2, 0, 168, 0, 3, 0, false, {}},
      {"plane B negative is below the mark", 2, 0, -200, 0, 2, 0, false, {}},
      {"first palette script", 3, 0, 0, 0, 4, 0, false, {rom::STAGE_END_FADE_SCRIPT}},
      {"first script with the record busy: advances all the same", 3, 0, 0, 9, 4, 0, false,
       {rom::STAGE_END_FADE_SCRIPT}},
      {"shaking short of 200", 4, 0, 199, 0, 4, 0, true, {}},
      {"200 reached", 4, 0, 200, 0, 5, 0, true, {}},
      {"parts handed on, then shaking short of 256", 5, 0, 255, 0, 6, 0, true, {}},
      {"parts handed on and 256 already reached", 5, 0, 256, 0, 7, 0, true, {}},
      {"still shaking short of 256", 6, 0, 255, 0, 6, 0, true, {}},
      {"256 reached", 6, 0, 256, 0, 7, 0, true, {}},
      {"second palette script", 7, 0, 0, 0, 8, 0, false, {rom::PALETTE_FADE_SCRIPT}},
      {"record busy: waiting", 8, 0, 0, 1, 8, 0, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // RAM is cleared for each row so no row inherits another's record, plane B or slots.
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    scripts.clear();
    emits.clear();
    ram_w16(ram::plane_b_y, static_cast<uint16_t>(c.plane_b));
    ram_w16(ram::palette_scripts, c.record);
    SlotBuilder(SEQ).type(351).state(c.step).timer(static_cast<uint16_t>(c.timer)).pos(77, 88);
    frame();
    EXPECT_EQ(slot_get(SEQ, obj::state), c.step_after);
    EXPECT_EQ(static_cast<int16_t>(slot_get(SEQ, obj::timer)), c.timer_after);
    EXPECT_EQ(ram16(ram::shake_a_amplitude), c.shake ? 8u : 0u);
    EXPECT_EQ(scripts, c.scripts);
    EXPECT_EQ(emits, std::vector<Emit>{EMIT}) << "one stream call every frame, from the origin";
    EXPECT_EQ(slot_get(SEQ, obj::type), 351u);
    // No row ends the stage: the only step-8 row has a busy record.
    EXPECT_EQ(ram16(ram::stage_end_status), 0u);
  }
}

TEST_F(StageEndTest, SetUpStopsTheCameraAndRaisesPlaneB) {
  // Part A's slot starts with state 3 and x 50, so clearing it before it is rebuilt as type 352
  // shows in the result.
  SlotBuilder(PART_A).type(9).state(3).x(50);
  for (uint32_t a : {ram::camera_x_step, ram::camera_y_step, ram::plane_b_x_step}) ram_w32(a, 0x11111111);
  SlotBuilder(SEQ).type(351);
  frame();
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(PART_A)}));
  EXPECT_EQ(slot_get(PART_A, obj::type), 352u);
  EXPECT_EQ(slot_x(PART_A), 0);
  EXPECT_EQ(ram32(ram::camera_x_step), 0u);
  EXPECT_EQ(ram32(ram::camera_y_step), 0u);
  EXPECT_EQ(ram32(ram::plane_b_x_step), 0u);
  EXPECT_EQ(ram32(ram::plane_b_y_step), 0x00001000u);
}

TEST_F(StageEndTest, PartsAreMadeAndHandedTheirStates) {
  // Part B's slot is seeded the same way; it is cleared and rebuilt when the wait's timer drops
  // below 0.
  SlotBuilder(PART_B).type(9).state(3).x(50);
  SlotBuilder(SEQ).type(351).state(1).timer(0);
  frame();
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(PART_B)}));
  EXPECT_EQ(slot_get(PART_B, obj::type), 354u);
  // Part A's state is reset to 0 so that step 5's hand-off of state 2 shows.
  SlotBuilder(PART_A, SlotBuilder::keep).state(0);
  SlotBuilder(SEQ, SlotBuilder::keep).state(5);
  frame();
  EXPECT_EQ(slot_get(PART_A, obj::state), 2u);
  EXPECT_EQ(slot_get(PART_B, obj::state), 4u);
}

TEST_F(StageEndTest, FadeTargetBecomesWhite) {
  // The words just before and just after the 128-word target guard its edges.
  ram_w16(ram::palette_target - 2, 0x1234);
  ram_w16(ram::palette_target + 256, 0x5678);
  SlotBuilder(SEQ).type(351).state(7);
  frame();
  for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(ram16(ram::palette_target + 2 * i), 0x0EEEu) << i;
  EXPECT_EQ(ram16(ram::palette_target - 2), 0x1234u);
  EXPECT_EQ(ram16(ram::palette_target + 256), 0x5678u);
}

TEST_F(StageEndTest, IdleRecordEndsTheStageAndFreesTheSlotAfterTheDebris) {
  SlotBuilder(SEQ).type(351).state(8).pos(77, 88);
  frame();
  // The debris call is expected before the stage advance and the freeing of the sequence's own
  // slot.
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::obj_spawn_debris347, at::stage_advance, at::obj_clear_slot_a1}));
  EXPECT_EQ(ram16(ram::stage_end_status), 1u);
  EXPECT_EQ(slot_get(SEQ, obj::type), 0u);
  EXPECT_EQ(emits, std::vector<Emit>{EMIT});
}

}  // namespace VXM_TEST_FILE
}  // namespace
