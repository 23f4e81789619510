// The lander-charger: it sinks while blinking, drops to the floor line,
// shakes there and charges toward the side the player was on. Destroyed, it
// is thrown up and falls back; on the way it may strike the object in the
// fixed slot $FFC400 and burst into smoke.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t SETUP = 0x03592C;
constexpr uint32_t APPROACH = 0x035950;
constexpr uint32_t CHARGE = 0x035A1C;
constexpr uint32_t THROWN = 0x035A56;
constexpr uint32_t BLINK = 0x035964;
constexpr uint32_t DROP = 0x035986;
constexpr uint32_t SHAKE = 0x0359B8;
constexpr uint32_t THROW = 0x035A6A;
constexpr uint32_t FALL_AND_STRIKE = 0x035A9A;
constexpr uint32_t BURST = 0x035B26;

constexpr uint32_t FLOOR_LINE = 715;
constexpr uint32_t FLOOR_Y = 0x02CB0000;  // 715.0
constexpr uint32_t TARGET = ram::thrower_slot;  // the fixed slot $FFC400
constexpr uint32_t TARGET_DAMAGE = 64;
constexpr uint32_t TARGET_HIT_FLASH = 45;

// move.w 4(a1),d0 / add.w d0,d0, then the table's computed jump.
uint32_t substate_target(uint32_t table, std::initializer_list<uint32_t> inline_targets) {
  op_move_w(Fld(1, obj::substate), Dn(0));  // +0 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                   // +4 add.w d0,d0
  return table_jump(table, inline_targets);  // +6 move.w table(pc,d0.w),d0 / +10 jmp table(pc,d0.w)
}

void blink() {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                              // 035964 move.w ($B000).w,d0
  op_andi_w(1, Dn(0));                                                     // 035968 andi.w #1,d0
  op_move_b(Dn(0), Fld(1, obj::hidden));                                   // 03596C move.b d0,28(a1)
  op_subq_w(1, Fld(1, obj::timer));                                        // 035970 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 035974 bpl.s $035984
  op_ori_w(0x0050, Fld(1, obj::events));                                   // 035976 ori.w #$0050,38(a1)
  op_clr_b(Fld(1, obj::hidden));                                           // 03597C clr.b 28(a1)
  op_addq_w(1, Fld(1, obj::substate));                                     // 035980 addq.w #1,4(a1)
  TR_RTS();                                                                // 035984 rts
}

void drop() {
  op_addi_l(0x5000, Fld(1, obj::y_vel));                                   // 035986 addi.l #$5000,18(a1)
  op_move_w(Fld(1, obj::y), Dn(0));                                        // 03598E move.w 10(a1),d0
  op_cmpi_w(FLOOR_LINE, Dn(0));                                            // 035992 cmpi.w #715,d0
  if (br(CC_LT)) TR_RTS();                                                 // 035996 blt.s $0359B6
  op_clr_l(Fld(1, obj::y_vel));                                            // 035998 clr.l 18(a1)
  op_clr_w(Fld(1, charger::wobble_phase));                                 // 03599C clr.w 90(a1)
  op_move_w(Imm(20), Fld(1, obj::timer));                                  // 0359A0 move.w #20,80(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 0359A6 clr.w 30(a1)
  op_move_l(Imm(rom::LANDER_LANDED_ANIM), Fld(1, obj::anim_script));       // 0359AA move.l #$00035D66,34(a1)
  op_addq_w(1, Fld(1, obj::substate));                                     // 0359B2 addq.w #1,4(a1)
  TR_RTS();                                                                // 0359B6 rts
}

