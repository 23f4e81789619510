/*
 * Keeps a fixed-capacity store of heap-owned state blobs under numeric keys, and builds a rewind
 * ring on top of it that captures the machine state every interval frames together with a 128 x 90
 * picture of the frame shown. rewind_frame samples each frame into g_thumb_current. When a capture
 * is due it saves a blob under the next sequence number and records that key and picture at
 * write_index in the thumbs ring. rewind_go_back finds a key through that ring, loads the blob,
 * drops every later snapshot and winds the ring back to it. The same current picture is also
 * written beside a numbered save slot, and read back for all nine slots. rewind_init must run
 * before any capture.
 */
#include "runtime/session/rewind.h"

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "runtime/files/atomic_file.h"
#include "runtime/files/number_text.h"
#include "runtime/files/read_file.h"
#include "runtime/session/rb_probe.h"
#include "runtime/session/session_state.h"
#include "runtime/session/state_blob.h"
#include "runtime/session/state_screens.h"

RewindRing g_rewind;
uint32_t g_thumb_current[THUMB_PIXELS];
int g_slot_exists[9];
int g_slot_thumb_ok[9];
uint32_t g_slot_thumbs[9][THUMB_PIXELS];

namespace {

// Header of a slot picture file; thumb_scan_slots ignores a file whose first eight bytes differ
// from it.
const char THUMB_MAGIC[8] = {'G', 'T', 'H', 'U', 'M', 'B', '1', 0};

// Marks the slot unused but leaves store->count alone; each caller adjusts the count itself.
void free_blob(SnapshotSlot& s) {
  free(s.blob);
  s.blob = nullptr;
  s.size = 0;
  s.used = 0;
}

// Leaves count alone, because snapstore_put also uses it to overwrite an evicted slot. Moving next
// one past the filled slot makes the next search for a free slot start after the latest fill.
void fill(SnapshotStore* store, uint32_t index, uint32_t key, uint8_t* blob, uint64_t size) {
  SnapshotSlot& s = store->slots[index];
  s.used = 1;
  s.key = key;
  s.blob = blob;
  s.size = size;
  store->next = (index + 1) % store->capacity;
}

// An environment number in the ring's range, held to it; what is no number
// leaves the settings' value (both with one line).
void env_number(const char* name, int min, int max, int* out) {
  long long v = 0;
  if (env_whole_number(name, min, max, OutOfRange::hold, &v)) *out = static_cast<int>(v);
}

// Keeps interval and directory, so a caller can restore depth and still log with them.
void ring_free(bool report) {
  if (report) fprintf(stderr, "[rewind] shutdown: %d snapshots retained\n", g_rewind.retained);
  snapstore_destroy(g_rewind.store);
  g_rewind.store = nullptr;
  free(g_rewind.thumbs);
  g_rewind.thumbs = nullptr;
  g_rewind.write_index = g_rewind.retained = g_rewind.depth = 0;
  g_rewind.frames_since = 0;
  g_rewind.sequence = 0;
}

}  // namespace

SnapshotStore* snapstore_create(uint32_t capacity) {
  // Zero gives the default of 40 slots, and anything above 512 is cut to 512, so a ring depth up
  // to REWIND_DEPTH_MAX (240) always fits.
  if (capacity == 0) capacity = 40;
  if (capacity > 512) capacity = 512;
  // calloc zero-fills the store, so count and next start at 0 and every slot starts unused.
  SnapshotStore* store = static_cast<SnapshotStore*>(calloc(1, sizeof(SnapshotStore)));
  if (!store) return nullptr;
  store->slots = static_cast<SnapshotSlot*>(calloc(capacity, sizeof(SnapshotSlot)));
  if (!store->slots) {
    free(store);
    return nullptr;
  }
  store->capacity = capacity;
  return store;
}

void snapstore_destroy(SnapshotStore* store) {
  if (!store) return;
  snapstore_clear(store);
  free(store->slots);
  free(store);
}

