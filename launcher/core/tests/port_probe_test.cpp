/*
 * Tests the port helpers against a UDP port held open for the test. A held port must read as not
 * bindable and be passed over by the free-port search. The search must never run past 65535, and
 * the free local address needs a large enough buffer. Port parsing falls back to 7777 on a missing
 * or invalid port, and rewriting the port in an address text either succeeds or fails as the
 * tables show.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "port_probe.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Holds a UDP port on the wildcard address for the life of the object.
struct HeldPort {
    int fd = -1;
    int port = 0;
    HeldPort() {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_ANY);
        a.sin_port = 0;
        // Binding to port 0 lets the system pick a free port, and getsockname reads it back; if
        // bind fails, port stays 0 and the test's ASSERT_GT stops it.
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            socklen_t len = sizeof a;
            getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
            port = ntohs(a.sin_port);
        }
    }
    ~HeldPort() { close(fd); }
};

}  // namespace

TEST(PortProbe, HeldPortIsNotBindableAndIsSkipped) {
    HeldPort held;
    ASSERT_GT(held.port, 0);
    EXPECT_EQ(netplay_port_bindable(held.port), 0);
    // Searches 4 ports starting at the held one; -1 means none of them was free, which the test
    // accepts.
    int found = netplay_find_free_port(held.port, 4);
    EXPECT_NE(found, held.port);
    if (found != -1) {
        EXPECT_EQ(netplay_port_bindable(found), 1);
    }
    // Port 0 and 70000 lie outside 1..65535 and must both read as not bindable.
    EXPECT_EQ(netplay_port_bindable(0), 0);
    EXPECT_EQ(netplay_port_bindable(70000), 0);
}

TEST(PortProbe, SearchStopsAtTheLastPort) {
    // Starting at 65530, only 6 ports exist before the top, so 100 tries must stop at 65535 rather
    // than wrap or overflow.
    int r = netplay_find_free_port(65530, 100);
    EXPECT_TRUE(r == -1 || (r >= 65530 && r <= 65535)) << r;
}

TEST(PortProbe, LocalAddressNeedsRoom) {
    // A 15-byte buffer must be refused with -1; on success the address is the wildcard followed by
    // a port from 7778 to 7809.
    char small[15];
    EXPECT_EQ(netplay_free_local_address(small, sizeof small), -1);
    char buf[32];
    if (netplay_free_local_address(buf, sizeof buf) == 0) {
        EXPECT_EQ(std::strncmp(buf, "0.0.0.0:", 8), 0);
        int port = netplay_port_of(buf);
        EXPECT_GE(port, 7778);
        EXPECT_LE(port, 7809);
    }
}

TEST(PortProbe, AddressTexts) {
    struct Of {
        const char* text;
        int port;
    };
    // A port of 0, 70000, none, or an empty, empty-after-colon or null text all give 7777; a
    // bracketed IPv6 host still yields its port.
    const Of ofs[] = {{"box:0", 7777}, {"box:70000", 7777}, {"[::1]:7780", 7780}, {"host", 7777},
                      {"host:", 7777}, {"", 7777},          {nullptr, 7777},      {"1.2.3.4:9000", 9000}};
    for (const Of& o : ofs) EXPECT_EQ(netplay_port_of(o.text), o.port) << (o.text ? o.text : "null");

    struct Set {
        const char* in;
        size_t cap;
        int port;
        int rc;
        const char* out;
    };
    const Set sets[] = {{":9000", 64, 7000, 0, "0.0.0.0:7000"},
                        {"lanbox", 64, 7001, 0, "lanbox:7001"},
                        {"host:1", 64, 0, -1, "host:1"},
                        {"longhostname:1", 8, 7002, -1, "longhos"}};
    for (const Set& s : sets) {
        char buf[64];
        // buf is always 64 bytes; cap is only what the call is told, so the cap-8 case checks the
        // cut without a real overflow.
        std::strcpy(buf, s.in);
        EXPECT_EQ(netplay_set_address_port(buf, s.cap, s.port), s.rc) << s.in;
        EXPECT_STREQ(buf, s.out) << s.in;
    }
}

}  // namespace VXM_TEST_FILE
}  // namespace
