// The player on the ground and not moving of its own accord: standing
// (with the idle animation and sound), teetering at a ledge, crouching, and
// the transition stubs and ground terrain table they share.
#include "game/player/player_common.h"

using namespace player;

namespace {
constexpr uint32_t ANIM_IDLE_RIGHT = 0x00FC82;
constexpr uint32_t ANIM_IDLE_LEFT = 0x00FCA0;
constexpr uint32_t ANIM_TEETER = 0x00FBA0;
constexpr uint32_t SOUND_IDLE = 0x0499;
constexpr uint32_t SOUND_IDLE_SPECIAL = 0x0445;
constexpr uint32_t SOUND_TEETER = 0x040C;
// The pad tests of standing and teetering: Left or Right turns into the
// walk, Down crouches, the attack button attacks (38 bytes).
bool ground_pad_tests(uint32_t pc) {
  pad_mask(PAD_LEFT_RIGHT);                                             // +00 move.b ($FFB070).w,d0 / andi.b #$0C,d0
  if (!br(CC_EQ)) {                                                     // +08 beq.s +0E
    if (bsr_stub(pc + 0x0A, at::player_to_state_1_turn)) return true;   // +0A bsr.w player_to_state_1_turn
  }
  op_btst(Imm(PAD_DOWN), AbsW(ram::pad_held));                          // +0E btst #1,($FFB070).w
  if (!br(CC_EQ)) {                                                     // +14 beq.s +1A
    if (bsr_stub(pc + 0x16, at::player_to_state_12)) return true;       // +16 bsr.w player_to_state_12
  }
  op_btst(Imm(PAD_ATTACK), AbsW(ram::pad_pressed));                     // +1A btst #6,($FFB071).w
  if (br(CC_EQ)) return false;                                          // +20 beq.s +26
  return bsr_stub(pc + 0x22, at::player_to_state_4_attack);             // +22 bsr.w player_to_state_4_attack
}
}  // namespace

VXM_ROUTINE(0x00C7A6, player_stand) {
  PLAYER_STEP(solid_contact(0x00C7A6));                                     // 00C7A6 solid test and stop
  op_move_w(Fld(1, obj::timer), Dn(0));                                     // 00C7B2 move.w 80(a1),d0
  op_andi_w(0x7FF, Dn(0));                                                  // 00C7B6 andi.w #$7FF,d0
  op_cmpi_w(640, Dn(0));                                                    // 00C7BA cmpi.w #640,d0
  if (!br(CC_NE)) {                                                         // 00C7BE bne.s $00C7E0
    op_tst_b(Fld(1, obj::facing));                                          // 00C7C0 tst.b 26(a1)
    if (!br(CC_NE)) {                                                       // 00C7C4 bne.s $00C7D0
      op_move_l(Imm(ANIM_IDLE_RIGHT), Fld(1, obj::anim_script));            // 00C7C6 move.l #$00FC82,34(a1)
      bra();                                                                // 00C7CE bra.s $00C7D8
    } else {
      op_move_l(Imm(ANIM_IDLE_LEFT), Fld(1, obj::anim_script));             // 00C7D0 move.l #$00FCA0,34(a1)
    }
    op_clr_w(Fld(1, obj::anim_timer));                                      // 00C7D8 clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                                      // 00C7DC clr.w 32(a1)
  }
  op_cmpi_w(662, Dn(0));                                                    // 00C7E0 cmpi.w #662,d0
  if (!br(CC_NE)) {                                                         // 00C7E4 bne.s $00C7FA
    op_move_w(Imm(SOUND_IDLE), Dn(7));                                      // 00C7E6 move.w #$0499,d7
    op_tst_w(AbsW(ram::player_special_flag));                               // 00C7EA tst.w ($FFB180).w
    if (!br(CC_EQ)) {                                                       // 00C7EE beq.s $00C7F4
      op_move_w(Imm(SOUND_IDLE_SPECIAL), Dn(7));                            // 00C7F0 move.w #$0445,d7
    }
    TR_JSR_L(0x00C7F4, at::snd_request);                                    // 00C7F4 jsr snd_request
  }
  PLAYER_STEP(update_charge(0x00C7FA));                                     // 00C7FA jsr player_update_charge
  PLAYER_STEP(charged_move(0x00C800, false));                               // 00C800 charged move on a release
  PLAYER_STEP(terrain_step_full(0x00C81C));                                 // 00C81C terrain step, tile action
  PLAYER_STEP(ground_pad_tests(0x00C828));                                  // 00C828 Left/Right, Down, attack
  op_tst_w(AbsL(ram::sensor3_point_counter));                               // 00C84E tst.w ($FF389A).l
  if (!br(CC_EQ)) {                                                         // 00C854 beq.s $00C862
    op_cmpi_w(15, Fld(1, obj::timer));                                      // 00C856 cmpi.w #15,80(a1)
    if (!br(CC_LT)) {                                                       // 00C85C blt.s $00C862
      TR_BSR_W(0x00C85E, at::player_to_state_17_facing);                    // 00C85E bsr.w player_to_state_17_facing
    }
  }
  PLAYER_STEP(terrain_table_a0(0x00C862, rom::PLAYER_GROUND_TERRAIN_TABLE, ram::terrain_result));  // 00C862 ground terrain table
  PLAYER_STEP(jump_or_drop_by_kind(0x00C876, at::player_to_state_21, at::player_to_launch_up));  // 00C876 jump or drop
  PLAYER_STEP(overcharge_28(0x00C8A4));                                     // 00C8A4 overcharge
  PLAYER_STEP(hurt_knockback(0x00C8B2));                                    // 00C8B2 hurt test, knock-back
  TR_RTS();                                                                 // 00C8C0 rts
}

