// The walker's ambush: it hides behind the foreground until the player comes
// within 80 pixels, leaps up and away, is armed once it is clear of the
// ground, and charges after landing. A second state starts the walker
// half-way, already in the air.
#include "game/actors/actors8/walker_moves.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t WATCH_RANGE = 80;           // -80 <= dx < 80 springs the ambush
constexpr uint32_t LEAP_Y_SPEED = 0xFFF98000;  // -6.5
constexpr uint32_t LEAP_X_SPEED = 0x00058000;  // 5.5 away from the player
constexpr uint32_t GRAVITY = 0x6000;

// From $031390: the hiding set-up after its priority write.
void hide_rest() {
  op_move_l(Imm(rom::WALKER_RUN_ANIM), Fld(1, obj::anim_script));  // 031390 move.l #$00031948,34(a1)
  op_clr_l(Fld(1, obj::anim_timer));                           // 031398 clr.l 30(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 03139C addq.w #1,4(a1)
}

// From $0313A4: the watch after its load of the player's x. Answers whether
// the player is in range (the leap follows).
bool watch_rest() {
  op_sub_w(Fld(1, obj::x), Dn(0));                             // 0313A4 sub.w 6(a1),d0
  op_addi_w(WATCH_RANGE, Dn(0));                               // 0313A8 addi.w #80,d0
  op_cmpi_w(2 * WATCH_RANGE, Dn(0));                           // 0313AC cmpi.w #160,d0
  if (br(CC_CC)) return false;                                 // 0313B0 bcc.s actor_ambush_return
  walker_jump_animation();                                            // 0313B2-0313C2
  return true;
}

}  // namespace

VXM_ROUTINE(0x031374, actor_ambush_dispatch) {
  jump_by_substate(rom::WALKER_AMBUSH_SUBSTATES);  // 031374-03137E
}

// The substate table's first word, decoded as code: nothing reaches it; it
// goes on as the hiding set-up after the priority write.
VXM_ROUTINE(0x031382, actor_ambush_stray_a) {
  hide_rest();
  TR_TAIL(at::actor_ambush_watch, 0);
}

VXM_ROUTINE(0x03138A, actor_ambush_hide) {
  op_move_b(Imm(0), Fld(1, obj::priority));                    // 03138A move.b #0,24(a1)
  hide_rest();                                                 // 031390-03139C
  TR_TAIL(at::actor_ambush_watch, 0);                          // runs on into actor_ambush_watch
}

// Inside the hiding set-up's clr.l: nothing reaches it; it goes on as the
// watch after the player's x is loaded.
VXM_ROUTINE(0x03139A, actor_ambush_stray_b) {
  op_move_w(AbsW(ram::player_x), Dn(0));
  if (!watch_rest()) TR_TAIL(at::actor_ambush_return, 0);
  TR_TAIL(at::actor_ambush_leap, 0);
}

VXM_ROUTINE(0x0313A0, actor_ambush_watch) {
  op_move_w(AbsW(ram::player_x), Dn(0));                       // 0313A0 move.w ($C006).w,d0
  if (!watch_rest()) TR_TAIL(at::actor_ambush_return, 0);      // 0313A4-0313B0
  TR_TAIL(at::actor_ambush_leap, 0);                           // runs on into actor_ambush_leap
}

VXM_ROUTINE(0x0313CA, actor_ambush_leap) {
  op_clr_w(Fld(1, obj::anim_timer));                           // 0313CA clr.w 30(a1)
  op_move_l(Imm(LEAP_Y_SPEED), Fld(1, obj::y_vel));            // 0313CE move.l #$FFF98000,18(a1)
  op_ori_w(0x0001, Fld(1, obj::events));                       // 0313D6 ori.w #$0001,38(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 0313DC addq.w #1,4(a1)
  TR_BSR_W(0x0313E0, at::obj_compare_x_with_player);           // 0313E0 bsr.w obj_compare_x_with_player
  if (br(CC_CC)) TR_TAIL(at::actor_ambush_leap_right, 0);      // 0313E4 bcc.s actor_ambush_leap_right
  op_move_l(Imm(-LEAP_X_SPEED), Fld(1, obj::x_vel));           // 0313E6 move.l #$FFFA8000,14(a1)
  op_clr_b(Fld(1, obj::facing));                               // 0313EE clr.b 26(a1)
  TR_BRA(at::actor_ambush_return);                             // 0313F2 bra.s actor_ambush_return
}

