// The controllers of the two scripted scenes: on their first call they make
// the scene's parts in fixed slots, afterwards they run each part's state
// routine once per frame in slot order through the part's own state table.
// The carrier's step also puts the player where the carrier stands, and the
// flyer's step plays the flyer's animation sequence.
#include "game/actors/actors4/scene_parts.h"

namespace {

constexpr uint16_t WINDOW_V_POS_0 = 0x9200;  // register 18: window vertical position 0, no window
constexpr uint16_t PART_TYPE = 1;

// A sequence whose jump entries only lead to other jump entries never
// reaches a timed entry; stop following it well past any real sequence.
constexpr int SEQUENCE_JUMP_LIMIT = 4096;

}  // namespace

VXM_ROUTINE(0x02115E, actor_meeting_scene) {
  op_tst_w(Fld(1, obj::state));                                        // 02115E tst.w 2(a1)
  if (!br(CC_NE)) {                                                    // 021162 bne.s $02118A
    op_move_w(Imm(WINDOW_V_POS_0), AbsL(vdp::CONTROL));                // 021164 move.w #$9200,($C00004).l
    op_lea(AbsW(slot::address(scene::MEET_A)), 2);                     // 02116C lea ($FFC180).w,a2
    TR_BSR_S(0x021170, at::actor_scene_part_spawn);                    // 021170 bsr.s actor_scene_part_spawn
    op_lea(AbsW(slot::address(scene::MEET_B)), 2);                     // 021172 lea ($FFC200).w,a2
    TR_BSR_S(0x021176, at::actor_scene_part_spawn);                    // 021176 bsr.s actor_scene_part_spawn
    op_lea(AbsW(slot::address(scene::MEET_C)), 2);                     // 021178 lea ($FFC280).w,a2
    TR_BSR_S(0x02117C, at::actor_scene_part_spawn);                    // 02117C bsr.s actor_scene_part_spawn
    op_lea(AbsW(slot::address(scene::MEET_D)), 2);                     // 02117E lea ($FFC300).w,a2
    TR_BSR_S(0x021182, at::actor_scene_part_spawn);                    // 021182 bsr.s actor_scene_part_spawn
    op_addq_w(1, Fld(1, obj::state));                                  // 021184 addq.w #1,2(a1)
    TR_RTS();                                                          // 021188 rts
  }
  op_move_l(An(1), PreDec(7));                                         // 02118A move.l a1,-(a7)
  op_lea(AbsW(slot::address(scene::MEET_A)), 1);                       // 02118C lea ($FFC180).w,a1
  TR_JSR_L(0x021190, at::actor_meet_a_step);                           // 021190 jsr actor_meet_a_step
  op_lea(AbsW(slot::address(scene::MEET_B)), 1);                       // 021196 lea ($FFC200).w,a1
  TR_JSR_L(0x02119A, at::actor_meet_b_step);                           // 02119A jsr actor_meet_b_step
  op_lea(AbsW(slot::address(scene::MEET_C)), 1);                       // 0211A0 lea ($FFC280).w,a1
  TR_JSR_L(0x0211A4, at::actor_meet_c_step);                           // 0211A4 jsr actor_meet_c_step
  op_lea(AbsW(slot::address(scene::MEET_D)), 1);                       // 0211AA lea ($FFC300).w,a1
  TR_JSR_L(0x0211AE, at::actor_meet_d_step);                           // 0211AE jsr actor_meet_d_step
  op_movea_l(PostInc(7), 1);                                           // 0211B4 movea.l (a7)+,a1
  TR_RTS();                                                            // 0211B6 rts
}

VXM_ROUTINE(0x0211B8, actor_scene_part_spawn) {
  TR_JSR_L(0x0211B8, at::obj_clear_slot_a2);                           // 0211B8 jsr obj_clear_slot_a2
  op_move_w(Imm(PART_TYPE), Ind(2));                                   // 0211BE move.w #1,(a2)
  op_move_w(Imm(1), Disp(2, obj::events));                             // 0211C2 move.w #1,38(a2)
  op_move_b(Imm(0xFF), Disp(2, obj::priority));                        // 0211C8 move.b #$FF,24(a2)
  TR_RTS();                                                            // 0211CE rts
}

