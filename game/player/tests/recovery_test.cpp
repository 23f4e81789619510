// Rebound, coast, overcharge, hurt and dying: the states the player cannot
// steer, run through the update and the state table where their timing
// matters.
#include "game/player/tests/player_fixture.h"

namespace {
namespace VXM_TEST_FILE {
// Only the left and attack bits of the pad bytes are used here.
constexpr uint8_t LEFT = 0x04, ATTACK = 0x40;

// Installs the rebound and air terrain tables and the handlers of states 5, 9, 22, 26, 28 and 29;
// every other state is served by player_state_none.
class RecoveryTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // Entries in terrain-class order 0 to 6. SpentReboundLandsThroughItsTable depends on this
    // order: class 1 sets state 22, 2 sets 0, 3 sets 13, 4 sets 20, 5 takes the knockback entry
    // (state 5), and classes 0 and 6 set nothing.
    terrain_targets(rom::PLAYER_REBOUND_TERRAIN_TABLE,
                    {at::player_rebound_terrain_none_1, at::player_rebound_terrain_state_22,
                     at::player_rebound_terrain_state_0, at::player_rebound_terrain_state_13,
                     at::player_rebound_terrain_state_20, at::player_rebound_terrain_knockback,
                     at::player_rebound_terrain_none_2});
    // In this order class 1 leads to state 0 and class 3 to state 13; the coast test's second run,
    // with terrain result 1, expects state 0.
    terrain_targets(rom::PLAYER_AIR_TERRAIN_TABLE,
                    {at::player_air_terrain_none_1, at::player_air_terrain_state_0, at::player_air_terrain_none_2,
                     at::player_air_terrain_state_13, at::player_air_terrain_none_3,
                     at::player_air_terrain_none_4, at::player_air_terrain_none_4});
    // update() dispatches through this table, so the multi-frame loops below stop as soon as a
    // setter moves the player to a state not in this list.
    state_handlers({{5, at::player_state_hurt}, {9, at::player_state_rebound}, {22, at::player_state_coast},
                    {26, at::player_state_dying}, {28, at::player_state_overcharge},
                    {29, at::player_state_overcharge_sensor4}});
    // Comes after the tables and handlers are written, so the installed image carries them.
    install_once();
  }
};

TEST_F(RecoveryTest, ReboundSteersByAuxModeAndRepellingStrikesReverse) {
  // x_moved is the expected change of x in 16.16. Without the reversal, mode 0 keeps the sign
  // (±3.0 stay), mode 1 forces it negative (+3.0 becomes -3.0), modes 2 and 7 force it positive
  // (-3.0 becomes +3.0, -1.0 becomes +1.0), and 0 stays 0.
  struct Case { uint16_t mode; int32_t x_vel; uint32_t d7; int32_t after; int32_t x_moved; } cases[] = {
      {0, 0x30000, 0, 0x30000, 0},
      {0, -0x30000, 0, -0x30000, 0},
      {1, 0x30000, 0, -0x30000, 0},
      {1, -0x30000, 0, -0x30000, 0},
      {1, 0, 0, 0, 0},
      {2, -0x30000, 0, 0x30000, 0},
      {2, 0, 0, 0, 0},
      {7, -0x10000, 0, 0x10000, 0},
      {2, 0x30000, 0x80000001, -0x30000, -0x30000},  // reversed this frame, x step undone
      {0, 0x30000, 0x80000001, -0x30000, -0x30000},
  };
  for (const auto& c : cases) {
    // Each row rebuilds the slot in state 9 at x 100 with charge 40, so no row sees the previous
    // row's results.
    player(9).x_vel(c.x_vel).field(obj::aux_mode, c.mode).field(obj::charge, 40).x(100);
    // A D7 of $80000001 is the answer that makes the handler reverse x_vel and move x back by the
    // reversed speed (-3.0 in both rows).
    answers.attack_d7 = c.d7;
    run_state_handler(at::player_state_rebound);
    EXPECT_EQ(field_l(obj::x_vel), c.after) << c.mode << " " << c.x_vel;
    EXPECT_EQ(field_l(obj::x), (100 << 16) + c.x_moved);
    EXPECT_EQ(field_w(obj::attack_power), 1u);
    // One handler run takes 2 off the charge: 40 becomes 38.
    EXPECT_EQ(field_w(obj::charge), 38u);
  }
  // The frame the charge runs out: the second steering undoes the reversal.
  player(9).x_vel(0x30000).field(obj::aux_mode, 2).field(obj::charge, 2);
  // Charge 2 runs out in this run.
  answers.attack_d7 = 0x80000001;
  run_state_handler(at::player_state_rebound);
  EXPECT_EQ(field_l(obj::x_vel), 0x30000);
  // 2 minus 2 lands exactly on 0.
  EXPECT_EQ(field_w(obj::charge), 0u);
}

