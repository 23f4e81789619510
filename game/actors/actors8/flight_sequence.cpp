// The flight sequence (type 268): the held player flies toward a fixed stage
// point, re-aimed every frame, leaving a debris trail; once above the point's
// line it is hidden, an animated block area plays and for 160 frames the
// screen shakes while debris streams from where the player was; then the
// stage ends.
#include "game/actors/actors8/sequence_common.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr int CONTROLLER = 4;
constexpr uint16_t TYPE = 268;
constexpr uint16_t TARGET_X = 368;
constexpr uint16_t TARGET_Y = 534;
constexpr uint16_t FLIGHT_SPEED = 80;
constexpr uint16_t DEBRIS_FRAMES = 160;
constexpr uint16_t SND_VANISH = 0x0470;

}  // namespace

VXM_ROUTINE(0x02F0B4, seq268_dispatch) {
  TR_BSR_W(0x02F0B4, at::seq_check_skip);                               // 02F0B4 bsr.w seq_check_skip
  op_move_w(Fld(1, obj::state), Dn(0));                                 // 02F0B8 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                               // 02F0BC add.w d0,d0
  table_jump(rom::SEQ268_STATE_TABLE, {});                              // 02F0BE move.w $02F0C6(pc,d0.w),d0 / 02F0C2 jmp $02F0C6(pc,d0.w)
}

// Also state 0.
VXM_ROUTINE(0x02F0D2, seq268_create_controller) {
  op_lea(AbsL(slot::address(CONTROLLER)), 2);                           // 02F0D2 lea ($FFC200).l,a2
  TR_JSR_L(0x02F0D8, at::obj_clear_slot_a2);                            // 02F0D8 jsr obj_clear_slot_a2
  op_addq_w(1, Fld(2, obj::state));                                     // 02F0DE addq.w #1,2(a2)
  op_move_w(Imm(16), Fld(2, obj::substate));                            // 02F0E2 move.w #16,4(a2)
  op_move_w(Imm(TYPE), Ind(2));                                         // 02F0E8 move.w #268,(a2)
  op_move_l(Imm(rom::SEQ_PLAYER_ANIM_LAUNCH), AbsW(ram::player_anim_script));  // 02F0EC move.l #$2EE50,($FFC022).w
  TR_RTS();                                                             // 02F0F4 rts
}

VXM_ROUTINE(0x02F0F6, seq268_state_next) {
  op_addq_w(1, Fld(1, obj::state));                                     // 02F0F6 addq.w #1,2(a1)
  TR_RTS();                                                             // 02F0FA rts
}

// About 10 px per frame toward the point, in one of 64 directions; only y
// ends the flight, so the player may pass beside the point.
VXM_ROUTINE(0x02F0FC, seq268_state_fly_player) {
  op_move_w(AbsW(ram::player_x), Dn(6));                                // 02F0FC move.w ($FFC006).w,d6
  op_move_w(AbsW(ram::player_y), Dn(7));                                // 02F100 move.w ($FFC00A).w,d7
  op_move_w(Imm(TARGET_X), Dn(4));                                      // 02F104 move.w #368,d4
  op_move_w(Imm(TARGET_Y), Dn(5));                                      // 02F108 move.w #534,d5
  TR_JSR_L(0x02F10C, at::math_direction);                               // 02F10C jsr math_direction
  op_move_w(Imm(FLIGHT_SPEED), Dn(5));                                  // 02F112 move.w #80,d5
  TR_JSR_L(0x02F116, at::math_velocity_from_direction);                 // 02F116 jsr math_velocity_from_direction
  op_lsl_l(5, 4);                                                       // 02F11C lsl.l #5,d4
  op_lsl_l(5, 5);                                                       // 02F11E lsl.l #5,d5
  op_add_l(Dn(4), AbsW(ram::player_x));                                 // 02F120 add.l d4,($FFC006).w
  op_add_l(Dn(5), AbsW(ram::player_y));                                 // 02F124 add.l d5,($FFC00A).w
  op_cmpi_w(TARGET_Y, AbsW(ram::player_y));                             // 02F128 cmpi.w #534,($FFC00A).w
  if (!br(CC_PL)) op_addq_w(1, Fld(1, obj::state));                     // 02F12E bpl.s $02F134 / 02F130 addq.w #1,2(a1)
  TR_TAIL(at::seq_player_trail, 0);                                     // falls into seq_player_trail
}

