// Steps that give a jointed part's counter a value at once: a fixed
// direction, the predecessor's direction (straight on or at a right angle),
// or the first byte of the step log; most place the part again, and two set
// its mirror flags from the predecessor's direction.
#include "game/actors/actors5/arm_work.h"

VXM_ROUTINE(0x026C6E, actor_counter_set_place_026c6e) {
  op_move_b(Imm(0xC0), Fld(1, obj::counter));            // 026C6E move.b #$C0,96(a1)
  op_moveq(2, 3);                                        // 026C74 moveq #2,d3
  TR_BRA(at::actor_place_on_arm);                        // 026C76 bra.w actor_place_on_arm
}

VXM_ROUTINE(0x026C7A, actor_counter_set) {
  op_move_b(Imm(0xC0), Fld(1, obj::counter));            // 026C7A move.b #$C0,96(a1)
  TR_RTS();                                              // 026C80 rts
}

VXM_ROUTINE(0x026CD2, actor_face_left_place_mirror) {
  op_move_b(Imm(1), Fld(1, obj::facing));                // 026CD2 move.b #1,26(a1)
  TR_TAIL(at::actor_place_mirror_by_predecessor, 0);     // falls into actor_place_mirror_by_predecessor
}

// Places at radius 2, then mirrors the part vertically while the predecessor
// points into the lower half ($81-$FF).
VXM_ROUTINE(0x026CD8, actor_place_mirror_by_predecessor) {
  op_moveq(2, 3);                                        // 026CD8 moveq #2,d3
  TR_BSR_W(0x026CDA, at::actor_place_on_arm);            // 026CDA bsr.w actor_place_on_arm
  op_cmpi_b(0x80, Fld(2, obj::counter));                 // 026CDE cmpi.b #$80,96(a2)
  if (br(CC_HI)) {                                       // 026CE4 bhi.s $026CEC
    op_move_b(Imm(1), Fld(1, obj::flip_v));              // 026CEC move.b #1,27(a1)
    TR_RTS();                                            // 026CF2 rts
  }
  op_clr_b(Fld(1, obj::flip_v));                         // 026CE6 clr.b 27(a1)
  TR_RTS();                                              // 026CEA rts
}

VXM_ROUTINE(0x026D62, actor_counter_from_log_first) {
  op_move_w(Imm(0), Dn(0));                              // 026D62 move.w #0,d0
  TR_TAIL(at::actor_counter_from_log, 0);                // falls into actor_counter_from_log
}

VXM_ROUTINE(0x026D66, actor_counter_from_log) {
  op_lea(AbsL(arm_work::STEP_LOG), 3);                   // 026D66 lea ($FF2874).l,a3
  op_move_b(Idx(3, tr_ext(0, false, 0)), Dn(1));         // 026D6C move.b 0(a3,d0.w),d1
  op_move_b(Dn(1), Fld(1, obj::counter));                // 026D70 move.b d1,96(a1)
  TR_RTS();                                              // 026D74 rts
}

VXM_ROUTINE(0x026D76, actor_counter_from_log_place) {
  op_move_w(Imm(0), Dn(0));                              // 026D76 move.w #0,d0
  TR_BSR_S(0x026D7A, at::actor_counter_from_log);        // 026D7A bsr.s actor_counter_from_log
  op_moveq(2, 3);                                        // 026D7C moveq #2,d3
  TR_BRA(at::actor_place_on_arm);                        // 026D7E bra.w actor_place_on_arm
}

VXM_ROUTINE(0x026D82, actor_counter_from_log_place_026d82) {
  op_move_w(Imm(0), Dn(0));                              // 026D82 move.w #0,d0
  TR_BSR_S(0x026D86, at::actor_counter_from_log);        // 026D86 bsr.s actor_counter_from_log
  op_moveq(2, 3);                                        // 026D88 moveq #2,d3
  TR_BRA(at::actor_place_on_arm);                        // 026D8A bra.w actor_place_on_arm
}

VXM_ROUTINE(0x026DB2, actor_counter_set_026db2) {
  op_move_b(Imm(0xC0), Fld(1, obj::counter));            // 026DB2 move.b #$C0,96(a1)
  TR_RTS();                                              // 026DB8 rts
}

VXM_ROUTINE(0x026DBA, actor_counter_from_predecessor_026dba) {
  op_move_b(Fld(2, obj::counter), Fld(1, obj::counter)); // 026DBA move.b 96(a2),96(a1)
  op_moveq(4, 3);                                        // 026DC0 moveq #4,d3
  TR_BRA(at::actor_place_on_arm);                        // 026DC2 bra.w actor_place_on_arm
}

VXM_ROUTINE(0x026E22, actor_counter_set_place_026e22) {
  op_move_b(Imm(0xA0), Fld(1, obj::counter));            // 026E22 move.b #$A0,96(a1)
  op_moveq(4, 3);                                        // 026E28 moveq #4,d3
  TR_BRA(at::actor_place_on_arm);                        // 026E2A bra.w actor_place_on_arm
}

VXM_ROUTINE(0x026E2E, actor_counter_set_place_026e2e) {
  op_move_b(Imm(0xE0), Fld(1, obj::counter));            // 026E2E move.b #$E0,96(a1)
  op_moveq(4, 3);                                        // 026E34 moveq #4,d3
  TR_BRA(at::actor_place_on_arm);                        // 026E36 bra.w actor_place_on_arm
}

VXM_ROUTINE(0x026F96, actor_counter_from_predecessor_026f96) {
  op_move_b(Fld(2, obj::counter), Dn(0));                // 026F96 move.b 96(a2),d0
  op_subi_b(0x40, Dn(0));                                // 026F9A subi.b #$40,d0
  op_move_b(Dn(0), Fld(1, obj::counter));                // 026F9E move.b d0,96(a1)
  op_moveq(4, 3);                                        // 026FA2 moveq #4,d3
  TR_BRA(at::actor_place_on_arm);                        // 026FA4 bra.w actor_place_on_arm
}

VXM_ROUTINE(0x026FA8, actor_counter_from_predecessor_026fa8) {
  op_move_b(Fld(2, obj::counter), Dn(0));                // 026FA8 move.b 96(a2),d0
  op_move_b(Dn(0), Fld(1, obj::counter));                // 026FAC move.b d0,96(a1)
  op_moveq(4, 3);                                        // 026FB0 moveq #4,d3
  TR_BRA(at::actor_place_on_arm);                        // 026FB2 bra.w actor_place_on_arm
}

VXM_ROUTINE(0x026FB6, actor_counter_from_predecessor_026fb6) {
  op_move_b(Fld(2, obj::counter), Dn(0));                // 026FB6 move.b 96(a2),d0
  op_addi_b(0x40, Dn(0));                                // 026FBA addi.b #$40,d0
  op_move_b(Dn(0), Fld(1, obj::counter));                // 026FBE move.b d0,96(a1)
  op_moveq(4, 3);                                        // 026FC2 moveq #4,d3
  TR_BRA(at::actor_place_on_arm);                        // 026FC4 bra.w actor_place_on_arm
}
