// The entries that the chained leader's dispatch words and the middle of its
// instructions decode to: each does what its bytes do (registers, flags,
// memory) and then returns, runs on into the leader's code or stops on its
// line-F word. Every register starts from one pattern, so a register an
// entry must leave alone shows as a difference too.
#include <algorithm>

#include "chain_fixture.h"

namespace chain_test {
namespace {
namespace VXM_TEST_FILE {

// Scratch among the block definitions; A0, A4 and A6 point into it.
constexpr uint32_t SCRATCH = ram::stage_block_defs + 0x1000;
constexpr uint32_t SCRATCH_END = SCRATCH + 0x2FF;
constexpr uint8_t FILL = 0x81;           // every scratch byte: an OR shows against it
constexpr uint32_t BTST_BYTE = SCRATCH + 0x257C;  // A6 + $237C
constexpr uint16_t START_SR = 0x2710;    // X set: ORI and BTST leave it
constexpr uint16_t DIRECTION = 20;       // what math_direction answers

// D0-D7 then A0-A7 as each case starts (A1 is the leader, A7 the stack).
const uint32_t START[16] = {0x10203045, 0x11111111, 0x22222201, 0x33333333, 0x00440010, 0x00550020,
                            0x00660007, 0x00770040, 0xFFFF9000, 0,          0x12345610, 0x33333333,
                            0xFFFF9100, 0x55555555, 0xFFFF9200, 0};
enum Reg { D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2, A3, A4, A5, A6 };

struct Mem {
  uint32_t address;
  int size;
  uint32_t value;
};
struct Field {
  SlotField field;
  uint32_t value;
};
struct Case {
  const char* what;
  uint32_t entry;
  // Registers that differ from START where the entry hands over (at the
  // first stand-in it calls) or ends; all others must equal START.
  std::vector<std::pair<Reg, uint32_t>> regs;
  int ccr;                  // X N Z V C there, -1 when a later step sets them
  std::vector<Mem> memory;  // scratch values after the call
  std::vector<Field> leader;
  uint32_t next;            // the stand-in it runs on into, 0 for none
  const char* trap;         // the line-F report, nullptr for none
  int next_d4 = -1, next_d5 = -1;  // their low words at `next`, -1 unchecked
};

class ChainStraysTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_chain_stray_031D9A, actor_chain_stray_031D9A},
              {at::actor_chain_stray_031DEA, actor_chain_stray_031DEA},
              {at::actor_chain_stray_031F36, actor_chain_stray_031F36},
              {at::actor_chain_stray_031F38, actor_chain_stray_031F38},
              {at::actor_chain_stray_031F3A, actor_chain_stray_031F3A},
              {at::actor_chain_stray_031F74, actor_chain_stray_031F74},
              {at::actor_chain_stray_031F98, actor_chain_stray_031F98},
              {at::actor_chain_stray_031FA4, actor_chain_stray_031FA4},
              {at::actor_chain_stray_031FA8, actor_chain_stray_031FA8},
              {at::actor_chain_stray_031FB0, actor_chain_stray_031FB0},
              {at::actor_chain_stray_031FF8, actor_chain_stray_031FF8},
              {at::actor_chain_stray_032046, actor_chain_stray_032046},
              {at::actor_chain_stray_032048, actor_chain_stray_032048},
              {at::actor_chain_stray_03204E, actor_chain_stray_03204E},
              {at::actor_chain_seek_start, actor_chain_seek_start},
              {at::actor_chain_stray_032058, actor_chain_stray_032058},
              {at::actor_chain_stray_032084, actor_chain_stray_032084},
              {at::actor_chain_stray_03209C, actor_chain_stray_03209C},
              {at::actor_chain_stray_0320A8, actor_chain_stray_0320A8},
              {at::actor_chain_stray_0320AC, actor_chain_stray_0320AC},
              {at::actor_chain_stray_0320B4, actor_chain_stray_0320B4},
              {at::actor_chain_stray_0320E8, actor_chain_stray_0320E8},
              {at::actor_chain_stray_032122, actor_chain_stray_032122}});
    // The leader's own routines the strays run on into.
    for (uint32_t a : {at::actor_chain_leap_start, at::actor_chain_dive_circle, at::actor_chain_set_velocity,
                       at::actor_chain_dive_release, at::actor_chain_leader_end, at::actor_chain_seek_aim_in,
                       at::actor_chain_seek_in_step})
      stub(a);
    stand_in_services(SVC_MATHS);
    install();
    services().direction = [](int32_t, int32_t) { return static_cast<uint8_t>(DIRECTION); };
  }

  void run(const Case& c) {
    for (uint32_t a = SCRATCH; a <= SCRATCH_END; ++a) ram_w8(a, FILL);
    ram_w8(BTST_BYTE, 0x20);  // bit 5 set
    SlotBuilder(LEADER)
        .type(28)
        .substate(1)
        .pos(80, 96)
        .vel(0x11111, 0x22222)
        .field(chain::dive_x, 0x00F00000)
        .field(chain::rate, 42)
        .field(chain::track_x, 0x00500000)
        .field(chain::aim_offset, 0x00100000);
    for (int r = 0; r < 8; ++r) cpu().d[r] = START[r];
    for (int r = 0; r < 7; ++r) cpu().a[r] = START[8 + r];
    cpu().a[1] = 0xFF000000u | chain_slot(0);
    cpu().sr = START_SR;
    clear_calls();
    RamSnapshot before = ram_snapshot();
    if (c.trap) {
      ASSERT_TRUE(fails_once_with([&] { call(c.entry); }, c.trap)) << c.what;
    } else {
      call(c.entry);
    }
    // Registers where the entry hands over, or where it ended.
    const CpuBlock& seen = calls().empty() ? cpu() : calls().front().cpu;
    uint32_t want[16];
    for (int r = 0; r < 16; ++r) want[r] = START[r];
    want[A1] = 0xFF000000u | chain_slot(0);
    for (const auto& [r, v] : c.regs) want[r] = v;
    for (int r = 0; r < 8; ++r) EXPECT_EQ(seen.d[r], want[r]) << c.what << ": D" << r;
    for (int r = 0; r < 7; ++r) EXPECT_EQ(seen.a[r], want[8 + r]) << c.what << ": A" << r;
    if (c.ccr >= 0) {
      EXPECT_EQ(seen.sr & 0x1F, c.ccr) << c.what;
    }
    EXPECT_EQ(seen.sr & 0xFFE0, START_SR & 0xFFE0) << c.what << ": only the flags may change";
    if (c.next) {
      ASSERT_FALSE(calls().empty()) << c.what;
      const StubCall& last = calls().back();
      EXPECT_EQ(last.address, c.next) << c.what;
      if (c.next_d4 >= 0) {
        EXPECT_EQ(last.cpu.d[4] & 0xFFFF, static_cast<uint32_t>(c.next_d4)) << c.what;
      }
      if (c.next_d5 >= 0) {
        EXPECT_EQ(last.cpu.d[5] & 0xFFFF, static_cast<uint32_t>(c.next_d5)) << c.what;
      }
    } else {
      EXPECT_TRUE(calls().empty()) << c.what;
    }
    // Memory: the scratch values given, the leader's fields given, nothing else.
    for (const Mem& m : c.memory) {
      uint32_t v = m.size == 1 ? ram8(m.address) : m.size == 2 ? ram16(m.address) : ram32(m.address);
      EXPECT_EQ(v, m.value) << c.what << std::hex << " at $" << m.address;
    }
    std::vector<uint32_t> changed = ram_changes_outside(before, {STACK_BYTES, {chain_slot(0), chain_slot(0) + 127}});
    std::vector<uint32_t> listed;
    for (const Mem& m : c.memory)
      for (int i = 0; i < m.size; ++i)
        if (ram8(m.address + i) != FILL) listed.push_back(m.address + i);
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(changed, listed) << c.what;
    for (const Field& f : c.leader) EXPECT_EQ(slot_get(LEADER, f.field), f.value) << c.what;
  }
};

