// The lobby list's rules: the network settings file, local addresses, lobby
// rows, joining and the blocked-account hand-over.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "moderation.h"
#include "netplay_service.h"
#include "s2_fixture.h"
#include "screens2.h"
#include "runtime/files/atomic_file.h"
#include "tests/support/child_run.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/special_files.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Runs the test body in a fresh current directory.
class InTempDir : public ::testing::Test {
protected:
    // Keeps the starting folder before moving into a fresh scratch folder, so that TearDown can
    // return to it and the relative paths the tests write land in the scratch folder.
    void SetUp() override {
        ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
        dir_ = s2_temp_dir();
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    // Goes back to the starting folder; without this, later tests in the process would run inside
    // this test's scratch folder.
    void TearDown() override { ASSERT_EQ(chdir(old_), 0); }
    void write_settings(const std::string& text) {
        // The shell's mkdir -p makes both levels and succeeds if they are already there; only the
        // file name holds a space.
        ASSERT_EQ(system("mkdir -p 'saves/netplay'"), 0);
        // Opened in binary mode so text such as "\r\n" reaches the file byte for byte, letting a
        // test see how the reader treats a carriage return.
        std::ofstream out("saves/netplay/network settings", std::ios::binary);
        out << text;
    }
    char old_[PATH_MAX];
    std::string dir_;
};

// A NetplayService whose callbacks read and record through user_data into this struct, so a test
// sets lobbies, addresses, fallback and answers, then inspects joins and blocked.
struct FakeLobbies {
    std::vector<LobbyInfo> lobbies;
    std::vector<AddressEntry> addresses;
    std::string fallback;
    // Returned by is_connected on each call; a test sets it to 0 and back to 1 to stand for a
    // dropped and restored link.
    int connected = 1;
    // Returned by every join_lobby call; tests set -3 and 5 to reach the screen's different status
    // lines.
    int join_result = 0;
    std::vector<std::string> joins;
    std::vector<std::string> blocked;
    // Value-initialized, so any callback not set below stays empty.
    NetplayService service{};
    FakeLobbies() {
        // Each callback gets this pointer back; a copy of the struct would still carry the
        // original's pointer, so the struct must stay where it was built while its service is in
        // use.
        service.user_data = this;
        service.is_connected = [](void* u) { return static_cast<FakeLobbies*>(u)->connected; };
        service.lobby_count = [](void* u) { return int(static_cast<FakeLobbies*>(u)->lobbies.size()); };
        // Out-of-range indexes answer 0, so a caller walking indexes stops at the end; in range,
        // the entry is copied out and 1 returned.
        service.get_lobby = [](void* u, int i, LobbyInfo* out) {
            auto* self = static_cast<FakeLobbies*>(u);
            if (i < 0 || i >= int(self->lobbies.size())) return 0;
            *out = self->lobbies[size_t(i)];
            return 1;
        };
        service.get_local_address = [](void* u, int i, AddressEntry* out) {
            auto* self = static_cast<FakeLobbies*>(u);
            if (i < 0 || i >= int(self->addresses.size())) return 0;
            *out = self->addresses[size_t(i)];
            return 1;
        };
        // An empty fallback answers 0, meaning no address; otherwise snprintf copies it, cut to
        // fit `size` with its terminator.
        service.local_address = [](void* u, char* out, int size) {
            auto* self = static_cast<FakeLobbies*>(u);
            if (self->fallback.empty()) return 0;
            std::snprintf(out, size_t(size), "%s", self->fallback.c_str());
            return 1;
        };
        service.join_lobby = [](void* u, const char* id, const char* pw, const char* local) {
            auto* self = static_cast<FakeLobbies*>(u);
            self->joins.push_back(std::string(id) + "|" + pw + "|" + (std::strncmp(local, "0.0.0.0:", 8) == 0 ? "local" : local));
            return self->join_result;
        };
        // Every call is appended, so the vector's size counts the pushes and each entry is the
        // text sent.
        service.set_blocked_accounts = [](void* u, const char* ids) { static_cast<FakeLobbies*>(u)->blocked.push_back(ids); };
    }
    // Zeroing the whole record first leaves every field not set here at zero and gives the copied
    // strings their terminators; strncpy stops one byte short of each field.
    void add_lobby(const char* id, const char* name, int kind, int password, int max_players = 4) {
        LobbyInfo l;
        std::memset(&l, 0, sizeof l);
        std::strncpy(l.id, id, sizeof l.id - 1);
        std::strncpy(l.name, name, sizeof l.name - 1);
        l.kind = kind;
        l.has_password = password;
        l.max_players = max_players;
        lobbies.push_back(l);
    }
    void add_address(const char* a, const char* label) {
        AddressEntry e{};
        std::strncpy(e.address, a, sizeof e.address - 1);
        std::strncpy(e.label, label, sizeof e.label - 1);
        addresses.push_back(e);
    }
};

}  // namespace

