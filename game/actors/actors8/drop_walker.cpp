// A small ground enemy dropped onto the ground below its place on its first
// frame, armed with no hit points to spare and turned away from the player;
// it then walks with the shared walker mover until the ground ends or the
// way is blocked both ahead and at its own point.
#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace {

constexpr uint32_t START_WALK = 0x031820;
constexpr uint32_t WALK = 0x031850;
constexpr uint32_t SPEED_CAP = 0x29000;
constexpr uint32_t ACCEL = 0x6000;
constexpr uint32_t PROBE_AHEAD_X = 0x332000;
constexpr uint32_t PROBE_AHEAD_Y = 0xFFFC0000;
// The drop waits on the terrain under the walker; placed above nothing it
// would never end, so it gives up far beyond any stage's height.
constexpr int MAX_DROP_STEPS = 4096;

}  // namespace

VXM_ROUTINE(0x0317B6, actor_drop_walker) {
  op_tst_w(Fld(1, obj::hp));                                     // 0317B6 tst.w 64(a1)
  if (!br(CC_PL)) {                                              // 0317BA bpl.s $0317C8
    op_movea_l(An(1), 2);                                        // 0317BC movea.l a1,a2
    op_moveq(0, 0);                                              // 0317BE moveq #0,d0
    op_moveq(0, 1);                                              // 0317C0 moveq #0,d1
    TR_JMP_L(at::obj_become_explosion);                          // 0317C2 jmp obj_become_explosion
  }
  op_tst_w(Fld(1, obj::state));                                  // 0317C8 tst.w 2(a1)
  if (!br(CC_NE)) {                                              // 0317CC bne.s $031808
    TR_BSR_W(0x0317CE, at::actor_init_box_8x40);                 // 0317CE bsr.w actor_init_box_8x40
    op_move_b(Imm(0xFF), Fld(1, obj::priority));                 // 0317D2 move.b #$FF,24(a1)
    op_clr_l(Fld(1, obj::damage));                               // 0317D8 clr.l 62(a1)
    op_ori_w(0x50, Fld(1, obj::events));                         // 0317DC ori.w #$50,38(a1)
    TR_BSR_W(0x0317E2, at::obj_compare_x_with_player);           // 0317E2 bsr.w obj_compare_x_with_player
    if (!br(CC_CC)) op_move_b(Imm(1), Fld(1, obj::facing));      // 0317E6 bcc.s $0317EE / 0317E8 move.b #1,26(a1)
    int steps = 0;
    do {
      if (++steps > MAX_DROP_STEPS) TR_RTS();
      op_addq_w(4, Fld(1, obj::y));                              // 0317EE addq.w #4,10(a1)
      TR_JSR_L(0x0317F2, at::terrain_probe_object);              // 0317F2 jsr terrain_probe_object
      TR_JSR_L(0x0317F8, at::terrain_land_object);               // 0317F8 jsr terrain_land_object
      op_tst_w(Dn(2));                                           // 0317FE tst.w d2
    } while (br(CC_EQ));                                         // 031800 beq.s $0317EE
    op_addq_w(1, Fld(1, obj::state));                            // 031802 addq.w #1,2(a1)
    TR_RTS();                                                    // 031806 rts
  }
  op_move_w(Fld(1, obj::substate), Dn(0));                       // 031808 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                        // 03180C add.w d0,d0
  const uint32_t target = table_jump(rom::DROP_WALKER_SUBSTATE_TABLE, {START_WALK, WALK});  // 03180E-031815
  if (target == START_WALK) {
    op_clr_w(Fld(1, obj::anim_timer));                           // 031820 clr.w 30(a1)
    op_move_l(Imm(rom::DROP_WALKER_ANIM), Fld(1, obj::anim_script));  // 031824 move.l #$0319D8,34(a1)
    op_addq_w(1, Fld(1, obj::substate));                         // 03182C addq.w #1,4(a1)
    op_move_l(Imm(SPEED_CAP), Dn(0));                            // 031830 move.l #$29000,d0
    op_move_l(Imm(ACCEL), Dn(1));                                // 031836 move.l #$6000,d1
    op_tst_b(Fld(1, obj::facing));                               // 03183C tst.b 26(a1)
    if (!br(CC_EQ)) {                                            // 031840 beq.s $031846
      op_neg_l(Dn(0));                                           // 031842 neg.l d0
      op_neg_l(Dn(1));                                           // 031844 neg.l d1
    }
    op_move_l(Dn(0), Fld(1, walker::speed_cap));                 // 031846 move.l d0,80(a1)
    op_move_l(Dn(1), Fld(1, walker::accel));                     // 03184A move.l d1,88(a1)
    TR_RTS();                                                    // 03184E rts
  }
  if (target == WALK) {
    TR_BSR_W(0x031850, at::actor_walk_step);                     // 031850 bsr.w actor_walk_step
    op_tst_b(Dn(2));                                             // 031854 tst.b d2
    if (!br(CC_NE)) {                                            // 031856 bne.s $03185E
      op_addq_w(1, Fld(1, obj::substate));                       // 031858 addq.w #1,4(a1)
      TR_RTS();                                                  // 03185C rts
    }
    op_move_l(Imm(PROBE_AHEAD_X), Dn(6));                        // 03185E move.l #$332000,d6
    op_move_l(Imm(PROBE_AHEAD_Y), Dn(7));                        // 031864 move.l #$FFFC0000,d7
    TR_BSR_W(0x03186A, at::actor_probe_ahead);                   // 03186A bsr.w actor_probe_ahead
    if (br(CC_CC)) TR_RTS();                                     // 03186E bcc.s $03187A
    TR_BSR_W(0x031870, at::actor_probe_here);                    // 031870 bsr.w actor_probe_here
    if (br(CC_CC)) TR_RTS();                                     // 031874 bcc.s $03187A
    op_addq_w(1, Fld(1, obj::substate));                         // 031876 addq.w #1,4(a1)
    TR_RTS();                                                    // 03187A rts
  }
}
