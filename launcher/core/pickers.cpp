/*
 * Runs an external file dialog, zenity or kdialog, as a child process and takes the chosen path
 * from the first line it prints. choose picks the tool from the desktop session and what is on
 * PATH. Each tool wrapper builds an argument list and hands it to run_picker_process. That
 * function spawns the tool with a filtered environment, gathers its output and maps the result to
 * 1 (a path), 0 (cancelled) or -1 (failed, logged to stderr). picker_open_file then checks the
 * picked file's extension against the patterns.
 */
#include "pickers.h"

#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// The process environment, read so that a filtered copy can be passed to the child.
extern char** environ;

namespace {

// Prefixes, each ending in '=', of the variables kept from the child; the '=' makes each one match
// only that exact name. KESTREL_HOST_LD_LIBRARY_PATH is dropped as well, and its value comes back
// as LD_LIBRARY_PATH in run_picker_process.
const char* const kEnvDrop[] = {
    "LD_LIBRARY_PATH=", "LD_PRELOAD=", "LD_AUDIT=", "GTK_PATH=", "GTK_EXE_PREFIX=", "GTK_DATA_PREFIX=",
    "GTK_IM_MODULE_FILE=", "GDK_PIXBUF_MODULE_FILE=", "GDK_PIXBUF_MODULEDIR=", "GIO_MODULE_DIR=",
    "GSETTINGS_SCHEMA_DIR=", "GST_PLUGIN_SYSTEM_PATH=", "GST_PLUGIN_SYSTEM_PATH_1_0=", "GST_PLUGIN_PATH=",
    "QT_PLUGIN_PATH=", "QML2_IMPORT_PATH=", "QML_IMPORT_PATH=", "FONTCONFIG_FILE=", "FONTCONFIG_PATH=",
    "PYTHONHOME=", "PYTHONPATH=", "PERLLIB=", "PERL5LIB=", "APPDIR=", "APPIMAGE=", "ARGV0=", "OWD=",
    "KESTREL_HOST_LD_LIBRARY_PATH=",
};

// Shown by picker_accept_pick when the picked file's extension matches none of the patterns.
const char* kNotAllowed =
    "That file type is not allowed for this picker.\nPlease choose a file matching the filter (for PlayStation "
    "discs, select the .cue sheet).";

// Always returns -1, so a caller can write return report(...), and -1 is what choose reads as a
// tool failure that may be retried with the other tool. The separator and detail are appended only
// when detail is non-empty.
int report(const char* program, const char* what, const char* detail) {
    bool has = detail && detail[0];
    std::fprintf(stderr, "[launcher] file picker: %s %s; falling back to the built-in browser%s%s\n", program, what,
                 has ? " \xE2\x80\x94 " : "", has ? detail : "");
    std::fflush(stderr);
    return -1;
}

bool nocase_contains(const char* hay, const char* needle) {
    size_t n = std::strlen(needle);
    for (const char* p = hay; *p; ++p)
        if (strncasecmp(p, needle, n) == 0) return true;
    return false;
}

// A null or empty title gives the fallback.
std::string title_or(const char* title, const char* fallback) {
    return (title && title[0]) ? title : fallback;
}

// Builds zenity's "--file-filter=Label | patterns" argument, or the bare patterns when there is no
// label. The joined text is at most 255 bytes and is "*" when no pattern was given.
std::string zenity_filter(const char* const* patterns, int count, const char* label) {
    char joined[256];
    picker_join_patterns(joined, patterns, count);
    char buf[768];
    if (label && label[0])
        std::snprintf(buf, sizeof buf, "--file-filter=%s | %s", label, joined);
    else
        std::snprintf(buf, sizeof buf, "--file-filter=%s", joined);
    return buf;
}

// kdialog takes the patterns first and the label after the bar, the reverse of zenity.
std::string kdialog_filter(const char* const* patterns, int count, const char* label) {
    char joined[256];
    picker_join_patterns(joined, patterns, count);
    char buf[768];
    if (label && label[0])
        std::snprintf(buf, sizeof buf, "%s | %s", joined, label);
    else
        std::snprintf(buf, sizeof buf, "%s", joined);
    return buf;
}

// The cap counts the "--title=" prefix, so at most 631 bytes of the title itself are kept.
std::string zenity_title(const std::string& t) {
    std::string s = "--title=" + t;
    if (s.size() > 639) s.resize(639);
    return s;
}

std::string kdialog_title(const std::string& t) { return t.size() > 511 ? t.substr(0, 511) : t; }

// The c_str pointers stay valid because args outlives the call, and run_picker_process does not
// return until the child has exited.
int run(const std::vector<std::string>& args, char* out, size_t cap) {
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return run_picker_process(argv.data(), out, cap);
}

bool no_patterns(const char* const* patterns, int count) { return !patterns || count <= 0; }

int zenity_open_file(const char* title, const char* const* pat, int n, const char* label, char* out, size_t cap) {
    std::vector<std::string> a = {"zenity", "--file-selection", zenity_title(title_or(title, "Select file")),
                                  zenity_filter(pat, n, label)};
    // Without patterns the filter above is already "*", and this adds a labelled all-files entry
    // after it.
    if (no_patterns(pat, n)) a.push_back("--file-filter=All files | *");
    return run(a, out, cap);
}

int kdialog_open_file(const char* title, const char* const* pat, int n, const char* label, char* out, size_t cap) {
    // "." starts the dialog in the launcher's current working directory.
    return run({"kdialog", "--getopenfilename", ".", kdialog_filter(pat, n, label), "--title",
                kdialog_title(title_or(title, "Select file"))},
               out, cap);
}

int zenity_open_folder(const char* title, char* out, size_t cap) {
    return run({"zenity", "--file-selection", "--directory", zenity_title(title_or(title, "Select folder"))}, out, cap);
}

int kdialog_open_folder(const char* title, char* out, size_t cap) {
    return run({"kdialog", "--getexistingdirectory", ".", "--title", kdialog_title(title_or(title, "Select folder"))},
               out, cap);
}

int zenity_save_file(const char* title, const char* const* pat, int n, const char* label, char* out, size_t cap) {
    std::vector<std::string> a = {"zenity", "--file-selection", "--save", "--confirm-overwrite",
                                  zenity_title(title_or(title, "Save file")), zenity_filter(pat, n, label)};
    if (no_patterns(pat, n)) a.push_back("--file-filter=All files | *");
    return run(a, out, cap);
}

int kdialog_save_file(const char* title, const char* const* pat, int n, const char* label, char* out, size_t cap) {
    return run({"kdialog", "--getsavefilename", ".", kdialog_filter(pat, n, label), "--title",
                kdialog_title(title_or(title, "Save file"))},
               out, cap);
}

// With a KDE-like session and kdialog present, kdialog goes first and zenity is tried only on -1.
// Otherwise zenity goes first, and only a -1 from it moves on to kdialog. For example, on a GNOME
// session where zenity exits 5, kdialog is tried next. With neither tool present the result is -1.
// out is emptied first, so a cancel leaves an empty string.
template <typename Kd, typename Zen>
int choose(char* out, size_t cap, Kd kdialog, Zen zenity) {
    if (!out || cap == 0) return -1;
    out[0] = '\0';
    bool have_kd = picker_find_in_path("kdialog");
    bool have_zen = picker_find_in_path("zenity");
    if (picker_desktop_prefers_kdialog() && have_kd) {
        int r = kdialog();
        if (r == -1 && have_zen) r = zenity();
        return r;
    }
    if (have_zen) {
        int r = zenity();
        if (r == 0 || r == 1) return r;
    }
    if (have_kd) return kdialog();
    return -1;
}

}  // namespace

