// The type-368 follower of the step scene: an invisible point that gathers
// sparkles, then accelerates toward a target point the step scene steers,
// leaving a trail of sparkle effects.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t EFFECT_SEARCH_FIRST = 0xFF000000u | slot::address(9);

// The chase shared by the three chase states: D1, D2 = the x and y
// acceleration, each turned toward the target, never damped; one trail
// effect when a slot is free.
void chase_step() {
  op_move_l(Fld(1, follower::target_x), Dn(0));                 // 037884 move.l 84(a1),d0
  op_cmp_l(Fld(1, obj::x), Dn(0));                              // 037888 cmp.l 6(a1),d0
  if (!br(CC_GE)) op_neg_l(Dn(1));                              // 03788C bge.s $037890 / 03788E neg.l d1
  op_move_l(Fld(1, follower::target_y), Dn(0));                 // 037890 move.l 88(a1),d0
  op_cmp_l(Fld(1, obj::y), Dn(0));                              // 037894 cmp.l 10(a1),d0
  if (!br(CC_GE)) op_neg_l(Dn(2));                              // 037898 bge.s $03789C / 03789A neg.l d2
  op_add_l(Dn(1), Fld(1, obj::x_vel));                          // 03789C add.l d1,14(a1)
  op_add_l(Dn(2), Fld(1, obj::y_vel));                          // 0378A0 add.l d2,18(a1)
  op_lea(AbsW(EFFECT_SEARCH_FIRST), 2);                         // 0378A4 lea ($C480).w,a2
  op_moveq(-40, 0);                                             // 0378A8 moveq #-40,d0
  op_lsl_w(8, 0);                                               // 0378AA lsl.w #8,d0 ($FFFFD800)
  TR_JSR_L(0x0378AC, at::obj_find_free_slot_in_range);          // 0378AC jsr obj_find_free_slot_in_range
  if (br(CC_CS)) TR_RTS();                                      // 0378B2 bcs.s $0378CC
  op_move_l(Fld(1, obj::x), Dn(0));                             // 0378B4 move.l 6(a1),d0
  op_move_l(Fld(1, obj::y), Dn(1));                             // 0378B8 move.l 10(a1),d1
  op_moveq(0, 2);                                               // 0378BC moveq #0,d2
  op_move_l(Imm(0xFFFFC000), Dn(3));                            // 0378BE move.l #$FFFFC000,d3
  op_lea(PcRel(rom::FOLLOWER_TRAIL_RECORD), 3);                 // 0378C4 lea $037904(pc),a3
  TR_BRA(at::obj_spawn_effect_from_record);                     // 0378C8 bra.w obj_spawn_effect_from_record
}                                                               // 0378CC rts

}  // namespace

VXM_ROUTINE(0x0377E8, scene_follower_run) {
  op_move_w(Fld(1, obj::state), Dn(0));                // 0377E8 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                              // 0377EC add.w d0,d0
  table_jump(rom::FOLLOWER_STATE_TABLE, {});           // 0377EE move.w $0377F6(pc,d0.w),d0 / 0377F2 jmp $0377F6(pc,d0.w)
}

VXM_ROUTINE(0x037800, scene_follower_start) {
  op_move_w(Imm(3), Fld(1, obj::events));                       // 037800 move.w #3,38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                       // 037806 move.b #1,28(a1)
  op_clr_l(Fld(1, follower::drift_x));                          // 03780C clr.l 92(a1)
  op_clr_l(Fld(1, follower::drift_y));                          // 037810 clr.l 96(a1)
  op_move_w(Imm(30), Fld(1, obj::timer));                       // 037814 move.w #30,80(a1)
  op_addq_w(1, Fld(1, obj::state));                             // 03781A addq.w #1,2(a1)
  TR_RTS();                                                     // 03781E rts
}

