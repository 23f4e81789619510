/*
 * Implements the resampling bridge. kab_init checks a KabConfig, builds a polyphase windowed-sinc
 * table with one row of taps per fractional phase, sizes a float ring from the latency settings,
 * and then calls kab_reset. kab_push stores int16 frames as floats at the integer write_pos.
 * kab_pull moves a fractional read_pos forward by step and convolves the taps ring frames around
 * it with the table row for its phase. Once per pull, the queue depth is compared with target_ms,
 * and a smoothed, slew-limited adjustment scales step. When the reader's window is not filled,
 * kab_pull hands over to kab_conceal_frame or counts an underrun, and a gain ramp fades the output
 * in and out over 3 ms.
 */
#include "bridge.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

constexpr double PI = 3.14159265358979323846;

// Largest ring the bridge will try to allocate, in frames (a guard against
// configurations whose size computation overflows).
constexpr double MAX_RING_FRAMES = double(int64_t(1) << 32);

double clampd(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Maps an absolute frame number to its ring slot. Negative frames, which kab_sample_at reaches
// near the start of the stream, read slot 0 instead of wrapping.
inline uint64_t ring_slot(const KabBridge* b, int64_t frame) {
  return uint64_t(frame < 0 ? 0 : frame) % uint64_t(b->cap);
}

void free_arrays(KabBridge* b) {
  std::free(b->table);
  std::free(b->ring);
  b->table = nullptr;
  b->ring = nullptr;
}

// For phase p, tap j lies x = j+1-half-p/phases frames from the sample point. Its weight is a
// Blackman window over u = x/half (1 at u=0, 0 at |u|>=1) times a sinc with the chosen cutoff.
// With taps 32, phase 0 puts x=0 at j=15 and gives the last tap (x=16) zero weight.
void fill_table(KabBridge* b) {
  const KabConfig& c = b->config;
  // When downsampling, the cutoff is scaled by out_rate/in_rate so content above the output
  // Nyquist is attenuated; for example, 96000 to 48000 gives 0.46.
  const double cutoff = c.in_rate > c.out_rate ? 0.92 * c.out_rate / c.in_rate : 0.92;
  const int half = b->half;
  for (int p = 0; p < c.phases; ++p) {
    float* row = b->table + size_t(p) * size_t(c.taps);
    double sum = 0;
    for (int j = 0; j < c.taps; ++j) {
      const double x = double(j + 1 - half) - double(p) / double(c.phases);
      const double u = x / half;
      double w = 0;
      if (u > -1 && u < 1) w = 0.42 - 0.5 * std::cos(PI * (u + 1)) + 0.08 * std::cos(2 * PI * (u + 1));
      const double cx = cutoff * x;
      // Near x=0, cutoff*sinc tends to cutoff; this branch avoids the division by zero.
      const double s = (cx > -1e-9 && cx < 1e-9) ? cutoff : cutoff * std::sin(PI * cx) / (PI * cx);
      row[j] = float(s * w);
      sum += s * w;
    }
    // Scaling each row to unit sum gives every phase unity DC gain, so a constant input comes out
    // unchanged.
    if (sum > 1e-12) {
      const float inv = float(1.0 / sum);
      for (int j = 0; j < c.taps; ++j) row[j] *= inv;
    }
  }
}

}  // namespace

// The defaults give a 48 kHz pass-through with a 50 ms target depth. Because kab_reset takes the
// larger of preroll_ms and target_ms, preroll 0 starts output once 50 ms is queued.
void kab_config_default(KabConfig* cfg) {
  if (!cfg) return;
  *cfg = KabConfig{};
  cfg->channels = 2;
  cfg->in_rate = 48000;
  cfg->out_rate = 48000;
  cfg->taps = 32;
  cfg->phases = 512;
  cfg->target_ms = 50;
  cfg->max_latency_ms = 150;
  cfg->gain = 0.02;
  cfg->max_adjust = 0.005;
  cfg->smoothing = 75;
  cfg->slew = 0.75;
  cfg->deadband_ms = 1.0;
  cfg->reserved1 = 12.0;
  cfg->reserved2 = 105.0;
  cfg->preroll_ms = 0;
  cfg->conceal = 1;
  cfg->conceal_min_period_ms = 5;
  cfg->conceal_max_period_ms = 25;
  cfg->conceal_xfade_ms = 4;
}

