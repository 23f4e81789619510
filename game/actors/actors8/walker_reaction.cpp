// The walker's reaction to how it and the player face each other: a chain of
// short substate routines (turn, pause, hop on the spot, a volley of thrown
// objects) that ends in the charge or the trek. Several run on into the next
// in the same frame, which fixes the substate numbers the ROM table holds.
#include "game/actors/actors8/walker_moves.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t PAUSE_FRAMES = 40;
constexpr uint16_t THROW_FRAMES = 30;
constexpr uint16_t THROWN_WORD = 0x14;   // the thrown object's word +80
constexpr uint32_t CHARGE_SPEED = 0x00029000;

}  // namespace

VXM_ROUTINE(0x030B84, actor_react_dispatch) {
  jump_by_substate(rom::WALKER_REACT_SUBSTATES);  // 030B84-030B8E
}

VXM_ROUTINE(0x030BAE, actor_react_face_1) {
  op_move_b(Imm(1), Fld(1, obj::facing));                      // 030BAE move.b #1,26(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 030BB4 addq.w #1,4(a1)
  TR_RTS();                                                    // 030BB8 rts
}

VXM_ROUTINE(0x030BBA, actor_react_face_0) {
  op_clr_b(Fld(1, obj::facing));                               // 030BBA clr.b 26(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 030BBE addq.w #1,4(a1)
  TR_RTS();                                                    // 030BC2 rts
}

VXM_ROUTINE(0x030BC4, actor_react_skip_to_pause) {
  op_move_w(Imm(3), Fld(1, obj::substate));                    // 030BC4 move.w #3,4(a1)
  TR_TAIL(at::actor_react_pause_start, 0);                     // runs on into actor_react_pause_start
}

VXM_ROUTINE(0x030BCA, actor_react_pause_start) {
  op_move_w(Imm(PAUSE_FRAMES), Fld(1, walker::wait));          // 030BCA move.w #40,96(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 030BD0 addq.w #1,4(a1)
  TR_TAIL(at::actor_react_pause, 0);                           // runs on into actor_react_pause
}

VXM_ROUTINE(0x030BD4, actor_react_pause) {
  op_subq_w(1, Fld(1, walker::wait));                          // 030BD4 subq.w #1,96(a1)
  if (br(CC_NE)) TR_RTS();                                     // 030BD8 bne.s $030BDE
  op_addq_w(1, Fld(1, obj::substate));                         // 030BDA addq.w #1,4(a1)
  TR_RTS();                                                    // 030BDE rts
}

VXM_ROUTINE(0x030BE0, actor_react_hop_start) {
  op_move_l(Imm(0xFFFA0000), Fld(1, obj::y_vel));              // 030BE0 move.l #$FFFA0000,18(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 030BE8 addq.w #1,4(a1)
  TR_TAIL(at::actor_react_hop, 0);                             // runs on into actor_react_hop
}

VXM_ROUTINE(0x030BEC, actor_react_hop) {
  op_addi_l(0xC000, Fld(1, obj::y_vel));                       // 030BEC addi.l #$C000,18(a1)
  if (br(CC_MI)) TR_RTS();                                     // 030BF4 bmi.s $030C12
  switch (walker_land(0x030BF6, LAND_FLAT_KINDS)) {            // 030BF6-030C08
    case LANDING_UNWIND: return;
    case LANDING_NONE: TR_RTS();                               // 030C12 rts
    case LANDED: break;
  }
  op_addq_w(1, Fld(1, obj::substate));                         // 030C0E addq.w #1,4(a1)
  TR_RTS();                                                    // 030C12 rts
}

VXM_ROUTINE(0x030C14, actor_goto_state_10) {
  op_move_w(Imm(10), Fld(1, obj::state));                      // 030C14 move.w #10,2(a1)
  op_clr_w(Fld(1, obj::substate));                             // 030C1A clr.w 4(a1)
  TR_RTS();                                                    // 030C1E rts
}

VXM_ROUTINE(0x030C20, actor_goto_state_7) {
  op_move_w(Imm(7), Fld(1, obj::state));                       // 030C20 move.w #7,2(a1)
  op_clr_w(Fld(1, obj::substate));                             // 030C26 clr.w 4(a1)
  TR_RTS();                                                    // 030C2A rts
}

VXM_ROUTINE(0x030C2C, actor_react_throw_enter) {
  op_move_w(Imm(12), Fld(1, obj::substate));                   // 030C2C move.w #12,4(a1)
  TR_TAIL(at::actor_react_throw_start, 0);                     // runs on into actor_react_throw_start
}

VXM_ROUTINE(0x030C32, actor_react_throw_start) {
  op_move_l(Imm(rom::WALKER_THROW_ANIM), Fld(1, obj::anim_script));  // 030C32 move.l #$000319C2,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                           // 030C3A clr.w 30(a1)
  op_move_w(Imm(THROW_FRAMES), Fld(1, walker::wait));          // 030C3E move.w #30,96(a1)
  op_addq_w(1, Fld(1, obj::substate));                         // 030C44 addq.w #1,4(a1)
  TR_TAIL(at::actor_react_throw, 0);                           // runs on into actor_react_throw
}

VXM_ROUTINE(0x030C48, actor_react_throw) {
  op_moveq(3, 0);                                              // 030C48 moveq #3,d0
  op_and_w(AbsW(ram::frame_counter), Dn(0));                   // 030C4A and.w ($B000).w,d0
  if (!br(CC_NE)) {                                            // 030C4E bne.s $030C5C
    op_moveq(THROWN_WORD, 5);                                  // 030C50 moveq #$14,d5
    op_moveq(0x20, 6);                                         // 030C52 moveq #$20,d6
    op_moveq(-0x10, 7);                                        // 030C54 moveq #-$10,d7
    TR_JSR_L(0x030C56, at::obj_spawn_type21_thrown);           // 030C56 jsr obj_spawn_type21_thrown
  }
  op_subq_w(1, Fld(1, walker::wait));                          // 030C5C subq.w #1,96(a1)
  if (br(CC_NE)) TR_RTS();                                     // 030C60 bne.s $030C86
  op_move_w(Imm(7), Fld(1, obj::state));                       // 030C62 move.w #7,2(a1)
  op_clr_w(Fld(1, obj::substate));                             // 030C68 clr.w 4(a1)
  TR_JSR_L(0x030C6C, at::obj_compare_x_with_player);           // 030C6C jsr obj_compare_x_with_player
  if (!br(CC_CS)) {                                            // 030C72 bcs.s $030C7E
    op_move_l(Imm(-CHARGE_SPEED), Fld(1, obj::x_vel));         // 030C74 move.l #$FFFD7000,14(a1)
    TR_RTS();                                                  // 030C7C rts
  }
  op_move_l(Imm(CHARGE_SPEED), Fld(1, obj::x_vel));            // 030C7E move.l #$00029000,14(a1)
  TR_RTS();                                                    // 030C86 rts
}
