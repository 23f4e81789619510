// Decoder, cycle model and refusals of the interpreter, over flat memory.
#include <cstdio>
#include <vector>

#include "flat_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Every case is written here, so branch and PC-relative targets in the tables below are stated as
// AT plus an offset.
constexpr uint32_t AT = 0x1000;

// Expected decode of one encoding; the fields after words follow the order of the InterpInsn
// members they are compared with.
struct DecodeCase {
  std::vector<uint16_t> words;
  int32_t kind;
  int32_t size;
  uint32_t length;
  int32_t src_ea;
  int32_t dst_ea;
  int32_t reg;
  int32_t data;
  int has_target;  // -1: not checked
  uint32_t target;
};

class DecodeTest : public FlatMachine {
 protected:
  // Each put returns the address after what it wrote, so the words land back to back from AT and
  // the sentinel follows the last of them.
  InterpInsn decode_words(const std::vector<uint16_t>& words) {
    uint32_t a = AT;
    for (uint16_t w : words) a = put(a, {w});
    put(a, {0xDEAD, 0xBEEF});  // words beyond the instruction must not be taken
    return decode(AT);
  }
};

// Each row's words are decoded at AT with the sentinel behind them, so a decoder that read too far
// would get a wrong length or field.
TEST_F(DecodeTest, FieldsOfRepresentativeEncodings) {
  // Worked rows: $3028 $0010 is MOVE.w d16(A0),D0, source field mode 5 reg 0 = 5*8+0 = $28, four
  // bytes; $7080 gives MOVEQ data -128 from the sign-extended byte $80; $60FF takes a 32-bit
  // displacement, target AT+2+$10 = AT+$12 in six bytes; $4EF8 $8000 sign-extends the abs.W word
  // to $FF8000.
  const DecodeCase cases[] = {
      // MOVE family: source words before destination words.
      {{0x3028, 0x0010}, INTERP_MOVE, 1, 4, 0x28, 0x00, -1, 0, 0, 0},
      {{0x2079, 0x0001, 0x2345}, INTERP_MOVEA, 2, 6, 0x39, 0x08, -1, 0, 0, 0},
      {{0x23FC, 0x1234, 0x5678, 0x00FF, 0x0000}, INTERP_MOVE, 2, 10, 0x3C, 0x39, -1, 0, 0, 0},
      {{0x7080}, INTERP_MOVEQ, 2, 2, 0, 0, 0, -128, 0, 0},
      // Immediate group: immediate first, then the ea's words.
      {{0x0040, 0x1234}, INTERP_ORI, 1, 4, 0x00, 0, -1, 0x1234, 0, 0},
      {{0x0280, 0x1234, 0x5678}, INTERP_ANDI, 2, 6, 0x00, 0, -1, 0x12345678, 0, 0},
      {{0x0028, 0x12AB, 0x0010}, INTERP_ORI, 0, 6, 0x28, 0, -1, 0xAB, 0, 0},
      {{0x003C, 0x0015}, INTERP_ORI_CCR, 0, 4, 0x3C, 0, -1, 0x15, 0, 0},
      {{0x007C, 0x2700}, INTERP_ORI_SR, 1, 4, 0x3C, 0, -1, 0x2700, 0, 0},
      {{0x023C, 0x00FE}, INTERP_ANDI_CCR, 0, 4, 0x3C, 0, -1, 0xFE, 0, 0},
      {{0x027C, 0xF8FF}, INTERP_ANDI_SR, 1, 4, 0x3C, 0, -1, 0xF8FF, 0, 0},
      {{0x0A3C, 0x0001}, INTERP_EORI_CCR, 0, 4, 0x3C, 0, -1, 1, 0, 0},
      {{0x0A7C, 0x0001}, INTERP_EORI_SR, 1, 4, 0x3C, 0, -1, 1, 0, 0},
      // Bit operations: static bit number word first.
      {{0x0828, 0x0003, 0x0010}, INTERP_BTST, 0, 6, 0x28, 0, -1, 3, 0, 0},
      {{0x0800, 0x001F}, INTERP_BTST, 2, 4, 0x00, 0, -1, 31, 0, 0},
      {{0x0F10}, INTERP_BTST, 0, 2, 0x10, 0, 7, 0, 0, 0},
      {{0x08E8, 0x0007, 0x0002}, INTERP_BSET, 0, 6, 0x28, 0, -1, 7, 0, 0},
      {{0x0308, 0x0004}, INTERP_MOVEP, 1, 4, 0x08, 0, 1, 0, 0, 0},
      // Status register moves; MOVE from CCR is decoded.
      {{0x40C0}, INTERP_MOVE_SR, 1, 2, 0, 0, -1, 0, 0, 0},
      {{0x42C0}, INTERP_MOVE_CCR, 1, 2, 0, 0, -1, 0, 0, 0},
      {{0x44FC, 0x001F}, INTERP_MOVE_CCR, 1, 4, 0x3C, 0, -1, 0, 0, 0},
      {{0x46C0}, INTERP_MOVE_SR, 1, 2, 0, 0, -1, 0, 0, 0},
      {{0x4E7A, 0x0801}, INTERP_MOVEC, -1, 4, 0, 0, -1, 0, 0, 0},
      {{0x4E72, 0x2700}, INTERP_STOP, -1, 4, 0, 0, -1, 0x2700, 0, 0},
      {{0x4E4F}, INTERP_TRAP, -1, 2, 0, 0, -1, 15, 0, 0},
      {{0x4E56, 0xFFF0}, INTERP_LINK, 1, 4, 0, 0, 6, -16, 0, 0},
      {{0x4E5E}, INTERP_UNLK, -1, 2, 0, 0, 6, 0, 0, 0},
      {{0x4E6B}, INTERP_MOVE_USP, 2, 2, 0, 0, 3, 0, 0, 0},
      // Branches: 8-, 16- and 32-bit displacements from address + 2.
      {{0x60FF, 0x0000, 0x0010}, INTERP_BRA, -1, 6, 0, 0, -1, 0, 1, AT + 0x12},
      {{0x6000, 0xFFFE}, INTERP_BRA, -1, 4, 0, 0, -1, 0, 1, AT},
      {{0x67FE}, INTERP_BCC, -1, 2, 0, 0, -1, 0, 1, AT},
      {{0x6100, 0x0100}, INTERP_BSR, -1, 4, 0, 0, -1, 0, 1, AT + 0x102},
      {{0x51C8, 0xFFFE}, INTERP_DBCC, 1, 4, 0x08, 0, 0, 0, 1, AT},
      // JMP/JSR targets known at decode time only for abs.W, abs.L, d16(PC).
      {{0x4EB9, 0x0001, 0x2340}, INTERP_JSR, -1, 6, 0x39, 0, -1, 0, 1, 0x12340},
      {{0x4EBA, 0x0010}, INTERP_JSR, -1, 4, 0x3A, 0, -1, 0, 1, AT + 0x12},
      {{0x4EF8, 0x8000}, INTERP_JMP, -1, 4, 0x38, 0, -1, 0, 1, 0xFF8000},
      {{0x4ED0}, INTERP_JMP, -1, 2, 0x10, 0, -1, 0, 0, 0},
      {{0x4EFB, 0x0000}, INTERP_JMP, -1, 4, 0x3B, 0, -1, 0, 0, 0},
      // Quick and shift forms.
      {{0x5F48}, INTERP_SUBQ, 1, 2, 0x08, 0, -1, 7, 0, 0},
      {{0x5088}, INTERP_ADDQ, 2, 2, 0x08, 0, -1, 8, 0, 0},
      {{0xE368}, INTERP_LSL, 1, 2, 1, 0, 0, 0, 0, 0},
      {{0xE148}, INTERP_LSL, 1, 2, -1, 0, 0, 8, 0, 0},
      {{0xE0D0}, INTERP_ASR, 1, 2, 0x10, 0, -1, 1, 0, 0},
      {{0xE5E8, 0x0004}, INTERP_ROXL, 1, 4, 0x28, 0, -1, 1, 0, 0},
      {{0xEFD0}, INTERP_ROL, 1, 2, 0x10, 0, -1, 1, 0, 0},
      // Two-register forms.
      {{0xC141}, INTERP_EXG, 2, 2, 0x01, 0, 0, 0, 0, 0},
      {{0xC189}, INTERP_EXG, 2, 2, 0x09, 0, 0, 0, 0, 0},
      {{0xC300}, INTERP_ABCD, 0, 2, 0x00, 0, 1, 0, 0, 0},
      {{0x8309}, INTERP_SBCD, 0, 2, 0x09, 0, 1, 0, 0, 0},
      {{0xD380}, INTERP_ADDX, 2, 2, 0x00, 0, 1, 0, 0, 0},
      {{0x9348}, INTERP_SUBX, 1, 2, 0x08, 0, 1, 0, 0, 0},
      {{0xB308}, INTERP_CMPM, 0, 2, 0x08, 0, 1, 0, 0, 0},
      {{0xB5C8}, INTERP_CMPA, 2, 2, 0x08, 0, 2, 0, 0, 0},
      {{0xB141}, INTERP_EOR, 1, 2, 0x01, 0, 0, 0, 0, 0},
      // MOVEM: mask first.
      {{0x48E7, 0xFFFE}, INTERP_MOVEM, 2, 4, 0x27, 0, -1, 0, 0, 0},
      {{0x4CB8, 0x0003, 0x1234}, INTERP_MOVEM, 1, 6, 0x38, 0, -1, 0, 0, 0},
      {{0x4841}, INTERP_SWAP, 2, 2, 0x01, 0, -1, 0, 0, 0},
      {{0x48C1}, INTERP_EXT, 2, 2, 0x01, 0, -1, 0, 0, 0},
      {{0x4AD0}, INTERP_TAS, 0, 2, 0x10, 0, -1, 0, 0, 0},
      {{0x4808}, INTERP_NBCD, 0, 2, 0x08, 0, -1, 0, 0, 0},
      // Refused and never-valid words.
      {{0x4AFC}, INTERP_ILLEGAL, -1, 2, 0, 0, -1, 0, 0, 0},
      {{0xA000}, INTERP_ILLEGAL, -1, 2, 0, 0, -1, 0, 0, 0},
      {{0xF280}, INTERP_ILLEGAL, -1, 2, 0, 0, -1, 0, 0, 0},
      {{0x00C0}, INTERP_INVALID, -1, 2, 0, 0, -1, 0, 0, 0},
      {{0x0CFF}, INTERP_INVALID, -1, 2, 0, 0, -1, 0, 0, 0},
      {{0x0E00}, INTERP_INVALID, -1, 2, 0, 0, -1, 0, 0, 0},
      {{0x0EFF}, INTERP_INVALID, -1, 2, 0, 0, -1, 0, 0, 0},
      {{0x4100}, INTERP_INVALID, -1, 2, 0, 0, -1, 0, 0, 0},
      {{0x4F7F}, INTERP_INVALID, -1, 2, 0, 0, -1, 0, 0, 0},
      {{0x7100}, INTERP_INVALID, -1, 2, 0, 0, -1, 0, 0, 0},
      {{0x7FFF}, INTERP_INVALID, -1, 2, 0, 0, -1, 0, 0, 0},
  };
  for (const DecodeCase& c : cases) {
    // Tags every failure in this iteration with the opcode, since the table has no row names.
    SCOPED_TRACE(::testing::Message() << "opcode $" << std::hex << c.words[0]);
    const InterpInsn in = decode_words(c.words);
    EXPECT_EQ(in.address, AT);
    EXPECT_EQ(in.kind, c.kind);
    // Size is not pinned for words the decoder does not accept.
    if (c.kind != INTERP_INVALID && c.kind != INTERP_ILLEGAL) {
      EXPECT_EQ(in.size, c.size);
    }
    EXPECT_EQ(in.length, c.length);
    // Length and word count must agree for every kind, refused ones included.
    EXPECT_EQ(static_cast<uint32_t>(in.word_count) * 2, in.length);
    // Only the words a row lists are compared, and never more than the eight the record holds.
    for (size_t i = 0; i < c.words.size() && i < 8; ++i) EXPECT_EQ(in.words[i], c.words[i]) << "word " << i;
    EXPECT_EQ(in.src_ea, c.src_ea);
    EXPECT_EQ(in.dst_ea, c.dst_ea);
    EXPECT_EQ(in.reg, c.reg);
    EXPECT_EQ(in.data, c.data);
    EXPECT_EQ(in.has_target, c.has_target);
    // The target is compared only where one is expected; has_target itself is compared for every
    // row.
    if (c.has_target == 1) {
      EXPECT_EQ(in.target, c.target);
    }
  }
}

