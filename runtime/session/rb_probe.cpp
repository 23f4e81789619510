/*
 * Runs a rollback probe driven by environment variables. Every period-th tick it saves the machine
 * into a blob, then records the next depth ticks' inputs and digests. It then loads the blob,
 * replays those ticks with the recorded inputs, and reports on stderr any restore or replay whose
 * digest differs. The frame loop calls rb_probe_pre_tick before and rb_probe_post_tick after each
 * session tick. rb_probe_state_replaced drops a pass in progress, and rb_probe_report prints cost
 * percentiles and totals. Optional checks compare .data and .bss against a copy taken at save time
 * and scan the game stack. The file also holds machine_state_hash, a per-part digest, and a
 * one-shot bit-flip fault injector.
 */
#include "runtime/session/rb_probe.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "runtime/exec/glue.h"
#include "runtime/exec/machine.h"
#include "runtime/files/number_text.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/session/session_state.h"
#include "runtime/session/state_blob.h"
#include "runtime/session/tick.h"
#include "runtime/sound/chip_write_queue.h"
#include "runtime/sound/fm_chip.h"
#include "runtime/sound/psg.h"

extern "C" {
// Linker symbols bounding the initialized data and bss; _end marks the end of bss.
extern char __data_start[];
extern char _edata[];
extern char __bss_start[];
extern char _end[];
}

