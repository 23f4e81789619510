// The controller-2 marker: placed once at the player as a type-127 sprite,
// then nudged a pixel per frame by controller 2's direction bits. The pad
// read clears those bits every frame, so in play it stays where it was put.
#include "game/common/game_common.h"

namespace {
// Bits of the byte after pad2_state's first: bit 6 asks for the marker's sound.
constexpr uint32_t PAD2_LOW = ram::pad2_state + 1;
}  // namespace

VXM_ROUTINE(0x0287B8, actor_pad2_marker_0287b8) {
  op_tst_w(Fld(1, obj::state));                               // 0287B8 tst.w 2(a1)
  if (!br(CC_NE)) {                                           // 0287BC bne.s $0287E0
    op_movea_l(An(1), 2);                                     // 0287BE movea.l a1,a2
    op_move_l(Imm(0x007F0039), Dn(0));                        // 0287C0 move.l #$007F0039,d0
    op_move_l(Imm(0x03310001), Dn(1));                        // 0287C6 move.l #$03310001,d1
    op_move_w(AbsW(ram::player_x), Dn(2));                    // 0287CC move.w ($C006).w,d2
    op_move_w(AbsW(ram::player_y), Dn(3));                    // 0287D0 move.w ($C00A).w,d3
    TR_JSR_L(0x0287D4, at::obj_init_from_registers);          // 0287D4 jsr obj_init_from_registers
    op_addq_w(1, Fld(1, obj::state));                         // 0287DA addq.w #1,2(a1)
    TR_RTS();                                                 // 0287DE rts
  }
  // The sound goes straight to the slot-0 queue with whatever A2 and D6
  // hold, skipping the request's own preparation.
  op_btst(Imm(6), AbsW(PAD2_LOW));                            // 0287E0 btst #6,($B073).w
  if (!br(CC_EQ)) {                                           // 0287E6 beq.s $0287F2
    op_move_w(Imm(0x0202), Dn(7));                            // 0287E8 move.w #$0202,d7
    TR_JMP_L(at::snd_queue_slot0);                            // 0287EC jmp snd_queue_slot0
  }
  op_btst(Imm(0), AbsW(ram::pad2_state));                     // 0287F2 btst #0,($B072).w
  if (!br(CC_EQ)) {                                           // 0287F8 beq.s $028800
    op_subq_w(1, Fld(1, obj::y));                             // 0287FA subq.w #1,10(a1)
    bra();                                                    // 0287FE bra.s $02880C
  } else {
    op_btst(Imm(1), AbsW(ram::pad2_state));                   // 028800 btst #1,($B072).w
    if (!br(CC_EQ)) op_addq_w(1, Fld(1, obj::y));             // 028806 beq.s $02880C / 028808 addq.w #1,10(a1)
  }
  op_btst(Imm(2), AbsW(ram::pad2_state));                     // 02880C btst #2,($B072).w
  if (!br(CC_EQ)) {                                           // 028812 beq.s $02881A
    op_subq_w(1, Fld(1, obj::x));                             // 028814 subq.w #1,6(a1)
    bra();                                                    // 028818 bra.s $028826
  } else {
    op_btst(Imm(3), AbsW(ram::pad2_state));                   // 02881A btst #3,($B072).w
    if (!br(CC_EQ)) op_addq_w(1, Fld(1, obj::x));             // 028820 beq.s $028826 / 028822 addq.w #1,6(a1)
  }
  TR_RTS();                                                   // 028826 rts
}
