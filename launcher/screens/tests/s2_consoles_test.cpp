// Binding-editor sections of other consoles: the PlayStation grids with
// their repeated-key warning, profile buttons and the gyro meter.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "binds.h"
#include "s2_fixture.h"
#include "screens2.h"
#include "screens2_console_sections.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Gives player 0 a PlayStation profile when one exists. The profile is copied into `profile` and
// the model points at that copy, so a test can edit it without touching the profile the lookup
// returned. Each of the 24 slots gets its own primary key, "K0" to "K23", and no second key, so
// only keys a test sets can collide.
struct PsxModel : S2Model {
    PlatformProfile profile{};
    PsxModel() {
        profile = *model->platform_profile;
        const PlatformProfile* psx = launcher_profile_for_console("PLAYSTATION");
        if (psx) profile = *psx;
        model->platform_profile = &profile;
        for (int s = 0; s < 24; ++s) {
            std::snprintf(model->key_text[0][s], 32, "K%d", s);
            model->key2_text[0][s][0] = '\0';
        }
    }
};

bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

}  // namespace

// Cross (slot 6) and Circle (slot 5) both use Z, and L1 (slot 8) has Z as its second key. A lookup
// from one slot counts the other two and lists their names in slot order, joined by ", ". A slot
// with a unique key gives 0 and an empty string.
TEST(PsxKeys, AKeyBoundTwiceNamesTheOtherSlots) {
    PsxModel m;
    ASSERT_STREQ(m->platform_profile->platform_id, "psx");
    std::strcpy(m->key_text[0][6], "Z");    // Cross
    std::strcpy(m->key_text[0][5], "Z");    // Circle
    std::strcpy(m->key2_text[0][8], "Z");   // L1, second key
    char names[160];
    EXPECT_EQ(psx_key_bound_elsewhere(m.get(), 0, 6, 0, names, sizeof names), 2);
    EXPECT_STREQ(names, "Circle, L1");
    EXPECT_EQ(psx_key_bound_elsewhere(m.get(), 0, 5, 0, names, sizeof names), 2);
    EXPECT_STREQ(names, "Cross, L1");
    EXPECT_EQ(psx_key_bound_elsewhere(m.get(), 0, 0, 0, names, sizeof names), 0);
    EXPECT_STREQ(names, "");
    // The count stays 2 even though the names are cut to 7 characters plus the terminator.
    char tiny[8];   // names are cut to the buffer
    EXPECT_EQ(psx_key_bound_elsewhere(m.get(), 0, 6, 0, tiny, sizeof tiny), 2);
    EXPECT_EQ(std::strlen(tiny), 7u);
}

TEST(PsxKeys, GridShowsTwoKeysPerSlotAndTheMapAllControls) {
    PsxModel m;
    S2Gui gui;
    std::string drawn = gui.frames(2, [&] { draw_controller_config(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "KEYBOARD BINDINGS - PLAYER 1")) << drawn;
    EXPECT_TRUE(has(drawn, "Triangle"));
    EXPECT_TRUE(has(drawn, "R-Stick Right"));
    EXPECT_TRUE(has(drawn, "Map All Bindings"));
    EXPECT_TRUE(has(drawn, "Save Profile"));
    EXPECT_FALSE(has(drawn, "INPUT BINDINGS"));
    // Starts a capture on slot 6's second key, so the cell shows the prompt and the hint names an
    // alternate key for Cross.
    model_begin_capture(m.get(), 6, 1);
    drawn = gui.frame([&] { draw_controller_config(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "[ press... ]"));
    EXPECT_TRUE(has(drawn, "Map an alternate key / mouse button to Cross (Esc cancels, Backspace unbinds)")) << drawn;
}

// Each case fits output = -rate * sens * 128, kept within ±1536. For example, sens 1 and rate -20
// give 2560, which is clamped to 1536, and sens 4 and rate 20 give -10240, which is clamped to
// -1536.
TEST(GyroMeter, OutputIsScaledAndClamped) {
    struct Case {
        float sens, rate, want;
    } cases[] = {{1.0f, 0.0f, 0.0f}, {1.0f, -1.0f, 128.0f}, {2.0f, 1.0f, -256.0f}, {1.0f, -20.0f, 1536.0f},
                 {4.0f, 20.0f, -1536.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(gyro_meter_output(c.sens, c.rate), c.want);
}

// A plain model with motion offered but no gyro pad connected still draws the meter, at zero out
// of its 1536 limit.
TEST(GyroMeter, MotionSectionNamesAMissingController) {
    S2Model m;
    m->motion_offered = true;
    S2Gui gui;
    std::string drawn = gui.frames(2, [&] { draw_controller_config(m.get(), m.theme); });
    EXPECT_TRUE(has(s2_drawn_lines(), "MOTION"));
    EXPECT_TRUE(has(drawn, "No gyro controller detected"));
    EXPECT_TRUE(has(drawn, "Output +0 / 1536")) << drawn;
}

}  // namespace VXM_TEST_FILE
}  // namespace
