// The bus I/O object: the 68000 memory map, I/O ports and pads, the Z80
// window and bank, the YM2612 status with timer B, and cartridge SRAM.
#include "runtime/hardware/bus.h"

#include <cstddef>
#include <cstring>

#include "runtime/exec/machine.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/exec/glue.h"
#include "runtime/hardware/frame_driver.h"
#include "runtime/hardware/vdp.h"
#include "runtime/sound/chip_write_queue.h"

// The only bus object, embedded in g_chip; block_of depends on a BusIo always sitting inside a
// ChipBlock.
BusIo* const g_bus = &g_chip.bus;
// Set just before each chip write is queued: 68000 writes reset it to $FFFF and Z80 writes store
// the Z80's pc.
uint32_t chip_write_pc = 0xFFFF;

namespace {

// 24 address lines: every entry point masks with this, so for example $FFFF0000 reaches RAM at
// $FF0000.
constexpr uint32_t ADDR_MASK = 0xFFFFFF;
// Port number the write queue gets for PSG writes; YM2612 writes use ports 0-3.
constexpr uint8_t PORT_PSG = 4;

// Optional second cartridge image at $400000-$7FFFFF (none in this program).
const uint8_t* g_second_image = nullptr;
uint32_t g_second_image_size = 0;

// Recovers the enclosing ChipBlock by subtracting the bus member's offset; bus_init uses it to
// find the VDP, and Z80 writes use it to read the Z80's pc.
ChipBlock* block_of(BusIo* bus) {
  return reinterpret_cast<ChipBlock*>(reinterpret_cast<uint8_t*>(bus) - offsetof(ChipBlock, bus));
}

// The 68000's current time in master clocks: the cycles run in this slice times the divider, plus
// the origin glue_slice_clock_origin reports.
uint32_t time_68k() { return g_machine.slice_cycles * M68K_MASTER_DIVIDER + glue_slice_clock_origin(); }
// For example, frame 2 at time 1,000 gives 2 × 896,040 + 1,000 = 1,793,080.
uint64_t absolute_time(uint32_t frame_time) { return chip_frame_count * YM_FRAME_CLOCKS + frame_time; }

// The window claims addresses only while one is configured and the enable bit is set; otherwise
// they fall through to the rest of the map.
bool in_sram(const BusIo* bus, uint32_t a) {
  return bus->sram_present && bus->sram_enabled && a >= bus->sram_start && a <= bus->sram_end;
}

// Index into the SRAM array for an address inside the window. The window is
// validated to fit the array; the bound here keeps a stray state harmless.
uint32_t sram_index(const BusIo* bus, uint32_t a) { return (a - bus->sram_start) % SRAM_CAPACITY; }

uint8_t sram_byte(const BusIo* bus, uint32_t a) { return bus->sram[sram_index(bus, a)]; }

// The low byte wraps to the window's start: with sram_size $8000 and i = $7FFF it comes from index
// 0. A size of 0 is taken as 1 so the modulo never divides by zero.
uint16_t sram_word(const BusIo* bus, uint32_t a) {
  const uint32_t i = sram_index(bus, a);
  const uint32_t size = bus->sram_size ? bus->sram_size : 1;
  return uint16_t((bus->sram[i] << 8) | bus->sram[((i + 1) % size) % SRAM_CAPACITY]);
}

// If one or more periods have expired, sets status bit 1 (only when bit 3 of register $27 is set)
// and moves ym_timer_b_next past now by whole periods. Period 100, next 1,000, now 1,250: 250 /
// 100 + 1 = 3 periods, so next becomes 1,300. Several expiries set the flag once and are not
// counted.
void timer_catch_up(BusIo* bus, uint64_t now) {
  if (!bus->ym_timer_b_running || bus->ym_timer_b_period == 0 || now < bus->ym_timer_b_next) return;
  if (bus->ym_reg27 & 0x08) bus->ym_status |= 0x02;
  const uint64_t p = bus->ym_timer_b_period;
  bus->ym_timer_b_next += p * ((now - bus->ym_timer_b_next) / p + 1);
}

// The low byte's index is masked with ROM_IMAGE_SIZE - 1, so the byte after the image's last one
// is read from its start.
uint16_t rom_word(uint32_t a) {
  return uint16_t((g_machine.rom_image[a] << 8) | g_machine.rom_image[(a + 1) & (ROM_IMAGE_SIZE - 1)]);
}

// Offsets past the image read $FFFF. A word whose low byte lies past the image, or that starts at
// the window's last offset $3FFFFF, gets $FF as its low byte. peek_byte_rule, passed only by
// bus_peek8, also gives $FF at offset $3FFFFE.
uint16_t second_image_word(uint32_t a, bool peek_byte_rule) {
  const uint32_t o = a - 0x400000;
  if (o >= g_second_image_size) return 0xFFFF;
  if (o == 0x3FFFFF || o + 1 >= g_second_image_size || (peek_byte_rule && o + 1 == 0x3FFFFF))
    return uint16_t((g_second_image[o] << 8) | 0xFF);
  return uint16_t((g_second_image[o] << 8) | g_second_image[o + 1]);
}

// 64 KB mirrored over $FF0000-$FFFFFF; the mask also takes the low byte of a word at $FFFFFF from
// $FF0000.
uint16_t ram_word(uint32_t a) {
  return uint16_t((g_machine.m68k_ram[a & 0xFFFF] << 8) | g_machine.m68k_ram[(a + 1) & 0xFFFF]);
}

uint16_t io_word(BusIo* bus, uint32_t a) {
  // Registers are a word apart, so a & 0x1E picks the register whichever byte is addressed:
  // $A10002 and $A10003 both read pad 0.
  switch (a & 0x1E) {
    case 0: return bus->version;
    case 2: return io_read_pad(bus, 0);
    case 4: return io_read_pad(bus, 1);
    case 6: return 0x00FF;
    case 8: return bus->port_ctrl[0];
    case 10: return bus->port_ctrl[1];
    case 12: return bus->port_ctrl[2];
    default: return 0;
  }
}

// Shared by read and peek; `live` selects the side effects.
uint16_t read_word(BusIo* bus, uint32_t a, bool live) {
  a &= ADDR_MASK;
  // SRAM is tested first, so an enabled window over ROM addresses shadows the ROM.
  if (in_sram(bus, a)) return sram_word(bus, a);
  if (a <= 0x3FFFFF) return rom_word(a);
  if (a <= 0x7FFFFF) return g_second_image ? second_image_word(a, false) : 0xFFFF;
  if (a >= 0xFF0000) return ram_word(a);
  if (a >= 0xC00000 && a <= 0xC0000F) {
    // Only the data and status ports have separate peeks; $C00008-$C0000F read the HV counter
    // whether live or not.
    if (a <= 0xC00003) return live ? vdp_read_data(bus->vdp) : vdp_peek_data(bus->vdp);
    if (a <= 0xC00007) return live ? vdp_read_status(bus->vdp) : vdp_peek_status(bus->vdp);
    return vdp_read_hv(bus->vdp);
  }
  if (a >= 0xA00000 && a <= 0xA0FFFF) {
    const uint32_t z = a & 0xFFFF;
    // Z80 RAM is 8 KB at $A00000-$A01FFF; the low byte's index wraps at $1FFF.
    if (z < 0x2000) return uint16_t((bus->z80_ram[z & 0x1FFF] << 8) | bus->z80_ram[(z + 1) & 0x1FFF]);
    if (z < 0x6000) {
      // Only a live read brings timer B up to the 68000's time before the status is read, so a
      // peek can show the flag as it stood earlier.
      if (live) timer_catch_up(bus, absolute_time(time_68k()));
      return uint16_t(bus->ym_status * 0x0101);
    }
    return 0xFFFF;
  }
  if (a >= 0xA10000 && a <= 0xA1001F) return io_word(bus, a);
  // Bit 8 reads 0 while z80_busreq is set and 1 otherwise.
  if (a == 0xA11100) return bus->z80_busreq ? 0 : 0x0100;
  if (a == 0xA11200) return bus->z80_reset_released ? 0x0100 : 0;
  return 0xFFFF;
}

void ym_write_68k(BusIo* bus, uint32_t a, uint8_t data) {
  // The timer model sees the write at its absolute time before the write is queued at its frame
  // time, marked as coming from the 68000.
  const uint32_t t = time_68k();
  const int port = int(a & 3);
  ym_timer_write(bus, port, data, absolute_time(t));
  chip_write_pc = 0xFFFF;
  evq_push(t, uint8_t(port), data);
}

void psg_write_68k(uint8_t data) {
  chip_write_pc = 0xFFFF;
  evq_push(time_68k(), PORT_PSG, data);
}

void pad_data_write(BusIo* bus, int p, uint8_t v) {
  // A six-button pad (mode 1) counts TH falls, bit 6 going from set to clear, stopping at 255;
  // io_read_pad uses the count to choose the extra layouts.
  if (bus->pad_six_button[p] == 1 && bus->pad_th[p] != 0 && !(v & 0x40) && bus->pad_six_count[p] != 255)
    bus->pad_six_count[p]++;
  bus->pad_th[p] = v & 0x40;
  bus->pad_data[p] = v;
}

}  // namespace

