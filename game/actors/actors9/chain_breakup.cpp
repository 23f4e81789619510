// The chained leader destroyed: its sound and points, then the break-up.
// The whole chain is disarmed at once; the followers are handed to the
// segment handler one per frame from the tail forward, each with a flash
// of the background; last the leader itself becomes a launching piece.
#include "chain_common.h"

using namespace chain_actor;

namespace {

constexpr uint16_t BREAKUP_STATE = 9;
constexpr uint32_t DISARM_MASK = 0xFFFFFFAF;  // all bits but 4 and 6
constexpr uint16_t INDESTRUCTIBLE = 0x7FFF;
constexpr uint16_t CHAIN_SLOTS = 16;
constexpr int SLOT_SHIFT = 7;

}  // namespace

VXM_ROUTINE(0x03218A, actor_chain_leader_destroyed) {
  op_move_w(Imm(0x0473), Dn(7));                                 // 03218A move.w #$0473,d7
  TR_JSR_L(0x03218E, at::snd_request);                           // 03218E jsr snd_request
  TR_JSR_L(0x032194, at::hud_award_points_for_object);           // 032194 jsr hud_award_points_for_object
  op_move_w(Imm(BREAKUP_STATE), Fld(1, obj::state));             // 03219A move.w #9,2(a1)
  op_clr_w(Fld(1, obj::substate));                               // 0321A0 clr.w 4(a1)
  TR_TAIL(at::actor_chain_breakup, 0);                           // runs on into $0321A4
}

VXM_ROUTINE(0x0321A4, actor_chain_breakup) {
  jump_by_substate(rom::CHAIN_BREAKUP_TABLE);                    // 0321A4-0321B1
}

VXM_ROUTINE(0x0321B8, actor_chain_breakup_disarm) {
  op_lea(AbsW(ram::counterpart_slot), 5);                        // 0321B8 lea ($C680).w,a5
  op_moveq(static_cast<int32_t>(DISARM_MASK), 0);                // 0321BC moveq #-$51,d0
  op_move_w(Imm(INDESTRUCTIBLE), Dn(1));                         // 0321BE move.w #$7FFF,d1
  op_moveq(CHAIN_SLOTS - 1, 2);                                  // 0321C2 moveq #15,d2
  do {
    op_and_w(Dn(0), Fld(5, obj::events));                        // 0321C4 and.w d0,38(a5)
    op_move_w(Dn(1), Fld(5, obj::hp));                           // 0321C8 move.w d1,64(a5)
    op_move_w(Dn(1), Fld(5, obj::damage));                       // 0321CC move.w d1,62(a5)
    op_lea(Disp(5, SLOT_BYTES), 5);                              // 0321D0 lea 128(a5),a5
  } while (op_dbf(2));                                           // 0321D4 dbf d2,$0321C4
  op_move_w(Imm(CHAIN_SLOTS), Fld(1, chain::counter));           // 0321D8 move.w #16,96(a1)
  op_addq_w(1, Fld(1, obj::substate));                           // 0321DE addq.w #1,4(a1)
  TR_RTS();                                                      // 0321E2 rts
}

// Chain slot `counter` is launched; the flash comes from the byte table.
VXM_ROUTINE(0x0321EC, actor_chain_breakup_release) {
  op_subq_w(1, Fld(1, chain::counter));                          // 0321EC subq.w #1,96(a1)
  if (!br(CC_GT)) {                                              // 0321F0 bgt.s $0321F8
    op_addq_w(1, Fld(1, obj::substate));                         // 0321F2 addq.w #1,4(a1)
    TR_RTS();                                                    // 0321F6 rts
  }
  op_move_w(Fld(1, chain::counter), Dn(0));                      // 0321F8 move.w 96(a1),d0
  op_lsl_w(SLOT_SHIFT, 0);                                       // 0321FC lsl.w #7,d0
  op_lea(AbsW(ram::counterpart_slot), 2);                        // 0321FE lea ($C680).w,a2
  op_move_w(Imm(1), Idx(2, tr_ext(0, false, 2)));                // 032202 move.w #1,2(a2,d0.w)
  op_move_w(Fld(1, chain::counter), Dn(0));                      // 032208 move.w 96(a1),d0
  op_move_b(PcTable(rom::CHAIN_FLASH_BYTES, 0), Dn(0));          // 03220C move.b $03222E(pc,d0.w),d0
  op_ext_w(0);                                                   // 032210 ext.w d0
  op_move_w(Dn(0), AbsW(ram::flash_timer));                      // 032212 move.w d0,($B1B6).w
  TR_RTS();                                                      // 032216 rts
}

VXM_ROUTINE(0x03221E, actor_chain_breakup_leader) {
  op_move_w(Imm(FOLLOWER_TYPE), Ind(1));                         // 03221E move.w #29,(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                         // 032222 move.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                               // 032228 clr.w 4(a1)
  TR_RTS();                                                      // 03222C rts
}
