#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hashes.h"
#include "launcher_model.h"
#include "test_util.h"
#include "tests/support/special_files.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

LauncherModel& fresh_model() {
    static LauncherModel m;
    std::memset(&m, 0, sizeof m);
    return m;
}

}  // namespace

TEST(MediaSelection, NothingSelected) {
    ScratchDir dir;
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    cfg.has_expected_crc32 = 1;
    LauncherModel& m = fresh_model();
    init_launcher_model(&m, nullptr, &cfg, "");
    EXPECT_FALSE(m.media_selected);
    EXPECT_STREQ(m.media_file_name, "(none)");
    EXPECT_STREQ(m.media_size_text, "--");
    EXPECT_FALSE(model_media_verified(&m));
    EXPECT_FALSE(model_ready_to_play(&m));
}

TEST(MediaSelection, CopierHeaderIsSkippedForIdentity) {
    ScratchDir dir;
    std::vector<unsigned char> body = pattern_bytes(1024 * 1024);
    std::vector<unsigned char> file(512 + body.size(), 0xEE);
    std::copy(body.begin(), body.end(), file.begin() + 512);
    std::string path = dir.write("dump.smd", file);
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    cfg.has_expected_crc32 = 1;
    cfg.expected_crc32 = crc32(body.data(), body.size());
    LauncherModel& m = fresh_model();
    init_launcher_model(&m, nullptr, &cfg, path.c_str());
    EXPECT_STREQ(m.media_size_text, "1.00 MB (8 Mbit)");
    EXPECT_TRUE(m.media_crc_ok);
    EXPECT_TRUE(model_media_verified(&m));
    EXPECT_TRUE(model_ready_to_play(&m));
    EXPECT_STREQ(model_launch_path(&m), path.c_str());
}