void snapstore_clear(SnapshotStore* store) {
  if (!store) return;
  for (uint32_t i = 0; i < store->capacity; ++i) free_blob(store->slots[i]);
  store->count = 0;
  store->next = 0;
}

uint32_t snapstore_capacity(const SnapshotStore* store) { return store ? store->capacity : 0; }
uint32_t snapstore_count(const SnapshotStore* store) { return store ? store->count : 0; }

int snapstore_contains(const SnapshotStore* store, uint32_t key) {
  if (!store) return 0;
  for (uint32_t i = 0; i < store->capacity; ++i)
    if (store->slots[i].used && store->slots[i].key == key) return 1;
  return 0;
}

// Works in three stages. An existing key is replaced in place, with its old blob freed and count
// unchanged. Otherwise the first unused slot at or after next is taken. Otherwise the used slot
// with the smallest key is evicted. For example, with capacity 4 holding keys 5..8, putting 9
// evicts 5. Returns 0, without taking the blob, on a null store or blob, on a zero size, or when
// no used slot is found.
int snapstore_put(SnapshotStore* store, uint32_t key, uint8_t* blob, uint64_t size) {
  if (!store || !blob || size == 0) return 0;
  for (uint32_t i = 0; i < store->capacity; ++i) {
    SnapshotSlot& s = store->slots[i];
    if (s.used && s.key == key) {
      free(s.blob);
      s.blob = blob;
      s.size = size;
      return 1;
    }
  }
  if (store->count < store->capacity) {
    for (uint32_t k = 0; k < store->capacity; ++k) {
      uint32_t i = (store->next + k) % store->capacity;
      if (!store->slots[i].used) {
        fill(store, i, key, blob, size);
        ++store->count;
        return 1;
      }
    }
  }
  uint32_t victim = 0;
  bool found = false;
  for (uint32_t i = 0; i < store->capacity; ++i) {
    const SnapshotSlot& s = store->slots[i];
    // Keys only grow under rewind, so the smallest key is also the oldest capture.
    if (s.used && (!found || s.key <= store->slots[victim].key)) {
      victim = i;
      found = true;
    }
  }
  if (!found) return 0;
  free_blob(store->slots[victim]);
  fill(store, victim, key, blob, size);
  return 1;
}

// The pointer stays owned by the store and is valid only until that slot is replaced, evicted,
// removed or cleared. *out_size is 0 whenever null is returned.
const uint8_t* snapstore_get(const SnapshotStore* store, uint32_t key, uint64_t* out_size) {
  if (out_size) *out_size = 0;
  if (!store) return nullptr;
  for (uint32_t i = 0; i < store->capacity; ++i) {
    const SnapshotSlot& s = store->slots[i];
    if (s.used && s.key == key) {
      if (out_size) *out_size = s.size;
      return s.blob;
    }
  }
  return nullptr;
}

// The provider allocates the blob, and a and b are passed through to it untouched. The store takes
// the blob only when the put succeeds; otherwise it is freed here.
int snapstore_put_from(SnapshotStore* store, uint32_t key, const SnapshotProvider* provider, uint64_t a, uint64_t b) {
  if (!store || !provider || !provider->callback) return 0;
  uint8_t* blob = nullptr;
  uint64_t size = 0;
  if (!provider->callback(provider->user, key, &blob, &size, a, b)) return 0;
  if (!blob || size == 0) return 0;
  if (!snapstore_put(store, key, blob, size)) {
    free(blob);
    return 0;
  }
  return 1;
}

int snapstore_visit(const SnapshotStore* store, uint32_t key, const SnapshotVisitor* visitor) {
  if (!visitor || !visitor->callback) return 0;
  uint64_t size = 0;
  const uint8_t* blob = snapstore_get(store, key, &size);
  if (!blob || size == 0) return 0;
  return visitor->callback(visitor->user, key, blob, size, key);
}

