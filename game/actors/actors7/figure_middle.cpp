// The figure's middle appearance: it comes up with plane B in the middle of
// the screen, its own slot moving against plane B, sinks back a little and
// counts down to the eruption.
#include "game/actors/actors7/figure_scene.h"

using namespace bgfigure_scene;

namespace {
constexpr uint16_t MIDDLE_X = 0x0DF0;
constexpr uint16_t RISEN_PLANE_Y = 128;
constexpr uint16_t SUNK_PLANE_Y = 64;
constexpr uint16_t ERUPTION_COUNT = 320;
}  // namespace

VXM_ROUTINE(0x02E234, bgfigure_state_middle_setup) {
  restart_anim_b(rom::BGFIGURE_ANIM_MIDDLE);               // 02E234-02E247
  op_lea(AbsW(CORE), 2);                                   // 02E248 lea ($C100).w,a2
  op_move_w(Imm(MIDDLE_X), Fld(2, obj::x));                // 02E24C move.w #$0DF0,6(a2)
  op_move_w(Imm(0x0200), Fld(2, obj::y));                  // 02E252 move.w #$0200,10(a2)
  op_move_w(Imm(64), Fld(2, obj::box_w));                  // 02E258 move.w #64,54(a2)
  op_move_w(Imm(1), Fld(2, obj::box_h));                   // 02E25E move.w #1,56(a2)
  op_move_w(Imm(16), Fld(2, obj::contact_damage));         // 02E264 move.w #16,68(a2)
  op_move_w(Imm(96), AbsW(ram::plane_b_x));                // 02E26A move.w #96,($FFB1B8).w
  op_move_w(Imm(SUNK_PLANE_Y), AbsW(ram::plane_b_y));      // 02E270 move.w #64,($FFB1BC).w
  op_addq_w(1, Fld(1, obj::state));                        // 02E276 addq.w #1,2(a1)
  TR_RTS();                                                // 02E27A rts
}

VXM_ROUTINE(0x02E27C, bgfigure_state_middle_rise) {
  op_move_w(Imm(0x0DB0), Dn(0));                           // 02E27C move.w #$0DB0,d0
  op_move_w(Imm(0x01C0), Dn(1));                           // 02E280 move.w #$01C0,d1
  TR_JSR_L(0x02E284, at::bgfigure_emit_debris);            // 02E284 jsr $0002DF8C
  op_btst(Imm(0), AbsW(ram::frame_counter_low));           // 02E28A btst #0,($FFB001).w
  if (br(CC_NE)) TR_RTS();                                 // 02E290 bne.s $02E2A6
  op_cmpi_w(RISEN_PLANE_Y, AbsW(ram::plane_b_y));          // 02E292 cmpi.w #128,($FFB1BC).w
  if (!br(CC_GE)) {                                        // 02E298 bge.s $02E2A8
    op_addq_w(1, AbsW(ram::plane_b_y));                    // 02E29A addq.w #1,($FFB1BC).w
    op_lea(AbsW(CORE), 2);                                 // 02E29E lea ($C100).w,a2
    op_subq_w(1, Fld(2, obj::y));                          // 02E2A2 subq.w #1,10(a2)
    TR_RTS();                                              // 02E2A6 rts
  }
  op_move_w(Imm(48), Fld(1, obj::substate));               // 02E2A8 move.w #48,4(a1)
  op_addq_w(1, Fld(1, obj::state));                        // 02E2AE addq.w #1,2(a1)
  TR_RTS();                                                // 02E2B2 rts
}

VXM_ROUTINE(0x02E2B4, bgfigure_state_anim_start_2de94) {
  restart_anim_b(rom::BGFIGURE_ANIM_MIDDLE);               // 02E2B4-02E2C7
  op_addq_w(1, Fld(1, obj::state));                        // 02E2C8 addq.w #1,2(a1)
  TR_RTS();                                                // 02E2CC rts
}

VXM_ROUTINE(0x02E2CE, bgfigure_state_middle_sink) {
  op_clr_w(AbsW(HAZARD + obj::x));                         // 02E2CE clr.w ($FFC186).w
  op_cmpi_w(SUNK_PLANE_Y, AbsW(ram::plane_b_y));           // 02E2D2 cmpi.w #64,($FFB1BC).w
  if (!br(CC_GE)) {                                        // 02E2D8 bge.s $02E2E0
    op_addq_w(1, Fld(1, obj::state));                      // 02E2DA addq.w #1,2(a1)
    TR_RTS();                                              // 02E2DE rts
  }
  op_subq_w(1, AbsW(ram::plane_b_y));                      // 02E2E0 subq.w #1,($FFB1BC).w
  op_lea(AbsW(CORE), 2);                                   // 02E2E4 lea ($C100).w,a2
  op_move_w(Imm(1), Fld(2, obj::box_w));                   // 02E2E8 move.w #1,54(a2)
  op_addq_w(1, Fld(2, obj::y));                            // 02E2EE addq.w #1,10(a2)
  TR_RTS();                                                // 02E2F2 rts
}

VXM_ROUTINE(0x02E2FC, bgfigure_state_countdown) {
  op_lea(AbsW(HAZARD), 2);                                 // 02E2FC lea ($C180).w,a2
  op_move_w(Imm(24), Fld(2, obj::box_w));                  // 02E300 move.w #24,54(a2)
  op_move_w(Imm(8), Fld(2, obj::box_h));                   // 02E306 move.w #8,56(a2)
  op_subq_w(1, Fld(1, obj::substate));                     // 02E30C subq.w #1,4(a1)
  TR_TAIL(at::bgfigure_countdown_end, 0);                  // falls into $02E310
}

// Acts on the zero flag the count-down left.
VXM_ROUTINE(0x02E310, bgfigure_countdown_end) {
  if (br(CC_NE)) TR_RTS();                                 // 02E310 bne.s $02E332 / 02E332 rts
  restart_anim_b(rom::BGFIGURE_ANIM_ERUPT);                // 02E312-02E325
  op_move_w(Imm(ERUPTION_COUNT), Fld(1, obj::substate));   // 02E326 move.w #320,4(a1)
  op_addq_w(1, Fld(1, obj::state));                        // 02E32C addq.w #1,2(a1)
  TR_RTS();                                                // 02E330 rts
}
