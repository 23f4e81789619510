// Test fixture for translated game routines: a synthetic cartridge in the
// machine's ROM image (zeros, or with image() every word $4AFC, ILLEGAL,
// until the test puts something there), a bus double that plays the console's devices closely
// enough for game code (VDP ports, pads, Z80 bus and RAM, PSG) and logs every
// device access in order, recording stand-ins for callees, and helpers to
// call a routine as a JSR or an interrupt would and to diff work RAM.
//
//   class MyTest : public GameTest {};
//   TEST_F(MyTest, X) {
//     routines({{0x000BAC, util_next_random}});
//     stub(0x001708);                       // records, then returns
//     stub(0x02F37C, [] { ram_w16(0xFFB16E, 1); });
//     install();
//     call(0x000BAC);
//     call_on(0x030000, 5);                 // A1 = slot 5
//   }
//   TEST_F(MyTest, Hooked) {
//     record_hooks([](uint32_t site) { return site == 0x0203A4 ? 1 : 0; });
//     call(0x020380);
//     EXPECT_EQ(hook_sites(), (std::vector<uint32_t>{0x020390, 0x0203A4}));
//   }
//
// A test of the game's own routines together installs the whole game, with
// its stand-ins and routines() in front of the game's at their addresses:
//
//     stand_in_services(SVC_SOUND);
//     install_game();                       // the target links game_dispatch
//
// Stand-ins and routines given after install() fail the test unless
// install() runs again before the next call: the table in force does not
// have them.
//
// A dispatch miss, RAM or ROM code the interpreter cannot run, a translated
// ILLEGAL and a routine that runs into the watchdog each fail the test with
// the address.
//
// The rest of the kit: rom_image.h (the image builder), slot_builder.h
// (slots by field name), stand_ins.h (the shared services) and
// handler_runner.h (type handlers as the object manager runs them);
// game_kit.h includes them all.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "runtime/adapter/game_descriptor.h"
#include "runtime/exec/dispatch.h"
#include "runtime/exec/exec_state.h"
#include "runtime/exec/glue.h"
#include "runtime/exec/machine.h"
#include "game/common/ram_map.h"
#include "game/testing/handler_runner.h"
#include "game/testing/rom_image.h"
#include "game/testing/stand_ins.h"

// The program's dispatch table (the generated game_dispatch library).
extern const DispatchEntry game_dispatch_table[];
extern const size_t game_dispatch_count;

// ---- Bus double -------------------------------------------------------------
// One device access as the bus saw it. RAM and ROM accesses are not logged.
struct DevAccess {
  // 'r' read16, 'b' read8, 'W' write16, 'B' write8; 'L' write32 at a VDP port
  // ($C00000-$C0001F), one entry for both its words. Long writes elsewhere and
  // long reads show as their two word accesses.
  char op;
  uint32_t address;
  uint32_t value;
  bool operator==(const DevAccess&) const = default;
};
void PrintTo(const DevAccess& a, std::ostream* os);

struct FakeDevices {
  uint8_t z80_ram[0x2000];
  uint16_t busreq_reads[8];   // answers of successive $A11100 reads, then 0 (granted)
  int busreq_read_count;
  uint16_t vdp_status;        // control-port read answer (bit 1 DMA busy)
  int vdp_busy_reads;         // this many status reads answer with bit 1 set first
  uint8_t io_ctrl[3];         // $A10009, $A1000B, $A1000D
  uint8_t io_data_th[3];      // TH output level last written to each data port
  uint16_t pad1_buttons;      // PAD_* bits held on controller 1
  uint8_t version;            // the version register ($A10001), $80 at reset
  uint8_t v_counter;          // the HV counter ($C00008): V in the high byte
  uint8_t h_counter;
  // The VDP's memories as its ports see them: the control port's two-word
  // command sets the address and target, data-port writes store there and
  // reads answer from there, each stepping the address by register 15. DMA
  // is not modelled (its register and command words are only logged).
  uint8_t vram[0x10000];
  uint16_t cram[64];
  uint16_t vsram[40];
  uint8_t vdp_regs[32];
  uint32_t vdp_address;       // 17 bits as the command gave them
  uint8_t vdp_code;           // CD5-CD0
  bool vdp_second_word;       // the control port waits for a command's second word
  std::vector<DevAccess> log;
};
FakeDevices& fake_devices();
void fake_devices_reset();