VXM_ROUTINE(0x00C8D2, player_to_state_1_turn) {
  TR_JSR_L(0x00C8D2, at::player_set_state_1);                               // 00C8D2 jsr player_set_state_1
  TR_JSR_L(0x00C8D8, at::player_turn_from_pad);                             // 00C8D8 jsr player_turn_from_pad
  TR_RTS();                                                                 // 00C8DE rts
}

VXM_ROUTINE(0x00C8E0, player_to_launch_up) {
  TR_JSR_L(0x00C8E0, at::player_launch_up);                                 // 00C8E0 jsr player_launch_up
  TR_RTS();                                                                 // 00C8E6 rts
}

VXM_ROUTINE(0x00C8E8, player_to_state_4_attack) {
  TR_JSR_L(0x00C8E8, at::player_set_state_4);                               // 00C8E8 jsr player_set_state_4
  TR_JSR_L(0x00C8EE, at::player_place_attack);                              // 00C8EE jsr player_place_attack
  TR_RTS();                                                                 // 00C8F4 rts
}

VXM_ROUTINE(0x00C8F6, player_to_state_21) {
  TR_JSR_L(0x00C8F6, at::player_set_state_21);                              // 00C8F6 jsr player_set_state_21
  TR_RTS();                                                                 // 00C8FC rts
}

VXM_ROUTINE(0x00C90C, player_to_state_3) {
  TR_JSR_L(0x00C90C, at::player_set_state_3);                               // 00C90C jsr player_set_state_3
  TR_RTS();                                                                 // 00C912 rts
}

VXM_ROUTINE(0x00C914, player_ground_skip_1) {
  TR_RTS();                                                                 // 00C914 rts
}

VXM_ROUTINE(0x00C916, player_to_state_13) {
  TR_JSR_L(0x00C916, at::player_set_state_13);                              // 00C916 jsr player_set_state_13
  TR_RTS();                                                                 // 00C91C rts
}

VXM_ROUTINE(0x00C91E, player_ground_skip_2) {
  TR_RTS();                                                                 // 00C91E rts
}

VXM_ROUTINE(0x00C920, player_ground_skip_3) {
  TR_RTS();                                                                 // 00C920 rts
}

VXM_ROUTINE(0x00C922, player_ground_skip_4) {
  TR_RTS();                                                                 // 00C922 rts
}

