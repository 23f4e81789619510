// The cue set piece's controller: it latches the cue the timeline posts as
// the phase, marks the phases that come back, counts down, draws the
// phase's block area into the plane and fills the phase's fixed slots. The
// spawners beside it replace whatever their fixed slots held.
#include "game/actors/actors5/cue_set_piece.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr uint32_t INIT = 0x02543C, WAIT = 0x025452, COUNT = 0x0254B8, DRAW = 0x0254C4, SPAWN = 0x0255A4,
                   IDLE = 0x0255F4;
constexpr uint16_t FIRST_COUNTDOWN = 24;  // 25 frames
constexpr uint16_t FIRST_DRAW_SOUND = 0x0071;
constexpr uint16_t SHAKE_HIGH = 8;
constexpr uint16_t DONE_STATE = 5;

constexpr uint32_t PHASE_TYPE = 0x00490000;
constexpr uint32_t PHASE_FIELDS = 0x02300001;    // x, y, timer 2, moves
constexpr uint32_t SPECIAL_FIELDS = 0x05300001;  // x, y, timer 5, moves
constexpr uint32_t SIDE_TYPE_FRAME = 0x004C0024;
constexpr uint32_t SIDE_FIELDS = 0x02300081;
constexpr uint32_t HAZARD_TYPE_FRAME = 0x00490024;
constexpr uint32_t HAZARD_FIELDS = 0x03300001;
constexpr uint16_t HAZARD_BOX_W = 48, HAZARD_BOX_H = 32, HAZARD_DAMAGE = 8;
constexpr uint16_t HAZARDS_LESS_ONE = 6;

}  // namespace

