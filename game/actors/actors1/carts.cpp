// The ride cart and the flash cart. Both park until the player stands on
// them, then roll right along the ground with the player aboard. The ride
// cart pins the player's x to its own, launches the player at a crest and
// sounds its changes of vertical motion; other actors put it into its
// ride-end and held states. The flash cart cycles its palette, rolls slower
// and leaves the player alone.
#include "actors1_common.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr uint32_t EVENT_STANDING = 5;  // obj.events: the player stands on this object
constexpr uint32_t FLAG_SOLID = 5;      // obj.flags

// The lower-limit test of the ride-end and flash tails: true when the cart
// has dropped more than 256 pixels below the camera's lower limit.
bool below_lower_limit(uint32_t pc) {
  (void)pc;
  op_move_w(AbsW(ram::camera_limits + 6), Dn(0));  // pc+0 move.w ($FFB3A2).w,d0
  op_addi_w(256, Dn(0));                           // pc+4 addi.w #256,d0
  op_cmp_w(Fld(1, obj::y), Dn(0));                 // pc+8 cmp.w 10(a1),d0
  return br(CC_LT);                                // pc+C blt cart_delete
}

// The pin tail of states 2 and 3: a tile met by the player's right sensor
// releases the cart; the cart rolls and the player's x follows it.
void pin_tail() {
  op_tst_w(AbsL(ram::sensor1_terrain_class));             // 016438 tst.w ($FF3834).l
  if (!br(CC_EQ)) {                                       // 01643E beq.s $01644E
    op_move_w(Imm(4), Fld(1, obj::state));                // 016440 move.w #4,2(a1)
    op_move_l(Imm(rom::CART_ANIM_EMPTY), Fld(1, obj::anim_script));  // 016446 move.l #$0169EE,34(a1)
  }
  TR_BSR_S(0x01644E, at::cart_roll_step);                 // 01644E bsr.s cart_roll_step
  op_move_l(Fld(1, obj::x), Dn(0));                       // 016450 move.l 6(a1),d0
  op_sub_l(Fld(1, obj::x_vel), Dn(0));                    // 016454 sub.l 14(a1),d0
  op_move_l(Dn(0), AbsW(ram::player_x));                  // 016458 move.l d0,($FFC006).w
  TR_RTS();                                               // 01645C rts
}

// The ride-end tail of states 5 and 6: freed far below the camera, else a
// roll with a speed limit that falls by a quarter pixel a frame to 3.0.
void ride_end_tail() {
  if (below_lower_limit(0x0163B6)) TR_TAIL(at::cart_delete, 0);  // 0163B6-0163C2 ... blt.w cart_delete
  TR_JSR_L(0x0163C6, at::cart_roll_step);                  // 0163C6 jsr cart_roll_step
  op_subi_l(0x4000, Fld(1, cart::speed_limit));            // 0163CC subi.l #$4000,106(a1)
  op_cmpi_l(0x00030000, Fld(1, cart::speed_limit));        // 0163D4 cmpi.l #$30000,106(a1)
  if (br(CC_GE)) TR_RTS();                                 // 0163DC bge.s $0163E6
  op_move_l(Imm(0x00030000), Fld(1, cart::speed_limit));   // 0163DE move.l #$30000,106(a1)
  TR_RTS();                                                // 0163E6 rts
}

// The held tail of states 7 and 8: the cart's pixel x under the player's.
void held_tail() {
  op_move_w(AbsW(ram::player_x), Fld(1, obj::x));  // 016430 move.w ($FFC006).w,6(a1)
  TR_RTS();                                        // 016436 rts
}

// The flash tail of states 2 and 3.
void flash_tail() {
  if (below_lower_limit(0x01653E)) TR_TAIL(at::cart_delete, 0);  // 01653E-01654A ... blt.s cart_delete
  TR_JSR_L(0x01654C, at::cart_roll_step);  // 01654C jsr cart_roll_step
  TR_RTS();                                // 016552 rts
}

