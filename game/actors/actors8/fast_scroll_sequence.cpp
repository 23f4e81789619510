// The fast-scroll sequence (type 266): two props drift apart while plane A
// scrolls sideways at 40 px per frame, the first prop plays three animations
// with sounds, a 64-frame raster effect flattens out, a third prop shows for
// 16 frames, and a countdown ends the stage while the camera bobs. The order
// in which the states run is the cartridge's table.
#include "game/actors/actors8/sequence_common.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr int CONTROLLER = 2;
constexpr int PROP_FLASH = 3;
constexpr uint16_t TYPE = 266;
constexpr uint16_t WINDOW_TOP = 0x9200;                  // VDP register 18 = 0
constexpr uint16_t SCROLL_START_X = 0xFC80;              // -896
constexpr uint16_t PROP_LOW_LIMIT_Y = 224;
constexpr uint16_t RASTER_RAMP = 8;                      // raster mode of the line table
constexpr uint16_t SND_ANIM_B = 0x0483;
constexpr uint16_t SND_ANIM_C = 0x06B9;
constexpr uint16_t SND_RASTER = 0x0091;
constexpr uint16_t SND_BOB = 0x0292;

// A cleared prop slot at A2 gets its type, y, x, frame and priority.
void fill_prop(uint16_t y, uint16_t x, uint16_t frame) {
  op_move_w(Imm(seq::PROP_TYPE), Ind(2));                               // +0 move.w #213,(a2)
  op_move_w(Imm(y), Fld(2, obj::y));                                    // +4 move.w #y,10(a2)
  op_move_w(Imm(x), Fld(2, obj::x));                                    // +10 move.w #x,6(a2)
  op_move_w(Imm(frame), Fld(2, obj::frame));                            // +16 move.w #frame,22(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                          // +22 move.b #$FF,24(a2)
}

// A new animation for the tall prop, started on the next animation step.
void restart_prop_animation(uint32_t script) {
  op_lea(AbsW(ram::set_piece_slot_4), 2);                                      // +0 lea ($FFC200).w,a2
  op_clr_l(Fld(2, obj::anim_script));                                   // +4 clr.l 34(a2)
  op_move_l(Imm(script), Fld(2, obj::anim_script));                     // +8 move.l #script,34(a2)
  op_clr_l(Fld(2, obj::anim_timer));                                    // +16 clr.l 30(a2)
}

}  // namespace

VXM_ROUTINE(0x02E8E8, seq266_dispatch) {
  TR_JSR_L(0x02E8E8, at::seq_check_skip);                               // 02E8E8 jsr seq_check_skip
  op_move_w(Fld(1, obj::state), Dn(0));                                 // 02E8EE move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                               // 02E8F2 add.w d0,d0
  table_jump(rom::SEQ266_STATE_TABLE, {});                              // 02E8F4 move.w $02E8FC(pc,d0.w),d0 / 02E8F8 jmp $02E8FC(pc,d0.w)
}

VXM_ROUTINE(0x02E91E, seq266_state_place_props) {
  op_move_w(Imm(WINDOW_TOP), AbsL(vdp::CONTROL));                       // 02E91E move.w #$9200,($C00004).l
  op_move_w(Imm(128), AbsW(ram::camera_y));                             // 02E926 move.w #128,($FFB1D6).w
  op_move_w(Imm(SCROLL_START_X), AbsW(ram::camera_x));                  // 02E92C move.w #$FC80,($FFB1D2).w
  op_lea(AbsL(ram::set_piece_slot_4), 2);                               // 02E932 lea ($FFC200).l,a2
  TR_JSR_L(0x02E938, at::obj_clear_slot_a2);                            // 02E938 jsr obj_clear_slot_a2
  fill_prop(256, 160, 805);                                             // 02E93E-02E959
  op_lea(AbsL(ram::aimer_left_slot), 2);                                // 02E95A lea ($FFC280).l,a2
  TR_JSR_L(0x02E960, at::obj_clear_slot_a2);                            // 02E960 jsr obj_clear_slot_a2
  fill_prop(224, 256, 776);                                             // 02E966-02E981
  op_move_w(Imm(21), AbsW(ram::scroll_mode));                           // 02E982 move.w #21,($FFB3B8).w
  op_move_w(Imm(seq::PLAYER_HELD), AbsW(ram::player_state));            // 02E988 move.w #30,($FFC002).w
  op_move_w(Imm(60), Fld(1, obj::substate));                            // 02E98E move.w #60,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02E994 addq.w #1,2(a1)
  TR_RTS();                                                             // 02E998 rts
}

