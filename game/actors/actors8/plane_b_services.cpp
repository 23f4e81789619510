// Services other actors of this subsystem call: a direct fill of plane B
// through the VDP ports, two copies of a two-block strip drawn into plane B,
// a sweep that frees every type-20, 82 and 83 object, and the common reset
// of an actor's motion and box.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t BLANK_CELLS = 0x00200020;
constexpr uint16_t PLANE_B = 0xE000;
constexpr uint32_t VRAM_WRITE = 0x40000000;
constexpr uint32_t STRIP_ROW = 0xEC00;         // plane B, cell row 24
constexpr uint16_t STRIP_COPY_OFFSET = 0x1000;  // 32 cell rows further down
constexpr uint32_t STRIP_BUFFERS = 0xFF000000u | ram::block_area_rows;
constexpr uint32_t BLOCK_DEFS = 0xFF000000u | ram::stage_block_defs;
constexpr uint16_t WALKER_TYPE = 20;
constexpr uint16_t WALKER_PART_TYPE = 82;
constexpr uint16_t SWEPT_TYPE = 83;
constexpr uint16_t SLOTS_AFTER_PARTNER = 61;   // dbf count: slots 2-63

}  // namespace

// The interrupt mask stays at 7 from before the address command until after
// the last data write.
VXM_ROUTINE(0x0305F0, plane_b_clear_direct) {
  op_push_sr_mask();                                                    // 0305F0 move.w sr,-(a7) / 0305F2 ori.w #$0700,sr
  op_move_l(Imm(BLANK_CELLS), Dn(6));                                   // 0305F6 move.l #$00200020,d6
  op_move_l(Imm(511), Dn(7));                                           // 0305FC move.l #511,d7
  op_movea_l(Imm(vdp::DATA), 3);                                        // 030602 movea.l #$C00000,a3
  op_move_w(Imm(PLANE_B), Dn(5));                                       // 030608 move.w #$E000,d5
  op_moveq(0, 4);                                                       // 03060C moveq #0,d4
  op_move_w(Dn(5), Dn(4));                                              // 03060E move.w d5,d4
  op_andi_l(0x3FFF, Dn(4));                                             // 030610 andi.l #$3FFF,d4
  op_swap(4);                                                           // 030616 swap d4
  op_moveq(0, 3);                                                       // 030618 moveq #0,d3
  op_move_w(Dn(5), Dn(3));                                              // 03061A move.w d5,d3
  op_rol_w(2, 3);                                                       // 03061C rol.w #2,d3
  op_andi_w(3, Dn(3));                                                  // 03061E andi.w #3,d3
  op_add_l(Dn(3), Dn(4));                                               // 030622 add.l d3,d4
  op_addi_l(VRAM_WRITE, Dn(4));                                         // 030624 addi.l #$40000000,d4
  op_move_l(Dn(4), AbsL(vdp::CONTROL));                                 // 03062A move.l d4,($C00004).l
  do {
    op_move_l(Dn(6), Ind(3));                                           // 030630 move.l d6,(a3)
    op_move_l(Dn(6), Ind(3));                                           // 030632 move.l d6,(a3)
    op_move_l(Dn(6), Ind(3));                                           // 030634 move.l d6,(a3)
    op_move_l(Dn(6), Ind(3));                                           // 030636 move.l d6,(a3)
  } while (op_dbf(7));                                                  // 030638 dbf d7,$030630
  op_pop_sr();                                                          // 03063C move.w (a7)+,sr
  TR_RTS();                                                             // 03063E rts
}

