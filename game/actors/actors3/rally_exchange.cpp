// The rally set piece's exchange: the right arm rises to the top row and the
// left arm sinks to the bottom row; once both are there the docked part is
// served toward the right arm, and from then on each row's arm catches it and
// the other row's arm slides along its row to meet it. Every fourth exchange
// the launches aim at the player.
#include "rally_parts.h"

namespace {

using namespace rally_parts;

constexpr uint32_t TOP_ROW = 0x00300000;     // 48.0
constexpr uint32_t BOTTOM_ROW = 0x00E00000;  // 224.0
constexpr uint32_t ARM_PULL = 0x00002000;
// The climb between the rows, negative upward; << 7 and swapped it divides.
constexpr uint32_t CLIMB_UP = 0xFF500000;
constexpr uint32_t CLIMB_DOWN = 0x00B00000;
constexpr uint16_t DOCK_SERVED = 2;
constexpr uint16_t AIM_BIAS = 0x0400;
constexpr uint16_t AIM_SHIFT = 3;
constexpr uint16_t LAUNCH_SPEED = 0x00C0;
constexpr uint16_t SND_BAT = 0x0448;

// The aim routines move the four words positive before the direction.
void aim_bias() {
  op_addi_w(AIM_BIAS, Dn(4));                            // +0 addi.w #$0400,d4
  op_addi_w(AIM_BIAS, Dn(5));                            // +4 addi.w #$0400,d5
  op_addi_w(AIM_BIAS, Dn(6));                            // +8 addi.w #$0400,d6
  op_addi_w(AIM_BIAS, Dn(7));                            // +C addi.w #$0400,d7
}

}  // namespace

VXM_ROUTINE(0x01C686, act_rally_arms_part_begin) {
  op_bset(Imm(0), AbsW(RIGHT_FLAGS));         // 01C686 bset #0,($FFD327).w
  op_bset(Imm(0), AbsW(LEFT_FLAGS));          // 01C68C bset #0,($FFC927).w
  op_clr_l(AbsW(RIGHT_X_VEL));                // 01C692 clr.l ($FFD30E).w
  op_clr_l(AbsW(LEFT_X_VEL));                 // 01C696 clr.l ($FFC90E).w
  op_clr_l(AbsW(RIGHT_Y_VEL));                // 01C69A clr.l ($FFD312).w
  op_clr_l(AbsW(LEFT_Y_VEL));                 // 01C69E clr.l ($FFC912).w
  op_addq_w(1, Fld(1, rally::arms_mode));     // 01C6A2 addq.w #1,102(a1)
  TR_TAIL(at::act_rally_arms_part, 0);        // runs on into $01C6A6
}

VXM_ROUTINE(0x01C6A6, act_rally_arms_part) {
  op_subi_l(ARM_PULL, AbsW(RIGHT_Y_VEL));             // 01C6A6 subi.l #$00002000,($FFD312).w
  op_cmpi_l(TOP_ROW, AbsW(RIGHT_Y));                  // 01C6AE cmpi.l #$00300000,($FFD30A).w
  if (!br(CC_GT)) {                                   // 01C6B6 bgt.s $01C6D2
    op_move_l(Imm(TOP_ROW), AbsW(RIGHT_Y));           // 01C6B8 move.l #$00300000,($FFD30A).w
    op_cmpi_l(RIGHT_WALL, AbsW(RIGHT_X));             // 01C6C0 cmpi.l #$01400000,($FFD306).w
    if (!br(CC_LE))                                   // 01C6C8 ble.s $01C6D2
      op_move_l(Imm(RIGHT_WALL), AbsW(RIGHT_X));      // 01C6CA move.l #$01400000,($FFD306).w
  }
  op_addi_l(ARM_PULL, AbsW(LEFT_Y_VEL));              // 01C6D2 addi.l #$00002000,($FFC912).w
  op_cmpi_l(BOTTOM_ROW, AbsW(LEFT_Y));                // 01C6DA cmpi.l #$00E00000,($FFC90A).w
  if (!br(CC_LT)) {                                   // 01C6E2 blt.s $01C6FE
    op_move_l(Imm(BOTTOM_ROW), AbsW(LEFT_Y));         // 01C6E4 move.l #$00E00000,($FFC90A).w
    op_cmpi_l(RIGHT_WALL, AbsW(LEFT_X));              // 01C6EC cmpi.l #$01400000,($FFC906).w
    if (!br(CC_LE))                                   // 01C6F4 ble.s $01C6FE
      op_move_l(Imm(RIGHT_WALL), AbsW(LEFT_X));       // 01C6F6 move.l #$01400000,($FFC906).w
  }
  op_cmpi_l(TOP_ROW, AbsW(RIGHT_Y));                  // 01C6FE cmpi.l #$00300000,($FFD30A).w
  if (br(CC_NE)) TR_RTS();                            // 01C706 bne.s $01C738 / 01C738 rts
  op_cmpi_l(BOTTOM_ROW, AbsW(LEFT_Y));                // 01C708 cmpi.l #$00E00000,($FFC90A).w
  if (br(CC_NE)) TR_RTS();                            // 01C710 bne.s $01C738 / 01C738 rts
  op_clr_l(AbsW(RIGHT_X_VEL));                        // 01C712 clr.l ($FFD30E).w
  op_clr_l(AbsW(RIGHT_Y_VEL));                        // 01C716 clr.l ($FFD312).w
  op_clr_l(AbsW(LEFT_X_VEL));                         // 01C71A clr.l ($FFC90E).w
  op_clr_l(AbsW(LEFT_Y_VEL));                         // 01C71E clr.l ($FFC912).w
  TR_JSR_PC(0x01C722, at::act_rally_bat_sound);       // 01C722 jsr act_rally_bat_sound(pc)
  op_move_w(Imm(DOCK_SERVED), AbsW(DOCK_STATE));      // 01C726 move.w #2,($FFD082).w
  TR_JSR_PC(0x01C72C, at::act_rally_aim_at_top_arm);  // 01C72C jsr act_rally_aim_at_top_arm(pc)
  TR_JSR_PC(0x01C730, at::act_rally_launch_ball);     // 01C730 jsr act_rally_launch_ball(pc)
  op_addq_w(1, Fld(1, rally::arms_mode));             // 01C734 addq.w #1,102(a1)
  TR_RTS();                                           // 01C738 rts
}

