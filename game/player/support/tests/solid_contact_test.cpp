// Solid objects blocking the player: the span, the choice of the push, and
// the velocity stop.
#include <string>
#include <vector>

#include "support_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Three 16-bit contact flags, read back in the order right, left, above. A push to the left sets
// the right flag, a push to the right sets the left flag, and a push down sets the above flag.
constexpr uint32_t BLOCKED_RIGHT = ram::solid_contact_flags;
constexpr uint32_t BLOCKED_LEFT = ram::solid_contact_flags + 4;
constexpr uint32_t BLOCKED_ABOVE = ram::solid_contact_flags + 12;
constexpr uint32_t BLOCKS = 0x80;  // obj.flags bit 7

// The player at (100, 200) with the 12 x 32 box: L 87, R 95, T 167, B 201.
class SolidTest : public SupportTest {
 protected:
  // Installs the test and stop routines, plus the push, either real or as a recorded stub as
  // real_push_ chooses. Then it puts the player in slot 0 and leaves the solid list empty.
  void SetUp() override {
    SupportTest::SetUp();
    routines({{at::player_solid_test, player_solid_test},
              {at::player_solid_stop, player_solid_stop}});
    // real_push_ is read here, so a subclass must set it before it calls this SetUp.
    if (real_push_) routines({{at::player_solid_push, player_solid_push}});
    else stub(at::player_solid_push);
    install();
    SlotBuilder(0).pos(100, 200).box(12, 32);
    list({});
  }
  bool real_push_ = true;
  // Writes each slot's address as a longword from box_list_solid on, then a zero longword to end
  // the list. With no slots only the terminator is written.
  void list(std::initializer_list<int> slots) {
    uint32_t a = ram::box_list_solid;
    for (int s : slots) { ram_w32(a, slot::address(s)); a += 4; }
    ram_w32(a, 0);
  }
  // Horizontally ox is the centre and ow a half width, so the object spans ox - ow to ox + ow.
  // Vertically oy is the bottom and oh the height, so it spans oy - oh to oy.
  void object(int s, int ox, int oy, int ow, int oh, uint32_t flags = BLOCKS) {
    SlotBuilder(s).pos(ox, oy).box(static_cast<uint32_t>(ow), static_cast<uint32_t>(oh)).flags(flags);
  }
  std::vector<uint16_t> flags() { return {ram16(BLOCKED_RIGHT), ram16(BLOCKED_LEFT), ram16(BLOCKED_ABOVE)}; }
};

// With the push stubbed, each call is recorded with the registers the test routine hands it.
class SolidSpanTest : public SolidTest {
 protected:
  void SetUp() override {
    real_push_ = false;
    SolidTest::SetUp();
  }
};

TEST_F(SolidSpanTest, OverlapUsesTheNarrowSpanWithEdgesIncluded) {
  struct Case { std::string what; int ox, oy, ow, oh; bool pushed; };
  const Case cases[] = {
      {"left edge at R (px - 5)", 105, 190, 10, 20, true},
      {"left edge at px - 4: beyond the span", 106, 190, 10, 20, false},
      {"right edge at L", 77, 190, 10, 20, true},
      {"right edge one left of L", 76, 190, 10, 20, false},
      {"bottom at T", 90, 167, 10, 20, true},
      {"bottom one above T", 90, 166, 10, 20, false},
      {"top at B", 90, 221, 10, 20, true},
      {"top one below B", 90, 222, 10, 20, false},
  };
  // Each case rewrites slot 5 and the list and clears the recorded calls, so the count belongs to
  // that case alone.
  for (const Case& c : cases) {
    object(5, c.ox, c.oy, c.ow, c.oh);
    list({5});
    clear_calls();
    call_on(at::player_solid_test, 0);
    ASSERT_EQ(calls().size(), c.pushed ? 1u : 0u) << c.what;
    if (c.pushed) {
      const CpuBlock& r = calls()[0].cpu;
      EXPECT_EQ(r.d[1] & 0xFFFF, 87u) << "D1 = L";
      // The span as passed: 12 asr 1 + 2 = 8 and 32 + 2 = 34. So L + 8 = 95 = R and B - 34 = 167 =
      // T.
      EXPECT_EQ(r.d[3] & 0xFFFF, 8u) << "D3 = (pw asr 1) + 2";
      EXPECT_EQ(r.d[2] & 0xFFFF, 201u) << "D2 = B";
      EXPECT_EQ(r.d[4] & 0xFFFF, 34u) << "D4 = ph + 2";
      EXPECT_EQ(r.a[2], slot::address(5));
    }
  }
  // Without flags bit 7 an overlapping object is not tested; the list goes on.
  object(5, 90, 190, 10, 20, 0x20);
  // Slot 5 comes first but lacks bit 7, so only slot 6 reaches the push.
  object(6, 90, 190, 10, 20);
  list({5, 6});
  clear_calls();
  call_on(at::player_solid_test, 0);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].cpu.a[2], slot::address(6));
}

