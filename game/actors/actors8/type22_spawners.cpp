// The objects that bring type-22 objects into play: a hidden spawner that
// drops one in at the right edge of the screen about every 32 frames, and a
// controller that hides four pieces in fixed slots, shows them once the
// player reaches the middle of the screen and launches them as type 22.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t SPAWNED_TYPE = 22;
constexpr uint16_t CULLED_ONLY = 2;            // events 0, flags bit 1
constexpr uint16_t RIGHT_EDGE = 0x140;         // 320 pixels right of camera_x
constexpr uint32_t INDESTRUCTIBLE = 0x7FFF7FFF;

constexpr uint16_t PIECES_LESS_ONE = 3;
constexpr uint16_t PIECE_TYPE = 87, EXPLOSION_TYPE = 89;
constexpr uint32_t PIECE_BOX = 0x00080028;      // 8 x 40
constexpr uint16_t PIECE_DAMAGE = 8;
constexpr uint32_t THROW_SPEED = 0xFFF70000;    // -9.0 px per frame
constexpr uint16_t LAUNCH_STATE = 16;
constexpr uint16_t SCREEN_MIDDLE = 0xA0;        // 160 pixels
constexpr uint16_t REVEAL_FRAMES = 0x3C;        // 61 frames
constexpr uint16_t REVEAL_SOUND = 0x0211, LAUNCH_SOUND = 0x0269;
constexpr uint32_t SLOT3_SUBSTATE = ram::set_piece_slot_3 + obj::substate.offset;

}  // namespace

VXM_ROUTINE(0x03073A, actor_spawn_type22_timed) {
  op_move_b(Imm(1), Fld(1, obj::hidden));                                  // 03073A move.b #1,28(a1)
  op_move_w(Imm(CULLED_ONLY), Fld(1, obj::events));                        // 030740 move.w #2,38(a1)
  // The frame's random number picks which of four frames in 32 spawns.
  op_moveq(3, 0);                                                          // 030746 moveq #3,d0
  op_and_w(AbsW(ram::random_value), Dn(0));                                // 030748 and.w ($B05E).w,d0
  op_add_w(AbsW(ram::frame_counter), Dn(0));                               // 03074C add.w ($B000).w,d0
  op_andi_w(0x1F, Dn(0));                                                  // 030750 andi.w #$1F,d0
  if (br(CC_NE)) TR_RTS();                                                 // 030754 bne.s $030768
  op_lea(AbsW(ram::set_piece_slot_4), 2);                                  // 030756 lea ($C200).w,a2
  for (;;) {
    op_tst_w(Ind(2));                                                      // 03075A tst.w (a2)
    if (br(CC_EQ)) break;                                                  // 03075C beq.s $03076A
    op_lea(Disp(2, slot::BYTES), 2);                                       // 03075E lea 128(a2),a2
    op_cmpa_w(Imm(ram::segmented_head_slot & 0xFFFF), 2);                  // 030762 cmpa.w #$C480,a2
    if (!br(CC_NE)) TR_RTS();                                              // 030766 bne.s $03075A / 030768 rts
  }
  op_move_w(Imm(SPAWNED_TYPE), Ind(2));                                    // 03076A move.w #22,(a2)
  op_clr_l(Fld(2, obj::state));                                            // 03076E clr.l 2(a2)
  op_move_l(AbsW(ram::camera_x), Fld(2, obj::x));                          // 030772 move.l ($B1D2).w,6(a2)
  op_addi_w(RIGHT_EDGE, Fld(2, obj::x));                                   // 030778 addi.w #$140,6(a2)
  TR_HOOK(0x03077E);                                                       // the view's edge shift may move x
  op_move_w(AbsW(ram::random_value), Dn(0));                               // 03077E move.w ($B05E).w,d0
  op_andi_w(0x1F, Dn(0));                                                  // 030782 andi.w #$1F,d0
  op_sub_w(Dn(0), Fld(2, obj::x));                                         // 030786 sub.w d0,6(a2)
  op_move_l(Fld(1, obj::y), Fld(2, obj::y));                               // 03078A move.l 10(a1),10(a2)
  op_clr_l(Fld(2, obj::x_vel));                                            // 030790 clr.l 14(a2)
  op_clr_l(Fld(2, obj::y_vel));                                            // 030794 clr.l 18(a2)
  op_andi_w(0xFFFC, Fld(2, obj::events));                                  // 030798 andi.w #$FFFC,38(a2)
  op_clr_b(Fld(2, obj::hidden));                                           // 03079E clr.b 28(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                             // 0307A2 move.b #$FF,24(a2)
  op_move_l(Imm(INDESTRUCTIBLE), Fld(2, obj::damage));                     // 0307A8 move.l #$7FFF7FFF,62(a2)
  op_bclr(Imm(6), Fld(2, obj::flags));                                     // 0307B0 bclr #6,39(a2)
  op_bclr(Imm(4), Fld(2, obj::flags));                                     // 0307B6 bclr #4,39(a2)
  TR_RTS();                                                                // 0307BC rts
}

