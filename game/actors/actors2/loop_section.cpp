// The looping scroll section: once the camera reaches the trigger, the stage
// goes screen-fixed (geometry 1, no plane streaming, a loop layout) while the
// camera runs on at the cart's speed; walkers come in waves, a wall closes in
// from the right, and when the camera wraps the player, the cart and the
// camera go back to world coordinates on the exit layout.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t WALKER_LAST = slot::address(slot::LOOP_WALKERS_LAST);  // walkers search and retire downwards
constexpr uint32_t CAMERA_BOTTOM = ram::camera_limits + 6;
constexpr uint32_t CAMERA_RIGHT = ram::camera_limits + 2;
constexpr uint32_t PLAYER_SCREEN_X = ram::object_table + obj::screen_x;
constexpr uint32_t PLAYER_SCREEN_Y = ram::object_table + obj::screen_y;
constexpr uint32_t PLAYER_X_MIN = ram::player_limits;
constexpr uint32_t PLAYER_X_MAX = ram::player_limits + 2;
constexpr uint32_t GEOMETRY_LIMIT_X = ram::scroll_max_x;  // geometry_camera_limits
constexpr uint32_t GEOMETRY_LIMIT_Y = ram::scroll_max_x + 2;

// The state-0 constants of one variant.
struct LoopConstants {
  uint16_t arm_x, exit_dx;
  uint32_t loop_layout, exit_layout;
  uint16_t wave_time;
};

// State 0 of both variants: hidden, no motion or boxes, the
// constants; state 1 follows.
void loop_setup(const LoopConstants& k) {
  op_clr_w(Fld(1, obj::events));                          // +00 clr.w 38(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::hidden));               // +04 move.b #$FF,28(a1)
  op_move_w(Imm(k.arm_x), Fld(1, loop::arm_x));            // +0A move.w #arm,84(a1)
  op_move_w(Imm(k.exit_dx), Fld(1, loop::exit_dx));        // +10 move.w #exit,86(a1)
  op_move_w(Fld(1, loop::exit_dx), Dn(0));                 // +16 move.w 86(a1),d0
  op_addi_w(0xC0, Dn(0));                                  // +1A addi.w #$C0,d0
  op_move_w(Dn(0), Fld(1, loop::start_x));                 // +1E move.w d0,88(a1)
  op_move_l(Imm(k.loop_layout), Fld(1, loop::loop_layout));  // +22 move.l #loop,90(a1)
  op_move_l(Imm(k.exit_layout), Fld(1, loop::exit_layout));  // +2A move.l #exit,94(a1)
  op_move_w(Imm(k.wave_time), Fld(1, loop::wave_time));    // +32 move.w #waves,98(a1)
  op_move_w(Imm(120), Fld(1, loop::close_time));           // +38 move.w #120,100(a1)
  op_addq_w(1, Fld(1, obj::state));                        // +3E addq.w #1,2(a1)
}

// A player pushed back by the wall stops unless it moves left already.
void stop_rightward_player() {
  op_tst_l(AbsW(ram::player_x_vel));  // tst.l ($FFC00E).w
  if (br(CC_MI)) return;              // bmi.s: a player moving left keeps it
  op_clr_l(AbsW(ram::player_x_vel));  // clr.l ($FFC00E).w
}

}  // namespace

VXM_ROUTINE(0x016A98, actor_loop_section_a) {
  op_cmpi_w(48, AbsW(ram::player_y));                          // 016A98 cmpi.w #48,($FFC00A).w
  if (!br(CC_GE)) {                                            // 016A9E bge.s $016AAC
    op_move_l(Imm(0x00300000), AbsW(ram::player_y));           // 016AA0 move.l #$300000,($FFC00A).w
    op_clr_l(AbsW(ram::player_y_vel));                         // 016AA8 clr.l ($FFC012).w
  }
  uint32_t state_routine = state_table_target(rom::LOOP_A_STATE_TABLE);  // 016AAC-016AB2
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));  // 016AB6 jmp $016ABA(pc,d0.w)
}

VXM_ROUTINE(0x016AC6, loop_section_a_setup) {
  loop_setup({0x1A00, 0x1C00, 0xFFFF70E0, 0xFFFF5000, 0x04EC});  // 016AC6-016B04
  TR_BRA(at::loop_section_wait);                                  // 016B08 bra.w loop_section_wait
}

