// File dialog front end: the desktop picker when one can run, else the
// built-in browser, with the outcome delivered through the request's callable.
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "pickers.h"
#include "screen_pages.h"

// Sends a file or folder request to the desktop picker, reached through a swappable table of
// operations, or to the built-in browser. The built-in browser is used when the environment forces
// it, when the table reports no picker, or when a picker call returns a code other than 1 or 0. On
// 1 the request's callback gets the path held in a shared fixed buffer, and on 0 it gets null. The
// buffer is overwritten by the next call.
bool desktop_picker_failed = false;

namespace {

// The picker writes the chosen path here, bounded by the size passed with it. It is emptied before
// each call, so a picker that writes nothing leaves an empty string.
char desktop_picker_path[512];

const DesktopPickerOps kCoreOps = {picker_available, picker_open_file, picker_save_file, picker_open_folder};
const DesktopPickerOps* g_ops = &kCoreOps;

}  // namespace

// Passing null restores the core operations, so g_ops is never null.
void file_dialog_set_desktop_ops(const DesktopPickerOps* ops) { g_ops = ops ? ops : &kCoreOps; }

bool builtin_picker_forced() {
    const char* v = std::getenv("KESTREL_UI_BUILTIN_FILE_PICKER");
    if (!v || !*v) return false;
    // Any non-empty value other than "0", "false" or "FALSE" forces the built-in browser. For
    // example, "no" or "False" force it too.
    return std::strcmp(v, "0") != 0 && std::strcmp(v, "false") != 0 && std::strcmp(v, "FALSE") != 0;
}

void open_file_dialog(LauncherModel* model, FileDialogRequest&& request) {
    if (builtin_picker_forced() || !g_ops->available()) {
        open_builtin_picker(model, std::move(request));
        return;
    }
    std::vector<const char*> patterns;
    patterns.reserve(request.patterns.size());
    for (const std::string& p : request.patterns) patterns.push_back(p.c_str());
    // Empty lists, labels and titles go to the picker as null rather than as pointers to empty
    // data.
    const char* const* pattern_array = patterns.empty() ? nullptr : patterns.data();
    int count = int(patterns.size());
    const char* label = request.filter_label.empty() ? nullptr : request.filter_label.c_str();
    const char* title = request.title.empty() ? nullptr : request.title.c_str();
    desktop_picker_path[0] = '\0';
    int result = -1;
    switch (request.kind) {
    case FILE_DIALOG_OPEN_FILE:
        result = g_ops->open_file(title, pattern_array, count, label, desktop_picker_path, sizeof desktop_picker_path);
        break;
    case FILE_DIALOG_SAVE_FILE:
        result = g_ops->save_file(title, pattern_array, count, label, desktop_picker_path, sizeof desktop_picker_path);
        break;
    case FILE_DIALOG_CHOOSE_FOLDER:
        result = g_ops->open_folder(title, desktop_picker_path, sizeof desktop_picker_path);
        break;
    default:
        break;
    }
    // Only 1 (picked) and 0 (cancelled) count as a run. Anything else, including the -1 left by an
    // unknown kind, falls through to the built-in browser.
    if (result == 1 || result == 0) {
        if (request.on_result) request.on_result(result == 1 ? desktop_picker_path : nullptr);
        return;
    }
    // The desktop picker could not run: remember it and let the player
    // choose in the built-in browser instead.
    desktop_picker_failed = true;
    open_builtin_picker(model, std::move(request));
}

void request_file_picker(LauncherModel* model, const char* title, std::vector<std::string>&& patterns,
                         const char* filter_label, FileResultFn&& on_result) {
    FileDialogRequest r;
    r.kind = FILE_DIALOG_OPEN_FILE;
    if (title) r.title = title;
    r.patterns = std::move(patterns);
    if (filter_label) r.filter_label = filter_label;
    r.embedded = false;
    r.on_result = std::move(on_result);
    open_file_dialog(model, std::move(r));
}
