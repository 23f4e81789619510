// An attackable part of the set piece that, when another object sets its
// state to 2, releases one object, sinks 32 pixels below its place, drops
// pieces, rises back and waits again. Destroyed, it awards its points and
// throws debris for 33 frames before it frees its slot.
// Listing addresses are counted from the entry and the state routines by
// instruction lengths.
#include "set_piece_parts.h"

namespace {

using namespace set_piece;

constexpr uint32_t ANIMATION = 0x0001B6FE;
constexpr uint16_t RELEASED_TYPE = 0x0135;  // 309
constexpr uint16_t PIECE_TYPE = 0x0134;     // 308
constexpr int SINK_DEPTH = 32;

// The record's y offset: +82 points 8 bytes into the record after the first frame.
void record_y_offset() {
  op_movea_l(Fld(1, obj::part_record), 0);                               // +0 movea.l 82(a1),a0
  op_move_w(Disp(0, -6), Dn(0));                                         // +4 move.w -6(a0),d0
}

void init() {
  op_move_w(Imm(128), AbsW(ram::scaled_hit_points));                     // 01B5C2 move.w #128,($B178).w
  TR_JSR_L(0x01B5C8, at::util_scale_hit_points);                         // 01B5C8 jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));              // 01B5CE move.w ($B178).w,64(a1)
  op_move_l(Imm(ANIMATION), Fld(1, obj::anim_script));                   // 01B5D4 move.l #$0001B6FE,34(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                                   // 01B5DC bclr #6,39(a1)
  op_move_w(Fld(1, obj::events), Fld(1, obj::part_mask));                // 01B5E2 move.w 38(a1),96(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01B5E6 addq.w #1,2(a1)
  TR_RTS();                                                              // 01B5EC rts (state 1's)
}

void activate() {
  op_bset(Imm(6), Fld(1, obj::flags));                                   // 01B5EE bset #6,39(a1)
  op_move_w(Fld(1, obj::events), Fld(1, obj::part_mask));                // 01B5F4 move.w 38(a1),96(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01B5FA addq.w #1,2(a1)
  TR_RTS();                                                              // 01B5FE rts
}

void release() {
  op_moveq(16, 0);                                                       // 01B600 moveq #16,d0
  op_lea(AbsL(slot::address(27)), 2);                                    // 01B602 lea ($FFCD80).l,a2
  TR_JSR_L(0x01B608, at::obj_find_free_slot_down);                       // 01B608 jsr obj_find_free_slot_down
  if (!br(CC_CS)) {                                                      // 01B60E bcs.s $01B61A
    TR_JSR_L(0x01B610, at::obj_clear_slot_a2);                           // 01B610 jsr obj_clear_slot_a2
    op_move_w(Imm(RELEASED_TYPE), Ind(2));                               // 01B616 move.w #$0135,(a2)
  }
  op_addq_w(1, Fld(1, obj::state));                                      // 01B61A addq.w #1,2(a1)
  TR_RTS();                                                              // 01B61E rts
}

void sink() {
  record_y_offset();                                                     // 01B620-01B624
  op_addi_w(SINK_DEPTH, Dn(0));                                          // 01B628 addi.w #32,d0
  op_addq_w(1, Fld(1, obj::y_vel));                                      // 01B62C addq.w #1,18(a1)
  op_cmp_w(Fld(1, obj::y_vel), Dn(0));                                   // 01B630 cmp.w 18(a1),d0
  if (br(CC_GT)) TR_RTS();                                               // 01B634 bgt.s $01B644
  op_move_w(Dn(0), Fld(1, obj::y_vel));                                  // 01B636 move.w d0,18(a1)
  op_move_w(Imm(32), Fld(1, obj::timer));                                // 01B63A move.w #32,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01B640 addq.w #1,2(a1)
  TR_RTS();                                                              // 01B644 rts
}

// One piece on each frame with frame_counter & 7 = 0, 16 pixels left of and
// 32 above the part.
void drop() {
  op_subq_w(1, Fld(1, obj::timer));                                      // 01B646 subq.w #1,80(a1)
  if (!br(CC_PL)) {                                                      // 01B64A bpl.s $01B652
    op_addq_w(1, Fld(1, obj::state));                                    // 01B64C addq.w #1,2(a1)
    TR_RTS();                                                            // 01B650 rts
  }
  op_move_w(AbsW(ram::frame_counter), Dn(0));                            // 01B652 move.w ($B000).w,d0
  op_andi_w(7, Dn(0));                                                   // 01B656 andi.w #7,d0
  if (br(CC_NE)) TR_RTS();                                               // 01B65A bne.s $01B692
  op_moveq(16, 0);                                                       // 01B65C moveq #16,d0
  op_lea(AbsL(slot::address(slot::LAST)), 2);                            // 01B65E lea ($FFDF80).l,a2
  TR_JSR_L(0x01B664, at::obj_find_free_slot_down);                       // 01B664 jsr obj_find_free_slot_down
  if (br(CC_CS)) TR_RTS();                                               // 01B66A bcs.s $01B692
  TR_JSR_L(0x01B66C, at::obj_clear_slot_a2);                             // 01B66C jsr obj_clear_slot_a2
  op_move_w(Imm(PIECE_TYPE), Ind(2));                                    // 01B672 move.w #$0134,(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                             // 01B676 move.w 6(a1),6(a2)
  op_subi_l(0x00100000, Fld(2, obj::x));                                 // 01B67C subi.l #$00100000,6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                             // 01B684 move.w 10(a1),10(a2)
  op_subi_l(0x00200000, Fld(2, obj::y));                                 // 01B68A subi.l #$00200000,10(a2)
  TR_RTS();                                                              // 01B692 rts
}

void rise() {
  record_y_offset();                                                     // 01B694-01B698
  op_subq_w(1, Fld(1, obj::y_vel));                                      // 01B69C subq.w #1,18(a1)
  op_cmp_w(Fld(1, obj::y_vel), Dn(0));                                   // 01B6A0 cmp.w 18(a1),d0
  if (br(CC_LT)) TR_RTS();                                               // 01B6A4 blt.s $01B6B4
  op_move_w(Dn(0), Fld(1, obj::y_vel));                                  // 01B6A6 move.w d0,18(a1)
  op_clr_w(Fld(1, obj::timer));                                          // 01B6AA clr.w 80(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                                 // 01B6AE move.w #1,2(a1)
  TR_RTS();                                                              // 01B6B4 rts
}

void debris() {
  part_debris_registers(1, 63, 31, false);                               // 01B6D2-01B6E0 d0, d4, d5, d6, d7
  TR_JSR_L(0x01B6E4, at::obj_spawn_debris312_at_origin);                 // 01B6E4 jsr obj_spawn_debris312_at_origin
  TR_JSR_L(0x01B6EA, at::obj_set_flash_phase);                           // 01B6EA jsr obj_set_flash_phase
  op_subq_w(1, Fld(1, obj::timer));                                      // 01B6F0 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                               // 01B6F4 bpl.s $01B6FC / 01B6FC rts
  TR_JMP_L(at::obj_clear_slot_a1);                                       // 01B6F6 jmp obj_clear_slot_a1
}

void destroyed() {
  op_move_w(Imm(0x0022), Dn(7));                                         // 01B6B6 move.w #$0022,d7
  TR_JSR_L(0x01B6BA, at::snd_request);                                   // 01B6BA jsr snd_request
  op_clr_w(Fld(1, obj::part_mask));                                      // 01B6C0 clr.w 96(a1)
  op_clr_w(Fld(1, obj::events));                                         // 01B6C4 clr.w 38(a1)
  op_move_w(Imm(32), Fld(1, obj::timer));                                // 01B6C8 move.w #32,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01B6CE addq.w #1,2(a1)
  debris();                                                              // runs on into $01B6D2
}

constexpr uint32_t INIT = 0x01B5C2, WAIT = 0x01B5EC, ACTIVATE = 0x01B5EE, RELEASE = 0x01B600,
                   SINK = 0x01B620, DROP = 0x01B646, RISE = 0x01B694, DESTROYED = 0x01B6B6,
                   DEBRIS = 0x01B6D2;

}  // namespace

