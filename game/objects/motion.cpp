// Object motion: friction steps toward zero, a one-sided speed limit, the
// reset that stops an object and makes it harmless and immune, and the tile
// response of the player's moving sensor.
#include "library.h"

VXM_ROUTINE(0x01252C, obj_decay_x_vel_b) {
  TR_BRA(at::obj_decay_x_vel);  // 01252C bra.w $012530
}

VXM_ROUTINE(0x012530, obj_decay_x_vel) {
  op_move_l(Fld(1, obj::x_vel), Dn(0));  // 012530 move.l 14(a1),d0
  if (!br(CC_MI)) {  // 012534 bmi.s $012546
    op_subi_l(0x4000, Dn(0));  // 012536 subi.l #$4000,d0
    if (!br(CC_PL)) op_moveq(0, 0);  // 01253C bpl.s $012540 / 01253E moveq #0,d0
    op_move_l(Dn(0), Fld(1, obj::x_vel));  // 012540 move.l d0,14(a1)
    TR_RTS();  // 012544 rts
  }
  op_addi_l(0x4000, Dn(0));  // 012546 addi.l #$4000,d0
  if (!br(CC_MI)) op_moveq(0, 0);  // 01254C bmi.s $012550 / 01254E moveq #0,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));  // 012550 move.l d0,14(a1)
  TR_RTS();  // 012554 rts
}

VXM_ROUTINE(0x012556, obj_decay_y_vel) {
  op_move_l(Fld(1, obj::y_vel), Dn(0));  // 012556 move.l 18(a1),d0
  if (!br(CC_MI)) {  // 01255A bmi.s $01256C
    op_subi_l(0x4000, Dn(0));  // 01255C subi.l #$4000,d0
    if (!br(CC_PL)) op_moveq(0, 0);  // 012562 bpl.s $012566 / 012564 moveq #0,d0
    op_move_l(Dn(0), Fld(1, obj::y_vel));  // 012566 move.l d0,18(a1)
    TR_RTS();  // 01256A rts
  }
  op_addi_l(0x4000, Dn(0));  // 01256C addi.l #$4000,d0
  if (!br(CC_MI)) op_moveq(0, 0);  // 012572 bmi.s $012576 / 012574 moveq #0,d0
  op_move_l(Dn(0), Fld(1, obj::y_vel));  // 012576 move.l d0,18(a1)
  TR_RTS();  // 01257A rts
}

VXM_ROUTINE(0x0126CE, obj_probe_tile_response) {
  op_move_w(Dn(2), Dn(0));  // 0126CE move.w d2,d0
  op_andi_w(0xFF, Dn(0));  // 0126D0 andi.w #$FF,d0
  op_add_w(Dn(0), Dn(0));  // 0126D4 add.w d0,d0
  op_move_w(PcTable(rom::TILE_RESPONSE_TABLE, 0), Dn(0));  // 0126D6 move.w $0126DE(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::TILE_RESPONSE_TABLE + tr_sx16(tr_d(0) & 0xFFFF),  // 0126DA jmp $0126DE(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

// The response that moves the probe to the start of the next 32-pixel block below.
VXM_ROUTINE(0x012720, obj_tile_response_snap_down) {
  op_andi_l(0xFFE00000, Dn(5));  // 012720 andi.l #$FFE00000,d5
  op_addi_l(0x200000, Dn(5));  // 012726 addi.l #$200000,d5
  op_moveq(0, 7);  // 01272C moveq #0,d7
  TR_TAIL(at::obj_tile_response_none, 0);  // falls into obj_tile_response_none
}

VXM_ROUTINE(0x01272E, obj_tile_response_none) {
  TR_RTS();  // 01272E rts
}

VXM_ROUTINE(0x03699A, obj_limit_x_vel) {
  op_move_l(Fld(1, obj::x_vel), Dn(1));  // 03699A move.l 14(a1),d1
  op_tst_l(Dn(0));  // 03699E tst.l d0
  if (!br(CC_MI)) {  // 0369A0 bmi.s $0369AC
    op_cmp_l(Dn(1), Dn(0));  // 0369A2 cmp.l d1,d0
    if (!br(CC_GE)) op_move_l(Dn(0), Fld(1, obj::x_vel));  // 0369A4 bge.s $0369AA / 0369A6 move.l d0,14(a1)
    TR_RTS();  // 0369AA rts
  }
  op_cmp_l(Dn(1), Dn(0));  // 0369AC cmp.l d1,d0
  if (!br(CC_LE)) op_move_l(Dn(0), Fld(1, obj::x_vel));  // 0369AE ble.s $0369B4 / 0369B0 move.l d0,14(a1)
  TR_RTS();  // 0369B4 rts
}

VXM_ROUTINE(0x03C56A, obj_reset_motion) {
  op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));  // 03C56A move.l #$7FFF7FFF,62(a1)
  op_bclr(Imm(4), Fld(1, obj::flags));  // 03C572 bclr #4,39(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));  // 03C578 bclr #6,39(a1)
  op_clr_l(Fld(1, obj::x_vel));  // 03C57E clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));  // 03C582 clr.l 18(a1)
  op_move_w(Imm(8), Fld(1, obj::timer));  // 03C586 move.w #8,80(a1)
  op_clr_w(Fld(1, obj::substate));  // 03C58C clr.w 4(a1)
  op_clr_w(Fld(1, obj::anim_timer));  // 03C590 clr.w 30(a1)
  TR_RTS();  // 03C594 rts
}