// Traced for the first case: right |113 - 87| = 26, left |93 - 95| = 2, bottom |210 - 167| = 43,
// top |170 - 201| = 31. So the player moves left by 2, to x 98. On ties left wins over right,
// bottom and top, and right wins over bottom. When the top gap is the smallest, nothing moves and
// no flag is set.
TEST_F(SolidTest, PushGoesAlongTheSmallestGapWithItsTies) {
  // Gaps as the push computes them: right |ox + ow - L|, left |ox - ow - R|,
  // bottom |oy - T|, top |oy - oh - B|.
  enum Push { LEFT, RIGHT, DOWN, NONE };
  struct Case { std::string what; int ox, oy, ow, oh; Push push; int by; };
  const Case cases[] = {
      {"left gap smallest", 103, 210, 10, 40, LEFT, 2},
      {"right gap smallest", 80, 210, 10, 40, RIGHT, 3},
      {"bottom gap smallest", 91, 170, 20, 40, DOWN, 3},
      {"top gap smallest: nothing", 91, 230, 20, 30, NONE, 0},
      {"left and right equal: left", 91, 210, 4, 40, LEFT, 8},
      {"left and top equal: left", 107, 243, 10, 40, LEFT, 2},
      {"top gap above the bottom gap, left gap smallest: left", 103, 180, 10, 10, LEFT, 2},
      {"top gap above the bottom gap, left and bottom equal: left", 103, 169, 10, 10, LEFT, 2},
      {"right and bottom equal: right", 80, 170, 10, 40, RIGHT, 3},
      {"right side, bottom below the right gap: down", 80, 168, 10, 100, DOWN, 1},
      {"right side, top below the right gap: nothing", 80, 230, 10, 30, NONE, 0},
  };
  for (const Case& c : cases) {
    SlotBuilder(0).pos(100, 200).box(12, 32);
    object(5, c.ox, c.oy, c.ow, c.oh);
    // D1-D4 as the test routine passes them: L, the half span 8, B and the height 34.
    cpu().d[1] = 87;
    cpu().d[3] = 8;
    cpu().d[2] = 201;
    cpu().d[4] = 34;
    // A1 is the player and A2 the object, both in reg()'s form with the top byte set.
    cpu().a[1] = reg(0);
    cpu().a[2] = reg(5);
    // All three words are compared, so each case starts them at 0 and a flag from the previous
    // case cannot carry over.
    for (uint32_t f : {BLOCKED_RIGHT, BLOCKED_LEFT, BLOCKED_ABOVE}) ram_w16(f, 0);
    call(at::player_solid_push);
    std::vector<uint16_t> want{static_cast<uint16_t>(c.push == LEFT), static_cast<uint16_t>(c.push == RIGHT),
                               static_cast<uint16_t>(c.push == DOWN)};
    EXPECT_EQ(flags(), want) << c.what;
    int dx = c.push == LEFT ? -c.by : c.push == RIGHT ? c.by : 0;
    EXPECT_EQ(slot_x(0), 100 + dx) << c.what;
    EXPECT_EQ(slot_y(0), 200 + (c.push == DOWN ? c.by : 0)) << c.what;
    // Because the span registers come back unchanged, the test routine can hand the same span to
    // the next object in its list.
    EXPECT_EQ(cpu().d[1], 87u) << c.what << ": D1-D4 kept";
    EXPECT_EQ(cpu().d[2], 201u) << c.what;
    EXPECT_EQ(cpu().d[3], 8u) << c.what;
    EXPECT_EQ(cpu().d[4], 34u) << c.what;
  }
}

