// The registry and the layouts, and every page drawn in a headless Dear
// ImGui context: for this program's genesis model and for the set-ups of
// other consoles that only other hosts reach.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "launcher_files.h"
#include "launcher_screens.h"
#include "screen_pages.h"
#include "screens1_fixture.h"
#include "tests/support/special_files.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Looks through every window of the current ImGui context and returns the first one whose name
// after the last '/' starts with suffix plus "_" and that was active in the last frame. For
// example, "home/dash_l_1A2B3C4D" matches "dash_l". WasActive skips children left over from frames
// that no longer draw them.
ImGuiWindow* child_named(const char* suffix) {
    // Child windows are named "parent/child_XXXXXXXX".
    ImGuiContext& g = *GImGui;
    for (ImGuiWindow* w : g.Windows) {
        const char* slash = std::strrchr(w->Name, '/');
        if (!slash) continue;
        std::string tail = slash + 1;
        // rfind at position 0 is a prefix test. The added "_" keeps "set_l" from matching a longer
        // name such as "set_lx".
        if (tail.rfind(std::string(suffix) + "_", 0) == 0 && w->WasActive) return w;
    }
    return nullptr;
}

}  // namespace

// find_page returns a page only when the given list names it and its visibility test passes.
// find_settings_page looks in the whole registry.
TEST(Registry, FindPageJoinsTheProfileListAndVisibility) {
    GenesisModel m;
    const char* const* home = m->platform_profile->home_pages;
    ASSERT_NE(find_page(home, "game", m.get()), nullptr);
    EXPECT_EQ(find_page(home, "game", m.get())->draw, &draw_game_page);
    EXPECT_NE(find_page(home, "controller", m.get()), nullptr);
    // In the registry but not listed by the genesis profile.
    EXPECT_EQ(find_page(home, "save", m.get()), nullptr);
    EXPECT_NE(find_settings_page("save"), nullptr);
    // Listed, but its visibility test says no.
    const char* const listed[] = {"save", "system", "tpak", "nothing", nullptr};
    EXPECT_EQ(find_page(listed, "save", m.get()), nullptr);   // no battery-save file named
    EXPECT_EQ(find_page(listed, "system", m.get()), nullptr);
    EXPECT_EQ(find_page(listed, "tpak", m.get()), nullptr);
    EXPECT_EQ(find_page(listed, "nothing", m.get()), nullptr);
    // A save path makes the save page visible and bios_step makes the system page visible. "tpak"
    // and "nothing" are still not checked again.
    m->save_file_path = "/tmp/game.srm";
    EXPECT_NE(find_page(listed, "save", m.get()), nullptr);
    m->bios_step = true;
    EXPECT_NE(find_page(listed, "system", m.get()), nullptr);
    // A null list or a null id finds nothing.
    EXPECT_EQ(find_page(nullptr, "game", m.get()), nullptr);
    EXPECT_EQ(find_page(home, nullptr, m.get()), nullptr);

    EXPECT_STREQ(launcher_backend_name(), "Dear ImGui");
    EXPECT_EQ(find_settings_page(nullptr), nullptr);
    EXPECT_FALSE(settings_page_visible(nullptr, m.get()));
    EXPECT_TRUE(settings_page_visible(find_settings_page("video"), m.get()));
    int rows = 0;
    // The table ends at the first row with a null id.
    for (const SettingsPage* r = settings_page_table(); r->id; ++r) ++rows;
    EXPECT_EQ(rows, 12);
}

TEST(Registry, VisibilityTests) {
    GenesisModel m;
    EXPECT_FALSE(tpak_page_visible(m.get()));   // no pak ports
    EXPECT_FALSE(save_page_visible(m.get()));
    EXPECT_FALSE(solar_page_visible(m.get()));
    EXPECT_FALSE(system_page_visible(m.get()));
    // Without a profile the save page stays hidden even with a path. The saved profile is put back
    // before the next check.
    const PlatformProfile* saved = m->platform_profile;
    m->platform_profile = nullptr;
    m->save_file_path = "/tmp/x.srm";
    EXPECT_FALSE(save_page_visible(m.get()));
    m->platform_profile = saved;
    EXPECT_TRUE(save_page_visible(m.get()));
    m->platform_profile = launcher_profile_by_id("psx");
    ASSERT_NE(m->platform_profile, nullptr);
    // For psx the result must follow the profile's save_kind: visible only when it is 1 or 2.
    EXPECT_EQ(save_page_visible(m.get()), m->platform_profile->save_kind == 2 || m->platform_profile->save_kind == 1);
}

