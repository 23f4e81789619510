// The stage exit trigger (type 240): an invisible box that ends the stage
// when the player touches it. The player is parked, stage_id takes the
// trigger's destination and the stage-end step of the in-game sequence
// loads that stage. Two more types carry a fixed destination into it.
#include "actors1_common.h"

// Destination 6: becomes a trigger from the next frame on.
VXM_ROUTINE(0x014E4E, actor_stage_exit_to_6) {
  op_move_w(Imm(6), Fld(1, exit_trigger::destination));       // 014E4E move.w #6,80(a1)
  op_move_w(Imm(240), Fld(1, obj::type));                     // 014E54 move.w #$00F0,0(a1)
  TR_RTS();                                                   // 014E5A rts
}

// Destination 7, and the trigger at once; the own type stays, so this entry
// writes the destination again every frame.
VXM_ROUTINE(0x015056, actor_stage_exit_to_7) {
  op_move_w(Imm(7), Fld(1, exit_trigger::destination));       // 015056 move.w #7,80(a1)
  TR_TAIL(at::actor_stage_exit_trigger, 0);                   // runs on into the trigger at $01505C
}

VXM_ROUTINE(0x01505C, actor_stage_exit_trigger) {
  op_tst_w(Fld(1, obj::state));                               // 01505C tst.w 2(a1)
  if (br(CC_EQ)) {                                            // 015060 bne.s $015082
    op_move_b(Imm(1), Fld(1, obj::hidden));                   // 015062 move.b #1,28(a1)
    op_bset(Imm(1), Fld(1, obj::flags));                      // 015068 bset #1,39(a1)
    op_move_b(Imm(0xFF), Fld(1, obj::priority));              // 01506E move.b #$FF,24(a1)
    op_move_l(Imm(0x00080018), Fld(1, obj::box_w));           // 015074 move.l #$00080018,54(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                    // 01507C move.w #1,2(a1)
  }
  TR_JSR_L(0x015082, at::obj_touch_player_box);               // 015082 jsr obj_touch_player_box
  if (!br(CC_CC)) TR_RTS();                                   // 015088 bcc.s $01508C / 01508A rts
  op_move_w(Imm(30), AbsW(ram::player_state));                // 01508C move.w #30,($C002).w
  op_clr_l(AbsW(ram::player_x_vel));                          // 015092 clr.l ($C00E).w
  op_clr_l(AbsW(ram::player_y_vel));                          // 015096 clr.l ($C012).w
  op_move_b(Imm(1), AbsW(ram::player_hidden));                // 01509A move.b #1,($C01C).w
  op_move_w(Fld(1, exit_trigger::destination), AbsW(ram::stage_id));  // 0150A0 move.w 80(a1),($FB12).w
  op_move_w(Imm(1), AbsW(ram::stage_end_status));             // 0150A6 move.w #1,($B02C).w
  TR_JMP_L(at::obj_clear_slot_a1);                            // 0150AC jmp obj_clear_slot_a1
}
