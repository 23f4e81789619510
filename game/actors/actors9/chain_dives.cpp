// The chained leader's dives: three times it is put below the line at
// y 256 (x 288, 248, 208) and swings about the point (128, 200), always a
// quarter turn off the direction to it, fast above y 208 and slow below;
// released once the point lies right of it or below, it sinks on with its
// last speed until it has passed x -48, and pauses a little less after
// each dive. After the third it goes back one state. Beside the routines
// stand the entries that the dispatch words and the middle of instructions
// decode to; nothing reaches them.
#include "chain_common.h"

using namespace chain_actor;

namespace {

constexpr uint32_t FIRST_DIVE_X = 0x01200000;     // 288.0
constexpr uint32_t DIVE_RING_SHIFT = 0xFFFE8000;  // -1.5
constexpr uint16_t DIVES_AFTER_FIRST = 2;
constexpr uint16_t PAUSE_BASE = 60;
constexpr uint32_t DIVE_Y = 0x01000000;           // 256.0
constexpr uint32_t DIVE_X_STEP = 0x280000;        // 40.0
constexpr uint16_t PAUSE_STEP = 18;
constexpr uint16_t PIVOT_X = 128, PIVOT_Y = 200;
constexpr uint16_t RELEASE_DIRECTION = 18;
constexpr uint16_t QUARTER_TURN = 16;
constexpr uint16_t FAST = 128, SLOW = 21;
constexpr uint16_t FAST_LINE = 208;
constexpr uint32_t SINK = 0x4000;

// $031F7A-$031F91: the rest of the placing, and on into the circling.
void place_rest() {
  op_subi_l(DIVE_X_STEP, Fld(1, chain::dive_x));                 // 031F7A subi.l #$280000,112(a1)
  op_subi_w(PAUSE_STEP, Fld(1, chain::rate));                    // 031F82 subi.w #18,120(a1)
  op_move_w(Fld(1, chain::rate), Fld(1, chain::dive_pause));     // 031F88 move.w 120(a1),98(a1)
  op_addq_w(1, Fld(1, obj::substate));                           // 031F8E addq.w #1,4(a1)
  TR_TAIL(at::actor_chain_dive_circle, 0);                       // runs on into $031F92
}

// $031FA6-$031FD9 from the bias of the chosen word on: the direction to
// the pivot, the release test and the steering speed.
void circle_from_bias(int first_biased) {
  bias_direction_words(first_biased);                            // 031FA6-031FB5 addi.w #$2000,d4-d7
  TR_JSR_L(0x031FB6, at::math_direction);                        // 031FB6 jsr math_direction
  op_cmpi_w(RELEASE_DIRECTION, Dn(4));                           // 031FBC cmpi.w #18,d4
  if (br(CC_LT)) TR_TAIL(at::actor_chain_dive_release, 0);       // 031FC0 blt.s actor_chain_dive_release
  op_addi_w(QUARTER_TURN, Dn(4));                                // 031FC2 addi.w #16,d4
  op_andi_w(63, Dn(4));                                          // 031FC6 andi.w #63,d4
  op_move_w(Imm(FAST), Dn(5));                                   // 031FCA move.w #128,d5
  op_cmpi_w(FAST_LINE, Fld(1, obj::y));                          // 031FCE cmpi.w #208,10(a1)
  if (!br(CC_LE)) op_move_w(Imm(SLOW), Dn(5));                   // 031FD4 ble.s $031FDA / 031FD6 move.w #21,d5
  TR_TAIL(at::actor_chain_set_velocity, 0);                      // runs on into $031FDA
}

// $031F9E-$031FA5: the leader's own words, then the bias of all four.
void circle_from_leader_words() {
  op_move_w(Fld(1, chain::track_x), Dn(6));                      // 031F9E move.w 100(a1),d6
  op_move_w(Fld(1, obj::y), Dn(7));                              // 031FA2 move.w 10(a1),d7
  circle_from_bias(4);
}

// $031FFC-$03200B: the leader has passed x -48: it stops.
void exit_stop() {
  op_clr_l(Fld(1, obj::x_vel));                                  // 031FFC clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                  // 032000 clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::substate));                           // 032004 addq.w #1,4(a1)
  TR_BRA(at::actor_chain_leader_end);                            // 032008 bra.w actor_chain_leader_end
}

}  // namespace

VXM_ROUTINE(0x031F2A, actor_chain_dives) {
  jump_by_substate(rom::CHAIN_DIVE_TABLE);                       // 031F2A-031F37
}

// Stray: the jump's last word and the first table word.
VXM_ROUTINE(0x031F36, actor_chain_stray_031F36) {
  op_ori_b(0x0A, Dn(2));                                         // 031F36 ori.b #$0A,d2
  TR_TAIL(at::actor_chain_stray_031F3A, 0);                      // runs on into $031F3A
}

// Stray: the table words read as instructions.
VXM_ROUTINE(0x031F38, actor_chain_stray_031F38) {
  op_ori_b(0x2E, An(2));                                         // 031F38 ori.b #$2E,a2
  op_ori_w(0x00BC, PostInc(2));                                  // 031F3C ori.w #$00BC,(a2)+
  TR_RTS();                                                      // 031F40 (the decoding returns here)
}

VXM_ROUTINE(0x031F3A, actor_chain_stray_031F3A) {
  op_ori_b(0x5A, Disp(6, 0xBC));                                 // 031F3A ori.b #$5A,$BC(a6)
  TR_RTS();                                                      // 031F40 (the decoding returns here)
}

