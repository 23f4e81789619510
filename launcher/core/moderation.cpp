#include "moderation.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "binds_io.h"
#include "launcher_files.h"

namespace {

ModerationEntry g_entries[MODERATION_MAX_ENTRIES];
int g_count = 0;
bool g_loaded = false;
// The file is there but was not read: its entries are not in the list, so
// the first save keeps it aside instead of writing over it.
bool g_unread = false;
std::string g_path;

const char* const kHeader[] = {
    "# Players you have chosen not to hear from, or not to meet.",
    "#",
    "# The key on the left is an opaque account id from the lobby server.",
    "# The name on the right is only a LABEL, so this file is readable --",
    "# it is never matched on, and it is whatever the player was last",
    "# called. Renaming does not escape this list, and nobody inherits an",
    "# entry by taking a name.",
    "#",
    "#   [ignored]  their chat is hidden",
    "#   [blocked]  hidden everywhere, and the matchmaker is asked not to",
    "#              pair you",
    "#",
    "# Written by the launcher; safe to edit by hand while it is closed.",
};

// Copies at most cap-1 bytes, dropping control characters so that no stored
// text can start a new line (or section) of moderation.ini, and then the
// spaces at either end, which the reader trims: a stored id or label reads
// back the same once saved.
void copy_clean(char* out, size_t cap, const char* text) {
    size_t n = 0;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : "");
    while (*p == ' ') ++p;
    for (; *p && n + 1 < cap; ++p)
        if (*p >= 0x20 && *p != 0x7F) out[n++] = char(*p);
    while (n > 0 && out[n - 1] == ' ') --n;
    out[n] = '\0';
}

void trim(std::string& s) {
    size_t b = 0;
    while (b < s.size() && (s[b] == ' ' || s[b] == '\t')) ++b;
    size_t e = s.size();
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n')) --e;
    s = s.substr(b, e - b);
}

int find(const char* id) {
    for (int i = 0; i < g_count; ++i)
        if (std::strcmp(g_entries[i].id, id) == 0) return i;
    return -1;
}

}  // namespace

void moderation_load(const char* dir) {
    g_path = (dir && *dir) ? dir : ".";
    g_path += "/moderation.ini";
    g_count = 0;
    g_loaded = true;
    // The entries kept fit in a fraction of this; a far larger file is not read.
    FileReadError error;
    FILE* f = launcher_open_text(g_path.c_str(), &error, size_t(4) << 20);
    g_unread = !f && !error.missing();
    if (!f) return;
    char buf[512];
    int section = 0;
    bool too_long = false;
    while (g_count < MODERATION_MAX_ENTRIES && read_text_line(f, buf, sizeof buf, &too_long)) {
        if (too_long) continue;  // neither an id nor a header is this long
        // Control characters are dropped before trimming, as when an entry is
        // stored, so that an id reads back as the same id once saved.
        char clean[sizeof buf];
        copy_clean(clean, sizeof clean, buf);
        std::string line = clean;
        trim(line);
        if (line.empty() || line[0] == '#' || line[0] == ';') continue;
        if (line[0] == '[') {
            section = line == "[ignored]" ? 1 : (line == "[blocked]" ? 2 : 0);
            continue;
        }
        if (!section) continue;
        std::string id = line, label;
        size_t eq = line.find('=');
        if (eq != std::string::npos) {
            id = line.substr(0, eq);
            label = line.substr(eq + 1);
        }
        trim(id);
        trim(label);
        if (id.empty() || id.size() >= 40) continue;
        ModerationEntry& e = g_entries[g_count++];
        std::memset(&e, 0, sizeof e);
        copy_clean(e.id, sizeof e.id, id.c_str());
        copy_clean(e.label, sizeof e.label, label.c_str());
        e.kind = section;
    }
    std::fclose(f);
}

int moderation_save() {
    if (!g_loaded) return -1;
    std::string text;
    for (const char* line : kHeader) text.append(line).append("\n");
    for (int kind = 1; kind <= 2; ++kind) {
        bool any = false;
        for (int i = 0; i < g_count; ++i)
            if (g_entries[i].kind == kind) any = true;
        if (!any) continue;
        text += kind == 1 ? "\n[ignored]\n" : "\n[blocked]\n";
        for (int i = 0; i < g_count; ++i)
            if (g_entries[i].kind == kind)
                text.append(g_entries[i].id).append(" = ").append(g_entries[i].label).append("\n");
    }
    // Each block or ignore saves: a file that keeps failing is said once.
    static WriteFailureStreak failures;
    if (!launcher_save_file(g_path.c_str(), text, g_unread, &failures)) return -1;
    g_unread = false;
    return 0;
}

int moderation_kind(const char* id) {
    if (!id || !*id) return 0;
    int i = find(id);
    return i < 0 ? 0 : g_entries[i].kind;
}

bool moderation_is_listed(const char* id) { return moderation_kind(id) != 0; }
bool moderation_is_blocked(const char* id) { return moderation_kind(id) == 2; }

void moderation_set(const char* id, const char* label, int kind) {
    if (!id || !*id) return;
    char clean_id[40];
    copy_clean(clean_id, sizeof clean_id, id);
    if (!clean_id[0]) return;
    int i = find(clean_id);
    if (i >= 0) {
        if (kind == 0) {
            g_entries[i] = g_entries[--g_count];
        } else {
            g_entries[i].kind = kind;
            if (label && *label) copy_clean(g_entries[i].label, sizeof g_entries[i].label, label);
        }
        moderation_save();
        return;
    }
    if (kind == 0 || g_count >= MODERATION_MAX_ENTRIES) return;
    ModerationEntry& e = g_entries[g_count++];
    std::memset(&e, 0, sizeof e);
    copy_clean(e.id, sizeof e.id, clean_id);
    if (label && *label) copy_clean(e.label, sizeof e.label, label);
    e.kind = kind;
    moderation_save();
}

int moderation_count() { return g_count; }

int moderation_entry(int index, char* id, size_t id_size, char* label, size_t label_size, int* kind) {
    if (index < 0 || index >= g_count) return 0;
    const ModerationEntry& e = g_entries[index];
    if (id && id_size) {
        std::strncpy(id, e.id, id_size - 1);
        id[id_size - 1] = '\0';
    }
    if (label && label_size) {
        std::strncpy(label, e.label, label_size - 1);
        label[label_size - 1] = '\0';
    }
    if (kind) *kind = e.kind;
    return 1;
}

int moderation_blocked_ids(char* buffer, size_t size) {
    if (buffer && size) buffer[0] = '\0';
    if (g_count == 0) return 0;
    size_t total = 0, written = 0;
    bool cut = false;
    for (int i = 0; i < g_count; ++i) {
        if (g_entries[i].kind != 2) continue;
        size_t sep = total ? 1 : 0;
        size_t len = std::strlen(g_entries[i].id);
        if (buffer && size && !cut && written + sep + len + 1 <= size) {
            if (sep) buffer[written++] = ';';
            std::memcpy(buffer + written, g_entries[i].id, len);
            written += len;
            buffer[written] = '\0';
        } else {
            cut = true;
        }
        total += sep + len;
    }
    return int(total);
}
