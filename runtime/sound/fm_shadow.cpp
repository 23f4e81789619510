/*
 * Runs a second opn2 chip beside the canon FM chip and decides, window by window, whether its
 * output may replace the canon frames. The mixer mirrors every FM clock and write into
 * fm_shadow_clock and fm_shadow_write, which synthesize and low-pass frames into a buffer.
 * fm_shadow_frame then walks that buffer beside the canon frames just drained, feeds both into a
 * ShadowTracker, and overwrites the canon frames with gained shadow frames while the tracker is
 * substituting. The tracker follows four loudness envelopes, stores a point every 64 frames, and
 * after 1,024 points judges level ratio and correlation to advance its substitution state.
 */
#include "fm_shadow.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "fm_chip.h"
#include "sound_digest.h"

namespace {

constexpr uint32_t POINTS = 1024;
// A window thus spans 1,024 × 64 = 65,536 frames before tracker_evaluate runs.
constexpr uint32_t POINT_SPACING = 64;
// Points compared per lag: 1,024 − 56, so every lag from 0 to MAX_LAG stays inside both arrays.
constexpr int CORR_SPAN = 968;
constexpr int MAX_LAG = 56;

struct ShadowSample {
  float left;
  float right;
};

struct FmShadowState {
  // created marks that fm_shadow_reset has run; shadow_ensure resets lazily if a write or clock
  // comes first.
  uint32_t armed = 0;
  uint32_t ladder_free = 0;
  uint32_t created = 0;
  opn2::Chip* chip = nullptr;
  uint32_t remainder = 0;
  int32_t prev_out[2] = {0, 0};
  // Filled from index 0 by fm_shadow_clock; read_pos is only ever reset together with count, so
  // pending always equals count.
  ShadowSample buffer[FM_BUFFER_FRAMES]{};
  uint64_t count = 0;
  uint64_t read_pos = 0;
  ShadowTracker tracker{};
};

FmShadowState g_shadow;

void shadow_ensure() {
  if (!g_shadow.created) fm_shadow_reset();
}

// Scales the raw value by 195/256, then blends 58982/65536 (about 0.9) of it with 6554/65536 of
// the previous output; the weights add to 65536. Example: v = 256 from rest gives x = 195 and y =
// 11,501,490 / 65536 = 175.
int32_t shadow_filter(int32_t v, int32_t& y_prev) {
  const int32_t x = (v * 195) / 256;
  const int64_t y = (58982ll * x + 6554ll * y_prev) / 65536;
  y_prev = int32_t(y);
  return y_prev;
}

int16_t saturate16(float v) {
  // Truncate toward zero, then saturate.
  if (!(v > -32768.0f)) return -32768;
  if (v >= 32767.0f) return 32767;
  return int16_t(v);
}

enum class Verdict { None, Good, Fail, RatioSample };

// Correlation of one channel's canon points 56..1023 with shadow points d..d+967.
bool channel_correlation(const ShadowPoint* canon, const ShadowPoint* shadow, int d, bool right, double& r) {
  double mx = 0, my = 0;
  for (int i = 0; i < CORR_SPAN; ++i) {
    mx += right ? canon[MAX_LAG + i].right : canon[MAX_LAG + i].left;
    my += right ? shadow[d + i].right : shadow[d + i].left;
  }
  mx /= CORR_SPAN;
  my /= CORR_SPAN;
  double sxx = 0, syy = 0, sxy = 0;
  for (int i = 0; i < CORR_SPAN; ++i) {
    const double x = (right ? canon[MAX_LAG + i].right : canon[MAX_LAG + i].left) - mx;
    const double y = (right ? shadow[d + i].right : shadow[d + i].left) - my;
    sxx += x * x;
    syy += y * y;
    sxy += x * y;
  }
  if (!(sxx > 1e-12 && syy > 1e-12)) return false;
  r = sxy / std::sqrt(sxx * syy);
  return true;
}

void tracker_apply(ShadowTracker* t, Verdict v, float u, bool flat, bool has_corr, float c) {
  switch (v) {
    case Verdict::None:
      return;
    case Verdict::Good:
      // While substituting, a good window pays back one earlier miss.
      if (t->substituting) {
        if (t->misses > 0) t->misses -= 1;
      } else {
        t->good_windows += 1;
        if (t->good_windows >= t->windows_required) {
          t->substituting = 1;
          t->misses = 0;
        }
      }
      return;
    case Verdict::Fail:
      if (!t->substituting) {
        t->good_windows = 0;
        return;
      }
      t->misses += 1;
      // The third unpaid miss ends substitution, and the next attempt needs twice as many
      // consecutive good windows, capped at 16: 1, 2, 4, 8, 16.
      if (t->misses > 2) {
        // The reported correlation is 1 for a flat canon envelope and 0 when no lag had usable
        // variance.
        const double shown = flat ? 1.0 : (has_corr ? double(c) : 0.0);
        std::snprintf(t->degrade_reason, sizeof t->degrade_reason,
                      "shadow/canon correlation %.2f, level ratio %.2f (driver variant or unsupported feature)", shown,
                      double(u));
        t->substituting = 0;
        t->good_windows = 0;
        t->misses = 0;
        t->windows_required = t->windows_required * 2 < 16 ? t->windows_required * 2 : 16;
      }
      return;
    case Verdict::RatioSample: {
      // Three-slot ring; once three ratios are held, the gain is divided by their mean only when
      // each is within 10% of it. Example: 0.5, 0.52 and 0.48 give m = 0.5, turning a gain of 1
      // into 2; the result is clamped to 0.25..4.
      t->ratio[t->ratio_count % 3] = u;
      t->ratio_count += 1;
      if (t->ratio_count >= 3) {
        const double m = (double(t->ratio[0]) + t->ratio[1] + t->ratio[2]) / 3.0;
        bool close = m != 0;
        for (int i = 0; i < 3 && close; ++i) close = std::fabs(t->ratio[i] / m - 1.0) < 0.1;
        if (close) {
          double g = t->gain / m;
          if (g < 0.25) g = 0.25;
          if (g > 4.0) g = 4.0;
          t->gain = float(g);
          t->calibrated = 1;
          t->misses = 0;
        }
      }
      return;
    }
  }
}

void tracker_evaluate(ShadowTracker* t) {
  double m[4] = {0, 0, 0, 0};
  for (uint32_t i = 0; i < POINTS; ++i) {
    m[0] += t->canon[i].left;
    m[1] += t->canon[i].right;
    m[2] += t->shadow[i].left;
    m[3] += t->shadow[i].right;
  }
  for (double& v : m) v /= POINTS;
  const double level = (m[0] + m[1]) / 2;
  // level is the mean canon envelope; u divides the mean shadow envelope by it, and that envelope
  // already carries the gain applied in fm_shadow_frame.
  if (level < 0.002) return;  // silence: no verdict
  const float u = float(((m[2] + m[3]) / 2) / level);

  double var = 0;
  for (uint32_t i = 0; i < POINTS; ++i) {
    const double a = t->canon[i].left - m[0];
    const double b = t->canon[i].right - m[1];
    var += a * a + b * b;
  }
  var /= POINTS;
  const bool flat = var <= 1e-10;
  bool has_corr = false;
  float c = flat ? 1.0f : 0.0f;
  if (!flat) {
    // Tries lags 56, 54, …, 0, comparing canon point 56 + i with shadow point d + i, so the shadow
    // may run up to 56 points early; each lag averages the channels with usable variance and c
    // keeps the best.
    for (int d = MAX_LAG; d >= 0; d -= 2) {
      double sum = 0;
      int counted = 0;
      for (int ch = 0; ch < 2; ++ch) {
        double r;
        if (channel_correlation(t->canon, t->shadow, d, ch == 1, r)) {
          sum += r;
          ++counted;
        }
      }
      if (!counted) continue;
      const float lag = float(sum / counted);
      if (!has_corr || lag > c) c = lag;
      has_corr = true;
    }
  }

  Verdict v;
  // Before calibration, a well-correlated window with u within 15% is good, one beyond 0.2..5
  // fails, and others collect ratio samples until six exist; after that, or once calibrated or
  // poorly correlated, the band 0.55..1.6 applies, plus a correlation of at least 0.5.
  if (!t->calibrated && (flat || (has_corr && c >= 0.7))) {
    if (u >= 0.85 && u <= 1.15)
      v = Verdict::Good;
    else if (u < 0.2 || u > 5.0)
      v = Verdict::Fail;
    else if (t->ratio_count < 6)
      v = Verdict::RatioSample;
    else
      v = (u < 0.55 || u > 1.6) ? Verdict::Fail : Verdict::Good;
  } else if (u < 0.55 || u > 1.6) {
    v = Verdict::Fail;
  } else if (flat || (has_corr && c >= 0.5)) {
    v = Verdict::Good;
  } else {
    v = Verdict::Fail;
  }
  tracker_apply(t, v, u, flat, has_corr, c);
}

}  // namespace

