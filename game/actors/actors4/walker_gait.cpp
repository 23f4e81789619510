// How the walker walks: the lead's steering (which way, and whether the
// player is near), the limb phase steps that the group step runs once per
// limb, and the footing that moves the whole group so that the tip carrying
// it stays where it stood and rests on the ground, which turns the limb
// swing into walking.
#include "game/actors/actors4/walker_group.h"

using walker_group::PartFld;
using walker_group::TIP_A;
using walker_group::TIP_B;

namespace {

constexpr uint32_t LEAD_C700_PRIORITY = walker_group::GROUP_C700 + obj::priority.offset;
constexpr uint16_t NEAR_DISTANCE = 160;
constexpr uint16_t SCREEN_SPAN = 0x0210;  // 528: 32 pixels of margin each side of the screen
constexpr uint32_t LOOK_RIGHT = 0x00600000;
constexpr uint32_t LOOK_LEFT = 0x00800000;
constexpr uint16_t TURN_PAUSE = 16;
constexpr uint32_t SEARCH_STEP = 0x00100000;  // 16 pixels
// The search below the supporting tip relies on ground under every tip;
// without it the search covers the whole y range once and gives up there,
// leaving the group at its height.
constexpr int MAX_GROUND_PROBES = 4096;

// The four stepping entries: step in D4, the value after 0 when lowering in D5.
void phase_step_registers(uint16_t step) {
  op_move_w(Imm(step), Dn(4));                                       // +0 move.w #step,d4
  op_move_w(Imm(walker_group::PHASE_CYCLE), Dn(5));                  // +4 move.w #$00C0,d5
}

// The steered entries: the direction from the steer bits.
void steered_phase(uint16_t step) {
  phase_step_registers(step);                                        // +0..+7
  op_move_b(Fld(1, obj::steer_bits), Dn(0));                         // +8 move.b 92(a1),d0
  op_andi_b(walker_group::STEER_LEFT | walker_group::STEER_RIGHT, Dn(0));  // +C andi.b #$0C,d0
}

// The fixed-direction entries: D1 for facing non-zero, D2 for facing 0.
void fixed_phase(uint8_t if_facing, uint8_t if_not) {
  phase_step_registers(4);                                           // +0..+7
  op_move_b(Imm(if_facing), Dn(1));                                  // +8 move.b #x,d1
  op_move_b(Imm(if_not), Dn(2));                                     // +C move.b #y,d2
}

}  // namespace

VXM_ROUTINE(0x0231DE, actor_walker_steer) {
  op_move_w(Fld(1, obj::screen_x), Dn(0));                           // 0231DE move.w 40(a1),d0
  op_addi_w(32, Dn(0));                                              // 0231E2 addi.w #32,d0
  if (!br(CC_PL)) {                                                  // 0231E6 bpl.s $0231F2
    op_moveq(walker_group::STEER_RIGHT, 1);                          // 0231E8 moveq #8,d1
    op_move_b(Imm(1), Fld(1, obj::facing));                          // 0231EA move.b #1,26(a1)
    bra();                                                           // 0231F0 bra.s $023232
  } else {
    op_subi_w(SCREEN_SPAN, Dn(0));                                   // 0231F2 subi.w #$0210,d0
    if (br(CC_MI)) {                                                 // 0231F6 bmi.s $023200
      op_tst_b(Fld(1, obj::priority));                               // 023200 tst.b 24(a1)
      if (!br(CC_NE)) {                                              // 023204 bne.s $023236
        TR_JSR_L(0x023206, at::math_direction_to_player);            // 023206 jsr math_direction_to_player
        op_cmpi_w(NEAR_DISTANCE, Dn(6));                             // 02320C cmpi.w #$00A0,d6
        if (!br(CC_HI)) {                                            // 023210 bhi.s $02321A
          op_ori_b(walker_group::STEER_NEAR, Fld(1, obj::steer_bits));  // 023212 ori.b #$10,92(a1)
          TR_RTS();                                                  // 023218 rts
        }
        op_lea(AbsL(walker_group::GROUP_C700), 2);                   // 02321A lea ($FFC700).l,a2
        op_move_b(Fld(2, obj::priority), Dn(0));                     // 023220 move.b 24(a2),d0
        op_cmp_b(Fld(1, obj::priority), Dn(0));                      // 023224 cmp.b 24(a1),d0
        if (!br(CC_LS)) {                                            // 023228 bls.s $023236
          op_ori_b(walker_group::STEER_NEAR, Fld(1, obj::steer_bits));  // 02322A ori.b #$10,92(a1)
          TR_RTS();                                                  // 023230 rts
        }
      }
      TR_BSR_W(0x023236, at::actor_walker_turn_at_terrain);          // 023236 bsr.w actor_walker_turn_at_terrain
      TR_RTS();                                                      // 02323A rts
    }
    op_moveq(walker_group::STEER_LEFT, 1);                           // 0231F8 moveq #4,d1
    op_clr_b(Fld(1, obj::facing));                                   // 0231FA clr.b 26(a1)
    bra();                                                           // 0231FE bra.s $023232
  }
  op_move_b(Dn(1), Fld(1, obj::steer_bits));                         // 023232 move.b d1,92(a1)
  TR_BSR_W(0x023236, at::actor_walker_turn_at_terrain);              // 023236 bsr.w actor_walker_turn_at_terrain
  TR_RTS();                                                          // 02323A rts
}
static_assert(LEAD_C700_PRIORITY == 0xFFC718);

