// Shaping the player's velocity and facing each frame: decay toward a stop,
// pad acceleration within a limit (a step that would leave it is dropped
// whole), gravity or the stream that replaces it, the upward pull, damping
// of fast vertical motion, and facing from the pad or the velocity.
#include "support_common.h"

namespace {
constexpr uint32_t DECAY_STEP = 0x00004000;
constexpr uint32_t PAD_STEP = 0x00008000;
constexpr uint32_t PAD_LIMIT = 0x00030000;
constexpr uint32_t GRAVITY = 0x00007000;
constexpr uint32_t UPWARD_PULL = 0x00003800;
constexpr uint32_t DAMP_FROM = 0x00020000;
constexpr uint32_t DAMP_STEP = 0x00008000;
constexpr uint32_t SPEED_CAP = 0x00050000;
constexpr uint32_t KIND_STREAM = 28;
constexpr uint32_t PAD_DOWN = 1, PAD_LEFT = 2, PAD_RIGHT = 3;
constexpr uint32_t TURN_SCRIPT = 0x00FD4A;

uint32_t neg(uint32_t v) { return 0u - v; }

// One pad step on the velocity field, `plus` tested first (62 bytes).
void accel(SlotField vel, uint32_t mask, uint32_t plus) {
  op_move_l(Imm(PAD_STEP), Dn(1));                    // +00 move.l #$8000,d1
  op_move_b(AbsW(ram::pad_held), Dn(0));              // +06 move.b ($FFB070).w,d0
  op_andi_b(mask, Dn(0));                             // +0A andi.b #mask,d0
  if (br(CC_EQ)) return;                              // +0E beq.s +3C
  op_btst(Imm(plus), Dn(0));                          // +10 btst #plus,d0
  if (!br(CC_EQ)) {                                   // +14 beq.s +2A
    op_move_l(Fld(1, vel), Dn(0));                    // +16 move.l vel(a1),d0
    op_add_l(Dn(1), Dn(0));                           // +1A add.l d1,d0
    op_cmpi_l(PAD_LIMIT, Dn(0));                      // +1C cmpi.l #$30000,d0
    if (br(CC_GT)) return;                            // +22 bgt.s +3C
    op_move_l(Dn(0), Fld(1, vel));                    // +24 move.l d0,vel(a1)
    bra();                                            // +28 bra.s +3C
    return;
  }
  op_move_l(Fld(1, vel), Dn(0));                      // +2A move.l vel(a1),d0
  op_sub_l(Dn(1), Dn(0));                             // +2E sub.l d1,d0
  op_cmpi_l(neg(PAD_LIMIT), Dn(0));                   // +30 cmpi.l #$FFFD0000,d0
  if (br(CC_LT)) return;                              // +36 blt.s +3C
  op_move_l(Dn(0), Fld(1, vel));                      // +38 move.l d0,vel(a1)
}
}  // namespace

VXM_ROUTINE(0x00EB9E, player_decay_velocity) {
  TR_JSR_L(0x00EB9E, at::player_decay_x_vel);         // 00EB9E jsr ($00EBA6).l
  TR_TAIL(at::player_decay_y_vel, CYC_BRANCH);        // 00EBA4 bra.s $00EBCC
}

VXM_ROUTINE(0x00EBA6, player_decay_x_vel) {
  support::ease_toward_zero(obj::x_vel, DECAY_STEP);  // 00EBA6-00EBC5
  TR_RTS();                                           // 00EBC6 rts
}

VXM_ROUTINE(0x00EBCC, player_decay_y_vel) {
  support::ease_toward_zero(obj::y_vel, DECAY_STEP);  // 00EBCC-00EBEB
  TR_RTS();                                           // 00EBEC rts
}

VXM_ROUTINE(0x00EBF2, player_apply_gravity) {
  op_cmpi_w(KIND_STREAM, AbsL(ram::sensor3_kind));    // 00EBF2 cmpi.w #28,($FF3896).l
  if (br(CC_EQ)) {                                    // 00EBFA bne.s $00EC0E
    op_move_l(AbsW(ram::flow_vector), Dn(0));         // 00EBFC move.l ($FFB18C).w,d0
    op_add_l(Dn(0), Fld(1, obj::x_vel));              // 00EC00 add.l d0,14(a1)
    op_move_l(AbsW(ram::flow_vector + 4), Dn(0));     // 00EC04 move.l ($FFB190).w,d0
    op_add_l(Dn(0), Fld(1, obj::y_vel));              // 00EC08 add.l d0,18(a1)
    TR_RTS();                                         // 00EC0C rts
  }
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));             // 00EC0E addi.l #$7000,18(a1)
  TR_RTS();                                           // 00EC16 rts
}

VXM_ROUTINE(0x00EC18, player_rise) {
  op_subi_l(UPWARD_PULL, Fld(1, obj::y_vel));         // 00EC18 subi.l #$3800,18(a1)
  TR_RTS();                                           // 00EC20 rts
}

