// Standing on solid objects: the feet box against the solid list; on
// contact the object and the player are marked and the feet sensor's record
// is filled as if the terrain there were solid ground.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t EVENT_STOOD_ON = 5;   // obj.events: the player stands on it this frame
constexpr uint32_t RIDING = 0;           // obj.ride_flags
constexpr uint32_t EDGE_SPAN = 5;        // pixels counted as an object's end
constexpr uint32_t SOLID_GROUND = 0x00010001;  // class 1, kind 1

// The four overlap tests of the feet box (D1 left, D3 width, D2 bottom, D4
// height) against the object at A2 (54 bytes); `fail` runs where a test
// fails and answers whether the caller stops there.
template <class Fail>
bool box_overlaps(Fail fail) {
  op_move_w(Dn(1), Dn(0));                            // +00 move.w d1,d0
  op_add_w(Dn(3), Dn(0));                             // +02 add.w d3,d0
  op_move_w(Fld(2, obj::x), Dn(5));                   // +04 move.w 6(a2),d5
  op_sub_w(Fld(2, obj::box_w), Dn(5));                // +08 sub.w 54(a2),d5
  op_sub_w(Dn(5), Dn(0));                             // +0C sub.w d5,d0
  if (br(CC_LT)) return fail();                       // +0E blt.s
  op_move_w(Dn(1), Dn(7));                            // +10 move.w d1,d7
  op_move_w(Fld(2, obj::x), Dn(5));                   // +12 move.w 6(a2),d5
  op_add_w(Fld(2, obj::box_w), Dn(5));                // +16 add.w 54(a2),d5
  op_sub_w(Dn(5), Dn(7));                             // +1A sub.w d5,d7
  if (br(CC_GT)) return fail();                       // +1C bgt.s
  op_move_w(Dn(2), Dn(6));                            // +1E move.w d2,d6
  op_sub_w(Dn(4), Dn(6));                             // +20 sub.w d4,d6
  op_move_w(Fld(2, obj::y), Dn(5));                   // +22 move.w 10(a2),d5
  op_cmp_w(Dn(5), Dn(6));                             // +26 cmp.w d5,d6
  if (br(CC_GT)) return fail();                       // +28 bgt.s
  op_move_w(Fld(2, obj::y), Dn(5));                   // +2A move.w 10(a2),d5
  op_sub_w(Fld(2, obj::box_h), Dn(5));                // +2E sub.w 56(a2),d5
  op_cmp_w(Dn(5), Dn(2));                             // +32 cmp.w d5,d2
  if (br(CC_LT)) return fail();                       // +34 blt.s
  return true;
}
}  // namespace

