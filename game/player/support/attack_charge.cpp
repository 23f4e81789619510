// Placing the player's attack object by facing, and the charge: filling
// while the button is held, draining otherwise, the full-charge sound and
// the sparkles that show the level.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t PAD_CHARGE = 6;          // pad_held bit: the charge button
constexpr uint32_t FULL_CHARGE = 63;
constexpr uint32_t DRAIN_STEP = 4;
constexpr uint32_t HOLD_LIMIT = 1800;       // frames counted at full charge
constexpr uint32_t SOUND_FULL = 0x000A;
constexpr uint32_t SPARKLE_FROM = 31;
constexpr int32_t SLOT_BYTES = 128;

// The placement after the attack object's set-up, for both routines; only
// the speed table differs (listing offsets from the routine's entry).
void place_attack(uint32_t speeds) {
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));          // +0E move.w 6(a1),6(a2)
  op_moveq(0, 0);                                     // +14 moveq #0,d0
  op_move_b(Fld(1, obj::facing), Dn(0));              // +16 move.b 26(a1),d0
  op_add_w(Dn(0), Dn(0));                             // +1A add.w d0,d0
  op_move_w(PcTable(rom::PLAYER_ATTACK_X_OFFSETS, 0), Dn(1));  // +1C move.w X_OFFSETS(pc,d0.w),d1
  op_move_w(PcTable(speeds, 0), Dn(0));               // +20 move.w SPEEDS(pc,d0.w),d0
  op_add_w(Dn(1), Fld(2, obj::x));                    // +24 add.w d1,6(a2)
  op_move_w(Dn(0), Fld(2, obj::x_vel));               // +28 move.w d0,14(a2): whole pixels
  op_move_w(Fld(1, obj::facing), Fld(2, obj::facing));  // +2C move.w 26(a1),26(a2): facing and flip_v
  op_move_w(Fld(1, obj::y), Dn(1));                   // +32 move.w 10(a1),d1
  op_add_w(Dn(2), Dn(1));                             // +36 add.w d2,d1
  op_move_w(Dn(1), Fld(2, obj::y));                   // +38 move.w d1,10(a2)
}
}  // namespace

VXM_ROUTINE(0x00F55C, player_place_attack) {
  op_move_w(Imm(0xFFF0), Dn(2));                      // 00F55C move.w #-16,d2
  TR_TAIL(at::player_place_attack_object, 0);         // runs on into player_place_attack_object
}

VXM_ROUTINE(0x00F560, player_place_attack_object) {
  op_lea(AbsW(ram::player_attack_slot), 2);           // 00F560 lea ($FFD000).w,a2
  op_tst_w(Ind(2));                                   // 00F564 tst.w (a2)
  if (br(CC_NE)) TR_RTS();                            // 00F566 bne.s $00F59C: the attack object still lives
  TR_JSR_L(0x00F568, at::actor_init_type9);           // 00F568 jsr ($013292).l
  place_attack(rom::PLAYER_ATTACK_SPEEDS_A);          // 00F56E-00F59B
  TR_RTS();                                           // 00F59C rts
}

VXM_ROUTINE(0x00F5AC, player_place_attack_object_b) {
  op_lea(AbsW(ram::player_attack_slot), 2);           // 00F5AC lea ($FFD000).w,a2
  op_tst_w(Ind(2));                                   // 00F5B0 tst.w (a2)
  if (br(CC_NE)) TR_RTS();                            // 00F5B2 bne.s $00F5E8
  TR_JSR_L(0x00F5B4, at::actor_init_type9);           // 00F5B4 jsr ($013292).l
  place_attack(rom::PLAYER_ATTACK_SPEEDS_B);          // 00F5BA-00F5E7
  TR_RTS();                                           // 00F5E8 rts
}

VXM_ROUTINE(0x00F5EC, player_update_charge) {
  op_moveq(0, 2);                                     // 00F5EC moveq #0,d2: the sparkle at the player's height
  op_btst(Imm(PAD_CHARGE), AbsW(ram::pad_held));      // 00F5EE btst #6,($FFB070).w
  if (br(CC_NE)) TR_TAIL(at::player_charge_fill, 0);  // 00F5F4 bne.s $00F60A
  TR_TAIL(at::player_charge_drain, 0);                // runs on into player_charge_drain
}

VXM_ROUTINE(0x00F5F6, player_charge_drain) {
  op_move_w(Fld(1, obj::charge), Dn(0));              // 00F5F6 move.w 92(a1),d0
  op_subq_w(DRAIN_STEP, Dn(0));                       // 00F5FA subq.w #4,d0
  if (!br(CC_PL)) {                                   // 00F5FC bpl.s $00F600
    op_moveq(0, 0);                                   // 00F5FE moveq #0,d0
  }
  op_move_w(Dn(0), Fld(1, obj::charge));              // 00F600 move.w d0,92(a1)
  op_clr_w(Fld(1, obj::charge_time));                 // 00F604 clr.w 90(a1)
  TR_TAIL(at::player_charge_sparkle, CYC_BRANCH);     // 00F608 bra.s $00F64C
}

