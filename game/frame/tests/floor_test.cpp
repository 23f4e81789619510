// Translated routines calling callees that exist only as 68000 code in the
// cartridge: the interpreter floor runs them, and the caller carries on with
// what they left in RAM and registers.
#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "runtime/exec/translated.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class FloorCalleeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(rom_load_file(VXM_ROM_snippets));
    descriptor_.floor_default = 1;  // misses below go to the interpreter
    routines({{at::mode_intro_sequence, mode_intro_sequence}, {at::mode_restart_step, mode_restart_step}});
    install();
  }
};

TEST_F(FloorCalleeTest, IntroSequenceRunsUntilTheInterpretedStepAsksToEnd) {
  ram_w16(ram::game_mode_step, 1);
  for (int i = 0; i < 2; ++i) {
    call(at::mode_intro_sequence);
    EXPECT_EQ(ram16(ram::game_mode_step), 1);
  }
  call(at::mode_intro_sequence);
  EXPECT_EQ(ram16(0xFFFF00), 3) << "the interpreted step ran every frame";
  EXPECT_EQ(ram16(ram::game_mode_step), 2);
  EXPECT_EQ(ram16(ram::palette_buffer), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

namespace {
namespace VXM_TEST_FILE {

// Runs the same routine translated and as 68000 code in the interpreter, from
// the same machine state, and compares what each leaves behind.
class TranslatedAgainstInterpretedTest : public FloorCalleeTest {
 protected:
  struct Outcome {
    CpuBlock cpu;
    std::vector<uint8_t> ram;
    uint64_t instructions;
    uint32_t cycles;
  };
  Outcome run(uint32_t address, const CpuBlock& start) {
    g_machine.cpu = start;
    uint64_t insn = g_machine.insn_count;
    uint32_t cycles = g_machine.slice_cycles;
    call(address);
    return {g_machine.cpu, std::vector<uint8_t>(g_machine.m68k_ram, g_machine.m68k_ram + WORK_RAM_SIZE),
            g_machine.insn_count - insn, g_machine.slice_cycles - cycles};
  }
  // The routine at `address` translated (fn in the table), then interpreted
  // from the same bytes (an empty table sends the call to the floor).
  void compare(uint32_t address, NativeFn fn, const CpuBlock& start, std::initializer_list<int> data_regs) {
    std::vector<uint8_t> ram(g_machine.m68k_ram, g_machine.m68k_ram + WORK_RAM_SIZE);
    const DispatchEntry entry{address, fn};
    dispatch_set_table(&entry, 1);
    Outcome a = run(address, start);
    std::copy(ram.begin(), ram.end(), g_machine.m68k_ram);
    dispatch_set_table(nullptr, 0);
    Outcome b = run(address, start);
    // The floor hands back at the routine's own RTS without charging it.
    b.instructions += 1;
    b.cycles += CYC_RTS;
    for (int r : data_regs) EXPECT_EQ(a.cpu.d[r], b.cpu.d[r]) << "D" << r;
    EXPECT_EQ(a.cpu.sr & 0x1F, b.cpu.sr & 0x1F) << "condition codes";
    EXPECT_EQ(a.ram, b.ram);
    EXPECT_EQ(a.instructions, b.instructions);
    EXPECT_EQ(a.cycles, b.cycles) << "the same price translated or interpreted";
  }
};

TEST_F(TranslatedAgainstInterpretedTest, RandomAndSineLeaveWhatTheInterpreterLeaves) {
  for (uint32_t i = 0; i < 64; ++i) rom_w8(0x000E9A + 2 * i, 4 * i + 1);
  const uint16_t seeds[][2] = {{0, 0}, {1, 0xFFFF}, {0x8000, 0x7FFF}, {0x1234, 0xABCD}, {0xFFFF, 0xFFFF}};
  for (const auto& s : seeds) {
    ram_w16(ram::frame_counter, s[0]);
    ram_w16(ram::random_value, s[1]);
    CpuBlock start = g_machine.cpu;
    start.d[1] = 0x11110000;
    start.d[2] = 0x22220000;
    compare(at::util_next_random, util_next_random, start, {0, 1, 2});
  }
  for (uint16_t angle : {0x00, 0x3F, 0x40, 0x7F, 0x80, 0xC0, 0xFF, 0x1C0}) {
    CpuBlock start = g_machine.cpu;
    start.d[7] = 0xABCD0000u | angle;
    start.d[6] = 0x12345678;
    compare(at::math_sin, math_sin, start, {6, 7});
  }
}

TEST_F(TranslatedAgainstInterpretedTest, HitPointScalingAndPadReadLeaveWhatTheInterpreterLeaves) {
  rom_bytes(0x001098, {0x00, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03});
  const uint16_t values[][2] = {{100, 3}, {5, 1}, {0x8000, 1}, {0x7FFF, 2}};
  for (const auto& v : values) {
    ram_w16(ram::scaled_hit_points, v[0]);
    ram_w16(ram::difficulty, v[1]);
    CpuBlock start = g_machine.cpu;
    start.d[0] = 0x10101010;
    compare(at::util_scale_hit_points, util_scale_hit_points, start, {0, 1, 2});
  }
  ram_w8(ram::button_layout, 0x10);
  ram_w8(ram::button_layout + 1, 0x20);
  ram_w8(ram::button_layout + 2, 0x40);
  for (uint16_t buttons : {0x000, 0x0FF, 0x081, 0x070, 0xF00}) {
    fake_devices().pad1_buttons = buttons;
    ram_w8(ram::pad_held, 0x05);
    compare(at::pad_read, pad_read, g_machine.cpu, {5, 6, 7});
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
