// The timed barrier: a stationary actor that cycles for ever through a
// flashing warning (17 frames), an active phase that hurts and holds the
// player back near its x (65), a second flashing phase (17) and a hidden
// phase (97). Each one starts at the phase that random_value picks.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr int FLAG_HURTS = 4;

// The phase starts at $0193F0-$01945C, reached by branches; each ends the
// frame with its own rts.
void start_warning() {
  op_clr_b(Fld(1, obj::hidden));                     // 0193F0 clr.b 28(a1)
  op_bclr(Imm(FLAG_HURTS), Fld(1, obj::flags));      // 0193F4 bclr #4,39(a1)
  op_move_w(Imm(16), Fld(1, obj::timer));            // 0193FA move.w #16,80(a1)
  op_move_w(Imm(1), Fld(1, obj::state));             // 019400 move.w #1,2(a1)
  tr_rts();                                          // 019406 rts
}
// False when the sound request unwinds.
bool start_active() {
  op_move_w(Imm(0x0004), Dn(7));                     // 019408 move.w #$0004,d7
  static CallSite sound;                             // 01940C jsr snd_request
  if (tr_jsr(sound, 0x01940C, at::snd_request, 0x019412, tr_cyc_jsr(EA_ABSL))) return false;
  op_clr_b(Fld(1, obj::palette_override));           // 019412 clr.b 25(a1)
  op_clr_b(Fld(1, obj::hidden));                     // 019416 clr.b 28(a1)
  op_bset(Imm(FLAG_HURTS), Fld(1, obj::flags));      // 01941A bset #4,39(a1)
  op_move_w(Imm(64), Fld(1, obj::timer));            // 019420 move.w #64,80(a1)
  op_move_w(Imm(2), Fld(1, obj::state));             // 019426 move.w #2,2(a1)
  tr_rts();                                          // 01942C rts
  return true;
}
void start_flash() {
  op_clr_b(Fld(1, obj::hidden));                     // 01942E clr.b 28(a1)
  op_bclr(Imm(FLAG_HURTS), Fld(1, obj::flags));      // 019432 bclr #4,39(a1)
  op_move_w(Imm(16), Fld(1, obj::timer));            // 019438 move.w #16,80(a1)
  op_move_w(Imm(3), Fld(1, obj::state));             // 01943E move.w #3,2(a1)
  tr_rts();                                          // 019444 rts
}
void start_hidden() {
  op_addq_b(1, Fld(1, obj::hidden));                 // 019446 addq.b #1,28(a1)
  op_bclr(Imm(FLAG_HURTS), Fld(1, obj::flags));      // 01944A bclr #4,39(a1)
  op_move_w(Imm(96), Fld(1, obj::timer));            // 019450 move.w #96,80(a1)
  op_move_w(Imm(4), Fld(1, obj::state));             // 019456 move.w #4,2(a1)
  tr_rts();                                          // 01945C rts
}

// The two flashing phases: flash, and when the timer has run out go on.
// False: the flash call unwinds.
bool flash_phase(uint32_t pc) {
  static CallSite flash;                             // +00 jsr obj_set_flash_phase
  if (tr_jsr(flash, pc, at::obj_set_flash_phase, pc + 6, tr_cyc_jsr(EA_ABSL))) return false;
  op_tst_w(Fld(1, obj::timer));                      // +06 tst.w 80(a1)
  return true;
}

}  // namespace

VXM_ROUTINE(0x019356, act_timed_barrier_update) {
  op_subq_w(1, Fld(1, obj::timer));                                        // 019356 subq.w #1,80(a1)
  uint32_t state_routine = state_table_target(rom::TIMED_BARRIER_STATES);  // 01935A-019360
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));                    // 019364 jmp $019368(pc,d0.w)
}

VXM_ROUTINE(0x019372, act_timed_barrier_setup) {
  op_move_l(Imm(0x00080040), Fld(1, obj::box_w));                      // 019372 move.l #$80040,54(a1)
  op_move_l(Imm(rom::TIMED_BARRIER_ANIM), Fld(1, obj::anim_script));   // 01937A move.l #$1945E,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                   // 019382 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                   // 019386 clr.w 32(a1)
  op_move_w(AbsW(ram::random_value), Dn(0));                           // 01938A move.w ($B05E).w,d0
  op_andi_w(3, Dn(0));                                                 // 01938E andi.w #3,d0
  if (br(CC_EQ)) {                                                     // 019392 beq.w $0193F0
    start_warning();
    return;
  }
  op_subq_w(1, Dn(0));                                                 // 019396 subq.w #1,d0
  if (br(CC_EQ)) {                                                     // 019398 beq.w $019408
    start_active();
    return;
  }
  op_subq_w(1, Dn(0));                                                 // 01939C subq.w #1,d0
  if (br(CC_EQ)) {                                                     // 01939E beq.w $01942E
    start_flash();
    return;
  }
  bra();                                                               // 0193A2 bra.w $019446
  start_hidden();
}

VXM_ROUTINE(0x0193A6, act_timed_barrier_warning) {
  if (!flash_phase(0x0193A6)) return;  // 0193A6-0193AC
  if (br(CC_MI)) {                     // 0193B0 bmi.w $019408
    start_active();
    return;
  }
  TR_RTS();                            // 0193B4 rts
}

VXM_ROUTINE(0x0193B6, act_timed_barrier_active) {
  // Holds back a player within 8 pixels either side, whatever its y.
  op_move_w(Fld(1, obj::x), Dn(0));           // 0193B6 move.w 6(a1),d0
  op_addi_w(8, Dn(0));                        // 0193BA addi.w #8,d0
  op_sub_w(AbsW(ram::player_x), Dn(0));       // 0193BE sub.w ($C006).w,d0
  op_cmpi_w(16, Dn(0));                       // 0193C2 cmpi.w #16,d0
  if (!br(CC_HI)) {                           // 0193C6 bhi.s $0193CC
    op_clr_l(AbsW(ram::player_x_vel));        // 0193C8 clr.l ($C00E).w
  }
  op_tst_w(Fld(1, obj::timer));               // 0193CC tst.w 80(a1)
  if (br(CC_MI)) {                            // 0193D0 bmi.w $01942E
    start_flash();
    return;
  }
  TR_RTS();                                   // 0193D4 rts
}

VXM_ROUTINE(0x0193D6, act_timed_barrier_flash) {
  if (!flash_phase(0x0193D6)) return;  // 0193D6-0193DC
  if (br(CC_MI)) {                     // 0193E0 bmi.w $019446
    start_hidden();
    return;
  }
  TR_RTS();                            // 0193E4 rts
}

VXM_ROUTINE(0x0193E6, act_timed_barrier_hidden) {
  op_tst_w(Fld(1, obj::timer));  // 0193E6 tst.w 80(a1)
  if (br(CC_MI)) {               // 0193EA bmi.w $0193F0
    start_warning();
    return;
  }
  TR_RTS();                      // 0193EE rts
}
