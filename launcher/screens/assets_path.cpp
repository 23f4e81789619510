#include <cstdio>
#include <string>

#include "launcher_files.h"
#include "launcher_screens.h"

const char* launcher_asset_path(const char* relative, char* out, size_t cap) {
    if (!out || cap == 0) return "";
    out[0] = '\0';
    if (!relative || !*relative) return out;
    if (relative[0] == '/') {
        copy_text_bounded(out, cap, relative);
        return out;
    }
    char dir[1024];
    if (launcher_exe_dir(dir, sizeof dir)) {
        std::snprintf(out, cap, "%s/%s", dir, relative);
        if (file_opens(out)) return out;
    }
#ifdef VXM_LAUNCHER_SOURCE_ROOT
    // Development builds run from the build tree, where nothing is installed
    // beside the program: the source tree's assets stand in.
    char dev[1100];
    std::snprintf(dev, sizeof dev, "%s/%s", VXM_LAUNCHER_SOURCE_ROOT, relative);
    if (file_opens(dev)) {
        copy_text_bounded(out, cap, dev);
        return out;
    }
#endif
    return out;
}
