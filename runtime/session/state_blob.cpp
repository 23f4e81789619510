/*
 * Turns the whole machine state into one blob and back, for rewind and save states, through the
 * rb_sections table of save, load and hash functions. A blob is "GRB1", a version word, then each
 * section in table order as a 4-byte little-endian length followed by its bytes. rb_state loads a
 * blob all or nothing: it snapshots the current state first and rolls back if any section refuses.
 * rb_digest hashes a fresh blob per digest id for comparing states, and rb_selftest corrupts each
 * section in turn to check that loads land only in the ids that section owns.
 */
#include "runtime/session/state_blob.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/adapter/game_descriptor.h"
#include "runtime/exec/exec_sections.h"
#include "runtime/exec/glue.h"
#include "runtime/exec/machine.h"
#include "runtime/hardware/chip_block.h"
#include "runtime/session/tick.h"
#include "runtime/sound/chip_write_queue.h"
#include "runtime/sound/fm_chip.h"
#include "runtime/sound/psg.h"

namespace {

// The raw TickInput bytes followed by the 4-byte tick count.
constexpr size_t INPUT_SECTION_SIZE = sizeof(TickInput) + 4;

// Little-endian whatever the host order: 0x01020304 is stored as 04 03 02 01.
void put_u32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint32_t get_u32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// As with every save in the table, a null buffer asks for the size; a return of 0 means failure or
// an empty section.
size_t ram_save(uint8_t* buffer, size_t capacity) {
  if (!buffer) return WORK_RAM_SIZE;
  if (capacity < WORK_RAM_SIZE) return 0;
  memcpy(buffer, g_machine.m68k_ram, WORK_RAM_SIZE);
  return WORK_RAM_SIZE;
}
// Only a buffer of exactly WORK_RAM_SIZE is accepted, so a blob from a build with a different RAM
// size is refused.
int ram_load(const uint8_t* buffer, size_t size) {
  if (!buffer || size != WORK_RAM_SIZE) return 0;
  memcpy(g_machine.m68k_ram, buffer, WORK_RAM_SIZE);
  return 1;
}

// The chip block's snapshot functions view the buffer as a ChipBlock, which
// needs 8-byte alignment; inside a blob the section lands at any offset, so it
// passes through an aligned staging copy.
alignas(8) uint8_t g_machine_staging[CHIP_BLOCK_SNAPSHOT_SIZE];

// A size larger than the staging buffer is refused, since the staging copy would not hold it.
size_t machine_section_save(uint8_t* buffer, size_t capacity) {
  if (!buffer) return chip_block_snapshot(nullptr, 0);
  if (capacity < CHIP_BLOCK_SNAPSHOT_SIZE) return 0;
  uint32_t n = chip_block_snapshot(g_machine_staging, CHIP_BLOCK_SNAPSHOT_SIZE);
  if (n == 0 || n > CHIP_BLOCK_SNAPSHOT_SIZE) return 0;
  memcpy(buffer, g_machine_staging, n);
  return n;
}
// Exact size only; the bytes go through the aligned staging copy before restore.
int machine_section_load(const uint8_t* buffer, size_t size) {
  if (!buffer || size != CHIP_BLOCK_SNAPSHOT_SIZE) return 0;
  memcpy(g_machine_staging, buffer, size);
  return chip_block_restore(g_machine_staging, static_cast<uint32_t>(size));
}

// Adapters to the table's signatures; each load refuses a null buffer itself.
size_t fm_save(uint8_t* b, size_t c) { return static_cast<size_t>(fm_section_save(b, c)); }
int fm_load(const uint8_t* b, size_t n) { return b ? fm_section_load(b, n) : 0; }
size_t psg_save(uint8_t* b, size_t c) { return static_cast<size_t>(psg_section_save(b, c)); }
int psg_load(const uint8_t* b, size_t n) { return b ? psg_section_load(b, n) : 0; }
size_t evq_save(uint8_t* b, size_t c) { return static_cast<size_t>(evq_section_save(b, c)); }
int evq_load(const uint8_t* b, size_t n) { return b ? evq_section_load(b, n) : 0; }

size_t input_save(uint8_t* buffer, size_t capacity) {
  if (!buffer) return INPUT_SECTION_SIZE;
  if (capacity < INPUT_SECTION_SIZE) return 0;
  memcpy(buffer, session_input_block(), sizeof(TickInput));
  put_u32(buffer + sizeof(TickInput), session_tick_count());
  return INPUT_SECTION_SIZE;
}
// Refuses any size but INPUT_SECTION_SIZE, and sets both the input block and the tick count from
// the section.
int input_load(const uint8_t* buffer, size_t size) {
  if (!buffer || size != INPUT_SECTION_SIZE) return 0;
  TickInput in;
  memcpy(&in, buffer, sizeof in);
  session_set_input_block(&in);
  session_set_tick_count(get_u32(buffer + sizeof(TickInput)));
  return 1;
}

// This game keeps nothing of its own; a descriptor that does is asked.
size_t game_save(uint8_t* buffer, size_t capacity) {
  const GameDescriptor* gd = exec_game_descriptor();
  if (gd && gd->save_game_section) return gd->save_game_section(buffer, capacity);
  return 0;
}
// Without a descriptor loader, only an empty section is accepted.
int game_load(const uint8_t* buffer, size_t size) {
  const GameDescriptor* gd = exec_game_descriptor();
  if (gd && gd->load_game_section) return gd->load_game_section(buffer, size);
  return size == 0 ? 1 : 0;
}

// Negative control: the section that loads skip, read once per run.
bool g_negctl_read = false;
char g_negctl[32];

// The environment is read only on the first call, or the first after rb_state_reread_negctl; an
// empty or unset variable means nothing is skipped.
const char* negctl_section() {
  if (!g_negctl_read) {
    g_negctl_read = true;
    g_negctl[0] = 0;
    const char* v = getenv("GENESIS_RB_NEGCTL_SKIP");
    if (v && *v) {
      snprintf(g_negctl, sizeof g_negctl, "%s", v);
      fprintf(stderr, "[rb_state] NEGATIVE CONTROL: section '%s' is not restored\n", g_negctl);
    }
  }
  return g_negctl[0] ? g_negctl : nullptr;
}

// Scratch buffers kept for the run: the digest's blob and the load's rollback copy.
struct Scratch {
  uint8_t* data = nullptr;
  size_t capacity = 0;
  // Grows only, never shrinks; when realloc fails the old buffer and capacity are kept.
  bool fit(size_t n) {
    if (n <= capacity) return true;
    void* p = realloc(data, n);
    if (!p) return false;
    data = static_cast<uint8_t*>(p);
    capacity = n;
    return true;
  }
};
Scratch g_digest_scratch;
Scratch g_rollback;

// Loads every section of a parsed blob; returns the index of the refused one or -1.
int load_sections(const uint8_t* buffer, const size_t* offsets, const size_t* sizes, const char* skip) {
  for (int i = 0; i < RB_SECTION_COUNT; ++i) {
    const RbSection& s = rb_sections[i];
    // A section empty in the blob that also saves nothing now has nothing to load, so it is passed
    // over. If it would save bytes, its load is still called with size 0.
    if (sizes[i] == 0 && s.save(nullptr, 0) == 0) continue;
    if (skip && strcmp(skip, s.name) == 0) continue;
    // Stops at the first refusal; the sections before it are already loaded, which is why rb_state
    // keeps a rollback copy.
    if (!s.load(buffer + offsets[i], sizes[i])) return i;
  }
  return -1;
}

}  // namespace