TEST_F(RecoveryTest, SurfaceLineChoosesGravityRiseOrNeither) {
  // The point 12 pixels above y against the surface line's pixel word.
  struct Case { uint16_t line; int32_t y; int32_t y_vel_after; int rises; } cases[] = {
      {0, 100, 0x7000, 0},      // no line: gravity
      {50, 100, -0x3800, 1},    // 88 below 50: rise and limit
      {88, 100, 0, 0},          // exactly at the line: neither
      {89, 100, 0x7000, 0},     // above the line: gravity
  };
  for (const Case& c : cases) {
    ram_w16(ram::surface_level, c.line);
    // Both handlers get the same rows and must give the same answers.
    for (uint32_t h : {at::player_state_rebound, at::player_state_overcharge}) {
      player(9).y(c.y).y_vel(0).field(obj::charge, 40);
      // Cleared before each run, so calls_to counts only this run's calls.
      clear_calls();
      run_state_handler(h);
      EXPECT_EQ(field_l(obj::y_vel), c.y_vel_after) << std::hex << h << " " << c.line;
      EXPECT_EQ(calls_to(at::player_limit_y_vel), c.rises);
    }
  }
}

TEST_F(RecoveryTest, SpentReboundLandsThroughItsTable) {
  struct Case { uint16_t terrain; std::vector<int> states; } cases[] = {
      {0, {}}, {1, {22}}, {2, {0}}, {3, {13}}, {4, {20}}, {5, {5}}, {6, {}},
  };
  for (const Case& c : cases) {
    // A charge of 0 takes the spent path. The script is preset so that the class 2 setter's write
    // can be seen.
    player(9).field(obj::charge, 0).anim_script(0x1234);
    answers.terrain_result = c.terrain;
    states_set.clear();
    run_state_handler(at::player_state_rebound);
    EXPECT_EQ(states_set, c.states) << c.terrain;
    if (c.terrain == 2) {
      EXPECT_EQ(static_cast<uint32_t>(field_l(obj::anim_script)), 0x00FBB6u);
    }
  }
}

// A pressed attack, a hurt and a full charge time are all given, yet no setter runs and x_vel
// keeps 2.0; only gravity moves y_vel from 0 to 0.4375.
TEST_F(RecoveryTest, CoastKeepsItsSpeedAndIgnoresHurtAndOvercharge) {
  ram_w8(ram::pad_held, LEFT | ATTACK);
  ram_w8(ram::pad_pressed, ATTACK);
  answers.hurt = true;
  answers.charge_full_time = true;
  player(22).vel(0x20000, 0);
  states_set.clear();
  run_state_handler(at::player_state_coast);
  EXPECT_TRUE(states_set.empty());
  EXPECT_EQ(field_l(obj::x_vel), 0x20000);
  EXPECT_EQ(field_l(obj::y_vel), 0x7000);
  answers.terrain_result = 1;
  run_state_handler(at::player_state_coast);
  EXPECT_EQ(states_set, std::vector<int>{0});
}

