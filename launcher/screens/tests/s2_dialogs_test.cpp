// "Join Direct" and "Host Lobby" actions against a test service.
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

#include "netplay_service.h"
#include "port_probe.h"
#include "s2_fixture.h"
#include "screens2.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Stands in for the netplay service. Its callbacks record their arguments joined by '|' and return
// the results a test sets. The callbacks are captureless lambdas that become plain function
// pointers, so they reach this object only through user_data. A copy of FakeHost would still point
// user_data at the original.
struct FakeHost {
    int join_result = 0;
    std::string joined;
    int create_result = 0;
    std::string created;
    std::string rejected;
    NetplayService service{};
    FakeHost() {
        service.user_data = this;
        service.join_lobby = [](void* u, const char* id, const char* pw, const char*) {
            auto* self = static_cast<FakeHost*>(u);
            self->joined = std::string(id) + "|" + pw;
            return self->join_result;
        };
        service.create_lobby = [](void* u, const char* name, const char* address, const char* pw, LauncherSettings*,
                                  int lan_only, int max) {
            auto* self = static_cast<FakeHost*>(u);
            self->created = std::string(name) + "|" + address + "|" + pw + "|" + std::to_string(lan_only) + "|" +
                            std::to_string(max);
            return self->create_result;
        };
        // Returns 1 only for a name equal to `rejected`, which lets a test choose which lobby name
        // the service refuses.
        service.name_rejected = [](void* u, const char* n) { return static_cast<FakeHost*>(u)->rejected == n ? 1 : 0; };
    }
};

// Holds a UDP port for the test's lifetime.
struct HeldPort {
    // A value of -1 means no port is held; in that case `port` stays 0, which the tests check with
    // ASSERT_GT.
    int fd = -1;
    int port = 0;
    HeldPort() {
        // Tries even ports from 40100 to 40198 and stops at the first one it binds. It skips any
        // pair where the port or the port after it is not bindable, so the next port is free when
        // the scan runs.
        for (int p = 40100; p < 40200 && fd < 0; p += 2) {
            if (!netplay_port_bindable(p) || !netplay_port_bindable(p + 1)) continue;
            int s = socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(uint16_t(p));
            a.sin_addr.s_addr = htonl(INADDR_ANY);
            // If bind fails, the socket is closed and the scan moves on to the next even port.
            if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                fd = s;
                port = p;
            } else {
                close(s);
            }
        }
    }
    ~HeldPort() {
        if (fd >= 0) close(fd);
    }
};

// Each test runs in a fresh temporary directory, so relative save paths such as
// "saves/netplay/..." are written there. TearDown returns to the old directory.
class HostDialog : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(old_, sizeof old_), nullptr);
        dir_ = s2_temp_dir();
        ASSERT_EQ(chdir(dir_.c_str()), 0);
    }
    void TearDown() override { ASSERT_EQ(chdir(old_), 0); }
    char old_[PATH_MAX];
    std::string dir_;
};

}  // namespace

