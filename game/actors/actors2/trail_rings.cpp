// Follower chains: every segment keeps a 16-entry history ring and shows an
// entry written some calls earlier. Trail A bends the chain along a running
// angle; trail B replays the leader's display record down the chain.
//
// The push writes at the ring's index word. A ring placed before it was
// pre-filled holds whatever the RAM held there, so the push takes the index
// masked to the ring's 16 entries: a ring used too early shows stale
// entries but never writes outside its own bytes.
#include "segment_lists.h"

namespace {

constexpr int RING_A_INDEX = 96;   // TrailRingA: 16 entries of {turn, x, y}, then the index
constexpr int RING_A_BYTES = 98;
constexpr int RING_B_INDEX = 128;  // TrailRingB: 16 entries of {mirror, frame, x, y}, then the index
constexpr int RING_B_BYTES = 130;

// D6 = entry number in D6 times 6, the byte offset of a trail-A entry.
// Offsets are from the first instruction.
void ring_a_offset() {
  op_add_w(Dn(6), Dn(6));                                         // +00 add.w d6,d6
  op_move_w(Dn(6), Dn(7));                                        // +02 move.w d6,d7
  op_add_w(Dn(6), Dn(6));                                         // +04 add.w d6,d6
  op_add_w(Dn(7), Dn(6));                                         // +06 add.w d7,d6
}

// D6 = the byte offset of entry (index - delay register) & 15.
void ring_a_delayed(int delay_reg) {
  op_move_w(Disp(3, RING_A_INDEX), Dn(6));                        // +00 move.w 96(a3),d6
  op_sub_w(Dn(delay_reg), Dn(6));                                 // +04 sub.w dN,d6
  op_andi_w(15, Dn(6));                                           // +06 andi.w #15,d6
  ring_a_offset();                                                // +0A-+10
}

}  // namespace

// The passes keep D0-D3, D7 and A0 on the stack as words (movem.w), so A0
// comes back sign-extended from its low word: a list outside $000000-$007FFF
// and $FF8000-$FFFFFF is read by the first pass only, and the later passes
// follow the list at the address its low word gives ($0206D6 becomes
// $0006D6, $01D368 becomes $FFD368). Kept as the game does it.
VXM_ROUTINE(0x018692, actor_trail_update_a) {
  op_move_w(Dn(4), Dn(7));                                        // 018692 move.w d4,d7
  op_cmp_w(Dn(5), Dn(7));                                         // 018694 cmp.w d5,d7
  if (!br(CC_GE)) {                                               // 018696 bge.s $01869A
    op_move_w(Dn(5), Dn(7));                                      // 018698 move.w d5,d7
  }
  op_tst_w(Dn(7));                                                // 01869A tst.w d7
  if (br(CC_LE)) TR_RTS();                                        // 01869C ble.s $0186CE
  op_neg_w(Dn(4));                                                // 01869E neg.w d4
  op_andi_w(15, Dn(4));                                           // 0186A0 andi.w #15,d4
  op_move_w(Dn(4), AbsW(ram::scratch_words));                     // 0186A4 move.w d4,($B440).w
  op_neg_w(Dn(5));                                                // 0186A8 neg.w d5
  op_andi_w(15, Dn(5));                                           // 0186AA andi.w #15,d5
  op_move_w(Dn(5), AbsW(ram::scratch_words + 2));                 // 0186AE move.w d5,($B442).w
  op_clr_w(Dn(4));                                                // 0186B2 clr.w d4
  op_clr_w(Dn(5));                                                // 0186B4 clr.w d5
  op_subq_w(1, Dn(7));                                            // 0186B6 subq.w #1,d7
  do {
    op_movem_store_w(0x010F | 0x0080, PreDec(7));                 // 0186B8 movem.w d0-d3/d7/a0,-(a7)
    TR_BSR_S(0x0186BC, at::actor_trail_fill_pass_a);              // 0186BC bsr.s actor_trail_fill_pass_a
    op_movem_load_w(PostInc(7), 0x010F | 0x0080);                 // 0186BE movem.w (a7)+,d0-d3/d7/a0
    op_addq_w(1, AbsW(ram::scratch_words));                       // 0186C2 addq.w #1,($B440).w
    op_addq_w(1, AbsW(ram::scratch_words + 2));                   // 0186C6 addq.w #1,($B442).w
  } while (op_dbf(7));                                            // 0186CA dbf d7,$0186B8
  TR_RTS();                                                       // 0186CE rts
}

