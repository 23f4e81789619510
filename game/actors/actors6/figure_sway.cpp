// The figure's sway: plane B's line scroll of the body bent by a sine wave
// whose phase runs at a speed from a ROM table, the limbs placed from the
// offsets of two lines, and the settle back to the resting scroll value.
#include "game/actors/actors6/figure_common.h"

using namespace figure_set;

namespace {
constexpr int LOWER_LINE = 144;  // the lower body's lean is read here
constexpr int UPPER_LINE = 96;   // and the upper body's here

// A part's x word = a home word of the controller + a lean in Dn.
void place_part_x(SlotField home, int lean, int part) {
  op_move_w(Fld(1, home), Dn(2));                     // +0 move.w home(a1),d2
  op_add_w(Dn(lean), Dn(2));                          // +4 add.w dn,d2
  op_move_w(Dn(2), AbsW(slot_field(part, obj::x)));   // +6 move.w d2,(part+6).w
}
}  // namespace

VXM_ROUTINE(0x028FA6, actor_figure_sway_init_028fa6) {
  TR_JSR_L(0x028FA6, at::actor_clear_work_2870);                      // 028FA6 jsr actor_clear_work_2870
  op_move_b(Imm(2), AbsL(LIMB_BYTE));                                 // 028FAC move.b #2,($FF2872).l
  op_move_w(AbsL(plane_a_line(0)), Dn(0));                            // 028FB4 move.w ($FFE800).l,d0
  op_move_w(AbsL(plane_b_line(0)), Dn(1));                            // 028FBA move.w ($FFE802).l,d1
  op_move_w(Imm(252), Dn(7));                                         // 028FC0 move.w #252,d7
  do {
    op_moveq(0, 2);                                                   // 028FC4 moveq #0,d2
    op_move_w(Dn(7), Dn(2));                                          // 028FC6 move.w d7,d2
    op_add_w(Dn(2), Dn(2));                                           // 028FC8 add.w d2,d2
    op_add_w(Dn(2), Dn(2));                                           // 028FCA add.w d2,d2
    op_lea(AbsL(plane_a_line(0)), 2);                                 // 028FCC lea ($FFE800).l,a2
    op_move_w(Dn(0), Idx(2, tr_ext(2, false, 0)));                    // 028FD2 move.w d0,0(a2,d2.w)
    op_lea(AbsL(plane_b_line(0)), 2);                                 // 028FD6 lea ($FFE802).l,a2
    op_move_w(Dn(1), Idx(2, tr_ext(2, false, 0)));                    // 028FDC move.w d1,0(a2,d2.w)
  } while (op_dbf(7));                                                // 028FE0 dbf d7,$028FC4
  op_move_w(Dn(1), Fld(1, figure::area));                             // 028FE4 move.w d1,84(a1)
  op_clr_w(Fld(1, figure::phase));                                    // 028FE8 clr.w 80(a1)
  op_move_w(AbsW(slot_field(UPPER_A, obj::x)), Fld(1, figure::home_a));  // 028FEC move.w ($FFC486).w,88(a1)
  op_move_w(AbsW(slot_field(UPPER_B, obj::x)), Fld(1, figure::home_b));  // 028FF2 move.w ($FFC986).w,90(a1)
  op_move_w(AbsW(slot_field(LOWER_A, obj::x)), Fld(1, figure::home_c));  // 028FF8 move.w ($FFC586).w,92(a1)
  op_move_w(AbsW(slot_field(LOWER_B, obj::x)), Fld(1, figure::home_d));  // 028FFE move.w ($FFC706).w,94(a1)
  op_move_l(Imm(0x00010000), Fld(1, figure::progress));               // 029004 move.l #$10000,96(a1)
  op_clr_w(Fld(1, figure::sway_spare));                               // 02900C clr.w 100(a1)
  op_addq_w(1, Fld(1, obj::state));                                   // 029010 addq.w #1,2(a1)
  TR_RTS();                                                           // 029014 rts
}

