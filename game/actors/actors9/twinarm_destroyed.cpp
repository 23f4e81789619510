// The twin-arm entity's end: points, the arms disarmed and swung wide open,
// the upper palette lines blacked out around the burst, the palette put back
// and the effect pool freed. The burst itself is drawn by ROM code the
// interpreter runs. Also the companions that lie between it and the pose
// steps: the part-clearing loop, a bare return, a data word that traps, and
// the step that flings an arm base along a path of its own.
#include "twinarm_common.h"

using namespace twin;

namespace {

constexpr uint32_t TABLE = rom::TWINARM_DESTROYED_STEPS;
constexpr uint32_t POSE_CHANGE = TABLE + 14;
constexpr uint32_t SWING = TABLE + 86;
constexpr uint32_t BLACKOUT = TABLE + 178;
constexpr uint32_t BURST = TABLE + 242;
constexpr uint32_t FADE_OUT = TABLE + 296;
constexpr uint32_t PHASE_STEP = 0x17E800;      // 23.90625 per frame
constexpr uint32_t START_LEVEL = 0x73660000;
constexpr uint32_t START_STEP = 0x04000000;
constexpr uint32_t STEP_DECAY = 0x800000;      // 128.0 per frame
constexpr uint16_t LAST_BURST_LEVEL = 0x1020;
constexpr uint16_t BURST_SOUND = 0x0272;       // service 2
constexpr uint32_t UPPER_COLOURS = ram::palette_buffer + 2 * 40;  // colours 40-63

// The burst's level drops by its step; the interpreted code draws the frame
// from the level and the phase. False when an unwind passed through a call.
bool burst_frame(uint32_t pc) {
  op_move_l(Fld(1, twinarm::burst_step), Dn(0));                       // +0 move.l 114(a1),d0
  op_sub_l(Dn(0), Fld(1, twinarm::burst_level));                       // +4 sub.l d0,110(a1)
  op_move_w(Fld(1, twinarm::burst_level), Dn(0));                      // +8 move.w 110(a1),d0
  op_move_w(Fld(1, twinarm::burst_phase), Dn(1));                      // +12 move.w 80(a1),d1
  op_moveq(0, 2);                                                      // +16 moveq #0,d2
  TR_BSR_W(pc + 18, BURST_DRAW_A, false);                              // +18 bsr.w $033788
  TR_BSR_W(pc + 22, BURST_DRAW_B, false);                              // +22 bsr.w $0337F6
  return true;
}

}  // namespace