// Only bits 3-8 of the x in D3 choose the column.
VXM_ROUTINE(0x030640, plane_b_draw_strip_pair) {
  op_move_l(Imm(STRIP_ROW), Dn(4));                                     // 030640 move.l #$EC00,d4
  op_asr_w(2, 3);                                                       // 030646 asr.w #2,d3
  op_andi_w(0x007E, Dn(3));                                             // 030648 andi.w #$7E,d3
  op_add_w(Dn(3), Dn(4));                                               // 03064C add.w d3,d4
  op_movea_l(Imm(STRIP_BUFFERS), 5);                                    // 03064E movea.l #$FFFF3400,a5
  op_move_l(Imm(BLOCK_DEFS), Dn(5));                                    // 030654 move.l #$FFFF8000,d5
  op_moveq(2, 6);                                                       // 03065A moveq #2,d6
  op_moveq(1, 7);                                                       // 03065C moveq #1,d7
  op_movem_store_l(0x60F0, PreDec(7));                                  // 03065E movem.l d4-d7/a5-a6,-(a7)
  TR_JSR_L(0x030662, at::plane_draw_blocks_body);                       // 030662 jsr plane_draw_blocks_body
  op_movem_load_l(PostInc(7), 0x60F0);                                  // 030668 movem.l (a7)+,d4-d7/a5-a6
  op_addi_w(STRIP_COPY_OFFSET, Dn(4));                                  // 03066C addi.w #$1000,d4
  op_addq_l(2, An(6));                                                  // 030670 addq.l #2,a6
  op_adda_w(Imm(0x0200), 5);                                            // 030672 adda.w #$200,a5
  TR_JMP_L(at::plane_draw_blocks_body);                                 // 030676 jmp plane_draw_blocks_body
}

// A freed slot is tested again, its type now 0. Slots 0 and 1 are never
// looked at.
VXM_ROUTINE(0x03067C, obj_clear_types_20_82_83) {
  op_moveq(WALKER_TYPE, 1);                                             // 03067C moveq #20,d1
  op_moveq(WALKER_PART_TYPE, 2);                                        // 03067E moveq #82,d2
  op_moveq(SWEPT_TYPE, 3);                                              // 030680 moveq #83,d3
  op_lea(AbsW(ram::general_pool), 2);                                   // 030682 lea ($FFC100).w,a2
  op_moveq(SLOTS_AFTER_PARTNER, 0);                                     // 030686 moveq #61,d0
  for (;;) {
    op_cmp_w(Ind(2), Dn(1));                                            // 030688 cmp.w (a2),d1
    bool match = br(CC_EQ);                                             // 03068A beq.s $03069E
    if (!match) {
      op_cmp_w(Ind(2), Dn(2));                                          // 03068C cmp.w (a2),d2
      match = br(CC_EQ);                                                // 03068E beq.s $03069E
    }
    if (!match) {
      op_cmp_w(Ind(2), Dn(3));                                          // 030690 cmp.w (a2),d3
      match = br(CC_EQ);                                                // 030692 beq.s $03069E
    }
    if (match) {
      op_movem_store_l(0x040F, PreDec(7));                              // 03069E movem.l d0-d3/a2,-(a7)
      TR_JSR_L(0x0306A2, at::obj_clear_a2);                             // 0306A2 jsr obj_clear_a2
      op_movem_load_l(PostInc(7), 0x040F);                              // 0306A8 movem.l (a7)+,d0-d3/a2
      bra();                                                            // 0306AC bra.s $030688
      continue;
    }
    op_lea(Disp(2, 128), 2);                                            // 030694 lea 128(a2),a2
    if (!op_dbf(0)) break;                                              // 030698 dbf d0,$030688
  }
  TR_RTS();                                                             // 03069C rts
}

VXM_ROUTINE(0x030A4E, actor_init_box_8x40) {
  op_clr_w(Fld(1, obj::substate));                                      // 030A4E clr.w 4(a1)
  op_clr_l(Fld(1, obj::x_vel));                                         // 030A52 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                         // 030A56 clr.l 18(a1)
  op_ori_w(0x0003, Fld(1, obj::events));                                // 030A5A ori.w #3,38(a1)
  op_clr_w(Fld(1, obj::facing));                                        // 030A60 clr.w 26(a1)
  op_move_l(Imm(0x00080028), Fld(1, obj::box_w));                       // 030A64 move.l #$80028,54(a1)
  op_move_w(Imm(8), Fld(1, obj::contact_damage));                       // 030A6C move.w #8,68(a1)
  TR_RTS();                                                             // 030A72 rts
}
