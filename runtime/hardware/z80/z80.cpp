// Z80 core: one instruction per z80_step, then interrupt service.
//
// One run loop serves z80_run and z80_step: every unprefixed opcode has its
// own code in it, compiled for that opcode alone, which ends by fetching and
// jumping to the next. The loop is compiled twice, with and without a fast
// page, so that a run with none pays no page test on any access. PC, clock, flags (in the ordinary order) and R stay
// in registers while it runs and go back to the record when it returns.
#include "z80.h"

#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <cstdio>

namespace {

// Ordinary flag bits.
constexpr uint8_t FC = Z80_FLAG_C;
constexpr uint8_t FN = Z80_FLAG_N;
constexpr uint8_t FP = Z80_FLAG_PV;
constexpr uint8_t FX = Z80_FLAG_X;
constexpr uint8_t FH = Z80_FLAG_H;
constexpr uint8_t FY = Z80_FLAG_Y;
constexpr uint8_t FZ = Z80_FLAG_Z;
constexpr uint8_t FS = Z80_FLAG_S;
constexpr uint8_t FYX = FY | FX;

struct FlagTables {
  uint8_t szyx[256];   // S, Z, Y, X of a result byte
  uint8_t szyxp[256];  // the same plus even parity in P/V
  uint8_t swap[256];   // bit reversal: ordinary <-> packed order
};

constexpr FlagTables make_flag_tables() {
  FlagTables t{};
  for (int v = 0; v < 256; ++v) {
    uint8_t f = static_cast<uint8_t>(v & (FS | FY | FX));
    if (v == 0) f |= FZ;
    t.szyx[v] = f;
    int bits = 0;
    for (int b = 0; b < 8; ++b) bits += (v >> b) & 1;
    t.szyxp[v] = static_cast<uint8_t>(f | ((bits & 1) ? 0 : FP));
    uint8_t rev = 0;
    for (int b = 0; b < 8; ++b)
      if (v & (1 << b)) rev |= static_cast<uint8_t>(0x80 >> b);
    t.swap[v] = rev;
  }
  return t;
}

constexpr FlagTables FLAGS = make_flag_tables();

// T-states of unprefixed opcodes; conditional ones at their not-taken time,
// prefixes 0 (their own code charges).
constexpr uint8_t CYCLES_BASE[256] = {
    // 0  1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
    4,  10, 7,  6,  4,  4,  7,  4,  4,  11, 7,  6,  4,  4,  7,  4,   // 0x
    8,  10, 7,  6,  4,  4,  7,  4,  12, 11, 7,  6,  4,  4,  7,  4,   // 1x
    7,  10, 16, 6,  4,  4,  7,  4,  7,  11, 16, 6,  4,  4,  7,  4,   // 2x
    7,  10, 13, 6,  11, 11, 10, 4,  7,  11, 13, 6,  4,  4,  7,  4,   // 3x
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // 4x
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // 5x
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // 6x
    7,  7,  7,  7,  7,  7,  4,  7,  4,  4,  4,  4,  4,  4,  7,  4,   // 7x
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // 8x
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // 9x
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // Ax
    4,  4,  4,  4,  4,  4,  7,  4,  4,  4,  4,  4,  4,  4,  7,  4,   // Bx
    5,  10, 10, 10, 10, 11, 7,  11, 5,  10, 10, 0,  10, 17, 7,  11,  // Cx
    5,  10, 10, 11, 10, 11, 7,  11, 5,  4,  10, 11, 10, 0,  7,  11,  // Dx
    5,  10, 10, 19, 10, 11, 7,  11, 5,  4,  10, 4,  10, 0,  7,  11,  // Ex
    5,  10, 10, 4,  10, 11, 7,  11, 5,  6,  10, 4,  10, 0,  7,  11,  // Fx
};

// T-states of ED-prefixed opcodes (the whole instruction, both bytes);
// repeating block instructions add 5 per repeat.
constexpr uint8_t CYCLES_ED[256] = {
    // 0  1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,   // 0x
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,   // 1x
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,   // 2x
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,   // 3x
    12, 12, 15, 20, 8,  14, 8,  9,  12, 12, 15, 20, 8,  14, 8,  9,   // 4x
    12, 12, 15, 20, 8,  14, 8,  9,  12, 12, 15, 20, 8,  14, 8,  9,   // 5x
    12, 12, 15, 20, 8,  14, 8,  18, 12, 12, 15, 20, 8,  14, 8,  18,  // 6x
    12, 12, 15, 20, 8,  14, 8,  8,  12, 12, 15, 20, 8,  14, 8,  8,   // 7x
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,   // 8x
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,   // 9x
    16, 16, 16, 16, 8,  8,  8,  8,  16, 16, 16, 16, 8,  8,  8,  8,   // Ax
    16, 16, 16, 16, 8,  8,  8,  8,  16, 16, 16, 16, 8,  8,  8,  8,   // Bx
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,   // Cx
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,   // Dx
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,   // Ex
    8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,  8,   // Fx
};

// T-states of DD/FD-prefixed opcodes: the whole instruction for those that
// use IX or IY, 4 for the rest (which then also pay their unprefixed time).
constexpr uint8_t CYCLES_INDEX[256] = {
    // 0  1   2   3   4   5   6   7   8   9   A   B   C   D   E   F
    4,  4,  4,  4,  4,  4,  4,  4,  4,  15, 4,  4,  4,  4,  4,  4,   // 0x
    4,  4,  4,  4,  4,  4,  4,  4,  4,  15, 4,  4,  4,  4,  4,  4,   // 1x
    4,  14, 20, 10, 8,  8,  11, 4,  4,  15, 20, 10, 8,  8,  11, 4,   // 2x
    4,  4,  4,  4,  23, 23, 19, 4,  4,  15, 4,  4,  4,  4,  4,  4,   // 3x
    4,  4,  4,  4,  8,  8,  19, 4,  4,  4,  4,  4,  8,  8,  19, 4,   // 4x
    4,  4,  4,  4,  8,  8,  19, 4,  4,  4,  4,  4,  8,  8,  19, 4,   // 5x
    8,  8,  8,  8,  8,  8,  19, 8,  8,  8,  8,  8,  8,  8,  19, 8,   // 6x
    19, 19, 19, 19, 19, 19, 4,  19, 4,  4,  4,  4,  8,  8,  19, 4,   // 7x
    4,  4,  4,  4,  8,  8,  19, 4,  4,  4,  4,  4,  8,  8,  19, 4,   // 8x
    4,  4,  4,  4,  8,  8,  19, 4,  4,  4,  4,  4,  8,  8,  19, 4,   // 9x
    4,  4,  4,  4,  8,  8,  19, 4,  4,  4,  4,  4,  8,  8,  19, 4,   // Ax
    4,  4,  4,  4,  8,  8,  19, 4,  4,  4,  4,  4,  8,  8,  19, 4,   // Bx
    4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,   // Cx
    4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,  4,   // Dx
    4,  14, 4,  23, 4,  15, 4,  4,  4,  8,  4,  4,  4,  4,  4,  4,   // Ex
    4,  4,  4,  4,  4,  4,  4,  4,  4,  10, 4,  4,  4,  4,  4,  4,   // Fx
};

constexpr int CYCLES_CB = 8;
constexpr int CYCLES_CB_HL_RMW = 15;
constexpr int CYCLES_CB_HL_BIT = 12;
constexpr int CYCLES_INDEX_CB_BIT = 20;
constexpr int CYCLES_INDEX_CB_RMW = 23;
constexpr int CYCLES_HALTED = 4;
constexpr int CYCLES_NMI = 11;
constexpr int CYCLES_IM0 = 11;
constexpr int CYCLES_IM1 = 13;
constexpr int CYCLES_IM2 = 19;
constexpr int CYCLES_REPEAT = 5;
constexpr int CYCLES_JR_TAKEN = 5;
constexpr int CYCLES_CALL_TAKEN = 7;
constexpr int CYCLES_RET_TAKEN = 6;

// Register slots for the 3-bit register fields of an opcode.
enum Reg : int { RB = 0, RC = 1, RD = 2, RE = 3, RH = 4, RL = 5, RM = 6, RA = 7 };

// Index mode of an instruction: plain HL, or IX / IY after a DD / FD prefix.
enum Idx : int { USE_HL = 0, USE_IX = 1, USE_IY = 2 };

#define Z80_INLINE inline __attribute__((always_inline))

#define Z80_NOINLINE __attribute__((noinline))


// What the run loop keeps in registers rather than in the record: the
// flags in the ordinary order, and R, whose bits 0-6 count opcode fetches
// (bit 7 stays the record's). Code run out of the loop's body takes them
// from the record and puts them back.
struct Live {
  uint8_t f;
  uint8_t r;
};

Z80_INLINE Live load_live(const Z80State& s) { return {FLAGS.swap[s.f], s.r}; }
// The flags are stored only when they changed, so a step that leaves them
// alone does not make the next one wait for its store.
Z80_INLINE void store_live(Z80State& s, Live v) {
  uint8_t packed = FLAGS.swap[v.f];
  if (packed != s.f) s.f = packed;
  s.r = static_cast<uint8_t>((s.r & 0x80) | (v.r & 0x7F));
}

// No fast page: every access goes through the callbacks.
constexpr Z80FastMem NO_FAST_MEM{nullptr, 0, 0};

// FAST: a fast page may be lent; without one the page tests are not compiled.
template <bool FAST>
struct Core {
  Z80State& s;
  // The fast page held in locals: byte stores may alias anything, so a
  // reference would be read again after each one.
  const Z80FastMem m;
  Live& v;
  uint8_t& F;    // live flags, ordinary order
  uint32_t cyc;  // T-states charged; the run loop adds them to its clock
  uint16_t pc;   // live PC; the record's copy is written before callbacks

