// Every file the launcher reads, pointed at a path that is there but is no
// regular file: each reader returns at once, says what the path is in one
// line on stderr (once, however often it is asked again), and leaves the
// path as it was.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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

TEST(LauncherReaders, PathsThatAreNoFilesAreRefusedAtOnceWithOneLine) {
    static LauncherModel model;
    const std::vector<Reader> readers = {
        {"binding file", "settings.ini",
         [](const std::string&, const std::string& path) {
             std::string out;
             EXPECT_EQ(binds_slurp(path.c_str(), out), BindsRead::Failed);
         }},
        {"launcher bindings", "settings.ini",
         read_launcher_bindings},
        {"whole file", "game.bin",
         [](const std::string&, const std::string& path) {
             uint8_t* data = nullptr;
             size_t size = 0;
             FileReadError error;
             EXPECT_FALSE(read_whole_file(path.c_str(), &data, &size, &error));
             EXPECT_TRUE(error.refused());
             EXPECT_EQ(data, nullptr);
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
