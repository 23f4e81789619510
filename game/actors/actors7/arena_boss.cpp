// The arena boss: a hidden type-218 object in slot 3 that carries the box,
// the hit points and the logic, with its visible animation on a type-213
// second sprite in slot 4. The stage set-up builds it; it waits for the
// camera, drops into the 320-pixel arena, settles with a shake, then fights:
// it filters hits by the player's state and stands and shoots. Its shot
// flies straight and removes itself off screen. Both state tables are the
// cartridge's; the fight's other behaviours run from the image.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t CAMERA_MIN_X = ram::camera_limits;
constexpr uint32_t CAMERA_MAX_X = ram::camera_limits + 2;
constexpr uint16_t BOSS_TYPE = 218, SPRITE_TYPE = 213, SHOT_TYPE = 219;
constexpr uint16_t ARENA_X = 512, PLAYER_MAX_X = 832;
constexpr uint16_t SHADOW_ON = 0x8C89, SHADOW_OFF = 0x8C81;
constexpr uint16_t LANDING_Y = 192;
constexpr uint16_t SND_LANDING = 0x026F, SND_SHOT = 0x024A;
constexpr uint16_t FIGHT_END_HP = 128;

// The second sprite plays the hit animation and the boss walks back the way
// it came, switching between its two walking behaviours.
void turn_on_hit(uint16_t next_substate) {
  op_lea(AbsL(ram::set_piece_slot_4), 2);                                  // +00 lea ($FFC200).l,a2
  op_move_l(Imm(rom::ARENA_BOSS_ANIM_HIT), Fld(2, obj::anim_script));      // +06 move.l #$2C82A,34(a2)
  op_neg_l(Fld(1, obj::x_vel));                                            // +0E neg.l 14(a1)
  op_move_w(Imm(next_substate), Fld(1, arena_boss::substate));             // +12 move.w #n,80(a1)
}

}  // namespace

VXM_ROUTINE(0x02C384, actor_state_dispatch_2c394) {
  // 02C384 move.w 2(a1),d0 / 02C388 add.w d0,d0 / 02C38A move.w $02C394(pc,d0.w),d0
  const uint32_t target = state_table_target(rom::ARENA_BOSS_STATES);
  TR_JSR_COMPUTED(0x02C38E, target, 0x02C392, tr_cyc_jsr(EA_PCD8X));     // 02C38E jsr $02C394(pc,d0.w)
  TR_RTS();                                                                // 02C392 rts
}

// Run once from the stage set-up with A1 = the player slot: slot 3 becomes
// the boss in state 1, and the screen goes to shadow/highlight.
VXM_ROUTINE(0x02C48C, arena_boss_setup) {
  op_move_w(Imm(0xFFFF), AbsW(ram::plane_b_x_step));                       // 02C48C move.w #$FFFF,($FFB1C0).w
  op_move_w(Imm(1), AbsW(ram::player_special_flag));                       // 02C492 move.w #1,($FFB180).w
  op_lea(AbsL(ram::set_piece_slot_3), 2);                                  // 02C498 lea ($FFC180).l,a2
  TR_JSR_L(0x02C49E, at::obj_clear_slot_a2);                               // 02C49E jsr obj_clear_slot_a2
  op_move_w(Imm(BOSS_TYPE), Ind(2));                                       // 02C4A4 move.w #218,(a2)
  op_addq_w(1, Fld(2, obj::state));                                        // 02C4A8 addq.w #1,2(a2)
  op_move_w(Imm(320), AbsW(ram::scaled_hit_points));                       // 02C4AC move.w #320,($FFB178).w
  TR_JSR_L(0x02C4B2, at::util_scale_hit_points);                           // 02C4B2 jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(2, obj::hp));                // 02C4B8 move.w ($FFB178).w,64(a2)
  op_move_w(Imm(57), Fld(2, obj::frame));                                  // 02C4BE move.w #57,22(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                             // 02C4C4 move.b #$FF,24(a2)
  op_move_b(Imm(1), Fld(2, obj::hidden));                                  // 02C4CA move.b #1,28(a2)
  op_move_w(Imm(ARENA_X), AbsW(CAMERA_MAX_X));                             // 02C4D0 move.w #512,($FFB39E).w
  op_lea(AbsL(vdp::CONTROL), 6);                                           // 02C4D6 lea ($C00004).l,a6
  op_move_w(Imm(SHADOW_ON), Ind(6));                                       // 02C4DC move.w #$8C89,(a6)
  TR_RTS();                                                                // 02C4E0 rts
}

