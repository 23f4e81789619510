// Solid objects that block the player from the sides and from below: the
// player is pushed out of each along its smallest gap, and the sides it was
// stopped on are kept for the velocity stop. Standing on top is left to the
// feet sensor.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t BLOCKS = 7;  // obj.flags: blocks the player from the sides and below
constexpr uint32_t BLOCKED_RIGHT = ram::solid_contact_flags;      // pushed left
constexpr uint32_t BLOCKED_LEFT = ram::solid_contact_flags + 4;   // pushed right
constexpr uint32_t BLOCKED_ABOVE = ram::solid_contact_flags + 12; // pushed down

// One of the pushes: its flag set and a pixel word of the player moved by
// a gap register (14 bytes with the RTS).
void push(uint32_t flag, SlotField pos, int gap, bool add) {
  op_move_w(Imm(1), AbsL(flag));                      // +00 move.w #1,flag.l
  if (add) {
    op_add_w(Dn(gap), Fld(1, pos));                   // +08 add.w dgap,pos(a1)
  } else {
    op_sub_w(Dn(gap), Fld(1, pos));                   // +08 sub.w dgap,pos(a1)
  }
  tr_rts();                                           // +0C rts
}

// Dn made positive when the last result was negative (4 bytes).
void magnitude(int dn) {
  if (!br(CC_PL)) {                                   // +00 bpl.s +04
    op_neg_w(Dn(dn));                                 // +02 neg.w dn
  }
}
}  // namespace

VXM_ROUTINE(0x010BCE, player_solid_test) {
  op_clr_w(AbsL(BLOCKED_RIGHT));                      // 010BCE clr.w ($FF3900).l
  op_clr_w(AbsL(BLOCKED_LEFT));                       // 010BD4 clr.w ($FF3904).l
  op_clr_w(AbsL(BLOCKED_ABOVE));                      // 010BDA clr.w ($FF390C).l
  op_lea(AbsW(ram::box_list_solid), 4);               // 010BE0 lea ($FFBA80).w,a4
  op_tst_l(Ind(4));                                   // 010BE4 tst.l (a4)
  if (br(CC_EQ)) TR_RTS();                            // 010BE6 beq.s $010C48
  // The span from the position before any push: across L .. L + (pw asr 1)
  // + 2, down B - (ph + 2) .. B.
  op_move_w(Fld(1, obj::x), Dn(1));                   // 010BE8 move.w 6(a1),d1
  op_sub_w(Fld(1, obj::box_w), Dn(1));                // 010BEC sub.w 54(a1),d1
  op_subq_w(1, Dn(1));                                // 010BF0 subq.w #1,d1: L
  op_move_w(Fld(1, obj::box_w), Dn(3));               // 010BF2 move.w 54(a1),d3
  op_asr_w(1, 3);                                     // 010BF6 asr.w #1,d3
  op_addq_w(2, Dn(3));                                // 010BF8 addq.w #2,d3: R = L + d3
  op_move_w(Fld(1, obj::y), Dn(2));                   // 010BFA move.w 10(a1),d2
  op_addq_w(1, Dn(2));                                // 010BFE addq.w #1,d2: B
  op_move_w(Fld(1, obj::box_h), Dn(4));               // 010C00 move.w 56(a1),d4
  op_addq_w(2, Dn(4));                                // 010C04 addq.w #2,d4: T = B - d4
  do {
    op_movea_l(PostInc(4), 2);                        // 010C06 movea.l (a4)+,a2
    op_btst(Imm(BLOCKS), Fld(2, obj::flags));         // 010C08 btst #7,39(a2)
    if (br(CC_EQ)) continue;                          // 010C0E beq.s $010C44
    op_move_w(Dn(1), Dn(0));                          // 010C10 move.w d1,d0
    op_add_w(Dn(3), Dn(0));                           // 010C12 add.w d3,d0
    op_move_w(Fld(2, obj::x), Dn(5));                 // 010C14 move.w 6(a2),d5
    op_sub_w(Fld(2, obj::box_w), Dn(5));              // 010C18 sub.w 54(a2),d5
    op_cmp_w(Dn(5), Dn(0));                           // 010C1C cmp.w d5,d0
    if (br(CC_LT)) continue;                          // 010C1E blt.s $010C44
    op_move_w(Fld(2, obj::x), Dn(5));                 // 010C20 move.w 6(a2),d5
    op_add_w(Fld(2, obj::box_w), Dn(5));              // 010C24 add.w 54(a2),d5
    op_cmp_w(Dn(5), Dn(1));                           // 010C28 cmp.w d5,d1
    if (br(CC_GT)) continue;                          // 010C2A bgt.s $010C44
    op_move_w(Dn(2), Dn(6));                          // 010C2C move.w d2,d6
    op_sub_w(Dn(4), Dn(6));                           // 010C2E sub.w d4,d6
    op_cmp_w(Fld(2, obj::y), Dn(6));                  // 010C30 cmp.w 10(a2),d6
    if (br(CC_GT)) continue;                          // 010C34 bgt.s $010C44
    op_move_w(Fld(2, obj::y), Dn(5));                 // 010C36 move.w 10(a2),d5
    op_sub_w(Fld(2, obj::box_h), Dn(5));              // 010C3A sub.w 56(a2),d5
    op_cmp_w(Dn(5), Dn(2));                           // 010C3E cmp.w d5,d2
    if (br(CC_LT)) continue;                          // 010C40 blt.s $010C44
    TR_BSR_S(0x010C42, at::player_solid_push);        // 010C42 bsr.s $010C52
  } while ((op_tst_l(Ind(4)), br(CC_NE)));            // 010C44 tst.l (a4) / 010C46 bne.s $010C06
  TR_RTS();                                           // 010C48 rts
}

