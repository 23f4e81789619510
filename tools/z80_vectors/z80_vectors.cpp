// z80_vectors: runs single-instruction Z80 vector files against the core.
//
// Usage: z80_vectors FILE.tsv [FILE.tsv ...]
// Each test line sets up a flat 64 KB memory, registers and port answers,
// runs one z80_step, then again as one z80_run instruction with the memory as
// the fast page, and compares registers, memory, port writes and T-states.
// Prints one line per failing test and a final "N passed, N failed";
// exits 0 only when nothing failed (2 on unreadable or malformed input).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "runtime/hardware/z80/z80.h"

namespace {

// Register order of the vector format.
enum RegIndex {
  // Order of the register column and the index into before, after and REG_NAMES. The alternate
  // pairs are one 16-bit value each, while the main set is split into bytes.
  R_PC, R_SP, R_A, R_F, R_B, R_C, R_D, R_E, R_H, R_L, R_I, R_R, R_IX, R_IY, R_WZ,
  R_AF_, R_BC_, R_DE_, R_HL_, R_IM, R_IFF1, R_IFF2, R_COUNT
};
// Indexed by RegIndex, so it must keep the same order.
const char* const REG_NAMES[R_COUNT] = {"pc", "sp", "a",  "f",  "b",  "c",   "d",   "e",   "h",    "l",    "i",
                                        "r",  "ix", "iy", "wz", "af'", "bc'", "de'", "hl'", "im", "iff1", "iff2"};

struct MemByte {
  uint16_t address;
  uint8_t value;
};

struct PortAccess {
  uint8_t port;  // low 8 bits: what the core hands its callbacks
  uint8_t value;
};

// One parsed line: registers before and after, memory to load and to check, answers for port
// reads, expected port writes in order, expected T-states, F bits to ignore, and whether IFF1 is
// ignored.
struct VectorTest {
  std::string name;
  uint32_t before[R_COUNT];
  uint32_t after[R_COUNT];
  std::vector<MemByte> mem_before;
  std::vector<MemByte> mem_after;
  std::vector<PortAccess> reads;
  std::vector<PortAccess> writes;
  uint64_t cycles;
  uint8_t flag_ignore;
  bool ignore_iff1;
};

// The flat test machine behind the callbacks.
struct TestBus {
  uint8_t mem[0x10000];
  bool listed[0x10000];  // addresses the test names; writes elsewhere are faults
  // The running test, which the port-read callback searches for answers.
  const VectorTest* test;
  // Port writes in the order the core made them.
  std::vector<PortAccess> writes;
  // Callback messages, appended to the test's diff.
  std::vector<std::string> faults;
};

// Reads are unchecked; bytes the test does not list read as zero after run_test clears memory.
uint8_t bus_read(void* user, uint16_t address) { return static_cast<TestBus*>(user)->mem[address]; }

// Logs a fault for a write to any address not in the initial memory list, but still stores the
// byte so the final memory check sees it too.
void bus_write(void* user, uint16_t address, uint8_t value) {
  auto* bus = static_cast<TestBus*>(user);
  if (!bus->listed[address]) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "write to unlisted %04X=%02X", address, value);
    bus->faults.emplace_back(buf);
  }
  bus->mem[address] = value;
}

// Answers with the first matching entry, so a port listed twice always returns its first value. An
// unlisted port logs a fault and reads FF.
uint8_t port_read(Z80State* z80, uint8_t port) {
  auto* bus = static_cast<TestBus*>(z80->user);
  for (const PortAccess& p : bus->test->reads)
    if (p.port == port) return p.value;
  char buf[64];
  std::snprintf(buf, sizeof buf, "unexpected read of port %02X", port);
  bus->faults.emplace_back(buf);
  return 0xFF;
}

// Every write is kept, then compared by count and in order against the test's list.
void port_write(Z80State* z80, uint8_t port, uint8_t value) {
  static_cast<TestBus*>(z80->user)->writes.push_back({port, value});
}

// The whole string must be hex, up to 8 digits so it fits uint32_t; an empty string fails.
bool parse_hex(const std::string& text, uint32_t* out) {
  if (text.empty() || text.size() > 8) return false;
  char* end = nullptr;
  unsigned long v = std::strtoul(text.c_str(), &end, 16);
  if (*end != '\0') return false;
  *out = static_cast<uint32_t>(v);
  return true;
}

