// The rising bubble: keeps its creator's velocity and is pulled upward a
// little more every frame; it bursts when hit or 8 px above the surface line
// and scatters effects for 11 frames before it frees its slot.
#include "game/common/game_common.h"

VXM_ROUTINE(0x03E7A6, actor_rising_bubble) {
  op_tst_w(Fld(1, obj::hp));                                      // 03E7A6 tst.w 64(a1)
  if (br(CC_MI)) goto burst_start;                                // 03E7AA bmi.s $03E814
  op_cmpi_w(1, Fld(1, obj::state));                               // 03E7AC cmpi.w #1,2(a1)
  if (br(CC_EQ)) goto rising;                                     // 03E7B2 beq.s $03E7F0
  if (br(CC_GT)) goto bursting;                                   // 03E7B4 bgt.s $03E832

  op_clr_l(Fld(1, obj::state));                                   // 03E7B6 clr.l 2(a1)
  op_move_w(Imm(0x0050), Fld(1, obj::events));                    // 03E7BA move.w #$0050,38(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                    // 03E7C0 move.b #$FF,24(a1)
  op_clr_w(Fld(1, obj::facing));                                  // 03E7C6 clr.w 26(a1)
  op_clr_b(Fld(1, obj::hidden));                                  // 03E7CA clr.b 28(a1)
  op_clr_l(Fld(1, obj::anim_timer));                              // 03E7CE clr.l 30(a1)
  op_move_l(Imm(rom::BUBBLE_ANIM), Fld(1, obj::anim_script));     // 03E7D2 move.l #$03E8E8,34(a1)
  op_move_l(Imm(0x00080006), Fld(1, obj::box_w));                 // 03E7DA move.l #$00080006,54(a1)
  op_clr_l(Fld(1, obj::damage));                                  // 03E7E2 clr.l 62(a1)
  op_clr_w(Fld(1, bubble::spare));                                // 03E7E6 clr.w 92(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03E7EA addq.w #1,2(a1)
  TR_RTS();                                                       // 03E7EE rts

rising:
  op_subi_l(0x1000, Fld(1, obj::y_vel));                          // 03E7F0 subi.l #$1000,18(a1)
  op_move_l(Fld(1, obj::x_vel), Dn(0));                           // 03E7F8 move.l 14(a1),d0
  op_add_l(Dn(0), Fld(1, obj::x));                                // 03E7FC add.l d0,6(a1)
  op_move_l(Fld(1, obj::y_vel), Dn(0));                           // 03E800 move.l 18(a1),d0
  op_add_l(Dn(0), Fld(1, obj::y));                                // 03E804 add.l d0,10(a1)
  op_move_w(AbsW(ram::surface_level), Dn(0));                     // 03E808 move.w ($B3BE).w,d0
  op_subq_w(8, Dn(0));                                            // 03E80C subq.w #8,d0
  op_cmp_w(Fld(1, obj::y), Dn(0));                                // 03E80E cmp.w 10(a1),d0
  if (br(CC_LT)) TR_RTS();                                        // 03E812 blt.s $03E7EE

burst_start:
  op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));                // 03E814 move.l #$7FFF7FFF,62(a1)
  op_clr_w(Fld(1, obj::events));                                  // 03E81C clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03E820 move.b #1,28(a1)
  op_move_w(Imm(10), Fld(1, bubble::burst_frames));               // 03E826 move.w #10,82(a1)
  op_move_w(Imm(2), Fld(1, obj::state));                          // 03E82C move.w #2,2(a1)

bursting:
  TR_JSR_L(0x03E832, at::obj_find_free_effect_slot);              // 03E832 jsr obj_find_free_effect_slot
  if (!br(CC_CS)) {                                               // 03E838 bcs.s $03E854
    op_moveq(15, 6);                                              // 03E83A moveq #15,d6
    op_moveq(7, 7);                                               // 03E83C moveq #7,d7
    TR_JSR_L(0x03E83E, at::obj_random_point_near_actor);          // 03E83E jsr obj_random_point_near_actor
    op_moveq(0, 2);                                               // 03E844 moveq #0,d2
    op_moveq(0, 3);                                               // 03E846 moveq #0,d3
    op_lea(AbsL(rom::SIDE_PART_DEBRIS_RECORD), 3);                    // 03E848 lea ($03DDE8).l,a3
    TR_JSR_L(0x03E84E, at::obj_spawn_effect_from_record);         // 03E84E jsr obj_spawn_effect_from_record
  }
  op_subq_w(1, Fld(1, bubble::burst_frames));                     // 03E854 subq.w #1,82(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03E858 bpl.s $03E7EE
  TR_JMP_L(at::obj_delete);                                       // 03E85A jmp obj_delete
}
