// Dispatch table, frames, the trampoline and the translated call protocol.
#include <cstdio>
#include <string>
#include <vector>

#include "exec_test_support.h"
#include "runtime/exec/crash_report.h"
#include "runtime/exec/translated.h"

namespace {
namespace VXM_TEST_FILE {

// Records the order in which the test routines are reached; SetUp clears it before each test.
std::vector<std::string> g_trace;

class DispatchTest : public ExecTest {
 protected:
  void SetUp() override {
    ExecTest::SetUp();
    g_trace.clear();
    // Gives A7 an address whose 24-bit form lies in RAM, so that return addresses pushed by calls
    // have somewhere to go.
    g_machine.cpu.a[7] = 0xFFFF8000;
  }
};

// ---- a small call graph, written the way translated routines are ----------
// $001000 outer: JSR $001100; MOVEQ #1,D0; RTS
// $001100 middle: JSR $001200 (the popper); MOVEQ #2,D1 (skipped); RTS
// $001200 popper: ADDQ.L #4,A7; JMP $001300
// $001300 target: RTS
VXM_ROUTINE(0x001300, pop_target) {
  g_trace.push_back("target");
  TR_RTS();
}
VXM_ROUTINE(0x001200, popper) {
  // tr_enter records the state on entry, and TR_TAIL_TRACKED passes it on, so the dispatcher can
  // see that A7 rose by 4. That lets it unwind past middle's call site: target's RTS then returns
  // to outer, and middle's "after call" code never runs.
  TrEntry entry = tr_enter();
  g_trace.push_back("popper");
  tr_a(7) += 4;
  tr_charge(tr_cyc_addq(SZ_L, true));
  TR_TAIL_TRACKED(entry, 0x001300, tr_cyc_jmp(EA_ABSL));
}
VXM_ROUTINE(0x001100, middle) {
  // The arguments are the call site, the target, the return address (the JSR address plus 6 for
  // abs.l) and the JSR's cycle price.
  TR_JSR(0x001100, 0x001200, 0x001106, tr_cyc_jsr(EA_ABSL));
  g_trace.push_back("middle after call");
  tr_set_w(tr_d(1), 2);
  TR_RTS();
}
VXM_ROUTINE(0x001000, outer) {
  TR_JSR(0x001000, 0x001100, 0x001006, tr_cyc_jsr(EA_ABSL));
  g_trace.push_back("outer after call");
  tr_d(0) = 1;
  TR_RTS();
}

// A routine that calls an address nothing is registered at.
VXM_ROUTINE(0x002000, calls_missing) {
  TR_JSR(0x002000, 0x002400, 0x002006, 18);
  g_trace.push_back("after missing");
  TR_RTS();
}

// The entries are in increasing address order, which dispatch_set_table requires.
const DispatchEntry kTable[] = {
    {0x001000, outer}, {0x001100, middle}, {0x001200, popper}, {0x001300, pop_target}, {0x002000, calls_missing},
};

TEST_F(DispatchTest, PoppedReturnAddressUnwindsTheRightCallSites) {
  dispatch_set_table(kTable, 5);
  uint32_t sp = g_machine.cpu.a[7];
  // The test is the outermost caller: push as a JSR to $001000 would.
  bool unwound = tr_jsr_computed(0x000F00, 0x001000, 0x000F06, 18);
  EXPECT_FALSE(unwound);
  const std::vector<std::string> want = {"popper", "target", "outer after call"};
  EXPECT_EQ(g_trace, want);
  EXPECT_EQ(g_machine.cpu.a[7], sp) << "the emulated stack ends where the 68000 leaves it";
  EXPECT_EQ(g_machine.cpu.d[0], 1u);
  EXPECT_EQ(exec_unwind(), 0);
  EXPECT_EQ(g_exec.tail_stack_delta, 0);
  EXPECT_EQ(g_exec.dispatch_chain, nullptr);
}

// The callee sees an instruction count of 0, so the JSR's charge is applied only after the
// callee's RTS. That makes two instructions, costing 18 + CYC_RTS in both the slice and the frame
// totals.
TEST_F(DispatchTest, CallCyclesAreChargedAfterTheCalleeReturns) {
  static uint64_t s_insn_in_callee = 99;
  static const DispatchEntry table[] = {{0x003000, [] {
                                           s_insn_in_callee = g_machine.insn_count;
                                           TR_RTS();
                                         }}};
  dispatch_set_table(table, 1);
  // The CallSite is static so that it lives across calls, the way a site in translated code does.
  static CallSite site;
  tr_jsr(site, 0x002F00, 0x003000, 0x002F04, 18);
  EXPECT_EQ(s_insn_in_callee, 0u);
  EXPECT_EQ(g_machine.insn_count, 2u);  // RTS, then the JSR
  EXPECT_EQ(g_machine.slice_cycles, 18u + CYC_RTS);
  EXPECT_EQ(g_machine.frame_cycles, 18u + CYC_RTS);
}

// A leftover tail delta of 2 or 3 at RTS causes no unwind and stays as it is. A delta of 8 gives
// an unwind count of 2 and resets the delta to 0.
TEST_F(DispatchTest, SmallTailDeltaAtRtsIsLeftAlone) {
  for (int32_t delta : {2, 3}) {
    g_exec.tail_stack_delta = delta;
    tr_rts();
    EXPECT_EQ(exec_unwind(), 0);
    EXPECT_EQ(g_exec.tail_stack_delta, delta);
  }
  g_exec.tail_stack_delta = 8;
  tr_rts();
  EXPECT_EQ(exec_unwind(), 2);
  EXPECT_EQ(g_exec.tail_stack_delta, 0);
}

// The same site, called once under each table, reaches the routine from whichever table is
// installed at the time of the call.
TEST_F(DispatchTest, CallSitesSeeANewlyInstalledTable) {
  static int s_real = 0, s_stand_in = 0;
  static const DispatchEntry real[] = {{0x004000, [] { ++s_real; TR_RTS(); }}};
  static const DispatchEntry stand_in[] = {{0x004000, [] { ++s_stand_in; TR_RTS(); }}};
  static CallSite site;
  dispatch_set_table(real, 1);
  tr_jsr(site, 0x003F00, 0x004000, 0x003F04, 18);
  dispatch_set_table(stand_in, 1);
  tr_jsr(site, 0x003F00, 0x004000, 0x003F04, 18);
  EXPECT_EQ(s_real, 1);
  EXPECT_EQ(s_stand_in, 1);
}

// One call site in a shared helper that calls what its caller names: each
// call reaches its own target, never the one the site saw first.
TEST_F(DispatchTest, OneCallSiteReachesEveryTargetItIsGiven) {
  static std::vector<int> s_reached;
  s_reached.clear();
  static const DispatchEntry table[] = {{0x004000, [] { s_reached.push_back(1); TR_RTS(); }},
                                        {0x004100, [] { s_reached.push_back(2); TR_RTS(); }}};
  dispatch_set_table(table, 2);
  // Every call goes through one static site with alternating targets. The expected order 1, 2, 2,
  // 1 shows that no target is stuck to the site.
  auto call = [](uint32_t target) {
    static CallSite site;
    tr_jsr(site, 0x003F00, target, 0x003F04, 18);
  };
  for (uint32_t target : {0x004000u, 0x004100u, 0x004100u, 0x004000u}) call(target);
  EXPECT_EQ(s_reached, (std::vector<int>{1, 2, 2, 1}));
}

TEST_F(DispatchTest, CallToAnUntranslatedAddressGoesToTheMissHandling) {
  static std::vector<uint32_t> s_missed;
  s_missed.clear();
  // The hook receives the unmatched target 0x002400. The calling routine then carries on after its
  // JSR, and A7 ends where it started.
  descriptor_.dispatch_miss_hook = [](uint32_t a) {
    s_missed.push_back(a);
    return 1;
  };
  dispatch_set_table(kTable, 5);
  uint32_t sp = g_machine.cpu.a[7];
  dispatch_address(0x002000);
  EXPECT_EQ(s_missed, std::vector<uint32_t>{0x002400});
  EXPECT_EQ(g_trace, std::vector<std::string>{"after missing"});
  EXPECT_EQ(g_machine.cpu.a[7], sp);
}

TEST_F(DispatchTest, TargetsOutsideRomAndRamAreLookedUpAndMissed) {
  static uint32_t s_missed = 0;
  descriptor_.dispatch_miss_hook = [](uint32_t a) {
    s_missed = a;
    return 1;
  };
  // 0x12400000 | 0x500000 is 0x12500000. The miss hook receives 0x500000, so only the low 24 bits
  // are used. That address is neither in the table nor in RAM, so the interpreter is never called.
  dispatch_address(0x12400000 | 0x500000);
  EXPECT_EQ(s_missed, 0x500000u);
  EXPECT_TRUE(interp_script().calls.empty());
}

TEST_F(DispatchTest, TailCallWithoutAFrameEndsTheRun) {
  // The message shows only the 24-bit address: 0x01001234 prints as $001234.
  EXPECT_EXIT(dispatch_tail_call(0x01001234), ::testing::ExitedWithCode(2),
              "recompiled tail call without dispatch frame at \\$001234");
}

TEST_F(DispatchTest, EndlessTailChainIsStoppedAsARunaway) {
  // This routine tail-calls itself forever, and the dispatcher exits with code 2 rather than
  // looping.
  static const DispatchEntry table[] = {{0x005000, [] { TR_TAIL(0x005000, 10); }}};
  dispatch_set_table(table, 1);
  EXPECT_EXIT(dispatch_address(0x005000), ::testing::ExitedWithCode(2),
              "recompiled tail-dispatch runaway at \\$005000");
}

// Each case writes its words from $FFF000 onward. A word target is sign-extended, so 0xF000
// becomes $FFF000, and a stub that jumps to itself, or code that is not a jump, resolves to its
// own address. Words left over from an earlier case sit after the first word and do not affect a
// non-jump.
TEST_F(DispatchTest, RamJumpStubsAreFollowedToTheirDestination) {
  struct Case {
    const char* what;
    std::vector<uint16_t> words;  // at $FFF000
    uint32_t expected;
  } cases[] = {
      {"JMP abs.l into ROM", {0x4EF9, 0x0000, 0x1234}, 0x001234},
      {"JSR abs.l into ROM", {0x4EB9, 0x0000, 0x1234}, 0x001234},
      {"stub jumping to itself", {0x4EF9, 0x00FF, 0xF000}, 0xFFF000},
      {"JSR.W positive word", {0x4EB8, 0x1234}, 0x001234},
      {"JMP.W negative word to itself", {0x4EF8, 0xF000}, 0xFFF000},
      {"not a jump", {0x4E75}, 0xFFF000},
  };
  for (const Case& c : cases) {
    for (size_t i = 0; i < c.words.size(); ++i) put_ram16(0xFFF000 + 2 * i, c.words[i]);
    EXPECT_EQ(resolve_ram_jump_stub(0xFFF000), c.expected) << c.what;
  }
  EXPECT_EQ(resolve_ram_jump_stub(0x0012345), 0x012345u) << "ROM addresses are their own destination";
}

// Resolving follows at most four stubs. From $FFF030 it takes two hops to reach $001000, but from
// $FFF000 the fourth hop lands on $FFF040, and resolving stops there.
TEST_F(DispatchTest, RamStubsChainAtMostFourTimes) {
  // $FFF000 -> $FFF010 -> $FFF020 -> $FFF030 -> $FFF040 -> $001000
  for (uint32_t i = 0; i < 5; ++i) {
    uint32_t at = 0xFFF000 + 0x10 * i;
    uint32_t to = i < 4 ? at + 0x10 : 0x001000;
    put_ram16(at, 0x4EB9);
    put_ram32(at + 2, to);
  }
  EXPECT_EQ(resolve_ram_jump_stub(0xFFF030), 0x001000u);
  EXPECT_EQ(resolve_ram_jump_stub(0xFFF000), 0xFFF040u);
}

TEST_F(DispatchTest, RamCodeRunsInTheInterpreterAndRefusalsAreReportedOnce) {
  static int s_misses = 0;
  descriptor_.dispatch_miss_hook = [](uint32_t) {
    ++s_misses;
    return 1;
  };
  // RAM code is handed to the interpreter, which records it as an 'r' call at that address, and
  // the miss hook is not used.
  put_ram16(0xFFE010, 0x4E73);
  dispatch_address(0xFFE010);
  ASSERT_EQ(interp_script().calls.size(), 1u);
  EXPECT_EQ(interp_script().calls[0], std::make_pair('r', 0xFFE010u));
  EXPECT_EQ(s_misses, 0);

  // Once the interpreter reports status 1, each attempt calls the miss hook, but the RAM refusal
  // line is printed only for the first attempt.
  interp_script().status = 1;
  interp_script().bad_opcode = 0x4AFC;
  testing::internal::CaptureStderr();
  dispatch_address(0xFFE010);
  dispatch_address(0xFFE010);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("[dispatch][RAM] unrunnable RAM code $FFE010 status=1 words=4E73"), std::string::npos);
  EXPECT_EQ(log.find("[dispatch][RAM]", log.find("[dispatch][RAM]") + 1), std::string::npos) << "only once";
  EXPECT_EQ(s_misses, 2);
}

// The JSR pushes 4 bytes, the routine drops 8 more, and RTS pops 4, so A7 ends 8 below where it
// started and the run carries on.
TEST_F(DispatchTest, StackMismatchIsRepairedQuietlyOutsideStrictMode) {
  static const DispatchEntry table[] = {{0x006000, [] {
                                           tr_a(7) -= 8;  // leaves two longs behind
                                           TR_RTS();
                                         }}};
  dispatch_set_table(table, 1);
  uint32_t sp = g_machine.cpu.a[7];
  static CallSite site;
  tr_jsr(site, 0x005F00, 0x006000, 0x005F04, 18);
  EXPECT_EQ(g_machine.cpu.a[7], sp - 4 - 8 + 4);
}

TEST_F(DispatchTest, StrictStackCheckAppliesWhenTheVariableIsMerelyPresent) {
  static const DispatchEntry table[] = {{0x006000, [] {
                                           tr_a(7) -= 8;
                                           TR_RTS();
                                         }}};
  dispatch_set_table(table, 1);
  // Strict mode turns on even though the value is "0". setenv changes the parent process, so the
  // variable is unset at the end to keep later tests out of strict mode. In the expected message,
  // pre is A7 before the JSR, slot is pre - 4 where the return address went, and post is slot - 8.
  setenv("GENESIS_STRICT_JSR_STACK", "0", 1);
  static CallSite site;
  EXPECT_EXIT(tr_jsr(site, 0x005F00, 0x006000, 0x005F04, 18), ::testing::ExitedWithCode(3),
              "JSR stack mismatch at \\$005F00 -> \\$006000: pre=\\$FFFF8000 slot=\\$FFFF7FFC post=\\$FFFF7FF4");
  EXPECT_EXIT(tr_jsr_computed(0x005F00, 0x006000, 0x005F04, 18), ::testing::ExitedWithCode(3),
              "dynamic JSR stack mismatch at \\$005F00: pre=");
  unsetenv("GENESIS_STRICT_JSR_STACK");
}

// RTE pops a status word and a PC long from A7: 0x2300 from $FF9000 and 0x123456 from $FF9002,
// leaving A7 6 higher. It ends the whole dispatch, so the caller's code after its JSR never runs.
TEST_F(DispatchTest, RteRestoresStatusAndEndsTheDispatch) {
  static bool s_after = false;
  static const DispatchEntry table[] = {{0x007000,
                                         [] {
                                           TR_JSR(0x007000, 0x007100, 0x007004, 18);
                                           s_after = true;
                                           TR_RTS();
                                         }},
                                        {0x007100, [] {
                                           tr_a(7) = 0xFFFF9000;
                                           TR_RTE();
                                         }}};
  dispatch_set_table(table, 2);
  put_ram16(0xFF9000, 0x2300);
  put_ram32(0xFF9002, 0x00123456);
  dispatch_address(0x007000);
  EXPECT_EQ(g_machine.cpu.sr, 0x2300);
  EXPECT_EQ(g_machine.cpu.pc, 0x123456u);
  EXPECT_EQ(g_machine.cpu.a[7], 0xFFFF9006u);
  EXPECT_FALSE(s_after);
}

TEST_F(DispatchTest, ComputedJumpReturnsThroughTheCallersCallSite) {
  static std::vector<int> s_order;
  static const DispatchEntry table[] = {{0x008000,
                                         [] {
                                           TR_JSR(0x008000, 0x008100, 0x008004, 18);
                                           s_order.push_back(3);
                                           TR_RTS();
                                         }},
                                        {0x008100,
                                         [] {
                                           s_order.push_back(1);
                                           // The target is 0x8200 + D0 = 0x8204. Its RTS returns
                                           // through 0x8000's call site, which gives the order 1,
                                           // 2, 3 and one hybrid jump.
                                           TR_JMP_COMPUTED(0x008200 + tr_d(0), 14);
                                         }},
                                        {0x008204, [] {
                                           s_order.push_back(2);
                                           TR_RTS();
                                         }}};
  dispatch_set_table(table, 3);
  g_machine.cpu.d[0] = 4;
  uint32_t sp = g_machine.cpu.a[7];
  dispatch_address(0x008000);
  EXPECT_EQ(s_order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(g_machine.cpu.a[7], sp);
  EXPECT_EQ(glue_hybrid_jmp_count(), 1u);
}

// Only the listed addresses count as hook addresses. With no adapter hook set, glue_address_hook
// answers 0. TR_HOOK asks the adapter at both routines, including $0020AE, which is not in that
// list. The two answers differ, and exactly one routine goes on past TR_HOOK.
TEST_F(DispatchTest, HookAddressesAndTheAdapterAnswer) {
  struct Case {
    uint32_t address;
    int hook;
  } cases[] = {{0x000A94, 1}, {0x03D2A2, 1}, {0x002358, 1}, {0x000A96, 0}, {0x000000, 0}, {0x03D2A4, 0}};
  for (const Case& c : cases) EXPECT_EQ(is_hook_address(c.address), c.hook) << std::hex << c.address;
  EXPECT_EQ(glue_address_hook(0x000A94), 0) << "no adapter hook: treated as 0";
  static std::vector<uint32_t> s_asked;
  descriptor_.address_hook = [](uint32_t a) {
    s_asked.push_back(a);
    return a == 0x002358 ? 1 : 0;
  };
  static int s_reached = 0;
  static const DispatchEntry table[] = {{0x0020AE,
                                         [] {
                                           TR_HOOK(0x0020AE);
                                           ++s_reached;
                                           TR_RTS();
                                         }},
                                        {0x002358, [] {
                                           TR_HOOK(0x002358);
                                           ++s_reached;
                                           TR_RTS();
                                         }}};
  dispatch_set_table(table, 2);
  dispatch_address(0x002358);
  dispatch_address(0x0020AE);
  EXPECT_EQ(s_reached, 1);
  EXPECT_EQ(s_asked, (std::vector<uint32_t>{0x002358, 0x0020AE}));
}

TEST_F(DispatchTest, IllegalOpcodesAbortWithTheirVector) {
  struct Case {
    uint16_t opcode;
    const char* vec;
  } cases[] = {{0x4AFC, "vec=4 "}, {0xA123, "vec=10 "}, {0xF200, "vec=11 "}, {0x1234, "vec=4 "}};
  for (const Case& c : cases) {
    // 0x4AFC and ordinary opcodes map to vector 4, 0xAxxx to 10 and 0xFxxx to 11. The printed pc
    // drops the top byte of 0x01002468.
    EXPECT_DEATH(glue_illegal_instruction(0x01002468, c.opcode),
                 std::string("\\[ILLEGAL\\] m68k trap ") + c.vec + "pc=002468 opcode=");
  }
}

// An illegal instruction ends the run by abort, but the fatal-exit hook (the
// session's battery-save flush) runs first, as on every other fatal trap.
TEST_F(DispatchTest, IllegalTrapsRunTheFatalExitHookBeforeAborting) {
  glue_set_fatal_exit_hook([] { std::fputs("battery save flushed\n", stderr); });
  EXPECT_DEATH(glue_illegal_instruction(0x002468, 0x4AFC), "pc=002468 opcode=4AFC.*\n.*battery save flushed");
  EXPECT_DEATH(glue_illegal_vector(11), "vec=11 .*\n.*battery save flushed");
  glue_set_fatal_exit_hook(nullptr);
}

TEST_F(DispatchTest, FramesAreWalkedInnermostFirst) {
  static std::vector<std::pair<uint32_t, uint32_t>> s_seen;
  static const DispatchEntry table[] = {{0x009000, [] {
                                           // The walk starts with the frame dispatch_address
                                           // pushed for $009000, then moves to the outer frame set
                                           // up by the test. After the return, the chain points
                                           // back at the outer frame.
                                           walk_dispatch_chain(
                                               [](uint32_t p, uint32_t t, void*) { s_seen.emplace_back(p, t); },
                                               nullptr);
                                           TR_RTS();
                                         }}};
  dispatch_set_table(table, 1);
  DispatchFrame outer{0, 0x123, nullptr};
  set_dispatch_chain(&outer);
  dispatch_address(0x009000);
  EXPECT_EQ(get_dispatch_chain(), &outer);
  set_dispatch_chain(nullptr);
  ASSERT_EQ(s_seen.size(), 2u);
  EXPECT_EQ(s_seen[0], std::make_pair(0u, 0x009000u));
  EXPECT_EQ(s_seen[1], std::make_pair(0u, 0x123u));
}

// An index past the end returns address 0. Lookup matches exact addresses only.
// dispatch_lower_bound gives the index of the first entry at or above the address: 0x1201 gives 3,
// the entry for 0x1300.
TEST_F(DispatchTest, TableLookupAndIndexQueries) {
  dispatch_set_table(kTable, 5);
  EXPECT_EQ(dispatch_table_count(), 5u);
  EXPECT_EQ(dispatch_table_address(0), 0x001000u);
  EXPECT_EQ(dispatch_table_address(5), 0u);
  EXPECT_EQ(dispatch_lookup(0x001200), &popper);
  EXPECT_EQ(dispatch_lookup(0x001202), nullptr);
  EXPECT_EQ(dispatch_lower_bound(0x001201), 3u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

namespace {
namespace VXM_TEST_FILE {
TEST_F(DispatchTest, UnsortedTableIsRefusedAtInstall) {
  // The entries are in decreasing order, so installing them dies naming index 1 and its address.
  static const DispatchEntry table[] = {{0x002000, calls_missing}, {0x001000, outer}};
  EXPECT_DEATH(dispatch_set_table(table, 2), "not in increasing address order at entry 1 \\(\\$001000\\)");
}
}  // namespace VXM_TEST_FILE
}  // namespace
