// This program's launcher pages under a virtual X display: home with the
// game panel, the settings tab, and the built-in browser in its three kinds,
// shot through the debug script and checked pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "window_shots.h"

#include "hashes.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

struct Rect {
    int x0, y0, x1, y1;
};

// Pixels of a region close to a colour (per channel within tol).
int count_near(const ShotImage& s, Rect r, int cr, int cg, int cb, int tol) {
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const unsigned char* p = s.at(x, y);
            if (std::abs(p[0] - cr) <= tol && std::abs(p[1] - cg) <= tol && std::abs(p[2] - cb) <= tol) ++n;
        }
    return n;
}

// Mean absolute difference of a region between two shots.
double region_diff(const ShotImage& a, const ShotImage& b, Rect r) {
    double sum = 0;
    int n = 0;
    for (int y = r.y0; y < r.y1; ++y)
        for (int x = r.x0; x < r.x1; ++x) {
            const unsigned char *p = a.at(x, y), *q = b.at(x, y);
            sum += std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
            ++n;
        }
    return n ? sum / n : 0;
}


// Theme colours of the genesis launcher (0..255).
const int kAccent[3] = {23, 162, 230};
const int kWarning[3] = {245, 178, 60};
const int kSuccess[3] = {70, 227, 155};

class PagesWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!shots_have_program("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_FALSE(shot_dir_.path().empty());
        dir_ = shot_dir_.path();
        roms_ = dir_ + "/roms";
        std::filesystem::create_directories(roms_ + "/Alpha");
        std::filesystem::create_directories(roms_ + "/beta");
        std::ofstream(roms_ + "/zed.bin") << "x";
        std::ofstream(roms_ + "/Apple.md") << "x";
        std::ofstream(roms_ + "/notes.txt") << "x";
        std::vector<unsigned char> data(4096);
        for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 13);
        std::ofstream(roms_ + "/game.bin", std::ios::binary).write(reinterpret_cast<const char*>(data.data()),
                                                                     std::streamsize(data.size()));
        char crc[16];
        std::snprintf(crc, sizeof crc, "%08x", crc32(data.data(), data.size()));
        crc_ = crc;
    }

    // Runs the demo with a script and arguments; returns its stdout.
    std::string run(const std::string& script, const std::string& args, int* status = nullptr) {
        std::string cmd = "cd '" + dir_ + "' && env -u SDL_VIDEODRIVER -u KESTREL_UI_BUILTIN_FILE_PICKER PATH=/usr/bin:/bin "
                          "SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 ZEP_FORCE_USABLE_BOUNDS=1920x1080 "
                          "ZEP_SCRIPT='" + script + "' xvfb-run -a -s '-screen 0 1920x1080x24' '" SCREENS1_DEMO
                          "' --base-dir '" + dir_ + "' " + args + " > '" + dir_ + "/out.txt' 2> '" + dir_ + "/err.txt'";
        int rc = std::system(cmd.c_str());
        if (status) *status = rc;
        // Sanitizer builds report into the program's stderr.
        std::string err = shots_read_file(dir_ + "/err.txt");
        EXPECT_EQ(err.find("runtime error"), std::string::npos) << err;
        EXPECT_EQ(err.find("AddressSanitizer"), std::string::npos) << err;
        return shots_read_file(dir_ + "/out.txt");
    }

    ShotImage shoot(const std::string& name, const std::string& before, const std::string& args) {
        std::string path = dir_ + "/" + name + ".png";
        int rc = -1;
        std::string out = run(before + "wait:3;shot:" + path + ";quit", args, &rc);
        EXPECT_EQ(rc, 0) << out << shots_read_file(dir_ + "/err.txt");
        return shots_load(path);
    }

    void expect_launcher_shot(const ShotImage& s) {
        ASSERT_TRUE(s.ok());
        EXPECT_EQ(s.w, 1100);
        EXPECT_EQ(s.h, 880);
        EXPECT_GT(s.distinct_colours(), 40);
        const unsigned char* corner = s.at(4, s.h - 4);   // the dark genesis backdrop
        EXPECT_LT(corner[0], 30);
        EXPECT_LT(corner[2], 50);
        EXPECT_GT(corner[2], corner[0]);
    }

    ShotDir shot_dir_{"screens1_window"};
    std::string dir_, roms_, crc_;
};

}  // namespace

