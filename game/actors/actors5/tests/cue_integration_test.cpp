// The cue set piece through the real object manager: the group set-up makes
// the timeline and the controller, the timeline posts the first cue and
// pauses, the controller latches it, counts down, draws and spawns the phase
// object, which arms itself, falls into place and takes a hit; frames
// worked out from the routines' rules.
#include <vector>

#include "cue_fixture.h"
#include "game/objects/tests/objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace cue_test;

constexpr int TIMELINE_SLOT = 7, CONTROLLER_SLOT = 8;
constexpr int HIT = 65, LAST = 75;
constexpr uint16_t TIMELINE_TYPE = 0x4B, CONTROLLER_TYPE = 0x4A, PHASE_TYPE = 0x49;

class CueIntegrationTest : public CueWorld<ObjectsTest> {
 protected:
  void SetUp() override {
    prepare(SVC_SOUND);
    rom_w32(rom::object_type_table + 4 * TIMELINE_TYPE, at::actor_set_piece_timeline);
    rom_w32(rom::object_type_table + 4 * CONTROLLER_TYPE, at::actor_set_piece_controller);
    // Which behaviour a type-$49 object runs is the behaviour dispatcher's
    // business; here the type leads straight to the phase object.
    rom_w32(rom::object_type_table + 4 * PHASE_TYPE, at::actor_phase_object);
    image().byte(rom::CUE_PHASE_FRAMES, 0).byte(rom::TIMELINE_CUE_TIMES, 3).byte(rom::TIMELINE_CUE_VALUES, 1);
    mapping_frames(std::vector<std::vector<Piece>>(0x3A, {{0, 0, 0x00, 1}}));
    install();
  }
};

struct Seen {
  int frame;
  uint16_t timeline_state, controller_state, clock, cue;
  int16_t phase_state, phase_y;  // -1: no phase object yet
};

TEST_F(CueIntegrationTest, FirstCueBringsThePhaseObjectIn) {
  call(at::actor_setup_group_c400);
  ASSERT_EQ(slot_get(TIMELINE_SLOT, obj::type), TIMELINE_TYPE);
  ASSERT_EQ(slot_get(CONTROLLER_SLOT, obj::type), CONTROLLER_TYPE);
  std::vector<Seen> seen;
  std::vector<std::pair<int, uint16_t>> sounds;
  size_t heard = 0;
  int hit_frame = -1;
  for (int f = 0; f <= LAST; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    if (f == HIT) {
      SlotBuilder(PHASE_SLOT, SlotBuilder::keep).field(obj::damage, 0xFFFF);
      hit_frame = f;
    }
    call(at::obj_run_all);
    for (; heard < services().sounds.size(); ++heard) sounds.push_back({f, services().sounds[heard]});
    const bool phase = slot_get(PHASE_SLOT, obj::type) == PHASE_TYPE;
    seen.push_back({f, static_cast<uint16_t>(slot_get(TIMELINE_SLOT, obj::state)),
                    static_cast<uint16_t>(slot_get(CONTROLLER_SLOT, obj::state)), ram8(cue_work::clock),
                    ram16(cue_work::cue), static_cast<int16_t>(phase ? slot_get(PHASE_SLOT, obj::state) : -1),
                    static_cast<int16_t>(phase ? slot_y(PHASE_SLOT) : -1)});
  }

  // The timeline steps through states 0 and 1, listens from frame 2 (clock
  // 1 on frame 2), posts cue 1 at clock 3 on frame 4 and pauses; the
  // controller (the next slot) latches it in that frame. The pause cleared
  // the signal, so the timeline listens again on frame 5, but the cue stays
  // posted until the controller's spawn, and every listening frame pauses
  // again on it: the clock moves on every other frame. The countdown of 25
  // runs on frames 5-29, the draw on frame 30, the spawn on frame 31, and the
  // phase object (a higher slot) starts in that same pass.
  auto at_frame = [&seen](int f) { return seen[static_cast<size_t>(f)]; };
  struct Expect {
    int frame;
    uint16_t timeline_state, controller_state, clock, cue;
    int16_t phase_state;
  } expect[] = {
      {0, 1, 1, 0, 0, -1},  {1, 2, 1, 0, 0, -1},   {2, 2, 1, 1, 0, -1},   {3, 2, 1, 2, 0, -1},
      {4, 3, 2, 3, 1, -1},  {5, 2, 2, 3, 1, -1},   {6, 3, 2, 4, 1, -1},   {7, 2, 2, 4, 1, -1},
      {28, 3, 2, 15, 1, -1}, {29, 2, 3, 15, 1, -1}, {30, 3, 5, 16, 1, -1}, {31, 2, 1, 16, 0, 1},
      {32, 2, 1, 17, 0, 1}, {33, 2, 1, 18, 0, 1},
  };
  for (const Expect& e : expect) {
    SCOPED_TRACE(e.frame);
    const Seen s = at_frame(e.frame);
    EXPECT_EQ(s.timeline_state, e.timeline_state);
    EXPECT_EQ(s.controller_state, e.controller_state);
    EXPECT_EQ(s.clock, e.clock);
    EXPECT_EQ(s.cue, e.cue);
    EXPECT_EQ(s.phase_state, e.phase_state);
  }
  EXPECT_EQ(first_phase_calls, 1);
  EXPECT_EQ(first_draw_calls, 1);
  EXPECT_EQ(drawn, std::vector<uint32_t>{area(0)});
  EXPECT_EQ(mark(0), 1u);

  // The fall: from frame 32 the manager moves the object by y_vel, then the
  // entry adds 0.375 while the y word is above 176.
  uint32_t y = uint32_t{phase_y(0)} << 16, y_vel = 0;
  int arrived = -1;
  for (int f = 32; f <= LAST && arrived < 0; ++f) {
    y += y_vel;
    if (static_cast<int16_t>(y >> 16) < 176) {
      y_vel += 0x6000;
    } else {
      arrived = f;
    }
    EXPECT_EQ(at_frame(f).phase_y, static_cast<int16_t>(y >> 16)) << f;
  }
  ASSERT_GT(arrived, 32);
  ASSERT_LT(arrived, HIT);
  EXPECT_EQ(at_frame(arrived - 1).phase_state, 1);
  EXPECT_EQ(at_frame(arrived).phase_state, 2);
  EXPECT_EQ(at_frame(LAST).phase_y, at_frame(arrived).phase_y) << "stopped";
  EXPECT_EQ(slot_get(PHASE_SLOT, obj::substate), 32u);

  // The hit is applied by the manager after the handler and counted on the
  // next frame; the recovery then counts down once per frame.
  EXPECT_EQ(sounds, (std::vector<std::pair<int, uint16_t>>{{30, 0x0071}, {arrived, 0x026F}, {hit_frame + 1, 0x0217}}));
  EXPECT_EQ(ram16(cue_work::hits), 1u);
  EXPECT_EQ(slot_get(PHASE_SLOT, phase_obj::recovery), static_cast<uint32_t>(48 - (LAST - HIT - 1)));
  EXPECT_EQ(slot_get(PHASE_SLOT, obj::flags) & 0x50u, 0u) << "recovering";
}

}  // namespace VXM_TEST_FILE
}  // namespace
