// The free-slot searches as one table: which slots are free, the entry and
// its presets, and what comes back (the slot or none, A2, the counter
// register, carry and X). Plus the collector of several slots.
#include <optional>
#include <string>

#include "library_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t NONE = 0xFFFFFFFF;

// One search: the entry, its A2 and D0 inputs, which slots are free, and the slot, A2 and counter
// it must end with.
struct SearchCase {
  std::string what;
  uint32_t entry;
  uint32_t a2_in, d0_in;                 // for the entries without presets
  std::initializer_list<int> free;       // free slots; every other slot 0-63 is occupied
  int found;                             // the slot, or NO_SLOT
  uint32_t a2_out;                       // A2 on return
  std::optional<uint16_t> counter;       // D0.w (counted) or D1.w (down_to)
  // Selects the counter register: 0 reads D0, 1 reads D1.
  int counter_reg;
};

class SearchTest : public LibraryTest {};

// The address-bounded walks up look at the start slot before testing the bound. With A2 at slot 48
// and the bound $FFFFD000 below it, a free slot 48 is still found, and an occupied one leaves A2
// one slot on, at 49. The general walk ends at $FFFFD000, the address it returns when slot 32
// alone is free.
TEST_F(SearchTest, EveryEntryAgainstItsOccupancy) {
  // Counted case traced: D0 15 walks 16 slots down from 63. Slots 63-51 are taken, which is 13
  // decrements, so slot 50 is found with D0 at 15 - 13 = 2. With $0113, slots 63-2 are taken,
  // giving $0113 - 62 at slot 1. Both counts that outlast slot 0 end with A2 at the same address
  // below the table, so that walk stops there and not on the count.
  const SearchCase cases[] = {
      // Counted downward walk.
      {"top, 16 slots, slot 50 free", at::obj_find_free_slot_top, 0, 15, {50}, 50, reg(50), 2, 0},
      {"top, 16 slots, only slot 47 free", at::obj_find_free_slot_top, 0, 15, {47}, NO_SLOT, reg(47), 0xFFFF, 0},
      {"top, count 0, slot 63 free", at::obj_find_free_slot_top, 0, 0, {63}, 63, reg(63), 0, 0},
      {"top, count 0 looks at slot 63 only", at::obj_find_free_slot_top, 0, 0, {62}, NO_SLOT, reg(62), 0xFFFF, 0},
      {"top, frame $0113 as count, slot 1 free", at::obj_find_free_slot_top, 0, 0x0113, {1}, 1, reg(1), 0x0113 - 62, 0},
      {"top, count past slot 0, table full", at::obj_find_free_slot_top, 0, 0x0113, {}, NO_SLOT, 0xFFFFBF80, 0xFFFF, 0},
      {"top, count $FFFF, table full", at::obj_find_free_slot_top, 0, 0xFFFF, {}, NO_SLOT, 0xFFFFBF80, 0xFFFF, 0},
      {"low, bottom slot 16 free", at::obj_find_free_slot_low, 0, 0, {16, 15}, 16, reg(16), 0, 0},
      {"low, slots 16-23 full", at::obj_find_free_slot_low, 0, 0, {15, 24}, NO_SLOT, reg(15), 0xFFFF, 0},
      {"high, top slot 62 free", at::obj_find_free_slot_high, 0, 0, {62, 55}, 62, reg(62), 7, 0},
      {"high, slots 55-62 full", at::obj_find_free_slot_high, 0, 0, {54, 63}, NO_SLOT, reg(54), 0xFFFF, 0},
      {"down from slot 27, 15 slots, slot 13 free", at::obj_find_free_slot_down, reg(27), 14, {13}, 13, reg(13), 0, 0},
      {"down from above the table", at::obj_find_free_slot_down, 0xFFFFE000, 3, {63}, NO_SLOT, 0xFFFFE000, 0xFFFF, 0},
      // Address-bounded walks up.
      {"general, bottom slot 2 free", at::obj_find_free_general_slot, 0, 0, {2}, 2, reg(2), std::nullopt, 0},
      {"general, top slot 31 free", at::obj_find_free_general_slot, 0, 0, {31}, 31, reg(31), std::nullopt, 0},
      {"general, only slot 32 free", at::obj_find_free_general_slot, 0, 0, {32}, NO_SLOT, 0xFFFFD000, std::nullopt, 0},
      {"effect, slot 48 free", at::obj_find_free_effect_slot, 0, 0, {48, 63}, 48, reg(48), std::nullopt, 0},
      {"effect, pool full", at::obj_find_free_effect_slot, 0, 0, {47}, NO_SLOT, 0xFFFFE000, std::nullopt, 0},
      {"in range, start at the bound is still looked at", at::obj_find_free_slot_in_range, reg(48), 0xFFFFD000,
       {48}, 48, reg(48), std::nullopt, 0},
      {"in range, start at the bound, occupied", at::obj_find_free_slot_in_range, reg(48), 0xFFFFD000, {47},
       NO_SLOT, reg(49), std::nullopt, 0},
      {"in range, bound past the table", at::obj_find_free_slot_in_range, reg(60), 0xFFFFF000, {}, NO_SLOT,
       0xFFFFE000, std::nullopt, 0},
      // Address-bounded walks down.
      {"effect down, only slot 48 free", at::obj_find_free_effect_slot_down, 0, 0, {48}, 48, reg(48), 0, 1},
      {"effect down, slot 63 first", at::obj_find_free_effect_slot_down, 0, 0, {63, 48}, 63, reg(63), 15, 1},
      {"effect down, pool full", at::obj_find_free_effect_slot_down, 0, 0, {47}, NO_SLOT, 0xFFFFD800, 0xFFFF, 1},
      {"down to, empty range A2 = D0", at::obj_find_free_slot_down_to, 0xFFFFD000, 0xFFFFD000, {31, 32}, NO_SLOT,
       0xFFFFD000, 0xFFFF, 1},
      {"down to, range below the table", at::obj_find_free_slot_down_to, reg(2), 0xFFFFB000, {}, NO_SLOT,
       reg(0), 0xFFFF, 1},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Every slot 0-63 is marked taken except those listed.
    occupy(0, 63, c.free);
    cpu().a[2] = c.a2_in;
    // The high word $ABCD lets the counted entries show that they keep D0's upper half.
    cpu().d[0] = 0xABCD0000u | c.d0_in;
    // These two entries take D0 as a whole address bound, so it gets no marker in its high word.
    if (c.entry == at::obj_find_free_slot_in_range || c.entry == at::obj_find_free_slot_down_to) cpu().d[0] = c.d0_in;
    // D1's upper half is set too, though only its low word is checked.
    cpu().d[1] = 0x12340000;
    cpu().sr = c.found == NO_SLOT ? 0x2000 : 0x2000 | SR_C | SR_X;  // the flags start opposite to the answer
    call(c.entry);
    EXPECT_EQ(a(2), c.a2_out);
    // Carry and X must both be set exactly when no slot is found, and Z must be set on a find,
    // starting from flags set the other way.
    EXPECT_EQ(carry(), c.found == NO_SLOT);
    EXPECT_EQ(extend(), c.found == NO_SLOT);
    if (c.found != NO_SLOT) {
      EXPECT_TRUE(zero());
    }
    if (c.counter) {
      // Only the low word is compared. For the counted walks it ends at $FFFF when the count runs
      // out.
      EXPECT_EQ(d(c.counter_reg) & 0xFFFF, *c.counter);
    }
    if (c.entry == at::obj_find_free_slot_top || c.entry == at::obj_find_free_slot_down) {
      EXPECT_EQ(d(0) >> 16, 0xABCDu) << "the high word of D0 is kept";
    }
  }
}

