// The wave flyer spawner: an invisible controller that releases 21 type-17
// flyers at x 352 and one of two heights, waits until none is left in the
// general pool, waits 121 frames more and moves on to its fifth state. Three
// of its entries start on operand words of other instructions and run what
// those words decode to.
#include "game/common/game_common.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr uint16_t FLYER_TYPE = 17;
constexpr uint16_t FLYERS = 20;                   // one more than this is released
constexpr uint16_t LAST_WAIT = 120;
constexpr uint16_t SPAWN_MASK = 0x5F;             // 0 on frames 0 and 32 modulo 128
constexpr uint32_t POOL_START = 0xFF000000u | ram::general_pool;
constexpr uint32_t POOL_END = POOL_START + ram::size::general_pool;
constexpr uint32_t FLYER_X = 0x01600000;          // 352.0
constexpr uint16_t HIGH_Y = 88;
constexpr uint16_t LOW_Y_STEP = 48;
constexpr uint32_t RANDOM_LOW = ram::random_value + 1;  // the random value's low byte, for bit tests

}  // namespace

VXM_ROUTINE(0x02F89E, flyerspawner_handler) {
  op_move_w(Fld(1, obj::state), Dn(0));                                 // 02F89E move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                               // 02F8A2 add.w d0,d0
  table_jump(rom::FLYERSPAWNER_STATE_TABLE, {});                        // 02F8A4 move.w $02F8AC(pc,d0.w),d0 / 02F8A8 jmp $02F8AC(pc,d0.w)
}

VXM_ROUTINE(0x02F8B6, flyerspawner_state_start) {
  op_move_w(Imm(FLYERS), Fld(1, flyerspawner::count));                  // 02F8B6 move.w #20,82(a1)
  op_move_w(Imm(LAST_WAIT), Fld(1, flyerspawner::delay));               // 02F8BC move.w #120,80(a1)
  op_clr_w(Fld(1, obj::events));                                        // 02F8C2 clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                               // 02F8C6 move.b #1,28(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02F8CC addq.w #1,2(a1)
  TR_TAIL(at::flyerspawner_state_spawn, 0);                             // falls into flyerspawner_state_spawn
}

VXM_ROUTINE(0x02F8C0, flyerspawner_entry_2f8c0) {
  op_ori_w(0x4269, Ind(0));                                             // 02F8C0 ori.w #$4269,(a0)
  op_ori_b(0x7C, PreDec(6));                                            // 02F8C4 ori.b #$7C,-(a6)
  op_ori_b(0x1C, Dn(1));                                                // 02F8C8 ori.b #$1C,d1
  op_addq_w(1, Fld(1, obj::state));                                     // 02F8CC addq.w #1,2(a1)
  TR_TAIL(at::flyerspawner_state_spawn, 0);                             // falls into flyerspawner_state_spawn
}

VXM_ROUTINE(0x02F8D0, flyerspawner_state_spawn) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                           // 02F8D0 move.w ($FFB000).w,d0
  op_andi_w(SPAWN_MASK, Dn(0));                                         // 02F8D4 andi.w #$5F,d0
  if (br(CC_NE)) TR_TAIL(at::flyerspawner_return_2f91c, 0);             // 02F8D8 bne.s $02F91C
  op_lea(AbsW(POOL_START), 2);                                          // 02F8DA lea ($FFC100).w,a2
  op_move_l(Imm(POOL_END), Dn(0));                                      // 02F8DE move.l #$FFFFD000,d0
  TR_JSR_L(0x02F8E4, at::obj_find_free_slot_in_range);                 // 02F8E4 jsr obj_find_free_slot_in_range
  if (br(CC_CS)) TR_TAIL(at::flyerspawner_return_2f91c, 0);             // 02F8EA bcs.s $02F91C
  TR_JSR_L(0x02F8EC, at::obj_clear_a2_keep);                            // 02F8EC jsr obj_clear_a2_keep
  op_move_w(Imm(FLYER_TYPE), Ind(2));                                   // 02F8F2 move.w #17,(a2)
  op_move_l(Imm(FLYER_X), Fld(2, obj::x));                              // 02F8F6 move.l #$01600000,6(a2)
  TR_TAIL(at::flyerspawner_choose_y, 0);                                // falls into flyerspawner_choose_y
}

