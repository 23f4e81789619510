// Whether the player stands inside one of a list's zones while not moving
// to the right: D0 = 1 inside, 0 outside.
#include "game/common/game_common.h"

constexpr uint16_t ZONE_TEST_SKIP_STATE = 23;

VXM_ROUTINE(0x018FC2, actor_player_in_zone_list) {
  op_cmpi_w(ZONE_TEST_SKIP_STATE, AbsW(ram::player_state));       // 018FC2 cmpi.w #23,($C002).w
  if (br(CC_EQ)) TR_TAIL(at::actor_zone_miss, 0);                 // 018FC8 beq.w actor_zone_miss
  op_moveq(0, 4);                                                 // 018FCC moveq #0,d4
  op_moveq(0, 5);                                                 // 018FCE moveq #0,d5
  op_moveq(0, 6);                                                 // 018FD0 moveq #0,d6
  op_moveq(0, 7);                                                 // 018FD2 moveq #0,d7
  op_move_w(Imm(32), Dn(4));                                      // 018FD4 move.w #32,d4
  TR_TAIL(at::actor_zone_next, 0);                                // falls into $018FD8
}

// One range check per axis: a player left of or above the zone gives a
// negative difference, which as an unsigned word exceeds the size.
VXM_ROUTINE(0x018FE6, actor_zone_test_entry) {
  op_tst_w(AbsW(ram::player_x_vel));                              // 018FE6 tst.w ($C00E).w
  if (br(CC_GT)) TR_TAIL(at::actor_zone_next, 0);                 // 018FEA bgt.s actor_zone_next
  op_move_w(AbsW(ram::player_x), Dn(1));                          // 018FEC move.w ($C006).w,d1
  op_sub_w(Dn(6), Dn(1));                                         // 018FF0 sub.w d6,d1
  op_add_w(Dn(4), Dn(1));                                         // 018FF2 add.w d4,d1
  op_cmp_w(Dn(4), Dn(1));                                         // 018FF4 cmp.w d4,d1
  if (br(CC_HI)) TR_TAIL(at::actor_zone_next, 0);                 // 018FF6 bhi.s actor_zone_next
  op_move_w(AbsW(ram::player_y), Dn(1));                          // 018FF8 move.w ($C00A).w,d1
  op_sub_w(Dn(7), Dn(1));                                         // 018FFC sub.w d7,d1
  op_add_w(Dn(5), Dn(1));                                         // 018FFE add.w d5,d1
  op_cmp_w(Dn(5), Dn(1));                                         // 019000 cmp.w d5,d1
  if (br(CC_HI)) TR_TAIL(at::actor_zone_next, 0);                 // 019002 bhi.s actor_zone_next
  op_moveq(1, 0);                                                 // 019004 moveq #1,d0
  TR_RTS();                                                       // 019006 rts
}
