// The file dialog front end and the built-in browser.
#include <gtest/gtest.h>
#include <imgui.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "screen_pages.h"
#include "screens1_fixture.h"
#include "tests/support/special_files.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Reduces each entry to the part after its last '/' (the whole path when there is none) and
// brackets folders, so expected listings read like "[Alpha]", "Apple.bin".
std::vector<std::string> names(const std::vector<PickerEntry>& entries) {
    std::vector<std::string> out;
    for (const PickerEntry& e : entries) {
        std::string n = e.path.substr(e.path.find_last_of('/') + 1);
        out.push_back(e.is_folder ? "[" + n + "]" : n);
    }
    return out;
}

// Builds a request with only kind, patterns and start folder set; title, label and callback keep
// their defaults.
FileDialogRequest request(int kind, std::vector<std::string> patterns = {}, std::string start = {}) {
    FileDialogRequest r;
    r.kind = kind;
    r.patterns = std::move(patterns);
    r.start_path = std::move(start);
    return r;
}

// A fake desktop picker that records its calls.
struct FakePicker {
    // These static fields are shared by every test in the program. Each test sets the calls,
    // result and availability it depends on before it checks them.
    static bool available_result;
    static int result;
    static int calls;
    static std::string last_title;
    static bool title_was_null, patterns_were_null;
    static int last_count;
    static std::string label;
    static bool available() { return available_result; }
    // Records every argument it receives. Only result 1 writes a path; 0 stands for a cancel and
    // -1 for a picker that fails to run, and both are returned without touching out.
    static int open_file(const char* title, const char* const* patterns, int count, const char* filter, char* out,
                         size_t cap) {
        ++calls;
        title_was_null = title == nullptr;
        last_title = title ? title : "";
        patterns_were_null = patterns == nullptr;
        last_count = count;
        label = filter ? filter : "(null)";
        if (result == 1) std::snprintf(out, cap, "/picked/game.bin");
        return result;
    }
    // Forwards to open_file, so a save request is recorded and answered the same way.
    static int save_file(const char* title, const char* const* patterns, int count, const char* filter, char* out,
                         size_t cap) {
        return open_file(title, patterns, count, filter, out, cap);
    }
    // Sets last_count to -1, which marks this call as the folder picker because it takes no
    // patterns.
    static int open_folder(const char* title, char* out, size_t cap) {
        ++calls;
        title_was_null = title == nullptr;
        last_count = -1;
        if (result == 1) std::snprintf(out, cap, "/picked");
        return result;
    }
};
// By default the fake is available and returns a picked path.
bool FakePicker::available_result = true;
int FakePicker::result = 1;
int FakePicker::calls = 0;
std::string FakePicker::last_title;
bool FakePicker::title_was_null = false, FakePicker::patterns_were_null = false;
int FakePicker::last_count = 0;
std::string FakePicker::label;

// Ops table in the order available, open-file, save-file, open-folder, installed with
// file_dialog_set_desktop_ops.
const DesktopPickerOps kFake = {FakePicker::available, FakePicker::open_file, FakePicker::save_file,
                                FakePicker::open_folder};

class Browser : public ::testing::Test {
protected:
    // Finishing with null first closes any picker an earlier test left open.
    void SetUp() override {
        dir_ = make_temp_dir();
        finish_builtin_picker(nullptr);
    }
    void TearDown() override {
        finish_builtin_picker(nullptr);
        // Restoring the default desktop ops keeps the fake from leaking into later tests.
        file_dialog_set_desktop_ops(nullptr);
        remove_tree(dir_);
    }
    std::string dir_;
};

}  // namespace

