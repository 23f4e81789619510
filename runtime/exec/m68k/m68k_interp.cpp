// Process-wide interpreter state (refusal report, target list, coverage) and
// the context-based decoder entry.
#include <cstdlib>

#include "m68k_core.h"
#include "runtime/exec/interp_seam.h"

uint32_t interp_bad_pc = 0;
uint16_t interp_bad_opcode = 0;
bool interp_an_dest_written = false;
uint64_t interp_step_count = 0;

// Clearing only resets the count; slots past interp_targets_used keep stale values, which
// interp_target_at hides by answering 0.
uint32_t interp_targets[INTERP_TARGET_CAPACITY];
uint32_t interp_targets_used = 0;

uint8_t* interp_coverage_bitmap = nullptr;
// Bumped by each discard; a run loop that finds its decode cache on an older epoch empties it, so
// every instruction marks its coverage bit again.
uint32_t interp_coverage_epoch = 0;
static bool coverage_allocation_failed = false;

void interp_target_add(uint32_t target) { interp_target_add_inline(target); }
void interp_targets_clear() { interp_targets_used = 0; }
uint32_t interp_target_count() { return interp_targets_used; }
uint32_t interp_target_at(uint32_t index) { return index < interp_targets_used ? interp_targets[index] : 0; }
uint32_t interp_get_bad_pc() { return interp_bad_pc; }
uint16_t interp_get_bad_opcode() { return interp_bad_opcode; }

void interp_coverage_allocate() {
  // One attempt: when memory is short only the coverage is lost.
  if (interp_coverage_bitmap != nullptr || coverage_allocation_failed) return;
  // calloc starts every word unmarked; a failure is remembered so later calls return at once.
  interp_coverage_bitmap = static_cast<uint8_t*>(std::calloc(INTERP_COVERAGE_BYTES, 1));
  if (interp_coverage_bitmap == nullptr) coverage_allocation_failed = true;
}

void interp_coverage_mark(uint32_t address) { interp_coverage_mark_inline(address); }

void interp_coverage_discard() {
  std::free(interp_coverage_bitmap);
  interp_coverage_bitmap = nullptr;
  // Clearing the flag lets the next allocation try again.
  coverage_allocation_failed = false;
  ++interp_coverage_epoch;
}

int m68k_interp_has_coverage() { return interp_coverage_bitmap != nullptr ? 1 : 0; }

// One line per set bit, in ascending order, as the six-digit hex byte address of a word: byte 3
// bit 5 gives (3*8+5)*2 = $00003A. Returns -1 without a bitmap, otherwise the line count.
long m68k_interp_write_coverage(FILE* file) {
  if (interp_coverage_bitmap == nullptr) return -1;
  long lines = 0;
  for (uint32_t byte = 0; byte < INTERP_COVERAGE_BYTES; ++byte) {
    const uint8_t bits = interp_coverage_bitmap[byte];
    if (bits == 0) continue;
    for (uint32_t bit = 0; bit < 8; ++bit) {
      if (!(bits & (1u << bit))) continue;
      std::fprintf(file, "%06X\n", (byte * 8 + bit) * 2);
      ++lines;
    }
  }
  return lines;
}

// A callback, when present, answers alone; the buffer form gives -1 past its end or without a
// buffer.
int interp_fetch_byte(const InterpFetch* context, uint32_t address) {
  if (context->fetch_byte != nullptr) return context->fetch_byte(address, context->user);
  if (context->buffer == nullptr || address >= context->size) return -1;
  return context->buffer[address];
}

int interp_decode(const InterpFetch* context, uint32_t address, InterpInsn* record) {
  // With a callback a -1 byte turns into $FF bits through the casts and masks: a missing low byte
  // after $4E yields $4EFF, and two missing bytes yield $FFFF. The second address wraps at 24
  // bits.
  auto fetch16 = [context](uint32_t a) -> uint16_t {
    if (context->fetch_byte != nullptr) {
      const int hi = context->fetch_byte(a, context->user);
      const int lo = context->fetch_byte((a + 1) & 0xFFFFFF, context->user);
      return static_cast<uint16_t>((static_cast<uint32_t>(hi) << 8) | (static_cast<uint32_t>(lo) & 0xFF));
    }
    // A word needing any byte at or past size reads as $FFFF whole; the 64-bit sum keeps an
    // address near $FFFFFFFF from wrapping. With size 3 and a = 2 the sum is 4 > 3.
    if (context->buffer == nullptr || static_cast<uint64_t>(a) + 2 > context->size) return 0xFFFF;
    return static_cast<uint16_t>((context->buffer[a] << 8) | context->buffer[a + 1]);
  };
  return interp_decode_with(fetch16, address, record);
}

int interp_cycles(const InterpInsn* record) { return interp_cycles_inline(*record); }

// Conditional branches, DBcc and calls are absent: execution can continue after them.
bool interp_kind_ends_block(int32_t kind) {
  return kind == INTERP_JMP || kind == INTERP_BRA || kind == INTERP_RTS || kind == INTERP_RTE ||
         kind == INTERP_RTR || kind == INTERP_ILLEGAL;
}

bool interp_kind_is_call(int32_t kind) { return kind == INTERP_JSR || kind == INTERP_BSR; }
