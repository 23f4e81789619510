// The bus I/O object's 68000 access operations, as the execution core calls them.
// Defined by the console hardware; the object itself lives in the ChipBlock.
#pragma once
#include <cstdint>

#include "runtime/hardware/z80/z80.h"

struct BusIo;

// The bus object every 68000 access goes to (the ChipBlock's).
extern BusIo* const g_bus;

uint16_t bus_read16(BusIo* bus, uint32_t address);
uint8_t bus_read8(BusIo* bus, uint32_t address);
uint16_t bus_peek16(BusIo* bus, uint32_t address);
uint8_t bus_peek8(BusIo* bus, uint32_t address);
void bus_write16(BusIo* bus, uint32_t address, uint16_t value);
void bus_write8(BusIo* bus, uint32_t address, uint8_t value);

// Zero the object, link it to the block's VDP, version $80.
void bus_init(BusIo* bus);

// Pads: the value of a pad data port (port 0 or 1).
uint8_t io_read_pad(BusIo* bus, int port);
// Pad button bits (set = pressed).
enum : uint16_t {
  PAD_UP = 0x001, PAD_DOWN = 0x002, PAD_LEFT = 0x004, PAD_RIGHT = 0x008,
  PAD_B = 0x010, PAD_C = 0x020, PAD_A = 0x040, PAD_START = 0x080,
  PAD_X = 0x100, PAD_Y = 0x200, PAD_Z = 0x400, PAD_MODE = 0x800,
};

// The Z80's memory map and its port callbacks (port address B * 256 + port).
uint8_t z80_bus_read(BusIo* bus, uint16_t address);
void z80_bus_write(BusIo* bus, uint16_t address, uint8_t value);
uint8_t z80_mem_read_cb(void* user, uint16_t address);
void z80_mem_write_cb(void* user, uint16_t address, uint8_t value);
uint8_t z80_port_in_cb(Z80State* z80, uint8_t port);
void z80_port_out_cb(Z80State* z80, uint8_t port, uint8_t value);
// The part of that map the Z80 core may serve directly: its RAM below $4000
// (8 KB seen twice), which the callbacks only store and load.
Z80FastMem z80_ram_page(BusIo* bus);

// YM2612 status emulation: sees every YM2612 write (port 0-3) at absolute
// master clock `now` before it is queued.
void ym_timer_write(BusIo* bus, int port, uint8_t data, uint64_t now);
// Absolute master clock of the timer: frames completed x 896,040 + frame time.
constexpr uint64_t YM_FRAME_CLOCKS = 896040;
constexpr uint64_t YM_TIMER_B_UNIT = 16128;

// Cartridge SRAM window.
void bus_sram_from_header(BusIo* bus);
void bus_sram_set_range(BusIo* bus, uint32_t start, uint32_t end);
uint8_t* bus_sram_data(BusIo* bus);
uint32_t bus_sram_size(const BusIo* bus);

// Optional second cartridge image at $400000-$7FFFFF (null: none).
void bus_set_second_image(const uint8_t* data, uint32_t size);

// Program counter of the writer of the chip write being queued ($FFFF: 68000).
extern uint32_t chip_write_pc;
