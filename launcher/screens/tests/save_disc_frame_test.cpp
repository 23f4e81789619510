// Pages used through the mouse, headless: the save row and Transfer Pak
// cards, the disc chooser and the wizard's disc list, the audio page's output
// devices, and the launcher frame's ROM patch box, BIOS prompts and
// moderation list.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "emoji.h"
#include "launcher_files.h"
#include "launcher_screens.h"
#include "moderation.h"
#include "screen_pages.h"
#include "screens1_fixture.h"
#include "screens2.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Substring test used by every check on drawn text, tooltips and file contents.
bool has(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

// Reads the whole file as bytes; a file that cannot be opened gives an empty string rather than an
// error, so comparisons against missing files simply fail.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True only when the path can be opened for reading, which is how the tests see that a record or
// card was written, removed or backed up.
bool exists(const std::string& path) { return std::ifstream(path).good(); }

// Clicks a label drawn by the last frame; false when it was not drawn.
bool click(HeadlessImGui& ui, const std::string& label, const std::function<void()>& body, int nth = 0) {
    // Finds the label in the text the last frame drew, and gives up before any input if it is
    // absent, so a caller's ASSERT reports the missing widget.
    ImVec2 at;
    if (!headless_find_label(label, &at, nth)) return false;
    // One frame with the button held down at the label's spot, then a frame with it released and
    // the pointer parked at (-100, -100), off every widget, so no hover carries into later frames.
    ui.mouse_at(at, true, body);
    ui.mouse_at(ImVec2(-100, -100), false, body);
    return true;
}

// The text of the frame drawn with the mouse resting on a label.
std::string hover(HeadlessImGui& ui, const std::string& label, const std::function<void()>& body, int nth = 0) {
    // Returns a marker string instead of failing when the label is absent, so the caller's message
    // shows what was sought.
    ImVec2 at;
    if (!headless_find_label(label, &at, nth)) return "(not drawn: " + label + ")";
    // The first frame at rest on the label lets the hover be noticed; the text is taken from the
    // second, then the pointer is moved away again.
    ui.mouse_at(at, false, body);
    std::string text = ui.mouse_at(at, false, body);
    ui.mouse_at(ImVec2(-100, -100), false, body);
    return text;
}

// Gives each test its own temporary directory; files written there by the pages are removed with
// the tree after the test.
class Scratch : public ::testing::Test {
protected:
    void SetUp() override { dir_ = make_temp_dir(); }
    void TearDown() override {
        // The built-in picker's state is shared through builtin_picker_state(), so a test that
        // stopped with a dialog still open has it finished with no choice here, before the next
        // test runs.
        if (builtin_picker_state().open) finish_builtin_picker(nullptr);
        remove_tree(dir_);
    }
    std::string dir_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Save row.

TEST(SaveRow, PasswordLabelIsTheHostsAltThenItsLabelThenPassword) {
    // Each case gives the host's label and alternative and the heading the row must start with: a
    // non-empty alternative wins, an empty alternative falls back to the label, and a null or
    // empty label gives "Password".
    struct Case {
        const char* label;
        const char* alt;
        const char* want;
    } cases[] = {{"Pass code", "Continue code", "Continue code"}, {"Pass code", "", "Pass code"},
                 {nullptr, nullptr, "Password"}, {"", nullptr, "Password"}};
    for (const Case& c : cases) {
        GenesisModel m;
        // A path that cannot exist, so no password is on record and the row must show "(Not set)".
        m.config.password_text_path = "/nonexistent/password.txt";
        m.config.password_label = c.label;
        m.config.password_label_alt = c.alt;
        init_launcher_model(m.get(), &m.settings, &m.config, nullptr);
        HeadlessImGui ui(900, 400);
        std::string drawn = ui.frame([&] { draw_save_row(m.get(), m.theme); });
        // rfind at position 0 checks that the drawn text begins with the heading followed by a
        // space, not merely that it contains it.
        EXPECT_EQ(drawn.rfind(std::string(c.want) + " ", 0), 0u) << drawn;
        EXPECT_TRUE(has(drawn, "(Not set)")) << drawn;
    }
}

TEST_F(Scratch, PasswordEditSavesOrCancelsAndBatteryRowImportsAndClears) {
    // With this variable set, file dialogs go through the built-in picker, whose state the test
    // can inspect and finish by hand.
    ScopedEnv builtin("KESTREL_UI_BUILTIN_FILE_PICKER", "1");
    std::string pw = dir_ + "/password.txt", sram = dir_ + "/game.srm", other = dir_ + "/other.srm";
    write_file(other, std::string(8192, '\x11'));
    GenesisModel m;
    m.config.password_text_path = pw.c_str();
    m.config.save_file_path = sram.c_str();
    init_launcher_model(m.get(), &m.settings, &m.config, nullptr);
    HeadlessImGui ui(900, 400);
    auto body = [&] { draw_save_row(m.get(), m.theme); };
    // Fills the edit field before any frame, so Save has "ABCD" to write.
    std::snprintf(m->password_text, sizeof m->password_text, "ABCD");

    // Cancel leaves the record alone; Save writes what the field holds.
    std::string drawn = ui.frame(body);
    EXPECT_TRUE(has(drawn, "no save yet")) << drawn;
    ASSERT_TRUE(click(ui, "Edit", body));
    drawn = ui.frame(body);
    ASSERT_TRUE(click(ui, "Cancel", body)) << drawn;
    EXPECT_FALSE(exists(pw));
    ASSERT_TRUE(click(ui, "Edit", body));
    // nth 0 takes the first "Save" drawn in this frame.
    ASSERT_TRUE(click(ui, "Save", body, 0));
    // The record holds the field's text followed by a newline.
    EXPECT_EQ(read_all(pw), "ABCD\n");
    EXPECT_TRUE(has(ui.frame(body), "Edit"));

    // Import goes through the file dialog and copies the chosen file in.
    ASSERT_TRUE(click(ui, "Import", body));
    ASSERT_TRUE(builtin_picker_state().open);
    // Finishing the picker with a path completes the import at once, so the save file can be
    // compared right after.
    finish_builtin_picker(other.c_str());
    EXPECT_EQ(read_all(sram), read_all(other));
    drawn = ui.frame(body);
    EXPECT_TRUE(has(drawn, "game.srm")) << drawn;
    // Clear removes it (keeping a backup) and disables itself.
    ASSERT_TRUE(click(ui, "Clear", body));
    EXPECT_FALSE(exists(sram));
    // Clear keeps a copy at the save path plus ".bak".
    EXPECT_TRUE(exists(sram + ".bak"));
    EXPECT_TRUE(has(ui.frame(body), "no save yet"));
}

TEST_F(Scratch, MemoryCardSlotsTakeAChosenCardCreateANewOneAndSwitchOnAndOff) {
    ScopedEnv builtin("KESTREL_UI_BUILTIN_FILE_PICKER", "1");
    GenesisModel m;
    // The psx profile's save kind must be 2 for the page to draw memory card slots rather than a
    // single save row.
    m->platform_profile = launcher_profile_by_id("psx");
    ASSERT_NE(m->platform_profile, nullptr);
    ASSERT_EQ(m->platform_profile->save_kind, 2);
    // Both slots start enabled so the last step can show that toggling slot 1 leaves slot 2 alone.
    m->settings.memcard_enabled[0] = m->settings.memcard_enabled[1] = 1;
    HeadlessImGui ui(900, 700);
    auto body = [&] { draw_save_page(m.get(), m.theme); };
    std::string drawn = ui.frames(4, body);
    EXPECT_TRUE(has(drawn, "Memory Card 1")) << drawn;
    EXPECT_TRUE(has(drawn, "Memory Card 2")) << drawn;

    // Slot 2's Browse hands the chosen card to slot 2.
    ASSERT_TRUE(click(ui, "Browse", body, 1));
    ASSERT_TRUE(builtin_picker_state().open);
    EXPECT_STREQ(builtin_picker_state().title, "Select memory card image");
    finish_builtin_picker("/cards/other.mcd");
    EXPECT_STREQ(m->settings.memcard_paths[1], "/cards/other.mcd");
    EXPECT_STREQ(m->settings.memcard_paths[0], "");

    // Slot 1's New asks where to save and writes a blank card there.
    ui.frames(2, body);
    ASSERT_TRUE(click(ui, "New", body, 0));
    ASSERT_TRUE(builtin_picker_state().open);
    EXPECT_EQ(builtin_picker_state().kind, FILE_DIALOG_SAVE_FILE);
    EXPECT_STREQ(builtin_picker_state().title, "Create new memory card");
    std::string card = dir_ + "/new.mcd";
    finish_builtin_picker(card.c_str());
    EXPECT_STREQ(m->settings.memcard_paths[0], card.c_str());
    // A new card is written blank at 128 * 1024 = 131072 bytes.
    EXPECT_EQ(read_all(card).size(), 128u * 1024u);
    drawn = ui.frames(4, body);
    EXPECT_TRUE(has(drawn, "new.mcd")) << drawn;
    EXPECT_TRUE(has(drawn, "other.mcd")) << drawn;

    // The first Enabled toggle is slot 1's; clicking it switches only that slot off.
    ASSERT_TRUE(click(ui, "Enabled", body, 0));
    EXPECT_EQ(m->settings.memcard_enabled[0], 0);
    EXPECT_EQ(m->settings.memcard_enabled[1], 1);
}

// ---------------------------------------------------------------------------
// Transfer Pak cards.

TEST(TransferPak, CardNamesTheCartridgeByTheHostsLabelAndShowsTitleAndId) {
    // Each case gives whether the cartridge info is valid, the info's label, title and ID, and the
    // two lines the card must show.
    struct Case {
        bool known;
        const char* label;
        const char* title;
        const char* id;
        const char* name;
        const char* detail;
    } cases[] = {
        {true, "Red Version", "POKEMON RED", "AAAE", "Red Version", "POKEMON RED  \xC2\xB7  ID AAAE"},
        {true, "", "POKEMON RED", "", "red.gb", "POKEMON RED"},
        {true, "Red Version", "", "AAAE", "Red Version", "No save data"},
        {false, "Red Version", "POKEMON RED", "AAAE", "red.gb", "No save data"},
    };
    for (const Case& c : cases) {
        GenesisModel m;
        m->pak_port_count = 1;
        std::snprintf(m->settings.tpak_rom_paths[0], sizeof m->settings.tpak_rom_paths[0], "/carts/red.gb");
        m->settings.tpak_state[0] = 1;
        m->tpak_info_valid[0] = c.known;
        std::snprintf(m->tpak_info[0].label, sizeof m->tpak_info[0].label, "%s", c.label);
        std::snprintf(m->tpak_info[0].title, sizeof m->tpak_info[0].title, "%s", c.title);
        std::snprintf(m->tpak_info[0].id, sizeof m->tpak_info[0].id, "%s", c.id);
        HeadlessImGui ui(900, 600);
        std::string drawn = ui.frames(2, [&] { draw_tpak_page(m.get(), m.theme); });
        // The name and detail must appear as two consecutive lines, each ended by a newline.
        std::string want = std::string(c.name) + "\n" + c.detail + "\n";
        EXPECT_TRUE(has(drawn, want)) << want << "---\n" << drawn;
    }
}

TEST_F(Scratch, TransferPakCartridgeIsChangedRemovedAndItsSaveReset) {
    ScopedEnv builtin("KESTREL_UI_BUILTIN_FILE_PICKER", "1");
    GenesisModel m;
    m->pak_port_count = 1;
    m->settings.tpak_state[0] = 0;   // automatic: a pak while a cartridge is in
    std::snprintf(m->settings.tpak_rom_paths[0], sizeof m->settings.tpak_rom_paths[0], "/carts/red.gb");
    std::snprintf(m->settings.tpak_save_paths[0], sizeof m->settings.tpak_save_paths[0], "/carts/red.srm");
    HeadlessImGui ui(900, 600);
    auto body = [&] { draw_tpak_page(m.get(), m.theme); };
    // The cards' heights settle over a few frames.
    std::string drawn = ui.frames(4, body);
    EXPECT_TRUE(has(drawn, "red.srm")) << drawn;

    // On failure the drawn runs are printed, to show where the label went.
    ASSERT_TRUE(click(ui, "Change cartridge...", body)) << headless_runs_text();
    ASSERT_TRUE(builtin_picker_state().open);
    EXPECT_STREQ(builtin_picker_state().title, "Select Game Boy cartridge");
    finish_builtin_picker("/carts/blue.gb");
    EXPECT_STREQ(m->settings.tpak_rom_paths[0], "/carts/blue.gb");

    ui.frames(4, body);
    // "Use default" empties the save path, which the card then shows as the runtime's choice.
    ASSERT_TRUE(click(ui, "Use default", body));
    EXPECT_STREQ(m->settings.tpak_save_paths[0], "");
    EXPECT_TRUE(has(ui.frame(body), "Default (runtime chooses)"));

    // Removing the cartridge keeps an empty pak in the port.
    ASSERT_TRUE(click(ui, "Remove", body));
    EXPECT_STREQ(m->settings.tpak_rom_paths[0], "");
    // The port still counts as having a Transfer Pak after its cartridge is removed.
    EXPECT_TRUE(model_port_has_tpak(m.get(), 0));
    drawn = ui.frames(4, body);
    // The empty pak's card shows its name, its detail and the insert button as three lines in a
    // row.
    EXPECT_TRUE(has(drawn, "Empty\nNo cartridge\n[ Insert cartridge... ]")) << drawn;
}

// ---------------------------------------------------------------------------
// Discs.

class DiscSet : public Scratch {
protected:
    // Only disc 1's cue sheet is written here; disc 2 stays missing unless a test writes it, which
    // drives the "located" count and the tooltips.
    void SetUp() override {
        Scratch::SetUp();
        disc1_ = dir_ + "/Game (Disc 1).cue";
        disc2_ = dir_ + "/Game (Disc 2).cue";
        write_file(disc1_, "FILE \"Game (Disc 1).bin\" BINARY\n");
        // The config keeps pointers to entries_ and to both path strings, so these are members
        // that live as long as m_ does.
        entries_[0] = {1, nullptr, disc1_.c_str()};
        entries_[1] = {2, nullptr, disc2_.c_str()};
        m_.config.platform_id = "psx";
        m_.config.disc_set = entries_;
        m_.config.disc_set_count = 2;
        init_launcher_model(m_.get(), &m_.settings, &m_.config, nullptr);
        // Every test in this fixture needs a two-disc set to be in the model.
        ASSERT_EQ(model_disc_count(m_.get()), 2);
    }
    GenesisModel m_;
    DiscSetEntry entries_[2];
    std::string disc1_, disc2_;
};

TEST_F(DiscSet, ChooserListsEveryDiscAndChoosingOneMakesItTheMedia) {
    // Writes disc 2 too, so both discs can be chosen.
    write_file(disc2_, "FILE \"Game (Disc 2).bin\" BINARY\n");
    HeadlessImGui ui(900, 700);
    auto body = [&] { draw_disc_verification(m_.get(), m_.theme, 400.0f); };
    std::string drawn = ui.frames(2, body);
    EXPECT_TRUE(has(drawn, "Disc Selection\n{ Disc 1 }")) << drawn;
    // The first click on the current disc opens its list; the second picks from it.
    ASSERT_TRUE(click(ui, "Disc 1", body));   // opens the list
    drawn = ui.frame(body);
    ASSERT_TRUE(has(drawn, "Disc 2")) << drawn;
    ASSERT_TRUE(click(ui, "Disc 2", body));
    // Choosing Disc 2 makes the zero-based index 1 current and puts its path in media_path.
    EXPECT_EQ(model_current_disc(m_.get()), 1);
    EXPECT_STREQ(m_->media_path, disc2_.c_str());

    // One disc: no chooser.
    m_.config.disc_set_count = 1;
    init_launcher_model(m_.get(), &m_.settings, &m_.config, nullptr);
    EXPECT_FALSE(has(ui.frames(2, body), "Disc Selection"));
}

TEST_F(DiscSet, WizardListsTheDiscsInTheirBoxWithFullPathsAndNamesToLookFor) {
    m_->generator_offered = true;
    m_->setup_wizard_open = true;
    HeadlessImGui ui(1280, 900);
    auto body = [&] { draw_setup_wizard_modal(m_.get(), m_.theme); };
    std::string drawn = ui.frames(3, body);
    // Only disc 1 exists on disk, so one of the two discs counts as located.
    ASSERT_TRUE(has(drawn, "1 of 2 located")) << drawn;
    ImGuiWindow* box = nullptr;
    // Takes the active child window whose name contains the list box's id.
    for (ImGuiWindow* w : GImGui->Windows)
        if (w->Active && std::strstr(w->Name, "##setup_discs")) box = w;
    ASSERT_NE(box, nullptr);
    const ImGuiStyle& style = ImGui::GetStyle();
    // The box is exactly two rows high plus its padding, one row per disc, with no scrollbar.
    EXPECT_FLOAT_EQ(box->Size.y, 2.0f * style.WindowPadding.y + 2.0f * ImGui::GetFrameHeightWithSpacing());
    EXPECT_FALSE(box->ScrollbarY);

    // The missing disc names the file to look for; the located one its path.
    std::string tip = hover(ui, "Game (Disc 2).cue", body);
    EXPECT_TRUE(has(tip, "Look for a file named:\nGame (Disc 2).cue")) << tip;
    tip = hover(ui, "Game (Disc 1).cue", body);
    // The located disc's tooltip gives its full path instead of a name to look for.
    EXPECT_TRUE(has(tip, disc1_)) << tip;
    EXPECT_FALSE(has(tip, "Look for a file named:")) << tip;
}

// ---------------------------------------------------------------------------
// Audio page's output devices.

TEST(AudioDevices, RowOnlyForANonEmptyListAndChoosingSetsTheDevice) {
    // Each case gives a device list, the count reported with it, and whether the row must appear:
    // a null list, or one holding only null and empty names, draws no row; a list with any real
    // name does.
    const char* none[] = {nullptr, ""};
    const char* two[] = {"Speakers", "", "Headset"};
    struct Case {
        const char* const* list;
        int count;
        bool row;
    } cases[] = {{nullptr, 3, false}, {none, 2, false}, {two, 3, true}};
    for (const Case& c : cases) {
        GenesisModel m;
        m.config.audio_devices = c.list;
        m.config.audio_device_count = c.count;
        init_launcher_model(m.get(), &m.settings, &m.config, nullptr);
        HeadlessImGui ui(900, 600);
        auto body = [&] { draw_audio_controls(m.get(), m.theme); };
        std::string drawn = ui.frame(body);
        EXPECT_EQ(has(drawn, "Output device"), c.row) << drawn;
        if (!c.row) continue;
        // With nothing chosen the combo shows the system default entry.
        EXPECT_TRUE(has(drawn, "Output device { (system default) }")) << drawn;
        ASSERT_TRUE(click(ui, "(system default)", body));
        drawn = ui.frame(body);
        EXPECT_TRUE(has(drawn, "Speakers")) << drawn;
        ASSERT_TRUE(click(ui, "Headset", body));
        EXPECT_STREQ(m->settings.audio_device, "Headset");
        EXPECT_TRUE(has(ui.frame(body), "Output device { Headset }"));
        // Reopens the list through its current value, then picks the default entry, which stores
        // an empty device name.
        ASSERT_TRUE(click(ui, "Headset", body));
        ASSERT_TRUE(click(ui, "(system default)", body, 0));
        EXPECT_STREQ(m->settings.audio_device, "");
    }
}

TEST(AudioMsu, LongFolderIsShortenedAndBrowseSitsAtTheRightEdge) {
    GenesisModel m;
    m->msu1_offered = true;
    // A folder far wider than the 700-unit window, so its shown form has to be shortened.
    std::string folder = "/music/" + std::string(400, 'm') + "/tracks";
    std::snprintf(m->settings.msu1_folder, sizeof m->settings.msu1_folder, "%s", folder.c_str());
    HeadlessImGui ui(700, 600);
    auto body = [&] { draw_audio_controls(m.get(), m.theme); };
    std::string drawn = ui.frames(2, body);
    EXPECT_FALSE(has(drawn, folder)) << drawn;
    // The shortened path carries a shortening mark and keeps its tail "/tracks".
    EXPECT_TRUE(has(drawn, "\xE2\x80\xA6")) << drawn;
    EXPECT_TRUE(has(drawn, "/tracks")) << drawn;
    // "Browse" is 78 wide and ends at the content's right edge.
    ImVec2 browse;
    ASSERT_TRUE(headless_find_label("Browse", &browse));
    // headless_find_label gives the label's centre; Browse being 78 wide and flush right puts it
    // at 39 in from the content's right edge.
    float right = 700.0f - ImGui::GetStyle().WindowPadding.x;
    EXPECT_NEAR(browse.x, right - 39.0f, 1.5f);
    // A short folder keeps Browse there too.
    std::snprintf(m->settings.msu1_folder, sizeof m->settings.msu1_folder, "/m");
    ui.frames(2, body);
    ASSERT_TRUE(headless_find_label("Browse", &browse));
    EXPECT_NEAR(browse.x, right - 39.0f, 1.5f);
}

// ---------------------------------------------------------------------------
// Launcher frame.

struct FrameFixture {
    GenesisModel m;
    HeadlessImGui ui{1100, 800};
    FrameFixture() {
        // The draw code reads the global current_theme, so it points at this model's theme while
        // the fixture lives and is cleared in the destructor so nothing keeps a pointer to a
        // destroyed model.
        current_theme = &m.theme;
        ui.root_window = false;   // the launcher frame is its own root window
    }
    ~FrameFixture() { current_theme = nullptr; }
    std::function<void()> body() {
        // The returned function captures this, so it must not outlive the fixture.
        return [this] { draw_launcher_frame(m.get(), m.theme, 1100); };
    }
};

TEST_F(Scratch, RomPatchBrowseUsesTheDialogFrontEndAndThePathIsShortened) {
    ScopedEnv builtin("KESTREL_UI_BUILTIN_FILE_PICKER", "1");
    FrameFixture f;
    f.m->rom_patch_offered = true;
    f.m->rom_patch_note = "The patch is applied to a copy of the ROM.";
    f.m->current_screen = 4;
    auto body = f.body();
    std::string drawn = f.ui.frames(2, body);
    EXPECT_TRUE(has(drawn, "No patch selected")) << drawn;
    EXPECT_TRUE(has(drawn, "The patch is applied to a copy of the ROM.")) << drawn;

    ASSERT_TRUE(click(f.ui, "Browse...", body)) << headless_runs_text();
    const BuiltinPickerState& st = builtin_picker_state();
    ASSERT_TRUE(st.open);
    // The picker opens as its own dialog, not embedded in the page.
    EXPECT_FALSE(st.embedded);
    EXPECT_STREQ(st.title, "Select ROM patch");
    // A path of more than 300 characters, too long to show whole.
    std::string path = "/patches/" + std::string(300, 'p') + "/fix.ips";
    finish_builtin_picker(path.c_str());
    EXPECT_EQ(std::string(f.m->settings.patch_path), path);

    drawn = f.ui.frames(2, body);
    EXPECT_FALSE(has(drawn, path)) << drawn;
    EXPECT_TRUE(has(drawn, "\xE2\x80\xA6")) << drawn;
    EXPECT_TRUE(has(drawn, "/fix.ips")) << drawn;
    // Hovering the shortened name shows the full path in its tooltip.
    std::string tip = hover(f.ui, "fix.ips", body);
    EXPECT_TRUE(has(tip, path)) << tip;
}

TEST(LauncherFrame, GenerateInTheBiosPromptsSaysWhyItIsDisabled) {
    // Each case gives whether media is selected, whether the generator is offered, whether a
    // prepare function is set, and the tooltip the disabled button must show; the last case has
    // all three and so an enabled button with no tooltip.
    struct Case {
        bool media, offered, prepare;
        const char* tip;   // null: enabled, no tooltip
    } cases[] = {
        {false, true, true, "Select a disc image first"},
        {true, false, false, "Generate is unavailable."},
        {true, true, false,
         "Generate is unavailable (project/SDK not found).\nLaunch from Lanternhall, or run the game from its source "
         "tree (src/current)."},
        {true, true, true, nullptr},
    };
    // Runs every case under both BIOS prompts: 0 opens the switch prompt, 1 the not-ready prompt.
    for (int prompt = 0; prompt < 2; ++prompt) {
        for (const Case& c : cases) {
            FrameFixture f;
            f.m->media_selected = c.media;
            f.m->generator_offered = c.offered;
            // A prepare function that always reports success; only whether it is set matters here.
            JobSimpleFn prepare = [](const char*, char*, size_t, char*, size_t) { return 1; };
            f.m->prepare_disc = c.prepare ? prepare : nullptr;
            (prompt ? f.m->bios_not_ready_prompt : f.m->bios_switch_prompt) = true;
            auto body = f.body();
            f.ui.frames(3, body);
            // The prompt's text names the button first; the button is the second.
            std::string tip = hover(f.ui, "Generate & rebuild", body, 1);
            // Failure context: the prompt number, the expected tooltip and what was shown.
            std::string at = std::to_string(prompt) + (c.tip ? c.tip : "(none)") + "\n" + tip;
            // Each known reason must be absent unless it is part of the expected tooltip; for
            // example the third case's tip contains "Generate is unavailable", so only "Select a
            // disc image first" is forbidden there.
            for (const char* other : {"Select a disc image first", "Generate is unavailable"}) {
                if (!c.tip || !has(c.tip, other)) {
                    EXPECT_FALSE(has(tip, other)) << at;
                }
            }
            if (c.tip) {
                EXPECT_TRUE(has(tip, c.tip)) << at;
            }
        }
    }
}

// Finds the first active window whose name contains the given part; child windows carry their
// parent's name before a slash, hence searches such as "/credits_page_".
ImGuiWindow* active_window(const char* name_part) {
    for (ImGuiWindow* w : GImGui->Windows)
        if (w->Active && std::strstr(w->Name, name_part)) return w;
    return nullptr;
}

// The credits box is as tall as its text, whatever the text: a short credit
// leaves the body below it empty, a longer one makes a taller box that still
// shows every line, and one longer than the body makes the body scroll.
TEST(LauncherFrame, CreditsPageIsAsTallAsItsText) {
    auto lines = [](int n) {
        std::string text;
        for (int i = 1; i <= n; ++i) text += "Credit line " + std::to_string(i) + (i == n ? " END" : "\n");
        return text;
    };
    const std::string one = lines(1), twenty = lines(20), eighty = lines(80);
    struct Case {
        const char* name;
        const char* text;
        int lines;
    } cases[] = {{"short", one.c_str(), 1}, {"long", twenty.c_str(), 20}, {"longer than the body", eighty.c_str(), 80}};
    // Each case must give a taller box than the one before it.
    float previous = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FrameFixture f;
        f.m->credits_text = c.text;
        f.m->current_screen = 6;
        std::string drawn = f.ui.frames(3, f.body());
        EXPECT_TRUE(has(drawn, "Credit line 1")) << drawn;
        ImGuiWindow* page = active_window("/credits_page_");
        ImGuiWindow* body = active_window("/body_");
        ASSERT_NE(page, nullptr);
        ASSERT_NE(body, nullptr);
        const ImGuiStyle& style = ImGui::GetStyle();
        const float line = ImGui::GetTextLineHeight();
        // Exactly the content and its padding: nothing hidden, nothing added.
        EXPECT_NEAR(page->Size.y, page->ContentSize.y + 2.0f * style.WindowPadding.y, 1.0f);
        EXPECT_GE(page->ContentSize.y, float(c.lines) * line);
        // The content is at least one line height per line but less than three spaced lines over.
        EXPECT_LT(page->ContentSize.y, float(c.lines + 3) * ImGui::GetTextLineHeightWithSpacing());
        EXPECT_FLOAT_EQ(page->ScrollMax.y, 0.0f);
        EXPECT_GT(page->Size.y, previous);
        previous = page->Size.y;
        // 40 lines separates the cases that fit (1 and 20 lines) from the one that must make the
        // body scroll (80 lines).
        if (c.lines < 40) {
            // Room to spare in the body, and the last word inside the box.
            EXPECT_LT(page->Size.y + 40.0f, body->Size.y);
            EXPECT_FLOAT_EQ(body->ScrollMax.y, 0.0f);
            ImVec2 end;
            ASSERT_TRUE(headless_find_label("END", &end)) << headless_runs_text();
            EXPECT_GT(end.y, page->Pos.y);
            // The END line's middle must lie above the box's bottom padding, within one unit, so
            // the last word is not cut off.
            EXPECT_LT(end.y + line * 0.5f, page->Pos.y + page->Size.y - style.WindowPadding.y + 1.0f);
        } else {
            EXPECT_GT(page->Size.y, body->Size.y);
            EXPECT_GT(body->ScrollMax.y, 0.0f);
        }
    }
    // Without a text the page says so, in a box of a few lines.
    FrameFixture f;
    f.m->current_screen = 6;
    std::string drawn = f.ui.frames(3, f.body());
    EXPECT_TRUE(has(drawn, "Credits have not been supplied for this title.")) << drawn;
    ImGuiWindow* page = active_window("/credits_page_");
    ASSERT_NE(page, nullptr);
    // The placeholder box stays under four spaced lines plus its padding.
    EXPECT_LT(page->Size.y, 4.0f * ImGui::GetTextLineHeightWithSpacing() + 2.0f * ImGui::GetStyle().WindowPadding.y);
}

// Before the box was ever measured (its first frame) it is not a sliver:
// the heading and every line of a credit that fits are drawn already, and the
// box settles to its text's height on the next frame.
TEST(LauncherFrame, CreditsBoxShowsItsTextOnItsFirstFrame) {
    std::string text;
    // Twelve lines, few enough to fit in the body, with the last marked " END".
    for (int i = 1; i <= 12; ++i) text += "Credit line " + std::to_string(i) + (i == 12 ? " END" : "\n");
    FrameFixture f;
    f.m->credits_text = text.c_str();
    f.m->current_screen = 6;
    // Only one frame is run here, so the box has never been measured before this check.
    f.ui.frame(f.body());
    ImGuiWindow* page = active_window("/credits_page_");
    ASSERT_NE(page, nullptr);
    EXPECT_GT(page->Size.y, 12.0f * ImGui::GetTextLineHeight()) << "first frame";
    std::string lines = headless_runs_text();
    // The pieces are written without spaces, matching the form headless_runs_text gives them in.
    for (const char* piece : {"CREDITS", "Creditline1", "Creditline12END"})
        EXPECT_NE(lines.find(piece), std::string::npos) << piece << " on the first frame:\n" << lines;
    f.ui.frame(f.body());
    page = active_window("/credits_page_");
    ASSERT_NE(page, nullptr);
    // By the second frame the box is exactly its content plus padding.
    EXPECT_NEAR(page->Size.y, page->ContentSize.y + 2.0f * ImGui::GetStyle().WindowPadding.y, 1.0f);
}

// Where a texture was drawn in the last frame: the box of its vertices.
bool drawn_texture_box(uint32_t texture, ImVec2* min, ImVec2* max) {
    // min and max are seeded from the first matching vertex; the result is false when there is no
    // draw data or no command uses the texture.
    bool found = false;
    ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data && l < data->CmdListsCount; ++l) {
        const ImDrawList* list = data->CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            // Only commands bound to this texture id count; the id is widened through uintptr_t to
            // the pointer-sized ImTextureID.
            if (cmd.TextureId != reinterpret_cast<ImTextureID>(uintptr_t(texture))) continue;
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                // Each index is read at the command's index offset, then shifted by its vertex
                // offset, to reach the vertex it names.
                const ImVec2& p = list->VtxBuffer[int(cmd.VtxOffset + list->IdxBuffer[int(cmd.IdxOffset + i)])].pos;
                if (!found) *min = *max = p;
                min->x = std::min(min->x, p.x);
                min->y = std::min(min->y, p.y);
                max->x = std::max(max->x, p.x);
                max->y = std::max(max->y, p.y);
                found = true;
            }
        }
    }
    return found;
}

