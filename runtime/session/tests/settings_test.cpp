/*
 * Tests how settings.ini is read into g_settings and g_input_config, how those are written back,
 * and how the menu gets and sets single settings by key. SettingsTest resets the defaults before
 * each test and gives it a temporary folder. Most cases write a file, load it twice and check both
 * the field and the exact stderr text, so a message must appear on the first reading and never on
 * the second. SettingsByKeyTest installs a game descriptor whose widescreen operations record each
 * mode name asked for. Its tests check the by-key calls and settings_apply_video_mode by the names
 * passed on and by the menu's view mode.
 */
#include "runtime/session/settings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "launcher/bindings/genesis_binds.h"
#include "runtime/adapter/game_descriptor.h"
#include "runtime/adapter/widescreen_ops.h"
#include "runtime/exec/glue.h"
#include "runtime/session/input_config.h"
#include "runtime/session/presentation.h"
#include "test_support.h"

using session_test::read_file;
using session_test::TempDir;
using session_test::utf16_text;
using session_test::write_file;

namespace {
namespace VXM_TEST_FILE {

class SettingsTest : public ::testing::Test {
 protected:
  // widescreen_default_parse runs before settings_defaults because the defaults follow the last
  // mode it accepted. Resetting it to "fit" here undoes any earlier test's "off" or "21:9", so
  // every test starts with enabled 1 and aspect 0.
  void SetUp() override {
    widescreen_default_parse("fit");
    settings_defaults();
    input_config_defaults();
  }
  // Always writes the same settings.ini, so each call replaces the previous text. g_settings is
  // not reset between calls within one test, so fields a text does not set keep their values from
  // before.
  int load(const std::string& text) {
    write_file(dir_.file("settings.ini"), text);
    return settings_load(dir_.file("settings.ini").c_str());
  }
  TempDir dir_;
};

// With "fit" the defaults are scale 2, 8 widescreen cells, widescreen on at aspect 0 and a rewind
// depth of 60.
TEST_F(SettingsTest, DefaultsFollowTheGameVideoMode) {
  EXPECT_EQ(g_settings.window_scale, 2);
  EXPECT_EQ(g_settings.widescreen_cells, 8);
  EXPECT_EQ(g_settings.mods_widescreen_enabled, 1);
  EXPECT_EQ(g_settings.mods_widescreen_aspect, 0);
  EXPECT_EQ(g_settings.rewind_depth, 60);
  // A parse only reaches g_settings through the next settings_defaults call. After the refused
  // "5:4" the defaults stay, "21:9" then gives aspect 2, and "off" switches widescreen off.
  EXPECT_EQ(widescreen_default_parse("5:4"), 0);  // refused, defaults stay
  settings_defaults();
  EXPECT_EQ(g_settings.mods_widescreen_enabled, 1);
  EXPECT_EQ(widescreen_default_parse("21:9"), 1);
  settings_defaults();
  EXPECT_EQ(g_settings.mods_widescreen_aspect, 2);
  EXPECT_EQ(widescreen_default_parse("off"), 1);
  settings_defaults();
  EXPECT_EQ(g_settings.mods_widescreen_enabled, 0);
}

TEST_F(SettingsTest, MissingFileKeepsDefaults) {
  // A missing file returns 0 and leaves every default, for example volume 100.
  EXPECT_EQ(settings_load(dir_.file("absent.ini").c_str()), 0);
  EXPECT_EQ(g_settings.volume, 100);
}

TEST_F(SettingsTest, ClampsAndLenientValues) {
  // Fullscreen 7 is held at 2 while reading. window_scale keeps its default because the file does
  // not name it.
  ASSERT_EQ(load("[video]\nfullscreen = 7\n"), 1);
  EXPECT_EQ(g_settings.fullscreen, 2);
  EXPECT_EQ(g_settings.window_scale, 2);

  // An aspect that is no known name reads as fit (0), and an enabled value of 2 reads as 0.
  ASSERT_EQ(load("[mods.widescreen]\naspect = 4:3\nenabled = 2\n"), 1);
  EXPECT_EQ(g_settings.mods_widescreen_aspect, 0);
  EXPECT_EQ(g_settings.mods_widescreen_enabled, 0);

  // Rewind's enabled 5 reads as 1 and an unreadable depth as 0. Volume -3 is kept as written,
  // since range limits are applied where a value is used, not here.
  ASSERT_EQ(load("[rewind]\nenabled = 5\ndepth = abc\n[audio]\nvolume =  -3 ; comment\n"), 1);
  EXPECT_EQ(g_settings.rewind_enabled, 1);
  EXPECT_EQ(g_settings.rewind_depth, 0);
  EXPECT_EQ(g_settings.volume, -3);
}

TEST_F(SettingsTest, LongLinesAreSkippedWhole) {
  // The tail of a 511-character comment or value is no setting of its own.
  // A long comment is a comment; a long line of anything else is named.
  testing::internal::CaptureStderr();
  ASSERT_EQ(load("[mods.widescreen]\n# " + std::string(509, 'x') + "enabled = 0\n"
                 "[input.p1]\n; " + std::string(600, 'y') + "\n[input.p2]\ndeadzone = 7\n"
                 "[audio]\nvolume = 40" + std::string(600, ' ') + "\nvolume = 60\n"
                 "[video]\nwindow_scale = 3 " + std::string(494, '-') + "window_scale = 5\n"),
            1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(g_settings.mods_widescreen_enabled, 1);
  // Player 1's long comment does not swallow the "[input.p2]" header after it: p1 keeps the
  // default 25 and p2 gets 7.
  EXPECT_EQ(g_input_config[0].deadzone, 25);
  EXPECT_EQ(g_input_config[1].deadzone, 7);
  EXPECT_EQ(g_settings.volume, 60);
  EXPECT_EQ(g_settings.window_scale, 2);
  const std::string path = dir_.file("settings.ini");
  EXPECT_EQ(err, "[config] " + path + " line 8: longer than 511 characters; skipped\n"
                 "[config] " + path + " line 11: longer than 511 characters; skipped\n");
}

// A value that is not what its key takes reads as the Part's lenient format
// has it (0, fit, none), and the line is named once in the run, however often
// the file is read; a byte-order mark at the start is no part of the first
// line.
TEST_F(SettingsTest, ValuesNotUnderstoodAreNamedOnce) {
  // field is a pointer to a member, so one loop can check whichever RuntimeSettings field a case
  // is about through g_settings.*c.field.
  struct Case {
    const char* name;
    std::string text;
    const char* said;  // after "[config] <path> ", or "" for nothing
    int32_t RuntimeSettings::*field;
    int32_t value;
  } cases[] = {
      {"fullscreen", "[video]\nfullscreen = true\n", "line 2: fullscreen is not a number; read as 0\n",
       &RuntimeSettings::fullscreen, 0},
      {"enabled", "# mine\n\n[mods.widescreen]\nenabled = yes\n", "line 4: enabled is not a number; read as 0\n",
       &RuntimeSettings::mods_widescreen_enabled, 0},
      {"empty", "[rewind]\ndepth =\n", "line 2: depth is not a number; read as 0, outside 4 to 240; used as 4\n",
       &RuntimeSettings::rewind_depth, 0},
      {"aspect", "[mods.widescreen]\naspect = 4:3\n",
       "line 2: aspect is not fit, adaptive, 16:9, 21:9 or 32:9; read as fit\n",
       &RuntimeSettings::mods_widescreen_aspect, 0},
      // Past 32 bits a number is held at the nearest end, not wrapped.
      {"past 32 bits", "[video]\nwidescreen_cells = 4294967340\n",
       "line 2: widescreen_cells is out of range; read as 2147483647\n", &RuntimeSettings::widescreen_cells, INT32_MAX},
      {"below 32 bits", "[video]\nwidescreen_cells = -99999999999999999999\n",
       "line 2: widescreen_cells is out of range; read as -2147483648\n", &RuntimeSettings::widescreen_cells,
       INT32_MIN},
      // What the reader takes says nothing.
      {"comment after a number", "[video]\nwidescreen_cells =  -3 ; narrower\n", "", &RuntimeSettings::widescreen_cells,
       -3},
      {"comment without a blank", "[audio]\nvolume = 30;quieter\n", "", &RuntimeSettings::volume, 30},
      {"not ours", "fullscreen = true\n[other]\nvolume = loud\n[video]\nsize = big\n", "",
       &RuntimeSettings::volume, 100},
      {"byte-order mark", "\xEF\xBB\xBF[video]\nwindow_scale = 3\n", "", &RuntimeSettings::window_scale, 3},
      {"byte-order mark, CRLF", "\xEF\xBB\xBF[audio]\r\nvolume = 7\r\n", "", &RuntimeSettings::volume, 7},
      {"lone CR", "[video]\rwindow_scale = 3\r", "", &RuntimeSettings::window_scale, 3},
      {"byte-order mark, lone CR", "\xEF\xBB\xBF[audio]\rvolume = 7\r", "", &RuntimeSettings::volume, 7},
  };
  // Each case gets its own file named after the case. Reading it twice shows that the second
  // reading says nothing but still gives the same value. Only settings_defaults is reset here,
  // because these cases check RuntimeSettings fields only.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_defaults();
    const std::string path = dir_.file(std::string(c.name) + ".ini");
    write_file(path, c.text);
    for (int read = 0; read < 2; ++read) {
      testing::internal::CaptureStderr();
      ASSERT_EQ(settings_load(path.c_str()), 1);
      const std::string err = testing::internal::GetCapturedStderr();
      // The expected text is the "[config] <path> " prefix plus said. It is expected only on the
      // first reading and only when said is not empty.
      EXPECT_EQ(err, read == 0 && c.said[0] ? "[config] " + path + " " + c.said : "") << read;
      EXPECT_EQ(g_settings.*c.field, c.value);
    }
  }

  // Bindings: a pad value that is no binding is none; a key that is no
  // number is scancode 0.
  const std::string path = dir_.file("input.ini");
  write_file(path, "\xEF\xBB\xBF[input.p1]\npad.Up = hat:0\npad.Down = button:x\npad.Left = none\nkey.A = space\n");
  testing::internal::CaptureStderr();
  ASSERT_EQ(settings_load(path.c_str()), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err, "[config] " + path + " line 2: pad.Up is not button:N, axis:N:+, axis:N:- or none; read as none\n"
                 "[config] " + path + " line 3: pad.Down is not button:N, axis:N:+, axis:N:- or none; read as none\n"
                 "[config] " + path + " line 5: key.A is not a number; read as 0\n");
  EXPECT_EQ(g_input_config[0].pad_bindings[0].kind, PAD_BIND_NONE);
  EXPECT_EQ(g_input_config[0].keys[4], 0);

  // A file of nothing but such lines: a few are named, the rest counted.
  std::string many = "[video]\n";
  for (int i = 0; i < 20; ++i) many += "window_scale = big\n";
  const std::string many_path = dir_.file("many.ini");
  write_file(many_path, many);
  testing::internal::CaptureStderr();
  ASSERT_EQ(settings_load(many_path.c_str()), 1);
  err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(many_path + " line 9: window_scale is not a number"), std::string::npos) << err;
  EXPECT_EQ(err.find(many_path + " line 10:"), std::string::npos) << err;
  EXPECT_NE(err.find("[config] " + many_path + ": 12 more lines not understood\n"), std::string::npos) << err;
}

// What the reader takes other than as written, or passes over, is named
// too (file, line, key), once per reading; the values taken stay those of
// the lenient reading, and one out of the range its user takes is kept as
// read, with what it is used as.
TEST_F(SettingsTest, ContentNotTakenAsWrittenIsNamed) {
  // field points straight at a global int32_t, so a case can check into g_input_config's arrays as
  // well as g_settings. The expected values show the rule: fullscreen and enabled are changed
  // while reading ("read as"), while out-of-range scales, volumes, depths, dead zones, key codes
  // and pad types are stored as written and only the message says what is used.
  struct Case {
    const char* name;
    const char* text;
    const char* said;  // after "[config] <path> ", or "" for nothing
    const int32_t* field;
    int32_t value;
  } const cases[] = {
      {"key in another case", "[video]\nWINDOW_SCALE = 3\n",
       "line 2: WINDOW_SCALE is not window_scale (names are compared in their case); ignored\n",
       &g_settings.window_scale, 2},
      {"button in another case", "[input.p1]\nkey.start = 44\n",
       "line 2: key.start is not key.Start (names are compared in their case); ignored\n", &g_input_config[0].keys[7],
       40},
      {"section in another case", "[VIDEO]\nwindow_scale = 3\n",
       "line 1: [VIDEO] is not [video] (names are compared in their case); its keys are ignored\n",
       &g_settings.window_scale, 2},
      {"player section in another case", "[Input.P2]\ndeadzone = 7\n",
       "line 1: [Input.P2] is not [input.p2] (names are compared in their case); its keys are ignored\n",
       &g_input_config[1].deadzone, 25},
      // A '[' line without ']' changes nothing: the section before it goes on.
      {"header without its bracket", "[video]\n[audio\nwindow_scale = 3\n",
       "line 2: a section header without ']'; ignored\n", &g_settings.window_scale, 3},
      {"line without '='", "[video]\nwindow_scale 3\n", "line 2: neither a [section] header nor key = value; skipped\n",
       &g_settings.window_scale, 2},
      {"fraction", "[video]\nwindow_scale = 2.9\n", "line 2: window_scale is not a whole number; read as 2\n",
       &g_settings.window_scale, 2},
      {"letters after the number", "[audio]\nvolume = 50abc\n", "line 2: volume is not a whole number; read as 50\n",
       &g_settings.volume, 50},
      {"plus sign", "[audio]\nvolume = +50\n", "line 2: volume is not a whole number; read as 50\n", &g_settings.volume,
       50},
      {"hexadecimal", "[rewind]\ndepth = 0x10\n",
       "line 2: depth is not a whole number; read as 0, outside 4 to 240; used as 4\n", &g_settings.rewind_depth, 0},
      {"window scale above", "[video]\nwindow_scale = 1000\n", "line 2: window_scale is 1000, outside 1 to 8; used as 8\n",
       &g_settings.window_scale, 1000},
      {"window scale below", "[video]\nwindow_scale = 0\n", "line 2: window_scale is 0, outside 1 to 8; used as 1\n",
       &g_settings.window_scale, 0},
      {"volume", "[audio]\nvolume = 500\n", "line 2: volume is 500, outside 0 to 100; used as 100\n", &g_settings.volume,
       500},
      {"rewind depth", "[rewind]\ndepth = 100000\n", "line 2: depth is 100000, outside 4 to 240; used as 240\n",
       &g_settings.rewind_depth, 100000},
      {"rewind interval", "[rewind]\ninterval = -3\n", "line 2: interval is -3, outside 1 to 60; used as 1\n",
       &g_settings.rewind_interval, -3},
      {"fullscreen", "[video]\nfullscreen = 7\n", "line 2: fullscreen is 7, outside 0 to 2; read as 2\n",
       &g_settings.fullscreen, 2},
      {"mod switch", "[mods.widescreen]\nenabled = 2\n", "line 2: enabled is 2, outside 0 to 1; read as 0\n",
       &g_settings.mods_widescreen_enabled, 0},
      {"dead zone", "[input.p2]\ndeadzone = 150\n", "line 2: deadzone is 150, outside 0 to 100; used as 100\n",
       &g_input_config[1].deadzone, 150},
      // However the number was read, the line names what is used.
      {"dead zone with letters", "[input.p2]\ndeadzone = 101abc\n",
       "line 2: deadzone is not a whole number; read as 101, outside 0 to 100; used as 100\n",
       &g_input_config[1].deadzone, 101},
      {"interval past 32 bits", "[rewind]\ninterval = 99999999999999999999 ; slow\n",
       "line 2: interval is 99999999999999999999, outside 1 to 60; used as 60\n", &g_settings.rewind_interval,
       INT32_MAX},
      {"window scale past 32 bits", "[video]\nwindow_scale = 99999999999\n",
       "line 2: window_scale is 99999999999, outside 1 to 8; used as 8\n", &g_settings.window_scale, INT32_MAX},
      {"volume below 32 bits", "[audio]\nvolume = -99999999999999999999\n",
       "line 2: volume is -99999999999999999999, outside 0 to 100; used as 0\n", &g_settings.volume, INT32_MIN},
      {"key code with letters", "[input.p1]\nkey.A = 600x\n",
       "line 2: key.A is not a whole number; read as 600, outside 0 to 511; no key\n", &g_input_config[0].keys[4], 600},
      {"pad type", "[input.p1]\npad_type = 2\n", "line 2: pad_type is 2, outside 0 to 1; used as 0, three buttons\n",
       &g_input_config[0].pad_type, 2},
      {"key code", "[input.p1]\nkey.A = 600\n", "line 2: key.A is 600, outside 0 to 511; no key\n",
       &g_input_config[0].keys[4], 600},
      {"button binding with more", "[input.p1]\npad.A = button:3x\n",
       "line 2: pad.A is not button:N, axis:N:+, axis:N:- or none; read as button:3\n",
       &g_input_config[0].pad_bindings[4].index, 3},
      {"axis binding with another sign", "[input.p1]\npad.A = axis:2:up\n",
       "line 2: pad.A is not button:N, axis:N:+, axis:N:- or none; read as axis:2:+\n",
       &g_input_config[0].pad_bindings[4].index, 2},
      // As the program writes them: nothing is said.
      {"written form", "[input.p1]\npad.A = axis:2:-\npad_type = 1      ; 0 = 3-button\nkey.A = 0\n", "",
       &g_input_config[0].pad_bindings[4].sign, -1},
      {"unknown key", "[video]\nscale = 3\n", "", &g_settings.window_scale, 2},
  };
  // Both defaults are reset because the cases check settings and player fields. This way a value
  // left by an earlier case cannot pass for a default, such as key 7 (Start) = 40 or dead zone 25.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings_defaults();
    input_config_defaults();
    const std::string path = dir_.file(std::string(c.name) + ".ini");
    write_file(path, c.text);
    for (int read = 0; read < 2; ++read) {
      testing::internal::CaptureStderr();
      ASSERT_EQ(settings_load(path.c_str()), 1);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), read == 0 && c.said[0] ? "[config] " + path + " " + c.said : "")
          << read;
      EXPECT_EQ(*c.field, c.value);
    }
  }
}

