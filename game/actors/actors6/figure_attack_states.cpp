// The later states of the figure's controller (slot $FFC180): limb swings,
// the quake that drops debris, timed pauses with their sounds, three redraws
// of the body, the vulnerable window in which the dasher is released and
// waited for, and the end of the cycle back to state 22. Each runs with
// A1 = the controller and advances its state by one when it is done.
#include "attack_common.h"

namespace {

constexpr uint32_t SND_FIGURE_ROAR = 0x042D;
constexpr uint32_t SND_LIMB_SWING = 0x026F;

// The countdown every waiting state shares: substate - 1, done at 0.
bool countdown_done() {
  op_subq_w(1, Fld(1, obj::substate));  // +0 subq.w #1,4(a1)
  return !br(CC_NE);                    // +4 bne.s (to the state's rts)
}

// One limb swing: the step index for the lead part and its two followers,
// the limb mover runs it with the rig in mode 2 and answers D0.w = 1 once
// the step has finished; the swings that end with a sound request it
// before the state advances.
void limb_swing(uint32_t base, int lead, int follower_a2, int follower_a3, uint32_t step, bool sound) {
  op_lea(AbsL(slot::address(lead)), 4);                 // +0 lea (lead).l,a4
  op_lea(AbsL(slot::address(follower_a2)), 2);          // +6 lea (follower).l,a2
  op_lea(AbsL(slot::address(follower_a3)), 3);          // +12 lea (follower).l,a3
  op_move_w(Imm(step), Dn(1));                          // +18 move.w #step,d1
  TR_BSR_W(base + 22, at::actor_figure_move_limb_029284);  // +22 bsr.w actor_figure_move_limb_029284
  op_tst_w(Dn(0));                                      // +26 tst.w d0
  if (br(CC_EQ)) TR_RTS();                              // +28 beq.s (to the rts)
  if (sound) {
    op_move_w(Imm(SND_LIMB_SWING), Dn(7));              // +30 move.w #$026F,d7
    TR_JSR_L(base + 34, at::snd_request);               // +34 jsr snd_request
  }
  op_addq_w(1, Fld(1, obj::state));                     // +30/+40 addq.w #1,2(a1)
  TR_RTS();                                             // +34/+44 rts
}

// Sets the block area, then the figure's drawer draws it and returns.
void draw_area(uint32_t area) {
  op_addq_w(1, Fld(1, obj::state));                     // +0 addq.w #1,2(a1)
  op_move_w(Imm(16), Fld(1, obj::substate));            // +4 move.w #16,4(a1)
  op_move_w(Imm(area), Fld(1, figure::block_area));     // +10 move.w #area,84(a1)
  TR_BRA(at::actor_figure_draw_block_area_028d74);      // +16 bra.w actor_figure_draw_block_area_028d74
}

}  // namespace

VXM_ROUTINE(0x029232, actor_figure_return_029232) {
  TR_RTS();  // 029232 rts
}

VXM_ROUTINE(0x029234, actor_figure_pose5_wait_029234) {
  TR_BSR_W(0x029234, at::actor_figure_rig_mode5_029750);  // 029234 bsr.w actor_figure_rig_mode5_029750
  op_subq_w(1, Fld(1, obj::substate));                    // 029238 subq.w #1,4(a1)
  if (br(CC_NE)) TR_TAIL(at::actor_figure_return_029232, 0);  // 02923C bne.s $029232
  op_move_w(Imm(16), Fld(1, obj::substate));              // 02923E move.w #16,4(a1)
  op_move_w(Imm(SND_FIGURE_ROAR), Dn(7));                 // 029244 move.w #$042D,d7
  TR_JSR_L(0x029248, at::snd_request);                    // 029248 jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                       // 02924E addq.w #1,2(a1)
  TR_RTS();                                               // 029252 rts
}

