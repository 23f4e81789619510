// Whole-machine state blob: ten state sections in a fixed order, each able to
// save, load and digest its part of the machine. The blob never leaves the
// process (its exec section holds native stack addresses).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint32_t RB_BLOB_VERSION = 10;
constexpr int RB_SECTION_COUNT = 10;
constexpr int RB_DIGEST_IDS = 12;
constexpr uint64_t RB_DIGEST_SEED = 0x14650fb0739d0383ull;
constexpr uint64_t RB_DIGEST_PRIME = 0x100000001b3ull;

enum RbDigestId : uint32_t {
  RB_ID_EXEC = 0,
  RB_ID_CPU,
  RB_ID_SCHED,
  RB_ID_RAM,
  RB_ID_VDP,
  RB_ID_BUS,
  RB_ID_Z80,
  RB_ID_FM,
  RB_ID_PSG,
  RB_ID_EVQ,
  RB_ID_INPUT,
  RB_ID_GAME,
};

struct RbDigest {
  uint64_t total;
  uint64_t per_id[RB_DIGEST_IDS];
};

struct RbSection {
  const char* name;
  uint32_t id;
  // Null buffer: the size the section needs now. Otherwise bytes written, 0 on failure.
  size_t (*save)(uint8_t* buffer, size_t capacity);
  // 1 when the bytes were accepted and installed.
  int (*load)(const uint8_t* buffer, size_t size);
  void (*hash)(uint32_t id, const uint8_t* bytes, size_t size, RbDigest* digest);
};

extern const RbSection rb_sections[RB_SECTION_COUNT];

// FNV-1a over bytes, continued from h.
uint64_t rb_fnv(uint64_t h, const void* bytes, size_t size);

size_t rb_blob_size();
size_t rb_blob_save(uint8_t* buffer, size_t capacity);
int rb_blob_parse(const uint8_t* buffer, size_t size, size_t offsets[RB_SECTION_COUNT],
                  size_t sizes[RB_SECTION_COUNT]);
// Loads a blob. All or nothing: a blob that is malformed or whose section is
// refused leaves the machine exactly as it was.
int rb_state(const uint8_t* buffer, size_t size);
// Puts back a blob this process saved, every section, ignoring the negative
// control. 0 means the machine is half loaded: callers end the process.
int rb_state_rollback(const uint8_t* buffer, size_t size);
// Forget the negative-control name so the next load reads the environment again (tests).
void rb_state_reread_negctl();

void rb_digest(RbDigest* out);
const char* rb_digest_name(uint32_t id);
void rb_hash_bytes(uint32_t id, const uint8_t* bytes, size_t size, RbDigest* digest);
void rb_exec_hash(uint32_t id, const uint8_t* bytes, size_t size, RbDigest* digest);
void rb_machine_hash(uint32_t id, const uint8_t* bytes, size_t size, RbDigest* digest);
uint32_t rb_fold32(uint64_t value);
// Ids whose digests differ, joined by ",", into buffer ("" when none).
void rb_digest_diff_names(const RbDigest& a, const RbDigest& b, char* buffer, size_t capacity);
int rb_selftest();
