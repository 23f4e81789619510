// Every target of the player's terrain and sensor-4 tables, reached through
// its handler's computed call: a target that sets a state sets it, the
// others change nothing, and all of them return into the handler, whose
// overcharge step then still runs in the same frame.
#include "game/player/tests/player_fixture.h"

namespace {
namespace VXM_TEST_FILE {
constexpr uint8_t LEFT = 0x04, RIGHT = 0x08;
constexpr int NONE = -1;

struct Target {
  uint32_t entry;
  int state;  // the state it sets, NONE for a bare return
};

struct Family {
  const char* what;
  uint32_t table;
  uint32_t handler;
  int handler_state;
  uint8_t held;        // pad bits that keep the handler's own pad stubs quiet
  bool sensor4;        // indexed by sensor4_result (only 0 and 2 occur) instead of terrain_result
  int overcharge;      // the state the handler's overcharge step sets
  std::vector<Target> targets;
};

class TerrainTablesTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    install_once();
  }
};

TEST_F(TerrainTablesTest, EveryTargetSetsItsStateOrNothingAndReturnsIntoItsHandler) {
  const Family families[] = {
      {"ground", rom::PLAYER_GROUND_TERRAIN_TABLE, at::player_stand, 0, 0, false, 28,
       {{at::player_to_state_3, 3}, {at::player_ground_skip_1, NONE}, {at::player_to_state_13, 13},
        {at::player_ground_skip_2, NONE}, {at::player_ground_skip_3, NONE}, {at::player_ground_skip_4, NONE},
        {at::player_ground_skip_5, NONE}}},
      {"walk", rom::PLAYER_WALK_TERRAIN_TABLE, at::player_walk, 1, RIGHT, false, 28,
       {{at::player_walk_terrain_state_3, 3}, {at::player_walk_terrain_none_1, NONE},
        {at::player_walk_terrain_state_13, 13}, {at::player_walk_terrain_none_2, NONE},
        {at::player_walk_terrain_none_3, NONE}, {at::player_walk_terrain_none_4, NONE},
        {at::player_walk_terrain_none_5, NONE}}},
      {"air", rom::PLAYER_AIR_TERRAIN_TABLE, at::player_fall, 3, 0, false, 28,
       {{at::player_air_terrain_state_0, 0}, {at::player_air_terrain_none_1, NONE},
        {at::player_air_terrain_state_13, 13}, {at::player_air_terrain_none_2, NONE},
        {at::player_air_terrain_none_3, NONE}, {at::player_air_terrain_none_4, NONE}}},
      {"ground attack", rom::PLAYER_GROUND_ATTACK_TERRAIN_TABLE, at::player_ground_attack, 4, 0, false, 28,
       {{at::player_ground_attack_terrain_state_3, 3}, {at::player_ground_attack_terrain_none_1, NONE},
        {at::player_ground_attack_terrain_state_13, 13}, {at::player_ground_attack_terrain_none_2, NONE},
        {at::player_ground_attack_terrain_none_3, NONE}, {at::player_ground_attack_terrain_none_4, NONE},
        {at::player_ground_attack_terrain_none_5, NONE}}},
      {"sensor 4", rom::PLAYER_SENSOR4_TABLE, at::player_sensor4_stand, 14, 0, true, 29,
       {{at::player_sensor4_terrain_state_3, 3}, {at::player_sensor4_terrain_none_1, NONE},
        {at::player_sensor4_terrain_none_2, NONE}, {at::player_sensor4_terrain_none_3, NONE},
        {at::player_sensor4_terrain_none_4, NONE}, {at::player_sensor4_terrain_none_5, NONE},
        {at::player_sensor4_terrain_none_6, NONE}}},
      {"sensor 4 move", rom::PLAYER_SENSOR4_MOVE_TABLE, at::player_sensor4_move, 14, LEFT, true, 29,
       {{at::player_sensor4_move_terrain_state_3, 3}, {at::player_sensor4_move_terrain_none_1, NONE},
        {at::player_sensor4_move_terrain_none_2, NONE}, {at::player_sensor4_move_terrain_none_3, NONE},
        {at::player_sensor4_move_terrain_none_4, NONE}, {at::player_sensor4_move_terrain_none_5, NONE},
        {at::player_sensor4_move_terrain_none_6, NONE}}},
  };
  for (const Family& f : families) {
    // The value the table is read with: one the surface probe can leave.
    const uint16_t value = f.sensor4 ? 2 : 5;
    for (const Target& t : f.targets) {
      // Only the value read leads to the target under test; every other
      // word leads to a target of the table that sets a state or to
      // another entry, so a wrong index shows as a different result.
      std::vector<uint32_t> words(7, f.targets[0].entry == t.entry ? f.targets[1].entry : f.targets[0].entry);
      words[value] = t.entry;
      const auto& w = words;
      image().state_table(f.table, {w[0], w[1], w[2], w[3], w[4], w[5], w[6]});
      player(f.handler_state).timer(3);
      ram_w8(ram::pad_held, f.held);
      ram_w8(ram::pad_pressed, 0);
      answers = Answers{};
      answers.sensor3_kind = 0;
      answers.terrain_result = f.sensor4 ? 0 : value;
      answers.sensor4_result = f.sensor4 ? value : 0;
      answers.charge_full_time = true;
      states_set.clear();
      clear_calls();
      const uint32_t sp = cpu().a[7];
      run_state_handler(f.handler);
      std::vector<int> expected;
      if (t.state != NONE) expected.push_back(t.state);
      expected.push_back(f.overcharge);
      EXPECT_EQ(states_set, expected) << f.what << " target $" << std::hex << t.entry;
      EXPECT_EQ(calls_to(at::player_hurt_test_full), 1) << f.what << " target $" << std::hex << t.entry;
      EXPECT_EQ(cpu().a[7], sp) << f.what << " target $" << std::hex << t.entry;
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