VXM_ROUTINE(0x02F8FC, flyerspawner_entry_2f8fc) {
  op_ori_b(0x3C, Dn(6));                                                // 02F8FC ori.b #$3C,d6
  op_ori_w(0x0838, PostInc(0));                                         // 02F900 ori.w #$0838,(a0)+
  op_ori_b(0x5F, Dn(0));                                                // 02F904 ori.b #$5F,d0
  if (br(CC_NE)) TR_TAIL(at::flyerspawner_store_y, 0);                  // 02F908 bne.s $02F90E
  op_addi_w(LOW_Y_STEP, Dn(0));                                         // 02F90A addi.w #48,d0
  TR_TAIL(at::flyerspawner_store_y, 0);                                 // falls into flyerspawner_store_y
}

// One of two heights by a bit of the random value.
VXM_ROUTINE(0x02F8FE, flyerspawner_choose_y) {
  TR_HOOK(0x02F8FE);
  op_move_w(Imm(HIGH_Y), Dn(0));                                        // 02F8FE move.w #88,d0
  op_btst(Imm(0), AbsW(RANDOM_LOW));                                    // 02F902 btst #0,($FFB05F).w
  if (!br(CC_NE)) op_addi_w(LOW_Y_STEP, Dn(0));                         // 02F908 bne.s $02F90E / 02F90A addi.w #48,d0
  TR_TAIL(at::flyerspawner_store_y, 0);                                 // falls into flyerspawner_store_y
}

VXM_ROUTINE(0x02F90E, flyerspawner_store_y) {
  op_move_w(Dn(0), Fld(2, obj::y));                                     // 02F90E move.w d0,10(a2)
  op_subq_w(1, Fld(1, flyerspawner::count));                            // 02F912 subq.w #1,82(a1)
  if (br(CC_PL)) TR_TAIL(at::flyerspawner_return_2f91c, 0);             // 02F916 bpl.s $02F91C
  op_addq_w(1, Fld(1, obj::state));                                     // 02F918 addq.w #1,2(a1)
  TR_TAIL(at::flyerspawner_return_2f91c, 0);                            // falls into flyerspawner_return_2f91c
}

VXM_ROUTINE(0x02F91C, flyerspawner_return_2f91c) {
  TR_RTS();                                                             // 02F91C rts
}

VXM_ROUTINE(0x02F91E, flyerspawner_state_wait) {
  op_lea(AbsW(POOL_START), 2);                                          // 02F91E lea ($FFC100).w,a2
  op_move_l(Imm(POOL_END), Dn(0));                                      // 02F922 move.l #$FFFFD000,d0
  op_move_w(Imm(FLYER_TYPE), Dn(1));                                    // 02F928 move.w #17,d1
  op_moveq(0, 2);                                                       // 02F92C moveq #0,d2
  TR_TAIL(at::flyerspawner_scan, 0);                                    // falls into flyerspawner_scan
}

// The second word of the D0 load above is a line-F word.
VXM_ROUTINE(0x02F924, flyerspawner_entry_2f924) {
  tr_charge(34);
  TR_ILLEGAL(0x02F924, 0xFFFF);                                         // 02F924 dc.w $FFFF
}

// Any type-17 object in the general pool keeps the spawner waiting.
VXM_ROUTINE(0x02F92E, flyerspawner_scan) {
  do {
    op_cmp_w(Ind(2), Dn(1));                                            // 02F92E cmp.w (a2),d1
    if (br(CC_EQ)) TR_TAIL(at::flyerspawner_return_2f93e, 0);           // 02F930 beq.s $02F93E
    op_lea(Disp(2, 128), 2);                                            // 02F932 lea 128(a2),a2
    op_cmpa_l(Dn(0), 2);                                                // 02F936 cmpa.l d0,a2
  } while (br(CC_LT));                                                  // 02F938 blt.s $02F92E
  op_addq_w(1, Fld(1, obj::state));                                     // 02F93A addq.w #1,2(a1)
  TR_TAIL(at::flyerspawner_return_2f93e, 0);                            // falls into flyerspawner_return_2f93e
}

VXM_ROUTINE(0x02F93E, flyerspawner_return_2f93e) {
  TR_RTS();                                                             // 02F93E rts
}

VXM_ROUTINE(0x02F940, flyerspawner_state_delay) {
  op_subq_w(1, Fld(1, flyerspawner::delay));                            // 02F940 subq.w #1,80(a1)
  if (br(CC_PL)) TR_TAIL(at::flyerspawner_return_2f94a, 0);             // 02F944 bpl.s $02F94A
  op_addq_w(1, Fld(1, obj::state));                                     // 02F946 addq.w #1,2(a1)
  TR_TAIL(at::flyerspawner_return_2f94a, 0);                            // falls into flyerspawner_return_2f94a
}

VXM_ROUTINE(0x02F94A, flyerspawner_return_2f94a) {
  TR_RTS();                                                             // 02F94A rts
}
