#include "runtime/session/frame_pacer.h"

#include "runtime/session/session_main.h"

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
