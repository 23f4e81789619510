// What the host's description switches on the first-half pages: the settings
// note, the controller and identity pages, the MSU-1 prompt, the disc panel's
// track rows, the job window and the set-up wizard's host-driven steps.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "launcher_files.h"
#include "launcher_screens.h"
#include "netplay_service.h"
#include "rom_patch.h"
#include "screen_pages.h"
#include "screens1_fixture.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// A plain substring test on a frame's logged text.
bool has(const std::string& text, const char* piece) { return text.find(piece) != std::string::npos; }

// Runs one frame and returns every text it drew.
std::string logged_frame(HeadlessImGui& ui, const std::function<void()>& body) { return ui.frame(body); }

// Looks only at windows active in this frame or the last, and returns the first match in the
// context's window list. A child window is named after its parent path, a slash, its own name, an
// underscore and an id. So a last segment that starts with name plus "_" also matches. With no
// match it returns nullptr.
ImGuiWindow* window_ending(const char* name) {
    ImGuiContext& g = *GImGui;
    for (ImGuiWindow* w : g.Windows) {
        if (!w->WasActive && !w->Active) continue;
        if (std::strcmp(w->Name, name) == 0) return w;
        const char* slash = std::strrchr(w->Name, '/');
        if (slash && std::string(slash + 1).rfind(std::string(name) + "_", 0) == 0) return w;
    }
    return nullptr;
}

// Activates a button drawn directly in the window (as a keyboard or pad
// press would) on the next frame.
void press_next_frame(const char* window, const char* label) {
    // The id is the label hashed with the window's id as seed, which matches a button submitted
    // directly in that window outside any PushID. ActivateItem takes effect on the next frame, so
    // the window must already have been drawn. A failing ASSERT returns from this helper only, not
    // from the test.
    ImGuiWindow* w = window_ending(window);
    ASSERT_NE(w, nullptr) << window;
    ImGui::ActivateItem(ImHashStr(label, 0, w->ID));
}

void reinit(GenesisModel& m, const char* media = nullptr) {
    // Init reads the model's own settings and config. So changes made to m.config after
    // construction count only once this is called.
    init_launcher_model(m.get(), &m.settings, &m.config, media);
}

// A host prepare step that records what it was given and hands the file back.
std::string g_prepared_input;
// Copies the input to the output unchanged and reports success; a null input is stored and copied
// as an empty string.
int record_prepare(const char* input, char* output, size_t output_cap, char*, size_t) {
    g_prepared_input = input ? input : "";
    std::snprintf(output, output_cap, "%s", input ? input : "");
    return 1;
}