// These cases show that case is ignored, that an empty list or an empty pattern matches anything,
// that "*" and "*.*" match a name without a dot, that "?" is taken literally, and that a ".bin"
// folder does not make the file inside it match. Opening a picker for each case installs the
// patterns that picker_matches_patterns reads.
TEST_F(Browser, PatternFilterIgnoresCaseAndKnowsOnlyTheLeadingStar) {
    struct Case {
        std::vector<std::string> patterns;
        const char* file;
        bool match;
    } cases[] = {
        {{"*.bin", "*.md"}, "a.BIN", true},   {{"*.bin", "*.md"}, "b.md", true},  {{"*.bin", "*.md"}, "c.txt", false},
        {{}, "anything.xyz", true},           {{"*.bin", ""}, "c.txt", true},     {{"*"}, "c.txt", true},
        {{"*.*"}, "noext", true},             {{"rom?.bin"}, "rom1.bin", false},  {{"rom?.bin"}, "ROM?.BIN", true},
        {{"*.bin"}, "bin", false},            {{"*.bin"}, "/dir.bin/readme", false},
    };
    for (const Case& c : cases) {
        FileDialogRequest r = request(FILE_DIALOG_OPEN_FILE, c.patterns, dir_);
        open_builtin_picker(nullptr, std::move(r));
        EXPECT_EQ(picker_matches_patterns(dir_ + "/" + c.file), c.match) << c.file;
    }
}

// Folders come first in case-insensitive order ("Alpha" before "beta"), then the files that match
// *.bin, which drops notes.txt. Folder mode lists only the folders.
TEST_F(Browser, ListsFoldersFirstThenFilesByLoweredName) {
    std::filesystem::create_directories(dir_ + "/beta");
    std::filesystem::create_directories(dir_ + "/Alpha");
    write_file(dir_ + "/zed.bin", "x");
    write_file(dir_ + "/Apple.bin", "x");
    write_file(dir_ + "/notes.txt", "x");
    open_builtin_picker(nullptr, request(FILE_DIALOG_OPEN_FILE, {"*.bin"}, dir_));
    std::vector<PickerEntry> entries;
    ASSERT_TRUE(picker_list_folder(&entries));
    EXPECT_EQ(names(entries), (std::vector<std::string>{"[Alpha]", "[beta]", "Apple.bin", "zed.bin"}));

    open_builtin_picker(nullptr, request(FILE_DIALOG_CHOOSE_FOLDER, {"*.bin"}, dir_));
    ASSERT_TRUE(picker_list_folder(&entries));
    EXPECT_EQ(names(entries), (std::vector<std::string>{"[Alpha]", "[beta]"}));
}

// Unreadable folders, broken links, names that are not UTF-8 and very long
// names: listed or skipped, drawn, selected and accepted without a fault.
TEST_F(Browser, SurvivesAHostileFolder) {
    std::string odd = dir_ + "/odd";
    std::filesystem::create_directories(odd + "/locked");
    ::chmod((odd + "/locked").c_str(), 0);
    // The target is never created, so this link is broken.
    std::filesystem::create_symlink(odd + "/nowhere.bin", odd + "/broken.bin");
    std::filesystem::create_symlink(odd + "/locked", odd + "/link_to_locked");
    std::string latin1 = odd + "/caf\xE9-\xFF\xFE.bin";
    write_file(latin1, "x");
    // The name is 250 bytes, or 254 with ".bin".
    std::string long_name(250, 'n');
    std::string long_path = odd + "/" + long_name + ".bin";
    write_file(long_path, "x");
    std::string deep = odd;
    // Six nested 200-byte folder names give a path of more than 1200 bytes.
    for (int i = 0; i < 6; ++i) {
        deep += "/" + std::string(200, char('a' + i));
        ASSERT_TRUE(std::filesystem::create_directory(deep));
    }
    write_file(deep + "/deep.bin", "x");

    open_builtin_picker(nullptr, request(FILE_DIALOG_OPEN_FILE, {"*.bin"}, odd));
    std::vector<PickerEntry> entries;
    ASSERT_TRUE(picker_list_folder(&entries));
    std::vector<std::string> listed = names(entries);
    // The broken link is skipped, while the locked folder and the link to it are both listed as
    // folders.
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "broken.bin"), 0) << "broken link listed";
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "[locked]"), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "[link_to_locked]"), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), long_name + ".bin"), 1);
    EXPECT_EQ(std::count(listed.begin(), listed.end(), std::string("caf\xE9-\xFF\xFE.bin")), 1);

    // The non-UTF-8 file can be chosen and is delivered byte for byte.
    std::string got;
    // A file as the start path opens its folder with that file already typed as the name.
    FileDialogRequest r = request(FILE_DIALOG_OPEN_FILE, {"*.bin"}, latin1);
    r.on_result = [&](const char* p) { got = p ? p : "(null)"; };
    open_builtin_picker(nullptr, std::move(r));
    EXPECT_STREQ(builtin_picker_state().name, latin1.c_str());
    std::string accepted;
    // picker_try_accept checks the typed name and yields the full path; finish_builtin_picker
    // hands it to on_result.
    ASSERT_TRUE(picker_try_accept(&accepted));
    finish_builtin_picker(accepted.c_str());
    EXPECT_EQ(got, latin1);

    // Draw the folder, the locked folder and a folder path longer than the
    // field for a few frames each.
    HeadlessImGui ui;
    for (const std::string& folder : {odd, odd + "/locked", deep}) {
        open_builtin_picker(nullptr, request(FILE_DIALOG_OPEN_FILE, {"*.bin"}, folder));
        // Each folder is drawn for three headless frames with the genesis theme, and the picker
        // must still be open afterwards.
        ui.frames(3, [&] { draw_builtin_picker(launcher_theme_for_platform("genesis"), false); });
        EXPECT_TRUE(builtin_picker_state().open);
        if (folder == deep) {
            // Too long for the folder field: not silently cut into another path.
            EXPECT_STRNE(builtin_picker_state().folder, deep.c_str());
        }
        // Root can read a mode-0 folder, so the empty-listing check runs only for other users. A
        // failed listing gives no entries and no message.
        if (folder == odd + "/locked" && geteuid() != 0) {
            ASSERT_TRUE(picker_list_folder(&entries));
            EXPECT_TRUE(entries.empty());
            EXPECT_STREQ(builtin_picker_state().message, "");
        }
    }
}

