// The aimed shot spawner: while it exists it keeps the display in 320-pixel
// shadow/highlight mode and every eighth frame sends a shot at the player
// from the next of eight points fixed to the camera. It never changes its
// own slot. A full object table skips that frame's shot.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t SHADOW_ON = 0x8C89;
constexpr uint16_t SHOT_TYPE = 213, SHOT_FRAME = 631;
constexpr uint16_t SPEED = 80;

}  // namespace

VXM_ROUTINE(0x02DBF2, aimed_shot_spawner) {
  op_lea(AbsL(vdp::CONTROL), 6);                                           // 02DBF2 lea ($C00004).l,a6
  op_move_w(Imm(SHADOW_ON), Ind(6));                                       // 02DBF8 move.w #$8C89,(a6)
  op_move_w(AbsW(ram::frame_counter), Dn(0));                              // 02DBFC move.w ($FFB000).w,d0
  op_andi_w(7, Dn(0));                                                     // 02DC00 andi.w #7,d0
  if (br(CC_NE)) TR_RTS();                                                 // 02DC04 bne.s $02DC62 / 02DC62 rts
  TR_JSR_L(0x02DC06, at::obj_find_free_slot_up);                           // 02DC06 jsr obj_find_free_slot_up
  if (br(CC_CS)) TR_RTS();                                                 // (added) bcs.s: none free, no shot
  op_move_w(Imm(SHOT_TYPE), Ind(2));                                       // 02DC0C move.w #213,(a2)
  op_move_w(Imm(SHOT_FRAME), Fld(2, obj::frame));                          // 02DC10 move.w #631,22(a2)
  op_ori_b(3, Fld(2, obj::flags));                                         // 02DC16 ori.b #3,39(a2)
  op_move_w(AbsW(ram::frame_counter), Dn(0));                              // 02DC1C move.w ($FFB000).w,d0
  op_lsr_w(3, 0);                                                          // 02DC20 lsr.w #3,d0
  op_andi_w(7, Dn(0));                                                     // 02DC22 andi.w #7,d0
  op_add_w(Dn(0), Dn(0));                                                  // 02DC26 add.w d0,d0
  op_move_w(PcTable(rom::AIMED_SHOT_X, 0), Dn(6));                         // 02DC28 move.w $02DC82(pc,d0.w),d6
  op_add_w(AbsW(ram::camera_x), Dn(6));                                    // 02DC2C add.w ($FFB1D2).w,d6
  op_move_w(Dn(6), Fld(2, obj::x));                                        // 02DC30 move.w d6,6(a2)
  op_move_w(PcTable(rom::AIMED_SHOT_Y, 0), Dn(7));                         // 02DC34 move.w $02DC92(pc,d0.w),d7
  op_add_w(AbsW(ram::camera_y), Dn(7));                                    // 02DC38 add.w ($FFB1D6).w,d7
  op_move_w(Dn(7), Fld(2, obj::y));                                        // 02DC3C move.w d7,10(a2)
  op_move_w(AbsW(ram::player_x), Dn(4));                                   // 02DC40 move.w ($FFC006).w,d4
  op_move_w(AbsW(ram::player_y), Dn(5));                                   // 02DC44 move.w ($FFC00A).w,d5
  TR_JSR_L(0x02DC48, at::math_direction);                                  // 02DC48 jsr math_direction
  op_moveq(SPEED, 5);                                                      // 02DC4E moveq #80,d5
  TR_JSR_L(0x02DC50, at::math_velocity_from_direction);                    // 02DC50 jsr math_velocity_from_direction
  op_asl_l(4, 4);                                                          // 02DC56 asl.l #4,d4
  op_asl_l(4, 5);                                                          // 02DC58 asl.l #4,d5
  op_move_l(Dn(4), Fld(2, obj::x_vel));                                    // 02DC5A move.l d4,14(a2)
  op_move_l(Dn(5), Fld(2, obj::y_vel));                                    // 02DC5E move.l d5,18(a2)
  TR_RTS();                                                                // 02DC62 rts
}