  Z80_INLINE Core(Z80State& state, const Z80FastMem& mem, uint16_t at, Live& live)
      : s(state), m(mem), v(live), F(live.f), cyc(0), pc(at) {}
  // Callbacks may look at the record (the console's bus notes the PC of
  // each sound write), so it holds the PC fetched so far during each one.
  Z80_INLINE void sync() { s.pc = pc; }

  // ---- memory -------------------------------------------------------------
  Z80_INLINE uint8_t rd(uint16_t a) {
    if (FAST && a < m.limit) return m.page[a & m.mask];
    sync();
    return s.read_byte(s.user, a);
  }
  Z80_INLINE void wr(uint16_t a, uint8_t v) {
    if (FAST && a < m.limit) m.page[a & m.mask] = v;
    else {
      sync();
      s.write_byte(s.user, a, v);
    }
  }
  Z80_INLINE uint8_t port_in(uint8_t port) {
    sync();
    return s.port_in(&s, port);
  }
  Z80_INLINE void port_out(uint8_t port, uint8_t v) {
    sync();
    s.port_out(&s, port, v);
  }
  Z80_INLINE uint16_t rd16(uint16_t a) {
    uint8_t lo = rd(a);
    uint8_t hi = rd(static_cast<uint16_t>(a + 1));
    return static_cast<uint16_t>(lo | hi << 8);
  }
  Z80_INLINE void wr16(uint16_t a, uint16_t v) {
    wr(a, static_cast<uint8_t>(v));
    wr(static_cast<uint16_t>(a + 1), static_cast<uint8_t>(v >> 8));
  }
  Z80_INLINE uint8_t fetch() {
    uint16_t a = pc++;
    return rd(a);
  }
  Z80_INLINE uint16_t fetch16() {
    uint8_t lo = fetch();
    uint8_t hi = fetch();
    return static_cast<uint16_t>(lo | hi << 8);
  }
  Z80_INLINE void push(uint16_t v) {
    s.sp = static_cast<uint16_t>(s.sp - 1);
    wr(s.sp, static_cast<uint8_t>(v >> 8));
    s.sp = static_cast<uint16_t>(s.sp - 1);
    wr(s.sp, static_cast<uint8_t>(v));
  }
  Z80_INLINE uint16_t pop() {
    uint8_t lo = rd(s.sp);
    s.sp = static_cast<uint16_t>(s.sp + 1);
    uint8_t hi = rd(s.sp);
    s.sp = static_cast<uint16_t>(s.sp + 1);
    return static_cast<uint16_t>(lo | hi << 8);
  }
  Z80_INLINE void charge(int t) { cyc += static_cast<uint32_t>(t); }
  Z80_INLINE void bump_r() { ++v.r; }

  // ---- register access ----------------------------------------------------
  // A pair is read as its two bytes: the compiler would otherwise merge
  // them into one 16-bit load, which stalls when the bytes were just
  // stored one at a time (LD E,A then ADD HL,DE).
  static Z80_INLINE uint16_t pair(uint8_t hi, uint8_t lo) {
    asm("" : "+r"(lo));
    return static_cast<uint16_t>(hi << 8 | lo);
  }
  Z80_INLINE uint16_t bc() const { return pair(s.b, s.c); }
  Z80_INLINE uint16_t de() const { return pair(s.d, s.e); }
  Z80_INLINE uint16_t hl() const { return pair(s.h, s.l); }
  Z80_INLINE void set_bc(uint16_t v) { s.b = static_cast<uint8_t>(v >> 8); s.c = static_cast<uint8_t>(v); }
  Z80_INLINE void set_de(uint16_t v) { s.d = static_cast<uint8_t>(v >> 8); s.e = static_cast<uint8_t>(v); }
  Z80_INLINE void set_hl(uint16_t v) { s.h = static_cast<uint8_t>(v >> 8); s.l = static_cast<uint8_t>(v); }

  // HL, IX or IY as the instruction's 16-bit register.
  template <int X>
  Z80_INLINE uint16_t xr() const {
    if constexpr (X == USE_HL) return hl();
    else if constexpr (X == USE_IX) return s.ix;
    else return s.iy;
  }
  template <int X>
  Z80_INLINE void set_xr(uint16_t v) {
    if constexpr (X == USE_HL) set_hl(v);
    else if constexpr (X == USE_IX) s.ix = v;
    else s.iy = v;
  }

  // 8-bit register n of an opcode field; with X set, H and L name the
  // index register's halves.
  template <int X, int N>
  Z80_INLINE uint8_t get() const {
    if constexpr (N == RB) return s.b;
    else if constexpr (N == RC) return s.c;
    else if constexpr (N == RD) return s.d;
    else if constexpr (N == RE) return s.e;
    else if constexpr (N == RH) return static_cast<uint8_t>(xr<X>() >> 8);
    else if constexpr (N == RL) return static_cast<uint8_t>(xr<X>());
    else if constexpr (N == RA) return s.a;
    else static_assert(N != RM, "memory operand has no register");
  }
  template <int X, int N>
  Z80_INLINE void set(uint8_t v) {
    if constexpr (N == RB) s.b = v;
    else if constexpr (N == RC) s.c = v;
    else if constexpr (N == RD) s.d = v;
    else if constexpr (N == RE) s.e = v;
    else if constexpr (N == RH) {
      if constexpr (X == USE_HL) s.h = v;
      else set_xr<X>(static_cast<uint16_t>((xr<X>() & 0x00FF) | v << 8));
    } else if constexpr (N == RL) {
      if constexpr (X == USE_HL) s.l = v;
      else set_xr<X>(static_cast<uint16_t>((xr<X>() & 0xFF00) | v));
    } else if constexpr (N == RA) s.a = v;
    else static_assert(N != RM, "memory operand has no register");
  }
  // Runtime-indexed variants for the CB and DD CB groups.
  Z80_INLINE uint8_t get_n(int n) const {
    switch (n) {
      case RB: return s.b;
      case RC: return s.c;
      case RD: return s.d;
      case RE: return s.e;
      case RH: return s.h;
      case RL: return s.l;
      default: return s.a;
    }
  }
  Z80_INLINE void set_n(int n, uint8_t v) {
    switch (n) {
      case RB: s.b = v; break;
      case RC: s.c = v; break;
      case RD: s.d = v; break;
      case RE: s.e = v; break;
      case RH: s.h = v; break;
      case RL: s.l = v; break;
      default: s.a = v; break;
    }
  }

  // Address of the (HL) operand, or (IX+d) / (IY+d) with the displacement
  // fetched here; the indexed forms leave the address in MEMPTR.
  template <int X>
  Z80_INLINE uint16_t mem_addr() {
    if constexpr (X == USE_HL) {
      return hl();
    } else {
      int8_t d = static_cast<int8_t>(fetch());
      uint16_t a = static_cast<uint16_t>(xr<X>() + d);
      s.wz = a;
      return a;
    }
  }

