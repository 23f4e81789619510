// The cue set piece's clock: it counts frames while it listens, posts the
// cue of each listed time for the controller, pauses on the cues that need
// the set piece's objects until they clear the signal, and watches the hits
// against a goal scaled by the difficulty. Beside it the group set-up that
// clears the work area and makes the set piece's two hidden fixed objects.
#include "game/actors/actors5/cue_set_piece.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr uint32_t STEP = 0x025340;
constexpr uint16_t HIT_GOAL_BASE = 12;
constexpr uint16_t GOAL_STATE = 4;
constexpr uint16_t PAUSE_STATE = 3;
constexpr uint16_t LISTEN_STATE = 2;
constexpr uint8_t CLOCK_WRAP = 126;  // the clock then counts 57-126 again
constexpr uint8_t CLOCK_RESTART = 56;
constexpr uint16_t LAST_PAUSING_CUE = 8;
constexpr uint16_t HIT_CUE = 11;
constexpr uint16_t HIT_CUE_LIMIT = 11;
constexpr uint32_t TYPE4B_FRAME = 0x004B0039, TYPE4A_FRAME = 0x004A0039;
constexpr uint32_t HIDDEN_FIELDS = 0x01090001;  // priority, hidden, timer 1, moves
constexpr uint32_t TYPE4B_SLOT = ram::set_piece_slot_7;

}  // namespace

VXM_ROUTINE(0x02520E, actor_set_piece_timeline) {
  op_move_b(Imm(1), Fld(1, obj::hidden));                                  // 02520E move.b #1,28(a1)
  op_move_w(Imm(HIT_GOAL_BASE), AbsW(ram::scaled_hit_points));             // 025214 move.w #12,($FFB178).w
  TR_JSR_L(0x02521A, at::util_scale_hit_points);                           // 02521A jsr util_scale_hit_points
  op_move_w(AbsL(cue_work::hits), Dn(0));                                  // 025220 move.w ($FF281C).l,d0
  op_cmp_w(AbsW(ram::scaled_hit_points), Dn(0));                           // 025226 cmp.w ($FFB178).w,d0
  if (!br(CC_LT)) {                                                        // 02522A blt.s $025240
    op_move_w(Imm(GOAL_STATE), Fld(1, obj::state));                        // 02522C move.w #4,2(a1)
    op_clr_w(AbsL(cue_work::hits));                                        // 025232 clr.w ($FF281C).l
    op_move_w(Imm(1), AbsL(cue_work::goal_reached));                       // 025238 move.w #1,($FF2822).l
  }
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 025240 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 025244 add.w d0,d0
  if (table_jump(rom::TIMELINE_STATE_TABLE, {STEP}) != STEP) return;       // 025246 move.w $02524E(pc,d0.w),d0 / 02524A jmp
  op_addq_w(1, Fld(1, obj::state));                                        // 025340 addq.w #1,2(a1)
  TR_RTS();                                                                // 025344 rts
}

VXM_ROUTINE(0x025346, actor_clear_work_2800) {
  op_lea(AbsL(cue_work::BASE), 2);                                         // 025346 lea ($FF2800).l,a2
  op_move_w(Imm(cue_work::LONGS - 1), Dn(0));                              // 02534C move.w #16,d0
  do {
    op_clr_l(PostInc(2));                                                  // 025350 clr.l (a2)+
  } while (op_dbf(0));                                                     // 025352 dbf d0,$025350
  TR_RTS();                                                                // 025356 rts
}