// State 0 of both carts: solid, moved by velocity, parked with its box and
// speed limit; state 1 follows in the same frame.
void cart_setup_common(uint32_t speed_limit) {
  op_clr_w(Fld(1, obj::events));                                     // +00 clr.w 38(a1)
  op_move_w(Imm(0x0021), Fld(1, obj::events));                       // +04 move.w #$21,38(a1)
  op_move_l(Imm(rom::CART_ANIM_PARKED), Fld(1, obj::anim_script));   // +0A move.l #$0169EA,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                 // +12 clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                                 // +16 clr.w 32(a1)
  op_clr_l(Fld(1, obj::x_vel));                                      // +1A clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                      // +1E clr.l 18(a1)
  op_move_w(Imm(16), Fld(1, obj::box_w));                            // +22 move.w #16,54(a1)
  op_move_w(Imm(30), Fld(1, obj::box_h));                            // +28 move.w #30,56(a1)
  op_clr_w(Fld(1, obj::timer));                                      // +2E clr.w 80(a1)
  op_move_l(Imm(speed_limit), Fld(1, cart::speed_limit));            // +32 move.l #limit,106(a1)
  op_addq_w(1, Fld(1, obj::state));                                  // +3A addq.w #1,2(a1)
}

}  // namespace

// ---- Ride cart ------------------------------------------------------------------

VXM_ROUTINE(0x016256, actor_ride_cart) {
  TR_JSR_L(0x016256, at::cart_track_motion);                      // 016256 jsr cart_track_motion
  TR_JSR_L(0x01625C, at::cart_motion_sound);                      // 01625C jsr cart_motion_sound
  uint32_t state_routine = state_table_target(rom::CART_STATE_TABLE);  // 016262-016268
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));  // 01626C jmp $016270(pc,d0.w)
}

VXM_ROUTINE(0x016282, cart_setup) {
  cart_setup_common(0x000C0000);  // 016282-0162BC
  TR_TAIL(at::cart_parked, 0);    // falls into cart_parked
}

VXM_ROUTINE(0x0162C0, cart_parked) {
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));                // 0162C0 btst #5,38(a1)
  if (br(CC_EQ)) TR_TAIL(at::cart_settle_here, 0);                  // 0162C6 beq.w cart_settle_here
  op_clr_l(AbsW(ram::player_x_vel));                                // 0162CA clr.l ($FFC00E).w
  op_move_l(Imm(rom::CART_ANIM_EMPTY), Fld(1, obj::anim_script));   // 0162CE move.l #$0169EE,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                // 0162D6 clr.w 30(a1)
  op_move_w(Imm(9), Fld(1, obj::anim_delay));                       // 0162DA move.w #9,32(a1)
  op_addq_w(1, Fld(1, obj::state));                                 // 0162E0 addq.w #1,2(a1)
  TR_TAIL(at::cart_ridden, 0);                                      // falls into cart_ridden
}

VXM_ROUTINE(0x0162E4, cart_ridden) {
  op_bset(Imm(FLAG_SOLID), Fld(1, obj::flags));                     // 0162E4 bset #5,39(a1)
  TR_JSR_L(0x0162EA, at::cart_launch_rider);                        // 0162EA jsr cart_launch_rider
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));                // 0162F0 btst #5,38(a1)
  if (br(CC_NE)) return pin_tail();                                 // 0162F6 bne.w $016438
  op_move_l(Fld(1, obj::x_vel), AbsW(ram::player_x_vel));           // 0162FA move.l 14(a1),($FFC00E).w
  op_move_w(Imm(3), Fld(1, obj::state));                            // 016300 move.w #3,2(a1)
  op_move_l(Imm(rom::CART_ANIM_EMPTY), Fld(1, obj::anim_script));   // 016306 move.l #$0169EE,34(a1)
  bra();                                                            // 01630E bra.w $016438
  pin_tail();
}

