// The pacing thrower: walks in toward decreasing x, stops near the player,
// throws a type-247 object toward it, recoils, runs past the player, turns,
// brakes and throws again from the other side. Struck down, it awards its
// points, jumps, lands at y = 192 and runs off until the manager culls it.
// Its neighbour, the small projectile, only sets itself up.
#include "struck_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t RUN_SPEED = 0x00030000;   // the run's speed limit either way
constexpr uint32_t RUN_ACCEL = 0x00003000;   // per frame
constexpr uint16_t LAND_Y = 192;

// The shared speed steps at $0196A0 (toward decreasing x) and $0196BC
// (toward increasing x): x_vel moves by RUN_ACCEL and stops at RUN_SPEED.
void pacer_accelerate_left() {
  op_subi_l(RUN_ACCEL, Fld(1, obj::x_vel));               // 0196A0 subi.l #$3000,14(a1)
  op_cmpi_l(0u - RUN_SPEED, Fld(1, obj::x_vel));          // 0196A8 cmpi.l #$FFFD0000,14(a1)
  if (br(CC_GE)) return;                                  // 0196B0 bge.s $0196BA
  op_move_l(Imm(0u - RUN_SPEED), Fld(1, obj::x_vel));     // 0196B2 move.l #$FFFD0000,14(a1)
}                                                         // 0196BA rts (the caller's)
void pacer_accelerate_right() {
  op_addi_l(RUN_ACCEL, Fld(1, obj::x_vel));               // 0196BC addi.l #$3000,14(a1)
  op_cmpi_l(RUN_SPEED, Fld(1, obj::x_vel));               // 0196C4 cmpi.l #$30000,14(a1)
  if (br(CC_LE)) return;                                  // 0196CC ble.s $0196D6
  op_move_l(Imm(RUN_SPEED), Fld(1, obj::x_vel));          // 0196CE move.l #$30000,14(a1)
}                                                         // 0196D6 rts (the caller's)

// jsr (xxx).l into one of the speed steps, which have no entry of their own:
// the return address goes on the stack as the call leaves it, and the step's
// rts takes it off again.
void pacer_call_step(uint32_t own_pc, void (*step)()) {
  glue_push32(own_pc + 6);
  step();
  g_machine.cpu.a[7] += 4;
  tr_charge(CYC_RTS);
  tr_charge(tr_cyc_jsr(EA_ABSL));
}

// What a piece of a state routine leaves the routine to do next.
enum class Next { RETURN, UNWIND, GO_ON };

// The throw once the wait is over: a type-247 object 24 pixels to the side
// at 5 px/frame, and a 4 px/frame recoil the other way. `dir` is -1 toward
// decreasing x, +1 toward increasing x. GO_ON: jump to the recoil entry.
Next pacer_throw(uint32_t pc, int dir) {
  op_subq_w(1, Fld(1, obj::timer));                                         // +00 subq.w #1,80(a1)
  if (br(CC_PL)) return Next::RETURN;                                       // +04 bpl.s +2A
  static CallSite spawn;                                                    // +06 jsr actor_spawn_type247
  if (tr_jsr(spawn, pc + 0x06, at::actor_spawn_type247, pc + 0x0C, tr_cyc_jsr(EA_ABSL))) return Next::UNWIND;
  if (br(CC_CS)) return Next::GO_ON;                                        // +0C bcs.s +24
  if (dir < 0) {
    op_subi_w(24, Fld(2, obj::x));                                          // +0E subi.w #24,6(a2)
    op_move_l(Imm(0xFFFB0000), Fld(2, obj::x_vel));                         // +14 move.l #$FFFB0000,14(a2)
    op_addi_l(0x00040000, Fld(1, obj::x_vel));                              // +1C addi.l #$40000,14(a1)
  } else {
    op_addi_w(24, Fld(2, obj::x));                                          // +0E addi.w #24,6(a2)
    op_move_l(Imm(0x00050000), Fld(2, obj::x_vel));                         // +14 move.l #$50000,14(a2)
    op_subi_l(0x00040000, Fld(1, obj::x_vel));                              // +1C subi.l #$40000,14(a1)
  }
  return Next::GO_ON;                                                       // +24 jmp recoil entry
}

