/*
 * Tests the process-wide chip-write event queue: a fixed ring that keeps the oldest events when
 * full, counts drops and logs only the first nine, sets chip_current_line on each push, and can
 * mirror pushes into a text dump named by GENESIS_AUDIO_WRITEDUMP. Its section form is a 4-byte
 * count plus 8 bytes per event, oldest first, and it is loaded only when the whole section is well
 * formed. Its hash covers count, clock, port and data but not the reserved bytes. SetUp and
 * TearDown reset the shared run state so no test sees another's events or log budget.
 */
#include "chip_write_queue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound_internal.h"
#include "test_support.h"

namespace {
namespace VXM_TEST_FILE {

class ChipWriteQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { evq_test_reset_run_state(); }
  void TearDown() override { evq_test_reset_run_state(); }
};

// Counts occurrences of needle, not newline-terminated lines; the search restarts one past each
// hit, so overlapping matches would count too.
int count_lines(const std::string& s, const std::string& needle) {
  int n = 0;
  for (size_t p = s.find(needle); p != std::string::npos; p = s.find(needle, p + 1)) ++n;
  return n;
}

uint64_t reference_fnv(const std::vector<uint8_t>& bytes) {
  // Independent reference hash: starting from this fixed seed, each byte is xor-ed in and the
  // state is multiplied by the 64-bit FNV prime, so evq_hash can be checked against an exact byte
  // sequence.
  uint64_t h = 0x14650fb0739d0383ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 0x100000001b3ull;
  }
  return h;
}

TEST_F(ChipWriteQueueTest, FillsToCapacityThenDropsWithNineMessagesAtMost) {
  for (uint32_t i = 0; i < EVQ_CAPACITY; ++i) evq_push(i, uint8_t(i % 5), uint8_t(i));
  EXPECT_EQ(evq_count(), EVQ_CAPACITY);
  EXPECT_EQ(evq_overflow_count(), 0u);

  testing::internal::CaptureStderr();
  // Each of these ten pushes into the full ring is dropped and counted, but only nine of them log
  // an OVERFLOW line.
  for (int i = 0; i < 10; ++i) evq_push(7, 4, 0x9F);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(evq_overflow_count(), 10u);
  EXPECT_EQ(count_lines(err, "[audio-queue] OVERFLOW"), 9);
  EXPECT_NE(err.find("[audio-queue] OVERFLOW cap=262144 head=262143 tail=0\n"), std::string::npos);

  // The oldest events were kept.
  ChipWriteEvent e;
  ASSERT_EQ(evq_pop(&e), 1);
  EXPECT_EQ(e.clock, 0u);
  // Drain, refill past capacity: later drops stay quiet.
  while (evq_pop(&e)) {
  }
  // The queue is filled to capacity again. Draining did not restore the nine-line budget, so the
  // next drop stays silent while the count rises to 11.
  for (uint32_t i = 0; i < EVQ_CAPACITY; ++i) evq_push(i, 0, 0);
  testing::internal::CaptureStderr();
  evq_push(1, 1, 1);
  err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "");
  EXPECT_EQ(evq_overflow_count(), 11u);
}

TEST_F(ChipWriteQueueTest, PopsInPushOrderAndSetsTheLine) {
  // chip_current_line follows the clock of the latest push at 3420 clocks per line: 17101 / 3420 =
  // 5. The later push at clock 10 sets it back to 0.
  evq_push(3420 * 5 + 1, 1, 0x22);
  EXPECT_EQ(chip_current_line, 5u);
  evq_push(10, 4, 0x90);
  EXPECT_EQ(chip_current_line, 0u);
  ChipWriteEvent e;
  ASSERT_EQ(evq_pop(&e), 1);
  EXPECT_EQ(e.clock, 3420u * 5 + 1);
  EXPECT_EQ(e.port, 1);
  EXPECT_EQ(e.data, 0x22);
  EXPECT_EQ(e.reserved[0], 0);
  EXPECT_EQ(e.reserved[1], 0);
  ASSERT_EQ(evq_pop(&e), 1);
  EXPECT_EQ(e.port, 4);
  EXPECT_EQ(evq_pop(&e), 0);
}

