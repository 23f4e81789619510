// Run loops over flat memory: end conditions, statuses, depth, hooks,
// charging, the step limit and the coverage bitmap.
#include <cstdio>
#include <set>
#include <string>

#include "flat_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t ROM = 0x1000;
constexpr uint32_t STACK = 0xFF8000;

class RunLoopTest : public FlatMachine {
 protected:
  void SetUp() override {
    FlatMachine::SetUp();
    cpu.a[7] = STACK;
    env.hook = [](uint32_t address, void* user) -> int {
      return static_cast<RunLoopTest*>(user)->hooked.count(address) ? 1 : 0;
    };
    env.hook_user = this;
  }
  // Pushes a return address as a caller's JSR would.
  void push_return(uint32_t address) {
    cpu.a[7] -= 4;
    env.write32(cpu.a[7], address);
  }
  std::set<uint32_t> hooked;
};

TEST_F(RunLoopTest, CapsuleEndsAtItsOwnReturnWithoutExecutingIt) {
  push_return(0x00ABCDEF);  // a full long: the answer is its 24 bits
  put(ROM, {0x4E75});       // RTS
  uint32_t out = 1;
  EXPECT_EQ(interp_run_call_on(env, ROM, &out), INTERP_STATUS_OK);
  EXPECT_EQ(out, 0xABCDEFu);
  EXPECT_EQ(cpu.a[7], STACK - 4);
  EXPECT_EQ(env.insn_count, 0u);

  // RTR: the return address sits above the saved condition codes.
  cpu.a[7] -= 2;
  env.write16(cpu.a[7], 0x001F);
  put(ROM, {0x4E77});
  EXPECT_EQ(interp_run_call_on(env, ROM, &out), INTERP_STATUS_OK);
  EXPECT_EQ(out, 0xABCDEFu);
  EXPECT_EQ(cpu.a[7], STACK - 6);
}

TEST_F(RunLoopTest, CapsuleRunsNestedSubroutinesAndChargesEachInstruction) {
  push_return(0x5000);
  put(ROM, {0x4EB9, 0x0000, 0x1100,  // JSR $1100
            0x7001,                  // MOVEQ #1,D0
            0x4E75});                // RTS (the capsule's own)
  put(0x1100, {0x7202, 0x4E75});     // MOVEQ #2,D1 ; RTS
  uint32_t out = 0;
  ASSERT_EQ(interp_run_call_on(env, ROM, &out), INTERP_STATUS_OK);
  EXPECT_EQ(out, 0x5000u);
  EXPECT_EQ(cpu.d[0], 1u);
  EXPECT_EQ(cpu.d[1], 2u);
  EXPECT_EQ(cpu.a[7], STACK - 4);
  EXPECT_EQ(env.insn_count, 4u);
  EXPECT_EQ(env.cycles, 30u + 4 + 16 + 4);  // JSR abs.L, MOVEQ, RTS, MOVEQ
  EXPECT_EQ(interp_step_count, 4u);
  ASSERT_EQ(interp_target_count(), 1u);
  EXPECT_EQ(interp_target_at(0), 0x1100u);
}

TEST_F(RunLoopTest, CapsuleLeavesThroughJumpAndEndsAtTheOtherRoutinesReturn) {
  push_return(0x5000);
  put(ROM, {0x4EF8, 0x1200});  // JMP $1200: depth stays 0
  put(0x1200, {0x7403, 0x4E75});
  uint32_t out = 0;
  ASSERT_EQ(interp_run_call_on(env, ROM, &out), INTERP_STATUS_OK);
  EXPECT_EQ(out, 0x5000u);
  EXPECT_EQ(cpu.d[2], 3u);
}

