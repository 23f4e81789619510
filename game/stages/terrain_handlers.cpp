// Terrain response handlers: per terrain kind, whether a probe point lies in
// the solid part of its block (surface handlers, with the height tables),
// and how the kind moves the point and the object (slope, second, vertical
// and wall handlers). The snap, slope push and slope accel responses keep
// their handlers inside the dispatching routine.
#include "stages_common.h"

namespace {

// The row of the point within its block, compared with 16 (the lower half).
void row_against_half() {
  op_move_l(Dn(5), Dn(0));   // +0  move.l d5,d0
  op_swap(0);                // +2  swap d0
  op_andi_b(0x1F, Dn(0));    // +4  andi.b #$1F,d0: the row
  op_cmpi_b(0x10, Dn(0));    // +8  cmpi.b #$10,d0
}

// The height test up to its comparison: D6 = the column (mirrored when D1.b
// is set), D7.b = that column's surface row from the height table at A0,
// D0 = the point's row, compared with D7.b.
void height_compare() {
  op_move_l(Dn(4), Dn(6));           // +0  move.l d4,d6
  op_swap(6);                        // +2  swap d6
  op_andi_l(0x1F, Dn(6));            // +4  andi.l #$1F,d6: the column
  op_moveq(0, 7);                    // +10 moveq #0,d7
  op_tst_b(Dn(1));                   // +12 tst.b d1
  if (!br(CC_EQ)) {                  // +14 beq.s +22
    op_subi_b(31, Dn(6));            // +16 subi.b #31,d6
    op_neg_b(Dn(6));                 // +20 neg.b d6: 31 - column
  }
  op_move_b(Idx(0, tr_ext(6, false, 0)), Dn(7));  // +22 move.b 0(a0,d6.w),d7
  op_move_l(Dn(5), Dn(0));           // +26 move.l d5,d0
  op_swap(0);                        // +28 swap d0
  op_andi_l(0x1F, Dn(0));            // +30 andi.l #$1F,d0: the row
  op_cmp_b(Dn(7), Dn(0));            // +36 cmp.b d7,d0
}

// lea height,a0 / lea push,a2 (12 bytes).
void select_tables(uint32_t heights, uint32_t push) {
  op_lea(AbsL(heights), 0);  // +0 lea (heights).l,a0
  op_lea(AbsL(push), 2);     // +6 lea (push).l,a2
}

// D5 = one pixel above the block top: the last row of the block above.
void row_above_block() {
  op_andi_l(0xFFE00000, Dn(5));  // +0 andi.l #$FFE00000,d5
  op_subi_l(0x00010000, Dn(5));  // +6 subi.l #$10000,d5
}

}  // namespace

// ---- Surface handlers: D2 kept when the point is solid, else 0 ----

VXM_ROUTINE(0x012098, terrain_surface_full) {
  TR_RTS();  // 012098 rts
}

VXM_ROUTINE(0x01209A, terrain_surface_lower_half) {
  row_against_half();         // 01209A-0120A2
  if (br(CC_LT)) TR_TAIL(at::terrain_surface_none, 0);  // 0120A6 blt.w $0120AC
  TR_RTS();                   // 0120AA rts
}

VXM_ROUTINE(0x0120AC, terrain_surface_none) {
  op_moveq(0, 2);  // 0120AC moveq #0,d2
  TR_RTS();        // 0120AE rts
}

VXM_ROUTINE(0x0120B0, terrain_surface_lower_half_oneway) {
  row_against_half();  // 0120B0-0120B8
  if (br(CC_LT)) TR_TAIL(at::terrain_surface_none_b, 0);  // 0120BC blt.w $0120C8
  TR_TAIL(at::terrain_surface_oneway, 0);                  // falls into terrain_surface_oneway
}

VXM_ROUTINE(0x0120C0, terrain_surface_oneway) {
  op_tst_w(Fld(1, obj::y_vel));  // 0120C0 tst.w 18(a1): rising?
  if (br(CC_MI)) TR_TAIL(at::terrain_surface_none_b, 0);  // 0120C4 bmi.s $0120C8
  TR_RTS();                      // 0120C6 rts
}

VXM_ROUTINE(0x0120C8, terrain_surface_none_b) {
  op_moveq(0, 2);  // 0120C8 moveq #0,d2
  TR_RTS();        // 0120CA rts
}

