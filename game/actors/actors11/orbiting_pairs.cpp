// Orbiting pair waves: an invisible spawner releases eleven pairs at the
// right edge, 50-113 frames apart. Each pair is an orbiter (type 180) that
// circles a drifting point and a companion (type 182) held 45 px above it;
// when the orbiter is shot down the companion flies off up and to the left.
// The spawner leaves once no type-180 object is left in slots 2-63.
#include "wave_spawners_common.h"

namespace {

constexpr uint16_t ORBITER_TYPE = 180;
constexpr uint16_t COMPANION_TYPE = 182;
constexpr uint32_t ENTRY_X = 0x01500000;  // 336.0: beyond the right edge

}  // namespace

VXM_ROUTINE(0x03B560, actor_pair_wave_spawner) {
  op_cmpi_w(1, Fld(1, obj::state));                               // 03B560 cmpi.w #1,2(a1)
  if (br(CC_EQ)) goto releasing;                                  // 03B566 beq.s $03B588
  if (br(CC_HI)) goto waiting;                                    // 03B568 bhi.w $03B69A
  op_move_w(Imm(50), Fld(1, obj::timer));                         // 03B56C move.w #50,80(a1)
  op_move_w(Imm(10), Fld(1, pair_wave::pairs_left));              // 03B572 move.w #10,82(a1)
  op_clr_w(Fld(1, obj::events));                                  // 03B578 clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03B57C move.b #1,28(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                          // 03B582 move.w #1,2(a1)

releasing:
  op_subq_w(1, Fld(1, obj::timer));                               // 03B588 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03B58C bpl.s $03B5B6
  op_clr_w(Fld(1, obj::timer));                                   // 03B58E clr.w 80(a1)
  TR_JSR_L(0x03B592, at::obj_find_free_general_slot);             // 03B592 jsr obj_find_free_general_slot
  if (br(CC_CS)) TR_RTS();                                        // 03B598 bcs.s $03B5B6
  op_movea_l(An(2), 4);                                           // 03B59A movea.l a2,a4
  op_move_w(Imm(COMPANION_TYPE), Ind(4));                         // 03B59C move.w #182,(a4)
  op_movea_l(Imm(sx_slot(slot::address(slot::POOL_FIRST))), 2);   // 03B5A0 movea.l #$FFFFC100,a2
  op_move_l(Imm(sx_slot(slot::TABLE_END)), Dn(0));                // 03B5A6 move.l #$FFFFE000,d0
  TR_JSR_L(0x03B5AC, at::obj_find_free_slot_in_range);            // 03B5AC jsr obj_find_free_slot_in_range
  if (!br(CC_CC)) {                                               // 03B5B2 bcc.s $03B5B8
    op_clr_w(Ind(4));                                             // 03B5B4 clr.w (a4)
    TR_RTS();                                                     // 03B5B6 rts
  }
  TR_JSR_L(0x03B5B8, at::obj_clear_a2_keep);                      // 03B5B8 jsr obj_clear_a2_keep
  op_move_l(An(4), Fld(2, pair_wave::partner));                   // 03B5BE move.l a4,100(a2)
  op_move_w(Imm(ORBITER_TYPE), Ind(2));                           // 03B5C2 move.w #180,(a2)
  op_move_w(AbsW(ram::random_value), Dn(7));                      // 03B5C6 move.w ($B05E).w,d7
  op_andi_w(0x7F, Dn(7));                                         // 03B5CA andi.w #$7F,d7
  op_addi_w(40, Dn(7));                                           // 03B5CE addi.w #40,d7
  TR_JSR_L(0x03B5D2, at::util_next_random);                       // 03B5D2 jsr util_next_random
  op_move_l(Imm(ENTRY_X), Fld(2, obj::x));                        // 03B5D8 move.l #$01500000,6(a2)
  TR_HOOK(0x03B5E0);
  op_move_w(Dn(7), Fld(2, obj::y));                               // 03B5E0 move.w d7,10(a2)
  op_clr_w(Disp(2, obj::y + 2));                                  // 03B5E4 clr.w 12(a2)
  op_move_l(Fld(2, obj::x), Fld(2, pair_wave::base_x));           // 03B5E8 move.l 6(a2),84(a2)
  op_move_l(Fld(2, obj::y), Fld(2, pair_wave::base_y));           // 03B5EE move.l 10(a2),88(a2)
  op_move_w(AbsW(ram::random_value), Dn(4));                      // 03B5F4 move.w ($B05E).w,d4
  op_andi_w(8, Dn(4));                                            // 03B5F8 andi.w #8,d4
  op_addi_w(24, Dn(4));                                           // 03B5FC addi.w #24,d4
  op_move_w(AbsW(ram::random_value), Dn(5));                      // 03B600 move.w ($B05E).w,d5
  op_lsr_w(8, 5);                                                 // 03B604 lsr.w #8,d5
  op_andi_w(0x3F, Dn(5));                                         // 03B606 andi.w #$3F,d5
  op_addi_w(64, Dn(5));                                           // 03B60A addi.w #64,d5
  TR_JSR_L(0x03B60E, at::math_velocity_from_direction);           // 03B60E jsr math_velocity_from_direction
  // The base point drifts twice as fast across as down.
  op_asl_l(2, 4);                                                 // 03B614 asl.l #2,d4
  op_asl_l(1, 5);                                                 // 03B616 asl.l #1,d5
  op_move_l(Dn(4), Fld(2, pair_wave::base_x_vel));                // 03B618 move.l d4,92(a2)
  op_move_l(Dn(5), Fld(2, pair_wave::base_y_vel));                // 03B61C move.l d5,96(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                    // 03B620 move.b #$FF,24(a2)
  op_move_w(Imm(0x0052), Fld(2, obj::events));                    // 03B626 move.w #$0052,38(a2)
  op_move_l(Imm(0x000C0028), Fld(2, obj::box_w));                 // 03B62C move.l #$000C0028,54(a2)
  op_move_w(Imm(8), Fld(2, obj::contact_damage));                 // 03B634 move.w #8,68(a2)
  op_move_l(Imm(rom::ORBITER_ANIM), Fld(2, obj::anim_script));    // 03B63A move.l #$0319AE,34(a2)
  op_clr_w(Fld(2, pair_wave::phase));                             // 03B642 clr.w 82(a2)
  op_exg(10, 12);                                                 // 03B646 exg a2,a4
  TR_JSR_L(0x03B648, at::obj_clear_a2_keep);                      // 03B648 jsr obj_clear_a2_keep
  op_move_w(Imm(COMPANION_TYPE), Ind(2));                         // 03B64E move.w #182,(a2)
  op_move_l(Fld(4, obj::x), Fld(2, obj::x));                      // 03B652 move.l 6(a4),6(a2)
  op_move_l(Fld(4, obj::y), Fld(2, obj::y));                      // 03B658 move.l 10(a4),10(a2)
  op_subi_w(45, Fld(2, obj::y));                                  // 03B65E subi.w #45,10(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                    // 03B664 move.b #$FF,24(a2)
  op_move_w(Imm(2), Fld(2, obj::events));                         // 03B66A move.w #2,38(a2)
  op_move_l(Imm(rom::COMPANION_ANIM), Fld(2, obj::anim_script));  // 03B670 move.l #$0319D0,34(a2)
  op_move_l(An(4), Fld(2, pair_wave::partner));                   // 03B678 move.l a4,100(a2)
  op_move_w(AbsW(ram::random_value), Dn(0));                      // 03B67C move.w ($B05E).w,d0
  op_andi_w(0x3F, Dn(0));                                         // 03B680 andi.w #$3F,d0
  op_addi_w(50, Dn(0));                                           // 03B684 addi.w #50,d0
  op_move_w(Dn(0), Fld(1, obj::timer));                           // 03B688 move.w d0,80(a1)
  op_subq_w(1, Fld(1, pair_wave::pairs_left));                    // 03B68C subq.w #1,82(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03B690 bpl.s $03B698
  op_move_w(Imm(2), Fld(1, obj::state));                          // 03B692 move.w #2,2(a1)
  TR_RTS();                                                       // 03B698 rts

waiting:
  // Gone once no orbiter is left anywhere in slots 2-63.
  op_lea(AbsW(slot::address(slot::POOL_FIRST - 1)), 2);           // 03B69A lea ($C080).w,a2
  op_moveq(61, 1);                                                // 03B69E moveq #61,d1
  op_move_w(Imm(ORBITER_TYPE), Dn(2));                            // 03B6A0 move.w #180,d2
  do {
    op_lea(Disp(2, slot::BYTES), 2);                              // 03B6A4 lea 128(a2),a2
    op_cmp_w(Ind(2), Dn(2));                                      // 03B6A8 cmp.w (a2),d2
  } while (op_dbcc(CC_EQ, 1));                                    // 03B6AA dbeq d1,$03B6A4
  if (br(CC_EQ)) TR_RTS();                                        // 03B6AE beq.s $03B6B6
  TR_JMP_L(at::obj_delete);                                       // 03B6B0 jmp obj_delete
}

