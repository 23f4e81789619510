/*
 * Stands in for the game's hardware and harness so tests can run translated 68000 routines and
 * check their effects. The fake bus serves ROM and work RAM straight from g_machine and routes
 * other addresses to fake VDP, I/O, bus-request and Z80 memory, logging each device access into
 * the shared FakeDevices log. GameTest::SetUp resets the runtime, the devices and every global
 * here, then registers this file's miss, illegal-instruction and watchdog hooks. A test adds
 * routines and stubs, calls install() to put a sorted copy of the table in force, then drives code
 * with call(), call_exception() or start_on_fiber() plus run_slices_until(). Faults raised inside
 * a fixture call throw CallStop, which guarded_dispatch catches so the test fails with a message
 * instead of the process ending.
 */
#include "game_fixture.h"

#include <gtest/gtest-spi.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fstream>
#include <iterator>
#include <set>
#include <utility>

#include "game/common/slots.h"
#include "runtime/exec/crash_report.h"
#include "runtime/exec/fiber.h"
#include "runtime/exec/interp_seam.h"
#include "runtime/exec/translated.h"
#include "runtime/hardware/bus.h"

// ---- Bus double ---------------------------------------------------------------
struct BusIo {
  FakeDevices dev;
};

namespace {
// The single device state behind g_bus; every bus function below ignores its BusIo argument and
// works on this object.
BusIo g_fake_bus{};

FakeDevices& dev() { return g_fake_bus.dev; }

// Callers mask addresses to 24 bits first, so RAM is the top 64 KiB window from $FF0000.
bool is_rom(uint32_t a) { return a < ROM_IMAGE_SIZE; }
bool is_ram(uint32_t a) { return a >= 0xFF0000; }
// An 8 KiB window: $A01234 & $FFE000 gives $A00000, while $A02000 does not match.
bool is_z80(uint32_t a) { return (a & 0xFFE000) == 0xA00000; }

// Maps a data or control address to port index 0, 1 or 2; any other address gives -1, which
// callers treat as not an I/O port.
int io_port_of(uint32_t a) {
  // Data ports $A10003/5/7, control ports $A10009/B/D.
  switch (a) {
    case 0xA10003: case 0xA10009: return 0;
    case 0xA10005: case 0xA1000B: return 1;
    case 0xA10007: case 0xA1000D: return 2;
    default: return -1;
  }
}

// is_vdp_port covers the whole $C00000-$C0001F range, while the three decoders below each match a
// mirrored group: data $C00000-3, control $C00004-7, HV $C00008-F.
bool is_vdp_port(uint32_t a) { return a >= 0xC00000 && a <= 0xC0001F; }
bool is_vdp_data(uint32_t a) { return (a & 0xFFFFFC) == 0xC00000; }
bool is_vdp_control(uint32_t a) { return (a & 0xFFFFFC) == 0xC00004; }
bool is_vdp_hv(uint32_t a) { return (a & 0xFFFFF8) == 0xC00008; }

// ---- VDP memories -------------------------------------------------------------
// The command's CD3-CD0: which memory the data port reads or writes.
enum : uint8_t { VRAM_READ = 0x0, VRAM_WRITE = 0x1, CRAM_WRITE = 0x3, VSRAM_READ = 0x4, VSRAM_WRITE = 0x5,
                 CRAM_READ = 0x8 };

// Keeps a two-word command latch; the register-write test is made only on a first word, so a
// second word with its top bits 10 still completes the command.
void vdp_control_write(uint16_t v) {
  FakeDevices& d = dev();
  if (d.vdp_second_word) {
    d.vdp_second_word = false;
    // The second word supplies code bits 5-2 from its bits 7-4 and address bits 15-14 from its
    // bits 1-0, keeping what the first word set.
    d.vdp_code = static_cast<uint8_t>((d.vdp_code & 0x03) | ((v >> 2) & 0x3C));
    d.vdp_address = (d.vdp_address & 0x3FFF) | ((v & 3u) << 14);
    return;
  }
  // Register write: 0x8F02 stores 0x02 in register 15, the auto-increment that vdp_step adds after
  // each data access.
  if ((v & 0xC000) == 0x8000) {
    d.vdp_regs[(v >> 8) & 0x1F] = static_cast<uint8_t>(v);
    return;
  }
  // First word: its top two bits become code bits 1-0 and its low 14 bits the address, so 0x4000
  // then 0x0000 selects VRAM_WRITE at 0, and 0xC000 then 0x0000 selects CRAM_WRITE at 0.
  d.vdp_second_word = true;
  d.vdp_code = static_cast<uint8_t>((d.vdp_code & 0x3C) | (v >> 14));
  d.vdp_address = (d.vdp_address & 0xC000) | (v & 0x3FFFu);
}

// The address wraps at 64 KiB: $FFFE plus an increment of 2 gives $0000.
void vdp_step() {
  FakeDevices& d = dev();
  d.vdp_address = (d.vdp_address + d.vdp_regs[15]) & 0xFFFF;
}

// Any data access cancels a pending second command word; only the low four code bits choose the
// memory.
void vdp_data_write(uint16_t v) {
  FakeDevices& d = dev();
  d.vdp_second_word = false;
  uint32_t a = d.vdp_address;
  switch (d.vdp_code & 0x0F) {
    case VRAM_WRITE: {
      // An odd address stores the word with its bytes swapped.
      uint32_t e = a & 0xFFFE;
      // At a=3 with v=0x1234, vram[2] gets 0x34 and vram[3] gets 0x12; at a=2 they get 0x12 and
      // 0x34.
      d.vram[e] = static_cast<uint8_t>((a & 1) ? v : v >> 8);
      d.vram[e + 1] = static_cast<uint8_t>((a & 1) ? v >> 8 : v);
      break;
    }
    // CRAM holds 64 entries; the word index wraps and only the bits under 0x0EEE are kept.
    case CRAM_WRITE: d.cram[(a >> 1) & 0x3F] = static_cast<uint16_t>(v & 0x0EEE); break;
    case VSRAM_WRITE:
      // VSRAM holds 40 entries; indices 40-63 are dropped on write and read back as 0.
      if (((a >> 1) & 0x3F) < 40) d.vsram[(a >> 1) & 0x3F] = static_cast<uint16_t>(v & 0x07FF);
      break;
    default: break;  // a read command: the write goes nowhere
  }
  vdp_step();
}

// Reads come from the memory chosen by the command code, then the address advances like a write
// does.
uint16_t vdp_data_read() {
  FakeDevices& d = dev();
  d.vdp_second_word = false;
  uint32_t a = d.vdp_address;
  uint16_t v = 0;
  switch (d.vdp_code & 0x0F) {
    case VRAM_READ: v = fake_vram16(a); break;
    case CRAM_READ: v = d.cram[(a >> 1) & 0x3F]; break;
    case VSRAM_READ: v = ((a >> 1) & 0x3F) < 40 ? d.vsram[(a >> 1) & 0x3F] : 0; break;
    default: break;  // a write command: nothing to read
  }
  vdp_step();
  return v;
}

// V counter in the high byte and H counter in the low byte.
uint16_t hv_counter() {
  const FakeDevices& d = dev();
  return static_cast<uint16_t>((d.v_counter << 8) | d.h_counter);
}

// One status read: busy (bit 1) for the first vdp_busy_reads of them. It
// also ends a command waiting for its second word.
uint16_t vdp_status_read() {
  // Any status read also drops a half-given command, so the next control word starts a new one.
  FakeDevices& d = dev();
  d.vdp_second_word = false;
  uint16_t s = d.vdp_status;
  if (d.vdp_busy_reads > 0) {
    d.vdp_busy_reads -= 1;
    s |= 2;
  }
  return s;
}

// Byte reads for the device addresses; the order of tests matters because the control-port ranges
// overlap.
uint8_t device_read8(uint32_t a) {
  FakeDevices& d = dev();
  if (is_z80(a)) return d.z80_ram[a & 0x1FFF];
  if (a == 0xA11100) {
    // Returns scripted values in order from busreq_reads; after the eighth read every read gives
    // 0, while the count keeps rising so a test can see how often the code polled.
    uint8_t v = d.busreq_read_count < 8 ? static_cast<uint8_t>(d.busreq_reads[d.busreq_read_count]) : 0;
    d.busreq_read_count += 1;
    return v;
  }
  // TH is bit 6 of the byte last written to port 1's data address.
  if (a == 0xA10003) return fake_pad_port(d.pad1_buttons, d.io_data_th[0] & 0x40);
  if (a == 0xA10005 || a == 0xA10007) return 0x7F;
  // Only odd addresses reach this line, so io_port_of always finds a port here; the even halves
  // fall to the next test.
  if (a >= 0xA10009 && a <= 0xA1000D && (a & 1)) return d.io_ctrl[io_port_of(a)];
  if (a >= 0xA10008 && a <= 0xA1000C) return 0;  // even halves of the control words
  // The version byte answers at both $A10000 and $A10001.
  if (a == 0xA10000 || a == 0xA10001) return d.version;
  uint16_t w;
  if (is_vdp_control(a)) w = vdp_status_read();
  else if (is_vdp_data(a)) w = vdp_data_read();
  else if (is_vdp_hv(a)) w = hv_counter();
  else return 0xFF;
  // A byte read of a VDP port takes the high byte at an even address and the low byte at an odd
  // one, and still has the word read's side effects, such as advancing the data address.
  return (a & 1) ? static_cast<uint8_t>(w) : static_cast<uint8_t>(w >> 8);
}

// Byte writes to devices; writes to addresses matched by no test here are dropped.
void device_write8(uint32_t a, uint8_t v) {
  FakeDevices& d = dev();
  if (is_z80(a)) {
    d.z80_ram[a & 0x1FFF] = v;
    return;
  }
  // A byte written to a VDP port arrives as a word of that byte twice.
  if (is_vdp_data(a)) {
    // 0xAB becomes 0xABAB, so a byte write to the data port stores the same byte in both halves.
    vdp_data_write(static_cast<uint16_t>(v * 0x0101));
    return;
  }
  if (is_vdp_control(a)) {
    vdp_control_write(static_cast<uint16_t>(v * 0x0101));
    return;
  }
  // Control addresses are the odd ones from $A10009; lower port addresses are the data ports
  // holding TH.
  int port = io_port_of(a);
  if (port >= 0) {
    if (a >= 0xA10009) d.io_ctrl[port] = v;
    else d.io_data_th[port] = v;
  }
}

// Appends one entry to the device log that tests compare against.
void note(char op, uint32_t a, uint32_t v) { dev().log.push_back({op, a, v}); }

// A long write reaches the bus as two word writes after one counted access;
// at a VDP port the log keeps it as one 'L' entry.
size_t g_long_entry = SIZE_MAX;  // the log entry of the long write's first word
// Compared with the ring's access total so that the second word is merged only into the same long
// write's entry.
uint64_t g_long_access = 0;      // the counted access it belongs to
// Returns the most recent entry of the runtime's bus ring, or null before any access has been
// counted.
const BusRingEntry* last_access() {
  const ExecState& e = g_exec;
  if (e.bus_access_total == 0) return nullptr;
  return &e.bus_ring[(e.bus_ring_index - 1) % BUS_RING_SIZE];
}
// Logs a word write, folding the two halves of a long write to a VDP port into one 'L' entry.
void note_word_write(uint32_t a, uint16_t v) {
  FakeDevices& d = dev();
  const BusRingEntry* r = last_access();
  bool in_long = r && r->kind == BUS_W32 && is_vdp_port(a);
  // move.l #$40000003,$C00004 first writes $4000 at $C00004: this logs 'L' $40000000 and remembers
  // the entry and the access count.
  if (in_long && r->address == a) {
    note('L', a, static_cast<uint32_t>(v) << 16);
    g_long_entry = d.log.size() - 1;
    g_long_access = g_exec.bus_access_total;
    return;
  }
  // The second half, $0003 at $C00006, is ORed into that entry, giving $40000003, provided the
  // same counted access is still in progress and the entry still holds the first half's address.
  if (in_long && ((r->address + 2) & 0xFFFFFF) == a && g_long_entry < d.log.size() &&
      g_long_access == g_exec.bus_access_total && d.log[g_long_entry].address == r->address) {
    d.log[g_long_entry].value |= v;
    g_long_entry = SIZE_MAX;
    return;
  }
  // Everything else, including a long write to a non-VDP device, is logged as word writes.
  note('W', a, v);
}
}  // namespace

