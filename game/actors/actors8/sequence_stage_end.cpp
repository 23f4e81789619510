// What the three scripted sequences share: the Start check each controller
// runs first in every frame, the stage end (at most once, and never while a
// palette script still runs), and the debris trail behind the player.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t PALETTE_SCRIPT_0 = ram::palette_scripts;  // opcode word of record 0
constexpr uint16_t SND_STAGE_END = 0x06E0;

}  // namespace

VXM_ROUTINE(0x02ECB8, seq_check_skip) {
  op_btst(Imm(7), AbsW(ram::pad_pressed));                              // 02ECB8 btst #7,($FFB071).w
  if (br(CC_EQ)) TR_TAIL(at::seq_return, 0);                            // 02ECBE beq.s $02ECE2
  TR_TAIL(at::seq_end_stage, 0);                                        // falls into seq_end_stage
}

VXM_ROUTINE(0x02ECC0, seq_end_stage) {
  op_tst_w(AbsW(PALETTE_SCRIPT_0));                                     // 02ECC0 tst.w ($FFF0C0).w
  if (br(CC_NE)) TR_TAIL(at::seq_return, 0);                            // 02ECC4 bne.s $02ECE2
  op_tst_w(AbsW(ram::stage_end_status));                                // 02ECC6 tst.w ($FFB02C).w
  if (br(CC_NE)) TR_TAIL(at::seq_return, 0);                            // 02ECCA bne.s $02ECE2
  TR_JSR_L(0x02ECCC, at::stage_advance);                                // 02ECCC jsr stage_advance
  op_move_w(Imm(1), AbsW(ram::stage_end_status));                       // 02ECD2 move.w #1,($FFB02C).w
  op_move_w(Imm(SND_STAGE_END), Dn(7));                                 // 02ECD8 move.w #$06E0,d7
  TR_JMP_L(at::snd_request);                                            // 02ECDC jmp snd_request
}

VXM_ROUTINE(0x02ECE2, seq_return) {
  TR_RTS();                                                             // 02ECE2 rts
}

// One type-312 debris object behind the player on frames with bit 0 of the
// counter clear, drifting left and down.
VXM_ROUTINE(0x02F134, seq_player_trail) {
  op_movem_store_l(0x0200, PreDec(7));                                  // 02F134 movem.l a1,-(a7)
  op_lea(AbsW(slot::address(0)), 1);                                   // 02F138 lea ($FFC000).w,a1
  op_move_w(Imm(1), Dn(0));                                             // 02F13C move.w #1,d0
  op_move_w(Imm(0xFFF0), Dn(2));                                        // 02F140 move.w #$FFF0,d2
  op_move_w(Imm(1), Dn(3));                                             // 02F144 move.w #1,d3
  op_move_l(Imm(0xFFFFF000), Dn(4));                                    // 02F148 move.l #$FFFFF000,d4
  op_move_l(Imm(0x00001000), Dn(5));                                    // 02F14E move.l #$1000,d5
  op_move_w(Imm(1), Dn(6));                                             // 02F154 move.w #1,d6
  op_move_w(Imm(1), Dn(7));                                             // 02F158 move.w #1,d7
  TR_JSR_L(0x02F15C, at::obj_spawn_debris312);                          // 02F15C jsr obj_spawn_debris312
  op_movem_load_l(PostInc(7), 0x0200);                                  // 02F162 movem.l (a7)+,a1
  TR_RTS();                                                             // 02F166 rts
}
