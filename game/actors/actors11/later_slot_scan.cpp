// Whether any slot after the running object, up to the end of the general
// pool, is still in use: the closing wait of the objects whose children live
// in the slots above their own. A find answers carry set (the mirror of the
// free-slot searches).
#include "game/common/game_common.h"

VXM_ROUTINE(0x03D5BA, actor_find_used_slot_after) {
  op_lea(Disp(1, 128), 2);                             // 03D5BA lea 128(a1),a2
  op_move_l(Imm(0xFFFFD000), Dn(0));                   // 03D5BE move.l #$FFFFD000,d0
  for (;;) {
    op_tst_w(Ind(2));                                  // 03D5C4 tst.w (a2)
    if (br(CC_NE)) break;                              // 03D5C6 bne.s $03D5D6
    op_lea(Disp(2, 128), 2);                           // 03D5C8 lea 128(a2),a2
    op_cmpa_l(Dn(0), 2);                               // 03D5CC cmpa.l d0,a2
    if (!br(CC_LT)) {                                  // 03D5CE blt.s $03D5C4
      op_andi_ccr(0xEE);                               // 03D5D0 andi #$EE,ccr
      TR_RTS();                                        // 03D5D4 rts
    }
  }
  op_ori_ccr(0x11);                                    // 03D5D6 ori #$11,ccr
  TR_RTS();                                            // 03D5DA rts
}
