// The chip block as a file format: initial state, snapshot and restore,
// native save and load, and refusal of corrupt images from outside.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <vector>

#include "fake_exec.h"
#include "runtime/hardware/bus.h"
#include "runtime/hardware/frame_driver.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/hardware/vdp.h"

namespace {
namespace VXM_TEST_FILE {

// Each test starts from fake_reset, which zeroes the machine and reruns machine_init. Tests that
// change the DMA stall or the sprite-limit override set them back to 0 themselves before they end.
class ChipBlockTest : public ::testing::Test {
 protected:
  void SetUp() override { fake_reset(); }
};

// Fills a buffer of exactly CHIP_BLOCK_SNAPSHOT_SIZE bytes from the live block. If the returned
// size differs, the EXPECT marks the calling test failed, but the buffer is still returned.
std::vector<uint8_t> snapshot() {
  std::vector<uint8_t> buf(CHIP_BLOCK_SNAPSHOT_SIZE);
  EXPECT_EQ(chip_block_snapshot(buf.data(), uint32_t(buf.size())), CHIP_BLOCK_SNAPSHOT_SIZE);
  return buf;
}

// Reads 8 bytes in host byte order. memcpy avoids the alignment and aliasing rules that a pointer
// cast would have to keep.
uint64_t read_u64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

// Some state worth carrying: memories, registers, bus and Z80 fields.
void dirty_machine() {
  // Every 7th VRAM byte holds the low byte of its index, for example 259 gives 3. A shifted or
  // cut-short copy therefore shows up.
  for (int i = 0; i < 65536; i += 7) g_chip.vdp.vram[i] = uint8_t(i);
  g_chip.vdp.cram[5] = 0x0E0E;
  g_chip.vdp.vsram[3] = 0x0123;
  g_chip.vdp.regs[12] = 0x81;
  g_chip.vdp.addr = 0x1234;
  g_chip.vdp.code = 0x21;
  g_chip.bus.z80_ram[100] = 0x55;
  g_chip.bus.z80_bank = 0x1AB;
  g_chip.bus.sram_present = 1;
  // The window 0x200000..0x203FFF spans 0x4000 = 16384 bytes, the same as sram_size. The
  // corruptions below show that a mismatch is refused.
  g_chip.bus.sram_start = 0x200000;
  g_chip.bus.sram_end = 0x203FFF;
  g_chip.bus.sram_size = 16384;
  g_chip.bus.sram[16383] = 0x99;
  // The period is a whole number of YM_TIMER_B_UNIT. The corruptions show that an arbitrary value
  // such as 12345 is refused.
  g_chip.bus.ym_timer_b_period = 100 * YM_TIMER_B_UNIT;
  g_chip.z80.pc = 0x0456;
  // The carry stays below 228, which the corruptions refuse as a whole line.
  g_chip.z80.z80_cycle_carry = 5;
}

TEST_F(ChipBlockTest, InitialState) {
  EXPECT_EQ(g_chip.vdp.regs[15], 2);
  EXPECT_EQ(g_chip.bus.version, 0x80);
  EXPECT_EQ(g_chip.bus.vdp, &g_chip.vdp);
  EXPECT_EQ(g_chip.z80.user, &g_chip.bus);
  EXPECT_EQ(g_chip.z80.pc, 0);
  EXPECT_EQ(g_chip.z80.int_data, 0xFF);
  EXPECT_NE(g_chip.vdp.dma_read, nullptr);
  EXPECT_NE(g_chip.vdp.cram_changed, nullptr);
  for (int i = 0; i < 192; ++i) EXPECT_EQ(palette_cache[i], 0u) << i;  // not opaque black
  // Entries 0-191 are three 64-entry levels of the same colours (5, 5+64 and 5+128 in the restore
  // test). Entry 192, just past them, starts as opaque black.
  EXPECT_EQ(palette_cache[192], 0xFF000000u);
  EXPECT_EQ(bus_sram_size(g_bus), 0u);
}

TEST_F(ChipBlockTest, SnapshotZeroesHostLinksAndCarriesTrailer) {
  // A null buffer with size 0 only reports how many bytes an image needs.
  EXPECT_EQ(chip_block_snapshot(nullptr, 0), CHIP_BLOCK_SNAPSHOT_SIZE);
  // A buffer one byte short gets 0, so a caller never mistakes it for a full image.
  std::vector<uint8_t> small(CHIP_BLOCK_SNAPSHOT_SIZE - 1);
  EXPECT_EQ(chip_block_snapshot(small.data(), uint32_t(small.size())), 0u);

  chip_frame_count = 77;
  chip_scanline = 130;
  vdp_set_dma_stall(44);
  const std::vector<uint8_t> s = snapshot();
  // Five 8-byte slots from 65792 (the VDP links and the bus-to-VDP pointer) and five from 90488
  // (the Z80 callbacks and user). The live block holds real addresses there, yet each slot must
  // read 0.
  const uint32_t zero_slots[] = {65792, 65800, 65808, 65816, 65824, 90488, 90496, 90504, 90512, 90520};
  for (uint32_t o : zero_slots) EXPECT_EQ(read_u64(&s[o]), 0u) << o;
  EXPECT_EQ(s[65772], 0);
  // The trailer past the block: the frame count as u64 at 90576, the scanline at 90584, the DMA
  // stall at 90588, and a 32-bit zero at 90596.
  EXPECT_EQ(read_u64(&s[90576]), 77u);
  uint32_t v;
  std::memcpy(&v, &s[90584], 4);
  EXPECT_EQ(v, 130u);
  std::memcpy(&v, &s[90588], 4);
  EXPECT_EQ(v, 44u);
  std::memcpy(&v, &s[90596], 4);
  EXPECT_EQ(v, 0u);
  vdp_set_dma_stall(0);
}

TEST_F(ChipBlockTest, RestoreRoundTripRebuildsPaletteAndLinks) {
  dirty_machine();
  chip_frame_count = 12;
  chip_scanline = 200;
  vdp_set_dma_stall(9);
  const std::vector<uint8_t> s = snapshot();

  // The reset and the cleared stall mean every checked value below can only have come from the
  // image.
  fake_reset();
  vdp_set_dma_stall(0);
  ASSERT_EQ(chip_block_restore(s.data(), uint32_t(s.size())), 1);
  EXPECT_EQ(g_chip.vdp.cram[5], 0x0E0E);
  EXPECT_EQ(g_chip.bus.z80_bank, 0x1ABu);
  EXPECT_EQ(g_chip.z80.pc, 0x0456);
  EXPECT_EQ(chip_frame_count, 12u);
  EXPECT_EQ(chip_scanline, 200u);
  EXPECT_EQ(vdp_take_dma_stall(), 9u);
  // Palette follows CRAM though CRAM never went through the data port.
  EXPECT_EQ(palette_cache[5], cram_colour_argb(0x0E0E, 0));
  EXPECT_EQ(palette_cache[5 + 64], cram_colour_argb(0x0E0E, 1));
  EXPECT_EQ(palette_cache[5 + 128], cram_colour_argb(0x0E0E, 2));
  EXPECT_EQ(palette_cache[192], 0xFF000000u);
  // Links point into this process, not at the zeros of the image.
  EXPECT_EQ(g_chip.bus.vdp, &g_chip.vdp);
  EXPECT_EQ(g_chip.z80.user, &g_chip.bus);
  // Callbacks are set back to this process's functions, not read from the image.
  EXPECT_EQ(g_chip.z80.read_byte, z80_mem_read_cb);
  EXPECT_EQ(g_chip.vdp.dma_read, vdp_dma_read_cb);
}

TEST_F(ChipBlockTest, RestoreRefusesWrongSizes) {
  dirty_machine();
  std::vector<uint8_t> s = snapshot();
  // The extra byte lets the size+1 call below stay inside the vector.
  s.push_back(0);
  fake_reset();
  const std::vector<uint8_t> before = snapshot();
  EXPECT_EQ(chip_block_restore(s.data(), CHIP_BLOCK_SNAPSHOT_SIZE - 1), 0);
  EXPECT_EQ(chip_block_restore(s.data(), CHIP_BLOCK_SNAPSHOT_SIZE + 1), 0);
  EXPECT_EQ(chip_block_restore(nullptr, CHIP_BLOCK_SNAPSHOT_SIZE), 0);
  // None of the three refusals touched the live block.
  EXPECT_EQ(snapshot(), before);
}

// One way of corrupting an image that comes from a save file.
struct Corruption {
  const char* name;
  std::function<void(ChipBlock&)> apply;
};

// Each entry breaks one rule of the dirty_machine image. For example, "larger than its array" sets
// size and window both to 16385 bytes, so only the array bound trips. "Inverted" puts the start at
// 0x204000, past the end at 0x203FFF. 0x200 is one past the 9-bit bank maximum 0x1FF.
std::vector<Corruption> corruptions() {
  return {
      {"SRAM present with size 0", [](ChipBlock& c) { c.bus.sram_size = 0; }},
      {"SRAM larger than its array", [](ChipBlock& c) { c.bus.sram_size = 16385; c.bus.sram_end = c.bus.sram_start + 16384; }},
      {"SRAM window wider than its size", [](ChipBlock& c) { c.bus.sram_end = c.bus.sram_start + 0x10000; }},
      {"SRAM window inverted", [](ChipBlock& c) { c.bus.sram_start = c.bus.sram_end + 1; }},
      {"SRAM present flag not 0 or 1", [](ChipBlock& c) { c.bus.sram_present = 7; }},
      {"Z80 bank above 9 bits", [](ChipBlock& c) { c.bus.z80_bank = 0x200; }},
      {"Z80 interrupt mode 3", [](ChipBlock& c) { c.z80.interrupt_mode = 3; }},
      {"Z80 cycle carry a whole line", [](ChipBlock& c) { c.z80.z80_cycle_carry = 228; }},
      {"VDP access code above 6 bits", [](ChipBlock& c) { c.vdp.code = 0x40; }},
      {"VDP command latch not a flag", [](ChipBlock& c) { c.vdp.cmd_pending = 2; }},
      {"VDP fill latch not a flag", [](ChipBlock& c) { c.vdp.fill_pending = 0xFF; }},
      {"VDP line counter past the frame", [](ChipBlock& c) { c.vdp.vcounter = 262; }},
      {"VDP hint counter above a register byte", [](ChipBlock& c) { c.vdp.hint_counter = 256; }},
      {"VDP reserved byte", [](ChipBlock& c) { c.vdp.reserved = 1; }},
      {"CRAM bits outside the colour", [](ChipBlock& c) { c.vdp.cram[63] = 0x1000; }},
      {"VSRAM bits outside 10", [](ChipBlock& c) { c.vdp.vsram[0] = 0x0400; }},
      {"timer B period not a register value", [](ChipBlock& c) { c.bus.ym_timer_b_period = 12345; }},
      {"timer B period huge", [](ChipBlock& c) { c.bus.ym_timer_b_period = uint64_t(1) << 60; }},
  };
}

TEST_F(ChipBlockTest, CorruptImagesAreRefusedWholeByRestoreAndLoad) {
  dirty_machine();
  std::vector<uint8_t> good = snapshot();
  // The unmodified image must pass. Otherwise a refusal below could come from dirty_machine rather
  // than from the corruption.
  ASSERT_EQ(chip_block_validate(reinterpret_cast<const ChipBlock*>(good.data())), nullptr);

  for (const Corruption& c : corruptions()) {
    fake_reset();
    g_chip.vdp.vram[0] = 0x5A;  // a live machine that must survive the refusal
    const std::vector<uint8_t> live = snapshot();

    std::vector<uint8_t> bad = good;
    ChipBlock image;
    // The mutation goes through a ChipBlock copy so it can use field names. Only the first
    // sizeof(ChipBlock) bytes of the image are rewritten.
    std::memcpy(&image, bad.data(), sizeof(image));
    c.apply(image);
    std::memcpy(bad.data(), &image, sizeof(image));
    EXPECT_NE(chip_block_validate(&image), nullptr) << c.name;

    EXPECT_EQ(chip_block_restore(bad.data(), uint32_t(bad.size())), 0) << c.name;
    // The refusal is whole: the live block is unchanged, not partly applied.
    EXPECT_EQ(snapshot(), live) << c.name;

    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // The file has the same length machine_save writes (block plus the 8-byte frame count). So
    // machine_load must refuse by validation, not by length.
    std::fwrite(bad.data(), 1, 90576 + 8, f);
    std::rewind(f);
    EXPECT_EQ(machine_load(f), 0) << c.name;
    std::fclose(f);
    EXPECT_EQ(snapshot(), live) << c.name;
  }
}

// Validation must accept every state the machine can reach by itself: drive
// the ports with random writes and check the live block after each burst.
TEST_F(ChipBlockTest, ReachableStatesPassValidation) {
  // An xorshift64 step (shifts 13, 7, 17). The fixed seed repeats the same write sequence on every
  // run.
  uint64_t seed = 0x2545F4914F6CDD1Dull;
  auto next = [&seed]() {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    return seed;
  };
  // Sixteen entries, so r % 16 uses r's low 4 bits. 0xC00004 appears twice, so it is drawn twice
  // as often.
  const uint32_t targets[] = {0xC00000, 0xC00004, 0xC00004, 0xC00008, 0xC00011, 0xA04000, 0xA04001, 0xA04002,
                              0xA11100, 0xA11200, 0xA10003, 0xA10005, 0xA10009, 0xA130F1, 0xA00000, 0x200001};
  // An SRAM window and size that agree (0x800 bytes), so validation has a consistent SRAM setup to
  // accept.
  g_chip.bus.sram_present = 1;
  g_chip.bus.sram_start = 0x200000;
  g_chip.bus.sram_end = 0x2007FF;
  g_chip.bus.sram_size = 0x800;
  for (int burst = 0; burst < 200; ++burst) {
    for (int i = 0; i < 200; ++i) {
      const uint64_t r = next();
      // r's bits: the low bits pick the target, bit 8 chooses byte or word, bit 9 makes a byte
      // address odd, and bits 16 and up give the data. Bits 40-43 equal to 0 or 1 (each 1 in 16)
      // add a Z80-side write at 0x6000-0x60FF or a status read.
      const uint32_t a = targets[r % std::size(targets)];
      if ((r >> 8) & 1) bus_write8(g_bus, a | ((r >> 9) & 1), uint8_t(r >> 16));
      else bus_write16(g_bus, a, uint16_t(r >> 16));
      if (((r >> 40) & 15) == 0) z80_bus_write(g_bus, uint16_t(0x6000 | ((r >> 44) & 0xFF)), uint8_t(r >> 52));
      if (((r >> 40) & 15) == 1) (void)bus_read16(g_bus, 0xC00004);
    }
    // Runs the per-line step for a random line in 0-261, so the line counters move as well.
    vdp_begin_line(&g_chip.vdp, uint32_t(next() % 262));
    vdp_take_dma_stall();
    // ASSERT stops at the first burst whose live state is refused.
    ASSERT_EQ(chip_block_validate(&g_chip), nullptr) << "burst " << burst;
  }
}

TEST_F(ChipBlockTest, ImageWithForeignPointersIsAcceptedButNeverTrusted) {
  dirty_machine();
  std::vector<uint8_t> s = snapshot();
  std::memset(&s[65792], 0xAB, 32);     // VDP links
  std::memset(&s[65824], 0xCD, 8);      // bus -> VDP
  std::memset(&s[90488], 0xEF, 40);     // Z80 callbacks and user
  fake_reset();
  // Pointer slots are not validated. Restore accepts the image and overwrites every link with this
  // process's own.
  ASSERT_EQ(chip_block_restore(s.data(), uint32_t(s.size())), 1);
  EXPECT_EQ(g_chip.bus.vdp, &g_chip.vdp);
  EXPECT_EQ(g_chip.z80.write_byte, z80_mem_write_cb);
  EXPECT_EQ(g_chip.z80.port_out, z80_port_out_cb);
  EXPECT_EQ(g_chip.z80.user, &g_chip.bus);
  EXPECT_EQ(g_chip.vdp.cram_changed, cram_to_argb);
  EXPECT_EQ(g_chip.vdp.dma_read_user, nullptr);
}

TEST_F(ChipBlockTest, NativeSaveAndLoad) {
  dirty_machine();
  chip_frame_count = 4242;
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(machine_save(f), 1);
  // The file is 90584 bytes: the block up to 90576 plus the 8-byte frame count. Unlike the
  // snapshot trailer, it has no scanline or stall.
  EXPECT_EQ(std::ftell(f), 90576 + 8);

  // The saved image carries no host addresses.
  std::rewind(f);
  std::vector<uint8_t> file(90576 + 8);
  ASSERT_EQ(std::fread(file.data(), 1, file.size(), f), file.size());
  for (uint32_t o : {65792u, 65808u, 65824u, 90488u, 90496u, 90504u, 90512u, 90520u})
    EXPECT_EQ(read_u64(&file[o]), 0u) << o;
  EXPECT_EQ(read_u64(&file[90576]), 4242u);

  // Not part of the file: the stall, the sprite-limit override, the line counter.
  fake_reset();
  // Values outside the file, which a load must leave as they are.
  vdp_set_dma_stall(31);
  vdp_set_no_sprite_limit(1);
  chip_scanline = 99;
  std::rewind(f);
  ASSERT_EQ(machine_load(f), 1);
  EXPECT_EQ(chip_frame_count, 4242u);
  EXPECT_EQ(g_chip.bus.sram[16383], 0x99);
  EXPECT_EQ(g_chip.bus.vdp, &g_chip.vdp);
  EXPECT_EQ(palette_cache[5], cram_colour_argb(0x0E0E, 0));
  EXPECT_EQ(vdp_take_dma_stall(), 31u);
  EXPECT_EQ(vdp_get_no_sprite_limit(), 1u);
  EXPECT_EQ(chip_scanline, 99u);
  vdp_set_no_sprite_limit(0);

  // A short file leaves the live block as it was.
  fake_reset();
  g_chip.vdp.vram[1] = 0x11;
  const std::vector<uint8_t> live = snapshot();
  // The cuts are: an empty file, one cut mid-block, one ending exactly before the frame count, and
  // one with half the frame count. Each must be refused with nothing changed.
  for (long cut : {0L, 1000L, 90576L, 90580L}) {
    std::rewind(f);
    FILE* t = std::tmpfile();
    std::fwrite(file.data(), 1, size_t(cut), t);
    std::rewind(t);
    EXPECT_EQ(machine_load(t), 0) << cut;
    std::fclose(t);
    EXPECT_EQ(snapshot(), live) << cut;
  }
  std::fclose(f);
}

}  // namespace VXM_TEST_FILE
}  // namespace
