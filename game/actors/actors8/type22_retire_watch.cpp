// An invisible controller that sends the type-22 objects away one per
// frame, holds the camera's and the player's left bounds at the camera's x
// meanwhile, and once none of them is left restores palette line 1 and
// frees itself.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t WATCHED_TYPE = 22;
constexpr uint16_t RETIRE_STATE = 14;

}  // namespace

VXM_ROUTINE(0x031640, actor_type22_retire_watch) {
  op_andi_w(0xFFFC, Fld(1, obj::events));                        // 031640 andi.w #$FFFC,38(a1)
  op_ori_w(2, Fld(1, obj::events));                              // 031646 ori.w #2,38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                        // 03164C move.b #1,28(a1)
  op_moveq(0, 0);                                                // 031652 moveq #0,d0
  op_lea(AbsW(ram::last_slot), 2);                               // 031654 lea ($DF80).w,a2
  op_moveq(62, 1);                                               // 031658 moveq #62,d1
  do {
    op_cmpi_w(WATCHED_TYPE, Ind(2));                             // 03165A cmpi.w #22,(a2)
    if (!br(CC_NE)) {                                            // 03165E bne.s $031684
      op_addq_w(1, Dn(0));                                       // 031660 addq.w #1,d0
      op_move_w(Fld(2, obj::state), Dn(2));                      // 031662 move.w 2(a2),d2
      op_cmpi_w(2, Dn(2));                                       // 031666 cmpi.w #2,d2
      if (!br(CC_LT)) {                                          // 03166A blt.s $031684
        op_cmpi_w(9, Dn(2));                                     // 03166C cmpi.w #9,d2
        if (!br(CC_GT)) {                                        // 031670 bgt.s $031684
          op_cmpi_w(6, Dn(2));                                   // 031672 cmpi.w #6,d2
          if (!br(CC_EQ)) {                                      // 031676 beq.s $031684
            op_move_w(Imm(RETIRE_STATE), Fld(2, obj::state));    // 031678 move.w #14,2(a2)
            op_clr_w(Fld(2, obj::substate));                     // 03167E clr.w 4(a2)
            TR_RTS();                                            // 031682 rts
          }
        }
      }
    }
    op_lea(Disp(2, -128), 2);                                    // 031684 lea -128(a2),a2
  } while (op_dbf(1));                                           // 031688 dbf d1,$03165A
  op_tst_w(Dn(0));                                               // 03168C tst.w d0
  if (!br(CC_NE)) {                                              // 03168E bne.s $0316AC
    TR_JSR_L(0x031690, at::obj_delete);                          // 031690 jsr obj_delete
    op_bset(Imm(0), AbsW(ram::palette_dirty));                   // 031696 bset #0,($B075).w
    op_lea(AbsL(rom::TYPE22_RETIRE_PALETTE), 3);                 // 03169C lea ($05D11E).l,a3
    op_lea(AbsW(ram::palette_line_1), 2);                        // 0316A2 lea ($F6A0).w,a2
    TR_JSR_L(0x0316A6, at::pal_copy_16);                         // 0316A6 jsr pal_copy_16
  }
  op_move_w(AbsW(ram::camera_x), Dn(0));                         // 0316AC move.w ($B1D2).w,d0
  op_move_w(Dn(0), AbsW(ram::camera_limits));                    // 0316B0 move.w d0,($B39C).w
  op_move_w(Dn(0), AbsW(ram::player_limits));                    // 0316B4 move.w d0,($C06E).w
  TR_RTS();                                                      // 0316B8 rts
}