TEST_F(PagesWindow, HomeShowsTheGamePanelAndControllerCardsAndSettingsShowsItsPages) {
    ShotImage home = shoot("home", "", "");
    ShotImage settings = shoot("settings", "view:settings;", "");
    expect_launcher_shot(home);
    expect_launcher_shot(settings);
    if (!home.ok() || !settings.ok()) return;
    // "No ROM loaded" with its cross, in the warning colour, under the art.
    Rect verdict{60, 480, 400, 600};
    EXPECT_GT(count_near(home, verdict, kWarning[0], kWarning[1], kWarning[2], 40), 30);
    EXPECT_EQ(count_near(home, verdict, kSuccess[0], kSuccess[1], kSuccess[2], 30), 0);
    // The selected controller type of both cards is filled with the accent.
    Rect cards{440, 250, 1076, 310};
    EXPECT_GT(count_near(home, cards, kAccent[0], kAccent[1], kAccent[2], 30), 2000);
    // The text-bearing body differs between the two pages.
    EXPECT_GT(region_diff(home, settings, Rect{24, 130, 420, 740}), 8.0);
    EXPECT_GT(region_diff(home, settings, Rect{560, 140, 1070, 240}), 4.0);
    // The header stays where it was.
    EXPECT_LT(region_diff(home, settings, Rect{24, 20, 700, 90}), 1.0);
}

TEST_F(PagesWindow, VerifiedRomTurnsTheVerdictGreenAndNamesTheFile) {
    ShotImage none = shoot("none", "", "");
    ShotImage ok = shoot("verified", "", "--rom '" + roms_ + "/game.bin' --crc " + crc_);
    ASSERT_TRUE(none.ok() && ok.ok());
    expect_launcher_shot(ok);
    Rect verdict{60, 480, 400, 600};
    EXPECT_GT(count_near(ok, verdict, kSuccess[0], kSuccess[1], kSuccess[2], 40), 30);
    EXPECT_EQ(count_near(ok, verdict, kWarning[0], kWarning[1], kWarning[2], 30), 0);
    // The File row now reads game.bin instead of (none).
    EXPECT_GT(region_diff(none, ok, Rect{120, 560, 400, 600}), 2.0);
}

TEST_F(PagesWindow, UnpinnedBuildPlaysAnyReadableRomAndAGoneFileSaysMissing) {
    // No --crc: the host pins no identity, as in a default build.
    std::string rom = roms_ + "/game.bin";
    std::string gone = roms_ + "/gone.bin";
    // Each run leaves rom.cfg naming the readable ROM, and the launcher falls
    // back on it when the path it is given does not open: the gone file's runs
    // come first.
    ShotImage none = shoot("none", "", "");
    ShotImage missing = shoot("missing", "", "--rom '" + gone + "'");
    std::string out = run("wait:2;click:960,820;wait:2;quit", "--rom '" + gone + "'");
    EXPECT_NE(out.find("result=1 "), std::string::npos) << out;
    ShotImage unchecked = shoot("unchecked", "", "--rom '" + rom + "'");
    ASSERT_TRUE(none.ok() && unchecked.ok() && missing.ok());
    expect_launcher_shot(unchecked);
    expect_launcher_shot(missing);
    Rect verdict{60, 480, 400, 600};
    // Unchecked is neither a pass nor a failure: no check mark, no cross.
    EXPECT_EQ(count_near(unchecked, verdict, kWarning[0], kWarning[1], kWarning[2], 30), 0);
    EXPECT_EQ(count_near(unchecked, verdict, kSuccess[0], kSuccess[1], kSuccess[2], 30), 0);
    EXPECT_GT(region_diff(none, unchecked, Rect{60, 500, 400, 540}), 2.0);
    // A gone file is a failure, in the warning colour, worded apart from "No ROM loaded".
    EXPECT_GT(count_near(missing, verdict, kWarning[0], kWarning[1], kWarning[2], 40), 30);
    EXPECT_EQ(count_near(missing, verdict, kSuccess[0], kSuccess[1], kSuccess[2], 30), 0);
    EXPECT_GT(region_diff(none, missing, Rect{60, 500, 400, 540}), 1.0);
    // PLAY (210 wide at the footer's right) stayed disabled for the gone file
    // and plays the unchecked ROM.
    out = run("wait:2;click:960,820;wait:2;quit", "--rom '" + rom + "'");
    EXPECT_NE(out.find("result=0 path=[" + rom + "]"), std::string::npos) << out;
}

TEST_F(PagesWindow, BuiltInBrowserShowsEachKindOverTheHomePage) {
    ShotImage home = shoot("home", "", "");
    ShotImage open = shoot("open", "", "--browser open --start '" + roms_ + "'");
    ShotImage save = shoot("save", "", "--browser save --start '" + roms_ + "'");
    ShotImage folder = shoot("folder", "", "--browser folder --start '" + roms_ + "'");
    for (const ShotImage* s : {&open, &save, &folder}) {
        expect_launcher_shot(*s);
        if (!s->ok() || !home.ok()) continue;
        // The modal's text-bearing listing covers the page behind it.
        EXPECT_GT(region_diff(home, *s, Rect{220, 340, 880, 480}), 8.0);
        // Its title line is drawn in the accent colour.
        EXPECT_GT(count_near(*s, Rect{195, 100, 600, 260}, kAccent[0], kAccent[1], kAccent[2], 40), 20);
    }
    if (!open.ok() || !save.ok() || !folder.ok()) return;
    // The open listing has the four ROM entries and two folders; folder mode
    // shows only the folders, so its lower rows stay empty.
    Rect lower_rows{220, 400, 600, 480};
    EXPECT_GT(region_diff(open, folder, lower_rows), 3.0);
    // The primary buttons read differently per kind.
    Rect buttons{205, 600, 560, 740};
    EXPECT_GT(region_diff(open, save, buttons), 1.0);
    EXPECT_GT(region_diff(open, folder, buttons), 1.0);
}

