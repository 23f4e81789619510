// An invisible box that hurts the player and can be attacked. While intact
// it runs the cartridge's routine every 128 frames; destroyed, it awards its
// points, tells slot 6, and for 144 frames showers explosions drifting left
// around itself before it frees its slot.
// Listing addresses are counted from the entry by instruction lengths.
#include "bodies_common.h"

VXM_ROUTINE(0x017756, actor_hidden_target) {
  op_tst_w(Fld(1, obj::hp));                                             // 017756 tst.w 64(a1)
  if (!br(CC_PL)) {                                                      // 01775A bpl.s $017770
    hidden_box_destroyed();                                              // 01775C state 2, damage and hp 0
    TR_JSR_L(0x01776A, at::hud_award_points_for_object);                 // 01776A jsr hud_award_points_for_object
  }
  op_move_w(Fld(1, obj::state), Dn(0));                                  // 017770 move.w 2(a1),d0
  bool shower_only = false;
  if (br(CC_EQ)) {                                                       // 017774 beq.s $017780
    hidden_box_setup();                                                  // 017780 the box, 512 hit points to scale
    TR_JSR_L(0x0177A0, at::util_scale_hit_points);                       // 0177A0 jsr util_scale_hit_points
    op_move_w(AbsW(ram::scaled_hit_points), Fld(1, obj::hp));            // 0177A6 move.w ($B178).w,64(a1)
    op_clr_w(Fld(1, obj::timer));                                        // 0177AC clr.w 80(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                               // 0177B0 move.w #1,2(a1)
  } else {
    op_subq_w(1, Dn(0));                                                 // 017776 subq.w #1,d0
    if (!br(CC_EQ)) {                                                    // 017778 beq.s $0177B6
      op_subq_w(1, Dn(0));                                               // 01777A subq.w #1,d0
      if (br(CC_EQ)) {                                                   // 01777C beq.s $0177D0
        op_move_b(Imm(2), AbsW(slot_field(slot::BODY_PEER, peer::target_mark)));                // 0177D0 move.b #2,($C369).w
        op_clr_b(Fld(1, hidden_target::mark));                           // 0177D6 clr.b 104(a1)
        op_clr_w(Fld(1, obj::events));                                   // 0177DA clr.w 38(a1)
        op_clr_w(Fld(1, obj::timer));                                    // 0177DE clr.w 80(a1)
        op_move_w(Imm(3), Fld(1, obj::state));                           // 0177E2 move.w #3,2(a1)
        op_move_w(Imm(0x0473), Dn(7));                                   // 0177E8 move.w #$0473,d7
        TR_JSR_L(0x0177EC, at::snd_request);                             // 0177EC jsr snd_request
        bra();                                                           // 0177F2 bra.s $0177FA
      } else {
        bra();                                                           // 01777E bra.s $0177F4
        TR_JSR_L(0x0177F4, at::obj_random_sound);                        // 0177F4 jsr obj_random_sound
      }
      shower_only = true;
    }
  }
  if (!shower_only) {
    op_addq_w(1, Fld(1, obj::timer));                                    // 0177B6 addq.w #1,80(a1)
    op_cmpi_w(128, Fld(1, obj::timer));                                  // 0177BA cmpi.w #128,80(a1)
    if (!br(CC_GE)) TR_RTS();                                            // 0177C0 bge.s $0177C4 / 0177C2 rts
    op_clr_w(Fld(1, obj::timer));                                        // 0177C4 clr.w 80(a1)
    TR_JSR_L(0x0177C8, at::hidden_target_tick_01785a);                   // 0177C8 jsr $01785A
    TR_RTS();                                                            // 0177CE rts
  }
  op_addq_w(1, Fld(1, obj::timer));                                      // 0177FA addq.w #1,80(a1)
  op_cmpi_w(144, Fld(1, obj::timer));                                    // 0177FE cmpi.w #144,80(a1)
  if (!br(CC_LE)) TR_JMP_L(at::obj_clear_slot_a1);                       // 017804 ble.s $01780C / 017806 jmp obj_clear_slot_a1
  TR_JSR_L(0x01780C, at::obj_find_free_slot_high);                       // 01780C jsr obj_find_free_slot_high
  if (br(CC_CS)) TR_RTS();                                               // 017812 bcs.s $01784E
  TR_JSR_L(0x017814, at::obj_clear_slot_a2);                             // 017814 jsr obj_clear_slot_a2
  TR_JSR_L(0x01781A, at::actor_init_type11);                             // 01781A jsr actor_init_type11
  place_near_explosion();                                                // 017820 position, drift, random offset
  TR_RTS();                                                              // 01784E rts
}