VXM_ROUTINE(0x0120CC, terrain_surface_lower_half_unless_falling) {
  op_tst_w(Fld(1, obj::y_vel));  // 0120CC tst.w 18(a1)
  if (br(CC_GT)) TR_TAIL(at::terrain_surface_none_b, 0);  // 0120D0 bgt.w $0120C8
  row_against_half();            // 0120D4-0120DC
  if (br(CC_LT)) TR_TAIL(at::terrain_surface_none, 0);    // 0120E0 blt.w $0120AC
  TR_RTS();                      // 0120E4 rts
}

VXM_ROUTINE(0x0120E6, terrain_surface_side_half) {
  op_move_l(Dn(4), Dn(0));  // 0120E6 move.l d4,d0
  op_swap(0);               // 0120E8 swap d0
  op_andi_b(0x1F, Dn(0));   // 0120EA andi.b #$1F,d0: the column
  op_tst_b(Dn(1));          // 0120EE tst.b d1
  if (!br(CC_NE)) {         // 0120F0 bne.s $0120FC
    op_cmpi_b(0x10, Dn(0));  // 0120F2 cmpi.b #$10,d0: the right half is solid
    if (br(CC_LT)) TR_TAIL(at::terrain_surface_none, 0);  // 0120F6 blt.w $0120AC
    TR_RTS();                // 0120FA rts
  }
  op_cmpi_b(0x10, Dn(0));  // 0120FC cmpi.b #$10,d0: the left half is solid
  if (br(CC_GE)) TR_TAIL(at::terrain_surface_none, 0);  // 012100 bge.w $0120AC
  TR_RTS();                // 012104 rts
}

VXM_ROUTINE(0x012150, terrain_surface_heights_1) {
  select_tables(rom::TERRAIN_HEIGHTS_1, rom::TERRAIN_PUSH_A);  // 012150-012156
  TR_TAIL(at::terrain_surface_heights, 0);                     // falls into the height test
}

VXM_ROUTINE(0x01215C, terrain_surface_heights) {
  height_compare();  // 01215C-012180
  if (br(CC_LT)) {   // 012182 blt.w $01218A: above the surface
    op_moveq(0, 2);  // 01218A moveq #0,d2
    TR_RTS();        // 01218C rts
  }
  op_swap(7);        // 012186 swap d7: the surface's offset in the block, 16.16
  TR_RTS();          // 012188 rts
}

VXM_ROUTINE(0x01218E, terrain_surface_heights_2) {
  select_tables(rom::TERRAIN_HEIGHTS_2, rom::TERRAIN_PUSH_B);  // 01218E-012194
  TR_BRA(at::terrain_surface_heights);                         // 01219A bra.s $01215C
}

VXM_ROUTINE(0x0121DC, terrain_surface_heights_3) {
  select_tables(rom::TERRAIN_HEIGHTS_3, rom::TERRAIN_PUSH_A);  // 0121DC-0121E2
  TR_BRA(at::terrain_surface_heights);                         // 0121E8 bra.w $01215C
}

VXM_ROUTINE(0x01220C, terrain_surface_heights_4) {
  select_tables(rom::TERRAIN_HEIGHTS_4, rom::TERRAIN_PUSH_B);  // 01220C-012212
  TR_BRA(at::terrain_surface_heights);                         // 012218 bra.w $01215C
}

VXM_ROUTINE(0x01223C, terrain_surface_heights_5) {
  select_tables(rom::TERRAIN_HEIGHTS_5, rom::TERRAIN_PUSH_A);  // 01223C-012242
  TR_BRA(at::terrain_surface_heights);                         // 012248 bra.w $01215C
}

VXM_ROUTINE(0x01226C, terrain_surface_heights_6) {
  select_tables(rom::TERRAIN_HEIGHTS_6, rom::TERRAIN_PUSH_A);  // 01226C-012272
  TR_BRA(at::terrain_surface_heights);                         // 012278 bra.w $01215C
}

VXM_ROUTINE(0x01229C, terrain_surface_heights_from_above) {
  row_above_block();                                           // 01229C-0122A2
  select_tables(rom::TERRAIN_HEIGHTS_5, rom::TERRAIN_PUSH_A);  // 0122A8-0122AE
  TR_BRA(at::terrain_surface_heights);                         // 0122B4 bra.w $01215C
}