VXM_ROUTINE(0x02C4E2, arena_boss_wait_camera) {
  op_cmpi_w(ARENA_X, AbsW(ram::camera_x));                                 // 02C4E2 cmpi.w #512,($FFB1D2).w
  if (br(CC_MI)) TR_RTS();                                                 // 02C4E8 bmi.s $02C50A
  op_move_w(Imm(ARENA_X), AbsW(CAMERA_MIN_X));                             // 02C4EA move.w #512,($FFB39C).w
  op_lea(AbsW(ram::object_table), 2);                                      // 02C4F0 lea ($C000).w,a2
  op_move_w(Imm(ARENA_X), Fld(2, obj::x_min));                             // 02C4F4 move.w #512,110(a2)
  op_move_w(Imm(PLAYER_MAX_X), Fld(2, obj::x_max));                        // 02C4FA move.w #$0340,112(a2)
  op_move_w(Imm(32), Fld(1, obj::substate));                               // 02C500 move.w #32,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 02C506 addq.w #1,2(a1)
  TR_RTS();                                                                // 02C50A rts
}

VXM_ROUTINE(0x02C50C, arena_boss_appear) {
  op_subq_w(1, Fld(1, obj::substate));                                     // 02C50C subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                                 // 02C510 bne.w $02C578
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                             // 02C514 move.b #$FF,24(a1)
  op_move_w(Imm(800), Fld(1, obj::x));                                     // 02C51A move.w #$0320,6(a1)
  op_clr_w(Fld(1, obj::y));                                                // 02C520 clr.w 10(a1)
  op_ori_b(0xD1, Fld(1, obj::flags));                                      // 02C524 ori.b #$D1,39(a1)
  op_move_w(Imm(32), Fld(1, obj::box_w));                                  // 02C52A move.w #32,54(a1)
  op_move_w(Imm(64), Fld(1, obj::box_h));                                  // 02C530 move.w #64,56(a1)
  op_move_w(Imm(16), Fld(1, obj::contact_damage));                         // 02C536 move.w #16,68(a1)
  op_move_l(Imm(0x00010000), Fld(1, obj::y_vel));                          // 02C53C move.l #$10000,18(a1)
  op_lea(AbsL(ram::set_piece_slot_4), 2);                                  // 02C544 lea ($FFC200).l,a2
  op_move_w(Imm(SPRITE_TYPE), Ind(2));                                     // 02C54A move.w #213,(a2)
  op_move_l(Imm(rom::ARENA_BOSS_ANIM_STAND), Fld(2, obj::anim_script));    // 02C54E move.l #$2C7CC,34(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                             // 02C556 move.b #$FF,24(a2)
  op_bset(Imm(0), Fld(2, obj::flags));                                     // 02C55C bset #0,39(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                               // 02C562 move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                               // 02C568 move.w 10(a1),10(a2)
  op_move_w(Imm(0), Fld(1, arena_boss::substate));                         // 02C56E move.w #0,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 02C574 addq.w #1,2(a1)
  TR_RTS();                                                                // 02C578 rts
}

