// The one-instruction helpers against the interpreter. Each case is one
// 68000 instruction and the helper call that stands for it; the build
// assembles the instruction texts of this file into a snippet ROM (case i at
// $1000 + $40 * i, followed by rts). Both run from the same registers, flags
// and memory, and must leave the same registers, SR, memory, instruction
// count and cycles.
#include <fstream>
#include <iterator>
#include <vector>

#include "exec_test_support.h"
#include "runtime/exec/translated.h"

namespace {
namespace VXM_TEST_FILE {

// Copied during static initialisation, before any test runs, so that SetUp can put the real
// interpreter table back each time.
const InterpOps kRealInterp = g_interp_ops;

struct Case {
  const char* text;
  void (*run)(uint32_t pc);  // pc: the instruction's own address
};
// The captureless lambda converts to the plain function pointer in Case. pc is voided for the
// cases that don't use it.
#define CASE(text, ...) {text, [](uint32_t pc) { (void)pc; __VA_ARGS__; }}

// D5 is kept small in every state: it is the index register of the indexed
// cases. D6's low word is never 0: it is the divisor of the division cases.
const Case kCases[] = {
    // moves
    CASE("move.w (a0)+,-(a1)", op_move_w(PostInc(0), PreDec(1))),
    CASE("move.b d0,-(a7); move.b (a7)+,d1", op_move_b(Dn(0), PreDec(7)); op_move_b(PostInc(7), Dn(1))),
    CASE("move.l 6(a2),d3", op_move_l(Disp(2, 6), Dn(3))),
    CASE("move.w -4(a2),10(a3)", op_move_w(Disp(2, -4), Disp(3, 10))),
    CASE("move.b 3(a0,d5.w),d2", op_move_b(Idx(0, tr_ext(5, false, 3)), Dn(2))),
    CASE("move.l -8(a1,d5.l),(a4)", op_move_l(Idx(1, tr_ext(5, true, -8)), Ind(4))),
    CASE("move.w ($FFFF8110).w,d4", op_move_w(AbsW(0xFFFF8110), Dn(4))),
    CASE("move.l d7,($00FF8120).l", op_move_l(Dn(7), AbsL(0x00FF8120))),
    CASE("move.w #$8000,d0", op_move_w(Imm(0x8000), Dn(0))),
    CASE("move.b #0,(a2)", op_move_b(Imm(0), Ind(2))),
    CASE("move.l a3,d1", op_move_l(An(3), Dn(1))),
    CASE("move.w 6(pc),d2", op_move_w(PcRel(pc + 2 + 6), Dn(2))),
    CASE("move.b 4(pc,d5.w),d3", op_move_b(PcIdx(pc + 2, tr_ext(5, false, 4)), Dn(3))),
    CASE("movea.w d0,a1", op_movea_w(Dn(0), 1)),
    CASE("movea.l (a2)+,a3", op_movea_l(PostInc(2), 3)),
    CASE("moveq #-128,d4", op_moveq(-128, 4)),
    CASE("moveq #0,d5", op_moveq(0, 5)),
    CASE("lea 12(a0),a1", op_lea(Disp(0, 12), 1)),
    CASE("lea ($FFFF9000).w,a2", op_lea(AbsW(0xFFFF9000), 2)),
    CASE("lea 2(a3,d5.w),a4", op_lea(Idx(3, tr_ext(5, false, 2)), 4)),
    CASE("pea (a1); move.l (a7)+,d0", op_pea(Ind(1)); op_move_l(PostInc(7), Dn(0))),
    CASE("pea 4(a2); addq.l #4,a7", op_pea(Disp(2, 4)); op_addq_l(4, An(7))),
    CASE("exg d0,a2", op_exg(0, 10)),
    CASE("exg d1,d2", op_exg(1, 2)),
    CASE("movem.l d0-d3/a0-a2,-(a7); movem.l (a7)+,d4-d7/a3-a5",
         op_movem_store_l(0x070F, PreDec(7)); op_movem_load_l(PostInc(7), 0x38F0)),
    CASE("movem.w d1/d4/a6,-(a6)", op_movem_store_w(0x4012, PreDec(6))),
    CASE("movem.l (a0)+,d0-d2/a3", op_movem_load_l(PostInc(0), 0x0807)),
    CASE("movem.w 4(a1),d3-d4", op_movem_load_w(Disp(1, 4), 0x0018)),
    CASE("movem.l d2/a4,8(a2)", op_movem_store_l(0x1004, Disp(2, 8))),
    // one operand
    CASE("clr.w d1", op_clr_w(Dn(1))),
    CASE("clr.l -(a0)", op_clr_l(PreDec(0))),
    CASE("clr.b 5(a1)", op_clr_b(Disp(1, 5))),
    CASE("tst.b d2", op_tst_b(Dn(2))),
    CASE("tst.w (a3)+", op_tst_w(PostInc(3))),
    CASE("tst.l ($FFFF8200).w", op_tst_l(AbsW(0xFFFF8200))),
    CASE("not.w d3", op_not_w(Dn(3))),
    CASE("neg.l d4", op_neg_l(Dn(4))),
    CASE("neg.b (a2)", op_neg_b(Ind(2))),
    CASE("negx.w d0", op_negx_w(Dn(0))),
    CASE("ext.w d1", op_ext_w(1)),
    CASE("ext.l d2", op_ext_l(2)),
    CASE("swap d3", op_swap(3)),
    CASE("seq d4", op_scc(CC_EQ, Dn(4))),
    CASE("scs (a1)", op_scc(CC_CS, Ind(1))),
    CASE("sge 3(a2)", op_scc(CC_GE, Disp(2, 3))),
    CASE("tas (a0)", op_tas(Ind(0))),
    // two operands
    CASE("add.w d0,d1", op_add_w(Dn(0), Dn(1))),
    CASE("add.l (a0),d2", op_add_l(Ind(0), Dn(2))),
    CASE("add.b d3,(a1)+", op_add_b(Dn(3), PostInc(1))),
    CASE("add.w #$7FFF,d4", op_add_w(Imm(0x7FFF), Dn(4))),
    CASE(".word 0xD0BC,0x1234,0x5678 | add.l #$12345678,d0 (the assembler would pick addi)", op_add_l(Imm(0x12345678), Dn(0))),
    CASE("sub.w 2(a2),d1", op_sub_w(Disp(2, 2), Dn(1))),
    CASE("sub.l d2,-(a3)", op_sub_l(Dn(2), PreDec(3))),
    CASE("sub.b d0,d7", op_sub_b(Dn(0), Dn(7))),
    CASE("and.w #$00F0,d2", op_and_w(Imm(0x00F0), Dn(2))),
    CASE("and.b d1,(a0)", op_and_b(Dn(1), Ind(0))),
    CASE("or.l (a1)+,d3", op_or_l(PostInc(1), Dn(3))),
    CASE("or.w d4,6(a2)", op_or_w(Dn(4), Disp(2, 6))),
    CASE("eor.w d0,d1", op_eor_w(Dn(0), Dn(1))),
    CASE("eor.l d2,(a3)", op_eor_l(Dn(2), Ind(3))),
    CASE("cmp.w d0,d1", op_cmp_w(Dn(0), Dn(1))),
    CASE("cmp.b (a0)+,d2", op_cmp_b(PostInc(0), Dn(2))),
    CASE("cmp.l #$80000000,d3", op_cmp_l(Imm(0x80000000), Dn(3))),
    CASE("cmpm.w (a0)+,(a1)+", op_cmpm<2>(0, 1)),
    CASE("addx.l d0,d1", op_addx_l(Dn(0), Dn(1))),
    CASE("addx.b -(a0),-(a1)", op_addx_b(PreDec(0), PreDec(1))),
    CASE("subx.w d2,d3", op_subx_w(Dn(2), Dn(3))),
    CASE("subx.l -(a2),-(a3)", op_subx_l(PreDec(2), PreDec(3))),
    CASE("addi.w #1,(a0)", op_addi_w(1, Ind(0))),
    CASE("addi.l #$10000,d0", op_addi_l(0x10000, Dn(0))),
    CASE("subi.b #$80,d1", op_subi_b(0x80, Dn(1))),
    CASE("andi.w #$FF8E,38(a1)", op_andi_w(0xFF8E, Disp(1, 38))),
    CASE("andi.l #$00FFFFFF,d2", op_andi_l(0x00FFFFFF, Dn(2))),
    CASE("ori.b #1,($FFFF8075).w", op_ori_b(1, AbsW(0xFFFF8075))),
    CASE("ori.w #$8000,d3", op_ori_w(0x8000, Dn(3))),
    CASE("eori.b #$FF,d4", op_eori_b(0xFF, Dn(4))),
    CASE("cmpi.w #1,($FFFF8004).w", op_cmpi_w(1, AbsW(0xFFFF8004))),
    CASE("cmpi.l #$7FFFFFFF,d0", op_cmpi_l(0x7FFFFFFF, Dn(0))),
    CASE("cmpi.b #$40,(a2)+", op_cmpi_b(0x40, PostInc(2))),
    CASE("addq.w #1,d0", op_addq_w(1, Dn(0))),
    CASE("addq.l #8,d1", op_addq_l(8, Dn(1))),
    CASE("addq.b #3,(a1)", op_addq_b(3, Ind(1))),
    CASE("addq.w #2,a2", op_addq_w(2, An(2))),
    CASE("subq.w #1,6(a0)", op_subq_w(1, Disp(0, 6))),
    CASE("subq.l #1,d2", op_subq_l(1, Dn(2))),
    CASE("subq.w #8,a3", op_subq_w(8, An(3))),
    CASE("adda.w d0,a1", op_adda_w(Dn(0), 1)),
    CASE("adda.l #$100,a2", op_adda_l(Imm(0x100), 2)),
    CASE("suba.w (a0),a3", op_suba_w(Ind(0), 3)),
    CASE("suba.l d1,a4", op_suba_l(Dn(1), 4)),
    CASE("cmpa.w d2,a1", op_cmpa_w(Dn(2), 1)),
    CASE("cmpa.l #$FFFF8100,a0", op_cmpa_l(Imm(0xFFFF8100), 0)),
    CASE("mulu.w d0,d1", op_mulu(Dn(0), 1)),
    CASE("mulu.w #320,d2", op_mulu(Imm(320), 2)),
    CASE("muls.w (a0),d3", op_muls(Ind(0), 3)),
    CASE("divu.w d6,d4", op_divu(Dn(6), 4)),
    CASE("divu.w #10,d0", op_divu(Imm(10), 0)),
    CASE("divs.w d6,d1", op_divs(Dn(6), 1)),
    CASE("abcd d0,d1", op_abcd(Dn(0), Dn(1))),
    CASE("abcd -(a0),-(a1)", op_abcd(PreDec(0), PreDec(1))),
    CASE("sbcd -(a2),-(a3)", op_sbcd(PreDec(2), PreDec(3))),
    CASE("nbcd d2", op_nbcd(Dn(2))),
    // shifts and rotates
    CASE("lsl.w #2,d0", op_lsl_w(2, 0)),
    CASE("lsr.l #8,d1", op_lsr_l(8, 1)),
    CASE("asl.b #1,d2", op_asl_b(1, 2)),
    CASE("asr.w #4,d3", op_asr_w(4, 3)),
    CASE("rol.l #3,d4", op_rol_l(3, 4)),
    CASE("ror.b #7,d0", op_ror_b(7, 0)),
    CASE("roxl.w #1,d1", op_roxl_w(1, 1)),
    CASE("roxr.l #2,d2", op_roxr_l(2, 2)),
    CASE("lsl.l d0,d3", op_lsl_l_r(0, 3)),
    CASE("asr.w d1,d4", op_asr_w_r(1, 4)),
    CASE("ror.w d2,d0", op_ror_w_r(2, 0)),
    CASE("roxl.b d3,d1", op_roxl_b_r(3, 1)),
    CASE("lsr.w (a0)", op_lsr_m(Ind(0))),
    CASE("asl.w 4(a1)", op_asl_m(Disp(1, 4))),
    CASE("roxr.w (a2)+", op_roxr_m(PostInc(2))),
    CASE("rol.w -(a3)", op_rol_m(PreDec(3))),
    // bits
    CASE("btst #3,d0", op_btst(Imm(3), Dn(0))),
    CASE("btst #31,d1", op_btst(Imm(31), Dn(1))),
    CASE("btst #7,(a0)", op_btst(Imm(7), Ind(0))),
    CASE("btst d2,d3", op_btst(Dn(2), Dn(3))),
    CASE("btst d1,4(a1)", op_btst(Dn(1), Disp(1, 4))),
    CASE("bset #0,d4", op_bset(Imm(0), Dn(4))),
    CASE("bset #1,39(a1)", op_bset(Imm(1), Disp(1, 39))),
    CASE("bclr d0,(a2)", op_bclr(Dn(0), Ind(2))),
    CASE("bclr #20,d1", op_bclr(Imm(20), Dn(1))),
    CASE("bchg #5,($FFFF8300).w", op_bchg(Imm(5), AbsW(0xFFFF8300))),
    CASE("bchg d3,d2", op_bchg(Dn(3), Dn(2))),
    // status register
    CASE("move.w sr,-(a7); move.w (a7)+,d1", op_move_from_sr(PreDec(7)); op_move_w(PostInc(7), Dn(1))),
    CASE("move.w sr,-(a7); ori.w #$0700,sr; andi.b #$E0,ccr; move.w (a7)+,sr",
         op_push_sr_mask(); op_andi_ccr(0xE0); op_pop_sr()),
    CASE("move.w sr,d0", op_move_from_sr(Dn(0))),
    CASE("move.w #$2715,sr", op_move_to_sr(Imm(0x2715))),
    CASE("move.w #$2700,sr", op_move_to_sr(Imm(0x2700))),
    CASE("move.w d1,ccr", op_move_to_ccr(Dn(1))),
    CASE("move.w #4,ccr", op_move_to_ccr(Imm(4))),
    CASE("ori.w #$0700,sr", op_ori_sr(0x0700)),
    CASE("andi.w #$F8FF,sr", op_andi_sr(0xF8FF)),
    CASE("ori.b #$11,ccr", op_ori_ccr(0x11)),
    CASE("andi.b #$FE,ccr", op_andi_ccr(0xFE)),
    CASE("nop", op_nop()),
    CASE("moveq #3,d1; clr.b (a0)+; dbf d1,.-2", op_moveq(3, 1); do { op_clr_b(PostInc(0)); } while (op_dbf(1))),
    CASE("moveq #5,d2; tst.b (a1)+; dbeq d2,.-2", op_moveq(5, 2); do { op_tst_b(PostInc(1)); } while (op_dbcc(CC_EQ, 2))),
    CASE("cmpi.w #$4000,d0; bcs.s .+4; moveq #1,d0", op_cmpi_w(0x4000, Dn(0)); if (!br(CC_CS)) op_moveq(1, 0)),
};

// Runs each case twice from the same seeded state: first through the helpers, then through the
// interpreter on the snippet ROM.
class TranslatedOpsTest : public ExecTest {
 protected:
  void SetUp() override {
    ExecTest::SetUp();
    // g_interp_ops is reset to the table captured at start-up, so the comparison runs against the
    // real interpreter.
    g_interp_ops = kRealInterp;
    descriptor_.floor_default = 1;  // the empty table sends every call to the interpreter
    // VXM_OPS_CASES names the snippet ROM assembled from the case texts. It is copied to the start
    // of rom_image and must fit there.
    std::ifstream f(VXM_OPS_CASES, std::ios::binary);
    ASSERT_TRUE(f) << VXM_OPS_CASES;
    std::vector<char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ASSERT_LE(bytes.size(), sizeof(g_machine.rom_image));
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<char*>(g_machine.rom_image));
    dispatch_set_table(nullptr, 0);
  }