TEST_F(RunLoopTest, HandledHookEndsTheCapsuleAtDepthZeroAndActsAsReturnInside) {
  push_return(0x5000);
  hooked.insert(ROM);
  uint32_t out = 0;
  EXPECT_EQ(interp_run_call_on(env, ROM, &out), INTERP_STATUS_OK);
  EXPECT_EQ(out, 0x5000u);
  EXPECT_EQ(cpu.a[7], STACK - 4);

  hooked = {0x1300};
  put(ROM, {0x4EB8, 0x1300,  // JSR $1300 (performed by the hook)
            0x7005, 0x4E75});
  put(0x1300, {0x4AFC});  // never reached
  ASSERT_EQ(interp_run_call_on(env, ROM, &out), INTERP_STATUS_OK);
  EXPECT_EQ(cpu.d[0], 5u);
  EXPECT_EQ(cpu.a[7], STACK - 4);
  EXPECT_EQ(env.insn_count, 2u);  // JSR and MOVEQ: the hook is not an instruction
}

TEST_F(RunLoopTest, HookWithoutHandlingRunsTheRoutine) {
  push_return(0x5000);
  put(ROM, {0x7007, 0x4E75});
  env.hook = [](uint32_t, void*) -> int { return 0; };
  uint32_t out = 0;
  ASSERT_EQ(interp_run_call_on(env, ROM, &out), INTERP_STATUS_OK);
  EXPECT_EQ(cpu.d[0], 7u);
}

TEST_F(RunLoopTest, RunnableRanges) {
  struct Case {
    uint32_t start;
    bool irq;
    int status;
  };
  const Case cases[] = {
      {0x400000, false, INTERP_STATUS_OUT_OF_RANGE},
      {0xFEFFFE, false, INTERP_STATUS_OUT_OF_RANGE},
      {0xA00000, false, INTERP_STATUS_OUT_OF_RANGE},
      {0xFF0000, false, INTERP_STATUS_OK},  // work RAM runs in a capsule
      {0x3FFFFE, false, INTERP_STATUS_OK},
      {0xFF0000, true, INTERP_STATUS_OUT_OF_RANGE},  // but not as a handler
      {0x400000, true, INTERP_STATUS_OUT_OF_RANGE},
      {0x3FFFFE, true, INTERP_STATUS_OK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.start << (c.irq ? " irq" : " call"));
    cpu.a[7] = STACK;
    push_return(0x5000);
    put(c.start, {static_cast<uint16_t>(c.irq ? 0x4E73 : 0x4E75)});
    interp_bad_pc = 0;
    const int status = c.irq ? interp_run_irq_on(env, c.start) : interp_run_call_on(env, c.start, nullptr);
    EXPECT_EQ(status, c.status);
    if (status == INTERP_STATUS_OUT_OF_RANGE) {
      EXPECT_EQ(interp_bad_pc, c.start);
    }
  }
}

