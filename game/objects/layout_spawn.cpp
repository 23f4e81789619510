// Layout objects: each frame of a running stage the spawner visits the
// layout cells under the top and bottom edges of a window around the camera
// and creates every listed object inside the window whose spawn flag is
// clear; culled layout objects are parked at home and later release their
// flag. Also the free-slot searches and slot clears around them.
#include "game/objects/objects_common.h"

using namespace objects;

namespace {
constexpr uint32_t CELL_COUNT = 64;  // cells with a spawn_flags long

// The first free slot from `first` up to $FFCF80, then from $FFD080 up to
// $FFDF80 (the attack slot is never taken), in An: carry clear when found;
// when none is, An = $FFFFE000 with X and C set (52 bytes).
void free_slot_search(int an, uint32_t first) {
  op_lea(AbsW(first), an);                    // +00 lea (first).w,an
  do {
    op_tst_w(Ind(an));                        // +04 tst.w (an)
    if (br(CC_EQ)) goto found;                // +06 beq.s +2E
    op_lea(Disp(an, 128), an);                // +08 lea 128(an),an
    op_cmpa_l(Imm(0xFFFFD000), an);           // +0C cmpa.l #$FFFFD000,an
  } while (br(CC_CS));                        // +12 bcs.s +04
  op_lea(AbsW(slot::address(slot::EFFECTS_FIRST)), an);  // +14 lea ($FFD080).w,an
  do {
    op_tst_w(Ind(an));                        // +18 tst.w (an)
    if (br(CC_EQ)) goto found;                // +1A beq.s +2E
    op_lea(Disp(an, 128), an);                // +1C lea 128(an),an
    op_cmpa_l(Imm(0xFFFFE000), an);           // +20 cmpa.l #$FFFFE000,an
  } while (br(CC_CS));                        // +26 bcs.s +18
  set_ccr(CCR_XC);                            // +28 move #$11,ccr
  tr_rts();                                   // +2C rts
  return;
found:
  set_ccr(0);                                 // +2E move #0,ccr
  tr_rts();                                   // +32 rts
}

// The next column's left edge in D6: (D2 & $FF00) + `step` (10 bytes).
void next_column(uint32_t step) {
  op_move_w(Dn(2), Dn(6));                    // +00 move.w d2,d6
  op_andi_w(0xFF00, Dn(6));                   // +02 andi.w #$FF00,d6
  op_addi_w(step, Dn(6));                     // +06 addi.w #step,d6
}
// Whether D6 lies at or beyond the word at `var` plus `add` (12 bytes, the
// bge.s included); D0 changes.
bool column_beyond(uint32_t var, uint32_t add) {
  op_move_w(AbsW(var), Dn(0));                // +00 move.w (var).w,d0
  op_addi_w(add, Dn(0));                      // +04 addi.w #add,d0
  op_cmp_w(Dn(0), Dn(6));                     // +08 cmp.w d0,d6
  return br(CC_GE);                           // +0A bge.s (rts)
}

// One row of cells: the cell of the window's left edge, then the next one or
// two to the right while they start inside the stage and the window (78 bytes).
// The cell routine is a template argument so that each row keeps its own
// call sites (a call site caches its one target).
template <uint32_t cell_routine>
void spawn_row(uint32_t own, int row_reg) {
  op_move_w(Dn(row_reg), Dn(7));              // +00 move.w d3/d5,d7
  op_move_w(Dn(2), Dn(6));                    // +02 move.w d2,d6
  TR_BSR_W(own + 0x04, cell_routine);         // +04 bsr.w cell
  next_column(0x0100);                        // +08-+11
  if (column_beyond(ram::scroll_max_x, 320)) TR_RTS();  // +12-+1D / +4C rts
  op_move_w(Dn(row_reg), Dn(7));              // +1E move.w d3/d5,d7
  TR_BSR_W(own + 0x20, cell_routine);         // +20 bsr.w cell
  next_column(0x0200);                        // +24-+2D
  if (column_beyond(ram::camera_x, 352)) TR_RTS();              // +2E-+39 / +4C rts
  if (column_beyond(ram::scroll_max_x, 320)) TR_RTS();  // +3A-+45 / +4C rts
  op_move_w(Dn(row_reg), Dn(7));              // +46 move.w d3/d5,d7
  TR_BSR_W(own + 0x48, cell_routine);         // +48 bsr.w cell
  TR_RTS();                                   // +4C rts
}

// One cell: creates its records that lie in the window and whose flag is
// clear, and writes the flag long back (50 bytes). The y test is y >= D3 for
// the top row and y <= D5 for the bottom one.
void spawn_cell(uint32_t own, bool top) {
  TR_BSR_S(own + 0x00, at::obj_layout_cell_lookup);   // +00 bsr.s $0114CC
  TR_BSR_S(own + 0x02, at::obj_layout_cell_records);  // +02 bsr.s $0114FA
  // A negative cell number (row shift 0 and a row of $8000 or more) would
  // address a long below spawn_flags: the unsigned test skips it as well.
  op_cmpi_w(CELL_COUNT, Dn(6));               // +04 cmpi.w #64,d6
  if (br(CC_CC)) TR_RTS();                    // +08 bcc.s +30
  op_move_l(Ind(5), Dn(1));                   // +0A move.l (a5),d1
  op_moveq(0, 0);                             // +0C moveq #0,d0
  for (;;) {
    op_cmpa_l(An(3), 2);                      // +0E cmpa.l a3,a2
    if (br(CC_GE)) break;                     // +10 bge.s +2E
    op_move_b(Disp(2, 7), Dn(0));             // +12 move.b 7(a2),d0
    op_btst(Dn(0), Dn(1));                    // +16 btst d0,d1
    if (!br(CC_NE)) {                         // +18 bne.s +2A
      bool inside;
      if (top) {
        op_cmp_w(Disp(2, 2), Dn(3));          // +1A cmp.w 2(a2),d3
        inside = !br(CC_GT);                  // +1E bgt.s +2A
      } else {
        op_cmp_w(Disp(2, 2), Dn(5));          // +1A cmp.w 2(a2),d5
        inside = !br(CC_LT);                  // +1E blt.s +2A
      }
      if (inside) {
        op_cmp_w(Ind(2), Dn(2));              // +20 cmp.w (a2),d2
        if (!br(CC_GT)) {                     // +22 bgt.s +2A
          op_cmp_w(Ind(2), Dn(4));            // +24 cmp.w (a2),d4
          if (!br(CC_LT)) {                   // +26 blt.s +2A
            TR_BSR_S(own + 0x28, at::obj_create_layout_object);  // +28 bsr.s $011584
          }
        }
      }
    }
    op_addq_l(8, An(2));                      // +2A addq.l #8,a2
    bra();                                    // +2C bra.s +0E
  }
  op_move_l(Dn(1), Ind(5));                   // +2E move.l d1,(a5)
  TR_RTS();                                   // +30 rts
}
}  // namespace

