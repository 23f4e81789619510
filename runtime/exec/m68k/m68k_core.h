// Decoder, executor and cycle model of the 68000 interpreter, written once
// and instantiated per memory environment: the console bus entry points in
// the program, a flat 16 MB array in the vector tool and most tests.
//
// An environment `Env` provides:
//   CpuBlock& cpu();
//   uint32_t read8(uint32_t), read16(uint32_t), read32(uint32_t);
//   void write8(uint32_t, uint32_t), write16(...), write32(...);
//   uint16_t fetch16(uint32_t);        // instruction words, uncounted
// and, for the run loops (m68k_run.h):
//   void charge(uint32_t cycles);      // counters and the cycle check
//   bool address_hook(uint32_t pc);    // hook performed the routine at pc
//   void set_unwind_one();             // make the entering native routine return
// Operand addresses are handed over unmasked; the environment masks them.
#pragma once
#include <array>
#include <cstdint>
#include <utility>

#include "m68k_interp.h"
#include "runtime/exec/machine.h"

namespace interp_detail {

// Indexed by the size code, which the decoder takes straight from the 68000 size field: byte,
// word, long.
constexpr uint32_t SIZE_MASK[3] = {0xFFu, 0xFFFFu, 0xFFFFFFFFu};
constexpr uint32_t SIZE_MSB[3] = {0x80u, 0x8000u, 0x80000000u};
constexpr uint32_t SIZE_BITS[3] = {8, 16, 32};
// Bits 15, 13, 10-8 and 4-0 survive a write; the others read back as 0.
constexpr uint16_t SR_WRITE_MASK = 0xA71F;  // T, S, interrupt mask, X N Z V C
constexpr uint16_t SR_NZVC = SR_N | SR_Z | SR_V | SR_C;

// Sign extensions to 32 bits; for example, sext8($80) is $FFFFFF80 and sext16($7FFF) is $00007FFF.
inline uint32_t sext8(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v))); }
inline uint32_t sext16(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v))); }

// Extension words an effective address takes.
inline int ea_extension_words(int ea, int size) {
  // Modes 5 (d16,An) and 6 (d8,An,Xn) take one word. In mode 7, absolute short, (d16,PC) and
  // (d8,PC,Xn) take one, absolute long takes two, and immediate takes two for long and one
  // otherwise. Register modes and mode 7 registers 5-7 take none.
  const int mode = ea >> 3, reg = ea & 7;
  if (mode == 5 || mode == 6) return 1;
  if (mode != 7) return 0;
  switch (reg) {
    case 0: case 2: case 3: return 1;
    case 1: return 2;
    case 4: return size == INTERP_SIZE_LONG ? 2 : 1;
    default: return 0;
  }
}

// Register i of D0..D7, A0..A7.
inline uint32_t& reg_ref(CpuBlock& c, int i) { return i < 8 ? c.d[i] : c.a[i - 8]; }

}  // namespace interp_detail

// Coverage bitmap, inline marking; allocation happens out of line once.
extern uint8_t* interp_coverage_bitmap;
// Raised whenever the bitmap is discarded (see m68k_run.h for who cares).
extern uint32_t interp_coverage_epoch;
void interp_coverage_allocate();
// One bit per 2-byte word, so each bitmap byte covers 16 bytes. For example, $1236 sets bit 3 of
// byte $123. If allocation fails, the mark is skipped rather than retried.
inline void interp_coverage_mark_inline(uint32_t address) {
  if (address > 0x3FFFFF) return;  // RAM code is never marked
  if (interp_coverage_bitmap == nullptr) {
    interp_coverage_allocate();
    if (interp_coverage_bitmap == nullptr) return;
  }
  interp_coverage_bitmap[address >> 4] |= static_cast<uint8_t>(1u << ((address >> 1) & 7));
}

// The target is masked to 24 bits first, so aliases count once. The search is linear. Once
// capacity is reached, new targets are dropped silently.
inline void interp_target_add_inline(uint32_t target) {
  target &= 0xFFFFFF;
  for (uint32_t i = 0; i < interp_targets_used; ++i)
    if (interp_targets[i] == target) return;
  if (interp_targets_used < INTERP_TARGET_CAPACITY) interp_targets[interp_targets_used++] = target;
}

// ---------------------------------------------------------------------------
// Decoding

