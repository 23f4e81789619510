// The contest set piece's step groups: four groups of ten members, each given
// a step code per frame by a selector and run through its step entry, and the
// two move sequences that drive groups b (the rival's side) and d (the
// player's side) over several frames by their members' done flags.
#include "game/actors/actors7/setpiece.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr uint16_t D5_D7_A4_A6 = 0x70E0;  // movem mask
constexpr uint16_t BOTH_ARRIVED = 0xFFFF;

// The rival's move sequence, inline behind its table.
constexpr uint32_t B_WAIT = 0x02B830, B_RUN_5 = 0x02B85C, B_RUN_6 = 0x02B862, B_RUN_7 = 0x02B868,
                   B_RESTART = 0x02B86E, B_PAUSE_SET = 0x02B8AC, B_PAUSE = 0x02B8D8;

}  // namespace

VXM_ROUTINE(0x02B778, stepgroup_run_a) {
  op_lea(AbsL(rom::STEPGROUP_A_MEMBERS), 4);                      // 02B778 lea $02BA00,a4
  op_lea(AbsL(rom::STEPGROUP_A_PARTNERS), 5);                     // 02B77E lea $02BAA0,a5
  op_lea(AbsL(rom::STEPGROUP_A_SELECTORS), 6);                    // 02B784 lea $02BB40,a6
  TR_BRA(at::stepgroup_run);                                      // 02B78A bra.s stepgroup_run
}

VXM_ROUTINE(0x02B78C, stepgroup_run_b) {
  op_lea(AbsL(rom::STEPGROUP_B_MEMBERS), 4);                      // 02B78C lea $02BA28,a4
  op_lea(AbsL(rom::STEPGROUP_B_PARTNERS), 5);                     // 02B792 lea $02BAC8,a5
  op_lea(AbsL(rom::STEPGROUP_B_SELECTORS), 6);                    // 02B798 lea $02BB6C,a6
  TR_BRA(at::stepgroup_run);                                      // 02B79E bra.s stepgroup_run
}

VXM_ROUTINE(0x02B7A0, stepgroup_run_c) {
  op_lea(AbsL(rom::STEPGROUP_C_MEMBERS), 4);                      // 02B7A0 lea $02BA50,a4
  op_lea(AbsL(rom::STEPGROUP_C_PARTNERS), 5);                     // 02B7A6 lea $02BAF0,a5
  op_lea(AbsL(rom::STEPGROUP_C_SELECTORS), 6);                    // 02B7AC lea $02BB90,a6
  TR_BRA(at::stepgroup_run);                                      // 02B7B2 bra.s stepgroup_run
}

VXM_ROUTINE(0x02B7B4, stepgroup_run_d) {
  op_lea(AbsL(rom::STEPGROUP_D_MEMBERS), 4);                      // 02B7B4 lea $02BA78,a4
  op_lea(AbsL(rom::STEPGROUP_D_PARTNERS), 5);                     // 02B7BA lea $02BB18,a5
  op_lea(AbsL(rom::STEPGROUP_D_SELECTORS), 6);                    // 02B7C0 lea $02BBBC,a6
  TR_TAIL(at::stepgroup_run, 0);                                  // falls into stepgroup_run
}

