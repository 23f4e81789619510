// The plane-B body's motion in its attack and recovery phases, and the part
// it pushes out of itself: homing on the player's x, falling and bouncing
// inside a fixed box, rebounding off its walls, friction, the launch when
// the part is destroyed, and the part's placement along one of eight
// directions.
#include "plane_b_body_slots.h"

namespace {

// The box, in the coordinates of the true position.
constexpr uint32_t BOX_LEFT = 0x0C580000;    // 3160.0
constexpr uint32_t BOX_RIGHT = 0x0D080000;   // 3336.0
constexpr uint32_t BOX_TOP = 0x00D00000;     // 208.0
constexpr uint32_t BOX_BOTTOM = 0x01900000;  // 400.0

constexpr uint32_t GRAVITY = 0x00003000;
constexpr uint32_t BOUNCE_VEL = 0xFFF80000;  // -8.0 whatever the fall
constexpr uint32_t HOME_MAX = 0x00018000;    // 1.5
constexpr uint32_t HOME_MIN = 0xFFFE8000;    // -1.5
constexpr uint16_t SND_WALL = 0x0254;
constexpr uint16_t SND_PART_HIT = 0x0292;
constexpr uint16_t POINTS_PART = 0x014C;

constexpr uint32_t EXT_PART = ram::rally_arm_left;  // $FFC900: the extending part in this set piece

}  // namespace

VXM_ROUTINE(0x01DE6E, act_bgbody_pick_direction) {
  op_move_w(AbsW(ram::random_value), Dn(0));                            // 01DE6E move.w ($FFB05E).w,d0
  op_andi_w(3, Dn(0));                                                  // 01DE72 andi.w #3,d0
  op_add_w(Dn(0), Dn(0));                                               // 01DE76 add.w d0,d0
  op_move_w(PcTable(rom::BGBODY_EXT_DIRS, 0), AbsW(ram::bgbody_ext_dir));  // 01DE78 move.w $01DE80(pc,d0.w),($FFC9F8).w
  TR_RTS();                                                             // 01DE7E rts
}

VXM_ROUTINE(0x01DE88, act_bgbody_launch) {
  op_move_w(AbsW(ram::bgbody_ext_dir), Dn(0));                          // 01DE88 move.w ($FFC9F8).w,d0
  op_lsl_w(3, 0);                                                       // 01DE8C lsl.w #3,d0
  op_move_l(PcTable(rom::BGBODY_LAUNCH_VELS, 0), Fld(1, obj::x_vel));   // 01DE8E move.l $01DE9C(pc,d0.w),14(a1)
  op_move_l(PcTable(rom::BGBODY_LAUNCH_VELS + 4, 0), Fld(1, obj::y_vel));  // 01DE94 move.l $01DEA0(pc,d0.w),18(a1)
  TR_RTS();                                                             // 01DE9A rts
}

VXM_ROUTINE(0x01DEDC, act_bgbody_rebound_in_box) {
  op_tst_l(Fld(1, obj::x_vel));                                         // 01DEDC tst.l 14(a1)
  bool wall;
  if (!br(CC_PL)) {                                                     // 01DEE0 bpl.s $01DEF6
    op_cmpi_l(BOX_LEFT, Fld(1, bgbody::true_x));                        // 01DEE2 cmpi.l #$0C580000,102(a1)
    wall = !br(CC_GT);                                                  // 01DEEA bgt.s $01DF16
    if (wall) {
      op_move_l(Imm(BOX_LEFT), Fld(1, bgbody::true_x));                 // 01DEEC move.l #$0C580000,102(a1)
      bra();                                                            // 01DEF4 bra.s $01DF08
    }
  } else {
    op_cmpi_l(BOX_RIGHT, Fld(1, bgbody::true_x));                       // 01DEF6 cmpi.l #$0D080000,102(a1)
    wall = !br(CC_LT);                                                  // 01DEFE blt.s $01DF16
    if (wall) op_move_l(Imm(BOX_RIGHT), Fld(1, bgbody::true_x));        // 01DF00 move.l #$0D080000,102(a1)
  }
  if (wall) {
    op_neg_l(Fld(1, obj::x_vel));                                       // 01DF08 neg.l 14(a1)
    op_move_w(Imm(SND_WALL), Dn(7));                                    // 01DF0C move.w #$0254,d7
    TR_JSR_L(0x01DF10, at::snd_request);                                // 01DF10 jsr snd_request
  }
  op_tst_l(Fld(1, obj::y_vel));                                         // 01DF16 tst.l 18(a1)
  if (!br(CC_PL)) {                                                     // 01DF1A bpl.s $01DF30
    op_cmpi_l(BOX_TOP, Fld(1, bgbody::true_y));                         // 01DF1C cmpi.l #$00D00000,106(a1)
    if (br(CC_GT)) TR_RTS();                                            // 01DF24 bgt.s $01DF50
    op_move_l(Imm(BOX_TOP), Fld(1, bgbody::true_y));                    // 01DF26 move.l #$00D00000,106(a1)
    bra();                                                              // 01DF2E bra.s $01DF42
  } else {
    op_cmpi_l(BOX_BOTTOM, Fld(1, bgbody::true_y));                      // 01DF30 cmpi.l #$01900000,106(a1)
    if (br(CC_LT)) TR_RTS();                                            // 01DF38 blt.s $01DF50
    op_move_l(Imm(BOX_BOTTOM), Fld(1, bgbody::true_y));                 // 01DF3A move.l #$01900000,106(a1)
  }
  op_neg_l(Fld(1, obj::y_vel));                                         // 01DF42 neg.l 18(a1)
  op_move_w(Imm(SND_WALL), Dn(7));                                      // 01DF46 move.w #$0254,d7
  TR_JSR_L(0x01DF4A, at::snd_request);                                  // 01DF4A jsr snd_request
  TR_RTS();                                                             // 01DF50 rts
}

