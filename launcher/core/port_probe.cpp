/*
 * Tests UDP ports by binding an IPv4 socket on all interfaces and closing it at once, so a
 * positive answer only means the port was free at that moment. Also reads and rewrites the port in
 * "host:port" text.
 */
#include "port_probe.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

int netplay_port_bindable(int port) {
    if (port <= 0 || port > 65535) return 0;
    int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
    if (fd < 0) return 0;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    addr.sin_port = htons(uint16_t(port));
    int ok = bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}

// Invalid arguments fall back to a start of 7777 and 32 tries. The scan stops at 65535, and -1
// means no port was bindable.
int netplay_find_free_port(int start, int count) {
    if (start < 1 || start > 65535) start = 7777;
    if (count <= 0) count = 32;
    for (int i = 0; i < count; ++i) {
        int port = start + i;
        if (port > 65535) break;
        if (netplay_port_bindable(port)) return port;
    }
    return -1;
}

// The buffer is checked only once a free port in 7778..7809 is found, so a null buffer with all of
// them busy still gives -1.
int netplay_free_local_address(char* buffer, size_t size) {
    for (int port = 7778; port <= 7809; ++port) {
        if (!netplay_port_bindable(port)) continue;
        if (!buffer || size < 16) return -1;
        int n = std::snprintf(buffer, size, "0.0.0.0:%d", port);
        return (n > 0 && size_t(n) < size) ? 0 : -1;
    }
    return -1;
}

// The split is at the last colon. Anything that is not a port from 1 to 65535 gives 7777:
// "host:abc" parses as 0 and falls back.
int netplay_port_of(const char* text) {
    if (!text || !*text) return 7777;
    const char* colon = std::strrchr(text, ':');
    if (!colon || !colon[1]) return 7777;
    long v = std::strtol(colon + 1, nullptr, 10);
    return (v >= 1 && v <= 65535) ? int(v) : 7777;
}

int netplay_set_address_port(char* text, size_t size, int port) {
    if (!text || size < 4 || port < 1 || port > 65535) return -1;
    std::string host = text;
    size_t colon = host.rfind(':');
    if (colon != std::string::npos) host.resize(colon);
    if (host.size() > 63) host.resize(63);
    if (host.empty()) host = "0.0.0.0";
    int n = std::snprintf(text, size, "%s:%d", host.c_str(), port);
    return (n > 0 && size_t(n) < size) ? 0 : -1;
}
