// The figure controller (type 172 in slot 3): its handler with the
// destruction, hit and palette-flash steps and the 46-state dispatch, the
// creation of the controller by the summoner, and the state routines that
// shake the screen, spawn the type-73 object and reveal the body block area
// by block area.
#include "game/actors/actors6/figure_common.h"
#include "game/actors/state_dispatch.h"

using namespace figure_set;

// Palette line 2 in the normal colours, or in the flash colours on the odd
// counts of a running hit flash; the counter runs down even while the
// player is dead and the palette is left alone.
VXM_ROUTINE(0x028BC8, actor_figure_flash_palette_028bc8) {
  op_movem_store_l(0x0C05, PreDec(7));                         // 028BC8 movem.l d0/d2/a2-a3,-(a7)
  op_lea(AbsL(rom::FIGURE_PALETTE), 3);                        // 028BCC lea $090CFC,a3
  op_tst_b(AbsL(FLASH_COUNT));                                 // 028BD2 tst.b ($FF2804).l
  if (!br(CC_EQ)) {                                            // 028BD8 beq.s $028BF2
    op_subq_b(1, AbsL(FLASH_COUNT));                           // 028BDA subq.b #1,($FF2804).l
    op_move_b(AbsL(FLASH_COUNT), Dn(0));                       // 028BE0 move.b ($FF2804).l,d0
    op_andi_b(1, Dn(0));                                       // 028BE6 andi.b #1,d0
    if (!br(CC_EQ)) {                                          // 028BEA beq.s $028BF2
      op_lea(AbsL(rom::FIGURE_FLASH_PALETTE), 3);              // 028BEC lea $06123A,a3
    }
  }
  op_tst_w(AbsW(ram::player_hp));                              // 028BF2 tst.w ($FFC040).w
  if (!br(CC_MI)) {                                            // 028BF6 bmi.s $028C08
    op_bset(Imm(0), AbsW(ram::palette_dirty));                 // 028BF8 bset #0,($FFB075).w
    op_lea(AbsW(palette_line(2)), 2);                          // 028BFE lea ($FFF6C0).w,a2
    TR_JSR_L(0x028C02, at::pal_copy_16);                       // 028C02 jsr pal_copy_16
  }
  op_movem_load_l(PostInc(7), 0x0C05);                         // 028C08 movem.l (a7)+,d0/d2/a2-a3
  TR_RTS();                                                    // 028C0C rts
}

VXM_ROUTINE(0x028C0E, actor_figure_028c0e) {
  op_tst_w(Fld(1, obj::state));                                // 028C0E tst.w 2(a1)
  if (!br(CC_EQ)) {                                            // 028C12 beq.s $028C3E
    op_tst_w(Fld(1, obj::hp));                                 // 028C14 tst.w 64(a1)
    if (!br(CC_PL)) {                                          // 028C18 bpl.s $028C30
      op_clr_w(Fld(1, obj::hp));                               // 028C1A clr.w 64(a1)
      op_move_w(Imm(41), Fld(1, obj::state));                  // 028C1E move.w #41,2(a1)
      op_lea(AbsW(slot::address(DASHER)), 2);                  // 028C24 lea ($FFD200).w,a2
      TR_JSR_L(0x028C28, at::obj_clear_slot_a2);              // 028C28 jsr obj_clear_slot_a2
      bra();                                                   // 028C2E bra.s $028C3E
    } else {
      op_tst_w(Fld(1, obj::damage));                           // 028C30 tst.w 62(a1)
      if (!br(CC_EQ)) {                                        // 028C34 beq.s $028C3E
        op_move_b(Imm(8), AbsL(FLASH_COUNT));                  // 028C36 move.b #8,($FF2804).l
      }
    }
  }
  TR_JSR_L(0x028C3E, at::actor_figure_flash_palette_028bc8);   // 028C3E jsr $028BC8
  const uint32_t target = state_table_target(rom::FIGURE_STATE_TABLE);  // 028C44-028C4B
  TR_JMP_COMPUTED(target, tr_cyc_jmp(EA_PCD8X));              // 028C4E jmp $028C52(pc,d0.w)
}

VXM_ROUTINE(0x028CAE, actor_create_figure_028cae) {
  op_lea(AbsL(slot::address(CONTROLLER)), 2);                  // 028CAE lea ($FFC180).l,a2
  op_move_l(Imm(0x00AC0000), Dn(0));                           // 028CB4 move.l #$00AC0000,d0
  op_move_l(Imm(0x03090001), Dn(1));                           // 028CBA move.l #$03090001,d1
  TR_JSR_L(0x028CC0, at::obj_init_from_registers);             // 028CC0 jsr obj_init_from_registers
  op_move_w(Imm(16), Fld(2, obj::box_w));                      // 028CC6 move.w #16,54(a2)
  op_move_w(Imm(16), Fld(2, obj::box_h));                      // 028CCC move.w #16,56(a2)
  op_move_w(Imm(128), Fld(2, obj::hp));                        // 028CD2 move.w #128,64(a2)
  op_clr_b(AbsL(FLASH_COUNT));                                 // 028CD8 clr.b ($FF2804).l
  op_move_b(Imm(8), AbsL(FLASH_SPARE));                        // 028CDE move.b #8,($FF2805).l
  op_addq_w(1, Fld(2, obj::state));                            // 028CE6 addq.w #1,2(a2)
  TR_RTS();                                                    // 028CEA rts
}

