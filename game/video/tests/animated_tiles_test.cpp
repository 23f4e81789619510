// Animated tiles: the scripts' timing, jumps and end entries, and the set-A
// transfer through the port log.
#include "game/common/ram_map.h"
#include "game/video/tests/video_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t SCRIPT = 0x030000;
class AnimatedTilesTest : public VideoTest {
 protected:
  void SetUp() override {
    VideoTest::SetUp();
    replace(at::plane_draw_blocks);
    install();
  }
  void entry(uint32_t at, int16_t w, uint32_t p) {
    rom_w16(at, uint16_t(w));
    rom_w32(at + 2, p);
  }
};

// W = 1 lasts one frame, W = 5 five; a jump shows its target in the same
// frame; an end entry still acts.
TEST_F(AnimatedTilesTest, SetATimingJumpsAndEnd) {
  entry(SCRIPT, 1, 0x111);
  entry(SCRIPT + 6, 5, 0x222);
  entry(SCRIPT + 12, -1, SCRIPT + 30);
  entry(SCRIPT + 30, 3, 0x333);
  entry(SCRIPT + 36, 0, 0x444);
  ram_w32(ram::anim_a_script, SCRIPT);
  ram_w16(ram::anim_a_timer, 0);
  std::vector<uint32_t> dma;
  for (int frame = 0; frame < 12; ++frame) {
    ram_w32(ram::anim_a_dma, 0);
    call(at::plane_anim_a_step);
    dma.push_back(ram32(ram::anim_a_dma));
  }
  EXPECT_EQ(dma, (std::vector<uint32_t>{0x111, 0x222, 0, 0, 0, 0, 0x333, 0, 0, 0x444, 0, 0}));
  EXPECT_EQ(ram32(ram::anim_a_script), 0u);
}

// Stopping set A after a step has reached an entry cancels the transfer
// still pending for the next vertical blank, and the script runs no more.
TEST_F(AnimatedTilesTest, StoppingSetACancelsItsPendingTransfer) {
  entry(SCRIPT, 4, 0x031000);
  entry(SCRIPT + 6, 4, 0x031012);
  ram_w32(ram::anim_a_script, SCRIPT);
  ram_w16(ram::anim_a_timer, 0);
  call(at::plane_anim_a_step);
  ASSERT_EQ(ram32(ram::anim_a_dma), 0x031000u);
  call(at::plane_anim_a_stop);
  EXPECT_EQ(ram32(ram::anim_a_dma), 0u);
  EXPECT_EQ(ram32(ram::anim_a_script), 0u);
  EXPECT_EQ(ram16(ram::anim_a_timer), 0u);
  clear_log();
  for (int frame = 0; frame < 6; ++frame) {
    call(at::plane_anim_a_vblank);
    call(at::plane_anim_a_step);
  }
  EXPECT_TRUE(log().empty()) << "nothing sent";
  EXPECT_EQ(ram32(ram::anim_a_dma), 0u);
}

TEST_F(AnimatedTilesTest, JumpCycleStopsTheStep) {
  entry(SCRIPT, -1, SCRIPT + 6);
  entry(SCRIPT + 6, -1, SCRIPT);
  ram_w32(ram::anim_a_script, SCRIPT);
  ram_w16(ram::anim_a_timer, 0);
  call(at::plane_anim_a_step);
  EXPECT_NE(ram32(ram::anim_a_script), 0u);
}

TEST_F(AnimatedTilesTest, SetBDrawsWithItsDefinitionsAndStops) {
  entry(SCRIPT, 2, 0x5000);
  entry(SCRIPT + 6, 0, 0x6000);
  struct Case { uint32_t defs, expect; } cases[] = {{0, 0xFF8000}, {0xFF9000, 0xFF9000}};
  for (const Case& c : cases) {
    clear_calls();
    ram_w32(ram::anim_b_script, SCRIPT);
    ram_w32(ram::anim_b_defs, c.defs);
    ram_w32(ram::block_defs_ptr, 0xFF8000);
    ram_w16(ram::anim_b_timer, 0);
    for (int frame = 0; frame < 4; ++frame) call(at::plane_anim_b_step);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].cpu.a[0], 0x5000u);
    EXPECT_EQ(calls()[1].cpu.a[0], 0x6000u);
    EXPECT_EQ(calls()[1].cpu.d[1], c.expect);
    EXPECT_EQ(ram32(ram::anim_b_script), 0u);
  }
  call(at::plane_anim_b_stop);
  EXPECT_EQ(ram32(ram::block_defs_ptr), 0u);
  EXPECT_EQ(ram32(ram::anim_b_defs), 0xFF9000u);
}

