// The built-in file browser: chooses a file or folder inside the launcher
// window when no desktop picker serves the request.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "launcher_files.h"
#include "launcher_model.h"
#include "screen_pages.h"

namespace {

// Every picker function shares this one state, built on first use, so only one built-in picker can
// be open at a time.
BuiltinPickerState& state_storage() {
    static BuiltinPickerState* s = new BuiltinPickerState();   // lives for the process
    return *s;
}

ImVec4 v4(const ThemeColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// The title, the filter and the messages may name a file: drawn in their
// shown form.
void colored(const ThemeColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, v4(c));
    ImGui::TextUnformatted(launcher_shown_text(text).c_str());
    ImGui::PopStyleColor();
}

// A path field. The text widget would read a path that is not UTF-8 wrongly
// (letters after a bad byte dropped) and write back U+FFFD for its bad bytes
// on the first key press, so the path could no longer be opened. The field
// therefore edits the path's shown form, and every edit is carried back onto
// the path in pieces: the characters the user left alone keep their real
// bytes. While the field is active its pieces are kept here, as the widget
// holds its own copy of the text until it lets go.
struct PathFieldEdit {
    // The ImGui ID of the field whose pieces are stored; it is 0 in the reset state.
    ImGuiID id = 0;
    std::string path;                        // the real bytes the pieces spell
    std::vector<ShownPiece> start, now;      // when the field took the keyboard, and now
};
// The single stored edit. Only the active field keeps its pieces here, and input_path clears them
// once that field lets go.
PathFieldEdit g_path_edit;

// The pieces once the field reads `edited`. Undone back to where it started
// (Escape, undo), it has the starting bytes again.
std::vector<ShownPiece> carried(const PathFieldEdit& edit, const std::string& edited) {
    if (edited == launcher_pieces_text(edit.start, false)) return edit.start;
    return launcher_shown_edit(edit.now, edited);
}

// Passed to the edit callback through UserData: the field's pieces and the byte size of the path
// buffer, terminator included.
struct PathFieldGuard {
    const PathFieldEdit* edit;
    size_t cap;
};

// An edit whose path would not fit the path's buffer is undone in the field
// too, as a full field refuses a key.
int refuse_overlong_path(ImGuiInputTextCallbackData* data) {
    const PathFieldGuard* guard = static_cast<const PathFieldGuard*>(data->UserData);
    const std::string edited(data->Buf, size_t(data->BufTextLen));
    // Measures the bytes the edit would write to the path, which can differ from the length of the
    // shown text. A result of cap bytes or more leaves no room for the terminator.
    if (launcher_pieces_text(carried(*guard->edit, edited), true).size() < guard->cap) return 0;
    // Restores the text the field showed before this edit, so the refused key leaves no trace.
    // Returning 0 lets the widget carry on with the replaced buffer.
    const std::string before = launcher_pieces_text(guard->edit->now, false);
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, before.c_str(), before.c_str() + before.size());
    return 0;
}

// Draws one path field per call. The stored edit is reused only when it belongs to this widget ID
// and still spells the buffer's current bytes. Otherwise, for example after Up or a list click
// rewrote the path, the pieces are rebuilt from the path. Returns what InputText returns, such as
// true on Enter when EnterReturnsTrue is set.
bool input_path(const char* label, char* path, size_t cap, ImGuiInputTextFlags flags = 0) {
    const ImGuiID id = ImGui::GetID(label);
    PathFieldEdit fresh;
    PathFieldEdit* edit = &g_path_edit;
    if (g_path_edit.id != id || g_path_edit.path != path) {
        fresh.id = id;
        fresh.path = path;
        fresh.start = fresh.now = launcher_shown_pieces(path);
        edit = &fresh;
    }
    const std::string shown = launcher_pieces_text(edit->now, false);
    // Room for every byte of a full path shown as a mark.
    std::vector<char> buffer(cap * 3 + 1, '\0');
    // Copies at most the buffer size less one byte; the zero fill supplies the terminator.
    std::memcpy(buffer.data(), shown.data(), std::min(shown.size(), buffer.size() - 1));
    PathFieldGuard guard{edit, cap};
    const bool result = ImGui::InputText(label, buffer.data(), buffer.size(), flags | ImGuiInputTextFlags_CallbackEdit,
                                         refuse_overlong_path, &guard);
    const std::string edited = buffer.data();
    // Only changed text is carried back. The real bytes reach the path only if they fit with the
    // terminator, so the path never holds a cut-off value.
    if (edited != shown) {
        edit->now = carried(*edit, edited);
        const std::string real = launcher_pieces_text(edit->now, true);
        if (real.size() < cap) {
            std::memcpy(path, real.c_str(), real.size() + 1);
            edit->path = real;
        }
    }
    // The edit is stored while the field is active, so later frames keep the real bytes of
    // untouched characters. Once this field goes inactive, its stored edit is dropped.
    if (ImGui::IsItemActive()) {
        if (edit == &fresh) g_path_edit = std::move(fresh);
    } else if (g_path_edit.id == id) {
        g_path_edit = PathFieldEdit();
    }
    return result;
}

