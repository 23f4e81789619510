// The pit arena (type 220): a stage scene around a stationary body of nine
// parts. Every frame it holds the camera's horizontal step and rebuilds a
// hazard line along the bottom of the screen that hurts only over the four
// pits, with a splash emitter where the body itself is over a pit. Its
// first states load the scene's art and data and move it from slot 2 into
// slot 3; then it builds the body and waits for the player to stand on it.
// The later states of its table run from the cartridge image.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint16_t SCENE_TYPE = 220, MARK_TYPE = 213, MARK_FRAME = 105, FIRST_PART_TYPE = 35;
constexpr uint32_t PLAYER_X_MIN = ram::player_limits, PLAYER_X_MAX = ram::player_limits + 2;
constexpr uint16_t HAZARD_LINE = 224, SPLASH_LINE = 232, SCREEN_W = 320;
constexpr uint32_t TILE_SCRIPT = 0x000035D6;
constexpr int PART_7 = 0x380, PART_2 = 0x100;

// The emitter over the pit the body stands in, then a debris from it.
void splash() {
  op_move_w(Idx(5, tr_ext(1, false, 0)), Dn(2));                          // 02D48C move.w 0(a5,d1.w),d2
  op_movem_store_l(0x7FFF, PreDec(7));                                    // 02D490 movem.l d0-d7/a0-a6,-(a7)
  op_lea(AbsW(ram::pit_arena_splash_slot), 2);                            // 02D494 lea ($D780).w,a2
  TR_JSR_L(0x02D498, at::obj_clear_slot_a2);                              // 02D498 jsr obj_clear_slot_a2
  op_move_w(Imm(MARK_TYPE), Ind(2));                                      // 02D49E move.w #213,(a2)
  op_move_w(Imm(MARK_FRAME), Fld(2, obj::frame));                         // 02D4A2 move.w #105,22(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                            // 02D4A8 move.b #$FF,24(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                                 // 02D4AE move.b #1,28(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                              // 02D4B4 move.w 6(a1),6(a2)
  op_move_w(AbsW(ram::camera_y), Dn(3));                                  // 02D4BA move.w ($FFB1D6).w,d3
  op_addi_w(SPLASH_LINE, Dn(3));                                          // 02D4BE addi.w #232,d3
  op_sub_w(Dn(2), Dn(3));                                                 // 02D4C2 sub.w d2,d3
  op_move_w(Dn(3), Fld(2, obj::y));                                       // 02D4C4 move.w d3,10(a2)
  op_movea_l(An(2), 1);                                                   // 02D4C8 movea.l a2,a1
  op_moveq(7, 0);                                                         // 02D4CA moveq #7,d0
  op_moveq(1, 2);                                                         // 02D4CC moveq #1,d2
  op_moveq(0, 3);                                                         // 02D4CE moveq #0,d3
  op_move_l(Imm(0xFFFF0000), Dn(4));                                      // 02D4D0 move.l #$FFFF0000,d4
  op_move_l(Imm(0xFFFFD000), Dn(5));                                      // 02D4D6 move.l #$FFFFD000,d5
  op_moveq(1, 6);                                                         // 02D4DC moveq #1,d6
  op_moveq(1, 7);                                                         // 02D4DE moveq #1,d7
  TR_JSR_L(0x02D4E0, at::obj_spawn_debris312);                            // 02D4E0 jsr obj_spawn_debris312
  op_movem_load_l(PostInc(7), 0x7FFF);                                    // 02D4E6 movem.l (a7)+,d0-d7/a0-a6
}

// Whether the word in D2 lies in pit D1/2: not left of its start, left of its end.
bool in_pit() {
  op_cmp_w(Idx(3, tr_ext(1, false, 0)), Dn(2));                           // +0 cmp.w 0(a3,d1.w),d2
  if (br(CC_MI)) return false;                                            // +4 bmi.s
  op_cmp_w(Idx(4, tr_ext(1, false, 0)), Dn(2));                           // +6 cmp.w 0(a4,d1.w),d2
  return !br(CC_PL);                                                      // +A bpl.s
}

}  // namespace

