// The set piece's chain links: each link pulls itself every frame toward the
// midpoint of the slots before and after it, so a run of slots hangs like a
// rope between its two ends. The player's attack never wears a link down (its
// pending damage is dropped every frame); a link dies only when the slot
// before it hands on negative hit points, and then explodes and hands them on
// in turn.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t LINK_TYPE_A = 334;
constexpr uint16_t LINK_TYPE_B = 337;
// The chain's ends: the two orbiting side parts.
constexpr uint32_t LEFT_END_SLOT = ram::thrower_slot;
constexpr uint32_t RIGHT_END_SLOT = ram::right_part_slot;

// The two handlers differ only in their type, end slot and explosion
// length; `pc` is the handler's entry, 106 bytes long.
inline bool chain_link_handler(uint32_t pc, uint16_t type, uint32_t end_slot, uint16_t explode_frames) {
  op_tst_w(Fld(1, obj::hp));                                      // +00 tst.w 64(a1)
  if (br(CC_MI)) {                                                // +04 bpl.s +$24
    op_clr_w(Fld(1, obj::events));                                // +06 clr.w 38(a1)
    op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));              // +0A move.l #$7FFF7FFF,62(a1)
    op_move_w(Imm(2), Fld(1, obj::state));                        // +12 move.w #2,2(a1)
    op_move_w(Imm(explode_frames), Fld(1, chain_link::explode_frames));  // +18 move.w #n,82(a1)
    return true;                                                  // +1E jmp actor_chain_explode_step
  }
  op_cmpi_w(1, Fld(1, obj::state));                               // +24 cmpi.w #1,2(a1)
  if (br(CC_GT)) return true;                                     // +2A bgt.s +$1E
  if (!br(CC_EQ)) {                                               // +2C beq.s +$62
    static CallSite site;
    if (tr_jsr(site, pc + 0x2E, at::obj_delete, pc + 0x34, tr_cyc_jsr(EA_ABSL))) return false;  // +2E jsr obj_delete
    op_move_w(Imm(type), Ind(1));                                 // +34 move.w #type,(a1)
    op_move_l(Imm(rom::CHAIN_LINK_ANIM), Fld(1, obj::anim_script));  // +38 move.l #$03E878,34(a1)
    op_move_w(Imm(0x00D1), Fld(1, obj::events));                  // +40 move.w #$00D1,38(a1)
    op_move_l(Imm(0x00040008), Fld(1, obj::box_w));               // +46 move.l #$00040008,54(a1)
    op_lea(AbsW(end_slot), 2);                                    // +4E lea (end_slot).w,a2
    op_move_w(Fld(2, obj::x), Fld(1, obj::x));                    // +52 move.w 6(a2),6(a1)
    op_move_w(Fld(2, obj::y), Fld(1, obj::y));                    // +58 move.w 10(a2),10(a1)
    op_addq_w(1, Fld(1, obj::state));                             // +5E addq.w #1,2(a1)
  }
  // The attack's damage never reaches hp.
  op_clr_w(Fld(1, obj::damage));                                  // +62 clr.w 62(a1)
  tr_charge(CYC_BRANCH);                                          // +66 bra.w actor_chain_link_step
  dispatch_tail_call(at::actor_chain_link_step);
  return false;
}

}  // namespace

VXM_ROUTINE(0x03E18C, actor_chain_link_3e18c) {
  // Answers true on the way to the explosion step (03E1AA jmp actor_chain_explode_step).
  if (chain_link_handler(0x03E18C, LINK_TYPE_A, LEFT_END_SLOT, 11)) TR_JMP_L(at::actor_chain_explode_step);
}

// x_vel = (x_prev + x_next - 2 x + bias) / 4 and y_vel = (y_prev + y_next -
// 2 y) / 4, floored: half the way to the neighbours' midpoint per frame.
VXM_ROUTINE(0x03E1F6, actor_chain_link_step) {
  op_lea(Disp(1, -128), 2);                                       // 03E1F6 lea -128(a1),a2
  op_lea(Disp(1, 128), 3);                                        // 03E1FA lea 128(a1),a3
  op_move_l(Fld(1, obj::x), Dn(6));                               // 03E1FE move.l 6(a1),d6
  op_move_l(Fld(1, obj::y), Dn(7));                               // 03E202 move.l 10(a1),d7
  op_move_l(Fld(2, obj::x), Dn(2));                               // 03E206 move.l 6(a2),d2
  op_sub_l(Dn(6), Dn(2));                                         // 03E20A sub.l d6,d2
  op_move_l(Fld(3, obj::x), Dn(4));                               // 03E20C move.l 6(a3),d4
  op_sub_l(Dn(6), Dn(4));                                         // 03E210 sub.l d6,d4
  op_add_l(Dn(2), Dn(4));                                         // 03E212 add.l d2,d4
  op_add_l(Fld(1, chain_link::x_bias), Dn(4));                    // 03E214 add.l 92(a1),d4
  op_asr_l(2, 4);                                                 // 03E218 asr.l #2,d4
  op_move_l(Dn(4), Fld(1, obj::x_vel));                           // 03E21A move.l d4,14(a1)
  op_move_l(Fld(2, obj::y), Dn(3));                               // 03E21E move.l 10(a2),d3
  op_sub_l(Dn(7), Dn(3));                                         // 03E222 sub.l d7,d3
  op_move_l(Fld(3, obj::y), Dn(5));                               // 03E224 move.l 10(a3),d5
  op_sub_l(Dn(7), Dn(5));                                         // 03E228 sub.l d7,d5
  op_add_l(Dn(3), Dn(5));                                         // 03E22A add.l d3,d5
  op_asr_l(2, 5);                                                 // 03E22C asr.l #2,d5
  op_move_l(Dn(5), Fld(1, obj::y_vel));                           // 03E22E move.l d5,18(a1)
  TR_RTS();                                                       // 03E232 rts
}

VXM_ROUTINE(0x03E234, actor_chain_link_3e234) {
  // Answers true on the way to the explosion step (03E252 jmp actor_chain_explode_step).
  if (chain_link_handler(0x03E234, LINK_TYPE_B, RIGHT_END_SLOT, 10)) TR_JMP_L(at::actor_chain_explode_step);
}
