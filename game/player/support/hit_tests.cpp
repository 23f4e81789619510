// Who hits whom between the player and the other objects: the attack box
// against the attackable list, and the once-a-frame hurt tests against
// hurting terrain and the hurting list, with the damage scaled by the
// difficulty. Answers come back in the carry flag (set = hurt).
#include "game/common/game_common.h"

namespace {
constexpr uint32_t EVENT_TOUCHED = 4;   // obj.events: it touched the player
constexpr uint32_t HIT_REACTS = 31;     // hit_count: an object hit reacts to hits
constexpr uint32_t HIT_ALIVE = 30;      // hit_count: ... and was not destroyed yet
constexpr uint32_t CLASS_HURTS = 6;     // terrain class: solid and hurting
constexpr uint32_t SOUND_HIT = 0x0202;
constexpr uint32_t HIT_STOP_FRAMES = 16;
constexpr uint32_t FIXED_DAMAGE = 6;
constexpr uint32_t SCALE_ZERO_DAMAGE = 64;  // table value 0: more than a full health
}  // namespace

VXM_ROUTINE(0x00F398, player_attack_test_entry) {
  op_add_w(Dn(0), Dn(0));                             // 00F398 add.w d0,d0
  op_add_w(Dn(0), Dn(0));                             // 00F39A add.w d0,d0
  op_movea_l(Idx(0, tr_ext(0, false, 0)), 0);         // 00F39C movea.l 0(a0,d0.w),a0
  TR_TAIL(at::player_attack_test, 0);                 // runs on into player_attack_test
}

