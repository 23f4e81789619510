// The console hardware block: initialisation, palette cache, native save
// and load, snapshot and restore, and validation of images from outside.
#include "runtime/hardware/chip_block.h"

#include <cstring>
#include <memory>

#include "runtime/exec/glue.h"
#include "runtime/hardware/bus.h"
#include "runtime/hardware/frame_driver.h"
#include "runtime/hardware/vdp.h"

// The one live block: machine_init zeroes it and install_image overwrites it whole with memcpy, so
// every field must survive a raw byte copy.
ChipBlock g_chip;
uint64_t chip_frame_count = 0;
uint32_t chip_current_line = 0;
// A reference alias, so writes through chip_scanline and through chip_current_line update the same
// storage.
uint32_t& chip_scanline = chip_current_line;
// cram_to_argb fills entries 0-63 with normal, 64-127 with shadow and 128-191 with highlight
// colours; entries from 192 are only set by machine_init.
uint32_t palette_cache[256];

namespace {

// Each table maps a three-bit CRAM component (0-7) to an eight-bit channel level.
constexpr uint8_t LEVEL_NORMAL[8] = {0, 49, 87, 119, 146, 174, 206, 255};
constexpr uint8_t LEVEL_SHADOW[8] = {0, 27, 49, 71, 87, 103, 119, 130};
constexpr uint8_t LEVEL_HIGHLIGHT[8] = {130, 146, 157, 174, 190, 206, 228, 255};

// The snapshot tail starts right after the image (sizeof(ChipBlock) is 90,576): an eight-byte
// frame count, then four four-byte words ending at 90,600, CHIP_BLOCK_SNAPSHOT_SIZE.
constexpr uint32_t SNAP_FRAME_COUNT = 90576;
constexpr uint32_t SNAP_SCANLINE = 90584;
constexpr uint32_t SNAP_DMA_STALL = 90588;
constexpr uint32_t SNAP_NO_SPRITE_LIMIT = 90592;
constexpr uint32_t SNAP_ZERO = 90596;

// Installs the links that point into this process (never taken from a file).
void install_links(ChipBlock* chip) {
  chip->vdp.dma_read = vdp_dma_read_cb;
  chip->vdp.cram_changed = cram_to_argb;
  chip->bus.vdp = &chip->vdp;
  chip->z80.read_byte = z80_mem_read_cb;
  chip->z80.write_byte = z80_mem_write_cb;
  chip->z80.port_in = z80_port_in_cb;
  chip->z80.port_out = z80_port_out_cb;
  chip->z80.user = &chip->bus;
}

// Used only on copies, so stored images carry zeros in every link slot, user slots included.
void zero_links(ChipBlock* image) {
  image->vdp.dma_read = nullptr;
  image->vdp.dma_read_user = nullptr;
  image->vdp.cram_changed = nullptr;
  image->vdp.cram_changed_user = nullptr;
  image->bus.vdp = nullptr;
  image->z80.read_byte = nullptr;
  image->z80.write_byte = nullptr;
  image->z80.port_in = nullptr;
  image->z80.port_out = nullptr;
  image->z80.user = nullptr;
}

// A staging copy for images from outside, so a refused one never touches
// the live block. Allocated once, outside any frame.
ChipBlock* staging() {
  // Created on first call and reused by save, load and restore, so each call overwrites the
  // staging contents left by the previous one.
  static std::unique_ptr<ChipBlock> block(new ChipBlock);
  return block.get();
}

// After the copy, every link taken from the image is replaced by install_links, and the two user
// slots get back their live values. CRAM changed without the callback firing, so the palette cache
// is rebuilt from it.
void install_image(const ChipBlock* image) {
  // The user-data slots of the VDP callbacks keep the live values.
  void* dma_user = g_chip.vdp.dma_read_user;
  void* cram_user = g_chip.vdp.cram_changed_user;
  std::memcpy(&g_chip, image, sizeof(ChipBlock));
  install_links(&g_chip);
  g_chip.vdp.dma_read_user = dma_user;
  g_chip.vdp.cram_changed_user = cram_user;
  palette_cache_rebuild();
}

// Accepts only 0 or 1.
bool is_flag(uint8_t v) { return v <= 1; }

// What interrupt entry needs of the hardware.
uint32_t ops_get_vblank(ChipBlock* chip) { return chip->vdp.vblank; }
// Nonzero input is stored as 1, which keeps vblank within what chip_block_validate accepts.
void ops_set_vblank(ChipBlock* chip, uint32_t on) { chip->vdp.vblank = on ? 1 : 0; }
// Always the live block's Z80 RAM; there is no block argument.
uint8_t* ops_z80_ram() { return g_chip.bus.z80_ram; }

}  // namespace

