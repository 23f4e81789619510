// The player's effect objects (fixed-speed puffs and the trail against its
// motion), and the charged moves: a dispatcher matches the held direction
// against eight pad masks and jumps through a cartridge table to a move.
#include "game/common/game_common.h"

namespace {
constexpr int32_t EFFECT_SLOTS_SPAN = 896;       // seven slots below the first
constexpr int32_t SLOT_BYTES = 128;
constexpr uint32_t CHARGE_FOR_MOVE = 59;
constexpr uint32_t MOVE_SPEED = 0x000A0000;      // 10.0
constexpr uint32_t DIAGONAL_SPEED = 0x00080000;  // 8.0
constexpr uint32_t SOUND_MOVE = 0x0269;
constexpr uint32_t SOUND_MOVE_SPECIAL = 0x0007;
constexpr uint32_t SOUND_STATE_9 = 0x001C;

uint32_t neg(uint32_t v) { return 0u - v; }

// The effect at the player's position (12 bytes from the spawner's +14).
void place_effect() {
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));          // +14 move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));          // +1A move.w 10(a1),10(a2)
}

// The record every move writes after its velocities (26 bytes).
void move_record(uint32_t state, uint32_t script) {
  op_move_w(Imm(state), Fld(1, obj::state));          // +00 move.w #state,2(a1)
  op_move_l(Imm(script), Fld(1, obj::anim_script));   // +06 move.l #script,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                  // +0E clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                  // +12 clr.w 32(a1)
  op_clr_w(Fld(1, obj::timer));                       // +16 clr.w 80(a1)
}

// x_vel by the facing: +speed facing right, -speed facing left (24 bytes).
void forward_x_vel() {
  op_tst_b(Fld(1, obj::facing));                      // +00 tst.b 26(a1)
  if (!br(CC_NE)) {                                   // +04 bne.s +10
    op_move_l(Imm(MOVE_SPEED), Fld(1, obj::x_vel));   // +06 move.l #$000A0000,14(a1)
    bra();                                            // +0E bra.s +18
  } else {
    op_move_l(Imm(neg(MOVE_SPEED)), Fld(1, obj::x_vel));  // +10 move.l #$FFF60000,14(a1)
  }
}

void velocity(uint32_t x, uint32_t y) {
  op_move_l(Imm(x), Fld(1, obj::x_vel));              // +00 move.l #x,14(a1)
  op_move_l(Imm(y), Fld(1, obj::y_vel));              // +08 move.l #y,18(a1)
}
}  // namespace

VXM_ROUTINE(0x00F6D4, player_spawn_effect_a) {
  op_lea(AbsL(at::actor_init_type11), 0);             // 00F6D4 lea ($012D5E).l,a0
  op_lea(AbsW(slot::address(slot::POOL_LAST)), 2);                  // 00F6DA lea ($FFCF80).w,a2
  TR_BSR_W(0x00F6DE, at::player_alloc_effect_slot);   // 00F6DE bsr.w $00F774
  op_cmpa_l(An(3), 2);                                // 00F6E2 cmpa.l a3,a2
  if (br(CC_LT)) TR_TAIL(at::player_effect_return, 0);  // 00F6E4 blt.w $00F772: no slot free
  place_effect();                                     // 00F6E8-00F6F3
  op_move_l(Imm(0xFFFE0000), Fld(2, obj::x_vel));     // 00F6F4 move.l #$FFFE0000,14(a2)
  TR_TAIL(at::player_effect_return, CYC_BRANCH);      // 00F6FC bra.w $00F772
}