// A sparkle near the follower each frame; when the timer runs out the
// target is where the follower stands and the follower jumps away from it.
VXM_ROUTINE(0x037820, scene_follower_gather) {
  op_lea(AbsW(EFFECT_SEARCH_FIRST), 2);                         // 037820 lea ($C480).w,a2
  op_moveq(-40, 0);                                             // 037824 moveq #-40,d0
  op_lsl_w(8, 0);                                               // 037826 lsl.w #8,d0 ($FFFFD800)
  TR_BSR_W(0x037828, at::obj_find_free_slot_in_range);          // 037828 bsr.w obj_find_free_slot_in_range
  if (!br(CC_CS)) {                                             // 03782C bcs.s $037846
    op_moveq(63, 6);                                            // 03782E moveq #63,d6
    op_moveq(15, 7);                                            // 037830 moveq #15,d7
    TR_BSR_W(0x037832, at::obj_random_point_near_actor);        // 037832 bsr.w obj_random_point_near_actor
    op_moveq(0, 2);                                             // 037836 moveq #0,d2
    op_move_l(Imm(0xFFFF6000), Dn(3));                          // 037838 move.l #$FFFF6000,d3
    op_lea(PcRel(rom::FOLLOWER_GATHER_RECORD), 3);              // 03783E lea $0378F6(pc),a3
    TR_BSR_W(0x037842, at::obj_spawn_effect_from_record);       // 037842 bsr.w obj_spawn_effect_from_record
  }
  op_subq_w(1, Fld(1, obj::timer));                             // 037846 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                      // 03784A bpl.s $03781E (the start state's rts)
  op_lea(Fld(1, obj::x), 2);                                    // 03784C lea 6(a1),a2
  op_move_l(PostInc(2), Fld(1, follower::target_x));            // 037850 move.l (a2)+,84(a1)
  op_move_l(Ind(2), Fld(1, follower::target_y));                // 037854 move.l (a2),88(a1)
  op_addi_w(32, Disp(2, -4));                                   // 037858 addi.w #32,-4(a2)
  op_subi_w(16, Ind(2));                                        // 03785E subi.w #16,(a2)
  op_addq_w(1, Fld(1, obj::state));                             // 037862 addq.w #1,2(a1)
  TR_RTS();                                                     // 037866 rts
}

// The target moves by the drift the step scene writes.
VXM_ROUTINE(0x037868, scene_follower_drift_chase) {
  op_move_l(Imm(0x18000), Dn(1));                               // 037868 move.l #$18000,d1
  op_move_l(Imm(0x7800), Dn(2));                                // 03786E move.l #$7800,d2
  op_move_l(Fld(1, follower::drift_x), Dn(0));                  // 037874 move.l 92(a1),d0
  op_add_l(Dn(0), Fld(1, follower::target_x));                  // 037878 add.l d0,84(a1)
  op_move_l(Fld(1, follower::drift_y), Dn(0));                  // 03787C move.l 96(a1),d0
  op_add_l(Dn(0), Fld(1, follower::target_y));                  // 037880 add.l d0,88(a1)
  chase_step();
}

VXM_ROUTINE(0x0378CE, scene_follower_fast_chase) {
  op_move_l(Imm(0x28000), Dn(1));                               // 0378CE move.l #$28000,d1
  op_move_l(Imm(0x11000), Dn(2));                               // 0378D4 move.l #$11000,d2
  tr_charge(CYC_BRANCH);                                        // 0378DA bra.s $037884
  chase_step();
}

// The follower and its target stay level with the player.
VXM_ROUTINE(0x0378DC, scene_follower_level_chase) {
  op_move_l(AbsW(ram::player_y), Dn(0));                        // 0378DC move.l ($C00A).w,d0
  op_move_l(Dn(0), Fld(1, follower::target_y));                 // 0378E0 move.l d0,88(a1)
  op_move_l(Dn(0), Fld(1, obj::y));                             // 0378E4 move.l d0,10(a1)
  op_move_l(Imm(0x32000), Dn(1));                               // 0378E8 move.l #$32000,d1
  op_move_l(Imm(0x1800), Dn(2));                                // 0378EE move.l #$1800,d2
  tr_charge(CYC_BRANCH);                                        // 0378F4 bra.s $037884
  chase_step();
}