VXM_ROUTINE(0x0186EA, actor_trail_fill_pass_a) {
  op_movea_l(PostInc(0), 4);                                      // 0186EA movea.l (a0)+,a4
  op_movea_l(PostInc(0), 3);                                      // 0186EC movea.l (a0)+,a3
  for (int segments = 0; segments < SEGMENT_LIST_LIMIT; ++segments) {
    op_cmpi_w(0xFFFF, PostInc(0));                                // 0186EE cmpi.w #$FFFF,(a0)+
    if (br(CC_EQ)) break;                                         // 0186F2 beq.s $018718
    op_add_w(Dn(1), Dn(0));                                       // 0186F4 add.w d1,d0
    TR_BSR_W(0x0186F6, at::actor_trail_step_angle);               // 0186F6 bsr.w actor_trail_step_angle
    op_move_w(AbsW(ram::scratch_words), Disp(3, RING_A_INDEX));   // 0186FA move.w ($B440).w,96(a3)
    TR_BSR_W(0x018700, at::actor_trail_write_turn_a);             // 018700 bsr.w actor_trail_write_turn_a
    op_move_w(AbsW(ram::scratch_words + 2), Disp(3, RING_A_INDEX));  // 018704 move.w ($B442).w,96(a3)
    TR_BSR_W(0x01870A, at::actor_trail_write_pos_a);              // 01870A bsr.w actor_trail_write_pos_a
    op_clr_w(Disp(3, RING_A_INDEX));                              // 01870E clr.w 96(a3)
    op_lea(Disp(3, RING_A_BYTES), 3);                             // 018712 lea 98(a3),a3
    bra();                                                        // 018716 bra.s $0186EE
  }
  TR_RTS();                                                       // 018718 rts
}

VXM_ROUTINE(0x01872C, actor_trail_place_a) {
  op_movea_l(PostInc(0), 4);                                      // 01872C movea.l (a0)+,a4
  op_movea_l(PostInc(0), 3);                                      // 01872E movea.l (a0)+,a3
  for (int segments = 0; segments < SEGMENT_LIST_LIMIT; ++segments) {
    op_cmpi_w(0xFFFF, Ind(0));                                    // 018730 cmpi.w #$FFFF,(a0)
    if (br(CC_EQ)) break;                                         // 018734 beq.s $01876A
    op_movea_l(An(4), 2);                                         // 018736 movea.l a4,a2
    op_adda_w(PostInc(0), 2);                                     // 018738 adda.w (a0)+,a2
    op_add_w(Dn(1), Dn(0));                                       // 01873A add.w d1,d0
    TR_BSR_S(0x01873C, at::actor_trail_step_angle);               // 01873C bsr.s actor_trail_step_angle
    TR_BSR_W(0x01873E, at::actor_trail_push_a);                   // 01873E bsr.w actor_trail_push_a
    TR_BSR_W(0x018742, at::actor_trail_read_turn_a);              // 018742 bsr.w actor_trail_read_turn_a
    TR_BSR_W(0x018746, at::actor_trail_read_pos_a);               // 018746 bsr.w actor_trail_read_pos_a
    op_move_w(Dn(0), Fld(2, segment::angle));                     // 01874A move.w d0,82(a2)
    op_move_w(Dn(1), Fld(2, segment::turn));                      // 01874E move.w d1,84(a2)
    op_move_w(Dn(2), Fld(2, obj::x));                             // 018752 move.w d2,6(a2)
    op_move_w(Dn(3), Fld(2, obj::y));                             // 018756 move.w d3,10(a2)
    op_addq_w(1, Disp(3, RING_A_INDEX));                          // 01875A addq.w #1,96(a3)
    op_andi_w(15, Disp(3, RING_A_INDEX));                         // 01875E andi.w #15,96(a3)
    op_lea(Disp(3, RING_A_BYTES), 3);                             // 018764 lea 98(a3),a3
    bra();                                                        // 018768 bra.s $018730
  }
  TR_RTS();                                                       // 01876A rts
}

