// The screen-bouncing flyer: placed high above the player, it flies inside
// the visible screen, leaves a trail and puffs, recoils from hits with a
// guard against repeated recoils, and ends in a blink-out, a wait, a burst at
// the player and a shower of blast pieces. Its state table is the cartridge's.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t APPEAR_FRAME = 128;
constexpr uint16_t APPEAR_HEIGHT = 512;
constexpr uint8_t PLACED_FLAGS = 0xD0;                  // hurts, attackable, flash as palette
constexpr uint32_t SPEED_X = 0x40000;                   // 4.0
constexpr uint32_t SPEED_Y = 0x40000;
constexpr uint32_t RISE = 0xFFFE0000;                   // -2.0
constexpr uint32_t BACK_X = 0xFFFC0000;                 // -4.0
constexpr uint32_t BURST_X = 0x20000;                   // 2.0
constexpr uint16_t LIFE = 2560;
constexpr uint16_t BASE_HP = 128;
constexpr uint16_t HIT_GUARD = 48;
constexpr uint16_t PUFF_LINE = 336;                     // no start puff below this sprite y
constexpr uint16_t TRAIL_TYPE = 50;
constexpr uint16_t TRAIL_OFFSET = 32;
constexpr uint16_t SND_HIT = 0x0217;
constexpr uint16_t SND_FLIGHT = 0x0013;
constexpr uint16_t SND_DEFEATED = 0x0470;
constexpr uint16_t ANIM_STEPS = 6;
constexpr uint16_t BLINK_FRAMES = 128;
constexpr uint16_t BLINK_END = 32;
constexpr uint16_t WAIT_FRAMES = 36;
constexpr uint16_t BURST_FRAMES = 128;
constexpr uint16_t SLOT3_NEXT_STATE = 4;

}  // namespace

VXM_ROUTINE(0x02430A, actor_flyer_appear) {
  op_move_w(Imm(APPEAR_FRAME), Fld(1, obj::frame));                     // 02430A move.w #128,22(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                          // 024310 move.b #$FF,24(a1)
  op_clr_b(Fld(1, obj::hidden));                                        // 024316 clr.b 28(a1)
  op_move_w(AbsW(ram::player_x), Fld(1, obj::x));                       // 02431A move.w ($FFC006).w,6(a1)
  op_move_w(AbsW(ram::player_y), Dn(0));                                // 024320 move.w ($FFC00A).w,d0
  op_subi_w(APPEAR_HEIGHT, Dn(0));                                      // 024324 subi.w #512,d0
  op_move_w(Dn(0), Fld(1, obj::y));                                     // 024328 move.w d0,10(a1)
  op_move_l(Imm(SPEED_Y), Fld(1, obj::y_vel));                          // 02432C move.l #$40000,18(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 024334 addq.w #1,2(a1)
  op_ori_b(PLACED_FLAGS, Fld(1, obj::flags));                           // 024338 ori.b #$D0,39(a1)
  op_move_w(Imm(32), Fld(1, obj::box_w));                               // 02433E move.w #32,54(a1)
  op_move_w(Imm(32), Fld(1, obj::box_h));                               // 024344 move.w #32,56(a1)
  op_move_w(Imm(16), Fld(1, obj::contact_damage));                      // 02434A move.w #16,68(a1)
  TR_RTS();                                                             // 024350 rts
}

VXM_ROUTINE(0x02435E, actor_flyer_start) {
  op_cmpi_w(PUFF_LINE, Fld(1, obj::screen_y));                          // 02435E cmpi.w #336,44(a1)
  if (!br(CC_GT)) {                                                     // 024364 bgt.s $024376
    op_move_w(AbsW(ram::frame_counter), Dn(0));                         // 024366 move.w ($FFB000).w,d0
    op_andi_w(7, Dn(0));                                                // 02436A andi.w #7,d0
    if (!br(CC_NE)) TR_JSR_L(0x024370, at::actor_emit_type45);          // 02436E bne.s $024376 / 024370 jsr actor_emit_type45
  }
  op_addq_w(1, Fld(1, obj::state));                                     // 024376 addq.w #1,2(a1)
  op_move_l(Imm(RISE), Fld(1, obj::y_vel));                             // 02437A move.l #$FFFE0000,18(a1)
  op_move_l(Imm(SPEED_X), Fld(1, obj::x_vel));                          // 024382 move.l #$40000,14(a1)
  op_move_w(Imm(LIFE), Fld(1, obj::substate));                          // 02438A move.w #2560,4(a1)
  op_move_w(Imm(BASE_HP), AbsW(ram::scaled_hit_points));                // 024390 move.w #128,($FFB178).w
  TR_JSR_L(0x024396, at::util_scale_hit_points);                        // 024396 jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));             // 02439C move.w ($FFB178).w,64(a1)
  op_clr_w(Fld(1, obj::damage));                                        // 0243A2 clr.w 62(a1)
  op_clr_w(Fld(1, screen_flyer::countdown));                            // 0243A6 clr.w 86(a1)
  op_clr_w(Fld(1, screen_flyer::hit_guard));                            // 0243AA clr.w 96(a1)
  TR_RTS();                                                             // 0243AE rts
}

