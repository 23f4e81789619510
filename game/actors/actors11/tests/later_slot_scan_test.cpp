// The scan for a used slot after the running object.
#include "spawner_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class LaterSlotScanTest : public SpawnerTest {
 protected:
  void SetUp() override {
    SpawnerTest::SetUp();
    use();
  }
};

// Builds the A-register form of a slot address, 0xFF in the top byte, as the scan returns it in
// A2.
constexpr uint32_t sx(int slot) { return 0xFF000000u | slot::address(slot); }

struct ScanCase {
  const char* name;
  int caller;
  std::vector<std::pair<int, uint16_t>> used;  // slot, type word
  bool found;
  uint32_t a2;
  // Expected N, Z and V after the call; C and X must both equal found.
  uint16_t nzv;  // N, Z and V on return
};

TEST_F(LaterSlotScanTest, AnswersCarryForTheFirstUsedLaterSlot) {
  // The general scan from a caller does not reach slot 32, while callers 31 and 50 test just the
  // next slot; when the general scan runs out A2 equals D0's 0xFFFFD000 with Z set, but a failed
  // single test leaves A2 one slot past the one tested, e.g. sx(52) for caller 50, with Z clear.
  const ScanCase cases[] = {
      {"next slot used", 2, {{3, 187}}, true, sx(3), 0},
      {"earlier and own slot do not count", 5, {{2, 9}, {4, 9}, {5, 9}}, false, 0xFFFFD000, SR_Z},
      {"first of several", 5, {{9, 40}, {12, 41}}, true, sx(9), 0},
      {"type with bit 15 still counts", 5, {{20, 0x8001}}, true, sx(20), SR_N},
      {"last general slot tests the attack slot", 31, {{32, 1}}, true, sx(32), 0},
      {"last general slot, attack slot free", 31, {}, false, sx(33), 0},
      {"attack slot past the first test is not looked at", 30, {{32, 1}, {40, 1}}, false, 0xFFFFD000, SR_Z},
      {"effect-pool caller tests one slot: used", 50, {{51, 85}}, true, sx(51), 0},
      {"effect-pool caller tests one slot: free", 50, {{52, 85}}, false, sx(52), 0},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    for (int s = 0; s < 64; ++s) ram_w16(slot::address(s), 0);
    for (auto [slot, type] : c.used) ram_w16(slot::address(slot), type);
    // The caller's own slot is made used, so a scan that started at the caller would answer found.
    ram_w16(slot::address(c.caller), 77);
    // Distinct register values show that only D0 and A2 change.
    for (int i = 0; i < 8; ++i) tr_d(i) = 0x11110000u + i;
    tr_a(1) = sx(c.caller);
    tr_a(3) = 0x00ABCDEF;
    // X and C start opposite to the expected answer, so the routine must set or clear them itself.
    cpu().sr = static_cast<uint16_t>(0x2700 | (c.found ? 0 : (SR_X | SR_C)));
    const RamSnapshot before = ram_snapshot();
    call(at::actor_find_used_slot_after);
    EXPECT_EQ(carry(), c.found);
    EXPECT_EQ(extend(), c.found);
    EXPECT_EQ(cpu().sr & (SR_N | SR_Z | SR_V), c.nzv);
    EXPECT_EQ(tr_a(2), c.a2);
    EXPECT_EQ(tr_d(0), 0xFFFFD000u);
    for (int i = 1; i < 8; ++i) EXPECT_EQ(tr_d(i), 0x11110000u + i) << "d" << i;
    EXPECT_EQ(tr_a(1), sx(c.caller));
    EXPECT_EQ(tr_a(3), 0x00ABCDEFu);
    // Only the stack below the caller's frame may change.
    EXPECT_TRUE(ram_changes_outside(before, {{0xFFFD00, 0xFFFE00}}).empty());
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