// The bus handle the runtime is given; it points at the one fake bus above.
BusIo* const g_bus = &g_fake_bus;

// Lets gtest print a DevAccess in failure messages, e.g. "W $C00004 = $8F02".
void PrintTo(const DevAccess& a, std::ostream* os) {
  char text[40];
  std::snprintf(text, sizeof text, "%c $%06X = $%X", a.op, a.address, a.value);
  *os << text;
}

FakeDevices& fake_devices() { return g_fake_bus.dev; }

// Puts every device field back to its starting value between tests.
void fake_devices_reset() {
  FakeDevices& d = dev();
  std::memset(d.z80_ram, 0, sizeof d.z80_ram);
  std::memset(d.busreq_reads, 0, sizeof d.busreq_reads);
  d.busreq_read_count = 0;
  d.vdp_status = 0x3400;
  d.vdp_busy_reads = 0;
  std::memset(d.io_ctrl, 0, sizeof d.io_ctrl);
  std::memset(d.io_data_th, 0, sizeof d.io_data_th);
  d.pad1_buttons = 0;
  d.version = 0x80;
  d.v_counter = 0;
  d.h_counter = 0;
  std::memset(d.vram, 0, sizeof d.vram);
  std::memset(d.cram, 0, sizeof d.cram);
  std::memset(d.vsram, 0, sizeof d.vsram);
  std::memset(d.vdp_regs, 0, sizeof d.vdp_regs);
  d.vdp_address = 0;
  d.vdp_code = 0;
  d.vdp_second_word = false;
  d.log.clear();
  // Forgetting the pending entry keeps a later long write from merging into an entry of a cleared
  // log.
  g_long_entry = SIZE_MAX;
}

