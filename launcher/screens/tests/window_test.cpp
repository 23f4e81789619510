// Runs the real launcher window under a virtual X display and checks what it
// drew, through the debug script's screenshot.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "window_shots.h"

#include "hashes.h"

extern char** environ;

namespace {
namespace VXM_TEST_FILE {

struct RunResult {
    int status = -1;
    std::string out;
};

// Runs the demo under xvfb-run with the given script and extra arguments.
RunResult run_demo(const std::string& script, const std::vector<std::string>& extra, const std::string& dir,
                   const std::string& env = "") {
    std::string out_file = dir + "/stdout.txt";
    std::string cmd = "cd '" + dir + "' && env -u SDL_VIDEODRIVER " + env + " SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
                      "LSAN_OPTIONS=detect_leaks=0 ZEP_SCRIPT='" + script + "' ZEP_FORCE_USABLE_BOUNDS=1920x1080 "
                      "xvfb-run -a -s '-screen 0 1920x1080x24' '" VXM_LAUNCHER_DEMO "'";
    cmd += " --base-dir '" + dir + "'";
    for (const std::string& a : extra) cmd += " '" + a + "'";
    cmd += " > '" + out_file + "' 2> '" + dir + "/stderr.txt'";
    RunResult r;
    r.status = std::system(cmd.c_str());
    std::ifstream in(out_file);
    r.out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return r;
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

class LauncherWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!shots_have_program("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_FALSE(shot_dir_.path().empty());
        dir_ = shot_dir_.path();
    }
    ShotDir shot_dir_{"launcher_window"};
    std::string dir_;
};

TEST_F(LauncherWindow, ScreenshotShowsThemedHomeScreenAndQuitReturnsOne) {
    std::string shot = dir_ + "/home.png";
    RunResult r = run_demo("wait:3;shot:" + shot + ";quit", {}, dir_);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("result=1 "), std::string::npos) << r.out;

    ShotImage img = shots_load(shot);
    ASSERT_TRUE(img.ok()) << "no screenshot written";
    EXPECT_EQ(img.w, 1100);
    EXPECT_EQ(img.h, 880);
    // Not blank: the text, header rule and PLAY button add many colours.
    EXPECT_GT(img.distinct_colours(), 40);
    // The dark Genesis backdrop: the bottom-left corner is near the theme background.
    const unsigned char* corner = img.at(4, img.h - 4);
    EXPECT_LT(corner[0], 30);
    EXPECT_LT(corner[1], 35);
    EXPECT_LT(corner[2], 50);
    EXPECT_GT(corner[2], corner[0]);
    // The PLAY button (bottom right) is drawn in the accent blue, dimmed while no ROM is chosen.
    int blue = 0;
    for (int y = img.h - 110; y < img.h - 20; ++y)
        for (int x = img.w - 260; x < img.w - 20; ++x) {
            const unsigned char* p = img.at(x, y);
            if (p[2] > 90 && p[2] > p[0] + 40) ++blue;
        }
    EXPECT_GT(blue, 500);
}

TEST_F(LauncherWindow, PlayWithVerifiedRomReturnsItsPath) {
    // A tiny ROM whose CRC-32 the host expects: PLAY is enabled and a click on it plays.
    std::string rom = dir_ + "/game.bin";
    std::vector<unsigned char> data(4096);
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i * 7);
    FILE* f = std::fopen(rom.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data.data(), 1, data.size(), f);
    std::fclose(f);
    char crc[16];
    std::snprintf(crc, sizeof crc, "%08x", crc32(data.data(), data.size()));
    // The PLAY button sits 210 wide at the right of the footer, 46 high.
    RunResult r = run_demo("wait:2;click:960,820;wait:2", {"--rom", rom, "--crc", crc}, dir_);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("result=0 path=[" + rom + "]"), std::string::npos) << r.out;
    // A verified ROM is remembered beside the program for the next start.
    std::ifstream remembered(dir_ + "/rom.cfg");
    std::string line;
    std::getline(remembered, line);
    EXPECT_EQ(line, rom);
}

TEST_F(LauncherWindow, KeyCaptureStoresTheBindingAndBootMarksAreComplete) {
    // Capture slot 0 (Up) of player 1, press Left: the binding store writes it at once.
    RunResult r = run_demo("capbtn:0;wait:1;key:Left;wait:2;quit", {}, dir_, "ZEP_BOOT_TIMING=1");
    ASSERT_EQ(r.status, 0) << r.out;
    std::string settings = shots_read_file(dir_ + "/settings.ini");
    EXPECT_NE(settings.find("key.Up = 80"), std::string::npos) << settings;   // SDL scancode of Left
    std::string err = shots_read_file(dir_ + "/stderr.txt");
    const char* marks[] = {"kui:run_window:enter", "kui:platform_open:begin", "kui:platform_open:window+gl_ready",
                           "kui:model+binds_ready", "kui:backend_run:begin", "kui:imgui_gl_ready",
                           "kui:textures_loaded", "kui:fonts_built", "kui:first_swap", "kui:action_requested",
                           "kui:input_closed", "kui:backend_closed", "kui:platform_closed"};
    size_t at = 0;
    for (const char* mark : marks) {
        size_t found = err.find(std::string(mark) + "\n", at);
        ASSERT_NE(found, std::string::npos) << mark << "\n" << err;
        at = found;
    }
}

TEST_F(LauncherWindow, SkipLauncherAsksFirstAndComesBackInTheSettings) {
    // The footer checkbox opens the prompt; "Skip on Boot" sets the setting the host gets back.
    RunResult r = run_demo("click:40,818;wait:2;click:535,488;wait:2;quit", {}, dir_);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("skip_launcher=1"), std::string::npos) << r.out;
    RunResult cancelled = run_demo("click:40,818;wait:2;click:389,488;wait:2;quit", {}, dir_);
    EXPECT_NE(cancelled.out.find("skip_launcher=0"), std::string::npos) << cancelled.out;
}

TEST_F(LauncherWindow, SmokeFrameBudgetEndsWithQuit) {
    RunResult r = run_demo("", {}, dir_, "ZEP_SMOKE_FRAMES=3");
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("result=1 "), std::string::npos) << r.out;
}

TEST(LauncherPickerSelfTest, RunsWithoutOpeningAWindow) {
    std::string cmd = std::string("env KESTREL_UI_PICKER_SELFTEST=1 PATH=/nonexistent '") + VXM_LAUNCHER_DEMO + "'";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    EXPECT_NE(status, 0);   // run_window answered 2
    EXPECT_NE(out.find("[picker-selftest] native_available=0\n[picker-selftest] result=-1 path=[]\n"
                       "[picker-selftest] builtin_fallback=yes\n"),
              std::string::npos)
        << out;
}