VXM_ROUTINE(0x016B64, actor_loop_section_b) {
  uint32_t state_routine = state_table_target(rom::LOOP_B_STATE_TABLE);  // 016B64-016B6A
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));  // 016B6E jmp $016B72(pc,d0.w)
}

VXM_ROUTINE(0x016B7E, loop_section_b_setup) {
  loop_setup({0x1600, 0x1800, 0xFFFF70C0, 0xFFFF7000, 0x0708});  // 016B7E-016BBC
  TR_TAIL(at::loop_section_wait, 0);                              // falls into loop_section_wait
}

VXM_ROUTINE(0x016BC0, loop_section_wait) {
  op_move_w(AbsW(ram::camera_x), Dn(0));                         // 016BC0 move.w ($FFB1D2).w,d0
  op_cmp_w(Fld(1, loop::arm_x), Dn(0));                          // 016BC4 cmp.w 84(a1),d0
  if (br(CC_LT)) TR_RTS();                                       // 016BC8 blt.w $016C9E
  op_clr_w(AbsW(CAMERA_BOTTOM));                                 // 016BCC clr.w ($FFB3A2).w
  op_addq_w(1, Fld(1, obj::state));                              // 016BD0 addq.w #1,2(a1)
  op_clr_l(AbsW(ram::camera_y));                                 // 016BD4 clr.l ($FFB1D6).w
  op_clr_l(AbsW(ram::camera_y_step));                            // 016BD8 clr.l ($FFB1DE).w
  // State 2 enters here, through the cartridge code.
  op_move_w(AbsW(ram::camera_x), Dn(0));                         // 016BDC move.w ($FFB1D2).w,d0
  op_cmp_w(Fld(1, loop::start_x), Dn(0));                        // 016BE0 cmp.w 88(a1),d0
  if (br(CC_LT)) TR_RTS();                                       // 016BE4 blt.w $016C9E
  TR_BSR_W(0x016BE8, at::loop_section_clear_slots);              // 016BE8 bsr.w loop_section_clear_slots
  op_move_w(AbsW(PLAYER_SCREEN_X), Dn(0));                       // 016BEC move.w ($FFC028).w,d0
  op_subi_w(128, Dn(0));                                         // 016BF0 subi.w #128,d0
  op_move_w(Dn(0), AbsW(ram::player_x));                         // 016BF4 move.w d0,($FFC006).w
  op_move_w(AbsW(PLAYER_SCREEN_Y), Dn(0));                       // 016BF8 move.w ($FFC02C).w,d0
  op_subi_w(128, Dn(0));                                         // 016BFC subi.w #128,d0
  op_move_w(Dn(0), AbsW(ram::player_y));                         // 016C00 move.w d0,($FFC00A).w
  op_clr_l(AbsW(ram::player_x_vel));                             // 016C04 clr.l ($FFC00E).w
  op_move_l(AbsW(ram::player_x), AbsW(ram::follow_prev_x));      // 016C08 move.l ($FFC006).w,($FFB370).w
  op_move_l(AbsW(ram::player_y), AbsW(ram::follow_prev_x + 4));  // 016C0E move.l ($FFC00A).w,($FFB374).w
  op_clr_w(AbsW(PLAYER_X_MIN));                                  // 016C14 clr.w ($FFC06E).w
  op_move_w(Imm(320), AbsW(PLAYER_X_MAX));                       // 016C18 move.w #320,($FFC070).w
  op_lea(Disp(1, 128), 2);                                       // 016C1E lea 128(a1),a2: the cart
  op_andi_w(0x01FF, AbsW(ram::camera_x));                        // 016C22 andi.w #$1FF,($FFB1D2).w
  op_clr_l(AbsW(ram::camera_y));                                 // 016C28 clr.l ($FFB1D6).w
  op_clr_l(AbsW(ram::camera_y_step));                            // 016C2C clr.l ($FFB1DE).w
  op_move_l(Fld(2, obj::x_vel), AbsW(ram::camera_x_step));       // 016C30 move.l 14(a2),($FFB1DA).w
  op_clr_l(Fld(2, obj::x_vel));                                  // 016C36 clr.l 14(a2)
  op_move_w(Fld(2, obj::screen_x), Dn(0));                       // 016C3A move.w 40(a2),d0
  op_subi_w(128, Dn(0));                                         // 016C3E subi.w #128,d0
  op_move_w(Dn(0), Fld(2, obj::x));                              // 016C42 move.w d0,6(a2)
  op_move_w(Fld(2, obj::screen_y), Dn(0));                       // 016C46 move.w 44(a2),d0
  op_subi_w(128, Dn(0));                                         // 016C4A subi.w #128,d0
  op_move_w(Dn(0), Fld(2, obj::y));                              // 016C4E move.w d0,10(a2)
  op_btst(Imm(5), Fld(2, obj::events));                          // 016C52 btst #5,38(a2)
  if (br(CC_EQ)) {                                               // 016C58 bne.s $016C6A
    op_move_w(Imm(7), Fld(2, obj::state));                       // 016C5A move.w #7,2(a2)
    op_move_l(Imm(rom::CART_ANIM_RIDDEN), Fld(2, obj::anim_script));  // 016C60 move.l #$0169FC,34(a2)
    bra();                                                       // 016C68 bra.s $016C78
  } else {
    op_move_w(Imm(8), Fld(2, obj::state));                       // 016C6A move.w #8,2(a2)
    op_move_l(Imm(rom::CART_ANIM_EMPTY), Fld(2, obj::anim_script));   // 016C70 move.l #$0169EE,34(a2)
  }
  op_move_l(Fld(1, loop::loop_layout), AbsW(ram::layout_ptr));   // 016C78 move.l 90(a1),($FFB1FA).w
  op_move_w(Imm(1), AbsW(ram::scroll_geometry));                 // 016C7E move.w #1,($FFB1D0).w
  op_move_w(Imm(1), AbsW(ram::scroll_geometry_applied));         // 016C84 move.w #1,($FFB1E2).w
  op_clr_w(AbsW(ram::camera_mode));                              // 016C8A clr.w ($FFB366).w
  op_move_w(Imm(3), Fld(1, obj::state));                         // 016C8E move.w #3,2(a1)
  op_clr_w(Fld(1, obj::substate));                               // 016C94 clr.w 4(a1)
  op_move_w(Fld(1, loop::wave_time), Fld(1, obj::timer));        // 016C98 move.w 98(a1),80(a1)
  TR_RTS();                                                      // 016C9E rts
}

