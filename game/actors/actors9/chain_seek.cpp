// The chained leader's seek: placed at x -80 on the line, it would steer at
// the player with an angle offset stepped each frame, but with the offset
// it stores both steering substates hand over on their first frame, so the
// leader stops where it was placed, pauses 61 frames and goes to state 2.
// Beside the routines stand the entries that the dispatch words and the
// middle of instructions decode to; nothing reaches them.
#include "chain_common.h"

using namespace chain_actor;

namespace {

constexpr uint32_t AIM_OFFSET = 0x00100000;       // 16 directions
constexpr uint32_t SEEK_RATE = 0x00600000;        // speed 96 in the word at +120
constexpr uint32_t SEEK_RING_SHIFT = 0xFFFE8000;  // -1.5
constexpr uint16_t PAUSE_FRAMES = 60;
constexpr uint32_t AIM_IN_LIMIT = 0x00080000;
constexpr uint32_t AIM_OUT_LIMIT = 0x00180000;
constexpr uint32_t EXIT_STEP = 0x6000;
constexpr uint16_t NEXT_STATE = 2;

// $03205A-$032087 from the track x on: the rest of the placing.
void start_from_track_x() {
  op_move_l(Imm(START_X), Fld(1, chain::track_x));               // 03205A move.l #$FFB00000,100(a1)
  op_move_l(Imm(LINE_Y), Fld(1, obj::y));                        // 032062 move.l #$00A00000,10(a1)
  op_move_l(Imm(AIM_OFFSET), Fld(1, chain::aim_offset));         // 03206A move.l #$00100000,84(a1)
  op_move_l(Imm(SEEK_RATE), Fld(1, chain::rate));                // 032072 move.l #$00600000,120(a1)
  op_move_l(Imm(SEEK_RING_SHIFT), Fld(1, chain::ring_shift));    // 03207A move.l #$FFFE8000,108(a1)
  op_move_w(Imm(PAUSE_FRAMES), Fld(1, chain::counter));          // 032082 move.w #60,96(a1)
}

// $032088-$032091: the facing and on into the first steering substate.
void start_tail() {
  op_move_b(Imm(1), Fld(1, obj::facing));                        // 032088 move.b #1,26(a1)
  op_addq_w(1, Fld(1, obj::substate));                           // 03208E addq.w #1,4(a1)
  TR_TAIL(at::actor_chain_seek_aim_in, 0);                       // runs on into $032092
}

// The player's and the leader's pixel words for math_direction.
void load_aim_words() {
  op_move_w(AbsW(ram::player_x), Dn(4));                         // +0 move.w ($C006).w,d4
  op_move_w(AbsW(ram::player_y), Dn(5));                         // +4 move.w ($C00A).w,d5
  op_move_w(Fld(1, chain::track_x), Dn(6));                      // +8 move.w 100(a1),d6
  op_move_w(Fld(1, obj::y), Dn(7));                              // +12 move.w 10(a1),d7
}

// $0320B8-$0320BF: the offset comes off the direction, then the in-step.
void aim_in_offset() {
  op_sub_w(Fld(1, chain::aim_offset), Dn(4));                    // 0320B8 sub.w 84(a1),d4
  op_andi_w(63, Dn(4));                                          // 0320BC andi.w #63,d4
  TR_TAIL(at::actor_chain_seek_in_step, 0);                      // runs on into $0320C0
}

// $0320A2-$0320B7 from the bias of the chosen word on.
void aim_in_from_bias(int first_biased) {
  bias_direction_words(first_biased);                            // 0320A2-0320B1 addi.w #$2000,d4-d7
  TR_JSR_L(0x0320B2, at::math_direction);                        // 0320B2 jsr math_direction
  aim_in_offset();
}

// $032136-$032145: the steering velocity, then the common end.
void steer_store() {
  store_velocity_x16();                                          // 032136-032141
  TR_BRA(at::actor_chain_leader_end);                            // 032142 bra.w actor_chain_leader_end
}

}  // namespace

VXM_ROUTINE(0x03203A, actor_chain_seek) {
  jump_by_substate(rom::CHAIN_SEEK_TABLE);                       // 03203A-032047
}

