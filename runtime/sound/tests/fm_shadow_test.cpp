/*
 * Tests the FM shadow path in two layers. ShadowTracker is driven directly with synthetic canon
 * and shadow windows. Silent canon gives no verdict, a correlated window at the right level starts
 * substitution, and a steady level offset calibrates a gain while uncalibrated. Repeated failures
 * during substitution degrade back to canon and double the proof required, up to sixteen windows.
 * The chip tests run mixer_run_frame with tone writes from the event queue, use environment
 * variables to arm the shadow and choose its DAC model, and check the exact substituted samples
 * against a separately run YM3438.
 */
#include "fm_shadow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "chip_write_queue.h"
#include "fm_chip.h"
#include "mixer.h"
#include "psg.h"
#include "sound_internal.h"
#include "test_support.h"

namespace {
namespace VXM_TEST_FILE {

// The tests treat this as the tracker's window length: one feed_window call is one window.
constexpr int WINDOW = 65536;

// Feeds one whole window; each input is a function of the sample index.
void feed_window(ShadowTracker* t, const std::function<float(int)>& canon, const std::function<float(int)>& shadow) {
  for (int i = 0; i < WINDOW; ++i) {
    const float c = canon(i), s = shadow(i);
    // Both channels get the same value, so left and right always agree.
    shadow_tracker_step(t, c, c, s, s);
  }
}

// Swells between 0.1 and 0.3 with a 16384-sample period, four cycles per window, giving a varying
// envelope whose correlation can be measured. It never reaches zero.
float swell(int i) { return 0.2f + 0.1f * std::sin(2.0f * float(M_PI) * float(i) / 16384.0f); }

std::function<float(int)> scaled(float u) {
  // A shadow at u times the canon: correlation 1, level ratio u.
  return [u](int i) { return swell(i) * u; };
}

class ShadowTrackerTest : public ::testing::Test {
 protected:
  void SetUp() override { shadow_tracker_reset(&t); }
  ShadowTracker t{};
};

TEST_F(ShadowTrackerTest, SilenceNeverGivesAVerdict) {
  for (int w = 0; w < 3; ++w) feed_window(&t, [](int) { return 0.0f; }, scaled(1.0f));
  // Even a large level mismatch gives no verdict while the canon is this quiet.
  for (int w = 0; w < 3; ++w) feed_window(&t, [](int) { return 0.001f; }, [](int) { return 0.5f; });
  EXPECT_EQ(t.good_windows, 0u);
  EXPECT_EQ(t.ratio_count, 0u);
  EXPECT_EQ(t.substituting, 0);
  // Nor does it stop a running substitution.
  t.substituting = 1;
  for (int w = 0; w < 4; ++w) feed_window(&t, [](int) { return 0.0f; }, [](int) { return 0.0f; });
  EXPECT_EQ(t.substituting, 1);
  EXPECT_EQ(t.misses, 0);
}

TEST_F(ShadowTrackerTest, OneProvenWindowStartsSubstitution) {
  feed_window(&t, swell, scaled(1.0f));
  EXPECT_EQ(t.substituting, 1);
  EXPECT_EQ(t.calibrated, 0);
  EXPECT_EQ(t.gain, 1.0f);
  EXPECT_EQ(t.points, 0u);
}

TEST_F(ShadowTrackerTest, ConsistentLevelOffsetCalibratesTheGain) {
  // Two windows at ratio 1.3 are only collected. The third sets calibrated and a gain near 1/1.3,
  // but substitution does not start.
  for (int w = 0; w < 2; ++w) feed_window(&t, swell, scaled(1.3f));
  EXPECT_EQ(t.calibrated, 0);
  EXPECT_EQ(t.ratio_count, 2u);
  feed_window(&t, swell, scaled(1.3f));
  EXPECT_EQ(t.calibrated, 1);
  EXPECT_NEAR(t.gain, 1 / 1.3, 1e-3);
  EXPECT_EQ(t.substituting, 0);
  // The gain now applies to what the tracker is fed by the caller; a window
  // at the calibrated level is good.
  feed_window(&t, swell, scaled(1.3f * t.gain));
  EXPECT_EQ(t.substituting, 1);
}

TEST_F(ShadowTrackerTest, FailuresWhileSubstitutingDegradeOnTheThird) {
  struct Case {
    const char* windows;  // g = good, f = fail
    int degraded_at;      // 1-based window index, 0 = never
  };
  // The 'f' windows are at level 0.3. The expectations fit a miss count that each failure raises
  // by one and each good window lowers by one, degrading at three. ffgff goes 1,2,1,2,3, ffgf
  // stops at 2, and fgfgf never passes 1.
  const Case cases[] = {{"fff", 3}, {"ffgff", 5}, {"ffgf", 0}, {"fgfgf", 0}};
  for (const Case& c : cases) {
    shadow_tracker_reset(&t);
    // With calibrated set, off-level windows count as failures instead of being collected for
    // calibration.
    t.calibrated = 1;
    feed_window(&t, swell, scaled(1.0f));
    ASSERT_EQ(t.substituting, 1);
    int degraded = 0;
    for (int i = 0; c.windows[i]; ++i) {
      feed_window(&t, swell, scaled(c.windows[i] == 'g' ? 1.0f : 0.3f));
      if (!degraded && !t.substituting) degraded = i + 1;
    }
    EXPECT_EQ(degraded, c.degraded_at) << c.windows;
    if (c.degraded_at) {
      EXPECT_EQ(std::string(t.degrade_reason),
                "shadow/canon correlation 1.00, level ratio 0.30 (driver variant or unsupported feature)");
      EXPECT_EQ(t.windows_required, 2u);
    }
  }
}

TEST_F(ShadowTrackerTest, EachDegradeDoublesTheProofUpToSixteen) {
  t.calibrated = 1;
  // Good windows required after the first through fifth degrade: doubling from 2 and capped at 16.
  const uint32_t expected[] = {2, 4, 8, 16, 16};
  for (uint32_t want : expected) {
    while (!t.substituting) feed_window(&t, swell, scaled(1.0f));
    for (int i = 0; i < 3; ++i) feed_window(&t, swell, scaled(0.3f));
    ASSERT_EQ(t.substituting, 0);
    EXPECT_EQ(t.windows_required, want);
  }
  // After four or more degrades, 16 good windows are needed.
  for (int i = 0; i < 15; ++i) feed_window(&t, swell, scaled(1.0f));
  EXPECT_EQ(t.substituting, 0);
  feed_window(&t, swell, scaled(1.0f));
  EXPECT_EQ(t.substituting, 1);
}

TEST_F(ShadowTrackerTest, UncorrelatedShadowFailsAtTheRightLevel) {
  t.calibrated = 1;
  // A flat shadow has no correlation with a swelling canon.
  feed_window(&t, swell, [](int) { return 0.2f; });
  EXPECT_EQ(t.good_windows, 0u);
  feed_window(&t, swell, scaled(1.0f));
  EXPECT_EQ(t.substituting, 1);
  feed_window(&t, swell, [](int) { return 0.2f; });
  EXPECT_EQ(t.misses, 1);
}

class ShadowChipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The mixer takes writes from the queue and feeds the shadow, so all three modules' globals
    // are reset around each test.
    fm_shadow_test_reset_run_state();
    evq_test_reset_run_state();
    mixer_test_reset_run_state();
  }
  void TearDown() override {
    fm_shadow_test_reset_run_state();
    evq_test_reset_run_state();
    mixer_test_reset_run_state();
  }
};

