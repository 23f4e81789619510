/*
 * Serves the bus calls of the core from one file-local BusIo, reached through g_bus and
 * test_bus(). Reads return ROM bytes below ROM_IMAGE_SIZE, work RAM from $FF0000 indexed by the
 * low 16 bits, Z80 RAM in the 8 KB at $A00000, and $FF anywhere else. Writes reach only work RAM
 * and Z80 RAM. Each read and write call, but not the peeks, is noted in the log while logging is
 * on, before any write takes effect.
 */
#include "test_bus.h"

#include <cstring>

#include "runtime/exec/machine.h"

namespace {
namespace VXM_TEST_FILE {
BusIo g_test_bus_object{};

uint8_t read_byte(uint32_t a) {
  // Addresses are cut to 24 bits, so $FFFF8110 reaches work RAM offset $8110.
  a &= 0xFFFFFF;
  if (a < ROM_IMAGE_SIZE) return g_machine.rom_image[a];
  if (a >= 0xFF0000) return g_machine.m68k_ram[a & 0xFFFF];
  if ((a & 0xFFE000) == 0xA00000) return g_test_bus_object.z80_ram[a & 0x1FFF];
  return 0xFF;
}

void write_byte(uint32_t a, uint8_t v) {
  a &= 0xFFFFFF;
  if (a >= 0xFF0000) g_machine.m68k_ram[a & 0xFFFF] = v;
  else if ((a & 0xFFE000) == 0xA00000) g_test_bus_object.z80_ram[a & 0x1FFF] = v;
}

void note(char op, uint32_t a, uint32_t v) {
  if (g_test_bus_object.logging) g_test_bus_object.log.push_back({op, a, v});
}
}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

BusIo* const g_bus = &g_test_bus_object;

void test_bus_reset(bool logging) {
  std::memset(g_test_bus_object.z80_ram, 0, sizeof g_test_bus_object.z80_ram);
  g_test_bus_object.busreq_word = 0;
  g_test_bus_object.log.clear();
  g_test_bus_object.logging = logging;
}

BusIo& test_bus() { return g_test_bus_object; }

uint16_t bus_peek16(BusIo*, uint32_t a) {
  // The bus-request register answers busreq_word as a whole word. Any other word is two byte
  // reads, high byte first.
  if ((a & 0xFFFFFF) == 0xA11100) return g_test_bus_object.busreq_word;
  return static_cast<uint16_t>((read_byte(a) << 8) | read_byte(a + 1));
}
uint8_t bus_peek8(BusIo*, uint32_t a) { return read_byte(a); }
uint16_t bus_read16(BusIo* b, uint32_t a) {
  uint16_t v = bus_peek16(b, a);
  note('r', a, v);
  return v;
}
uint8_t bus_read8(BusIo*, uint32_t a) {
  uint8_t v = read_byte(a);
  note('b', a, v);
  return v;
}
void bus_write16(BusIo*, uint32_t a, uint16_t v) {
  note('W', a, v);
  // A word written into Z80 RAM stores only its high byte, at the given address.
  if ((a & 0xFFE000) == 0xA00000) {
    write_byte(a, static_cast<uint8_t>(v >> 8));
    return;
  }
  write_byte(a, static_cast<uint8_t>(v >> 8));
  write_byte(a + 1, static_cast<uint8_t>(v));
}
void bus_write8(BusIo*, uint32_t a, uint8_t v) {
  note('B', a, v);
  write_byte(a, v);
}
