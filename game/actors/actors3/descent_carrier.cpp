// The carrier that takes the player down at the end of a stage: it waits at
// its fixed place with the screen shaking, takes the player over on touch,
// shudders under a column of debris, sinks with debris on both sides, slows
// at the bottom while plane B starts to scroll, and ends the stage.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t HOME_X = 0x0F80;            // 3968
constexpr uint16_t HOME_Y = 0x00A0;            // 160
constexpr uint32_t BOX = 0x00080020;           // half-width 8, half-height 32
constexpr uint16_t WAIT_SOUND = 0x0295;
constexpr uint16_t DESCENT_SOUND = 0x0489;
constexpr uint16_t SHAKE = 6;
constexpr uint16_t PLAYER_CARRIED = 30;
constexpr uint16_t SHUDDER_FRAMES = 256;
constexpr uint32_t DESCENT_SPEED = 0x00080000;  // 8.0
constexpr uint32_t DESCENT_ACCEL = 0x00000800;
constexpr uint32_t CRAWL_SPEED = 0x00001000;
constexpr uint32_t PLANE_B_SCROLL = 0x00001000;
constexpr int16_t PAIR_DEBRIS_LOWEST = 864;
constexpr int16_t BOTTOM_Y = 928;
constexpr uint16_t SETTLE_FRAMES = 128;
constexpr uint16_t EASY_NEXT_STAGE = 50;
constexpr uint16_t FINISHED = 1;

}  // namespace