void shadow_tracker_reset(ShadowTracker* t) {
  std::memset(t, 0, sizeof *t);
  t->gain = 1.0f;
  t->windows_required = 1;
}

void shadow_tracker_step(ShadowTracker* t, float canon_l, float canon_r, float shadow_l, float shadow_r) {
  const float in[4] = {canon_l, canon_r, shadow_l, shadow_r};
  // One-pole followers on the rectified input with a coefficient of 0.0075 per frame.
  for (int i = 0; i < 4; ++i) t->env[i] = t->env[i] + (std::fabs(in[i]) - t->env[i]) * 0.0075f;
  // Every 64th call stores one point per side; the 1,024th point triggers evaluation and the
  // window restarts.
  if (++t->phase < POINT_SPACING) return;
  t->phase = 0;
  t->canon[t->points] = ShadowPoint{t->env[0], t->env[1]};
  t->shadow[t->points] = ShadowPoint{t->env[2], t->env[3]};
  if (++t->points < POINTS) return;
  tracker_evaluate(t);
  t->points = 0;
}

void fm_shadow_init() {
  // Arming is decided once here; the other entry points do nothing while unarmed, except that
  // fm_shadow_frame still clears the buffer.
  g_shadow.armed = sound_env_on("GENESIS_AUDIO_SHADOW") ? 1 : 0;
  const char* ladder = std::getenv("GENESIS_FM_LADDER");
  // Only the exact value "off" selects the ladder-free variant; it takes effect when the chip is
  // created.
  g_shadow.ladder_free = (ladder && std::strcmp(ladder, "off") == 0) ? 1 : 0;
  if (!g_shadow.armed) return;
  fm_shadow_reset();
  std::fprintf(stderr,
               "[AUDIO-SHADOW] FM shadow ARMED (DAC=%s). Canon FM remains authoritative + oracle; substitution only "
               "after a proven window.\n",
               g_shadow.ladder_free ? "ym3438 ladder-free" : "ym2612 (authentic ladder)");
}

