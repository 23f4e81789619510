// The leaping walker: it shakes at its start point until the player passes,
// drops to the floor, walks, leaps up in front of walls, runs along at the
// ceiling's height and drops again; falling out of the stage it sinks,
// bursts into debris and frees itself.
#include "walkers_common.h"

namespace {

void setup() {
  op_moveq(1, 1);                                                 // 03BBE0 moveq #1,d1
  op_move_l(Imm(0x33000), Dn(2));                                 // 03BBE2 move.l #$33000,d2
  TR_BSR_W(0x03BBE8, at::actor_walker_init_03c0e4);               // 03BBE8 bsr.w actor_walker_init
  op_move_l(Fld(1, obj::x), Fld(1, ground_walker::anchor_x));     // 03BBEC move.l 6(a1),88(a1)
  op_move_l(Fld(1, obj::y), Fld(1, ground_walker::anchor_y));     // 03BBF2 move.l 10(a1),92(a1)
  op_move_l(Imm(rom::WALKER_ANIM_AIR), Fld(1, obj::anim_script));  // 03BBF8 move.l #$03C1AE,34(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03BC00 addq.w #1,2(a1)
  TR_RTS();                                                       // 03BC04 rts
}

void first_drop();

// Shakes at the start point until the player's x reaches start x + 4.
void dormant() {
  TR_BSR_W(0x03BC06, at::actor_walker_face_player);               // 03BC06 bsr.w actor_walker_face_player
  TR_BSR_W(0x03BC0A, at::actor_walker_hurt_player_in_state5);     // 03BC0A bsr.w actor_walker_hurt_player_in_state5
  TR_BSR_W(0x03BC0E, at::actor_walker_clear_hit);                 // 03BC0E bsr.w actor_walker_clear_hit
  if (walker_shake_at_anchor(0x03BC12, 3, 3)) return;            // 03BC12-03BC2F
  op_move_w(Fld(1, ground_walker::anchor_x), Dn(0));              // 03BC30 move.w 88(a1),d0
  op_addq_w(4, Dn(0));                                            // 03BC34 addq.w #4,d0
  op_cmp_w(AbsW(ram::player_x), Dn(0));                           // 03BC36 cmp.w ($C006).w,d0
  if (!br(CC_LE)) TR_RTS();                                       // 03BC3A ble.s $03BC3E / 03BC3C rts
  op_move_l(Fld(1, ground_walker::anchor_x), Fld(1, obj::x));     // 03BC3E move.l 88(a1),6(a1)
  op_move_l(Fld(1, ground_walker::anchor_y), Fld(1, obj::y));     // 03BC44 move.l 92(a1),10(a1)
  op_clr_b(Fld(1, obj::palette_override));                        // 03BC4A clr.b 25(a1)
  TR_BSR_W(0x03BC4E, at::actor_walker_face_player);               // 03BC4E bsr.w actor_walker_face_player
  op_clr_w(Fld(1, obj::anim_timer));                              // 03BC52 clr.w 30(a1)
  op_move_l(Imm(rom::WALKER_ANIM_WALK), Fld(1, obj::anim_script));  // 03BC56 move.l #$03C198,34(a1)
  op_move_w(Imm(2), Fld(1, obj::state));                          // 03BC5E move.w #2,2(a1)
  return first_drop();                                            // (runs on into $03BC64)
}

void first_drop() {
  TR_BSR_W(0x03BC64, at::actor_walker_hurt_player_in_state5);     // 03BC64 bsr.w actor_walker_hurt_player_in_state5
  TR_BSR_W(0x03BC68, at::actor_walker_clear_hit);                 // 03BC68 bsr.w actor_walker_clear_hit
  op_addi_l(0x8000, Fld(1, obj::y_vel));                          // 03BC6C addi.l #$8000,18(a1)
  TR_JSR_L(0x03BC74, at::terrain_probe_object);                   // 03BC74 jsr terrain_probe_object
  TR_JSR_L(0x03BC7A, at::terrain_land_object);                    // 03BC7A jsr terrain_land_object
  op_tst_w(Dn(2));                                                // 03BC80 tst.w d2
  if (br(CC_EQ)) TR_RTS();                                        // 03BC82 beq.s $03BC90
  TR_BSR_W(0x03BC84, at::actor_walker_land);                      // 03BC84 bsr.w actor_walker_land
  TR_BSR_W(0x03BC88, at::actor_walker_face_player);               // 03BC88 bsr.w actor_walker_face_player
  op_addq_w(1, Fld(1, obj::state));                               // 03BC8C addq.w #1,2(a1)
  TR_RTS();                                                       // 03BC90 rts
}

void walk() {
  TR_BSR_W(0x03BC92, at::actor_walker_hurt_player_in_state5);     // 03BC92 bsr.w actor_walker_hurt_player_in_state5
  op_moveq(0, 1);                                                 // 03BC96 moveq #0,d1
  TR_BSR_W(0x03BC98, at::actor_walker_take_hit);                  // 03BC98 bsr.w actor_walker_take_hit
  TR_BSR_W(0x03BC9C, at::actor_walker_accelerate);                // 03BC9C bsr.w actor_walker_accelerate
  TR_BSR_W(0x03BCA0, at::actor_walker_anim_from_speed);           // 03BCA0 bsr.w actor_walker_anim_from_speed
  TR_JSR_L(0x03BCA4, at::terrain_probe_object);                   // 03BCA4 jsr terrain_probe_object
  TR_JSR_L(0x03BCAA, at::terrain_land_object);                    // 03BCAA jsr terrain_land_object
  op_swap(2);                                                     // 03BCB0 swap d2
  if (!br(CC_NE)) {                                               // 03BCB2 bne.s $03BCC6
    op_clr_w(Fld(1, obj::anim_timer));                            // 03BCB4 clr.w 30(a1)
    op_move_l(Imm(rom::WALKER_ANIM_AIR), Fld(1, obj::anim_script));  // 03BCB8 move.l #$03C1AE,34(a1)
    op_addq_w(1, Fld(1, obj::state));                             // 03BCC0 addq.w #1,2(a1)
    TR_RTS();                                                     // 03BCC4 rts
  }
  op_movem_load_l(Fld(1, obj::x), 0x0030);                        // 03BCC6 movem.l 6(a1),d4-d5
  op_subi_l(0x80000, Dn(5));                                      // 03BCCC subi.l #$80000,d5
  bool leap = false;
  op_tst_b(Fld(1, obj::facing));                                  // 03BCD2 tst.b 26(a1)
  if (!br(CC_NE)) {                                               // 03BCD6 bne.s $03BD02
    op_cmpi_l(0x200000, Fld(1, obj::x));                          // 03BCD8 cmpi.l #$200000,6(a1)
    if (!br(CC_LT)) {                                             // 03BCE0 blt.s $03BD32
      op_subi_l(0x180000, Dn(4));                                 // 03BCE2 subi.l #$180000,d4
      TR_JSR_L(0x03BCE8, at::terrain_probe_d4d5);                 // 03BCE8 jsr terrain_probe_d4d5
      TR_JSR_L(0x03BCEE, at::terrain_wall_object_a);              // 03BCEE jsr terrain_wall_object_a
      op_addi_l(0x180000, Fld(1, obj::x));                        // 03BCF4 addi.l #$180000,6(a1)
      op_tst_w(Dn(2));                                            // 03BCFC tst.w d2
      if (!br(CC_NE)) TR_RTS();                                   // 03BCFE bne.s $03BD44 / 03BD00 rts
      leap = true;
    }
  } else {
    op_addi_l(0x180000, Dn(4));                                   // 03BD02 addi.l #$180000,d4
    TR_JSR_L(0x03BD08, at::terrain_probe_d4d5);                   // 03BD08 jsr terrain_probe_d4d5
    TR_JSR_L(0x03BD0E, at::terrain_wall_object_b);                // 03BD0E jsr terrain_wall_object_b
    op_subi_l(0x180000, Fld(1, obj::x));                          // 03BD14 subi.l #$180000,6(a1)
    op_tst_w(Dn(2));                                              // 03BD1C tst.w d2
    if (!br(CC_NE)) TR_RTS();                                     // 03BD1E bne.s $03BD22 / 03BD20 rts
    op_cmpi_w(0x0B00, Fld(1, obj::y));                            // 03BD22 cmpi.w #$0B00,10(a1)
    leap = br(CC_LE);                                             // 03BD28 ble.s $03BD44
    if (!leap) {
      op_cmpi_w(0x03A0, Fld(1, obj::x));                          // 03BD2A cmpi.w #$03A0,6(a1)
      leap = br(CC_LE);                                           // 03BD30 ble.s $03BD44
    }
  }
  if (!leap) {
    op_clr_l(Fld(1, obj::x_vel));                                 // 03BD32 clr.l 14(a1)
    walker_turn_about();                                          // 03BD36-03BD41
    TR_RTS();                                                     // 03BD42 rts
  }
  op_clr_w(Fld(1, obj::anim_timer));                              // 03BD44 clr.w 30(a1)
  op_move_l(Imm(rom::WALKER_ANIM_AIR), Fld(1, obj::anim_script));  // 03BD48 move.l #$03C1AE,34(a1)
  op_clr_l(Fld(1, obj::x_vel));                                   // 03BD50 clr.l 14(a1)
  op_addq_w(2, Fld(1, obj::state));                               // 03BD54 addq.w #2,2(a1)
  op_move_w(Imm(0x022F), Dn(7));                                  // 03BD58 move.w #$022F,d7
  TR_JSR_L(0x03BD5C, at::snd_request);                            // 03BD5C jsr snd_request
  TR_RTS();                                                       // 03BD62 rts
}

void fall() {
  TR_BSR_W(0x03BD64, at::actor_walker_hurt_player_in_state5);     // 03BD64 bsr.w actor_walker_hurt_player_in_state5
  TR_BSR_W(0x03BD68, at::actor_walker_clear_hit);                 // 03BD68 bsr.w actor_walker_clear_hit
  op_addi_l(0x7000, Fld(1, obj::y_vel));                          // 03BD6C addi.l #$7000,18(a1)
  TR_JSR_L(0x03BD74, at::terrain_probe_object);                   // 03BD74 jsr terrain_probe_object
  TR_JSR_L(0x03BD7A, at::terrain_land_object);                    // 03BD7A jsr terrain_land_object
  op_tst_w(Dn(2));                                                // 03BD80 tst.w d2
  if (!br(CC_EQ)) {                                               // 03BD82 beq.s $03BD8E
    TR_BSR_W(0x03BD84, at::actor_walker_land);                    // 03BD84 bsr.w actor_walker_land
    op_subq_w(1, Fld(1, obj::state));                             // 03BD88 subq.w #1,2(a1)
    TR_RTS();                                                     // 03BD8C rts
  }
  op_cmpi_w(0x0BD8, Fld(1, obj::y));                              // 03BD8E cmpi.w #$0BD8,10(a1)
  if (!br(CC_LT)) {                                               // 03BD94 blt.s $03BDA2
    op_move_w(Imm(7), Fld(1, obj::state));                        // 03BD96 move.w #7,2(a1)
    op_clr_w(Fld(1, obj::substate));                              // 03BD9C clr.w 4(a1)
    TR_RTS();                                                     // 03BDA0 rts
  }
  op_move_l(Fld(1, obj::x), Dn(4));                               // 03BDA2 move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                               // 03BDA6 move.l 10(a1),d5
  op_subi_l(0x80000, Dn(5));                                      // 03BDAA subi.l #$80000,d5
  if (walker_wall_probe(0x03BDB0)) return;                        // 03BDB0-03BDEB
  TR_RTS();                                                       // 03BDEC rts
}

// Leaps straight up until the point 66 px above is solid.
void leap_up() {
  TR_BSR_W(0x03BDEE, at::actor_walker_hurt_player_in_state5);     // 03BDEE bsr.w actor_walker_hurt_player_in_state5
  TR_BSR_W(0x03BDF2, at::actor_walker_clear_hit);                 // 03BDF2 bsr.w actor_walker_clear_hit
  TR_BSR_W(0x03BDF6, at::actor_walker_spawn_effect);              // 03BDF6 bsr.w actor_walker_spawn_effect
  op_subi_l(0x4000, Fld(1, obj::y_vel));                          // 03BDFA subi.l #$4000,18(a1)
  op_move_l(Fld(1, obj::x), Dn(4));                               // 03BE02 move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                               // 03BE06 move.l 10(a1),d5
  op_subi_l(0x420000, Dn(5));                                     // 03BE0A subi.l #$420000,d5
  TR_JSR_L(0x03BE10, at::terrain_probe_d4d5);                     // 03BE10 jsr terrain_probe_d4d5
  op_tst_w(Dn(2));                                                // 03BE16 tst.w d2
  if (br(CC_EQ)) TR_RTS();                                        // 03BE18 beq.s $03BE26
  op_clr_l(Fld(1, obj::x_vel));                                   // 03BE1A clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03BE1E clr.l 18(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03BE22 addq.w #1,2(a1)
  TR_RTS();                                                       // 03BE26 rts
}

// Runs at the height it leapt to; drops at a wall or near the floor.
void ceiling_run() {
  TR_JSR_L(0x03BE28, at::actor_walker_spawn_effect);              // 03BE28 jsr actor_walker_spawn_effect
  TR_JSR_L(0x03BE2E, at::actor_walker_hurt_player_in_state5);     // 03BE2E jsr actor_walker_hurt_player_in_state5
  op_moveq(0, 1);                                                 // 03BE34 moveq #0,d1
  TR_BSR_W(0x03BE36, at::actor_walker_take_hit);                  // 03BE36 bsr.w actor_walker_take_hit
  TR_BSR_W(0x03BE3A, at::actor_walker_accelerate);                // 03BE3A bsr.w actor_walker_accelerate
  op_move_l(Fld(1, obj::x), Dn(4));                               // 03BE3E move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                               // 03BE42 move.l 10(a1),d5
  op_addi_l(0x80000, Dn(5));                                      // 03BE46 addi.l #$80000,d5
  TR_JSR_L(0x03BE4C, at::terrain_probe_d4d5);                     // 03BE4C jsr terrain_probe_d4d5
  op_swap(2);                                                     // 03BE52 swap d2
  if (!br(CC_NE)) {                                               // 03BE54 bne.s $03BEA6
    op_move_l(Fld(1, obj::x), Dn(4));                             // 03BE56 move.l 6(a1),d4
    op_move_l(Fld(1, obj::y), Dn(5));                             // 03BE5A move.l 10(a1),d5
    op_subi_l(0x80000, Dn(5));                                    // 03BE5E subi.l #$80000,d5
    if (walker_wall_probe(0x03BE64)) return;                      // 03BE64-03BE9F
    op_tst_w(Dn(2));                                              // 03BEA0 tst.w d2
    if (!br(CC_NE)) TR_RTS();                                     // 03BEA2 bne.s $03BEA6 / 03BEA4 rts
  }
  op_clr_l(Fld(1, obj::x_vel));                                   // 03BEA6 clr.l 14(a1)
  op_clr_w(Fld(1, obj::anim_timer));                              // 03BEAA clr.w 30(a1)
  op_move_l(Imm(rom::WALKER_ANIM_WALK), Fld(1, obj::anim_script));  // 03BEAE move.l #$03C198,34(a1)
  op_subq_w(2, Fld(1, obj::state));                               // 03BEB6 subq.w #2,2(a1)
  TR_RTS();                                                       // 03BEBA rts
}

// Fall-out: award the points, sink 61 frames shaking and throwing dust up,
// then burst into debris for 61 frames and free the slot.
void fallout_start();
void fallout_sink();
void fallout_burst();

void fallout() {
  op_move_w(Fld(1, obj::substate), Dn(0));                        // 03BEBC move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03BEC0 add.w d0,d0
  op_move_w(PcIdx(0x03BEC4, tr_ext(0, false, 0x06)), Dn(0));      // 03BEC2 move.w $03BECA(pc,d0.w),d0
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                // 03BEC6 jmp $03BECA(pc,d0.w)
  uint32_t target = rom::LEAPING_WALKER_FALLOUT_TABLE + tr_sx16(tr_d(0) & 0xFFFF);
  switch (target) {
    case 0x03BED0: return fallout_start();
    case 0x03BEF4: return fallout_sink();
    case 0x03BF94: return fallout_burst();
    default: glue_hybrid_jmp(target & 0xFFFFFF); return;
  }
}

void fallout_start() {
  op_clr_l(Fld(1, obj::x_vel));                                   // 03BED0 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03BED4 clr.l 18(a1)
  op_move_l(Fld(1, obj::x), Fld(1, ground_walker::anchor_x));     // 03BED8 move.l 6(a1),88(a1)
  op_move_l(Fld(1, obj::y), Fld(1, ground_walker::anchor_y));     // 03BEDE move.l 10(a1),92(a1)
  op_move_w(Imm(60), Fld(1, obj::timer));                         // 03BEE4 move.w #60,80(a1)
  TR_JSR_L(0x03BEEA, at::hud_award_points_for_object);            // 03BEEA jsr hud_award_points_for_object
  op_addq_w(1, Fld(1, obj::substate));                            // 03BEF0 addq.w #1,4(a1)
  return fallout_sink();                                          // (runs on into $03BEF4)
}

void fallout_sink() {
  op_addi_l(0x6000, Fld(1, ground_walker::anchor_y));             // 03BEF4 addi.l #$6000,92(a1)
  if (walker_shake_at_anchor(0x03BEFC, 7, 3)) return;            // 03BEFC-03BF19
  op_move_w(Fld(1, obj::timer), Dn(0));                           // 03BF1A move.w 80(a1),d0
  op_andi_w(3, Dn(0));                                            // 03BF1E andi.w #3,d0
  if (!br(CC_NE)) {                                               // 03BF22 bne.s $03BF5E
    TR_JSR_L(0x03BF24, at::util_next_random);                     // 03BF24 jsr util_next_random
    TR_JSR_L(0x03BF2A, at::obj_find_free_effect_slot);            // 03BF2A jsr obj_find_free_effect_slot
    if (!br(CC_CS)) {                                             // 03BF30 bcs.s $03BF5E
      op_lea(AbsL(rom::LEAPING_WALKER_DUST_RECORD), 3);           // 03BF32 lea ($03BF86).l,a3
      op_move_w(Imm(63), Dn(6));                                  // 03BF38 move.w #63,d6
      TR_JSR_L(0x03BF3C, at::obj_random_offset);                  // 03BF3C jsr obj_random_offset
      op_add_l(Fld(1, ground_walker::anchor_x), Dn(0));           // 03BF42 add.l 88(a1),d0
      op_add_l(Fld(1, ground_walker::anchor_y), Dn(1));           // 03BF46 add.l 92(a1),d1
      op_subi_l(0x2C0000, Dn(1));                                 // 03BF4A subi.l #$2C0000,d1
      op_moveq(0, 2);                                             // 03BF50 moveq #0,d2
      op_move_l(Imm(0xFFFD0000), Dn(3));                          // 03BF52 move.l #-$30000,d3
      TR_JSR_L(0x03BF58, at::obj_spawn_effect_from_record);       // 03BF58 jsr obj_spawn_effect_from_record
    }
  }
  op_move_w(Fld(1, obj::timer), Dn(0));                           // 03BF5E move.w 80(a1),d0
  op_andi_w(7, Dn(0));                                            // 03BF62 andi.w #7,d0
  if (!br(CC_NE)) walker_turn_about();                            // 03BF66 bne.s $03BF74 / 03BF68-03BF73
  op_subq_w(1, Fld(1, obj::timer));                               // 03BF74 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03BF78 bpl.s $03BF84
  op_move_w(Imm(60), Fld(1, obj::timer));                         // 03BF7A move.w #60,80(a1)
  op_addq_w(1, Fld(1, obj::substate));                            // 03BF80 addq.w #1,4(a1)
  TR_RTS();                                                       // 03BF84 rts
}

void fallout_burst() {
  op_move_w(Fld(1, obj::timer), Dn(0));                           // 03BF94 move.w 80(a1),d0
  op_btst(Imm(0), Dn(0));                                         // 03BF98 btst #0,d0
  if (!br(CC_NE)) {                                               // 03BF9C bne.s $03C008
    op_movea_l(Imm(0xFFFFD200), 2);                               // 03BF9E movea.l #$FFFFD200,a2
    op_move_l(Imm(0xFFFFE000), Dn(0));                            // 03BFA4 move.l #$FFFFE000,d0
    TR_JSR_L(0x03BFAA, at::obj_find_free_slot_in_range);          // 03BFAA jsr obj_find_free_slot_in_range
    if (!br(CC_CS)) {                                             // 03BFB0 bcs.s $03C008
      op_move_l(An(2), PreDec(7));                                // 03BFB2 move.l a2,-(a7)
      op_moveq(7, 6);                                             // 03BFB4 moveq #7,d6
      op_moveq(7, 7);                                             // 03BFB6 moveq #7,d7
      TR_JSR_L(0x03BFB8, at::obj_random_offset);                  // 03BFB8 jsr obj_random_offset
      op_add_l(Fld(1, obj::x), Dn(0));                            // 03BFBE add.l 6(a1),d0
      op_move_l(Fld(1, obj::y), Dn(2));                           // 03BFC2 move.l 10(a1),d2
      op_subi_l(0x200000, Dn(2));                                 // 03BFC6 subi.l #$200000,d2
      op_add_l(Dn(2), Dn(1));                                     // 03BFCC add.l d2,d1
      op_movem_store_l(0x0003, PreDec(7));                        // 03BFCE movem.l d0-d1,-(a7)
      TR_JSR_L(0x03BFD2, at::util_next_random);                   // 03BFD2 jsr util_next_random
      op_moveq(0, 4);                                             // 03BFD8 moveq #0,d4
      op_move_w(AbsW(ram::random_value), Dn(4));                  // 03BFDA move.w ($B05E).w,d4
      op_andi_w(0x3F, Dn(4));                                     // 03BFDE andi.w #$3F,d4
      op_move_l(Imm(0x80), Dn(5));                                // 03BFE2 move.l #$80,d5
      TR_JSR_L(0x03BFE8, at::math_velocity_from_direction);       // 03BFE8 jsr math_velocity_from_direction
      op_move_l(Dn(4), Dn(2));                                    // 03BFEE move.l d4,d2
      op_asl_l(4, 2);                                             // 03BFF0 asl.l #4,d2
      op_move_l(Dn(5), Dn(3));                                    // 03BFF2 move.l d5,d3
      op_asl_l(4, 3);                                             // 03BFF4 asl.l #4,d3
      op_movem_load_l(PostInc(7), 0x0003);                        // 03BFF6 movem.l (a7)+,d0-d1
      op_movea_l(PostInc(7), 2);                                  // 03BFFA movea.l (a7)+,a2
      op_lea(AbsL(rom::LEAPING_WALKER_DEBRIS_RECORD), 3);         // 03BFFC lea ($03C036).l,a3
      TR_JSR_L(0x03C002, at::obj_spawn_effect_from_record);       // 03C002 jsr obj_spawn_effect_from_record
    }
  }
  op_move_w(Fld(1, obj::timer), Dn(0));                           // 03C008 move.w 80(a1),d0
  op_addq_w(2, Dn(0));                                            // 03C00C addq.w #2,d0
  op_andi_w(7, Dn(0));                                            // 03C00E andi.w #7,d0
  if (!br(CC_NE)) {                                               // 03C012 bne.s $03C01E
    op_move_w(Imm(0x0470), Dn(7));                                // 03C014 move.w #$0470,d7
    TR_JSR_L(0x03C018, at::snd_request);                          // 03C018 jsr snd_request
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 03C01E subq.w #1,80(a1)
  if (!br(CC_MI)) TR_RTS();                                       // 03C022 bmi.s $03C026 / 03C024 rts
  op_move_w(Imm(0x0473), Dn(7));                                  // 03C026 move.w #$0473,d7
  TR_JSR_L(0x03C02A, at::snd_request);                            // 03C02A jsr snd_request
  TR_JMP_L(at::obj_delete);                                       // 03C030 jmp obj_delete
}

}  // namespace

VXM_ROUTINE(0x03BBC2, actor_leaping_walker) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03BBC2 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03BBC6 add.w d0,d0
  op_move_w(PcIdx(0x03BBCA, tr_ext(0, false, 0x06)), Dn(0));      // 03BBC8 move.w $03BBD0(pc,d0.w),d0
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                // 03BBCC jmp $03BBD0(pc,d0.w)
  uint32_t target = rom::LEAPING_WALKER_STATE_TABLE + tr_sx16(tr_d(0) & 0xFFFF);
  switch (target) {
    case 0x03BBE0: return setup();
    case 0x03BC06: return dormant();
    case 0x03BC64: return first_drop();
    case 0x03BC92: return walk();
    case 0x03BD64: return fall();
    case 0x03BDEE: return leap_up();
    case 0x03BE28: return ceiling_run();
    case 0x03BEBC: return fallout();
    default: glue_hybrid_jmp(target & 0xFFFFFF); return;
  }
}
