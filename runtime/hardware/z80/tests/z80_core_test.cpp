// Behaviour of the Z80 core beyond single instructions: interrupt acceptance,
// NMI, the EI delay, HALT, the IRQ latch, reset, multi-step block
// instructions, prefix chains and the record's packed flag order.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "runtime/hardware/z80/z80.h"

namespace {
namespace VXM_TEST_FILE {

struct PortWrite {
  uint8_t port;
  uint8_t b;  // the B register at the time of the write
  uint8_t value;
};

// A Z80 over a flat 64 KB memory with logged ports.
class Z80Machine : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(mem, 0, sizeof mem);
    z80_init(&z);
    z80_reset(&z);
    z.read_byte = [](void* user, uint16_t a) { return static_cast<Z80Machine*>(user)->mem[a]; };
    z.write_byte = [](void* user, uint16_t a, uint8_t v) { static_cast<Z80Machine*>(user)->mem[a] = v; };
    z.port_in = [](Z80State* s, uint8_t port) {
      auto* self = static_cast<Z80Machine*>(s->user);
      self->ports_read.push_back(port);
      return self->port_value;
    };
    z.port_out = [](Z80State* s, uint8_t port, uint8_t v) {
      static_cast<Z80Machine*>(s->user)->ports_written.push_back({port, s->b, v});
    };
    z.user = this;
    z.sp = 0x8000;
  }

  void load(uint16_t at, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) mem[at++] = b;
  }
  // One step; returns the T-states it charged.
  uint64_t step() {
    uint64_t before = z.cycles;
    z80_step(&z);
    return z.cycles - before;
  }
  uint16_t stacked_word() const { return static_cast<uint16_t>(mem[z.sp] | mem[(z.sp + 1) & 0xFFFF] << 8); }
  bool iff1() const { return z.irq_flags & Z80_IFF1; }
  bool iff2() const { return z.irq_flags & Z80_IFF2; }
  bool halted() const { return z.irq_flags & Z80_HALTED; }
  bool irq_pending() const { return z.irq_flags & Z80_IRQ_PENDING; }
  void enable_interrupts() { z.irq_flags |= Z80_IFF1 | Z80_IFF2; }

  Z80State z{};
  uint8_t mem[0x10000];
  uint8_t port_value = 0;
  std::vector<uint8_t> ports_read;
  std::vector<PortWrite> ports_written;
};

// ---- record layout and flag order ------------------------------------------

TEST(Z80Record, PackedFlagOrderReversesTheOrdinaryByte) {
  struct Case {
    uint8_t ordinary;
    uint8_t packed;
  };
  const Case cases[] = {
      {Z80_FLAG_S, 0x01}, {Z80_FLAG_Z, 0x02}, {Z80_FLAG_Y, 0x04}, {Z80_FLAG_H, 0x08},
      {Z80_FLAG_X, 0x10}, {Z80_FLAG_PV, 0x20}, {Z80_FLAG_N, 0x40}, {Z80_FLAG_C, 0x80},
      {0x00, 0x00},       {0xFF, 0xFF},       {0xC5, 0xA3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ordinary);
    Z80State z{};
    z80_set_af(&z, static_cast<uint16_t>(0x1200 | c.ordinary));
    EXPECT_EQ(z.f, c.packed);
    EXPECT_EQ(z.a, 0x12);
    EXPECT_EQ(z80_get_af(&z), 0x1200 | c.ordinary);
    EXPECT_EQ(z80_flags_swap(z80_flags_swap(c.ordinary)), c.ordinary);
  }
}