TEST_F(ChainStraysTest, ReturnOrRunOnIntoTheLeadersCode) {
  const uint32_t OBJ_X = 0x00500000, OBJ_Y = 0x00600000;
  const Case cases[] = {
      // The leap's dispatch words.
      {"031DEA", at::actor_chain_stray_031DEA, {{A2, 0x00E20174}}, -1, {}, {}, at::actor_chain_leap_start, nullptr},
      // The dives' dispatch words.
      {"031F36", at::actor_chain_stray_031F36, {{D2, 0x2222220B}}, 0x18, {{0xFF92BC, 1, 0xDB}}, {}, 0, nullptr},
      {"031F38: A2 from its low byte, a ROM word", at::actor_chain_stray_031F38, {{A2, 0x00000040}}, 0x10, {}, {}, 0,
       nullptr},
      {"031F3A", at::actor_chain_stray_031F3A, {}, 0x18, {{0xFF92BC, 1, 0xDB}}, {}, 0, nullptr},
      // Inside the dive's placing: the rest of it runs.
      {"031F74", at::actor_chain_stray_031F74, {{D0, 0x1020304F}}, -1, {},
       {{chain::dive_x, 0x00C80000}, {chain::rate, 24}, {chain::dive_pause, 24}, {obj::substate, 2},
        {obj::x, OBJ_X}, {obj::y, OBJ_Y}},
       at::actor_chain_dive_circle, nullptr},
      // Inside the circling: D4 and D5 keep what they held, biased.
      {"031F98", at::actor_chain_stray_031F98,
       {{D0, 0x3A3C30CD}, {D4, 0x00442010}, {D5, 0x00552020}, {D6, 0x00662050}, {D7, 0x00772060}}, -1, {}, {},
       at::actor_chain_set_velocity, nullptr, 36, 128},
      {"031FA4", at::actor_chain_stray_031FA4,
       {{A2, 0x00000054}, {D5, 0x00552020}, {D6, 0x00662007}, {D7, 0x00772040}}, -1, {}, {},
       at::actor_chain_set_velocity, nullptr, 36, 128},
      {"031FA8", at::actor_chain_stray_031FA8, {{D5, 0x00552020}, {D6, 0x00662007}, {D7, 0x00772040}}, -1, {}, {},
       at::actor_chain_set_velocity, nullptr, 36, 128},
      {"031FB0", at::actor_chain_stray_031FB0, {{D7, 0x00772040}}, -1, {}, {}, at::actor_chain_set_velocity,
       nullptr, 36, 128},
      // Inside the exit test: the stop.
      {"031FF8", at::actor_chain_stray_031FF8, {{A4, 0xFFFF90FE}}, -1, {{0xFF90FE, 2, 0xED91}},
       {{obj::x_vel, 0}, {obj::y_vel, 0}, {obj::substate, 2}}, at::actor_chain_leader_end, nullptr},
      // The seek's dispatch words.
      {"032048: on into the seek's start", at::actor_chain_stray_032048, {{A2, 0x0000005A}, {A6, 0xFFFF91FC}}, -1,
       {{0xFF91FC, 4, 0x818381AF}},
       {{obj::x, 0xFFB00000}, {chain::track_x, 0xFFB00000}, {obj::y, 0x00A00000}, {chain::aim_offset, 0x00100000},
        {chain::rate, 0x0060}, {chain::ring_shift, 0xFFFE8000}, {chain::counter, 60}, {obj::facing, 1},
        {obj::substate, 2}},
       at::actor_chain_seek_aim_in, nullptr},
      // Inside the pause count: no flag the CCR holds, and the position stays.
      {"032084", at::actor_chain_stray_032084, {}, -1, {},
       {{obj::facing, 1}, {obj::substate, 2}, {obj::x, OBJ_X}, {chain::track_x, 0x00500000}},
       at::actor_chain_seek_aim_in, nullptr},
      // Inside the aim at the player: the words not loaded keep what they held.
      {"03209C", at::actor_chain_stray_03209C,
       {{A4, 0xFFFF90FE}, {A2, 0x00000054}, {D5, 0x00552020}, {D6, 0x00662007}, {D7, 0x00772040}}, -1,
       {{0xFF90FE, 2, 0xBFA9}}, {}, at::actor_chain_seek_in_step, nullptr, DIRECTION - 16},
      {"0320A8", at::actor_chain_stray_0320A8, {{D6, 0x00662007}, {D7, 0x00772040}}, -1, {}, {},
       at::actor_chain_seek_in_step, nullptr, DIRECTION - 16},
      {"0320AC", at::actor_chain_stray_0320AC, {{D7, 0x00772040}}, -1, {}, {}, at::actor_chain_seek_in_step,
       nullptr, DIRECTION - 16},
      {"0320B4: the offset off D4 as it stands", at::actor_chain_stray_0320B4, {{D0, 0x102030F5}, {D4, 0x00440000}},
       -1, {}, {}, at::actor_chain_seek_in_step, nullptr, 0},
      // Inside the aim away: five ORIs and a BCLR, then the velocity store.
      {"032122", at::actor_chain_stray_032122,
       {{A0, 0xFFFF9002}, {A4, 0xFFFF9101}, {D4, 0x04400100}, {D5, 0x05500200}}, -1,
       {{0xFF9000, 1, 0x81}, {0xFF9001, 1, 0x01}, {0xFF9100, 2, 0xEF81}},
       {{obj::x_vel, 0x04400100}, {obj::y_vel, 0x05500200}}, at::actor_chain_leader_end, nullptr},
  };
  for (const Case& c : cases) run(c);
}

