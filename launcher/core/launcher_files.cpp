#include "launcher_files.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "binds_io.h"
#include "launcher_model.h"
#include "launcher_types.h"
#include "runtime/files/atomic_file.h"
#include "runtime/files/read_link.h"

namespace {

std::string g_base_dir_override;
bool g_base_dir_overridden = false;

char fold(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

bool is_absolute(const char* p) { return p && p[0] == '/'; }

// Where a remembered-path file named name lives: as given when absolute,
// else beside the executable, however long that folder's path is.
bool remembered_file_path(const char* name, std::string& path) {
    if (is_absolute(name)) {
        path = name;
        return true;
    }
    std::string dir;
    if (!launcher_exe_dir(dir)) return false;
    if (std::strchr(name, '/')) {
        path = name;
        return true;
    }
    path = dir;
    if (path.back() != '/') path += '/';
    path += name;
    return true;
}

}  // namespace

bool text_equal_nocase(const char* a, const char* b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (fold(*a) != fold(*b)) return false;
    return *a == *b;
}

bool text_equal_nocase_locale(const char* a, const char* b) {
    if (!a || !b) return false;
    for (; *a && *b; ++a, ++b)
        if (std::tolower((unsigned char)*a) != std::tolower((unsigned char)*b)) return false;
    return *a == *b;
}

const char* path_file_name(const char* path) {
    if (!path) return "";
    // Only '/' separates folders here: a backslash is part of a name.
    const char* last = std::strrchr(path, '/');
    return last ? last + 1 : path;
}

bool path_basename_equal_nocase(const char* a, const char* b) {
    if (!a || !b || !*a || !*b) return false;
    return text_equal_nocase(path_file_name(a), path_file_name(b));
}

bool path_fits(const char* path, size_t cap, const char* what) {
    if (!path) return true;
    size_t n = std::strlen(path);
    if (n < cap) return true;
    static std::string said;
    if (said != path) {
        said = path;
        std::fprintf(stderr, "launcher: not using %s as the %s: its path is %zu characters long, more than the %zu the launcher keeps\n",
                     path, what ? what : "file", n, cap - 1);
    }
    return false;
}

void copy_text_bounded(char* out, size_t cap, const char* text) {
    if (!out || cap == 0) return;
    if (!text) text = "";
    size_t n = std::strlen(text);
    if (n > cap - 1) n = cap - 1;
    std::memcpy(out, text, n);
    out[n] = '\0';
}

bool path_join(const char* dir, const char* name, char* out, size_t cap) {
    if (!out || cap == 0) return false;
    out[0] = '\0';
    if (!name || !*name) return false;
    int n;
    if (std::strchr(name, '/') || !dir || !*dir)
        n = std::snprintf(out, cap, "%s", name);
    else
        n = std::snprintf(out, cap, "%s/%s", dir, name);
    return n > 0 && size_t(n) < cap;
}

size_t path_stem_lower(const char* path, char out[128]) {
    out[0] = '\0';
    const char* name = path_file_name(path);
    size_t len = std::strlen(name);
    const char* dot = std::strrchr(name, '.');
    if (dot && dot != name) len = size_t(dot - name);
    if (len > 127) len = 127;
    for (size_t i = 0; i < len; ++i) out[i] = fold(name[i]);
    out[len] = '\0';
    return len;
}

bool file_opens(const char* path, FileReadError* error) {
    int fd = file_open_read_fd(path, error);
    if (fd < 0) return false;
    close(fd);
    return true;
}

bool read_whole_file(const char* path, uint8_t** data, size_t* size, FileReadError* error) {
    if (!data || !size) return false;
    *data = nullptr;
    *size = 0;
    FileReadError local;
    FILE* f = launcher_open_read(path, &local);
    auto failed = [&](int code) {
        if (f) std::fclose(f);
        // The open's own failures the reader has said; those after it here.
        if (code) {
            local.code = code;
            file_read_say_once("launcher: could not read", path, local);
        }
        if (error) *error = local;
        return false;
    };
    if (!f) return failed(0);
    // Sized first and read straight into the caller's buffer: a file too
    // large for memory is a failed read (ENOMEM), never the end of the
    // launcher.
    struct stat st;
    if (fstat(fileno(f), &st) != 0) return failed(errno);
    if (st.st_size < 0 || uint64_t(st.st_size) >= uint64_t(SIZE_MAX)) return failed(ENOMEM);
    const size_t want = size_t(st.st_size);
    uint8_t* buf = static_cast<uint8_t*>(std::malloc(want ? want : 1));
    if (!buf) return failed(ENOMEM);
    const size_t got = std::fread(buf, 1, want, f);
    // A file that changed size while it was read is not read completely.
    const bool whole = got == want && std::fgetc(f) == EOF && !std::ferror(f);
    if (!whole) {
        std::free(buf);
        return failed(EIO);
    }
    std::fclose(f);
    if (error) *error = local;
    *data = buf;
    *size = want;
    return true;
}

bool read_first_line(const char* path, char out[1024], FileReadError* error) {
    out[0] = '\0';
    // One short line is read: a file far larger is none of these.
    // One not in UTF-8, read as bytes, would name some other file.
    FILE* f = launcher_open_text(path, error, REMEMBERED_LINE_FILE_MAX_BYTES);
    if (!f) return false;
    bool too_long = false;
    bool got = read_text_line(f, out, 1024, &too_long);
    std::fclose(f);
    // The start of a longer path names some other file: no line at all, and
    // one line says so (once for that file: it is asked for again and again).
    if (too_long) {
        static std::string said;
        if (said != path) {
            said = path;
            std::fprintf(stderr, "launcher: not using the first line of %s: it is longer than the 1023 characters it is read with\n", path);
        }
    }
    if (!got || too_long) {
        out[0] = '\0';
        return false;
    }
    return out[0] != '\0';
}

void write_line_file(const char* dir, const char* name, const char* text) {
    if (!name || !*name) return;
    std::string path;
    if (dir && *dir) {
        path = dir;
        if (path.back() != '/') path += '/';
        path += name;
    } else {
        path = name;
    }
    if (!text || !*text) {
        // Nothing to remember: the file goes by the rules every write keeps
        // (through a link, the file it leads to goes and the link stays; what
        // is not a regular file stays, with one line).
        FileWriteError error;
        if (!file_remove(path.c_str(), &error))
            std::fprintf(stderr, "launcher: could not remove %s: %s\n", path.c_str(), error.reason());
        return;
    }
    launcher_write_file(path.c_str(), std::string(text) + "\n");
}

void launcher_set_base_dir_override(const char* dir) {
    g_base_dir_overridden = dir != nullptr;
    g_base_dir_override = dir ? dir : "";
    std::string& d = g_base_dir_override;
    while (d.size() > 1 && d.back() == '/') d.pop_back();
}

bool launcher_exe_dir(std::string& out) {
    out.clear();
    if (g_base_dir_overridden) {
        out = g_base_dir_override;
        return !out.empty();
    }
    // The link is read whole, however deep the folder: a cut one would name
    // an ancestor folder and every file would be written there.
    std::string link;
    if (!read_link_whole("/proc/self/exe", &link) || link.empty()) return false;
    size_t slash = link.rfind('/');
    if (slash == std::string::npos) return false;
    out = slash == 0 ? std::string("/") : link.substr(0, slash);
    return true;
}

bool launcher_exe_dir(char* out, size_t cap) {
    if (!out || cap == 0) return false;
    out[0] = '\0';
    std::string dir;
    if (!launcher_exe_dir(dir)) return false;
    if (dir.size() >= cap) {
        // Said once: every frame may ask again.
        static std::string said;
        if (said != dir) {
            said = dir;
            std::fprintf(stderr, "launcher: the folder %s is %zu characters long, more than the %zu this file's name is built in: the file is not used\n",
                         dir.c_str(), dir.size(), cap - 1);
        }
        return false;
    }
    copy_text_bounded(out, cap, dir.c_str());
    return true;
}

bool read_remembered_line(const char* name, char out[1024]) {
    out[0] = '\0';
    if (!name || !*name) return false;
    // Absolute names are read where they point; relative ones beside the
    // executable (never from whatever the current directory happens to be).
    std::string path;
    if (!remembered_file_path(name, path)) return false;
    return read_first_line(path.c_str(), out);
}

bool read_remembered_path(const char* name, char out[1024]) {
    char line[1024];
    out[0] = '\0';
    if (!read_remembered_line(name, line) || !file_opens(line)) return false;
    copy_text_bounded(out, 1024, line);
    return true;
}

int count_present_discs(const LauncherModel* model) {
    if (!model) return 0;
    int found = 0;
    for (int i = 0; i < model->disc_count && i < LAUNCHER_MAX_DISCS; ++i)
        if (file_opens(model_disc_path(model, i))) ++found;
    return found;
}

namespace {

bool identity_passes(const LauncherModel* m) {
    if (m->has_expected_crc32) {
        if (!m->media_selected || !m->media_crc_ok) return false;
        if (m->sha256_count > 0 && !m->media_sha256_ok) return false;
        if (m->sha1_count > 0 && !m->media_sha1_ok) return false;
        return true;
    }
    if (m->sha256_count > 0) {
        if (!m->media_selected || !m->media_sha256_ok) return false;
        if (m->sha1_count > 0 && !m->media_sha1_ok) return false;
        return true;
    }
    if (m->sha1_count > 0) return m->media_selected && m->media_sha1_ok;
    return true;
}

void write_remembered(const char* name, const char* text) {
    std::string path;
    if (remembered_file_path(name, path)) write_line_file(nullptr, path.c_str(), text);
}

}  // namespace

void remember_verified_rom(LauncherModel* m) {
    if (!m) return;
    if (m->generator_offered || m->disc_count > 1) return;
    if (m->platform_profile && m->platform_profile->is_disc_platform) return;
    if (!m->media_path[0] || !file_opens(m->media_path) || m->media_refusal[0]) return;
    if (!identity_passes(m)) return;
    char* real = realpath(m->media_path, nullptr);
    if (!real) return;
    const char* name = (m->remembered_media_file && *m->remembered_media_file) ? m->remembered_media_file : "rom.cfg";
    // The file is read back one line of at most 1023 characters: a longer one
    // would name no file then, so it is not written.
    if (std::strlen(real) > 1023) {
        static std::string said;
        if (said != real) {
            said = real;
            std::fprintf(stderr, "launcher: not remembering %s in %s: its path is %zu characters long, more than the 1023 that file is read with\n",
                         real, name, std::strlen(real));
        }
    } else {
        write_remembered(name, real);
    }
    std::free(real);
}

void model_save(LauncherModel* m, LauncherSettings* host) {
    if (!m) return;
    if (host) *host = m->settings;
    remember_verified_rom(m);
}

void save_launcher_selections(LauncherModel* m) {
    std::string exe_dir;
    bool have_dir = launcher_exe_dir(exe_dir);
    const char* dir = exe_dir.c_str();
    if (!m) {
        if (have_dir)
            for (const char* n : {"rom.cfg", "disc.cfg", "bios.cfg"}) write_line_file(dir, n, nullptr);
        return;
    }
    const char* rom = m->media_path[0] ? m->media_path : nullptr;
    const char* bios = (m->bios_step && m->settings.bios_path[0]) ? m->settings.bios_path : nullptr;
    std::string disc_text;
    const char* disc = rom;
    if (m->disc_count >= 2) {
        for (int i = 0; i < m->disc_count; ++i) {
            if (i) disc_text += '\n';
            disc_text += model_disc_path(m, i);
        }
        if (disc_text.size() <= 4159 && count_present_discs(m) > 0) disc = disc_text.c_str();
    }
    if (have_dir) {
        write_line_file(dir, "rom.cfg", rom);
        write_line_file(dir, "disc.cfg", disc);
        write_line_file(dir, "bios.cfg", bios);
    }
    if (m->job_result_text[0]) {
        const char* last = std::strrchr(m->job_result_text, '/');
        if (last && last > m->job_result_text) {
            std::string jd(m->job_result_text, size_t(last - m->job_result_text));
            write_line_file(jd.c_str(), "rom.cfg", rom);
            write_line_file(jd.c_str(), "disc.cfg", disc);
            write_line_file(jd.c_str(), "bios.cfg", bios);
        }
    }
    if (m->disc_count >= 2 && m->multi_selection_changed) {
        const char* paths[LAUNCHER_MAX_DISCS];
        int n = m->disc_count < LAUNCHER_MAX_DISCS ? m->disc_count : LAUNCHER_MAX_DISCS;
        for (int i = 0; i < n; ++i) paths[i] = model_disc_path(m, i);
        m->multi_selection_changed(m->selection_user, paths, n, bios ? bios : "");
    } else if (m->selection_changed) {
        m->selection_changed(m->selection_user, rom ? rom : "", bios ? bios : "");
    }
}
