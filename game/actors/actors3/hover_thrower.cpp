// The hovering thrower's dash aim and its thrown groups: it dashes toward
// the lower corner on the player's side, and every 33rd call of its throwing
// state puts a leader in one of two fixed slots with a chain of five
// followers linked to it.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t SCREEN_MIDDLE = 160;
constexpr uint16_t CORNER_LEFT = 48;
constexpr uint16_t CORNER_RIGHT = 272;
constexpr uint16_t CORNER_Y = 224;
constexpr uint16_t AIM_BIAS = 0x0400;
constexpr uint16_t DASH_SPEED = 0x0070;

constexpr uint16_t GROUP_GAP = 32;  // a try every 33 calls
constexpr uint16_t TYPE_LEADER = 0x0180;
constexpr uint16_t FOLLOWERS = 4;   // five, counted down to -1
constexpr uint16_t SND_THROW = 0x0050;

constexpr uint32_t LEADER_A = ram::rally_arm_left;        // $FFC900
constexpr uint32_t LEADER_B = ram::bgbody_hitbox_slot;    // $FFC980
constexpr uint32_t FOLLOWERS_A = ram::armed_orbiter_core_slot;  // $FFD080-$FFD280
constexpr uint32_t FOLLOWERS_B = ram::rally_arm_right;          // $FFD300-$FFD500

}  // namespace

VXM_ROUTINE(0x01FFFE, act_thrower_aim_corner) {
  op_move_w(Imm(CORNER_LEFT), Dn(4));                        // 01FFFE move.w #48,d4
  op_cmpi_w(SCREEN_MIDDLE, AbsW(ram::player_x));             // 020002 cmpi.w #160,($FFC006).w
  if (!br(CC_LT)) {                                          // 020008 blt.s $02000E
    op_move_w(Imm(CORNER_RIGHT), Dn(4));                     // 02000A move.w #272,d4
  }
  op_move_w(Imm(CORNER_Y), Dn(5));                           // 02000E move.w #224,d5
  op_move_w(Fld(1, obj::x), Dn(6));                          // 020012 move.w 6(a1),d6
  op_move_w(Fld(1, obj::y), Dn(7));                          // 020016 move.w 10(a1),d7
  op_addi_w(AIM_BIAS, Dn(4));                                // 02001A addi.w #$0400,d4
  op_addi_w(AIM_BIAS, Dn(5));                                // 02001E addi.w #$0400,d5
  op_addi_w(AIM_BIAS, Dn(6));                                // 020022 addi.w #$0400,d6
  op_addi_w(AIM_BIAS, Dn(7));                                // 020026 addi.w #$0400,d7
  op_move_l(An(1), PreDec(7));                               // 02002A move.l a1,-(a7)
  TR_JSR_L(0x02002C, at::math_direction);                    // 02002C jsr math_direction
  op_move_w(Imm(DASH_SPEED), Dn(5));                         // 020032 move.w #$0070,d5
  TR_JSR_L(0x020036, at::math_velocity_from_direction);      // 020036 jsr math_velocity_from_direction
  op_movea_l(PostInc(7), 1);                                 // 02003C movea.l (a7)+,a1
  op_lsl_l(4, 4);                                            // 02003E lsl.l #4,d4
  op_lsl_l(4, 5);                                            // 020040 lsl.l #4,d5
  op_move_l(Dn(4), Fld(1, obj::x_vel));                      // 020042 move.l d4,14(a1)
  op_move_l(Dn(5), Fld(1, obj::y_vel));                      // 020046 move.l d5,18(a1)
  op_asr_l(6, 4);                                            // 02004A asr.l #6,d4
  op_asr_l(6, 5);                                            // 02004C asr.l #6,d5
  op_move_l(Dn(4), Fld(1, hover::dash_step_x));              // 02004E move.l d4,96(a1)
  op_move_l(Dn(5), Fld(1, hover::dash_step_y));              // 020052 move.l d5,100(a1)
  TR_RTS();                                                  // 020056 rts
}

VXM_ROUTINE(0x0200CE, act_thrower_spawn_group) {
  op_subq_w(1, Fld(1, hover::group_timer));                  // 0200CE subq.w #1,94(a1)
  if (br(CC_PL)) TR_RTS();                                   // 0200D2 bpl.s $02012A
  op_move_w(Imm(GROUP_GAP), Fld(1, hover::group_timer));     // 0200D4 move.w #32,94(a1)
  op_tst_w(AbsW(LEADER_A));                                  // 0200DA tst.w ($FFC900).w
  if (!br(CC_NE)) {                                          // 0200DE bne.s $0200FE
    op_lea(AbsW(LEADER_A), 2);                               // 0200E0 lea ($FFC900).w,a2
    TR_BSR_S(0x0200E4, at::act_thrower_spawn384);            // 0200E4 bsr.s act_thrower_spawn384
    op_move_l(Imm(rom::THROWN_RECORD_A), Fld(2, thrown::record));  // 0200E6 move.l #$00020220,82(a2)
    op_movea_l(An(2), 3);                                    // 0200EE movea.l a2,a3
    op_lea(AbsW(FOLLOWERS_A), 2);                            // 0200F0 lea ($FFD080).w,a2
    op_move_w(Imm(FOLLOWERS), Dn(0));                        // 0200F4 move.w #4,d0
    TR_JSR_PC(0x0200F8, at::actor_spawn_trailing_segments);  // 0200F8 jsr act_thrower_spawn387_chain(pc)
    bra();                                                   // 0200FC bra.s $020120
  } else {
    op_tst_w(AbsW(LEADER_B));                                // 0200FE tst.w ($FFC980).w
    if (br(CC_NE)) TR_RTS();                                 // 020102 bne.s $02012A
    op_lea(AbsW(LEADER_B), 2);                               // 020104 lea ($FFC980).w,a2
    TR_BSR_S(0x020108, at::act_thrower_spawn384);            // 020108 bsr.s act_thrower_spawn384
    op_move_l(Imm(rom::THROWN_RECORD_B), Fld(2, thrown::record));  // 02010A move.l #$00020234,82(a2)
    op_movea_l(An(2), 3);                                    // 020112 movea.l a2,a3
    op_lea(AbsW(FOLLOWERS_B), 2);                            // 020114 lea ($FFD300).w,a2
    op_move_w(Imm(FOLLOWERS), Dn(0));                        // 020118 move.w #4,d0
    TR_JSR_PC(0x02011C, at::actor_spawn_trailing_segments);  // 02011C jsr act_thrower_spawn387_chain(pc)
  }
  op_move_w(Imm(SND_THROW), Dn(7));                          // 020120 move.w #$0050,d7
  TR_JSR_L(0x020124, at::snd_request);                       // 020124 jsr snd_request
  TR_RTS();                                                  // 02012A rts
}

VXM_ROUTINE(0x02012C, act_thrower_spawn384) {
  TR_JSR_L(0x02012C, at::obj_clear_slot_a2);                 // 02012C jsr obj_clear_slot_a2
  op_move_w(Imm(TYPE_LEADER), Fld(2, obj::type));            // 020132 move.w #$0180,0(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                 // 020138 move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                 // 02013E move.w 10(a1),10(a2)
  TR_RTS();                                                  // 020144 rts
}
