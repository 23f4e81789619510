// Optional second FM model fed the same writes as the canon chip. A tracker
// compares the loudness envelopes of both outputs; once the shadow has proven
// itself its output replaces the canon FM, and repeated failures revert.
#pragma once
#include <cstdint>

#include "sound_types.h"

struct ShadowPoint {
  float left;
  float right;
};

struct ShadowTracker {
  float env[4];  // canon left, canon right, shadow left, shadow right
  ShadowPoint canon[1024];
  ShadowPoint shadow[1024];
  uint32_t points;
  uint32_t phase;
  int32_t misses;
  float gain;
  uint8_t calibrated;
  float ratio[3];
  uint32_t ratio_count;
  uint8_t substituting;
  uint32_t windows_required;
  uint32_t good_windows;
  char degrade_reason[160];
};

void fm_shadow_init();
void fm_shadow_reset();
void fm_shadow_write(uint32_t port, uint8_t data);
void fm_shadow_clock(uint32_t n);
void fm_shadow_frame(StereoFrame16* fm_frames, uint64_t n);
void shadow_tracker_reset(ShadowTracker* t);
void shadow_tracker_step(ShadowTracker* t, float canon_l, float canon_r, float shadow_l, float shadow_r);

// Diagnostics and tests.
int fm_shadow_armed();
int fm_shadow_ladder_free();
uint64_t fm_shadow_pending();
ShadowTracker& fm_shadow_tracker();
// Disarms and forgets the switches so a test can arm again.
void fm_shadow_test_reset_run_state();