TEST_F(RunLoopTest, LeavingTheRangesMidRunStopsAtTheNewPc) {
  put(ROM, {0x4EF9, 0x0050, 0x0000});  // JMP $500000
  EXPECT_EQ(interp_run_call_on(env, ROM, nullptr), INTERP_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(interp_bad_pc, 0x500000u);
  EXPECT_EQ(cpu.pc, 0x500000u);

  // A handler that jumps into work RAM stops there.
  put(ROM, {0x4EF9, 0x00FF, 0x0000});
  EXPECT_EQ(interp_run_irq_on(env, ROM), INTERP_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(interp_bad_pc, 0xFF0000u);
}

TEST_F(RunLoopTest, RefusalStopsTheRunAtTheRefusedInstruction) {
  put(ROM, {0x7001, 0x4E41, 0x7002});  // MOVEQ ; TRAP #1 ; MOVEQ
  EXPECT_EQ(interp_run_call_on(env, ROM, nullptr), INTERP_STATUS_REFUSED);
  EXPECT_EQ(interp_bad_pc, ROM + 2);
  EXPECT_EQ(interp_bad_opcode, 0x4E41);
  EXPECT_EQ(cpu.pc, ROM + 2);
  EXPECT_EQ(cpu.d[0], 1u);
  EXPECT_EQ(env.insn_count, 1u);
}

TEST_F(RunLoopTest, AddressRegisterDestinationIsReportedAsRefusedAfterItRan) {
  put(ROM, {0x4248, 0x7002});  // CLR.W A0 ; MOVEQ
  cpu.a[0] = 0x1234;
  cpu.sr = 0;
  EXPECT_EQ(interp_run_call_on(env, ROM, nullptr), INTERP_STATUS_REFUSED);
  EXPECT_EQ(interp_bad_pc, ROM);
  EXPECT_EQ(interp_bad_opcode, 0x4248);
  EXPECT_EQ(cpu.a[0], 0x1234u);
  EXPECT_EQ(cpu.sr & 0x1F, SR_Z);
  EXPECT_EQ(cpu.pc, ROM);
  EXPECT_EQ(env.insn_count, 0u);
}

TEST_F(RunLoopTest, RamRunEndsOnRteClosingOpenSubroutines) {
  // RAM code entered through JSR calls two subroutines, then its RTE ends the
  // run: A7 rises by 4 per subroutine still open.
  struct Case {
    bool leave_one_open;
    uint32_t a7_rise;
  };
  for (const Case c : {Case{false, 0}, Case{true, 4}}) {
    cpu.a[7] = STACK;
    push_return(0x5000);
    const uint32_t ram = 0xFF0100;
    put(ram, {0x4EB9, 0x00FF, 0x0200,    // JSR sub1
              0x4EB9, 0x00FF, 0x0300,    // JSR sub2
              0x4E73});                  // RTE
    put(0xFF0200, {0x4E75});             // sub1: RTS
    if (c.leave_one_open) put(0xFF0300, {0x4E73});  // sub2 ends in the RTE itself
    else put(0xFF0300, {0x4E75});
    env.unwind_counter = 0;
    env.cycles = 0;
    const uint32_t a7_before = cpu.a[7];
    ASSERT_EQ(interp_run_ram_on(env, ram, nullptr), INTERP_STATUS_OK);
    EXPECT_EQ(env.unwind_counter, 1);
    const uint32_t a7_at_rte = c.leave_one_open ? a7_before - 4 : a7_before;
    EXPECT_EQ(cpu.a[7], a7_at_rte + c.a7_rise);
    const uint64_t charged = c.leave_one_open ? 30 + 16 + 30 + 20 : 30 + 16 + 30 + 16 + 20;
    EXPECT_EQ(env.cycles, charged);  // the RTE is charged though not executed
    EXPECT_EQ(cpu.sr, 0x2700);       // nor did it pop SR
  }
}

TEST_F(RunLoopTest, RamRunEndsAtItsOwnReturn) {
  push_return(0x5000);
  put(0xFF0100, {0x7009, 0x4E75});
  uint32_t out = 0;
  ASSERT_EQ(interp_run_ram_on(env, 0xFF0100, &out), INTERP_STATUS_OK);
  EXPECT_EQ(out, 0x5000u);
  EXPECT_EQ(cpu.d[0], 9u);
  EXPECT_EQ(env.unwind_counter, 0);
}

TEST_F(RunLoopTest, IrqRunEndsAtItsRteWithoutPoppingAndExecutesNestedOnes) {
  put(ROM, {0x4EB8, 0x1100,  // JSR $1100
            0x7201,          // MOVEQ #1,D1
            0x4E73});        // RTE at depth 0: the end
  put(0x1100, {0x4E75});
  cpu.sr = 0x2600;
  ASSERT_EQ(interp_run_irq_on(env, ROM), INTERP_STATUS_OK);
  EXPECT_EQ(cpu.d[1], 1u);
  EXPECT_EQ(cpu.sr, 0x2600);
  EXPECT_EQ(cpu.a[7], STACK);
  EXPECT_EQ(cpu.pc, ROM + 6);

  // A hook at depth 0 also ends the handler.
  hooked.insert(0x1400);
  EXPECT_EQ(interp_run_irq_on(env, 0x1400), INTERP_STATUS_OK);
}

TEST_F(RunLoopTest, IrqRunExecutesAReturnAtDepthZero) {
  // The RTS takes the depth to -1; the JSR brings it back to 0, so the RTE
  // of the routine it calls ends the handler.
  push_return(0x1500);
  put(ROM, {0x4E75});                          // RTS at depth 0: executed
  put(0x1500, {0x7203, 0x4EB8, 0x1600});       // MOVEQ #3,D1 ; JSR $1600
  put(0x1600, {0x4E73});                       // RTE at depth 0: the end
  ASSERT_EQ(interp_run_irq_on(env, ROM), INTERP_STATUS_OK);
  EXPECT_EQ(cpu.d[1], 3u);
  EXPECT_EQ(cpu.pc, 0x1600u);
  EXPECT_EQ(cpu.a[7], STACK - 4);
  EXPECT_EQ(cpu.sr, 0x2700);
}

TEST_F(RunLoopTest, RunUntilStopsAtTheStopAddress) {
  put(ROM, {0x7001, 0x7202, 0x7403});
  ASSERT_EQ(interp_run_until_on(env, ROM, ROM + 4), INTERP_STATUS_OK);
  EXPECT_EQ(cpu.d[0], 1u);
  EXPECT_EQ(cpu.d[1], 2u);
  EXPECT_EQ(cpu.d[2], 0u);
  EXPECT_EQ(cpu.pc, ROM + 4);
}

TEST_F(RunLoopTest, StepRunsOneInstructionAndPopsOnHooksAtAnyDepth) {
  put(ROM, {0x7001, 0x7202});
  cpu.pc = ROM;
  interp_target_add(0x1234);  // a single step keeps the target list
  interp_step_count = 41;
  ASSERT_EQ(interp_step_on(env), INTERP_STATUS_OK);
  EXPECT_EQ(cpu.pc, ROM + 2);
  EXPECT_EQ(cpu.d[0], 1u);
  EXPECT_EQ(cpu.d[1], 0u);
  EXPECT_EQ(interp_step_count, 42u);
  EXPECT_EQ(interp_target_count(), 1u);

  push_return(0x1700);
  hooked.insert(ROM + 2);
  ASSERT_EQ(interp_step_on(env), INTERP_STATUS_OK);
  EXPECT_EQ(cpu.pc, 0x1700u);
  EXPECT_EQ(cpu.a[7], STACK);
  EXPECT_EQ(cpu.d[1], 0u);
  EXPECT_EQ(env.insn_count, 1u);

  // No step limit: the caller decides when to stop.
  interp_step_count = INTERP_STEP_LIMIT + 5;
  put(0x1700, {0x4E71});
  EXPECT_EQ(interp_step_on(env), INTERP_STATUS_OK);
}

TEST_F(RunLoopTest, StepLimitStopsARunawayLoop) {
  env.limit = 1000;
  put(ROM, {0x7001, 0x60FE});  // MOVEQ ; BRA.S *
  EXPECT_EQ(interp_run_call_on(env, ROM, nullptr), INTERP_STATUS_STEP_LIMIT);
  EXPECT_EQ(interp_step_count, 1001u);
  EXPECT_EQ(interp_bad_pc, ROM + 2);
  EXPECT_EQ(env.insn_count, 1001u);
}

TEST_F(RunLoopTest, StepLimitIsFiftyMillionInstructions) {
  put(ROM, {0x60FE});  // BRA.S *
  EXPECT_EQ(interp_run_call_on(env, ROM, nullptr), INTERP_STATUS_STEP_LIMIT);
  EXPECT_EQ(interp_step_count, INTERP_STEP_LIMIT + 1);
  EXPECT_EQ(interp_bad_pc, ROM);
}

TEST_F(RunLoopTest, RunsEmptyTheTargetListAtTheirStart) {
  interp_target_add(0x1234);
  put(ROM, {0x4E75});
  push_return(0x5000);
  ASSERT_EQ(interp_run_call_on(env, ROM, nullptr), INTERP_STATUS_OK);
  EXPECT_EQ(interp_target_count(), 0u);
}

TEST_F(RunLoopTest, CodeThatRewritesItselfRunsWhatMemoryHoldsNow) {
  // Each pass stores D1 into the immediate of the MOVE that follows, so the
  // MOVE must see a different word every time it runs.
  push_return(0x5000);
  put(0xFF0100, {0x33C1, 0x00FF, 0x0108,  // MOVE.W D1,$FF0108
                 0x303C, 0x0000,          // MOVE.W #imm,D0 (imm at $FF0108)
                 0x5241,                  // ADDQ.W #1,D1
                 0x51CA, 0xFFF2,          // DBF D2,$FF0100
                 0x4E75});
  cpu.d[1] = 5;
  cpu.d[2] = 2;
  ASSERT_EQ(interp_run_ram_on(env, 0xFF0100, nullptr), INTERP_STATUS_OK);
  EXPECT_EQ(cpu.d[0], 7u);

  // Replaced code between runs is decoded afresh as well.
  put(0xFF0100, {0x7063, 0x4E75});  // MOVEQ #99,D0 ; RTS
  ASSERT_EQ(interp_run_ram_on(env, 0xFF0100, nullptr), INTERP_STATUS_OK);
  EXPECT_EQ(cpu.d[0], 99u);
}

TEST_F(RunLoopTest, NestedRunDecodesWithoutDisturbingTheWaitingRunsCache) {
  // A run waits at a yield (simulated by the count); the handler run inside
  // it must neither use nor fill the cache.
  put(ROM, {0x7001, 0x4E73});  // MOVEQ #1,D0 ; RTE
  ASSERT_EQ(interp_run_irq_on(env, ROM), INTERP_STATUS_OK);  // fills the cache
  const InterpDecodeCacheEntry before = interp_decode_cache<InterpFlatEnv>[(ROM >> 1) % INTERP_DECODE_CACHE_SIZE];
  put(ROM, {0x7002, 0x4E73});  // MOVEQ #2,D0 ; RTE
  interp_active_runs = 1;
  const int status = interp_run_irq_on(env, ROM);
  interp_active_runs = 0;
  ASSERT_EQ(status, INTERP_STATUS_OK);
  EXPECT_EQ(cpu.d[0], 2u);
  const InterpDecodeCacheEntry after = interp_decode_cache<InterpFlatEnv>[(ROM >> 1) % INTERP_DECODE_CACHE_SIZE];
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(after.insn.words[0], 0x7001);
}

// ---------------------------------------------------------------------------

std::string read_all(FILE* f) {
  std::rewind(f);
  std::string text;
  char buffer[256];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  return text;
}

TEST_F(RunLoopTest, CoverageWithNothingInterpretedAtRomAddresses) {
  interp_coverage_discard();
  push_return(0x5000);
  put(0xFF0100, {0x7001, 0x4E75});  // RAM code is never marked
  ASSERT_EQ(interp_run_ram_on(env, 0xFF0100, nullptr), INTERP_STATUS_OK);
  EXPECT_EQ(m68k_interp_has_coverage(), 0);
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(m68k_interp_write_coverage(f), -1);
  EXPECT_EQ(read_all(f), "");
  std::fclose(f);
}

TEST_F(RunLoopTest, CoverageListsEveryStartedRomInstructionOnce) {
  interp_coverage_discard();
  put(0x000000, {0x7001, 0x6004});  // $000000 and $000002; skip $000004
  put(0x000008, {0x51C9, 0xFFFE});  // DBF D1,* twice
  put(0x00000C, {0x4E41});          // refused, but started
  put(0x3FFFFE, {0x4E71});
  cpu.d[1] = 1;
  EXPECT_EQ(interp_run_call_on(env, 0, nullptr), INTERP_STATUS_REFUSED);
  EXPECT_EQ(interp_run_until_on(env, 0x3FFFFE, 0xFF0000 + 0), INTERP_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(m68k_interp_has_coverage(), 1);
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(m68k_interp_write_coverage(f), 5);
  EXPECT_EQ(read_all(f), "000000\n000002\n000008\n00000C\n3FFFFE\n");
  std::fclose(f);
}

}  // namespace VXM_TEST_FILE
}  // namespace
