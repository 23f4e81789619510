/*
 * Filters edit 32-bit pixel frames in place, with rows pitch bytes apart, using per-filter state
 * from a create function that the matching destroy releases. Blending and ghosting share one
 * FrameBlendState, whose packed history holds the last stored frame. A size change grows that
 * buffer if needed and marks it not valid. Flash analysis keeps a packed reference frame and
 * sampled channel means. It counts reversals in the direction of brightness jumps as flashes and
 * pulls frames that stray too far from the reference back toward it. Each apply or process call
 * returns 1 only when it changed the frame.
 */
#include "frame_filters.h"

#include <cstdlib>
#include <cstring>

namespace {

// Averages each of the four bytes separately, rounding down: a&b holds the shared bits, half of
// a^b adds the rest, and the mask drops bits shifted in from the byte above. For bytes 10 and 13
// this gives 8 + (7>>1) = 11.
inline uint32_t avg4(uint32_t a, uint32_t b) { return (a & b) + (((a ^ b) >> 1) & 0x7F7F7F7Fu); }

inline uint32_t* row_at(uint32_t* pixels, int pitch, int y) {
    // Pitch is in bytes, so the step is taken on a byte pointer before going back to pixels.
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch));
}

bool frame_ok(const void* state, const uint32_t* pixels, int w, int h, int pitch) {
    // The product is widened so that a large width cannot overflow int while checking that each
    // row holds w four-byte pixels.
    return state && pixels && w > 0 && h > 0 && int64_t(pitch) >= int64_t(w) * 4;
}

// Grows a packed history buffer to w*h pixels; false leaves it untouched.
bool ensure_capacity(uint32_t*& buf, uint64_t& cap, int w, int h) {
    // Capacity counts pixels, not bytes, and a buffer is never shrunk; a null buf makes realloc
    // allocate afresh. Callers mark their state not valid after a resize, since any kept contents
    // belong to the old size.
    uint64_t need = uint64_t(w) * uint64_t(h);
    if (buf && cap >= need) return true;
    uint32_t* p = static_cast<uint32_t*>(std::realloc(buf, size_t(need) * sizeof(uint32_t)));
    if (!p) return false;
    buf = p;
    cap = need;
    return true;
}

// Channel means are taken over a sparse grid: every second row and every fourth column, with the
// low byte as channel 0. An 8x4 frame samples x 0 and 4 on rows 0 and 2, so n is 4; n is at least
// 1 whenever w and h are positive.
void sampled_means(const uint32_t* pixels, int w, int h, int pitch, int32_t out[3]) {
    uint64_t sum[3] = {0, 0, 0}, n = 0;
    for (int y = 0; y < h; y += 2) {
        const uint32_t* row =
            reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitch));
        for (int x = 0; x < w; x += 4) {
            uint32_t p = row[x];
            sum[0] += p & 0xFF;
            sum[1] += (p >> 8) & 0xFF;
            sum[2] += (p >> 16) & 0xFF;
            ++n;
        }
    }
    for (int k = 0; k < 3; ++k) out[k] = n ? int32_t(sum[k] / n) : 0;
}

void copy_into_reference(FrameAnalysisState* s, const uint32_t* pixels, int w, int h, int pitch) {
    // Packs rows with no padding: reference row y starts at y*w, whatever the frame's pitch.
    for (int y = 0; y < h; ++y)
        std::memcpy(s->reference + size_t(y) * size_t(w),
                    reinterpret_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitch), size_t(w) * 4);
}

inline int iabs(int v) { return v < 0 ? -v : v; }

}  // namespace

FrameBlendState* frame_blend_create() {
    // calloc leaves history null and valid 0, so the first apply allocates.
    return static_cast<FrameBlendState*>(std::calloc(1, sizeof(FrameBlendState)));
}

void frame_blend_destroy(FrameBlendState* s) {
    if (!s) return;
    std::free(s->history);
    std::free(s);
}

void frame_blend_reset(FrameBlendState* s) {
    // Keeps the buffer, so the next blend only stores a frame.
    if (s) s->valid = 0;
}