VXM_ROUTINE(0x02F168, seq268_state_hide_player) {
  op_move_b(Imm(1), AbsW(ram::player_hidden));                          // 02F168 move.b #1,($FFC01C).w
  op_clr_w(AbsW(ram::anim_b_timer));                                    // 02F16E clr.w ($FFB182).w
  op_move_l(Imm(rom::SEQ268_BLOCK_SCRIPT), AbsW(ram::anim_b_script));   // 02F172 move.l #$2F1D6,($FFB184).w
  op_move_w(Imm(DEBRIS_FRAMES), Fld(1, obj::substate));                 // 02F17A move.w #160,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02F180 addq.w #1,2(a1)
  op_move_w(Imm(SND_VANISH), Dn(7));                                    // 02F184 move.w #$0470,d7
  TR_JMP_L(at::snd_request);                                            // 02F188 jmp snd_request
}

VXM_ROUTINE(0x02F18E, seq268_state_debris) {
  op_subq_w(1, Fld(1, obj::substate));                                  // 02F18E subq.w #1,4(a1)
  if (!br(CC_MI)) {                                                     // 02F192 bmi.s $02F1CA
    op_move_w(Imm(8), AbsW(ram::shake_a_amplitude));                    // 02F194 move.w #8,($FFB3A6).w
    op_movem_store_l(0x0200, PreDec(7));                                // 02F19A movem.l a1,-(a7)
    op_lea(AbsW(slot::address(0)), 1);                                  // 02F19E lea ($FFC000).w,a1
    op_move_w(Imm(1), Dn(0));                                           // 02F1A2 move.w #1,d0
    op_move_w(Imm(1), Dn(2));                                           // 02F1A6 move.w #1,d2
    op_move_w(Imm(1), Dn(3));                                           // 02F1AA move.w #1,d3
    op_move_l(Imm(0xFFFE0000), Dn(4));                                  // 02F1AE move.l #-$20000,d4
    op_moveq(0, 5);                                                     // 02F1B4 moveq #0,d5
    op_move_w(Imm(8), Dn(6));                                           // 02F1B6 move.w #8,d6
    op_move_w(Imm(8), Dn(7));                                           // 02F1BA move.w #8,d7
    TR_JSR_L(0x02F1BE, at::obj_spawn_debris312);                        // 02F1BE jsr obj_spawn_debris312
    op_movem_load_l(PostInc(7), 0x0200);                                // 02F1C4 movem.l (a7)+,a1
    TR_RTS();                                                           // 02F1C8 rts
  }
  TR_JSR_L(0x02F1CA, at::seq_end_stage);                                // 02F1CA jsr seq_end_stage
  op_addq_w(1, Fld(1, obj::state));                                     // 02F1D0 addq.w #1,2(a1)
  TR_RTS();                                                             // falls into 02F1D4 rts
}

VXM_ROUTINE(0x02F1D4, seq268_state_idle) {
  TR_RTS();                                                             // 02F1D4 rts
}

VXM_ROUTINE(0x02F306, seq268_setup) {
  op_move_w(Imm(seq::PLAYER_HELD), AbsW(ram::player_state));           // 02F306 move.w #30,($FFC002).w
  TR_JSR_L(0x02F30C, at::seq268_create_controller);                     // 02F30C jsr seq268_create_controller
  op_move_w(Imm(10), AbsW(ram::scroll_mode));                           // 02F312 move.w #10,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                                // 02F318 clr.w ($FFB3BA).w
  op_clr_l(AbsW(ram::plane_b_y));                                       // 02F31C clr.l ($FFB1BC).w
  op_movea_l(Imm(0x3400), 4);                                           // 02F320 movea.l #$3400,a4
  op_lea(AbsL(rom::SEQ268_ART_A), 5);                                   // 02F326 lea $08756E,a5
  op_lea(AbsL(ram::work_buffer), 6);                                    // 02F32C lea ($FF0000).l,a6
  TR_JSR_L(0x02F332, at::decomp_to_vram);                               // 02F332 jsr decomp_to_vram
  op_movea_l(Imm(0x4800), 4);                                           // 02F338 movea.l #$4800,a4
  op_lea(AbsL(rom::SEQ268_ART_B), 5);                                   // 02F33E lea $08B71A,a5
  op_lea(AbsL(ram::work_buffer), 6);                                    // 02F344 lea ($FF0000).l,a6
  TR_JSR_L(0x02F34A, at::decomp_to_vram);                               // 02F34A jsr decomp_to_vram
  op_lea(AbsL(rom::SEQ268_RAM_DATA), 5);                                // 02F350 lea $087184,a5
  op_lea(AbsL(ram::work_buffer), 6);                                    // 02F356 lea ($FF0000).l,a6
  TR_JSR_L(0x02F35C, at::decomp_lzss_skip_size);                        // 02F35C jsr decomp_lzss_skip_size
  op_move_l(Imm(rom::ANIM_A_SEQ268_SCRIPT), AbsW(ram::anim_a_script));  // 02F362 move.l #$34FE,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                                    // 02F36A clr.w ($FFB1B4).w
  TR_RTS();                                                             // 02F36E rts
}
