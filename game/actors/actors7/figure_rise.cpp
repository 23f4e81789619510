// The figure coming up at one side of the screen: a dust state that throws
// up debris and then puts plane B low at the right, and the two rise states
// that lift plane B a pixel every other frame while debris flies. The
// debris routine serves the middle rise too. Two one-line states sit here
// as well.
#include "game/actors/actors7/figure_scene.h"

using namespace bgfigure_scene;

namespace {

constexpr uint16_t DEBRIS_Y = 0x01C0;
constexpr uint16_t RIGHT_PLANE_X = 224;
constexpr uint16_t LEFT_PLANE_X = 0xFFA0;  // -96
constexpr uint16_t LOW_PLANE_Y = 0xFF40;   // -192
constexpr int16_t RISEN_PLANE_Y = -112;
constexpr uint16_t DEBRIS_SOUND = 0x008A;

void rise_state(uint32_t pc, uint16_t debris_x, uint16_t plane_x) {
  op_move_w(Imm(debris_x), Dn(0));                  // +0 move.w #x,d0
  op_move_w(Imm(DEBRIS_Y), Dn(1));                  // +4 move.w #$01C0,d1
  TR_BSR_W(pc + 8, at::bgfigure_emit_debris);       // +8 bsr.w $02DF8C
  op_move_w(Imm(plane_x), AbsW(ram::plane_b_x));    // +12 move.w #x,($FFB1B8).w
}

}  // namespace

VXM_ROUTINE(0x02DF44, bgfigure_state_dust_right) {
  op_move_w(Imm(0x0E28), Dn(0));                    // 02DF44 move.w #$0E28,d0
  op_move_w(Imm(DEBRIS_Y), Dn(1));                  // 02DF48 move.w #$01C0,d1
  TR_BRA(at::bgfigure_dust_countdown);              // 02DF4C bra.s $02DF56
}

VXM_ROUTINE(0x02DF56, bgfigure_dust_countdown) {
  TR_BSR_W(0x02DF56, at::bgfigure_emit_debris);     // 02DF56 bsr.w $02DF8C
  op_subq_w(1, Fld(1, obj::substate));              // 02DF5A subq.w #1,4(a1)
  if (br(CC_PL)) TR_RTS();                          // 02DF5E bpl.s $02DF8A
  restart_anim_b(rom::BGFIGURE_ANIM_SIDE);          // 02DF60-02DF73
  op_move_w(Imm(LOW_PLANE_Y), AbsW(ram::plane_b_y));     // 02DF74 move.w #$FF40,($FFB1BC).w
  op_move_w(Imm(RIGHT_PLANE_X), AbsW(ram::plane_b_x));   // 02DF7A move.w #224,($FFB1B8).w
  op_addq_w(1, Fld(1, obj::state));                 // 02DF80 addq.w #1,2(a1)
  op_move_w(Imm(48), Fld(1, obj::substate));        // 02DF84 move.w #48,4(a1)
  TR_RTS();                                         // 02DF8A rts
}