namespace {

// The recording arrays below hold MAX_DEPTH + 1 entries, because steps are indexed from 1 to
// depth.
constexpr int MAX_DEPTH = 64;
// Samples beyond 8192 per kind are dropped; four lists take 256 KiB of doubles.
constexpr uint32_t COST_CAPACITY = 8192;

struct CostList {
  const char* name;
  double ms[COST_CAPACITY];
  uint32_t n;
  void add(double v) {
    if (n < COST_CAPACITY) ms[n++] = v;
  }
};

struct Probe {
  // period -1 means the environment is not read yet, and 0 means the probe is off. step 0 means no
  // pass is in progress; 1..depth is the next slot to fill. tick counts calls to
  // rb_probe_post_tick.
  int period = -1;
  int depth = 8;
  bool statics = false;
  bool stackscan = false;
  long selftest_tick = -1;
  uint32_t tick = 0;
  int step = 0;
  uint8_t* blob = nullptr;
  size_t blob_capacity = 0;
  size_t blob_size = 0;
  RbDigest saved_digest{};
  TickInput inputs[MAX_DEPTH + 1];
  RbDigest digests[MAX_DEPTH + 1];
  uint32_t passes = 0, divergences = 0, asymmetric = 0;
  size_t min_size = SIZE_MAX, max_size = 0;
  uint8_t* statics_copy = nullptr;
};
Probe g_probe;
// Order matches the COST_ enum below.
CostList g_costs[4] = {{"save", {}, 0}, {"load", {}, 0}, {"digest", {}, 0}, {"resim", {}, 0}};
enum { COST_SAVE, COST_LOAD, COST_DIGEST, COST_RESIM };
TickHooks g_replay_hooks{};

struct FaultState {
  // A field of -1 means that fault is not armed.
  int32_t ram_offset = -1;
  uint8_t ram_mask = 0;
  int32_t reg_index = -1;
  uint32_t reg_mask = 0;
};
FaultState g_fault;

double now_ms() {
  return static_cast<double>(SDL_GetPerformanceCounter()) * 1000.0 / static_cast<double>(SDL_GetPerformanceFrequency());
}

bool env_nonzero(const char* name) {
  long long v = 0;
  // A value outside 0..INT32_MAX is ignored and reads as off.
  return env_whole_number(name, 0, INT32_MAX, OutOfRange::ignore, &v) && v != 0;
}

// The period of GENESIS_RB_PROBE; 0 leaves the probe off.
constexpr long long MAX_PERIOD = 1000000000;

void read_settings() {
  Probe& p = g_probe;
  // Set to 0 first, so that any early return leaves the probe off and ensure_settings does not
  // read the environment again.
  p.period = 0;
  p.statics = env_nonzero("GENESIS_RB_PROBE_STATICS");
  p.stackscan = env_nonzero("GENESIS_RB_PROBE_STACKSCAN");
  long long tick = 0;
  if (env_whole_number("GENESIS_RB_SELFTEST", 0, UINT32_MAX, OutOfRange::ignore, &tick)) p.selftest_tick = tick;
  const char* v = getenv("GENESIS_RB_PROBE");
  if (!v || !*v) return;
  // N or N:D, each read as every number is; what is neither leaves the
  // probe off, a number out of its range is held to it.
  const char* colon = strchr(v, ':');
  // "600:8" gives period 600 and depth 8; "600" alone keeps the default depth 8.
  const std::string period_text = colon ? std::string(v, colon) : std::string(v);
  const std::string range = "N or N:D, N a whole number from 0 to " + std::to_string(MAX_PERIOD) + " and D from 1 to " +
                            std::to_string(MAX_DEPTH);
  long long n = 0, d = p.depth;
  const NumberRead period_read = read_unsigned_number(period_text.c_str(), 0, MAX_PERIOD, &n);
  const NumberRead depth_read = colon ? read_unsigned_number(colon + 1, 1, MAX_DEPTH, &d) : NumberRead::ok;
  if (period_read == NumberRead::not_a_number || depth_read == NumberRead::not_a_number) {
    number_note_once(std::string("[env] GENESIS_RB_PROBE=") + v + " is not " + range + "; ignored");
    return;
  }
  if (period_read != NumberRead::ok || depth_read != NumberRead::ok)
    number_note_once(std::string("[env] GENESIS_RB_PROBE=") + v + " is not " + range + "; " +
                     (n == 0 ? std::string("ignored")
                             : "held to " + std::to_string(n) + (colon ? ":" + std::to_string(d) : "")));
  if (n == 0) return;
  p.period = static_cast<int>(n);
  p.depth = static_cast<int>(d);
  // The depth is kept below the period: period 5 with depth 8 becomes depth 4, and period 1 gives
  // depth 1.
  if (p.depth >= p.period) p.depth = p.period < 2 ? 1 : p.period - 1;
  fprintf(stderr, "rb_probe: armed period=%d depth=%d statics=%d stackscan=%d\n", p.period, p.depth,
          p.statics ? 1 : 0, p.stackscan ? 1 : 0);
}

void ensure_settings() {
  if (g_probe.period < 0) read_settings();
}

size_t data_size() { return static_cast<size_t>(_edata - __data_start); }
size_t bss_size() { return static_cast<size_t>(_end - __bss_start); }

// The static regions hold sanitizer red zones between globals; read them raw.
__attribute__((no_sanitize("address", "undefined"))) void raw_copy(uint8_t* dst, const char* src, size_t n) {
  const volatile char* s = src;
  for (size_t i = 0; i < n; ++i) dst[i] = static_cast<uint8_t>(s[i]);
}

__attribute__((no_sanitize("address", "undefined"))) void compare_region(const char* name, const char* live,
                                                                          const uint8_t* copy, size_t n,
                                                                          size_t* runs, size_t* bytes) {
  const volatile char* l = live;
  size_t i = 0;
  while (i < n) {
    if (static_cast<uint8_t>(l[i]) == copy[i]) {
      ++i;
      continue;
    }
    // Differences within 7 bytes of the last one join the same run. Differences at 10 and 15 make
    // one run of 6 bytes, counting the equal bytes between them. Differences at 10 and 18 make two
    // runs. Printing stops at 200000 runs, but counting goes on.
    size_t start = i, last = i;
    for (size_t j = i + 1; j < n && j <= last + 7; ++j)
      if (static_cast<uint8_t>(l[j]) != copy[j]) last = j;
    size_t len = last - start + 1;
    if (*runs < 200000) fprintf(stderr, "rb_probe:   %s %p +%zu\n", name, static_cast<const void*>(live + start), len);
    ++*runs;
    *bytes += len;
    i = last + 1;
  }
}

void statics_compare(uint32_t pass) {
  const size_t dn = data_size();
  fprintf(stderr, "rb_probe: statics pass=%u data=%p bss=%p (addresses for nm)\n", pass,
          static_cast<void*>(__data_start), static_cast<void*>(__bss_start));
  size_t runs = 0, bytes = 0;
  compare_region(".data", __data_start, g_probe.statics_copy, dn, &runs, &bytes);
  compare_region(".bss ", __bss_start, g_probe.statics_copy + dn, bss_size(), &runs, &bytes);
  fprintf(stderr, "rb_probe: statics pass=%u not-restored runs=%zu bytes=%zu\n", pass, runs, bytes);
}

// After the leading zero words, each 8-byte stack word is checked. Words pointing into the stack,
// into the static regions, or at most 0x10000 are skipped. A word counts as a possible heap
// reference when within 0x3FFFFFFF of a freshly freed malloc address, which serves only as a
// reference point. The first 16 are printed.
__attribute__((no_sanitize("address", "undefined"))) void stack_scan(uint32_t pass) {
  uintptr_t low = 0, high = 0;
  if (glue_game_stack_bounds(&low, &high) != 0 || high <= low) return;
  void* probe_block = malloc(64);
  const uintptr_t heap = reinterpret_cast<uintptr_t>(probe_block);
  free(probe_block);
  const uintptr_t s0 = reinterpret_cast<uintptr_t>(__data_start), s1 = reinterpret_cast<uintptr_t>(_end);
  uintptr_t p = low & ~uintptr_t(7);
  while (p + 8 <= high && *reinterpret_cast<const volatile uint64_t*>(p) == 0) p += 8;
  size_t words = 0, refs = 0;
  for (; p + 8 <= high; p += 8) {
    ++words;
    uintptr_t w = *reinterpret_cast<const volatile uint64_t*>(p);
    if ((w >= low && w < high) || (w >= s0 && w < s1) || w <= 0x10000) continue;
    uintptr_t dist = w > heap ? w - heap : heap - w;
    if (dist > 0x3FFFFFFF) continue;
    if (refs < 16) fprintf(stderr, "rb_probe:   stack+%#zx -> %#zx (heap?)\n", static_cast<size_t>(p - low),
                           static_cast<size_t>(w));
    ++refs;
  }
  fprintf(stderr, "rb_probe: stackscan pass=%u words=%zu heap_refs=%zu\n", pass, words, refs);
}

void timed_digest(RbDigest* out) {
  double t0 = now_ms();
  rb_digest(out);
  g_costs[COST_DIGEST].add(now_ms() - t0);
}

void run_pass() {
  Probe& p = g_probe;
  p.step = 0;
  const uint32_t pass = ++p.passes;
  // The tick the blob was saved at. For example, with period 600 and depth 8, the save is at tick
  // 600, eight post-ticks bring tick to 608, and 608 - 8 = 600.
  const uint32_t s = p.tick - static_cast<uint32_t>(p.depth);
  double t0 = now_ms();
  int loaded = rb_state(p.blob, p.blob_size);
  g_costs[COST_LOAD].add(now_ms() - t0);
  if (!loaded) {
    // rb_state refused as a whole: the machine is still the live one.
    fprintf(stderr, "rb_probe: DIVERGE pass=%u tick=%u restore failed\n", pass, s);
    ++p.divergences;
    return;
  }
  if (p.statics && p.statics_copy) statics_compare(pass);
  if (p.stackscan) stack_scan(pass);
  RbDigest restored;
  timed_digest(&restored);
  char names[128];
  // A mismatch here means save-then-load did not give back the state that was saved.
  if (restored.total != p.saved_digest.total) {
    rb_digest_diff_names(restored, p.saved_digest, names, sizeof names);
    fprintf(stderr, "rb_probe: ASYMMETRIC pass=%u tick=%u restore digest differs in %s\n", pass, s, names);
    ++p.asymmetric;
  }
  bool diverged = false;
  // Every step is replayed even after the first difference, and only that first one is printed.
  // The machine then goes on from the replayed state, not the live one.
  for (int k = 1; k <= p.depth; ++k) {
    t0 = now_ms();
    session_tick(&p.inputs[k], nullptr, &g_replay_hooks);
    g_costs[COST_RESIM].add(now_ms() - t0);
    RbDigest d;
    timed_digest(&d);
    if (d.total != p.digests[k].total && !diverged) {
      diverged = true;
      rb_digest_diff_names(p.digests[k], d, names, sizeof names);
      fprintf(stderr, "rb_probe: DIVERGE pass=%u tick=%u step=%d/%d parts=%s live=%016llx replay=%016llx\n", pass,
              s + k - 1, k, p.depth, names, static_cast<unsigned long long>(p.digests[k].total),
              static_cast<unsigned long long>(d.total));
    }
  }
  if (diverged)
    ++p.divergences;
  else
    fprintf(stderr, "rb_probe: pass=%u tick=%u depth=%d OK\n", pass, s, p.depth);
}

// Digest helper for the machine hash: FNV-1a from the common seed.
struct Fnv {
  // Multi-byte values are fed low byte first, whatever the host byte order; bytes() feeds raw
  // memory as it lies.
  uint64_t h = RB_DIGEST_SEED;
  void bytes(const void* p, size_t n) { h = rb_fnv(h, p, n); }
  void u8(uint8_t v) { bytes(&v, 1); }
  void u16(uint16_t v) {
    uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
    bytes(b, 2);
  }
  void u32(uint32_t v) {
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    bytes(b, 4);
  }
  void u64(uint64_t v) {
    u32(uint32_t(v));
    u32(uint32_t(v >> 32));
  }
};

// Example: 0x01 becomes 0x80, and 0xC0 becomes 0x03.
uint8_t reverse_bits(uint8_t v) {
  uint8_t r = 0;
  for (int i = 0; i < 8; ++i)
    if (v >> i & 1) r |= static_cast<uint8_t>(0x80 >> i);
  return r;
}

}  // namespace

