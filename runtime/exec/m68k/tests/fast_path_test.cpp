// The hand-written handlers the run loops choose for frequent forms must do
// exactly what the per-kind handler does: same registers, condition codes,
// next PC and target list, and the same bus accesses (address, size, value)
// in the same order. A table of opcode words, each run from several operand
// states through both handlers on a recording memory, and once more through
// a run loop over flat memory, which must also charge the record's cycles.
#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "flat_fixture.h"
#include "recording_env.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t CODE = 0x001000;

using Words = std::vector<uint16_t>;

// Effective-address fields with their extension words, per operand size
// (immediates depend on it).
struct Ea {
  const char* name;
  int field;
  Words ext[3];
};

const Ea EA_D = {"D3", 0x03, {{}, {}, {}}};
const Ea EA_A = {"A2", 0x0A, {{}, {}, {}}};
const Ea EA_IND = {"(A1)", 0x11, {{}, {}, {}}};
const Ea EA_POSTINC = {"(A2)+", 0x1A, {{}, {}, {}}};
const Ea EA_POSTINC7 = {"(A7)+", 0x1F, {{}, {}, {}}};
const Ea EA_PREDEC = {"-(A3)", 0x23, {{}, {}, {}}};
const Ea EA_PREDEC7 = {"-(A7)", 0x27, {{}, {}, {}}};
const Ea EA_DISP = {"-16(A4)", 0x2C, {{0xFFF0}, {0xFFF0}, {0xFFF0}}};
const Ea EA_ABSW = {"$9000.W", 0x38, {{0x9000}, {0x9000}, {0x9000}}};
const Ea EA_ABSL = {"$FF2001.L", 0x39, {{0x00FF, 0x2001}, {0x00FF, 0x2001}, {0x00FF, 0x2001}}};
const Ea EA_IMM = {"#imm", 0x3C, {{0x0080}, {0x8000}, {0x8000, 0x0001}}};
const Ea EA_PCDISP = {"d16(PC)", 0x3A, {{0x0100}, {0x0100}, {0x0100}}};

struct Case {
  std::string name;
  Words words;
};

