// VDP ports, DMA, status, HV counter and the per-line step.
#include "runtime/hardware/vdp.h"

#include <cstring>

// Grows by each 68k-to-VDP transfer and returns to zero through vdp_take_dma_stall, vdp_init and
// vdp_reset_state.
uint32_t vdp_dma_stall = 0;
uint32_t vdp_no_sprite_limit = 0;

namespace {

// The low four bits of the access code pick the target; any other value, such as a VRAM write,
// goes to the VRAM path in store_word and read_value.
constexpr uint8_t CODE_CRAM_WRITE = 3;
constexpr uint8_t CODE_VSRAM_READ = 4;
constexpr uint8_t CODE_VSRAM_WRITE = 5;
constexpr uint8_t CODE_CRAM_READ = 8;
constexpr uint8_t CODE_DMA = 0x20;

// VSRAM holds words 0 to 39 (0x4F >> 1); writes past this address are dropped and reads return 0.
constexpr uint32_t VSRAM_LAST_ADDR = 0x4F;

// A programmed length of 0 means 65536 transfers.
uint32_t dma_length(const VdpState* vdp) {
  uint32_t n = uint32_t(vdp->regs[19]) | (uint32_t(vdp->regs[20]) << 8);
  return n == 0 ? 65536u : n;
}

// Steps by register 15 times `times`, wrapping at 16 bits: address 0xFFFE with increment 2 becomes
// 0x0000.
uint16_t advance(const VdpState* vdp, uint32_t addr, uint32_t times) {
  return uint16_t(addr + uint32_t(vdp->regs[15]) * times);
}

// Writing 0xABCD at 0x101 stores 0xCD at 0x100 and 0xAB at 0x101.
void store_vram_word(VdpState* vdp, uint16_t v) {
  const uint16_t a = vdp->addr;
  if ((a & 1) == 0) {
    vdp->vram[a] = uint8_t(v >> 8);
    vdp->vram[uint16_t(a + 1)] = uint8_t(v);
  } else {
    // Odd addresses land on the same word with the two bytes swapped.
    vdp->vram[a - 1] = uint8_t(v);
    vdp->vram[a] = uint8_t(v >> 8);
  }
}

void store_word(VdpState* vdp, uint16_t v) {
  switch (vdp->code & 0xF) {
    case CODE_CRAM_WRITE: {
      // CRAM has 64 entries indexed by the word address; the callback, if set, receives the masked
      // colour.
      const uint32_t index = (vdp->addr >> 1) & 0x3F;
      const uint16_t colour = v & 0x0EEE;
      vdp->cram[index] = colour;
      if (vdp->cram_changed) vdp->cram_changed(vdp->cram_changed_user, index, colour);
      break;
    }
    case CODE_VSRAM_WRITE:
      if (vdp->addr <= VSRAM_LAST_ADDR) vdp->vsram[vdp->addr >> 1] = v & 0x03FF;
      break;
    default:
      store_vram_word(vdp, v);
      break;
  }
  // The address advances after every store, including VSRAM writes that were dropped.
  vdp->addr = advance(vdp, vdp->addr, 1);
}

int h40(const VdpState* vdp) { return vdp->regs[12] & 1; }

void dma_68k(VdpState* vdp) {
  const uint32_t n = dma_length(vdp);
  // Registers 21 to 23 hold a word address, so shifting left by one gives the byte address of the
  // source.
  uint32_t s = ((uint32_t(vdp->regs[23]) << 16) | (uint32_t(vdp->regs[22]) << 8) | vdp->regs[21]) << 1;
  vdp->dma_busy = 1;
  // Without a read callback nothing is moved and no stall is added.
  if (!vdp->dma_read) {
    vdp->dma_busy = 0;
    return;
  }
  const bool blank = vdp->vblank || !(vdp->regs[1] & 0x40);
  const uint32_t d = blank ? (h40(vdp) ? 205u : 166u) : (h40(vdp) ? 18u : 16u);
  // The stall divisor depends on blanking and width: 100 words in active H40 add 100 * 488 / 18 =
  // 2711.
  vdp_dma_stall += n * 488u / d;
  for (uint32_t k = 0; k < n; ++k) {
    store_word(vdp, vdp->dma_read(vdp->dma_read_user, s));
    // Only the low 17 bits of the source advance: 0x21FFFE becomes 0x200000.
    s = ((s + 2) & 0x1FFFF) | (s & 0xFE0000);
  }
  vdp->dma_busy = 0;
}

void dma_copy(VdpState* vdp) {
  const uint32_t n = dma_length(vdp);
  // The copy source is a byte address that is not shifted and wraps at 64K per byte.
  const uint32_t c = uint32_t(vdp->regs[21]) | (uint32_t(vdp->regs[22]) << 8);
  uint16_t d = vdp->addr;
  for (uint32_t k = 0; k < n; ++k) {
    vdp->vram[d] = vdp->vram[(c + k) & 0xFFFF];
    d = advance(vdp, d, 1);
  }
  // Leaves the address where the loop's d ended, n increments past the start.
  vdp->addr = advance(vdp, vdp->addr, n);
  vdp->dma_busy = 0;
}

// The first word is stored whole; each later step writes only the high byte, to the partner byte
// (address ^ 1) of each step. Clearing fill_pending makes the next data write an ordinary store.
void dma_fill(VdpState* vdp, uint16_t word) {
  const uint32_t n = dma_length(vdp);
  const uint32_t inc = vdp->regs[15];
  const uint32_t start = vdp->addr;
  store_vram_word(vdp, word);
  const uint8_t hi = uint8_t(word >> 8);
  // The fill address wraps at 16 bits like every other VRAM address.
  for (uint32_t k = 1; k <= n; ++k) vdp->vram[((start + k * inc) & 0xFFFF) ^ 1] = hi;
  vdp->fill_pending = 0;
  vdp->addr = uint16_t(start + inc * (n + 1));
}

uint16_t read_value(const VdpState* vdp) {
  switch (vdp->code & 0xF) {
    case CODE_VSRAM_READ:
      return vdp->addr <= VSRAM_LAST_ADDR ? vdp->vsram[vdp->addr >> 1] : 0;
    case CODE_CRAM_READ:
      return vdp->cram[(vdp->addr >> 1) & 0x3F];
    default:
      // VRAM reads are word-aligned, so an odd address returns the same word as the even one below
      // it.
      return uint16_t((vdp->vram[vdp->addr & 0xFFFE] << 8) | vdp->vram[vdp->addr | 1]);
  }
}

}  // namespace

