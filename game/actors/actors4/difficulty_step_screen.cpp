// The closing screen that steps the difficulty up: it shows the text of the
// current choice, waits 300 frames of idle palette scripts, then on Start
// raises the choice (at most 3), applies it and leaves the in-game sequence
// (stage end 4). Debris rains over it all the while.
#include "game/actors/actors4/closing_screen_rain.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t WINDOW_OFF = 0x9200;
constexpr uint16_t RAIN_Y = 0x0270;
constexpr uint16_t RAIN_SPREAD = 0x03FF;
constexpr uint16_t RAIN_TYPE = 0x0185;
constexpr uint16_t CENTRE_X = 160;
constexpr uint16_t CENTRE_Y = 0x0070;
constexpr uint16_t WAIT_FRAMES = 300;
constexpr uint8_t START_BIT = 7;
constexpr uint16_t TOP_OPTION = 3;
constexpr uint16_t LEAVE_SEQUENCE = 4;

}  // namespace

VXM_ROUTINE(0x02239E, actor_difficulty_step_screen) {
  closing_screen_rain_registers(RAIN_Y, RAIN_SPREAD, RAIN_TYPE);  // 02239E-0223B7
  TR_JSR_L(0x0223B8, at::obj_spawn_debris);                 // 0223B8 jsr obj_spawn_debris
  op_cmpi_w(1, Fld(1, obj::state));                         // 0223BE cmpi.w #1,2(a1)
  if (!br(CC_EQ)) {                                         // 0223C4 beq.s $022416
    if (!br(CC_CS)) TR_RTS();                               // 0223C6 bcs.s $0223CA / 0223C8 rts
    op_move_w(Imm(WINDOW_OFF), AbsL(vdp::CONTROL));         // 0223CA move.w #$9200,($C00004).l
    TR_BSR_W(0x0223D2, at::actor_draw_priority_strips);     // 0223D2 bsr.w actor_draw_priority_strips
    op_move_w(AbsW(ram::difficulty_option), Dn(0));         // 0223D6 move.w ($FFFB22).w,d0
    op_add_w(Dn(0), Dn(0));                                 // 0223DA add.w d0,d0
    op_lea(AbsL(rom::OPTION_TEXT_TABLE), 0);                // 0223DC lea ($0000C430).l,a0
    op_adda_w(Idx(0, tr_ext(0, false, 0)), 0);              // 0223E2 adda.w 0(a0,d0.w),a0
    op_moveq(0, 4);                                         // 0223E6 moveq #0,d4
    TR_JSR_L(0x0223E8, at::gfx_draw_tile_strings);          // 0223E8 jsr gfx_draw_tile_strings
    op_clr_l(AbsL(ram::effect_offset));                     // 0223EE clr.l ($FF3A00).l
    op_clr_l(AbsL(ram::effect_offset + 4));                 // 0223F4 clr.l ($FF3A04).l
    op_move_w(Imm(CENTRE_X), AbsL(ram::effect_centre));     // 0223FA move.w #160,($FF3A10).l
    op_move_w(Imm(CENTRE_Y), AbsL(ram::effect_centre + 4)); // 022402 move.w #$0070,($FF3A14).l
    op_move_w(Imm(WAIT_FRAMES), Fld(1, obj::timer));        // 02240A move.w #300,80(a1)
    op_addq_w(1, Fld(1, obj::state));                       // 022410 addq.w #1,2(a1)
    TR_RTS();                                               // 022414 rts
  }
  op_tst_w(AbsW(ram::palette_scripts));                     // 022416 tst.w ($FFF0C0).w
  if (br(CC_NE)) TR_RTS();                                  // 02241A bne.s $022470
  op_subq_w(1, Fld(1, obj::timer));                         // 02241C subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                  // 022420 bpl.s $022470
  op_move_w(Imm(0xFFFF), Fld(1, obj::timer));               // 022422 move.w #-1,80(a1)
  op_btst(Imm(START_BIT), AbsW(ram::pad_pressed));          // 022428 btst #7,($FFB071).w
  if (br(CC_EQ)) TR_RTS();                                  // 02242E beq.s $022470
  op_addq_w(1, AbsW(ram::difficulty_option));               // 022430 addq.w #1,($FFFB22).w
  op_cmpi_w(1, AbsW(ram::difficulty_option));               // 022434 cmpi.w #1,($FFFB22).w
  if (!br(CC_LE)) {                                         // 02243A ble.s $022456
    op_move_b(Imm(1), AbsW(ram::difficulty_raise_mark));    // 02243C move.b #1,($FFFB1D).w
    op_cmpi_w(2, AbsW(ram::difficulty_option));             // 022442 cmpi.w #2,($FFFB22).w
    if (!br(CC_LE)) {                                       // 022448 ble.s $022456
      op_move_b(Imm(2), AbsW(ram::difficulty_raise_mark));  // 02244A move.b #2,($FFFB1D).w
      op_move_w(Imm(TOP_OPTION), AbsW(ram::difficulty_option));  // 022450 move.w #3,($FFFB22).w
    }
  }
  op_move_w(AbsW(ram::difficulty_option), Dn(0));           // 022456 move.w ($FFFB22).w,d0
  TR_JSR_L(0x02245A, at::util_apply_difficulty_option);     // 02245A jsr util_apply_difficulty_option
  TR_JSR_L(0x022460, at::stage_advance);                    // 022460 jsr stage_advance
  op_move_w(Imm(LEAVE_SEQUENCE), AbsW(ram::stage_end_status));  // 022466 move.w #4,($FFB02C).w
  op_addq_w(1, Fld(1, obj::state));                         // 02246C addq.w #1,2(a1)
  TR_RTS();                                                 // 022470 rts
}
