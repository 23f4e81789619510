// What the walkers of this block share beyond the game's names.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

// Wall probe 24 px ahead on the facing side, with D4 = obj.x and D5 = the
// probe height already loaded: the terrain's horizontal response puts obj.x
// at the wall's face (and stops x_vel) when the point lies in a wall, and the
// 24 px are taken back afterwards. D2 then tells whether a wall was met.
// `pc` is the address of its first instruction; the probe is 60 bytes long.
// Answers true when an unwind is in progress and the caller must return.
inline bool walker_wall_probe(uint32_t pc) {
  op_tst_b(Fld(1, obj::facing));                       // +00 tst.b 26(a1)
  if (!br(CC_NE)) {                                    // +04 bne.s +$22
    op_subi_l(0x180000, Dn(4));                        // +06 subi.l #$180000,d4
    TR_JSR_L(pc + 0x0C, at::terrain_probe_d4d5, true);  // +0C jsr terrain_probe_d4d5
    TR_JSR_L(pc + 0x12, at::terrain_wall_object_a, true);  // +12 jsr terrain_wall_object_a
    op_addi_l(0x180000, Fld(1, obj::x));               // +18 addi.l #$180000,6(a1)
    bra();                                             // +20 bra.s +$3C
    return false;
  }
  op_addi_l(0x180000, Dn(4));                          // +22 addi.l #$180000,d4
  TR_JSR_L(pc + 0x28, at::terrain_probe_d4d5, true);   // +28 jsr terrain_probe_d4d5
  TR_JSR_L(pc + 0x2E, at::terrain_wall_object_b, true);  // +2E jsr terrain_wall_object_b
  op_subi_l(0x180000, Fld(1, obj::x));                 // +34 subi.l #$180000,6(a1)
  return false;
}

// Puts the leaping walker at its anchor point moved by a random offset of
// (random AND x_mask) - x_mask / 2 px across and the same with y_mask down;
// a new offset each frame, never accumulated. 30 bytes from `pc`.
inline bool walker_shake_at_anchor(uint32_t pc, int x_mask, int y_mask) {
  op_move_l(Fld(1, ground_walker::anchor_x), Fld(1, obj::x));     // +00 move.l 88(a1),6(a1)
  op_move_l(Fld(1, ground_walker::anchor_y), Fld(1, obj::y));     // +06 move.l 92(a1),10(a1)
  op_moveq(x_mask, 6);                                            // +0C moveq #x_mask,d6
  op_moveq(y_mask, 7);                                            // +0E moveq #y_mask,d7
  TR_JSR_L(pc + 0x10, at::obj_random_offset, true);               // +10 jsr obj_random_offset
  op_add_l(Dn(0), Fld(1, obj::x));                                // +16 add.l d0,6(a1)
  op_add_l(Dn(1), Fld(1, obj::y));                                // +1A add.l d1,10(a1)
  return false;
}

// Turn about: facing flips between 0 and 1.
inline void walker_turn_about() {
  op_bchg(Imm(0), Fld(1, obj::facing));  // +0 bchg #0,26(a1)
  op_andi_b(1, Fld(1, obj::facing));     // +6 andi.b #1,26(a1)
}
