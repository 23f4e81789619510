// The departure cutscene: a controller takes the player over and walks it
// off to the left, brings a carrier in from the right and stops the drift,
// runs the player back in until it reaches the carrier and removes it; the
// carrier flashes, shows its overlay, shakes the screen and throws out
// type-54 objects; the controller fades to black and restarts the in-game
// sequence with stage 16. Carrier and overlay live in fixed slots.
#include "journey_common.h"

namespace {
constexpr int CARRIER = 5;             // $FFC280
constexpr int OVERLAY = 4;             // $FFC200
constexpr uint16_t CARRIER_TYPE = 253, OVERLAY_TYPE = 254, SHARD_TYPE = 54;
constexpr uint16_t CARRIER_START_X = 992, CARRIER_STOP_X = 224, CARRIER_Y = 128, PLAYER_Y = 128;
constexpr uint16_t FINAL_STAGE = 16;
}  // namespace

VXM_ROUTINE(0x015A16, actor_departure_cutscene) {
  dispatch_by_state(0x015A16, rom::DEPARTURE_STATES);  // 015A16-015A20 state dispatch through $015A24
}

VXM_ROUTINE(0x015A36, departure_take_player) {
  op_move_w(Imm(30), AbsW(ram::player_state));                // 015A36 move.w #30,($C002).w
  op_move_l(Imm(rom::PLAYER_STATE18_ANIMATION), AbsW(player_field(obj::anim_script)));  // 015A3C move.l #$00FE22,($C022).w
  op_clr_w(AbsW(player_field(obj::anim_timer)));              // 015A44 clr.w ($C01E).w
  op_clr_w(AbsW(player_field(obj::anim_delay)));              // 015A48 clr.w ($C020).w
  op_clr_l(AbsW(ram::player_x_vel));                          // 015A4C clr.l ($C00E).w
  op_clr_l(AbsW(ram::player_y_vel));                          // 015A50 clr.l ($C012).w
  op_move_w(Imm(0xF000), AbsW(player_field(obj::x_min)));     // 015A54 move.w #$F000,($C06E).w
  op_move_w(Imm(0x7FFF), AbsW(player_field(obj::x_max)));     // 015A5A move.w #$7FFF,($C070).w
  op_move_w(Imm(64), Fld(1, obj::timer));                     // 015A60 move.w #64,80(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 015A66 addq.w #1,2(a1)
  TR_RTS();                                                   // 015A6A rts
}

// 65 frames: the timer runs from 64 past 0.
VXM_ROUTINE(0x015A6C, departure_wait_65) {
  op_subq_w(1, Fld(1, obj::timer));                           // 015A6C subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                    // 015A70 bpl.s $015A80
  op_move_w(Imm(0x06E3), Dn(7));                              // 015A72 move.w #$06E3,d7
  TR_JSR_L(0x015A76, at::snd_request);                        // 015A76 jsr snd_request
  op_addq_w(1, Fld(1, obj::state));                           // 015A7C addq.w #1,2(a1)
  TR_RTS();                                                   // 015A80 rts
}

VXM_ROUTINE(0x015A82, departure_walk_off) {
  op_subq_w(6, AbsW(ram::player_x));                          // 015A82 subq.w #6,($C006).w
  op_cmpi_w(0xFF00, AbsW(ram::player_x));                     // 015A86 cmpi.w #-256,($C006).w
  if (br(CC_GE)) TR_RTS();                                    // 015A8C bge.s $015A92
  op_addq_w(1, Fld(1, obj::state));                           // 015A8E addq.w #1,2(a1)
  TR_RTS();                                                   // 015A92 rts
}

VXM_ROUTINE(0x015A94, departure_place_carrier) {
  op_lea(AbsW(slot::address(CARRIER)), 2);                    // 015A94 lea ($C280).w,a2
  TR_JSR_L(0x015A98, at::obj_clear_slot_a2);                  // 015A98 jsr obj_clear_slot_a2
  op_move_w(Imm(CARRIER_TYPE), Ind(2));                       // 015A9E move.w #253,(a2)
  op_move_w(Imm(CARRIER_START_X), Fld(2, obj::x));            // 015AA2 move.w #992,6(a2)
  op_move_w(Imm(CARRIER_Y), Fld(2, obj::y));                  // 015AA8 move.w #128,10(a2)
  op_addq_w(1, Fld(1, obj::state));                           // 015AAE addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                            // 015AB2 clr.w 4(a1)
  TR_RTS();                                                   // 015AB6 rts
}

