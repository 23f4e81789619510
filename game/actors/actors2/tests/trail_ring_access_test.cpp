// The trail-B ring entries: push at the index, read and fill a number of
// entries back, all within the ring's 16 entries.
#include <array>

#include "game/testing/game_kit.h"

void actor_trail_push_b();
void actor_trail_read_b();
void actor_trail_fill_b();

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t RING = ram::work_buffer + 0x100;  // 130 bytes, guarded on both sides
// The pattern around the ring; any write outside the ring's 130 bytes shows up in expect_guards.
constexpr uint16_t GUARD = 0x5A5A;

class TrailRingAccessTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_trail_push_b, actor_trail_push_b},
              {at::actor_trail_read_b, actor_trail_read_b},
              {at::actor_trail_fill_b, actor_trail_fill_b}});
    image();
    install();
    for (uint32_t a = RING - 32; a < RING + 130 + 32; a += 2) ram_w16(a, GUARD);
    // Word w of entry n holds 0x1000 * w + n, so any read value names its entry and word.
    for (uint32_t n = 0; n < 16; ++n)
      for (uint32_t w = 0; w < 4; ++w) ram_w16(RING + 8 * n + 2 * w, 0x1000 * w + n);
  }
  // The index word sits right after the 16 eight-byte entries, at byte 128.
  static void index(uint16_t v) { ram_w16(RING + 128, v); }
  static void record(std::array<uint16_t, 4> r) {
    // The 0xABCD high words show that only the low words are used or changed.
    for (int i = 0; i < 4; ++i) cpu_d(i) = 0xABCD0000u | r[static_cast<size_t>(i)];
  }
  static uint32_t& cpu_d(int i) { return g_machine.cpu.d[i]; }
  static std::array<uint16_t, 4> entry(int n) {
    std::array<uint16_t, 4> r{};
    for (int w = 0; w < 4; ++w) r[static_cast<size_t>(w)] = ram16(RING + 8 * static_cast<uint32_t>(n) + 2 * static_cast<uint32_t>(w));
    return r;
  }
  static void expect_guards() {
    for (uint32_t a = RING - 32; a < RING; a += 2) EXPECT_EQ(ram16(a), GUARD) << std::hex << a;
    for (uint32_t a = RING + 130; a < RING + 162; a += 2) EXPECT_EQ(ram16(a), GUARD) << std::hex << a;
  }
  void run(uint32_t entry_address) {
    // A3 addresses the ring, with its top byte set.
    g_machine.cpu.a[3] = 0xFF000000u | RING;
    call(entry_address);
  }
};

TEST_F(TrailRingAccessTest, PushWritesTheEntryAtTheIndexWithoutAdvancingIt) {
  // index word -> entry written (the index is masked to the ring).
  struct Case {
    uint16_t index;
    int entry;
  } cases[] = {{0, 0}, {7, 7}, {15, 15}, {16, 0}, {0x0013, 3}, {0xFFFF, 15}, {0x8000, 0}};
  // The entry is index & 15: 0x0013 gives 3, 0xFFFF gives 15 and 0x8000 gives 0. D6 returns the
  // byte offset, 8 * entry.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    index(c.index);
    record({0x0101, 0x0022, 0x0333, 0x0444});
    run(at::actor_trail_push_b);
    EXPECT_EQ(entry(c.entry), (std::array<uint16_t, 4>{0x0101, 0x0022, 0x0333, 0x0444}));
    EXPECT_EQ(ram16(RING + 128), c.index);
    EXPECT_EQ(cpu_d(6) & 0xFFFF, 8u * static_cast<uint32_t>(c.entry));
    expect_guards();
  }
}

TEST_F(TrailRingAccessTest, ReadTakesTheEntryLagEntriesBehindTheIndex) {
  // index, lag -> entry read.
  struct Case {
    uint16_t index, lag;
    int entry;
  } cases[] = {{5, 0, 5}, {5, 2, 3}, {1, 2, 15}, {0, 16, 0}, {0, 17, 15}, {9, 0xFFFF, 10}, {0x0025, 1, 4}};
  // The entry is (index - lag) & 15: 1 - 2 gives 15, 0 - 17 gives 15, 9 - 0xFFFF gives 10 and 0x25
  // - 1 gives 4. D7's low word returns -lag, and its high word is kept.
  for (const Case& c : cases) {
    // One trace value carries both the index and the lag.
    SCOPED_TRACE(c.index * 100000 + c.lag);
    index(c.index);
    cpu_d(4) = 0x77770000u | c.lag;
    cpu_d(7) = 0x12340000u;
    record({0, 0, 0, 0});
    run(at::actor_trail_read_b);
    for (int i = 0; i < 4; ++i)
      EXPECT_EQ(cpu_d(i), 0xABCD0000u | (0x1000u * static_cast<uint32_t>(i) + static_cast<uint32_t>(c.entry))) << i;
    EXPECT_EQ(cpu_d(7), 0x12340000u | static_cast<uint16_t>(-c.lag));
    EXPECT_EQ(cpu_d(6) & 0xFFFF, 8u * static_cast<uint32_t>(c.entry));
    EXPECT_EQ(ram16(RING + 128), c.index);
  }
  // A push and a read with no lag meet on the same entry.
  index(11);
  record({1, 2, 3, 4});
  run(at::actor_trail_push_b);
  cpu_d(4) = 0;
  record({0, 0, 0, 0});
  run(at::actor_trail_read_b);
  // Word 2 of entry 11 now holds the 3 that the push wrote.
  EXPECT_EQ(cpu_d(2) & 0xFFFF, 3u);
}

TEST_F(TrailRingAccessTest, FillWritesTheEntryCountBackFromZeroAndLeavesTheIndex) {
  // count -> entry written.
  struct Case {
    uint16_t count;
    int entry;
  } cases[] = {{0, 0}, {1, 15}, {15, 1}, {16, 0}, {0xFFFF, 1}};
  // The entry is (-count) & 15, whatever the index of 9: 1 gives 15, 0xFFFF gives 1 and 16 gives
  // 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    index(9);
    cpu_d(4) = c.count;
    record({0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD});
    run(at::actor_trail_fill_b);
    EXPECT_EQ(entry(c.entry), (std::array<uint16_t, 4>{0xAAAA, 0xBBBB, 0xCCCC, 0xDDDD}));
    EXPECT_EQ(ram16(RING + 128), 9u);
    EXPECT_EQ(cpu_d(6) & 0xFFFF, 8u * static_cast<uint32_t>(c.entry));
    expect_guards();
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
