/*
 * Backs the adapter tests with a minimal bus over the machine's ROM image and work RAM, direct
 * pokes for setting up memory, a recorder for published JSON, and a fixture that resets CPU,
 * memory, widescreen and cheat state before each test. Bus reads and the get helpers share one
 * byte reader. Bus writes reach only RAM, while put8 can also patch the ROM image.
 * make_tiled_scene writes a complete stage layout through these pokes.
 */
#include "adapter_test_support.h"

#include <cstring>

#include "runtime/adapter/cheats.h"
#include "runtime/adapter/mods.h"
#include "runtime/exec/dispatch.h"
#include "runtime/exec/glue.h"
#include "runtime/hardware/bus.h"

// ---- A bus for the execution core: ROM and work RAM only -------------------
namespace {
namespace VXM_TEST_FILE {
std::vector<std::string> g_json;

// Addresses wrap to 24 bits. RAM at $FF0000 and above is indexed by the low 16 bits, and anything
// between ROM and RAM reads as $FF.
uint8_t bus_byte(uint32_t a) {
  a &= 0xFFFFFF;
  if (a < ROM_IMAGE_SIZE) return g_machine.rom_image[a];
  if (a >= 0xFF0000) return g_machine.m68k_ram[a & 0xFFFF];
  return 0xFF;
}
}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

BusIo* const g_bus = nullptr;  // the functions below ignore the object
// Big-endian: the byte at a is the high half.
uint16_t bus_peek16(BusIo*, uint32_t a) { return static_cast<uint16_t>(bus_byte(a) << 8 | bus_byte(a + 1)); }
uint8_t bus_peek8(BusIo*, uint32_t a) { return bus_byte(a); }
uint16_t bus_read16(BusIo* b, uint32_t a) { return bus_peek16(b, a); }
uint8_t bus_read8(BusIo*, uint32_t a) { return bus_byte(a); }
// Writes below $FF0000 are dropped, so code run through the bus cannot alter the ROM image.
void bus_write16(BusIo*, uint32_t a, uint16_t v) {
  if ((a & 0xFFFFFF) >= 0xFF0000) {
    g_machine.m68k_ram[a & 0xFFFF] = static_cast<uint8_t>(v >> 8);
    g_machine.m68k_ram[(a + 1) & 0xFFFF] = static_cast<uint8_t>(v);
  }
}
void bus_write8(BusIo*, uint32_t a, uint8_t v) {
  if ((a & 0xFFFFFF) >= 0xFF0000) g_machine.m68k_ram[a & 0xFFFF] = v;
}

// ---- Session host services ---------------------------------------------------
uint32_t session_frame_stamp() { return 0; }
void session_publish_json(const char* text) { g_json.emplace_back(text ? text : ""); }

std::vector<std::string>& published_json() { return g_json; }

void put8(uint32_t address, uint8_t v) {
  address &= 0xFFFFFF;
  if (address >= 0xFF0000) {
    g_machine.m68k_ram[address & 0xFFFF] = v;
  } else if (address < ROM_IMAGE_SIZE) {
    g_machine.rom_image[address] = v;
  }
}
void put16(uint32_t address, uint16_t v) {
  put8(address, static_cast<uint8_t>(v >> 8));
  put8(address + 1, static_cast<uint8_t>(v));
}
// Stores big-endian, so put32(a, 0x020000) writes 00 02 00 00.
void put32(uint32_t address, uint32_t v) {
  put16(address, static_cast<uint16_t>(v >> 16));
  put16(address + 2, static_cast<uint16_t>(v));
}
uint8_t get8(uint32_t address) { return bus_byte(address); }
uint16_t get16(uint32_t address) { return static_cast<uint16_t>(get8(address) << 8 | get8(address + 1)); }

// cheats_clear leaves the start stage alone, so it is set back to 1 here by hand.
void AdapterTest::SetUp() {
  std::memset(static_cast<void*>(&g_machine.cpu), 0, sizeof g_machine.cpu);
  std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
  std::memset(g_machine.rom_image, 0, 0x100000);
  widescreen_state_init();
  cheats_clear();
  cheat_start_stage = 1;
  mods_error_text[0] = '\0';
  glue_set_write_observer(nullptr);
  g_json.clear();
}

void AdapterTest::TearDown() {
  glue_set_write_observer(nullptr);
  dispatch_set_table(nullptr, 0);
}

// Column 0 of every layout row holds block 63, and other columns hold their own number. Block b is
// 32 bytes at 0x030000 + 32 * b, so block 6 fills its words with 6 | 2 << 13 = 0x4006.
void make_tiled_scene(int cx, int cy, int limit_lo, int limit_hi, int lcm) {
  put16(ram::game_mode, 4);
  put16(ram::scroll_geometry, 4);
  put16(ram::stage_id, 0x2C);
  put16(ram::camera_x, static_cast<uint16_t>(cx));
  put16(ram::camera_y, static_cast<uint16_t>(cy));
  put16(ram::layout_masks, 0x07FF);
  put16((ram::layout_masks + 2), 0x00FF);
  put16(ram::scroll_max_x, static_cast<uint16_t>(lcm));
  put16(ram::layout_row_step, 64);
  put32(ram::layout_ptr, 0x020000);
  put32(ram::block_defs_ptr, 0x030000);
  put16(ram::camera_limits, static_cast<uint16_t>(limit_lo));
  put16((ram::camera_limits + 2), static_cast<uint16_t>(limit_hi));
  for (int row = 0; row < 8; ++row)
    for (int col = 0; col < 64; ++col) put8(0x020000 + row * 64 + col, static_cast<uint8_t>(col == 0 ? 63 : col));
  // Block b: its 16 cell words name tile b with palette line (b & 3).
  for (int b = 0; b < 64; ++b)
    for (int k = 0; k < 16; ++k) put16(0x030000 + 32 * b + 2 * k, static_cast<uint16_t>(b | (b & 3) << 13));
}
