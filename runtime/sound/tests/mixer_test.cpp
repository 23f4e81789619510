/*
 * Runs the mixer one frame at a time and checks sample counts, the order and clocks at which
 * queued chip writes are applied, output buffer limits, and the environment switches that turn
 * parts of the mixing off. Each test starts from reset event-queue, mixer and FM-shadow state,
 * with GENESIS_AUDIO_APPLIEDDUMP pointing at a temporary file. Tests push writes with
 * evq_push(clock, port, data), call run_frame, and then read the dump back through applied().
 * Ports 0 to 3 appear in the dump as FM p0 to p3, and port 4 appears as PSG.
 */
#include "mixer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "fm_chip.h"
#include "fm_shadow.h"
#include "psg.h"
#include "sound_internal.h"
#include "test_support.h"

namespace {
namespace VXM_TEST_FILE {

// Frame length in chip clocks. Writes with clocks past it are carried into the next frame. 895,780
// / 240 is 3,732 with 100 left over, and 895,780 / 1,008 is 888 with 676 left over.
constexpr uint32_t L = 895780;

// One parsed dump line: the chip and port that took the byte, the byte itself, and the
// frame-relative clock at which it was applied.
struct Applied {
  std::string chip;  // "PSG" or "FM p<n>"
  unsigned data;
  uint32_t cycle;
};

class MixerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    evq_test_reset_run_state();
    mixer_test_reset_run_state();
    fm_shadow_test_reset_run_state();
    dump_path_ = dir_.file("applied.txt");
    // The ScopedEnv keeps the dump path set for the whole test and restores the old value when the
    // fixture is destroyed.
    dump_env_ = std::make_unique<ScopedEnv>("GENESIS_AUDIO_APPLIEDDUMP", dump_path_.c_str());
    mixer_init_chips();
  }
  void TearDown() override {
    mixer_test_reset_run_state();
    evq_test_reset_run_state();
  }

  // Capacities default to the full vector sizes. Smaller values cap how many samples one frame may
  // drain.
  void run_frame(uint64_t fm_capacity = 4096, uint64_t psg_capacity = 16384) {
    mixer_run_frame(L, fm_.data(), fm_capacity, &fm_n_, psg_.data(), psg_capacity, &psg_n_);
  }
  // Applied writes per frame, read back from the applied dump.
  std::vector<std::vector<Applied>> applied() {
    // Closed before reading so that every written line is in the file.
    mixer_dump_close();
    const std::vector<uint8_t> bytes = read_file(dump_path_);
    std::istringstream in(std::string(bytes.begin(), bytes.end()));
    std::vector<std::vector<Applied>> frames;
    std::string line;
    while (std::getline(in, line)) {
      unsigned long f;
      unsigned port, data, cyc, pi;
      Applied a;
      if (std::sscanf(line.c_str(), "f=%lu APP PSG $%X cyc=%u pi=%u", &f, &data, &cyc, &pi) == 4) {
        a = Applied{"PSG", data, cyc};
      } else if (std::sscanf(line.c_str(), "f=%lu APP FM  p%u $%X cyc=%u pi=%u", &f, &port, &data, &cyc, &pi) == 5) {
        a = Applied{"FM p" + std::to_string(port), data, cyc};
      } else {
        ADD_FAILURE() << "bad dump line: " << line;
        continue;
      }
      // Frame numbers come from the f= field, so frames the dump never names stay empty, and a
      // lone frame 5 would give six entries.
      if (frames.size() <= f) frames.resize(f + 1);
      frames[f].push_back(a);
    }
    return frames;
  }

  TempDir dir_;
  std::string dump_path_;
  std::unique_ptr<ScopedEnv> dump_env_;
  std::vector<StereoFrame16> fm_ = std::vector<StereoFrame16>(4096);
  std::vector<int16_t> psg_ = std::vector<int16_t>(16384);
  uint64_t fm_n_ = 0, psg_n_ = 0;
};

TEST_F(MixerTest, EmptyFramesGiveTheExactSampleCounts) {
  uint64_t fm_total = 0;
  for (int f = 0; f < 20; ++f) {
    run_frame();
    // The 676-clock FM leftover carries from frame to frame, so some frames give 889. The PSG
    // always gives 3,732, because its 100-clock remainder is dropped.
    EXPECT_TRUE(fm_n_ == 888 || fm_n_ == 889) << fm_n_;
    EXPECT_EQ(psg_n_, 3732u);
    fm_total += fm_n_;
  }
  // 20 × 895,780 / 1,008 = 17,773, so across the frames no FM clock is lost.
  EXPECT_EQ(fm_total, uint64_t(20) * L / 1008);
  EXPECT_EQ(psg_accumulator(), 0u);
}

