// A walker between floor and ceiling: it walks the floor, falls off ledges
// and rests after landing, turns at walls; at a left-hand wall low in the
// stage it sprays effects, rises to the ceiling and walks along under it,
// and lets go at a left-hand wall high in the stage.
#include "walkers_common.h"

namespace {

void setup() {
  op_moveq(1, 1);                                                 // 03B862 moveq #1,d1
  op_move_l(Imm(0x33000), Dn(2));                                 // 03B864 move.l #$33000,d2
  TR_BSR_W(0x03B86A, at::actor_walker_init_03c0e4);               // 03B86A bsr.w actor_walker_init
  TR_BSR_W(0x03B86E, at::actor_walker_drop_to_ground);            // 03B86E bsr.w actor_walker_drop_to_ground
  op_addq_w(1, Fld(1, obj::state));                               // 03B872 addq.w #1,2(a1)
  TR_RTS();                                                       // 03B876 rts
}

void walk() {
  TR_BSR_W(0x03B878, at::actor_walker_hurt_player_in_state5);     // 03B878 bsr.w actor_walker_hurt_player_in_state5
  op_moveq(0, 1);                                                 // 03B87C moveq #0,d1
  TR_BSR_W(0x03B87E, at::actor_walker_take_hit);                  // 03B87E bsr.w actor_walker_take_hit
  TR_BSR_W(0x03B882, at::actor_walker_accelerate);                // 03B882 bsr.w actor_walker_accelerate
  TR_BSR_W(0x03B886, at::actor_walker_anim_from_speed);           // 03B886 bsr.w actor_walker_anim_from_speed
  TR_JSR_L(0x03B88A, at::terrain_probe_object);                   // 03B88A jsr terrain_probe_object
  TR_JSR_L(0x03B890, at::terrain_land_object);                    // 03B890 jsr terrain_land_object
  op_swap(2);                                                     // 03B896 swap d2
  if (!br(CC_NE)) {                                               // 03B898 bne.s $03B8AC
    op_clr_w(Fld(1, obj::anim_timer));                            // 03B89A clr.w 30(a1)
    op_move_l(Imm(rom::WALKER_ANIM_AIR), Fld(1, obj::anim_script));  // 03B89E move.l #$03C1AE,34(a1)
    op_addq_w(1, Fld(1, obj::state));                             // 03B8A6 addq.w #1,2(a1)
    TR_RTS();                                                     // 03B8AA rts
  }
  op_movem_load_l(Fld(1, obj::x), 0x0030);                        // 03B8AC movem.l 6(a1),d4-d5
  op_subi_l(0x80000, Dn(5));                                      // 03B8B2 subi.l #$80000,d5
  if (walker_wall_probe(0x03B8B8)) return;                        // 03B8B8-03B8F3
  op_tst_w(Dn(2));                                                // 03B8F4 tst.w d2
  if (!br(CC_NE)) TR_RTS();                                       // 03B8F6 bne.s $03B8FA / 03B8F8 rts
  op_clr_l(Fld(1, obj::x_vel));                                   // 03B8FA clr.l 14(a1)
  op_tst_b(Fld(1, obj::facing));                                  // 03B8FE tst.b 26(a1)
  if (!br(CC_NE)) {                                               // 03B902 bne.s $03B948
    op_cmpi_w(0x0970, Fld(1, obj::y));                            // 03B904 cmpi.w #$0970,10(a1)
    if (!br(CC_LE)) {                                             // 03B90A ble.s $03B948
      op_move_l(Imm(0xFFFFD000), Fld(1, obj::y_vel));             // 03B90C move.l #-$3000,18(a1)
      op_clr_w(Fld(1, obj::anim_timer));                          // 03B914 clr.w 30(a1)
      op_move_l(Imm(rom::WALKER_ANIM_AIR), Fld(1, obj::anim_script));  // 03B918 move.l #$03C1AE,34(a1)
      op_move_w(AbsW(ram::random_value), Dn(0));                  // 03B920 move.w ($B05E).w,d0
      op_andi_w(7, Dn(0));                                        // 03B924 andi.w #7,d0
      op_addi_w(50, Dn(0));                                       // 03B928 addi.w #50,d0
      op_move_w(Dn(0), Fld(1, obj::timer));                       // 03B92C move.w d0,80(a1)
      op_move_l(Imm(0x0023003C), Fld(1, obj::box_w));             // 03B930 move.l #$0023003C,54(a1)
      op_addq_w(3, Fld(1, obj::state));                           // 03B938 addq.w #3,2(a1)
      op_move_w(Imm(0x022F), Dn(7));                              // 03B93C move.w #$022F,d7
      TR_JSR_L(0x03B940, at::snd_request);                        // 03B940 jsr snd_request
      TR_RTS();                                                   // 03B946 rts
    }
  }
  walker_turn_about();                                            // 03B948-03B953
  TR_RTS();                                                       // 03B954 rts
}

void fall() {
  TR_BSR_W(0x03B956, at::actor_walker_hurt_player_in_state5);     // 03B956 bsr.w actor_walker_hurt_player_in_state5
  TR_BSR_W(0x03B95A, at::actor_walker_clear_hit);                 // 03B95A bsr.w actor_walker_clear_hit
  op_addi_l(0x5000, Fld(1, obj::y_vel));                          // 03B95E addi.l #$5000,18(a1)
  TR_JSR_L(0x03B966, at::terrain_probe_object);                   // 03B966 jsr terrain_probe_object
  TR_JSR_L(0x03B96C, at::terrain_land_object);                    // 03B96C jsr terrain_land_object
  op_tst_w(Dn(2));                                                // 03B972 tst.w d2
  if (!br(CC_EQ)) {                                               // 03B974 beq.s $03B980
    TR_BSR_W(0x03B976, at::actor_walker_land);                    // 03B976 bsr.w actor_walker_land
    op_addq_w(1, Fld(1, obj::state));                             // 03B97A addq.w #1,2(a1)
    TR_RTS();                                                     // 03B97E rts
  }
  op_move_l(Fld(1, obj::x), Dn(4));                               // 03B980 move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                               // 03B984 move.l 10(a1),d5
  op_subi_l(0x80000, Dn(5));                                      // 03B988 subi.l #$80000,d5
  if (walker_wall_probe(0x03B98E)) return;                        // 03B98E-03B9C9
  TR_RTS();                                                       // 03B9CA rts
}

void rest() {
  TR_BSR_W(0x03B9CC, at::actor_walker_hurt_player_in_state5);     // 03B9CC bsr.w actor_walker_hurt_player_in_state5
  TR_BSR_W(0x03B9D0, at::actor_walker_clear_hit);                 // 03B9D0 bsr.w actor_walker_clear_hit
  op_moveq(0, 1);                                                 // 03B9D4 moveq #0,d1
  TR_BSR_W(0x03B9D6, at::actor_walker_take_hit);                  // 03B9D6 bsr.w actor_walker_take_hit
  TR_BSR_W(0x03B9DA, at::actor_walker_anim_from_speed);           // 03B9DA bsr.w actor_walker_anim_from_speed
  op_subq_w(1, Fld(1, obj::timer));                               // 03B9DE subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03B9E2 bpl.s $03B9E8
  op_subq_w(2, Fld(1, obj::state));                               // 03B9E4 subq.w #2,2(a1)
  TR_RTS();                                                       // 03B9E8 rts
}

// Sideways spray on even frames, then the rise.
void spray() {
  TR_JSR_L(0x03B9EA, at::actor_walker_hurt_player_in_state5);     // 03B9EA jsr actor_walker_hurt_player_in_state5
  TR_JSR_L(0x03B9F0, at::actor_walker_clear_hit);                 // 03B9F0 jsr actor_walker_clear_hit
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                  // 03B9F6 btst #0,($B001).w
  if (!br(CC_NE)) {                                               // 03B9FC bne.s $03BA2E
    TR_JSR_L(0x03B9FE, at::obj_find_free_effect_slot);            // 03B9FE jsr obj_find_free_effect_slot
    if (!br(CC_CS)) {                                             // 03BA04 bcs.s $03BA2E
      op_lea(AbsL(rom::WALKER_SPRAY_RECORD), 3);                  // 03BA06 lea ($03BA3A).l,a3
      op_move_l(Fld(1, obj::x), Dn(0));                           // 03BA0C move.l 6(a1),d0
      op_move_l(Fld(1, obj::y), Dn(1));                           // 03BA10 move.l 10(a1),d1
      op_move_w(AbsW(ram::random_value), Dn(2));                  // 03BA14 move.w ($B05E).w,d2
      op_andi_w(0xFF, Dn(2));                                     // 03BA18 andi.w #$FF,d2
      op_subi_w(0x7F, Dn(2));                                     // 03BA1C subi.w #$7F,d2
      op_swap(2);                                                 // 03BA20 swap d2
      op_clr_w(Dn(2));                                            // 03BA22 clr.w d2
      op_asr_l(5, 2);                                             // 03BA24 asr.l #5,d2
      op_moveq(0, 3);                                             // 03BA26 moveq #0,d3
      TR_JSR_L(0x03BA28, at::obj_spawn_effect_from_record);       // 03BA28 jsr obj_spawn_effect_from_record
    }
  }
  op_subq_w(1, Fld(1, obj::timer));                               // 03BA2E subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03BA32 bpl.s $03BA38
  op_addq_w(1, Fld(1, obj::state));                               // 03BA34 addq.w #1,2(a1)
  TR_RTS();                                                       // 03BA38 rts
}

// Rises with upward acceleration until the point 64 px above is solid.
void rise() {
  TR_BSR_W(0x03BA48, at::actor_walker_hurt_player_in_state5);     // 03BA48 bsr.w actor_walker_hurt_player_in_state5
  TR_BSR_W(0x03BA4C, at::actor_walker_clear_hit);                 // 03BA4C bsr.w actor_walker_clear_hit
  TR_BSR_W(0x03BA50, at::actor_walker_spawn_effect);              // 03BA50 bsr.w actor_walker_spawn_effect
  op_subi_l(0x3800, Fld(1, obj::y_vel));                          // 03BA54 subi.l #$3800,18(a1)
  op_movem_load_l(Fld(1, obj::x), 0x0030);                        // 03BA5C movem.l 6(a1),d4-d5
  op_subi_l(0x400000, Dn(5));                                     // 03BA62 subi.l #$400000,d5
  TR_JSR_L(0x03BA68, at::terrain_probe_d4d5);                     // 03BA68 jsr terrain_probe_d4d5
  op_tst_w(Dn(2));                                                // 03BA6E tst.w d2
  if (!br(CC_EQ)) {                                               // 03BA70 beq.s $03BA80
    op_clr_l(Fld(1, obj::x_vel));                                 // 03BA72 clr.l 14(a1)
    op_clr_l(Fld(1, obj::y_vel));                                 // 03BA76 clr.l 18(a1)
    op_addq_w(1, Fld(1, obj::state));                             // 03BA7A addq.w #1,2(a1)
    TR_RTS();                                                     // 03BA7E rts
  }
  op_move_l(Fld(1, obj::x), Dn(4));                               // 03BA80 move.l 6(a1),d4
  op_move_l(Fld(1, obj::y), Dn(5));                               // 03BA84 move.l 10(a1),d5
  op_subi_l(0x80000, Dn(5));                                      // 03BA88 subi.l #$80000,d5
  if (walker_wall_probe(0x03BA8E)) return;                        // 03BA8E-03BAC9
  TR_RTS();                                                       // 03BACA rts
}

}  // namespace