int frame_blend_apply(FrameBlendState* s, uint32_t* pixels, int w, int h, int pitch) {
    if (!frame_ok(s, pixels, w, h, pitch)) return 0;
    // The null check also catches a fresh state, whose zero sizes would otherwise match nothing
    // anyway.
    if (w != s->width || h != s->height || !s->history) {
        if (!ensure_capacity(s->history, s->capacity, w, h)) return 0;
        s->width = w;
        s->height = h;
        s->valid = 0;
    }
    // On the first frame after a reset or resize, the frame is only stored and left unchanged, and
    // 0 is returned.
    int was_valid = s->valid;
    for (int y = 0; y < h; ++y) {
        uint32_t* row = row_at(pixels, pitch, y);
        uint32_t* hist = s->history + size_t(y) * size_t(w);
        if (was_valid) {
            for (int x = 0; x < w; ++x) {
                uint32_t cur = row[x];
                row[x] = avg4(cur, hist[x]);
                // History keeps the unblended frame, so each output is the mean of two consecutive
                // source frames rather than a trail that builds up over many.
                hist[x] = cur;
            }
        } else {
            std::memcpy(hist, row, size_t(w) * 4);
        }
    }
    s->valid = 1;
    return was_valid;
}

// Averages the frame with the stored history but never writes history or valid. It has an effect
// only after frame_blend_apply on the same state has stored a frame of this size. A size change
// grows the buffer, clears valid and returns 0.
int lcd_ghost_apply(FrameBlendState* s, uint32_t* pixels, int w, int h, int pitch) {
    if (!frame_ok(s, pixels, w, h, pitch)) return 0;
    if (w == s->width && h == s->height && s->history) {
        if (!s->valid) return 0;
        for (int y = 0; y < h; ++y) {
            uint32_t* row = row_at(pixels, pitch, y);
            const uint32_t* hist = s->history + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x) row[x] = avg4(hist[x], row[x]);
        }
        return 1;
    }
    if (!ensure_capacity(s->history, s->capacity, w, h)) return 0;
    s->width = w;
    s->height = h;
    s->valid = 0;
    return 0;
}

FrameAnalysisState* frame_analysis_create() {
    FrameAnalysisState* s = static_cast<FrameAnalysisState*>(std::calloc(1, sizeof(FrameAnalysisState)));
    // Default threshold. A threshold of 0 makes frame_analysis_process return 0 without touching
    // anything.
    if (s) s->threshold = 12;
    return s;
}

void frame_analysis_destroy(FrameAnalysisState* s) {
    if (!s) return;
    std::free(s->reference);
    std::free(s);
}

void frame_analysis_set_threshold(FrameAnalysisState* s, int v) {
    // Clamped to 0..255, the range of a channel difference.
    if (s) s->threshold = v < 0 ? 0 : (v > 255 ? 255 : v);
}

int frame_analysis_threshold(const FrameAnalysisState* s) { return s ? s->threshold : 0; }

void frame_analysis_reset(FrameAnalysisState* s) {
    // Counters, peak_delta, sizes and the buffer survive a reset; only the comparison state starts
    // over.
    if (!s) return;
    s->has_reference = 0;
    s->limited_run = 0;
    s->direction = 0;
    s->cooldown = 0;
}