// `fetch16` (address) returns the instruction word at a 24-bit address.
template <class Fetch16>
inline int interp_decode_with(Fetch16&& fetch16, uint32_t address, InterpInsn* record) {
  using namespace interp_detail;
  // A null record yields 0; otherwise the result is 1 even for undecodable words, which come back
  // as INTERP_INVALID.
  if (record == nullptr) return 0;
  InterpInsn& in = *record;
  // Every field is reset so that a reused record carries nothing over from an earlier decode.
  address &= 0xFFFFFF;
  in.address = address;
  in.kind = INTERP_INVALID;
  in.size = INTERP_SIZE_NONE;
  in.src_ea = 0;
  in.dst_ea = 0;
  in.reg = -1;
  in.data = 0;
  in.target = 0;
  in.has_target = 0;
  in.from_status = 0;
  in.mem_form = 0;
  in.mem_shift = 0;
  const uint16_t op = fetch16(address);
  in.words[0] = op;
  int count = 1;
  uint32_t pos = address + 2;
  // Each call fetches the next word and advances pos. Only the first eight words are stored, so
  // word_count, and with it length, never exceeds 8 words (16 bytes).
  auto next = [&]() -> uint16_t {
    const uint16_t w = fetch16(pos & 0xFFFFFF);
    pos += 2;
    if (count < 8) in.words[count++] = w;
    return w;
  };
  // Consumes extension words without interpreting them; execution reads them back from in.words
  // through its cursor.
  auto ea_words = [&](int ea, int size) {
    for (int n = ea_extension_words(ea, size); n > 0; --n) next();
  };
  // A long immediate is high word first (words $1234 $5678 give $12345678); a byte immediate keeps
  // only the low 8 bits of its word.
  auto immediate = [&](int size) {
    if (size == INTERP_SIZE_LONG) {
      const uint32_t hi = next();
      in.data = static_cast<int32_t>((hi << 16) | next());
    } else {
      const uint32_t w = next();
      in.data = static_cast<int32_t>(size == INTERP_SIZE_BYTE ? (w & 0xFF) : w);
    }
  };
  // ea is mode<<3 | register. reg_hi (bits 11-9) is the second register, or the quick/shift count,
  // depending on the line.
  const int ea = op & 0x3F;
  const int mode = (op >> 3) & 7;
  const int size_field = (op >> 6) & 3;
  const int reg_hi = (op >> 9) & 7;

  switch (op >> 12) {
    case 0x0: {
      if (op & 0x100) {
        if (mode == 1) {  // MOVEP
          in.kind = INTERP_MOVEP;
          in.size = (op & 0x40) ? INTERP_SIZE_LONG : INTERP_SIZE_WORD;
          in.reg = reg_hi;
          in.src_ea = ea;
          // MOVEP is decoded only so that its length includes the displacement word; execution
          // refuses it.
          next();
          break;
        }
        static constexpr int32_t kBitKinds[4] = {INTERP_BTST, INTERP_BCHG, INTERP_BCLR, INTERP_BSET};
        in.kind = kBitKinds[size_field];
        in.reg = reg_hi;
        in.src_ea = ea;
        // A bit operation on a data register is long (bit number mod 32); on memory it is byte
        // (bit number mod 8).
        in.size = mode == 0 ? INTERP_SIZE_LONG : INTERP_SIZE_BYTE;
        ea_words(ea, INTERP_SIZE_BYTE);
        break;
      }
      // The bit-number word comes before the operand's extension words, which is why execution
      // starts its cursor at 2 for static forms.
      if (reg_hi == 4) {  // static bit operations: bit number word first
        static constexpr int32_t kBitKinds[4] = {INTERP_BTST, INTERP_BCHG, INTERP_BCLR, INTERP_BSET};
        in.kind = kBitKinds[size_field];
        in.src_ea = ea;
        in.size = mode == 0 ? INTERP_SIZE_LONG : INTERP_SIZE_BYTE;
        in.data = next() & 0xFF;
        ea_words(ea, INTERP_SIZE_BYTE);
        break;
      }
      if (reg_hi == 7 || size_field == 3) break;  // invalid
      static constexpr int32_t kImmKinds[8] = {INTERP_ORI, INTERP_ANDI, INTERP_SUBI, INTERP_ADDI,
                                               INTERP_INVALID, INTERP_EORI, INTERP_CMPI, INTERP_INVALID};
      in.kind = kImmKinds[reg_hi];
      in.size = size_field;
      in.src_ea = ea;
      immediate(size_field);
      // Destination $3C with ORI, ANDI or EORI names CCR for byte and SR for word, and the kind is
      // switched to the status form.
      if (ea == 0x3C && size_field != INTERP_SIZE_LONG) {
        const bool word = size_field == INTERP_SIZE_WORD;
        if (in.kind == INTERP_ORI) in.kind = word ? INTERP_ORI_SR : INTERP_ORI_CCR;
        else if (in.kind == INTERP_ANDI) in.kind = word ? INTERP_ANDI_SR : INTERP_ANDI_CCR;
        else if (in.kind == INTERP_EORI) in.kind = word ? INTERP_EORI_SR : INTERP_EORI_CCR;
        else ea_words(ea, size_field);
        break;
      }
      ea_words(ea, size_field);
      break;
    }
    case 0x1: case 0x2: case 0x3: {
      static constexpr int32_t kMoveSizes[4] = {INTERP_SIZE_NONE, INTERP_SIZE_BYTE, INTERP_SIZE_LONG, INTERP_SIZE_WORD};
      const int size = kMoveSizes[op >> 12];
      // The destination field stores register (bits 11-9) before mode (bits 8-6). For example,
      // $2240 gives dst $09 (A1), so it decodes as MOVEA.L D0,A1.
      const int dst = ((op >> 3) & 0x38) | reg_hi;
      in.kind = (dst >> 3) == 1 ? INTERP_MOVEA : INTERP_MOVE;
      in.size = size;
      in.src_ea = ea;
      in.dst_ea = dst;
      // Source extension words precede the destination's, matching the order the executor's cursor
      // walks them.
      ea_words(ea, size);
      ea_words(dst, size);
      break;
    }
    case 0x4: {
      // Checked first because $4AFC would otherwise decode as TAS with ea $3C.
      if (op == 0x4AFC) { in.kind = INTERP_ILLEGAL; break; }
      if (op & 0x100) {
        if (size_field == 3) {  // LEA
          in.kind = INTERP_LEA;
          in.size = INTERP_SIZE_LONG;
          in.reg = reg_hi;
          in.src_ea = ea;
          ea_words(ea, INTERP_SIZE_LONG);
        } else if (size_field == 2) {  // CHK.W
          in.kind = INTERP_CHK;
          in.size = INTERP_SIZE_WORD;
          in.reg = reg_hi;
          in.src_ea = ea;
          ea_words(ea, INTERP_SIZE_WORD);
        }
        break;  // $4100-$417F and the like: invalid
      }
      switch (reg_hi) {
        // Size 3 selects the status moves: reg_hi 0 and 3 move SR, 1 and 2 move CCR. from_status
        // (status into the operand) holds for 0 and 1.
        case 0: case 1: case 2: case 3: {
          in.src_ea = ea;
          if (size_field == 3) {
            in.size = INTERP_SIZE_WORD;
            in.kind = (reg_hi == 0 || reg_hi == 3) ? INTERP_MOVE_SR : INTERP_MOVE_CCR;
            in.from_status = reg_hi <= 1;
          } else {
            static constexpr int32_t kUnary[4] = {INTERP_NEGX, INTERP_CLR, INTERP_NEG, INTERP_NOT};
            in.kind = kUnary[reg_hi];
            in.size = size_field;
          }
          ea_words(ea, in.size);
          break;
        }
        // reg_hi 4 covers NBCD, SWAP or PEA by size field, and EXT for mode 0, or MOVEM
        // register-to-memory otherwise.
        case 4: {
          in.src_ea = ea;
          if (size_field == 0) {
            in.kind = INTERP_NBCD;
            in.size = INTERP_SIZE_BYTE;
            ea_words(ea, INTERP_SIZE_BYTE);
          } else if (size_field == 1) {
            if (mode == 0) { in.kind = INTERP_SWAP; in.size = INTERP_SIZE_LONG; }
            else { in.kind = INTERP_PEA; in.size = INTERP_SIZE_LONG; ea_words(ea, INTERP_SIZE_LONG); }
          } else {
            in.size = size_field == 2 ? INTERP_SIZE_WORD : INTERP_SIZE_LONG;
            if (mode == 0) {
              in.kind = INTERP_EXT;
            } else {
              in.kind = INTERP_MOVEM;
              // The register-mask word comes first; execution reads it as words[1] and starts the
              // operand cursor at 2.
              next();  // register mask first
              ea_words(ea, in.size);
            }
          }
          break;
        }
        case 5:
          in.src_ea = ea;
          if (size_field == 3) { in.kind = INTERP_TAS; in.size = INTERP_SIZE_BYTE; }
          else { in.kind = INTERP_TST; in.size = size_field; }
          ea_words(ea, in.size);
          break;
        case 6:
          // reg_hi 6 with size 2 or 3 is MOVEM memory-to-registers; smaller sizes stay invalid.
          if (size_field >= 2) {
            in.kind = INTERP_MOVEM;
            in.size = size_field == 2 ? INTERP_SIZE_WORD : INTERP_SIZE_LONG;
            in.src_ea = ea;
            next();
            ea_words(ea, in.size);
          }
          break;
        case 7: {
          // Targets are fixed at decode only for absolute short ($38), absolute long ($39) and
          // (d16,PC) ($3A); register-based targets are computed at execution.
          if (size_field == 2 || size_field == 3) {
            in.kind = size_field == 2 ? INTERP_JSR : INTERP_JMP;
            in.src_ea = ea;
            ea_words(ea, INTERP_SIZE_LONG);
            if (ea == 0x38) {
              // An absolute short target is sign-extended: $8000 gives $FF8000.
              in.target = sext16(in.words[1]) & 0xFFFFFF;
              in.has_target = 1;
            } else if (ea == 0x39) {
              in.target = ((static_cast<uint32_t>(in.words[1]) << 16) | in.words[2]) & 0xFFFFFF;
              in.has_target = 1;
            } else if (ea == 0x3A) {
              // The PC-relative base is the extension word's own address; JMP at $1000 with
              // displacement $0010 reaches $1012.
              in.target = (address + 2 + sext16(in.words[1])) & 0xFFFFFF;
              in.has_target = 1;
            }
            break;
          }
          if (size_field != 1) break;
          // Low six bits $00-$0F are TRAP, $10-$17 LINK, $18-$1F UNLK, and $20-$2F MOVE USP, with
          // bit 3 as direction. From $30 up, individual encodings apply.
          const int low = op & 0x3F;
          if (low < 0x10) {
            in.kind = INTERP_TRAP;
            in.data = low & 0xF;
          } else if (low < 0x18) {
            in.kind = INTERP_LINK;
            in.size = INTERP_SIZE_WORD;
            in.reg = low & 7;
            in.data = static_cast<int32_t>(sext16(next()));
          } else if (low < 0x20) {
            in.kind = INTERP_UNLK;
            in.reg = low & 7;
          } else if (low < 0x30) {
            in.kind = INTERP_MOVE_USP;
            in.size = INTERP_SIZE_LONG;
            in.reg = low & 7;
          } else {
            switch (low) {
              case 0x30: in.kind = INTERP_RESET; break;
              case 0x31: in.kind = INTERP_NOP; break;
              case 0x32: in.kind = INTERP_STOP; in.data = next(); break;
              case 0x33: in.kind = INTERP_RTE; break;
              case 0x35: in.kind = INTERP_RTS; break;
              case 0x36: in.kind = INTERP_TRAPV; break;
              case 0x37: in.kind = INTERP_RTR; break;
              // MOVEC's extension word is consumed so the length is right; unlisted codes such as
              // $34 stay invalid.
              case 0x3A: case 0x3B: in.kind = INTERP_MOVEC; next(); break;
              default: break;
            }
          }
          break;
        }
      }
      break;
    }
    case 0x5: {
      if (size_field == 3) {
        if (mode == 1) {
          in.kind = INTERP_DBCC;
          in.size = INTERP_SIZE_WORD;
          in.reg = op & 7;
          in.src_ea = ea;
          // The displacement is relative to the extension word. DBRA at $2000 with $FFFC loops
          // back to $1FFE.
          in.target = (address + 2 + sext16(next())) & 0xFFFFFF;
          in.has_target = 1;
        } else {
          in.kind = INTERP_SCC;
          in.size = INTERP_SIZE_BYTE;
          in.src_ea = ea;
          ea_words(ea, INTERP_SIZE_BYTE);
        }
        break;
      }
      in.kind = (op & 0x100) ? INTERP_SUBQ : INTERP_ADDQ;
      in.size = size_field;
      in.src_ea = ea;
      // A quick value of 0 encodes 8.
      in.data = reg_hi == 0 ? 8 : reg_hi;
      ea_words(ea, size_field);
      break;
    }
    case 0x6: {
      // Condition 0 is BRA and 1 is BSR; every other value is a conditional branch.
      const int cond = (op >> 8) & 0xF;
      in.kind = cond == 0 ? INTERP_BRA : cond == 1 ? INTERP_BSR : INTERP_BCC;
      uint32_t disp = sext8(op & 0xFF);
      // Byte displacement 0 means a 16-bit displacement word follows, and $FF means a 32-bit one
      // in two words. BRA.S at $1000 with $FE branches to $1000 itself.
      if ((op & 0xFF) == 0) {
        disp = sext16(next());
      } else if ((op & 0xFF) == 0xFF) {
        const uint32_t hi = next();
        disp = (hi << 16) | next();
      }
      in.target = (address + 2 + disp) & 0xFFFFFF;
      in.has_target = 1;
      break;
    }
    case 0x7:
      if (op & 0x100) break;
      in.kind = INTERP_MOVEQ;
      in.size = INTERP_SIZE_LONG;
      in.reg = reg_hi;
      in.data = static_cast<int32_t>(sext8(op & 0xFF));
      break;
    case 0x8: case 0xC: {
      const bool is_and = (op >> 12) == 0xC;
      in.reg = reg_hi;
      in.src_ea = ea;
      if (size_field == 3) {
        const bool is_signed = (op & 0x100) != 0;
        in.kind = is_and ? (is_signed ? INTERP_MULS : INTERP_MULU) : (is_signed ? INTERP_DIVS : INTERP_DIVU);
        in.size = INTERP_SIZE_WORD;
        ea_words(ea, INTERP_SIZE_WORD);
        break;
      }
      // ABCD/SBCD: bit 3 selects the -(Ay),-(Ax) form over Dy,Dx, with Ay in the ea's low bits.
      if ((op & 0x1F0) == 0x100) {
        in.kind = is_and ? INTERP_ABCD : INTERP_SBCD;
        in.size = INTERP_SIZE_BYTE;
        in.mem_form = (op & 8) != 0;
        break;
      }
      // EXG opmodes in bits 7-3: $08 data-data, $09 address-address, $11 data-address.
      if (is_and && (op & 0x100) && (((op >> 3) & 0x1F) == 0x08 || ((op >> 3) & 0x1F) == 0x09 ||
                                     ((op >> 3) & 0x1F) == 0x11)) {
        in.kind = INTERP_EXG;
        in.size = INTERP_SIZE_LONG;
        break;
      }
      in.kind = is_and ? INTERP_AND : INTERP_OR;
      in.size = size_field;
      ea_words(ea, size_field);
      break;
    }
    case 0x9: case 0xD: {
      const bool is_add = (op >> 12) == 0xD;
      in.reg = reg_hi;
      in.src_ea = ea;
      if (size_field == 3) {
        in.kind = is_add ? INTERP_ADDA : INTERP_SUBA;
        in.size = (op & 0x100) ? INTERP_SIZE_LONG : INTERP_SIZE_WORD;
        ea_words(ea, in.size);
        break;
      }
      in.size = size_field;
      // ADDX/SUBX share the $100 form with memory destinations of mode 0 or 1; bit 3 picks the
      // predecrement memory form.
      if ((op & 0x130) == 0x100) {
        in.kind = is_add ? INTERP_ADDX : INTERP_SUBX;
        in.mem_form = (op & 8) != 0;
        break;
      }
      in.kind = is_add ? INTERP_ADD : INTERP_SUB;
      ea_words(ea, size_field);
      break;
    }
    case 0xB: {
      in.reg = reg_hi;
      in.src_ea = ea;
      if (size_field == 3) {
        in.kind = INTERP_CMPA;
        in.size = (op & 0x100) ? INTERP_SIZE_LONG : INTERP_SIZE_WORD;
        ea_words(ea, in.size);
        break;
      }
      in.size = size_field;
      // Line B: bit 8 clear is CMP; set with mode 1 is CMPM; set otherwise is EOR, Dn into the
      // operand.
      if (!(op & 0x100)) {
        in.kind = INTERP_CMP;
      } else if (mode == 1) {
        in.kind = INTERP_CMPM;
        break;
      } else {
        in.kind = INTERP_EOR;
      }
      ea_words(ea, size_field);
      break;
    }
    case 0xE: {
      const bool left = (op & 0x100) != 0;
      static constexpr int32_t kLeft[4] = {INTERP_ASL, INTERP_LSL, INTERP_ROXL, INTERP_ROL};
      static constexpr int32_t kRight[4] = {INTERP_ASR, INTERP_LSR, INTERP_ROXR, INTERP_ROR};
      // Size field 3 is the memory form: a word shifted by one, with the type in bits 10-9.
      if (size_field == 3) {
        const int type = (op >> 9) & 3;
        in.kind = left ? kLeft[type] : kRight[type];
        in.size = INTERP_SIZE_WORD;
        in.mem_shift = 1;
        in.src_ea = ea;
        in.data = 1;
        ea_words(ea, INTERP_SIZE_WORD);
        break;
      }
      const int type = (op >> 3) & 3;
      in.kind = left ? kLeft[type] : kRight[type];
      in.size = size_field;
      in.reg = op & 7;
      // Bit 5 takes the count from the data register in bits 11-9, kept in src_ea; otherwise
      // src_ea is -1 and the count 1-8 goes in data.
      if (op & 0x20) {
        in.src_ea = reg_hi;
      } else {
        in.src_ea = -1;
        in.data = reg_hi == 0 ? 8 : reg_hi;
      }
      break;
    }
    // Lines A and F decode as ILLEGAL and are refused at execution.
    default:  // line A, line F
      in.kind = INTERP_ILLEGAL;
      break;
  }
  in.word_count = count;
  // The length in bytes follows from the words consumed, capped as above.
  in.length = static_cast<uint32_t>(count) * 2;
  return 1;
}