VXM_ROUTINE(0x02D3E0, pit_arena_dispatch) {
  op_moveq(0, 0);                                                         // 02D3E0 moveq #0,d0
  op_move_l(Dn(0), AbsW(ram::camera_x_step));                             // 02D3E2 move.l d0,($FFB1DA).w
  op_move_w(Dn(0), AbsW(ram::camera_mode));                               // 02D3E6 move.w d0,($FFB366).w
  TR_BSR_W(0x02D3EA, at::pit_arena_hazard);                               // 02D3EA bsr.w $02D40E
  op_move_w(Fld(1, obj::state), Dn(0));                                   // 02D3EE move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                 // 02D3F2 add.w d0,d0
  table_jump(rom::PIT_ARENA_STATES, {});                                  // 02D3F4 move.w $02D3FC(pc,d0.w),d0 / 02D3F8 jmp $02D3FC(pc,d0.w)
}

VXM_ROUTINE(0x02D40E, pit_arena_hazard) {
  op_lea(AbsW(ram::pit_arena_hazard_slot), 2);                            // 02D40E lea ($D880).w,a2
  TR_JSR_L(0x02D412, at::obj_clear_slot_a2);                              // 02D412 jsr obj_clear_slot_a2
  op_move_w(Imm(MARK_TYPE), Ind(2));                                      // 02D418 move.w #213,(a2)
  op_move_w(Imm(MARK_FRAME), Fld(2, obj::frame));                         // 02D41C move.w #105,22(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                            // 02D422 move.b #$FF,24(a2)
  op_move_w(AbsW(ram::camera_x), Fld(2, obj::x));                         // 02D428 move.w ($FFB1D2).w,6(a2)
  op_move_w(AbsW(ram::camera_y), Dn(0));                                  // 02D42E move.w ($FFB1D6).w,d0
  op_addi_w(HAZARD_LINE, Dn(0));                                          // 02D432 addi.w #224,d0
  op_move_w(Dn(0), Fld(2, obj::y));                                       // 02D436 move.w d0,10(a2)
  op_move_w(Imm(0x01FF), Fld(2, obj::box_w));                             // 02D43A move.w #$01FF,54(a2)
  op_move_w(Imm(32), Fld(2, obj::contact_damage));                        // 02D440 move.w #32,68(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                                 // 02D446 move.b #1,28(a2)
  op_lea(PcRel(rom::PIT_LEFT), 3);                                        // 02D44C lea $02D510(pc),a3
  op_lea(PcRel(rom::PIT_RIGHT), 4);                                       // 02D450 lea $02D518(pc),a4
  op_lea(PcRel(rom::PIT_DEPTH), 5);                                       // 02D454 lea $02D520(pc),a5
  op_moveq(3, 0);                                                         // 02D458 moveq #3,d0
  do {
    op_move_w(Dn(0), Dn(1));                                              // 02D45A move.w d0,d1
    op_add_w(Dn(1), Dn(1));                                               // 02D45C add.w d1,d1
    op_move_w(AbsW(ram::player_x), Dn(2));                                // 02D45E move.w ($FFC006).w,d2
    if (in_pit()) {                                                       // 02D462-02D46D
      op_move_w(Imm(0x0010), Dn(7));                                      // 02D46E move.w #$0010,d7
      op_or_w(Dn(7), Fld(2, obj::events));                                // 02D472 or.w d7,38(a2)
      op_move_w(Idx(5, tr_ext(1, false, 0)), Fld(2, obj::box_h));         // 02D476 move.w 0(a5,d1.w),56(a2)
    }
    op_move_w(Fld(1, obj::x), Dn(2));                                     // 02D47C move.w 6(a1),d2
    if (in_pit()) splash();                                               // 02D480-02D48B, 02D48C-02D4E9
  } while (op_dbf(0));                                                    // 02D4EA dbf d0,$02D45A
  TR_RTS();                                                               // 02D4EE rts
}

VXM_ROUTINE(0x02D528, pit_arena_load_art) {
  op_move_w(Imm(19), AbsW(ram::scroll_mode));                             // 02D528 move.w #19,($FFB3B8).w
  op_clr_l(AbsW(ram::anim_a_script));                                     // 02D52E clr.l ($FFB1B0).w
  op_addq_w(1, Fld(1, obj::state));                                       // 02D532 addq.w #1,2(a1)
  op_lea(PcRel(rom::PIT_ARENA_ART_SET), 0);                               // 02D536 lea $02D542(pc),a0
  TR_JMP_L(at::decomp_art_begin);                                         // 02D53A jmp decomp_art_begin
}