VXM_ROUTINE(0x016312, cart_rider_off) {
  op_bset(Imm(FLAG_SOLID), Fld(1, obj::flags));                     // 016312 bset #5,39(a1)
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));                // 016318 btst #5,38(a1)
  if (br(CC_EQ)) return pin_tail();                                 // 01631E beq.w $016438
  op_clr_l(AbsW(ram::player_x_vel));                                // 016322 clr.l ($FFC00E).w
  op_move_w(Imm(2), Fld(1, obj::state));                            // 016326 move.w #2,2(a1)
  op_move_l(Imm(rom::CART_ANIM_RIDDEN), Fld(1, obj::anim_script));  // 01632C move.l #$0169FC,34(a1)
  bra();                                                            // 016334 bra.w $016438
  pin_tail();
}

VXM_ROUTINE(0x016338, cart_released) {
  op_bset(Imm(FLAG_SOLID), Fld(1, obj::flags));                       // 016338 bset #5,39(a1)
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));                  // 01633E btst #5,38(a1)
  if (!br(CC_EQ)) {                                                   // 016344 beq.s $016358
    op_clr_l(AbsW(ram::player_x_vel));                                // 016346 clr.l ($FFC00E).w
    op_move_w(Imm(2), Fld(1, obj::state));                            // 01634A move.w #2,2(a1)
    op_move_l(Imm(rom::CART_ANIM_RIDDEN), Fld(1, obj::anim_script));  // 016350 move.l #$0169FC,34(a1)
  }
  TR_JSR_L(0x016358, at::cart_roll_step);  // 016358 jsr cart_roll_step
  TR_RTS();                                // 01635E rts
}

VXM_ROUTINE(0x016362, cart_ride_end_ridden) {
  TR_JSR_L(0x016362, at::obj_sound_every_16_frames);                // 016362 jsr obj_sound_every_16_frames
  TR_JSR_L(0x016368, at::obj_set_flash_phase);                      // 016368 jsr obj_set_flash_phase
  op_bset(Imm(FLAG_SOLID), Fld(1, obj::flags));                     // 01636E bset #5,39(a1)
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));                // 016374 btst #5,38(a1)
  if (br(CC_NE)) return ride_end_tail();                            // 01637A bne.s $0163B6
  op_move_l(Fld(1, obj::x_vel), AbsW(ram::player_x_vel));           // 01637C move.l 14(a1),($FFC00E).w
  op_move_w(Imm(6), Fld(1, obj::state));                            // 016382 move.w #6,2(a1)
  op_move_l(Imm(rom::CART_ANIM_EMPTY), Fld(1, obj::anim_script));   // 016388 move.l #$0169EE,34(a1)
  bra();                                                            // 016390 bra.w $0163B6
  ride_end_tail();
}

VXM_ROUTINE(0x016394, cart_ride_end_empty) {
  TR_JSR_L(0x016394, at::obj_set_flash_phase);                        // 016394 jsr obj_set_flash_phase
  op_bset(Imm(FLAG_SOLID), Fld(1, obj::flags));                       // 01639A bset #5,39(a1)
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));                  // 0163A0 btst #5,38(a1)
  if (!br(CC_EQ)) {                                                   // 0163A6 beq.s $0163B6
    op_move_w(Imm(5), Fld(1, obj::state));                            // 0163A8 move.w #5,2(a1)
    op_move_l(Imm(rom::CART_ANIM_RIDDEN), Fld(1, obj::anim_script));  // 0163AE move.l #$0169FC,34(a1)
  }
  ride_end_tail();
}

VXM_ROUTINE(0x0163EE, cart_held_ridden) {
  op_bset(Imm(FLAG_SOLID), Fld(1, obj::flags));                     // 0163EE bset #5,39(a1)
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));                // 0163F4 btst #5,38(a1)
  if (br(CC_NE)) return held_tail();                                // 0163FA bne.s $016430
  op_move_w(Imm(8), Fld(1, obj::state));                            // 0163FC move.w #8,2(a1)
  op_move_l(Imm(rom::CART_ANIM_EMPTY), Fld(1, obj::anim_script));   // 016402 move.l #$0169EE,34(a1)
  bra();                                                            // 01640A bra.s $016430
  held_tail();
}

