// Bus entry points and the execution core's operations for the frame driver
// and the session host. Translated and interpreted 68000 code reaches memory
// and devices only through the read/write/push entry points: each one counts
// the access, may yield the game fiber when the line's budget is spent, and
// hands the access to the bus object.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct ChipBlock;
struct GameDescriptor;
class StreamedFile;

// ---- Bus entry points ------------------------------------------------------
uint8_t glue_read8(uint32_t address);
uint16_t glue_read16(uint32_t address);
uint32_t glue_read32(uint32_t address);
void glue_write8(uint32_t address, uint32_t value);
void glue_write16(uint32_t address, uint32_t value);
void glue_write32(uint32_t address, uint32_t value);
void glue_push32(uint32_t value);

// Fixed-port variants for the VDP data and control ports.
void glue_write16_c00000(uint32_t value);
void glue_write16_c00004(uint32_t value);
uint16_t glue_read16_c00000();
uint16_t glue_read16_c00004();

// Side-effect-free access for host tools (input scripts, dumps, probes).
uint8_t glue_peek8(uint32_t address);
uint16_t glue_peek16(uint32_t address);
uint32_t glue_peek32(uint32_t address);
void glue_poke8(uint32_t address, uint32_t value);
void glue_poke16(uint32_t address, uint32_t value);
void glue_poke32(uint32_t address, uint32_t value);

void glue_reset_spin_counters();
void glue_reset_bus_cycles();

// Called once per byte written by translated code, before the bus sees it.
using WriteObserver = void (*)(uint32_t address, uint8_t value, uint32_t slice_cycles);
void glue_set_write_observer(WriteObserver observer);

// Prints the last 64 accesses to the stream (the watchdogs' report tail).
void glue_print_bus_ring(FILE* out);

// ---- Budget, slices and yields --------------------------------------------
enum YieldReason : uint32_t {
  YIELD_NONE = 0,
  YIELD_WAIT_FOR_VINT = 1,
  YIELD_CYCLE_BUDGET = 2,
  YIELD_SPIN_READ = 3,
  YIELD_Z80_POLL = 4,
  YIELD_IRQ_POLL = 5,
  YIELD_PARKED = 7,
};

constexpr uint32_t LINE_CYCLES = 488;
constexpr uint32_t VBLANK_CYCLE_DEFAULT = 224 * 488;  // 109,312
constexpr uint32_t LATE_FRAME_CYCLES = 255711;       // above this every instruction charges

uint64_t glue_run_slice(uint64_t budget);
void glue_budget_yield();
void glue_cycle_check();
void glue_charge_cycles(uint32_t cycles);  // DMA stalls from the bus object
void glue_begin_tick();
void glue_end_tick();
void glue_end_frame();
void glue_frame_log(uint64_t frame);
// Finishes the frame log (GENESIS_FRAME_LOG) at the end of the run, its
// close checked; it is not opened again.
void glue_frame_log_close();
void glue_wait_for_vint();
void glue_wait_for_vint_guarded();
void glue_irq_poll_yield();
uint32_t glue_vblank_pending();
uint32_t glue_yield_reason();
void glue_arm_boundary_hold(uint32_t flag);
uint32_t glue_boundary_held();
void glue_set_pacing_accurate(uint32_t accurate);
// The yield log ("--yield-log"), written at each wait for vertical blank;
// null stops the writing (its owner closes it).
void glue_set_yield_log(StreamedFile* log);

// ---- Interrupt entry -------------------------------------------------------
// Z80 facts for the instruction watchdog's diagnostic lines.
struct ExecZ80Diag {
  uint16_t pc;
  int running;       // out of reset and bus not requested
  int bus_requested;
  int reset_released;
  uint16_t bank;
};

// What interrupt entry and the diagnostics need of the console hardware, installed by it at start.
// Null slots read as 0 / do nothing (tests run without a VDP).
struct ExecChipOps {
  uint32_t (*frame_clock)();                       // master clock within the frame now
  uint32_t (*get_vblank_flag)(ChipBlock* chip);    // VDP status VB bit, 0 or 1
  void (*set_vblank_flag)(ChipBlock* chip, uint32_t on);
  uint8_t* (*z80_ram)();                           // the 8 KB Z80 RAM, for pokes
  void (*z80_diag)(ExecZ80Diag* out);
};
void glue_set_chip_ops(const ExecChipOps& ops);

void glue_raise_irq(int type, ChipBlock* chip);
int glue_deliver_pending_vblank(ChipBlock* chip);
void glue_run_irq_handler(ChipBlock* chip);

// Master-clock origin of slice_cycles (non-zero only while a handler runs on
// the frame driver's stack) and the handler flag, for the chip-write stamps.
uint32_t glue_slice_clock_origin();
uint32_t glue_in_handler();

// ---- Game fiber ------------------------------------------------------------
// The game descriptor the core consults (null: every optional feature absent).
void exec_set_game_descriptor(const GameDescriptor* descriptor);
const GameDescriptor* exec_game_descriptor();

// Makes the game's fiber and stack, then opens the evidence files. False,
// after one line saying what could not be had and why, when the game cannot
// start: nothing else was done.
bool glue_init(const uint8_t* rom, size_t length);
void glue_shutdown();
void glue_restart_game_fiber(uint32_t address);
int glue_game_stack_bounds(uintptr_t* low, uintptr_t* high);
void glue_stack_check(const char* reason);
int glue_force_interp_enabled();
uint32_t glue_game_fiber_started();

// ---- Dispatch-miss statistics (end-of-run report) --------------------------
int glue_unique_miss_count();
uint32_t glue_unique_miss(int index);
uint32_t glue_miss_event_count();
uint32_t glue_hybrid_jmp_count();

// ---- Native save CPU part (93 bytes) ---------------------------------------
void glue_save_cpu(FILE* file);
void glue_load_cpu(FILE* file);
// Why a CPU part holds a value the machine cannot reach, or null. The
// registers and counters take any value; the vertical-blank threshold and flag
// do not.
const char* glue_cpu_part_check(const uint8_t* part);

void glue_log_value(const char* name, uint32_t value);