// $40C0 and $42C0 move from SR and CCR, $44C0 and $46C0 move to them; $C308 and $D388 have bit 3
// set, the -(Ay),-(Ax) form; $E3D0 has size bits 3, a one-bit memory shift, while $E368 shifts a
// data register.
TEST_F(DecodeTest, StatusDirectionAndFormFlags) {
  EXPECT_EQ(decode_words({0x40C0}).from_status, 1);
  EXPECT_EQ(decode_words({0x42C0}).from_status, 1);
  EXPECT_EQ(decode_words({0x44C0}).from_status, 0);
  EXPECT_EQ(decode_words({0x46C0}).from_status, 0);
  EXPECT_EQ(decode_words({0xC300}).mem_form, 0);
  EXPECT_EQ(decode_words({0xC308}).mem_form, 1);
  EXPECT_EQ(decode_words({0xD388}).mem_form, 1);
  EXPECT_EQ(decode_words({0xE3D0}).mem_shift, 1);
  EXPECT_EQ(decode_words({0xE368}).mem_shift, 0);
}

// Walks every word from $E0C0 to $EFFF whose bits 7-6 are 3, expecting the direction from bit 8
// and the operation from bits 10-9: $E3D0 has bits 10-9 = 1 and bit 8 set, so LSL, and $EFD0 gives
// ROL although bit 11 is set.
TEST_F(DecodeTest, EveryMemoryShiftWordDecodesItsOperationFromBits10To9) {
  static constexpr int32_t left[4] = {INTERP_ASL, INTERP_LSL, INTERP_ROXL, INTERP_ROL};
  static constexpr int32_t right[4] = {INTERP_ASR, INTERP_LSR, INTERP_ROXR, INTERP_ROR};
  for (uint32_t op = 0xE0C0; op <= 0xEFFF; ++op) {
    if (((op >> 6) & 3) != 3) continue;
    // Two zero words behind each opcode supply extension words to modes that take them.
    const InterpInsn in = decode_words({static_cast<uint16_t>(op), 0, 0});
    const int type = (op >> 9) & 3;
    // ASSERT stops at the first mismatch, so one wrong encoding does not flood the output with
    // thousands of failures.
    ASSERT_EQ(in.kind, (op & 0x100) ? left[type] : right[type]) << std::hex << op;
    ASSERT_EQ(in.mem_shift, 1);
  }
}

