// The step log: a leader records its step once per frame in a 256-entry ring,
// and followers take the entry recorded last or one a delay back as their own
// step before they advance.
#include "game/common/game_common.h"

namespace {

// obj.step = the entry D0.b recordings back; Z set when it is 0.
void fetch_body() {
  op_moveq(0, 1);                                          // +00 moveq #0,d1
  op_move_b(AbsL(ram::step_log_count), Dn(1));         // +02 move.b ($FF2870).l,d1
  op_sub_b(Dn(0), Dn(1));                                  // +08 sub.b d0,d1
  op_lea(AbsL(ram::step_log), 2);                      // +0A lea ($FF2874).l,a2
  op_move_b(Idx(2, tr_ext(1, false, 0)), Fld(1, obj::step));  // +10 move.b 0(a2,d1.w),88(a1)
}

// The leader stands on its parent's pixel position, keeping its own fractions.
void lead_body() {
  op_move_w(Fld(2, obj::x), Fld(1, obj::x));               // +00 move.w 6(a2),6(a1)
  op_move_w(Fld(2, obj::y), Fld(1, obj::y));               // +06 move.w 10(a2),10(a1)
}

}  // namespace

// After entry 255 the next one written is entry 0.
VXM_ROUTINE(0x0269AE, actor_step_log_record) {
  op_moveq(0, 1);                                          // 0269AE moveq #0,d1
  op_move_b(AbsL(ram::step_log_count), Dn(1));         // 0269B0 move.b ($FF2870).l,d1
  op_lea(AbsL(ram::step_log), 2);                      // 0269B6 lea ($FF2874).l,a2
  op_move_b(Fld(1, obj::step), Idx(2, tr_ext(1, false, 0)));  // 0269BC move.b 88(a1),0(a2,d1.w)
  op_addq_b(1, AbsL(ram::step_log_count));             // 0269C2 addq.b #1,($FF2870).l
  TR_RTS();                                                // 0269C8 rts
}

VXM_ROUTINE(0x026A00, actor_step_log_fetch) {
  fetch_body();                                    // 026A00-026A10
  TR_RTS();                                                // 026A16 rts
}

VXM_ROUTINE(0x0269F6, actor_step_log_fetch_delayed) {
  op_move_b(Fld(1, obj::step_delay), Dn(0));               // 0269F6 move.b 99(a1),d0
  bra();                                                   // 0269FA bra.s $026A00
  TR_TAIL(at::actor_step_log_fetch, 0);
}

VXM_ROUTINE(0x0269FC, actor_step_log_fetch_last) {
  op_move_b(Imm(1), Dn(0));                                // 0269FC move.b #1,d0
  TR_TAIL(at::actor_step_log_fetch, 0);                    // falls into actor_step_log_fetch
}

// Fetch, then advance with phase 0 and take the frame.
VXM_ROUTINE(0x0269D4, actor_step_log_replay) {
  fetch_body();                                    // 0269D4-0269E4
  TR_JSR_L(0x0269EA, at::actor_step_add_phase0);           // 0269EA jsr actor_step_add_phase0
  TR_JMP_L(at::actor_step_frame_from_table);               // 0269F0 jmp actor_step_frame_from_table
}

VXM_ROUTINE(0x0269CA, actor_step_log_replay_delayed) {
  op_move_b(Fld(1, obj::step_delay), Dn(0));               // 0269CA move.b 99(a1),d0
  bra();                                                   // 0269CE bra.s $0269D4
  TR_TAIL(at::actor_step_log_replay, 0);
}

VXM_ROUTINE(0x0269D0, actor_step_log_replay_last) {
  op_move_b(Imm(1), Dn(0));                                // 0269D0 move.b #1,d0
  TR_TAIL(at::actor_step_log_replay, 0);                   // falls into actor_step_log_replay
}

VXM_ROUTINE(0x0268EE, actor_step_log_follow_last) {
  TR_JSR_L(0x0268EE, at::actor_step_log_fetch_last);       // 0268EE jsr actor_step_log_fetch_last
  bra();                                                   // 0268F4 bra.s $0268FC
  TR_TAIL(at::actor_step_advance_0268fc, 0);
}

VXM_ROUTINE(0x0268F6, actor_step_log_follow_delayed) {
  TR_JSR_L(0x0268F6, at::actor_step_log_fetch_delayed);    // 0268F6 jsr actor_step_log_fetch_delayed
  TR_TAIL(at::actor_step_advance_0268fc, 0);               // falls into actor_step_advance
}

// Records the previous frame's step, then advances by the one picked now.
VXM_ROUTINE(0x0268B4, actor_step_lead_pick) {
  lead_body();                                     // 0268B4-0268BA
  TR_JSR_L(0x0268C0, at::actor_step_log_record);           // 0268C0 jsr actor_step_log_record
  bra();                                                   // 0268C6 bra.s $0268A2
  TR_TAIL(at::actor_step_pick_and_advance, 0);
}

VXM_ROUTINE(0x0268C8, actor_step_lead) {
  lead_body();                                     // 0268C8-0268CE
  TR_JSR_L(0x0268D4, at::actor_step_log_record);           // 0268D4 jsr actor_step_log_record
  bra();                                                   // 0268DA bra.s $0268A8
  TR_TAIL(at::actor_step_advance_phase0, 0);
}
