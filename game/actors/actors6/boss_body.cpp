// The boss's body mechanics: the body step (re-layout of the segments, then
// the shift and palette pass over the ten body slots), the rigid mover of
// all fourteen slots, and the guard parts, destroyed one after another
// before the boss itself can be hit; with them the boss's type-44 child
// spawner and its type-73 shot.
#include "game/actors/actors6/boss_body.h"

#include "game/common/game_common.h"

namespace {
constexpr uint16_t GUARD_TYPE = 161;
constexpr uint16_t SHOT_STOP_TYPE = 73;  // the mover leaves a slot alone while (A3) holds this
constexpr uint32_t GUARD_1 = ram::boss_guard_slots, GUARD_2 = GUARD_1 + 128, GUARD_3 = GUARD_1 + 256, GUARD_4 = GUARD_1 + 384;
constexpr uint8_t SECOND_LINE = 0xFE;  // palette byte: line 2

// The boss's palette byte, or line 2 for the last four of the ten body
// slots while the boss's is 0; D7 counts the slots down.
void body_palette() {
  op_move_b(Fld(1, obj::palette_override), Fld(2, obj::palette_override));  // +00 move.b 25(a1),25(a2)
  if (br(CC_NE)) return;                                      // +06 bne.s +14
  op_cmpi_w(4, Dn(7));                                        // +08 cmpi.w #4,d7
  if (br(CC_CC)) return;                                      // +0C bcc.s +14
  op_move_b(Imm(SECOND_LINE), Fld(2, obj::palette_override)); // +0E move.b #$FE,25(a2)
}

// A later guard part: when its slot holds one, place the parts and end the
// pass (destroyed when its points are negative); false = not there.
bool guard_step(uint32_t pc, uint32_t slot, int visit) {
  op_lea(AbsW(slot), 2);                                      // +00 lea (slot).w,a2
  op_cmpi_w(GUARD_TYPE, Ind(2));                              // +04 cmpi.w #161,(a2)
  if (br(CC_NE)) return false;                                // +08 bne.s +18
  op_moveq(visit, 0);                                         // +0A moveq #visit,d0
  static CallSite place_site;                                 // +0C bsr.w $02863A (an unwind ends the pass)
  if (tr_jsr(place_site, pc + 0x0C, at::actor_boss_place_parts_02863a, pc + 0x10, CYC_BSR)) return true;
  op_tst_b(Fld(2, obj::hp));                                  // +10 tst.b 64(a2)
  if (br(CC_MI)) {                                            // +14 bmi.s $028602
    dispatch_tail_call(at::actor_boss_part_destroyed_028602);
    return true;
  }
  bra();                                                      // +16 bra.s $028600
  dispatch_tail_call(at::actor_boss_return_028600);
  return true;
}
}  // namespace

void actor_boss_body_step_twice_02847e() {
  op_move_b(Imm(8), Fld(1, boss::control));                   // 02847E move.b #8,92(a1)
  TR_BSR_W(0x028484, at::actor_boss_body_step_028488);        // 028484 bsr.w $028488
  actor_boss_body_step_028488();                              // runs on into $028488
}

void actor_boss_body_step_028488() {
  op_move_w(Imm(4), Fld(1, boss::pose));                      // 028488 move.w #4,94(a1)
  op_move_w(Fld(1, obj::x), Fld(1, boss::body_x_vel));        // 02848E move.w 6(a1),100(a1)
  TR_JSR_L(0x028494, at::actor_set_part5_frame_b);            // 028494 jsr actor_set_part5_frame_b
  op_move_w(Fld(1, boss::body_x_vel), Dn(0));                 // 02849A move.w 100(a1),d0
  op_sub_w(Fld(1, obj::x), Dn(0));                            // 02849E sub.w 6(a1),d0
  op_clr_w(Fld(1, boss::body_x_vel));                         // 0284A2 clr.w 100(a1)
  op_move_w(Fld(1, boss::body_y_vel), Dn(1));                 // 0284A6 move.w 104(a1),d1
  op_movea_l(An(1), 2);                                       // 0284AA movea.l a1,a2
  op_moveq(9, 7);                                             // 0284AC moveq #9,d7
  do {
    op_add_w(Dn(0), Fld(2, obj::x));                          // 0284AE add.w d0,6(a2)
    op_add_w(Dn(1), Fld(2, obj::y));                          // 0284B2 add.w d1,10(a2)
    body_palette();                                           // 0284B6-0284C4
    op_lea(Disp(2, 128), 2);                                  // 0284CA lea 128(a2),a2
  } while (op_dbf(7));                                        // 0284CE dbf d7,$0284AE
  bra();                                                      // 0284D2 bra.w $028550
  actor_boss_parts_update_028550();
}