VXM_ROUTINE(0x0122B8, terrain_surface_heights_oneway_1) {
  select_tables(rom::TERRAIN_HEIGHTS_1, rom::TERRAIN_PUSH_A);  // 0122B8-0122BE
  TR_TAIL(at::terrain_surface_heights_oneway, 0);              // falls into the one-way height test
}

VXM_ROUTINE(0x0122C4, terrain_surface_heights_oneway) {
  op_tst_w(Fld(1, obj::y_vel));  // 0122C4 tst.w 18(a1): rising?
  if (br(CC_MI)) TR_TAIL(at::terrain_surface_none_c, 0);  // 0122C8 bmi.w $0122F8
  height_compare();              // 0122CC-0122F0
  if (br(CC_LT)) TR_TAIL(at::terrain_surface_none_c, 0);  // 0122F2 blt.s $0122F8
  op_swap(7);                    // 0122F4 swap d7
  TR_RTS();                      // 0122F6 rts
}

VXM_ROUTINE(0x0122F8, terrain_surface_none_c) {
  op_moveq(0, 2);  // 0122F8 moveq #0,d2
  TR_RTS();        // 0122FA rts
}

VXM_ROUTINE(0x0122FC, terrain_surface_heights_oneway_2) {
  select_tables(rom::TERRAIN_HEIGHTS_2, rom::TERRAIN_PUSH_B);  // 0122FC-012302
  TR_BRA(at::terrain_surface_heights_oneway);                  // 012308 bra.s $0122C4
}

VXM_ROUTINE(0x01230A, terrain_surface_heights_oneway_3) {
  select_tables(rom::TERRAIN_HEIGHTS_3, rom::TERRAIN_PUSH_A);  // 01230A-012310
  TR_BRA(at::terrain_surface_heights_oneway);                  // 012316 bra.s $0122C4
}

VXM_ROUTINE(0x012318, terrain_surface_heights_oneway_4) {
  select_tables(rom::TERRAIN_HEIGHTS_4, rom::TERRAIN_PUSH_B);  // 012318-01231E
  TR_BRA(at::terrain_surface_heights_oneway);                  // 012324 bra.s $0122C4
}

VXM_ROUTINE(0x012326, terrain_surface_heights_oneway_5) {
  select_tables(rom::TERRAIN_HEIGHTS_5, rom::TERRAIN_PUSH_A);  // 012326-01232C
  TR_BRA(at::terrain_surface_heights_oneway);                  // 012332 bra.s $0122C4
}

VXM_ROUTINE(0x012334, terrain_surface_heights_oneway_6) {
  select_tables(rom::TERRAIN_HEIGHTS_6, rom::TERRAIN_PUSH_A);  // 012334-01233A
  TR_BRA(at::terrain_surface_heights_oneway);                  // 012340 bra.s $0122C4
}

VXM_ROUTINE(0x012342, terrain_surface_heights_oneway_from_above) {
  op_tst_w(Fld(1, obj::y_vel));  // 012342 tst.w 18(a1)
  if (br(CC_MI)) TR_TAIL(at::terrain_surface_none_c, 0);  // 012346 bmi.s $0122F8
  row_above_block();                                           // 012348-01234E
  select_tables(rom::TERRAIN_HEIGHTS_5, rom::TERRAIN_PUSH_A);  // 012354-01235A
  TR_BRA(at::terrain_surface_heights_oneway);                  // 012360 bra.w $0122C4
}

// ---- Slope handlers: D5 = the new y; terrain_x_vel / terrain_y_vel ----

VXM_ROUTINE(0x0123BE, terrain_slope_fall) {
  op_move_l(Fld(1, obj::y_vel), Dn(0));          // 0123BE move.l 18(a1),d0
  op_addi_l(0x5000, Dn(0));                      // 0123C2 addi.l #$5000,d0
  op_move_l(Dn(0), AbsW(ram::terrain_y_vel));    // 0123C8 move.l d0,($FFB444).w
  op_move_l(An(5), Dn(5));                       // 0123CC move.l a5,d5
  TR_RTS();                                      // 0123CE rts
}

VXM_ROUTINE(0x0123D0, terrain_slope_block_top) {
  op_andi_l(0xFFE00000, Dn(5));  // 0123D0 andi.l #$FFE00000,d5
  TR_RTS();                      // 0123D6 rts
}