// Splits PATH on ':' and skips empty segments, so "/usr/bin::/bin" checks only /usr/bin and /bin.
// The bound start <= size lets the last segment be read; after it, start becomes size+1 and the
// loop ends.
bool picker_find_in_path(const char* name) {
    const char* path = std::getenv("PATH");
    if (!path || !name || !*name) return false;
    std::string copy(path);
    size_t start = 0;
    while (start <= copy.size()) {
        size_t end = copy.find(':', start);
        if (end == std::string::npos) end = copy.size();
        if (end > start) {
            std::string cand = copy.substr(start, end - start) + "/" + name;
            if (access(cand.c_str(), X_OK) == 0) return true;
        }
        start = end + 1;
    }
    return false;
}

// XDG_CURRENT_DESKTOP is consulted only when XDG_SESSION_DESKTOP is unset or empty. Matching is a
// case-insensitive substring, so "KDE" inside a longer value also counts.
bool picker_desktop_prefers_kdialog() {
    const char* v = std::getenv("XDG_SESSION_DESKTOP");
    if (!v || !*v) v = std::getenv("XDG_CURRENT_DESKTOP");
    if (!v || !*v) return false;
    return nocase_contains(v, "KDE") || nocase_contains(v, "plasma") || nocase_contains(v, "LXQt");
}

bool picker_available() { return picker_find_in_path("zenity") || picker_find_in_path("kdialog"); }

void picker_join_patterns(char out[256], const char* const* patterns, int count) {
    out[0] = '\0';
    size_t len = 0;
    if (patterns && count > 0) {
        for (int i = 0; i < count; ++i) {
            const char* p = patterns[i];
            if (!p || !*p) continue;
            size_t need = std::strlen(p) + (len ? 1 : 0);
            if (len + need > 255) break;
            if (len) out[len++] = ' ';
            std::memcpy(out + len, p, std::strlen(p));
            len += std::strlen(p);
            out[len] = '\0';
        }
    }
    if (len == 0) std::snprintf(out, 256, "*");
}

