// The HUD's bars and digits: the tiles for given values, the roll-up of the
// shown score, and the port writes of the digits.
#include <string>
#include <vector>

#include "support_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Packs the decimal digits of n into nibbles, lowest digit first, so 12345 becomes $12345 and zero
// gives 0.
uint32_t bcd(uint32_t n) {
  uint32_t v = 0;
  for (int shift = 0; n; n /= 10, shift += 4) v |= (n % 10) << shift;
  return v;
}

class HudTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    routines({{at::hud_draw_health_bar, hud_draw_health_bar},
              {at::hud_update_digits, hud_update_digits},
              {at::hud_lives_to_digits, hud_lives_to_digits},
              {at::hud_score_to_digits, hud_score_to_digits},
              {at::hud_write_digits, hud_write_digits}});
    // The DMA queue routine is stubbed, so its calls are recorded with their registers instead of
    // being run.
    stub(at::dma_queue_transfer);
    install();
    // Digit n's name-table word: $8400 + n, so a wrong nibble shows.
    for (uint32_t n = 0; n < 16; ++n) image().word(rom::HUD_DIGIT_TILE_TABLE + 2 * n, 0x8400 + n);
  }
  // Reads count consecutive words starting at address.
  std::vector<uint16_t> words(uint32_t address, int count) {
    std::vector<uint16_t> v;
    for (int i = 0; i < count; ++i) v.push_back(ram16(address + 2 * i));
    return v;
  }
  // Builds the charge bar row as tile words: the full cells, then the half cells, then the empty
  // ones.
  static std::vector<uint16_t> cells(int full, int half, int empty) {
    std::vector<uint16_t> v(full, 0x804F);
    v.insert(v.end(), half, 0x8050);
    v.insert(v.end(), empty, 0x8051);
    return v;
  }
  // Each health segment takes two tile words, so 8 segments fill the 16 words read back.
  static std::vector<uint16_t> segments(int full, int half, int empty) {
    std::vector<uint16_t> v;
    for (int i = 0; i < full; ++i) v.insert(v.end(), {0x8052, 0x8852});
    for (int i = 0; i < half; ++i) v.insert(v.end(), {0x8052, 0x8853});
    for (int i = 0; i < empty; ++i) v.insert(v.end(), {0x8053, 0x8853});
    return v;
  }
};

TEST_F(HudTest, ChargeAndHealthBarsForGivenValues) {
  struct Case { int charge, hp; std::vector<uint16_t> charge_cells, health; };
  // The charge cells fit charge / 2 half-cells: 31 gives 15 halves, which is 7 full, one half and
  // 8 empty. The health segments fit hp / 4 + 1 halves: 56 gives 15 (7 full and one half), 60
  // gives all 16, 0 still shows one half, and -1 shows none.
  const Case cases[] = {
      {0, 63, cells(0, 0, 16), segments(8, 0, 0)},
      {2, 60, cells(0, 1, 15), segments(8, 0, 0)},
      {4, 56, cells(1, 0, 15), segments(7, 1, 0)},
      {62, 3, cells(15, 1, 0), segments(0, 1, 7)},
      {31, 0, cells(7, 1, 8), segments(0, 1, 7)},
      {10, -1, cells(2, 1, 13), segments(0, 0, 8)},
      {10, 64, cells(2, 1, 13), segments(0, 1, 7)},  // hit points shown modulo 64
  };
  SlotBuilder(slot::PLAYER).type(1);
  for (const Case& c : cases) {
    ram_w16(ram::player_charge, static_cast<uint32_t>(c.charge));
    ram_w16(ram::player_hp, static_cast<uint32_t>(c.hp));
    clear_calls();
    call(at::hud_draw_health_bar);
    std::string what = "charge " + std::to_string(c.charge) + ", hp " + std::to_string(c.hp);
    EXPECT_EQ(words(ram::charge_bar_buffer, 16), c.charge_cells) << what;
    EXPECT_EQ(words(ram::health_bar_buffer, 16), c.health) << what;
    // Each draw queues two transfers, the charge buffer first and the health buffer second, each
    // with its own a6 value.
    ASSERT_EQ(calls().size(), 2u) << what;
    const CpuBlock& a = calls()[0].cpu;
    const CpuBlock& b = calls()[1].cpu;
    EXPECT_EQ(a.d[6] & 0xFFFF, 2u);
    EXPECT_EQ(a.d[7] & 0xFFFF, 16u);
    EXPECT_EQ(a.a[5] & 0xFFFFFF, ram::charge_bar_buffer);
    EXPECT_EQ(a.a[6], 0xB0A8u);
    EXPECT_EQ(b.a[5] & 0xFFFFFF, ram::health_bar_buffer);
    EXPECT_EQ(b.a[6], 0xB128u);
  }
}

