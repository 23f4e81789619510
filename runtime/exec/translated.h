// Support layer for translated 68000 routines. A translated routine is a
// plain `void f()` that works on g_machine.cpu and reaches memory only through
// the bus entry points (glue_read16 and friends). See docs/translated-code.md.
#pragma once
#include <cstdint>

#include "dispatch.h"
#include "exec_state.h"
#include "glue.h"
#include "machine.h"

// ---- Registration ----------------------------------------------------------
// Defines a translated routine and registers it under its 68000 entry address.
// The build scans for this macro at the start of a line to generate the
// dispatch table; two routines claiming one address fail the build.
//   VXM_ROUTINE(0x0003D4, game_vblank_routine) { ... }
#define VXM_ROUTINE(address, name) void name()

// ---- Registers -------------------------------------------------------------
inline uint32_t& tr_d(int n) { return g_machine.cpu.d[n]; }
inline uint32_t& tr_a(int n) { return g_machine.cpu.a[n]; }
inline uint32_t& tr_sp() { return g_machine.cpu.a[7]; }
inline uint16_t& tr_sr() { return g_machine.cpu.sr; }

// Byte and word writes into a register keep its upper bits.
inline void tr_set_b(uint32_t& reg, uint32_t value) { reg = (reg & 0xFFFFFF00u) | (value & 0xFFu); }
inline void tr_set_w(uint32_t& reg, uint32_t value) { reg = (reg & 0xFFFF0000u) | (value & 0xFFFFu); }
inline uint32_t tr_sx8(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v))); }
inline uint32_t tr_sx16(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }

// d8(An,Xn) / d8(PC,Xn): base plus the brief extension word's index
// register (word sign-extended, or long) and its signed 8-bit displacement.
inline uint32_t tr_indexed(uint32_t base, uint16_t extension) {
  int reg = (extension >> 12) & 7;
  uint32_t x = (extension & 0x8000) ? g_machine.cpu.a[reg] : g_machine.cpu.d[reg];
  if (!(extension & 0x0800)) x = tr_sx16(x);
  return base + x + tr_sx8(extension);
}

// ---- Cycle accounting ------------------------------------------------------
// Every translated instruction ends with tr_charge(its cycles): one more
// instruction, its cycles on the slice and the frame, and the cycle check once
// the frame has reached the vertical-blank threshold.
inline void tr_charge(uint32_t cycles) {
  MachineState& m = g_machine;
  m.insn_count += 1;
  m.slice_cycles += cycles;
  m.frame_cycles += cycles;
  if (m.frame_cycles >= g_exec.vblank_cycle) glue_cycle_check();
}

// Cycle costs, the same model the interpreter charges, so that a routine costs
// the same translated or interpreted. All constexpr: write the expression at
// the instruction and the compiler folds it.
enum Ea : uint8_t {
  EA_DN, EA_AN, EA_IND, EA_POSTINC, EA_PREDEC, EA_D16, EA_D8X,
  EA_ABSW, EA_ABSL, EA_PCD16, EA_PCD8X, EA_IMM
};
enum Size : uint8_t { SZ_B = 1, SZ_W = 2, SZ_L = 4 };

// (An)+ and -(An). A byte through A7 moves it by 2, keeping the stack
// word-aligned.
inline uint32_t tr_postinc(int n, Size s) {
  uint32_t a = g_machine.cpu.a[n];
  g_machine.cpu.a[n] += (n == 7 && s == SZ_B) ? 2u : static_cast<uint32_t>(s);
  return a;
}
inline uint32_t tr_predec(int n, Size s) {
  g_machine.cpu.a[n] -= (n == 7 && s == SZ_B) ? 2u : static_cast<uint32_t>(s);
  return g_machine.cpu.a[n];
}