TEST_F(ShadowChipTest, SwitchesArmAndChooseTheModel) {
  struct Case {
    const char* shadow;
    const char* ladder;
    int armed;
    int ladder_free;
  };
  // GENESIS_AUDIO_SHADOW arms for "1" or "yes" but not for unset, empty, "0" or "01".
  // GENESIS_FM_LADDER picks the ladder-free model only when exactly "off", with case and trailing
  // space mattering, and the choice is made even when unarmed.
  const Case cases[] = {
      {nullptr, "off", 0, 1}, {"", nullptr, 0, 0},   {"0", nullptr, 0, 0},     {"01", nullptr, 0, 0},
      {"1", nullptr, 1, 0},   {"yes", "off", 1, 1}, {"1", "OFF", 1, 0},       {"1", "off ", 1, 0},
      {"1", "", 1, 0},
  };
  for (const Case& c : cases) {
    fm_shadow_test_reset_run_state();
    ScopedEnv a("GENESIS_AUDIO_SHADOW", c.shadow);
    ScopedEnv b("GENESIS_FM_LADDER", c.ladder);
    testing::internal::CaptureStderr();
    fm_shadow_init();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(fm_shadow_armed(), c.armed) << (c.shadow ? c.shadow : "(unset)");
    EXPECT_EQ(fm_shadow_ladder_free(), c.ladder_free) << (c.ladder ? c.ladder : "(unset)");
    if (c.armed) {
      const std::string dac = c.ladder_free ? "ym3438 ladder-free" : "ym2612 (authentic ladder)";
      EXPECT_EQ(log, "[AUDIO-SHADOW] FM shadow ARMED (DAC=" + dac +
                         "). Canon FM remains authoritative + oracle; substitution only after a proven window.\n");
    } else {
      EXPECT_EQ(log, "");
    }
  }
}