// Keeps empty fields, including a trailing one, so "a\t\tb" gives three fields and a line ending
// in a tab gives one extra. The field-count check in parse_line depends on this.
std::vector<std::string> split(const std::string& text, char sep) {
  std::vector<std::string> parts;
  std::string cur;
  for (char ch : text) {
    if (ch == sep) {
      parts.push_back(cur);
      cur.clear();
    } else {
      cur.push_back(ch);
    }
  }
  parts.push_back(cur);
  return parts;
}

std::vector<std::string> words(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// Exactly R_COUNT (22) hex words; fewer or more fail.
bool parse_regs(const std::string& text, uint32_t* regs) {
  std::vector<std::string> w = words(text);
  if (w.size() != R_COUNT) return false;
  for (int k = 0; k < R_COUNT; ++k)
    if (!parse_hex(w[k], &regs[k])) return false;
  return true;
}

// "-" marks an empty list. Each word is ADDRESS=BYTE in hex, and addresses above FFFF or values
// above FF fail.
bool parse_mem(const std::string& text, std::vector<MemByte>* out) {
  if (text == "-") return true;
  for (const std::string& w : words(text)) {
    size_t eq = w.find('=');
    uint32_t a, v;
    if (eq == std::string::npos || !parse_hex(w.substr(0, eq), &a) || !parse_hex(w.substr(eq + 1), &v) ||
        a > 0xFFFF || v > 0xFF)
      return false;
    out->push_back({static_cast<uint16_t>(a), static_cast<uint8_t>(v)});
  }
  return true;
}

// Each word is r or w, a hex port, '=' and a byte. "rFE=1F" answers reads of port FE with 1F, and
// "wFE=07" expects a write of 07. The port is cut to its low 8 bits to match the callbacks, so
// "r12FE=00" becomes port FE.
bool parse_ports(const std::string& text, VectorTest* t) {
  if (text == "-") return true;
  for (const std::string& w : words(text)) {
    size_t eq = w.find('=');
    uint32_t port, v;
    if (w.size() < 2 || eq == std::string::npos || (w[0] != 'r' && w[0] != 'w') ||
        !parse_hex(w.substr(1, eq - 1), &port) || !parse_hex(w.substr(eq + 1), &v) || v > 0xFF)
      return false;
    PortAccess p{static_cast<uint8_t>(port), static_cast<uint8_t>(v)};
    (w[0] == 'r' ? t->reads : t->writes).push_back(p);
  }
  return true;
}

// Nine tab-separated fields: name, registers before, memory before, ports, registers after, memory
// after, decimal T-states, hex F mask and a notes field.
bool parse_line(const std::string& line, VectorTest* t) {
  std::vector<std::string> f = split(line, '\t');
  if (f.size() != 9) return false;
  t->name = f[0];
  uint32_t mask;
  if (!parse_regs(f[1], t->before) || !parse_mem(f[2], &t->mem_before) || !parse_ports(f[3], t) ||
      !parse_regs(f[4], t->after) || !parse_mem(f[5], &t->mem_after) || !parse_hex(f[7], &mask))
    return false;
  // The T-state field is decimal.
  char* end = nullptr;
  t->cycles = std::strtoull(f[6].c_str(), &end, 10);
  // Without the empty check, an empty field would parse as 0 with end already at the terminator.
  if (f[6].empty() || *end != '\0') return false;
  // Only the low byte of the mask applies, since F is one byte.
  t->flag_ignore = static_cast<uint8_t>(mask);
  // Any mention of "iff1" in the notes field skips the IFF1 comparison.
  t->ignore_iff1 = f[8].find("iff1") != std::string::npos;
  return true;
}

// A and F are set together through z80_set_af, and each alternate pair is split into its high and
// low byte. Any nonzero iff1 or iff2 value sets that flag.
void load_regs(Z80State* z, const uint32_t* r) {
  z->pc = static_cast<uint16_t>(r[R_PC]);
  z->sp = static_cast<uint16_t>(r[R_SP]);
  // A goes in the high byte and F is masked to the low byte: A=12, F=34 gives 1234.
  z80_set_af(z, static_cast<uint16_t>(r[R_A] << 8 | (r[R_F] & 0xFF)));
  z->b = static_cast<uint8_t>(r[R_B]);
  z->c = static_cast<uint8_t>(r[R_C]);
  z->d = static_cast<uint8_t>(r[R_D]);
  z->e = static_cast<uint8_t>(r[R_E]);
  z->h = static_cast<uint8_t>(r[R_H]);
  z->l = static_cast<uint8_t>(r[R_L]);
  z->i = static_cast<uint8_t>(r[R_I]);
  z->r = static_cast<uint8_t>(r[R_R]);
  z->ix = static_cast<uint16_t>(r[R_IX]);
  z->iy = static_cast<uint16_t>(r[R_IY]);
  z->wz = static_cast<uint16_t>(r[R_WZ]);
  z->a_ = static_cast<uint8_t>(r[R_AF_] >> 8);
  z->f_ = static_cast<uint8_t>(r[R_AF_]);
  z->b_ = static_cast<uint8_t>(r[R_BC_] >> 8);
  z->c_ = static_cast<uint8_t>(r[R_BC_]);
  z->d_ = static_cast<uint8_t>(r[R_DE_] >> 8);
  z->e_ = static_cast<uint8_t>(r[R_DE_]);
  z->h_ = static_cast<uint8_t>(r[R_HL_] >> 8);
  z->l_ = static_cast<uint8_t>(r[R_HL_]);
  z->interrupt_mode = static_cast<uint8_t>(r[R_IM]);
  z->irq_flags = static_cast<uint8_t>((r[R_IFF1] ? Z80_IFF1 : 0) | (r[R_IFF2] ? Z80_IFF2 : 0));
}

// Inverse of load_regs, in the same index order so results compare slot by slot. The IFF flags
// come back as 0 or 1.
void read_regs(const Z80State* z, uint32_t* r) {
  uint16_t af = z80_get_af(z);
  r[R_PC] = z->pc;
  r[R_SP] = z->sp;
  r[R_A] = af >> 8;
  r[R_F] = af & 0xFF;
  r[R_B] = z->b;
  r[R_C] = z->c;
  r[R_D] = z->d;
  r[R_E] = z->e;
  r[R_H] = z->h;
  r[R_L] = z->l;
  r[R_I] = z->i;
  r[R_R] = z->r;
  r[R_IX] = z->ix;
  r[R_IY] = z->iy;
  r[R_WZ] = z->wz;
  r[R_AF_] = static_cast<uint32_t>(z->a_ << 8 | z->f_);
  r[R_BC_] = static_cast<uint32_t>(z->b_ << 8 | z->c_);
  r[R_DE_] = static_cast<uint32_t>(z->d_ << 8 | z->e_);
  r[R_HL_] = static_cast<uint32_t>(z->h_ << 8 | z->l_);
  r[R_IM] = z->interrupt_mode;
  r[R_IFF1] = (z->irq_flags & Z80_IFF1) ? 1 : 0;
  r[R_IFF2] = (z->irq_flags & Z80_IFF2) ? 1 : 0;
}

// Runs one test, through the memory callbacks or with all 64 KB as the
// core's fast page (one z80_run instruction); returns the differences found
// (empty when it passed). Unlisted writes are caught by the callback run.
std::string run_test(TestBus* bus, const VectorTest& t, bool fast) {
  // Both arrays are reset on every run, so the fast run starts from the same memory as the
  // callback run and not from bytes the first run wrote.
  std::memset(bus->mem, 0, sizeof bus->mem);
  std::memset(bus->listed, 0, sizeof bus->listed);
  for (const MemByte& m : t.mem_before) {
    bus->mem[m.address] = m.value;
    bus->listed[m.address] = true;
  }
  bus->test = &t;
  bus->writes.clear();
  bus->faults.clear();

  Z80State z;
  z80_init(&z);
  z.read_byte = bus_read;
  z.write_byte = bus_write;
  z.port_in = port_read;
  z.port_out = port_write;
  z.user = bus;
  load_regs(&z, t.before);
  if (fast) {
    const Z80FastMem page{bus->mem, 0x10000, 0xFFFF};
    // Cycles start at 0, so after one instruction z.cycles is its T-state count.
    z.cycles = 0;
    z80_run(&z, &page, 1, nullptr);
  } else {
    z80_step(&z);
  }

  std::string diff;
  char buf[128];
  uint32_t got[R_COUNT];
  read_regs(&z, got);
  for (int k = 0; k < R_COUNT; ++k) {
    uint32_t want = t.after[k];
    uint32_t have = got[k];
    // Ignored F bits are cleared on both sides; e.g. mask 28 drops bits 3 and 5.
    if (k == R_F) {
      want &= ~static_cast<uint32_t>(t.flag_ignore);
      have &= ~static_cast<uint32_t>(t.flag_ignore);
    }
    // Only IFF1 can be skipped; IFF2 is always compared.
    if (k == R_IFF1 && t.ignore_iff1) continue;
    if (want != have) {
      std::snprintf(buf, sizeof buf, " %s=%X (want %X)", REG_NAMES[k], have, want);
      diff += buf;
    }
  }
  for (const MemByte& m : t.mem_after) {
    if (bus->mem[m.address] != m.value) {
      std::snprintf(buf, sizeof buf, " mem[%04X]=%02X (want %02X)", m.address, bus->mem[m.address], m.value);
      diff += buf;
    }
  }
  // A count mismatch reports only the counts. Otherwise each write's port and value are compared
  // position by position.
  if (bus->writes.size() != t.writes.size()) {
    std::snprintf(buf, sizeof buf, " port writes=%zu (want %zu)", bus->writes.size(), t.writes.size());
    diff += buf;
  } else {
    for (size_t k = 0; k < t.writes.size(); ++k) {
      if (bus->writes[k].port != t.writes[k].port || bus->writes[k].value != t.writes[k].value) {
        std::snprintf(buf, sizeof buf, " out(%02X)=%02X (want out(%02X)=%02X)", bus->writes[k].port,
                      bus->writes[k].value, t.writes[k].port, t.writes[k].value);
        diff += buf;
      }
    }
  }
  if (z.cycles != t.cycles) {
    std::snprintf(buf, sizeof buf, " cycles=%llu (want %llu)", static_cast<unsigned long long>(z.cycles),
                  static_cast<unsigned long long>(t.cycles));
    diff += buf;
  }
  // Callback faults (unlisted writes, unexpected port reads) are appended last.
  for (const std::string& fault : bus->faults) diff += " " + fault;
  return diff;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s FILE.tsv [FILE.tsv ...]\n", argv[0]);
    return 2;
  }
  // Holds two 64 KB arrays; allocated once on the heap and reused for every test.
  auto* bus = new TestBus();
  long passed = 0;
  long failed = 0;
  bool bad_input = false;
  for (int a = 1; a < argc; ++a) {
    std::ifstream in(argv[a]);
    if (!in) {
      std::fprintf(stderr, "%s: cannot open\n", argv[a]);
      bad_input = true;
      continue;
    }
    std::string line;
    long line_no = 0;
    while (std::getline(in, line)) {
      ++line_no;
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty() || line[0] == '#') continue;
      // A new VectorTest for each line, since parse_mem and parse_ports append to its lists.
      VectorTest t;
      if (!parse_line(line, &t)) {
        std::fprintf(stderr, "%s:%ld: malformed test line\n", argv[a], line_no);
        bad_input = true;
        continue;
      }
      // Each test runs twice, through the callbacks and then through the fast page, and passes
      // only when both show no differences. Differences from the fast run are tagged.
      std::string diff = run_test(bus, t, false);
      const std::string fast_diff = run_test(bus, t, true);
      if (!fast_diff.empty()) diff += " [fast page]" + fast_diff;
      if (diff.empty()) {
        ++passed;
      } else {
        ++failed;
        std::printf("FAIL %s:%s\n", t.name.c_str(), diff.c_str());
      }
    }
  }
  delete bus;
  std::printf("%ld passed, %ld failed\n", passed, failed);
  // Any failed test gives 1 even when some input was also bad. 2 means every parsed test passed
  // but a file or line could not be read.
  if (failed) return 1;
  return bad_input ? 2 : 0;
}