VXM_ROUTINE(0x021204, actor_meet_c_step) {
  op_lea(AbsL(rom::MEET_C_STATE_TABLE), 0);                            // 021204 lea ($021262).l,a0
  TR_BSR_W(0x02120A, at::actor_part_dispatch);                         // 02120A bsr.w actor_part_dispatch
  op_move_w(Fld(1, obj::x), AbsW(ram::player_x));                      // 02120E move.w 6(a1),($FFC006).w
  op_move_w(Fld(1, obj::y), AbsW(ram::player_y));                      // 021214 move.w 10(a1),($FFC00A).w
  TR_RTS();                                                            // 02121A rts
}

VXM_ROUTINE(0x02121C, actor_meet_a_step) {
  op_lea(AbsL(rom::MEET_A_STATE_TABLE), 0);                            // 02121C lea ($021240).l,a0
  TR_BRA(at::actor_part_dispatch);                                     // 021222 bra.s actor_part_dispatch
}

VXM_ROUTINE(0x021224, actor_meet_b_step) {
  op_lea(AbsL(rom::MEET_B_STATE_TABLE), 0);                            // 021224 lea ($021252).l,a0
  TR_BRA(at::actor_part_dispatch);                                     // 02122A bra.s actor_part_dispatch
}

VXM_ROUTINE(0x02122C, actor_meet_d_step) {
  op_lea(AbsL(rom::MEET_D_STATE_TABLE), 0);                            // 02122C lea ($02126C).l,a0
  TR_TAIL(at::actor_part_dispatch, 0);                                 // falls into actor_part_dispatch
}

VXM_ROUTINE(0x021232, actor_part_dispatch) {
  op_move_w(Fld(1, obj::state), Dn(0));                                // 021232 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // 021236 add.w d0,d0
  op_move_w(Idx(0, tr_ext(0, false, 0)), Dn(0));                       // 021238 move.w 0(a0,d0.w),d0
  TR_JMP_COMPUTED((tr_a(0) + tr_sx16(tr_d(0))) & 0xFFFFFF,             // 02123C jmp 0(a0,d0.w)
                  tr_cyc_jmp(EA_D8X));
}

VXM_ROUTINE(0x02179C, actor_flyin_scene) {
  op_tst_w(Fld(1, obj::state));                                        // 02179C tst.w 2(a1)
  if (!br(CC_NE)) {                                                    // 0217A0 bne.s $0217D2
    op_lea(AbsW(slot::address(scene::FLYIN_A)), 2);                    // 0217A2 lea ($FFC180).w,a2
    TR_JSR_L(0x0217A6, at::actor_scene_part_spawn);                    // 0217A6 jsr actor_scene_part_spawn
    op_clr_b(Disp(2, obj::priority));                                  // 0217AC clr.b 24(a2)
    op_lea(AbsW(slot::address(scene::FLYIN_B)), 2);                    // 0217B0 lea ($FFC200).w,a2
    TR_JSR_L(0x0217B4, at::actor_scene_part_spawn);                    // 0217B4 jsr actor_scene_part_spawn
    op_clr_b(Disp(2, obj::priority));                                  // 0217BA clr.b 24(a2)
    op_lea(AbsW(slot::address(scene::FLYIN_C)), 2);                    // 0217BE lea ($FFC280).w,a2
    TR_JSR_L(0x0217C2, at::actor_scene_part_spawn);                    // 0217C2 jsr actor_scene_part_spawn
    op_clr_b(Disp(2, obj::priority));                                  // 0217C8 clr.b 24(a2)
    op_addq_w(1, Fld(1, obj::state));                                  // 0217CC addq.w #1,2(a1)
    TR_RTS();                                                          // 0217D0 rts
  }
  op_move_l(An(1), PreDec(7));                                         // 0217D2 move.l a1,-(a7)
  op_lea(AbsW(slot::address(scene::FLYIN_A)), 1);                      // 0217D4 lea ($FFC180).w,a1
  TR_BSR_S(0x0217D8, at::actor_flyin_a_step);                          // 0217D8 bsr.s actor_flyin_a_step
  op_lea(AbsW(slot::address(scene::FLYIN_B)), 1);                      // 0217DA lea ($FFC200).w,a1
  TR_BSR_S(0x0217DE, at::actor_flyin_b_step);                          // 0217DE bsr.s actor_flyin_b_step
  op_lea(AbsW(slot::address(scene::FLYIN_C)), 1);                      // 0217E0 lea ($FFC280).w,a1
  TR_BSR_S(0x0217E4, at::actor_flyin_c_step);                          // 0217E4 bsr.s actor_flyin_c_step
  op_movea_l(PostInc(7), 1);                                           // 0217E6 movea.l (a7)+,a1
  TR_RTS();                                                            // 0217E8 rts
}

