#include <string>

#include "launcher_files.h"
#include "launcher_screens.h"

std::string launcher_asset_path(const char* relative) {
    if (!relative || !*relative) return "";
    if (relative[0] == '/') return relative;
    // Whole, however long: a path cut to fit would open some other file, or none.
    std::string beside;
    if (launcher_exe_dir(beside)) {
        beside += "/";
        beside += relative;
        if (file_opens(beside.c_str())) return beside;
    }
#ifdef VXM_LAUNCHER_SOURCE_ROOT
    // Development builds run from the build tree, where nothing is installed
    // beside the program: the source tree's assets stand in.
    std::string dev = std::string(VXM_LAUNCHER_SOURCE_ROOT) + "/" + relative;
    if (file_opens(dev.c_str())) return dev;
#endif
    // Nothing opens: the name beside the program stays the answer, so what
    // fails to load is named where it was looked for.
    return beside;
}
