/*
 * Tests the audio output front end on SDL. Fixture tests open the output at 223,721 Hz on SDL's
 * dummy driver and deliver per-frame FM and PSG buffers through audio_deliver_frame. They then
 * check the mixed buffer, the bridge push counter and the delivery statistics. Two end-to-end
 * tests use SDL's disk driver, which plays in real time into a file, to check underrun reporting
 * and the level reaching the device. Run state is reset around each test so counters and switches
 * do not carry over.
 */
#include "audio_output.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "sound_internal.h"
#include "test_support.h"

namespace {
namespace VXM_TEST_FILE {

class AudioOutputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Resetting first drops counters and switch readings left by an earlier test.
    audio_test_reset_run_state();
    // The final 0 keeps an SDL_AUDIODRIVER already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    // The open message is captured for OpenReportsTheBridge to check.
    testing::internal::CaptureStderr();
    ASSERT_EQ(audio_open(223721), 0);
    open_log_ = testing::internal::GetCapturedStderr();
  }
  void TearDown() override {
    audio_test_reset_run_state();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  // Copies the mix buffer so it can be inspected after further calls.
  static std::vector<StereoFrame16> mixed() {
    size_t n = 0;
    const StereoFrame16* m = audio_mix_buffer(&n);
    return std::vector<StereoFrame16>(m, m + n);
  }
  // Only the first counter is used; the tests expect it to fall to 0 on pause or flush.
  static uint64_t pushed() {
    uint64_t p = 0, d = 0;
    audio_bridge_counters(&p, &d);
    return p;
  }
  std::string open_log_;
};

TEST_F(AudioOutputTest, OpenReportsTheBridge) {
  // rfind at position 0 checks that the log starts with this prefix.
  EXPECT_EQ(open_log_.rfind("[audio] DRC bridge: 223721 Hz internal -> ", 0), 0u) << open_log_;
  EXPECT_NE(open_log_.find(" Hz device (preroll 200 ms, conceal on)\n"), std::string::npos);
  EXPECT_EQ(audio_device_open(), 1);
}

TEST_F(AudioOutputTest, FmIsHeldOverThePsgRateFrames) {
  std::vector<StereoFrame16> fm(888);
  for (int i = 0; i < 888; ++i) fm[i] = StereoFrame16{int16_t(i), int16_t(-i)};
  // 888 FM frames are spread over 3,732 PSG-rate frames: output j takes FM frame j*888/3732, so
  // each FM frame is held 4 or 5 times (3732/888 is about 4.2).
  const std::vector<int16_t> psg(3732, 0);
  audio_deliver_frame(1, 0, fm.data(), fm.size(), psg.data(), psg.size());
  const std::vector<StereoFrame16> m = mixed();
  ASSERT_EQ(m.size(), 3732u);
  EXPECT_EQ(m[0].left, 0);
  EXPECT_EQ(m[3731].left, 887);
  EXPECT_EQ(m[3731].right, -887);
  std::vector<int> held(888, 0);
  for (size_t j = 0; j < m.size(); ++j) {
    ASSERT_EQ(m[j].left, int(j * 888 / 3732));
    held[size_t(m[j].left)]++;
  }
  for (int h : held) ASSERT_TRUE(h == 4 || h == 5) << h;
}

TEST_F(AudioOutputTest, PsgDivisorClampAndVolume) {
  struct Case {
    int divisor;
    int volume;
    int16_t fm_left;  // no FM buffer when 0
    int16_t psg;
    int16_t left, right;
  };
  // The expected values show the PSG sample divided with rounding toward zero (-7/8 gives 0, -9/8
  // gives -1), scaled by volume, added to FM and saturated. 32000 + 8000/8 clamps to 32767 while
  // the right side keeps 1000.
  const Case cases[] = {
      {8, 100, 0, -7, 0, 0},           {8, 100, 0, -9, -1, -1},     {8, 100, 32000, 8000, 32767, 1000},
      {1, 100, -32000, -8000, -32768, -8000}, {1, 50, 0, -3, -1, -1}, {1, 0, 0, 1234, 0, 0},
      {4, 100, 0, 400, 100, 100},
  };
  for (const Case& c : cases) {
    audio_set_psg_divisor(c.divisor);
    audio_set_volume(c.volume);
    const StereoFrame16 fm[1] = {{c.fm_left, 0}};
    const int16_t psg[1] = {c.psg};
    audio_deliver_frame(1, 0, c.fm_left ? fm : nullptr, c.fm_left ? 1 : 0, psg, 1);
    const std::vector<StereoFrame16> m = mixed();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].left, c.left) << c.psg << " / " << c.divisor;
    EXPECT_EQ(m[0].right, c.right) << c.psg << " / " << c.divisor;
  }
}