// MOVEM. Registers are numbered D0-D7 = 0-7, A0-A7 = 8-15.
// To memory with a control mode: mask bit i = register i, stored upwards.
inline void tr_movem_store(uint16_t mask, uint32_t address, Size s) {
  for (int i = 0; i < 16; ++i) {
    if (!(mask & (1u << i))) continue;
    uint32_t v = i < 8 ? g_machine.cpu.d[i] : g_machine.cpu.a[i - 8];
    if (s == SZ_L) {
      glue_write32(address, v);
    } else {
      glue_write16(address, v);
    }
    address += s;
  }
}
// To -(An): the mask is reversed (bit 0 = A7 ... bit 15 = D0) and registers
// are stored downwards from A7 to D0; An itself is stored as it was before
// the instruction. An ends at the last address written.
inline void tr_movem_store_predec(uint16_t mask, int an, Size s) {
  uint32_t initial = g_machine.cpu.a[an];
  uint32_t address = initial;
  for (int i = 0; i < 16; ++i) {
    if (!(mask & (1u << i))) continue;
    int reg = 15 - i;
    uint32_t v = reg < 8 ? g_machine.cpu.d[reg] : (reg - 8 == an ? initial : g_machine.cpu.a[reg - 8]);
    address -= s;
    if (s == SZ_L) {
      glue_write32(address, v);
    } else {
      glue_write16(address, v);
    }
  }
  g_machine.cpu.a[an] = address;
}
// From memory (control mode or (An)+): words are sign-extended into the
// whole register. Returns the address after the last register, which an
// (An)+ form writes back to An.
inline uint32_t tr_movem_load(uint16_t mask, uint32_t address, Size s) {
  for (int i = 0; i < 16; ++i) {
    if (!(mask & (1u << i))) continue;
    uint32_t v = s == SZ_L ? glue_read32(address) : tr_sx16(glue_read16(address));
    if (i < 8) {
      g_machine.cpu.d[i] = v;
    } else {
      g_machine.cpu.a[i - 8] = v;
    }
    address += s;
  }
  return address;
}

constexpr uint32_t tr_ea_cycles(Ea ea, Size size) {
  constexpr uint8_t word[] = {0, 0, 4, 4, 6, 8, 10, 8, 12, 8, 10, 4};
  constexpr uint8_t lng[] = {0, 0, 8, 8, 10, 12, 14, 12, 16, 12, 14, 8};
  return size == SZ_L ? lng[ea] : word[ea];
}
constexpr uint32_t tr_cyc_move(Size s, Ea src, Ea dst) { return 4 + tr_ea_cycles(src, s) + tr_ea_cycles(dst, s); }
// ADD, SUB, AND, OR, EOR, CMP in either direction; ea is the effective-address operand.
constexpr uint32_t tr_cyc_alu(Size s, Ea ea) { return (s == SZ_L ? 6 : 4) + tr_ea_cycles(ea, s); }
// ADDA, SUBA, CMPA.
constexpr uint32_t tr_cyc_adda(Size s, Ea ea) { return (s == SZ_L ? 6 : 8) + tr_ea_cycles(ea, s); }
// ORI, ANDI, SUBI, ADDI, EORI.
constexpr uint32_t tr_cyc_imm(Size s) { return s == SZ_L ? 16 : 8; }
constexpr uint32_t tr_cyc_cmpi(Size s) { return s == SZ_L ? 14 : 8; }
constexpr uint32_t tr_cyc_addq(Size s, bool to_address_register) {
  return to_address_register ? 8 : (s == SZ_L ? 8 : 4);
}
// CLR, NEG, NEGX, NOT, TST.
constexpr uint32_t tr_cyc_unary(Size s) { return s == SZ_L ? 6 : 4; }
constexpr uint32_t tr_cyc_addx(Size s) { return s == SZ_L ? 8 : 4; }
// Register shifts and rotates by an immediate count n (1-8), or by a register.
constexpr uint32_t tr_cyc_shift_imm(Size s, uint32_t n) { return (s == SZ_L ? 8 : 6) + 2 * n; }
constexpr uint32_t tr_cyc_shift_reg(Size s) { return s == SZ_L ? 16 : 14; }
// Memory shifts and rotates: priced from the opcode word as the interpreter does.
constexpr uint32_t tr_cyc_shift_mem(uint16_t opcode) {
  if (opcode & 0x20) return 14;
  uint32_t n = (opcode >> 9) & 7;
  return 6 + 2 * (n == 0 ? 8 : n);
}
constexpr uint32_t tr_cyc_move_ccr(Ea ea) { return 12 + tr_ea_cycles(ea, SZ_W); }
constexpr uint32_t tr_cyc_jsr(Ea ea) { return 18 + tr_ea_cycles(ea, SZ_W); }
constexpr uint32_t tr_cyc_jmp(Ea ea) { return 10 + tr_ea_cycles(ea, SZ_W); }
constexpr uint32_t tr_cyc_lea(Ea ea) { return 4 + tr_ea_cycles(ea, SZ_W); }
constexpr uint32_t tr_cyc_pea(Ea ea) { return 12 + tr_ea_cycles(ea, SZ_L); }
constexpr uint32_t tr_cyc_movem(Size s, Ea ea, uint32_t registers) {
  return s == SZ_L ? 12 + tr_ea_cycles(ea, SZ_L) + 8 * registers : 8 + tr_ea_cycles(ea, SZ_W) + 4 * registers;
}
constexpr uint32_t CYC_QUICK = 4;       // MOVEQ, NOP, EXT, SWAP, MOVE USP, TAS, CMPM
constexpr uint32_t CYC_SCC = 6;         // Scc, NBCD, ABCD, SBCD, EXG, MOVE to/from SR, BTST
constexpr uint32_t CYC_BIT_CHANGE = 8;  // BCHG, BCLR, BSET, immediate to CCR/SR
constexpr uint32_t CYC_BRANCH = 10;     // BRA, Bcc (taken or not)
constexpr uint32_t CYC_DBCC = 12;
constexpr uint32_t CYC_BSR = 18;
constexpr uint32_t CYC_LINK = 16;
constexpr uint32_t CYC_UNLK = 12;
constexpr uint32_t CYC_RTS = 16;
constexpr uint32_t CYC_RTE = 20;        // also RTR
constexpr uint32_t CYC_MUL = 70;
constexpr uint32_t CYC_DIVU = 140;
constexpr uint32_t CYC_DIVS = 150;

