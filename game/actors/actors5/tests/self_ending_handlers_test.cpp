// The small self-ending handlers and the spreading burst.
#include "flyer_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using S = std::vector<uint16_t>;
constexpr int OBJ = FLYER_OBJ;

using SmallHandlersTest = FlyerFamilyTest;

TEST_F(SmallHandlersTest, EffectAndEndRules) {
  // Each handler gets up to 10 frames with movement off. The plain end frees the slot on frame 1
  // with one puff. So does a destroyed object with hp -1; hp 0 and $7FFF are not destroyed. A
  // countdown from n frees it on frame n + 1 with no puff, so 3 takes 4 frames. State 1 of the
  // terrain handler frees at once with a puff.
  struct Case {
    const char* name;
    uint32_t handler;
    uint16_t state, substate;
    int16_t hp;
    int frames_to_free;  // 0: never within 10 frames
    int effects;
  } cases[] = {
      {"at once", at::actor_end_with_effect, 0, 0, 0, 1, 1},
      {"indestructible", at::actor_end_when_destroyed, 0, 0, 0x7FFF, 0, 0},
      {"not destroyed", at::actor_end_when_destroyed, 0, 0, 0, 0, 0},
      {"destroyed", at::actor_end_when_destroyed, 0, 0, -1, 1, 1},
      {"countdown from 0", at::actor_end_after_countdown, 0, 0, 0, 1, 0},
      {"countdown from 3", at::actor_end_after_countdown, 0, 3, 0, 4, 0},
      {"touched terrain", at::actor_end_after_terrain_touch, 1, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    puff_d0.clear();
    SlotBuilder(OBJ).type(74).state(c.state).substate(c.substate).hp(c.hp);
    const HandlerRun r = run_handler(c.handler, OBJ, 10, ManagerRegs{.move = false});
    EXPECT_EQ(r.freed, c.frames_to_free != 0);
    if (c.frames_to_free) {
      EXPECT_EQ(r.frames, c.frames_to_free);
    }
    // S(c.effects, 0) expects that many puffs, each with D0 0.
    EXPECT_EQ(puff_d0, S(c.effects, 0));
  }
}

TEST_F(SmallHandlersTest, HideOutsideTheCamerasWindow) {
  // The object shows when camera <= x <= camera + 320, so 1000 and 1320 show while 999 and 1321
  // hide. With the camera at $FE00 the end is $FF40, which shows. With $FF00 the end wraps to
  // $0040, so no x is both at least $FF00 and at most $0040, and $FFFF and $0030 both hide.
  struct Case {
    uint16_t camera, x;
    uint8_t hidden;
  } cases[] = {{1000, 1000, 0}, {1000, 1320, 0}, {1000, 999, 1}, {1000, 1321, 1},
               // Unsigned compares, the window's end wrapping past $FFFF.
               {0xFE00, 0xFF40, 0}, {0xFF00, 0xFFFF, 1}, {0xFF00, 0x0030, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.camera << " " << c.x);
    // hidden starts at 7 so the test sees it written as exactly 0 or 1.
    SlotBuilder(OBJ).type(74).x(c.x).field(obj::hidden, 7);
    ram_w16(ram::camera_x, c.camera);
    run_handler(at::actor_hide_outside_view, OBJ, 1, ManagerRegs{.move = false});
    EXPECT_EQ(slot_get(OBJ, obj::hidden), c.hidden);
  }
}

TEST_F(SmallHandlersTest, TerrainOfKindOneEndsItTheFrameAfter) {
  // In these cases only a low byte of 1 in D2 moves the handler to state 1 ($00120001 and $0101
  // included), while 0, 2 and $11 stay in state 0. The slot is not freed in that frame; state 1
  // frees it on the next one.
  struct Case {
    uint32_t d2;
    uint16_t state_after;
  } cases[] = {{0x00000001, 1}, {0x00120001, 1}, {0x0101, 1}, {0, 0}, {2, 0}, {0x11, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d2);
    services().probes.clear();
    services().terrain = {ground(c.d2)};
    SlotBuilder(OBJ).type(74).x_fx(0x01234567).y_fx(0x00898765);
    const HandlerRun r = run_handler(at::actor_end_after_terrain_touch, OBJ, 1, ManagerRegs{.move = false});
    EXPECT_FALSE(r.freed);
    EXPECT_EQ(slot_get(OBJ, obj::state), c.state_after);
    // There is one probe, at the full fixed-point x and y.
    ASSERT_EQ(services().probes.size(), 1u);
    EXPECT_EQ(services().probes[0].x, 0x01234567u);
    EXPECT_EQ(services().probes[0].y, 0x00898765u);
  }
}

using SpreadBurstTest = FlyerFamilyTest;

TEST_F(SpreadBurstTest, DriftsSoundsBurstsAndGlides) {
  SlotBuilder(OBJ).type(75).vel(0x10000, 0x4000).x(100).y(100).timer(0x1234);
  // Each frame adds 1 to the substate and takes $2000 off x_vel. The frame reaching 10 plays the
  // sound and enters state 1 without slowing. The frame reaching 11 sets x_vel to 3.0 and enters
  // state 2. The frame reaching 18 enters state 3 and zeroes y_vel. After 37 slowing frames, x_vel
  // is $30000 - 37 × $2000 = -$1A000.
  struct Step {
    int frames;
    uint16_t state, substate;
    int32_t x_vel, y_vel;
    S sounds;
  } steps[] = {
      {9, 0, 9, 0x10000 - 9 * 0x2000, 0x4000, {}},
      {1, 1, 10, 0x10000 - 9 * 0x2000, 0x4000, {0x0232}},  // the sound frame does not slow it
      {1, 2, 11, 0x30000, 0x4000, {}},                      // nor the burst
      {6, 2, 17, 0x30000 - 6 * 0x2000, 0x4000, {}},
      {1, 3, 18, 0x30000 - 7 * 0x2000, 0, {}},
      {30, 3, 48, 0x30000 - 37 * 0x2000, 0, {}},            // on past 0 without a limit
  };
  for (const Step& s : steps) {
    services().sounds.clear();
    for (int i = 0; i < s.frames; ++i) {
      run_handler(at::actor_spread_burst, OBJ, 1, ManagerRegs{.move = false});
    }
    EXPECT_EQ(slot_get(OBJ, obj::state), s.state);
    EXPECT_EQ(slot_get(OBJ, obj::substate), s.substate);
    EXPECT_EQ(slot_get_signed(OBJ, obj::x_vel), s.x_vel);
    EXPECT_EQ(slot_get_signed(OBJ, obj::y_vel), s.y_vel);
    EXPECT_EQ(services().sounds, s.sounds);
  }
}

TEST_F(SpreadBurstTest, NineCopiesFanOutWithOneRandomStep) {
  // The y velocities run from 10 down by 2 with one larger gap, placed by the random word. With 7
  // they jump from 8 to 0, with 3 from 0 to -8, and with $1238 no jump shows in the nine.
  struct Case {
    uint16_t random;
    std::vector<int32_t> y_vels;  // in pixels per frame
  } cases[] = {
      {7, {10, 8, 0, -2, -4, -6, -8, -10, -12}},
      {0x1238, {10, 8, 6, 4, 2, 0, -2, -4, -6}},
      {3, {10, 8, 6, 4, 2, 0, -8, -10, -12}},
  };
  // The slots the copies land in, in order. Slot 12 stays empty, so exactly nine copies are made.
  const int copies[] = {2, 3, 4, 5, 6, 7, 8, 10, 11};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.random);
    // Every pool slot is emptied, so the free-slot search sees the whole pool.
    for (int n = slot::POOL_FIRST; n <= slot::LAST; ++n) SlotBuilder{n};
    SlotBuilder(OBJ).type(75).state(1).substate(10).pos(100, 120).vel(0x8000, 0x4000).hp(3).timer(0x5566)
        .field(obj::flags, 0x41);
    for (int n : copies) slot_put(n, screen_flyer::countdown, 0x7777);  // beyond byte 83: kept
    ram_w16(ram::random_value, c.random);
    call_on(at::actor_spread_burst, OBJ);
    for (size_t i = 0; i < 9; ++i) {
      const int n = copies[i];
      SCOPED_TRACE(n);
      EXPECT_EQ(slot_get(n, obj::type), 75u);
      EXPECT_EQ(slot_get(n, obj::state), 2u);
      EXPECT_EQ(slot_get(n, obj::substate), 11u);
      // Copies take the parent's pixel x with a zero fraction, x_vel 3.0, and the parent's hp and
      // timer.
      EXPECT_EQ(slot_get(n, obj::x), 100u << 16);
      EXPECT_EQ(slot_get(n, obj::x_vel), 0x30000u);
      EXPECT_EQ(slot_get_signed(n, obj::y_vel), c.y_vels[i] * 0x10000);
      EXPECT_EQ(slot_get(n, obj::hp), 3u);
      EXPECT_EQ(slot_get(n, obj::timer), 0x5566u);
      EXPECT_EQ(slot_get(n, screen_flyer::countdown), 0x7777u);
    }
    EXPECT_EQ(slot_get(OBJ, obj::y_vel), 0x4000u) << "the parent keeps its own";
    EXPECT_EQ(slot_get(12, obj::type), 0u);
  }
}