VXM_ROUTINE(0x016CA4, loop_section_waves) {
  op_subq_w(1, Fld(1, obj::timer));                              // 016CA4 subq.w #1,80(a1)
  if (br(CC_PL)) TR_TAIL(at::loop_section_spawn_walker, 0);      // 016CA8 bpl.w loop_section_spawn_walker
  TR_BSR_W(0x016CAC, at::loop_section_retire_walkers);           // 016CAC bsr.w loop_section_retire_walkers
  op_move_w(Imm(4), Fld(1, obj::state));                         // 016CB0 move.w #4,2(a1)
  op_move_w(Fld(1, loop::close_time), Fld(1, obj::timer));       // 016CB6 move.w 100(a1),80(a1)
  TR_RTS();                                                      // 016CBC rts
}

VXM_ROUTINE(0x016CC0, loop_section_closing) {
  op_move_w(Fld(1, obj::timer), Dn(0));          // 016CC0 move.w 80(a1),d0
  op_cmpi_w(64, Dn(0));                          // 016CC4 cmpi.w #64,d0
  if (!br(CC_GT)) {                              // 016CC8 bgt.s $016CE2
    op_addi_w(256, Dn(0));                       // 016CCA addi.w #256,d0: the wall
    op_cmp_w(AbsW(ram::player_x), Dn(0));        // 016CCE cmp.w ($FFC006).w,d0
    if (!br(CC_GE)) {                            // 016CD2 bge.s $016CE2
      op_move_w(Dn(0), AbsW(ram::player_x));     // 016CD4 move.w d0,($FFC006).w
      stop_rightward_player();                 // 016CD8-016CDE
    }
  }
  op_subq_w(1, Fld(1, obj::timer));                        // 016CE2 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                 // 016CE6 bpl.s $016CF6
  TR_BSR_W(0x016CE8, at::loop_section_clear_slots);        // 016CE8 bsr.w loop_section_clear_slots
  op_move_w(Imm(5), Fld(1, obj::state));                   // 016CEC move.w #5,2(a1)
  op_clr_w(Fld(1, obj::timer));                            // 016CF2 clr.w 80(a1)
  TR_RTS();                                                // 016CF6 rts
}

