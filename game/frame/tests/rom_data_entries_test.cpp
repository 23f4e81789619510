// Entries that stand on cartridge data: the line-F ones stop the process with
// the illegal-instruction report, the others return.
#include "game_routines.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Empty fixture; each test maps one data entry at a time at a fixed address.
class RomDataEntriesTest : public GameTest {};

TEST_F(RomDataEntriesTest, DataThatReturnsLeavesTheMachineAlone) {
  for (NativeFn fn : {rom_data_008c06, rom_data_008caa, rom_data_0098f2, rom_data_00ae84, rom_data_00b07a,
                      rom_data_00b332}) {
    // The table is cleared and reinstalled on each pass, so only the current entry is mapped at
    // $008000.
    table_.clear();
    routines({{0x008000, fn}});
    install();
    RamSnapshot before = ram_snapshot();
    call(0x008000);
    // Apart from the excused stack band, a returning entry leaves RAM exactly as it found it.
    EXPECT_TRUE(ram_changes_outside(before, {{0xFFFDF0, 0xFFFDFF}}).empty());
  }
}

using RomDataEntriesDeathTest = RomDataEntriesTest;
TEST_F(RomDataEntriesDeathTest, LineFWordStopsTheProcess) {
  // The threadsafe style runs each death statement in a freshly started copy of the test binary.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  illegal_stops_process();
  // Vector 11 is the 68000 line-1111 trap. The reported pc can lie past the entry ($00C0FA faults
  // at $00C206) because earlier words execute before the faulting one.
  struct Case { uint32_t address; NativeFn fn; const char* report; } cases[] = {
      {0x0050BA, rom_data_0050ba, "vec=11 pc=0050BA opcode=F600"},
      {0x00C0FA, rom_data_00c0fa, "vec=11 pc=00C206 opcode=FFFF"},
      {0x00808C, rom_data_00808c, "vec=11 pc=0080C4 opcode=F680"}};
  for (const Case& c : cases) {
    table_.clear();
    routines({{c.address, c.fn}});
    install();
    EXPECT_DEATH(call(c.address), c.report) << std::hex << c.address;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
