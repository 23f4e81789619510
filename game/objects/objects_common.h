// Instruction sequences that the object manager and the player and partner
// drivers repeat at several places: the 16.16 move, the animation-script
// step, the screen position and the conversion of one mapping piece into a
// sprite entry. Each is written once here; a listing comment gives the
// instruction as an offset from the start of the sequence, and the caller's
// comment gives the address range of its copy.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace objects {

// A script that jumps back into itself without a frame entry would spin the
// animation step for ever; no real script follows more than a few jumps in a
// row, so after this many the step stops where it is for this frame.
constexpr int ANIM_JUMP_LIMIT = 256;

// Flags of obj.flags (+39) the object core reads.
constexpr uint32_t FLAG_MOVE = 0;
constexpr uint32_t FLAG_CULL = 1;
constexpr uint32_t FLAG_SCREEN = 2;
constexpr uint32_t FLAG_LAYOUT = 3;
constexpr uint32_t FLAG_HURTS = 4;
constexpr uint32_t FLAG_SOLID = 5;
constexpr uint32_t FLAG_ATTACKABLE = 6;
constexpr uint32_t FLAG_FLASH_PALETTE = 7;

// Flags bit 0: x += x_vel, then y += y_vel (24 bytes).
inline void move_by_velocity() {
  op_btst(Imm(FLAG_MOVE), Fld(1, obj::flags));  // +00 btst #0,39(a1)
  if (br(CC_EQ)) return;                         // +06 beq.s +24
  op_move_l(Fld(1, obj::x_vel), Dn(0));          // +08 move.l 14(a1),d0
  op_add_l(Dn(0), Fld(1, obj::x));               // +0C add.l d0,6(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));          // +10 move.l 18(a1),d0
  op_add_l(Dn(0), Fld(1, obj::y));               // +14 add.l d0,10(a1)
}

// The animation step of the slot at A1 (64 bytes). Changes D0 and A0.
inline void animation_step() {
  op_tst_l(Fld(1, obj::anim_script));            // +00 tst.l 34(a1)
  if (br(CC_EQ)) return;                         // +04 beq.s +40
  op_subq_w(1, Fld(1, obj::anim_timer));         // +06 subq.w #1,30(a1)
  if (br(CC_GT)) return;                         // +0A bgt.s +40
  op_movea_l(Fld(1, obj::anim_script), 0);       // +0C movea.l 34(a1),a0
  for (int jumps = 0;; ++jumps) {
    op_move_w(Ind(0), Dn(0));                    // +10 move.w (a0),d0
    if (br(CC_MI)) {                             // +12 bmi.s +36
      if (jumps == ANIM_JUMP_LIMIT) return;      // a jump cycle: stay on the current frame
      op_movea_l(Disp(0, 2), 0);                 // +36 movea.l 2(a0),a0
      op_move_l(An(0), Fld(1, obj::anim_script));  // +3A move.l a0,34(a1)
      bra();                                     // +3E bra.s +10
      continue;
    }
    if (br(CC_EQ)) {                             // +14 beq.s +2A
      op_clr_l(Fld(1, obj::anim_script));        // +2A clr.l 34(a1)
      op_move_w(Disp(0, 2), Fld(1, obj::frame)); // +2E move.w 2(a0),22(a1)
      bra();                                     // +34 bra.s +40
      return;
    }
    op_add_w(Fld(1, obj::anim_delay), Dn(0));    // +16 add.w 32(a1),d0
    op_move_w(Dn(0), Fld(1, obj::anim_timer));   // +1A move.w d0,30(a1)
    op_move_w(Disp(0, 2), Fld(1, obj::frame));   // +1E move.w 2(a0),22(a1)
    op_addq_l(4, Fld(1, obj::anim_script));      // +24 addq.l #4,34(a1)
    bra();                                       // +28 bra.s +40
    return;
  }
}