// A search leaves RAM untouched outside the stack, and a slot it returns stays free.
TEST_F(SearchTest, SearchesOnlyReadTypeWordsAndClaimNothing) {
  occupy(0, 63, {40});
  RamSnapshot before = ram_snapshot();
  call(at::obj_find_free_general_slot);
  call(at::obj_find_free_slot_top);
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
  // A2 starts below slot 40, with the bound at $FFFFE000. The second call begins from the A2 the
  // first one returned. Since the start slot is looked at, slot 40 comes back again.
  cpu().a[2] = 0xFFFFD100;
  cpu().d[0] = 0xFFFFE000;
  call(at::obj_find_free_slot_in_range);
  call(at::obj_find_free_slot_in_range);
  EXPECT_EQ(a(2), reg(40)) << "an unclaimed slot comes back again";
}

// want_minus_one goes into D7. stored lists the slot addresses expected through A4, in order.
struct CollectCase {
  std::string what;
  std::initializer_list<int> free;
  uint16_t want_minus_one;
  std::vector<uint32_t> stored;
  uint16_t d7_out;
  uint32_t a2_out;
};

// Starting at slot 34 and walking up to the $FFFFE000 bound, each free slot's address is stored
// and A4 moves on 4 bytes. D7 counts down by one per stored slot. When all wanted slots are found,
// D7 is left at $FFFF with A2 on the last one, e.g. slot 63. When the walk falls short, D7 holds
// the number still missing minus one, e.g. 2 for three wanted and none free, with A2 at the bound.
TEST_F(SearchTest, CollectorStoresAscendingAndCountsWhatIsMissing) {
  const CollectCase cases[] = {
      {"three wanted, three free", {34, 40, 63}, 2, {reg(34), reg(40), reg(63)}, 0xFFFF, reg(63)},
      {"three wanted, two free", {40, 45}, 2, {reg(40), reg(45)}, 0, 0xFFFFE000},
      {"one wanted, first slot free", {34, 35}, 0, {reg(34)}, 0xFFFF, reg(34)},
      {"three wanted, none free", {}, 2, {}, 2, 0xFFFFE000},
  };
  for (const CollectCase& c : cases) {
    SCOPED_TRACE(c.what);
    occupy(0, 63, c.free);
    // The area at $FFF800 is cleared first, so reading a zero after the last stored long shows
    // nothing was written past the count.
    for (int i = 0; i < 8; ++i) ram_w32(0xFFF800 + 4 * i, 0);
    cpu().a[2] = reg(34);
    cpu().d[0] = 0xFFFFE000;
    cpu().d[7] = c.want_minus_one;
    // The same area as $FFF800, given with $FF in its high byte.
    cpu().a[4] = 0xFFFFF800;
    call(at::obj_collect_free_slots);
    std::vector<uint32_t> stored;
    for (size_t i = 0; i < c.stored.size(); ++i) stored.push_back(ram32(0xFFF800 + 4 * static_cast<uint32_t>(i)));
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(ram32(0xFFF800 + 4 * static_cast<uint32_t>(c.stored.size())), 0u);
    EXPECT_EQ(a(4), 0xFFFFF800u + 4 * static_cast<uint32_t>(c.stored.size()));
    EXPECT_EQ(d(7) & 0xFFFF, c.d7_out);
    EXPECT_EQ(a(2), c.a2_out);
    // Storing a slot does not claim it: its type word is still 0.
    for (int n : c.free) {
      EXPECT_EQ(ram16(slot::address(n)), 0u) << "slot " << n << " stays free";
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