void rb_probe_set_hooks(const TickHooks* hooks) {
  // Null gives empty hooks; run_pass replays ticks with these.
  g_replay_hooks = hooks ? *hooks : TickHooks{};
}

int rb_probe_armed() {
  ensure_settings();
  return g_probe.period > 0 || g_probe.selftest_tick >= 0 ? 1 : 0;
}

void rb_probe_pre_tick() {
  ensure_settings();
  Probe& p = g_probe;
  // The selftest runs once, at the tick equal to the given number, since tick only grows.
  if (p.selftest_tick >= 0 && static_cast<long>(p.tick) == p.selftest_tick) {
    fprintf(stderr, "rb_probe: selftest at tick %u\n", p.tick);
    rb_selftest();
  }
  // A save happens only with the probe on, no pass running, and a nonzero tick that is a multiple
  // of the period.
  if (p.period <= 0 || p.step != 0 || p.tick == 0 || p.tick % static_cast<uint32_t>(p.period) != 0) return;
  size_t need = rb_blob_size();
  if (need > p.blob_capacity) {
    void* grown = realloc(p.blob, need);
    // If realloc fails, this save is skipped and the old blob is kept.
    if (!grown) return;
    p.blob = static_cast<uint8_t*>(grown);
    p.blob_capacity = need;
  }
  double t0 = now_ms();
  p.blob_size = rb_blob_save(p.blob, p.blob_capacity);
  g_costs[COST_SAVE].add(now_ms() - t0);
  p.min_size = std::min(p.min_size, p.blob_size);
  p.max_size = std::max(p.max_size, p.blob_size);
  if (p.blob_size == 0) {
    fprintf(stderr, "rb_probe: save failed at tick %u\n", p.tick);
    return;
  }
  timed_digest(&p.saved_digest);
  if (p.statics) {
    const size_t dn = data_size(), bn = bss_size();
    // Allocated once at data plus bss size, then refilled at every save.
    if (!p.statics_copy) p.statics_copy = static_cast<uint8_t*>(malloc(dn + bn));
    if (p.statics_copy) {
      raw_copy(p.statics_copy, __data_start, dn);
      raw_copy(p.statics_copy + dn, __bss_start, bn);
    }
  }
  p.step = 1;
}

