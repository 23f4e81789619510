// The reset routine on the game fiber: cold start after power-on, a reset
// without power-on, the checksum stop, and the driver upload.
#include <cstring>

#include "game_routines.h"
#include "game/common/entries.h"
#include "game/common/ram_map.h"
#include "game/testing/game_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Runs the real reset routine and the few routines it calls on the game fiber, with the video
// routines stubbed and a small boot table, checksum and driver image written into the test ROM so
// each case can steer one branch of the start-up.
class BootTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::game_error_trap, game_error_trap}, {at::game_reset, game_reset}, {at::pad_init_ports, pad_init_ports},
              {at::pad_apply_button_layout, pad_apply_button_layout}, {at::snd_load_driver, snd_load_driver}});
    // Records the instruction count when the video register set-up is reached, so
    // instructions_to_video_setup can measure the path that leads up to it.
    stub(at::gfx_init_vdp_registers, [this] { insns_at_video_setup_ = g_machine.insn_count; });
    for (uint32_t a : {at::gfx_clear_tile0, at::gfx_clear_vram, at::raster_reset}) stub(a);
    install();
    // Boot table: D5 $8000, D6 $0FFF (4,096 longs), D7 $0100, then A0-A4.
    rom_w16(0x000296, 0x8000);
    rom_w16(0x000298, 0x0FFF);
    rom_w16(0x00029A, 0x0100);
    const uint32_t regs[5] = {0xA00000, 0xA11100, 0xA11200, 0xC00000, 0xC00004};
    for (int i = 0; i < 5; ++i) rom_w32(0x00029C + 4 * i, regs[i]);
    // The 24 register bytes are $40 + n, so each register write is easy to check: register 1, for
    // example, must go out as $8000 + $100 + $41 = $8141.
    for (uint32_t r = 0; r < 24; ++r) rom_w8(0x0002B0 + r, 0x40 + r);
    rom_w32(0x0002C8, 0x40000080);
    for (uint32_t i = 0; i < 38; ++i) rom_w8(0x0002CC + i, 0xC0 + i);
    rom_w32(0x0002F2, 0xC0000000);
    rom_w32(0x0002F6, 0x00000000);
    rom_w32(0x0002FA, 0x40000010);
    // These four bytes are the ones expected at the PSG port on a cold start, and only then.
    rom_bytes(0x0002FE, {0x9F, 0xBF, 0xDF, 0xFF});
    // Checksum over the single word at $000200.
    rom_w32(0x0001A4, 0x000201);
    // The checksum covers only this one word, and the sum stored at $00018E below is the same
    // $4E71, so the check passes unless a test changes one of the two.
    rom_w16(at::game_error_trap, 0x4E71);
    rom_w16(0x00018E, 0x4E71);
    // A 0x1B00-byte driver image with a pattern of i * 7 + 1, checked byte for byte in Z80 RAM
    // after the upload.
    for (uint32_t i = 0; i < 0x1B00; ++i) rom_w8(0x0F8100 + i, static_cast<uint8_t>(i * 7 + 1));
    // Layout 0's three bytes; the cold-start test expects the first one, $10, in button_layout.
    rom_bytes(0x005E6A, {0x10, 0x20, 0x40});
  }
  uint64_t insns_at_video_setup_ = 0;
  // The reset counts as finished once the SR interrupt mask bits are cleared.
  bool booted() { return (cpu().sr & 0x0700) == 0; }
  uint64_t instructions_to_video_setup() {
    uint64_t before = g_machine.insn_count;
    boot();
    return insns_at_video_setup_ - before;
  }
  void boot() {
    start_on_fiber(at::game_reset);
    // Fails the test if the interrupt mask is not cleared within the given slice limits.
    ASSERT_TRUE(run_slices_until([this] { return booted(); }, 2000, 100000));
  }
};

