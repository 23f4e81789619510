// Shared set-up of the hovering body's tests: its routines, the thrown
// leader's and the limbs' by address, the real follower rings, thrower and
// signed clamp they call, and the image's tables and follower lists.
#pragma once
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "game/testing/game_kit.h"

#define HOVER_ROUTINES(X)                                                                                  \
  X(actor_clamp_signed_entry) X(actor_thrown_leader) X(actor_trailing_segment)                            \
  X(actor_spawn_trailing_segments) X(actor_leader_trail_init) X(actor_leader_trail_place)                 \
  X(actor_limbs_update) X(actor_limbs_init_angles) X(actor_limbs_lean) X(actor_limbs_bend_a_dec_b_inc)     \
  X(actor_limbs_bend_a_inc_b_dec) X(actor_limbs_relax) X(actor_limbs_base_angles)                         \
  X(actor_limbs_bend_both_dec) X(actor_limbs_bend_both_inc) X(actor_limb_a_bend_dec)                      \
  X(actor_limb_b_bend_inc) X(actor_limb_a_bend_inc) X(actor_limb_b_bend_dec) X(actor_spawn_limb_segments) \
  X(actor_limb_segments_to_debris) X(actor_limbs_place) X(actor_limb_chain_place) X(actor_limb_chain_init) \
  X(actor_hover_body) X(actor_hover_body_init) X(actor_hover_body_begin) X(actor_hover_body_cycle)         \
  X(actor_hover_body_enter) X(actor_hover_body_hover_start) X(actor_hover_body_hover)                     \
  X(actor_hover_body_dive_start) X(actor_hover_body_dive) X(actor_hover_body_rise_start)                  \
  X(actor_hover_body_rise) X(actor_hover_body_sweep_start) X(actor_hover_body_sweep)                      \
  X(actor_hover_body_sink_start) X(actor_hover_body_sink) X(actor_hover_body_spring)                      \
  X(actor_hover_body_fall_begin) X(actor_hover_body_fall) X(actor_hover_body_fly_off_start)               \
  X(actor_hover_body_fly_off) X(actor_hover_body_drop) X(actor_hover_body_burst) X(actor_debris312_wide)  \
  X(actor_debris312_narrow) X(actor_debris312_trickle) X(actor_spawn_body_pieces) X(actor_rising_piece)    \
  /* what they call, built elsewhere */                                                                    \
  X(act_splitline_clamp) X(act_thrower_spawn_group) X(act_thrower_spawn384) X(act_thrower_aim_corner)     \
  X(actor_trail_update_a) X(actor_trail_fill_pass_a) X(actor_trail_place_a) X(actor_trail_step_angle)     \
  X(actor_trail_push_a) X(actor_trail_read_turn_a) X(actor_trail_read_pos_a) X(actor_trail_write_turn_a)  \
  X(actor_trail_write_pos_a) X(actor_trail_update_b) X(actor_trail_fill_pass_b) X(actor_trail_place_b)    \
  X(actor_trail_push_b) X(actor_trail_read_b) X(actor_trail_fill_b)

#define HOVER_DECLARE(name) void name();
HOVER_ROUTINES(HOVER_DECLARE)
#undef HOVER_DECLARE

namespace hover_world {

constexpr uint16_t BODY_TYPE = 360;  // any free type number of the fixture
constexpr uint16_t LEADER_TYPE = 384;
constexpr uint16_t TRAILING_TYPE = 387;
constexpr uint16_t LIMB_TYPE = 344;
constexpr uint16_t DEBRIS_TYPE = 312;
constexpr uint16_t PIECE_TYPE = 355;
constexpr uint16_t RISING_TYPE = 356;

constexpr int LIMB_A = 6;    // six slots from $FFC300
constexpr int LIMB_B = 12;   // six slots from $FFC600
constexpr int LEADER_A = 18;
constexpr int LEADER_B = 19;
constexpr int TRAIL_A = 33;  // five slots from $FFD080
constexpr int TRAIL_B = 38;  // five slots from $FFD300
constexpr int LIMB_SEGMENTS = 6;
constexpr int TRAILING = 5;

// Rings of the followers in work RAM, one block per list.
constexpr uint32_t LEADER_A_RINGS = ram::work_buffer;
constexpr uint32_t LEADER_B_RINGS = ram::work_buffer + 0x400;
constexpr uint32_t LIMB_A_RINGS = ram::work_buffer + 0x800;
constexpr uint32_t LIMB_B_RINGS = ram::work_buffer + 0xC00;

// The odd-frame lists lie right after the set-up lists, which serve the
// even frames.
constexpr uint32_t LIMB_A_ODD_LIST = rom::LIMB_A_SETUP_LIST + 22;
constexpr uint32_t LIMB_B_ODD_LIST = rom::LIMB_B_SETUP_LIST + 22;

// Cycle step by substate, fall step by substate.
constexpr uint32_t ENTER = 0, HOVER = 1, DIVE_START = 2, DIVE = 3, RISE_START = 4, RISE = 5, SWEEP_START = 6,
                   SWEEP = 7, SINK_START = 8, SINK = 9;
// The fixture's body states: 4 begins the destroyed sequence, 5 runs it.
constexpr uint16_t FALL_BEGIN_STATE = 4;

}  // namespace hover_world