int snapstore_remove(SnapshotStore* store, uint32_t key) {
  if (!store) return 0;
  for (uint32_t i = 0; i < store->capacity; ++i) {
    SnapshotSlot& s = store->slots[i];
    if (s.used && s.key == key) {
      free_blob(s);
      --store->count;
      return 1;
    }
  }
  return 0;
}

// Removes every key strictly greater than key and returns how many were removed. rewind_go_back
// uses it to discard the captures after the point it returns to.
uint32_t snapstore_drop_after(SnapshotStore* store, uint32_t key) {
  if (!store) return 0;
  uint32_t removed = 0;
  for (uint32_t i = 0; i < store->capacity; ++i) {
    SnapshotSlot& s = store->slots[i];
    if (s.used && s.key > key) {
      free_blob(s);
      --store->count;
      ++removed;
    }
  }
  return removed;
}

uint32_t snapstore_min_key(const SnapshotStore* store) {
  // An empty store also gives 0, just as a store whose smallest key is 0 does.
  if (!store || store->count == 0) return 0;
  uint32_t best = UINT32_MAX;
  for (uint32_t i = 0; i < store->capacity; ++i)
    if (store->slots[i].used && store->slots[i].key < best) best = store->slots[i].key;
  return best;
}

uint32_t snapstore_max_key(const SnapshotStore* store) {
  if (!store) return 0;
  uint32_t best = 0;
  for (uint32_t i = 0; i < store->capacity; ++i)
    if (store->slots[i].used && store->slots[i].key > best) best = store->slots[i].key;
  return best;
}

void rewind_init(const char* exe_dir, int enabled, int depth, int interval) {
  // Calling it again first frees the previous ring and logs how many snapshots it held.
  if (g_rewind.store) ring_free(true);
  g_rewind.directory = exe_dir ? exe_dir : "";
  const char* off = getenv("TESSARY_REWIND");
  // A value starting with '0' turns rewind off, whatever the caller asked for.
  if (off && off[0] == '0') enabled = 0;
  env_number("TESSARY_REWIND_DEPTH", REWIND_DEPTH_MIN, REWIND_DEPTH_MAX, &depth);
  env_number("TESSARY_REWIND_INTERVAL", REWIND_INTERVAL_MIN, REWIND_INTERVAL_MAX, &interval);
  // Environment values replace the arguments, and both pass through the same clamp. For example,
  // depth 1000 becomes 240 and interval 0 becomes 1.
  depth = std::clamp(depth, REWIND_DEPTH_MIN, REWIND_DEPTH_MAX);
  interval = std::clamp(interval, REWIND_INTERVAL_MIN, REWIND_INTERVAL_MAX);
  g_rewind.depth = depth;
  g_rewind.interval = interval;
  g_rewind.write_index = g_rewind.retained = g_rewind.frames_since = 0;
  g_rewind.sequence = 0;
  // When disabled, store stays null: rewind_frame then only keeps the current picture for the slot
  // screens.
  if (!enabled) return;
  g_rewind.store = snapstore_create(static_cast<uint32_t>(depth));
  // Each record is 46084 bytes, so depth 240 takes about 11 MB here, besides the blobs.
  g_rewind.thumbs = static_cast<ThumbRecord*>(calloc(static_cast<size_t>(depth), sizeof(ThumbRecord)));
  if (g_rewind.store && g_rewind.thumbs) {
    // The seconds figure divides by 60, that is, it counts 60 frames a second; depth 240 at
    // interval 6 prints 24.0.
    fprintf(stderr, "[rewind] %d snapshots, interval %d (%.1f seconds)\n", depth, interval,
            depth * interval / 60.0);
    return;
  }
  fprintf(stderr, "[rewind] allocation failed; disabled\n");
  bool had_store = g_rewind.store != nullptr;
  // ring_free zeroes depth and logs only when a store was made; depth and interval are then put
  // back for later reporting.
  ring_free(had_store);
  g_rewind.depth = depth;
  g_rewind.interval = interval;
}