VXM_ROUTINE(0x0187B0, actor_trail_step_angle) {
  op_lea(AbsW(rom::WAVE_TABLE), 5);                               // 0187B0 lea ($0F28).w,a5
  op_moveq(0, 6);                                                 // 0187B4 moveq #0,d6
  op_move_b(Dn(0), Dn(6));                                        // 0187B6 move.b d0,d6
  op_move_b(Idx(5, tr_ext(6, false, 0)), Dn(6));                  // 0187B8 move.b 0(a5,d6.w),d6
  op_ext_w(6);                                                    // 0187BC ext.w d6
  op_asr_w(3, 6);                                                 // 0187BE asr.w #3,d6
  op_add_w(Dn(6), Dn(2));                                         // 0187C0 add.w d6,d2
  op_moveq(0, 6);                                                 // 0187C2 moveq #0,d6
  op_move_b(Dn(0), Dn(6));                                        // 0187C4 move.b d0,d6
  op_move_b(Idx(5, tr_ext(6, false, 64)), Dn(6));                 // 0187C6 move.b 64(a5,d6.w),d6
  op_ext_w(6);                                                    // 0187CA ext.w d6
  op_asr_w(3, 6);                                                 // 0187CC asr.w #3,d6
  op_add_w(Dn(6), Dn(3));                                         // 0187CE add.w d6,d3
  TR_RTS();                                                       // 0187D0 rts
}

VXM_ROUTINE(0x018814, actor_trail_push_a) {
  op_move_w(Disp(3, RING_A_INDEX), Dn(6));                        // 018814 move.w 96(a3),d6
  // Mend: the index taken masked to the ring's 16 entries (no instruction
  // of the game, so it charges nothing).
  tr_set_w(tr_d(6), tr_d(6) & 15);
  ring_a_offset();                                                // 018818-01881E
  op_move_w(Dn(1), Idx(3, tr_ext(6, false, 0)));                 // 018820 move.w d1,0(a3,d6.w)
  op_move_w(Dn(2), Idx(3, tr_ext(6, false, 2)));                  // 018824 move.w d2,2(a3,d6.w)
  op_move_w(Dn(3), Idx(3, tr_ext(6, false, 4)));                  // 018828 move.w d3,4(a3,d6.w)
  TR_RTS();                                                       // 01882C rts
}

VXM_ROUTINE(0x01882E, actor_trail_read_turn_a) {
  ring_a_delayed(4);                                              // 01882E-01883E
  op_move_w(Idx(3, tr_ext(6, false, 0)), Dn(1));                  // 018840 move.w 0(a3,d6.w),d1
  TR_RTS();                                                       // 018844 rts
}

VXM_ROUTINE(0x01884A, actor_trail_read_pos_a) {
  ring_a_delayed(5);                                              // 01884A-01885A
  op_move_w(Idx(3, tr_ext(6, false, 2)), Dn(2));                  // 01885C move.w 2(a3,d6.w),d2
  op_move_w(Idx(3, tr_ext(6, false, 4)), Dn(3));                  // 018860 move.w 4(a3,d6.w),d3
  TR_RTS();                                                       // 018864 rts
}

VXM_ROUTINE(0x01886A, actor_trail_write_turn_a) {
  ring_a_delayed(4);                                              // 01886A-01887A
  op_move_w(Dn(1), Idx(3, tr_ext(6, false, 0)));                  // 01887C move.w d1,0(a3,d6.w)
  TR_RTS();                                                       // 018880 rts
}

VXM_ROUTINE(0x018886, actor_trail_write_pos_a) {
  ring_a_delayed(5);                                              // 018886-018896
  op_move_w(Dn(2), Idx(3, tr_ext(6, false, 2)));                  // 018898 move.w d2,2(a3,d6.w)
  op_move_w(Dn(3), Idx(3, tr_ext(6, false, 4)));                  // 01889C move.w d3,4(a3,d6.w)
  TR_RTS();                                                       // 0188A0 rts
}