VXM_ROUTINE(0x029254, actor_count_substate_029254) {
  if (!countdown_done()) TR_RTS();  // 029254 subq.w #1,4(a1) / 029258 bne.s $02925E
  op_addq_w(1, Fld(1, obj::state));         // 02925A addq.w #1,2(a1)
  TR_RTS();                                 // 02925E rts
}

VXM_ROUTINE(0x029260, actor_figure_limb_step37_029260) {
  using namespace attack;
  return limb_swing(0x029260, LIMB_PART_A, LIMB_PART_D, LIMB_PART_C, 0x25, false);  // 029260-029282
}

VXM_ROUTINE(0x0292BE, actor_figure_limb_step38_0292be) {
  using namespace attack;
  return limb_swing(0x0292BE, LIMB_PART_A, LIMB_PART_D, LIMB_PART_C, 0x26, true);  // 0292BE-0292EA
}

VXM_ROUTINE(0x0292EC, actor_figure_limb_step39_0292ec) {
  using namespace attack;
  return limb_swing(0x0292EC, LIMB_PART_B, LIMB_PART_C, LIMB_PART_D, 0x27, false);  // 0292EC-02930E
}

VXM_ROUTINE(0x029310, actor_figure_limb_step40_029310) {
  using namespace attack;
  return limb_swing(0x029310, LIMB_PART_B, LIMB_PART_C, LIMB_PART_D, 0x28, true);  // 029310-02933C
}

VXM_ROUTINE(0x02933E, actor_figure_quake_debris_02933e) {
  op_move_w(Imm(2), AbsW(ram::shake_a_amplitude));          // 02933E move.w #2,($B3A6).w
  op_move_w(Imm(2), AbsW(ram::shake_b_amplitude));          // 029344 move.w #2,($B3B0).w
  if (!countdown_done()) TR_RTS();                  // 02934A subq.w #1,4(a1) / 02934E bne.s $02935C
  TR_BSR_S(0x029350, at::actor_figure_drop_debris_02936c);  // 029350 bsr.s actor_figure_drop_debris_02936c
  op_move_w(Imm(32), Fld(1, obj::substate));                // 029352 move.w #32,4(a1)
  op_addq_w(1, Fld(1, obj::state));                         // 029358 addq.w #1,2(a1)
  TR_RTS();                                                 // 02935C rts
}

VXM_ROUTINE(0x02945A, actor_figure_set_wait32_02945a) {
  op_move_w(Imm(32), Fld(1, obj::substate));  // 02945A move.w #32,4(a1)
  op_addq_w(1, Fld(1, obj::state));           // 029460 addq.w #1,2(a1)
  TR_RTS();                                   // 029464 rts
}

VXM_ROUTINE(0x029466, actor_figure_sound_wait_029466) {
  if (!countdown_done()) TR_RTS();    // 029466 subq.w #1,4(a1) / 02946A bne.s $029480
  op_move_w(Imm(SND_FIGURE_ROAR), Dn(7));     // 02946C move.w #$042D,d7
  TR_JSR_L(0x029470, at::snd_request);        // 029470 jsr snd_request
  op_move_w(Imm(32), Fld(1, obj::substate));  // 029476 move.w #32,4(a1)
  op_addq_w(1, Fld(1, obj::state));           // 02947C addq.w #1,2(a1)
  TR_RTS();                                   // 029480 rts
}

VXM_ROUTINE(0x029482, actor_figure_pose4_wait_029482) {
  op_move_w(Imm(4), Dn(7));                              // 029482 move.w #4,d7
  TR_BSR_W(0x029486, at::actor_figure_rig_029754);       // 029486 bsr.w actor_figure_rig_029754
  if (!countdown_done()) TR_RTS();               // 02948A subq.w #1,4(a1) / 02948E bne.s $029494
  op_addq_w(1, Fld(1, obj::state));                      // 029490 addq.w #1,2(a1)
  TR_RTS();                                              // 029494 rts
}