TEST_F(BootTest, ColdStartSetsUpTheConsoleAndStartsInModeNine) {
  // Filling RAM with $5A and the upper Z80 RAM with $EE makes every byte that the boot clears show
  // up as zero.
  std::memset(g_machine.m68k_ram, 0x5A, WORK_RAM_SIZE);
  std::memset(fake_devices().z80_ram + 0x1B00, 0xEE, 0x500);
  g_machine.cpu.usp = 0x1234;
  boot();
  EXPECT_EQ(ram16(ram::game_mode), 9);
  EXPECT_EQ(ram16(ram::game_mode_step), 0);
  EXPECT_EQ(ram16(ram::difficulty_option), 1);
  EXPECT_EQ(ram16(0xFFFB1C), 0);
  EXPECT_EQ(ram8(ram::demo_own_available), 0);
  EXPECT_EQ(cpu().usp, 0u);
  EXPECT_EQ(ram32(0xFFFFFC), 0u) << "work RAM cleared from the top";
  EXPECT_EQ(ram32(ram::object_table), 0u);
  EXPECT_EQ(ram8(ram::button_layout), 0x10) << "button layout 0 applied";
  // The ports start out not at $40 here, which selects the cold path; the boot leaves all three at
  // $40.
  for (int port = 0; port < 3; ++port) EXPECT_EQ(fake_devices().io_ctrl[port], 0x40);
  for (uint32_t i = 0x1B00; i < 0x2000; ++i) ASSERT_EQ(fake_devices().z80_ram[i], 0) << i;
  for (uint32_t i = 0; i < 0x1B00; ++i) ASSERT_EQ(fake_devices().z80_ram[i], static_cast<uint8_t>(i * 7 + 1));
  // VDP registers: 24 writes of $8000 + n * $100 with the table's bytes.
  std::vector<DevAccess> regs;
  for (const DevAccess& a : log_words(log()))
    if (a.op == 'W' && a.address == 0xC00004 && (a.value & 0xE000) == 0x8000 && regs.size() < 24) regs.push_back(a);
  ASSERT_EQ(regs.size(), 24u);
  for (uint32_t r = 0; r < 24; ++r) EXPECT_EQ(regs[r].value, 0x8000 + r * 0x100 + 0x40 + r);
  // PSG bytes and the Z80 left running the driver from address 0.
  std::vector<uint32_t> psg;
  for (const DevAccess& a : log())
    if (a.address == 0xC00011) psg.push_back(a.value);
  EXPECT_EQ(psg, (std::vector<uint32_t>{0x9F, 0xBF, 0xDF, 0xFF}));
  std::vector<DevAccess> z80_control;
  for (const DevAccess& a : log())
    if (a.op == 'W' && (a.address == 0xA11100 || a.address == 0xA11200)) z80_control.push_back(a);
  // The bus request and reset line writes are expected twice, once for the start-up code and once
  // for the driver upload, and after the second the Z80 is left out of reset.
  std::vector<DevAccess> want = {
      {'W', 0xA11100, 0x0100}, {'W', 0xA11200, 0x0100}, {'W', 0xA11200, 0}, {'W', 0xA11100, 0},
      {'W', 0xA11200, 0x0100}, {'W', 0xA11200, 0},  // boot: start-up code loaded, then held in reset
      {'W', 0xA11100, 0x0100}, {'W', 0xA11200, 0x0100}, {'W', 0xA11200, 0}, {'W', 0xA11100, 0},
      {'W', 0xA11200, 0x0100}};  // driver upload
  EXPECT_EQ(z80_control, want);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::gfx_init_vdp_registers, at::gfx_clear_tile0, at::gfx_clear_vram, at::raster_reset}));
}

TEST_F(BootTest, ResetWithoutPowerOnKeepsTheHighRamAndStartsInModeEight) {
  // All three ports already at $40 make this a reset without power-on.
  for (int port = 0; port < 3; ++port) fake_devices().io_ctrl[port] = 0x40;
  std::memset(g_machine.m68k_ram, 0x5A, WORK_RAM_SIZE);
  boot();
  EXPECT_EQ(ram16(ram::game_mode), 8);
  EXPECT_EQ(ram16(ram::difficulty_option), 0x5A5A);
  EXPECT_EQ(ram16(0xFFFB1C), 0x5A5A);
  EXPECT_EQ(ram32(0xFFFAFC), 0u);
  EXPECT_EQ(ram32(ram::top_score), 0x5A5A5A5Au) << "score, lives and options survive";
  EXPECT_EQ(ram32(0xFFAFFC), 0x5A5A5A5Au) << "below the game RAM, untouched";
  for (const DevAccess& a : log()) EXPECT_NE(a.address, 0xC00011u) << "no cold set-up";
}

TEST_F(BootTest, WaitsForDmaBeforeTheVideoSetUp) {
  for (int port = 0; port < 3; ++port) fake_devices().io_ctrl[port] = 0x40;
  // The fake VDP answers busy three times before bit 1 reads clear.
  fake_devices().vdp_busy_reads = 3;
  boot();
  int status_reads = 0;
  for (const DevAccess& a : log()) status_reads += a.op == 'r' && a.address == 0xC00004;
  EXPECT_EQ(status_reads, 4) << "three busy answers, then the one with bit 1 clear";
}

// Both ways of finding a reset without power-on run through the branch at
// $000216 and the bra.s at $000294; the second also tests the third port.
// Counted up to the video set-up's call: the tests, the branches, the bra.s
// and the DMA wait (a status read, then one pass of three).
TEST_F(BootTest, WarmResetThroughThePadPortsChargesBothBranchesAndTheBra) {
  // Port 0 at $40 is enough by itself to take the warm path.
  fake_devices().io_ctrl[0] = 0x40;
  EXPECT_EQ(instructions_to_video_setup(), 4u + 1 + 3);
  for (const DevAccess& a : log()) EXPECT_NE(a.address, 0xC00011u) << "no cold set-up";
}