// A negative entry in set B's script jumps to the script at its long and
// goes on there in the same frame.
TEST_F(AnimatedTilesTest, SetBFollowsAJumpInItsScript) {
  entry(SCRIPT, -1, SCRIPT + 12);
  entry(SCRIPT + 6, 1, 0x7000);  // skipped by the jump
  entry(SCRIPT + 12, 2, 0x5000);
  entry(SCRIPT + 18, 0, 0x6000);
  ram_w32(ram::anim_b_script, SCRIPT);
  ram_w32(ram::anim_b_defs, 0);
  ram_w32(ram::block_defs_ptr, 0xFF8000);
  ram_w16(ram::anim_b_timer, 0);
  call(at::plane_anim_b_step);
  ASSERT_EQ(calls().size(), 1u);
  EXPECT_EQ(calls()[0].cpu.a[0], 0x5000u);
  EXPECT_EQ(ram32(ram::anim_b_script), SCRIPT + 18u);
  EXPECT_EQ(ram16(ram::anim_b_timer), 2u);
  for (int frame = 0; frame < 3; ++frame) call(at::plane_anim_b_step);
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[1].cpu.a[0], 0x6000u);
  EXPECT_EQ(ram32(ram::anim_b_script), 0u);
}

// Set B takes at most 1,000 jumps in one step: a chain of 1,000 still
// draws its entry, a chain of 1,001 stops at its last jump without drawing
// and draws from there in the next frame; a jump cycle never draws.
TEST_F(AnimatedTilesTest, SetBJumpLimitStopsTheStep) {
  struct Case { int jumps; bool cycle; } cases[] = {{1000, false}, {1001, false}, {2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.jumps);
    clear_calls();
    for (int i = 0; i < c.jumps; ++i) {
      const uint32_t next = c.cycle && i == c.jumps - 1 ? SCRIPT : SCRIPT + 6 * uint32_t(i + 1);
      entry(SCRIPT + 6 * uint32_t(i), -1, next);
    }
    const uint32_t last = SCRIPT + 6 * uint32_t(c.jumps);
    entry(last, 2, 0x5000);
    ram_w32(ram::anim_b_script, SCRIPT);
    ram_w32(ram::anim_b_defs, 0);
    ram_w32(ram::block_defs_ptr, 0xFF8000);
    ram_w16(ram::anim_b_timer, 0);
    call(at::plane_anim_b_step);
    if (c.jumps == 1000) {
      ASSERT_EQ(calls().size(), 1u);
      EXPECT_EQ(calls()[0].cpu.a[0], 0x5000u);
      EXPECT_EQ(ram32(ram::anim_b_script), last + 6);
      continue;
    }
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(ram32(ram::anim_b_script), c.cycle ? SCRIPT : last - 6) << "where the last jump taken led";
    EXPECT_EQ(ram16(ram::anim_b_timer), 0xFFFFu) << "the next frame steps again";
    call(at::plane_anim_b_step);
    if (c.cycle) {
      EXPECT_TRUE(calls().empty());
    } else {
      ASSERT_EQ(calls().size(), 1u);
      EXPECT_EQ(calls()[0].cpu.a[0], 0x5000u);
    }
  }
}

TEST_F(AnimatedTilesTest, SetATransferSendsTheDescriptor) {
  const uint16_t desc[] = {0x9400, 0x9310, 0x9680, 0x9500, 0x977F, 0x4000, 0x0002, 0x0001, 0x2000};
  for (int i = 0; i < 9; ++i) rom_w16(0x031000 + 2 * i, desc[i]);
  rom_w16(0x012000, 0xABCD);
  ram_w16(ram::vdp_mode2_shadow, 0x8164);
  ram_w32(ram::anim_a_dma, 0x031000);
  call(at::plane_anim_a_vblank);
  EXPECT_EQ(ram32(ram::anim_a_dma), 0u);
  std::vector<DevAccess> want{w(CTRL, 0x8F02), w(CTRL, 0x8174), w(0xA11100, 0x0100), w(CTRL, 0x9400),
                              w(CTRL + 2, 0x9310), w(CTRL, 0x9680), w(CTRL + 2, 0x9500), w(CTRL, 0x977F),
                              w(CTRL, 0x4000)};
  std::vector<DevAccess> got;
  for (const DevAccess& a : log_words(log()))
    if (a.op == 'W') got.push_back(a);
  ASSERT_GE(got.size(), want.size() + 6);
  EXPECT_EQ(std::vector<DevAccess>(got.begin(), got.begin() + long(want.size())), want);
  EXPECT_EQ(got[want.size()], w(CTRL, 0x0082));
  EXPECT_EQ(got.back(), w(0xC00000, 0xABCD));
  // Nothing pending: no access at all.
  clear_log();
  call(at::plane_anim_a_vblank);
  EXPECT_TRUE(log().empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
