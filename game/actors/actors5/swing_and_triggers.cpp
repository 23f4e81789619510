// The swing of a step object's counter between $80 and $00 through the lower
// half, eight states with a pause at each end, run while the swing word is
// set; and the trigger steps that raise the swing and touch words.
#include "game/actors/actors5/arm_work.h"

namespace {

constexpr uint16_t SWING_SOUND = 0x042A;
constexpr uint8_t PAUSE_FRAMES = 16;
constexpr int SOLID_MARK = 5;  // obj.events bit the manager clears for solid objects

// The swing entries differ only in the slot whose contact mark gates the sound.
void swing_gate(uint32_t gate_slot) {
  op_lea(AbsL(gate_slot), 3);                            // +00 lea (slot).l,a3
  op_tst_w(AbsL(arm_work::SWING_RUN));                   // +06 tst.w ($FF2800).l
}

}  // namespace

VXM_ROUTINE(0x026A18, actor_swing_c700) {
  swing_gate(slot::address(14));                         // 026A18
  if (br(CC_EQ)) TR_BRA(at::actor_swing_idle);           // 026A24 beq.s actor_swing_idle
  TR_BRA(at::actor_swing_step);                          // 026A26 bra.s actor_swing_step
}

VXM_ROUTINE(0x026A28, actor_swing_d480) {
  swing_gate(slot::address(41));                         // 026A28
  if (br(CC_EQ)) TR_BRA(at::actor_swing_idle);           // 026A34 beq.s actor_swing_idle
  TR_BRA(at::actor_swing_step);                          // 026A36 bra.s actor_swing_step
}

VXM_ROUTINE(0x026A38, actor_swing_c200) {
  swing_gate(slot::address(4));                          // 026A38
  if (br(CC_EQ)) TR_BRA(at::actor_swing_idle);           // 026A44 beq.s actor_swing_idle
  TR_TAIL(at::actor_swing_step, 0);                      // falls into actor_swing_step
}

// Moves the counter first, so the state tests the moved value.
VXM_ROUTINE(0x026A46, actor_swing_step) {
  op_move_b(Fld(1, obj::swing_step), Dn(0));             // 026A46 move.b 86(a1),d0
  op_add_b(Dn(0), Fld(1, obj::counter));                 // 026A4A add.b d0,96(a1)
  op_move_w(Fld(1, obj::substate), Dn(0));               // 026A4E move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                // 026A52 add.w d0,d0
  op_move_w(PcTable(rom::SWING_STATE_TABLE, 0), Dn(0));  // 026A54 move.w $026A5E(pc,d0.w),d0
  TR_JMP_COMPUTED(rom::SWING_STATE_TABLE + tr_sx16(tr_d(0)),  // 026A58 jmp $026A5E(pc,d0.w)
                  tr_cyc_jmp(EA_PCD8X));
}

VXM_ROUTINE(0x026A5C, actor_swing_idle) {
  TR_RTS();                                              // 026A5C rts
}

namespace {

// The next state and its step, once a pause or a run has ended.
void swing_next(uint8_t next_step) {
  op_addq_w(1, Fld(1, obj::substate));                   // +00 addq.w #1,4(a1)
  op_move_b(Imm(next_step), Fld(1, obj::swing_step));    // +04 move.b #step,86(a1)
}

// A run ends when the counter has passed its mark (20 bytes).
void swing_run_end(uint8_t mark, int cc_stay, uint8_t next_step) {
  op_cmpi_b(mark, Fld(1, obj::counter));                 // +00 cmpi.b #mark,96(a1)
  if (br(cc_stay)) return;                               // +06 bcs.s / bhi.s +12 (rts)
  swing_next(next_step);                                 // +08
}                                                        // +12 rts

// At an end of the swing: stop and start the pause.
void swing_stop() {
  op_move_b(Imm(0), Fld(1, obj::swing_step));            // +00 move.b #0,86(a1)
  op_move_b(Imm(PAUSE_FRAMES), Fld(1, obj::swing_timer));  // +06 move.b #16,99(a1)
}

}  // namespace

VXM_ROUTINE(0x026A6E, actor_swing_wait_out) {
  op_subq_b(1, Fld(1, obj::swing_timer));                // 026A6E subq.b #1,99(a1)
  if (br(CC_NE)) TR_RTS();                               // 026A72 bne.s $026A80
  TR_BSR_S(0x026A74, at::actor_swing_sound);             // 026A74 bsr.s actor_swing_sound
  swing_next(1);                                         // 026A76
  TR_RTS();                                              // 026A80 rts
}

