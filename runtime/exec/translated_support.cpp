// Out-of-line parts of the translated-code support layer.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "crash_report.h"
#include "translated.h"

// Caches on the site the function found for the low 24 bits of target, together with the full
// target and the current dispatch generation, then returns that function.
NativeFn tr_resolve_site(CallSite& site, uint32_t target) {
  site.fn = dispatch_lookup(target & 0xFFFFFF);
  site.target = target;
  site.generation = g_dispatch_generation;
  return site.fn;
}

void tr_jsr_mismatch(uint32_t own_pc, uint32_t target, bool computed, uint32_t pre, uint32_t slot, uint32_t post) {
  if (std::getenv("GENESIS_STRICT_JSR_STACK")) {
    if (computed) {
      std::fprintf(stderr, "dynamic JSR stack mismatch at $%06X: pre=$%08X slot=$%08X post=$%08X\n",
                   own_pc & 0xFFFFFF, pre, slot, post);
    } else {
      std::fprintf(stderr, "JSR stack mismatch at $%06X -> $%06X: pre=$%08X slot=$%08X post=$%08X\n",
                   own_pc & 0xFFFFFF, target & 0xFFFFFF, pre, slot, post);
    }
    glue_fatal_exit(3);
  }
  // Without the strict environment variable the mismatch is tolerated: A7 is set four above post
  // and execution carries on.
  g_machine.cpu.a[7] = post + 4;
}

// Divides the 32-bit dividend by the low 16 bits of divisor and packs the remainder into the high
// word and the quotient into the low word. For example, 100 / 7 gives q=14 and r=2, so the result
// is $0002000E.
uint32_t tr_divu(uint32_t divisor, uint32_t dividend) {
  uint32_t d = divisor & 0xFFFF;
  if (d == 0) {
    tr_flags(static_cast<uint16_t>(~0x0F), 0);
    return dividend;
  }
  uint32_t q = dividend / d;
  // A quotient wider than 16 bits, such as $20000 / 1, sets N and V and leaves the dividend
  // unchanged.
  if (q > 0xFFFF) {
    tr_flags(static_cast<uint16_t>(~0x0F), SR_N | SR_V);
    return dividend;
  }
  uint32_t r = dividend % d;
  tr_flags(static_cast<uint16_t>(~0x0F), static_cast<uint16_t>(((q & 0x8000) ? SR_N : 0) | (q == 0 ? SR_Z : 0)));
  return (r << 16) | q;
}

uint32_t tr_divs(uint32_t divisor, uint32_t dividend) {
  // The divisor is sign-extended from 16 bits, and the dividend is treated as signed 32 bits.
  int32_t d = static_cast<int16_t>(divisor);
  if (d == 0) {
    tr_flags(static_cast<uint16_t>(~0x0F), 0);
    return dividend;
  }
  int64_t n = static_cast<int32_t>(dividend);
  int64_t q = n / d;  // truncates towards zero; the remainder takes the dividend's sign
  int64_t r = n % d;
  uint64_t mag_n = static_cast<uint64_t>(n < 0 ? -n : n);
  uint64_t mag_d = static_cast<uint64_t>(d < 0 ? -d : d);
  // Also catches quotients just out of range, such as 65536 / 2 = 32768.
  if (mag_d < (mag_n >> 16) || q < -32768 || q > 32767) {
    tr_flags(static_cast<uint16_t>(~0x0F), SR_N | SR_V);
    return dividend;
  }
  uint32_t qw = static_cast<uint32_t>(q) & 0xFFFF;
  tr_flags(static_cast<uint16_t>(~0x0F), static_cast<uint16_t>(((qw & 0x8000) ? SR_N : 0) | (qw == 0 ? SR_Z : 0)));
  // For -7 / 2, q=-3 and r=-1, so the result is $FFFFFFFD.
  return ((static_cast<uint32_t>(r) & 0xFFFF) << 16) | qw;
}

namespace {
// Common tail of the decimal operations: X/C from the decimal carry, Z only
// cleared, N from bit 7, V cleared.
uint32_t bcd_flags(uint32_t result, bool carry) {
  uint32_t r = result & 0xFF;
  // Z can only stay set: a zero byte keeps whatever Z already was, and a nonzero byte clears it.
  uint16_t z = r == 0 ? (g_machine.cpu.sr & SR_Z) : 0;
  tr_flags(static_cast<uint16_t>(~0x1F),
           static_cast<uint16_t>(((r & 0x80) ? SR_N : 0) | z | (carry ? SR_C | SR_X : 0)));
  return r;
}
}  // namespace

uint32_t tr_abcd(uint32_t src, uint32_t dst) {
  uint32_t x = tr_x() ? 1 : 0;
  uint32_t lo = (src & 0x0F) + (dst & 0x0F) + x;
  uint32_t hi = (src & 0xF0) + (dst & 0xF0);
  // For $19 + $28 with X clear, lo=17 becomes 23 and hi=$30, so the sum is $47 with no carry.
  if (lo > 9) lo += 6;
  uint32_t sum = hi + lo;
  bool carry = sum > 0x99;
  if (carry) sum += 0x60;
  return bcd_flags(sum, carry);
}

uint32_t tr_sbcd(uint32_t src, uint32_t dst) {
  uint32_t x = tr_x() ? 1 : 0;
  int lo = static_cast<int>(dst & 0x0F) - static_cast<int>(src & 0x0F) - static_cast<int>(x);
  int hi = static_cast<int>(dst & 0xF0) - static_cast<int>(src & 0xF0);
  // For $20 - $01, lo=-1 becomes -7 and hi=$20, so diff is $19 with no borrow.
  if (lo < 0) lo -= 6;
  int diff = hi + lo;
  bool borrow = diff < 0;
  if (borrow) diff -= 0x60;
  return bcd_flags(static_cast<uint32_t>(diff), borrow);
}

void glue_log_value(const char* name, uint32_t value) {
  static char last_name[64];
  static uint32_t last_value;
  static bool any;
  // Prints only when the name or the value differs from the previous call; names are compared over
  // at most 64 bytes.
  if (any && last_value == value && std::strncmp(last_name, name, sizeof last_name) == 0) return;
  any = true;
  last_value = value;
  std::snprintf(last_name, sizeof last_name, "%s", name);
  std::printf("LOG %s = $%08X\n", name, value);
}
