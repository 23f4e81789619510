// The underwater stand, walk, ground attack, sink and rise handlers.
#include "player_b_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint8_t UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8, JUMP = 0x10, ATTACK = 0x40;

// The fixture puts the water line at pixel 20 and the player at (160, 200), far below it, with
// x_vel 1.0 (16.16). It pairs each of the five underwater states with its handler, so a frame can
// reach every handler tested here.
class WaterBottomTest : public PlayerBTest {
 protected:
  void SetUp() override {
    PlayerBTest::SetUp();
    water_line(20);
    SlotBuilder(PLAYER, SlotBuilder::keep).flags(0).pos(160, 200).x_vel(0x10000);
    state_table = {{20, at::player_underwater_stand}, {38, at::player_underwater_walk},
                   {37, at::player_underwater_ground_attack}, {21, at::player_underwater_sink},
                   {40, at::player_underwater_rise}};
  }
};

// One run of a handler. setters is the ordered list of states set during that run, so a later
// entry is a transition applied after an earlier one in the same frame. floor_class feeds
// support.sensor3_class, and charge_time is compared with the overcharge threshold of 1800.
struct BottomCase {
  const char* what;
  uint8_t held, pressed;
  uint16_t floor_class;
  uint16_t charge_time;
  bool hurt;
  std::vector<uint16_t> setters;
};

// The cases follow the order in which the stand handler makes its tests. A held direction sets 38,
// and a pressed attack then adds 37. Floor class 1 sets 31, but class 2 does not. Up with down
// sets 40 and then 31. A charge_time of 1800 sets 29 where 1799 does not, and a hurt then appends
// 5 after 29.
TEST_F(WaterBottomTest, StandTransitionsInTestOrder) {
  const BottomCase cases[] = {
      {"still", 0, 0, 0, 0, false, {}},
      {"direction", LEFT, 0, 0, 0, false, {38}},
      {"direction then attack", RIGHT, ATTACK, 0, 0, false, {38, 37}},
      {"floor table", 0, 0, 1, 0, false, {31}},
      {"floor table, other class", 0, 0, 2, 0, false, {}},
      {"up then down", UP | DOWN, 0, 0, 0, false, {40, 31}},
      {"overcharge", 0, 0, 0, 1800, false, {29}},
      {"just short of it", 0, 0, 0, 1799, false, {}},
      {"hurt overrides the overcharge", 0, 0, 0, 1800, true, {29, 5}},
  };
  for (const BottomCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The slot is rebuilt in full for each case, without keep, so no field carries over from the
    // case before.
    SlotBuilder(PLAYER).type(1).state(20).pos(160, 200).x_vel(0x10000).field(obj::charge_time, c.charge_time).hp(5);
    pad(c.held, c.pressed);
    support.sensor3_class = c.floor_class;
    support.hurt = c.hurt;
    setters.clear();
    run(at::player_underwater_stand);
    EXPECT_EQ(setters, c.setters);
    // Stand leaves x_vel at 1.0 unless the hurt transition to state 5 came last in the run.
    if (c.setters.empty() || c.setters.back() != 5) {
      EXPECT_EQ(x_vel(), 0x10000) << "no friction, no steering";
    }
  }
}

// y_fx 0x00C84000 is pixel 200 with fraction 0x4000. After the run it is 0x00C94000, which is
// pixel 201 with the same fraction, and saved_y holds 200, the height before the step.
TEST_F(WaterBottomTest, DownStepsOnePixelAndUpKeepsTheHeightItLeftFrom) {
  SlotBuilder(PLAYER, SlotBuilder::keep).state(20).y_fx(0x00C84000);
  pad(UP | DOWN);
  run(at::player_underwater_stand);
  EXPECT_EQ(slot_get(PLAYER, obj::saved_y), 200u);
  EXPECT_EQ(y_fx(), 0x00C94000u) << "one pixel down, fraction kept";
  EXPECT_EQ(state(), 31);
}

