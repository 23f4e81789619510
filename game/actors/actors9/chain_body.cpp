// The chained actor's body: a ring of the leader's past positions, shifted
// sideways every frame, from which the fifteen followers are placed; the
// tail hangs off follower 14; every chain slot takes the leader's palette
// and makes bubbles and splashes at the surface line. Two small sound
// requests mark the leader's passes through the line y = 160.
#include "chain_common.h"

using namespace chain_actor;

namespace {

constexpr uint16_t ENTRY_BYTES = 8;
constexpr uint16_t FOLLOWER_LAG = 32;  // 4 entries per follower
constexpr uint16_t RING_BYTES = ram::size::chain_position_ring;
constexpr uint32_t TAIL_HANG = 0x180000;  // 24.0

}  // namespace

VXM_ROUTINE(0x03223E, actor_chain_place_segments) {
  op_movea_l(AbsW(LEADER_RING_PTR), 4);                          // 03223E movea.l ($C6E8).w,a4
  op_lea(AbsW(ram::boss_guard_slots), 5);                        // 032242 lea ($C700).w,a5
  op_suba_w(Imm(FOLLOWER_LAG), 4);                               // 032246 suba.w #32,a4
  op_cmpa_l(Imm(RING_SX), 4);                                    // 03224A cmpa.l #$FFFF4000,a4
  if (!br(CC_CC)) op_adda_w(Imm(RING_BYTES), 4);                 // 032250 bcc.s $032256 / 032252 adda.w #$200,a4
  op_moveq(14, 3);                                               // 032256 moveq #14,d3
  do {
    op_move_l(Ind(4), Fld(5, obj::x));                           // 032258 move.l (a4),6(a5)
    op_move_l(Disp(4, 4), Fld(5, obj::y));                       // 03225C move.l 4(a4),10(a5)
    op_lea(Disp(4, -FOLLOWER_LAG), 4);                           // 032262 lea -32(a4),a4
    op_cmpa_l(Imm(RING_SX), 4);                                  // 032266 cmpa.l #$FFFF4000,a4
    if (!br(CC_CC)) op_adda_w(Imm(RING_BYTES), 4);               // 03226C bcc.s $032272 / 03226E adda.w #$200,a4
    op_lea(Disp(5, SLOT_BYTES), 5);                              // 032272 lea 128(a5),a5
  } while (op_dbf(3));                                           // 032276 dbf d3,$032258
  TR_RTS();                                                      // 03227A rts
}

VXM_ROUTINE(0x03227C, actor_chain_shift_ring) {
  op_lea(AbsL(ram::chain_position_ring), 4);                     // 03227C lea ($FF4000).l,a4
  op_move_l(AbsW(LEADER_RING_SHIFT), Dn(0));                     // 032282 move.l ($C6EC).w,d0
  op_moveq(15, 1);                                               // 032286 moveq #15,d1
  do {
    for (int i = 0; i < 4; ++i) {
      op_add_l(Dn(0), Ind(4));                                   // 032288+4i add.l d0,(a4)
      op_addq_l(ENTRY_BYTES, An(4));                             // 03228A+4i addq.l #8,a4
    }
  } while (op_dbf(1));                                           // 032298 dbf d1,$032288
  TR_RTS();                                                      // 03229C rts
}

// The loop ends on the slot address, not a counter: a splash's sound
// request leaves its own value in D7.
VXM_ROUTINE(0x03229E, actor_chain_update) {
  op_lea(AbsW(ram::counterpart_slot), 5);                        // 03229E lea ($C680).w,a5
  do {
    op_move_b(AbsW(LEADER_PALETTE), Fld(5, obj::palette_override));  // 0322A2 move.b ($C699).w,25(a5)
    op_move_l(Fld(5, obj::x), Dn(4));                            // 0322A8 move.l 6(a5),d4
    op_move_l(Fld(5, obj::y), Dn(5));                            // 0322AC move.l 10(a5),d5
    TR_JSR_L(0x0322B0, at::obj_spawn_bubble);                    // 0322B0 jsr obj_spawn_bubble
    TR_JSR_L(0x0322B6, at::obj_near_surface_test);               // 0322B6 jsr obj_near_surface_test
    op_tst_w(Dn(3));                                             // 0322BC tst.w d3
    if (!br(CC_EQ)) {                                            // 0322BE beq.s $0322CE
      op_movea_l(Fld(5, chain::splash_slot), 2);                 // 0322C0 movea.l 80(a5),a2
      op_tst_w(Ind(2));                                          // 0322C4 tst.w (a2)
      if (!br(CC_NE)) TR_JSR_L(0x0322C8, at::obj_spawn_splash);  // 0322C6 bne.s $0322CE / 0322C8 jsr obj_spawn_splash
    }
    op_lea(Disp(5, SLOT_BYTES), 5);                              // 0322CE lea 128(a5),a5
    op_cmpa_w(Imm(CHAIN_END), 5);                                // 0322D2 cmpa.w #$CE80,a5
  } while (br(CC_CS));                                           // 0322D6 bcs.s $0322A2
  TR_RTS();                                                      // 0322D8 rts
}