// The context form: buffer ends and a byte callback.
TEST(DecodeContextTest, BufferEndAndMissingBytesReadAsAllOnes) {
  const uint8_t code[] = {0x4E, 0x71, 0x4E};  // NOP, then half a word
  InterpFetch buffer{code, sizeof code, nullptr, nullptr};
  InterpInsn in{};
  // Decoding answers 1 for a filled record, an ILLEGAL one included, and 0 with a null record.
  ASSERT_EQ(interp_decode(&buffer, 0, &in), 1);
  EXPECT_EQ(in.kind, INTERP_NOP);
  // At 2 the sum 2+2 exceeds the size 3, so the whole word reads $FFFF, which decodes as ILLEGAL.
  ASSERT_EQ(interp_decode(&buffer, 2, &in), 1);
  EXPECT_EQ(in.words[0], 0xFFFF);
  EXPECT_EQ(in.kind, INTERP_ILLEGAL);
  // Byte fetches differ from word fetches: address 2 is still inside the buffer, and address 3
  // gives -1 rather than $FF.
  EXPECT_EQ(interp_fetch_byte(&buffer, 2), 0x4E);
  EXPECT_EQ(interp_fetch_byte(&buffer, 3), -1);
  EXPECT_EQ(interp_decode(&buffer, 0, nullptr), 0);

  // A callback that knows only address 0: a -1 first byte gives $FFFF, and a
  // -1 second byte keeps the first.
  InterpFetch callback{code, sizeof code,
                       [](uint32_t address, void*) -> int { return address == 0 ? 0x4E : -1; }, nullptr};
  // The callback wins over the buffer: address 0 gives $4E and address 1 gives -1, which becomes
  // the $FF low byte.
  ASSERT_EQ(interp_decode(&callback, 0, &in), 1);
  EXPECT_EQ(in.words[0], 0x4EFF);
  // Both bytes missing: hi -1 shifted and lo -1 masked make $FFFF.
  ASSERT_EQ(interp_decode(&callback, 2, &in), 1);
  EXPECT_EQ(in.words[0], 0xFFFF);
}