VXM_ROUTINE(0x016414, cart_held_empty) {
  op_bset(Imm(FLAG_SOLID), Fld(1, obj::flags));                       // 016414 bset #5,39(a1)
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));                  // 01641A btst #5,38(a1)
  if (!br(CC_EQ)) {                                                   // 016420 beq.s $016430
    op_move_w(Imm(7), Fld(1, obj::state));                            // 016422 move.w #7,2(a1)
    op_move_l(Imm(rom::CART_ANIM_RIDDEN), Fld(1, obj::anim_script));  // 016428 move.l #$0169FC,34(a1)
  }
  held_tail();
}

// ---- Flash cart -----------------------------------------------------------------

VXM_ROUTINE(0x01647A, actor_flash_cart) {
  TR_JSR_L(0x01647A, at::obj_set_flash_phase);                    // 01647A jsr obj_set_flash_phase
  uint32_t state_routine = state_table_target(rom::FLASH_CART_STATE_TABLE);  // 016480-016486
  TR_JMP_COMPUTED(state_routine, tr_cyc_jmp(EA_PCD8X));  // 01648A jmp $01648E(pc,d0.w)
}

VXM_ROUTINE(0x016496, flash_cart_setup) {
  cart_setup_common(0x00040000);      // 016496-0164D0
  TR_TAIL(at::flash_cart_parked, 0);  // falls into flash_cart_parked
}

VXM_ROUTINE(0x0164D4, flash_cart_parked) {
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));                // 0164D4 btst #5,38(a1)
  if (br(CC_EQ)) TR_TAIL(at::cart_settle_here, 0);                  // 0164DA beq.w cart_settle_here
  op_move_w(Imm(2), Fld(1, obj::state));                            // 0164DE move.w #2,2(a1)
  op_move_l(Imm(rom::CART_ANIM_RIDDEN), Fld(1, obj::anim_script));  // 0164E4 move.l #$0169FC,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                // 0164EC clr.w 30(a1)
  op_move_w(Imm(9), Fld(1, obj::anim_delay));                       // 0164F0 move.w #9,32(a1)
  TR_TAIL(at::flash_cart_ridden, 0);                                // falls into flash_cart_ridden
}

VXM_ROUTINE(0x0164F6, flash_cart_ridden) {
  TR_JSR_L(0x0164F6, at::obj_sound_every_16_frames);                // 0164F6 jsr obj_sound_every_16_frames
  op_bset(Imm(FLAG_SOLID), Fld(1, obj::flags));                     // 0164FC bset #5,39(a1)
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));                // 016502 btst #5,38(a1)
  if (br(CC_NE)) return flash_tail();                               // 016508 bne.s $01653E
  op_move_l(Fld(1, obj::x_vel), AbsW(ram::player_x_vel));           // 01650A move.l 14(a1),($FFC00E).w
  op_move_w(Imm(3), Fld(1, obj::state));                            // 016510 move.w #3,2(a1)
  op_move_l(Imm(rom::CART_ANIM_EMPTY), Fld(1, obj::anim_script));   // 016516 move.l #$0169EE,34(a1)
  bra();                                                            // 01651E bra.w $01653E
  flash_tail();
}

VXM_ROUTINE(0x016522, flash_cart_empty) {
  op_bset(Imm(FLAG_SOLID), Fld(1, obj::flags));                       // 016522 bset #5,39(a1)
  op_btst(Imm(EVENT_STANDING), Fld(1, obj::events));                  // 016528 btst #5,38(a1)
  if (!br(CC_EQ)) {                                                   // 01652E beq.s $01653E
    op_move_w(Imm(2), Fld(1, obj::state));                            // 016530 move.w #2,2(a1)
    op_move_l(Imm(rom::CART_ANIM_RIDDEN), Fld(1, obj::anim_script));  // 016536 move.l #$0169FC,34(a1)
  }
  flash_tail();
}

// ---- Shared routines ----------------------------------------------------------------

VXM_ROUTINE(0x0165A6, cart_delete) {
  TR_JMP_L(at::obj_clear_slot_a1);  // 0165A6 jmp obj_clear_slot_a1
}