VXM_ROUTINE(0x01C73A, act_rally_first_catch) {
  op_cmpi_l(TOP_ROW, AbsW(DOCK_Y));          // 01C73A cmpi.l #$00300000,($FFD08A).w
  if (br(CC_GT)) TR_RTS();                   // 01C742 bgt.s $01C758 / 01C758 rts
  op_move_l(Imm(TOP_ROW), AbsW(DOCK_Y));     // 01C744 move.l #$00300000,($FFD08A).w
  op_clr_l(AbsW(RIGHT_X_VEL));               // 01C74C clr.l ($FFD30E).w
  op_clr_w(Fld(1, rally::count));            // 01C750 clr.w 114(a1)
  op_addq_w(3, Fld(1, rally::arms_mode));    // 01C754 addq.w #3,102(a1)
  TR_RTS();                                  // 01C758 rts
}

namespace {

// Clamps the direction in D4's low byte to [lo, hi] as the launches do: at
// or beyond hi it becomes hi, at or below lo it becomes lo.
void clamp_direction(uint8_t lo, uint8_t hi) {
  op_cmpi_b(hi, Dn(4));                    // +00 cmpi.b #hi,d4
  if (br(CC_GE)) {                         // +04 bge.s +12
    op_move_b(Imm(hi), Dn(4));             // +12 move.b #hi,d4
    return;
  }
  op_cmpi_b(lo, Dn(4));                    // +06 cmpi.b #lo,d4
  if (br(CC_GT)) return;                   // +0A bgt.s +16
  op_move_b(Imm(lo), Dn(4));               // +0C move.b #lo,d4
  bra();                                   // +10 bra.s +16
}

// The arm's x speed that meets the docked part on the other row: the gap
// in 1/64 pixel times the part's vertical speed in 1/1024 pixel, over the
// climb, plus the part's own x speed.
void meeting_speed(uint32_t arm_x, uint32_t arm_x_vel, uint32_t climb) {
  op_move_l(AbsW(DOCK_X), Dn(1));          // +00 move.l ($FFD086).w,d1
  op_sub_l(AbsW(arm_x), Dn(1));            // +04 sub.l (arm x).w,d1
  op_lsl_l(6, 1);                          // +08 lsl.l #6,d1
  op_swap(1);                              // +0A swap d1
  op_move_l(AbsW(DOCK_Y_VEL), Dn(2));      // +0C move.l ($FFD092).w,d2
  op_asr_l(6, 2);                          // +10 asr.l #6,d2
  op_muls(Dn(2), 1);                       // +12 muls d2,d1
  op_move_l(Imm(climb), Dn(3));            // +14 move.l #climb,d3
  op_lsl_l(7, 3);                          // +1A lsl.l #7,d3
  op_swap(3);                              // +1C swap d3
  op_asr_l(1, 1);                          // +1E asr.l #1,d1
  op_divs(Dn(3), 1);                       // +20 divs d3,d1
  op_ext_l(1);                             // +22 ext.l d1
  op_lsl_l(8, 1);                          // +24 lsl.l #8,d1
  op_add_l(AbsW(DOCK_X_VEL), Dn(1));       // +26 add.l ($FFD08E).w,d1
  op_move_l(Dn(1), AbsW(arm_x_vel));       // +2A move.l d1,(arm x_vel).w
}

// The whole of a bat routine at `base`: the sound, the aim, the clamp to
// [lo, hi], the launch, and the other row's arm sent to meet the part.
void bat(uint32_t base, uint8_t lo, uint8_t hi, uint32_t arm_x, uint32_t arm_x_vel, uint32_t climb) {
  TR_JSR_PC(base, at::act_rally_bat_sound);           // +00 jsr act_rally_bat_sound(pc)
  TR_JSR_PC(base + 0x04, at::act_rally_aim_ball);     // +04 jsr act_rally_aim_ball(pc)
  clamp_direction(lo, hi);                            // +08-+1A
  TR_JSR_PC(base + 0x1E, at::act_rally_launch_ball);  // +1E jsr act_rally_launch_ball(pc)
  meeting_speed(arm_x, arm_x_vel, climb);             // +22-+4C
  op_addq_w(1, Fld(1, rally::arms_mode));             // +50 addq.w #1,102(a1)
  TR_RTS();                                           // +54 rts
}

}  // namespace

