// Crash reports and the symbol table.
#include "crash_report.h"

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "machine.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/read_file.h"
#include "runtime/files/text_lines.h"

namespace {

// Each name is a heap copy owned by the table and freed in crash_report_clear_symbols.
struct Symbol {
  uint32_t address;
  char* name;
};

Symbol* g_symbols = nullptr;
int g_symbol_count = 0;
int g_symbol_capacity = 0;

// The last 64 block addresses from rdb_on_block. The index is the next slot to write, and the
// total counts every call.
uint32_t g_trail[64];
uint32_t g_trail_total = 0;
uint32_t g_trail_index = 0;

std::string g_log_path = "last_error.log";
bool g_log_enabled = true;

const char RULE[] = "=========================================================================";
static_assert(sizeof RULE - 1 == 73);

bool add_symbol(uint32_t address, const char* name, size_t len) {
  if (g_symbol_count == g_symbol_capacity) {
    // A table past any real listing's size is treated like memory running
    // out, before the count could overflow.
    if (g_symbol_capacity > (1 << 26)) return false;
    // Capacity doubles from 1024; the check above keeps the doubled value within int.
    int cap = g_symbol_capacity ? g_symbol_capacity * 2 : 1024;
    auto* grown = static_cast<Symbol*>(std::realloc(g_symbols, sizeof(Symbol) * static_cast<size_t>(cap)));
    // On failure the old table stays intact, and the loader stops adding.
    if (!grown) return false;
    g_symbols = grown;
    g_symbol_capacity = cap;
  }
  char* copy = static_cast<char*>(std::malloc(len + 1));
  if (!copy) return false;
  std::memcpy(copy, name, len);
  copy[len] = 0;
  g_symbols[g_symbol_count++] = {address, copy};
  return true;
}

// Nearest symbol at or below the address, or -1.
int nearest(uint32_t address) {
  // Upper-bound search: finds the first entry above the address, then steps back one. Among equal
  // addresses the last one wins, which after the stable sort is the later line in the file. With
  // entries $100 and $200, address $1FF gives index 0.
  int lo = 0, hi = g_symbol_count;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (g_symbols[mid].address <= address) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  return lo - 1;
}

}  // namespace

void crash_report_clear_symbols() {
  for (int i = 0; i < g_symbol_count; ++i) std::free(g_symbols[i].name);
  std::free(g_symbols);
  g_symbols = nullptr;
  g_symbol_count = 0;
  g_symbol_capacity = 0;
}

int crash_report_load_symbols(const char* path) {
  // Each load replaces the previous table. A null path leaves it empty and returns 0.
  crash_report_clear_symbols();
  if (!path) return 0;
  // The table is optional: only a file that is there and cannot be read says so.
  // Real tables are well under a megabyte; a far larger file is not read.
  FILE* f = file_open_optional("[crash_report]", path, false, size_t(64) << 20);
  if (!f) return 0;
  char line[512];
  // An over-long line is taken by its start; its tail is no line of its own.
  while (read_text_line(f, line, sizeof line, nullptr)) {
    const char* p = line;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p == 0 || *p == '#') continue;
    if (std::strncmp(p, "addr,", 5) == 0 || std::strncmp(p, "address,", 8) == 0) continue;
    const char* comma = std::strchr(p, ',');
    if (!comma) continue;
    char* end = nullptr;
    // The address is parsed as hex, so an 0x prefix is accepted. A parse of 0 is kept only when
    // the field starts with '0', which drops lines that do not begin with a hex digit.
    unsigned long value = std::strtoul(p, &end, 16);
    if (value == 0 && *p != '0') continue;
    const char* name = comma + 1;
    // The name runs to the next comma or line end with trailing blanks trimmed; blanks after the
    // comma are kept, and an empty name is skipped.
    const char* name_end = name;
    while (*name_end && *name_end != ',') ++name_end;
    while (name_end > name && (name_end[-1] == ' ' || name_end[-1] == '\t')) --name_end;
    if (name_end == name) continue;
    // A failed allocation ends the load but keeps and sorts what was read.
    if (!add_symbol(static_cast<uint32_t>(value), name, static_cast<size_t>(name_end - name))) break;
  }
  std::fclose(f);
  std::stable_sort(g_symbols, g_symbols + g_symbol_count,
                   [](const Symbol& a, const Symbol& b) { return a.address < b.address; });
  return g_symbol_count;
}

