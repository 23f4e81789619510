// The frame driver with recording stand-ins for the execution core: order of
// events on a line, interrupts, output lines, the Z80's cycle carry and the
// time stamps of chip writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fake_exec.h"
#include "runtime/exec/machine.h"
#include "runtime/hardware/bus.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/hardware/frame_driver.h"
#include "runtime/hardware/vdp.h"

namespace {
namespace VXM_TEST_FILE {

void load_z80(const std::vector<uint8_t>& program, uint16_t at = 0) {
  std::copy(program.begin(), program.end(), g_chip.bus.z80_ram + at);
}
void release_z80() { bus_write16(g_bus, 0xA11200, 0x0100); }

struct Recorder {
  std::vector<uint32_t> lines;
  std::vector<int> widths;
};
void record_line(void* user, uint32_t line, const uint32_t*, int width) {
  auto* r = static_cast<Recorder*>(user);
  r->lines.push_back(line);
  r->widths.push_back(width);
  g_fake.log.push_back("out " + std::to_string(line));
}

size_t index_of(const std::vector<std::string>& log, const std::string& entry, size_t from = 0) {
  auto it = std::find(log.begin() + long(from), log.end(), entry);
  return it == log.end() ? std::string::npos : size_t(it - log.begin());
}

class FrameDriver : public ::testing::Test {
 protected:
  void SetUp() override {
    fake_reset();
    g_chip.vdp.regs[1] = 0x64;  // display, vertical interrupt
    g_chip.vdp.regs[12] = 0x81;
  }
};

TEST_F(FrameDriver, OrderOfEventsOnALine) {
  g_chip.vdp.regs[0] = 0x10;   // horizontal interrupt every line
  // Z80: LD A,$9F; LD ($7F11),A; HALT - one PSG write on its first line.
  load_z80({0x3E, 0x9F, 0x32, 0x11, 0x7F, 0x76});
  release_z80();
  g_fake.log_slices = true;
  Recorder rec;
  machine_run_frame(record_line, &rec);
  const std::vector<std::string>& log = g_fake.log;
  // Line 0: slice, pending vblank, Z80, horizontal interrupt, output.
  const size_t s0 = index_of(log, "slice 488 line 0");
  ASSERT_NE(s0, std::string::npos);
  EXPECT_EQ(log[s0 + 1], "deliver");
  EXPECT_EQ(log[s0 + 2], "chip 4");
  EXPECT_EQ(log[s0 + 3], "irq 4 line 0");
  EXPECT_EQ(log[s0 + 4], "out 0");
  EXPECT_EQ(log[s0 + 5], "slice 488 line 1");
  // Line 224: the vertical interrupt after the slice and the Z80, no output.
  const size_t s224 = index_of(log, "slice 488 line 224");
  ASSERT_NE(s224, std::string::npos);
  EXPECT_EQ(log[s224 + 1], "deliver");
  EXPECT_EQ(log[s224 + 2], "irq 6 line 224");
  EXPECT_EQ(log[s224 + 3], "slice 488 line 225");
  EXPECT_EQ(std::count(log.begin(), log.end(), "irq 6 line 224"), 1);
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& e) { return e.rfind("slice", 0) == 0; }), 262);
  EXPECT_EQ(chip_frame_count, 1u);
  EXPECT_EQ(g_chip.z80.z80_line_clock, 262u * 3420);
}

TEST_F(FrameDriver, VisibleLinesAndInterlace) {
  struct Case {
    const char* name;
    uint8_t reg1, reg12;
    uint32_t outputs, vint_line;
    int width;
  };
  const Case cases[] = {
      {"224 lines", 0x64, 0x81, 224, 224, 320},
      {"240 lines", 0x6C, 0x81, 240, 240, 320},
      {"interlace doubles", 0x64, 0x87, 448, 224, 320},
      {"H32", 0x64, 0x00, 224, 224, 256},
  };
  for (const Case& c : cases) {
    fake_reset();
    g_chip.vdp.regs[1] = c.reg1;
    g_chip.vdp.regs[12] = c.reg12;
    Recorder rec;
    machine_run_frame(record_line, &rec);
    ASSERT_EQ(rec.lines.size(), c.outputs) << c.name;
    for (uint32_t i = 0; i < c.outputs; ++i) ASSERT_EQ(rec.lines[i], i) << c.name;
    EXPECT_EQ(rec.widths.front(), c.width) << c.name;
    EXPECT_EQ(index_of(g_fake.log, "irq 6 line " + std::to_string(c.vint_line)) != std::string::npos, true) << c.name;
  }
}

TEST_F(FrameDriver, HeadlessFrameKeepsSpriteFlags) {
  VdpState* v = &g_chip.vdp;
  v->regs[5] = 0xD800 >> 9;
  for (int i = 0; i < 32; ++i) v->vram[32 + i] = 0x33;  // tile 1
  const uint8_t sprites[16] = {0, 128 + 8, 0, 1, 0, 1, 0, 128 + 10, 0, 128 + 8, 0, 0, 0, 1, 0, 128 + 12};
  std::copy(sprites, sprites + 16, v->vram + 0xD800);
  machine_run_frame(nullptr, nullptr);
  EXPECT_EQ(v->sprite_collision, 1);
  EXPECT_EQ(index_of(g_fake.log, "out 0"), std::string::npos);
}