VXM_ROUTINE(0x01C75A, act_rally_bat_up) {
  bat(0x01C75A, 40, 56, RIGHT_X, RIGHT_X_VEL, CLIMB_UP);  // 01C75A-01C7AE: up, the right arm meets it
}

VXM_ROUTINE(0x01C7B0, act_rally_catch_top) {
  op_lea(AbsW(ram::rally_arm_right), 2);           // 01C7B0 lea ($FFD300).w,a2
  TR_JSR_PC(0x01C7B4, at::act_rally_arm_bounce);   // 01C7B4 jsr act_rally_arm_bounce(pc)
  op_cmpi_l(TOP_ROW, AbsW(DOCK_Y));                // 01C7B8 cmpi.l #$00300000,($FFD08A).w
  if (br(CC_GT)) TR_RTS();                         // 01C7C0 bgt.s $01C7D2 / 01C7D2 rts
  op_move_l(Imm(TOP_ROW), AbsW(DOCK_Y));           // 01C7C2 move.l #$00300000,($FFD08A).w
  op_clr_l(AbsW(RIGHT_X_VEL));                     // 01C7CA clr.l ($FFD30E).w
  op_addq_w(1, Fld(1, rally::arms_mode));          // 01C7CE addq.w #1,102(a1)
  TR_RTS();                                        // 01C7D2 rts
}

VXM_ROUTINE(0x01C7D4, act_rally_bat_down) {
  bat(0x01C7D4, 8, 24, LEFT_X, LEFT_X_VEL, CLIMB_DOWN);  // 01C7D4-01C828: down, the left arm meets it
}

VXM_ROUTINE(0x01C82A, act_rally_catch_bottom) {
  op_lea(AbsW(ram::rally_arm_left), 2);            // 01C82A lea ($FFC900).w,a2
  TR_JSR_PC(0x01C82E, at::act_rally_arm_bounce);   // 01C82E jsr act_rally_arm_bounce(pc)
  op_cmpi_l(BOTTOM_ROW, AbsW(DOCK_Y));             // 01C832 cmpi.l #$00E00000,($FFD08A).w
  if (br(CC_LT)) TR_RTS();                         // 01C83A blt.s $01C850 / 01C850 rts
  op_move_l(Imm(BOTTOM_ROW), AbsW(DOCK_Y));        // 01C83C move.l #$00E00000,($FFD08A).w
  op_clr_l(AbsW(LEFT_X_VEL));                      // 01C844 clr.l ($FFC90E).w
  op_addq_w(1, Fld(1, rally::count));              // 01C848 addq.w #1,114(a1)
  op_subq_w(3, Fld(1, rally::arms_mode));          // 01C84C subq.w #3,102(a1)
  TR_RTS();                                        // 01C850 rts
}

VXM_ROUTINE(0x01C852, act_rally_bat_sound) {
  op_move_w(Imm(SND_BAT), Dn(7));   // 01C852 move.w #$0448,d7
  TR_JMP_L(at::snd_request);        // 01C856 jmp snd_request
}