// Big-endian: an odd address reads the word at the even address below it.
uint16_t fake_vram16(uint32_t a) {
  const FakeDevices& d = dev();
  uint32_t e = a & 0xFFFE;
  return static_cast<uint16_t>((d.vram[e] << 8) | d.vram[e + 1]);
}

// Splits each 'L' entry into its two word writes so a test can compare logs without caring how the
// code sized its writes: 'L' $C00004 = $40000003 gives 'W' $C00004 = $4000 and 'W' $C00006 =
// $0003.
std::vector<DevAccess> log_words(const std::vector<DevAccess>& log) {
  std::vector<DevAccess> out;
  for (const DevAccess& a : log) {
    if (a.op == 'L') {
      out.push_back({'W', a.address, a.value >> 16});
      out.push_back({'W', (a.address + 2) & 0xFFFFFF, a.value & 0xFFFF});
    } else {
      out.push_back(a);
    }
  }
  return out;
}

// Port bits are active low: with no buttons held, TH high gives 0x7F and TH low gives 0x33.
uint8_t fake_pad_port(uint16_t buttons, bool th_high) {
  // 3-button protocol, 0 = pressed. TH high: C B Right Left Down Up;
  // TH low: Start A 0 0 Down Up.
  uint8_t pressed;
  if (th_high) {
    pressed = static_cast<uint8_t>(buttons & 0x3F);
    return static_cast<uint8_t>(0x40 | (~pressed & 0x3F));
  }
  // Up and Down stay in bits 0-1; A moves to bit 4 and Start to bit 5, so bits 2-3 and bit 6 read
  // as 0 in this phase.
  pressed = static_cast<uint8_t>(buttons & (PAD_UP | PAD_DOWN));
  if (buttons & PAD_A) pressed |= 0x10;
  if (buttons & PAD_START) pressed |= 0x20;
  return static_cast<uint8_t>(~pressed & 0x33);
}

