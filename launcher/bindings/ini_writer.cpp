#include "ini_writer.h"

#include "binds_io.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// True when text (after blanks) is key, then optional blanks, then '='; the
// key compared case-insensitively so "Controls" never matches "ControlsP2".
bool line_sets_key(const char* text, const std::string& key) {
    if (strlen(text) < key.size()) return false;
    for (size_t i = 0; i < key.size(); i++)
        if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(key[i])))
            return false;
    const char* p = binds_skip_blanks(text + key.size());
    return *p == '=';
}

bool is_blank(const std::string& s) {
    for (char c : s)
        if (c != ' ' && c != '\t') return false;
    return true;
}

// Header name of a line, or false when the line is not a header.
bool header_name(const std::string& line, std::string& name) {
    const char* p = binds_skip_blanks(line.c_str());
    if (*p != '[') return false;
    p++;
    const char* close = strchr(p, ']');
    name = close ? std::string(p, static_cast<size_t>(close - p)) : std::string(p);
    return true;
}

}  // namespace

char* binds_read_file(const char* path, size_t* length) {
    if (length) *length = 0;
    std::string data;
    if (binds_slurp(path, data) != BindsRead::Ok) return nullptr;
    char* buf = static_cast<char*>(malloc(data.size() + 1));
    if (!buf) return nullptr;
    memcpy(buf, data.data(), data.size());
    buf[data.size()] = '\0';
    if (length) *length = data.size();
    return buf;
}

bool binds_write_ini_value(const char* path, const char* section, const char* key, const char* value) {
    if (!path || !*path || !section || !key) return false;
    std::string new_line = binds_one_line(key) + " = " + binds_one_line(value);
    if (new_line.size() > 767) new_line.resize(767);
    std::string header = "[" + binds_one_line(section) + "]";
    if (header.size() > 95) header.resize(95);

    std::string content;
    BindsRead r = binds_slurp(path, content);
    if (r == BindsRead::Failed) return false;  // never replace what we could not read
    if (r == BindsRead::Absent) return binds_replace_file(path, header + "\n" + new_line + "\n");

    std::vector<std::string> lines;
    binds_split_lines(content, lines, true);

    const std::string want = binds_one_line(section);
    size_t start = 0, end = 0;
    bool found = false;
    std::string name;
    for (size_t i = 0; i < lines.size(); i++) {
        if (!header_name(lines[i], name)) continue;
        if (found) {
            end = i;
            break;
        }
        if (binds_iequal(name, want)) {
            found = true;
            start = i + 1;
            end = lines.size();
        }
    }

    const std::string skey = binds_one_line(key);
    if (found) {
        // Every active line for the key takes the new value: readers differ in
        // whether the first or the last duplicate wins, and a capture must not
        // be hidden behind a stale copy.
        size_t hit = SIZE_MAX;
        for (size_t i = start; i < end; i++) {
            const char* p = binds_skip_blanks(lines[i].c_str());
            if (*p != '#' && line_sets_key(p, skey)) {
                if (hit == SIZE_MAX) hit = i;
                lines[i] = new_line;
            }
        }
        for (size_t i = start; i < end && hit == SIZE_MAX; i++) {
            const char* p = binds_skip_blanks(lines[i].c_str());
            if (*p == '#' && line_sets_key(binds_skip_blanks(p + 1), skey)) hit = i;
        }
        if (hit != SIZE_MAX) {
            lines[hit] = new_line;
        } else {
            size_t at = start;
            for (size_t i = start; i < end; i++)
                if (!is_blank(lines[i])) at = i + 1;
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), new_line);
        }
    } else {
        if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
        lines.push_back(header);
        lines.push_back(new_line);
    }
    return binds_replace_file(path, binds_join_lines(lines));
}
