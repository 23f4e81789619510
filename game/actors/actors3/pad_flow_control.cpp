// The flow the pad steers: Up and Down set the vertical flow the player's
// gravity step uses in the flow's tiles, the player's vertical speed is held
// within 3.0, and Up at or below the object's line lifts the player out.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t HOME_X = 0x0CA0;  // 3232
constexpr uint16_t HOME_Y = 0x01C0;  // 448
constexpr int PAD_UP = 0;
constexpr uint16_t STATE_NO_LIFT = 8;
constexpr uint16_t STATE_LIFTED_AWAY = 22;
constexpr uint32_t FLOW_UP = 0xFFFF8000;    // -0.5
constexpr uint32_t FLOW_DOWN = 0x00008000;  // +0.5
constexpr uint32_t SPEED = 0x00030000;      // 3.0
constexpr uint32_t FLOW_Y = ram::flow_vector + 4;
constexpr uint32_t PLAYER = slot::address(slot::PLAYER);

}  // namespace

VXM_ROUTINE(0x01FA46, actor_pad_flow_control) {
  op_tst_w(Fld(1, obj::state));                                        // 01FA46 tst.w 2(a1)
  if (!br(CC_NE)) {                                                    // 01FA4A bne.s $01FA5E
    op_move_w(Imm(HOME_X), Fld(1, obj::x));                            // 01FA4C move.w #$0CA0,6(a1)
    op_move_w(Imm(HOME_Y), Fld(1, obj::y));                            // 01FA52 move.w #$01C0,10(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                             // 01FA58 move.w #1,2(a1)
  }
  op_move_l(AbsW(ram::player_y), Dn(0));                               // 01FA5E move.l ($FFC00A).w,d0
  op_cmp_l(Fld(1, obj::y), Dn(0));                                     // 01FA62 cmp.l 10(a1),d0
  if (!br(CC_LT)) {                                                    // 01FA66 blt.s $01FA8A
    op_btst(Imm(PAD_UP), AbsW(ram::pad_held));                         // 01FA68 btst #0,($FFB070).w
    if (!br(CC_EQ)) {                                                  // 01FA6E beq.s $01FA8A
      op_cmpi_w(STATE_NO_LIFT, AbsW(ram::player_state));               // 01FA70 cmpi.w #8,($FFC002).w
      if (!br(CC_EQ)) {                                                // 01FA76 beq.s $01FA8A
        op_subq_w(1, AbsW(ram::player_y));                             // 01FA78 subq.w #1,($FFC00A).w
        op_move_l(An(1), PreDec(7));                                   // 01FA7C move.l a1,-(a7)
        op_lea(AbsW(PLAYER), 1);                                       // 01FA7E lea ($FFC000).w,a1
        TR_JSR_L(0x01FA82, at::player_set_state_3);                    // 01FA82 jsr player_set_state_3
        op_movea_l(PostInc(7), 1);                                     // 01FA88 movea.l (a7)+,a1
      }
    }
  }
  op_cmpi_w(STATE_LIFTED_AWAY, AbsW(ram::player_state));               // 01FA8A cmpi.w #22,($FFC002).w
  if (!br(CC_NE)) {                                                    // 01FA90 bne.s $01FAA0
    op_move_l(An(1), PreDec(7));                                       // 01FA92 move.l a1,-(a7)
    op_lea(AbsW(PLAYER), 1);                                           // 01FA94 lea ($FFC000).w,a1
    TR_JSR_L(0x01FA98, at::player_set_state_3);                        // 01FA98 jsr player_set_state_3
    op_movea_l(PostInc(7), 1);                                         // 01FA9E movea.l (a7)+,a1
  }
  op_move_b(AbsW(ram::pad_held), Dn(0));                               // 01FAA0 move.b ($FFB070).w,d0
  op_andi_w(3, Dn(0));                                                 // 01FAA4 andi.w #3,d0
  op_cmpi_w(1, Dn(0));                                                 // 01FAA8 cmpi.w #1,d0
  if (!br(CC_NE)) {                                                    // 01FAAC bne.s $01FAB8
    op_move_l(Imm(FLOW_UP), AbsW(FLOW_Y));                             // 01FAAE move.l #$FFFF8000,($FFB190).w
    bra();                                                             // 01FAB6 bra.s $01FACC
  } else {
    op_cmpi_w(2, Dn(0));                                               // 01FAB8 cmpi.w #2,d0
    if (!br(CC_NE)) {                                                  // 01FABC bne.s $01FAC8
      op_move_l(Imm(FLOW_DOWN), AbsW(FLOW_Y));                         // 01FABE move.l #$00008000,($FFB190).w
      bra();                                                           // 01FAC6 bra.s $01FACC
    } else {
      op_clr_l(AbsW(FLOW_Y));                                          // 01FAC8 clr.l ($FFB190).w
    }
  }
  op_move_w(AbsW(ram::player_state), Dn(0));                           // 01FACC move.w ($FFC002).w,d0
  op_cmpi_w(6, Dn(0));                                                 // 01FAD0 cmpi.w #6,d0
  if (br(CC_EQ)) TR_RTS();                                             // 01FAD4 beq.s $01FB1E
  op_cmpi_w(7, Dn(0));                                                 // 01FAD6 cmpi.w #7,d0
  if (br(CC_EQ)) TR_RTS();                                             // 01FADA beq.s $01FB1E
  op_cmpi_w(8, Dn(0));                                                 // 01FADC cmpi.w #8,d0
  if (br(CC_EQ)) TR_RTS();                                             // 01FAE0 beq.s $01FB1E
  op_cmpi_w(10, Dn(0));                                                // 01FAE2 cmpi.w #10,d0
  if (br(CC_EQ)) TR_RTS();                                             // 01FAE6 beq.s $01FB1E
  op_cmpi_w(11, Dn(0));                                                // 01FAE8 cmpi.w #11,d0
  if (br(CC_EQ)) TR_RTS();                                             // 01FAEC beq.s $01FB1E
  op_move_l(AbsW(ram::player_y_vel), Dn(0));                           // 01FAEE move.l ($FFC012).w,d0
  if (br(CC_MI)) {                                                     // 01FAF2 bpl.s $01FB0A
    op_cmpi_l(0u - SPEED, Dn(0));                                      // 01FAF4 cmpi.l #$FFFD0000,d0
    if (br(CC_GE)) TR_RTS();                                           // 01FAFA bge.s $01FB1E
    op_move_l(Imm(0u - SPEED), AbsW(ram::player_y_vel));               // 01FAFC move.l #$FFFD0000,($FFC012).w
    op_clr_l(AbsW(FLOW_Y));                                            // 01FB04 clr.l ($FFB190).w
    TR_RTS();                                                          // 01FB08 rts
  }
  op_cmpi_l(SPEED, Dn(0));                                             // 01FB0A cmpi.l #$00030000,d0
  if (br(CC_LE)) TR_RTS();                                             // 01FB10 ble.s $01FB1E
  op_move_l(Imm(SPEED), AbsW(ram::player_y_vel));                      // 01FB12 move.l #$00030000,($FFC012).w
  op_clr_l(AbsW(FLOW_Y));                                              // 01FB1A clr.l ($FFB190).w
  TR_RTS();                                                            // 01FB1E rts
}