TEST_F(ChipWriteQueueTest, PushManyStopsAtFullWithOneCount) {
  std::vector<ChipWriteEvent> batch(10, ChipWriteEvent{5, 1, 2, {0, 0}});
  // Three slots are left free, so the batch of ten stores three and drops seven, and the whole
  // call adds one to the overflow count.
  for (uint32_t i = 0; i < EVQ_CAPACITY - 3; ++i) evq_push(i, 0, 0);
  testing::internal::CaptureStderr();
  evq_push_many(batch.data(), batch.size());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(evq_count(), EVQ_CAPACITY);
  EXPECT_EQ(evq_overflow_count(), 1u);
  evq_push_many(batch.data(), 0);
  EXPECT_EQ(evq_overflow_count(), 1u);
}

TEST_F(ChipWriteQueueTest, SectionOfAWrappedQueueListsOldestFirstAndRoundTrips) {
  // Move the indices close to the end of the ring so the events wrap.
  ChipWriteEvent e;
  // Each push/pop pair advances both indices by one, leaving them two slots before the end, so the
  // next five events wrap past index 0.
  for (uint32_t i = 0; i < EVQ_SLOTS - 2; ++i) {
    evq_push(i, 0, 0);
    evq_pop(&e);
  }
  for (uint32_t i = 0; i < 5; ++i) evq_push(100 + i, uint8_t(i), uint8_t(0xA0 + i));

  const uint64_t size = evq_section_save(nullptr, 0);
  ASSERT_EQ(size, 4u + 8 * 5);
  std::vector<uint8_t> buf(size);
  EXPECT_EQ(evq_section_save(buf.data(), size - 1), 0u);
  ASSERT_EQ(evq_section_save(buf.data(), buf.size()), size);
  EXPECT_EQ(buf[0], 5);
  for (uint32_t i = 0; i < 5; ++i) {
    const uint8_t* p = buf.data() + 4 + 8 * i;
    // The clock is little-endian in bytes 0..3 of each record, the port is at 4 and the data at 5,
    // and records come out oldest first despite the wrap.
    EXPECT_EQ(p[0], 100 + i);
    EXPECT_EQ(p[4], i);
    EXPECT_EQ(p[5], 0xA0 + i);
  }
  const uint64_t hash = evq_hash();

  evq_clear();
  ASSERT_EQ(evq_section_load(buf.data(), buf.size()), 1);
  EXPECT_EQ(evq_hash(), hash);
  std::vector<uint8_t> again(size);
  ASSERT_EQ(evq_section_save(again.data(), again.size()), size);
  EXPECT_EQ(again, buf);
  ASSERT_EQ(evq_pop(&e), 1);
  EXPECT_EQ(e.clock, 100u);
}

