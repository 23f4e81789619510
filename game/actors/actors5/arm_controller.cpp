// The controller of the seven-part arm: it runs the base, the five links and
// the end part each frame in some of its steps, hands the base new step sizes
// and step routines, and waits for the base's or the end part's hold. A work
// word picks one of two mirrored variants of the sequence.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t ARM_SIDE = ram::colwave_phase_a;                // word: 0 or 1
constexpr uint32_t ARM_COUNTDOWN = ram::colwave_column_a;          // word: timed step's frames
constexpr uint32_t ARM_HARMLESS = ram::setpiece_rival_flash_timer; // word: non-zero = harmless
constexpr uint16_t LINKS = 4;             // five links
constexpr uint16_t LINK_SHIFT = 2;
constexpr uint16_t END_SHIFT = 3;
constexpr uint16_t WAIT_FRAMES = 160;

// The arm's parts sit in fixed slots 11-17: the base in leaper_guard_slot,
// the five links from leaper_slot to right_part_slot, the end part in
// set_piece_slot_17.


// The rate steps' shared tail: the step sizes D0.b, D0.b and -D0.b.
void set_steps() {
  op_move_b(Dn(0), Fld(2, obj::step));                     // 025F28 move.b d0,88(a2)
  op_move_b(Dn(0), Fld(2, obj::step_below));               // 025F2C move.b d0,89(a2)
  op_neg_b(Dn(0));                                         // 025F30 neg.b d0
  op_move_b(Dn(0), Fld(2, obj::step_above));               // 025F32 move.b d0,90(a2)
  TR_RTS();                                                // 025F36 rts
}

// The parts for one frame, in the order in which each hangs from the last;
// entered by a jump, so its return ends the controller's frame.
void run_parts() {
  op_move_l(An(1), PreDec(7));                             // 026068 move.l a1,-(a7)
  TR_JSR_L(0x02606A, at::actor_arm_step_base);             // 02606A jsr actor_arm_step_base
  TR_JSR_L(0x026070, at::actor_arm_step_links);            // 026070 jsr actor_arm_step_links
  TR_JSR_L(0x026076, at::actor_arm_step_end);              // 026076 jsr actor_arm_step_end
  op_movea_l(PostInc(7), 1);                               // 02607C movea.l (a7)+,a1
  TR_RTS();                                                // 02607E rts
}

// Counts the frames down while the parts run; at 0 the base stops and takes
// its next step routine and the end part its step, without a run this frame.
struct TimedStep {
  uint32_t at;               // entry of the step
  uint8_t base_routine;
  uint32_t local_a, local_b; // cartridge routines that set the arm's parts up
  uint8_t end_step;
};
constexpr TimedStep TIMED_A = {0x025FD8, 12, 0x025F92, 0x025F9E, 0xF0};
constexpr TimedStep TIMED_B = {0x026010, 18, 0x025FAA, 0x025FB6, 0x10};

void timed_step(const TimedStep& s) {
  const uint32_t a = s.at;
  op_subq_w(1, AbsL(ARM_COUNTDOWN));                       // +00 subq.w #1,($FF2806).l
  if (!br(CC_EQ)) {                                        // +06 beq.s +0E
    tr_charge(tr_cyc_jmp(EA_ABSL));                        // +08 jmp $026068
    run_parts();
    return;
  }
  op_clr_b(AbsW(ram::leaper_guard_slot + obj::step.offset));  // +0E clr.b ($FFC5D8).w
  op_move_b(Imm(s.base_routine), AbsW(ram::leaper_guard_slot + obj::step_routine.offset));  // +12 move.b #n,($FFC5E2).w
  op_lea(AbsW(ram::leaper_guard_slot), 2);                 // +18 lea ($FFC580).w,a2
  TR_BSR_W(a + 0x1C, s.local_a);                           // +1C bsr.w local_a
  TR_BSR_W(a + 0x20, s.local_b);                           // +20 bsr.w local_b
  op_move_b(Imm(s.end_step), AbsW(ram::set_piece_slot_17 + obj::step.offset));  // +24 move.b #n,($FFC8D8).w
  op_addq_w(1, Fld(1, obj::substate));                     // +2A addq.w #1,4(a1)
  TR_JMP_L(at::actor_clear_work_2870);                     // +2E jmp actor_clear_work_2870
}