void rewind_frame(const uint32_t* pixels, int stride, int width, int height) {
  // Sampling happens before the store check, so slot pictures stay current with rewind off. While
  // state_screen_mode() is nonzero the picture is left as it was.
  if (!pixels || stride < width || width <= 0 || height <= 0 || state_screen_mode() != 0) return;
  for (int i = 0; i < THUMB_H; ++i) {
    // Picks rows and columns by nearest neighbour. With height 224, row i = 45 reads source row 45
    // * 224 / 90 = 112; with width 256, column j reads source column 2j. OR-ing 0xFF000000 makes
    // every pixel fully opaque.
    const uint32_t* row = pixels + static_cast<size_t>(i * height / THUMB_H) * static_cast<size_t>(stride);
    uint32_t* out = g_thumb_current + i * THUMB_W;
    for (int j = 0; j < THUMB_W; ++j) out[j] = row[j * width / THUMB_W] | 0xFF000000u;
  }
  RewindRing& r = g_rewind;
  if (!r.store) return;
  // Captures on every interval-th call; interval 1 captures every frame.
  if (++r.frames_since < r.interval) return;
  r.frames_since = 0;
  size_t cap = rb_blob_size();
  uint8_t* blob = static_cast<uint8_t*>(malloc(cap));
  // rb_blob_save returns the bytes written, and 0 means failure; the blob is freed on any failure.
  size_t size = blob ? rb_blob_save(blob, cap) : 0;
  if (size == 0) {
    free(blob);
    return;
  }
  // The key is sequence + 1, and sequence only advances once the put succeeds, so keys run 1, 2,
  // 3... after a clear. The store's capacity equals depth, so a full store evicts its smallest
  // key, which is the same capture whose thumb record write_index is about to overwrite.
  if (!snapstore_put(r.store, r.sequence + 1, blob, size)) {
    free(blob);
    return;
  }
  ++r.sequence;
  // retained is 0 only for the first capture after init or clear, so the size is logged once per
  // ring.
  if (r.retained == 0)
    fprintf(stderr, "[rewind] snapshot size %zu bytes; full ring about %.1f MiB\n", size,
            r.depth * static_cast<double>(size) / 1048576.0);
  ThumbRecord& t = r.thumbs[r.write_index];
  t.key = r.sequence;
  memcpy(t.pixels, g_thumb_current, sizeof t.pixels);
  // write_index wraps at depth, and retained stops at depth once the ring is full.
  r.write_index = (r.write_index + 1) % r.depth;
  if (r.retained < r.depth) ++r.retained;
}

void rewind_clear() {
  snapstore_clear(g_rewind.store);
  // The thumb records are left in place; with retained at 0, rewind_thumb and rewind_go_back
  // refuse every index.
  g_rewind.frames_since = g_rewind.write_index = g_rewind.retained = 0;
  g_rewind.sequence = 0;
}

void rewind_shutdown() {
  if (g_rewind.store) ring_free(true);
  // These repeat ring_free's work for the case where no store was made.
  free(g_rewind.thumbs);
  g_rewind.thumbs = nullptr;
  g_rewind.write_index = g_rewind.retained = g_rewind.depth = 0;
  state_screen_close();
}

const uint32_t* rewind_thumb(int back) {
  RewindRing& r = g_rewind;
  if (!r.thumbs || back < 0 || back >= r.retained) return nullptr;
  // The newest record sits at write_index - 1. Adding 2 * depth keeps the sum non-negative before
  // the modulo. For example, with depth 4, write_index 1 and back 2, the index is (1 - 1 - 2 + 8)
  // % 4 = 2.
  return r.thumbs[(r.write_index - 1 - back + 2 * r.depth) % r.depth].pixels;
}

