/*
 * Tests the launcher model's readiness gates (whether play is allowed given the media, its
 * checksum, the BIOS and a running job) and its background jobs, with host operations supplied as
 * plain functions in LauncherConfig. model_with reinitialises one static LauncherModel on each
 * call, so a reference taken earlier sees the new state. Jobs run off the test thread: a start
 * sets job_running, and the tests call poll_launcher_job until the result is taken. Counters set
 * by the host stubs show whether, and how often, the model asked the host.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <cstdio>
#include <string>
#include <thread>

#include "hashes.h"
#include "launcher_model.h"
#include "test_util.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// One static model reused by every call; at 347 the reference m from 339 therefore also holds the
// model built with the mismatched checksum.
LauncherModel& model_with(const LauncherConfig* c, const char* media = nullptr) {
    static LauncherModel m;
    init_launcher_model(&m, nullptr, c, media);
    return m;
}

// Polls until the job is taken or a second passes.
void wait_job(LauncherModel& m) {
    // At most 1000 polls with 1 ms sleeps, about a second; a job still running afterwards leaves
    // job_running true for the caller's assertion.
    for (int i = 0; i < 1000 && m.job_running; ++i) {
        poll_launcher_job(&m);
        // Sleeps only while the job is still running, so a finished job returns at once.
        if (m.job_running) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Reports progress -1 and sets the result to the input plus ".built", e.g. "/d/g.cue" gives
// "/d/g.cue.built".
int build_ok(const char* input, char* out, size_t cap, char*, size_t, JobProgressFn progress, LauncherJob* job) {
    progress(job, "half way", -1.0f);
    std::snprintf(out, cap, "%s.built", input);
    return 1;
}

// Fails with a message; the model shows it as setup_status_text.
int build_fail(const char*, char*, size_t, char* msg, size_t cap, JobProgressFn, LauncherJob*) {
    std::snprintf(msg, cap, "compiler missing");
    return 0;
}

// Echoes the input path, so a build chained after it sees the disc's path and yields the disc path
// plus ".built".
int prepare_ok(const char* input, char* out, size_t cap, char*, size_t, JobProgressFn, LauncherJob*) {
    std::snprintf(out, cap, "%s", input);
    return 1;
}

// Atomic because ensure_tools runs on the job thread while the test reads the count.
std::atomic<int> g_ensure_calls{0};
int ensure_tools(uint32_t, const char*, char*, size_t, JobProgressFn, LauncherJob*) {
    ++g_ensure_calls;
    return 1;
}

}  // namespace

TEST(ReadinessGates, GenesisPlayNeedsAVerifiedReadableRom) {
    ScratchDir dir;
    std::vector<unsigned char> data = pattern_bytes(1024);
    std::string rom = dir.write("g.bin", data);
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    cfg.has_expected_crc32 = 1;
    // The expected CRC is computed from the exact bytes written, so the checksum check passes.
    cfg.expected_crc32 = crc32(data.data(), data.size());
    LauncherModel& m = model_with(&cfg, rom.c_str());
    EXPECT_TRUE(model_ready_to_play(&m));
    EXPECT_FALSE(model_bios_blocks_play(&m));
    EXPECT_TRUE(m.bios_usable);
    // A running job blocks play even when everything else is ready.
    m.job_running = true;
    EXPECT_FALSE(model_ready_to_play(&m));
    m.job_running = false;
    // Flipping the lowest bit makes the checksum mismatch, so the freshly built model is not
    // ready.
    cfg.expected_crc32 ^= 1;
    EXPECT_FALSE(model_ready_to_play(&model_with(&cfg, rom.c_str())));
    // A null model answers false for every gate.
    EXPECT_FALSE(model_ready_to_play(nullptr));
    EXPECT_FALSE(model_can_confirm_media(nullptr));
    EXPECT_FALSE(model_bios_blocks_play(nullptr));
}

TEST(ReadinessGates, BiosWithoutHostCheck) {
    ScratchDir dir;
    std::string rom = dir.write("g.bin", pattern_bytes(64));
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    cfg.bios_step = 1;
    LauncherModel& m = model_with(&cfg, rom.c_str());
    // With a BIOS step but no host check, an empty BIOS path means OpenBIOS.
    EXPECT_STREQ(m.bios_message, "Using OpenBIOS.");
    EXPECT_TRUE(model_ready_to_play(&m));
    // A path to a file that does not exist blocks play.
    model_set_bios_path(&m, dir.file("nobios.bin").c_str());
    EXPECT_STREQ(m.bios_message, "BIOS file not found.");
    EXPECT_FALSE(model_ready_to_play(&m));
    EXPECT_TRUE(model_bios_blocks_play(&m));
}

namespace {

// A host BIOS check whose answer each case sets; it counts its calls.
struct BiosAnswer {
    // Defaults: the check ran, the BIOS is usable and no rebuild is needed.
    int ran = 1, usable = 1, rebuild = 0;
    const char* message = "";
    int calls = 0;
} g_bios;

// The return value says whether the check itself ran; 0 stands for a failed check, whatever usable
// says.
int check_bios(const char*, BiosCheck* out) {
    ++g_bios.calls;
    out->usable = g_bios.usable;
    out->needs_rebuild = g_bios.rebuild;
    std::snprintf(out->message, sizeof out->message, "%s", g_bios.message);
    return g_bios.ran;
}

// A host whose BIOS step asks check_bios (no answer set yet), with the BIOS
// at `old` current. cfg outlives the model's use of it.
LauncherModel& bios_checked_model(LauncherConfig& cfg, const std::string& old) {
    // Both the config and the stub's answer are reset so no case inherits another's.
    cfg = LauncherConfig{};
    cfg.console_name = "PLAYSTATION";
    cfg.bios_step = 1;
    cfg.check_bios = check_bios;
    g_bios = BiosAnswer{};
    LauncherModel& m = model_with(&cfg);
    // The old BIOS is set directly, without asking check_bios.
    copy_text_bounded(m.settings.bios_path, sizeof m.settings.bios_path, old.c_str());
    return m;
}

}  // namespace

// Choosing a BIOS with a host check: what is applied, what only tells why not.
TEST(ReadinessGates, BiosChoiceFollowsTheHostCheck) {
    ScratchDir dir;
    std::string bios = dir.write("scph.bin", pattern_bytes(64));
    std::string old = dir.write("old.bin", pattern_bytes(32));
    struct Case {
        const char* name;
        const char* path;  // null: OpenBIOS
        BiosAnswer answer;
        bool applied;
        const char* message;
        bool prompt = false;  // waits for a rebuild
    } cases[] = {
        {"accepted", bios.c_str(), {1, 1, 0, "Retail BIOS."}, true, "Retail BIOS."},
        {"refused", bios.c_str(), {1, 0, 0, "Wrong region."}, false, "Wrong region."},
        {"refused without a text", bios.c_str(), {1, 0, 0, ""}, false, "before"},
        {"check failed", bios.c_str(), {0, 1, 0, "ignored"}, false, "BIOS verification failed.", true},
        {"OpenBIOS accepted", nullptr, {1, 1, 0, ""}, true, "Using OpenBIOS."},
        {"OpenBIOS refused", nullptr, {1, 0, 0, "OpenBIOS missing."}, false, "OpenBIOS missing."},
        {"OpenBIOS check failed", nullptr, {0, 1, 0, ""}, false, "BIOS verification failed."},
    };
    for (const Case& c : cases) {
        LauncherConfig cfg{};
        LauncherModel& m = bios_checked_model(cfg, old);
        // Seeded so a refusal without text shows that the message stays as it was.
        copy_text_bounded(m.bios_message, sizeof m.bios_message, "before");
        g_bios = c.answer;
        model_set_bios_path(&m, c.path);
        // An applied OpenBIOS choice leaves an empty path; a choice not applied keeps the old
        // path.
        std::string want = c.applied ? (c.path ? c.path : "") : old;
        EXPECT_EQ(std::string(m.settings.bios_path), want) << c.name;
        EXPECT_STREQ(m.bios_message, c.message) << c.name;
        EXPECT_EQ(m.bios_switch_prompt, c.prompt) << c.name;
        // A path waits in pending_bios_path only while the switch prompt is up.
        EXPECT_EQ(std::string(m.pending_bios_path), c.prompt ? bios : "") << c.name;
        // The same choice again asks nothing.
        int calls = g_bios.calls;
        // Setting the path that is already current does not call the host check.
        model_set_bios_path(&m, m.settings.bios_path);
        EXPECT_EQ(g_bios.calls, calls) << c.name;
    }
}

// A BIOS that needs a rebuild: outside the set-up wizard it waits behind the
// switch prompt; inside it becomes current with the old one kept, and the
// rebuild's outcome settles or reverts the switch.
TEST(ReadinessGates, BiosSwitchInTwoPhases) {
    ScratchDir dir;
    std::string bios = dir.write("retail.bin", pattern_bytes(64));
    std::string old = dir.write("old.bin", pattern_bytes(32));
    LauncherConfig cfg{};
    LauncherModel& m = bios_checked_model(cfg, old);
    // Usable but needing a rebuild.
    g_bios = {1, 1, 1, "", 0};

    // Outside the wizard the switch waits behind the prompt and the old BIOS stays current.
    model_set_bios_path(&m, bios.c_str());
    EXPECT_TRUE(m.bios_switch_prompt);
    EXPECT_EQ(std::string(m.pending_bios_path), bios);
    EXPECT_EQ(std::string(m.settings.bios_path), old);
    EXPECT_STREQ(m.bios_message,
                 "This retail BIOS is not compiled into the current build. Generate & rebuild to add it (or Use "
                 "OpenBIOS).");
    // Confirming with return_to_wizard set reopens the wizard and clears the flag.
    m.return_to_wizard = true;
    model_confirm_bios_switch(&m);
    EXPECT_FALSE(m.bios_switch_prompt);
    EXPECT_STREQ(m.pending_bios_path, "");
    EXPECT_TRUE(m.setup_wizard_open);
    EXPECT_FALSE(m.return_to_wizard);

    // Inside the wizard the new BIOS becomes current at once with the old one kept in
    // bios_restore_path; settle keeps the new one, revert restores the old, and both clear the
    // restore state.
    for (bool rebuilt : {false, true}) {
        model_set_bios_path(&m, bios.c_str());
        EXPECT_FALSE(m.bios_switch_prompt);
        EXPECT_TRUE(m.bios_restore_saved);
        EXPECT_EQ(std::string(m.bios_restore_path), old);
        EXPECT_EQ(std::string(m.settings.bios_path), bios);
        EXPECT_TRUE(m.bios_needs_rebuild);
        if (rebuilt) {
            model_settle_bios_switch(&m);
            EXPECT_EQ(std::string(m.settings.bios_path), bios);
        } else {
            model_revert_bios_switch(&m);
            EXPECT_EQ(std::string(m.settings.bios_path), old);
        }
        EXPECT_FALSE(m.bios_restore_saved);
        EXPECT_STREQ(m.bios_restore_path, "");
        EXPECT_STREQ(m.pending_bios_path, "");
    }
    // The chosen BIOS is remembered beside the program.
    EXPECT_EQ(dir.read_text("bios.cfg"), bios + "\n");
}

TEST(BackgroundJobs, NothingStartsWithoutHostOperations) {
    ScratchDir dir;
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    LauncherModel& m = model_with(&cfg);
    model_start_build(&m);
    model_start_disc_prepare(&m, "/x.cue");
    model_start_fmv_optimize(&m);
    model_start_rebuild(&m);
    EXPECT_FALSE(m.job_running);
    poll_launcher_job(&m);
    // Without a build-tools step the toolchain counts as ready and the wizard moves to step 1.
    model_start_toolchain_job(&m);   // no build-tools step: ready at once
    EXPECT_TRUE(m.toolchain_ready);
    EXPECT_EQ(m.setup_wizard_step, 1);
}

TEST(BackgroundJobs, BuildRunsOffThreadAndReportsBack) {
    ScratchDir dir;
    std::string rom = dir.write("g.cue", pattern_bytes(64));
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    cfg.generator_offered = 1;
    cfg.build_game = build_ok;
    LauncherModel& m = model_with(&cfg);
    // No media is selected yet, so the build is refused with a status text and no job starts.
    model_start_build(&m);
    EXPECT_FALSE(m.job_running);
    EXPECT_STREQ(m.setup_status_text, "Select a ROM before rebuilding.");
    select_media_file(&m, rom.c_str());
    model_start_build(&m);
    EXPECT_TRUE(m.job_running);
    wait_job(m);
    ASSERT_FALSE(m.job_running);
    EXPECT_EQ(std::string(m.job_result_text), rom + ".built");
    EXPECT_STREQ(m.job_label, "Build complete.");
    EXPECT_TRUE(m.build_ready);
    // After completion job_progress holds the last value the job reported, -1.
    EXPECT_FLOAT_EQ(m.job_progress, -1.0f);
}

TEST(BackgroundJobs, FailureUsesHostMessage) {
    ScratchDir dir;
    std::string rom = dir.write("g.cue", pattern_bytes(64));
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    cfg.generator_offered = 1;
    cfg.build_game = build_fail;
    LauncherModel& m = model_with(&cfg, rom.c_str());
    model_start_build(&m);
    wait_job(m);
    EXPECT_STREQ(m.setup_status_text, "compiler missing");
    // On failure the label stays empty and the host's message becomes the status.
    EXPECT_STREQ(m.job_label, "");
    EXPECT_FALSE(m.build_ready);
}

TEST(BackgroundJobs, PrepareChainsIntoBuild) {
    ScratchDir dir;
    std::string disc = dir.write("g.cue", pattern_bytes(64));
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    cfg.generator_offered = 1;
    cfg.build_after_prepare = 1;
    cfg.prepare_disc_progress = prepare_ok;
    cfg.build_game = build_ok;
    LauncherModel& m = model_with(&cfg);
    model_start_disc_prepare(&m, disc.c_str());
    ASSERT_TRUE(m.job_running);
    // Waits on the label, not on job_running, so the loop covers both the prepare job and the
    // build that follows it.
    for (int i = 0; i < 1000; ++i) {
        poll_launcher_job(&m);
        if (std::strcmp(m.job_label, "Build complete.") == 0) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_STREQ(m.job_label, "Build complete.");
    EXPECT_EQ(std::string(m.job_result_text), disc + ".built");
}

TEST(BackgroundJobs, UnverifiedToolchainDownloadIsRefused) {
    ScratchDir dir;
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    cfg.generator_offered = 1;
    cfg.toolchain_step = 1;
    cfg.toolchain_ensure = ensure_tools;
    LauncherModel& m = model_with(&cfg);
    // Auto download is on for this config, which is what makes verification matter.
    ASSERT_TRUE(m.toolchain_auto_download);
    g_ensure_calls = 0;
    // An unverified download is refused with a "cannot verify" status and the host is never asked.
    model_start_toolchain_job(&m);
    EXPECT_FALSE(m.job_running);
    EXPECT_NE(std::string(m.setup_status_text).find("cannot verify"), std::string::npos);
    EXPECT_EQ(g_ensure_calls.load(), 0);

    // With verification declared, the same start runs the host operation exactly once.
    cfg.toolchain_download_verified = 1;   // the host checks what it downloads
    LauncherModel& v = model_with(&cfg);
    model_start_toolchain_job(&v);
    EXPECT_TRUE(v.job_running);
    wait_job(v);
    EXPECT_TRUE(v.toolchain_ready);
    EXPECT_EQ(g_ensure_calls.load(), 1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
