// Invisible emitters that keep producing objects of one type at their own
// position, each into its own band of eight slots.
#include "actors1_common.h"

namespace {

// The emitters' first frame: never culled, never drawn. Offsets are from
// the handler's entry.
void hidden_emitter_setup() {
  op_tst_w(Fld(1, obj::state));                                   // +00 tst.w 2(a1)
  if (br(CC_NE)) return;                                          // +04 bne.s +$18
  op_bclr(Imm(1), Fld(1, obj::flags));                            // +06 bclr #1,39(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                         // +0C move.b #1,28(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                          // +12 move.w #1,2(a1)
}

// The found slot becomes a new object of the type at the emitter's position.
void hidden_emitter_place(uint16_t type) {
  op_move_w(Imm(type), Ind(2));                                   // +00 move.w #type,(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                      // +04 move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                      // +0A move.w 10(a1),10(a2)
}

}  // namespace

VXM_ROUTINE(0x015CE2, actor_emit_type107) {
  hidden_emitter_setup();                                         // 015CE2-015CF4 first frame
  op_btst(Imm(1), AbsW(ram::random_value + 1));                   // 015CFA btst #1,($B05F).w
  if (br(CC_NE)) TR_RTS();                                        // 015D00 bne.s $015D26
  op_moveq(7, 0);                                                 // 015D02 moveq #7,d0
  op_lea(AbsW(slot::address(55)), 2);                             // 015D04 lea ($DB80).w,a2
  TR_JSR_L(0x015D08, at::obj_find_free_slot_down);                // 015D08 jsr obj_find_free_slot_down
  if (br(CC_CS)) TR_RTS();                                        // 015D0E bcs.s $015D26
  TR_JSR_L(0x015D10, at::obj_clear_slot_a2);                      // 015D10 jsr obj_clear_slot_a2
  hidden_emitter_place(107);                                      // 015D16-015D20
  TR_RTS();                                                       // 015D26 rts
}

VXM_ROUTINE(0x015D2C, actor_emit_type96) {
  hidden_emitter_setup();                                         // 015D2C-015D3E first frame
  op_move_w(AbsW(ram::frame_counter), Dn(0));                     // 015D44 move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                            // 015D48 andi.w #3,d0
  if (br(CC_NE)) TR_RTS();                                        // 015D4C bne.s $015D6C
  TR_JSR_L(0x015D4E, at::obj_find_free_slot_high);                // 015D4E jsr obj_find_free_slot_high
  if (br(CC_CS)) TR_RTS();                                        // 015D54 bcs.s $015D6C
  TR_JSR_L(0x015D56, at::obj_clear_slot_a2);                      // 015D56 jsr obj_clear_slot_a2
  hidden_emitter_place(96);                                       // 015D5C-015D66
  TR_RTS();                                                       // 015D6C rts
}