// A width of 819 keeps one column with no "dash_l" child. At 820 the tab splits into a 400-wide
// left column and a right column placed at least space_m past it. The 0.5 allows for float
// rounding.
TEST(HomeTab, StacksUpTo819AndSplitsFrom820) {
    GenesisModel m;
    HeadlessImGui ui(1280, 800);
    ui.frames(3, [&] { draw_home_tab(m.get(), m.theme, 819); });
    EXPECT_EQ(child_named("dash_l"), nullptr);
    EXPECT_FALSE(home_game_full_height);
    ui.frames(3, [&] { draw_home_tab(m.get(), m.theme, 820); });
    ImGuiWindow* left = child_named("dash_l");
    ImGuiWindow* right = child_named("dash_r");
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_FLOAT_EQ(left->Size.x, 400.0f);
    EXPECT_TRUE(home_game_full_height);   // no save page here: the game fills the column
    EXPECT_GE(right->Pos.x, left->Pos.x + 400.0f + m.theme.space_m - 0.5f);
}

// Each block has its own HeadlessImGui, so the wide and narrow layouts never share window state.
TEST(SettingsTab, StacksTheColumnsWhenTooNarrow) {
    GenesisModel m;
    {
        HeadlessImGui ui(1280, 800);
        ui.frames(3, [&] { draw_settings_tab(m.get(), m.theme); });
        EXPECT_TRUE(settings_two_columns);
        ImGuiWindow* l = child_named("set_l");
        ImGuiWindow* r = child_named("set_r");
        ASSERT_TRUE(l && r);
        EXPECT_FLOAT_EQ(l->Pos.y, r->Pos.y);
    }
    {
        // At 420 wide the columns stack: both have the same x, and the right one starts at least
        // space_m below the bottom of the left one.
        HeadlessImGui ui(420, 800);
        ui.frames(3, [&] { draw_settings_tab(m.get(), m.theme); });
        EXPECT_FALSE(settings_two_columns);
        ImGuiWindow* l = child_named("set_l");
        ImGuiWindow* r = child_named("set_r");
        ASSERT_TRUE(l && r);
        EXPECT_FLOAT_EQ(l->Pos.x, r->Pos.x);
        EXPECT_GE(r->Pos.y, l->Pos.y + l->Size.y + m.theme.space_m - 0.5f);
    }
}