// A settings.ini saved as UTF-16, or with a second byte-order mark, is none
// of its lines: it is refused whole with one line naming the file and what
// it is, once however often it is read, and the defaults stand. Written over
// later, it is kept aside first.
TEST_F(SettingsTest, FilesNotInUtf8AreRefusedWholeAndKept) {
  // This is a valid settings text. Only its encoding, or the second mark, gets the file refused,
  // which the unchanged window_scale of 2 then shows.
  const std::string settings = "[video]\nwindow_scale = 3\n";
  struct Case {
    const char* name;
    std::string text;
    const char* said;  // after "[config] <path>: "
  } const cases[] = {
      {"utf16le", utf16_text(settings),
       "it is UTF-16 text (it starts with the byte-order mark FF FE), not UTF-8; not read"},
      {"utf16be", utf16_text(settings, true),
       "it is UTF-16 text (it starts with the byte-order mark FE FF), not UTF-8; not read"},
      {"two_marks", "\xEF\xBB\xBF\xEF\xBB\xBFwindow_scale = 3\n[video]\nwindow_scale = 3\n",
       "it starts with two byte-order marks (EF BB BF, then EF BB BF), not plain UTF-8 text; not read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.file(std::string(c.name) + ".ini");
    write_file(path, c.text);
    // Defaults are reset inside the loop so the second reading must also leave window_scale at 2
    // by itself.
    for (int read = 0; read < 2; ++read) {
      settings_defaults();
      testing::internal::CaptureStderr();
      EXPECT_EQ(settings_load(path.c_str()), 0);
      EXPECT_EQ(testing::internal::GetCapturedStderr(), read == 0 ? "[config] " + path + ": " + c.said + "\n" : "")
          << read;
      EXPECT_EQ(g_settings.window_scale, 2);
    }
    testing::internal::CaptureStderr();
    // The save succeeds and first moves the refused file aside to .bak, keeping its bytes exactly
    // as written.
    ASSERT_EQ(settings_save(path.c_str()), 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "[config] " + path + " could not be read as settings; kept it as " + path + ".bak\n");
    EXPECT_EQ(read_file(path + ".bak"), c.text);
  }
}

TEST_F(SettingsTest, UnparsedFileIsKeptBeforeItIsWrittenOver) {
  const std::string path = dir_.file("settings.ini");
  // Ours (and anything that reads as settings) is simply replaced.
  write_file(path, "# mine\n[video]\nwindow_scale = 3\n\n[other]\nkey=1\n");
  ASSERT_EQ(settings_save(path.c_str()), 1);
  EXPECT_FALSE(std::filesystem::exists(path + ".bak"));

  // So is one that starts with a byte-order mark.
  write_file(path, "\xEF\xBB\xBF[video]\nwindow_scale = 3\n");
  ASSERT_EQ(settings_save(path.c_str()), 1);
  EXPECT_FALSE(std::filesystem::exists(path + ".bak"));

  // These texts are not read as settings: markup, a first header with no ']', and a line over 511
  // characters. Each save must keep a backup first.
  const std::string texts[] = {
      "<html>not settings</html>\n",
      "[video\nwindow_scale = 3\n",
      "[video]\nwindow_scale = 3\nvolume" + std::string(600, ' ') + "= 3\n",
  };
  // Earlier backups are still there, so each save takes the next free name: .bak, then .bak1, then
  // .bak2.
  const char* backups[] = {".bak", ".bak1", ".bak2"};
  for (int i = 0; i < 3; ++i) {
    write_file(path, texts[i]);
    testing::internal::CaptureStderr();
    ASSERT_EQ(settings_save(path.c_str()), 1);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("could not be read as settings; kept it as " + path + backups[i]), std::string::npos) << err;
    EXPECT_EQ(read_file(path + backups[i]), texts[i]);
    // The file is then replaced by the program's own text, which always starts with its header
    // comment.
    EXPECT_EQ(read_file(path).rfind("# tessary launcher settings.", 0), 0u);
  }
}

