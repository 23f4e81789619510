// The runtime overlay window over a small menu of every item kind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include <imgui_internal.h>

#include "runtime_menu.h"
#include "s2_fixture.h"
#include "screens2.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Paired by position with kSpeedValues: a stored 20 is found in the value table and shown as its
// label "Normal".
const char* const kSpeeds[] = {"Slow", "Normal", "Fast"};
const int32_t kSpeedValues[] = {10, 20, 30};
const char* const kModes[] = {"A", "B"};

// Holds one stored value per entry of items, in the same order. Index 6 holds 7, which is not in
// the speed table, and index 7 holds 99, which is past the two mode labels. fail_fourth makes
// reading the fourth item fail.
struct Values {
    int32_t v[8] = {1, 5, 20, 0, 0, 150, 7, 99};
    bool fail_fourth = false;
};

// Covers each item kind once, plus two choice items whose stored values match no label.
RuntimeMenuItem items[] = {
    {"video.vsync", "Video", "VSync", nullptr, KUI_ITEM_BOOL, 0, 1, 1, nullptr, 0, nullptr},
    {"video.scale", "Video", "Scale", "Window size", KUI_ITEM_RANGE, 1, 6, 1, nullptr, 0, nullptr},
    {"video.speed", "Video", "Speed", nullptr, KUI_ITEM_CHOICE, 0, 0, 1, kSpeeds, 3, kSpeedValues},
    {"video.mode", "Video", "Mode", nullptr, KUI_ITEM_CHOICE, 0, 1, 1, kModes, 2, nullptr},
    {"input.reset", "Input", "Reset", nullptr, KUI_ITEM_ACTION, 0, 0, 0, nullptr, 0, nullptr},
    {"input.gyro_sensitivity", "Input", "Gyro", nullptr, KUI_ITEM_RANGE, 25, 400, 5, nullptr, 0, nullptr},
    {"video.off_table", "Video", "Odd", nullptr, KUI_ITEM_CHOICE, 0, 0, 1, kSpeeds, 3, kSpeedValues},
    {"video.mode_far", "Video", "Far", nullptr, KUI_ITEM_CHOICE, 0, 1, 1, kModes, 2, nullptr},
};

int get_value(void* user, const RuntimeMenuItem* item, int32_t* out) {
    auto* vals = static_cast<Values*>(user);
    // Finds the item's index by its distance from the start of items, so only pointers into this
    // array work.
    int i = int(item - items);
    // Returning 0 reports a failed read, which the overlay shows as "Unavailable".
    if (i == 3 && vals->fail_fourth) return 0;
    *out = vals->v[i];
    return 1;
}

// Formats one item's value text into a 64-byte buffer.
std::string value_of(RuntimeMenu* menu, int i) {
    char out[64];
    runtime_overlay_value_text(menu, &items[i], out, sizeof out);
    return out;
}

}  // namespace

TEST(RuntimeOverlay, ValueTextsOfEveryKind) {
    Values vals;
    RuntimeMenuConfig cfg{};
    cfg.items = items;
    cfg.item_count = sizeof items / sizeof items[0];
    cfg.user = &vals;
    cfg.get = get_value;
    RuntimeMenu* menu = kui_menu_create(&cfg);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(value_of(menu, 0), "On");
    EXPECT_EQ(value_of(menu, 1), "5");
    EXPECT_EQ(value_of(menu, 2), "Normal");       // through the value table
    EXPECT_EQ(value_of(menu, 3), "A");            // position value - min
    EXPECT_EQ(value_of(menu, 4), "OPEN");
    // The gyro range's stored 150 is shown as "1.50x", while the scale range shows its number
    // plainly.
    EXPECT_EQ(value_of(menu, 5), "1.50x");
    EXPECT_EQ(value_of(menu, 6), "Unavailable");  // 7 is not in the table
    EXPECT_EQ(value_of(menu, 7), "Unavailable");  // 99 lies beyond the labels
    vals.fail_fourth = true;
    EXPECT_EQ(value_of(menu, 3), "Unavailable");
    kui_menu_destroy(menu);
}

TEST(RuntimeOverlay, PalettesFollowThePlatformPrefix) {
    struct Case {
        const char* id;
        int want;
    } cases[] = {{"psx", 1}, {"PS2", 1}, {"gba", 2}, {"gbc", 3}, {"gb", 4}, {"genesis", 5}, {"GE", 5},
                 {"nds", 6}, {"n64", 7}, {"nes", 8}, {"snes", 0}, {nullptr, 0}};
    // Case does not matter ("PS2" and "GE" match), and gba, gbc and gb get different palettes.
    // snes and a null id fall back to 0.
    for (const Case& c : cases) EXPECT_EQ(runtime_overlay_palette_index(c.id), c.want) << (c.id ? c.id : "(null)");
}

