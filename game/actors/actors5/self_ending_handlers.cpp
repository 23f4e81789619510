// Short object-type handlers, one rule each: end at once with an effect,
// end with an effect once destroyed, end after a countdown, hide outside the
// camera's window, and end with an effect the frame after touching terrain
// of kind 1.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t VIEW_WIDTH = 320;
constexpr uint8_t TOUCH_KIND = 1;

}  // namespace

VXM_ROUTINE(0x024A94, actor_end_with_effect) {
  op_moveq(0, 0);                                                      // 024A94 moveq #0,d0
  TR_JSR_L(0x024A96, at::actor_emit_type45);                           // 024A96 jsr actor_emit_type45
  TR_JMP_L(at::obj_clear_slot_a1);                                     // 024A9C jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x024BDC, actor_end_when_destroyed) {
  op_tst_b(Fld(1, obj::hp));                                           // 024BDC tst.b 64(a1)
  if (br(CC_PL)) TR_RTS();                                             // 024BE0 bpl.s $024BF0 / 024BF0 rts
  op_moveq(0, 0);                                                      // 024BE2 moveq #0,d0
  TR_JSR_L(0x024BE4, at::actor_emit_type45);                           // 024BE4 jsr actor_emit_type45
  TR_JMP_L(at::obj_clear_slot_a1);                                     // 024BEA jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x024BF2, actor_end_after_countdown) {
  op_subq_w(1, Fld(1, obj::substate));                                 // 024BF2 subq.w #1,4(a1)
  if (!br(CC_PL)) TR_JSR_L(0x024BF8, at::obj_clear_slot_a1);           // 024BF6 bpl.s $024BFE / 024BF8 jsr obj_clear_slot_a1
  TR_RTS();                                                            // 024BFE rts
}

VXM_ROUTINE(0x024C00, actor_hide_outside_view) {
  op_move_w(AbsW(ram::camera_x), Dn(0));                               // 024C00 move.w ($FFB1D2).w,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                     // 024C04 cmp.w 6(a1),d0
  if (!br(CC_HI)) {                                                    // 024C08 bhi.s $024C1A
    op_addi_w(VIEW_WIDTH, Dn(0));                                      // 024C0A addi.w #320,d0
    op_cmp_w(Fld(1, obj::x), Dn(0));                                   // 024C0E cmp.w 6(a1),d0
    if (!br(CC_CS)) {                                                  // 024C12 bcs.s $024C1A
      op_clr_b(Fld(1, obj::hidden));                                   // 024C14 clr.b 28(a1)
      TR_RTS();                                                        // 024C18 rts
    }
  }
  op_move_b(Imm(1), Fld(1, obj::hidden));                              // 024C1A move.b #1,28(a1)
  TR_RTS();                                                            // 024C20 rts
}

VXM_ROUTINE(0x024C22, actor_end_after_terrain_touch) {
  op_tst_w(Fld(1, obj::state));                                        // 024C22 tst.w 2(a1)
  if (!br(CC_NE)) {                                                    // 024C26 bne.s $024C42
    op_move_l(Fld(1, obj::x), Dn(4));                                  // 024C28 move.l 6(a1),d4
    op_move_l(Fld(1, obj::y), Dn(5));                                  // 024C2C move.l 10(a1),d5
    TR_JSR_L(0x024C30, at::terrain_probe_d4d5);                        // 024C30 jsr terrain_probe_d4d5
    op_cmpi_b(TOUCH_KIND, Dn(2));                                      // 024C36 cmpi.b #1,d2
    if (!br(CC_NE)) op_addq_w(1, Fld(1, obj::state));                  // 024C3A bne.s $024C40 / 024C3C addq.w #1,2(a1)
    TR_RTS();                                                          // 024C40 rts
  }
  op_moveq(0, 0);                                                      // 024C42 moveq #0,d0
  TR_JSR_L(0x024C44, at::actor_emit_type45);                           // 024C44 jsr actor_emit_type45
  TR_JMP_L(at::obj_clear_slot_a1);                                     // 024C4A jmp obj_clear_slot_a1
}
