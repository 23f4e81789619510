#include "runtime/session/frame_pacer.h"

#include "runtime/session/session_main.h"

void session_frame_period(uint64_t freq, double fps, uint64_t* period, double* frac) {
  // A rate from debug.ini or the command line can be as small as a double
  // goes: its period is held to one the tick counter can express.
  const double longest = 9223372036854775808.0;  // 2^63 ticks
  double p = static_cast<double>(freq) / fps;
  if (!(p < longest)) p = longest;
  *period = static_cast<uint64_t>(p);
  *frac = p - static_cast<double>(*period);
}

namespace {

void advance(FramePacer* p, uint64_t from) {
  p->next_deadline = from + p->period;
  p->acc += p->frac;
  if (p->acc >= 1.0) {
    p->next_deadline += 1;
    p->acc -= 1.0;
  }
}

}  // namespace

void frame_pacer_start(FramePacer* p, uint64_t freq, double fps) {
  *p = FramePacer{};
  session_frame_period(freq, fps, &p->period, &p->frac);
}

uint64_t frame_pacer_plan(FramePacer* p, uint64_t now) {
  const bool late = p->deadline < now && now - p->deadline > p->period;
  if (!p->have_deadline || late) {
    p->deadline = now;
    p->acc = 0;
  }
  advance(p, p->deadline);
  p->have_deadline = true;
  return p->deadline;
}

void frame_pacer_skip(FramePacer* p) { p->have_deadline = false; }

void frame_pacer_end_frame(FramePacer* p) { p->deadline = p->next_deadline; }