VXM_ROUTINE(0x0313F4, actor_ambush_leap_right) {
  op_move_l(Imm(LEAP_X_SPEED), Fld(1, obj::x_vel));            // 0313F4 move.l #$00058000,14(a1)
  op_move_b(Imm(1), Fld(1, obj::facing));                      // 0313FC move.b #1,26(a1)
  TR_TAIL(at::actor_ambush_return, 0);                         // runs on into actor_ambush_return
}

VXM_ROUTINE(0x031402, actor_ambush_return) {
  TR_RTS();                                                    // 031402 rts
}

VXM_ROUTINE(0x031404, actor_ambush_emerge) {
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                      // 031404 addi.l #$6000,18(a1)
  TR_JSR_L(0x03140C, at::terrain_probe_below_object);          // 03140C jsr terrain_probe_below_object
  op_tst_w(Dn(2));                                             // 031412 tst.w d2
  if (br(CC_NE)) TR_RTS();                                     // 031414 bne.s $03142A
  op_clr_l(Fld(1, obj::damage));                               // 031416 clr.l 62(a1)
  op_ori_w(0x0050, Fld(1, obj::events));                       // 03141A ori.w #$0050,38(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                 // 031420 move.b #$FF,24(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 031426 addq.w #1,4(a1)
  TR_RTS();                                                    // 03142A rts
}

VXM_ROUTINE(0x03142C, actor_ambush_fall) {
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                      // 03142C addi.l #$6000,18(a1)
  TR_JSR_L(0x031434, at::actor_probe_next_x);                  // 031434 jsr actor_probe_next_x
  if (!br(CC_CC)) op_clr_l(Fld(1, obj::x_vel));                // 03143A bcc.s $031440 / 03143C clr.l 14(a1)
  switch (walker_land(0x031440, LAND_CLASS_0_1)) {             // 031440-031452
    case LANDING_UNWIND: return;
    case LANDING_NONE: TR_RTS();                               // 031462 rts
    case LANDED: break;
  }
  op_move_w(Imm(7), Fld(1, obj::state));                       // 031458 move.w #7,2(a1)
  op_clr_w(Fld(1, obj::substate));                             // 03145E clr.w 4(a1)
  TR_RTS();                                                    // 031462 rts
}

VXM_ROUTINE(0x031464, actor_ambush_enter_fall) {
  op_ori_w(0x0001, Fld(1, obj::events));                       // 031464 ori.w #$0001,38(a1)
  op_clr_l(Fld(1, obj::anim_timer));                           // 03146A clr.l 30(a1)
  walker_jump_animation();                                            // 03146E-03147E
  TR_BSR_W(0x031486, at::obj_compare_x_with_player);           // 031486 bsr.w obj_compare_x_with_player
  op_moveq(0, 0);                                              // 03148A moveq #0,d0
  op_roxl_b(1, 0);                                             // 03148C roxl.b #1,d0
  op_move_b(Dn(0), Fld(1, obj::facing));                       // 03148E move.b d0,26(a1)
  op_move_w(Imm(15), Fld(1, obj::state));                      // 031492 move.w #15,2(a1)
  op_move_w(Imm(2), Fld(1, obj::substate));                    // 031498 move.w #2,4(a1)
  TR_BRA(at::actor_ambush_dispatch);                           // 03149E bra.w actor_ambush_dispatch
}
