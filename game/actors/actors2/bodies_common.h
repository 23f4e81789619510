// What the second actor subsystem's bodies, targets and parts share beyond
// the game's names. The helpers hold instruction runs without calls (a call
// must be written in the routine itself, so that an unwind leaves the
// routine); their listing comments give offsets from the run's first
// instruction.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

// Plane B's x from the object's x: the whole long, then 80 pixels left. The
// caller adds its jitter to the pixel word.
inline void plane_b_x_from_object() {
  op_move_l(Fld(1, obj::x), AbsW(ram::plane_b_x));  // +00 move.l 6(a1),($B1B8).w
  op_subi_w(80, AbsW(ram::plane_b_x));              // +06 subi.w #80,($B1B8).w
}

// Plane B's y: the object's y negated, then 352 pixels down.
inline void plane_b_y_from_object() {
  op_move_l(Fld(1, obj::y), Dn(0));                 // +00 move.l 10(a1),d0
  op_neg_l(Dn(0));                                  // +04 neg.l d0
  op_move_l(Dn(0), AbsW(ram::plane_b_y));           // +06 move.l d0,($B1BC).w
  op_addi_w(0x160, AbsW(ram::plane_b_y));           // +0A addi.w #$160,($B1BC).w
}

// Plane B's whole placement with a jitter of random_value & 3.
inline void place_plane_b_shaken() {
  plane_b_x_from_object();                          // +00
  op_move_w(AbsW(ram::random_value), Dn(0));        // +0C move.w ($B05E).w,d0
  op_andi_w(3, Dn(0));                              // +10 andi.w #3,d0
  op_add_w(Dn(0), AbsW(ram::plane_b_x));            // +14 add.w d0,($B1B8).w
  plane_b_y_from_object();                          // +18
}

// A destroyed hidden box: state 2, damage and hit points 0. The caller then
// awards the points.
inline void hidden_box_destroyed() {
  op_move_w(Imm(2), Fld(1, obj::state));            // +00 move.w #2,2(a1)
  op_clr_w(Fld(1, obj::damage));                    // +06 clr.w 62(a1)
  op_clr_w(Fld(1, obj::hp));                        // +0A clr.w 64(a1)
}

// An invisible box that hurts the player and can be attacked, 16 x 32, with
// contact damage 16; the caller then scales 512 hit points.
inline void hidden_box_setup() {
  op_move_w(Imm(0x00D0), Fld(1, obj::events));      // +00 move.w #$00D0,38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));           // +06 move.b #1,28(a1)
  op_move_l(Imm(0x00100020), Fld(1, obj::box_w));   // +0C move.l #$00100020,54(a1)
  op_move_w(Imm(16), Fld(1, obj::contact_damage));  // +14 move.w #16,68(a1)
  op_move_w(Imm(0x0200), AbsW(ram::scaled_hit_points));  // +1A move.w #$0200,($B178).w
}

// A fresh type-11 explosion at the box's pixel position plus a random offset
// of 0-31 right and 0-31 down, drifting left at 5 pixels per frame.
inline void place_near_explosion() {
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));        // +00 move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));        // +06 move.w 10(a1),10(a2)
  op_move_l(Imm(0xFFFB0000), Fld(2, obj::x_vel));   // +0C move.l #$FFFB0000,14(a2)
  op_move_w(AbsW(ram::random_value), Dn(0));        // +14 move.w ($B05E).w,d0
  op_andi_w(0x1F, Dn(0));                           // +18 andi.w #$1F,d0
  op_add_w(Dn(0), Fld(2, obj::x));                  // +1C add.w d0,6(a2)
  op_move_w(AbsW(ram::random_value), Dn(0));        // +20 move.w ($B05E).w,d0
  op_lsr_w(3, 0);                                   // +24 lsr.w #3,d0
  op_andi_w(0x1F, Dn(0));                           // +26 andi.w #$1F,d0
  op_add_w(Dn(0), Fld(2, obj::y));                  // +2A add.w d0,10(a2)
}

// The breakaway parts' launch: no longer hurting or attackable, moving at
// +8.0 / -3.0 pixels per frame.
inline void breakaway_launch_velocity() {
  op_move_w(Imm(0x0001), Fld(1, obj::events));       // +00 move.w #1,38(a1)
  op_move_l(Imm(0x00080000), Fld(1, obj::x_vel));     // +06 move.l #$00080000,14(a1)
  op_move_l(Imm(0xFFFD0000), Fld(1, obj::y_vel));     // +0E move.l #$FFFD0000,18(a1)
}

