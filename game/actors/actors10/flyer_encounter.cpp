// The flyer encounter's controller: an invisible object that keeps homing
// flyers coming into the side slots 10 and 16 on their own countdowns,
// brings in the trail flyer, goes on feeding the sides while the trail flyer
// fights, and frees itself once all three slots are empty.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t START = 0x03912C;
constexpr uint32_t FIRST_WAIT = 0x039156;
constexpr uint32_t SECOND_LEAD_IN = 0x03916A;
constexpr uint32_t BRING_TRAIL_FLYER = 0x03917E;
constexpr uint32_t WATCH = 0x0391B0;
constexpr uint32_t FINAL_WAIT = 0x0391D6;

constexpr uint32_t SIDE_SLOT_1 = 0xFF000000u | ram::strider_master_slot;
constexpr uint32_t TRAIL_SLOT = 0xFF000000u | ram::trail_flyer_slot;
constexpr uint32_t SIDE_FLYER_TYPE = 231, TRAIL_FLYER_TYPE = 232;
constexpr uint32_t TRAIL_DYING = 4, TRAIL_ENTERING = 1;
constexpr uint32_t ENTRY_X = 0x01600000;  // 352.0: right of the screen
constexpr uint32_t LEAD_IN_WAIT = 120;

// The side flyers' spawner; states 0-3 reach it by JSR through the image.
constexpr uint32_t SPAWN_SIDE_FLYERS = at::setpiece_spawn_side_flyers;

// The spawner's code, which state 4 runs by branching into it: for each
// side slot a new homing flyer when its countdown runs out, unless the slot
// already holds one. The two slots are written out as the code stands, each
// with its own hook site.
void spawn_side_flyers_code() {
  op_movea_l(Imm(SIDE_SLOT_1), 2);                           // 0390AE movea.l #$FFFFC500,a2
  op_cmpi_w(SIDE_FLYER_TYPE, Ind(2));                        // 0390B4 cmpi.w #231,(a2)
  if (!br(CC_EQ)) {                                          // 0390B8 beq.s $0390EC
    op_subq_w(1, Fld(1, encounter::spawn_timer_1));          // 0390BA subq.w #1,80(a1)
    if (!br(CC_PL)) {                                        // 0390BE bpl.s $0390EC
      op_move_w(Imm(SIDE_FLYER_TYPE), Ind(2));               // 0390C0 move.w #231,(a2)
      op_clr_l(Fld(2, obj::state));                          // 0390C4 clr.l 2(a2)
      op_move_l(Imm(ENTRY_X), Fld(2, obj::x));               // 0390C8 move.l #$01600000,6(a2)
      TR_HOOK(0x0390D0);                                     // the view's edge shift may move x
      op_clr_l(Fld(2, obj::x_vel));                          // 0390D0 clr.l 14(a2)
      op_clr_l(Fld(2, obj::y_vel));                          // 0390D4 clr.l 18(a2)
      op_clr_w(Fld(2, obj::events));                         // 0390D8 clr.w 38(a2)
      op_move_w(AbsW(ram::random_value), Dn(0));             // 0390DC move.w ($B05E).w,d0
      op_andi_w(0xFF, Dn(0));                                // 0390E0 andi.w #$FF,d0
      op_move_w(Dn(0), Fld(2, obj::y));                      // 0390E4 move.w d0,10(a2)
      op_move_w(Dn(6), Fld(1, encounter::spawn_timer_1));    // 0390E8 move.w d6,80(a1)
    }
  }
  op_movea_l(Imm(0xFF000000u | ram::right_part_slot), 2);              // 0390EC movea.l #$FFFFC800,a2
  op_cmpi_w(SIDE_FLYER_TYPE, Ind(2));                        // 0390F2 cmpi.w #231,(a2)
  if (!br(CC_EQ)) {                                          // 0390F6 beq.s $03912A
    op_subq_w(1, Fld(1, encounter::spawn_timer_2));          // 0390F8 subq.w #1,82(a1)
    if (!br(CC_PL)) {                                        // 0390FC bpl.s $03912A
      op_move_w(Imm(SIDE_FLYER_TYPE), Ind(2));               // 0390FE move.w #231,(a2)
      op_clr_l(Fld(2, obj::state));                          // 039102 clr.l 2(a2)
      op_move_l(Imm(ENTRY_X), Fld(2, obj::x));               // 039106 move.l #$01600000,6(a2)
      TR_HOOK(0x03910E);                                     // the view's edge shift may move x
      op_clr_l(Fld(2, obj::x_vel));                          // 03910E clr.l 14(a2)
      op_clr_l(Fld(2, obj::y_vel));                          // 039112 clr.l 18(a2)
      op_clr_w(Fld(2, obj::events));                         // 039116 clr.w 38(a2)
      op_move_w(AbsW(ram::random_value), Dn(0));             // 03911A move.w ($B05E).w,d0
      op_andi_w(0xFF, Dn(0));                                // 03911E andi.w #$FF,d0
      op_move_w(Dn(0), Fld(2, obj::y));                      // 039122 move.w d0,10(a2)
      op_move_w(Dn(7), Fld(1, encounter::spawn_timer_2));    // 039126 move.w d7,82(a1)
    }
  }
  TR_RTS();                                                  // 03912A rts
}

