// File names that are not UTF-8, as the pages draw them: every byte that is
// no part of a character is one mark (the default font draws it as '?'), and
// no letter after it is lost. The browser's path fields edit such a name and
// still hand back its real bytes.
#include <gtest/gtest.h>
#include <imgui.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "launcher_files.h"
#include "launcher_screens.h"
#include "screen_pages.h"
#include "screens1_fixture.h"
#include "screens2_widgets.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// The glyphs the last frame drew, spaces and line breaks left out.
std::string drawn() {
    std::string out;
    for (char c : headless_runs_text())
        if (c != '|') out += c;
    return out;
}

// Holds a key down for one frame (the key map gives it the index `key`).
void press(HeadlessImGui& ui, ImGuiKey_ name, int key, const std::function<void()>& draw) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[name] = key;
    io.KeysDown[key] = true;
    ui.frame(draw);
    io.KeysDown[key] = false;
    ui.frame(draw);
}

class ShownNames : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = make_temp_dir();
        finish_builtin_picker(nullptr);
    }
    void TearDown() override {
        finish_builtin_picker(nullptr);
        remove_tree(dir_);
    }
    FileDialogRequest open_request(const std::string& start) {
        FileDialogRequest r;
        r.kind = FILE_DIALOG_OPEN_FILE;
        r.patterns = {"*.bin"};
        r.start_path = start;
        r.on_result = [this](const char* p) { delivered_ = p ? p : "(cancelled)"; };
        return r;
    }
    std::string dir_, delivered_;
};

}  // namespace

// Each place that shows a name: what it draws for one holding a Latin-1
// letter (a lead byte of a three-byte character to the text drawer, which
// then took the next two letters with it).
TEST_F(ShownNames, EveryPlaceDrawsEachBadByteAsOneMarkAndKeepsTheLetters) {
    const std::string folder = dir_ + "/dir\xE9" "ctory.bin";   // a folder picked as the ROM
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string rom = dir_ + "/lat\xE9" "n.bin";
    write_file(rom, "x");
    const std::string sub = dir_ + "/f\xE9" "older";
    ASSERT_EQ(::mkdir(sub.c_str(), 0755), 0);
    const std::string save = dir_ + "/s\xE9" "ave.srm";
    write_file(save, "x");
    const LauncherTheme theme = launcher_theme_for_platform("genesis");

    GenesisModel refused;
    select_media_file(refused.get(), folder.c_str());
    ASSERT_STRNE(refused->media_refusal, "");
    GenesisModel saved;
    saved->save_file_path = save.c_str();
    GenesisModel working;
    copy_text_bounded(working->job_label, sizeof working->job_label, ("Converting " + rom).c_str());
    GenesisModel patched;
    patched->rom_patch_offered = true;
    patched->current_screen = 4;
    const std::string patch = dir_ + "/p\xE9" "atch.ips";
    copy_text_bounded(patched->settings.patch_path, sizeof patched->settings.patch_path, patch.c_str());
    current_theme = &theme;

    auto frame = [](GenesisModel& m) {
        return [&m] { draw_launcher_frame(m.get(), m.theme, 1100); };
    };
    struct Case {
        const char* what;
        std::function<void()> set_up;
        std::function<void()> draw;
        const char* shown;              // spaces left out
        bool frame = false;             // the launcher's frame: its own root window
        const char* hover = nullptr;    // where to rest the mouse first, for a tooltip
    } cases[] = {
        {"the game panel's refusal line", [] {}, [&] { draw_game_panel(refused.get(), refused.theme, false); },
         "dir?ctory.bin:itisadirectory,notaregularfile;notread"},
        {"the home screen's refusal line",
         // The home screen without its page, as a host that plugs in none.
         [&] {
             refused->current_screen = 0;
             launcher_register_screen(0, nullptr);
         },
         frame(refused), "dir?ctory.bin:itisadirectory,notaregularfile;notread", true},
        {"the browser's File field", [&] { open_builtin_picker(nullptr, open_request(rom)); },
         [&] { draw_builtin_picker(theme, false); }, "/lat?n.bin"},
        {"the browser's Folder field", [&] { open_builtin_picker(nullptr, open_request(sub)); },
         [&] { draw_builtin_picker(theme, false); }, "/f?older"},
        {"the browser's refusal line",
         [&] {
             open_builtin_picker(nullptr, open_request(dir_));
             std::snprintf(builtin_picker_state().name, sizeof builtin_picker_state().name, "%s", folder.c_str());
             std::string accepted;
             EXPECT_FALSE(picker_try_accept(&accepted));
         },
         [&] { draw_builtin_picker(theme, false); }, "dir?ctory.bin:itisadirectory,notaregularfile;notread"},
        {"the browser's list", [&] { open_builtin_picker(nullptr, open_request(dir_)); },
         [&] { draw_builtin_picker(theme, false); }, "lat?n.bin"},
        {"the ROM patch's path", [] {}, frame(patched), "/p?atch.ips", true},
        {"the ROM patch's tooltip", [] {}, frame(patched), "/p?atch.ips", true, "atch.ips"},
        {"the save row", [] {}, [&] { draw_save_row(saved.get(), saved.theme); }, "s?ave.srm"},
        {"the job window's status", [] {}, [&] { open_job_progress_modal(working.get(), working.theme); },
         "/lat?n.bin"},
        {"a screen's plain line", [] {}, [&] { s2::text_in(theme.text, "lat\xE9" "n.bin"); }, "lat?n.bin"},
        {"a shortened path", [] {},
         [&] {
             char shown[64];
             ellipsize_text("/a/long/folder/name/lat\xE9" "n.bin", shown, sizeof shown, 90.0f);
             ImGui::TextUnformatted(shown);
         },
         "lat?n.bin"},
    };
    const ScreenDrawFn home = launcher_screen_drawer(0);
    for (const Case& c : cases) {
        HeadlessImGui ui;
        ui.root_window = !c.frame;
        c.set_up();
        ui.frames(3, c.draw);
        if (c.hover) {
            ImVec2 at;
            EXPECT_TRUE(headless_find_label(c.hover, &at)) << c.what << ": " << drawn();
            ui.mouse_at(at, false, c.draw);
            ui.mouse_at(at, false, c.draw);
            // Drawn twice: in its row and in the tooltip.
            const std::string tip = drawn();
            EXPECT_NE(tip.find(c.shown), tip.rfind(c.shown)) << c.what << ": " << tip;
        }
        EXPECT_NE(drawn().find(c.shown), std::string::npos) << c.what << ": " << drawn();
        finish_builtin_picker(nullptr);
        launcher_register_screen(0, home);
    }
    current_theme = nullptr;
}

