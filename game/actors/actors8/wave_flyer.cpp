// The wave flyer (type 17): flies toward smaller x at a random speed on a
// sine-shaped wave about its start height, turns toward the player and fires
// fans of shots while the player is at least 96 px beyond it; destroyed, it
// gives its points and tumbles away with effects and splashes near the
// surface line. It removes itself 48 px left of the stage's edge.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t TYPE = 17;
constexpr uint16_t STATE_DESTROYED = 2;
constexpr uint32_t SPENT = 0x7FFF7FFF;          // pending damage and hp: never destroyed again
constexpr uint16_t TUMBLE_FLAGS = 0x0003;
constexpr uint16_t LIVE_FLAGS = 0x0053;         // move, cull, hurts, attackable
constexpr uint16_t SND_DESTROYED = 0x023E;
constexpr uint32_t TUMBLE_X_VEL = 0x58000;      // 5.5
constexpr uint32_t TUMBLE_Y_VEL = 0x1C000;      // 1.75
constexpr uint32_t MIN_SPEED = 0x14000;         // 1.25
constexpr uint16_t LEFT_LIMIT = 0xFFD0;         // -48
constexpr uint32_t LEFT_LIMIT_FX = 0xFFD00000;  // -48.0
constexpr uint8_t PHASE_STEP = 5;
constexpr uint32_t FIRE_RANGE = 0x600000;       // 96.0
constexpr uint16_t FIRE_FRAMES = 64;
constexpr uint16_t SURFACE_LINE_Y = 160;
constexpr uint32_t TUMBLE_BRAKE = 0x6000;       // 0.375
constexpr uint32_t SINK_X_VEL = 0xFFF31000;     // -12.9375

}  // namespace