  // What one run leaves behind: the registers, a copy of all work RAM, and the instructions and
  // cycles counted during the run.
  struct Outcome {
    CpuBlock cpu;
    std::vector<uint8_t> ram;
    uint64_t instructions;
    uint64_t cycles;
  };

  // A state from a seed: data registers spread over every flag outcome, the
  // address registers pointing into a filled area of work RAM.
  static void load_state(uint32_t seed) {
    // Seed 0 still starts the generator from a nonzero state, which a xorshift generator needs,
    // since zero maps to zero.
    uint32_t x = seed * 2654435761u + 0x9E3779B9u;
    auto next = [&x] {
      // The 13, 17 and 5 shift steps of a 32-bit xorshift generator.
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      return x;
    };
    CpuBlock& cpu = g_machine.cpu;
    for (int i = 0; i < 8; ++i) cpu.d[i] = next();
    // Seeds 1 and 5 pin D0 to D2 to zero, the sign bit and all ones. Seeds 2 and 6 set D0 to
    // $7FFF, D1 to 1 and D3 to $8000. Both give edge values for carry and overflow.
    if (seed % 4 == 1) cpu.d[0] = 0, cpu.d[1] = 0x80000000u, cpu.d[2] = 0xFFFFFFFFu;
    if (seed % 4 == 2) cpu.d[0] = 0x7FFF, cpu.d[1] = 0x00000001, cpu.d[3] = 0x8000;
    // D5 is even and at most $3E, so indexed word and long accesses land on even addresses inside
    // the filled areas.
    cpu.d[5] = next() & 0x3E;
    // A zero low word becomes 7 here, so the division cases never divide by D6 = 0.
    if ((cpu.d[6] & 0xFFFF) == 0) cpu.d[6] |= 7;
    // A0 to A6 point to $FFFF8100, $FFFF8200 and so on up to $FFFF8700. After the 24-bit cut,
    // those are work RAM $8100 to $8700, inside the block filled below.
    for (int i = 0; i < 7; ++i) cpu.a[i] = 0xFFFF8100u + 0x100u * static_cast<uint32_t>(i);
    cpu.a[7] = 0xFFFFF000u;
    // Supervisor mode with interrupt mask 7 is kept, and X, N, Z, V and C come at random from the
    // low five bits.
    cpu.sr = static_cast<uint16_t>(0x2700 | (next() & 0x1F));
    // Fills $8000 to $8FFF, where the address registers point, and $EF00 to $F0FF around the stack
    // at $F000.
    for (uint32_t a = 0x8000; a < 0x9000; ++a) g_machine.m68k_ram[a] = static_cast<uint8_t>(next());
    for (uint32_t a = 0xEF00; a < 0xF100; ++a) g_machine.m68k_ram[a] = static_cast<uint8_t>(next());
  }