VXM_ROUTINE(0x00C924, player_ground_skip_5) {
  TR_RTS();                                                                 // 00C924 rts
}

VXM_ROUTINE(0x00C926, player_to_state_12) {
  TR_JSR_L(0x00C926, at::player_set_state_12);                              // 00C926 jsr player_set_state_12
  TR_RTS();                                                                 // 00C92C rts
}

VXM_ROUTINE(0x00C92E, player_to_state_17_facing) {
  TR_JSR_L(0x00C92E, at::player_set_state_17);                              // 00C92E jsr player_set_state_17
  op_cmpi_w(1, AbsL(ram::sensor3_point_counter));                           // 00C934 cmpi.w #1,($FF389A).l
  if (!br(CC_NE)) {                                                         // 00C93C bne.s $00C946
    op_move_b(Imm(1), Fld(1, obj::facing));                                 // 00C93E move.b #1,26(a1)
    TR_RTS();                                                               // 00C944 rts
  }
  op_clr_b(Fld(1, obj::facing));                                            // 00C946 clr.b 26(a1)
  TR_RTS();                                                                 // 00C94A rts
}

VXM_ROUTINE(0x00C94C, player_teeter) {
  PLAYER_STEP(solid_contact(0x00C94C));                                     // 00C94C solid test and stop
  op_cmpi_l(ANIM_TEETER, Fld(1, obj::anim_script));                         // 00C958 cmpi.l #$00FBA0,34(a1)
  if (!br(CC_NE)) {                                                         // 00C960 bne.s $00C974
    op_cmpi_w(1, Fld(1, obj::anim_timer));                                  // 00C962 cmpi.w #1,30(a1)
    if (!br(CC_GT)) {                                                       // 00C968 bgt.s $00C974
      op_move_w(Imm(SOUND_TEETER), Dn(7));                                  // 00C96A move.w #$040C,d7
      TR_JSR_L(0x00C96E, at::snd_request);                                  // 00C96E jsr snd_request
    }
  }
  op_move_w(Fld(1, obj::timer), Dn(0));                                     // 00C974 move.w 80(a1),d0
  op_andi_w(0x1F, Dn(0));                                                   // 00C978 andi.w #$1F,d0
  if (!br(CC_NE)) {                                                         // 00C97C bne.s $00C98C
    op_subq_w(1, Fld(1, obj::anim_delay));                                  // 00C97E subq.w #1,32(a1)
    if (!br(CC_PL)) {                                                       // 00C982 bpl.s $00C98C
      op_clr_w(Fld(1, obj::anim_delay));                                    // 00C984 clr.w 32(a1)
      TR_BRA(at::player_lose_balance);                                      // 00C988 bra.w player_lose_balance
    }
  }
  PLAYER_STEP(update_charge(0x00C98C));                                     // 00C98C jsr player_update_charge
  PLAYER_STEP(charged_move(0x00C992, false));                               // 00C992 charged move on a release
  PLAYER_STEP(terrain_step_full(0x00C9AE));                                 // 00C9AE terrain step, tile action
  PLAYER_STEP(ground_pad_tests(0x00C9BA));                                  // 00C9BA Left/Right, Down, attack
  op_tst_w(AbsL(ram::sensor3_point_counter));                               // 00C9E0 tst.w ($FF389A).l
  if (!br(CC_NE)) {                                                         // 00C9E6 bne.s $00C9EC
    TR_BSR_W(0x00C9E8, at::player_to_state_0);                              // 00C9E8 bsr.w player_to_state_0
  }
  PLAYER_STEP(terrain_table_a0(0x00C9EC, rom::PLAYER_GROUND_TERRAIN_TABLE, ram::terrain_result));  // 00C9EC ground terrain table
  PLAYER_STEP(jump_or_drop_by_kind(0x00CA00, at::player_to_state_21, at::player_to_launch_up));  // 00CA00 jump or drop
  PLAYER_STEP(overcharge_28(0x00CA2E));                                     // 00CA2E overcharge
  PLAYER_STEP(hurt_knockback(0x00CA3C));                                    // 00CA3C hurt test, knock-back
  TR_RTS();                                                                 // 00CA4A rts
}