// Order here is the order in the blob and in the self-test. The machine row's id is the one owns()
// checks to credit that row with the VDP, bus and Z80 digest ids.
const RbSection rb_sections[RB_SECTION_COUNT] = {
    {"exec", RB_ID_EXEC, exec_section_save, exec_section_load, rb_exec_hash},
    {"cpu", RB_ID_CPU, cpu_section_save, cpu_section_load, rb_hash_bytes},
    {"sched", RB_ID_SCHED, sched_section_save, sched_section_load, rb_hash_bytes},
    {"ram", RB_ID_RAM, ram_save, ram_load, rb_hash_bytes},
    {"machine", 4, machine_section_save, machine_section_load, rb_machine_hash},
    {"fm", RB_ID_FM, fm_save, fm_load, rb_hash_bytes},
    {"psg", RB_ID_PSG, psg_save, psg_load, rb_hash_bytes},
    {"evq", RB_ID_EVQ, evq_save, evq_load, rb_hash_bytes},
    {"input", RB_ID_INPUT, input_save, input_load, rb_hash_bytes},
    {"game", RB_ID_GAME, game_save, game_load, rb_hash_bytes},
};

// FNV-1a style: each byte is xored in, then the hash is multiplied by the prime.
uint64_t rb_fnv(uint64_t h, const void* bytes, size_t size) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  for (size_t i = 0; i < size; ++i) {
    h ^= p[i];
    h *= RB_DIGEST_PRIME;
  }
  return h;
}

