// The frame loop's pacing schedule. Each paced frame waits for its deadline,
// one period after the previous one; the part of a counter tick the whole
// period cannot hold is carried from frame to frame, so the average rate is
// exact. The first paced frame, one after unpaced frames (fast-forward), and
// a frame more than one period late start a fresh schedule from that moment
// instead of racing to catch up.
#pragma once
#include <cstdint>

struct FramePacer {
  uint64_t period;  // whole counter ticks per frame
  double frac;      // and the fraction of a tick
  double acc;
  uint64_t deadline;
  uint64_t next_deadline;
  bool have_deadline;
};

// A counter of freq ticks per second, fps frames per second (> 0).
void frame_pacer_start(FramePacer* pacer, uint64_t freq, double fps);
// A paced frame whose work ended at counter value now: the counter value to
// wait for (now or earlier: no wait).
uint64_t frame_pacer_plan(FramePacer* pacer, uint64_t now);
// A frame that is not paced.
void frame_pacer_skip(FramePacer* pacer);
// The end of every frame: the next frame's deadline.
void frame_pacer_end_frame(FramePacer* pacer);
