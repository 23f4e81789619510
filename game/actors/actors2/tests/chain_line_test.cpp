// The chain stretched between two points.
#include "game/testing/game_kit.h"

void actor_trail_entry_a();
void actor_chain_place_line();
void actor_chain_spread();
void actor_chain_line_angle();

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t LIST = ram::work_buffer;  // the ChainLineList the caller passes in A0
// The first segment slot. The list's offsets reach the later slots from here.
constexpr int FIRST = 44;

class ChainLineTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_trail_entry_a, actor_trail_entry_a},
              {at::actor_chain_place_line, actor_chain_place_line},
              {at::actor_chain_spread, actor_chain_spread},
              {at::actor_chain_line_angle, actor_chain_line_angle}});
    stand_in_services(SVC_MATHS);
    image();
    install();
  }
  // n segments in slots FIRST.., the end slot after them.
  static void list(uint16_t n) {
    ram_w32(LIST, 0xFF000000u | slot::address(FIRST));
    ram_w16(LIST + 4, n);
    for (int k = 0; k <= n; ++k) ram_w16(LIST + 6 + 2 * k, static_cast<uint32_t>(k * 128));
  }
  // The upper words are filled with junk, so the test shows that only the low words are read. The
  // end point then comes back sign-extended in D2 and D3.
  void place(int16_t x0, int16_t y0, int16_t x1, int16_t y1) {
    CpuBlock& c = cpu();
    c.d[0] = 0x55550000u | static_cast<uint16_t>(x0);
    c.d[1] = 0x66660000u | static_cast<uint16_t>(y0);
    c.d[2] = 0x77770000u | static_cast<uint16_t>(x1);
    c.d[3] = 0x88880000u | static_cast<uint16_t>(y1);
    c.a[0] = LIST;
    call(at::actor_trail_entry_a);
  }
  static int16_t sx(int k) { return static_cast<int16_t>(ram16(slot::address(FIRST + k) + obj::x)); }
  static int16_t sy(int k) { return static_cast<int16_t>(ram16(slot::address(FIRST + k) + obj::y)); }
  static int16_t angle(int k) { return static_cast<int16_t>(ram16(slot::address(FIRST + k) + segment::angle)); }
};

// Each step is the span divided by n and truncated, and the end slot sits exactly on the end
// point. For example, 10 / 3 = 3 puts the segments at 3, 6 and 9 with the end slot at 10. The last
// case spans $7FFF, the widest span that fits in a word, which gives steps of $3FFF.
TEST_F(ChainLineTest, SegmentsAtTruncatedStepsAndTheEndSlotOnTheEndPoint) {
  // direction from the stand-in: 0 along +x, 16 along +y; angle = 64 - 4 x direction.
  struct Case {
    int16_t x0, y0, x1, y1;
    uint16_t n;
    std::vector<std::pair<int16_t, int16_t>> at;  // n segments, then the end slot
    int16_t angle;
  } cases[] = {
      {0, 0, 10, 0, 3, {{3, 0}, {6, 0}, {9, 0}, {10, 0}}, 64},
      {0, 0, -10, 0, 3, {{-3, 0}, {-6, 0}, {-9, 0}, {-10, 0}}, -64},
      {40, 40, 40, 40, 2, {{40, 40}, {40, 40}, {40, 40}}, 64},
      {5, 0, 5, -20, 4, {{5, -5}, {5, -10}, {5, -15}, {5, -20}}, -128},
      {100, 50, 107, 57, 1, {{107, 57}, {107, 57}}, 32},
      {-0x4000, 0, 0x3FFF, 0, 2, {{-0x4000 + 0x3FFF, 0}, {-0x4000 + 2 * 0x3FFF, 0}, {0x3FFF, 0}}, 64},
  };
  for (const Case& c : cases) {
    // All six slots are preset with the x fraction $1234. That covers up to four segments plus the
    // end slot, and it lets the test check that only the whole-pixel words are written.
    for (int k = 0; k < 6; ++k) SlotBuilder(FIRST + k).type(60).x_fx(0x00011234);
    list(c.n);
    place(c.x0, c.y0, c.x1, c.y1);
    for (size_t k = 0; k < c.at.size(); ++k) {
      EXPECT_EQ(sx(static_cast<int>(k)), c.at[k].first) << c.x1 << "," << c.y1 << " slot " << k;
      EXPECT_EQ(sy(static_cast<int>(k)), c.at[k].second) << c.x1 << "," << c.y1 << " slot " << k;
      EXPECT_EQ(angle(static_cast<int>(k)), c.angle) << c.x1 << "," << c.y1 << " slot " << k;
    }
    EXPECT_EQ(ram16(slot::address(FIRST) + obj::x + 2), 0x1234u) << "fractions untouched";
    EXPECT_EQ(cpu().a[3], static_cast<uint32_t>(static_cast<int32_t>(c.angle)));
    EXPECT_EQ(cpu().d[2], static_cast<uint32_t>(static_cast<int32_t>(c.x1))) << "the end point, sign-extended";
    EXPECT_EQ(cpu().d[3], static_cast<uint32_t>(static_cast<int32_t>(c.y1)));
    // D0 and D1 come back with the last segment's position (index n - 1), not the end slot's.
    EXPECT_EQ(static_cast<int16_t>(cpu().d[0]), c.at[c.n - 1].first) << "the last segment's position";
    EXPECT_EQ(static_cast<int16_t>(cpu().d[1]), c.at[c.n - 1].second);
    EXPECT_EQ(cpu().a[0], LIST + 6 + 2 * (c.n + 1u)) << "past the list";
  }
}

TEST_F(ChainLineTest, LineAngleChangesOnlyA3AndBiasesThePoints) {
  CpuBlock& c = cpu();
  uint32_t regs[8] = {0x1000FFF0, 0x20000010, 0x30000030, 0x40000010, 4, 5, 6, 7};
  for (int i = 0; i < 8; ++i) c.d[i] = regs[i];
  for (int i = 0; i < 7; ++i) c.a[i] = 0x00A00000u + static_cast<uint32_t>(i);
  call(at::actor_chain_line_angle);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c.d[i], regs[i]) << "D" << i;
  for (int i = 0; i < 7; ++i) {
    if (i == 3) continue;
    EXPECT_EQ(c.a[i], 0x00A00000u + static_cast<uint32_t>(i)) << "A" << i;
  }
  EXPECT_EQ(c.a[3], 64u) << "from (-16, 16) to (48, 16): along +x";
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].cpu.d[6] & 0xFFFF, 0x3FF0u);
  EXPECT_EQ(calls()[0].cpu.d[7] & 0xFFFF, 0x4010u);
  EXPECT_EQ(calls()[0].cpu.d[4] & 0xFFFF, 0x4030u);
  EXPECT_EQ(calls()[0].cpu.d[5] & 0xFFFF, 0x4010u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