TEST_F(Browser, OpeningChoosesTitleAndStartFolder) {
    struct Case {
        int kind;
        const char* title;
    } titles[] = {{FILE_DIALOG_OPEN_FILE, "Select file"},
                  {FILE_DIALOG_SAVE_FILE, "Save file"},
                  {FILE_DIALOG_CHOOSE_FOLDER, "Select folder"},
                  {7, "Select file"}};
    // Each kind gets its own default title, and the unknown kind 7 gets the open-file title.
    for (const Case& c : titles) {
        open_builtin_picker(nullptr, request(c.kind, {}, dir_));
        EXPECT_STREQ(builtin_picker_state().title, c.title);
    }
    FileDialogRequest named = request(FILE_DIALOG_OPEN_FILE, {}, dir_);
    named.title = std::string(200, 't');
    open_builtin_picker(nullptr, std::move(named));
    // A 200-character title is cut to 95 characters.
    EXPECT_EQ(std::strlen(builtin_picker_state().title), 95u);

    // The current directory is the last fallback for the start folder, so it is captured first.
    char cwd[4096];
    ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
    // A selected ROM: its folder with the ROM selected.
    GenesisModel m;
    std::string rom = dir_ + "/game.bin";
    write_file(rom, "rom");
    // With a ROM selected in the model, a request that has no start path opens in the ROM's
    // folder.
    select_media_file(m.get(), rom.c_str());
    open_builtin_picker(m.get(), request(FILE_DIALOG_OPEN_FILE, {"*.bin"}));
    EXPECT_EQ(builtin_picker_state().folder, dir_);
    EXPECT_EQ(builtin_picker_state().name, rom);
    // Folder mode takes the folder but selects nothing.
    open_builtin_picker(m.get(), request(FILE_DIALOG_CHOOSE_FOLDER));
    EXPECT_EQ(builtin_picker_state().folder, dir_);
    EXPECT_STREQ(builtin_picker_state().name, "");

    std::filesystem::create_directories(dir_ + "/app");
    {
        // Only the AppImage's folder exists; its folder becomes the start even though the file
        // itself was never created.
        ScopedEnv app("KESTREL_APPIMAGE_PATH", (dir_ + "/app/Vexmarrow.AppImage").c_str());
        open_builtin_picker(nullptr, request(FILE_DIALOG_OPEN_FILE));
        EXPECT_EQ(builtin_picker_state().folder, dir_ + "/app");
    }
    {
        ScopedEnv app("KESTREL_APPIMAGE_PATH", nullptr);
        // With neither variable set the start is the current directory, and a HOME that does not
        // exist gives the same result below.
        ScopedEnv home("HOME", nullptr);
        open_builtin_picker(nullptr, request(FILE_DIALOG_OPEN_FILE));
        EXPECT_STREQ(builtin_picker_state().folder, cwd);
    }
    {
        ScopedEnv app("KESTREL_APPIMAGE_PATH", nullptr);
        ScopedEnv home("HOME", (dir_ + "/no-such-home").c_str());
        open_builtin_picker(nullptr, request(FILE_DIALOG_OPEN_FILE));
        EXPECT_STREQ(builtin_picker_state().folder, cwd);
    }
    // A start path that no longer exists falls back too.
    open_builtin_picker(nullptr, request(FILE_DIALOG_OPEN_FILE, {}, dir_ + "/deleted.bin"));
    // Only checks that some folder was chosen, since the fallback target depends on the
    // environment.
    EXPECT_STRNE(builtin_picker_state().folder, "");
}

