// The drifting object spawner: an invisible object that, every 32-159
// frames, places a type-176 object at a random x on the line y 88, drifting
// left at 1.5 px per frame and carrying the spawner's substate. It leaves as
// soon as its own hp or the player's goes negative.
#include "wave_spawners_common.h"

namespace {

constexpr uint16_t DRIFTER_TYPE = 176;
constexpr uint16_t SCREEN_SPAN = 319;  // x columns 0-318
constexpr uint32_t DRIFT_LINE_Y = 0x00580000;
constexpr uint32_t DRIFT_X_VEL = 0xFFFE8000;  // -1.5 px per frame

}  // namespace

VXM_ROUTINE(0x03B194, actor_drifter_spawner) {
  op_tst_w(Fld(1, obj::hp));                                      // 03B194 tst.w 64(a1)
  if (br(CC_MI)) goto leave;                                      // 03B198 bmi.s $03B25C
  op_tst_w(AbsW(ram::player_hp));                                 // 03B19A tst.w ($C040).w
  if (br(CC_MI)) goto leave;                                      // 03B19E bmi.s $03B25C
  op_tst_w(Fld(1, obj::state));                                   // 03B1A0 tst.w 2(a1)
  if (!br(CC_NE)) {                                               // 03B1A4 bne.s $03B1C8
    op_andi_w(0xFFFC, Fld(1, obj::events));                       // 03B1A6 andi.w #$FFFC,38(a1)
    op_bclr(Imm(6), Fld(1, obj::flags));                          // 03B1AC bclr #6,39(a1)
    op_bclr(Imm(4), Fld(1, obj::flags));                          // 03B1B2 bclr #4,39(a1)
    op_move_b(Imm(1), Fld(1, obj::hidden));                       // 03B1B8 move.b #1,28(a1)
    op_move_w(Imm(50), Fld(1, obj::timer));                       // 03B1BE move.w #50,80(a1)
    op_addq_w(1, Fld(1, obj::state));                             // 03B1C4 addq.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 03B1C8 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03B1CC bpl.s $03B25A
  // Slots 26 down to 2; the timer stays negative until one is free.
  op_movea_l(Imm(sx_slot(slot::address(27))), 2);                 // 03B1CE movea.l #$FFFFCD80,a2
  op_move_l(Imm(sx_slot(slot::address(slot::POOL_FIRST))), Dn(0));  // 03B1D4 move.l #$FFFFC100,d0
  TR_JSR_L(0x03B1DA, at::obj_find_free_slot_down_to);             // 03B1DA jsr obj_find_free_slot_down_to
  if (br(CC_CS)) TR_RTS();                                        // 03B1E0 bcs.s $03B25A
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 03B1E2 move.w ($B05E).w,d0
  op_andi_w(0x7F, Dn(0));                                         // 03B1E6 andi.w #$7F,d0
  op_addi_w(31, Dn(0));                                           // 03B1EA addi.w #31,d0
  op_move_w(Dn(0), Fld(1, obj::timer));                           // 03B1EE move.w d0,80(a1)
  op_move_w(Imm(DRIFTER_TYPE), Ind(2));                           // 03B1F2 move.w #176,(a2)
  op_clr_l(Fld(2, obj::state));                                   // 03B1F6 clr.l 2(a2)
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 03B1FA move.w ($B05E).w,d0
  op_andi_w(0x1FF, Dn(0));                                        // 03B1FE andi.w #$1FF,d0
  op_cmpi_w(SCREEN_SPAN, Dn(0));                                  // 03B202 cmpi.w #319,d0
  if (!br(CC_LT)) op_subi_w(SCREEN_SPAN, Dn(0));                  // 03B206 blt.s $03B20C / 03B208 subi.w #319,d0
  op_move_w(Dn(0), Fld(2, obj::x));                               // 03B20C move.w d0,6(a2)
  op_clr_w(Disp(2, obj::x + 2));                                  // 03B210 clr.w 8(a2)
  op_move_l(Imm(DRIFT_LINE_Y), Fld(2, obj::y));                   // 03B214 move.l #$00580000,10(a2)
  op_move_w(Fld(1, obj::substate), Fld(2, obj::substate));        // 03B21C move.w 4(a1),4(a2)
  op_move_l(Imm(DRIFT_X_VEL), Fld(2, obj::x_vel));                // 03B222 move.l #$FFFE8000,14(a2)
  op_clr_l(Fld(2, obj::y_vel));                                   // 03B22A clr.l 18(a2)
  op_clr_b(Fld(2, obj::priority));                                // 03B22E clr.b 24(a2)
  op_clr_l(Fld(2, obj::facing));                                  // 03B232 clr.l 26(a2)
  op_clr_b(Fld(2, obj::hidden));                                  // 03B236 clr.b 28(a2)
  op_clr_l(Fld(2, obj::anim_timer));                              // 03B23A clr.l 30(a2)
  op_move_l(Imm(rom::DRIFTER_ANIM), Fld(2, obj::anim_script));    // 03B23E move.l #$03B302,34(a2)
  op_move_w(Imm(1), Fld(2, obj::events));                         // 03B246 move.w #1,38(a2)
  op_move_w(Imm(21), Fld(2, obj::timer));                         // 03B24C move.w #21,80(a2)
  op_clr_w(Fld(2, drifting::work_86));                            // 03B252 clr.w 86(a2)
  op_clr_w(Fld(2, drifting::work_88));                            // 03B256 clr.w 88(a2)
  TR_RTS();                                                       // 03B25A rts

leave:
  TR_JMP_L(at::obj_delete);                                       // 03B25C jmp obj_delete
}
