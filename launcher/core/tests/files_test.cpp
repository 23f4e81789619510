#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <unistd.h>
#include <sys/wait.h>
#include <string>

#include "hashes.h"
#include "launcher_files.h"
#include "launcher_model.h"
#include "moderation.h"
#include "rom_patch.h"
#include "test_util.h"
#include "runtime/files/atomic_file.h"

namespace {
namespace VXM_TEST_FILE {

TEST(LauncherPaths, JoinStemAndCompare) {
    struct Join {
        const char* dir;
        const char* name;
        const char* expect;
        bool ok;
    };
    const Join joins[] = {
        {"/opt/app", "cfg/rom.cfg", "cfg/rom.cfg", true},
        {"/opt/app", "rom.cfg", "/opt/app/rom.cfg", true},
        {"", "rom.cfg", "rom.cfg", true},
        {nullptr, "a\\b.cfg", "a\\b.cfg", true},
        // A backslash is part of a name on this system: beside the folder.
        {"/opt/app", "a\\b.cfg", "/opt/app/a\\b.cfg", true},
        {"/opt/app\\", "rom.cfg", "/opt/app\\/rom.cfg", true},
        {"/opt/app", "", "", false},
    };
    for (const Join& j : joins) {
        char out[64];
        EXPECT_EQ(path_join(j.dir, j.name, out, sizeof out), j.ok) << j.name;
        EXPECT_STREQ(out, j.expect);
    }
    char small[8];
    EXPECT_FALSE(path_join("/opt/app", "rom.cfg", small, sizeof small));

    struct Stem {
        const char* path;
        const char* stem;
    };
    const Stem stems[] = {{"/games/Hero.GEN", "hero"}, {"/games/.hidden", ".hidden"}, {"C:\\ROMS\\A.B.BIN", "c:\\roms\\a.b"},
                          {"plain", "plain"}, {"/dir/", ""}};
    for (const Stem& s : stems) {
        char out[128];
        EXPECT_EQ(path_stem_lower(s.path, out), std::strlen(s.stem));
        EXPECT_STREQ(out, s.stem) << s.path;
    }
    EXPECT_TRUE(path_basename_equal_nocase("/a/ROM.CFG", "b/rom.cfg"));
    EXPECT_FALSE(path_basename_equal_nocase("/a/ROM.CFG", "b\\rom.cfg"));
    EXPECT_FALSE(path_basename_equal_nocase("", "rom.cfg"));
    EXPECT_TRUE(text_equal_nocase("Genesis", "GENESIS"));
    EXPECT_FALSE(text_equal_nocase(nullptr, "x"));
}

TEST(LauncherFiles, LineFilesReadAndWrite) {
    ScratchDir dir;
    dir.write_text("crlf.cfg", "/roms/game.bin\r\nsecond\n");
    char line[1024];
    EXPECT_TRUE(read_first_line(dir.file("crlf.cfg").c_str(), line));
    EXPECT_STREQ(line, "/roms/game.bin");
    dir.write_text("empty.cfg", "");
    EXPECT_FALSE(read_first_line(dir.file("empty.cfg").c_str(), line));

    write_line_file((dir.path() + "/").c_str(), "rom.cfg", "/x/y.md");
    EXPECT_EQ(dir.read_text("rom.cfg"), "/x/y.md\n");
    write_line_file(dir.path().c_str(), "rom.cfg", "");
    EXPECT_EQ(dir.read_text("rom.cfg"), "<missing>");
}

// A UTF-8 byte-order mark (some editors write one) at the start of a line
// file is no part of its line: else a remembered ROM names no file and the
// panel says "ROM file missing". Only one mark, and only at the very start.
TEST(LauncherFiles, AByteOrderMarkIsNoPartOfTheLine) {
    const std::string mark = "\xEF\xBB\xBF";
    const std::string longest = "/" + std::string(1022, 'p');
    struct Case {
        const char* name;
        std::string text;
        const char* line;   // null: no line
    } cases[] = {
        {"mark, LF", mark + "/roms/game.bin\n", "/roms/game.bin"},
        {"mark, CRLF", mark + "/roms/game.bin\r\nsecond\n", "/roms/game.bin"},
        {"mark, no line end", mark + "/roms/game.bin", "/roms/game.bin"},
        {"mark alone", mark, nullptr},
        {"mark, empty line", mark + "\n/roms/game.bin\n", nullptr},
        {"mark, the longest line", mark + longest + "\n", longest.c_str()},
        {"two marks: no path at all", mark + mark + "/x\n", nullptr},
        {"mark inside the line", "/roms/" + mark + "x\n", "/roms/\xEF\xBB\xBFx"},
        {"part of a mark", "\xEF\xBB/x\n", "\xEF\xBB/x"},
        {"short file", "/", "/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        dir.write_text("rom.cfg", c.text);
        char line[1024];
        EXPECT_EQ(read_first_line(dir.file("rom.cfg").c_str(), line), c.line != nullptr);
        EXPECT_EQ(std::string(line), c.line ? c.line : "");
    }

    // Every remembered-path file: the ROM it names is selected at start.
    for (const char* name : {"rom.cfg", "disc.cfg"}) {
        SCOPED_TRACE(name);
        ScratchDir dir;
        const std::string rom = dir.write("game.bin", pattern_bytes(64));
        dir.write_text(name, mark + rom + "\r\n");
        LauncherConfig cfg{};
        cfg.console_name = "SEGA GENESIS";
        static LauncherModel m;
        init_launcher_model(&m, nullptr, &cfg, nullptr);
        EXPECT_EQ(std::string(m.media_path), rom);
        EXPECT_EQ(model_media_verdict(&m), MEDIA_VERDICT_UNCHECKED);
    }
}

// A line file saved as UTF-16, or with a second byte-order mark, names no
// file: no line, and one line says what the file is, as the program's own
// readers say it, once however often it is read.
TEST(LauncherFiles, LineFilesNotInUtf8NameNoPath) {
    struct Case {
        const char* name;
        std::string text;
        const char* said;
    } const cases[] = {
        {"utf16le.cfg", std::string("\xFF\xFE/\0x\0\n\0", 8),
         "it is UTF-16 text (it starts with the byte-order mark FF FE), not UTF-8; not read"},
        {"utf16be.cfg", std::string("\xFE\xFF\0/\0x\0\n", 8),
         "it is UTF-16 text (it starts with the byte-order mark FE FF), not UTF-8; not read"},
        {"marks.cfg", "\xEF\xBB\xBF\xEF\xBB\xBF/x\n",
         "it starts with two byte-order marks (EF BB BF, then EF BB BF), not plain UTF-8 text; not read"},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write_text(c.name, c.text);
        char line[1024] = "stale";
        testing::internal::CaptureStderr();
        EXPECT_FALSE(read_first_line(dir.file(c.name).c_str(), line));
        EXPECT_FALSE(read_first_line(dir.file(c.name).c_str(), line));
        EXPECT_EQ(testing::internal::GetCapturedStderr(),
                  "launcher: could not read " + dir.file(c.name) + ": " + c.said + "\n");
        EXPECT_STREQ(line, "");
    }
}

TEST(LauncherFiles, LongLinesAreReadWhole) {
    ScratchDir dir;
    const std::string long_comment = "#" + std::string(30, 'x') + "enabled = 0";
    dir.write_text("lines.ini", long_comment + "\n" + std::string(7, 'y') + "\r\n" + std::string(8, 'z') + "\n" +
                                    std::string(3, 'w') + "\r" + std::string(3, 'v') + "\n" + "last");
    FILE* f = std::fopen(dir.file("lines.ini").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    struct Line {
        const char* text;
        bool too_long;
    };
    // Eight bytes of room: seven characters and the terminator.
    const Line want[] = {
        {"#xxxxxx", true},    // its tail ("enabled = 0") is no line of its own
        {"yyyyyyy", false},   // exactly fits, CRLF dropped
        {"zzzzzzz", true},
        {"www", false},       // a lone CR ends a line
        {"vvv", false},
        {"last", false},      // no line end at the end of the file
    };
    char out[8];
    bool too_long = false;
    for (const Line& l : want) {
        ASSERT_TRUE(read_text_line(f, out, sizeof out, &too_long)) << l.text;
        EXPECT_STREQ(out, l.text);
        EXPECT_EQ(too_long, l.too_long) << l.text;
    }
    EXPECT_FALSE(read_text_line(f, out, sizeof out, &too_long));
    std::fclose(f);

    // A remembered path too long for the buffer names no file at all.
    char line[1024];
    dir.write_text("rom.cfg", "/" + std::string(1100, 'r') + "\n/short\n");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(read_first_line(dir.file("rom.cfg").c_str(), line));
    EXPECT_FALSE(read_first_line(dir.file("rom.cfg").c_str(), line));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "launcher: not using the first line of " + dir.file("rom.cfg") +
                                                          ": it is longer than the 1023 characters it is read with\n");
    EXPECT_STREQ(line, "");
}

// Nested folders whose path is at least `at_least` characters long.
std::string make_deep_folder(const std::string& base, size_t at_least) {
    std::string p = base;
    for (int i = 0; p.size() < at_least; ++i) {
        p += "/" + std::string(200, char('a' + i % 26));
        if (mkdir(p.c_str(), 0755) != 0) return "";
    }
    return p;
}

bool exists(const std::string& p) {
    struct stat st;
    return lstat(p.c_str(), &st) == 0;
}

// Every launcher file beside the program is written in a folder far deeper
// than any fixed buffer, or refused with one line: never in an ancestor
// folder, and never under a name cut short.
TEST(LauncherFiles, DeepFolderIsUsedWholeOrRefusedOnce) {
    ScratchDir scratch;
    const std::string deep = make_deep_folder(scratch.path(), 1500);
    ASSERT_GE(deep.size(), 1500u);
    launcher_set_base_dir_override(deep.c_str());

    std::string whole;
    ASSERT_TRUE(launcher_exe_dir(whole));
    EXPECT_EQ(whole, deep);

    struct Site {
        const char* what;
        const char* file;
        std::function<void()> write;
        std::function<bool()> read_back;
    };
    const Site sites[] = {
        {"line file", "disc.cfg", [&] { write_line_file(deep.c_str(), "disc.cfg", "/roms/a.bin"); },
         [] {
             char line[1024];
             return read_remembered_line("disc.cfg", line) && std::string(line) == "/roms/a.bin";
         }},
        {"selections", "rom.cfg",
         [] {
             LauncherModel m{};
             std::strcpy(m.media_path, "/roms/b.bin");
             save_launcher_selections(&m);
         },
         [] {
             char line[1024];
             return read_remembered_line("rom.cfg", line) && std::string(line) == "/roms/b.bin";
         }},
        {"moderation", "moderation.ini",
         [&] {
             moderation_load(whole.c_str());
             moderation_set("acct42", "Someone", 1);
             EXPECT_EQ(moderation_save(), 0);
         },
         [&] {
             moderation_load(whole.c_str());
             return moderation_kind("acct42") == 1;
         }},
    };
    for (const Site& site : sites) {
        site.write();
        std::string full = deep + "/" + site.file;
        EXPECT_TRUE(exists(full)) << site.what;
        EXPECT_TRUE(site.read_back()) << site.what;
        // Not at the 1023-character cut of its name, nor in any ancestor.
        EXPECT_FALSE(exists(full.substr(0, 1023))) << site.what;
        for (std::string up = deep; up.size() > scratch.path().size(); up.resize(up.rfind('/'))) {
            if (up != deep) { EXPECT_FALSE(exists(up + "/" + site.file)) << site.what << " in " << up.size(); }
        }
    }

    // A fixed buffer of a caller cannot hold the folder: one line, said once.
    char fixed[1024] = "x";
    testing::internal::CaptureStderr();
    EXPECT_FALSE(launcher_exe_dir(fixed, sizeof fixed));
    EXPECT_FALSE(launcher_exe_dir(fixed, sizeof fixed));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(fixed, "");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find(deep), std::string::npos);
    EXPECT_NE(err.find("1023"), std::string::npos);
    launcher_set_base_dir_override(scratch.path().c_str());
}

// The program's own link is read whole: a copy of this test run from a deep
// folder finds that folder, not an ancestor of it.
TEST(LauncherFiles, ProgramLinkInDeepFolderIsReadWhole) {
    if (const char* out = std::getenv("VXM_EXE_DIR_PROBE_OUT")) {
        launcher_set_base_dir_override(nullptr);
        std::string dir;
        FILE* f = std::fopen(out, "wb");
        if (f && launcher_exe_dir(dir)) std::fputs(dir.c_str(), f);
        if (f) std::fclose(f);
        return;
    }
    ScratchDir scratch;
    const std::string deep = make_deep_folder(scratch.path(), 1500);
    ASSERT_FALSE(deep.empty());
    const std::string copy = deep + "/probe";
    uint8_t* data = nullptr;
    size_t size = 0;
    ASSERT_TRUE(read_whole_file("/proc/self/exe", &data, &size));
    FILE* f = std::fopen(copy.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    std::free(data);
    chmod(copy.c_str(), 0755);
    const std::string out = scratch.file("probe.txt");
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        setenv("VXM_EXE_DIR_PROBE_OUT", out.c_str(), 1);
        execl(copy.c_str(), "probe", "--gtest_filter=*ProgramLinkInDeepFolderIsReadWhole*", (char*)nullptr);
        _exit(127);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(scratch.read_text("probe.txt"), deep);
}

// A chosen file in a folder deeper than a model field holds is refused with
// one line naming it, said once, and the field keeps the file chosen before;
// a cut copy would name some other file (or none) and be remembered.
TEST(LauncherFiles, PathLongerThanItsFieldIsRefusedNotCut) {
    ScratchDir scratch;
    const std::string deep = make_deep_folder(scratch.path(), 700);
    ASSERT_FALSE(deep.empty());
    const std::string longer = scratch.write(deep.substr(scratch.path().size() + 1) + "/game.bin", pattern_bytes(64));
    const std::string shorter = scratch.write("short.bin", pattern_bytes(64));
    ASSERT_GT(longer.size(), 511u);
    struct Field {
        const char* what;
        std::function<void(LauncherModel*, const char*)> set;
        std::function<const char*(const LauncherModel*)> get;
    };
    const Field fields[] = {
        {"game file", select_media_file, [](const LauncherModel* m) { return m->media_path; }},
        {"patch", model_set_rom_patch, [](const LauncherModel* m) { return m->settings.patch_path; }},
        {"memory card", [](LauncherModel* m, const char* p) { model_set_memcard_path(m, 0, p); },
         [](const LauncherModel* m) { return m->settings.memcard_paths[0]; }},
        {"shader preset", model_set_shader_preset, [](const LauncherModel* m) { return m->settings.shader_preset; }},
        {"MSU-1 folder", model_set_msu1_folder, [](const LauncherModel* m) { return m->settings.msu1_folder; }},
        {"HD pack folder", model_set_hd_pack_folder, [](const LauncherModel* m) { return m->settings.hd_pack_folder; }},
    };
    for (const Field& f : fields) {
        LauncherConfig cfg{};
        cfg.console_name = "SEGA GENESIS";
        LauncherSettings host{};
        static LauncherModel m;
        init_launcher_model(&m, &host, &cfg, nullptr);
        m.rom_patch_offered = true;
        m.shader_offered = true;
        f.set(&m, shorter.c_str());
        ASSERT_EQ(std::string(f.get(&m)), shorter) << f.what;
        testing::internal::CaptureStderr();
        f.set(&m, longer.c_str());
        f.set(&m, longer.c_str());
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::string(f.get(&m)), shorter) << f.what;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << f.what << ": " << err;
        EXPECT_NE(err.find(longer), std::string::npos) << f.what;
        EXPECT_NE(err.find(std::string("as the ") + f.what + ":"), std::string::npos) << err;
        // Said once for that path: the next refusal of another path speaks again.
        testing::internal::CaptureStderr();
        f.set(&m, (longer + "x").c_str());
        err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << f.what;
    }
}

TEST(LauncherFiles, HostDirectoryLosesItsTrailingSeparator) {
    char out[1024];
    launcher_set_base_dir_override("/opt/game/");
    ASSERT_TRUE(launcher_exe_dir(out, sizeof out));
    EXPECT_STREQ(out, "/opt/game");
    launcher_set_base_dir_override("/");
    ASSERT_TRUE(launcher_exe_dir(out, sizeof out));
    EXPECT_STREQ(out, "/");
    launcher_set_base_dir_override(nullptr);
}

TEST(LauncherFiles, RememberedPathComesFromBesideTheProgram) {
    ScratchDir dir;
    std::string rom = dir.write("game.bin", pattern_bytes(64));
    char out[1024];
    dir.write_text("rom.cfg", dir.file("missing.bin") + "\n");
    EXPECT_FALSE(read_remembered_path("rom.cfg", out));   // names a file that is gone
    dir.write_text("rom.cfg", rom + "\r\n");
    ASSERT_TRUE(read_remembered_path("rom.cfg", out));
    EXPECT_EQ(std::string(out), rom);
}

// A remembered path naming a folder or a pipe is no medium: a folder's size is
// no file size, and opening a pipe would wait for a writer forever.
TEST(LauncherFiles, RememberedPathSkipsFoldersAndPipes) {
    ScratchDir dir;
    std::string rom = dir.write("game.bin", pattern_bytes(64));
    std::string folder = dir.file("folder.bin"), pipe = dir.file("pipe.bin");
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    char out[1024];
    for (const std::string& named : {folder, pipe, std::string("/")}) {
        dir.write_text("rom.cfg", named + "\n");
        EXPECT_FALSE(read_remembered_path("rom.cfg", out)) << named;
        EXPECT_FALSE(file_opens(named.c_str())) << named;
    }
    dir.write_text("rom.cfg", folder + "\n");
    dir.write_text("disc.cfg", rom + "\n");
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    static LauncherModel m;
    init_launcher_model(&m, nullptr, &cfg, nullptr);
    EXPECT_STREQ(m.media_path, rom.c_str());
    uint8_t* data = nullptr;
    size_t size = 0;
    EXPECT_FALSE(read_whole_file(folder.c_str(), &data, &size));
    EXPECT_FALSE(read_whole_file(pipe.c_str(), &data, &size));
    EXPECT_EQ(data, nullptr);
    // Picked by hand, a folder is selected but never sized or identified.
    select_media_file(&m, folder.c_str());
    EXPECT_STREQ(m.media_size_text, "--");
    EXPECT_FALSE(model_media_verified(&m));
}

TEST(LauncherFiles, StartupFallsBackFromRomCfgToDiscCfg) {
    ScratchDir dir;
    std::string rom = dir.write("other.bin", pattern_bytes(64));
    dir.write_text("rom.cfg", dir.file("missing.bin") + "\n");
    dir.write_text("disc.cfg", rom + "\n/second/line\n");
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    static LauncherModel m;
    init_launcher_model(&m, nullptr, &cfg, nullptr);
    EXPECT_TRUE(m.media_selected);
    EXPECT_STREQ(m.media_path, rom.c_str());
    EXPECT_STREQ(m.media_file_name, "other.bin");
}

// Which remembered file the start-up takes: the host's name first, then
// rom.cfg, then disc.cfg, each only when the path it names opens.
TEST(LauncherFiles, StartupOrderOfRememberedFiles) {
    struct Case {
        const char* name;
        const char* host_file;  // the host's remembered_media_file
        const char* rom_cfg;    // which file each names: "a", "b" or a missing one
        const char* disc_cfg;
        const char* custom_cfg;
        const char* chosen;
    } cases[] = {
        {"rom.cfg first", nullptr, "a", "b", nullptr, "a"},
        {"disc.cfg when rom.cfg's file is gone", nullptr, "gone", "b", nullptr, "b"},
        {"the host's file first", "custom.cfg", "a", "b", "b", "b"},
        {"host file gone, rom.cfg next", "custom.cfg", "a", "b", "gone", "a"},
        {"host disc.cfg, then rom.cfg", "disc.cfg", "a", "gone", nullptr, "a"},
        // Still selected, so the panel can say it is missing.
        {"nothing usable: the first remembered path", nullptr, "gone", "gone", nullptr, "gone"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        std::string a = dir.write("a.bin", pattern_bytes(64));
        std::string b = dir.write("b.bin", pattern_bytes(64, 3));
        auto names = [&](const char* which) { return dir.file(std::string(which) + ".bin") + "\r\n"; };
        dir.write_text("rom.cfg", names(c.rom_cfg));
        dir.write_text("disc.cfg", names(c.disc_cfg));
        if (c.custom_cfg) dir.write_text("custom.cfg", names(c.custom_cfg));
        LauncherConfig cfg{};
        cfg.console_name = "SEGA GENESIS";
        cfg.remembered_media_file = c.host_file;
        static LauncherModel m;
        init_launcher_model(&m, nullptr, &cfg, nullptr);
        std::string want = c.chosen[0] ? dir.file(std::string(c.chosen) + ".bin") : "";
        EXPECT_EQ(std::string(m.media_path), want) << c.name;
    }
}

namespace {

struct Selection {
    int calls = 0, count = -1;
    std::string rom, bios, paths;
} g_selection;

void on_selection(void*, const char* rom, const char* bios) {
    ++g_selection.calls;
    g_selection.rom = rom;
    g_selection.bios = bios;
}

void on_multi_selection(void*, const char* const* paths, int count, const char* bios) {
    ++g_selection.calls;
    g_selection.count = count;
    for (int i = 0; i < count; ++i) g_selection.paths += std::string(paths[i]) + ";";
    g_selection.bios = bios;
}

}  // namespace

// What save_launcher_selections writes beside the program (and beside a job's
// result) and tells the host.
TEST(LauncherFiles, SaveLauncherSelections) {
    ScratchDir dir;
    std::string rom = dir.write("game.bin", pattern_bytes(64));
    std::string disc1 = dir.write("Game (Disc 1).cue", pattern_bytes(16));
    std::string disc2 = dir.file("Game (Disc 2).cue");  // not on disk
    std::string bios = dir.write("bios.bin", pattern_bytes(16));
    DiscSetEntry two[] = {{1, nullptr, disc1.c_str()}, {2, nullptr, disc2.c_str()}};
    DiscSetEntry none[] = {{1, nullptr, "/nowhere/1.cue"}, {2, nullptr, "/nowhere/2.cue"}};
    struct Case {
        const char* name;
        const char* media;
        const DiscSetEntry* discs;
        bool bios_step;
        std::string disc_cfg;
        const char* bios_cfg;
        std::string told;  // what the host heard
    } cases[] = {
        {"one ROM", rom.c_str(), nullptr, false, rom + "\n", nullptr, "rom=" + rom + " bios="},
        {"no media", "", nullptr, false, "", nullptr, "rom= bios="},
        {"with a BIOS", rom.c_str(), nullptr, true, rom + "\n", "bios", "rom=" + rom + " bios=" + bios},
        {"disc set, one present", disc1.c_str(), two, false, disc1 + "\n" + disc2 + "\n", nullptr,
         "2:" + disc1 + ";" + disc2 + "; bios="},
        {"disc set, none present", "/nowhere/1.cue", none, false, "/nowhere/1.cue\n", nullptr,
         "2:/nowhere/1.cue;/nowhere/2.cue; bios="},
    };
    for (const Case& c : cases) {
        for (const char* n : {"rom.cfg", "disc.cfg", "bios.cfg"}) dir.write_text(n, "old\n");
        LauncherConfig cfg{};
        cfg.console_name = "PLAYSTATION";
        cfg.bios_step = c.bios_step;
        cfg.disc_set = c.discs;
        cfg.disc_set_count = c.discs ? 2 : 0;
        cfg.selection_changed = on_selection;
        cfg.multi_selection_changed = on_multi_selection;
        static LauncherModel m;
        init_launcher_model(&m, nullptr, &cfg, nullptr);
        select_media_file(&m, c.media);
        if (c.bios_step) copy_text_bounded(m.settings.bios_path, sizeof m.settings.bios_path, bios.c_str());
        g_selection = Selection{};
        save_launcher_selections(&m);
        std::string rom_text = c.media[0] ? std::string(c.media) + "\n" : "<missing>";
        EXPECT_EQ(dir.read_text("rom.cfg"), rom_text) << c.name;
        EXPECT_EQ(dir.read_text("disc.cfg"), c.disc_cfg.empty() ? "<missing>" : c.disc_cfg) << c.name;
        EXPECT_EQ(dir.read_text("bios.cfg"), c.bios_cfg ? bios + "\n" : "<missing>") << c.name;
        std::string told = g_selection.count >= 0
                               ? std::to_string(g_selection.count) + ":" + g_selection.paths + " bios=" + g_selection.bios
                               : "rom=" + g_selection.rom + " bios=" + g_selection.bios;
        EXPECT_EQ(g_selection.calls, 1) << c.name;
        EXPECT_EQ(told, c.told) << c.name;
    }

    // A job's result with a folder gets the files too; a null model removes
    // them beside the program.
    std::string out = dir.file("out");
    ASSERT_EQ(mkdir(out.c_str(), 0700), 0);
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    static LauncherModel m;
    init_launcher_model(&m, nullptr, &cfg, rom.c_str());
    copy_text_bounded(m.job_result_text, sizeof m.job_result_text, (out + "/built.bin").c_str());
    save_launcher_selections(&m);
    EXPECT_EQ(dir.read_text("out/rom.cfg"), rom + "\n");
    EXPECT_EQ(dir.read_text("out/disc.cfg"), rom + "\n");
    save_launcher_selections(nullptr);
    for (const char* n : {"rom.cfg", "disc.cfg", "bios.cfg"}) EXPECT_EQ(dir.read_text(n), "<missing>") << n;
    EXPECT_EQ(dir.read_text("out/rom.cfg"), rom + "\n");
}

// A remembered path with no value removes its file by the rules every write
// keeps: through a link, the file it leads to goes and the link stays (the
// next value is written there); a FIFO or a folder at the name is refused with
// one line and stays as it is.
TEST(LauncherFiles, AnEmptyValueRemovesWhatTheLineFileNameLeadsTo) {
    struct Case {
        const char* name;
        const char* refusal;  // the reason said, null when nothing is said
        mode_t stays;         // the kind left at bios.cfg, 0 when nothing
    } const cases[] = {
        {"file", nullptr, 0},
        {"link", nullptr, S_IFLNK},
        {"link to a link", nullptr, S_IFLNK},
        {"nothing", nullptr, 0},
        {"FIFO", "it is a FIFO, not a regular file; left untouched", S_IFIFO},
        {"empty folder", "it is a directory, not a regular file; left untouched", S_IFDIR},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchDir dir;
        ASSERT_EQ(mkdir(dir.file("real").c_str(), 0700), 0);
        const std::string kind = c.name, bios = dir.file("bios.cfg");
        dir.write_text("rom.cfg", "/roms/a.bin\n");
        if (kind == "file") dir.write_text("bios.cfg", "/roms/bios.bin\n");
        int made = 0;
        if (kind.rfind("link", 0) == 0) {
            dir.write_text("real/bios.cfg", "/roms/bios.bin\n");
            made |= symlink(kind == "link" ? "real/bios.cfg" : "mid.cfg", bios.c_str());
            if (kind != "link") made |= symlink("real/bios.cfg", dir.file("mid.cfg").c_str());
        }
        if (kind == "FIFO") made |= mkfifo(bios.c_str(), 0600);
        if (kind == "empty folder") made |= mkdir(bios.c_str(), 0700);
        ASSERT_EQ(made, 0);

        testing::internal::CaptureStderr();
        save_launcher_selections(nullptr);
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err, c.refusal ? "launcher: could not remove " + bios + ": " + c.refusal + "\n" : "");
        EXPECT_EQ(dir.read_text("rom.cfg"), "<missing>");
        EXPECT_EQ(dir.read_text("real/bios.cfg"), "<missing>");
        struct stat st;
        EXPECT_EQ(lstat(bios.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0, c.stays);
        // A value again: through the link, where it leads.
        if (kind.rfind("link", 0) == 0) {
            write_line_file(dir.path().c_str(), "bios.cfg", "/roms/other.bin");
            EXPECT_EQ(dir.read_text("real/bios.cfg"), "/roms/other.bin\n");
            EXPECT_EQ(lstat(bios.c_str(), &st) == 0 ? st.st_mode & S_IFMT : 0, S_IFLNK);
        }
    }
}

TEST(LauncherFiles, ModelSaveCopiesSettingsAndRemembersOnlyVerifiedRom) {
    ScratchDir dir;
    std::vector<unsigned char> data = pattern_bytes(4096);
    std::string rom = dir.write("game.bin", data);
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    cfg.has_expected_crc32 = 1;
    cfg.expected_crc32 = 0x12345678;   // not this ROM
    static LauncherModel m;
    LauncherSettings host{};
    host.volume = 40;
    init_launcher_model(&m, &host, &cfg, rom.c_str());
    model_adjust_volume(&m, 5);
    model_save(&m, &host);
    EXPECT_EQ(host.volume, 45);
    EXPECT_EQ(dir.read_text("rom.cfg"), "<missing>");

    cfg.expected_crc32 = crc32(data.data(), data.size());
    init_launcher_model(&m, &host, &cfg, rom.c_str());
    model_save(&m, &host);
    EXPECT_EQ(dir.read_text("rom.cfg"), rom + "\n");
}

// The password record lives inside the battery save: a save larger than the
// minimum keeps every other byte, a missing one is created at the minimum size,
// and a write that fails leaves the save exactly as it was.
TEST(LauncherFiles, PasswordRecordReplacesTheSaveWholeOrNotAtAll) {
    ScratchDir dir;
    std::string save = dir.file("game.srm");
    LauncherConfig c{};
    c.console_name = "SEGA GENESIS";
    c.platform_id = "genesis";
    c.password_save_path = save.c_str();
    c.password_record_offset = 16;
    c.password_min_save_size = 64;
    static LauncherModel m;
    init_launcher_model(&m, nullptr, &c, nullptr);

    write_password_record(&m, "1234-5678-1234");
    EXPECT_STREQ(m.password_text, "1234-5678-1234");
    EXPECT_EQ(dir.read_text("game.srm").size(), 64u);

    std::vector<unsigned char> old = pattern_bytes(100);
    dir.write("game.srm", old);
    write_password_record(&m, "8765-4321-8765");
    EXPECT_STREQ(m.password_text, "8765-4321-8765");
    std::string now = dir.read_text("game.srm");
    ASSERT_EQ(now.size(), old.size());
    for (size_t i = 0; i < old.size(); ++i) {
        if (i >= 16 && i < 16 + 22) continue;
        EXPECT_EQ((unsigned char)now[i], old[i]) << "byte " << i;
    }

    FileWriteFault full{FileWriteStep::Write, ENOSPC, "game.srm", 10};
    atomic_file_set_fault_for_test(&full);
    write_password_record(&m, "1111-2222-3333");
    atomic_file_set_fault_for_test(nullptr);
    EXPECT_EQ(dir.read_text("game.srm"), now);
    EXPECT_STREQ(m.password_text, "8765-4321-8765");
    EXPECT_FALSE(vxm_test::temporary_file_left(dir.path()));
}

}  // namespace VXM_TEST_FILE
}  // namespace
