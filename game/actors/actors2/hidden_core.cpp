// An invisible damage core: it hurts the player and can be attacked, runs
// the cartridge's routine every 64 frames, and once destroyed sprays
// explosions around itself for 144 frames, then three per frame anywhere in
// a 512 x 256 field for as long as its slot lives.
// Listing addresses after the last given one of each routine are counted by
// instruction lengths.
#include "bodies_common.h"

VXM_ROUTINE(0x018C4C, actor_hidden_core) {
  op_tst_w(Fld(1, obj::hp));                                             // 018C4C tst.w 64(a1)
  if (!br(CC_PL)) {                                                      // 018C50 bpl.s $018C66
    hidden_box_destroyed();                                              // 018C52 state 2, damage and hp 0
    TR_JSR_L(0x018C60, at::hud_award_points_for_object);                 // 018C60 jsr hud_award_points_for_object
  }
  op_move_w(Fld(1, obj::state), Dn(0));                                  // 018C66 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                // 018C6A add.w d0,d0
  op_move_w(PcTable(rom::HIDDEN_CORE_STATE_TABLE, 0), Dn(0));            // 018C6C move.w $018C76(pc,d0.w),d0
  TR_JSR_COMPUTED(0x018C70, tr_address(PcTable(rom::HIDDEN_CORE_STATE_TABLE, 0)), 0x018C74,
                  tr_cyc_jsr(EA_PCD8X));                                 // 018C70 jsr $018C76(pc,d0.w)
  TR_RTS();                                                              // 018C74 rts
}

VXM_ROUTINE(0x018C80, actor_hidden_core_setup) {
  hidden_box_setup();                                                    // 018C80 the box, 512 hit points to scale
  TR_JSR_L(0x018CA0, at::util_scale_hit_points);                         // 018CA0 jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));              // 018CA6 move.w ($B178).w,64(a1)
  op_clr_w(Fld(1, obj::timer));                                          // 018CAC clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 018CB0 addq.w #1,2(a1)
  TR_TAIL(at::actor_hidden_core_armed, 0);                               // falls into the armed state
}

VXM_ROUTINE(0x018CB4, actor_hidden_core_armed) {
  op_addq_w(1, Fld(1, obj::timer));                                      // 018CB4 addq.w #1,80(a1)
  op_cmpi_w(64, Fld(1, obj::timer));                                     // 018CB8 cmpi.w #64,80(a1)
  if (!br(CC_GE)) TR_RTS();                                              // 018CBE bge.s $018CC2 / 018CC0 rts
  op_clr_w(Fld(1, obj::timer));                                          // 018CC2 clr.w 80(a1)
  TR_JSR_L(0x018CC6, at::hidden_core_tick_018d98);                       // 018CC6 jsr $018D98
  TR_RTS();                                                              // 018CCC rts
}

VXM_ROUTINE(0x018CCE, actor_hidden_core_destroyed) {
  op_clr_w(Fld(1, obj::events));                                         // 018CCE clr.w 38(a1)
  op_clr_w(Fld(1, obj::timer));                                          // 018CD2 clr.w 80(a1)
  op_addq_w(1, Fld(1, obj::state));                                      // 018CD6 addq.w #1,2(a1)
  TR_TAIL(at::actor_hidden_core_shower, 0);                              // falls into the shower
}

VXM_ROUTINE(0x018CDA, actor_hidden_core_shower) {
  TR_JSR_L(0x018CDA, at::obj_random_sound_copy);                         // 018CDA jsr $0174A6 (the random sound's second copy)
  op_addq_w(1, Fld(1, obj::timer));                                      // 018CE0 addq.w #1,80(a1)
  op_cmpi_w(144, Fld(1, obj::timer));                                    // 018CE4 cmpi.w #144,80(a1)
  if (!br(CC_LE)) {                                                      // 018CEA ble.s $018CF2
    op_addq_w(1, Fld(1, obj::state));                                    // 018CEC addq.w #1,2(a1)
    TR_RTS();                                                            // 018CF0 rts
  }
  TR_JSR_L(0x018CF2, at::obj_find_free_slot_high);                       // 018CF2 jsr obj_find_free_slot_high
  if (br(CC_CS)) TR_RTS();                                               // 018CF8 bcs.s $018D34
  TR_JSR_L(0x018CFA, at::obj_clear_slot_a2);                             // 018CFA jsr obj_clear_slot_a2
  TR_JSR_L(0x018D00, at::actor_init_type11);                             // 018D00 jsr actor_init_type11
  place_near_explosion();                                                // 018D06 position, drift, random offset
  TR_RTS();                                                              // 018D34 rts
}

// D3 counts the three attempts: none of the routines called changes it.
VXM_ROUTINE(0x018D3E, actor_hidden_core_far_effects) {
  op_moveq(2, 3);                                                        // 018D3E moveq #2,d3
  do {
    op_moveq(24, 0);                                                     // 018D40 moveq #24,d0
    TR_JSR_L(0x018D42, at::obj_find_free_slot_top);                      // 018D42 jsr obj_find_free_slot_top
    if (!br(CC_CS)) {                                                    // 018D48 bcs.s $018D7A
      TR_JSR_L(0x018D4A, at::obj_clear_slot_a2);                         // 018D4A jsr obj_clear_slot_a2
      TR_JSR_L(0x018D50, at::actor_init_type11);                         // 018D50 jsr actor_init_type11
      op_move_l(Imm(0xFFFB0000), Fld(2, obj::x_vel));                    // 018D56 move.l #$FFFB0000,14(a2)
      TR_JSR_L(0x018D5E, at::util_next_random);                          // 018D5E jsr util_next_random
      op_move_w(AbsW(ram::random_value), Dn(0));                         // 018D64 move.w ($B05E).w,d0
      op_andi_w(0x1FF, Dn(0));                                           // 018D68 andi.w #$1FF,d0
      op_move_w(Dn(0), Fld(2, obj::x));                                  // 018D6C move.w d0,6(a2)
      op_move_w(AbsW(ram::random_value), Dn(0));                         // 018D70 move.w ($B05E).w,d0
      op_lsr_w(8, 0);                                                    // 018D74 lsr.w #8,d0
      op_move_w(Dn(0), Fld(2, obj::y));                                  // 018D76 move.w d0,10(a2)
    }
  } while (op_dbf(3));                                                   // 018D7A dbf d3,$018D40
  TR_RTS();                                                              // 018D7E rts
}