VXM_ROUTINE(0x02E99A, seq266_state_scroll) {
  op_lea(AbsL(ram::set_piece_slot_4), 2);                               // 02E99A lea ($FFC200).l,a2
  op_lea(AbsL(ram::aimer_left_slot), 3);                                // 02E9A0 lea ($FFC280).l,a3
  op_move_w(AbsW(ram::frame_counter), Dn(0));                           // 02E9A6 move.w ($FFB000).w,d0
  op_andi_w(7, Dn(0));                                                  // 02E9AA andi.w #7,d0
  if (!br(CC_NE)) {                                                     // 02E9AE bne.s $02E9C0
    op_cmpi_w(PROP_LOW_LIMIT_Y, Fld(2, obj::y));                        // 02E9B0 cmpi.w #224,10(a2)
    if (!br(CC_LE)) {                                                   // 02E9B6 ble.s $02E9C0
      op_subq_w(1, Fld(2, obj::y));                                     // 02E9B8 subq.w #1,10(a2)
      op_addq_w(1, Fld(3, obj::y));                                     // 02E9BC addq.w #1,10(a3)
    }
  }
  op_addi_w(40, AbsW(ram::camera_x));                                   // 02E9C0 addi.w #40,($FFB1D2).w
  op_subi_l(0x00018000, Fld(3, obj::x));                                // 02E9C6 subi.l #$18000,6(a3)
  TR_TAIL(at::seq266_state_wait, 0);                                    // falls into seq266_state_wait
}

// Counts down to exactly 0: a timer of 0 on entry runs 65,536 frames.
VXM_ROUTINE(0x02E9CE, seq266_state_wait) {
  op_subq_w(1, Fld(1, obj::substate));                                  // 02E9CE subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                              // 02E9D2 bne.s $02E9D8 / 02E9D8 rts
  op_addq_w(1, Fld(1, obj::state));                                     // 02E9D4 addq.w #1,2(a1)
  TR_RTS();                                                             // 02E9D8 rts
}

VXM_ROUTINE(0x02E9DA, seq266_state_anim_a) {
  restart_prop_animation(rom::SEQ266_PROP_ANIM_A);                      // 02E9DA-02E9ED
  op_move_w(Imm(43), Fld(1, obj::substate));                            // 02E9EE move.w #43,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02E9F4 addq.w #1,2(a1)
  TR_RTS();                                                             // 02E9F8 rts
}

VXM_ROUTINE(0x02E9FA, seq266_state_anim_b) {
  op_move_w(Imm(SND_ANIM_B), Dn(7));                                    // 02E9FA move.w #$0483,d7
  TR_JSR_L(0x02E9FE, at::snd_request);                                  // 02E9FE jsr snd_request
  restart_prop_animation(rom::SEQ266_PROP_ANIM_B);                      // 02EA04-02EA17
  op_addq_w(1, Fld(1, obj::state));                                     // 02EA18 addq.w #1,2(a1)
  TR_RTS();                                                             // 02EA1C rts
}

VXM_ROUTINE(0x02EA2E, seq266_state_anim_c) {
  op_move_w(Imm(SND_ANIM_C), Dn(7));                                    // 02EA2E move.w #$06B9,d7
  TR_JSR_L(0x02EA32, at::snd_request);                                  // 02EA32 jsr snd_request
  restart_prop_animation(rom::SEQ266_PROP_ANIM_C);                      // 02EA38-02EA4B
  op_move_w(Imm(304), Fld(1, obj::substate));                           // 02EA4C move.w #304,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EA52 addq.w #1,2(a1)
  TR_RTS();                                                             // 02EA56 rts
}

VXM_ROUTINE(0x02EA6C, seq266_state_hold) {
  op_move_w(Imm(48), Fld(1, obj::substate));                            // 02EA6C move.w #48,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EA72 addq.w #1,2(a1)
  TR_RTS();                                                             // 02EA76 rts
}