VXM_ROUTINE(0x01DF52, act_bgbody_friction) {
  TR_BSR_S(0x01DF52, at::act_bgbody_friction_x);                        // 01DF52 bsr.s act_bgbody_friction_x
  TR_JMP_L(at::actor_damp_y_velocity);                                  // 01DF54 jmp act_bgbody_friction_y
}

VXM_ROUTINE(0x01DF5A, act_bgbody_friction_x) {
  plane_b_body::damp_toward_zero(obj::x_vel);                           // 01DF5A-01DF7D x_vel $1000 toward 0
  TR_RTS();                                                             // 01DF7E rts
}

VXM_ROUTINE(0x01DFE6, act_bgbody_home_x) {
  op_move_l(AbsW(ram::player_x), Dn(0));                                // 01DFE6 move.l ($FFC006).w,d0
  op_sub_l(Fld(1, bgbody::true_x), Dn(0));                              // 01DFEA sub.l 102(a1),d0
  op_asr_l(8, 0);                                                       // 01DFEE asr.l #8,d0
  op_asr_l(3, 0);                                                       // 01DFF0 asr.l #3,d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                                  // 01DFF2 add.l d0,14(a1)
  op_tst_l(Fld(1, obj::x_vel));                                         // 01DFF6 tst.l 14(a1)
  if (!br(CC_MI)) {                                                     // 01DFFA bmi.s $01E010
    op_cmpi_l(HOME_MAX, Fld(1, obj::x_vel));                            // 01DFFC cmpi.l #$00018000,14(a1)
    if (br(CC_LE)) TR_RTS();                                            // 01E004 ble.s $01E00E
    op_move_l(Imm(HOME_MAX), Fld(1, obj::x_vel));                       // 01E006 move.l #$00018000,14(a1)
    TR_RTS();                                                           // 01E00E rts
  }
  op_cmpi_l(HOME_MIN, Fld(1, obj::x_vel));                              // 01E010 cmpi.l #$FFFE8000,14(a1)
  if (br(CC_GE)) TR_RTS();                                              // 01E018 bge.s $01E022
  op_move_l(Imm(HOME_MIN), Fld(1, obj::x_vel));                         // 01E01A move.l #$FFFE8000,14(a1)
  TR_RTS();                                                             // 01E022 rts
}

VXM_ROUTINE(0x01E024, act_bgbody_fall_in_box) {
  op_tst_l(Fld(1, obj::x_vel));                                         // 01E024 tst.l 14(a1)
  if (!br(CC_PL)) {                                                     // 01E028 bpl.s $01E042
    op_cmpi_l(BOX_LEFT, Fld(1, bgbody::true_x));                        // 01E02A cmpi.l #$0C580000,102(a1)
    if (!br(CC_GT)) {                                                   // 01E032 bgt.s $01E058
      op_move_l(Imm(BOX_LEFT), Fld(1, bgbody::true_x));                 // 01E034 move.l #$0C580000,102(a1)
      op_clr_l(Fld(1, obj::x_vel));                                     // 01E03C clr.l 14(a1)
      bra();                                                            // 01E040 bra.s $01E058
    }
  } else {
    op_cmpi_l(BOX_RIGHT, Fld(1, bgbody::true_x));                       // 01E042 cmpi.l #$0D080000,102(a1)
    if (!br(CC_LT)) {                                                   // 01E04A blt.s $01E058
      op_move_l(Imm(BOX_RIGHT), Fld(1, bgbody::true_x));                // 01E04C move.l #$0D080000,102(a1)
      op_clr_l(Fld(1, obj::x_vel));                                     // 01E054 clr.l 14(a1)
    }
  }
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                               // 01E058 addi.l #$00003000,18(a1)
  if (!br(CC_PL)) {                                                     // 01E060 bpl.s $01E07A
    op_cmpi_l(BOX_TOP, Fld(1, bgbody::true_y));                         // 01E062 cmpi.l #$00D00000,106(a1)
    if (br(CC_GT)) TR_RTS();                                            // 01E06A bgt.s $01E078
    op_move_l(Imm(BOX_TOP), Fld(1, bgbody::true_y));                    // 01E06C move.l #$00D00000,106(a1)
    op_clr_l(Fld(1, obj::y_vel));                                       // 01E074 clr.l 18(a1)
    TR_RTS();                                                           // 01E078 rts
  }
  op_cmpi_l(BOX_BOTTOM, Fld(1, bgbody::true_y));                        // 01E07A cmpi.l #$01900000,106(a1)
  if (br(CC_LT)) TR_RTS();                                              // 01E082 blt.s $01E078
  op_move_l(Imm(BOX_BOTTOM), Fld(1, bgbody::true_y));                   // 01E084 move.l #$01900000,106(a1)
  op_move_l(Imm(BOUNCE_VEL), Fld(1, obj::y_vel));                       // 01E08C move.l #$FFF80000,18(a1)
  op_move_w(Imm(SND_WALL), Dn(7));                                      // 01E094 move.w #$0254,d7
  TR_JMP_L(at::snd_request);                                            // 01E098 jmp snd_request
}