template <class Base>
class HoverWorld : public Base {
 protected:
  // Call after the base fixture's SetUp and before install(); the routines
  // at `left_out` stay out of the table for the test's own stand-ins.
  void hover_world(std::initializer_list<uint32_t> left_out = {}) {
    using namespace hover_world;
    const std::vector<uint32_t> out(left_out);
    auto keep = [&out](uint32_t a) { return std::find(out.begin(), out.end(), a) == out.end(); };
#define HOVER_ENTRY(name) \
  if (keep(at::name)) this->routines({{at::name, name}});
    HOVER_ROUTINES(HOVER_ENTRY)
#undef HOVER_ENTRY
    RomImage& rom = this->image();
    rom.state_table(rom::HOVER_BODY_STATE_TABLE,
                    {at::actor_hover_body_init, at::actor_hover_body_init, at::actor_hover_body_begin,
                     at::actor_hover_body_cycle, at::actor_hover_body_fall_begin, at::actor_hover_body_fall})
        .state_table(rom::HOVER_BODY_CYCLE_TABLE,
                     {at::actor_hover_body_enter, at::actor_hover_body_hover, at::actor_hover_body_dive_start,
                      at::actor_hover_body_dive, at::actor_hover_body_rise_start, at::actor_hover_body_rise,
                      at::actor_hover_body_sweep_start, at::actor_hover_body_sweep,
                      at::actor_hover_body_sink_start, at::actor_hover_body_sink})
        .state_table(rom::HOVER_BODY_FALL_TABLE,
                     {at::actor_hover_body_fly_off_start, at::actor_hover_body_fly_off, at::actor_hover_body_drop,
                      at::actor_hover_body_burst})
        .state_table(rom::LIMB_STATE_TABLE,
                     {0x020480, 0x0204C4, 0x0204CC, 0x0204D4, 0x0204EE, 0x020512, 0x02052E});
    follower_list(rom::THROWN_RECORD_A, slot::address(TRAIL_A), LEADER_A_RINGS, TRAILING);
    follower_list(rom::THROWN_RECORD_B, slot::address(TRAIL_B), LEADER_B_RINGS, TRAILING);
    rom.longs(rom::LIMB_A_LISTS, {rom::LIMB_A_SETUP_LIST, LIMB_A_ODD_LIST})
        .longs(rom::LIMB_B_LISTS, {rom::LIMB_B_SETUP_LIST, LIMB_B_ODD_LIST});
    for (uint32_t list : {rom::LIMB_A_SETUP_LIST, LIMB_A_ODD_LIST})
      follower_list(list, slot::address(LIMB_A), LIMB_A_RINGS, LIMB_SEGMENTS);
    for (uint32_t list : {rom::LIMB_B_SETUP_LIST, LIMB_B_ODD_LIST})
      follower_list(list, slot::address(LIMB_B), LIMB_B_RINGS, LIMB_SEGMENTS);
    // A flat wave: every chain segment hangs on the one before it, so the
    // placement shows only the lags.
    for (uint32_t i = 0; i < 320; ++i) rom.byte(rom::WAVE_TABLE + i, 0);
    // Five pieces: frame 10 + i, offset (8 i - 16, -4 i), velocity (i - 2, -1 - i).
    for (uint32_t i = 0; i < 5; ++i) {
      rom.word(rom::BODY_PIECE_FRAMES + 2 * i, 10 + i)
          .words(rom::BODY_PIECE_OFFSETS + 4 * i, {static_cast<uint16_t>(8 * i - 16), static_cast<uint16_t>(-4 * static_cast<int>(i))})
          .longs(rom::BODY_PIECE_VELS + 8 * i, {(i - 2) << 16, static_cast<uint32_t>(-1 - static_cast<int>(i)) << 16});
    }
  }

  // A follower list: base slot, first ring, `count` followers 128 bytes apart.
  void follower_list(uint32_t list, uint32_t base, uint32_t rings, int count) {
    this->image().longs(list, {base, rings});
    for (int k = 0; k < count; ++k) this->image().word(list + 8 + 2 * static_cast<uint32_t>(k), 128 * static_cast<uint32_t>(k));
    this->image().word(list + 8 + 2 * static_cast<uint32_t>(count), 0xFFFF);
  }
};