// D7.w = selector. Every member gets its step code and runs its step entry;
// a member whose entry frees its slot still counts as a pass.
VXM_ROUTINE(0x02B7C6, stepgroup_run) {
  op_move_w(Imm(9), Dn(6));                                       // 02B7C6 move.w #9,d6
  op_moveq(0, 5);                                                 // 02B7CA moveq #0,d5
  op_move_l(An(1), PreDec(7));                                    // 02B7CC move.l a1,-(a7)
  do {
    op_move_w(Dn(5), Dn(1));                                      // 02B7CE move.w d5,d1
    op_lsl_w(2, 1);                                               // 02B7D0 lsl.w #2,d1
    op_movea_l(Idx(4, tr_ext(1, false, 0)), 1);                   // 02B7D2 movea.l 0(a4,d1.w),a1
    op_movea_l(Idx(5, tr_ext(1, false, 0)), 2);                   // 02B7D6 movea.l 0(a5,d1.w),a2
    op_move_w(Dn(7), Dn(1));                                      // 02B7DA move.w d7,d1
    op_add_w(Dn(1), Dn(1));                                       // 02B7DC add.w d1,d1
    op_add_w(Dn(1), Dn(1));                                       // 02B7DE add.w d1,d1
    op_movea_l(Idx(6, tr_ext(1, false, 0)), 3);                   // 02B7E0 movea.l 0(a6,d1.w),a3
    op_move_w(Dn(5), Dn(1));                                      // 02B7E4 move.w d5,d1
    op_move_b(Idx(3, tr_ext(1, false, 0)), Dn(2));                // 02B7E6 move.b 0(a3,d1.w),d2
    op_move_b(Dn(2), Fld(1, obj::step_routine));                  // 02B7EA move.b d2,98(a1)
    op_movem_store_l(D5_D7_A4_A6, PreDec(7));                     // 02B7EE movem.l d5-d7/a4-a6,-(a7)
    TR_JSR_L(0x02B7F2, at::actor_dispatch_byte98);                // 02B7F2 jsr actor_dispatch_byte98
    op_movem_load_l(PostInc(7), D5_D7_A4_A6);                     // 02B7F8 movem.l (a7)+,d5-d7/a4-a6
    op_addq_w(1, Dn(5));                                          // 02B7FC addq.w #1,d5
  } while (op_dbf(6));                                            // 02B7FE dbf d6,$02B7CE
  op_movea_l(PostInc(7), 1);                                      // 02B802 movea.l (a7)+,a1
  TR_RTS();                                                       // 02B804 rts
}

namespace {

void group_b_wait_tail() {
  op_move_w(Imm(4), Dn(7));                                       // 02B852 move.w #4,d7
  TR_JMP_L(at::stepgroup_run_b);                                  // 02B856 jmp stepgroup_run_b
}

// Selector 4 while waiting; bit 6 of the commands starts the sequence, bit 4
// only forgets earlier reports.
void group_b_wait() {
  op_btst(Imm(6), Fld(1, setpiece::commands_b));                  // 02B830 btst #6,98(a1)
  if (!br(CC_EQ)) {                                               // 02B836 beq.s $02B844
    op_clr_w(AbsL(setpiece::done_b));                             // 02B838 clr.w $FF2816
    op_addq_w(1, Fld(1, setpiece::group_b_state));                // 02B83E addq.w #1,90(a1)
    bra();                                                        // 02B842 bra.s $02B852
  } else {
    op_btst(Imm(4), Fld(1, setpiece::commands_b));                // 02B844 btst #4,98(a1)
    if (!br(CC_EQ))                                               // 02B84A beq.s $02B852
      op_clr_w(AbsL(setpiece::done_b));                           // 02B84C clr.w $FF2816
  }
  group_b_wait_tail();
}

// D0.w = selector: runs group b and moves on once both members arrived.
void group_b_run_until_done() {
  op_move_w(Dn(0), Dn(7));                                        // 02B874 move.w d0,d7
  TR_BSR_W(0x02B876, at::stepgroup_run_b);                        // 02B876 bsr.w stepgroup_run_b
  op_cmpi_w(BOTH_ARRIVED, AbsL(setpiece::done_b));                // 02B87A cmpi.w #$FFFF,$FF2816
  if (br(CC_NE)) TR_RTS();                                        // 02B882 bne.s $02B88E
  op_addq_w(1, Fld(1, setpiece::group_b_state));                  // 02B884 addq.w #1,90(a1)
  op_clr_w(AbsL(setpiece::done_b));                               // 02B888 clr.w $FF2816
  TR_RTS();                                                       // 02B88E rts
}

// The three run states: move.w #n,d0 / bra.s $02B874.
void group_b_run(int selector) {
  op_move_w(Imm(selector), Dn(0));                                // 02B85C/02B862/02B868 move.w #n,d0
  bra();                                                          // +4 bra.s $02B874
  group_b_run_until_done();
}

void group_b_restart() {
  op_clr_w(Fld(1, setpiece::group_b_state));                      // 02B86E clr.w 90(a1)
  bra();                                                          // 02B872 bra.s $02B852
  group_b_wait_tail();
}

void group_b_pause_set() {
  op_move_w(Imm(6), Dn(7));                                       // 02B8AC move.w #6,d7
  TR_BSR_W(0x02B8B0, at::stepgroup_run_b);                        // 02B8B0 bsr.w stepgroup_run_b
  op_move_w(Imm(8), AbsL(setpiece::timer_b));                     // 02B8B4 move.w #8,$FF281A
  op_addq_w(1, Fld(1, setpiece::group_b_state));                  // 02B8BC addq.w #1,90(a1)
  TR_RTS();                                                       // 02B8C0 rts
}

void group_b_pause() {
  op_move_w(Imm(6), Dn(7));                                       // 02B8D8 move.w #6,d7
  TR_BSR_W(0x02B8DC, at::stepgroup_run_b);                        // 02B8DC bsr.w stepgroup_run_b
  op_subq_w(1, AbsL(setpiece::timer_b));                          // 02B8E0 subq.w #1,$FF281A
  if (br(CC_NE)) TR_RTS();                                        // 02B8E6 bne.s $02B8EC
  op_addq_w(1, Fld(1, setpiece::group_b_state));                  // 02B8E8 addq.w #1,90(a1)
  TR_RTS();                                                       // 02B8EC rts
}

}  // namespace

