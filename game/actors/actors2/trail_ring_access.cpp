// Entry access of the trail-B rings: 16 entries of four words {mirror,
// frame, x, y} and the index word at +128. A3 = the ring; entry offsets are
// (entry & 15) * 8.
#include "game/common/game_common.h"

namespace {

constexpr int RING_B_INDEX = 128;

// D6 = entry offset: the four record words D0-D3 go to A3 + D6.
void store_record() {
  op_move_w(Dn(0), Idx(3, tr_ext(6, false, 0)));  // +00 move.w d0,0(a3,d6.w)
  op_move_w(Dn(1), Idx(3, tr_ext(6, false, 2)));  // +04 move.w d1,2(a3,d6.w)
  op_move_w(Dn(2), Idx(3, tr_ext(6, false, 4)));  // +08 move.w d2,4(a3,d6.w)
  op_move_w(Dn(3), Idx(3, tr_ext(6, false, 6)));  // +0C move.w d3,6(a3,d6.w)
}

}  // namespace

VXM_ROUTINE(0x018EE2, actor_trail_push_b) {
  op_move_w(Disp(3, RING_B_INDEX), Dn(6));  // 018EE2 move.w 128(a3),d6
  // Mend: the index taken masked to the ring's 16 entries, as the reads
  // mask theirs, so a ring whose index word holds anything else is never
  // written outside its own bytes (no instruction of the game: no charge).
  tr_set_w(tr_d(6), tr_d(6) & 15);
  op_lsl_w(3, 6);                           // 018EE6 lsl.w #3,d6
  store_record();                           // 018EE8-018EF4
  TR_RTS();                                 // 018EF8 rts
}

VXM_ROUTINE(0x018EFA, actor_trail_read_b) {
  op_move_w(Dn(4), Dn(7));                         // 018EFA move.w d4,d7
  op_neg_w(Dn(7));                                 // 018EFC neg.w d7
  op_move_w(Disp(3, RING_B_INDEX), Dn(6));         // 018EFE move.w 128(a3),d6
  op_add_w(Dn(7), Dn(6));                          // 018F02 add.w d7,d6
  op_andi_w(15, Dn(6));                            // 018F04 andi.w #15,d6
  op_lsl_w(3, 6);                                  // 018F08 lsl.w #3,d6
  op_move_w(Idx(3, tr_ext(6, false, 0)), Dn(0));   // 018F0A move.w 0(a3,d6.w),d0
  op_move_w(Idx(3, tr_ext(6, false, 2)), Dn(1));   // 018F0E move.w 2(a3,d6.w),d1
  op_move_w(Idx(3, tr_ext(6, false, 4)), Dn(2));   // 018F12 move.w 4(a3,d6.w),d2
  op_move_w(Idx(3, tr_ext(6, false, 6)), Dn(3));   // 018F16 move.w 6(a3,d6.w),d3
  TR_RTS();                                        // 018F1A rts
}

VXM_ROUTINE(0x018F1C, actor_trail_fill_b) {
  op_move_w(Dn(4), Dn(6));  // 018F1C move.w d4,d6
  op_neg_w(Dn(6));          // 018F1E neg.w d6
  op_andi_w(15, Dn(6));     // 018F20 andi.w #15,d6
  op_lsl_w(3, 6);           // 018F24 lsl.w #3,d6
  store_record();           // 018F26-018F32
  TR_RTS();                 // 018F36 rts
}