VXM_ROUTINE(0x02C57A, arena_boss_drop) {
  op_lea(AbsW(ram::set_piece_slot_4), 2);                                  // 02C57A lea ($C200).w,a2
  op_addi_l(0x6000, Fld(1, obj::y_vel));                                   // 02C57E addi.l #$6000,18(a1)
  op_move_l(Fld(1, obj::y_vel), Fld(2, obj::y_vel));                       // 02C586 move.l 18(a1),18(a2)
  op_cmpi_w(LANDING_Y, Fld(1, obj::y));                                    // 02C58C cmpi.w #192,10(a1)
  if (br(CC_MI)) TR_RTS();                                                 // 02C592 bmi.s $02C5C4
  op_move_l(Imm(rom::ARENA_BOSS_ANIM_LANDED), Fld(2, obj::anim_script));   // 02C594 move.l #$2C834,34(a2)
  op_clr_l(Fld(1, obj::y_vel));                                            // 02C59C clr.l 18(a1)
  op_move_w(Imm(LANDING_Y), Fld(1, obj::y));                               // 02C5A0 move.w #192,10(a1)
  op_clr_l(Fld(2, obj::y_vel));                                            // 02C5A6 clr.l 18(a2)
  op_move_w(Imm(LANDING_Y), Fld(2, obj::y));                               // 02C5AA move.w #192,10(a2)
  op_move_w(Imm(16), Fld(1, obj::substate));                               // 02C5B0 move.w #16,4(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 02C5B6 addq.w #1,2(a1)
  op_move_w(Imm(SND_LANDING), Dn(7));                                      // 02C5BA move.w #$026F,d7
  TR_JSR_L(0x02C5BE, at::snd_request);                                     // 02C5BE jsr snd_request
  TR_RTS();                                                                // 02C5C4 rts
}

VXM_ROUTINE(0x02C5C6, arena_boss_settle) {
  op_subq_w(1, Fld(1, obj::substate));                                     // 02C5C6 subq.w #1,4(a1)
  if (!br(CC_NE)) {                                                        // 02C5CA bne.s $02C5DA
    op_addq_w(1, Fld(1, obj::state));                                      // 02C5CC addq.w #1,2(a1)
    op_lea(AbsL(vdp::CONTROL), 6);                                         // 02C5D0 lea ($C00004).l,a6
    op_move_w(Imm(SHADOW_OFF), Ind(6));                                    // 02C5D6 move.w #$8C81,(a6)
  }
  op_move_w(Imm(4), AbsW(ram::shake_a_amplitude));                         // 02C5DA move.w #4,($FFB3A6).w
  TR_RTS();                                                                // 02C5E0 rts
}

VXM_ROUTINE(0x02C5E2, arena_boss_sync_sprite) {
  op_lea(AbsW(ram::set_piece_slot_4), 2);                                  // 02C5E2 lea ($C200).w,a2
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                               // 02C5E6 move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                               // 02C5EC move.w 10(a1),10(a2)
  op_move_l(Fld(1, obj::x_vel), Fld(2, obj::x_vel));                       // 02C5F2 move.l 14(a1),14(a2)
  op_move_l(Fld(1, obj::y_vel), Fld(2, obj::y_vel));                       // 02C5F8 move.l 18(a1),18(a2)
  op_move_b(Fld(1, obj::facing), Fld(2, obj::facing));                     // 02C5FE move.b 26(a1),26(a2)
  TR_RTS();                                                                // 02C604 rts
}

VXM_ROUTINE(0x02C606, arena_boss_fight) {
  op_cmpi_w(FIGHT_END_HP, Fld(1, obj::hp));                                // 02C606 cmpi.w #128,64(a1)
  if (!br(CC_PL)) {                                                        // 02C60C bpl.s $02C616
    op_move_w(Imm(6), Fld(1, obj::state));                                 // 02C60E move.w #6,2(a1)
    TR_RTS();                                                              // 02C614 rts
  }
  TR_BSR_W(0x02C616, at::arena_boss_take_hits);                            // 02C616 bsr.w $02C652
  op_move_w(Fld(1, arena_boss::substate), Dn(0));                          // 02C61A move.w 80(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 02C61E add.w d0,d0
  op_move_w(PcTable(rom::ARENA_BOSS_SUBSTATES, 0), Dn(0));                 // 02C620 move.w $02C640(pc,d0.w),d0
  const uint32_t target = rom::ARENA_BOSS_SUBSTATES + tr_sx16(tr_d(0));
  TR_JSR_COMPUTED(0x02C624, target, 0x02C628, tr_cyc_jsr(EA_PCD8X));      // 02C624 jsr $02C640(pc,d0.w)
  TR_BSR_W(0x02C628, at::arena_boss_sync_sprite);                          // 02C628 bsr.w $02C5E2
  op_tst_b(Fld(1, obj::palette_override));                                 // 02C62C tst.b 25(a1)
  if (br(CC_EQ)) {                                                         // 02C630 beq.s $02C63A
    op_clr_b(Fld(2, obj::palette_override));                               // 02C63A clr.b 25(a2)
    TR_RTS();                                                              // 02C63E rts
  }
  op_move_b(Imm(0xFE), Fld(2, obj::palette_override));                     // 02C632 move.b #$FE,25(a2)
  TR_RTS();                                                                // 02C638 rts
}

