// Stages that open with the player held: three set-ups that fill or decode
// the planes, hold the player in state 30 and place the stage's own object in
// slot 3, and the two object routines of such a stage (plane A cleared with a
// palette script, and the stage's end).
#include "game/common/game_common.h"

namespace {

constexpr uint32_t HELD_STATE = 30;
constexpr uint32_t SLOT3 = 0xFF000000u | ram::set_piece_slot_3;  // slot 3 as movea.l #$FFFFC180 leaves it
constexpr uint32_t FADE_IN_SCRIPT = rom::HELD_SETUP_FADE_IN_SCRIPT;
constexpr uint32_t FILL_TIMER = 200;

uint32_t slot3(SlotField f) { return slot::address(3) + f; }

}  // namespace

// Clears plane A, starts the palette script (only when record 0 is idle) and
// waits 200 frames in the next state.
VXM_ROUTINE(0x037C54, actor_fill_plane_a_start) {
  TR_JSR_L(0x037C54, at::gfx_fill_plane_a_top);              // 037C54 jsr gfx_fill_plane_a_top
  TR_JSR_L(0x037C5A, at::gfx_fill_plane_a_bottom);           // 037C5A jsr gfx_fill_plane_a_bottom
  op_move_l(An(1), PreDec(7));                               // 037C60 move.l a1,-(a7)
  op_lea(AbsL(FADE_IN_SCRIPT), 1);                           // 037C62 lea ($038140).l,a1
  TR_JSR_L(0x037C68, at::pal_start_script);                  // 037C68 jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                 // 037C6E movea.l (a7)+,a1
  op_move_w(Imm(FILL_TIMER), Fld(1, obj::timer));            // 037C70 move.w #200,80(a1)
  op_addq_w(1, Fld(1, obj::state));                          // 037C76 addq.w #1,2(a1)
  TR_RTS();                                                  // 037C78 rts
}

// The stage's last frame: the next stage is named, the in-game sequence sees
// the end, and the object frees itself.
VXM_ROUTINE(0x037C7A, scene_finish_b) {
  TR_JSR_L(0x037C7A, at::stage_advance);                     // 037C7A jsr stage_advance
  op_move_w(Imm(1), AbsW(ram::stage_end_status));            // 037C80 move.w #1,($FFB02C).w
  TR_JMP_L(at::obj_delete);                                  // 037C86 jmp obj_delete
}

// Plane A cleared, plane B's lower half decoded, plain scrolling with plane B
// at y 2560, the player held and hidden, type 359 in slot 3.
VXM_ROUTINE(0x037E3E, stage_setup_type359) {
  TR_JSR_L(0x037E3E, at::gfx_fill_plane_a_top);              // 037E3E jsr gfx_fill_plane_a_top
  TR_JSR_L(0x037E44, at::gfx_fill_plane_a_bottom);           // 037E44 jsr gfx_fill_plane_a_bottom
  op_move_l(An(0), PreDec(7));                               // 037E4A move.l a0,-(a7)
  op_lea(AbsL(0xF000), 4);                                   // 037E4C lea ($00F000).l,a4
  op_lea(AbsL(0x0C8804), 5);                                 // 037E52 lea ($0C8804).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                         // 037E58 lea ($FF0000).l,a6
  TR_JSR_L(0x037E5E, at::decomp_to_vram);                    // 037E5E jsr decomp_to_vram
  op_movea_l(PostInc(7), 0);                                 // 037E64 movea.l (a7)+,a0
  op_clr_w(AbsW(ram::scroll_mode));                          // 037E66 clr.w ($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                     // 037E6A clr.w ($FFB3BA).w
  op_move_w(Imm(HELD_STATE), AbsW(ram::player_state));       // 037E6E move.w #30,($FFC002).w
  op_move_b(Imm(1), AbsW(ram::player_hidden));               // 037E74 move.b #1,($FFC01C).w
  op_clr_l(AbsW(ram::plane_b_x));                            // 037E7A clr.l ($FFB1B8).w
  op_move_w(Imm(0x0A00), AbsW(ram::plane_b_y));              // 037E7E move.w #$0A00,($FFB1BC).w
  op_move_w(Imm(359), AbsW(slot3(obj::type)));               // 037E84 move.w #$0167,($FFC180).w
  op_clr_l(AbsW(slot3(obj::state)));                         // 037E8A clr.l ($FFC182).w
  TR_RTS();                                                  // 037E8E rts
}

