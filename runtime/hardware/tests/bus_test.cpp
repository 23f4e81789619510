// The bus I/O object: the 68000 map, pads, Z80 window and bank, YM2612 status
// with timer B, chip-write time stamps and cartridge SRAM.
#include <gtest/gtest.h>

#include <cstring>

#include "fake_exec.h"
#include "runtime/exec/machine.h"
#include "runtime/hardware/bus.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/hardware/frame_driver.h"

namespace {
namespace VXM_TEST_FILE {

BusIo* bus() { return g_bus; }

class Bus : public ::testing::Test {
 protected:
  void SetUp() override { fake_reset(); }
};

TEST_F(Bus, WordReadsFollowTheMap) {
  g_machine.rom_image[0x1234] = 0xAB;
  g_machine.rom_image[0x1235] = 0xCD;
  g_machine.m68k_ram[0x0010] = 0x12;
  g_machine.m68k_ram[0x0011] = 0x34;
  bus()->z80_ram[0x1FFF] = 0x56;
  bus()->z80_ram[0x0000] = 0x78;
  bus()->port_ctrl[1] = 0x40;
  struct Case {
    uint32_t address;
    uint16_t expected;
  };
  const Case cases[] = {
      {0x001234, 0xABCD},  {0x1001234, 0xABCD},  // addresses are 24-bit
      {0xFF0010, 0x1234},  {0xE00010, 0xFFFF},   // RAM only at $FF0000
      {0x400000, 0xFFFF},  {0xA01FFF, 0x5678},   // Z80 RAM word wraps inside 8 KB
      {0xA06000, 0xFFFF},  {0xA10000, 0x0080},  {0xA10006, 0x00FF},
      {0xA1000A, 0x0040},  {0xA1000E, 0x0000},  {0xA1001E, 0x0000},
      {0xA11100, 0x0100},  {0xA11200, 0x0000},  {0xA11102, 0xFFFF},
      {0xB00000, 0xFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bus_read16(bus(), c.address), c.expected) << std::hex << c.address;
    EXPECT_EQ(bus_peek16(bus(), c.address), c.expected) << std::hex << c.address;
  }
  EXPECT_EQ(bus_read8(bus(), 0xA10001), 0x80);
  EXPECT_EQ(bus_read8(bus(), 0xA10000), 0x00);
  EXPECT_EQ(bus_peek8(bus(), 0xA01FFF), 0x56);
  EXPECT_EQ(bus_peek8(bus(), 0x001235), 0xCD);
}

TEST_F(Bus, WritesFollowTheMap) {
  bus_write16(bus(), 0xA00010, 0x1234);
  EXPECT_EQ(bus()->z80_ram[0x10], 0x12);
  EXPECT_EQ(bus()->z80_ram[0x11], 0x00);
  bus_write8(bus(), 0xA00011, 0x99);
  EXPECT_EQ(bus()->z80_ram[0x11], 0x99);
  bus_write16(bus(), 0x000100, 0xFFFF);  // ROM is read-only
  EXPECT_EQ(g_machine.rom_image[0x100], 0);
  bus_write16(bus(), 0xFFFFFF, 0xA1B2);  // RAM word wraps at 64 KB
  EXPECT_EQ(g_machine.m68k_ram[0xFFFF], 0xA1);
  EXPECT_EQ(g_machine.m68k_ram[0x0000], 0xB2);
  bus_write8(bus(), 0xA1000D, 0x7F);  // byte write lands in both halves of port 3 control
  EXPECT_EQ(bus()->port_ctrl[2], 0x7F);

  struct Enable {
    bool word;
    uint32_t address;
    uint16_t value;
    uint8_t expected;
  };
  const Enable enables[] = {
      {false, 0xA130F1, 0x01, 1}, {false, 0xA130F0, 0x01, 1}, {true, 0xA130F0, 0x0001, 1},
      {true, 0xA130F2, 0x0001, 0}, {false, 0xA130F1, 0x02, 0},
  };
  for (const Enable& e : enables) {
    bus()->sram_enabled = 0;
    if (e.word) bus_write16(bus(), e.address, e.value);
    else bus_write8(bus(), e.address, uint8_t(e.value));
    EXPECT_EQ(bus()->sram_enabled, e.expected) << std::hex << e.address;
  }
}

TEST_F(Bus, Z80BusRequestAndReset) {
  bus_write16(bus(), 0xA11100, 0x0100);
  EXPECT_EQ(bus()->z80_busreq, 1);
  EXPECT_EQ(bus_read16(bus(), 0xA11100), 0x0000);
  bus_write8(bus(), 0xA11100, 0x00);
  EXPECT_EQ(bus()->z80_busreq, 0);

  bus_write16(bus(), 0xA11200, 0x0000);  // already held: no pulse
  EXPECT_EQ(bus()->z80_reset_pulse, 0);
  bus_write16(bus(), 0xA11200, 0x0100);
  EXPECT_EQ(bus()->z80_reset_released, 1);
  EXPECT_EQ(bus_read16(bus(), 0xA11200), 0x0100);
  EXPECT_EQ(bus()->z80_reset_pulse, 0);
  bus_write8(bus(), 0xA11200, 0x00);  // released -> held
  EXPECT_EQ(bus()->z80_reset_pulse, 1);
  EXPECT_EQ(bus()->z80_reset_released, 0);
}

// Pad reads: buttons, type, TH level and the six-button step counter.
TEST_F(Bus, PadReads) {
  struct Case {
    const char* name;
    bool six;
    uint16_t buttons;
    int falling_edges;  // TH high -> low transitions written in the frame
    bool th_high;
    uint8_t expected;
  };
  const Case cases[] = {
      {"3btn idle TH high", false, 0, 0, true, 0x7F},
      {"3btn idle TH low", false, 0, 0, false, 0x33},
      {"3btn start+A TH low", false, PAD_START | PAD_A, 0, false, 0x03},
      {"3btn C+B+right TH high", false, PAD_C | PAD_B | PAD_RIGHT, 0, true, 0x47},
      {"3btn ignores edges", false, 0, 5, true, 0x7F},
      {"6btn two edges like 3btn", true, PAD_UP, 2, true, 0x7E},
      {"6btn third edge: XYZ Mode TH high", true, 0, 3, true, 0x7F},
      {"6btn X and Mode pressed", true, PAD_X | PAD_MODE, 3, true, 0x73},
      {"6btn third edge TH low", true, PAD_UP, 3, false, 0x30},
      {"6btn fourth edge TH low", true, 0, 4, false, 0x3F},
      {"6btn fourth edge start", true, PAD_START, 4, false, 0x1F},
  };
  for (const Case& c : cases) {
    fake_reset();
    io_set_pad_type(0, c.six);
    bus_write8(bus(), 0xA10003, (c.falling_edges == 0 && !c.th_high) ? 0x00 : 0x40);
    io_set_pad_buttons(0, c.buttons);  // start of frame: counter 0
    const int pulses = c.th_high ? c.falling_edges : c.falling_edges - 1;
    for (int i = 0; i < pulses; ++i) {
      bus_write8(bus(), 0xA10003, 0x00);
      bus_write8(bus(), 0xA10003, 0x40);
    }
    if (!c.th_high) bus_write8(bus(), 0xA10003, 0x00);
    EXPECT_EQ(bus()->pad_six_count[0], c.six ? c.falling_edges : 0) << c.name;
    EXPECT_EQ(bus_read8(bus(), 0xA10003), c.expected) << c.name;
    EXPECT_EQ(io_read_pad(bus(), 0), c.expected) << c.name;
  }
}

TEST_F(Bus, PadFrameResetAndPortBounds) {
  io_set_pad_type(1, 1);
  bus_write16(bus(), 0xA10004, 0x40);
  for (int i = 0; i < 300; ++i) {
    bus_write16(bus(), 0xA10004, 0x00);
    bus_write16(bus(), 0xA10004, 0x40);
  }
  EXPECT_EQ(bus()->pad_six_count[1], 255);  // saturates
  io_set_pad_buttons(1, PAD_A);
  EXPECT_EQ(bus()->pad_six_count[1], 0);
  EXPECT_EQ(bus()->pad_th[1], 0x40);
  const BusIo before = *bus();
  io_set_pad_buttons(2, 0xFFFF);
  io_set_pad_type(-1, 1);
  EXPECT_EQ(std::memcmp(&before, bus(), sizeof(BusIo)), 0);
  EXPECT_EQ(bus()->pad_six_count[0], 0);
}

TEST_F(Bus, TimerBOverflowSetsStatus) {
  // 68000 writes at a known time: slice_cycles x 7.
  auto at = [](uint32_t master) { g_machine.slice_cycles = master / 7; };
  at(0);
  bus_write8(bus(), 0xA04000, 0x26);
  bus_write8(bus(), 0xA04001, 0xFF);
  EXPECT_EQ(bus()->ym_timer_b_period, 16128u);
  bus_write8(bus(), 0xA04000, 0x27);
  bus_write8(bus(), 0xA04001, 0x0A);
  EXPECT_EQ(bus()->ym_timer_b_running, 1);
  at(16121);
  EXPECT_EQ(bus_read16(bus(), 0xA04000), 0x0000);
  at(16128 + 7);
  EXPECT_EQ(bus_peek16(bus(), 0xA04000), 0x0000);  // a peek never advances the timer
  EXPECT_EQ(bus_read16(bus(), 0xA04000), 0x0202);
  EXPECT_EQ(bus()->ym_timer_b_next, 2u * 16128);
  // Clear the flag and restart the count.
  bus_write8(bus(), 0xA04001, 0x2A);
  EXPECT_EQ(bus()->ym_status, 0);
  EXPECT_EQ(bus()->ym_timer_b_next, (16128u + 7) / 7 * 7 + 16128);
  // Many periods later: one flag, next time beyond now.
  chip_frame_count = 3;
  at(0);
  EXPECT_EQ(bus_read8(bus(), 0xA05000), 0x02);
  EXPECT_GT(bus()->ym_timer_b_next, 3 * YM_FRAME_CLOCKS);
  EXPECT_LE(bus()->ym_timer_b_next, 3 * YM_FRAME_CLOCKS + 16128);
}

TEST_F(Bus, TimerBWithoutFlagEnableOnlyAdvances) {
  BusIo* b = bus();
  ym_timer_write(b, 0, 0x26, 0);
  ym_timer_write(b, 1, 0x00, 0);
  EXPECT_EQ(b->ym_timer_b_period, 256u * 16128);
  ym_timer_write(b, 0, 0x27, 0);
  ym_timer_write(b, 1, 0x02, 0);  // running, bit 3 clear
  ym_timer_write(b, 2, 0x30, 300 * 16128);  // part II address write still catches up
  EXPECT_EQ(b->ym_status, 0);
  EXPECT_EQ(b->ym_timer_b_next, 2u * 256 * 16128);
  ym_timer_write(b, 3, 0x00, 0);  // part II data does not touch the timer
  EXPECT_EQ(b->ym_timer_b_running, 1);
  ym_timer_write(b, 1, 0x00, 300 * 16128);  // latch still $27: stop
  EXPECT_EQ(b->ym_timer_b_running, 0);
}

TEST_F(Bus, ChipWritesCarryTheirTimeAndWriter) {
  g_machine.slice_cycles = 100;
  g_fake.slice_clock_origin = 3420;
  bus_write8(bus(), 0xA04002, 0x2B);
  bus_write16(bus(), 0xA04002, 0x1180);  // word: low byte to port 2
  bus_write8(bus(), 0xC00011, 0x9F);
  bus_write16(bus(), 0xC00016, 0x01BF);
  bus_write8(bus(), 0xC00013, 0x55);  // not the PSG byte port: becomes a word write to $C00012
  ASSERT_EQ(g_fake.chip_writes.size(), 5u);
  const uint32_t t68 = 100 * 7 + 3420;
  const uint8_t ports[] = {2, 2, 4, 4, 4};
  const uint8_t data[] = {0x2B, 0x80, 0x9F, 0xBF, 0x55};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(g_fake.chip_writes[i].clock, t68) << i;
    EXPECT_EQ(g_fake.chip_writes[i].port, ports[i]) << i;
    EXPECT_EQ(g_fake.chip_writes[i].data, data[i]) << i;
  }
  EXPECT_EQ(chip_write_pc, 0xFFFFu);