void bus_set_second_image(const uint8_t* data, uint32_t size) {
  // A null pointer or a zero size both clear the image, so the pointer and the size are set or
  // clear together.
  g_second_image = size ? data : nullptr;
  g_second_image_size = data ? size : 0;
}

void bus_init(BusIo* bus) {
  // Clears every field, sram_present included, so a window must be configured again after each
  // init.
  std::memset(bus, 0, sizeof(*bus));
  bus->vdp = &block_of(bus)->vdp;
  bus->version = 0x80;
}

uint16_t bus_read16(BusIo* bus, uint32_t address) { return read_word(bus, address, true); }
uint16_t bus_peek16(BusIo* bus, uint32_t address) { return read_word(bus, address, false); }

// SRAM answers by byte, so a byte read touches only its own byte. Other areas read the word at the
// even address and give its high byte for an even address and its low byte for an odd one.
uint8_t bus_read8(BusIo* bus, uint32_t address) {
  const uint32_t a = address & ADDR_MASK;
  if (in_sram(bus, a)) return sram_byte(bus, a);
  const uint16_t w = bus_read16(bus, a & ~1u);
  return (a & 1) ? uint8_t(w) : uint8_t(w >> 8);
}

uint8_t bus_peek8(BusIo* bus, uint32_t address) {
  const uint32_t a = address & ADDR_MASK;
  // Z80 RAM is served by byte, without building a word.
  if (a >= 0xA00000 && a <= 0xA0FFFF && (a & 0xE000) == 0) return bus->z80_ram[a & 0x1FFF];
  if (in_sram(bus, a)) return sram_byte(bus, a);
  const uint32_t even = a & ~1u;
  uint16_t w;
  // The byte was not in SRAM, but its even neighbour can be, when a is one past an even window
  // end; that word then comes from SRAM as a word read would.
  if (in_sram(bus, even)) {
    w = sram_word(bus, even);
  } else if (even >= 0x400000 && even <= 0x7FFFFF && g_second_image) {
    w = second_image_word(even, true);
  } else {
    w = bus_peek16(bus, even);
  }
  return (a & 1) ? uint8_t(w) : uint8_t(w >> 8);
}

