// Helpers of the stage-exit actors: debris emitters that send pieces
// straight up through the shared debris spawner, the routine that pins the
// player's pixel position to the carrier, and the box that keeps the
// pad-steered craft on screen.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t RISE_2 = 0xFFFE0000;  // -2.0
constexpr uint32_t RISE_4 = 0xFFFC0000;  // -4.0
constexpr uint32_t RISE_8 = 0xFFF80000;  // -8.0
constexpr int16_t PAIR_DX = 32;
constexpr int16_t PAIR_DY = -8;

// The steering box, 16.16.
constexpr uint32_t BOX_LEFT = 0x00200000;    // 32.0
constexpr uint32_t BOX_RIGHT = 0x01200000;   // 288.0
constexpr uint32_t BOX_TOP = 0x00500000;     // 80.0
constexpr uint32_t BOX_BOTTOM = 0x00E00000;  // 224.0

}  // namespace

VXM_ROUTINE(0x01F9FA, act_exitseq_emit312_wide) {
  op_clr_w(Dn(0));                                          // 01F9FA clr.w d0
  op_moveq(0, 4);                                           // 01F9FC moveq #0,d4
  op_move_l(Imm(RISE_2), Dn(5));                            // 01F9FE move.l #$FFFE0000,d5
  op_move_w(Imm(0x00FF), Dn(6));                            // 01FA04 move.w #$00FF,d6
  op_move_w(Imm(0x007F), Dn(7));                            // 01FA08 move.w #$007F,d7
  TR_JSR_L(0x01FA0C, at::obj_spawn_debris312_at_origin);    // 01FA0C jsr obj_spawn_debris312_at_origin
  TR_RTS();                                                 // 01FA12 rts
}

VXM_ROUTINE(0x01FC74, act_exitseq_pin_player) {
  op_move_w(Fld(1, obj::x), AbsW(ram::player_x));           // 01FC74 move.w 6(a1),($FFC006).w
  op_move_w(Fld(1, obj::y), AbsW(ram::player_y));           // 01FC7A move.w 10(a1),($FFC00A).w
  TR_RTS();                                                 // 01FC80 rts
}

VXM_ROUTINE(0x01FC82, act_exitseq_emit347_fast) {
  op_moveq(0, 0);                                           // 01FC82 moveq #0,d0
  op_moveq(0, 4);                                           // 01FC84 moveq #0,d4
  op_move_l(Imm(RISE_4), Dn(5));                            // 01FC86 move.l #$FFFC0000,d5
  op_move_w(Imm(0x001F), Dn(6));                            // 01FC8C move.w #$001F,d6
  op_move_w(Imm(0x001F), Dn(7));                            // 01FC90 move.w #$001F,d7
  TR_JMP_L(at::obj_spawn_debris347_at_origin);              // 01FC94 jmp obj_spawn_debris347_at_origin
}

VXM_ROUTINE(0x01FC9A, act_exitseq_emit347_pair) {
  op_move_w(Imm(static_cast<uint16_t>(-PAIR_DX)), Dn(2));   // 01FC9A move.w #-32,d2
  op_move_w(Imm(static_cast<uint16_t>(PAIR_DY)), Dn(3));    // 01FC9E move.w #-8,d3
  TR_JSR_PC(0x01FCA2, at::act_exitseq_emit347_at);          // 01FCA2 jsr act_exitseq_emit347_at(pc)
  op_move_w(Imm(PAIR_DX), Dn(2));                           // 01FCA6 move.w #32,d2
  op_move_w(Imm(static_cast<uint16_t>(PAIR_DY)), Dn(3));    // 01FCAA move.w #-8,d3
  TR_TAIL(at::act_exitseq_emit347_at, 0);                   // runs on into $01FCAE
}

VXM_ROUTINE(0x01FCAE, act_exitseq_emit347_at) {
  op_moveq(1, 0);                                           // 01FCAE moveq #1,d0
  op_moveq(0, 4);                                           // 01FCB0 moveq #0,d4
  op_move_l(Imm(RISE_4), Dn(5));                            // 01FCB2 move.l #$FFFC0000,d5
  op_move_w(Imm(0x0003), Dn(6));                            // 01FCB8 move.w #$0003,d6
  op_move_w(Imm(0x001F), Dn(7));                            // 01FCBC move.w #$001F,d7
  TR_JMP_L(at::obj_spawn_debris347);                        // 01FCC0 jmp obj_spawn_debris347
}

// Only the side toward which the craft moves is tested; a zero velocity
// counts as right or down.
VXM_ROUTINE(0x01FDD6, act_exitseq_clamp_box) {
  op_tst_l(Fld(1, obj::x_vel));                             // 01FDD6 tst.l 14(a1)
  if (!br(CC_PL)) {                                         // 01FDDA bpl.s $01FDF0
    op_cmpi_l(BOX_LEFT, Fld(1, obj::x));                    // 01FDDC cmpi.l #$00200000,6(a1)
    if (!br(CC_GE)) {                                       // 01FDE4 bge.s $01FE02
      op_move_l(Imm(BOX_LEFT), Fld(1, obj::x));             // 01FDE6 move.l #$00200000,6(a1)
      bra();                                                // 01FDEE bra.s $01FE02
    }
  } else {
    op_cmpi_l(BOX_RIGHT, Fld(1, obj::x));                   // 01FDF0 cmpi.l #$01200000,6(a1)
    if (!br(CC_LE)) op_move_l(Imm(BOX_RIGHT), Fld(1, obj::x));  // 01FDF8 ble.s $01FE02 / 01FDFA move.l #$01200000,6(a1)
  }
  op_tst_l(Fld(1, obj::y_vel));                             // 01FE02 tst.l 18(a1)
  if (!br(CC_PL)) {                                         // 01FE06 bpl.s $01FE1C
    op_cmpi_l(BOX_TOP, Fld(1, obj::y));                     // 01FE08 cmpi.l #$00500000,10(a1)
    if (!br(CC_GE)) {                                       // 01FE10 bge.s $01FE2E
      op_move_l(Imm(BOX_TOP), Fld(1, obj::y));              // 01FE12 move.l #$00500000,10(a1)
      bra();                                                // 01FE1A bra.s $01FE2E
    }
    TR_RTS();                                               // 01FE2E rts
  }
  op_cmpi_l(BOX_BOTTOM, Fld(1, obj::y));                    // 01FE1C cmpi.l #$00E00000,10(a1)
  if (!br(CC_LE)) op_move_l(Imm(BOX_BOTTOM), Fld(1, obj::y));  // 01FE24 ble.s $01FE2E / 01FE26 move.l #$00E00000,10(a1)
  TR_RTS();                                                 // 01FE2E rts
}

VXM_ROUTINE(0x01FE30, act_exitseq_emit312_narrow) {
  op_moveq(1, 0);                                           // 01FE30 moveq #1,d0
  op_moveq(0, 4);                                           // 01FE32 moveq #0,d4
  op_move_l(Imm(RISE_8), Dn(5));                            // 01FE34 move.l #$FFF80000,d5
  op_move_w(Imm(0x007F), Dn(6));                            // 01FE3A move.w #$007F,d6
  op_move_w(Imm(0x000F), Dn(7));                            // 01FE3E move.w #$000F,d7
  TR_JSR_L(0x01FE42, at::obj_spawn_debris312_at_origin);    // 01FE42 jsr obj_spawn_debris312_at_origin
  TR_RTS();                                                 // 01FE48 rts
}
