// Small display objects without collision: the star points of the text
// pages, spawned one a frame and projected around the screen centre by their
// shrinking depth, and the easing points that close a power-of-two fraction
// of the distance to their target each frame.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t STAR_TYPE = 381;
constexpr uint32_t STAR_SEARCH_START = 0xFF000000u | slot::address(6);  // $FFFFC300
constexpr uint32_t STAR_SEARCH_END = 0xFF000000u | slot::TABLE_END;
constexpr uint32_t STAR_DEPTH = 0x0800;
constexpr uint32_t STAR_DEPTH_STEP = 0xFFD8;  // -40 pixels a frame
constexpr uint32_t STAR_LIFE = 0x0D00;
constexpr uint32_t NEAREST_DEPTH = 128;
constexpr uint32_t EASE_STOP = 0x2000;  // |velocity| under 1/16 pixel per frame

// One axis of the projection: centre + (coordinate << 7) / depth, depth in D2.
void project(SlotField coordinate, SlotField centre, SlotField screen) {
  op_move_w(Fld(1, coordinate), Dn(0));                                    // +0 move.w coordinate(a1),d0
  op_ext_l(0);                                                             // +4 ext.l d0
  op_asl_l(7, 0);                                                          // +6 asl.l #7,d0
  op_divs(Dn(2), 0);                                                       // +8 divs.w d2,d0
  op_add_w(Fld(1, centre), Dn(0));                                         // +10 add.w centre(a1),d0
  op_move_w(Dn(0), Fld(1, screen));                                        // +14 move.w d0,screen(a1)
}

}  // namespace

