// The float, swim, attack and knock-back handlers at and below the water
// line.
#include "player_b_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// These are pad bit masks used with pad(held, pressed). Up is not used by these handlers' tests.
constexpr uint8_t DOWN = 2, LEFT = 4, RIGHT = 8, JUMP = 0x10, ATTACK = 0x40;
constexpr int LINE = 100;  // the water line's pixel y

// terrain feeds support.terrain_result, and setters lists the states set, in order, during one
// run.
struct FloatCase {
  const char* what;
  uint8_t held, pressed;
  uint16_t terrain;
  int32_t push;  // y moved by the terrain step
  bool hurt;
  std::vector<uint16_t> setters;
  int32_t y_fx, y_vel;  // relative to the pinned y (line + 12.0)
};

// The player starts at the line plus 12 pixels, the float depth the surface handlers pin y to.
class WaterLineTest : public PlayerBTest {
 protected:
  void SetUp() override {
    PlayerBTest::SetUp();
    water_line(LINE);
    SlotBuilder(PLAYER, SlotBuilder::keep).flags(0).pos(160, LINE + 12);
    state_table = {{15, at::player_surface_idle},     {16, at::player_surface_move},
                   {31, at::player_underwater_swim},  {32, at::player_surface_attack},
                   {33, at::player_underwater_attack}, {34, at::player_water_knockback}};
  }

  // One frame of a float handler per case, from y 5 pixels above the float
  // depth with y_vel 3.0; y and y_vel are checked against the pin.
  void float_cases(uint32_t handler, uint16_t state, const std::vector<FloatCase>& cases) {
    for (const FloatCase& c : cases) {
      SCOPED_TRACE(c.what);
      // Each case starts at pixel 107, five above the pin, with x_vel 1.0 and y_vel 3.0.
      SlotBuilder(PLAYER).type(1).state(state).pos(160, LINE + 7).vel(0x10000, 0x30000).hp(5);
      ram_w16(ram::surface_level + 2, 0x8000);  // the line's fraction carries into the pin
      pad(c.held, c.pressed);
      support.terrain_result = c.terrain;
      support.terrain_y_push = c.push;
      support.hurt = c.hurt;
      setters.clear();
      run(handler);
      // The pin is (112 << 16) + 0x8000 = 0x00708000, which is pixel 112 plus the line's
      // half-pixel fraction.
      uint32_t pinned = (static_cast<uint32_t>(LINE + 12) << 16) + 0x8000;
      EXPECT_EQ(setters, c.setters);
      EXPECT_EQ(y_fx(), pinned + static_cast<uint32_t>(c.y_fx));
      EXPECT_EQ(y_vel(), c.y_vel);
    }
  }
};

// lift is -5.25. A dive after the jump adds 2.0 to both y and y_vel. A terrain result of 2 lands
// the player in state 20. A push of one pixel leaves y pushed and sets 31. A hit sets 34 with
// y_vel 5.0.
TEST_F(WaterLineTest, IdleFloatTransitionsInTestOrder) {
  const int32_t lift = -0x54000;  // the jump's y_vel and its instant lift
  std::vector<FloatCase> cases = {
      {"still", 0, 0, 0, 0, false, {}, 0, 0},
      {"direction", LEFT, 0, 0, 0, false, {16}, 0, 0},
      {"direction then attack", RIGHT, ATTACK, 0, 0, false, {16, 32}, 0, 0},
      {"attack then jump", 0, ATTACK | JUMP, 0, 0, false, {32, 2}, lift, lift},
      {"jump then dive", DOWN, JUMP, 0, 0, false, {2, 31}, lift + 0x20000, 0x20000},
      {"landing", 0, 0, 2, 0, false, {20}, 0, 0},
      {"terrain left at float depth", 0, 0, 0, 0, false, {}, 0, 0},
      {"pushed a pixel deeper", 0, 0, 0, 0x10000, false, {31}, 0x10000, 0},
      {"hit after the dive", DOWN, 0, 0, 0, true, {31, 34}, 0x20000, 0x50000},
  };
  float_cases(at::player_surface_idle, 15, cases);
}

