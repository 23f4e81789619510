// The carts' terrain probes: the stage's probes with the block classified
// against one fixed pair of kind tables in the cartridge instead of the
// stage's own, so a cart reads its ground the same way in every stage. The
// shape, snap and acceleration handlers by kind are the stage's.
#include "actors1_common.h"

namespace {

// The half flag from the compare of the block number with the kind's
// midpoint that the outcome has just made.
void half_flag_tail() {
  if (br(CC_CS)) {   // 0169D2 bcs.s $0169D8
    op_moveq(0, 1);  // 0169D8 moveq #0,d1: below the midpoint
    tr_rts();        // 0169DA rts
    return;
  }
  op_moveq(1, 1);  // 0169D4 moveq #1,d1
  tr_rts();        // 0169D6 rts
}

// The kind of the block number in D0.b: the smallest k with block < bound k
// by a fixed binary search (none: kind 0, as below bound 0), D2 = class << 16
// | kind, and the compare with the kind's midpoint for the half flag.
void classify_block() {
  op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 15), Dn(0));  // 0166DE cmp.b ($009667).l,d0
  if (br(CC_CC)) {  // 0166E4 bcc.w $01685E
    op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 23), Dn(0));  // 01685E cmp.b ($00966F).l,d0
    if (br(CC_CC)) {  // 016864 bcc.w $016920
      op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 27), Dn(0));  // 016920 cmp.b ($009673).l,d0
      if (br(CC_CC)) {  // 016926 bcc.s $016976
        op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 29), Dn(0));  // 016976 cmp.b ($009675).l,d0
        if (br(CC_CC)) {  // 01697C bcc.s $01699E
          op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 30), Dn(0));  // 01699E cmp.b ($009676).l,d0
          if (br(CC_CC)) {  // 0169A4 bcc.s $0169B4
            op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 31), Dn(0));  // 0169B4 cmp.b ($009677).l,d0
            if (br(CC_CC)) {  // 0169BA bcc.s $0169CA
              op_moveq(0x0, 2);  // 0169CA moveq #$0,d2
              op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 0), Dn(0));  // 0169CC cmp.b ($00967A).l,d0
              return half_flag_tail();
            }
            op_move_l(Imm(0x0003001F), Dn(2));  // 0169BC move.l #$0003001F,d2
            op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 31), Dn(0));  // 0169C2 cmp.b ($009699).l,d0
            bra();  // 0169C8 bra.s $0169D2
            return half_flag_tail();
          }
          op_move_l(Imm(0x0001001E), Dn(2));  // 0169A6 move.l #$0001001E,d2
          op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 30), Dn(0));  // 0169AC cmp.b ($009698).l,d0
          bra();  // 0169B2 bra.s $0169D2
          return half_flag_tail();
        }
        op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 28), Dn(0));  // 01697E cmp.b ($009674).l,d0
        if (br(CC_CC)) {  // 016984 bcc.s $016990
          op_move_l(Imm(0x0004001D), Dn(2));  // 016990 move.l #$0004001D,d2
          op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 29), Dn(0));  // 016996 cmp.b ($009697).l,d0
          bra();  // 01699C bra.s $0169D2
          return half_flag_tail();
        }
        op_moveq(0x1C, 2);  // 016986 moveq #$1C,d2
        op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 28), Dn(0));  // 016988 cmp.b ($009696).l,d0
        bra();  // 01698E bra.s $0169D2
        return half_flag_tail();
      }
      op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 25), Dn(0));  // 016928 cmp.b ($009671).l,d0
      if (br(CC_CC)) {  // 01692E bcc.s $016956
        op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 26), Dn(0));  // 016956 cmp.b ($009672).l,d0
        if (br(CC_CC)) {  // 01695C bcc.s $01696C
          op_moveq(0x1B, 2);  // 01696C moveq #$1B,d2
          op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 27), Dn(0));  // 01696E cmp.b ($009695).l,d0
          bra();  // 016974 bra.s $0169D2
          return half_flag_tail();
        }
        op_move_l(Imm(0x0006001A), Dn(2));  // 01695E move.l #$0006001A,d2
        op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 26), Dn(0));  // 016964 cmp.b ($009694).l,d0
        bra();  // 01696A bra.s $0169D2
        return half_flag_tail();
      }
      op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 24), Dn(0));  // 016930 cmp.b ($009670).l,d0
      if (br(CC_CC)) {  // 016936 bcc.s $016948
        op_move_l(Imm(0x00050019), Dn(2));  // 016948 move.l #$00050019,d2
        op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 25), Dn(0));  // 01694E cmp.b ($009693).l,d0
        bra();  // 016954 bra.s $0169D2
        return half_flag_tail();
      }
      op_move_l(Imm(0x00050018), Dn(2));  // 016938 move.l #$00050018,d2
      op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 24), Dn(0));  // 01693E cmp.b ($009692).l,d0
      bra();  // 016944 bra.w $0169D2
      return half_flag_tail();
    }
    op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 19), Dn(0));  // 016868 cmp.b ($00966B).l,d0
    if (br(CC_CC)) {  // 01686E bcc.s $0168C8
      op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 21), Dn(0));  // 0168C8 cmp.b ($00966D).l,d0
      if (br(CC_CC)) {  // 0168CE bcc.s $0168F8
        op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 22), Dn(0));  // 0168F8 cmp.b ($00966E).l,d0
        if (br(CC_CC)) {  // 0168FE bcc.s $016910
          op_move_l(Imm(0x00030017), Dn(2));  // 016910 move.l #$00030017,d2
          op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 23), Dn(0));  // 016916 cmp.b ($009691).l,d0
          bra();  // 01691C bra.w $0169D2
          return half_flag_tail();
        }
        op_move_l(Imm(0x00020016), Dn(2));  // 016900 move.l #$00020016,d2
        op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 22), Dn(0));  // 016906 cmp.b ($009690).l,d0
        bra();  // 01690C bra.w $0169D2
        return half_flag_tail();
      }
      op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 20), Dn(0));  // 0168D0 cmp.b ($00966C).l,d0
      if (br(CC_CC)) {  // 0168D6 bcc.s $0168E8
        op_move_l(Imm(0x00020015), Dn(2));  // 0168E8 move.l #$00020015,d2
        op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 21), Dn(0));  // 0168EE cmp.b ($00968F).l,d0
        bra();  // 0168F4 bra.w $0169D2
        return half_flag_tail();
      }
      op_move_l(Imm(0x00020014), Dn(2));  // 0168D8 move.l #$00020014,d2
      op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 20), Dn(0));  // 0168DE cmp.b ($00968E).l,d0
      bra();  // 0168E4 bra.w $0169D2
      return half_flag_tail();
    }
    op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 17), Dn(0));  // 016870 cmp.b ($009669).l,d0
    if (br(CC_CC)) {  // 016876 bcc.s $0168A0
      op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 18), Dn(0));  // 0168A0 cmp.b ($00966A).l,d0
      if (br(CC_CC)) {  // 0168A6 bcc.s $0168B8
        op_move_l(Imm(0x00020013), Dn(2));  // 0168B8 move.l #$00020013,d2
        op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 19), Dn(0));  // 0168BE cmp.b ($00968D).l,d0
        bra();  // 0168C4 bra.w $0169D2
        return half_flag_tail();
      }
      op_move_l(Imm(0x00020012), Dn(2));  // 0168A8 move.l #$00020012,d2
      op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 18), Dn(0));  // 0168AE cmp.b ($00968C).l,d0
      bra();  // 0168B4 bra.w $0169D2
      return half_flag_tail();
    }
    op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 16), Dn(0));  // 016878 cmp.b ($009668).l,d0
    if (br(CC_CC)) {  // 01687E bcc.s $016890
      op_move_l(Imm(0x00020011), Dn(2));  // 016890 move.l #$00020011,d2
      op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 17), Dn(0));  // 016896 cmp.b ($00968B).l,d0
      bra();  // 01689C bra.w $0169D2
      return half_flag_tail();
    }
    op_move_l(Imm(0x00020010), Dn(2));  // 016880 move.l #$00020010,d2
    op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 16), Dn(0));  // 016886 cmp.b ($00968A).l,d0
    bra();  // 01688C bra.w $0169D2
    return half_flag_tail();
  }
  op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 7), Dn(0));  // 0166E8 cmp.b ($00965F).l,d0
  if (br(CC_CC)) {  // 0166EE bcc.w $0167A6
    op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 11), Dn(0));  // 0167A6 cmp.b ($009663).l,d0
    if (br(CC_CC)) {  // 0167AC bcc.s $016806
      op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 13), Dn(0));  // 016806 cmp.b ($009665).l,d0
      if (br(CC_CC)) {  // 01680C bcc.s $016836
        op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 14), Dn(0));  // 016836 cmp.b ($009666).l,d0
        if (br(CC_CC)) {  // 01683C bcc.s $01684E
          op_move_l(Imm(0x0002000F), Dn(2));  // 01684E move.l #$0002000F,d2
          op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 15), Dn(0));  // 016854 cmp.b ($009689).l,d0
          bra();  // 01685A bra.w $0169D2
          return half_flag_tail();
        }
        op_move_l(Imm(0x0002000E), Dn(2));  // 01683E move.l #$0002000E,d2
        op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 14), Dn(0));  // 016844 cmp.b ($009688).l,d0
        bra();  // 01684A bra.w $0169D2
        return half_flag_tail();
      }
      op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 12), Dn(0));  // 01680E cmp.b ($009664).l,d0
      if (br(CC_CC)) {  // 016814 bcc.s $016826
        op_move_l(Imm(0x0001000D), Dn(2));  // 016826 move.l #$0001000D,d2
        op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 13), Dn(0));  // 01682C cmp.b ($009687).l,d0
        bra();  // 016832 bra.w $0169D2
        return half_flag_tail();
      }
      op_move_l(Imm(0x0001000C), Dn(2));  // 016816 move.l #$0001000C,d2
      op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 12), Dn(0));  // 01681C cmp.b ($009686).l,d0
      bra();  // 016822 bra.w $0169D2
      return half_flag_tail();
    }
    op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 9), Dn(0));  // 0167AE cmp.b ($009661).l,d0
    if (br(CC_CC)) {  // 0167B4 bcc.s $0167DE
      op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 10), Dn(0));  // 0167DE cmp.b ($009662).l,d0
      if (br(CC_CC)) {  // 0167E4 bcc.s $0167F6
        op_move_l(Imm(0x0001000B), Dn(2));  // 0167F6 move.l #$0001000B,d2
        op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 11), Dn(0));  // 0167FC cmp.b ($009685).l,d0
        bra();  // 016802 bra.w $0169D2
        return half_flag_tail();
      }
      op_move_l(Imm(0x0001000A), Dn(2));  // 0167E6 move.l #$0001000A,d2
      op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 10), Dn(0));  // 0167EC cmp.b ($009684).l,d0
      bra();  // 0167F2 bra.w $0169D2
      return half_flag_tail();
    }
    op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 8), Dn(0));  // 0167B6 cmp.b ($009660).l,d0
    if (br(CC_CC)) {  // 0167BC bcc.s $0167CE
      op_move_l(Imm(0x00010009), Dn(2));  // 0167CE move.l #$00010009,d2
      op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 9), Dn(0));  // 0167D4 cmp.b ($009683).l,d0
      bra();  // 0167DA bra.w $0169D2
      return half_flag_tail();
    }
    op_move_l(Imm(0x00010008), Dn(2));  // 0167BE move.l #$00010008,d2
    op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 8), Dn(0));  // 0167C4 cmp.b ($009682).l,d0
    bra();  // 0167CA bra.w $0169D2
    return half_flag_tail();
  }
  op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 3), Dn(0));  // 0166F2 cmp.b ($00965B).l,d0
  if (br(CC_CC)) {  // 0166F8 bcc.s $01674E
    op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 5), Dn(0));  // 01674E cmp.b ($00965D).l,d0
    if (br(CC_CC)) {  // 016754 bcc.s $01677E
      op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 6), Dn(0));  // 01677E cmp.b ($00965E).l,d0
      if (br(CC_CC)) {  // 016784 bcc.s $016796
        op_move_l(Imm(0x00010007), Dn(2));  // 016796 move.l #$00010007,d2
        op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 7), Dn(0));  // 01679C cmp.b ($009681).l,d0
        bra();  // 0167A2 bra.w $0169D2
        return half_flag_tail();
      }
      op_move_l(Imm(0x00010006), Dn(2));  // 016786 move.l #$00010006,d2
      op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 6), Dn(0));  // 01678C cmp.b ($009680).l,d0
      bra();  // 016792 bra.w $0169D2
      return half_flag_tail();
    }
    op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 4), Dn(0));  // 016756 cmp.b ($00965C).l,d0
    if (br(CC_CC)) {  // 01675C bcc.s $01676E
      op_move_l(Imm(0x00010005), Dn(2));  // 01676E move.l #$00010005,d2
      op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 5), Dn(0));  // 016774 cmp.b ($00967F).l,d0
      bra();  // 01677A bra.w $0169D2
      return half_flag_tail();
    }
    op_move_l(Imm(0x00010004), Dn(2));  // 01675E move.l #$00010004,d2
    op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 4), Dn(0));  // 016764 cmp.b ($00967E).l,d0
    bra();  // 01676A bra.w $0169D2
    return half_flag_tail();
  }
  op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 1), Dn(0));  // 0166FA cmp.b ($009659).l,d0
  if (br(CC_CC)) {  // 016700 bcc.s $016726
    op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 2), Dn(0));  // 016726 cmp.b ($00965A).l,d0
    if (br(CC_CC)) {  // 01672C bcc.s $01673E
      op_move_l(Imm(0x00010003), Dn(2));  // 01673E move.l #$00010003,d2
      op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 3), Dn(0));  // 016744 cmp.b ($00967D).l,d0
      bra();  // 01674A bra.w $0169D2
      return half_flag_tail();
    }
    op_move_l(Imm(0x00010002), Dn(2));  // 01672E move.l #$00010002,d2
    op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 2), Dn(0));  // 016734 cmp.b ($00967C).l,d0
    bra();  // 01673A bra.w $0169D2
    return half_flag_tail();
  }
  op_cmp_b(AbsL(rom::FIXED_KIND_BOUNDS + 0), Dn(0));  // 016702 cmp.b ($009658).l,d0
  if (br(CC_CC)) {  // 016708 bcc.s $016716
    op_move_l(Imm(0x00010001), Dn(2));  // 016716 move.l #$00010001,d2
    op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 1), Dn(0));  // 01671C cmp.b ($00967B).l,d0
    bra();  // 016722 bra.w $0169D2
    return half_flag_tail();
  }
  op_moveq(0x0, 2);  // 01670A moveq #$0,d2
  op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 0), Dn(0));  // 01670C cmp.b ($00967A).l,d0
  bra();  // 016712 bra.w $0169D2
  return half_flag_tail();
}

}  // namespace

