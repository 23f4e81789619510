// The closing state of the set piece's destroyed pieces: one explosion a
// frame while exploding.frames_left runs down, then the next slot's hit
// points go to -1 (so the piece there starts its own destruction) and this
// slot is freed: the pieces blow up one after another in slot order.
#include "game/common/game_common.h"

VXM_ROUTINE(0x03DE52, actor_chain_explode_step) {
  TR_JSR_L(0x03DE52, at::obj_find_free_effect_slot_down);         // 03DE52 jsr obj_find_free_effect_slot_down
  if (!br(CC_CS))                                                 // 03DE58 bcs.s $03DE5E
    TR_JSR_COMPUTED(0x03DE5A, at::actor_chain_effect_03deae, 0x03DE5E, CYC_BSR);  // 03DE5A bsr.w $03DEAE
  op_subq_w(1, Fld(1, exploding::frames_left));                   // 03DE5E subq.w #1,82(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03DE62 bpl.s $03DE74 / 03DE74 rts
  op_lea(Disp(1, slot::BYTES), 2);                                // 03DE64 lea 128(a1),a2
  op_move_w(Imm(0xFFFF), Fld(2, obj::hp));                        // 03DE68 move.w #$FFFF,64(a2)
  TR_JMP_L(at::obj_delete);                                       // 03DE6E jmp obj_delete
}
