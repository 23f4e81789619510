/*
 * Tests import_snes_config, export_snes_config and config_is_snes against a config.ini written
 * into a scratch folder. Import reads the file into a LauncherSettings and leaves any value it
 * rejects as it was. Export compares the live settings with a copy taken before the player's edits
 * and writes only the values that differ and are in range, keeping every other line unchanged.
 * Each test checks either the resulting settings or the exact text of the file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "launcher.h"
#include "test_util.h"

namespace {
namespace VXM_TEST_FILE {

// Known keys are mapped to settings: OutputMethod = OpenGL becomes video_backend 2, and the word
// adaptive becomes vsync_mode 3. Export then rewrites the Volume line alone, so the rest of the
// file stays as it was.
TEST(SnesConfig, ImportsKnownKeysAndWritesBackOnlyChanges) {
    ScratchDir dir;
    dir.write_text("config.ini",
                   "[Graphics]\nWindowScale = 3\nOutputMethod = OpenGL\nVSync = adaptive\nFullscreen = 7\n"
                   "[Sound]\nVolume = 55\nEnableAudio = true\n[Controller]\nGuidP1 = abc123\n");
    LauncherConfig cfg{};
    cfg.console_name = "Super Nintendo";
    cfg.vsync_offered = 1;
    LauncherSettings s{};
    // A non-default starting value shows that the out-of-range Fullscreen = 7 is rejected rather
    // than read as zero.
    s.fullscreen_mode = 1;
    import_snes_config(&s, &cfg);
    EXPECT_EQ(s.window_scale, 3);
    EXPECT_EQ(s.video_backend, 2);
    EXPECT_EQ(s.vsync_mode, 3);
    EXPECT_EQ(s.fullscreen_mode, 1);   // 7 is out of range: kept as it was
    EXPECT_EQ(s.volume, 55);
    EXPECT_EQ(s.audio_enabled, 1);
    EXPECT_STREQ(s.pad_guid[0], "abc123");

    // Export writes only what differs between the live settings and this copy, so volume is the
    // only value written.
    LauncherSettings before = s;
    s.volume = 60;
    export_snes_config(&s, &before, &cfg);
    std::string text = dir.read_text("config.ini");
    EXPECT_NE(text.find("Volume = 60"), std::string::npos) << text;
    EXPECT_NE(text.find("WindowScale = 3"), std::string::npos) << text;   // unchanged line kept
    EXPECT_NE(text.find("Fullscreen = 7"), std::string::npos) << text;    // not changed, not rewritten
}

// The upper-case console name is accepted, as ConsoleNameDecides shows.
LauncherConfig snes_host() {
    LauncherConfig cfg{};
    cfg.console_name = "SUPER NINTENDO";
    cfg.vsync_offered = cfg.shader_offered = 1;
    return cfg;
}

// What one config.ini line (with the section it sits in) does to the settings.
TEST(SnesConfig, ImportReadsValuesSectionsAndLongLines) {
    // "Volume = 70" plus 1,500 spaces makes a line of 1,511 characters, which is read. Adding the
    // padding twice gives 3,011 characters, past the 2,047 limit, so that line is ignored.
    const std::string pad(1500, ' ');
    struct Case {
        const char* name;
        std::string ini;
        int volume, window_scale, vsync;
        const char* shader;
    } cases[] = {
        {"comment after a number", "[Sound]\nVolume = 80 ; loud\n", 80, 2, 1, "keep"},
        {"hash comment", "[Sound]\nVolume = 81# loud\n", 81, 2, 1, "keep"},
        {"out of range", "[Sound]\nVolume = 150\n", 50, 2, 1, "keep"},
        {"number with a unit", "[Sound]\nVolume = 80dB\n", 50, 2, 1, "keep"},
        {"vsync word", "[graphics]\nVSync = Adaptive ; tear-free\n", 50, 2, 3, "keep"},
        {"vsync unknown", "[Graphics]\nVSync = off\n", 50, 2, 1, "keep"},
        {"spaces in the header", "[ Graphics ]\nWindowScale = 4\n", 50, 4, 1, "keep"},
        {"byte-order mark before the header", "\xEF\xBB\xBF[Graphics]\nWindowScale = 4\n", 50, 4, 1, "keep"},
        {"header without ']'", "[Graphics]\nWindowScale = 3\n[Graphics\nWindowScale = 4\n", 50, 3, 1, "keep"},
        {"text keeps comment characters", "[Graphics]\nShader = a;b # c\n", 50, 2, 1, "a;b # c"},
        {"text as long as its field", "[Graphics]\nShader = " + std::string(512, 'x') + "\n", 50, 2, 1, "keep"},
        {"line under 2,048", "[Sound]\nVolume = 70" + pad + "\n", 70, 2, 1, "keep"},
        {"line over 2,047", "[Sound]\nVolume = 70" + pad + pad + "\n", 50, 2, 1, "keep"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        dir.write_text("config.ini", c.ini);
        LauncherConfig cfg = snes_host();
        // These starting values are what a case expects whenever its line is ignored: 50, 2, 1 and
        // "keep".
        LauncherSettings s{};
        s.volume = 50;
        s.window_scale = 2;
        s.vsync_mode = 1;
        std::snprintf(s.shader_preset, sizeof s.shader_preset, "keep");
        import_snes_config(&s, &cfg);
        EXPECT_EQ(s.volume, c.volume) << c.name;
        EXPECT_EQ(s.window_scale, c.window_scale) << c.name;
        EXPECT_EQ(s.vsync_mode, c.vsync) << c.name;
        EXPECT_STREQ(s.shader_preset, c.shader) << c.name;
    }
}

// Which changes of the player's reach config.ini (a missing file to start).
TEST(SnesConfig, ExportWritesChangedValuesInRange) {
    struct Case {
        const char* name;
        void (*edit)(LauncherSettings&);
        const char* file;
    } cases[] = {
        {"window scale only", [](LauncherSettings& s) { s.window_scale = 3; }, "[Graphics]\nWindowScale = 3\n"},
        {"volume out of range", [](LauncherSettings& s) { s.volume = 150; }, "<missing>"},
        {"text with a line break", [](LauncherSettings& s) { std::snprintf(s.shader_preset, 16, "a\n[Sound]"); },
         "<missing>"},
        {"text", [](LauncherSettings& s) { std::snprintf(s.shader_preset, 16, "crt.glslp"); },
         "[Graphics]\nShader = crt.glslp\n"},
        {"vsync off", [](LauncherSettings& s) { s.vsync_mode = 2; }, "[Graphics]\nVSync = 0\n"},
        {"player 1 to a gamepad", [](LauncherSettings& s) { s.device[0] = 2; },
         "[Controller]\nSourceP1 = 2\n\n[GamepadMap]\nEnableGamepad1 = true\n"},
        {"player 2 off the gamepad", [](LauncherSettings& s) { s.device[1] = 1; },
         "[Controller]\nSourceP2 = 1\n\n[GamepadMap]\nEnableGamepad2 = false\n"},
        {"player 1 out of range", [](LauncherSettings& s) { s.device[0] = 5; },
         "[GamepadMap]\nEnableGamepad1 = false\n"},
    };
    // No config.ini exists at the start, so the expected text is everything export writes.
    // "<missing>" means export wrote nothing.
    for (const Case& c : cases) {
        ScratchDir dir;
        LauncherConfig cfg = snes_host();
        LauncherSettings before{};
        before.window_scale = 2;
        before.volume = 80;
        before.vsync_mode = 1;
        // Player 2 starts on device 2, so the case that sets it to 1 is a change.
        before.device[1] = 2;
        LauncherSettings live = before;
        // For example, "vsync off" sets vsync_mode 2, which is written as VSync = 0. Device 5 for
        // player 1 is out of range, so SourceP1 is dropped, but EnableGamepad1 = false is still
        // written.
        c.edit(live);
        export_snes_config(&live, &before, &cfg);
        EXPECT_EQ(dir.read_text("config.ini"), c.file) << c.name;
    }
}

// A config.ini in UTF-16, or with two byte-order marks, holds no key the
// launcher reads: it is said once, and the changed values are not written
// into it (UTF-8 lines among UTF-16 ones would leave it unreadable to all).
TEST(SnesConfig, AFileNotInUtf8IsNeitherReadNorWrittenInto) {
    // This builds UTF-16 little-endian text: the mark FF FE, then each ASCII character followed by
    // a zero byte.
    std::string utf16 = std::string("\xFF\xFE", 2);
    for (char c : std::string("[Sound]\nVolume = 55\n")) utf16 += std::string{c, '\0'};
    const struct {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {utf16, "it is UTF-16 text (it starts with the byte-order mark FF FE), not UTF-8; not read"},
        {"\xEF\xBB\xBF\xEF\xBB\xBF[Sound]\nVolume = 55\n",
         "it starts with two byte-order marks (EF BB BF, then EF BB BF), not plain UTF-8 text; not read"},
    };
    for (const auto& c : cases) {
        ScratchDir dir;
        const std::string path = dir.write_text("config.ini", c.bytes);
        LauncherConfig cfg = snes_host();
        LauncherSettings s{};
        s.volume = 80;
        // Import and export both meet the unreadable file, yet the captured stderr must hold
        // exactly one line.
        testing::internal::CaptureStderr();
        import_snes_config(&s, &cfg);
        LauncherSettings before = s;
        s.volume = 60;
        export_snes_config(&s, &before, &cfg);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "launcher: could not read " + path + ": " + c.reason + "\n");
        // Volume still 80 shows that import took no value from the file. The unchanged bytes show
        // that export wrote nothing into it.
        EXPECT_EQ(before.volume, 80);
        EXPECT_EQ(dir.read_text("config.ini"), c.bytes);
    }
}

// A null config and an unset name are both rejected. The name is matched without regard to case,
// but exactly, so a trailing space fails.
TEST(SnesConfig, ConsoleNameDecides) {
    LauncherConfig cfg{};
    EXPECT_FALSE(config_is_snes(nullptr));
    EXPECT_FALSE(config_is_snes(&cfg));
    for (const char* name : {"SUPER NINTENDO", "super nintendo", "Super Nintendo"}) {
        cfg.console_name = name;
        EXPECT_TRUE(config_is_snes(&cfg)) << name;
    }
    for (const char* name : {"", "SUPER NINTENDO ", "SEGA GENESIS"}) {
        cfg.console_name = name;
        EXPECT_FALSE(config_is_snes(&cfg)) << name;
    }
}

// For another console, import leaves the settings untouched and export creates no config.ini, even
// though volume differs from before.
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
