// The risen figure's pull: its strength ramps up to $0400 and back to 0;
// the strength sets how often blocks enter at the far screen edge, how fast
// the pools are drawn toward the figure and how fast plane B bobs. A block
// that reaches the figure is removed with a sound. Then the sink lowers
// plane B again with every block held still.
#include "game/actors/actors7/figure_scene.h"

using namespace bgfigure_scene;

namespace {

constexpr uint16_t FULL_STRENGTH = 0x0400;
constexpr uint16_t GROW_STEP = 2;
constexpr int16_t FADE_STEP = -8;
constexpr uint16_t PULL_SPEED = 80;
constexpr uint16_t REACH = 8;  // pixels on each axis at which a block stops and is taken
constexpr uint16_t TAKEN_SOUND = 0x0040;
constexpr uint16_t SUNK_Y = 0xFF40;  // plane B at -192
constexpr uint16_t SINK_DONE_COUNT = 32;

void grow_state(uint32_t step) {
  op_lea(AbsW(HAZARD), 2);                          // +0 lea ($C180).w,a2
  op_move_w(Imm(24), Fld(2, obj::box_w));           // +4 move.w #24,54(a2)
  op_move_w(Imm(64), Fld(2, obj::box_h));           // +10 move.w #64,56(a2)
  op_move_w(Imm(FULL_STRENGTH), Dn(0));             // +16 move.w #$0400,d0
  op_move_w(Imm(GROW_STEP), Dn(1));                 // +20 move.w #2,d1
  TR_BRA(step);                                     // +24 bra.s step
}

void fade_state(uint32_t step) {
  op_move_w(Imm(0), Dn(0));                         // +0 move.w #0,d0
  op_move_w(Imm(static_cast<uint16_t>(FADE_STEP)), Dn(1));  // +4 move.w #-8,d1
  TR_TAIL(step, 0);                                 // falls into the step
}

// One frame of a pull: D0.w = the strength the ramp ends on, D1.w = its step.
void pull_step(uint32_t pc, uint32_t edge_blocks, uint32_t place_parts) {
  op_bset(Imm(4), Fld(1, obj::flags));              // +0 bset #4,39(a1)
  op_add_w(Dn(1), Fld(1, obj::timer));              // +6 add.w d1,80(a1)
  if (!br(CC_PL)) {                                 // +10 bpl.s +16
    op_clr_w(Fld(1, obj::timer));                   // +12 clr.w 80(a1)
  }
  op_cmp_w(Fld(1, obj::timer), Dn(0));              // +16 cmp.w 80(a1),d0
  if (!br(CC_NE)) {                                 // +20 bne.s +32
    op_bclr(Imm(4), Fld(1, obj::flags));            // +22 bclr #4,39(a1)
    op_addq_w(1, Fld(1, obj::state));               // +28 addq.w #1,2(a1)
  }
  TR_BSR_W(pc + 32, at::bgfigure_bob_plane_b);      // +32 bsr.w $02E148
  TR_BSR_W(pc + 36, edge_blocks);                   // +36 bsr.w edge blocks
  TR_BSR_W(pc + 40, at::bgfigure_pull_blocks);      // +40 bsr.w $02E6FE
  TR_BSR_W(pc + 44, place_parts);                   // +44 bsr.w parts
  TR_RTS();                                         // +48 rts
}

// D1.w = the strength band's value: below $0100, $0200, $0300 and from $0300 on.
void strength_band(int dn, const uint8_t (&values)[4]) {
  op_moveq(values[0], dn);                          // +0 moveq #v0,dn
  op_cmpi_w(0x0100, Fld(1, obj::timer));            // +2 cmpi.w #$0100,80(a1)
  if (br(CC_LT)) return;                            // +8 blt.s end
  op_moveq(values[1], dn);                          // +10 moveq #v1,dn
  op_cmpi_w(0x0200, Fld(1, obj::timer));            // +12 cmpi.w #$0200,80(a1)
  if (br(CC_LT)) return;                            // +18 blt.s end
  op_moveq(values[2], dn);                          // +20 moveq #v2,dn
  op_cmpi_w(0x0300, Fld(1, obj::timer));            // +22 cmpi.w #$0300,80(a1)
  if (br(CC_LT)) return;                            // +28 blt.s end
  op_moveq(values[3], dn);                          // +30 moveq #v3,dn
}

void place_parts(uint32_t pc, uint16_t core_dx, uint16_t hazard_dx) {
  op_lea(AbsW(CORE), 2);                                    // +0 lea ($C100).w,a2
  op_move_w(Imm(core_dx), Dn(1));                           // +4 move.w #dx,d1
  TR_BSR_S(pc + 8, at::bgfigure_place_part_on_plane_b);     // +8 bsr.s $02E212
  op_lea(AbsW(HAZARD), 2);                                  // +10 lea ($C180).w,a2
  op_move_w(Imm(hazard_dx), Dn(1));                         // +14 move.w #dx,d1
}

}  // namespace