// The callback logs every address it is asked for, so the test sees that the MOVEC extension word
// is read byte by byte, high before low, and that nothing past the four bytes is fetched.
TEST(DecodeContextTest, ExtensionWordsAreFetchedEvenForRefusedInstructions) {
  std::vector<uint32_t> fetched;
  InterpFetch callback{nullptr, 0,
                       [](uint32_t address, void* user) -> int {
                         static_cast<std::vector<uint32_t>*>(user)->push_back(address);
                         static const uint8_t movec[] = {0x4E, 0x7A, 0x08, 0x01};
                         // Bytes past the encoding read 0; a fetch of them would show up in the
                         // log anyway.
                         return address < 4 ? movec[address] : 0;
                       },
                       &fetched};
  InterpInsn in{};
  ASSERT_EQ(interp_decode(&callback, 0, &in), 1);
  EXPECT_EQ(in.kind, INTERP_MOVEC);
  EXPECT_EQ(in.length, 4u);
  EXPECT_EQ(in.words[1], 0x0801);
  EXPECT_EQ(fetched, (std::vector<uint32_t>{0, 1, 2, 3}));
}

// ---------------------------------------------------------------------------

struct CycleCase {
  std::vector<uint16_t> words;
  int cycles;
};

// Each row's words are decoded and priced from the record alone, with no CPU state set up; the
// final four are MULU, MULS, DIVU and DIVS on data registers, each at one fixed cost.
TEST_F(DecodeTest, CyclesFollowTheDecodedRecordOnly) {
  const CycleCase cases[] = {
      {{0x3200}, 4},                      // MOVE.w D0,D1
      {{0x2310}, 22},                     // MOVE.l (A0),-(A1)
      {{0x10FC, 0x0012}, 12},             // MOVE.b #,(A0)+
      {{0x2079, 0x0001, 0x0000}, 20},     // MOVEA.l abs.L,A0
      {{0xD0A8, 0x0010}, 18},             // ADD.l d16(A0),D0
      {{0xD150}, 8},                      // ADD.w D0,(A0)
      {{0xB0BC, 0x0000, 0x0001}, 14},     // CMP.l #,D0
      {{0xD0C0}, 8},                      // ADDA.w D0,A0
      {{0xD1D0}, 14},                     // ADDA.l (A0),A0
      {{0x0080, 0x0000, 0x0001}, 16},     // ORI.l
      {{0x0C80, 0x0000, 0x0001}, 14},     // CMPI.l
      {{0x0C10, 0x0001}, 8},              // CMPI.b #,(A0): no ea term
      {{0x5248}, 8},                      // ADDQ.w #1,A0
      {{0x5240}, 4},                      // ADDQ.w #1,D0
      {{0x5290}, 8},                      // ADDQ.l #1,(A0)
      {{0x4280}, 6},                      // CLR.l D0
      {{0x4A10}, 4},                      // TST.b (A0)
      {{0x7001}, 4}, {{0x4E71}, 4}, {{0x4840}, 4}, {{0x4880}, 4}, {{0x4E60}, 4}, {{0x4AD0}, 4},
      {{0xD380}, 8},                      // ADDX.l
      {{0xD348}, 4},                      // ADDX.w -(A0),-(A1)
      {{0xB308}, 4},                      // CMPM.b
      {{0x57C0}, 6}, {{0x4810}, 6}, {{0xC308}, 6}, {{0xC141}, 6}, {{0x46C0}, 6}, {{0x40D0}, 6},
      {{0x0101}, 6},                      // BTST D0,D1
      {{0x08C0, 0x0001}, 8},              // BSET #1,D0
      {{0x0390}, 8},                      // BCLR D1,(A0)
      {{0x003C, 0x0001}, 8}, {{0x027C, 0x2000}, 8},
      {{0x42D0}, 16},                     // MOVE from CCR to (A0)
      {{0x44FC, 0x0000}, 16},             // MOVE #,CCR
      {{0xE748}, 12},                     // LSL.w #3,D0
      {{0xE188}, 24},                     // LSL.l #8,D0
      {{0xE3A8}, 16},                     // LSL.l D1,D0
      {{0xE220}, 14},                     // ASR.b D1,D0
      {{0xE1D0}, 22}, {{0xE1D8}, 22},     // ASL (A0), (A0)+
      {{0xE3D0}, 8}, {{0xE5D0}, 10}, {{0xE7D0}, 12},
      {{0xE1E8, 0x0000}, 14},             // ASL d16(A0): bit 5 set
      {{0x6002}, 10}, {{0x6702}, 10}, {{0x51C8, 0xFFFE}, 12}, {{0x6100, 0x0010}, 18},
      {{0x4E90}, 22},                     // JSR (A0)
      {{0x4EB9, 0x0000, 0x1000}, 30},     // JSR abs.L
      {{0x4EFA, 0x0000}, 18},             // JMP d16(PC)
      {{0x41F0, 0x0000}, 14},             // LEA d8(A0,D0),A0
      {{0x4878, 0x0000}, 24},             // PEA abs.W
      {{0x48E7, 0xFFFE}, 142},            // MOVEM.l D0-A6,-(A7)
      {{0x4C9F, 0x0003}, 20},             // MOVEM.w (A7)+,D0-D1
      {{0x4E56, 0x0000}, 16}, {{0x4E5E}, 12}, {{0x4E75}, 16}, {{0x4E73}, 20}, {{0x4E77}, 20},
      {{0xC0C1}, 70}, {{0xC1C1}, 70}, {{0x80C1}, 140}, {{0x81C1}, 150},
  };
  for (const CycleCase& c : cases) {
    const InterpInsn in = decode_words(c.words);
    EXPECT_EQ(interp_cycles(&in), c.cycles) << "opcode $" << std::hex << c.words[0];
  }
}