  // ---- flags and arithmetic -----------------------------------------------
  Z80_INLINE bool cond(int cc) const {
    switch (cc) {
      case 0: return !(F & FZ);
      case 1: return F & FZ;
      case 2: return !(F & FC);
      case 3: return F & FC;
      case 4: return !(F & FP);
      case 5: return F & FP;
      case 6: return !(F & FS);
      default: return F & FS;
    }
  }

  Z80_INLINE void add8(uint8_t v, int carry) {
    int a = s.a;
    int r = a + v + carry;
    F = static_cast<uint8_t>(FLAGS.szyx[r & 0xFF] | ((a ^ v ^ r) & FH) |
                             (((a ^ ~v) & (a ^ r) & 0x80) >> 5) | (r >> 8));
    s.a = static_cast<uint8_t>(r);
  }
  Z80_INLINE uint8_t sub_flags(uint8_t v, int carry) {
    int a = s.a;
    int r = a - v - carry;
    F = static_cast<uint8_t>(FLAGS.szyx[r & 0xFF] | ((a ^ v ^ r) & FH) |
                             (((a ^ v) & (a ^ r) & 0x80) >> 5) | FN | ((r >> 8) & 1));
    return static_cast<uint8_t>(r);
  }
  Z80_INLINE void sub8(uint8_t v, int carry) { s.a = sub_flags(v, carry); }
  Z80_INLINE void cp8(uint8_t v) {
    sub_flags(v, 0);
    F = static_cast<uint8_t>((F & ~FYX) | (v & FYX));
  }
  Z80_INLINE void and8(uint8_t v) { s.a &= v; F = static_cast<uint8_t>(FLAGS.szyxp[s.a] | FH); }
  Z80_INLINE void xor8(uint8_t v) { s.a ^= v; F = FLAGS.szyxp[s.a]; }
  Z80_INLINE void or8(uint8_t v) { s.a |= v; F = FLAGS.szyxp[s.a]; }

  template <int OP>
  Z80_INLINE void alu(uint8_t v) {
    if constexpr (OP == 0) add8(v, 0);
    else if constexpr (OP == 1) add8(v, F & FC);
    else if constexpr (OP == 2) sub8(v, 0);
    else if constexpr (OP == 3) sub8(v, F & FC);
    else if constexpr (OP == 4) and8(v);
    else if constexpr (OP == 5) xor8(v);
    else if constexpr (OP == 6) or8(v);
    else cp8(v);
  }

  Z80_INLINE uint8_t inc8(uint8_t v) {
    uint8_t r = static_cast<uint8_t>(v + 1);
    F = static_cast<uint8_t>((F & FC) | FLAGS.szyx[r] | ((r & 0x0F) == 0 ? FH : 0) | (r == 0x80 ? FP : 0));
    return r;
  }
  Z80_INLINE uint8_t dec8(uint8_t v) {
    uint8_t r = static_cast<uint8_t>(v - 1);
    F = static_cast<uint8_t>((F & FC) | FLAGS.szyx[r] | FN | ((r & 0x0F) == 0x0F ? FH : 0) |
                             (r == 0x7F ? FP : 0));
    return r;
  }

  Z80_INLINE uint16_t add16(uint16_t a, uint16_t v) {
    uint32_t r = static_cast<uint32_t>(a) + v;
    s.wz = static_cast<uint16_t>(a + 1);
    F = static_cast<uint8_t>((F & (FS | FZ | FP)) | ((r >> 8) & FYX) | (((a ^ v ^ r) >> 8) & FH) | (r >> 16));
    return static_cast<uint16_t>(r);
  }
  Z80_INLINE void adc16(uint16_t v) {
    uint32_t a = hl();
    uint32_t r = a + v + (F & FC);
    s.wz = static_cast<uint16_t>(a + 1);
    F = static_cast<uint8_t>(((r >> 8) & (FS | FYX)) | ((r & 0xFFFF) ? 0 : FZ) | (((a ^ v ^ r) >> 8) & FH) |
                             ((~(a ^ v) & (a ^ r) & 0x8000) >> 13) | (r >> 16));
    set_hl(static_cast<uint16_t>(r));
  }
  Z80_INLINE void sbc16(uint16_t v) {
    uint32_t a = hl();
    uint32_t r = a - v - (F & FC);
    s.wz = static_cast<uint16_t>(a + 1);
    F = static_cast<uint8_t>(((r >> 8) & (FS | FYX)) | ((r & 0xFFFF) ? 0 : FZ) | (((a ^ v ^ r) >> 8) & FH) |
                             (((a ^ v) & (a ^ r) & 0x8000) >> 13) | FN | ((r >> 16) & 1));
    set_hl(static_cast<uint16_t>(r));
  }

  // Rotate / shift group of the CB table (operation 0-7), flags set.
  Z80_INLINE uint8_t rot(int op, uint8_t v) {
    uint8_t r;
    uint8_t c;
    switch (op) {
      case 0: c = v >> 7; r = static_cast<uint8_t>(v << 1 | c); break;                 // RLC
      case 1: c = v & 1; r = static_cast<uint8_t>(v >> 1 | c << 7); break;             // RRC
      case 2: c = v >> 7; r = static_cast<uint8_t>(v << 1 | (F & FC)); break;          // RL
      case 3: c = v & 1; r = static_cast<uint8_t>(v >> 1 | (F & FC) << 7); break;      // RR
      case 4: c = v >> 7; r = static_cast<uint8_t>(v << 1); break;                     // SLA
      case 5: c = v & 1; r = static_cast<uint8_t>(v >> 1 | (v & 0x80)); break;         // SRA
      case 6: c = v >> 7; r = static_cast<uint8_t>(v << 1 | 1); break;                 // SLL
      default: c = v & 1; r = static_cast<uint8_t>(v >> 1); break;                     // SRL
    }
    F = static_cast<uint8_t>(FLAGS.szyxp[r] | c);
    return r;
  }
  // BIT n: X and Y come from `yx` (the register, or MEMPTR's high byte).
  Z80_INLINE void bit(int n, uint8_t v, uint8_t yx) {
    uint8_t m = static_cast<uint8_t>(v & (1 << n));
    F = static_cast<uint8_t>((F & FC) | FH | (yx & FYX) | (m ? (m & FS) : (FZ | FP)));
  }
  // CB group 1-3 result of `op` (BIT handled by the caller).
  Z80_INLINE uint8_t cb_result(uint8_t op, uint8_t v) {
    int n = (op >> 3) & 7;
    switch (op >> 6) {
      case 0: return rot(n, v);
      case 2: return static_cast<uint8_t>(v & ~(1 << n));
      default: return static_cast<uint8_t>(v | (1 << n));
    }
  }

  Z80_INLINE void daa() {
    uint8_t a = s.a;
    uint8_t diff = 0;
    uint8_t carry = F & FC;
    if ((F & FH) || (a & 0x0F) > 9) diff |= 0x06;
    if (carry || a > 0x99) {
      diff |= 0x60;
      carry = FC;
    }
    uint8_t half;
    if (F & FN) {
      half = ((F & FH) && (a & 0x0F) < 6) ? FH : 0;
      s.a = static_cast<uint8_t>(a - diff);
    } else {
      half = (a & 0x0F) > 9 ? FH : 0;
      s.a = static_cast<uint8_t>(a + diff);
    }
    F = static_cast<uint8_t>(FLAGS.szyxp[s.a] | half | (F & FN) | carry);
  }

  // ---- control flow -------------------------------------------------------
  // Conditional forms are charged their not-taken time up front; `extra`
  // is what taking the branch adds (0 for the unconditional forms).
  Z80_INLINE void jr_if(bool taken, int extra = CYCLES_JR_TAKEN) {
    int8_t d = static_cast<int8_t>(fetch());
    if (taken) {
      pc = static_cast<uint16_t>(pc + d);
      s.wz = pc;
      charge(extra);
    }
  }
  Z80_INLINE void jp_if(bool taken) {
    uint16_t nn = fetch16();
    s.wz = nn;
    if (taken) pc = nn;
  }
  Z80_INLINE void call_if(bool taken, int extra = CYCLES_CALL_TAKEN) {
    uint16_t nn = fetch16();
    s.wz = nn;
    if (taken) {
      push(pc);
      pc = nn;
      charge(extra);
    }
  }
  Z80_INLINE void ret() {
    pc = pop();
    s.wz = pc;
  }
  Z80_INLINE void ret_if(bool taken) {
    if (taken) {
      ret();
      charge(CYCLES_RET_TAKEN);
    }
  }
  Z80_INLINE void rst(uint16_t target) {
    push(pc);
    pc = target;
    s.wz = target;
  }

