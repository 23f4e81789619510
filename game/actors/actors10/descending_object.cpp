// Two handlers that show the same animation: an object that sinks from a
// fixed stage position with debris bursting below it, trembles, turns the
// slot before its own into a type-275 object and then pulses its animation;
// and a still sprite that only sets itself up once.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t PLACE = 0x03A400;
constexpr uint32_t SINK = 0x03A446;
constexpr uint32_t TREMBLE = 0x03A4B8;
constexpr uint32_t PULSE = 0x03A540;

constexpr uint32_t START_X = 0x07000000;    // 1792.0
constexpr uint32_t START_Y = 0x01FC0000;    // 508.0
constexpr uint32_t AIM_Y = 0x027E0000;      // 638.0
constexpr uint32_t REST_Y = 0x027C0000;     // 636.0
constexpr uint32_t DEBRIS_Y = 0x027F0000;   // 639.0
constexpr uint32_t SETTLED_SPEED = 0x1000;  // 1/16 pixel a frame
constexpr uint32_t DEBRIS_START = 0xFF000000u | slot::address(37);  // object slots 37-47
constexpr uint32_t DEBRIS_END = 0xFF000000u | ram::effect_pool;
constexpr uint32_t BELOW_TYPE = 275;
constexpr uint32_t PHASE_STEP = 32;
constexpr uint32_t PULSE_ON = 30;
constexpr uint32_t PULSE_CYCLE = 60;

void place() {
  op_move_l(Imm(START_X), Fld(1, obj::x));                                 // 03A400 move.l #$07000000,6(a1)
  op_move_l(Imm(START_Y), Fld(1, obj::y));                                 // 03A408 move.l #$01FC0000,10(a1)
  op_clr_l(Fld(1, obj::x_vel));                                            // 03A410 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                            // 03A414 clr.l 18(a1)
  op_clr_b(Fld(1, obj::priority));                                         // 03A418 clr.b 24(a1)
  op_clr_b(Fld(1, obj::hidden));                                           // 03A41C clr.b 28(a1)
  op_clr_w(Fld(1, obj::facing));                                           // 03A420 clr.w 26(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 03A424 clr.w 30(a1)
  op_move_l(Imm(rom::DESCEND_ANIM), Fld(1, obj::anim_script));             // 03A428 move.l #$0003AF6C,34(a1)
  op_move_w(Imm(1), Fld(1, obj::events));                                  // 03A430 move.w #1,38(a1)
  op_move_w(Imm(0x027E), Dn(7));                                           // 03A436 move.w #$027E,d7
  TR_JSR_L(0x03A43A, at::snd_request);                                     // 03A43A jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                                        // 03A440 addq.w #1,2(a1)
  TR_RTS();                                                                // 03A444 rts
}