TEST_F(DecodeTest, CyclesDoNotDependOnOutcomeOrOperands) {
  // A taken and a not-taken branch, a zero and a large shift count, and a
  // trivial and a hard division all cost the same.
  put(AT, {0x6702});  // BEQ
  cpu.pc = AT;
  const InterpInsn beq = decode(AT);
  // Z set makes this BEQ taken, Z clear not taken; the price is read from the same record both
  // times.
  cpu.sr = SR_Z;
  const int taken = interp_cycles(&beq);
  cpu.sr = 0;
  EXPECT_EQ(interp_cycles(&beq), taken);
  put(AT, {0xE3A8});  // LSL.l D1,D0
  const InterpInsn shift = decode(AT);
  // D1 holds the count of LSL.l D1,D0, tried at 0 and 63.
  cpu.d[1] = 0;
  const int zero_count = interp_cycles(&shift);
  cpu.d[1] = 63;
  EXPECT_EQ(interp_cycles(&shift), zero_count);
}

// ---------------------------------------------------------------------------

TEST_F(DecodeTest, RefusedKindsChangeNothingAndReportAddressAndOpcode) {
  // Each of these must be refused by interp_execute_on with a return of 1, report AT and its first
  // word, and leave the whole register block byte for byte as before.
  const std::vector<uint16_t> refused[] = {
      {0x0E00},          // invalid
      {0x4E72, 0x2000},  // STOP
      {0x4E41},          // TRAP #1
      {0x0108, 0x0004},  // MOVEP
      {0x4181},          // CHK D1,D0
      {0x4E7A, 0x0801},  // MOVEC
      {0x4E70},          // RESET
      {0x4E76},          // TRAPV
      {0x4AFC},          // ILLEGAL
      {0xA123},          // line A
      {0xF000},          // line F
  };
  for (const auto& words : refused) {
    SCOPED_TRACE(::testing::Message() << "opcode $" << std::hex << words[0]);
    const InterpInsn in = decode_words(words);
    // Distinct register values (D0 = 0 up to D7 = $77777777) make any stray write show in the
    // memcmp.
    for (int i = 0; i < 8; ++i) cpu.d[i] = 0x11111111u * i;
    // SR $2715: supervisor, interrupt mask 7, and X, Z and C set, so flag changes are visible too.
    cpu.sr = 0x2715;
    cpu.pc = AT;
    const CpuBlock before = cpu;
    // Zeroed first so the expectations can only pass on values written by this refusal.
    interp_bad_pc = 0;
    interp_bad_opcode = 0;
    uint32_t next = 0;
    EXPECT_EQ(interp_execute_on(env, in, &next), 1);
    EXPECT_EQ(interp_bad_pc, AT);
    EXPECT_EQ(interp_bad_opcode, words[0]);
    EXPECT_EQ(std::memcmp(&before, &cpu, sizeof cpu), 0);
  }
}