// Port 65536 is out of range, so the join is refused before the service is called. Each failure
// code becomes its own status message and leaves the dialog open. On success, the address is sent
// with a "lan:" prefix, the lobby becomes a two-seat LAN lobby, and the dialog closes.
TEST(JoinDirect, AnswersBecomeMessagesAndSuccessEntersTheLanLobby) {
    S2Model m;
    FakeHost net;
    NetplayUi ui{};
    ui.join_direct_open = true;
    std::strcpy(ui.direct_host, "192.168.1.9");
    std::strcpy(ui.direct_port, "65536");
    EXPECT_FALSE(join_direct(m.get(), &ui, &net.service));
    EXPECT_TRUE(net.joined.empty());
    std::strcpy(ui.direct_port, "7790");
    std::strcpy(ui.join_password, "pw");
    struct Case {
        int result;
        const char* status;
    } cases[] = {{-2, "Incorrect password."},
                 {-3, "No response from that IP:port. Check the host is in the LAN waiting room, UDP is forwarded, and "
                      "the firewall allows the game port."},
                 {9, "Could not join (lobby full, already started, or game/version mismatch)."}};
    for (const Case& c : cases) {
        net.join_result = c.result;
        EXPECT_FALSE(join_direct(m.get(), &ui, &net.service));
        EXPECT_STREQ(ui.lobby_status, c.status);
        EXPECT_TRUE(ui.join_direct_open);
    }
    net.join_result = 0;
    EXPECT_TRUE(join_direct(m.get(), &ui, &net.service));
    EXPECT_EQ(net.joined, "lan:192.168.1.9:7790|pw");
    EXPECT_TRUE(ui.lobby_is_lan);
    EXPECT_STREQ(ui.lobby_address, "192.168.1.9:7790");
    EXPECT_EQ(ui.lobby_seats, 2);
    EXPECT_FALSE(ui.join_direct_open);
}

// An online lobby on the held port moves to the next port, held.port + 1. That port is written
// back to lan_port and saved as preferred_port. The recorded call shows the default name, an empty
// password, lan_only 0 and 2 seats.
TEST_F(HostDialog, OnlineLobbyOnATakenPortMovesToTheNextFreeOneAndKeepsIt) {
    HeldPort held;
    ASSERT_GT(held.port, 0);
    S2Model m;
    FakeHost net;
    NetplayUi ui{};
    ui.host_dialog_open = true;
    std::strcpy(ui.lan_ip, "10.0.0.2");
    std::snprintf(ui.lan_port, sizeof ui.lan_port, "%d", held.port);
    EXPECT_TRUE(host_lobby_create(m.get(), &ui, &net.service));
    std::string moved = std::to_string(held.port + 1);
    EXPECT_EQ(net.created, "Netplay Lobby|10.0.0.2:" + moved + "||0|2");
    EXPECT_EQ(std::string(ui.lan_port), moved);
    EXPECT_FALSE(ui.host_dialog_open);
    EXPECT_NE(s2_read_file("saves/netplay/network settings").find("preferred_port=" + moved), std::string::npos);
}

// A LAN-only lobby does not move off a taken port. It reports the port in host_dialog_error and
// never calls the service.
TEST_F(HostDialog, LanLobbyRefusesATakenPortAndReportsServiceFailures) {
    HeldPort held;
    ASSERT_GT(held.port, 0);
    S2Model m;
    FakeHost net;
    NetplayUi ui{};
    ui.host_dialog_open = true;
    ui.lan_only = true;
    std::strcpy(ui.lan_ip, "10.0.0.2");
    std::snprintf(ui.lan_port, sizeof ui.lan_port, "%d", held.port);
    EXPECT_FALSE(host_lobby_create(m.get(), &ui, &net.service));
    EXPECT_EQ(std::string(ui.host_dialog_error),
              "Port " + std::to_string(held.port) + " is already in use. Choose a different port for this LAN lobby.");
    EXPECT_TRUE(net.created.empty());

    std::snprintf(ui.lan_port, sizeof ui.lan_port, "%d", held.port + 1);
    // A nonzero create result becomes the generic dialog error.
    net.create_result = 3;
    EXPECT_FALSE(host_lobby_create(m.get(), &ui, &net.service));
    EXPECT_STREQ(ui.host_dialog_error, "Could not create lobby.");
    // A name the service rejects is reported in host_error, and create_lobby is not called, so
    // `created` stays empty after being cleared.
    net.rejected = "Bad name";
    std::strcpy(ui.lobby_name, "Bad name");
    net.created.clear();
    EXPECT_FALSE(host_lobby_create(m.get(), &ui, &net.service));
    EXPECT_STREQ(ui.host_error, "That lobby name can't be used. Please rename the lobby.");
    EXPECT_TRUE(net.created.empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