TEST(GamePanel, ArtHeightStaysWithinItsRange) {
    GenesisModel m;
    struct Case {
        float available;
        float art;
    } cases[] = {{100.0f, 248.0f}, {198.0f + 300.0f, 300.0f}, {5000.0f, 368.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(game_panel_art_height(m.get(), c.available), c.art) << c.available;
    m->msu1_prompt = true;
    // The MSU-1 prompt takes another 198: 696 − 198 − 198 = 300.
    EXPECT_FLOAT_EQ(game_panel_art_height(m.get(), 198.0f + 198.0f + 300.0f), 300.0f);
}

TEST(GamePanel, DrawsForEveryVerdictAndForDiscMedia) {
    HeadlessImGui ui(1280, 800);
    GenesisModel m;
    ScopedEnv forced("KESTREL_UI_BUILTIN_FILE_PICKER", nullptr);
    const struct {
        bool selected, pinned, crc_ok, missing;
        const char* size;
        const char* verdict;
    } carts[] = {
        {false, true, false, false, "--", "No ROM loaded"},
        {true, true, true, false, "0.00 MB (0 Mbit)", "ROM verified"},
        {true, true, false, false, "0.00 MB (0 Mbit)", "ROM not recognized"},
        {true, true, false, true, "--", "ROM file missing"},
        {true, false, false, true, "--", "ROM file missing"},
        {true, false, false, false, "0.00 MB (0 Mbit)", "ROM identity not checked in this build"},
    };
    // Each row sets the media flags and text, then draws the panel with false and then true. The
    // verdict text must appear in what is drawn. An unpinned CRC that is not missing gives the
    // "not checked" verdict.
    for (const auto& c : carts) {
        m->media_selected = c.selected;
        m->has_expected_crc32 = c.pinned;
        m->media_crc_ok = c.crc_ok;
        m->media_missing = c.missing;
        std::strcpy(m->media_size_text, c.size);
        std::strcpy(m->media_file_name, c.selected ? "game.bin" : "(none)");
        std::string drawn = ui.frames(2, [&] {
            draw_game_panel(m.get(), m.theme, false);
            draw_game_panel(m.get(), m.theme, true);
        });
        EXPECT_NE(drawn.find(c.verdict), std::string::npos) << c.verdict << "\n" << drawn;
    }
    m->has_expected_crc32 = true;
    m->media_missing = false;
    m->msu1_prompt = true;
    m->save_file_path = "/nonexistent/game.srm";
    m->password_text_path = "/nonexistent/password.txt";
    m->platform_profile = launcher_profile_by_id("psx");
    const char* disc_verdicts[] = {"Disc not recognized", "Disc verified", "Disc verified (warnings)",
                                   "Disc verification failed", "Disc not recognized"};
    // game_id.state picks the verdict. value2 cycles through 0 to 2 alongside it. State 4 expects
    // the same text as state 0.
    for (int verdict = 0; verdict < 5; ++verdict) {
        m->game_id.state = verdict;
        m->game_id.value2 = verdict % 3;
        std::string drawn = ui.frames(2, [&] { draw_game_panel(m.get(), m.theme, true); });
        EXPECT_NE(drawn.find(disc_verdicts[verdict]), std::string::npos) << verdict << "\n" << drawn;
    }
}

// The ROM remembered from the last run is shown with why it cannot be played
// when it is gone or no file at all, not as "No ROM loaded", and PLAY says
// it wants a valid ROM.
TEST(GamePanel, RememberedPathThatIsNoRomShowsWhy) {
    struct Case {
        const char* name;
        bool special;
        vxm_test::SpecialKind kind;
        std::string verdict;
    };
    // The first case makes no file, so its kind is never used. Each special case then creates a
    // special file at the ROM path.
    std::vector<Case> cases = {{"missing", false, vxm_test::SpecialKind::Fifo, "ROM file missing"}};
    for (const vxm_test::SpecialCase& c : vxm_test::special_cases())
        cases.push_back({c.name, true, c.kind, std::string("game.bin: ") + c.words + "; not read"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = make_temp_dir();
        const std::string path = dir + "/game.bin";
        std::unique_ptr<vxm_test::SpecialFile> special;
        if (c.special) {
            special = std::make_unique<vxm_test::SpecialFile>(path, c.kind);
            ASSERT_TRUE(special->ok());
        }
        // rom.cfg names the ROM path. The model is built while the override points at dir, and the
        // override is cleared right after so it does not stay set.
        write_file(dir + "/rom.cfg", path + "\n");
        launcher_set_base_dir_override(dir.c_str());
        GenesisModel m;
        launcher_set_base_dir_override(nullptr);
        // The model's theme is set here and cleared at the end of the loop body, before m is
        // destroyed.
        current_theme = &m.theme;
        HeadlessImGui ui(1280, 800);
        std::string drawn = ui.frames(3, [&] { draw_home_tab(m.get(), m.theme, 1280); });
        EXPECT_NE(drawn.find(c.verdict), std::string::npos) << drawn;
        EXPECT_EQ(drawn.find("No ROM loaded"), std::string::npos) << drawn;
        auto footer = [&] { draw_footer(m.get(), m.theme); };
        ui.frames(2, footer);
        ImVec2 play;
        ASSERT_TRUE(headless_find_label("PLAY", &play)) << headless_runs_text();
        // The mouse rests on PLAY across two calls and the text of the second is read as the
        // tooltip. The click that follows must not queue any action.
        ui.mouse_at(play, false, footer);
        std::string tip = ui.mouse_at(play, false, footer);
        EXPECT_NE(tip.find("Select a valid ROM first"), std::string::npos) << tip;
        ui.mouse_at(play, true, footer);
        EXPECT_EQ(m->action_request, 0);
        current_theme = nullptr;
    }
}

TEST(Pages, OtherConsolesPagesDrawWithoutFaults) {
    HeadlessImGui ui(1280, 800);
    GenesisModel m;
    // Each console's pages show what is its own: memory cards, the retail
    // BIOS demand, or the save and password rows.
    const struct {
        const char* id;
        const char* own;
    } consoles[] = {{"psx", "Memory Card 1"}, {"gba", "Retail GBA BIOS required"}, {"n64", "Password (Not set)"},
                    {"snes", "Password (Not set)"}, {"nes", "Password (Not set)"}, {"nds", "Password (Not set)"},
                    {"gb", "Password (Not set)"}};
    for (const auto& console : consoles) {
        const char* id = console.id;
        const PlatformProfile* p = launcher_profile_by_id(id);
        ASSERT_NE(p, nullptr) << id;
        m->platform_profile = p;
        m->save_file_path = "/nonexistent/save.srm";
        m->password_text_path = "/nonexistent/pw.txt";
        // These values make the tpak, save and system pages visible, so each page draws its rows
        // for the console's profile.
        m->pak_port_count = 2;
        m->settings.tpak_state[0] = 1;
        std::strcpy(m->settings.tpak_rom_paths[0], "/games/pokemon.gbc");
        m->bios_step = true;
        std::string drawn = ui.frames(2, [&] {
            draw_system_page(m.get(), m.theme);
            draw_save_page(m.get(), m.theme);
            // Set between the two draw_save_page calls, so the save page is drawn both before and
            // after this flag is set.
            home_save_in_column = true;
            draw_save_page(m.get(), m.theme);
            draw_tpak_page(m.get(), m.theme);
            draw_controller_page(m.get(), m.theme);
            draw_disc_verification(m.get(), m.theme, 400.0f);
            draw_home_tab(m.get(), m.theme, 1280);
            draw_settings_tab(m.get(), m.theme);
        });
        EXPECT_NE(drawn.find(console.own), std::string::npos) << id << "\n" << drawn;
        // No media path is set, so the disc verification row shows "No disc selected" for every
        // console.
        EXPECT_NE(drawn.find("No disc selected"), std::string::npos) << id;
    }
}

TEST(Wizard, StaysClosedHereAndDrawsWhenAHostOpensIt) {
    HeadlessImGui ui(1280, 800);
    GenesisModel m;
    bool open = true;
    ui.frames(2, [&] {
        draw_setup_wizard_modal(m.get(), m.theme);
        open = ImGui::IsPopupOpen("First-run setup");
    });
    // The genesis model alone never opens the wizard.
    EXPECT_FALSE(open);
    m->generator_offered = true;   // the host's set-up flag
    m->setup_wizard_open = true;
    m->bios_step = true;
    m->toolchain_step = true;
    ui.frames(3, [&] {
        draw_setup_wizard_modal(m.get(), m.theme);
        open = ImGui::IsPopupOpen("First-run setup");
    });
    EXPECT_TRUE(open);
    // Step 1 draws with a psx profile, a header note and a media path. The job pass that follows
    // draws a label long enough to be shortened.
    m->setup_wizard_step = 1;
    m->platform_profile = launcher_profile_by_id("psx");
    m->header_note = "Sony PlayStation";
    std::strcpy(m->media_path, "/games/GAME.BIN");
    ui.frames(3, [&] { draw_setup_wizard_modal(m.get(), m.theme); });
    m->setup_wizard_open = false;
    m->job_running = true;
    std::strcpy(m->job_label, "WARNING: this is a long status line that runs on and on across more than two lines "
                              "of the progress window so that it must be shortened with an ellipsis at the end");
    ui.frames(3, [&] { draw_setup_wizard_modal(m.get(), m.theme); });
    m->job_running = false;
}

// The remembered pad comes first, listed as not connected when its GUID matches no connected slot.
// A slot named "Gamepad" is shown as "Controller". When the remembered GUID is a connected pad,
// that pad appears only once.
TEST(ControllerPage, InputSourcesListTheRememberedPadFirstAndEachGuidOnce) {
    GenesisModel m;
    gamepad_count = 2;
    gamepad_slots[0] = LauncherGamepad{11, "Pad A", "guid-a", 0, 0.0f};
    gamepad_slots[1] = LauncherGamepad{12, "Gamepad", "guid-b", 0, 0.0f};
    model_set_player_device(m.get(), 0, 2, 0, "Old Pad", "guid-old");
    InputSourceEntry e[32];
    int n = input_source_gamepads(m.get(), 0, e, 32);
    ASSERT_EQ(n, 3);
    EXPECT_STREQ(e[0].guid, "guid-old");
    EXPECT_FALSE(e[0].connected);
    EXPECT_STREQ(e[1].name, "Pad A");
    EXPECT_STREQ(e[2].name, "Controller");   // "Gamepad" is shown as Controller
    model_set_player_device(m.get(), 0, 2, 11, "Pad A", "guid-a");
    EXPECT_EQ(input_source_gamepads(m.get(), 0, e, 32), 2);   // the GUID is listed once
    HeadlessImGui ui;
    ui.frames(2, [&] { draw_controller_page(m.get(), m.theme); });
    // gamepad_count and gamepad_slots are shared globals, so the count is reset to 0 at the end
    // for later tests.
    gamepad_count = 0;
}

}  // namespace VXM_TEST_FILE
}  // namespace
