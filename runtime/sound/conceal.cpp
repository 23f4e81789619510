// Underrun concealment: when input is missing, loop the last pitch period of
// recent audio (found by normalised cross-correlation) with a crossfaded seam.
#include <algorithm>
#include <cmath>

#include "bridge.h"

namespace {

struct ConcealParams {
  int64_t min_p;
  int64_t max_p;
  int64_t d;
  double xfade;
};

// Converts the ms settings to input frames. At 48 kHz the defaults give min 240, max 1200, coarse
// stride d 2 and a 192-frame crossfade.
ConcealParams conceal_params(const KabBridge* b) {
  const KabConfig& c = b->config;
  ConcealParams p;
  p.min_p = std::max<int64_t>(1, int64_t(std::trunc(c.conceal_min_period_ms * c.in_rate / 1000)));
  p.max_p = std::max<int64_t>(p.min_p, int64_t(std::trunc(c.conceal_max_period_ms * c.in_rate / 1000)));
  p.d = std::max<int64_t>(1, int64_t(std::ceil(c.in_rate / 24000)));
  p.xfade = std::fmax(1.0, c.conceal_xfade_ms * c.in_rate / 1000);
  return p;
}

inline double ring_left(const KabBridge* b, int64_t frame) {
  return b->ring[(uint64_t(frame) % uint64_t(b->cap)) * uint64_t(b->config.channels)];
}

// Computes the normalised correlation of the left channel between frames anchor, anchor-stride,
// and so on back over span frames, and the same frames one period earlier. It is near 1 when the
// audio repeats with that period, and the 1e-9 keeps silence from dividing by zero.
double period_score(const KabBridge* b, int64_t anchor, int64_t period, int64_t stride, int64_t span) {
  double ab = 0, aa = 0, bb = 0;
  for (int64_t i = 0; i * stride < span; ++i) {
    const int64_t t = anchor - i * stride;
    const double a = ring_left(b, t);
    const double v = ring_left(b, t - period);
    ab += a * v;
    aa += a * a;
    bb += v * v;
  }
  return ab / (std::sqrt(aa * bb) + 1e-9);
}

void conceal_start(KabBridge* b) {
  const ConcealParams p = conceal_params(b);
  const int64_t half = b->half;
  const int64_t wp = int64_t(b->write_pos);
  // The anchor lies half+1 frames behind the writer. earliest is the oldest frame kept clear of
  // overwriting.
  const int64_t anchor = std::max(wp - half - 1, half + 2);
  const int64_t earliest = std::max(wp - b->cap + half + 2, half);
  int64_t max_p = p.max_p;
  int64_t period = p.min_p;
  bool search = true;
  // The comparison reaches back max_p+min_p frames from the anchor, so max_p shrinks to fit the
  // history. If it drops below min_p, the search is skipped and min_p is used.
  if (anchor - max_p - p.min_p < earliest) {
    max_p = anchor - p.min_p - earliest;
    if (max_p < p.min_p) search = false;
  }
  if (search) {
    double best = -1e30;
    int64_t best_p = p.min_p;
    // The coarse pass steps both candidates and compared samples by d; the fine pass then tries
    // every period within d of the winner, using every sample.
    for (int64_t cand = p.min_p; cand <= max_p; cand += p.d) {
      const double s = period_score(b, anchor, cand, p.d, p.min_p);
      if (s > best) {
        best = s;
        best_p = cand;
      }
    }
    double fine = -1e30;
    period = best_p;
    const int64_t lo = std::max(best_p - p.d, p.min_p);
    const int64_t hi = std::min(best_p + p.d, max_p);
    for (int64_t cand = lo; cand <= hi; ++cand) {
      const double s = period_score(b, anchor, cand, 1, p.min_p);
      if (s > fine) {
        fine = s;
        period = cand;
      }
    }
  }
  b->conceal_events += 1;
  b->concealing = 1;
  b->loop_period = double(period);
  // The loop is the last period before the anchor, with its start clamped to at least half.
  b->loop_start = b->loop_pos = double(std::max(half, anchor - period));
}

}  // namespace

// Starts a loop on the first concealed frame, then reads interpolated audio at loop_pos. In the
// last xfade frames of the period it blends toward the point one period earlier, so by the wrap
// the output already equals the loop start. With period 480 and xfade 192, blending starts 288
// frames in.
bool kab_conceal_frame(KabBridge* b) {
  if (!b->concealing) conceal_start(b);
  const double xfade = conceal_params(b).xfade;
  float v[2];
  kab_sample_at(b, v, b->loop_pos);
  const double seam = b->loop_start + b->loop_period - xfade;
  if (b->loop_period > xfade && b->loop_pos > seam) {
    const double r = std::fmin(1.0, (b->loop_pos - seam) / xfade);
    float w[2];
    kab_sample_at(b, w, b->loop_pos - b->loop_period);
    v[0] = float(double(v[0]) * (1 - r) + double(w[0]) * r);
    v[1] = float(double(v[1]) * (1 - r) + double(w[1]) * r);
  }
  // Advancing by the rate-corrected step keeps the repeated audio at the same speed as normal
  // reading.
  b->loop_pos += b->step;
  if (b->loop_pos >= b->loop_start + b->loop_period) b->loop_pos -= b->loop_period;
  b->last_l = v[0];
  if (b->config.channels == 2) b->last_r = v[1];

  // The limit is 250 ms of output, which is 12000 frames at 48 kHz. After that the function
  // returns false, and kab_pull counts an underrun and fades out.
  const double limit_frames = KAB_CONCEAL_LIMIT_MS * b->config.out_rate / 1000.0;
  b->conceal_idle_frames += 1;
  if (double(b->conceal_idle_frames) > limit_frames) return false;
  b->concealed_frames += 1;
  return true;
}