VXM_ROUTINE(0x016CFC, loop_section_wait_wrap) {
  op_cmpi_w(256, AbsW(ram::player_x));              // 016CFC cmpi.w #256,($FFC006).w
  if (br(CC_GT)) {                                  // 016D02 ble.s $016D14
    op_move_w(Imm(256), AbsW(ram::player_x));       // 016D04 move.w #256,($FFC006).w
    stop_rightward_player();                      // 016D0A-016D10
  }
  op_andi_w(0x01FF, AbsW(ram::camera_x));           // 016D14 andi.w #$1FF,($FFB1D2).w
  op_cmpi_w(191, AbsW(ram::camera_x));              // 016D1A cmpi.w #191,($FFB1D2).w
  if (br(CC_GE)) TR_RTS();                          // 016D20 bge.s $016D2A
  TR_BSR_S(0x016D22, at::loop_section_exit);        // 016D22 bsr.s loop_section_exit
  TR_JSR_L(0x016D24, at::obj_clear_slot_a1);        // 016D24 jsr obj_clear_slot_a1
  TR_RTS();                                         // 016D2A rts
}

VXM_ROUTINE(0x016D32, loop_section_exit) {
  op_move_w(AbsW(GEOMETRY_LIMIT_X), AbsW(CAMERA_RIGHT));          // 016D32 move.w ($FFB1E8).w,($FFB39E).w
  op_move_w(AbsW(GEOMETRY_LIMIT_Y), AbsW(CAMERA_BOTTOM));         // 016D38 move.w ($FFB1EA).w,($FFB3A2).w
  op_move_w(Fld(1, loop::exit_dx), Dn(0));                        // 016D3E move.w 86(a1),d0
  op_add_w(Dn(0), AbsW(ram::camera_x));                           // 016D42 add.w d0,($FFB1D2).w
  op_move_w(AbsW(ram::camera_x), Dn(0));                          // 016D46 move.w ($FFB1D2).w,d0
  op_add_w(Dn(0), AbsW(ram::player_x));                           // 016D4A add.w d0,($FFC006).w
  op_move_w(AbsW(ram::camera_y), Dn(1));                          // 016D4E move.w ($FFB1D6).w,d1
  op_add_w(Dn(1), AbsW(ram::player_y));                           // 016D52 add.w d1,($FFC00A).w
  op_clr_w(AbsW(PLAYER_X_MIN));                                   // 016D56 clr.w ($FFC06E).w
  op_move_w(AbsW(GEOMETRY_LIMIT_X), Dn(2));                       // 016D5A move.w ($FFB1E8).w,d2
  op_addi_w(320, Dn(2));                                          // 016D5E addi.w #320,d2
  op_move_w(Dn(2), AbsW(PLAYER_X_MAX));                           // 016D62 move.w d2,($FFC070).w
  op_lea(Disp(1, 128), 2);                                        // 016D66 lea 128(a1),a2: the cart
  op_move_w(AbsW(ram::camera_x_step), Fld(2, obj::x_vel));        // 016D6A move.w ($FFB1DA).w,14(a2)
  op_add_w(Dn(0), Fld(2, obj::x));                                // 016D70 add.w d0,6(a2)
  op_add_w(Dn(1), Fld(2, obj::y));                                // 016D74 add.w d1,10(a2)
  op_move_w(Imm(3), Fld(2, obj::state));                          // 016D78 move.w #3,2(a2)
  op_move_l(Fld(1, loop::exit_layout), AbsW(ram::layout_ptr));    // 016D7E move.l 94(a1),($FFB1FA).w
  op_move_w(Imm(3), AbsW(ram::scroll_geometry));                  // 016D84 move.w #3,($FFB1D0).w
  TR_JSR_L(0x016D8A, at::scroll_set_geometry);                    // 016D8A jsr scroll_set_geometry
  op_move_l(An(1), PreDec(7));                                    // 016D90 move.l a1,-(a7)
  TR_JSR_L(0x016D92, at::plane_stream);                           // 016D92 jsr plane_stream
  op_movea_l(PostInc(7), 1);                                      // 016D98 movea.l (a7)+,a1
  op_move_l(An(1), PreDec(7));                                    // 016D9A move.l a1,-(a7)
  TR_JSR_L(0x016D9C, at::cam_set_follow_player);                  // 016D9C jsr cam_set_follow_player
  op_movea_l(PostInc(7), 1);                                      // 016DA2 movea.l (a7)+,a1
  TR_RTS();                                                       // 016DA4 rts
}

