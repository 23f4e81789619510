// Host timing with its hitch ring, the per-frame RAM log, frame hashes and the
// measured-run line.
#pragma once
#include <cstdint>
#include <cstdio>

constexpr int HOST_PHASES = 9;  // input, simulation, reserved, post, audio, persistence, present, layout, pacer
constexpr int HITCH_RING = 128;

struct AudioTimingSnapshot;

struct HitchEntry {
  uint32_t frame;
  uint32_t total_us;
  uint32_t phase_us[HOST_PHASES];
  uint64_t conceals;
  uint64_t repeated;
  uint32_t lock_us;
  uint32_t callback_us;
  uint32_t fill_us;
  uint32_t reserved;
};

struct HostTimingRecords {
  HitchEntry ring[HITCH_RING];
  uint32_t events;
  uint32_t max_frame_us;
  uint64_t last_conceals;
};

int host_timing_dump_enabled();
void host_timing_dump(const HostTimingRecords& records, FILE* out);
// Adds a hitch when the frame took 50 ms or more or the conceal count moved.
void host_timing_record(HostTimingRecords* records, uint32_t frame, uint32_t total_us,
                        const uint32_t phase_us[HOST_PHASES], uint64_t conceals, uint64_t repeated,
                        uint32_t lock_us, uint32_t callback_us, uint32_t fill_us);
double process_cpu_seconds();
uint64_t fnv1a64_u64(uint64_t h, uint64_t v);
uint64_t fnv1a64_bytes(const uint8_t* data, size_t size);

// One frame-log line from work RAM (64 KB, 68000 byte order), flushed; false
// when it could not be written (errno says why).
bool frame_log_line(FILE* out, uint32_t frame, const uint8_t* ram);

struct BenchmarkLine {
  const char* game;
  uint32_t frames;
  double seconds;
  double cpu_seconds;
  uint64_t state_hash;
  uint64_t audio_state_hash;
  const char* vdp_plane_impl;
  const char* workload_scope;
  uint32_t requested_frames;
  uint32_t audio_flushes;
  uint64_t mixed_fm_frames;
  uint64_t mixed_psg_frames;
  uint64_t audio_pushed_frames;
  uint64_t audio_overflow_drops;
};
// Prints and flushes the line. Returns 0, or the error that kept it from
// being written whole.
int benchmark_line_print(FILE* out, const BenchmarkLine& b);

// Services the game adapter calls for its own diagnostics.
void session_publish_json(const char* text);
uint32_t session_frame_stamp();
