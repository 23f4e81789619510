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
    std::string dir;
    if (launcher_exe_dir(dir)) {
        std::string path = dir + "/" + relative;
        if (path.size() < cap) {
            copy_text_bounded(out, cap, path.c_str());
            if (file_opens(out)) return out;
        } else {
            // A cut name would open some other file, or none: said once.
            static std::string said;
            if (said != path) {
                said = path;
                std::fprintf(stderr, "launcher: not using %s: its path is %zu characters long, more than the %zu it is kept in\n",
                             path.c_str(), path.size(), cap - 1);
            }
        }
    }
#ifdef VXM_LAUNCHER_SOURCE_ROOT
    // Development builds run from the build tree, where nothing is installed
    // beside the program: the source tree's assets stand in.
    std::string dev = std::string(VXM_LAUNCHER_SOURCE_ROOT) + "/" + relative;
    if (dev.size() < cap && file_opens(dev.c_str())) {
        copy_text_bounded(out, cap, dev.c_str());
        return out;
    }
#endif
    return out;
}
