// A shared state step: holds its object for a count of frames, leaving puffs
// on every eighth frame and a sound on every 32nd, then advances the state.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t PUFF_MASK = 7;
constexpr uint16_t SOUND_MASK = 31;
constexpr uint16_t COUNTDOWN_SOUND = 0x0022;

}  // namespace

VXM_ROUTINE(0x024260, actor_countdown_emit) {
  op_subq_w(1, Fld(1, countdown::frames_left));           // 024260 subq.w #1,84(a1)
  if (!br(CC_PL)) {                                       // 024264 bpl.s $02426C
    op_addq_w(1, Fld(1, obj::state));                     // 024266 addq.w #1,2(a1)
    TR_RTS();                                             // 02426A rts
  }
  op_move_w(AbsL(ram::frame_counter), Dn(0));             // 02426C move.w ($FFB000).l,d0
  op_andi_w(PUFF_MASK, Dn(0));                            // 024272 andi.w #7,d0
  TR_JSR_L(0x024276, at::actor_emit_type45);              // 024276 jsr actor_emit_type45
  op_move_w(AbsL(ram::frame_counter), Dn(0));             // 02427C move.w ($FFB000).l,d0
  op_andi_w(SOUND_MASK, Dn(0));                           // 024282 andi.w #31,d0
  if (br(CC_NE)) TR_RTS();                                // 024286 bne.s $024292
  op_move_w(Imm(COUNTDOWN_SOUND), Dn(7));                 // 024288 move.w #$0022,d7
  TR_JMP_L(at::snd_request);                              // 02428C jmp snd_request
}