// The value controller 1's data port reads with the given TH level.
uint8_t fake_pad_port(uint16_t buttons, bool th_high);
// The VRAM word at the address (even), as the fake VDP holds it.
uint16_t fake_vram16(uint32_t address);
// A log with each 'L' entry as the two word writes the VDP saw ('W' at the
// port, then at the port + 2), for tests that replay it into a VDP or pick
// word writes out of it.
std::vector<DevAccess> log_words(const std::vector<DevAccess>& log);

// ---- Work RAM and ROM helpers -------------------------------------------------
uint8_t ram8(uint32_t address);
uint16_t ram16(uint32_t address);
uint32_t ram32(uint32_t address);
void ram_w8(uint32_t address, uint32_t v);
void ram_w16(uint32_t address, uint32_t v);
void ram_w32(uint32_t address, uint32_t v);
void rom_w8(uint32_t address, uint32_t v);
void rom_w16(uint32_t address, uint32_t v);
void rom_w32(uint32_t address, uint32_t v);
void rom_bytes(uint32_t address, const std::vector<uint8_t>& bytes);
// The whole ROM image as $4AFC words (what SetUp leaves).
void rom_fill_illegal();
// Copies an assembled flat binary (origin 0) into the ROM image; false if
// the file cannot be read.
bool rom_load_file(const std::string& path);

struct RamSnapshot {
  std::vector<uint8_t> bytes;
};
RamSnapshot ram_snapshot();
// Addresses ($FFxxxx) whose byte differs from the snapshot.
std::vector<uint32_t> ram_changes(const RamSnapshot& before);
// Changed addresses that fall outside every [first, last] range given.
std::vector<uint32_t> ram_changes_outside(const RamSnapshot& before,
                                          std::initializer_list<std::pair<uint32_t, uint32_t>> allowed);
// The stack's bytes as a [first, last] range: every call writes there.
constexpr std::pair<uint32_t, uint32_t> STACK_BYTES{ram::stack, ram::stack + ram::size::stack - 1};

// ---- Reported stops ----------------------------------------------------------------
// The kit reports a trap, a dispatch miss or a stop as a test failure. The
// failures `body` reports, kept from the test's own result.
std::vector<std::string> failures_of(const std::function<void()>& body);
// Whether `body` reports exactly one failure, and its message holds `part`.
::testing::AssertionResult fails_once_with(const std::function<void()>& body, const std::string& part);

// ---- Stand-ins ------------------------------------------------------------------
// What a stand-in saw when it was called.
struct StubCall {
  uint32_t address;
  uint32_t a7;          // at entry: the return address is at A7
  uint32_t return_pc;   // the long at A7
  CpuBlock cpu;         // registers at entry
};

// What the game's address hook saw at a site, as record_hooks() keeps it.
struct HookCall {
  uint32_t address;  // the hook site
  uint32_t a2;       // A2's low 24 bits: the object most sites hand over
  uint32_t x, y;     // that object's 16.16 position as the hook found it
  CpuBlock cpu;      // every register at the site
};