VXM_ROUTINE(0x02323C, actor_walker_turn_at_terrain) {
  op_move_b(Fld(1, obj::steer_bits), Dn(1));                         // 02323C move.b 92(a1),d1
  op_move_l(Fld(1, obj::x), Dn(4));                                  // 023240 move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                                  // 023244 move.l 10(a1),d5
  op_btst(Imm(3), Dn(1));                                            // 023248 btst #3,d1
  if (!br(CC_EQ)) {                                                  // 02324C beq.s $023256
    op_addi_l(LOOK_RIGHT, Dn(4));                                    // 02324E addi.l #$00600000,d4
    bra();                                                           // 023254 bra.s $02325C
  } else {
    op_subi_l(LOOK_LEFT, Dn(4));                                     // 023256 subi.l #$00800000,d4
  }
  TR_JSR_L(0x02325C, at::terrain_probe_d4d5);                        // 02325C jsr terrain_probe_d4d5
  op_cmpi_b(1, Dn(2));                                               // 023262 cmpi.b #1,d2
  if (br(CC_NE)) TR_RTS();                                           // 023266 bne.s $023274
  op_eori_b(walker_group::STEER_LEFT | walker_group::STEER_RIGHT, Fld(1, obj::steer_bits));  // 023268 eori.b #$0C,92(a1)
  op_move_w(Imm(TURN_PAUSE), Fld(1, obj::substate));                 // 02326E move.w #$0010,4(a1)
  TR_RTS();                                                          // 023274 rts
}

VXM_ROUTINE(0x0235CC, actor_walker_phase_by_steer) {
  steered_phase(4);                                                   // 0235CC-0235DB
  TR_BRA(at::actor_walker_phase_apply);                              // 0235DC bra.s actor_walker_phase_apply
}

VXM_ROUTINE(0x0235DE, actor_walker_phase_by_steer_fast) {
  steered_phase(8);                                                   // 0235DE-0235ED
  TR_BRA(at::actor_walker_phase_apply);                              // 0235EE bra.s actor_walker_phase_apply
}

VXM_ROUTINE(0x023602, actor_walker_phase_back) {
  fixed_phase(walker_group::STEP_LOWERED, walker_group::STEP_RAISED);  // 023602-023611
  TR_TAIL(at::actor_walker_phase_by_facing, 0);                      // runs on into $023612
}

VXM_ROUTINE(0x023612, actor_walker_phase_by_facing) {
  op_tst_b(Fld(1, obj::facing));                                     // 023612 tst.b 26(a1)
  if (!br(CC_NE)) {                                                  // 023616 bne.s $02361C
    op_move_b(Dn(2), Dn(0));                                         // 023618 move.b d2,d0
    TR_BRA(at::actor_walker_phase_apply);                            // 02361A bra.s actor_walker_phase_apply
  }
  op_move_b(Dn(1), Dn(0));                                           // 02361C move.b d1,d0
  TR_BRA(at::actor_walker_phase_apply);                              // 02361E bra.s actor_walker_phase_apply
}

VXM_ROUTINE(0x023620, actor_walker_phase_forward) {
  fixed_phase(walker_group::STEP_RAISED, walker_group::STEP_LOWERED);  // 023620-02362F
  TR_BRA(at::actor_walker_phase_by_facing);                          // 023630 bra.s actor_walker_phase_by_facing
}

VXM_ROUTINE(0x023632, actor_walker_phase_hold) {
  TR_RTS();                                                          // 023632 rts
}

