// The split line's bobbing, its speed limit, and the choice of the 32
// colours the split raster effect shows.
#include <vector>

#include "game/testing/game_kit.h"

// Tests three things: the split line's spring toward the rest line at 728.0, the shared clamp that
// holds a 16.16 velocity within plus or minus 0xE000, and which pointer pair the palette picker
// hands to the split palette loader, whose stub only records A0.
void act_splitline_bob();
void act_splitline_clamp();
void act_splitline_pick_palette();
void act_splitline_alt_palette();

namespace {
namespace VXM_TEST_FILE {

constexpr int LINE = 9;
constexpr int32_t REST = 0x02D80000;  // 728.0
// 0.875 in 16.16, the limit that both the bob and the clamp keep.
constexpr int32_t LIMIT = 0xE000;

class SplitLineTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_splitline_bob, act_splitline_bob},
              {at::act_splitline_clamp, act_splitline_clamp},
              {at::act_splitline_pick_palette, act_splitline_pick_palette},
              {at::act_splitline_alt_palette, act_splitline_alt_palette}});
    // The copy is its owner's; here it records the pair it was handed.
    stub(at::actor_load_split_palette, [this] { copied.push_back(g_machine.cpu.a[0]); });
    image();
    install();
  }
  std::vector<uint32_t> copied;
};

TEST_F(SplitLineTest, BobAcceleratesTowardTheRestLineAndLimitsTheSpeed) {
  // Each call adds the distance to the rest line shifted right by 11. So 2048 * 0x10 away gives
  // 0x10, and one unit below floors to -1. The sum is then held to plus or minus LIMIT, so LIMIT -
  // 0x100 plus 0x101 becomes LIMIT.
  struct Case {
    const char* name;
    int32_t y, y_vel, y_vel_after;
  } cases[] = {
      {"at rest line: velocity kept", REST, 0x3000, 0x3000},
      {"above: pulled down", REST - 2048 * 0x10, 0, 0x10},
      {"below: pulled up", REST + 2048 * 0x10, 0x100, 0x100 - 0x10},
      {"one unit below: arithmetic shift gives -1", REST + 1, 0, -1},
      {"exactly the limit is kept", REST - 2048 * 0x100, LIMIT - 0x100, LIMIT},
      {"one over is cut back", REST - 2048 * 0x101, LIMIT - 0x100, LIMIT},
      {"exactly minus the limit is kept", REST + 2048 * 0x100, -LIMIT + 0x100, -LIMIT},
      {"far below: cut to minus the limit", REST + 0x08000000, 0, -LIMIT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotBuilder(LINE).type(300).y_fx(static_cast<uint32_t>(c.y)).y_vel(c.y_vel);
    call_on(at::act_splitline_bob, LINE);
    EXPECT_EQ(slot_get_signed(LINE, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(slot_get_signed(LINE, obj::y), c.y) << "the position is the manager's to move";
  }
}

TEST_F(SplitLineTest, ClampLeavesTheLimitItselfAndNegatesD1ForNegativeValues) {
  // D0 is held to the range -D1 to D1 by signed compares, so INT32_MIN comes back as -LIMIT. D1
  // comes back negated whenever D0 is negative, while zero counts as positive.
  struct Case {
    int32_t d0, d0_after, d1_after;
  } cases[] = {{0, 0, LIMIT},        {LIMIT, LIMIT, LIMIT},     {LIMIT + 1, LIMIT, LIMIT},
               {-1, -1, -LIMIT},     {-LIMIT, -LIMIT, -LIMIT},  {-LIMIT - 1, -LIMIT, -LIMIT},
               {INT32_MIN, -LIMIT, -LIMIT}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d0);
    cpu().d[0] = static_cast<uint32_t>(c.d0);
    cpu().d[1] = LIMIT;
    call(at::act_splitline_clamp);
    EXPECT_EQ(static_cast<int32_t>(cpu().d[0]), c.d0_after);
    EXPECT_EQ(static_cast<int32_t>(cpu().d[1]), c.d1_after);
  }
}

TEST_F(SplitLineTest, TheGlintShowsTheSecondPairOnEightFramesOfEvery64) {
  for (uint16_t frame : {0, 1, 4, 5, 16, 34, 2, 3, 14, 15, 66, 0xFFC2, 0x0012, 0x0022}) {
    SCOPED_TRACE(frame);
    copied.clear();
    // Cleared, because a running palette script stops the copy, as the next test shows.
    ram_w16(ram::palette_scripts, 0);
    ram_w16(ram::frame_counter, frame);
    call(at::act_splitline_pick_palette);
    // For example, 0xFFC2 glints because bits 4 and 5 are clear and bit 1 is set, while 0x0012 has
    // bit 4 set and stays normal.
    const bool glint = (frame & 0x30) == 0 && (frame & 2) != 0;
    EXPECT_EQ(copied, (std::vector<uint32_t>{glint ? rom::SPLITLINE_PALETTE_ALT : rom::SPLITLINE_PALETTE_NORMAL}));
  }
}

TEST_F(SplitLineTest, NothingIsCopiedWhileAPaletteScriptRunsAndTouchAlwaysTakesTheSecondPair) {
  // Frame 2 would glint, but a nonzero script count means nothing is copied; the alternate entry
  // still copies the second pair.
  ram_w16(ram::palette_scripts, 0x0001);
  ram_w16(ram::frame_counter, 2);
  call(at::act_splitline_pick_palette);
  EXPECT_TRUE(copied.empty());
  call(at::act_splitline_alt_palette);
  EXPECT_EQ(copied, (std::vector<uint32_t>{rom::SPLITLINE_PALETTE_ALT}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