VXM_ROUTINE(0x00F60A, player_charge_fill) {
  op_move_w(Fld(1, obj::charge), Dn(0));              // 00F60A move.w 92(a1),d0
  op_addq_w(1, Dn(0));                                // 00F60E addq.w #1,d0
  op_move_w(Dn(0), Fld(1, obj::charge));              // 00F610 move.w d0,92(a1)
  op_cmpi_w(FULL_CHARGE, Dn(0));                      // 00F614 cmpi.w #63,d0
  if (!br(CC_LT)) {                                   // 00F618 blt.s $00F648
    op_move_w(Imm(FULL_CHARGE), Fld(1, obj::charge)); // 00F61A move.w #63,92(a1)
    op_move_w(Fld(1, obj::charge_time), Dn(0));       // 00F620 move.w 90(a1),d0
    op_andi_w(7, Dn(0));                              // 00F624 andi.w #7,d0
    if (!br(CC_NE)) {                                 // 00F628 bne.s $00F634
      op_move_w(Imm(SOUND_FULL), Dn(7));              // 00F62A move.w #$000A,d7
      TR_JSR_L(0x00F62E, at::snd_request);            // 00F62E jsr ($005EF0).l
    }
    op_addq_w(1, Fld(1, obj::charge_time));           // 00F634 addq.w #1,90(a1)
    op_cmpi_w(HOLD_LIMIT, Fld(1, obj::charge_time));  // 00F638 cmpi.w #1800,90(a1)
    if (br(CC_LT)) TR_TAIL(at::player_charge_sparkle, 0);  // 00F63E blt.s $00F64C
    op_move_w(Imm(HOLD_LIMIT), Fld(1, obj::charge_time));  // 00F640 move.w #1800,90(a1)
    TR_TAIL(at::player_charge_sparkle, CYC_BRANCH);   // 00F646 bra.s $00F64C
  }
  op_clr_w(Fld(1, obj::charge_time));                 // 00F648 clr.w 90(a1)
  TR_TAIL(at::player_charge_sparkle, 0);              // runs on into player_charge_sparkle
}

VXM_ROUTINE(0x00F64C, player_charge_sparkle) {
  op_cmpi_w(SPARKLE_FROM, Fld(1, obj::charge));       // 00F64C cmpi.w #31,92(a1)
  if (br(CC_LT)) TR_RTS();                            // 00F652 blt.s $00F6BA
  op_lea(AbsW(slot::address(slot::POOL_LAST)), 2);                 // 00F654 lea ($FFCF80).w,a2
  op_moveq(7, 0);                                     // 00F658 moveq #7,d0
  for (;;) {
    op_tst_w(Ind(2));                                 // 00F65A tst.w (a2)
    if (br(CC_EQ)) break;                             // 00F65C beq.s $00F668
    op_lea(Disp(2, -SLOT_BYTES), 2);                  // 00F65E lea -128(a2),a2
    if (!op_dbf(0)) TR_RTS();                         // 00F662 dbf d0,$00F65A / 00F666 rts
  }
  op_move_w(Fld(1, obj::charge), Dn(0));              // 00F668 move.w 92(a1),d0
  op_subi_w(32, Dn(0));                               // 00F66C subi.w #32,d0
  op_lsr_w(2, 0);                                     // 00F670 lsr.w #2,d0: charge 31 wraps to entry 7
  op_andi_w(7, Dn(0));                                // 00F672 andi.w #7,d0
  op_add_w(Dn(0), Dn(0));                             // 00F676 add.w d0,d0
  op_move_w(PcTable(rom::CHARGE_SPARKLE_MASKS, 0), Dn(0));  // 00F678 move.w $00F6C0(pc,d0.w),d0
  op_and_w(AbsW(ram::frame_counter), Dn(0));          // 00F67C and.w ($FFB000).w,d0
  if (br(CC_NE)) TR_RTS();                            // 00F680 bne.s $00F6BA
  TR_JSR_L(0x00F682, at::actor_init_type8);           // 00F682 jsr ($012CFE).l
  op_moveq(0, 0);                                     // 00F688 moveq #0,d0
  op_move_b(Fld(1, obj::facing), Dn(0));              // 00F68A move.b 26(a1),d0
  op_add_w(Dn(0), Dn(0));                             // 00F68E add.w d0,d0
  op_move_w(PcTable(rom::CHARGE_SPARKLE_X_OFFSETS, 0), Dn(1));  // 00F690 move.w $00F6D0(pc,d0.w),d1
  op_add_w(Fld(1, obj::x), Dn(1));                    // 00F694 add.w 6(a1),d1
  op_move_w(Dn(1), Fld(2, obj::x));                   // 00F698 move.w d1,6(a2)
  op_move_w(Fld(1, obj::y), Dn(1));                   // 00F69C move.w 10(a1),d1
  op_add_w(Dn(2), Dn(1));                             // 00F6A0 add.w d2,d1
  op_move_w(Dn(1), Fld(2, obj::y));                   // 00F6A2 move.w d1,10(a2)
  op_move_l(Fld(1, obj::x_vel), Dn(0));               // 00F6A6 move.l 14(a1),d0
  op_asr_l(1, 0);                                     // 00F6AA asr.l #1,d0
  op_move_l(Dn(0), Fld(2, obj::x_vel));               // 00F6AC move.l d0,14(a2)
  op_move_l(Fld(1, obj::y_vel), Dn(0));               // 00F6B0 move.l 18(a1),d0
  op_asr_l(1, 0);                                     // 00F6B4 asr.l #1,d0
  op_move_l(Dn(0), Fld(2, obj::y_vel));               // 00F6B6 move.l d0,18(a2)
  TR_RTS();                                           // 00F6BA rts
}
