// The binding editor's source list, grid variants and shortcut hint, the
// display page's rows, values and tooltips, and the solar and input pages'
// placement and tooltip delay, drawn headless and clicked where the frame
// drew their labels.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "binds.h"
#include "launcher_screens.h"
#include "s2_fixture.h"
#include "screen_pages.h"
#include "screens2.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// The pieces appear in this order in the text.
::testing::AssertionResult in_order(const std::string& text, std::initializer_list<const char*> pieces) {
    size_t at = 0;
    for (const char* piece : pieces) {
        size_t found = text.find(piece, at);
        if (found == std::string::npos) return ::testing::AssertionFailure() << "\"" << piece << "\" missing after " << at << " in\n" << text;
        at = found + 1;
    }
    return ::testing::AssertionSuccess();
}

void set_pad(int i, int instance, const char* name, const char* guid) {
    gamepad_slots[i] = LauncherGamepad{};
    gamepad_slots[i].instance_id = instance;
    std::snprintf(gamepad_slots[i].name, sizeof gamepad_slots[i].name, "%s", name);
    std::snprintf(gamepad_slots[i].guid, sizeof gamepad_slots[i].guid, "%s", guid);
}

// Hovers a point for the given number of frames; the last frame's text.
std::string hover(S2ClickGui& ui, ImVec2 at, int frames) {
    ui.mouse(at, false);
    return ui.frames(frames);
}

}  // namespace

class Editor : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = s2_temp_dir();
        m_ = std::make_unique<S2Model>((dir_ + "/settings.ini").c_str());
        binds_load(m_->get(), (dir_ + "/config.ini").c_str(), (dir_ + "/settings.ini").c_str());
        profile_ = *m_->get()->platform_profile;
        m_->get()->platform_profile = &profile_;
        gamepad_count = 0;
        auto_map_stop();
        ui_.body = [this] { draw_controller_config(model(), m_->theme); };
    }
    void TearDown() override {
        gamepad_count = 0;
        auto_map_stop();
    }
    LauncherModel* model() { return m_->get(); }
    std::string dir_;
    std::unique_ptr<S2Model> m_;
    PlatformProfile profile_{};
    S2ClickGui ui_;
};

TEST_F(Editor, InputSourceListsTheControllerPagesItemsAndKeepsAnotherSeatsPad) {
    LauncherModel* m = model();
    set_pad(0, 10, "Pad One", "guid-one");
    set_pad(1, 11, "Pad Two", "guid-two");
    gamepad_count = 2;
    model_set_player_device(m, 1, 2, 11, "Pad Two", "guid-two");   // player 2 holds Pad Two
    ui_.frames(2);
    ASSERT_TRUE(ui_.click(model_player_device_name(m, 0)));
    std::string open = ui_.frame();
    EXPECT_TRUE(in_order(open, {"None", "Keyboard", "Pad One", "Pad Two"}));
    // Player 2's pad is listed but cannot be taken.
    ASSERT_TRUE(ui_.click("Pad Two", 0));
    EXPECT_EQ(m->settings.device[0], 1);
    EXPECT_STREQ(m->settings.pad_guid[1], "guid-two");
    ui_.frame();
    if (!has(ui_.last, "Pad One")) {
        ASSERT_TRUE(ui_.click(model_player_device_name(m, 0)));
    }
    ASSERT_TRUE(ui_.click("Pad One"));
    EXPECT_EQ(m->settings.device[0], 2);
    EXPECT_STREQ(m->settings.pad_guid[0], "guid-one");

    // Pads gone: the remembered one reads as disconnected; with none at all
    // the list says so. Keyboard + Mouse joins for player 1 where offered.
    struct Case {
        int device;
        bool keyboard_mouse;
        std::initializer_list<const char*> items;
    } cases[] = {
        {2, false, {"None", "Keyboard", "Pad One (disconnected)"}},
        {1, true, {"None", "Keyboard + Mouse", "Keyboard", "(no gamepad connected)"}},
    };
    gamepad_count = 0;
    for (const Case& c : cases) {
        m->settings.device[0] = c.device;
        m->keyboard_mouse_offered = c.keyboard_mouse;
        std::snprintf(m->pad_names[0], sizeof m->pad_names[0], "Pad One");
        ui_.frames(2);
        ASSERT_TRUE(ui_.click(model_player_device_name(m, 0))) << ui_.last;
        EXPECT_TRUE(in_order(ui_.frame(), c.items));
        ui_.click_at(ImVec2(3.0f, 3.0f));   // a click outside closes the list
    }
}

