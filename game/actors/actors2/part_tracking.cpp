// The set piece's body builds its parts from ROM tables, and every part
// follows the body at a fixed offset, mirrored with the body's facing, taking
// its flags from the body through a mask of its own.
// Listing addresses are counted from each entry by instruction lengths.
#include "set_piece_parts.h"

namespace {

using namespace set_piece;

constexpr int PART_SLOT_FIRST = 15;      // $FFC780: the four type-307 objects
constexpr uint16_t RECORD_TYPE = 0x0133;  // 307
constexpr uint16_t PART_DAMAGE = 32;
constexpr uint32_t TILE_ART_SCRIPT = 0x00003564;

// +38 from the followed slot's +38 word through the mask, then the position
// from the followed slot's, the x offset mirrored with its facing (the y
// offset never is).
void follow(uint32_t events, uint32_t facing, TrOp x, TrOp y) {
  op_move_w(Fld(1, obj::part_mask), Dn(0));                              // +00 move.w 96(a1),d0
  op_ori_w(MASK_KEEPS, Dn(0));                                           // +04 ori.w #$FF2F,d0
  op_and_w(AbsW(events), Dn(0));                                         // +08 and.w (events).w,d0
  op_move_w(Dn(0), Fld(1, obj::events));                                 // +0C move.w d0,38(a1)
  op_move_l(Fld(1, obj::x_vel), Dn(0));                                  // +10 move.l 14(a1),d0
  op_tst_b(AbsW(facing));                                                // +14 tst.b (facing).w
  if (!br(CC_EQ)) op_neg_l(Dn(0));                                       // +18 beq.s +1C / +1A neg.l d0
  op_add_l(x, Dn(0));                                                    // +1C add.l (x).l,d0
  op_move_l(Dn(0), Fld(1, obj::x));                                      // +22 move.l d0,6(a1)
  op_move_l(y, Dn(0));                                                   // +26 move.l (y),d0
  op_add_l(Fld(1, obj::y_vel), Dn(0));                                   // then add.l 18(a1),d0
  op_move_l(Dn(0), Fld(1, obj::y));                                      // and move.l d0,10(a1)
}

}  // namespace

VXM_ROUTINE(0x01B07C, snd_request_0486) {
  op_move_w(Imm(0x0486), Dn(7));                                         // 01B07C move.w #$0486,d7
  TR_JMP_L(at::snd_request);                                             // 01B080 jmp snd_request
}

VXM_ROUTINE(0x01B43C, act_planebody_build) {
  op_move_b(Imm(1), Fld(1, obj::hidden));                                // 01B43C move.b #1,28(a1)
  op_move_w(Imm(0x00D0), Fld(1, obj::events));                           // 01B442 move.w #$00D0,38(a1)
  op_clr_l(Fld(1, obj::box_w));                                          // 01B448 clr.l 54(a1)
  op_clr_l(AbsL(ram::camera_x_step));                                    // 01B44C clr.l ($FFB1DA).l
  op_clr_l(AbsL(ram::camera_y_step));                                    // 01B452 clr.l ($FFB1DE).l
  op_clr_l(AbsL(ram::plane_b_x_step));                                   // 01B458 clr.l ($FFB1C0).l
  op_clr_l(AbsL(ram::plane_b_y_step));                                   // 01B45E clr.l ($FFB1C4).l
  op_move_w(Imm(0x00B0), Fld(1, obj::x));                                // 01B464 move.w #$00B0,6(a1)
  op_move_w(Imm(0x01B0), Fld(1, obj::y));                                // 01B46A move.w #$01B0,10(a1)
  op_move_w(Imm(0x0100), AbsL(ram::camera_y));                           // 01B470 move.w #$0100,($FFB1D6).l
  op_move_w(Imm(0x0100), AbsL(ram::plane_b_y));                          // 01B478 move.w #$0100,($FFB1BC).l
  op_lea(AbsL(rom::PLANEBODY_PARTS), 0);                                 // 01B480 lea ($01B32A).l,a0
  op_moveq(14, 1);                                                       // 01B486 moveq #14,d1
  op_moveq(6, 0);                                                        // 01B488 moveq #6,d0
  TR_JSR_L(0x01B48A, at::act_planebody_spawn_parts);                     // 01B48A jsr act_planebody_spawn_parts
  op_lea(AbsL(rom::PLANEBODY_GUN_PARTS), 0);                             // 01B490 lea ($01B38C).l,a0
  op_moveq(36, 1);                                                       // 01B496 moveq #36,d1
  op_moveq(3, 0);                                                        // 01B498 moveq #3,d0
  TR_JSR_L(0x01B49A, at::act_planebody_spawn_parts);                     // 01B49A jsr act_planebody_spawn_parts
  op_lea(AbsL(rom::PLANEBODY_TYPE307_RECORDS), 0);                       // 01B4A0 lea ($01B41C).l,a0
  op_lea(AbsL(slot::address(PART_SLOT_FIRST)), 2);                       // 01B4A6 lea ($FFC780).l,a2
  op_moveq(3, 0);                                                        // 01B4AC moveq #3,d0
  do {
    TR_JSR_L(0x01B4AE, at::obj_clear_slot_a2);                           // 01B4AE jsr obj_clear_slot_a2
    op_move_w(Imm(RECORD_TYPE), Ind(2));                                 // 01B4B4 move.w #$0133,(a2)
    op_move_w(Imm(PART_DAMAGE), Fld(2, obj::contact_damage));            // 01B4B8 move.w #32,68(a2)
    op_move_l(An(0), Fld(2, obj::part_record));                          // 01B4BE move.l a0,82(a2)
    op_addq_l(8, An(0));                                                 // 01B4C2 addq.l #8,a0
    op_lea(Disp(2, slot::BYTES), 2);                                     // 01B4C4 lea 128(a2),a2
  } while (op_dbf(0));                                                   // 01B4C8 dbf d0,$01B4AE
  op_move_l(Imm(TILE_ART_SCRIPT), AbsW(ram::anim_a_script));             // 01B4CC move.l #$00003564,($B1B0).w
  op_clr_w(AbsL(ram::anim_a_timer));                                     // 01B4D4 clr.w ($FFB1B4).l
  op_clr_w(Fld(1, obj::timer));                                          // 01B4DA clr.w 80(a1)
  op_clr_w(Fld(1, obj::substate));                                       // 01B4DE clr.w 4(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 01B4E2 addq.w #1,2(a1)
  TR_RTS();                                                              // 01B4E6 rts
}