void actor_boss_move_body_0284f8() {
  op_move_l(Fld(1, boss::body_x_vel), Dn(0));                 // 0284F8 move.l 100(a1),d0
  op_move_l(Fld(1, boss::body_y_vel), Dn(1));                 // 0284FC move.l 104(a1),d1
  op_movea_l(An(1), 2);                                       // 028500 movea.l a1,a2
  op_moveq(13, 7);                                            // 028502 moveq #13,d7
  do {
    // A3 is whatever the caller left: the boss after the child spawner.
    op_cmpi_w(SHOT_STOP_TYPE, Ind(3));                        // 028504 cmpi.w #73,(a3)
    if (!br(CC_EQ)) {                                         // 028508 beq.s $028512
      op_add_l(Dn(0), Fld(2, obj::x));                        // 02850A add.l d0,6(a2)
      op_add_l(Dn(1), Fld(2, obj::y));                        // 02850E add.l d1,10(a2)
    }
    op_lea(Disp(2, 128), 2);                                  // 028512 lea 128(a2),a2
  } while (op_dbf(7));                                        // 028516 dbf d7,$028504
  op_movea_l(An(1), 2);                                       // 02851A movea.l a1,a2
  op_moveq(9, 7);                                             // 02851C moveq #9,d7
  do {
    body_palette();                                           // 02851E-02852C
    op_lea(Disp(2, 128), 2);                                  // 028532 lea 128(a2),a2
  } while (op_dbf(7));                                        // 028536 dbf d7,$02851E
  bra();                                                      // 02853A bra.s $028550
  actor_boss_parts_update_028550();
}

// The first surviving guard part is placed and tested, at most one per pass.
void actor_boss_parts_update_028550() {
  op_lea(AbsW(GUARD_1), 2);                                   // 028550 lea ($C700).w,a2
  op_cmpi_w(GUARD_TYPE, Ind(2));                              // 028554 cmpi.w #161,(a2)
  if (br(CC_EQ)) {                                            // 028558 bne.s $028572
    op_moveq(3, 0);                                           // 02855A moveq #3,d0
    TR_BSR_W(0x02855C, at::actor_boss_place_parts_02863a);    // 02855C bsr.w $02863A
    op_bset(Imm(6), Fld(2, obj::flags));                      // 028560 bset #6,39(a2)
    op_tst_b(Fld(2, obj::hp));                                // 028566 tst.b 64(a2)
    if (br(CC_MI)) TR_TAIL(at::actor_boss_part_destroyed_028602, 0);  // 02856A bmi.w $028602
    TR_BRA(at::actor_boss_return_028600);                     // 02856E bra.w $028600
  }
  if (guard_step(0x028572, GUARD_2, 2)) return;               // 028572-028588
  if (guard_step(0x02858A, GUARD_3, 1)) return;               // 02858A-0285A0
  // The last part's slot is examined without a type test.
  op_lea(AbsW(GUARD_4), 2);                                   // 0285A2 lea ($C880).w,a2
  op_moveq(0, 0);                                             // 0285A6 moveq #0,d0
  TR_BSR_W(0x0285A8, at::actor_boss_place_parts_02863a);      // 0285A8 bsr.w $02863A
  op_tst_b(Fld(2, obj::hp));                                  // 0285AC tst.b 64(a2)
  if (br(CC_PL)) TR_TAIL(at::actor_boss_return_028600, 0);   // 0285B0 bpl.s $028600
  op_movem_store_l(0x0600, PreDec(7));                        // 0285B2 movem.l a1/a2,-(a7)
  op_moveq(0, 0);                                             // 0285B6 moveq #0,d0
  TR_JSR_L(0x0285B8, at::actor_emit_type45);                  // 0285B8 jsr actor_emit_type45
  op_movem_load_l(PostInc(7), 0x0600);                        // 0285BE movem.l (a7)+,a1/a2
  TR_JSR_L(0x0285C2, at::obj_clear_slot_a2);                  // 0285C2 jsr obj_clear_slot_a2
  op_move_w(Imm(160), AbsW(ram::scaled_hit_points));          // 0285C8 move.w #160,($B178).w
  TR_JSR_L(0x0285CE, at::util_scale_hit_points);              // 0285CE jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));   // 0285D4 move.w ($B178).w,64(a1)
  op_bset(Imm(6), Fld(1, obj::flags));                        // 0285DA bset #6,39(a1)
  TR_BRA(at::actor_boss_return_028600);                       // 0285E0 bra.s $028600
}