VXM_ROUTINE(0x0307C8, actor_four_piece_ambush) {
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 0307C8 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 0307CC add.w d0,d0
  table_jump(rom::AMBUSH_STATE_TABLE, {});                                 // 0307CE move.w $0307D6(pc,d0.w),d0 / 0307D2 jmp
}

VXM_ROUTINE(0x0307E4, actor_ambush_setup) {
  op_move_b(Imm(1), Fld(1, obj::hidden));                                  // 0307E4 move.b #1,28(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                             // 0307EA move.b #$FF,24(a1)
  op_move_w(Imm(0), Fld(1, obj::events));                                  // 0307F0 move.w #0,38(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 0307F6 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                       // 0307FA clr.w 32(a1)
  op_move_l(Imm(rom::AMBUSH_ANIM), Fld(1, obj::anim_script));              // 0307FE move.l #$0319D4,34(a1)
  op_bset(Imm(0), AbsW(ram::palette_dirty));                               // 030806 bset #0,($B075).w
  op_lea(AbsL(rom::AMBUSH_PALETTE), 3);                                    // 03080C lea ($0319E6).l,a3
  op_lea(AbsL(ram::palette_line_1), 2);                                    // 030812 lea ($FFF6A0).l,a2
  TR_JSR_L(0x030818, at::pal_copy_16);                                     // 030818 jsr pal_copy_16
  op_addi_w(SCREEN_MIDDLE, Fld(1, obj::x));                                // 03081E addi.w #$A0,6(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 030824 addq.w #1,2(a1)
  TR_RTS();                                                                // 030828 rts
}

