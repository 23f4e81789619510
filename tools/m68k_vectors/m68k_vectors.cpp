// Runs single-instruction 68000 test vectors through the interpreter over a
// flat 16 MB memory and reports every test whose final state differs.
// Usage: m68k_vectors FILE.tsv...
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "m68k_fast.h"
#include "m68k_flat.h"

namespace {

constexpr uint32_t MEMORY_SIZE = 0x1000000;

struct MemoryByte {
  uint32_t address;
  uint8_t value;
};

struct VectorTest {
  std::string name;
  uint32_t regs_before[19];
  std::vector<MemoryByte> memory_before;
  uint32_t regs_after[19];
  std::vector<MemoryByte> memory_after;
  uint32_t sr_ignore;
};

// Remembers every written address so that the memory can be cleaned after a
// test without clearing 16 MB.
struct LoggingEnv : InterpFlatEnv {
  std::vector<uint32_t>* written = nullptr;
  void write8(uint32_t a, uint32_t v) {
    written->push_back(a & 0xFFFFFF);
    InterpFlatEnv::write8(a, v);
  }
  void write16(uint32_t a, uint32_t v) {
    write8(a, v >> 8);
    write8(a + 1, v);
  }
  void write32(uint32_t a, uint32_t v) {
    write16(a, v >> 16);
    write16(a + 2, v);
  }
};

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(text);
  while (std::getline(in, part, separator)) parts.push_back(part);
  return parts;
}

bool parse_hex(const std::string& text, uint32_t* value) {
  if (text.empty() || text.size() > 8) return false;
  char* end = nullptr;
  const unsigned long v = std::strtoul(text.c_str(), &end, 16);
  if (*end != '\0') return false;
  *value = static_cast<uint32_t>(v);
  return true;
}

bool parse_registers(const std::string& field, uint32_t* regs) {
  std::istringstream in(field);
  std::string word;
  int count = 0;
  while (in >> word) {
    if (count == 19 || !parse_hex(word, &regs[count])) return false;
    ++count;
  }
  return count == 19;
}

bool parse_memory(const std::string& field, std::vector<MemoryByte>* bytes) {
  std::istringstream in(field);
  std::string pair;
  while (in >> pair) {
    const size_t eq = pair.find('=');
    uint32_t address, value;
    if (eq == std::string::npos || !parse_hex(pair.substr(0, eq), &address) ||
        !parse_hex(pair.substr(eq + 1), &value) || address >= MEMORY_SIZE || value > 0xFF)
      return false;
    bytes->push_back({address, static_cast<uint8_t>(value)});
  }
  return true;
}

bool parse_test(const std::string& line, VectorTest* test, std::string* error) {
  std::vector<std::string> fields = split(line, '\t');
  if (fields.size() != 6) {
    *error = "expected 6 tab-separated fields, found " + std::to_string(fields.size());
    return false;
  }
  test->name = fields[0];
  test->memory_before.clear();
  test->memory_after.clear();
  if (!parse_registers(fields[1], test->regs_before)) { *error = "bad initial registers"; return false; }
  if (!parse_memory(fields[2], &test->memory_before)) { *error = "bad initial memory"; return false; }
  if (!parse_registers(fields[3], test->regs_after)) { *error = "bad final registers"; return false; }
  if (!parse_memory(fields[4], &test->memory_after)) { *error = "bad final memory"; return false; }
  if (!parse_hex(fields[5], &test->sr_ignore)) { *error = "bad SR mask"; return false; }
  return true;
}

const char* const REGISTER_NAMES[19] = {"D0", "D1", "D2", "D3", "D4", "D5", "D6", "D7", "A0", "A1",
                                        "A2", "A3", "A4", "A5", "A6", "A7", "USP", "SR", "PC"};

void load_registers(CpuBlock* cpu, const uint32_t* regs) {
  for (int i = 0; i < 8; ++i) cpu->d[i] = regs[i];
  for (int i = 0; i < 8; ++i) cpu->a[i] = regs[8 + i];
  cpu->usp = regs[16];
  cpu->sr = static_cast<uint16_t>(regs[17]);
  cpu->pc = regs[18];
}