VXM_ROUTINE(0x010C52, player_solid_push) {
  op_move_w(Fld(2, obj::x), Dn(5));                   // 010C52 move.w 6(a2),d5
  op_add_w(Fld(2, obj::box_w), Dn(5));                // 010C56 add.w 54(a2),d5
  op_sub_w(Dn(1), Dn(5));                             // 010C5A sub.w d1,d5
  magnitude(5);                                       // 010C5C-010C5F: d5 = right gap
  op_move_w(Fld(2, obj::x), Dn(6));                   // 010C60 move.w 6(a2),d6
  op_sub_w(Fld(2, obj::box_w), Dn(6));                // 010C64 sub.w 54(a2),d6
  op_sub_w(Dn(1), Dn(6));                             // 010C68 sub.w d1,d6
  op_sub_w(Dn(3), Dn(6));                             // 010C6A sub.w d3,d6
  magnitude(6);                                       // 010C6C-010C6F: d6 = left gap
  op_move_w(Fld(2, obj::y), Dn(7));                   // 010C70 move.w 10(a2),d7
  op_sub_w(Dn(2), Dn(7));                             // 010C74 sub.w d2,d7
  op_add_w(Dn(4), Dn(7));                             // 010C76 add.w d4,d7
  magnitude(7);                                       // 010C78-010C7B: d7 = bottom gap
  op_move_w(Fld(2, obj::y), Dn(0));                   // 010C7C move.w 10(a2),d0
  op_sub_w(Fld(2, obj::box_h), Dn(0));                // 010C80 sub.w 56(a2),d0
  op_sub_w(Dn(2), Dn(0));                             // 010C84 sub.w d2,d0
  magnitude(0);                                       // 010C86-010C89: d0 = top gap
  enum { LEFT, RIGHT, DOWN, NONE } choice;
  op_cmp_w(Dn(5), Dn(6));                             // 010C8A cmp.w d5,d6
  if (!br(CC_GT)) {                                   // 010C8C bgt.s $010C9E
    op_cmp_w(Dn(7), Dn(0));                           // 010C8E cmp.w d7,d0
    if (!br(CC_GT)) {                                 // 010C90 bgt.s $010C98
      op_cmp_w(Dn(0), Dn(6));                         // 010C92 cmp.w d0,d6
      choice = br(CC_LE) ? LEFT : NONE;               // 010C94 ble.s $010CAE / 010C96 rts
    } else {
      op_cmp_w(Dn(7), Dn(6));                         // 010C98 cmp.w d7,d6
      choice = br(CC_LE) ? LEFT : DOWN;               // 010C9A ble.s $010CAE
      if (choice == DOWN) bra();                      // 010C9C bra.s $010CCA
    }
  } else {
    op_cmp_w(Dn(0), Dn(7));                           // 010C9E cmp.w d0,d7
    if (!br(CC_GT)) {                                 // 010CA0 bgt.s $010CA8
      op_cmp_w(Dn(7), Dn(5));                         // 010CA2 cmp.w d7,d5
      choice = br(CC_LE) ? RIGHT : DOWN;              // 010CA4 ble.s $010CBC
      if (choice == DOWN) bra();                      // 010CA6 bra.s $010CCA
    } else {
      op_cmp_w(Dn(0), Dn(5));                         // 010CA8 cmp.w d0,d5
      choice = br(CC_LE) ? RIGHT : NONE;              // 010CAA ble.s $010CBC / 010CAC rts
    }
  }
  switch (choice) {
    case LEFT: return push(BLOCKED_RIGHT, obj::x, 6, false);   // 010CAE-010CBB
    case RIGHT: return push(BLOCKED_LEFT, obj::x, 5, true);    // 010CBC-010CC9
    case DOWN: return push(BLOCKED_ABOVE, obj::y, 7, true);    // 010CCA-010CD7
    case NONE: break;                                          // on top: the feet sensor's part
  }
  TR_RTS();                                           // 010C96 / 010CAC rts
}

VXM_ROUTINE(0x010CE6, player_solid_stop) {
  op_tst_w(AbsL(BLOCKED_RIGHT));                      // 010CE6 tst.w ($FF3900).l
  if (!br(CC_EQ)) {                                   // 010CEC beq.s $010CF8
    op_tst_l(Fld(1, obj::x_vel));                     // 010CEE tst.l 14(a1)
    if (!br(CC_LE)) op_clr_l(Fld(1, obj::x_vel));     // 010CF2 ble.s $010CF8 / 010CF4 clr.l 14(a1)
  }
  op_tst_w(AbsL(BLOCKED_LEFT));                       // 010CF8 tst.w ($FF3904).l
  if (!br(CC_EQ)) {                                   // 010CFE beq.s $010D0A
    op_tst_l(Fld(1, obj::x_vel));                     // 010D00 tst.l 14(a1)
    if (!br(CC_GE)) op_clr_l(Fld(1, obj::x_vel));     // 010D04 bge.s $010D0A / 010D06 clr.l 14(a1)
  }
  op_tst_w(AbsL(BLOCKED_ABOVE));                      // 010D0A tst.w ($FF390C).l
  if (!br(CC_EQ)) {                                   // 010D10 beq.s $010D1C
    op_tst_l(Fld(1, obj::y_vel));                     // 010D12 tst.l 18(a1)
    if (!br(CC_GE)) op_clr_l(Fld(1, obj::y_vel));     // 010D16 bge.s $010D1C / 010D18 clr.l 18(a1)
  }
  TR_RTS();                                           // 010D1C rts
}