// The pieces are written whatever the slots held; they keep their speeds
// unused until the launch lets the manager move them.
VXM_ROUTINE(0x03082A, actor_ambush_place_pieces) {
  op_lea(AbsW(ram::aimer_right_slot), 2);                                  // 03082A lea ($C300).w,a2
  op_lea(PcRel(rom::AMBUSH_PIECE_X_OFFSETS), 3);                           // 03082E lea $0308C0(pc),a3
  op_moveq(PIECES_LESS_ONE, 7);                                            // 030832 moveq #3,d7
  do {
    op_move_w(Imm(PIECE_TYPE), Ind(2));                                    // 030834 move.w #87,(a2)
    op_clr_l(Fld(2, obj::state));                                          // 030838 clr.l 2(a2)
    op_move_b(Imm(0xFF), Fld(2, obj::priority));                           // 03083C move.b #$FF,24(a2)
    op_clr_b(Fld(2, obj::facing));                                         // 030842 clr.b 26(a2)
    op_clr_b(Fld(2, obj::flip_v));                                         // 030846 clr.b 27(a2)
    op_move_b(Imm(1), Fld(2, obj::hidden));                                // 03084A move.b #1,28(a2)
    op_clr_w(Fld(2, obj::events));                                         // 030850 clr.w 38(a2)
    op_clr_l(Fld(2, obj::anim_timer));                                     // 030854 clr.l 30(a2)
    op_move_l(Imm(rom::WALKER_JUMP_ANIM_EVEN), Fld(2, obj::anim_script));      // 030858 move.l #$03192E,34(a2)
    op_move_l(Imm(PIECE_BOX), Fld(2, obj::box_w));                         // 030860 move.l #$00080028,54(a2)
    op_move_w(Imm(PIECE_DAMAGE), Fld(2, obj::contact_damage));             // 030868 move.w #8,68(a2)
    op_move_l(Imm(INDESTRUCTIBLE), Fld(2, obj::damage));                   // 03086E move.l #$7FFF7FFF,62(a2)
    op_bclr(Imm(6), Fld(2, obj::flags));                                   // 030876 bclr #6,39(a2)
    op_bclr(Imm(4), Fld(2, obj::flags));                                   // 03087C bclr #4,39(a2)
    op_move_l(Fld(1, obj::y), Fld(2, obj::y));                             // 030882 move.l 10(a1),10(a2)
    op_move_l(Imm(THROW_SPEED), Fld(2, obj::y_vel));                       // 030888 move.l #$FFF70000,18(a2)
    op_move_l(Fld(1, obj::x), Dn(0));                                      // 030890 move.l 6(a1),d0
    op_add_l(Ind(3), Dn(0));                                               // 030894 add.l (a3),d0
    op_move_l(Dn(0), Fld(2, obj::x));                                      // 030896 move.l d0,6(a2)
    op_move_l(Disp(3, 16), Fld(2, obj::x_vel));                            // 03089A move.l 16(a3),14(a2)
    op_addq_l(4, An(3));                                                   // 0308A0 addq.l #4,a3
    op_lea(Disp(2, slot::BYTES), 2);                                       // 0308A2 lea 128(a2),a2
  } while (op_dbf(7));                                                     // 0308A6 dbf d7,$030834
  op_addq_w(1, Fld(1, obj::state));                                        // 0308AA addq.w #1,2(a1)
  TR_RTS();                                                                // 0308AE rts
}

VXM_ROUTINE(0x0308E0, actor_ambush_wait_player) {
  op_move_w(AbsW(ram::camera_x), Dn(0));                                   // 0308E0 move.w ($B1D2).w,d0
  op_addi_w(SCREEN_MIDDLE, Dn(0));                                         // 0308E4 addi.w #$A0,d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                                    // 0308E8 cmp.w ($C006).w,d0
  if (br(CC_GT)) TR_RTS();                                                 // 0308EC bgt.s $030920
  op_move_w(Imm(REVEAL_SOUND), Dn(7));                                     // 0308EE move.w #$0211,d7
  TR_JSR_L(0x0308F2, at::snd_request);                                     // 0308F2 jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                                        // 0308F8 addq.w #1,2(a1)
  op_move_w(Imm(REVEAL_FRAMES), Fld(1, ambush::reveal_count));             // 0308FC move.w #$3C,96(a1)
  op_move_l(An(1), PreDec(7));                                             // 030902 move.l a1,-(a7)
  op_lea(PcRel(rom::AMBUSH_REVEAL_PALETTE_SCRIPT), 1);                     // 030904 lea $03092C(pc),a1
  TR_JSR_L(0x030908, at::pal_start_script);                                // 030908 jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                               // 03090E movea.l (a7)+,a1
  for (uint32_t k = 0; k <= PIECES_LESS_ONE; ++k) {
    op_clr_b(AbsW(ram::aimer_right_slot + slot::BYTES * k + obj::hidden));  // 030910+4k clr.b ($C31C+$80k).w
  }
  TR_RTS();                                                                // 030920 rts
}

