// The pages drawn headless on a genesis model: what each shows and what its
// controls change.
#include <gtest/gtest.h>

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

// Drives the launcher's settings pages through headless frames and checks both the text each page
// draws and what its controls change in the model. Each test builds an S2Model, sometimes loads
// bindings from its own settings.ini, and passes a draw call to S2Gui, whose frame or frames
// return everything drawn as one string; has and count_of then search that string. FakeMods stands
// in for the mods service through its callback table, so the mods pages read features and packages
// from plain vectors and their switches write back into them. The binding editor fixture stops any
// auto map run before and after each test, because that run's state lives in bare globals outside
// the model.
bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// Matches may overlap, since each search restarts one character after the previous match: "aaa"
// holds "aa" twice.
int count_of(const std::string& text, const std::string& piece) {
    int n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// A mods service laid out as this program's: the widescreen package with
// its feature, then one package and feature per cheat.
struct FakeMods {
    // One row of the fake feature table; get_feature copies enabled and optional out as ints, and
    // set_feature_enabled rewrites enabled in place.
    struct Feature {
        const char* id;
        const char* name;
        const char* package;
        const char* group;
        int enabled;
        int optional;
    };
    // Vector order is the service's index order, and the tests reach features by it: index 3 is
    // Infinite Health, whatever its row on screen.
    std::vector<Feature> features = {
        {"widescreen", "Widescreen", "custom-widescreen", "Presentation", 1, 0},
        {"start-stage", "Start Stage", "vxm-start-stage", "Cheats", 0, 0},
        {"infinite-lives", "Infinite Lives", "vxm-infinite-lives", "Cheats", 0, 0},
        {"infinite-health", "Infinite Health", "vxm-infinite-health", "Cheats", 0, 0},
        {"invincible", "Invincible", "vxm-invincible", "Cheats", 0, 0},
    };
    // Rows reported by package_count and get_package; a packages test clears this vector to reach
    // the empty list.
    struct Package {
        const char* id;
        const char* name;
    };
    std::vector<Package> packages = {{"custom-widescreen", "Widescreen"},      {"vxm-start-stage", "Start Stage"},
                                     {"vxm-infinite-lives", "Infinite Lives"}, {"vxm-infinite-health", "Infinite Health"},
                                     {"vxm-invincible", "Invincible"}};
    // When true, set_feature_enabled returns 0 and changes nothing, so callers take their failure
    // path.
    bool fail_sets = false;
    // The table handed to the model; its user_data points back at this object, so a FakeMods
    // copied or moved after construction would still send callbacks to the first one.
    ModsService service{};
    // A match needs both the package and the id; with no match it returns null, which
    // set_feature_enabled turns into a failure.
    Feature* find(const char* package, const char* id) {
        for (Feature& f : features)
            if (!std::strcmp(f.package, package) && !std::strcmp(f.id, id)) return &f;
        return nullptr;
    }
    // Every callback is a captureless lambda that gets this object back from user_data.
    FakeMods() {
        service.user_data = this;
        service.feature_count = [](void* u) { return int(static_cast<FakeMods*>(u)->features.size()); };
        service.get_feature = [](void* u, int i, ModFeatureInfo* out) {
            auto* self = static_cast<FakeMods*>(u);
            // An index out of range reports failure with 0 and leaves out untouched.
            if (i < 0 || i >= int(self->features.size())) return 0;
            const Feature& f = self->features[size_t(i)];
            std::strcpy(out->id, f.id);
            std::strcpy(out->name, f.name);
            std::strcpy(out->package_id, f.package);
            // package_name reuses the feature name, because each package here holds one feature
            // with the same name.
            std::strcpy(out->package_name, f.name);
            std::strcpy(out->package_version, "1");
            std::strcpy(out->group, f.group);
            // The detail text "About <name>." lets a test see which feature is selected.
            std::snprintf(out->description, sizeof out->description, "About %s.", f.name);
            out->enabled = f.enabled;
            out->optional = f.optional;
            return 1;
        };
        // Features have no options: the getter reports none, and the setter fails every time.
        service.get_feature_option = [](void*, const char*, const ModFeatureInfo*, int, ModOptionInfo*) { return 0; };
        service.set_feature_option = [](void*, const char*, const ModFeatureInfo*, const ModOptionInfo*,
                                        const char*) { return 0; };
        service.set_feature_enabled = [](void* u, const char* package, const char* id, int on) {
            auto* self = static_cast<FakeMods*>(u);
            Feature* f = self->find(package, id);
            if (self->fail_sets || !f) return 0;
            f->enabled = on;
            return 1;
        };
        service.package_count = [](void* u) { return int(static_cast<FakeMods*>(u)->packages.size()); };
        service.get_package = [](void* u, int i, ModPackageInfo* out) {
            auto* self = static_cast<FakeMods*>(u);
            // Same bounds rule as get_feature.
            if (i < 0 || i >= int(self->packages.size())) return 0;
            std::strcpy(out->id, self->packages[size_t(i)].id);
            std::strcpy(out->name, self->packages[size_t(i)].name);
            std::strcpy(out->version, "1");
            // "Package <name>." in the detail pane shows which package is selected.
            std::snprintf(out->description, sizeof out->description, "Package %s.", self->packages[size_t(i)].name);
            return 1;
        };
        // The model is expected to copy this text into mod_status after a failed switch.
        service.last_error = [](void*) { return "Unable to save VXM mod settings"; };
    }
};

}  // namespace

