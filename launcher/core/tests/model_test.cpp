/*
 * Unit tests of the launcher model: how init_launcher_model builds a model from a host
 * LauncherConfig and optional saved LauncherSettings, how out-of-range settings are repaired, how
 * each cycle, toggle and setter moves a setting and what text it shows, theme and profile lookup,
 * the capture states for bindings, shortcuts, hotkeys, camera keys and auto-map, and the start-up
 * questions asked of a network-play service. Most tests walk a table of cases and stream the
 * case's name into each expectation so a failure names its row. Every model comes from model_with,
 * so each case starts from a fresh initialization of one shared object rather than from the
 * previous case's state.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "launcher_model.h"
#include "test_util.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Returns the same static model on every call, re-initialized each time with no media path. A
// reference kept from an earlier call therefore sees the later initialization: in the tests below,
// m and o, or none, m and named, are one object.
LauncherModel& model_with(const LauncherSettings* s, const LauncherConfig* c) {
    static LauncherModel m;
    init_launcher_model(&m, s, c, nullptr);
    return m;
}

// Baseline host that offers rewind, controller types and a pad-type choice for two players; tests
// copy it and switch on further offers case by case.
LauncherConfig genesis_host() {
    LauncherConfig c{};
    c.console_name = "SEGA GENESIS";
    c.platform_id = "genesis";
    c.rewind_offered = 1;
    c.controller_types_offered = 1;
    c.pad_type_choice_offered = 1;
    c.player_count = 2;
    return c;
}

}  // namespace

// Console names match without regard to case, and "Genesis" alone is enough. A name that matches
// nothing, including the empty one, falls back to the "snes" profile, while a set bios_step picks
// "psx" even for an unmatched name.
TEST(LauncherModelInit, ProfileByConsoleName) {
    ScratchDir dir;
    struct Case {
        const char* console;
        int32_t LauncherConfig::*flag;
        const char* id;
    };
    const Case cases[] = {
        {"SEGA GENESIS", nullptr, "genesis"}, {"sega genesis", nullptr, "genesis"}, {"Genesis", nullptr, "genesis"},
        {"NINTENDO", nullptr, "nes"},         {"GAME BOY", nullptr, "gb"},          {"Atari", nullptr, "snes"},
        {"", nullptr, "snes"},                {"Atari", &LauncherConfig::bios_step, "psx"},
    };
    for (const Case& c : cases) {
        LauncherConfig cfg{};
        cfg.console_name = c.console;
        if (c.flag) cfg.*c.flag = 1;
        EXPECT_STREQ(model_with(nullptr, &cfg).platform_profile->platform_id, c.id) << c.console;
    }
    // A null config still yields a profile and a title, so callers need not check for either.
    EXPECT_STREQ(model_with(nullptr, nullptr).platform_profile->platform_id, "snes");
    EXPECT_STREQ(model_with(nullptr, nullptr).title, "Unknown Game");
}

TEST(LauncherModelInit, PlayerCountsAndSeats) {
    ScratchDir dir;
    struct Case {
        const char* console;
        int host;
        int players, seats;
    };
    // A host count of 0 takes the console's own count (2 for Genesis), 9 is cut down to 4, and a
    // Game Boy asked for 5 keeps 1 player yet 2 lobby seats, so seats may exceed players.
    const Case cases[] = {{"SEGA GENESIS", 0, 2, 2}, {"SEGA GENESIS", 9, 4, 4}, {"GAME BOY", 5, 1, 2}};
    for (const Case& c : cases) {
        LauncherConfig cfg{};
        cfg.console_name = c.console;
        cfg.player_count = c.host;
        LauncherModel& m = model_with(nullptr, &cfg);
        EXPECT_EQ(m.player_count, c.players) << c.console << " " << c.host;
        EXPECT_EQ(m.lobby_seats, c.seats);
    }
}

// Every value set below is outside what the model accepts, and each expectation shows the value it
// is repaired to at initialization.
TEST(LauncherModelInit, RepairsOutOfRangeSettings) {
    ScratchDir dir;
    LauncherConfig cfg = genesis_host();
    cfg.frame_interpolation_offered = 1;
    cfg.deadzone_pair_offered = 1;
    cfg.keyboard_mouse_offered = 1;
    LauncherSettings s{};
    s.rewind_buffer = 75;
    s.rewind_interval = 30;
    s.presentation_target = 60;
    s.stick_deadzone[0] = 57;
    s.pad_type[0] = 5;
    s.pad_type[1] = 1;
    s.netplay_request[3] = 9;
    s.patch_enabled = 1;
    std::strcpy(s.patch_path, "/x.ips");
    LauncherModel& m = model_with(&s, &cfg);
    // 75 becomes 50 and 30 becomes 15, and a presentation target of 60 is reset to 0, although
    // cycling from 60 gives 90 in CyclesAndTexts.
    EXPECT_EQ(m.settings.rewind_buffer, 50);
    EXPECT_EQ(m.settings.rewind_interval, 15);
    EXPECT_EQ(m.settings.presentation_target, 0);
    EXPECT_EQ(m.settings.stick_deadzone[0], 50);
    // The second stick was never set; with the deadzone pair offered it takes the repaired first
    // value, 57 giving 50 on both.
    EXPECT_EQ(m.settings.stick_deadzone[1], 50);
    EXPECT_EQ(m.settings.pad_type[0], 0);   // unknown type becomes "3-Button"
    EXPECT_EQ(m.settings.pad_type[1], 1);
    EXPECT_EQ(m.settings.netplay_request[3], 0);
    EXPECT_EQ(m.settings.patch_enabled, 0);   // patching not offered by this host
    EXPECT_STREQ(m.settings.patch_path, "");
    // These defaults come from keyboard_mouse_offered and from fields left at zero, not from
    // anything set in s.
    EXPECT_EQ(m.settings.widescreen_cells, 8);
    EXPECT_EQ(m.settings.device[0], 1);   // keyboard and mouse defaults
    EXPECT_FLOAT_EQ(m.settings.mouse_sensitivity, 0.06f);
    EXPECT_EQ(m.settings.mouse_buttons[2], -1);
    EXPECT_STREQ(m.key_text[0][11], "(unbound)");
    EXPECT_STREQ(m.binding_labels[0], "Up");
}

TEST(LauncherModelInit, DeadzonePairRoundsDown) {
    ScratchDir dir;
    LauncherConfig cfg = genesis_host();
    cfg.deadzone_pair_offered = 1;
    // 23 gives 20, 57 is capped at 50 and -3 is raised to 0; the pair always ends equal on both
    // sticks.
    for (auto [in, out] : {std::pair{23, 20}, {57, 50}, {-3, 0}}) {
        LauncherSettings s{};
        s.stick_deadzone[0] = in;
        LauncherModel& m = model_with(&s, &cfg);
        EXPECT_EQ(m.settings.stick_deadzone[0], out) << in;
        EXPECT_EQ(m.settings.stick_deadzone[1], out) << in;
    }
}

// Themes are chosen by the start of the platform id without regard to case. "gbx" and "gb" share a
// theme while "gba" has its own, so the longer prefix is matched first; null, empty and unknown
// ids all get the default theme with its scanline header.
TEST(LauncherThemes, ChosenByPlatformIdPrefix) {
    LauncherTheme genesis = launcher_theme_for_platform("genesis");
    LauncherTheme def = launcher_default_theme();
    struct Case {
        const char* id;
        float accent_r;
        int scanlines;
    };
    const Case cases[] = {{"GENESIS", 0.09f, 1}, {"Genesis", 0.09f, 1}, {"gbx", 0.545f, 0}, {"gb", 0.545f, 0},
                          {"gba", 0.463f, 0},    {"ps", 0.18f, 0},      {"n64", 0.878f, 0}, {"", 0.604f, 1},
                          {nullptr, 0.604f, 1},  {"xyz", 0.604f, 1}};
    for (const Case& c : cases) {
        LauncherTheme t = launcher_theme_for_platform(c.id);
        EXPECT_FLOAT_EQ(t.accent.r, c.accent_r) << (c.id ? c.id : "null");
        EXPECT_EQ(t.scanline_header, c.scanlines);
    }
    EXPECT_FLOAT_EQ(genesis.bg.b, 0.075f);
    EXPECT_FLOAT_EQ(def.font_size, 18.0f);
    EXPECT_FLOAT_EQ(genesis.shadow.a, 0.18f);
}

// Fixes the Genesis record that other tests rely on: 12 button labels in order, "3-Button" with 8
// binding slots and a second type with 12, and four file patterns.
TEST(LauncherProfiles, GenesisRecord) {
    const PlatformProfile* p = launcher_profile_by_id("genesis");
    ASSERT_NE(p, nullptr);
    const char* names[] = {"Up", "Down", "Left", "Right", "A", "B", "C", "Start", "X", "Y", "Z", "Mode"};
    ASSERT_EQ(p->button_count, 12);
    for (int i = 0; i < 12; ++i) EXPECT_STREQ(p->buttons[i].label, names[i]);
    ASSERT_EQ(p->controller_type_count, 2);
    EXPECT_STREQ(p->controller_types[0].label, "3-Button");
    EXPECT_EQ(p->controller_types[0].slot_count, 8);
    EXPECT_EQ(p->controller_types[1].slot_count, 12);
    EXPECT_EQ(p->file_pattern_count, 4);
    EXPECT_STREQ(p->file_patterns[3], "*.smd");
}

TEST(ModelSettings, CyclesAndTexts) {
    ScratchDir dir;
    LauncherConfig cfg = genesis_host();
    LauncherModel& m = model_with(nullptr, &cfg);
    struct Cycle {
        const char* name;
        int32_t LauncherSettings::*field;
        void (*op)(LauncherModel*);
        int from, to;
    };
    // A value in a setting's own list moves to the next one and the last wraps (240 to 0, 30 to
    // 1), while a value outside the list lands on a fixed entry (22050 to 32000, 1000 to 1280, 75
    // to 100).
    const Cycle cycles[] = {
        {"sample rate", &LauncherSettings::sample_rate, model_cycle_sample_rate, 48000, 32040},
        {"sample rate other", &LauncherSettings::sample_rate, model_cycle_sample_rate, 22050, 32000},
        {"window width other", &LauncherSettings::window_width, model_cycle_window_width, 1000, 1280},
        {"presentation other", &LauncherSettings::presentation_target, model_cycle_presentation_target, 60, 90},
        {"presentation wrap", &LauncherSettings::presentation_target, model_cycle_presentation_target, 240, 0},
        {"rewind interval wrap", &LauncherSettings::rewind_interval, model_cycle_rewind_interval, 30, 1},
        {"rewind buffer other", &LauncherSettings::rewind_buffer, model_cycle_rewind_buffer, 75, 100},
        {"supersampling 0", &LauncherSettings::supersampling, model_cycle_supersampling, 0, 2},
        {"supersampling 4", &LauncherSettings::supersampling, model_cycle_supersampling, 4, 1},
        {"antialiasing other", &LauncherSettings::antialiasing, model_cycle_antialiasing, 3, 0},
        {"fullscreen negative", &LauncherSettings::fullscreen_mode, model_cycle_fullscreen_mode, -1, 1},
        {"fullscreen high", &LauncherSettings::fullscreen_mode, model_cycle_fullscreen_mode, 7, 0},
    };
    // Each row writes its start value through the pointer to member and applies one cycle to the
    // same model, so rows do not depend on the previous row's result.
    for (const Cycle& c : cycles) {
        m.settings.*c.field = c.from;
        c.op(&m);
        EXPECT_EQ(m.settings.*c.field, c.to) << c.name;
    }
    m.settings.antialiasing = 3;
    EXPECT_STREQ(model_antialiasing_name(&m), "On");
    m.settings.presentation_target = 0;
    EXPECT_STREQ(model_presentation_target_text(&m), "Display refresh");
    m.settings.window_width = 1920;
    m.settings.aspect_index = 2;
    // The width is 1920 and aspect index 2 is 21:9, so the height is 1920 * 9 / 21 = 822.86, cut
    // to 822; the separator is the multiplication sign in UTF-8.
    EXPECT_STREQ(model_window_size_text(&m), "1920 \xC3\x97 822");
    m.settings.rewind_buffer = 7;
    // A buffer value of 7 is not stored as 50; only the text falls back to 50.
    EXPECT_STREQ(model_rewind_buffer_text(&m), "50");
    EXPECT_STREQ(model_screen_name(8), "?");
    // An unknown screen index goes back to screen 0, a window scale of 9 is capped at 6, and
    // volume cannot go below 0.
    model_set_screen(&m, 10);
    EXPECT_EQ(m.current_screen, 0);
    model_set_window_scale(&m, 9);
    EXPECT_EQ(m.settings.window_scale, 6);
    model_adjust_volume(&m, -500);
    EXPECT_EQ(m.settings.volume, 0);
}

// The names the combined aspect control walks through, from a fresh start,
// for each kind of host offer.
TEST(ModelSettings, WidescreenModeCycles) {
    // Three host names: the walks below show that a host list takes the place of the built-in
    // names and of the 16:9 fixed choice, with Adaptive added after the list when offered.
    static const char* const names[] = {"Stretch", "Crop", "Fit"};
    struct Case {
        const char* name;
        const char* const* list;
        int choices;
        bool fixed, adaptive;
        std::vector<std::string> walk;  // the name now, then after each step
    } cases[] = {
        {"host list with adaptive", names, 0, false, true, {"Stretch", "Crop", "Fit", "Adaptive", "Stretch"}},
        {"host list", names, 0, true, false, {"Stretch", "Crop", "Fit", "Stretch"}},
        {"fixed and adaptive", nullptr, 0, true, true, {"Native", "16:9 fixed", "Adaptive", "Native"}},
        {"fixed only", nullptr, 0, true, false, {"Native", "16:9 fixed", "Native"}},
        {"adaptive only", nullptr, 0, false, true, {"Native", "Adaptive", "Native"}},
        {"nothing offered", nullptr, 0, false, false, {"Native", "Native"}},
        {"all built-in with adaptive", nullptr, 6, false, true,
         {"4:3 (Native)", "16:9 (Widescreen)", "21:9 (Ultrawide)", "Adaptive", "4:3 (Native)"}},
        {"21:9 only", nullptr, 4, false, false, {"4:3 (Native)", "21:9 (Ultrawide)", "4:3 (Native)"}},
        {"16:9 only", nullptr, 2, false, false, {"4:3 (Native)", "16:9 (Widescreen)", "4:3 (Native)"}},
    };
    for (const Case& c : cases) {
        LauncherConfig cfg = genesis_host();
        cfg.aspect_names = c.list;
        // The count must match the three entries of names, since the model indexes the list up to
        // this count.
        cfg.aspect_name_count = c.list ? 3 : 0;
        // Going by the case names, 2 allows 16:9, 4 allows 21:9 and 6 allows both; with 0 and no
        // list the names are Native, 16:9 fixed and Adaptive.
        cfg.aspect_choices = c.choices;
        cfg.fixed_16_9_offered = c.fixed;
        cfg.adaptive_aspect_offered = c.adaptive;
        LauncherModel& m = model_with(nullptr, &cfg);
        std::vector<std::string> walk{model_widescreen_mode_name(&m)};
        // The walk's first entry is the name before any step, so one fewer cycle is applied than
        // names are compared.
        for (size_t i = 1; i < c.walk.size(); ++i) {
            model_cycle_widescreen_mode(&m);
            walk.push_back(model_widescreen_mode_name(&m));
        }
        EXPECT_EQ(walk, c.walk) << c.name;
        // Adaptive and 16:9 fixed are never on together.
        EXPECT_FALSE(m.settings.adaptive_aspect && m.settings.fixed_16_9) << c.name;
    }
}

// The aspect row alone: the allowed built-in choices in turn, a host list
// round, and nothing while Adaptive runs full screen.
TEST(ModelSettings, AspectRatioCycles) {
    // Two host names, so a stored index of 7 is beyond the list and the next cycle restarts at 0.
    static const char* const names[] = {"A", "B"};
    struct Case {
        const char* name;
        const char* const* list;
        int choices;
        int from;
        std::vector<int> walk;
    } cases[] = {
        {"both allowed", nullptr, 6, 0, {1, 2, 0}},
        {"16:9 only", nullptr, 2, 0, {1, 0}},
        {"21:9 only", nullptr, 4, -1, {2, 0}},
        {"none allowed", nullptr, 0, 1, {1, 1}},
        {"host list", names, 0, 1, {0, 1, 0}},
        {"host list, index beyond", names, 0, 7, {0, 1}},
    };
    for (const Case& c : cases) {
        LauncherConfig cfg = genesis_host();
        cfg.aspect_names = c.list;
        cfg.aspect_name_count = c.list ? 2 : 0;
        cfg.aspect_choices = c.choices;
        LauncherModel& m = model_with(nullptr, &cfg);
        m.settings.aspect_index = c.from;
        std::vector<int> walk;
        for (size_t i = 0; i < c.walk.size(); ++i) {
            model_cycle_aspect_ratio(&m);
            walk.push_back(m.settings.aspect_index);
        }
        EXPECT_EQ(walk, c.walk) << c.name;
    }
    LauncherConfig cfg = genesis_host();
    cfg.aspect_choices = 6;
    cfg.adaptive_aspect_offered = 1;
    LauncherModel& m = model_with(nullptr, &cfg);
    // While Adaptive runs full screen the aspect row does not move; once fullscreen_mode is 0 the
    // same call moves index 0 to 1.
    m.settings.adaptive_aspect = 1;
    m.settings.fullscreen_mode = 1;
    model_cycle_aspect_ratio(&m);
    EXPECT_EQ(m.settings.aspect_index, 0);
    m.settings.fullscreen_mode = 0;
    model_cycle_aspect_ratio(&m);
    EXPECT_EQ(m.settings.aspect_index, 1);
}

TEST(ModelSettings, RendererCyclesAndResolves) {
    static const char* const ids[] = {"soft", "gl", "vk"};
    static const char* const shown[] = {"Software", "", "Vulkan"};
    static const char* const plain[] = {"Fast", "OpenGL 3.3", "Slow"};
    struct Case {
        const char* name;
        const char* const* ids;
        const char* const* names;
        int count;
        int index;
        const char* id;
        int resolved;
        // A stored renderer id found in the id list wins over the stored index ("vk" gives 2
        // although the index was 0); an unknown id gives 0. Without ids a valid index is kept and
        // an invalid one becomes 1, and with no lists the names are the built-in Software and
        // OpenGL.
        std::vector<std::string> walk;  // the current name after each cycle
    } cases[] = {
        {"ids, stored id found", ids, shown, 3, 0, "vk", 2, {"Software", "gl", "Vulkan"}},
        {"ids, stored id unknown", ids, shown, 3, 2, "dx", 0, {"gl", "Vulkan", "Software"}},
        {"names only, index valid", nullptr, plain, 3, 2, "", 2, {"Fast", "OpenGL 3.3"}},
        {"names only, index invalid", nullptr, plain, 3, 9, "", 1, {"Slow", "Fast"}},
        {"no lists", nullptr, nullptr, 0, 5, "", 1, {"Software", "OpenGL", "Software"}},
    };
    for (const Case& c : cases) {
        LauncherConfig cfg = genesis_host();
        cfg.renderer_offered = 1;
        cfg.renderer_ids = c.ids;
        cfg.renderer_id_count = c.ids ? c.count : 0;
        cfg.renderer_names = c.names;
        cfg.renderer_name_count = c.names ? c.count : 0;
        LauncherSettings s{};
        s.renderer_index = c.index;
        std::snprintf(s.renderer_id, sizeof s.renderer_id, "%s", c.id);
        LauncherModel& m = model_with(&s, &cfg);
        EXPECT_EQ(m.settings.renderer_index, c.resolved) << c.name;
        if (c.ids) {
            EXPECT_STREQ(m.settings.renderer_id, c.ids[c.resolved]) << c.name;
        }
        std::vector<std::string> walk;
        for (size_t i = 0; i < c.walk.size(); ++i) {
            model_cycle_renderer(&m);
            walk.push_back(model_current_renderer_name(&m));
            if (c.ids) {
                // After every cycle renderer_id is kept in step with the new index whenever the
                // host gave ids.
                EXPECT_STREQ(m.settings.renderer_id, c.ids[m.settings.renderer_index]) << c.name;
            }
        }
        EXPECT_EQ(walk, c.walk) << c.name;
    }
}

TEST(ModelSettings, DeadzonePairCycle) {
    struct Case {
        int from, to;
    } cases[] = {{0, 5}, {12, 15}, {45, 50}, {50, 0}, {99, 0}, {-3, 5}};
    LauncherConfig cfg = genesis_host();
    LauncherModel& m = model_with(nullptr, &cfg);
    for (const Case& c : cases) {
        m.settings.stick_deadzone[0] = c.from;
        // The second stick starts unequal so the test shows the cycle copies the first stick's
        // result to both.
        m.settings.stick_deadzone[1] = 33;
        model_cycle_deadzone_pair(&m);
        EXPECT_EQ(m.settings.stick_deadzone[0], c.to) << c.from;
        EXPECT_EQ(m.settings.stick_deadzone[1], c.to) << c.from;
        EXPECT_EQ(std::string(model_deadzone_pair_text(&m)), std::to_string(c.to) + "%") << c.from;
    }
}

TEST(ModelSettings, GatedOperationsNeedTheirOffer) {
    ScratchDir dir;
    LauncherConfig cfg = genesis_host();
    LauncherModel& m = model_with(nullptr, &cfg);
    m.settings.vsync_mode = 1;
    // Without vsync_offered the call is ignored, just as toggling scanlines does nothing without
    // scanlines_offered, while the offered rewind does toggle.
    model_set_vsync_mode(&m, 3);   // not offered here
    EXPECT_EQ(m.settings.vsync_mode, 1);
    m.settings.scanline_strength = 0;
    model_toggle_scanlines(&m);
    EXPECT_EQ(m.settings.scanlines, 0);
    m.settings.rewind_enabled = 0;
    model_toggle_rewind(&m);   // offered
    EXPECT_EQ(m.settings.rewind_enabled, 1);

    cfg.vsync_offered = 1;
    cfg.scanlines_offered = 1;
    // Same object as m, re-initialized with the vsync and scanline offers on.
    LauncherModel& o = model_with(nullptr, &cfg);
    // With vsync offered, 0 and 4 are still refused and the previous mode stays.
    for (int bad : {0, 4}) {
        o.settings.vsync_mode = 2;
        model_set_vsync_mode(&o, bad);
        EXPECT_EQ(o.settings.vsync_mode, 2);
    }
    o.settings.scanline_strength = 0;
    model_toggle_scanlines(&o);
    // Turning scanlines on at strength 0 sets strength 50; a nonzero strength such as 70 is kept.
    EXPECT_EQ(o.settings.scanline_strength, 50);
    o.settings.scanlines = 0;
    o.settings.scanline_strength = 70;
    model_toggle_scanlines(&o);
    EXPECT_EQ(o.settings.scanline_strength, 70);
}

TEST(ModelSettings, SkipLauncherAndRestoreDefaults) {
    ScratchDir dir;
    LauncherConfig cfg = genesis_host();
    LauncherSettings defaults{};
    defaults.volume = 77;
    defaults.rewind_interval = 30;
    defaults.rewind_buffer = 200;
    defaults.run_ahead = 9;
    cfg.default_settings = &defaults;
    cfg.has_defaults = 1;
    LauncherModel& m = model_with(nullptr, &cfg);
    // Turning skip-launcher on takes two steps: the first toggle only raises the prompt and the
    // confirm sets the flag; turning it off again needs no prompt.
    model_toggle_skip_launcher(&m);
    EXPECT_TRUE(m.skip_launcher_prompt);
    EXPECT_EQ(m.settings.skip_launcher, 0);
    model_confirm_skip_launcher(&m);
    EXPECT_EQ(m.settings.skip_launcher, 1);
    EXPECT_FALSE(m.skip_launcher_prompt);
    model_toggle_skip_launcher(&m);
    EXPECT_EQ(m.settings.skip_launcher, 0);

    model_request_restore_defaults(&m);
    EXPECT_TRUE(m.restore_defaults_prompt);
    // The host's defaults are copied and then repaired the same way as loaded settings: interval
    // 30 becomes 15 and run-ahead 9 becomes 4, while 77 and 200 are kept.
    model_restore_defaults(&m);
    EXPECT_EQ(m.settings.volume, 77);
    EXPECT_EQ(m.settings.rewind_interval, 15);
    EXPECT_EQ(m.settings.rewind_buffer, 200);
    EXPECT_EQ(m.settings.run_ahead, 4);
    EXPECT_FALSE(m.restore_defaults_prompt);
}

TEST(ModelPlayers, GenesisSlotsTypesAndCapture) {
    ScratchDir dir;
    LauncherConfig cfg = genesis_host();
    LauncherModel& m = model_with(nullptr, &cfg);
    model_set_pad_type(&m, 0, 0);
    EXPECT_EQ(model_binding_slots(&m, 0), 8);
    model_set_pad_type(&m, 0, 1);
    EXPECT_EQ(model_binding_slots(&m, 0), 12);
    // Type 2 is beyond the two Genesis controller types, so the call is ignored and type 1 stays.
    model_set_pad_type(&m, 0, 2);   // not a Genesis type
    EXPECT_EQ(m.settings.pad_type[0], 1);

    // With 12 slots the valid key slots are 0 to 11: slot 12 starts no capture and returns 12,
    // slot 3 starts one and returns 1.
    EXPECT_EQ(model_begin_key_capture(&m, 12), 12);
    EXPECT_FALSE(m.capture_active);
    EXPECT_EQ(model_begin_key_capture(&m, 3), 1);
    EXPECT_TRUE(m.capture_active);
    // A key capture is running, so a pad value is dropped and only the key value is stored into
    // slot 3.
    model_store_captured_pad(&m, 5);   // wrong side: ignored
    EXPECT_EQ(m.settings.pad_bindings[0][3], 0);
    model_store_captured_key(&m, 44);
    EXPECT_EQ(m.settings.key_bindings[0][3], 44);
    model_cancel_capture(&m);
    EXPECT_FALSE(m.capture_active);

    // Player 9 is cut to the last player, 7; pad index 3 is stored as pad_number 4.
    model_set_player_device(&m, 9, 2, 3, "Gamepad", nullptr);
    EXPECT_EQ(m.settings.device[7], 2);
    EXPECT_EQ(m.settings.pad_number[7], 4);
    EXPECT_STREQ(model_player_device_name(&m, 7), "Gamepad");
    model_set_player_device(&m, 7, 1, 0, nullptr, nullptr);
    // Switching to device 1 with no name shows "Keyboard".
    EXPECT_STREQ(model_player_device_name(&m, 7), "Keyboard");

    // A sensitivity of 0 is raised to the floor of 0.01, and a negative button such as -7 is
    // stored as -1.
    model_set_mouse_sensitivity(&m, 0.0f);
    EXPECT_FLOAT_EQ(m.settings.mouse_sensitivity, 0.01f);
    model_set_mouse_button(&m, 3, 4);
    model_set_mouse_button(&m, 1, -7);
    EXPECT_EQ(m.settings.mouse_buttons[1], -1);
    // Hotkeys run from 0 to 17; index 18 has no name and reads "?".
    EXPECT_STREQ(model_hotkey_name(17), "Fast-forward toggle");
    EXPECT_STREQ(model_hotkey_name(18), "?");
}

TEST(ModelPlayers, ShortcutCaptureRespectsTheCount) {
    ScratchDir dir;
    LauncherConfig cfg = genesis_host();
    cfg.host_bindings = 1;
    cfg.shortcut_count = 4;
    LauncherModel& m = model_with(nullptr, &cfg);
    model_begin_shortcut_capture(&m, 5, 0);
    EXPECT_FALSE(m.capture_active);
    m.capture_active = true;   // a capture of shortcut 5 set up by hand still stores nothing
    m.shortcut_capture = true;
    m.capture_slot = 5;
    model_store_captured_key(&m, 30);
    EXPECT_EQ(m.settings.shortcut_keys[5], 0);
    // The third argument picks the pad side, so the pad value 1003 is stored for shortcut 2.
    model_begin_shortcut_capture(&m, 2, 1);
    model_store_captured_pad(&m, 1003);
    EXPECT_EQ(m.settings.shortcut_pads[2], 1003);
}

TEST(ModelPlayers, AutoMapVisitsEverySlotOnce) {
    ScratchDir dir;
    LauncherConfig cfg{};
    cfg.console_name = "PLAYSTATION";
    LauncherModel& m = model_with(nullptr, &cfg);
    model_begin_auto_map(&m);
    bool seen[24] = {};
    int stored = 0;
    // The cap of 30 stores stops the loop even if auto-map never ends; the PlayStation auto-map
    // must end after exactly 24 steps, each on a different slot.
    while (m.automap_active && stored < 30) {
        ASSERT_TRUE(m.capture_active);
        seen[m.capture_slot] = true;
        ++stored;
        model_step_auto_map(&m);
    }
    EXPECT_EQ(stored, 24);
    for (bool s : seen) EXPECT_TRUE(s);
    EXPECT_FALSE(m.capture_active);
}

// The auto-map of a gamepad player captures gamepad inputs from the first
// slot on; automap_pad_side tells the steps after the first.
TEST(ModelPlayers, AutoMapOfAGamepadPlayer) {
    ScratchDir dir;
    LauncherConfig cfg{};
    cfg.console_name = "PLAYSTATION";
    LauncherModel& m = model_with(nullptr, &cfg);
    // Device 2 makes player 0 a gamepad player, so auto-map starts on the pad side although
    // automap_pad_side only turns true after the first step.
    model_set_player_device(&m, 0, 2, 0, "Pad", "guid-1");
    model_begin_auto_map(&m);
    EXPECT_TRUE(m.automap_active);
    EXPECT_FALSE(m.automap_pad_side);
    EXPECT_TRUE(m.capture_active);
    EXPECT_TRUE(m.capture_pad_side);
    EXPECT_EQ(m.capture_slot, 0);
    model_step_auto_map(&m);
    EXPECT_TRUE(m.automap_pad_side);
    EXPECT_TRUE(m.capture_pad_side);
    EXPECT_EQ(m.capture_slot, 1);
    // The side is read again at each step: once the player is on the keyboard, the next slot is
    // captured on the key side.
    model_set_player_device(&m, 0, 1, 0, nullptr, nullptr);  // the player moves to the keyboard
    model_step_auto_map(&m);
    EXPECT_FALSE(m.automap_pad_side);
    EXPECT_FALSE(m.capture_pad_side);
    EXPECT_EQ(m.capture_slot, 2);
    // Cancelling a capture during auto-map also ends the auto-map and resets its step to 0.
    model_cancel_capture(&m);
    EXPECT_FALSE(m.automap_active);
    EXPECT_EQ(m.automap_step, 0);

    cfg.console_name = "SEGA GENESIS";  // only the PlayStation profile maps all at once
    LauncherModel& g = model_with(nullptr, &cfg);
    model_begin_auto_map(&g);
    EXPECT_FALSE(g.automap_active);
    EXPECT_FALSE(g.capture_active);
}

// Hotkey, camera and binding captures exclude one another; the binding
// capture's cancel leaves the other two alone.
TEST(ModelPlayers, HotkeyAndCameraCaptures) {
    ScratchDir dir;
    LauncherConfig cfg = genesis_host();
    LauncherModel& m = model_with(nullptr, &cfg);
    struct Case {
        const char* name;
        void (*start)(LauncherModel*);
        bool binding, hotkey, camera;
        int index;
    } cases[] = {
        {"hotkey 17", [](LauncherModel* x) { model_begin_hotkey_capture(x, 17); }, false, true, false, 17},
        {"hotkey 18 ignored", [](LauncherModel* x) { model_begin_hotkey_capture(x, 18); }, true, false, false, -1},
        {"hotkey -1 ignored", [](LauncherModel* x) { model_begin_hotkey_capture(x, -1); }, true, false, false, -1},
        {"camera 11", [](LauncherModel* x) { model_begin_camera_capture(x, 11); }, false, false, true, 11},
        {"camera 12 ignored", [](LauncherModel* x) { model_begin_camera_capture(x, 12); }, true, false, false, -1},
    };
    for (const Case& c : cases) {
        // Each row first clears any hotkey or camera capture and starts a pad binding capture on
        // slot 2, so the row shows what its start call does to a running binding capture.
        model_end_hotkey_capture(&m);
        model_end_camera_capture(&m);
        model_begin_pad_capture(&m, 2);
        c.start(&m);
        EXPECT_EQ(m.capture_active, c.binding) << c.name;
        EXPECT_EQ(m.capture_pad_side, c.binding) << c.name;
        EXPECT_EQ(m.hotkey_capture, c.hotkey) << c.name;
        EXPECT_EQ(m.camera_capture, c.camera) << c.name;
        if (c.hotkey) {
            EXPECT_EQ(m.hotkey_index, c.index) << c.name;
        }
        if (c.camera) {
            EXPECT_EQ(m.camera_key, c.index) << c.name;
        }
        // Cancel only ends the binding capture; a hotkey or camera capture survives it.
        model_cancel_capture(&m);
        EXPECT_EQ(m.hotkey_capture, c.hotkey) << c.name;
        EXPECT_EQ(m.camera_capture, c.camera) << c.name;
    }
    // Closing order of the three captures: the camera capture ends the hotkey capture, a binding
    // capture ends the camera capture, and the two end calls leave the binding capture running.
    model_begin_hotkey_capture(&m, 3);
    model_begin_camera_capture(&m, 4);  // the camera capture ends the hotkey capture
    EXPECT_FALSE(m.hotkey_capture);
    model_begin_key_capture(&m, 1);  // a binding capture ends the camera capture
    EXPECT_FALSE(m.camera_capture);
    model_end_hotkey_capture(&m);
    model_end_camera_capture(&m);
    EXPECT_TRUE(m.capture_active);
}

namespace {

// A network-play service of our own that remembers what start-up asked.
struct StartupNet {
    // The saved name carries an escape sequence and the server text a carriage return and line
    // feed, so the test can see how the model cleans text that comes from the service.
    std::string saved_name = "Saved\x1b[2JName";
    std::string server = "wss://lobby.example/\r\nx";
    int in_lobby = 0, rollback = 0, delay = 0;
    // Counts only the name and server questions, so a test can tell whether start-up asked the
    // service at all.
    int calls = 0;
    NetplayService service{};
    StartupNet() {
        // The service's callbacks are captureless lambdas that reach this object through
        // user_data; an object copied or moved after construction would still point its callbacks
        // at the original.
        service.user_data = this;
        service.saved_player_name = [](void* u) {
            static_cast<StartupNet*>(u)->calls++;
            return static_cast<StartupNet*>(u)->saved_name.c_str();
        };
        service.server_address = [](void* u) {
            static_cast<StartupNet*>(u)->calls++;
            return static_cast<StartupNet*>(u)->server.c_str();
        };
        service.in_lobby = [](void* u) { return static_cast<StartupNet*>(u)->in_lobby; };
        service.rollback_enabled = [](void* u) { return static_cast<StartupNet*>(u)->rollback; };
        service.input_delay = [](void* u) { return static_cast<StartupNet*>(u)->delay; };
    }
};

}  // namespace

TEST(LauncherModelInit, NetplayServiceFillsNameServerAndLobbyDefaults) {
    StartupNet net;
    LauncherConfig cfg = genesis_host();
    cfg.netplay_service = &net.service;

    // Without a service nothing is asked and the lobby name stays empty.
    LauncherSettings s{};
    LauncherConfig bare = genesis_host();
    // The bare host has neither a service nor netplay_enabled, so names and service text stay
    // empty.
    LauncherModel& none = model_with(&s, &bare);
    EXPECT_STREQ(none.settings.player_name, "");
    EXPECT_STREQ(none.lobby_name, "");
    EXPECT_STREQ(none.netplay_service_text, "");

    // An empty name comes from the service, cleaned like all server text.
    cfg.netplay_enabled = 1;
    LauncherModel& m = model_with(&s, &cfg);
    EXPECT_TRUE(m.netplay_available);
    // Two calls: the saved name and the server address were each asked once.
    EXPECT_EQ(net.calls, 2);
    // The escape byte is dropped from the name, while in the server text the carriage return and
    // line feed each become a space.
    EXPECT_STREQ(m.settings.player_name, "Saved[2JName");
    EXPECT_STREQ(m.netplay_name, "Saved[2JName");
    EXPECT_STREQ(m.lobby_name, "Saved[2JName's Lobby");
    EXPECT_STREQ(m.netplay_service_text, "wss://lobby.example/  x");
    EXPECT_STREQ(m.host_port_text, "7777");
    EXPECT_STREQ(m.join_address_text, "127.0.0.1");
    EXPECT_EQ(m.lobby_index, -1);
    EXPECT_EQ(m.lobby_size, 6);
    EXPECT_TRUE(m.lobby_flag);
    EXPECT_EQ(m.current_screen, 0);

    // A name of the host's settings wins over the saved one.
    std::strcpy(s.player_name, "Host");
    LauncherModel& named = model_with(&s, &cfg);
    EXPECT_STREQ(named.settings.player_name, "Host");
    EXPECT_STREQ(named.lobby_name, "Host's Lobby");
}

TEST(LauncherModelInit, StartingInNetplayTakesTheRoomsValuesOnlyWhileInALobby) {
    struct Case {
        int in_lobby, rollback, delay;
        const char* lobby_text;
        bool flag;
        int size;
        const char* lobby_name;
    } cases[] = {
        {0, 0, 9, "Room", true, 6, "P's Lobby"},    // not in a lobby: defaults stay
        {1, 0, 9, "Room", false, 9, "Room"},
        {1, 1, 1, "", true, 6, "P's Lobby"},        // a delay below 2 becomes 6; empty text keeps the name
        {1, 1, 45, nullptr, true, 20, "P's Lobby"},
    };
    for (const Case& c : cases) {
        StartupNet net;
        net.in_lobby = c.in_lobby;
        net.rollback = c.rollback;
        net.delay = c.delay;
        LauncherConfig cfg = genesis_host();
        cfg.netplay_service = &net.service;
        cfg.netplay_enabled = 1;
        cfg.start_in_netplay = 1;
        cfg.netplay_lobby_text = c.lobby_text;
        LauncherSettings s{};
        std::strcpy(s.player_name, "P");
        // With start_in_netplay set the model comes up with network play active on screen 3,
        // whatever the lobby state.
        LauncherModel& m = model_with(&s, &cfg);
        EXPECT_TRUE(m.netplay_active);
        EXPECT_EQ(m.current_screen, 3);
        EXPECT_EQ(m.lobby_flag, c.flag) << c.in_lobby << " " << c.delay;
        EXPECT_EQ(m.lobby_size, c.size) << c.in_lobby << " " << c.delay;
        EXPECT_STREQ(m.lobby_name, c.lobby_name);
    }
}

}  // namespace VXM_TEST_FILE
}  // namespace
