// The kit's free-slot search stand-ins against the real searches: on the
// same slot table and registers, each leaves the routine's registers,
// condition codes and collected slots.
#include <cstdint>
#include <cstring>
#include <vector>

#include "game/common/game_common.h"
#include "game/testing/game_kit.h"

namespace {
namespace VXM_TEST_FILE {

// Slots taken (type word != 0) and the registers a search starts from.
struct Case {
  // The label SCOPED_TRACE shows for each case.
  const char* name;
  uint32_t entry;
  std::vector<std::pair<int, uint16_t>> types;  // slot, type word
  // These are loaded into A2, D0 and D7 after every register has been filled with its pattern.
  uint32_t a2, d0, d7;
};

// Holds the whole CPU block after the call, and the 16 longs of the collection area.
struct Result {
  CpuBlock cpu;
  std::vector<uint32_t> collected;
};

// obj_collect_free_slots stores through A4, which run() points here.
constexpr uint32_t COLLECTED = ram::scratch_words;

class SlotSearchStandInTest : public GameTest {
 protected:
  // Each case starts from the same state: the whole slot table is zeroed byte by byte, the
  // collection area is zeroed, and then only the listed type words are written. D0-D7 and A0-A6
  // get distinct patterns ($1111xxxx, $2222xxxx), so any register a routine writes, or leaves
  // alone, shows up when the two runs are compared.
  std::vector<Result> run(const std::vector<Case>& cases) {
    std::vector<Result> out;
    for (const Case& c : cases) {
      for (uint32_t a = slot::TABLE; a < slot::TABLE_END; ++a) ram_w8(a, 0);
      for (uint32_t i = 0; i < 16; ++i) ram_w32(COLLECTED + 4 * i, 0);
      for (const auto& [n, type] : c.types) ram_w16(slot::address(n), type);
      for (int r = 0; r < 8; ++r) cpu().d[r] = 0x11110000u + 0x0101u * static_cast<uint32_t>(r);
      for (int r = 0; r < 7; ++r) cpu().a[r] = 0x22220000u + 0x0101u * static_cast<uint32_t>(r);
      cpu().a[2] = c.a2;
      cpu().d[0] = c.d0;
      cpu().d[7] = c.d7;
      // The scratch address with $FF in the high byte, the form in which the searches take their
      // pointers (see sx()).
      cpu().a[4] = 0xFF000000u | COLLECTED;
      // SR starts with no condition flags set, so the flags read back come from the routine alone.
      cpu().sr = 0x2700;
      call(c.entry);
      Result r{cpu(), {}};
      for (uint32_t i = 0; i < 16; ++i) r.collected.push_back(ram32(COLLECTED + 4 * i));
      out.push_back(r);
    }
    return out;
  }

