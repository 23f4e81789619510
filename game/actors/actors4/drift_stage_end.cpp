// The drifting object of a closing screen: it sets the screen up (player
// hidden, window off, scroll geometry 9, priority strips, a still sprite in
// slot 3), drifts down and left, slows to a crawl past y 80 and ends the
// stage once it reaches y 94. It keeps drifting afterwards.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t WINDOW_OFF = 0x9200;      // register 18: window vertical position 0
constexpr uint16_t GEOMETRY_STILL = 9;
constexpr uint16_t START_X = 368;
constexpr uint32_t DRIFT_X_VEL = 0xFFFFC000;  // -0.25
constexpr uint32_t DRIFT_Y_VEL = 0x00004000;  // +0.25
constexpr uint16_t SLOW_Y = 80;
constexpr uint16_t SLOW_DELAY = 10;
constexpr uint16_t SND_SLOW = 0x045B;
constexpr uint32_t CRAWL_X_VEL = 0xFFFFF800;  // -1/32
constexpr uint32_t CRAWL_Y_VEL = 0x00000800;  // +1/32
constexpr uint32_t CRAWL_THRUST = 0x20;
constexpr uint32_t CRAWL_LIMIT = 0x1000;
constexpr uint16_t END_Y = 94;
constexpr uint16_t EASY_NEXT_STAGE = 53;

constexpr uint32_t STILL_SLOT = ram::set_piece_slot_3;
constexpr uint16_t STILL_TYPE = 1;
constexpr uint16_t STILL_FRAME = 0x0308;
constexpr uint16_t STILL_X = 192;
constexpr uint16_t STILL_Y = 176;

constexpr uint32_t SET_UP = 0x021006;
constexpr uint32_t WAIT_FOR_Y = 0x02107C;
constexpr uint32_t SLOW_DOWN = 0x02109A;
constexpr uint32_t CRAWL = 0x0210DA;
constexpr uint32_t DRIFT_ON = 0x021104;

void crawl() {
  TR_BSR_W(0x0210DA, at::actor_apply_acceleration);         // 0210DA bsr.w actor_apply_acceleration
  op_cmpi_w(END_Y, Fld(1, obj::y));                         // 0210DE cmpi.w #94,10(a1)
  if (!br(CC_GE)) TR_RTS();                                 // 0210E4 bge.s $0210E8 / 0210E6 rts
  TR_JSR_L(0x0210E8, at::stage_advance);                    // 0210E8 jsr stage_advance
  op_tst_w(AbsW(ram::difficulty));                          // 0210EE tst.w ($FFFB16).w
  if (!br(CC_NE)) {                                         // 0210F2 bne.s $0210FA
    op_move_w(Imm(EASY_NEXT_STAGE), AbsW(ram::stage_id));   // 0210F4 move.w #53,($FFFB12).w
  }
  op_move_w(Imm(1), AbsW(ram::stage_end_status));           // 0210FA move.w #1,($FFB02C).w
  TR_BRA(at::actor_next_state_clear82);                     // 021100 bra.w actor_next_state_clear82
}

void slow_down() {
  op_subq_w(1, Fld(1, obj::timer));                         // 02109A subq.w #1,80(a1)
  if (!br(CC_MI)) TR_RTS();                                 // 02109E bmi.s $0210A2 / 0210A0 rts
  op_move_w(Imm(SND_SLOW), Dn(7));                          // 0210A2 move.w #$045B,d7
  TR_JSR_L(0x0210A6, at::snd_request);                      // 0210A6 jsr snd_request
  op_move_l(Imm(rom::DRIFT_ANIM_CRAWL), Dn(0));             // 0210AC move.l #$0002110C,d0
  TR_BSR_W(0x0210B2, at::actor_set_anim_script);            // 0210B2 bsr.w actor_set_anim_script
  op_move_l(Imm(CRAWL_X_VEL), Fld(1, obj::x_vel));          // 0210B6 move.l #$FFFFF800,14(a1)
  op_move_l(Imm(CRAWL_Y_VEL), Fld(1, obj::y_vel));          // 0210BE move.l #$00000800,18(a1)
  op_move_l(Imm(CRAWL_THRUST), Fld(1, obj::thrust_x));      // 0210C6 move.l #$00000020,84(a1)
  op_move_l(Imm(CRAWL_LIMIT), Fld(1, obj::thrust_limit_x)); // 0210CE move.l #$00001000,88(a1)
  TR_BSR_W(0x0210D6, at::actor_next_state_clear82);         // 0210D6 bsr.w actor_next_state_clear82
  return crawl();
}