// obj.screen_x / obj.screen_y from the position: world pixels less
// screen_origin, or screen pixels plus 128 with flags bit 2 (62 bytes).
// Changes D0.
inline void screen_position() {
  op_btst(Imm(FLAG_SCREEN), Fld(1, obj::flags));        // +00 btst #2,39(a1)
  if (!br(CC_NE)) {                                     // +06 bne.s +26
    op_move_w(Fld(1, obj::x), Fld(1, obj::screen_x));   // +08 move.w 6(a1),40(a1)
    op_move_w(AbsW(ram::screen_origin), Dn(0));         // +0E move.w ($FFB1C8).w,d0
    op_sub_w(Dn(0), Fld(1, obj::screen_x));             // +12 sub.w d0,40(a1)
    op_move_w(Fld(1, obj::y), Fld(1, obj::screen_y));   // +16 move.w 10(a1),44(a1)
    op_move_w(AbsW(ram::screen_origin + 4), Dn(0));     // +1C move.w ($FFB1CC).w,d0
    op_sub_w(Dn(0), Fld(1, obj::screen_y));             // +20 sub.w d0,44(a1)
    bra();                                              // +24 bra.s +3E
    return;
  }
  op_move_w(Fld(1, obj::x), Dn(0));                     // +26 move.w 6(a1),d0
  op_addi_w(128, Dn(0));                                // +2A addi.w #128,d0
  op_move_w(Dn(0), Fld(1, obj::screen_x));              // +2E move.w d0,40(a1)
  op_move_w(Fld(1, obj::y), Dn(0));                     // +32 move.w 10(a1),d0
  op_addi_w(128, Dn(0));                                // +36 addi.w #128,d0
  op_move_w(Dn(0), Fld(1, obj::screen_y));              // +3A move.w d0,44(a1)
}

// A4 = the mapping frame obj.frame of the table at A3; D4/D5 = the screen
// position the pieces are placed from (22 bytes).
inline void frame_lookup() {
  op_move_w(Fld(1, obj::screen_x), Dn(4));  // +00 move.w 40(a1),d4
  op_move_w(Fld(1, obj::screen_y), Dn(5));  // +04 move.w 44(a1),d5
  op_move_w(Fld(1, obj::frame), Dn(0));     // +08 move.w 22(a1),d0
  op_add_w(Dn(0), Dn(0));                   // +0C add.w d0,d0
  op_movea_l(An(3), 4);                     // +0E movea.l a3,a4
  op_move_w(Idx(4, tr_ext(0, false, 0)), Dn(0));  // +10 move.w 0(a4,d0.w),d0
  op_adda_w(Dn(0), 4);                      // +14 adda.w d0,a4
}

// Sets attribute bit `bit` of D3 when bit `src` of D2 is set (10 bytes).
inline void copy_bit(uint32_t src, uint32_t bit) {
  op_btst(Imm(src), Dn(2));      // +00 btst #src,d2
  if (br(CC_EQ)) return;         // +04 beq.s +0A
  op_bset(Imm(bit), Dn(3));      // +06 bset #bit,d3
}
// Flips attribute bit `bit` of D3 when the slot byte at `field` is non-zero (10 bytes).
inline void flip_bit_if(SlotField field, uint32_t bit) {
  op_tst_b(Fld(1, field));       // +00 tst.b field(a1)
  if (br(CC_EQ)) return;         // +04 beq.s +0A
  op_bchg(Imm(bit), Dn(3));      // +06 bchg #bit,d3
}
// Mirrors the offset in `dn` about the piece's extent: −offset − 8 × (cells),
// the cell count in shape bits `low` and `low` + 1 (22 bytes).
inline void mirror_offset(int dn, uint32_t low) {
  op_neg_w(Dn(dn));              // +00 neg.w dn
  op_subq_w(8, Dn(dn));          // +02 subq.w #8,dn
  op_btst(Imm(low), Dn(2));      // +04 btst #low,d2
  if (!br(CC_EQ)) {              // +08 beq.s +0C
    op_subq_w(8, Dn(dn));        // +0A subq.w #8,dn
  }
  op_btst(Imm(low + 1), Dn(2));  // +0C btst #low+1,d2
  if (br(CC_EQ)) return;         // +10 beq.s +16
  op_subi_w(16, Dn(dn));         // +12 subi.w #16,dn
}