// Traces the reader's rules: the empty second lobby_url keeps the first value, lobby_urlx and the
// line with no '=' are ignored, the CRLF line still gives "7790", the later preferred_ip wins, and
// lan_ip follows it.
TEST_F(InTempDir, NetworkSettingsReadKeysExactlyAndKeepEarlierValuesForEmptyOnes) {
    write_settings(
        "lobby_url=https://lobby.example\n"
        "lobby_url=\n"
        "lobby_urlx=https://wrong.example\n"
        "no equals sign\n"
        "preferred_port=7790\r\n"
        "preferred_ip=192.168.1.20\n"
        "preferred_ip=192.168.1.30\n");
    NetplayUi ui{};
    ASSERT_TRUE(read_network_settings(&ui));
    EXPECT_STREQ(ui.lobby_url_edit, "https://lobby.example");
    EXPECT_STREQ(ui.lan_port, "7790");
    EXPECT_STREQ(ui.preferred_ip, "192.168.1.30");
    EXPECT_STREQ(ui.lan_ip, "192.168.1.30");
}

// The newline inside the URL is saved as a space, so it cannot start a second preferred_port line;
// the file holds one line per key and reads back as 7777.
TEST_F(InTempDir, NetworkSettingsSaveCreatesTheFolderAndKeepsOneLinePerKey) {
    NetplayUi ui{};
    std::strcpy(ui.lobby_url_edit, "https://lobby.example\npreferred_port=1");
    std::strcpy(ui.lan_ip, "10.0.0.2");
    std::strcpy(ui.lan_port, "7777");
    save_network_settings(&ui);
    EXPECT_EQ(s2_read_file("saves/netplay/network settings"),
              "lobby_url=https://lobby.example preferred_port=1\npreferred_ip=10.0.0.2\npreferred_port=7777\n");
    NetplayUi back{};
    ASSERT_TRUE(read_network_settings(&back));
    EXPECT_STREQ(back.lan_port, "7777");
}

// A settings path that is no file is refused at once with one line; the
// lobby keeps what it had.
TEST_F(InTempDir, NetworkSettingsThatAreNoFileAreRefusedWithOneLine) {
    // Each case puts a different non-file object at the settings path.
    ASSERT_EQ(system("mkdir -p 'saves/netplay'"), 0);
    const std::string path = "saves/netplay/network settings";
    for (const vxm_test::SpecialCase& c : vxm_test::special_cases()) {
        SCOPED_TRACE(c.name);
        vxm_test::SpecialFile special(path, c.kind);
        ASSERT_TRUE(special.ok());
        NetplayUi ui{};
        std::strcpy(ui.lan_port, "7777");
        testing::internal::CaptureStderr();
        // Read twice, yet the expected capture holds exactly one line: the refusal is said once.
        EXPECT_FALSE(read_network_settings(&ui));
        EXPECT_FALSE(read_network_settings(&ui));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "launcher: could not read " + path + ": " + c.words + "; not read\n");
        EXPECT_STREQ(ui.lan_port, "7777");
        EXPECT_TRUE(vxm_test::SpecialFile::still_there(path, c.kind));
        // Removes the object so the next case can make its own at the same path.
        ASSERT_EQ(system("rm -rf 'saves/netplay/network settings'"), 0);
    }
}