VXM_ROUTINE(0x023634, actor_walker_phase_apply) {
  bool lower;
  op_btst(Imm(2), Dn(0));                                            // 023634 btst #2,d0
  if (!br(CC_EQ)) {                                                  // 023638 beq.s $02364E
    op_btst(Imm(3), Dn(0));                                          // 02363A btst #3,d0
    if (!br(CC_EQ)) {                                                // 02363E beq.s $023646
      op_clr_w(Fld(1, obj::x_vel));                                  // 023640 clr.w 14(a1)
      TR_RTS();                                                      // 023644 rts
    }
    op_tst_b(Fld(1, obj::facing));                                   // 023646 tst.b 26(a1)
    lower = br(CC_EQ);                                               // 02364A beq.s $023668
    if (!lower) bra();                                               // 02364C bra.s $023654
  } else {
    op_tst_b(Fld(1, obj::facing));                                   // 02364E tst.b 26(a1)
    lower = br(CC_NE);                                               // 023652 bne.s $023668
  }
  if (!lower) {
    op_cmpi_w(walker_group::PHASE_CYCLE, Dn(6));                     // 023654 cmpi.w #$00C0,d6
    if (!br(CC_CC)) {                                                // 023658 bcc.s $02365E
      op_add_w(Dn(4), Dn(6));                                        // 02365A add.w d4,d6
      bra();                                                         // 02365C bra.s $023660
    } else {
      op_clr_w(Dn(6));                                               // 02365E clr.w d6
    }
    op_move_b(Imm(walker_group::STEP_RAISED), Fld(3, obj::step_dir));  // 023660 move.b #4,100(a3)
    TR_RTS();                                                        // 023666 rts
  }
  op_tst_w(Dn(6));                                                   // 023668 tst.w d6
  if (!br(CC_NE)) {                                                  // 02366A bne.s $023670
    op_move_w(Dn(5), Dn(6));                                         // 02366C move.w d5,d6
    bra();                                                           // 02366E bra.s $023672
  } else {
    op_sub_w(Dn(4), Dn(6));                                          // 023670 sub.w d4,d6
  }
  op_move_b(Imm(walker_group::STEP_LOWERED), Fld(3, obj::step_dir));  // 023672 move.b #8,100(a3)
  TR_RTS();                                                          // 023678 rts
}

VXM_ROUTINE(0x023768, actor_sign_extend_d7) {
  op_btst(Imm(7), Dn(7));                                            // 023768 btst #7,d7
  if (!br(CC_NE)) {                                                  // 02376C bne.s $023776
    op_andi_l(0x000000FF, Dn(7));                                    // 02376E andi.l #$000000FF,d7
    TR_RTS();                                                        // 023774 rts
  }
  op_ori_l(0xFFFFFF00, Dn(7));                                       // 023776 ori.l #$FFFFFF00,d7
  TR_RTS();                                                          // 02377C rts
}

VXM_ROUTINE(0x023810, actor_walker_group_fall) {
  op_movea_l(Fld(1, obj::group_lead), 2);                            // 023810 movea.l 88(a1),a2
  op_moveq(9, 0);                                                    // 023814 moveq #9,d0
  do {
    op_add_l(Dn(5), Fld(2, obj::y));                                 // 023816 add.l d5,10(a2)
    op_move_l(Fld(1, obj::y_vel), Fld(2, obj::y_vel));               // 02381A move.l 18(a1),18(a2)
    op_move_b(Fld(1, obj::priority), Fld(2, obj::priority));         // 023820 move.b 24(a1),24(a2)
    op_lea(Disp(2, walker_group::SLOT_BYTES), 2);                    // 023826 lea 128(a2),a2
  } while (op_dbf(0));                                               // 02382A dbf d0,$023816
  TR_RTS();                                                          // 02382E rts
}

