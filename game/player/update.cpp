// The player's per-frame update: the slot's bookkeeping (state timer, pad
// release edges, blink after a hit), the sensor table of the state, the
// state's handler through the state table, then what every state shares:
// the surface handlers, the horizontal bounds and falling out of the stage.
#include "game/player/player_common.h"

namespace {
// A handler that changes the state and branches to the redispatch runs the
// new state's handler in the same frame. Real chains are two or three long;
// a pair of handlers that keep handing over to each other would never end
// the frame, so past this many in one update the player stays in the state
// last set until the next frame.
constexpr int REDISPATCH_LIMIT = 64;
int g_redispatches = 0;

// D0 = the state's word in the state table, then the handler's address
// (12 bytes).
uint32_t state_handler_address() {
  op_move_w(Fld(1, obj::state), Dn(0));                                // +00 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // +04 add.w d0,d0
  op_move_w(PcTable(rom::PLAYER_STATE_TABLE, 0), Dn(0));               // +06 move.w $00C74C(pc,d0.w),d0
  return (rom::PLAYER_STATE_TABLE + tr_sx16(tr_d(0))) & 0xFFFFFFu;
}
}  // namespace

VXM_ROUTINE(0x00C672, player_select_sensor_table) {
  op_lea(AbsL(rom::PLAYER_SENSOR_TABLE_FALLING), 0);                   // 00C672 lea ($010014).l,a0
  op_tst_l(Fld(1, obj::y_vel));                                        // 00C678 tst.l 18(a1)
  if (!br(CC_PL)) {                                                    // 00C67C bpl.s $00C684
    op_lea(AbsL(rom::PLAYER_SENSOR_TABLE_RISING), 0);                  // 00C67E lea ($01006C).l,a0
  }
  op_move_w(Fld(1, obj::state), Dn(0));                                // 00C684 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // 00C688 add.w d0,d0
  op_move_w(Idx(0, tr_ext(0, false, 0)), Dn(0));                       // 00C68A move.w (a0,d0.w),d0
  op_adda_w(Dn(0), 0);                                                 // 00C68E adda.w d0,a0
  op_move_l(An(0), Fld(1, obj::sensor_table));                         // 00C690 move.l a0,122(a1)
  TR_RTS();                                                            // 00C694 rts
}

VXM_ROUTINE(0x00C6AC, player_update) {
  g_redispatches = 0;
  op_addq_w(1, Fld(1, obj::timer));                                    // 00C6AC addq.w #1,80(a1)
  op_move_b(AbsW(ram::pad_held), Dn(0));                               // 00C6B0 move.b ($FFB070).w,d0
  op_not_b(Dn(0));                                                     // 00C6B4 not.b d0
  op_and_b(Fld(1, obj::pad_last), Dn(0));                              // 00C6B6 and.b 88(a1),d0
  op_move_b(Dn(0), Fld(1, obj::pad_released));                         // 00C6BA move.b d0,89(a1)
  op_move_b(AbsW(ram::pad_held), Fld(1, obj::pad_last));               // 00C6BE move.b ($FFB070).w,88(a1)
  op_tst_w(Fld(1, obj::blink_timer));                                  // 00C6C4 tst.w 104(a1)
  if (!br(CC_EQ)) {                                                    // 00C6C8 beq.s $00C6E4
    op_move_b(Disp(1, obj::blink_timer.offset + 1), Dn(0));            // 00C6CA move.b 105(a1),d0
    op_andi_b(1, Dn(0));                                               // 00C6CE andi.b #1,d0
    op_move_b(Dn(0), Fld(1, obj::hidden));                             // 00C6D2 move.b d0,28(a1)
    op_subq_w(1, Fld(1, obj::blink_timer));                            // 00C6D6 subq.w #1,104(a1)
    if (!br(CC_GT)) {                                                  // 00C6DA bgt.s $00C6E4
      op_clr_w(Fld(1, obj::blink_timer));                              // 00C6DC clr.w 104(a1)
      op_clr_b(Fld(1, obj::hidden));                                   // 00C6E0 clr.b 28(a1)
    }
  }
  TR_BSR_S(0x00C6E4, at::player_select_sensor_table);                  // 00C6E4 bsr.s $00C672
  uint32_t handler = state_handler_address();                  // 00C6E6-00C6EF
  TR_JSR_COMPUTED(0x00C6F0, handler, 0x00C6F4, tr_cyc_jsr(EA_PCD8X));  // 00C6F0 jsr $00C74C(pc,d0.w)
  TR_JSR_L(0x00C6F4, at::player_surface_dispatch);                     // 00C6F4 jsr ($00FF02).l
  TR_JSR_L(0x00C6FA, at::player_clamp_x);                              // 00C6FA jsr ($00EAF4).l
  op_move_l(Fld(1, obj::y), Dn(0));                                    // 00C700 move.l 10(a1),d0
  op_add_l(Fld(1, obj::y_vel), Dn(0));                                 // 00C704 add.l 18(a1),d0
  op_swap(0);                                                          // 00C708 swap d0
  op_subq_w(8, Dn(0));                                                 // 00C70A subq.w #8,d0
  op_cmp_w(Fld(1, obj::y_max), Dn(0));                                 // 00C70C cmp.w 116(a1),d0
  if (!br(CC_LE)) {                                                    // 00C710 ble.s $00C730
    op_tst_w(Fld(1, obj::hp));                                         // 00C712 tst.w 64(a1)
    if (!br(CC_MI)) {                                                  // 00C716 bmi.s $00C722
      op_move_w(Imm(0x0087), Dn(7));                                   // 00C718 move.w #$0087,d7
      TR_JSR_L(0x00C71C, at::snd_request);                             // 00C71C jsr ($005EF0).l
    }
    op_move_b(Imm(0xFF), Fld(1, obj::hidden));                         // 00C722 move.b #$FF,28(a1)
    TR_JSR_L(0x00C728, at::player_lose_life);                          // 00C728 jsr ($00EB84).l
    op_clr_w(Ind(1));                                                  // 00C72E clr.w (a1)
  }
  op_move_w(Fld(1, obj::hp), AbsL(ram::start_health));                 // 00C730 move.w 64(a1),($FFFB14).l
  TR_RTS();                                                            // 00C738 rts
}

VXM_ROUTINE(0x00C73A, player_redispatch) {
  TR_BSR_W(0x00C73A, at::player_select_sensor_table);                  // 00C73A bsr.w $00C672
  uint32_t handler = state_handler_address();                  // 00C73E-00C747
  if (++g_redispatches > REDISPATCH_LIMIT) TR_RTS();
  TR_JMP_COMPUTED(handler, tr_cyc_jmp(EA_PCD8X));                      // 00C748 jmp $00C74C(pc,d0.w)
}

VXM_ROUTINE(0x00C7A4, player_state_none) {
  TR_RTS();                                                            // 00C7A4 rts
}
