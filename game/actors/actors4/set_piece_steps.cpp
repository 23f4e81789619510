// Steps the set pieces and closing screens share: the state step that drops
// a pending cue, the animation set, thrust toward a speed limit on either
// axis, and the eight rows of the priority tile that put plane A in front of
// the sprites.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t STRIP_RECORD = ram::effect_offset;  // also strip_record: the one record drawn
constexpr uint32_t STRIP_ROW = STRIP_RECORD + 1;
constexpr uint8_t STRIP_ATTRIBUTE = 0x80;             // priority, palette line 0
constexpr uint8_t STRIP_TILE = 0x3B;
constexpr uint16_t STRIP_CELLS = 63;                  // 64, counted down to -1
constexpr uint16_t STRIP_ROWS = 7;                    // 8, counted down to -1
constexpr uint16_t SAVE_D0_A1 = 0x0201;               // movem d0/a1

}  // namespace

VXM_ROUTINE(0x021114, actor_draw_priority_strips) {
  op_lea(AbsL(STRIP_RECORD), 0);                            // 021114 lea ($FF3A00).l,a0
  op_clr_w(PostInc(0));                                     // 02111A clr.w (a0)+
  op_move_b(Imm(STRIP_ATTRIBUTE), PostInc(0));              // 02111C move.b #$80,(a0)+
  op_moveq(STRIP_CELLS, 0);                                 // 021120 moveq #63,d0
  do {
    op_move_b(Imm(STRIP_TILE), PostInc(0));                 // 021122 move.b #$3B,(a0)+
  } while (op_dbf(0));                                      // 021126 dbf d0,$021122
  op_move_b(Imm(0xFF), Ind(0));                             // 02112A move.b #$FF,(a0)
  op_moveq(STRIP_ROWS, 0);                                  // 02112E moveq #7,d0
  do {
    op_move_b(PcTable(rom::STRIP_ROW_TABLE, 0), AbsL(STRIP_ROW));  // 021130 move.b $021156(pc,d0.w),($FF3A01).l
    op_lea(AbsL(STRIP_RECORD), 0);                          // 021138 lea ($FF3A00).l,a0
    op_moveq(0, 4);                                         // 02113E moveq #0,d4
    op_movem_store_l(SAVE_D0_A1, PreDec(7));                // 021140 movem.l d0/a1,-(a7)
    TR_JSR_L(0x021144, at::gfx_draw_tile_strings);          // 021144 jsr gfx_draw_tile_strings
    op_movem_load_l(PostInc(7), SAVE_D0_A1);                // 02114A movem.l (a7)+,d0/a1
  } while (op_dbf(0));                                      // 02114E dbf d0,$021130
  TR_RTS();                                                 // 021152 rts
}

VXM_ROUTINE(0x021682, actor_next_state_clear82) {
  op_addq_w(1, Fld(1, obj::state));                         // 021682 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                          // 021686 clr.w 4(a1)
  op_clr_w(Fld(1, obj::cue));                               // 02168A clr.w 82(a1)
  TR_RTS();                                                 // 02168E rts
}

VXM_ROUTINE(0x021690, actor_set_anim_script) {
  op_move_l(Dn(0), Fld(1, obj::anim_script));               // 021690 move.l d0,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                        // 021694 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                        // 021698 clr.w 32(a1)
  TR_RTS();                                                 // 02169C rts
}

// Only the bound on the side the thrust points to is applied; zero thrust
// counts as positive.
VXM_ROUTINE(0x02169E, actor_apply_acceleration) {
  op_move_l(Fld(1, obj::thrust_x), Dn(1));                  // 02169E move.l 84(a1),d1
  op_add_l(Dn(1), Fld(1, obj::x_vel));                      // 0216A2 add.l d1,14(a1)
  op_move_l(Fld(1, obj::thrust_limit_x), Dn(0));            // 0216A6 move.l 88(a1),d0
  op_tst_l(Fld(1, obj::thrust_x));                          // 0216AA tst.l 84(a1)
  if (!br(CC_PL)) {                                         // 0216AE bpl.s $0216BE
    op_neg_l(Dn(0));                                        // 0216B0 neg.l d0
    op_cmp_l(Fld(1, obj::x_vel), Dn(0));                    // 0216B2 cmp.l 14(a1),d0
    if (!br(CC_LE)) {                                       // 0216B6 ble.s $0216BC
      op_move_l(Dn(0), Fld(1, obj::x_vel));                 // 0216B8 move.l d0,14(a1)
    }
    TR_RTS();                                               // 0216BC rts
  }
  op_cmp_l(Fld(1, obj::x_vel), Dn(0));                      // 0216BE cmp.l 14(a1),d0
  if (!br(CC_GE)) {                                         // 0216C2 bge.s $0216C8
    op_move_l(Dn(0), Fld(1, obj::x_vel));                   // 0216C4 move.l d0,14(a1)
  }
  TR_RTS();                                                 // 0216C8 rts
}

VXM_ROUTINE(0x0216CA, actor_apply_acceleration_y) {
  op_move_l(Fld(1, obj::thrust_y), Dn(1));                  // 0216CA move.l 100(a1),d1
  op_add_l(Dn(1), Fld(1, obj::y_vel));                      // 0216CE add.l d1,18(a1)
  op_move_l(Fld(1, obj::thrust_limit_y), Dn(0));            // 0216D2 move.l 104(a1),d0
  op_tst_l(Fld(1, obj::thrust_y));                          // 0216D6 tst.l 100(a1)
  if (!br(CC_PL)) {                                         // 0216DA bpl.s $0216EA
    op_neg_l(Dn(0));                                        // 0216DC neg.l d0
    op_cmp_l(Fld(1, obj::y_vel), Dn(0));                    // 0216DE cmp.l 18(a1),d0
    if (!br(CC_LE)) {                                       // 0216E2 ble.s $0216E8
      op_move_l(Dn(0), Fld(1, obj::y_vel));                 // 0216E4 move.l d0,18(a1)
    }
    TR_RTS();                                               // 0216E8 rts
  }
  op_cmp_l(Fld(1, obj::y_vel), Dn(0));                      // 0216EA cmp.l 18(a1),d0
  if (!br(CC_GE)) {                                         // 0216EE bge.s $0216F4
    op_move_l(Dn(0), Fld(1, obj::y_vel));                   // 0216F0 move.l d0,18(a1)
  }
  TR_RTS();                                                 // 0216F4 rts
}