// Eight header bytes plus, per section, a 4-byte length and its queried size; ten empty sections
// would give 48.
size_t rb_blob_size() {
  size_t n = 8;
  for (const RbSection& s : rb_sections) n += 4 + s.save(nullptr, 0);
  return n;
}

size_t rb_blob_save(uint8_t* buffer, size_t capacity) {
  if (!buffer || capacity < 8) return 0;
  memcpy(buffer, "GRB1", 4);
  put_u32(buffer + 4, RB_BLOB_VERSION);
  size_t pos = 8;
  for (const RbSection& s : rb_sections) {
    size_t want = s.save(nullptr, 0);
    // pos never passes capacity, so the subtraction cannot wrap.
    if (capacity - pos < want + 4) return 0;
    if (want == 0) {
      put_u32(buffer + pos, 0);
      pos += 4;
      continue;
    }
    size_t got = s.save(buffer + pos + 4, want);
    // A section returning more than its queried size, or nothing, fails the whole blob rather than
    // write a length the parser would misread.
    if (got == 0 || got > want) {
      fprintf(stderr, "[rb_state] save: section %s failed\n", s.name);
      return 0;
    }
    put_u32(buffer + pos, static_cast<uint32_t>(got));
    pos += 4 + got;
  }
  return pos;
}

int rb_blob_parse(const uint8_t* buffer, size_t size, size_t offsets[RB_SECTION_COUNT],
                  size_t sizes[RB_SECTION_COUNT]) {
  // Twelve bytes is the header plus at least the first length word.
  if (!buffer || size < 12) return 0;
  if (memcmp(buffer, "GRB1", 4) != 0 || get_u32(buffer + 4) != RB_BLOB_VERSION) return 0;
  size_t pos = 8;
  for (int i = 0; i < RB_SECTION_COUNT; ++i) {
    if (size - pos < 4) return 0;
    size_t n = get_u32(buffer + pos);
    pos += 4;
    // pos never passes size, so a length running past the end is refused without overflow.
    if (size - pos < n) return 0;
    if (offsets) offsets[i] = pos;
    if (sizes) sizes[i] = n;
    pos += n;
  }
  // Trailing bytes after the last section make the blob malformed.
  return pos == size ? 1 : 0;
}

void rb_state_reread_negctl() { g_negctl_read = false; }

// Ignores the negative control so that every section of the kept state comes back.
int rb_state_rollback(const uint8_t* buffer, size_t size) {
  size_t offsets[RB_SECTION_COUNT], sizes[RB_SECTION_COUNT];
  return rb_blob_parse(buffer, size, offsets, sizes) && load_sections(buffer, offsets, sizes, nullptr) < 0;
}

int rb_state(const uint8_t* buffer, size_t size) {
  const char* skip = negctl_section();
  size_t offsets[RB_SECTION_COUNT], sizes[RB_SECTION_COUNT];
  if (!rb_blob_parse(buffer, size, offsets, sizes)) {
    fprintf(stderr, "[rb_state] load: malformed blob (%zu bytes)\n", size);
    return 0;
  }
  // Keep the machine as it stands so that a section refused halfway can be
  // undone: a half-loaded machine would run on with mixed state.
  size_t need = rb_blob_size();
  // The current state is saved before any section loads; without room for it the load is refused
  // with the machine untouched.
  size_t kept = g_rollback.fit(need) ? rb_blob_save(g_rollback.data, g_rollback.capacity) : 0;
  if (kept == 0) {
    fprintf(stderr, "[rb_state] load: could not preserve the current state\n");
    return 0;
  }
  int refused = load_sections(buffer, offsets, sizes, skip);
  if (refused < 0) return 1;
  fprintf(stderr, "[rb_state] load: section %s rejected (%zu bytes)\n", rb_sections[refused].name, sizes[refused]);
  if (!rb_state_rollback(g_rollback.data, kept)) {
    fprintf(stderr, "[rb_state] fatal: could not restore the state before the load\n");
    // A failed rollback leaves mixed state, so the run stops rather than continue.
    abort();
  }
  return 0;
}