// ---- Condition codes ---------------------------------------------------------
// Each helper takes operands as host integers (only the low S bytes count),
// returns the result masked to the size and updates SR as the 68000 does.
template <int S> constexpr uint32_t tr_mask() { return S == 1 ? 0xFFu : S == 2 ? 0xFFFFu : 0xFFFFFFFFu; }
template <int S> constexpr uint32_t tr_msb() { return S == 1 ? 0x80u : S == 2 ? 0x8000u : 0x80000000u; }

inline void tr_flags(uint16_t keep_mask, uint16_t bits) {
  uint16_t& sr = g_machine.cpu.sr;
  sr = static_cast<uint16_t>((sr & keep_mask) | bits);
}
inline bool tr_x() { return g_machine.cpu.sr & SR_X; }

template <int S> inline uint16_t tr_nz(uint32_t r) {
  return static_cast<uint16_t>(((r & tr_msb<S>()) ? SR_N : 0) | (r == 0 ? SR_Z : 0));
}

// N Z from the result, V C cleared, X kept: MOVE, AND, OR, EOR, NOT, TST, CLR.
template <int S> inline uint32_t tr_logic(uint32_t value) {
  uint32_t r = value & tr_mask<S>();
  tr_flags(static_cast<uint16_t>(~0x0F), tr_nz<S>(r));
  return r;
}
template <int S> inline void tr_tst(uint32_t value) { tr_logic<S>(value); }

// Carry out of the top bit of an S-byte addition or subtraction.
template <int S> inline bool tr_carry_add(uint64_t s, uint64_t d, uint64_t x) {
  return ((s & tr_mask<S>()) + (d & tr_mask<S>()) + x) > tr_mask<S>();
}
template <int S> inline bool tr_borrow_sub(uint64_t s, uint64_t d, uint64_t x) {
  return (s & tr_mask<S>()) + x > (d & tr_mask<S>());
}

