// Standing, teetering and crouching: which pad and ground conditions lead to
// which state, in the handler's order, and what the idle steps write.
#include "game/player/tests/player_fixture.h"

namespace {
namespace VXM_TEST_FILE {
constexpr uint8_t LEFT = 0x04, RIGHT = 0x08, DOWN = 0x02, JUMP = 0x10, ATTACK = 0x40;

// One row of pad and ground inputs with the states the handler must set, in order; the defaults
// give a row with no terrain result, hurt or overcharge.
struct Case {
  const char* what;
  uint8_t held, pressed;
  uint16_t kind = 0;       // sensor3_kind after the terrain step
  uint16_t terrain = 0;    // terrain_result
  bool hurt = false;
  bool overcharge = false;
  std::vector<int> states;  // setters in order
};

class GroundTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    // Ground terrain table: 1 -> state 3, 3 -> state 13, the rest nothing.
    terrain_targets(rom::PLAYER_GROUND_TERRAIN_TABLE,
                    {at::player_ground_skip_1, at::player_to_state_3, at::player_ground_skip_2,
                     at::player_to_state_13, at::player_ground_skip_3, at::player_ground_skip_4,
                     at::player_ground_skip_5});
    // The coast state lands through the air table: nothing here.
    terrain_targets(rom::PLAYER_AIR_TERRAIN_TABLE,
                    {at::player_air_terrain_none_1, at::player_air_terrain_none_1, at::player_air_terrain_none_1,
                     at::player_air_terrain_none_1, at::player_air_terrain_none_1, at::player_air_terrain_none_1,
                     at::player_air_terrain_none_1});
    stub(0x013000);  // a charged move's handler
    install_once();
  }
  // Puts the player in the given state, writes both pad bytes, loads the fixture answers and
  // clears states_set before the handler runs. The default timer of 1 stays below the 15 frames
  // the stand handler needs before it teeters.
  void run(uint32_t handler, int state, const Case& c, uint16_t timer = 1) {
    player(state).timer(timer);
    ram_w8(ram::pad_held, c.held);
    ram_w8(ram::pad_pressed, c.pressed);
    answers.sensor3_kind = c.kind;
    answers.terrain_result = c.terrain;
    answers.hurt = c.hurt;
    answers.charge_full_time = c.overcharge;
    states_set.clear();
    run_state_handler(handler);
  }
};

// Stand rows fix the order of the checks: walk (1), then attack (4), then jump (2). Terrain
// results 1 and 3 go through the ground table to states 3 and 13. Down with jump on sensor kinds
// 12 or 13 sets 12 then 21, while kind 11 jumps with 2. Overcharge (28) comes before a hurt (5).
TEST_F(GroundTest, StandAndCrouchTransitionsInHandlerOrder) {
  const Case stand[] = {
      {"nothing", 0, 0, 0, 0, false, false, {}},
      {"left", LEFT, 0, 0, 0, false, false, {1}},
      {"down", DOWN, 0, 0, 0, false, false, {12}},
      {"left and attack", LEFT, ATTACK, 0, 0, false, false, {1, 4}},
      {"terrain 1", 0, 0, 0, 1, false, false, {3}},
      {"terrain 3", 0, 0, 0, 3, false, false, {13}},
      {"jump", 0, JUMP, 0, 0, false, false, {2}},
      {"walk, attack, then jump", RIGHT, ATTACK | JUMP, 0, 0, false, false, {1, 4, 2}},
      {"down + jump on kind 12", DOWN, JUMP, 12, 0, false, false, {12, 21}},
      {"down + jump on kind 13", DOWN, JUMP, 13, 0, false, false, {12, 21}},
      {"down + jump on kind 11", DOWN, JUMP, 11, 0, false, false, {12, 2}},
      {"jump on kind 12 without down", 0, JUMP, 12, 0, false, false, {2}},
      {"overcharge", 0, 0, 0, 0, false, true, {28}},
      {"hurt after a jump", 0, JUMP, 0, 0, true, false, {2, 5}},
      {"overcharge then hurt", 0, 0, 0, 0, true, true, {28, 5}},
  };
  for (const Case& c : stand) {
    run(at::player_stand, 0, c);
    EXPECT_EQ(states_set, c.states) << "stand: " << c.what;
    if (!c.states.empty()) {
      // Later setters overwrite earlier ones, so the last state in the list is the one left in the
      // slot.
      EXPECT_EQ(state(), static_cast<uint16_t>(c.states.back())) << c.what;
    }
  }
  // In the crouch handler releasing down returns to state 0, a horizontal direction walks even
  // with down held, and a hurt (5) comes before an overcharge (28), the reverse of the stand
  // order.
  const Case crouch[] = {
      {"down held", DOWN, 0, 0, 0, false, false, {}},
      {"down let go", 0, 0, 0, 0, false, false, {0}},
      {"left with down", LEFT | DOWN, 0, 0, 0, false, false, {1}},
      {"attack", DOWN, ATTACK, 0, 0, false, false, {4}},
      {"down + jump on kind 12", DOWN, JUMP, 12, 0, false, false, {21}},
      {"hurt then overcharge", DOWN, 0, 0, 0, true, true, {5, 28}},
  };
  for (const Case& c : crouch) {
    run(at::player_crouch, 12, c);
    EXPECT_EQ(states_set, c.states) << "crouch: " << c.what;
  }
}