VXM_ROUTINE(0x025358, actor_timeline_listen) {
  op_addq_b(1, AbsL(cue_work::clock));                                     // 025358 addq.b #1,($FF2804).l
  op_move_b(AbsL(cue_work::clock), Dn(0));                                 // 02535E move.b ($FF2804).l,d0
  op_move_b(AbsL(cue_work::cue_index), Dn(2));                             // 025364 move.b ($FF281E).l,d2
  op_andi_w(0x00FF, Dn(2));                                                // 02536A andi.w #$00FF,d2
  op_lea(PcRel(rom::TIMELINE_CUE_TIMES), 2);                               // 02536E lea $0253E4(pc),a2
  op_lea(PcRel(rom::TIMELINE_CUE_VALUES), 3);                              // 025372 lea $0253FA(pc),a3
  op_cmp_b(Idx(2, tr_ext(2, false, 0)), Dn(0));                              // 025376 cmp.b 0(a2,d2.w),d0
  if (!br(CC_NE)) {                                                        // 02537A bne.s $025390
    op_clr_w(AbsL(cue_work::cue));                                         // 02537C clr.w ($FF2800).l
    op_move_b(Idx(3, tr_ext(2, false, 0)), AbsL(cue_work::cue + 1));       // 025382 move.b 0(a3,d2.w),($FF2801).l
    op_addq_b(1, AbsL(cue_work::cue_index));                               // 02538A addq.b #1,($FF281E).l
  }
  op_cmpi_b(CLOCK_WRAP, AbsL(cue_work::clock));                            // 025390 cmpi.b #126,($FF2804).l
  if (!br(CC_NE)) {                                                        // 025398 bne.s $0253A8
    op_move_b(Imm(CLOCK_RESTART), AbsL(cue_work::clock));                  // 02539A move.b #56,($FF2804).l
    op_clr_b(AbsL(cue_work::cue_index));                                   // 0253A2 clr.b ($FF281E).l
  }
  op_tst_w(AbsL(cue_work::cue));                                           // 0253A8 tst.w ($FF2800).l
  if (br(CC_EQ)) TR_RTS();                                                 // 0253AE beq.s $0253D4
  op_cmpi_w(LAST_PAUSING_CUE, AbsL(cue_work::cue));                        // 0253B0 cmpi.w #8,($FF2800).l
  if (!br(CC_LE)) {                                                        // 0253B8 ble.s $0253D6
    op_cmpi_w(HIT_CUE, AbsL(cue_work::cue));                               // 0253BA cmpi.w #11,($FF2800).l
    if (br(CC_NE)) TR_RTS();                                               // 0253C2 bne.s $0253D4
    op_cmpi_w(HIT_CUE_LIMIT, AbsL(cue_work::hits));                        // 0253C4 cmpi.w #11,($FF281C).l
    if (!br(CC_CS)) {                                                      // 0253CC bcs.s $0253D6
      // Enough hits: the hit cue is dropped before the controller sees it.
      op_clr_w(AbsL(cue_work::cue));                                       // 0253CE clr.w ($FF2800).l
      TR_RTS();                                                            // 0253D4 rts
    }
  }
  op_clr_w(AbsL(cue_work::signal));                                        // 0253D6 clr.w ($FF2820).l
  op_move_w(Imm(PAUSE_STATE), Fld(1, obj::state));                         // 0253DC move.w #3,2(a1)
  TR_RTS();                                                                // 0253E2 rts
}

VXM_ROUTINE(0x025410, actor_timeline_wait_signal) {
  op_tst_w(AbsL(cue_work::signal));                                        // 025410 tst.w ($FF2820).l
  if (br(CC_NE)) TR_RTS();                                                 // 025416 bne.s $02541E
  op_move_w(Imm(LISTEN_STATE), Fld(1, obj::state));                        // 025418 move.w #2,2(a1)
  TR_RTS();                                                                // 02541E rts
}

VXM_ROUTINE(0x0251FE, actor_setup_group_c400) {
  TR_JSR_L(0x0251FE, at::actor_clear_work_2800);                           // 0251FE jsr actor_clear_work_2800
  TR_JSR_L(0x025204, at::actor_spawn_type4b_c380);                         // 025204 jsr actor_spawn_type4b_c380
  TR_BRA(at::actor_spawn_type4a_c400);                                     // 02520A bra.w actor_spawn_type4a_c400
}

VXM_ROUTINE(0x024F04, actor_spawn_type4b_c380) {
  op_lea(AbsL(TYPE4B_SLOT), 2);                                            // 024F04 lea ($FFFFC380).l,a2
  op_move_l(Imm(TYPE4B_FRAME), Dn(0));                                     // 024F0A move.l #$004B0039,d0
  op_move_l(Imm(HIDDEN_FIELDS), Dn(1));                                    // 024F10 move.l #$01090001,d1
  TR_JSR_L(0x024F16, at::obj_init_from_registers);                         // 024F16 jsr obj_init_from_registers
  TR_RTS();                                                                // 024F1C rts
}

VXM_ROUTINE(0x02515A, actor_spawn_type4a_c400) {
  op_lea(AbsW(ram::thrower_slot), 2);                                      // 02515A lea ($FFC400).w,a2
  op_move_l(Imm(TYPE4A_FRAME), Dn(0));                                     // 02515E move.l #$004A0039,d0
  op_move_l(Imm(HIDDEN_FIELDS), Dn(1));                                    // 025164 move.l #$01090001,d1
  TR_JMP_L(at::obj_init_from_registers);                                   // 02516A jmp obj_init_from_registers
}
