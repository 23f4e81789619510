// Terrain classification: the block under a world point, its terrain kind
// and class and the half bit, and the six dispatchers that run a kind's
// handler through a word table of the cartridge.
#include "stages_common.h"

namespace {

// The shared end of every outcome: the half bit from the comparison of the
// block number with the kind's midpoint that the outcome has just made.
void half_bit_tail() {
  if (br(CC_CS)) {   // 012034 bcs.s $01203A
    op_moveq(0, 1);  // 01203A moveq #0,d1: below the midpoint
    tr_rts();        // 01203C rts
    return;
  }
  op_moveq(1, 1);  // 012036 moveq #1,d1
  tr_rts();        // 012038 rts
}

}  // namespace

VXM_ROUTINE(0x011D8C, terrain_classify_point) {
  op_move_l(Dn(4), Dn(0));  // 011D8C move.l d4,d0
  op_move_l(Dn(5), Dn(1));  // 011D8E move.l d5,d1
  op_swap(0);               // 011D90 swap d0
  op_swap(1);               // 011D92 swap d1
  // Only a negative pixel x or y skips the layout: any other point is masked
  // into it and wraps with the period the masks set.
  op_tst_w(Dn(0));                // 011D94 tst.w d0
  bool negative = br(CC_MI);      // 011D96 bmi.w $011DDE
  if (!negative) {
    op_tst_w(Dn(1));              // 011D9A tst.w d1
    negative = br(CC_MI);         // 011D9C bmi.w $011DDE
  }
  if (!negative) {
    op_movea_l(AbsW(ram::layout_ptr), 0);       // 011DA0 movea.l ($FFB1FA).w,a0
    op_and_w(AbsW(ram::layout_masks), Dn(0));   // 011DA4 and.w ($FFB1E4).w,d0
    op_lsr_w(5, 0);                             // 011DA8 lsr.w #5,d0: the block column
    op_and_w(AbsW(ram::layout_masks + 2), Dn(1));  // 011DAA and.w ($FFB1E6).w,d1
    TR_JSR_COMPUTED(0x011DAE, ram::layout_index_code, 0x011DB2,  // 011DAE jsr ($FFB1F2).w: the row offset
                    tr_cyc_jsr(EA_ABSW));
    op_adda_w(Dn(0), 0);         // 011DB2 adda.w d0,a0
    op_adda_w(Dn(1), 0);         // 011DB4 adda.w d1,a0
    op_move_b(Ind(0), Dn(0));    // 011DB6 move.b (a0),d0
    op_andi_w(0x00FF, Dn(0));    // 011DB8 andi.w #$FF,d0: the block number
    // The kind: the smallest k with block < bound k, by a fixed binary tree
    // (no such k: kind 0).
    op_cmp_b(AbsW(ram::terrain_kind_bounds + 15), Dn(0));  // 011DBC cmp.b ($FFB2F5).w,d0
    if (br(CC_CC)) {  // 011DC0 bcc.w $011EFC
      op_cmp_b(AbsW(ram::terrain_kind_bounds + 23), Dn(0));  // 011EFC cmp.b ($FFB2FD).w,d0
      if (br(CC_CC)) {  // 011F00 bcc.w $011F9E
        op_cmp_b(AbsW(ram::terrain_kind_bounds + 27), Dn(0));  // 011F9E cmp.b ($FFB301).w,d0
        if (br(CC_CC)) {  // 011FA2 bcc.s $011FE6
          op_cmp_b(AbsW(ram::terrain_kind_bounds + 29), Dn(0));  // 011FE6 cmp.b ($FFB303).w,d0
          if (br(CC_CC)) {  // 011FEA bcc.s $01200A
            op_cmp_b(AbsW(ram::terrain_kind_bounds + 30), Dn(0));  // 01200A cmp.b ($FFB304).w,d0
            if (br(CC_CC)) {  // 01200E bcc.s $01201C
              op_cmp_b(AbsW(ram::terrain_kind_bounds + 31), Dn(0));  // 01201C cmp.b ($FFB305).w,d0
              if (br(CC_CC)) {  // 012020 bcc.s $01202E
                op_moveq(0x0, 2);    // 01202E moveq #$0,d2
                op_cmp_b(AbsW(ram::terrain_kind_midpoints + 0), Dn(0));  // 012030 cmp.b ($FFB326).w,d0
                return half_bit_tail();
              }
              op_move_l(Imm(0x0003001F), Dn(2));  // 012022 move.l #$0003001F,d2
              op_cmp_b(AbsW(ram::terrain_kind_midpoints + 31), Dn(0));  // 012028 cmp.b ($FFB345).w,d0
              bra();  // 01202C bra.s $012034
              return half_bit_tail();
            }
            op_move_l(Imm(0x0001001E), Dn(2));  // 012010 move.l #$0001001E,d2
            op_cmp_b(AbsW(ram::terrain_kind_midpoints + 30), Dn(0));  // 012016 cmp.b ($FFB344).w,d0
            bra();  // 01201A bra.s $012034
            return half_bit_tail();
          }
          op_cmp_b(AbsW(ram::terrain_kind_bounds + 28), Dn(0));  // 011FEC cmp.b ($FFB302).w,d0
          if (br(CC_CC)) {  // 011FF0 bcc.s $011FFE
            op_move_l(Imm(0x0004001D), Dn(2));  // 011FFE move.l #$0004001D,d2
            op_cmp_b(AbsW(ram::terrain_kind_midpoints + 29), Dn(0));  // 012004 cmp.b ($FFB343).w,d0
            bra();  // 012008 bra.s $012034
            return half_bit_tail();
          }
          op_move_l(Imm(0x0000001C), Dn(2));  // 011FF2 move.l #$0000001C,d2
          op_cmp_b(AbsW(ram::terrain_kind_midpoints + 28), Dn(0));  // 011FF8 cmp.b ($FFB342).w,d0
          bra();  // 011FFC bra.s $012034
          return half_bit_tail();
        }
        op_cmp_b(AbsW(ram::terrain_kind_bounds + 25), Dn(0));  // 011FA4 cmp.b ($FFB2FF).w,d0
        if (br(CC_CC)) {  // 011FA8 bcc.s $011FC8
          op_cmp_b(AbsW(ram::terrain_kind_bounds + 26), Dn(0));  // 011FC8 cmp.b ($FFB300).w,d0
          if (br(CC_CC)) {  // 011FCC bcc.s $011FDA
            op_move_l(Imm(0x0000001B), Dn(2));  // 011FDA move.l #$0000001B,d2
            op_cmp_b(AbsW(ram::terrain_kind_midpoints + 27), Dn(0));  // 011FE0 cmp.b ($FFB341).w,d0
            bra();  // 011FE4 bra.s $012034
            return half_bit_tail();
          }
          op_move_l(Imm(0x0006001A), Dn(2));  // 011FCE move.l #$0006001A,d2
          op_cmp_b(AbsW(ram::terrain_kind_midpoints + 26), Dn(0));  // 011FD4 cmp.b ($FFB340).w,d0
          bra();  // 011FD8 bra.s $012034
          return half_bit_tail();
        }
        op_cmp_b(AbsW(ram::terrain_kind_bounds + 24), Dn(0));  // 011FAA cmp.b ($FFB2FE).w,d0
        if (br(CC_CC)) {  // 011FAE bcc.s $011FBC
          op_move_l(Imm(0x00050019), Dn(2));  // 011FBC move.l #$00050019,d2
          op_cmp_b(AbsW(ram::terrain_kind_midpoints + 25), Dn(0));  // 011FC2 cmp.b ($FFB33F).w,d0
          bra();  // 011FC6 bra.s $012034
          return half_bit_tail();
        }
        op_move_l(Imm(0x00050018), Dn(2));  // 011FB0 move.l #$00050018,d2
        op_cmp_b(AbsW(ram::terrain_kind_midpoints + 24), Dn(0));  // 011FB6 cmp.b ($FFB33E).w,d0
        bra();  // 011FBA bra.s $012034
        return half_bit_tail();
      }
      op_cmp_b(AbsW(ram::terrain_kind_bounds + 19), Dn(0));  // 011F04 cmp.b ($FFB2F9).w,d0
      if (br(CC_CC)) {  // 011F08 bcc.s $011F54
        op_cmp_b(AbsW(ram::terrain_kind_bounds + 21), Dn(0));  // 011F54 cmp.b ($FFB2FB).w,d0
        if (br(CC_CC)) {  // 011F58 bcc.s $011F7C
          op_cmp_b(AbsW(ram::terrain_kind_bounds + 22), Dn(0));  // 011F7C cmp.b ($FFB2FC).w,d0
          if (br(CC_CC)) {  // 011F80 bcc.s $011F90
            op_move_l(Imm(0x00030017), Dn(2));  // 011F90 move.l #$00030017,d2
            op_cmp_b(AbsW(ram::terrain_kind_midpoints + 23), Dn(0));  // 011F96 cmp.b ($FFB33D).w,d0
            bra();  // 011F9A bra.w $012034
            return half_bit_tail();
          }
          op_move_l(Imm(0x00020016), Dn(2));  // 011F82 move.l #$00020016,d2
          op_cmp_b(AbsW(ram::terrain_kind_midpoints + 22), Dn(0));  // 011F88 cmp.b ($FFB33C).w,d0
          bra();  // 011F8C bra.w $012034
          return half_bit_tail();
        }
        op_cmp_b(AbsW(ram::terrain_kind_bounds + 20), Dn(0));  // 011F5A cmp.b ($FFB2FA).w,d0
        if (br(CC_CC)) {  // 011F5E bcc.s $011F6E
          op_move_l(Imm(0x00020015), Dn(2));  // 011F6E move.l #$00020015,d2
          op_cmp_b(AbsW(ram::terrain_kind_midpoints + 21), Dn(0));  // 011F74 cmp.b ($FFB33B).w,d0
          bra();  // 011F78 bra.w $012034
          return half_bit_tail();
        }
        op_move_l(Imm(0x00020014), Dn(2));  // 011F60 move.l #$00020014,d2
        op_cmp_b(AbsW(ram::terrain_kind_midpoints + 20), Dn(0));  // 011F66 cmp.b ($FFB33A).w,d0
        bra();  // 011F6A bra.w $012034
        return half_bit_tail();
      }
      op_cmp_b(AbsW(ram::terrain_kind_bounds + 17), Dn(0));  // 011F0A cmp.b ($FFB2F7).w,d0
      if (br(CC_CC)) {  // 011F0E bcc.s $011F32
        op_cmp_b(AbsW(ram::terrain_kind_bounds + 18), Dn(0));  // 011F32 cmp.b ($FFB2F8).w,d0
        if (br(CC_CC)) {  // 011F36 bcc.s $011F46
          op_move_l(Imm(0x00020013), Dn(2));  // 011F46 move.l #$00020013,d2
          op_cmp_b(AbsW(ram::terrain_kind_midpoints + 19), Dn(0));  // 011F4C cmp.b ($FFB339).w,d0
          bra();  // 011F50 bra.w $012034
          return half_bit_tail();
        }
        op_move_l(Imm(0x00020012), Dn(2));  // 011F38 move.l #$00020012,d2
        op_cmp_b(AbsW(ram::terrain_kind_midpoints + 18), Dn(0));  // 011F3E cmp.b ($FFB338).w,d0
        bra();  // 011F42 bra.w $012034
        return half_bit_tail();
      }
      op_cmp_b(AbsW(ram::terrain_kind_bounds + 16), Dn(0));  // 011F10 cmp.b ($FFB2F6).w,d0
      if (br(CC_CC)) {  // 011F14 bcc.s $011F24
        op_move_l(Imm(0x00020011), Dn(2));  // 011F24 move.l #$00020011,d2
        op_cmp_b(AbsW(ram::terrain_kind_midpoints + 17), Dn(0));  // 011F2A cmp.b ($FFB337).w,d0
        bra();  // 011F2E bra.w $012034
        return half_bit_tail();
      }
      op_move_l(Imm(0x00020010), Dn(2));  // 011F16 move.l #$00020010,d2
      op_cmp_b(AbsW(ram::terrain_kind_midpoints + 16), Dn(0));  // 011F1C cmp.b ($FFB336).w,d0
      bra();  // 011F20 bra.w $012034
      return half_bit_tail();
    }
    op_cmp_b(AbsW(ram::terrain_kind_bounds + 7), Dn(0));  // 011DC4 cmp.b ($FFB2ED).w,d0
    if (br(CC_CC)) {  // 011DC8 bcc.w $011E62
      op_cmp_b(AbsW(ram::terrain_kind_bounds + 11), Dn(0));  // 011E62 cmp.b ($FFB2F1).w,d0
      if (br(CC_CC)) {  // 011E66 bcc.s $011EB2
        op_cmp_b(AbsW(ram::terrain_kind_bounds + 13), Dn(0));  // 011EB2 cmp.b ($FFB2F3).w,d0
        if (br(CC_CC)) {  // 011EB6 bcc.s $011EDA
          op_cmp_b(AbsW(ram::terrain_kind_bounds + 14), Dn(0));  // 011EDA cmp.b ($FFB2F4).w,d0
          if (br(CC_CC)) {  // 011EDE bcc.s $011EEE
            op_move_l(Imm(0x0002000F), Dn(2));  // 011EEE move.l #$0002000F,d2
            op_cmp_b(AbsW(ram::terrain_kind_midpoints + 15), Dn(0));  // 011EF4 cmp.b ($FFB335).w,d0
            bra();  // 011EF8 bra.w $012034
            return half_bit_tail();
          }
          op_move_l(Imm(0x0002000E), Dn(2));  // 011EE0 move.l #$0002000E,d2
          op_cmp_b(AbsW(ram::terrain_kind_midpoints + 14), Dn(0));  // 011EE6 cmp.b ($FFB334).w,d0
          bra();  // 011EEA bra.w $012034
          return half_bit_tail();
        }
        op_cmp_b(AbsW(ram::terrain_kind_bounds + 12), Dn(0));  // 011EB8 cmp.b ($FFB2F2).w,d0
        if (br(CC_CC)) {  // 011EBC bcc.s $011ECC
          op_move_l(Imm(0x0001000D), Dn(2));  // 011ECC move.l #$0001000D,d2
          op_cmp_b(AbsW(ram::terrain_kind_midpoints + 13), Dn(0));  // 011ED2 cmp.b ($FFB333).w,d0
          bra();  // 011ED6 bra.w $012034
          return half_bit_tail();
        }
        op_move_l(Imm(0x0001000C), Dn(2));  // 011EBE move.l #$0001000C,d2
        op_cmp_b(AbsW(ram::terrain_kind_midpoints + 12), Dn(0));  // 011EC4 cmp.b ($FFB332).w,d0
        bra();  // 011EC8 bra.w $012034
        return half_bit_tail();
      }
      op_cmp_b(AbsW(ram::terrain_kind_bounds + 9), Dn(0));  // 011E68 cmp.b ($FFB2EF).w,d0
      if (br(CC_CC)) {  // 011E6C bcc.s $011E90
        op_cmp_b(AbsW(ram::terrain_kind_bounds + 10), Dn(0));  // 011E90 cmp.b ($FFB2F0).w,d0
        if (br(CC_CC)) {  // 011E94 bcc.s $011EA4
          op_move_l(Imm(0x0001000B), Dn(2));  // 011EA4 move.l #$0001000B,d2
          op_cmp_b(AbsW(ram::terrain_kind_midpoints + 11), Dn(0));  // 011EAA cmp.b ($FFB331).w,d0
          bra();  // 011EAE bra.w $012034
          return half_bit_tail();
        }
        op_move_l(Imm(0x0001000A), Dn(2));  // 011E96 move.l #$0001000A,d2
        op_cmp_b(AbsW(ram::terrain_kind_midpoints + 10), Dn(0));  // 011E9C cmp.b ($FFB330).w,d0
        bra();  // 011EA0 bra.w $012034
        return half_bit_tail();
      }
      op_cmp_b(AbsW(ram::terrain_kind_bounds + 8), Dn(0));  // 011E6E cmp.b ($FFB2EE).w,d0
      if (br(CC_CC)) {  // 011E72 bcc.s $011E82
        op_move_l(Imm(0x00010009), Dn(2));  // 011E82 move.l #$00010009,d2
        op_cmp_b(AbsW(ram::terrain_kind_midpoints + 9), Dn(0));  // 011E88 cmp.b ($FFB32F).w,d0
        bra();  // 011E8C bra.w $012034
        return half_bit_tail();
      }
      op_move_l(Imm(0x00010008), Dn(2));  // 011E74 move.l #$00010008,d2
      op_cmp_b(AbsW(ram::terrain_kind_midpoints + 8), Dn(0));  // 011E7A cmp.b ($FFB32E).w,d0
      bra();  // 011E7E bra.w $012034
      return half_bit_tail();
    }
    op_cmp_b(AbsW(ram::terrain_kind_bounds + 3), Dn(0));  // 011DCC cmp.b ($FFB2E9).w,d0
    if (br(CC_CC)) {  // 011DD0 bcc.s $011E18
      op_cmp_b(AbsW(ram::terrain_kind_bounds + 5), Dn(0));  // 011E18 cmp.b ($FFB2EB).w,d0
      if (br(CC_CC)) {  // 011E1C bcc.s $011E40
        op_cmp_b(AbsW(ram::terrain_kind_bounds + 6), Dn(0));  // 011E40 cmp.b ($FFB2EC).w,d0
        if (br(CC_CC)) {  // 011E44 bcc.s $011E54
          op_move_l(Imm(0x00010007), Dn(2));  // 011E54 move.l #$00010007,d2
          op_cmp_b(AbsW(ram::terrain_kind_midpoints + 7), Dn(0));  // 011E5A cmp.b ($FFB32D).w,d0
          bra();  // 011E5E bra.w $012034
          return half_bit_tail();
        }
        op_move_l(Imm(0x00010006), Dn(2));  // 011E46 move.l #$00010006,d2
        op_cmp_b(AbsW(ram::terrain_kind_midpoints + 6), Dn(0));  // 011E4C cmp.b ($FFB32C).w,d0
        bra();  // 011E50 bra.w $012034
        return half_bit_tail();
      }
      op_cmp_b(AbsW(ram::terrain_kind_bounds + 4), Dn(0));  // 011E1E cmp.b ($FFB2EA).w,d0
      if (br(CC_CC)) {  // 011E22 bcc.s $011E32
        op_move_l(Imm(0x00010005), Dn(2));  // 011E32 move.l #$00010005,d2
        op_cmp_b(AbsW(ram::terrain_kind_midpoints + 5), Dn(0));  // 011E38 cmp.b ($FFB32B).w,d0
        bra();  // 011E3C bra.w $012034
        return half_bit_tail();
      }
      op_move_l(Imm(0x00010004), Dn(2));  // 011E24 move.l #$00010004,d2
      op_cmp_b(AbsW(ram::terrain_kind_midpoints + 4), Dn(0));  // 011E2A cmp.b ($FFB32A).w,d0
      bra();  // 011E2E bra.w $012034
      return half_bit_tail();
    }
    op_cmp_b(AbsW(ram::terrain_kind_bounds + 1), Dn(0));  // 011DD2 cmp.b ($FFB2E7).w,d0
    if (br(CC_CC)) {  // 011DD6 bcc.s $011DF6
      op_cmp_b(AbsW(ram::terrain_kind_bounds + 2), Dn(0));  // 011DF6 cmp.b ($FFB2E8).w,d0
      if (br(CC_CC)) {  // 011DFA bcc.s $011E0A
        op_move_l(Imm(0x00010003), Dn(2));  // 011E0A move.l #$00010003,d2
        op_cmp_b(AbsW(ram::terrain_kind_midpoints + 3), Dn(0));  // 011E10 cmp.b ($FFB329).w,d0
        bra();  // 011E14 bra.w $012034
        return half_bit_tail();
      }
      op_move_l(Imm(0x00010002), Dn(2));  // 011DFC move.l #$00010002,d2
      op_cmp_b(AbsW(ram::terrain_kind_midpoints + 2), Dn(0));  // 011E02 cmp.b ($FFB328).w,d0
      bra();  // 011E06 bra.w $012034
      return half_bit_tail();
    }
    op_cmp_b(AbsW(ram::terrain_kind_bounds + 0), Dn(0));  // 011DD8 cmp.b ($FFB2E6).w,d0
    if (br(CC_CC)) {  // 011DDC bcc.s $011DE8
      op_move_l(Imm(0x00010001), Dn(2));  // 011DE8 move.l #$00010001,d2
      op_cmp_b(AbsW(ram::terrain_kind_midpoints + 1), Dn(0));  // 011DEE cmp.b ($FFB327).w,d0
      bra();  // 011DF2 bra.w $012034
      return half_bit_tail();
    }
    op_moveq(0x0, 2);    // 011DDE moveq #$0,d2
    op_cmp_b(AbsW(ram::terrain_kind_midpoints + 0), Dn(0));  // 011DE0 cmp.b ($FFB326).w,d0
    bra();  // 011DE4 bra.w $012034
    return half_bit_tail();
  }
  // Left of or above the stage: kind 0 without a look at the layout.
  op_moveq(0, 2);                                         // 011DDE moveq #0,d2
  op_cmp_b(AbsW(ram::terrain_kind_midpoints + 0), Dn(0));  // 011DE0 cmp.b ($FFB326).w,d0
  bra();                                                  // 011DE4 bra.w $012034
  half_bit_tail();
}

