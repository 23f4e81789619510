// Entries of the actor code that only a cartridge table or a dispatch to
// their own address can reach and that do nothing of their own: the bare
// returns, and the data entries that run on into the routine after them.
// Each must leave every register, the flags and RAM as it found them.
#include "game_routines.h"
#include "game/testing/game_kit.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t STACK = 0xFFFFFE00;

class BareEntriesTest : public GameTest {
 protected:
  // A pattern in every register but A7, and flags with X and N set.
  static CpuBlock patterned() {
    CpuBlock b{};
    for (int r = 0; r < 8; ++r) b.d[r] = 0x10101010u * static_cast<uint32_t>(r + 1) + 0x0F;
    for (int r = 0; r < 7; ++r) b.a[r] = 0xFF000000u | (0x9000u + 0x100u * static_cast<uint32_t>(r));
    b.sr = 0x2718;
    return b;
  }
  static void pattern() {
    const CpuBlock b = patterned();
    for (int r = 0; r < 8; ++r) g_machine.cpu.d[r] = b.d[r];
    for (int r = 0; r < 7; ++r) g_machine.cpu.a[r] = b.a[r];
    g_machine.cpu.sr = b.sr;
  }
  static void expect_pattern(const CpuBlock& seen, const char* what) {
    const CpuBlock want = patterned();
    for (int r = 0; r < 8; ++r) EXPECT_EQ(seen.d[r], want.d[r]) << what << ": D" << r;
    for (int r = 0; r < 7; ++r) EXPECT_EQ(seen.a[r], want.a[r]) << what << ": A" << r;
    EXPECT_EQ(seen.sr, want.sr) << what;
  }
  // Enters `address` as a JSR with A7 = STACK, the pattern set and no calls
  // recorded; the RAM as it was before.
  RamSnapshot enter_patterned(uint32_t address) {
    pattern();
    clear_calls();
    RamSnapshot before = ram_snapshot();
    call(address, STACK);
    return before;
  }
  // Back with A7 where it was and nothing written outside the stack.
  static void expect_stack_and_ram_kept(const RamSnapshot& before, const char* what) {
    EXPECT_EQ(g_machine.cpu.a[7], STACK) << what;
    EXPECT_EQ(ram_changes_outside(before, {STACK_BYTES}), std::vector<uint32_t>{}) << what;
  }
};

TEST_F(BareEntriesTest, ReturnOnlyEntriesLeaveTheMachineAsItWas) {
  struct Case { const char* what; uint32_t address; NativeFn fn; } cases[] = {
      {"block animator's second return", at::actor_bare_return_b, actor_bare_return_b},
      {"block animator's third return", at::actor_bare_return_c, actor_bare_return_c},
      {"framed objects' return at $01EC5E", at::actor_return_01ec5e, actor_return_01ec5e},
      {"framed objects' return at $01EFA0", at::actor_return_01efa0, actor_return_01efa0},
      {"framed objects' return at $01F4AC", at::actor_return_01f4ac, actor_return_01f4ac},
      {"framed objects' return at $01F900", at::actor_return_01f900, actor_return_01f900},
      {"plane-B actor that does nothing", at::act_planeb_actor_nop, act_planeb_actor_nop},
      {"scroll hazards' return", at::actor_return_029abe, actor_return_029abe},
      {"twin-arm segment shift data", at::twinarm_segment_scale, twinarm_segment_scale},
  };
  for (const Case& c : cases) routines({{c.address, c.fn}});
  install();
  for (const Case& c : cases) {
    const RamSnapshot before = enter_patterned(c.address);
    expect_pattern(g_machine.cpu, c.what);
    EXPECT_TRUE(calls().empty()) << c.what;
    expect_stack_and_ram_kept(before, c.what);
  }
}

// Frame tables and an animation script that the dispatch table lists as
// entries: entered, they go on into the routine that follows their bytes,
// with the caller's return address and nothing changed on the way.
TEST_F(BareEntriesTest, DataEntriesRunOnIntoTheRoutineAfterThem) {
  struct Case { const char* what; uint32_t address; NativeFn fn; uint32_t next; } cases[] = {
      {"first spin frame table", at::piece_spin_frames_a, piece_spin_frames_a, at::act_piece_spinner_b},
      {"second spin frame table", at::piece_spin_frames_b, piece_spin_frames_b, at::act_piece_narrow},
      {"rally shot animation", at::rally_shot_anim, rally_shot_anim, at::act_rally_run_arms},
  };
  for (const Case& c : cases) {
    routines({{c.address, c.fn}});
    stub(c.next);
  }
  install();
  for (const Case& c : cases) {
    const RamSnapshot before = enter_patterned(c.address);
    ASSERT_EQ(calls().size(), 1u) << c.what;
    const StubCall& next = calls().front();
    EXPECT_EQ(next.address, c.next) << c.what;
    EXPECT_EQ(next.a7, STACK - 4) << c.what << ": the caller's return address on top";
    expect_pattern(next.cpu, c.what);
    expect_stack_and_ram_kept(before, c.what);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