VXM_ROUTINE(0x029016, actor_figure_sway_first_029016) {
  TR_BSR_S(0x029016, at::actor_figure_sway_029034);            // 029016 bsr.s $029034
  op_move_w(Imm(12), AbsW(ram::scroll_mode));                  // 029018 move.w #12,($FFB3B8).w
  op_move_w(Imm(0x002E), Dn(7));                               // 02901E move.w #$002E,d7
  TR_JSR_L(0x029022, at::snd_request);                         // 029022 jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                            // 029028 addq.w #1,2(a1)
  TR_RTS();                                                    // 02902C rts
}

VXM_ROUTINE(0x02902E, actor_figure_sway_state_02902e) {
  op_move_w(Imm(11), AbsW(ram::scroll_mode));                  // 02902E move.w #11,($FFB3B8).w
  TR_TAIL(at::actor_figure_sway_029034, 0);                    // falls into the sway step
}

// Lines 160 up to 32: the phase q drops by one a line over lines 136-106
// (down to 0 at most), so the upper body swings up to 31 units behind.
VXM_ROUTINE(0x029034, actor_figure_sway_029034) {
  op_move_w(Fld(1, figure::phase), Dn(6));                     // 029034 move.w 80(a1),d6
  op_move_w(Fld(1, figure::area), Dn(5));                      // 029038 move.w 84(a1),d5
  op_move_w(Imm(128), Dn(4));                                  // 02903C move.w #128,d4
  do {
    op_move_w(Dn(6), Dn(7));                                   // 029040 move.w d6,d7
    op_add_w(Dn(7), Dn(7));                                    // 029042 add.w d7,d7
    op_add_w(Dn(7), Dn(7));                                    // 029044 add.w d7,d7
    TR_JSR_L(0x029046, at::math_wave);                         // 029046 jsr math_wave
    op_ext_w(7);                                               // 02904C ext.w d7
    op_asr_w(3, 7);                                            // 02904E asr.w #3,d7
    op_add_w(Dn(5), Dn(7));                                    // 029050 add.w d5,d7
    op_moveq(0, 2);                                            // 029052 moveq #0,d2
    op_move_w(Dn(4), Dn(2));                                   // 029054 move.w d4,d2
    op_addi_w(32, Dn(2));                                      // 029056 addi.w #32,d2
    op_add_w(Dn(2), Dn(2));                                    // 02905A add.w d2,d2
    op_add_w(Dn(2), Dn(2));                                    // 02905C add.w d2,d2
    op_lea(AbsL(plane_b_line(0)), 2);                          // 02905E lea ($FFE802).l,a2
    op_move_w(Dn(7), Idx(2, tr_ext(2, false, 0)));             // 029064 move.w d7,0(a2,d2.w)
    op_cmpi_w(74, Dn(4));                                      // 029068 cmpi.w #74,d4
    if (br(CC_CS)) continue;                                   // 02906C bcs.s $02907A
    op_cmpi_w(104, Dn(4));                                     // 02906E cmpi.w #104,d4
    if (br(CC_HI)) continue;                                   // 029072 bhi.s $02907A
    op_tst_w(Dn(6));                                           // 029074 tst.w d6
    if (br(CC_EQ)) continue;                                   // 029076 beq.s $02907A
    op_subq_w(1, Dn(6));                                       // 029078 subq.w #1,d6
  } while (op_dbf(4));                                         // 02907A dbf d4,$029040
  TR_JSR_L(0x02907E, at::actor_figure_sway_speed_0290d4);      // 02907E jsr $0290D4
  op_move_w(Fld(1, figure::sway_speed), Dn(0));                // 029084 move.w 102(a1),d0
  op_add_w(Dn(0), Fld(1, figure::phase));                      // 029088 add.w d0,80(a1)
  op_tst_w(Dn(0));                                             // 02908C tst.w d0
  if (!br(CC_NE)) {                                            // 02908E bne.s $02909A
    op_move_w(Imm(48), Fld(1, obj::substate));                 // 029090 move.w #48,4(a1)
    op_addq_w(1, Fld(1, obj::state));                          // 029096 addq.w #1,2(a1)
  }
  op_addi_l(0x400, Fld(1, figure::progress));                  // 02909A addi.l #$400,96(a1)
  op_cmpi_w(5, Fld(1, figure::sway_speed));                    // 0290A2 cmpi.w #5,102(a1)
  if (!br(CC_CS)) {                                            // 0290A8 bcs.s $0290B6
    op_move_w(Imm(2), AbsW(ram::shake_a_amplitude));           // 0290AA move.w #2,($FFB3A6).w
    op_move_w(Imm(2), AbsW(ram::shake_b_amplitude));           // 0290B0 move.w #2,($FFB3B0).w
  }
  op_cmpi_w(4, Fld(1, figure::sway_speed));                    // 0290B6 cmpi.w #4,102(a1)
  if (!br(CC_CS)) {                                            // 0290BC bcs.s $0290CE
    op_move_w(AbsW(ram::frame_counter), Dn(0));                // 0290BE move.w ($FFB000).w,d0
    op_andi_w(15, Dn(0));                                      // 0290C2 andi.w #15,d0
    if (!br(CC_NE)) {                                          // 0290C6 bne.s $0290CE
      TR_JSR_L(0x0290C8, at::actor_figure_debris_drift_02935e);  // 0290C8 jsr $02935E
    }
  }
  TR_JMP_L(at::actor_figure_place_limbs_0290f8);               // 0290CE jmp $0290F8
}