// A carrier that passes 224 in one step is put back on 224.
VXM_ROUTINE(0x015AB8, departure_carrier_in) {
  op_subq_w(8, AbsW(slot_field(CARRIER, obj::x)));            // 015AB8 subq.w #8,($C286).w
  op_cmpi_w(CARRIER_STOP_X, AbsW(slot_field(CARRIER, obj::x)));  // 015ABC cmpi.w #224,($C286).w
  if (br(CC_GT)) TR_RTS();                                    // 015AC2 bgt.s $015ADE
  op_move_w(Imm(CARRIER_STOP_X), AbsW(slot_field(CARRIER, obj::x)));  // 015AC4 move.w #224,($C286).w
  op_clr_l(AbsW(ram::camera_x_step));                         // 015ACA clr.l ($B1DA).w
  op_move_w(Imm(4), AbsW(ram::scroll_mode_step));             // 015ACE move.w #4,($B3BA).w
  op_move_w(Imm(PLAYER_Y), AbsW(ram::player_y));              // 015AD4 move.w #128,($C00A).w
  op_addq_w(1, Fld(1, obj::state));                           // 015ADA addq.w #1,2(a1)
  TR_RTS();                                                   // 015ADE rts
}

VXM_ROUTINE(0x015AE0, departure_run_back) {
  op_addi_w(12, AbsW(ram::player_x));                         // 015AE0 addi.w #12,($C006).w
  op_move_w(AbsW(ram::player_x), Dn(0));                      // 015AE6 move.w ($C006).w,d0
  op_cmp_w(AbsW(slot_field(CARRIER, obj::x)), Dn(0));         // 015AEA cmp.w ($C286).w,d0
  if (br(CC_LT)) TR_RTS();                                    // 015AEE blt.s $015B08
  op_lea(AbsW(ram::object_table), 2);                         // 015AF0 lea ($C000).w,a2
  TR_JSR_L(0x015AF4, at::obj_clear_slot_a2);                  // 015AF4 jsr obj_clear_slot_a2
  op_addq_w(1, AbsW(slot_field(CARRIER, obj::state)));        // 015AFA addq.w #1,($C282).w
  op_move_w(Imm(48), Fld(1, obj::timer));                     // 015AFE move.w #48,80(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 015B04 addq.w #1,2(a1)
  TR_RTS();                                                   // 015B08 rts
}

// 49 frames: the timer runs from 48 past 0.
VXM_ROUTINE(0x015B0A, departure_wait_49) {
  op_subq_w(1, Fld(1, obj::timer));                           // 015B0A subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                    // 015B0E bpl.s $015B14
  op_addq_w(1, Fld(1, obj::state));                           // 015B10 addq.w #1,2(a1)
  TR_RTS();                                                   // 015B14 rts
}

VXM_ROUTINE(0x015B16, departure_fade_out) {
  op_lea(AbsW(ram::palette_target), 0);                       // 015B16 lea ($F2C0).w,a0
  op_move_w(Imm(127), Dn(0));                                 // 015B1A move.w #127,d0
  do {
    op_clr_w(PostInc(0));                                     // 015B1E clr.w (a0)+
  } while (op_dbf(0));                                        // 015B20 dbf d0,$015B1E
  op_move_l(An(1), PreDec(7));                                // 015B24 move.l a1,-(a7)
  op_lea(AbsL(rom::PALETTE_FADE_SCRIPT), 1);                  // 015B26 lea ($013482).l,a1
  TR_JSR_L(0x015B2C, at::pal_start_script);                   // 015B2C jsr pal_start_script
  op_movea_l(PostInc(7), 1);                                  // 015B32 movea.l (a7)+,a1
  op_addq_w(1, Fld(1, obj::state));                           // 015B34 addq.w #1,2(a1)
  TR_RTS();                                                   // 015B38 rts
}

// Runs the restart whenever palette script record 0 is idle; the slot is
// never freed here.
VXM_ROUTINE(0x015B3A, departure_restart) {
  op_tst_w(AbsW(ram::palette_scripts));                       // 015B3A tst.w ($F0C0).w
  if (br(CC_NE)) TR_RTS();                                    // 015B3E bne.s $015B4C
  op_move_w(Imm(FINAL_STAGE), AbsW(ram::stage_id));           // 015B40 move.w #16,($FB12).w
  TR_JSR_L(0x015B46, at::stage_sequence_restart);             // 015B46 jsr stage_sequence_restart
  TR_RTS();                                                   // 015B4C rts
}

VXM_ROUTINE(0x015B58, actor_departure_carrier) {
  dispatch_by_state(0x015B58, rom::DEPARTURE_CARRIER_STATES);  // 015B58-015B62 state dispatch through $015B66
}