VXM_ROUTINE(0x0123D8, terrain_slope_half_top) {
  op_andi_l(0xFFF00000, Dn(5));  // 0123D8 andi.l #$FFF00000,d5
  TR_RTS();                      // 0123DE rts
}

VXM_ROUTINE(0x0123E0, terrain_slope_surface) {
  op_andi_l(0xFFE00000, Dn(5));  // 0123E0 andi.l #$FFE00000,d5
  op_add_l(Dn(7), Dn(5));        // 0123E6 add.l d7,d5
  TR_RTS();                      // 0123E8 rts
}

VXM_ROUTINE(0x0123EA, terrain_slope_surface_push) {
  op_move_b(Idx(2, tr_ext(6, false, 0)), AbsW(ram::scratch_words + 2));  // 0123EA move.b 0(a2,d6.w),($FFB442).w
  op_tst_b(Dn(1));                         // 0123F0 tst.b d1
  if (!br(CC_NE)) {                        // 0123F2 bne.s $0123F8
    op_neg_l(AbsW(ram::scratch_words));    // 0123F4 neg.l ($FFB440).w: terrain_x_vel
  }
  op_andi_l(0xFFE00000, Dn(5));            // 0123F8 andi.l #$FFE00000,d5
  op_add_l(Dn(7), Dn(5));                  // 0123FE add.l d7,d5
  TR_RTS();                                // 012400 rts
}

VXM_ROUTINE(0x01240A, terrain_slope_surface_drift) {
  op_tst_b(Dn(1));                                        // 01240A tst.b d1
  if (!br(CC_NE)) {                                       // 01240C bne.s $012418
    op_move_l(Imm(0xFFFF9000), AbsW(ram::scratch_words));  // 01240E move.l #$FFFF9000,($FFB440).w
    bra();                                                // 012416 bra.s $012420
  } else {
    op_move_l(Imm(0x00007000), AbsW(ram::scratch_words));  // 012418 move.l #$7000,($FFB440).w
  }
  op_andi_l(0xFFE00000, Dn(5));  // 012420 andi.l #$FFE00000,d5
  op_add_l(Dn(7), Dn(5));        // 012426 add.l d7,d5
  TR_RTS();                      // 012428 rts
}

VXM_ROUTINE(0x01242C, terrain_slope_conveyor) {
  op_andi_l(0xFFE00000, Dn(5));     // 01242C andi.l #$FFE00000,d5
  op_tst_b(Dn(1));                  // 012432 tst.b d1
  if (!br(CC_NE)) {                 // 012434 bne.s $01243C
    op_subq_w(2, Fld(1, obj::x));   // 012436 subq.w #2,6(a1)
    TR_RTS();                       // 01243A rts
  }
  op_addq_w(2, Fld(1, obj::x));     // 01243C addq.w #2,6(a1)
  TR_RTS();                         // 012440 rts
}

VXM_ROUTINE(0x012444, terrain_slope_rise) {
  op_move_l(Fld(1, obj::y_vel), Dn(0));       // 012444 move.l 18(a1),d0
  op_cmpi_l(0x00040000, Dn(0));               // 012448 cmpi.l #$40000,d0
  if (!br(CC_LE)) {                           // 01244E ble.s $012456
    op_move_l(Imm(0x00040000), Dn(0));        // 012450 move.l #$40000,d0
  }
  op_subi_l(0x3000, Dn(0));                   // 012456 subi.l #$3000,d0
  op_cmpi_l(0xFFFC0000, Dn(0));               // 01245C cmpi.l #$FFFC0000,d0
  if (!br(CC_GT)) {                           // 012462 bgt.s $01246A
    op_move_l(Imm(0xFFFC0000), Dn(0));        // 012464 move.l #$FFFC0000,d0
  }
  op_move_l(Dn(0), AbsW(ram::terrain_y_vel));  // 01246A move.l d0,($FFB444).w
  op_move_l(An(5), Dn(5));                    // 01246E move.l a5,d5
  TR_RTS();                                   // 012470 rts
}