VXM_ROUTINE(0x0165AC, cart_track_motion) {
  op_move_l(Fld(1, cart::dx), Fld(1, cart::prev_dx));  // 0165AC move.l 90(a1),98(a1)
  op_move_l(Fld(1, obj::x), Dn(0));                    // 0165B2 move.l 6(a1),d0
  op_sub_l(Fld(1, cart::last_x), Dn(0));               // 0165B6 sub.l 82(a1),d0
  op_move_l(Dn(0), Fld(1, cart::dx));                  // 0165BA move.l d0,90(a1)
  op_move_l(Fld(1, obj::x), Fld(1, cart::last_x));     // 0165BE move.l 6(a1),82(a1)
  op_move_l(Fld(1, cart::dy), Fld(1, cart::prev_dy));  // 0165C4 move.l 94(a1),102(a1)
  op_move_l(Fld(1, obj::y), Dn(0));                    // 0165CA move.l 10(a1),d0
  op_sub_l(Fld(1, cart::last_y), Dn(0));               // 0165CE sub.l 86(a1),d0
  op_move_l(Dn(0), Fld(1, cart::dy));                  // 0165D2 move.l d0,94(a1)
  op_move_l(Fld(1, obj::y), Fld(1, cart::last_y));     // 0165D6 move.l 10(a1),86(a1)
  TR_RTS();                                            // 0165DC rts
}

VXM_ROUTINE(0x0165DE, cart_launch_rider) {
  op_cmpi_w(12, AbsW(ram::player_state));                      // 0165DE cmpi.w #12,($FFC002).w
  if (br(CC_EQ)) TR_RTS();                                     // 0165E4 beq.s $016608
  op_tst_w(Fld(1, cart::dy));                                  // 0165E6 tst.w 94(a1): the pixel part
  if (br(CC_GT)) TR_RTS();                                     // 0165EA bgt.s $016608
  op_move_l(Fld(1, cart::dy), Dn(2));                          // 0165EC move.l 94(a1),d2
  op_cmp_l(Fld(1, cart::prev_dy), Dn(2));                      // 0165F0 cmp.l 102(a1),d2
  if (br(CC_LE)) TR_RTS();                                     // 0165F4 ble.s $016608
  op_move_l(Fld(1, cart::prev_dx), AbsW(ram::player_x_vel));   // 0165F6 move.l 98(a1),($FFC00E).w
  op_move_l(Fld(1, cart::prev_dy), AbsW(ram::player_y_vel));   // 0165FC move.l 102(a1),($FFC012).w
  op_bclr(Imm(FLAG_SOLID), Fld(1, obj::flags));                // 016602 bclr #5,39(a1)
  TR_RTS();                                                    // 016608 rts
}

VXM_ROUTINE(0x016610, cart_motion_sound) {
  op_tst_l(Fld(1, cart::dy));                // 016610 tst.l 94(a1)
  if (br(CC_MI)) {                           // 016614 bmi.s $016628
    op_tst_l(Fld(1, cart::prev_dy));         // 016628 tst.l 102(a1)
    if (br(CC_MI)) TR_RTS();                 // 01662C bmi.s $016648
    op_move_w(Imm(0x041E), Dn(7));           // 01662E move.w #$041E,d7: starts upward
    TR_JMP_L(at::snd_request);               // 016632 jmp snd_request
  }
  if (br(CC_EQ)) {                           // 016616 beq.s $016638
    op_tst_l(Fld(1, cart::prev_dy));         // 016638 tst.l 102(a1)
    if (br(CC_EQ)) TR_RTS();                 // 01663C beq.s $016648
    op_move_w(Imm(0x046A), Dn(7));           // 01663E move.w #$046A,d7: stops
    TR_JMP_L(at::snd_request);               // 016642 jmp snd_request
  }
  op_tst_l(Fld(1, cart::prev_dy));           // 016618 tst.l 102(a1)
  if (br(CC_GT)) TR_RTS();                   // 01661C bgt.s $016648
  op_move_w(Imm(0x001F), Dn(7));             // 01661E move.w #$001F,d7: starts downward
  TR_JMP_L(at::snd_request);                 // 016622 jmp snd_request
}
