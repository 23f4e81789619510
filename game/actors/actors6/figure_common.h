// What the figure set piece's routines share: the fixed slots of its
// controller, summoner and parts, and the addresses inside them that the
// routines write by absolute address.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace figure_set {

constexpr int CONTROLLER = 3;  // $FFC180: the figure controller, type 172
constexpr int SPAWNED = 4;     // $FFC200: the type-73 object of the shake-and-spawn step
constexpr int BODY_BOX = 5;    // $FFC280: the body's invisible box
constexpr int SUMMONER = 28;   // $FFCE00: the summoner, type 208
constexpr int DASHER = 36;     // $FFD200: cleared when the figure is destroyed

// The parts whose x words and frames the sway writes.
constexpr int UPPER_A = 9;    // $FFC480
constexpr int LEAN_B = 10;    // $FFC500 (frame)
constexpr int LOWER_A = 11;   // $FFC580
constexpr int LOWER_A2 = 12;  // $FFC600
constexpr int LEAN_A = 13;    // $FFC680 (frame)
constexpr int LOWER_B = 14;   // $FFC700
constexpr int LOWER_B2 = 15;  // $FFC780
constexpr int UPPER_B = 19;   // $FFC980

constexpr uint16_t CONTROLLER_TYPE = 172;
constexpr uint16_t PART_TYPE = 173;
constexpr uint16_t SUMMONER_TYPE = 208;

// stage_work_area bytes of this set piece.
constexpr uint32_t FLASH_COUNT = ram::set_piece_clock;       // $FF2804: hit-flash counter
constexpr uint32_t FLASH_SPARE = ram::set_piece_clock + 1;   // $FF2805: set to 8 with the controller
constexpr uint32_t LIMB_BYTE = ram::step_log_mark;  // set to 2 when the sway starts

// Plane B's word of screen line L in the line-scroll table, and palette lines.
constexpr uint32_t plane_b_line(int line) { return ram::hscroll_table + 4 * static_cast<uint32_t>(line) + 2; }
constexpr uint32_t plane_a_line(int line) { return ram::hscroll_table + 4 * static_cast<uint32_t>(line); }
constexpr uint32_t palette_line(int line) { return ram::palette_buffer + 32 * static_cast<uint32_t>(line); }

}  // namespace figure_set