VXM_ROUTINE(0x031F42, actor_chain_dive_start) {
  op_move_l(Imm(FIRST_DIVE_X), Fld(1, chain::dive_x));           // 031F42 move.l #$01200000,112(a1)
  op_move_l(Imm(DIVE_RING_SHIFT), Fld(1, chain::ring_shift));    // 031F4A move.l #$FFFE8000,108(a1)
  op_move_w(Imm(DIVES_AFTER_FIRST), Fld(1, chain::counter));     // 031F52 move.w #2,96(a1)
  op_move_w(Imm(PAUSE_BASE), Fld(1, chain::rate));               // 031F58 move.w #60,120(a1)
  op_clr_b(Fld(1, obj::facing));                                 // 031F5E clr.b 26(a1)
  op_addq_w(1, Fld(1, obj::substate));                           // 031F62 addq.w #1,4(a1)
  TR_TAIL(at::actor_chain_dive_place, 0);                        // runs on into $031F66
}

VXM_ROUTINE(0x031F66, actor_chain_dive_place) {
  op_move_l(Fld(1, chain::dive_x), Fld(1, obj::x));              // 031F66 move.l 112(a1),6(a1)
  op_move_l(Fld(1, chain::dive_x), Fld(1, chain::track_x));      // 031F6C move.l 112(a1),100(a1)
  op_move_l(Imm(DIVE_Y), Fld(1, obj::y));                        // 031F72 move.l #$01000000,10(a1)
  place_rest();
}

// Stray: inside the move of the dive's y.
VXM_ROUTINE(0x031F74, actor_chain_stray_031F74) {
  op_btst(Dn(0), Dn(0));                                         // 031F74 btst d0,d0
  op_ori_b(0x0A, Dn(0));                                         // 031F76 ori.b #$0A,d0
  place_rest();
}

VXM_ROUTINE(0x031F92, actor_chain_dive_circle) {
  TR_BSR_W(0x031F92, at::actor_chain_sound_near_160);            // 031F92 bsr.w actor_chain_sound_near_160
  op_move_w(Imm(PIVOT_X), Dn(4));                                // 031F96 move.w #128,d4
  op_move_w(Imm(PIVOT_Y), Dn(5));                                // 031F9A move.w #200,d5
  circle_from_leader_words();
}

// Stray: inside the loads of the pivot, so D4 and D5 are not loaded.
VXM_ROUTINE(0x031F98, actor_chain_stray_031F98) {
  op_ori_l(0x3A3C00C8, Dn(0));                                   // 031F98 ori.l #$3A3C00C8,d0
  circle_from_leader_words();
}

// Stray: inside the load of the leader's y word.
VXM_ROUTINE(0x031FA4, actor_chain_stray_031FA4) {
  op_ori_b(0x44, An(2));                                         // 031FA4 ori.b #$44,a2
  op_move_l(Dn(0), Dn(0));                                       // 031FA8 move.l d0,d0
  circle_from_bias(5);
}

VXM_ROUTINE(0x031FA8, actor_chain_stray_031FA8) {
  op_move_l(Dn(0), Dn(0));                                       // 031FA8 move.l d0,d0
  circle_from_bias(5);
}

VXM_ROUTINE(0x031FB0, actor_chain_stray_031FB0) {
  op_move_l(Dn(0), Dn(0));                                       // 031FB0 move.l d0,d0
  circle_from_bias(7);
}

VXM_ROUTINE(0x031FDA, actor_chain_set_velocity) {
  TR_JSR_L(0x031FDA, at::math_velocity_from_direction);          // 031FDA jsr math_velocity_from_direction
  store_velocity_x16();                                          // 031FE0-031FEB
  TR_BRA(at::actor_chain_leader_end);                            // 031FEC bra.w actor_chain_leader_end
}

VXM_ROUTINE(0x031FF0, actor_chain_dive_release) {
  op_addq_w(1, Fld(1, obj::substate));                           // 031FF0 addq.w #1,4(a1)
  TR_TAIL(at::actor_chain_dive_exit, 0);                         // runs on into $031FF4
}

VXM_ROUTINE(0x031FF4, actor_chain_dive_exit) {
  op_cmpi_w(EXIT_X, Fld(1, chain::track_x));                     // 031FF4 cmpi.w #-48,100(a1)
  if (br(CC_GE)) TR_TAIL(at::actor_chain_dive_sink, 0);          // 031FFA bge.s actor_chain_dive_sink
  exit_stop();
}

// Stray: the compare's displacement word and the branch.
VXM_ROUTINE(0x031FF8, actor_chain_stray_031FF8) {
  op_ori_w(0x6C10, PreDec(4));                                   // 031FF8 ori.w #$6C10,-(a4)
  exit_stop();
}

VXM_ROUTINE(0x03200C, actor_chain_dive_sink) {
  op_addi_l(SINK, Fld(1, obj::y_vel));                           // 03200C addi.l #$4000,18(a1)
  TR_BRA(at::actor_chain_leader_end);                            // 032014 bra.w actor_chain_leader_end
}

VXM_ROUTINE(0x032018, actor_chain_dive_pause) {
  op_subq_w(1, Fld(1, chain::dive_pause));                       // 032018 subq.w #1,98(a1)
  if (br(CC_PL)) TR_TAIL(at::actor_chain_leader_end, 0);         // 03201C bpl.w actor_chain_leader_end
  op_subq_w(1, Fld(1, chain::counter));                          // 032020 subq.w #1,96(a1)
  if (!br(CC_MI)) {                                              // 032024 bmi.s $032030
    op_move_w(Imm(1), Fld(1, obj::substate));                    // 032026 move.w #1,4(a1)
    TR_BRA(at::actor_chain_leader_end);                          // 03202C bra.w actor_chain_leader_end
  }
  op_subq_w(1, Fld(1, obj::state));                              // 032030 subq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                               // 032034 clr.w 4(a1)
  TR_RTS();                                                      // 032038 rts
}
