// The rising floor: an invisible solid platform that takes over the camera,
// places a type-289 object in slot 3 and waits for it to go, shakes the
// screen for 128 frames and then climbs with the camera at 1 pixel per
// frame, holding the player down near the top of the screen and crushing a
// player it carries into the terrain.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t FLOOR_X = 192;
constexpr uint16_t FLOOR_Y = 0x0A00;
constexpr uint16_t GATE_TYPE = 289;
constexpr uint16_t SHAKE_FRAMES = 128;
constexpr uint16_t SHAKE_AMPLITUDE = 7;
constexpr uint32_t CLIMB = 0xFFFF0000;  // -1.0 pixel per frame
constexpr uint16_t REACH_ABOVE = 64;
constexpr uint16_t HOLD_SCREEN_Y = 192;
constexpr int BIT_SOLID = 5;     // flags
constexpr int BIT_STOOD_ON = 5;  // events
constexpr uint32_t PLAYER_SCREEN_Y = ram::object_table + obj::screen_y.offset;
constexpr uint32_t SENSOR0_CLASS = ram::sensor_records + terrain_probe::class_;
constexpr uint32_t SENSOR0_KIND = ram::sensor_records + terrain_probe::kind;

// State 1 and on, from $019F72: false when the frame ends here.
bool wait_for_gate() {
  op_tst_w(AbsW(ram::set_piece_slot_3));                           // 019F72 tst.w ($C180).w
  if (!br(CC_EQ)) {                                                // 019F76 beq.s $019F7A
    tr_rts();                                                      // 019F78 rts
    return false;
  }
  op_move_w(Imm(SHAKE_FRAMES), Fld(1, obj::timer));                // 019F7A move.w #128,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 019F80 addq.w #1,2(a1)
  return true;
}

// From $019F84; false when the frame ends here.
bool shake() {
  op_move_w(Imm(SHAKE_AMPLITUDE), AbsW(ram::shake_a_amplitude));   // 019F84 move.w #7,($B3A6).w
  op_move_w(Imm(SHAKE_AMPLITUDE), AbsW(ram::shake_b_amplitude));   // 019F8A move.w #7,($B3B0).w
  op_subq_w(1, Fld(1, obj::timer));                                // 019F90 subq.w #1,80(a1)
  if (!br(CC_MI)) {                                                // 019F94 bmi.s $019F98
    tr_rts();                                                      // 019F96 rts
    return false;
  }
  op_move_l(Imm(CLIMB), AbsW(ram::camera_y_step));                 // 019F98 move.l #$FFFF0000,($B1DE).w
  op_move_l(Imm(CLIMB), Fld(1, obj::y_vel));                       // 019FA0 move.l #$FFFF0000,18(a1)
  op_move_w(Imm(0x027E), Dn(7));                                   // 019FA8 move.w #$027E,d7
  static CallSite sound;                                           // 019FAC jsr snd_request
  if (tr_jsr(sound, 0x019FAC, at::snd_request, 0x019FB2, tr_cyc_jsr(EA_ABSL))) return false;
  op_move_w(Imm(SHAKE_FRAMES), Fld(1, obj::timer));                // 019FB2 move.w #128,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 019FB8 addq.w #1,2(a1)
  return true;
}