// Twelve digest ids against ten sections: the machine section is split three ways.
const char* rb_digest_name(uint32_t id) {
  static const char* const NAMES[RB_DIGEST_IDS] = {"exec", "cpu", "sched", "ram", "vdp", "bus",
                                                   "z80",  "fm",  "psg",   "evq", "input", "game"};
  return id < RB_DIGEST_IDS ? NAMES[id] : "?";
}

void rb_hash_bytes(uint32_t id, const uint8_t* bytes, size_t size, RbDigest* digest) {
  if (!digest || id >= RB_DIGEST_IDS) return;
  digest->per_id[id] = rb_fnv(digest->per_id[id], bytes, size);
}

// The section's bytes are ignored; the exec hash comes from glue_exec_hash instead.
void rb_exec_hash(uint32_t id, const uint8_t*, size_t, RbDigest* digest) {
  if (!digest || id >= RB_DIGEST_IDS) return;
  digest->per_id[id] = glue_exec_hash(digest->per_id[id]);
}

// Splits the chip block by its field offsets: bytes before bus feed VDP, bus up to z80 feed BUS,
// the rest feed Z80.
void rb_machine_hash(uint32_t, const uint8_t* bytes, size_t size, RbDigest* digest) {
  if (!digest || size < CHIP_BLOCK_IMAGE_SIZE) return;
  constexpr size_t BUS_AT = offsetof(ChipBlock, bus), Z80_AT = offsetof(ChipBlock, z80);
  digest->per_id[RB_ID_VDP] = rb_fnv(digest->per_id[RB_ID_VDP], bytes, BUS_AT);
  digest->per_id[RB_ID_BUS] = rb_fnv(digest->per_id[RB_ID_BUS], bytes + BUS_AT, Z80_AT - BUS_AT);
  digest->per_id[RB_ID_Z80] = rb_fnv(digest->per_id[RB_ID_Z80], bytes + Z80_AT, size - Z80_AT);
}

uint32_t rb_fold32(uint64_t value) { return static_cast<uint32_t>(value ^ (value >> 32)); }

// On any failure the digest is left all zero. Otherwise each id starts at the seed, each section
// hashes into its ids, and the total hashes the per-id values serialized little-endian.
void rb_digest(RbDigest* out) {
  if (!out) return;
  memset(out, 0, sizeof *out);
  size_t need = rb_blob_size();
  if (!g_digest_scratch.fit(need)) return;
  size_t n = rb_blob_save(g_digest_scratch.data, g_digest_scratch.capacity);
  size_t offsets[RB_SECTION_COUNT], sizes[RB_SECTION_COUNT];
  if (n == 0 || !rb_blob_parse(g_digest_scratch.data, n, offsets, sizes)) return;
  for (uint64_t& v : out->per_id) v = RB_DIGEST_SEED;
  for (int i = 0; i < RB_SECTION_COUNT; ++i)
    rb_sections[i].hash(rb_sections[i].id, g_digest_scratch.data + offsets[i], sizes[i], out);
  uint8_t le[RB_DIGEST_IDS * 8];
  for (int i = 0; i < RB_DIGEST_IDS; ++i)
    for (int b = 0; b < 8; ++b) le[i * 8 + b] = static_cast<uint8_t>(out->per_id[i] >> (8 * b));
  out->total = rb_fnv(RB_DIGEST_SEED, le, sizeof le);
}

void rb_digest_diff_names(const RbDigest& a, const RbDigest& b, char* buffer, size_t capacity) {
  if (!buffer || capacity == 0) return;
  buffer[0] = 0;
  size_t len = 0;
  for (uint32_t id = 0; id < RB_DIGEST_IDS; ++id) {
    if (a.per_id[id] == b.per_id[id]) continue;
    int w = snprintf(buffer + len, capacity - len, "%s%s", len ? "," : "", rb_digest_name(id));
    // When a name does not fit, the loop stops; snprintf leaves that name cut short at the end of
    // the buffer.
    if (w < 0 || static_cast<size_t>(w) >= capacity - len) break;
    len += static_cast<size_t>(w);
  }
}