VXM_ROUTINE(0x00CA56, player_to_state_0) {
  TR_JSR_L(0x00CA56, at::player_set_state_0);                               // 00CA56 jsr player_set_state_0
  TR_RTS();                                                                 // 00CA5C rts
}

VXM_ROUTINE(0x00CA5E, player_lose_balance) {
  TR_JSR_L(0x00CA5E, at::player_set_state_22);                              // 00CA5E jsr player_set_state_22
  op_move_l(Imm(0xFFFE0000), Fld(1, obj::y_vel));                           // 00CA64 move.l #$FFFE0000,18(a1)
  op_tst_b(Fld(1, obj::facing));                                            // 00CA6C tst.b 26(a1)
  if (!br(CC_NE)) {                                                         // 00CA70 bne.s $00CA7C
    op_move_l(Imm(0x00020000), Fld(1, obj::x_vel));                         // 00CA72 move.l #$00020000,14(a1)
    bra();                                                                  // 00CA7A bra.s $00CA84
  } else {
    op_move_l(Imm(0xFFFE0000), Fld(1, obj::x_vel));                         // 00CA7C move.l #$FFFE0000,14(a1)
  }
  TR_BRA(at::player_state_coast);                                           // 00CA84 bra.w player_state_coast
}

VXM_ROUTINE(0x00CA88, player_crouch) {
  PLAYER_STEP(solid_contact(0x00CA88));                                     // 00CA88 solid test and stop
  PLAYER_STEP(update_charge(0x00CA94));                                     // 00CA94 jsr player_update_charge
  PLAYER_STEP(charged_move(0x00CA9A, false));                               // 00CA9A charged move on a release
  PLAYER_STEP(terrain_step_full(0x00CAB6));                                 // 00CAB6 terrain step, tile action
  pad_mask(PAD_LEFT_RIGHT);                                                 // 00CAC2 move.b ($FFB070).w,d0 / andi.b #$0C,d0
  if (!br(CC_EQ)) {                                                         // 00CACA beq.s (past the call)
    TR_BSR_W(0x00CACC, at::player_to_state_1_turn);                         // 00CACC bsr.w player_to_state_1_turn
  }
  op_btst(Imm(PAD_DOWN), AbsW(ram::pad_held));                              // 00CAD0 btst #1,($FFB070).w
  if (!br(CC_NE)) {                                                         // 00CAD6 bne.s $00CADC
    TR_BSR_W(0x00CAD8, at::player_to_state_0_b);                            // 00CAD8 bsr.w player_to_state_0_b
  }
  op_btst(Imm(PAD_ATTACK), AbsW(ram::pad_pressed));                         // 00CADC btst #6,($FFB071).w
  if (!br(CC_EQ)) {                                                         // 00CAE2 beq.s (past the call)
    TR_BSR_W(0x00CAE4, at::player_to_state_4_attack);                       // 00CAE4 bsr.w player_to_state_4_attack
  }
  PLAYER_STEP(terrain_table_a0(0x00CAE8, rom::PLAYER_GROUND_TERRAIN_TABLE, ram::terrain_result));  // 00CAE8 ground terrain table
  PLAYER_STEP(jump_or_drop_by_kind(0x00CAFC, at::player_to_state_21, at::player_to_launch_up));  // 00CAFC jump or drop
  PLAYER_STEP(hurt_knockback(0x00CB2A));                                    // 00CB2A hurt test, knock-back
  PLAYER_STEP(overcharge_28(0x00CB38));                                     // 00CB38 overcharge
  TR_RTS();                                                                 // 00CB46 rts
}

VXM_ROUTINE(0x00CB4E, player_to_state_0_b) {
  TR_JSR_L(0x00CB4E, at::player_set_state_0);                               // 00CB4E jsr player_set_state_0
  TR_RTS();                                                                 // 00CB54 rts
}
