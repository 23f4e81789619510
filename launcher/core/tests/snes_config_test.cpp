#include <gtest/gtest.h>

#include <string>

#include "launcher.h"
#include "test_util.h"

namespace {
namespace VXM_TEST_FILE {

TEST(SnesConfig, ImportsKnownKeysAndWritesBackOnlyChanges) {
    ScratchDir dir;
    dir.write_text("config.ini",
                   "[Graphics]\nWindowScale = 3\nOutputMethod = OpenGL\nVSync = adaptive\nFullscreen = 7\n"
                   "[Sound]\nVolume = 55\nEnableAudio = true\n[Controller]\nGuidP1 = abc123\n");
    LauncherConfig cfg{};
    cfg.console_name = "Super Nintendo";
    cfg.vsync_offered = 1;
    LauncherSettings s{};
    s.fullscreen_mode = 1;
    import_snes_config(&s, &cfg);
    EXPECT_EQ(s.window_scale, 3);
    EXPECT_EQ(s.video_backend, 2);
    EXPECT_EQ(s.vsync_mode, 3);
    EXPECT_EQ(s.fullscreen_mode, 1);   // 7 is out of range: kept as it was
    EXPECT_EQ(s.volume, 55);
    EXPECT_EQ(s.audio_enabled, 1);
    EXPECT_STREQ(s.pad_guid[0], "abc123");

    LauncherSettings before = s;
    s.volume = 60;
    export_snes_config(&s, &before, &cfg);
    std::string text = dir.read_text("config.ini");
    EXPECT_NE(text.find("Volume = 60"), std::string::npos) << text;
    EXPECT_NE(text.find("WindowScale = 3"), std::string::npos) << text;   // unchanged line kept
    EXPECT_NE(text.find("Fullscreen = 7"), std::string::npos) << text;    // not changed, not rewritten
}

TEST(SnesConfig, OtherConsolesLeaveConfigIniAlone) {
    ScratchDir dir;
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    LauncherSettings s{}, before{};
    s.volume = 10;
    import_snes_config(&s, &cfg);
    export_snes_config(&s, &before, &cfg);
    EXPECT_EQ(dir.read_text("config.ini"), "<missing>");
    EXPECT_EQ(s.volume, 10);
}

}  // namespace VXM_TEST_FILE
}  // namespace