TEST(Z80Record, ByteImageMatchesTheSavedLayout) {
  // The record is written raw into saves: check where values land in bytes.
  Z80State z{};
  z.pc = 0x1234;
  z.b = 0xAB;
  z.c = 0xCD;
  z.f = 0x5A;
  z.irq_flags = 0x13;
  z.z80_cycle_carry = 0x01020304;
  z.z80_line_clock = 0x0A0B0C0D;
  uint8_t image[sizeof(Z80State)];
  std::memcpy(image, &z, sizeof image);
  EXPECT_EQ(image[48], 0x34);
  EXPECT_EQ(image[49], 0x12);
  EXPECT_EQ(image[59], 0xAB);  // BC high byte first
  EXPECT_EQ(image[60], 0xCD);
  EXPECT_EQ(image[75], 0x5A);
  EXPECT_EQ(image[79], 0x13);
  EXPECT_EQ(image[80], 0x04);
  EXPECT_EQ(image[87], 0x0A);
}

TEST_F(Z80Machine, ExAfConvertsBetweenOrders) {
  z80_set_af(&z, 0x11C5);  // ordinary flags S Z P C
  z.a_ = 0x22;
  z.f_ = 0x41;  // ordinary: Z and C
  load(0, {0x08, 0xF5, 0x08, 0x08});  // EX AF,AF' ; PUSH AF ; EX AF,AF' ; EX AF,AF'
  step();
  EXPECT_EQ(z.a_, 0x11);
  EXPECT_EQ(z.f_, 0xC5);  // stored in the ordinary order
  EXPECT_EQ(z80_get_af(&z), 0x2241);
  step();
  EXPECT_EQ(stacked_word(), 0x2241);  // PUSH AF shows the ordinary order
  uint8_t f = z.f, f_alt = z.f_;
  step();
  step();
  EXPECT_EQ(z.f, f);  // twice restores exactly
  EXPECT_EQ(z.f_, f_alt);
}

TEST(Z80Record, InitGivesThePowerOnState) {
  Z80State z;
  std::memset(&z, 0xA5, sizeof z);
  z80_init(&z);
  EXPECT_EQ(z.read_byte, nullptr);
  EXPECT_EQ(z.user, nullptr);
  EXPECT_EQ(z.cycles, 0u);
  EXPECT_EQ(z.pc, 0);
  EXPECT_EQ(z.sp, 0xFFFF);
  EXPECT_EQ(z.ix, 0);
  EXPECT_EQ(z.iy, 0);
  EXPECT_EQ(z.wz, 0);
  EXPECT_EQ(z80_get_af(&z), 0xFFFF);
  EXPECT_EQ(z.b | z.c | z.d | z.e | z.h | z.l, 0);
  EXPECT_EQ(z.a_ | z.f_ | z.b_ | z.l_ | z.i | z.r, 0);
  EXPECT_EQ(z.iff_delay | z.interrupt_mode | z.int_data, 0);
  EXPECT_EQ(z.irq_flags, 0xA0);  // bits 5-7 carry nothing and are kept
}

TEST_F(Z80Machine, ResetKeepsRegistersAndDropsInterruptState) {
  z.pc = 0x1234;
  z.a = 0x55;
  z.sp = 0x4321;
  z.ix = 0x7777;
  z.r = 0x42;
  z.iff_delay = 1;
  z.interrupt_mode = 2;
  z.int_data = 0x10;
  z.irq_flags = 0xE0 | Z80_IFF1 | Z80_IFF2 | Z80_HALTED | Z80_IRQ_PENDING | Z80_NMI_PENDING;
  z80_reset(&z);
  EXPECT_EQ(z.pc, 0);
  EXPECT_EQ(z.iff_delay, 0);
  EXPECT_EQ(z.interrupt_mode, 0);
  EXPECT_EQ(z.int_data, 0xFF);
  EXPECT_EQ(z.irq_flags, 0xE0);
  EXPECT_EQ(z.a, 0x55);
  EXPECT_EQ(z.sp, 0x4321);
  EXPECT_EQ(z.ix, 0x7777);
  EXPECT_EQ(z.r, 0x42);
  // The dropped IRQ is not taken after interrupts are enabled again.
  enable_interrupts();
  z.interrupt_mode = 1;
  step();
  EXPECT_EQ(z.pc, 1);
}

