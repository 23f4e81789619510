// The second-half screens in the real launcher window under a virtual X
// display, driven by the debug script: screenshots of every screen this
// program reaches and a key binding made through the editor's own button.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "window_shots.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

class Screens2Window : public ::testing::Test {
protected:
    void SetUp() override {
        if (!shots_have_program("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_FALSE(shot_dir_.path().empty());
        dir_ = shot_dir_.path();
    }
    int run(const std::string& script, const std::vector<std::string>& extra = {}) {
        std::string cmd = "cd '" + dir_ + "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
                          "ZEP_SCRIPT='" + script + "' ZEP_FORCE_USABLE_BOUNDS=1920x1080 "
                          "xvfb-run -a -s '-screen 0 1920x1080x24' '" VXM_SCREENS2_DEMO "' --base-dir '" + dir_ +
                          "' --bindings '" + dir_ + "/settings.ini'";
        for (const std::string& a : extra) cmd += " '" + a + "'";
        cmd += " > '" + dir_ + "/stdout.txt' 2> '" + dir_ + "/stderr.txt'";
        return std::system(cmd.c_str());
    }
    // The checks every screenshot passes: size, not blank, the dark theme
    // page at the corners, and text on its panel.
    void expect_screen(const ShotImage& img, int tx0, int ty0, int tx1, int ty1, int empty_y0, int empty_y1,
                       const char* what) {
        EXPECT_EQ(img.w, 1100) << what;
        EXPECT_EQ(img.h, 880) << what;
        EXPECT_GT(img.distinct_colours(), 40) << what;
        const unsigned char* corner = img.at(4, img.h - 4);
        EXPECT_LT(corner[0], 30) << what;
        EXPECT_GT(corner[2], corner[0]) << what;
        ASSERT_TRUE(tx0 >= 0 && tx1 <= img.w && ty1 <= img.h && empty_y1 <= img.h) << what;
        // The text-bearing region differs from the empty page behind it.
        int text = img.light_pixels(tx0, ty0, tx1, ty1);
        int empty = img.light_pixels(tx0, empty_y0, tx1, empty_y1);
        EXPECT_GT(text, 200) << what;
        EXPECT_LT(empty, text / 20) << what;
    }
    ShotDir shot_dir_{"screens2_window"};
    std::string dir_;
};

}  // namespace

TEST_F(Screens2Window, BindingEditorCaptureThroughItsButtonWritesSettingsIni) {
    std::string shot = dir_ + "/capture.png";
    // Click the "Left" binding of player 1, photograph the waiting button,
    // then press Q: the binding store writes [input.p1] at once.
    ASSERT_EQ(run("view:controller;player:0;wait:3;click:705,350;wait:2;shot:" + shot + ";key:Q;wait:3;quit"), 0)
        << shots_read_file(dir_ + "/stderr.txt");
    std::string ini = shots_read_file(dir_ + "/settings.ini");
    size_t section = ini.find("[input.p1]");
    ASSERT_NE(section, std::string::npos) << ini;
    size_t next = ini.find("\n[", section + 1);
    std::string p1 = ini.substr(section, next == std::string::npos ? std::string::npos : next - section);
    EXPECT_NE(p1.find("key.Left = 20\n"), std::string::npos) << ini;   // SDL scancode of Q
    EXPECT_NE(p1.find("key.Up = "), std::string::npos);

    ShotImage img;
    ASSERT_TRUE(img.load(shot));
    expect_screen(img, 40, 300, 1060, 420, 540, 740, "controller");
    // The waiting button is filled with the accent colour; its neighbours are not.
    EXPECT_GT(img.accent_pixels(630, 336, 782, 364), 2000);
    EXPECT_LT(img.accent_pixels(122, 336, 274, 364), 200);
}

TEST_F(Screens2Window, InputSourceListOfTheBindingEditor) {
    // No pad is attached under the virtual display: the list offers None and
    // Keyboard and says that no gamepad is connected.
    std::string shot = dir_ + "/sources.png";
    ASSERT_EQ(run("view:controller;player:0;wait:3;click:260,190;wait:3;shot:" + shot + ";quit"), 0)
        << shots_read_file(dir_ + "/stderr.txt");
    ShotImage img;
    ASSERT_TRUE(img.load(shot));
    expect_screen(img, 40, 140, 1060, 420, 540, 740, "input sources");
    // The open list lies over the binding grid, under the combo.
    EXPECT_GT(img.light_pixels(162, 212, 360, 300), 150);
}

TEST_F(Screens2Window, SettingsAssistAndModsScreensDrawTheirPages) {
    std::string settings = dir_ + "/settings.png", assist = dir_ + "/assist.png";
    ASSERT_EQ(run("view:settings;wait:3;shot:" + settings + ";view:assist_tools;wait:3;shot:" + assist + ";quit"), 0);
    ShotImage img;
    ASSERT_TRUE(img.load(settings));
    expect_screen(img, 40, 140, 1060, 430, 480, 740, "settings");
    ASSERT_TRUE(img.load(assist));
    expect_screen(img, 40, 140, 1060, 260, 300, 740, "assist tools");

    for (int view = 0; view < 2; ++view) {
        std::string mods = dir_ + "/mods" + std::to_string(view) + ".png";
        ASSERT_EQ(run("wait:3;shot:" + mods + ";quit", {"--start-screen", "4", "--mods-view", std::to_string(view)}), 0);
        ASSERT_TRUE(img.load(mods)) << view;
        expect_screen(img, 40, 240, 320, 530, 640, 740, view ? "packages" : "features");
        if (view == 0) {
            // The widescreen feature is ticked, the cheats below it are not.
            EXPECT_GT(img.accent_pixels(48, 572, 82, 606), 100);
            EXPECT_LT(img.accent_pixels(48, 290, 82, 520), 20);
            // Its detail shows the aspect and the spawn-range choices, with text
            // in both boxes and nothing under them.
            EXPECT_GT(img.light_pixels(660, 432, 850, 458), 150);
            EXPECT_GT(img.light_pixels(660, 474, 850, 500), 150);
            EXPECT_LT(img.light_pixels(400, 540, 1060, 740), 20);
        }
    }
    // Selecting the start-stage cheat shows its description and stage choice.
    std::string stage = dir_ + "/mods_stage.png";
    ASSERT_EQ(run("wait:3;click:150,495;wait:3;shot:" + stage + ";quit", {"--start-screen", "4"}), 0);
    ASSERT_TRUE(img.load(stage));
    expect_screen(img, 40, 240, 320, 530, 640, 740, "start stage");
    EXPECT_GT(img.light_pixels(390, 330, 1060, 360), 150);   // the cheat's description
    EXPECT_LT(img.light_pixels(390, 530, 1060, 740), 20);    // one option row, nothing below
}

TEST_F(Screens2Window, RomPatchBoxAndOutputDeviceRowWhereTheHostOffersThem) {
    std::string patch = "/home/player/games/patches/" + std::string(120, 'x') + "/translation-v2.bps";
    std::string plain = dir_ + "/mods_plain.png", boxed = dir_ + "/mods_patch.png";
    ASSERT_EQ(run("wait:3;shot:" + plain + ";quit", {"--start-screen", "4"}), 0);
    ASSERT_EQ(run("wait:3;shot:" + boxed + ";quit", {"--start-screen", "4", "--rom-patch", patch}), 0)
        << shots_read_file(dir_ + "/stderr.txt");
    ShotImage without, with;
    ASSERT_TRUE(without.load(plain));
    ASSERT_TRUE(with.load(boxed));
    expect_screen(with, 40, 120, 1060, 290, 760, 800, "rom patch");
    // The box takes the top of the body: its heading in the accent, its
    // checkbox ticked, the shortened path and the note on one line each.
    EXPECT_GT(with.accent_pixels(40, 110, 400, 300), 300);
    EXPECT_GT(with.light_pixels(40, 110, 1060, 300), without.light_pixels(40, 110, 1060, 300) + 300);

    std::string settings = dir_ + "/settings_devices.png", settings_plain = dir_ + "/settings_plain.png";
    ASSERT_EQ(run("view:settings;wait:3;shot:" + settings_plain + ";quit"), 0);
    ASSERT_EQ(run("view:settings;wait:3;shot:" + settings + ";quit", {"--audio-devices", "1"}), 0);
    ShotImage devices, no_devices;
    ASSERT_TRUE(devices.load(settings));
    ASSERT_TRUE(no_devices.load(settings_plain));
    expect_screen(devices, 40, 140, 1060, 430, 480, 740, "settings with devices");
    // The audio page (right column) gains the device row.
    EXPECT_GT(devices.light_pixels(560, 120, 1060, 480), no_devices.light_pixels(560, 120, 1060, 480) + 150);
}

// The header as the game shows it (its host offers mods): the brand mark
// 96 x 32 at the left with the title 12 units after it, and the two buttons,
// 110 wide and 6 apart, in a 226-unit row flush with the content's right edge
// (x 1076 in the 1100-wide window).
TEST_F(Screens2Window, HeaderRowOfTheHomeScreen) {
    std::string home = dir_ + "/home.png";
    ASSERT_EQ(run("wait:3;shot:" + home + ";quit"), 0) << shots_read_file(dir_ + "/stderr.txt");
    ShotImage img;
    ASSERT_TRUE(img.load(home));
    expect_screen(img, 40, 120, 1060, 420, 780, 790, "home");
    // A button's face (also under the scanlines) is lighter than the page.
    auto face = [](int r, int g, int b) { return r + g + b >= 74; };
    const int y0 = 32, y1 = 62;
    struct Span {
        const char* what;
        int x0, x1;
        bool button;
    } spans[] = {{"before the row", 790, 849, false}, {"Settings", 851, 959, true}, {"the gap", 961, 965, false},
                 {"Mods", 967, 1075, true},         {"past the edge", 1077, 1100, false}};
    for (const Span& s : spans) {
        int area = (s.x1 - s.x0) * (y1 - y0);
        int n = img.count_where(s.x0, y0, s.x1, y1, face);
        if (s.button) {
            EXPECT_GT(n, area * 9 / 10) << s.what;
        } else {
            EXPECT_EQ(n, 0) << s.what;
        }
    }
    // The brand mark: its blue in x 24..120, nothing in the 12 units before
    // the title, which starts at 132.
    EXPECT_GT(img.accent_pixels(24, 20, 120, 62), 300);
    EXPECT_EQ(img.light_pixels(121, 20, 131, 62, 150), 0);
    EXPECT_GT(img.light_pixels(132, 25, 160, 55), 30);
}

// "Restore default settings?" from the settings screen's footer, where the
// host gives default settings: the prompt centred over the dimmed page with
// its text and two buttons; Cancel keeps the settings, Restore Defaults puts
// the host's in (volume 35, window scale 5), and either closes it.
TEST_F(Screens2Window, RestoreDefaultsPromptAndItsButtons) {
    struct Case {
        const char* button;
        const char* click;   // the button's centre
        const char* settings;
    } cases[] = {{"Cancel", "379,488", "volume=80 window_scale=3"},
                 {"Restore Defaults", "531,488", "volume=35 window_scale=5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The dimming behind a prompt fades in and out over a fraction of a
        // second: each picture is taken well after it settles.
        std::string prompt = dir_ + "/prompt.png", after = dir_ + "/after.png";
        ASSERT_EQ(run("view:settings;wait:3;click:99,818;wait:60;shot:" + prompt + ";click:" + c.click + ";wait:60;shot:" +
                          after + ";quit",
                      {"--defaults", "1"}),
                  0)
            << shots_read_file(dir_ + "/stderr.txt");
        std::string out = shots_read_file(dir_ + "/stdout.txt");
        EXPECT_NE(out.find(c.settings), std::string::npos) << out;

        ShotImage img;
        ASSERT_TRUE(img.load(prompt));
        auto title_bar = [](int r, int, int b) { return b > 80 && b > r + 40; };
        EXPECT_GT(img.count_where(300, 356, 800, 382, title_bar), 10000);
        EXPECT_GT(img.light_pixels(320, 405, 790, 465), 300);   // the wrapped text
        EXPECT_GT(img.light_pixels(320, 472, 440, 504), 50);    // Cancel
        EXPECT_GT(img.light_pixels(456, 472, 606, 504), 80);    // Restore Defaults
        // The page around it is dimmed.
        EXPECT_EQ(img.light_pixels(30, 560, 280, 760, 40), 0);
        ASSERT_TRUE(img.load(after));
        EXPECT_LT(img.count_where(300, 356, 800, 382, title_bar), 100);
        EXPECT_GT(img.light_pixels(30, 560, 280, 760, 40), 250 * 200 / 2) << "the page is no longer dimmed";
    }
}

}  // namespace VXM_TEST_FILE
}  // namespace