const char* crash_report_symbol_at(uint32_t address) {
  int i = nearest(address);
  // Names only addresses within 256 bytes past the nearest symbol; an address below the first
  // symbol gets null.
  if (i < 0 || address - g_symbols[i].address > 256) return nullptr;
  return g_symbols[i].name;
}

void crash_report_format_address(char* buffer, uint32_t address) {
  int i = nearest(address);
  if (i >= 0 && g_symbols[i].address == address) {
    std::snprintf(buffer, 128, "$%06X %s", address, g_symbols[i].name);
  } else if (i >= 0 && address - g_symbols[i].address <= 512) {
    std::snprintf(buffer, 128, "$%06X %s+%u", address, g_symbols[i].name, address - g_symbols[i].address);
  } else {
    std::snprintf(buffer, 128, "$%06X", address);
  }
}

void rdb_on_block(uint32_t address) {
  g_trail[g_trail_index] = address;
  // The index stays in 0..63 and always points at the oldest entry once the ring is full.
  g_trail_index = (g_trail_index + 1) % 64;
  g_trail_total += 1;
}

uint32_t crash_report_copy_trail(uint32_t* out, uint32_t capacity, uint32_t* total) {
  uint32_t have = g_trail_total < 64 ? g_trail_total : 64;
  uint32_t n = have < capacity ? have : capacity;
  // Copies oldest first. When capacity is below the number held, the oldest entries are returned.
  // With a total of 70 and index 6, the copy starts at slot 6.
  for (uint32_t i = 0; i < n; ++i) out[i] = g_trail[(g_trail_index + 64 - have + i) % 64];
  if (total) *total = g_trail_total;
  return n;
}

void crash_report_set_log_path(const char* path) {
  // Null stops only the file append; crash_report_write still prints to stderr.
  if (!path) {
    g_log_enabled = false;
    return;
  }
  g_log_enabled = true;
  g_log_path = path;
}