TEST_F(Browser, AcceptRulesByKind) {
    std::filesystem::create_directories(dir_ + "/saves");
    write_file(dir_ + "/saves/old.srm", "x");
    write_file(dir_ + "/notes.txt", "x");
    std::string accepted;

    // Save mode: relative name joined to the folder, two presses to overwrite,
    // typing disarms (the field's edit is modelled by clearing the flag).
    open_builtin_picker(nullptr, request(FILE_DIALOG_SAVE_FILE, {"*.srm"}, dir_ + "/saves"));
    // Writing into the name buffer stands in for typing in the field.
    std::strcpy(builtin_picker_state().name, "out.srm");
    ASSERT_TRUE(picker_try_accept(&accepted));
    EXPECT_EQ(accepted, dir_ + "/saves/out.srm");
    std::strcpy(builtin_picker_state().name, "old.srm");
    // The first accept on an existing file is refused and arms the overwrite; the next accept goes
    // through.
    EXPECT_FALSE(picker_try_accept(&accepted));
    EXPECT_TRUE(builtin_picker_state().overwrite_armed);
    EXPECT_STREQ(builtin_picker_state().message, "That file already exists. Press Overwrite to replace it.");
    ASSERT_TRUE(picker_try_accept(&accepted));
    EXPECT_EQ(accepted, dir_ + "/saves/old.srm");

    struct Case {
        const char* name;
        const char* message;
    } refusals[] = {{"", "Type a file name to save as."},
                    {"sub/", "Type a file name to save as."},
                    {"missing/x.srm", "That folder does not exist."}};
    for (const Case& c : refusals) {
        open_builtin_picker(nullptr, request(FILE_DIALOG_SAVE_FILE, {}, dir_ + "/saves"));
        std::strcpy(builtin_picker_state().name, c.name);
        EXPECT_FALSE(picker_try_accept(&accepted)) << c.name;
        EXPECT_STREQ(builtin_picker_state().message, c.message) << c.name;
    }

    // Folder mode on a folder deleted meanwhile.
    std::filesystem::create_directories(dir_ + "/gone");
    open_builtin_picker(nullptr, request(FILE_DIALOG_CHOOSE_FOLDER, {}, dir_ + "/gone"));
    // The folder is removed after the picker opened in it, so the accept finds it gone.
    std::filesystem::remove(dir_ + "/gone");
    EXPECT_FALSE(picker_try_accept(&accepted));
    EXPECT_STREQ(builtin_picker_state().message, "Open an existing folder first.");

    // Open mode: an existing file of the wrong type is refused with the label.
    FileDialogRequest r = request(FILE_DIALOG_OPEN_FILE, {"*.bin"}, dir_);
    r.filter_label = "Sega Genesis ROM (.bin/.md/.gen/.smd)";
    open_builtin_picker(nullptr, std::move(r));
    // A full path to an existing file of the wrong type; the refusal quotes the request's filter
    // label.
    std::snprintf(builtin_picker_state().name, 1024, "%s/notes.txt", dir_.c_str());
    EXPECT_FALSE(picker_try_accept(&accepted));
    EXPECT_STREQ(builtin_picker_state().message,
                 "Select an existing file matching: Sega Genesis ROM (.bin/.md/.gen/.smd)");
    open_builtin_picker(nullptr, request(FILE_DIALOG_OPEN_FILE, {"*.bin"}, dir_));
    // Without a filter label, a missing file gets the generic message.
    std::strcpy(builtin_picker_state().name, "nothing.bin");
    EXPECT_FALSE(picker_try_accept(&accepted));
    EXPECT_STREQ(builtin_picker_state().message, "Select an existing file of the right type.");
}

