// The chained leader's state sequences: the leap, the dives and the seek,
// each as a table of substates and inputs against what the frame leaves
// (substate, state, velocities, counters, whether the body moved).
#include "chain_fixture.h"

namespace chain_test {
namespace {
namespace VXM_TEST_FILE {

constexpr uint16_t LEAP = 2, DIVES = 3, SEEK = 4;

class ChainSequenceTest : public ChainTest {
 protected:
  void SetUp() override {
    ChainTest::SetUp();
    built_chain();
  }
  // One frame of the leader in `state`/`substate`; answers whether the
  // common end ran (it records a ring entry).
  bool frame(uint16_t state, uint16_t substate) {
    SlotBuilder(LEADER, SlotBuilder::keep).state(state).substate(substate);
    const uint32_t ptr = leader32(chain::ring_ptr);
    clear_calls();
    services().sounds.clear();
    leader_frame();
    return leader32(chain::ring_ptr) != ptr;
  }
  static int32_t s32(SlotField f) { return static_cast<int32_t>(leader32(f)); }
};

// The first frame places the leader, starts the leap and moves it: at y
// exactly 160 it takes gravity and the $040F sound.
TEST_F(ChainSequenceTest, LeapFirstFrameStartsAndMoves) {
  SlotBuilder(LEADER, SlotBuilder::keep).facing(0).field(chain::ring_shift, 0);
  EXPECT_TRUE(frame(LEAP, 0));
  EXPECT_EQ(leader16(obj::substate), 1);
  EXPECT_EQ(ram8(chain_slot(0) + obj::facing), 1);
  EXPECT_EQ(s32(chain::ring_shift), -0x38000);
  EXPECT_EQ(s32(obj::y_vel), -0x50000 + 0x8000);
  EXPECT_EQ(s32(chain::track_x), -80 * 0x10000 + 0xF000);
  EXPECT_EQ(s32(obj::x), s32(chain::track_x));
  EXPECT_EQ(s32(obj::y), 160 * 0x10000 - 0x48000);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x040F});
}

// Substate 1: the turn needs all three conditions; otherwise the arc
// pulls down at or above the line and lifts below it.
TEST_F(ChainSequenceTest, LeapTurnsOnlyPastX304ComingDownAtTheLine) {
  struct Row {
    int16_t track_px;
    int32_t y_vel, y;
    bool turns;
    int32_t y_vel_after;  // when it does not turn
  };
  const Row rows[] = {
      {305, 0, fx(160), true, 0},
      {304, 0, fx(160), false, 0x8000},
      {305, -0x8000, fx(160), false, -0x8000 + 0x8000},
      {305, 0, fx(159), false, 0x8000},
      {305, 0x10000, static_cast<int32_t>(fx(200)), true, 0},
      {100, 0x10000, static_cast<int32_t>(fx(160)) + 1, false, 0x10000 - 0x4000},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.track_px << " " << r.y_vel << " " << r.y);
    SlotBuilder(LEADER, SlotBuilder::keep).field(chain::track_x, fx(r.track_px)).y_vel(r.y_vel)
        .y_fx(static_cast<uint32_t>(r.y)).facing(1).x_vel(0);
    const bool moved = frame(LEAP, 1);
    EXPECT_EQ(moved, !r.turns);
    if (r.turns) {
      EXPECT_EQ(leader16(obj::substate), 2);
      EXPECT_EQ(ram8(chain_slot(0) + obj::facing), 0);
      EXPECT_EQ(cpu().d[0] & 0xFFFF, static_cast<uint16_t>(r.y_vel >> 16));
    } else {
      EXPECT_EQ(leader16(obj::substate), 1);
      EXPECT_EQ(s32(obj::y_vel), r.y_vel_after);
    }
  }
}