// The bounce's first branch is a word branch (bpl.w at 01C8D6 to 01C8E6).
VXM_ROUTINE(0x01C8D2, act_rally_arm_bounce) {
  bounce_x(2);  // 01C8D2-01C8F4
}

VXM_ROUTINE(0x01C8F6, act_rally_aim_at_top_arm) {
  op_move_w(AbsW(RIGHT_X), Dn(4));                  // 01C8F6 move.w ($FFD306).w,d4
  op_move_w(AbsW(RIGHT_Y), Dn(5));                  // 01C8FA move.w ($FFD30A).w,d5
  op_move_w(AbsW(DOCK_X), Dn(6));                   // 01C8FE move.w ($FFD086).w,d6
  op_move_w(AbsW(DOCK_Y), Dn(7));                   // 01C902 move.w ($FFD08A).w,d7
  aim_bias();                                       // 01C906-01C912 addi.w #$0400 to d4-d7
  op_move_w(Imm(AIM_SHIFT), Dn(1));                 // 01C916 move.w #3,d1
  op_move_l(An(1), PreDec(7));                      // 01C91A move.l a1,-(sp)
  TR_JSR_L(0x01C91C, at::math_direction);           // 01C91C jsr math_direction
  op_movea_l(PostInc(7), 1);                        // 01C922 movea.l (sp)+,a1
  TR_RTS();                                         // 01C924 rts
}

VXM_ROUTINE(0x01C926, act_rally_aim_ball) {
  op_move_w(Fld(1, rally::count), Dn(0));           // 01C926 move.w 114(a1),d0
  op_andi_w(3, Dn(0));                              // 01C92A andi.w #3,d0
  op_cmpi_w(3, Dn(0));                              // 01C92E cmpi.w #3,d0
  if (!br(CC_NE)) {                                 // 01C932 bne.w $01C93E
    op_move_w(AbsW(ram::player_x), Dn(0));          // 01C936 move.w ($FFC006).w,d0
    bra();                                          // 01C93A bra.w $01C946
  } else {
    op_move_w(Fld(1, obj::x), Dn(0));               // 01C93E move.w 6(a1),d0
    op_subi_w(32, Dn(0));                           // 01C942 subi.w #32,d0
  }
  op_move_w(Imm(AIM_SHIFT), Dn(1));                 // 01C946 move.w #3,d1
  op_move_w(AbsW(ram::random_value), Dn(4));        // 01C94A move.w ($FFB05E).w,d4
  op_andi_w(0x003F, Dn(4));                         // 01C94E andi.w #$003F,d4
  op_subi_w(16, Dn(4));                             // 01C952 subi.w #16,d4
  op_add_w(Dn(0), Dn(4));                           // 01C956 add.w d0,d4
  op_move_w(AbsW(ram::player_y), Dn(5));            // 01C958 move.w ($FFC00A).w,d5
  op_move_w(AbsW(DOCK_X), Dn(6));                   // 01C95C move.w ($FFD086).w,d6
  op_move_w(AbsW(DOCK_Y), Dn(7));                   // 01C960 move.w ($FFD08A).w,d7
  aim_bias();                                       // 01C964-01C970 addi.w #$0400 to d4-d7
  op_move_l(An(1), PreDec(7));                      // 01C974 move.l a1,-(sp)
  TR_JSR_L(0x01C976, at::math_direction);           // 01C976 jsr math_direction
  op_movea_l(PostInc(7), 1);                        // 01C97C movea.l (sp)+,a1
  TR_RTS();                                         // 01C97E rts
}

VXM_ROUTINE(0x01C980, act_rally_launch_ball) {
  op_move_w(Imm(LAUNCH_SPEED), Dn(5));                   // 01C980 move.w #$00C0,d5
  op_move_l(An(1), PreDec(7));                           // 01C984 move.l a1,-(sp)
  TR_JSR_L(0x01C986, at::math_velocity_from_direction);  // 01C986 jsr math_velocity_from_direction
  op_movea_l(PostInc(7), 1);                             // 01C98C movea.l (sp)+,a1
  op_asl_l_r(1, 4);                                      // 01C98E asl.l d1,d4
  op_asl_l_r(1, 5);                                      // 01C990 asl.l d1,d5
  op_move_l(Dn(4), AbsW(DOCK_X_VEL));                    // 01C992 move.l d4,($FFD08E).w
  op_move_l(Dn(5), AbsW(DOCK_Y_VEL));                    // 01C996 move.l d5,($FFD092).w
  TR_RTS();                                              // 01C99A rts
}
