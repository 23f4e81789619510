// The lobby list's rules: the network settings file, local addresses, lobby
// rows, joining and the blocked-account hand-over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "moderation.h"
#include "netplay_service.h"
#include "s2_fixture.h"
#include "screens2.h"
#include "tests/support/special_files.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Runs the test body in a fresh current directory.
class InTempDir : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
        dir_ = s2_temp_dir();
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(old_), 0); }
    void write_settings(const std::string& text) {
        ASSERT_EQ(system("mkdir -p 'saves/netplay'"), 0);
        std::ofstream out("saves/netplay/network settings", std::ios::binary);
        out << text;
    }
    char old_[PATH_MAX];
    std::string dir_;
};

struct FakeLobbies {
    std::vector<LobbyInfo> lobbies;
    std::vector<AddressEntry> addresses;
    std::string fallback;
    int connected = 1;
    int join_result = 0;
    std::vector<std::string> joins;
    std::vector<std::string> blocked;
    NetplayService service{};
    FakeLobbies() {
        service.user_data = this;
        service.is_connected = [](void* u) { return static_cast<FakeLobbies*>(u)->connected; };
        service.lobby_count = [](void* u) { return int(static_cast<FakeLobbies*>(u)->lobbies.size()); };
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
        service.set_blocked_accounts = [](void* u, const char* ids) { static_cast<FakeLobbies*>(u)->blocked.push_back(ids); };
    }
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
    ASSERT_EQ(system("mkdir -p 'saves/netplay'"), 0);
    const std::string path = "saves/netplay/network settings";
    for (const vxm_test::SpecialCase& c : vxm_test::special_cases()) {
        SCOPED_TRACE(c.name);
        vxm_test::SpecialFile special(path, c.kind);
        ASSERT_TRUE(special.ok());
        NetplayUi ui{};
        std::strcpy(ui.lan_port, "7777");
        testing::internal::CaptureStderr();
        EXPECT_FALSE(read_network_settings(&ui));
        EXPECT_FALSE(read_network_settings(&ui));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said, "launcher: could not read " + path + ": " + c.words + "; not read\n");
        EXPECT_STREQ(ui.lan_port, "7777");
        EXPECT_TRUE(vxm_test::SpecialFile::still_there(path, c.kind));
        ASSERT_EQ(system("rm -rf 'saves/netplay/network settings'"), 0);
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
    refresh_local_addresses(&ui2, &none.service);
    EXPECT_EQ(ui2.local_address_count, 0);
    EXPECT_STREQ(ui2.lan_ip, "Unavailable");
    none.fallback = "172.16.0.3";
    refresh_local_addresses(&ui2, &none.service);
    ASSERT_EQ(ui2.local_address_count, 1);
    EXPECT_STREQ(ui2.local_addresses[0].label, "Local network");
    EXPECT_STREQ(ui2.lan_ip, "172.16.0.3");
}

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
    std::memset(&l, 'x', sizeof l.name);   // no terminator in the record
    l.kind = 0;
    l.has_password = 0;
    char out[96];
    lobby_row_title(l, out, sizeof out);
    EXPECT_EQ(std::strlen(out), 95u);
}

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

    ui.lobby_selected = 1;
    std::strcpy(ui.join_password, "old");
    join_selected_lobby(m.get(), &ui, &net.service);
    EXPECT_TRUE(ui.join_lobby_open);
    EXPECT_STREQ(ui.join_password, "");
    EXPECT_TRUE(net.joins.empty());

    ui.lobby_selected = 0;
    join_selected_lobby(m.get(), &ui, &net.service);
    ASSERT_EQ(net.joins.size(), 1u);
    EXPECT_EQ(net.joins[0], "lan:192.168.1.9:7790||local");
    EXPECT_TRUE(ui.lobby_is_lan);
    EXPECT_STREQ(ui.lobby_address, "192.168.1.9:7790");
    EXPECT_EQ(ui.lobby_seats, 2);   // one seat offered: the player count, at least 2

    ui.lobby_selected = 2;
    join_selected_lobby(m.get(), &ui, &net.service);
    EXPECT_FALSE(ui.lobby_is_lan);
    EXPECT_STREQ(ui.lobby_address, "");
    EXPECT_EQ(ui.lobby_seats, 4);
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
    moderation_load(dir.c_str());
    moderation_set("acct-1", "One", 2);
    FakeLobbies net;
    NetplayUi ui{};
    push_blocked_accounts(&ui, &net.service);
    push_blocked_accounts(&ui, &net.service);
    ASSERT_EQ(net.blocked.size(), 1u);
    EXPECT_EQ(net.blocked[0], "acct-1");
    moderation_set("acct-2", "Two", 2);
    push_blocked_accounts(&ui, &net.service);
    ASSERT_EQ(net.blocked.size(), 2u);
    net.connected = 0;
    push_blocked_accounts(&ui, &net.service);
    net.connected = 1;
    push_blocked_accounts(&ui, &net.service);
    EXPECT_EQ(net.blocked.size(), 3u);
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
    std::string drawn = gui.frame([&] { draw_lobby_list(m.get(), &ui, &net.service, m.theme); });
    EXPECT_TRUE(m->lobby_connect_started);
    EXPECT_NE(drawn.find("Fun[1m room  [PSX-Link] [locked]"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find('\x1b'), std::string::npos);
    net.lobbies.clear();
    drawn = gui.frame([&] { draw_lobby_list(m.get(), &ui, &net.service, m.theme); });
    EXPECT_NE(drawn.find("No lobbies yet - host one."), std::string::npos) << drawn;
}

}  // namespace VXM_TEST_FILE
}  // namespace
