// Dispatch misses: the interpreter floor, classification, reporting once.
#include <string>

#include "exec_test_support.h"
#include "runtime/exec/evidence.h"

namespace {
namespace VXM_TEST_FILE {

class FloorTest : public ExecTest {
 protected:
  // Every test starts with the floor on by default and A7 at 0xFFFF8000, with the long word
  // 0x00001234 stored at RAM offset 0x8000; the capsule tests set exit to 0x001234 to match it, or
  // to 0x004444 when they want a mismatch.
  void SetUp() override {
    ExecTest::SetUp();
    descriptor_.floor_default = 1;
    g_machine.cpu.a[7] = 0xFFFF8000;
    put_ram32(0xFF8000, 0x00001234);  // the return address a native call site pushed
  }
  // Returns everything the miss printed, so tests can check both the floor decision and the
  // classification text.
  std::string miss(uint32_t address) {
    testing::internal::CaptureStderr();
    dispatch_miss(address);
    return testing::internal::GetCapturedStderr();
  }
  // Counts only 'c' entries, the requests to run a routine at an address.
  size_t capsule_runs() const {
    size_t n = 0;
    for (auto& c : interp_script().calls) n += c.first == 'c';
    return n;
  }
};

TEST_F(FloorTest, EnvironmentSwitchDecidesTheFloor) {
  struct Case {
    const char* value;
    bool on;
  } cases[] = {{"no", false}, {"0", false}, {"false", false}, {"off", false}, {"OFF", false},
               {"yes", true}, {"on", true},  {"1", true},      {"Y", true},    {"ON", true}};
  // State is reset and the recording functions reinstalled for each value, so capsule_runs counts
  // only this value's miss.
  for (const Case& c : cases) {
    exec_reset_state();
    install_interp_stand_ins();
    interp_script().exit = 0x001234;
    g_machine.cpu.a[7] = 0xFFFF8000;
    put_ram32(0xFF8000, 0x00001234);
    setenv("GENESIS_FLOOR", c.value, 1);
    std::string log = miss(0x002000);
    EXPECT_EQ(capsule_runs(), c.on ? 1u : 0u) << c.value;
    std::string line = std::string("[FLOOR] ") + (c.on ? "ENABLED" : "DISABLED") + " via GENESIS_FLOOR=" + c.value;
    EXPECT_NE(log.find(line), std::string::npos) << log;
  }
  unsetenv("GENESIS_FLOOR");
}

// With the variable unset, floor_default 1 enables the floor with its own log line; with 0 nothing
// about the floor is printed and no capsule runs.
TEST_F(FloorTest, DescriptorDefaultDecidesWhenUnset) {
  std::string log = miss(0x002000);
  EXPECT_NE(log.find("[FLOOR] ENABLED by game spec default"), std::string::npos);
  exec_reset_state();
  install_interp_stand_ins();
  descriptor_.floor_default = 0;
  log = miss(0x002000);
  EXPECT_EQ(log.find("[FLOOR]"), std::string::npos);
  EXPECT_EQ(capsule_runs(), 0u);
}

// Of the three targets, $002A00 is the miss itself and $002B00 another ROM address; coverage grows
// by exactly 2, so $500000 adds nothing. A second miss reruns the capsule but adds no coverage and
// prints no miss line.
TEST_F(FloorTest, AcceptedCapsuleKeepsItsResultsAndIsRecordedOnce) {
  interp_script().exit = 0x001234;
  interp_script().targets = {0x002A00, 0x002B00, 0x500000};
  interp_script().effect = [](uint32_t) { g_machine.cpu.d[0] = 0x77; };
  int before = evidence_count(EVIDENCE_FLOOR_COVERAGE);
  miss(0x002A00);
  EXPECT_EQ(g_machine.cpu.d[0], 0x77u);
  EXPECT_EQ(evidence_count(EVIDENCE_FLOOR_COVERAGE), before + 2) << "the miss and its in-ROM callee";
  g_machine.cpu.d[0] = 0;
  std::string log = miss(0x002A00);
  EXPECT_EQ(capsule_runs(), 2u) << "accepted misses are floored again";
  EXPECT_EQ(g_machine.cpu.d[0], 0x77u);
  EXPECT_EQ(evidence_count(EVIDENCE_FLOOR_COVERAGE), before + 2);
  EXPECT_EQ(log.find("dispatch miss"), std::string::npos);
}

// The capsule exits at $004444 instead of the $001234 on the stack, so d1 goes back to 5, the
// address is recorded as unsafe, and a second miss skips the capsule.
TEST_F(FloorTest, CapsuleReturningElsewhereIsUndoneAndBlacklisted) {
  interp_script().exit = 0x004444;
  interp_script().effect = [](uint32_t) { g_machine.cpu.d[1] = 0x99; };
  g_machine.cpu.d[1] = 5;
  std::string log = miss(0x002200);
  EXPECT_NE(log.find("[FLOOR][UNSAFE] miss $002200 (ran $002200): capsule exit_pc != native loose-A7 return"),
            std::string::npos)
      << log;
  EXPECT_EQ(g_machine.cpu.d[1], 5u);
  EXPECT_EQ(g_exec.floor_unsafe_count, 1u);
  EXPECT_TRUE(evidence_contains(EVIDENCE_FLOOR_UNSAFE, 0x002200));
  EXPECT_NE(log.find("dispatch miss: $002200"), std::string::npos) << "then classified";
  miss(0x002200);
  EXPECT_EQ(capsule_runs(), 1u) << "blacklisted: straight to the classification";
}

// A nonzero status declines the miss; the line carries the opcode and PC the run reported, and the
// address is counted in the blacklist.
TEST_F(FloorTest, RefusedCapsuleIsDeclined) {
  interp_script().status = 1;
  interp_script().bad_opcode = 0x4AFC;
  interp_script().bad_pc = 0x002302;
  std::string log = miss(0x002300);
  EXPECT_NE(log.find("[FLOOR] declined miss $002300 (ran $002300, status 1, opcode $4AFC at $002302)"),
            std::string::npos)
      << log;
  EXPECT_EQ(g_exec.floor_blacklist_count, 1u);
}

// With one table entry at $003000, $003010 (a jump stub) is a true miss, $003020 is an interior
// label, and $002FF0 has no entry below it. The unique-miss list then holds the two true misses;
// index 1 is the second, and index 2 is past the end and gives 0.
TEST_F(FloorTest, ClassificationTellsInteriorLabelsFromTrueMisses) {
  descriptor_.floor_default = 0;
  static const DispatchEntry table[] = {{0x003000, [] {}}};
  dispatch_set_table(table, 1);
  put_rom16(0x003010, 0x6000);  // BRA.W: a jump stub, a true entry
  put_rom16(0x003020, 0x4E71);
  std::string log = miss(0x003010);
  EXPECT_NE(log.find("dispatch miss: $003010 (frame 0)"), std::string::npos) << log;
  log = miss(0x003020);
  EXPECT_NE(log.find("[dispatch] interior-label miss: $003020 inside func $003000 at frame 0"), std::string::npos)
      << log;
  EXPECT_TRUE(evidence_contains(EVIDENCE_INTERIOR_LABEL, 0x003020));
  log = miss(0x002FF0);
  EXPECT_NE(log.find("dispatch miss: $002FF0"), std::string::npos) << "nothing below it: a true miss";
  EXPECT_EQ(glue_unique_miss_count(), 2);
  EXPECT_EQ(glue_unique_miss(1), 0x002FF0u);
  EXPECT_EQ(glue_unique_miss(2), 0u);
}

// A repeated true miss prints nothing the second time, yet both events are counted and the last
// address is kept.
TEST_F(FloorTest, TheSameTrueMissIsReportedOnce) {
  descriptor_.floor_default = 0;
  std::string first = miss(0x003400);
  std::string second = miss(0x003400);
  EXPECT_NE(first.find("dispatch miss: $003400"), std::string::npos);
  EXPECT_EQ(second, "");
  EXPECT_EQ(glue_miss_event_count(), 2u);
  EXPECT_EQ(g_machine.misses.last_miss_address, 0x003400u);
}

TEST_F(FloorTest, RamMissTheFloorCannotRunIsSilent) {
  put_ram16(0xFFE100, 0x4EF9);
  put_ram32(0xFFE102, 0x00500001);  // an odd destination outside the code: no floor
  // The miss at $FFE101 leads to the destination 0x00500001, which is odd and outside the code, so
  // no capsule runs and nothing is printed.
  std::string log = miss(0xFFE101);
  EXPECT_EQ(capsule_runs(), 0u);
  EXPECT_EQ(log.find("dispatch miss"), std::string::npos);
  EXPECT_EQ(log.find("interior"), std::string::npos);
}

// The capsule runs at $002468, the long stored after the RAM word, not at the RAM address itself.
TEST_F(FloorTest, RamStubIntoRomIsFlooredAtItsDestination) {
  put_ram16(0xFFE200, 0x4EF9);
  put_ram32(0xFFE202, 0x00002468);
  interp_script().exit = 0x001234;
  miss(0xFFE200);
  ASSERT_EQ(capsule_runs(), 1u);
  EXPECT_EQ(interp_script().calls[0].second, 0x002468u);
}

// With rom_size 0x80000, $090000 lies past the ROM, so it is neither floored nor reported.
TEST_F(FloorTest, CodeLimitComesFromTheDescriptorRomSize) {
  descriptor_.rom_size = 0x80000;
  std::string log = miss(0x090000);
  EXPECT_EQ(capsule_runs(), 0u);
  EXPECT_EQ(log.find("dispatch miss"), std::string::npos) << "beyond the ROM: not code";
}

}  // namespace VXM_TEST_FILE
}  // namespace
