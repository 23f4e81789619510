#include "runtime/session/settings.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/session/input_config.h"
#include "test_support.h"

using session_test::read_file;
using session_test::TempDir;
using session_test::write_file;

namespace {

class SettingsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    widescreen_default_parse("fit");
    settings_defaults();
    input_config_defaults();
  }
  int load(const std::string& text) {
    write_file(dir_.file("settings.ini"), text);
    return settings_load(dir_.file("settings.ini").c_str());
  }
  TempDir dir_;
};

TEST_F(SettingsTest, DefaultsFollowTheGameVideoMode) {
  EXPECT_EQ(g_settings.window_scale, 2);
  EXPECT_EQ(g_settings.widescreen_cells, 8);
  EXPECT_EQ(g_settings.mods_widescreen_enabled, 1);
  EXPECT_EQ(g_settings.mods_widescreen_aspect, 0);
  EXPECT_EQ(g_settings.rewind_depth, 60);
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
  EXPECT_EQ(settings_load(dir_.file("absent.ini").c_str()), 0);
  EXPECT_EQ(g_settings.volume, 100);
}

TEST_F(SettingsTest, ClampsAndLenientValues) {
  ASSERT_EQ(load("[video]\nfullscreen = 7\n"), 1);
  EXPECT_EQ(g_settings.fullscreen, 2);
  EXPECT_EQ(g_settings.window_scale, 2);

  ASSERT_EQ(load("[mods.widescreen]\naspect = 4:3\nenabled = 2\n"), 1);
  EXPECT_EQ(g_settings.mods_widescreen_aspect, 0);
  EXPECT_EQ(g_settings.mods_widescreen_enabled, 0);

  ASSERT_EQ(load("[rewind]\nenabled = 5\ndepth = abc\n[audio]\nvolume =  -3 ; comment\n"), 1);
  EXPECT_EQ(g_settings.rewind_enabled, 1);
  EXPECT_EQ(g_settings.rewind_depth, 0);
  EXPECT_EQ(g_settings.volume, -3);
}

TEST_F(SettingsTest, InputSectionsAndIgnoredLines) {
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
  for (int p = 1; p < 6; ++p) EXPECT_NE(g_input_config[p].device, 1);
}

TEST_F(SettingsTest, WriteThenReadReproducesEverything) {
  g_settings = RuntimeSettings{3, 1, 1, 1, 12, 1, 3, 55, 1, 0, 100, 9};
  g_input_config[2].device = 3;
  g_input_config[2].pad_type = 1;
  g_input_config[2].keys[7] = 300;
  g_input_config[2].pad_bindings[5] = {PAD_BIND_AXIS, 4, 0};  // sign 0 comes back as +1
  g_input_config[3].pad_bindings[0] = {PAD_BIND_NONE, 0, 0};
  RuntimeSettings written = g_settings;
  PlayerInputConfig cfg[INPUT_PLAYERS];
  memcpy(cfg, g_input_config, sizeof cfg);
  cfg[2].pad_bindings[5].sign = 1;

  std::string path = dir_.file("settings.ini");
  ASSERT_EQ(settings_save(path.c_str()), 1);
  std::string text = read_file(path);
  EXPECT_EQ(text.rfind("# tessary launcher settings. Edited by the launcher;\n", 0), 0u);
  EXPECT_NE(text.find("device = 3        ; 0 none, 1 keyboard, 2 gamepad, 3 both\n"), std::string::npos);
  EXPECT_NE(text.find("pad.B = axis:4:+\n"), std::string::npos);
  EXPECT_NE(text.find("[mods.widescreen]\nenabled = 1\naspect = 32:9\n"), std::string::npos);

  settings_defaults();
  input_config_defaults();
  ASSERT_EQ(settings_load(path.c_str()), 1);
  EXPECT_EQ(memcmp(&g_settings, &written, sizeof written), 0);
  EXPECT_EQ(memcmp(g_input_config, cfg, sizeof cfg), 0);
}

TEST_F(SettingsTest, UnwritableFileFails) {
  EXPECT_EQ(settings_save((dir_.path() + "/no/such/dir/settings.ini").c_str()), 0);
}

}  // namespace