// Player 1's pad at instance 0 (SDL's first pad) beside another pad of the
// same model (same GUID) at 1: every look-up finds player 1's pad and only
// it, and a pad that is not connected is no pad at all.
TEST_F(Editor, ThePlayersPadAtInstanceZeroIsFoundByEveryLookUp) {
    LauncherModel* m = model();
    m->motion_offered = true;
    set_pad(0, 0, "Own Pad", "same-model");
    set_pad(1, 1, "Other Pad", "same-model");
    gamepad_slots[0].has_gyro = 1;
    gamepad_count = 2;
    PlatformProfile psx = profile_;
    psx.platform_id = "psx";
    const char* none = "No gyro controller detected";
    struct Case {
        const char* what;
        int device;
        int32_t pad_index;
        const char* guid;
        int32_t pad;             // binding_player_pad
        bool shortcuts;          // controller_shortcuts_enabled on "psx"
        const char* gyro_line;   // the motion section's pad line
    } cases[] = {
        {"chosen at 0", 2, 0, "same-model", 0, true, "Own Pad"},
        {"chosen at 0, no GUID", 2, 0, "", 0, true, "Own Pad"},
        {"chosen at 1", 2, 1, "same-model", 1, true, "Selected controller has no gyro sensor"},
        {"no id: the first with its GUID", 2, LAUNCHER_PAD_NONE, "same-model", 0, true, "Own Pad"},
        {"no id, no GUID", 2, LAUNCHER_PAD_NONE, "", LAUNCHER_PAD_NONE, false, none},
        {"an id no longer connected", 2, 7, "", 7, false, none},
        {"keyboard", 1, LAUNCHER_PAD_NONE, "", LAUNCHER_PAD_NONE, false, none},
    };
    for (const Case& c : cases) {
        m->settings.device[0] = c.device;
        m->pad_index[0] = c.pad_index;
        std::snprintf(m->settings.pad_guid[0], sizeof m->settings.pad_guid[0], "%s", c.guid);
        EXPECT_EQ(binding_player_pad(m, 0), c.pad) << c.what;
        m->platform_profile = &psx;
        EXPECT_EQ(controller_shortcuts_enabled(m), c.shortcuts) << c.what;
        m->platform_profile = &profile_;
        std::string drawn = ui_.frames(2);
        EXPECT_TRUE(has(drawn, c.gyro_line)) << c.what << "\n" << drawn;
    }

    // The controller page: a remembered pad that is not connected has no
    // instance, and choosing it leaves the player without a pad id; the
    // connected pad at 0 keeps its id.
    set_pad(1, 1, "Other Pad", "other-model");
    model_set_player_device(m, 0, 2, LAUNCHER_PAD_NONE, "Gone Pad", "gone-model");
    EXPECT_EQ(m->settings.pad_number[0], 0);
    InputSourceEntry entries[8];
    ASSERT_EQ(input_source_gamepads(m, 0, entries, 8), 3);
    struct Entry {
        const char* guid;
        int32_t instance;
        bool connected;
        int32_t pad_number;
    } want[] = {{"gone-model", LAUNCHER_PAD_NONE, false, 0}, {"same-model", 0, true, 1}, {"other-model", 1, true, 2}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_STREQ(entries[i].guid, want[i].guid);
        EXPECT_EQ(entries[i].instance, want[i].instance) << want[i].guid;
        EXPECT_EQ(entries[i].connected, want[i].connected) << want[i].guid;
        model_set_player_device(m, 0, 2, entries[i].instance, entries[i].name, entries[i].guid);
        EXPECT_EQ(m->pad_index[0], want[i].instance) << want[i].guid;
        EXPECT_EQ(m->settings.pad_number[0], want[i].pad_number) << want[i].guid;
        EXPECT_EQ(binding_player_pad(m, 0), want[i].instance) << want[i].guid;
    }
    model_set_player_device(m, 0, 1, 0, nullptr, nullptr);
    EXPECT_EQ(m->pad_index[0], LAUNCHER_PAD_NONE);
}

