// Post-processing filters a host may run over its finished 32-bit frames:
// frame blending, LCD ghosting and flash analysis with damping.
#pragma once

#include <cstddef>
#include <cstdint>

// Shared by frame_blend_apply and lcd_ghost_apply. history is a packed width*height frame,
// capacity is its allocated size in pixels, and valid is 1 once history holds a frame of the
// current size.
struct FrameBlendState {
    uint32_t* history;
    uint64_t capacity;
    int32_t width, height;
    int32_t valid;
};

FrameBlendState* frame_blend_create();
void frame_blend_destroy(FrameBlendState* state);
void frame_blend_reset(FrameBlendState* state);
int frame_blend_apply(FrameBlendState* state, uint32_t* pixels, int width, int height, int pitch);
int lcd_ghost_apply(FrameBlendState* state, uint32_t* pixels, int width, int height, int pitch);

// reference is a packed width*height frame. limited_run counts consecutive damped frames.
// direction is +1 or -1 for the last jump of at least threshold, or 0 before any. cooldown counts
// the frames left before another reversal adds to flash_count.
struct FrameAnalysisState {
    uint32_t* reference;
    uint64_t capacity;
    int32_t width, height;
    int32_t has_reference;
    int32_t threshold;
    int32_t reference_mean[3];
    int32_t previous_mean[3];
    int32_t limited_run;
    int32_t direction;
    int32_t cooldown;
    uint64_t frames_analysed;
    uint64_t frames_limited;
    uint64_t flash_count;
    int32_t peak_delta;
};

// A copy of the counters; cooling_down is 1 while a cooldown runs.
struct FrameAnalysisStats {
    uint64_t frames_analysed;
    uint64_t frames_limited;
    uint64_t flash_count;
    int32_t peak_delta;
    int32_t cooling_down;
};

FrameAnalysisState* frame_analysis_create();
void frame_analysis_destroy(FrameAnalysisState* state);
void frame_analysis_set_threshold(FrameAnalysisState* state, int value);
int frame_analysis_threshold(const FrameAnalysisState* state);
void frame_analysis_reset(FrameAnalysisState* state);
int frame_analysis_process(FrameAnalysisState* state, uint32_t* pixels, int width, int height, int pitch);
void frame_analysis_stats(const FrameAnalysisState* state, FrameAnalysisStats* out);
