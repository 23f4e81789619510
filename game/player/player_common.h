// Instruction sequences that the player's state handlers repeat: the calls
// of the support routines, the charged move on a button release, the pad
// tests, the computed call through a seven-word terrain table, and the
// overcharge and hurt tests that end most handlers. Each is written once
// here; a listing comment gives the instruction as an offset from the start
// of the sequence, and the caller's comment gives the address range of its
// copy.
//
// A sequence answers true when the handler must leave at once: an unwind
// passed through one of its calls, or it jumped on to another routine.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace player {

// Bits of pad_held / pad_pressed the handlers test.
constexpr uint32_t PAD_DOWN = 1;
constexpr uint32_t PAD_JUMP = 4;
constexpr uint32_t PAD_ATTACK = 6;
constexpr uint32_t PAD_LEFT_RIGHT = 0x0C;
constexpr uint32_t PAD_CHARGE_RELEASE = 0x60;
// obj.charge_time from which a handler overloads the player.
constexpr uint32_t OVERCHARGE_TIME = 1800;

// jsr (target).l at pc (6 bytes).
inline bool jsr_l(CallSite& site, uint32_t pc, uint32_t target) {
  return tr_jsr(site, pc, target, pc + 6, tr_cyc_jsr(EA_ABSL));
}
// A branch on to another entry; the routine ends there.
inline bool tail(uint32_t target, uint32_t cycles) {
  tr_charge(cycles);
  dispatch_tail_call(target);
  return true;
}

// player_solid_test, player_solid_stop (12 bytes).
inline bool solid_contact(uint32_t pc) {
  static CallSite test, stop;
  if (jsr_l(test, pc, at::player_solid_test)) return true;      // +00 jsr player_solid_test
  return jsr_l(stop, pc + 6, at::player_solid_stop);             // +06 jsr player_solid_stop
}

// player_update_charge (6 bytes).
inline bool update_charge(uint32_t pc) {
  static CallSite site;
  return jsr_l(site, pc, at::player_update_charge);              // +00 jsr player_update_charge
}

// The charged move on a release of button bit 5 or 6: the move's routine
// keeps D0, so a state that differs afterwards means a move started, whose
// handler runs in this one's place (28 bytes).
inline bool charged_move(uint32_t pc, bool table_b) {
  static CallSite move_a, move_b;
  op_move_b(Fld(1, obj::pad_released), Dn(0));                   // +00 move.b 89(a1),d0
  op_andi_b(PAD_CHARGE_RELEASE, Dn(0));                          // +04 andi.b #$60,d0
  if (br(CC_EQ)) return false;                                   // +08 beq.s +1C
  op_move_w(Fld(1, obj::state), Dn(0));                          // +0A move.w 2(a1),d0
  if (table_b) {
    if (jsr_l(move_b, pc + 0x0E, at::player_charged_move_b)) return true;  // +0E jsr player_charged_move_b
  } else {
    if (jsr_l(move_a, pc + 0x0E, at::player_charged_move_a)) return true;  // +0E jsr player_charged_move_a
  }
  op_cmp_w(Fld(1, obj::state), Dn(0));                           // +14 cmp.w 2(a1),d0
  if (br(CC_NE)) return tail(at::player_redispatch, 0);          // +18 bne.w player_redispatch
  return false;
}

// player_terrain_step_full, player_sensor3_tile_action (12 bytes).
inline bool terrain_step_full(uint32_t pc) {
  static CallSite step, action;
  if (jsr_l(step, pc, at::player_terrain_step_full)) return true;          // +00 jsr player_terrain_step_full
  return jsr_l(action, pc + 6, at::player_sensor3_tile_action);            // +06 jsr player_sensor3_tile_action
}

// player_probe_4, player_probe_4_resolve, player_sensor4_tile_action (18 bytes).
inline bool sensor4_step(uint32_t pc) {
  static CallSite probe, resolve, action;
  if (jsr_l(probe, pc, at::player_probe_4)) return true;                   // +00 jsr player_probe_4
  if (jsr_l(resolve, pc + 6, at::player_probe_4_resolve)) return true;     // +06 jsr player_probe_4_resolve
  return jsr_l(action, pc + 12, at::player_sensor4_tile_action);           // +0C jsr player_sensor4_tile_action
}