// ---- Fixture ---------------------------------------------------------------------
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Routines under test, by address (their real functions).
  void routines(std::initializer_list<DispatchEntry> list);
  // Those of the list at addresses nothing holds yet: a subsystem's whole
  // set behind the test's stand-ins and routines given so far.
  void routines_behind(const std::vector<DispatchEntry>& list);
  // A recording stand-in at the address; the effect runs before it returns.
  void stub(uint32_t address, std::function<void()> effect = nullptr);
  // Sorts and installs the table of routines and stand-ins.
  void install();
  // install() with every routine of the program's table behind the test's own
  // (stand-ins and routines() win at their addresses); later install() calls
  // keep it. Only test targets that link game_dispatch may call it.
  void install_game() { install_over(game_dispatch_table, game_dispatch_count); }
  // install() with the given table's entries at the addresses the test left free.
  void install_over(const DispatchEntry* base, size_t count);

  // Runs the routine as a JSR from $000100 would, with A7 = stack. A
  // translated ILLEGAL inside fails the test and ends the call.
  void call(uint32_t address, uint32_t stack = 0xFFFFFE00);
  // The same with A1 = the slot in the form a short address loads it
  // (sign-extended, $FFFFxxxx), as the object manager enters a handler and a
  // controller enters its steps.
  void call_on(uint32_t address, int slot);
  // Runs an exception handler: pushes PC and SR as the 68000 would and
  // dispatches the address; the handler's RTE ends the dispatch.
  void call_exception(uint32_t address, uint32_t return_pc = 0x0003D0, uint16_t sr = 0x2000,
                      uint32_t stack = 0xFFFFFE00);

  // A death test of the runtime's own stop on an illegal instruction: the
  // runtime reports and aborts instead of the fixture failing the test.
  void illegal_stops_process();

  // The image builder; the first call in a test fills the whole image with
  // $4AFC. Tests that build their image with rom_w16 and friends alone keep
  // the zero image of earlier tests.
  RomImage& image();

  // Recording stand-ins for the shared services (groups of ServiceGroup),
  // at their real addresses; call before install(). services() holds their
  // answers and logs.
  void stand_in_services(unsigned groups = SVC_ALL);
  ServiceLog& services();

  // Runs the type handler at `handler` on the slot as the object manager
  // does, for `frames` frames or until it frees the slot (handler_runner.h).
  HandlerRun run_handler(uint32_t handler, int slot, int frames = 1, const ManagerRegs& regs = ManagerRegs{});
  // The same with the handler that the image's object_type_table names for
  // the slot's type.
  HandlerRun run_type(int slot, int frames = 1, const ManagerRegs& regs = ManagerRegs{});

  // Stand-in calls seen, in order, and just their addresses. The calls stay
  // where they are while later ones are added, so a reference a test keeps
  // stays good until clear_calls().
  const std::deque<StubCall>& calls() const;
  std::vector<uint32_t> call_addresses() const;
  // The calls at one address, in order, and how many there were. The list
  // lives until the test ends, so a reference into it stays good.
  const std::vector<StubCall>& calls_at(uint32_t address) const;
  int calls_to(uint32_t address) const;
  void clear_calls();

  // Records every call of the game's address hook (hooks(), in order);
  // `answer` gives what the hook returns (non-zero: handled, the site skips
  // its own code) and may act on the object as an adapter hook would;
  // without one the hook answers 0.
  void record_hooks(std::function<int(uint32_t address)> answer = nullptr);
  std::vector<HookCall> hooks() const;
  // Just the sites, in order.
  std::vector<uint32_t> hook_sites() const;
  void clear_hooks();
  // Device log (VDP, I/O, Z80, PSG), cleared with clear_log.
  std::vector<DevAccess>& log() { return fake_devices().log; }
  void clear_log() { fake_devices().log.clear(); }

  // Starts a routine that never returns (the reset entry, a trap) on the game
  // fiber, then hands it slices of `budget` cycles until `done` answers true
  // or `max_slices` ran; answers whether `done` was met.
  void start_on_fiber(uint32_t address);
  bool run_slices_until(const std::function<bool()>& done, int max_slices, uint64_t budget = 488);

  CpuBlock& cpu() { return g_machine.cpu; }
  // Notes an entry given after install(); check_installed() fails the test
  // when install() did not run again since.
  void note_late(const std::string& what);
  void check_installed();
  GameDescriptor descriptor_{};
  std::vector<DispatchEntry> table_;     // the test's own entries
  bool installed_ = false;
  std::string late_;                      // the first entry given since install()
  const DispatchEntry* base_ = nullptr;   // the table behind them (install_over)
  size_t base_count_ = 0;
  std::vector<DispatchEntry> in_force_;   // what install() put in force
  std::unique_ptr<RomImage> image_;
  ServiceLog services_;
};

// Every stand-in a test may use is one of a fixed pool of functions; this is its size.
constexpr int STUB_POOL_SIZE = 128;