// The dispatchers: D0.w = the kind's table word, then on at table + D0.w; the
// handler's RTS returns to the dispatcher's caller.

VXM_ROUTINE(0x012046, terrain_surface_by_kind) {
  uint32_t handler = terrain_kind_target(0x012046, rom::TERRAIN_SURFACE_TABLE);  // 012046-01204E
  TR_JMP_COMPUTED(handler, tr_cyc_jmp(EA_PCD8X));  // 012052 jmp $012056(pc,d0.w)
}

VXM_ROUTINE(0x012364, terrain_slope_by_kind) {
  op_clr_l(AbsW(ram::scratch_words));   // 012364 clr.l ($FFB440).w: terrain_x_vel
  op_clr_l(AbsW(ram::terrain_y_vel));   // 012368 clr.l ($FFB444).w
  uint32_t handler = terrain_kind_target(0x01236C, rom::TERRAIN_SLOPE_TABLE);  // 01236C-012374
  TR_JMP_COMPUTED(handler, tr_cyc_jmp(EA_PCD8X));  // 012378 jmp $01237C(pc,d0.w)
}

VXM_ROUTINE(0x0124D8, terrain_second_by_kind) {
  uint32_t handler = terrain_kind_target(0x0124D8, rom::TERRAIN_SECOND_TABLE);  // 0124D8-0124E0
  TR_JMP_COMPUTED(handler, tr_cyc_jmp(EA_PCD8X));  // 0124E4 jmp $0124E8(pc,d0.w)
}

VXM_ROUTINE(0x01257C, terrain_vert_by_kind) {
  uint32_t handler = terrain_kind_target(0x01257C, rom::TERRAIN_VERT_TABLE);  // 01257C-012584
  TR_JMP_COMPUTED(handler, tr_cyc_jmp(EA_PCD8X));  // 012588 jmp $01258C(pc,d0.w)
}

VXM_ROUTINE(0x0125EE, terrain_horiz_a_by_kind) {
  uint32_t handler = terrain_kind_target(0x0125EE, rom::TERRAIN_HORIZ_A_TABLE);  // 0125EE-0125F6
  TR_JMP_COMPUTED(handler, tr_cyc_jmp(EA_PCD8X));  // 0125FA jmp $0125FE(pc,d0.w)
}

VXM_ROUTINE(0x012664, terrain_horiz_b_by_kind) {
  uint32_t handler = terrain_kind_target(0x012664, rom::TERRAIN_HORIZ_B_TABLE);  // 012664-01266C
  TR_JMP_COMPUTED(handler, tr_cyc_jmp(EA_PCD8X));  // 012670 jmp $012674(pc,d0.w)
}