// Reads ROM or RAM with no side effects and no log entry; any other address reads as 0.
uint16_t bus_peek16(BusIo*, uint32_t a) {
  a &= 0xFFFFFF;
  if (is_rom(a)) return static_cast<uint16_t>((g_machine.rom_image[a] << 8) | g_machine.rom_image[a + 1]);
  if (is_ram(a)) return static_cast<uint16_t>((ram8(a) << 8) | ram8(a + 1));
  return 0;
}
uint8_t bus_peek8(BusIo*, uint32_t a) {
  a &= 0xFFFFFF;
  if (is_rom(a)) return g_machine.rom_image[a];
  if (is_ram(a)) return ram8(a);
  return 0;
}
// Word reads from devices are logged as 'r'; ROM and RAM reads are not logged.
uint16_t bus_read16(BusIo* b, uint32_t a) {
  a &= 0xFFFFFF;
  if (is_rom(a) || is_ram(a)) return bus_peek16(b, a);
  uint16_t v;
  if (is_vdp_control(a)) {
    v = vdp_status_read();
  } else if (is_vdp_data(a)) {
    v = vdp_data_read();
  } else if (is_vdp_hv(a)) {
    v = hv_counter();
  } else if (a == 0xA11100) {
    v = static_cast<uint16_t>(device_read8(a) << 8);
  } else if (is_z80(a)) {
    uint8_t z = device_read8(a);
    v = static_cast<uint16_t>((z << 8) | z);
  } else {
    // Other devices are read as two byte reads, high byte first, each with its own side effects.
    v = static_cast<uint16_t>((device_read8(a) << 8) | device_read8(a + 1));
  }
  // The log keeps the word read once, not the two byte reads behind it.
  note('r', a, v);
  return v;
}
// Byte reads from devices are logged as 'b'.
uint8_t bus_read8(BusIo*, uint32_t a) {
  a &= 0xFFFFFF;
  if (is_rom(a) || is_ram(a)) return bus_peek8(nullptr, a);
  uint8_t v = device_read8(a);
  note('b', a, v);
  return v;
}
// ROM writes are dropped without a log entry; RAM writes change g_machine directly.
void bus_write16(BusIo*, uint32_t a, uint16_t v) {
  a &= 0xFFFFFF;
  if (is_ram(a)) {
    ram_w16(a, v);
    return;
  }
  if (is_rom(a)) return;
  // Logging comes before the device is changed, and happens for every non-memory address, even
  // ones no device answers.
  note_word_write(a, v);
  // Only the high byte reaches Z80 RAM.
  if (is_z80(a)) {
    device_write8(a, static_cast<uint8_t>(v >> 8));
    return;
  }
  if (is_vdp_data(a)) {
    vdp_data_write(v);
    return;
  }
  if (is_vdp_control(a)) {
    vdp_control_write(v);
    return;
  }
  // A word write to $A10008 sends $A10008 (ignored) the high byte and control port 0 at $A10009
  // the low byte.
  device_write8(a, static_cast<uint8_t>(v >> 8));
  device_write8(a + 1, static_cast<uint8_t>(v));
}
// Byte writes to devices are logged as 'B'.
void bus_write8(BusIo*, uint32_t a, uint8_t v) {
  a &= 0xFFFFFF;
  if (is_ram(a)) {
    ram_w8(a, v);
    return;
  }
  if (is_rom(a)) return;
  note('B', a, v);
  device_write8(a, v);
}

// ---- RAM and ROM helpers ----------------------------------------------------------
uint8_t ram8(uint32_t a) { return g_machine.m68k_ram[a & 0xFFFF]; }
// Work RAM is indexed by the low 16 bits, so $FFFF8000, $FF8000 and $8000 reach the same byte;
// words and longs are built big-endian from byte reads.
uint16_t ram16(uint32_t a) { return static_cast<uint16_t>((ram8(a) << 8) | ram8(a + 1)); }
uint32_t ram32(uint32_t a) { return (static_cast<uint32_t>(ram16(a)) << 16) | ram16(a + 2); }
void ram_w8(uint32_t a, uint32_t v) { g_machine.m68k_ram[a & 0xFFFF] = static_cast<uint8_t>(v); }
void ram_w16(uint32_t a, uint32_t v) {
  ram_w8(a, v >> 8);
  ram_w8(a + 1, v);
}
void ram_w32(uint32_t a, uint32_t v) {
  ram_w16(a, v >> 16);
  ram_w16(a + 2, v);
}
// Writes wrap modulo the image size instead of running past it.
void rom_w8(uint32_t a, uint32_t v) { g_machine.rom_image[a % ROM_IMAGE_SIZE] = static_cast<uint8_t>(v); }
void rom_w16(uint32_t a, uint32_t v) {
  rom_w8(a, v >> 8);
  rom_w8(a + 1, v);
}
void rom_w32(uint32_t a, uint32_t v) {
  rom_w16(a, v >> 16);
  rom_w16(a + 2, v);
}
void rom_bytes(uint32_t a, const std::vector<uint8_t>& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i) rom_w8(a + static_cast<uint32_t>(i), bytes[i]);
}
// Fills every word with $4AFC, the illegal-instruction word that the miss hook looks for, so a
// jump into ROM no test has filled is recognised.
void rom_fill_illegal() {
  for (uint32_t a = 0; a < ROM_IMAGE_SIZE; a += 2) {
    g_machine.rom_image[a] = 0x4A;
    g_machine.rom_image[a + 1] = 0xFC;
  }
}
// Returns false only when the file cannot be opened.
bool rom_load_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A longer file is cut at the image size; a shorter one leaves the rest of the image as it was.
  size_t n = std::min(data.size(), static_cast<size_t>(ROM_IMAGE_SIZE));
  std::memcpy(g_machine.rom_image, data.data(), n);
  return true;
}

