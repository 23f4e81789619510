// The object slot layout: 64 slots of 128 bytes at $FFC000-$FFDFFF, their
// roles, and the slot fields by name (obj::state, obj::x, ...; per-type
// fields under their family's name, director::pal_record). The list of
// fields is slot_fields.def (family, name, offset, size in bytes, meaning).
#pragma once
#include <cstdint>

#include "runtime/exec/translated.h"

// A field of a slot: its offset converts to a plain number, so
// `tr_a(1) + obj::x` is the field's address and Fld(1, obj::x) the operand.
struct SlotField {
  uint8_t offset;
  uint8_t bytes;
  constexpr operator uint32_t() const { return offset; }
};

#define VXM_FIELD(family, name, offset, bytes, meaning) \
  namespace family {                                     \
  constexpr SlotField name{offset, bytes};               \
  }
#include "game/common/slot_fields.def"
#undef VXM_FIELD

// d16(An) on a named field: op_move_w(Fld(1, obj::state), Dn(0)).
constexpr TrOp Fld(int an, SlotField f) { return Disp(an, f.offset); }

namespace slot {
constexpr uint32_t TABLE = 0xFFC000;  // object_table
constexpr uint32_t TABLE_END = 0xFFE000;
constexpr uint32_t BYTES = 128;
constexpr int COUNT = 64;

// Roles.
constexpr int PLAYER = 0;             // player_slot
constexpr int PARTNER = 1;            // partner_slot
constexpr int POOL_FIRST = 2;         // general pool, first group of the object manager
constexpr int POOL_LAST = 31;
constexpr int ATTACK = 32;            // player_attack_slot
constexpr int EFFECTS_FIRST = 33;     // effects and parts, second group
constexpr int EFFECTS_LAST = 47;      // last slot below the effect pool ($FFD780)
constexpr int EFFECT_POOL_FIRST = 48; // the effect pool, $FFD800-$FFDF80
constexpr int LAST = 63;

// Slots a set piece claims for its own objects.
constexpr int BODY_PEER = 6;            // told by the hidden target and the plane-B body (peer:: fields)
constexpr int LOOP_WALKERS_FIRST = 17;  // the looping scroll section's eight walkers, $FFC880-$FFCC00
constexpr int LOOP_WALKERS_LAST = 24;

constexpr uint32_t address(int n) { return TABLE + BYTES * static_cast<uint32_t>(n); }
// The slot holding a 24-bit address, or -1 outside the table.
constexpr int index(uint32_t address) {
  address &= 0xFFFFFFu;
  return address >= TABLE && address < TABLE_END ? static_cast<int>((address - TABLE) / BYTES) : -1;
}
constexpr bool in_table(uint32_t address) { return index(address) >= 0; }
}  // namespace slot

// A field of slot n by absolute address (fixed slots, the player).
constexpr uint32_t slot_field(int n, SlotField f) { return slot::address(n) + f.offset; }
constexpr uint32_t player_field(SlotField f) { return slot_field(slot::PLAYER, f); }
