// The plane B actor carries background plane B with it: after its state
// routine, plane B is scrolled so that the plane's point (64, 64) is drawn
// at the object's position, taken as screen coordinates.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t PLANE_ORIGIN = 0x00400000;  // 64.0

}  // namespace

VXM_ROUTINE(0x01CE5A, act_planeb_actor) {
  op_move_w(Fld(1, obj::state), Dn(0));                             // 01CE5A move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                           // 01CE5E add.w d0,d0
  op_move_w(PcTable(rom::planeb_actor_state_table, 0), Dn(0));      // 01CE60 move.w $01CE92(pc,d0.w),d0
  const uint32_t routine = rom::planeb_actor_state_table + tr_sx16(tr_d(0));
  TR_JSR_COMPUTED(0x01CE64, routine, 0x01CE68, tr_cyc_jsr(EA_PCD8X));  // 01CE64 jsr $01CE92(pc,d0.w)
  op_tst_w(Fld(1, obj::type));                                      // 01CE68 tst.w 0(a1)
  if (br(CC_EQ)) TR_RTS();                                          // 01CE6C beq.s $01CE90 / 01CE90 rts
  op_move_l(Fld(1, obj::x), Dn(0));                                 // 01CE6E move.l 6(a1),d0
  op_subi_l(PLANE_ORIGIN, Dn(0));                                   // 01CE72 subi.l #$00400000,d0
  op_move_l(Dn(0), AbsW(ram::plane_b_x));                           // 01CE78 move.l d0,($FFB1B8).w
  op_move_l(Imm(PLANE_ORIGIN), Dn(0));                              // 01CE7C move.l #$00400000,d0
  op_sub_l(Fld(1, obj::y), Dn(0));                                  // 01CE82 sub.l 10(a1),d0
  op_move_l(Dn(0), AbsW(ram::plane_b_y));                           // 01CE86 move.l d0,($FFB1BC).w
  TR_JSR_L(0x01CE8A, at::cam_scroll_plane_b);                       // 01CE8A jsr cam_scroll_plane_b
  TR_RTS();                                                         // 01CE90 rts
}

VXM_ROUTINE(0x01CEB8, act_planeb_actor_nop) {
  TR_RTS();  // 01CEB8 rts
}