VXM_ROUTINE(0x00F700, player_spawn_effect_b) {
  op_lea(AbsL(at::actor_init_type11), 0);             // 00F700 lea ($012D5E).l,a0
  op_lea(AbsW(slot::address(slot::POOL_LAST)), 2);                  // 00F706 lea ($FFCF80).w,a2
  TR_BSR_W(0x00F70A, at::player_alloc_effect_slot);   // 00F70A bsr.w $00F774
  op_cmpa_l(An(3), 2);                                // 00F70E cmpa.l a3,a2
  if (br(CC_LT)) TR_TAIL(at::player_effect_return, 0);  // 00F710 blt.w $00F772
  place_effect();                                     // 00F714-00F71F
  op_move_l(Imm(0xFFE00000), Fld(2, obj::x_vel));     // 00F720 move.l #$FFE00000,14(a2)
  TR_TAIL(at::player_effect_return, CYC_BRANCH);      // 00F728 bra.w $00F772
}

VXM_ROUTINE(0x00F72C, player_spawn_trail_effect) {
  op_move_w(AbsW(ram::frame_counter), Dn(1));         // 00F72C move.w ($FFB000).w,d1
  op_andi_w(1, Dn(1));                                // 00F730 andi.w #1,d1
  if (br(CC_NE)) TR_TAIL(at::player_effect_return, 0);  // 00F734 bne.s $00F772: every second frame
  op_lea(AbsL(at::actor_init_type11), 0);             // 00F736 lea ($012D5E).l,a0
  op_lea(AbsW(slot::address(slot::POOL_LAST)), 2);                  // 00F73C lea ($FFCF80).w,a2
  TR_BSR_W(0x00F740, at::player_alloc_effect_slot);   // 00F740 bsr.w $00F774
  op_cmpa_l(An(3), 2);                                // 00F744 cmpa.l a3,a2
  if (br(CC_LT)) TR_TAIL(at::player_effect_return, 0);  // 00F746 blt.w $00F772
  place_effect();                                     // 00F74A-00F755
  op_move_l(Fld(1, obj::x_vel), Dn(0));               // 00F756 move.l 14(a1),d0
  op_asr_l(1, 0);                                     // 00F75A asr.l #1,d0
  op_neg_l(Dn(0));                                    // 00F75C neg.l d0
  op_move_l(Dn(0), Fld(2, obj::x_vel));               // 00F75E move.l d0,14(a2)
  op_move_l(Fld(1, obj::y_vel), Dn(0));               // 00F762 move.l 18(a1),d0
  op_asr_l(1, 0);                                     // 00F766 asr.l #1,d0
  op_neg_l(Dn(0));                                    // 00F768 neg.l d0
  op_move_l(Dn(0), Fld(2, obj::y_vel));               // 00F76A move.l d0,18(a2)
  TR_TAIL(at::player_effect_return, CYC_BRANCH);      // 00F76E bra.w $00F772
}

VXM_ROUTINE(0x00F772, player_effect_return) {
  TR_RTS();                                           // 00F772 rts
}

VXM_ROUTINE(0x00F774, player_alloc_effect_slot) {
  op_lea(Disp(2, -EFFECT_SLOTS_SPAN), 3);             // 00F774 lea -896(a2),a3
  for (;;) {
    op_tst_w(Ind(2));                                 // 00F778 tst.w (a2)
    if (br(CC_EQ)) break;                             // 00F77A beq.s $00F786
    op_lea(Disp(2, -SLOT_BYTES), 2);                  // 00F77C lea -128(a2),a2
    op_cmpa_l(An(3), 2);                              // 00F780 cmpa.l a3,a2
    if (!br(CC_GE)) TR_RTS();                         // 00F782 bge.s $00F778 / 00F784 rts
  }
  TR_JSR_COMPUTED(0x00F786, tr_a(0), 0x00F788, tr_cyc_jsr(EA_IND));  // 00F786 jsr (a0)
  TR_RTS();                                           // 00F788 rts
}