// With no patterns every pick is accepted. The extension is taken from the last '.' of the final
// path component and compared case-insensitively with the pattern after its '*', so "*.cue"
// accepts "GAME.CUE". "*" and "*.*" accept anything, and any other pattern shape never matches
// here. A refusal shows a warning, empties path and returns 0, the same value as a cancel.
int picker_accept_pick(const char* title, const char* const* patterns, int count, char* path) {
    if (no_patterns(patterns, count)) return 1;
    const char* slash = std::strrchr(path, '/');
    const char* name = slash ? slash + 1 : path;
    const char* ext = std::strrchr(name, '.');
    for (int i = 0; i < count; ++i) {
        const char* p = patterns[i];
        if (!p || !*p) continue;
        if (std::strcmp(p, "*") == 0 || std::strcmp(p, "*.*") == 0) return 1;
        if (p[0] == '*' && p[1] == '.' && p[2] && ext && strcasecmp(p + 1, ext) == 0) return 1;
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title_or(title, "Select file").c_str(), kNotAllowed, nullptr);
    path[0] = '\0';
    return 0;
}

// Returns 1 with the path in out when the tool exits 0, 0 when it exits 1, and -1 after logging in
// every other case.
int run_picker_process(const char* const* argv, char* out, size_t cap) {
    const char* program = argv && argv[0] ? argv[0] : "?";
    if (out && cap) out[0] = '\0';
    // Close-on-exec pipes: only the two ends duplicated onto 1 and 2 reach the child.
    int out_pipe[2], err_pipe[2];
    if (pipe2(out_pipe, O_CLOEXEC) != 0) return report(program, "could not be piped", std::strerror(errno));
    if (pipe2(err_pipe, O_CLOEXEC) != 0) {
        int e = errno;
        close(out_pipe[0]);
        close(out_pipe[1]);
        return report(program, "could not be piped", std::strerror(e));
    }
    posix_spawn_file_actions_t fa;
    if (posix_spawn_file_actions_init(&fa) != 0) {
        for (int fd : {out_pipe[0], out_pipe[1], err_pipe[0], err_pipe[1]}) close(fd);
        return report(program, "could not be prepared", nullptr);
    }
    posix_spawn_file_actions_adddup2(&fa, out_pipe[1], 1);
    posix_spawn_file_actions_adddup2(&fa, err_pipe[1], 2);
    // Anything else the launcher holds open (GL, sockets, files) stays with it.
    posix_spawn_file_actions_addclosefrom_np(&fa, 3);

    // Each variable is tested against every prefix in kEnvDrop; survivors are copied so that envp
    // can point into stable storage.
    std::vector<std::string> env_store;
    for (char** e = environ; e && *e; ++e) {
        bool drop = false;
        for (const char* pre : kEnvDrop)
            if (std::strncmp(*e, pre, std::strlen(pre)) == 0) drop = true;
        if (!drop) env_store.emplace_back(*e);
    }
    const char* host_ld = std::getenv("KESTREL_HOST_LD_LIBRARY_PATH");
    if (host_ld && *host_ld) env_store.push_back(std::string("LD_LIBRARY_PATH=") + host_ld);
    std::vector<char*> envp;
    // envp points into the strings of env_store, so env_store must not grow after this point.
    for (std::string& s : env_store) envp.push_back(s.data());
    envp.push_back(nullptr);

    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &fa, nullptr, const_cast<char* const*>(argv), envp.data());
    posix_spawn_file_actions_destroy(&fa);
    // The parent's write ends must close here; otherwise read would never see end-of-file on
    // either pipe.
    close(out_pipe[1]);
    close(err_pipe[1]);
    if (rc != 0) {
        close(out_pipe[0]);
        close(err_pipe[0]);
        return report(program, "could not be started", std::strerror(rc));
    }
    std::string collected, errors;
    pollfd fds[2] = {{out_pipe[0], POLLIN, 0}, {err_pipe[0], POLLIN, 0}};
    bool open_out = true, open_err = true;
    // Both pipes are drained together, so a child writing to one cannot stall on a full pipe while
    // the other is waited on. A descriptor set to -1 is ignored by poll.
    while (open_out || open_err) {
        fds[0].fd = open_out ? out_pipe[0] : -1;
        fds[1].fd = open_err ? err_pipe[0] : -1;
        int n = poll(fds, 2, -1);
        if (n < 0) {
            if (errno == EINTR) continue;
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLERR | POLLHUP))) continue;
            char buf[1024];
            ssize_t got = read(fds[i].fd, buf, sizeof buf);
            if (got > 0) {
                std::string& dst = i == 0 ? collected : errors;
                // A path is kept whole (one far longer is refused below, not cut).
                size_t limit = i == 0 ? 65535 : 511;
                if (dst.size() < limit) dst.append(buf, size_t(got) > limit - dst.size() ? limit - dst.size() : size_t(got));
            } else if (got == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
                (i == 0 ? open_out : open_err) = false;
            }
        }
    }
    close(out_pipe[0]);
    close(err_pipe[0]);
    int status = 0;
    // waitpid is retried when a signal interrupts it; any other error is reported.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return report(program, "could not be waited on", std::strerror(errno));
    }
    while (!errors.empty() && std::strchr(" \t\r\n", errors.back())) errors.pop_back();
    const char* detail = errors.c_str();
    if (WIFSIGNALED(status)) {
        char what[64];
        std::snprintf(what, sizeof what, "was killed by signal %d", WTERMSIG(status));
        return report(program, what, detail);
    }
    // -1 stands for a status that is neither a normal exit nor a signal.
    int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (code == 0) {
        // Only the first line is the path, for example "/home/a.cue\n" becomes "/home/a.cue".
        size_t cut = collected.find_first_of("\r\n");
        if (cut != std::string::npos) collected.resize(cut);
        if (collected.empty()) return report(program, "exited 0 without printing a path", detail);
        if (out && cap) {
            // A cut path names some other file: the choice is refused instead.
            if (collected.size() >= cap) {
                char what[160];
                std::snprintf(what, sizeof what, "printed a path longer than the %zu characters it is kept in", cap - 1);
                return report(program, what, nullptr);
            }
            std::memcpy(out, collected.data(), collected.size());
            out[collected.size()] = '\0';
        }
        return 1;
    }
    // Both tools exit 1 on cancel, which leaves out empty and returns 0.
    if (code == 1) return 0;
    char what[64];
    std::snprintf(what, sizeof what, "exited %d", code);
    return report(program, what, detail);
}