// A folder, FIFO, device or socket picked as a file is refused with what it
// is, in the words the game panel uses for such a path, not the generic hint.
TEST_F(Browser, PickedPathThatIsNoFileSaysWhatItIs) {
    int i = 0;
    for (const vxm_test::SpecialCase& c : vxm_test::special_cases()) {
        SCOPED_TRACE(c.name);
        // Each special file is named game<i>.bin, so the pattern matches and only the kind of file
        // decides the refusal.
        const std::string name = "game" + std::to_string(i++) + ".bin";
        vxm_test::SpecialFile special(dir_ + "/" + name, c.kind);
        ASSERT_TRUE(special.ok());
        FileDialogRequest r = request(FILE_DIALOG_OPEN_FILE, {"*.bin"}, dir_);
        r.filter_label = "Sega Genesis ROM (.bin/.md/.gen/.smd)";
        open_builtin_picker(nullptr, std::move(r));
        std::snprintf(builtin_picker_state().name, 1024, "%s", special.path().c_str());
        std::string accepted;
        EXPECT_FALSE(picker_try_accept(&accepted));
        EXPECT_EQ(std::string(builtin_picker_state().message), name + ": " + c.words + "; not read");
        // The refused accept must leave the special file in place and still of its kind.
        EXPECT_TRUE(vxm_test::SpecialFile::still_there(special.path(), c.kind));
        finish_builtin_picker(nullptr);
    }
}

TEST_F(Browser, FinishCallsOnceAndTheCallbackMayOpenAgain) {
    int calls = 0;
    bool reopened = false;
    FileDialogRequest r = request(FILE_DIALOG_OPEN_FILE, {}, dir_);
    // Cancelling with null reaches this callback once, and the picker is already closed when it
    // runs, so reopening from inside the callback holds.
    r.on_result = [&](const char* p) {
        ++calls;
        EXPECT_EQ(p, nullptr);
        EXPECT_FALSE(builtin_picker_state().open);   // reset before the call
        FileDialogRequest again = request(FILE_DIALOG_SAVE_FILE, {}, dir_);
        open_builtin_picker(nullptr, std::move(again));
        reopened = builtin_picker_state().open;
    };
    open_builtin_picker(nullptr, std::move(r));
    finish_builtin_picker(nullptr);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(reopened);
    EXPECT_EQ(builtin_picker_state().kind, FILE_DIALOG_SAVE_FILE);
    // The reopened save picker has no callback, so finishing it does not raise the count.
    finish_builtin_picker(nullptr);
    EXPECT_EQ(calls, 1);
}

TEST_F(Browser, FrontEndChoosesDesktopOrBuiltIn) {
    file_dialog_set_desktop_ops(&kFake);
    struct Case {
        const char* env;
        bool builtin;
    } cases[] = {{nullptr, false}, {"", false},  {"0", false},    {"false", false}, {"FALSE", false},
                 {"1", true},      {"yes", true}, {"00", true},    {"False", true}};
    for (const Case& c : cases) {
        ScopedEnv env("KESTREL_UI_BUILTIN_FILE_PICKER", c.env);
        FakePicker::calls = 0;
        // Result 0 is a cancel, so the desktop path does not fall back to the built-in browser.
        FakePicker::result = 0;
        open_file_dialog(nullptr, request(FILE_DIALOG_OPEN_FILE, {"*.bin"}, dir_));
        EXPECT_EQ(FakePicker::calls, c.builtin ? 0 : 1) << (c.env ? c.env : "(unset)");
        EXPECT_EQ(builtin_picker_state().open, c.builtin) << (c.env ? c.env : "(unset)");
        finish_builtin_picker(nullptr);
    }
}