TEST_F(MixerTest, ReplaysInTimeOrderAndCarriesLateWrites) {
  // Frame 0: a 68000 write at 200 queued before a Z80 write at 100; one
  // write past the frame end; an address/data pair straddling the end; a
  // trailing address write with no data.
  chip_frame_count = 0;
  // Pushed out of clock order. Replay sorts by clock, so the write at 100 is applied first.
  evq_push(200, 4, 0x9F);
  evq_push(100, 4, 0xBF);
  // Lands in frame 1 at 895,900 − 895,780 = 120.
  evq_push(895900, 4, 0xDF);
  // The address is inside the frame but its data is past the end, so both are applied in frame 1
  // at the data's clock, 895,800 − 895,780 = 20.
  evq_push(895700, 0, 0x30);
  evq_push(895800, 1, 0x71);
  evq_push(300, 2, 0x40);  // takes its data write's clock, 301
  evq_push(301, 3, 0x7F);
  evq_push(600, 0, 0x28);  // last in-frame event, its data never comes
  run_frame();
  // Frame 1: its own write at 5,000.
  chip_frame_count = 1;
  evq_push(5000, 4, 0xFF);
  run_frame();
  // Puts the shared global back, since SetUp does not reset it.
  chip_frame_count = 0;

  const auto frames = applied();
  ASSERT_EQ(frames.size(), 2u);
  const std::vector<std::pair<std::string, uint32_t>> f0 = {
      {"PSG", 100}, {"PSG", 200}, {"FM p2", 301}, {"FM p3", 301}};
  ASSERT_EQ(frames[0].size(), f0.size());
  for (size_t i = 0; i < f0.size(); ++i) {
    EXPECT_EQ(frames[0][i].chip, f0[i].first) << i;
    EXPECT_EQ(frames[0][i].cycle, f0[i].second) << i;
  }
  // The trailing address write moves with clock 0, the pair keeps its order
  // at 20, the late PSG write lands at 120, all before the frame's own write.
  const std::vector<std::pair<std::string, uint32_t>> f1 = {
      {"FM p0", 0}, {"FM p0", 20}, {"FM p1", 20}, {"PSG", 120}, {"PSG", 5000}};
  ASSERT_EQ(frames[1].size(), f1.size());
  for (size_t i = 0; i < f1.size(); ++i) {
    EXPECT_EQ(frames[1][i].chip, f1[i].first) << i;
    EXPECT_EQ(frames[1][i].cycle, f1[i].second) << i;
  }
  // The held address from clock 600 comes first, then the straddling pair in queue order.
  EXPECT_EQ(frames[1][0].data, 0x28u);
  EXPECT_EQ(frames[1][1].data, 0x30u);
  EXPECT_EQ(frames[1][2].data, 0x71u);
}

TEST_F(MixerTest, EqualClocksKeepQueueOrder) {
  // Forty writes share one clock. The low four bits repeat the push index modulo 16, so any
  // reordering shows up at some position.
  for (uint8_t d = 0; d < 40; ++d) evq_push(3000, 4, uint8_t(0x80 | (d & 0x0F)));
  run_frame();
  const auto frames = applied();
  ASSERT_EQ(frames.size(), 1u);
  ASSERT_EQ(frames[0].size(), 40u);
  for (unsigned d = 0; d < 40; ++d) EXPECT_EQ(frames[0][d].data, 0x80u | (d & 0x0F));
}