  // A Z80 write in the same line is stamped with the Z80's own position.
  g_fake.chip_writes.clear();
  machine_line_start = 5 * 3420;
  machine_z80_clock = 40 * 15;
  g_chip.z80.pc = 0x0123;
  z80_bus_write(bus(), 0x7F11, 0x9F);
  z80_bus_write(bus(), 0x4001, 0x33);
  ASSERT_EQ(g_fake.chip_writes.size(), 2u);
  EXPECT_EQ(g_fake.chip_writes[0].clock, 5u * 3420 + 600);
  EXPECT_EQ(g_fake.chip_writes[0].port, 4);
  EXPECT_EQ(g_fake.chip_writes[1].port, 1);
  EXPECT_EQ(chip_write_pc, 0x0123u);
  EXPECT_NE(g_fake.chip_writes[0].clock, t68);
}

TEST_F(Bus, Z80MemoryMapAndBank) {
  BusIo* b = bus();
  z80_bus_write(b, 0x2010, 0x42);  // $2000-$3FFF mirrors the 8 KB
  EXPECT_EQ(b->z80_ram[0x0010], 0x42);
  EXPECT_EQ(z80_bus_read(b, 0x0010), 0x42);
  EXPECT_EQ(z80_bus_read(b, 0x6000), 0xFF);
  EXPECT_EQ(z80_bus_read(b, 0x7F11), 0xFF);
  z80_bus_write(b, 0x7000, 0x11);  // dropped
  for (int bit : {1, 0, 0, 0, 0, 0, 0, 0, 1}) z80_bus_write(b, 0x6000, uint8_t(bit));
  EXPECT_EQ(b->z80_bank, 0x101u);  // $808000: nothing mapped there
  EXPECT_EQ(z80_bus_read(b, 0x8000), 0xFF);

  struct Case {
    uint32_t bank;
    uint16_t z80_address;
    uint32_t m68k_address;
  };
  g_machine.rom_image[0x18001] = 0x5A;
  g_machine.m68k_ram[0x8002] = 0xA5;
  b->z80_ram[0x0003] = 0xC3;
  const Case cases[] = {{0x003, 0x8001, 0x018001}, {0x1FF, 0x8002, 0xFF8002}, {0x140, 0x8003, 0xA00003}};
  for (const Case& c : cases) {
    b->z80_bank = c.bank;
    EXPECT_EQ(z80_bus_read(b, c.z80_address), bus_peek8(b, c.m68k_address)) << std::hex << c.m68k_address;
  }
  EXPECT_EQ(z80_bus_read(b, 0x8003), 0xC3);
  b->z80_bank = 0x1FF;
  z80_bus_write(b, 0xFFFF, 0x77);  // through the 68000's byte write
  EXPECT_EQ(g_machine.m68k_ram[0xFFFF], 0x77);

  // Port callbacks use B as the high address byte.
  g_chip.z80.b = 0x7F;
  g_fake.chip_writes.clear();
  z80_port_out_cb(&g_chip.z80, 0x11, 0x90);
  ASSERT_EQ(g_fake.chip_writes.size(), 1u);
  EXPECT_EQ(g_fake.chip_writes[0].port, 4);
  g_chip.z80.b = 0x00;
  EXPECT_EQ(z80_port_in_cb(&g_chip.z80, 0x03), 0xC3);
}

void write_header(uint32_t start, uint32_t end, bool ra = true) {
  uint8_t* rom = g_machine.rom_image;
  rom[0x1B0] = ra ? 'R' : 'X';
  rom[0x1B1] = 'A';
  for (int i = 0; i < 4; ++i) {
    rom[0x1B4 + i] = uint8_t(start >> (24 - 8 * i));
    rom[0x1B8 + i] = uint8_t(end >> (24 - 8 * i));
  }
}

TEST_F(Bus, SramWindowFromHeader) {
  struct Case {
    const char* name;
    uint32_t start, end;
    bool ra;
    uint32_t size;  // 0: absent
    uint32_t expected_start;
  };
  const Case cases[] = {
      {"16 KB window", 0x200001, 0x203FFF, true, 16384, 0x200000},
      {"one byte too many", 0x200001, 0x204000, true, 0, 0},
      {"small window", 0x200000, 0x2001FF, true, 512, 0x200000},
      {"end below start", 0x200000, 0x1FFFFF, true, 0, 0},
      {"no RA marker", 0x200001, 0x203FFF, false, 0, 0},
      // The size end - start + 1 wraps to 0 in 32 bits; it must not pass as small.
      {"whole address range", 0x00000000, 0xFFFFFFFF, true, 0, 0},
  };
  for (const Case& c : cases) {
    fake_reset();
    write_header(c.start, c.end, c.ra);
    bus_sram_from_header(bus());
    EXPECT_EQ(bus_sram_size(bus()), c.size) << c.name;
    if (c.size) {
      EXPECT_EQ(bus()->sram_start, c.expected_start) << c.name;
    }
  }
  fake_reset();
  bus_sram_set_range(bus(), 0, 0);  // changes nothing
  EXPECT_EQ(bus_sram_size(bus()), 0u);
  bus_sram_set_range(bus(), 0x300000, 0x3000FF);
  EXPECT_EQ(bus_sram_size(bus()), 256u);
  bus_sram_set_range(bus(), 0x200000, 0x2000FF);  // a window is already present
  EXPECT_EQ(bus()->sram_start, 0x300000u);
}

TEST_F(Bus, SramAccessOnlyWhileEnabled) {
  g_machine.rom_image[0x200000] = 0xEE;
  write_header(0x200001, 0x203FFF);
  bus_sram_from_header(bus());
  bus_write8(bus(), 0x200000, 0x12);  // disabled: a ROM write, dropped
  EXPECT_EQ(bus_sram_data(bus())[0], 0);
  EXPECT_EQ(bus_read8(bus(), 0x200000), 0xEE);
  bus_write8(bus(), 0xA130F1, 1);
  EXPECT_EQ(bus_read8(bus(), 0x200000), 0x00);  // the window hides ROM
  bus_write16(bus(), 0x203FFF, 0xABCD);  // last byte: the low byte wraps to the first
  EXPECT_EQ(bus_sram_data(bus())[16383], 0xAB);
  EXPECT_EQ(bus_sram_data(bus())[0], 0xCD);
  EXPECT_EQ(bus_read16(bus(), 0x203FFF), 0xABCD);
  bus_write8(bus(), 0x200001, 0x77);  // every byte address is one SRAM byte
  EXPECT_EQ(bus_read8(bus(), 0x200001), 0x77);
  EXPECT_EQ(bus_peek8(bus(), 0x200001), 0x77);
  EXPECT_EQ(bus_read16(bus(), 0x200000), 0xCD77);
  bus()->z80_bank = 0x200000 / 0x8000;
  EXPECT_EQ(z80_bus_read(bus(), 0x8001), 0x77);
}

}  // namespace VXM_TEST_FILE
}  // namespace
