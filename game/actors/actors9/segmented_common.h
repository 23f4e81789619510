// What the segmented set piece's routines share: its fixed slots and ring,
// and the two starts of the body update that every moving routine ends in.
#pragma once
#include <cstdint>

#include "game/actors/substate_dispatch.h"
#include "game/common/game_common.h"

namespace segpiece {

// The controller lives in the slot the bomb thrower also uses, one set piece
// at a time; the ring reuses the work RAM of the chained actor's ring.
constexpr uint32_t CONTROLLER = ram::thrower_slot;
constexpr uint32_t HEAD = ram::segmented_head_slot;
constexpr uint32_t TAIL = ram::segmented_tail_slot;  // segment 11
constexpr uint32_t RING = ram::chain_position_ring;  // 112 entries of 16 bytes
constexpr uint32_t RING_BYTES = 0x700;
constexpr uint32_t RING_SX = 0xFF000000u | RING;      // the sign-extended form ring_ptr holds
constexpr uint32_t COMPANIONS = ram::effect_pool;     // companion i at + 128 i
constexpr uint16_t PART_TYPE = 87;
constexpr uint16_t CONTROLLER_TYPE = 91;

constexpr uint32_t HEAD_X = HEAD + obj::x.offset;
constexpr uint32_t HEAD_Y = HEAD + obj::y.offset;
constexpr uint32_t HEAD_X_VEL = HEAD + obj::x_vel.offset;
constexpr uint32_t HEAD_Y_VEL = HEAD + obj::y_vel.offset;
constexpr uint32_t HEAD_FLAG = HEAD + segmented_part::layer_flag.offset;
constexpr uint32_t HEAD_SINK_SPEED = HEAD + segmented_head::sink_speed.offset;
constexpr uint32_t TAIL_X = TAIL + obj::x.offset;
constexpr uint32_t TAIL_Y = TAIL + obj::y.offset;

// The drift start shifts the whole ring by the controller's drift, then
// runs the plain start; the caller has charged its branch and returns after.
void body_update_drift();
void body_update_plain();

}  // namespace segpiece