// ---------------------------------------------------------------------------
// Cycles: a function of the decoded record only.

inline int interp_ea_cycles(int ea, int size) {
  // Indexed by mode 0-6, then mode 7 registers 0-4 at 7-11. For example, (d16,An) costs 8 for word
  // and 12 for long; mode 7 registers 5-7 cost 0.
  static constexpr int8_t kWord[12] = {0, 0, 4, 4, 6, 8, 10, 8, 12, 8, 10, 4};
  static constexpr int8_t kLong[12] = {0, 0, 8, 8, 10, 12, 14, 12, 16, 12, 14, 8};
  int mode = (ea >> 3) & 7;
  int index = mode;
  if (mode == 7) {
    const int reg = ea & 7;
    if (reg > 4) return 0;
    index = 7 + reg;
  }
  return size == INTERP_SIZE_LONG ? kLong[index] : kWord[index];
}

// Depends on the record alone, never on operand values: branches cost 10 taken or not, DBcc 12,
// multiply a fixed 70, and shifts by a register count a fixed 14 or 16.
inline int interp_cycles_inline(const InterpInsn& in) {
  const bool is_long = in.size == INTERP_SIZE_LONG;
  switch (in.kind) {
    case INTERP_MOVE: case INTERP_MOVEA:
      return 4 + interp_ea_cycles(in.src_ea, in.size) + interp_ea_cycles(in.dst_ea, in.size);
    case INTERP_ADD: case INTERP_SUB: case INTERP_AND: case INTERP_OR: case INTERP_EOR: case INTERP_CMP:
      return (is_long ? 6 : 4) + interp_ea_cycles(in.src_ea, in.size);
    case INTERP_ADDA: case INTERP_SUBA: case INTERP_CMPA:
      return (is_long ? 6 : 8) + interp_ea_cycles(in.src_ea, in.size);
    case INTERP_ORI: case INTERP_ANDI: case INTERP_SUBI: case INTERP_ADDI: case INTERP_EORI:
      return is_long ? 16 : 8;
    case INTERP_CMPI:
      return is_long ? 14 : 8;
    case INTERP_ADDQ: case INTERP_SUBQ:
      // Only the address-register or long case costs 8; memory destinations get no operand cost
      // added.
      return ((in.src_ea >> 3) == 1 || is_long) ? 8 : 4;
    case INTERP_CLR: case INTERP_NEG: case INTERP_NEGX: case INTERP_NOT: case INTERP_TST:
      return is_long ? 6 : 4;
    case INTERP_MOVEQ: case INTERP_NOP: case INTERP_EXT: case INTERP_SWAP: case INTERP_MOVE_USP:
    case INTERP_TAS: case INTERP_CMPM:
      return 4;
    case INTERP_ADDX: case INTERP_SUBX:
      return is_long ? 8 : 4;
    case INTERP_SCC: case INTERP_NBCD: case INTERP_ABCD: case INTERP_SBCD: case INTERP_EXG:
    case INTERP_MOVE_SR: case INTERP_BTST:
      return 6;
    case INTERP_BCHG: case INTERP_BCLR: case INTERP_BSET:
    case INTERP_ORI_CCR: case INTERP_ORI_SR: case INTERP_ANDI_CCR: case INTERP_ANDI_SR:
    case INTERP_EORI_CCR: case INTERP_EORI_SR:
      return 8;
    case INTERP_MOVE_CCR:
      return 12 + interp_ea_cycles(in.src_ea, INTERP_SIZE_WORD);
    case INTERP_LSL: case INTERP_LSR: case INTERP_ASL: case INTERP_ASR:
    case INTERP_ROL: case INTERP_ROR: case INTERP_ROXL: case INTERP_ROXR: {
      // Reads the opcode word itself: bit 5 set gives 14; otherwise 6 plus 2 per count taken from
      // bits 11-9, where 0 counts 8.
      if (in.mem_shift) {
        const uint16_t op = in.words[0];
        if (op & 0x20) return 14;
        const int n = ((op >> 9) & 7) == 0 ? 8 : ((op >> 9) & 7);
        return 6 + 2 * n;
      }
      if (in.src_ea >= 0) return is_long ? 16 : 14;
      // An immediate count costs 2 per bit: LSL.W #3 is 6 + 6 = 12, and LSL.L #8 is 8 + 16 = 24.
      return (is_long ? 8 : 6) + 2 * in.data;
    }
    case INTERP_BRA: case INTERP_BCC: return 10;
    case INTERP_DBCC: return 12;
    case INTERP_BSR: return 18;
    case INTERP_JSR: return 18 + interp_ea_cycles(in.src_ea, INTERP_SIZE_WORD);
    case INTERP_JMP: return 10 + interp_ea_cycles(in.src_ea, INTERP_SIZE_WORD);
    case INTERP_LEA: return 4 + interp_ea_cycles(in.src_ea, INTERP_SIZE_WORD);
    case INTERP_PEA: return 12 + interp_ea_cycles(in.src_ea, INTERP_SIZE_LONG);
    case INTERP_MOVEM: {
      // Counts the set mask bits. For example, MOVEM.L with mask $00FF to (A0) costs 12 + 8 + 8 *
      // 8 = 84.
      uint32_t mask = in.words[1];
      int regs = 0;
      for (; mask; mask &= mask - 1) ++regs;
      return is_long ? 12 + interp_ea_cycles(in.src_ea, INTERP_SIZE_LONG) + 8 * regs
                     : 8 + interp_ea_cycles(in.src_ea, INTERP_SIZE_WORD) + 4 * regs;
    }
    case INTERP_LINK: return 16;
    case INTERP_UNLK: return 12;
    case INTERP_RTS: return 16;
    case INTERP_RTE: case INTERP_RTR: return 20;
    case INTERP_MULU: case INTERP_MULS: return 70;
    case INTERP_DIVU: return 140;
    case INTERP_DIVS: return 150;
    // Refused kinds land here too, but the executor refuses them before any charge.
    default: return 4;  // refused kinds are never charged
  }
}

