// Evidence files: 68000 addresses the translation missed, kept in TOML files
// next to the executable and accumulated across runs of the same build.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

enum EvidenceSet : int {
  EVIDENCE_DISPATCH_MISS = 0,
  EVIDENCE_FLOOR_COVERAGE = 1,
  EVIDENCE_INTERIOR_LABEL = 2,
  EVIDENCE_FLOOR_UNSAFE = 3,
};
constexpr int EVIDENCE_SET_COUNT = 4;

void evidence_start(const char* short_name, const char* title, const uint8_t* rom, size_t length);
void evidence_request_fresh();
int evidence_contains(int set, uint32_t address);
int evidence_add(int set, uint32_t address, uint64_t frame, const char* note);
void evidence_flush(int set);
int evidence_count(int set);
void evidence_frame_tick();
void evidence_flush_all();
uint32_t evidence_build_fingerprint();
const char* evidence_compile_stamp();
int evidence_flush_and_count();

// The note stored with an entry (null when out of range); for diagnostics and tests.
const char* evidence_note(int set, int index);
uint32_t evidence_address(int set, int index);
uint32_t evidence_sessions(int set);

// Closes the sets and forgets them so that evidence_start may run again
// (tests only; a run starts the files once).
void evidence_reset_for_test();

// Directory that runtime files are resolved against: the executable's, or
// the one a test chose. Names are joined with '/'.
std::string exec_exe_path(const char* name);
void exec_set_exe_dir(const char* directory);