// On the floor line: a small wave on y, then the charge toward the player's
// side (left when level with the player).
void shake() {
  op_move_l(Imm(FLOOR_Y), Fld(1, obj::y));                                 // 0359B8 move.l #$02CB0000,10(a1)
  op_move_w(Fld(1, charger::wobble_phase), Dn(7));                         // 0359C0 move.w 90(a1),d7
  op_addi_w(26, Fld(1, charger::wobble_phase));                            // 0359C4 addi.w #26,90(a1)
  TR_JSR_L(0x0359CA, at::math_wave);                                       // 0359CA jsr math_wave
  op_ext_w(7);                                                             // 0359D0 ext.w d7
  op_asr_w(6, 7);                                                          // 0359D2 asr.w #6,d7
  op_add_w(Dn(7), Fld(1, obj::y));                                         // 0359D4 add.w d7,10(a1)
  op_subq_w(1, Fld(1, obj::timer));                                        // 0359D8 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 0359DC bpl.s $035A1A
  op_move_l(Imm(FLOOR_Y), Fld(1, obj::y));                                 // 0359DE move.l #$02CB0000,10(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 0359E6 clr.w 30(a1)
  op_move_l(Imm(rom::LANDER_CHARGE_ANIM), Fld(1, obj::anim_script));       // 0359EA move.l #$00035D46,34(a1)
  op_move_l(Imm(0x2400), Fld(1, charger::accel));                          // 0359F2 move.l #$00002400,82(a1)
  op_move_l(Imm(0x00048000), Fld(1, charger::speed_limit));                // 0359FA move.l #$00048000,86(a1)
  TR_JSR_L(0x035A02, at::obj_compare_x_with_player);                       // 035A02 jsr obj_compare_x_with_player
  if (!br(CC_CS)) {                                                        // 035A08 bcs.s $035A12
    op_neg_l(Fld(1, charger::accel));                                      // 035A0A neg.l 82(a1)
    op_neg_l(Fld(1, charger::speed_limit));                                // 035A0E neg.l 86(a1)
  }
  op_addq_w(1, Fld(1, obj::state));                                        // 035A12 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 035A16 clr.w 4(a1)
  TR_RTS();                                                                // 035A1A rts
}

void approach() {
  switch (substate_target(rom::LANDER_APPROACH_STATES, {BLINK, DROP, SHAKE})) {  // 035950-03595A
    case BLINK: return blink();
    case DROP: return drop();
    case SHAKE: return shake();
    default: return;
  }
}

void setup() {
  op_move_l(Imm(0x00040018), Fld(1, obj::box_w));                          // 03592C move.l #$00040018,54(a1)
  op_move_w(Imm(8), Fld(1, obj::contact_damage));                          // 035934 move.w #8,68(a1)
  op_move_l(Imm(0x4000), Fld(1, obj::y_vel));                              // 03593A move.l #$00004000,18(a1)
  op_move_w(Imm(80), Fld(1, obj::timer));                                  // 035942 move.w #80,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 035948 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 03594C clr.w 4(a1)
  approach();                                                              // runs on into $035950
}

void charge() {
  op_move_l(Fld(1, charger::accel), Dn(0));                                // 035A1C move.l 82(a1),d0
  op_add_l(Dn(0), Fld(1, obj::x_vel));                                     // 035A20 add.l d0,14(a1)
  op_move_l(Fld(1, charger::speed_limit), Dn(0));                          // 035A24 move.l 86(a1),d0
  TR_JMP_L(at::obj_limit_x_vel);                                           // 035A28 jmp obj_approach_x_vel
}

void throw_up() {
  op_clr_l(Fld(1, obj::x_vel));                                            // 035A6A clr.l 14(a1)
  op_move_l(Imm(0xFFFB0000), Fld(1, obj::y_vel));                          // 035A6E move.l #$FFFB0000,18(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 035A76 clr.w 30(a1)
  op_move_l(Imm(rom::WRECK_THROWN_ANIM), Fld(1, obj::anim_script));        // 035A7A move.l #$00035D62,34(a1)
  op_move_l(Imm(0x00100018), Fld(1, obj::box_w));                          // 035A82 move.l #$00100018,54(a1)
  op_move_w(Imm(0x0028), Dn(7));                                           // 035A8A move.w #$0028,d7
  TR_JSR_L(0x035A8E, at::snd_request);                                     // 035A8E jsr snd_request
  op_addq_w(1, Fld(1, obj::substate));                                     // 035A94 addq.w #1,4(a1)
  TR_RTS();                                                                // 035A98 rts
}