VXM_ROUTINE(0x0322E0, actor_chain_leader_move) {
  op_move_l(Fld(1, obj::x_vel), Dn(0));                          // 0322E0 move.l 14(a1),d0
  op_add_l(Dn(0), Fld(1, chain::track_x));                       // 0322E4 add.l d0,100(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(1));                          // 0322E8 move.l 18(a1),d1
  op_add_l(Dn(1), Fld(1, obj::y));                               // 0322EC add.l d1,10(a1)
  op_move_l(Fld(1, chain::track_x), Fld(1, obj::x));             // 0322F0 move.l 100(a1),6(a1)
  TR_RTS();                                                      // 0322F6 rts
}

VXM_ROUTINE(0x032306, actor_chain_record) {
  op_movea_l(Fld(1, chain::ring_ptr), 4);                        // 032306 movea.l 104(a1),a4
  op_addq_l(ENTRY_BYTES, An(4));                                 // 03230A addq.l #8,a4
  op_cmpa_l(Imm(RING_END_SX), 4);                                // 03230C cmpa.l #$FFFF4200,a4
  if (!br(CC_CS)) op_suba_w(Imm(RING_BYTES), 4);                 // 032312 bcs.s $032318 / 032314 suba.w #$200,a4
  op_move_l(An(4), Fld(1, chain::ring_ptr));                     // 032318 move.l a4,104(a1)
  op_move_l(Fld(1, chain::track_x), Ind(4));                     // 03231C move.l 100(a1),(a4)
  op_move_l(Fld(1, obj::y), Disp(4, 4));                         // 032320 move.l 10(a1),4(a4)
  TR_BSR_W(0x032326, at::actor_chain_shift_ring);                // 032326 bsr.w actor_chain_shift_ring
  TR_BSR_W(0x03232A, at::actor_chain_place_segments);            // 03232A bsr.w actor_chain_place_segments
  TR_RTS();                                                      // 03232E rts
}

// The tail hangs 24 pixels from follower 14, on the side away from it.
VXM_ROUTINE(0x032332, actor_chain_follow) {
  op_lea(AbsW(TAIL), 2);                                         // 032332 lea ($CE00).w,a2
  op_move_l(AbsW(FOLLOWER_14_X), Dn(0));                         // 032336 move.l ($CD86).w,d0
  op_move_l(Imm(TAIL_HANG), Dn(1));                              // 03233A move.l #$180000,d1
  op_cmp_l(Fld(2, obj::x), Dn(0));                               // 032340 cmp.l 6(a2),d0
  if (!br(CC_GE)) {                                              // 032344 bge.s $03234E
    op_clr_b(Fld(2, obj::facing));                               // 032346 clr.b 26(a2)
    op_add_l(Dn(1), Dn(0));                                      // 03234A add.l d1,d0
    bra();                                                       // 03234C bra.s $032356
  } else {
    op_move_b(Imm(1), Fld(2, obj::facing));                      // 03234E move.b #1,26(a2)
    op_sub_l(Dn(1), Dn(0));                                      // 032354 sub.l d1,d0
  }
  op_move_l(Dn(0), Fld(2, obj::x));                              // 032356 move.l d0,6(a2)
  op_move_l(AbsW(FOLLOWER_14_Y), Fld(2, obj::y));                // 03235A move.l ($CD8A).w,10(a2)
  TR_BSR_W(0x032360, at::actor_chain_update);                    // 032360 bsr.w actor_chain_update
  TR_RTS();                                                      // 032364 rts
}

VXM_ROUTINE(0x03244E, actor_chain_sound_near_160) {
  op_move_w(Imm(LINE_PIXEL), Dn(0));                             // 03244E move.w #160,d0
  op_sub_w(Fld(1, obj::y), Dn(0));                               // 032452 sub.w 10(a1),d0
  op_cmpi_w(2, Dn(0));                                           // 032456 cmpi.w #2,d0
  if (br(CC_CC)) TR_RTS();                                       // 03245A bcc.s $032466
  op_move_w(Imm(0x020E), Dn(7));                                 // 03245C move.w #$020E,d7
  TR_JMP_L(at::snd_request);                                     // 032460 jmp snd_request
}

VXM_ROUTINE(0x032468, actor_chain_sound_at_160) {
  op_cmpi_w(LINE_PIXEL, Fld(1, obj::y));                         // 032468 cmpi.w #160,10(a1)
  if (br(CC_NE)) TR_RTS();                                       // 03246E bne.s $03247A
  op_move_w(Imm(0x040F), Dn(7));                                 // 032470 move.w #$040F,d7
  TR_JMP_L(at::snd_request);                                     // 032474 jmp snd_request
}