// ---- maskable interrupts ----------------------------------------------------

TEST_F(Z80Machine, InterruptModesAcceptTheIrq) {
  struct Case {
    const char* name;
    uint8_t mode;
    uint8_t data;
    uint16_t target;
    uint64_t cycles;  // interrupt acknowledge only
    int r_increase;   // acknowledge only
  };
  const Case cases[] = {
      {"im1", 1, 0x00, 0x0038, 13, 1},
      {"im1 ignores the data byte", 1, 0xC7, 0x0038, 13, 1},
      {"im0 RST 38h", 0, 0xFF, 0x0038, 22, 2},
      {"im0 RST 08h", 0, 0xCF, 0x0008, 22, 2},
      {"im2 vector", 2, 0x40, 0x5678, 19, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    load(0x0100, {0x00});  // NOP
    load(0x2340, {0x78, 0x56});  // IM 2 vector table entry at I*256 + data
    z.pc = 0x0100;
    z.i = 0x23;
    z.r = 0x80 | 0x7F;  // counting wraps within bits 0-6, bit 7 stays
    z.interrupt_mode = c.mode;
    enable_interrupts();
    z80_pulse_irq(&z, c.data);
    EXPECT_EQ(step(), 4 + c.cycles);
    EXPECT_EQ(z.pc, c.target);
    EXPECT_EQ(z.wz, c.target);
    EXPECT_EQ(z.sp, 0x7FFE);
    EXPECT_EQ(stacked_word(), 0x0101);
    EXPECT_FALSE(iff1());
    EXPECT_FALSE(iff2());
    EXPECT_FALSE(irq_pending());
    EXPECT_EQ(z.r, 0x80 | ((0x7F + 1 + c.r_increase) & 0x7F));
  }
}

TEST_F(Z80Machine, IrqWaitsWhileInterruptsAreDisabled) {
  load(0, {0xF3, 0x00, 0x00, 0x00, 0xFB, 0x00, 0x00});  // DI, NOP x3, EI, NOP, NOP
  z.interrupt_mode = 1;
  enable_interrupts();
  z.irq_flags |= Z80_IRQ_PENDING;  // as the frame driver raises it
  step();                          // DI clears IFF1 before the check
  for (int k = 0; k < 3; ++k) {
    step();
    EXPECT_TRUE(irq_pending()) << "latched while masked";
  }
  EXPECT_EQ(step(), 4u);  // EI: nothing yet
  EXPECT_EQ(z.pc, 5);
  EXPECT_TRUE(iff1());
  EXPECT_EQ(step(), 4u + 13u);  // the instruction after EI, then the interrupt
  EXPECT_EQ(z.pc, 0x38);
  EXPECT_EQ(stacked_word(), 6);
}

TEST_F(Z80Machine, IrqLatchIsAcceptedOnce) {
  // Handler at $38: EI ; RETI. The main loop at 0 is EI ; JR $.
  load(0, {0xFB, 0x18, 0xFE});
  load(0x38, {0xFB, 0xED, 0x4D});
  z.interrupt_mode = 1;
  z80_pulse_irq(&z, 0xFF);
  int entries = 0;
  for (int k = 0; k < 50; ++k) {
    step();
    if (z.pc == 0x38) ++entries;
  }
  EXPECT_EQ(entries, 1);
  EXPECT_FALSE(irq_pending());
  EXPECT_TRUE(iff1());
  EXPECT_EQ(z.pc, 1);
}

TEST_F(Z80Machine, UnsupportedInterruptModeLosesTheIrq) {
  load(0, {0x00, 0x00});
  z.interrupt_mode = 3;  // only reachable through a damaged record
  enable_interrupts();
  z80_pulse_irq(&z, 0xFF);
  testing::internal::CaptureStderr();
  EXPECT_EQ(step(), 4u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "unsupported interrupt mode 3\n");
  EXPECT_EQ(z.pc, 1);
  EXPECT_FALSE(irq_pending());
  EXPECT_EQ(z.sp, 0x8000);
}

// ---- EI delay -------------------------------------------------------------------

TEST_F(Z80Machine, InstructionAfterEiRunsFirst) {
  struct Case {
    const char* name;
    uint8_t pending;
    uint16_t target;
  };
  const Case cases[] = {
      {"irq", Z80_IRQ_PENDING, 0x0038},
      {"nmi", Z80_NMI_PENDING, 0x0066},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    load(0, {0xFB, 0x3C, 0x3C});  // EI ; INC A ; INC A
    z.a = 0;
    z.interrupt_mode = 1;
    z.irq_flags |= c.pending;
    step();
    EXPECT_EQ(z.pc, 1) << "nothing accepted at the EI";
    EXPECT_TRUE(iff1());
    EXPECT_TRUE(iff2());
    step();
    EXPECT_EQ(z.a, 1) << "the instruction after EI ran";
    EXPECT_EQ(z.pc, c.target);
    EXPECT_EQ(stacked_word(), 2);
  }
}

TEST_F(Z80Machine, RepeatedEiKeepsDeferring) {
  load(0, {0xFB, 0xFB, 0xFB, 0x00});
  z.interrupt_mode = 1;
  z.irq_flags |= Z80_IRQ_PENDING;
  step();
  step();
  step();
  EXPECT_EQ(z.pc, 3);
  step();
  EXPECT_EQ(z.pc, 0x38);
}

TEST_F(Z80Machine, EiRunByAnIm0AcknowledgeDefersLikeAnyEi) {
  load(0x0100, {0x00, 0x00, 0x00});  // NOP x3
  z.pc = 0x0100;
  z.interrupt_mode = 0;
  enable_interrupts();
  z80_pulse_irq(&z, 0xFB);  // the data byte is EI
  EXPECT_EQ(step(), 4u + 11u + 4u);
  EXPECT_EQ(z.pc, 0x0101) << "EI from the data bus leaves the PC";
  EXPECT_FALSE(iff1());
  z80_pulse_irq(&z, 0xFF);
  step();
  EXPECT_EQ(z.pc, 0x0102) << "the instruction after EI runs before the next IRQ";
  EXPECT_TRUE(iff1());
  step();
  EXPECT_EQ(z.pc, 0x0038);
}

// ---- NMI --------------------------------------------------------------------

TEST_F(Z80Machine, NmiIgnoresIff1AndKeepsIff2) {
  struct Case {
    uint8_t iffs;
  };
  for (Case c : {Case{0}, Case{Z80_IFF1 | Z80_IFF2}, Case{Z80_IFF2}}) {
    SCOPED_TRACE(int(c.iffs));
    SetUp();
    load(0x200, {0x00});
    load(0x66, {0xED, 0x45});  // RETN
    z.pc = 0x200;
    z.irq_flags |= c.iffs;
    z80_pulse_nmi(&z);
    uint8_t r = z.r;
    EXPECT_EQ(step(), 4u + 11u);
    EXPECT_EQ(z.pc, 0x66);
    EXPECT_EQ(z.wz, 0x66);
    EXPECT_EQ(stacked_word(), 0x201);
    EXPECT_FALSE(iff1());
    EXPECT_EQ(iff2(), (c.iffs & Z80_IFF2) != 0);
    EXPECT_EQ(z.r, r + 2);
    EXPECT_FALSE(z.irq_flags & Z80_NMI_PENDING);
    step();  // RETN copies IFF2 back into IFF1
    EXPECT_EQ(z.pc, 0x201);
    EXPECT_EQ(iff1(), (c.iffs & Z80_IFF2) != 0);
  }
}

TEST_F(Z80Machine, NmiComesBeforeIrq) {
  load(0, {0x00});
  z.interrupt_mode = 1;
  enable_interrupts();
  z.irq_flags |= Z80_IRQ_PENDING | Z80_NMI_PENDING;
  step();
  EXPECT_EQ(z.pc, 0x66);
  EXPECT_TRUE(irq_pending());  // still latched, IFF1 now clear
  EXPECT_TRUE(iff2());
}

// ---- HALT -------------------------------------------------------------------

TEST_F(Z80Machine, HaltIdlesWhileMaskedAndWakesOnInterrupt) {
  load(0x10, {0x76, 0x3C});  // HALT ; INC A
  z.pc = 0x10;
  z.interrupt_mode = 1;
  z.irq_flags |= Z80_IRQ_PENDING;  // pending but masked
  EXPECT_EQ(step(), 4u);
  EXPECT_TRUE(halted());
  EXPECT_EQ(z.pc, 0x11);
  for (int k = 0; k < 5; ++k) {
    uint8_t r = z.r;
    EXPECT_EQ(step(), 4u);
    EXPECT_EQ(z.r, r + 1);
    EXPECT_EQ(z.pc, 0x11);
    EXPECT_TRUE(halted());
  }
  EXPECT_EQ(z.a, 0xFF) << "the instruction after HALT did not run";
  enable_interrupts();
  EXPECT_EQ(step(), 4u + 13u);
  EXPECT_FALSE(halted());
  EXPECT_EQ(z.pc, 0x38);
  EXPECT_EQ(stacked_word(), 0x11);  // returns to the instruction after HALT
}

TEST_F(Z80Machine, EiHaltTakesAnIrqAlreadyLatched) {
  // The usual idle idiom: the HALT runs, then the waiting IRQ ends it.
  load(0x20, {0xFB, 0x76, 0x00});
  z.pc = 0x20;
  z.interrupt_mode = 1;
  z.irq_flags |= Z80_IRQ_PENDING;
  EXPECT_EQ(step(), 4u);
  EXPECT_EQ(step(), 4u + 13u);
  EXPECT_FALSE(halted());
  EXPECT_EQ(z.pc, 0x38);
  EXPECT_EQ(stacked_word(), 0x22);
}

TEST_F(Z80Machine, NmiWakesAHaltedCpu) {
  load(0, {0x76});
  step();
  ASSERT_TRUE(halted());
  z80_pulse_nmi(&z);
  EXPECT_EQ(step(), 4u + 11u);
  EXPECT_FALSE(halted());
  EXPECT_EQ(stacked_word(), 1);
}

// ---- multi-step instructions and prefixes -----------------------------------

TEST_F(Z80Machine, LdirCopiesOneByteAStep) {
  load(0, {0xED, 0xB0});
  load(0x1000, {1, 2, 3, 4});
  z.h = 0x10, z.l = 0x00, z.d = 0x20, z.e = 0x00, z.b = 0, z.c = 4;
  std::vector<uint64_t> times;
  while (times.size() < 10) {
    times.push_back(step());
    if (z.pc == 2) break;
  }
  EXPECT_EQ(times, (std::vector<uint64_t>{21, 21, 21, 16}));
  EXPECT_EQ(0, std::memcmp(&mem[0x2000], &mem[0x1000], 4));
  EXPECT_EQ(z.b | z.c, 0);
  EXPECT_FALSE(z80_get_af(&z) & Z80_FLAG_PV);
}

TEST_F(Z80Machine, OtdrWritesFromTheTopWithBAlreadyLowered) {
  load(0, {0xED, 0xBB});
  load(0x3000, {0xAA, 0xBB});
  z.h = 0x30, z.l = 0x01, z.b = 2, z.c = 0x7F;
  EXPECT_EQ(step(), 21u);
  EXPECT_EQ(z.pc, 0);
  EXPECT_EQ(step(), 16u);
  EXPECT_EQ(z.pc, 2);
  ASSERT_EQ(ports_written.size(), 2u);
  EXPECT_EQ(ports_written[0].port, 0x7F);
  EXPECT_EQ(ports_written[0].b, 1);
  EXPECT_EQ(ports_written[0].value, 0xBB);
  EXPECT_EQ(ports_written[1].b, 0);
  EXPECT_EQ(ports_written[1].value, 0xAA);
  EXPECT_TRUE(z80_get_af(&z) & Z80_FLAG_Z);
}

TEST_F(Z80Machine, IrqIsTakenBetweenBlockRepeats) {
  load(0, {0xED, 0xB0});
  z.b = 0, z.c = 3, z.h = 0x10, z.d = 0x20;
  z.interrupt_mode = 1;
  enable_interrupts();
  step();
  z80_pulse_irq(&z, 0xFF);
  step();
  EXPECT_EQ(z.pc, 0x38);
  EXPECT_EQ(stacked_word(), 0) << "returns to the block instruction";
  EXPECT_EQ(z.c, 1);
}

TEST_F(Z80Machine, PrefixChains) {
  struct Case {
    const char* name;
    std::vector<uint8_t> code;
    uint64_t cycles;
    int r_increase;
    uint16_t pc_after;
  };
  const Case cases[] = {
      {"DD 00 acts as a NOP after a 4-cycle prefix", {0xDD, 0x00}, 8, 2, 2},
      {"DD FD: the last index prefix wins", {0xDD, 0xFD, 0x21, 0x34, 0x12}, 18, 3, 5},
      {"FD DD CB: index bit operation on IX", {0xFD, 0xDD, 0xCB, 0x01, 0xC6}, 27, 3, 5},
      {"DD ED: the ED instruction runs", {0xDD, 0xED, 0x44}, 12, 3, 3},
      {"DD DD DD 00", {0xDD, 0xDD, 0xDD, 0x00}, 16, 4, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    for (size_t k = 0; k < c.code.size(); ++k) mem[k] = c.code[k];
    z.ix = 0x4000;
    z.iy = 0x5000;
    z.a = 1;
    uint8_t r = z.r;
    EXPECT_EQ(step(), c.cycles);
    EXPECT_EQ(z.r, r + c.r_increase);
    EXPECT_EQ(z.pc, c.pc_after);
  }
  // Effects of the rows above, checked once more where they land.
  SetUp();
  load(0, {0xDD, 0xFD, 0x21, 0x34, 0x12});
  step();
  EXPECT_EQ(z.iy, 0x1234);
  EXPECT_EQ(z.ix, 0);
  SetUp();
  load(0, {0xFD, 0xDD, 0xCB, 0x01, 0xC6});  // SET 0,(IX+1)
  z.ix = 0x4000;
  step();
  EXPECT_EQ(mem[0x4001], 0x01);
}

// ---- ports and diagnostics --------------------------------------------------

TEST_F(Z80Machine, PortCallbacksGetTheEightBitPort) {
  load(0, {0xDB, 0x42, 0xED, 0x78, 0xD3, 0x99, 0xED, 0x71});  // IN A,(42h) IN A,(C) OUT (99h),A OUT (C),0
  z.b = 0x12, z.c = 0x34;
  port_value = 0x80;
  step();
  EXPECT_EQ(z.a, 0x80);
  step();
  step();
  step();
  EXPECT_EQ(ports_read, (std::vector<uint8_t>{0x42, 0x34}));
  ASSERT_EQ(ports_written.size(), 2u);
  EXPECT_EQ(ports_written[0].port, 0x99);
  EXPECT_EQ(ports_written[0].value, 0x80);
  EXPECT_EQ(ports_written[1].port, 0x34);
  EXPECT_EQ(ports_written[1].b, 0x12);
  EXPECT_EQ(ports_written[1].value, 0x00);
}

TEST_F(Z80Machine, UnknownEdOpcodeIsReportedEachTime) {
  load(0, {0xED, 0x77, 0xED, 0x00});
  testing::internal::CaptureStderr();
  EXPECT_EQ(step(), 8u);
  EXPECT_EQ(step(), 8u);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "unknown ED opcode: 77\nunknown ED opcode: 00\n");
  EXPECT_EQ(z.pc, 4);
}

TEST_F(Z80Machine, DumpRegistersFormat) {
  load(0x0102, {0xC3, 0x00, 0x01, 0x76});
  z.pc = 0x0102;
  z80_set_af(&z, 0x12D7);
  z.b = 0x34, z.c = 0x56, z.d = 0x78, z.e = 0x9A, z.h = 0xBC, z.l = 0xDE;
  z.sp = 0xF00D, z.ix = 0x1111, z.iy = 0x2222, z.i = 0x33, z.r = 0x44;
  z.cycles = 1234567;
  testing::internal::CaptureStdout();
  z80_dump_registers(&z);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "PC: 0102, AF: 12D7, BC: 3456, DE: 789A, HL: BCDE, SP: F00D, IX: 1111, IY: 2222, I: 33, R: 44"
            "\t(C3 00 01 76), cyc: 1234567\n");
}

