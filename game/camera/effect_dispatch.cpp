// The per-frame dispatch to the deformation routine of scroll_mode, the
// reset to whole-screen scrolling, and the entries that lie in its tables.
#include "game/camera/camera_common.h"

namespace {
// The last scroll mode the two effect tables have entries for.
constexpr uint32_t LAST_EFFECT_MODE = 21;
}  // namespace

VXM_ROUTINE(0x00688E, scroll_reset_mode) {
  op_clr_w(AbsW(ram::scroll_mode));                          // 00688E clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                     // 006892 clr.w ($FFB3BA).w
  op_move_w(AbsW(ram::vdp_mode3_shadow), Dn(0));             // 006896 move.w ($FFFB3A).w,d0
  op_andi_w(0xFFF8, Dn(0));                                  // 00689A andi.w #$FFF8,d0
  op_move_w(Dn(0), AbsL(vdp::CONTROL));                      // 00689E move.w d0,($C00004).l
  TR_RTS();                                                  // 0068A4 rts
}

// A mode past the tables would take code for an offset and a parameter and
// jump anywhere: such a frame runs no effect.
VXM_ROUTINE(0x0068A6, scroll_run_effect) {
  op_move_w(AbsW(ram::scroll_mode), Dn(0));                  // 0068A6 move.w ($FFB3B8).w,d0
  // A mode past the tables does nothing that frame: a check of our own,
  // not an instruction of the game, so it charges nothing.
  if ((tr_d(0) & 0xFFFFu) > LAST_EFFECT_MODE) TR_RTS();
  op_add_w(Dn(0), Dn(0));                                    // 0068AA add.w d0,d0
  op_move_w(PcTable(rom::SCROLL_EFFECT_OFFSETS, 0), Dn(1));  // 0068AC move.w $0068BA(pc,d0.w),d1
  op_add_w(Dn(0), Dn(0));                                    // 0068B0 add.w d0,d0
  op_movea_l(PcTable(rom::SCROLL_EFFECT_PARAMS, 0), 2);      // 0068B2 movea.l $0068E6(pc,d0.w),a2
  TR_TAIL(at::scroll_effect_jump, 0);                        // runs on into $0068B6
}

VXM_ROUTINE(0x0068B6, scroll_effect_jump) {
  TR_JMP_COMPUTED(rom::SCROLL_EFFECT_OFFSETS + tr_sx16(tr_d(1)), tr_cyc_jmp(EA_PCD8X));  // 0068B6 jmp $0068BA(pc,d1.w)
}

// Entries inside the offset and parameter tables: data decoded as code,
// never run.
VXM_ROUTINE(0x0068BC, scroll_effect_table_0068bc) {
  op_ori_l(0x03EC0476, Dn(4));                               // 0068BC ori.l #$03EC0476,d4
}

VXM_ROUTINE(0x0068BE, scroll_effect_table_0068be) {
  op_bset(Dn(1), Disp(4, 0x0476));                           // 0068BE bset d1,$0476(a4)
}

VXM_ROUTINE(0x0068FA, scroll_effect_table_0068fa) {
  static constexpr uint8_t IMMEDIATES[] = {0x00, 0x00, 0x00, 0x00, 0xDC, 0x54, 0x00, 0x00, 0x00,
                                           0x00, 0x00, 0x1C, 0xE4, 0x00, 0x00, 0x00, 0x00};
  for (uint8_t v : IMMEDIATES) op_ori_b(v, Dn(0));           // 0068FA-00693A ori.b #imm,d0, 17 times
  TR_TAIL(at::scroll_fx_bands15, 0);                         // runs on into $00693E
}