VXM_ROUTINE(0x028600, actor_boss_return_028600) {
  TR_RTS();                                                   // 028600 rts
}

// The next part takes over with 80 scaled hit points and the attackable flag.
VXM_ROUTINE(0x028602, actor_boss_part_destroyed_028602) {
  op_movem_store_l(0x0600, PreDec(7));                        // 028602 movem.l a1/a2,-(a7)
  op_moveq(0, 0);                                             // 028606 moveq #0,d0
  TR_JSR_L(0x028608, at::actor_emit_type45);                  // 028608 jsr actor_emit_type45
  op_movem_load_l(PostInc(7), 0x0600);                        // 02860E movem.l (a7)+,a1/a2
  TR_JSR_L(0x028612, at::obj_clear_slot_a2);                  // 028612 jsr obj_clear_slot_a2
  op_lea(Disp(2, 128), 2);                                    // 028618 lea 128(a2),a2
  op_move_w(Imm(80), AbsW(ram::scaled_hit_points));           // 02861C move.w #80,($B178).w
  TR_JSR_L(0x028622, at::util_scale_hit_points);              // 028622 jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(2, obj::hp));   // 028628 move.w ($B178).w,64(a2)
  op_clr_w(Fld(2, obj::damage));                              // 02862E clr.w 62(a2)
  op_bset(Imm(6), Fld(2, obj::flags));                        // 028632 bset #6,39(a2)
  TR_RTS();                                                   // 028638 rts
}

// D0.w + 1 guard slots from $FFC880 down, each surviving part 8 pixels
// further out; facing right (not 0) visits all four.
VXM_ROUTINE(0x02863A, actor_boss_place_parts_02863a) {
  op_lea(AbsW(GUARD_4), 3);                                   // 02863A lea ($C880).w,a3
  op_move_w(Fld(1, obj::x), Dn(2));                           // 02863E move.w 6(a1),d2
  op_subi_w(28, Dn(2));                                       // 028642 subi.w #28,d2
  op_move_w(Fld(1, obj::y), Dn(3));                           // 028646 move.w 10(a1),d3
  op_subi_w(16, Dn(3));                                       // 02864A subi.w #16,d3
  op_move_w(Imm(0xFFF8), Dn(1));                              // 02864E move.w #-8,d1
  op_tst_b(Fld(1, obj::facing));                              // 028652 tst.b 26(a1)
  if (!br(CC_EQ)) {                                           // 028656 beq.s $028666
    op_move_w(Fld(1, obj::x), Dn(2));                         // 028658 move.w 6(a1),d2
    op_addi_w(28, Dn(2));                                     // 02865C addi.w #28,d2
    op_move_w(Imm(8), Dn(1));                                 // 028660 move.w #8,d1
    op_moveq(3, 0);                                           // 028664 moveq #3,d0
  }
  do {
    op_cmpi_w(GUARD_TYPE, Ind(3));                            // 028666 cmpi.w #161,(a3)
    if (br(CC_EQ)) {                                          // 02866A bne.s $028674
      op_move_w(Dn(2), Fld(3, obj::x));                       // 02866C move.w d2,6(a3)
      op_move_w(Dn(3), Fld(3, obj::y));                       // 028670 move.w d3,10(a3)
    }
    op_lea(Disp(3, -128), 3);                                 // 028674 lea -128(a3),a3
    op_add_w(Dn(1), Dn(2));                                   // 028678 add.w d1,d2
  } while (op_dbf(0));                                        // 02867A dbf d0,$028666
  TR_RTS();                                                   // 02867E rts
}