// The page's sections fit their content, measured as they are drawn: on
// the page's very first frame each section already stands where it stays,
// and the last one's controls are drawn.
TEST_F(Editor, SectionsStandInPlaceFromTheFirstFrame) {
    LauncherModel* m = model();
    m->keyboard_mouse_offered = true;   // a third section, the mouse
    const char* labels[] = {"CONTROLLER - PLAYER 1", "Deadzone", "MOUSE", "Invert Y", "INPUT BINDINGS - PLAYER 1",
                            "Auto Map All"};
    std::vector<ImVec2> first;
    ui_.frame();
    for (const char* label : labels) {
        ImVec2 at;
        ASSERT_TRUE(s2_find_label(label, &at)) << label << " on the first frame:\n" << s2_drawn_lines();
        first.push_back(at);
    }
    ui_.frames(2);
    for (size_t i = 0; i < first.size(); ++i) {
        ImVec2 at;
        ASSERT_TRUE(s2_find_label(labels[i], &at)) << labels[i];
        EXPECT_FLOAT_EQ(at.y, first[i].y) << labels[i];
    }
}

TEST_F(Editor, KeysOnlyProfilesLayoutsAndAHiddenGrid) {
    LauncherModel* m = model();
    // Keys-only profile: the keyboard heading, and a gamepad player still
    // edits keys.
    profile_.has_pad_bindings = 0;
    m->settings.device[0] = 2;
    std::string drawn = ui_.frames(2);
    EXPECT_TRUE(has(drawn, "KEYBOARD BINDINGS - PLAYER 1")) << drawn;
    EXPECT_FALSE(has(drawn, "INPUT BINDINGS"));
    model_begin_pad_capture(m, 0);
    m->capture_pad_side = false;
    EXPECT_TRUE(has(ui_.frame(), "[ press a key... ]"));
    model_cancel_capture(m);
    profile_.has_pad_bindings = 1;
    m->settings.device[0] = 1;

    // A layout lists the slots column after column; cells go row by row and
    // Auto Map follows the layout's own order.
    static const int32_t layout[8] = {7, 6, 5, 4, 3, 2, 1, 0};
    profile_.slot_layout = layout;
    profile_.slot_layout_columns = 2;
    profile_.slot_layout_rows = 4;
    drawn = ui_.frames(2);
    EXPECT_TRUE(in_order(drawn, {"Start", "Right", "C", "Left", "B", "Down", "A", "Up"})) << drawn;
    auto_map_next = 0;
    auto_map_player = 0;
    drawn = ui_.frame();
    EXPECT_EQ(m->capture_slot, 7);
    EXPECT_TRUE(has(drawn, "Auto Map 1/8 - press Start")) << drawn;
    auto_map_stop();
    model_cancel_capture(m);
    // A layout that does not fit the slot count is not used.
    profile_.slot_layout_rows = 3;
    EXPECT_TRUE(in_order(ui_.frames(2), {"Up", "Down", "Left", "Right", "A", "B", "C", "Start"}));

    m->bindings_hidden = true;
    drawn = ui_.frames(2);
    EXPECT_TRUE(has(drawn, "Input source"));
    EXPECT_FALSE(has(drawn, "BINDINGS")) << drawn;
    EXPECT_FALSE(has(drawn, "Auto Map All"));
}