// Below state 11 the rival's side is a plain run of group b with the caller's
// selector; from then on the move sequence in +90 chooses.
VXM_ROUTINE(0x02B808, setpiece_group_state) {
  op_cmpi_w(11, Fld(1, obj::state));                              // 02B808 cmpi.w #11,2(a1)
  if (!br(CC_GE)) TR_BRA(at::stepgroup_run_b);                    // 02B80E bge.s $02B814 / 02B810 bra.w stepgroup_run_b
  op_move_w(Fld(1, setpiece::group_b_state), Dn(0));              // 02B814 move.w 90(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 02B818 add.w d0,d0
  switch (table_jump(rom::SETPIECE_GROUP_B_STATES,
                     {B_WAIT, B_RUN_5, B_RUN_6, B_RUN_7, B_RESTART, B_PAUSE_SET, B_PAUSE})) {  // 02B81A-02B821
    case B_WAIT: return group_b_wait();
    case B_RUN_5: return group_b_run(5);
    case B_RUN_6: return group_b_run(6);
    case B_RUN_7: return group_b_run(7);
    case B_RESTART: return group_b_restart();
    case B_PAUSE_SET: return group_b_pause_set();
    case B_PAUSE: return group_b_pause();
    default: return;
  }
}

// ---- The player side's move sequence: one entry per state ----------------------------

VXM_ROUTINE(0x02B8EE, stepgroup_d_countdown) {
  op_move_w(Imm(3), Dn(7));                                       // 02B8EE move.w #3,d7
  TR_BSR_W(0x02B8F2, at::stepgroup_run_d);                        // 02B8F2 bsr.w stepgroup_run_d
  op_subq_w(1, AbsL(setpiece::timer_d));                          // 02B8F6 subq.w #1,$FF281C
  if (br(CC_NE)) TR_RTS();                                        // 02B8FC bne.s $02B902
  op_addq_w(1, Fld(1, setpiece::group_d_state));                  // 02B8FE addq.w #1,94(a1)
  TR_RTS();                                                       // 02B902 rts
}

VXM_ROUTINE(0x02B904, stepgroup_d_wait_input) {
  op_btst(Imm(6), Fld(1, setpiece::commands_d));                  // 02B904 btst #6,99(a1)
  if (br(CC_NE)) TR_TAIL(at::stepgroup_d_advance, 0);             // 02B90A bne.s stepgroup_d_advance
  op_btst(Imm(4), Fld(1, setpiece::commands_d));                  // 02B90C btst #4,99(a1)
  if (br(CC_NE)) TR_TAIL(at::stepgroup_d_clear_done, 0);          // 02B912 bne.s stepgroup_d_clear_done
  TR_TAIL(at::stepgroup_d_run_1, 0);                              // falls into stepgroup_d_run_1
}