  // ---- instruction groups -------------------------------------------------
  // LD r,r' (and the (HL) forms, whose register operand is never IXH/IXL).
  template <int X, int D, int S>
  Z80_INLINE void ld_rr() {
    if constexpr (S == RM) {
      uint16_t a = mem_addr<X>();
      set<USE_HL, D>(rd(a));
    } else if constexpr (D == RM) {
      uint16_t a = mem_addr<X>();
      wr(a, get<USE_HL, S>());
    } else {
      set<X, D>(get<X, S>());
    }
  }
  template <int X, int OP, int S>
  Z80_INLINE void alu_r() {
    if constexpr (S == RM) alu<OP>(rd(mem_addr<X>()));
    else alu<OP>(get<X, S>());
  }
  template <int X, int N>
  Z80_INLINE void inc_r() {
    if constexpr (N == RM) {
      uint16_t a = mem_addr<X>();
      wr(a, inc8(rd(a)));
    } else {
      set<X, N>(inc8(get<X, N>()));
    }
  }
  template <int X, int N>
  Z80_INLINE void dec_r() {
    if constexpr (N == RM) {
      uint16_t a = mem_addr<X>();
      wr(a, dec8(rd(a)));
    } else {
      set<X, N>(dec8(get<X, N>()));
    }
  }
  template <int X, int N>
  Z80_INLINE void ld_r_n() {
    if constexpr (N == RM) {
      uint16_t a = mem_addr<X>();  // displacement comes before the immediate
      wr(a, fetch());
    } else {
      set<X, N>(fetch());
    }
  }

