// The formation leader: an invisible controller that places five type-187
// followers in the slots after its own, counts the ones shot down and turns
// into the reward item where the last one fell; a follower that leaves
// unshot loses the reward, and the leader then waits for the later slots to
// empty. The wait alone is a type of its own.
#include "actors11_common.h"

namespace {

constexpr uint16_t FOLLOWER_TYPE = 187;
constexpr uint16_t LOW_FORMATION_TYPE = 279;
constexpr uint16_t REWARD_ITEM_TYPE = 297;
constexpr uint32_t LEADER_SETUP = 0x03C352;
constexpr uint32_t LEADER_WATCH = 0x03C3B2;
constexpr uint32_t LEADER_CLOSING = 0x03C432;

}  // namespace

VXM_ROUTINE(0x03C33E, actor_formation_leader) {
  op_move_w(Fld(1, obj::state), Dn(0));                           // 03C33E move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03C342 add.w d0,d0
  const uint32_t state = table_jump(rom::LEADER_STATE_TABLE,       // 03C344 move.w $03C34C(pc,d0.w),d0
                                    {LEADER_SETUP, LEADER_WATCH, LEADER_CLOSING});  // 03C348 jmp $03C34C(pc,d0.w)
  if (state == 0) return;
  if (state == LEADER_WATCH) goto watch;
  if (state == LEADER_CLOSING) goto closing;

  // Set-up: the followers at 336, high or low, delays 10 to 50.
  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03C352 move.b #1,28(a1)
  op_clr_w(Fld(1, obj::events));                                  // 03C358 clr.w 38(a1)
  op_move_w(Imm(4), Fld(1, formation::followers_left));           // 03C35C move.w #4,86(a1)
  op_lea(Disp(1, 128), 2);                                        // 03C362 lea 128(a1),a2
  op_move_w(Imm(FOLLOWER_TYPE), Dn(0));                           // 03C366 move.w #187,d0
  op_move_w(Imm(10), Dn(1));                                      // 03C36A move.w #10,d1
  op_move_l(Imm(0x01500000), Dn(2));                              // 03C36E move.l #$01500000,d2
  op_move_l(Imm(0x00380000), Dn(3));                              // 03C374 move.l #$00380000,d3
  op_move_w(Imm(4), Dn(7));                                       // 03C37A move.w #4,d7
  op_cmpi_w(LOW_FORMATION_TYPE, Ind(1));                          // 03C37E cmpi.w #279,(a1)
  if (!br(CC_NE))                                                 // 03C382 bne.s $03C38A
    op_move_l(Imm(0x00D80000), Dn(3));                            // 03C384 move.l #$00D80000,d3
  do {
    op_move_w(Dn(0), Disp(2, 0));                                 // 03C38A move.w d0,0(a2)
    op_clr_l(Fld(2, obj::state));                                 // 03C38E clr.l 2(a2)
    op_move_l(Dn(2), Fld(2, obj::x));                             // 03C392 move.l d2,6(a2)
    TR_HOOK(0x03C396);
    op_move_l(Dn(3), Fld(2, obj::y));                             // 03C396 move.l d3,10(a2)
    op_move_w(Dn(1), Fld(2, obj::timer));                         // 03C39A move.w d1,80(a2)
    op_clr_w(Fld(2, obj::events));                                // 03C39E clr.w 38(a2)
    op_addi_w(10, Dn(1));                                         // 03C3A2 addi.w #10,d1
    op_lea(Disp(2, 128), 2);                                      // 03C3A6 lea 128(a2),a2
  } while (op_dbf(7));                                            // 03C3AA dbf d7,$03C38A
  op_addq_w(1, Fld(1, obj::state));                               // 03C3AE addq.w #1,2(a1)

watch:
  op_lea(Disp(1, 128), 2);                                        // 03C3B2 lea 128(a1),a2
  op_move_w(Imm(4), Dn(0));                                       // 03C3B6 move.w #4,d0
  do {
    op_tst_w(Ind(2));                                             // 03C3BA tst.w (a2)
    if (!br(CC_NE)) {                                             // 03C3BC bne.s $03C3D6
      op_tst_b(Fld(2, formation::shot_down));                     // 03C3BE tst.b 98(a2)
      if (br(CC_PL)) {                                            // 03C3C2 bpl.s $03C3E0
        // Gone without being shot: no reward.
        op_move_w(Imm(4), Fld(1, formation::followers_left));     // 03C3E0 move.w #4,86(a1)
        op_addq_w(1, Fld(1, obj::state));                         // 03C3E6 addq.w #1,2(a1)
        TR_RTS();                                                 // 03C3EA rts
      }
      op_tst_b(Fld(2, formation::counted));                       // 03C3C4 tst.b 99(a2)
      if (!br(CC_MI)) {                                           // 03C3C8 bmi.s $03C3D6
        op_move_b(Imm(0xFF), Fld(2, formation::counted));         // 03C3CA move.b #$FF,99(a2)
        op_subq_w(1, Fld(1, formation::followers_left));          // 03C3D0 subq.w #1,86(a1)
        if (br(CC_MI)) goto convert;                              // 03C3D4 bmi.s $03C3EC
      }
    }
    op_lea(Disp(2, 128), 2);                                      // 03C3D6 lea 128(a2),a2
  } while (op_dbf(0));                                            // 03C3DA dbf d0,$03C3BA
  TR_RTS();                                                       // 03C3DE rts

convert:
  // The reward item where the last follower fell; its handler runs at once.
  op_move_w(Imm(REWARD_ITEM_TYPE), Ind(1));                       // 03C3EC move.w #297,(a1)
  op_clr_l(Fld(1, obj::state));                                   // 03C3F0 clr.l 2(a1)
  op_move_l(Fld(2, obj::x), Fld(1, obj::x));                      // 03C3F4 move.l 6(a2),6(a1)
  op_move_l(Fld(2, obj::y), Fld(1, obj::y));                      // 03C3FA move.l 10(a2),10(a1)
  op_move_l(Imm(0xFFFF0000), Fld(1, obj::x_vel));                 // 03C400 move.l #$FFFF0000,14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 03C408 clr.l 18(a1)
  op_move_w(Imm(3), Fld(1, obj::events));                         // 03C40C move.w #3,38(a1)
  op_clr_l(Fld(1, obj::damage));                                  // 03C412 clr.l 62(a1)
  op_clr_b(Fld(1, obj::hidden));                                  // 03C416 clr.b 28(a1)
  op_clr_w(Fld(1, obj::facing));                                  // 03C41A clr.w 26(a1)
  op_move_b(Imm(0xFF), Fld(1, obj::priority));                    // 03C41E move.b #$FF,24(a1)
  op_move_l(Imm(0x00080008), Fld(1, obj::box_w));                 // 03C424 move.l #$00080008,54(a1)
  TR_JMP_L(at::actor_branch_on_player_touch);                     // 03C42C jmp actor_branch_on_player_touch

closing:
  TR_JSR_L(0x03C432, at::actor_find_used_slot_after);             // 03C432 jsr actor_find_used_slot_after
  if (br(CC_CS)) TR_RTS();                                        // 03C438 bcs.s $03C440 / 03C440 rts
  TR_JMP_L(at::obj_delete);                                       // 03C43A jmp obj_delete
}

// The leader's closing state as a type of its own: gone once every later
// slot is free.
VXM_ROUTINE(0x03C624, actor_wait_for_later_slots) {
  TR_JSR_L(0x03C624, at::actor_find_used_slot_after);             // 03C624 jsr actor_find_used_slot_after
  if (br(CC_CS)) TR_RTS();                                        // 03C62A bcs.s $03C632 / 03C632 rts
  TR_JMP_L(at::obj_delete);                                       // 03C62C jmp obj_delete
}