// Debris below while sinking a 64th of the way to y 638 each frame; once the
// speed is down to 1/16 pixel it rests at 636 and starts trembling.
void sink() {
  op_movea_w(Imm(DEBRIS_START & 0xFFFF), 2);                               // 03A446 movea.w #$D280,a2
  op_move_l(Imm(DEBRIS_END), Dn(0));                                       // 03A44A move.l #$FFFFD800,d0
  TR_JSR_L(0x03A450, at::obj_find_free_slot_in_range);                     // 03A450 jsr obj_find_free_slot_in_range
  if (!br(CC_CS)) {                                                        // 03A456 bcs.s $03A488
    op_moveq(63, 6);                                                       // 03A458 moveq #63,d6
    op_moveq(15, 7);                                                       // 03A45A moveq #15,d7
    TR_JSR_L(0x03A45C, at::obj_random_offset);                             // 03A45C jsr obj_random_offset
    op_addi_l(START_X, Dn(0));                                             // 03A462 addi.l #$07000000,d0
    op_addi_l(DEBRIS_Y, Dn(1));                                            // 03A468 addi.l #$027F0000,d1
    op_move_l(Imm(0xFFFEF000), Dn(2));                                     // 03A46E move.l #$FFFEF000,d2
    op_move_l(Imm(0x8000), Dn(3));                                         // 03A474 move.l #$00008000,d3
    op_lea(PcRel(rom::DESCEND_DEBRIS_RECORD), 3);                          // 03A47A lea $03A57E(pc),a3
    TR_JSR_L(0x03A47E, at::obj_spawn_effect_from_record);                  // 03A47E jsr obj_spawn_effect_from_record
    op_clr_b(Fld(2, obj::priority));                                       // 03A484 clr.b 24(a2)
  }
  op_move_l(Imm(AIM_Y), Dn(0));                                            // 03A488 move.l #$027E0000,d0
  op_sub_l(Fld(1, obj::y), Dn(0));                                         // 03A48E sub.l 10(a1),d0
  op_asr_l(6, 0);                                                          // 03A492 asr.l #6,d0
  op_move_l(Dn(0), Fld(1, obj::y_vel));                                    // 03A494 move.l d0,18(a1)
  op_cmpi_l(SETTLED_SPEED, Dn(0));                                         // 03A498 cmpi.l #$1000,d0
  if (br(CC_GT)) TR_RTS();                                                 // 03A49E bgt.s $03A4B6
  op_move_l(Imm(REST_Y), Fld(1, obj::y));                                  // 03A4A0 move.l #$027C0000,10(a1)
  op_clr_l(Fld(1, obj::y_vel));                                            // 03A4A8 clr.l 18(a1)
  op_moveq(2, 0);                                                          // 03A4AC moveq #2,d0
  op_move_l(Dn(0), Fld(1, settle::phase));                                 // 03A4AE move.l d0,80(a1)  (phase 0, two wraps left)
  op_addq_w(1, Fld(1, obj::state));                                        // 03A4B2 addq.w #1,2(a1)
  TR_RTS();                                                                // 03A4B6 rts
}

// Three wave cycles of up to a pixel around 636; at the end it rests and
// makes the object below it.
void tremble() {
  op_move_w(Fld(1, settle::phase), Dn(7));                                 // 03A4B8 move.w 80(a1),d7
  TR_JSR_L(0x03A4BC, at::math_wave);                                       // 03A4BC jsr math_wave
  op_ext_w(7);                                                             // 03A4C2 ext.w d7
  op_swap(7);                                                              // 03A4C4 swap d7
  op_clr_w(Dn(7));                                                         // 03A4C6 clr.w d7
  op_asr_l(7, 7);                                                          // 03A4C8 asr.l #7,d7
  op_addi_l(REST_Y, Dn(7));                                                // 03A4CA addi.l #$027C0000,d7
  op_move_l(Dn(7), Fld(1, obj::y));                                        // 03A4D0 move.l d7,10(a1)
  op_move_w(Fld(1, settle::phase), Dn(5));                                 // 03A4D4 move.w 80(a1),d5
  op_addi_w(PHASE_STEP, Dn(5));                                            // 03A4D8 addi.w #32,d5
  op_cmpi_w(255, Dn(5));                                                   // 03A4DC cmpi.w #255,d5
  if (!br(CC_LE)) {                                                        // 03A4E0 ble.s $03A4EA
    op_andi_w(255, Dn(5));                                                 // 03A4E2 andi.w #255,d5
    op_subq_w(1, Fld(1, settle::wraps_left));                              // 03A4E6 subq.w #1,82(a1)
  }
  op_move_w(Dn(5), Fld(1, settle::phase));                                 // 03A4EA move.w d5,80(a1)
  op_tst_w(Fld(1, settle::wraps_left));                                    // 03A4EE tst.w 82(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 03A4F2 bpl.s $03A53E
  op_move_l(Imm(REST_Y), Fld(1, obj::y));                                  // 03A4F4 move.l #$027C0000,10(a1)
  op_clr_w(Fld(1, obj::events));                                           // 03A4FC clr.w 38(a1)
  op_clr_b(Fld(1, obj::hidden));                                           // 03A500 clr.b 28(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 03A504 clr.w 30(a1)
  op_move_l(Imm(rom::DESCEND_ANIM), Fld(1, obj::anim_script));             // 03A508 move.l #$0003AF6C,34(a1)
  op_lea(Disp(1, -128), 2);                                                // 03A510 lea -128(a1),a2
  op_move_w(Imm(BELOW_TYPE), Ind(2));                                      // 03A514 move.w #$0113,(a2)
  op_move_l(Fld(1, obj::x), Fld(2, obj::x));                               // 03A518 move.l 6(a1),6(a2)
  op_move_l(Fld(1, obj::y), Dn(0));                                        // 03A51E move.l 10(a1),d0
  op_addi_l(0x00400000, Dn(0));                                            // 03A522 addi.l #$00400000,d0
  op_move_l(Dn(0), Fld(2, obj::y));                                        // 03A528 move.l d0,10(a2)
  op_clr_w(Fld(2, obj::events));                                           // 03A52C clr.w 38(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                             // 03A530 move.b #$FF,24(a2)
  op_clr_w(Fld(1, settle::phase));                                         // 03A536 clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 03A53A addq.w #1,2(a1)
  TR_RTS();                                                                // 03A53E rts
}