// dst + src: X N Z V C.
template <int S> inline uint32_t tr_add(uint32_t src, uint32_t dst) {
  uint32_t r = (src + dst) & tr_mask<S>();
  bool v = ((src ^ r) & (dst ^ r) & tr_msb<S>()) != 0;
  bool c = tr_carry_add<S>(src, dst, 0);
  tr_flags(static_cast<uint16_t>(~0x1F),
           static_cast<uint16_t>(tr_nz<S>(r) | (v ? SR_V : 0) | (c ? SR_C | SR_X : 0)));
  return r;
}
// dst - src: X N Z V C.
template <int S> inline uint32_t tr_sub(uint32_t src, uint32_t dst) {
  uint32_t r = (dst - src) & tr_mask<S>();
  bool v = ((src ^ dst) & (r ^ dst) & tr_msb<S>()) != 0;
  bool c = tr_borrow_sub<S>(src, dst, 0);
  tr_flags(static_cast<uint16_t>(~0x1F),
           static_cast<uint16_t>(tr_nz<S>(r) | (v ? SR_V : 0) | (c ? SR_C | SR_X : 0)));
  return r;
}
// dst - src for its flags only: N Z V C, X kept (CMP, CMPI, CMPM; CMPA uses S = 4).
template <int S> inline void tr_cmp(uint32_t src, uint32_t dst) {
  uint32_t r = (dst - src) & tr_mask<S>();
  bool v = ((src ^ dst) & (r ^ dst) & tr_msb<S>()) != 0;
  bool c = tr_borrow_sub<S>(src, dst, 0);
  tr_flags(static_cast<uint16_t>(~0x0F), static_cast<uint16_t>(tr_nz<S>(r) | (v ? SR_V : 0) | (c ? SR_C : 0)));
}
// 0 - dst.
template <int S> inline uint32_t tr_neg(uint32_t dst) { return tr_sub<S>(dst, 0); }

// dst + src + X; Z only ever cleared.
template <int S> inline uint32_t tr_addx(uint32_t src, uint32_t dst) {
  uint32_t x = tr_x() ? 1 : 0;
  uint32_t r = (src + dst + x) & tr_mask<S>();
  bool v = ((src ^ r) & (dst ^ r) & tr_msb<S>()) != 0;
  bool c = tr_carry_add<S>(src, dst, x);
  uint16_t z = (r == 0) ? (g_machine.cpu.sr & SR_Z) : 0;
  tr_flags(static_cast<uint16_t>(~0x1F), static_cast<uint16_t>(((r & tr_msb<S>()) ? SR_N : 0) | z |
                                                             (v ? SR_V : 0) | (c ? SR_C | SR_X : 0)));
  return r;
}
// dst - src - X; Z only ever cleared.
template <int S> inline uint32_t tr_subx(uint32_t src, uint32_t dst) {
  uint32_t x = tr_x() ? 1 : 0;
  uint32_t r = (dst - src - x) & tr_mask<S>();
  bool v = ((src ^ dst) & (r ^ dst) & tr_msb<S>()) != 0;
  bool c = tr_borrow_sub<S>(src, dst, x);
  uint16_t z = (r == 0) ? (g_machine.cpu.sr & SR_Z) : 0;
  tr_flags(static_cast<uint16_t>(~0x1F), static_cast<uint16_t>(((r & tr_msb<S>()) ? SR_N : 0) | z |
                                                             (v ? SR_V : 0) | (c ? SR_C | SR_X : 0)));
  return r;
}
template <int S> inline uint32_t tr_negx(uint32_t dst) { return tr_subx<S>(dst, 0); }