VXM_ROUTINE(0x01664A, terrain_probe_object_fixed) {
  op_movea_l(Fld(1, obj::x), 4);                           // 01664A movea.l 6(a1),a4
  op_movea_l(Fld(1, obj::y), 5);                           // 01664E movea.l 10(a1),a5
  op_move_l(An(4), Dn(4));                                 // 016652 move.l a4,d4
  op_move_l(An(5), Dn(5));                                 // 016654 move.l a5,d5
  TR_JSR_L(0x016656, at::terrain_classify_point_fixed);    // 016656 jsr terrain_classify_point_fixed
  TR_JSR_L(0x01665C, at::terrain_surface_by_kind);         // 01665C jsr terrain_surface_by_kind
  TR_RTS();                                                // 016662 rts
}

VXM_ROUTINE(0x016664, terrain_probe_below_object_fixed) {
  op_movea_l(Fld(1, obj::x), 4);                           // 016664 movea.l 6(a1),a4
  op_movea_l(Fld(1, obj::y), 5);                           // 016668 movea.l 10(a1),a5
  op_adda_l(Imm(0x00080000), 5);                           // 01666C adda.l #$80000,a5: eight pixels lower
  op_move_l(An(4), Dn(4));                                 // 016672 move.l a4,d4
  op_move_l(An(5), Dn(5));                                 // 016674 move.l a5,d5
  TR_JSR_L(0x016676, at::terrain_classify_point_fixed);    // 016676 jsr terrain_classify_point_fixed
  TR_JSR_L(0x01667C, at::terrain_surface_by_kind);         // 01667C jsr terrain_surface_by_kind
  TR_RTS();                                                // 016682 rts
}

