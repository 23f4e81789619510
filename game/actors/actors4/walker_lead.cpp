// The walker's lead: its type handler, which runs the state routine its
// state selects and keeps the companion under it, and the state routines
// that move the lead into one of the two fixed group positions, create the
// nine parts and the companion, put the lead beside the player and walk it.
#include "game/actors/actors4/walker_group.h"

using namespace walker_group;

namespace {

constexpr uint16_t COMPANION_DROP = 32;
constexpr uint32_t COMPANION_A_INIT = 0x00700039;  // type 112, frame $0039
constexpr uint32_t COMPANION_B_INIT = 0x00710039;  // type 113, frame $0039
// Priority $FF and hidden selected; 3 left for the timer; flags bit 0.
constexpr uint32_t COMPANION_SELECT = 0x03090001;
constexpr uint16_t PART_STATE_START = 7;
constexpr uint16_t WALK_STATE_NEAR = 10;
constexpr uint16_t PALETTE_LIMB_B = 0xFE;
constexpr uint16_t LEAD_Y = 80;
constexpr uint16_t BESIDE_PLAYER = 0x0170;   // 368
constexpr uint16_t OTHER_SIDE = 0x0340;      // 832: to 464 on the player's other side
constexpr uint16_t MODE1_END_PHASE = 0x0030;
constexpr int PALETTE_FIRST_K = 6;

// The two lead entries: A2 = the companion, whose palette byte the lead takes.
void take_companion_palette(uint32_t companion) {
  op_lea(AbsL(companion), 2);                                        // +0 lea (companion).l,a2
  op_move_b(Fld(2, obj::palette_override), Fld(1, obj::palette_override));  // +6 move.b 25(a2),25(a1)
}

}  // namespace

VXM_ROUTINE(0x02314C, actor_walker_lead_main_a) {
  take_companion_palette(ram::walker_companion_a);                   // 02314C-023157
  TR_BRA(at::actor_walker_lead_frame);                               // 023158 bra.s actor_walker_lead_frame
}

VXM_ROUTINE(0x02315A, actor_walker_lead_main_b) {
  take_companion_palette(ram::walker_companion_b);                   // 02315A-023165
  TR_TAIL(at::actor_walker_lead_frame, 0);                           // runs on into $023166
}

VXM_ROUTINE(0x023166, actor_walker_lead_frame) {
  op_tst_w(Fld(2, obj::hp));                                         // 023166 tst.w 64(a2)
  if (br(CC_MI)) {                                                   // 02316A bmi.s $0231A4
    op_move_w(Imm(STATE_COMPANION_LOST), Fld(1, obj::state));        // 0231A4 move.w #16,2(a1)
    op_bclr(Imm(4), Fld(2, obj::flags));                             // 0231AA bclr #4,39(a2)
    op_bclr(Imm(6), Fld(2, obj::flags));                             // 0231B0 bclr #6,39(a2)
    TR_RTS();                                                        // 0231B6 rts
  }
  op_moveq(0, 0);                                                    // 02316C moveq #0,d0
  op_move_w(Fld(1, obj::state), Dn(0));                              // 02316E move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                            // 023172 add.w d0,d0
  op_move_w(PcTable(rom::WALKER_LEAD_STATES, 0), Dn(0));             // 023174 move.w $0231B8(pc,d0.w),d0
  TR_JSR_COMPUTED(0x023178, rom::WALKER_LEAD_STATES + tr_sx16(tr_d(0)), 0x02317C,
                  tr_cyc_jsr(EA_PCD8X));                             // 023178 jsr $0231B8(pc,d0.w)
  op_lea(AbsL(ram::walker_companion_a), 2);                          // 02317C lea ($FFD900).l,a2
  op_cmpi_w(LEAD_TYPE_COMPANION_A, Fld(1, obj::type));               // 023182 cmpi.w #47,0(a1)
  if (!br(CC_EQ)) {                                                  // 023188 beq.s $023190
    op_lea(AbsL(ram::walker_companion_b), 2);                        // 02318A lea ($FFD980).l,a2
  }
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                         // 023190 move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Dn(0));                                  // 023196 move.w 10(a1),d0
  op_addi_w(COMPANION_DROP, Dn(0));                                  // 02319A addi.w #32,d0
  op_move_w(Dn(0), Fld(2, obj::y));                                  // 02319E move.w d0,10(a2)
  TR_RTS();                                                          // 0231A2 rts
}