void substate_step(uint32_t table) {
  op_move_w(Fld(1, obj::substate), Dn(0));                 // +00 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                  // +04 add.w d0,d0
  switch (table_jump(table, {0x025F0E, 0x025F1A, 0x025F38, 0x025F3E, 0x025FD8, 0x026010,
                             0x02604C})) {                 // +06 move.w/jmp table(pc,d0.w)
    case 0x025F0E:
      TR_JSR_L(0x025F0E, at::actor_arm_run_parts);         // 025F0E jsr $026068
      op_addq_w(1, Fld(1, obj::substate));                 // 025F14 addq.w #1,4(a1)
      TR_RTS();                                            // 025F18 rts
    case 0x025F38:
      op_move_b(Imm(0xFB), Dn(0));                         // 025F38 move.b #-5,d0
      bra();                                               // 025F3C bra.s $025F1E
      op_lea(AbsL(ram::leaper_guard_slot), 2);             // 025F1E lea ($FFC580).l,a2
      op_addq_w(1, Fld(1, obj::substate));                 // 025F24 addq.w #1,4(a1)
      set_steps();
      return;
    case 0x025F1A:
      op_move_b(Imm(5), Dn(0));                            // 025F1A move.b #5,d0
      op_lea(AbsL(ram::leaper_guard_slot), 2);             // 025F1E lea ($FFC580).l,a2
      op_addq_w(1, Fld(1, obj::substate));                 // 025F24 addq.w #1,4(a1)
      set_steps();
      return;
    case 0x025F3E:
      TR_JSR_L(0x025F3E, at::actor_arm_run_parts);         // 025F3E jsr $026068
      op_tst_b(AbsW(ram::set_piece_slot_17 + obj::hold.offset));  // 025F44 tst.b ($FFC8DB).w
      if (!br(CC_NE)) {                                    // 025F48 bne.s $025F54
        op_move_w(Imm(WAIT_FRAMES), AbsL(ARM_COUNTDOWN));  // 025F4A move.w #160,($FF2806).l
        TR_RTS();                                          // 025F52 rts
      }
      op_move_b(Imm(3), AbsW(ram::leaper_guard_slot + obj::step_routine.offset));  // 025F54 move.b #3,($FFC5E2).w
      op_move_b(Imm(2), Dn(0));                            // 025F5A move.b #2,d0
      op_lea(AbsW(ram::leaper_guard_slot), 2);             // 025F5E lea ($FFC580).w,a2
      TR_BSR_S(0x025F62, 0x025F28);                        // 025F62 bsr.s $025F28
      TR_BSR_S(0x025F64, 0x025F7A);                        // 025F64 bsr.s $025F7A
      TR_BSR_S(0x025F66, 0x025F86);                        // 025F66 bsr.s $025F86
      op_addq_w(1, Fld(1, obj::substate));                 // 025F68 addq.w #1,4(a1)
      TR_JMP_L(at::actor_clear_work_2870);                 // 025F6C jmp actor_clear_work_2870
    case 0x025FD8:
      timed_step(TIMED_A);
      return;
    case 0x026010:
      timed_step(TIMED_B);
      return;
    case 0x02604C:
      TR_JSR_L(0x02604C, at::actor_arm_run_parts);         // 02604C jsr $026068
      op_tst_b(AbsW(ram::leaper_guard_slot + obj::hold.offset));  // 026052 tst.b ($FFC5DB).w
      if (!br(CC_EQ)) {                                    // 026056 beq.s $026060
        op_addq_w(1, Fld(1, obj::state));                  // 026058 addq.w #1,2(a1)
        op_clr_w(Fld(1, obj::substate));                   // 02605C clr.w 4(a1)
      }
      TR_RTS();                                            // 026060 rts
    default:
      return;
  }
}

}  // namespace