void bus_write16(BusIo* bus, uint32_t address, uint16_t value) {
  const uint32_t a = address & ADDR_MASK;
  // Order matters: RAM first, then SRAM so that an enabled window over ROM takes writes, then the
  // enable register, and only then are ROM addresses dropped.
  if (a >= 0xFF0000) {
    g_machine.m68k_ram[a & 0xFFFF] = uint8_t(value >> 8);
    g_machine.m68k_ram[(a + 1) & 0xFFFF] = uint8_t(value);
    return;
  }
  if (in_sram(bus, a)) {
    const uint32_t i = sram_index(bus, a);
    const uint32_t size = bus->sram_size ? bus->sram_size : 1;
    bus->sram[i] = uint8_t(value >> 8);
    bus->sram[((i + 1) % size) % SRAM_CAPACITY] = uint8_t(value);
    return;
  }
  if (a == 0xA130F0) {
    // Only bit 0 of the word is kept, as the SRAM enable.
    bus->sram_enabled = value & 1;
    return;
  }
  if (a <= 0x3FFFFF) return;
  if (a >= 0xC00000 && a <= 0xC0000F) {
    if (a <= 0xC00003) {
      vdp_write_data(bus->vdp, value);
    } else if (a <= 0xC00007) {
      vdp_write_control(bus->vdp, value);
    }
    // Any stall the VDP reports is charged to the 68000; writes to $C00008-$C0000F only reach this
    // check.
    const uint32_t stall = vdp_take_dma_stall();
    if (stall > 0) glue_charge_cycles(stall);
    return;
  }
  if (a >= 0xC00010 && a <= 0xC00017) {
    // The low byte of a word written to $C00010-$C00017 goes to the PSG.
    psg_write_68k(uint8_t(value));
    return;
  }
  if (a >= 0xA00000 && a <= 0xA0FFFF) {
    // A word written to Z80 RAM stores only its high byte at the addressed byte; the YM2612 ports
    // take the low byte.
    if ((a & 0xE000) == 0) {
      bus->z80_ram[a & 0x1FFF] = uint8_t(value >> 8);
    } else if (a >= 0xA04000 && a <= 0xA04003) {
      ym_write_68k(bus, a, uint8_t(value));
    }
    return;
  }
  if (a >= 0xA10000 && a <= 0xA1001F) {
    switch (a & 0x1E) {
      case 2: pad_data_write(bus, 0, uint8_t(value)); break;
      case 4: pad_data_write(bus, 1, uint8_t(value)); break;
      case 6: bus->port3_data = uint8_t(value); break;
      case 8: bus->port_ctrl[0] = uint8_t(value); break;
      case 10: bus->port_ctrl[1] = uint8_t(value); break;
      case 12: bus->port_ctrl[2] = uint8_t(value); break;
      default: break;
    }
    return;
  }
  if (a == 0xA11100) {
    // Bit 8 of the value is the bus request.
    bus->z80_busreq = (value >> 8) & 1;
    return;
  }
  if (a == 0xA11200) {
    const uint8_t n = (value >> 8) & 1;
    // Writing 0 while the reset was released records a pulse; this function only ever sets the
    // pulse flag.
    if (n == 0 && bus->z80_reset_released) bus->z80_reset_pulse = 1;
    bus->z80_reset_released = n;
    return;
  }
}