VXM_ROUTINE(0x0290D4, actor_figure_sway_speed_0290d4) {
  op_lea(AbsL(rom::FIGURE_SWAY_SPEEDS), 2);                    // 0290D4 lea $0290EA,a2
  op_moveq(0, 1);                                              // 0290DA moveq #0,d1
  op_move_w(Fld(1, figure::progress), Dn(2));                  // 0290DC move.w 96(a1),d2
  op_move_b(Idx(2, tr_ext(2, false, 0)), Dn(1));               // 0290E0 move.b 0(a2,d2.w),d1
  op_move_w(Dn(1), Fld(1, figure::sway_speed));                // 0290E4 move.w d1,102(a1)
  TR_RTS();                                                    // 0290E8 rts
}

VXM_ROUTINE(0x0290F8, actor_figure_place_limbs_0290f8) {
  op_move_w(AbsW(plane_b_line(LOWER_LINE)), Dn(0));             // 0290F8 move.w ($FFEA42).w,d0
  op_sub_w(Fld(1, figure::area), Dn(0));                        // 0290FC sub.w 84(a1),d0
  op_move_w(Dn(0), Dn(1));                                      // 029100 move.w d0,d1
  op_asr_w(1, 1);                                               // 029102 asr.w #1,d1
  place_part_x(figure::home_c, 0, LOWER_A);                     // 029104-02910D ($FFC586) = 92(a1) + d0
  place_part_x(figure::home_c, 1, LOWER_A2);                    // 02910E-029117 ($FFC606) = 92(a1) + d1
  place_part_x(figure::home_d, 0, LOWER_B);                     // 029118-029121 ($FFC706) = 94(a1) + d0
  place_part_x(figure::home_d, 1, LOWER_B2);                    // 029122-02912B ($FFC786) = 94(a1) + d1
  op_move_w(Imm(0x010D), Dn(3));                                // 02912C move.w #$010D,d3
  op_tst_w(Dn(0));                                              // 029130 tst.w d0
  if (!br(CC_PL)) {                                             // 029132 bpl.s $029138
    op_move_w(Imm(0x0188), Dn(3));                              // 029134 move.w #$0188,d3
  }
  op_move_w(Dn(3), AbsW(slot_field(LEAN_A, obj::frame)));       // 029138 move.w d3,($FFC696).w
  op_move_w(Dn(3), AbsW(slot_field(LEAN_B, obj::frame)));       // 02913C move.w d3,($FFC516).w
  op_move_w(AbsW(plane_b_line(UPPER_LINE)), Dn(4));             // 029140 move.w ($FFE982).w,d4
  op_sub_w(Fld(1, figure::area), Dn(4));                        // 029144 sub.w 84(a1),d4
  place_part_x(figure::home_a, 4, UPPER_A);                     // 029148-029151 ($FFC486) = 88(a1) + d4
  place_part_x(figure::home_b, 4, UPPER_B);                     // 029152-02915B ($FFC986) = 90(a1) + d4
  // The upper lean goes into the history at the index, and always into entry 0.
  op_moveq(0, 5);                                               // 02915C moveq #0,d5
  op_move_b(AbsL(ram::step_log_count), Dn(5));              // 02915E move.b ($FF2870).l,d5
  op_cmpi_b(4, Dn(5));                                          // 029164 cmpi.b #4,d5
  if (br(CC_HI)) {                                              // 029168 bls.s $029170
    op_clr_b(AbsL(ram::step_log_count));                    // 02916A clr.b ($FF2870).l
  }
  op_move_w(Dn(4), Dn(6));                                      // 029170 move.w d4,d6
  op_add_w(Dn(6), Dn(6));                                       // 029172 add.w d6,d6
  op_add_w(Dn(6), Dn(6));                                       // 029174 add.w d6,d6
  op_addi_b(64, Dn(6));                                         // 029176 addi.b #64,d6
  op_lea(AbsL(ram::step_log), 2);                           // 02917A lea ($FF2874).l,a2
  op_move_b(Dn(6), Idx(2, tr_ext(5, false, 0)));                // 029180 move.b d6,0(a2,d5.w)
  op_move_b(Dn(6), Ind(2));                                     // 029184 move.b d6,(a2)
  op_addq_b(1, AbsL(ram::step_log_count));                  // 029186 addq.b #1,($FF2870).l
  op_move_w(Imm(3), Dn(7));                                     // 02918C move.w #3,d7
  TR_JSR_L(0x029190, at::actor_figure_step_parts_0297ce);       // 029190 jsr $0297CE
  TR_RTS();                                                     // 029196 rts
}