// Components sit in bits 1-3 (red), 5-7 (green) and 9-11 (blue). Any intensity other than 1 or 2
// uses the normal table. For example, $0EEE gives index 7 for each component: $FFFFFFFF at normal,
// $FF828282 at shadow.
uint32_t cram_colour_argb(uint16_t colour, int intensity) {
  const uint8_t* table = intensity == 1 ? LEVEL_SHADOW : intensity == 2 ? LEVEL_HIGHLIGHT : LEVEL_NORMAL;
  const uint32_t r = table[(colour >> 1) & 7];
  const uint32_t g = table[(colour >> 5) & 7];
  const uint32_t b = table[(colour >> 9) & 7];
  return 0xFF000000u | r << 16 | g << 8 | b;
}

// Indices above 63 are ignored. Index 5 writes entries 5, 69 and 133.
void cram_to_argb(void*, uint32_t index, uint16_t colour) {
  if (index > 63) return;
  palette_cache[index] = cram_colour_argb(colour, 0);
  palette_cache[index + 64] = cram_colour_argb(colour, 1);
  palette_cache[index + 128] = cram_colour_argb(colour, 2);
}

void palette_cache_rebuild() {
  for (uint32_t i = 0; i < 64; ++i) cram_to_argb(nullptr, i, g_chip.vdp.cram[i]);
}

// The user pointer is ignored; reads go through g_bus.
uint16_t vdp_dma_read_cb(void*, uint32_t address) { return bus_read16(g_bus, address); }

// Zeroing first leaves every field the init calls do not set at 0. install_links runs after them,
// so it replaces whatever they leave in the link fields.
void machine_init() {
  std::memset(&g_chip, 0, sizeof(g_chip));
  vdp_init(&g_chip.vdp);
  bus_init(&g_chip.bus);
  z80_init(&g_chip.z80);
  z80_reset(&g_chip.z80);
  std::memset(palette_cache, 0, sizeof(palette_cache));
  palette_cache[VDP_INDEX_BLACK] = 0xFF000000u;
  install_links(&g_chip);
  ExecChipOps ops{};
  ops.frame_clock = machine_frame_clock;
  ops.get_vblank_flag = ops_get_vblank;
  ops.set_vblank_flag = ops_set_vblank;
  ops.z80_ram = ops_z80_ram;
  glue_set_chip_ops(ops);
}

// Checks run in VDP, bus, Z80 order, and the first failure's message is returned. Link slots are
// not checked, since install_image replaces them.
const char* chip_block_validate(const ChipBlock* image) {
  const VdpState& v = image->vdp;
  if (v.code > 0x3F) return "VDP access code out of range";
  if (!is_flag(v.cmd_pending) || !is_flag(v.fill_pending) || !is_flag(v.vblank) || !is_flag(v.hblank_toggle) ||
      !is_flag(v.dma_busy) || !is_flag(v.sprite_overflow) || !is_flag(v.sprite_collision) ||
      !is_flag(v.vint_pending))
    return "VDP flag out of range";
  if (v.reserved != 0) return "VDP reserved byte not zero";
  // 262 is FRAME_LINES.
  if (v.vcounter >= 262) return "VDP line counter out of range";
  if (v.hint_counter > 0xFF) return "VDP horizontal interrupt counter out of range";
  for (uint16_t c : v.cram)
    if (c & ~0x0EEE) return "CRAM colour out of range";
  for (uint16_t s : v.vsram)
    if (s & ~0x03FF) return "VSRAM value out of range";

  const BusIo& b = image->bus;
  if (b.z80_bank > 0x1FF) return "Z80 bank out of range";
  if (!is_flag(b.z80_busreq) || !is_flag(b.z80_reset_released) || !is_flag(b.z80_reset_pulse))
    return "Z80 bus line out of range";
  if (!is_flag(b.ym_timer_b_running)) return "timer flag out of range";
  // The period divides in the timer catch-up; only the values register $26 can give.
  if (b.ym_timer_b_period % YM_TIMER_B_UNIT != 0 || b.ym_timer_b_period > 256 * YM_TIMER_B_UNIT)
    return "timer B period out of range";
  if (!is_flag(b.pad_six_button[0]) || !is_flag(b.pad_six_button[1])) return "pad type out of range";
  if (!is_flag(b.sram_present) || !is_flag(b.sram_enabled)) return "SRAM flag out of range";
  if (b.sram_present) {
    if (b.sram_size == 0 || b.sram_size > SRAM_CAPACITY) return "SRAM size out of range";
    // The 64-bit sum avoids wrap: start 0 with end $FFFFFFFF gives $100000000, not 0. Start
    // $200000 with end $203FFF gives 16,384.
    if (b.sram_start > b.sram_end || uint64_t(b.sram_end) - b.sram_start + 1 != b.sram_size)
      return "SRAM window does not match its size";
  }

  const Z80State& z = image->z80;
  if (z.interrupt_mode > 2) return "Z80 interrupt mode out of range";
  // 228 is LINE_Z80_CYCLES.
  if (z.z80_cycle_carry >= 228) return "Z80 cycle carry out of range";
  return nullptr;
}