TEST_F(Browser, FrontEndDeliversDesktopResultsAndFallsBackWhenThePickerFails) {
    ScopedEnv env("KESTREL_UI_BUILTIN_FILE_PICKER", nullptr);
    file_dialog_set_desktop_ops(&kFake);
    // This global flag records a failed desktop picker; it is reset so that earlier tests cannot
    // set it.
    desktop_picker_failed = false;

    // No desktop picker: built-in browser, the failure flag untouched.
    FakePicker::available_result = false;
    FakePicker::calls = 0;
    open_file_dialog(nullptr, request(FILE_DIALOG_OPEN_FILE, {}, dir_));
    EXPECT_TRUE(builtin_picker_state().open);
    EXPECT_EQ(FakePicker::calls, 0);
    EXPECT_FALSE(desktop_picker_failed);
    finish_builtin_picker(nullptr);
    FakePicker::available_result = true;

    // Chosen and cancelled: one call each; empty title and patterns go as null.
    std::vector<std::string> got;
    // A pick and a cancel: an empty title and pattern list reach the picker as null with count 0,
    // and a missing label arrives as null.
    for (int result : {1, 0}) {
        FakePicker::result = result;
        FileDialogRequest r = request(FILE_DIALOG_OPEN_FILE);
        r.on_result = [&](const char* p) { got.push_back(p ? p : "(null)"); };
        open_file_dialog(nullptr, std::move(r));
        EXPECT_TRUE(FakePicker::title_was_null);
        EXPECT_TRUE(FakePicker::patterns_were_null);
        EXPECT_EQ(FakePicker::last_count, 0);
        EXPECT_EQ(FakePicker::label, "(null)");
    }
    EXPECT_EQ(got, (std::vector<std::string>{"/picked/game.bin", "(null)"}));
    // A request without on_result is still sent to the desktop picker; its result is dropped and
    // no built-in browser opens.
    open_file_dialog(nullptr, request(FILE_DIALOG_OPEN_FILE));   // no callable: served, dropped
    EXPECT_FALSE(builtin_picker_state().open);

    // Folder requests ignore patterns on the desktop side.
    FakePicker::result = 1;
    got.clear();
    FileDialogRequest folder = request(FILE_DIALOG_CHOOSE_FOLDER, {"*.bin"});
    folder.title = "Pick";
    folder.on_result = [&](const char* p) { got.push_back(p ? p : "(null)"); };
    open_file_dialog(nullptr, std::move(folder));
    // A count of -1 shows that the folder picker ran, with the patterns left out.
    EXPECT_EQ(FakePicker::last_count, -1);
    EXPECT_EQ(got, (std::vector<std::string>{"/picked"}));

    // The picker fails to run: the same request opens in the built-in
    // browser and the failure is remembered, also after later successes.
    FakePicker::result = -1;
    FileDialogRequest failing = request(FILE_DIALOG_OPEN_FILE, {"*.bin", "*.md"}, dir_);
    failing.title = "Select ROM";
    failing.on_result = [&](const char* p) { got.push_back(p ? p : "(null)"); };
    got.clear();
    // A picker that fails to run reopens the same request in the built-in browser, keeping its
    // title and patterns. The callback runs only when that browser finishes, and here it receives
    // null.
    open_file_dialog(nullptr, std::move(failing));
    EXPECT_TRUE(desktop_picker_failed);
    EXPECT_TRUE(got.empty());
    EXPECT_STREQ(builtin_picker_state().title, "Select ROM");
    EXPECT_EQ(builtin_picker_state().patterns, (std::vector<std::string>{"*.bin", "*.md"}));
    finish_builtin_picker(nullptr);
    EXPECT_EQ(got, (std::vector<std::string>{"(null)"}));
    FakePicker::result = 1;
    open_file_dialog(nullptr, request(FILE_DIALOG_OPEN_FILE));
    // The failure flag stays set after a later successful pick.
    EXPECT_TRUE(desktop_picker_failed);

    // A kind outside the known ones calls no picker and falls back.
    FakePicker::calls = 0;
    // Kind 9 calls no picker and opens the built-in browser; the flag is then cleared because it
    // outlives the test.
    open_file_dialog(nullptr, request(9, {}, dir_));
    EXPECT_EQ(FakePicker::calls, 0);
    EXPECT_TRUE(builtin_picker_state().open);
    desktop_picker_failed = false;
}