// The two files the network-play screens write whole from their own state:
// the moderation list and the network settings.
struct WholeFile {
    // Names the file in SCOPED_TRACE messages.
    const char* name;
    const char* path;   // relative to the folder the launcher runs in
    const char* shown;  // the path as the launcher names it
    // For example size_t(4) << 20 is 4194304 bytes for the moderation list and size_t(1) << 20 is
    // 1048576 for the network settings.
    size_t bound;       // its reader's size bound
    std::string old_text;
    // Reads the file, as the launcher does when it opens, then saves twice
    // (returns 0); saved: lines the new file holds, and what it no longer does.
    std::function<int()> load_and_save;
    // Each line must appear somewhere in the file after load_and_save.
    std::vector<std::string> saved;
    // Text from old_text that must be absent afterwards, proving the unreadable file was replaced,
    // not merged.
    std::string gone;
};

std::vector<WholeFile> whole_files() {
    return {
        {"moderation list", "moderation.ini", "./moderation.ini", size_t(4) << 20, "[blocked]\nacct-9 = Nine\n",
         [] {
             // Loads from the current folder, the scratch folder the test moved into.
             moderation_load(".");
             // By the saved lines, level 2 puts acct-1 under [blocked] and level 1 puts acct-2
             // under [ignored]; the two calls are the two saves.
             moderation_set("acct-1", "One", 2);
             moderation_set("acct-2", "Two", 1);
             return 0;
         },
         {"[blocked]\nacct-1 = One\n", "[ignored]\nacct-2 = Two\n"}, "acct-9"},
        {"network settings", "saves/netplay/network settings", "saves/netplay/network settings", size_t(1) << 20, "lobby_url=wss://old.example\n",
         [] {
             // A lambda with no captures cannot hold the state, so it lives in a static and is
             // reset at each run.
             static NetplayUi ui;
             ui = NetplayUi{};
             read_network_settings(&ui);
             std::strcpy(ui.lobby_url_edit, "wss://new.example");
             std::strcpy(ui.lan_ip, "10.0.0.2");
             std::strcpy(ui.lan_port, "7000");
             // The first save is the one that must move the unreadable file aside; the second,
             // with port 7001, is what the file must end up holding.
             save_network_settings(&ui);
             std::strcpy(ui.lan_port, "7001");
             save_network_settings(&ui);
             return 0;
         },
         {"lobby_url=wss://new.example\npreferred_ip=10.0.0.2\npreferred_port=7001\n"}, "old.example"},
    };
}

// Adds the FF FE byte-order mark, then a zero after each byte: "ab" becomes FF FE 61 00 62 00.
// Only right for ASCII text.
std::string utf16le(const std::string& text) {
    std::string out = "\xFF\xFE";
    for (char c : text) {
        out += c;
        out += '\0';
    }
    return out;
}

