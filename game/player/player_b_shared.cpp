// The shared sequences of player_b.h; offsets in the listing comments are
// from the sequence's first instruction.
#include "game/player/player_b.h"

bool player_charged_move_check(uint32_t pc) {
  static CallSite move_site;
  op_move_b(Fld(1, obj::pad_released), Dn(0));  // +00 move.b $59(a1),d0
  op_andi_b(0x60, Dn(0));                        // +04 andi.b #$60,d0
  if (br(CC_EQ)) return false;                   // +08 beq.s +32
  op_move_w(Fld(1, obj::state), Dn(0));          // +0A move.w 2(a1),d0
  if (tr_jsr(move_site, pc + 0x0E, at::player_charged_move_b, pc + 0x14,
             tr_cyc_jsr(EA_ABSL)))               // +0E jsr player_charged_move_b
    return true;
  op_cmp_w(Fld(1, obj::state), Dn(0));           // +14 cmp.w 2(a1),d0
  if (br(CC_EQ)) return false;                   // +18 beq.s +32
  tr_charge(tr_cyc_jmp(EA_ABSL));                // +1A jmp player_redispatch
  dispatch_tail_call(at::player_redispatch);
  return true;
}

void player_surface_compare(uint32_t) {
  op_move_w(Fld(1, obj::y), Dn(0));            // +00 move.w $A(a1),d0
  op_subi_w(12, Dn(0));                        // +04 subi.w #12,d0
  op_cmp_w(AbsW(ram::surface_level), Dn(0));   // +08 cmp.w ($FFB3BE).w,d0
}

void player_surface_pin(uint32_t) {
  op_move_l(AbsW(ram::surface_level), Dn(0));  // +00 move.l ($FFB3BE).w,d0
  op_addi_l(0x000C0000, Dn(0));                // +04 addi.l #$C0000,d0
  op_move_l(Dn(0), Fld(1, obj::y));            // +0A move.l d0,$A(a1)
  op_clr_l(Fld(1, obj::y_vel));                // +0E clr.l $12(a1)
}

bool player_terrain_table_call(uint32_t pc, uint32_t index_word, uint32_t table) {
  op_move_w(AbsL(index_word), Dn(2));               // +00 move.w (index).l,d2
  op_add_w(Dn(2), Dn(2));                           // +06 add.w d2,d2
  op_lea(AbsL(table), 0);                           // +08 lea (table).l,a0
  op_move_w(Idx(0, tr_ext(2, false, 0)), Dn(0));    // +0E move.w 0(a0,d2.w),d0
  uint32_t target = tr_a(0) + tr_sx16(tr_d(0));
  return tr_jsr_computed(pc + 0x12, target, pc + 0x16, tr_cyc_jsr(EA_D8X));  // +12 jsr 0(a0,d0.w)
}

bool player_hurt_then(uint32_t pc, uint32_t knockback) {
  // A call site caches its one target: one site per knock-back.
  static CallSite hurt_site;
  static CallSite knock_5_site;
  static CallSite knock_34_site;
  CallSite& knock_site = knockback == at::player_knockback_5 ? knock_5_site : knock_34_site;
  if (tr_jsr(hurt_site, pc, at::player_hurt_test_full, pc + 6, tr_cyc_jsr(EA_ABSL)))  // +00 jsr player_hurt_test_full
    return true;
  if (br(CC_CC)) return false;                                                      // +06 bcc.s +14
  return tr_jsr(knock_site, pc + 8, knockback, pc + 14, tr_cyc_jsr(EA_ABSL));       // +08 jsr knockback
}