TEST_F(SettingsTest, InputSectionsAndIgnoredLines) {
  // volume = 5 comes before any section and is ignored. Under [input.p1], pad.Down "axis:1" has no
  // sign and becomes +1, "hat:0" becomes none, and key.Jump is no button, so only key.A = 44
  // lands. [input.p7] is no player's section, and the "[broken" line keeps it current, so deadzone
  // = 9 reaches no player.
  ASSERT_EQ(load("volume = 5\n"          // before any section: ignored
                 "[input.p1]\n"
                 "device = 2        ; 0 none, 1 keyboard\n"
                 "pad.Up = axis:1:-\n"
                 "pad.Down = axis:1\n"
                 "pad.Left = hat:0\n"
                 "key.Jump = 44\n"
                 "key.A = 44\n"
                 "[input.p7]\n"
                 "device = 1\n"
                 "[broken\n"
                 "deadzone = 9\n"),
            1);
  EXPECT_EQ(g_settings.volume, 100);
  const PlayerInputConfig& p1 = g_input_config[0];
  EXPECT_EQ(p1.device, 2);
  EXPECT_EQ(p1.pad_bindings[0].kind, PAD_BIND_AXIS);
  EXPECT_EQ(p1.pad_bindings[0].index, 1);
  EXPECT_EQ(p1.pad_bindings[0].sign, -1);
  EXPECT_EQ(p1.pad_bindings[1].sign, 1);
  EXPECT_EQ(p1.pad_bindings[2].kind, PAD_BIND_NONE);
  EXPECT_EQ(p1.keys[4], 44);
  EXPECT_EQ(p1.deadzone, 25);  // under [input.p7] ("[broken" changes nothing)
  // Players 2 to 6 must not get the "device = 1" from the [input.p7] section.
  for (int p = 1; p < 6; ++p) EXPECT_NE(g_input_config[p].device, 1);
}