VXM_ROUTINE(0x012472, terrain_slope_top_drift) {
  op_andi_l(0xFFE00000, Dn(5));                             // 012472 andi.l #$FFE00000,d5
  op_tst_b(Dn(1));                                          // 012478 tst.b d1
  if (!br(CC_NE)) {                                         // 01247A bne.s $012486
    op_move_l(Imm(0xFFFF9000), AbsW(ram::scratch_words));   // 01247C move.l #$FFFF9000,($FFB440).w
    TR_RTS();                                               // 012484 rts
  }
  op_move_l(Imm(0x00007000), AbsW(ram::scratch_words));     // 012486 move.l #$7000,($FFB440).w
  TR_RTS();                                                 // 01248E rts
}

namespace {
// The three copies of the pass-through handler.
void slope_pass() {
  op_move_l(Fld(1, obj::y_vel), AbsW(ram::terrain_y_vel));  // +0 move.l 18(a1),($FFB444).w
  op_move_l(An(5), Dn(5));                                  // +6 move.l a5,d5
  tr_rts();                                                 // +8 rts
}
}  // namespace

VXM_ROUTINE(0x012492, terrain_slope_pass) { slope_pass(); }    // 012492-01249A
VXM_ROUTINE(0x01249C, terrain_slope_pass_b) { slope_pass(); }  // 01249C-0124A4
VXM_ROUTINE(0x0124A6, terrain_slope_pass_c) { slope_pass(); }  // 0124A6-0124AE

VXM_ROUTINE(0x0124B0, terrain_slope_fall_drift) {
  op_move_l(Fld(1, obj::y_vel), Dn(0));                   // 0124B0 move.l 18(a1),d0
  op_addi_l(0x6000, Dn(0));                               // 0124B4 addi.l #$6000,d0
  op_move_l(Dn(0), AbsW(ram::terrain_y_vel));             // 0124BA move.l d0,($FFB444).w
  op_move_l(Imm(0xFFFF9000), AbsW(ram::scratch_words));   // 0124BE move.l #$FFFF9000,($FFB440).w
  op_move_l(An(5), Dn(5));                                // 0124C6 move.l a5,d5
  TR_RTS();                                               // 0124C8 rts
}

VXM_ROUTINE(0x0124CA, terrain_slope_block_bottom) {
  op_andi_l(0xFFE00000, Dn(5));  // 0124CA andi.l #$FFE00000,d5
  op_addi_l(0x001F0000, Dn(5));  // 0124D0 addi.l #$1F0000,d5: the block's last row
  TR_RTS();                      // 0124D6 rts
}

VXM_ROUTINE(0x01252A, terrain_second_none) {
  TR_RTS();  // 01252A rts
}

// ---- Vertical handlers: D5 = the landing y, D4 = the new y velocity ----

VXM_ROUTINE(0x0125CE, terrain_vert_block_top) {
  op_andi_l(0xFFE00000, Dn(5));  // 0125CE andi.l #$FFE00000,d5
  op_moveq(0, 4);                // 0125D4 moveq #0,d4
  TR_TAIL(at::terrain_vert_none, 0);  // falls into terrain_vert_none
}

VXM_ROUTINE(0x0125D6, terrain_vert_none) {
  TR_RTS();  // 0125D6 rts
}

VXM_ROUTINE(0x0125D8, terrain_vert_half_top) {
  op_andi_l(0xFFF00000, Dn(5));  // 0125D8 andi.l #$FFF00000,d5
  op_moveq(0, 4);                // 0125DE moveq #0,d4
  TR_RTS();                      // 0125E0 rts
}

VXM_ROUTINE(0x0125E2, terrain_vert_surface) {
  op_andi_l(0xFFE00000, Dn(5));  // 0125E2 andi.l #$FFE00000,d5
  op_add_l(Dn(7), Dn(5));        // 0125E8 add.l d7,d5
  op_moveq(0, 4);                // 0125EA moveq #0,d4
  TR_RTS();                      // 0125EC rts
}

// ---- Wall handlers: D4 = the x of the solid part's edge, D6 = new x velocity ----

VXM_ROUTINE(0x012640, terrain_horiz_a_side_half) {
  op_tst_b(Dn(1));  // 012640 tst.b d1
  if (br(CC_EQ)) TR_TAIL(at::terrain_horiz_a_block, 0);  // 012642 beq.s $012654
  op_andi_l(0xFFF00000, Dn(4));  // 012644 andi.l #$FFF00000,d4
  op_addi_l(0x00100000, Dn(4));  // 01264A addi.l #$100000,d4: the middle of the block
  op_moveq(0, 6);                // 012650 moveq #0,d6
  TR_RTS();                      // 012652 rts
}