void rb_probe_post_tick() {
  Probe& p = g_probe;
  // Counts every tick, even with the probe off, so the save ticks stay aligned with the session.
  ++p.tick;
  if (p.period <= 0 || p.step == 0) return;
  memcpy(&p.inputs[p.step], session_input_block(), sizeof(TickInput));
  rb_digest(&p.digests[p.step]);
  // Step k records the input and digest after the k-th tick since the save; the pass runs once
  // step goes past depth.
  if (++p.step <= p.depth) return;
  run_pass();
}

void rb_probe_report() {
  const Probe& p = g_probe;
  if (p.period <= 0) return;
  for (CostList& c : g_costs) {
    if (c.n == 0) continue;
    // Sorted in place. p50 is index n/2, and p99 is n*99/100 computed in 64 bits: n = 8192 gives
    // 8110. With n = 1, all three show the one sample.
    std::sort(c.ms, c.ms + c.n);
    fprintf(stderr, "rb_probe: cost %-6s n=%u p50=%.3fms p99=%.3fms max=%.3fms\n", c.name, c.n, c.ms[c.n / 2],
            c.ms[static_cast<uint64_t>(c.n) * 99 / 100], c.ms[c.n - 1]);
  }
  if (p.max_size != 0) fprintf(stderr, "rb_probe: snapshot bytes min=%zu max=%zu\n", p.min_size, p.max_size);
  fprintf(stderr, "rb_probe: summary passes=%u divergences=%u asymmetric=%u period=%d depth=%d\n", p.passes,
          p.divergences, p.asymmetric, p.period, p.depth);
}