namespace {

// Leaving the flight: no longer attackable; the next state runs next frame.
void leave_flight() {
  op_bclr(Imm(6), Fld(1, obj::flags));                                  // 024478 bclr #6,39(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02447E addq.w #1,2(a1)
  TR_RTS();                                                             // 024482 rts
}

// A hit looked at: the guard starts, the flyer stops hurting for a while,
// turns vertically and flies away from the player (left when level with it).
void recoil() {
  op_move_w(Imm(HIT_GUARD), Fld(1, screen_flyer::hit_guard));           // 0243D2 move.w #48,96(a1)
  op_move_w(Imm(SND_HIT), Dn(7));                                       // 0243D8 move.w #$0217,d7
  TR_JSR_L(0x0243DC, at::snd_request);                                  // 0243DC jsr snd_request
  op_bclr(Imm(4), Fld(1, obj::flags));                                  // 0243E2 bclr #4,39(a1)
  op_neg_l(Fld(1, obj::y_vel));                                         // 0243E8 neg.l 18(a1)
  op_move_l(Imm(BACK_X), Fld(1, obj::x_vel));                           // 0243EC move.l #$FFFC0000,14(a1)
  op_move_w(Fld(1, obj::x), Dn(0));                                     // 0243F4 move.w 6(a1),d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                                 // 0243F8 cmp.w ($FFC006).w,d0
  if (br(CC_LE)) return;                                                // 0243FC ble.s $024406
  op_move_l(Imm(SPEED_X), Fld(1, obj::x_vel));                          // 0243FE move.l #$40000,14(a1)
}

// The trail object in a free slot that is not cleared first.
void drop_trail() {
  op_move_w(Imm(TRAIL_TYPE), Ind(2));                                   // 024448 move.w #50,(a2)
  op_move_w(AbsW(ram::random_value), Dn(0));                            // 02444C move.w ($FFB05E).w,d0
  op_andi_w(31, Dn(0));                                                 // 024450 andi.w #31,d0
  op_add_w(Fld(1, obj::x), Dn(0));                                      // 024454 add.w 6(a1),d0
  op_subi_w(TRAIL_OFFSET, Dn(0));                                       // 024458 subi.w #32,d0
  op_move_w(Dn(0), Fld(2, obj::x));                                     // 02445C move.w d0,6(a2)
  op_move_w(Fld(1, obj::y), Dn(0));                                     // 024460 move.w 10(a1),d0
  op_subi_w(TRAIL_OFFSET, Dn(0));                                       // 024464 subi.w #32,d0
  op_move_w(Dn(0), Fld(2, obj::y));                                     // 024468 move.w d0,10(a2)
  op_move_b(AbsW(ram::player_priority), Fld(2, obj::priority));         // 02446C move.b ($FFC018).w,24(a2)
  op_clr_w(Fld(2, obj::state));                                         // 024472 clr.w 2(a2)
}

}  // namespace

