// The interpreter bound to the execution core: instruction words straight
// from the ROM image and work RAM, operands through the bus entry points,
// cycles charged like translated code, hooks through the game descriptor and
// the unwind counter of RAM handlers. Runs over the core's bus double.
#include "runtime/exec/tests/exec_test_support.h"

#include "m68k_interp.h"

namespace {
namespace VXM_TEST_FILE {

class InterpGlueTest : public ExecTest {
 protected:
  void SetUp() override {
    ExecTest::SetUp();
    g_machine.cpu.a[7] = 0xFFF000;
    g_machine.cpu.sr = 0x2700;
  }
  void push_return(uint32_t address) {
    g_machine.cpu.a[7] -= 4;
    put_ram32(g_machine.cpu.a[7], address);
  }
};

int hook_answer = 0;
std::vector<uint32_t> hook_calls;
int recording_hook(uint32_t address) {
  hook_calls.push_back(address);
  return hook_answer;
}

TEST_F(InterpGlueTest, OperandsGoThroughTheBusAndFetchesDoNot) {
  push_return(0x5000);
  put_ram16(0xFF0100, 0x3010);  // MOVE.W (A0),D0
  put_ram16(0xFF0102, 0x2280);  // MOVE.L D0,(A1)
  put_ram16(0xFF0104, 0x4E75);  // RTS (the run's own: not executed)
  put_ram16(0xFF0200, 0xBEEF);
  g_machine.cpu.a[0] = 0xFF0200;
  g_machine.cpu.a[1] = 0xFF0300;
  test_bus_reset(true);
  const uint64_t accesses = g_exec.bus_access_total;
  uint32_t out = 0;
  ASSERT_EQ(interp_run_ram(0xFF0100, &out), INTERP_STATUS_OK);
  EXPECT_EQ(out, 0x5000u);
  EXPECT_EQ(ram32(0xFF0300), 0x0000BEEFu);
  // Read of the operand, two word writes of the long, and the read of the
  // return address at the end; no instruction word.
  const std::vector<BusCall> expected = {
      {'r', 0xFF0200, 0xBEEF}, {'W', 0xFF0300, 0x0000}, {'W', 0xFF0302, 0xBEEF},
      {'r', 0xFFEFFC, 0x0000}, {'r', 0xFFEFFE, 0x5000}};
  EXPECT_EQ(test_bus().log, expected);
  EXPECT_EQ(g_exec.bus_access_total - accesses, 3u);
}

TEST_F(InterpGlueTest, ChargesItsCycleModelToTheSharedCounters) {
  put_rom16(0x1000, 0x7001);  // MOVEQ: 4
  put_rom16(0x1002, 0xD0A8);  // ADD.L d16(A0),D0: 6 + 12
  put_rom16(0x1004, 0x0010);
  put_rom16(0x1006, 0x4E71);  // NOP: 4
  g_machine.cpu.a[0] = 0xFF0000;
  g_machine.insn_count = 100;
  g_machine.slice_cycles = 1000;
  g_machine.frame_cycles = 2000;
  ASSERT_EQ(interp_run_until(0x1000, 0x1008), INTERP_STATUS_OK);
  EXPECT_EQ(g_machine.insn_count, 103u);
  EXPECT_EQ(g_machine.slice_cycles, 1026u);
  EXPECT_EQ(g_machine.frame_cycles, 2026u);
}

TEST_F(InterpGlueTest, FetchRuleReadsRomAndWorkRamAndAllOnesElsewhere) {
  put_rom16(0x3FFFFE, 0x1234);
  put_ram16(0xFFFFFE, 0x5678);
  struct Case {
    uint32_t address;
    int byte;
  };
  const Case cases[] = {{0x3FFFFE, 0x12}, {0x3FFFFF, 0x34}, {0x400000, 0xFF}, {0xA00000, 0xFF},
                        {0xFEFFFF, 0xFF}, {0xFFFFFE, 0x56}, {0x1FFFFFF, 0x78}};
  for (const Case& c : cases) EXPECT_EQ(interp_peek_byte(c.address, nullptr), c.byte) << std::hex << c.address;

  // An instruction whose extension word lies past the ROM image reads $FFFF there.
  put_rom16(0x3FFFFE, 0x303C);  // MOVE.W #imm,D0 with the immediate at $400000
  g_machine.cpu.pc = 0x3FFFFE;
  ASSERT_EQ(interp_step(), INTERP_STATUS_OK);
  EXPECT_EQ(g_machine.cpu.d[0] & 0xFFFF, 0xFFFFu);
}

TEST_F(InterpGlueTest, RamHandlerRteSetsTheUnwindCounterInForce) {
  for (bool irq_counter : {false, true}) {
    g_exec.unwind_counter = 0;
    g_exec.irq_unwind_counter = 0;
    g_exec.unwind_uses_irq_counter = irq_counter;
    put_ram16(0xFFE010, 0x4E73);  // RTE
    ASSERT_EQ(interp_run_ram(0xFFE010, nullptr), INTERP_STATUS_OK);
    EXPECT_EQ(g_exec.unwind_counter, irq_counter ? 0 : 1);
    EXPECT_EQ(g_exec.irq_unwind_counter, irq_counter ? 1 : 0);
  }
}

TEST_F(InterpGlueTest, AddressHooksAreAskedOnlyAtHookAddresses) {
  descriptor_.address_hook = recording_hook;
  exec_set_game_descriptor(&descriptor_);
  const uint32_t hook_at = HOOK_ADDRESSES[0];
  put_rom16(hook_at, 0x7001);      // MOVEQ #1,D0
  put_rom16(hook_at + 2, 0x4E75);  // RTS
  push_return(0x5000);
  hook_calls.clear();

  hook_answer = 1;  // the adapter performed the routine: the capsule ends at once
  uint32_t out = 0;
  ASSERT_EQ(interp_run_call(hook_at, &out), INTERP_STATUS_OK);
  EXPECT_EQ(out, 0x5000u);
  EXPECT_EQ(g_machine.cpu.d[0], 0u);
  EXPECT_EQ(g_machine.cpu.a[7], 0xFFEFFCu);

  hook_answer = 0;  // not performed: the routine runs
  ASSERT_EQ(interp_run_call(hook_at, &out), INTERP_STATUS_OK);
  EXPECT_EQ(g_machine.cpu.d[0], 1u);
  EXPECT_EQ(hook_calls, (std::vector<uint32_t>{hook_at, hook_at}));
}

TEST_F(InterpGlueTest, ForcedStepsDriveThroughPublicEntryPoints) {
  // interp_step over a refused word reports it; the core's binding reaches
  // the same state through its accessors.
  put_rom16(0x2000, 0x4AFC);
  g_machine.cpu.pc = 0x2000;
  EXPECT_EQ(interp_step(), INTERP_STATUS_REFUSED);
  EXPECT_EQ(interp_get_bad_pc(), 0x2000u);
  EXPECT_EQ(interp_get_bad_opcode(), 0x4AFC);
  EXPECT_EQ(g_machine.cpu.pc, 0x2000u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
