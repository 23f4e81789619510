// Hand-written handlers for the instruction forms that dominate interpreted
// code (register and simple memory moves, quick and register arithmetic,
// tests, branches, LEA, the usual MOVEM forms). The run loops pick one once,
// when an instruction is decoded into the cache, and fall back to the
// per-kind handler of m68k_core.h for everything else.
//
// Each fast handler does exactly what the per-kind handler does for its form:
// the same registers, condition codes and bus accesses in the same order, so
// accounting and yields are unchanged. None of them can refuse or write an
// address register through the general destination path, which is what lets
// the run loop skip those checks for them.
//
// The set is an explicit list, not every combination of size and mode: each
// entry costs compile time in every environment.
#pragma once
#include <array>
#include <cstdint>

#include "m68k_core.h"

namespace interp_fast {

// Operand forms the fast handlers know.
enum Form : int {
  F_D = 0,     // Dn
  F_A,         // An
  F_IND,       // (An)
  F_POSTINC,   // (An)+
  F_PREDEC,    // -(An)
  F_DISP,      // d16(An)
  F_ABSW,      // abs.W
  F_ABSL,      // abs.L
  F_IMM,       // #imm
  F_PCDISP,    // d16(PC)
  F_FORM_COUNT,
  F_OTHER = -1
};

constexpr int form_of(int ea) {
  const int mode = (ea >> 3) & 7;
  if (mode <= 5) return mode;  // F_D .. F_DISP follow the mode numbers
  if (mode == 6) return F_OTHER;
  // Mode 6 is the indexed form, which has no fast handler; mode 7 uses the register field to pick
  // among absolute, PC-relative and immediate, so 0x39 (mode 7, register 1) gives F_ABSL and 0x3B
  // gives F_OTHER.
  switch (ea & 7) {
    case 0: return F_ABSW;
    case 1: return F_ABSL;
    case 2: return F_PCDISP;
    case 4: return F_IMM;
    default: return F_OTHER;
  }
}

template <int SIZE>
[[gnu::always_inline]] inline uint32_t step(int reg) {
  // A byte step on A7 is 2 so the stack pointer stays even: (A7)+ at byte size adds 2, while (A0)+
  // adds 1.
  if constexpr (SIZE == INTERP_SIZE_BYTE) return reg == 7 ? 2 : 1;
  else if constexpr (SIZE == INTERP_SIZE_WORD) return 2;
  else return 4;
}

template <int SIZE, class Env>
[[gnu::always_inline]] inline uint32_t read(Env& env, uint32_t address) {
  // Chosen at compile time, so a handler costs one bus call of the right width on whatever Env
  // supplies read8, read16 and read32.
  if constexpr (SIZE == INTERP_SIZE_BYTE) return env.read8(address);
  else if constexpr (SIZE == INTERP_SIZE_WORD) return env.read16(address);
  else return env.read32(address);
}

template <int SIZE, class Env>
[[gnu::always_inline]] inline void write(Env& env, uint32_t address, uint32_t value) {
  // The value is cut to the operand size here, so callers may pass a wider value such as a full
  // register.
  if constexpr (SIZE == INTERP_SIZE_BYTE) env.write8(address, value & 0xFF);
  else if constexpr (SIZE == INTERP_SIZE_WORD) env.write16(address, value & 0xFFFF);
  else env.write32(address, value);
}

// Memory address of a form; (An)+ and -(An) move the register now, as the
// per-kind handlers do when they resolve an operand.
template <int FORM, int SIZE>
[[gnu::always_inline]] inline uint32_t address(CpuBlock& c, const InterpInsn& in, int reg, int& cursor) {
  using interp_detail::sext16;
  // cursor indexes in.words, where words[0] is the opcode and extension words follow; each form
  // consumes its own words and advances cursor, so a later destination operand finds its words
  // next.
  if constexpr (FORM == F_IND) {
    return c.a[reg];
  } else if constexpr (FORM == F_POSTINC) {
    const uint32_t a = c.a[reg];
    c.a[reg] = a + step<SIZE>(reg);
    return a;
  } else if constexpr (FORM == F_PREDEC) {
    c.a[reg] -= step<SIZE>(reg);
    return c.a[reg];
  } else if constexpr (FORM == F_DISP) {
    // The displacement is sign-extended: 0xFFFE gives An - 2.
    return c.a[reg] + sext16(in.words[cursor++]);
  } else if constexpr (FORM == F_ABSW) {
    return sext16(in.words[cursor++]);
  } else if constexpr (FORM == F_ABSL) {
    // The high word comes first in the instruction stream, so words 0x0001 and 0x2000 give
    // 0x00012000.
    const uint32_t a = (static_cast<uint32_t>(in.words[cursor]) << 16) | in.words[cursor + 1];
    cursor += 2;
    return a;
  } else {
    static_assert(FORM == F_PCDISP, "not a memory form");
    // The base is the address of the extension word itself: with in.address 0x1000 and cursor 1,
    // base is 0x1002, and a displacement of 0x0010 gives 0x1012.
    const uint32_t base = in.address + 2 * static_cast<uint32_t>(cursor);
    return base + sext16(in.words[cursor++]);
  }
}

// Value of a source operand.
template <int FORM, int SIZE, class Env>
[[gnu::always_inline]] inline uint32_t source(Env& env, CpuBlock& c, const InterpInsn& in, int reg, int& cursor) {
  // SIZE_MASK indexed by size gives the low 8, 16 or 32 bits that the operand occupies.
  constexpr uint32_t m = interp_detail::SIZE_MASK[SIZE];
  if constexpr (FORM == F_D) {
    return c.d[reg] & m;
  } else if constexpr (FORM == F_A) {
    return c.a[reg] & m;
  } else if constexpr (FORM == F_IMM) {
    if constexpr (SIZE == INTERP_SIZE_LONG) {
      const uint32_t v = (static_cast<uint32_t>(in.words[cursor]) << 16) | in.words[cursor + 1];
      cursor += 2;
      return v;
    } else {
      // Byte and word immediates take one extension word; a byte immediate uses only its low 8
      // bits.
      return in.words[cursor++] & m;
    }
  } else {
    // For (An)+ and -(An) the register moves while resolving the address, before the bus read.
    return read<SIZE>(env, address<FORM, SIZE>(c, in, reg, cursor));
  }
}

// Stores a destination operand (Dn keeps its bits above the size).
template <int FORM, int SIZE, class Env>
[[gnu::always_inline]] inline void destination(Env& env, CpuBlock& c, const InterpInsn& in, int reg, int& cursor,
                                               uint32_t value) {
  if constexpr (FORM == F_D) {
    constexpr uint32_t m = interp_detail::SIZE_MASK[SIZE];
    // Only the bits of the size change: a byte store of 0x12 into 0xAABBCCDD leaves 0xAABBCC12.
    c.d[reg] = (c.d[reg] & ~m) | (value & m);
  } else {
    // In move this runs after the source, so if both operands use the same register its source
    // increment or decrement is already applied.
    write<SIZE>(env, address<FORM, SIZE>(c, in, reg, cursor), value);
  }
}

// ---------------------------------------------------------------------------
// Handlers: carry the instruction out and return the next PC.

template <int SIZE, int SRC, int DST, class Env>
uint32_t move(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  // Extension words start at words[1]; the source consumes its words before the destination's.
  int cursor = 1;
  const uint32_t v = source<SRC, SIZE>(env, c, in, in.src_ea & 7, cursor);
  destination<DST, SIZE>(env, c, in, in.dst_ea & 7, cursor, v);
  // Flags are set from the moved value at the move's size, after the store.
  c.sr = interp_nz(c.sr, v, SIZE);
  return in.address + in.length;
}

template <int SIZE, int SRC, class Env>
uint32_t movea(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  int cursor = 1;
  uint32_t v = source<SRC, SIZE>(env, c, in, in.src_ea & 7, cursor);
  // Word sources are sign-extended to the whole address register with no flag change: 0x8000
  // becomes 0xFFFF8000. select_fast never picks a byte MOVEA.
  if constexpr (SIZE == INTERP_SIZE_WORD) v = interp_detail::sext16(v);
  c.a[in.dst_ea & 7] = v;
  return in.address + in.length;
}

template <class Env>
uint32_t moveq(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  // The whole 32-bit register takes in.data as decoded, and flags are set at long size.
  const uint32_t v = static_cast<uint32_t>(in.data);
  c.d[in.reg] = v;
  c.sr = interp_nz(c.sr, v, INTERP_SIZE_LONG);
  return in.address + in.length;
}

// ADDQ / SUBQ to a data register.
template <int KIND, int SIZE, class Env>
uint32_t quick_d(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  constexpr uint32_t m = interp_detail::SIZE_MASK[SIZE];
  // ADDQ and SUBQ name their destination in the effective-address field, so the register comes
  // from src_ea rather than in.reg.
  const int r = in.src_ea & 7;
  const uint32_t q = static_cast<uint32_t>(in.data);
  const uint32_t dst = c.d[r] & m;
  uint32_t res;
  if constexpr (KIND == INTERP_ADDQ) {
    // The sum wraps within the size: at byte size 0xFF + 1 gives 0x00, and interp_flags_add gets
    // both inputs and the result to derive the flags.
    res = (dst + q) & m;
    interp_flags_add(c, q, dst, res, SIZE);
  } else {
    res = (dst - q) & m;
    interp_flags_sub(c, q, dst, res, SIZE);
  }
  c.d[r] = (c.d[r] & ~m) | res;
  return in.address + in.length;
}

// ADDQ / SUBQ to an address register (word or long): the whole register, no flags.
template <int KIND, class Env>
uint32_t quick_a(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  const int r = in.src_ea & 7;
  const uint32_t q = static_cast<uint32_t>(in.data);
  // Size is not used: the full 32 bits change and no flags are touched, which is why select_fast
  // maps word and long to one handler.
  c.a[r] = KIND == INTERP_ADDQ ? c.a[r] + q : c.a[r] - q;
  return in.address + in.length;
}

// ADD, SUB, CMP, AND, OR with the effective address as source and Dn as destination.
template <int KIND, int SIZE, int SRC, class Env>
uint32_t alu_to_d(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  constexpr uint32_t m = interp_detail::SIZE_MASK[SIZE];
  int cursor = 1;
  const uint32_t src = source<SRC, SIZE>(env, c, in, in.src_ea & 7, cursor);
  // in.reg is the data register that is both destination and left operand.
  const int r = in.reg;
  const uint32_t dst = c.d[r] & m;
  uint32_t res;
  if constexpr (KIND == INTERP_ADD) {
    res = (dst + src) & m;
    interp_flags_add(c, src, dst, res, SIZE);
  } else if constexpr (KIND == INTERP_SUB) {
    res = (dst - src) & m;
    interp_flags_sub(c, src, dst, res, SIZE);
  } else if constexpr (KIND == INTERP_CMP) {
    res = (dst - src) & m;
    interp_flags_cmp(c, src, dst, res, SIZE);
  } else if constexpr (KIND == INTERP_AND) {
    // AND and OR of two masked values stay within the size, so no further mask is needed.
    res = dst & src;
    c.sr = interp_nz(c.sr, res, SIZE);
  } else {
    res = dst | src;
    c.sr = interp_nz(c.sr, res, SIZE);
  }
  // CMP only sets flags; the other kinds merge the result into the low bits of Dn.
  if constexpr (KIND != INTERP_CMP) c.d[r] = (c.d[r] & ~m) | res;
  return in.address + in.length;
}

template <int SIZE, int FORM, class Env>
uint32_t tst(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  int cursor = 1;
  // For memory forms this is a real bus read, so TST still touches the operand and moves (An)+ or
  // -(An).
  const uint32_t v = source<FORM, SIZE>(env, c, in, in.src_ea & 7, cursor);
  c.sr = interp_nz(c.sr, v, SIZE);
  return in.address + in.length;
}

// CLR writes without reading.
template <int SIZE, int FORM, class Env>
uint32_t clr(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  int cursor = 1;
  // CLR's one operand is in the effective-address field, so src_ea gives its register.
  destination<FORM, SIZE>(env, c, in, in.src_ea & 7, cursor, 0);
  c.sr = interp_nz(c.sr, 0, SIZE);
  return in.address + in.length;
}

template <int SIZE, int FORM, class Env>
uint32_t cmpi(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  constexpr uint32_t m = interp_detail::SIZE_MASK[SIZE];
  // The immediate sits in words[1] (and words[2] at long size), so the operand's extension words
  // start at index 2 or 3.
  int cursor = SIZE == INTERP_SIZE_LONG ? 3 : 2;
  // The immediate value comes from in.data, not from the words, and is cut to the size.
  const uint32_t src = static_cast<uint32_t>(in.data) & m;
  const uint32_t dst = source<FORM, SIZE>(env, c, in, in.src_ea & 7, cursor);
  // Flags only; the operand is not written back.
  interp_flags_cmp(c, src, dst, (dst - src) & m, SIZE);
  return in.address + in.length;
}

// Immediate-count shifts of a data register.
template <int KIND, int SIZE, class Env>
uint32_t shift_imm(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  constexpr uint32_t m = interp_detail::SIZE_MASK[SIZE];
  const int r = in.reg;
  // interp_shift takes the full register and the count from in.data and returns the result at the
  // size; only those low bits are merged back.
  const uint32_t res = interp_shift(c, KIND, c.d[r], static_cast<uint32_t>(in.data), SIZE);
  c.d[r] = (c.d[r] & ~m) | res;
  return in.address + in.length;
}

// BTST #n on a data register (long, modulo 32) or on a memory byte (modulo 8).
template <int FORM, class Env>
uint32_t btst_static(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  // The bit number is taken modulo 32 on a data register and modulo 8 on a memory byte.
  constexpr int SIZE = FORM == F_D ? INTERP_SIZE_LONG : INTERP_SIZE_BYTE;
  // words[1] holds the bit number, so any extension words of the operand start at index 2.
  int cursor = 2;
  // Example: #33 on Dn tests bit 1, and #9 on a memory byte also tests bit 1.
  const uint32_t bit = static_cast<uint32_t>(in.data) & (SIZE == INTERP_SIZE_LONG ? 31 : 7);
  const uint32_t v = source<FORM, SIZE>(env, c, in, in.src_ea & 7, cursor);
  // Only Z changes: it is set when the tested bit is 0 and cleared when it is 1; the other SR bits
  // are kept.
  c.sr = (v & (1u << bit)) ? (c.sr & static_cast<uint16_t>(~SR_Z)) : (c.sr | SR_Z);
  return in.address + in.length;
}

template <int FORM, class Env>
uint32_t lea(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  int cursor = 1;
  // The address is computed without any bus access; the long size passed to address does not
  // matter, since LEA's forms never step a register.
  c.a[in.reg] = address<FORM, INTERP_SIZE_LONG>(c, in, in.src_ea & 7, cursor);
  return in.address + in.length;
}

// For each condition, bit N Z V C (as a 4-bit number) set when it holds: a
// branch tests its condition with one lookup.
inline constexpr std::array<uint16_t, 16> COND_HOLDS = [] {
  // Built at compile time: row cond has bit nzvc set when m68k_cond_true holds for those four flag
  // bits, so the run loop never evaluates conditions one by one.
  std::array<uint16_t, 16> t{};
  for (int cond = 0; cond < 16; ++cond)
    for (int nzvc = 0; nzvc < 16; ++nzvc)
      if (m68k_cond_true(static_cast<uint16_t>(nzvc), cond)) t[cond] |= static_cast<uint16_t>(1u << nzvc);
  return t;
}();

[[gnu::always_inline]] inline bool cond_holds(uint16_t sr, uint16_t op) {
  // The condition is opcode bits 11 to 8, used by Bcc and DBcc alike; SR bits 3 to 0 pick the bit
  // of the row, so a SR low nibble of 0b0100 (Z only) reads bit 4.
  return (COND_HOLDS[(op >> 8) & 15] >> (sr & 15)) & 1;
}

template <class Env>
uint32_t bra(Env&, const InterpInsn& in) {
  // The target was worked out when the instruction was decoded, so the branch does no arithmetic
  // here.
  return in.target;
}

template <class Env>
uint32_t bcc(Env& env, const InterpInsn& in) {
  // Not taken, execution continues at the instruction after the branch.
  return cond_holds(env.cpu().sr, in.words[0]) ? in.target : in.address + in.length;
}

template <class Env>
uint32_t bsr(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  // The return address is the instruction after BSR, written to A7 after A7 is lowered by 4.
  c.a[7] -= 4;
  env.write32(c.a[7], in.address + in.length);
  interp_target_add_inline(in.target);
  return in.target;
}

// DBcc; with the condition F (DBRA) the test is skipped.
template <bool ALWAYS_FALSE, class Env>
uint32_t dbcc(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  uint32_t next = in.address + in.length;
  // When the condition holds the loop exits and the counter is left alone. Condition F never
  // holds, so the DBRA form can skip the lookup and keep the same result.
  if (ALWAYS_FALSE || !cond_holds(c.sr, in.words[0])) {
    // Only the low word of Dn counts down and the upper word is kept; the loop ends when the count
    // wraps from 0 to 0xFFFF, so a count of 0 falls through at once.
    const uint32_t w = (c.d[in.reg] - 1) & 0xFFFF;
    c.d[in.reg] = (c.d[in.reg] & 0xFFFF0000u) | w;
    if (w != 0xFFFF) next = in.target;
  }
  return next;
}

template <class Env>
uint32_t rts(Env& env, const InterpInsn&) {
  CpuBlock& c = env.cpu();
  // Pops a long: the return PC is read at A7, then A7 rises by 4.
  const uint32_t next = env.read32(c.a[7]);
  c.a[7] += 4;
  return next;
}

// JSR and JMP whose target is known from the decoded record.
template <bool CALL, class Env>
uint32_t jump_known(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  // JSR pushes the return address exactly as BSR does; JMP only transfers control.
  if constexpr (CALL) {
    c.a[7] -= 4;
    env.write32(c.a[7], in.address + in.length);
  }
  interp_target_add_inline(in.target);
  return in.target;
}

// MOVEM registers to -(An): mask bit 0 is A7, stored values are from before.
template <int SIZE, class Env>
uint32_t movem_store_predec(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  const int reg = in.src_ea & 7;
  uint32_t addr = c.a[reg];
  // bits &= bits - 1 clears the lowest set bit each pass, and __builtin_ctz finds it; with bit 0
  // meaning A7, bit i names register 15 - i, so the highest register is stored first at the
  // highest address.
  for (uint32_t bits = in.words[1]; bits != 0; bits &= bits - 1) {
    // Example at long size with mask 0x8001 and base 0x1000: register 15 goes to 0x0FFC, register
    // 0 to 0x0FF8, and the base ends at 0x0FF8.
    addr -= SIZE == INTERP_SIZE_LONG ? 4 : 2;
    write<SIZE>(env, addr, interp_detail::reg_ref(c, 15 - __builtin_ctz(bits)));
  }
  // The base register is written once after the loop, so if it is in the mask its stored value is
  // the one from before the instruction.
  c.a[reg] = addr;
  return in.address + in.length;
}

// MOVEM (An)+ to registers; words are sign-extended; the base is written last.
template <int SIZE, class Env>
uint32_t movem_load_postinc(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  const int reg = in.src_ea & 7;
  uint32_t addr = c.a[reg];
  // Here bit i names register i, so the lowest register is loaded first at the lowest address.
  for (uint32_t bits = in.words[1]; bits != 0; bits &= bits - 1) {
    interp_detail::reg_ref(c, __builtin_ctz(bits)) =
        SIZE == INTERP_SIZE_LONG ? env.read32(addr) : interp_detail::sext16(env.read16(addr));
    addr += SIZE == INTERP_SIZE_LONG ? 4 : 2;
  }
  // Written after the loop, the final address overwrites any value loaded into the base register
  // when the mask includes it.
  c.a[reg] = addr;
  return in.address + in.length;
}

// ---------------------------------------------------------------------------
// The handler numbering. Families sized by operand come as three entries
// (byte, word, long).

#define INTERP_FAST_MOVE_PAIRS(X)                                                                              \
  X(F_D, F_D) X(F_A, F_D) X(F_IND, F_D) X(F_POSTINC, F_D) X(F_DISP, F_D) X(F_ABSW, F_D) X(F_IMM, F_D)          \
  X(F_D, F_IND) X(F_D, F_POSTINC) X(F_D, F_PREDEC) X(F_D, F_DISP) X(F_D, F_ABSW) X(F_IMM, F_IND)              \
  X(F_IMM, F_DISP) X(F_IMM, F_ABSW) X(F_POSTINC, F_POSTINC) X(F_DISP, F_DISP) X(F_A, F_PREDEC)

// Each list below expands into handler numbers, FORM_TABLES entries and TABLE slots, so adding a
// form to a list adds all three; the form must be one that address and source handle for that
// family.
#define INTERP_FAST_MOVEA_SOURCES(X) X(F_D) X(F_A) X(F_IND) X(F_POSTINC) X(F_DISP) X(F_ABSW) X(F_ABSL) X(F_IMM)

#define INTERP_FAST_TST_FORMS(X) X(F_D) X(F_IND) X(F_DISP) X(F_ABSW)
#define INTERP_FAST_CLR_FORMS(X) X(F_D) X(F_IND) X(F_DISP) X(F_ABSW)
#define INTERP_FAST_CMPI_FORMS(X) X(F_D) X(F_DISP) X(F_ABSW)
#define INTERP_FAST_BTST_FORMS(X) X(F_D) X(F_IND) X(F_DISP) X(F_ABSW)
#define INTERP_FAST_LEA_FORMS(X) X(F_IND) X(F_DISP) X(F_ABSW) X(F_ABSL) X(F_PCDISP)
#define INTERP_FAST_ALU_KINDS(X) X(INTERP_ADD) X(INTERP_SUB) X(INTERP_CMP) X(INTERP_AND) X(INTERP_OR)
#define INTERP_FAST_SHIFT_KINDS(X) X(INTERP_LSL) X(INTERP_LSR) X(INTERP_ASL) X(INTERP_ASR)

// Sized families take consecutive slots, byte, word, long, at base + 0, 1, 2, and select_fast adds
// the decoded size to the base, so a mismatch here would run the wrong instantiation.
enum Handler : int {
  H_MOVEQ,
  H_BRA,
  H_BCC,
  H_BSR,
  H_DBCC,
  H_DBRA,
  H_RTS,
  H_JSR_KNOWN,
  H_JMP_KNOWN,
  H_ADDQ_A,
  H_SUBQ_A,
  H_MOVEM_STORE_PREDEC,  // word, long
  // Each MOVEM family holds two slots, word then long.
  H_MOVEM_LOAD_POSTINC = H_MOVEM_STORE_PREDEC + 2,  // word, long
  H_ADDQ_D = H_MOVEM_LOAD_POSTINC + 2,  // byte, word, long
  H_SUBQ_D = H_ADDQ_D + 3,
  // The _last names mark the final slot of a family so the next enumerator starts after it.
  H_SUBQ_D_last = H_SUBQ_D + 2,
// Each MOVE pair reserves three slots, its base through base + 2.
#define X(s, d) H_MOVE_##s##_##d, H_MOVE_##s##_##d##_last = H_MOVE_##s##_##d + 2,
  INTERP_FAST_MOVE_PAIRS(X)
#undef X
#define X(s) H_MOVEA_##s, H_MOVEA_##s##_last = H_MOVEA_##s + 1,  // word, long
  INTERP_FAST_MOVEA_SOURCES(X)
#undef X
#define X(f) H_TST_##f, H_TST_##f##_last = H_TST_##f + 2,
  INTERP_FAST_TST_FORMS(X)
#undef X
#define X(f) H_CLR_##f, H_CLR_##f##_last = H_CLR_##f + 2,
  INTERP_FAST_CLR_FORMS(X)
#undef X
#define X(f) H_CMPI_##f, H_CMPI_##f##_last = H_CMPI_##f + 2,
  INTERP_FAST_CMPI_FORMS(X)
#undef X
#define X(f) H_BTST_##f,
  INTERP_FAST_BTST_FORMS(X)
#undef X
#define X(f) H_LEA_##f,
  INTERP_FAST_LEA_FORMS(X)
#undef X
#define X(k) H_ALU_D_##k, H_ALU_D_##k##_last = H_ALU_D_##k + 2, H_ALU_IMM_##k, H_ALU_IMM_##k##_last = H_ALU_IMM_##k + 2,
  INTERP_FAST_ALU_KINDS(X)
#undef X
#define X(k) H_SHIFT_##k, H_SHIFT_##k##_last = H_SHIFT_##k + 2,
  INTERP_FAST_SHIFT_KINDS(X)
#undef X
  H_COUNT
};
static_assert(H_COUNT <= 65536, "handler numbers are kept in 16 bits");

// Index tables for the families chosen by operand form (-1: none).
struct FormTables {
  int16_t move[F_FORM_COUNT][F_FORM_COUNT];
  int16_t movea[F_FORM_COUNT];
  int16_t tst[F_FORM_COUNT];
  int16_t clr[F_FORM_COUNT];
  int16_t cmpi[F_FORM_COUNT];
  int16_t btst[F_FORM_COUNT];
  int16_t lea[F_FORM_COUNT];
};

// Every entry starts at -1, since a zero left by value-initialization would name H_MOVEQ rather
// than no handler.
inline constexpr FormTables FORM_TABLES = [] {
  FormTables t{};
  for (auto& row : t.move)
    for (auto& v : row) v = -1;
  for (int i = 0; i < F_FORM_COUNT; ++i) t.movea[i] = t.tst[i] = t.clr[i] = t.cmpi[i] = t.btst[i] = t.lea[i] = -1;
#define X(s, d) t.move[s][d] = H_MOVE_##s##_##d;
  INTERP_FAST_MOVE_PAIRS(X)
#undef X
#define X(s) t.movea[s] = H_MOVEA_##s;
  INTERP_FAST_MOVEA_SOURCES(X)
#undef X
#define X(f) t.tst[f] = H_TST_##f;
  INTERP_FAST_TST_FORMS(X)
#undef X
#define X(f) t.clr[f] = H_CLR_##f;
  INTERP_FAST_CLR_FORMS(X)
#undef X
#define X(f) t.cmpi[f] = H_CMPI_##f;
  INTERP_FAST_CMPI_FORMS(X)
#undef X
#define X(f) t.btst[f] = H_BTST_##f;
  INTERP_FAST_BTST_FORMS(X)
#undef X
#define X(f) t.lea[f] = H_LEA_##f;
  INTERP_FAST_LEA_FORMS(X)
#undef X
  return t;
}();

template <class Env>
using Fn = uint32_t (*)(Env&, const InterpInsn&);

// Built at compile time for each environment type; each handler number in the enum gets its
// matching instantiation, and the index arithmetic must agree with select_fast's.
template <class Env>
constexpr std::array<Fn<Env>, H_COUNT> make_table() {
  std::array<Fn<Env>, H_COUNT> t{};
  t[H_MOVEQ] = &moveq<Env>;
  t[H_BRA] = &bra<Env>;
  t[H_BCC] = &bcc<Env>;
  t[H_BSR] = &bsr<Env>;
  t[H_DBCC] = &dbcc<false, Env>;
  t[H_DBRA] = &dbcc<true, Env>;
  t[H_RTS] = &rts<Env>;
  t[H_JSR_KNOWN] = &jump_known<true, Env>;
  t[H_JMP_KNOWN] = &jump_known<false, Env>;
  t[H_ADDQ_A] = &quick_a<INTERP_ADDQ, Env>;
  t[H_SUBQ_A] = &quick_a<INTERP_SUBQ, Env>;
  t[H_MOVEM_STORE_PREDEC + 0] = &movem_store_predec<INTERP_SIZE_WORD, Env>;
  t[H_MOVEM_STORE_PREDEC + 1] = &movem_store_predec<INTERP_SIZE_LONG, Env>;
  t[H_MOVEM_LOAD_POSTINC + 0] = &movem_load_postinc<INTERP_SIZE_WORD, Env>;
  t[H_MOVEM_LOAD_POSTINC + 1] = &movem_load_postinc<INTERP_SIZE_LONG, Env>;
  t[H_ADDQ_D + 0] = &quick_d<INTERP_ADDQ, INTERP_SIZE_BYTE, Env>;
  t[H_ADDQ_D + 1] = &quick_d<INTERP_ADDQ, INTERP_SIZE_WORD, Env>;
  t[H_ADDQ_D + 2] = &quick_d<INTERP_ADDQ, INTERP_SIZE_LONG, Env>;
  t[H_SUBQ_D + 0] = &quick_d<INTERP_SUBQ, INTERP_SIZE_BYTE, Env>;
  t[H_SUBQ_D + 1] = &quick_d<INTERP_SUBQ, INTERP_SIZE_WORD, Env>;
  t[H_SUBQ_D + 2] = &quick_d<INTERP_SUBQ, INTERP_SIZE_LONG, Env>;
#define X(s, d)                                                    \
  t[H_MOVE_##s##_##d + 0] = &move<INTERP_SIZE_BYTE, s, d, Env>; \
  t[H_MOVE_##s##_##d + 1] = &move<INTERP_SIZE_WORD, s, d, Env>; \
  t[H_MOVE_##s##_##d + 2] = &move<INTERP_SIZE_LONG, s, d, Env>;
  INTERP_FAST_MOVE_PAIRS(X)
#undef X
#define X(s)                                                 \
  t[H_MOVEA_##s + 0] = &movea<INTERP_SIZE_WORD, s, Env>; \
  t[H_MOVEA_##s + 1] = &movea<INTERP_SIZE_LONG, s, Env>;
  INTERP_FAST_MOVEA_SOURCES(X)
#undef X
#define X(f)                                              \
  t[H_TST_##f + 0] = &tst<INTERP_SIZE_BYTE, f, Env>;   \
  t[H_TST_##f + 1] = &tst<INTERP_SIZE_WORD, f, Env>;   \
  t[H_TST_##f + 2] = &tst<INTERP_SIZE_LONG, f, Env>;
  INTERP_FAST_TST_FORMS(X)
#undef X
#define X(f)                                              \
  t[H_CLR_##f + 0] = &clr<INTERP_SIZE_BYTE, f, Env>;   \
  t[H_CLR_##f + 1] = &clr<INTERP_SIZE_WORD, f, Env>;   \
  t[H_CLR_##f + 2] = &clr<INTERP_SIZE_LONG, f, Env>;
  INTERP_FAST_CLR_FORMS(X)
#undef X
#define X(f)                                                \
  t[H_CMPI_##f + 0] = &cmpi<INTERP_SIZE_BYTE, f, Env>;   \
  t[H_CMPI_##f + 1] = &cmpi<INTERP_SIZE_WORD, f, Env>;   \
  t[H_CMPI_##f + 2] = &cmpi<INTERP_SIZE_LONG, f, Env>;
  INTERP_FAST_CMPI_FORMS(X)
#undef X
#define X(f) t[H_BTST_##f] = &btst_static<f, Env>;
  INTERP_FAST_BTST_FORMS(X)
#undef X
#define X(f) t[H_LEA_##f] = &lea<f, Env>;
  INTERP_FAST_LEA_FORMS(X)
#undef X
#define X(k)                                                           \
  t[H_ALU_D_##k + 0] = &alu_to_d<k, INTERP_SIZE_BYTE, F_D, Env>;     \
  t[H_ALU_D_##k + 1] = &alu_to_d<k, INTERP_SIZE_WORD, F_D, Env>;     \
  t[H_ALU_D_##k + 2] = &alu_to_d<k, INTERP_SIZE_LONG, F_D, Env>;     \
  t[H_ALU_IMM_##k + 0] = &alu_to_d<k, INTERP_SIZE_BYTE, F_IMM, Env>; \
  t[H_ALU_IMM_##k + 1] = &alu_to_d<k, INTERP_SIZE_WORD, F_IMM, Env>; \
  t[H_ALU_IMM_##k + 2] = &alu_to_d<k, INTERP_SIZE_LONG, F_IMM, Env>;
  INTERP_FAST_ALU_KINDS(X)
#undef X
#define X(k)                                                    \
  t[H_SHIFT_##k + 0] = &shift_imm<k, INTERP_SIZE_BYTE, Env>; \
  t[H_SHIFT_##k + 1] = &shift_imm<k, INTERP_SIZE_WORD, Env>; \
  t[H_SHIFT_##k + 2] = &shift_imm<k, INTERP_SIZE_LONG, Env>;
  INTERP_FAST_SHIFT_KINDS(X)
#undef X
  return t;
}

// One table per Env type, so each environment gets handlers instantiated on its own bus calls.
template <class Env>
inline constexpr std::array<Fn<Env>, H_COUNT> TABLE = make_table<Env>();

// -1 passes through unchanged; a family base gets the size offset added, so a word TST on Dn is
// H_TST_F_D + 1.
inline int sized(int16_t base, int size) { return base < 0 ? -1 : base + size; }

// The fast handler for a decoded record, or -1 when its form has none.
inline int select_fast(const InterpInsn& in) {
  const int size = in.size;
  const int form = form_of(in.src_ea);
  const uint16_t op = in.words[0];
  switch (in.kind) {
    case INTERP_MOVE: {
      const int dst = form_of(in.dst_ea);
      // Both operands must have a fast form before the pair table is consulted; pairs not in the
      // list read -1 there.
      if (form == F_OTHER || dst == F_OTHER) return -1;
      return sized(FORM_TABLES.move[form][dst], size);
    }
    case INTERP_MOVEA:
      if (form == F_OTHER || size == INTERP_SIZE_BYTE) return -1;
      // MOVEA has only word and long slots, so the size is shifted down by one.
      return sized(FORM_TABLES.movea[form], size - INTERP_SIZE_WORD);
    case INTERP_MOVEQ: return H_MOVEQ;
    case INTERP_BRA: return H_BRA;
    case INTERP_BCC: return H_BCC;
    case INTERP_BSR: return H_BSR;
    // Condition field 1 is F, which never holds, so the decrement-only handler applies.
    case INTERP_DBCC: return ((op >> 8) & 15) == 1 ? H_DBRA : H_DBCC;
    case INTERP_RTS: return H_RTS;
    // Only JSR and JMP whose target was found at decode time have fast handlers; the others go to
    // the per-kind handler.
    case INTERP_JSR: return in.has_target ? H_JSR_KNOWN : -1;
    case INTERP_JMP: return in.has_target ? H_JMP_KNOWN : -1;
    case INTERP_ADDQ: case INTERP_SUBQ: {
      const bool add = in.kind == INTERP_ADDQ;
      if (form == F_D) return (add ? H_ADDQ_D : H_SUBQ_D) + size;
      // An address-register destination has one handler for word and long, as quick_a ignores the
      // size.
      if (form == F_A && size != INTERP_SIZE_BYTE) return add ? H_ADDQ_A : H_SUBQ_A;
      return -1;
    }
    case INTERP_ADD: case INTERP_SUB: case INTERP_CMP: case INTERP_AND: case INTERP_OR: {
      // Opcode bit 8 set is the direction with Dn as source and the effective address as
      // destination, which these handlers do not cover; for CMP the bit is not tested here.
      if (in.kind != INTERP_CMP && (op & 0x100)) return -1;  // Dn to the effective address
      // Only Dn and immediate sources have slots in the ALU families.
      if (form != F_D && form != F_IMM) return -1;
      int base = 0;
      switch (in.kind) {
#define X(k) case k: base = form == F_D ? H_ALU_D_##k : H_ALU_IMM_##k; break;
        INTERP_FAST_ALU_KINDS(X)
#undef X
      }
      return base + size;
    }
    case INTERP_TST:
      if (form == F_OTHER) return -1;
      return sized(FORM_TABLES.tst[form], size);
    case INTERP_CLR:
      if (form == F_OTHER) return -1;
      return sized(FORM_TABLES.clr[form], size);
    case INTERP_CMPI:
      if (form == F_OTHER) return -1;
      return sized(FORM_TABLES.cmpi[form], size);
    case INTERP_BTST:
      // Bit 8 set is the form that takes the bit number from a data register.
      if ((op & 0x100) || form == F_OTHER) return -1;  // dynamic bit number
      return FORM_TABLES.btst[form];
    case INTERP_LEA:
      if (form == F_OTHER) return -1;
      return FORM_TABLES.lea[form];
    case INTERP_MOVEM: {
      // Opcode bit 10 set is the memory-to-registers direction; only the store to -(An) and the
      // load from (An)+ have handlers.
      const bool to_registers = (op & 0x400) != 0;
      const int s = size == INTERP_SIZE_LONG ? 1 : 0;
      if (!to_registers && form == F_PREDEC) return H_MOVEM_STORE_PREDEC + s;
      if (to_registers && form == F_POSTINC) return H_MOVEM_LOAD_POSTINC + s;
      return -1;
    }
    case INTERP_LSL: case INTERP_LSR: case INTERP_ASL: case INTERP_ASR: {
      // Only register shifts whose src_ea is negative are taken, and shift_imm reads their count
      // from in.data.
      if (in.mem_shift || in.src_ea >= 0) return -1;  // memory form or count in a register
      int base = 0;
      switch (in.kind) {
#define X(k) case k: base = H_SHIFT_##k; break;
        INTERP_FAST_SHIFT_KINDS(X)
#undef X
      }
      return base + size;
    }
    default:
      return -1;
  }
}

}  // namespace interp_fast