// The stand places its attack through player_place_attack. The walk goes through
// player_place_attack_object with d2 = 0xFFFFFFF8, which is -8.
TEST_F(WaterBottomTest, StandAndWalkPlaceTheAttackAtTheirHeights) {
  pad(0, ATTACK);
  SlotBuilder(PLAYER, SlotBuilder::keep).state(20);
  run(at::player_underwater_stand);
  EXPECT_EQ(count(at::player_place_attack), 1) << "16 up through player_place_attack";
  SlotBuilder(PLAYER, SlotBuilder::keep).state(38);
  pad(RIGHT, ATTACK);
  clear_calls();
  run(at::player_underwater_walk);
  ASSERT_EQ(count(at::player_place_attack_object), 1);
  for (const StubCall& c : calls()) {
    if (c.address == at::player_place_attack_object) {
      EXPECT_EQ(c.cpu.d[2], 0xFFFFFFF8u);
    }
  }
}

// With right held, x_vel goes from 1.0 to 1.5 (0x18000) and facing becomes 0. With left held, it
// goes from 1.0 to 0.5 (0x8000) and facing becomes 1. With no direction held, state 20 is set and
// both x_vel and facing keep their values.
TEST_F(WaterBottomTest, WalkSteersAndStopsWhenNoDirectionIsHeld) {
  struct Case {
    uint8_t held;
    int32_t x_vel;
    uint32_t facing;
    std::vector<uint16_t> setters;
  } cases[] = {
      {0, 0x10000, 1, {20}},   // keeps steering the frame it stops: nothing changes
      {RIGHT, 0x18000, 0, {}},
      {LEFT, 0x8000, 1, {}},
  };
  for (const Case& c : cases) {
    SlotBuilder(PLAYER).type(1).state(38).pos(160, 200).x_vel(0x10000).facing(1).hp(5);
    pad(c.held);
    setters.clear();
    run(at::player_underwater_walk);
    EXPECT_EQ(setters, c.setters) << int(c.held);
    EXPECT_EQ(x_vel(), c.x_vel) << int(c.held);
    EXPECT_EQ(slot_get(PLAYER, obj::facing), c.facing) << int(c.held);
  }
}

// A charge of 60 with pad_released bit 0x20 ends the frame in state 8 through player_redispatch
// for all four handlers. This holds even though each run starts in state 20. Because the frame
// leaves there, player_hurt_test_full never runs.
TEST_F(WaterBottomTest, ChargedMoveOnReleaseLeavesThroughTheRedispatch) {
  for (uint32_t h : {at::player_underwater_stand, at::player_underwater_walk, at::player_underwater_sink,
                     at::player_underwater_rise}) {
    SlotBuilder(PLAYER).type(1).state(20).pos(160, 200).field(obj::charge, 60).field(obj::pad_released, 0x20);
    clear_calls();
    run(h);
    EXPECT_EQ(state(), 8);
    EXPECT_EQ(count(at::player_redispatch), 1) << std::hex << h;
    EXPECT_EQ(count(at::player_hurt_test_full), 0) << std::hex << h;
  }
}

