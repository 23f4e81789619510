// Parts that rest where their owner put them until the owner writes state 2,
// then break away: launched at +8.0 / -3.0 pixels per frame, they fly for
// 180 frames and free their slot. In flight the cartridge's routine runs in
// about one frame in eight (random_value & 7 = 0), and the spinning parts
// call their rest code again through its address, which the interpreter
// runs from the cartridge.
// Listing addresses are counted from each entry by instruction lengths.
#include "bodies_common.h"

// An attackable part with its own hit points; launched without a random
// change, it slows by a fixed step each frame.
VXM_ROUTINE(0x017C36, actor_breakaway_spinner) {
  BreakawayState s = breakaway_dispatch();                               // 017C36 dispatch on the state
  if (s == BreakawayState::setup) {
    op_move_w(Imm(0x00D0), Fld(1, obj::events));                        // 017C48 move.w #$00D0,38(a1)
    op_move_w(Imm(0x0080), AbsW(ram::scaled_hit_points));                // 017C4E move.w #$0080,($B178).w
    TR_JSR_L(0x017C54, at::util_scale_hit_points);                       // 017C54 jsr util_scale_hit_points
    op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));            // 017C5A move.w ($B178).w,64(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                               // 017C60 move.w #1,2(a1)
    s = BreakawayState::rest;
  }
  if (s == BreakawayState::rest) {
    op_move_w(Fld(1, breakaway::phase), Dn(0));                          // 017C66 move.w 82(a1),d0
    op_andi_w(0xF0, Dn(0));                                              // 017C6A andi.w #$F0,d0
    op_lsr_w(2, 0);                                                      // 017C6E lsr.w #2,d0
    op_move_l(PcTable(rom::BREAKAWAY_SPINNER_FRAMES, 0), Dn(0));         // 017C70 move.l $017CE6(pc,d0.w),d0
    op_move_w(Dn(0), Fld(1, obj::facing));                               // 017C74 move.w d0,26(a1)
    op_swap(0);                                                          // 017C78 swap d0
    op_move_w(Dn(0), Fld(1, obj::frame));                                // 017C7A move.w d0,22(a1)
    TR_RTS();                                                            // 017C7E rts
  }
  if (s == BreakawayState::launch) {
    op_move_w(Imm(0x0001), Fld(1, obj::events));                         // 017C80 move.w #1,38(a1)
    op_clr_w(Fld(1, obj::hp));                                           // 017C86 clr.w 64(a1)
    op_move_l(Imm(0x00080000), Fld(1, obj::x_vel));                      // 017C8A move.l #$00080000,14(a1)
    op_move_l(Imm(0xFFFD0000), Fld(1, obj::y_vel));                      // 017C92 move.l #$FFFD0000,18(a1)
    op_clr_w(Fld(1, obj::timer));                                        // 017C9A clr.w 80(a1)
    op_move_w(Imm(3), Fld(1, obj::state));                               // 017C9E move.w #3,2(a1)
  }
  if (breakaway_flight_over()) TR_JMP_L(at::obj_clear_slot_a1);        // 017CA4 timer, blt.s $017CB6 / 017CB0 jmp obj_clear_slot_a1
  op_addq_w(8, Fld(1, breakaway::phase));                                // 017CB6 addq.w #8,82(a1)
  TR_JSR_L(0x017CBA, at::breakaway_spinner_rest);                        // 017CBA jsr $017C66
  op_subi_l(0x3000, Fld(1, obj::x_vel));                                 // 017CC0 subi.l #$3000,14(a1)
  op_addi_l(0x1000, Fld(1, obj::y_vel));                                 // 017CC8 addi.l #$1000,18(a1)
  if (!random_one_in_eight()) TR_RTS();                                  // 017CD0 random_value & 7, bne.s $017CE0
  TR_JSR_L(0x017CDA, at::breakaway_spinner_flight_017f20);               // 017CDA jsr $017F20
  TR_RTS();                                                              // 017CE0 rts
}