VXM_ROUTINE(0x025420, actor_set_piece_controller) {
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 025420 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 025424 add.w d0,d0
  switch (table_jump(rom::CUE_CONTROLLER_STATE_TABLE,                      // 025426 move.w $02542E(pc,d0.w),d0
                     {INIT, WAIT, COUNT, DRAW, SPAWN, IDLE})) {            // 02542A jmp $02542E(pc,d0.w)
    case INIT:
      op_lea(AbsL(cue_work::BASE), 2);                                     // 02543C lea ($FF2800).l,a2
      op_move_w(Imm(cue_work::LONGS - 1), Dn(0));                          // 025442 move.w #16,d0
      do {
        op_clr_l(PostInc(2));                                              // 025446 clr.l (a2)+
      } while (op_dbf(0));                                                 // 025448 dbf d0,$025446
      op_addq_w(1, Fld(1, obj::state));                                    // 02544C addq.w #1,2(a1)
      TR_RTS();                                                            // 025450 rts
    case WAIT:
      op_tst_w(AbsL(cue_work::cue));                                       // 025452 tst.w ($FF2800).l
      if (!br(CC_NE)) TR_RTS();                                            // 025458 bne.s $02545C / 02545A rts
      op_addq_w(1, Fld(1, obj::state));                                    // 02545C addq.w #1,2(a1)
      op_move_w(AbsL(cue_work::cue), Dn(0));                               // 025460 move.w ($FF2800).l,d0
      op_subq_w(1, Dn(0));                                                 // 025466 subq.w #1,d0
      op_move_w(Dn(0), AbsL(cue_work::draw_index));                        // 025468 move.w d0,($FF2808).l
      op_move_w(Dn(0), AbsL(cue_work::phase));                             // 02546E move.w d0,($FF280A).l
      op_cmpi_w(8, Dn(0));                                                 // 025474 cmpi.w #8,d0
      if (br(CC_GE)) TR_RTS();                                             // 025478 bge.s $0254AE
      op_cmpi_w(3, Dn(0));                                                 // 02547A cmpi.w #3,d0
      if (!br(CC_LT)) {                                                    // 02547E blt.s $025486
        op_cmpi_w(5, Dn(0));                                               // 025480 cmpi.w #5,d0
        if (br(CC_LE)) TR_RTS();                                           // 025484 ble.s $0254AE
      }
      op_lea(AbsL(cue_work::phase_marks), 2);                              // 025486 lea ($FF280C).l,a2
      op_add_w(Dn(0), Dn(0));                                              // 02548C add.w d0,d0
      op_tst_w(Idx(2, tr_ext(0, false, 0)));                               // 02548E tst.w 0(a2,d0.w)
      if (br(CC_NE)) {                                                     // 025492 bne.s $0254B0
        op_move_w(Imm(2), Idx(2, tr_ext(0, false, 0)));                    // 0254B0 move.w #2,0(a2,d0.w)
        TR_RTS();                                                          // 0254B6 rts
      }
      op_movem_store_l(0x0401, PreDec(7));                                 // 025494 movem.l d0/a2,-(a7)
      TR_JSR_L(0x025498, cue_work::FIRST_PHASE_ROUTINE);                   // 025498 jsr ($024D8A).l
      op_movem_load_l(PostInc(7), 0x0401);                                 // 02549E movem.l (a7)+,d0/a2
      op_move_w(Imm(1), Idx(2, tr_ext(0, false, 0)));                      // 0254A2 move.w #1,0(a2,d0.w)
      op_move_w(Imm(FIRST_COUNTDOWN), Fld(1, obj::substate));              // 0254A8 move.w #24,4(a1)
      TR_RTS();                                                            // 0254AE rts
    case COUNT:
      op_subq_w(1, Fld(1, obj::substate));                                 // 0254B8 subq.w #1,4(a1)
      if (br(CC_PL)) TR_RTS();                                             // 0254BC bpl.s $0254C2
      op_addq_w(1, Fld(1, obj::state));                                    // 0254BE addq.w #1,2(a1)
      TR_RTS();                                                            // 0254C2 rts
    case DRAW: {
      op_move_w(AbsL(cue_work::phase), Dn(0));                             // 0254C4 move.w ($FF280A).l,d0
      bool marked = true;
      op_cmpi_w(8, Dn(0));                                                 // 0254CA cmpi.w #8,d0
      if (br(CC_GE)) {                                                     // 0254CE bge.s $0254DC
        marked = false;
      } else {
        op_cmpi_w(3, Dn(0));                                               // 0254D0 cmpi.w #3,d0
        if (!br(CC_LT)) {                                                  // 0254D4 blt.s $0254E4
          op_cmpi_w(5, Dn(0));                                             // 0254D6 cmpi.w #5,d0
          marked = br(CC_GT);                                              // 0254DA bgt.s $0254E4
        }
      }
      if (!marked) {
        op_move_w(Imm(DONE_STATE), Fld(1, obj::state));                    // 0254DC move.w #5,2(a1)
        TR_RTS();                                                          // 0254E2 rts
      }
      op_lea(AbsL(cue_work::phase_marks), 2);                              // 0254E4 lea ($FF280C).l,a2
      op_add_w(Dn(0), Dn(0));                                              // 0254EA add.w d0,d0
      op_cmpi_w(1, Idx(2, tr_ext(0, false, 0)));                           // 0254EC cmpi.w #1,0(a2,d0.w)
      if (!br(CC_NE)) {                                                    // 0254F2 bne.s $02550A
        TR_JSR_L(0x0254F4, cue_work::FIRST_DRAW_ROUTINE);                  // 0254F4 jsr ($024DA6).l
        op_move_w(Imm(FIRST_DRAW_SOUND), Dn(7));                           // 0254FA move.w #$0071,d7
        TR_JSR_L(0x0254FE, at::snd_request);                               // 0254FE jsr snd_request
        op_move_w(Imm(SHAKE_HIGH), AbsW(ram::shake_a_amplitude));          // 025504 move.w #8,($FFB3A6).w
      }
      op_lea(PcRel(rom::CUE_AREA_POINTERS), 2);                            // 02550A lea $025552(pc),a2
      op_move_w(AbsL(cue_work::draw_index), Dn(0));                        // 02550E move.w ($FF2808).l,d0
      op_cmpi_w(6, Dn(0));                                                 // 025514 cmpi.w #6,d0
      bool side = br(CC_EQ);                                               // 025518 beq.s $02552C
      if (!side) {
        op_cmpi_w(7, Dn(0));                                               // 02551A cmpi.w #7,d0
        side = br(CC_EQ);                                                  // 02551E beq.s $02552C
      }
      if (!side) {
        op_move_w(Imm(DONE_STATE), Fld(1, obj::state));                    // 025520 move.w #5,2(a1)
        op_add_w(Dn(0), Dn(0));                                            // 025526 add.w d0,d0
        op_add_w(Dn(0), Dn(0));                                            // 025528 add.w d0,d0
        TR_BRA(at::actor_set_piece_draw_area);                             // 02552A bra.s $02553E
      }
      // The side phases queue their area twice in this frame and move the
      // draw index on, so that the next draw takes the area two further.
      op_add_w(Dn(0), Dn(0));                                              // 02552C add.w d0,d0
      op_add_w(Dn(0), Dn(0));                                              // 02552E add.w d0,d0
      TR_BSR_W(0x025530, at::actor_set_piece_draw_area);                   // 025530 bsr.w $02553E
      op_addq_w(2, AbsL(cue_work::draw_index));                            // 025534 addq.w #2,($FF2808).l
      op_addq_w(1, Fld(1, obj::state));                                    // 02553A addq.w #1,2(a1)
      TR_TAIL(at::actor_set_piece_draw_area, 0);                           // falls into $02553E
    }
    case SPAWN:
      op_move_w(AbsL(cue_work::phase), Dn(0));                             // 0255A4 move.w ($FF280A).l,d0
      op_cmpi_w(10, Dn(0));                                                // 0255AA cmpi.w #10,d0
      if (!br(CC_NE)) {                                                    // 0255AE bne.s $0255B8
        TR_JSR_L(0x0255B0, at::actor_cue_spawn_special);                   // 0255B0 jsr actor_cue_spawn_special
        bra();                                                             // 0255B6 bra.s $0255E6
      } else {
        op_cmpi_w(8, Dn(0));                                               // 0255B8 cmpi.w #8,d0
        if (!br(CC_GE)) {                                                  // 0255BC bge.s $0255CC
          op_lea(AbsL(cue_work::phase_marks), 2);                          // 0255BE lea ($FF280C).l,a2
          TR_JSR_L(0x0255C4, at::actor_cue_spawn_phase);                   // 0255C4 jsr actor_cue_spawn_phase
          bra();                                                           // 0255CA bra.s $0255E6
        } else {
          op_subi_w(8, Dn(0));                                             // 0255CC subi.w #8,d0
          op_move_w(Dn(0), AbsL(cue_work::side_index));                    // 0255D0 move.w d0,($FF2802).l
          TR_JSR_L(0x0255D6, at::actor_cue_spawn_side);                    // 0255D6 jsr actor_cue_spawn_side
          op_move_w(Imm(HAZARDS_LESS_ONE), Dn(7));                         // 0255DC move.w #6,d7
          TR_JSR_L(0x0255E0, at::actor_cue_spawn_hazard_row);              // 0255E0 jsr actor_cue_spawn_hazard_row
        }
      }
      op_clr_w(AbsL(cue_work::cue));                                       // 0255E6 clr.w ($FF2800).l
      op_move_w(Imm(1), Fld(1, obj::state));                               // 0255EC move.w #1,2(a1)
      TR_RTS();                                                            // 0255F2 rts
    case IDLE:
      TR_RTS();                                                            // 0255F4 rts
    default:
      return;  // another offset ran through the computed jump
  }
}