// Copies all of work RAM so that ram_changes can later compare byte by byte.
RamSnapshot ram_snapshot() {
  return RamSnapshot{std::vector<uint8_t>(g_machine.m68k_ram, g_machine.m68k_ram + WORK_RAM_SIZE)};
}
// Lists the 24-bit address of each changed byte, in ascending order.
std::vector<uint32_t> ram_changes(const RamSnapshot& before) {
  std::vector<uint32_t> out;
  for (uint32_t i = 0; i < WORK_RAM_SIZE; ++i)
    if (g_machine.m68k_ram[i] != before.bytes[i]) out.push_back(0xFF0000 + i);
  return out;
}
// Each range is inclusive and compared on 24 bits, so {$FFFF8000, $FFFF80FF} allows a change at
// $FF8010.
std::vector<uint32_t> ram_changes_outside(const RamSnapshot& before,
                                          std::initializer_list<std::pair<uint32_t, uint32_t>> allowed) {
  std::vector<uint32_t> out;
  for (uint32_t a : ram_changes(before)) {
    bool ok = false;
    for (const auto& r : allowed) ok = ok || ((a & 0xFFFFFF) >= (r.first & 0xFFFFFF) && (a & 0xFFFFFF) <= (r.second & 0xFFFFFF));
    if (!ok) out.push_back(a);
  }
  return out;
}

// ---- Stand-ins ------------------------------------------------------------------------
namespace {
struct StubSlot {
  uint32_t address = 0;
  std::function<void()> effect;
};
// Filled from index 0 by stub(); g_slot_count is the next free slot.
StubSlot g_slots[STUB_POOL_SIZE];
int g_slot_count = 0;
std::deque<StubCall> g_calls;
// Every list calls_at() gave in this test: a test may keep references into them.
std::deque<std::vector<StubCall>> g_call_lists;

// One native function per slot, because the table holds plain function pointers with no context;
// the template argument picks the slot.
template <int N>
void stub_fn() {
  CpuBlock& c = g_machine.cpu;
  // The return address is the long on top of the stack; the call, its A7 and a copy of the whole
  // CPU block are recorded before the effect can change them.
  uint32_t ret = glue_peek32(c.a[7]);
  g_calls.push_back({g_slots[N].address, c.a[7], ret, c});
  if (g_slots[N].effect) g_slots[N].effect();
  tr_rts();  // the call site pops the return address
}

// Expands to an array whose element N is &stub_fn<N>, built at compile time.
template <int... I>
constexpr std::array<NativeFn, sizeof...(I)> make_pool(std::integer_sequence<int, I...>) {
  return {&stub_fn<I>...};
}
// g_pool[i] is the function that serves g_slots[i].
const auto g_pool = make_pool(std::make_integer_sequence<int, STUB_POOL_SIZE>{});

// ---- Faults of the code under test ---------------------------------------------------------
// Each address is reported once per test, so a routine run for many frames
// does not bury the first report.
std::set<uint32_t> g_reported;
int g_call_depth = 0;  // calls of the fixture in progress: an ILLEGAL may end them

// Thrown by the illegal-instruction and watchdog watches to leave the routine
// under test.
struct CallStop {};

// A repeat address adds no failure, so a routine run every frame fails the test once.
void report_once(uint32_t address, const std::string& text) {
  if (!g_reported.insert(address).second) return;
  ADD_FAILURE() << text;
}

// Formats the low 24 bits, e.g. $FF8010.
std::string hex6(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "$%06X", v & 0xFFFFFF);
  return b;
}
std::string hex4(uint32_t v) {
  char b[16];
  std::snprintf(b, sizeof b, "$%04X", v & 0xFFFF);
  return b;
}

// An explicit floor_enabled of 0 or 1 wins; a negative value defers to the descriptor, and with no
// descriptor the floor is off.
bool floor_on() {
  if (g_exec.floor_enabled >= 0) return g_exec.floor_enabled == 1;
  const GameDescriptor* gd = exec_game_descriptor();
  return gd && gd->floor_default;
}

// No table entry for the address. With the floor on (a test that runs 68000
// code from an assembled image) the interpreter gets its turn first; what it
// cannot run fails the test like a plain miss.
int fixture_miss_hook(uint32_t address) {
  // All reports use the 24-bit address, so two forms of one address share a single report.
  uint32_t a = address & 0xFFFFFF;
  if (a >= 0xFF0000) {
    // The trampoline already tried the interpreter on RAM code.
    uint16_t op = g_interp_ops.bad_opcode();
    if (op == 0x4AFC) {
      report_once(a, "illegal instruction $4AFC at " + hex6(g_interp_ops.bad_pc()) + " (RAM code entered at " +
                         hex6(a) + ")");
    } else {
      report_once(a, "dispatch miss at " + hex6(a) + ": RAM code the interpreter cannot run");
    }
    return 1;
  }
  // An unchanged blacklist count after dispatch_miss is taken as the interpreter having run the
  // code, and nothing is reported.
  if (floor_on()) {
    uint32_t declined = g_exec.floor_blacklist_count;
    dispatch_miss(a);
    // 1 is returned on every path of this hook.
    if (g_exec.floor_blacklist_count == declined) return 1;
    uint16_t op = g_interp_ops.bad_opcode();
    if (op == 0x4AFC) {
      report_once(a, "illegal instruction $4AFC at " + hex6(g_interp_ops.bad_pc()) + " (entered at " + hex6(a) + ")");
    } else {
      report_once(a, "dispatch miss at " + hex6(a) + ": the interpreter could not run it (opcode " + hex4(op) +
                         " at " + hex6(g_interp_ops.bad_pc()) + ")");
    }
    return 1;
  }
  // The plain miss: a $4AFC word at the target hints that the code jumped into filler left by
  // rom_fill_illegal.
  std::string text = "dispatch miss at " + hex6(a);
  if (a + 1 < ROM_IMAGE_SIZE && g_machine.rom_image[a] == 0x4A && g_machine.rom_image[a + 1] == 0xFC)
    text += " (the image holds $4AFC there: nothing was put at that address)";
  report_once(a, text);
  return 1;
}