// ---------------------------------------------------------------------------
// Operands

// A resolved effective address: register, memory address, immediate value,
// or nothing (ignored as a destination, reads 0).
struct InterpOperand {
  // MEMORY_READ_ONLY marks PC-relative operands, which read like memory but are ignored as
  // destinations; NOWHERE reads 0.
  enum Where : uint8_t { DATA_REG, ADDR_REG, MEMORY, MEMORY_READ_ONLY, IMMEDIATE, NOWHERE };
  Where where;
  uint8_t reg;
  uint32_t value;  // address or immediate
};

// Extension word layout: bit 15 picks An over Dn, bits 14-12 the register, bit 11 a long index
// (else the low word sign-extended), and the low byte a signed displacement. $1004 with D1 =
// $0001FFFE gives -2 + 4 = 2.
template <class Env>
[[gnu::always_inline]] inline uint32_t interp_index(Env& env, uint16_t ext) {
  CpuBlock& c = env.cpu();
  const int r = (ext >> 12) & 7;
  uint32_t v = (ext & 0x8000) ? c.a[r] : c.d[r];
  if (!(ext & 0x800)) v = interp_detail::sext16(v);
  return v + interp_detail::sext8(ext & 0xFF);
}

// Address a control mode names (LEA, PEA, JMP, JSR, MOVEM); 0 for other modes.
template <class Env>
[[gnu::always_inline]] inline uint32_t interp_ea_address(Env& env, const InterpInsn& in, int ea, int& cursor) {
  using interp_detail::sext16;
  // cursor indexes in.words and moves past each extension word used. A PC-relative base is the
  // address of that extension word, in.address + 2 * cursor. Results are unmasked; the environment
  // masks them.
  CpuBlock& c = env.cpu();
  const int reg = ea & 7;
  switch (ea >> 3) {
    case 2: return c.a[reg];
    case 5: return c.a[reg] + sext16(in.words[cursor++]);
    case 6: return c.a[reg] + interp_index(env, in.words[cursor++]);
    case 7:
      switch (reg) {
        case 0: return sext16(in.words[cursor++]);
        case 1: {
          const uint32_t v = (static_cast<uint32_t>(in.words[cursor]) << 16) | in.words[cursor + 1];
          cursor += 2;
          return v;
        }
        case 2: {
          const uint32_t base = in.address + 2 * static_cast<uint32_t>(cursor);
          return base + sext16(in.words[cursor++]);
        }
        case 3: {
          const uint32_t base = in.address + 2 * static_cast<uint32_t>(cursor);
          return base + interp_index(env, in.words[cursor++]);
        }
        default: return 0;
      }
    default: return 0;
  }
}

// Resolves an effective address, moving (An)+ / -(An) now: the operand is
// about to be accessed, and a read-modify-write reuses the same address.
template <class Env>
[[gnu::always_inline]] inline InterpOperand interp_ea_resolve(Env& env, const InterpInsn& in, int ea, int size, int& cursor) {
  // (An)+ and -(An) step 1, 2 or 4 by size. A byte step on A7 is 2, keeping the stack
  // word-aligned. Absolute modes are writable memory, PC-relative read-only, and mode 7 registers
  // 5-7 resolve to NOWHERE.
  CpuBlock& c = env.cpu();
  const int reg = ea & 7;
  switch (ea >> 3) {
    case 0: return {InterpOperand::DATA_REG, static_cast<uint8_t>(reg), 0};
    case 1: return {InterpOperand::ADDR_REG, static_cast<uint8_t>(reg), 0};
    case 2: return {InterpOperand::MEMORY, 0, c.a[reg]};
    case 3: {
      const uint32_t addr = c.a[reg];
      c.a[reg] += (size == INTERP_SIZE_BYTE) ? (reg == 7 ? 2 : 1) : (size == INTERP_SIZE_WORD ? 2 : 4);
      return {InterpOperand::MEMORY, 0, addr};
    }
    case 4:
      c.a[reg] -= (size == INTERP_SIZE_BYTE) ? (reg == 7 ? 2 : 1) : (size == INTERP_SIZE_WORD ? 2 : 4);
      return {InterpOperand::MEMORY, 0, c.a[reg]};
    case 5: case 6:
      return {InterpOperand::MEMORY, 0, interp_ea_address(env, in, ea, cursor)};
    default:
      switch (reg) {
        case 0: case 1: return {InterpOperand::MEMORY, 0, interp_ea_address(env, in, ea, cursor)};
        case 2: case 3: return {InterpOperand::MEMORY_READ_ONLY, 0, interp_ea_address(env, in, ea, cursor)};
        case 4: {
          uint32_t v;
          if (size == INTERP_SIZE_LONG) {
            v = (static_cast<uint32_t>(in.words[cursor]) << 16) | in.words[cursor + 1];
            cursor += 2;
          } else {
            v = in.words[cursor++];
            // A byte immediate keeps the low 8 bits of its word.
            if (size == INTERP_SIZE_BYTE) v &= 0xFF;
          }
          return {InterpOperand::IMMEDIATE, 0, v};
        }
        default: return {InterpOperand::NOWHERE, 0, 0};
      }
  }
}

template <class Env>
[[gnu::always_inline]] inline uint32_t interp_ea_read(Env& env, const InterpOperand& o, int size) {
  CpuBlock& c = env.cpu();
  switch (o.where) {
    // Register reads are masked to the operand size; memory reads go through the environment at
    // the operand's size.
    case InterpOperand::DATA_REG: return c.d[o.reg] & interp_detail::SIZE_MASK[size];
    case InterpOperand::ADDR_REG: return c.a[o.reg] & interp_detail::SIZE_MASK[size];
    case InterpOperand::MEMORY:
    case InterpOperand::MEMORY_READ_ONLY:
      return size == INTERP_SIZE_BYTE ? env.read8(o.value)
           : size == INTERP_SIZE_WORD ? env.read16(o.value)
                                      : env.read32(o.value);
    case InterpOperand::IMMEDIATE: return o.value;
    default: return 0;
  }
}

template <class Env>
[[gnu::always_inline]] inline void interp_ea_write(Env& env, const InterpOperand& o, int size, uint32_t value) {
  CpuBlock& c = env.cpu();
  switch (o.where) {
    case InterpOperand::DATA_REG: {
      // Only the sized low part changes: a byte write of $AB to D0 = $12345678 leaves $123456AB.
      const uint32_t m = interp_detail::SIZE_MASK[size];
      c.d[o.reg] = (c.d[o.reg] & ~m) | (value & m);
      break;
    }
    case InterpOperand::ADDR_REG:
      // Not a 68000 encoding: leave the register and let the run loop refuse the step.
      interp_an_dest_written = true;
      break;
    case InterpOperand::MEMORY:
      if (size == INTERP_SIZE_BYTE) env.write8(o.value, value & 0xFF);
      else if (size == INTERP_SIZE_WORD) env.write16(o.value, value & 0xFFFF);
      else env.write32(o.value, value);
      break;
    default:  // immediate, PC-relative and mode 7 reg 5-7 are ignored as destinations
      break;
  }
}

// ---------------------------------------------------------------------------
// Condition codes

inline uint16_t interp_nz(uint16_t sr, uint32_t result, int size) {
  // Clears N, Z, V and C, then sets N from the size's top bit and Z from the masked result; X is
  // untouched. Callers add C and V afterwards.
  sr &= static_cast<uint16_t>(~interp_detail::SR_NZVC);
  if (result & interp_detail::SIZE_MSB[size]) sr |= SR_N;
  if (!(result & interp_detail::SIZE_MASK[size])) sr |= SR_Z;
  return sr;
}

// The carry also sets X. For example, byte $FF + $01 gives $00 with C, X and Z set and V clear.
inline void interp_flags_add(CpuBlock& c, uint32_t src, uint32_t dst, uint32_t res, int size) {
  const uint32_t msb = interp_detail::SIZE_MSB[size];
  uint16_t sr = interp_nz(c.sr, res, size) & static_cast<uint16_t>(~SR_X);
  if (((src & dst) | (~res & (src | dst))) & msb) sr |= SR_C | SR_X;
  if ((src ^ res) & (dst ^ res) & msb) sr |= SR_V;
  c.sr = sr;
}