// Hits count only while the player attacks (its states 6 to 11).
VXM_ROUTINE(0x02C652, arena_boss_take_hits) {
  op_cmpi_w(6, AbsW(ram::player_state));                                   // 02C652 cmpi.w #6,($FFC002).w
  const bool below = br(CC_MI);                                            // 02C658 bmi.s $02C662
  if (below) {
    op_clr_w(Fld(1, obj::damage));                                         // 02C662 clr.w 62(a1)
  } else {
    op_cmpi_w(12, AbsW(ram::player_state));                                // 02C65A cmpi.w #12,($FFC002).w
    if (!br(CC_MI)) op_clr_w(Fld(1, obj::damage));                         // 02C660 bmi.s $02C666 / 02C662 clr.w 62(a1)
  }
  op_tst_w(Fld(1, obj::damage));                                           // 02C666 tst.w 62(a1)
  if (br(CC_EQ)) TR_RTS();                                                 // 02C66A beq.s $02C6B4
  op_move_b(Imm(1), Fld(1, arena_boss::hit_flag));                         // 02C66C move.b #1,83(a1)
  op_cmpi_w(2, Fld(1, arena_boss::substate));                              // 02C672 cmpi.w #2,80(a1)
  if (br(CC_EQ)) {                                                         // 02C678 bne.s $02C694
    turn_on_hit(6);                                              // 02C67A-02C68C
    TR_RTS();                                                              // 02C692 rts
  }
  op_cmpi_w(6, Fld(1, arena_boss::substate));                              // 02C694 cmpi.w #6,80(a1)
  if (br(CC_EQ)) turn_on_hit(2);                                 // 02C69A bne.s $02C6B4 / 02C69C-02C6AE
  TR_RTS();                                                                // 02C6B4 rts
}

// Bit 4 of the leap byte asks the boss to leave standing: at once on the
// player's frames 86 and 24; once hit, also every 1024 frames or when the
// player is 240 pixels or more away.
VXM_ROUTINE(0x02C6B6, arena_boss_check_leap) {
  op_clr_b(Fld(1, arena_boss::leap_bit));                                  // 02C6B6 clr.b 82(a1)
  op_lea(AbsL(ram::object_table), 2);                                      // 02C6BA lea ($FFC000).l,a2
  op_cmpi_w(86, Fld(2, obj::frame));                                       // 02C6C0 cmpi.w #86,22(a2)
  bool leap = br(CC_EQ);                                                   // 02C6C6 beq.s $02C6F2
  if (!leap) {
    op_cmpi_w(24, Fld(2, obj::frame));                                     // 02C6C8 cmpi.w #24,22(a2)
    leap = br(CC_EQ);                                                      // 02C6CE beq.s $02C6F2
  }
  if (!leap) {
    op_move_w(Fld(2, obj::x), Dn(0));                                      // 02C6D0 move.w 6(a2),d0
    op_sub_w(Fld(1, obj::x), Dn(0));                                       // 02C6D4 sub.w 6(a1),d0
    if (!br(CC_PL)) op_neg_w(Dn(0));                                       // 02C6D8 bpl.s $02C6DC / 02C6DA neg.w d0
    op_tst_b(Fld(1, arena_boss::hit_flag));                                // 02C6DC tst.b 83(a1)
    if (br(CC_EQ)) TR_RTS();                                               // 02C6E0 beq.s $02C6FA / 02C6FA rts
    op_move_w(AbsW(ram::frame_counter), Dn(1));                            // 02C6E2 move.w ($FFB000).w,d1
    op_andi_w(0x03FF, Dn(1));                                              // 02C6E6 andi.w #$03FF,d1
    if (!br(CC_EQ)) {                                                      // 02C6EA beq.s $02C6F2
      op_cmpi_w(240, Dn(0));                                               // 02C6EC cmpi.w #240,d0
      if (br(CC_MI)) TR_RTS();                                             // 02C6F0 bmi.s $02C6FA / 02C6FA rts
    }
  }
  op_bset(Imm(4), Fld(1, arena_boss::leap_bit));                           // 02C6F2 bset #4,82(a1)
  TR_RTS();                                                                // 02C6F8 rts
}

