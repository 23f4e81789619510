// Boot-timing lines on stderr, switched on by the environment.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "launcher.h"

namespace {

// Decided once, on the first mark, and never looked at again, so changing either variable
// afterwards has no effect; if the monotonic clock cannot be read at that moment, timing stays off
// for the whole run.
int g_boot_switch = -1;   // -1 undecided, 0 off, 1 on
timespec g_boot_first{}, g_boot_prev{};

// Milliseconds from a to b; the nanosecond difference may be negative and the seconds term makes
// up for it, e.g. 1.9 s to 2.1 s gives 1000 - 800 = 200 ms.
double ms_between(const timespec& a, const timespec& b) {
    return double(b.tv_sec - a.tv_sec) * 1000.0 + double(b.tv_nsec - a.tv_nsec) / 1.0e6;
}

}  // namespace

void launcher_boot_mark(const char* mark) {
    if (g_boot_switch < 0) {
        const char* v = std::getenv("PSX_LAUNCHER_BOOT_TIMING");
        if (!v || !*v) v = std::getenv("ZEP_BOOT_TIMING");
        g_boot_switch = 0;
        // Any non-empty value whose first character is not '0' turns timing on, so "0", "00" and
        // "0x" all leave it off.
        if (v && *v && v[0] != '0' && clock_gettime(CLOCK_MONOTONIC, &g_boot_first) == 0) {
            g_boot_prev = g_boot_first;
            g_boot_switch = 1;
        }
    }
    if (g_boot_switch != 1) return;
    timespec now;
    if (clock_gettime(CLOCK_MONOTONIC, &now) != 0) return;
    std::fprintf(stderr, "[boot-timing] +%7.1f ms  total %7.1f ms  %s\n", ms_between(g_boot_prev, now),
                 ms_between(g_boot_first, now), (mark && *mark) ? mark : "?");
    g_boot_prev = now;
    std::fflush(stderr);
}

