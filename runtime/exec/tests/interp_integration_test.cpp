// The core with the real interpreter behind the seam: RAM code and the floor
// run actual 68000 code from the fixture's ROM and RAM.
#include "exec_test_support.h"
#include "runtime/exec/translated.h"

namespace {
namespace VXM_TEST_FILE {

// Captured before any fixture swaps in the stand-ins.
const InterpOps kRealInterp = g_interp_ops;

class InterpIntegrationTest : public ExecTest {
 protected:
  void SetUp() override {
    ExecTest::SetUp();
    g_interp_ops = kRealInterp;
    g_machine.cpu.a[7] = 0xFFFF8000;
  }
};

VXM_ROUTINE(0x001000, caller_of_untranslated) {
  TR_JSR(0x001000, 0x002000, 0x001004, tr_cyc_jsr(EA_ABSW));
  tr_d(2) = tr_d(0) + 1;
  tr_charge(4);
  TR_RTS();
}
const DispatchEntry kTable[] = {{0x001000, caller_of_untranslated}};

TEST_F(InterpIntegrationTest, FloorRunsAnUntranslatedRomRoutine) {
  descriptor_.floor_default = 1;
  dispatch_set_table(kTable, 1);
  put_rom16(0x002000, 0x7005);  // moveq #5,d0
  put_rom16(0x002002, 0x4E75);  // rts
  testing::internal::CaptureStderr();
  dispatch_address(0x001000);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_machine.cpu.d[0], 5u) << log;
  EXPECT_EQ(g_machine.cpu.d[2], 6u);
  EXPECT_EQ(g_machine.cpu.a[7], 0xFFFF8000u);
  EXPECT_EQ(log.find("dispatch miss"), std::string::npos) << log;
}

TEST_F(InterpIntegrationTest, RamCodeRunsThroughTheTrampoline) {
  put_ram16(0xFFE010, 0x7207);  // moveq #7,d1
  put_ram16(0xFFE012, 0x4E75);  // rts
  uint64_t insn_before = g_machine.insn_count;
  dispatch_address(0xFFE010);
  EXPECT_EQ(g_machine.cpu.d[1], 7u);
  EXPECT_EQ(g_machine.insn_count, insn_before + 1) << "the moveq; the routine's own RTS ends the run";
}

TEST_F(InterpIntegrationTest, RamHandlerEndingInRteUnwindsTheNativeCaller) {
  static bool s_after = false;
  static const DispatchEntry table[] = {{0x001100, [] {
                                           TR_JSR(0x001100, 0xFFE020, 0x001104, 18);
                                           s_after = true;
                                           TR_RTS();
                                         }}};
  dispatch_set_table(table, 1);
  put_ram16(0xFFE020, 0x4E73);  // rte
  dispatch_address(0x001100);
  EXPECT_FALSE(s_after);
  EXPECT_EQ(exec_unwind(), 0) << "consumed by the call site";
}

}  // namespace VXM_TEST_FILE
}  // namespace