// A borrow sets C and X. For example, byte $00 - $01 gives $FF with C, X and N set.
inline void interp_flags_sub(CpuBlock& c, uint32_t src, uint32_t dst, uint32_t res, int size) {
  const uint32_t msb = interp_detail::SIZE_MSB[size];
  uint16_t sr = interp_nz(c.sr, res, size) & static_cast<uint16_t>(~SR_X);
  if (((src & ~dst) | (res & (src | ~dst))) & msb) sr |= SR_C | SR_X;
  if ((src ^ dst) & (res ^ dst) & msb) sr |= SR_V;
  c.sr = sr;
}

// Same flags as subtraction but X is left as it was, as compare requires.
inline void interp_flags_cmp(CpuBlock& c, uint32_t src, uint32_t dst, uint32_t res, int size) {
  const uint32_t msb = interp_detail::SIZE_MSB[size];
  uint16_t sr = interp_nz(c.sr, res, size);
  if (((src & ~dst) | (res & (src | ~dst))) & msb) sr |= SR_C;
  if ((src ^ dst) & (res ^ dst) & msb) sr |= SR_V;
  c.sr = sr;
}

inline bool interp_test_cond(uint16_t sr, int cond) { return m68k_cond_true(sr, cond); }

// dst - src - X (subtract) or dst + src + X: X and C the carry of the whole
// operation, Z only ever cleared, so multi-precision chains test as a whole.
inline uint32_t interp_extend_arith(CpuBlock& c, uint32_t src, uint32_t dst, int size, bool subtract) {
  // Operands are masked first. Carry is computed in 64 bits so dst + src + X cannot wrap. For
  // example, byte 0 - 0 - X(1) gives $FF with C and X set.
  const uint32_t mask = interp_detail::SIZE_MASK[size];
  const uint32_t msb = interp_detail::SIZE_MSB[size];
  const uint32_t x = (c.sr & SR_X) ? 1 : 0;
  src &= mask;
  dst &= mask;
  uint32_t res;
  bool carry, overflow;
  if (subtract) {
    res = (dst - src - x) & mask;
    carry = static_cast<uint64_t>(dst) < static_cast<uint64_t>(src) + x;
    overflow = ((src ^ dst) & (res ^ dst) & msb) != 0;
  } else {
    res = (dst + src + x) & mask;
    carry = (static_cast<uint64_t>(dst) + src + x) > mask;
    overflow = ((src ^ res) & (dst ^ res) & msb) != 0;
  }
  uint16_t sr = c.sr & static_cast<uint16_t>(~(SR_X | SR_N | SR_V | SR_C));
  if (carry) sr |= SR_X | SR_C;
  if (overflow) sr |= SR_V;
  if (res & msb) sr |= SR_N;
  // Z is never set here, so a chain leaves Z set only if it was set before and every part was
  // zero.
  if (res) sr &= static_cast<uint16_t>(~SR_Z);
  c.sr = sr;
  return res;
}

// Decimal arithmetic on bytes: op 0 ABCD (dst + src + X), 1 SBCD and 2 NBCD
// (dst - src - X, NBCD with dst 0). Digits above 9 follow the 68000's
// adjustments rather than being rejected.
inline uint32_t interp_bcd_value(CpuBlock& c, uint32_t src, uint32_t dst, int op) {
  const uint32_t x = (c.sr & SR_X) ? 1 : 0;
  src &= 0xFF;
  dst &= 0xFF;
  uint32_t res;
  bool carry;
  // Work on the binary result and correct each digit that carried or
  // borrowed in binary (or, when adding, exceeded 9): 6 per digit.
  if (op == 0) {
    // ABCD $19 + $28: sum $41, binary carry $08 from the low digit, correction 6, giving $47 with
    // no carry.
    const uint32_t sum = dst + src + x;
    const uint32_t binary_carry = ((dst & src) | (~sum & dst) | (~sum & src)) & 0x88;
    const uint32_t decimal_carry = (((sum + 0x66) ^ sum) & 0x110) >> 1;
    const uint32_t carries = binary_carry | decimal_carry;
    res = sum + carries - (carries >> 2);
    carry = ((binary_carry | (sum & ~res)) >> 7) & 1;
  } else {
    // SBCD $47 - $19: difference $2E, low-digit borrow, minus 6, giving $28. NBCD reaches here
    // with dst 0, computing 0 - src - X.
    const uint32_t diff = dst - src - x;
    const uint32_t borrows = ((~dst & src) | (diff & ~dst) | (diff & src)) & 0x88;
    res = diff - (borrows - (borrows >> 2));
    carry = ((borrows | (~diff & res)) >> 7) & 1;
  }
  res &= 0xFF;
  uint16_t sr = c.sr & static_cast<uint16_t>(~(SR_X | SR_N | SR_V | SR_C));
  if (carry) sr |= SR_X | SR_C;
  if (res & 0x80) sr |= SR_N;
  if (res) sr &= static_cast<uint16_t>(~SR_Z);
  c.sr = sr;
  return res;
}

// DIVU/DIVS of Dn by a word. No exception on a zero divisor.
inline void interp_divide(CpuBlock& c, int reg, uint32_t divisor_word, bool is_signed) {
  // keep_x is SR without N, Z, V and C, so X and the system byte survive every outcome. A zero
  // divisor clears NZVC and leaves Dn unchanged.
  const uint16_t keep_x = c.sr & static_cast<uint16_t>(~interp_detail::SR_NZVC);
  const uint32_t dividend = c.d[reg];
  divisor_word &= 0xFFFF;
  if (divisor_word == 0) {
    c.sr = keep_x;
    return;
  }
  // Overflow sets N and V and leaves Dn unchanged.
  auto overflow = [&] { c.sr = keep_x | SR_N | SR_V; };
  uint32_t quotient, remainder;
  if (!is_signed) {
    const uint32_t q = dividend / divisor_word;
    if (q > 0xFFFF) return overflow();
    quotient = q;
    remainder = dividend % divisor_word;
  } else {
    const int64_t a = static_cast<int32_t>(dividend);
    const int64_t b = static_cast<int16_t>(divisor_word);
    const uint64_t mag_a = static_cast<uint64_t>(a < 0 ? -a : a);
    const uint64_t mag_b = static_cast<uint64_t>(b < 0 ? -b : b);
    // If the divisor's magnitude is below the dividend's magnitude shifted down 16 bits, the
    // quotient cannot fit 16 bits. The exact range check follows.
    if (mag_b < (mag_a >> 16)) return overflow();
    const int64_t q = a / b;
    if (q < -32768 || q > 32767) return overflow();
    quotient = static_cast<uint32_t>(q) & 0xFFFF;
    // The remainder takes the dividend's sign: -7 / 2 gives quotient -3 and remainder -1, stored
    // as $FFFFFFFD.
    remainder = static_cast<uint32_t>(a % b) & 0xFFFF;
  }
  // Remainder in the high word, quotient in the low: DIVU of 100 by 7 leaves $0002000E.
  c.d[reg] = (remainder << 16) | (quotient & 0xFFFF);
  uint16_t sr = keep_x;
  if (quotient & 0x8000) sr |= SR_N;
  if ((quotient & 0xFFFF) == 0) sr |= SR_Z;
  c.sr = sr;
}