// Links are zeroed on the staging copy, not the live block. Returns 1 only when both writes
// complete; a short image write skips the frame count.
int machine_save(FILE* file) {
  ChipBlock* image = staging();
  std::memcpy(image, &g_chip, sizeof(ChipBlock));
  zero_links(image);
  if (std::fwrite(image, 1, sizeof(ChipBlock), file) != sizeof(ChipBlock)) return 0;
  uint64_t frames = chip_frame_count;
  return std::fwrite(&frames, 1, sizeof(frames), file) == sizeof(frames) ? 1 : 0;
}

// Both reads finish before validation. On failure g_chip is unchanged, but the file position has
// moved and the refusal message is dropped.
int machine_load(FILE* file) {
  ChipBlock* image = staging();
  if (std::fread(image, 1, sizeof(ChipBlock), file) != sizeof(ChipBlock)) return 0;
  uint64_t frames = 0;
  if (std::fread(&frames, 1, sizeof(frames), file) != sizeof(frames)) return 0;
  if (chip_block_validate(image)) return 0;
  install_image(image);
  chip_frame_count = frames;
  return 1;
}

uint32_t chip_block_snapshot(uint8_t* buffer, uint32_t capacity) {
  // A null buffer ignores capacity and returns the size. A short buffer returns 0 with nothing
  // written.
  if (!buffer) return CHIP_BLOCK_SNAPSHOT_SIZE;
  if (capacity < CHIP_BLOCK_SNAPSHOT_SIZE) return 0;
  std::memcpy(buffer, &g_chip, sizeof(ChipBlock));
  // The links are zeroed in the caller's buffer after the copy.
  zero_links(reinterpret_cast<ChipBlock*>(buffer));
  const uint64_t frames = chip_frame_count;
  const uint32_t line = chip_scanline;
  const uint32_t stall = vdp_get_dma_stall();
  const uint32_t no_limit = vdp_get_no_sprite_limit();
  const uint32_t zero = 0;
  std::memcpy(buffer + SNAP_FRAME_COUNT, &frames, 8);
  std::memcpy(buffer + SNAP_SCANLINE, &line, 4);
  std::memcpy(buffer + SNAP_DMA_STALL, &stall, 4);
  std::memcpy(buffer + SNAP_NO_SPRITE_LIMIT, &no_limit, 4);
  std::memcpy(buffer + SNAP_ZERO, &zero, 4);
  return CHIP_BLOCK_SNAPSHOT_SIZE;
}

int chip_block_restore(const uint8_t* buffer, uint32_t size) {
  if (!buffer || size != CHIP_BLOCK_SNAPSHOT_SIZE) return 0;
  ChipBlock* image = staging();
  std::memcpy(image, buffer, sizeof(ChipBlock));
  // The image is validated before the tail values are read. The zero word at SNAP_ZERO is never
  // read.
  if (chip_block_validate(image)) return 0;
  uint64_t frames;
  uint32_t line, stall, no_limit;
  std::memcpy(&frames, buffer + SNAP_FRAME_COUNT, 8);
  std::memcpy(&line, buffer + SNAP_SCANLINE, 4);
  std::memcpy(&stall, buffer + SNAP_DMA_STALL, 4);
  std::memcpy(&no_limit, buffer + SNAP_NO_SPRITE_LIMIT, 4);
  install_image(image);
  chip_frame_count = frames;
  chip_scanline = line;
  vdp_set_dma_stall(stall);
  vdp_no_sprite_limit = no_limit;
  return 1;
}

// Both stubs print a fixed line to stderr and ignore the name.
void machine_snd_trace_stub(const char*) {
  std::fprintf(stderr, "[SND] trace not compiled in (build with GEN_DEV_TRACE=ON)\n");
}

void machine_z80_dump_stub(const char*) {
  std::fprintf(stderr, "[SND] z80 dump not compiled in (build with GEN_DEV_TRACE=ON)\n");
}
