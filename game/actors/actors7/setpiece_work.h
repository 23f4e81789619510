// The contest set piece's words in stage_work_area, its fixed slots and the
// cartridge code it reaches by address. The work words share their addresses
// with other stages' set pieces, whose names the RAM map carries; the names
// here say what they hold while this set piece runs.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace setpiece_work {
constexpr uint32_t busy_flags = ram::power_on_timer;          // $FF2800: two member busy bytes
constexpr uint32_t command_source = ram::set_piece_clock;     // $FF2804, word: 0 none, 1, 3
constexpr uint32_t pad_gate_index = ram::colwave_column_a;    // $FF2806
constexpr uint32_t frozen_camera_y = ram::set_piece_draw_index;  // $FF2808: 0 = follow the camera
constexpr uint32_t spare_a = ram::set_piece_phase;            // $FF280A, cleared only
constexpr uint32_t spare_b = ram::set_piece_phase_marks;      // $FF280C, cleared only
constexpr uint32_t scene_shift = ram::setpiece_scene_shift;   // $FF280E
constexpr uint32_t player_shift = ram::setpiece_player_shift; // $FF2810
constexpr uint32_t rival_struck_count = ram::setpiece_rival_struck_count;
constexpr uint32_t player_struck_count = ram::setpiece_player_struck_count;
constexpr uint32_t wrap_shift = ram::setpiece_wrap_shift;
constexpr uint32_t engaged = ram::falling_block_trigger;      // $FF2830: the player is held
constexpr uint32_t rival_hits_left = ram::setpiece_rival_hits_left;
constexpr uint32_t contest_word = ram::setpiece_contest_word;
constexpr uint32_t caught_latch = ram::setpiece_caught_latch;
constexpr uint32_t same_way_shift = ram::setpiece_same_way_shift;

// The y word of the work-RAM record the position handlers follow.
constexpr uint32_t record_y = ram::setpiece_record_4080 + obj::y.offset;

// The cast sits in the shared map's slots: the set piece in general_pool
// (slot 2), the start-up object, the gate and the markers in
// set_piece_slot_4, the low partner in leaper_guard_slot, the rival in rival.

// Cartridge code without entries of its own, called by address; it runs in
// the interpreter.
constexpr uint32_t CONTEST_PRELUDE = 0x02A9E6;     // after state 13's code, every contest frame
constexpr uint32_t POSITION_JUMP = 0x02AF4C;       // setpiece_position_jump, inside the handler
constexpr uint32_t PLAYER_SHIFT_PRELUDE = 0x02B2A4;
constexpr uint32_t AFTER_GROUP_SPAWN = 0x02B516;
constexpr uint32_t PARTS_SET_1_SECOND = 0x02B6EC;  // second entry of setpiece_parts_set_1
constexpr uint32_t AFTER_GROUP_D = 0x02B9C2;
constexpr uint32_t CAMERA_RISE_STEP = 0x02C0F0;
constexpr uint32_t CONTEST_VIEW_STEP = 0x02C10C;
}  // namespace setpiece_work
