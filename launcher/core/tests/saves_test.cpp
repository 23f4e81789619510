// The save page's operations: battery-save import and clear with a backup,
// the password record's checks, and the memory-card block masks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "launcher_model.h"
#include "runtime/files/atomic_file.h"
#include "test_util.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

LauncherModel& model_with(const LauncherConfig& c) {
    static LauncherModel m;
    init_launcher_model(&m, nullptr, &c, nullptr);
    return m;
}

// The 22-byte record as the host keeps it, with the check byte given.
std::string record(const unsigned char digits[12], int check) {
    std::string r("QRVPASS\0", 8);
    r += char(1);
    r.append(reinterpret_cast<const char*>(digits), 12);
    r += char(check);
    return r;
}

int good_check(const unsigned char d[12]) {
    unsigned c = 0x9Au ^ d[0];
    for (int i = 1; i < 12; ++i) c = (c * 33u) ^ d[i];
    return int(c & 0xFF);
}

// Each regular file in a folder and its bytes.
using Files = std::map<std::string, std::string>;
Files files_in(const std::string& folder) {
    Files out;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        if (!e.is_regular_file()) continue;
        // A backup keeps the old save's permission bits: read it whoever runs.
        chmod(e.path().c_str(), 0600);
        std::ifstream in(e.path(), std::ios::binary);
        out[e.path().filename().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return out;
}

}  // namespace

// Each import and clear keeps what it takes away under a name of its own: an
// earlier backup is never replaced, and with nothing at the save's name
// nothing is backed up.
TEST(SaveFiles, EveryImportAndClearKeepsItsOwnBackup) {
    ScratchDir dir;
    std::string save = dir.write_text("game.srm", "old save");
    std::string chosen = dir.write_text("other.srm", "imported");
    LauncherConfig c{};
    c.console_name = "SEGA GENESIS";
    c.save_file_path = save.c_str();
    LauncherModel& m = model_with(c);

    model_import_save(&m, chosen.c_str());
    model_import_save(&m, "");  // no file chosen: nothing
    model_clear_save(&m);
    model_clear_save(&m);  // nothing left to clear
    model_import_save(&m, chosen.c_str());
    EXPECT_EQ(files_in(dir.path()), (Files{{"game.srm", "imported"},
                                           {"game.srm.bak", "old save"},
                                           {"game.srm.bak1", "imported"},
                                           {"other.srm", "imported"}}));
}

// Import and clear over each kind of old save: its bytes survive in a backup
// beside the file they are in (through a link, not beside the link, which
// stays a link), named by the program's own rules.
TEST(SaveFiles, TheOldSaveSurvivesInABackup) {
    enum class Old { Plain, Unreadable, EarlierBackup, LongName, Link };
    struct Case {
        const char* what;
        Old old;
    } cases[] = {
        {"plain save", Old::Plain},
        {"save its owner cannot read", Old::Unreadable},
        {"earlier backup present", Old::EarlierBackup},
        {"name too long for .bak", Old::LongName},
        {"save reached through a link", Old::Link},
    };
    for (const Case& c : cases)
        for (bool import : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (import ? ", import" : ", clear"));
            // A failed assertion ends this case only.
            [&] {
                ScratchDir dir;
                // Open to the user the unreadable case runs as.
                ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
                ASSERT_EQ(mkdir(dir.file("real").c_str(), 0777), 0);
                ASSERT_EQ(chmod(dir.file("real").c_str(), 0777), 0);
                // 254 bytes: with ".bak" longer than a folder takes a name.
                const std::string name = c.old == Old::LongName ? std::string(250, 's') + ".srm" : "game.srm";
                const std::string save = dir.file(name);
                // Where the bytes are, within the scratch folder.
                const std::string at = c.old == Old::Link ? "real/" : "";
                if (c.old == Old::Link) {
                    ASSERT_EQ(symlink(("real/" + name).c_str(), save.c_str()), 0);
                }
                const std::string file = dir.write_text(at + name, "old save");
                if (c.old == Old::EarlierBackup) dir.write_text(name + ".bak", "earlier");
                if (c.old == Old::Unreadable) {
                    ASSERT_EQ(chmod(file.c_str(), 0), 0);
                }
                std::string chosen = dir.write_text("other.srm", "imported");
                LauncherConfig cfg{};
                cfg.console_name = "SEGA GENESIS";
                cfg.save_file_path = save.c_str();
                LauncherModel& m = model_with(cfg);

                // Root reads any file: the unreadable save is worked on as nobody.
                ASSERT_EQ(in_child(nullptr, c.old == Old::Unreadable,
                                   [&] {
                                       if (c.old == Old::Unreadable && access(save.c_str(), R_OK) == 0) return 2;
                                       if (import)
                                           model_import_save(&m, chosen.c_str());
                                       else
                                           model_clear_save(&m);
                                       return 0;
                                   }),
                          0);

                if (c.old == Old::Link) {
                    struct stat st;
                    ASSERT_EQ(lstat(save.c_str(), &st), 0);
                    EXPECT_TRUE(S_ISLNK(st.st_mode));
                    EXPECT_EQ(dir.read_text(name + ".bak"), "<missing>");
                }
                Files backups = files_in(dir.file(at));
                EXPECT_EQ(backups[name], import ? "imported" : "") << "the save";
                if (!import) {
                    EXPECT_EQ(dir.read_text(at + name), "<missing>");
                }
                for (const char* other : {"other.srm", name.c_str()}) backups.erase(other);
                if (c.old == Old::LongName) {
                    // The start of the name and a hash of it stand for the name.
                    ASSERT_EQ(backups.size(), 1u);
                    EXPECT_EQ(backups.begin()->first.compare(0, 200, name, 0, 200), 0) << backups.begin()->first;
                    EXPECT_EQ(backups.begin()->second, "old save");
                } else if (c.old == Old::EarlierBackup) {
                    EXPECT_EQ(backups, (Files{{name + ".bak", "earlier"}, {name + ".bak1", "old save"}}));
                } else {
                    EXPECT_EQ(backups, (Files{{name + ".bak", "old save"}}));
                }
            }();
        }
}