TEST_F(SpreadBurstTest, TooFewFreeSlotsWritesNothingOutsideTheTable) {
  SlotBuilder(OBJ).type(75).state(1).substate(10).pos(100, 120);
  // With only slots 40 and 41 free, both get copies, the rest are dropped, and the parent still
  // reaches state 2.
  only_free({40, 41});
  const RamSnapshot before = ram_snapshot();
  call_on(at::actor_spread_burst, OBJ);
  EXPECT_EQ(slot_get(40, obj::type), 75u);
  EXPECT_EQ(slot_get(41, obj::type), 75u);
  EXPECT_TRUE(ram_changes_outside(before, {{slot::TABLE, slot::TABLE_END - 1}, STACK_BYTES}).empty());
  EXPECT_EQ(slot_get(OBJ, obj::state), 2u);
}

// A copy placed after the parent runs in the burst frame, one placed before
// it from the next frame; both stop vertically at substate 18.
TEST_F(SpreadBurstTest, CopiesStopAtTheirOwnEighteenthFrame) {
  for (int n = slot::POOL_FIRST; n <= slot::LAST; ++n) SlotBuilder{n};
  SlotBuilder(OBJ).type(75).state(1).substate(10).pos(100, 120);
  call_on(at::actor_spread_burst, OBJ);
  call_on(at::actor_spread_burst, 10);  // the manager reaches slot 10 in the same pass
  // Slot 10, placed after the parent, already ran once in the burst frame. Its substate went from
  // 11 to 12 and x_vel lost $2000.
  EXPECT_EQ(slot_get(10, obj::substate), 12u);
  EXPECT_EQ(slot_get(10, obj::x_vel), 0x30000u - 0x2000u);
  for (int f = 0; f < 6; ++f)
    for (int n : {2, OBJ, 10}) {
      call_on(at::actor_spread_burst, n);
    }
  // Six more frames take slot 10 to substate 18, state 3 and y_vel 0. Slot 2 and the parent reach
  // only 17, and their next frame brings them to 18.
  EXPECT_EQ(slot_get(10, obj::state), 3u);
  EXPECT_EQ(slot_get(10, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(2, obj::state), 2u) << "one frame behind";
  EXPECT_EQ(slot_get(OBJ, obj::state), 2u);
  for (int n : {2, OBJ}) {
    call_on(at::actor_spread_burst, n);
    EXPECT_EQ(slot_get(n, obj::state), 3u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
