// The scene effect emitter: draws nothing and has no states; every fourth
// frame it releases one puff drifting left from a random point around
// itself, in the general pool's slots 7 to 27.
#include "game/scenes/scene_chase_common.h"

VXM_ROUTINE(0x0370EE, scene_effect_emitter) {
  op_clr_w(Fld(1, obj::events));                           // 0370EE clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                  // 0370F2 move.b #1,28(a1)
  op_move_w(AbsW(ram::frame_counter), Dn(0));              // 0370F8 move.w ($FFB000).w,d0
  op_andi_w(3, Dn(0));                                     // 0370FC andi.w #3,d0
  if (br(CC_NE)) TR_RTS();                                 // 037100 bne.s $03712C
  op_lea(AbsW(slot::address(scene_slot::FLYER)), 2);       // 037102 lea ($FFC380).w,a2
  op_move_l(Imm(0xFFFFCE00), Dn(0));                       // 037106 move.l #$FFFFCE00,d0
  TR_BSR_W(0x03710C, at::obj_find_free_slot_in_range);     // 03710C bsr.w obj_find_free_slot_in_range
  if (br(CC_CS)) TR_RTS();                                 // 037110 bcs.s $03712C
  op_lea(AbsL(rom::PUFF_EFFECT_RECORD), 3);                // 037112 lea ($035E10).l,a3
  op_moveq(63, 6);                                         // 037118 moveq #63,d6
  op_moveq(127, 7);                                        // 03711A moveq #127,d7
  TR_BSR_W(0x03711C, at::obj_random_point_near_actor);     // 03711C bsr.w obj_random_point_near_actor
  op_move_l(Imm(0xFFFE0000), Dn(2));                       // 037120 move.l #$FFFE0000,d2
  op_moveq(0, 3);                                          // 037126 moveq #0,d3
  TR_BRA(at::obj_spawn_effect_from_record);                // 037128 bra.w obj_spawn_effect_from_record
}