// The recoil: the thrower's speed decays while the timer runs. GO_ON when the
// wait is over.
Next pacer_recoil(uint32_t pc) {
  static CallSite decay;                                                    // +00 jsr obj_decay_x_vel
  if (tr_jsr(decay, pc, at::obj_decay_x_vel, pc + 6, tr_cyc_jsr(EA_ABSL))) return Next::UNWIND;
  op_subq_w(1, Fld(1, obj::timer));                                         // +06 subq.w #1,80(a1)
  return br(CC_PL) ? Next::RETURN : Next::GO_ON;                            // +0A bpl.s +10
}

// The run's turning limit: the player's x plus 128 and 0-31 random pixels on
// the side given by `dir`, compared with own x (cmp.w 6(a1),d0).
Next pacer_turn_limit(uint32_t pc, int dir) {
  static CallSite random;                                                   // +00 jsr util_next_random
  if (tr_jsr(random, pc, at::util_next_random, pc + 6, tr_cyc_jsr(EA_ABSL))) return Next::UNWIND;
  op_move_w(AbsW(ram::player_x), Dn(0));                                    // +06 move.w ($FFC006).w,d0
  op_move_w(AbsW(ram::random_value), Dn(1));                                // +0A move.w ($FFB05E).w,d1
  op_andi_w(0x1F, Dn(1));                                                   // +0E andi.w #$1F,d1
  if (dir < 0) {
    op_sub_w(Dn(1), Dn(0));                                                 // +12 sub.w d1,d0
    op_subi_w(0x80, Dn(0));                                                 // +14 subi.w #$80,d0
  } else {
    op_add_w(Dn(1), Dn(0));                                                 // +12 add.w d1,d0
    op_addi_w(0x80, Dn(0));                                                 // +14 addi.w #$80,d0
  }
  op_cmp_w(Fld(1, obj::x), Dn(0));                                          // +18 cmp.w 6(a1),d0
  return Next::GO_ON;
}

}  // namespace

VXM_ROUTINE(0x019484, act_pacer_update) {
  struck_test_then_dispatch(0x019484, 10, rom::PACER_STATES);  // 019484-0194A6
}

VXM_ROUTINE(0x0194C4, act_pacer_setup) {
  op_move_w(Imm(0x0053), Fld(1, obj::events));                      // 0194C4 move.w #$53,38(a1)
  op_move_l(Imm(0x00080028), Fld(1, obj::box_w));                   // 0194CA move.l #$80028,54(a1)
  op_move_w(Imm(8), Fld(1, obj::contact_damage));                   // 0194D2 move.w #8,68(a1)
  op_move_l(Imm(rom::PACER_ANIM_RUN), Fld(1, obj::anim_script));    // 0194D8 move.l #$1978A,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                // 0194E0 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                // 0194E4 clr.w 32(a1)
  op_clr_b(Fld(1, obj::facing));                                    // 0194E8 clr.b 26(a1)
  op_move_l(Imm(0xFFFD0000), Fld(1, obj::x_vel));                   // 0194EC move.l #$FFFD0000,14(a1)
  op_clr_w(Fld(1, obj::substate));                                  // 0194F4 clr.w 4(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                            // 0194F8 move.w #1,2(a1)
  TR_TAIL(at::act_pacer_walk_in, 0);                                // falls into act_pacer_walk_in
}

VXM_ROUTINE(0x0194FE, act_pacer_walk_in) {
  op_move_w(AbsW(ram::player_x), Dn(0));                            // 0194FE move.w ($FFC006).w,d0
  op_addi_w(0x80, Dn(0));                                           // 019502 addi.w #$80,d0
  op_sub_w(Fld(1, obj::x), Dn(0));                                  // 019506 sub.w 6(a1),d0
  op_cmpi_w(0x160, Dn(0));                                          // 01950A cmpi.w #$160,d0
  if (br(CC_HI)) TR_RTS();                                          // 01950E bhi.w $019522
  op_move_w(Fld(1, obj::x), Dn(0));                                 // 019512 move.w 6(a1),d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                             // 019516 cmp.w ($FFC006).w,d0
  if (br(CC_GE)) TR_TAIL(at::act_pacer_enter_throw_l, 0);           // 01951A bge.w act_pacer_enter_throw_l
  TR_BRA(at::act_pacer_enter_throw_r);                              // 01951E bra.w act_pacer_enter_throw_r
}                                                                   // 019522 rts