// A moderation list or network settings file that is there but cannot be
// read (no permission, over its reader's bound, UTF-16 text) is the player's
// data: said once when read, and at the first save kept whole as NAME.bak
// before the new file takes its name, with one line saying so. The next save
// keeps nothing more and says nothing.
TEST(LobbyFiles, FilesThatCannotBeReadAreKeptAsideAtTheFirstSave) {
    struct Unreadable {
        const char* name;
        // When set, the child runs as another user, so that a mode-000 file is truly unreadable.
        bool as_nobody;   // root reads a file of mode 000: run as another user
        // Lays the file out from its text; the bytes it holds, and why the
        // reader refuses it.
        std::function<bool(const WholeFile& f, std::string* bytes, std::string* why)> make;
    };
    const std::vector<Unreadable> cases = {
        {"no permission", true,
         [](const WholeFile& f, std::string* bytes, std::string* why) {
             *bytes = f.old_text;
             *why = std::strerror(EACCES);
             std::ofstream(f.path, std::ios::binary) << *bytes;
             return chmod(f.path, 0) == 0;
         }},
        {"over the size bound", false,
         [](const WholeFile& f, std::string* bytes, std::string* why) {
             *bytes = f.old_text + std::string(f.bound + 1 - f.old_text.size(), '\0');
             *why = "it is " + std::to_string(f.bound + 1) + " bytes, over the limit of " + std::to_string(f.bound) +
                    " for this file; not read";
             std::ofstream(f.path, std::ios::binary) << f.old_text;
             // Writes only old_text, then extends the file with zeros to bound + 1 bytes, matching
             // `bytes`.
             return truncate(f.path, off_t(f.bound + 1)) == 0;   // sparse: costs nothing
         }},
        {"UTF-16", false,
         [](const WholeFile& f, std::string* bytes, std::string* why) {
             *bytes = utf16le(f.old_text);
             *why = "it is UTF-16 text (it starts with the byte-order mark FF FE), not UTF-8; not read";
             std::ofstream(f.path, std::ios::binary) << *bytes;
             return true;
         }},
    };
    char old_dir[PATH_MAX];
    ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
    for (const Unreadable& c : cases) {
        for (const WholeFile& f : whole_files()) {
            SCOPED_TRACE(std::string(c.name) + " x " + f.name);
            // A new scratch folder per case, so no file or backup from an earlier case is seen.
            vxm_test::ScratchDir dir("lobby_files");
            // The user nobody may work in the folder.
            ASSERT_EQ(chmod(dir.path().c_str(), 0777), 0);
            ASSERT_EQ(chdir(dir.path().c_str()), 0);
            for (const char* folder : {"saves", "saves/netplay"}) {
                ASSERT_EQ(mkdir(folder, 0777), 0);
                ASSERT_EQ(chmod(folder, 0777), 0);
            }
            std::string bytes, why;
            ASSERT_TRUE(c.make(f, &bytes, &why));
            // Runs load_and_save in a child with its stderr sent to stderr.txt; status 101 stands
            // for a user change that could not be made.
            const int status = vxm_test::in_child("stderr.txt", c.as_nobody, f.load_and_save);
            // All reads happen before leaving the folder, since these paths are relative to it.
            const std::string said = s2_read_file("stderr.txt");
            const std::string backup = s2_read_file(std::string(f.path) + ".bak");
            const std::string now = s2_read_file(f.path);
            // A second backup would show that the second save moved the file aside again.
            const bool second_backup = access((std::string(f.path) + ".bak1").c_str(), F_OK) == 0;
            ASSERT_EQ(chdir(old_dir), 0);
            if (status == 101) {
                std::printf("[  NOTE    ] %s: the user could not be changed; this case is not run\n", c.name);
                continue;
            }
            EXPECT_EQ(status, 0) << said;
            const std::string shown = f.shown;
            // Exactly two lines: the read failure with its reason, then one line naming the .bak
            // copy.
            EXPECT_EQ(said, "launcher: could not read " + shown + ": " + why + "\n" + "launcher: " + shown +
                                " could not be read; kept it as " + shown + ".bak\n");
            // Compares the bytes whole but prints only sizes, since a file can be over a megabyte.
            EXPECT_TRUE(backup == bytes) << "the backup holds " << backup.size() << " of " << bytes.size() << " bytes";
            EXPECT_FALSE(second_backup);
            for (const std::string& line : f.saved) EXPECT_NE(now.find(line), std::string::npos) << now;
            EXPECT_EQ(now.find(f.gone), std::string::npos) << now;
        }
    }
}