VXM_ROUTINE(0x02EA78, seq266_state_raster_start) {
  op_move_w(Imm(SND_RASTER), Dn(7));                                    // 02EA78 move.w #$0091,d7
  TR_JSR_L(0x02EA7C, at::snd_request);                                  // 02EA7C jsr snd_request
  op_move_w(Imm(1), AbsW(ram::raster_swap_armed));                      // 02EA82 move.w #1,($FFE000).w
  op_move_w(Imm(RASTER_RAMP), AbsW(ram::raster_mode));                  // 02EA88 move.w #8,($FFE002).w
  op_move_w(Imm(8), Fld(1, seq266::ramp_step));                         // 02EA8E move.w #8,80(a1)
  op_move_w(Imm(64), Fld(1, obj::substate));                            // 02EA94 move.w #64,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EA9A addq.w #1,2(a1)
  TR_RTS();                                                             // 02EA9E rts
}

VXM_ROUTINE(0x02EAA0, seq266_state_raster_run) {
  op_clr_w(AbsW(ram::camera_y));                                        // 02EAA0 clr.w ($FFB1D6).w
  TR_BSR_S(0x02EAA4, at::seq266_raster_fill);                           // 02EAA4 bsr.s seq266_raster_fill
  op_subq_w(1, Fld(1, obj::substate));                                  // 02EAA6 subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                              // 02EAAA bne.s $02EAC2 / 02EAC2 rts
  op_move_w(Imm(48), Fld(1, obj::substate));                            // 02EAAC move.w #48,4(a1)
  op_clr_w(AbsW(ram::raster_swap_armed));                               // 02EAB2 clr.w ($FFE000).w
  op_clr_w(AbsW(ram::raster_mode));                                     // 02EAB6 clr.w ($FFE002).w
  op_clr_w(AbsW(ram::camera_y));                                        // 02EABA clr.w ($FFB1D6).w
  op_addq_w(1, Fld(1, obj::state));                                     // 02EABE addq.w #1,2(a1)
  TR_RTS();                                                             // 02EAC2 rts
}

// 33 zero lines, then 257: 128 on even frames; on odd frames a ramp from
// -(step x 32) up by step per line, held at 256 once reached.
VXM_ROUTINE(0x02EAC4, seq266_raster_fill) {
  op_lea(AbsW(ram::raster_line_table), 2);                              // 02EAC4 lea ($FFE100).w,a2
  op_move_w(Imm(32), Dn(0));                                            // 02EAC8 move.w #32,d0
  do {
    op_clr_w(PostInc(2));                                               // 02EACC clr.w (a2)+
  } while (op_dbf(0));                                                  // 02EACE dbf d0,$02EACC
  op_move_w(Imm(256), Dn(0));                                           // 02EAD2 move.w #256,d0
  op_move_w(Fld(1, seq266::ramp_step), Dn(1));                          // 02EAD6 move.w 80(a1),d1
  op_move_w(Dn(1), Dn(3));                                              // 02EADA move.w d1,d3
  op_lsl_w(5, 3);                                                       // 02EADC lsl.w #5,d3
  op_negx_w(Dn(3));                                                     // 02EADE negx.w d3
  do {
    op_btst(Imm(0), AbsW(ram::frame_counter_low));                      // 02EAE0 btst #0,($FFB001).w
    if (!br(CC_NE)) {                                                   // 02EAE6 bne.s $02EAEE
      op_move_w(Imm(128), PostInc(2));                                  // 02EAE8 move.w #128,(a2)+
      bra();                                                            // 02EAEC bra.s $02EAF8
    } else {
      op_move_w(Dn(3), PostInc(2));                                     // 02EAEE move.w d3,(a2)+
      op_cmpi_w(256, Dn(3));                                            // 02EAF0 cmpi.w #256,d3
      if (!br(CC_PL)) op_add_w(Dn(1), Dn(3));                           // 02EAF4 bpl.s $02EAF8 / 02EAF6 add.w d1,d3
    }
  } while (op_dbf(0));                                                  // 02EAF8 dbf d0,$02EAE0
  op_move_w(AbsW(ram::frame_counter), Dn(0));                           // 02EAFC move.w ($FFB000).w,d0
  op_andi_w(3, Dn(0));                                                  // 02EB00 andi.w #3,d0
  if (br(CC_NE)) TR_RTS();                                              // 02EB04 bne.s $02EB10 / 02EB10 rts
  op_tst_w(Fld(1, seq266::ramp_step));                                  // 02EB06 tst.w 80(a1)
  if (br(CC_EQ)) TR_RTS();                                              // 02EB0A beq.s $02EB10 / 02EB10 rts
  op_subq_w(1, Fld(1, seq266::ramp_step));                              // 02EB0C subq.w #1,80(a1)
  TR_RTS();                                                             // 02EB10 rts
}