VXM_ROUTINE(0x0113CA, obj_clear_spawn_flags) {
  op_lea(AbsW(ram::spawn_flags), 0);          // 0113CA lea ($FFB880).w,a0
  op_moveq(CELL_COUNT - 1, 0);                // 0113CE moveq #63,d0
  do {
    op_clr_l(PostInc(0));                     // 0113D0 clr.l (a0)+
  } while (op_dbf(0));                        // 0113D2 dbf d0,$0113D0
  TR_RTS();                                   // 0113D6 rts
}

VXM_ROUTINE(0x0113D8, obj_spawn_from_layout) {
  TR_HOOK(0x0113D8);
  op_move_w(AbsW(ram::scroll_geometry), Dn(0));       // 0113D8 move.w ($FFB1D0).w,d0
  op_cmpi_w(1, Dn(0));                                // 0113DC cmpi.w #1,d0
  if (br(CC_LE)) TR_RTS();                            // 0113E0 ble.s $011424
  op_cmpi_w(9, Dn(0));                                // 0113E2 cmpi.w #9,d0
  if (br(CC_EQ)) TR_RTS();                            // 0113E6 beq.s $011424
  op_move_w(AbsW(ram::camera_x), Dn(2));              // 0113E8 move.w ($FFB1D2).w,d2
  op_subi_w(32, Dn(2));                               // 0113EC subi.w #32,d2
  if (!br(CC_PL)) op_moveq(0, 2);                     // 0113F0 bpl.s $0113F4 / 0113F2 moveq #0,d2
  op_move_w(AbsW(ram::camera_x), Dn(4));              // 0113F4 move.w ($FFB1D2).w,d4
  op_addi_w(352, Dn(4));                              // 0113F8 addi.w #352,d4
  op_move_w(AbsW(ram::scroll_max_x), Dn(1));  // 0113FC move.w ($FFB1E8).w,d1
  op_addi_w(320, Dn(1));                              // 011400 addi.w #320,d1
  op_cmp_w(Dn(1), Dn(4));                             // 011404 cmp.w d1,d4
  if (!br(CC_LE)) op_move_w(Dn(1), Dn(4));            // 011406 ble.s $01140A / 011408 move.w d1,d4
  op_move_w(AbsW(ram::camera_y), Dn(3));              // 01140A move.w ($FFB1D6).w,d3
  op_move_w(Dn(3), Dn(5));                            // 01140E move.w d3,d5
  op_addi_w(256, Dn(5));                              // 011410 addi.w #256,d5
  op_lea(AbsL(rom::LAYOUT_ROW_SHIFT_TABLE), 0);       // 011414 lea ($0116C2).l,a0
  op_add_w(Dn(0), Dn(0));                             // 01141A add.w d0,d0
  op_movea_w(Idx(0, tr_ext(0, false, 0)), 4);         // 01141C movea.w 0(a0,d0.w),a4
  TR_BSR_S(0x011420, at::obj_spawn_layout_row_top);   // 011420 bsr.s $011430
  TR_BSR_S(0x011422, at::obj_spawn_layout_row_bottom);  // 011422 bsr.s $01147E
  TR_RTS();                                           // 011424 rts
}