// Teetering needs a nonzero sensor3 point counter and a timer of at least 15: (1, 14) stays in
// state 0 and (1, 15) enters 17. A counter of 1 sets facing 1, counters 2 and 3 set facing 0, and
// the state 17 animation script is loaded.
TEST_F(GroundTest, StandEntersTheTeeterOnUnevenGroundAtFifteenFrames) {
  struct T { uint16_t counter; uint16_t timer; bool teeter; uint8_t facing; } cases[] = {
      {0, 40, false, 0}, {1, 14, false, 0}, {1, 15, true, 1}, {2, 15, true, 0}, {3, 300, true, 0},
  };
  for (const T& c : cases) {
    ram_w16(ram::sensor3_point_counter, c.counter);
    run(at::player_stand, 0, Case{"", 0, 0, 0, 0, false, false, {}}, c.timer);
    EXPECT_EQ(state(), c.teeter ? 17u : 0u) << c.counter << " " << c.timer;
    if (c.teeter) {
      EXPECT_EQ(field_b(obj::facing), c.facing);
      EXPECT_EQ(static_cast<uint32_t>(field_l(obj::anim_script)), pt::ANIM_STATE_17);
    }
  }
  // A walk transition earlier in the frame zeroes the timer: no teeter.
  ram_w16(ram::sensor3_point_counter, 1);
  run(at::player_stand, 0, Case{"", LEFT, 0, 0, 0, false, false, {}}, 40);
  // Only the walk state is set; 17 never appears in the list.
  EXPECT_EQ(states_set, std::vector<int>{1});
}

// At timer 640 the script 0x00FC82 restarts with anim_timer and anim_delay zeroed, and 2048 frames
// later with facing 1 the script 0x00FCA0 does the same. At 662 sound 0x0499 plays, or 0x0445 when
// player_special_flag is set. At 641 neither happens and the script is left as it was.
TEST_F(GroundTest, StandIdleAnimationAndSound) {
  struct T { uint16_t timer; uint8_t facing; uint16_t special; uint32_t script; std::vector<uint16_t> sounds; } cases[] = {
      {640, 0, 0, 0x00FC82, {}},
      {640 + 2048, 1, 0, 0x00FCA0, {}},
      {662, 0, 0, 0x123456, {0x0499}},
      {662, 0, 1, 0x123456, {0x0445}},
      {641, 0, 0, 0x123456, {}},
  };
  for (const T& c : cases) {
    player(0).timer(c.timer).facing(c.facing).anim_script(0x123456).field(obj::anim_timer, 5).field(obj::anim_delay, 3);
    ram_w16(ram::player_special_flag, c.special);
    services().sounds.clear();
    run_state_handler(at::player_stand);
    EXPECT_EQ(static_cast<uint32_t>(field_l(obj::anim_script)), c.script) << c.timer;
    bool restarted = c.script != 0x123456;
    EXPECT_EQ(field_w(obj::anim_timer), restarted ? 0u : 5u);
    EXPECT_EQ(field_w(obj::anim_delay), restarted ? 0u : 3u);
    EXPECT_EQ(services().sounds, c.sounds) << c.timer;
  }
}