VXM_ROUTINE(0x00F3A0, player_attack_test) {
  op_moveq(0, 7);                                     // 00F3A0 moveq #0,d7
  op_lea(AbsW(ram::box_list_attackable), 3);          // 00F3A2 lea ($FFBB80).w,a3
  op_tst_l(Ind(3));                                   // 00F3A6 tst.l (a3)
  if (br(CC_EQ)) TR_RTS();                            // 00F3A8 beq.s $00F442
  op_move_w(Ind(0), Dn(1));                           // 00F3AA move.w (a0),d1
  op_move_w(Disp(0, 2), Dn(2));                       // 00F3AC move.w 2(a0),d2
  op_add_w(Fld(1, obj::y), Dn(2));                    // 00F3B0 add.w 10(a1),d2
  op_move_w(Disp(0, 4), Dn(3));                       // 00F3B4 move.w 4(a0),d3
  op_move_w(Disp(0, 6), Dn(4));                       // 00F3B8 move.w 6(a0),d4
  op_tst_w(Fld(1, obj::facing));                      // 00F3BC tst.w 26(a1): facing or flip_v mirrors
  if (!br(CC_EQ)) {                                   // 00F3C0 beq.s $00F3C6
    op_neg_w(Dn(1));                                  // 00F3C2 neg.w d1
    op_sub_w(Dn(3), Dn(1));                           // 00F3C4 sub.w d3,d1
  }
  op_add_w(Fld(1, obj::x), Dn(1));                    // 00F3C6 add.w 6(a1),d1
  for (;;) {
    op_movea_l(PostInc(3), 2);                        // 00F3CA movea.l (a3)+,a2
    op_cmpa_w(Imm(0), 2);                             // 00F3CC cmpa.w #0,a2
    if (br(CC_EQ)) break;                             // 00F3D0 beq.s $00F424
    op_move_w(Dn(1), Dn(5));                          // 00F3D2 move.w d1,d5
    op_add_w(Dn(3), Dn(5));                           // 00F3D4 add.w d3,d5
    op_move_w(Fld(2, obj::x), Dn(6));                 // 00F3D6 move.w 6(a2),d6
    op_sub_w(Fld(2, obj::box_w), Dn(6));              // 00F3DA sub.w 54(a2),d6
    op_cmp_w(Dn(6), Dn(5));                           // 00F3DE cmp.w d6,d5
    if (br(CC_LT)) continue;                          // 00F3E0 blt.s $00F3CA
    op_move_w(Fld(2, obj::x), Dn(6));                 // 00F3E2 move.w 6(a2),d6
    op_add_w(Fld(2, obj::box_w), Dn(6));              // 00F3E6 add.w 54(a2),d6
    op_cmp_w(Dn(6), Dn(1));                           // 00F3EA cmp.w d6,d1
    if (br(CC_GT)) continue;                          // 00F3EC bgt.s $00F3CA
    op_cmp_w(Fld(2, obj::y), Dn(2));                  // 00F3EE cmp.w 10(a2),d2
    if (br(CC_GT)) continue;                          // 00F3F2 bgt.s $00F3CA
    op_move_w(Dn(2), Dn(5));                          // 00F3F4 move.w d2,d5
    op_add_w(Dn(4), Dn(5));                           // 00F3F6 add.w d4,d5
    op_move_w(Fld(2, obj::y), Dn(6));                 // 00F3F8 move.w 10(a2),d6
    op_sub_w(Fld(2, obj::box_h), Dn(6));              // 00F3FC sub.w 56(a2),d6
    op_cmp_w(Dn(6), Dn(5));                           // 00F400 cmp.w d6,d5
    if (br(CC_LT)) continue;                          // 00F402 blt.s $00F3CA
    op_move_w(Fld(1, obj::attack_power), Dn(0));      // 00F404 move.w 94(a1),d0
    op_sub_w(Dn(0), Fld(2, obj::damage));             // 00F408 sub.w d0,62(a2)
    op_addq_w(1, Dn(7));                              // 00F40C addq.w #1,d7
    op_tst_b(Fld(2, obj::flags));                     // 00F40E tst.b 39(a2)
    if (br(CC_PL)) continue;                          // 00F412 bpl.s $00F3CA
    op_bset(Imm(HIT_REACTS), Dn(7));                  // 00F414 bset #31,d7
    op_tst_w(Fld(2, obj::hp));                        // 00F418 tst.w 64(a2)
    if (br(CC_MI)) continue;                          // 00F41C bmi.s $00F3CA
    op_bset(Imm(HIT_ALIVE), Dn(7));                   // 00F41E bset #30,d7
    bra();                                            // 00F422 bra.s $00F3CA
  }
  op_tst_l(Dn(7));                                    // 00F424 tst.l d7
  if (br(CC_PL)) TR_RTS();                            // 00F426 bpl.s $00F442
  op_move_l(Dn(7), PreDec(7));                        // 00F428 move.l d7,-(sp)
  op_move_w(Imm(SOUND_HIT), Dn(7));                   // 00F42A move.w #$0202,d7
  TR_JSR_L(0x00F42E, at::snd_request);                // 00F42E jsr ($005EF0).l
  op_move_l(PostInc(7), Dn(7));                       // 00F434 move.l (sp)+,d7
  op_btst(Imm(HIT_ALIVE), Dn(7));                     // 00F436 btst #30,d7
  if (br(CC_EQ)) TR_RTS();                            // 00F43A beq.s $00F442
  op_move_w(Imm(HIT_STOP_FRAMES), AbsW(ram::attack_hit_stop));  // 00F43C move.w #16,($FFB05C).w
  TR_RTS();                                           // 00F442 rts
}

VXM_ROUTINE(0x00F45A, player_hurt_test_entry) {
  op_tst_w(Fld(1, obj::blink_timer));                 // 00F45A tst.w 104(a1)
  TR_HOOK(0x00F45E);  // the invincibility cheat clears Z here
  if (br(CC_EQ)) TR_TAIL(at::player_hurt_test, 0);    // 00F45E beq.w $00F49E
  TR_TAIL(at::player_hurt_none, CYC_BRANCH);          // 00F462 bra.w $00F506
}