// snprintf cuts the text to cap minus one bytes and always terminates it, provided cap is above
// zero.
void set_text(char* dst, size_t cap, const std::string& text) { std::snprintf(dst, cap, "%s", text.c_str()); }

// stat follows links, so a link reports its target's type. An empty path gives false without a
// system call.
bool stat_follow(const std::string& path, struct stat* st) { return !path.empty() && ::stat(path.c_str(), st) == 0; }

bool is_dir(const std::string& p) {
    struct stat st;
    return stat_follow(p, &st) && S_ISDIR(st.st_mode);
}

bool is_regular(const std::string& p) {
    struct stat st;
    return stat_follow(p, &st) && S_ISREG(st.st_mode);
}

std::string current_dir() {
    char buf[4096];
    // Returns an empty string when the working folder cannot be read, including a path longer than
    // 4096 bytes.
    return ::getcwd(buf, sizeof buf) ? std::string(buf) : std::string();
}

std::string file_name_of(const std::string& path) {
    // Splits on '/' only.
    size_t s = path.find_last_of('/');
    return s == std::string::npos ? path : path.substr(s + 1);
}

// Parent folder: trailing slashes do not count; the root's parent is the root.
std::string parent_of(const std::string& path) {
    // "/games/disc/" trims to "/games/disc" and gives "/games", and "/games" gives "/". A name
    // with no '/' gives an empty string, which callers treat as having no parent.
    std::string p = path;
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    size_t s = p.find_last_of('/');
    if (s == std::string::npos) return std::string();
    if (s == 0) return "/";
    return p.substr(0, s);
}