VXM_ROUTINE(0x02DF8C, bgfigure_emit_debris) {
  op_move_l(An(1), PreDec(7));                      // 02DF8C move.l a1,-(a7)
  op_lea(AbsW(DUST), 1);                            // 02DF8E lea ($C200).w,a1
  op_move_w(AbsW(ram::random_value), Dn(7));        // 02DF92 move.w ($FFB05E).w,d7
  op_andi_l(0x0000007F, Dn(7));                     // 02DF96 andi.l #$0000007F,d7
  op_add_w(Dn(0), Dn(7));                           // 02DF9C add.w d0,d7
  op_move_w(Dn(7), Fld(1, obj::x));                 // 02DF9E move.w d7,6(a1)
  op_move_w(Dn(1), Fld(1, obj::y));                 // 02DFA2 move.w d1,10(a1)
  op_moveq(3, 0);                                   // 02DFA6 moveq #3,d0
  op_moveq(1, 2);                                   // 02DFA8 moveq #1,d2
  op_moveq(1, 3);                                   // 02DFAA moveq #1,d3
  op_moveq(0, 4);                                   // 02DFAC moveq #0,d4
  op_move_l(Imm(0xFFFF0000), Dn(5));                // 02DFAE move.l #$FFFF0000,d5
  op_moveq(8, 6);                                   // 02DFB4 moveq #8,d6
  op_moveq(8, 7);                                   // 02DFB6 moveq #8,d7
  TR_JSR_L(0x02DFB8, at::obj_spawn_debris312);      // 02DFB8 jsr obj_spawn_debris312
  op_movea_l(PostInc(7), 1);                        // 02DFBE movea.l (a7)+,a1
  op_move_w(AbsW(ram::random_value), Dn(0));        // 02DFC0 move.w ($FFB05E).w,d0
  op_andi_w(3, Dn(0));                              // 02DFC4 andi.w #3,d0
  if (br(CC_NE)) TR_RTS();                          // 02DFC8 bne.s $02DFD4
  op_move_w(Imm(DEBRIS_SOUND), Dn(7));              // 02DFCA move.w #$008A,d7
  TR_JSR_L(0x02DFCE, at::snd_request);              // 02DFCE jsr snd_request
  TR_RTS();                                         // 02DFD4 rts
}

VXM_ROUTINE(0x02DFEE, bgfigure_state_rise_right) {
  rise_state(0x02DFEE, 0x0E18, RIGHT_PLANE_X);      // 02DFEE-02DFFF
  TR_BRA(at::bgfigure_rise_step);                   // 02E000 bra.s $02E014
}

VXM_ROUTINE(0x02E002, bgfigure_state_rise_left) {
  rise_state(0x02E002, 0x0D40, LEFT_PLANE_X);       // 02E002-02E013
  TR_TAIL(at::bgfigure_rise_step, 0);               // falls into $02E014
}

VXM_ROUTINE(0x02E014, bgfigure_rise_step) {
  op_btst(Imm(0), AbsW(ram::frame_counter_low));    // 02E014 btst #0,($FFB001).w
  if (br(CC_NE)) TR_RTS();                          // 02E01A bne.s $02E05C
  op_addq_w(1, AbsW(ram::plane_b_y));               // 02E01C addq.w #1,($FFB1BC).w
  op_move_w(AbsW(ram::plane_b_y), Dn(0));           // 02E020 move.w ($FFB1BC).w,d0
  op_addi_w(static_cast<uint16_t>(-RISEN_PLANE_Y), Dn(0));  // 02E024 addi.w #112,d0
  if (br(CC_MI)) TR_RTS();                          // 02E028 bmi.s $02E05C
  op_move_w(Imm(0x0E60), Fld(1, obj::x));           // 02E02A move.w #$0E60,6(a1)
  op_move_w(Imm(0x01A8), Fld(1, obj::y));           // 02E030 move.w #$01A8,10(a1)
  restart_anim_b(rom::BGFIGURE_ANIM_RISEN);         // 02E036-02E049
  op_clr_w(Fld(1, obj::timer));                     // 02E04A clr.w 80(a1)
  op_clr_w(Fld(1, bgfigure::edge_counter));         // 02E04E clr.w 84(a1)
  op_move_w(Imm(0x0700), Fld(1, obj::substate));    // 02E052 move.w #$0700,4(a1)
  op_addq_w(1, Fld(1, obj::state));                 // 02E058 addq.w #1,2(a1)
  TR_RTS();                                         // 02E05C rts
}

VXM_ROUTINE(0x02E086, bgfigure_state_anim_start_2de58) {
  restart_anim_b(rom::BGFIGURE_ANIM_SIDE);          // 02E086-02E099
  op_addq_w(1, Fld(1, obj::state));                 // 02E09A addq.w #1,2(a1)
  TR_RTS();                                         // 02E09E rts
}

VXM_ROUTINE(0x02E16E, bgfigure_state_goto_2) {
  op_move_w(Imm(2), Fld(1, obj::state));            // 02E16E move.w #2,2(a1)
  TR_RTS();                                         // 02E174 rts
}