// Shifts and rotates. count is the 68000 count: 1-8 for an immediate, the
// register's value modulo 64 for a register count. A count of 0 leaves the
// value and clears C (C = X for ROXL/ROXR), keeping X.
template <int S> inline uint32_t tr_shift_zero(uint32_t value, bool c_from_x) {
  uint32_t r = value & tr_mask<S>();
  bool c = c_from_x && tr_x();
  tr_flags(static_cast<uint16_t>(~0x0F), static_cast<uint16_t>(tr_nz<S>(r) | (c ? SR_C : 0)));
  return r;
}
template <int S> inline uint32_t tr_asl(uint32_t value, uint32_t count) {
  count &= 63;
  if (count == 0) return tr_shift_zero<S>(value, false);
  constexpr uint32_t bits = S * 8;
  uint64_t v = value & tr_mask<S>();
  uint64_t r = (v << count) & tr_mask<S>();
  bool c = count <= bits ? ((v >> (bits - count)) & 1) != 0 : false;
  // V: the top bit changed at some point, i.e. the bits shifted through the
  // top (the top count+1 bits of the value, or all of them) are not all equal.
  bool v_flag;
  if (count >= bits) {
    v_flag = v != 0;
  } else {
    uint64_t top = v >> (bits - count - 1);  // count + 1 bits
    uint64_t all = (uint64_t{1} << (count + 1)) - 1;
    v_flag = top != 0 && top != all;
  }
  uint32_t res = static_cast<uint32_t>(r);
  tr_flags(static_cast<uint16_t>(~0x1F), static_cast<uint16_t>(tr_nz<S>(res) | (v_flag ? SR_V : 0) |
                                                               (c ? SR_C | SR_X : 0)));
  return res;
}
template <int S> inline uint32_t tr_asr(uint32_t value, uint32_t count) {
  count &= 63;
  if (count == 0) return tr_shift_zero<S>(value, false);
  constexpr uint32_t bits = S * 8;
  int64_t sv = static_cast<int64_t>(static_cast<uint64_t>(value & tr_mask<S>()) << (64 - bits)) >> (64 - bits);
  uint32_t n = count >= bits ? bits : count;
  bool c = ((sv >> (n - 1)) & 1) != 0;
  uint32_t res = static_cast<uint32_t>(sv >> n) & tr_mask<S>();
  tr_flags(static_cast<uint16_t>(~0x1F), static_cast<uint16_t>(tr_nz<S>(res) | (c ? SR_C | SR_X : 0)));
  return res;
}
template <int S> inline uint32_t tr_lsl(uint32_t value, uint32_t count) {
  count &= 63;
  if (count == 0) return tr_shift_zero<S>(value, false);
  constexpr uint32_t bits = S * 8;
  uint64_t v = value & tr_mask<S>();
  bool c = count <= bits ? ((v >> (bits - count)) & 1) != 0 : false;
  uint32_t res = count >= bits ? 0 : static_cast<uint32_t>((v << count) & tr_mask<S>());
  tr_flags(static_cast<uint16_t>(~0x1F), static_cast<uint16_t>(tr_nz<S>(res) | (c ? SR_C | SR_X : 0)));
  return res;
}
template <int S> inline uint32_t tr_lsr(uint32_t value, uint32_t count) {
  count &= 63;
  if (count == 0) return tr_shift_zero<S>(value, false);
  constexpr uint32_t bits = S * 8;
  uint64_t v = value & tr_mask<S>();
  bool c = count <= bits ? ((v >> (count - 1)) & 1) != 0 : false;
  uint32_t res = count >= bits ? 0 : static_cast<uint32_t>(v >> count);
  tr_flags(static_cast<uint16_t>(~0x1F), static_cast<uint16_t>(tr_nz<S>(res) | (c ? SR_C | SR_X : 0)));
  return res;
}
template <int S> inline uint32_t tr_rol(uint32_t value, uint32_t count) {
  count &= 63;
  if (count == 0) return tr_shift_zero<S>(value, false);
  constexpr uint32_t bits = S * 8;
  uint32_t v = value & tr_mask<S>();
  uint32_t n = count % bits;
  uint32_t res = n == 0 ? v : ((v << n) | (v >> (bits - n))) & tr_mask<S>();
  bool c = (res & 1) != 0;
  tr_flags(static_cast<uint16_t>(~0x0F), static_cast<uint16_t>(tr_nz<S>(res) | (c ? SR_C : 0)));
  return res;
}
template <int S> inline uint32_t tr_ror(uint32_t value, uint32_t count) {
  count &= 63;
  if (count == 0) return tr_shift_zero<S>(value, false);
  constexpr uint32_t bits = S * 8;
  uint32_t v = value & tr_mask<S>();
  uint32_t n = count % bits;
  uint32_t res = n == 0 ? v : ((v >> n) | (v << (bits - n))) & tr_mask<S>();
  bool c = (res & tr_msb<S>()) != 0;
  tr_flags(static_cast<uint16_t>(~0x0F), static_cast<uint16_t>(tr_nz<S>(res) | (c ? SR_C : 0)));
  return res;
}
// Rotates through X: an (S*8+1)-bit rotation.
template <int S> inline uint32_t tr_roxl(uint32_t value, uint32_t count) {
  count &= 63;
  if (count == 0) return tr_shift_zero<S>(value, true);
  constexpr uint32_t bits = S * 8;
  uint64_t v = value & tr_mask<S>();
  uint64_t x = tr_x() ? 1 : 0;
  for (uint32_t i = count % (bits + 1); i > 0; --i) {
    uint64_t out = (v >> (bits - 1)) & 1;
    v = ((v << 1) | x) & tr_mask<S>();
    x = out;
  }
  uint32_t res = static_cast<uint32_t>(v);
  tr_flags(static_cast<uint16_t>(~0x1F), static_cast<uint16_t>(tr_nz<S>(res) | (x ? SR_C | SR_X : 0)));
  return res;
}
template <int S> inline uint32_t tr_roxr(uint32_t value, uint32_t count) {
  count &= 63;
  if (count == 0) return tr_shift_zero<S>(value, true);
  constexpr uint32_t bits = S * 8;
  uint64_t v = value & tr_mask<S>();
  uint64_t x = tr_x() ? 1 : 0;
  for (uint32_t i = count % (bits + 1); i > 0; --i) {
    uint64_t out = v & 1;
    v = (v >> 1) | (x << (bits - 1));
    x = out;
  }
  uint32_t res = static_cast<uint32_t>(v);
  tr_flags(static_cast<uint16_t>(~0x1F), static_cast<uint16_t>(tr_nz<S>(res) | (x ? SR_C | SR_X : 0)));
  return res;
}