VXM_ROUTINE(0x00F466, player_hurt_test_full) {
  op_tst_w(Fld(1, obj::blink_timer));                 // 00F466 tst.w 104(a1)
  TR_HOOK(0x00F46A);  // the invincibility cheat clears Z here
  if (br(CC_NE)) TR_TAIL(at::player_hurt_none, 0);    // 00F46A bne.w $00F506
  op_cmpi_w(CLASS_HURTS, AbsL(ram::sensor0_terrain_class));  // 00F46E cmpi.w #6,($FF3804).l
  if (br(CC_EQ)) TR_TAIL(at::player_hurt_fixed_damage, 0);   // 00F476 beq.w $00F522
  op_cmpi_w(CLASS_HURTS, AbsL(ram::sensor2_terrain_class));  // 00F47A cmpi.w #6,($FF3864).l
  if (br(CC_EQ)) TR_TAIL(at::player_hurt_fixed_damage, 0);   // 00F482 beq.w $00F522
  op_cmpi_w(CLASS_HURTS, AbsL(ram::sensor1_terrain_class));  // 00F486 cmpi.w #6,($FF3834).l
  if (br(CC_EQ)) TR_TAIL(at::player_hurt_fixed_damage, 0);   // 00F48E beq.w $00F522
  op_cmpi_w(CLASS_HURTS, AbsL(ram::sensor3_terrain_class));  // 00F492 cmpi.w #6,($FF3894).l
  if (br(CC_EQ)) TR_TAIL(at::player_hurt_fixed_damage, 0);   // 00F49A beq.w $00F522
  TR_TAIL(at::player_hurt_test, 0);                   // runs on into player_hurt_test
}

VXM_ROUTINE(0x00F49E, player_hurt_test) {
  op_lea(AbsW(ram::box_list_hurts_player), 4);        // 00F49E lea ($FFB980).w,a4
  op_tst_l(Ind(4));                                   // 00F4A2 tst.l (a4)
  if (br(CC_EQ)) TR_TAIL(at::player_hurt_none, 0);    // 00F4A4 beq.s $00F506
  op_move_l(Fld(1, obj::x), Dn(1));                   // 00F4A6 move.l 6(a1),d1
  op_add_l(Fld(1, obj::x_vel), Dn(1));                // 00F4AA add.l 14(a1),d1: where the next move puts it
  op_swap(1);                                         // 00F4AE swap d1
  op_move_l(Fld(1, obj::y), Dn(2));                   // 00F4B0 move.l 10(a1),d2
  op_add_l(Fld(1, obj::y_vel), Dn(2));                // 00F4B4 add.l 18(a1),d2
  op_swap(2);                                         // 00F4B8 swap d2
  op_add_w(Fld(1, obj::box_dy), Dn(2));               // 00F4BA add.w 120(a1),d2
  op_move_w(Fld(1, obj::box_w), Dn(3));               // 00F4BE move.w 54(a1),d3
  op_move_w(Fld(1, obj::box_h), Dn(4));               // 00F4C2 move.w 56(a1),d4
  for (;;) {
    op_movea_l(PostInc(4), 2);                        // 00F4C6 movea.l (a4)+,a2
    op_cmpa_w(Imm(0), 2);                             // 00F4C8 cmpa.w #0,a2
    if (br(CC_EQ)) TR_TAIL(at::player_hurt_none, 0);  // 00F4CC beq.s $00F506
    op_move_w(Dn(1), Dn(5));                          // 00F4CE move.w d1,d5
    op_add_w(Dn(3), Dn(5));                           // 00F4D0 add.w d3,d5
    op_move_w(Fld(2, obj::x), Dn(6));                 // 00F4D2 move.w 6(a2),d6
    op_sub_w(Fld(2, obj::box_w), Dn(6));              // 00F4D6 sub.w 54(a2),d6
    op_cmp_w(Dn(6), Dn(5));                           // 00F4DA cmp.w d6,d5
    if (br(CC_LT)) continue;                          // 00F4DC blt.s $00F4C6
    op_move_w(Dn(1), Dn(5));                          // 00F4DE move.w d1,d5
    op_sub_w(Dn(3), Dn(5));                           // 00F4E0 sub.w d3,d5
    op_move_w(Fld(2, obj::x), Dn(6));                 // 00F4E2 move.w 6(a2),d6
    op_add_w(Fld(2, obj::box_w), Dn(6));              // 00F4E6 add.w 54(a2),d6
    op_cmp_w(Dn(6), Dn(5));                           // 00F4EA cmp.w d6,d5
    if (br(CC_GT)) continue;                          // 00F4EC bgt.s $00F4C6
    op_move_w(Dn(2), Dn(5));                          // 00F4EE move.w d2,d5
    op_sub_w(Dn(4), Dn(5));                           // 00F4F0 sub.w d4,d5
    op_cmp_w(Fld(2, obj::y), Dn(5));                  // 00F4F2 cmp.w 10(a2),d5
    if (br(CC_GT)) continue;                          // 00F4F6 bgt.s $00F4C6
    op_move_w(Fld(2, obj::y), Dn(6));                 // 00F4F8 move.w 10(a2),d6
    op_sub_w(Fld(2, obj::box_h), Dn(6));              // 00F4FC sub.w 56(a2),d6
    op_cmp_w(Dn(6), Dn(2));                           // 00F500 cmp.w d6,d2
    if (br(CC_GE)) TR_TAIL(at::player_hurt_by_object, 0);  // 00F502 bge.s $00F50C
    bra();                                            // 00F504 bra.s $00F4C6
  }
}

