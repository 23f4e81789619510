// The work words of the cue set piece: the timeline posts cues, the
// controller latches them as phases and spawns the phase's objects, and the
// phase, hover and crawler objects signal one another through these words.
// They share stage_work_area's first bytes with other stages' set pieces,
// whose names the RAM map carries for the same addresses.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace cue_work {
constexpr uint32_t BASE = ram::power_on_timer;                   // $FF2800, stage_work_area
constexpr uint32_t cue = ram::power_on_timer;                    // word: phase + 1, 0 = none
constexpr uint32_t side_index = ram::colwave_phase_a;            // word: phase - 8
constexpr uint32_t clock = ram::set_piece_clock;                 // byte
constexpr uint32_t draw_index = ram::set_piece_draw_index;       // word, signed
constexpr uint32_t phase = ram::set_piece_phase;                 // word, signed
constexpr uint32_t phase_marks = ram::set_piece_phase_marks;     // 8 words
constexpr uint32_t hits = ram::set_piece_hits;                   // word
constexpr uint32_t cue_index = ram::setpiece_rival_struck_count; // byte
constexpr uint32_t signal = ram::setpiece_player_struck_count;   // word
constexpr uint32_t goal_reached = ram::setpiece_rival_flash_timer;  // word
constexpr uint32_t LONGS = 17;                                    // 68 bytes cleared at the start

// Cartridge routines of the set piece that run in the interpreter.
constexpr uint32_t FIRST_PHASE_ROUTINE = 0x024D8A;  // first occurrence of a marked phase
constexpr uint32_t FIRST_DRAW_ROUTINE = 0x024DA6;   // before a first occurrence is drawn

// The set piece's objects sit in the shared map's slots: the phase object
// in segmented_head_slot, the side object in strider_master_slot, the hazard
// in leaper_guard_slot and the ground object in rally_arm_left.
}  // namespace cue_work