VXM_ROUTINE(0x029496, actor_figure_next_state_029496) {
  op_addq_w(1, Fld(1, obj::state));  // 029496 addq.w #1,2(a1)
  TR_RTS();                          // 02949A rts
}

VXM_ROUTINE(0x02949C, actor_figure_draw_area9_02949c) {
  return draw_area(9);  // 02949C-0294AC
}

VXM_ROUTINE(0x0294B0, actor_figure_draw_area7_0294b0) {
  return draw_area(7);  // 0294B0-0294C0
}

VXM_ROUTINE(0x0294C4, actor_figure_draw_area8_0294c4) {
  return draw_area(8);  // 0294C4-0294D4
}

VXM_ROUTINE(0x0294D8, actor_figure_vulnerable_0294d8) {
  op_bset(Imm(6), Fld(1, obj::flags));  // 0294D8 bset #6,39(a1)
  op_clr_w(Fld(1, obj::damage));        // 0294DE clr.w 62(a1)
  op_addq_w(1, Fld(1, obj::state));     // 0294E2 addq.w #1,2(a1)
  TR_RTS();                             // 0294E6 rts
}

VXM_ROUTINE(0x0294E8, actor_figure_wait_dasher_0294e8) {
  op_tst_w(AbsL(attack::DASHER_LIVE));  // 0294E8 tst.w ($FF2800).l
  if (br(CC_NE)) TR_RTS();              // 0294EE bne.s $0294F4
  op_addq_w(1, Fld(1, obj::state));     // 0294F0 addq.w #1,2(a1)
  TR_RTS();                             // 0294F4 rts
}

VXM_ROUTINE(0x0294F6, actor_figure_release_dasher_0294f6) {
  op_move_w(Imm(1), AbsL(attack::DASHER_LIVE));  // 0294F6 move.w #1,($FF2800).l
  op_addq_w(1, Fld(1, obj::state));              // 0294FE addq.w #1,2(a1)
  TR_JMP_L(at::actor_create_dasher_029570);      // 029502 jmp actor_create_dasher_029570
}

VXM_ROUTINE(0x029508, actor_figure_guarded_029508) {
  op_clr_w(Fld(1, obj::damage));              // 029508 clr.w 62(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));        // 02950C bclr #6,39(a1)
  op_move_w(Imm(16), Fld(1, obj::substate));  // 029512 move.w #16,4(a1)
  op_addq_w(1, Fld(1, obj::state));           // 029518 addq.w #1,2(a1)
  TR_RTS();                                   // 02951C rts
}

VXM_ROUTINE(0x02951E, actor_figure_cycle_end_02951e) {
  TR_BSR_W(0x02951E, at::actor_figure_rig_mode5_029750);   // 02951E bsr.w actor_figure_rig_mode5_029750
  if (!countdown_done()) TR_RTS();                 // 029522 subq.w #1,4(a1) / 029526 bne.s $029556
  op_tst_w(AbsW(ram::player_hp));                          // 029528 tst.w ($C040).w
  if (!br(CC_MI)) {                                        // 02952C bmi.s $029546
    op_bset(Imm(0), AbsW(ram::palette_dirty));             // 02952E bset #0,($B075).w
    op_lea(AbsL(rom::FIGURE_PALETTE), 3);                  // 029534 lea ($090CFC).l,a3
    op_lea(AbsL(ram::palette_buffer + 2 * 32), 2);         // 02953A lea ($FFF6C0).l,a2
    TR_JSR_L(0x029540, at::pal_copy_16);                   // 029540 jsr pal_copy_16
  }
  op_clr_w(Fld(1, obj::damage));                           // 029546 clr.w 62(a1)
  op_move_w(Imm(48), Fld(1, obj::substate));               // 02954A move.w #48,4(a1)
  op_move_w(Imm(22), Fld(1, obj::state));                  // 029550 move.w #22,2(a1)
  TR_RTS();                                                // 029556 rts
}
