// The object that takes the camera straight up to the top of the stage, then
// hands it back to the player with the limits of the upper part.
#include "actors1_common.h"

VXM_ROUTINE(0x014DA8, actor_camera_rise_to_top) {
  op_tst_w(Fld(1, obj::state));                                   // 014DA8 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 014DAC bne.s $014DE8
    op_bclr(Imm(1), Fld(1, obj::flags));                          // 014DAE bclr #1,39(a1)
    op_move_w(Imm(3), AbsW(ram::camera_mode));                    // 014DB4 move.w #3,($B366).w
    op_clr_w(AbsW(ram::pan_state_x));                             // 014DBA clr.w ($B3C6).w
    op_clr_w(AbsW(ram::pan_state_y));                             // 014DBE clr.w ($B3C8).w
    op_move_l(Imm(0x00010000), AbsW(ram::pan_speed_x));           // 014DC2 move.l #$10000,($B3CA).w
    op_move_l(Imm(0x00010000), AbsW(ram::pan_speed_y));           // 014DCA move.l #$10000,($B3CE).w
    op_move_l(AbsW(ram::camera_x), AbsW(ram::pan_target_x));      // 014DD2 move.l ($B1D2).w,($B3D2).w
    op_clr_l(AbsW(ram::pan_target_y));                            // 014DD8 clr.l ($B3D6).w
    TR_JSR_L(0x014DDC, at::actor_puff_all_type125);               // 014DDC jsr actor_puff_all_type125
    op_move_w(Imm(1), Fld(1, obj::state));                        // 014DE2 move.w #1,2(a1)
  }
  // The player stays on the screen while the camera climbs.
  op_move_w(AbsW(ram::camera_x), Dn(0));                          // 014DE8 move.w ($B1D2).w,d0
  op_move_w(Dn(0), AbsW(player_field(obj::x_min)));               // 014DEC move.w d0,($C06E).w
  op_addi_w(0x0140, Dn(0));                                       // 014DF0 addi.w #$140,d0
  op_move_w(Dn(0), AbsW(player_field(obj::x_max)));               // 014DF4 move.w d0,($C070).w
  op_cmpi_w(2, AbsW(ram::pan_state_x));                           // 014DF8 cmpi.w #2,($B3C6).w
  if (br(CC_NE)) TR_RTS();                                        // 014DFE bne.s $014E3E
  op_cmpi_w(2, AbsW(ram::pan_state_y));                           // 014E00 cmpi.w #2,($B3C8).w
  if (br(CC_NE)) TR_RTS();                                        // 014E06 bne.s $014E3E
  op_move_l(An(1), PreDec(7));                                    // 014E08 move.l a1,-(a7)
  TR_JSR_L(0x014E0A, at::cam_set_follow_player);                  // 014E0A jsr cam_set_follow_player
  op_movea_l(PostInc(7), 1);                                      // 014E10 movea.l (a7)+,a1
  op_move_w(AbsW(ram::camera_x), Dn(0));                          // 014E12 move.w ($B1D2).w,d0
  op_move_w(Dn(0), AbsW(player_field(obj::x_min)));               // 014E16 move.w d0,($C06E).w
  op_move_w(Imm(0x1FFF), AbsW(player_field(obj::x_max)));         // 014E1A move.w #$1FFF,($C070).w
  op_move_w(Dn(0), AbsW(ram::camera_limits));                     // 014E20 move.w d0,($B39C).w
  op_move_w(Imm(0x1EBF), AbsW(ram::camera_limits + 2));           // 014E24 move.w #$1EBF,($B39E).w
  op_clr_w(AbsW(ram::camera_limits + 4));                         // 014E2A clr.w ($B3A0).w
  op_clr_w(AbsW(ram::camera_limits + 6));                         // 014E2E clr.w ($B3A2).w
  op_move_w(Imm(37), AbsW(ram::stage_id));                        // 014E32 move.w #37,($FB12).w
  TR_JSR_L(0x014E38, at::obj_clear_slot_a1);                      // 014E38 jsr obj_clear_slot_a1
  TR_RTS();                                                       // 014E3E rts
}