// The fixture reports a line-F stop once per address and test: one case per
// stop address here, the seek's first word in a test of its own.
TEST_F(ChainStraysTest, StopOnTheirLineFWord) {
  const Case cases[] = {
      // Inside the leader's set-up loop.
      {"031D9A", at::actor_chain_stray_031D9A,
       {{D2, 0x222222AB}, {A6, 0xFFFF9201}, {D0, 0xD6E371CD}}, 0x18,
       {{0xFF9200, 1, 0xCD}, {0xFF9000, 2, 0xC9ED}}, {}, 0, "illegal instruction $FFD2 at $031DAC"},
      // The seek's dispatch words and the start's long move.
      {"03204E: the second BTST sets Z", at::actor_chain_stray_03204E, {}, 0x10, {}, {}, 0,
       "illegal instruction $FFB0 at $032054"},
      {"032058", at::actor_chain_stray_032058, {{D6, 0x0066007F}}, 0x10, {}, {}, 0,
       "illegal instruction $FFB0 at $03205C"},
      // The displacement of the in-step's branch.
      {"0320E8", at::actor_chain_stray_0320E8, {}, 0x10, {}, {}, 0, "illegal instruction $FE36 at $0320E8"},
  };
  for (const Case& c : cases) run(c);
}

TEST_F(ChainStraysTest, SeekTableWordRunsOnIntoTheStopAfterIt) {
  run(Case{"032046: on into 03204E", at::actor_chain_stray_032046, {{D2, 0x2222220B}, {A2, 0x000056B6}}, 0x10, {}, {},
       0, "illegal instruction $FFB0 at $032054"});
}

}  // namespace VXM_TEST_FILE
}  // namespace
}  // namespace chain_test
