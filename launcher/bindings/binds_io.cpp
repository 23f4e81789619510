#include "binds_io.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <sys/stat.h>

#include "runtime/files/atomic_file.h"
#include "runtime/files/text_lines.h"
#include "runtime/files/number_text.h"

namespace {

// Runs read (given the error to fill) and says its failure, unless the file
// is missing (a refusal, and what the system answered: no permission, a link
// loop, a link through a file), in the same words as the program's own
// readers: else a save that cannot read its file fails in silence. Once in
// the run for each path and reason: a screen that reads a file every frame,
// or a save that reads before it writes, does not repeat it.
template <typename Read>
auto noted_read(const char* path, FileReadError* error, Read read) {
    FileReadError local;
    const auto result = read(&local);
    if (!result && !local.missing()) file_read_say_once("launcher: could not read", path, local);
    if (error) *error = local;
    return result;
}

}  // namespace

FILE* launcher_open_read(const char* path, FileReadError* error, size_t max_bytes) {
    return noted_read(path, error, [&](FileReadError* e) { return file_open_read(path, e, max_bytes); });
}

bool launcher_read_file(const char* path, std::string* out, size_t max_bytes, FileReadError* error) {
    return noted_read(path, error, [&](FileReadError* e) { return file_read_all(path, out, max_bytes, e); });
}

FILE* launcher_open_text(const char* path, FileReadError* error, size_t max_bytes) {
    return noted_read(path, error, [&](FileReadError* e) { return file_open_text(path, e, max_bytes); });
}

bool launcher_read_text(const char* path, std::string* out, size_t max_bytes, FileReadError* error) {
    return noted_read(path, error, [&](FileReadError* e) { return file_read_text(path, out, max_bytes, e); });
}

BindsRead binds_slurp(const char* path, std::string& out) {
    out.clear();
    if (!path || !*path) return BindsRead::Failed;
    FileReadError error;
    // A UTF-16 or UTF-32 file (or one with two marks) holds no line a reader
    // knows, and a rewrite would put UTF-8 lines among its own: it is a file
    // that cannot be read.
    if (!launcher_read_text(path, &out, BINDS_MAX_FILE_BYTES, &error))
        return error.missing() ? BindsRead::Absent : BindsRead::Failed;
    // A UTF-8 byte-order mark (some editors write one) is no part of the
    // first line: it would hide that line's section header.
    if (out.compare(0, TEXT_BYTE_ORDER_MARK.size(), TEXT_BYTE_ORDER_MARK) == 0) out.erase(0, TEXT_BYTE_ORDER_MARK.size());
    return BindsRead::Ok;
}

void binds_split_lines(const std::string& text, std::vector<std::string>& lines, bool keep_empty) {
    lines.clear();
    size_t pos = 0;
    std::string_view line;
    while (next_text_line(text, &pos, &line))
        if (keep_empty || !line.empty()) lines.emplace_back(line);
}

std::string binds_join_lines(const std::vector<std::string>& lines) {
    std::string out;
    size_t total = 0;
    for (const auto& l : lines) total += l.size() + 1;
    out.reserve(total);
    for (const auto& l : lines) {
        out += l;
        out += '\n';
    }
    return out;
}

namespace {

std::mutex g_note_mutex;
std::string g_write_failure;

void leave_note(const char* path, const std::string& why) {
    std::lock_guard<std::mutex> lock(g_note_mutex);
    g_write_failure = std::string("Could not write ") + (path ? path : "") + ": " + why;
}

}  // namespace

bool launcher_write_file(const char* path, const void* data, size_t size, FileWriteError* error) {
    FileWriteError failure;
    bool ok = atomic_file_write_or_say("launcher", path, data, size, &failure);
    if (!ok) leave_note(path, failure.reason());
    if (error) *error = failure;
    return ok;
}

bool launcher_write_file(const char* path, const std::string& data, FileWriteError* error) {
    return launcher_write_file(path, data.data(), data.size(), error);
}

namespace {

// Whether the name leads, through any links, to a regular file: what a write
// over an unread file would lose.
bool leads_to_regular_file(const char* path) {
    FileLinkEnd end;
    return file_follow_links(path, &end) == 0 && end.exists && S_ISREG(end.mode);
}

}  // namespace

bool launcher_save_file(const char* path, const std::string& data, bool unread, WriteFailureStreak* streak) {
    if (!path || !*path) return false;
    AtomicFile file(path);
    const bool keep_old = unread && leads_to_regular_file(path);
    // The old file's permission bits may be what made it unreadable.
    if (keep_old) file.new_file_mode();
    std::string why;
    bool ok = file.stage(data.data(), data.size());
    // Set aside only once the new content is written in full.
    if (ok && keep_old) {
        std::string backup;
        FileWriteError moved;
        if (file_move_aside(path, &backup, &moved)) {
            std::fprintf(stderr, "launcher: %s could not be read; kept it as %s\n", path, backup.c_str());
        } else if (!moved.missing()) {  // gone since it was read: nothing to keep
            why = std::string("it could not be read nor kept aside (") + moved.reason() + "); not writing over it";
            ok = false;
        }
    }
    if (ok) ok = file.commit();
    if (ok) {
        if (streak) streak->succeeded();
        return true;
    }
    if (why.empty()) why = file.error().reason();
    if (!streak || streak->failed()) std::fprintf(stderr, "launcher: could not write %s: %s\n", path, why.c_str());
    leave_note(path, why);
    return false;
}

bool binds_save_whole_file(const char* path, const std::string& data) {
    if (!path || !*path) return false;
    // Only whether it can be read matters: opened as its readers open it,
    // none of it is read.
    FileReadError error;
    FILE* f = launcher_open_text(path, &error, BINDS_MAX_FILE_BYTES);
    if (f) std::fclose(f);
    return launcher_save_file(path, data, !f && !error.missing(), nullptr);
}

bool launcher_take_write_failure(char* out, size_t cap) {
    std::lock_guard<std::mutex> lock(g_note_mutex);
    if (g_write_failure.empty()) return false;
    binds_copy(out, cap, g_write_failure.c_str());
    g_write_failure.clear();
    return true;
}

bool binds_replace_file(const char* path, const std::string& data) {
    if (!path || !*path) return false;
    return launcher_write_file(path, data);
}

std::string binds_one_line(const char* text) {
    std::string s = text ? text : "";
    for (auto& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

const char* binds_skip_blanks(const char* s) {
    while (*s == ' ' || *s == '\t') s++;
    return s;
}

std::string binds_trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) b++;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) e--;
    return s.substr(b, e - b);
}

std::string binds_trim_blanks(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) b++;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t')) e--;
    return s.substr(b, e - b);
}

std::string binds_lower(const std::string& s) {
    std::string r = s;
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

bool binds_iequal(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    return true;
}

void binds_copy(char* dst, size_t cap, const char* src) {
    if (!dst || cap == 0) return;
    if (!src) src = "";
    size_t n = strnlen(src, cap - 1);
    memcpy(dst, src, n);
    dst[n] = '\0';
}

int binds_parse_int(const char* s) {
    return static_cast<int>(read_leading_number(s, INT_MIN, INT_MAX));
}