void rb_probe_state_replaced() {
  if (g_probe.step == 0) return;
  fprintf(stderr, "rb_probe: pass dropped at tick %u: the state was replaced\n", g_probe.tick);
  // The recorded steps no longer follow the saved blob. The pass is dropped, and the next save
  // tick starts a fresh one.
  g_probe.step = 0;
}

RbProbeCounters rb_probe_counters() {
  const Probe& p = g_probe;
  return {p.period, p.depth, p.tick, p.passes, p.divergences, p.asymmetric};
}

void rb_probe_reset() {
  free(g_probe.blob);
  free(g_probe.statics_copy);
  // Rebuilding puts period back to -1, so the environment is read again on the next call. The cost
  // names are kept.
  g_probe.~Probe();
  new (&g_probe) Probe();
  for (CostList& c : g_costs) c.n = 0;
}

void rb_digest_every_frame() {
  static RbDigest last;
  rb_digest(&last);
}

uint64_t machine_state_hash(MachineHashRecord* out) {
  const MachineState& m = g_machine;
  const Z80State& z = g_chip.z80;
  const BusIo& b = g_chip.bus;
  const VdpState& v = g_chip.vdp;
  // One FNV stream per part, indexed by the MH_ constants. Only parts below MH_FM use these; FM,
  // PSG and the event queue supply their own hashes.
  Fnv d[10];

  for (uint32_t r : m.cpu.d) d[MH_CPU].u32(r);
  for (uint32_t r : m.cpu.a) d[MH_CPU].u32(r);
  d[MH_CPU].u16(m.cpu.sr);
  d[MH_CPU].u32(m.cpu.usp);

  d[MH_TIMING].u32(m.slice_cycles);
  d[MH_TIMING].u32(glue_slice_clock_origin());
  d[MH_TIMING].u32(glue_vblank_pending());
  d[MH_TIMING].u32(z.z80_line_clock);
  d[MH_TIMING].u32(z.z80_cycle_carry);

  d[MH_RAM].bytes(m.m68k_ram, WORK_RAM_SIZE);

  Fnv& zz = d[MH_Z80];
  zz.u64(z.cycles);
  for (uint16_t r : {z.pc, z.sp, z.ix, z.iy, z.wz}) zz.u16(r);
  for (uint8_t r : {z.a, z.b, z.c, z.d, z.e, z.h, z.l, z.a_, z.b_, z.c_, z.d_, z.e_, z.h_, z.l_, z.f_, z.i, z.r})
    zz.u8(r);
  // The flags byte is hashed with its bits reversed. The IRQ flags are packed as IFF1 16, IFF2 8,
  // halted 4, IRQ pending 2 and NMI pending 1: IFF1 and IFF2 set give 24.
  zz.u8(reverse_bits(z.f));
  zz.u8(z.iff_delay);
  zz.u8(z.interrupt_mode);
  zz.u8(z.int_data);
  const uint8_t f = z.irq_flags;
  zz.u8(static_cast<uint8_t>((f & Z80_IFF1 ? 16 : 0) | (f & Z80_IFF2 ? 8 : 0) | (f & Z80_HALTED ? 4 : 0) |
                             (f & Z80_IRQ_PENDING ? 2 : 0) | (f & Z80_NMI_PENDING ? 1 : 0)));

  d[MH_Z80_RAM].bytes(b.z80_ram, sizeof b.z80_ram);

  Fnv& bb = d[MH_BUS];
  bb.u32(b.z80_bank);
  bb.bytes(b.pad0, 4);
  bb.u8(b.z80_busreq);
  bb.u8(b.z80_reset_released);
  bb.u8(b.z80_reset_pulse);
  bb.u16(b.pad_buttons[0]);
  bb.u16(b.pad_buttons[1]);
  // Raw bytes from pad_six_button up to and including the first byte of version, along with any
  // padding in between.
  bb.bytes(b.pad_six_button, offsetof(BusIo, version) + 1 - offsetof(BusIo, pad_six_button));
  bb.u32(b.sram_start);
  bb.u32(b.sram_end);
  bb.u32(b.sram_size);
  bb.u8(b.sram_present);
  bb.u8(b.sram_enabled);
  // SRAM contents are hashed only when the size is within 1..SRAM_CAPACITY.
  if (b.sram_size >= 1 && b.sram_size <= SRAM_CAPACITY) bb.bytes(b.sram, b.sram_size);

  Fnv& vv = d[MH_VDP];
  vv.bytes(v.vram, sizeof v.vram);
  for (uint16_t c : v.cram) vv.u16(c);
  for (uint16_t c : v.vsram) vv.u16(c);
  vv.bytes(v.regs, sizeof v.regs);
  vv.u8(v.cmd_pending);
  vv.u8(v.code);
  vv.u16(v.addr);
  vv.u8(v.reserved);
  for (uint8_t c : {v.vblank, v.hblank_toggle, v.dma_busy, v.sprite_overflow, v.sprite_collision, v.vint_pending})
    vv.u8(c);
  vv.u16(v.hint_counter);
  vv.u16(v.vcounter);
  vv.u8(v.fill_pending);

  uint64_t digests[10];
  for (int i = 0; i < MH_FM; ++i) digests[i] = d[i].h;
  digests[MH_FM] = fm_hash();
  digests[MH_PSG] = psg_hash();
  digests[MH_EVQ] = evq_hash();
  Fnv total;
  // The total hashes the ten part digests in order; out receives them unmixed.
  for (uint64_t x : digests) total.u64(x);
  if (out) memcpy(out->digest, digests, sizeof digests);
  return total.h;
}