VXM_ROUTINE(0x016684, terrain_follow_object) {
  op_move_l(Fld(1, obj::x_vel), AbsW(ram::scratch_words));     // 016684 move.l 14(a1),($FFB440).w: terrain_x_vel
  op_move_l(Fld(1, obj::y_vel), AbsW(ram::terrain_y_vel));     // 01668A move.l 18(a1),($FFB444).w
  TR_JSR_L(0x016690, at::terrain_snap_by_kind);                // 016690 jsr terrain_snap_by_kind
  TR_JSR_L(0x016696, at::terrain_slope_accel_by_kind);         // 016696 jsr terrain_slope_accel_by_kind
  op_move_l(An(5), Fld(1, obj::y));                            // 01669C move.l a5,10(a1)
  op_move_l(AbsW(ram::terrain_y_vel), Fld(1, obj::y_vel));     // 0166A0 move.l ($FFB444).w,18(a1)
  op_move_l(AbsW(ram::scratch_words), Fld(1, obj::x_vel));     // 0166A6 move.l ($FFB440).w,14(a1)
  TR_RTS();                                                    // 0166AC rts
}

VXM_ROUTINE(0x0166AE, terrain_classify_point_fixed) {
  op_move_l(Dn(4), Dn(0));  // 0166AE move.l d4,d0
  op_move_l(Dn(5), Dn(1));  // 0166B0 move.l d5,d1
  op_swap(0);               // 0166B2 swap d0
  op_swap(1);               // 0166B4 swap d1
  op_tst_w(Dn(0));          // 0166B6 tst.w d0
  if (!br(CC_MI)) {         // 0166B8 bmi.w $01670A
    op_tst_w(Dn(1));        // 0166BC tst.w d1
    if (!br(CC_MI)) {       // 0166BE bmi.w $01670A
      op_movea_l(AbsW(ram::layout_ptr), 0);          // 0166C2 movea.l ($FFB1FA).w,a0
      op_and_w(AbsW(ram::layout_masks), Dn(0));      // 0166C6 and.w ($FFB1E4).w,d0
      op_lsr_w(5, 0);                                // 0166CA lsr.w #5,d0: the block column
      op_and_w(AbsW(ram::layout_masks + 2), Dn(1));  // 0166CC and.w ($FFB1E6).w,d1
      TR_JSR_COMPUTED(0x0166D0, ram::layout_index_code, 0x0166D4,  // 0166D0 jsr ($FFB1F2).w: the row offset
                      tr_cyc_jsr(EA_ABSW));
      op_adda_w(Dn(0), 0);       // 0166D4 adda.w d0,a0
      op_adda_w(Dn(1), 0);       // 0166D6 adda.w d1,a0
      op_move_b(Ind(0), Dn(0));  // 0166D8 move.b (a0),d0
      op_andi_w(0x00FF, Dn(0));  // 0166DA andi.w #$FF,d0: the block number
      return classify_block();
    }
  }
  // Left of or above the stage: kind 0 without a look at the layout.
  op_moveq(0, 2);                                           // 01670A moveq #$0,d2
  op_cmp_b(AbsL(rom::FIXED_KIND_MIDPOINTS + 0), Dn(0));     // 01670C cmp.b ($00967A).l,d0
  bra();                                                    // 016712 bra.w $0169D2
  half_flag_tail();
}