VXM_ROUTINE(0x0291D6, actor_figure_sway_settle_0291d6) {
  op_subq_w(1, Fld(1, obj::substate));                         // 0291D6 subq.w #1,4(a1)
  if (!br(CC_NE)) {                                            // 0291DA bne.s $0291F2
    op_move_w(Imm(48), Fld(1, obj::substate));                 // 0291DC move.w #48,4(a1)
    op_move_w(Imm(0x022C), Dn(7));                             // 0291E2 move.w #$022C,d7
    TR_JSR_L(0x0291E6, at::snd_request);                       // 0291E6 jsr snd_request
    op_addq_w(1, Fld(1, obj::state));                          // 0291EC addq.w #1,2(a1)
    TR_RTS();                                                  // 0291F0 rts
  }
  op_move_w(Fld(1, figure::area), Dn(0));                      // 0291F2 move.w 84(a1),d0
  op_lea(AbsW(plane_b_line(160)), 2);                          // 0291F6 lea ($FFEA82).w,a2
  op_move_w(Imm(160), Dn(7));                                  // 0291FA move.w #160,d7
  do {
    op_cmp_w(Ind(2), Dn(0));                                   // 0291FE cmp.w (a2),d0
    if (!br(CC_EQ)) {                                          // 029200 beq.s $02920E
      op_move_w(Dn(0), Dn(1));                                 // 029202 move.w d0,d1
      op_sub_w(Ind(2), Dn(1));                                 // 029204 sub.w (a2),d1
      if (!br(CC_MI)) {                                        // 029206 bmi.s $02920C
        op_addq_w(1, Ind(2));                                  // 029208 addq.w #1,(a2)
        bra();                                                 // 02920A bra.s $02920E
      } else {
        op_subq_w(1, Ind(2));                                  // 02920C subq.w #1,(a2)
      }
    }
    op_subq_w(4, An(2));                                       // 02920E subq.w #4,a2
  } while (op_dbf(7));                                         // 029210 dbf d7,$0291FE
  TR_BSR_W(0x029214, at::actor_figure_place_limbs_0290f8);    // 029214 bsr.w $0290F8
  TR_RTS();                                                    // 029218 rts
}