// Falling back: a strike on the object in $FFC400 only while it can be hit
// and is not flashing; the horizontal test is centred, the vertical one is
// not.
void fall_and_strike() {
  op_addi_l(0x6000, Fld(1, obj::y_vel));                                   // 035A9A addi.l #$6000,18(a1)
  op_lea(AbsW(TARGET), 2);                                                 // 035AA2 lea ($C400).w,a2
  op_tst_w(Fld(2, obj::hit_flash));                                        // 035AA6 tst.w 66(a2)
  if (br(CC_NE)) TR_RTS();                                                 // 035AAA bne.s $035B24
  op_btst(Imm(6), Fld(2, obj::flags));                                     // 035AAC btst #6,39(a2)
  if (br(CC_EQ)) TR_RTS();                                                 // 035AB2 beq.s $035B24
  op_move_w(Fld(1, obj::box_w), Dn(0));                                    // 035AB4 move.w 54(a1),d0
  op_add_w(Fld(2, obj::box_w), Dn(0));                                     // 035AB8 add.w 54(a2),d0
  op_move_w(Fld(1, obj::x), Dn(1));                                        // 035ABC move.w 6(a1),d1
  op_sub_w(Fld(2, obj::x), Dn(1));                                         // 035AC0 sub.w 6(a2),d1
  op_add_w(Dn(0), Dn(1));                                                  // 035AC4 add.w d0,d1
  op_move_w(Dn(0), Dn(2));                                                 // 035AC6 move.w d0,d2
  op_add_w(Dn(2), Dn(2));                                                  // 035AC8 add.w d2,d2
  op_cmp_w(Dn(2), Dn(1));                                                  // 035ACA cmp.w d2,d1
  if (br(CC_HI)) TR_RTS();                                                 // 035ACC bhi.s $035B24
  op_move_w(Fld(1, obj::box_h), Dn(0));                                    // 035ACE move.w 56(a1),d0
  op_add_w(Fld(2, obj::box_h), Dn(0));                                     // 035AD2 add.w 56(a2),d0
  op_move_w(Fld(1, obj::y), Dn(1));                                        // 035AD6 move.w 10(a1),d1
  op_sub_w(Fld(2, obj::y), Dn(1));                                         // 035ADA sub.w 10(a2),d1
  op_add_w(Fld(2, obj::box_h), Dn(1));                                     // 035ADE add.w 56(a2),d1
  op_cmp_w(Dn(0), Dn(1));                                                  // 035AE2 cmp.w d0,d1
  if (br(CC_HI)) TR_RTS();                                                 // 035AE4 bhi.w $035B24
  op_clr_w(Fld(1, obj::anim_timer));                                       // 035AE8 clr.w 30(a1)
  op_move_l(Imm(rom::LANDER_LANDED_ANIM), Fld(1, obj::anim_script));       // 035AEC move.l #$00035D66,34(a1)
  op_moveq(0, 0);                                                          // 035AF4 moveq #0,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                                    // 035AF6 move.l d0,14(a1)
  op_move_l(Dn(0), Fld(1, obj::y_vel));                                    // 035AFA move.l d0,18(a1)
  op_move_w(Imm(4), Fld(1, obj::timer));                                   // 035AFE move.w #4,80(a1)
  op_move_w(Imm(7), AbsW(ram::flash_timer));                               // 035B04 move.w #7,($B1B6).w
  op_subi_w(TARGET_DAMAGE, Fld(2, obj::hp));                               // 035B0A subi.w #64,64(a2)
  op_move_w(Imm(TARGET_HIT_FLASH), Fld(2, obj::hit_flash));                // 035B10 move.w #45,66(a2)
  op_move_w(Imm(0x0217), Dn(7));                                           // 035B16 move.w #$0217,d7
  TR_JSR_L(0x035B1A, at::snd_request);                                     // 035B1A jsr snd_request
  op_addq_w(1, Fld(1, obj::substate));                                     // 035B20 addq.w #1,4(a1)
  TR_RTS();                                                                // 035B24 rts
}