// Where such a file cannot be moved aside, nothing is written over it: the
// first of the failing saves says so in one line, and the file keeps its
// bytes.
TEST(LobbyFiles, FilesThatCannotBeKeptAsideAreNotWrittenOver) {
    char old_dir[PATH_MAX];
    ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
    for (const WholeFile& f : whole_files()) {
        SCOPED_TRACE(f.name);
        vxm_test::ScratchDir dir("lobby_files");
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
        ASSERT_EQ(system("mkdir -p saves/netplay"), 0);
        const std::string bytes = utf16le(f.old_text);
        std::ofstream(f.path, std::ios::binary) << bytes;
        // Makes the atomic-file rename step fail with EACCES, selected by the ".bak" field, so the
        // file cannot be moved aside; it is cleared after the child so later tests write normally.
        const FileWriteFault fault{FileWriteStep::Rename, EACCES, ".bak"};
        atomic_file_set_fault_for_test(&fault);
        const int status = vxm_test::in_child("stderr.txt", false, f.load_and_save);
        atomic_file_set_fault_for_test(nullptr);
        const std::string said = s2_read_file("stderr.txt");
        const std::string now = s2_read_file(f.path);
        const bool backup = access((std::string(f.path) + ".bak").c_str(), F_OK) == 0;
        ASSERT_EQ(chdir(old_dir), 0);
        EXPECT_EQ(status, 0) << said;
        // The UTF-16 bytes must be untouched even though load_and_save saved.
        EXPECT_TRUE(now == bytes);
        EXPECT_FALSE(backup);
        const std::string line = std::string("launcher: could not write ") + f.shown +
                                 ": it could not be read nor kept aside (" + std::strerror(EACCES) +
                                 "); not writing over it\n";
        // Exactly two lines even when load_and_save saves twice: the read failure, then one
        // refusal to write.
        EXPECT_EQ(said, std::string("launcher: could not read ") + f.shown +
                            ": it is UTF-16 text (it starts with the byte-order mark FF FE), not UTF-8; not read\n" +
                            line);
    }
}

// A path that is no regular file is not read (said by the readers' own
// tests), and a save never moves it aside nor replaces it: the save says so,
// and it stays as it is.
TEST(LobbyFiles, PathsThatAreNoFilesAreNeverReplaced) {
    char old_dir[PATH_MAX];
    ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
    for (const vxm_test::SpecialCase& c : vxm_test::special_cases()) {
        for (const WholeFile& f : whole_files()) {
            SCOPED_TRACE(std::string(c.name) + " x " + f.name);
            vxm_test::ScratchDir dir("lobby_files");
            ASSERT_EQ(chdir(dir.path().c_str()), 0);
            ASSERT_EQ(system("mkdir -p saves/netplay"), 0);
            // Puts a non-file object where the file would be; the same load_and_save then runs
            // against it.
            vxm_test::SpecialFile special(f.path, c.kind);
            ASSERT_TRUE(special.ok());
            const int status = vxm_test::in_child("stderr.txt", false, f.load_and_save);
            const std::string said = s2_read_file("stderr.txt");
            const bool there = vxm_test::SpecialFile::still_there(f.path, c.kind);
            const bool backup = access((std::string(f.path) + ".bak").c_str(), F_OK) == 0;
            ASSERT_EQ(chdir(old_dir), 0);
            EXPECT_EQ(status, 0) << said;
            EXPECT_TRUE(there);
            EXPECT_FALSE(backup);
            // The save's message ends with the case's own words and "; left untouched".
            EXPECT_NE(said.find(std::string(": ") + c.words + "; left untouched\n"), std::string::npos) << said;
            EXPECT_EQ(said.find("kept it as"), std::string::npos) << said;
        }
    }
}

