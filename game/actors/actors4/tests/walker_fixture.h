// Shared set-up of the walker's tests: its routines by address, the image's
// lead state table, phase-step table and limb tables, stand-ins for the
// services (the wave table answers through services().wave), a recording
// stand-in for the periodic child spawner, and a terrain with a floor line.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>
#include <tuple>
#include <vector>

#include "game/actors/actors4/walker_group.h"
#include "game/testing/game_kit.h"
#include "game_routines.h"

#define WALKER_ROUTINES(X)                                                                          \
  X(actor_walker_lead_main_a) X(actor_walker_lead_main_b) X(actor_walker_lead_frame)                \
  X(actor_walker_steer) X(actor_walker_turn_at_terrain) X(actor_walker_claim_slot_c200)             \
  X(actor_walker_claim_slot_c700) X(actor_walker_move_to_slot) X(actor_walker_create_parts)         \
  X(actor_walker_create_companion) X(actor_walker_reset_02338e) X(actor_walker_place_beside_player) \
  X(actor_walker_first_step) X(actor_walker_walk) X(actor_walker_step_steered)                      \
  X(actor_set_part5_frame_a) X(actor_set_part5_frame_b) X(actor_walker_step) X(actor_walker_update)  \
  X(actor_walker_drive) X(actor_walker_mode1_step) X(actor_walker_next_state)                       \
  X(actor_walker_null_hook) X(actor_walker_phase_step) X(actor_walker_phase_by_steer)               \
  X(actor_walker_phase_by_steer_fast) X(actor_walker_phase_back) X(actor_walker_phase_by_facing)    \
  X(actor_walker_phase_forward) X(actor_walker_phase_hold) X(actor_walker_phase_apply)              \
  X(actor_walker_place_upper) X(actor_walker_place_lower) X(actor_walker_place_by_angle)            \
  X(actor_sign_extend_d7) X(actor_walker_group_fall) X(actor_walker_footing)                        \
  X(actor_walker_try_support_a) X(actor_walker_try_support_b) X(actor_walker_touchdown_test)        \
  X(actor_walker_ground_below_support) X(actor_walker_support_drift) X(actor_walker_shift_group)    \
  X(actor_walker_footing_return) X(actor_walker_cull_parts) X(actor_walker_emit_type44)

namespace walker_test {

using namespace walker_group;

constexpr int LEAD = 4;  // $FFC200, the first group position
constexpr int part(int k) { return LEAD + k; }
constexpr int TIP_A_SLOT = LEAD + 2;
constexpr int TIP_B_SLOT = LEAD + 7;
constexpr int FIVE_SLOT = LEAD + 5;

// The phase-step table as the walk modes use it: 0 steered, 1 steered fast,
// 2 back, 3 forward, 4 hold.
constexpr uint32_t PHASE_ENTRIES[] = {0x0235CC, 0x0235DE, 0x023602, 0x023620, 0x023632};

// The floor: terrain of class 1 (kind 2) at and below this y, none above.
constexpr int32_t FLOOR_Y = 200;

// The limb's lower angle by phase >> 2 (0-63 covers every phase a test
// reaches) and the middle frame by ((angle - $40) & 255) >> 4.
inline uint8_t lower_angle(int index) { return static_cast<uint8_t>(index * 5); }
inline uint8_t middle_frame(int index) { return static_cast<uint8_t>(0x80 + index); }

// A square wave: 64 on the first half turn, -64 on the second, so every
// placement offset is +-16 and the arithmetic stays checkable by hand.
inline uint8_t square_wave(uint8_t index) { return index < 128 ? 64 : 0xC0; }

template <class Base>
class WalkerWorld : public Base {
 protected:
  // Call after the base fixture's SetUp and image(), before install().
  void walker_world(const std::vector<uint32_t>& lead_states,
                    unsigned services = SVC_MATHS | SVC_SOUND | SVC_SLOT_CLEARS) {
#define WALKER_ENTRY(name) {at::name, name},
    this->routines({WALKER_ROUTINES(WALKER_ENTRY)});
#undef WALKER_ENTRY
    this->routines({{at::obj_init_from_registers, obj_init_from_registers}, {at::obj_spawn_return, obj_spawn_return}});
    RomImage& rom = this->image();
    for (size_t i = 0; i < lead_states.size(); ++i)
      rom.word(rom::WALKER_LEAD_STATES + 2 * static_cast<uint32_t>(i), lead_states[i] - rom::WALKER_LEAD_STATES);
    for (size_t i = 0; i < std::size(PHASE_ENTRIES); ++i)
      rom.word(rom::WALKER_PHASE_STEPS + 2 * static_cast<uint32_t>(i), PHASE_ENTRIES[i] - rom::WALKER_PHASE_STEPS);
    for (int i = 0; i < 52; ++i) rom.byte(rom::WALKER_LOWER_ANGLES + static_cast<uint32_t>(i), lower_angle(i));
    for (int i = 0; i < 16; ++i) rom.byte(rom::WALKER_MIDDLE_FRAMES + static_cast<uint32_t>(i), middle_frame(i));
    this->stub(at::actor_spawn_child_periodic);
    this->stand_in_services(services);
    this->services().wave = square_wave;
    // Probes: the floor answers class 1 kind 2; terrain_slope_by_kind rests
    // the point on the floor line.
    auto probe = [this](uint32_t x, uint32_t y) {
      probes.push_back({x, y});
      auto kind = terrain_at ? terrain_at(x, y) : floor_kind(y);
      g_machine.cpu.d[2] = kind;
      g_machine.cpu.d[0] = CLOBBER;
    };
    this->stub(at::terrain_probe_d4d5, [probe] { probe(g_machine.cpu.d[4], g_machine.cpu.d[5]); });
    this->stub(at::terrain_probe_at, [probe] {
      g_machine.cpu.d[4] = g_machine.cpu.a[4];
      g_machine.cpu.d[5] = g_machine.cpu.a[5];
      probe(g_machine.cpu.d[4], g_machine.cpu.d[5]);
    });
    this->stub(at::terrain_slope_by_kind, [] {
      g_machine.cpu.d[5] = static_cast<uint32_t>(FLOOR_Y) << 16;
      g_machine.cpu.d[0] = CLOBBER;
    });
  }

  static uint32_t floor_kind(uint32_t y) {
    return static_cast<int32_t>(y) >= (FLOOR_Y << 16) ? 0x00010002u : 0u;
  }

  // The routine on the lead, A1 = the lead.
  void on_lead(uint32_t entry, int lead = LEAD) {
    this->call_on(entry, lead);
  }

  std::vector<std::pair<uint32_t, uint32_t>> probes;
  std::function<uint32_t(uint32_t x, uint32_t y)> terrain_at;
};

}  // namespace walker_test
