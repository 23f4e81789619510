// Fixture of the player tests: a synthetic image filled with $4AFC (so a
// stray dispatch fails), the player's routines by address, the state table
// and the two sensor tables, and stand-ins for the player-support routines
// that keep their contracts (the setters write what their lines give for the
// fields the handlers and tests look at) and record every call.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/testing/game_kit.h"

#define PLAYER_ROUTINES(X) \
  X(player_select_sensor_table) \
  X(player_update) \
  X(player_redispatch) \
  X(player_state_none) \
  X(player_stand) \
  X(player_to_state_1_turn) \
  X(player_to_launch_up) \
  X(player_to_state_4_attack) \
  X(player_to_state_21) \
  X(player_to_state_3) \
  X(player_ground_skip_1) \
  X(player_to_state_13) \
  X(player_ground_skip_2) \
  X(player_ground_skip_3) \
  X(player_ground_skip_4) \
  X(player_ground_skip_5) \
  X(player_to_state_12) \
  X(player_to_state_17_facing) \
  X(player_teeter) \
  X(player_to_state_0) \
  X(player_lose_balance) \
  X(player_crouch) \
  X(player_to_state_0_b) \
  X(player_walk) \
  X(player_walk_to_state_0) \
  X(player_walk_to_jump) \
  X(player_walk_to_attack) \
  X(player_walk_to_state_21) \
  X(player_walk_terrain_state_3) \
  X(player_walk_terrain_none_1) \
  X(player_walk_terrain_state_13) \
  X(player_walk_terrain_none_2) \
  X(player_walk_terrain_none_3) \
  X(player_walk_terrain_none_4) \
  X(player_walk_terrain_none_5) \
  X(player_jump_rise) \
  X(player_fall) \
  X(player_air_to_attack) \
  X(player_air_terrain_none_1) \
  X(player_air_terrain_state_0) \
  X(player_air_terrain_state_13) \
  X(player_air_terrain_none_2) \
  X(player_air_terrain_none_3) \
  X(player_air_terrain_none_4) \
  X(player_ground_attack) \
  X(player_ground_attack_end) \
  X(player_ground_attack_terrain_state_3) \
  X(player_ground_attack_terrain_none_1) \
  X(player_ground_attack_terrain_state_13) \
  X(player_ground_attack_terrain_none_2) \
  X(player_ground_attack_terrain_none_3) \
  X(player_ground_attack_terrain_none_4) \
  X(player_ground_attack_terrain_none_5) \
  X(player_sensor4_reverse) \
  X(player_sensor4_slide) \
  X(player_sensor4_stand) \
  X(player_sensor4_to_state_14) \
  X(player_sensor4_to_jump) \
  X(player_sensor4_to_attack) \
  X(player_sensor4_to_state_21) \
  X(player_sensor4_terrain_state_3) \
  X(player_sensor4_terrain_none_1) \
  X(player_sensor4_terrain_none_2) \
  X(player_sensor4_terrain_none_3) \
  X(player_sensor4_terrain_none_4) \
  X(player_sensor4_terrain_none_5) \
  X(player_sensor4_terrain_none_6) \
  X(player_sensor4_attack) \
  X(player_sensor4_attack_end) \
  X(player_sensor4_move) \
  X(player_sensor4_move_to_state_13) \
  X(player_sensor4_move_to_jump) \
  X(player_sensor4_move_to_attack) \
  X(player_sensor4_move_to_state_21) \
  X(player_sensor4_move_terrain_state_3) \
  X(player_sensor4_move_terrain_none_1) \
  X(player_sensor4_move_terrain_none_2) \
  X(player_sensor4_move_terrain_none_3) \
  X(player_sensor4_move_terrain_none_4) \
  X(player_sensor4_move_terrain_none_5) \
  X(player_sensor4_move_terrain_none_6) \
  X(player_air_attack) \
  X(player_air_attack_end) \
  X(player_bounce_x) \
  X(player_bounce_y) \
  X(player_bounce_x_b) \
  X(player_state_dash_bounce) \
  X(player_state_dash_up) \
  X(player_state_dash_side) \
  X(player_state_dash_down) \
  X(player_dash_down_to_up) \
  X(player_state_dash_diagonal) \
  X(player_state_rebound) \
  X(player_rebound_terrain_state_22) \
  X(player_rebound_terrain_state_0) \
  X(player_rebound_terrain_state_13) \
  X(player_rebound_terrain_none_1) \
  X(player_rebound_terrain_state_20) \
  X(player_rebound_terrain_none_2) \
  X(player_rebound_terrain_knockback) \
  X(player_steer_by_aux_mode) \
  X(player_state_coast) \
  X(player_state_overcharge) \
  X(player_overcharge_tail) \
  X(player_state_overcharge_sensor4) \
  X(player_overcharge_sensor4_tail) \
  X(player_state_hurt) \
  X(player_state_dying)

#define PLAYER_DECLARE(name) void name();
PLAYER_ROUTINES(PLAYER_DECLARE)
#undef PLAYER_DECLARE

namespace pt {
// Sensor tables: state n's list sits at FALLING_LISTS + 0x10 n or
// RISING_LISTS + 0x10 n.
constexpr uint32_t FALLING_LISTS = 0x010800;
constexpr uint32_t RISING_LISTS = 0x010C00;
inline uint32_t sensor_list(bool rising, int state) {
  return (rising ? RISING_LISTS : FALLING_LISTS) + 0x10u * static_cast<uint32_t>(state);
}
// Animation scripts the setters load (as their contracts give them).
constexpr uint32_t ANIM_STATE_17 = 0x00FBA0;
}  // namespace pt

class PlayerTest : public GameTest {
 protected:
  static constexpr int STATES = 44;

  // What the support stand-ins answer.
  struct Answers {
    bool hurt = false;                // player_hurt_test_full: carry set
    uint16_t terrain_result = 0;      // left by player_terrain_step_full
    uint16_t sensor3_kind = 0;
    uint16_t sensor4_result = 0;      // left by player_probe_4
    int charged_move_state = -1;      // the state a charged move sets (charge ≥ 59), -1 none
    uint32_t attack_d7 = 0;           // player_attack_test's D7
    bool charge_full_time = false;    // player_update_charge sets charge_time 1800
  } answers;

  void SetUp() override;
  void install_once() {
    if (!installed_) install();
    installed_ = true;
  }
  bool installed_ = false;

  // The state table: every state served by player_state_none except those given.
  void state_handlers(std::initializer_list<std::pair<int, uint32_t>> handlers);
  // A seven-word terrain table at `table`, entries by value.
  void terrain_targets(uint32_t table, std::initializer_list<uint32_t> targets) {
    image().state_table(table, targets);
  }

  // The player slot at $FFC000 in state `state`, type 1, moving (flags bit 0).
  SlotBuilder player(int state);

  // Runs player_update as the player-slot step calls it (A1 = $FFC000).
  void update();
  // Runs a handler as player_update's computed JSR does, with the sensor
  // table of its state selected.
  void run_state_handler(uint32_t handler);

  uint16_t state() const { return ram16(slot::address(0) + obj::state); }
  int32_t field_l(SlotField f) const { return static_cast<int32_t>(ram32(slot::address(0) + f)); }
  uint16_t field_w(SlotField f) const { return ram16(slot::address(0) + f); }
  uint8_t field_b(SlotField f) const { return ram8(slot::address(0) + f); }
  // Calls of a stand-in at the address.
  // The setters that ran, in order, by their state.
  std::vector<int> states_set;
};