TEST(LobbyList, LocalAddressesAreDedupedAndThePreferredOneChosen) {
    FakeLobbies net;
    net.add_address("192.168.1.5", "eth0");
    net.add_address("192.168.1.5", "eth0 again");
    net.add_address("", "empty");
    net.add_address("10.0.0.7", "wlan0");
    NetplayUi ui{};
    std::strcpy(ui.preferred_ip, "10.0.0.7");
    refresh_local_addresses(&ui, &net.service);
    EXPECT_EQ(ui.local_address_count, 2);
    EXPECT_STREQ(ui.lan_ip, "10.0.0.7");

    FakeLobbies none;
    NetplayUi ui2{};
    // No addresses and no fallback: the count is 0 and lan_ip reads "Unavailable".
    refresh_local_addresses(&ui2, &none.service);
    EXPECT_EQ(ui2.local_address_count, 0);
    EXPECT_STREQ(ui2.lan_ip, "Unavailable");
    none.fallback = "172.16.0.3";
    // With a fallback, one entry labelled "Local network" is made and chosen.
    refresh_local_addresses(&ui2, &none.service);
    ASSERT_EQ(ui2.local_address_count, 1);
    EXPECT_STREQ(ui2.local_addresses[0].label, "Local network");
    EXPECT_STREQ(ui2.lan_ip, "172.16.0.3");
}

// Kind 1 adds " [PSX-Link]", a password adds " [locked]", two spaces follow the name, an empty
// name becomes "Unnamed lobby", and the 0x1b and 0x07 bytes are dropped while printable ones, %
// included, stay.
TEST(LobbyList, RowTitlesCarryKindAndLockAndAreCleanAndBounded) {
    struct Case {
        int kind, password;
        const char* name;
        std::string want;
    } cases[] = {
        {1, 1, "Room", "Room  [PSX-Link] [locked]"},
        {1, 0, "Room", "Room  [PSX-Link]"},
        {0, 1, "Room", "Room  [locked]"},
        {0, 0, "", "Unnamed lobby"},
        {0, 0, "Evil\x1b]0;title\a%n", "Evil]0;title%n"},
    };
    for (const Case& c : cases) {
        LobbyInfo l;
        std::memset(&l, 0, sizeof l);
        std::strcpy(l.name, c.name);
        l.kind = c.kind;
        l.has_password = c.password;
        char out[96];
        lobby_row_title(l, out, sizeof out);
        EXPECT_EQ(std::string(out), c.want);
    }
    LobbyInfo l;
    // Only the name is filled, with 'x' and no terminator; the title must still stop at 95
    // characters plus its terminator in the 96-byte buffer.
    std::memset(&l, 'x', sizeof l.name);   // no terminator in the record
    l.kind = 0;
    l.has_password = 0;
    char out[96];
    lobby_row_title(l, out, sizeof out);
    EXPECT_EQ(std::strlen(out), 95u);
}