VXM_ROUTINE(0x02553E, actor_set_piece_draw_area) {
  op_movea_l(Idx(2, tr_ext(0, false, 0)), 0);                              // 02553E movea.l 0(a2,d0.w),a0
  op_movem_store_l(0x0401, PreDec(7));                                     // 025542 movem.l d0/a2,-(a7)
  TR_JSR_L(0x025546, at::plane_draw_blocks_ff8000);                        // 025546 jsr plane_draw_blocks_ff8000
  op_movem_load_l(PostInc(7), 0x0401);                                     // 02554C movem.l (a7)+,d0/a2
  TR_RTS();                                                                // 025550 rts
}

VXM_ROUTINE(0x024F64, actor_cue_spawn_special) {
  op_move_w(Imm(2), AbsL(cue_work::cue));                                  // 024F64 move.w #2,($FF2800).l
  TR_JSR_L(0x024F6C, at::actor_cue_phase_registers);                       // 024F6C jsr actor_cue_phase_registers
  op_ori_l(SPECIAL_FIELDS, Dn(1));                                         // 024F72 ori.l #$05300001,d1
  TR_JSR_L(0x024F78, at::obj_init_from_registers);                         // 024F78 jsr obj_init_from_registers
  op_clr_w(AbsL(cue_work::cue));                                           // 024F7E clr.w ($FF2800).l
  TR_RTS();                                                                // 024F84 rts
}

VXM_ROUTINE(0x024F86, actor_cue_spawn_phase) {
  TR_JSR_L(0x024F86, at::actor_cue_phase_registers);                       // 024F86 jsr actor_cue_phase_registers
  op_ori_l(PHASE_FIELDS, Dn(1));                                           // 024F8C ori.l #$02300001,d1
  TR_JMP_L(at::obj_init_from_registers);                                   // 024F92 jmp obj_init_from_registers
}