// MULU / MULS: 16 x 16 -> 32, N Z, V C cleared.
inline uint32_t tr_mulu(uint32_t src, uint32_t dst) {
  return tr_logic<4>((src & 0xFFFFu) * (dst & 0xFFFFu));
}
inline uint32_t tr_muls(uint32_t src, uint32_t dst) {
  int32_t r = static_cast<int32_t>(static_cast<int16_t>(src)) * static_cast<int16_t>(dst);
  return tr_logic<4>(static_cast<uint32_t>(r));
}
// DIVU / DIVS: long dividend / word divisor. Returns the new register value
// (unchanged on a zero divisor or overflow, which only set the flags: there
// is no exception processing).
uint32_t tr_divu(uint32_t divisor, uint32_t dividend);
uint32_t tr_divs(uint32_t divisor, uint32_t dividend);

// EXT.W (byte to word, upper word kept), EXT.L (word to long), SWAP.
inline uint32_t tr_ext_w(uint32_t reg) {
  uint32_t w = tr_logic<2>(tr_sx8(reg) & 0xFFFFu);
  return (reg & 0xFFFF0000u) | w;
}
inline uint32_t tr_ext_l(uint32_t reg) { return tr_logic<4>(tr_sx16(reg)); }
inline uint32_t tr_swap(uint32_t reg) { return tr_logic<4>((reg << 16) | (reg >> 16)); }