TEST_F(BootTest, WarmResetThroughTheExtensionPortChargesItsTestAndTheBra) {
  fake_devices().io_ctrl[2] = 0x40;
  EXPECT_EQ(instructions_to_video_setup(), 5u + 1 + 3);
  for (const DevAccess& a : log()) EXPECT_NE(a.address, 0xC00011u) << "no cold set-up";
}

TEST_F(BootTest, ChecksumMismatchStopsOnARedBackground) {
  for (int port = 0; port < 3; ++port) fake_devices().io_ctrl[port] = 0x40;
  rom_w16(0x00018E, 0x1234);
  start_on_fiber(at::game_reset);
  // The checksum stop never unmasks interrupts, so the fiber runs a fixed number of slices instead
  // of waiting for booted.
  run_slices_until([] { return false; }, 20, 488);
  EXPECT_NE(cpu().sr & 0x0700, 0) << "interrupts stay masked";
  EXPECT_EQ(ram16(ram::game_mode), 0) << "nothing after the check runs";
  // Only the last four device accesses are checked, so they must come from the loop that repeats
  // the red colour write.
  std::vector<DevAccess> tail(log().end() - 4, log().end());
  int cram = 0, red = 0;
  for (const DevAccess& a : tail) {
    cram += (a.address & ~2u) == 0xC00004;  // the long goes out as two words
    red += a.address == 0xC00000 && a.value == 0x000E;
  }
  EXPECT_GE(red, 1);
  EXPECT_GE(cram, 2) << "the command is written again on every pass";
}

TEST_F(BootTest, ChecksumSumsWordsWithWrapAcrossPasses) {
  // 3 words from $000200: $8000 + $8000 + $0005 wraps to $0005.
  rom_w32(0x0001A4, 0x000205);
  rom_w16(at::game_error_trap, 0x8000);
  rom_w16(0x000202, 0x8000);
  rom_w16(at::game_exception_return, 0x0005);
  // The stored sum is set to $0005, the wrapped total, so a check that matches it leads on to mode
  // 8.
  rom_w16(0x00018E, 0x0005);
  for (int port = 0; port < 3; ++port) fake_devices().io_ctrl[port] = 0x40;
  boot();
  EXPECT_EQ(ram16(ram::game_mode), 8);
}

TEST_F(BootTest, ErrorTrapNeverReturnsAndTouchesNothing) {
  RamSnapshot before = ram_snapshot();
  start_on_fiber(at::game_error_trap);
  // The trap is run for a fixed number of slices, and it must not park, write RAM or touch any
  // device in that time.
  run_slices_until([] { return false; }, 5, 488);
  EXPECT_NE(glue_yield_reason(), static_cast<uint32_t>(YIELD_PARKED));
  EXPECT_TRUE(ram_changes_outside(before, {}).empty());
  EXPECT_TRUE(log().empty());
}

TEST_F(BootTest, ExceptionReturnPopsSrAndPc) {
  for (uint32_t entry : {at::game_exception_return, at::game_exception_return_2, at::game_exception_return_3}) {
    // The table is cleared and installed again before each entry, so each of the three entries is
    // tested on its own.
    table_.clear();
    routines({{at::game_exception_return, game_exception_return}, {at::game_exception_return_2, game_exception_return_2},
              {at::game_exception_return_3, game_exception_return_3}});
    install();
    // Pushes SR $2715 and PC $012345 as an exception frame; after the return the stack pointer
    // must be back at $FFFFFE00.
    call_exception(entry, 0x012345, 0x2715, 0xFFFFFE00);
    EXPECT_EQ(cpu().pc, 0x012345u);
    EXPECT_EQ(cpu().sr, 0x2715);
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  }
}

TEST_F(BootTest, SoundDriverUploadKeepsSrAndLeavesItsRegisters) {
  cpu().sr = 0x2013;
  call(at::snd_load_driver);
  EXPECT_EQ(cpu().sr, 0x2013);
  EXPECT_EQ(cpu().a[4], 0xA11100u);
  // A5 ends at $0F8100 + $1B00 = $0F9C00, just past the image the upload copies.
  EXPECT_EQ(cpu().a[5], 0x0F9C00u);
  EXPECT_EQ(cpu().a[6], 0xA02000u);
  EXPECT_EQ(cpu().d[7] & 0xFFFF, 0xFFFFu);
}

}  // namespace VXM_TEST_FILE
}  // namespace