VXM_ROUTINE(0x02E0A0, bgfigure_state_pull_grow_right) {
  grow_state(at::bgfigure_pull_step_right);  // 02E0A0-02E0B9
}

VXM_ROUTINE(0x02E0BA, bgfigure_state_pull_fade_right) {
  fade_state(at::bgfigure_pull_step_right);  // 02E0BA-02E0C1
}

VXM_ROUTINE(0x02E0C2, bgfigure_pull_step_right) {
  pull_step(0x02E0C2, at::bgfigure_edge_blocks_from_left, at::bgfigure_place_parts_right);  // 02E0C2-02E0F3
}

VXM_ROUTINE(0x02E0F4, bgfigure_state_pull_grow_left) {
  grow_state(at::bgfigure_pull_step_left);  // 02E0F4-02E10D
}

VXM_ROUTINE(0x02E10E, bgfigure_state_pull_fade_left) {
  fade_state(at::bgfigure_pull_step_left);  // 02E10E-02E115
}

VXM_ROUTINE(0x02E116, bgfigure_pull_step_left) {
  pull_step(0x02E116, at::bgfigure_edge_blocks_from_right, at::bgfigure_place_parts_left);  // 02E116-02E147
}

VXM_ROUTINE(0x02E148, bgfigure_bob_plane_b) {
  op_move_w(Fld(1, bgfigure::wave_phase), Dn(7));   // 02E148 move.w 82(a1),d7
  op_move_w(Fld(1, obj::timer), Dn(0));             // 02E14C move.w 80(a1),d0
  op_lsr_w(8, 0);                                   // 02E150 lsr.w #8,d0
  op_lsl_w(2, 0);                                   // 02E152 lsl.w #2,d0
  op_add_w(Dn(0), Fld(1, bgfigure::wave_phase));    // 02E154 add.w d0,82(a1)
  TR_JSR_W(0x02E158, at::math_wave_cos);            // 02E158 jsr ($0F1A).w
  op_ext_w(7);                                      // 02E15C ext.w d7
  op_ext_l(7);                                      // 02E15E ext.l d7
  op_asr_l(4, 7);                                   // 02E160 asr.l #4,d7
  op_subi_l(112, Dn(7));                            // 02E162 subi.l #112,d7
  op_move_w(Dn(7), AbsW(ram::plane_b_y));           // 02E168 move.w d7,($FFB1BC).w
  TR_RTS();                                         // 02E16C rts
}

VXM_ROUTINE(0x02E1EC, bgfigure_place_parts_right) {
  place_parts(0x02E1EC, 32, 64);                    // 02E1EC-02E1FB
  TR_BRA(at::bgfigure_place_part_on_plane_b);       // 02E1FC bra.s $02E212
}

VXM_ROUTINE(0x02E200, bgfigure_place_parts_left) {
  place_parts(0x02E200, 160, 128);                  // 02E200-02E211
  TR_TAIL(at::bgfigure_place_part_on_plane_b, 0);   // falls into $02E212
}

VXM_ROUTINE(0x02E212, bgfigure_place_part_on_plane_b) {
  op_move_w(AbsW(ram::camera_x), Dn(0));            // 02E212 move.w ($FFB1D2).w,d0
  op_add_w(AbsW(ram::plane_b_x), Dn(0));            // 02E216 add.w ($FFB1B8).w,d0
  op_add_w(Dn(1), Dn(0));                           // 02E21A add.w d1,d0
  op_move_w(Dn(0), Fld(2, obj::x));                 // 02E21C move.w d0,6(a2)
  op_move_w(AbsW(ram::plane_b_y), Dn(0));           // 02E220 move.w ($FFB1BC).w,d0
  op_add_w(AbsW(ram::camera_y), Dn(0));             // 02E224 add.w ($FFB1D6).w,d0
  op_addi_w(72, Dn(0));                             // 02E228 addi.w #72,d0
  op_move_w(Dn(0), Fld(2, obj::y));                 // 02E22C move.w d0,10(a2)
  TR_RTS();                                         // 02E230 rts
}

