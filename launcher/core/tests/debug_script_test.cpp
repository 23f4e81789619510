/*
 * Runs the launcher's debug script from the ZEP_SCRIPT environment variable one step at a time
 * against a launcher model. It checks the screen after each step, the step at which a quit request
 * shows up, and the [dbg] lines written to stderr. Each run follows the same order: set the
 * variable, call launcher_load_debug_script, remove the variable, initialise the model, then call
 * launcher_step_debug_script once per frame. run_script wraps that order and records what each
 * step leaves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "launcher.h"
#include "launcher_model.h"
#include "test_util.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// The result of one run: the screen after each step, and the index of the step that made
// action_request nonzero, or -1 if none did within max_steps.
struct ScriptRun {
    std::vector<int> screens;   // screen after each step
    int quit_step = -1;
};

// Stops after max_steps steps or as soon as action_request turns nonzero. The requesting step is
// therefore the last one recorded, so a quit at index 5 leaves six screens.
ScriptRun run_script(const char* script, int max_steps = 100) {
    // The script is read only at load time. Removing the variable afterwards keeps it from
    // reaching any later load in this process.
    setenv("ZEP_SCRIPT", script, 1);
    launcher_load_debug_script();
    unsetenv("ZEP_SCRIPT");
    // The model is static, so every call shares one model, and it is re-initialised before each
    // run.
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

// wait:2 holds for two frames beyond its own step. The four commands therefore take six steps:
// settings (1) lasts through the wait and its two skipped frames, then credits (6), then quit at
// index 5.
TEST(DebugScript, OneCommandPerFrameWithWaits) {
    ScratchDir dir;
    ScriptRun r = run_script("view:settings;wait:2;view:credits;quit");
    // view, wait, (skip), (skip), view, quit
    EXPECT_EQ(r.screens, (std::vector<int>{1, 1, 1, 1, 6, 6}));
    EXPECT_EQ(r.quit_step, 5);
}

// Leading blanks are trimmed and empty pieces are not counted, which leaves three commands. The
// two unrecognised ones still take a step each, so the quit at the end of the script lands on
// index 3.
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

// Of 70 player commands only 64 are kept. Steps 0 to 63 run them, and step 64 finds the script
// ended and requests the quit.
TEST(DebugScript, KeepsTheFirst64Commands) {
    ScratchDir dir;
    std::string script;
    for (int i = 0; i < 70; ++i) script += "player:" + std::to_string(i % 12) + ";";
    testing::internal::CaptureStderr();
    ScriptRun r = run_script(script.c_str());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("[dbg] script: 64 commands"), std::string::npos);
    EXPECT_EQ(r.quit_step, 64);
}

// Player numbers are held to 0..7, so 9 becomes 7 and -3 becomes 0. capbtn:2 turns capture on for
// slot 2.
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

// A command's numbers are read as every number of the program: out of range
// they are held to it, anything else skips the command; each says so.
TEST(DebugScript, NumbersNotTakenAsWrittenAreNamed) {
    // Each case runs one step per screen it lists, and checks the selected player only after the
    // first step.
    struct Case {
        const char* script;
        int player;           // selected after the script's first command
        std::vector<int> screens;
        const char* said;     // the [dbg] line after the command count, or ""
    } const cases[] = {
        {"player:5", 5, {0}, ""},
        {"player:9", 7, {0}, "[dbg] player:9 is not a whole number from 0 to 7; held to 7\n"},
        {"player:x", 0, {0}, "[dbg] player:x is not a whole number from 0 to 7; skipped\n"},
        {"player:+2", 0, {0}, "[dbg] player:+2 is not a whole number from 0 to 7; skipped\n"},
        // A wait that is no number waits no frame; one below 0 none either.
        {"view:settings;wait:abc;view:credits", 0, {1, 1, 6},
         "[dbg] wait:abc is not a whole number from 0 to 100000; skipped\n"},
        {"view:settings;wait:-5;view:credits", 0, {1, 1, 6},
         "[dbg] wait:-5 is not a whole number from 0 to 100000; held to 0\n"},
        {"view:settings;wait:1x;view:credits", 0, {1, 1, 6},
         "[dbg] wait:1x is not a whole number from 0 to 100000; skipped\n"},
        {"size:100xabc", 0, {0},
         "[dbg] size:100xabc is not two whole numbers from 1 to 65535 joined by 'x'; skipped\n"},
        {"size:0x0", 0, {0}, "[dbg] size:0x0 is not two whole numbers from 1 to 65535 joined by 'x'; held to 1x1\n"},
        {"click:1.5,2", 0, {0}, "[dbg] click:1.5,2 is not two whole numbers from 0 to 65535 joined by ','; skipped\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ScratchDir dir;
        testing::internal::CaptureStderr();
        setenv("ZEP_SCRIPT", c.script, 1);
        launcher_load_debug_script();
        unsetenv("ZEP_SCRIPT");
        static LauncherModel m;
        init_launcher_model(&m, nullptr, nullptr, nullptr);
        std::vector<int> screens;
        for (size_t i = 0; i < c.screens.size(); ++i) {
            launcher_step_debug_script(nullptr, &m);
            screens.push_back(m.current_screen);
            if (i == 0) {
                EXPECT_EQ(m.selected_player, c.player);
            }
        }
        std::string err = testing::internal::GetCapturedStderr();
        // This drops the first stderr line, the command count, which differs per case. If no
        // newline had been written, find returns npos, npos + 1 wraps to 0, and nothing is erased.
        err.erase(0, err.find('\n') + 1);  // the command count
        EXPECT_EQ(err, c.said);
        EXPECT_EQ(screens, c.screens);
    }
}

}  // namespace VXM_TEST_FILE
}  // namespace