TEST_F(Z80Machine, BitOnHlTakesXAndYFromMemptr) {
  // LD A,(3800h) leaves MEMPTR = 3801h: bits 13 and 11 set.
  load(0, {0x3A, 0x00, 0x38, 0xCB, 0x5E});  // LD A,(3800h) ; BIT 3,(HL)
  z.h = 0x10, z.l = 0x00;
  step();
  EXPECT_EQ(step(), 12u);
  uint8_t f = static_cast<uint8_t>(z80_get_af(&z));
  EXPECT_TRUE(f & Z80_FLAG_X);
  EXPECT_TRUE(f & Z80_FLAG_Y);
  EXPECT_TRUE(f & Z80_FLAG_Z);
}

// ---- z80_run and the fast page ---------------------------------------------

// Memory traffic on both sides of a fast page ending at $4000, a port write,
// HALT and interrupts: run in line-sized slices by z80_run with the page must
// end exactly as stepping through the callbacks does, in both interrupt
// modes the console can meet, and only the accesses above the page may reach
// the memory callbacks.
TEST_F(Z80Machine, RunWithFastPageMatchesStepping) {
  const uint8_t program[] = {
      0x31, 0x00, 0x80,        // ld sp,8000h
      0xED, 0x56,              // im 1 (patched to im 0 below)
      0xFB,                    // ei
      0x21, 0x00, 0x20,        // ld hl,2000h
      0x11, 0x00, 0x50,        // ld de,5000h   (above the page)
      0x01, 0x10, 0x00,        // ld bc,0010h
      0xED, 0xB0,              // ldir
      0xDD, 0x21, 0xF0, 0x3F,  // ld ix,3FF0h
      0xDD, 0x34, 0x05,        // inc (ix+5)
      0xDD, 0x7E, 0x12,        // ld a,(ix+18)  (4002h, above the page)
      0xD3, 0x77,              // out (77h),a
      0x76,                    // halt
      0x18, 0xE6,              // jr 0006h
  };
  static uint8_t start_mem[0x10000];
  static uint8_t stepped_mem[0x10000];
  for (uint8_t im : {uint8_t{0x56}, uint8_t{0x46}}) {
    SCOPED_TRACE(im == 0x56 ? "IM 1" : "IM 0");
    ports_written.clear();
    std::memset(mem, 0, sizeof mem);
    std::memcpy(mem, program, sizeof program);
    mem[4] = im;
    mem[0x38] = 0xFB, mem[0x39] = 0xC9;  // ei ; ret
    for (int k = 0; k < 16; ++k) mem[0x2000 + k] = static_cast<uint8_t>(k * 29 + 3);
    mem[0x4002] = 0x5A;
    std::memcpy(start_mem, mem, sizeof mem);
    const Z80State start = z;

    // Slices of 228 T-states with the overrun carried, an IRQ after every
    // third; the last instruction's start is noted for each.
    constexpr int LINES = 40;
    uint64_t stepped_starts[LINES];
    uint64_t stepped_count = 0;
    auto pulse = [&](int line) {
      if (line % 3 == 2) z80_pulse_irq(&z, 0xFF);  // RST 38h in IM 0
    };
    for (int line = 0; line < LINES; ++line) {
      const uint64_t end = (line + 1) * 228ull;
      while (z.cycles < end) {
        stepped_starts[line] = z.cycles;
        z80_step(&z);
        ++stepped_count;
      }
      pulse(line);
    }
    const Z80State stepped = z;
    const std::vector<PortWrite> stepped_ports = ports_written;
    std::memcpy(stepped_mem, mem, sizeof mem);

    std::memcpy(mem, start_mem, sizeof mem);
    z = start;
    ports_written.clear();
    static std::vector<uint16_t> callback_addresses;
    static uint8_t* memory;
    callback_addresses.clear();
    memory = mem;
    z.read_byte = [](void*, uint16_t a) {
      callback_addresses.push_back(a);
      return memory[a];
    };
    z.write_byte = [](void*, uint16_t a, uint8_t v) {
      callback_addresses.push_back(a);
      memory[a] = v;
    };
    const Z80FastMem page{mem, 0x4000, 0x3FFF};
    uint64_t run_count = 0;
    for (int line = 0; line < LINES; ++line) {
      uint64_t step_start = ~0ull;
      run_count += z80_run(&z, &page, (line + 1) * 228ull, &step_start);
      EXPECT_EQ(step_start, stepped_starts[line]) << "line " << line;
      pulse(line);
    }
    z.read_byte = stepped.read_byte;
    z.write_byte = stepped.write_byte;

    EXPECT_EQ(std::memcmp(&z, &stepped, sizeof z), 0);
    EXPECT_EQ(z.pc, stepped.pc);
    EXPECT_EQ(z.cycles, stepped.cycles);
    EXPECT_EQ(run_count, stepped_count);
    EXPECT_EQ(std::memcmp(mem, stepped_mem, sizeof mem), 0);
    ASSERT_EQ(ports_written.size(), stepped_ports.size());
    for (size_t k = 0; k < ports_written.size(); ++k) EXPECT_EQ(ports_written[k].value, stepped_ports[k].value);
    EXPECT_FALSE(ports_written.empty());
    bool saw_high_write = false;
    bool saw_high_read = false;
    for (uint16_t a : callback_addresses) {
      EXPECT_GE(a, 0x4000) << "the page should have served " << a;
      saw_high_write |= a >= 0x5000 && a < 0x5010;
      saw_high_read |= a == 0x4002;
    }
    EXPECT_TRUE(saw_high_write);
    EXPECT_TRUE(saw_high_read);
    SetUp();
  }
}

// Where a run stops, what it counts and notes, and a halted CPU in it.
TEST_F(Z80Machine, RunStopsAtTheCycleLimit) {
  struct Case {
    const char* name;
    uint8_t first;    // opcode at 0, NOPs after it
    uint64_t until;
    uint64_t count;   // instructions (or halted steps) started
    uint64_t cycles;  // T-states when it returned
    uint64_t last;    // start of the last one
    uint16_t pc;
  };
  const Case cases[] = {
      {"stops at the first step reaching the limit", 0x00, 10, 3, 12, 8, 3},
      {"an exact limit stops there", 0x00, 12, 3, 12, 8, 3},
      {"a run longer than one handler chain", 0x00, 4000, 1000, 4000, 3996, 1000},
      {"halted steps count and advance time", 0x76, 20, 5, 20, 16, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    mem[0] = c.first;
    uint64_t last = ~0ull;
    const Z80FastMem page{mem, 0x10000, 0xFFFF};
    EXPECT_EQ(z80_run(&z, &page, c.until, &last), c.count);
    EXPECT_EQ(z.cycles, c.cycles);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(z.pc, c.pc);
    // Already at the limit: nothing runs.
    EXPECT_EQ(z80_run(&z, nullptr, c.cycles, nullptr), 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