// Substate 2 clamps the ring shift at -0.625 and the x speed at -1.125;
// the climb ends on the frame the y speed reaches -7.0, without a move.
TEST_F(ChainSequenceTest, LeapClimbClampsAndEndsAtMinusSeven) {
  struct Row {
    int32_t shift, x_vel, y_vel;
    int32_t shift_after, x_vel_after, y_vel_after;
    uint16_t substate_after;
  };
  const Row rows[] = {
      {-0xC000, 0, -0x10000, -0xC000 + 0x1C00, -0x3A00, -0x15000, 2},
      {-0x9000, -0x10000, -0x10000, -0xA000, -0x12000, -0x15000, 2},
      {-0xA000 - 0x1C00, -0x12000 + 0x3A00, -0x6B000 + 0x5000 - 0x1000, -0xA000, -0x12000, -0x6B000 - 0x1000, 2},
      {-0x20000, 0, -0x70000 + 0x5000, -0x20000 + 0x1C00, -0x3A00, -0x70000, 3},
      {-0x20000, 0, -0x6C000, -0x20000 + 0x1C00, -0x3A00, -0x70000, 3},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.y_vel);
    SlotBuilder(LEADER, SlotBuilder::keep).field(chain::ring_shift, static_cast<uint32_t>(r.shift))
        .vel(r.x_vel, r.y_vel).y(100);
    const bool moved = frame(LEAP, 2);
    EXPECT_EQ(s32(chain::ring_shift), r.shift_after);
    EXPECT_EQ(s32(obj::x_vel), r.x_vel_after);
    EXPECT_EQ(s32(obj::y_vel), r.y_vel_after);
    EXPECT_EQ(leader16(obj::substate), r.substate_after);
    EXPECT_EQ(moved, r.substate_after == 2);
  }
}

// Substate 3: gravity 0.21875 and -0.90625 per frame down to -4.5 while
// the track x is past -80; at -80 it stops and waits 45 frames.
TEST_F(ChainSequenceTest, LeapBackStopsAtMinus80AndPauses45Frames) {
  struct Row {
    int16_t track_px;
    int32_t x_vel;
    bool stops;
    int32_t x_vel_after;
  };
  for (Row r : {Row{-79, 0, false, -0xE800}, Row{-79, -0x40000, false, -0x48000}, Row{-80, -0x40000, true, 0},
                Row{-200, 0, true, 0}}) {
    SCOPED_TRACE(r.track_px);
    SlotBuilder(LEADER, SlotBuilder::keep).field(chain::track_x, fx(r.track_px)).vel(r.x_vel, 0x10000);
    EXPECT_EQ(frame(LEAP, 3), !r.stops);
    EXPECT_EQ(s32(obj::x_vel), r.x_vel_after);
    EXPECT_EQ(s32(obj::y_vel), r.stops ? 0 : 0x13800);
    EXPECT_EQ(leader16(obj::substate), r.stops ? 4 : 3);
    if (r.stops) {
      EXPECT_EQ(leader16(chain::counter), 45);
    }
  }
  // The pause: 44 moving frames, the 45th ends the state without a move.
  int frames = 0;
  bool moved = true;
  while (leader16(obj::state) == LEAP && frames < 100) {
    moved = frame(LEAP, 4);
    ++frames;
  }
  EXPECT_EQ(frames, 45);
  EXPECT_FALSE(moved);
  EXPECT_EQ(leader16(obj::state), LEAP + 1);
  EXPECT_EQ(leader16(obj::substate), 0);
}

// The first dive frame runs substates 0-2: placed at (288, 256), the next
// place 40 further left, the pause 42; below y 208 it steers slowly a
// quarter turn off the direction to (128, 200).
TEST_F(ChainSequenceTest, DiveFirstFramePlacesAndSteers) {
  services().direction = [](int32_t, int32_t) -> uint8_t { return 35; };
  EXPECT_TRUE(frame(DIVES, 0));
  EXPECT_EQ(leader16(obj::substate), 2);
  EXPECT_EQ(leader32(chain::dive_x), fx(248));
  EXPECT_EQ(leader16(chain::rate), 42);
  EXPECT_EQ(leader16(chain::dive_pause), 42);
  EXPECT_EQ(leader16(chain::counter), 2);
  EXPECT_EQ(s32(chain::ring_shift), -0x18000);
  const std::vector<StubCall> dir = calls_at(at::math_direction);
  ASSERT_EQ(dir.size(), 1u);
  EXPECT_EQ(dir[0].cpu.d[4] & 0xFFFF, 128u + 0x2000);
  EXPECT_EQ(dir[0].cpu.d[5] & 0xFFFF, 200u + 0x2000);
  EXPECT_EQ(dir[0].cpu.d[6] & 0xFFFF, 288u + 0x2000);
  EXPECT_EQ(dir[0].cpu.d[7] & 0xFFFF, 256u + 0x2000);
  const std::vector<StubCall> vel = calls_at(at::math_velocity_from_direction);
  ASSERT_EQ(vel.size(), 1u);
  EXPECT_EQ(vel[0].cpu.d[4] & 0xFFFF, 51u);
  EXPECT_EQ(vel[0].cpu.d[5] & 0xFFFF, 21u);
  EXPECT_EQ(s32(obj::y), static_cast<int32_t>(fx(256)) + s32(obj::y_vel));
  EXPECT_EQ(s32(chain::track_x), static_cast<int32_t>(fx(288)) + s32(obj::x_vel));
}