VXM_ROUTINE(0x032FF2, twinarm_destroyed) {
  // First entry: points once, then a body that can no longer be hit or move.
  op_cmpi_w(8, Fld(1, obj::state));                                    // 032FF2 cmpi.w #8,2(a1)
  if (!br(CC_EQ)) {                                                    // 032FF8 beq.w $033032
    op_move_w(Imm(8), Fld(1, obj::state));                             // 032FFC move.w #8,2(a1)
    op_clr_w(Fld(1, obj::substate));                                   // 033002 clr.w 4(a1)
    TR_JSR_L(0x033006, at::hud_award_points_for_object);               // 033006 jsr hud_award_points_for_object
    op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));                   // 03300C move.l #$7FFF7FFF,62(a1)
    op_clr_w(Fld(1, obj::events));                                     // 033014 clr.w 38(a1)
    op_clr_b(Fld(1, obj::palette_override));                           // 033018 clr.b 25(a1)
    op_move_w(Imm(3), AbsW(ram::flash_timer));                         // 03301C move.w #3,($B1B6).w
    op_lea(AbsW(f(TIP1, obj::priority)), 2);                           // 033022 lea ($C318).w,a2
    op_moveq(ARM_SLOTS - 1, 0);                                        // 033026 moveq #11,d0
    do {
      op_clr_b(Ind(2));                                                // 033028 clr.b (a2)
      op_lea(Disp(2, STEP), 2);                                        // 03302A lea 128(a2),a2
    } while (op_dbf(0));                                               // 03302E dbf d0,$033028
  }
  op_move_w(Fld(1, obj::substate), Dn(0));                             // 033032 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // 033036 add.w d0,d0
  uint32_t target = table_jump(TABLE, {POSE_CHANGE, SWING, BLACKOUT, BURST, FADE_OUT});  // 033038-03303C
  if (target == 0) return;

  if (target == POSE_CHANGE) {
    op_clr_w(AbsW(f(ANCHOR, obj::anim_timer)));                        // 03304E clr.w ($C91E).w
    op_move_l(Imm(rom::TWINARM_ANCHOR_ANIM_HIT), AbsW(f(ANCHOR, obj::anim_script)));  // 033052 move.l #$033886,($C922).w
    op_move_w(Imm(30), Fld(1, twinarm::body_timer));                   // 03305A move.w #30,88(a1)
    op_move_w(Imm(30), Fld(1, obj::hit_flash));                        // 033060 move.w #30,66(a1)
    op_move_l(Imm(0x30), Fld(1, twinarm::sway_step));                  // 033066 move.l #$30,106(a1)
    op_move_l(Imm(0xFFC80000), AbsW(f(TOP1, twinarm_arm::arm_angle_goal)));  // 03306E move.l #$FFC80000,($C558).w
    op_move_l(Imm(0x00B80000), AbsW(f(TOP2, twinarm_arm::arm_angle_goal)));  // 033076 move.l #$00B80000,($C858).w
    op_move_l(Imm(0x00180000), AbsW(f(TOP1, twinarm_arm::arm_bend_goal)));   // 03307E move.l #$00180000,($C564).w
    op_move_l(Imm(0xFFE80000), AbsW(f(TOP2, twinarm_arm::arm_bend_goal)));   // 033086 move.l #$FFE80000,($C864).w
    TR_BSR_W(0x03308E, at::twinarm_parts_harmless);                    // 03308E bsr.w twinarm_parts_harmless
    op_addq_w(1, Fld(1, obj::substate));                               // 033092 addq.w #1,4(a1)
    target = SWING;
  }
  if (target == SWING) {
    TR_BSR_W(0x033096, at::twinarm_body_motion);                       // 033096 bsr.w twinarm_body_motion
    op_moveq(3, 0);                                                    // 03309A moveq #3,d0
    op_lea(AbsW(TOP1), 2);                                             // 03309C lea ($C500).w,a2
    TR_BSR_W(0x0330A0, at::twinarm_ease_angle);                        // 0330A0 bsr.w twinarm_ease_angle
    op_lea(AbsW(TOP2), 2);                                             // 0330A4 lea ($C800).w,a2
    TR_BSR_W(0x0330A8, at::twinarm_ease_angle);                        // 0330A8 bsr.w twinarm_ease_angle
    op_moveq(2, 0);                                                    // 0330AC moveq #2,d0
    op_lea(AbsW(TOP1), 2);                                             // 0330AE lea ($C500).w,a2
    TR_BSR_W(0x0330B2, at::twinarm_ease_bend);                         // 0330B2 bsr.w twinarm_ease_bend
    op_lea(AbsW(TOP2), 2);                                             // 0330B6 lea ($C800).w,a2
    TR_BSR_W(0x0330BA, at::twinarm_ease_bend);                         // 0330BA bsr.w twinarm_ease_bend
    op_lea(AbsW(TOP1), 2);                                             // 0330BE lea ($C500).w,a2
    TR_BSR_W(0x0330C2, at::twinarm_spread_angles);                     // 0330C2 bsr.w twinarm_spread_angles
    op_lea(AbsW(TOP2), 2);                                             // 0330C6 lea ($C800).w,a2
    TR_BSR_W(0x0330CA, at::twinarm_spread_angles);                     // 0330CA bsr.w twinarm_spread_angles
    op_lea(AbsW(BASE1), 2);                                            // 0330CE lea ($C580).w,a2
    op_lea(AbsW(TOP1), 3);                                             // 0330D2 lea ($C500).w,a3
    TR_BSR_W(0x0330D6, at::twinarm_build_arm);                         // 0330D6 bsr.w twinarm_build_arm
    op_lea(AbsW(BASE2), 2);                                            // 0330DA lea ($C880).w,a2
    op_lea(AbsW(TOP2), 3);                                             // 0330DE lea ($C800).w,a3
    TR_BSR_W(0x0330E2, at::twinarm_build_arm);                         // 0330E2 bsr.w twinarm_build_arm
    op_subq_w(1, Fld(1, twinarm::body_timer));                         // 0330E6 subq.w #1,88(a1)
    if (!br(CC_PL)) op_addq_w(1, Fld(1, obj::substate));               // 0330EA bpl.s $0330F0 / 0330EC addq.w #1,4(a1)
    TR_RTS();                                                          // 0330F0 rts
  }
  if (target == BLACKOUT) {
    op_bset(Imm(0), AbsW(ram::palette_dirty));                         // 0330F2 bset #0,($B075).w
    op_lea(AbsW(UPPER_COLOURS), 2);                                    // 0330F8 lea ($F6D0).w,a2
    op_moveq(11, 0);                                                   // 0330FC moveq #11,d0
    do {
      op_clr_l(PostInc(2));                                            // 0330FE clr.l (a2)+
    } while (op_dbf(0));                                               // 033100 dbf d0,$0330FE
    op_clr_w(AbsW(ram::palette_buffer));                               // 033104 clr.w ($F680).w
    op_moveq(0, 0);                                                    // 033108 moveq #0,d0
    TR_BSR_W(0x03310A, BURST_EDGE);                                    // 03310A bsr.w $03374C
    op_clr_l(Fld(1, twinarm::burst_phase));                            // 03310E clr.l 80(a1)
    op_move_l(Imm(START_LEVEL), Fld(1, twinarm::burst_level));         // 033112 move.l #$73660000,110(a1)
    op_move_l(Imm(START_STEP), Fld(1, twinarm::burst_step));           // 03311A move.l #$04000000,114(a1)
    op_move_w(Imm(BURST_SOUND), Dn(7));                                // 033122 move.w #$0272,d7
    TR_JSR_L(0x033126, at::snd_request);                               // 033126 jsr snd_request
    op_move_w(Imm(3), Fld(1, obj::substate));                          // 03312C move.w #3,4(a1)
    target = BURST;
  }
  if (target == BURST) {
    op_addi_l(PHASE_STEP, Fld(1, twinarm::burst_phase));               // 033132 addi.l #$17E800,80(a1)
    if (!burst_frame(0x03313A)) return;                                // 03313A .. 033150
    op_cmpi_w(LAST_BURST_LEVEL, Fld(1, twinarm::burst_level));         // 033154 cmpi.w #$1020,110(a1)
    if (br(CC_GT)) TR_RTS();                                           // 03315A bgt.s $033166
    op_moveq(1, 0);                                                    // 03315C moveq #1,d0
    TR_BSR_W(0x03315E, BURST_EDGE);                                    // 03315E bsr.w $03374C
    op_addq_w(1, Fld(1, obj::substate));                               // 033162 addq.w #1,4(a1)
    TR_RTS();                                                          // 033166 rts
  }
  // The fade-out of the burst, then the palette back and the pool freed.
  op_addi_l(PHASE_STEP, Fld(1, twinarm::burst_phase));                 // 033168 addi.l #$17E800,80(a1)
  op_subi_l(STEP_DECAY, Fld(1, twinarm::burst_step));                  // 033170 subi.l #$800000,114(a1)
  if (!burst_frame(0x033178)) return;                                  // 033178 .. 03318E
  op_tst_l(Fld(1, twinarm::burst_step));                               // 033192 tst.l 114(a1)
  if (br(CC_PL)) TR_TAIL(at::twinarm_return, 0);                       // 033196 bpl.w twinarm_return
  op_bset(Imm(0), AbsW(ram::palette_dirty));                           // 03319A bset #0,($B075).w
  op_lea(AbsL(rom::TWINARM_PALETTE_LINE_2), 3);                        // 0331A0 lea $07DFFC,a3
  op_lea(AbsW(ram::palette_line_2), 2);                                // 0331A6 lea ($F6C0).w,a2
  TR_JSR_W(0x0331AA, at::pal_load_line);                               // 0331AA jsr ($444E).w
  op_lea(AbsL(rom::TWINARM_PALETTE_LINE_3), 3);                        // 0331AE lea $07E01C,a3
  op_lea(AbsW(ram::palette_line_3), 2);                                // 0331B4 lea ($F6E0).w,a2
  TR_JSR_W(0x0331B8, at::pal_load_line);                               // 0331B8 jsr ($444E).w
  op_lea(AbsW(ram::effect_pool), 2);                                   // 0331BC lea ($D800).w,a2
  op_move_w(Imm(15), Dn(0));                                           // 0331C0 move.w #15,d0
  TR_TAIL(at::twinarm_clear_parts_loop, 0);                            // falls into twinarm_clear_parts_loop
}