  void compare(const std::vector<Case>& cases) {
    install_game();
    std::vector<Result> real = run(cases);
    stand_in_services(SVC_FREE_SLOTS);
    install();
    std::vector<Result> stand_in = run(cases);
    for (size_t k = 0; k < cases.size(); ++k) {
      SCOPED_TRACE(cases[k].name);
      for (int r = 0; r < 8; ++r) EXPECT_EQ(stand_in[k].cpu.d[r], real[k].cpu.d[r]) << "D" << r;
      for (int r = 0; r < 8; ++r) EXPECT_EQ(stand_in[k].cpu.a[r], real[k].cpu.a[r]) << "A" << r;
      EXPECT_EQ(stand_in[k].cpu.sr, real[k].cpu.sr) << "SR";
      EXPECT_EQ(stand_in[k].collected, real[k].collected);
    }
  }
};

// Slots first..last taken with the type word given.
std::vector<std::pair<int, uint16_t>> taken(int first, int last, uint16_t type = 1) {
  // Covers slots first to last inclusive; the type word defaults to 1.
  std::vector<std::pair<int, uint16_t>> out;
  for (int n = first; n <= last; ++n) out.push_back({n, type});
  return out;
}
// Joins two lists, so that one slot can carry a different type word, such as $8001 with its high
// bit set.
std::vector<std::pair<int, uint16_t>> operator+(std::vector<std::pair<int, uint16_t>> a,
                                                 const std::vector<std::pair<int, uint16_t>>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Puts $FF in the high byte of an address, the form in which the searches are given A2 and D0.
constexpr uint32_t sx(uint32_t address) { return 0xFF000000u | address; }

TEST_F(SlotSearchStandInTest, DownwardSearchesFoundAndNone) {
  // D0 is the count minus one. For "top", 2 covers slots 63-61. For "down from slot 10", 5 covers
  // slots 10 down to 5, and slot 5 is the one left free.
  compare({
      {"low, slot 20 free", at::obj_find_free_slot_low, taken(21, 23), 0, 0, 0},
      {"low, none", at::obj_find_free_slot_low, taken(16, 23), 0, 0, 0},
      {"low, none, the last type word negative", at::obj_find_free_slot_low, taken(17, 23) + taken(16, 16, 0x8001), 0,
       0, 0},
      {"high, slot 55 free", at::obj_find_free_slot_high, taken(56, 62), 0, 0, 0},
      {"top, three slots, none", at::obj_find_free_slot_top, taken(61, 63), 0, 2, 0},
      {"down from slot 10, six slots", at::obj_find_free_slot_down, taken(6, 10), sx(slot::address(10)), 5, 0},
  });
}

TEST_F(SlotSearchStandInTest, RangeSearchesFoundAndNone) {
  // The in-range cases start A2 at slot 40 and bound the walk at slot 44. With 40-43 taken, no
  // slot is found before the bound.
  compare({
      {"general, slot 9 free", at::obj_find_free_general_slot, taken(2, 8), 0, 0, 0},
      {"general, none", at::obj_find_free_general_slot, taken(2, 31), 0, 0, 0},
      {"effect, none", at::obj_find_free_effect_slot, taken(48, 63), 0, 0, 0},
      {"in range, start slot free", at::obj_find_free_slot_in_range, {}, sx(slot::address(40)),
       sx(slot::address(44)), 0},
      {"in range, none before the bound", at::obj_find_free_slot_in_range, taken(40, 43), sx(slot::address(40)),
       sx(slot::address(44)), 0},
      {"effect downward, slot 50 free", at::obj_find_free_effect_slot_down, taken(51, 63), 0, 0, 0},
      {"effect downward, none", at::obj_find_free_effect_slot_down, taken(48, 63), 0, 0, 0},
      {"down to, none, the lowest type word negative", at::obj_find_free_slot_down_to,
       taken(11, 15) + taken(10, 10, 0x9000), sx(slot::address(16)), sx(slot::address(10)), 0},
      {"up, the attack slot skipped", at::obj_find_free_slot_up, taken(2, 31), 0, 0, 0},
      {"up, none", at::obj_find_free_slot_up, taken(2, 63), 0, 0, 0},
  });
}

TEST_F(SlotSearchStandInTest, CollectingStopsOnTheCountTheBoundOrNone) {
  // D7 is the number wanted minus one. With slots 2-9 and 11-31 taken, only slot 10 is free: D7 0
  // stops once it is stored, and D7 1 runs on to the bound at slot 32. With only slot 31 free, the
  // find is the last slot before the bound.
  compare({
      {"count spent", at::obj_collect_free_slots, taken(2, 9) + taken(11, 31), sx(slot::address(2)),
       sx(slot::address(32)), 0},
      {"two wanted, one found", at::obj_collect_free_slots, taken(2, 9) + taken(11, 31), sx(slot::address(2)),
       sx(slot::address(32)), 1},
      {"bound reached right after a find", at::obj_collect_free_slots, taken(2, 30), sx(slot::address(2)),
       sx(slot::address(32)), 5},
      {"all free, three wanted", at::obj_collect_free_slots, {}, sx(slot::address(2)), sx(slot::address(32)), 2},
  });
}

}  // namespace VXM_TEST_FILE
}  // namespace