int frame_analysis_process(FrameAnalysisState* s, uint32_t* pixels, int w, int h, int pitch) {
    if (!frame_ok(s, pixels, w, h, pitch) || s->threshold == 0) return 0;
    if (w != s->width || h != s->height || !s->reference) {
        if (!ensure_capacity(s->reference, s->capacity, w, h)) return 0;
        s->width = w;
        s->height = h;
        frame_analysis_reset(s);
    }
    s->frames_analysed += 1;
    int32_t mean[3];
    sampled_means(pixels, w, h, pitch, mean);
    // The first frame after a reset becomes the reference untouched, while a pending cooldown
    // still counts down by one.
    if (!s->has_reference) {
        if (s->cooldown > 0) s->cooldown -= 1;
        std::memcpy(s->previous_mean, mean, sizeof mean);
        copy_into_reference(s, pixels, w, h, pitch);
        std::memcpy(s->reference_mean, mean, sizeof mean);
        s->has_reference = 1;
        s->limited_run = 0;
        return 0;
    }
    // change is the largest per-channel jump of the sampled means since the previous frame, and
    // net is the signed sum that gives the jump's direction.
    int d[3], change = 0, net = 0;
    for (int k = 0; k < 3; ++k) {
        d[k] = mean[k] - s->previous_mean[k];
        if (iabs(d[k]) > change) change = iabs(d[k]);
        net += d[k];
    }
    if (change > s->peak_delta) s->peak_delta = change;
    // A jump of at least threshold that reverses the last direction adds a flash only when no
    // cooldown is running, and every reversal restarts the cooldown at 44 frames. With threshold
    // 12, means rising by 30 and then falling by 30 add one flash and set cooldown to 44.
    if (net != 0 && change >= s->threshold) {
        int dir = net > 0 ? 1 : -1;
        if (s->direction != 0 && s->direction != dir) {
            if (s->cooldown == 0) s->flash_count += 1;
            s->cooldown = 44;
        } else if (s->cooldown > 0) {
            s->cooldown -= 1;
        }
        s->direction = dir;
    } else if (s->cooldown > 0) {
        s->cooldown -= 1;
    }
    // previous_mean follows the raw frame means, while reference_mean follows what was shown.
    std::memcpy(s->previous_mean, mean, sizeof mean);
    int distance = 0;
    for (int k = 0; k < 3; ++k) {
        int dd = iabs(mean[k] - s->reference_mean[k]);
        if (dd > distance) distance = dd;
    }
    // Frames whose sampled means stray more than threshold from the reference are damped. With no
    // cooldown running, at most two in a row are damped; the third passes and becomes the new
    // reference.
    if (distance > s->threshold && (s->limited_run < 2 || s->cooldown > 0)) {
        // strength/256 is the share of the difference kept. Threshold 12 and distance 48 give 64,
        // so each channel moves a quarter of the way from the reference toward the new frame.
        int strength = (s->threshold * 256) / distance;
        strength = strength < 1 ? 1 : (strength > 255 ? 255 : strength);
        for (int y = 0; y < h; ++y) {
            uint32_t* row = row_at(pixels, pitch, y);
            uint32_t* ref = s->reference + size_t(y) * size_t(w);
            for (int x = 0; x < w; ++x) {
                uint32_t cur = row[x], r = ref[x];
                // Alpha is taken from the current frame unchanged.
                uint32_t out = cur & 0xFF000000u;
                for (int k = 0; k < 3; ++k) {
                    int c = int((cur >> (8 * k)) & 0xFF), rv = int((r >> (8 * k)) & 0xFF);
                    int v = rv + ((c - rv) * strength >> 8);   // arithmetic shift: floor toward minus infinity
                    out |= uint32_t(v & 0xFF) << (8 * k);
                }
                row[x] = out;
                // The damped frame becomes the reference, so the next frame is compared with what
                // was shown.
                ref[x] = out;
            }
        }
        // Recomputed from the damped pixels, since mean describes the undamped frame.
        sampled_means(pixels, w, h, pitch, s->reference_mean);
        s->limited_run += 1;
        s->frames_limited += 1;
        return 1;
    }
    s->limited_run = 0;
    copy_into_reference(s, pixels, w, h, pitch);
    std::memcpy(s->reference_mean, mean, sizeof mean);
    return 0;
}

// out is zero-filled first, so a null state reports all zeros.
void frame_analysis_stats(const FrameAnalysisState* s, FrameAnalysisStats* out) {
    if (!out) return;
    std::memset(out, 0, sizeof *out);
    if (!s) return;
    out->frames_analysed = s->frames_analysed;
    out->frames_limited = s->frames_limited;
    out->flash_count = s->flash_count;
    out->peak_delta = s->peak_delta;
    out->cooling_down = s->cooldown > 0 ? 1 : 0;
}
