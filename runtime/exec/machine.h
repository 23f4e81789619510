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

// The 68000's condition tests 0-15 (T F HI LS CC CS NE EQ VC VS PL MI GE LT GT
// LE) on a status register value; the interpreter and translated code share it.
constexpr bool m68k_cond_true(uint16_t sr, int cond) {
  const bool c = sr & SR_C, v = sr & SR_V, z = sr & SR_Z, n = sr & SR_N;
  switch (cond & 15) {
    case 0: return true;
    case 1: return false;
    case 2: return !c && !z;
    case 3: return c || z;
    case 4: return !c;
    case 5: return c;
    case 6: return !z;
    case 7: return z;
    case 8: return !v;
    case 9: return v;
    case 10: return !n;
    case 11: return n;
    case 12: return n == v;
    case 13: return n != v;
    case 14: return !z && n == v;
    default: return z || n != v;
  }
}

constexpr uint32_t ROM_IMAGE_SIZE = 0x400000;  // $000000-$3FFFFF
constexpr uint32_t WORK_RAM_SIZE = 0x10000;    // $FF0000-$FFFFFF
constexpr uint32_t MISS_LIST_CAPACITY = 64;

// Dispatch misses seen this run (reported once each, true misses listed).
struct MissStats {
  uint32_t miss_events;        // calls of dispatch_miss
  uint32_t last_miss_address;
  uint64_t last_miss_frame;    // frame_count at the last miss
  uint32_t reported_misses[MISS_LIST_CAPACITY];
  uint32_t reported_count;
  uint32_t unique_misses[MISS_LIST_CAPACITY];  // true misses only
  uint32_t unique_count;
  uint32_t hybrid_jmp_count;   // computed jumps through glue_hybrid_jmp
};

// What the last tick did, for diagnostics.
struct TickStats {
  uint64_t instructions;
  uint64_t bus_accesses;
  uint32_t cycles;
  uint8_t reserved;            // always 0
  uint64_t insn_at_last_end;   // insn_count at the previous tick end
  uint64_t bus_at_last_end;    // bus access total at the previous tick end
};

// One global block for the whole run, zero at load.
struct MachineState {
  CpuBlock cpu;
  uint64_t insn_count;    // +1 per 68000 instruction, translated or interpreted
  uint32_t slice_cycles;  // 68000 cycles charged since the tick began
  uint32_t frame_cycles;  // counted against vblank_cycle
  uint64_t frame_count;   // frames completed
  alignas(64) uint8_t m68k_ram[WORK_RAM_SIZE];  // big-endian, indexed by address & $FFFF
  alignas(64) uint8_t rom_image[ROM_IMAGE_SIZE];
  // Members below are the execution core's own bookkeeping.
  MissStats misses;
  TickStats last_tick;
  uint32_t reserved_word;      // kept by the sched section, unused otherwise
  uint8_t reserved_bytes[2];   // likewise
};

extern MachineState g_machine;