TEST_F(RecoveryTest, OverchargeLastsEightyFramesAcrossBothStates) {
  // Entered as the setter leaves it (timer 0); terrain class 2 under the
  // feet in frames 10-29 holds the player in state 29.
  struct Case { int switch_back_at; int end_state; } cases[] = {{30, 0}, {200, 13}};
  for (const Case& c : cases) {
    // Starts in state 28 with timer 0, as the setter leaves it.
    player(28).timer(0).field(obj::charge, 63).flags(0);
    int frame = 0;
    std::vector<uint16_t> seen;
    // The 200-frame cap only guards against a state that never ends; the expected end is at frame
    // 81.
    while ((state() == 28 || state() == 29) && frame < 200) {
      ++frame;
      bool held = frame >= 10 && frame < c.switch_back_at;
      answers.terrain_result = held ? 2 : 0;
      answers.sensor4_result = held ? 2 : 0;
      update();
      seen.push_back(state());
    }
    EXPECT_EQ(frame, 81);
    EXPECT_EQ(state(), static_cast<uint16_t>(c.end_state));
    // seen[8] is frame 9, which is still state 28; seen[9] is frame 10, the first frame with class
    // 2, which is state 29.
    EXPECT_EQ(seen[8], 28u);
    EXPECT_EQ(seen[9], 29u);
    EXPECT_EQ(field_w(obj::charge), 0u);
    EXPECT_EQ(field_w(obj::charge_time), 0u);
  }
  // Only the low byte of terrain_result counts in state 28.
  player(28).timer(3);
  // The low byte is 2, so the handler switches to 29.
  answers.terrain_result = 0x0102;
  run_state_handler(at::player_state_overcharge);
  EXPECT_EQ(state(), 29u);
  EXPECT_EQ(static_cast<uint32_t>(field_l(obj::anim_script)), 0x00FEFEu);
  // The switch keeps the timer at 3, which is what lets the 80 frames run on across states 28 and
  // 29.
  EXPECT_EQ(field_w(obj::timer), 3u);
  // A hurt overrides the recovery of the same frame.
  player(29).timer(81);
  // Past the end (timer 81) and on the surface, recovery sets 13 first. The hurt sets 5 after it,
  // so 5 is the last write.
  answers.sensor4_result = 2;
  answers.hurt = true;
  states_set.clear();
  run_state_handler(at::player_state_overcharge_sensor4);
  EXPECT_EQ(states_set, (std::vector<int>{13, 5}));
}

TEST_F(RecoveryTest, HurtDecidesByHitPointsAfterThirtySixFrames) {
  // Any hp of 0 or more returns to state 0. A negative hp goes to 26 when sensor 3 reports class 1
  // under the feet, and to 35 otherwise.
  struct Case { int16_t hp; uint16_t feet; int end_state; std::vector<uint16_t> sounds; } cases[] = {
      {5, 1, 0, {}}, {0, 0, 0, {}}, {-1, 1, 26, {}}, {-1, 0, 35, {}},
  };
  for (const Case& c : cases) {
    player(5).timer(0).hp(c.hp).field(obj::blink_timer, 132).flags(0);
    ram_w16(ram::sensor3_terrain_class, c.feet);
    int frame = 0;
    while (state() == 5 && frame < 100) {
      ++frame;
      update();
    }
    // 36 frames in state 5; the decision falls in frame 37.
    EXPECT_EQ(frame, 37) << c.hp;
    EXPECT_EQ(state(), static_cast<uint16_t>(c.end_state));
    if (c.hp < 0) {
      EXPECT_EQ(field_b(obj::hidden), 0u);
    } else {
      // The blink timer loses one per frame across all 37 frames.
      EXPECT_EQ(field_w(obj::blink_timer), 132u - 37u) << "still blinking";
    }
    if (c.end_state == 35) {
      // Entering state 35 leaves the timer at 37 rather than zeroing it.
      EXPECT_EQ(field_w(obj::timer), 37u);
    }
  }
}

TEST_F(RecoveryTest, DyingTakesOneLifeAfterSixtyThreeFrames) {
  // Timer 0 and a negative hp: the state is entered as the hurt leaves it.
  player(26).timer(0).hp(-1).flags(0);
  int lives_taken_at = 0;
  for (int frame = 1; frame <= 200; ++frame) {
    clear_calls();
    update();
    if (calls_to(at::player_lose_life)) {
      EXPECT_EQ(lives_taken_at, 0) << "twice";
      lives_taken_at = frame;
    }
  }
  // Exactly one call, at frame 64, after 63 frames.
  EXPECT_EQ(lives_taken_at, 64);
  EXPECT_EQ(state(), 26u);
  // The timer holds $8000 from frame 64 and gains one in each of the 136 later frames: $8088.
  EXPECT_EQ(static_cast<int16_t>(field_w(obj::timer)), static_cast<int16_t>(0x8000 + 200 - 64));
}
}  // namespace VXM_TEST_FILE
}  // namespace
