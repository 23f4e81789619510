// The states that take the player out of its own control: carried by
// another object (hidden, colliding only), the knock-out fall that costs a
// life, and the stage clear that hands the slot to the bonus tally.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t KNOCKOUT_ANIM = 0x00FE82;
}  // namespace

VXM_ROUTINE(0x00DD0A, player_carried_handler) {
  TR_JSR_L(0x00DD0A, at::player_solid_test);     // 00DD0A jsr player_solid_test
  TR_JSR_L(0x00DD10, at::player_solid_stop);     // 00DD10 jsr player_solid_stop
  op_bclr(Imm(1), Fld(1, obj::stand_flags));     // 00DD16 bclr #1,$66(a1)
  // A negative timer is the grace period after a hit (or the carrier's own).
  op_tst_w(Fld(1, obj::timer));                  // 00DD1C tst.w $50(a1)
  if (br(CC_MI)) TR_RTS();                       // 00DD20 bmi.s $00DD3E
  op_clr_w(Fld(1, obj::timer));                  // 00DD22 clr.w $50(a1)
  TR_JSR_L(0x00DD26, at::player_hurt_test_entry);  // 00DD26 jsr player_hurt_test_entry
  if (!br(CC_CC)) TR_BSR_W(0x00DD2E, at::player_carried_hurt);  // 00DD2C bcc.s $00DD32 / 00DD2E bsr.w
  op_tst_w(Fld(1, obj::hp));                     // 00DD32 tst.w $40(a1)
  if (!br(CC_PL)) TR_JSR_L(0x00DD38, at::player_set_state_35);  // 00DD36 bpl.s $00DD3E / 00DD38 jsr
  TR_RTS();                                      // 00DD3E rts
}

VXM_ROUTINE(0x00DD40, player_carried_hurt) {
  op_move_w(Imm(0x020B), Dn(7));                 // 00DD40 move.w #$020B,d7
  TR_JSR_L(0x00DD44, at::snd_request);           // 00DD44 jsr snd_request
  op_move_w(Imm(0xFFC4), Fld(1, obj::timer));    // 00DD4A move.w #$FFC4,$50(a1): 60 frames of grace
  op_bset(Imm(1), Fld(1, obj::stand_flags));     // 00DD50 bset #1,$66(a1)
  TR_RTS();                                      // 00DD56 rts
}

VXM_ROUTINE(0x00DD58, player_set_state_43) {
  op_move_l(Imm(0x00180028), Fld(1, obj::box_w));  // 00DD58 move.l #$00180028,$36(a1)
  op_move_w(Imm(0), Fld(1, obj::box_dy));        // 00DD60 move.w #0,$78(a1)
  op_move_w(Imm(43), Fld(1, obj::state));        // 00DD66 move.w #43,2(a1)
  op_clr_l(Fld(1, obj::anim_script));            // 00DD6C clr.l $22(a1)
  op_clr_w(Fld(1, obj::anim_timer));             // 00DD70 clr.w $1E(a1)
  op_clr_w(Fld(1, obj::anim_delay));             // 00DD74 clr.w $20(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::hidden));     // 00DD78 move.b #$FF,$1C(a1)
  op_clr_w(Fld(1, obj::timer));                  // 00DD7E clr.w $50(a1)
  TR_RTS();                                      // 00DD82 rts
}