// attack_step starts at 13. The eight boxes are tested at indices (13 + i) & 7, which gives 5, 6,
// 7, 0, 1, 2, 3, 4. The eighth frame sets 20 and the first seven set nothing.
TEST_F(WaterBottomTest, GroundAttackStrikesEightBoxesThenStands) {
  SlotBuilder(PLAYER, SlotBuilder::keep).state(37).field(obj::attack_step, 13);
  pad(LEFT | RIGHT | UP, ATTACK | JUMP);  // no pad input matters here
  frame();
  EXPECT_EQ(support_calls(),
            (std::vector<uint32_t>{at::player_solid_test, at::player_solid_stop, at::player_update_charge,
                                   at::player_attack_test_entry, at::player_terrain_step,
                                   at::player_sensor3_tile_action, at::player_hurt_test_full}));
  frames(6);
  EXPECT_TRUE(setters.empty());
  frame();
  EXPECT_EQ(setters, (std::vector<uint16_t>{20}));
  std::vector<std::pair<uint32_t, uint32_t>> want;
  for (uint32_t i = 0; i < 8; ++i) want.push_back({(13 + i) & 7, rom::PLAYER_ATTACK_BOXES_WATER_BOTTOM});
  EXPECT_EQ(attack_tests(), want);
  EXPECT_EQ(slot_get(PLAYER, obj::attack_power), 4u);
  // The attack's own end, the floor table, the overcharge and a hurt, each
  // overriding the ones before it in the same frame. The timer is the
  // value before the frame adds 1.
  struct Case {
    const char* what;
    uint16_t timer;
    uint16_t floor_class;
    uint16_t charge_time;
    bool hurt;
    std::vector<uint16_t> setters;
  } cases[] = {
      {"runs on", 3, 0, 0, false, {}},
      {"its last frame", 7, 0, 0, false, {20}},
      {"overcharge", 3, 0, 1800, false, {29}},
      {"just short of it", 3, 0, 1799, false, {}},
      {"a charge past the signed range is below it", 3, 0, 0x8000, false, {}},
      {"overcharge after the end", 7, 0, 1800, false, {20, 29}},
      {"floor table and hurt after the end", 7, 1, 0, true, {20, 31, 5}},
      {"everything at once", 7, 1, 0x7FFF, true, {20, 31, 29, 5}},
  };
  // The timer is stored before the frame adds 1. A timer of 7 therefore becomes 8, which is the
  // last attack frame. A charge_time of 0x8000 reads as -32768 when signed, so it stays below
  // 1800.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlotBuilder(PLAYER).type(1).state(37).pos(160, 200).timer(c.timer).field(obj::charge_time, c.charge_time).hp(5);
    support.sensor3_class = c.floor_class;
    support.hurt = c.hurt;
    setters.clear();
    frame();
    EXPECT_EQ(setters, c.setters);
    EXPECT_EQ(state(), c.setters.empty() ? 37 : c.setters.back()) << "the last transition stands";
  }
}

