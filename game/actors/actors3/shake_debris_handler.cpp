// A handler whose state routines come from a table in the image: after the
// state routine it keeps the screen shaking and sends up a piece of debris
// every frame. Two plain returns nearby are reached only through tables.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t SHAKE = 4;

}  // namespace

VXM_ROUTINE(0x01F96C, actor_shake_debris_handler) {
  TR_JSR_L(0x01F96C, at::obj_random_sound_copy);                       // 01F96C jsr obj_random_sound_copy
  op_move_w(Fld(1, obj::state), Dn(0));                                // 01F972 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                              // 01F976 add.w d0,d0
  op_move_w(PcTable(rom::SHAKE_DEBRIS_STATE_TABLE, 0), Dn(0));         // 01F978 move.w $01F98C(pc,d0.w),d0
  const uint32_t routine = rom::SHAKE_DEBRIS_STATE_TABLE + tr_sx16(tr_d(0));
  TR_JSR_COMPUTED(0x01F97C, routine, 0x01F980, tr_cyc_jsr(EA_PCD8X));  // 01F97C jsr $01F98C(pc,d0.w)
  op_move_w(Imm(SHAKE), AbsW(ram::shake_a_amplitude));                 // 01F980 move.w #4,($FFB3A6).w
  TR_BSR_W(0x01F986, at::act_exitseq_emit312_wide);                    // 01F986 bsr.w act_exitseq_emit312_wide
  TR_RTS();                                                            // 01F98A rts
}

VXM_ROUTINE(0x01F9DA, actor_plain_return_01f9da) {
  TR_RTS();  // 01F9DA rts
}

VXM_ROUTINE(0x01FE48, actor_plain_return_01fe48) {
  TR_RTS();  // 01FE48 rts
}