// What cannot be done leaves the save as it was and no file behind, and
// stderr says which file and why.
TEST(SaveFiles, AFailedImportOrClearLeavesTheSave) {
    const FileWriteFault no_backup{FileWriteStep::Rename, EACCES, ".bak"};
    const FileWriteFault disk_full{FileWriteStep::Write, ENOSPC, "game.srm", 3};
    struct Case {
        const char* what;
        const FileWriteFault* fault;
        bool import;
        const char* chosen;
        const char* said;
    } cases[] = {
        {"backup cannot be made, import", &no_backup, true, "other.srm", "could not move the save "},
        {"backup cannot be made, clear", &no_backup, false, "other.srm", "could not move the save "},
        {"new save cannot be written", &disk_full, true, "other.srm", "could not write "},
        {"chosen file is missing", nullptr, true, "missing.srm", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        std::string save = dir.write_text("game.srm", "old save");
        dir.write_text("other.srm", "imported");
        LauncherConfig cfg{};
        cfg.console_name = "SEGA GENESIS";
        cfg.save_file_path = save.c_str();
        LauncherModel& m = model_with(cfg);
        atomic_file_set_fault_for_test(c.fault);
        testing::internal::CaptureStderr();
        if (c.import)
            model_import_save(&m, dir.file(c.chosen).c_str());
        else
            model_clear_save(&m);
        std::string err = testing::internal::GetCapturedStderr();
        atomic_file_set_fault_for_test(nullptr);
        EXPECT_EQ(files_in(dir.path()), (Files{{"game.srm", "old save"}, {"other.srm", "imported"}}));
        if (c.said[0]) {
            EXPECT_NE(err.find(c.said + save), std::string::npos) << err;
        }
    }
}

// Which texts the record takes: twelve digits 1-8, blanks and '-' between.
TEST(SaveFiles, PasswordTextsAcceptedAndRejected) {
    struct Case {
        const char* text;
        const char* stored;  // empty: rejected, the old one stays
    } cases[] = {
        {"1234-5678-1234", "1234-5678-1234"},
        {" 8765 4321\t8765\r\n", "8765-4321-8765"},
        {"123456781234", "1234-5678-1234"},
        {"1234-5678-123", ""},     // eleven digits
        {"1234-5678-12341", ""},   // thirteen
        {"1234-5678-1239", ""},    // 9 is no digit of the record
        {"0234-5678-1234", ""},    // nor 0
        {"1234_5678_1234", ""},    // other separators
        {"", ""},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        std::string save = dir.file("game.srm");
        LauncherConfig cfg{};
        cfg.console_name = "SEGA GENESIS";
        cfg.password_save_path = save.c_str();
        LauncherModel& m = model_with(cfg);
        write_password_record(&m, "1111-1111-1111");
        write_password_record(&m, c.text);
        EXPECT_STREQ(m.password_text, c.stored[0] ? c.stored : "1111-1111-1111") << c.text;
    }
}

// What the reader makes of the bytes at the record's place; a file shorter
// than the minimum is first extended with zero bytes.
TEST(SaveFiles, PasswordRecordReading) {
    const unsigned char d[12] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 4};
    unsigned char high[12] = {1, 2, 3, 4, 5, 6, 7, 8, 1, 2, 3, 9};
    std::string good = record(d, good_check(d));
    std::string bad_version = good;
    bad_version[8] = 2;
    struct Case {
        const char* name;
        std::string bytes;
        const char* text;
    } cases[] = {
        {"good", good, "1234-5678-1234"},
        {"wrong check byte", record(d, good_check(d) ^ 0x40), ""},
        {"digit out of range", record(high, good_check(high)), ""},
        {"other version", bad_version, ""},
        {"cut short", good.substr(0, 21), ""},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        std::string save = dir.write_text("game.srm", std::string(0x100, 'x') + c.bytes);
        LauncherConfig cfg{};
        cfg.console_name = "SEGA GENESIS";
        cfg.password_save_path = save.c_str();
        cfg.password_record_offset = 0x100;
        LauncherModel& m = model_with(cfg);
        EXPECT_STREQ(m.password_text, c.text) << c.name;
    }

    ScratchDir dir;
    std::string save = dir.write_text("game.srm", std::string(100, 'x'));
    LauncherConfig cfg{};
    cfg.console_name = "SEGA GENESIS";
    cfg.password_save_path = save.c_str();
    cfg.password_record_offset = 0x100;
    LauncherModel& m = model_with(cfg);
    write_password_record(&m, "1234-5678-1234");
    std::string now = dir.read_text("game.srm");
    ASSERT_EQ(now.size(), 2048u);
    EXPECT_EQ(now.substr(0, 100), std::string(100, 'x'));
    EXPECT_EQ(now.substr(100, 0x100 - 100), std::string(0x100 - 100, '\0'));
    EXPECT_EQ(now.substr(0x100, 22), good);
    EXPECT_STREQ(m.password_text, "1234-5678-1234");
}

