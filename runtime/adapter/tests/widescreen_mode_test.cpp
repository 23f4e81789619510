/*
 * Tests how widescreen_set_mode parses names, how widescreen_width turns the mode into a frame
 * width, and what a mode change or widescreen_reset clears. Names map to mode 0 for off, 1 for fit
 * and adaptive, and 2 for a width:height ratio. A rejected name keeps the previous mode and ratio.
 * widescreen_width also stores its result in last_width, which reads 320 when mode off returns 0.
 */
#include <cmath>

#include "adapter_test_support.h"

namespace {
namespace VXM_TEST_FILE {

class WidescreenModeTest : public AdapterTest {};

TEST_F(WidescreenModeTest, ModeNamesAcceptedAndRejected) {
  struct Case {
    const char* name;
    int accepted;
    uint32_t mode;
    double ratio;
  };
  // 2147483647:480 is accepted as exactly the largest ratio, while 480:0.0001 (4,800,000) exceeds
  // it. Each number needs digits and nothing else, with digits on both sides of any point, and the
  // whole name must match.
  const Case cases[] = {
      {"off", 1, 0, 16.0 / 9.0},
      {"fit", 1, 1, 16.0 / 9.0},
      {"adaptive", 1, 1, 16.0 / 9.0},
      {"16:9", 1, 2, 16.0 / 9.0},
      {"21:9", 1, 2, 21.0 / 9.0},
      {"2.39:1", 1, 2, 2.39},
      {"2147483647:480", 1, 2, 2147483647.0 / 480.0},  // exactly the limit
      {"16:9x", 0, 0, 0},
      {":9", 0, 0, 0},
      {"16:", 0, 0, 0},
      {"0:9", 0, 0, 0},
      {"-4:3", 0, 0, 0},
      {"abc", 0, 0, 0},
      {"480:0.0001", 0, 0, 0},  // above the limit
      {"nan:1", 0, 0, 0},
      {"4:nan", 0, 0, 0},
      {"inf:1", 0, 0, 0},
      {"1e400:1", 0, 0, 0},  // overflows to infinity
      {"0x10:9", 0, 0, 0},
      {" 16:9", 0, 0, 0},
      {"16: 9", 0, 0, 0},
      // Read as every number of the program: no sign, exponent or bare point.
      {"+16:9", 0, 0, 0},
      {"16:+9", 0, 0, 0},
      {"1e1:9", 0, 0, 0},
      {".5:1", 0, 0, 0},
      {"16.:9", 0, 0, 0},
      {"16,5:9", 0, 0, 0},
      {"16:9:1", 0, 0, 0},
      {"", 0, 0, 0},
      {nullptr, 0, 0, 0},
  };
  for (const Case& c : cases) {
    widescreen_state_init();
    // Starting from 32:9 makes a rejection's unchanged mode and ratio visible.
    ASSERT_EQ(widescreen_set_mode("32:9"), 1);
    const double before = g_widescreen.ratio;
    SCOPED_TRACE(c.name ? c.name : "(null)");
    EXPECT_EQ(widescreen_set_mode(c.name), c.accepted);
    if (c.accepted) {
      EXPECT_EQ(g_widescreen.mode, c.mode);
      // off and fit keep the ratio
      EXPECT_DOUBLE_EQ(g_widescreen.ratio, c.mode == 2 ? c.ratio : before);
      EXPECT_EQ(widescreen_get_mode().on, c.mode != 0 ? 1 : 0);
    } else {
      EXPECT_EQ(g_widescreen.mode, 2u);
      EXPECT_DOUBLE_EQ(g_widescreen.ratio, before);
    }
  }
}

TEST_F(WidescreenModeTest, WidthTable) {
  struct Case {
    const char* mode;
    int w, h;
    int expected;
  };
  // Ratio modes ignore the window and use 224 times the ratio, rounded to nearest and never below
  // 320. Fit uses the window's aspect instead, so 2560 / 1080 x 224 = 530.96 gives 531, and either
  // side zero or negative gives 320. 2147483647 x 1 would exceed int and is capped at 2147483646.
  const Case cases[] = {
      {"off", 1920, 1080, 0},
      {"16:9", 0, 0, 398},      // 224 x 16/9 = 398.2
      {"21:9", 0, 0, 523},      // 522.67
      {"32:9", 0, 0, 796},      // 796.4
      {"4:3", 0, 0, 320},       // 298.7, floored to the base width
      {"1:10", 0, 0, 320},      // tiny ratio
      {"fit", 2560, 1080, 531}, // 530.96
      {"fit", 1920, 1080, 398},
      {"fit", 640, 480, 320},   // 299 before the floor
      {"fit", 1920, 0, 320},    // zero height: the base width
      {"fit", 0, 1080, 320},
      {"fit", -5, 100, 320},
      {"2147483647:480", 0, 0, 1002159035},  // 224 x the largest ratio
      {"fit", 2147483647, 1, 2147483646},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.w) + "x" + std::to_string(c.h));
    widescreen_state_init();
    ASSERT_EQ(widescreen_set_mode(c.mode), 1);
    EXPECT_EQ(widescreen_width(c.w, c.h, 320, 224), c.expected);
    EXPECT_EQ(g_widescreen.last_width, c.expected == 0 ? 320 : c.expected);
  }
}