// Returns 0 on success. Failures return 1 for a null pointer, 2 for channels, 3 for taps (taps
// must be even and at least 4 so that half is whole), 4 for phases, 5 for rates (the negated test
// also rejects NaN), 6 when the table allocation fails, and 7 for the ring size or ring
// allocation.
int kab_init(KabBridge* b, const KabConfig* cfg) {
  if (!b || !cfg) return 1;
  if (cfg->channels != 1 && cfg->channels != 2) return 2;
  if (cfg->taps < 4 || (cfg->taps & 1)) return 3;
  if (cfg->phases < 16) return 4;
  if (!(cfg->in_rate > 0) || !(cfg->out_rate > 0)) return 5;

  // Re-initialising a live bridge releases its earlier arrays.
  free_arrays(b);
  *b = KabBridge{};
  b->config = *cfg;
  b->half = cfg->taps / 2;

  b->table = static_cast<float*>(std::calloc(size_t(cfg->phases) * size_t(cfg->taps), sizeof(float)));
  if (!b->table) return 6;
  fill_table(b);

  // The ring holds the largest of target+40 ms, max_latency_ms and preroll+40 ms. With the
  // defaults that is 150 ms, which is 7200 frames at 48 kHz, plus taps+2 for 7234 slots.
  const double ms = std::fmax(std::fmax(cfg->target_ms + 40, cfg->max_latency_ms), cfg->preroll_ms + 40);
  double frames = std::trunc(ms * cfg->in_rate / 1000);
  // A negative or NaN size becomes 0, which still leaves taps+2 slots.
  if (!(frames >= 0)) frames = 0;
  if (frames > MAX_RING_FRAMES) {
    free_arrays(b);
    return 7;
  }
  b->cap = int64_t(frames) + cfg->taps + 2;
  b->ring = static_cast<float*>(std::calloc(size_t(b->cap) * size_t(cfg->channels), sizeof(float)));
  if (!b->ring) {
    free_arrays(b);
    return 7;
  }
  kab_reset(b);
  return 0;
}

// read_pos starts at half-1, so the first window covers frames 0..taps-1. With taps 32,
// interpolation therefore waits until 32 frames are written.
void kab_reset(KabBridge* b) {
  if (!b) return;
  const KabConfig& c = b->config;
  if (b->ring) std::memset(b->ring, 0, size_t(b->cap) * size_t(c.channels) * sizeof(float));
  b->write_pos = 0;
  b->read_pos = b->half - 1;
  // This is the nominal ratio only; kab_pull recomputes step on every call.
  b->step = c.in_rate / c.out_rate;
  b->err_ema = b->adjust = b->fade_gain = 0;
  b->started = 0;
  b->preroll_threshold_ms = std::fmax(c.preroll_ms, c.target_ms);
  b->last_l = b->last_r = 0;
  b->concealing = 0;
  b->loop_start = b->loop_period = b->loop_pos = 0;
  b->pushed = b->pulled = 0;
  b->underrun_frames = b->overflow_drops = 0;
  b->concealed_frames = b->conceal_events = 0;
  b->queued_ms = b->adjust_report = 0;
  b->conceal_idle_frames = 0;
}

void kab_destroy(KabBridge* b) {
  if (!b) return;
  free_arrays(b);
}

// Frames are interleaved by channel and scaled by 1/32768. When the writer would get cap-1 frames
// ahead of the reader, the reader is moved forward one frame per new frame, which drops the oldest
// unread audio and counts it in overflow_drops.
void kab_push(KabBridge* b, const int16_t* frames, int count) {
  if (!b || !b->ring || !frames || count <= 0) return;
  const int ch = b->config.channels;
  const double limit = double(b->cap - 1);
  for (int i = 0; i < count; ++i) {
    const uint64_t n = b->write_pos + uint64_t(i);
    if (double(n) - b->read_pos >= limit) {
      b->read_pos += 1;
      b->overflow_drops += 1;
    }
    float* slot = b->ring + (n % uint64_t(b->cap)) * uint64_t(ch);
    for (int c = 0; c < ch; ++c) slot[c] = float(frames[i * ch + c]) / 32768.0f;
  }
  b->write_pos += uint64_t(count);
  b->pushed += uint64_t(count);
  // Any input restarts the KAB_CONCEAL_LIMIT_MS allowance for concealment.
  b->conceal_idle_frames = 0;
}

// Performs the same interpolation as kab_pull, but at any position and through ring_slot. For
// example, position 10.25 with 512 phases and half 16 uses row 128 and frames -5..26, and frame -5
// reads slot 0. For mono input the second output is 0.
void kab_sample_at(const KabBridge* b, float* out2, double position) {
  const KabConfig& c = b->config;
  const double fl = std::floor(position);
  const int64_t ip = int64_t(fl);
  int64_t r = int64_t((position - fl) * c.phases);
  if (r < 0) r = 0;
  // The clamps guard against rounding at the ends of the fraction.
  if (r > c.phases - 1) r = c.phases - 1;
  const float* row = b->table + size_t(r) * size_t(c.taps);
  float l = 0, rr = 0;
  for (int j = 0; j < c.taps; ++j) {
    const float* s = b->ring + ring_slot(b, ip - b->half + 1 + j) * uint64_t(c.channels);
    l += s[0] * row[j];
    if (c.channels == 2) rr += s[1] * row[j];
  }
  out2[0] = l;
  out2[1] = c.channels == 2 ? rr : 0.0f;
}

// The depth is write_pos minus the fractional read position, and a reader that is ahead reports 0.
// For example, 2400 frames at 48000 gives 50 ms.
double kab_queued_ms(const KabBridge* b) {
  const double fill = double(b->write_pos) - b->read_pos;
  return std::fmax(fill, 0.0) * 1000.0 / b->config.in_rate;
}