// Shifts and rotates of `value` (size) by `count` (0-63); sets the flags.
inline uint32_t interp_shift(CpuBlock& c, int kind, uint32_t value, uint32_t count, int size) {
  // Values are widened to 64 bits so shifts by the full width or more stay defined. A count of 0
  // leaves the value unchanged and X as it was; C is cleared, except in ROXL/ROXR where it copies
  // X.
  const uint32_t bits = interp_detail::SIZE_BITS[size];
  const uint64_t mask = interp_detail::SIZE_MASK[size];
  const uint64_t v = value & mask;
  uint64_t res = v;
  const bool x_in = (c.sr & SR_X) != 0;
  bool carry = false, overflow = false;
  bool sets_x = false;
  bool x_out = x_in;
  switch (kind) {
    case INTERP_ASL:
      if (count) {
        if (count < bits) {
          res = (v << count) & mask;
          carry = (v >> (bits - count)) & 1;
          // top covers the count + 1 highest bits; V is set when they are not all equal, meaning
          // the sign changed while shifting. For example, byte $40 shifted 1 gives $80 with V set.
          const uint64_t top = ((uint64_t{1} << (count + 1)) - 1) << (bits - count - 1);
          const uint64_t t = v & top;
          overflow = t != 0 && t != top;
        } else {
          // At or beyond the width the result is 0. C is the old bit 0 only when the count equals
          // the width, and V is set if any bit was set.
          res = 0;
          carry = count == bits ? (v & 1) : false;
          overflow = v != 0;
        }
        sets_x = true;
        x_out = carry;
      }
      break;
    case INTERP_ASR:
      if (count) {
        const bool negative = (v >> (bits - 1)) & 1;
        // Fills with the sign: byte $81 shifted right 1 gives $C0 with C and X set.
        if (count < bits) {
          uint64_t s = v;
          if (negative) s |= ~mask;
          res = (s >> count) & mask;
          carry = (v >> (count - 1)) & 1;
        } else {
          res = negative ? mask : 0;
          carry = negative;
        }
        sets_x = true;
        x_out = carry;
      }
      break;
    case INTERP_LSL:
      if (count) {
        // A count equal to the width still shifts out bit 0 into C; beyond the width the result is
        // 0 and C clear.
        if (count <= bits) {
          res = (v << count) & mask;
          carry = (v >> (bits - count)) & 1;
        } else {
          res = 0;
        }
        sets_x = true;
        x_out = carry;
      }
      break;
    case INTERP_LSR:
      if (count) {
        if (count <= bits) {
          res = v >> count;
          carry = (v >> (count - 1)) & 1;
        } else {
          res = 0;
        }
        sets_x = true;
        x_out = carry;
      }
      break;
    case INTERP_ROL:
      if (count) {
        // Plain rotates leave X alone. C is the last bit rotated, so a count that is a multiple of
        // the width leaves the value but still sets C from it.
        const uint32_t r = count % bits;
        if (r) res = ((v << r) | (v >> (bits - r))) & mask;
        carry = res & 1;
      }
      break;
    case INTERP_ROR:
      if (count) {
        const uint32_t r = count % bits;
        if (r) res = ((v >> r) | (v << (bits - r))) & mask;
        carry = (res >> (bits - 1)) & 1;
      }
      break;
    case INTERP_ROXL: case INTERP_ROXR: {
      // Rotates through X as a width + 1 bit value. For example, byte ROXL 1 with X = 1 and $80
      // gives $01 with C and X set.
      const uint32_t r = count % (bits + 1);
      uint64_t wide = (static_cast<uint64_t>(x_in) << bits) | v;
      const uint64_t wide_mask = (uint64_t{1} << (bits + 1)) - 1;
      if (r) {
        if (kind == INTERP_ROXL) wide = ((wide << r) | (wide >> (bits + 1 - r))) & wide_mask;
        else wide = ((wide >> r) | (wide << (bits + 1 - r))) & wide_mask;
      }
      res = wide & mask;
      carry = (wide >> bits) & 1;
      sets_x = true;
      x_out = carry;
      break;
    }
    default: break;
  }
  // N and Z come from the result, then C and V; X changes only for the kinds that set sets_x.
  uint16_t sr = interp_nz(c.sr, static_cast<uint32_t>(res), size);
  if (carry) sr |= SR_C;
  if (overflow) sr |= SR_V;
  if (sets_x) sr = x_out ? (sr | SR_X) : (sr & static_cast<uint16_t>(~SR_X));
  c.sr = sr;
  return static_cast<uint32_t>(res);
}

// ---------------------------------------------------------------------------
// Execution

template <class Env>
inline int interp_addx_subx(Env& env, const InterpInsn& in, bool subtract) {
  // The register form works on Dy and Dx. The memory form builds -(Ay) and -(Ax) (mode 4),
  // decrementing and reading the source before the destination.
  CpuBlock& c = env.cpu();
  const int size = in.size;
  const int ry = in.src_ea & 7, rx = in.reg;
  if (!in.mem_form) {
    const uint32_t res = interp_extend_arith(c, c.d[ry], c.d[rx], size, subtract);
    const uint32_t m = interp_detail::SIZE_MASK[size];
    c.d[rx] = (c.d[rx] & ~m) | res;
    return 0;
  }
  int cursor = 1;
  const InterpOperand s = interp_ea_resolve(env, in, 0x20 | ry, size, cursor);
  const uint32_t src = interp_ea_read(env, s, size);
  const InterpOperand d = interp_ea_resolve(env, in, 0x20 | rx, size, cursor);
  const uint32_t dst = interp_ea_read(env, d, size);
  interp_ea_write(env, d, size, interp_extend_arith(c, src, dst, size, subtract));
  return 0;
}

template <class Env>
inline void interp_bcd(Env& env, const InterpInsn& in, int op) {
  CpuBlock& c = env.cpu();
  int cursor = 1;
  // NBCD works on its own operand; ABCD and SBCD use Dy,Dx or -(Ay),-(Ax), as in ADDX.
  if (op == 2) {
    const InterpOperand d = interp_ea_resolve(env, in, in.src_ea, INTERP_SIZE_BYTE, cursor);
    const uint32_t v = interp_ea_read(env, d, INTERP_SIZE_BYTE);
    interp_ea_write(env, d, INTERP_SIZE_BYTE, interp_bcd_value(c, v, 0, 2));
    return;
  }
  const int ry = in.src_ea & 7, rx = in.reg;
  if (!in.mem_form) {
    const uint32_t res = interp_bcd_value(c, c.d[ry], c.d[rx], op);
    c.d[rx] = (c.d[rx] & ~0xFFu) | res;
    return;
  }
  const InterpOperand s = interp_ea_resolve(env, in, 0x20 | ry, INTERP_SIZE_BYTE, cursor);
  const uint32_t src = interp_ea_read(env, s, INTERP_SIZE_BYTE);
  const InterpOperand d = interp_ea_resolve(env, in, 0x20 | rx, INTERP_SIZE_BYTE, cursor);
  const uint32_t dst = interp_ea_read(env, d, INTERP_SIZE_BYTE);
  interp_ea_write(env, d, INTERP_SIZE_BYTE, interp_bcd_value(c, src, dst, op));
}

template <class Env>
inline void interp_movem(Env& env, const InterpInsn& in) {
  CpuBlock& c = env.cpu();
  const uint32_t mask = in.words[1];
  const bool is_long = in.size == INTERP_SIZE_LONG;
  const uint32_t step = is_long ? 4 : 2;
  const int mode = in.src_ea >> 3, reg = in.src_ea & 7;
  int cursor = 2;
  // Opcode bit 10 clear stores registers; set loads them.
  if (!(in.words[0] & 0x400)) {  // registers to memory
    if (mode == 4) {
      // Mask bit 0 is A7; values are those from before the instruction.
      uint32_t addr = c.a[reg];
      // Mask bits are reversed (bit 0 is A7, bit 15 is D0) and registers are stored from the top
      // down. MOVEM.L D0/A1,-(A7) puts A1 at A7-4 and D0 at A7-8.
      for (uint32_t bits = mask; bits != 0; bits &= bits - 1) {
        const int i = __builtin_ctz(bits);
        addr -= step;
        const uint32_t v = interp_detail::reg_ref(c, 15 - i);
        if (is_long) env.write32(addr, v);
        else env.write16(addr, v & 0xFFFF);
      }
      c.a[reg] = addr;
    } else {
      uint32_t addr = interp_ea_address(env, in, in.src_ea, cursor);
      // Other store modes write in ascending register order from the control address, leaving any
      // address register unchanged.
      for (uint32_t bits = mask; bits != 0; bits &= bits - 1) {
        const uint32_t v = interp_detail::reg_ref(c, __builtin_ctz(bits));
        if (is_long) env.write32(addr, v);
        else env.write16(addr, v & 0xFFFF);
        addr += step;
      }
    }
    return;
  }
  // (An)+ reads from An directly, since interp_ea_address has no case for mode 3.
  uint32_t addr = mode == 3 ? c.a[reg] : interp_ea_address(env, in, in.src_ea, cursor);
  for (uint32_t bits = mask; bits != 0; bits &= bits - 1) {
    interp_detail::reg_ref(c, __builtin_ctz(bits)) =
        is_long ? env.read32(addr) : interp_detail::sext16(env.read16(addr));
    addr += step;
  }
  // The final address overwrites An, so a loaded value for An itself does not survive.
  if (mode == 3) c.a[reg] = addr;
}