  static Outcome snapshot(uint64_t insn, uint64_t cycles) {
    // The counters are returned as differences from the values taken before the run.
    return {g_machine.cpu, std::vector<uint8_t>(g_machine.m68k_ram, g_machine.m68k_ram + WORK_RAM_SIZE),
            g_machine.insn_count - insn, g_machine.slice_cycles - cycles};
  }
};

TEST_F(TranslatedOpsTest, EveryHelperLeavesWhatTheInterpreterLeaves) {
  const size_t count = sizeof(kCases) / sizeof(kCases[0]);
  for (size_t i = 0; i < count; ++i) {
    // Case i's instruction sits at $1000 + $40 * i; for example, case 3 is at $10C0.
    const uint32_t pc = 0x1000 + 0x40 * static_cast<uint32_t>(i);
    // Eight seeds cover each of the four seed % 4 patterns twice.
    for (uint32_t seed = 0; seed < 8; ++seed) {
      SCOPED_TRACE(testing::Message() << kCases[i].text << " (seed " << seed << ")");
      // All of work RAM is zeroed before each run, so both runs start from identical memory, not
      // just identical filled areas.
      std::fill(g_machine.m68k_ram, g_machine.m68k_ram + WORK_RAM_SIZE, 0);
      load_state(seed);
      uint64_t insn = g_machine.insn_count;
      uint64_t cycles = g_machine.slice_cycles;
      // The return address a JSR would have pushed, as the interpreter sees it.
      glue_push32(0x000104);
      kCases[i].run(pc);
      // The push left the same return address in RAM that the interpreter's call leaves. Adding 4
      // undoes it as the rts would, so A7 ends where the interpreter's does.
      g_machine.cpu.a[7] += 4;
      Outcome native = snapshot(insn, cycles);

      std::fill(g_machine.m68k_ram, g_machine.m68k_ram + WORK_RAM_SIZE, 0);
      load_state(seed);
      insn = g_machine.insn_count;
      cycles = g_machine.slice_cycles;
      // As a JSR would enter it: the interpreter runs the instruction and
      // hands back at the rts, which it does not charge; the call itself
      // counts one instruction of no cycles.
      tr_jsr_computed(0x000100, pc, 0x000104, 0);
      Outcome interp = snapshot(insn, cycles);
      // After this subtraction, both sides count only the case's own instructions, loop passes
      // included.
      interp.instructions -= 1;

      for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(native.cpu.d[r], interp.cpu.d[r]) << "D" << r;
        EXPECT_EQ(native.cpu.a[r], interp.cpu.a[r]) << "A" << r;
      }
      EXPECT_EQ(native.cpu.sr, interp.cpu.sr) << "SR";
      // Compared with == as a whole, so a mismatch prints one line instead of the whole buffer.
      EXPECT_TRUE(native.ram == interp.ram) << "work RAM differs";
      EXPECT_EQ(native.instructions, interp.instructions);
      EXPECT_EQ(native.cycles, interp.cycles) << "the interpreter's price";
      // Stops at the first failing case and seed, so one broken helper gives one trace instead of
      // hundreds.
      if (HasFailure()) return;
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