// bsr.w to one of the caller's transition stubs (4 bytes).
inline bool bsr_stub(uint32_t pc, uint32_t stub) {
  return tr_jsr_computed(pc, stub, pc + 4, CYC_BSR);
}

// The direction bits of pad_held in D0, before a branch on them: with
// move.b / andi.b (8 bytes) or with the mask loaded first (6 bytes).
inline void pad_mask(uint32_t mask) {
  op_move_b(AbsW(ram::pad_held), Dn(0));                         // +00 move.b ($FFB070).w,d0
  op_andi_b(mask, Dn(0));                                        // +04 andi.b #mask,d0
}
inline void pad_mask_q(uint32_t mask) {
  op_moveq(static_cast<int32_t>(mask), 0);                       // +00 moveq #mask,d0
  op_and_b(AbsW(ram::pad_held), Dn(0));                          // +02 and.b ($FFB070).w,d0
}

// The jump button: with Down held on ground of kind 12 or 13 the drop
// through it, else the jump (46 bytes).
inline bool jump_or_drop_by_kind(uint32_t pc, uint32_t drop, uint32_t jump) {
  op_btst(Imm(PAD_JUMP), AbsW(ram::pad_pressed));                // +00 btst #4,($FFB071).w
  if (br(CC_EQ)) return false;                                   // +06 beq.s +2E
  bool dropping = false;
  op_btst(Imm(PAD_DOWN), AbsW(ram::pad_held));                   // +08 btst #1,($FFB070).w
  if (!br(CC_EQ)) {                                              // +0E beq.s +2A
    op_cmpi_w(12, AbsL(ram::sensor3_kind));                      // +10 cmpi.w #12,($FF3896).l
    if (br(CC_EQ)) {                                             // +18 beq.s +24
      dropping = true;
    } else {
      op_cmpi_w(13, AbsL(ram::sensor3_kind));                    // +1A cmpi.w #13,($FF3896).l
      dropping = !br(CC_NE);                                     // +22 bne.s +2A
    }
  }
  if (dropping) {
    if (bsr_stub(pc + 0x24, drop)) return true;                  // +24 bsr.w drop
    bra();                                                       // +28 bra.s +2E
    return false;
  }
  return bsr_stub(pc + 0x2A, jump);                              // +2A bsr.w jump
}
// The same where Down always drops (26 bytes).
inline bool jump_or_drop(uint32_t pc, uint32_t drop, uint32_t jump) {
  op_btst(Imm(PAD_JUMP), AbsW(ram::pad_pressed));                // +00 btst #4,($FFB071).w
  if (br(CC_EQ)) return false;                                   // +06 beq.s +1A
  op_btst(Imm(PAD_DOWN), AbsW(ram::pad_held));                   // +08 btst #1,($FFB070).w
  if (!br(CC_EQ)) {                                              // +0E beq.s +16
    if (bsr_stub(pc + 0x10, drop)) return true;                  // +10 bsr.w drop
    bra();                                                       // +14 bra.s +1A
    return false;
  }
  return bsr_stub(pc + 0x16, jump);                              // +16 bsr.w jump
}

// The computed call through a seven-word table of signed offsets, indexed
// by the class word at `index` (16 bytes): D2 = class × 2, D0 = the table's
// word, JSR to the table plus D0. The target returns into the handler.
inline bool terrain_table(uint32_t pc, uint32_t table, uint32_t index) {
  op_move_w(AbsL(index), Dn(2));                                 // +00 move.w (index).l,d2
  op_add_w(Dn(2), Dn(2));                                        // +06 add.w d2,d2
  op_move_w(PcTable(table, 2), Dn(0));                           // +08 move.w table(pc,d2.w),d0
  uint32_t target = (table + tr_sx16(tr_d(0))) & 0xFFFFFFu;
  return tr_jsr_computed(pc + 0x0C, target, pc + 0x10,           // +0C jsr table(pc,d0.w)
                         tr_cyc_jsr(EA_PCD8X));
}
// The same for a table beyond the reach of an 8-bit displacement: the table
// is addressed through A0 (20 bytes).
inline bool terrain_table_a0(uint32_t pc, uint32_t table, uint32_t index) {
  op_lea(PcRel(table), 0);                                       // +00 lea table(pc),a0
  op_move_w(AbsL(index), Dn(2));                                 // +04 move.w (index).l,d2
  op_add_w(Dn(2), Dn(2));                                        // +0A add.w d2,d2
  op_move_w(Idx(0, tr_ext(2, false, 0)), Dn(0));                 // +0C move.w (a0,d2.w),d0
  uint32_t target = (tr_a(0) + tr_sx16(tr_d(0))) & 0xFFFFFFu;
  return tr_jsr_computed(pc + 0x10, target, pc + 0x14,           // +10 jsr (a0,d0.w)
                         tr_cyc_jsr(EA_D8X));
}