// Unlike the idle float, no direction sets 15 first, and a one-pixel push with a direction held
// sets nothing.
TEST_F(WaterLineTest, MovingFloatTransitionsInTestOrder) {
  const int32_t lift = -0x54000;
  std::vector<FloatCase> cases = {
      {"no direction", 0, 0, 0, 0, false, {15}, 0, 0},
      {"direction", LEFT, 0, 0, 0, false, {}, 0, 0},
      {"no direction then attack", 0, ATTACK, 0, 0, false, {15, 32}, 0, 0},
      {"no surface test", LEFT, 0, 0, 0x10000, false, {}, 0x10000, 0},
      {"landing", RIGHT, 0, 3, 0, false, {20}, 0, 0},
      {"attack then jump", RIGHT, ATTACK | JUMP, 0, 0, false, {32, 2}, lift, lift},
      {"no direction, jump then dive", DOWN, JUMP, 0, 0, false, {15, 2, 31}, lift + 0x20000, 0x20000},
      {"dive", LEFT | DOWN, 0, 0, 0, false, {31}, 0x20000, 0x20000},
      {"hit", LEFT, 0, 0, 0, true, {34}, 0, 0x50000},
      {"hit after the dive", RIGHT | DOWN, 0, 0, 0, true, {31, 34}, 0x20000, 0x50000},
  };
  float_cases(at::player_surface_move, 16, cases);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

namespace {
namespace VXM_TEST_FILE {

// The idle float decays x_vel from 1.0 to 0.75 (0xC000).
TEST_F(WaterLineTest, FloatsDecaySidewaysSpeedAndTheMovingOneSteers) {
  SlotBuilder(PLAYER, SlotBuilder::keep).state(15).x_vel(0x10000);
  frame();
  EXPECT_EQ(x_vel(), 0xC000);
  SlotBuilder(PLAYER, SlotBuilder::keep).state(16).x_vel(0x10000);
  pad(LEFT);
  frame();
  EXPECT_EQ(x_vel(), 0x4000);  // 1.0 - 0.25 - 0.5
  EXPECT_EQ(slot_get(PLAYER, obj::facing), 1u);
  ASSERT_EQ(count(at::player_place_attack), 0);
  pad(LEFT, ATTACK);
  clear_calls();
  frame();
  for (const StubCall& c : calls()) {
    if (c.address == at::player_place_attack_object) {
      EXPECT_EQ(c.cpu.d[2], 0xFFFFFFF8u) << "8 pixels up";
    }
  }
  EXPECT_EQ(count(at::player_place_attack_object), 1);
}

// For the idle float, a charge of 59 redispatches and 58 does not. Release bits 0x40 and 0x20
// count as a release, but the jump bit 0x10 does not.
TEST_F(WaterLineTest, ChargedMoveOnReleaseRedispatchesOnlyWithAFullCharge) {
  struct Case {
    uint32_t handler;
    uint16_t charge;
    uint8_t released;
    bool redispatch;
  } cases[] = {
      {at::player_surface_idle, 59, 0x40, true},  {at::player_surface_idle, 58, 0x40, false},
      {at::player_surface_move, 63, 0x20, true},  {at::player_underwater_swim, 63, 0x40, true},
      {at::player_underwater_swim, 63, 0x10, false},  // the jump bit is no release of the charge
  };
  for (const Case& c : cases) {
    SlotBuilder(PLAYER).type(1).state(15).pos(160, LINE + 40).field(obj::charge, c.charge).field(obj::pad_released, c.released);
    clear_calls();
    run(c.handler);
    EXPECT_EQ(count(at::player_redispatch), c.redispatch ? 1 : 0) << c.charge;
    // A re-dispatched frame runs nothing further of the handler.
    EXPECT_EQ(count(at::player_terrain_step), c.redispatch ? 0 : 1);
    EXPECT_EQ(state(), c.redispatch ? 8 : state());
  }
}

// Rising adds -0x3800 a frame and clamps at -0x20000 from the tenth frame on.
TEST_F(WaterLineTest, SwimRisesToTwoPixelsAFrameOrSinksToTwoAndAThird) {
  SlotBuilder(PLAYER, SlotBuilder::keep).state(31).y(300);
  std::vector<int32_t> up;
  for (int i = 0; i < 11; ++i) {
    frame();
    up.push_back(y_vel());
  }
  EXPECT_EQ(up.front(), -0x3800);
  EXPECT_EQ(up[8], -0x1F800);  // -1.96875
  EXPECT_EQ(up[9], -0x20000);
  EXPECT_EQ(up[10], -0x20000);
  slot_put(PLAYER, obj::y_vel, 0);
  // From rest with down held, y_vel becomes 0x2800, which equals 0x6000 less 0x3800.
  pad(DOWN);
  frame();
  EXPECT_EQ(y_vel(), 0x2800);  // +0.15625
  frames(30);
  EXPECT_EQ(y_vel(), 0x26000);  // held at 2.0 before the push of 0.375
}

// Reaching pixel line + 12 sets 15 and snaps y back to the pin. One pixel deeper, the swim goes on
// with y_vel -0x3800.
TEST_F(WaterLineTest, SwimCaughtAtTheLine) {
  struct Case {
    const char* what;
    int y;
    uint8_t held, pressed;
    std::vector<uint16_t> setters;
    int32_t y_vel;
  } cases[] = {
      {"reaches the line", LINE + 12, 0, 0, {15}, 0},
      {"still a pixel below", LINE + 13, 0, 0, {}, -0x3800},
      {"with down held", LINE + 12, DOWN, 0, {15}, 0x6000},
      {"with the attack", LINE + 5, 0, ATTACK, {15, 33}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlotBuilder(PLAYER).type(1).state(31).pos(160, c.y).hp(5);
    pad(c.held, c.pressed);
    setters.clear();
    run(at::player_underwater_swim);
    EXPECT_EQ(setters, c.setters);
    EXPECT_EQ(y_vel(), c.y_vel);
    if (!c.setters.empty()) {
      EXPECT_EQ(slot_y(PLAYER), LINE + 12);
    }
  }
}

// A terrain result of 2 lands the player in state 20, and a hurt knocks them back into 34.
TEST_F(WaterLineTest, SwimLandsOrIsKnockedBack) {
  SlotBuilder(PLAYER, SlotBuilder::keep).state(31).y(200);
  support.terrain_result = 2;
  run(at::player_underwater_swim);
  EXPECT_EQ(setters, (std::vector<uint16_t>{20}));
  support.terrain_result = 0;
  support.hurt = true;
  setters.clear();
  run(at::player_underwater_swim);
  EXPECT_EQ(setters, (std::vector<uint16_t>{34}));
}

// The surface attack (32) returns to 15 and the underwater attack (33) returns to 31. Each tests
// boxes 0 to 7 of the ground box table, one per frame, and sets the next state on the eighth
// frame.
TEST_F(WaterLineTest, WaterAttacksStrikeEightBoxesThenReturn) {
  struct Case {
    uint16_t state;
    int y;
    uint16_t next;
  } cases[] = {{32, LINE + 12, 15}, {33, LINE + 60, 31}};
  for (const Case& c : cases) {
    SlotBuilder(PLAYER).type(1).state(c.state).pos(160, c.y).hp(5);
    setters.clear();
    clear_calls();
    frames(7);
    EXPECT_TRUE(setters.empty()) << c.state;
    frame();
    EXPECT_EQ(setters, (std::vector<uint16_t>{c.next}));
    std::vector<std::pair<uint32_t, uint32_t>> want;
    for (uint32_t i = 0; i < 8; ++i) want.push_back({i, rom::PLAYER_ATTACK_BOXES_GROUND});
    EXPECT_EQ(attack_tests(), want);
    EXPECT_EQ(slot_get(PLAYER, obj::attack_power), 4u);
  }
}

TEST_F(WaterLineTest, SurfaceTestCutsAnAttackButTheBoxIsStillTested) {
  // A surface attack pushed below the line: state 31, box tested, step on.
  SlotBuilder(PLAYER, SlotBuilder::keep).state(32).y(LINE + 13).field(obj::attack_step, 3).timer(3);
  run(at::player_surface_attack);
  EXPECT_EQ(setters, (std::vector<uint16_t>{31}));
  EXPECT_EQ(slot_y(PLAYER), LINE + 13) << "not pinned";
  EXPECT_EQ(attack_tests().size(), 1u);
  EXPECT_EQ(slot_get(PLAYER, obj::attack_step), 4u);
  // An underwater attack reaching the line in its last frame: state 15's
  // setter zeroes the timer before the end test reads it, so 15 stands.
  setters.clear();
  // Timer 8 at the pin means the eighth box is tested in this same run.
  SlotBuilder(PLAYER).type(1).state(33).pos(160, LINE + 12).timer(8).hp(5);
  run(at::player_underwater_attack);
  EXPECT_EQ(setters, (std::vector<uint16_t>{15}));
  EXPECT_EQ(attack_tests().size(), 2u) << "the eighth box is still tested";
  // A hit overrides everything in the frame.
  setters.clear();
  support.hurt = true;
  SlotBuilder(PLAYER).type(1).state(33).pos(160, LINE + 12).timer(8).hp(5);
  run(at::player_underwater_attack);
  EXPECT_EQ(setters, (std::vector<uint16_t>{15, 34}));
}

// y_vel drops by 0xB800 a frame from 5.0 down to 2.125 (0x22000), and after that by 0x3800. From
// 0x1E800, nine more frames give -0x1000. x_vel gains 0.25 a frame, so -4.0 becomes -0x4000 by the
// fifteenth frame and 0 on the sixteenth. The 37th frame sets 35 and clears hidden.
TEST_F(WaterLineTest, KnockBackPlaysOutThirtySevenFramesUnderTheWatersForces) {
  SlotBuilder(PLAYER, SlotBuilder::keep).state(34).y(300).vel(-0x40000, 0x50000).hp(-1)
      .field(obj::hidden, 1).field(obj::charge, 30);
  std::vector<int32_t> ys, xs;
  for (int i = 0; i < 36; ++i) {
    frame();
    ys.push_back(y_vel());
    xs.push_back(x_vel());
  }
  EXPECT_EQ(std::vector<int32_t>(ys.begin(), ys.begin() + 5),
            (std::vector<int32_t>{0x44800, 0x39000, 0x2D800, 0x22000, 0x1E800}));
  EXPECT_GE(ys[12], 0) << "ten frames after 2.125 still 0.125 down";
  EXPECT_EQ(ys[13], -0x1000);  // first upward: -0.0625
  EXPECT_EQ(xs[14], -0x4000);
  EXPECT_EQ(xs[15], 0) << "4.0 decays to 0 in 16 frames";
  EXPECT_EQ(slot_get(PLAYER, obj::charge), 0u);
  EXPECT_EQ(state(), 34) << "negative hit points do not cut it short";
  EXPECT_EQ(slot_get(PLAYER, obj::hidden), 1u);
  frame();
  EXPECT_EQ(setters, (std::vector<uint16_t>{35}));
  EXPECT_EQ(slot_get(PLAYER, obj::hidden), 0u);

  setters.clear();
  // Starting at the pin with timer 36 and hit points 0, the ending frame sets state 0 instead of
  // 35.
  SlotBuilder(PLAYER).type(1).state(34).pos(160, LINE + 12).vel(0, 0x50000).hp(0).timer(36);
  frame();
  EXPECT_EQ(setters, (std::vector<uint16_t>{0})) << "hit points of 0 survive";
  EXPECT_EQ(y_vel(), 0) << "held at the line";
  EXPECT_EQ(slot_y(PLAYER), LINE + 12);
}

}  // namespace VXM_TEST_FILE
}  // namespace