TEST_F(AudioOutputTest, SettersClampOrIgnore) {
  struct VolumeCase {
    int percent, gain;
  };
  // Percent is clamped to 0-100 and mapped to a gain out of 256, truncated: 50 gives 128, 1 gives
  // 2 (from 2.56).
  for (const VolumeCase& c : {VolumeCase{150, 256}, VolumeCase{-5, 0}, VolumeCase{100, 256}, VolumeCase{50, 128},
                              VolumeCase{1, 2}}) {
    audio_set_volume(c.percent);
    EXPECT_EQ(audio_volume_gain(), c.gain) << c.percent;
  }
  audio_set_psg_divisor(5);
  // Divisors outside 1-64 are ignored and the previous value stays.
  for (int bad : {0, 65, -1}) {
    audio_set_psg_divisor(bad);
    EXPECT_EQ(audio_psg_divisor(), 5) << bad;
  }
  audio_set_psg_divisor(64);
  EXPECT_EQ(audio_psg_divisor(), 64);
}

TEST_F(AudioOutputTest, DeliveryIgnoresMissingPsgAndCapsTheFrameCount) {
  const std::vector<int16_t> psg(20000, 16);
  // A null PSG buffer or a zero count is not counted as a flush.
  audio_deliver_frame(1, 1, nullptr, 0, nullptr, 100);
  audio_deliver_frame(1, 1, nullptr, 0, psg.data(), 0);
  AudioDeliveryStats s;
  audio_delivery_stats(&s);
  EXPECT_EQ(s.flushes, 0u);
  audio_deliver_frame(1, 1, nullptr, 0, psg.data(), psg.size());
  audio_delivery_stats(&s);
  EXPECT_EQ(s.flushes, 1u);
  // 20,000 frames exceed the mix capacity, so only AUDIO_MIX_CAPACITY frames are mixed and pushed.
  EXPECT_EQ(s.total_psg_frames, AUDIO_MIX_CAPACITY);
  EXPECT_EQ(pushed(), AUDIO_MIX_CAPACITY);
}

TEST_F(AudioOutputTest, NonRealtimeAndPausedDeliveriesCountButDoNotPush) {
  const std::vector<StereoFrame16> fm(888, StereoFrame16{1, 1});
  const std::vector<int16_t> psg(3732, 8);
  testing::internal::CaptureStderr();
  // Deliveries with 0 in the second argument are counted in the statistics but print nothing and
  // push nothing.
  for (int i = 0; i < 40; ++i) audio_deliver_frame(uint32_t(i), 0, fm.data(), fm.size(), psg.data(), psg.size());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  AudioDeliveryStats s;
  audio_delivery_stats(&s);
  EXPECT_EQ(s.flushes, 40u);
  EXPECT_EQ(s.total_fm_frames, 40u * 888);
  EXPECT_EQ(s.total_psg_frames, 40u * 3732);
  EXPECT_EQ(s.underruns, 0u);
  EXPECT_EQ(pushed(), 0u);

  audio_deliver_frame(41, 1, fm.data(), fm.size(), psg.data(), psg.size());
  EXPECT_EQ(pushed(), 3732u);
  audio_set_running(1);  // already running: the queued audio stays
  EXPECT_EQ(pushed(), 3732u);
  audio_set_running(0);  // pausing discards it
  EXPECT_EQ(pushed(), 0u);
  // While paused, a delivery is counted but not pushed; the total of 43 flushes below includes it.
  audio_deliver_frame(42, 1, fm.data(), fm.size(), psg.data(), psg.size());
  EXPECT_EQ(pushed(), 0u);
  audio_set_running(1);
  audio_deliver_frame(43, 1, fm.data(), fm.size(), psg.data(), psg.size());
  EXPECT_EQ(pushed(), 3732u);
  audio_flush();
  EXPECT_EQ(pushed(), 0u);
  audio_delivery_stats(&s);
  EXPECT_EQ(s.flushes, 43u);
}

TEST_F(AudioOutputTest, ClosedOutputDoesNothing) {
  const std::vector<int16_t> psg(3732, 8);
  audio_deliver_frame(1, 1, nullptr, 0, psg.data(), psg.size());
  audio_close();
  audio_close();
  EXPECT_EQ(audio_device_open(), 0);
  // After close, deliveries are no longer counted, so flushes stays at the 1 from before.
  audio_deliver_frame(2, 1, nullptr, 0, psg.data(), psg.size());
  audio_flush();
  audio_set_running(0);
  AudioDeliveryStats s;
  audio_delivery_stats(&s);
  EXPECT_EQ(s.flushes, 1u);
  EXPECT_EQ(pushed(), 0u);
  EXPECT_EQ(audio_queued_bytes(), 0u);
  // The callback of a closed output writes silence.
  std::vector<uint8_t> stream(64, 0xAA);
  audio_callback(nullptr, stream.data(), int(stream.size()));
  for (uint8_t b : stream) ASSERT_EQ(b, 0);
}