VXM_ROUTINE(0x00DD84, player_death_fall) {
  op_tst_w(Fld(1, obj::substate));               // 00DD84 tst.w 4(a1)
  if (!br(CC_EQ)) {                              // 00DD88 beq.s $00DD96
    op_cmpi_w(1, Fld(1, obj::substate));         // 00DD8A cmpi.w #1,4(a1)
    if (!br(CC_EQ)) {                            // 00DD90 beq.s $00DDDA
      bra();                                     // 00DD92 bra.w $00DE1A
      // Falling straight down until 32 pixels below the screen.
      op_move_w(Fld(1, obj::screen_y), Dn(0));   // 00DE1A move.w $2C(a1),d0
      op_cmpi_w(0x0180, Dn(0));                  // 00DE1E cmpi.w #$180,d0
      if (!br(CC_GT)) {                          // 00DE22 bgt.s $00DE2E
        op_addi_l(0x00003000, Fld(1, obj::y_vel));  // 00DE24 addi.l #$3000,$12(a1)
        TR_RTS();                                // 00DE2C rts
      }
      op_clr_w(Ind(1));                          // 00DE2E clr.w (a1): the slot is free
      op_clr_w(Fld(1, obj::hidden));             // 00DE30 clr.w $1C(a1)
      op_move_w(Imm(0x8000), Fld(1, obj::timer));  // 00DE34 move.w #$8000,$50(a1)
      TR_JMP_L(at::player_lose_life);            // 00DE3A jmp player_lose_life
    }
  } else {
    op_clr_b(Fld(1, obj::facing));               // 00DD96 clr.b $1A(a1)
    // Thrown toward the middle of the screen (sprite x 288).
    op_move_w(Fld(1, obj::screen_x), Dn(0));     // 00DD9A move.w $28(a1),d0
    op_cmpi_w(0x0120, Dn(0));                    // 00DD9E cmpi.w #$120,d0
    if (!br(CC_GT)) {                            // 00DDA2 bgt.s $00DDAE
      op_move_l(Imm(0x00060000), Fld(1, obj::x_vel));  // 00DDA4 move.l #$60000,$E(a1)
      bra();                                     // 00DDAC bra.s $00DDB6
    } else {
      op_move_l(Imm(0xFFFA0000), Fld(1, obj::x_vel));  // 00DDAE move.l #$FFFA0000,$E(a1)
    }
    op_move_l(Imm(0xFFFA0000), Fld(1, obj::y_vel));  // 00DDB6 move.l #$FFFA0000,$12(a1)
    op_move_l(Imm(KNOCKOUT_ANIM), Fld(1, obj::anim_script));  // 00DDBE move.l #$FE82,$22(a1)
    op_clr_w(Fld(1, obj::anim_timer));           // 00DDC6 clr.w $1E(a1)
    op_clr_w(Fld(1, obj::anim_delay));           // 00DDCA clr.w $20(a1)
    op_clr_w(Fld(1, obj::timer));                // 00DDCE clr.w $50(a1)
    op_clr_w(Fld(1, obj::charge));               // 00DDD2 clr.w $5C(a1)
    op_addq_w(1, Fld(1, obj::substate));         // 00DDD6 addq.w #1,4(a1)
  }
  // Rising and spinning: the mirror flags follow the spin table.
  op_move_w(AbsW(ram::frame_counter), Dn(0));    // 00DDDA move.w ($FFB000).w,d0
  op_andi_w(6, Dn(0));                           // 00DDDE andi.w #6,d0
  op_lea(PcRel(rom::PLAYER_DEATH_SPIN_TABLE), 0);  // 00DDE2 lea $00DE40(pc),a0
  op_move_w(Idx(0, tr_ext(0, false, 0)), Dn(0)); // 00DDE6 move.w 0(a0,d0.w),d0
  op_move_b(Dn(0), Fld(1, obj::facing));         // 00DDEA move.b d0,$1A(a1)
  op_lsr_w(8, 0);                                // 00DDEE lsr.w #8,d0
  op_move_b(Dn(0), Fld(1, obj::flip_v));         // 00DDF0 move.b d0,$1B(a1)
  op_addi_l(0x00005000, Fld(1, obj::y_vel));     // 00DDF4 addi.l #$5000,$12(a1)
  if (!br(CC_PL)) TR_RTS();                      // 00DDFC bpl.s $00DE00 / 00DDFE rts
  op_move_l(Imm(0), Fld(1, obj::x_vel));         // 00DE00 move.l #0,$E(a1)
  op_move_l(Imm(0), Fld(1, obj::y_vel));         // 00DE08 move.l #0,$12(a1)
  op_addq_w(1, Fld(1, obj::substate));           // 00DE10 addq.w #1,4(a1)
  op_clr_w(Fld(1, obj::timer));                  // 00DE14 clr.w $50(a1)
  TR_RTS();                                      // 00DE18 rts
}

VXM_ROUTINE(0x00DE48, player_stage_clear_handler) {
  TR_JMP_L(at::hud_bonus_tally);                 // 00DE48 jmp hud_bonus_tally
}