void bus_write8(BusIo* bus, uint32_t address, uint8_t value) {
  // RAM, Z80 RAM, the YM2612, the PSG's odd address and SRAM take bytes directly. Any other byte
  // is written as a word with the byte in both halves ($12 becomes $1212), so a handler taking
  // either half sees it.
  const uint32_t a = address & ADDR_MASK;
  if (a >= 0xFF0000) {
    g_machine.m68k_ram[a & 0xFFFF] = value;
    return;
  }
  if (a >= 0xA00000 && a <= 0xA0FFFF) {
    if ((a & 0xE000) == 0) {
      bus->z80_ram[a & 0x1FFF] = value;
    } else if (a >= 0xA04000 && a <= 0xA04003) {
      ym_write_68k(bus, a, value);
    }
    return;
  }
  if (a == 0xC00011) {
    psg_write_68k(value);
    return;
  }
  // Byte by byte, so a byte write never changes its neighbour.
  if (in_sram(bus, a)) {
    bus->sram[sram_index(bus, a)] = value;
    return;
  }
  if (a == 0xA130F0 || a == 0xA130F1) {
    bus->sram_enabled = value & 1;
    return;
  }
  bus_write16(bus, a & ~1u, uint16_t(value * 0x0101));
}

uint8_t io_read_pad(BusIo* bus, int port) {
  // With TH high a pad reads C, B and the four directions; with TH low it reads Start, A, Up and
  // Down. After three TH falls a six-button pad reads Mode and X/Y/Z with TH high. With TH low it
  // reads Start and A, with the low four bits clear at exactly three falls and set from four on.
  if (port < 0 || port > 1) return 0xFF;
  // Released buttons read 1.
  const uint32_t r = ~uint32_t(bus->pad_buttons[port]);
  // Puts a 1 at shift when the button in mask is released.
  auto bit = [r](uint32_t mask, int shift) { return uint8_t(((r & mask) ? 1 : 0) << shift); };
  const bool th = bus->pad_data[port] & 0x40;
  const uint8_t c = bus->pad_six_count[port];
  const bool six = bus->pad_six_button[port] == 1;
  if (th) {
    if (six && c >= 3)
      return uint8_t(0x40 | bit(PAD_C, 5) | bit(PAD_B, 4) | bit(PAD_MODE, 3) | bit(PAD_X, 2) | bit(PAD_Y, 1) |
                     bit(PAD_Z, 0));
    return uint8_t(0x40 | bit(PAD_C, 5) | bit(PAD_B, 4) | bit(PAD_RIGHT, 3) | bit(PAD_LEFT, 2) |
                   bit(PAD_DOWN, 1) | bit(PAD_UP, 0));
  }
  if (six && c == 3) return uint8_t(bit(PAD_START, 5) | bit(PAD_A, 4));
  if (six && c >= 4) return uint8_t(bit(PAD_START, 5) | bit(PAD_A, 4) | 0x0F);
  return uint8_t(bit(PAD_START, 5) | bit(PAD_A, 4) | bit(PAD_DOWN, 1) | bit(PAD_UP, 0));
}