VXM_ROUTINE(0x00F78A, player_charged_move_a) {
  op_cmpi_w(CHARGE_FOR_MOVE, Fld(1, obj::charge));    // 00F78A cmpi.w #59,92(a1)
  if (br(CC_LT)) TR_RTS();                            // 00F790 blt.s $00F7BC
  TR_JSR_L(0x00F792, at::player_face_from_pad);       // 00F792 jsr ($00F184).l
  op_move_b(AbsW(ram::pad_held), Dn(2));              // 00F798 move.b ($FFB070).w,d2
  op_lea(AbsL(rom::PAD_DIRECTION_MASKS), 0);          // 00F79C lea ($00F81A).l,a0
  op_moveq(7, 3);                                     // 00F7A2 moveq #7,d3
  op_moveq(0, 1);                                     // 00F7A4 moveq #0,d1
  do {
    op_move_b(Dn(2), Dn(1));                          // 00F7A6 move.b d2,d1
    op_and_w(Ind(0), Dn(1));                          // 00F7A8 and.w (a0),d1
    op_cmp_w(PostInc(0), Dn(1));                      // 00F7AA cmp.w (a0)+,d1: every bit of the mask held
  } while (op_dbcc(CC_EQ, 3));                        // 00F7AC dbeq d3,$00F7A6
  op_addq_w(1, Dn(3));                                // 00F7B0 addq.w #1,d3
  op_add_w(Dn(3), Dn(3));                             // 00F7B2 add.w d3,d3
  op_move_w(PcTable(rom::CHARGED_MOVE_TABLE_A, 3), Dn(3));  // 00F7B4 move.w $00F7BE(pc,d3.w),d3
  TR_JMP_COMPUTED(rom::CHARGED_MOVE_TABLE_A + tr_sx16(tr_d(3)), tr_cyc_jmp(EA_PCD8X));  // 00F7B8 jmp $00F7BE(pc,d3.w)
}

VXM_ROUTINE(0x00F7D2, player_charged_move_b) {
  op_cmpi_w(CHARGE_FOR_MOVE, Fld(1, obj::charge));    // 00F7D2 cmpi.w #59,92(a1)
  if (br(CC_LT)) TR_RTS();                            // 00F7D8 blt.s $00F804
  TR_JSR_L(0x00F7DA, at::player_face_from_pad);       // 00F7DA jsr ($00F184).l
  op_move_b(AbsW(ram::pad_held), Dn(2));              // 00F7E0 move.b ($FFB070).w,d2
  op_lea(AbsL(rom::PAD_DIRECTION_MASKS), 0);          // 00F7E4 lea ($00F81A).l,a0
  op_moveq(7, 3);                                     // 00F7EA moveq #7,d3
  op_moveq(0, 1);                                     // 00F7EC moveq #0,d1
  do {
    op_move_b(Dn(2), Dn(1));                          // 00F7EE move.b d2,d1
    op_and_w(Ind(0), Dn(1));                          // 00F7F0 and.w (a0),d1
    op_cmp_w(PostInc(0), Dn(1));                      // 00F7F2 cmp.w (a0)+,d1
  } while (op_dbcc(CC_EQ, 3));                        // 00F7F4 dbeq d3,$00F7EE
  op_addq_w(1, Dn(3));                                // 00F7F8 addq.w #1,d3
  op_add_w(Dn(3), Dn(3));                             // 00F7FA add.w d3,d3
  op_move_w(PcTable(rom::CHARGED_MOVE_TABLE_B, 3), Dn(3));  // 00F7FC move.w $00F806(pc,d3.w),d3
  TR_JMP_COMPUTED(rom::CHARGED_MOVE_TABLE_B + tr_sx16(tr_d(3)), tr_cyc_jmp(EA_PCD8X));  // 00F800 jmp $00F806(pc,d3.w)
}

VXM_ROUTINE(0x00F82A, player_charged_move_forward_a) {
  forward_x_vel();                                    // 00F82A-00F841
  op_move_l(Imm(0), Fld(1, obj::y_vel));              // 00F842 move.l #0,18(a1)
  move_record(8, 0x00FD70);                           // 00F84A-00F863
  TR_JMP_L(at::player_charged_move_sound);            // 00F864 jmp ($00FA10).l
}

VXM_ROUTINE(0x00F86A, player_charged_move_up_right) {
  velocity(DIAGONAL_SPEED, neg(DIAGONAL_SPEED));      // 00F86A-00F879
  move_record(10, 0x00FD66);                          // 00F87A-00F893
  TR_JMP_L(at::player_charged_move_sound);            // 00F894 jmp ($00FA10).l
}