// The work of one kind. Instantiated once per kind, so that each handler
// holds only its own case and stays small.
template <int KIND, class Env>
inline int interp_execute_kind(Env& env, const InterpInsn& in, uint32_t* next_pc) {
  using namespace interp_detail;
  // next_pc is written before the switch so that refused kinds still report the following address.
  // cursor 1 is the first extension word.
  CpuBlock& c = env.cpu();
  uint32_t next = in.address + in.length;
  *next_pc = next;
  const uint16_t op = in.words[0];
  const int size = in.size;
  int cursor = 1;

  switch (KIND) {
    case INTERP_MOVE: {
      const InterpOperand s = interp_ea_resolve(env, in, in.src_ea, size, cursor);
      const uint32_t v = interp_ea_read(env, s, size);
      const InterpOperand d = interp_ea_resolve(env, in, in.dst_ea, size, cursor);
      interp_ea_write(env, d, size, v);
      c.sr = interp_nz(c.sr, v, size);
      break;
    }
    case INTERP_MOVEA: {
      const InterpOperand s = interp_ea_resolve(env, in, in.src_ea, size, cursor);
      uint32_t v = interp_ea_read(env, s, size);
      if (size == INTERP_SIZE_WORD) v = sext16(v);
      c.a[in.dst_ea & 7] = v;
      break;
    }
    case INTERP_MOVEQ:
      c.d[in.reg] = static_cast<uint32_t>(in.data);
      c.sr = interp_nz(c.sr, c.d[in.reg], INTERP_SIZE_LONG);
      break;
    case INTERP_ADD: case INTERP_SUB: case INTERP_AND: case INTERP_OR: case INTERP_EOR: case INTERP_CMP: {
      const uint32_t m = SIZE_MASK[size];
      // EOR always writes Dn into the operand, and CMP always compares the operand with Dn; the
      // others take their direction from bit 8.
      const bool to_ea = KIND == INTERP_EOR || (KIND != INTERP_CMP && (op & 0x100));
      InterpOperand o = interp_ea_resolve(env, in, in.src_ea, size, cursor);
      const uint32_t ea_val = interp_ea_read(env, o, size);
      const uint32_t dn = c.d[in.reg] & m;
      const uint32_t src = to_ea ? dn : ea_val;
      const uint32_t dst = to_ea ? ea_val : dn;
      uint32_t res;
      switch (KIND) {
        case INTERP_ADD: res = (dst + src) & m; interp_flags_add(c, src, dst, res, size); break;
        case INTERP_SUB: res = (dst - src) & m; interp_flags_sub(c, src, dst, res, size); break;
        case INTERP_CMP: res = (dst - src) & m; interp_flags_cmp(c, src, dst, res, size); break;
        case INTERP_AND: res = dst & src; c.sr = interp_nz(c.sr, res, size); break;
        case INTERP_OR: res = dst | src; c.sr = interp_nz(c.sr, res, size); break;
        default: res = dst ^ src; c.sr = interp_nz(c.sr, res, size); break;
      }
      // CMP only sets flags.
      if (KIND == INTERP_CMP) break;
      if (to_ea) interp_ea_write(env, o, size, res);
      else c.d[in.reg] = (c.d[in.reg] & ~m) | res;
      break;
    }
    case INTERP_ADDA: case INTERP_SUBA: case INTERP_CMPA: {
      const InterpOperand s = interp_ea_resolve(env, in, in.src_ea, size, cursor);
      uint32_t v = interp_ea_read(env, s, size);
      if (size == INTERP_SIZE_WORD) v = sext16(v);
      if (KIND == INTERP_ADDA) c.a[in.reg] += v;
      else if (KIND == INTERP_SUBA) c.a[in.reg] -= v;
      else interp_flags_cmp(c, v, c.a[in.reg], c.a[in.reg] - v, INTERP_SIZE_LONG);
      break;
    }
    case INTERP_ORI: case INTERP_ANDI: case INTERP_SUBI: case INTERP_ADDI: case INTERP_EORI: case INTERP_CMPI: {
      // The immediate occupies words 1, or 1-2 for long, so the destination's extension words
      // start at 2 or 3.
      cursor = size == INTERP_SIZE_LONG ? 3 : 2;
      const uint32_t m = SIZE_MASK[size];
      const uint32_t src = static_cast<uint32_t>(in.data) & m;
      const InterpOperand o = interp_ea_resolve(env, in, in.src_ea, size, cursor);
      const uint32_t dst = interp_ea_read(env, o, size);
      uint32_t res;
      switch (KIND) {
        case INTERP_ORI: res = dst | src; c.sr = interp_nz(c.sr, res, size); break;
        case INTERP_ANDI: res = dst & src; c.sr = interp_nz(c.sr, res, size); break;
        case INTERP_EORI: res = dst ^ src; c.sr = interp_nz(c.sr, res, size); break;
        case INTERP_ADDI: res = (dst + src) & m; interp_flags_add(c, src, dst, res, size); break;
        case INTERP_SUBI: res = (dst - src) & m; interp_flags_sub(c, src, dst, res, size); break;
        default: interp_flags_cmp(c, src, dst, (dst - src) & m, size); res = 0; break;
      }
      if (KIND != INTERP_CMPI) interp_ea_write(env, o, size, res);
      break;
    }
    case INTERP_ADDQ: case INTERP_SUBQ: {
      const uint32_t q = static_cast<uint32_t>(in.data);
      // A byte size with an address register falls through to the general path below.
      if ((in.src_ea >> 3) == 1 && size != INTERP_SIZE_BYTE) {
        // Address register: whole register, no condition codes.
        const int r = in.src_ea & 7;
        c.a[r] = KIND == INTERP_ADDQ ? c.a[r] + q : c.a[r] - q;
        break;
      }
      const uint32_t m = SIZE_MASK[size];
      const InterpOperand o = interp_ea_resolve(env, in, in.src_ea, size, cursor);
      const uint32_t dst = interp_ea_read(env, o, size);
      uint32_t res;
      if (KIND == INTERP_ADDQ) { res = (dst + q) & m; interp_flags_add(c, q, dst, res, size); }
      else { res = (dst - q) & m; interp_flags_sub(c, q, dst, res, size); }
      interp_ea_write(env, o, size, res);
      break;
    }
    case INTERP_CLR: {
      const InterpOperand o = interp_ea_resolve(env, in, in.src_ea, size, cursor);
      interp_ea_write(env, o, size, 0);
      c.sr = interp_nz(c.sr, 0, size);
      break;
    }
    case INTERP_NEG: case INTERP_NEGX: case INTERP_NOT: {
      const uint32_t m = SIZE_MASK[size];
      const InterpOperand o = interp_ea_resolve(env, in, in.src_ea, size, cursor);
      const uint32_t v = interp_ea_read(env, o, size);
      uint32_t res;
      // NEG takes its flags as 0 - v; NEGX uses X and keeps Z only as a chain would.
      if (KIND == INTERP_NEG) { res = (0 - v) & m; interp_flags_sub(c, v, 0, res, size); }
      else if (KIND == INTERP_NEGX) res = interp_extend_arith(c, v, 0, size, true);
      else { res = ~v & m; c.sr = interp_nz(c.sr, res, size); }
      interp_ea_write(env, o, size, res);
      break;
    }
    case INTERP_TST: {
      const InterpOperand o = interp_ea_resolve(env, in, in.src_ea, size, cursor);
      c.sr = interp_nz(c.sr, interp_ea_read(env, o, size), size);
      break;
    }
    case INTERP_EXT: {
      const int r = in.src_ea & 7;
      if (size == INTERP_SIZE_WORD) {
        // EXT.W extends the byte into the low word and keeps the high word; EXT.L extends the word
        // to the whole register.
        c.d[r] = (c.d[r] & 0xFFFF0000u) | (sext8(c.d[r]) & 0xFFFF);
        c.sr = interp_nz(c.sr, c.d[r], INTERP_SIZE_WORD);
      } else {
        c.d[r] = sext16(c.d[r]);
        c.sr = interp_nz(c.sr, c.d[r], INTERP_SIZE_LONG);
      }
      break;
    }
    case INTERP_SWAP: {
      const int r = in.src_ea & 7;
      c.d[r] = (c.d[r] << 16) | (c.d[r] >> 16);
      c.sr = interp_nz(c.sr, c.d[r], INTERP_SIZE_LONG);
      break;
    }
    case INTERP_LEA:
      c.a[in.reg] = interp_ea_address(env, in, in.src_ea, cursor);
      break;
    case INTERP_PEA: {
      const uint32_t addr = interp_ea_address(env, in, in.src_ea, cursor);
      c.a[7] -= 4;
      env.write32(c.a[7], addr);
      break;
    }
    case INTERP_JMP: case INTERP_JSR: {
      // A register-based target is computed now. JSR pushes the following address before jumping,
      // and each target is recorded for the run's target list.
      const uint32_t target = in.has_target ? in.target : interp_ea_address(env, in, in.src_ea, cursor);
      if (KIND == INTERP_JSR) {
        c.a[7] -= 4;
        env.write32(c.a[7], next);
      }
      interp_target_add_inline(target);
      next = target;
      break;
    }
    case INTERP_BSR:
      c.a[7] -= 4;
      env.write32(c.a[7], next);
      interp_target_add_inline(in.target);
      next = in.target;
      break;
    case INTERP_BRA:
      next = in.target;
      break;
    case INTERP_BCC:
      if (interp_test_cond(c.sr, op >> 8)) next = in.target;
      break;
    case INTERP_DBCC:
      if (!interp_test_cond(c.sr, op >> 8)) {
        // Counts the low word down while the condition is false; wrapping to $FFFF ends the loop.
        // For example, a low word of 0 falls through.
        const uint32_t w = (c.d[in.reg] - 1) & 0xFFFF;
        c.d[in.reg] = (c.d[in.reg] & 0xFFFF0000u) | w;
        if (w != 0xFFFF) next = in.target;
      }
      break;
    case INTERP_SCC: {
      const InterpOperand o = interp_ea_resolve(env, in, in.src_ea, INTERP_SIZE_BYTE, cursor);
      interp_ea_write(env, o, INTERP_SIZE_BYTE, interp_test_cond(c.sr, op >> 8) ? 0xFF : 0);
      break;
    }
    case INTERP_RTS:
      next = env.read32(c.a[7]);
      c.a[7] += 4;
      break;
    case INTERP_RTE:
      // Pops SR, masked, then PC; there is no stack-pointer switch and no supervisor check.
      c.sr = env.read16(c.a[7]) & SR_WRITE_MASK;
      c.a[7] += 2;
      next = env.read32(c.a[7]);
      c.a[7] += 4;
      break;
    case INTERP_RTR:
      // RTR replaces only the low byte, keeping the system byte.
      c.sr = static_cast<uint16_t>((c.sr & 0xFF00) | (env.read16(c.a[7]) & 0xFF));
      c.a[7] += 2;
      next = env.read32(c.a[7]);
      c.a[7] += 4;
      break;
    case INTERP_NOP:
      break;
    case INTERP_LINK: {
      // For LINK A7 the pushed value is A7 from before the push.
      const uint32_t saved = c.a[in.reg];  // LINK A7 saves A7 from before the push
      c.a[7] -= 4;
      env.write32(c.a[7], saved);
      c.a[in.reg] = c.a[7];
      // The displacement is added after the frame pointer is set, so a negative value reserves
      // locals.
      c.a[7] += static_cast<uint32_t>(in.data);
      break;
    }
    case INTERP_UNLK: {
      const uint32_t addr = c.a[in.reg];
      // UNLK A7 ends with A7 set to the popped value, because the register write comes last.
      const uint32_t v = env.read32(addr);
      c.a[7] = addr + 4;
      c.a[in.reg] = v;
      break;
    }
    case INTERP_MULU: case INTERP_MULS: {
      const InterpOperand s = interp_ea_resolve(env, in, in.src_ea, INTERP_SIZE_WORD, cursor);
      const uint32_t v = interp_ea_read(env, s, INTERP_SIZE_WORD);
      uint32_t res;
      // A 16 x 16 product fills all 32 bits; interp_nz clears V and C.
      if (KIND == INTERP_MULU) res = (c.d[in.reg] & 0xFFFF) * v;
      else res = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(c.d[in.reg])) *
                                       static_cast<int32_t>(static_cast<int16_t>(v)));
      c.d[in.reg] = res;
      c.sr = interp_nz(c.sr, res, INTERP_SIZE_LONG);
      break;
    }
    case INTERP_DIVU: case INTERP_DIVS: {
      const InterpOperand s = interp_ea_resolve(env, in, in.src_ea, INTERP_SIZE_WORD, cursor);
      interp_divide(c, in.reg, interp_ea_read(env, s, INTERP_SIZE_WORD), KIND == INTERP_DIVS);
      break;
    }
    case INTERP_ABCD: interp_bcd(env, in, 0); break;
    case INTERP_SBCD: interp_bcd(env, in, 1); break;
    case INTERP_NBCD: interp_bcd(env, in, 2); break;
    case INTERP_BTST: case INTERP_BCHG: case INTERP_BCLR: case INTERP_BSET: {
      // Static forms take the bit number from data (cursor at 2); dynamic ones from Dn. Z is set
      // when the tested bit was clear.
      const bool is_static = (op & 0x100) == 0;
      if (is_static) cursor = 2;
      uint32_t bit = is_static ? static_cast<uint32_t>(in.data) : c.d[in.reg];
      bit &= size == INTERP_SIZE_LONG ? 31 : 7;
      const InterpOperand o = interp_ea_resolve(env, in, in.src_ea, size, cursor);
      const uint32_t v = interp_ea_read(env, o, size);
      const uint32_t m = 1u << bit;
      c.sr = (v & m) ? (c.sr & static_cast<uint16_t>(~SR_Z)) : (c.sr | SR_Z);
      if (KIND == INTERP_BTST) break;
      const uint32_t res = KIND == INTERP_BCHG ? (v ^ m) : KIND == INTERP_BCLR ? (v & ~m) : (v | m);
      interp_ea_write(env, o, size, res);
      break;
    }
    case INTERP_TAS: {
      const InterpOperand o = interp_ea_resolve(env, in, in.src_ea, INTERP_SIZE_BYTE, cursor);
      const uint32_t v = interp_ea_read(env, o, INTERP_SIZE_BYTE);
      c.sr = interp_nz(c.sr, v, INTERP_SIZE_BYTE);
      // Flags come from the byte before bit 7 is set in it.
      interp_ea_write(env, o, INTERP_SIZE_BYTE, v | 0x80);
      break;
    }
    case INTERP_MOVE_USP:
      // Opcode bit 3 set copies USP into An; clear copies An into USP.
      if (op & 8) c.a[in.reg] = c.usp;
      else c.usp = c.a[in.reg];
      break;
    case INTERP_MOVE_SR: case INTERP_MOVE_CCR: {
      const InterpOperand o = interp_ea_resolve(env, in, in.src_ea, INTERP_SIZE_WORD, cursor);
      const bool whole = KIND == INTERP_MOVE_SR;
      // MOVE from CCR writes only the low 5 bits. MOVE to SR is masked by SR_WRITE_MASK; MOVE to
      // CCR keeps the system byte.
      if (in.from_status) {
        interp_ea_write(env, o, INTERP_SIZE_WORD, whole ? c.sr : (c.sr & 0x1F));
      } else {
        const uint32_t v = interp_ea_read(env, o, INTERP_SIZE_WORD);
        c.sr = whole ? static_cast<uint16_t>(v & SR_WRITE_MASK)
                     : static_cast<uint16_t>((c.sr & 0xFF00) | (v & 0x1F));
      }
      break;
    }
    case INTERP_EXG: {
      const int rx = in.reg, ry = op & 7;
      uint32_t* x;
      uint32_t* y;
      switch ((op >> 3) & 0x1F) {
        case 0x08: x = &c.d[rx]; y = &c.d[ry]; break;
        case 0x09: x = &c.a[rx]; y = &c.a[ry]; break;
        default: x = &c.d[rx]; y = &c.a[ry]; break;
      }
      const uint32_t t = *x;
      *x = *y;
      *y = t;
      break;
    }
    case INTERP_ADDX: interp_addx_subx(env, in, false); break;
    case INTERP_SUBX: interp_addx_subx(env, in, true); break;
    // The CCR forms confine the data to the low byte: ANDI sets the high byte to ones so the
    // system byte survives. Every result is masked by SR_WRITE_MASK.
    case INTERP_ORI_CCR: c.sr = (c.sr | (in.data & 0xFF)) & SR_WRITE_MASK; break;
    case INTERP_ORI_SR: c.sr = (c.sr | in.data) & SR_WRITE_MASK; break;
    case INTERP_ANDI_CCR: c.sr = (c.sr & (in.data | 0xFF00)) & SR_WRITE_MASK; break;
    case INTERP_ANDI_SR: c.sr = (c.sr & in.data) & SR_WRITE_MASK; break;
    case INTERP_EORI_CCR: c.sr = (c.sr ^ (in.data & 0xFF)) & SR_WRITE_MASK; break;
    case INTERP_EORI_SR: c.sr = (c.sr ^ in.data) & SR_WRITE_MASK; break;
    case INTERP_CMPM: {
      // CMPM (Ay)+,(Ax)+: both registers post-increment, source first.
      const InterpOperand s = interp_ea_resolve(env, in, 0x18 | (in.src_ea & 7), size, cursor);
      const uint32_t src = interp_ea_read(env, s, size);
      const InterpOperand d = interp_ea_resolve(env, in, 0x18 | in.reg, size, cursor);
      const uint32_t dst = interp_ea_read(env, d, size);
      interp_flags_cmp(c, src, dst, (dst - src) & SIZE_MASK[size], size);
      break;
    }
    case INTERP_LSL: case INTERP_LSR: case INTERP_ASL: case INTERP_ASR:
    case INTERP_ROL: case INTERP_ROR: case INTERP_ROXL: case INTERP_ROXR: {
      if (in.mem_shift) {
        const InterpOperand o = interp_ea_resolve(env, in, in.src_ea, INTERP_SIZE_WORD, cursor);
        const uint32_t v = interp_ea_read(env, o, INTERP_SIZE_WORD);
        interp_ea_write(env, o, INTERP_SIZE_WORD, interp_shift(c, KIND, v, 1, INTERP_SIZE_WORD));
        break;
      }
      // A register count is taken mod 64.
      const uint32_t count = in.src_ea >= 0 ? (c.d[in.src_ea] & 63) : static_cast<uint32_t>(in.data);
      const uint32_t m = SIZE_MASK[size];
      const uint32_t res = interp_shift(c, KIND, c.d[in.reg], count, size);
      c.d[in.reg] = (c.d[in.reg] & ~m) | res;
      break;
    }
    case INTERP_MOVEM:
      interp_movem(env, in);
      break;
    default:
      // Invalid, STOP, TRAP, MOVEP, CHK, MOVEC, RESET, TRAPV, ILLEGAL and
      // the line-A/F words: nothing changes, the caller decides.
      interp_bad_pc = in.address;
      interp_bad_opcode = op;
      return 1;
  }
  *next_pc = next;
  return 0;
}