VXM_ROUTINE(0x023836, actor_walker_footing) {
  op_lea(Disp(1, TIP_B), 3);                                         // 023836 lea 896(a1),a3
  op_cmpi_w(walker_group::FRAME_TIP, Fld(3, obj::frame));            // 02383A cmpi.w #$0071,22(a3)
  if (br(CC_NE)) TR_TAIL(at::actor_walker_footing_return, 0);        // 023840 bne.w $023964
  op_tst_b(Fld(3, obj::step_dir));                                   // 023844 tst.b 100(a3)
  if (br(CC_EQ)) TR_TAIL(at::actor_walker_footing_return, 0);        // 023848 beq.w $023964
  TR_BSR_S(0x02384C, at::actor_walker_try_support_a);                // 02384C bsr.s actor_walker_try_support_a
  TR_BSR_S(0x02384E, at::actor_walker_try_support_b);                // 02384E bsr.s actor_walker_try_support_b
  TR_BSR_W(0x023850, at::actor_walker_ground_below_support);         // 023850 bsr.w actor_walker_ground_below_support
  TR_BSR_W(0x023854, at::actor_walker_support_drift);                // 023854 bsr.w actor_walker_support_drift
  TR_BRA(at::actor_walker_shift_group);                              // 023858 bra.w actor_walker_shift_group
}

VXM_ROUTINE(0x02385E, actor_walker_try_support_a) {
  op_tst_w(Fld(3, obj::support_tip));                                // 02385E tst.w 80(a3)
  if (br(CC_NE)) TR_RTS();                                           // 023862 bne.s $023880
  op_lea(Disp(1, TIP_A), 6);                                         // 023864 lea 256(a1),a6
  op_move_w(Fld(1, obj::timer), Dn(0));                              // 023868 move.w 80(a1),d0
  TR_BSR_S(0x02386C, at::actor_walker_touchdown_test);               // 02386C bsr.s actor_walker_touchdown_test
  if (br(CC_EQ)) TR_RTS();                                           // 02386E beq.s $023880
  op_move_w(Imm(1), Fld(3, obj::support_tip));                       // 023870 move.w #1,80(a3)
  op_move_w(Imm(walker_group::FOOTSTEP_SOUND), Dn(7));               // 023876 move.w #$040C,d7
  TR_JMP_L(at::snd_request);                                         // 02387A jmp snd_request
}

VXM_ROUTINE(0x023882, actor_walker_try_support_b) {
  op_tst_w(Fld(3, obj::support_tip));                                // 023882 tst.w 80(a3)
  if (br(CC_EQ)) TR_RTS();                                           // 023886 beq.s $0238A0
  op_movea_l(An(3), 6);                                              // 023888 movea.l a3,a6
  op_move_w(Fld(1, obj::walk_phase_b), Dn(0));                       // 02388A move.w 82(a1),d0
  TR_BSR_S(0x02388E, at::actor_walker_touchdown_test);               // 02388E bsr.s actor_walker_touchdown_test
  if (br(CC_EQ)) TR_RTS();                                           // 023890 beq.s $0238A0
  op_clr_w(Fld(3, obj::support_tip));                                // 023892 clr.w 80(a3)
  op_move_w(Imm(walker_group::FOOTSTEP_SOUND), Dn(7));               // 023896 move.w #$040C,d7
  TR_JMP_L(at::snd_request);                                         // 02389A jmp snd_request
}

VXM_ROUTINE(0x0238A2, actor_walker_touchdown_test) {
  op_move_b(Fld(3, obj::step_dir), Dn(1));                           // 0238A2 move.b 100(a3),d1
  op_btst(Imm(2), Dn(1));                                            // 0238A6 btst #2,d1
  bool inside;
  if (!br(CC_EQ)) {                                                  // 0238AA beq.s $0238BA
    op_cmpi_w(64, Dn(0));                                            // 0238AC cmpi.w #64,d0
    inside = !br(CC_LT);                                             // 0238B0 blt.s $0238DE
    if (inside) {
      op_cmpi_w(108, Dn(0));                                         // 0238B2 cmpi.w #108,d0
      inside = !br(CC_GT);                                           // 0238B6 bgt.s $0238DE
      if (inside) bra();                                             // 0238B8 bra.s $0238C6
    }
  } else {
    op_cmpi_w(152, Dn(0));                                           // 0238BA cmpi.w #152,d0
    inside = !br(CC_LT);                                             // 0238BE blt.s $0238DE
    if (inside) {
      op_cmpi_w(188, Dn(0));                                         // 0238C0 cmpi.w #188,d0
      inside = !br(CC_GT);                                           // 0238C4 bgt.s $0238DE
    }
  }
  if (inside) {
    op_move_l(Fld(6, obj::x), Dn(4));                                // 0238C6 move.l 6(a6),d4
    op_move_l(Fld(6, obj::y), Dn(5));                                // 0238CA move.l 10(a6),d5
    TR_JSR_L(0x0238CE, at::terrain_probe_d4d5);                      // 0238CE jsr terrain_probe_d4d5
    op_swap(2);                                                      // 0238D4 swap d2
    op_tst_b(Dn(2));                                                 // 0238D6 tst.b d2
    if (!br(CC_EQ)) {                                                // 0238D8 beq.s $0238DE
      op_moveq(1, 7);                                                // 0238DA moveq #1,d7
      TR_RTS();                                                      // 0238DC rts
    }
  }
  op_moveq(0, 7);                                                    // 0238DE moveq #0,d7
  TR_RTS();                                                          // 0238E0 rts
}