VXM_ROUTINE(0x00F506, player_hurt_none) {
  op_andi_ccr(0xFE);                                  // 00F506 andi #$FE,ccr
  TR_RTS();                                           // 00F50A rts
}

VXM_ROUTINE(0x00F50C, player_hurt_by_object) {
  op_bset(Imm(EVENT_TOUCHED), Fld(2, obj::events));   // 00F50C bset #4,38(a2)
  op_tst_w(Fld(2, obj::contact_damage));              // 00F512 tst.w 68(a2)
  if (br(CC_EQ)) TR_TAIL(at::player_hurt_fixed_damage, 0);  // 00F516 beq.s $00F522
  if (br(CC_MI)) TR_TAIL(at::player_hurt_done, 0);    // 00F518 bmi.w $00F54E: a hurt without damage
  op_move_w(Fld(2, obj::contact_damage), Dn(0));      // 00F51C move.w 68(a2),d0
  TR_TAIL(at::player_take_damage, CYC_BRANCH);        // 00F520 bra.s $00F526
}

VXM_ROUTINE(0x00F522, player_hurt_fixed_damage) {
  op_move_w(Imm(FIXED_DAMAGE), Dn(0));                // 00F522 move.w #6,d0
  TR_TAIL(at::player_take_damage, 0);                 // runs on into player_take_damage
}

VXM_ROUTINE(0x00F526, player_take_damage) {
  op_swap(0);                                         // 00F526 swap d0
  op_clr_w(Dn(0));                                    // 00F528 clr.w d0
  op_asr_l(1, 0);                                     // 00F52A asr.l #1,d0: half the damage, 16.16
  op_moveq(0, 1);                                     // 00F52C moveq #0,d1
  op_move_w(AbsW(ram::difficulty), Dn(2));            // 00F52E move.w ($FFFB16).w,d2
  op_add_w(Dn(2), Dn(2));                             // 00F532 add.w d2,d2
  op_move_w(PcTable(rom::DAMAGE_SCALE_TABLE, 2), Dn(2));  // 00F534 move.w $00F554(pc,d2.w),d2
  op_tst_w(Dn(2));                                    // 00F538 tst.w d2
  if (!br(CC_NE)) {                                   // 00F53A bne.s $00F542
    op_move_w(Imm(SCALE_ZERO_DAMAGE), Dn(1));         // 00F53C move.w #64,d1
    bra();                                            // 00F540 bra.s $00F54A
  } else {
    do {
      op_add_l(Dn(0), Dn(1));                         // 00F542 add.l d0,d1
    } while (op_dbf(2));                              // 00F544 dbf d2,$00F542
    op_swap(1);                                       // 00F548 swap d1
  }
  TR_HOOK(0x00F54A);  // the infinite-health cheat pre-adds D1.w to the hit points here
  op_sub_w(Dn(1), Fld(1, obj::hp));                   // 00F54A sub.w d1,64(a1)
  TR_TAIL(at::player_hurt_done, 0);                   // runs on into player_hurt_done
}

VXM_ROUTINE(0x00F54E, player_hurt_done) {
  op_ori_ccr(0x01);                                   // 00F54E ori #1,ccr
  TR_RTS();                                           // 00F552 rts
}