// --- YM2612 status and timer B ---

void ym_timer_write(BusIo* bus, int port, uint8_t data, uint64_t now) {
  // Bringing the timer up to now first makes expiries before the write follow the old settings.
  timer_catch_up(bus, now);
  // Even ports latch a register address; data port 1 uses port 0's latch, and writes to port 3
  // only bring the timer up to date.
  if ((port & 1) == 0) {
    bus->ym_addr_latch[(port >> 1) & 1] = data;
    return;
  }
  if (port != 1) return;
  const uint8_t reg = bus->ym_addr_latch[0];
  if (reg == 0x26) {
    bus->ym_timer_b_value = data;
    // A period in master clocks: data $C0 gives (256 - 192) × 16,128 = 1,032,192.
    bus->ym_timer_b_period = uint64_t(256 - data) * YM_TIMER_B_UNIT;
  } else if (reg == 0x27) {
    // Bits 4 and 5 clear status flags 0 and 1. Setting bit 1 starts timer B a full period after
    // now; clearing it stops the timer and leaves its flag as it is.
    if (data & 0x10) bus->ym_status &= uint8_t(~0x01);
    if (data & 0x20) bus->ym_status &= uint8_t(~0x02);
    bus->ym_reg27 = data;
    if (data & 0x02) {
      // A start before any write to $26 has period 0, so the period is worked out from the stored
      // value, where 0 gives 256 units.
      if (bus->ym_timer_b_period == 0)
        bus->ym_timer_b_period = uint64_t(256 - bus->ym_timer_b_value) * YM_TIMER_B_UNIT;
      bus->ym_timer_b_running = 1;
      bus->ym_timer_b_next = now + bus->ym_timer_b_period;
    } else {
      bus->ym_timer_b_running = 0;
    }
  }
}

// --- The Z80's view ---

uint8_t z80_bus_read(BusIo* bus, uint16_t z) {
  if (z < 0x4000) return bus->z80_ram[z & 0x1FFF];
  // $4000-$5FFF read the YM2612 status after timer B is brought up to the frame clock; $6000-$7FFF
  // read $FF.
  if (z < 0x6000) {
    timer_catch_up(bus, absolute_time(machine_frame_clock()));
    return bus->ym_status;
  }
  if (z < 0x8000) return 0xFF;
  // The bank maps $8000-$FFFF onto 32 KB of the 68000 map: bank 2 and z = $8010 reach $010010.
  const uint32_t m = bus->z80_bank * 0x8000u + (z - 0x8000u);
  // The Z80's own RAM seen through the bank is read by byte, not through bus_read16.
  if (m >= 0xA00000 && m <= 0xA0FFFF && (m & 0xE000) == 0) return bus->z80_ram[m & 0x1FFF];
  if (in_sram(bus, m)) return sram_byte(bus, m);
  const uint16_t w = bus_read16(bus, m & ~1u);
  return (m & 1) ? uint8_t(w) : uint8_t(w >> 8);
}