VXM_ROUTINE(0x024F98, actor_cue_phase_registers) {
  op_lea(AbsW(ram::segmented_head_slot), 2);                               // 024F98 lea ($FFC480).w,a2
  op_lea(AbsL(rom::CUE_PHASE_X), 3);                                       // 024F9C lea ($024FE4).l,a3
  op_lea(AbsL(rom::CUE_PHASE_Y), 4);                                       // 024FA2 lea ($024FF4).l,a4
  op_move_w(AbsL(cue_work::cue), Dn(0));                                   // 024FA8 move.w ($FF2800).l,d0
  op_subq_w(1, Dn(0));                                                     // 024FAE subq.w #1,d0
  op_move_w(Dn(0), Dn(6));                                                 // 024FB0 move.w d0,d6
  op_add_w(Dn(0), Dn(0));                                                  // 024FB2 add.w d0,d0
  op_move_w(Idx(3, tr_ext(0, false, 0)), Dn(2));                           // 024FB4 move.w 0(a3,d0.w),d2
  op_move_w(Idx(4, tr_ext(0, false, 0)), Dn(3));                           // 024FB8 move.w 0(a4,d0.w),d3
  op_lea(AbsL(rom::CUE_PHASE_FRAMES), 5);                                  // 024FBC lea ($025024).l,a5
  op_moveq(0, 0);                                                          // 024FC2 moveq #0,d0
  op_move_b(Idx(5, tr_ext(6, false, 0)), Dn(0));                           // 024FC4 move.b 0(a5,d6.w),d0
  op_ori_l(PHASE_TYPE, Dn(0));                                             // 024FC8 ori.l #$00490000,d0
  op_lea(AbsL(rom::CUE_PHASE_SELECT), 5);                                  // 024FCE lea ($02502C).l,a5
  op_moveq(0, 1);                                                          // 024FD4 moveq #0,d1
  op_move_b(Idx(5, tr_ext(6, false, 0)), Dn(1));                           // 024FD6 move.b 0(a5,d6.w),d1
  op_swap(1);                                                              // 024FDA swap d1
  TR_RTS();                                                                // 024FDC rts
}

VXM_ROUTINE(0x025034, actor_cue_spawn_side) {
  op_lea(AbsW(ram::strider_master_slot), 2);                               // 025034 lea ($FFC500).w,a2
  op_lea(AbsL(rom::CUE_SIDE_X), 3);                                        // 025038 lea ($02506A).l,a3
  op_lea(AbsL(rom::CUE_SIDE_Y), 4);                                        // 02503E lea ($02506E).l,a4
  op_move_w(AbsL(cue_work::side_index), Dn(0));                            // 025044 move.w ($FF2802).l,d0
  op_add_w(Dn(0), Dn(0));                                                  // 02504A add.w d0,d0
  op_move_w(Idx(3, tr_ext(0, false, 0)), Dn(2));                           // 02504C move.w 0(a3,d0.w),d2
  op_move_w(Idx(4, tr_ext(0, false, 0)), Dn(3));                           // 025050 move.w 0(a4,d0.w),d3
  op_move_l(Imm(SIDE_TYPE_FRAME), Dn(0));                                  // 025054 move.l #$004C0024,d0
  op_move_l(Imm(SIDE_FIELDS), Dn(1));                                      // 02505A move.l #$02300081,d1
  TR_JSR_L(0x025060, at::obj_init_from_registers);                         // 025060 jsr obj_init_from_registers
  TR_RTS();                                                                // 025066 rts
}

VXM_ROUTINE(0x025072, actor_cue_spawn_hazard_row) {
  op_lea(AbsW(ram::leaper_guard_slot), 2);                                 // 025072 lea ($FFC580).w,a2
  do {
    TR_BSR_W(0x025076, at::actor_cue_spawn_hazard);                        // 025076 bsr.w actor_cue_spawn_hazard
    op_move_w(Imm(HAZARD_BOX_W), Fld(2, obj::box_w));                      // 02507A move.w #48,54(a2)
    op_move_w(Imm(HAZARD_BOX_H), Fld(2, obj::box_h));                      // 025080 move.w #32,56(a2)
    op_move_w(Imm(HAZARD_DAMAGE), Fld(2, obj::contact_damage));            // 025086 move.w #8,68(a2)
    op_bset(Imm(4), Fld(2, obj::flags));                                   // 02508C bset #4,39(a2)
    op_lea(Disp(2, slot::BYTES), 2);                                       // 025092 lea 128(a2),a2
  } while (op_dbf(7));                                                     // 025096 dbf d7,$025076
  TR_RTS();                                                                // 02509A rts
}

VXM_ROUTINE(0x02509C, actor_cue_spawn_hazard) {
  op_moveq(0, 2);                                                          // 02509C moveq #0,d2
  op_moveq(0, 3);                                                          // 02509E moveq #0,d3
  op_move_l(Imm(HAZARD_TYPE_FRAME), Dn(0));                                // 0250A0 move.l #$00490024,d0
  op_move_l(Imm(HAZARD_FIELDS), Dn(1));                                    // 0250A6 move.l #$03300001,d1
  TR_JSR_L(0x0250AC, at::obj_init_from_registers);                         // 0250AC jsr obj_init_from_registers
  TR_RTS();                                                                // 0250B2 rts
}