VXM_ROUTINE(0x00F26E, player_probe_solid_objects) {
  op_tst_w(Fld(1, obj::y_vel));                       // 00F26E tst.w 18(a1): moving up
  bool contact = false;
  if (!br(CC_MI)) {                                   // 00F272 bmi.w $00F33A
    op_lea(AbsW(ram::box_list_solid), 4);             // 00F276 lea ($FFBA80).w,a4
    op_tst_l(Ind(4));                                 // 00F27A tst.l (a4)
    if (!br(CC_EQ)) {                                 // 00F27C beq.w $00F33A
      op_move_w(Ind(0), Dn(1));                       // 00F280 move.w (a0),d1
      op_move_w(Disp(0, 2), Dn(2));                   // 00F282 move.w 2(a0),d2
      op_add_w(Fld(1, obj::y), Dn(2));                // 00F286 add.w 10(a1),d2
      op_move_w(Disp(0, 4), Dn(3));                   // 00F28A move.w 4(a0),d3
      op_move_w(Disp(0, 6), Dn(4));                   // 00F28E move.w 6(a0),d4
      op_tst_w(Fld(1, obj::facing));                  // 00F292 tst.w 26(a1): facing or flip_v mirrors
      if (!br(CC_EQ)) {                               // 00F296 beq.s $00F29C
        op_neg_w(Dn(1));                              // 00F298 neg.w d1
        op_sub_w(Dn(3), Dn(1));                       // 00F29A sub.w d3,d1
      }
      op_add_w(Fld(1, obj::x), Dn(1));                // 00F29C add.w 6(a1),d1
      op_move_l(An(4), PreDec(7));                    // 00F2A0 move.l a4,-(sp)
      // First the object the player already stood on this frame, if any.
      for (;;) {
        op_movea_l(PostInc(4), 2);                    // 00F2A2 movea.l (a4)+,a2
        op_cmpa_w(Imm(0), 2);                         // 00F2A4 cmpa.w #0,a2
        if (br(CC_EQ)) break;                         // 00F2A8 beq.s $00F2B8
        op_btst(Imm(EVENT_STOOD_ON), Fld(2, obj::events));  // 00F2AA btst #5,38(a2)
        if (br(CC_EQ)) continue;                      // 00F2B0 beq.s $00F2A2
        TR_BSR_W(0x00F2B2, at::player_box_overlap_test);    // 00F2B2 bsr.w $00F356
        contact = br(CC_CS);                          // 00F2B6 bcs.s $00F2FA
        break;
      }
      if (contact) {
        op_addq_l(4, An(7));                          // 00F2FA addq.l #4,sp
      } else {
        op_movea_l(PostInc(7), 4);                    // 00F2B8 movea.l (sp)+,a4: the list again
        for (;;) {
          op_movea_l(PostInc(4), 2);                  // 00F2BA movea.l (a4)+,a2
          op_cmpa_w(Imm(0), 2);                       // 00F2BC cmpa.w #0,a2
          if (br(CC_EQ)) break;                       // 00F2C0 beq.s $00F33A
          if (!box_overlaps([] { return false; })) continue;  // 00F2C2-00F2F7 (fails: blt/bgt $00F2BA)
          bra();                                      // 00F2F8 bra.s $00F2FC
          contact = true;
          break;
        }
      }
    }
  }
  if (!contact) {
    op_bclr(Imm(RIDING), Fld(1, obj::ride_flags));    // 00F33A bclr #0,102(a1)
    TR_RTS();                                         // 00F340 rts
  }
  op_moveq(0, 3);                                     // 00F2FC moveq #0,d3
  op_cmpi_w(0xFFFF & static_cast<uint32_t>(-static_cast<int32_t>(EDGE_SPAN)), Dn(7));  // 00F2FE cmpi.w #-5,d7
  if (!br(CC_LT)) {                                   // 00F302 blt.s $00F306
    op_moveq(2, 3);                                   // 00F304 moveq #2,d3: at the object's right end
  }
  op_cmpi_w(EDGE_SPAN, Dn(0));                        // 00F306 cmpi.w #5,d0
  if (!br(CC_GT)) {                                   // 00F30A bgt.s $00F30E
    op_moveq(1, 3);                                   // 00F30C moveq #1,d3: at its left end
  }
  op_move_l(Dn(3), AbsL(ram::sensor3_record + terrain_probe::point_index));            // 00F30E move.l d3,($FF3898).l
  op_bset(Imm(EVENT_STOOD_ON), Fld(2, obj::events));  // 00F314 bset #5,38(a2)
  op_bset(Imm(RIDING), Fld(1, obj::ride_flags));      // 00F31A bset #0,102(a1)
  op_move_l(An(2), Fld(1, obj::ride_object));         // 00F320 move.l a2,98(a1)
  op_move_l(Imm(SOLID_GROUND), AbsL(ram::sensor3_record + terrain_probe::class_));  // 00F324 move.l #$00010001,($FF3894).l
  op_move_l(Imm(1), AbsL(ram::terrain_result));       // 00F32E move.l #1,($FF38F4).l
  TR_RTS();                                           // 00F338 rts
}

VXM_ROUTINE(0x00F356, player_box_overlap_test) {
  if (box_overlaps([] { return false; })) {           // 00F356-00F38B (fails: to $00F392)
    op_ori_ccr(SR_X | SR_C);                          // 00F38C ori #$11,ccr
    TR_RTS();                                         // 00F390 rts
  }
  op_andi_ccr(0xEE);                                  // 00F392 andi #$EE,ccr
  TR_RTS();                                           // 00F396 rts
}
