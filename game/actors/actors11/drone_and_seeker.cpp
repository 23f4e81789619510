// The drone and the homing seeker: small one-hit flyers with one set-up, one
// death animation and one death countdown. The drone's living states are
// cartridge data reached through its state table; the seeker turns toward
// the player a quarter of the remaining angle per frame, within a turn limit
// that grows as it flies, and blows up on contact or after 300 frames.
#include "actors11_common.h"

VXM_ROUTINE(0x03C7E6, actor_drone) {
  op_tst_w(Fld(1, obj::hp));                                      // 03C7E6 tst.w 64(a1)
  if (br(CC_MI)) TR_TAIL(at::actor_drone_destroyed, 0);           // 03C7EA bmi.w actor_drone_destroyed
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03C7EE move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03C7F2 add.w d0,d0
  table_jump(rom::DRONE_STATE_TABLE, {});                         // 03C7F4 move.w $03C7FC(pc,d0.w),d0
                                                                  // 03C7F8 jmp $03C7FC(pc,d0.w)
}

VXM_ROUTINE(0x03C886, actor_drone_destroyed) {
  TR_JSR_L(0x03C886, at::obj_reset_motion);                       // 03C886 jsr obj_reset_motion
  op_move_w(Imm(3), Fld(1, obj::state));                          // 03C88C move.w #3,2(a1)
  op_move_l(Imm(rom::DRONE_ANIM_WRECK), Fld(1, obj::anim_script));  // 03C892 move.l #$03CABE,34(a1)
  op_move_w(Imm(20), Fld(1, obj::timer));                         // 03C89A move.w #20,80(a1)
  op_move_w(Imm(0x0439), Dn(7));                                  // 03C8A0 move.w #$0439,d7
  TR_JSR_L(0x03C8A4, at::snd_request);                            // 03C8A4 jsr snd_request
  TR_JSR_L(0x03C8AA, at::hud_award_points_for_object);            // 03C8AA jsr hud_award_points_for_object
  TR_TAIL(at::actor_count_down_then_delete, 0);                   // falls into actor_count_down_then_delete
}

// In: D4.w = (direction + 4) & 63. Shows the frame of the heading's sector
// in the flicker phase of frame_counter bit 1, through a one-entry script
// in the slot itself.
VXM_ROUTINE(0x03C938, actor_seeker_set_frame) {
  op_asr_w(1, 4);                                                 // 03C938 asr.w #1,d4
  op_andi_w(0xFFFC, Dn(4));                                       // 03C93A andi.w #$FFFC,d4
  op_move_w(AbsW(ram::frame_counter), Dn(0));                     // 03C93E move.w ($B000).w,d0
  op_andi_w(2, Dn(0));                                            // 03C942 andi.w #2,d0
  op_add_w(Dn(0), Dn(4));                                         // 03C946 add.w d0,d4
  op_clr_w(Fld(1, seeker::hold));                                 // 03C948 clr.w 82(a1)
  op_move_w(PcTable(rom::SEEKER_FRAME_TABLE, 4), Fld(1, seeker::frame));  // 03C94C move.w $03C960(pc,d4.w),84(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03C952 clr.w 30(a1)
  op_lea(Fld(1, seeker::hold), 3);                                // 03C956 lea 82(a1),a3
  op_move_l(An(3), Fld(1, obj::anim_script));                     // 03C95A move.l a3,34(a1)
  TR_RTS();                                                       // 03C95E rts
}