VXM_ROUTINE(0x019524, act_pacer_throw_l) {
  Next next = pacer_throw(0x019524, -1);                              // 019524-019540
  if (next == Next::UNWIND) return;
  if (next == Next::RETURN) TR_RTS();                               // 01954E rts
  TR_JMP_L(at::act_pacer_enter_recoil_l);                           // 019548 jmp act_pacer_enter_recoil_l
}

VXM_ROUTINE(0x019550, act_pacer_recoil_l) {
  Next next = pacer_recoil(0x019550);                                 // 019550-01955A
  if (next == Next::UNWIND) return;
  if (next == Next::RETURN) TR_RTS();                               // 019560 rts
  TR_BRA(at::act_pacer_enter_run_l);                                // 01955C bra.w act_pacer_enter_run_l
}

VXM_ROUTINE(0x019562, act_pacer_run_l) {
  if (pacer_turn_limit(0x019562, -1) == Next::UNWIND) return;        // 019562-01957A
  if (br(CC_GT)) TR_TAIL(at::act_pacer_turn_r, 0);                  // 01957E bgt.w act_pacer_turn_r
  pacer_call_step(0x019582, pacer_accelerate_left);                 // 019582 jsr $0196A0
  TR_RTS();                                                         // 019588 rts
}

VXM_ROUTINE(0x01958A, act_pacer_brake_r) {
  op_tst_w(Fld(1, obj::x_vel));                                     // 01958A tst.w 14(a1)
  if (br(CC_PL)) TR_TAIL(at::act_pacer_enter_throw_r, 0);           // 01958E bpl.w act_pacer_enter_throw_r
  pacer_call_step(0x019592, pacer_accelerate_right);                // 019592 jsr $0196BC
  TR_RTS();                                                         // 019598 rts
}

VXM_ROUTINE(0x01959A, act_pacer_throw_r) {
  Next next = pacer_throw(0x01959A, 1);                               // 01959A-0195B6
  if (next == Next::UNWIND) return;
  if (next == Next::RETURN) TR_RTS();                               // 0195C4 rts
  TR_JMP_L(at::act_pacer_enter_recoil_r);                           // 0195BE jmp act_pacer_enter_recoil_r
}

VXM_ROUTINE(0x0195C6, act_pacer_recoil_r) {
  Next next = pacer_recoil(0x0195C6);                                 // 0195C6-0195D0
  if (next == Next::UNWIND) return;
  if (next == Next::RETURN) TR_RTS();                               // 0195D6 rts
  TR_BRA(at::act_pacer_enter_run_r);                                // 0195D2 bra.w act_pacer_enter_run_r
}

VXM_ROUTINE(0x0195D8, act_pacer_run_r) {
  if (pacer_turn_limit(0x0195D8, 1) == Next::UNWIND) return;         // 0195D8-0195F0
  if (br(CC_LT)) TR_TAIL(at::act_pacer_turn_l, 0);                  // 0195F4 blt.w act_pacer_turn_l
  tr_charge(tr_cyc_jmp(EA_ABSL));                                   // 0195F8 jmp $0196BC
  pacer_accelerate_right();                                         // 0196BC-0196CE
  TR_RTS();                                                         // 0196D6 rts
}

VXM_ROUTINE(0x0195FE, act_pacer_brake_l) {
  op_tst_w(Fld(1, obj::x_vel));                                     // 0195FE tst.w 14(a1)
  if (br(CC_MI)) TR_TAIL(at::act_pacer_enter_throw_l, 0);           // 019602 bmi.w act_pacer_enter_throw_l
  pacer_call_step(0x019606, pacer_accelerate_left);                 // 019606 jsr $0196A0
  TR_RTS();                                                         // 01960C rts
}