void crash_report_print(FILE* out, const char* reason, const CpuBlock* cpu, uint32_t address, int is_write,
                        uint64_t frame) {
  std::fprintf(out, "\n%s\n", RULE);
  std::fprintf(out, "  CRASH REPORT  frame=%" PRIu64 "  reason: %s\n", frame, reason ? reason : "(unspecified)");
  std::fprintf(out, "%s\n", RULE);
  std::fprintf(out, "  Last access: %s $%06X\n", is_write ? "WRITE" : "READ", address & 0xFFFFFF);
  if (cpu) {
    const uint32_t* d = cpu->d;
    const uint32_t* a = cpu->a;
    std::fprintf(out, "\n  Registers:\n");
    std::fprintf(out, "    D0=$%08X D1=$%08X D2=$%08X D3=$%08X\n", d[0], d[1], d[2], d[3]);
    std::fprintf(out, "    D4=$%08X D5=$%08X D6=$%08X D7=$%08X\n", d[4], d[5], d[6], d[7]);
    std::fprintf(out, "    A0=$%08X A1=$%08X A2=$%08X A3=$%08X\n", a[0], a[1], a[2], a[3]);
    std::fprintf(out, "    A4=$%08X A5=$%08X A6=$%08X A7=$%08X (SP)\n", a[4], a[5], a[6], a[7]);
    std::fprintf(out, "    SR=$%04X\n", cpu->sr);
  }
  // Without a CPU block, the machine's own A7 is walked.
  uint32_t a7 = cpu ? cpu->a[7] : g_machine.cpu.a[7];
  std::fprintf(out, "\n  Stack walk (A7=$%06X, scanning for return addresses):\n", a7 & 0xFFFFFF);
  int found = 0;
  const uint8_t* ram = g_machine.m68k_ram;
  // Steps j over 0..254 from A7 inside the 64 KiB RAM, stopping at its end or after 12 hits. Each
  // read is rounded down to a multiple of 4. A hit must be nonzero, not all ones and even, with
  // its low 24 bits in $200..$3FFFFF.
  for (uint32_t j = 0; j <= 254 && found < 12; j += 2) {
    uint32_t off = ((a7 & 0xFFFF) + j) & 0xFFFC;
    if ((a7 & 0xFFFF) + j > 0xFFFF || off + 3 > 0xFFFF) break;
    uint32_t v = (static_cast<uint32_t>(ram[off]) << 24) | (ram[off + 1] << 16) | (ram[off + 2] << 8) | ram[off + 3];
    uint32_t t = v & 0xFFFFFF;
    if (v == 0 || v == 0xFFFFFFFF || (v & 1) || t < 0x200 || t > 0x3FFFFF) continue;
    char name[128];
    crash_report_format_address(name, t);
    std::fprintf(out, "    [SP+$%03X] %s\n", j, name);
    ++found;
  }
  if (!found) std::fprintf(out, "    (no plausible return addresses found in top 256 bytes)\n");
  if (g_trail_total) {
    uint32_t have = g_trail_total < 64 ? g_trail_total : 64;
    std::fprintf(out, "\n  Recent execution trail (last %u of %u block transitions):\n", have, g_trail_total);
    for (uint32_t i = 0; i < have; ++i) {
      char name[128];
      crash_report_format_address(name, g_trail[(g_trail_index + 64 - have + i) % 64] & 0xFFFFFF);
      std::fprintf(out, "    [%2u] %s\n", i, name);
    }
  } else {
    std::fprintf(out, "\n  Recent execution trail: (empty \xE2\x80\x94 rdb_on_block hooks not firing;\n");
    std::fprintf(out, "                            regen with --reverse-debug to populate)\n");
  }
  std::fprintf(out, "\n  Symbol table: %d entries loaded%s\n", g_symbol_count,
               g_symbol_count == 0 ? "  (call crash_report_load_symbols at startup)" : "");
  std::fprintf(out, "%s\n", RULE);
}

void crash_report_write(const char* reason, const CpuBlock* cpu, uint32_t address, int is_write, uint64_t frame) {
  // Stderr gets the report first and is flushed, so it survives a failed file open.
  crash_report_print(stderr, reason, cpu, address, is_write, frame);
  std::fflush(stderr);
  if (!g_log_enabled) return;
  StreamedFile report;
  if (!report.open("[crash_report]", g_log_path.c_str(), true)) return;
  FILE* log = report.get();
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm tm_local{};
  // A failed localtime_r or strftime leaves the stamp as "(no time)".
  if (!localtime_r(&now, &tm_local) || !std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &tm_local)) {
    std::snprintf(stamp, sizeof stamp, "(no time)");
  }
  std::fprintf(log, "\n\n========== crash @ %s ==========\n", stamp);
  crash_report_print(log, reason, cpu, address, is_write, frame);
  // Checked at the close: a failed line anywhere in the report is said once.
  report.close();
}

namespace {
FatalExitHook g_fatal_exit_hook = nullptr;
}

void glue_set_fatal_exit_hook(FatalExitHook hook) { g_fatal_exit_hook = hook; }

void glue_run_fatal_exit_hook() {
  std::fflush(stderr);
  // Taken before the call: a second trap inside the hook exits at once.
  if (FatalExitHook hook = g_fatal_exit_hook) {
    // The hook is cleared before being called, so it runs at most once per process.
    g_fatal_exit_hook = nullptr;
    hook();
    std::fflush(stderr);
  }
}

void glue_fatal_exit(int status) {
  glue_run_fatal_exit_hook();
  // The hook always runs before exit, even though the status comes from the caller.
  std::exit(status);
}