// The launcher rewrites a player's keys in place; what it writes is what the
// session reads, also where the file repeats the player's section or breaks
// it with a '[' line that has no ']'.
TEST_F(SettingsTest, LauncherBindingEditIsWhatTheSessionReads) {
  // The first file repeats player 1's section. The second breaks it with "[input.p1 ", which has
  // no ']' and so changes no section.
  const char* files[] = {
      "[input.p1]\nkey.Start = 40\n\n[input.p1]\nkey.Start = 40\n",
      "[input.p1]\nkey.Start = 40\n[input.p1 \nkey.Start = 40\n",
  };
  const std::string path = dir_.file("settings.ini");
  for (const char* text : files) {
    write_file(path, text);
    // Resets the launcher's bindings for the file and saves them for player 0, then has the
    // launcher set button 7 (Start) to key 44 in place. The session's reading must then show 44,
    // whichever line was edited.
    genesis_binds_defaults(path.c_str());
    ASSERT_TRUE(genesis_binds_save(path.c_str(), 0)) << text;
    genesis_binds_set_key(path.c_str(), 0, 7, 44);
    input_config_defaults();
    ASSERT_EQ(settings_load(path.c_str()), 1);
    EXPECT_EQ(g_input_config[0].keys[7], 44) << text;
  }
}