// Three lobbies, indexes 0 to 2: -1 asks for a selection and 7 is past the end, each with its own
// status line.
TEST(LobbyList, JoiningHandlesSelectionPasswordsAndTheServiceAnswers) {
    S2Model m;
    FakeLobbies net;
    net.add_lobby("lan:192.168.1.9:7790", "Home", 0, 0, 1);
    net.add_lobby("abc123", "Locked", 0, 1);
    net.add_lobby("def456", "Online", 0, 0, 4);
    NetplayUi ui{};
    ui.lobby_selected = -1;
    join_selected_lobby(m.get(), &ui, &net.service);
    EXPECT_STREQ(ui.lobby_status, "Select a lobby from the server list.");
    ui.lobby_selected = 7;
    join_selected_lobby(m.get(), &ui, &net.service);
    EXPECT_STREQ(ui.lobby_status, "Selected lobby is no longer available.");

    // A locked lobby opens the password prompt, clears any old password and does not call
    // join_lobby yet.
    ui.lobby_selected = 1;
    std::strcpy(ui.join_password, "old");
    join_selected_lobby(m.get(), &ui, &net.service);
    EXPECT_TRUE(ui.join_lobby_open);
    EXPECT_STREQ(ui.join_password, "");
    EXPECT_TRUE(net.joins.empty());

    // For a "lan:" id the address after the prefix is kept and the empty password is sent;
    // max_players 1 still gives 2 seats.
    ui.lobby_selected = 0;
    join_selected_lobby(m.get(), &ui, &net.service);
    ASSERT_EQ(net.joins.size(), 1u);
    EXPECT_EQ(net.joins[0], "lan:192.168.1.9:7790||local");
    EXPECT_TRUE(ui.lobby_is_lan);
    EXPECT_STREQ(ui.lobby_address, "192.168.1.9:7790");
    EXPECT_EQ(ui.lobby_seats, 2);   // one seat offered: the player count, at least 2

    // An online lobby clears the LAN flag and address and takes its seats from max_players, here
    // 4.
    ui.lobby_selected = 2;
    join_selected_lobby(m.get(), &ui, &net.service);
    EXPECT_FALSE(ui.lobby_is_lan);
    EXPECT_STREQ(ui.lobby_address, "");
    EXPECT_EQ(ui.lobby_seats, 4);
    // Join answers: -3 gives the LAN/Direct IP hint, and 5 gives the generic failure line.
    net.join_result = -3;
    join_selected_lobby(m.get(), &ui, &net.service);
    EXPECT_STREQ(ui.lobby_status,
                 "No LAN/Direct IP lobby at that address. If the host is online, join from the server list.");
    net.join_result = 5;
    join_selected_lobby(m.get(), &ui, &net.service);
    EXPECT_STREQ(ui.lobby_status, "Could not join lobby.");
}

TEST(LobbyList, BlockedAccountsGoOverOncePerChangeAndAgainAfterReconnecting) {
    std::string dir = s2_temp_dir();
    // Points the moderation list at a scratch folder, so acct-1 and acct-2 below are saved there.
    moderation_load(dir.c_str());
    moderation_set("acct-1", "One", 2);
    FakeLobbies net;
    NetplayUi ui{};
    push_blocked_accounts(&ui, &net.service);
    // The list has not changed, so this second push sends nothing.
    push_blocked_accounts(&ui, &net.service);
    ASSERT_EQ(net.blocked.size(), 1u);
    EXPECT_EQ(net.blocked[0], "acct-1");
    moderation_set("acct-2", "Two", 2);
    push_blocked_accounts(&ui, &net.service);
    ASSERT_EQ(net.blocked.size(), 2u);
    net.connected = 0;
    // Across this call with is_connected at 0 and the next at 1, exactly one more send is made,
    // for three in all.
    push_blocked_accounts(&ui, &net.service);
    net.connected = 1;
    push_blocked_accounts(&ui, &net.service);
    EXPECT_EQ(net.blocked.size(), 3u);
    // Sets both levels back to 0 so later tests in this process do not see these accounts.
    moderation_set("acct-1", "", 0);
    moderation_set("acct-2", "", 0);
}

TEST(LobbyList, DrawsLobbiesWithCleanNamesAndConnectsOnce) {
    S2Model m;
    FakeLobbies net;
    net.add_lobby("x", "Fun\x1b[1m room", 1, 1);
    NetplayUi ui{};
    std::strcpy(ui.player_name, "Me");
    S2Gui gui(1280, 900);
    // The first frame must start the lobby connection and draw the row with the ESC byte dropped
    // but "[1m" kept.
    std::string drawn = gui.frame([&] { draw_lobby_list(m.get(), &ui, &net.service, m.theme); });
    EXPECT_TRUE(m->lobby_connect_started);
    EXPECT_NE(drawn.find("Fun[1m room  [PSX-Link] [locked]"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find('\x1b'), std::string::npos);
    net.lobbies.clear();
    // An empty list draws the hint to host a lobby.
    drawn = gui.frame([&] { draw_lobby_list(m.get(), &ui, &net.service, m.theme); });
    EXPECT_NE(drawn.find("No lobbies yet - host one."), std::string::npos) << drawn;
}

}  // namespace VXM_TEST_FILE
}  // namespace