TEST_F(ChipWriteQueueTest, SectionLoadRefusesMalformedInputAndKeepsTheQueue) {
  // Builds a section with count n and one record per (clock, port) pair. Data and reserved bytes
  // stay zero, and extra appends trailing zero bytes.
  auto section = [](uint32_t n, std::vector<std::pair<uint32_t, uint8_t>> ev, size_t extra = 0) {
    std::vector<uint8_t> b(4 + 8 * ev.size() + extra, 0);
    std::memcpy(b.data(), &n, 4);
    for (size_t i = 0; i < ev.size(); ++i) {
      std::memcpy(b.data() + 4 + 8 * i, &ev[i].first, 4);
      b[4 + 8 * i + 4] = ev[i].second;
    }
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    int expected;
  };
  // Port 5 is above the highest valid port 4. The count and the record bytes must agree exactly in
  // both directions. Three bytes cannot hold the count, and a count of EVQ_SLOTS is refused even
  // with no records.
  const std::vector<Case> cases = {
      {"port above 4", section(1, {{10, 5}}), 0},
      {"count larger than the data", section(2, {{10, 0}}), 0},
      {"one byte too long", section(1, {{10, 0}}, 1), 0},
      {"shorter than the count", std::vector<uint8_t>(3, 0), 0},
      {"count above capacity", section(uint32_t(EVQ_SLOTS), {}), 0},
      {"valid PSG event", section(1, {{10, 4}}), 1},
      {"empty", section(0, {}), 1},
  };
  for (const Case& c : cases) {
    evq_clear();
    evq_push(77, 1, 1);
    const int r = evq_section_load(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(r, c.expected) << c.name;
    if (!r) {
      ChipWriteEvent e;
      ASSERT_EQ(evq_count(), 1u) << c.name;
      evq_pop(&e);
      EXPECT_EQ(e.clock, 77u) << c.name;
    }
  }
  EXPECT_EQ(evq_section_load(nullptr, 4), 0);
  // The empty section empties the queue.
  evq_push(1, 1, 1);
  const std::vector<uint8_t> empty(4, 0);
  ASSERT_EQ(evq_section_load(empty.data(), empty.size()), 1);
  EXPECT_EQ(evq_count(), 0u);
}

TEST_F(ChipWriteQueueTest, HashCoversCountClockPortDataButNotReserved) {
  // An empty queue hashes as eight zero bytes, so the count enters the hash as a 64-bit
  // little-endian value, followed by each event's clock, port and data.
  EXPECT_EQ(evq_hash(), reference_fnv(std::vector<uint8_t>(8, 0)));
  evq_push(0x01020304, 2, 0xAB);
  EXPECT_EQ(evq_hash(), reference_fnv({1, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 2, 0xAB}));
  // A section whose reserved bytes are set hashes the same.
  std::vector<uint8_t> buf(12);
  evq_section_save(buf.data(), buf.size());
  // Offsets 10 and 11 are the single record's reserved bytes (4 + 6, 4 + 7), and load accepts
  // nonzero values there.
  buf[10] = 0x55;
  buf[11] = 0x66;
  ASSERT_EQ(evq_section_load(buf.data(), buf.size()), 1);
  EXPECT_EQ(evq_hash(), reference_fnv({1, 0, 0, 0, 0, 0, 0, 0, 0x04, 0x03, 0x02, 0x01, 2, 0xAB}));
}

TEST_F(ChipWriteQueueTest, WriteDumpLogsEveryWriteIncludingDrops) {
  TempDir dir;
  const std::string path = dir.file("writes.txt");
  ScopedEnv env("GENESIS_AUDIO_WRITEDUMP", path.c_str());
  chip_frame_count = 12;
  chip_write_pc = 0x0123;
  evq_push(6840 + 5, 4, 0x9F);
  chip_write_pc = 0xFFFF;
  evq_push(17, 2, 0x2B);
  evq_dump_close();
  chip_frame_count = 0;
  const std::vector<uint8_t> bytes = read_file(path);
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text,
            "f=12 sl=2 PSG $9F mc=6845 wf=12 pcz=$0123\n"
            "f=12 sl=0 FM  p2 $2B mc=17 wf=12 pcz=$FFFF\n");
}

TEST_F(ChipWriteQueueTest, EmptyWriteDumpVariableCreatesNoFile) {
  TempDir dir;
  ScopedEnv env("GENESIS_AUDIO_WRITEDUMP", "");
  const auto before = std::filesystem::current_path();
  // Inside the empty temp directory, any file created from a relative or empty path would appear.
  // The old directory is restored before the check.
  std::filesystem::current_path(dir.path);
  evq_push(1, 4, 0x80);
  std::filesystem::current_path(before);
  EXPECT_TRUE(std::filesystem::is_empty(dir.path));
}

TEST_F(ChipWriteQueueTest, TraceStubPrintsAndWritesNothing) {
  TempDir dir;
  const std::string path = dir.file("chip_ring.txt");
  testing::internal::CaptureStderr();
  // Without trace support compiled in, the stub only prints this notice and creates nothing at the
  // given path.
  evq_chip_trace_stub(path.c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "[CHIP] trace not compiled in (build with GEN_DEV_TRACE=ON)\n");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace VXM_TEST_FILE
}  // namespace
