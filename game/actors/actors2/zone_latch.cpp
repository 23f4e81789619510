// The player zone latch: an invisible actor that holds the player on the x
// of the zone the player walks into (player state 41) and lets go (state 3)
// once the player leaves its zones. +82 remembers last frame's answer, so
// each entry and each exit acts once. Also the zone list walk's next-record
// and miss entries.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t LATCHED_STATE = 41;
constexpr uint16_t LATCHED_STATE_B = 42;

// A player state routine with A1 = the player slot; the latch's A1 and the
// low word of D0 are kept on the stack around the call.
bool call_player_service(uint32_t pc, CallSite& site, uint32_t service) {
  op_move_l(An(1), PreDec(7));                                 // +00 move.l a1,-(sp)
  op_move_w(Dn(0), PreDec(7));                                 // +02 move.w d0,-(sp)
  op_movea_l(Imm(0xFFFFC000), 1);                              // +04 movea.l #$FFFFC000,a1
  if (tr_jsr(site, pc + 0x0A, service, pc + 0x10, tr_cyc_jsr(EA_ABSL))) return true;  // +0A jsr service
  op_move_w(PostInc(7), Dn(0));                                // +10 move.w (sp)+,d0
  op_movea_l(PostInc(7), 1);                                   // +12 movea.l (sp)+,a1
  return false;
}

}  // namespace

VXM_ROUTINE(0x018F38, act_player_zone_update) {
  op_tst_w(Fld(1, obj::state));                                // 018F38 tst.w 2(a1)
  if (!br(CC_NE)) {                                            // 018F3C bne.s $018F56
    op_clr_w(Fld(1, obj::events));                             // 018F3E clr.w 38(a1): no collision, no motion
    op_movea_l(Fld(1, zone_latch::zone_list), 0);              // 018F42 movea.l 84(a1),a0
    TR_JSR_L(0x018F46, at::actor_player_in_zone_list);         // 018F46 jsr actor_player_in_zone_list
    op_move_w(Dn(0), Fld(1, zone_latch::zone_inside));         // 018F4C move.w d0,82(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                     // 018F50 move.w #1,2(a1)
  }
  op_tst_w(AbsW(ram::player_hp));                              // 018F56 tst.w ($C040).w
  if (!br(CC_GT)) {                                            // 018F5A bgt.s $018F64
    op_move_w(Imm(1), AbsW(ram::player_timer));                // 018F5C move.w #1,($C050).w
    TR_RTS();                                                  // 018F62 rts
  }
  op_movea_l(Fld(1, zone_latch::zone_list), 0);                // 018F64 movea.l 84(a1),a0
  TR_JSR_L(0x018F68, at::actor_player_in_zone_list);           // 018F68 jsr actor_player_in_zone_list
  op_cmp_w(Fld(1, zone_latch::zone_inside), Dn(0));            // 018F6E cmp.w 82(a1),d0
  if (!br(CC_EQ)) {                                            // 018F72 beq.s $018FBC
    op_tst_w(Dn(0));                                           // 018F74 tst.w d0
    if (!br(CC_EQ)) {                                          // 018F76 beq.s $018F98
      // Entered: stop the player on the zone's x.
      op_clr_l(AbsW(ram::player_x_vel));                       // 018F78 clr.l ($C00E).w
      op_swap(6);                                              // 018F7C swap d6
      op_move_l(Dn(6), AbsW(ram::player_x));                   // 018F7E move.l d6,($C006).w
      static CallSite latch;
      if (call_player_service(0x018F82, latch, at::player_set_state_41)) return;  // 018F82-018F94
      bra();                                                   // 018F96 bra.s $018FBC
    } else {
      // Left: release a latched player.
      op_cmpi_w(LATCHED_STATE, AbsW(ram::player_state));       // 018F98 cmpi.w #41,($C002).w
      bool release = br(CC_EQ);                                // 018F9E beq.s $018FA8
      if (!release) {
        op_cmpi_w(LATCHED_STATE_B, AbsW(ram::player_state));   // 018FA0 cmpi.w #42,($C002).w
        release = !br(CC_NE);                                  // 018FA6 bne.s $018FBC
      }
      static CallSite unlatch;
      if (release && call_player_service(0x018FA8, unlatch, at::player_set_state_3)) return;  // 018FA8-018FBA
    }
  }
  op_move_w(Dn(0), Fld(1, zone_latch::zone_inside));           // 018FBC move.w d0,82(a1)
  TR_RTS();                                                    // 018FC0 rts
}

VXM_ROUTINE(0x018FD8, actor_zone_next) {
  op_move_w(PostInc(0), Dn(6));                                // 018FD8 move.w (a0)+,d6
  op_cmpi_w(0xFFFF, Dn(6));                                    // 018FDA cmpi.w #$FFFF,d6
  if (br(CC_EQ)) TR_TAIL(at::actor_zone_miss, 0);              // 018FDE beq.w actor_zone_miss
  op_move_w(PostInc(0), Dn(7));                                // 018FE2 move.w (a0)+,d7
  op_move_w(PostInc(0), Dn(5));                                // 018FE4 move.w (a0)+,d5
  TR_TAIL(at::actor_zone_test_entry, 0);                       // falls into actor_zone_test_entry
}

VXM_ROUTINE(0x01900C, actor_zone_miss) {
  op_moveq(0, 0);  // 01900C moveq #0,d0
  TR_RTS();        // 01900E rts
}