VXM_ROUTINE(0x023276, actor_walker_claim_slot_c200) {
  op_lea(AbsL(GROUP_C200), 2);                                       // 023276 lea ($FFC200).l,a2
  TR_BSR_S(0x02327C, at::actor_walker_move_to_slot);                 // 02327C bsr.s actor_walker_move_to_slot
  op_addq_w(2, Fld(3, obj::state));                                  // 02327E addq.w #2,2(a3)
  TR_RTS();                                                          // 023282 rts
}

VXM_ROUTINE(0x023284, actor_walker_claim_slot_c700) {
  op_lea(AbsL(GROUP_C700), 2);                                       // 023284 lea ($FFC700).l,a2
  TR_BSR_S(0x02328A, at::actor_walker_move_to_slot);                 // 02328A bsr.s actor_walker_move_to_slot
  op_addq_w(1, Fld(3, obj::state));                                  // 02328C addq.w #1,2(a3)
  TR_RTS();                                                          // 023290 rts
}

VXM_ROUTINE(0x023292, actor_walker_move_to_slot) {
  op_move_l(An(2), Fld(1, obj::group_lead));                         // 023292 move.l a2,88(a1)
  op_movea_l(An(2), 3);                                              // 023296 movea.l a2,a3
  op_move_w(Imm(PARTS), Dn(0));                                      // 023298 move.w #9,d0
  do {
    op_clr_l(Fld(3, obj::anim_script));                              // 02329C clr.l 34(a3)
    op_lea(Disp(3, SLOT_BYTES), 3);                                  // 0232A0 lea 128(a3),a3
  } while (op_dbf(0));                                               // 0232A4 dbf d0,$02329C
  // The lead and the slot after it move together: a lead whose group
  // position is its own slot copies onto itself.
  op_movea_l(An(1), 0);                                              // 0232A8 movea.l a1,a0
  op_movea_l(An(2), 3);                                              // 0232AA movea.l a2,a3
  op_move_w(Imm(2 * SLOT_BYTES / 4 - 1), Dn(0));                     // 0232AC move.w #63,d0
  do {
    op_move_l(PostInc(0), PostInc(3));                               // 0232B0 move.l (a0)+,(a3)+
  } while (op_dbf(0));                                               // 0232B2 dbf d0,$0232B0
  op_movea_l(Fld(1, obj::group_lead), 3);                            // 0232B6 movea.l 88(a1),a3
  op_bclr(Imm(1), Fld(3, obj::flags));                               // 0232BA bclr #1,39(a3)
  op_bset(Imm(0), Fld(3, obj::flags));                               // 0232C0 bset #0,39(a3)
  op_clr_w(Fld(3, obj::frame));                                      // 0232C6 clr.w 22(a3)
  op_move_b(Imm(1), Fld(3, obj::hidden));                            // 0232CA move.b #1,28(a3)
  op_move_w(Imm(BOUND_RIGHT), Fld(3, obj::bound_right));             // 0232D0 move.w #$1D00,96(a3)
  op_move_w(Imm(BOUND_LEFT), Fld(3, obj::bound_left));               // 0232D6 move.w #$16F0,98(a3)
  op_move_w(Imm(1), AbsL(ram::power_on_timer));                      // 0232DC move.w #1,($FF2800).l
  op_move_l(An(1), Dn(0));                                           // 0232E4 move.l a1,d0
  op_cmpi_l(0xFF000000u | GROUP_C200, Dn(0));                        // 0232E6 cmpi.l #$FFFFC200,d0
  if (br(CC_EQ)) TR_RTS();                                           // 0232EC beq.s $0232FC
  op_cmpi_l(0xFF000000u | GROUP_C700, Dn(0));                        // 0232EE cmpi.l #$FFFFC700,d0
  if (br(CC_EQ)) TR_RTS();                                           // 0232F4 beq.s $0232FC
  TR_JMP_L(at::obj_clear_slot_a1);                                   // 0232F6 jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x023300, actor_walker_create_parts) {
  op_move_l(An(1), PreDec(7));                                       // 023300 move.l a1,-(sp)
  op_moveq(1, 2);                                                    // 023302 moveq #1,d2
  op_moveq(PARTS - 1, 3);                                            // 023304 moveq #8,d3
  do {
    op_lea(Disp(1, SLOT_BYTES), 1);                                  // 023306 lea 128(a1),a1
    TR_JSR_L(0x02330A, at::obj_clear_slot_a1);                       // 02330A jsr obj_clear_slot_a1
    op_move_w(Dn(2), Dn(0));                                         // 023310 move.w d2,d0
    op_addi_w(FIRST_PART_TYPE - 1, Dn(0));                           // 023312 addi.w #34,d0
    op_move_w(Dn(0), Fld(1, obj::type));                             // 023316 move.w d0,0(a1)
    op_move_b(Imm(1), Fld(1, obj::hidden));                          // 02331A move.b #1,28(a1)
    op_bclr(Imm(1), Fld(1, obj::flags));                             // 023320 bclr #1,39(a1)
    op_bset(Imm(0), Fld(1, obj::flags));                             // 023326 bset #0,39(a1)
    op_cmpi_w(PALETTE_FIRST_K, Dn(2));                               // 02332C cmpi.w #6,d2
    if (!br(CC_CS)) {                                                // 023330 bcs.s $023338
      op_move_b(Imm(PALETTE_LIMB_B), Fld(1, obj::palette_override));  // 023332 move.b #$FE,25(a1)
    }
    op_addq_w(1, Dn(2));                                             // 023338 addq.w #1,d2
  } while (op_dbf(3));                                               // 02333A dbf d3,$023306
  op_movea_l(PostInc(7), 1);                                         // 02333E movea.l (sp)+,a1
  op_move_w(Imm(FRAME_PART_FIVE), Fld(1, obj::frame));               // 023340 move.w #$006F,22(a1)
  op_move_w(Imm(PART_STATE_START), Fld(1, obj::state));              // 023346 move.w #7,2(a1)
  TR_BRA(at::actor_walker_create_companion);                         // 02334C bra.s actor_walker_create_companion
}