// Turns an illegal instruction into a test failure and ends the fixture call.
void fixture_illegal_hook(uint32_t pc, uint16_t opcode) {
  std::string text = "illegal instruction " + hex4(opcode) + " at " + hex6(pc);
  if (g_call_depth == 0) {
    // Not inside a fixture call (a fiber run): nothing to unwind to.
    std::fprintf(stderr, "%s\n", text.c_str());
    return;  // the runtime reports and aborts
  }
  // Reported once per PC; the throw unwinds to guarded_dispatch.
  report_once(pc, text);
  throw CallStop{};
}

// A routine that runs on without returning: the test fails with the address
// it called, and the innermost address dispatched by address (a jump or a
// computed call; a direct call's frame holds none), instead of the process
// ending with a crash report.
uint32_t g_call_address = 0;  // what the fixture call dispatched
// Reports a routine that ran past the watchdog limits; outside a fixture call it returns and
// leaves the rest to the runtime.
void fixture_watchdog_hook(const char* reason) {
  if (g_call_depth == 0) return;  // a fiber run: the runtime reports and exits
  uint32_t innermost = g_call_address;
  // Walks outward from the innermost frame and keeps the first one with a nonzero target.
  for (const DispatchFrame* f = g_exec.dispatch_chain; f; f = f->prev) {
    if (f->target == 0) continue;
    innermost = f->target & 0xFFFFFF;
    break;
  }
  // Keyed on the called address, so repeated calls of one hanging routine fail once.
  std::string text = std::string(reason) + ": the call of " + hex6(g_call_address) + " did not return";
  if (innermost != g_call_address) text += " (last entered by address: " + hex6(innermost) + ")";
  report_once(g_call_address, text);
  throw CallStop{};
}

// Runs a dispatch for the fixture; an ILLEGAL inside ends it and leaves the
// core's dispatch state as it was before.
bool guarded_dispatch(uint32_t address) {
  // Saved so that a CallStop thrown deep inside leaves the dispatch chain and tail delta as they
  // were before the call.
  DispatchFrame* chain = g_exec.dispatch_chain;
  int32_t delta = g_exec.tail_stack_delta;
  if (g_call_depth == 0) {
    // The watchdogs measure one call of the fixture.
    g_call_address = address & 0xFFFFFF;
    g_exec.insn_at_resume = g_machine.insn_count;
    g_exec.accesses_since_yield = 0;
  }
  // The depth tells the hooks whether there is a guarded_dispatch to throw to.
  g_call_depth += 1;
  bool ok = true;
  // Returns true when the dispatch came back normally and false when a hook stopped it.
  try {
    dispatch_address(address);
  } catch (const CallStop&) {
    // A pending unwind is cleared as well, so the next call does not inherit it.
    g_exec.dispatch_chain = chain;
    g_exec.tail_stack_delta = delta;
    exec_unwind() = 0;
    ok = false;
  }
  g_call_depth -= 1;
  return ok;
}
}  // namespace

// ---- Address-hook recorder -----------------------------------------------------------
namespace {
// Every hook call since SetUp or clear_hooks, with the object fields read at that moment.
std::vector<HookCall> g_hooks;
std::function<int(uint32_t)> g_hook_answer;

// The descriptor takes a plain function: this one records, then asks the test.
int recording_hook(uint32_t address) {
  // A2 is read as the object the hook runs for; its x and y longs are read through the obj field
  // offsets.
  const CpuBlock& c = g_machine.cpu;
  const uint32_t object = c.a[2] & 0xFFFFFF;
  g_hooks.push_back({address, object, ram32(object + obj::x.offset), ram32(object + obj::y.offset), c});
  return g_hook_answer ? g_hook_answer(address) : 0;
}
}  // namespace

// Replaces the test's answer function; with none given every hook answers 0.
void GameTest::record_hooks(std::function<int(uint32_t address)> answer) {
  g_hook_answer = std::move(answer);
  descriptor_.address_hook = recording_hook;
}
// Returns a copy, so later hook calls do not change it.
std::vector<HookCall> GameTest::hooks() const { return g_hooks; }
std::vector<uint32_t> GameTest::hook_sites() const {
  std::vector<uint32_t> out;
  for (const HookCall& h : g_hooks) out.push_back(h.address);
  return out;
}
void GameTest::clear_hooks() { g_hooks.clear(); }