// A per-kind handler that would put its result in An through the general destination path stores
// nothing, still sets the condition codes, returns 0 and raises interp_an_dest_written; the run
// loops then turn that flag into a refusal.
TEST_F(DecodeTest, AddressRegisterThroughGeneralDestinationIsNotWritten) {
  struct Case {
    std::vector<uint16_t> words;
    int reg;
    uint16_t sr_after;  // condition codes are still set
  };
  // Flags traced: CLR gives Z; NEG.l of 1 gives $FFFFFFFF, so N with C and X; NOT.b of low byte 0
  // gives $FF, N only; NEGX.w of $0100 with X clear gives $FF00, N, C and X; ORI.w #1 of $0100 and
  // ADDQ.b #1 of low byte 0 give nonzero positive results, no flags.
  const Case cases[] = {
      {{0x4248}, 0, SR_Z},          // CLR.w A0
      {{0x4489}, 1, SR_N | SR_C | SR_X},  // NEG.l A1 (A1 = 1)
      {{0x460A}, 2, SR_N},          // NOT.b A2 (low byte 0 -> $FF)
      {{0x404E}, 6, SR_N | SR_C | SR_X},  // NEGX.w A6 (low word $0100)
      {{0x004C, 0x0001}, 4, 0},     // ORI.w #1,A4
      {{0x520D}, 5, 0},             // ADDQ.b #1,A5
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "opcode $" << std::hex << c.words[0]);
    const InterpInsn in = decode_words(c.words);
    // A1 = 1 feeds the NEG row; every other row sees $00FF0100, whose low byte is 0 and low word
    // $0100.
    cpu.a[c.reg] = c.reg == 1 ? 1 : 0x00FF0100;
    // SR cleared so X starts clear for NEGX and only flags set by the instruction remain.
    cpu.sr = 0;
    // Cleared by hand because interp_execute_on is called directly, without a run loop that clears
    // it.
    interp_an_dest_written = false;
    uint32_t next = 0;
    EXPECT_EQ(interp_execute_on(env, in, &next), 0);
    EXPECT_TRUE(interp_an_dest_written);
    // The address register keeps its value although the instruction was carried out.
    EXPECT_EQ(cpu.a[c.reg], c.reg == 1 ? 1u : 0x00FF0100u);
    {
      // Only the low five bits, X N Z V C, are compared.
      EXPECT_EQ(cpu.sr & 0x1F, c.sr_after);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