// Bit tests: bit is taken modulo 32 on a register (S = 4), modulo 8 on memory
// (S = 1). Z = the tested bit was 0; the others return the new value.
template <int S> inline void tr_btst(uint32_t bit, uint32_t value) {
  uint32_t b = bit & (S * 8 - 1);
  tr_flags(static_cast<uint16_t>(~SR_Z), ((value >> b) & 1) ? 0 : SR_Z);
}
template <int S> inline uint32_t tr_bset(uint32_t bit, uint32_t value) {
  tr_btst<S>(bit, value);
  return value | (1u << (bit & (S * 8 - 1)));
}
template <int S> inline uint32_t tr_bclr(uint32_t bit, uint32_t value) {
  tr_btst<S>(bit, value);
  return value & ~(1u << (bit & (S * 8 - 1)));
}
template <int S> inline uint32_t tr_bchg(uint32_t bit, uint32_t value) {
  tr_btst<S>(bit, value);
  return value ^ (1u << (bit & (S * 8 - 1)));
}

// Decimal arithmetic on bytes with X: X and C the decimal carry or borrow,
// Z only ever cleared, N bit 7 of the result, V cleared.
uint32_t tr_abcd(uint32_t src, uint32_t dst);
uint32_t tr_sbcd(uint32_t src, uint32_t dst);
inline uint32_t tr_nbcd(uint32_t dst) { return tr_sbcd(dst, 0); }

// Condition tests 0-15: T F HI LS CC CS NE EQ VC VS PL MI GE LT GT LE.
inline bool tr_cond(int cc) { return m68k_cond_true(g_machine.cpu.sr, cc); }
enum Cond : int {
  CC_T, CC_F, CC_HI, CC_LS, CC_CC, CC_CS, CC_NE, CC_EQ,
  CC_VC, CC_VS, CC_PL, CC_MI, CC_GE, CC_LT, CC_GT, CC_LE
};
// DBcc once the condition was false: decrements the low word of the counter
// register and answers whether the loop branches (the word did not reach -1).
inline bool tr_dbra(uint32_t& reg) {
  uint32_t w = (reg - 1) & 0xFFFFu;
  tr_set_w(reg, w);
  return w != 0xFFFFu;
}

// ---- Calls, returns and jumps ---------------------------------------------
// A call site's cached resolution of its known target, checked against the
// dispatch table's generation: after the first call a call is one compare and
// a direct call, and a test that installs its own table (stand-ins) is seen
// by every call site at once.
struct CallSite {
  uint32_t generation;
  uint32_t target;  // what fn was resolved for: a site shared by a helper may see several
  NativeFn fn;      // null: not in the table (RAM code, or no translation yet)
};
NativeFn tr_resolve_site(CallSite& site, uint32_t target);
inline NativeFn tr_site_fn(CallSite& site, uint32_t target) {
  if (site.generation == g_dispatch_generation && site.target == target) return site.fn;
  return tr_resolve_site(site, target);
}

// Out-of-line tail of a call whose stack does not balance.
void tr_jsr_mismatch(uint32_t own_pc, uint32_t target, bool computed, uint32_t pre, uint32_t slot, uint32_t post);

// The JSR/BSR protocol. Returns true when the calling routine must return at
// once (an unwind is in progress); the call's cycles are charged either way,
// after the callee has returned.
inline bool tr_call(NativeFn fn, uint32_t own_pc, uint32_t target, uint32_t return_pc, uint32_t cycles,
                    bool computed) {
  CpuBlock& cpu = g_machine.cpu;
  uint32_t pre = cpu.a[7];
  glue_push32(return_pc);
  int32_t saved = g_exec.tail_stack_delta;
  g_exec.tail_stack_delta = 0;
  uint32_t slot = cpu.a[7];
  if (fn) {
    dispatch_call(fn);
  } else {
    dispatch_address(target);
  }
  g_exec.tail_stack_delta = saved;
  int32_t& unwind = exec_unwind();
  if (unwind != 0) {
    unwind -= 1;
    tr_charge(cycles);
    return true;
  }
  uint32_t post = cpu.a[7];
  if (post == slot) {
    cpu.a[7] = slot + 4;
  } else if (post != slot + 4) {
    tr_jsr_mismatch(own_pc, target, computed, pre, slot, post);
  }
  tr_charge(cycles);
  return false;
}
inline bool tr_jsr(CallSite& site, uint32_t own_pc, uint32_t target, uint32_t return_pc, uint32_t cycles) {
  return tr_call(tr_site_fn(site, target), own_pc, target, return_pc, cycles, false);
}
inline bool tr_jsr_computed(uint32_t own_pc, uint32_t target, uint32_t return_pc, uint32_t cycles) {
  return tr_call(nullptr, own_pc, target & 0xFFFFFFu, return_pc, cycles, true);
}