VXM_ROUTINE(0x01B578, act_planebody_sinking_part) {
  op_move_w(Fld(1, obj::hit_flash), AbsW(RELAYED_FLASH));                // 01B578 move.w 66(a1),($C542).w
  TR_BSR_W(0x01B57E, at::act_planebody_part_follow);                     // 01B57E bsr.w act_planebody_part_follow
  op_move_b(AbsW(BODY_FACING), Fld(1, obj::facing));                     // 01B582 move.b ($C19A).w,26(a1)
  op_tst_w(Fld(1, obj::hp));                                             // 01B588 tst.w 64(a1)
  if (!br(CC_PL)) {                                                      // 01B58C bpl.s $01B5A2
    op_clr_w(Fld(1, obj::damage));                                       // 01B58E clr.w 62(a1)
    op_clr_w(Fld(1, obj::hp));                                           // 01B592 clr.w 64(a1)
    op_move_w(Imm(7), Fld(1, obj::state));                               // 01B596 move.w #7,2(a1)
    TR_JSR_L(0x01B59C, at::hud_award_points_for_object);                 // 01B59C jsr hud_award_points_for_object
  }
  switch (part_state_target(rom::PLANEBODY_SINK_STATES,                  // 01B5A2-01B5AC dispatch
                            {INIT, WAIT, ACTIVATE, RELEASE, SINK, DROP, RISE, DESTROYED, DEBRIS})) {
    case INIT: return init();
    case WAIT: TR_RTS();                                                 // 01B5EC rts
    case ACTIVATE: return activate();
    case RELEASE: return release();
    case SINK: return sink();
    case DROP: return drop();
    case RISE: return rise();
    case DESTROYED: return destroyed();
    case DEBRIS: return debris();
    default: return;
  }
}