// Substate 2: a direction of 18 still steers, 17 releases (and the exit
// runs in the same frame); pixel y 208 is fast, 209 slow.
TEST_F(ChainSequenceTest, DiveSteeringBoundaries) {
  struct Row {
    uint8_t direction;
    int16_t y;
    uint16_t speed;  // 0: released
  };
  for (Row r : {Row{18, 208, 128}, Row{18, 209, 21}, Row{63, 100, 128}, Row{17, 100, 0}}) {
    SCOPED_TRACE(testing::Message() << int(r.direction) << " " << r.y);
    services().direction = [d = r.direction](int32_t, int32_t) -> uint8_t { return d; };
    SlotBuilder(LEADER, SlotBuilder::keep).y(r.y).field(chain::track_x, fx(100)).vel(0x10000, 0x20000);
    EXPECT_TRUE(frame(DIVES, 2));
    const std::vector<StubCall> vel = calls_at(at::math_velocity_from_direction);
    if (r.speed == 0) {
      EXPECT_TRUE(vel.empty());
      EXPECT_EQ(leader16(obj::substate), 3);
      EXPECT_EQ(s32(obj::y_vel), 0x24000);  // sinking on from the exit test
    } else {
      ASSERT_EQ(vel.size(), 1u);
      EXPECT_EQ(vel[0].cpu.d[5] & 0xFFFF, r.speed);
      EXPECT_EQ(vel[0].cpu.d[4] & 0xFFFF, (r.direction + 16u) & 63u);
      EXPECT_EQ(leader16(obj::substate), 2);
    }
  }
}

// Substate 3 stops past x -48; substate 4 counts the pause below 0, then
// the next dive, or after the last the state before.
TEST_F(ChainSequenceTest, DiveExitAndPause) {
  SlotBuilder(LEADER, SlotBuilder::keep).field(chain::track_x, fx(-48)).vel(0x10000, 0x10000);
  EXPECT_TRUE(frame(DIVES, 3));
  EXPECT_EQ(s32(obj::y_vel), 0x14000);
  EXPECT_EQ(leader16(obj::substate), 3);
  SlotBuilder(LEADER, SlotBuilder::keep).field(chain::track_x, fx(-49)).vel(0x10000, 0x10000);
  EXPECT_TRUE(frame(DIVES, 3));
  EXPECT_EQ(s32(obj::x_vel), 0);
  EXPECT_EQ(s32(obj::y_vel), 0);
  EXPECT_EQ(leader16(obj::substate), 4);

  struct Row {
    int16_t pause, counter;
    bool moved;
    uint16_t state, substate;
    int16_t counter_after;
  };
  const Row rows[] = {
      {1, 2, true, DIVES, 4, 2},
      {0, 2, true, DIVES, 1, 1},
      {0, 0, false, DIVES - 1, 0, -1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.pause * 10 + r.counter);
    SlotBuilder(LEADER, SlotBuilder::keep).field(chain::dive_pause, static_cast<uint16_t>(r.pause))
        .field(chain::counter, static_cast<uint16_t>(r.counter)).vel(0, 0);
    EXPECT_EQ(frame(DIVES, 4), r.moved);
    EXPECT_EQ(leader16(obj::state), r.state);
    EXPECT_EQ(leader16(obj::substate), r.substate);
    EXPECT_EQ(static_cast<int16_t>(leader16(chain::counter)), r.counter_after);
  }
}