// Starts each test from a reset runtime and devices, a fresh fixture descriptor with only the miss
// hook, an empty dispatch table and empty fixture state.
void GameTest::SetUp() {
  exec_reset_state();
  fake_devices_reset();
  descriptor_ = GameDescriptor{};
  descriptor_.title = "Fixture";
  descriptor_.short_name = "FIX";
  descriptor_.dispatch_miss_hook = fixture_miss_hook;
  exec_set_game_descriptor(&descriptor_);
  dispatch_set_table(nullptr, 0);
  glue_set_illegal_hook(fixture_illegal_hook);
  glue_set_watchdog_hook(fixture_watchdog_hook);
  g_reported.clear();
  g_call_depth = 0;
  // The ROM image object is dropped; image() builds a new one on demand.
  image_.reset();
  services_ = ServiceLog{};
  glue_set_chip_ops(ExecChipOps{});
  // The floor stays off: a callee missing from the table is a fault of the test.
  unsetenv("GENESIS_FLOOR");
  unsetenv("GENESIS_STRICT_JSR_STACK");
  // Every slot loses its address and effect, so a stale effect cannot run in the next test.
  for (StubSlot& s : g_slots) s = StubSlot{};
  g_slot_count = 0;
  g_calls.clear();
  g_call_lists.clear();
  g_hooks.clear();
  g_hook_answer = nullptr;
  table_.clear();
  installed_ = false;
  late_.clear();
  base_ = nullptr;
  base_count_ = 0;
  in_force_.clear();
  // Every test starts with the same status register and stack pointer.
  g_machine.cpu.sr = 0x2700;
  g_machine.cpu.a[7] = 0xFFFFFE00;
}

namespace {
// Holds the routine's address for fiber_entry, which is started with a null argument.
uint32_t g_fiber_address;
// Runs on the game fiber and never returns, since a fiber function must not end.
void fiber_entry(void*) {
  volatile char marker = 0;
  // A local's address marks the top of the fiber's stack for the runtime.
  g_exec.stack_base = reinterpret_cast<uintptr_t>(&marker);
  dispatch_address(g_fiber_address);
  for (;;) {  // a routine that came back parks
    g_exec.yield_reason = YIELD_PARKED;
    fiber_switch(g_exec.scheduler_fiber);
  }
}
}  // namespace

// Prepares the game fiber to run the routine but does not run it; run_slices_until() then drives
// it slice by slice.
void GameTest::start_on_fiber(uint32_t address) {
  check_installed();
  g_fiber_address = address;
  // The test's own thread becomes the scheduler fiber the game fiber yields to.
  g_exec.scheduler_fiber = fiber_convert_thread();
  if (g_exec.game_fiber) {
    fiber_reset(g_exec.game_fiber, fiber_entry, nullptr);
  } else {
    g_exec.game_fiber = fiber_create(1024 * 1024, 0, fiber_entry, nullptr);
  }
  g_exec.game_fiber_started = 1;
}

// done() is checked before each slice and once after the last: with max_slices 3 it runs at most 3
// slices and checks 4 times, returning false only if the last check fails.
bool GameTest::run_slices_until(const std::function<bool()>& done, int max_slices, uint64_t budget) {
  for (int i = 0; i < max_slices; ++i) {
    if (done()) return true;
    glue_run_slice(budget);
  }
  return done();
}

// Reports late additions, then clears the descriptor, table and hooks, whose storage belongs to
// this fixture.
void GameTest::TearDown() {
  check_installed();
  g_exec.game_fiber_started = 0;
  exec_set_game_descriptor(nullptr);
  dispatch_set_table(nullptr, 0);
  glue_set_illegal_hook(nullptr);
  glue_set_watchdog_hook(nullptr);
}

// Created on first use.
RomImage& GameTest::image() {
  if (!image_) image_ = std::make_unique<RomImage>();
  return *image_;
}

// Removing the fixture's hook hands illegal instructions back to the runtime's own handling.
void GameTest::illegal_stops_process() { glue_set_illegal_hook(nullptr); }

// Nothing counts as late before the first install(), and only the first late addition is kept.
void GameTest::note_late(const std::string& what) {
  if (installed_ && late_.empty()) late_ = what;
}

// Fails once for a late addition and clears it, so the same one is not reported twice.
void GameTest::check_installed() {
  if (late_.empty()) return;
  ADD_FAILURE() << late_ << " given after install(), and install() did not run again: the table in force does not "
                << "have it";
  late_.clear();
}

// Entries are appended as given; duplicates are resolved by install().
void GameTest::routines(std::initializer_list<DispatchEntry> list) {
  for (const DispatchEntry& e : list) {
    note_late("routines() with " + hex6(static_cast<uint32_t>(e.address)));
    table_.push_back(e);
  }
}

// Adds only entries whose address table_ does not already hold, so entries the test gave earlier
// take precedence.
void GameTest::routines_behind(const std::vector<DispatchEntry>& list) {
  std::set<uint32_t> held;
  for (const DispatchEntry& e : table_) held.insert(e.address);
  for (const DispatchEntry& e : list)
    if (!held.count(e.address)) routines({e});
}

// Binds the next free slot to the address and puts that slot's pool function in the table.
void GameTest::stub(uint32_t address, std::function<void()> effect) {
  note_late("stub(" + hex6(address) + ")");
  // On a full pool the assertion fails and returns from stub() without adding anything.
  ASSERT_LT(g_slot_count, STUB_POOL_SIZE) << "stand-in pool exhausted";
  g_slots[g_slot_count].address = address;
  g_slots[g_slot_count].effect = std::move(effect);
  table_.push_back({address, g_pool[static_cast<size_t>(g_slot_count)]});
  g_slot_count += 1;
}

