// An object that only waits out the timer its creator gave it. Shot down,
// it scores, plays a sound, turns harmless with its own animation and
// palette, and frees itself five frames later through the same timer.
#include "game/common/game_common.h"

VXM_ROUTINE(0x03A2C2, actor_timed_shootable) {
  op_tst_w(Fld(1, obj::hp));                                               // 03A2C2 tst.w 64(a1)
  if (!br(CC_PL)) {                                                        // 03A2C6 bpl.s $03A306
    op_addq_w(1, Fld(1, obj::state));                                      // 03A2C8 addq.w #1,2(a1)
    op_move_w(Imm(2), Fld(1, obj::events));                                // 03A2CC move.w #2,38(a1)
    op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));                       // 03A2D2 move.l #$7FFF7FFF,62(a1)
    op_clr_w(Fld(1, obj::hit_flash));                                      // 03A2DA clr.w 66(a1)
    op_clr_w(Fld(1, obj::anim_timer));                                     // 03A2DE clr.w 30(a1)
    op_move_l(Imm(rom::TIMED_SHOOTABLE_DESTROYED_ANIM), Fld(1, obj::anim_script));  // 03A2E2 move.l #$0003AF20,34(a1)
    op_move_b(Imm(0x82), Fld(1, obj::palette_override));                   // 03A2EA move.b #$82,25(a1)
    op_move_w(Imm(4), Fld(1, obj::timer));                                 // 03A2F0 move.w #4,80(a1)
    TR_JSR_L(0x03A2F6, at::hud_award_points_for_object);                   // 03A2F6 jsr hud_award_points_for_object
    op_move_w(Imm(0x0217), Dn(7));                                         // 03A2FC move.w #$0217,d7
    TR_JMP_L(at::snd_request);                                             // 03A300 jmp snd_request
  }
  op_subq_w(1, Fld(1, obj::timer));                                        // 03A306 subq.w #1,80(a1)
  if (br(CC_MI)) TR_JMP_L(at::obj_delete);                                 // 03A30A bmi.s $03A30E / 03A30E jmp obj_delete
  TR_RTS();                                                                // 03A30C rts
}