  // Instruction groups; each runs inside the run loop (see below).
  Z80_INLINE void exec_cb();
  template <int X>
  Z80_INLINE void exec_index_cb();
  Z80_INLINE void exec_ed();
  template <int X, int OP>
  Z80_INLINE void exec();
  // Returns the opcode an IM 0 acknowledge runs, else -1.
  Z80_INLINE int service_interrupts();
};

// One unprefixed opcode (already fetched and charged), with HL standing for
// IX or IY when X says so. Opcodes that do not involve the index register
// are only ever run with X == USE_HL; the prefixes have code of their own.
// Each caller passes a constant, so only its own case is compiled in.
template <bool FAST>
template <int X, int OP>
inline void Core<FAST>::exec() {
#define LD_ROW(D)                                                                               \
  case 0x40 + (D) * 8 + 0: ld_rr<X, D, 0>(); break;                                            \
  case 0x40 + (D) * 8 + 1: ld_rr<X, D, 1>(); break;                                            \
  case 0x40 + (D) * 8 + 2: ld_rr<X, D, 2>(); break;                                            \
  case 0x40 + (D) * 8 + 3: ld_rr<X, D, 3>(); break;                                            \
  case 0x40 + (D) * 8 + 4: ld_rr<X, D, 4>(); break;                                            \
  case 0x40 + (D) * 8 + 5: ld_rr<X, D, 5>(); break;                                            \
  case 0x40 + (D) * 8 + 6: ld_rr<X, D, 6>(); break;                                            \
  case 0x40 + (D) * 8 + 7: ld_rr<X, D, 7>(); break;
#define ALU_ROW(OP)                                                                             \
  case 0x80 + (OP) * 8 + 0: alu_r<X, OP, 0>(); break;                                          \
  case 0x80 + (OP) * 8 + 1: alu_r<X, OP, 1>(); break;                                          \
  case 0x80 + (OP) * 8 + 2: alu_r<X, OP, 2>(); break;                                          \
  case 0x80 + (OP) * 8 + 3: alu_r<X, OP, 3>(); break;                                          \
  case 0x80 + (OP) * 8 + 4: alu_r<X, OP, 4>(); break;                                          \
  case 0x80 + (OP) * 8 + 5: alu_r<X, OP, 5>(); break;                                          \
  case 0x80 + (OP) * 8 + 6: alu_r<X, OP, 6>(); break;                                          \
  case 0x80 + (OP) * 8 + 7: alu_r<X, OP, 7>(); break;
#define INC_DEC_LD(N)                                                                           \
  case 0x04 + (N) * 8: inc_r<X, N>(); break;                                                   \
  case 0x05 + (N) * 8: dec_r<X, N>(); break;                                                   \
  case 0x06 + (N) * 8: ld_r_n<X, N>(); break;

  switch (OP) {
    INC_DEC_LD(0)
    INC_DEC_LD(1)
    INC_DEC_LD(2)
    INC_DEC_LD(3)
    INC_DEC_LD(4)
    INC_DEC_LD(5)
    INC_DEC_LD(6)
    INC_DEC_LD(7)
    LD_ROW(0)
    LD_ROW(1)
    LD_ROW(2)
    LD_ROW(3)
    LD_ROW(4)
    LD_ROW(5)
    LD_ROW(7)
    case 0x70: ld_rr<X, RM, RB>(); break;
    case 0x71: ld_rr<X, RM, RC>(); break;
    case 0x72: ld_rr<X, RM, RD>(); break;
    case 0x73: ld_rr<X, RM, RE>(); break;
    case 0x74: ld_rr<X, RM, RH>(); break;
    case 0x75: ld_rr<X, RM, RL>(); break;
    case 0x77: ld_rr<X, RM, RA>(); break;
    ALU_ROW(0)
    ALU_ROW(1)
    ALU_ROW(2)
    ALU_ROW(3)
    ALU_ROW(4)
    ALU_ROW(5)
    ALU_ROW(6)
    ALU_ROW(7)

    case 0x00: break;  // NOP
    case 0x01: set_bc(fetch16()); break;
    case 0x02: {  // LD (BC),A
      uint16_t a = bc();
      wr(a, s.a);
      s.wz = static_cast<uint16_t>(((a + 1) & 0xFF) | s.a << 8);
      break;
    }
    case 0x03: set_bc(static_cast<uint16_t>(bc() + 1)); break;
    case 0x07: {  // RLCA
      uint8_t c = s.a >> 7;
      s.a = static_cast<uint8_t>(s.a << 1 | c);
      F = static_cast<uint8_t>((F & (FS | FZ | FP)) | (s.a & FYX) | c);
      break;
    }
    case 0x08: {  // EX AF,AF' (f_ is kept in the ordinary order, like F here)
      uint8_t t = s.a;
      s.a = s.a_;
      s.a_ = t;
      t = F;
      F = s.f_;
      s.f_ = t;
      break;
    }
    case 0x09: set_xr<X>(add16(xr<X>(), bc())); break;
    case 0x0A: {  // LD A,(BC)
      uint16_t a = bc();
      s.a = rd(a);
      s.wz = static_cast<uint16_t>(a + 1);
      break;
    }
    case 0x0B: set_bc(static_cast<uint16_t>(bc() - 1)); break;
    case 0x0F: {  // RRCA
      uint8_t c = s.a & 1;
      s.a = static_cast<uint8_t>(s.a >> 1 | c << 7);
      F = static_cast<uint8_t>((F & (FS | FZ | FP)) | (s.a & FYX) | c);
      break;
    }
    case 0x10: {  // DJNZ
      s.b = static_cast<uint8_t>(s.b - 1);
      jr_if(s.b != 0);
      break;
    }
    case 0x11: set_de(fetch16()); break;
    case 0x12: {  // LD (DE),A
      uint16_t a = de();
      wr(a, s.a);
      s.wz = static_cast<uint16_t>(((a + 1) & 0xFF) | s.a << 8);
      break;
    }
    case 0x13: set_de(static_cast<uint16_t>(de() + 1)); break;
    case 0x17: {  // RLA
      uint8_t c = s.a >> 7;
      s.a = static_cast<uint8_t>(s.a << 1 | (F & FC));
      F = static_cast<uint8_t>((F & (FS | FZ | FP)) | (s.a & FYX) | c);
      break;
    }
    case 0x18: jr_if(true, 0); break;
    case 0x19: set_xr<X>(add16(xr<X>(), de())); break;
    case 0x1A: {  // LD A,(DE)
      uint16_t a = de();
      s.a = rd(a);
      s.wz = static_cast<uint16_t>(a + 1);
      break;
    }
    case 0x1B: set_de(static_cast<uint16_t>(de() - 1)); break;
    case 0x1F: {  // RRA
      uint8_t c = s.a & 1;
      s.a = static_cast<uint8_t>(s.a >> 1 | (F & FC) << 7);
      F = static_cast<uint8_t>((F & (FS | FZ | FP)) | (s.a & FYX) | c);
      break;
    }
    case 0x20: jr_if(!(F & FZ)); break;
    case 0x21: set_xr<X>(fetch16()); break;
    case 0x22: {  // LD (nn),HL
      uint16_t nn = fetch16();
      wr16(nn, xr<X>());
      s.wz = static_cast<uint16_t>(nn + 1);
      break;
    }
    case 0x23: set_xr<X>(static_cast<uint16_t>(xr<X>() + 1)); break;
    case 0x27: daa(); break;
    case 0x28: jr_if(F & FZ); break;
    case 0x29: set_xr<X>(add16(xr<X>(), xr<X>())); break;
    case 0x2A: {  // LD HL,(nn)
      uint16_t nn = fetch16();
      set_xr<X>(rd16(nn));
      s.wz = static_cast<uint16_t>(nn + 1);
      break;
    }
    case 0x2B: set_xr<X>(static_cast<uint16_t>(xr<X>() - 1)); break;
    case 0x2F:  // CPL
      s.a = static_cast<uint8_t>(~s.a);
      F = static_cast<uint8_t>((F & (FS | FZ | FP | FC)) | FH | FN | (s.a & FYX));
      break;
    case 0x30: jr_if(!(F & FC)); break;
    case 0x31: s.sp = fetch16(); break;
    case 0x32: {  // LD (nn),A
      uint16_t nn = fetch16();
      wr(nn, s.a);
      s.wz = static_cast<uint16_t>(((nn + 1) & 0xFF) | s.a << 8);
      break;
    }
    case 0x33: s.sp = static_cast<uint16_t>(s.sp + 1); break;
    case 0x37:  // SCF
      F = static_cast<uint8_t>((F & (FS | FZ | FP)) | (s.a & FYX) | FC);
      break;
    case 0x38: jr_if(F & FC); break;
    case 0x39: set_xr<X>(add16(xr<X>(), s.sp)); break;
    case 0x3A: {  // LD A,(nn)
      uint16_t nn = fetch16();
      s.a = rd(nn);
      s.wz = static_cast<uint16_t>(nn + 1);
      break;
    }
    case 0x3B: s.sp = static_cast<uint16_t>(s.sp - 1); break;
    case 0x3F:  // CCF
      F = static_cast<uint8_t>((F & (FS | FZ | FP)) | (s.a & FYX) | ((F & FC) ? FH : FC));
      break;
    case 0x76:  // HALT: the PC stays after it; steps idle until an interrupt
      s.irq_flags |= Z80_HALTED;
      break;

    case 0xC0: ret_if(cond(0)); break;
    case 0xC8: ret_if(cond(1)); break;
    case 0xD0: ret_if(cond(2)); break;
    case 0xD8: ret_if(cond(3)); break;
    case 0xE0: ret_if(cond(4)); break;
    case 0xE8: ret_if(cond(5)); break;
    case 0xF0: ret_if(cond(6)); break;
    case 0xF8: ret_if(cond(7)); break;
    case 0xC2: jp_if(cond(0)); break;
    case 0xCA: jp_if(cond(1)); break;
    case 0xD2: jp_if(cond(2)); break;
    case 0xDA: jp_if(cond(3)); break;
    case 0xE2: jp_if(cond(4)); break;
    case 0xEA: jp_if(cond(5)); break;
    case 0xF2: jp_if(cond(6)); break;
    case 0xFA: jp_if(cond(7)); break;
    case 0xC4: call_if(cond(0)); break;
    case 0xCC: call_if(cond(1)); break;
    case 0xD4: call_if(cond(2)); break;
    case 0xDC: call_if(cond(3)); break;
    case 0xE4: call_if(cond(4)); break;
    case 0xEC: call_if(cond(5)); break;
    case 0xF4: call_if(cond(6)); break;
    case 0xFC: call_if(cond(7)); break;
    case 0xC7: rst(0x00); break;
    case 0xCF: rst(0x08); break;
    case 0xD7: rst(0x10); break;
    case 0xDF: rst(0x18); break;
    case 0xE7: rst(0x20); break;
    case 0xEF: rst(0x28); break;
    case 0xF7: rst(0x30); break;
    case 0xFF: rst(0x38); break;
    case 0xC6: alu<0>(fetch()); break;
    case 0xCE: alu<1>(fetch()); break;
    case 0xD6: alu<2>(fetch()); break;
    case 0xDE: alu<3>(fetch()); break;
    case 0xE6: alu<4>(fetch()); break;
    case 0xEE: alu<5>(fetch()); break;
    case 0xF6: alu<6>(fetch()); break;
    case 0xFE: alu<7>(fetch()); break;

    case 0xC1: set_bc(pop()); break;
    case 0xD1: set_de(pop()); break;
    case 0xE1: set_xr<X>(pop()); break;
    case 0xF1: {
      uint16_t v = pop();
      s.a = static_cast<uint8_t>(v >> 8);
      F = static_cast<uint8_t>(v);
      break;
    }
    case 0xC5: push(bc()); break;
    case 0xD5: push(de()); break;
    case 0xE5: push(xr<X>()); break;
    case 0xF5: push(static_cast<uint16_t>(s.a << 8 | F)); break;

    case 0xC3: jp_if(true); break;
    case 0xC9: ret(); break;
    case 0xCD: call_if(true, 0); break;

    case 0xD3: {  // OUT (n),A
      uint8_t n = fetch();
      port_out(n, s.a);
      s.wz = static_cast<uint16_t>(((n + 1) & 0xFF) | s.a << 8);
      break;
    }
    case 0xDB: {  // IN A,(n)
      uint8_t n = fetch();
      s.wz = static_cast<uint16_t>((s.a << 8 | n) + 1);
      s.a = port_in(n);
      break;
    }
    case 0xD9: {  // EXX
      uint8_t t;
      t = s.b; s.b = s.b_; s.b_ = t;
      t = s.c; s.c = s.c_; s.c_ = t;
      t = s.d; s.d = s.d_; s.d_ = t;
      t = s.e; s.e = s.e_; s.e_ = t;
      t = s.h; s.h = s.h_; s.h_ = t;
      t = s.l; s.l = s.l_; s.l_ = t;
      break;
    }
    case 0xE3: {  // EX (SP),HL
      uint16_t v = rd16(s.sp);
      wr16(s.sp, xr<X>());
      set_xr<X>(v);
      s.wz = v;
      break;
    }
    case 0xE9: pc = xr<X>(); break;  // JP (HL)
    case 0xEB: {                       // EX DE,HL (never the index register)
      uint8_t t;
      t = s.d; s.d = s.h; s.h = t;
      t = s.e; s.e = s.l; s.l = t;
      break;
    }
    case 0xF3: s.irq_flags &= static_cast<uint8_t>(~(Z80_IFF1 | Z80_IFF2)); break;  // DI
    case 0xF9: s.sp = xr<X>(); break;                                                 // LD SP,HL
    case 0xFB: s.iff_delay = 1; break;                                                // EI
    default: break;
  }
#undef LD_ROW
#undef ALU_ROW
#undef INC_DEC_LD
}

template <bool FAST>
inline void Core<FAST>::exec_cb() {
  uint8_t op = fetch();
  bump_r();
  int n = op & 7;
  if (n == RM) {
    uint16_t a = hl();
    uint8_t v = rd(a);
    if ((op & 0xC0) == 0x40) {
      bit((op >> 3) & 7, v, static_cast<uint8_t>(s.wz >> 8));
      charge(CYCLES_CB_HL_BIT);
    } else {
      wr(a, cb_result(op, v));
      charge(CYCLES_CB_HL_RMW);
    }
    return;
  }
  uint8_t v = get_n(n);
  if ((op & 0xC0) == 0x40) {
    bit((op >> 3) & 7, v, v);
  } else {
    set_n(n, cb_result(op, v));
  }
  charge(CYCLES_CB);
}

template <bool FAST>
template <int X>
inline void Core<FAST>::exec_index_cb() {
  int8_t d = static_cast<int8_t>(fetch());
  uint8_t op = fetch();  // neither byte counts in R
  uint16_t a = static_cast<uint16_t>(xr<X>() + d);
  s.wz = a;
  uint8_t v = rd(a);
  if ((op & 0xC0) == 0x40) {
    bit((op >> 3) & 7, v, static_cast<uint8_t>(a >> 8));
    charge(CYCLES_INDEX_CB_BIT);
    return;
  }
  uint8_t r = cb_result(op, v);
  wr(a, r);
  if ((op & 7) != RM) set_n(op & 7, r);
  charge(CYCLES_INDEX_CB_RMW);
}

template <bool FAST>
inline void Core<FAST>::exec_ed() {
  uint16_t start = static_cast<uint16_t>(pc - 1);  // address of the ED byte
  uint8_t op = fetch();
  bump_r();
  charge(CYCLES_ED[op]);

  // Block instructions: one transfer per step; a repeat moves the PC back.
  auto repeat = [&](bool again) {
    if (again) {
      pc = static_cast<uint16_t>(start);
      s.wz = static_cast<uint16_t>(start + 1);
      charge(CYCLES_REPEAT);
    }
  };

  switch (op) {
    case 0x40: case 0x48: case 0x50: case 0x58: case 0x60: case 0x68: case 0x70: case 0x78: {
      // IN r,(C); ED 70 sets only the flags. X and Y stay as they were.
      uint8_t v = port_in(s.c);
      s.wz = static_cast<uint16_t>(bc() + 1);
      F = static_cast<uint8_t>((F & (FC | FYX)) | (FLAGS.szyxp[v] & ~FYX));
      int n = (op >> 3) & 7;
      if (n != RM) set_n(n, v);
      break;
    }
    case 0x41: case 0x49: case 0x51: case 0x59: case 0x61: case 0x69: case 0x71: case 0x79: {
      // OUT (C),r; ED 71 writes 0.
      int n = (op >> 3) & 7;
      port_out(s.c, n == RM ? 0 : get_n(n));
      s.wz = static_cast<uint16_t>(bc() + 1);
      break;
    }
    case 0x42: sbc16(bc()); break;
    case 0x52: sbc16(de()); break;
    case 0x62: sbc16(hl()); break;
    case 0x72: sbc16(s.sp); break;
    case 0x4A: adc16(bc()); break;
    case 0x5A: adc16(de()); break;
    case 0x6A: adc16(hl()); break;
    case 0x7A: adc16(s.sp); break;
    case 0x43: case 0x53: case 0x63: case 0x73: {  // LD (nn),rr
      uint16_t nn = fetch16();
      uint16_t v = op == 0x43 ? bc() : op == 0x53 ? de() : op == 0x63 ? hl() : s.sp;
      wr16(nn, v);
      s.wz = static_cast<uint16_t>(nn + 1);
      break;
    }
    case 0x4B: case 0x5B: case 0x6B: case 0x7B: {  // LD rr,(nn)
      uint16_t nn = fetch16();
      uint16_t v = rd16(nn);
      s.wz = static_cast<uint16_t>(nn + 1);
      if (op == 0x4B) set_bc(v);
      else if (op == 0x5B) set_de(v);
      else if (op == 0x6B) set_hl(v);
      else s.sp = v;
      break;
    }
    case 0x44: case 0x4C: case 0x54: case 0x5C: case 0x64: case 0x6C: case 0x74: case 0x7C: {  // NEG
      uint8_t v = s.a;
      s.a = 0;
      sub8(v, 0);
      break;
    }
    case 0x45: case 0x55: case 0x5D: case 0x65: case 0x6D: case 0x75: case 0x7D:  // RETN
      if (s.irq_flags & Z80_IFF2) s.irq_flags |= Z80_IFF1;
      else s.irq_flags &= static_cast<uint8_t>(~Z80_IFF1);
      ret();
      break;
    case 0x4D: ret(); break;  // RETI
    case 0x46: case 0x66: s.interrupt_mode = 0; break;
    case 0x56: case 0x76: s.interrupt_mode = 1; break;
    case 0x5E: case 0x7E: s.interrupt_mode = 2; break;
    case 0x47: s.i = s.a; break;
    case 0x4F:  // LD R,A
      s.r = s.a;
      v.r = s.a;
      break;
    case 0x57:  // LD A,I
    case 0x5F:  // LD A,R
      s.a = op == 0x57 ? s.i : static_cast<uint8_t>((s.r & 0x80) | (v.r & 0x7F));
      F = static_cast<uint8_t>((F & (FC | FYX)) | (s.a & FS) | (s.a ? 0 : FZ) |
                               ((s.irq_flags & Z80_IFF2) ? FP : 0));
      break;
    case 0x67: {  // RRD
      uint16_t a = hl();
      uint8_t v = rd(a);
      wr(a, static_cast<uint8_t>(s.a << 4 | v >> 4));
      s.a = static_cast<uint8_t>((s.a & 0xF0) | (v & 0x0F));
      F = static_cast<uint8_t>((F & FC) | FLAGS.szyxp[s.a]);
      s.wz = static_cast<uint16_t>(a + 1);
      break;
    }
    case 0x6F: {  // RLD
      uint16_t a = hl();
      uint8_t v = rd(a);
      wr(a, static_cast<uint8_t>(v << 4 | (s.a & 0x0F)));
      s.a = static_cast<uint8_t>((s.a & 0xF0) | v >> 4);
      F = static_cast<uint8_t>((F & FC) | FLAGS.szyxp[s.a]);
      s.wz = static_cast<uint16_t>(a + 1);
      break;
    }

    case 0xA0: case 0xA8: case 0xB0: case 0xB8: {  // LDI LDD LDIR LDDR
      int step = (op & 0x08) ? -1 : 1;
      uint8_t v = rd(hl());
      wr(de(), v);
      set_hl(static_cast<uint16_t>(hl() + step));
      set_de(static_cast<uint16_t>(de() + step));
      uint16_t count = static_cast<uint16_t>(bc() - 1);
      set_bc(count);
      uint8_t n = static_cast<uint8_t>(s.a + v);
      F = static_cast<uint8_t>((F & (FS | FZ | FC)) | (n & FX) | ((n << 4) & FY) | (count ? FP : 0));
      if (op & 0x10) repeat(count != 0);
      break;
    }
    case 0xA1: case 0xA9: case 0xB1: case 0xB9: {  // CPI CPD CPIR CPDR
      int step = (op & 0x08) ? -1 : 1;
      uint8_t v = rd(hl());
      uint8_t r = static_cast<uint8_t>(s.a - v);
      uint8_t half = (s.a ^ v ^ r) & FH;
      set_hl(static_cast<uint16_t>(hl() + step));
      uint16_t count = static_cast<uint16_t>(bc() - 1);
      set_bc(count);
      s.wz = static_cast<uint16_t>(s.wz + step);
      uint8_t n = static_cast<uint8_t>(r - (half ? 1 : 0));
      F = static_cast<uint8_t>((F & FC) | FN | (r & FS) | (r ? 0 : FZ) | half | (count ? FP : 0) | (n & FX) |
                               ((n << 4) & FY));
      if (op & 0x10) repeat(count != 0 && r != 0);
      break;
    }
    case 0xA2: case 0xAA: case 0xB2: case 0xBA: {  // INI IND INIR INDR
      int step = (op & 0x08) ? -1 : 1;
      uint8_t v = port_in(s.c);  // B is decremented after the read
      s.wz = static_cast<uint16_t>(bc() + step);
      wr(hl(), v);
      set_hl(static_cast<uint16_t>(hl() + step));
      s.b = static_cast<uint8_t>(s.b - 1);
      F = static_cast<uint8_t>((F & ~FZ) | FN | (s.b ? 0 : FZ));
      if (op & 0x10) repeat(s.b != 0);
      break;
    }
    case 0xA3: case 0xAB: case 0xB3: case 0xBB: {  // OUTI OUTD OTIR OTDR
      int step = (op & 0x08) ? -1 : 1;
      uint8_t v = rd(hl());
      s.b = static_cast<uint8_t>(s.b - 1);  // B is decremented before the write
      port_out(s.c, v);
      s.wz = static_cast<uint16_t>(bc() + step);
      set_hl(static_cast<uint16_t>(hl() + step));
      F = static_cast<uint8_t>((F & ~FZ) | FN | (s.b ? 0 : FZ));
      if (op & 0x10) repeat(s.b != 0);
      break;
    }
    default:
      std::fprintf(stderr, "unknown ED opcode: %02X\n", op);
      break;
  }
}

template <bool FAST>
inline int Core<FAST>::service_interrupts() {
  if (s.iff_delay != 0) {
    // The instruction after EI always runs before anything is accepted.
    if (s.iff_delay-- == 1) s.irq_flags |= Z80_IFF1 | Z80_IFF2;
    return -1;
  }
  uint8_t fl = s.irq_flags;
  if (fl & Z80_NMI_PENDING) {
    s.irq_flags = static_cast<uint8_t>(fl & ~(Z80_IFF1 | Z80_HALTED | Z80_NMI_PENDING));
    bump_r();
    push(pc);
    pc = 0x0066;
    s.wz = 0x0066;
    charge(CYCLES_NMI);
    return -1;
  }
  if ((fl & (Z80_IFF1 | Z80_IRQ_PENDING)) != (Z80_IFF1 | Z80_IRQ_PENDING)) return -1;
  s.irq_flags = static_cast<uint8_t>(fl & ~(Z80_IFF1 | Z80_IFF2 | Z80_HALTED | Z80_IRQ_PENDING));
  bump_r();
  switch (s.interrupt_mode) {
    case 0: {
      // The data byte runs as an opcode that was never fetched from memory.
      charge(CYCLES_IM0);
      bump_r();
      return s.int_data;
    }
    case 1:
      rst(0x0038);
      charge(CYCLES_IM1);
      break;
    case 2: {
      charge(CYCLES_IM2);
      uint16_t target = rd16(static_cast<uint16_t>(s.i << 8 | s.int_data));
      push(pc);
      pc = target;
      s.wz = target;
      break;
    }
    default:
      std::fprintf(stderr, "unsupported interrupt mode %d\n", s.interrupt_mode);
      break;
  }
  return -1;
}

// ---- the run loop -----------------------------------------------------------

// An EI delay running or an interrupt pending: one load and test for the
// two bytes, which share a 32-bit word of the record.
Z80_INLINE bool interrupt_work(const Z80State& s) {
  static_assert(offsetof(Z80State, irq_flags) == offsetof(Z80State, iff_delay) + 3);
  constexpr uint8_t PENDING = Z80_IRQ_PENDING | Z80_NMI_PENDING;
  constexpr uint32_t MASK = std::endian::native == std::endian::little ? 0xFFu | uint32_t{PENDING} << 24
                                                                       : 0xFFu << 24 | PENDING;
  uint32_t word;
  std::memcpy(&word, &s.iff_delay, sizeof word);
  return (word & MASK) != 0;
}

// An opcode fetch at the start of an instruction or after a prefix.
template <bool FAST>
Z80_INLINE uint8_t fetch_opcode(Z80State& s, const Z80FastMem& m, uint16_t& pc) {
  uint16_t a = pc++;
  if (FAST && a < m.limit) [[likely]] return m.page[a & m.mask];
  s.pc = pc;
  return s.read_byte(s.user, a);
}

// One opcode after its fetch (and its prefix, for IX / IY): runs it and
// returns its T-states, the prefix's included.
template <bool FAST, int X, int OP>
Z80_INLINE uint32_t exec_op(Z80State& s, const Z80FastMem& m, uint16_t& pc, Live& v) {
  Core<FAST> c(s, m, pc, v);
  if constexpr (X == USE_HL) {
    c.charge(CYCLES_BASE[OP]);
    c.template exec<X, OP>();
  } else if constexpr (OP == 0xCB) {
    c.template exec_index_cb<X>();  // charges the whole DD CB d op itself
  } else {
    c.charge(CYCLES_INDEX[OP]);
    c.template exec<X, OP>();
  }
  pc = c.pc;
  return c.cyc;
}

// What an instruction run out of the loop's body hands back, in one
// register so that the loop's PC never needs an address.
struct Ran {
  uint16_t pc;
  uint16_t cyc;
  int16_t op;  // the opcode an IM 0 acknowledge runs, else -1
  uint8_t f;   // the flags, ordinary order
};

// The IX / IY opcodes stay out of the loop's body, one call each; none of
// them touches R.
using IndexedOp = Ran (*)(Z80State& s, const Z80FastMem& m, uint16_t pc, uint8_t f);

template <bool FAST, int X, int OP>
Z80_NOINLINE Ran run_indexed(Z80State& s, const Z80FastMem& m, uint16_t pc, uint8_t f) {
  Live v{f, 0};
  uint32_t cyc = exec_op<FAST, X, OP>(s, m, pc, v);
  return {pc, static_cast<uint16_t>(cyc), -1, v.f};
}

// Null where DD / FD only add 4 T-states to the unprefixed opcode.
template <bool FAST, int X, size_t... OP>
constexpr std::array<IndexedOp, 256> make_indexed(std::index_sequence<OP...>) {
  return {(OP == 0xCB || CYCLES_INDEX[OP] != 4 ? &run_indexed<FAST, X, static_cast<int>(OP)> : nullptr)...};
}

// [fast page][IX, IY]
constexpr std::array<IndexedOp, 256> INDEXED[2][2] = {
    {make_indexed<false, USE_IX>(std::make_index_sequence<256>()),
     make_indexed<false, USE_IY>(std::make_index_sequence<256>())},
    {make_indexed<true, USE_IX>(std::make_index_sequence<256>()),
     make_indexed<true, USE_IY>(std::make_index_sequence<256>())},
};

// ED opcodes and interrupt service: the flags and R travel through the
// record.
template <bool FAST>
Z80_NOINLINE Ran run_ed(Z80State& s, const Z80FastMem& m, uint16_t pc) {
  Live v = load_live(s);
  Core<FAST> c(s, m, pc, v);
  c.exec_ed();
  store_live(s, v);
  return {c.pc, static_cast<uint16_t>(c.cyc), -1, 0};
}

template <bool FAST>
Z80_NOINLINE Ran run_service(Z80State& s, const Z80FastMem& m, uint16_t pc) {
  Live v = load_live(s);
  Core<FAST> c(s, m, pc, v);
  int op = c.service_interrupts();
  store_live(s, v);
  return {c.pc, static_cast<uint16_t>(c.cyc), static_cast<int16_t>(op), 0};
}

// Runs instructions, each a whole step with its interrupt service, until
// the clock reaches `until` (at least one; every step takes 4 T-states or
// more, so `cycles` + 1 runs exactly one).
// PC, clock and step count live in registers; the record's PC is written
// before each callback, and its `cycles` holds the step's starting clock
// while the step runs, as callbacks saw it when every step was a call.
// Each opcode's code ends by fetching and jumping to the next one itself:
// one jump per opcode predicts far better than one shared jump.
template <bool FAST>
uint64_t run_loop(Z80State& s, const Z80FastMem m, uint64_t until, uint64_t* step_start) {
#define ROW(M, H) M(H##0) M(H##1) M(H##2) M(H##3) M(H##4) M(H##5) M(H##6) M(H##7) \
                  M(H##8) M(H##9) M(H##A) M(H##B) M(H##C) M(H##D) M(H##E) M(H##F)
#define ADDRESS(N) &&op_##N,
  static const void* const OPS[256] = {
      ROW(ADDRESS, 0x0) ROW(ADDRESS, 0x1) ROW(ADDRESS, 0x2) ROW(ADDRESS, 0x3)
      ROW(ADDRESS, 0x4) ROW(ADDRESS, 0x5) ROW(ADDRESS, 0x6) ROW(ADDRESS, 0x7)
      ROW(ADDRESS, 0x8) ROW(ADDRESS, 0x9) ROW(ADDRESS, 0xA) ROW(ADDRESS, 0xB)
      ROW(ADDRESS, 0xC) ROW(ADDRESS, 0xD) ROW(ADDRESS, 0xE) ROW(ADDRESS, 0xF)};
#undef ADDRESS
  uint64_t cycles = s.cycles;
  uint16_t pc = s.pc;
  uint64_t count = 0;
  uint64_t im0_step = 0;  // the step whose IM 0 acknowledge runs an opcode
  Live v = load_live(s);
  uint8_t op;

// The end of a step in every opcode's code: interrupt work leaves for the
// shared path; only HALT can leave the CPU halted, and it takes the shared
// path too, so the next step here needs no halt test.
#define END_STEP                                        \
  if (interrupt_work(s)) [[unlikely]] goto service;     \
  if (cycles >= until) [[unlikely]] goto done;          \
  *step_start = cycles;                                 \
  s.cycles = cycles;                                    \
  ++count;                                              \
  op = fetch_opcode<FAST>(s, m, pc);                          \
  ++v.r;                                                \
  goto* OPS[op];

start_step:
  *step_start = cycles;
  s.cycles = cycles;
  ++count;
  if (s.irq_flags & Z80_HALTED) [[unlikely]] {
    cycles += CYCLES_HALTED;
    ++v.r;
    goto step_done;
  }
  op = fetch_opcode<FAST>(s, m, pc);
  ++v.r;
  goto* OPS[op];

step_done:
  if (interrupt_work(s)) goto service;
next_step:
  if (cycles < until) goto start_step;
done:
  s.cycles = cycles;
  s.pc = pc;
  store_live(s, v);
  return count;

service:
  // The opcode of an IM 0 acknowledge ends inside that step's service.
  if (im0_step == count) goto next_step;
  {
    s.cycles = cycles;
    s.pc = pc;
    store_live(s, v);
    Ran ran = run_service<FAST>(s, m, pc);
    v = load_live(s);
    pc = ran.pc;
    cycles += ran.cyc;
    if (ran.op < 0) goto next_step;
    // The data byte runs as an opcode never fetched from memory.
    s.cycles = cycles;
    im0_step = count;
    op = static_cast<uint8_t>(ran.op);
    goto* OPS[op];
  }

#define OP(N)                                  \
  op_##N : cycles += exec_op<FAST, USE_HL, N>(s, m, pc, v); \
  END_STEP
  ROW(OP, 0x0) ROW(OP, 0x1) ROW(OP, 0x2) ROW(OP, 0x3) ROW(OP, 0x4) ROW(OP, 0x5) ROW(OP, 0x6)
  OP(0x70) OP(0x71) OP(0x72) OP(0x73) OP(0x74) OP(0x75) OP(0x77)
  OP(0x78) OP(0x79) OP(0x7A) OP(0x7B) OP(0x7C) OP(0x7D) OP(0x7E) OP(0x7F)
  ROW(OP, 0x8) ROW(OP, 0x9) ROW(OP, 0xA) ROW(OP, 0xB)
  OP(0xC0) OP(0xC1) OP(0xC2) OP(0xC3) OP(0xC4) OP(0xC5) OP(0xC6) OP(0xC7)
  OP(0xC8) OP(0xC9) OP(0xCA) OP(0xCC) OP(0xCD) OP(0xCE) OP(0xCF)
  OP(0xD0) OP(0xD1) OP(0xD2) OP(0xD3) OP(0xD4) OP(0xD5) OP(0xD6) OP(0xD7)
  OP(0xD8) OP(0xD9) OP(0xDA) OP(0xDB) OP(0xDC) OP(0xDE) OP(0xDF)
  OP(0xE0) OP(0xE1) OP(0xE2) OP(0xE3) OP(0xE4) OP(0xE5) OP(0xE6) OP(0xE7)
  OP(0xE8) OP(0xE9) OP(0xEA) OP(0xEB) OP(0xEC) OP(0xEE) OP(0xEF)
  OP(0xF0) OP(0xF1) OP(0xF2) OP(0xF3) OP(0xF4) OP(0xF5) OP(0xF6) OP(0xF7)
  OP(0xF8) OP(0xF9) OP(0xFA) OP(0xFB) OP(0xFC) OP(0xFE) OP(0xFF)
#undef OP
#undef ROW

op_0x76:  // HALT
  cycles += exec_op<FAST, USE_HL, 0x76>(s, m, pc, v);
  goto step_done;

op_0xCB: {
  Core<FAST> c(s, m, pc, v);
  c.exec_cb();
  pc = c.pc;
  cycles += c.cyc;
}
  END_STEP

op_0xED: {
  store_live(s, v);
  Ran ran = run_ed<FAST>(s, m, pc);
  v = load_live(s);
  pc = ran.pc;
  cycles += ran.cyc;
}
  END_STEP

// DD / FD: the indexed opcodes run out of the body; before any other
// opcode the prefix costs 4 and the opcode runs as usual (another prefix
// included), its callbacks seeing the prefix's time. One copy per prefix,
// so the prefix byte need not be kept through the fetch.
#define INDEX_PREFIX(T)                           \
  {                                               \
    op = fetch_opcode<FAST>(s, m, pc);                  \
    ++v.r;                                        \
    IndexedOp run = INDEXED[FAST][T][op];               \
    if (!run) {                                   \
      cycles += 4;                                \
      s.cycles = cycles;                          \
      goto* OPS[op];                              \
    }                                             \
    Ran ran = run(s, m, pc, v.f);                 \
    v.f = ran.f;                                  \
    pc = ran.pc;                                  \
    cycles += ran.cyc;                            \
  }                                               \
  END_STEP
op_0xDD:
  INDEX_PREFIX(0)
op_0xFD:
  INDEX_PREFIX(1)
#undef INDEX_PREFIX
#undef END_STEP
}

}  // namespace

uint8_t z80_flags_swap(uint8_t flags) { return FLAGS.swap[flags]; }

uint16_t z80_get_af(const Z80State* z80) {
  return static_cast<uint16_t>(z80->a << 8 | FLAGS.swap[z80->f]);
}

void z80_set_af(Z80State* z80, uint16_t af) {
  z80->a = static_cast<uint8_t>(af >> 8);
  z80->f = FLAGS.swap[af & 0xFF];
}

void z80_init(Z80State* z80) {
  uint8_t spare = z80->irq_flags & static_cast<uint8_t>(~Z80_IRQ_STATE_MASK);
  *z80 = Z80State{};
  z80->irq_flags = spare;
  z80->sp = 0xFFFF;
  z80->a = 0xFF;
  z80->f = 0xFF;
}

void z80_reset(Z80State* z80) {
  z80->pc = 0;
  z80->iff_delay = 0;
  z80->interrupt_mode = 0;
  z80->int_data = 0xFF;
  z80->irq_flags &= static_cast<uint8_t>(~Z80_IRQ_STATE_MASK);
}

void z80_step(Z80State* z80) {
  uint64_t unused;
  run_loop<false>(*z80, NO_FAST_MEM, z80->cycles + 1, &unused);
}

uint64_t z80_run(Z80State* z80, const Z80FastMem* fast, uint64_t until, uint64_t* step_start) {
  if (z80->cycles >= until) return 0;
  uint64_t unused;
  if (!step_start) step_start = &unused;
  if (fast && fast->limit) return run_loop<true>(*z80, *fast, until, step_start);
  return run_loop<false>(*z80, NO_FAST_MEM, until, step_start);
}

void z80_pulse_irq(Z80State* z80, uint8_t data) {
  z80->int_data = data;
  z80->irq_flags |= Z80_IRQ_PENDING;
}

void z80_pulse_nmi(Z80State* z80) { z80->irq_flags |= Z80_NMI_PENDING; }

void z80_dump_registers(Z80State* z80) {
  uint16_t pc = z80->pc;
  uint8_t bytes[4] = {0, 0, 0, 0};
  if (z80->read_byte) {
    for (int k = 0; k < 4; ++k) bytes[k] = z80->read_byte(z80->user, static_cast<uint16_t>(pc + k));
  }
  std::printf("PC: %04X, AF: %04X, BC: %04X, DE: %04X, HL: %04X, SP: %04X, IX: %04X, IY: %04X, I: %02X, R: %02X",
              pc, z80_get_af(z80), z80->b << 8 | z80->c, z80->d << 8 | z80->e, z80->h << 8 | z80->l, z80->sp,
              z80->ix, z80->iy, z80->i, z80->r);
  std::printf("\t(%02X %02X %02X %02X), cyc: %lu\n", bytes[0], bytes[1], bytes[2], bytes[3],
              static_cast<unsigned long>(z80->cycles));
}