VXM_ROUTINE(0x0238E2, actor_walker_ground_below_support) {
  op_tst_w(Fld(3, obj::support_tip));                                // 0238E2 tst.w 80(a3)
  if (!br(CC_EQ)) {                                                  // 0238E6 beq.s $0238EC
    op_lea(Disp(1, TIP_A), 3);                                       // 0238E8 lea 256(a1),a3
  }
  op_movea_l(Fld(3, obj::x), 4);                                     // 0238EC movea.l 6(a3),a4
  op_movea_l(Fld(3, obj::y), 5);                                     // 0238F0 movea.l 10(a3),a5
  for (int probes = 0;; ++probes) {
    if (probes == MAX_GROUND_PROBES) {
      op_moveq(0, 5);                                                // no ground: no vertical move
      op_lea(Disp(1, TIP_B), 3);
      TR_RTS();
    }
    op_move_l(Dn(3), PreDec(7));                                     // 0238F4 move.l d3,-(sp)
    TR_JSR_L(0x0238F6, at::terrain_probe_at);                        // 0238F6 jsr terrain_probe_at
    TR_JSR_L(0x0238FC, at::terrain_slope_by_kind);                   // 0238FC jsr terrain_slope_by_kind
    op_move_l(PostInc(7), Dn(3));                                    // 023902 move.l (sp)+,d3
    op_btst(Imm(16), Dn(2));                                         // 023904 btst #16,d2
    if (br(CC_NE)) break;                                            // 023908 bne.s $023912
    op_adda_l(Imm(SEARCH_STEP), 5);                                  // 02390A adda.l #$00100000,a5
    bra();                                                           // 023910 bra.s $0238F4
  }
  op_sub_l(Fld(3, obj::y), Dn(5));                                   // 023912 sub.l 10(a3),d5
  op_lea(Disp(1, TIP_B), 3);                                         // 023916 lea 896(a1),a3
  TR_RTS();                                                          // 02391A rts
}

VXM_ROUTINE(0x02392A, actor_walker_support_drift) {
  op_tst_w(Fld(3, obj::support_tip));                                // 02392A tst.w 80(a3)
  if (!br(CC_NE)) {                                                  // 02392E bne.s $02393A
    op_move_w(Fld(3, obj::tip_b_prev_x), Dn(6));                     // 023930 move.w 86(a3),d6
    op_sub_w(Fld(3, obj::x), Dn(6));                                 // 023934 sub.w 6(a3),d6
    TR_RTS();                                                        // 023938 rts
  }
  op_lea(Disp(1, TIP_A), 6);                                         // 02393A lea 256(a1),a6
  op_move_w(Fld(3, obj::tip_a_prev_x), Dn(6));                       // 02393E move.w 84(a3),d6
  op_sub_w(Fld(6, obj::x), Dn(6));                                   // 023942 sub.w 6(a6),d6
  TR_RTS();                                                          // 023946 rts
}

VXM_ROUTINE(0x023948, actor_walker_shift_group) {
  op_movea_l(Fld(1, obj::group_lead), 2);                            // 023948 movea.l 88(a1),a2
  op_moveq(9, 0);                                                    // 02394C moveq #9,d0
  do {
    op_add_w(Dn(6), Fld(2, obj::x));                                 // 02394E add.w d6,6(a2)
    op_add_l(Dn(5), Fld(2, obj::y));                                 // 023952 add.l d5,10(a2)
    op_move_b(Fld(1, obj::priority), Fld(2, obj::priority));         // 023956 move.b 24(a1),24(a2)
    op_lea(Disp(2, walker_group::SLOT_BYTES), 2);                    // 02395C lea 128(a2),a2
  } while (op_dbf(0));                                               // 023960 dbf d0,$02394E
  TR_TAIL(at::actor_walker_footing_return, 0);                       // runs on into $023964
}

VXM_ROUTINE(0x023964, actor_walker_footing_return) {
  TR_RTS();                                                          // 023964 rts
}