// The header's right-aligned buttons on the home screen: 110 wide, 6 apart,
// the last flush with the content's right edge, their row 6 below the
// header's top and 34 high; "< Back" alone elsewhere.
TEST(LauncherFrame, HeaderButtonsLineUpFromTheRightEdge) {
    // Only whether mods_service is null matters to the header, so a default-built service is
    // enough.
    ModsService mods{};
    struct Case {
        int screen;
        bool mods, assist, credits;
        std::vector<const char*> labels;
    } cases[] = {
        {0, false, false, false, {"Settings"}},
        {0, true, false, false, {"Settings", "Mods"}},
        {0, true, false, true, {"Settings", "Mods", "Credits"}},
        {0, true, true, true, {"Settings", "Mods", "Assist Tools", "Credits"}},
        {1, true, true, true, {"< Back"}},
    };
    for (const Case& c : cases) {
        // Traces each case by its last label.
        SCOPED_TRACE(c.labels.back());
        FrameFixture f;
        f.m->current_screen = c.screen;
        f.m->mods_service = c.mods ? &mods : nullptr;
        f.m->assist_tools_offered = c.assist;
        f.m->credits_text = c.credits ? "Thanks." : nullptr;
        f.ui.frames(2, f.body());
        ImGuiWindow* root = ImGui::FindWindowByName("##launcher");
        ASSERT_NE(root, nullptr);
        const float right = root->ContentRegionRect.Max.x, top = root->ContentRegionRect.Min.y;
        const int n = int(c.labels.size());
        // The row's left edge is the right edge minus n widths of 110 and n - 1 gaps of 6; for
        // three buttons, right - 342.
        const float left = right - (float(n - 1) * 6.0f + float(n) * 110.0f);
        for (int i = 0; i < n; ++i) {
            ImVec2 at;
            ASSERT_TRUE(headless_find_label(c.labels[size_t(i)], &at)) << c.labels[size_t(i)] << headless_runs_text();
            // The centre of button i is left + i * 116 (110 wide plus the 6 gap) + 55, its half
            // width.
            EXPECT_NEAR(at.x, left + float(i) * 116.0f + 55.0f, 2.5f) << c.labels[size_t(i)];
            // The row's centre is its 6 offset plus half its 34 height, 17, below the content's
            // top.
            EXPECT_NEAR(at.y, top + 6.0f + 17.0f, 2.5f) << c.labels[size_t(i)];
        }
    }
}

