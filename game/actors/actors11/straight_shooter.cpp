// The straight shooter: crosses the screen right to left at 3.625 px per
// frame, fires at the player after its creator's delay and then every 54
// frames, and dies in one hit with a nine-frame wreck.
#include "game/common/game_common.h"

VXM_ROUTINE(0x03C6B8, actor_straight_shooter) {
  op_tst_w(Fld(1, obj::hp));                                      // 03C6B8 tst.w 64(a1)
  if (br(CC_MI)) goto destroyed;                                  // 03C6BC bmi.s $03C722
  op_cmpi_w(1, Fld(1, obj::state));                               // 03C6BE cmpi.w #1,2(a1)
  if (br(CC_EQ)) goto fly;                                        // 03C6C4 beq.s $03C70C
  if (br(CC_GT)) goto dying;                                      // 03C6C6 bgt.s $03C746
  op_move_l(Imm(0xFFFC6000), Fld(1, obj::x_vel));                 // 03C6C8 move.l #-$3A000,14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03C6D0 clr.l 18(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                    // 03C6D4 move.b #$FF,24(a1)
  op_clr_b(Fld(1, obj::hidden));                                  // 03C6DA clr.b 28(a1)
  op_clr_w(Fld(1, obj::facing));                                  // 03C6DE clr.w 26(a1)
  op_clr_l(Fld(1, obj::anim_timer));                              // 03C6E2 clr.l 30(a1)
  op_move_l(Imm(rom::SHOOTER_ANIM_FLY), Fld(1, obj::anim_script));  // 03C6E6 move.l #$03C682,34(a1)
  op_move_w(Imm(0x0053), Fld(1, obj::events));                    // 03C6EE move.w #$0053,38(a1)
  op_move_l(Imm(0x00080008), Fld(1, obj::box_w));                 // 03C6F4 move.l #$00080008,54(a1)
  op_move_w(Imm(8), Fld(1, obj::contact_damage));                 // 03C6FC move.w #8,68(a1)
  op_clr_l(Fld(1, obj::damage));                                  // 03C702 clr.l 62(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03C706 addq.w #1,2(a1)
  TR_RTS();                                                       // 03C70A rts

fly:
  op_subq_w(1, Fld(1, shooter::shot_delay));                      // 03C70C subq.w #1,82(a1)
  if (!br(CC_MI)) TR_RTS();                                       // 03C710 bmi.s $03C714 / 03C712 rts
  op_move_w(Imm(53), Fld(1, shooter::shot_delay));                // 03C714 move.w #53,82(a1)
  TR_JSR_L(0x03C71A, at::obj_fire_at_player);                     // 03C71A jsr obj_fire_at_player
  TR_RTS();                                                       // 03C720 rts

destroyed:
  TR_JSR_L(0x03C722, at::obj_reset_motion);                       // 03C722 jsr obj_reset_motion
  op_move_w(Imm(2), Fld(1, obj::state));                          // 03C728 move.w #2,2(a1)
  op_move_l(Imm(rom::SHOOTER_ANIM_WRECK), Fld(1, obj::anim_script));  // 03C72E move.l #$03C6A0,34(a1)
  op_move_w(Imm(0x0439), Dn(7));                                  // 03C736 move.w #$0439,d7
  TR_JSR_L(0x03C73A, at::snd_request);                            // 03C73A jsr snd_request
  TR_JSR_L(0x03C740, at::hud_award_points_for_object);            // 03C740 jsr hud_award_points_for_object

dying:
  op_subq_w(1, Fld(1, obj::timer));                               // 03C746 subq.w #1,80(a1)
  if (!br(CC_MI)) TR_RTS();                                       // 03C74A bmi.s $03C74E / 03C74C rts
  TR_JMP_L(at::obj_delete);                                       // 03C74E jmp obj_delete
}