// Scroll effect 10 with plane B at 0, two art blocks and the animated-tile
// data at A6, the player held and hidden, a cleared type 364 in slot 3. The
// first decoder's A0/A1 changes are not guarded here.
VXM_ROUTINE(0x037EFE, stage_setup_type364) {
  op_move_w(Imm(10), AbsW(ram::scroll_mode));                // 037EFE move.w #10,($FFB3B8).w
  op_clr_w(AbsW(ram::scroll_mode_step));                     // 037F04 clr.w ($FFB3BA).w
  op_clr_l(AbsW(ram::plane_b_y));                            // 037F08 clr.l ($FFB1BC).w
  op_lea(AbsL(0x3400), 4);                                   // 037F0C lea ($003400).l,a4
  op_lea(AbsL(0x08756E), 5);                                 // 037F12 lea ($08756E).l,a5
  TR_JSR_L(0x037F18, at::decomp_to_vram);                    // 037F18 jsr decomp_to_vram
  op_lea(AbsL(0x4800), 4);                                   // 037F1E lea ($004800).l,a4
  op_lea(AbsL(0x08B71A), 5);                                 // 037F24 lea ($08B71A).l,a5
  TR_JSR_L(0x037F2A, at::decomp_to_vram);                    // 037F2A jsr decomp_to_vram
  op_lea(AbsL(0x087184), 5);                                 // 037F30 lea ($087184).l,a5
  TR_JSR_L(0x037F36, at::decomp_lzss_skip_size);             // 037F36 jsr decomp_lzss_skip_size
  op_move_l(Imm(0x0034FE), AbsW(ram::anim_a_script));        // 037F3C move.l #$000034FE,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                         // 037F44 clr.w ($FFB1B4).w
  op_move_w(Imm(HELD_STATE), AbsW(ram::player_state));       // 037F48 move.w #30,($FFC002).w
  op_move_b(Imm(1), AbsW(ram::player_hidden));               // 037F4E move.b #1,($FFC01C).w
  op_movea_l(Imm(SLOT3), 2);                                 // 037F54 movea.l #$FFFFC180,a2
  TR_JSR_L(0x037F5A, at::obj_clear_a2_keep);                 // 037F5A jsr obj_clear_a2_keep
  op_move_w(Imm(364), Ind(2));                               // 037F60 move.w #$016C,(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                    // 037F64 move.b #1,28(a2)
  TR_RTS();                                                  // 037F6A rts
}

// Plane B cleared, plane A's two halves decoded, the camera at x 512 and
// still, the player held but drawn, a hidden type 367 in slot 3.
VXM_ROUTINE(0x037FE0, stage_setup_type367) {
  TR_JSR_L(0x037FE0, at::gfx_fill_plane_b_top);              // 037FE0 jsr gfx_fill_plane_b_top
  TR_JSR_L(0x037FE6, at::gfx_fill_plane_b_bottom);           // 037FE6 jsr gfx_fill_plane_b_bottom
  op_move_l(An(0), PreDec(7));                               // 037FEC move.l a0,-(a7)
  op_lea(AbsL(0xC000), 4);                                   // 037FEE lea ($00C000).l,a4
  op_lea(AbsL(0x0C859C), 5);                                 // 037FF4 lea ($0C859C).l,a5
  TR_JSR_L(0x037FFA, at::decomp_to_vram);                    // 037FFA jsr decomp_to_vram
  op_lea(AbsL(0xD000), 4);                                   // 038000 lea ($00D000).l,a4
  op_lea(AbsL(0x0C82E6), 5);                                 // 038006 lea ($0C82E6).l,a5
  TR_JSR_L(0x03800C, at::decomp_to_vram);                    // 03800C jsr decomp_to_vram
  op_movea_l(PostInc(7), 0);                                 // 038012 movea.l (a7)+,a0
  op_move_w(Imm(512), AbsW(ram::camera_x));                  // 038014 move.w #512,($FFB1D2).w
  op_clr_l(AbsW(ram::camera_x_step));                        // 03801A clr.l ($FFB1DA).w
  op_clr_l(AbsW(ram::camera_y_step));                        // 03801E clr.l ($FFB1DE).w
  op_move_w(Imm(HELD_STATE), AbsW(ram::player_state));       // 038022 move.w #30,($FFC002).w
  op_move_w(Imm(367), AbsW(slot3(obj::type)));               // 038028 move.w #$016F,($FFC180).w
  op_clr_l(AbsW(slot3(obj::state)));                         // 03802E clr.l ($FFC182).w
  op_clr_w(AbsW(slot3(obj::events)));                        // 038032 clr.w ($FFC1A6).w
  op_move_b(Imm(1), AbsW(slot3(obj::hidden)));               // 038036 move.b #1,($FFC19C).w
  TR_RTS();                                                  // 03803C rts
}