// The brand mark before the title: a platform that names its image fits it
// in at most 130 x 32, keeping its shape; without a name it fits 44 x 33. It
// is centred on the title line, and the title follows 12 units after it.
TEST(LauncherFrame, BrandMarkFitsItsBoxOnTheTitleLine) {
    // Each case gives the profile's image name, the image's size, and the size it must be drawn
    // at.
    struct Case {
        const char* brand_image;   // the profile's name for it
        int width, height;         // the image
        float drawn_w, drawn_h;
    } cases[] = {
        {"brand_genesis.tga", 300, 60, 130.0f, 26.0f},   // the width limit
        {"brand_genesis.tga", 96, 32, 96.0f, 32.0f},     // as the bundled mark
        {"brand_genesis.tga", 60, 300, 6.4f, 32.0f},     // the height limit
        {nullptr, 300, 60, 44.0f, 8.8f},
        {nullptr, 30, 40, 24.75f, 33.0f},
    };
    // brand_texture is global; it is saved here and put back after all the cases.
    const LauncherTexture saved = brand_texture;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.brand_image ? " named" : ""));
        FrameFixture f;
        // A local copy of the profile is changed, leaving the shared one as it was.
        PlatformProfile profile = *f.m->platform_profile;
        profile.brand_image = c.brand_image;
        f.m->platform_profile = &profile;
        // The id is used only to find the mark's draw commands in the draw data.
        brand_texture = LauncherTexture{77, c.width, c.height};
        f.ui.frames(2, f.body());
        ImVec2 min, max;
        ASSERT_TRUE(drawn_texture_box(77, &min, &max));
        EXPECT_NEAR(max.x - min.x, c.drawn_w, 0.01f);
        EXPECT_NEAR(max.y - min.y, c.drawn_h, 0.01f);
        ImGuiWindow* root = ImGui::FindWindowByName("##launcher");
        ASSERT_NE(root, nullptr);
        // The title line's height, on whose middle the mark must be centred.
        const float line = ImGui::GetTextLineHeight() * 1.55f + ImGui::GetStyle().ItemSpacing.y;
        EXPECT_NEAR((min.y + max.y) * 0.5f, root->ContentRegionRect.Min.y + line * 0.5f, 0.51f);
        // The mark starts at the content's left edge.
        EXPECT_FLOAT_EQ(min.x, root->ContentRegionRect.Min.x);
        // The title's first letter: the leftmost glyph on the title line
        // (the header buttons stand far to the right).
        float title_left = -1.0f;
        // Looks for glyphs above the title line's bottom and left of x = 500, which keeps the
        // header buttons out.
        for (const std::vector<DrawnGlyph>& run : headless_drawn_runs(0.0f))
            for (const DrawnGlyph& g : run)
                if (g.max.y < root->ContentRegionRect.Min.y + line && g.min.x < 500.0f &&
                    (title_left < 0.0f || g.min.x < title_left))
                    title_left = g.min.x;
        EXPECT_NEAR(title_left, max.x + 12.0f, 2.0f) << f.m->title << "\n" << headless_runs_text();
    }
    brand_texture = saved;
}