VXM_ROUTINE(0x02D54C, pit_arena_art_step) {
  TR_JSR_L(0x02D54C, at::decomp_art_step);                                // 02D54C jsr decomp_art_step
  op_tst_w(AbsW(ram::art_queue));                                         // 02D552 tst.w ($FFB37E).w
  if (!br(CC_PL)) op_addq_w(1, Fld(1, obj::state));                       // 02D556 bpl.s $02D55C / 02D558 addq.w #1,2(a1)
  TR_RTS();                                                               // 02D55C rts
}

// Pens the player into this screen, moves the scene into slot 3 (run there
// later this frame) and unpacks its data into RAM.
VXM_ROUTINE(0x02D55E, pit_arena_unpack) {
  op_clr_w(AbsW(ram::camera_mode));                                       // 02D55E clr.w ($FFB366).w
  op_move_w(AbsW(ram::camera_x), Dn(0));                                  // 02D562 move.w ($FFB1D2).w,d0
  op_move_w(Dn(0), AbsW(PLAYER_X_MIN));                                   // 02D566 move.w d0,($FFC06E).w
  op_addi_w(SCREEN_W, Dn(0));                                             // 02D56A addi.w #320,d0
  op_move_w(Dn(0), AbsW(PLAYER_X_MAX));                                   // 02D56E move.w d0,($FFC070).w
  TR_JSR_L(0x02D572, at::obj_clear_slot_a1);                              // 02D572 jsr obj_clear_slot_a1
  op_lea(AbsL(ram::set_piece_slot_3), 2);                                 // 02D578 lea ($FFC180).l,a2
  op_move_w(Imm(57), Fld(2, obj::frame));                                 // 02D57E move.w #57,22(a2)
  op_move_w(Imm(SCENE_TYPE), Ind(2));                                     // 02D584 move.w #220,(a2)
  op_move_l(An(2), Disp(2, 88));                                          // 02D588 move.l a2,88(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                                 // 02D58C move.b #1,28(a2)
  op_move_w(Imm(3), Fld(2, obj::state));                                  // 02D592 move.w #3,2(a2)
  op_clr_b(AbsW(ram::player_priority));                                   // 02D598 clr.b ($FFC018).w
  op_lea(AbsL(rom::PIT_ARENA_LZSS), 5);                                   // 02D59C lea ($09B5B2).l,a5
  op_lea(AbsL(ram::work_buffer), 6);                                      // 02D5A2 lea ($FF0000).l,a6
  TR_JSR_L(0x02D5A8, at::decomp_lzss_skip_size);                          // 02D5A8 jsr decomp_lzss_skip_size
  op_move_l(Imm(TILE_SCRIPT), AbsW(ram::anim_a_script));                  // 02D5AE move.l #$35D6,($FFB1B0).w
  op_clr_w(AbsW(ram::anim_a_timer));                                      // 02D5B6 clr.w ($FFB1B4).w
  TR_RTS();                                                               // 02D5BA rts
}

VXM_ROUTINE(0x02D5BE, pit_arena_build_body) {
  op_move_w(Imm(216), Fld(1, obj::x));                                    // 02D5BE move.w #216,6(a1)
  op_move_w(Imm(376), Fld(1, obj::y));                                    // 02D5C4 move.w #376,10(a1)
  op_move_w(Imm(0x0C80), Disp(1, 96));                                    // 02D5CA move.w #$0C80,96(a1)
  op_move_w(Imm(0), Disp(1, 98));                                         // 02D5D0 move.w #0,98(a1)
  op_bset(Imm(5), Fld(1, obj::flags));                                    // 02D5D6 bset #5,39(a1)
  op_move_w(Imm(32), Fld(1, obj::box_w));                                 // 02D5DC move.w #32,54(a1)
  op_move_w(Imm(16), Fld(1, obj::box_h));                                 // 02D5E2 move.w #16,56(a1)
  op_addq_w(1, Fld(1, obj::state));                                       // 02D5E8 addq.w #1,2(a1)
  op_movea_l(An(1), 2);                                                   // 02D5EC movea.l a1,a2
  op_adda_w(Imm(128), 2);                                                 // 02D5EE adda.w #128,a2
  op_move_w(Imm(8), Dn(0));                                               // 02D5F2 move.w #8,d0
  op_move_w(Imm(FIRST_PART_TYPE), Dn(1));                                 // 02D5F6 move.w #35,d1
  do {
    op_movem_store_l(0x0003, PreDec(7));                                  // 02D5FA movem.l d0-d1,-(a7)
    TR_JSR_L(0x02D5FE, at::obj_clear_slot_a2);                            // 02D5FE jsr obj_clear_slot_a2
    op_movem_load_l(PostInc(7), 0x0003);                                  // 02D604 movem.l (a7)+,d0-d1
    op_move_w(Dn(1), Ind(2));                                             // 02D608 move.w d1,(a2)
    op_bset(Imm(0), Fld(2, obj::flags));                                  // 02D60A bset #0,39(a2)
    op_move_w(Imm(8), Fld(2, obj::box_w));                                // 02D610 move.w #8,54(a2)
    op_move_w(Imm(16), Fld(2, obj::box_h));                               // 02D616 move.w #16,56(a2)
    op_cmpi_w(4, Dn(0));                                                  // 02D61C cmpi.w #4,d0
    if (!br(CC_PL)) op_move_b(Imm(0xFF), Fld(2, obj::palette_override));  // 02D620 bpl.s $02D628 / 02D622 move.b #$FF,25(a2)
    op_adda_w(Imm(128), 2);                                               // 02D628 adda.w #128,a2
    op_addq_w(1, Dn(1));                                                  // 02D62C addq.w #1,d1
  } while (op_dbf(0));                                                    // 02D62E dbf d0,$02D5FA
  TR_JSR_L(0x02D632, at::pit_arena_place_parts);                          // 02D632 jsr pit_arena_place_parts
  TR_JSR_L(0x02D638, at::pit_arena_face_parts);                           // 02D638 jsr pit_arena_face_parts
  TR_RTS();                                                               // 02D63E rts
}