VXM_ROUTINE(0x037C8A, actor_star_point) {
  op_tst_w(Fld(1, obj::state));                                            // 037C8A tst.w 2(a1)
  if (!br(CC_NE)) {                                                        // 037C8E bne.s $037C9A
    op_move_w(Imm(2), Fld(1, obj::events));                                // 037C90 move.w #2,38(a1)
    op_addq_w(1, Fld(1, obj::state));                                      // 037C96 addq.w #1,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                                        // 037C9A subq.w #1,80(a1)
  if (br(CC_MI)) TR_JMP_L(at::obj_delete);                                 // 037C9E bmi.s $037CF0 / 037CF0 jmp obj_delete
  op_move_l(Fld(1, star::x_vel), Dn(0));                                   // 037CA0 move.l 96(a1),d0
  op_add_l(Dn(0), Fld(1, star::x));                                        // 037CA4 add.l d0,92(a1)
  op_move_l(Fld(1, star::y_vel), Dn(0));                                   // 037CA8 move.l 104(a1),d0
  op_add_l(Dn(0), Fld(1, star::y));                                        // 037CAC add.l d0,100(a1)
  op_move_l(Fld(1, star::z_accel), Dn(0));                                 // 037CB0 move.l 116(a1),d0
  op_add_l(Dn(0), Fld(1, star::z_vel));                                    // 037CB4 add.l d0,112(a1)
  op_move_l(Fld(1, star::z_vel), Dn(0));                                   // 037CB8 move.l 112(a1),d0
  op_add_l(Dn(0), Fld(1, star::z));                                        // 037CBC add.l d0,108(a1)
  op_move_w(Fld(1, star::z), Dn(2));                                       // 037CC0 move.w 108(a1),d2
  op_cmpi_w(NEAREST_DEPTH, Dn(2));                                         // 037CC4 cmpi.w #128,d2
  if (br(CC_LE)) TR_JMP_L(at::obj_delete);                                 // 037CC8 ble.s $037CF0 / 037CF0 jmp obj_delete
  project(star::x, star::centre_x, obj::x);                 // 037CCA-037CDB
  project(star::y, star::centre_y, obj::y);                 // 037CDC-037CED
  TR_RTS();                                                                // 037CEE rts
}

VXM_ROUTINE(0x037CF6, actor_ease_to_target) {
  op_tst_w(Fld(1, obj::state));                                            // 037CF6 tst.w 2(a1)
  if (!br(CC_NE)) {                                                        // 037CFA bne.s $037D0E
    op_move_w(Imm(3), Fld(1, obj::events));                                // 037CFC move.w #3,38(a1)
    op_move_l(Imm(rom::EASE_POINT_ANIM), Fld(1, obj::anim_script));        // 037D02 move.l #$00038132,34(a1)
    op_addq_w(1, Fld(1, obj::state));                                      // 037D0A addq.w #1,2(a1)
  }
  op_move_w(Fld(1, ease::shift), Dn(2));                                   // 037D0E move.w 82(a1),d2
  op_move_l(Fld(1, ease::target_x), Dn(0));                                // 037D12 move.l 84(a1),d0
  op_sub_l(Fld(1, obj::x), Dn(0));                                         // 037D16 sub.l 6(a1),d0
  op_asr_l_r(2, 0);                                                        // 037D1A asr.l d2,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                                    // 037D1C move.l d0,14(a1)
  op_move_l(Fld(1, ease::target_y), Dn(1));                                // 037D20 move.l 88(a1),d1
  op_sub_l(Fld(1, obj::y), Dn(1));                                         // 037D24 sub.l 10(a1),d1
  op_asr_l_r(2, 1);                                                        // 037D28 asr.l d2,d1
  op_move_l(Dn(1), Fld(1, obj::y_vel));                                    // 037D2A move.l d1,18(a1)
  op_addi_l(0x1000, Dn(0));                                                // 037D2E addi.l #$1000,d0
  op_cmpi_l(EASE_STOP, Dn(0));                                             // 037D34 cmpi.l #$2000,d0
  if (!br(CC_CS)) {                                                        // 037D3A bcs.s $037D4A
    op_addi_l(0x1000, Dn(1));                                              // 037D3C addi.l #$1000,d1
    op_cmpi_l(EASE_STOP, Dn(1));                                           // 037D42 cmpi.l #$2000,d1
    if (br(CC_CC)) TR_TAIL(at::actor_ease_return, 0);                      // 037D48 bcc.s $037D50
  }
  TR_JMP_L(at::obj_delete);                                                // 037D4A jmp obj_delete
}

VXM_ROUTINE(0x037D50, actor_ease_return) {
  TR_RTS();                                                                // 037D50 rts
}

// One star a frame of the text page's wait, in the first free slot from
// slot 6 on.
VXM_ROUTINE(0x037D52, actor_spawn_type381) {
  op_movea_l(Imm(STAR_SEARCH_START), 2);                                   // 037D52 movea.l #$FFFFC300,a2
  op_move_l(Imm(STAR_SEARCH_END), Dn(0));                                  // 037D58 move.l #$FFFFE000,d0
  TR_JSR_L(0x037D5E, at::obj_find_free_slot_in_range);                     // 037D5E jsr obj_find_free_slot_in_range
  if (br(CC_CS)) TR_RTS();                                                 // 037D64 bcs.s $037DD4
  TR_JSR_L(0x037D66, at::obj_clear_a2_keep);                               // 037D66 jsr obj_clear_a2_keep
  op_move_w(Imm(STAR_TYPE), Ind(2));                                       // 037D6C move.w #$017D,(a2)
  op_move_w(AbsW(ram::random_value), Dn(0));                               // 037D70 move.w ($B05E).w,d0
  op_andi_w(0x0FFF, Dn(0));                                                // 037D74 andi.w #$0FFF,d0
  op_subi_w(0x0800, Dn(0));                                                // 037D78 subi.w #$0800,d0
  op_move_w(Dn(0), Fld(2, star::x));                                       // 037D7C move.w d0,92(a2)
  TR_JSR_L(0x037D80, at::util_next_random);                                // 037D80 jsr util_next_random
  op_andi_w(0x07FF, Dn(0));                                                // 037D86 andi.w #$07FF,d0
  op_subi_w(0x0380, Dn(0));                                                // 037D8A subi.w #$0380,d0
  op_move_w(Dn(0), Fld(2, star::y));                                       // 037D8E move.w d0,100(a2)
  TR_JSR_L(0x037D92, at::util_next_random);                                // 037D92 jsr util_next_random
  op_move_w(Imm(STAR_DEPTH), Fld(2, star::z));                             // 037D98 move.w #$0800,108(a2)
  op_move_w(Imm(160), Fld(2, star::centre_x));                             // 037D9E move.w #160,84(a2)
  op_move_w(Imm(128), Fld(2, star::centre_y));                             // 037DA4 move.w #128,88(a2)
  op_clr_l(Fld(2, star::x_vel));                                           // 037DAA clr.l 96(a2)
  op_clr_l(Fld(2, star::y_vel));                                           // 037DAE clr.l 104(a2)
  op_move_w(Imm(STAR_DEPTH_STEP), Fld(2, star::z_vel));                    // 037DB2 move.w #$FFD8,112(a2)
  op_move_w(Dn(0), Disp(2, star::z_vel.offset + 2));                       // 037DB8 move.w d0,114(a2)
  op_clr_l(Fld(2, star::z_accel));                                         // 037DBC clr.l 116(a2)
  op_move_w(Imm(STAR_LIFE), Fld(2, obj::timer));                           // 037DC0 move.w #$0D00,80(a2)
  op_move_b(Imm(0x80), Fld(2, obj::palette_override));                     // 037DC6 move.b #$80,25(a2)
  op_move_l(Imm(rom::STAR_POINT_ANIM), Fld(2, obj::anim_script));          // 037DCC move.l #$00037DD6,34(a2)
  TR_RTS();                                                                // 037DD4 rts
}
