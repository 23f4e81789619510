// The column wave: the VDP scrolls 16-pixel columns vertically, each
// column of both planes on a sine wave that travels with time and keeps its
// place in the world as the camera moves; hazards ride the wave.
#include "game/camera/camera_common.h"

namespace {
constexpr uint32_t PLANE_A_COLUMNS = ram::vscroll_values;      // $FFF600, every 4 bytes
constexpr uint32_t PLANE_B_COLUMNS = ram::vscroll_values + 2;  // $FFF602
constexpr int16_t PLANE_B_CEILING = -720;
// The stage work area is shared by the set pieces; the column wave's names
// for two of its words that the map lists under a set piece's names.
constexpr uint32_t COLWAVE_PHASE_B = ram::set_piece_phase;        // $FF280A
constexpr uint32_t COLWAVE_COLUMN_B = ram::setpiece_scene_shift;  // $FF280E
}  // namespace

VXM_ROUTINE(0x007CAC, scroll_fx_colwave) {
  op_move_w(AbsW(ram::scroll_mode_step), Dn(0));             // 007CAC move.w ($FFB3BA).w,d0
  op_add_w(Dn(0), Dn(0));                                    // 007CB0 add.w d0,d0
  op_move_w(PcTable(rom::COLWAVE_STEP_TABLE, 0), Dn(0));     // 007CB2 move.w $007CBA(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::COLWAVE_STEP_TABLE + tr_sx16(tr_d(0)), tr_cyc_jmp(EA_PCD8X));  // 007CB6 jmp $007CBA(pc,d0.w)
}

VXM_ROUTINE(0x007CC2, scroll_fx_colwave_setup) {
  op_move_w(AbsW(ram::camera_x), Dn(0));                     // 007CC2 move.w ($FFB1D2).w,d0
  op_neg_w(Dn(0));                                           // 007CC6 neg.w d0
  op_andi_w(0x0FF0, Dn(0));                                  // 007CC8 andi.w #$0FF0,d0
  op_move_w(Dn(0), AbsL(ram::colwave_column_a));             // 007CCC move.w d0,($FF2806).l
  op_move_w(Dn(0), AbsL(COLWAVE_COLUMN_B));             // 007CD2 move.w d0,($FF280E).l
  op_clr_w(AbsL(ram::colwave_phase_a));                      // 007CD8 clr.w ($FF2802).l
  op_move_w(Imm(0x50), AbsL(COLWAVE_PHASE_B));          // 007CDE move.w #$50,($FF280A).l
  op_addq_w(1, AbsW(ram::scroll_mode_step));                 // 007CE6 addq.w #1,($FFB3BA).w
  op_move_w(Imm(0x140), AbsL(ram::colwave_offset_b));        // 007CEA move.w #$140,($FF2812).l
  op_move_w(Imm(8), AbsL(ram::colwave_delay));               // 007CF2 move.w #8,($FF2816).l
  op_move_w(AbsW(ram::vdp_mode3_shadow), Dn(0));             // 007CFA move.w ($FFFB3A).w,d0
  op_ori_w(4, Dn(0));                                        // 007CFE ori.w #4,d0
  op_move_w(Dn(0), AbsL(vdp::CONTROL));                      // 007D02 move.w d0,($C00004).l
  TR_JMP_L(at::actor_create_scroll_hazards);                 // 007D08 jmp actor_create_scroll_hazards
}

VXM_ROUTINE(0x007D0E, scroll_fx_colwave_delay) {
  op_subq_w(1, AbsL(ram::colwave_delay));                    // 007D0E subq.w #1,($FF2816).l
  if (!br(CC_NE)) op_addq_w(1, AbsW(ram::scroll_mode_step)); // 007D14 bne.s $007D1A / 007D16 addq.w #1,($FFB3BA).w
  TR_BRA(at::scroll_fx_colwave_update);                      // 007D1A bra.s $007D36
}