TEST_F(Editor, ShortcutSectionsEndWithTheSelectHintOnlyWhereItApplies) {
    LauncherModel* m = model();
    static const char* const names[] = {"Rewind", "Fast-forward"};
    m->host_bindings = true;
    m->shortcut_names = names;
    m->shortcut_count = 2;
    m->settings.shortcut_pads[0] = 5;   // a single button
    const char* hint = "Single-button shortcuts fire with Select held";
    struct Case {
        const char* platform;
        bool pad_connected;
        bool hint;
        const char* other;
    } cases[] = {
        {"genesis", false, false, nullptr},
        {"psx", true, true, nullptr},
        {"psx", false, false, "Controller shortcuts hidden: Player 1's gamepad is not connected."},
    };
    for (const Case& c : cases) {
        profile_.platform_id = c.platform;
        m->settings.device[0] = 2;
        std::snprintf(m->settings.pad_guid[0], sizeof m->settings.pad_guid[0], "guid-one");
        std::snprintf(m->pad_names[0], sizeof m->pad_names[0], "Pad One");
        set_pad(0, 10, "Pad One", "guid-one");
        gamepad_count = c.pad_connected ? 1 : 0;
        for (auto draw : {&draw_controller_config, &draw_assist_tools}) {
            ui_.body = [&] { draw(m, m_->theme); };
            std::string drawn = ui_.frames(2);
            EXPECT_EQ(has(drawn, hint), c.hint) << c.platform << "\n" << drawn;
            EXPECT_FALSE(has(drawn, "Backspace unbinds.")) << drawn;
            if (c.other) {
                EXPECT_TRUE(has(drawn, c.other)) << drawn;
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Display page.

class Display : public ::testing::Test {
protected:
    void SetUp() override { ui_.body = [this] { draw_video_page(m_.get(), m_.theme); }; }
    S2Model m_;
    S2ClickGui ui_;
};

TEST_F(Display, ComboRowsStoreTheirClampedValuesAsSoonAsTheyAreShown) {
    m_->run_ahead_offered = true;
    struct Case {
        int scale, fullscreen, run_ahead;
        const char* scale_preview;
        int want_scale, want_fullscreen, want_run_ahead;
    } cases[] = {
        {0, 0, 0, "1x", 1, 0, 0},
        {9, 7, 9, "", 6, 2, 4},
        {-3, -1, -2, "1x", 1, 0, 0},
        {4, 1, 2, "4x", 4, 1, 2},
    };
    for (const Case& c : cases) {
        m_->settings.window_scale = c.scale;
        m_->settings.fullscreen_mode = c.fullscreen;
        m_->settings.run_ahead = c.run_ahead;
        std::string drawn = ui_.frame();
        if (*c.scale_preview) {
            EXPECT_TRUE(has(drawn, c.scale_preview)) << c.scale << "\n" << drawn;
        }
        EXPECT_EQ(m_->settings.window_scale, c.want_scale) << c.scale;
        EXPECT_EQ(m_->settings.fullscreen_mode, c.want_fullscreen) << c.fullscreen;
        EXPECT_EQ(m_->settings.run_ahead, c.want_run_ahead) << c.run_ahead;
    }
}

TEST_F(Display, RewindTooltipsWaitForTheHoverDelay) {
    ui_.frames(2);
    ImVec2 buffer, interval, rewind;
    ASSERT_TRUE(s2_find_label("100", &buffer));
    ASSERT_TRUE(s2_find_label("Rewind interval", &interval));
    ASSERT_TRUE(s2_find_label("Rewind", &rewind));
    // The checkbox sits at the right edge, where the buttons end.
    ImVec2 box(buffer.x + 75.0f - ImGui::GetFrameHeight() * 0.5f, rewind.y);
    ImVec2 interval_button(buffer.x, interval.y);
    struct Case {
        ImVec2 at;
        const char* tip;
    } cases[] = {
        {buffer, "How many local rewind snapshots to keep (50 / 100 / 150 / 200)."},
        {interval_button, "Frames between rewind snapshots (1 / 4 / 8 / 12 / 15)."},
        {box, "Rewind the last few seconds of play (F8, or Select+R3)."},
    };
    for (const Case& c : cases) {
        ui_.mouse(ImVec2(-100, -100), false);
        ui_.frames(2);
        EXPECT_FALSE(has(hover(ui_, c.at, 3), c.tip)) << c.tip;   // not yet
        EXPECT_TRUE(has(hover(ui_, c.at, 30), c.tip)) << c.tip;   // after the delay
    }
}

TEST_F(Display, CompactLayoutRowsInOrderWithTheVsyncCheckbox) {
    static const char* const aspects[] = {"Native", "Wide"};
    m_->rewind_offered = false;
    m_->vsync_offered = true;
    m_->frame_blend_offered = true;
    m_->run_ahead_offered = true;
    m_->hd_textures_offered = true;
    m_->aspect_names = aspects;
    m_->aspect_name_count = 2;
    m_->aspect_label = "Screen shape";
    m_->aspect_experimental = true;
    m_->aspect_tooltip = "Wide needs the widescreen patch.";
    m_->settings.vsync_mode = 1;
    std::string drawn = ui_.frames(2);
    EXPECT_TRUE(in_order(drawn, {"Window scale", "Fullscreen", "Screen shape", "Native", "EXPERIMENTAL",
                                 "Linear filtering", "Frame blending", "Run-ahead", "VSync", "HD texture pack",
                                 "(not set)", "Browse"}));
    EXPECT_FALSE(has(drawn, "Rewind"));

    // The aspect button cycles and shows the host's tooltip after the delay.
    ImVec2 aspect;
    ASSERT_TRUE(s2_find_label("Native", &aspect));
    EXPECT_TRUE(has(hover(ui_, aspect, 30), "Wide needs the widescreen patch."));
    ui_.click_at(aspect);
    EXPECT_EQ(m_->settings.aspect_index, 1);

    // The VSync checkbox sits where the Browse button ends (the right edge).
    ImVec2 vsync, browse;
    ASSERT_TRUE(s2_find_label("VSync", &vsync));
    ASSERT_TRUE(s2_find_label("Browse", &browse));
    ImVec2 box(browse.x + 39.0f - ImGui::GetFrameHeight() * 0.5f, vsync.y);
    std::string tip = hover(ui_, box, 30);
    EXPECT_TRUE(has(tip, "Off: swap immediately")) << tip;
    EXPECT_FALSE(has(tip, "Adaptive:"));
    ui_.click_at(box);
    EXPECT_EQ(m_->settings.vsync_mode, 2);
}

TEST_F(Display, FullLayoutRowsOfOtherHosts) {
    static const char* const renderers[] = {"Software", "Vulkan"};
    m_->antialiasing_offered = true;
    m_->fmv_filter_offered = true;
    m_->settings.antialiasing = 0;
    m_->hd_textures_offered = true;
    m_->renderer_offered = true;
    m_->renderer_names = renderers;
    m_->renderer_name_count = 2;
    m_->renderer_note = "Changes apply on the next launch.";
    std::snprintf(m_->settings.hd_pack_folder, sizeof m_->settings.hd_pack_folder, "/packs/textures/vexmarrow-hd");
    std::string drawn = ui_.frames(2);
    EXPECT_TRUE(in_order(drawn, {"FMV filtering", "Nearest", "Rewind", "HD textures", "vexmarrow-hd"})) << drawn;
    EXPECT_FALSE(has(drawn, "/packs/textures"));
    if (model_renderer_choice_enabled(m_.get())) {
        EXPECT_TRUE(has(drawn, "Changes apply on the next launch."));
    }
    // The forced "Nearest" is disabled yet explains itself at once.
    ImVec2 nearest;
    ASSERT_TRUE(s2_find_label("Nearest", &nearest));
    EXPECT_TRUE(has(hover(ui_, nearest, 2), "Antialiasing is off, so video is presented with hard pixels."));
    ui_.click_at(nearest);
    EXPECT_EQ(m_->settings.fmv_filter, 0);
    m_->settings.hd_pack_folder[0] = '\0';
    EXPECT_TRUE(has(ui_.frames(2), "(none selected)"));
}

// ---------------------------------------------------------------------------
// Solar and input pages.

TEST(SmallPagesLayout, SolarSlidersSitAtTheRightEdge) {
    S2Model m;
    S2ClickGui ui;
    ui.body = [&] { draw_solar_page(m.get(), m.theme); };
    m->settings.solar_fixed = 1;
    m->settings.solar_level = 5;
    ui.frames(2);
    ImVec2 level, value;
    ASSERT_TRUE(s2_find_label("Level", &level));
    ASSERT_TRUE(s2_find_label("5/8", &value));
    // A 200-wide slider ending at the right edge has its value near
    // width - 100; right after the label it would sit near the left.
    float width = ImGui::GetIO().DisplaySize.x;
    EXPECT_GT(value.x, width - 200.0f) << value.x;
    EXPECT_LT(value.x, width - 60.0f) << value.x;
    m->settings.solar_fixed = 0;
    m->settings.solar_full_sun = 0;
    ui.frames(2);
    ASSERT_TRUE(s2_find_label("900W/m²", &value) || s2_find_label("900", &value));
    EXPECT_GT(value.x, width - 200.0f) << value.x;
}

TEST(SmallPagesLayout, InputPageTooltipsWaitForTheHoverDelay) {
    S2Model m;
    PlatformProfile psx = *m->platform_profile;
    psx.platform_id = "psx";
    m->platform_profile = &psx;
    m->player_count = 4;
    ASSERT_TRUE(input_page_visible(m.get()));
    S2ClickGui ui;
    ui.body = [&] { draw_input_page(m.get(), m.theme); };
    ui.frames(2);
    ImVec2 multitap;
    ASSERT_TRUE(s2_find_label("Multitap", &multitap));
    const char* tip = "Enable SCPH-1070 multitap";
    EXPECT_FALSE(has(hover(ui, multitap, 3), tip));
    EXPECT_TRUE(has(hover(ui, multitap, 30), tip));
}

}  // namespace VXM_TEST_FILE
}  // namespace