namespace {

bool owns(int row, uint32_t id) {
  if (rb_sections[row].id == 4) return id >= RB_ID_VDP && id <= RB_ID_Z80;
  return rb_sections[row].id == id;
}

}  // namespace

// Returns the number of failing sections, or 1 when no snapshot could be taken; 0 is a pass.
int rb_selftest() {
  size_t cap = rb_blob_size();
  uint8_t* clean = static_cast<uint8_t*>(malloc(cap));
  uint8_t* work = static_cast<uint8_t*>(malloc(cap));
  size_t n = clean ? rb_blob_save(clean, cap) : 0;
  size_t offsets[RB_SECTION_COUNT], sizes[RB_SECTION_COUNT];
  if (!clean || !work || n == 0 || !rb_blob_parse(clean, n, offsets, sizes)) {
    fprintf(stderr, "[rb_selftest] FAIL: could not snapshot\n");
    free(clean);
    free(work);
    return 1;
  }
  RbDigest d0;
  rb_digest(&d0);
  int failures = 0;
  for (int row = 0; row < RB_SECTION_COUNT; ++row) {
    const char* name = rb_sections[row].name;
    size_t len = sizes[row];
    if (len == 0) {
      fprintf(stderr, "[rb_selftest] %-8s len=%-7zu skipped (%s)\n", name, len, "empty");
      continue;
    }
    // q is the byte to flip within the section.
    size_t q;
    bool skip = false;
    if (strcmp(name, "evq") == 0) {
      q = 4;
      skip = len <= 8;
    } else if (strcmp(name, "fm") == 0) {
      // The FM chip's own state opens with a header its load checks; the
      // first output-filter byte after it is plain data.
      q = len >= 4 ? 4 + (clean[offsets[row]] | clean[offsets[row] + 1] << 8 | clean[offsets[row] + 2] << 16 |
                          static_cast<size_t>(clean[offsets[row] + 3]) << 24) + 4
                   : 0;
      skip = len <= 16;
    } else if (strcmp(name, "psg") == 0) {
      q = 0;
    } else if (strcmp(name, "exec") == 0) {
      q = 0;
      skip = true;
    } else if (strcmp(name, "machine") == 0) {
      q = 256;
    } else {
      // By default the middle byte: a 65536-byte section flips byte 32768.
      q = len / 2;
    }
    if (skip || q >= len) {
      fprintf(stderr, "[rb_selftest] %-8s len=%-7zu skipped (%s)\n", name, len,
              "no mutable byte: host addresses or empty");
      continue;
    }
    memcpy(work, clean, n);
    work[offsets[row] + q] ^= 0x5A;
    // A section named in the negative-control variable is not restored here, so its row shows
    // changed=0 and fails.
    int load = rb_state(work, n);
    RbDigest d1;
    rb_digest(&d1);
    bool changed = false, leaked = false;
    for (uint32_t id = 0; id < RB_DIGEST_IDS; ++id) {
      if (d1.per_id[id] == d0.per_id[id]) continue;
      if (owns(row, id))
        changed = true;
      else
        leaked = true;
    }
    // Reloads the untouched blob; the digest must then equal d0 in every id and in the total.
    int reload = rb_state(clean, n);
    RbDigest d2;
    rb_digest(&d2);
    bool same = d2.total == d0.total && memcmp(d2.per_id, d0.per_id, sizeof d0.per_id) == 0;
    int restored = 1;
    bool ok = false;
    // A failed restore leaves ok false, so it counts as a failure as well as printing restored=0.
    if (!reload || !same)
      restored = 0;
    else if (!load || !changed || leaked || d1.total == d0.total)
      ok = false;
    else
      ok = true;
    if (!ok) ++failures;
    fprintf(stderr, "[rb_selftest] %-8s len=%-7zu flip@%-6zu load=%d changed=%d leaked=%d restored=%d %s\n", name,
            len, q, load, changed ? 1 : 0, leaked ? 1 : 0, restored, ok ? "OK" : "FAIL");
  }
  free(clean);
  free(work);
  fprintf(stderr, "[rb_selftest] %s (%d failure(s))\n", failures ? "FAIL" : "PASS", failures);
  return failures;
}