TEST_F(PagesWindow, BrowserPicksAFileByClickAndCancels) {
    // Rows: [Folder] Alpha, [Folder] beta, Apple.md, game.bin, zed.bin.
    std::string out = run("wait:2;click:265,438;wait:2;click:304,708;wait:2;quit",
                          "--browser open --start '" + roms_ + "'");
    EXPECT_NE(out.find("browser=[" + roms_ + "/game.bin]"), std::string::npos) << out;
    out = run("wait:2;click:464,708;wait:2;quit", "--browser open --start '" + roms_ + "'");
    EXPECT_NE(out.find("browser=[(cancelled)]"), std::string::npos) << out;
}

// A name that is not UTF-8 reads, letter for letter, as the same name with
// one U+FFFD in place of its bad byte: the game panel's refusal line for a
// folder picked as the ROM, and the browser's File field. Each is shot with
// the bad name and with that valid stand-in (one at a time, so the listing is
// the same), and the two pictures match.
TEST_F(PagesWindow, NameThatIsNotUtf8ReadsAsItsMarkedFormWithEveryLetter) {
    const std::string bad = "\xE9", mark = "\xEF\xBF\xBD";
    const std::string names = roms_ + "/names";
    std::filesystem::create_directories(names);
    ShotImage panel[2], browser[2];
    for (int i = 0; i < 2; ++i) {
        const std::string& letter = i == 0 ? bad : mark;
        const std::string folder = names + "/dir" + letter + "ctory.bin";
        const std::string rom = names + "/lat" + letter + "n.bin";
        std::filesystem::create_directory(folder);
        std::ofstream(rom) << "x";
        panel[i] = shoot(i == 0 ? "refusal_bad" : "refusal_mark", "", "--rom '" + folder + "'");
        browser[i] = shoot(i == 0 ? "field_bad" : "field_mark", "", "--browser open --start '" + rom + "'");
        std::filesystem::remove(folder);
        std::filesystem::remove(rom);
    }
    for (const ShotImage* s : {&panel[0], &panel[1], &browser[0], &browser[1]}) expect_launcher_shot(*s);
    if (!panel[0].ok() || !panel[1].ok() || !browser[0].ok() || !browser[1].ok()) return;
    // The refusal line sits under the art, in the warning colour.
    Rect refusal{40, 500, 420, 550};
    EXPECT_GT(count_near(panel[0], refusal, kWarning[0], kWarning[1], kWarning[2], 40), 100);
    EXPECT_LT(region_diff(panel[0], panel[1], refusal), 0.5);
    // The File field (its caret may blink apart between the two runs).
    Rect field{255, 632, 890, 672};
    EXPECT_LT(region_diff(browser[0], browser[1], field), 0.5);
}

TEST_F(PagesWindow, HostSetUpWizardAndHostTextsShowWhereTheHostAsks) {
    ShotImage wizard = shoot("wizard", "", "--wizard 1");
    std::ofstream(dir_ + "/game.ips") << "PATCHEOF";
    std::string rom = "--rom '" + roms_ + "/game.bin' --crc " + crc_;
    ShotImage verified = shoot("verified", "", rom);
    ShotImage msu = shoot("msu", "", rom + " --host-texts '" + dir_ + "/game.ips'");
    ShotImage settings = shoot("settings", "view:settings;", "");
    ShotImage note = shoot("settings_note", "view:settings;", rom + " --host-texts '" + dir_ + "/game.ips'");
    for (const ShotImage* s : {&wizard, &msu, &note}) expect_launcher_shot(*s);
    if (!wizard.ok() || !verified.ok() || !msu.ok() || !settings.ok() || !note.ok()) return;
    // The wizard covers the middle of the home page, its heading in the accent.
    EXPECT_GT(region_diff(verified, wizard, Rect{250, 250, 850, 600}), 8.0);
    EXPECT_GT(count_near(wizard, Rect{230, 150, 870, 400}, kAccent[0], kAccent[1], kAccent[2], 40), 20);
    // The MSU-1 block sits in the game panel under the browse button, framed
    // in the warning colour.
    Rect lower_panel{24, 600, 430, 860};
    EXPECT_GT(count_near(msu, lower_panel, kWarning[0], kWarning[1], kWarning[2], 40),
              count_near(verified, lower_panel, kWarning[0], kWarning[1], kWarning[2], 40) + 100);
    // The settings note pushes the pages down.
    EXPECT_GT(region_diff(settings, note, Rect{24, 110, 1070, 200}), 4.0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