VXM_ROUTINE(0x0243B2, actor_flyer_run) {
  op_tst_w(Fld(1, obj::hp));                                            // 0243B2 tst.w 64(a1)
  if (br(CC_MI)) return leave_flight();                                 // 0243B6 bmi.w $024478
  op_tst_w(Fld(1, screen_flyer::hit_guard));                            // 0243BA tst.w 96(a1)
  if (!br(CC_EQ)) {                                                     // 0243BE beq.s $0243C6
    op_subq_w(1, Fld(1, screen_flyer::hit_guard));                      // 0243C0 subq.w #1,96(a1)
    bra();                                                              // 0243C4 bra.s $024406
  } else {
    op_bset(Imm(4), Fld(1, obj::flags));                                // 0243C6 bset #4,39(a1)
    op_tst_w(Fld(1, obj::damage));                                      // 0243CC tst.w 62(a1)
    if (!br(CC_PL)) recoil();                                           // 0243D0 bpl.s $024406
  }
  TR_BSR_W(0x024406, at::actor_flyer_animate);                          // 024406 bsr.w actor_flyer_animate
  TR_BSR_W(0x02440A, at::actor_band_bounce);                            // 02440A bsr.w actor_band_bounce
  op_tst_w(Fld(1, obj::substate));                                      // 02440E tst.w 4(a1)
  if (br(CC_EQ)) return leave_flight();                                 // 024412 beq.s $024478
  op_move_w(AbsW(ram::frame_counter), Dn(0));                           // 024414 move.w ($FFB000).w,d0
  op_andi_w(15, Dn(0));                                                 // 024418 andi.w #15,d0
  if (!br(CC_NE)) {                                                     // 02441C bne.s $024438
    TR_JSR_L(0x02441E, at::actor_emit_type45);                          // 02441E jsr actor_emit_type45
    op_move_w(AbsW(ram::frame_counter), Dn(0));                         // 024424 move.w ($FFB000).w,d0
    op_andi_w(63, Dn(0));                                               // 024428 andi.w #63,d0
    if (!br(CC_NE)) {                                                   // 02442C bne.s $024438
      op_move_w(Imm(SND_FLIGHT), Dn(7));                                // 02442E move.w #$0013,d7
      TR_JSR_L(0x024432, at::snd_request);                              // 024432 jsr snd_request
    }
  }
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                        // 024438 btst #0,($FFB001).w
  if (br(CC_NE)) TR_RTS();                                              // 02443E bne.s $024476 / 024476 rts
  TR_JSR_L(0x024440, at::obj_find_free_slot_up);                        // 024440 jsr obj_find_free_slot_up
  if (!br(CC_CS)) drop_trail();                                         // 024446 bcs.s $024476
  TR_RTS();                                                             // 024476 rts
}

VXM_ROUTINE(0x0244A6, actor_flyer_animate) {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                           // 0244A6 move.w ($FFB000).w,d0
  op_andi_w(3, Dn(0));                                                  // 0244AA andi.w #3,d0
  if (br(CC_NE)) TR_RTS();                                              // 0244AE bne.s $0244DA
  op_move_w(Fld(1, screen_flyer::anim_step), Dn(0));                    // 0244B0 move.w 84(a1),d0
  op_cmpi_w(ANIM_STEPS, Dn(0));                                         // 0244B4 cmpi.w #6,d0
  if (!br(CC_LT)) {                                                     // 0244B8 blt.s $0244C0
    op_moveq(0, 0);                                                     // 0244BA moveq #0,d0
    op_clr_w(Fld(1, screen_flyer::anim_step));                          // 0244BC clr.w 84(a1)
  }
  op_add_w(Dn(0), Dn(0));                                               // 0244C0 add.w d0,d0
  op_add_w(Dn(0), Dn(0));                                               // 0244C2 add.w d0,d0
  op_lea(PcRel(rom::flyer_frame_table), 2);                             // 0244C4 lea $0244DE(pc),a2
  op_move_w(Idx(2, tr_ext(0, false, 0)), Fld(1, obj::frame));           // 0244C8 move.w 0(a2,d0.w),22(a1)
  op_move_w(Idx(2, tr_ext(0, false, 2)), Dn(1));                        // 0244CE move.w 2(a2,d0.w),d1
  op_move_b(Dn(1), Fld(1, obj::facing));                                // 0244D2 move.b d1,26(a1)
  op_addq_w(1, Fld(1, screen_flyer::anim_step));                        // 0244D6 addq.w #1,84(a1)
  TR_RTS();                                                             // 0244DA rts
}