TEST_F(MixerTest, SmallCapacityKeepsTheRestForTheNextFrame) {
  // All tone writes at clock 0, so the reference frame carries audible FM to compare against.
  for (auto [port, data] : fm_tone_writes()) evq_push(0, port, data);
  // Reference: the whole first frame at once.
  std::vector<uint8_t> fm_state(fm_section_save(nullptr, 0));
  fm_section_save(fm_state.data(), fm_state.size());
  std::vector<uint8_t> psg_state(psg_section_save(nullptr, 0));
  psg_section_save(psg_state.data(), psg_state.size());
  std::vector<uint8_t> queue(evq_section_save(nullptr, 0));
  evq_section_save(queue.data(), queue.size());
  run_frame();
  const std::vector<StereoFrame16> whole(fm_.begin(), fm_.begin() + long(fm_n_));
  const uint64_t whole_psg = psg_n_;

  ASSERT_EQ(fm_section_load(fm_state.data(), fm_state.size()), 1);
  ASSERT_EQ(psg_section_load(psg_state.data(), psg_state.size()), 1);
  ASSERT_EQ(evq_section_load(queue.data(), queue.size()), 1);
  // 100 FM frames at 4 bytes per StereoFrame16 must match the reference byte for byte.
  run_frame(100, 1000);
  EXPECT_EQ(fm_n_, 100u);
  EXPECT_EQ(psg_n_, 1000u);
  EXPECT_EQ(std::memcmp(fm_.data(), whole.data(), 100 * 4), 0);
  run_frame();
  // The 2,732 held PSG samples come out ahead of this frame's 3,732, giving 3,732 − 1,000 + 3,732
  // = 6,464.
  EXPECT_EQ(psg_n_, whole_psg - 1000 + 3732);
  ASSERT_GE(fm_n_, whole.size() - 100);
  EXPECT_EQ(std::memcmp(fm_.data(), whole.data() + 100, (whole.size() - 100) * 4), 0);
}

TEST_F(MixerTest, MissingBuffersDrainOnlyWhatHasABuffer) {
  // Starts at 7 to show that the counts are written even when nothing is drained.
  uint64_t fm_n = 7, psg_n = 7;
  mixer_run_frame(L, nullptr, 4096, &fm_n, psg_.data(), 16384, &psg_n);
  EXPECT_EQ(fm_n, 0u);
  EXPECT_EQ(psg_n, 3732u);
  EXPECT_GE(fm_pending(), 888u);  // kept for a later drain
  // The FM from both frames drains here, while this frame's PSG has no buffer and stays pending.
  mixer_run_frame(L, fm_.data(), 4096, nullptr, nullptr, 0, nullptr);
  EXPECT_EQ(fm_pending(), 0u);
  EXPECT_EQ(psg_pending(), 3732u);
}

// Same fixture under its own suite name, for the tests that set GENESIS_MIXER_* switches.
class MixerSwitchTest : public MixerTest {};

TEST_F(MixerSwitchTest, NoSpreadReplaysLateWritesInTheirFrame) {
  // With no_spread set, late writes run in their own frame at their own clock. The mixer prints
  // every switch's setting to stderr.
  ScopedEnv sw("GENESIS_MIXER_NO_SPREAD", "1");
  evq_push(895900, 0, 0x22);
  evq_push(895900, 1, 0x00);
  testing::internal::CaptureStderr();
  run_frame();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "[MIXER-TOGGLE] no_spread=1 no_pairguard=0 no_leftover=0 no_clamp=0\n");
  EXPECT_EQ(evq_count(), 0u);
  // The FM chip ran to 895,900, not 895,780.
  EXPECT_EQ(fm_filter_state().remainder, 895900u % 1008);
  EXPECT_EQ(psg_n_, 3732u);
  const auto frames = applied();
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0][0].cycle, 895900u);
}

TEST_F(MixerSwitchTest, NoPairGuardKeepsAddressClocks) {
  ScopedEnv sw("GENESIS_MIXER_NO_PAIRGUARD", "yes");
  evq_push(895700, 0, 0x30);
  evq_push(895800, 1, 0x71);
  testing::internal::CaptureStderr();
  run_frame();
  testing::internal::GetCapturedStderr();
  run_frame();
  const auto frames = applied();
  ASSERT_EQ(frames.size(), 1u);  // both frames have frame number 0
  ASSERT_EQ(frames[0].size(), 2u);
  // Without the pair guard, the address is applied at its own clock in frame 0 and only its data
  // carries over, to 20.
  EXPECT_EQ(frames[0][0].cycle, 895700u);  // the address write stays in its frame
  EXPECT_EQ(frames[0][1].cycle, 20u);
}

TEST_F(MixerSwitchTest, NoLeftoverKeepsThePsgRemainder) {
  ScopedEnv sw("GENESIS_MIXER_NO_LEFTOVER", "1");
  testing::internal::CaptureStderr();
  uint64_t total = 0;
  for (int f = 0; f < 12; ++f) {
    run_frame();
    total += psg_n_;
  }
  testing::internal::GetCapturedStderr();
  // 12 × 895,780 / 240 = 44,789, five more than 12 × 3,732, because twelve 100-clock remainders
  // add up to 1,200 clocks.
  EXPECT_EQ(total, uint64_t(12) * L / 240);
}

}  // namespace VXM_TEST_FILE
}  // namespace
