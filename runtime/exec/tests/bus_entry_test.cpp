// Bus entry points: accounting, ring, busy-wait detection, observer, pokes.
#include <vector>

#include "exec_test_support.h"

namespace {
namespace VXM_TEST_FILE {

class BusEntryTest : public ExecTest {};

// Filled by observe with each byte reported by a write, in call order.
std::vector<std::pair<uint32_t, uint8_t>> g_observed;
void observe(uint32_t address, uint8_t value, uint32_t) { g_observed.emplace_back(address, value); }

// Addresses are masked to 24 bits, so $12FF0001 becomes $FF0001. Kinds 0-5 follow the order read8,
// read16, read32, write8, write16, write32, and each access adds 10 bus cycles, 60 for six.
TEST_F(BusEntryTest, EveryAccessIsMaskedCountedAndRingedWithItsKind) {
  glue_read8(0x12FF0001);
  glue_read16(0xFF0010);
  glue_read32(0xFF0020);
  glue_write8(0xFF0030, 1);
  glue_write16(0xFF0040, 2);
  glue_write32(0xFF0050, 3);
  const uint32_t expected_addr[] = {0xFF0001, 0xFF0010, 0xFF0020, 0xFF0030, 0xFF0040, 0xFF0050};
  for (uint8_t i = 0; i < 6; ++i) {
    EXPECT_EQ(g_exec.bus_ring[i].address, expected_addr[i]);
    EXPECT_EQ(g_exec.bus_ring[i].kind, i);
  }
  EXPECT_EQ(g_exec.bus_ring_index, 6u);
  EXPECT_EQ(g_exec.bus_access_total, 6u);
  EXPECT_EQ(g_exec.bus_cycles, 60u);
  EXPECT_EQ(g_exec.accesses_since_yield, 6u);
}

// The ring holds 64 entries: read 69 lands in slot 69 mod 64 = 5, while slot 6 still holds read 6.
TEST_F(BusEntryTest, RingWrapsAtSixtyFourEntries) {
  for (uint32_t i = 0; i < 70; ++i) glue_read16(0xFF0000 + 2 * i);
  EXPECT_EQ(g_exec.bus_ring[5].address, 0xFF0000u + 2 * 69);
  EXPECT_EQ(g_exec.bus_ring[6].address, 0xFF0000u + 2 * 6);
}

// A byte read reaches the bus as a word read at the even address and returns its high or low half;
// log[1] is the second call.
TEST_F(BusEntryTest, ByteReadsTakeTheirHalfOfTheWordAtTheEvenAddress) {
  put_ram16(0xFF1000, 0xABCD);
  EXPECT_EQ(glue_read8(0xFF1000), 0xAB);
  EXPECT_EQ(glue_read8(0xFF1001), 0xCD);
  EXPECT_EQ(test_bus().log[1], (BusCall{'r', 0xFF1000, 0xABCD}));
}

// A long read counts as one access yet reaches the bus as two word reads, high address first.
TEST_F(BusEntryTest, LongReadIsTwoWordReadsUnderOneRingEntry) {
  put_ram32(0xFF2000, 0x11223344);
  EXPECT_EQ(glue_read32(0xFF2000), 0x11223344u);
  EXPECT_EQ(g_exec.bus_access_total, 1u);
  ASSERT_EQ(test_bus().log.size(), 2u);
  EXPECT_EQ(test_bus().log[0].address, 0xFF2000u);
  EXPECT_EQ(test_bus().log[1].address, 0xFF2002u);
}

// The observer sees each of the four bytes in address order, while the bus gets two word writes,
// high word first.
TEST_F(BusEntryTest, LongWriteCallsTheObserverPerByteThenWritesHighWordFirst) {
  g_observed.clear();
  glue_set_write_observer(observe);
  glue_write32(0xFF0000, 0x11223344);
  glue_set_write_observer(nullptr);
  const std::vector<std::pair<uint32_t, uint8_t>> want = {
      {0xFF0000, 0x11}, {0xFF0001, 0x22}, {0xFF0002, 0x33}, {0xFF0003, 0x44}};
  EXPECT_EQ(g_observed, want);
  const std::vector<BusCall> writes = {{'W', 0xFF0000, 0x1122}, {'W', 0xFF0002, 0x3344}};
  EXPECT_EQ(test_bus().log, writes);
}

// A word write at odd $FF0101 reports its bytes at $FF0101 and $FF0102. The byte value $1FF is cut
// to $FF before both the observer and the bus.
TEST_F(BusEntryTest, WordAndByteWritesReachTheObserverAndTheBus) {
  g_observed.clear();
  glue_set_write_observer(observe);
  glue_write16(0xFF0101, 0x1234);
  glue_write8(0xFF0200, 0x1FF);
  glue_set_write_observer(nullptr);
  const std::vector<std::pair<uint32_t, uint8_t>> want = {{0xFF0101, 0x12}, {0xFF0102, 0x34}, {0xFF0200, 0xFF}};
  EXPECT_EQ(g_observed, want);
  EXPECT_EQ(test_bus().log.back(), (BusCall{'B', 0xFF0200, 0xFF}));
}

// Any a7 above $FFFFFF00, or equal to it, is treated as $FFFFFF00, so the long lands at $FFFFFEFC;
// lower stacks push normally. The stored value keeps 24 bits: $AB123456 becomes $00123456.
TEST_F(BusEntryTest, PushClampsTheStackPointerBelowTheHandlerArea) {
  struct Case {
    uint32_t a7, stored_at;
  } cases[] = {{0xFFFFFF08, 0xFFFFFEFC}, {0xFFFFFF00, 0xFFFFFEFC}, {0xFFFF8000, 0xFFFF7FFC}};
  for (const Case& c : cases) {
    g_machine.cpu.a[7] = c.a7;
    glue_push32(0xAB123456);
    EXPECT_EQ(g_machine.cpu.a[7], c.stored_at);
    EXPECT_EQ(ram32(c.stored_at), 0x00123456u) << std::hex << c.a7;
  }
}

// A word poke into Z80 space writes only its high byte there, leaving $101 at 0. Peeks and pokes
// add nothing to the access total.
TEST_F(BusEntryTest, PeekAndPokeBypassAccounting) {
  uint8_t* z80 = test_bus().z80_ram;
  static uint8_t* s_z80 = nullptr;
  s_z80 = z80;
  ExecChipOps ops{};
  ops.z80_ram = [] { return s_z80; };
  glue_set_chip_ops(ops);
  glue_poke16(0xA00100, 0xABCD);
  EXPECT_EQ(z80[0x100], 0xAB);
  EXPECT_EQ(z80[0x101], 0x00);
  // Each half is classified by itself: the high word lands at the top of work
  // RAM, the low word wraps to $000000 and goes to the bus as any ROM write.
  glue_poke32(0xFFFFFE, 0x11223344);
  EXPECT_EQ(g_machine.m68k_ram[0xFFFE], 0x11);
  EXPECT_EQ(g_machine.m68k_ram[0xFFFF], 0x22);
  glue_poke8(0xFF0005, 0x77);
  EXPECT_EQ(glue_peek8(0xFF0005), 0x77);
  put_ram32(0xFF0010, 0xCAFEF00D);
  EXPECT_EQ(glue_peek32(0xFF0010), 0xCAFEF00Du);
  EXPECT_EQ(g_exec.bus_access_total, 0u);
  const std::vector<BusCall> bus_calls = {{'W', 0x000000, 0x3344}};
  EXPECT_EQ(test_bus().log, bus_calls);
}

// The value is taken before the budget yield, so the fiber sees $0100 even though the word changed
// before it resumed.
TEST_F(BusEntryTest, BusRequestReadHappensBeforeTheBudgetYield) {
  test_bus().busreq_word = 0x0100;
  uint16_t seen = 0;
  FiberHarness h([&] {
    g_machine.slice_cycles += 1000;  // the budget is already spent
    seen = glue_read16(0xA11100);
  });
  glue_run_slice(488);
  EXPECT_EQ(g_exec.yield_reason, YIELD_CYCLE_BUDGET);
  test_bus().busreq_word = 0x0000;  // changes while the fiber waits
  glue_run_slice(488);
  EXPECT_TRUE(h.finished());
  EXPECT_EQ(seen, 0x0100);
  EXPECT_EQ(glue_read8(0xA11100), 0x00);
}

// Only even $A11100 is answered from the request state, by word or by byte; odd $A11101 read as a
// word reaches the bus unchanged, returns $FFFF and is held by the spin detector.
TEST_F(BusEntryTest, OnlyTheEvenBusRequestByteAnswersTheRequestState) {
  // The double answers the bus-request word: $0100 while the Z80 owns its bus.
  struct Case {
    uint32_t address;
    bool word;
    uint16_t z80_owns, m68k_owns;
    uint32_t bus_address;  // where the access reaches the bus
    uint32_t spin_address;  // what the spin detector holds afterwards
  } cases[] = {
      {0xA11100, true, 0x0100, 0x0000, 0xA11100, 0},
      {0xA11100, false, 0x01, 0x00, 0xA11100, 0},
      {0xA11101, false, 0x00, 0x00, 0xA11100, 0},
      {0xA11101, true, 0xFFFF, 0xFFFF, 0xA11101, 0xA11101},
  };
  for (const Case& c : cases) {
    for (uint16_t state : {uint16_t(0x0100), uint16_t(0x0000)}) {
      test_bus_reset();
      g_exec.spin_last_address = 0;
      g_exec.poll_last_address = 0xA01FFD;
      g_exec.poll_repeat = 5;
      test_bus().busreq_word = state;
      uint32_t got = c.word ? glue_read16(c.address) : glue_read8(c.address);
      EXPECT_EQ(got, state ? c.z80_owns : c.m68k_owns) << std::hex << c.address << " word=" << c.word;
      ASSERT_EQ(test_bus().log.size(), 1u);
      EXPECT_EQ(test_bus().log[0].address, c.bus_address);
      EXPECT_EQ(g_exec.spin_last_address, c.spin_address);
      if (!c.word) {
        EXPECT_EQ(g_exec.poll_repeat, 0u) << "every byte read clears the mailbox-poll detector";
      }
    }
  }
}

// With the budget spent, a read of $A11100 hits the bus before the fiber yields; $A11101 is read
// only after resuming. Either way the bus sees one read.
TEST_F(BusEntryTest, OddBusRequestByteIsReadAfterTheBudgetYield) {
  // $A11100 is read before the yield, $A11101 as any other address after it.
  for (uint32_t address : {0xA11100u, 0xA11101u}) {
    test_bus_reset();
    test_bus().busreq_word = 0x0100;
    FiberHarness h([&] {
      g_machine.slice_cycles += 1000;  // the budget is already spent
      glue_read8(address);
    });
    glue_run_slice(488);
    EXPECT_EQ(g_exec.yield_reason, YIELD_CYCLE_BUDGET);
    const bool read_before_resume = !test_bus().log.empty();
    glue_run_slice(488);
    EXPECT_TRUE(h.finished());
    EXPECT_EQ(read_before_resume, address == 0xA11100) << std::hex << address;
    EXPECT_EQ(test_bus().log.size(), 1u);
  }
}

// The first 256 reads of one address pass; the 257th yields, and only once over 300 reads.
TEST_F(BusEntryTest, SpinReadYieldsOnThe257thReadOfOneAddress) {
  int reads_before_yield = -1;
  FiberHarness h([&] {
    for (int i = 1; i <= 300; ++i) {
      glue_read16(0xFF8000);
      if (g_exec.yield_reason == YIELD_SPIN_READ && reads_before_yield < 0) reads_before_yield = i;
    }
  });
  g_machine.slice_cycles = 0;
  glue_run_slice(1000000);
  EXPECT_EQ(g_exec.yield_reason, YIELD_SPIN_READ);
  EXPECT_EQ(g_exec.spin_yields, 1u);
  glue_run_slice(1000000);
  EXPECT_EQ(reads_before_yield, 257);
  EXPECT_TRUE(h.finished());
}

// Every 200th read goes elsewhere, restarting the count before it reaches 257, so 600 reads never
// yield.
TEST_F(BusEntryTest, ReadingAnotherAddressRestartsTheSpinCount) {
  FiberHarness h([&] {
    for (int i = 0; i < 600; ++i) glue_read16(i % 200 == 199 ? 0xFF8002 : 0xFF8000);
  });
  glue_run_slice(1000000);
  EXPECT_TRUE(h.finished());
  EXPECT_EQ(g_exec.spin_yields, 0u);
}

// Outside a slice the mailbox read answers 0 without reaching the bus or Z80 RAM.
TEST_F(BusEntryTest, MailboxPollOutsideASliceAnswersZeroWithoutTheBus) {
  test_bus().z80_ram[0x1FFD] = 0x55;
  EXPECT_EQ(glue_read8(0xA01FFD), 0);
  EXPECT_TRUE(test_bus().log.empty());
}

// The first 256 reads each yield and return the Z80 byte, $55 at first; the 257th is answered with
// 0 and counted once.
TEST_F(BusEntryTest, MailboxPollYieldsThenAnswersZeroAfter256) {
  test_bus().z80_ram[0x1FFF] = 0x55;
  uint8_t first = 0, late = 0xEE;
  FiberHarness h([&] {
    first = glue_read8(0xA01FFF);
    for (int i = 2; i <= 257; ++i) late = glue_read8(0xA01FFF);
  });
  int switches = 0;
  while (!h.finished() && switches < 1000) {
    glue_run_slice(1000000);
    ++switches;
  }
  EXPECT_EQ(first, 0x55);
  EXPECT_EQ(late, 0);
  EXPECT_EQ(g_exec.poll_yields, 256u);
  EXPECT_EQ(g_exec.polls_answered_zero, 1u);
}

// The limit minus one plus this write reaches the limit; the message names the last access and
// dumps the bus ring.
TEST_F(BusEntryTest, BusWatchdogEndsTheRunWithStatus2) {
  EXPECT_EXIT(
      {
        g_exec.accesses_since_yield = BUS_WATCHDOG_LIMIT - 1;
        glue_write16(0xFF0000, 1);
      },
      ::testing::ExitedWithCode(2), "watchdog: 10000000 bus accesses without yield(.|\n)*WRITE \\$FF0000(.|\n)*Bus ring");
}

// Spin yields leave accesses_since_yield counting, so all 300 reads remain in it.
TEST_F(BusEntryTest, SpinAndMailboxYieldsDoNotResetTheWatchdogCount) {
  FiberHarness h([&] {
    for (int i = 0; i < 300; ++i) glue_read16(0xFF8000);
  });
  glue_run_slice(1000000);
  glue_run_slice(1000000);
  EXPECT_EQ(g_exec.accesses_since_yield, 300u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