VXM_ROUTINE(0x02EB12, seq266_state_flash_prop) {
  op_lea(AbsL(slot::address(PROP_FLASH)), 2);                           // 02EB12 lea ($FFC180).l,a2
  TR_JSR_L(0x02EB18, at::obj_clear_slot_a2);                            // 02EB18 jsr obj_clear_slot_a2
  op_move_w(Imm(seq::PROP_TYPE), Ind(2));                               // 02EB1E move.w #213,(a2)
  op_move_w(Imm(128), Fld(2, obj::y));                                  // 02EB22 move.w #128,10(a2)
  op_move_w(Imm(95), Fld(2, obj::x));                                   // 02EB28 move.w #95,6(a2)
  op_move_l(Imm(rom::SEQ266_FLASH_PROP_ANIM), Fld(2, obj::anim_script));  // 02EB2E move.l #$2EB66,34(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                          // 02EB36 move.b #$FF,24(a2)
  op_move_w(Imm(48), Fld(1, obj::substate));                            // 02EB3C move.w #48,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EB42 addq.w #1,2(a1)
  TR_RTS();                                                             // 02EB46 rts
}

VXM_ROUTINE(0x02EB48, seq266_state_remove_prop) {
  op_cmpi_w(32, Fld(1, obj::substate));                                 // 02EB48 cmpi.w #32,4(a1)
  if (!br(CC_NE)) {                                                     // 02EB4E bne.s $02EB5A
    op_lea(AbsW(slot::address(PROP_FLASH)), 2);                         // 02EB50 lea ($FFC180).w,a2
    TR_JSR_L(0x02EB54, at::obj_clear_slot_a2);                          // 02EB54 jsr obj_clear_slot_a2
  }
  op_subq_w(1, Fld(1, obj::substate));                                  // 02EB5A subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                              // 02EB5E bne.s $02EB64 / 02EB64 rts
  op_addq_w(1, Fld(1, obj::state));                                     // 02EB60 addq.w #1,2(a1)
  TR_RTS();                                                             // 02EB64 rts
}

VXM_ROUTINE(0x02EB7A, seq266_state_final_wait) {
  op_move_w(Imm(128), Fld(1, obj::substate));                           // 02EB7A move.w #128,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02EB80 addq.w #1,2(a1)
  TR_RTS();                                                             // 02EB84 rts
}

VXM_ROUTINE(0x02EB86, seq266_state_countdown_end) {
  op_subq_w(1, Fld(1, obj::substate));                                  // 02EB86 subq.w #1,4(a1)
  if (!br(CC_PL)) {                                                     // 02EB8A bpl.s $02EB96
    TR_JSR_L(0x02EB8C, at::seq_end_stage);                              // 02EB8C jsr seq_end_stage
    op_addq_w(1, Fld(1, obj::state));                                   // 02EB92 addq.w #1,2(a1)
  }
  TR_TAIL(at::seq266_state_bob_camera, 0);                              // falls into seq266_state_bob_camera
}