void start() {
  op_move_b(Imm(1), Fld(1, obj::hidden));                              // 03912C move.b #1,28(a1)
  op_clr_w(Fld(1, obj::events));                                       // 039132 clr.w 38(a1)
  op_move_w(Imm(30), Fld(1, encounter::spawn_timer_1));                // 039136 move.w #30,80(a1)
  op_move_w(Imm(10), Fld(1, encounter::spawn_timer_2));                // 03913C move.w #10,82(a1)
  op_moveq(30, 6);                                                     // 039142 moveq #30,d6
  op_moveq(15, 7);                                                     // 039144 moveq #15,d7
  TR_BSR_W(0x039146, SPAWN_SIDE_FLYERS);                               // 039146 bsr.w $0390AE
  op_move_w(Imm(LEAD_IN_WAIT), Fld(1, encounter::spawn_timer_1));      // 03914A move.w #120,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 039150 addq.w #1,2(a1)
  TR_RTS();                                                            // 039154 rts
}

void first_wait() {
  op_moveq(30, 6);                                                     // 039156 moveq #30,d6
  op_moveq(15, 7);                                                     // 039158 moveq #15,d7
  TR_BSR_W(0x03915A, SPAWN_SIDE_FLYERS);                               // 03915A bsr.w $0390AE
  op_subq_w(1, Fld(1, encounter::spawn_timer_1));                      // 03915E subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                             // 039162 bpl.s $039168
  op_addq_w(1, Fld(1, obj::state));                                    // 039164 addq.w #1,2(a1)
  TR_RTS();                                                            // 039168 rts
}

void second_lead_in() {
  op_moveq(30, 6);                                                     // 03916A moveq #30,d6
  op_moveq(15, 7);                                                     // 03916C moveq #15,d7
  TR_BSR_W(0x03916E, SPAWN_SIDE_FLYERS);                               // 03916E bsr.w $0390AE
  op_move_w(Imm(LEAD_IN_WAIT), Fld(1, encounter::spawn_timer_1));      // 039172 move.w #120,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                    // 039178 addq.w #1,2(a1)
  TR_RTS();                                                            // 03917C rts
}

void bring_trail_flyer() {
  op_moveq(80, 6);                                                     // 03917E moveq #80,d6
  op_moveq(65, 7);                                                     // 039180 moveq #65,d7
  TR_BSR_W(0x039182, SPAWN_SIDE_FLYERS);                               // 039182 bsr.w $0390AE
  op_subq_w(1, Fld(1, encounter::spawn_timer_1));                      // 039186 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                             // 03918A bpl.s $0391AE
  op_movea_l(Imm(TRAIL_SLOT), 2);                                      // 03918C movea.l #$FFFFCB00,a2
  op_move_w(Imm(TRAIL_FLYER_TYPE), Ind(2));                            // 039192 move.w #232,(a2)
  op_clr_l(Fld(2, obj::state));                                        // 039196 clr.l 2(a2)
  op_move_w(Imm(352), Fld(2, obj::x));                                 // 03919A move.w #352,6(a2)
  TR_HOOK(0x0391A0);                                                   // the view's edge shift may move x
  op_move_w(Imm(80), Fld(2, obj::y));                                  // 0391A0 move.w #80,10(a2)
  op_clr_w(Fld(2, obj::events));                                       // 0391A6 clr.w 38(a2)
  op_addq_w(1, Fld(1, obj::state));                                    // 0391AA addq.w #1,2(a1)
  TR_RTS();                                                            // 0391AE rts
}

// While the trail flyer lives and is not dying; no side flyers during its
// entry run.
void watch() {
  op_tst_w(AbsW(TRAIL_SLOT));                                          // 0391B0 tst.w ($CB00).w
  if (!br(CC_EQ)) {                                                    // 0391B4 beq.s $0391D0
    op_cmpi_w(TRAIL_DYING, AbsW(TRAIL_SLOT + 2));                      // 0391B6 cmpi.w #4,($CB02).w
    if (!br(CC_EQ)) {                                                  // 0391BC beq.s $0391D0
      op_cmpi_w(TRAIL_ENTERING, AbsW(TRAIL_SLOT + 2));                 // 0391BE cmpi.w #1,($CB02).w
      if (br(CC_EQ)) TR_RTS();                                         // 0391C4 beq.s $0391D4
      op_moveq(120, 6);                                                // 0391C6 moveq #120,d6
      op_move_w(Imm(180), Dn(7));                                      // 0391C8 move.w #180,d7
      tr_charge(CYC_BRANCH);                                           // 0391CC bra.w $0390AE
      return spawn_side_flyers_code();
    }
  }
  op_addq_w(1, Fld(1, obj::state));                                    // 0391D0 addq.w #1,2(a1)
  TR_RTS();                                                            // 0391D4 rts
}

void final_wait() {
  op_tst_w(AbsW(SIDE_SLOT_1));                                         // 0391D6 tst.w ($C500).w
  if (br(CC_NE)) TR_RTS();                                             // 0391DA bne.s $0391EE
  op_tst_w(AbsW(ram::right_part_slot));                                // 0391DC tst.w ($C800).w
  if (br(CC_NE)) TR_RTS();                                             // 0391E0 bne.s $0391EE
  op_tst_w(AbsW(TRAIL_SLOT));                                          // 0391E2 tst.w ($CB00).w
  if (br(CC_NE)) TR_RTS();                                             // 0391E6 bne.s $0391EE
  TR_JMP_L(at::obj_delete);                                            // 0391E8 jmp obj_delete
}

}  // namespace

VXM_ROUTINE(0x039094, setpiece_flyer_encounter) {
  const uint32_t target = state_table_target(rom::FLYER_ENCOUNTER_STATE_TABLE);  // 039094-03909D
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                     // 03909E jmp $0390A2(pc,d0.w)
  switch (target) {
    case START: return start();
    case FIRST_WAIT: return first_wait();
    case SECOND_LEAD_IN: return second_lead_in();
    case BRING_TRAIL_FLYER: return bring_trail_flyer();
    case WATCH: return watch();
    case FINAL_WAIT: return final_wait();
    default: glue_hybrid_jmp(target);
  }
}