VXM_ROUTINE(0x03C984, actor_homing_seeker) {
  op_tst_w(Fld(1, obj::hp));                                      // 03C984 tst.w 64(a1)
  if (br(CC_MI)) goto destroyed;                                  // 03C988 bmi.w $03CA8C
  op_cmpi_w(1, Fld(1, obj::state));                               // 03C98C cmpi.w #1,2(a1)
  if (br(CC_EQ)) goto fly;                                        // 03C992 beq.s $03C9D0
  if (br(CC_GT)) TR_TAIL(at::actor_count_down_then_delete, 0);    // 03C994 bgt.w actor_count_down_then_delete

  op_move_w(Imm(300), Fld(1, seeker::flight_left));               // 03C998 move.w #300,98(a1)
  op_move_w(Fld(1, obj::timer), Fld(1, seeker::heading));         // 03C99E move.w 80(a1),86(a1)
  op_andi_l(0x003F0000, Fld(1, seeker::heading));                 // 03C9A4 andi.l #$003F0000,86(a1)
  op_move_l(Imm(0x00004000), Fld(1, seeker::turn_limit));         // 03C9AC move.l #$00004000,94(a1)
  TR_BSR_W(0x03C9B4, at::actor_init_drone);                       // 03C9B4 bsr.w actor_init_drone
  op_move_w(Fld(1, seeker::heading), Dn(4));                      // 03C9B8 move.w 86(a1),d4
  op_moveq(96, 5);                                                // 03C9BC moveq #96,d5
  TR_JSR_W(0x03C9BE, at::math_velocity_from_direction);           // 03C9BE jsr ($0D98).w
  op_asl_l(3, 4);                                                 // 03C9C2 asl.l #3,d4
  op_asl_l(3, 5);                                                 // 03C9C4 asl.l #3,d5
  op_move_l(Dn(4), Fld(1, obj::x_vel));                           // 03C9C6 move.l d4,14(a1)
  op_move_l(Dn(5), Fld(1, obj::y_vel));                           // 03C9CA move.l d5,18(a1)
  TR_RTS();                                                       // 03C9CE rts

fly:
  op_btst(Imm(4), Fld(1, obj::events));                           // 03C9D0 btst #4,38(a1)
  if (br(CC_NE)) goto destroyed;                                  // 03C9D6 bne.w $03CA8C
  op_subq_w(1, Fld(1, seeker::flight_left));                      // 03C9DA subq.w #1,98(a1)
  if (br(CC_MI)) goto destroyed;                                  // 03C9DE bmi.w $03CA8C
  op_move_w(AbsW(ram::player_x), Dn(4));                          // 03C9E2 move.w ($C006).w,d4
  op_move_w(AbsW(ram::player_y), Dn(5));                          // 03C9E6 move.w ($C00A).w,d5
  op_move_w(Fld(1, obj::x), Dn(6));                               // 03C9EA move.w 6(a1),d6
  op_move_w(Fld(1, obj::y), Dn(7));                               // 03C9EE move.w 10(a1),d7
  TR_JSR_W(0x03C9F2, at::math_direction);                         // 03C9F2 jsr ($0CB4).w
  op_swap(4);                                                     // 03C9F6 swap d4
  op_move_l(Fld(1, seeker::heading), Dn(0));                      // 03C9F8 move.l 86(a1),d0
  // The shorter way round: unwrap whichever side is more than half a turn off.
  op_btst(Imm(21), Dn(4));                                        // 03C9FC btst #21,d4
  if (!br(CC_NE)) {                                               // 03CA00 bne.s $03CA16
    op_move_l(Dn(4), Dn(1));                                      // 03CA02 move.l d4,d1
    op_addi_l(0x00200000, Dn(1));                                 // 03CA04 addi.l #$200000,d1
    op_cmp_l(Dn(1), Dn(0));                                       // 03CA0A cmp.l d1,d0
    if (!br(CC_LE)) {                                             // 03CA0C ble.s $03CA28
      op_addi_l(0x00400000, Dn(4));                               // 03CA0E addi.l #$400000,d4
      bra();                                                      // 03CA14 bra.s $03CA28
    }
  } else {
    op_move_l(Dn(4), Dn(1));                                      // 03CA16 move.l d4,d1
    op_subi_l(0x00200000, Dn(1));                                 // 03CA18 subi.l #$200000,d1
    op_cmp_l(Dn(1), Dn(0));                                       // 03CA1E cmp.l d1,d0
    if (!br(CC_GE))                                               // 03CA20 bge.s $03CA28
      op_addi_l(0x00400000, Dn(0));                               // 03CA22 addi.l #$400000,d0
  }
  op_sub_l(Dn(0), Dn(4));                                         // 03CA28 sub.l d0,d4
  op_asr_l(2, 4);                                                 // 03CA2A asr.l #2,d4
  op_addi_l(0x40, Fld(1, seeker::turn_limit));                    // 03CA2C addi.l #$40,94(a1)
  op_move_l(Fld(1, seeker::turn_limit), Dn(1));                   // 03CA34 move.l 94(a1),d1
  op_cmpi_l(0xC000, Dn(1));                                       // 03CA38 cmpi.l #$C000,d1
  if (!br(CC_LT))                                                 // 03CA3E blt.s $03CA46
    op_move_l(Imm(0xC000), Dn(1));                                // 03CA40 move.l #$C000,d1
  op_tst_l(Dn(4));                                                // 03CA46 tst.l d4
  if (!br(CC_MI)) {                                               // 03CA48 bmi.s $03CA52
    op_cmp_l(Dn(1), Dn(4));                                       // 03CA4A cmp.l d1,d4
    if (!br(CC_LE)) {                                             // 03CA4C ble.s $03CA5A
      op_move_l(Dn(1), Dn(4));                                    // 03CA4E move.l d1,d4
      bra();                                                      // 03CA50 bra.s $03CA5A
    }
  } else {
    op_neg_l(Dn(1));                                              // 03CA52 neg.l d1
    op_cmp_l(Dn(1), Dn(4));                                       // 03CA54 cmp.l d1,d4
    if (!br(CC_GE))                                               // 03CA56 bge.s $03CA5A
      op_move_l(Dn(1), Dn(4));                                    // 03CA58 move.l d1,d4
  }
  op_add_l(Fld(1, seeker::heading), Dn(4));                       // 03CA5A add.l 86(a1),d4
  op_andi_l(0x003FFFFF, Dn(4));                                   // 03CA5E andi.l #$003FFFFF,d4
  op_move_l(Dn(4), Fld(1, seeker::heading));                      // 03CA64 move.l d4,86(a1)
  op_move_w(Fld(1, seeker::heading), Dn(4));                      // 03CA68 move.w 86(a1),d4
  op_moveq(96, 5);                                                // 03CA6C moveq #96,d5
  TR_JSR_W(0x03CA6E, at::math_velocity_from_direction);           // 03CA6E jsr ($0D98).w
  op_asl_l(3, 4);                                                 // 03CA72 asl.l #3,d4
  op_asl_l(3, 5);                                                 // 03CA74 asl.l #3,d5
  op_move_l(Dn(4), Fld(1, obj::x_vel));                           // 03CA76 move.l d4,14(a1)
  op_move_l(Dn(5), Fld(1, obj::y_vel));                           // 03CA7A move.l d5,18(a1)
  op_move_w(Fld(1, seeker::heading), Dn(4));                      // 03CA7E move.w 86(a1),d4
  op_addq_w(4, Dn(4));                                            // 03CA82 addq.w #4,d4
  op_andi_w(63, Dn(4));                                           // 03CA84 andi.w #63,d4
  TR_BRA(at::actor_seeker_set_frame);                             // 03CA88 bra.w actor_seeker_set_frame

destroyed:
  // Shot, ran into the player or out of flight time: all score.
  TR_BSR_W(0x03CA8C, at::obj_reset_motion);                       // 03CA8C bsr.w obj_reset_motion
  op_move_w(Imm(2), Fld(1, obj::state));                          // 03CA90 move.w #2,2(a1)
  op_move_l(Imm(rom::DRONE_ANIM_WRECK), Fld(1, obj::anim_script));  // 03CA96 move.l #$03CABE,34(a1)
  op_move_w(Imm(20), Fld(1, obj::timer));                         // 03CA9E move.w #20,80(a1)
  op_move_w(Imm(0x0439), Dn(7));                                  // 03CAA4 move.w #$0439,d7
  TR_JSR_L(0x03CAA8, at::snd_request);                            // 03CAA8 jsr snd_request
  TR_JSR_L(0x03CAAE, at::hud_award_points_for_object);            // 03CAAE jsr hud_award_points_for_object
  TR_BRA(at::actor_count_down_then_delete);                       // 03CAB4 bra.w actor_count_down_then_delete
}