VXM_ROUTINE(0x0244F6, actor_flyer_defeated) {
  TR_JSR_L(0x0244F6, at::hud_award_points_for_object);                  // 0244F6 jsr hud_award_points_for_object
  op_move_w(Imm(SND_DEFEATED), Dn(7));                                  // 0244FC move.w #$0470,d7
  TR_JSR_L(0x024500, at::snd_request);                                  // 024500 jsr snd_request
  op_move_w(Imm(BLINK_FRAMES), Fld(1, screen_flyer::countdown));        // 024506 move.w #128,86(a1)
  op_bclr(Imm(4), Fld(1, obj::flags));                                  // 02450C bclr #4,39(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 024512 addq.w #1,2(a1)
  TR_RTS();                                                             // 024516 rts
}

VXM_ROUTINE(0x024518, actor_flyer_blink_out) {
  op_subq_w(1, Fld(1, screen_flyer::countdown));                        // 024518 subq.w #1,86(a1)
  TR_BSR_S(0x02451C, at::actor_flyer_animate);                          // 02451C bsr.s actor_flyer_animate
  TR_BSR_W(0x02451E, at::actor_band_bounce);                            // 02451E bsr.w actor_band_bounce
  op_clr_b(Fld(1, obj::hidden));                                        // 024522 clr.b 28(a1)
  op_btst(Imm(1), AbsW(ram::frame_counter_low));                        // 024526 btst #1,($FFB001).w
  if (!br(CC_NE)) op_move_b(Imm(1), Fld(1, obj::hidden));               // 02452C bne.s $024534 / 02452E move.b #1,28(a1)
  op_cmpi_w(BLINK_END, Fld(1, screen_flyer::countdown));                // 024534 cmpi.w #32,86(a1)
  if (!br(CC_LT)) TR_BRA(at::actor_emit_blast_piece);                   // 02453A blt.s $024540 / 02453C bra.w actor_emit_blast_piece
  op_move_b(Imm(1), Fld(1, obj::hidden));                               // 024540 move.b #1,28(a1)
  op_move_w(Imm(SLOT3_NEXT_STATE), AbsW(slot_field(3, obj::state)));    // 024546 move.w #4,($FFC182).w
  op_clr_w(AbsW(slot_field(3, obj::substate)));                         // 02454C clr.w ($FFC184).w
  op_move_w(Imm(WAIT_FRAMES), Fld(1, screen_flyer::countdown));         // 024550 move.w #36,86(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 024556 addq.w #1,2(a1)
  TR_RTS();                                                             // 02455A rts
}

VXM_ROUTINE(0x02455C, actor_flyer_wait) {
  op_subq_w(1, Fld(1, screen_flyer::countdown));                        // 02455C subq.w #1,86(a1)
  if (br(CC_PL)) TR_RTS();                                              // 024560 bpl.s $024566
  op_addq_w(1, Fld(1, obj::state));                                     // 024562 addq.w #1,2(a1)
  TR_RTS();                                                             // 024566 rts
}

VXM_ROUTINE(0x024568, actor_flyer_final_burst) {
  TR_JSR_L(0x024568, at::actor_spawn_seven_from_tables);                // 024568 jsr actor_spawn_seven_from_tables
  op_move_w(AbsW(ram::player_x), Fld(1, obj::x));                       // 02456E move.w ($FFC006).w,6(a1)
  op_move_w(AbsW(ram::player_y), Fld(1, obj::y));                       // 024574 move.w ($FFC00A).w,10(a1)
  op_move_l(Imm(SPEED_Y), Fld(1, obj::y_vel));                          // 02457A move.l #$40000,18(a1)
  op_move_l(Imm(BURST_X), Fld(1, obj::x_vel));                          // 024582 move.l #$20000,14(a1)
  op_move_w(Imm(BURST_FRAMES), Fld(1, screen_flyer::countdown));        // 02458A move.w #128,86(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 024590 addq.w #1,2(a1)
  TR_RTS();                                                             // 024594 rts
}

VXM_ROUTINE(0x024596, actor_flyer_burst_countdown) {
  op_subq_w(1, Fld(1, screen_flyer::countdown));                        // 024596 subq.w #1,86(a1)
  if (br(CC_MI)) TR_JMP_L(at::obj_clear_slot_a1);                       // 02459A bmi.s $0245A0 / 0245A0 jmp obj_clear_slot_a1
  TR_BRA(at::actor_emit_blast_piece);                                   // 02459C bra.w actor_emit_blast_piece
}