void vdp_init(VdpState* vdp) {
  std::memset(vdp, 0, sizeof(*vdp));
  vdp_dma_stall = 0;
  // After the memset, only the increment register is non-zero.
  vdp->regs[15] = 2;
}

// Registers and memories are kept; only the increment is restored, and only when it is 0.
void vdp_reset_state(VdpState* vdp) {
  vdp->cmd_pending = 0;
  vdp->code = 0;
  vdp->addr = 0;
  vdp->reserved = 0;
  vdp->vblank = 0;
  vdp->hblank_toggle = 0;
  vdp->dma_busy = 0;
  vdp->sprite_overflow = 0;
  vdp->sprite_collision = 0;
  vdp->vint_pending = 0;
  vdp->hint_counter = 0;
  vdp->vcounter = 0;
  vdp->fill_pending = 0;
  vdp_dma_stall = 0;
  if (vdp->regs[15] == 0) vdp->regs[15] = 2;
}

void vdp_write_control(VdpState* vdp, uint16_t word) {
  // A register write happens only when no command is half done; register numbers above 23 are
  // ignored.
  if (!vdp->cmd_pending && (word & 0xC000) == 0x8000) {
    const uint32_t r = (word >> 8) & 0x1F;
    if (r <= 23) vdp->regs[r] = uint8_t(word);
    vdp->code = 0;
    return;
  }
  if (!vdp->cmd_pending) {
    vdp->cmd_pending = 1;
    vdp->addr = uint16_t((vdp->addr & 0xC000) | (word & 0x3FFF));
    // The first half sets address bits 0-13 and code bits 0-1. The second half sets address bits
    // 14-15 from word bits 0-1 and code bits 2-5 from word bits 4-7, so 0x0080 sets the DMA bit
    // 0x20.
    vdp->code = uint8_t((vdp->code & 0x3C) | (word >> 14));
    return;
  }
  vdp->cmd_pending = 0;
  vdp->addr = uint16_t((vdp->addr & 0x3FFF) | ((word & 3) << 14));
  vdp->code = uint8_t((vdp->code & 3) | ((word >> 2) & 0x3C));
  if (!(vdp->code & CODE_DMA)) return;
  if (!(vdp->regs[1] & 0x10)) return;  // DMA disabled: nothing moves
  const uint8_t kind = vdp->regs[23] & 0xC0;
  if ((kind & 0x80) == 0) {
    dma_68k(vdp);
  } else if (kind == 0xC0) {
    dma_copy(vdp);
  } else {
    // Fill waits for the next data write to supply its value.
    vdp->fill_pending = 1;
  }
}