void fault_arm_ram(uint32_t offset, uint8_t mask) {
  // The offset wraps into work RAM: WORK_RAM_SIZE + 5 becomes 5.
  g_fault.ram_offset = static_cast<int32_t>(offset % WORK_RAM_SIZE);
  g_fault.ram_mask = mask;
}

void fault_arm_reg(int index, uint32_t mask) {
  // Indices 0–7 select D registers and 8–15 select A registers. Any other non-negative index is
  // disarmed by fault_apply without changing anything.
  g_fault.reg_index = index;
  g_fault.reg_mask = mask;
}

void fault_apply() {
  // Each armed fault flips its bits once, then disarms.
  if (g_fault.ram_offset >= 0) {
    g_machine.m68k_ram[g_fault.ram_offset] ^= g_fault.ram_mask;
    g_fault.ram_offset = -1;
  }
  if (g_fault.reg_index >= 0) {
    if (g_fault.reg_index < 8)
      g_machine.cpu.d[g_fault.reg_index] ^= g_fault.reg_mask;
    else if (g_fault.reg_index < 16)
      g_machine.cpu.a[g_fault.reg_index - 8] ^= g_fault.reg_mask;
    g_fault.reg_index = -1;
  }
}

void fault_clear() { g_fault = FaultState{}; }