// The seek's first frame aims twice, leaves the offset as it was, clears
// the velocities of the state before and comes to rest at (-80, 160) in the
// pause; 61 frames later the state is 2, whatever it was.
TEST_F(ChainSequenceTest, SeekRestsAndPausesThenGoesToState2) {
  ram_w32(ram::player_x, fx(300));
  ram_w32(ram::player_y, fx(120));
  SlotBuilder(LEADER, SlotBuilder::keep).vel(0x12345, -0x23456);
  EXPECT_TRUE(frame(7, 0));
  const auto aims = calls_at(at::math_direction);
  ASSERT_EQ(aims.size(), 2u);
  EXPECT_EQ(aims[0].cpu.d[4] & 0xFFFF, 300u + 0x2000);
  EXPECT_EQ(leader32(chain::aim_offset), 0x00100000u);
  EXPECT_EQ(leader32(obj::x_vel), 0u);
  EXPECT_EQ(leader32(obj::y_vel), 0u);
  EXPECT_EQ(leader32(obj::x), fx(-80));
  EXPECT_EQ(leader32(obj::y), fx(160));
  EXPECT_EQ(leader16(obj::substate), 4);
  EXPECT_EQ(leader32(chain::rate), 0x00600000u);
  EXPECT_EQ(s32(chain::ring_shift), -0x18000);
  EXPECT_EQ(ram8(chain_slot(0) + obj::facing), 1);
  int frames = 0;
  bool moved = true;
  while (leader16(obj::state) == 7 && frames < 100) {
    moved = frame(7, 4);
    ++frames;
  }
  EXPECT_EQ(frames, 61);
  EXPECT_FALSE(moved);
  EXPECT_EQ(leader16(obj::state), 2);
}

// The steering paths that the stored offset never takes, on the way in
// (offset below $80000 after its step down) and out (above $180000 after
// its step up): the speed from the rate word, the direction less the
// offset's pixel word before the step, and no substate change.
TEST_F(ChainSequenceTest, SeekSteersWhenTheOffsetIsPastItsLimit) {
  struct Case {
    uint16_t substate;
    uint32_t offset, offset_after;
  } cases[] = {{1, 0x00080000, 0x0007FFFF}, {2, 0x00180000, 0x00180001}};
  services().direction = [](int32_t, int32_t) -> uint8_t { return 5; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.substate);
    SlotBuilder(LEADER, SlotBuilder::keep).field(chain::aim_offset, c.offset).field(chain::rate, 96);
    EXPECT_TRUE(frame(SEEK, c.substate));
    const std::vector<StubCall> vel = calls_at(at::math_velocity_from_direction);
    ASSERT_EQ(vel.size(), 1u);
    EXPECT_EQ(vel[0].cpu.d[4] & 0xFFFF, (5u - (c.offset >> 16)) & 63u);
    EXPECT_EQ(vel[0].cpu.d[5] & 0xFFFF, 96u);
    EXPECT_EQ(leader16(obj::substate), c.substate);
    EXPECT_EQ(leader32(chain::aim_offset), c.offset_after);
  }
}

// The seek's exit: from x -48 on the leader turns toward +y by 0.375 a
// frame and stays in substate 3; below -48 it stops and goes on to the
// pause.
TEST_F(ChainSequenceTest, SeekExitTurnsUntilPastMinus48ThenStops) {
  struct Case {
    int track_x;
    int32_t x_vel, y_vel;
    uint16_t substate;
  } cases[] = {{-48, 0x10000 - 0x6000, 0x10000 + 0x6000, 3}, {-49, 0, 0, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track_x);
    SlotBuilder(LEADER, SlotBuilder::keep).field(chain::track_x, fx(c.track_x)).vel(0x10000, 0x10000);
    EXPECT_TRUE(frame(SEEK, 3));
    EXPECT_EQ(s32(obj::x_vel), c.x_vel);
    EXPECT_EQ(s32(obj::y_vel), c.y_vel);
    EXPECT_EQ(leader16(obj::substate), c.substate);
    EXPECT_EQ(leader16(obj::state), SEEK);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace chain_test