// Settled: the other animation with a sound on the 30th frame of every 60.
void pulse() {
  op_addq_w(1, Fld(1, settle::phase));                                     // 03A540 addq.w #1,80(a1)
  op_cmpi_w(PULSE_ON, Fld(1, settle::phase));                              // 03A544 cmpi.w #30,80(a1)
  if (!br(CC_NE)) {                                                        // 03A54A bne.s $03A564
    op_clr_w(Fld(1, obj::anim_timer));                                     // 03A54C clr.w 30(a1)
    op_move_l(Imm(rom::DESCEND_PULSE_ANIM), Fld(1, obj::anim_script));     // 03A550 move.l #$0003AF70,34(a1)
    op_move_w(Imm(0x0427), Dn(7));                                         // 03A558 move.w #$0427,d7
    TR_JSR_L(0x03A55C, at::snd_request);                                   // 03A55C jsr snd_request
    TR_RTS();                                                              // 03A562 rts
  }
  op_cmpi_w(PULSE_CYCLE, Fld(1, settle::phase));                           // 03A564 cmpi.w #60,80(a1)
  if (br(CC_LT)) TR_RTS();                                                 // 03A56A blt.s $03A57C
  op_clr_w(Fld(1, obj::anim_timer));                                       // 03A56C clr.w 30(a1)
  op_move_l(Imm(rom::DESCEND_ANIM), Fld(1, obj::anim_script));             // 03A570 move.l #$0003AF6C,34(a1)
  op_clr_w(Fld(1, settle::phase));                                         // 03A578 clr.w 80(a1)
  TR_RTS();                                                                // 03A57C rts
}

}  // namespace

VXM_ROUTINE(0x03A3EA, actor_descend_settle) {
  const uint32_t target = state_table_target(rom::DESCEND_STATE_TABLE);    // 03A3EA-03A3F0
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                         // 03A3F4 jmp $03A3F8(pc,d0.w)
  switch (target) {
    case PLACE: return place();
    case SINK: return sink();
    case TREMBLE: return tremble();
    case PULSE: return pulse();
    default: glue_hybrid_jmp(target);
  }
}

VXM_ROUTINE(0x03A58C, actor_still_sprite_init) {
  op_tst_w(Fld(1, obj::state));                                            // 03A58C tst.w 2(a1)
  if (br(CC_NE)) TR_RTS();                                                 // 03A590 bne.s $03A5B2
  op_clr_b(Fld(1, obj::priority));                                         // 03A592 clr.b 24(a1)
  op_clr_b(Fld(1, obj::hidden));                                           // 03A596 clr.b 28(a1)
  op_clr_w(Fld(1, obj::facing));                                           // 03A59A clr.w 26(a1)
  op_clr_w(Fld(1, obj::events));                                           // 03A59E clr.w 38(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                       // 03A5A2 clr.w 30(a1)
  op_move_l(Imm(rom::DESCEND_ANIM), Fld(1, obj::anim_script));             // 03A5A6 move.l #$0003AF6C,34(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 03A5AE addq.w #1,2(a1)
  TR_RTS();                                                                // 03A5B2 rts
}