VXM_ROUTINE(0x02B914, stepgroup_d_run_1) {
  op_move_w(Imm(1), Dn(7));                                       // 02B914 move.w #1,d7
  TR_BRA(at::stepgroup_run_d);                                    // 02B918 bra.w stepgroup_run_d
}

VXM_ROUTINE(0x02B91C, stepgroup_d_advance) {
  op_clr_w(AbsL(setpiece::done_d));                               // 02B91C clr.w $FF2818
  op_addq_w(1, Fld(1, setpiece::group_d_state));                  // 02B922 addq.w #1,94(a1)
  TR_BRA(at::stepgroup_d_run_1);                                  // 02B926 bra.s stepgroup_d_run_1
}

VXM_ROUTINE(0x02B928, stepgroup_d_clear_done) {
  op_clr_w(AbsL(setpiece::done_d));                               // 02B928 clr.w $FF2818
  TR_BRA(at::stepgroup_d_run_1);                                  // 02B92E bra.s stepgroup_d_run_1
}

VXM_ROUTINE(0x02B930, stepgroup_d_run_2) {
  op_move_w(Imm(2), Dn(0));                                       // 02B930 move.w #2,d0
  TR_BRA(at::stepgroup_d_run_until_done_sound);                   // 02B934 bra.s stepgroup_d_run_until_done_sound
}

VXM_ROUTINE(0x02B936, stepgroup_d_run_3) {
  op_move_w(Imm(3), Dn(0));                                       // 02B936 move.w #3,d0
  TR_BRA(at::stepgroup_d_run_until_done);                         // 02B93A bra.s stepgroup_d_run_until_done
}

VXM_ROUTINE(0x02B93C, stepgroup_d_run_4) {
  op_move_w(Imm(4), Dn(0));                                       // 02B93C move.w #4,d0
  TR_BRA(at::stepgroup_d_run_until_done);                         // 02B940 bra.s stepgroup_d_run_until_done
}

VXM_ROUTINE(0x02B942, stepgroup_d_restart) {
  op_clr_w(Fld(1, setpiece::group_d_state));                      // 02B942 clr.w 94(a1)
  TR_BRA(at::stepgroup_d_run_1);                                  // 02B946 bra.s stepgroup_d_run_1
}

VXM_ROUTINE(0x02B948, stepgroup_d_run_until_done) {
  op_move_w(Dn(0), Dn(7));                                        // 02B948 move.w d0,d7
  TR_BSR_W(0x02B94A, at::stepgroup_run_d);                        // 02B94A bsr.w stepgroup_run_d
  op_cmpi_w(BOTH_ARRIVED, AbsL(setpiece::done_d));                // 02B94E cmpi.w #$FFFF,$FF2818
  if (br(CC_NE)) TR_RTS();                                        // 02B956 bne.s $02B962
  op_addq_w(1, Fld(1, setpiece::group_d_state));                  // 02B958 addq.w #1,94(a1)
  op_clr_w(AbsL(setpiece::done_d));                               // 02B95C clr.w $FF2818
  TR_RTS();                                                       // 02B962 rts
}

VXM_ROUTINE(0x02B964, stepgroup_d_run_until_done_sound) {
  op_move_w(Dn(0), Dn(7));                                        // 02B964 move.w d0,d7
  TR_BSR_W(0x02B966, at::stepgroup_run_d);                        // 02B966 bsr.w stepgroup_run_d
  op_cmpi_w(BOTH_ARRIVED, AbsL(setpiece::done_d));                // 02B96A cmpi.w #$FFFF,$FF2818
  if (br(CC_NE)) TR_RTS();                                        // 02B972 bne.s $02B988
  op_addq_w(1, Fld(1, setpiece::group_d_state));                  // 02B974 addq.w #1,94(a1)
  op_clr_w(AbsL(setpiece::done_d));                               // 02B978 clr.w $FF2818
  op_move_w(Imm(0x0238), Dn(7));                                  // 02B97E move.w #$0238,d7
  TR_JSR_L(0x02B982, at::snd_request);                            // 02B982 jsr snd_request
  TR_RTS();                                                       // 02B988 rts
}
