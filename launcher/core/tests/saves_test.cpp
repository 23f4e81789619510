// The save page's operations: battery-save import and clear with a backup,
// the password record's checks, and the memory-card block masks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "launcher_model.h"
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

}  // namespace

TEST(SaveFiles, ImportAndClearKeepABackup) {
    ScratchDir dir;
    std::string save = dir.write_text("game.srm", "old save");
    std::string chosen = dir.write_text("other.srm", "imported");
    LauncherConfig c{};
    c.console_name = "SEGA GENESIS";
    c.save_file_path = save.c_str();
    LauncherModel& m = model_with(c);

    model_import_save(&m, chosen.c_str());
    EXPECT_EQ(dir.read_text("game.srm"), "imported");
    EXPECT_EQ(dir.read_text("game.srm.bak"), "old save");
    model_import_save(&m, "");  // no file chosen: nothing
    EXPECT_EQ(dir.read_text("game.srm"), "imported");

    model_clear_save(&m);
    EXPECT_EQ(dir.read_text("game.srm"), "<missing>");
    EXPECT_EQ(dir.read_text("game.srm.bak"), "imported");
    model_clear_save(&m);  // nothing left to clear: the backup stays
    EXPECT_EQ(dir.read_text("game.srm.bak"), "imported");

    // Importing with no save yet: no backup is made of nothing.
    std::remove(dir.file("game.srm.bak").c_str());
    model_import_save(&m, chosen.c_str());
    EXPECT_EQ(dir.read_text("game.srm"), "imported");
    EXPECT_EQ(dir.read_text("game.srm.bak"), "<missing>");
}

// The save is given up only for a backup that was written: where the backup
// cannot be (a folder stands at its name) import and clear leave the save as
// it was. A save reached through a link is removed where the link leads, and
// the link stays.
TEST(SaveFiles, NoBackupNoChangeAndLinksStay) {
    ScratchDir dir;
    std::string save = dir.write_text("game.srm", "old save");
    std::string chosen = dir.write_text("other.srm", "imported");
    ASSERT_EQ(mkdir(dir.file("game.srm.bak").c_str(), 0755), 0);
    LauncherConfig c{};
    c.console_name = "SEGA GENESIS";
    c.save_file_path = save.c_str();
    LauncherModel& m = model_with(c);

    model_import_save(&m, chosen.c_str());
    EXPECT_EQ(dir.read_text("game.srm"), "old save");
    model_clear_save(&m);
    EXPECT_EQ(dir.read_text("game.srm"), "old save");
    ASSERT_EQ(rmdir(dir.file("game.srm.bak").c_str()), 0);

    // Through a link: the file it leads to goes, the link stays.
    ASSERT_EQ(mkdir(dir.file("real").c_str(), 0755), 0);
    std::string real = dir.write_text("real/real.srm", "linked save");
    ASSERT_EQ(std::rename(save.c_str(), dir.file("unused.srm").c_str()), 0);
    ASSERT_EQ(symlink(real.c_str(), save.c_str()), 0);
    model_clear_save(&m);
    struct stat st;
    EXPECT_EQ(lstat(save.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    EXPECT_EQ(dir.read_text("real/real.srm"), "<missing>");
    EXPECT_EQ(dir.read_text("game.srm.bak"), "linked save");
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