namespace {

// The shot in the first free slot; none free: no shot, the sound still goes.
void fire_shot() {
  op_movem_store_l(0x0007, PreDec(7));                                     // 02D30C movem.l d0-d2,-(a7)
  TR_JSR_L(0x02D310, at::obj_find_free_slot_up);                           // 02D310 jsr obj_find_free_slot_up
  const bool none = br(CC_CS);                                             // (added) bcs.s: none free
  op_movem_load_l(PostInc(7), 0x0007);                                     // 02D316 movem.l (a7)+,d0-d2
  if (!none) {
    TR_JSR_L(0x02D31A, at::obj_clear_slot_a2);                             // 02D31A jsr obj_clear_slot_a2
    op_move_w(Imm(SHOT_TYPE), Ind(2));                                     // 02D320 move.w #219,(a2)
    op_move_w(Dn(0), Fld(2, obj::x));                                      // 02D324 move.w d0,6(a2)
    op_move_w(Dn(1), Fld(2, obj::y));                                      // 02D328 move.w d1,10(a2)
    op_move_l(Dn(2), Fld(2, obj::x_vel));                                  // 02D32C move.l d2,14(a2)
    if (!br(CC_MI)) op_move_b(Imm(1), Fld(2, obj::facing));                // 02D330 bmi.s $02D338 / 02D332 move.b #1,26(a2)
    op_move_b(Imm(0xFF), Fld(2, obj::priority));                           // 02D338 move.b #$FF,24(a2)
    op_move_w(Imm(16), Fld(2, obj::box_w));                                // 02D33E move.w #16,54(a2)
    op_move_w(Imm(16), Fld(2, obj::box_h));                                // 02D344 move.w #16,56(a2)
    op_move_w(Imm(12), Fld(2, obj::contact_damage));                       // 02D34A move.w #12,68(a2)
    op_ori_b(0xD3, Fld(2, obj::flags));                                    // 02D350 ori.b #$D3,39(a2)
    op_move_w(Imm(0x0800), Fld(2, obj::hp));                               // 02D356 move.w #$0800,64(a2)
    op_move_l(Imm(rom::ARENA_SHOT_ANIM), Fld(2, obj::anim_script));        // 02D35C move.l #$2C806,34(a2)
  }
  op_move_w(Imm(SND_SHOT), Dn(7));                                         // 02D364 move.w #$024A,d7
}

}  // namespace