// Smoke puffs, one per frame with a free effect slot; the countdown waits
// for frames that have one.
void burst() {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                              // 035B26 move.w ($B000).w,d0
  op_andi_w(1, Dn(0));                                                     // 035B2A andi.w #1,d0
  op_move_b(Dn(0), Fld(1, obj::hidden));                                   // 035B2E move.b d0,28(a1)
  TR_JSR_L(0x035B32, at::obj_find_free_effect_slot);                       // 035B32 jsr obj_find_free_effect_slot
  if (br(CC_CS)) TR_RTS();                                                 // 035B38 bcs.s $035B66
  op_moveq(31, 6);                                                         // 035B3A moveq #31,d6
  op_moveq(31, 7);                                                         // 035B3C moveq #31,d7
  TR_JSR_L(0x035B3E, at::obj_random_point_near_actor);                     // 035B3E jsr obj_random_point_near_actor
  op_move_l(Imm(0xFFFC8000), Dn(2));                                       // 035B44 move.l #$FFFC8000,d2
  op_move_l(Imm(0xFFFC8000), Dn(3));                                       // 035B4A move.l #$FFFC8000,d3
  op_lea(PcRel(rom::LANDER_BURST_RECORD), 3);                              // 035B50 lea $035E02(pc),a3
  TR_JSR_L(0x035B54, at::obj_spawn_effect_from_record);                    // 035B54 jsr obj_spawn_effect_from_record
  op_subq_w(1, Fld(1, obj::timer));                                        // 035B5A subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 035B5E bpl.s $035B66
  TR_JMP_L(at::obj_delete);                                                // 035B60 jmp obj_delete
}

void thrown_state() {
  switch (substate_target(rom::LANDER_THROWN_STATES, {THROW, FALL_AND_STRIKE, BURST})) {  // 035A56-035A60
    case THROW: return throw_up();
    case FALL_AND_STRIKE: return fall_and_strike();
    case BURST: return burst();
    default: return;
  }
}

// The first frame with hp negative: no longer harmful or hittable, scores,
// and goes on as the thrown wreck at once.
void destroyed() {
  op_bclr(Imm(4), Fld(1, obj::flags));                                     // 035A2E bclr #4,39(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                                     // 035A34 bclr #6,39(a1)
  op_move_w(Imm(0x7FFF), Fld(1, obj::hp));                                 // 035A3A move.w #$7FFF,64(a1)
  op_move_w(Imm(0x7FFF), Fld(1, obj::damage));                             // 035A40 move.w #$7FFF,62(a1)
  op_move_w(Imm(3), Fld(1, obj::state));                                   // 035A46 move.w #3,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 035A4C clr.w 4(a1)
  TR_JSR_L(0x035A50, at::hud_award_points_for_object);                     // 035A50 jsr hud_award_points_for_object
  thrown_state();                                                                // runs on into $035A56
}

}  // namespace

VXM_ROUTINE(0x03590E, actor_lander_charger) {
  op_tst_w(Fld(1, obj::hp));                                               // 03590E tst.w 64(a1)
  if (br(CC_MI)) return destroyed();                                       // 035912 bmi.w $035A2E
  const uint32_t target = state_table_target(rom::LANDER_STATE_TABLE);     // 035916-03591C
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                         // 035920 jmp $035924(pc,d0.w)
  switch (target) {
    case SETUP: return setup();
    case APPROACH: return approach();
    case CHARGE: return charge();
    case THROWN: return thrown_state();
    default: glue_hybrid_jmp(target);
  }
}