void wait_for_y() {
  op_cmpi_w(SLOW_Y, Fld(1, obj::y));                        // 02107C cmpi.w #80,10(a1)
  if (!br(CC_GE)) TR_RTS();                                 // 021082 bge.s $021086 / 021084 rts
  op_move_l(Imm(rom::DRIFT_ANIM_DESCENT), Dn(0));           // 021086 move.l #$00021108,d0
  TR_BSR_W(0x02108C, at::actor_set_anim_script);            // 02108C bsr.w actor_set_anim_script
  op_move_w(Imm(SLOW_DELAY), Fld(1, obj::timer));           // 021090 move.w #10,80(a1)
  TR_BSR_W(0x021096, at::actor_next_state_clear82);         // 021096 bsr.w actor_next_state_clear82
  return slow_down();
}

void set_up() {
  op_move_w(Imm(1), Fld(1, obj::events));                   // 021006 move.w #1,38(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));              // 02100C move.b #$FF,24(a1)
  op_move_b(Imm(1), AbsW(ram::player_hidden));              // 021012 move.b #1,($FFC01C).w
  op_move_w(Imm(WINDOW_OFF), AbsL(vdp::CONTROL));           // 021018 move.w #$9200,($C00004).l
  op_move_l(Imm(rom::DRIFT_ANIM_DESCENT), Dn(0));           // 021020 move.l #$00021108,d0
  TR_BSR_W(0x021026, at::actor_set_anim_script);            // 021026 bsr.w actor_set_anim_script
  op_move_w(Imm(GEOMETRY_STILL), AbsW(ram::scroll_geometry));  // 02102A move.w #9,($FFB1D0).w
  TR_JSR_L(0x021030, at::scroll_set_geometry);              // 021030 jsr scroll_set_geometry
  TR_BSR_W(0x021036, at::actor_draw_priority_strips);       // 021036 bsr.w actor_draw_priority_strips
  op_move_w(Imm(START_X), Fld(1, obj::x));                  // 02103A move.w #368,6(a1)
  op_move_w(Imm(0), Fld(1, obj::y));                        // 021040 move.w #0,10(a1)
  op_move_l(Imm(DRIFT_X_VEL), Fld(1, obj::x_vel));          // 021046 move.l #$FFFFC000,14(a1)
  op_move_l(Imm(DRIFT_Y_VEL), Fld(1, obj::y_vel));          // 02104E move.l #$00004000,18(a1)
  op_lea(AbsL(STILL_SLOT), 2);                              // 021056 lea ($FFC180).l,a2
  TR_JSR_L(0x02105C, at::obj_clear_slot_a2);                // 02105C jsr obj_clear_slot_a2
  op_move_w(Imm(STILL_TYPE), Ind(2));                       // 021062 move.w #1,(a2)
  op_move_w(Imm(STILL_FRAME), Fld(2, obj::frame));          // 021066 move.w #$0308,22(a2)
  op_move_w(Imm(STILL_X), Fld(2, obj::x));                  // 02106C move.w #192,6(a2)
  op_move_w(Imm(STILL_Y), Fld(2, obj::y));                  // 021072 move.w #176,10(a2)
  TR_BSR_W(0x021078, at::actor_next_state_clear82);         // 021078 bsr.w actor_next_state_clear82
  return wait_for_y();
}

}  // namespace

VXM_ROUTINE(0x020FEE, actor_drift_stage_end) {
  const uint32_t target = state_table_target(rom::DRIFT_STATE_TABLE);  // 020FEE-020FF7
  tr_charge(tr_cyc_jmp(EA_PCD8X));                          // 020FF8 jmp $020FFC(pc,d0.w)
  switch (target & 0xFFFFFF) {
    case SET_UP: return set_up();
    case WAIT_FOR_Y: return wait_for_y();
    case SLOW_DOWN: return slow_down();
    case CRAWL: return crawl();
    case DRIFT_ON: TR_BRA(at::actor_apply_acceleration);    // 021104 bra.w actor_apply_acceleration
    default: glue_hybrid_jmp(target);
  }
}
