// The debris trigger: an invisible object that, once the player is near,
// throws a piece of type 270 into each free slot among slots 2-10 and
// removes itself; and a one-test handler that lies after it.
#include "game/actors/actors6/enemies_common.h"

namespace {
constexpr uint16_t PIECE_TYPE = 270;
constexpr uint32_t WAIT = 0x027D40, THROW = 0x027D70, REMOVE = 0x027E10;
}  // namespace

VXM_ROUTINE(0x027D2C, actor_debris_trigger_027d2c) {
  // 027D2C move.w 2(a1),d0 / 027D30 add.w d0,d0 / 027D32 move.w $027D3A(pc,d0.w),d0 / 027D36 jmp
  const uint32_t at = enemy_field_jump(obj::state, rom::DEBRIS_TRIGGER_STATE_TABLE, {WAIT, THROW, REMOVE});
  if (at == 0) return;
  if (at == THROW) goto throw_pieces;
  if (at == REMOVE) goto remove;

  // State 0: within 31 px across and 127 px up or down.
  op_move_b(Imm(1), Fld(1, obj::hidden));                              // 027D40 move.b #1,28(a1)
  op_move_w(AbsW(ram::player_x), Dn(0));                               // 027D46 move.w ($C006).w,d0
  op_sub_w(Fld(1, obj::x), Dn(0));                                     // 027D4A sub.w 6(a1),d0
  if (!br(CC_PL)) op_neg_w(Dn(0));                                     // 027D4E bpl.s $027D52 / 027D50 neg.w d0
  op_cmpi_w(32, Dn(0));                                                // 027D52 cmpi.w #32,d0
  if (br(CC_PL)) TR_RTS();                                             // 027D56 bpl.s $027D6E / 027D6E rts
  op_move_w(AbsW(ram::player_y), Dn(0));                               // 027D58 move.w ($C00A).w,d0
  op_sub_w(Fld(1, obj::y), Dn(0));                                     // 027D5C sub.w 10(a1),d0
  if (!br(CC_PL)) op_neg_w(Dn(0));                                     // 027D60 bpl.s $027D64 / 027D62 neg.w d0
  op_cmpi_w(128, Dn(0));                                               // 027D64 cmpi.w #128,d0
  if (br(CC_PL)) TR_RTS();                                             // 027D68 bpl.s $027D6E / 027D6E rts
  op_addq_w(1, Fld(1, obj::state));                                    // 027D6A addq.w #1,2(a1)
  TR_RTS();                                                            // 027D6E rts

throw_pieces:
  // The timer counts the nine slots down and picks each one's speeds; an
  // occupied slot gets no piece and its entry goes unused.
  op_lea(AbsW(ram::general_pool), 2);                                  // 027D70 lea ($C100).w,a2
  op_move_w(Imm(9), Fld(1, obj::timer));                               // 027D74 move.w #9,80(a1)
  do {
    op_tst_w(Ind(2));                                                  // 027D7A tst.w (a2)
    if (!br(CC_NE)) {                                                  // 027D7C bne.s $027DDA
      TR_JSR_L(0x027D7E, at::obj_clear_slot_a2);                       // 027D7E jsr obj_clear_slot_a2
      op_move_w(Imm(PIECE_TYPE), Ind(2));                              // 027D84 move.w #270,(a2)
      op_move_w(Fld(1, obj::x), Fld(2, obj::x));                       // 027D88 move.w 6(a1),6(a2)
      op_move_w(Fld(1, obj::y), Fld(2, obj::y));                       // 027D8E move.w 10(a1),10(a2)
      op_move_l(Imm(rom::DEBRIS_TRIGGER_PIECE_ANIM), Fld(2, obj::anim_script));  // 027D94 move.l #$027E02,34(a2)
      op_move_w(AbsW(ram::camera_x), Fld(2, spray_piece::camera_x));   // 027D9C move.w ($B1D2).w,82(a2)
      op_ori_w(3, Fld(2, obj::events));                                // 027DA2 ori.w #3,38(a2)
      op_move_w(Fld(1, obj::timer), Dn(0));                            // 027DA8 move.w 80(a1),d0
      op_lea(PcRel(rom::BURST_SPEED_X_TABLE), 3);                      // 027DAC lea $027D18(pc),a3
      op_moveq(0, 4);                                                  // 027DB0 moveq #0,d4
      op_move_b(Idx(3, tr_ext(0, false, 0)), Dn(4));                   // 027DB2 move.b 0(a3,d0.w),d4
      op_moveq(14, 1);                                                 // 027DB6 moveq #14,d1
      op_lsl_l_r(1, 4);                                                // 027DB8 lsl.l d1,d4
      op_lsr_l(3, 4);                                                  // 027DBA lsr.l #3,d4
      op_move_l(Dn(4), Fld(2, obj::x_vel));                            // 027DBC move.l d4,14(a2)
      op_moveq(0, 5);                                                  // 027DC0 moveq #0,d5
      op_move_b(Idx(3, tr_ext(0, false, 10)), Dn(5));                  // 027DC2 move.b 10(a3,d0.w),d5
      op_lsl_l_r(1, 5);                                                // 027DC6 lsl.l d1,d5
      op_ori_l(0xFFF00000, Dn(5));                                     // 027DC8 ori.l #$FFF00000,d5
      op_lsr_l(3, 5);                                                  // 027DCE lsr.l #3,d5
      op_ori_l(0xFFF00000, Dn(5));                                     // 027DD0 ori.l #$FFF00000,d5
      op_move_l(Dn(5), Fld(2, obj::y_vel));                            // 027DD6 move.l d5,18(a2)
    }
    op_lea(Disp(2, 128), 2);                                           // 027DDA lea 128(a2),a2
    op_subq_w(1, Fld(1, obj::timer));                                  // 027DDE subq.w #1,80(a1)
  } while (!br(CC_EQ));                                                // 027DE2 bne.s $027D7A
  op_addq_w(1, Fld(1, obj::state));                                    // 027DE4 addq.w #1,2(a1)
  TR_RTS();                                                            // 027DE8 rts

remove:
  TR_JSR_L(0x027E10, at::obj_clear_slot_a1);                           // 027E10 jsr obj_clear_slot_a1
  TR_RTS();                                                            // 027E16 rts
}

// Sprite priority for an object above y 72; it never clears it.
VXM_ROUTINE(0x027E18, actor_priority_above_72_027e18) {
  op_cmpi_w(72, Fld(1, obj::y));                                       // 027E18 cmpi.w #72,10(a1)
  if (br(CC_PL)) TR_RTS();                                             // 027E1E bpl.s $027E26 / 027E26 rts
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                     // 027E20 move.b #$FF,24(a1)
  TR_RTS();                                                            // 027E26 rts
}