// The passes keep D0-D3 and A0 as words, as in actor_trail_update_a: only
// the first pass reads a list outside $000000-$007FFF and $FF8000-$FFFFFF.
VXM_ROUTINE(0x018E70, actor_trail_update_b) {
  op_andi_w(15, Dn(4));                                           // 018E70 andi.w #15,d4
  do {
    op_movem_store_w(0x010F, PreDec(7));                          // 018E74 movem.w d0-d3/a0,-(a7)
    TR_BSR_S(0x018E78, at::actor_trail_fill_pass_b);              // 018E78 bsr.s actor_trail_fill_pass_b
    op_movem_load_w(PostInc(7), 0x010F);                          // 018E7A movem.w (a7)+,d0-d3/a0
  } while (op_dbf(4));                                            // 018E7E dbf d4,$018E74
  TR_RTS();                                                       // 018E82 rts
}

VXM_ROUTINE(0x018E8C, actor_trail_fill_pass_b) {
  op_movea_l(PostInc(0), 4);                                      // 018E8C movea.l (a0)+,a4
  op_movea_l(PostInc(0), 3);                                      // 018E8E movea.l (a0)+,a3
  for (int segments = 0; segments < SEGMENT_LIST_LIMIT; ++segments) {
    op_cmpi_w(0xFFFF, PostInc(0));                                // 018E90 cmpi.w #$FFFF,(a0)+
    if (br(CC_EQ)) break;                                         // 018E94 beq.s $018EA4
    TR_BSR_W(0x018E96, at::actor_trail_fill_b);                   // 018E96 bsr.w actor_trail_fill_b
    op_clr_w(Disp(3, RING_B_INDEX));                              // 018E9A clr.w 128(a3)
    op_lea(Disp(3, RING_B_BYTES), 3);                             // 018E9E lea 130(a3),a3
    bra();                                                        // 018EA2 bra.s $018E90
  }
  TR_RTS();                                                       // 018EA4 rts
}

VXM_ROUTINE(0x018EAA, actor_trail_place_b) {
  op_movea_l(PostInc(0), 4);                                      // 018EAA movea.l (a0)+,a4
  op_movea_l(PostInc(0), 3);                                      // 018EAC movea.l (a0)+,a3
  for (int segments = 0; segments < SEGMENT_LIST_LIMIT; ++segments) {
    op_cmpi_w(0xFFFF, Ind(0));                                    // 018EAE cmpi.w #$FFFF,(a0)
    if (br(CC_EQ)) break;                                         // 018EB2 beq.s $018EDC
    op_movea_l(An(4), 2);                                         // 018EB4 movea.l a4,a2
    op_adda_w(PostInc(0), 2);                                     // 018EB6 adda.w (a0)+,a2
    // Mend: the push takes the index word as it stands, so a ring placed
    // before it was pre-filled gets its index masked to its 16 entries
    // first (no instruction of the game, so it charges nothing).
    uint32_t index_at = tr_a(3) + RING_B_INDEX;
    uint32_t index = glue_read16(index_at);
    if (index > 15) glue_write16(index_at, index & 15);
    TR_BSR_S(0x018EB8, at::actor_trail_push_b);                   // 018EB8 bsr.s actor_trail_push_b
    TR_BSR_S(0x018EBA, at::actor_trail_read_b);                   // 018EBA bsr.s actor_trail_read_b
    op_move_w(Dn(0), Fld(2, obj::facing));                        // 018EBC move.w d0,26(a2)
    op_move_w(Dn(1), Fld(2, obj::frame));                         // 018EC0 move.w d1,22(a2)
    op_move_w(Dn(2), Fld(2, obj::x));                             // 018EC4 move.w d2,6(a2)
    op_move_w(Dn(3), Fld(2, obj::y));                             // 018EC8 move.w d3,10(a2)
    op_addq_w(1, Disp(3, RING_B_INDEX));                          // 018ECC addq.w #1,128(a3)
    op_andi_w(15, Disp(3, RING_B_INDEX));                         // 018ED0 andi.w #15,128(a3)
    op_lea(Disp(3, RING_B_BYTES), 3);                             // 018ED6 lea 130(a3),a3
    bra();                                                        // 018EDA bra.s $018EAE
  }
  TR_RTS();                                                       // 018EDC rts
}