// Sound 0x040C plays while the script is ANIM_STATE_17 and anim_timer is 1 or less, negative
// values included; a timer of 2, or any other script, plays nothing.
TEST_F(GroundTest, TeeterSoundAndLossOfBalance) {
  struct S { uint32_t script; int16_t anim_timer; bool sound; } sounds[] = {
      {pt::ANIM_STATE_17, 1, true}, {pt::ANIM_STATE_17, 0, true}, {pt::ANIM_STATE_17, -4, true},
      {pt::ANIM_STATE_17, 2, false}, {pt::ANIM_STATE_17 + 4, 0, false},
  };
  ram_w16(ram::sensor3_point_counter, 1);
  for (const S& c : sounds) {
    player(17).timer(5).anim_script(c.script).field(obj::anim_timer, static_cast<uint16_t>(c.anim_timer));
    services().sounds.clear();
    run_state_handler(at::player_teeter);
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x040C} : std::vector<uint16_t>{});
  }
  // Firm ground again: state 0.
  ram_w16(ram::sensor3_point_counter, 0);
  run(at::player_teeter, 17, Case{"", 0, 0, 0, 0, false, false, {}});
  EXPECT_EQ(states_set, std::vector<int>{0});

  // The delay of 8 runs down every 32 frames; at the ninth decrement the
  // player loses balance: state 22, thrown 2.0 away from the ledge and up,
  // and the coast handler runs on in the same frame (its gravity).
  ram_w16(ram::sensor3_point_counter, 1);
  // From delay 8 and timer 0, nine decrements 32 frames apart end the teeter at frame 9 × 32 =
  // 288. y_vel then holds -2.0 plus one 0x7000 of gravity from the coast handler.
  struct B { uint8_t facing; int32_t x_vel; } sides[] = {{0, 0x20000}, {1, -0x20000}};
  for (const B& b : sides) {
    player(17).facing(b.facing).timer(0).field(obj::anim_delay, 8).anim_script(0x013500);
    states_set.clear();
    int frame = 0;
    // The 400-frame cap ends the loop even if state 17 is never left.
    while (state() == 17 && frame < 400) {
      ++frame;
      // The timer is written before each call, so the handler sees the frame number counted here.
      slot_put(0, obj::timer, static_cast<uint16_t>(frame));
      // Calls are cleared every frame, so the counts checked after the loop cover the final frame
      // alone.
      clear_calls();
      run_state_handler(at::player_teeter);
    }
    EXPECT_EQ(frame, 288);
    EXPECT_EQ(state(), 22u);
    EXPECT_EQ(field_w(obj::anim_delay), 0u);
    EXPECT_EQ(field_l(obj::x_vel), b.x_vel);
    EXPECT_EQ(field_l(obj::y_vel), -0x20000 + 0x7000);
    EXPECT_EQ(calls_to(at::player_apply_gravity), 1);
    EXPECT_EQ(calls_to(at::player_update_charge), 1) << "once, in the coast handler";
  }
}

// State table entry 8 is pointed at the stubbed handler at 0x013000, stored as a word offset from
// the table. With pad_released 0x40 and a jump press, charge 58 still jumps (state 2) through the
// full terrain step. Charge 59 hands over to state 8, calls the stub once and skips the terrain
// step. a7 returns to 0xFFFFFE00 on both paths.
TEST_F(GroundTest, ChargedMoveTakesOverOnlyFromFiftyNine) {
  image().word(rom::PLAYER_STATE_TABLE + 2 * 8, 0x013000 - rom::PLAYER_STATE_TABLE);
  answers.charged_move_state = 8;
  for (uint16_t charge : {58, 59}) {
    player(0).field(obj::charge, charge).field(obj::pad_released, 0x40);
    ram_w8(ram::pad_pressed, JUMP);
    clear_calls();
    run_state_handler(at::player_stand);
    bool moved = charge >= 59;
    EXPECT_EQ(state(), moved ? 8u : 2u) << charge;
    EXPECT_EQ(calls_to(0x013000), moved ? 1 : 0);
    EXPECT_EQ(calls_to(at::player_terrain_step_full), moved ? 0 : 1);
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  }
}
}  // namespace VXM_TEST_FILE
}  // namespace