TEST_F(SettingsTest, WriteThenReadReproducesEverything) {
  // Fills every RuntimeSettings field by position so the round trip covers all of them. The mods
  // aspect of 3 is written as 32:9.
  g_settings = RuntimeSettings{3, 1, 1, 1, 12, 1, 3, 55, 1, 0, 100, 9};
  g_input_config[2].device = 3;
  g_input_config[2].pad_type = 1;
  g_input_config[2].keys[7] = 300;
  // A zero sign is written as "+". The expected copy gets +1 at 554 so the byte comparison matches
  // what is read back.
  g_input_config[2].pad_bindings[5] = {PAD_BIND_AXIS, 4, 0};  // sign 0 comes back as +1
  g_input_config[3].pad_bindings[0] = {PAD_BIND_NONE, 0, 0};
  RuntimeSettings written = g_settings;
  PlayerInputConfig cfg[INPUT_PLAYERS];
  memcpy(cfg, g_input_config, sizeof cfg);
  cfg[2].pad_bindings[5].sign = 1;

  std::string path = dir_.file("settings.ini");
  ASSERT_EQ(settings_save(path.c_str()), 1);
  std::string text = read_file(path);
  // The saved text starts with the header, gives device's help comment, and writes pad_bindings[5]
  // as pad.B with its sign.
  EXPECT_EQ(text.rfind("# tessary launcher settings. Edited by the launcher;\n", 0), 0u);
  EXPECT_NE(text.find("device = 3        ; 0 none, 1 keyboard, 2 gamepad, 3 both\n"), std::string::npos);
  EXPECT_NE(text.find("pad.B = axis:4:+\n"), std::string::npos);
  EXPECT_NE(text.find("[mods.widescreen]\nenabled = 1\naspect = 32:9\n"), std::string::npos);

  settings_defaults();
  input_config_defaults();
  ASSERT_EQ(settings_load(path.c_str()), 1);
  // Compared byte for byte: each field that was written must come back with exactly that value.
  EXPECT_EQ(memcmp(&g_settings, &written, sizeof written), 0);
  EXPECT_EQ(memcmp(g_input_config, cfg, sizeof cfg), 0);
}