VXM_ROUTINE(0x007D1C, scroll_fx_colwave_offset) {
  op_addi_l(0x8000, AbsL(ram::colwave_offset_b));            // 007D1C addi.l #$8000,($FF2812).l
  op_cmpi_w(400, AbsL(ram::colwave_offset_b));               // 007D26 cmpi.w #400,($FF2812).l
  if (!br(CC_LT)) op_addq_w(1, AbsW(ram::scroll_mode_step)); // 007D2E blt.s $007D34 / 007D30 addq.w #1,($FFB3BA).w
  TR_BRA(at::scroll_fx_colwave_update);                      // 007D34 bra.s $007D36
}

namespace {
// The plane B half from $007D80 on; the last statement of its callers (its
// call and its tail jump end them).
void colwave_plane_b_half() {
  op_move_l(AbsL(COLWAVE_PHASE_B), Dn(5));              // 007D80 move.l ($FF280A).l,d5
  op_movea_w(AbsL(ram::colwave_offset_b), 5);                // 007D86 movea.w ($FF2812).l,a5
  op_movea_w(Imm(0xFEA0), 4);                                // 007D8C movea.w #$FEA0,a4
  op_move_l(Imm(0x00150000), Dn(6));                         // 007D90 move.l #$150000,d6
  op_movea_l(Imm(0xFFEB0000), 6);                            // 007D96 movea.l #$FFEB0000,a6
  op_moveq(1, 0);                                            // 007D9C moveq #1,d0
  TR_BSR_S(0x007D9E, at::scroll_colwave_columns);            // 007D9E bsr.s $007DBC
  op_move_w(Dn(4), AbsL(COLWAVE_COLUMN_B));             // 007DA0 move.w d4,($FF280E).l
  op_move_l(Dn(5), AbsL(COLWAVE_PHASE_B));              // 007DA6 move.l d5,($FF280A).l
  TR_JMP_L(at::actor_track_scroll_hazards);                  // 007DAC jmp actor_track_scroll_hazards
}
}  // namespace

VXM_ROUTINE(0x007D36, scroll_fx_colwave_update) {
  op_lea(AbsW(PLANE_A_COLUMNS), 3);                          // 007D36 lea ($FFF600).w,a3
  op_move_w(AbsL(ram::colwave_column_a), Dn(4));             // 007D3A move.w ($FF2806).l,d4
  op_move_l(AbsL(ram::colwave_phase_a), Dn(5));              // 007D40 move.l ($FF2802).l,d5
  op_movea_w(Imm(96), 5);                                    // 007D46 movea.w #$60,a5
  op_suba_l(An(4), 4);                                       // 007D4A suba.l a4,a4
  op_move_l(Imm(0xFFF60000), Dn(6));                         // 007D4C move.l #$FFF60000,d6
  op_movea_l(Imm(0x000A0000), 6);                            // 007D52 movea.l #$A0000,a6
  op_moveq(2, 0);                                            // 007D58 moveq #2,d0
  op_clr_w(AbsL(ram::colwave_plane));                        // 007D5A clr.w ($FF2818).l
  TR_BSR_S(0x007D60, at::scroll_colwave_columns);            // 007D60 bsr.s $007DBC
  op_move_w(Dn(4), AbsL(ram::colwave_column_a));             // 007D62 move.w d4,($FF2806).l
  op_move_l(Dn(5), AbsL(ram::colwave_phase_a));              // 007D68 move.l d5,($FF2802).l
  op_lea(AbsW(PLANE_B_COLUMNS), 3);                          // 007D6E lea ($FFF602).w,a3
  op_move_w(Imm(1), AbsL(ram::colwave_plane));               // 007D72 move.w #1,($FF2818).l
  op_move_w(AbsL(COLWAVE_COLUMN_B), Dn(4));             // 007D7A move.w ($FF280E).l,d4
  colwave_plane_b_half();                                     // 007D80-007DB1
}

// The entry at $007D7E lies inside the load of D4 at $007D7A; decoded from
// there it would skip the set-up of A3 and write the columns through
// whatever A3 holds. It runs the plane B half as that half expects it:
// A3 = plane B's first column word, D4.w = plane B's stored column.
VXM_ROUTINE(0x007D7E, scroll_fx_colwave_update_b) {
  op_lea(AbsW(PLANE_B_COLUMNS), 3);                          // lea ($FFF602).w,a3
  op_move_w(Imm(1), AbsL(ram::colwave_plane));               // move.w #1,($FF2818).l
  op_move_w(AbsL(COLWAVE_COLUMN_B), Dn(4));             // move.w ($FF280E).l,d4
  colwave_plane_b_half();                                     // 007D80-007DB1
}