VXM_ROUTINE(0x028CEC, actor_figure_arm_countdown_028cec) {
  op_addq_w(1, Fld(1, obj::state));                            // 028CEC addq.w #1,2(a1)
  op_move_w(Imm(1), Fld(1, obj::substate));                    // 028CF0 move.w #1,4(a1)
  TR_RTS();                                                    // 028CF6 rts
}

VXM_ROUTINE(0x028CF8, actor_figure_shake_and_spawn_028cf8) {
  op_move_w(Imm(1), AbsW(ram::shake_a_amplitude));             // 028CF8 move.w #1,($FFB3A6).w
  op_move_w(Imm(1), AbsW(ram::shake_b_amplitude));             // 028CFE move.w #1,($FFB3B0).w
  op_subq_w(1, Fld(1, obj::substate));                         // 028D04 subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                     // 028D08 bne.s $028D54
  op_lea(AbsL(slot::address(SPAWNED)), 2);                     // 028D0A lea ($FFC200).l,a2
  op_move_l(Imm(0x00490000), Dn(0));                           // 028D10 move.l #$00490000,d0
  op_move_l(Imm(0x04390001), Dn(1));                           // 028D16 move.l #$04390001,d1
  op_move_w(Imm(0x2DF1), Dn(2));                               // 028D1C move.w #$2DF1,d2
  op_move_b(Imm(0x30), Dn(3));                                 // 028D20 move.b #$30,d3
  TR_JSR_L(0x028D24, at::obj_init_from_registers);             // 028D24 jsr obj_init_from_registers
  op_move_w(Imm(5), AbsW(ram::shake_a_amplitude));             // 028D2A move.w #5,($FFB3A6).w
  op_move_w(Imm(5), AbsW(ram::shake_b_amplitude));             // 028D30 move.w #5,($FFB3B0).w
  op_move_w(Imm(192), AbsW(ram::plane_b_x));                   // 028D36 move.w #192,($FFB1B8).w
  op_move_w(Imm(112), AbsW(ram::plane_b_y));                   // 028D3C move.w #112,($FFB1BC).w
  op_clr_w(Fld(1, figure::area));                              // 028D42 clr.w 84(a1)
  op_move_w(Imm(0x0071), Dn(7));                               // 028D46 move.w #$0071,d7
  TR_JSR_L(0x028D4A, at::snd_request);                         // 028D4A jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                            // 028D50 addq.w #1,2(a1)
  TR_RTS();                                                    // 028D54 rts
}

VXM_ROUTINE(0x028D56, actor_figure_reveal_028d56) {
  TR_JSR_L(0x028D56, at::actor_figure_draw_block_area_028d74);  // 028D56 jsr $028D74
  op_cmpi_w(6, Fld(1, figure::area));                          // 028D5C cmpi.w #6,84(a1)
  if (!br(CC_EQ)) {                                            // 028D62 beq.s $028D6A
    op_addq_w(1, Fld(1, figure::area));                        // 028D64 addq.w #1,84(a1)
    TR_RTS();                                                  // 028D68 rts
  }
  op_addq_w(1, Fld(1, obj::state));                            // 028D6A addq.w #1,2(a1)
  op_clr_w(Fld(1, figure::area));                              // 028D6E clr.w 84(a1)
  TR_RTS();                                                    // 028D72 rts
}

VXM_ROUTINE(0x028D74, actor_figure_draw_block_area_028d74) {
  op_move_w(Fld(1, figure::area), Dn(0));                      // 028D74 move.w 84(a1),d0
  op_add_w(Dn(0), Dn(0));                                      // 028D78 add.w d0,d0
  op_add_w(Dn(0), Dn(0));                                      // 028D7A add.w d0,d0
  op_lea(PcRel(rom::FIGURE_BLOCK_AREAS), 0);                   // 028D7C lea $028D8A(pc),a0
  op_movea_l(Idx(0, tr_ext(0, false, 0)), 0);                  // 028D80 movea.l 0(a0,d0.w),a0
  TR_JMP_L(at::plane_draw_blocks_ff8000);                      // 028D84 jmp plane_draw_blocks_ff8000
}