// Circles its drifting base point and carries its companion 45 px above.
VXM_ROUTINE(0x03B6D0, actor_orbiter) {
  op_movea_l(Fld(1, pair_wave::partner), 3);                      // 03B6D0 movea.l 100(a1),a3
  op_tst_w(Fld(1, obj::hp));                                      // 03B6D4 tst.w 64(a1)
  if (!br(CC_PL)) {                                               // 03B6D8 bpl.s $03B6EA
    // Shot down: the object in the partner slot, whatever it now is, is told.
    op_addq_w(1, Fld(3, obj::state));                             // 03B6DA addq.w #1,2(a3)
    op_movea_l(An(1), 2);                                         // 03B6DE movea.l a1,a2
    op_moveq(1, 0);                                               // 03B6E0 moveq #1,d0
    op_moveq(1, 1);                                               // 03B6E2 moveq #1,d1
    TR_JMP_L(at::obj_become_explosion);                           // 03B6E4 jmp obj_become_explosion
  }
  op_move_l(Fld(1, pair_wave::base_x), Dn(4));                    // 03B6EA move.l 84(a1),d4
  op_add_l(Fld(1, pair_wave::base_x_vel), Dn(4));                 // 03B6EE add.l 92(a1),d4
  op_move_l(Fld(1, pair_wave::base_y), Dn(5));                    // 03B6F2 move.l 88(a1),d5
  op_add_l(Fld(1, pair_wave::base_y_vel), Dn(5));                 // 03B6F6 add.l 96(a1),d5
  op_move_l(Dn(4), Fld(1, pair_wave::base_x));                    // 03B6FA move.l d4,84(a1)
  op_move_l(Dn(5), Fld(1, pair_wave::base_y));                    // 03B6FE move.l d5,88(a1)
  op_addq_w(4, Fld(1, pair_wave::phase));                         // 03B702 addq.w #4,82(a1)
  op_move_w(Fld(1, pair_wave::phase), Dn(7));                     // 03B706 move.w 82(a1),d7
  TR_JSR_L(0x03B70A, at::math_wave_cos);                          // 03B70A jsr math_wave_cos
  op_ext_w(7);                                                    // 03B710 ext.w d7
  op_ext_l(7);                                                    // 03B712 ext.l d7
  op_moveq(14, 0);                                                // 03B714 moveq #14,d0
  op_asl_l_r(0, 7);                                               // 03B716 asl.l d0,d7
  op_add_l(Dn(7), Dn(4));                                         // 03B718 add.l d7,d4
  op_move_w(Fld(1, pair_wave::phase), Dn(7));                     // 03B71A move.w 82(a1),d7
  TR_JSR_L(0x03B71E, at::math_wave);                              // 03B71E jsr math_wave
  op_ext_w(7);                                                    // 03B724 ext.w d7
  op_ext_l(7);                                                    // 03B726 ext.l d7
  op_moveq(13, 0);                                                // 03B728 moveq #13,d0
  op_asl_l_r(0, 7);                                               // 03B72A asl.l d0,d7
  op_add_l(Dn(7), Dn(5));                                         // 03B72C add.l d7,d5
  op_move_l(Dn(4), Fld(1, obj::x));                               // 03B72E move.l d4,6(a1)
  op_move_l(Dn(5), Fld(1, obj::y));                               // 03B732 move.l d5,10(a1)
  op_subi_l(0x002D0000, Dn(5));                                   // 03B736 subi.l #$002D0000,d5
  op_move_l(Dn(4), Fld(3, obj::x));                               // 03B73C move.l d4,6(a3)
  op_move_l(Dn(5), Fld(3, obj::y));                               // 03B740 move.l d5,10(a3)
  TR_RTS();                                                       // 03B744 rts
}