VXM_ROUTINE(0x015B70, carrier_init) {
  op_clr_w(Fld(1, obj::events));                              // 015B70 clr.w 38(a1)
  op_clr_l(Fld(1, obj::anim_script));                         // 015B74 clr.l 34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                          // 015B78 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                          // 015B7C clr.w 32(a1)
  op_move_w(Imm(310), Fld(1, obj::frame));                    // 015B80 move.w #310,22(a1)
  op_move_b(Imm(1), Fld(1, obj::priority));                   // 015B86 move.b #1,24(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 015B8C addq.w #1,2(a1)
  TR_RTS();                                                   // 015B90 rts
}

// The controller moves the carrier and moves it on from here.
VXM_ROUTINE(0x015B92, carrier_idle) {
  TR_RTS();                                                   // 015B92 rts
}

VXM_ROUTINE(0x015B94, carrier_flash) {
  op_move_w(Imm(7), AbsW(ram::flash_timer));                  // 015B94 move.w #7,($B1B6).w
  op_lea(AbsW(slot::address(OVERLAY)), 2);                    // 015B9A lea ($C200).w,a2
  TR_JSR_L(0x015B9E, at::obj_clear_slot_a2);                  // 015B9E jsr obj_clear_slot_a2
  op_move_w(Imm(OVERLAY_TYPE), Ind(2));                       // 015BA4 move.w #254,(a2)
  op_move_w(Fld(1, obj::x), Fld(2, obj::x));                  // 015BA8 move.w 6(a1),6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                  // 015BAE move.w 10(a1),10(a2)
  op_move_w(Imm(0x0470), Dn(7));                              // 015BB4 move.w #$0470,d7
  TR_JSR_L(0x015BB8, at::snd_request);                        // 015BB8 jsr snd_request
  op_move_w(Imm(48), Fld(1, obj::timer));                     // 015BBE move.w #48,80(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 015BC4 addq.w #1,2(a1)
  TR_RTS();                                                   // 015BC8 rts
}

// 48 frames of shake; on frames 2 mod 4 a type-54 object beside the carrier.
VXM_ROUTINE(0x015BCA, carrier_shake) {
  op_subq_w(1, Fld(1, obj::timer));                           // 015BCA subq.w #1,80(a1)
  if (!br(CC_PL)) {                                           // 015BCE bpl.s $015BD6
    op_addq_w(1, Fld(1, obj::state));                         // 015BD0 addq.w #1,2(a1)
    TR_RTS();                                                 // 015BD4 rts
  }
  op_move_w(Imm(8), AbsW(ram::shake_a_amplitude));            // 015BD6 move.w #8,($B3A6).w
  op_move_w(AbsW(ram::frame_counter), Dn(0));                 // 015BDC move.w ($B000).w,d0
  op_andi_w(3, Dn(0));                                        // 015BE0 andi.w #3,d0
  op_cmpi_w(2, Dn(0));                                        // 015BE4 cmpi.w #2,d0
  if (br(CC_NE)) TR_RTS();                                    // 015BE8 bne.s $015C14
  op_moveq(14, 0);                                            // 015BEA moveq #14,d0
  op_lea(AbsW(slot::address(slot::EFFECTS_LAST)), 2);                  // 015BEC lea ($D780).w,a2
  TR_JSR_L(0x015BF0, at::obj_find_free_slot_down);            // 015BF0 jsr obj_find_free_slot_down
  if (br(CC_CS)) TR_RTS();                                    // 015BF6 bcs.s $015C14
  TR_JSR_L(0x015BF8, at::obj_clear_slot_a2);                  // 015BF8 jsr obj_clear_slot_a2
  op_move_w(Imm(SHARD_TYPE), Ind(2));                         // 015BFE move.w #54,(a2)
  op_move_w(Fld(1, obj::x), Dn(0));                           // 015C02 move.w 6(a1),d0
  op_addi_w(32, Dn(0));                                       // 015C06 addi.w #32,d0
  op_move_w(Dn(0), Fld(2, obj::x));                           // 015C0A move.w d0,6(a2)
  op_move_w(Fld(1, obj::y), Fld(2, obj::y));                  // 015C0E move.w 10(a1),10(a2)
  TR_RTS();                                                   // 015C14 rts
}

VXM_ROUTINE(0x015C16, carrier_done) {
  TR_RTS();                                                   // 015C16 rts
}

VXM_ROUTINE(0x015C20, actor_still_sprite_311) {
  op_tst_w(Fld(1, obj::state));                               // 015C20 tst.w 2(a1)
  if (br(CC_NE)) TR_RTS();                                    // 015C24 bne.s $015C36
  op_move_w(Imm(311), Fld(1, obj::frame));                    // 015C26 move.w #311,22(a1)
  op_move_b(Imm(1), Fld(1, obj::priority));                   // 015C2C move.b #1,24(a1)
  op_addq_w(1, Fld(1, obj::state));                           // 015C32 addq.w #1,2(a1)
  TR_RTS();                                                   // 015C36 rts
}
