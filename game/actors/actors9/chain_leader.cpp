// The chained actor's leader: its handler (destroyed test, hit sound, state
// dispatch), the set-up that builds the whole chain of sixteen slots from
// the one object and fills the position ring, the state that only moves on,
// and the common end of every moving state.
#include "chain_common.h"

using namespace chain_actor;

namespace {

constexpr uint16_t LEADER_FLAGS = 0x0090;   // events 0, flags: hurts the player, bit 7
constexpr uint32_t SETUP_X_VEL = 0x0000F000;
constexpr uint32_t SETUP_Y_VEL = 0xFFFB0000;  // -5.0
constexpr uint32_t LEADER_BOX = 0x0018000C;   // 24 x 12
constexpr uint32_t FOLLOWER_BOX = 0x00080008;
constexpr uint16_t CONTACT_DAMAGE = 12;
constexpr uint16_t LEADER_HP = 128;
constexpr uint32_t SETUP_RING_SHIFT = 0xFFFC8000;  // -3.5
constexpr uint32_t RING_STEP = 0x40000;  // 4.0 between the set-up's ring entries
constexpr uint16_t RING_ENTRIES = 64;
constexpr uint16_t FOLLOWERS = 15;

}  // namespace

VXM_ROUTINE(0x031C76, actor_chain_leader) {
  op_tst_w(Fld(1, obj::hp));                                     // 031C76 tst.w 64(a1)
  if (br(CC_MI)) TR_TAIL(at::actor_chain_leader_destroyed, 0);   // 031C7A bmi.w actor_chain_leader_destroyed
  TR_BSR_W(0x031C7E, at::obj_hit_sound_once);                    // 031C7E bsr.w obj_hit_sound_once
  op_move_w(Fld(1, obj::state), Dn(0));                          // 031C82 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                        // 031C86 add.w d0,d0
  table_jump(rom::chain_leader_state_table, {});                 // 031C88 move.w $031C90(pc,d0.w),d0 / 031C8C jmp $031C90(pc,d0.w)
}