// Each frame adds -0x3800 (-0.21875) to y_vel. While jump is held and the timer is at most 32, it
// adds only -0x800. Any upward y_vel sets 31. In the last case, the setter of 31 zeroes the timer,
// so the push still applies at a starting timer of 40.
TEST_F(WaterBottomTest, SinkTurnsToRiseOnUpwardSpeedAndIsPushedWhileJumpIsHeld) {
  struct Case {
    const char* what;
    int32_t y_vel;
    uint16_t timer;
    uint8_t held;
    std::vector<uint16_t> setters;
    int32_t y_vel_after;
  } cases[] = {
      {"moving up by half a pixel", -0x8000, 10, 0, {31}, -0x8000 - 0x3800},
      {"at rest", 0, 10, 0, {}, -0x3800},
      {"moving down", 0x8000, 10, 0, {}, 0x8000 - 0x3800},
      {"pushed on the last frame", 0x8000, 32, JUMP, {}, 0x8000 - 0x800},
      {"no push after it", 0x8000, 33, JUMP, {}, 0x8000 - 0x3800},
      {"the switch zeroes the timer: pushed", -0x8000, 40, JUMP, {31}, -0x8000 - 0x800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlotBuilder(PLAYER).type(1).state(21).pos(160, 200).y_vel(c.y_vel).timer(c.timer).hp(5);
    pad(c.held);
    setters.clear();
    run(at::player_underwater_sink);
    EXPECT_EQ(setters, c.setters);
    EXPECT_EQ(y_vel(), c.y_vel_after);
  }
}

// Landing (terrain_result 3) sets 20 after the attack's 23. x_vel 0.5 loses 0.25 of drag and
// becomes 0x4000.
TEST_F(WaterBottomTest, SinkLandsAttacksAndSteers) {
  SlotBuilder(PLAYER, SlotBuilder::keep).state(21).x_vel(0x8000);
  support.terrain_result = 3;
  pad(0, ATTACK);
  run(at::player_underwater_sink);
  EXPECT_EQ(setters, (std::vector<uint16_t>{23, 20})) << "the landing overrides the attack";
  EXPECT_EQ(count(at::player_place_attack), 1);
  EXPECT_EQ(x_vel(), 0x4000);
  support.terrain_result = 0;
  setters.clear();
  // The rebuild leaves x_vel at 0. A charge_time of 1800 sets 28 here rather than the stand's 29.
  SlotBuilder(PLAYER).type(1).state(21).pos(160, 200).field(obj::charge_time, 1800).hp(5);
  pad(RIGHT);
  run(at::player_underwater_sink);
  EXPECT_EQ(setters, (std::vector<uint16_t>{28}));
  EXPECT_EQ(x_vel(), 0x8000) << "0 - 0.25 clamps at 0, then +0.5";
  support.hurt = true;
  setters.clear();
  // With a hurt, the run now sets 28 and then 5.
  slot_put(PLAYER, obj::y_vel, 0x10000);
  run(at::player_underwater_sink);
  EXPECT_EQ(setters, (std::vector<uint16_t>{28, 5}));
}

// The run enters the sink handler at a mid-instruction address, with a2 pointing at one RAM byte.
// The test checks that this byte changes, that the terrain step is skipped, and that the calls
// start at the sensor3 tile action and end at the hurt test.
TEST_F(WaterBottomTest, StrayEntryInsideThePushDecodesAsThreeOrsThenTheHandlersRest) {
  ram_w8(0xFF2000, 0x06);
  cpu().a[2] = 0xFFFF2000;
  cpu().d[0] = 0x12345600;
  cpu().d[1] = 0x00000080;
  run(at::player_underwater_sink_misentry);
  EXPECT_EQ(ram8(0xFF2000), 0xBFu);
  EXPECT_EQ(count(at::player_terrain_step), 0);
  std::vector<uint32_t> calls_seen = call_addresses();
  ASSERT_FALSE(calls_seen.empty());
  EXPECT_EQ(calls_seen.front(), at::player_sensor3_tile_action);
  EXPECT_EQ(calls_seen.back(), at::player_hurt_test_full);
}

// saved_y is 200. A y of 168 is 32 pixels above it and sets nothing, while 167 is 33 above and
// sets 31. A y of 230 is below the start and sets nothing. Every case calls player_terrain_x once
// and never calls player_terrain_step.
TEST_F(WaterBottomTest, RiseEndsMoreThanThirtyTwoPixelsAboveItsStart) {
  struct Case {
    int y;
    std::vector<uint16_t> setters;
  } cases[] = {{168, {}}, {167, {31}}, {230, {}}};
  for (const Case& c : cases) {
    SlotBuilder(PLAYER).type(1).state(40).pos(160, c.y).field(obj::saved_y, 200).hp(5);
    setters.clear();
    clear_calls();
    run(at::player_underwater_rise);
    EXPECT_EQ(setters, c.setters) << c.y;
    EXPECT_EQ(count(at::player_terrain_x), 1);
    EXPECT_EQ(count(at::player_terrain_step), 0);
  }
}

// y_vel gains -0x3800 a frame. After nine frames it reaches -0x1F800, and from the tenth frame on
// it is held at -0x20000 (-2.0).
TEST_F(WaterBottomTest, RiseSettlesAtTwoPixelsAFrameUpward) {
  SlotBuilder(PLAYER, SlotBuilder::keep).state(40).field(obj::saved_y, 200);
  std::vector<int32_t> seen;
  for (int i = 0; i < 11; ++i) {
    frame();
    seen.push_back(y_vel());
  }
  EXPECT_EQ(seen[0], -0x3800);
  EXPECT_EQ(seen[8], -0x1F800);
  EXPECT_EQ(seen[9], -0x20000);
  EXPECT_EQ(seen[10], -0x20000);
  pad(0, ATTACK);
  support.hurt = true;
  // An attack, an overcharge of 1800 and a hurt in one run set 23, 28 and 5, in that order.
  SlotBuilder(PLAYER, SlotBuilder::keep).field(obj::charge_time, 1800);
  setters.clear();
  run(at::player_underwater_rise);
  EXPECT_EQ(setters, (std::vector<uint16_t>{23, 28, 5}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