VXM_ROUTINE(0x023356, actor_walker_create_companion) {
  op_cmpi_w(LEAD_TYPE_COMPANION_A, Fld(1, obj::type));               // 023356 cmpi.w #47,0(a1)
  if (!br(CC_NE)) {                                                  // 02335C bne.s $02336C
    op_lea(AbsL(ram::walker_companion_a), 2);                        // 02335E lea ($FFD900).l,a2
    op_move_l(Imm(COMPANION_A_INIT), Dn(0));                         // 023364 move.l #$00700039,d0
    bra();                                                           // 02336A bra.s $023378
  } else {
    op_lea(AbsL(ram::walker_companion_b), 2);                        // 02336C lea ($FFD980).l,a2
    op_move_l(Imm(COMPANION_B_INIT), Dn(0));                         // 023372 move.l #$00710039,d0
  }
  op_move_l(Imm(COMPANION_SELECT), Dn(1));                           // 023378 move.l #$03090001,d1
  TR_JMP_L(at::obj_init_from_registers);                             // 02337E jmp obj_init_from_registers
}

VXM_ROUTINE(0x02338E, actor_walker_reset_02338e) {
  op_addq_w(1, Fld(1, obj::state));                                  // 02338E addq.w #1,2(a1)
  op_move_w(AbsW(ram::player_x), Dn(0));                             // 023392 move.w ($FFC006).w,d0
  op_clr_w(Fld(1, obj::timer));                                      // 023396 clr.w 80(a1)
  op_move_w(Imm(PHASE_B_START), Fld(1, obj::walk_phase_b));          // 02339A move.w #$0060,82(a1)
  op_clr_w(Fld(1, obj::tip_a_prev_x));                               // 0233A0 clr.w 84(a1)
  op_clr_w(Fld(1, obj::tip_b_prev_x));                               // 0233A4 clr.w 86(a1)
  op_clr_w(Fld(1, obj::walk_mode));                                  // 0233A8 clr.w 94(a1)
  op_clr_b(Fld(1, obj::priority));                                   // 0233AC clr.b 24(a1)
  op_clr_w(Fld(1, obj::hp));                                         // 0233B0 clr.w 64(a1)
  op_clr_w(Fld(1, obj::damage));                                     // 0233B4 clr.w 62(a1)
  op_clr_w(PartFld(1, TIP_B, obj::support_tip));                     // 0233B8 clr.w 976(a1)
  TR_BSR_S(0x0233BC, at::actor_walker_place_beside_player);          // 0233BC bsr.s actor_walker_place_beside_player
  op_move_w(Dn(0), PartFld(1, TIP_B, obj::x));                       // 0233BE move.w d0,902(a1)
  op_move_w(Dn(0), PartFld(1, TIP_A, obj::x));                       // 0233C2 move.w d0,262(a1)
  TR_RTS();                                                          // 0233C6 rts
}