// The object is cleared and rebuilt as the leader in its own slot; the
// fifteen slots after it become the followers.
VXM_ROUTINE(0x031CA4, actor_chain_setup) {
  op_lea(AbsW(ram::counterpart_slot), 2);                        // 031CA4 lea ($C680).w,a2
  op_lea(AbsW(ram::effect_pool), 4);                             // 031CA8 lea ($D800).w,a4
  TR_JSR_L(0x031CAC, at::obj_delete);                            // 031CAC jsr obj_delete
  op_move_w(Imm(LEADER_FLAGS), Dn(5));                           // 031CB2 move.w #$0090,d5
  op_move_w(Imm(LEADER_TYPE), Ind(2));                           // 031CB6 move.w #28,(a2)
  op_clr_l(Fld(2, obj::state));                                  // 031CBA clr.l 2(a2)
  op_move_w(Dn(5), Fld(2, obj::events));                         // 031CBE move.w d5,38(a2)
  op_move_l(Imm(START_X), Fld(2, chain::track_x));               // 031CC2 move.l #$FFB00000,100(a2)
  op_move_l(Imm(START_X), Fld(2, obj::x));                       // 031CCA move.l #$FFB00000,6(a2)
  TR_HOOK(0x031CD2);
  op_move_l(Imm(LINE_Y), Fld(2, obj::y));                        // 031CD2 move.l #$00A00000,10(a2)
  op_move_l(Imm(SETUP_X_VEL), Fld(2, obj::x_vel));               // 031CDA move.l #$0000F000,14(a2)
  op_move_l(Imm(SETUP_Y_VEL), Fld(2, obj::y_vel));               // 031CE2 move.l #$FFFB0000,18(a2)
  op_move_l(Imm(LEADER_BOX), Fld(2, obj::box_w));                // 031CEA move.l #$0018000C,54(a2)
  op_move_w(Imm(CONTACT_DAMAGE), Fld(2, obj::contact_damage));   // 031CF2 move.w #12,68(a2)
  op_clr_w(Fld(2, obj::damage));                                 // 031CF8 clr.w 62(a2)
  op_move_w(Imm(LEADER_HP), Fld(2, obj::hp));                    // 031CFC move.w #128,64(a2)
  op_move_l(Imm(rom::CHAIN_LEADER_ANIM), Fld(2, obj::anim_script));  // 031D02 move.l #$0003236A,34(a2)
  op_move_l(Imm(0), Fld(2, obj::anim_timer));                    // 031D0A move.l #0,30(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                   // 031D12 move.b #$FF,24(a2)
  op_clr_b(Fld(2, obj::hidden));                                 // 031D18 clr.b 28(a2)
  op_move_l(An(4), Fld(2, chain::splash_slot));                  // 031D1C move.l a4,80(a2)
  op_lea(Disp(4, SLOT_BYTES), 4);                                // 031D20 lea 128(a4),a4
  op_move_l(Imm(SETUP_RING_SHIFT), Fld(2, chain::ring_shift));   // 031D24 move.l #$FFFC8000,108(a2)
  // The ring: entry 0 at the leader's x (after the hook), each next 4 further left.
  op_move_l(Imm(RING_SX), Fld(2, chain::ring_ptr));              // 031D2C move.l #$FFFF4000,104(a2)
  op_movea_l(Fld(2, chain::ring_ptr), 3);                        // 031D34 movea.l 104(a2),a3
  op_move_l(Imm(RING_STEP), Dn(2));                              // 031D38 move.l #$40000,d2
  op_move_l(Fld(1, obj::x), Dn(0));                              // 031D3E move.l 6(a1),d0
  op_move_l(Imm(LINE_Y), Dn(1));                                 // 031D42 move.l #$A00000,d1
  op_move_w(Imm(RING_ENTRIES - 1), Dn(7));                       // 031D48 move.w #63,d7
  do {
    op_move_l(Dn(0), PostInc(3));                                // 031D4C move.l d0,(a3)+
    op_move_l(Dn(1), PostInc(3));                                // 031D4E move.l d1,(a3)+
    op_sub_l(Dn(2), Dn(0));                                      // 031D50 sub.l d2,d0
  } while (op_dbf(7));                                           // 031D52 dbf d7,$031D4C
  // The followers.
  op_lea(Disp(2, SLOT_BYTES), 3);                                // 031D56 lea 128(a2),a3
  op_move_w(Imm(FOLLOWER_TYPE), Dn(0));                          // 031D5A move.w #29,d0
  op_move_b(Imm(0xFF), Dn(1));                                   // 031D5E move.b #$FF,d1
  op_move_l(Imm(rom::CHAIN_SEGMENT_ANIM), Dn(2));                // 031D62 move.l #$0003236E,d2
  op_move_w(Imm(SLOT_BYTES), Dn(3));                             // 031D68 move.w #$80,d3
  op_move_l(Imm(FOLLOWER_BOX), Dn(6));                           // 031D6C move.l #$00080008,d6
  op_move_w(Imm(CONTACT_DAMAGE), Dn(7));                         // 031D72 move.w #12,d7
  op_bclr(Imm(7), Dn(5));                                        // 031D76 bclr #7,d5
  op_move_w(Imm(FOLLOWERS - 1), Dn(4));                          // 031D7A move.w #14,d4
  do {
    op_move_w(Dn(0), Ind(3));                                    // 031D7E move.w d0,(a3)
    op_move_w(Dn(5), Fld(3, obj::events));                       // 031D80 move.w d5,38(a3)
    op_move_b(Dn(1), Fld(3, obj::priority));                     // 031D84 move.b d1,24(a3)
    op_move_l(Dn(2), Fld(3, obj::anim_script));                  // 031D88 move.l d2,34(a3)
    op_move_l(Dn(6), Fld(3, obj::box_w));                        // 031D8C move.l d6,54(a3)
    op_move_w(Dn(7), Fld(3, obj::contact_damage));               // 031D90 move.w d7,68(a3)
    op_clr_b(Fld(3, obj::hidden));                               // 031D94 clr.b 28(a3)
    op_clr_l(Fld(3, obj::state));                                // 031D98 clr.l 2(a3)
    op_clr_l(Fld(3, obj::anim_timer));                           // 031D9C clr.l 30(a3)
    op_move_l(An(4), Fld(3, chain::splash_slot));                // 031DA0 move.l a4,80(a3)
    op_lea(Disp(4, SLOT_BYTES), 4);                              // 031DA4 lea 128(a4),a4
    op_adda_w(Dn(3), 3);                                         // 031DA8 adda.w d3,a3
  } while (op_dbf(4));                                           // 031DAA dbf d4,$031D7E
  // The tail: its own animation, and harmless.
  op_suba_w(Dn(3), 3);                                           // 031DAE suba.w d3,a3
  op_move_l(Imm(rom::CHAIN_TAIL_ANIM), Fld(3, obj::anim_script));  // 031DB0 move.l #$00032372,34(a3)
  op_bclr(Imm(4), Fld(3, obj::flags));                           // 031DB8 bclr #4,39(a3)
  TR_BSR_W(0x031DBE, at::actor_chain_place_segments);            // 031DBE bsr.w actor_chain_place_segments
  op_bset(Imm(6), Fld(1, obj::flags));                           // 031DC2 bset #6,39(a1)
  op_addq_w(1, Fld(1, obj::state));                              // 031DC8 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                               // 031DCC clr.w 4(a1)
  TR_RTS();                                                      // 031DD0 rts
}

// Stray: the set-up's follower loop read from the second word of its
// clr.l 2(a3), up to the dbf's displacement word.
VXM_ROUTINE(0x031D9A, actor_chain_stray_031D9A) {
  op_ori_b(0xAB, Dn(2));                                         // 031D9A ori.b #$AB,d2
  op_ori_b(0x4C, PostInc(6));                                    // 031D9E ori.b #$4C,(a6)+
  op_ori_w(0x49EC, Ind(0));                                      // 031DA2 ori.w #$49EC,(a0)
  op_ori_l(0xD6C351CC, Dn(0));                                   // 031DA6 ori.l #$D6C351CC,d0
  TR_ILLEGAL(0x031DAC, 0xFFD2);                                  // 031DAC dc.w $FFD2
}

// The same code as actor_next_state.
VXM_ROUTINE(0x031DD2, actor_chain_leader_skip_state) {
  op_addq_w(1, Fld(1, obj::state));                              // 031DD2 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                               // 031DD6 clr.w 4(a1)
  TR_RTS();                                                      // 031DDA rts
}

VXM_ROUTINE(0x031F1E, actor_chain_leader_end) {
  TR_BSR_W(0x031F1E, at::actor_chain_leader_move);               // 031F1E bsr.w actor_chain_leader_move
  TR_BSR_W(0x031F22, at::actor_chain_record);                    // 031F22 bsr.w actor_chain_record
  TR_BRA(at::actor_chain_follow);                                // 031F26 bra.w actor_chain_follow
}