VXM_ROUTINE(0x028680, actor_boss_fire_type73_028680) {
  op_move_l(Imm(0x0049013C), Dn(0));                          // 028680 move.l #$0049013C,d0
  op_move_l(Imm(0x09710013), Dn(1));                          // 028686 move.l #$09710013,d1
  op_move_w(Fld(1, obj::x), Dn(2));                           // 02868C move.w 6(a1),d2
  op_move_w(Fld(1, obj::y), Dn(3));                           // 028690 move.w 10(a1),d3
  op_subi_w(35, Dn(3));                                       // 028694 subi.w #35,d3
  op_tst_b(Fld(1, obj::facing));                              // 028698 tst.b 26(a1)
  if (!br(CC_NE)) {                                           // 02869C bne.s $0286AA
    op_subi_w(80, Dn(2));                                     // 02869E subi.w #80,d2
    op_move_l(Imm(0xFFFB0000), Dn(4));                        // 0286A2 move.l #$FFFB0000,d4
    bra();                                                    // 0286A8 bra.s $0286BA
  } else {
    op_move_l(Imm(0x09730013), Dn(1));                        // 0286AA move.l #$09730013,d1
    op_addi_w(80, Dn(2));                                     // 0286B0 addi.w #80,d2
    op_move_l(Imm(0x00030000), Dn(4));                        // 0286B4 move.l #$00030000,d4
  }
  // The search from the last slot down stays inside the object table; a
  // full table makes no shot and writes nothing, the sound is asked anyway.
  TR_JSR_L(0x0286BA, at::obj_spawn_from_registers);           // 0286BA jsr obj_spawn_from_registers
  if (!br(CC_CS)) {                                           // 0286C0 bcs.s $0286DC
    op_move_w(Imm(16), Fld(2, obj::box_w));                   // 0286C2 move.w #16,54(a2)
    op_move_w(Imm(8), Fld(2, obj::box_h));                    // 0286C8 move.w #8,56(a2)
    op_move_l(Imm(rom::BOSS_SHOT_ANIMATION), Fld(2, obj::anim_script));  // 0286CE move.l #$028758,34(a2)
    op_move_w(Imm(16), Fld(2, obj::contact_damage));          // 0286D6 move.w #16,68(a2)
  }
  op_move_w(Imm(0x0031), Dn(7));                              // 0286DC move.w #$0031,d7
  TR_JSR_L(0x0286E0, at::snd_request);                        // 0286E0 jsr snd_request
  TR_RTS();                                                   // 0286E6 rts
}

// Children on even frames: A3 = the boss is what the body mover then tests.
VXM_ROUTINE(0x028766, actor_boss_spawn_type44_028766) {
  op_clr_l(Fld(1, obj::y_vel));                               // 028766 clr.l 18(a1)
  op_movea_l(An(1), 3);                                       // 02876A movea.l a1,a3
  op_lea(PcRel(rom::BOSS_CHILD_X_OFFSETS), 4);                // 02876C lea $028798(pc),a4
  op_lea(PcRel(rom::BOSS_CHILD_X_SPEEDS), 5);                 // 028770 lea $02879C(pc),a5
  op_moveq(1, 2);                                             // 028774 moveq #1,d2
  op_moveq(0, 3);                                             // 028776 moveq #0,d3
  op_moveq(-16, 5);                                           // 028778 moveq #-16,d5
  op_moveq(44, 4);                                            // 02877A moveq #44,d4
  op_moveq(4, 6);                                             // 02877C moveq #4,d6
  op_move_l(Imm(rom::BOSS_CHILD_ANIMATION), Dn(7));           // 02877E move.l #$0287A0,d7
  TR_JMP_L(at::actor_spawn_child_periodic);                   // 028784 jmp actor_spawn_child_periodic
}