TEST_F(ShadowChipTest, SilentChipsNeverGiveAVerdict) {
  for (const char* ladder : {"on", "off"}) {
    fm_shadow_test_reset_run_state();
    ScopedEnv a("GENESIS_AUDIO_SHADOW", "1");
    ScopedEnv b("GENESIS_FM_LADDER", ladder);
    testing::internal::CaptureStderr();
    mixer_init_chips();
    testing::internal::GetCapturedStderr();
    std::vector<StereoFrame16> fm(4096);
    std::vector<int16_t> psg(16384);
    uint64_t fm_n = 0, psg_n = 0;
    // At 895780 master clocks per frame and 1008 per sample, a frame is about 888.7 samples, so
    // 160 frames cover a little over two windows.
    for (int f = 0; f < 160; ++f) {  // two windows
      mixer_run_frame(895780, fm.data(), fm.size(), &fm_n, psg.data(), psg.size(), &psg_n);
    }
    const ShadowTracker& t = fm_shadow_tracker();
    EXPECT_EQ(t.good_windows, 0u) << ladder;
    EXPECT_EQ(t.ratio_count, 0u) << ladder;
    EXPECT_EQ(t.substituting, 0) << ladder;
    EXPECT_EQ(t.env[0], 0.0f) << ladder;
    EXPECT_EQ(t.env[2], 0.0f) << ladder;
  }
}

TEST_F(ShadowChipTest, SilenceAfterMusicNeitherStopsNorStartsSubstitution) {
  for (const char* ladder : {"on", "off"}) {
    fm_shadow_test_reset_run_state();
    evq_test_reset_run_state();
    ScopedEnv a("GENESIS_AUDIO_SHADOW", "1");
    ScopedEnv b("GENESIS_FM_LADDER", ladder);
    testing::internal::CaptureStderr();
    mixer_init_chips();
    testing::internal::GetCapturedStderr();
    // All tone writes are queued at clock 0, so they apply at the start of the first frame.
    for (auto [port, data] : fm_tone_writes()) evq_push(0, port, data);
    std::vector<StereoFrame16> fm(4096);
    std::vector<int16_t> psg(16384);
    uint64_t fm_n = 0, psg_n = 0;
    int f = 0;
    for (; f < 80 && !fm_shadow_tracker().substituting; ++f)
      mixer_run_frame(895780, fm.data(), fm.size(), &fm_n, psg.data(), psg.size(), &psg_n);
    ASSERT_EQ(fm_shadow_tracker().substituting, 1) << ladder;
    // Key off; the release ends within a frame, then three silent windows.
    evq_push(0, 0, 0x28);
    evq_push(0, 1, 0x00);
    testing::internal::CaptureStderr();
    // About 74 frames fill one window, so this runs three silent windows plus ten frames of
    // margin.
    for (int k = 0; k < 3 * 74 + 10; ++k)
      mixer_run_frame(895780, fm.data(), fm.size(), &fm_n, psg.data(), psg.size(), &psg_n);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << ladder;
    EXPECT_EQ(fm_shadow_tracker().substituting, 1) << ladder;
    EXPECT_EQ(fm_shadow_tracker().misses, 0) << ladder;
    for (uint64_t i = 0; i < fm_n; ++i) ASSERT_EQ(fm[i].left, 0) << ladder;
  }
}