VXM_ROUTINE(0x011430, obj_spawn_layout_row_top) {
  spawn_row<at::obj_spawn_cell_top>(0x011430, 3);  // 011430-01147D
}

VXM_ROUTINE(0x01147E, obj_spawn_layout_row_bottom) {
  spawn_row<at::obj_spawn_cell_bottom>(0x01147E, 5);  // 01147E-0114CB
}

VXM_ROUTINE(0x0114CC, obj_layout_cell_lookup) {
  op_lsr_w(8, 6);                                     // 0114CC lsr.w #8,d6: the column
  op_andi_w(0xFF00, Dn(7));                           // 0114CE andi.w #$FF00,d7
  op_move_w(An(4), Dn(0));                            // 0114D2 move.w a4,d0
  op_lsr_w_r(0, 7);                                   // 0114D4 lsr.w d0,d7: the row's first cell
  op_add_w(Dn(7), Dn(6));                             // 0114D6 add.w d7,d6
  op_move_w(AbsW(ram::stage_id), Dn(0));              // 0114D8 move.w ($FFFB12).w,d0
  op_add_w(Dn(0), Dn(0));                             // 0114DC add.w d0,d0
  op_add_w(Dn(0), Dn(0));                             // 0114DE add.w d0,d0
  op_lea(AbsL(rom::OBJECT_LAYOUT_TABLE), 6);          // 0114E0 lea ($008662).l,a6
  op_movea_l(Idx(6, tr_ext(0, false, 0)), 6);         // 0114E6 movea.l 0(a6,d0.w),a6
  op_lea(AbsW(ram::spawn_flags), 5);                  // 0114EA lea ($FFB880).w,a5
  op_move_w(Dn(6), Dn(0));                            // 0114EE move.w d6,d0
  op_add_w(Dn(0), Dn(0));                             // 0114F0 add.w d0,d0
  op_adda_w(Dn(0), 5);                                // 0114F2 adda.w d0,a5
  op_adda_w(Dn(0), 5);                                // 0114F4 adda.w d0,a5
  TR_RTS();                                           // 0114F6 rts
}