// After util_next_random: a random change of both velocities (bit 13 of the
// number picks the x direction), drags of -1/32 of the new velocities, the
// flight timer and state 3.
inline void breakaway_random_launch() {
  op_move_w(AbsW(ram::random_value), Dn(0));          // +00 move.w ($B05E).w,d0
  op_andi_l(0x3F00, Dn(0));                           // +04 andi.l #$3F00,d0
  op_subi_l(0x2000, Dn(0));                           // +0A subi.l #$2000,d0
  op_move_w(AbsW(ram::random_value), Dn(0));          // +10 move.w ($B05E).w,d0
  op_add_l(Dn(0), Dn(0));                             // +14 add.l d0,d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                // +16 add.l d0,14(a1)
  op_move_w(AbsW(ram::random_value), Dn(1));          // +1A move.w ($B05E).w,d1
  op_lsl_w(4, 1);                                     // +1E lsl.w #4,d1
  op_andi_l(0x1F00, Dn(1));                           // +20 andi.l #$1F00,d1
  op_subi_l(0x1000, Dn(1));                           // +26 subi.l #$1000,d1
  op_add_l(Dn(1), Dn(1));                             // +2C add.l d1,d1
  op_add_l(Dn(1), Fld(1, obj::y_vel));                // +2E add.l d1,18(a1)
  op_move_l(Fld(1, obj::x_vel), Dn(0));               // +32 move.l 14(a1),d0
  op_asr_l(5, 0);                                     // +36 asr.l #5,d0
  op_neg_l(Dn(0));                                    // +38 neg.l d0
  op_move_l(Dn(0), Fld(1, breakaway::x_drag));        // +3A move.l d0,104(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));               // +3E move.l 18(a1),d0
  op_asr_l(5, 0);                                     // +42 asr.l #5,d0
  op_neg_l(Dn(0));                                    // +44 neg.l d0
  op_move_l(Dn(0), Fld(1, breakaway::y_drag));        // +46 move.l d0,108(a1)
  op_clr_w(Fld(1, obj::timer));                       // +4A clr.w 80(a1)
  op_move_w(Imm(3), Fld(1, obj::state));              // +4E move.w #3,2(a1)
}

// A flight frame's velocity step by the drags.
inline void breakaway_apply_drag() {
  op_move_l(Fld(1, breakaway::x_drag), Dn(0));        // +00 move.l 104(a1),d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                // +04 add.l d0,14(a1)
  op_move_l(Fld(1, breakaway::y_drag), Dn(0));        // +08 move.l 108(a1),d0
  op_add_l(Dn(0), Fld(1, obj::y_vel));                // +0C add.l d0,18(a1)
}

// The parts' dispatch on their state word: 0 set-up, 1 rest, 2 launch,
// anything else flight.
enum class BreakawayState { setup, rest, launch, flight };
inline BreakawayState breakaway_dispatch() {
  op_move_w(Fld(1, obj::state), Dn(0));               // +00 move.w 2(a1),d0
  if (br(CC_EQ)) return BreakawayState::setup;        // +04 beq.s set-up
  op_subq_w(1, Dn(0));                                // +06 subq.w #1,d0
  if (br(CC_EQ)) return BreakawayState::rest;         // +08 beq.s rest
  op_subq_w(1, Dn(0));                                // +0A subq.w #1,d0
  if (br(CC_EQ)) return BreakawayState::launch;       // +0C beq.s launch
  bra();                                              // +0E bra.w flight
  return BreakawayState::flight;
}

// A flight frame's count: answers whether the 180th flight frame has come
// (the caller then frees the slot).
inline bool breakaway_flight_over() {
  op_addq_w(1, Fld(1, obj::timer));                   // +00 addq.w #1,80(a1)
  op_cmpi_w(180, Fld(1, obj::timer));                 // +04 cmpi.w #180,80(a1)
  return !br(CC_LT);                                  // +0A blt.s on
}

// Answers whether random_value & 7 is 0: the one frame in about eight on
// which the caller runs its cartridge routine.
inline bool random_one_in_eight() {
  op_move_w(AbsW(ram::random_value), Dn(0));          // +00 move.w ($B05E).w,d0
  op_andi_w(7, Dn(0));                                // +04 andi.w #7,d0
  return !br(CC_NE);                                  // +08 bne.s rts
}

// An animation script started from its first entry.
inline void start_animation(uint32_t script) {
  op_move_l(Imm(script), Fld(1, obj::anim_script));   // +00 move.l #script,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                  // +08 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                  // +0C clr.w 32(a1)
}