VXM_ROUTINE(0x00EC22, player_limit_y_vel) {
  op_move_l(Fld(1, obj::y_vel), Dn(0));               // 00EC22 move.l 18(a1),d0
  if (!br(CC_MI)) {                                   // 00EC26 bmi.s $00EC5A
    op_cmpi_l(DAMP_FROM, Dn(0));                      // 00EC28 cmpi.l #$20000,d0
    if (br(CC_LT)) TR_RTS();                          // 00EC2E blt.s $00EC58
    op_subi_l(DAMP_STEP, Dn(0));                      // 00EC30 subi.l #$8000,d0
    op_cmpi_l(DAMP_FROM, Dn(0));                      // 00EC36 cmpi.l #$20000,d0
    if (!br(CC_GT)) {                                 // 00EC3C bgt.s $00EC44
      op_move_l(Imm(DAMP_FROM), Dn(0));               // 00EC3E move.l #$20000,d0
    }
    op_move_l(Dn(0), Fld(1, obj::y_vel));             // 00EC44 move.l d0,18(a1)
    op_cmpi_l(SPEED_CAP, Dn(0));                      // 00EC48 cmpi.l #$50000,d0
    if (br(CC_LT)) TR_RTS();                          // 00EC4E blt.s $00EC58
    op_move_l(Imm(SPEED_CAP), Fld(1, obj::y_vel));    // 00EC50 move.l #$50000,18(a1)
    TR_RTS();                                         // 00EC58 rts
  }
  op_cmpi_l(neg(DAMP_FROM), Dn(0));                   // 00EC5A cmpi.l #$FFFE0000,d0
  if (br(CC_GT)) TR_RTS();                            // 00EC60 bgt.s $00EC8A
  op_addi_l(DAMP_STEP, Dn(0));                        // 00EC62 addi.l #$8000,d0
  op_cmpi_l(neg(DAMP_FROM), Dn(0));                   // 00EC68 cmpi.l #$FFFE0000,d0
  if (!br(CC_LT)) {                                   // 00EC6E blt.s $00EC76
    op_move_l(Imm(neg(DAMP_FROM)), Dn(0));            // 00EC70 move.l #$FFFE0000,d0
  }
  op_move_l(Dn(0), Fld(1, obj::y_vel));               // 00EC76 move.l d0,18(a1)
  op_cmpi_l(neg(SPEED_CAP), Dn(0));                   // 00EC7A cmpi.l #$FFFB0000,d0
  if (br(CC_GT)) TR_RTS();                            // 00EC80 bgt.s $00EC8A
  op_move_l(Imm(neg(SPEED_CAP)), Fld(1, obj::y_vel)); // 00EC82 move.l #$FFFB0000,18(a1)
  TR_RTS();                                           // 00EC8A rts
}

VXM_ROUTINE(0x00EC96, player_face_from_velocity) {
  op_tst_w(Fld(1, obj::x_vel));                       // 00EC96 tst.w 14(a1): the pixel word
  if (!br(CC_PL)) {                                   // 00EC9A bpl.s $00ECA4
    op_move_b(Imm(1), Fld(1, obj::facing));           // 00EC9C move.b #1,26(a1)
    TR_RTS();                                         // 00ECA2 rts
  }
  op_clr_b(Fld(1, obj::facing));                      // 00ECA4 clr.b 26(a1)
  TR_RTS();                                           // 00ECA8 rts
}

VXM_ROUTINE(0x00F184, player_face_from_pad) {
  op_btst(Imm(PAD_LEFT), AbsW(ram::pad_held));        // 00F184 btst #2,($FFB070).w
  if (!br(CC_EQ)) {                                   // 00F18A beq.s $00F194
    op_move_b(Imm(1), Fld(1, obj::facing));           // 00F18C move.b #1,26(a1)
    TR_RTS();                                         // 00F192 rts
  }
  op_btst(Imm(PAD_RIGHT), AbsW(ram::pad_held));       // 00F194 btst #3,($FFB070).w
  if (br(CC_EQ)) TR_RTS();                            // 00F19A beq.s $00F1A0
  op_clr_b(Fld(1, obj::facing));                      // 00F19C clr.b 26(a1)
  TR_RTS();                                           // 00F1A0 rts
}

VXM_ROUTINE(0x00F1A4, player_turn_from_pad) {
  op_btst(Imm(PAD_LEFT), AbsW(ram::pad_held));        // 00F1A4 btst #2,($FFB070).w
  if (!br(CC_EQ)) {                                   // 00F1AA beq.s $00F1C0
    op_tst_b(Fld(1, obj::facing));                    // 00F1AC tst.b 26(a1)
    if (!br(CC_NE)) {                                 // 00F1B0 bne.s $00F1B8
      TR_JSR_L(0x00F1B2, at::player_set_turn_animation);  // 00F1B2 jsr ($00F1DC).l
    }
    op_move_b(Imm(1), Fld(1, obj::facing));           // 00F1B8 move.b #1,26(a1)
    TR_RTS();                                         // 00F1BE rts
  }
  op_btst(Imm(PAD_RIGHT), AbsW(ram::pad_held));       // 00F1C0 btst #3,($FFB070).w
  if (br(CC_EQ)) TR_RTS();                            // 00F1C6 beq.s $00F1D8
  op_tst_b(Fld(1, obj::facing));                      // 00F1C8 tst.b 26(a1)
  if (!br(CC_EQ)) {                                   // 00F1CC beq.s $00F1D4
    TR_JSR_L(0x00F1CE, at::player_set_turn_animation);  // 00F1CE jsr ($00F1DC).l
  }
  op_clr_b(Fld(1, obj::facing));                      // 00F1D4 clr.b 26(a1)
  TR_RTS();                                           // 00F1D8 rts
}

VXM_ROUTINE(0x00F1DC, player_set_turn_animation) {
  op_move_l(Imm(TURN_SCRIPT), Fld(1, obj::anim_script));  // 00F1DC move.l #$00FD4A,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                  // 00F1E4 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                  // 00F1E8 clr.w 32(a1)
  TR_RTS();                                           // 00F1EC rts
}

VXM_ROUTINE(0x00F1EE, player_accel_x_from_pad) {
  accel(obj::x_vel, 0x0C, PAD_RIGHT);                 // 00F1EE-00F229
  TR_RTS();                                           // 00F22A rts
}

VXM_ROUTINE(0x00F22E, player_accel_y_from_pad) {
  accel(obj::y_vel, 0x03, PAD_DOWN);                  // 00F22E-00F269
  TR_RTS();                                           // 00F26A rts
}