int picker_open_file(const char* title, const char* const* pat, int n, const char* label, char* out, size_t cap) {
    int r = choose(
        out, cap, [&] { return kdialog_open_file(title, pat, n, label, out, cap); },
        [&] { return zenity_open_file(title, pat, n, label, out, cap); });
    // The extension check runs only on a real pick; a cancel or failure passes through unchanged.
    if (r == 1) r = picker_accept_pick(title, pat, n, out);
    return r;
}

int picker_open_folder(const char* title, char* out, size_t cap) {
    return choose(
        out, cap, [&] { return kdialog_open_folder(title, out, cap); },
        [&] { return zenity_open_folder(title, out, cap); });
}

int picker_save_file(const char* title, const char* const* pat, int n, const char* label, char* out, size_t cap) {
    return choose(
        out, cap, [&] { return kdialog_save_file(title, pat, n, label, out, cap); },
        [&] { return zenity_save_file(title, pat, n, label, out, cap); });
}

// These wrappers fold the result to 1 or 0, so 0 covers cancel, refusal and failure alike.
int picker_try_open_file(const char* title, const char* const* pat, int n, const char* label, char* out, size_t cap) {
    return picker_open_file(title, pat, n, label, out, cap) == 1;
}

int picker_try_open_folder(const char* title, char* out, size_t cap) {
    return picker_open_folder(title, out, cap) == 1;
}

int picker_try_save_file(const char* title, const char* const* pat, int n, const char* label, char* out, size_t cap) {
    return picker_save_file(title, pat, n, label, out, cap) == 1;
}

// No patterns are given, so any file is accepted.
int picker_try_game_file(char* out, size_t cap) {
    return picker_open_file("Select game file", nullptr, 0, nullptr, out, cap) == 1;
}

// Runs only when KESTREL_UI_PICKER_SELFTEST is set to something other than empty, "0" or "false",
// and then returns 1. builtin_fallback is "yes" when no tool exists or the dialog returned -1.
int picker_selftest() {
    const char* v = std::getenv("KESTREL_UI_PICKER_SELFTEST");
    if (!v || !*v || std::strcmp(v, "0") == 0 || std::strcmp(v, "false") == 0) return 0;
    const char* fallback;
    if (picker_available()) {
        std::printf("[picker-selftest] native_available=%d\n", 1);
        std::fflush(stdout);
        static char path[4096];
        int r = picker_open_file("Select game file", nullptr, 0, nullptr, path, sizeof path);
        std::printf("[picker-selftest] result=%d path=[%s]\n", r, path);
        fallback = r == -1 ? "yes" : "no";
    } else {
        std::printf("[picker-selftest] native_available=%d\n", 0);
        std::printf("[picker-selftest] result=%d path=[%s]\n", -1, "");
        fallback = "yes";
    }
    std::printf("[picker-selftest] builtin_fallback=%s\n", fallback);
    std::fflush(stdout);
    return 1;
}