TEST_F(SolidTest, PushesAddUpFromTheSpanBeforeThem) {
  // Object 5 on the right (left gap 2), object 6 overhead (bottom gap 3),
  // both measured from the player's first position.
  object(5, 103, 210, 10, 40);
  object(6, 91, 170, 20, 40);
  list({5, 6});
  // 0x00648000 is pixel 100 with a half-pixel fraction. The two-pixel push leaves 0x00628000, with
  // the fraction untouched.
  SlotBuilder(0).pos(100, 200).box(12, 32).x_fx(0x00648000);
  call_on(at::player_solid_test, 0);
  // The right flag comes from object 5's left push and the above flag from object 6's down push.
  // Both gaps were measured from the same span, so y ends at 200 + 3.
  EXPECT_EQ(flags(), (std::vector<uint16_t>{1, 0, 1}));
  EXPECT_EQ(slot_get(0, obj::x), 0x00628000u) << "pixel word only";
  EXPECT_EQ(slot_y(0), 203);
  // An empty list clears the flags and moves nothing.
  list({});
  // Nothing in the test resets the flags before this call, so the test routine itself clears all
  // three even when the list is empty.
  call_on(at::player_solid_test, 0);
  EXPECT_EQ(flags(), (std::vector<uint16_t>{0, 0, 0}));
  EXPECT_EQ(slot_y(0), 203);
}

// Only a velocity toward a blocked side is zeroed. Right blocked zeroes a positive x velocity,
// left blocked a negative one, and above blocked a negative (rising) y velocity. Other signs and
// the other axis are kept.
TEST_F(SolidTest, StopCancelsOnlyTheVelocityIntoTheObject) {
  struct Case { std::string what; std::vector<uint16_t> set; int32_t x_vel, y_vel, x_after, y_after; };
  const Case cases[] = {
      {"blocked on the right, moving right", {1, 0, 0}, 0x18000, 0x10000, 0, 0x10000},
      {"blocked on the right, moving left", {1, 0, 0}, -0x18000, 0x10000, -0x18000, 0x10000},
      {"blocked on the left, moving left", {0, 1, 0}, -1, -1, 0, -1},
      {"blocked on the left, still", {0, 1, 0}, 0, 0, 0, 0},
      {"blocked above, rising", {0, 0, 1}, 0x18000, -0x40000, 0x18000, 0},
      {"blocked above, falling", {0, 0, 1}, 0, 0x40000, 0, 0x40000},
      {"no flags", {0, 0, 0}, 0x18000, -0x40000, 0x18000, -0x40000},
  };
  for (const Case& c : cases) {
    ram_w16(BLOCKED_RIGHT, c.set[0]);
    ram_w16(BLOCKED_LEFT, c.set[1]);
    ram_w16(BLOCKED_ABOVE, c.set[2]);
    SlotBuilder(0, SlotBuilder::keep).vel(c.x_vel, c.y_vel);
    call_on(at::player_solid_stop, 0);
    EXPECT_EQ(slot_get_signed(0, obj::x_vel), c.x_after) << c.what;
    EXPECT_EQ(slot_get_signed(0, obj::y_vel), c.y_after) << c.what;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