VXM_ROUTINE(0x0114FA, obj_layout_cell_records) {
  op_move_w(Idx(6, tr_ext(0, false, 0)), Dn(1));      // 0114FA move.w 0(a6,d0.w),d1
  op_lea(Idx(6, tr_ext(1, false, 0)), 2);             // 0114FE lea 0(a6,d1.w),a2
  op_move_w(Idx(6, tr_ext(0, false, 2)), Dn(1));      // 011502 move.w 2(a6,d0.w),d1
  op_lea(Idx(6, tr_ext(1, false, 0)), 3);             // 011506 lea 0(a6,d1.w),a3
  TR_RTS();                                           // 01150A rts
}

VXM_ROUTINE(0x01150C, obj_spawn_cell_top) {
  spawn_cell(0x01150C, true);                         // 01150C-01153D
}

VXM_ROUTINE(0x011548, obj_spawn_cell_bottom) {
  spawn_cell(0x011548, false);                        // 011548-011579
}

VXM_ROUTINE(0x011584, obj_create_layout_object) {
  op_btst(Imm(7), Disp(2, 6));                        // 011584 btst #7,6(a2)
  if (!br(CC_EQ)) {                                   // 01158A beq.s $0115AE
    // A fixed slot of the general pool: slot 2 + (byte & $7F).
    op_movem_store_l(0x0001, PreDec(7));              // 01158C movem.l d0,-(a7)
    op_moveq(0, 0);                                   // 011590 moveq #0,d0
    op_move_b(Disp(2, 6), Dn(0));                     // 011592 move.b 6(a2),d0
    op_andi_l(0x7F, Dn(0));                           // 011596 andi.l #$7F,d0
    op_mulu(Imm(128), 0);                             // 01159C mulu #128,d0
    op_movea_l(Imm(0xFFFFC100), 1);                   // 0115A0 movea.l #$FFFFC100,a1
    op_adda_l(Dn(0), 1);                              // 0115A6 adda.l d0,a1
    op_movem_load_l(PostInc(7), 0x0001);              // 0115A8 movem.l (a7)+,d0
    if (!slot::in_table(tr_a(1))) {
      // Slot numbers past the table's end would clear and fill RAM after
      // it: such a record is skipped like one that finds no free slot.
      tr_a(1) = 0xFFFFE000;
      tr_sr() = static_cast<uint16_t>((tr_sr() & 0xFFE0) | CCR_XC);
      TR_RTS();
    }
    bra();                                            // 0115AC bra.s $0115B8
  } else {
    TR_JSR_L(0x0115AE, at::obj_find_free_slot_layout);  // 0115AE jsr ($0115F6).l
    if (!br(CC_CC)) TR_RTS();                         // 0115B4 bcc.s $0115B8 / 0115B6 rts
  }
  TR_JSR_L(0x0115B8, at::obj_clear_slot_a1);          // 0115B8 jsr ($011666).l
  op_move_w(Ind(2), Fld(1, obj::x));                  // 0115BE move.w (a2),6(a1)
  op_move_w(Ind(2), Fld(1, obj::home_x));             // 0115C2 move.w (a2),58(a1)
  op_move_w(Disp(2, 2), Fld(1, obj::y));              // 0115C6 move.w 2(a2),10(a1)
  op_move_w(Disp(2, 2), Fld(1, obj::home_y));         // 0115CC move.w 2(a2),60(a1)
  op_move_w(Disp(2, 4), Ind(1));                      // 0115D2 move.w 4(a2),(a1)
  op_bset(Imm(FLAG_CULL), Fld(1, obj::flags));        // 0115D6 bset #1,39(a1)
  op_bset(Imm(FLAG_LAYOUT), Fld(1, obj::flags));      // 0115DC bset #3,39(a1)
  op_move_l(An(5), Fld(1, obj::spawn_flag_addr));     // 0115E2 move.l a5,48(a1)
  op_move_w(Dn(0), Fld(1, obj::spawn_flag_bit));      // 0115E6 move.w d0,52(a1)
  TR_HOOK(0x0115EA);
  op_clr_l(Fld(1, obj::state));                       // 0115EA clr.l 2(a1)
  op_clr_l(Fld(1, obj::anim_script));                 // 0115EE clr.l 34(a1)
  op_bset(Dn(0), Dn(1));                              // 0115F2 bset d0,d1
  TR_RTS();                                           // 0115F4 rts
}