VXM_ROUTINE(0x016DB0, loop_section_clear_slots) {
  op_lea(Disp(1, 384), 0);              // 016DB0 lea 384(a1),a0
  for (;;) {
    op_cmpa_l(Imm(0xFFFFD800), 0);      // 016DB4 cmpa.l #$FFFFD800,a0
    if (br(CC_CC)) break;               // 016DBA bcc.s $016DC4
    op_clr_w(Ind(0));                   // 016DBC clr.w (a0)
    op_lea(Disp(0, 128), 0);            // 016DBE lea 128(a0),a0
    bra();                              // 016DC2 bra.s $016DB4
  }
  TR_RTS();                             // 016DC4 rts
}

VXM_ROUTINE(0x016DC6, loop_section_spawn_walker) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                          // 016DC6 move.w ($FFB000).w,d0
  op_andi_w(0x7F, Dn(0));                                              // 016DCA andi.w #$7F,d0
  op_cmpi_w(31, Dn(0));                                                // 016DCE cmpi.w #31,d0
  if (br(CC_NE)) TR_RTS();                                             // 016DD2 bne.s $016E0A
  op_moveq(7, 0);                                                      // 016DD4 moveq #7,d0
  op_movea_l(Imm(0xFF000000u | WALKER_LAST), 2);                       // 016DD6 movea.l #$FFFFCC00,a2
  TR_JSR_L(0x016DDC, at::obj_find_free_slot_down);                     // 016DDC jsr obj_find_free_slot_down
  if (br(CC_CS)) TR_RTS();                                             // 016DE2 bcs.s $016E0A
  TR_JSR_L(0x016DE4, at::obj_clear_slot_a2);                           // 016DE4 jsr obj_clear_slot_a2
  op_move_w(Imm(0x0096), Ind(2));                                      // 016DEA move.w #$96,(a2)
  op_move_w(Fld(1, loop::spawn_index), Dn(0));                         // 016DEE move.w 82(a1),d0
  op_addq_w(1, Dn(0));                                                 // 016DF2 addq.w #1,d0
  op_andi_w(15, Dn(0));                                                // 016DF4 andi.w #15,d0
  op_move_w(Dn(0), Fld(1, loop::spawn_index));                         // 016DF8 move.w d0,82(a1)
  op_add_w(Dn(0), Dn(0));                                              // 016DFC add.w d0,d0
  op_move_w(PcTable(rom::LOOP_SPAWN_X_TABLE, 0), Fld(2, obj::x));      // 016DFE move.w $016E46(pc,d0.w),6(a2)
  TR_HOOK(0x016E04);
  op_move_w(Disp(1, 128 + obj::y), Fld(2, obj::y));                    // 016E04 move.w 138(a1),10(a2): the cart's height
  TR_RTS();                                                            // 016E0A rts
}

VXM_ROUTINE(0x016E66, loop_section_retire_walkers) {
  op_lea(AbsW(WALKER_LAST), 2);                 // 016E66 lea ($CC00).w,a2
  op_moveq(7, 0);                               // 016E6A moveq #7,d0
  do {
    op_cmpi_w(150, Ind(2));                     // 016E6C cmpi.w #150,(a2)
    if (!br(CC_NE)) {                           // 016E70 bne.s $016E7C
      op_move_w(Imm(2), Fld(2, obj::state));    // 016E72 move.w #2,2(a2): knocked out
      op_clr_w(Fld(2, obj::hp));                // 016E78 clr.w 64(a2)
    }
    op_lea(Disp(2, -128), 2);                   // 016E7C lea -128(a2),a2
  } while (op_dbf(0));                          // 016E80 dbf d0,$016E6C
  TR_RTS();                                     // 016E84 rts
}