VXM_ROUTINE(0x007DBC, scroll_colwave_columns) {
  op_move_w(AbsW(ram::camera_x), Dn(1));                     // 007DBC move.w ($FFB1D2).w,d1
  op_neg_w(Dn(1));                                           // 007DC0 neg.w d1
  op_andi_w(0x0FF0, Dn(1));                                  // 007DC2 andi.w #$0FF0,d1
  op_sub_w(Dn(4), Dn(1));                                    // 007DC6 sub.w d4,d1
  if (!br(CC_EQ)) {                                          // 007DC8 beq.s $007DDC
    if (br(CC_MI)) {                                         // 007DCA bmi.s $007DD0
      op_add_l(Dn(6), Dn(5));                                // 007DD0 add.l d6,d5
    } else {
      op_add_l(An(6), Dn(5));                                // 007DCC add.l a6,d5
      bra();                                                 // 007DCE bra.s $007DD2
    }
    op_move_w(AbsW(ram::camera_x), Dn(4));                   // 007DD2 move.w ($FFB1D2).w,d4
    op_neg_w(Dn(4));                                         // 007DD6 neg.w d4
    op_andi_w(0x0FF0, Dn(4));                                // 007DD8 andi.w #$0FF0,d4
  }
  op_move_l(Dn(5), Dn(1));                                   // 007DDC move.l d5,d1
  op_addi_l(0x8000, Dn(5));                                  // 007DDE addi.l #$8000,d5
  op_move_w(AbsW(ram::camera_y), Dn(3));                     // 007DE4 move.w ($FFB1D6).w,d3
  op_moveq(31, 2);                                           // 007DE8 moveq #31,d2
  op_swap(1);                                                // 007DEA swap d1
  op_swap(6);                                                // 007DEC swap d6
  do {
    TR_HOOK(0x007DFC);
    op_moveq(0, 7);                                          // 007DFC moveq #0,d7
    op_add_w(Dn(6), Dn(1));                                  // 007DFE add.w d6,d1
    op_move_w(Dn(1), Dn(7));                                 // 007E00 move.w d1,d7
    TR_JSR_W(0x007E02, at::math_wave);                       // 007E02 jsr ($0F1E).w
    op_btst(Imm(7), Dn(7));                                  // 007E06 btst #7,d7
    if (!br(CC_EQ)) op_ori_l(0xFFFFFF00, Dn(7));             // 007E0A beq.s $007E12 / 007E0C ori.l #$FFFFFF00,d7
    op_lsr_l_r(0, 7);                                        // 007E12 lsr.l d0,d7
    op_add_w(AbsW(ram::camera_y), Dn(7));                    // 007E14 add.w ($FFB1D6).w,d7
    op_add_w(An(5), Dn(7));                                  // 007E18 add.w a5,d7
    op_neg_w(Dn(7));                                         // 007E1A neg.w d7
    op_add_w(An(4), Dn(7));                                  // 007E1C add.w a4,d7
    op_cmpi_w(static_cast<uint16_t>(PLANE_B_CEILING), Dn(7));  // 007E1E cmpi.w #-720,d7
    if (!br(CC_LT)) {                                        // 007E22 blt.s $007E32
      op_tst_w(AbsL(ram::colwave_plane));                    // 007E24 tst.w ($FF2818).l
      if (!br(CC_EQ)) {                                      // 007E2A beq.s $007E32
        op_move_w(Imm(static_cast<uint16_t>(PLANE_B_CEILING)), Dn(7));  // 007E2C move.w #-720,d7
      }
    }
    op_move_w(Dn(7), Ind(3));                                // 007E32 move.w d7,(a3)
    op_addq_l(4, An(3));                                     // 007E34 addq.l #4,a3
  } while (op_dbf(2));                                       // 007E36 dbf d2,$007DFC
  TR_RTS();                                                  // 007E3A rts
}
