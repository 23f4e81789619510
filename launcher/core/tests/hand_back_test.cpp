// What a launcher run hands back to the host after its window closed: the
// result code, the game's path, the text of a result 3 and the settings.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "launcher.h"
#include "launcher_model.h"
#include "test_util.h"

namespace {
namespace VXM_TEST_FILE {

TEST(HandBack, ResultCodesPathsAndTexts) {
    ScratchDir dir;
    std::string rom = dir.write("game.bin", pattern_bytes(64));
    const std::string long_text(600, 't');
    struct Case {
        const char* name;
        int action;
        const char* media;     // selected in the model
        const char* rom_arg;   // the host's starting path
        std::string job_text;  // left by a finished job
        size_t capacity;
        int rc;
        std::string result;
        std::string text;  // launcher_result_text afterwards
    } cases[] = {
        {"play", 1, rom.c_str(), "/start.bin", "", 600, 0, rom, ""},
        {"play, nothing chosen", 1, "", "/start.bin", "", 600, 0, "/start.bin", ""},
        {"play, nothing at all", 1, "", nullptr, "", 600, 0, "", ""},
        // A path the host's buffer cannot hold is refused, never cut to another file's name.
        {"play, small buffer", 1, rom.c_str(), nullptr, "", 5, 0, "", ""},
        {"play with a text", 3, rom.c_str(), nullptr, "/out/built.bin", 600, 3, rom, "/out/built.bin"},
        {"play with a long text", 3, rom.c_str(), nullptr, long_text, 600, 3, rom, long_text.substr(0, 511)},
        {"play with no text", 3, rom.c_str(), nullptr, "", 600, 3, rom, ""},
        {"quit", 2, rom.c_str(), nullptr, "/out/built.bin", 600, 1, "untouched", ""},
        {"closed", 0, rom.c_str(), nullptr, "", 600, 1, "untouched", ""},
    };
    for (const Case& c : cases) {
        LauncherConfig cfg{};
        cfg.console_name = "SEGA GENESIS";
        LauncherSettings host{};
        host.volume = 40;
        std::memset(host.netplay_request, 0x5A, sizeof host.netplay_request);
        static LauncherModel m;
        init_launcher_model(&m, &host, &cfg, nullptr);
        select_media_file(&m, c.media);  // not what an earlier case left in rom.cfg
        LauncherSettings snapshot = m.settings;
        m.settings.volume = 70;
        std::memset(m.settings.netplay_request, 0x5A, sizeof m.settings.netplay_request);
        copy_text_bounded(m.job_result_text, sizeof m.job_result_text, c.job_text.c_str());
        launcher_result_text[0] = '\0';
        char result[600] = "untouched";
        EXPECT_EQ(launcher_hand_back(&m, &snapshot, &host, &cfg, c.rom_arg, c.action, result, c.capacity), c.rc)
            << c.name;
        EXPECT_EQ(std::string(result), c.result) << c.name;
        EXPECT_EQ(std::string(launcher_result_text), c.text) << c.name;
        EXPECT_EQ(host.volume, 70) << c.name;  // the edits go back whatever the outcome
        // Leaving clears the network-play request; playing hands it over.
        EXPECT_EQ(host.netplay_request[0], c.rc == 1 ? 0 : 0x5A) << c.name;

        char text[8] = "before";
        EXPECT_EQ(run_window_result_text(text, sizeof text), c.text.empty() ? 0 : 1) << c.name;
        EXPECT_EQ(std::string(text), c.text.empty() ? "before" : c.text.substr(0, 7)) << c.name;
        EXPECT_EQ(run_window_result_text(nullptr, 8), 0);
        EXPECT_EQ(run_window_result_text(text, 0), 0);
    }
}

}  // namespace VXM_TEST_FILE
}  // namespace