VXM_ROUTINE(0x02E05E, bgfigure_state_sink_right) {
  TR_BSR_W(0x02E05E, at::bgfigure_place_parts_right);  // 02E05E bsr.w $02E1EC
  TR_BRA(at::bgfigure_sink_step);                      // 02E062 bra.s $02E068
}

VXM_ROUTINE(0x02E064, bgfigure_state_sink_left) {
  TR_BSR_W(0x02E064, at::bgfigure_place_parts_left);   // 02E064 bsr.w $02E200
  TR_TAIL(at::bgfigure_sink_step, 0);                  // falls into $02E068
}

VXM_ROUTINE(0x02E068, bgfigure_sink_step) {
  TR_BSR_W(0x02E068, at::bgfigure_stop_blocks);        // 02E068 bsr.w $02E7D4
  op_cmpi_w(SUNK_Y, AbsW(ram::plane_b_y));             // 02E06C cmpi.w #$FF40,($FFB1BC).w
  if (!br(CC_MI)) {                                    // 02E072 bmi.s $02E07A
    op_subq_w(1, AbsW(ram::plane_b_y));                // 02E074 subq.w #1,($FFB1BC).w
    TR_RTS();                                          // 02E078 rts
  }
  op_move_w(Imm(SINK_DONE_COUNT), Fld(1, obj::substate));  // 02E07A move.w #32,4(a1)
  op_addq_w(1, Fld(1, obj::state));                    // 02E080 addq.w #1,2(a1)
  TR_RTS();                                            // 02E084 rts
}

VXM_ROUTINE(0x02E5FC, bgfigure_edge_blocks_from_left) {
  op_lea(AbsL(at::bgfigure_spawn_edge_blocks_left), 3);   // 02E5FC lea ($0002E63C).l,a3
  TR_BRA(at::bgfigure_choose_block_interval);             // 02E602 bra.s $02E60A
}

VXM_ROUTINE(0x02E604, bgfigure_edge_blocks_from_right) {
  op_lea(AbsL(at::bgfigure_spawn_edge_blocks_right), 3);  // 02E604 lea ($0002E66C).l,a3
  TR_TAIL(at::bgfigure_choose_block_interval, 0);         // falls into $02E60A
}

VXM_ROUTINE(0x02E60A, bgfigure_choose_block_interval) {
  static constexpr uint8_t MASKS[4] = {127, 63, 31, 15};
  strength_band(1, MASKS);                          // 02E60A-02E629
  TR_JMP_COMPUTED(tr_a(3), tr_cyc_jmp(EA_IND));     // 02E62A jmp (a3)
}

VXM_ROUTINE(0x02E6FE, bgfigure_pull_blocks) {
  static constexpr uint8_t SHIFTS[4] = {1, 2, 3, 4};
  strength_band(2, SHIFTS);                         // 02E6FE-02E71D
  op_lea(AbsW(POOL_A), 2);                          // 02E71E lea ($C380).w,a2
  TR_BSR_S(0x02E722, at::bgfigure_pull_pool);       // 02E722 bsr.s $02E73A
  op_lea(AbsW(POOL_B), 2);                          // 02E724 lea ($C880).w,a2
  op_moveq(2, 2);                                   // 02E728 moveq #2,d2
  TR_BRA(at::bgfigure_pull_pool);                   // 02E72A bra.s $02E73A
}

