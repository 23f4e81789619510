// The handlers fixed to an operand size and addressing mode must do exactly
// what the handler of the record's kind does: same registers, same next PC,
// same result, and the same operand accesses in the same order.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "m68k_core.h"

namespace {

// Memory that answers every read with a value derived from the address and
// records every access.
struct RecordingEnv {
  struct Access {
    char kind;  // 'r' or 'w'
    uint8_t bytes;
    uint32_t address;
    uint32_t value;
    bool operator==(const Access&) const = default;
  };
  CpuBlock regs{};
  std::vector<Access> log;

  static uint32_t pattern(uint32_t a) {
    uint32_t x = (a & 0xFFFFFF) * 0x9E3779B1u;
    return x ^ (x >> 15);
  }
  CpuBlock& cpu() { return regs; }
  uint32_t read(uint8_t bytes, uint32_t a) {
    const uint32_t v = bytes == 4 ? pattern(a) : pattern(a) & (bytes == 2 ? 0xFFFF : 0xFF);
    log.push_back({'r', bytes, a, v});
    return v;
  }
  uint32_t read8(uint32_t a) { return read(1, a); }
  uint32_t read16(uint32_t a) { return read(2, a); }
  uint32_t read32(uint32_t a) { return read(4, a); }
  void write8(uint32_t a, uint32_t v) { log.push_back({'w', 1, a, v}); }
  void write16(uint32_t a, uint32_t v) { log.push_back({'w', 2, a, v}); }
  void write32(uint32_t a, uint32_t v) { log.push_back({'w', 4, a, v}); }
  uint16_t fetch16(uint32_t a) { return static_cast<uint16_t>(pattern(a ^ 0x5A5A5A)); }
};

struct Outcome {
  CpuBlock cpu;
  std::vector<RecordingEnv::Access> log;
  uint32_t next_pc;
  int result;
  bool an_dest_written;
  uint32_t bad_pc;
  uint16_t bad_opcode;
  std::vector<uint32_t> targets;
};

Outcome run(InterpHandler<RecordingEnv> handler, const InterpInsn& in, const CpuBlock& start) {
  RecordingEnv env;
  env.regs = start;
  interp_an_dest_written = false;
  interp_bad_pc = 0;
  interp_bad_opcode = 0;
  interp_targets_clear();
  Outcome o{};
  o.next_pc = 0xDEADBEEF;
  o.result = handler(env, in, &o.next_pc);
  o.cpu = env.regs;
  o.log = env.log;
  o.an_dest_written = interp_an_dest_written;
  o.bad_pc = interp_bad_pc;
  o.bad_opcode = interp_bad_opcode;
  for (uint32_t i = 0; i < interp_target_count(); ++i) o.targets.push_back(interp_target_at(i));
  return o;
}

bool same_cpu(const CpuBlock& a, const CpuBlock& b) {
  return std::memcmp(a.d, b.d, sizeof a.d) == 0 && std::memcmp(a.a, b.a, sizeof a.a) == 0 && a.sr == b.sr &&
         a.pc == b.pc && a.usp == b.usp;
}

TEST(SpecialisedHandlerTest, AgreesWithTheKindHandlerOnEveryOpcodeWord) {
  // Register states: small values, values near the sign and carry edges, and
  // a mixed set; each with a different condition-code byte.
  struct State {
    uint32_t d_base, a_base;
    uint16_t sr;
  };
  const State states[] = {
      {0x00000003, 0x00FF8000, 0x2700},
      {0x7FFFFFFF, 0x00FF0002, 0x271F},
      {0x80008081, 0x00001001, 0x2704},
      {0xFFFFFFFF, 0xFFFFFFFE, 0x2711},
  };
  const uint32_t at = 0x00012340;
  uint32_t specialised = 0;
  for (uint32_t op = 0; op < 0x10000; ++op) {
    InterpInsn in{};
    interp_decode_with(
        [op](uint32_t a) {
          return a == at ? static_cast<uint16_t>(op) : static_cast<uint16_t>(RecordingEnv::pattern(a * 7 + op));
        },
        at, &in);
    const InterpHandler<RecordingEnv> chosen = interp_select_handler<RecordingEnv>(in);
    const InterpHandler<RecordingEnv> generic = interp_handler<RecordingEnv>(in);
    if (chosen == generic) continue;
    ++specialised;
    for (const State& s : states) {
      CpuBlock start{};
      for (int r = 0; r < 8; ++r) {
        start.d[r] = s.d_base * (r + 1) + static_cast<uint32_t>(r);
        start.a[r] = s.a_base + 0x100u * static_cast<uint32_t>(r) + static_cast<uint32_t>(r & 1);
      }
      start.sr = s.sr;
      start.pc = at;
      start.usp = 0x00FFFE00;
      const Outcome want = run(generic, in, start);
      const Outcome got = run(chosen, in, start);
      ASSERT_TRUE(same_cpu(want.cpu, got.cpu)) << std::hex << "opcode $" << op << " sr $" << s.sr;
      ASSERT_EQ(want.log, got.log) << std::hex << "opcode $" << op << " sr $" << s.sr;
      ASSERT_EQ(want.next_pc, got.next_pc) << std::hex << "opcode $" << op;
      ASSERT_EQ(want.result, got.result) << std::hex << "opcode $" << op;
      ASSERT_EQ(want.an_dest_written, got.an_dest_written) << std::hex << "opcode $" << op;
      ASSERT_EQ(want.bad_pc, got.bad_pc) << std::hex << "opcode $" << op;
      ASSERT_EQ(want.bad_opcode, got.bad_opcode) << std::hex << "opcode $" << op;
      ASSERT_EQ(want.targets, got.targets) << std::hex << "opcode $" << op;
    }
  }
  // The comparison means something only if the frequent forms are specialised.
  EXPECT_GT(specialised, 20000u);
}

TEST(SpecialisedHandlerTest, ConditionTableMatchesTheSharedConditionTest) {
  for (int cond = 0; cond < 16; ++cond)
    for (uint32_t sr = 0; sr < 0x10000; sr += 0x7) // every low nibble, many upper bytes
      ASSERT_EQ(interp_test_cond(static_cast<uint16_t>(sr), cond), m68k_cond_true(static_cast<uint16_t>(sr), cond))
          << "cond " << cond << " sr " << sr;
}

}  // namespace