// RTS: turns a tail-jump delta of 4 or more into levels to unwind. A7 is left
// to the call site.
inline void tr_rts_delta(int32_t delta) {
  if (delta > 3) {
    exec_unwind() = delta >> 2;
    g_exec.tail_stack_delta = 0;
  }
}
inline void tr_rts() {
  tr_rts_delta(g_exec.tail_stack_delta);
  tr_charge(CYC_RTS);
}
// RTE: pops SR and PC and ends the dispatch that entered the handler.
inline void tr_rte() {
  CpuBlock& cpu = g_machine.cpu;
  cpu.sr = glue_read16(cpu.a[7]);
  cpu.a[7] += 2;
  cpu.pc = glue_read32(cpu.a[7]) & 0xFFFFFFu;
  cpu.a[7] += 4;
  tr_charge(CYC_RTE);
  exec_unwind() = 1;
}

// For a routine that moves A7 before a tail jump: take the entry delta at
// entry, and hand the sum on at the jump (or consult it at the RTS).
struct TrEntry {
  int32_t delta;
  uint32_t a7;
};
inline TrEntry tr_enter() {
  TrEntry e{g_exec.tail_stack_delta, g_machine.cpu.a[7]};
  g_exec.tail_stack_delta = 0;
  return e;
}
inline void tr_tail_tracked(const TrEntry& e, uint32_t target) {
  g_exec.tail_stack_delta += e.delta + static_cast<int32_t>(g_machine.cpu.a[7] - e.a7);
  dispatch_tail_call(target);
}
inline void tr_rts_tracked(const TrEntry& e) {
  tr_rts_delta(e.delta > 3 ? e.delta : g_exec.tail_stack_delta);
  tr_charge(CYC_RTS);
}

// Statement forms for translated routines. Each one that leaves the routine
// contains the `return`.
#define TR_JSR(own_pc, target, return_pc, cycles, ...)                          \
  do {                                                                          \
    static CallSite vxm_site_;                                                  \
    if (tr_jsr(vxm_site_, (own_pc), (target), (return_pc), (cycles)))           \
      return __VA_ARGS__;                                                       \
  } while (0)
#define TR_JSR_COMPUTED(own_pc, target, return_pc, cycles)                      \
  do {                                                                          \
    if (tr_jsr_computed((own_pc), (target), (return_pc), (cycles))) return;     \
  } while (0)
#define TR_RTS()   \
  do {             \
    tr_rts();      \
    return;        \
  } while (0)
#define TR_RTS_TRACKED(entry) \
  do {                        \
    tr_rts_tracked(entry);    \
    return;                   \
  } while (0)
#define TR_RTE()   \
  do {             \
    tr_rte();      \
    return;        \
  } while (0)
#define TR_TAIL(target, cycles)     \
  do {                              \
    tr_charge(cycles);              \
    dispatch_tail_call(target);     \
    return;                         \
  } while (0)
#define TR_TAIL_TRACKED(entry, target, cycles) \
  do {                                         \
    tr_charge(cycles);                         \
    tr_tail_tracked((entry), (target));        \
    return;                                    \
  } while (0)
#define TR_JMP_COMPUTED(target, cycles) \
  do {                                  \
    tr_charge(cycles);                  \
    glue_hybrid_jmp(target);            \
    return;                             \
  } while (0)
#define TR_HOOK(address)                        \
  do {                                          \
    if (glue_address_hook(address)) return;     \
  } while (0)
#define TR_ILLEGAL(pc, opcode) glue_illegal_instruction((pc), (opcode))

// One-instruction helpers (op_move_w, op_cmpi_w, br, op_dbf ...) and the call
// forms that work out their return address (TR_JSR_L, TR_BSR_S ...).
#include "translated_ops.h"