TEST_F(ShadowChipTest, SubstitutedFramesAreTheShadowsFromTheProvingFrame) {
  ScopedEnv a("GENESIS_AUDIO_SHADOW", "1");
  ScopedEnv b("GENESIS_FM_LADDER", "off");
  testing::internal::CaptureStderr();
  mixer_init_chips();
  testing::internal::GetCapturedStderr();
  for (auto [port, data] : fm_tone_writes()) evq_push(0, port, data);

  // The same writes on a chip of our own give the shadow's raw samples.
  opn2::Interface iface;
  // With the ladder off the shadow models a YM3438, and this reference chip receives the same
  // writes to predict its samples.
  opn2::Chip ref(iface, opn2::Variant::YM3438);
  ref.reset();
  for (auto [port, data] : fm_tone_writes()) ref.write(port, data);
  int32_t y_prev[2] = {0, 0};
  // Reproduces the shadow's output filter per channel: scale by 195/256, then y = (58982 x + 6554
  // y_prev) / 65536 with truncating integer division.
  auto next_shadow = [&](int ch_out[2]) {
    int32_t v[2];
    ref.generate(&v[0], &v[1]);
    for (int c = 0; c < 2; ++c) {
      const int32_t x = (v[c] * 195) / 256;
      y_prev[c] = int32_t((58982ll * x + 6554ll * y_prev[c]) / 65536);
      ch_out[c] = y_prev[c];
    }
  };

  std::vector<StereoFrame16> fm(4096);
  std::vector<int16_t> psg(16384);
  uint64_t fm_n = 0, psg_n = 0;
  int switched_at = -1;
  for (int f = 0; f < 100 && switched_at < 0; ++f) {
    mixer_run_frame(895780, fm.data(), fm.size(), &fm_n, psg.data(), psg.size(), &psg_n);
    bool all_shadow = true;
    // The reference is stepped once per FM frame produced, so it advances with the mixer's output
    // whether or not those samples were substituted.
    for (uint64_t i = 0; i < fm_n; ++i) {
      int s[2];
      next_shadow(s);
      all_shadow = all_shadow && fm[i].left == s[0] && fm[i].right == s[1];
    }
    if (fm_shadow_tracker().substituting) {
      switched_at = f;
      // Substitution starts in the frame that completes the proving window, and every sample of
      // that frame is already shadow output.
      EXPECT_TRUE(all_shadow) << "frame " << f;
    } else {
      EXPECT_FALSE(all_shadow) << "frame " << f;  // canon output differs (other filter)
    }
  }
  // 65,536 samples at about 888.7 per frame: the window ends in frame 73.
  EXPECT_EQ(switched_at, 73);
  EXPECT_EQ(fm_shadow_tracker().gain, 1.0f);
}

TEST_F(ShadowChipTest, PendingDegradeIsPrintedOnceEvenWithoutShadowSamples) {
  ScopedEnv a("GENESIS_AUDIO_SHADOW", "1");
  testing::internal::CaptureStderr();
  fm_shadow_init();
  testing::internal::GetCapturedStderr();
  // The reason is written directly, so a degrade is pending without running any window.
  std::snprintf(fm_shadow_tracker().degrade_reason, 160, "why");
  StereoFrame16 frames[4] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}};
  ASSERT_EQ(fm_shadow_pending(), 0u);
  testing::internal::CaptureStderr();
  // Two calls with no shadow samples pending: the message prints once and the frames are left as
  // they were.
  fm_shadow_frame(frames, 4);
  fm_shadow_frame(frames, 4);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[AUDIO-SHADOW] DEGRADED — reverting to canon FM: why\n");
  EXPECT_EQ(frames[3].left, 4);
}

TEST_F(ShadowChipTest, UnarmedShadowLeavesTheCanonAlone) {
  fm_shadow_init();
  ASSERT_EQ(fm_shadow_armed(), 0);
  // Unarmed, writes and clocks reach no shadow chip, so nothing becomes pending and frames pass
  // through unchanged.
  fm_shadow_write(0, 0x28);
  fm_shadow_clock(1008 * 10);
  EXPECT_EQ(fm_shadow_pending(), 0u);
  StereoFrame16 frames[2] = {{5, 6}, {7, 8}};
  fm_shadow_frame(frames, 2);
  EXPECT_EQ(frames[1].right, 8);
}

}  // namespace VXM_TEST_FILE
}  // namespace
