/*
 * Tests the KabBridge rate-converting ring through its public calls. Covered are kab_init's
 * refusal order and allocation, and the per-phase filter table. Also covered are the rate
 * controller steering the step toward a target fill, preroll fade-in, hold fade-out and underrun
 * counting in kab_pull, overflow drops in kab_push, and reset and destroy. Tests push constants or
 * a sine and read bridge fields directly after a pull. device_config matches the audio output:
 * 223,721 Hz in, 48,000 Hz out, 200 ms preroll.
 */
#include "bridge.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {
namespace VXM_TEST_FILE {

KabConfig device_config() {
  KabConfig c;
  kab_config_default(&c);
  c.in_rate = 223721;
  c.out_rate = 48000;
  c.preroll_ms = 200;
  return c;
}

// A bridge that is destroyed at scope end.
struct Bridge {
  KabBridge b;
  ~Bridge() { kab_destroy(&b); }
};

// kab_push counts frames, so the buffer holds frames times channels interleaved samples.
void push_constant(KabBridge* b, int16_t value, int frames) {
  std::vector<int16_t> buf(size_t(frames) * size_t(b->config.channels), value);
  kab_push(b, buf.data(), frames);
}

TEST(BridgeInit, RefusalsInOrder) {
  struct Case {
    const char* name;
    int channels, taps, phases;
    double in_rate, out_rate;
    int expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // The first case has both a bad channel count and odd taps and expects 2, so channels are
  // checked first. Codes run 2 channels, 3 taps, 4 phases, 5 rates. The last case gives the
  // smallest accepted sizes: 1 channel, 4 taps, 16 phases.
  const Case cases[] = {
      {"three channels and odd taps: channels first", 3, 3, 512, 48000, 48000, 2},
      {"no channels", 0, 32, 512, 48000, 48000, 2},
      {"odd taps", 2, 31, 512, 48000, 48000, 3},
      {"too few taps", 2, 2, 512, 48000, 48000, 3},
      {"too few phases", 2, 32, 15, 48000, 48000, 4},
      {"zero input rate", 2, 32, 512, 0, 48000, 5},
      {"negative output rate", 2, 32, 512, 48000, -1, 5},
      {"NaN rate", 1, 32, 512, nan, 48000, 5},
      {"smallest accepted", 1, 4, 16, 48000, 48000, 0},
  };
  for (const Case& c : cases) {
    Bridge br;
    KabConfig cfg;
    kab_config_default(&cfg);
    cfg.channels = c.channels;
    cfg.taps = c.taps;
    cfg.phases = c.phases;
    cfg.in_rate = c.in_rate;
    cfg.out_rate = c.out_rate;
    EXPECT_EQ(kab_init(&br.b, &cfg), c.expected) << c.name;
    // A refused init must leave no table or ring allocated.
    if (c.expected != 0) {
      EXPECT_EQ(br.b.table, nullptr) << c.name;
      EXPECT_EQ(br.b.ring, nullptr) << c.name;
    }
  }
  KabConfig cfg;
  kab_config_default(&cfg);
  Bridge br;
  // A null bridge or config is code 1.
  EXPECT_EQ(kab_init(nullptr, &cfg), 1);
  EXPECT_EQ(kab_init(&br.b, nullptr), 1);
}

TEST(BridgeInit, OversizedRingIsRefusedWithoutLeaking) {
  Bridge br;
  KabConfig cfg;
  kab_config_default(&cfg);
  // A latency this large gives a ring size that init refuses with code 7, with nothing left
  // allocated.
  cfg.max_latency_ms = 1e30;
  EXPECT_EQ(kab_init(&br.b, &cfg), 7);
  EXPECT_EQ(br.b.table, nullptr);
  EXPECT_EQ(br.b.ring, nullptr);
}

TEST(BridgeInit, ReinitialisingReleasesTheEarlierArrays) {
  // Under the leak checker an earlier table or ring left behind fails this test.
  Bridge br;
  KabConfig cfg = device_config();
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  kab_config_default(&cfg);
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  // With defaults, cap is 150 ms at 48 frames per ms plus 34, 7,234 frames.
  EXPECT_EQ(br.b.cap, int64_t(150 * 48) + 34);
}

TEST(BridgeInit, DefaultsGiveUnityStepAndDeviceSizesTheRing) {
  Bridge a;
  KabConfig cfg;
  kab_config_default(&cfg);
  ASSERT_EQ(kab_init(&a.b, &cfg), 0);
  // read_pos starts at 15, so the first 15 pushed frames are never counted as unread, as FullRing
  // shows.
  EXPECT_EQ(a.b.step, 1.0);
  EXPECT_EQ(a.b.read_pos, 15.0);
  EXPECT_EQ(a.b.preroll_threshold_ms, 50.0);

  Bridge d;
  cfg = device_config();
  ASSERT_EQ(kab_init(&d.b, &cfg), 0);
  EXPECT_EQ(d.b.cap, 53727);
  EXPECT_EQ(d.b.preroll_threshold_ms, 200.0);
}

TEST(BridgeTable, PhasesHaveUnityGainAndTheDeviceShape) {
  Bridge br;
  KabConfig cfg = device_config();
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  // Every phase's taps sum to 1 within 1e-5, so a constant input passes at its own level.
  for (int p = 0; p < cfg.phases; ++p) {
    double sum = 0;
    for (int j = 0; j < cfg.taps; ++j) sum += br.b.table[p * cfg.taps + j];
    ASSERT_NEAR(sum, 1.0, 1e-5) << "phase " << p;
  }
  const float* p0 = br.b.table;
  EXPECT_NEAR(p0[15], 0.19743, 2e-5);
  EXPECT_NEAR(p0[14], 0.18212, 2e-5);
  EXPECT_NEAR(p0[16], 0.18212, 2e-5);
  EXPECT_EQ(p0[31], 0.0f);
  // Phase 0 peaks at tap 15 with equal neighbours; phase 256 is symmetric about the midpoint of
  // taps 15 and 16.
  const float* p256 = br.b.table + 256 * cfg.taps;
  EXPECT_NEAR(p256[15], 0.19352, 2e-5);
  EXPECT_FLOAT_EQ(p256[15], p256[16]);
  EXPECT_FLOAT_EQ(p256[10], p256[21]);
}

TEST(BridgeRate, FirstPullAtTwiceTheTargetIsSlewLimited) {
  Bridge br;
  KabConfig cfg = device_config();
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  // 22,372 frames is just under 100 ms at 223,721 Hz; the extra 15 cover the frames before
  // read_pos.
  push_constant(&br.b, 0, 22372 + 15);  // fill just under 100 ms
  kab_pull(&br.b, nullptr, 0);
  EXPECT_NEAR(br.b.err_ema, 12.0 / 87.0, 1e-5);
  // adjust moves at most 0.00009 per pull, so step is 223721/48000 (about 4.6609) times 1.00009.
  EXPECT_DOUBLE_EQ(br.b.adjust, 0.00009);
  EXPECT_NEAR(br.b.step, 4.6612736, 1e-6);
  EXPECT_EQ(br.b.started, 0);  // preroll is 200 ms
}

TEST(BridgeRate, DeadBandEdgesAreOutside) {
  struct Case {
    int fill_frames;  // at 48,000 Hz, 48 frames per ms
    bool error_zero;
  };
  // At 48 frames per ms, 49 and 51 ms are 1 ms off and give an error, while 49.5 and 50 ms fall
  // inside the dead band.
  for (const Case& c : {Case{49 * 48, false}, Case{51 * 48, false}, Case{50 * 48 - 24, true}, Case{50 * 48, true}}) {
    Bridge br;
    KabConfig cfg;
    kab_config_default(&cfg);
    ASSERT_EQ(kab_init(&br.b, &cfg), 0);
    push_constant(&br.b, 0, c.fill_frames + 15);
    kab_pull(&br.b, nullptr, 0);
    EXPECT_EQ(br.b.err_ema == 0.0, c.error_zero) << c.fill_frames;
  }
}

TEST(BridgeRate, AdjustIsBoundedAndSlewLimited) {
  Bridge br;
  KabConfig cfg = device_config();
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  push_constant(&br.b, 0, 50000);  // far above the target, never drained
  double prev = 0;
  int reached_at = 0;
  for (int i = 0; i < 200; ++i) {
    kab_pull(&br.b, nullptr, 0);
    // Because adjust moves by at most 0.00009 per pull up to 0.005, reaching the cap takes at
    // least 56 pulls (0.005/0.00009 is about 55.6).
    ASSERT_LE(std::fabs(br.b.adjust - prev), 0.00009 + 1e-15);
    ASSERT_LE(br.b.adjust, 0.005 + 1e-15);
    if (!reached_at && br.b.adjust >= 0.005 - 1e-12) reached_at = i + 1;
    prev = br.b.adjust;
  }
  EXPECT_GT(reached_at, 55);
  EXPECT_NEAR(br.b.adjust, 0.005, 1e-12);
}

TEST(BridgePull, SilentUntilPrerollThenFadesIn) {
  Bridge br;
  KabConfig cfg;
  kab_config_default(&cfg);
  cfg.preroll_ms = 200;  // 9,600 frames at 48 kHz
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  std::vector<int16_t> out(2 * 200);
  // 9,000 frames are below the 9,600-frame preroll, so the pull returns silence and the bridge
  // stays unstarted.
  push_constant(&br.b, 16384, 9000);
  kab_pull(&br.b, out.data(), 100);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(out[i], 0);
  EXPECT_EQ(br.b.started, 0);

  push_constant(&br.b, 16384, 1000);
  kab_pull(&br.b, out.data(), 200);
  EXPECT_EQ(br.b.started, 1);
  // Frame k (from 1) carries k/144 of the level; full level from frame 145.
  for (int k = 1; k <= 143; ++k) {
    ASSERT_NEAR(out[2 * (k - 1)], 16384.0 * k / 144, 1.0) << k;
    ASSERT_EQ(out[2 * (k - 1)], out[2 * (k - 1) + 1]);
  }
  for (int k = 145; k <= 200; ++k) ASSERT_EQ(out[2 * (k - 1)], 16384) << k;
  // pulled counts the 100 silent frames as well as the 200 played ones.
  EXPECT_EQ(br.b.pulled, 300u);
}

TEST(BridgePull, HeldFrameFadesOutAndUnderrunsCountMissingInput) {
  Bridge br;
  KabConfig cfg;
  kab_config_default(&cfg);
  cfg.conceal = 0;
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  push_constant(&br.b, 8192, 2500);
  std::vector<int16_t> out(2 * 4096);
  kab_pull(&br.b, out.data(), 2700);  // past the end of the input
  // The reader stops where the window reaches write_pos.
  const int real = (2500 - 16 - 1) - 15 + 1;  // floor(read_pos) from 15 to 2483
  EXPECT_EQ(br.b.underrun_frames, uint64_t(2700 - real));
  EXPECT_EQ(out[2 * (real - 1)], 8192);
  // After the last real frame the held value fades out over 144 frames, then silence.
  for (int k = 1; k <= 144; ++k) {
    ASSERT_NEAR(out[2 * (real - 1 + k)], 8192.0 * (144 - k) / 144, 1.0) << k;
  }
  for (int k = real + 143; k < 2700; ++k) ASSERT_EQ(out[2 * k], 0);
}

TEST(BridgePush, FullRingDropsTheOldestUnreadFrame) {
  Bridge br;
  KabConfig cfg;
  kab_config_default(&cfg);
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  const int64_t cap = br.b.cap;
  // At most cap - 1 frames stay unread; each further frame drops the oldest, moving read_pos on by
  // one, while pushed counts every frame.
  push_constant(&br.b, 1, int(cap - 1 + 15));  // cap - 1 unread frames
  EXPECT_EQ(br.b.overflow_drops, 0u);
  EXPECT_EQ(br.b.read_pos, 15.0);
  push_constant(&br.b, 1, 10);
  EXPECT_EQ(br.b.overflow_drops, 10u);
  EXPECT_EQ(br.b.read_pos, 25.0);
  EXPECT_EQ(br.b.pushed, uint64_t(cap - 1 + 15 + 10));
}

TEST(BridgePull, ResamplesASineWithoutLoss) {
  Bridge br;
  KabConfig cfg = device_config();
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  const double freq = 1000.0;
  std::vector<int16_t> in(2 * 3732);
  std::vector<int16_t> out(2 * 800);
  uint64_t n = 0;
  double sum_sq = 0;
  int counted = 0;
  // 3,732 input frames and 800 output frames both last about 16.7 ms, and RMS is measured only
  // over the last 60 rounds.
  for (int frame = 0; frame < 120; ++frame) {
    for (int i = 0; i < 3732; ++i, ++n) {
      const int16_t v = int16_t(std::lround(12000 * std::sin(2 * M_PI * freq * double(n) / 223721.0)));
      in[2 * i] = in[2 * i + 1] = v;
    }
    kab_push(&br.b, in.data(), 3732);
    kab_pull(&br.b, out.data(), 800);
    if (frame >= 60) {
      for (int i = 0; i < 800; ++i) sum_sq += double(out[2 * i]) * out[2 * i];
      counted += 800;
    }
  }
  EXPECT_EQ(br.b.underrun_frames, 0u);
  const double rms = std::sqrt(sum_sq / counted);
  // A sine of amplitude 12,000 has RMS 12000/sqrt(2); 1% tolerance.
  EXPECT_NEAR(rms, 12000 / std::sqrt(2.0), 12000 * 0.01);
}

TEST(BridgeLifecycle, NullAndRepeatedCallsAreHarmless) {
  kab_reset(nullptr);
  kab_destroy(nullptr);
  Bridge br;
  KabConfig cfg;
  kab_config_default(&cfg);
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  kab_destroy(&br.b);
  // A second destroy must leave the pointers null.
  kab_destroy(&br.b);
  EXPECT_EQ(br.b.table, nullptr);
  EXPECT_EQ(br.b.ring, nullptr);
  std::vector<int16_t> out(8, 7);
  kab_pull(&br.b, out.data(), 4);  // a destroyed bridge produces nothing
  kab_push(&br.b, out.data(), 4);
}

TEST(BridgeLifecycle, ResetReturnsToNotStartedAndKeepsTheTable) {
  Bridge br;
  KabConfig cfg;
  kab_config_default(&cfg);
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  float* table = br.b.table;
  push_constant(&br.b, 1000, 3000);
  std::vector<int16_t> out(2 * 100);
  kab_pull(&br.b, out.data(), 100);
  ASSERT_EQ(br.b.started, 1);
  KabStats s;
  kab_get_stats(&br.b, &s);
  EXPECT_EQ(s.pushed, 3000u);
  EXPECT_EQ(s.pulled, 100u);
  // Reset keeps the table but clears started, the fill and the statistics, so the next pull is
  // silent until preroll refills.
  kab_reset(&br.b);
  EXPECT_EQ(br.b.table, table);
  EXPECT_EQ(br.b.started, 0);
  EXPECT_EQ(kab_queued_ms(&br.b), 0.0);
  kab_get_stats(&br.b, &s);
  EXPECT_EQ(s.pushed, 0u);
  kab_pull(&br.b, out.data(), 100);
  for (int16_t v : out) ASSERT_EQ(v, 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
