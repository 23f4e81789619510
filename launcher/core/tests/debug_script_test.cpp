#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "launcher.h"
#include "launcher_model.h"
#include "test_util.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

struct ScriptRun {
    std::vector<int> screens;   // screen after each step
    int quit_step = -1;
};

ScriptRun run_script(const char* script, int max_steps = 100) {
    setenv("ZEP_SCRIPT", script, 1);
    launcher_load_debug_script();
    unsetenv("ZEP_SCRIPT");
    static LauncherModel m;
    init_launcher_model(&m, nullptr, nullptr, nullptr);
    ScriptRun r;
    for (int i = 0; i < max_steps && m.action_request == 0; ++i) {
        launcher_step_debug_script(nullptr, &m);
        r.screens.push_back(m.current_screen);
        if (m.action_request) r.quit_step = i;
    }
    return r;
}

}  // namespace

TEST(DebugScript, OneCommandPerFrameWithWaits) {
    ScratchDir dir;
    ScriptRun r = run_script("view:settings;wait:2;view:credits;quit");
    // view, wait, (skip), (skip), view, quit
    EXPECT_EQ(r.screens, (std::vector<int>{1, 1, 1, 1, 6, 6}));
    EXPECT_EQ(r.quit_step, 5);
}

TEST(DebugScript, ParsingDetails) {
    ScratchDir dir;
    testing::internal::CaptureStderr();
    ScriptRun r = run_script(";;  view:settings;;view:credits ;quit ;");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("[dbg] script: 3 commands"), std::string::npos) << err;
    EXPECT_NE(err.find("[dbg] unknown command: quit "), std::string::npos);
    // The trailing space leaves the credits screen unrecognised; the end of the script quits.
    EXPECT_EQ(r.screens, (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(r.quit_step, 3);
}

TEST(DebugScript, KeepsTheFirst64Commands) {
    ScratchDir dir;
    std::string script;
    for (int i = 0; i < 70; ++i) script += "player:" + std::to_string(i % 12) + ";";
    testing::internal::CaptureStderr();
    ScriptRun r = run_script(script.c_str());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[dbg] script: 64 commands"), std::string::npos);
    EXPECT_EQ(r.quit_step, 64);
}

TEST(DebugScript, PlayerAndCaptureCommands) {
    ScratchDir dir;
    setenv("ZEP_SCRIPT", "player:9;player:-3;capbtn:2", 1);
    launcher_load_debug_script();
    unsetenv("ZEP_SCRIPT");
    static LauncherModel m;
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    init_launcher_model(&m, nullptr, &cfg, nullptr);
    launcher_step_debug_script(nullptr, &m);
    EXPECT_EQ(m.selected_player, 7);
    launcher_step_debug_script(nullptr, &m);
    EXPECT_EQ(m.selected_player, 0);
    launcher_step_debug_script(nullptr, &m);
    EXPECT_TRUE(m.capture_active);
    EXPECT_EQ(m.capture_slot, 2);
}

}  // namespace VXM_TEST_FILE
}  // namespace