VXM_ROUTINE(0x01EA70, act_bgbody_ext_step) {
  op_move_w(Fld(1, bgbody::ext_phase), Dn(0));                          // 01EA70 move.w 112(a1),d0
  op_add_w(Dn(0), Dn(0));                                               // 01EA74 add.w d0,d0
  op_move_w(PcTable(rom::BGBODY_EXT_PHASES, 0), Dn(0));                 // 01EA76 move.w $01EA7E(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::BGBODY_EXT_PHASES + tr_sx16(tr_d(0)),            // 01EA7A jmp $01EA7E(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

VXM_ROUTINE(0x01EB48, act_bgbody_hit_sound) {
  op_move_w(Imm(SND_PART_HIT), Dn(7));                                  // 01EB48 move.w #$0292,d7
  TR_JMP_L(at::snd_request);                                            // 01EB4C jmp snd_request
}

VXM_ROUTINE(0x01EB52, act_bgbody_place_ext) {
  op_move_w(AbsW(ram::bgbody_ext_reach), Dn(0));                        // 01EB52 move.w ($FFC9FA).w,d0
  op_move_w(AbsW(ram::bgbody_ext_dir), Dn(1));                          // 01EB56 move.w ($FFC9F8).w,d1
  TR_BSR_W(0x01EB5A, at::act_bgbody_ext_offset);                        // 01EB5A bsr.w act_bgbody_ext_offset
  op_move_w(Dn(2), AbsW(EXT_PART + obj::x.offset));                     // 01EB5E move.w d2,($FFC906).w
  op_move_w(Dn(3), AbsW(EXT_PART + obj::y.offset));                     // 01EB62 move.w d3,($FFC90A).w
  TR_RTS();                                                             // 01EB66 rts
}

VXM_ROUTINE(0x01EB68, act_bgbody_ext_offset) {
  op_add_w(Dn(0), Dn(0));                                               // 01EB68 add.w d0,d0
  op_lea(AbsL(rom::BGBODY_EXT_SCALES), 0);                              // 01EB6A lea ($01F0BC).l,a0
  op_move_w(Idx(0, tr_ext(0, false, 0)), Dn(0));                        // 01EB70 move.w 0(a0,d0.w),d0
  op_add_w(Dn(1), Dn(1));                                               // 01EB74 add.w d1,d1
  op_add_w(Dn(1), Dn(1));                                               // 01EB76 add.w d1,d1
  op_move_w(PcTable(rom::BGBODY_EXT_VECTORS, 1), Dn(2));                // 01EB78 move.w $01EB92(pc,d1.w),d2
  op_move_w(PcTable(rom::BGBODY_EXT_VECTORS + 2, 1), Dn(3));            // 01EB7C move.w $01EB94(pc,d1.w),d3
  op_muls(Dn(0), 2);                                                    // 01EB80 muls.w d0,d2
  op_muls(Dn(0), 3);                                                    // 01EB82 muls.w d0,d3
  op_asr_w(8, 2);                                                       // 01EB84 asr.w #8,d2
  op_asr_w(8, 3);                                                       // 01EB86 asr.w #8,d3
  op_add_w(Fld(1, obj::x), Dn(2));                                      // 01EB88 add.w 6(a1),d2
  op_add_w(Fld(1, obj::y), Dn(3));                                      // 01EB8C add.w 10(a1),d3
  TR_RTS();                                                             // 01EB90 rts
}

VXM_ROUTINE(0x01F938, act_bgbody_award_points) {
  op_move_w(Imm(POINTS_PART), Dn(6));                                   // 01F938 move.w #$014C,d6
  TR_JMP_L(at::hud_award_points);                                       // 01F93C jmp hud_award_points
}
