// A bus double for benchmarks of translated game code: it serves the ROM
// image and work RAM only (device accesses read 0 and write nowhere), with
// helpers that put big-endian values in both. Include it in one source of a
// benchmark program: it defines the bus entry points.
#pragma once
#include <cstdint>

#include "runtime/exec/machine.h"
#include "runtime/hardware/bus.h"

struct BusIo {};
namespace bench_bus {
inline BusIo g_rom_ram_bus;
}
BusIo* const g_bus = &bench_bus::g_rom_ram_bus;

uint8_t bus_read8(BusIo*, uint32_t a) {
  a &= 0xFFFFFF;
  if (a < ROM_IMAGE_SIZE) return g_machine.rom_image[a];
  if (a >= 0xFF0000) return g_machine.m68k_ram[a & 0xFFFF];
  return 0;
}
uint16_t bus_read16(BusIo* b, uint32_t a) {
  return static_cast<uint16_t>((bus_read8(b, a) << 8) | bus_read8(b, a + 1));
}
uint16_t bus_peek16(BusIo* b, uint32_t a) { return bus_read16(b, a); }
uint8_t bus_peek8(BusIo* b, uint32_t a) { return bus_read8(b, a); }
void bus_write8(BusIo*, uint32_t a, uint8_t v) {
  a &= 0xFFFFFF;
  if (a >= 0xFF0000) g_machine.m68k_ram[a & 0xFFFF] = v;
}
void bus_write16(BusIo* b, uint32_t a, uint16_t v) {
  bus_write8(b, a, static_cast<uint8_t>(v >> 8));
  bus_write8(b, a + 1, static_cast<uint8_t>(v));
}

namespace bench_bus {
inline void rom16(uint32_t a, uint32_t v) {
  g_machine.rom_image[a] = static_cast<uint8_t>(v >> 8);
  g_machine.rom_image[a + 1] = static_cast<uint8_t>(v);
}
inline void rom32(uint32_t a, uint32_t v) {
  rom16(a, v >> 16);
  rom16(a + 2, v);
}
inline void ram16(uint32_t a, uint32_t v) {
  g_machine.m68k_ram[a & 0xFFFF] = static_cast<uint8_t>(v >> 8);
  g_machine.m68k_ram[(a + 1) & 0xFFFF] = static_cast<uint8_t>(v);
}
inline void ram32(uint32_t a, uint32_t v) {
  ram16(a, v >> 16);
  ram16(a + 2, v);
}
inline uint32_t ram32(uint32_t a) {
  const uint8_t* p = g_machine.m68k_ram + (a & 0xFFFF);
  return static_cast<uint32_t>(p[0] << 24 | p[1] << 16 | p[2] << 8 | p[3]);
}
}  // namespace bench_bus