// Z80 program: 55 NOPs (220 cycles), LD A,($0000) (13 cycles), HALT.
std::vector<uint8_t> overrun_program() {
  std::vector<uint8_t> p(55, 0x00);
  p.insert(p.end(), {0x3A, 0x00, 0x00, 0x76});
  return p;
}

TEST_F(FrameDriver, Z80CycleCarryAcrossLinesAndHolds) {
  load_z80(overrun_program());
  release_z80();
  std::vector<uint32_t> carry_at_start;
  std::vector<uint64_t> cycles_at_start;  // cycles the Z80 ran on the line before
  g_fake.on_slice = [&](uint32_t line) {
    if (line < 6) carry_at_start.push_back(g_chip.z80.z80_cycle_carry);
    if (line >= 1 && line < 6) cycles_at_start.push_back(g_chip.z80.cycles);
    if (line == 2) bus_write16(g_bus, 0xA11100, 0x0100);  // 68000 takes the bus
    if (line == 4) bus_write16(g_bus, 0xA11100, 0x0000);
  };
  machine_run_frame(nullptr, nullptr);
  // Line 0 ends 5 cycles late (220 + 13 = 233); line 1 starts at 5 and runs
  // HALT steps of 4: 5 + 56 x 4 = 229, carry 1. Lines 2 and 3 are held and
  // change nothing; line 4 starts from the carry 1: 1 + 57 x 4 = 229.
  const std::vector<uint32_t> expected = {0, 5, 1, 1, 1, 1};
  EXPECT_EQ(carry_at_start, expected);
  const std::vector<uint64_t> expected_cycles = {233, 224, 224, 224, 228};
  EXPECT_EQ(cycles_at_start, expected_cycles);
}

TEST_F(FrameDriver, ResetPulseWaitsForBusRelease) {
  // LD A,$9F; LD ($7F11),A; HALT: one PSG write each time the program starts.
  load_z80({0x3E, 0x9F, 0x32, 0x11, 0x7F, 0x76});
  release_z80();
  g_fake.on_slice = [&](uint32_t line) {
    if (line == 10) {
      bus_write16(g_bus, 0xA11100, 0x0100);
      bus_write16(g_bus, 0xA11200, 0x0000);  // reset pulse while held
      bus_write16(g_bus, 0xA11200, 0x0100);
    }
    if (line == 20) bus_write16(g_bus, 0xA11100, 0x0000);
  };
  machine_run_frame(nullptr, nullptr);
  ASSERT_EQ(g_fake.chip_writes.size(), 2u);
  EXPECT_EQ(g_fake.chip_writes[0].clock / 3420, 0u);
  EXPECT_EQ(g_fake.chip_writes[1].clock / 3420, 20u);  // restarted on the first line after release
  EXPECT_EQ(g_chip.bus.z80_reset_pulse, 0);
}

TEST_F(FrameDriver, Z80SeesVerticalInterruptFromNextLine) {
  // IM 1; EI; HALT; JR back to HALT.  $0038: LD A,$9F; LD ($7F11),A; EI; RET.
  load_z80({0xED, 0x56, 0xFB, 0x76, 0x18, 0xFD});
  load_z80({0x3E, 0x9F, 0x32, 0x11, 0x7F, 0xFB, 0xC9}, 0x38);
  release_z80();
  machine_run_frame(nullptr, nullptr);
  ASSERT_EQ(g_fake.chip_writes.size(), 1u);
  const uint32_t t = g_fake.chip_writes[0].clock;
  // Line 224 ends on a step boundary (IM 1, EI, HALT and halted steps: 16 + 4k).
  // First step of line 225: halted step 4 + acceptance 13; then LD A,n 7; the
  // store is stamped with the position before its own instruction.
  EXPECT_EQ(t, 225u * 3420 + (4 + 13 + 7) * 15);
}

TEST_F(FrameDriver, ChipWriteTimeStamps) {
  // The Z80's write: LD A,$9F (7 cycles) then the store, on its first line.
  load_z80({0x3E, 0x9F, 0x32, 0x11, 0x7F, 0x76});
  g_fake.on_slice = [&](uint32_t line) {
    if (line == 30) {
      g_machine.slice_cycles = 30 * 488 + 100;
      bus_write8(g_bus, 0xC00011, 0x90);
      release_z80();
    }
  };
  machine_run_frame(nullptr, nullptr);
  ASSERT_EQ(g_fake.chip_writes.size(), 2u);
  EXPECT_EQ(g_fake.chip_writes[0].clock, (30u * 488 + 100) * 7);
  EXPECT_EQ(g_fake.chip_writes[1].clock, 30u * 3420 + 7 * 15);
  EXPECT_EQ(machine_frame_clock(), 261u * 3420 + machine_z80_clock);
}

}  // namespace VXM_TEST_FILE
}  // namespace
