// Snapshot store, rewind ring and the 128 x 90 thumbnails.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// What rewind_init holds the ring's depth and interval (frames) to.
constexpr int REWIND_DEPTH_MIN = 4;
constexpr int REWIND_DEPTH_MAX = 240;
constexpr int REWIND_INTERVAL_MIN = 1;
constexpr int REWIND_INTERVAL_MAX = 60;

constexpr int THUMB_W = 128;
constexpr int THUMB_H = 90;
constexpr int THUMB_PIXELS = THUMB_W * THUMB_H;
constexpr size_t THUMB_FILE_SIZE = 8 + THUMB_PIXELS * 4;

struct SnapshotSlot {
  uint32_t used;
  uint32_t key;
  uint8_t* blob;
  uint64_t size;
};

struct SnapshotStore {
  SnapshotSlot* slots;
  uint32_t capacity;
  uint32_t count;
  uint32_t next;
};

struct SnapshotProvider {
  int (*callback)(void* user, uint32_t key, uint8_t** blob, uint64_t* size, uint64_t a, uint64_t b);
  void* user;
};
struct SnapshotVisitor {
  int (*callback)(void* user, uint32_t key, const uint8_t* blob, uint64_t size, uint32_t key_again);
  void* user;
};

SnapshotStore* snapstore_create(uint32_t capacity);
void snapstore_destroy(SnapshotStore* store);
void snapstore_clear(SnapshotStore* store);
uint32_t snapstore_capacity(const SnapshotStore* store);
uint32_t snapstore_count(const SnapshotStore* store);
int snapstore_contains(const SnapshotStore* store, uint32_t key);
// Takes ownership of blob (malloc'd) on success only.
int snapstore_put(SnapshotStore* store, uint32_t key, uint8_t* blob, uint64_t size);
const uint8_t* snapstore_get(const SnapshotStore* store, uint32_t key, uint64_t* out_size);
int snapstore_put_from(SnapshotStore* store, uint32_t key, const SnapshotProvider* provider, uint64_t a, uint64_t b);
int snapstore_visit(const SnapshotStore* store, uint32_t key, const SnapshotVisitor* visitor);
int snapstore_remove(SnapshotStore* store, uint32_t key);
uint32_t snapstore_drop_after(SnapshotStore* store, uint32_t key);
uint32_t snapstore_min_key(const SnapshotStore* store);
uint32_t snapstore_max_key(const SnapshotStore* store);

struct ThumbRecord {
  uint32_t key;
  uint32_t pixels[THUMB_PIXELS];
};
static_assert(sizeof(ThumbRecord) == 46084);

struct RewindRing {
  SnapshotStore* store;
  ThumbRecord* thumbs;
  int depth;
  int interval;
  int write_index;
  int retained;
  int frames_since;
  uint32_t sequence;
  std::string directory;  // the save slots' folder, ending in a separator
};
extern RewindRing g_rewind;

// The picture of the last presented frame, and the save-slot pictures.
extern uint32_t g_thumb_current[THUMB_PIXELS];
extern int g_slot_exists[9];
extern int g_slot_thumb_ok[9];
extern uint32_t g_slot_thumbs[9][THUMB_PIXELS];

void rewind_clear();
// Goes back to the capture `back` steps before the newest (0 = newest). 1 on success.
int rewind_go_back(int back);
// The thumbnail of the capture `back` steps before the newest; null when absent.
const uint32_t* rewind_thumb(int back);
// "<folder>native_save_<slot>.bin<suffix>" in the slots' folder.
std::string slot_path(int slot, const char* suffix = "");
void thumb_write_slot(int slot);
void thumb_scan_slots();