// Rate control runs even when out is null or count is 0, so such a call still updates queued_ms,
// started and adjust.
void kab_pull(KabBridge* b, int16_t* out, int count) {
  if (!b || !b->ring) return;
  const KabConfig& c = b->config;

  // Rate control, once per call.
  const double fill = double(b->write_pos) - b->read_pos;
  b->queued_ms = std::fmax(fill, 0.0) * 1000.0 / c.in_rate;
  if (!b->started && b->queued_ms >= b->preroll_threshold_ms) b->started = 1;
  double e = 0;
  // Inside target plus or minus deadband_ms the error is 0; outside it the error is relative, so
  // 75 ms queued against a 50 ms target gives e = 0.5.
  if (!(b->queued_ms > c.target_ms - c.deadband_ms && b->queued_ms < c.target_ms + c.deadband_ms))
    e = (b->queued_ms - c.target_ms) / c.target_ms;
  // The smoothing coefficient is 12/(smoothing+12), which is about 0.138 per call with the default
  // 75.
  b->err_ema += 12.0 / (c.smoothing + 12.0) * (e - b->err_ema);
  // A settled e of 0.5 with gain 0.02 gives 0.01, which is clamped to 0.005, meaning input is read
  // 0.5% faster.
  const double desired = clampd(b->err_ema * c.gain, -c.max_adjust, c.max_adjust);
  // adjust moves at most slew/100*0.012 per call. The default is 0.00009 per call, so reaching
  // 0.005 takes about 56 calls.
  const double limit = c.slew / 100.0 * 0.012;
  b->adjust += clampd(desired - b->adjust, -limit, limit);
  b->adjust_report = b->adjust;
  // A positive adjust consumes input faster than nominal and so drains a deep queue.
  b->step = (c.in_rate / c.out_rate) * (1.0 + b->adjust);
  const double fade_step = 1.0 / (c.out_rate * 0.003);
  // Once concealment is running, interpolation resumes only after the queue has refilled to
  // target_ms, so a trickle of input does not keep cutting into the loop.
  const bool short_fill = b->concealing == 1 && fill < c.target_ms * c.in_rate / 1000.0;

  if (!out || count <= 0) return;
  const int ch = c.channels;
  const int64_t wp = int64_t(b->write_pos);
  for (int f = 0; f < count; ++f) {
    double target = 0;
    if (b->started) {
      const int64_t ip = int64_t(std::floor(b->read_pos));
      // Interpolation needs the whole window: its newest frame ip+half must be written, and its
      // oldest frame ip-half+1 must not be negative.
      if (!short_fill && ip + b->half < wp && ip - b->half >= -1) {
        b->concealing = 0;
        int64_t r = int64_t((b->read_pos - double(ip)) * c.phases);
        if (r > c.phases - 1) r = c.phases - 1;
        const float* row = b->table + size_t(r) * size_t(c.taps);
        float l = 0, rr = 0;
        const uint64_t first = uint64_t(ip - b->half + 1);
        for (int j = 0; j < c.taps; ++j) {
          // A plain modulo is enough here because the window test already keeps every frame number
          // non-negative.
          const float* s = b->ring + ((first + uint64_t(j)) % uint64_t(b->cap)) * uint64_t(ch);
          l += s[0] * row[j];
          if (ch == 2) rr += s[1] * row[j];
        }
        b->read_pos += b->step;
        b->last_l = l;
        if (ch == 2) b->last_r = rr;
        target = 1;
      } else if (c.conceal == 1 && b->write_pos > uint64_t(2 * b->half + 4)) {
        if (kab_conceal_frame(b)) {
          target = 1;
        } else {
          b->underrun_frames += 1;
        }
      } else if (ip + b->half >= wp) {
        b->underrun_frames += 1;
      }
    }
    // fade_gain moves toward 1 after a produced frame and toward 0 otherwise. At 48 kHz each step
    // is 1/144, so a full ramp takes 144 frames. A missing frame repeats last_l/last_r while it
    // fades, avoiding a click.
    if (b->fade_gain < target)
      b->fade_gain = std::fmin(b->fade_gain + fade_step, target);
    else if (b->fade_gain > target)
      b->fade_gain = std::fmax(b->fade_gain - fade_step, target);
    const float src[2] = {b->last_l, b->last_r};
    for (int k = 0; k < ch; ++k) {
      // The conversion back to int16 saturates, and nearbyint rounds in the current rounding mode.
      const double v = clampd(double(src[k]) * b->fade_gain * 32768.0, -32768.0, 32767.0);
      out[f * ch + k] = int16_t(std::nearbyint(v));
    }
  }
  // pulled counts every requested frame, including silent and fading ones.
  b->pulled += uint64_t(count);
}

// queued_ms and adjust_report are copied as of the last kab_pull.
void kab_get_stats(const KabBridge* b, KabStats* stats) {
  if (!b || !stats) return;
  stats->pushed = b->pushed;
  stats->pulled = b->pulled;
  stats->underrun_frames = b->underrun_frames;
  stats->overflow_drops = b->overflow_drops;
  stats->concealed_frames = b->concealed_frames;
  stats->conceal_events = b->conceal_events;
  stats->queued_ms = b->queued_ms;
  stats->adjust_report = b->adjust_report;
}