TEST_F(WidescreenModeTest, HugeWidthIsCappedNotOverflowed) {
  ASSERT_EQ(widescreen_set_mode("2147483647:480"), 1);
  // 480 x 2147483647 / 480 is 2,147,483,647.0, one above the cap. 479 gives 2,143,009,722.7, which
  // rounds to 2,143,009,723 and is kept.
  EXPECT_EQ(widescreen_width(0, 0, 320, 480), 2147483646);  // 2,147,483,647.0 before the cap
  EXPECT_EQ(widescreen_width(0, 0, 320, 479), 2143009723);
}

TEST_F(WidescreenModeTest, NegativeFrameHeightFallsToBaseWidth) {
  ASSERT_EQ(widescreen_set_mode("16:9"), 1);
  // A negative frame height gives the base width instead of a negative product.
  EXPECT_EQ(widescreen_width(0, 0, 320, -224), 320);
  ASSERT_EQ(widescreen_set_mode("2147483647:480"), 1);
  EXPECT_EQ(widescreen_width(0, 0, 320, -480), 320);
}

TEST_F(WidescreenModeTest, SnapshotDroppedOnlyWhenModeOrRatioChanges) {
  // hold sets a snapshot so each call shows whether it was dropped.
  auto hold = [] { g_widescreen.current = &g_widescreen.current_buffer; };
  ASSERT_EQ(widescreen_set_mode("fit"), 1);
  hold();
  EXPECT_EQ(widescreen_set_mode("fit"), 1);
  EXPECT_NE(g_widescreen.current, nullptr);
  EXPECT_EQ(widescreen_set_mode("adaptive"), 1);  // same mode
  EXPECT_NE(g_widescreen.current, nullptr);
  // The ratio stays 16/9 from initialisation, but the mode changes from 1 to 2, which drops the
  // snapshot.
  EXPECT_EQ(widescreen_set_mode("16:9"), 1);  // ratio unchanged, mode changed
  EXPECT_EQ(g_widescreen.current, nullptr);
  hold();
  EXPECT_EQ(widescreen_set_mode("16:9"), 1);
  EXPECT_NE(g_widescreen.current, nullptr);
  EXPECT_EQ(widescreen_set_mode("21:9"), 1);
  EXPECT_EQ(g_widescreen.current, nullptr);
  hold();
  // A rejected name changes nothing, so the snapshot stays.
  EXPECT_EQ(widescreen_set_mode("bad"), 0);
  EXPECT_NE(g_widescreen.current, nullptr);
}

TEST_F(WidescreenModeTest, ResetClearsCaptureButKeepsSettingsAndLogs) {
  WidescreenState& s = g_widescreen;
  ASSERT_EQ(widescreen_set_mode("21:9"), 1);
  ASSERT_EQ(widescreen_set_spawn_range("original"), 1);
  s.last_width = 500;
  s.published = 7;
  s.ring[1].serial = 7;
  s.current = &s.current_buffer;
  s.current_buffer.serial = 7;
  s.edge_shifts = s.spawned = s.frames = s.sprite_overflow = s.terrain_checks = s.terrain_errors = 3;
  s.wave_counter = s.band_counter = 2;
  s.waves[1][2].serial = 2;
  s.bands[2].serial = 2;
  s.wave_hits = s.wave_misses = 4;
  s.spawn_count = 9;
  s.history_count = 5;
  s.last_type[3] = 77;
  // Clears the snapshot, the ring, every counter and the wave and band records. Mode, ratio, spawn
  // range, last_width, spawn count, history count and last_type are kept.
  widescreen_reset();
  EXPECT_EQ(s.current, nullptr);
  EXPECT_EQ(s.ring[1].serial, 0u);
  EXPECT_EQ(s.current_buffer.serial, 0u);
  EXPECT_EQ(s.published + s.edge_shifts + s.spawned + s.frames + s.sprite_overflow + s.terrain_checks +
                s.terrain_errors + s.wave_counter + s.band_counter + s.wave_hits + s.wave_misses,
            0u);
  EXPECT_EQ(s.waves[1][2].serial, 0u);
  EXPECT_EQ(s.bands[2].serial, 0u);
  // Kept:
  EXPECT_EQ(s.mode, 2u);
  EXPECT_DOUBLE_EQ(s.ratio, 21.0 / 9.0);
  EXPECT_STREQ(widescreen_get_spawn_range(), "original");
  EXPECT_EQ(s.last_width, 500);
  EXPECT_EQ(s.spawn_count, 9u);
  EXPECT_EQ(s.history_count, 5u);
  EXPECT_EQ(s.last_type[3], 77);
}

}  // namespace VXM_TEST_FILE
}  // namespace
