// The 68000 side of the emulated console: register file and the machine block.
// Owned by the execution core; other components add nothing here.
#pragma once
#include <cstddef>
#include <cstdint>

// 68000 register file, 76 bytes, host byte order. Saved whole by native saves
// and the cpu state section, so the layout is fixed.
struct CpuBlock {
  uint32_t d[8];
  uint32_t a[8];  // a[7] is the active stack pointer
  uint16_t sr;    // interrupt mask in bits 8-10, X N Z V C in bits 4-0
  uint16_t pad;   // stored as it stands
  uint32_t pc;    // 24 bits used
  uint32_t usp;
};
static_assert(sizeof(CpuBlock) == 76);
static_assert(offsetof(CpuBlock, a) == 32);
static_assert(offsetof(CpuBlock, sr) == 64);
static_assert(offsetof(CpuBlock, pc) == 68);
static_assert(offsetof(CpuBlock, usp) == 72);

// Condition-code bits of SR.
enum : uint16_t { SR_C = 1, SR_V = 2, SR_Z = 4, SR_N = 8, SR_X = 16 };

constexpr uint32_t ROM_IMAGE_SIZE = 0x400000;  // $000000-$3FFFFF
constexpr uint32_t WORK_RAM_SIZE = 0x10000;    // $FF0000-$FFFFFF

// Statistics blocks are defined by the execution core (dispatch misses, last tick).
struct MissStats;
struct TickStats;

// One global block for the whole run, zero at load.
struct MachineState {
  CpuBlock cpu;
  uint64_t insn_count;    // +1 per 68000 instruction, translated or interpreted
  uint32_t slice_cycles;  // 68000 cycles charged since the tick began
  uint32_t frame_cycles;  // counted against vblank_cycle
  uint64_t frame_count;   // frames completed
  alignas(64) uint8_t m68k_ram[WORK_RAM_SIZE];  // big-endian, indexed by address & $FFFF
  alignas(64) uint8_t rom_image[ROM_IMAGE_SIZE];
  // The execution core appends its further members (second image, miss and
  // tick statistics) below; code outside the core uses only the members above.
};

extern MachineState g_machine;