VXM_ROUTINE(0x02C6FC, arena_boss_stand_and_shoot) {
  TR_BSR_S(0x02C6FC, at::arena_boss_check_leap);                           // 02C6FC bsr.s $02C6B6
  op_btst(Imm(4), Fld(1, arena_boss::leap_bit));                           // 02C6FE btst #4,82(a1)
  if (!br(CC_EQ)) {                                                        // 02C704 beq.s $02C72E
    op_lea(AbsW(ram::set_piece_slot_4), 2);                                // 02C706 lea ($C200).w,a2
    op_move_l(Imm(rom::ARENA_BOSS_ANIM_STAND), Fld(2, obj::anim_script));  // 02C70A move.l #$2C7CC,34(a2)
    op_move_w(Imm(48), Fld(1, obj::substate));                             // 02C712 move.w #48,4(a1)
    op_tst_b(Fld(1, obj::facing));                                         // 02C718 tst.b 26(a1)
    if (br(CC_NE)) {                                                       // 02C71C bne.s $02C726
      op_move_w(Imm(5), Fld(1, arena_boss::substate));                     // 02C726 move.w #5,80(a1)
      TR_RTS();                                                            // 02C72C rts
    }
    op_move_w(Imm(1), Fld(1, arena_boss::substate));                       // 02C71E move.w #1,80(a1)
    TR_RTS();                                                              // 02C724 rts
  }
  // Before the first hit every 64 frames, after it every 32, high and low in turn.
  bool high, low;
  op_tst_b(Fld(1, arena_boss::hit_flag));                                  // 02C72E tst.b 83(a1)
  if (!br(CC_NE)) {                                                        // 02C732 bne.s $02C746
    op_move_w(AbsW(ram::frame_counter), Dn(0));                            // 02C734 move.w ($FFB000).w,d0
    op_andi_w(0x007F, Dn(0));                                              // 02C738 andi.w #$007F,d0
    high = br(CC_EQ);                                                      // 02C73C beq.s $02C758
    low = !high && (op_cmpi_w(64, Dn(0)), br(CC_EQ));                      // 02C73E cmpi.w #64,d0 / 02C742 beq.s $02C770
    if (!high && !low) TR_RTS();                                           // 02C744 rts
  } else {
    op_move_w(AbsW(ram::frame_counter), Dn(0));                            // 02C746 move.w ($FFB000).w,d0
    op_andi_w(0x003F, Dn(0));                                              // 02C74A andi.w #$003F,d0
    high = br(CC_EQ);                                                      // 02C74E beq.s $02C758
    low = !high && (op_cmpi_w(32, Dn(0)), br(CC_EQ));                      // 02C750 cmpi.w #32,d0 / 02C754 beq.s $02C770
    if (!high && !low) TR_RTS();                                           // 02C756 rts
  }
  op_lea(AbsW(ram::set_piece_slot_4), 2);                                  // 02C758/02C770 lea ($C200).w,a2
  op_move_l(Imm(high ? rom::ARENA_BOSS_ANIM_HIGH_SHOT : rom::ARENA_BOSS_ANIM_LOW_SHOT),
            Fld(2, obj::anim_script));                                     // 02C75C/02C774 move.l #anim,34(a2)
  op_moveq(-16, 3);                                                        // 02C764/02C77C moveq #-16,d3
  op_moveq(high ? -40 : 0, 4);                                             // 02C766/02C77E moveq #-40/#0,d4
  op_move_l(Imm(0xFFF90000), Dn(5));                                       // 02C768/02C780 move.l #$FFF90000,d5
  if (high) bra();                                                         // 02C76E bra.s $02C786
  op_tst_b(Fld(1, obj::facing));                                           // 02C786 tst.b 26(a1)
  if (!br(CC_EQ)) {                                                        // 02C78A beq.s $02C790
    op_neg_w(Dn(3));                                                       // 02C78C neg.w d3
    op_neg_l(Dn(5));                                                       // 02C78E neg.l d5
  }
  op_move_w(Fld(1, obj::x), Dn(0));                                        // 02C790 move.w 6(a1),d0
  op_add_w(Dn(3), Dn(0));                                                  // 02C794 add.w d3,d0
  op_move_w(Fld(1, obj::y), Dn(1));                                        // 02C796 move.w 10(a1),d1
  op_add_w(Dn(4), Dn(1));                                                  // 02C79A add.w d4,d1
  op_move_l(Dn(5), Dn(2));                                                 // 02C79C move.l d5,d2
  bra();                                                                   // 02C79E bra.w $02D30C
  fire_shot();
  TR_JMP_L(at::snd_request);                                               // 02D368 jmp snd_request
}

VXM_ROUTINE(0x02D374, arena_shot_update) {
  op_clr_w(Fld(1, obj::damage));                                           // 02D374 clr.w 62(a1)
  op_move_w(AbsW(ram::camera_x), Dn(0));                                   // 02D378 move.w ($FFB1D2).w,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                         // 02D37C cmp.w 6(a1),d0
  if (br(CC_PL)) TR_JMP_L(at::obj_clear_slot_a1);                          // 02D380 bpl.s $02D38E / 02D38E jmp obj_clear_slot_a1
  op_addi_w(320, Dn(0));                                                   // 02D382 addi.w #320,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                         // 02D386 cmp.w 6(a1),d0
  if (br(CC_MI)) TR_JMP_L(at::obj_clear_slot_a1);                          // 02D38A bmi.s $02D38E / 02D38E jmp obj_clear_slot_a1
  TR_RTS();                                                                // 02D38C rts
}