// One mapping piece, read as D0 x offset, D1 y offset, D2 shape, D3 tile,
// into the sprite entry at A2 with link D7; A2 and D7 move on to the next
// entry. General slots never write x 0 (a sprite at x 0 masks the sprites
// behind it on its lines); the player and partner blocks write it as it
// comes. 192 bytes, 196 with the guard.
inline void piece_to_entry(bool guard_x0) {
  op_andi_w(0x07FF, Dn(3));                        // +00 andi.w #$07FF,d3
  copy_bit(4, 11);                                 // +04 horizontal flip of the piece
  flip_bit_if(obj::facing, 11);                    // +0E ... inverted when facing left
  copy_bit(7, 12);                                 // +18 vertical flip of the piece
  flip_bit_if(obj::flip_v, 12);                    // +22 ... inverted when flipped
  op_tst_b(Fld(1, obj::palette_override));         // +2C tst.b 25(a1)
  if (!br(CC_MI)) {                                // +30 bmi.s +48
    copy_bit(5, 13);                               // +32 palette line from shape bits 5-6
    copy_bit(6, 14);                               // +3C
    bra();                                         // +46 bra.s +60
  } else {
    op_btst(Imm(0), Fld(1, obj::palette_override));  // +48 btst #0,25(a1)
    if (!br(CC_EQ)) op_bset(Imm(13), Dn(3));       // +4E beq.s +54 / +50 bset #13,d3
    op_btst(Imm(1), Fld(1, obj::palette_override));  // +54 btst #1,25(a1)
    if (!br(CC_EQ)) op_bset(Imm(14), Dn(3));       // +5A beq.s +60 / +5C bset #14,d3
  }
  op_tst_b(Fld(1, obj::priority));                 // +60 tst.b 24(a1)
  if (!br(CC_EQ)) op_bset(Imm(15), Dn(3));         // +64 beq.s +6A / +66 bset #15,d3
  op_tst_b(Fld(1, obj::facing));                   // +6A tst.b 26(a1)
  if (!br(CC_EQ)) mirror_offset(0, 2);             // +6E beq.s +86 / +70 x mirrored by the width
  op_add_w(Dn(4), Dn(0));                          // +86 add.w d4,d0
  op_andi_w(0x01FF, Dn(0));                        // +88 andi.w #$01FF,d0
  if (guard_x0) {
    if (!br(CC_NE)) op_moveq(1, 0);                // +8C bne.s +90 / +8E moveq #1,d0
  }
  // Offsets from here on are 4 less without the guard.
  op_tst_b(Fld(1, obj::flip_v));                   // +90 tst.b 27(a1)
  if (!br(CC_EQ)) mirror_offset(1, 0);             // +94 beq.s +AC / +96 y mirrored by the height
  op_add_w(Dn(5), Dn(1));                          // +AC add.w d5,d1
  op_andi_w(0x01FF, Dn(1));                        // +AE andi.w #$01FF,d1
  op_move_w(Dn(1), PostInc(2));                    // +B2 move.w d1,(a2)+
  op_andi_w(0x000F, Dn(2));                        // +B4 andi.w #$000F,d2
  op_lsl_w(8, 2);                                  // +B8 lsl.w #8,d2
  op_move_b(Dn(7), Dn(2));                         // +BA move.b d7,d2
  op_move_w(Dn(2), PostInc(2));                    // +BC move.w d2,(a2)+
  op_move_w(Dn(3), PostInc(2));                    // +BE move.w d3,(a2)+
  op_move_w(Dn(0), PostInc(2));                    // +C0 move.w d0,(a2)+
  op_addq_w(1, Dn(7));                             // +C2 addq.w #1,d7
}

// Leaves D0-D3 = the next piece's x offset, y offset, shape and tile.
inline void read_piece() {
  op_movem_load_w(PostInc(4), 0x000F);  // movem.w (a4)+,d0-d3
}

// move #ccr,ccr: X and C set (none found), or all clear (found).
inline void set_ccr(uint8_t v) { op_move_to_ccr(Imm(v)); }
constexpr uint8_t CCR_XC = SR_X | SR_C;

}  // namespace objects

namespace objects {

// movem.l d0/an,-(a7) / 32 zero longs from An / movem.l (a7)+,d0/an: the
// slot at An cleared with D0 and An kept (16 bytes before the rts).
inline void clear_slot_keeping(int an) {
  const uint16_t regs = static_cast<uint16_t>(0x0001 | (1u << (8 + an)));
  op_movem_store_l(regs, PreDec(7));  // +00 movem.l d0/an,-(a7)
  op_moveq(31, 0);                    // +04 moveq #31,d0
  do {
    op_clr_l(PostInc(an));            // +06 clr.l (an)+
  } while (op_dbf(0));                // +08 dbf d0,+06
  op_movem_load_l(PostInc(7), regs);  // +0C movem.l (a7)+,d0/an
}

}  // namespace objects