VXM_ROUTINE(0x01FB2E, actor_descent_carrier) {
  op_move_w(Fld(1, obj::state), Dn(0));                                // 01FB2E move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // 01FB32 add.w d0,d0
  op_move_w(PcTable(rom::DESCENT_CARRIER_STATE_TABLE, 0), Dn(0));      // 01FB34 move.w $01FB3C(pc,d0.w),d0
  const uint32_t block = rom::DESCENT_CARRIER_STATE_TABLE + tr_sx16(tr_d(0));
  switch (block) {                                                     // 01FB38 jmp $01FB3C(pc,d0.w)
    case 0x01FB4A: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto set_up;
    case 0x01FB7E: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto wait;
    case 0x01FBB2: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto take_over;
    case 0x01FBD2: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto shudder;
    case 0x01FC0A: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto descend;
    case 0x01FC46: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto settle;
    case 0x01FC6E: tr_charge(tr_cyc_jmp(EA_PCD8X)); goto carried;
    default: TR_JMP_COMPUTED(block, tr_cyc_jmp(EA_PCD8X));
  }
set_up:
  op_move_w(Imm(1), Fld(1, obj::events));                             // 01FB4A move.w #1,38(a1)
  op_move_w(Imm(HOME_X), Fld(1, obj::x));                              // 01FB50 move.w #$0F80,6(a1)
  op_move_w(Imm(HOME_Y), Fld(1, obj::y));                              // 01FB56 move.w #$00A0,10(a1)
  op_move_l(Imm(rom::DESCENT_CARRIER_WAIT_ANIM), Fld(1, obj::anim_script));  // 01FB5C move.l #$0001FCC6,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                   // 01FB64 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                   // 01FB68 clr.w 32(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                         // 01FB6C move.b #$FF,24(a1)
  op_move_l(Imm(BOX), Fld(1, obj::box_w));                             // 01FB72 move.l #$00080020,54(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 01FB7A addq.w #1,2(a1)
wait:
  op_move_w(AbsW(ram::frame_counter), Dn(0));                          // 01FB7E move.w ($FFB000).w,d0
  op_andi_w(0x3F, Dn(0));                                              // 01FB82 andi.w #$3F,d0
  if (!br(CC_NE)) {                                                    // 01FB86 bne.s $01FB92
    op_move_w(Imm(WAIT_SOUND), Dn(7));                                 // 01FB88 move.w #$0295,d7
    TR_JSR_L(0x01FB8C, at::snd_request);                               // 01FB8C jsr snd_request
  }
  op_move_w(Imm(SHAKE), AbsW(ram::shake_a_amplitude));                 // 01FB92 move.w #6,($FFB3A6).w
  TR_JSR_L(0x01FB98, at::obj_touch_player_box);                        // 01FB98 jsr obj_touch_player_box
  if (br(CC_CS)) TR_RTS();                                             // 01FB9E bcs.s $01FBB0
  op_move_w(Imm(PLAYER_CARRIED), AbsW(ram::player_state));             // 01FBA0 move.w #30,($FFC002).w
  op_move_b(Imm(0xFF), AbsW(ram::player_hidden));                      // 01FBA6 move.b #$FF,($FFC01C).w
  op_addq_w(1, Fld(1, obj::state));                                    // 01FBAC addq.w #1,2(a1)
  TR_RTS();                                                            // 01FBB0 rts
take_over:
  op_move_b(Imm(1), Fld(1, obj::facing));                              // 01FBB2 move.b #1,26(a1)
  op_move_l(Imm(rom::DESCENT_CARRIER_RIDE_ANIM), Fld(1, obj::anim_script));  // 01FBB8 move.l #$0001FCCA,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                   // 01FBC0 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                   // 01FBC4 clr.w 32(a1)
  op_move_w(Imm(SHUDDER_FRAMES), Fld(1, obj::timer));                  // 01FBC8 move.w #256,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 01FBCE addq.w #1,2(a1)
shudder:
  TR_BSR_W(0x01FBD2, at::act_exitseq_pin_player);                      // 01FBD2 bsr.w act_exitseq_pin_player
  TR_BSR_W(0x01FBD6, at::act_exitseq_emit347_fast);                    // 01FBD6 bsr.w act_exitseq_emit347_fast
  op_move_w(Imm(HOME_Y), Fld(1, obj::y));                              // 01FBDA move.w #160,10(a1)
  op_move_w(AbsW(ram::random_value), Dn(0));                           // 01FBE0 move.w ($FFB05E).w,d0
  op_andi_w(3, Dn(0));                                                 // 01FBE4 andi.w #3,d0
  op_add_w(Dn(0), Fld(1, obj::y));                                     // 01FBE8 add.w d0,10(a1)
  op_subq_w(1, Fld(1, obj::timer));                                    // 01FBEC subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                             // 01FBF0 bpl.s $01FC08
  op_move_w(Imm(DESCENT_SOUND), Dn(7));                                // 01FBF2 move.w #$0489,d7
  TR_JSR_L(0x01FBF6, at::snd_request);                                 // 01FBF6 jsr snd_request
  op_move_l(Imm(DESCENT_SPEED), Fld(1, obj::y_vel));                   // 01FBFC move.l #$00080000,18(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 01FC04 addq.w #1,2(a1)
  TR_RTS();                                                            // 01FC08 rts
descend:
  TR_BSR_W(0x01FC0A, at::act_exitseq_pin_player);                      // 01FC0A bsr.w act_exitseq_pin_player
  op_cmpi_w(PAIR_DEBRIS_LOWEST, Fld(1, obj::y));                       // 01FC0E cmpi.w #864,10(a1)
  if (!br(CC_GT)) {                                                    // 01FC14 bgt.s $01FC1A
    TR_BSR_W(0x01FC16, at::act_exitseq_emit347_pair);                  // 01FC16 bsr.w act_exitseq_emit347_pair
  }
  op_addi_l(DESCENT_ACCEL, Fld(1, obj::y_vel));                        // 01FC1A addi.l #$00000800,18(a1)
  op_cmpi_w(BOTTOM_Y, Fld(1, obj::y));                                 // 01FC22 cmpi.w #928,10(a1)
  if (br(CC_LT)) TR_RTS();                                             // 01FC28 blt.s $01FC44
  op_move_l(Imm(CRAWL_SPEED), Fld(1, obj::y_vel));                     // 01FC2A move.l #$00001000,18(a1)
  op_move_l(Imm(PLANE_B_SCROLL), AbsW(ram::plane_b_y_step));           // 01FC32 move.l #$00001000,($FFB1C4).w
  op_move_w(Imm(SETTLE_FRAMES), Fld(1, obj::timer));                   // 01FC3A move.w #128,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 01FC40 addq.w #1,2(a1)
  TR_RTS();                                                            // 01FC44 rts
settle:
  TR_BSR_W(0x01FC46, at::act_exitseq_pin_player);                      // 01FC46 bsr.w act_exitseq_pin_player
  op_subq_w(1, Fld(1, obj::timer));                                    // 01FC4A subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                             // 01FC4E bpl.s $01FC6C
  TR_JSR_L(0x01FC50, at::stage_advance);                               // 01FC50 jsr stage_advance
  op_tst_w(AbsW(ram::difficulty));                                     // 01FC56 tst.w ($FFFB16).w
  if (!br(CC_NE)) op_move_w(Imm(EASY_NEXT_STAGE), AbsW(ram::stage_id));  // 01FC5A bne.s $01FC62 / 01FC5C move.w #50,($FFFB12).w
  op_move_w(Imm(FINISHED), AbsW(ram::stage_end_status));               // 01FC62 move.w #1,($FFB02C).w
  op_addq_w(1, Fld(1, obj::state));                                    // 01FC68 addq.w #1,2(a1)
  TR_RTS();                                                            // 01FC6C rts
carried:
  TR_BSR_W(0x01FC6E, at::act_exitseq_pin_player);                      // 01FC6E bsr.w act_exitseq_pin_player
  TR_RTS();                                                            // 01FC72 rts
}