namespace {

int inspected = 0;
int inspect(const char* path, MemcardReport* report) {
    ++inspected;
    if (std::strstr(path, "broken")) return 0;
    report->valid = std::strstr(path, "blank") ? 0 : 1;
    report->used[0] = 1;
    report->used[2] = 7;
    report->used[14] = 1;
    return 1;
}

}  // namespace

TEST(SaveFiles, MemoryCardMasks) {
    ScratchDir dir;
    LauncherConfig cfg{};
    cfg.console_name = "PLAYSTATION";
    LauncherModel& m = model_with(cfg);
    EXPECT_EQ(model_memcard_blocks(&m, 0), 37u);  // no inspector at all
    EXPECT_EQ(model_memcard_blocks(&m, 1), 9u);
    EXPECT_EQ(model_memcard_blocks(&m, 2), 0u);
    std::string made = dir.file("new.mcd");
    model_create_memcard(&m, 1, made.c_str());
    EXPECT_TRUE(m.memcard_created[1]);
    EXPECT_EQ(model_memcard_blocks(&m, 1), 0u);  // a card made this run is empty
    EXPECT_EQ(dir.read_text("new.mcd").size(), 131072u);

    cfg.inspect_memcard = inspect;
    LauncherModel& h = model_with(cfg);
    struct Case {
        const char* path;
        bool inspected, valid;
        uint32_t mask;
    } cases[] = {
        {"/cards/a.mcd", true, true, 0x4005},
        {"/cards/blank.mcd", true, false, 0x4005},
        {"/cards/broken.mcd", false, false, 0},  // the host could not read it
        {"", false, false, 0},                   // nothing asked
    };
    for (const Case& c : cases) {
        inspected = 0;
        model_set_memcard_path(&h, 0, c.path);
        EXPECT_EQ(inspected, c.path[0] ? 1 : 0) << c.path;
        EXPECT_EQ(h.memcard_inspected[0], c.inspected) << c.path;
        EXPECT_EQ(h.memcard_valid[0], c.valid) << c.path;
        EXPECT_EQ(model_memcard_blocks(&h, 0), c.mask) << c.path;
    }
}

}  // namespace VXM_TEST_FILE
}  // namespace
