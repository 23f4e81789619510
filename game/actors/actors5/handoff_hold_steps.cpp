// Hand-off and hold steps of objects that hang on one another. A hand-off
// passes the object's step to its parent and raises the parent's hold flag
// while the counter lies on one side of $40. A hold keeps the object still
// while its counter lies in a window of eight values; the chain variants hold
// only while the slot before holds too. On release the object clears its
// hold flag and goes on with the step whose address is in A4.
#include "game/common/game_common.h"

namespace {

constexpr uint8_t HANDOFF_EDGE = 0x40;
constexpr uint16_t STEP_SOUND = 0x0275;
constexpr uint16_t HANDOFF_PACE = 3;  // one frame in four
constexpr uint16_t HOLD_PACE = 7;     // one frame in eight

// Sound on the frames whose counter has the paced bits clear.
void paced_sound(uint32_t at, uint16_t pace) {
  op_move_w(AbsW(ram::frame_counter), Dn(7));              // +00 move.w ($FFB000).w,d7
  op_andi_w(pace, Dn(7));                                  // +04 andi.w #pace,d7
  if (br(CC_NE)) return;                                   // +08 bne.s
  op_move_w(Imm(STEP_SOUND), Dn(7));                       // +0A move.w #$0275,d7
  TR_JSR_L(at + 0x0E, at::snd_request);                    // +0E jsr snd_request
}

// The parent's hold flag first, then the step.
void hand_off() {
  op_move_b(Imm(1), Fld(2, obj::hold));                    // +08 move.b #1,91(a2)
  op_move_b(Fld(1, obj::step), Fld(2, obj::step));         // +0E move.b 88(a1),88(a2)
  TR_RTS();                                                // +14 rts
}

// Holding: the sound, then the flag; the continuation does not run.
void hold(uint32_t at) {
  paced_sound(at + 0x10, HOLD_PACE);                       // +10..+1E
  op_move_b(Imm(1), Fld(1, obj::hold));                    // +24 move.b #1,91(a1)
  TR_RTS();                                                // +2A rts
}

// The counter on the side of $40 that `sound_cc` names asks for the sound;
// on the other side the parent takes the step.
void handoff(uint32_t at, int sound_cc) {
  op_cmpi_b(HANDOFF_EDGE, Fld(1, obj::counter));           // +00 cmpi.b #$40,96(a1)
  if (!br(sound_cc)) {                                     // +06 bcc.s / blt.s +16
    hand_off();                                            // +08..+14
    return;
  }
  paced_sound(at + 0x16, HANDOFF_PACE);                    // +16..+24
  TR_RTS();                                                // +2A rts
}

void release() {
  op_move_b(Imm(0), Fld(1, obj::hold));                    // +00 move.b #0,91(a1)
  TR_JMP_COMPUTED(tr_a(4) & 0xFFFFFF, tr_cyc_jmp(EA_IND)); // +06 jmp (a4)
}

}  // namespace

VXM_ROUTINE(0x026764, actor_step_handoff_low) { handoff(0x026764, CC_CC); }   // bcc.s: $40-$FF unsigned
VXM_ROUTINE(0x026790, actor_step_handoff_high) { handoff(0x026790, CC_LT); }  // blt.s: $80-$3F signed

VXM_ROUTINE(0x026740, actor_step_handoff_low_advance) {
  TR_BSR_W(0x026740, at::actor_step_handoff_low);          // 026740 bsr.w actor_step_handoff_low
  TR_BRA(at::actor_step_advance);                          // 026744 bra.w actor_step_advance
}

VXM_ROUTINE(0x026748, actor_step_handoff_low_advance_phase0) {
  TR_BSR_W(0x026748, at::actor_step_handoff_low);          // 026748 bsr.w actor_step_handoff_low
  TR_JMP_L(at::actor_step_advance_phase0);                 // 02674C jmp actor_step_advance_phase0
}

VXM_ROUTINE(0x026752, actor_step_handoff_high_advance) {
  TR_BSR_W(0x026752, at::actor_step_handoff_high);         // 026752 bsr.w actor_step_handoff_high
  TR_BRA(at::actor_step_advance);                          // 026756 bra.w actor_step_advance
}

VXM_ROUTINE(0x02675A, actor_step_handoff_high_advance_phase0) {
  TR_BSR_W(0x02675A, at::actor_step_handoff_high);         // 02675A bsr.w actor_step_handoff_high
  TR_JMP_L(at::actor_step_advance_phase0);                 // 02675E jmp actor_step_advance_phase0
}