void vdp_write_data(VdpState* vdp, uint16_t word) {
  vdp->cmd_pending = 0;
  if (vdp->fill_pending) {
    dma_fill(vdp, word);
    return;
  }
  store_word(vdp, word);
}

uint16_t vdp_read_data(VdpState* vdp) {
  vdp->cmd_pending = 0;
  const uint16_t v = read_value(vdp);
  vdp->addr = advance(vdp, vdp->addr, 1);
  return v;
}

uint16_t vdp_peek_data(const VdpState* vdp) { return read_value(vdp); }

uint16_t vdp_peek_status(const VdpState* vdp) {
  return uint16_t(0x3600 | (vdp->vint_pending ? 0x80 : 0) | (vdp->sprite_overflow ? 0x40 : 0) |
                  (vdp->sprite_collision ? 0x20 : 0) | (vdp->vblank ? 0x08 : 0) |
                  (vdp->hblank_toggle ? 0x04 : 0) | (vdp->dma_busy ? 0x02 : 0));
}

// Returns the status from before the read, then clears the pending vertical interrupt and flips
// the toggle.
uint16_t vdp_read_status(VdpState* vdp) {
  const uint16_t v = vdp_peek_status(vdp);
  vdp->cmd_pending = 0;
  vdp->vint_pending = 0;
  vdp->hblank_toggle = vdp->hblank_toggle ? 0 : 1;
  return v;
}

uint16_t vdp_read_hv(const VdpState* vdp) {
  return uint16_t(((vdp->vcounter & 0xFF) << 8) | (vdp->hblank_toggle ? 0x00 : 0x80));
}

uint32_t vdp_begin_line(VdpState* vdp, uint32_t line) {
  const uint32_t h = vdp_visible_lines(vdp);
  vdp->vcounter = uint16_t(line);
  if (line < h) {
    uint32_t bits;
    if (vdp->hint_counter > 0) {
      vdp->hint_counter--;
      bits = 0;
    } else {
      vdp->hint_counter = vdp->regs[10];
      bits = (vdp->regs[0] & 0x10) ? VDP_LINE_HINT : 0;
    }
    if (line == 0) vdp->vblank = 0;
    return bits;
  }
  // Outside the visible lines the counter reloads on every line.
  vdp->hint_counter = vdp->regs[10];
  if (line == h) {
    vdp->vblank = 1;
    // vint_pending is set even when register 1 bit 5 masks the returned bit.
    vdp->vint_pending = 1;
    return (vdp->regs[1] & 0x20) ? VDP_LINE_VINT : 0;
  }
  return 0;
}

uint32_t vdp_visible_lines(const VdpState* vdp) { return (vdp->regs[1] & 0x08) ? 240 : 224; }
uint32_t vdp_interlace_double(const VdpState* vdp) { return (vdp->regs[12] & 0x06) == 0x06 ? 1 : 0; }
// Interlace doubles the height, so 224 visible lines give 448.
uint32_t vdp_frame_height(const VdpState* vdp) { return vdp_visible_lines(vdp) << vdp_interlace_double(vdp); }
uint32_t vdp_active_width(const VdpState* vdp) { return h40(vdp) ? 320 : 256; }
int vdp_display_enabled(const VdpState* vdp) { return (vdp->regs[1] & 0x40) ? 1 : 0; }

uint32_t vdp_take_dma_stall() {
  const uint32_t s = vdp_dma_stall;
  vdp_dma_stall = 0;
  return s;
}
uint32_t vdp_get_dma_stall() { return vdp_dma_stall; }
void vdp_set_dma_stall(uint32_t cycles) { vdp_dma_stall = cycles; }
void vdp_set_no_sprite_limit(uint32_t flag) { vdp_no_sprite_limit = flag != 0; }
uint32_t vdp_get_no_sprite_limit() { return vdp_no_sprite_limit; }
const char* vdp_plane_impl_name() { return "SCALAR"; }
