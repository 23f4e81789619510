// Resampling bridge: a single-writer, single-reader ring of float frames that
// converts the internal rate to the device rate through a polyphase
// windowed-sinc table, steering its ratio to hold a target queue depth.
// No lock of its own: the audio output serialises every call.
#pragma once
#include <cstdint>

struct KabConfig {
  int32_t channels;
  double in_rate;
  double out_rate;
  int32_t taps;
  int32_t phases;
  double target_ms;
  double max_latency_ms;
  double gain;
  double max_adjust;
  double smoothing;
  double slew;
  double deadband_ms;
  double reserved1;
  double reserved2;
  double preroll_ms;
  int32_t conceal;
  double conceal_min_period_ms;
  double conceal_max_period_ms;
  double conceal_xfade_ms;
};

// A bridge must start zeroed (the member initialisers do that) so that
// kab_init can tell arrays of an earlier initialisation from garbage.
struct KabBridge {
  KabConfig config{};
  int32_t half = 0;
  float* table = nullptr;
  float* ring = nullptr;
  int64_t cap = 0;
  uint64_t write_pos = 0;
  double read_pos = 0;
  double step = 0;
  double err_ema = 0;
  double adjust = 0;
  double fade_gain = 0;
  int32_t started = 0;
  double preroll_threshold_ms = 0;
  float last_l = 0, last_r = 0;
  int32_t concealing = 0;
  double loop_start = 0, loop_period = 0, loop_pos = 0;
  uint64_t pushed = 0;
  uint64_t pulled = 0;
  uint64_t underrun_frames = 0;
  uint64_t overflow_drops = 0;
  uint64_t concealed_frames = 0;
  uint64_t conceal_events = 0;
  double queued_ms = 0;
  double adjust_report = 0;
  // Output frames concealed since input last arrived; past KAB_CONCEAL_LIMIT_MS
  // the loop fades out instead of repeating stale audio forever.
  uint64_t conceal_idle_frames = 0;
};

struct KabStats {
  uint64_t pushed;
  uint64_t pulled;
  uint64_t underrun_frames;
  uint64_t overflow_drops;
  uint64_t concealed_frames;
  uint64_t conceal_events;
  double queued_ms;
  double adjust_report;
};

// Longest stretch of concealment without any new input before it fades out.
constexpr double KAB_CONCEAL_LIMIT_MS = 250.0;

void kab_config_default(KabConfig* cfg);
int kab_init(KabBridge* b, const KabConfig* cfg);
void kab_reset(KabBridge* b);
void kab_destroy(KabBridge* b);
void kab_push(KabBridge* b, const int16_t* frames, int count);
void kab_pull(KabBridge* b, int16_t* out, int count);
void kab_sample_at(const KabBridge* b, float* out2, double position);
double kab_queued_ms(const KabBridge* b);
void kab_get_stats(const KabBridge* b, KabStats* stats);

// Produces one concealed frame into last_l/last_r (from inside kab_pull).
// Returns false when concealment has run too long without input and the
// frame must fade out instead.
bool kab_conceal_frame(KabBridge* b);