void z80_bus_write(BusIo* bus, uint16_t z, uint8_t v) {
  if (z < 0x4000) {
    bus->z80_ram[z & 0x1FFF] = v;
    return;
  }
  if (z < 0x6000) {
    const uint32_t t = machine_frame_clock();
    const int port = z & 3;
    ym_timer_write(bus, port, v, absolute_time(t));
    chip_write_pc = block_of(bus)->z80.pc;
    evq_push(t, uint8_t(port), v);
    return;
  }
  if (z <= 0x60FF) {
    // Each write shifts bit 0 of the value into bit 8 of the 9-bit bank, so nine writes set a new
    // bank: a 1 followed by eight 0s gives bank 1.
    bus->z80_bank = (uint32_t(v & 1) << 8 | bus->z80_bank >> 1) & 0x1FF;
    return;
  }
  if (z == 0x7F11) {
    chip_write_pc = block_of(bus)->z80.pc;
    evq_push(machine_frame_clock(), PORT_PSG, v);
    return;
  }
  // Writes to $6100-$7FFF other than $7F11 are dropped; the bank window writes bytes into the
  // 68000 map.
  if (z >= 0x8000) bus_write8(bus, bus->z80_bank * 0x8000u + (z - 0x8000u), v);
}

Z80FastMem z80_ram_page(BusIo* bus) { return Z80FastMem{bus->z80_ram, 0x4000, 0x1FFF}; }

uint8_t z80_mem_read_cb(void* user, uint16_t address) { return z80_bus_read(static_cast<BusIo*>(user), address); }
void z80_mem_write_cb(void* user, uint16_t address, uint8_t value) {
  z80_bus_write(static_cast<BusIo*>(user), address, value);
}
// The port address is B × 256 + port, so an OUT with B = $7F and port $11 reaches the PSG like a
// memory write to $7F11.
uint8_t z80_port_in_cb(Z80State* z80, uint8_t port) {
  return z80_bus_read(static_cast<BusIo*>(z80->user), uint16_t(z80->b << 8 | port));
}
void z80_port_out_cb(Z80State* z80, uint8_t port, uint8_t value) {
  z80_bus_write(static_cast<BusIo*>(z80->user), uint16_t(z80->b << 8 | port), value);
}

// --- Cartridge SRAM ---

namespace {
// start < end rejects an empty or reversed window, and one larger than SRAM_CAPACITY is ignored;
// either way any earlier window stays.
void sram_configure(BusIo* bus, uint32_t start, uint32_t end) {
  // 64-bit size: a window spanning the whole 32-bit range must not wrap to 0.
  const uint64_t size = uint64_t(end) - start + 1;
  if (start < end && size <= SRAM_CAPACITY) {
    bus->sram_present = 1;
    bus->sram_start = start;
    bus->sram_end = end;
    bus->sram_size = uint32_t(size);
  }
}
uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
}  // namespace

void bus_sram_from_header(BusIo* bus) {
  const uint8_t* rom = g_machine.rom_image;
  // With 'R' and 'A' at $1B0, the window comes from the big-endian words at $1B4 and $1B8, with
  // the start forced even.
  if (rom[0x1B0] != 'R' || rom[0x1B1] != 'A') return;
  sram_configure(bus, be32(rom + 0x1B4) & ~1u, be32(rom + 0x1B8));
}

void bus_sram_set_range(BusIo* bus, uint32_t start, uint32_t end) {
  // A window already present wins, and a start of 0 is taken as no range.
  if (bus->sram_present || start == 0) return;
  sram_configure(bus, start, end);
}

uint8_t* bus_sram_data(BusIo* bus) { return bus->sram; }
// 0 while no window is configured, whatever sram_size holds.
uint32_t bus_sram_size(const BusIo* bus) { return bus->sram_present ? bus->sram_size : 0; }