TEST(MediaSelection, IdentityKinds) {
    ScratchDir dir;
    std::vector<unsigned char> data = pattern_bytes(3000);
    std::string path = dir.write("game.bin", data);
    uint8_t d1[20], d256[32];
    sha1(data.data(), data.size(), d1);
    sha256(data.data(), data.size(), d256);
    char hex[41];
    sha1_hex(d1, hex);
    std::string upper = hex;
    for (char& c : upper) c = char(std::toupper(static_cast<unsigned char>(c)));
    std::string long_entry = upper + "0";
    const char* upper_list[] = {upper.c_str()};
    const char* long_list[] = {long_entry.c_str()};
    uint8_t other[1][32] = {{1}};
    uint8_t good256[1][32];
    std::memcpy(good256[0], d256, 32);

    struct Case {
        const char* name;
        bool crc, crc_matches;
        const char* const* sha1s;
        const uint8_t (*sha256s)[32];
        bool verified;
    };
    const Case cases[] = {
        {"upper-case sha1 matches", false, false, upper_list, nullptr, true},
        {"41-character sha1 never matches", false, false, long_list, nullptr, false},
        {"crc alone", true, true, nullptr, nullptr, true},
        {"crc matches but sha256 does not", true, true, nullptr, other, false},
        {"crc and sha256 both match", true, true, nullptr, good256, true},
        {"no identity values", false, false, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        LauncherConfig cfg{};
        cfg.console_name = "SEGA GENESIS";
        cfg.has_expected_crc32 = c.crc;
        cfg.expected_crc32 = c.crc_matches ? crc32(data.data(), data.size()) : 0;
        cfg.sha1_list = c.sha1s;
        cfg.sha1_count = c.sha1s ? 1 : 0;
        cfg.sha256_list = c.sha256s;
        cfg.sha256_count = c.sha256s ? 1 : 0;
        LauncherModel& m = fresh_model();
        init_launcher_model(&m, nullptr, &cfg, path.c_str());
        EXPECT_EQ(model_media_verified(&m), c.verified) << c.name;
    }
}

TEST(MediaSelection, VerdictTellsMissingUncheckedAndMismatchApart) {
    // A build that pins no identity cannot judge any image, so a readable one
    // is "unchecked" and still plays; a path whose file is gone is missing in
    // every build, and never plays.
    ScratchDir dir;
    std::vector<unsigned char> data = pattern_bytes(3000);
    std::string right = dir.write("game.bin", data);
    std::string other = dir.write("other.bin", pattern_bytes(3000, 9));
    std::string tiny = dir.write("tiny.bin", {0x4E, 0x75, 0x00});
    std::string empty = dir.write("empty.bin", {});
    std::string gone = dir.file("gone.bin");
    std::string under_file = right + "/game.bin";   // a path through a file, not a folder
    struct Case {
        const char* name;
        std::string path;
        bool pinned;
        MediaVerdict verdict;
        bool plays;
    };
    const Case cases[] = {
        {"unpinned, the right image", right, false, MEDIA_VERDICT_UNCHECKED, true},
        {"unpinned, another image", other, false, MEDIA_VERDICT_UNCHECKED, true},
        {"unpinned, a 3-byte image", tiny, false, MEDIA_VERDICT_UNCHECKED, true},
        {"unpinned, an empty file", empty, false, MEDIA_VERDICT_NOT_RECOGNIZED, false},
        {"unpinned, file gone", gone, false, MEDIA_VERDICT_MISSING, false},
        {"unpinned, folder part is a file", under_file, false, MEDIA_VERDICT_MISSING, false},
        {"unpinned, nothing chosen", "", false, MEDIA_VERDICT_NONE, false},
        {"pinned, the right image", right, true, MEDIA_VERDICT_VERIFIED, true},
        {"pinned, another image", other, true, MEDIA_VERDICT_NOT_RECOGNIZED, false},
        {"pinned, file gone", gone, true, MEDIA_VERDICT_MISSING, false},
        {"pinned, nothing chosen", "", true, MEDIA_VERDICT_NONE, false},
    };
    for (const Case& c : cases) {
        LauncherConfig cfg{};
        cfg.console_name = "SEGA GENESIS";
        cfg.platform_id = "genesis";
        cfg.has_expected_crc32 = c.pinned;
        cfg.expected_crc32 = c.pinned ? crc32(data.data(), data.size()) : 0;
        LauncherModel& m = fresh_model();
        init_launcher_model(&m, nullptr, &cfg, c.path.c_str());
        EXPECT_EQ(model_media_verdict(&m), c.verdict) << c.name;
        EXPECT_EQ(model_ready_to_play(&m), c.plays) << c.name;
    }
    // Choosing a file that exists after a missing one clears the mark.
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    LauncherModel& m = fresh_model();
    init_launcher_model(&m, nullptr, &cfg, gone.c_str());
    ASSERT_EQ(model_media_verdict(&m), MEDIA_VERDICT_MISSING);
    select_media_file(&m, right.c_str());
    EXPECT_EQ(model_media_verdict(&m), MEDIA_VERDICT_UNCHECKED);
}

namespace {

// A host that takes files of 1..2,000 bytes, and says why not in its words.
int g_host_checks = 0;
int host_check(const char* path, char* why, size_t cap) {
    ++g_host_checks;
    FILE* f = std::fopen(path, "rb");
    long size = -1;
    if (f && std::fseek(f, 0, SEEK_END) == 0) size = std::ftell(f);
    if (f) std::fclose(f);
    if (size >= 1 && size <= 2000) return 0;
    std::snprintf(why, cap, "ROM size out of range: %ld bytes", size);
    return 1;
}

int silent_refusal(const char*, char*, size_t) { return 1; }

}  // namespace

// A file the host's own checks refuse shows the host's reason, is not offered
// for Play and is not remembered for the next start.
TEST(MediaSelection, HostRefusalIsShownNotPlayedNorRemembered) {
    ScratchDir dir;
    std::string small = dir.write("small.bin", pattern_bytes(1000));
    std::string big = dir.write("big.bin", pattern_bytes(3000));
    std::string gone = dir.file("gone.bin");
    struct Case {
        const char* name;
        std::string path;
        int (*check)(const char*, char*, size_t);
        MediaVerdict verdict;
        const char* refusal;
        bool plays;
        int checks;
    } cases[] = {
        {"taken", small, host_check, MEDIA_VERDICT_UNCHECKED, "", true, 1},
        {"refused", big, host_check, MEDIA_VERDICT_REFUSED, "ROM size out of range: 3000 bytes", false, 1},
        {"refused without a reason", big, silent_refusal, MEDIA_VERDICT_REFUSED, "The game cannot load this file.",
         false, 0},
        {"no host check", big, nullptr, MEDIA_VERDICT_UNCHECKED, "", true, 0},
        {"missing before refused", gone, host_check, MEDIA_VERDICT_MISSING, "", false, 0},
    };
    for (const Case& c : cases) {
        LauncherConfig cfg{};
        cfg.console_name = "SEGA GENESIS";
        cfg.check_media = c.check;
        g_host_checks = 0;
        std::remove(dir.file("rom.cfg").c_str());
        LauncherModel& m = fresh_model();
        init_launcher_model(&m, nullptr, &cfg, c.path.c_str());
        EXPECT_EQ(model_media_verdict(&m), c.verdict) << c.name;
        EXPECT_STREQ(m.media_refusal, c.refusal) << c.name;
        EXPECT_EQ(model_ready_to_play(&m), c.plays) << c.name;
        EXPECT_EQ(g_host_checks, c.checks) << c.name;
        model_save(&m, nullptr);
        EXPECT_EQ(dir.read_text("rom.cfg") != "<missing>", c.plays) << c.name;
    }
    // Choosing a file the host takes clears the refusal.
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    cfg.check_media = host_check;
    LauncherModel& m = fresh_model();
    init_launcher_model(&m, nullptr, &cfg, big.c_str());
    select_media_file(&m, small.c_str());
    EXPECT_STREQ(m.media_refusal, "");
    EXPECT_TRUE(model_ready_to_play(&m));
}

// Bytes this process has read through the system so far, or -1 when the
// system does not say.
long long bytes_read_so_far() {
    FILE* f = std::fopen("/proc/self/io", "r");
    if (!f) return -1;
    long long n = -1;
    char line[128];
    while (std::fgets(line, sizeof line, f))
        if (std::sscanf(line, "rchar: %lld", &n) == 1) break;
    std::fclose(f);
    return n;
}

// A file far larger than any ROM, remembered in rom.cfg or picked while the
// launcher runs: the host refuses it by its size before a byte of it is read
// (read and hashed whole, a sparse file of 3 GiB kept the launcher's first
// frame away for a minute or more), the panel shows the host's reason, and
// stderr names the file and its size once in the run.
TEST(MediaSelection, FileFarLargerThanAnyRomIsRefusedByItsSizeBeforeItIsRead) {
    if (bytes_read_so_far() < 0) GTEST_SKIP() << "/proc/self/io does not say how much this process read";
    ScratchDir dir;
    const std::string small = dir.write("small.bin", pattern_bytes(1000));
    const std::string big = dir.write_text("big.bin", "");
    ASSERT_EQ(truncate(big.c_str(), off_t(3) << 30), 0);
    const std::string reason = "ROM size out of range: 3221225472 bytes";
    struct Case {
        const char* name;
        bool remembered;   // else picked over the small one, as the file browser hands it over
        bool named;        // its line on stderr: not again in the second case, the same file
    } cases[] = {{"remembered in rom.cfg", true, true}, {"picked", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write_text("rom.cfg", (c.remembered ? big : small) + "\n");
        LauncherConfig cfg{};
        cfg.console_name = "SEGA GENESIS";
        cfg.check_media = host_check;
        LauncherModel& m = fresh_model();
        testing::internal::CaptureStderr();
        const long long before = bytes_read_so_far();
        init_launcher_model(&m, nullptr, &cfg, nullptr);
        if (!c.remembered) select_media_file(&m, big.c_str());
        const long long read = bytes_read_so_far() - before;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_LT(read, 1 << 20);
        EXPECT_EQ(std::string(m.media_path), big);
        EXPECT_EQ(std::string(m.media_refusal), reason);
        EXPECT_STREQ(m.media_size_text, "3072.00 MB (24576 Mbit)");
        EXPECT_EQ(model_media_verdict(&m), MEDIA_VERDICT_REFUSED);
        EXPECT_FALSE(model_ready_to_play(&m));
        EXPECT_EQ(said, c.named ? "launcher: not using " + big + ": " + reason + "\n" : "");
    }
}

namespace {

int g_quiet_checks = 0;
int quiet_check(const char*, char*, size_t) {
    ++g_quiet_checks;
    return 0;
}

}  // namespace

// A remembered ROM that cannot be played is still shown, with why: missing,
// or not a file at all (the launcher's own words, the game is not asked), the
// same as when that path is chosen while the launcher runs; PLAY stays off
// and the remembered file is left as it was. What is not a file is named on
// stderr too, once.
TEST(MediaSelection, RememberedPathThatIsNoRomSaysWhy) {
    struct Case {
        const char* name;
        bool special;
        vxm_test::SpecialKind kind;
        const char* words;   // the reason after "<file name>: "; null for a missing file
    };
    std::vector<Case> cases = {{"missing", false, vxm_test::SpecialKind::Fifo, nullptr}};
    for (const vxm_test::SpecialCase& c : vxm_test::special_cases()) cases.push_back({c.name, true, c.kind, c.words});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        const std::string path = dir.file("game.bin");
        std::unique_ptr<vxm_test::SpecialFile> special;
        if (c.special) {
            special = std::make_unique<vxm_test::SpecialFile>(path, c.kind);
            ASSERT_TRUE(special->ok());
        }
        dir.write_text("rom.cfg", path + "\n");
        LauncherConfig cfg{};
        cfg.console_name = "SEGA GENESIS";
        cfg.platform_id = "genesis";
        cfg.has_expected_crc32 = 1;
        cfg.expected_crc32 = 0x12345678;
        cfg.check_media = quiet_check;
        g_quiet_checks = 0;
        LauncherModel& m = fresh_model();
        testing::internal::CaptureStderr();
        init_launcher_model(&m, nullptr, &cfg, nullptr);
        std::string said = testing::internal::GetCapturedStderr();
        const std::string line = c.words ? "launcher: could not read " + path + ": " + c.words + "; not read\n" : "";
        EXPECT_EQ(said, line);
        EXPECT_EQ(std::string(m.media_path), path);
        EXPECT_STREQ(m.media_file_name, "game.bin");
        EXPECT_EQ(model_media_verdict(&m), c.words ? MEDIA_VERDICT_REFUSED : MEDIA_VERDICT_MISSING);
        const std::string reason = c.words ? std::string("game.bin: ") + c.words + "; not read" : "";
        EXPECT_EQ(std::string(m.media_refusal), reason);
        EXPECT_FALSE(model_ready_to_play(&m));
        EXPECT_EQ(g_quiet_checks, 0);
        model_save(&m, nullptr);
        EXPECT_EQ(dir.read_text("rom.cfg"), path + "\n");
        if (c.special) {
            EXPECT_TRUE(vxm_test::SpecialFile::still_there(path, c.kind));
        }

        // Chosen while the launcher runs: the same verdict and words.
        LauncherModel& picked = fresh_model();
        std::remove(dir.file("rom.cfg").c_str());
        testing::internal::CaptureStderr();
        init_launcher_model(&picked, nullptr, &cfg, nullptr);
        EXPECT_EQ(model_media_verdict(&picked), MEDIA_VERDICT_NONE);
        select_media_file(&picked, path.c_str());
        said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "");   // said once in the run already
        EXPECT_EQ(model_media_verdict(&picked), c.words ? MEDIA_VERDICT_REFUSED : MEDIA_VERDICT_MISSING);
        EXPECT_EQ(std::string(picked.media_refusal), reason);
        EXPECT_FALSE(model_ready_to_play(&picked));
    }
}