VXM_ROUTINE(0x02D640, pit_arena_place_parts) {
  op_move_w(Imm(176), Disp(1, 80));                                       // 02D640 move.w #176,80(a1)
  op_move_w(Imm(72), Disp(1, 82));                                        // 02D646 move.w #72,82(a1)
  op_clr_w(Disp(1, 84));                                                  // 02D64C clr.w 84(a1)
  op_clr_w(Disp(1, 86));                                                  // 02D650 clr.w 86(a1)
  op_clr_w(Disp(1, 94));                                                  // 02D654 clr.w 94(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                            // 02D658 move.b #$FF,24(a1)
  op_movea_l(An(1), 2);                                                   // 02D65E movea.l a1,a2
  op_adda_w(Imm(PART_7), 2);                                              // 02D660 adda.w #$0380,a2
  op_clr_w(Disp(2, 80));                                                  // 02D664 clr.w 80(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                              // 02D668 move.w 6(a1),6(a2)
  op_movea_l(An(1), 2);                                                   // 02D66E movea.l a1,a2
  op_adda_w(Imm(PART_2), 2);                                              // 02D670 adda.w #$0100,a2
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                              // 02D674 move.w 6(a1),6(a2)
  TR_RTS();                                                               // 02D67A rts
}

VXM_ROUTINE(0x02D67C, pit_arena_face_parts) {
  op_move_b(Imm(1), Fld(1, obj::facing));                                 // 02D67C move.b #1,26(a1)
  TR_JSR_L(0x02D682, at::actor_set_part5_frame_a);                        // 02D682 jsr actor_set_part5_frame_a
  TR_RTS();                                                               // 02D688 rts
}

VXM_ROUTINE(0x02D69C, pit_arena_reset_parts) {
  op_clr_b(Disp(1, 92));                                                  // 02D69C clr.b 92(a1)
  op_move_b(Imm(1), Fld(1, obj::facing));                                 // 02D6A0 move.b #1,26(a1)
  TR_JSR_L(0x02D6A6, at::actor_set_part5_frame_a);                        // 02D6A6 jsr actor_set_part5_frame_a
  op_addq_w(1, Fld(1, obj::state));                                       // 02D6AC addq.w #1,2(a1)
  TR_RTS();                                                               // 02D6B0 rts
}

VXM_ROUTINE(0x02D6B4, pit_arena_wait_touch) {
  op_btst(Imm(5), Fld(1, obj::events));                                   // 02D6B4 btst #5,38(a1)
  if (br(CC_EQ)) TR_RTS();                                                // 02D6BA beq.s $02D6C4 / 02D6C4 rts
  op_clr_w(AbsW(ram::camera_mode));                                       // 02D6BC clr.w ($FFB366).w
  op_addq_w(1, Fld(1, obj::state));                                       // 02D6C0 addq.w #1,2(a1)
  TR_RTS();                                                               // 02D6C4 rts
}