void fm_shadow_reset() {
  // Created once and then only cleared, so the variant chosen at creation lasts until
  // fm_shadow_test_reset_run_state deletes the chip.
  if (!g_shadow.chip) {
    g_shadow.chip = new opn2::Chip(g_shadow_iface, g_shadow.ladder_free ? opn2::Variant::YM3438 : opn2::Variant::YM2612);
  }
  g_shadow.chip->reset();
  g_shadow.read_pos = g_shadow.count = 0;
  g_shadow.remainder = 0;
  g_shadow.prev_out[0] = g_shadow.prev_out[1] = 0;
  shadow_tracker_reset(&g_shadow.tracker);
  g_shadow.created = 1;
}

void fm_shadow_write(uint32_t port, uint8_t data) {
  if (!g_shadow.armed) return;
  shadow_ensure();
  const uint8_t p = uint8_t(port);
  // Only opn2 ports 0..3 are passed; anything that truncates to 4 or more is dropped.
  if (p <= 3) g_shadow.chip->write(p, data);
}

void fm_shadow_clock(uint32_t n) {
  if (!g_shadow.armed) return;
  shadow_ensure();
  if (n == 0) return;
  g_shadow.remainder += n;
  // Every 1,008 accumulated clocks yield one filtered frame; the sub-frame remainder carries into
  // the next call.
  while (g_shadow.remainder >= FM_CLOCKS_PER_FRAME) {
    g_shadow.remainder -= FM_CLOCKS_PER_FRAME;
    // With the buffer full, the frame just counted and all further whole frames are dropped,
    // keeping only the sub-frame remainder.
    if (g_shadow.count >= FM_BUFFER_FRAMES) {
      g_shadow.remainder %= FM_CLOCKS_PER_FRAME;
      return;
    }
    int32_t l = 0, r = 0;
    g_shadow.chip->generate(&l, &r);
    ShadowSample& s = g_shadow.buffer[g_shadow.count++];
    s.left = float(shadow_filter(l, g_shadow.prev_out[0]));
    s.right = float(shadow_filter(r, g_shadow.prev_out[1]));
  }
}

void fm_shadow_frame(StereoFrame16* fm_frames, uint64_t n) {
  if (g_shadow.armed && fm_frames && n > 0) {
    ShadowTracker* t = &g_shadow.tracker;
    const float g = t->gain;
    const uint64_t pending = g_shadow.count - g_shadow.read_pos;
    // Only frames present on both sides are compared and replaced; both buffers start at index 0
    // for this tick.
    const uint64_t k = n < pending ? n : pending;
    for (uint64_t i = 0; i < k; ++i) {
      const ShadowSample& s = g_shadow.buffer[i];
      shadow_tracker_step(t, fm_frames[i].left / 32768.0f, fm_frames[i].right / 32768.0f, s.left / 32768.0f * g,
                          s.right / 32768.0f * g);
    }
    if (t->degrade_reason[0]) {
      std::fprintf(stderr, "[AUDIO-SHADOW] DEGRADED — reverting to canon FM: %s\n", t->degrade_reason);
      t->degrade_reason[0] = 0;
    }
    // Checked after the tracker steps, so a window that completes inside this call already affects
    // these frames.
    if (k > 0 && t->substituting) {
      for (uint64_t i = 0; i < k; ++i) {
        fm_frames[i].left = saturate16(g_shadow.buffer[i].left * g);
        fm_frames[i].right = saturate16(g_shadow.buffer[i].right * g);
      }
    }
  }
  // Cleared even when disarmed or nothing was compared, so leftover shadow frames never carry into
  // the next tick.
  g_shadow.count = g_shadow.read_pos = 0;
}

int fm_shadow_armed() { return int(g_shadow.armed); }
int fm_shadow_ladder_free() { return int(g_shadow.ladder_free); }
uint64_t fm_shadow_pending() { return g_shadow.count - g_shadow.read_pos; }
ShadowTracker& fm_shadow_tracker() { return g_shadow.tracker; }

void fm_shadow_test_reset_run_state() {
  g_shadow.armed = 0;
  g_shadow.ladder_free = 0;
  g_shadow.created = 0;
  delete g_shadow.chip;
  g_shadow.chip = nullptr;
  g_shadow.count = g_shadow.read_pos = 0;
  shadow_tracker_reset(&g_shadow.tracker);
}