VXM_ROUTINE(0x01960E, act_pacer_struck) {
  op_move_w(Imm(0x0403), Dn(7));                                    // 01960E move.w #$0403,d7
  TR_JSR_L(0x019612, at::snd_request);                              // 019612 jsr snd_request
  op_andi_w(0xFFAF, Fld(1, obj::events));                           // 019618 andi.w #$FFAF,38(a1): no longer hurts nor attackable
  op_clr_l(Fld(1, obj::x_vel));                                     // 01961E clr.l 14(a1)
  op_move_l(Imm(0xFFF80000), Fld(1, obj::y_vel));                   // 019622 move.l #$FFF80000,18(a1)
  op_move_w(Imm(11), Fld(1, obj::state));                           // 01962A move.w #11,2(a1)
  op_move_l(Imm(rom::PACER_ANIM_STRUCK), Fld(1, obj::anim_script)); // 019630 move.l #$197B0,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                // 019638 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                // 01963C clr.w 32(a1)
  TR_TAIL(at::act_pacer_fall, 0);                                   // falls into act_pacer_fall
}

VXM_ROUTINE(0x019640, act_pacer_fall) {
  op_tst_w(Fld(1, obj::y_vel));                                     // 019640 tst.w 18(a1)
  if (!br(CC_MI)) {                                                 // 019644 bmi.s $01964E
    op_cmpi_w(LAND_Y, Fld(1, obj::y));                              // 019646 cmpi.w #192,10(a1)
    if (br(CC_GE)) {                                                // 01964C bge.s $019658
      op_move_l(Imm(0), Fld(1, obj::y_vel));                        // 019658 move.l #0,18(a1)
      op_move_w(Imm(12), Fld(1, obj::state));                       // 019660 move.w #12,2(a1)
      op_move_l(Imm(rom::PACER_ANIM_LANDED), Fld(1, obj::anim_script));  // 019666 move.l #$197B4,34(a1)
      op_clr_w(Fld(1, obj::anim_timer));                            // 01966E clr.w 30(a1)
      op_clr_w(Fld(1, obj::anim_delay));                            // 019672 clr.w 32(a1)
      op_move_w(Fld(1, obj::x), Dn(0));                             // 019676 move.w 6(a1),d0
      op_cmp_w(AbsW(ram::player_x), Dn(0));                         // 01967A cmp.w ($FFC006).w,d0
      if (!br(CC_LT)) {                                             // 01967E blt.s $01968E
        op_move_b(Imm(1), Fld(1, obj::facing));                     // 019680 move.b #1,26(a1)
        op_move_l(Imm(0x00060000), Fld(1, obj::x_vel));             // 019686 move.l #$60000,14(a1)
        TR_RTS();                                                   // 01968E rts
      }
      op_clr_b(Fld(1, obj::facing));                                // 019690 clr.b 26(a1)
      op_move_l(Imm(0xFFFA0000), Fld(1, obj::x_vel));               // 019694 move.l #$FFFA0000,14(a1)
      TR_RTS();                                                     // 01969C rts
    }
  }
  op_addi_l(0x00007000, Fld(1, obj::y_vel));                        // 01964E addi.l #$7000,18(a1)
  TR_RTS();                                                         // 019656 rts
}

VXM_ROUTINE(0x01969E, act_pacer_gone) {
  TR_RTS();  // 01969E rts: runs off until the manager culls it
}

VXM_ROUTINE(0x019718, act_pacer_enter_throw_l) {
  op_move_w(Imm(2), Fld(1, obj::state));  // 019718 move.w #2,2(a1)
  TR_BRA(at::act_pacer_halt);             // 01971E bra.s act_pacer_halt
}

VXM_ROUTINE(0x019720, act_pacer_enter_throw_r) {
  op_move_w(Imm(6), Fld(1, obj::state));  // 019720 move.w #6,2(a1)
  TR_TAIL(at::act_pacer_halt, 0);         // falls into act_pacer_halt
}

