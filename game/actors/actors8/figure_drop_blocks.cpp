// The figure's blocks-drop state: while both planes shake, every block of
// the pools falls; blocks at the ledge columns come to rest on the ledge
// line, every other block falls on at one pixel a frame and is removed
// below it.
#include "game/actors/actors7/figure_scene.h"

using namespace bgfigure_scene;

namespace {
constexpr uint32_t GRAVITY = 0x00003000;
constexpr uint32_t FALL_SPEED = 0x00010000;
constexpr uint16_t LEDGE_Y = 452;
constexpr uint16_t GONE_Y = 468;
}  // namespace

VXM_ROUTINE(0x02E84A, bgfigure_state_drop_blocks) {
  static constexpr uint16_t LEDGE_XS[6] = {3712, 3680, 3648, 3424, 3456, 3488};
  op_move_w(Imm(2), AbsW(ram::shake_a_amplitude));             // 02E84A move.w #2,($FFB3A6).w
  op_move_w(Imm(2), AbsW(ram::shake_b_amplitude));             // 02E850 move.w #2,($FFB3B0).w
  op_subq_w(1, Fld(1, obj::substate));                         // 02E856 subq.w #1,4(a1)
  if (!br(CC_NE)) {                                            // 02E85A bne.s $02E862
    op_addq_w(1, Fld(1, obj::state));                          // 02E85C addq.w #1,2(a1)
    TR_RTS();                                                  // 02E860 rts
  }
  op_lea(AbsW(POOL_A), 2);                                     // 02E862 lea ($C380).w,a2
  op_moveq(2 * POOL_SLOTS - 1, 0);                             // 02E866 moveq #19,d0
  do {
    op_cmpi_w(PART_TYPE, Ind(2));                              // 02E868 cmpi.w #213,(a2)
    if (br(CC_NE)) goto next;                                  // 02E86C bne.s $02E8D4
    op_addi_l(GRAVITY, Fld(2, obj::y_vel));                    // 02E86E addi.l #$00003000,18(a2)
    op_move_w(Fld(2, obj::y), Dn(1));                          // 02E876 move.w 10(a2),d1
    op_subi_w(LEDGE_Y, Dn(1));                                 // 02E87A subi.w #452,d1
    if (br(CC_MI)) goto next;                                  // 02E87E bmi.s $02E8D4
    op_move_w(Fld(2, obj::x), Dn(1));                          // 02E880 move.w 6(a2),d1
    for (uint16_t x : LEDGE_XS) {
      op_cmpi_w(x, Dn(1));                                     // 02E884+6i cmpi.w #x,d1
      if (br(CC_EQ)) {                                         // 02E888+6i beq.s $02E8CA
        op_clr_l(Fld(2, obj::y_vel));                          // 02E8CA clr.l 18(a2)
        op_move_w(Imm(LEDGE_Y), Fld(2, obj::y));               // 02E8CE move.w #452,10(a2)
        goto next;
      }
    }
    op_move_l(Imm(FALL_SPEED), Fld(2, obj::y_vel));            // 02E8A8 move.l #$00010000,18(a2)
    op_move_w(Fld(2, obj::y), Dn(1));                          // 02E8B0 move.w 10(a2),d1
    op_subi_w(GONE_Y, Dn(1));                                  // 02E8B4 subi.w #468,d1
    if (!br(CC_MI)) {                                          // 02E8B8 bmi.s $02E8D4
      op_movem_store_l(0x0401, PreDec(7));                     // 02E8BA movem.l d0/a2,-(a7)
      TR_JSR_L(0x02E8BE, at::obj_clear_slot_a2);               // 02E8BE jsr obj_clear_slot_a2
      op_movem_load_l(PostInc(7), 0x0401);                     // 02E8C4 movem.l (a7)+,d0/a2
      bra();                                                   // 02E8C8 bra.s $02E8D4
    }
  next:
    op_lea(Disp(2, 128), 2);                                   // 02E8D4 lea 128(a2),a2
  } while (op_dbf(0));                                         // 02E8D8 dbf d0,$02E868
  TR_RTS();                                                    // 02E8DC rts
}