// From $019FBC, every frame of the climb.
void rise() {
  op_subq_w(1, Fld(1, obj::timer));                                // 019FBC subq.w #1,80(a1)
  if (!br(CC_PL)) {                                                // 019FC0 bpl.s $019FDA
    op_clr_w(Fld(1, obj::timer));                                  // 019FC2 clr.w 80(a1)
    op_move_w(AbsW(ram::frame_counter), Dn(0));                    // 019FC6 move.w ($B000).w,d0
    op_andi_w(0x007F, Dn(0));                                      // 019FCA andi.w #$007F,d0
    if (!br(CC_NE)) {                                              // 019FCE bne.s $019FDA
      op_move_w(Imm(0x0433), Dn(7));                               // 019FD0 move.w #$0433,d7
      TR_JSR_L(0x019FD4, at::snd_request);                         // 019FD4 jsr snd_request
    }
  }
  op_bset(Imm(BIT_SOLID), Fld(1, obj::flags));                     // 019FDA bset #5,39(a1)
  op_move_w(AbsW(ram::player_y), Dn(0));                           // 019FE0 move.w ($C00A).w,d0
  op_addi_w(REACH_ABOVE, Dn(0));                                   // 019FE4 addi.w #64,d0
  op_cmp_w(Fld(1, obj::y), Dn(0));                                 // 019FE8 cmp.w 10(a1),d0
  if (!br(CC_GE)) {                                                // 019FEC bge.s $019FFA
    op_bclr(Imm(BIT_SOLID), Fld(1, obj::flags));                   // 019FEE bclr #5,39(a1)
    op_bclr(Imm(BIT_STOOD_ON), Fld(1, obj::events));               // 019FF4 bclr #5,38(a1)
  }
  op_cmpi_w(HOLD_SCREEN_Y, AbsW(PLAYER_SCREEN_Y));                 // 019FFA cmpi.w #192,($C02C).w
  if (!br(CC_GE)) {                                                // 01A000 bge.s $01A00C
    op_tst_w(AbsW(ram::player_y_vel));                             // 01A002 tst.w ($C012).w
    if (!br(CC_PL)) op_clr_l(AbsW(ram::player_y_vel));             // 01A006 bpl.s $01A00C / 01A008 clr.l ($C012).w
  }
  op_btst(Imm(BIT_STOOD_ON), Fld(1, obj::events));                 // 01A00C btst #5,38(a1)
  if (br(CC_EQ)) TR_RTS();                                         // 01A012 beq.s $01A042
  op_tst_w(AbsL(SENSOR0_CLASS));                                   // 01A014 tst.w ($00FF3804).l
  if (br(CC_EQ)) TR_RTS();                                         // 01A01A beq.s $01A042
  op_move_w(AbsL(SENSOR0_KIND), Dn(0));                            // 01A01C move.w ($00FF3806).l,d0
  op_cmpi_w(12, Dn(0));                                            // 01A022 cmpi.w #12,d0
  if (br(CC_EQ)) TR_RTS();                                         // 01A026 beq.s $01A042
  op_cmpi_w(13, Dn(0));                                            // 01A028 cmpi.w #13,d0
  if (br(CC_EQ)) TR_RTS();                                         // 01A02C beq.s $01A042
  op_move_w(Imm(0xFFFF), AbsW(ram::player_hp));                    // 01A02E move.w #-1,($C040).w
  op_move_l(An(1), PreDec(7));                                     // 01A034 move.l a1,-(sp)
  op_lea(AbsW(ram::object_table), 1);                              // 01A036 lea ($C000).w,a1
  TR_JSR_L(0x01A03A, at::player_set_state_35);                     // 01A03A jsr player_set_state_35
  op_movea_l(PostInc(7), 1);                                       // 01A040 movea.l (sp)+,a1
  TR_RTS();                                                        // 01A042 rts
}

}  // namespace

VXM_ROUTINE(0x019F20, act_rising_floor) {
  op_move_w(Fld(1, obj::state), Dn(0));                            // 019F20 move.w 2(a1),d0
  if (br(CC_EQ)) {                                                 // 019F24 beq.s $019F34
    op_clr_w(AbsW(ram::camera_mode));                              // 019F34 clr.w ($B366).w
    op_clr_l(AbsW(ram::camera_x_step));                            // 019F38 clr.l ($B1DA).w
    op_clr_l(AbsW(ram::camera_y_step));                            // 019F3C clr.l ($B1DE).w
    op_move_b(Imm(0xFF), Fld(1, obj::hidden));                     // 019F40 move.b #$FF,28(a1)
    op_move_w(Imm(0x0021), Fld(1, obj::events));                   // 019F46 move.w #$0021,38(a1)
    op_move_l(Imm(0x00A00040), Fld(1, obj::box_w));                // 019F4C move.l #$00A00040,54(a1)
    op_move_w(Imm(FLOOR_X), Fld(1, obj::x));                       // 019F54 move.w #$00C0,6(a1)
    op_move_w(Imm(FLOOR_Y), Fld(1, obj::y));                       // 019F5A move.w #$0A00,10(a1)
    op_lea(AbsW(ram::set_piece_slot_3), 2);                        // 019F60 lea ($C180).w,a2
    TR_JSR_L(0x019F64, at::obj_clear_slot_a2);                     // 019F64 jsr obj_clear_slot_a2
    op_move_w(Imm(GATE_TYPE), Ind(2));                             // 019F6A move.w #$0121,(a2)
    op_addq_w(1, Fld(1, obj::state));                              // 019F6E addq.w #1,2(a1)
    if (wait_for_gate() && shake()) rise();
    return;
  }
  op_subq_w(1, Dn(0));                                             // 019F26 subq.w #1,d0
  if (br(CC_EQ)) {                                                 // 019F28 beq.s $019F72
    if (wait_for_gate() && shake()) rise();
    return;
  }
  op_subq_w(1, Dn(0));                                             // 019F2A subq.w #1,d0
  if (br(CC_EQ)) {                                                 // 019F2C beq.w $019F84
    if (shake()) rise();
    return;
  }
  bra();                                                           // 019F30 bra.w $019FBC
  rise();
}
