// The hovering body: set up at the top of the screen, it enters from the side
// away from the player, hovers on a spring around (160, 96) throwing leaders,
// dives at the lower corner on the player's side, rises and sweeps its limbs,
// and hovers again. Damage never sticks: the handler discards it every frame.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t BODY_FLAGS = 0x00D1;      // move, hurts, attackable, bit 7
constexpr uint32_t BODY_BOX = 0x00080010;
constexpr uint32_t START_X = 0x00A00000;     // 160.0
constexpr uint32_t START_Y = 0x00200000;     // 32.0
constexpr uint16_t SCREEN_MIDDLE = 160;
constexpr uint32_t ENTER_RIGHT_X = 0x01800000;  // 384.0
constexpr uint32_t ENTER_LEFT_X = 0xFFC00000;   // -64.0
constexpr uint32_t ENTER_Y = 0xFF600000;        // -160.0
constexpr uint16_t HOVER_FRAMES = 256;          // 257 frames, down to -1
constexpr uint32_t RISE_PULL = 0x4000;          // 0.25 a frame
constexpr uint32_t RISE_TOP = 0x00400000;       // 64.0
constexpr uint32_t SINK_SPEED = 0x1000;         // 1/16 pixel a frame
constexpr uint16_t SINK_FRAMES = 48;
constexpr uint32_t SPRING_X = 0x00A00000;       // 160.0
constexpr uint32_t SPRING_Y = 0x00600000;       // 96.0
constexpr uint32_t SPRING_MAX_X = 0x00020000;   // 2.0
constexpr uint32_t SPRING_MAX_Y = 0x00030000;   // 3.0

constexpr uint16_t LIMBS_LEAN = 1;
constexpr uint16_t LIMBS_BEND = 2;
constexpr uint16_t LIMBS_SWEEP = 3;

}  // namespace

VXM_ROUTINE(0x01FE4A, actor_hover_body) {
  op_move_w(Fld(1, obj::state), Dn(0));                               // 01FE4A move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                             // 01FE4E add.w d0,d0
  op_move_w(PcTable(rom::HOVER_BODY_STATE_TABLE, 0), Dn(0));          // 01FE50 move.w $01FE6E(pc,d0.w),d0
  const uint32_t routine = rom::HOVER_BODY_STATE_TABLE + tr_sx16(tr_d(0));
  TR_JSR_COMPUTED(0x01FE54, routine, 0x01FE58, tr_cyc_jsr(EA_PCD8X));  // 01FE54 jsr $01FE6E(pc,d0.w)
  op_clr_w(Fld(1, obj::damage));                                      // 01FE58 clr.w 62(a1)
  op_move_w(Imm(0xFFFF), Fld(1, obj::hp));                            // 01FE5C move.w #$FFFF,64(a1)
  op_tst_w(Ind(1));                                                   // 01FE62 tst.w (a1)
  if (br(CC_EQ)) TR_RTS();                                            // 01FE64 beq.s $01FE6C / 01FE6C rts
  TR_JMP_L(at::actor_limbs_update);                                   // 01FE66 jmp actor_limbs_update
}

VXM_ROUTINE(0x01FE7A, actor_hover_body_init) {
  op_move_w(Imm(BODY_FLAGS), Fld(1, obj::events));                    // 01FE7A move.w #$00D1,38(a1)
  op_move_l(Imm(BODY_BOX), Fld(1, obj::box_w));                       // 01FE80 move.l #$00080010,54(a1)
  op_clr_w(Fld(1, obj::hp));                                          // 01FE88 clr.w 64(a1)
  op_move_l(Imm(START_X), Fld(1, obj::x));                            // 01FE8C move.l #$00A00000,6(a1)
  op_move_l(Imm(START_Y), Fld(1, obj::y));                            // 01FE94 move.l #$00200000,10(a1)
  op_move_l(Imm(rom::HOVER_BODY_ANIM), Fld(1, obj::anim_script));     // 01FE9C move.l #$0002075E,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                  // 01FEA4 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                  // 01FEA8 clr.w 32(a1)
  op_clr_w(Fld(1, hover::limb_state));                                // 01FEAC clr.w 82(a1)
  op_clr_w(Fld(1, obj::substate));                                    // 01FEB0 clr.w 4(a1)
  op_addq_w(1, Fld(1, obj::state));                                   // 01FEB4 addq.w #1,2(a1)
  op_addq_w(1, Fld(1, obj::state));                                   // 01FEB8 addq.w #1,2(a1)
  TR_RTS();                                                           // 01FEBC rts
}