// Whether a window (or child, by its id) was drawn in the last frame. Ending
// a top-level window stops text logging, so the layout is checked this way.
bool window_drawn(const char* name_part) {
    // Walks Dear ImGui's window list. Child windows carry their id in their name, so a substring
    // match on active windows finds them.
    ImGuiContext& g = *GImGui;
    for (ImGuiWindow* w : g.Windows)
        if (w->Active && std::strstr(w->Name, name_part)) return true;
    return false;
}

TEST(RuntimeOverlay, ClosedDrawsNothingOpenPicksItsLayoutAndCountsTheToastDown) {
    Values vals;
    RuntimeMenuConfig cfg{};
    cfg.items = items;
    cfg.item_count = sizeof items / sizeof items[0];
    cfg.user = &vals;
    cfg.get = get_value;
    RuntimeMenu* menu = kui_menu_create(&cfg);
    ASSERT_NE(menu, nullptr);
    {
        S2Gui gui(1280, 800);
        // While closed, two frames draw no overlay window and put nothing on the background draw
        // list.
        gui.frames(2, [&] { draw_runtime_overlay(menu); });
        EXPECT_FALSE(window_drawn("##kestrel-runtime-ui"));
        EXPECT_EQ(ImGui::GetBackgroundDrawList()->VtxBuffer.Size, 0);

        kui_menu_open(menu);
        // The toast counts down once per drawn frame, from 2 to 1 to 0, and stays at 0 afterwards.
        menu->toast_frames = 2;
        std::strcpy(menu->toast_text, "Saved");
        gui.frame([&] { draw_runtime_overlay(menu); });
        EXPECT_EQ(menu->toast_frames, 1);
        gui.frame([&] { draw_runtime_overlay(menu); });
        EXPECT_TRUE(window_drawn("##kestrel-runtime-ui"));
        EXPECT_TRUE(window_drawn("##sections"));
        EXPECT_TRUE(window_drawn("##items"));
        EXPECT_FALSE(window_drawn("##content"));
        EXPECT_GT(ImGui::GetBackgroundDrawList()->VtxBuffer.Size, 0);   // the veil
        EXPECT_EQ(menu->toast_frames, 0);
        gui.frame([&] { draw_runtime_overlay(menu); });
        EXPECT_EQ(menu->toast_frames, 0);
    }
    {
        // At 600 pixels wide, a single ##content window replaces the sections and items columns.
        S2Gui narrow(600, 800);   // one column below 640 pixels
        narrow.frames(2, [&] { draw_runtime_overlay(menu); });
        EXPECT_TRUE(window_drawn("##content"));
        EXPECT_FALSE(window_drawn("##sections"));
    }
    kui_menu_destroy(menu);
}

TEST(RuntimeOverlay, TouchLayoutSizesTheTextEditorByItsRow) {
    static const RuntimeMenuItem text_items[] = {
        {"net.name", "Network", "Name", nullptr, KUI_ITEM_TEXT, 0, 0, 0, nullptr, 0, nullptr},
    };
    RuntimeMenuConfig cfg{};
    cfg.items = text_items;
    cfg.item_count = 1;
    RuntimeMenu* menu = kui_menu_create(&cfg);
    ASSERT_NE(menu, nullptr);
    struct Case {
        float display;
        bool touch;
        float want;
    } cases[] = {{1280, true, 520}, {800, true, 0.42f * 784}, {500, true, 240}, {1280, false, 200}};
    for (const Case& c : cases) {
        // Each case points the cursors at the only text item inside its section, with editing on,
        // and draws two frames so the layout settles.
        menu->section_cursor = 0;
        menu->item_cursor = 0;
        menu->in_section = 1;
        menu->editing_text = 1;
        std::strcpy(menu->edit_buffer, "QQQQ");
        S2Gui gui(c.display, 600);
        auto body = [&] { draw_runtime_overlay_items(menu, 44, 38, 6, 30, 200, 0, c.touch); };
        gui.frames(2, body);
        // The editor ends 8 units before the row's right edge; its text starts
        // one frame padding after its left edge.
        ImVec2 centre;
        ASSERT_TRUE(headless_find_label("QQQQ", &centre)) << c.display;
        const ImGuiStyle& style = ImGui::GetStyle();
        // The editor's left edge is found by moving back from the label's text start by one frame
        // padding. The width runs from there to 8 units before the row's right edge, which is the
        // display width less the window padding. A 2-unit tolerance absorbs rounding.
        float row_right = c.display - style.WindowPadding.x;
        float text_left = centre.x - ImGui::CalcTextSize("QQQQ").x * 0.5f;
        float editor_w = row_right - 8.0f - (text_left - style.FramePadding.x);
        EXPECT_NEAR(editor_w, c.want, 2.0f) << c.display << (c.touch ? " touch" : "");
    }
    kui_menu_destroy(menu);
}

}  // namespace VXM_TEST_FILE
}  // namespace