std::string join(const std::string& folder, const std::string& name) {
    // Never doubles a slash: join("/", "a") gives "/a", and join("/home", "a") gives "/home/a".
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string lower(std::string s) {
    // The cast to unsigned char keeps bytes above 127 from reaching tolower as negative values.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The strict less-than leaves one byte for the terminator.
bool fits(const std::string& path, size_t cap) { return path.size() < cap; }

}  // namespace

BuiltinPickerState& builtin_picker_state() { return state_storage(); }

// Matches the file name only, ignoring case. An empty pattern list, an empty pattern, "*" or "*.*"
// accepts everything. A leading '*' makes the rest a suffix, so "*.cue" accepts "Disc1.CUE". Any
// other pattern must equal the whole name.
bool picker_matches_patterns(const std::string& entry_path) {
    const BuiltinPickerState& st = state_storage();
    if (st.patterns.empty()) return true;
    std::string name = lower(file_name_of(entry_path));
    for (const std::string& raw : st.patterns) {
        std::string p = lower(raw);
        if (p.empty() || p == "*" || p == "*.*") return true;
        if (p[0] == '*') {
            std::string rest = p.substr(1);
            if (name.size() >= rest.size() && name.compare(name.size() - rest.size(), rest.size(), rest) == 0)
                return true;
            if (name == p) return true;
        } else if (name == p) {
            return true;
        }
    }
    return false;
}

// Folders sort before files; names then compare byte by byte, ignoring case.
bool picker_entry_less(const PickerEntry& a, const PickerEntry& b) {
    if (a.is_folder != b.is_folder) return a.is_folder;
    return lower(file_name_of(a.path)) < lower(file_name_of(b.path));
}

// Replaces all earlier picker state, callback included, then picks a start. It uses the request's
// start path if that names an existing file or folder. Failing that, it tries the model's media
// file, then the folder holding the path named by the environment variable read below, then HOME,
// then the working folder.
void open_builtin_picker(LauncherModel* model, FileDialogRequest&& request) {
    BuiltinPickerState& st = state_storage();
    st = BuiltinPickerState();
    st.open = true;
    st.kind = request.kind;
    st.embedded = request.embedded;
    st.patterns = std::move(request.patterns);
    st.filter_label = std::move(request.filter_label);
    st.on_result = std::move(request.on_result);
    std::string title = request.title;
    if (title.empty())
        title = request.kind == FILE_DIALOG_CHOOSE_FOLDER ? "Select folder"
                : request.kind == FILE_DIALOG_SAVE_FILE   ? "Save file"
                                                          : "Select file";
    set_text(st.title, sizeof st.title, title);

    std::string candidate;
    struct stat sb;
    if (!request.start_path.empty() && stat_follow(request.start_path, &sb) &&
        (S_ISREG(sb.st_mode) || S_ISDIR(sb.st_mode))) {
        candidate = request.start_path;
    } else if (model && model->media_path[0] && is_regular(model->media_path)) {
        candidate = model->media_path;
    } else if (const char* app = std::getenv("KESTREL_APPIMAGE_PATH"); app && *app && is_dir(parent_of(app))) {
        candidate = parent_of(app);
    } else if (const char* home = std::getenv("HOME")) {
        candidate = home;
    } else {
        candidate = current_dir();
    }
    // A file start preselects that file as the name, unless choosing a folder or the path does not
    // fit. The browser then opens the file's folder.
    if (is_regular(candidate)) {
        if (st.kind != FILE_DIALOG_CHOOSE_FOLDER && fits(candidate, sizeof st.name))
            set_text(st.name, sizeof st.name, candidate);
        candidate = parent_of(candidate);
    }
    // A path longer than the field would be cut into another path: start at
    // the nearest folder above it that fits instead.
    while (!candidate.empty() && !fits(candidate, sizeof st.folder)) candidate = parent_of(candidate);
    if (candidate.empty() || !is_dir(candidate)) candidate = current_dir();
    set_text(st.folder, sizeof st.folder, candidate);
    // The name field takes keyboard focus on the first draw.
    st.focus_name = true;
}

// The callback is moved out before the state is reset and runs last. A callback that opens another
// picker therefore starts from fresh state that is not wiped afterwards. A null path is what
// Cancel reports.
void finish_builtin_picker(const char* path) {
    BuiltinPickerState& st = state_storage();
    FileResultFn callback = std::move(st.on_result);
    st = BuiltinPickerState();
    if (callback) callback(path);
}

// Lists st.folder, leaving out "." and "..". Entries whose type readdir does not give, and links,
// are typed by stat, which follows links. Folder choice shows only folders, and patterns filter
// files but never folders. Returns false only when the folder cannot be opened.
bool picker_list_folder(std::vector<PickerEntry>* out) {
    out->clear();
    const BuiltinPickerState& st = state_storage();
    std::string folder = st.folder;
    DIR* d = ::opendir(folder.c_str());
    if (!d) return false;
    while (struct dirent* e = ::readdir(d)) {
        if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        PickerEntry entry;
        entry.path = join(folder, e->d_name);
        if (e->d_type == DT_UNKNOWN || e->d_type == DT_LNK) {
            struct stat sb;
            if (!stat_follow(entry.path, &sb)) continue;   // broken link or vanished entry
            entry.is_folder = S_ISDIR(sb.st_mode);
        } else {
            entry.is_folder = e->d_type == DT_DIR;
        }
        if (st.kind == FILE_DIALOG_CHOOSE_FOLDER && !entry.is_folder) continue;
        if (!entry.is_folder && !picker_matches_patterns(entry.path)) continue;
        out->push_back(std::move(entry));
    }
    ::closedir(d);
    std::sort(out->begin(), out->end(), picker_entry_less);
    return true;
}

// Checks the typed choice against the picker's kind. On success it writes *accepted; on failure it
// puts a reason into st.message.
bool picker_try_accept(std::string* accepted) {
    BuiltinPickerState& st = state_storage();
    if (st.kind == FILE_DIALOG_CHOOSE_FOLDER) {
        if (is_dir(st.folder)) {
            *accepted = st.folder;
            return true;
        }
        set_text(st.message, sizeof st.message, "Open an existing folder first.");
        return false;
    }
    if (st.kind == FILE_DIALOG_SAVE_FILE) {
        std::string name = st.name;
        if (name.empty() || name.back() == '/') {
            set_text(st.message, sizeof st.message, "Type a file name to save as.");
            return false;
        }
        // A name starting with '/' is taken as a full path. Anything else is joined to the current
        // folder, so "saves/a.sav" lands under it.
        std::string target = name[0] == '/' ? name : join(st.folder, name);
        std::string dir = parent_of(target);
        if (dir.empty()) dir = st.folder;
        if (!is_dir(dir)) {
            set_text(st.message, sizeof st.message, "That folder does not exist.");
            return false;
        }
        struct stat sb;
        bool exists = ::stat(target.c_str(), &sb) == 0;
        // Saving over an existing file needs two presses. The first arms overwrite and relabels
        // the button Overwrite; editing the name disarms it.
        if (exists && !st.overwrite_armed) {
            st.overwrite_armed = true;
            set_text(st.message, sizeof st.message, "That file already exists. Press Overwrite to replace it.");
            return false;
        }
        *accepted = target;
        return true;
    }
    // The name is used as given; list clicks store full paths in it.
    std::string name = st.name;
    if (is_regular(name) && picker_matches_patterns(name)) {
        *accepted = name;
        return true;
    }
    // Something is there but it is no file (a folder, a FIFO, a device):
    // say what it is, in the words the game panel uses.
    FileReadError error;
    // The reason from file_opens is shown only when the open fails and the error reports a
    // refusal.
    if (!file_opens(name.c_str(), &error) && error.refused()) {
        model_media_refusal_text(file_name_of(name).c_str(), error, st.message, sizeof st.message);
        return false;
    }
    if (!st.filter_label.empty()) {
        char msg[256];
        std::snprintf(msg, sizeof msg, "Select an existing file matching: %s", st.filter_label.c_str());
        set_text(st.message, sizeof st.message, msg);
    } else {
        set_text(st.message, sizeof st.message, "Select an existing file of the right type.");
    }
    return false;
}

// Draws the browser body. With in_popup set, the buttons close the enclosing popup before
// finishing.
void draw_builtin_picker(const LauncherTheme& t, bool in_popup) {
    BuiltinPickerState& st = state_storage();
    if (!st.open) return;
    colored(t.accent, st.title);
    colored(t.text_dim, "Built-in browser (no desktop file-picker service required)");
    if (!st.filter_label.empty()) {
        char line[300];
        std::snprintf(line, sizeof line, "Showing: %s", st.filter_label.c_str());
        colored(t.text_dim, line);
    }
    ImGui::Dummy(ImVec2(0, 6));

    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(launcher_text("Folder"));
    ImGui::SameLine();
    ImGui::SetNextItemWidth(500);
    // Typing edits st.folder live, so the listing follows each key. Enter only checks the folder
    // and sets or clears the message.
    if (input_path("##builtin_picker_directory", st.folder, sizeof st.folder, ImGuiInputTextFlags_EnterReturnsTrue)) {
        if (is_dir(st.folder)) st.message[0] = '\0';
        else set_text(st.message, sizeof st.message, "That folder does not exist or cannot be opened.");
    }
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 4.0f));
    // Up from "/" stays at "/". Clearing the name also drops any file chosen in the old folder.
    if (ImGui::Button("Up", ImVec2(82, 30))) {
        std::string parent = parent_of(st.folder);
        if (!parent.empty()) {
            set_text(st.folder, sizeof st.folder, parent);
            st.name[0] = st.message[0] = '\0';
        }
    }
    ImGui::SameLine();
    if (ImGui::Button("Home", ImVec2(82, 30))) {
        if (const char* home = std::getenv("HOME")) {
            set_text(st.folder, sizeof st.folder, home);
            st.name[0] = st.message[0] = '\0';
        }
    }
    ImGui::PopStyleVar();

    std::vector<PickerEntry> entries;
    // The generic message is set only when the folder is missing and no other message is showing.
    if (!picker_list_folder(&entries) && !is_dir(st.folder) && !st.message[0])
        set_text(st.message, sizeof st.message, "Unable to open this folder.");
    // A folder that exists but may not be read lists nothing and says nothing.

    ImGui::BeginChild("##builtin_picker_entries", ImVec2(0, 300), true);
    std::string chosen_folder, chosen_file;
    bool too_long = false;
    for (const PickerEntry& e : entries) {
        // The "##" suffix makes each row's ImGui ID its full path, so two rows showing the same
        // text stay distinct.
        std::string label = (e.is_folder ? std::string("[Folder] ") : std::string()) + launcher_shown_text(file_name_of(e.path).c_str()) +
                            "##" + e.path;
        bool selected = e.path == st.name;
        // DontClosePopups keeps a click from closing the modal around the list.
        if (ImGui::Selectable(label.c_str(), selected,
                              ImGuiSelectableFlags_AllowDoubleClick | ImGuiSelectableFlags_DontClosePopups)) {
            // A clicked path that does not fit the folder buffer is not applied; the message says
            // so instead.
            if (!fits(e.path, sizeof st.folder)) too_long = true;
            else if (e.is_folder) chosen_folder = e.path;
            else chosen_file = e.path;
        }
    }
    ImGui::EndChild();
    // Applied after the listing so the rows of this frame stay consistent.
    if (too_long) {
        set_text(st.message, sizeof st.message, "That path is too long to open here.");
    } else if (!chosen_folder.empty()) {
        set_text(st.folder, sizeof st.folder, chosen_folder);
        st.name[0] = st.message[0] = '\0';
    } else if (!chosen_file.empty()) {
        set_text(st.name, sizeof st.name, chosen_file);
        st.message[0] = '\0';
    }

    if (st.kind != FILE_DIALOG_CHOOSE_FOLDER) {
        ImGui::AlignTextToFramePadding();
        ImGui::TextUnformatted(st.kind == FILE_DIALOG_SAVE_FILE ? "Save as" : "File");
        ImGui::SameLine();
        ImGui::SetNextItemWidth(-1);
        // Focus is taken once, on the first frame after opening.
        if (st.focus_name) {
            ImGui::SetKeyboardFocusHere();
            st.focus_name = false;
        }
        if (input_path("##builtin_picker_selected", st.name, sizeof st.name)) st.overwrite_armed = false;
    }
    if (st.message[0]) colored(t.warning, st.message);
    ImGui::Dummy(ImVec2(0, 6));

    const char* primary = st.kind == FILE_DIALOG_CHOOSE_FOLDER ? "Use this folder"
                          : st.kind == FILE_DIALOG_SAVE_FILE   ? (st.overwrite_armed ? "Overwrite" : "Save here")
                                                               : "Use selected file";
    if (ImGui::Button(primary, ImVec2(180, 34))) {
        std::string accepted;
        if (picker_try_accept(&accepted)) {
            // On success finish_builtin_picker resets the state, so drawing stops at once instead
            // of touching the cleared state.
            if (in_popup) ImGui::CloseCurrentPopup();
            finish_builtin_picker(accepted.c_str());
            return;
        }
    }
    ImGui::SameLine();
    if (ImGui::Button(launcher_text("Cancel"), ImVec2(110, 34))) {
        if (in_popup) ImGui::CloseCurrentPopup();
        finish_builtin_picker(nullptr);
    }
}

// Does nothing for embedded requests. Otherwise it reopens the popup whenever the picker is open
// but not showing, and keeps it centred, 720 pixels wide, with its height taken from the content.
void draw_builtin_picker_modal(const LauncherTheme& t) {
    const BuiltinPickerState& st = state_storage();
    const char* id = "##builtin_picker_modal";
    if (!st.open || st.embedded) return;
    if (!ImGui::IsPopupOpen(id)) ImGui::OpenPopup(id);
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(720, 0));
    if (ImGui::BeginPopupModal(id, nullptr,
                               ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoTitleBar)) {
        draw_builtin_picker(t, true);
        ImGui::EndPopup();
    }
}