int rewind_go_back(int back) {
  RewindRing& r = g_rewind;
  if (!r.store || !r.thumbs || back < 0 || back >= r.retained) return 0;
  uint32_t key = r.thumbs[(r.write_index - 1 - back + 2 * r.depth) % r.depth].key;
  uint64_t size = 0;
  const uint8_t* blob = snapstore_get(r.store, key, &size);
  // If rb_state refuses the blob, nothing in the ring changes.
  if (!blob || !rb_state(blob, size)) return 0;
  // Later snapshots are dropped so the timeline continues from the restored capture.
  snapstore_drop_after(r.store, key);
  rb_probe_state_replaced();
  // Resetting frames_since delays the next capture by a full interval, and setting sequence to key
  // makes that capture key + 1.
  r.frames_since = 0;
  r.retained -= back;
  r.sequence = key;
  // Moves write_index back by back, so the restored record becomes the newest. With depth 4,
  // write_index 1 and back 2, it becomes 3, and the newest is then index 2.
  r.write_index = (r.write_index + r.depth - back) % r.depth;
  return 1;
}

std::string slot_path(int slot, const char* suffix) {
  return g_rewind.directory + "native_save_" + std::to_string(slot) + ".bin" + (suffix ? suffix : "");
}

void thumb_write_slot(int slot) {
  const std::string whole = slot_path(slot, ".thumb");
  const char* path = whole.c_str();
  // Static, so the 46088-byte buffer (THUMB_FILE_SIZE) is not on the stack; it also makes this
  // function non-reentrant.
  static uint8_t file[sizeof THUMB_MAGIC + THUMB_PIXELS * 4];
  memcpy(file, THUMB_MAGIC, sizeof THUMB_MAGIC);
  uint8_t* le = file + sizeof THUMB_MAGIC;
  // Writes each pixel as little-endian bytes whatever the host's byte order, matching how
  // thumb_scan_slots reads them.
  for (int i = 0; i < THUMB_PIXELS; ++i)
    for (int b = 0; b < 4; ++b) le[i * 4 + b] = static_cast<uint8_t>(g_thumb_current[i] >> (8 * b));
  // Whole or not at all: the slot's previous picture stays when this fails.
  FileWriteError error;
  if (!atomic_file_write(path, file, sizeof file, &error))
    fprintf(stderr, "[SAVE] failed to write the slot picture %s: %s\n", path, error.reason());
  // Rescans so g_slot_exists and the slot pictures reflect the file just written.
  thumb_scan_slots();
}

void thumb_save_after_native_save(int slot) {
  // Only slots 1 to 9 have pictures; any other number writes nothing.
  if (slot >= 1 && slot <= 9) thumb_write_slot(slot);
}

void thumb_scan_slots() {
  for (int n = 1; n <= 9; ++n) {
    std::string whole = slot_path(n);
    const char* path = whole.c_str();
    // A slot that is not a regular file is no save (the writer refuses it
    // too); the screen is opened often, so each is named once.
    FileReadError error;
    FILE* f = file_open_read(path, &error);
    // A slot counts as present when its save file opens for reading.
    g_slot_exists[n - 1] = f != nullptr;
    if (f) fclose(f);
    else if (!error.missing()) file_read_say_once("[LOAD]", path, error);
    g_slot_thumb_ok[n - 1] = 0;
    whole = slot_path(n, ".thumb");
    path = whole.c_str();
    f = file_open_read(path, &error);
    if (!f) {
      if (!error.missing()) file_read_say_once("[LOAD]", path, error);
      continue;
    }
    char magic[8];
    static uint8_t le[THUMB_PIXELS * 4];
    // A picture counts only when the magic matches and a full THUMB_PIXELS pixels are read. A
    // short file still fills its first pixels, but it stays marked as not usable.
    if (fread(magic, 1, 8, f) == 8 && memcmp(magic, THUMB_MAGIC, 8) == 0) {
      size_t got = fread(le, 1, sizeof le, f);
      for (size_t i = 0; i < got / 4; ++i)
        g_slot_thumbs[n - 1][i] = uint32_t(le[i * 4]) | uint32_t(le[i * 4 + 1]) << 8 |
                                  uint32_t(le[i * 4 + 2]) << 16 | uint32_t(le[i * 4 + 3]) << 24;
      g_slot_thumb_ok[n - 1] = got == sizeof le;
    }
    fclose(f);
  }
}