TEST_F(HudTest, FullChargeFlashesEveryTwoFramesAndNoPlayerDrawsNothing) {
  SlotBuilder(slot::PLAYER).type(1);
  ram_w16(ram::player_charge, 63);
  ram_w16(ram::player_hp, 63);
  // Frames 0 and 1 show one word and frames 2 and 3 the other, so a full bar alternates every two
  // frames.
  const uint16_t expect[] = {0x803F, 0x803F, 0x804F, 0x804F, 0x803F};
  for (int f = 0; f < 5; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint32_t>(f));
    call(at::hud_draw_health_bar);
    EXPECT_EQ(words(ram::charge_bar_buffer, 16), std::vector<uint16_t>(16, expect[f])) << "frame " << f;
  }
  // Building the player slot with no fields clears it. The draw then leaves the buffer's marker
  // word in place and queues nothing.
  SlotBuilder{slot::PLAYER};  // no player
  ram_w16(ram::charge_bar_buffer, 0x1234);
  clear_calls();
  call(at::hud_draw_health_bar);
  EXPECT_EQ(ram16(ram::charge_bar_buffer), 0x1234u);
  EXPECT_TRUE(calls().empty());
}

TEST_F(HudTest, DigitsShowLivesAndTheShownScoreRollingUp) {
  // Lives and both scores are BCD, so lives $42 turn into the digit words $8404 and $8402.
  ram_w16(ram::lives, 0x0042);
  ram_w32(ram::score, 0x00012345);
  ram_w32(ram::score_shown, 0x00011345);
  for (int frame = 1; frame <= 10; ++frame) {
    call(at::hud_update_digits);
    if (frame < 10) {
      // The shown score climbs by 110 a frame, reaching 12335 after frame 9. The tenth step would
      // give 12445, so it stops at 12345.
      EXPECT_EQ(ram32(ram::score_shown), bcd(11345 + 110 * frame)) << frame;
    }
  }
  EXPECT_EQ(ram32(ram::score_shown), 0x00012345u) << "reached exactly on the tenth frame";
  EXPECT_EQ(words(ram::lives_digits, 2), (std::vector<uint16_t>{0x8404, 0x8402}));
  EXPECT_EQ(words(ram::score_digits, 8),
            (std::vector<uint16_t>{0x8400, 0x8400, 0x8400, 0x8401, 0x8402, 0x8403, 0x8404, 0x8405}));
}

TEST_F(HudTest, RollUpStopsAtTheScoreAndAtTheCap) {
  struct Case { uint32_t shown, score, after; };
  // Worked with the BCD step $110: $800 becomes $910. From $950 one step would pass $1000, and
  // from $890 it meets it exactly; both end on the score.
  const Case cases[] = {
      {0x00000950, 0x00001000, 0x00001000},  // one step would pass the score
      {0x00000890, 0x00001000, 0x00001000},  // reaches it exactly
      {0x00000800, 0x00001000, 0x00000910},
      {0x99999950, 0x99999999, 0x99999999},  // carry out of the eighth digit
      {0x00005000, 0x00001000, 0x00001000},  // above the score: set back to it
  };
  for (const Case& c : cases) {
    ram_w32(ram::score_shown, c.shown);
    ram_w32(ram::score, c.score);
    call(at::hud_score_to_digits);
    EXPECT_EQ(ram32(ram::score_shown), c.after) << std::hex << c.shown;
  }
}

TEST_F(HudTest, WriteDigitsGoesThroughThePortsWithInterruptsMasked) {
  ram_w32(ram::lives_digits, 0x84018402);
  for (int i = 0; i < 8; ++i) ram_w16(ram::score_digits + 2 * i, 0x8400 + i);
  // The interrupt mask starts at level 3 so the test can see that level restored after the writes.
  cpu().sr = 0x2300;
  call(at::hud_write_digits);
  // The lives go out as one longword and the eight score digits as four longwords. The same
  // control word is written at the start and at the end.
  const std::vector<DevAccess> expect = {
      {'W', 0xC00004, 0x8F02},     {'L', 0xC00004, 0x710C0002}, {'L', 0xC00000, 0x84018402},
      {'L', 0xC00004, 0x71140002}, {'L', 0xC00000, 0x84008401}, {'L', 0xC00000, 0x84028403},
      {'L', 0xC00000, 0x84048405}, {'L', 0xC00000, 0x84068407}, {'W', 0xC00004, 0x8F02},
  };
  EXPECT_EQ(log(), expect);
  EXPECT_EQ(cpu().d[0], 7u);
  EXPECT_EQ(cpu().sr & 0x0700, 0x0300u) << "the mask is restored";
}

TEST_F(HudTest, TheDemoChangesNoDigits) {
  // With a nonzero demo flag, the shown score, the lives digits and the ports are all left
  // untouched.
  ram_w16(ram::demo_active, 1);
  ram_w32(ram::score, 0x00001000);
  ram_w32(ram::score_shown, 0);
  ram_w16(ram::lives_digits, 0x1111);
  call(at::hud_update_digits);
  call(at::hud_write_digits);
  EXPECT_EQ(ram32(ram::score_shown), 0u);
  EXPECT_EQ(ram16(ram::lives_digits), 0x1111u);
  EXPECT_TRUE(log().empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
