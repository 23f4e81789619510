/*
 * Tests the FM chip wrapper, which turns master clocks into stereo frames at 1008 clocks each,
 * carries leftover clocks as a remainder, passes samples through a saturating integer filter, and
 * holds up to 8192 frames until drained. Writes use only the port's low byte, and ports 4 and 5
 * are ignored. State round-trips through an in-memory section that also carries pending frames,
 * and through a file part that does not. The malformed inputs tried here are refused without
 * changing the hash or pending frames. SetUp resets the chip so each test starts silent with
 * nothing pending.
 */
#include "fm_chip.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "test_support.h"

namespace {
namespace VXM_TEST_FILE {

class FmChipTest : public ::testing::Test {
 protected:
  void SetUp() override { fm_reset(); }
  static void play_tone() {
    for (auto [port, data] : fm_tone_writes()) fm_write(port, data);
  }
  static std::vector<StereoFrame16> take_all() {
    std::vector<StereoFrame16> out(fm_pending());
    fm_drain(out.data(), out.size());
    return out;
  }
};

TEST_F(FmChipTest, OneFramePer1008MasterClocks) {
  fm_clock(1007);
  EXPECT_EQ(fm_pending(), 0u);
  fm_clock(1);
  EXPECT_EQ(fm_pending(), 1u);
  fm_clock(2016);
  EXPECT_EQ(fm_pending(), 3u);
  EXPECT_EQ(fm_filter_state().remainder, 0u);
  // 895780 = 888 × 1008 + 676, so 888 frames are added and 676 clocks carry over.
  fm_clock(895780);
  EXPECT_EQ(fm_pending(), 3u + 888);
  EXPECT_EQ(fm_filter_state().remainder, 895780u % 1008);
}

TEST(FmFilter, SettlesWithTruncatingDivisions) {
  struct Case {
    int32_t input;
    int32_t settled;
  };
  // Each step scales the input by 195/256 (10000 → 7617) and updates x_prev and y_prev through
  // references. Divisions truncate toward zero, so -10000 settles at the mirror of 10000. 50000
  // scales past 32767 and saturates.
  for (const Case& c : {Case{10000, 7614}, Case{-10000, -7614}, Case{50000, 32767}, Case{0, 0}}) {
    int32_t x_prev = 0, y_prev = 0, y = 0;
    for (int i = 0; i < 2000; ++i) y = fm_filter_step(c.input, x_prev, y_prev);
    EXPECT_EQ(y, c.settled) << c.input;
    EXPECT_EQ(y_prev, c.settled) << c.input;  // the saturated value is remembered
  }
  int32_t x_prev = 0, y_prev = 0;
  fm_filter_step(10000, x_prev, y_prev);
  EXPECT_EQ(x_prev, 7617);  // the scaled input
  EXPECT_EQ(y_prev, (9484 * 7617) / 65536);
}

TEST_F(FmChipTest, ToneIsAudibleAndSilenceIsZero) {
  fm_clock(1008 * 500);
  for (const StereoFrame16& f : take_all()) {
    ASSERT_EQ(f.left, 0);
    ASSERT_EQ(f.right, 0);
  }
  play_tone();
  fm_clock(1008 * 2000);
  int peak = 0;
  for (const StereoFrame16& f : take_all()) {
    peak = std::max(peak, std::abs(int(f.left)));
    ASSERT_EQ(f.left, f.right);
  }
  EXPECT_GT(peak, 1000);
}

TEST_F(FmChipTest, DrainRewindsAndFullBufferDropsTime) {
  fm_clock(1008 * 10);
  std::vector<StereoFrame16> out(20);
  EXPECT_EQ(fm_drain(nullptr, 4), 0u);
  EXPECT_EQ(fm_drain(out.data(), 0), 0u);
  // A drain returns at most the requested count and at most what is pending: 6 of 10, then the
  // remaining 4 though 20 would fit.
  EXPECT_EQ(fm_drain(out.data(), 6), 6u);
  EXPECT_EQ(fm_drain(out.data(), 20), 4u);
  EXPECT_EQ(fm_pending(), 0u);

  // 8192 frames fill the pending buffer. Later clocks still move the remainder, but whole frames
  // are discarded without stepping the chip, as the unchanged saved state shows.
  fm_clock(1008 * 8192);
  EXPECT_EQ(fm_pending(), 8192u);
  std::vector<uint8_t> before, after;
  fm_chip().save_state(before);
  fm_clock(1008 * 3 + 500);
  EXPECT_EQ(fm_pending(), 8192u);
  EXPECT_EQ(fm_filter_state().remainder, 500u);
  // The chip did not advance while nobody drained.
  fm_chip().save_state(after);
  EXPECT_EQ(after, before);
}

TEST_F(FmChipTest, WritesToOtherPortsAreIgnored) {
  const uint64_t hash = fm_hash();
  fm_write(4, 0x28);
  fm_write(0x105, 0xF0);
  EXPECT_EQ(fm_hash(), hash);
  // 0x100 and 0x101 act as ports 0 and 1, while 4 and 0x105 (low byte 5) are ignored.
  fm_write(0x100, 0x22);  // only the low byte of the port counts
  fm_write(0x101, 0x08);
  EXPECT_NE(fm_hash(), hash);
}

TEST_F(FmChipTest, SectionRoundTripWithPendingFrames) {
  play_tone();
  fm_clock(1008 * 300 + 77);
  std::vector<StereoFrame16> some(100);
  fm_drain(some.data(), some.size());
  const uint64_t size = fm_section_save(nullptr, 0);
  const uint64_t s = opn2::Chip::state_size();
  // The section holds the chip block with its 4-byte size in front, 20 further bytes, a 4-byte
  // pending count P at offset 24 + s, then P frames of 4 bytes. Draining 100 of 300 left P = 200.
  ASSERT_EQ(size, 28 + s + 4 * 200);
  std::vector<uint8_t> buf(size);
  EXPECT_EQ(fm_section_save(buf.data(), size - 1), 0u);
  ASSERT_EQ(fm_section_save(buf.data(), size), size);
  const uint64_t hash = fm_hash();
  const std::vector<StereoFrame16> pending = take_all();
  fm_clock(1008 * 50);
  const std::vector<StereoFrame16> next = take_all();

  fm_reset();
  ASSERT_EQ(fm_section_load(buf.data(), buf.size()), 1);
  EXPECT_EQ(fm_hash(), hash);
  EXPECT_EQ(fm_filter_state().remainder, 77u);
  const std::vector<StereoFrame16> pending2 = take_all();
  ASSERT_EQ(pending2.size(), pending.size());
  EXPECT_EQ(std::memcmp(pending2.data(), pending.data(), pending.size() * 4), 0);
  // Frames generated after the load match too, so the filter state and clock remainder came back
  // along with the chip.
  fm_clock(1008 * 50);
  const std::vector<StereoFrame16> next2 = take_all();
  ASSERT_EQ(next2.size(), next.size());
  EXPECT_EQ(std::memcmp(next2.data(), next.data(), next.size() * 4), 0);
}

TEST_F(FmChipTest, SectionLoadRefusals) {
  fm_clock(1008 * 3);
  std::vector<uint8_t> good(fm_section_save(nullptr, 0));
  fm_section_save(good.data(), good.size());
  const uint32_t s = uint32_t(opn2::Chip::state_size());
  // Keeps the header up to P, then writes the given P followed by P zeroed frames.
  auto with_p = [&](uint32_t p) {
    std::vector<uint8_t> b(good.begin(), good.begin() + 24 + s);
    b.resize(28 + s + 4ull * p, 0);
    std::memcpy(b.data() + 24 + s, &p, 4);
    return b;
  };
  std::vector<uint8_t> long_by_one = good;
  long_by_one.push_back(0);
  std::vector<uint8_t> short_state(good);
  // The size field says s - 1 and one chip byte is removed, so the total length agrees with the
  // field but the chip block is the wrong size.
  const uint32_t short_s = s - 1;  // a chip block one byte short
  std::memcpy(short_state.data(), &short_s, 4);
  short_state.erase(short_state.begin() + 4);
  std::vector<uint8_t> empty_state(good.begin() + 4 + s, good.end());
  empty_state.insert(empty_state.begin(), 4, 0);
  std::vector<uint8_t> corrupt = good;
  corrupt[4] ^= 0xFF;
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const std::vector<Case> cases = {
      {"P of 8193", with_p(8193)},
      {"one byte long", long_by_one},
      {"chip block one byte short", short_state},
      {"empty chip block", empty_state},
      {"corrupt chip block", corrupt},
      {"three bytes", std::vector<uint8_t>(3, 0)},
  };
  // A playing tone and pending frames make any partial load visible in the hash or pending count.
  play_tone();
  fm_clock(1008 * 5);
  const uint64_t hash = fm_hash();
  const uint64_t pending = fm_pending();
  for (const Case& c : cases) {
    EXPECT_EQ(fm_section_load(c.bytes.data(), c.bytes.size()), 0) << c.name;
    EXPECT_EQ(fm_hash(), hash) << c.name;
    EXPECT_EQ(fm_pending(), pending) << c.name;
  }
  EXPECT_EQ(fm_section_load(nullptr, 100), 0);
  const std::vector<uint8_t> none = with_p(0);
  ASSERT_EQ(fm_section_load(none.data(), none.size()), 1);
  EXPECT_EQ(fm_pending(), 0u);
}

TEST_F(FmChipTest, FilePartRoundTripAndRefusals) {
  TempDir dir;
  const std::string path = dir.file("fm.bin");
  play_tone();
  fm_clock(1008 * 40 + 5);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_EQ(fm_save_file(f), 1);
  std::fclose(f);
  const uint64_t hash = fm_hash();
  const std::vector<uint8_t> bytes = read_file(path);
  // The file part holds the size field, the chip block and 20 more bytes, with no pending frames,
  // so loading it leaves none pending.
  ASSERT_EQ(bytes.size(), 4 + opn2::Chip::state_size() + 20);

  fm_reset();
  f = std::fopen(path.c_str(), "rb");
  ASSERT_EQ(fm_load_file(f), 1);
  std::fclose(f);
  EXPECT_EQ(fm_hash(), hash);
  EXPECT_EQ(fm_pending(), 0u);

  std::vector<uint8_t> oversized = bytes;
  const uint32_t big = FM_MAX_STATE_BYTES + 1;
  std::memcpy(oversized.data(), &big, 4);
  std::vector<uint8_t> corrupt = bytes;
  corrupt[4] ^= 0xFF;
  // Each refused file load leaves a freshly reset chip's hash: truncated by one byte, cut to 100
  // bytes, a size field above FM_MAX_STATE_BYTES, or a flipped chip byte.
  for (const auto& b : {std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), std::vector<uint8_t>(bytes.begin(), bytes.begin() + 100), oversized, corrupt}) {
    fm_reset();
    const uint64_t fresh = fm_hash();
    f = std::fopen(path.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), f);
    std::fclose(f);
    f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(fm_load_file(f), 0);
    std::fclose(f);
    EXPECT_EQ(fm_hash(), fresh);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