Words cat(Words a, const Words& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<Case> cases() {
  std::vector<Case> out;
  auto add = [&](std::string name, Words w) { out.push_back({std::move(name), std::move(w)}); };
  const char* size_names[3] = {".B", ".W", ".L"};
  const uint16_t move_size[3] = {0x1000, 0x3000, 0x2000};

  // MOVE: every pair with a fast form, each size; A7 byte steps of two.
  const std::pair<const Ea*, const Ea*> moves[] = {
      {&EA_D, &EA_D},          {&EA_A, &EA_D},         {&EA_IND, &EA_D},     {&EA_POSTINC, &EA_D},
      {&EA_POSTINC7, &EA_D},   {&EA_DISP, &EA_D},      {&EA_ABSW, &EA_D},    {&EA_IMM, &EA_D},
      {&EA_D, &EA_IND},        {&EA_D, &EA_POSTINC},   {&EA_D, &EA_PREDEC},  {&EA_D, &EA_PREDEC7},
      {&EA_D, &EA_DISP},       {&EA_D, &EA_ABSW},      {&EA_IMM, &EA_IND},   {&EA_IMM, &EA_DISP},
      {&EA_IMM, &EA_ABSW},     {&EA_POSTINC, &EA_POSTINC}, {&EA_DISP, &EA_DISP}, {&EA_A, &EA_PREDEC},
      {&EA_A, &EA_PREDEC7}};
  for (int s = 0; s < 3; ++s) {
    for (const auto& [src, dst] : moves) {
      const int d = ((dst->field & 7) << 3) | (dst->field >> 3);
      add(std::string("MOVE") + size_names[s] + " " + src->name + "," + dst->name,
          cat(cat({static_cast<uint16_t>(move_size[s] | (d << 6) | src->field)}, src->ext[s]), dst->ext[s]));
    }
    // Same register as source and destination.
    add(std::string("MOVE") + size_names[s] + " (A2)+,(A2)+", {static_cast<uint16_t>(move_size[s] | 0x04DA)});
  }
  // MOVEA.W / .L into A5 (the word sign-extends).
  for (int s = 1; s < 3; ++s)
    for (const Ea* src : {&EA_D, &EA_A, &EA_IND, &EA_POSTINC, &EA_DISP, &EA_ABSW, &EA_ABSL, &EA_IMM})
      add(std::string("MOVEA") + size_names[s] + " " + src->name + ",A5",
          cat({static_cast<uint16_t>(move_size[s] | 0x0A40 | src->field)}, src->ext[s]));
  add("MOVEA.W A5,A5", {0x3A4D});
  add("MOVEQ #-128,D0", {0x7080});
  add("MOVEQ #0,D7", {0x7E00});
  add("MOVEQ #127,D1", {0x727F});

  // ADDQ / SUBQ to Dn (each size, 8 and 1) and to An.
  for (int sub = 0; sub < 2; ++sub) {
    const char* name = sub ? "SUBQ" : "ADDQ";
    for (int s = 0; s < 3; ++s)
      for (int q : {0, 1, 5})
        add(std::string(name) + size_names[s] + " #" + std::to_string(q ? q : 8) + ",D3",
            {static_cast<uint16_t>(0x5000 | (q << 9) | (sub << 8) | (s << 6) | 0x03)});
    for (int s = 1; s < 3; ++s)
      for (int reg : {2, 7})
        add(std::string(name) + size_names[s] + " #2,A" + std::to_string(reg),
            {static_cast<uint16_t>(0x5400 | (sub << 8) | (s << 6) | 0x08 | reg)});
  }

  // ADD, SUB, CMP, AND, OR from Dn or an immediate into D6; D6 to D6 too.
  const std::pair<const char*, uint16_t> alu[] = {
      {"ADD", 0xD000}, {"SUB", 0x9000}, {"CMP", 0xB000}, {"AND", 0xC000}, {"OR", 0x8000}};
  for (const auto& [name, base] : alu)
    for (int s = 0; s < 3; ++s) {
      add(std::string(name) + size_names[s] + " D3,D6", {static_cast<uint16_t>(base | 0x0C00 | (s << 6) | 0x03)});
      add(std::string(name) + size_names[s] + " D6,D6", {static_cast<uint16_t>(base | 0x0C00 | (s << 6) | 0x06)});
      add(std::string(name) + size_names[s] + " #imm,D6",
          cat({static_cast<uint16_t>(base | 0x0C00 | (s << 6) | 0x3C)}, EA_IMM.ext[s]));
    }

  for (int s = 0; s < 3; ++s) {
    for (const Ea* ea : {&EA_D, &EA_IND, &EA_DISP, &EA_ABSW}) {
      add(std::string("TST") + size_names[s] + " " + ea->name, cat({static_cast<uint16_t>(0x4A00 | (s << 6) | ea->field)}, ea->ext[s]));
      add(std::string("CLR") + size_names[s] + " " + ea->name, cat({static_cast<uint16_t>(0x4200 | (s << 6) | ea->field)}, ea->ext[s]));
    }
    for (const Ea* ea : {&EA_D, &EA_DISP, &EA_ABSW})
      add(std::string("CMPI") + size_names[s] + " #imm," + ea->name,
          cat(cat({static_cast<uint16_t>(0x0C00 | (s << 6) | ea->field)}, EA_IMM.ext[s]), ea->ext[s]));
  }

  for (const Ea* ea : {&EA_D, &EA_IND, &EA_DISP, &EA_ABSW})
    for (uint16_t bit : {0x0003, 0x0007, 0x001F, 0x0021})
      add(std::string("BTST #") + std::to_string(bit) + "," + ea->name, cat({static_cast<uint16_t>(0x0800 | ea->field), bit}, ea->ext[0]));

  for (const Ea* ea : {&EA_IND, &EA_DISP, &EA_ABSW, &EA_ABSL, &EA_PCDISP})
    add(std::string("LEA ") + ea->name + ",A6", cat({static_cast<uint16_t>(0x4DC0 | ea->field)}, ea->ext[2]));

  // MOVEM to -(An) and from (An)+, with the base register in the list.
  add("MOVEM.L D0-D3/A7,-(A7)", {0x48E7, 0xF001});
  add("MOVEM.W D1/A3/A6,-(A3)", {0x48A3, 0x4012});
  add("MOVEM.L A0-A3/D7,-(A0)", {0x48E0, 0x01F0});
  add("MOVEM.L (A7)+,D0-D3", {0x4CDF, 0x000F});
  add("MOVEM.W (A2)+,D0/A2/A5", {0x4C9A, 0x2401});
  add("MOVEM.L (A1)+,D0-D7/A0-A6", {0x4CD9, 0x7FFF});
  add("MOVEM.W (A7)+,nothing", {0x4C9F, 0x0000});

  // Branches: every condition (the states cover all flag combinations).
  for (int cond = 2; cond < 16; ++cond) {
    add("Bcc.S cond " + std::to_string(cond), {static_cast<uint16_t>(0x6010 | (cond << 8))});
    add("Bcc.W back, cond " + std::to_string(cond), {static_cast<uint16_t>(0x6000 | (cond << 8)), 0xFF00});
    add("DBcc D2, cond " + std::to_string(cond), {static_cast<uint16_t>(0x50CA | (cond << 8)), 0xFFFA});
  }
  add("Bcc.L", {0x66FF, 0x0001, 0x0000});
  add("BRA.S", {0x60FE});
  add("BRA.W", {0x6000, 0x7FF0});
  add("BSR.S", {0x6120});
  add("BSR.W", {0x6100, 0x8000});
  for (int reg : {0, 2, 7}) {
    add("DBF D" + std::to_string(reg), {static_cast<uint16_t>(0x51C8 | reg), 0xFFFA});
    add("DBT D" + std::to_string(reg), {static_cast<uint16_t>(0x50C8 | reg), 0xFFFA});
  }
  add("RTS", {0x4E75});
  add("JSR abs.W", {0x4EB8, 0x8000});
  add("JSR abs.L", {0x4EB9, 0x0012, 0x3456});
  add("JSR d16(PC)", {0x4EBA, 0xFFFE});
  add("JMP abs.W", {0x4EF8, 0x0400});
  add("JMP abs.L", {0x4EF9, 0x00FF, 0x0100});
  add("JMP d16(PC)", {0x4EFA, 0x0010});

  // Immediate shifts of D4: AS and LS, both directions, each size, counts 1, 3, 8.
  for (int type = 0; type < 2; ++type)
    for (int left = 0; left < 2; ++left)
      for (int s = 0; s < 3; ++s)
        for (int count : {1, 3, 0})
          add(std::string(type ? "LS" : "AS") + (left ? "L" : "R") + size_names[s] + " #" +
                  std::to_string(count ? count : 8) + ",D4",
              {static_cast<uint16_t>(0xE004 | (count << 9) | (left << 8) | (s << 6) | (type << 3))});
  return out;
}

// Operand states: data registers from a list of edge values (rotated per
// state), address registers into work RAM, and a status register from a
// list that covers every N Z V C combination over the states.
constexpr int STATES = 16;

void load_state(CpuBlock* c, int state) {
  static constexpr uint32_t values[] = {0x00000000, 0x00000080, 0x0000007F, 0x0000FFFF, 0x00008000,
                                        0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x12345678, 0x00000001,
                                        0xFFFF8001, 0x0000FF00};
  *c = CpuBlock{};
  for (int i = 0; i < 8; ++i) c->d[i] = values[(i + state) % std::size(values)];
  for (int i = 0; i < 7; ++i) c->a[i] = 0xFF1000 + static_cast<uint32_t>(i) * 0x40 + static_cast<uint32_t>(state & 1);
  c->a[7] = 0xFF8000 - static_cast<uint32_t>(state) * 4;
  c->usp = 0xFF6000;
  c->sr = static_cast<uint16_t>(0x2700 | (state & 15) | ((state & 4) ? SR_X : 0));
  c->pc = CODE;
}

struct Outcome {
  CpuBlock cpu;
  uint32_t next;
  std::vector<RecordingEnv::Access> log;
  std::map<uint32_t, uint8_t> memory;
  std::vector<uint32_t> targets;
};

bool same_cpu(const CpuBlock& a, const CpuBlock& b) {
  return std::memcmp(a.d, b.d, sizeof a.d) == 0 && std::memcmp(a.a, b.a, sizeof a.a) == 0 && a.sr == b.sr &&
         a.usp == b.usp;
}

std::vector<uint32_t> targets_now() {
  std::vector<uint32_t> t;
  for (uint32_t i = 0; i < interp_target_count(); ++i) t.push_back(interp_target_at(i));
  return t;
}

template <class Run>
Outcome run_recorded(const Words& words, int state, Run&& run) {
  CpuBlock cpu;
  load_state(&cpu, state);
  RecordingEnv env;
  env.regs = &cpu;
  for (size_t i = 0; i < words.size(); ++i) env.set(CODE + 2 * static_cast<uint32_t>(i), 2, words[i]);
  const auto code = env.memory;
  InterpInsn in{};
  interp_decode_with([&env](uint32_t a) { return env.fetch16(a); }, CODE, &in);
  interp_targets_clear();
  Outcome o{};
  o.next = run(env, in) & 0xFFFFFF;
  o.cpu = cpu;
  o.log = env.log;
  o.memory = env.memory;
  o.targets = targets_now();
  return o;
}

class FastPathTest : public FlatMachine {
 protected:
  void put_words(uint32_t address, const Words& words) {
    for (uint16_t w : words) {
      env.write16(address, w);
      address += 2;
    }
  }
};

TEST_F(FastPathTest, EveryFastFormDoesWhatTheGenericHandlerDoes) {
  std::vector<bool> used(interp_fast::H_COUNT, false);
  for (const Case& k : cases()) {
    InterpInsn in{};
    {
      RecordingEnv probe;
      for (size_t i = 0; i < k.words.size(); ++i) probe.set(CODE + 2 * static_cast<uint32_t>(i), 2, k.words[i]);
      interp_decode_with([&probe](uint32_t a) { return probe.fetch16(a); }, CODE, &in);
    }
    ASSERT_EQ(in.word_count, static_cast<int>(k.words.size())) << k.name;
    const int fast = interp_fast::select_fast(in);
    ASSERT_GE(fast, 0) << k.name << " has no fast form";
    used[static_cast<size_t>(fast)] = true;
    for (int state = 0; state < STATES; ++state) {
      const Outcome want = run_recorded(k.words, state, [](RecordingEnv& env, const InterpInsn& insn) {
        uint32_t next = 0;
        interp_an_dest_written = false;
        EXPECT_EQ(recording_generic(env, insn, &next), 0);
        EXPECT_FALSE(interp_an_dest_written);
        return next;
      });
      const Outcome got = run_recorded(k.words, state, [fast](RecordingEnv& env, const InterpInsn& insn) {
        return interp_fast::TABLE<RecordingEnv>[static_cast<size_t>(fast)](env, insn);
      });
      const std::string where = k.name + ", state " + std::to_string(state);
      EXPECT_TRUE(same_cpu(got.cpu, want.cpu)) << where;
      EXPECT_EQ(got.cpu.sr, want.cpu.sr) << where;
      EXPECT_EQ(got.next, want.next) << where;
      EXPECT_TRUE(got.log == want.log) << where;
      EXPECT_TRUE(got.memory == want.memory) << where;
      EXPECT_EQ(got.targets, want.targets) << where;

      // The same step through a run loop over flat memory: the cached entry
      // picks the fast form and the step charges the record's cycles.
      load_state(&cpu, state);
      for (const auto& a : want.log)
        for (int i = 0; i < a.bytes; ++i) {
          const uint32_t address = (a.address + static_cast<uint32_t>(i)) & 0xFFFFFF;
          memory()[address] = RecordingEnv::pattern(address);
        }
      put_words(CODE, k.words);
      interp_targets_clear();
      const uint64_t cycles_before = env.cycles;
      ASSERT_EQ(interp_step_on(env), INTERP_STATUS_OK) << where;
      EXPECT_EQ(env.cycles - cycles_before, static_cast<uint64_t>(interp_cycles(&in))) << where;
      EXPECT_TRUE(same_cpu(cpu, want.cpu)) << where << " (run loop)";
      EXPECT_EQ(cpu.pc, want.next) << where << " (run loop)";
      for (const auto& [address, value] : want.memory)
        EXPECT_EQ(memory()[address], value) << where << " (run loop) at " << std::hex << address;
      for (const auto& a : want.log)
        for (int i = 0; i < a.bytes; ++i) memory()[(a.address + static_cast<uint32_t>(i)) & 0xFFFFFF] = 0;
    }
  }
  for (int h = 0; h < interp_fast::H_COUNT; ++h) EXPECT_TRUE(used[static_cast<size_t>(h)]) << "fast handler " << h << " untested";
}

TEST_F(FastPathTest, CondTableAgreesWithTheSharedConditionTest) {
  for (int cond = 0; cond < 16; ++cond)
    for (int nzvc = 0; nzvc < 16; ++nzvc)
      EXPECT_EQ(interp_fast::cond_holds(static_cast<uint16_t>(0x2700 | nzvc), static_cast<uint16_t>(cond << 8)),
                m68k_cond_true(static_cast<uint16_t>(nzvc), cond))
          << cond << " " << nzvc;
}

TEST_F(FastPathTest, FormsWithoutAFastHandlerStayWithTheGenericOne) {
  struct Miss {
    const char* name;
    Words words;
  };
  const Miss misses[] = {
      {"MOVE.W d8(A0,D1),D0", {0x3030, 0x1000}},
      {"MOVEA.B (an encoding the 68000 lacks)", {0x1048}},
      {"ADD.W D0,(A1) (to memory)", {0xD351}},
      {"ADDQ.B #1,A0 (not a 68000 encoding)", {0x5208}},
      {"ADD.W A1,D0", {0xD049}},
      {"BTST D1,D0 (dynamic)", {0x0300}},
      {"LSL.W D1,D0 (count in a register)", {0xE368}},
      {"ROL.W #1,D0", {0xE358}},
      {"LSL.W (A0) (memory form)", {0xE3D0}},
      {"JSR (A0)", {0x4E90}},
      {"MOVEM.L D0-D1,(A0)", {0x48D0, 0x0003}},
      {"RTE", {0x4E73}},
  };
  for (const Miss& m : misses) {
    put_words(CODE, m.words);
    EXPECT_LT(interp_fast::select_fast(decode(CODE)), 0) << m.name;
  }
}

TEST_F(FastPathTest, CachedInstructionsLongerThanFourWordsNoticeAChangedLastWord) {
  // MOVE.L #imm,abs.L is five words; only the last one changes between runs.
  for (uint16_t low : {uint16_t{0x2000}, uint16_t{0x2010}}) {
    put(CODE, {0x23FC, 0x1234, 0x5678, 0x00FF, low, 0x4E75});
    cpu.a[7] = 0xFF8000;
    env.write32(cpu.a[7], 0x5000);
    ASSERT_EQ(interp_run_call_on(env, CODE, nullptr), INTERP_STATUS_OK);
    EXPECT_EQ(env.read32(0xFF0000 | low), 0x12345678u) << std::hex << low;
  }
  EXPECT_EQ(env.read32(0xFF2000), 0x12345678u);
}


// What the decoded-instruction cache keeps beside a record must not change
// what a run does: the ranges, the coverage and nested runs.
TEST_F(FastPathTest, CachedEntriesKeepTheRangeCoverageAndNestingRules) {
  // Work RAM code cached by a capsule is still refused as a handler.
  put(0xFF0200, {0x7001, 0x4E75});  // MOVEQ #1,D0 ; RTS
  cpu.a[7] = 0xFF8000;
  env.write32(cpu.a[7], 0x5000);
  ASSERT_EQ(interp_run_ram_on(env, 0xFF0200, nullptr), INTERP_STATUS_OK);
  interp_bad_pc = 0;
  EXPECT_EQ(interp_run_irq_on(env, 0xFF0200), INTERP_STATUS_OUT_OF_RANGE);
  EXPECT_EQ(interp_bad_pc, 0xFF0200u);

  // A discarded bitmap is marked again by instructions already cached.
  put(0x3000, {0x7001, 0x4E75});
  env.write32(cpu.a[7], 0x5000);
  ASSERT_EQ(interp_run_call_on(env, 0x3000, nullptr), INTERP_STATUS_OK);
  interp_coverage_discard();
  ASSERT_EQ(interp_run_call_on(env, 0x3000, nullptr), INTERP_STATUS_OK);
  FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(m68k_interp_write_coverage(f), 1);
  std::fclose(f);

  // A nested run (another waits at a yield) loops on its own one-entry cache.
  put(0x3100, {0x7202,          // MOVEQ #2,D1
               0x5240,          // ADDQ.W #1,D0
               0x51C9, 0xFFFC,  // DBF D1,ADDQ
               0x4E73});        // RTE
  cpu.d[0] = 0;
  interp_active_runs = 1;
  const int status = interp_run_irq_on(env, 0x3100);
  interp_active_runs = 0;
  EXPECT_EQ(status, INTERP_STATUS_OK);
  EXPECT_EQ(cpu.d[0], 3u);
  EXPECT_EQ(cpu.d[1] & 0xFFFF, 0xFFFFu);
}

}  // namespace VXM_TEST_FILE
}  // namespace
