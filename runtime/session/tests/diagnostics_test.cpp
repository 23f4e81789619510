/*
 * Checks the session's diagnostic writers by running each one into an in-memory stream and
 * comparing the text it prints: the host-timing hitch ring and its dump, the one-line benchmark
 * JSON, the per-frame RAM log line, and the FNV-1a hash helpers. capture() is the shared path, and
 * every test hands it a lambda that prints its record to the FILE* it is given.
 */
#include "runtime/session/diagnostics.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {
namespace VXM_TEST_FILE {

// open_memstream grows buf as fn writes, and only fclose flushes it and fixes len, so the string
// is built after fclose. buf then belongs to the caller to free.
std::string capture(void (*fn)(FILE*, const void*), const void* arg) {
  char* buf = nullptr;
  size_t len = 0;
  FILE* f = open_memstream(&buf, &len);
  fn(f, arg);
  fclose(f);
  std::string s(buf, len);
  free(buf);
  return s;
}

TEST(Diagnostics, HitchRingKeepsTheNewest128) {
  HostTimingRecords r{};
  uint32_t phases[HOST_PHASES] = {1, 2, 0, 4, 5, 6, 7, 8, 9};
  // Each of the 200 frames takes 50,000 us or more and counts as a hitch. The ring keeps 128, so
  // the dump should start at frame 200 - 128 = 72 and end at 199, whose total of 50199 is also the
  // maximum.
  for (uint32_t i = 0; i < 200; ++i) host_timing_record(&r, i, 50000 + i, phases, 0, 0, 1, 2, 3);
  host_timing_record(&r, 500, 10, phases, 0, 0, 0, 0, 0);  // quick frame: no hitch
  EXPECT_EQ(r.events, 200u);
  EXPECT_EQ(r.max_frame_us, 50199u);
  std::string out = capture([](FILE* f, const void* p) { host_timing_dump(*static_cast<const HostTimingRecords*>(p), f); }, &r);
  EXPECT_EQ(out.rfind("[HOST-TIMING] events=200 retained=128 max_frame_us=50199 phases=input,", 0), 0u);
  size_t first = out.find("[HOST-HITCH] frame=");
  EXPECT_EQ(out.compare(first, 27, "[HOST-HITCH] frame=72 total"), 0);
  EXPECT_NE(out.find("frame=199 total_us=50199 phase_us=1,2,0,4,5,6,7,8,9 lock_us=1 callback_us=2 fill_us=3 "
                     "conceals=0 repeated=0\n"),
            std::string::npos);
  // A conceal-count change is a hitch even on a quick frame.
  host_timing_record(&r, 501, 10, phases, 3, 1, 0, 0, 0);
  // The quick 10 us frame's conceal count went from 0 to 3, so events rises from 200 to 201.
  EXPECT_EQ(r.events, 201u);
}

TEST(Diagnostics, BenchmarkLineIsOneJsonObject) {
  // 100 frames in 2.0 s gives fps 50 and 20 ms per frame, and 1.0 CPU second gives cpu_fps 100.
  // Both hashes print as 16 zero-padded upper-case hex digits.
  BenchmarkLine b{"VXM", 100, 2.0, 1.0, 0x1234, 0xABCD, "SCALAR", "uncapped-core", 100, 3, 10, 20, 30, 0};
  std::string out = capture([](FILE* f, const void* p) { benchmark_line_print(f, *static_cast<const BenchmarkLine*>(p)); }, &b);
  EXPECT_EQ(out,
            "TESSARY_BENCHMARK {\"game\":\"VXM\",\"frames\":100,\"seconds\":2.000000000,\"fps\":50.000,"
            "\"ms_per_frame\":20.000000,\"cpu_seconds\":1.000000000,\"cpu_fps\":100.000,\"cpu_cycles\":0,"
            "\"cycles_per_frame\":0.000,\"state_fnv1a64\":\"0000000000001234\",\"audio_state_fnv1a64\":"
            "\"000000000000ABCD\",\"vdp_plane_impl\":\"SCALAR\",\"workload_scope\":\"uncapped-core\","
            "\"requested_frames\":100,\"complete\":true,\"audio_flushes\":3,\"mixed_fm_frames\":10,"
            "\"mixed_psg_frames\":20,\"audio_pushed_frames\":30,\"audio_overflow_drops\":0}\n");
  // With 50 frames against the 100 requested, complete turns false.
  b.frames = 50;
  out = capture([](FILE* f, const void* p) { benchmark_line_print(f, *static_cast<const BenchmarkLine*>(p)); }, &b);
  EXPECT_NE(out.find("\"complete\":false"), std::string::npos);
}

TEST(Diagnostics, FrameLogReadsBigEndianRam) {
  std::vector<uint8_t> ram(0x10000, 0);
  // 0x12 at F628 and 0x34 at F629 print as cnt=1234, high byte first.
  ram[0xF628] = 0x12;
  ram[0xF629] = 0x34;
  ram[0x0000] = 0xAB;
  ram[0xB080] = 0x07;
  std::string out = capture([](FILE* f, const void* p) { frame_log_line(f, 5, static_cast<const uint8_t*>(p)); }, ram.data());
  // The frame number 5 is zero-padded to three digits.
  EXPECT_EQ(out.rfind("F005 wh=", 0), 0u);
  EXPECT_NE(out.find(" mode=AB vbl=AB cnt=1234 "), std::string::npos) << out;
  EXPECT_NE(out.find(" tc=07/00 "), std::string::npos);
  EXPECT_EQ(out.back(), '\n');
}

TEST(Diagnostics, FnvHelpers) {
  // Hashing no bytes returns the FNV-1a 64-bit offset basis unchanged.
  EXPECT_EQ(fnv1a64_bytes(nullptr, 0), 0xCBF29CE484222325ull);
  const uint8_t a[] = {'a'};
  EXPECT_EQ(fnv1a64_bytes(a, 1), 0xAF63DC4C8601EC8Cull);
  uint8_t le[8];
  uint64_t v = 0x0102030405060708ull;
  memcpy(le, &v, 8);
  // This is a reference FNV-1a over v's bytes in host memory order. fnv1a64_u64 must fold the
  // bytes the same way, starting from the seed it is passed.
  uint64_t h = 0xCBF29CE484222325ull;
  for (uint8_t x : le) {
    h ^= x;
    h *= 0x100000001B3ull;
  }
  EXPECT_EQ(fnv1a64_u64(0xCBF29CE484222325ull, v), h);
}

}  // namespace VXM_TEST_FILE
}  // namespace