// Strays: the jump's last word and the table words read as instructions.
VXM_ROUTINE(0x032046, actor_chain_stray_032046) {
  op_ori_b(0x0A, Dn(2));                                         // 032046 ori.b #$0A,d2
  op_ori_w(0x00A6, An(2));                                       // 03204A ori.w #$00A6,a2
  TR_TAIL(at::actor_chain_stray_03204E, 0);                      // runs on into $03204E
}

VXM_ROUTINE(0x032048, actor_chain_stray_032048) {
  op_ori_b(0x4A, An(2));                                         // 032048 ori.b #$4A,a2
  op_ori_l(0x0102012E, PreDec(6));                               // 03204C ori.l #$0102012E,-(a6)
  TR_TAIL(at::actor_chain_seek_start, 0);                        // runs on into $032052
}

VXM_ROUTINE(0x03204E, actor_chain_stray_03204E) {
  op_btst(Dn(0), Dn(2));                                         // 03204E btst d0,d2
  op_btst(Dn(0), Disp(6, 0x237C));                               // 032050 btst d0,$237C(a6)
  TR_ILLEGAL(0x032054, 0xFFB0);                                  // 032054 dc.w $FFB0
}

VXM_ROUTINE(0x032052, actor_chain_seek_start) {
  op_move_l(Imm(START_X), Fld(1, obj::x));                       // 032052 move.l #$FFB00000,6(a1)
  start_from_track_x();
  start_tail();
}

VXM_ROUTINE(0x032058, actor_chain_stray_032058) {
  op_ori_b(0x7C, Dn(6));                                         // 032058 ori.b #$7C,d6
  TR_ILLEGAL(0x03205C, 0xFFB0);                                  // 03205C dc.w $FFB0
}

// Stray: the pause count's word read as ORI to CCR; the set-up goes on.
VXM_ROUTINE(0x032084, actor_chain_stray_032084) {
  op_ori_ccr(0x60);                                              // 032084 ori #$60,ccr
  start_tail();
}

VXM_ROUTINE(0x032092, actor_chain_seek_aim_in) {
  load_aim_words();                                              // 032092-0320A1
  aim_in_from_bias(4);
}

VXM_ROUTINE(0x03209C, actor_chain_stray_03209C) {
  op_ori_w(0x3E29, PreDec(4));                                   // 03209C ori.w #$3E29,-(a4)
  op_ori_b(0x44, An(2));                                         // 0320A0 ori.b #$44,a2
  op_move_l(Dn(0), Dn(0));                                       // 0320A4 move.l d0,d0
  aim_in_from_bias(5);
}

VXM_ROUTINE(0x0320A8, actor_chain_stray_0320A8) {
  op_move_l(Dn(0), Dn(0));                                       // 0320A8 move.l d0,d0
  aim_in_from_bias(6);
}

VXM_ROUTINE(0x0320AC, actor_chain_stray_0320AC) {
  op_move_l(Dn(0), Dn(0));                                       // 0320AC move.l d0,d0
  aim_in_from_bias(7);
}

VXM_ROUTINE(0x0320B4, actor_chain_stray_0320B4) {
  op_ori_b(0xB4, Dn(0));                                         // 0320B4 ori.b #$B4,d0
  aim_in_offset();
}

// With the offset the start stores, the first step already hands over.
VXM_ROUTINE(0x0320C0, actor_chain_seek_in_step) {
  op_subq_l(1, Fld(1, chain::aim_offset));                       // 0320C0 subq.l #1,84(a1)
  op_cmpi_l(AIM_IN_LIMIT, Fld(1, chain::aim_offset));            // 0320C4 cmpi.l #$00080000,84(a1)
  if (br(CC_GE)) TR_TAIL(at::actor_chain_seek_to_out, 0);        // 0320CC bge.w actor_chain_seek_to_out
  op_move_w(Fld(1, chain::rate), Dn(5));                         // 0320D0 move.w 120(a1),d5
  TR_JSR_L(0x0320D4, at::math_velocity_from_direction);          // 0320D4 jsr math_velocity_from_direction
  store_velocity_x16();                                          // 0320DA-0320E5
  TR_BRA(at::actor_chain_leader_end);                            // 0320E6 bra.w actor_chain_leader_end
}