// Rides its orbiter until the orbiter is shot down, then flies off up and
// to the left, faster each frame, wobbling.
VXM_ROUTINE(0x03B746, actor_orbiter_companion) {
  op_cmpi_w(1, Fld(1, obj::state));                               // 03B746 cmpi.w #1,2(a1)
  if (br(CC_EQ)) goto released;                                   // 03B74C beq.s $03B762
  if (br(CC_HI)) goto flying;                                     // 03B74E bhi.s $03B786
  op_movea_l(Fld(1, pair_wave::partner), 3);                      // 03B750 movea.l 100(a1),a3
  op_cmpi_w(1, Ind(3));                                           // 03B754 cmpi.w #1,(a3)
  if (br(CC_LS)) TR_JMP_L(at::obj_delete);                        // 03B758 bls.s $03B75C / 03B75C jmp obj_delete
  TR_RTS();                                                       // 03B75A rts

released:
  op_bclr(Imm(4), Fld(1, obj::flags));                            // 03B762 bclr #4,39(a1)
  op_move_l(Fld(1, obj::x), Fld(1, pair_wave::base_x));           // 03B768 move.l 6(a1),84(a1)
  op_move_l(Fld(1, obj::y), Fld(1, pair_wave::base_y));           // 03B76E move.l 10(a1),88(a1)
  op_clr_l(Fld(1, pair_wave::base_x_vel));                        // 03B774 clr.l 92(a1)
  op_clr_l(Fld(1, pair_wave::base_y_vel));                        // 03B778 clr.l 96(a1)
  op_clr_w(Fld(1, pair_wave::phase));                             // 03B77C clr.w 82(a1)
  op_move_w(Imm(2), Fld(1, obj::state));                          // 03B780 move.w #2,2(a1)

flying:
  op_subi_l(0x1800, Fld(1, pair_wave::base_x_vel));               // 03B786 subi.l #$1800,92(a1)
  op_subi_l(0x0800, Fld(1, pair_wave::base_y_vel));               // 03B78E subi.l #$800,96(a1)
  op_move_l(Fld(1, pair_wave::base_x_vel), Dn(0));                // 03B796 move.l 92(a1),d0
  op_add_l(Dn(0), Fld(1, pair_wave::base_x));                     // 03B79A add.l d0,84(a1)
  op_move_l(Fld(1, pair_wave::base_y_vel), Dn(0));                // 03B79E move.l 96(a1),d0
  op_add_l(Dn(0), Fld(1, pair_wave::base_y));                     // 03B7A2 add.l d0,88(a1)
  op_addi_w(24, Fld(1, pair_wave::phase));                        // 03B7A6 addi.w #24,82(a1)
  op_move_w(Fld(1, pair_wave::phase), Dn(7));                     // 03B7AC move.w 82(a1),d7
  TR_JSR_L(0x03B7B0, at::math_wave);                              // 03B7B0 jsr math_wave
  op_ext_w(7);                                                    // 03B7B6 ext.w d7
  op_ext_l(7);                                                    // 03B7B8 ext.l d7
  op_moveq(11, 0);                                                // 03B7BA moveq #11,d0
  op_asl_l_r(0, 7);                                               // 03B7BC asl.l d0,d7
  op_move_l(Fld(1, pair_wave::base_x), Fld(1, obj::x));           // 03B7BE move.l 84(a1),6(a1)
  op_move_l(Fld(1, pair_wave::base_y), Fld(1, obj::y));           // 03B7C4 move.l 88(a1),10(a1)
  op_sub_l(Dn(7), Fld(1, obj::y));                                // 03B7CA sub.l d7,10(a1)
  TR_RTS();                                                       // 03B7CE rts
}