TEST_F(Browser, MediaRequestSkipsNullPatternsAndStartsAtTheRomOrTheHint) {
    const char* patterns[] = {"*.bin", nullptr, "*.md"};
    GenesisModel m;
    // An empty title becomes the default, null entries in the pattern array are skipped, and the
    // label is copied as given. A null array with count 2 below gives no patterns.
    FileDialogRequest r = make_media_request(m.get(), "", patterns, 3, "ROMs", false);
    EXPECT_EQ(r.title, "Select game file");
    EXPECT_EQ(r.patterns, (std::vector<std::string>{"*.bin", "*.md"}));
    EXPECT_EQ(r.filter_label, "ROMs");
    EXPECT_TRUE(r.start_path.empty());
    EXPECT_TRUE(make_media_request(nullptr, "T", nullptr, 2, nullptr, true).patterns.empty());

    std::string hint = dir_ + "/hint.bin";
    write_file(hint, "x");
    {
        ScopedEnv env("KESTREL_DISC_HINT", hint.c_str());
        EXPECT_EQ(make_media_request(m.get(), "T", nullptr, 0, nullptr, false).start_path, hint);
    }
    {
        // A hint naming a folder instead of a file is ignored.
        ScopedEnv env("KESTREL_DISC_HINT", dir_.c_str());   // a folder is ignored
        EXPECT_EQ(make_media_request(m.get(), "T", nullptr, 0, nullptr, false).start_path, "");
    }
    std::string rom = dir_ + "/game.bin";
    write_file(rom, "x");
    select_media_file(m.get(), rom.c_str());
    EXPECT_EQ(make_media_request(m.get(), "T", nullptr, 0, nullptr, false).start_path, rom);

    // The ROM request delivers through select_media_file; a cancel keeps the ROM.
    ScopedEnv forced("KESTREL_UI_BUILTIN_FILE_PICKER", "1");
    request_rom_picker(m.get(), "Select ROM", patterns, 3, "ROMs", false);
    ASSERT_TRUE(builtin_picker_state().open);
    EXPECT_EQ(builtin_picker_state().name, rom);
    // A cancel keeps the selected ROM.
    finish_builtin_picker(nullptr);
    EXPECT_STREQ(m->media_path, rom.c_str());
    std::string other = dir_ + "/other.md";
    write_file(other, "x");
    request_rom_picker(m.get(), "Select ROM", patterns, 3, "ROMs", false);
    // A chosen path goes through select_media_file, which sets both the media path and the file
    // name.
    finish_builtin_picker(other.c_str());
    EXPECT_STREQ(m->media_path, other.c_str());
    EXPECT_STREQ(m->media_file_name, "other.md");

    // The BIOS request starts at the stored path even when it is gone.
    std::strcpy(m->settings.bios_path, "/nowhere/bios.bin");
    // An empty title gives the BIOS default, and the stored BIOS path is the start even though it
    // does not exist.
    request_bios_picker(m.get(), "", false);
    EXPECT_STREQ(builtin_picker_state().title, "Select BIOS file");
    EXPECT_EQ(builtin_picker_state().patterns, (std::vector<std::string>{"*.bin", "*.rom"}));
    EXPECT_EQ(builtin_picker_state().filter_label, "BIOS image (.bin .rom)");
    finish_builtin_picker(nullptr);
}

}  // namespace VXM_TEST_FILE
}  // namespace