// "Restore default settings?": Cancel leaves every setting as it was and
// closes; Restore Defaults puts the host's defaults in and closes. The
// prompt opens from the settings screen's footer.
TEST(LauncherFrame, RestoreDefaultsPromptButtons) {
    // Text that is present only while the prompt is open.
    const char* body_text = "This resets display, audio, controller, and launcher choices.";
    struct Case {
        const char* button;
        bool restored;
    } cases[] = {{"Cancel", false}, {"Restore Defaults", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        FrameFixture f;
        // Defaults that differ from the current settings in volume, scale and skip_launcher, so
        // either outcome can be told apart.
        LauncherSettings defaults = f.m->settings;
        defaults.volume = 35;
        defaults.window_scale = 5;
        defaults.skip_launcher = 1;
        f.m->default_settings = defaults;
        f.m->has_defaults = true;
        f.m->settings.volume = 90;
        const LauncherSettings before = f.m->settings;
        // Screen 1 is the settings screen, whose footer has the Restore Defaults button that opens
        // the prompt.
        f.m->current_screen = 1;
        auto body = f.body();
        f.ui.frames(2, body);
        ASSERT_TRUE(click(f.ui, "Restore Defaults", body));
        ASSERT_TRUE(f.m->restore_defaults_prompt);
        std::string drawn = f.ui.frames(2, body);
        ASSERT_TRUE(has(drawn, body_text)) << drawn;
        // The prompt's buttons side by side, Cancel first, over the footer's.
        ImVec2 cancel, restore;
        ASSERT_TRUE(headless_find_label("Cancel", &cancel)) << headless_runs_text();
        // nth 1 because the footer's Restore Defaults is drawn first and the prompt's is second.
        ASSERT_TRUE(headless_find_label("Restore Defaults", &restore, 1)) << headless_runs_text();
        EXPECT_FLOAT_EQ(cancel.y, restore.y);
        EXPECT_LT(cancel.x, restore.x);
        // Cancel is the only "Cancel", at nth 0; Restore Defaults needs nth 1 to hit the prompt's
        // button rather than the footer's.
        ASSERT_TRUE(click(f.ui, c.button, body, c.restored ? 1 : 0));
        EXPECT_FALSE(f.m->restore_defaults_prompt);
        EXPECT_FALSE(has(f.ui.frames(2, body), body_text)) << f.ui.frames(1, body);
        const LauncherSettings& want = c.restored ? defaults : before;
        EXPECT_EQ(f.m->settings.volume, want.volume);
        EXPECT_EQ(f.m->settings.window_scale, want.window_scale);
        EXPECT_EQ(f.m->settings.skip_launcher, want.skip_launcher);
        if (!c.restored) {
            // Cancel must leave the whole settings record byte for byte as it was, not only the
            // three fields checked above.
            EXPECT_EQ(std::memcmp(&f.m->settings, &before, sizeof before), 0);
        }
    }
}

TEST(LauncherFrame, IgnoredAndBlockedNamesShowTheirEmoji) {
    // The flag sheet must load for the emoji to be replaced.
    ASSERT_EQ(kui_flag_sheet_load(launcher_asset_path("assets/img/flags.png").c_str()), 1);
    launcher_emoji_set_pixel_size(20);
    const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";   // D E
    std::string label = "Ana " + flag;
    char shown[96];
    // The shown form must differ from the raw label, which proves the flag is rewritten before
    // drawing.
    prepare_emoji_text(label.c_str(), shown, sizeof shown);
    ASSERT_NE(std::string(shown), label);
    // Puts the labelled account on the moderation list at level 2, which the list draws as
    // "Blocked".
    moderation_set("acct-1", label.c_str(), 2);
    {
        FrameFixture f;
        f.m->moderation_list_open = true;
        std::string drawn = f.ui.frames(3, f.body());
        // The list must draw the rewritten form, not the raw flag characters.
        EXPECT_TRUE(has(drawn, shown)) << drawn;
        EXPECT_FALSE(has(drawn, flag)) << drawn;
        EXPECT_TRUE(has(drawn, "Blocked")) << drawn;
    }
    // Clears the entry and resets the emoji pixel size, since both are global and would otherwise
    // carry into later tests.
    moderation_set("acct-1", nullptr, 0);
    launcher_emoji_set_pixel_size(0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