// The name field edits the shown name; the file the user picked keeps its
// bytes through typing, deleting and Escape, and still opens.
TEST_F(ShownNames, BrowserNameFieldKeepsTheRealBytesThroughAnEdit) {
    const std::string rom = dir_ + "/lat\xE9" "n.bin";
    write_file(rom, "x");
    const LauncherTheme theme = launcher_theme_for_platform("genesis");
    open_builtin_picker(nullptr, open_request(rom));
    HeadlessImGui ui;
    ImGuiIO& io = ImGui::GetIO();
    auto draw = [&] { draw_builtin_picker(theme, false); };
    BuiltinPickerState& st = builtin_picker_state();
    ui.frames(2, draw);
    ImVec2 at;
    // The field's text (the list shows the name alone).
    const std::string field = dir_.substr(dir_.find_last_of('/') + 1) + "/lat?n.bin";
    ASSERT_TRUE(headless_find_label(field, &at)) << drawn();
    // Right of the text: the caret goes to its end.
    ui.mouse_at(ImVec2(at.x + 200.0f, at.y), true, draw);

    io.AddInputCharactersUTF8("2");
    ui.frames(2, draw);
    EXPECT_EQ(std::string(st.name), rom + "2");
    press(ui, ImGuiKey_Backspace, 8, draw);
    EXPECT_EQ(std::string(st.name), rom);
    press(ui, ImGuiKey_Backspace, 8, draw);   // the "n" of ".bin", after the bad byte
    EXPECT_EQ(std::string(st.name), dir_ + "/lat\xE9" "n.bi");
    io.AddInputCharactersUTF8("n");
    ui.frames(2, draw);
    EXPECT_EQ(std::string(st.name), rom);

    // Escape puts back what the field held when it took the keyboard.
    io.AddInputCharactersUTF8("zz");
    ui.frames(2, draw);
    EXPECT_EQ(std::string(st.name), rom + "zz");
    press(ui, ImGuiKey_Escape, 27, draw);
    EXPECT_EQ(std::string(st.name), rom);

    std::string accepted;
    ASSERT_TRUE(picker_try_accept(&accepted)) << st.message;
    finish_builtin_picker(accepted.c_str());
    EXPECT_EQ(delivered_, rom);
}

// Typing past the path's room is refused in the field too, so what the
// field shows is always what the path holds.
TEST_F(ShownNames, BrowserNameFieldRefusesAPathLongerThanItsRoom) {
    const LauncherTheme theme = launcher_theme_for_platform("genesis");
    open_builtin_picker(nullptr, open_request(dir_));
    BuiltinPickerState& st = builtin_picker_state();
    // One byte of room left, behind a run of bad bytes the field shows as
    // three bytes each.
    std::string full(sizeof st.name - 2 - 20, 'a');
    full += std::string(20, '\xE9');
    std::snprintf(st.name, sizeof st.name, "%s", full.c_str());
    HeadlessImGui ui;
    ImGuiIO& io = ImGui::GetIO();
    auto draw = [&] { draw_builtin_picker(theme, false); };
    ui.frames(3, draw);   // the field has the keyboard from the start
    press(ui, ImGuiKey_End, 35, draw);
    io.AddInputCharactersUTF8("xyz");
    ui.frames(2, draw);
    EXPECT_EQ(std::string(st.name), full);   // "xyz" does not fit: refused whole
    io.AddInputCharactersUTF8("q");
    ui.frames(2, draw);
    EXPECT_EQ(std::string(st.name), full + "q");
}

}  // namespace VXM_TEST_FILE
}  // namespace