VXM_ROUTINE(0x012654, terrain_horiz_a_block) {
  op_andi_l(0xFFE00000, Dn(4));  // 012654 andi.l #$FFE00000,d4
  op_addi_l(0x00200000, Dn(4));  // 01265A addi.l #$200000,d4: the block's right edge
  op_moveq(0, 6);                // 012660 moveq #0,d6
  TR_TAIL(at::terrain_horiz_a_none, 0);  // falls into terrain_horiz_a_none
}

VXM_ROUTINE(0x012662, terrain_horiz_a_none) {
  TR_RTS();  // 012662 rts
}

VXM_ROUTINE(0x0126B6, terrain_horiz_b_side_half) {
  op_tst_b(Dn(1));  // 0126B6 tst.b d1
  if (br(CC_NE)) TR_TAIL(at::terrain_horiz_b_block, 0);  // 0126B8 bne.s $0126C4
  op_andi_l(0xFFF00000, Dn(4));  // 0126BA andi.l #$FFF00000,d4: the middle of the block
  op_moveq(0, 6);                // 0126C0 moveq #0,d6
  TR_RTS();                      // 0126C2 rts
}

VXM_ROUTINE(0x0126C4, terrain_horiz_b_block) {
  op_andi_l(0xFFE00000, Dn(4));  // 0126C4 andi.l #$FFE00000,d4: the block's left edge
  op_moveq(0, 6);                // 0126CA moveq #0,d6
  TR_TAIL(at::terrain_horiz_b_none, 0);  // falls into terrain_horiz_b_none
}

VXM_ROUTINE(0x0126CC, terrain_horiz_b_none) {
  TR_RTS();  // 0126CC rts
}

// ---- Responses with their handlers inside the dispatching routine ----

namespace {

// A snapping handler: terrain_y_vel = 0, D5 = the new y, A5 = D5.
enum Snap { SNAP_BLOCK_TOP, SNAP_HALF_TOP, SNAP_SURFACE, SNAP_LAST_ROW };
void snap(Snap form) {
  op_clr_l(AbsW(ram::terrain_y_vel));  // +0  clr.l ($FFB444).w
  switch (form) {
    case SNAP_BLOCK_TOP: op_andi_l(0xFFE00000, Dn(5)); break;  // +4 andi.l #$FFE00000,d5
    case SNAP_HALF_TOP: op_andi_l(0xFFF00000, Dn(5)); break;   // +4 andi.l #$FFF00000,d5
    case SNAP_SURFACE:
      op_andi_l(0xFFE00000, Dn(5));  // +4  andi.l #$FFE00000,d5
      op_add_l(Dn(7), Dn(5));        // +10 add.l d7,d5
      break;
    case SNAP_LAST_ROW:
      op_andi_l(0xFFE00000, Dn(5));  // +4  andi.l #$FFE00000,d5
      op_addi_l(0x001F0000, Dn(5));  // +10 addi.l #$1F0000,d5
      break;
  }
  op_movea_l(Dn(5), 5);  // movea.l d5,a5
  tr_rts();              // rts
}

// D0 = the push byte of the column x 256, negated when D1.b = 0, added to
// terrain_x_vel.
void table_push() {
  op_clr_l(Dn(0));                                // 011BC0 clr.l d0
  op_move_b(Idx(2, tr_ext(6, false, 0)), Dn(0));  // 011BC2 move.b 0(a2,d6.w),d0
  op_lsl_w(8, 0);                                 // 011BC6 lsl.w #8,d0
  op_tst_b(Dn(1));                                // 011BC8 tst.b d1
  if (!br(CC_NE)) {                               // 011BCA bne.s $011BCE
    op_neg_l(Dn(0));                              // 011BCC neg.l d0
  }
  op_add_l(Dn(0), AbsW(ram::scratch_words));      // 011BCE add.l d0,($FFB440).w
  tr_rts();                                       // 011BD2 rts
}

}  // namespace