VXM_ROUTINE(0x01FEBE, actor_hover_body_begin) {
  op_clr_w(Fld(1, obj::substate));                                    // 01FEBE clr.w 4(a1)
  op_addq_w(1, Fld(1, obj::state));                                   // 01FEC2 addq.w #1,2(a1)
  TR_TAIL(at::actor_hover_body_cycle, 0);                             // runs on into $01FEC6
}

VXM_ROUTINE(0x01FEC6, actor_hover_body_cycle) {
  op_move_w(Fld(1, obj::substate), Dn(0));                            // 01FEC6 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                             // 01FECA add.w d0,d0
  op_move_w(PcTable(rom::HOVER_BODY_CYCLE_TABLE, 0), Dn(0));          // 01FECC move.w $01FED4(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::HOVER_BODY_CYCLE_TABLE + tr_sx16(tr_d(0)),     // 01FED0 jmp $01FED4(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

VXM_ROUTINE(0x01FEEC, actor_hover_body_enter) {
  op_cmpi_w(SCREEN_MIDDLE, AbsW(ram::player_x));                      // 01FEEC cmpi.w #160,($FFC006).w
  if (!br(CC_LT)) {                                                   // 01FEF2 blt.s $01FEFE
    op_move_l(Imm(ENTER_LEFT_X), Fld(1, obj::x));                     // 01FEF4 move.l #$FFC00000,6(a1)
    bra();                                                            // 01FEFC bra.s $01FF06
  } else {
    op_move_l(Imm(ENTER_RIGHT_X), Fld(1, obj::x));                    // 01FEFE move.l #$01800000,6(a1)
  }
  op_move_l(Imm(ENTER_Y), Fld(1, obj::y));                            // 01FF06 move.l #$FF600000,10(a1)
  op_clr_l(Fld(1, obj::x_vel));                                       // 01FF0E clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                       // 01FF12 clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::substate));                                // 01FF16 addq.w #1,4(a1)
  TR_TAIL(at::actor_hover_body_hover_start, 0);                       // runs on into $01FF1A
}

VXM_ROUTINE(0x01FF1A, actor_hover_body_hover_start) {
  op_move_w(Imm(LIMBS_LEAN), Fld(1, hover::limb_state));              // 01FF1A move.w #1,82(a1)
  op_clr_w(Fld(1, hover::group_timer));                               // 01FF20 clr.w 94(a1)
  op_move_w(Imm(HOVER_FRAMES), Fld(1, obj::timer));                   // 01FF24 move.w #256,80(a1)
  TR_TAIL(at::actor_hover_body_hover, 0);                             // runs on into $01FF2A
}

VXM_ROUTINE(0x01FF2A, actor_hover_body_hover) {
  op_tst_w(Fld(1, obj::y));                                           // 01FF2A tst.w 10(a1)
  if (!br(CC_MI)) {                                                   // 01FF2E bmi.s $01FF34
    TR_BSR_W(0x01FF30, at::act_thrower_spawn_group);                  // 01FF30 bsr.w act_thrower_spawn_group
  }
  TR_BSR_W(0x01FF34, at::actor_hover_body_spring);                    // 01FF34 bsr.w actor_hover_body_spring
  op_subq_w(1, Fld(1, obj::timer));                                   // 01FF38 subq.w #1,80(a1)
  if (!br(CC_MI)) TR_RTS();                                           // 01FF3C bmi.s $01FF40 / 01FF3E rts
  op_addq_w(1, Fld(1, obj::substate));                                // 01FF40 addq.w #1,4(a1)
  TR_RTS();                                                           // 01FF44 rts
}

VXM_ROUTINE(0x01FF46, actor_hover_body_dive_start) {
  op_move_w(Imm(LIMBS_BEND), Fld(1, hover::limb_state));              // 01FF46 move.w #2,82(a1)
  TR_BSR_W(0x01FF4C, at::act_thrower_aim_corner);                     // 01FF4C bsr.w act_thrower_aim_corner
  op_addq_w(1, Fld(1, obj::substate));                                // 01FF50 addq.w #1,4(a1)
  TR_TAIL(at::actor_hover_body_dive, 0);                              // runs on into $01FF54
}

VXM_ROUTINE(0x01FF54, actor_hover_body_dive) {
  op_move_l(Fld(1, hover::dash_step_x), Dn(0));                       // 01FF54 move.l 96(a1),d0
  op_sub_l(Dn(0), Fld(1, obj::x_vel));                                // 01FF58 sub.l d0,14(a1)
  op_move_l(Fld(1, hover::dash_step_y), Dn(0));                       // 01FF5C move.l 100(a1),d0
  op_sub_l(Dn(0), Fld(1, obj::y_vel));                                // 01FF60 sub.l d0,18(a1)
  op_tst_l(Fld(1, obj::y_vel));                                       // 01FF64 tst.l 18(a1)
  if (!br(CC_MI)) TR_RTS();                                           // 01FF68 bmi.s $01FF6C / 01FF6A rts
  op_addq_w(1, Fld(1, obj::substate));                                // 01FF6C addq.w #1,4(a1)
  TR_RTS();                                                           // 01FF70 rts
}

VXM_ROUTINE(0x01FF72, actor_hover_body_rise_start) {
  op_clr_l(Fld(1, obj::x_vel));                                       // 01FF72 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                       // 01FF76 clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::substate));                                // 01FF7A addq.w #1,4(a1)
  TR_TAIL(at::actor_hover_body_rise, 0);                              // runs on into $01FF7E
}

VXM_ROUTINE(0x01FF7E, actor_hover_body_rise) {
  op_subi_l(RISE_PULL, Fld(1, obj::y_vel));                           // 01FF7E subi.l #$00004000,18(a1)
  op_cmpi_l(RISE_TOP, Fld(1, obj::y));                                // 01FF86 cmpi.l #$00400000,10(a1)
  if (!br(CC_LE)) TR_RTS();                                           // 01FF8E ble.s $01FF92 / 01FF90 rts
  op_addq_w(1, Fld(1, obj::substate));                                // 01FF92 addq.w #1,4(a1)
  TR_RTS();                                                           // 01FF96 rts
}

VXM_ROUTINE(0x01FF98, actor_hover_body_sweep_start) {
  op_clr_w(Fld(1, hover::sweep_phase));                               // 01FF98 clr.w 104(a1)
  op_cmpi_w(SCREEN_MIDDLE, Fld(1, obj::x));                           // 01FF9C cmpi.w #160,6(a1)
  if (!br(CC_LT)) {                                                   // 01FFA2 blt.s $01FFAA
    op_move_w(Imm(1), Fld(1, hover::sweep_phase));                    // 01FFA4 move.w #1,104(a1)
  }
  op_move_w(Imm(LIMBS_SWEEP), Fld(1, hover::limb_state));             // 01FFAA move.w #3,82(a1)
  op_moveq(0, 0);                                                     // 01FFB0 moveq #0,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                               // 01FFB2 move.l d0,14(a1)
  op_move_l(Dn(0), Fld(1, obj::y_vel));                               // 01FFB6 move.l d0,18(a1)
  op_move_w(Imm(HOVER_FRAMES), Fld(1, obj::timer));                   // 01FFBA move.w #256,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                // 01FFC0 addq.w #1,4(a1)
  TR_TAIL(at::actor_hover_body_sweep, 0);                             // runs on into $01FFC4
}

VXM_ROUTINE(0x01FFC4, actor_hover_body_sweep) {
  TR_BSR_W(0x01FFC4, at::actor_hover_body_spring);                    // 01FFC4 bsr.w actor_hover_body_spring
  op_subq_w(1, Fld(1, obj::timer));                                   // 01FFC8 subq.w #1,80(a1)
  if (!br(CC_MI)) TR_RTS();                                           // 01FFCC bmi.s $01FFD0 / 01FFCE rts
  op_move_w(Imm(1), Fld(1, obj::substate));                           // 01FFD0 move.w #1,4(a1)
  TR_BRA(at::actor_hover_body_hover_start);                           // 01FFD6 bra.w actor_hover_body_hover_start
}

VXM_ROUTINE(0x01FFDA, actor_hover_body_sink_start) {
  op_clr_l(Fld(1, obj::x_vel));                                       // 01FFDA clr.l 14(a1)
  op_move_l(Imm(SINK_SPEED), Fld(1, obj::y_vel));                     // 01FFDE move.l #$00001000,18(a1)
  op_move_w(Imm(SINK_FRAMES), Fld(1, obj::timer));                    // 01FFE6 move.w #48,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                                // 01FFEC addq.w #1,4(a1)
  TR_TAIL(at::actor_hover_body_sink, 0);                              // runs on into $01FFF0
}

VXM_ROUTINE(0x01FFF0, actor_hover_body_sink) {
  op_subq_w(1, Fld(1, obj::timer));                                   // 01FFF0 subq.w #1,80(a1)
  if (!br(CC_MI)) TR_RTS();                                           // 01FFF4 bmi.s $01FFF8 / 01FFF6 rts
  op_addq_w(1, Fld(1, obj::substate));                                // 01FFF8 addq.w #1,4(a1)
  TR_RTS();                                                           // 01FFFC rts
}

VXM_ROUTINE(0x02030E, actor_hover_body_spring) {
  op_move_l(Imm(SPRING_X), Dn(0));                                    // 02030E move.l #$00A00000,d0
  op_sub_l(Fld(1, obj::x), Dn(0));                                    // 020314 sub.l 6(a1),d0
  op_asr_l(8, 0);                                                     // 020318 asr.l #8,d0
  op_asr_l(1, 0);                                                     // 02031A asr.l #1,d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                                // 02031C add.l d0,14(a1)
  op_move_l(Imm(SPRING_Y), Dn(0));                                    // 020320 move.l #$00600000,d0
  op_sub_l(Fld(1, obj::y), Dn(0));                                    // 020326 sub.l 10(a1),d0
  op_asr_l(7, 0);                                                     // 02032A asr.l #7,d0
  op_asr_l(1, 0);                                                     // 02032C asr.l #1,d0
  op_add_l(Dn(0), Fld(1, obj::y_vel));                                // 02032E add.l d0,18(a1)
  op_move_l(Fld(1, obj::x_vel), Dn(0));                               // 020332 move.l 14(a1),d0
  op_move_l(Imm(SPRING_MAX_X), Dn(1));                                // 020336 move.l #$00020000,d1
  TR_BSR_W(0x02033C, at::actor_clamp_signed_entry);                   // 02033C bsr.w actor_clamp_signed_entry
  op_move_l(Dn(0), Fld(1, obj::x_vel));                               // 020340 move.l d0,14(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                               // 020344 move.l 18(a1),d0
  op_move_l(Imm(SPRING_MAX_Y), Dn(1));                                // 020348 move.l #$00030000,d1
  TR_BSR_W(0x02034E, at::actor_clamp_signed_entry);                   // 02034E bsr.w actor_clamp_signed_entry
  op_move_l(Dn(0), Fld(1, obj::y_vel));                               // 020352 move.l d0,18(a1)
  TR_RTS();                                                           // 020356 rts
}