VXM_ROUTINE(0x0217EA, actor_flyin_a_step) {
  op_lea(AbsL(rom::FLYIN_A_STATE_TABLE), 0);                           // 0217EA lea ($02180C).l,a0
  TR_BRA(at::actor_part_dispatch);                                     // 0217F0 bra.w actor_part_dispatch
}

VXM_ROUTINE(0x0217F4, actor_flyin_b_step) {
  op_lea(AbsL(rom::FLYIN_B_STATE_TABLE), 0);                           // 0217F4 lea ($021816).l,a0
  TR_BSR_W(0x0217FA, at::actor_part_dispatch);                         // 0217FA bsr.w actor_part_dispatch
  TR_BRA(at::actor_anim_sequence_step);                                // 0217FE bra.w actor_anim_sequence_step
}

VXM_ROUTINE(0x021802, actor_flyin_c_step) {
  op_lea(AbsL(rom::FLYIN_C_STATE_TABLE), 0);                           // 021802 lea ($02181C).l,a0
  TR_BRA(at::actor_part_dispatch);                                     // 021808 bra.w actor_part_dispatch
}

VXM_ROUTINE(0x0219F0, actor_anim_sequence_step) {
  op_tst_l(Fld(1, obj::anim_sequence));                                // 0219F0 tst.l 96(a1)
  if (br(CC_EQ)) TR_RTS();                                             // 0219F4 beq.s $021A1C
  op_subq_w(1, Fld(1, obj::anim_sequence_timer));                      // 0219F6 subq.w #1,92(a1)
  if (br(CC_PL)) TR_RTS();                                             // 0219FA bpl.s $021A1C
  for (int jumps = 0;; ++jumps) {
    op_movea_l(Fld(1, obj::anim_sequence), 2);                         // 0219FC movea.l 96(a1),a2
    op_move_w(PostInc(2), Fld(1, obj::anim_sequence_timer));           // 021A00 move.w (a2)+,92(a1)
    if (br(CC_PL)) break;                                              // 021A04 bpl.s $021A0C
    op_move_l(Ind(2), Fld(1, obj::anim_sequence));                     // 021A06 move.l (a2),96(a1)
    if (jumps == SEQUENCE_JUMP_LIMIT) TR_RTS();                        // a cycle of jumps: give up for this frame
    bra();                                                             // 021A0A bra.s $0219FC
  }
  op_clr_w(Fld(1, obj::anim_timer));                                   // 021A0C clr.w 30(a1)
  op_move_l(PostInc(2), Fld(1, obj::anim_script));                     // 021A10 move.l (a2)+,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                   // 021A14 clr.w 30(a1)
  op_move_l(An(2), Fld(1, obj::anim_sequence));                        // 021A18 move.l a2,96(a1)
  TR_RTS();                                                            // 021A1C rts
}