// The same through an absolute LEA (22 bytes).
inline bool terrain_table_abs(uint32_t pc, uint32_t table, uint32_t index) {
  op_lea(AbsL(table), 0);                                        // +00 lea (table).l,a0
  op_move_w(AbsL(index), Dn(2));                                 // +06 move.w (index).l,d2
  op_add_w(Dn(2), Dn(2));                                        // +0C add.w d2,d2
  op_move_w(Idx(0, tr_ext(2, false, 0)), Dn(0));                 // +0E move.w (a0,d2.w),d0
  uint32_t target = (tr_a(0) + tr_sx16(tr_d(0))) & 0xFFFFFFu;
  return tr_jsr_computed(pc + 0x12, target, pc + 0x16,           // +12 jsr (a0,d0.w)
                         tr_cyc_jsr(EA_D8X));
}

// One frame of an eight-frame attack: power 4, the box of attack_step AND 7
// from the box table, the step counted (28 bytes).
inline bool attack_box(uint32_t pc, uint32_t boxes) {
  static CallSite site;
  op_move_w(Imm(4), Fld(1, obj::attack_power));                  // +00 move.w #4,94(a1)
  op_move_w(Fld(1, obj::attack_step), Dn(0));                    // +06 move.w 96(a1),d0
  op_andi_w(7, Dn(0));                                           // +0A andi.w #7,d0
  op_lea(PcRel(boxes), 0);                                       // +0E lea boxes(pc),a0
  if (jsr_l(site, pc + 0x12, at::player_attack_test_entry)) return true;  // +12 jsr player_attack_test_entry
  op_addq_w(1, Fld(1, obj::attack_step));                        // +18 addq.w #1,96(a1)
  return false;
}

// The end of an eight-frame attack: past timer 7 the end stub (12 bytes).
inline bool attack_end(uint32_t pc, uint32_t stub) {
  op_cmpi_w(7, Fld(1, obj::timer));                              // +00 cmpi.w #7,80(a1)
  if (br(CC_LE)) return false;                                   // +06 ble.s +0C
  return bsr_stub(pc + 8, stub);                                 // +08 bsr.w stub
}

// The overcharge: at 1800 frames of full charge the given setter throws the
// player back (14 bytes).
inline bool overcharge(uint32_t pc, CallSite& site, uint32_t setter) {
  op_cmpi_w(OVERCHARGE_TIME, Fld(1, obj::charge_time));          // +00 cmpi.w #1800,90(a1)
  if (br(CC_LT)) return false;                                   // +06 blt.s +0E
  return jsr_l(site, pc + 8, setter);                            // +08 jsr setter
}
inline bool overcharge_28(uint32_t pc) {
  static CallSite site;
  return overcharge(pc, site, at::player_set_state_28);
}
inline bool overcharge_29(uint32_t pc) {
  static CallSite site;
  return overcharge(pc, site, at::player_set_state_29);
}

// The hurt test and the knock-back into state 5 (14 bytes).
inline bool hurt_knockback(uint32_t pc) {
  static CallSite test, knock;
  if (jsr_l(test, pc, at::player_hurt_test_full)) return true;   // +00 jsr player_hurt_test_full
  if (br(CC_CC)) return false;                                   // +06 bcc.s +0E
  return jsr_l(knock, pc + 8, at::player_knockback_5);           // +08 jsr player_knockback_5
}

}  // namespace player

// Leave the routine when a sequence says so.
#define PLAYER_STEP(x) \
  do {                 \
    if (x) return;     \
  } while (0)
