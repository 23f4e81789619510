/*
 * Sets up the shared test environment for the execution core. It provides a fixed game descriptor,
 * functions placed in g_interp_ops that record each request in one script and answer from it,
 * big-endian read and write helpers for work RAM and the ROM image, and the ExecTest fixture that
 * resets the core's global state before each test. FiberHarness runs a test body on
 * g_exec.game_fiber so glue_run_slice can switch into it, creating that fiber once and resetting
 * it for later harnesses. After the body returns, the fiber yields YIELD_PARKED each time it is
 * resumed.
 */
#include "exec_test_support.h"

#include <cstdlib>

GameDescriptor test_descriptor() {
  GameDescriptor d{};
  d.title = "Test Game";
  d.short_name = "TST";
  d.floor_default = 0;
  return d;
}

namespace {
namespace VXM_TEST_FILE {
// g_script is read and written by every recording function below; install_interp_stand_ins
// replaces it, and tests reach it through interp_script().
InterpScript g_script;

// Appends the request first and then runs the optional effect, which lets a test change machine
// state as if the code at address had run.
void record(char kind, uint32_t address) {
  g_script.calls.emplace_back(kind, address);
  if (g_script.effect) g_script.effect(address);
}
// Records the current cpu.pc, since a step is given no address.
int stand_in_step() {
  record('s', g_machine.cpu.pc);
  return g_script.status;
}
// Reports g_script.exit as the return address only when the caller passes somewhere to put it; a
// null ret just skips that.
int stand_in_call(uint32_t address, uint32_t* ret) {
  record('c', address);
  if (ret) *ret = g_script.exit;
  return g_script.status;
}
// Always reports a return value of 0 when ret is given.
int stand_in_ram(uint32_t address, uint32_t* ret) {
  record('r', address);
  if (ret) *ret = 0;
  return g_script.status;
}
int stand_in_irq(uint32_t address) {
  record('i', address);
  return g_script.status;
}
uint32_t stand_in_bad_pc() { return g_script.bad_pc; }
uint16_t stand_in_bad_opcode() { return g_script.bad_opcode; }
uint32_t stand_in_count() { return static_cast<uint32_t>(g_script.targets.size()); }
// An index past the end yields 0: with targets {0x2A00}, stand_in_at(1) is 0.
uint32_t stand_in_at(uint32_t i) { return i < g_script.targets.size() ? g_script.targets[i] : 0; }
}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

InterpScript& interp_script() { return g_script; }

// Replaces the script first, so no calls, effect or answers carry over from a previous test, then
// installs the eight functions in InterpOps's positional order.
void install_interp_stand_ins() {
  g_script = InterpScript{};
  g_interp_ops = InterpOps{stand_in_step, stand_in_call,    stand_in_ram,   stand_in_irq,
                           stand_in_bad_pc, stand_in_bad_opcode, stand_in_count, stand_in_at};
}

// High byte first; both addresses are masked to 16 bits, so 0xFF8000 lands at offset 0x8000, and
// for 0xFFFF the second byte wraps to offset 0x0000.
void put_ram16(uint32_t a, uint16_t v) {
  g_machine.m68k_ram[a & 0xFFFF] = static_cast<uint8_t>(v >> 8);
  g_machine.m68k_ram[(a + 1) & 0xFFFF] = static_cast<uint8_t>(v);
}
void put_ram32(uint32_t a, uint32_t v) {
  put_ram16(a, static_cast<uint16_t>(v >> 16));
  put_ram16(a + 2, static_cast<uint16_t>(v));
}
uint16_t ram16(uint32_t a) {
  return static_cast<uint16_t>((g_machine.m68k_ram[a & 0xFFFF] << 8) | g_machine.m68k_ram[(a + 1) & 0xFFFF]);
}
uint32_t ram32(uint32_t a) { return (static_cast<uint32_t>(ram16(a)) << 16) | ram16(a + 2); }
// Unlike the RAM helpers, the address is not masked, so it must lie inside rom_image.
void put_rom16(uint32_t a, uint16_t v) {
  g_machine.rom_image[a] = static_cast<uint8_t>(v >> 8);
  g_machine.rom_image[a + 1] = static_cast<uint8_t>(v);
}
void put_rom32(uint32_t a, uint32_t v) {
  put_rom16(a, static_cast<uint16_t>(v >> 16));
  put_rom16(a + 2, static_cast<uint16_t>(v));
}

// State and bus are reset before the descriptor is installed and the table is emptied; the
// environment variables are cleared so a value left by an earlier test cannot change floor or
// stack behaviour.
void ExecTest::SetUp() {
  exec_reset_state();
  test_bus_reset(true);
  descriptor_ = test_descriptor();
  exec_set_game_descriptor(&descriptor_);
  dispatch_set_table(nullptr, 0);
  install_interp_stand_ins();
  glue_set_chip_ops(ExecChipOps{});
  unsetenv("GENESIS_FLOOR");
  unsetenv("GENESIS_STRICT_JSR_STACK");
}

void ExecTest::TearDown() {
  exec_set_game_descriptor(nullptr);
  dispatch_set_table(nullptr, 0);
}

// Converts the thread first so the game fiber has somewhere to switch back to; an existing game
// fiber gets a new entry instead of another 256 KiB fiber being made.
FiberHarness::FiberHarness(std::function<void()> body) : body_(std::move(body)) {
  g_exec.scheduler_fiber = fiber_convert_thread();
  if (g_exec.game_fiber) {
    fiber_reset(g_exec.game_fiber, &FiberHarness::entry, this);
  } else {
    g_exec.game_fiber = fiber_create(256 * 1024, 0, &FiberHarness::entry, this);
  }
  g_exec.game_fiber_started = 1;
}

FiberHarness::~FiberHarness() {
  // Keep the mapping for the next test; a fresh entry replaces this one.
  g_exec.game_fiber_started = 0;
}

// Takes the stack base from a local before running the body, so stack checks measure from this
// frame; the entry must never return, so after the body it yields forever.
void FiberHarness::entry(void* self) {
  auto* h = static_cast<FiberHarness*>(self);
  volatile char marker = 0;
  g_exec.stack_base = reinterpret_cast<uintptr_t>(&marker);
  h->body_();
  h->finished_ = true;
  for (;;) {
    g_exec.yield_reason = YIELD_PARKED;
    fiber_switch(g_exec.scheduler_fiber);
  }
}
