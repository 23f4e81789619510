// What the chained actor's routines share: the sixteen fixed slots, the
// position ring, the leader's fields at their absolute addresses (the body
// routines address them so), and the substate dispatch of its sequences.
#pragma once
#include <cstdint>

#include "game/actors/state_dispatch.h"
#include "game/actors/substate_dispatch.h"
#include "game/common/game_common.h"

namespace chain_actor {

// The leader sits in slot 13 (ram::counterpart_slot), its followers from
// slot 14 (ram::boss_guard_slots) to the tail in slot 28.
constexpr uint16_t SLOT_BYTES = 128;
constexpr uint32_t TAIL = ram::chain_tail_slot;  // follower 15
constexpr uint32_t CHAIN_END = ram::chain_tail_slot + SLOT_BYTES;
constexpr uint16_t LEADER_TYPE = 28;
constexpr uint16_t FOLLOWER_TYPE = 29;

// The ring pointer is held sign-extended and compared unsigned with these.
constexpr uint32_t RING_SX = 0xFF000000u | ram::chain_position_ring;
constexpr uint32_t RING_END_SX = RING_SX + ram::size::chain_position_ring;

constexpr uint32_t LEADER_PALETTE = ram::counterpart_slot + obj::palette_override.offset;
constexpr uint32_t LEADER_RING_PTR = ram::counterpart_slot + chain::ring_ptr.offset;
constexpr uint32_t LEADER_RING_SHIFT = ram::counterpart_slot + chain::ring_shift.offset;
constexpr uint32_t FOLLOWER_14_X = ram::trail_flyer_hidden_part + obj::x.offset;
constexpr uint32_t FOLLOWER_14_Y = ram::trail_flyer_hidden_part + obj::y.offset;

// The line the leader bobs about, and the x where its sequences start.
constexpr uint32_t LINE_Y = 0x00A00000;  // 160.0
constexpr uint16_t LINE_PIXEL = LINE_Y >> 16;
// The x past which a sequence leaves the screen on the left.
constexpr uint16_t EXIT_X = 0xFFD0;  // -48
constexpr uint32_t START_X = 0xFFB00000;  // -80.0

// The four bias adds that keep math_direction's unsigned compares in the
// order of the signed coordinates; `from` picks the first of them to run.
inline void bias_direction_words(int from) {
  for (int r = from; r <= 7; ++r) op_addi_w(0x2000, Dn(r));  // +4n addi.w #$2000,dn
}

// asl.l #4 of both velocity words into obj.x_vel and obj.y_vel.
inline void store_velocity_x16() {
  op_asl_l(4, 4);                          // +0 asl.l #4,d4
  op_asl_l(4, 5);                          // +2 asl.l #4,d5
  op_move_l(Dn(4), Fld(1, obj::x_vel));    // +4 move.l d4,14(a1)
  op_move_l(Dn(5), Fld(1, obj::y_vel));    // +8 move.l d5,18(a1)
}

}  // namespace chain_actor