VXM_ROUTINE(0x019726, act_pacer_halt) {
  op_move_w(Imm(16), Fld(1, obj::timer));                           // 019726 move.w #16,80(a1)
  op_move_l(Imm(rom::PACER_ANIM_HALT), Fld(1, obj::anim_script));   // 01972C move.l #$197A0,34(a1)
  op_clr_l(Fld(1, obj::x_vel));                                     // 019734 clr.l 14(a1)
  TR_RTS();                                                         // 019738 rts
}

VXM_ROUTINE(0x01973A, act_pacer_enter_recoil_l) {
  op_move_w(Imm(3), Fld(1, obj::state));  // 01973A move.w #3,2(a1)
  TR_BRA(at::act_pacer_recoil_setup);     // 019740 bra.s act_pacer_recoil_setup
}

VXM_ROUTINE(0x019742, act_pacer_enter_recoil_r) {
  op_move_w(Imm(7), Fld(1, obj::state));  // 019742 move.w #7,2(a1)
  TR_TAIL(at::act_pacer_recoil_setup, 0); // falls into act_pacer_recoil_setup
}

VXM_ROUTINE(0x019748, act_pacer_recoil_setup) {
  op_move_w(Imm(16), Fld(1, obj::timer));                            // 019748 move.w #16,80(a1)
  op_move_l(Imm(rom::PACER_ANIM_RECOIL), Fld(1, obj::anim_script));  // 01974E move.l #$197A8,34(a1)
  TR_RTS();                                                          // 019756 rts
}

VXM_ROUTINE(0x019758, act_pacer_enter_run_l) {
  op_move_w(Imm(4), Fld(1, obj::state));  // 019758 move.w #4,2(a1)
  TR_BRA(at::act_pacer_run_anim);         // 01975E bra.s act_pacer_run_anim
}

VXM_ROUTINE(0x019760, act_pacer_enter_run_r) {
  op_move_w(Imm(8), Fld(1, obj::state));  // 019760 move.w #8,2(a1)
  TR_TAIL(at::act_pacer_run_anim, 0);     // falls into act_pacer_run_anim
}

VXM_ROUTINE(0x019766, act_pacer_run_anim) {
  op_move_l(Imm(rom::PACER_ANIM_RUN), Fld(1, obj::anim_script));  // 019766 move.l #$1978A,34(a1)
  TR_RTS();                                                       // 01976E rts
}

VXM_ROUTINE(0x019770, act_pacer_turn_r) {
  op_move_b(Imm(1), Fld(1, obj::facing));  // 019770 move.b #1,26(a1)
  op_move_w(Imm(5), Fld(1, obj::state));   // 019776 move.w #5,2(a1)
  TR_RTS();                                // 01977C rts
}

VXM_ROUTINE(0x01977E, act_pacer_turn_l) {
  op_clr_b(Fld(1, obj::facing));          // 01977E clr.b 26(a1)
  op_move_w(Imm(9), Fld(1, obj::state));  // 019782 move.w #9,2(a1)
  TR_RTS();                               // 019788 rts
}

VXM_ROUTINE(0x0197CA, act_small_projectile_update) {
  op_tst_w(Fld(1, obj::state));                                         // 0197CA tst.w 2(a1)
  if (br(CC_NE)) TR_RTS();                                              // 0197CE bne.s $0197F4
  op_move_w(Imm(0x0013), Fld(1, obj::events));                          // 0197D0 move.w #$13,38(a1)
  op_move_l(Imm(0x00020004), Fld(1, obj::box_w));                       // 0197D6 move.l #$20004,54(a1)
  op_move_l(Imm(rom::SMALL_PROJECTILE_ANIM), Fld(1, obj::anim_script)); // 0197DE move.l #$197F6,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                    // 0197E6 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                    // 0197EA clr.w 32(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 0197EE addq.w #1,2(a1)
  TR_RTS();                                                             // 0197F2 rts
}                                                                       // 0197F4 rts