VXM_ROUTINE(0x025DB4, actor_arm_controller) {
  op_tst_w(AbsL(ARM_HARMLESS));                            // 025DB4 tst.w ($FF2822).l
  if (!br(CC_EQ)) {                                        // 025DBA beq.s $025DC8
    op_bclr(Imm(4), Fld(1, obj::flags));                   // 025DBC bclr #4,39(a1)
    op_bclr(Imm(6), Fld(1, obj::flags));                   // 025DC2 bclr #6,39(a1)
  }
  op_move_w(Fld(1, obj::state), Dn(0));                    // 025DC8 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                  // 025DCC add.w d0,d0
  switch (table_jump(rom::ARM_STATE_TABLE, {0x025DE0, 0x025DE6, 0x025EB0, 0x025ECA})) {  // 025DCE move.w/jmp $025DD6(pc,d0.w)
    case 0x025DE0:
      op_addq_w(1, Fld(1, obj::state));                    // 025DE0 addq.w #1,2(a1)
      TR_RTS();                                            // 025DE4 rts
    case 0x025DE6:
      op_move_w(AbsL(ARM_SIDE), Dn(0));                    // 025DE6 move.w ($FF2802).l,d0
      op_add_w(Dn(0), Dn(0));                              // 025DEC add.w d0,d0
      if (table_jump(rom::ARM_SETUP_SIDE_TABLE, {0x025DFA}) == 0) return;  // 025DEE move.w/jmp $025DF6(pc,d0.w)
      TR_BSR_S(0x025DFA, 0x025E0C);                        // 025DFA bsr.s $025E0C
      TR_JSR_L(0x025DFC, at::actor_clear_work_2870);       // 025DFC jsr actor_clear_work_2870
      op_addq_w(1, Fld(1, obj::state));                    // 025E02 addq.w #1,2(a1)
      TR_RTS();                                            // 025E06 rts
    case 0x025EB0:
      op_move_w(AbsL(ARM_SIDE), Dn(0));                    // 025EB0 move.w ($FF2802).l,d0
      op_add_w(Dn(0), Dn(0));                              // 025EB6 add.w d0,d0
      if (table_jump(rom::ARM_NEXT_SIDE_TABLE, {0x025EC4}) == 0) return;  // 025EB8 move.w/jmp $025EC0(pc,d0.w)
      op_addq_w(1, Fld(1, obj::state));                    // 025EC4 addq.w #1,2(a1)
      TR_RTS();                                            // 025EC8 rts
    case 0x025ECA:
      op_move_w(AbsL(ARM_SIDE), Dn(0));                    // 025ECA move.w ($FF2802).l,d0
      op_add_w(Dn(0), Dn(0));                              // 025ED0 add.w d0,d0
      switch (table_jump(rom::ARM_RUN_SIDE_TABLE, {0x025EDE, 0x025EF6})) {  // 025ED2 move.w/jmp $025EDA(pc,d0.w)
        case 0x025EDE:
          substate_step(rom::ARM_SUBSTATE_TABLE_A);
          return;
        case 0x025EF6:
          substate_step(rom::ARM_SUBSTATE_TABLE_B);
          return;
        default:
          return;
      }
    default:
      return;
  }
}

// The base runs with A2 = the controller's slot.
VXM_ROUTINE(0x026084, actor_arm_step_base) {
  op_movea_l(An(1), 2);                                    // 026084 movea.l a1,a2
  op_movea_l(Imm(0xFFFF0000u | (ram::leaper_guard_slot & 0xFFFF)), 1);  // 026086 movea.l #$FFFFC580,a1
  TR_JMP_L(at::actor_dispatch_byte98);                     // 02608C jmp actor_dispatch_byte98
}

// Each link is placed on the arm of the part before it, then steps.
VXM_ROUTINE(0x026092, actor_arm_step_links) {
  op_moveq(LINKS, 3);                                      // 026092 moveq #4,d3
  op_lea(AbsW(ram::leaper_guard_slot), 2);                 // 026094 lea ($FFC580).w,a2
  op_lea(AbsW(ram::leaper_slot), 1);                       // 026098 lea ($FFC600).w,a1
  do {
    op_movem_store_l(0x0608, PreDec(7));                   // 02609C movem.l d3/a1-a2,-(a7)
    op_moveq(LINK_SHIFT, 3);                               // 0260A0 moveq #2,d3
    TR_JSR_L(0x0260A2, at::actor_place_on_arm_shifted);    // 0260A2 jsr actor_place_on_arm_shifted
    TR_JSR_L(0x0260A8, at::actor_dispatch_byte98);         // 0260A8 jsr actor_dispatch_byte98
    op_movem_load_l(PostInc(7), 0x0608);                   // 0260AE movem.l (a7)+,d3/a1-a2
    op_lea(Disp(1, 0x80), 1);                              // 0260B2 lea 128(a1),a1
    op_lea(Disp(2, 0x80), 2);                              // 0260B6 lea 128(a2),a2
  } while (op_dbf(3));                                     // 0260BA dbf d3,$02609C
  TR_RTS();                                                // 0260BE rts
}

VXM_ROUTINE(0x0260C8, actor_arm_step_end) {
  op_lea(AbsW(ram::right_part_slot), 2);                   // 0260C8 lea ($FFC800).w,a2
  op_lea(AbsW(ram::set_piece_slot_17), 1);                 // 0260CC lea ($FFC880).w,a1
  op_moveq(END_SHIFT, 3);                                  // 0260D0 moveq #3,d3
  TR_JSR_L(0x0260D2, at::actor_place_on_arm_shifted);      // 0260D2 jsr actor_place_on_arm_shifted
  TR_JMP_L(at::actor_dispatch_byte98);                     // 0260D8 jmp actor_dispatch_byte98
}