VXM_ROUTINE(0x03B846, actor_floor_ceiling_walker) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03B846 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03B84A add.w d0,d0
  op_move_w(PcIdx(0x03B84E, tr_ext(0, false, 0x06)), Dn(0));      // 03B84C move.w $03B854(pc,d0.w),d0
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                // 03B850 jmp $03B854(pc,d0.w)
  uint32_t target = rom::WALKER_STATE_TABLE + tr_sx16(tr_d(0) & 0xFFFF);
  switch (target) {
    case 0x03B862: return setup();
    case 0x03B878: return walk();
    case 0x03B956: return fall();
    case 0x03B9CC: return rest();
    case 0x03B9EA: return spray();
    case 0x03BA48: return rise();
    default: glue_hybrid_jmp(target & 0xFFFFFF); return;  // the ceiling walk, or any other word
  }
}

// Walks under the ceiling (no gravity), trailing effects; back to the rise
// where the ceiling ends, and lets go at a left-hand wall high in the stage.
VXM_ROUTINE(0x03BB0A, actor_ceiling_walk) {
  TR_BSR_W(0x03BB0A, at::actor_walker_spawn_effect);              // 03BB0A bsr.w actor_walker_spawn_effect
  TR_BSR_W(0x03BB0E, at::actor_walker_hurt_player_in_state5);     // 03BB0E bsr.w actor_walker_hurt_player_in_state5
  op_moveq(0, 1);                                                 // 03BB12 moveq #0,d1
  TR_BSR_W(0x03BB14, at::actor_walker_take_hit);                  // 03BB14 bsr.w actor_walker_take_hit
  TR_BSR_W(0x03BB18, at::actor_walker_accelerate);                // 03BB18 bsr.w actor_walker_accelerate
  op_movem_load_l(Fld(1, obj::x), 0x0030);                        // 03BB1C movem.l 6(a1),d4-d5
  op_subi_l(0x400000, Dn(5));                                     // 03BB22 subi.l #$400000,d5
  TR_JSR_L(0x03BB28, at::terrain_probe_d4d5);                     // 03BB28 jsr terrain_probe_d4d5
  op_swap(2);                                                     // 03BB2E swap d2
  if (!br(CC_NE)) {                                               // 03BB30 bne.s $03BB38
    op_subq_w(1, Fld(1, obj::state));                             // 03BB32 subq.w #1,2(a1)
    TR_RTS();                                                     // 03BB36 rts
  }
  op_movem_load_l(Fld(1, obj::x), 0x0030);                        // 03BB38 movem.l 6(a1),d4-d5
  op_subi_l(0x80000, Dn(5));                                      // 03BB3E subi.l #$80000,d5
  if (walker_wall_probe(0x03BB44)) return;                        // 03BB44-03BB7F
  op_tst_w(Dn(2));                                                // 03BB80 tst.w d2
  if (!br(CC_NE)) TR_RTS();                                       // 03BB82 bne.s $03BB86 / 03BB84 rts
  op_clr_l(Fld(1, obj::x_vel));                                   // 03BB86 clr.l 14(a1)
  op_tst_b(Fld(1, obj::facing));                                  // 03BB8A tst.b 26(a1)
  if (!br(CC_NE)) {                                               // 03BB8E bne.s $03BBB4
    op_cmpi_w(0x01D0, Fld(1, obj::y));                            // 03BB90 cmpi.w #$01D0,10(a1)
    if (!br(CC_GE)) {                                             // 03BB96 bge.s $03BBB4
      op_clr_w(Fld(1, obj::anim_timer));                          // 03BB98 clr.w 30(a1)
      op_move_l(Imm(rom::WALKER_ANIM_WALK), Fld(1, obj::anim_script));  // 03BB9C move.l #$03C198,34(a1)
      op_move_l(Imm(0x000A003C), Fld(1, obj::box_w));             // 03BBA4 move.l #$000A003C,54(a1)
      op_move_w(Imm(2), Fld(1, obj::state));                      // 03BBAC move.w #2,2(a1)
      TR_RTS();                                                   // 03BBB2 rts
    }
  }
  walker_turn_about();                                            // 03BBB4-03BBBF
  TR_RTS();                                                       // 03BBC0 rts
}