// Runs one test, through the per-kind handler or (fast_form) through the
// hand-written handler the run loops choose for the instruction; returns an
// empty string on success, else what differs. `written` collects the
// addresses the handler wrote; the caller cleans the memory afterwards.
std::string run_once(const VectorTest& test, uint8_t* memory, std::vector<uint32_t>* written, bool fast_form,
                     bool* has_fast_form) {
  for (const MemoryByte& b : test.memory_before) memory[b.address] = b.value;
  CpuBlock cpu{};
  load_registers(&cpu, test.regs_before);
  LoggingEnv env;
  env.regs = &cpu;
  env.memory = memory;
  env.written = written;
  InterpInsn insn;
  interp_decode_with([&env](uint32_t a) { return env.fetch16(a); }, cpu.pc, &insn);
  uint32_t next_pc = 0;
  std::string diff;
  char text[128];
  if (fast_form) {
    // The handler table over the logging memory, so that the fast form's
    // writes are seen (and cleaned) like the per-kind handler's.
    const int handler = interp_fast::select_fast(insn);
    *has_fast_form = handler >= 0;
    if (!*has_fast_form) return diff;
    next_pc = interp_fast::TABLE<LoggingEnv>[static_cast<size_t>(handler)](env, insn);
  } else {
    interp_an_dest_written = false;
    if (interp_execute_on(env, insn, &next_pc) != 0) {
      std::snprintf(text, sizeof text, " refused opcode %04X (kind %d)", insn.words[0], insn.kind);
      diff += text;
    } else if (interp_an_dest_written) {
      std::snprintf(text, sizeof text, " address-register destination refused");
      diff += text;
    }
  }
  cpu.pc = next_pc & 0xFFFFFF;
  const uint32_t got[19] = {cpu.d[0], cpu.d[1], cpu.d[2], cpu.d[3], cpu.d[4], cpu.d[5], cpu.d[6],
                            cpu.d[7], cpu.a[0], cpu.a[1], cpu.a[2], cpu.a[3], cpu.a[4], cpu.a[5],
                            cpu.a[6], cpu.a[7], cpu.usp, cpu.sr, cpu.pc};
  // In user state the reference machine's USP is the active stack pointer,
  // which this machine keeps in A7 alone (A7 is compared already).
  const bool user_state = (test.regs_after[17] & 0x2000) == 0;
  for (int i = 0; i < 19; ++i) {
    if (i == 16 && user_state) continue;
    uint32_t mask = 0xFFFFFFFF;
    if (i == 17) mask = ~test.sr_ignore & 0xFFFF;
    if ((got[i] & mask) != (test.regs_after[i] & mask)) {
      std::snprintf(text, sizeof text, " %s=%08X (expected %08X)", REGISTER_NAMES[i], got[i] & mask,
                    test.regs_after[i] & mask);
      diff += text;
    }
  }
  for (const MemoryByte& b : test.memory_after) {
    if (memory[b.address] != b.value) {
      std::snprintf(text, sizeof text, " [%06X]=%02X (expected %02X)", b.address, memory[b.address], b.value);
      diff += text;
    }
  }
  return diff;
}

// Puts back the all-zero memory every test starts from: the bytes the test
// loaded or expects and those the handler wrote. Memory a test lists
// neither before nor after is zero after it too, so a written byte left
// non-zero there is reported.
std::string clean_memory(const VectorTest& test, uint8_t* memory, std::vector<uint32_t>* written) {
  std::string diff;
  for (const MemoryByte& b : test.memory_before) memory[b.address] = 0;
  for (const MemoryByte& b : test.memory_after) memory[b.address] = 0;
  for (uint32_t a : *written) {
    if (memory[a] != 0) {
      char text[48];
      std::snprintf(text, sizeof text, " [%06X]=%02X (expected 00)", a, memory[a]);
      diff += text;
      memory[a] = 0;
    }
  }
  written->clear();
  return diff;
}

// Runs one test through the per-kind handler and, where the instruction has
// one, through its fast form as well, each from clean memory.
std::string run_test(const VectorTest& test, uint8_t* memory, std::vector<uint32_t>* written) {
  bool has_fast_form = false;
  std::string diff = run_once(test, memory, written, false, &has_fast_form);
  diff += clean_memory(test, memory, written);
  std::string fast = run_once(test, memory, written, true, &has_fast_form);
  fast += clean_memory(test, memory, written);
  if (!fast.empty()) diff += " [fast form]" + fast;
  return diff;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE.tsv...\n", argv[0]);
    return 2;
  }
  std::unique_ptr<uint8_t[]> memory(new uint8_t[MEMORY_SIZE]());
  std::vector<uint32_t> written;
  long passed = 0, failed = 0;
  VectorTest test;
  for (int i = 1; i < argc; ++i) {
    std::ifstream file(argv[i]);
    if (!file) {
      std::printf("%s: cannot open\n", argv[i]);
      ++failed;
      continue;
    }
    std::string line;
    long line_number = 0;
    while (std::getline(file, line)) {
      ++line_number;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      std::string error;
      if (!parse_test(line, &test, &error)) {
        std::printf("%s:%ld: %s\n", argv[i], line_number, error.c_str());
        ++failed;
        continue;
      }
      const std::string diff = run_test(test, memory.get(), &written);
      if (diff.empty()) {
        ++passed;
      } else {
        std::printf("%s:%s\n", test.name.c_str(), diff.c_str());
        ++failed;
      }
    }
  }
  std::printf("%ld passed, %ld failed\n", passed, failed);
  return failed == 0 ? 0 : 1;
}