VXM_ROUTINE(0x02E73A, bgfigure_pull_pool) {
  op_moveq(POOL_SLOTS - 1, 0);                                // 02E73A moveq #9,d0
  do {
    op_cmpi_w(PART_TYPE, Ind(2));                             // 02E73C cmpi.w #213,(a2)
    if (!br(CC_NE)) {                                         // 02E740 bne.w $02E7BE
      op_movem_store_l(0x0007, PreDec(7));                    // 02E744 movem.l d0-d2,-(a7)
      op_move_w(Fld(2, obj::x), Dn(6));                       // 02E748 move.w 6(a2),d6
      op_move_w(Fld(2, obj::y), Dn(7));                       // 02E74C move.w 10(a2),d7
      op_move_w(Fld(1, obj::x), Dn(4));                       // 02E750 move.w 6(a1),d4
      op_move_w(Fld(1, obj::y), Dn(5));                       // 02E754 move.w 10(a1),d5
      TR_JSR_W(0x02E758, at::math_direction);                 // 02E758 jsr ($0CB4).w
      op_moveq(PULL_SPEED, 5);                                // 02E75C moveq #80,d5
      TR_JSR_W(0x02E75E, at::math_velocity_from_direction);   // 02E75E jsr ($0D98).w
      op_movem_load_l(PostInc(7), 0x0007);                    // 02E762 movem.l (a7)+,d0-d2
      op_lsl_l_r(2, 4);                                       // 02E766 lsl.l d2,d4
      op_lsl_l_r(2, 5);                                       // 02E768 lsl.l d2,d5
      op_move_l(Dn(4), Fld(2, obj::x_vel));                   // 02E76A move.l d4,14(a2)
      op_move_l(Dn(5), Fld(2, obj::y_vel));                   // 02E76E move.l d5,18(a2)
      op_moveq(0, 3);                                         // 02E772 moveq #0,d3
      op_move_w(Fld(1, obj::y), Dn(6));                       // 02E774 move.w 10(a1),d6
      op_sub_w(Fld(2, obj::y), Dn(6));                        // 02E778 sub.w 10(a2),d6
      if (!br(CC_PL)) {                                       // 02E77C bpl.s $02E780
        op_neg_w(Dn(6));                                      // 02E77E neg.w d6
      }
      op_cmpi_w(REACH, Dn(6));                                // 02E780 cmpi.w #8,d6
      if (!br(CC_GE)) {                                       // 02E784 bge.s $02E78C
        op_clr_l(Fld(2, obj::y_vel));                         // 02E786 clr.l 18(a2)
        op_moveq(1, 3);                                       // 02E78A moveq #1,d3
      }
      op_move_w(Fld(1, obj::x), Dn(6));                       // 02E78C move.w 6(a1),d6
      op_sub_w(Fld(2, obj::x), Dn(6));                        // 02E790 sub.w 6(a2),d6
      if (!br(CC_PL)) {                                       // 02E794 bpl.s $02E798
        op_neg_w(Dn(6));                                      // 02E796 neg.w d6
      }
      op_cmpi_w(REACH, Dn(6));                                // 02E798 cmpi.w #8,d6
      if (!br(CC_GE)) {                                       // 02E79C bge.s $02E7BE
        op_clr_l(Fld(2, obj::x_vel));                         // 02E79E clr.l 14(a2)
        op_tst_w(Dn(3));                                      // 02E7A2 tst.w d3
        if (!br(CC_EQ)) {                                     // 02E7A4 beq.s $02E7BE
          TR_JSR_L(0x02E7A6, at::obj_clear_slot_a2);          // 02E7A6 jsr obj_clear_slot_a2
          op_movem_store_l(0x7FFF, PreDec(7));                // 02E7AC movem.l d0-d7/a0-a6,-(a7)
          op_move_w(Imm(TAKEN_SOUND), Dn(7));                 // 02E7B0 move.w #$0040,d7
          TR_JSR_L(0x02E7B4, at::snd_request);                // 02E7B4 jsr snd_request
          op_movem_load_l(PostInc(7), 0x7FFF);                // 02E7BA movem.l (a7)+,d0-d7/a0-a6
        }
      }
    }
    op_lea(Disp(2, 128), 2);                                  // 02E7BE lea 128(a2),a2
  } while (op_dbf(0));                                        // 02E7C2 dbf d0,$02E73C
  TR_RTS();                                                   // 02E7C6 rts
}

VXM_ROUTINE(0x02E7D4, bgfigure_stop_blocks) {
  op_lea(AbsW(POOL_A), 2);                          // 02E7D4 lea ($C380).w,a2
  op_move_w(Imm(2 * POOL_SLOTS - 1), Dn(0));        // 02E7D8 move.w #19,d0
  do {
    op_clr_l(Fld(2, obj::x_vel));                   // 02E7DC clr.l 14(a2)
    op_clr_l(Fld(2, obj::y_vel));                   // 02E7E0 clr.l 18(a2)
    op_lea(Disp(2, 128), 2);                        // 02E7E4 lea 128(a2),a2
  } while (op_dbf(0));                              // 02E7E8 dbf d0,$02E7DC
  TR_RTS();                                         // 02E7EC rts
}
