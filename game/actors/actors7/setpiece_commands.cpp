// The contest set piece's command sources: each frame of the stepping phase
// one of them writes the rival side's command bits (bit 2 step forward, bit 3
// step back, bit 6 start the move sequence).
#include "game/actors/actors7/setpiece.h"

namespace {

constexpr uint16_t NEAR_FEW_HITS = 176;   // distance that counts as near while under 6 hits are left
constexpr uint16_t NEAR_MANY_HITS = 136;  // and from 6 hits on

}  // namespace

VXM_ROUTINE(0x02B39C, setpiece_command_dispatch) {
  setpiece::index_jump(AbsL(setpiece::command_source), rom::SETPIECE_COMMAND_SOURCES);  // 02B39C-02B3AB
}

VXM_ROUTINE(0x02B3B4, setpiece_command_none) {
  op_clr_b(Fld(1, setpiece::commands_b));                         // 02B3B4 clr.b 98(a1)
  TR_RTS();                                                       // 02B3B8 rts
}

// Clears the player side's commands too.
VXM_ROUTINE(0x02B3BA, setpiece_command_forward) {
  op_move_w(Imm(0), Fld(1, setpiece::commands_b));                // 02B3BA move.w #0,98(a1)
  op_bset(Imm(2), Fld(1, setpiece::commands_b));                  // 02B3C0 bset #2,98(a1)
  TR_RTS();                                                       // 02B3C6 rts
}

// Commands by the rival's distance from the player, the two buttons pressed
// together and bits of the frame counter; the fewer hits the rival has left,
// the more it backs away. Every test looks only at the sign of a difference.
VXM_ROUTINE(0x02B3C8, setpiece_command_sense) {
  op_tst_w(AbsL(setpiece::rival_hits_left));                      // 02B3C8 tst.w $FF2832
  if (br(CC_EQ)) TR_TAIL(at::setpiece_command_none, 0);           // 02B3CE beq.s setpiece_command_none
  op_clr_b(Fld(1, setpiece::commands_b));                         // 02B3D0 clr.b 98(a1)
  op_tst_w(AbsL(setpiece::rival_struck_count));                   // 02B3D4 tst.w $FF281E
  if (br(CC_NE)) TR_TAIL(at::setpiece_command_none, 0);           // 02B3DA bne.s setpiece_command_none
  op_cmpi_w(1, Fld(1, setpiece::group_b_state));                  // 02B3DC cmpi.w #1,90(a1)
  if (br(CC_GE)) TR_TAIL(at::setpiece_command_none, 0);           // 02B3E2 bge.s setpiece_command_none
  op_lea(AbsW(ram::object_table), 3);                              // 02B3E4 lea ($C000).w,a3
  op_lea(AbsW(setpiece::rival), 4);                               // 02B3E8 lea ($CF00).w,a4
  op_move_w(Fld(4, obj::x), Dn(0));                               // 02B3EC move.w 6(a4),d0
  op_sub_w(Fld(3, obj::x), Dn(0));                                // 02B3F0 sub.w 6(a3),d0
  if (!br(CC_PL))                                                 // 02B3F4 bpl.s $02B3F8
    op_neg_w(Dn(0));                                              // 02B3F6 neg.w d0
  op_cmpi_w(6, AbsL(setpiece::rival_hits_left));                  // 02B3F8 cmpi.w #6,$FF2832
  if (!br(CC_PL)) {                                               // 02B400 bpl.s $02B408
    op_cmpi_w(NEAR_FEW_HITS, Dn(0));                              // 02B402 cmpi.w #176,d0
    bra();                                                        // 02B406 bra.s $02B40C
  } else {
    op_cmpi_w(NEAR_MANY_HITS, Dn(0));                             // 02B408 cmpi.w #136,d0
  }
  if (!br(CC_PL))                                                 // 02B40C bpl.s $02B414
    op_bset(Imm(6), Fld(1, setpiece::commands_b));                // 02B40E bset #6,98(a1)
  bool back = false;
  op_cmpi_w(4, AbsL(setpiece::rival_hits_left));                  // 02B414 cmpi.w #4,$FF2832
  if (!br(CC_PL)) {                                               // 02B41C bpl.s $02B426
    op_btst(Imm(0), AbsW(ram::frame_counter));                    // 02B41E btst #0,($B000).w
    back = br(CC_EQ);                                             // 02B424 beq.s $02B446
  }
  if (!back) {
    op_btst(Imm(6), AbsW(ram::pad_pressed));                      // 02B426 btst #6,($B071).w
    if (!br(CC_EQ)) {                                             // 02B42C beq.s $02B44E
      op_btst(Imm(4), AbsW(ram::pad_pressed));                    // 02B42E btst #4,($B071).w
      if (!br(CC_EQ)) {                                           // 02B434 beq.s $02B44E
        op_btst(Imm(3), AbsW(ram::frame_counter));                // 02B436 btst #3,($B000).w
        back = br(CC_NE);                                         // 02B43C bne.s $02B446
        if (!back) {
          op_bset(Imm(6), Fld(1, setpiece::commands_b));          // 02B43E bset #6,98(a1)
          TR_RTS();                                               // 02B444 rts
        }
      }
    }
  }
  if (back) {
    op_bset(Imm(3), Fld(1, setpiece::commands_b));                // 02B446 bset #3,98(a1)
    TR_RTS();                                                     // 02B44C rts
  }
  op_cmpi_w(5, AbsL(setpiece::rival_hits_left));                  // 02B44E cmpi.w #5,$FF2832
  if (!br(CC_MI)) {                                               // 02B456 bmi.s $02B460
    op_bset(Imm(2), Fld(1, setpiece::commands_b));                // 02B458 bset #2,98(a1)
    TR_RTS();                                                     // 02B45E rts
  }
  op_btst(Imm(7), AbsW(ram::frame_counter_low));                  // 02B460 btst #7,($B001).w
  if (br(CC_NE)) TR_RTS();                                        // 02B466 bne.s $02B46E
  op_bset(Imm(2), Fld(1, setpiece::commands_b));                  // 02B468 bset #2,98(a1)
  TR_RTS();                                                       // 02B46E rts
}
