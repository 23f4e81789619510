#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bridge.h"

namespace {
namespace VXM_TEST_FILE {

constexpr double IN_RATE = 223721;

struct Bridge {
  KabBridge b;
  ~Bridge() { kab_destroy(&b); }
};

KabConfig device_config() {
  KabConfig c;
  kab_config_default(&c);
  c.in_rate = IN_RATE;
  c.out_rate = 48000;
  c.preroll_ms = 200;
  return c;
}

double sine(double period, double amplitude, double frame) { return amplitude * std::sin(2 * M_PI * frame / period); }

// Pushes `frames` stereo frames: left a sine of `period_l`, right of `period_r`.
void push_sines(KabBridge* b, uint64_t& n, int frames, double period_l, double period_r) {
  std::vector<int16_t> buf(2 * size_t(frames));
  for (int i = 0; i < frames; ++i, ++n) {
    buf[2 * i] = int16_t(std::lround(sine(period_l, 16000, double(n))));
    buf[2 * i + 1] = int16_t(std::lround(sine(period_r, 9000, double(n))));
  }
  kab_push(b, buf.data(), frames);
}

// Pulls one frame at a time until the first concealed frame; returns the last
// interpolated frame's left value.
int16_t pull_until_concealing(KabBridge* b) {
  int16_t frame[2] = {0, 0};
  int16_t last_real = 0;
  for (int i = 0; i < 200000 && b->conceal_events == 0; ++i) {
    if (b->started) last_real = frame[0];
    kab_pull(b, frame, 1);
  }
  return last_real;
}

TEST(Conceal, FindsTheSinePeriodAndContinuesTheWave) {
  Bridge br;
  KabConfig cfg = device_config();
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  uint64_t n = 0;
  push_sines(&br.b, n, 46000, 3000, 3000);
  const int16_t last_real = pull_until_concealing(&br.b);
  ASSERT_EQ(br.b.conceal_events, 1u);
  EXPECT_EQ(br.b.loop_period, 3000.0);
  EXPECT_EQ(br.b.concealed_frames, 1u);

  // The loop resumes close to where the reader stopped: the phase of its
  // start lies 1 to 1 + step input frames behind the reader's position.
  double behind = std::fmod(br.b.read_pos - br.b.loop_start, 3000.0);
  if (behind < 0) behind += 3000;
  EXPECT_GE(behind, 1.0 - 1e-9);
  EXPECT_LE(behind, 1.0 + br.b.step + 1e-9);

  const double read_pos = br.b.read_pos;
  const double start_pos = br.b.loop_start + br.b.step;  // after the first concealed frame
  std::vector<int16_t> out(2 * 4000);
  kab_pull(&br.b, out.data(), 4000);
  const double step = br.b.step;
  // The concealed output is the sine, seams included (a whole period loops).
  for (int k = 0; k < 4000; ++k) {
    const double pos = start_pos + step * k;
    ASSERT_NEAR(out[2 * k], sine(3000, 16000, pos), 40.0) << k;
  }
  EXPECT_LT(std::abs(out[0] - last_real), 400);
  EXPECT_EQ(br.b.read_pos, read_pos);  // the reader waits for the input
  EXPECT_EQ(br.b.concealed_frames, 4001u);
  EXPECT_EQ(br.b.underrun_frames, 0u);
}

TEST(Conceal, StereoPeriodComesFromTheLeftChannel) {
  Bridge br;
  KabConfig cfg = device_config();
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  uint64_t n = 0;
  push_sines(&br.b, n, 46000, 3000, 1777);
  pull_until_concealing(&br.b);
  EXPECT_EQ(br.b.loop_period, 3000.0);
  // The right channel is looped with the same period: before the seam it
  // replays its own input from the loop start on.
  const double start_pos = br.b.loop_start + br.b.step;
  std::vector<int16_t> out(2 * 400);
  kab_pull(&br.b, out.data(), 400);
  for (int k = 0; k < 400; ++k) {
    const double pos = start_pos + br.b.step * k;
    ASSERT_NEAR(out[2 * k + 1], sine(1777, 9000, pos), 40.0) << k;
  }
}

TEST(Conceal, LittleHistoryLoopsTheShortestPeriodWithoutSearch) {
  Bridge br;
  KabConfig cfg;
  kab_config_default(&cfg);  // 48 kHz both sides: minP 240, maxP 1,200
  cfg.target_ms = 5;
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  uint64_t n = 0;
  push_sines(&br.b, n, 300, 97, 97);
  pull_until_concealing(&br.b);
  EXPECT_EQ(br.b.loop_period, 240.0);
  EXPECT_EQ(br.b.loop_start, 300.0 - 16 - 1 - 240);
}

TEST(Conceal, SeamIsCrossfadedOnlyWhenTheLoopIsLongerThanTheFade) {
  struct Case {
    double xfade_ms;  // X = 48 frames per ms at 48 kHz; the loop is 240 frames
    bool crossfaded;
  };
  for (const Case& c : {Case{5.0, false}, Case{1.0, true}}) {
    Bridge br;
    KabConfig cfg;
    kab_config_default(&cfg);
    cfg.target_ms = 5;
    cfg.conceal_xfade_ms = c.xfade_ms;
    ASSERT_EQ(kab_init(&br.b, &cfg), 0);
    uint64_t n = 0;
    push_sines(&br.b, n, 300, 97, 97);
    pull_until_concealing(&br.b);
    ASSERT_EQ(br.b.loop_period, 240.0);
    std::vector<int16_t> out(2 * 480);
    double pos = br.b.loop_start + br.b.step;  // after the first concealed frame
    kab_pull(&br.b, out.data(), 480);
    // Without a seam every frame is the plain loop read; with one, the frames
    // near the end of each pass blend in the frame one period earlier.
    int differing = 0;
    for (int k = 0; k < 480; ++k, pos += br.b.step) {
      if (pos >= br.b.loop_start + 240) pos -= 240;
      float v[2];
      kab_sample_at(&br.b, v, pos);
      differing += std::abs(out[2 * k] - std::lround(v[0] * 32768.0)) > 1;
    }
    EXPECT_EQ(differing > 0, c.crossfaded) << c.xfade_ms;
  }
}

TEST(Conceal, RefillResumesAtTheOldReaderPosition) {
  Bridge br;
  KabConfig cfg = device_config();
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  uint64_t n = 0;
  push_sines(&br.b, n, 46000, 3000, 3000);
  pull_until_concealing(&br.b);
  const double read_pos = br.b.read_pos;
  std::vector<int16_t> out(2 * 1024);
  // Input trickles in below the target: the loop keeps serving whole pulls.
  for (int i = 0; i < 3; ++i) {
    push_sines(&br.b, n, 2000, 3000, 3000);
    kab_pull(&br.b, out.data(), 1024);
    EXPECT_EQ(br.b.concealing, 1);
    EXPECT_EQ(br.b.read_pos, read_pos);
  }
  // Once the queue holds the target depth the reader goes on from where it was.
  push_sines(&br.b, n, 12000, 3000, 3000);
  kab_pull(&br.b, out.data(), 1024);
  EXPECT_EQ(br.b.concealing, 0);
  EXPECT_NEAR(br.b.read_pos, read_pos + 1024 * br.b.step, 1e-6);
  EXPECT_EQ(br.b.conceal_events, 1u);
}

TEST(Conceal, InputThatNeverReturnsFadesToSilence) {
  Bridge br;
  KabConfig cfg = device_config();
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  uint64_t n = 0;
  push_sines(&br.b, n, 46000, 3000, 3000);
  pull_until_concealing(&br.b);
  const uint64_t limit = uint64_t(KAB_CONCEAL_LIMIT_MS * 48);
  std::vector<int16_t> out(2 * 1024);
  for (int i = 0; i < 48; ++i) kab_pull(&br.b, out.data(), 1024);  // about one second
  EXPECT_EQ(br.b.concealed_frames, limit);
  EXPECT_GT(br.b.underrun_frames, 0u);
  for (int16_t v : out) ASSERT_EQ(v, 0);

  // New input ends the silence: the loop is heard again, and the queue
  // refilling to the target resumes real playback with a fade-in.
  push_sines(&br.b, n, 12000, 3000, 3000);
  kab_pull(&br.b, out.data(), 1024);
  EXPECT_EQ(br.b.concealing, 0);
  int loud = 0;
  for (int k = 300; k < 1024; ++k) loud += std::abs(out[2 * k]) > 8000;
  EXPECT_GT(loud, 100);
}

TEST(Conceal, ShortGapsWithTricklingInputStayAtFullLevel) {
  Bridge br;
  KabConfig cfg = device_config();
  ASSERT_EQ(kab_init(&br.b, &cfg), 0);
  uint64_t n = 0;
  push_sines(&br.b, n, 46000, 3000, 3000);
  pull_until_concealing(&br.b);
  std::vector<int16_t> out(2 * 1024);
  const uint64_t before = br.b.concealed_frames;
  for (int i = 0; i < 48; ++i) {  // about one second of pulls, each with a little input
    push_sines(&br.b, n, 100, 3000, 3000);
    kab_pull(&br.b, out.data(), 1024);
  }
  EXPECT_EQ(br.b.concealed_frames, before + 48 * 1024);
  EXPECT_EQ(br.b.underrun_frames, 0u);
  int loud = 0;
  for (int k = 0; k < 1024; ++k) loud += std::abs(out[2 * k]) > 8000;
  EXPECT_GT(loud, 200);
}

}  // namespace VXM_TEST_FILE
}  // namespace