VXM_ROUTINE(0x0233DA, actor_walker_place_beside_player) {
  op_move_w(AbsW(ram::player_x), Dn(0));                             // 0233DA move.w ($FFC006).w,d0
  op_move_w(Imm(LEAD_Y), Dn(1));                                     // 0233DE move.w #$0050,d1
  op_cmpi_w(LEAD_TYPE_LEFT, Fld(1, obj::type));                      // 0233E2 cmpi.w #64,0(a1)
  if (!br(CC_NE)) {                                                  // 0233E8 bne.s $023400
    op_move_b(Imm(1), Fld(1, obj::facing));                          // 0233EA move.b #1,26(a1)
    op_subi_w(BESIDE_PLAYER, Dn(0));                                 // 0233F0 subi.w #$0170,d0
    op_cmp_w(Fld(1, obj::bound_left), Dn(0));                        // 0233F4 cmp.w 98(a1),d0
    if (!br(CC_GT)) {                                                // 0233F8 bgt.s $023412
      op_addi_w(OTHER_SIDE, Dn(0));                                  // 0233FA addi.w #$0340,d0
      bra();                                                         // 0233FE bra.s $023412
    }
  } else {
    op_clr_b(Fld(1, obj::facing));                                   // 023400 clr.b 26(a1)
    op_addi_w(BESIDE_PLAYER, Dn(0));                                 // 023404 addi.w #$0170,d0
    op_cmp_w(Fld(1, obj::bound_right), Dn(0));                       // 023408 cmp.w 96(a1),d0
    if (!br(CC_LT)) {                                                // 02340C blt.s $023412
      op_subi_w(OTHER_SIDE, Dn(0));                                  // 02340E subi.w #$0340,d0
    }
  }
  op_move_w(Dn(0), Fld(1, obj::x));                                  // 023412 move.w d0,6(a1)
  op_move_w(Dn(1), Fld(1, obj::y));                                  // 023416 move.w d1,10(a1)
  TR_RTS();                                                          // 02341A rts
}

VXM_ROUTINE(0x023420, actor_walker_first_step) {
  TR_BSR_W(0x023420, at::actor_walker_step);                         // 023420 bsr.w actor_walker_step
  op_addq_w(1, Fld(1, obj::state));                                  // 023424 addq.w #1,2(a1)
  op_move_b(Imm(STEER_RIGHT), Fld(1, obj::steer_bits));              // 023428 move.b #8,92(a1)
  TR_RTS();                                                          // 02342E rts
}

VXM_ROUTINE(0x023430, actor_walker_walk) {
  op_btst(Imm(4), Fld(1, obj::steer_bits));                          // 023430 btst #4,92(a1)
  if (!br(CC_EQ)) {                                                  // 023436 beq.s $023446
    op_bclr(Imm(4), Fld(1, obj::steer_bits));                        // 023438 bclr #4,92(a1)
    op_move_w(Imm(WALK_STATE_NEAR), Fld(1, obj::state));             // 02343E move.w #10,2(a1)
    TR_RTS();                                                        // 023444 rts
  }
  op_move_w(Fld(1, obj::substate), Dn(0));                           // 023446 move.w 4(a1),d0
  if (!br(CC_EQ)) {                                                  // 02344A beq.s $023454
    op_subq_w(1, Dn(0));                                             // 02344C subq.w #1,d0
    op_move_w(Dn(0), Fld(1, obj::substate));                         // 02344E move.w d0,4(a1)
    TR_RTS();                                                        // 023452 rts
  }
  op_move_w(Imm(0), Fld(1, obj::walk_mode));                         // 023454 move.w #0,94(a1)
  TR_TAIL(at::actor_walker_step_steered, 0);                         // runs on into $02345A
}

VXM_ROUTINE(0x02350E, actor_walker_mode1_step) {
  op_move_w(Imm(1), Fld(1, obj::walk_mode));                         // 02350E move.w #1,94(a1)
  TR_BSR_W(0x023514, at::actor_walker_step_steered);                 // 023514 bsr.w actor_walker_step_steered
  op_cmpi_w(MODE1_END_PHASE, Fld(1, obj::timer));                    // 023518 cmpi.w #$0030,80(a1)
  if (!br(CC_EQ)) {                                                  // 02351E beq.s $023528
    op_cmpi_w(MODE1_END_PHASE, Fld(1, obj::walk_phase_b));           // 023520 cmpi.w #$0030,82(a1)
    if (br(CC_NE)) TR_RTS();                                         // 023526 bne.s $02352C
  }
  op_addq_w(1, Fld(1, obj::state));                                  // 023528 addq.w #1,2(a1)
  TR_RTS();                                                          // 02352C rts
}

VXM_ROUTINE(0x023536, actor_walker_next_state) {
  op_addq_w(1, Fld(1, obj::state));                                  // 023536 addq.w #1,2(a1)
  TR_RTS();                                                          // 02353A rts
}