VXM_ROUTINE(0x011A7E, terrain_snap_by_kind) {
  uint32_t handler = terrain_kind_target(0x011A7E, rom::TERRAIN_SNAP_TABLE);  // 011A7E-011A86
  tr_charge(tr_cyc_jmp(EA_PCD8X));  // 011A8A jmp $011A8E(pc,d0.w)
  switch (handler) {
    case 0x011AD0: case 0x011B2C: case 0x011B3C: case 0x011B3E: case 0x011B40: case 0x011B42:
      TR_RTS();  // rts
    case 0x011AD2: case 0x011B1E: case 0x011B2E: return snap(SNAP_BLOCK_TOP);
    case 0x011AE0: return snap(SNAP_HALF_TOP);
    case 0x011AEE: case 0x011AFE: case 0x011B0E: return snap(SNAP_SURFACE);
    case 0x011B44: return snap(SNAP_LAST_ROW);
    default: glue_hybrid_jmp(handler); return;  // a word naming other code of the routine
  }
}

VXM_ROUTINE(0x011B58, terrain_slope_push_by_kind) {
  uint32_t handler = terrain_kind_target(0x011B58, rom::TERRAIN_SLOPE_PUSH_TABLE);  // 011B58-011B60
  tr_charge(tr_cyc_jmp(EA_PCD8X));  // 011B64 jmp $011B68(pc,d0.w)
  switch (handler) {
    case 0x011BAA: case 0x011BAC: case 0x011BAE: case 0x011BB0: case 0x011C12:
    case 0x011C1E: case 0x011C20: case 0x011C22: case 0x011C24: case 0x011C26:
      TR_RTS();  // rts
    case 0x011BB2:
      op_lea(AbsL(rom::TERRAIN_PUSH_A), 2);  // 011BB2 lea ($012130).l,a2
      bra();                                 // 011BB8 bra.s $011BC0
      return table_push();
    case 0x011BBA:
      op_lea(AbsL(rom::TERRAIN_PUSH_B), 2);  // 011BBA lea ($0121BC).l,a2
      return table_push();
    case 0x011BE2:
      op_tst_b(Dn(1));  // 011BE2 tst.b d1
      if (!br(CC_EQ)) {  // 011BE4 beq.s $011C14
        op_addi_l(0x7000, AbsW(ram::scratch_words));  // 011BE6 addi.l #$7000,($FFB440).w
        TR_RTS();                                     // 011BEE rts
      }
      op_subi_l(0x7000, AbsW(ram::scratch_words));  // 011C14 subi.l #$7000,($FFB440).w
      TR_RTS();                                     // 011C1C rts
    case 0x011BFC:
      op_tst_b(Dn(1));  // 011BFC tst.b d1
      if (!br(CC_NE)) {  // 011BFE bne.s $011C08
        op_suba_l(Imm(0x00020000), 4);  // 011C00 suba.l #$20000,a4
        TR_RTS();                       // 011C06 rts
      }
      op_adda_l(Imm(0x00020000), 4);  // 011C08 adda.l #$20000,a4
      TR_RTS();                       // 011C0E rts
    case 0x011C14:
      op_subi_l(0x7000, AbsW(ram::scratch_words));  // 011C14 subi.l #$7000,($FFB440).w
      TR_RTS();                                     // 011C1C rts
    default: glue_hybrid_jmp(handler); return;
  }
}

VXM_ROUTINE(0x011C28, terrain_slope_accel_by_kind) {
  uint32_t handler = terrain_kind_target(0x011C28, rom::TERRAIN_SLOPE_ACCEL_TABLE);  // 011C28-011C30
  tr_charge(tr_cyc_jmp(EA_PCD8X));  // 011C34 jmp $011C38(pc,d0.w)
  switch (handler) {
    case 0x011C7A:
      op_addi_l(0x7000, AbsW(ram::terrain_y_vel));  // 011C7A addi.l #$7000,($FFB444).w
      TR_RTS();                                     // 011C82 rts
    case 0x011C84:
      TR_RTS();  // 011C84 rts
    case 0x011C86:
      op_addi_l(0x7000, AbsW(ram::terrain_y_vel));  // 011C86 addi.l #$7000,($FFB444).w
      op_subi_l(0x7000, AbsW(ram::scratch_words));  // 011C8E subi.l #$7000,($FFB440).w
      TR_RTS();                                     // 011C96 rts
    default: glue_hybrid_jmp(handler); return;
  }
}