// One pass per slot: the count is kept on the stack across obj_clear_a2,
// which zeroes D0-D7.
VXM_ROUTINE(0x0331C4, twinarm_clear_parts_loop) {
  TrEntry e = tr_enter();
  op_move_w(Dn(0), PreDec(7));                                         // 0331C4 move.w d0,-(a7)
  TR_TAIL_TRACKED(e, at::twinarm_clear_parts_step, 0);                 // falls into twinarm_clear_parts_step
}

VXM_ROUTINE(0x0331C6, twinarm_clear_parts_step) {
  TrEntry e = tr_enter();
  op_move_l(An(2), PreDec(7));                                         // 0331C6 move.l a2,-(a7)
  TR_JSR_L(0x0331C8, at::obj_clear_a2);                                // 0331C8 jsr obj_clear_a2
  op_movea_l(PostInc(7), 2);                                           // 0331CE movea.l (a7)+,a2
  op_move_w(PostInc(7), Dn(0));                                        // 0331D0 move.w (a7)+,d0
  op_lea(Disp(2, STEP), 2);                                            // 0331D2 lea 128(a2),a2
  if (op_dbf(0)) TR_TAIL_TRACKED(e, at::twinarm_clear_parts_loop, 0);  // 0331D6 dbf d0,twinarm_clear_parts_loop
  op_lea(AbsW(f(TIP1, obj::hidden)), 2);                               // 0331DA lea ($C31C).w,a2
  op_moveq(PART_SLOTS - 1, 0);                                         // 0331DE moveq #12,d0
  do {
    op_clr_b(Ind(2));                                                  // 0331E0 clr.b (a2)
    op_lea(Disp(2, STEP), 2);                                          // 0331E2 lea 128(a2),a2
  } while (op_dbf(0));                                                 // 0331E6 dbf d0,$0331E0
  op_move_w(Imm(120), Fld(1, twinarm::body_timer));                    // 0331EA move.w #120,88(a1)
  op_addq_w(1, Fld(1, obj::substate));                                 // 0331F0 addq.w #1,4(a1)
  TR_TAIL_TRACKED(e, at::twinarm_return, 0);                           // falls into twinarm_return
}

