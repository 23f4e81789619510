// Instruction sequences that several routines of the player support repeat:
// braking a velocity field toward zero; and the sensors' record addresses. Listing offsets are from the start
// of the sequence; each caller's comment gives its address range.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace support {

// The TerrainProbe record of sensor 0-4.
constexpr uint32_t SENSOR_RECORD_BYTES = 48;
constexpr uint32_t sensor_record(int sensor) { return ram::sensor_records + SENSOR_RECORD_BYTES * sensor; }

// The velocity field moved `step` toward 0, stopping at 0 (32 bytes). D0 =
// the new value; N and Z from it, V and C clear.
inline void ease_toward_zero(SlotField vel, uint32_t step) {
  op_move_l(Fld(1, vel), Dn(0));                      // +00 move.l vel(a1),d0
  if (!br(CC_PL)) {                                   // +04 bpl.s +12
    op_addi_l(step, Dn(0));                           // +06 addi.l #step,d0
    if (!br(CC_MI)) {                                 // +0C bmi.s +1C
      op_moveq(0, 0);                                 // +0E moveq #0,d0
      bra();                                          // +10 bra.s +1C
    }
  } else {
    op_subi_l(step, Dn(0));                           // +12 subi.l #step,d0
    if (!br(CC_PL)) {                                 // +18 bpl.s +1C
      op_moveq(0, 0);                                 // +1A moveq #0,d0
    }
  }
  op_move_l(Dn(0), Fld(1, vel));                      // +1C move.l d0,vel(a1)
}

}  // namespace support
