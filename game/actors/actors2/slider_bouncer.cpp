// The slider and the bouncer: harmful actors that cannot be destroyed and
// speed up toward decreasing x to 4 px/frame; the bouncer is also launched
// upward, falls and bounces off terrain. Both free their slot once left of
// the screen.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t BOUNCE_Y_VEL = 0xFFFA0000;  // -6.0
constexpr uint32_t BOUNCER_GRAVITY = 0x00003000;

// The frame's start, common to both: never destroyed (+62 := 0, +64 := -1),
// then the set-up on the first frame. True: this is the set-up frame (the
// init has run, or its call unwinds: `left` says which).
bool start_frame(uint32_t pc, bool& left) {
  left = false;
  op_clr_w(Fld(1, obj::damage));                                     // +00 clr.w 62(a1)
  op_move_w(Imm(0xFFFF), Fld(1, obj::hp));                           // +04 move.w #-1,64(a1)
  op_tst_w(Fld(1, obj::state));                                      // +0A tst.w 2(a1)
  if (br(CC_NE)) return false;                                       // +0E bne.w +1E
  static CallSite init;                                              // +12 jsr actor_init_left_runner
  left = tr_jsr(init, pc + 0x12, at::actor_init_left_runner, pc + 0x18, tr_cyc_jsr(EA_ABSL));
  return true;
}

// Left of the screen: the caller frees the slot, which ends the handler.
bool left_of_screen() {
  op_tst_w(Fld(1, obj::screen_x));                                   // +00 tst.w 40(a1)
  return !br(CC_PL);                                                 // +04 bpl.w +0A
}

}  // namespace

VXM_ROUTINE(0x01923C, act_slider_update) {
  bool left;
  if (start_frame(0x01923C, left)) {                                 // 01923C-01924E
    if (left) return;
    op_clr_l(Fld(1, obj::y_vel));                                    // 019254 clr.l 18(a1)
    TR_RTS();                                                        // 019258 rts
  }
  if (left_of_screen()) {                                            // 01925A-01925E
    TR_JMP_L(at::obj_clear_slot_a1);                                 // 019262 jmp obj_clear_slot_a1
  }
  TR_JSR_L(0x019268, at::actor_accel_left_runner);                   // 019268 jsr actor_accel_left_runner
  TR_RTS();                                                          // 01926E rts
}

VXM_ROUTINE(0x019270, act_bouncer_update) {
  bool left;
  if (start_frame(0x019270, left)) {                                 // 019270-019282
    if (left) return;
    // Launch speed: -6.0 less up to 255/128 from the random value.
    op_moveq(0, 0);                                                  // 019288 moveq #0,d0
    op_move_w(AbsW(ram::random_value), Dn(0));                       // 01928A move.w ($B05E).w,d0
    op_andi_w(0xFF00, Dn(0));                                        // 01928E andi.w #$FF00,d0
    op_lsl_l(1, 0);                                                  // 019292 lsl.l #1,d0
    op_move_l(Imm(BOUNCE_Y_VEL), Dn(1));                             // 019294 move.l #$FFFA0000,d1
    op_sub_l(Dn(0), Dn(1));                                          // 01929A sub.l d0,d1
    op_move_l(Dn(1), Fld(1, obj::y_vel));                            // 01929C move.l d1,18(a1)
    TR_RTS();                                                        // 0192A0 rts
  }
  if (left_of_screen()) {                                            // 0192A2-0192A6
    TR_JMP_L(at::obj_clear_slot_a1);                                 // 0192AA jmp obj_clear_slot_a1
  }
  TR_JSR_L(0x0192B0, at::terrain_probe_object);                      // 0192B0 jsr terrain_probe_object
  op_swap(2);                                                        // 0192B6 swap d2
  op_tst_w(Dn(2));                                                   // 0192B8 tst.w d2
  if (!br(CC_EQ)) {                                                  // 0192BA beq.s $0192D6
    // Touching terrain: back out of it and bounce.
    op_move_w(Imm(0x021D), Dn(7));                                   // 0192BC move.w #$021D,d7
    TR_JSR_L(0x0192C0, at::snd_request);                             // 0192C0 jsr snd_request
    op_move_l(Fld(1, obj::y_vel), Dn(0));                            // 0192C6 move.l 18(a1),d0
    op_sub_l(Dn(0), Fld(1, obj::y));                                 // 0192CA sub.l d0,10(a1)
    op_move_l(Imm(BOUNCE_Y_VEL), Fld(1, obj::y_vel));                // 0192CE move.l #$FFFA0000,18(a1)
  }
  TR_JSR_L(0x0192D6, at::actor_accel_left_runner);                   // 0192D6 jsr actor_accel_left_runner
  op_addi_l(BOUNCER_GRAVITY, Fld(1, obj::y_vel));                    // 0192DC addi.l #$3000,18(a1)
  TR_RTS();                                                          // 0192E4 rts
}