VXM_ROUTINE(0x0115F6, obj_find_free_slot_layout) {
  free_slot_search(1, slot::address(6));              // 0115F6-011629
}

VXM_ROUTINE(0x011678, obj_find_free_slot_up) {
  free_slot_search(2, slot::address(slot::POOL_FIRST));  // 011678-0116AF
}

VXM_ROUTINE(0x0116B0, obj_clear_slot_a2) {
  TR_HOOK(0x0116B0);
  clear_slot_keeping(2);                              // 0116B0-0116BF
  TR_RTS();                                           // 0116C0 rts
}

VXM_ROUTINE(0x0116D2, obj_park_layout_object) {
  op_cmpi_w(1, Ind(1));                               // 0116D2 cmpi.w #1,(a1)
  if (!br(CC_EQ)) {                                   // 0116D6 beq.s $011710
    // Park: a type-1 object at the home position, still holding the flag.
    op_move_w(Imm(1), Ind(1));                        // 0116D8 move.w #1,(a1)
    op_andi_w(0xFF8E, Fld(1, obj::events));           // 0116DC andi.w #$FF8E,38(a1)
    op_clr_l(Fld(1, obj::anim_script));               // 0116E2 clr.l 34(a1)
    op_clr_b(Fld(1, obj::hidden));                    // 0116E6 clr.b 28(a1)
    op_clr_w(Fld(1, obj::frame));                     // 0116EA clr.w 22(a1)
    op_clr_l(Fld(1, obj::x_vel));                     // 0116EE clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                     // 0116F2 clr.l 18(a1)
    op_clr_l(Fld(1, obj::x));                         // 0116F6 clr.l 6(a1)
    op_clr_l(Fld(1, obj::y));                         // 0116FA clr.l 10(a1)
    op_move_w(Fld(1, obj::home_x), Fld(1, obj::x));   // 0116FE move.w 58(a1),6(a1)
    op_move_w(Fld(1, obj::home_y), Fld(1, obj::y));   // 011704 move.w 60(a1),10(a1)
    set_ccr(CCR_XC);                                  // 01170A move #$11,ccr
    TR_RTS();                                         // 01170E rts
  }
  // Release: the record may be created again.
  op_movem_store_l(0x0103, PreDec(7));                // 011710 movem.l d0-d1/a0,-(a7)
  op_bclr(Imm(FLAG_LAYOUT), Fld(1, obj::flags));      // 011714 bclr #3,39(a1)
  if (!br(CC_EQ)) {                                   // 01171A beq.s $01172A
    op_movea_l(Fld(1, obj::spawn_flag_addr), 0);      // 01171C movea.l 48(a1),a0
    op_move_w(Fld(1, obj::spawn_flag_bit), Dn(0));    // 011720 move.w 52(a1),d0
    op_move_l(Ind(0), Dn(1));                         // 011724 move.l (a0),d1
    op_bclr(Dn(0), Dn(1));                            // 011726 bclr d0,d1
    op_move_l(Dn(1), Ind(0));                         // 011728 move.l d1,(a0)
  }
  op_movem_load_l(PostInc(7), 0x0103);                // 01172A movem.l (a7)+,d0-d1/a0
  set_ccr(0);                                         // 01172E move #0,ccr
  TR_RTS();                                           // 011732 rts
}