VXM_ROUTINE(0x0320E8, actor_chain_stray_0320E8) {
  TR_ILLEGAL(0x0320E8, 0xFE36);                                  // 0320E8 dc.w $FE36
}

VXM_ROUTINE(0x0320EA, actor_chain_seek_to_out) {
  op_addq_w(1, Fld(1, obj::substate));                           // 0320EA addq.w #1,4(a1)
  TR_TAIL(at::actor_chain_seek_aim_out, 0);                      // runs on into $0320EE
}

VXM_ROUTINE(0x0320EE, actor_chain_seek_aim_out) {
  load_aim_words();                                              // 0320EE-0320FD
  bias_direction_words(4);                                       // 0320FE-03210D addi.w #$2000,d4-d7
  TR_JSR_L(0x03210E, at::math_direction);                        // 03210E jsr math_direction
  op_sub_w(Fld(1, chain::aim_offset), Dn(4));                    // 032114 sub.w 84(a1),d4
  op_andi_w(63, Dn(4));                                          // 032118 andi.w #63,d4
  op_addq_l(1, Fld(1, chain::aim_offset));                       // 03211C addq.l #1,84(a1)
  op_cmpi_l(AIM_OUT_LIMIT, Fld(1, chain::aim_offset));           // 032120 cmpi.l #$00180000,84(a1)
  if (br(CC_LE)) TR_TAIL(at::actor_chain_seek_to_exit, 0);       // 032128 ble.w actor_chain_seek_to_exit
  op_move_w(Fld(1, chain::rate), Dn(5));                         // 03212C move.w 120(a1),d5
  TR_JSR_L(0x032130, at::math_velocity_from_direction);          // 032130 jsr math_velocity_from_direction
  steer_store();
}

// Stray: from inside the compare to the call, decoded as five ORIs and a BCLR.
VXM_ROUTINE(0x032122, actor_chain_stray_032122) {
  op_ori_b(0x00, PostInc(0));                                    // 032122 ori.b #$00,(a0)+
  op_ori_w(0x6F00, Ind(4));                                      // 032126 ori.w #$6F00,(a4)
  op_ori_b(0x29, PostInc(4));                                    // 03212A ori.b #$29,(a4)+
  op_ori_w(0x4EB9, AbsW(0));                                     // 03212E ori.w #$4EB9,($0000).w
  op_bclr(Dn(6), PostInc(0));                                    // 032134 bclr d6,(a0)+
  steer_store();
}

VXM_ROUTINE(0x032146, actor_chain_seek_to_exit) {
  op_addq_w(1, Fld(1, obj::substate));                           // 032146 addq.w #1,4(a1)
  TR_TAIL(at::actor_chain_seek_exit, 0);                         // runs on into $03214A
}

VXM_ROUTINE(0x03214A, actor_chain_seek_exit) {
  op_cmpi_w(EXIT_X, Fld(1, chain::track_x));                     // 03214A cmpi.w #-48,100(a1)
  if (!br(CC_GE)) {                                              // 032150 bge.s $032162
    op_clr_l(Fld(1, obj::x_vel));                                // 032152 clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                // 032156 clr.l 18(a1)
    op_addq_w(1, Fld(1, obj::substate));                         // 03215A addq.w #1,4(a1)
    TR_BRA(at::actor_chain_leader_end);                          // 03215E bra.w actor_chain_leader_end
  }
  op_subi_l(EXIT_STEP, Fld(1, obj::x_vel));                      // 032162 subi.l #$6000,14(a1)
  op_addi_l(EXIT_STEP, Fld(1, obj::y_vel));                      // 03216A addi.l #$6000,18(a1)
  TR_BRA(at::actor_chain_leader_end);                            // 032172 bra.w actor_chain_leader_end
}

VXM_ROUTINE(0x032176, actor_chain_seek_pause) {
  op_subq_w(1, Fld(1, chain::counter));                          // 032176 subq.w #1,96(a1)
  if (br(CC_PL)) TR_TAIL(at::actor_chain_leader_end, 0);         // 03217A bpl.w actor_chain_leader_end
  op_move_w(Imm(NEXT_STATE), Fld(1, obj::state));                // 03217E move.w #2,2(a1)
  op_clr_w(Fld(1, obj::substate));                               // 032184 clr.w 4(a1)
  TR_RTS();                                                      // 032188 rts
}