void wait_for_job(HeadlessImGui& ui, GenesisModel& m) {
    // Runs at most 400 frames with 5 ms sleeps, leaving as soon as the job stops. It never fails
    // by itself, so callers check job_running afterwards.
    for (int i = 0; i < 400 && m->job_running; ++i) {
        ui.frame([&] { draw_setup_wizard_modal(m.get(), m.theme); });
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

class WizardHost : public ::testing::Test {
protected:
    // Each test gets a temporary folder as the launcher's base, a 4096-byte file as its ROM and an
    // empty record of the prepare input.
    void SetUp() override {
        dir_ = make_temp_dir();
        launcher_set_base_dir_override(dir_.c_str());   // selections are saved here
        rom_ = dir_ + "/game.bin";
        write_file(rom_, std::string(4096, '\x5a'));
        g_prepared_input.clear();
    }
    void TearDown() override {
        // The override is cleared before its folder is removed.
        launcher_set_base_dir_override(nullptr);
        remove_tree(dir_);
    }
    std::string dir_, rom_;
};

}  // namespace

TEST(HostFields, InitCopiesThePageSwitchesAndTheWizardsTextsWithItsFlag) {
    GenesisModel m;
    EXPECT_FALSE(m->controller_page_hidden);
    EXPECT_FALSE(m->identity_offered);
    EXPECT_FALSE(m->settings_saved_note);
    EXPECT_EQ(m->msu1_prompt_text, nullptr);
    // Any nonzero value turns the switch on, 7 included.
    m.config.controller_page_hidden = 7;
    m.config.identity_offered = 1;
    m.config.settings_saved_note = 1;
    m.config.msu1_prompt_text = "Use the orchestral soundtrack?";
    m.config.wizard_auto_confirm = 1;
    m.config.prepare_uses_media = 1;
    m.config.generate_title = "Build";
    m.config.generate_text = "Builds it.";
    m.config.generate_label = "Build now";
    m.config.toolchain_source_url = "https://example.org/src";
    reinit(m);
    // The page switches are copied whether or not the set-up is offered.
    EXPECT_TRUE(m->controller_page_hidden);
    EXPECT_TRUE(m->identity_offered);
    EXPECT_TRUE(m->settings_saved_note);
    EXPECT_STREQ(m->msu1_prompt_text, "Use the orchestral soundtrack?");
    // The wizard's step texts belong to a host that offers the set-up.
    EXPECT_FALSE(m->wizard_auto_confirm);
    EXPECT_FALSE(m->prepare_uses_media);
    EXPECT_EQ(m->generate_label, nullptr);
    // With the set-up offered, the same config now reaches the model.
    m.config.generator_offered = 1;
    reinit(m);
    EXPECT_TRUE(m->wizard_auto_confirm);
    EXPECT_TRUE(m->prepare_uses_media);
    EXPECT_STREQ(m->generate_title, "Build");
    EXPECT_STREQ(m->generate_text, "Builds it.");
    EXPECT_STREQ(m->generate_label, "Build now");
    EXPECT_STREQ(m->toolchain_source_url, "https://example.org/src");
}

TEST(HostFields, IdentityPageFollowsItsOfferNotTheGameIdCheck) {
    GenesisModel m;
    const char* const listed[] = {"identity", nullptr};
    // A game id detector alone does not show the page; only identity_offered does, and find_page
    // skips the page while it is hidden.
    m->detect_game_id = [](const char*, GameIdInfo*, const PlatformProfile*, int) { return 0; };
    EXPECT_FALSE(identity_page_visible(m.get()));
    EXPECT_EQ(find_page(listed, "identity", m.get()), nullptr);
    m->detect_game_id = nullptr;
    m->identity_offered = true;
    EXPECT_TRUE(identity_page_visible(m.get()));
    EXPECT_NE(find_page(listed, "identity", m.get()), nullptr);
}

TEST(HostFields, SettingsNoteSitsAboveTheColumnsOnlyWhenAsked) {
    GenesisModel m;
    HeadlessImGui ui(1280, 800);
    const char* note = "Changes are saved when you press Play or close the launcher.";
    // Two frames first, so the child columns settle before the frame that is measured.
    ui.frames(2, [&] { draw_settings_tab(m.get(), m.theme); });
    std::string drawn = logged_frame(ui, [&] { draw_settings_tab(m.get(), m.theme); });
    EXPECT_FALSE(has(drawn, note));
    ImGuiWindow* left = window_ending("set_l");
    ASSERT_NE(left, nullptr);
    // The left column's top without the note, the baseline for the check below.
    float top_without = left->Pos.y;

    m->settings_saved_note = true;
    ui.frames(2, [&] { draw_settings_tab(m.get(), m.theme); });
    drawn = logged_frame(ui, [&] { draw_settings_tab(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, note)) << drawn;
    left = window_ending("set_l");
    ASSERT_NE(left, nullptr);
    // The note pushes the columns down by at least one text line.
    EXPECT_GE(left->Pos.y, top_without + ImGui::GetTextLineHeight());
}

TEST(HostFields, HiddenControllerPageDrawsNoCards) {
    GenesisModel m;
    HeadlessImGui ui(1280, 800);
    std::string drawn = logged_frame(ui, [&] { draw_controller_page(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "Configure")) << drawn;
    m->controller_page_hidden = true;
    ui.frames(2, [&] { draw_controller_page(m.get(), m.theme); });
    drawn = logged_frame(ui, [&] { draw_controller_page(m.get(), m.theme); });
    // Only newlines were logged, or nothing at all, so no text was drawn.
    EXPECT_EQ(drawn.find_first_not_of('\n'), std::string::npos) << drawn;
    // No window named pc0, and no child ending in it, was active.
    EXPECT_EQ(window_ending("pc0"), nullptr);
}

TEST(HostFields, MsuPromptShowsTheHostsQuestionAndSkipAnswersItForTheRun) {
    GenesisModel m;
    HeadlessImGui ui(1280, 900);
    const char* builtin = "An MSU-1 patch exists for this game.";
    struct Case {
        const char* host_text;
        const char* shown;
    } cases[] = {{nullptr, builtin}, {"", builtin}, {"Patch in the CD soundtrack?", "Patch in the CD soundtrack?"}};
    for (const Case& c : cases) {
        m->msu1_prompt = true;
        m->msu1_prompt_text = c.host_text;
        std::string drawn = logged_frame(ui, [&] { draw_game_panel(m.get(), m.theme, false); });
        EXPECT_TRUE(has(drawn, "MSU-1 patch available")) << drawn;
        EXPECT_TRUE(has(drawn, c.shown)) << (c.host_text ? c.host_text : "(null)") << "\n" << drawn;
    }
    // Skip: the prompt closes and stays answered when the ROM is chosen again.
    m->msu1_offered = true;
    // Skip is pressed while the patch path names no file.
    m->msu1_patch_path = "/nonexistent/game.ips";
    ui.frame([&] { draw_game_panel(m.get(), m.theme, false); });
    // The block was drawn in the frame above, so its button can be activated for the next frame.
    press_next_frame("msu1_patch_block", "Skip (Play Unpatched)");
    ui.frame([&] { draw_game_panel(m.get(), m.theme, false); });
    EXPECT_FALSE(m->msu1_prompt);
    // Skipping still sets msu1_applied, and the next frame no longer shows the prompt.
    EXPECT_TRUE(m->msu1_applied);
    std::string drawn = logged_frame(ui, [&] { draw_game_panel(m.get(), m.theme, false); });
    EXPECT_FALSE(has(drawn, "MSU-1 patch available"));
    model_skip_msu1_patch(m.get());   // nothing pending: no change
    EXPECT_FALSE(m->msu1_prompt);
}

TEST(HostFields, AudioPageExplainsMsuWithTheHostsText) {
    GenesisModel m;
    HeadlessImGui ui(1280, 900);
    m->msu1_offered = true;
    std::string drawn = logged_frame(ui, [&] { draw_audio_page(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "Enable MSU-1 music")) << drawn;
    EXPECT_FALSE(has(drawn, "(?)"));
    m->msu1_prompt_text = "Needs the MSU-1 audio pack.";
    drawn = logged_frame(ui, [&] { draw_audio_page(m.get(), m.theme); });
    // The (?) marker appears only once the host gives a text.
    EXPECT_TRUE(has(drawn, "(?)")) << drawn;
}

TEST(HostFields, DiscPanelTrackRowAndMessageFollowTheTrackLayout) {
    GenesisModel m;
    HeadlessImGui ui(1280, 900);
    m->platform_profile = launcher_profile_by_id("psx");
    ASSERT_NE(m->platform_profile, nullptr);
    m->media_selected = true;
    m->game_id.state = 1;
    struct Case {
        bool netplay;
        int count;
        int ok;
        const char* message;
        bool row;
        const char* value;     // shown in the row
        bool message_shown;
    } cases[] = {
        {true, 0, 1, "", false, nullptr, false},
        {true, 3, 1, "", true, "3", false},
        {true, 0, 0, "Expected 2 tracks, found 1.", true, "\xE2\x80\x94", true},
        {true, 2, 1, "Track 2 is a data track.", true, "2", false},
        {false, 3, 0, "Expected 2 tracks, found 1.", false, nullptr, false},
    };
    // No tracks with ok shows no row, and a count shows in the row. A failed layout shows the row
    // with a placeholder mark and the message. A message is hidden once the tracks are ok, and
    // without network play neither row nor message shows.
    for (const Case& c : cases) {
        m->netplay_available = c.netplay;
        m->track_count = c.count;
        m->tracks_ok = c.ok;
        std::snprintf(m->track_message, sizeof m->track_message, "%s", c.message);
        std::string drawn = logged_frame(ui, [&] { draw_disc_verification(m.get(), m.theme, 400.0f); });
        std::string at = std::string("case ") + std::to_string(c.count) + " " + c.message + "\n" + drawn;
        EXPECT_EQ(has(drawn, "Tracks"), c.row) << at;
        if (c.row) {
            size_t row = drawn.find("Tracks");
            // The value is searched after the row's label, so an earlier digit in the frame cannot
            // match.
            EXPECT_NE(drawn.find(c.value, row), std::string::npos) << at;
        }
        // An empty message never counts as shown, since every text contains the empty string.
        EXPECT_EQ(c.message[0] && has(drawn, c.message), c.message_shown) << at;
    }
}

TEST(HostFields, SelectingADiscPublishesTheDetectorsTrackLayout) {
    GenesisModel m;
    m->platform_profile = launcher_profile_by_id("psx");
    ASSERT_NE(m->platform_profile, nullptr);
    ASSERT_TRUE(m->platform_profile->is_disc_platform);
    m->detect_game_id = [](const char*, GameIdInfo* out, const PlatformProfile*, int) {
        std::strcpy(out->product_code, "SLUS-01234");
        out->state = 2;
        out->value3 = 0;
        out->last_value = 4;
        std::strcpy(out->note, "Track 3 is missing.");
        return 1;
    };
    select_media_file(m.get(), "/games/disc.cue");
    // The expected values match the detector's last_value, value3 and note.
    EXPECT_EQ(m->track_count, 4);
    EXPECT_EQ(m->tracks_ok, 0);
    EXPECT_STREQ(m->track_message, "Track 3 is missing.");
    select_media_file(m.get(), "");   // nothing selected: nothing to report
    EXPECT_EQ(m->track_count, 0);
    EXPECT_STREQ(m->track_message, "");
}

TEST(HostFields, JobWindowHeadingAndBarFallBacks) {
    GenesisModel m;
    HeadlessImGui ui(1280, 800);
    struct Case {
        const char* title;
        const char* label;
        const char* heading;
    } cases[] = {{"", nullptr, "Setup"}, {"", "", "Setup"}, {"", "Generate & rebuild", "Generate & rebuild"},
                 {"Installing build tools", "Generate & rebuild", "Installing build tools"}};
    // An empty title with a null or empty label falls back to "Setup". A label is used when there
    // is no title, and a title wins over both.
    for (const Case& c : cases) {
        std::snprintf(m->job_title, sizeof m->job_title, "%s", c.title);
        m->generate_label = c.label;
        std::string drawn = logged_frame(ui, [&] { open_job_progress_modal(m.get(), m.theme); });
        // The heading is the first line under the window's title.
        EXPECT_TRUE(has(drawn, (std::string("Setup progress\n") + c.heading + "\n").c_str())) << drawn;
    }
    // A negative progress shows the spinner's value instead; 0 and 0.75 pass through unchanged,
    // and a null model gives 0.
    m->job_progress = -1.0f;
    m->job_spinner = 0.42f;
    EXPECT_FLOAT_EQ(job_bar_fraction(m.get()), 0.42f);
    m->job_progress = 0.0f;
    EXPECT_FLOAT_EQ(job_bar_fraction(m.get()), 0.0f);
    m->job_progress = 0.75f;
    EXPECT_FLOAT_EQ(job_bar_fraction(m.get()), 0.75f);
    EXPECT_FLOAT_EQ(job_bar_fraction(nullptr), 0.0f);
}

TEST_F(WizardHost, StaysShutWithoutTheHostsSetUpFlag) {
    GenesisModel m;
    HeadlessImGui ui(1280, 800);
    m->setup_wizard_open = true;   // even when asked, the flag decides
    // Starts true, so the check fails if the body never runs.
    bool open = true;
    // Two frames, so a popup opened in the first would be seen as open in the second.
    ui.frames(2, [&] {
        draw_setup_wizard_modal(m.get(), m.theme);
        open = ImGui::IsPopupOpen("First-run setup");
    });
    EXPECT_FALSE(open);
}

TEST_F(WizardHost, PrepareStepUsesTheHostsTextsAndDefaults) {
    GenesisModel m;
    m.config.generator_offered = 1;
    m.config.build_required = 1;   // not generated yet: the prepare step shows
    m.config.prepare_disc = record_prepare;
    reinit(m);
    HeadlessImGui ui(1280, 900);
    m->setup_wizard_open = true;
    ui.frames(2, [&] { draw_setup_wizard_modal(m.get(), m.theme); });
    std::string drawn = logged_frame(ui, [&] { draw_setup_wizard_modal(m.get(), m.theme); });
    // Without host texts, the step shows the built-in heading, button and note.
    EXPECT_TRUE(has(drawn, "2. Convert raw dump (optional)")) << drawn;
    EXPECT_TRUE(has(drawn, "Convert raw dump\xE2\x80\xA6")) << drawn;
    EXPECT_TRUE(has(drawn, "Output is written next to the game."));

    m.config.generate_title = "Build the game";
    m.config.generate_text = "Compiles the game from your dump.";
    m.config.generate_label = "Build\xE2\x80\xA6";
    reinit(m);
    m->setup_wizard_open = true;
    ui.frames(2, [&] { draw_setup_wizard_modal(m.get(), m.theme); });
    drawn = logged_frame(ui, [&] { draw_setup_wizard_modal(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "2. Build the game")) << drawn;
    EXPECT_TRUE(has(drawn, "Compiles the game from your dump.")) << drawn;
    EXPECT_TRUE(has(drawn, "Build\xE2\x80\xA6")) << drawn;
    // The host's texts replace the built-in ones entirely.
    EXPECT_FALSE(has(drawn, "Convert raw dump"));
}

TEST_F(WizardHost, PrepareFromTheSelectedMediaRunsTheJobAndPollsItToTheEnd) {
    GenesisModel m;
    m.config.generator_offered = 1;
    m.config.build_required = 1;   // not generated yet: the prepare step shows
    m.config.prepare_disc = record_prepare;
    m.config.prepare_uses_media = 1;
    m.config.generate_label = "Prepare it";
    reinit(m);
    HeadlessImGui ui(1280, 900);
    m->setup_wizard_open = true;
    // Nothing readable selected: the button does nothing.
    ui.frames(2, [&] { draw_setup_wizard_modal(m.get(), m.theme); });
    // The button carries the host's generate_label. Pressing it with no media starts no job and
    // calls no prepare step.
    press_next_frame("First-run setup", "Prepare it");
    ui.frame([&] { draw_setup_wizard_modal(m.get(), m.theme); });
    EXPECT_FALSE(m->job_running);
    EXPECT_TRUE(g_prepared_input.empty());

    select_media_file(m.get(), rom_.c_str());
    // One frame first, so the button is drawn again with the media selected before it is
    // activated.
    ui.frame([&] { draw_setup_wizard_modal(m.get(), m.theme); });
    press_next_frame("First-run setup", "Prepare it");
    ui.frame([&] { draw_setup_wizard_modal(m.get(), m.theme); });
    EXPECT_TRUE(m->job_running);
    // No toolchain step here: the wizard still polls the job until it ends.
    wait_for_job(ui, m);
    EXPECT_FALSE(m->job_running);
    // The prepare step got the selected ROM's path, and the finished job marked the build ready.
    EXPECT_EQ(g_prepared_input, rom_);
    EXPECT_TRUE(m->build_ready);
}

TEST_F(WizardHost, AutoConfirmClosesTheWizardOnceTheMediaCanBeConfirmed) {
    GenesisModel m;
    m.config.generator_offered = 1;
    m.config.wizard_auto_confirm = 1;
    reinit(m);
    HeadlessImGui ui(1280, 900);
    m->setup_wizard_open = true;
    ui.frames(2, [&] { draw_setup_wizard_modal(m.get(), m.theme); });
    std::string drawn = logged_frame(ui, [&] { draw_setup_wizard_modal(m.get(), m.theme); });
    EXPECT_TRUE(m->setup_wizard_open);   // no ROM yet
    EXPECT_FALSE(has(drawn, "Continue to launcher")) << drawn;
    EXPECT_TRUE(has(drawn, "Quit"));

    select_media_file(m.get(), rom_.c_str());
    m->action_request = 3;   // a restart is under way: no confirm
    ui.frame([&] { draw_setup_wizard_modal(m.get(), m.theme); });
    EXPECT_TRUE(m->setup_wizard_open);
    m->action_request = 0;
    // With media selected and no action pending, one frame is enough to close the wizard.
    ui.frame([&] { draw_setup_wizard_modal(m.get(), m.theme); });
    EXPECT_FALSE(m->setup_wizard_open);
    bool open = true;
    // And the wizard stays closed over the next two frames.
    ui.frames(2, [&] {
        draw_setup_wizard_modal(m.get(), m.theme);
        open = ImGui::IsPopupOpen("First-run setup");
    });
    EXPECT_FALSE(open);
}

TEST_F(WizardHost, ConfirmReasonsInTheirOrder) {
    GenesisModel m;
    m.config.generator_offered = 1;
    reinit(m);
    // Reasons are checked in order: media, then a running job, then the BIOS, then the disc
    // layout. Clearing each one reveals the next.
    EXPECT_STREQ(wizard_confirm_reason(m.get()), "Select a ROM first");
    select_media_file(m.get(), rom_.c_str());
    m->job_running = true;
    EXPECT_STREQ(wizard_confirm_reason(m.get()), "Wait for the current job to finish");
    m->job_running = false;
    m->bios_step = true;
    m->bios_usable = false;
    EXPECT_STREQ(wizard_confirm_reason(m.get()), "BIOS check required");
    // With an existing file as the BIOS path and the rebuild flag set, the rebuild reason is
    // reported even though bios_usable is still false.
    std::snprintf(m->settings.bios_path, sizeof m->settings.bios_path, "%s", rom_.c_str());
    m->bios_needs_rebuild = true;   // the chosen BIOS asks for a rebuild
    EXPECT_STREQ(wizard_confirm_reason(m.get()), "Generate & rebuild with this BIOS first, or switch to OpenBIOS");
    m->bios_step = false;
    m->bios_needs_rebuild = false;
    m->netplay_available = true;
    // A disc profile together with network play makes the track layout count.
    m->platform_profile = launcher_profile_by_id("psx");
    m->tracks_ok = 0;
    EXPECT_STREQ(wizard_confirm_reason(m.get()), "Disc mount / track layout not accepted");
    m->tracks_ok = 1;
    EXPECT_STREQ(wizard_confirm_reason(m.get()), "");
    // A null model gives an empty reason.
    EXPECT_STREQ(wizard_confirm_reason(nullptr), "");
}

TEST_F(WizardHost, ToolchainLinksOnlyForWebAddresses) {
    GenesisModel m;
    m.config.generator_offered = 1;
    m.config.toolchain_step = 1;
    HeadlessImGui ui(1280, 900);
    struct Case {
        const char* url;
        bool shown;
    } cases[] = {{"https://example.org/toolchain", true},
                 {"http://example.org/toolchain", true},
                 {nullptr, false},
                 {"file:///etc/passwd", false},
                 {"https://example.org/a b", false},
                 {"--help", false}};
    // Only the two web schemes pass. A null, a file address, an address with a space and an
    // option-like text all hide both links. Both addresses get the same case value.
    for (const Case& c : cases) {
        m.config.toolchain_source_url = c.url;
        m.config.toolchain_releases_url = c.url;
        // reinit copies the new addresses into the model for each case.
        reinit(m);
        m->setup_wizard_open = true;
        m->setup_wizard_step = 0;
        m->toolchain_auto_download = false;   // the zip row with the releases link
        ui.frames(2, [&] { draw_setup_wizard_modal(m.get(), m.theme); });
        std::string drawn = logged_frame(ui, [&] { draw_setup_wizard_modal(m.get(), m.theme); });
        std::string at = std::string(c.url ? c.url : "(null)") + "\n" + drawn;
        EXPECT_TRUE(has(drawn, "1. Portable toolchain")) << at;
        EXPECT_EQ(has(drawn, "Source / manual download:"), c.shown) << at;
        EXPECT_EQ(has(drawn, "Open the releases page"), c.shown) << at;
    }
}

namespace {

// A lobby of two seated members and a spectator; the local player is the
// one marked as self.
struct FakeLobby {
    bool in_lobby = true;
    // The slot reported for the self member; 2 by default.
    int self_slot = 2;
    bool self_spectator = false;
};

}  // namespace

TEST(ControllerCards, FirstCardNamesTheLocalSeatWithNetworkPlay) {
    GenesisModel m;
    // Without network play, each card is named by its number only.
    EXPECT_STREQ(player_card_heading(m.get(), 0), "PLAYER 1");
    EXPECT_STREQ(player_card_heading(m.get(), 1), "PLAYER 2");

    static FakeLobby lobby;
    NetplayService service{};
    service.user_data = &lobby;
    service.in_lobby = [](void* u) { return static_cast<FakeLobby*>(u)->in_lobby ? 1 : 0; };
    service.member_count = [](void*) { return 3; };
    // Members 0 and 1 sit in slots 0 and 1. Member 2 is the local player, with the slot and
    // spectator flag that the lobby holds.
    service.get_member = [](void* u, int i, LobbyMember* out) {
        auto* l = static_cast<FakeLobby*>(u);
        out->slot = i == 2 ? l->self_slot : i;
        out->is_self = i == 2;
        out->is_spectator = i == 2 && l->self_spectator;
        return 1;
    };
    m->netplay_service = &service;
    // The service is attached and network play is offered, so the first card gets the network
    // suffix.
    m->netplay_available = true;
    struct Case {
        bool in_lobby;
        int self_slot;
        bool spectator;
        const char* heading;
    } cases[] = {
        {true, 2, false, "PLAYER 3 / NETPLAY"},
        {true, 0, false, "PLAYER 1 / NETPLAY"},
        {false, 2, false, "PLAYER 1 / NETPLAY"},   // no lobby: the service reports no seat
        {true, 2, true, "PLAYER 1 / NETPLAY"},    // watching is not a seat
        {true, 40, false, "PLAYER 1 / NETPLAY"},  // a slot past the seats is not taken
    };
    // The heading numbers the self member's slot plus one, so slot 2 gives PLAYER 3. No lobby, a
    // spectator or slot 40 leave it at PLAYER 1.
    for (const Case& c : cases) {
        lobby.in_lobby = c.in_lobby;
        lobby.self_slot = c.self_slot;
        lobby.self_spectator = c.spectator;
        EXPECT_STREQ(player_card_heading(m.get(), 0), c.heading) << c.self_slot;
    }
    EXPECT_STREQ(player_card_heading(m.get(), 1), "PLAYER 2");   // only the first card
    service.get_member = nullptr;
    // Without get_member no seat is found, but the network suffix stays.
    EXPECT_STREQ(player_card_heading(m.get(), 0), "PLAYER 1 / NETPLAY");
}

TEST(PlayerName, SignedInAccountNameWinsOverTheSettingsName) {
    GenesisModel m;
    std::snprintf(m->settings.player_name, sizeof m->settings.player_name, "Ana");
    // Static, so the captureless lambdas below can use them without capturing.
    static int state = 2;
    static const char* account = "ana_online";
    NetplayService service{};
    service.sign_in_state = [](void*) { return state; };
    service.signed_in_name = [](void*) { return account; };
    m->netplay_service = &service;
    EXPECT_STREQ(player_display_name(m.get()), "Ana");   // network play not offered
    m->netplay_available = true;
    struct Case {
        int state;
        const char* account;
        const char* shown;
    } cases[] = {{2, "ana_online", "ana_online"}, {1, "ana_online", "Ana"}, {3, "ana_online", "Ana"},
                 {2, "", "Ana"}, {2, nullptr, "Ana"}};
    // Only state 2 with a non-empty account name shows that name. States 1 and 3, an empty name
    // and a null name all fall back to the settings name.
    for (const Case& c : cases) {
        state = c.state;
        account = c.account;
        EXPECT_STREQ(player_display_name(m.get()), c.shown) << c.state;
    }
    state = 2;
    account = "ana_online";
    service.signed_in_name = nullptr;
    // Without signed_in_name, the settings name is shown even in state 2.
    EXPECT_STREQ(player_display_name(m.get()), "Ana");
}

}  // namespace VXM_TEST_FILE
}  // namespace