TEST_F(SettingsTest, UnwritableFileFails) {
  // A path inside a folder that does not exist cannot be written, and the save returns 0.
  EXPECT_EQ(settings_save((dir_.path() + "/no/such/dir/settings.ini").c_str()), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

namespace {
namespace VXM_TEST_FILE {

// A widescreen stand-in that records what the settings asked of it (and
// refuses a name it does not know, as the game does).
std::vector<std::string> g_modes;
// Refuses "stage", returning 0 and recording nothing. Every other name is recorded and accepted.
int fake_set_mode(const char* name) {
  if (!strcmp(name, "stage")) return 0;
  g_modes.push_back(name);
  return 1;
}
// Widescreen counts as on when a name was recorded and the last one is not "off"; then both
// members are 1, and otherwise both are 0.
WidescreenMode fake_get_mode() {
  bool on = !g_modes.empty() && g_modes.back() != "off";
  return {on ? 1 : 0, on ? 1u : 0u};
}
// Only set and get are given. The other three operations are null.
const WidescreenOps FAKE_OPS = {fake_set_mode, fake_get_mode, nullptr, nullptr, nullptr};

class SettingsByKeyTest : public SettingsTest {
 protected:
  // Each test starts with an empty record and a fresh descriptor holding the fake operations.
  // TearDown removes the descriptor so no later test sees it.
  void SetUp() override {
    SettingsTest::SetUp();
    g_modes.clear();
    descriptor_ = GameDescriptor{};
    descriptor_.widescreen_ops = &FAKE_OPS;
    exec_set_game_descriptor(&descriptor_);
  }
  void TearDown() override { exec_set_game_descriptor(nullptr); }
  GameDescriptor descriptor_{};
  // The menu context passed to the by-key calls; view_mode is read back from it.
  MenuHostContext ctx_{};
};

TEST_F(SettingsByKeyTest, SlotAndAspectRanges) {
  struct Case {
    const char* key;
    int32_t value;
    int result;
  } cases[] = {{"states.slot", 0, 0},  {"states.slot", 10, 0}, {"states.slot", 9, 1},
               {"mods.widescreen.aspect", 4, 0}, {"mods.widescreen.aspect", -1, 0},
               {"mods.widescreen.other", 1, 0},  {"no.such.key", 1, 0}};
  // Slot 0 and slot 10 are refused and 9 is taken. Aspects 4 and -1 are refused, and so are keys
  // that name nothing.
  for (const Case& c : cases) EXPECT_EQ(settings_set_key(&ctx_, c.key, c.value), c.result) << c.key << " " << c.value;
  int32_t v = 0;
  ASSERT_EQ(settings_get_key(&ctx_, "states.slot", &v), 1);
  EXPECT_EQ(v, 9);
  EXPECT_EQ(settings_get_key(&ctx_, "no.such.key", &v), 0);
}

TEST_F(SettingsByKeyTest, AspectChangesGoThroughTheModeOperation) {
  g_settings.mods_widescreen_enabled = 1;
  // With widescreen on, aspect 3 passes "32:9" on. Switching off passes "off", and an aspect
  // change while off passes "off" again but still stores the aspect.
  ASSERT_EQ(settings_set_key(&ctx_, "mods.widescreen.aspect", 3), 1);
  EXPECT_EQ(g_settings.mods_widescreen_aspect, 3);
  ASSERT_EQ(settings_set_key(&ctx_, "mods.widescreen.enabled", 0), 1);
  ASSERT_EQ(settings_set_key(&ctx_, "mods.widescreen.aspect", 1), 1);
  EXPECT_EQ(g_modes, (std::vector<std::string>{"32:9", "off", "off"}));
  int32_t on = -1;
  ASSERT_EQ(settings_get_key(&ctx_, "mods.widescreen.enabled", &on), 1);
  EXPECT_EQ(on, 0);
  // The menu's view mode: 2 is the fitted widescreen, 1 the classic request.
  ASSERT_EQ(settings_set_key(&ctx_, "display.view_mode", 2), 1);
  EXPECT_EQ(g_modes.back(), "fit");
  EXPECT_EQ(ctx_.view_mode, 2);
  ASSERT_EQ(settings_set_key(&ctx_, "display.view_mode", 1), 1);
  EXPECT_EQ(g_modes.back(), "off");
  EXPECT_EQ(g_classic_widescreen, 1);
}

// A video mode applied from outside the menu: what it may refuse, the window
// size it sets, and the menu's view mode following the game's widescreen mode.
TEST_F(SettingsByKeyTest, ApplyVideoModeSetsTheViewMode) {
  // SDL's dummy driver lets a hidden 640x448 window and a software renderer exist without a
  // display.
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("t", 0, 0, 640, 448, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(renderer, nullptr) << SDL_GetError();
  // After presentation_reset only the window is set, so the first apply finds no renderer and is
  // refused.
  presentation_reset();
  g_present.window = window;
  ctx_ = MenuHostContext{window, renderer, 1};
  settings_set_menu_host(&ctx_);

  // No renderer yet: refused, nothing changes.
  g_classic_widescreen = 1;
  EXPECT_EQ(settings_apply_video_mode("fit", 0, 0), 0);
  EXPECT_TRUE(g_modes.empty());
  EXPECT_EQ(ctx_.view_mode, 1);
  g_present.renderer = renderer;

  struct Case {
    const char* name;
    int width, height;
    int result;
    int32_t view_mode;      // the menu's view mode after the call
    int window_w, window_h;  // the window after the call
  } cases[] = {
      {"fit", 0, 0, 1, 2, 640, 448},      // the fitted widescreen: view 2, the size kept
      {"off", 1280, 896, 1, 0, 1280, 896},  // the console's picture: view 0, the new size
      {nullptr, 796, 448, 1, 0, 796, 448},  // no name: the mode as it is
      {"16:9", 0, 0, 1, 2, 796, 448},
      {"", 640, 448, 1, 2, 640, 448},
      {"stage", 0, 0, 0, 2, 640, 448},  // refused by the game
      {"off", 640, 0, 0, 2, 640, 448},  // one side 0
      {"off", 65536, 448, 0, 2, 640, 448},
      {"off", 640, 65536, 0, 2, 640, 448},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name ? c.name : "(null)") + " " + std::to_string(c.width) + "x" +
                 std::to_string(c.height));
    // Set to 1 before each call, so 688 shows that every accepted call clears it and every refused
    // call leaves it.
    g_classic_widescreen = 1;
    EXPECT_EQ(settings_apply_video_mode(c.name, c.width, c.height), c.result);
    EXPECT_EQ(ctx_.view_mode, c.view_mode);
    EXPECT_EQ(g_classic_widescreen, c.result ? 0 : 1);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, c.window_w);
    EXPECT_EQ(h, c.window_h);
  }
  // The menu reads the view mode it now holds.
  int32_t view = -1;
  // The last accepted call, with "", left widescreen on, so the menu reads view mode 2.
  ASSERT_EQ(settings_get_key(&ctx_, "display.view_mode", &view), 1);
  EXPECT_EQ(view, 2);

  // The menu host and presentation are cleared before the renderer and window they point to are
  // destroyed.
  settings_set_menu_host(nullptr);
  presentation_reset();
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
}

TEST_F(SettingsByKeyTest, WithoutWidescreenTheModKeysAreRefused) {
  // SetUp installed descriptor_'s address, so clearing its widescreen operations here takes the
  // mod keys away. Reads and writes of them are refused, while other keys such as audio.volume
  // still work.
  descriptor_.widescreen_ops = nullptr;
  int32_t v = 0;
  EXPECT_EQ(settings_get_key(&ctx_, "mods.widescreen.enabled", &v), 0);
  EXPECT_EQ(settings_set_key(&ctx_, "mods.widescreen.aspect", 1), 0);
  EXPECT_EQ(settings_set_key(&ctx_, "audio.volume", 40), 1);
  EXPECT_EQ(g_settings.volume, 40);
}

}  // namespace VXM_TEST_FILE
}  // namespace