// Shows one of 16 frames by its phase at rest; launched with a random change
// and a drag, it spins in flight.
VXM_ROUTINE(0x017D26, actor_breakaway_debris) {
  BreakawayState s = breakaway_dispatch();                               // 017D26 dispatch on the state
  if (s == BreakawayState::setup) {
    op_move_w(Imm(1), Fld(1, obj::state));                               // 017D38 move.w #1,2(a1)
    s = BreakawayState::rest;
  }
  if (s == BreakawayState::rest) {
    op_move_w(Fld(1, breakaway::phase), Dn(0));                          // 017D3E move.w 82(a1),d0
    op_subq_w(8, Dn(0));                                                 // 017D42 subq.w #8,d0
    op_andi_w(0xF0, Dn(0));                                              // 017D44 andi.w #$F0,d0
    op_lsr_w(2, 0);                                                      // 017D48 lsr.w #2,d0
    op_lea(PcRel(rom::BREAKAWAY_DEBRIS_FRAMES), 0);                      // 017D4A lea $017E0E(pc),a0
    op_move_l(Idx(0, tr_ext(0, false, 0)), Dn(0));                       // 017D4E move.l (a0,d0.w),d0
    op_move_w(Dn(0), Fld(1, obj::facing));                               // 017D52 move.w d0,26(a1)
    op_swap(0);                                                          // 017D56 swap d0
    op_move_w(Dn(0), Fld(1, obj::frame));                                // 017D58 move.w d0,22(a1)
    TR_RTS();                                                            // 017D5C rts
  }
  if (s == BreakawayState::launch) {
    breakaway_launch_velocity();                                         // 017D5E harmless, +8.0 / -3.0
    TR_JSR_L(0x017D74, at::util_next_random);                            // 017D74 jsr util_next_random
    breakaway_random_launch();                                           // 017D7A random change, drags, state 3
  }
  if (breakaway_flight_over()) TR_JMP_L(at::obj_clear_slot_a1);        // 017DCE timer, blt.s $017DE0 / 017DDA jmp obj_clear_slot_a1
  op_addq_w(8, Fld(1, breakaway::phase));                                // 017DE0 addq.w #8,82(a1)
  TR_JSR_L(0x017DE4, at::breakaway_debris_rest);                         // 017DE4 jsr $017D3E
  breakaway_apply_drag();                                                // 017DEA velocities += drags
  if (!random_one_in_eight()) TR_RTS();                                  // 017DFA random_value & 7, bne.s $017E0A
  TR_JSR_L(0x017E04, at::breakaway_flight_017f32);                       // 017E04 jsr $017F32
  TR_RTS();                                                              // 017E0A rts
}

// Blinks on frame 218 at rest; flies like the debris without spinning, so
// it keeps the hidden byte of its last rest frame.
VXM_ROUTINE(0x017E4E, actor_breakaway_blinker) {
  BreakawayState s = breakaway_dispatch();                               // 017E4E dispatch on the state
  if (s == BreakawayState::setup) {
    op_move_w(Imm(1), Fld(1, obj::state));                               // 017E60 move.w #1,2(a1)
    s = BreakawayState::rest;
  }
  if (s == BreakawayState::rest) {
    op_not_b(Fld(1, obj::hidden));                                       // 017E66 not.b 28(a1)
    op_move_w(Imm(218), Fld(1, obj::frame));                             // 017E6A move.w #218,22(a1)
    TR_RTS();                                                            // 017E70 rts
  }
  if (s == BreakawayState::launch) {
    breakaway_launch_velocity();                                         // 017E72 harmless, +8.0 / -3.0
    TR_JSR_L(0x017E88, at::util_next_random);                            // 017E88 jsr util_next_random
    breakaway_random_launch();                                           // 017E8E random change, drags, state 3
  }
  if (breakaway_flight_over()) TR_JMP_L(at::obj_clear_slot_a1);        // 017EE2 timer, blt.s $017EF4 / 017EEE jmp obj_clear_slot_a1
  breakaway_apply_drag();                                                // 017EF4 velocities += drags
  if (!random_one_in_eight()) TR_RTS();                                  // 017F04 random_value & 7, bne.s $017F14
  TR_JSR_L(0x017F0E, at::breakaway_flight_017f32);                       // 017F0E jsr $017F32
  TR_RTS();                                                              // 017F14 rts
}