// Builds the table in force from table_ and, when install_over gave one, a base table.
void GameTest::install() {
  std::stable_sort(table_.begin(), table_.end(),
                   [](const DispatchEntry& a, const DispatchEntry& b) { return a.address < b.address; });
  // Two entries at one address would break the table's search: the first
  // one given stays.
  auto same = [](const DispatchEntry& a, const DispatchEntry& b) { return a.address == b.address; };
  // Stable sorting keeps duplicates in the order given; erasing the later neighbour and searching
  // again from it means three entries at one address give two failures.
  for (auto it = std::adjacent_find(table_.begin(), table_.end(), same); it != table_.end();
       it = std::adjacent_find(it, table_.end(), same)) {
    ADD_FAILURE() << "two entries at " << hex6(static_cast<uint32_t>(it->address)) << ": the first one given is kept";
    table_.erase(it + 1);
  }
  // The table in force is a copy: entries the test adds later cannot move it.
  in_force_ = table_;
  // Base entries fill in only addresses table_ lacks; binary_search relies on table_ being sorted
  // above.
  if (base_) {
    auto own = [this](uint32_t a) {
      return std::binary_search(table_.begin(), table_.end(), DispatchEntry{a, nullptr},
                                [](const DispatchEntry& x, const DispatchEntry& y) { return x.address < y.address; });
    };
    for (size_t i = 0; i < base_count_; ++i)
      if (!own(static_cast<uint32_t>(base_[i].address))) in_force_.push_back(base_[i]);
    std::sort(in_force_.begin(), in_force_.end(),
              [](const DispatchEntry& a, const DispatchEntry& b) { return a.address < b.address; });
  }
  // The runtime gets in_force_'s storage, which stays unchanged until the next install().
  dispatch_set_table(in_force_.data(), in_force_.size());
  installed_ = true;
  late_.clear();
}

// The base pointer is kept and merged again by later install() calls, so it must stay valid for
// the test.
void GameTest::install_over(const DispatchEntry* base, size_t count) {
  base_ = base;
  base_count_ = count;
  install();
}

// Calls the routine as a subroutine from a fixed caller and checks that it leaves the stack
// balanced.
void GameTest::call(uint32_t address, uint32_t stack) {
  check_installed();
  g_machine.cpu.a[7] = stack;
  // The pushed return address is caller + 6, $000106.
  const uint32_t caller = 0x000100;
  uint32_t pre = g_machine.cpu.a[7];
  glue_push32(caller + 6);
  // The tail delta is zeroed for the call and restored afterwards, even when the call is stopped.
  int32_t saved = g_exec.tail_stack_delta;
  g_exec.tail_stack_delta = 0;
  uint32_t slot = g_machine.cpu.a[7];
  bool ran = guarded_dispatch(address);
  g_exec.tail_stack_delta = saved;
  if (!ran) {
    g_machine.cpu.a[7] = pre;
    return;
  }
  // The stack is checked against slot, the position just below the return address, because the
  // caller pops it: with stack $FFFFFE00, slot is $FFFFFDFC.
  EXPECT_EQ(exec_unwind(), 0) << "no unwind left over";
  exec_unwind() = 0;
  // A7 is put back only when it balanced, so a failing test still shows the wrong value.
  EXPECT_EQ(g_machine.cpu.a[7], slot) << "the routine's own pushes and pops balance";
  if (g_machine.cpu.a[7] == slot) g_machine.cpu.a[7] = pre;
}

// A1 gets the slot's address with the top byte set, then a plain call is made.
void GameTest::call_on(uint32_t address, int slot) {
  g_machine.cpu.a[1] = 0xFF000000u | slot::address(slot);
  call(address);
}

// Builds an exception frame with the return PC below the given stack and the status word on top.
void GameTest::call_exception(uint32_t address, uint32_t return_pc, uint16_t sr, uint32_t stack) {
  check_installed();
  g_machine.cpu.a[7] = stack;
  glue_push32(return_pc);
  // SR takes two bytes below the return address, so A7 ends 6 below the given stack.
  g_machine.cpu.a[7] -= 2;
  glue_write16(g_machine.cpu.a[7], sr);
  if (!guarded_dispatch(address)) return;
  // A return from exception is expected to leave an unwind of 1.
  EXPECT_EQ(exec_unwind(), 1) << "the handler ends with a return from exception";
  exec_unwind() = 0;
}

const std::deque<StubCall>& GameTest::calls() const { return g_calls; }
// Each call keeps its list in g_call_lists, and a deque keeps earlier lists in place, so
// references stay valid until SetUp.
const std::vector<StubCall>& GameTest::calls_at(uint32_t address) const {
  std::vector<StubCall>& out = g_call_lists.emplace_back();
  for (const StubCall& c : g_calls)
    if (c.address == address) out.push_back(c);
  return out;
}
// Counts the recorded calls to one address.
int GameTest::calls_to(uint32_t address) const {
  int n = 0;
  for (const StubCall& c : g_calls) n += c.address == address;
  return n;
}
std::vector<uint32_t> GameTest::call_addresses() const {
  std::vector<uint32_t> out;
  for (const StubCall& c : g_calls) out.push_back(c.address);
  return out;
}
void GameTest::clear_calls() { g_calls.clear(); }

// Captures the gtest failures raised on this thread while body runs, so they do not fail the test,
// and returns their messages.
std::vector<std::string> failures_of(const std::function<void()>& body) {
  ::testing::TestPartResultArray results;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
    body();
  }
  std::vector<std::string> out;
  for (int i = 0; i < results.size(); ++i) out.push_back(results.GetTestPartResult(i).message());
  return out;
}

::testing::AssertionResult fails_once_with(const std::function<void()>& body, const std::string& part) {
  const std::vector<std::string> failures = failures_of(body);
  // Succeeds only for exactly one failure whose message contains part; otherwise the result lists
  // the count and every message.
  if (failures.size() == 1 && failures[0].find(part) != std::string::npos) return ::testing::AssertionSuccess();
  ::testing::AssertionResult r = ::testing::AssertionFailure();
  r << failures.size() << " failure(s), want one holding \"" << part << "\"";
  for (const std::string& f : failures) r << "\n  " << f;
  return r;
}