// Holds at $80-$87 (unsigned).
VXM_ROUTINE(0x02680A, actor_step_hold_window_80) {
  op_cmpi_b(0x80, Fld(1, obj::counter));                   // 02680A cmpi.b #$80,96(a1)
  if (br(CC_CS)) TR_TAIL(at::actor_step_release_80, 0);    // 026810 bcs.s actor_step_release_80
  op_cmpi_b(0x88, Fld(1, obj::counter));                   // 026812 cmpi.b #$88,96(a1)
  if (br(CC_CC)) TR_TAIL(at::actor_step_release_80, 0);    // 026818 bcc.s actor_step_release_80
  hold(0x02680A);
}

VXM_ROUTINE(0x026836, actor_step_release_80) { release(); }

// Holds at $F8-$FF (-8 to -1).
VXM_ROUTINE(0x026844, actor_step_hold_window_f8) {
  op_cmpi_b(0xF8, Fld(1, obj::counter));                   // 026844 cmpi.b #$F8,96(a1)
  if (br(CC_LT)) TR_TAIL(at::actor_step_release_f8, 0);    // 02684A blt.s actor_step_release_f8
  op_cmpi_b(0x00, Fld(1, obj::counter));                   // 02684C cmpi.b #0,96(a1)
  if (br(CC_GE)) TR_TAIL(at::actor_step_release_f8, 0);    // 026852 bge.s actor_step_release_f8
  hold(0x026844);
}

VXM_ROUTINE(0x026870, actor_step_release_f8) { release(); }

// The slot before (A3) not holding releases at once.
VXM_ROUTINE(0x026804, actor_step_hold_after_80) {
  op_tst_b(Fld(3, obj::hold));                             // 026804 tst.b 91(a3)
  if (br(CC_EQ)) TR_TAIL(at::actor_step_release_80, 0);    // 026808 beq.s actor_step_release_80
  TR_TAIL(at::actor_step_hold_window_80, 0);               // falls into actor_step_hold_window_80
}

VXM_ROUTINE(0x02683E, actor_step_hold_after_f8) {
  op_tst_b(Fld(3, obj::hold));                             // 02683E tst.b 91(a3)
  if (br(CC_EQ)) TR_TAIL(at::actor_step_release_f8, 0);    // 026842 beq.s actor_step_release_f8
  TR_TAIL(at::actor_step_hold_window_f8, 0);               // falls into actor_step_hold_window_f8
}

VXM_ROUTINE(0x0267DA, actor_step_chain_80) {
  op_lea(Disp(1, -0x80), 3);                               // 0267DA lea -128(a1),a3
  TR_JMP_L(at::actor_step_hold_after_80);                  // 0267DE jmp actor_step_hold_after_80
}

VXM_ROUTINE(0x0267EA, actor_step_chain_f8) {
  op_lea(Disp(1, -0x80), 3);                               // 0267EA lea -128(a1),a3
  TR_JMP_L(at::actor_step_hold_after_f8);                  // 0267EE jmp actor_step_hold_after_f8
}

VXM_ROUTINE(0x0267BC, actor_step_hold_80_lead) {
  op_lea(AbsL(at::actor_step_lead), 4);                    // 0267BC lea actor_step_lead,a4
  TR_BRA(at::actor_step_hold_window_80);                   // 0267C2 bra.s actor_step_hold_window_80
}

VXM_ROUTINE(0x0267CC, actor_step_hold_f8_lead) {
  op_lea(AbsL(at::actor_step_lead), 4);                    // 0267CC lea actor_step_lead,a4
  TR_BRA(at::actor_step_hold_window_f8);                   // 0267D2 bra.s actor_step_hold_window_f8
}

VXM_ROUTINE(0x0267D4, actor_step_chain_80_replay) {
  op_lea(AbsL(at::actor_step_log_replay_last), 4);         // 0267D4 lea actor_step_log_replay_last,a4
  TR_TAIL(at::actor_step_chain_80, 0);                     // falls into actor_step_chain_80
}

VXM_ROUTINE(0x0267E4, actor_step_chain_f8_replay) {
  op_lea(AbsL(at::actor_step_log_replay_last), 4);         // 0267E4 lea actor_step_log_replay_last,a4
  TR_TAIL(at::actor_step_chain_f8, 0);                     // falls into actor_step_chain_f8
}

VXM_ROUTINE(0x0267F4, actor_step_chain_80_follow) {
  op_lea(AbsL(at::actor_step_log_follow_last), 4);         // 0267F4 lea actor_step_log_follow_last,a4
  TR_BRA(at::actor_step_chain_80);                         // 0267FA bra.s actor_step_chain_80
}

VXM_ROUTINE(0x0267FC, actor_step_chain_f8_follow) {
  op_lea(AbsL(at::actor_step_log_follow_last), 4);         // 0267FC lea actor_step_log_follow_last,a4
  TR_BRA(at::actor_step_chain_f8);                         // 026802 bra.s actor_step_chain_f8
}