TEST(MediaSelection, SmallNesImageIsHashedWhole) {
    ScratchDir dir;
    std::vector<unsigned char> data = {'N', 'E', 'S', 0x1A, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    std::string path = dir.write("tiny.nes", data);
    LauncherConfig cfg{};
    cfg.console_name = "NINTENDO";
    cfg.has_expected_crc32 = 1;
    cfg.expected_crc32 = crc32(data.data(), data.size());
    LauncherModel& m = fresh_model();
    init_launcher_model(&m, nullptr, &cfg, path.c_str());
    EXPECT_TRUE(m.media_crc_ok);
}

TEST(MediaSelection, SbiNeverBecomesTheMedium) {
    LauncherModel& m = fresh_model();
    init_launcher_model(&m, nullptr, nullptr, nullptr);
    select_media_file(&m, "/discs/game.SBI");
    EXPECT_FALSE(m.media_selected);
    EXPECT_STREQ(m.setup_status_text, "Select a supported disc first, then select its matching SBI file.");
}

TEST(MediaSelection, DiscSetFindsOtherDiscsByName) {
    ScratchDir dir;
    std::string d1 = dir.write("Game (Disc 1).cue", {1});
    std::string d2 = dir.write("Game (Disc 2).cue", {2});
    std::string missing2 = dir.file("elsewhere (Disc 2).cue");
    DiscSetEntry set[2] = {{0, nullptr, d1.c_str()}, {0, "", missing2.c_str()}};
    LauncherConfig cfg{};
    cfg.console_name = "PLAYSTATION";
    cfg.disc_set = set;
    cfg.disc_set_count = 2;
    LauncherModel& m = fresh_model();
    init_launcher_model(&m, nullptr, &cfg, d1.c_str());
    EXPECT_EQ(model_disc_count(&m), 2);
    EXPECT_STREQ(model_disc_label(&m, 1), "Disc 2");
    EXPECT_EQ(model_discs_found(&m), 1);
    EXPECT_EQ(model_find_other_discs(&m), 1);
    EXPECT_STREQ(model_disc_path(&m, 1), d2.c_str());
    EXPECT_EQ(model_discs_found(&m), 2);
}

}  // namespace VXM_TEST_FILE
}  // namespace