template <class Env>
using InterpHandler = int (*)(Env&, const InterpInsn&, uint32_t*);

template <class Env, int... KINDS>
constexpr auto interp_make_handlers(std::integer_sequence<int, KINDS...>) {
  // Produces one entry per kind, each an instantiation holding only that kind's case.
  return std::array<InterpHandler<Env>, sizeof...(KINDS)>{&interp_execute_kind<KINDS, Env>...};
}

// One table per environment type, built at compile time and indexed by kind.
template <class Env>
inline constexpr auto INTERP_HANDLERS = interp_make_handlers<Env>(std::make_integer_sequence<int, INTERP_KIND_COUNT>{});

// The handler for a decoded record; every kind the decoder gives is in range.
template <class Env>
inline InterpHandler<Env> interp_handler(const InterpInsn& in) {
  // A kind out of range maps to INTERP_INVALID, whose handler refuses the step.
  return INTERP_HANDLERS<Env>[static_cast<uint32_t>(in.kind) < INTERP_KIND_COUNT ? in.kind : INTERP_INVALID];
}

// Carries out one decoded instruction: 0 done, 1 refused. `next_pc` gets the
// address after the instruction, or the target of a taken control transfer.
template <class Env>
inline int interp_execute_on(Env& env, const InterpInsn& in, uint32_t* next_pc) {
  // Coverage is marked before execution, so refused instructions are marked too.
  interp_coverage_mark_inline(in.address);
  return interp_handler<Env>(in)(env, in, next_pc);
}