VXM_ROUTINE(0x02F94C, waveflyer_handler) {
  op_tst_w(Fld(1, obj::hp));                                            // 02F94C tst.w 64(a1)
  if (!br(CC_PL)) {                                                     // 02F950 bpl.s $02F996
    op_move_w(Imm(STATE_DESTROYED), Fld(1, obj::state));                // 02F952 move.w #2,2(a1)
    op_move_l(Imm(SPENT), Fld(1, obj::damage));                         // 02F958 move.l #$7FFF7FFF,62(a1)
    op_move_w(Imm(TUMBLE_FLAGS), Fld(1, obj::events));                  // 02F960 move.w #3,38(a1)
    op_move_w(Imm(SND_DESTROYED), Dn(7));                               // 02F966 move.w #$023E,d7
    TR_JSR_L(0x02F96A, at::snd_request);                                // 02F96A jsr snd_request
    TR_JSR_L(0x02F970, at::hud_award_points_for_object);                // 02F970 jsr hud_award_points_for_object
    op_move_l(Imm(TUMBLE_X_VEL), Fld(1, obj::x_vel));                   // 02F976 move.l #$58000,14(a1)
    op_move_l(Imm(TUMBLE_Y_VEL), Fld(1, obj::y_vel));                   // 02F97E move.l #$1C000,18(a1)
    // Destroyed on an even frame it rises, on an odd one it sinks.
    op_btst(Imm(0), AbsW(ram::frame_counter_low));                      // 02F986 btst #0,($FFB001).w
    if (!br(CC_NE)) op_neg_l(Fld(1, obj::y_vel));                       // 02F98C bne.s $02F992 / 02F98E neg.l 18(a1)
    bra();                                                              // 02F992 bra.w $02FA62
    goto destroyed;
  }
  op_cmpi_w(1, Fld(1, obj::state));                                     // 02F996 cmpi.w #1,2(a1)
  if (br(CC_EQ)) goto flying;                                           // 02F99C beq.s $02F9FC
  if (br(CC_GT)) goto destroyed;                                        // 02F99E bgt.w $02FA62

  // The start speed and the wave's start take the low 6 and 8 bits of one
  // and the same random value.
  op_move_w(Imm(TYPE), Ind(1));                                         // 02F9A2 move.w #17,(a1)
  op_move_w(AbsW(ram::random_value), Dn(0));                            // 02F9A6 move.w ($FFB05E).w,d0
  op_andi_l(0x3F, Dn(0));                                               // 02F9AA andi.l #$3F,d0
  op_swap(0);                                                           // 02F9B0 swap d0
  op_asr_l(5, 0);                                                       // 02F9B2 asr.l #5,d0
  op_neg_l(Dn(0));                                                      // 02F9B4 neg.l d0
  op_subi_l(MIN_SPEED, Dn(0));                                          // 02F9B6 subi.l #$14000,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));                                 // 02F9BC move.l d0,14(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                          // 02F9C0 move.b #$FF,24(a1)
  op_move_w(Imm(LIVE_FLAGS), Fld(1, obj::events));                      // 02F9C6 move.w #$0053,38(a1)
  op_move_l(Imm(rom::WAVEFLYER_ANIM), Fld(1, obj::anim_script));        // 02F9CC move.l #$2FAC2,34(a1)
  op_move_l(Imm(0x00080010), Fld(1, obj::box_w));                       // 02F9D4 move.l #$80010,54(a1)
  op_move_w(Imm(8), Fld(1, obj::contact_damage));                       // 02F9DC move.w #8,68(a1)
  op_move_w(AbsW(ram::random_value), Dn(0));                            // 02F9E2 move.w ($FFB05E).w,d0
  op_andi_w(0xFF, Dn(0));                                               // 02F9E6 andi.w #$FF,d0
  op_move_w(Dn(0), Fld(1, waveflyer::phase));                           // 02F9EA move.w d0,86(a1)
  op_clr_w(Fld(1, waveflyer::fire_timer));                              // 02F9EE clr.w 80(a1)
  op_move_l(Fld(1, obj::y), Fld(1, waveflyer::base_y));                 // 02F9F2 move.l 10(a1),82(a1)
  op_addq_w(1, Fld(1, obj::state));                                     // 02F9F8 addq.w #1,2(a1)

flying:
  op_cmpi_w(LEFT_LIMIT, Fld(1, obj::x));                                // 02F9FC cmpi.w #$FFD0,6(a1)
  if (!br(CC_GT)) TR_JMP_L(at::obj_delete);                             // 02FA02 bgt.s $02FA0A / 02FA04 jmp obj_delete
  op_move_w(Fld(1, waveflyer::phase), Dn(7));                           // 02FA0A move.w 86(a1),d7
  op_addq_w(PHASE_STEP, Dn(7));                                         // 02FA0E addq.w #5,d7
  op_andi_w(0xFF, Dn(7));                                               // 02FA10 andi.w #$FF,d7
  op_move_w(Dn(7), Fld(1, waveflyer::phase));                           // 02FA14 move.w d7,86(a1)
  TR_JSR_L(0x02FA18, at::math_wave);                                    // 02FA18 jsr math_wave
  op_ext_w(7);                                                          // 02FA1E ext.w d7
  op_swap(7);                                                           // 02FA20 swap d7
  op_clr_w(Dn(7));                                                      // 02FA22 clr.w d7
  op_asr_l(4, 7);                                                       // 02FA24 asr.l #4,d7
  op_add_l(Fld(1, waveflyer::base_y), Dn(7));                           // 02FA26 add.l 82(a1),d7
  op_move_l(Dn(7), Fld(1, obj::y));                                     // 02FA2A move.l d7,10(a1)
  op_clr_b(Fld(1, obj::facing));                                        // 02FA2E clr.b 26(a1)
  op_move_l(Fld(1, obj::x), Dn(0));                                     // 02FA32 move.l 6(a1),d0
  op_cmp_l(AbsW(ram::player_x), Dn(0));                                 // 02FA36 cmp.l ($FFC006).w,d0
  if (!br(CC_GT)) op_move_b(Imm(1), Fld(1, obj::facing));               // 02FA3A bgt.s $02FA42 / 02FA3C move.b #1,26(a1)
  op_addi_l(FIRE_RANGE, Dn(0));                                         // 02FA42 addi.l #$600000,d0
  op_cmp_l(AbsW(ram::player_x), Dn(0));                                 // 02FA48 cmp.l ($FFC006).w,d0
  if (br(CC_GT)) TR_RTS();                                              // 02FA4C bgt.s $02FA60 / 02FA60 rts
  op_subq_w(1, Fld(1, waveflyer::fire_timer));                          // 02FA4E subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                              // 02FA52 bpl.s $02FA60 / 02FA60 rts
  op_move_w(Imm(FIRE_FRAMES), Fld(1, waveflyer::fire_timer));           // 02FA54 move.w #64,80(a1)
  TR_JMP_L(at::obj_fire_spread3);                                       // 02FA5A jmp obj_fire_spread3

destroyed:
  op_cmpi_w(SURFACE_LINE_Y, Fld(1, obj::y));                            // 02FA62 cmpi.w #160,10(a1)
  if (!br(CC_GE)) {                                                     // 02FA68 bge.s $02FA7A
    op_subi_l(TUMBLE_BRAKE, Fld(1, obj::x_vel));                        // 02FA6A subi.l #$6000,14(a1)
    TR_JSR_L(0x02FA72, at::actor_emit_effects_35e10);                   // 02FA72 jsr actor_emit_effects_35e10
    bra();                                                              // 02FA78 bra.s $02FA82
  } else {
    op_move_l(Imm(SINK_X_VEL), Fld(1, obj::x_vel));                     // 02FA7A move.l #-$CF000,14(a1)
  }
  op_cmpi_l(LEFT_LIMIT_FX, Fld(1, obj::x));                             // 02FA82 cmpi.l #$FFD00000,6(a1)
  if (!br(CC_GT)) TR_JMP_L(at::obj_delete);                             // 02FA8A bgt.s $02FA92 / 02FA8C jmp obj_delete
  op_move_w(AbsW(ram::frame_counter), Dn(0));                           // 02FA92 move.w ($FFB000).w,d0
  op_andi_w(3, Dn(0));                                                  // 02FA96 andi.w #3,d0
  if (br(CC_NE)) TR_RTS();                                              // 02FA9A bne.s $02FABC / 02FABC rts
  op_move_l(Fld(1, obj::x), Dn(4));                                     // 02FA9C move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                                     // 02FAA0 move.l 10(a1),d5
  TR_JSR_L(0x02FAA4, at::obj_near_surface_test);                        // 02FAA4 jsr obj_near_surface_test
  op_tst_w(Dn(3));                                                      // 02FAAA tst.w d3
  if (br(CC_EQ)) TR_RTS();                                              // 02FAAC beq.s $02FABC / 02FABC rts
  TR_JSR_L(0x02FAAE, at::obj_find_free_effect_slot);                    // 02FAAE jsr obj_find_free_effect_slot
  if (br(CC_CS)) TR_RTS();                                              // 02FAB4 bcs.s $02FABC / 02FABC rts
  TR_JSR_L(0x02FAB6, at::obj_spawn_splash);                             // 02FAB6 jsr obj_spawn_splash
  TR_RTS();                                                             // 02FABC rts
}
