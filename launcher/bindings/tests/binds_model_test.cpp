/*
 * Tests binds_load and the binds_store_* and reset calls against a ModelFixture in a ScratchDir.
 * Each test loads first, because later stores write into the config and bindings paths that load
 * was given. The tests check both the model's text fields (hotkey_text, key_text, pad_text) and
 * the files on disk. Several tests reload into a fresh fixture to prove that what was stored is
 * what the next launch shows.
 */
#include "binds.h"

#include "genesis_binds.h"
#include "keybinds.h"
#include "model_fixture.h"
#include "test_support.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
namespace VXM_TEST_FILE {

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// With no config.ini, every hotkey shows its default text, five of them blank, and loading creates
// no file.
TEST(BindsLoad, DefaultHotkeysWithoutConfig) {
    ScratchDir dir;
    ModelFixture m("genesis");
    binds_load(m.get(), dir.path("config.ini").c_str(), dir.path("settings.ini").c_str());
    for (int i = 0; i < BINDS_HOTKEY_COUNT; i++) EXPECT_STREQ(m->hotkey_text[i], BINDS_HOTKEY_DEFAULTS[i]);
    int empty = 0;
    for (int i = 0; i < BINDS_HOTKEY_COUNT; i++) empty += m->hotkey_text[i][0] == '\0';
    EXPECT_EQ(empty, 5);
    EXPECT_STREQ(m->hotkey_text[0], "Alt+Return");
    EXPECT_STREQ(m->hotkey_text[17], "F9");
    EXPECT_FALSE(file_exists(dir.path("config.ini")));  // defaults are display texts only
}

// Exercises the [KeyMap] reader: names match without regard to case or leading spaces, trailing
// "#" comments and ";"/"#" lines are skipped, lines outside the section or in other sections don't
// count, and a header missing its ']' still opens the section.
TEST(BindsLoad, KeyMapReadingRules) {
    ScratchDir dir;
    std::string cfg = dir.path("config.ini");
    write_text(cfg,
               "Reset = Outside\n"
               "[keymap]\r\n"
               "  fullscreen = none # off\n"
               "TURBOTOGGLE = " + std::string(40, 'T') + "\n"
               ";Pause = X\n"
               "# Rewind = Y\n"
               "PauseDimmed\n"
               "DisplayPerf = (UNBOUND)\n"
               "VolumeUp =\n"
               "SolarLive = Ctrl+S\n"
               "SolarLive = Ctrl+T\n"
               "[Other]\n"
               "Reset = Inside other\n"
               "[KeyMap\n"
               "Turbo = Shift+Tab\n");
    ModelFixture m("genesis");
    binds_load(m.get(), cfg.c_str(), dir.path("settings.ini").c_str());
    // "  fullscreen = none # off" is trimmed, matched in lowercase, and stripped of its comment,
    // so it reads as unbound.
    EXPECT_STREQ(m->hotkey_text[0], "(unbound)");
    // The 40-character value is cut to 31 characters, which must be the text field's limit.
    EXPECT_EQ(std::string(m->hotkey_text[17]), std::string(31, 'T'));
    // Neither the Reset line before any section nor the one in [Other] applies, so the default
    // Ctrl+R stays.
    EXPECT_STREQ(m->hotkey_text[1], "Ctrl+R");
    EXPECT_STREQ(m->hotkey_text[2], "Shift+P");
    EXPECT_STREQ(m->hotkey_text[3], "P");
    EXPECT_STREQ(m->hotkey_text[14], "F8");
    // "(UNBOUND)" in capitals counts as unbound, and so does the empty value below.
    EXPECT_STREQ(m->hotkey_text[9], "(unbound)");
    EXPECT_STREQ(m->hotkey_text[7], "(unbound)");
    // Of the two SolarLive lines, the later one wins.
    EXPECT_STREQ(m->hotkey_text[13], "Ctrl+T");
    EXPECT_STREQ(m->hotkey_text[4], "Shift+Tab");  // "[KeyMap" without ']' still names the section
}

// The chord is stored as text in config.ini. A missing [KeyMap] section is appended after a blank
// line, leaving [Video] as it was. Key 0 is written as "None" and shown as "(unbound)".
TEST(BindsHotkeys, StoreWritesChordAndText) {
    ScratchDir dir;
    std::string cfg = dir.path("config.ini");
    write_text(cfg, "[Video]\nscale = 2\n");
    ModelFixture m("genesis");
    binds_load(m.get(), cfg.c_str(), dir.path("settings.ini").c_str());
    binds_store_hotkey(m.get(), 1, SDLK_k, KMOD_LCTRL | KMOD_LSHIFT);
    EXPECT_STREQ(m->hotkey_text[1], "Ctrl+Shift+K");
    binds_store_hotkey(m.get(), 2, 0, 0);
    EXPECT_STREQ(m->hotkey_text[2], "(unbound)");
    EXPECT_EQ(read_text(cfg), "[Video]\nscale = 2\n\n[KeyMap]\nReset = Ctrl+Shift+K\nPause = None\n");
    // 18 is past the last hotkey index (17), and -1 is before the first, so neither changes the
    // file.
    binds_store_hotkey(m.get(), 18, SDLK_a, 0);  // out of range: nothing
    binds_store_hotkey(m.get(), -1, SDLK_a, 0);
    EXPECT_EQ(read_text(cfg), "[Video]\nscale = 2\n\n[KeyMap]\nReset = Ctrl+Shift+K\nPause = None\n");

    ModelFixture again("genesis");
    binds_load(again.get(), cfg.c_str(), dir.path("settings.ini").c_str());
    EXPECT_STREQ(again->hotkey_text[1], "Ctrl+Shift+K");
    EXPECT_STREQ(again->hotkey_text[2], "(unbound)");
}

// Load keeps the last of duplicate lines. The store must change that effective value, or the
// reload below would still show F2.
TEST(BindsHotkeys, CaptureIsWhatTheNextLoadShows) {
    ScratchDir dir;
    std::string cfg = dir.path("config.ini");
    write_text(cfg, "[KeyMap]\nReset = F1\nReset = F2\n");
    ModelFixture m("genesis");
    binds_load(m.get(), cfg.c_str(), dir.path("settings.ini").c_str());
    EXPECT_STREQ(m->hotkey_text[1], "F2");  // the later line wins
    binds_store_hotkey(m.get(), 1, SDLK_F3, 0);
    ModelFixture again("genesis");
    binds_load(again.get(), cfg.c_str(), dir.path("settings.ini").c_str());
    EXPECT_STREQ(again->hotkey_text[1], "F3");
}

// A null config path and an empty bindings path both fall back to files of the default names in
// the working folder, and stores then write back to settings.ini.
TEST(BindsLoad, EmptyPathsMeanWorkingDirectoryFiles) {
    ScratchDir dir;
    write_text(dir.path("settings.ini"), "[input.p1]\nkey.Up = 4\npad.Up = axis:1:-\n");
    write_text(dir.path("config.ini"), "[KeyMap]\nReset = F2\n");
    WorkingDir cwd(dir.dir());
    ModelFixture m("genesis");
    binds_load(m.get(), nullptr, "");
    EXPECT_STREQ(m->key_text[0][0], "A");
    EXPECT_STREQ(m->pad_text[0][0], "lefty-");
    EXPECT_STREQ(m->hotkey_text[1], "F2");
    binds_store_key(m.get(), 1, 1, 5);
    EXPECT_TRUE(contains(read_text(dir.path("settings.ini")), "key.Down = 5\n"));
}

// Every player's key and pad slots 0 to 11 are refreshed over the "keep" fillers. Player 3 has a
// section holding only pad.Start, yet its key slots are all unbound while its pad keeps dpup.
// Players 5 to 8 are fully unbound.
TEST(BindsRefresh, GenesisTextsForEveryPlayer) {
    ScratchDir dir;
    WorkingDir cwd(dir.dir());
    std::string file = dir.path("settings.ini");
    write_text(file, "[input.p1]\nkey.A = 514\nkey.B = 300\n[input.p3]\npad.Start = axis:5:+\n");
    ModelFixture m("genesis");
    for (int p = 0; p < 8; p++)
        for (int s = 0; s < 24; s++) strcpy(m->key_text[p][s], "keep");
    binds_load(m.get(), nullptr, file.c_str());
    EXPECT_STREQ(m->key_text[0][0], "Up");
    EXPECT_STREQ(m->key_text[0][4], "Mouse2");
    EXPECT_STREQ(m->key_text[0][5], "(unbound)");
    EXPECT_STREQ(m->key_text[1][7], "Right Shift");
    EXPECT_STREQ(m->pad_text[1][4], "b");
    for (int s = 0; s < 12; s++) EXPECT_STREQ(m->key_text[2][s], "(unbound)");
    EXPECT_STREQ(m->pad_text[2][0], "dpup");
    EXPECT_STREQ(m->pad_text[2][7], "righttrigger+");
    for (int p = 4; p < 8; p++)
        for (int s = 0; s < 12; s++) {
            EXPECT_STREQ(m->key_text[p][s], "(unbound)");
            EXPECT_STREQ(m->pad_text[p][s], "(unbound)");
        }
    // Slot 12 is past Genesis's twelve slots, so the filler stays.
    EXPECT_STREQ(m->key_text[0][12], "keep");  // slots past the platform's 12 are not touched
}

// Player numbers start at 1. Slot 7 is Start and slot 0 is Up. Pad kind 2 is written as
// "axis:INDEX:SIGN", and kind 0 is written as "none".
TEST(BindsStore, GenesisCaptures) {
    ScratchDir dir;
    WorkingDir cwd(dir.dir());
    std::string file = dir.path("settings.ini");
    ModelFixture m("genesis");
    binds_load(m.get(), nullptr, file.c_str());

    binds_store_key(m.get(), 1, 7, 0);
    EXPECT_STREQ(m->key_text[0][7], "(unbound)");
    std::string text = read_text(file);
    EXPECT_TRUE(contains(text, "[input.p1]\n"));
    EXPECT_TRUE(contains(text, "key.Start = 0\n"));

    binds_store_pad(m.get(), 2, 0, 2, 1, -1);
    EXPECT_STREQ(m->pad_text[1][0], "lefty-");
    text = read_text(file);
    size_t p2 = text.find("[input.p2]\n");
    ASSERT_NE(p2, std::string::npos);
    EXPECT_NE(text.find("pad.Up = axis:1:-\n", p2), std::string::npos);

    binds_store_pad(m.get(), 2, 1, 1, 3, 0);
    EXPECT_STREQ(m->pad_text[1][1], "y");
    binds_store_pad(m.get(), 2, 2, 0, 0, 0);
    EXPECT_STREQ(m->pad_text[1][2], "(unbound)");
    EXPECT_TRUE(contains(read_text(file), "pad.Left = none\n"));
}

// Genesis stores only players 1 and 2 and slots 0 to 11. A null model or a fixture without a
// platform is ignored too, so no file is ever created here.
TEST(BindsStore, GenesisIgnoresPlayersBeyondTwoAndBadSlots) {
    ScratchDir dir;
    WorkingDir cwd(dir.dir());
    std::string file = dir.path("settings.ini");
    ModelFixture m("genesis");
    binds_load(m.get(), nullptr, file.c_str());
    binds_store_key(m.get(), 3, 0, 4);
    binds_store_pad(m.get(), 3, 0, 1, 1, 0);
    binds_reset_defaults(m.get(), 3);
    binds_store_key(m.get(), 0, 0, 4);
    binds_store_key(m.get(), 1, 12, 4);
    binds_store_key(m.get(), 1, -1, 4);
    binds_store_pad(m.get(), 1, 12, 1, 1, 0);
    EXPECT_FALSE(file_exists(file));
    binds_store_key(nullptr, 1, 0, 4);
    ModelFixture none(nullptr);
    binds_store_key(none.get(), 1, 0, 4);
    binds_store_pad(none.get(), 1, 0, 1, 1, 0);
    EXPECT_FALSE(file_exists(file));
}

// Scancode 9 reads "F". After the reset, player 2's defaults are I, K, J, L and button 0 for B.
// The prefix check shows the reset rewrote values in place: player 1 and the device line survive,
// and key.Up becomes 12.
TEST(BindsStore, GenesisResetRestoresOnePlayer) {
    ScratchDir dir;
    WorkingDir cwd(dir.dir());
    std::string file = dir.path("settings.ini");
    write_text(file, "[input.p1]\nkey.Up = 9\n[input.p2]\nkey.Up = 9\npad.B = axis:0:-\ndevice = 1\n");
    ModelFixture m("genesis");
    binds_load(m.get(), nullptr, file.c_str());
    EXPECT_STREQ(m->key_text[1][0], "F");
    binds_reset_defaults(m.get(), 2);
    EXPECT_STREQ(m->key_text[1][0], "I");
    EXPECT_STREQ(m->key_text[1][1], "K");
    EXPECT_STREQ(m->key_text[1][2], "J");
    EXPECT_STREQ(m->key_text[1][3], "L");
    EXPECT_STREQ(m->pad_text[1][5], "a");
    std::string text = read_text(file);
    EXPECT_EQ(text.rfind("[input.p1]\nkey.Up = 9\n[input.p2]\nkey.Up = 12\npad.B = button:0\ndevice = 1\n", 0), 0u)
        << text;
}

// Comparing a fresh load with the live model slot by slot shows that every store kept the file and
// the texts in step.
TEST(BindsStore, CaptureSequenceKeepsFileAndTextsInStep) {
    // A capture session as the editor drives it: several keys, a clear, a pad
    // capture, a reset, then the launcher is opened again.
    ScratchDir dir;
    WorkingDir cwd(dir.dir());
    std::string file = dir.path("settings.ini");
    ModelFixture m("genesis");
    binds_load(m.get(), nullptr, file.c_str());
    binds_store_key(m.get(), 1, 4, SDL_SCANCODE_Q);
    binds_store_key(m.get(), 1, 5, SDL_SCANCODE_W);
    binds_store_key(m.get(), 1, 4, 0);
    // Kind 2, axis 5, positive sign: the right trigger on Start's neighbour slot 6.
    binds_store_pad(m.get(), 1, 6, 2, 5, 1);
    binds_store_key(m.get(), 2, 0, SDL_SCANCODE_UP);
    binds_reset_defaults(m.get(), 2);

    ModelFixture again("genesis");
    binds_load(again.get(), nullptr, file.c_str());
    for (int p = 0; p < 2; p++)
        for (int s = 0; s < 12; s++) {
            EXPECT_STREQ(again->key_text[p][s], m->key_text[p][s]) << p << "/" << s;
            EXPECT_STREQ(again->pad_text[p][s], m->pad_text[p][s]) << p << "/" << s;
        }
    EXPECT_STREQ(again->key_text[0][4], "(unbound)");
    EXPECT_STREQ(again->key_text[0][5], "W");
    EXPECT_STREQ(again->pad_text[0][6], "righttrigger+");
    EXPECT_STREQ(again->key_text[1][0], "I");
}

// keybinds_forget drops state left by earlier tests, so the load writes a fresh keybinds.ini to
// the working folder. GBA's ten slots map onto rows of that file, and slots from 10 upward and
// player 3 keep their fillers.
TEST(BindsOtherPlatforms, GbaUsesTenSlotsOfTheDefaultKeybinds) {
    ScratchDir dir;
    WorkingDir cwd(dir.dir());
    keybinds_forget();
    ModelFixture m("gba");
    for (int p = 0; p < 8; p++)
        for (int s = 0; s < 24; s++) strcpy(m->key_text[p][s], "keep");
    testing::internal::CaptureStdout();
    binds_load(m.get(), nullptr, nullptr);
    EXPECT_TRUE(contains(testing::internal::GetCapturedStdout(), "[Keybinds] Wrote keybinds.ini"));
    EXPECT_STREQ(m->key_text[0][0], "Up");     // slot 0 -> row 8
    EXPECT_STREQ(m->key_text[0][4], "X");      // slot 4 -> row 0 (a)
    EXPECT_STREQ(m->key_text[0][6], "C");      // slot 6 -> row 4 (l)
    EXPECT_STREQ(m->key_text[1][9], "Right Shift");  // slot 9 -> row 7 (select)
    for (int s = 10; s < 24; s++) EXPECT_STREQ(m->key_text[0][s], "keep");
    EXPECT_STREQ(m->key_text[2][0], "keep");

    testing::internal::CaptureStdout();
    // Slot 10 is past GBA's ten slots, so only the second store lands, in row 7, which the file
    // names "select".
    binds_store_key(m.get(), 1, 10, SDL_SCANCODE_B);  // ignored
    binds_store_key(m.get(), 1, 9, SDL_SCANCODE_B);   // row 7
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(keybinds_get_key(1, 7), SDL_SCANCODE_B);
    EXPECT_STREQ(m->key_text[0][9], "B");
    EXPECT_STREQ(m->key_text[0][10], "keep");
    EXPECT_TRUE(contains(read_text(dir.path("keybinds.ini")), "select  = B\n"));
}

}  // namespace VXM_TEST_FILE
}  // namespace
