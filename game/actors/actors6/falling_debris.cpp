// Falling debris (type 175): pieces spawned at fixed x positions at the
// top of the figure's arena, three at a time or one drifting left; they
// fall under gravity, hurt on contact, and on kind-1 terrain play their
// landing animation for 14 frames and free their slot.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t DEBRIS = 0x00AF0113;         // type 175, frame 275
constexpr uint32_t DEBRIS_SELECT = 0x03010013;  // priority; timer 3; flags $13
constexpr uint16_t LANDING_FRAMES = 14;
constexpr uint8_t FLAG_HURTS = 4;
}  // namespace

// The single drifting piece.
VXM_ROUTINE(0x02935E, actor_figure_debris_drift_02935e) {
  op_moveq(0, 6);                                             // 02935E moveq #0,d6
  TR_BSR_S(0x029360, at::actor_figure_spawn_debris_029378);   // 029360 bsr.s $029378
  // The new slot's velocity is 0, so the high word alone makes it -1.0.
  if (!br(CC_CS)) op_move_w(Imm(0xFFFF), Fld(2, obj::x_vel)); // 029362 bcs.s $02936A / 029364 move.w #$FFFF,14(a2)
  TR_RTS();                                                   // 02936A rts
}

// Three pieces at table offsets 2, 1 and 0; D6.w ends $FFFF.
VXM_ROUTINE(0x02936C, actor_figure_drop_debris_02936c) {
  op_moveq(2, 6);                                             // 02936C moveq #2,d6
  do {
    TR_BSR_W(0x02936E, at::actor_figure_spawn_debris_029378); // 02936E bsr.w $029378
  } while (op_dbf(6));                                        // 029372 dbf d6,$02936E
  TR_RTS();                                                   // 029376 rts
}

// D6.w = table offset; carry set when no slot was free (nothing written).
VXM_ROUTINE(0x029378, actor_figure_spawn_debris_029378) {
  op_move_l(Imm(DEBRIS), Dn(0));                              // 029378 move.l #$00AF0113,d0
  op_move_l(Imm(DEBRIS_SELECT), Dn(1));                       // 02937E move.l #$03010013,d1
  // The search's count is the frame word, 275: it stops at the table's edge.
  TR_JSR_L(0x029384, at::obj_spawn_from_registers);           // 029384 jsr obj_spawn_from_registers
  if (br(CC_CS)) TR_RTS();                                    // 02938A bcs.s $0293CC
  op_moveq(0, 7);                                             // 02938C moveq #0,d7
  op_move_w(AbsL(ram::random_value), Dn(7));                  // 02938E move.w ($00FFB05E).l,d7
  op_andi_w(7, Dn(7));                                        // 029394 andi.w #7,d7
  op_add_w(Dn(6), Dn(7));                                     // 029398 add.w d6,d7
  op_add_w(Dn(7), Dn(7));                                     // 02939A add.w d7,d7
  op_lea(AbsL(rom::DEBRIS_X_TABLE), 3);                       // 02939C lea ($0293CE).l,a3
  op_move_w(Idx(3, tr_ext(7, false, 0)), Fld(2, obj::x));     // 0293A2 move.w 0(a3,d7.w),6(a2)
  op_lea(AbsL(rom::DEBRIS_FRAME_TABLE), 3);                   // 0293A8 lea ($0293E6).l,a3
  op_move_w(Idx(3, tr_ext(7, false, 0)), Fld(2, obj::frame)); // 0293AE move.w 0(a3,d7.w),22(a2)
  op_move_w(Imm(40), Fld(2, obj::y));                         // 0293B4 move.w #40,10(a2)
  op_move_w(Imm(14), Fld(2, obj::box_w));                     // 0293BA move.w #14,54(a2)
  op_move_w(Imm(11), Fld(2, obj::box_h));                     // 0293C0 move.w #11,56(a2)
  op_move_w(Imm(16), Fld(2, obj::contact_damage));            // 0293C6 move.w #16,68(a2)
  TR_RTS();                                                   // 0293CC rts
}

VXM_ROUTINE(0x0293FE, actor_debris_0293fe) {
  op_tst_w(Fld(1, obj::state));                               // 0293FE tst.w 2(a1)
  if (br(CC_NE)) {                                            // 029402 bne.s $02944C
    op_subq_w(1, Fld(1, obj::substate));                      // 02944C subq.w #1,4(a1)
    if (br(CC_NE)) TR_RTS();                                  // 029450 bne.s $029458 / 029458 rts
    TR_JMP_L(at::obj_clear_slot_a1);                          // 029452 jmp obj_clear_slot_a1
  }
  op_addi_l(0x3000, Fld(1, obj::y_vel));                      // 029404 addi.l #$3000,18(a1)
  op_move_l(Fld(1, obj::x), Dn(4));                           // 02940C move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                           // 029410 move.l 10(a1),d5
  TR_JSR_L(0x029414, at::terrain_probe_d4d5);                 // 029414 jsr terrain_probe_d4d5
  op_cmpi_b(1, Dn(2));                                        // 02941A cmpi.b #1,d2
  if (br(CC_NE)) TR_RTS();                                    // 02941E bne.s $02944A
  op_move_l(Imm(rom::BURST_ANIMATION), Fld(1, obj::anim_script));  // 029420 move.l #$023130,34(a1)
  op_move_w(Imm(LANDING_FRAMES), Fld(1, obj::substate));      // 029428 move.w #14,4(a1)
  op_clr_l(Fld(1, obj::x_vel));                               // 02942E clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                               // 029432 clr.l 18(a1)
  op_bclr(Imm(FLAG_HURTS), Fld(1, obj::flags));               // 029436 bclr #4,39(a1)
  op_move_w(Imm(0x0022), Dn(7));                              // 02943C move.w #$0022,d7
  TR_JSR_L(0x029440, at::snd_request);                        // 029440 jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                           // 029446 addq.w #1,2(a1)
  TR_RTS();                                                   // 02944A rts
}
