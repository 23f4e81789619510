/*
 * Tests the frame filters' C-style API: frame blending, which averages each frame with the
 * previous raw one; the LCD ghost, which mixes a frame with the one blending stored; and the flash
 * analysis, which damps sudden brightness jumps and counts them. Each test creates a state, passes
 * frames in order as pixels, width, height and a pitch in bytes, checks return values and pixels,
 * then destroys the state. Pitch wider than the width leaves padding words that no filter touches.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "frame_filters.h"

namespace {
namespace VXM_TEST_FILE {

// Opaque grey frame with no row padding: alpha 0xFF and v in each of the three low bytes, so v
// must stay within 0..255.
std::vector<uint32_t> grey_frame(int w, int h, uint32_t v) {
    return std::vector<uint32_t>(size_t(w) * size_t(h), 0xFF000000u | v << 16 | v << 8 | v);
}

// For grey_frame pixels the low byte equals every colour channel.
uint32_t grey_of(uint32_t p) { return p & 0xFF; }

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

TEST(FrameBlend, AveragesWithThePreviousUnblendedFrame) {
    FrameBlendState* s = frame_blend_create();
    std::vector<uint32_t> a = {0x00FF0000u, 0xFFFFFFFFu};
    EXPECT_EQ(frame_blend_apply(s, a.data(), 2, 1, 8), 0);   // first frame only stored
    EXPECT_EQ(a[0], 0x00FF0000u);
    std::vector<uint32_t> b = {0x00000000u, 0xFFFFFFFEu};
    EXPECT_EQ(frame_blend_apply(s, b.data(), 2, 1, 8), 1);
    // Red averages 0xFF and 0x00 to 0x7F: each byte is halved, rounding down.
    EXPECT_EQ(b[0], 0x007F0000u);
    EXPECT_EQ(b[1], 0xFFFFFFFEu);   // rounds down per byte, no carry
    std::vector<uint32_t> c = {0x00000002u, 0xFFFFFFFEu};
    EXPECT_EQ(frame_blend_apply(s, c.data(), 2, 1, 8), 1);
    // Averaging c with b's blended red (0x7F) would give 0x3F; the result 1 comes from b's raw 0
    // and c's 2.
    EXPECT_EQ(c[0], 0x00000001u);   // average of frames 2 and 3, not of a blended frame
    frame_blend_reset(s);
    std::vector<uint32_t> d = {5, 5};
    // After reset, the next frame is again only stored.
    EXPECT_EQ(frame_blend_apply(s, d.data(), 2, 1, 8), 0);
    std::vector<uint32_t> e = {9, 9, 9};
    EXPECT_EQ(frame_blend_apply(s, e.data(), 3, 1, 12), 0);   // size change stores only
    // Three pixels need 12 bytes per row, so a pitch of 11 is refused.
    EXPECT_EQ(frame_blend_apply(s, e.data(), 3, 1, 11), 0);   // pitch too small: rejected
    frame_blend_destroy(s);
}

TEST(FrameBlend, PaddedRowsStayUntouched) {
    FrameBlendState* s = frame_blend_create();
    // A pitch of 12 bytes is three words, so the third word of each row is padding.
    std::vector<uint32_t> f = {0x10, 0x10, 0xDEAD, 0x20, 0x20, 0xBEEF};   // 2 pixels + 1 padding per row
    frame_blend_apply(s, f.data(), 2, 2, 12);
    std::vector<uint32_t> g = {0x30, 0x30, 0xDEAD, 0x40, 0x40, 0xBEEF};
    EXPECT_EQ(frame_blend_apply(s, g.data(), 2, 2, 12), 1);
    // For example (0x10 + 0x30) / 2 = 0x20, while the padding words 0xDEAD and 0xBEEF stay as they
    // were.
    EXPECT_EQ(g, (std::vector<uint32_t>{0x20, 0x20, 0xDEAD, 0x30, 0x30, 0xBEEF}));
    frame_blend_destroy(s);
}

TEST(LcdGhost, NeedsAFrameStoredByBlending) {
    FrameBlendState* s = frame_blend_create();
    std::vector<uint32_t> f = {0x40};
    // With nothing stored, ghosting returns 0; the repeat call shows ghosting stores nothing
    // itself.
    EXPECT_EQ(lcd_ghost_apply(s, f.data(), 1, 1, 4), 0);
    EXPECT_EQ(lcd_ghost_apply(s, f.data(), 1, 1, 4), 0);
    EXPECT_EQ(f[0], 0x40u);
    std::vector<uint32_t> stored = {0x80};
    frame_blend_apply(s, stored.data(), 1, 1, 4);
    EXPECT_EQ(lcd_ghost_apply(s, f.data(), 1, 1, 4), 1);
    // 0x40 and the stored 0x80 average to 0x60.
    EXPECT_EQ(f[0], 0x60u);
    frame_blend_destroy(s);
}

// Grey levels fed in order, the expected grey of the first pixel after each frame, and the
// expected totals.
struct AnalysisCase {
    const char* name;
    std::vector<uint32_t> inputs;
    std::vector<uint32_t> outputs;
    uint64_t limited, flashes;
    int peak;
};

void PrintTo(const AnalysisCase& c, std::ostream* os) { *os << c.name; }

class FrameAnalysisTest : public ::testing::TestWithParam<AnalysisCase> {};

TEST_P(FrameAnalysisTest, DampsAndCountsFlashes) {
    const AnalysisCase& c = GetParam();
    FrameAnalysisState* s = frame_analysis_create();
    for (size_t i = 0; i < c.inputs.size(); ++i) {
        std::vector<uint32_t> frame = grey_frame(8, 4, c.inputs[i]);
        // A pitch of 32 bytes is exactly 8 pixels, so there is no padding.
        frame_analysis_process(s, frame.data(), 8, 4, 32);
        EXPECT_EQ(grey_of(frame[0]), c.outputs[i]) << c.name << " frame " << i;
        EXPECT_EQ(frame[0] >> 24, 0xFFu);
    }
    FrameAnalysisStats st;
    frame_analysis_stats(s, &st);
    EXPECT_EQ(st.frames_limited, c.limited) << c.name;
    EXPECT_EQ(st.flash_count, c.flashes) << c.name;
    EXPECT_EQ(st.peak_delta, c.peak) << c.name;
    EXPECT_EQ(st.frames_analysed, c.inputs.size());
    frame_analysis_destroy(s);
}

// In "step" the jump from 100 to 200 comes out as 111 and then 122; in "slow ramp" rises of 5 pass
// unchanged; in "threshold edge" a rise of 13 is damped to 111.
INSTANTIATE_TEST_SUITE_P(
    Sequences, FrameAnalysisTest,
    ::testing::Values(AnalysisCase{"step", {100, 200, 200, 200, 200}, {100, 111, 122, 200, 200}, 2, 0, 100},
                      AnalysisCase{"strobe",
                                   {100, 200, 100, 200, 100, 200, 100},
                                   {100, 111, 100, 111, 100, 111, 100},
                                   3,
                                   1,
                                   100},
                      AnalysisCase{"slow ramp", {100, 105, 110, 115, 120}, {100, 105, 110, 115, 120}, 0, 0, 5},
                      AnalysisCase{"threshold edge", {100, 113, 100}, {100, 111, 100}, 1, 1, 13}),
    [](const ::testing::TestParamInfo<AnalysisCase>& info) {
        // Spaces become underscores so the case names are valid test names.
        std::string n = info.param.name;
        for (char& c : n)
            if (c == ' ') c = '_';
        return n;
    });

TEST(FrameAnalysis, ThresholdAndIgnoredRows) {
    FrameAnalysisState* s = frame_analysis_create();
    // The threshold is clamped to 0..255.
    frame_analysis_set_threshold(s, 300);
    EXPECT_EQ(frame_analysis_threshold(s), 255);
    frame_analysis_set_threshold(s, -5);
    EXPECT_EQ(frame_analysis_threshold(s), 0);
    std::vector<uint32_t> f = grey_frame(4, 2, 10);
    // At threshold 0 a frame is neither processed nor counted.
    EXPECT_EQ(frame_analysis_process(s, f.data(), 4, 2, 16), 0);
    FrameAnalysisStats st;
    frame_analysis_stats(s, &st);
    EXPECT_EQ(st.frames_analysed, 0u);
    // A null state still fills the stats, here with zero frames.
    frame_analysis_stats(nullptr, &st);
    EXPECT_EQ(st.frames_analysed, 0u);

    // Only every second row is sampled: changes on odd rows alone go unseen.
    frame_analysis_set_threshold(s, 12);
    std::vector<uint32_t> a = grey_frame(4, 2, 50), b = grey_frame(4, 2, 50);
    // Row 1 (words 4..7) turns white while row 0 stays at 50.
    for (int x = 0; x < 4; ++x) b[4 + size_t(x)] = 0xFFFFFFFFu;
    frame_analysis_process(s, a.data(), 4, 2, 16);
    EXPECT_EQ(frame_analysis_process(s, b.data(), 4, 2, 16), 0);
    frame_analysis_stats(s, &st);
    EXPECT_EQ(st.flash_count, 0u);
    frame_analysis_destroy(s);
}