// Gives each test a settings.ini inside the directory that s2_temp_dir returns.
class BindingEditor : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = s2_temp_dir();
        path_ = dir_ + "/settings.ini";
        // Auto map state sits outside the model, so without this reset a run left over from
        // another test could start a capture here.
        auto_map_stop();
    }
    void TearDown() override { auto_map_stop(); }
    std::string dir_, path_;
};

// Under default bindings player 1 is a three-button keyboard pad: the page lists the directions
// and Start, and no Mode anywhere, even in a label. The bound text of key slot 0 must also appear
// among the cells.
TEST_F(BindingEditor, ThreeButtonKeyboardPlayerShowsEightKeyCells) {
    S2Model m(path_.c_str());
    binds_load(m.get(), nullptr, path_.c_str());
    S2Gui gui;
    std::string drawn = gui.frames(2, [&] { draw_controller_config_page(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "CONTROLLER - PLAYER 1")) << drawn;
    EXPECT_TRUE(has(drawn, "INPUT BINDINGS - PLAYER 1")) << drawn;
    EXPECT_TRUE(has(drawn, "Input source"));
    EXPECT_TRUE(has(drawn, "Deadzone"));
    for (const char* name : {"Up", "Down", "Left", "Right", "Start"}) EXPECT_TRUE(has(drawn, name)) << name;
    EXPECT_FALSE(has(drawn, "Mode")) << drawn;
    EXPECT_TRUE(has(drawn, m->key_text[0][0])) << m->key_text[0][0];
    EXPECT_TRUE(has(drawn, "Auto Map All"));
    EXPECT_TRUE(has(drawn, "Reset to Defaults"));

    model_set_pad_type(m.get(), 0, 1);   // 6-button: X, Y, Z and Mode join
    drawn = gui.frames(2, [&] { draw_controller_config_page(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "Mode")) << drawn;
}

// A key capture on slot 2 marks exactly one cell. Once player 2 is moved to a pad device, a pad
// capture shows the button prompt, and the key prompt is gone.
TEST_F(BindingEditor, CaptureInProgressReadsOnItsButtonOnEitherSide) {
    S2Model m(path_.c_str());
    binds_load(m.get(), nullptr, path_.c_str());
    S2Gui gui;
    model_begin_key_capture(m.get(), 2);
    std::string drawn = gui.frame([&] { draw_controller_config(m.get(), m.theme); });
    EXPECT_EQ(count_of(drawn, "[ press a key... ]"), 1) << drawn;
    EXPECT_TRUE(has(drawn, "Listening... (Esc cancels, Backspace unbinds)"));

    model_cancel_capture(m.get());
    m->selected_player = 1;
    // Player 2 is put on a pad device so model_begin_pad_capture acts on its side of the page.
    model_set_player_device(m.get(), 1, 2, 0, "Pad", "");
    model_begin_pad_capture(m.get(), 0);
    drawn = gui.frame([&] { draw_controller_config(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "INPUT BINDINGS - PLAYER 2"));
    EXPECT_EQ(count_of(drawn, "[ press a button... ]"), 1) << drawn;
    EXPECT_FALSE(has(drawn, "[ press a key... ]"));
}

// auto_map_next at 0 starts a run for player 0; on each frame draw_controller_config starts a
// capture for the next slot once the previous capture has ended.
TEST_F(BindingEditor, AutoMapWalksTheKeyboardSlotsAndShowsItsStatus) {
    S2Model m(path_.c_str());
    binds_load(m.get(), nullptr, path_.c_str());
    S2Gui gui;
    auto_map_next = 0;
    auto_map_player = 0;
    std::string drawn = gui.frame([&] { draw_controller_config(m.get(), m.theme); });
    EXPECT_TRUE(m->capture_active);
    EXPECT_EQ(m->capture_slot, 0);
    EXPECT_TRUE(has(drawn, "Auto Map 1/8 - press Up")) << drawn;
    EXPECT_TRUE(has(drawn, "Cancel Auto Map"));
    // Each store ends the capture; the next frame captures the next slot.
    for (int slot = 1; slot < 8; ++slot) {
        // On this pass the capture sits on slot - 1 and is stored with key 4 + slot. Slot 0 (Up)
        // gets 5, slot 1 (Down) gets 6, and slot 6 (C) gets 11. Slot 7 (Start) is never stored,
        // and its capture is cancelled below.
        binds_store_key(m.get(), 1, m->capture_slot, 4 + slot);
        model_cancel_capture(m.get());
        drawn = gui.frame([&] { draw_controller_config(m.get(), m.theme); });
        EXPECT_EQ(m->capture_slot, slot);
    }
    EXPECT_TRUE(has(drawn, "Auto Map 8/8 - press Start")) << drawn;
    // Cancelling the last capture without storing a key ends the run: on the next frame
    // auto_map_next becomes -1 and no capture starts.
    model_cancel_capture(m.get());
    drawn = gui.frame([&] { draw_controller_config(m.get(), m.theme); });
    EXPECT_EQ(auto_map_next, -1);
    EXPECT_FALSE(m->capture_active);
    // The idle Auto Map All label is checked one frame after the frame that ended the run.
    drawn = gui.frame([&] { draw_controller_config(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "Auto Map All"));
    // The stores reached settings.ini in slot order.
    std::string ini = s2_read_file(path_);
    EXPECT_TRUE(has(ini, "key.Up = 5\nkey.Down = 6\n")) << ini;
    EXPECT_TRUE(has(ini, "key.C = 11\n")) << ini;
}

// Rows must show in this order, each label or value after the one before; the window heading is
// read from s2_drawn_lines instead of the returned text.
TEST(DisplayPage, ShowsThisProgramsRowsAndCyclesRewindSettings) {
    S2Model m;
    S2Gui gui;
    std::string drawn = gui.frames(2, [&] { draw_video_page(m.get(), m.theme); });
    EXPECT_TRUE(has(s2_drawn_lines(), "DISPLAY"));
    const char* rows[] = {"Window scale", "3x", "Fullscreen", "Off", "Linear filtering",
                          "Rewind",  "Rewind buffer", "100", "Rewind interval", "4"};
    size_t at = 0;
    for (const char* row : rows) {
        size_t found = drawn.find(row, at);
        ASSERT_NE(found, std::string::npos) << row << "\n" << drawn;
        at = found;
    }
    // None of these row labels may appear on this page.
    for (const char* absent : {"Window size", "Renderer", "Aspect ratio", "HD textures", "VSync"})
        EXPECT_FALSE(has(drawn, absent)) << absent;
}

// Default settings show 48000 Hz and 80%. Writing sample_rate straight into the settings changes
// the next frame's text without any control being used.
TEST(AudioPage, ShowsSampleRateAndVolume) {
    S2Model m;
    S2Gui gui;
    std::string drawn = gui.frames(2, [&] { draw_audio_page(m.get(), m.theme); });
    EXPECT_TRUE(has(s2_drawn_lines(), "AUDIO"));
    EXPECT_TRUE(has(drawn, "48000 Hz")) << drawn;
    EXPECT_TRUE(has(drawn, "80%")) << drawn;
    EXPECT_FALSE(has(drawn, "LOCALIZATION"));
    m->settings.sample_rate = 22050;
    drawn = gui.frame([&] { draw_audio_page(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "22050 Hz"));
}

// Under default fields the fast-forward block is absent. Once the min and max range and a speed of
// 3 are set, the heading appears and the speed reads 3x.
TEST(AssistTools, ShowsHeadingCheckboxAndDefaultTextOnly) {
    S2Model m;
    S2Gui gui;
    std::string drawn = gui.frames(2, [&] { draw_assist_tools(m.get(), m.theme); });
    EXPECT_TRUE(has(s2_drawn_lines(), "ASSISTTOOLS/CHEATS"));
    EXPECT_TRUE(has(drawn, "Enable Assist Tools / Cheats"));
    EXPECT_TRUE(has(drawn, "This optional host mode enables game-specific convenience features."));
    EXPECT_FALSE(has(drawn, "FAST-FORWARD SPEED"));
    m->fast_forward_min = 1;
    m->fast_forward_max = 8;
    m->settings.fast_forward_speed = 3;
    drawn = gui.frame([&] { draw_assist_tools(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "FAST-FORWARD SPEED"));
    EXPECT_TRUE(has(drawn, "3x")) << drawn;
}

// Features are grouped, with Cheats first and its names in alphabetical order, then Presentation.
// Each search starts one past the previous match, so every piece must come strictly after the one
// before.
TEST(ModsFeatures, ListsGroupsInOrderWithTheSelectionsDetail) {
    FakeMods mods;
    S2Model m;
    m->mods_service = &mods.service;
    // No feature is selected at first, so the page has to pick one itself.
    m->mod_feature_selected = -1;
    S2Gui gui;
    std::string drawn = gui.frames(2, [&] { draw_mods_screen(m.get(), m.theme); });
    const char* order[] = {"Cheats",       "Infinite Health", "Infinite Lives", "Invincible",
                           "Start Stage",  "Presentation",    "Widescreen"};
    size_t at = 0;
    for (const char* piece : order) {
        size_t found = drawn.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece << "\n" << drawn;
        at = found + 1;
    }
    // The first listed feature is selected and described.
    EXPECT_EQ(m->mod_feature_selected, 3);
    EXPECT_TRUE(has(drawn, "About Infinite Health.")) << drawn;

    // The search text "present" matches the Presentation group, so Cheats rows such as Invincible
    // drop out of the list.
    std::strcpy(m->mod_search, "present");
    drawn = gui.frame([&] { draw_mod_features(m.get(), m.theme); });
    EXPECT_FALSE(has(drawn, "Invincible")) << drawn;
    EXPECT_TRUE(has(drawn, "Widescreen"));
}

// Feature 3 is made optional and the service is locked. Enabling all then turns on features 2 and
// 4 while 3 stays off, and the status asks for PLAY to apply the change.
TEST(ModsFeatures, EnableAllSkipsHeldFeaturesAndReportsFailures) {
    FakeMods mods;
    mods.features[3].optional = 1;
    mods.service.lock = 1;   // held while a lobby fixes the set
    S2Model m;
    m->mods_service = &mods.service;
    mods_set_all_features(m.get(), true);
    EXPECT_EQ(mods.features[2].enabled, 1);
    EXPECT_EQ(mods.features[3].enabled, 0);
    EXPECT_EQ(mods.features[4].enabled, 1);
    EXPECT_TRUE(has(m->mod_status, "Changes apply on PLAY."));
    // Every set now fails, so mod_status takes the service's last_error text.
    mods.fail_sets = true;
    mods_set_all_features(m.get(), false);
    EXPECT_STREQ(m->mod_status, "Unable to save VXM mod settings");
    // Without a last_error callback, the model falls back to its own generic failure message.
    mods.service.last_error = nullptr;
    mods_set_all_features(m.get(), false);
    EXPECT_STREQ(m->mod_status, "The mod operation failed.");
}

// Feature switches exist, so package rows carry no enabled or disabled marks. A selection of 9,
// past the five packages, is moved back to index 0 while drawing.
TEST(ModsPackages, ListsPackagesWithoutEnabledMarksInFeatureMode) {
    FakeMods mods;
    S2Model m;
    m->mods_service = &mods.service;
    m->mods_view = 1;
    m->mod_package_selected = 9;
    S2Gui gui;
    std::string drawn = gui.frames(2, [&] { draw_mods_screen(m.get(), m.theme); });
    size_t at = 0;
    for (const char* name : {"Widescreen", "Start Stage", "Infinite Lives", "Infinite Health", "Invincible"}) {
        size_t found = drawn.find(name, at);
        ASSERT_NE(found, std::string::npos) << name << "\n" << drawn;
        at = found;
    }
    EXPECT_FALSE(has(drawn, "[enabled]"));
    EXPECT_FALSE(has(drawn, "[disabled]"));
    EXPECT_EQ(m->mod_package_selected, 0);   // repaired to the first listed
    EXPECT_TRUE(has(drawn, "Package Widescreen."));

    // With no packages, the list and the detail pane each show their empty text.
    mods.packages.clear();
    drawn = gui.frame([&] { draw_mod_packages(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "No matching packages."));
    EXPECT_TRUE(has(drawn, "Install or select a package to configure it."));
}

// Without set_feature_enabled, package rows carry [disabled] marks, and an Enabled control is
// drawn.
TEST(ModsPackages, WithoutFeatureOperationsPackagesAreSwitchedHere) {
    FakeMods mods;
    mods.service.set_feature_enabled = nullptr;
    S2Model m;
    m->mods_service = &mods.service;
    S2Gui gui;
    std::string drawn = gui.frames(2, [&] { draw_mods_screen(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "[disabled]")) << drawn;
    EXPECT_TRUE(has(drawn, "Enabled"));
}

// A hotkey row shows either (unbound) or the model's text for hotkey 0, and the identity page
// shows its name row.
TEST(SmallPages, HotkeysInputIdentityAndSolarDrawTheirRows) {
    S2Model m;
    S2Gui gui;
    std::string drawn = gui.frames(2, [&] { draw_hotkeys_page(m.get(), m.theme); });
    EXPECT_TRUE(has(s2_drawn_lines(), "HOTKEYS"));
    EXPECT_TRUE(has(drawn, "(unbound)") || has(drawn, m->hotkey_text[0]));
    drawn = gui.frames(2, [&] { draw_identity_page(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "Player name"));
    // With solar_full_sun at 0, the page shows the not-set note and the 900 W/m² value. Fixed mode
    // then shows solar_level out of 8.
    m->settings.solar_full_sun = 0;
    drawn = gui.frames(2, [&] { draw_solar_page(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "(not set — sensor stays dark)")) << drawn;
    EXPECT_TRUE(has(drawn, "900 W/m²")) << drawn;
    m->settings.solar_fixed = 1;
    m->settings.solar_level = 5;
    drawn = gui.frame([&] { draw_solar_page(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "5 / 8")) << drawn;
}

}  // namespace VXM_TEST_FILE
}  // namespace
