// Crash reports and the symbol table.
#include <cstdio>
#include <fstream>
#include <string>

#include "exec_test_support.h"
#include "runtime/exec/crash_report.h"
#include "tests/support/scratch_dir.h"

namespace {
namespace VXM_TEST_FILE {

// Clears any loaded symbol table before the base teardown, so a table loaded in one test cannot
// change the formatting in the next.
class CrashReportTest : public ExecTest {
 protected:
  void TearDown() override {
    crash_report_clear_symbols();
    ExecTest::TearDown();
  }
  // The temporary ofstream is flushed and closed at the end of its statement, so the file is
  // complete before the path is handed to the loader.
  std::string write_csv(const std::string& text) {
    std::string path = dir_.file("symbols.csv");
    std::ofstream(path) << text;
    return path;
  }
  std::string format(uint32_t a) {
    char buf[128];
    crash_report_format_address(buf, a);
    return buf;
  }
  // open_memstream collects the report in a heap buffer. data and size are valid only after
  // fclose, and the buffer is freed once copied. The last access is fixed as a write to $FF1234 in
  // frame 42, which the expectations below look for.
  std::string report(const char* reason, const CpuBlock* cpu) {
    char* data = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&data, &size);
    crash_report_print(f, reason, cpu, 0xFF1234, 1, 42);
    std::fclose(f);
    std::string s(data, size);
    std::free(data);
    return s;
  }
  vxm_test::ScratchDir dir_{"vxm_crash_report"};
};

// Of the eight lines, only three are loaded. The header, the # line, the bad number, the line
// without a name and the empty name are all skipped. Surrounding spaces, tabs and a trailing CR
// are trimmed, and the number is hex with or without 0x. A name is shown with the distance from
// the nearest symbol at or below it, up to 512 ($5D4 is vblank+512, but $5D5 is bare).
// crash_report_symbol_at stops at 0x100 past the symbol ($4D4 has a name, $4D5 does not).
TEST_F(CrashReportTest, SymbolFileRulesAndAddressFormats) {
  std::string path = write_csv(
      "address,name,kind\n"
      "# a comment\n"
      "   200,reset \t,code\n"
      "0x3D4,vblank\r\n"
      "00000000,origin\n"
      "zz,not a number\n"
      "500\n"
      "600,\n");
  EXPECT_EQ(crash_report_load_symbols(path.c_str()), 3);
  struct Case {
    uint32_t address;
    const char* text;
  } cases[] = {
      {0x0003D4, "$0003D4 vblank"},  {0x0003E0, "$0003E0 vblank+12"}, {0x000700, "$000700"},
      {0x000200, "$000200 reset"},   {0x000000, "$000000 origin"},    {0x0005D4, "$0005D4 vblank+512"},
      {0x0005D5, "$0005D5"},
  };
  for (const Case& c : cases) EXPECT_EQ(format(c.address), c.text);
  EXPECT_STREQ(crash_report_symbol_at(0x0004D4), "vblank");
  EXPECT_EQ(crash_report_symbol_at(0x0004D5), nullptr);
  EXPECT_EQ(crash_report_load_symbols("/nonexistent/file.csv"), 0);
  EXPECT_EQ(format(0x0003D4), "$0003D4") << "a failed load leaves the table empty";
}

// A7 holds 0xFFFFFF00, while RAM is seeded at 0xFFFF00. The scan covers the top 256 bytes above SP
// and rejects odd values and values below $200. It still reads the long at SP+$0FC, the last one
// in RAM.
TEST_F(CrashReportTest, ReportShowsRegistersAndPlausibleReturnAddresses) {
  CpuBlock cpu{};
  cpu.d[0] = 0xCAFE;
  cpu.a[7] = 0xFFFFFF00;
  put_ram32(0xFFFF00, 0x00000000);
  put_ram32(0xFFFF04, 0x00001234);  // plausible
  put_ram32(0xFFFF08, 0x00001235);  // odd: not a return address
  put_ram32(0xFFFF0C, 0x00000100);  // below $200
  put_ram32(0xFFFFFC, 0x00002000);  // the last long of RAM is still read
  std::string r = report(nullptr, &cpu);
  EXPECT_NE(r.find("CRASH REPORT  frame=42  reason: (unspecified)"), std::string::npos);
  EXPECT_NE(r.find("Last access: WRITE $FF1234"), std::string::npos);
  EXPECT_NE(r.find("D0=$0000CAFE"), std::string::npos);
  EXPECT_NE(r.find("[SP+$004] $001234"), std::string::npos);
  EXPECT_NE(r.find("[SP+$006] $001234"), std::string::npos) << "aligned reads show a long twice";
  EXPECT_EQ(r.find("$001235"), std::string::npos);
  EXPECT_EQ(r.find("$000100"), std::string::npos);
  EXPECT_NE(r.find("[SP+$0FC] $002000"), std::string::npos);
  EXPECT_NE(r.find("Recent execution trail: (empty"), std::string::npos);
  EXPECT_NE(r.find("Symbol table: 0 entries loaded  (call crash_report_load_symbols at startup)"),
            std::string::npos);
}

TEST_F(CrashReportTest, EmptyStackSaysSo) {
  CpuBlock cpu{};
  cpu.a[7] = 0xFFFF8000;
  std::string r = report("x", &cpu);
  EXPECT_NE(r.find("(no plausible return addresses found in top 256 bytes)"), std::string::npos);
}

// Stderr is captured and thrown away, so the two writes print nothing. The log path is put back to
// its default afterwards, so later tests do not append to the scratch file. Both reasons show up
// in the file because each write appends.
TEST_F(CrashReportTest, WriteAppendsToTheLog) {
  std::string log = dir_.file("crash.log");
  crash_report_set_log_path(log.c_str());
  testing::internal::CaptureStderr();
  crash_report_write("first", nullptr, 0, 0, 1);
  crash_report_write("second", nullptr, 0, 0, 2);
  testing::internal::GetCapturedStderr();
  crash_report_set_log_path("last_error.log");
  std::ifstream in(log);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("========== crash @ "), std::string::npos);
  EXPECT_NE(text.find("reason: first"), std::string::npos);
  EXPECT_NE(text.find("reason: second"), std::string::npos);
}

// Seventy blocks go into a 64-slot trail, so the six oldest are dropped. out[0] is 0x1000 + 6,
// out[63] is 0x1000 + 69 = 0x1045, and total still counts all 70.
TEST_F(CrashReportTest, TrailKeepsTheLast64OldestFirst) {
  for (uint32_t i = 0; i < 70; ++i) rdb_on_block(0x1000 + i);
  uint32_t out[64], total = 0;
  EXPECT_EQ(crash_report_copy_trail(out, 64, &total), 64u);
  EXPECT_EQ(total, 70u);
  EXPECT_EQ(out[0], 0x1006u);
  EXPECT_EQ(out[63], 0x1045u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