VXM_ROUTINE(0x026A84, actor_swing_sound) {
  op_btst(Imm(SOLID_MARK), Fld(3, obj::events));              // 026A84 btst #5,38(a3)
  if (br(CC_EQ)) TR_RTS();                               // 026A8A beq.s $026A96
  op_move_w(Imm(SWING_SOUND), Dn(7));                    // 026A8C move.w #$042A,d7
  TR_JSR_L(0x026A90, at::snd_request);                   // 026A90 jsr snd_request
  TR_RTS();                                              // 026A96 rts
}

VXM_ROUTINE(0x026A98, actor_swing_ease_out) {
  swing_run_end(0x90, CC_CS, 2);                         // 026A98
  TR_RTS();                                              // 026AAA rts
}

VXM_ROUTINE(0x026AAC, actor_swing_run_out) {
  swing_run_end(0xF0, CC_CS, 1);                         // 026AAC
  TR_RTS();                                              // 026ABE rts
}

VXM_ROUTINE(0x026AC0, actor_swing_settle_out) {
  op_tst_b(Fld(1, obj::counter));                        // 026AC0 tst.b 96(a1)
  if (br(CC_NE)) TR_RTS();                               // 026AC4 bne.s $026AD6
  op_addq_w(1, Fld(1, obj::substate));                   // 026AC6 addq.w #1,4(a1)
  swing_stop();                                          // 026ACA
  TR_RTS();                                              // 026AD6 rts
}

VXM_ROUTINE(0x026AD8, actor_swing_wait_back) {
  op_subq_b(1, Fld(1, obj::swing_timer));                // 026AD8 subq.b #1,99(a1)
  if (br(CC_NE)) TR_RTS();                               // 026ADC bne.s $026AEA
  TR_BSR_S(0x026ADE, at::actor_swing_sound);             // 026ADE bsr.s actor_swing_sound
  swing_next(0xFF);                                      // 026AE0
  TR_RTS();                                              // 026AEA rts
}

VXM_ROUTINE(0x026AEC, actor_swing_ease_back) {
  swing_run_end(0xF0, CC_HI, 0xFE);                      // 026AEC
  TR_RTS();                                              // 026AFE rts
}

VXM_ROUTINE(0x026B00, actor_swing_run_back) {
  swing_run_end(0x90, CC_HI, 0xFF);                      // 026B00
  TR_RTS();                                              // 026B12 rts
}

VXM_ROUTINE(0x026B14, actor_swing_settle_back) {
  op_cmpi_b(0x80, Fld(1, obj::counter));                 // 026B14 cmpi.b #$80,96(a1)
  if (br(CC_NE)) TR_RTS();                               // 026B1A bne.s $026B2C
  op_clr_w(Fld(1, obj::substate));                       // 026B1C clr.w 4(a1)
  swing_stop();                                          // 026B20
  TR_RTS();                                              // 026B2C rts
}

VXM_ROUTINE(0x026B36, actor_trigger_events_2800) {
  op_btst(Imm(SOLID_MARK), Fld(1, obj::events));              // 026B36 btst #5,38(a1)
  if (br(CC_EQ)) TR_RTS();                               // 026B3C beq.s $026B46
  op_move_w(Imm(1), AbsL(arm_work::SWING_RUN));          // 026B3E move.w #1,($FF2800).l
  TR_RTS();                                              // 026B46 rts
}

// The touch steps raise their word while the object overlaps the player.
VXM_ROUTINE(0x026B48, actor_trigger_touch_2802) {
  TR_JSR_L(0x026B48, at::obj_touch_player);              // 026B48 jsr obj_touch_player
  if (!br(CC_CC)) TR_RTS();                              // 026B4E bcc.s $026B52 / 026B50 rts
  op_move_w(Imm(1), AbsL(arm_work::TOUCH_A));            // 026B52 move.w #1,($FF2802).l
  TR_RTS();                                              // 026B5A rts
}

VXM_ROUTINE(0x026B5C, actor_trigger_touch_2804) {
  TR_JSR_L(0x026B5C, at::obj_touch_player);              // 026B5C jsr obj_touch_player
  if (!br(CC_CC)) TR_RTS();                              // 026B62 bcc.s $026B66 / 026B64 rts
  op_move_w(Imm(1), AbsL(arm_work::TOUCH_B));            // 026B66 move.w #1,($FF2804).l
  TR_RTS();                                              // 026B6E rts
}