VXM_ROUTINE(0x0331F4, twinarm_return) {
  TR_RTS();  // 0331F4 rts
}

// A word of ROM data in the dispatch table; nothing reaches it.
VXM_ROUTINE(0x03336A, twinarm_trap_entry) {
  tr_charge(34);                 // the trap's exception processing
  TR_ILLEGAL(0x03336A, 0xFFFD);  // 03336A dc.w $FFFD
}

// A base flies along its path point, spinning about it, and its arm hangs
// from it at the base's spin plus D1.
VXM_ROUTINE(0x0333C4, twinarm_fling_arm) {
  op_add_l(Dn(0), Fld(2, twinarm_base::path_x));                       // 0333C4 add.l d0,88(a2)
  op_move_l(Fld(2, twinarm_base::path_y_step), Dn(2));                 // 0333C8 move.l 100(a2),d2
  op_add_l(Dn(2), Fld(2, twinarm_base::path_y));                       // 0333CC add.l d2,92(a2)
  op_move_l(Fld(2, twinarm_base::path_x), Fld(2, obj::x));             // 0333D0 move.l 88(a2),6(a2)
  op_move_l(Fld(2, twinarm_base::path_y), Fld(2, obj::y));             // 0333D6 move.l 92(a2),10(a2)
  op_move_l(Fld(2, twinarm_base::spin_step), Dn(2));                   // 0333DC move.l 104(a2),d2
  op_add_l(Dn(2), Fld(2, twinarm_base::spin));                         // 0333E0 add.l d2,80(a2)
  op_move_l(Fld(2, twinarm_base::spin), Dn(2));                        // 0333E4 move.l 80(a2),d2
  op_add_l(Dn(1), Dn(2));                                              // 0333E8 add.l d1,d2
  op_move_l(Dn(2), Fld(3, twinarm_arm::arm_angle));                    // 0333EA move.l d2,80(a3)
  op_exg(10, 11);                                                      // 0333EE exg a2,a3
  TR_BSR_W(0x0333F0, at::twinarm_spread_angles);                       // 0333F0 bsr.w twinarm_spread_angles
  op_exg(10, 11);                                                      // 0333F4 exg a2,a3
  op_move_w(Fld(2, twinarm_base::bob_phase), Dn(7));                   // 0333F6 move.w 80(a2),d7
  TR_JSR_W(0x0333FA, at::math_wave_cos);                               // 0333FA jsr ($0F1A).w
  op_ext_w(7);                                                         // 0333FE ext.w d7
  op_swap(7);                                                          // 033400 swap d7
  op_clr_w(Dn(7));                                                     // 033402 clr.w d7
  op_asr_l(3, 7);                                                      // 033404 asr.l #3,d7
  op_add_l(Dn(7), Fld(2, obj::x));                                     // 033406 add.l d7,6(a2)
  op_move_w(Fld(2, twinarm_base::bob_phase), Dn(7));                   // 03340A move.w 80(a2),d7
  TR_JSR_W(0x03340E, at::math_wave);                                   // 03340E jsr ($0F1E).w
  op_ext_w(7);                                                         // 033412 ext.w d7
  op_swap(7);                                                          // 033414 swap d7
  op_clr_w(Dn(7));                                                     // 033416 clr.w d7
  op_asr_l(3, 7);                                                      // 033418 asr.l #3,d7
  op_add_l(Dn(7), Fld(2, obj::y));                                     // 03341A add.l d7,10(a2)
  TR_BSR_W(0x03341E, at::twinarm_build_arm);                           // 03341E bsr.w twinarm_build_arm
  TR_RTS();                                                            // 033422 rts
}