VXM_ROUTINE(0x00F89A, player_charged_move_up_left) {
  velocity(neg(DIAGONAL_SPEED), neg(DIAGONAL_SPEED)); // 00F89A-00F8A9
  move_record(10, 0x00FD66);                          // 00F8AA-00F8C3
  TR_JMP_L(at::player_charged_move_sound);            // 00F8C4 jmp ($00FA10).l
}

VXM_ROUTINE(0x00F8CA, player_charged_move_up) {
  TR_BSR_W(0x00F8CA, at::player_charged_move_sound);  // 00F8CA bsr.w $00FA10: the sound first
  TR_TAIL(at::player_set_state_6, 0);                 // runs on into player_set_state_6
}

VXM_ROUTINE(0x00F8CE, player_set_state_6) {
  velocity(0, neg(MOVE_SPEED));                       // 00F8CE-00F8DD
  move_record(6, 0x00FD5C);                           // 00F8DE-00F8F7
  TR_RTS();                                           // 00F8F8 rts
}

VXM_ROUTINE(0x00F8FA, player_set_state_9) {
  op_clr_w(Disp(1, 126));                             // 00F8FA clr.w 126(a1)
  move_record(9, 0x00FD98);                           // 00F8FE-00F917
  op_move_w(Imm(SOUND_STATE_9), Dn(7));               // 00F918 move.w #$001C,d7
  TR_JSR_L(0x00F91C, at::snd_request);                // 00F91C jsr ($005EF0).l
  TR_RTS();                                           // 00F922 rts
}

VXM_ROUTINE(0x00F924, player_set_state_22) {
  move_record(22, 0x00FDF6);                          // 00F924-00F93D
  TR_RTS();                                           // 00F93E rts
}

VXM_ROUTINE(0x00F940, player_charged_move_down) {
  velocity(0, MOVE_SPEED);                            // 00F940-00F94F
  move_record(7, 0x00FD8E);                           // 00F950-00F969
  TR_JMP_L(at::player_charged_move_sound);            // 00F96A jmp ($00FA10).l
}

VXM_ROUTINE(0x00F970, player_charged_move_forward_b) {
  forward_x_vel();                                    // 00F970-00F987
  op_move_l(Imm(0), Fld(1, obj::y_vel));              // 00F988 move.l #0,18(a1)
  move_record(11, 0x00FD7A);                          // 00F990-00F9A9
  TR_JMP_L(at::player_charged_move_sound);            // 00F9AA jmp ($00FA10).l
}

VXM_ROUTINE(0x00F9B0, player_charged_move_down_right) {
  velocity(DIAGONAL_SPEED, DIAGONAL_SPEED);           // 00F9B0-00F9BF
  move_record(10, 0x00FD84);                          // 00F9C0-00F9D9
  TR_JMP_L(at::player_charged_move_sound);            // 00F9DA jmp ($00FA10).l
}

VXM_ROUTINE(0x00F9E0, player_charged_move_down_left) {
  velocity(neg(DIAGONAL_SPEED), DIAGONAL_SPEED);      // 00F9E0-00F9EF
  move_record(10, 0x00FD84);                          // 00F9F0-00FA09
  TR_JMP_L(at::player_charged_move_sound);            // 00FA0A jmp ($00FA10).l
}

VXM_ROUTINE(0x00FA10, player_charged_move_sound) {
  op_move_w(Imm(SOUND_MOVE), Dn(7));                  // 00FA10 move.w #$0269,d7
  op_tst_w(AbsW(ram::player_special_flag));           // 00FA14 tst.w ($FFB180).w
  if (!br(CC_EQ)) {                                   // 00FA18 beq.s $00FA1E
    op_move_w(Imm(SOUND_MOVE_SPECIAL), Dn(7));        // 00FA1A move.w #$0007,d7
  }
  TR_JMP_L(at::snd_request);                          // 00FA1E jmp ($005EF0).l
}
