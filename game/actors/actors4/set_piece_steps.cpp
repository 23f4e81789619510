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

namespace {

// Thrust toward a speed limit on one axis; only the bound on the side the
// thrust points to is applied, and zero thrust counts as positive. Both axes
// are the same 44 bytes of code on their own fields.
void accelerate(SlotField vel, SlotField thrust, SlotField limit) {
  op_move_l(Fld(1, thrust), Dn(1));                         // +00 move.l thrust(a1),d1
  op_add_l(Dn(1), Fld(1, vel));                             // +04 add.l d1,vel(a1)
  op_move_l(Fld(1, limit), Dn(0));                          // +08 move.l limit(a1),d0
  op_tst_l(Fld(1, thrust));                                 // +0C tst.l thrust(a1)
  if (!br(CC_PL)) {                                         // +10 bpl.s +20
    op_neg_l(Dn(0));                                        // +12 neg.l d0
    op_cmp_l(Fld(1, vel), Dn(0));                           // +14 cmp.l vel(a1),d0
    if (!br(CC_LE)) {                                       // +18 ble.s +1E
      op_move_l(Dn(0), Fld(1, vel));                        // +1A move.l d0,vel(a1)
    }
    TR_RTS();                                               // +1E rts
  }
  op_cmp_l(Fld(1, vel), Dn(0));                             // +20 cmp.l vel(a1),d0
  if (!br(CC_GE)) {                                         // +24 bge.s +2A
    op_move_l(Dn(0), Fld(1, vel));                          // +26 move.l d0,vel(a1)
  }
  TR_RTS();                                                 // +2A rts
}

}  // namespace

VXM_ROUTINE(0x02169E, actor_apply_acceleration) {
  accelerate(obj::x_vel, obj::thrust_x, obj::thrust_limit_x);  // 02169E-0216C9 on 14, 84 and 88(a1)
}

VXM_ROUTINE(0x0216CA, actor_apply_acceleration_y) {
  accelerate(obj::y_vel, obj::thrust_y, obj::thrust_limit_y);  // 0216CA-0216F5 on 18, 100 and 104(a1)
}