VXM_ROUTINE(0x030938, actor_ambush_reveal_count) {
  op_subq_w(1, Fld(1, ambush::reveal_count));                              // 030938 subq.w #1,96(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 03093C bpl.s $030942
  op_addq_w(1, Fld(1, obj::state));                                        // 03093E addq.w #1,2(a1)
  TR_RTS();                                                                // 030942 rts
}

VXM_ROUTINE(0x030944, actor_ambush_launch) {
  op_lea(AbsW(ram::aimer_right_slot), 2);                                  // 030944 lea ($C300).w,a2
  op_moveq(PIECES_LESS_ONE, 0);                                            // 030948 moveq #3,d0
  do {
    op_move_w(Imm(SPAWNED_TYPE), Ind(2));                                  // 03094A move.w #22,(a2)
    op_move_w(Imm(LAUNCH_STATE), Fld(2, obj::state));                      // 03094E move.w #16,2(a2)
    op_ori_b(3, Fld(2, obj::flags));                                       // 030954 ori.b #3,39(a2)
    op_clr_b(Fld(2, obj::hidden));                                         // 03095A clr.b 28(a2)
    op_lea(Disp(2, slot::BYTES), 2);                                       // 03095E lea 128(a2),a2
  } while (op_dbf(0));                                                     // 030962 dbf d0,$03094A
  op_addq_w(1, Fld(1, obj::state));                                        // 030966 addq.w #1,2(a1)
  op_move_w(Imm(LAUNCH_SOUND), Dn(7));                                     // 03096A move.w #$0269,d7
  TR_JMP_L(at::snd_request);                                               // 03096E jmp snd_request
}

VXM_ROUTINE(0x030984, actor_ambush_wait_pieces) {
  op_lea(AbsW(ram::aimer_right_slot), 2);                                  // 030984 lea ($C300).w,a2
  op_moveq(0, 1);                                                          // 030988 moveq #0,d1
  op_moveq(PIECES_LESS_ONE, 0);                                            // 03098A moveq #3,d0
  do {
    op_move_w(Ind(2), Dn(2));                                              // 03098C move.w (a2),d2
    op_cmpi_w(SPAWNED_TYPE, Dn(2));                                        // 03098E cmpi.w #22,d2
    bool live = br(CC_EQ);                                                 // 030992 beq.s $03099A
    if (!live) {
      op_cmpi_w(EXPLOSION_TYPE, Dn(2));                                    // 030994 cmpi.w #89,d2
      live = !br(CC_NE);                                                   // 030998 bne.s $03099C
    }
    if (live) op_addq_w(1, Dn(1));                                         // 03099A addq.w #1,d1
    op_lea(Disp(2, slot::BYTES), 2);                                       // 03099C lea 128(a2),a2
  } while (op_dbf(0));                                                     // 0309A0 dbf d0,$03098C
  op_tst_w(Dn(1));                                                         // 0309A4 tst.w d1
  if (br(CC_NE)) TR_RTS();                                                 // 0309A6 bne.s $0309AC
  op_addq_w(1, Fld(1, obj::state));                                        // 0309A8 addq.w #1,2(a1)
  TR_RTS();                                                                // 0309AC rts
}

VXM_ROUTINE(0x0309B4, actor_ambush_end) {
  op_addq_w(1, AbsW(SLOT3_SUBSTATE));                                      // 0309B4 addq.w #1,($C184).w
  op_bset(Imm(0), AbsW(ram::palette_dirty));                               // 0309B8 bset #0,($B075).w
  op_lea(AbsL(rom::TYPE22_RETIRE_PALETTE), 3);                              // 0309BE lea ($05D11E).l,a3
  op_lea(AbsL(ram::palette_line_1), 2);                                    // 0309C4 lea ($FFF6A0).l,a2
  TR_JSR_L(0x0309CA, at::pal_copy_16);                                     // 0309CA jsr pal_copy_16
  TR_JMP_L(at::obj_delete);                                                // 0309D0 jmp obj_delete
}