// The device really plays (SDL's file-writing driver runs the callback in
// real time): once the output has run dry past the concealment limit, the
// next delivery after the thirtieth reports an UNDERRUN event.
TEST(AudioDeviceEndToEnd, DryOutputIsReportedAfterTheFirstThirtyDeliveries) {
  TempDir dir;
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", dir.file("device.raw").c_str());
  audio_test_reset_run_state();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "no disk audio driver: " << SDL_GetError();
  testing::internal::CaptureStderr();
  ASSERT_EQ(audio_open(223721), 0);
  const std::vector<int16_t> psg(3732, 800);
  uint32_t frame = 0;
  auto deliver = [&] { audio_deliver_frame(++frame, 1, nullptr, 0, psg.data(), psg.size()); };
  // 13 frames of 3,732 samples are about 217 ms, past the 200 ms preroll; the 900 ms sleep then
  // lets the device run dry.
  for (int i = 0; i < 13; ++i) deliver();  // past the preroll
  std::this_thread::sleep_for(std::chrono::milliseconds(900));
  while (frame < 30) deliver();
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(log.find("UNDERRUN"), std::string::npos) << log;
  testing::internal::CaptureStderr();
  // Leaves 700 ms gaps for up to eight more deliveries until an UNDERRUN line appears, collecting
  // stderr after each.
  for (int tries = 0; tries < 8 && log.find("UNDERRUN") == std::string::npos; ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    deliver();
    log += testing::internal::GetCapturedStderr();
    testing::internal::CaptureStderr();
  }
  testing::internal::GetCapturedStderr();
  audio_close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  AudioDeliveryStats s;
  // Statistics are read before the reset below clears them.
  audio_delivery_stats(&s);
  audio_test_reset_run_state();
  unsigned f = 0, flush = 0, dt = 0, event = 0;
  const size_t at = log.find("[AUDIO-DELIVERY] UNDERRUN");
  ASSERT_NE(at, std::string::npos) << log;
  ASSERT_EQ(std::sscanf(log.c_str() + at, "[AUDIO-DELIVERY] UNDERRUN frame=%u flush=%u dt_us=%u (event %u)", &f, &flush,
                        &dt, &event),
            4)
      << log;
  EXPECT_GE(f, 31u);
  EXPECT_EQ(flush, f - 1);  // flushes completed before this delivery
  EXPECT_GT(dt, 500000u);   // time since the previous delivery
  EXPECT_EQ(event, 1u);
  EXPECT_EQ(s.underruns, 1u);
}

// End to end through SDL's file-writing audio driver: a steady level
// delivered frame by frame comes out of the device at that level.
TEST(AudioDeviceEndToEnd, DiskDriverPlaysTheDeliveredLevel) {
  TempDir dir;
  const std::string out = dir.file("device.raw");
  ScopedEnv driver("SDL_AUDIODRIVER", "disk");
  ScopedEnv file("SDL_DISKAUDIOFILE", out.c_str());
  audio_test_reset_run_state();
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) GTEST_SKIP() << "no disk audio driver: " << SDL_GetError();
  testing::internal::CaptureStderr();
  ASSERT_EQ(audio_open(223721), 0);
  testing::internal::GetCapturedStderr();
  audio_set_psg_divisor(1);
  const std::vector<int16_t> psg(3732, 8000);
  // 13 frames: just over the 200 ms preroll, below the ring's size.
  for (uint32_t f = 0; f < 13; ++f) audio_deliver_frame(f, 1, nullptr, 0, psg.data(), psg.size());
  // The driver writes in real time; wait for about 400 ms of output (a loaded
  // machine may take far longer to produce it).
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (std::chrono::steady_clock::now() < deadline) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(out, ec);
    // 48000*4*4/10 is 76,800 bytes, 400 ms of 48 kHz stereo 16-bit output if the device opened at
    // 48 kHz.
    if (!ec && size >= 48000u * 4 * 4 / 10) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  audio_close();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_test_reset_run_state();

  const std::vector<uint8_t> bytes = read_file(out);
  // At least 100 ms of output must have been written.
  ASSERT_GE(bytes.size(), 48000u * 4 / 10);
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  size_t first = 0;
  while (first < s.size() && s[first] == 0) ++first;
  ASSERT_LT(first, s.size()) << "only silence was played";
  size_t steady = 0, best = 0;
  for (size_t i = first; i + 1 < s.size(); i += 2) {
    // Left and right must match and stay between 0 and 8000, as divisor 1 passes the PSG level
    // unscaled.
    ASSERT_EQ(s[i], s[i + 1]);
    ASSERT_GE(s[i], 0);
    ASSERT_LE(s[i], 8000);
    // Full level within 1%: the rate control follows the callback's timing,
    // and a resampling phase other than the exact one may round a sample down.
    steady = s[i] >= 7920 ? steady + 1 : 0;
    best = std::max(best, steady);
  }
  // Nearly all of the 216 ms delivered comes out at full level.
  EXPECT_GT(best, 48u * 180);
}

}  // namespace VXM_TEST_FILE
}  // namespace
