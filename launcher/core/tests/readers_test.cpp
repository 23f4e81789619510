// Every file the launcher reads, pointed at a path that is there but is no
// regular file, that the system will not open, or far too large: each reader
// returns at once, says why in one line on stderr (once, however often it is
// asked again), and leaves the path as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "binds.h"
#include "binds_io.h"
#include "ini_writer.h"
#include "emoji.h"
#include "launcher.h"
#include "launcher_files.h"
#include "launcher_model.h"
#include "moderation.h"
#include "platform.h"
#include "test_util.h"
#include "tests/support/small_memory.h"
#include "tests/support/special_files.h"

namespace {
namespace VXM_TEST_FILE {

using vxm_test::SpecialFile;
using vxm_test::SpecialKind;

// Runs fn; a reader stuck on a FIFO is let go (a writer opens and closes the
// other end) so the test fails instead of hanging.
bool returns_at_once(const std::string& fifo, bool is_fifo, const std::function<void()>& fn) {
    std::atomic<bool> done{false}, released{false};
    std::thread guard([&] {
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (done || !is_fifo) return;
        released = true;
        int fd = open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
    });
    auto start = std::chrono::steady_clock::now();
    fn();
    done = true;
    guard.join();
    return !released && std::chrono::steady_clock::now() - start < std::chrono::seconds(5);
}

size_t count(const std::string& text, const std::string& piece) {
    size_t n = 0;
    for (size_t at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

// Readers that both tables below ask, each answering nothing.
void read_launcher_bindings(const std::string& dir, const std::string& path) {
    static LauncherModel model;
    LauncherConfig config{};
    config.console_name = "SEGA GENESIS";
    config.platform_id = "genesis";
    config.bindings_path = path.c_str();
    init_launcher_model(&model, nullptr, &config, nullptr);
    binds_load(&model, (dir + "/config.ini").c_str(), path.c_str());
}

void read_first_line_of(const std::string&, const std::string& path) {
    char line[1024];
    EXPECT_FALSE(read_first_line(path.c_str(), line));
}

void read_moderation(const std::string& dir, const std::string&) {
    moderation_load(dir.c_str());
    EXPECT_EQ(moderation_count(), 0);
}

void read_console_config(const std::string&, const std::string& path) {
    LauncherSettings settings{};
    settings.volume = 33;
    LauncherConfig config{};
    config.console_name = "SUPER NINTENDO";
    config.config_ini_path = path.c_str();
    import_snes_config(&settings, &config);
    EXPECT_EQ(settings.volume, 33);
}

struct Reader {
    const char* name;
    const char* file;   // the file name it reads in the scratch folder
    std::function<void(const std::string& dir, const std::string& path)> read;
};

// Every launcher reader, each answering nothing. refused: the path is there
// but is no regular file (else the system would not open it at all).
std::vector<Reader> launcher_readers(bool refused) {
    static LauncherModel model;
    return {
        {"binding file", "settings.ini",
         [](const std::string&, const std::string& path) {
             std::string out;
             EXPECT_EQ(binds_slurp(path.c_str(), out), BindsRead::Failed);
         }},
        {"binding save", "settings.ini",
         [](const std::string&, const std::string& path) {
             // Never written over what could not be read.
             EXPECT_FALSE(binds_write_ini_value(path.c_str(), "KeyMap", "Reset", "Ctrl+R"));
         }},
        {"launcher bindings", "settings.ini",
         read_launcher_bindings},
        {"whole file", "game.bin",
         [refused](const std::string&, const std::string& path) {
             uint8_t* data = nullptr;
             size_t size = 0;
             FileReadError error;
             EXPECT_FALSE(read_whole_file(path.c_str(), &data, &size, &error));
             EXPECT_EQ(error.refused(), refused);
             EXPECT_FALSE(error.missing());
             EXPECT_EQ(data, nullptr);
         }},
        {"game medium", "game.bin",
         [](const std::string&, const std::string& path) {
             LauncherConfig config{};
             config.console_name = "SEGA GENESIS";
             config.platform_id = "genesis";
             init_launcher_model(&model, nullptr, &config, nullptr);
             select_media_file(&model, path.c_str());
             EXPECT_FALSE(model_ready_to_play(&model));
         }},
        {"first line", "password.txt",
         read_first_line_of},
        {"remembered path file", "rom.cfg",
         [](const std::string&, const std::string&) {
             char line[1024];
             EXPECT_FALSE(read_remembered_line("rom.cfg", line));
             EXPECT_FALSE(read_remembered_path("rom.cfg", line));
         }},
        {"moderation list", "moderation.ini",
         read_moderation},
        {"console config", "config.ini",
         read_console_config},
        {"password record", "game.srm",
         [](const std::string&, const std::string& path) {
             std::memset(&model, 0, sizeof model);
             model.password_save_path = path.c_str();
             read_password_record(&model);
             EXPECT_STREQ(model.password_text, "");
         }},
        {"image", "boxart.tga",
         [](const std::string&, const std::string& path) {
             int w = 0, h = 0;
             EXPECT_EQ(load_image_rgba(path.c_str(), &w, &h), nullptr);
         }},
        {"flag sheet", "flags.png",
         [](const std::string&, const std::string& path) { EXPECT_EQ(kui_flag_sheet_load(path.c_str()), 0); }},
    };
}

TEST(LauncherReaders, PathsThatAreNoFilesAreRefusedAtOnceWithOneLine) {
    const std::vector<Reader> readers = launcher_readers(true);
    for (const vxm_test::SpecialCase& c : vxm_test::special_cases()) {
        for (const Reader& r : readers) {
            SCOPED_TRACE(std::string(c.name) + " as " + r.name);
            ScratchDir dir;
            const std::string path = dir.file(r.file);
            SpecialFile special(path, c.kind);
            ASSERT_TRUE(special.ok());
            const std::string line = "launcher: could not read " + path + ": " + c.words + "; not read\n";
            testing::internal::CaptureStderr();
            EXPECT_TRUE(returns_at_once(path, c.kind == SpecialKind::Fifo, [&] { r.read(dir.path(), path); }));
            // Asked again: refused again, not said again.
            EXPECT_TRUE(returns_at_once(path, c.kind == SpecialKind::Fifo, [&] { r.read(dir.path(), path); }));
            const std::string said = testing::internal::GetCapturedStderr();
            EXPECT_EQ(count(said, line), 1u) << said;
            EXPECT_TRUE(SpecialFile::still_there(path, c.kind));
        }
    }
}

std::string read_text(const std::string& path) {
    std::string text;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// Every launcher reader, pointed at a path the system will not open for it: a
// file it may not read, a link that leads back to itself, a link through a
// regular file. Each says so in one line with the system's words, as the
// program's own readers do, however often it is asked; the path stays as it
// was (a link stays a link, the file keeps its bytes).
TEST(LauncherReaders, PathsTheSystemWillNotOpenAreNamedOnceWithItsReason) {
    struct Failure {
        const char* name;
        int code;          // what the system answers
        bool as_nobody;    // root reads a file of mode 000: read it as another user
        std::function<bool(const ScratchDir& dir, const std::string& path)> make;
    };
    const std::vector<Failure> failures = {
        {"mode 000", EACCES, true,
         [](const ScratchDir& dir, const std::string& path) {
             dir.write_text(path.substr(dir.path().size() + 1), "[input.p1]\n");
             return chmod(path.c_str(), 0) == 0;
         }},
        {"link loop", ELOOP, false,
         [](const ScratchDir&, const std::string& path) { return symlink(path.c_str(), path.c_str()) == 0; }},
        {"link through a file", ENOTDIR, false,
         [](const ScratchDir& dir, const std::string& path) {
             dir.write_text("plain", "x");
             return symlink("plain/inside", path.c_str()) == 0;
         }},
    };
    const std::vector<Reader> readers = launcher_readers(false);
    for (const Failure& c : failures) {
        for (const Reader& r : readers) {
            SCOPED_TRACE(std::string(c.name) + " as " + r.name);
            ScratchDir dir;
            // The user nobody finds the folder and may write its log there.
            ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
            const std::string path = dir.file(r.file), log = dir.file("stderr.txt");
            ASSERT_TRUE(c.make(dir, path));
            struct stat before;
            ASSERT_EQ(lstat(path.c_str(), &before), 0);
            const int status = in_child(log.c_str(), c.as_nobody, [&] {
                r.read(dir.path(), path);
                // Asked again: failed again, not said again.
                r.read(dir.path(), path);
                return testing::Test::HasFailure() ? 1 : 0;
            });
            if (status == 101) {
                std::printf("[  NOTE    ] %s: the user could not be changed; this case is not run\n", c.name);
                continue;
            }
            const std::string said = read_text(log);
            EXPECT_EQ(status, 0) << said;
            const std::string line = "launcher: could not read " + path + ": " + std::strerror(c.code) + "\n";
            EXPECT_EQ(count(said, line), 1u) << said;
            EXPECT_EQ(count(said, path + ":"), 1u) << said;
            struct stat after;
            ASSERT_EQ(lstat(path.c_str(), &after), 0);
            EXPECT_EQ(after.st_mode, before.st_mode);
            EXPECT_EQ(after.st_ino, before.st_ino);
            EXPECT_EQ(after.st_size, before.st_size);
        }
    }
}

// Every launcher reader of text, settings or pictures, given a sparse file of
// 3 GiB: refused at once (nothing of it read), said in one line with the
// reader's bound however often it is asked, and the file left as it was.
TEST(LauncherReaders, FilesFarAboveAnyRealSizeAreRefusedAtOnceWithOneLine) {
    struct Bounded {
        const char* name;
        const char* file;
        size_t limit;   // 0: the reader's own, not written out here
        std::function<void(const std::string& dir, const std::string& path)> read;
    };
    const std::vector<Bounded> readers = {
        {"binding file", "settings.ini", BINDS_MAX_FILE_BYTES,
         [](const std::string&, const std::string& path) {
             std::string out;
             EXPECT_EQ(binds_slurp(path.c_str(), out), BindsRead::Failed);
             // Not replaced by a writer that could not read it.
             EXPECT_FALSE(binds_write_ini_value(path.c_str(), "KeyMap", "Reset", "Ctrl+R"));
         }},
        {"launcher bindings", "settings.ini", BINDS_MAX_FILE_BYTES,
         read_launcher_bindings},
        {"first line", "password.txt", REMEMBERED_LINE_FILE_MAX_BYTES,
         read_first_line_of},
        {"remembered path file", "rom.cfg", REMEMBERED_LINE_FILE_MAX_BYTES,
         [](const std::string&, const std::string&) {
             char line[1024];
             EXPECT_FALSE(read_remembered_line("rom.cfg", line));
             EXPECT_FALSE(read_remembered_path("rom.cfg", line));
         }},
        {"moderation list", "moderation.ini", size_t(4) << 20,
         read_moderation},
        {"console config", "config.ini", BINDS_MAX_FILE_BYTES,
         read_console_config},
        {"image", "boxart.tga", 0,
         [](const std::string&, const std::string& path) {
             int w = 0, h = 0;
             EXPECT_EQ(load_image_rgba(path.c_str(), &w, &h), nullptr);
         }},
        {"flag sheet", "flags.png", 0,
         [](const std::string&, const std::string& path) { EXPECT_EQ(kui_flag_sheet_load(path.c_str()), 0); }},
    };
    const unsigned long long huge = 3ull << 30;
    for (const Bounded& r : readers) {
        SCOPED_TRACE(r.name);
        ScratchDir dir;
        const std::string path = dir.file(r.file);
        dir.write_text(r.file, "");
        ASSERT_EQ(truncate(path.c_str(), off_t(huge)), 0);
        testing::internal::CaptureStderr();
        r.read(dir.path(), path);
        r.read(dir.path(), path);
        const std::string said = testing::internal::GetCapturedStderr();
        std::string line = "launcher: could not read " + path + ": it is " + std::to_string(huge) +
                           " bytes, over the limit of ";
        if (r.limit) line += std::to_string(r.limit) + " for this file; not read\n";
        EXPECT_EQ(count(said, line), 1u) << said;
        struct stat st;
        ASSERT_EQ(stat(path.c_str(), &st), 0);
        EXPECT_EQ((unsigned long long)st.st_size, huge);
    }
}

// The whole-file reader (ROMs, patches, saves: no bound of its own) given a
// file larger than the memory the launcher may use: a failed read, never the
// end of the launcher. In a child held to 512 MiB of address space.
TEST(LauncherReaders, AWholeFileLargerThanMemoryIsAFailedReadNotACrash) {
    if (!vxm_test::kSmallMemoryWorks) GTEST_SKIP() << "the address-space limit does not fit a sanitizer's reservations";
    ScratchDir dir;
    const std::string path = dir.file("game.bin");
    dir.write_text("game.bin", "");
    ASSERT_EQ(truncate(path.c_str(), off_t(3) << 30), 0);
    EXPECT_EQ(vxm_test::in_small_memory([&] {
                  uint8_t* data = nullptr;
                  size_t size = 0;
                  FileReadError error;
                  const bool read = read_whole_file(path.c_str(), &data, &size, &error);
                  return read ? 11 : (error.code == ENOMEM && !data) ? 0 : 12;
              }),
              "");
}

// A path that turns into something else is said again; the same refusal is
// not, even after the file was there and read in between.
TEST(LauncherReaders, EachRefusalIsSaidOnce) {
    ScratchDir dir;
    const std::string path = dir.file("settings.ini");
    std::string out;
    testing::internal::CaptureStderr();
    {
        SpecialFile fifo(path, SpecialKind::Fifo);
        ASSERT_TRUE(fifo.ok());
        EXPECT_EQ(binds_slurp(path.c_str(), out), BindsRead::Failed);
    }
    ASSERT_EQ(unlink(path.c_str()), 0);
    EXPECT_EQ(binds_slurp(path.c_str(), out), BindsRead::Absent);
    dir.write_text("settings.ini", "[input]\n");
    EXPECT_EQ(binds_slurp(path.c_str(), out), BindsRead::Ok);
    EXPECT_EQ(out, "[input]\n");
    ASSERT_EQ(unlink(path.c_str()), 0);
    {
        SpecialFile again(path, SpecialKind::Fifo);
        ASSERT_TRUE(again.ok());
        EXPECT_EQ(binds_slurp(path.c_str(), out), BindsRead::Failed);
    }
    ASSERT_EQ(unlink(path.c_str()), 0);
    SpecialFile folder(path, SpecialKind::Directory);
    ASSERT_TRUE(folder.ok());
    EXPECT_EQ(binds_slurp(path.c_str(), out), BindsRead::Failed);
    EXPECT_EQ(binds_slurp(path.c_str(), out), BindsRead::Failed);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(said, "launcher: could not read " + path + ": it is a FIFO"), 1u) << said;
    EXPECT_EQ(count(said, "launcher: could not read " + path + ": it is a directory"), 1u) << said;
}

}  // namespace VXM_TEST_FILE
}  // namespace