// The camera's y swings -8 ... +7 with the wave; a sound each time the
// phase's low byte comes round to 0 (every 64 frames).
VXM_ROUTINE(0x02EB96, seq266_state_bob_camera) {
  op_tst_b(Disp(1, seq266::bob_phase.offset + 1));                      // 02EB96 tst.b 83(a1)
  if (!br(CC_NE)) {                                                     // 02EB9A bne.s $02EBA6
    op_move_w(Imm(SND_BOB), Dn(7));                                     // 02EB9C move.w #$0292,d7
    TR_JSR_L(0x02EBA0, at::snd_request);                                // 02EBA0 jsr snd_request
  }
  op_move_w(Fld(1, seq266::bob_phase), Dn(7));                          // 02EBA6 move.w 82(a1),d7
  TR_JSR_L(0x02EBAA, at::math_wave);                                    // 02EBAA jsr math_wave
  op_ext_w(7);                                                          // 02EBB0 ext.w d7
  op_ext_l(7);                                                          // 02EBB2 ext.l d7
  op_asr_l(4, 7);                                                       // 02EBB4 asr.l #4,d7
  op_move_w(Dn(7), AbsW(ram::camera_y));                                // 02EBB6 move.w d7,($FFB1D6).w
  op_addq_w(4, Fld(1, seq266::bob_phase));                              // 02EBBA addq.w #4,82(a1)
  TR_RTS();                                                             // 02EBBE rts
}

VXM_ROUTINE(0x02EC1C, seq266_setup) {
  op_move_w(Imm(seq::PLAYER_HELD), AbsW(ram::player_state));            // 02EC1C move.w #30,($FFC002).w
  TR_JSR_L(0x02EC22, at::gfx_fill_plane_a_top);                         // 02EC22 jsr gfx_fill_plane_a_top
  TR_JSR_L(0x02EC28, at::gfx_fill_plane_a_bottom);                      // 02EC28 jsr gfx_fill_plane_a_bottom
  op_clr_l(AbsW(ram::camera_x));                                        // 02EC2E clr.l ($FFB1D2).w
  op_clr_l(AbsW(ram::camera_y));                                        // 02EC32 clr.l ($FFB1D6).w
  op_clr_l(AbsW(ram::camera_x_step));                                   // 02EC36 clr.l ($FFB1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                                   // 02EC3A clr.l ($FFB1DE).w
  op_clr_l(AbsW(ram::plane_b_x));                                       // 02EC3E clr.l ($FFB1B8).w
  op_clr_l(AbsW(ram::plane_b_y));                                       // 02EC42 clr.l ($FFB1BC).w
  op_clr_l(AbsW(ram::plane_b_x_step));                                  // 02EC46 clr.l ($FFB1C0).w
  op_clr_l(AbsW(ram::plane_b_y_step));                                  // 02EC4A clr.l ($FFB1C4).w
  op_move_l(An(0), PreDec(7));                                          // 02EC4E move.l a0,-(a7)
  op_movea_l(Imm(0xC000), 4);                                           // 02EC50 movea.l #$C000,a4
  op_lea(AbsL(rom::SEQ266_PLANE_ART), 5);                               // 02EC56 lea $0C7ED6,a5
  op_lea(AbsL(ram::work_buffer), 6);                                    // 02EC5C lea ($FF0000).l,a6
  TR_JSR_L(0x02EC62, at::decomp_to_vram);                               // 02EC62 jsr decomp_to_vram
  op_movea_l(PostInc(7), 0);                                            // 02EC68 movea.l (a7)+,a0
  op_movea_l(Imm(0x4800), 4);                                           // 02EC6A movea.l #$4800,a4
  op_lea(AbsL(rom::SEQ266_SPRITE_ART), 5);                              // 02EC70 lea $0BA0E8,a5
  op_lea(AbsL(ram::work_buffer), 6);                                    // 02EC76 lea ($FF0000).l,a6
  TR_JSR_L(0x02EC7C, at::decomp_to_vram);                               // 02EC7C jsr decomp_to_vram
  op_move_w(Imm(seq::PLAYER_SET_UP), AbsW(ram::player_state));          // 02EC82 move.w #18,($FFC002).w
  op_clr_w(AbsW(ram::scroll_mode));                                     // 02EC88 clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                                // 02EC8C clr.w ($FFB3BA).w
  op_lea(AbsL(slot::address(CONTROLLER)), 2);                           // 02EC90 lea ($FFC100).l,a2
  TR_JSR_L(0x02EC96, at::obj_clear_slot_a2);                            // 02EC96 jsr obj_clear_slot_a2
  op_move_w(Imm(TYPE), Ind(2));                                         // 02EC9C move.w #266,(a2)
  TR_RTS();                                                             // 02ECA0 rts
}
