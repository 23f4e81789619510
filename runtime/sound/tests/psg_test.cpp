/*
 * Tests the PSG on its own: sample timing, register decoding, tone, noise and filter output,
 * buffer limits, and saving and loading its state. Bytes go in through psg_write and clocks
 * through psg_clock. Samples collect in an internal buffer that psg_drain empties, and
 * psg_registers exposes the inner state the tests compare. Each test starts from psg_reset.
 * steps(n) advances by exactly n samples' worth of clocks, so it leaves no remainder in the
 * accumulator.
 */
#include "psg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "test_support.h"

namespace {
namespace VXM_TEST_FILE {

class PsgTest : public ::testing::Test {
 protected:
  void SetUp() override { psg_reset(); }

  // Takes everything pending, so later checks see only new samples.
  static std::vector<int16_t> take_all() {
    std::vector<int16_t> out(psg_pending());
    psg_drain(out.data(), out.size());
    return out;
  }
  static void steps(uint32_t n) { psg_clock(n * PSG_CLOCKS_PER_SAMPLE); }
};

TEST_F(PsgTest, ResetIsSilentAndAFrameMakes3732Samples) {
  // 3,732 × 240 = 895,680, which leaves 100 clocks in the accumulator.
  psg_clock(895780u);
  EXPECT_EQ(psg_pending(), 3732u);
  EXPECT_EQ(psg_accumulator(), 100u);
  for (int16_t s : take_all()) ASSERT_EQ(s, 0);
}

TEST_F(PsgTest, SubSampleClocksAccumulate) {
  psg_clock(239);
  EXPECT_EQ(psg_pending(), 0u);
  psg_clock(1);
  EXPECT_EQ(psg_pending(), 1u);
  psg_clock(0);
  EXPECT_EQ(psg_pending(), 1u);
  psg_clock(100);
  // Drops the 100 clocks just added, so 140 more stays short of a second sample. Without the
  // clear, 100 + 140 would make one.
  psg_clear_phase();
  psg_clock(140);
  EXPECT_EQ(psg_pending(), 1u);
}

TEST_F(PsgTest, RegisterWrites) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int field;  // 0-2 tone period, 10-13 attenuation, 20 noise control
    int expected;
  };
  // As the cases show, bytes with bit 7 set are latches and the others are data. A latch sets a
  // register's low four bits. A data byte after a period latch sets the top six bits, so 0xA0 then
  // 0x12 gives 0x120, and latching 0xA7 then changes only the low bits, giving 0x127.
  const std::vector<Case> cases = {
      {"latch silences tone 0", {0x90, 0x9F}, 10, 15},
      {"latch silences tone 1", {0xB0, 0xBF}, 11, 15},
      {"latch silences tone 2", {0xD0, 0xDF}, 12, 15},
      {"latch silences noise", {0xF0, 0xFF}, 13, 15},
      {"latch sets loudest tone 1", {0xB0}, 11, 0},
      {"data byte after attenuation latch", {0x90, 0x25}, 10, 5},
      {"period high bits from data", {0x80, 0x3F}, 0, 0x3F0},
      {"period low bits from latch keep high", {0xA0, 0x12, 0xA7}, 1, 0x127},
      {"data keeps low bits", {0xC5, 0x7F}, 2, 0x3F5},
      {"noise latch", {0xE4}, 20, 4},
      {"noise data byte", {0xE0, 0x07}, 20, 7},
  };
  for (const Case& c : cases) {
    psg_reset();
    for (uint8_t b : c.bytes) psg_write(b);
    const PsgRegisters& r = psg_registers();
    // -1 marks a field code outside the three ranges, so such a case fails.
    int got = -1;
    if (c.field < 3) got = r.tone_period[c.field];
    if (c.field >= 10 && c.field < 14) got = r.attenuation[c.field - 10];
    if (c.field == 20) got = r.noise_control;
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

TEST_F(PsgTest, NoiseWriteResetsTheShiftRegisterEvenWhenUnchanged) {
  psg_write(0xE4);
  steps(16);
  ASSERT_NE(psg_registers().noise_shift, 0x8000);
  // Rewriting an unchanged noise control still reloads the shift register to 0x8000, and so does a
  // data byte sent to the latched noise register.
  psg_write(0xE4);
  EXPECT_EQ(psg_registers().noise_shift, 0x8000);
  steps(16);
  psg_write(0x04);  // data byte to the latched noise register
  EXPECT_EQ(psg_registers().noise_shift, 0x8000);
}

TEST_F(PsgTest, ToneAndFilterValuesAreExact) {
  // Tone 0 loudest with period 1: +8191, -8191, +8191 through the filter.
  psg_write(0x90);
  psg_write(0x81);
  steps(3);
  // Expected values are the filter's output, not the raw square wave. The second block checks that
  // period 0 yields the same three values.
  EXPECT_EQ(take_all(), (std::vector<int16_t>{314, 289, 266}));

  // A period of 0 behaves exactly as a period of 1.
  psg_reset();
  psg_write(0x90);
  psg_write(0x80);
  steps(3);
  EXPECT_EQ(take_all(), (std::vector<int16_t>{314, 289, 266}));
}

TEST_F(PsgTest, NoiseShiftsOnEverySecondReload) {
  struct Case {
    uint8_t control;
    uint16_t after_13_shifts;
  };
  // Periodic noise rotates its own bit 0; white noise feeds bit 0 ^ bit 3.
  for (const Case& c : {Case{0xE0, 0x0004}, Case{0xE4, 0x8004}}) {
    psg_reset();
    psg_write(c.control);
    steps(16);  // first reload at step 16 shifts
    EXPECT_EQ(psg_registers().noise_shift, 0x4000);
    steps(16);  // the second reload only flips the phase
    EXPECT_EQ(psg_registers().noise_shift, 0x4000);
    steps(32 * 12);
    EXPECT_EQ(psg_registers().noise_shift, c.after_13_shifts) << int(c.control);
    take_all();
  }
  // Periodic noise repeats after 16 shifts.
  psg_reset();
  psg_write(0xE0);
  // 16 + 32 × 15 steps are 16 shifts, which returns periodic noise to 0x8000 with output 0.
  steps(16 + 32 * 15);
  EXPECT_EQ(psg_registers().noise_shift, 0x8000);
  EXPECT_EQ(psg_registers().noise_output, 0);
}

TEST_F(PsgTest, FullBufferDropsStepsWithoutAdvancing) {
  psg_write(0x90);
  psg_write(0x85);
  // Fills the 8,192-sample buffer. The 100 extra steps are dropped whole: counters and filter stay
  // still, and the accumulator holds less than one sample.
  steps(8192);
  const PsgRegisters before = psg_registers();
  steps(100);
  EXPECT_EQ(psg_pending(), 8192u);
  EXPECT_EQ(psg_registers().tone_counter[0], before.tone_counter[0]);
  EXPECT_EQ(psg_registers().filter_prev_out, before.filter_prev_out);
  EXPECT_LT(psg_accumulator(), PSG_CLOCKS_PER_SAMPLE);
}

TEST_F(PsgTest, DrainRewindsWhenEmpty) {
  steps(10);
  std::vector<int16_t> out(20);
  // A null buffer or a zero count takes nothing. After the buffer is drained empty it restarts at
  // the front, so a full 8,192 samples fit again.
  EXPECT_EQ(psg_drain(nullptr, 5), 0u);
  EXPECT_EQ(psg_drain(out.data(), 0), 0u);
  EXPECT_EQ(psg_drain(out.data(), 4), 4u);
  EXPECT_EQ(psg_pending(), 6u);
  EXPECT_EQ(psg_drain(out.data(), 20), 6u);
  EXPECT_EQ(psg_pending(), 0u);
  steps(8192);  // a rewound buffer has its whole room again
  EXPECT_EQ(psg_pending(), 8192u);
}

TEST_F(PsgTest, SectionRoundTripIncludesPendingSamples) {
  psg_write(0x90);
  psg_write(0x83);
  psg_write(0xE5);
  psg_write(0xF2);
  steps(50);
  psg_clock(77);
  const uint64_t size = psg_section_save(nullptr, 0);
  // A 56-byte header plus 2 bytes per pending sample: 50 steps leave 50 samples, 156 bytes. The
  // 77-clock remainder is saved as well.
  ASSERT_EQ(size, 56u + 2 * 50);
  std::vector<uint8_t> buf(size);
  // A buffer one byte too small gets nothing, and the call returns 0.
  EXPECT_EQ(psg_section_save(buf.data(), size - 1), 0u);
  ASSERT_EQ(psg_section_save(buf.data(), size), size);
  const uint64_t hash = psg_hash();
  const std::vector<int16_t> expected = take_all();

  psg_reset();
  ASSERT_EQ(psg_section_load(buf.data(), buf.size()), 1);
  EXPECT_EQ(psg_hash(), hash);
  EXPECT_EQ(psg_accumulator(), 77u);
  EXPECT_EQ(take_all(), expected);
  // Both continue identically.
  steps(30);
  const std::vector<int16_t> a = take_all();
  // Reloading the same bytes and running 30 steps must repeat a, so the saved state alone decides
  // what follows.
  psg_section_load(buf.data(), buf.size());
  take_all();
  steps(30);
  EXPECT_EQ(take_all(), a);
}

TEST_F(PsgTest, SectionLoadRefusals) {
  steps(3);
  std::vector<uint8_t> good(psg_section_save(nullptr, 0));
  psg_section_save(good.data(), good.size());
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  // Bytes 52 and 53, read little-endian, give 8,193 pending samples, one more than the buffer
  // holds, with a body sized to match.
  std::vector<uint8_t> too_many(56, 0);
  too_many[52] = 0x01;
  too_many[53] = 0x20;  // P = 8,193
  too_many.resize(56 + 2 * 8193);
  std::vector<uint8_t> long_by_one = good;
  long_by_one.push_back(0);
  std::vector<uint8_t> short_by_one(good.begin(), good.end() - 1);
  std::vector<uint8_t> loud_noise = good;
  loud_noise[26] = 16;  // noise attenuation beyond the level table
  std::vector<uint8_t> loud_tone = good;
  loud_tone[23] = 0xFF;
  const std::vector<Case> cases = {{"P of 8193", too_many},
                                   {"one byte long", long_by_one},
                                   {"one byte short", short_by_one},
                                   {"noise attenuation 16", loud_noise},
                                   {"tone attenuation 255", loud_tone},
                                   {"header only", std::vector<uint8_t>(good.begin(), good.begin() + 55)}};
  // Each refused load must leave this state as it was, which the hash shows.
  psg_reset();
  psg_write(0x9A);
  const uint64_t hash = psg_hash();
  for (const Case& c : cases) {
    EXPECT_EQ(psg_section_load(c.bytes.data(), c.bytes.size()), 0) << c.name;
    EXPECT_EQ(psg_hash(), hash) << c.name;
  }
  // A null buffer is refused even with a header-sized length.
  EXPECT_EQ(psg_section_load(nullptr, 56), 0);
}

TEST_F(PsgTest, FilePartRoundTripAndRefusals) {
  TempDir dir;
  const std::string path = dir.file("psg.bin");
  psg_write(0xB2);
  psg_write(0xA9);
  psg_write(0x0C);
  steps(9);
  psg_clock(33);
  std::FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_EQ(psg_save_file(f), 1);
  std::fclose(f);
  const uint64_t hash = psg_hash();
  std::vector<uint8_t> bytes = read_file(path);
  ASSERT_EQ(bytes.size(), PSG_FILE_PART_SIZE);

  psg_reset();
  f = std::fopen(path.c_str(), "rb");
  ASSERT_EQ(psg_load_file(f), 1);
  std::fclose(f);
  EXPECT_EQ(psg_hash(), hash);
  // File parts keep register state only, so a fresh load has nothing to drain.
  EXPECT_EQ(psg_pending(), 0u);  // native loads drop pending samples

  // A short part or a part with an attenuation above 15 is refused and
  // leaves the PSG as it was.
  auto write_bytes = [&](const std::vector<uint8_t>& b) {
    std::FILE* w = std::fopen(path.c_str(), "wb");
    std::fwrite(b.data(), 1, b.size(), w);
    std::fclose(w);
  };
  std::vector<uint8_t> loud = bytes;
  // 40 is above the attenuation limit of 15.
  loud[24] = 40;
  for (const auto& b : {std::vector<uint8_t>(bytes.begin(), bytes.end() - 1), loud}) {
    psg_reset();
    const uint64_t fresh = psg_hash();
    write_bytes(b);
    f = std::fopen(path.c_str(), "rb");
    EXPECT_EQ(psg_load_file(f), 0);
    std::fclose(f);
    EXPECT_EQ(psg_hash(), fresh);
  }
}

// The digest covers counters, noise and the accumulator but not the sample buffer, so draining
// leaves it unchanged while 7 sub-sample clocks change it.
TEST_F(PsgTest, HashFollowsStateNotPendingSamples) {
  const uint64_t fresh = psg_hash();
  steps(5);
  const uint64_t after = psg_hash();
  EXPECT_NE(after, fresh);  // counters and noise moved
  take_all();
  EXPECT_EQ(psg_hash(), after);
  psg_clock(7);
  EXPECT_NE(psg_hash(), after);  // the accumulator is part of the digest
}

}  // namespace VXM_TEST_FILE
}  // namespace
