/*
 * Reads and writes object-slot fields at their own width, at slot::address plus the field's
 * offset. A bad slot number or width is reported as a test failure, and the access is then
 * skipped, so a read gives 0. SlotBuilder either clears the slot first or keeps it as it stands.
 */
#include "game/testing/slot_builder.h"

#include <gtest/gtest.h>

#include "game/testing/game_fixture.h"

namespace {
bool valid(int slot, SlotField f) {
  EXPECT_TRUE(slot >= 0 && slot < slot::COUNT) << "slot " << slot << " outside the object table";
  EXPECT_TRUE(f.bytes == 1 || f.bytes == 2 || f.bytes == 4)
      << "field at +" << int{f.offset} << " is " << int{f.bytes} << " bytes: use ram_w8/16/32 for its parts";
  // The checks are repeated here so that callers skip the memory access after the failures above
  // have been reported.
  return slot >= 0 && slot < slot::COUNT && (f.bytes == 1 || f.bytes == 2 || f.bytes == 4);
}
}  // namespace

uint32_t slot_get(int slot, SlotField f) {
  if (!valid(slot, f)) return 0;
  uint32_t a = slot::address(slot) + f.offset;
  return f.bytes == 1 ? ram8(a) : f.bytes == 2 ? ram16(a) : ram32(a);
}

// Extends from the field's width: a byte of $FF gives -1, and a word of $FFF0 gives -16.
int32_t slot_get_signed(int slot, SlotField f) {
  uint32_t v = slot_get(slot, f);
  if (f.bytes == 1) return static_cast<int8_t>(v);
  if (f.bytes == 2) return static_cast<int16_t>(v);
  return static_cast<int32_t>(v);
}

void slot_put(int slot, SlotField f, uint32_t value) {
  if (!valid(slot, f)) return;
  uint32_t a = slot::address(slot) + f.offset;
  if (f.bytes == 1) {
    ram_w8(a, value);
  } else if (f.bytes == 2) {
    ram_w16(a, value);
  } else {
    ram_w32(a, value);
  }
}

// Reads only the first word of the 16.16 long, which is the pixel part, and sign-extends it:
// $FFF08000 gives -16.
int32_t slot_x(int slot) { return static_cast<int16_t>(ram16(slot::address(slot) + obj::x)); }
int32_t slot_y(int slot) { return static_cast<int16_t>(ram16(slot::address(slot) + obj::y)); }

SlotBuilder::SlotBuilder(int slot) : slot_(slot) {
  EXPECT_TRUE(slot >= 0 && slot < slot::COUNT) << "slot " << slot << " outside the object table";
  if (slot < 0 || slot >= slot::COUNT) return;
  // A slot out of range is left uncleared, and later field calls on it fail inside slot_put.
  for (uint32_t i = 0; i < slot::BYTES; ++i) ram_w8(slot::address(slot) + i, 0);
}

SlotBuilder::SlotBuilder(int slot, Keep) : slot_(slot) {}

void fill_effect_pool(uint32_t type) {
  // The Keep form, so only the type word changes in each slot.
  for (int n = slot::EFFECT_POOL_FIRST; n <= slot::LAST; ++n) SlotBuilder(n, SlotBuilder::keep).type(type);
}

SlotBuilder& SlotBuilder::field(SlotField f, uint32_t value) {
  slot_put(slot_, f, value);
  return *this;
}