// Whatever held a named slot is wiped without notice: the set piece owns them.
VXM_ROUTINE(0x01B4E8, act_planebody_spawn_parts) {
  op_subq_w(6, Dn(1));                                                   // 01B4E8 subq.w #6,d1
  do {
    op_movea_l(PostInc(0), 2);                                           // 01B4EA movea.l (a0)+,a2
    TR_JSR_L(0x01B4EC, at::obj_clear_slot_a2);                           // 01B4EC jsr obj_clear_slot_a2
    op_move_w(PostInc(0), Ind(2));                                       // 01B4F2 move.w (a0)+,(a2)
    op_move_w(Imm(PART_DAMAGE), Fld(2, obj::contact_damage));            // 01B4F4 move.w #32,68(a2)
    op_move_l(An(0), Fld(2, obj::part_record));                          // 01B4FA move.l a0,82(a2)
    op_lea(Idx(0, tr_ext(1, false, 0)), 0);                              // 01B4FE lea 0(a0,d1.w),a0
  } while (op_dbf(0));                                                   // 01B502 dbf d0,$01B4EA
  TR_RTS();                                                              // 01B506 rts
}

// From the second frame on the part follows slot 4 instead of the body.
VXM_ROUTINE(0x01BE32, act_planebody_part_follow_s4) {
  op_tst_w(Fld(1, obj::state));                                          // 01BE32 tst.w 2(a1)
  if (br(CC_EQ)) TR_TAIL(at::act_planebody_part_init, 0);                // 01BE36 beq.s $01BE74
  follow(LEAD_EVENTS, LEAD_FACING, AbsL(LEAD_X), AbsL(LEAD_Y));          // 01BE38-01BE68
  TR_RTS();                                                              // 01BE6C rts
}

VXM_ROUTINE(0x01BE6E, act_planebody_part_follow) {
  op_tst_w(Fld(1, obj::state));                                          // 01BE6E tst.w 2(a1)
  if (br(CC_NE)) TR_TAIL(at::act_planebody_part_track, 0);               // 01BE72 bne.s $01BE96
  TR_TAIL(at::act_planebody_part_init, 0);                               // runs on into $01BE74
}

// The part's offsets and box from its record; the record pointer then moves
// on to the record's further data. The state stays as it is: every part
// handler leaves state 0 in the same frame.
VXM_ROUTINE(0x01BE74, act_planebody_part_init) {
  op_move_w(AbsW(BODY_EVENTS), Fld(1, obj::part_mask));                  // 01BE74 move.w ($C1A6).w,96(a1)
  op_movea_l(Fld(1, obj::part_record), 0);                               // 01BE7A movea.l 82(a1),a0
  op_move_w(PostInc(0), Fld(1, obj::x_vel));                             // 01BE7E move.w (a0)+,14(a1)
  op_move_w(PostInc(0), Fld(1, obj::y_vel));                             // 01BE82 move.w (a0)+,18(a1)
  op_move_l(PostInc(0), Fld(1, obj::box_w));                             // 01BE86 move.l (a0)+,54(a1)
  op_move_l(An(0), Fld(1, obj::part_record));                            // 01BE8A move.l a0,82(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                     // 01BE8E clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                     // 01BE92 clr.w 32(a1)
  TR_TAIL(at::act_planebody_part_track, 0);                              // runs on into $01BE96
}

// The part's +14/+18 hold its offset from the body, not a velocity.
VXM_ROUTINE(0x01BE96, act_planebody_part_track) {
  follow(BODY_EVENTS, BODY_FACING, AbsL(BODY_X), AbsW(BODY_Y));          // 01BE96-01BEC4
  TR_RTS();                                                              // 01BEC8 rts
}

// A hit that lands while the body cannot be attacked never reaches the
// part's hit points.
VXM_ROUTINE(0x01BAAC, act_planebody_part_follow_guarded) {
  op_tst_w(Fld(1, obj::state));                                          // 01BAAC tst.w 2(a1)
  if (br(CC_EQ)) TR_TAIL(at::act_planebody_part_init, 0);                // 01BAB0 beq.w $01BE74
  op_btst(Imm(6), AbsW(BODY_FLAGS));                                     // 01BAB4 btst #6,($C1A7).w
  if (!br(CC_NE)) {                                                      // 01BABA bne.s $01BAD0
    op_btst(Imm(6), Disp(1, obj::part_mask.offset + 1));                         // 01BABC btst #6,97(a1)
    if (!br(CC_EQ)) {                                                    // 01BAC2 beq.s $01BAD0
      op_clr_w(Fld(1, obj::damage));                                     // 01BAC4 clr.w 62(a1)
      op_clr_w(Fld(1, obj::hit_flash));                                  // 01BAC8 clr.w 66(a1)
      op_clr_b(Fld(1, obj::palette_override));                           // 01BACC clr.b 25(a1)
    }
  }
  TR_BRA(at::act_planebody_part_track);                                  // 01BAD0 bra.w $01BE96
}
