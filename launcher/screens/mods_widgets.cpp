// What both mods screens draw the same way: the option editors, the search
// test and the link opener.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <unordered_map>

#include "launcher_model.h"
#include "launcher_screens.h"
#include "screens2.h"
#include "screens2_widgets.h"

extern char** environ;

namespace {

std::string link_opener = "xdg-open";

// One free-text field may be edited at a time; its edit lives here.
char text_edit_buffer[128];
// Id of the text field now being typed in, or 0 when none is. While it matches a field, that
// field's buffer is left alone between frames, so the user's edit survives.
ImGuiID text_active_id = 0;

// Per-field integer state. text is the option value last seen; number is what the input shows. The
// pair lets an outside change to the value be noticed and parsed again.
struct IntegerEntry {
    int64_t number = 0;
    std::string text;
};
// Keyed by ImGui id. Entries are never removed, so each integer field keeps its entry once drawn.
std::unordered_map<ImGuiID, IntegerEntry> integer_entries;

void option_tooltip(const ModOptionInfo& option) {
    // Also over a read-only (disabled) editor.
    if (!option.description[0] || !ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) return;
    ImGui::BeginTooltip();
    // Long descriptions wrap at 420 pixels instead of making a window-wide tooltip.
    ImGui::PushTextWrapPos(420.0f);
    ImGui::TextUnformatted(option.description);
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
}

void row_label(const ModOptionInfo& option, float width = 230.0f) {
    float left = ImGui::GetCursorPosX();
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(option.label);
    // The editor column starts 260 pixels from where the row began, so editors line up however
    // long the label is.
    ImGui::SameLine(left + 260.0f);
    ImGui::SetNextItemWidth(width);
}

// A choice box wide enough for its longest label, so no choice is cut off.
float choice_box_width(const ModOptionInfo& option, const ModChoiceFn& choice) {
    float widest = 0.0f;
    for (int i = 0; choice && i < option.choice_count; ++i) {
        ModChoiceInfo info{};
        if (!choice(i, &info)) continue;
        widest = std::max(widest, ImGui::CalcTextSize(info.label[0] ? info.label : info.value).x);
    }
    const ImGuiStyle& style = ImGui::GetStyle();
    // Never narrower than the default 230. The arrow square is one frame height wide, and padding
    // is added on both sides.
    return std::max(230.0f, widest + style.FramePadding.x * 4.0f + ImGui::GetFrameHeight());
}

bool lower_contains(const std::string& hay, const char* query) {
    std::string q;
    // Both strings are lowered byte by byte, so the match ignores case. An empty query is found at
    // offset 0 and matches.
    for (const char* p = query; *p; ++p) q += char(std::tolower(static_cast<unsigned char>(*p)));
    std::string h;
    h.reserve(hay.size());
    for (char c : hay) h += char(std::tolower(static_cast<unsigned char>(c)));
    return h.find(q) != std::string::npos;
}

// Copies at most cap bytes, so a fixed array with no terminator still gives a bounded string.
std::string field(const char* text, size_t cap) { return std::string(text, strnlen(text, cap)); }

}  // namespace

bool mod_feature_matches(const char* query, const ModFeatureInfo& f) {
    if (!query || !*query) return true;
    // All fields are joined with spaces into one string. A query can then hit any of them, though
    // it may also span the join between two.
    std::string all = field(f.name, sizeof f.name) + " " + field(f.id, sizeof f.id) + " " +
                      field(f.group, sizeof f.group) + " " + field(f.author, sizeof f.author) + " " +
                      field(f.description, sizeof f.description) + " " +
                      field(f.package_name, sizeof f.package_name) + " " +
                      field(f.package_id, sizeof f.package_id) + " " + field(f.status, sizeof f.status);
    // Stability codes 1 and 2 add a searchable word, so typing "experimental" lists every feature
    // with stability 1.
    if (f.stability == 1) all += " EXPERIMENTAL";
    else if (f.stability == 2) all += " DEVELOPER";
    return lower_contains(all, query);
}

bool mod_package_matches(const char* query, const ModPackageInfo& p) {
    if (!query || !*query) return true;
    std::string all = field(p.name, sizeof p.name) + " " + field(p.id, sizeof p.id) + " " +
                      field(p.author, sizeof p.author) + " " + field(p.description, sizeof p.description);
    return lower_contains(all, query);
}

bool mod_link_allowed(const char* url) {
    if (!url) return false;
    size_t skip = 0;
    if (!strncasecmp(url, "https://", 8)) skip = 8;
    else if (!strncasecmp(url, "http://", 7)) skip = 7;
    else return false;
    if (!url[skip] || url[skip] == '/') return false;   // a host must follow
    // Only the first 2048 bytes are scanned; a URL of 2048 bytes or more is refused.
    size_t n = strnlen(url, 2048);
    if (n >= 2048) return false;
    for (size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(url[i]);
        // Every byte up to the end is checked, scheme included.
        if (c <= 0x20 || c == 0x7f) return false;   // no blanks or controls in a URL we hand on
    }
    return true;
}

void mods_link_opener_override(const char* program) { link_opener = program ? program : "xdg-open"; }

bool mods_open_link(const char* url) {
    if (!mod_link_allowed(url)) return false;
    // The URL is one argument of the opener; no shell sees it.
    std::string program = link_opener;
    std::string arg = url;
    // argv needs writable char pointers, so the opener name and URL are first copied into local
    // strings.
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
    // The detached thread waits for the child so it does not linger as a zombie. The wait is
    // retried when a signal interrupts it.
    std::thread([pid]() {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

int64_t mod_integer_parse(const ModOptionInfo& option) {
    const char* text = option.value;
    // Empty text, trailing junk as in "12abc", or a number outside long long range all give
    // option.min.
    if (!*text) return option.min;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (errno == ERANGE || !end || *end != '\0' || end == text) return option.min;
    return int64_t(v);
}

// Clamps to [min, max], then snaps down onto the grid min + k*step. For example, min 0, step 5,
// number 17: distance 17, 17 % 5 = 2, result 15. A step below 1 counts as 1.
int64_t mod_integer_commit_value(const ModOptionInfo& option, int64_t number) {
    int64_t v = number;
    if (v > option.max) v = option.max;
    if (v < option.min) v = option.min;
    int64_t step = option.step < 1 ? 1 : option.step;
    // Unsigned distance: min and max may span the whole signed range.
    uint64_t distance = uint64_t(v) - uint64_t(option.min);
    v = int64_t(uint64_t(v) - distance % uint64_t(step));
    return v;
}

void mod_choice_preview(const ModOptionInfo& option, const ModChoiceFn& choice, const char* value, char* out,
                        size_t size) {
    if (choice) {
        for (int i = 0; i < option.choice_count; ++i) {
            ModChoiceInfo info{};
            if (!choice(i, &info)) continue;
            if (std::strcmp(info.value, value) == 0) {
                s2::copy(out, size, info.label[0] ? info.label : info.value);
                return;
            }
        }
    }
    // With no choice provider, or no choice whose value matches, the raw value is shown.
    s2::copy(out, size, value);
}

bool draw_mod_bool_option(const ModOptionInfo& option, char* value, size_t size) {
    // Only the exact string "true" reads as checked; anything else is unchecked and is written
    // back as "false" once toggled.
    bool on = std::strcmp(value, "true") == 0;
    bool changed = ImGui::Checkbox(option.label, &on);
    if (changed) s2::copy(value, size, on ? "true" : "false");
    option_tooltip(option);
    return changed;
}

bool draw_mod_choice_option(const ModOptionInfo& option, const ModChoiceFn& choice, char* value, size_t size) {
    row_label(option, choice_box_width(option, choice));
    char preview[128];
    mod_choice_preview(option, choice, value, preview, sizeof preview);
    bool committed = false;
    if (ImGui::BeginCombo("##choice", preview)) {
        for (int i = 0; choice && i < option.choice_count; ++i) {
            ModChoiceInfo info{};
            if (!choice(i, &info)) continue;
            ImGui::PushID(i);
            bool selected = std::strcmp(info.value, option.value) == 0;
            if (ImGui::Selectable(info.label[0] ? info.label : info.value, selected)) {
                s2::copy(value, size, info.value);
                committed = true;
            }
            // Opening the list scrolls to and focuses the current choice.
            if (selected) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    option_tooltip(option);
    return committed;
}

bool draw_mod_text_option(const ModOptionInfo& option, char* value, size_t size) {
    row_label(option);
    ImGuiID id = ImGui::GetID("##text");
    // While this field is not being edited, its buffer is reloaded from the option every frame.
    // Every text field shares one 128-byte buffer.
    if (id != text_active_id) s2::copy(text_edit_buffer, sizeof text_edit_buffer, option.value);
    ImGui::InputText("##text", text_edit_buffer, sizeof text_edit_buffer);
    if (ImGui::IsItemActivated()) text_active_id = id;
    bool committed = false;
    if (ImGui::IsItemDeactivatedAfterEdit()) {
        // The value is written only when editing ends with a change, not on each keystroke.
        s2::copy(value, size, text_edit_buffer);
        committed = true;
    }
    if (ImGui::IsItemDeactivated() && text_active_id == id) text_active_id = 0;
    option_tooltip(option);
    return committed;
}

bool draw_mod_integer_option(const ModOptionInfo& option, char* value, size_t size) {
    row_label(option);
    ImGuiID id = ImGui::GetID("##integer");
    IntegerEntry& entry = integer_entries[id];
    // Parsing again only when the value text changed keeps the number the user is stepping from
    // being reset each frame.
    if (entry.text != option.value) {
        int64_t v = mod_integer_parse(option);
        if (v > option.max) v = option.max;
        if (v < option.min) v = option.min;
        entry.number = v;
        entry.text = option.value;
    }
    int64_t step = option.step < 1 ? 1 : option.step;
    int64_t before = entry.number;
    bool changed = ImGui::InputScalar("##integer", ImGuiDataType_S64, &entry.number, &step, &step);
    // A change while typing waits for the field to lose focus. A change made while the item is not
    // active commits at once.
    bool commit = ImGui::IsItemDeactivatedAfterEdit() || (changed && !ImGui::IsItemActive() && entry.number != before);
    option_tooltip(option);
    if (!commit) return false;
    // The committed number goes through the same clamp and step grid, and the shown number is
    // updated to match. Storing the written text stops the next frame from parsing it again.
    entry.number = mod_integer_commit_value(option, entry.number);
    std::snprintf(value, size, "%lld", static_cast<long long>(entry.number));
    entry.text = value;
    return true;
}

int mod_author_pieces(const char* author, const ModAuthorLink* links, int link_count, ModAuthorPiece* out,
                      int capacity) {
    if (!author || !*author || !out || capacity < 1) return 0;
    int n = 0;
    size_t len = std::strlen(author);
    if (!links || link_count < 1) {
        out[n++] = {author, len, -1};
        return n;
    }
    // At most eight links are looked at. For each gap, the earliest match wins. With "Ann and Bob"
    // and links Ann and Bob, the pieces are "Ann" (0), " and " (-1) and "Bob" (1).
    if (link_count > 8) link_count = 8;
    size_t pos = 0;
    // Stops once capacity pieces are filled, so any remaining text is dropped.
    while (pos < len && n < capacity) {
        int best = -1;
        size_t best_at = len;
        size_t best_len = 0;
        for (int i = 0; i < link_count; ++i) {
            size_t name_len = strnlen(links[i].name, sizeof links[i].name);
            // Links with an empty name or URL are skipped.
            if (!name_len || !links[i].url[0]) continue;
            std::string name(links[i].name, name_len);
            const char* hit = std::strstr(author + pos, name.c_str());
            // A later link matching at the same spot loses, so earlier links take ties.
            if (hit && size_t(hit - author) < best_at) {
                best_at = size_t(hit - author);
                best = i;
                best_len = name_len;
            }
        }
        if (best < 0) {
            out[n++] = {author + pos, len - pos, -1};
            break;
        }
        if (best_at > pos) {
            out[n++] = {author + pos, best_at - pos, -1};
            if (n >= capacity) break;
        }
        out[n++] = {author + best_at, best_len, best};
        // Search resumes after the linked name, so overlapping names are not linked twice.
        pos = best_at + best_len;
    }
    return n;
}

void draw_mod_author_line(const char* author, const ModAuthorLink* links, int link_count, const LauncherTheme& t) {
    if (!author || !*author) return;
    ModAuthorPiece pieces[24];
    int n = mod_author_pieces(author, links, link_count, pieces, 24);
    s2::text_in(t.text_dim, launcher_text("by: "));
    for (int i = 0; i < n; ++i) {
        // Zero spacing joins the pieces into one unbroken line after "by: ".
        ImGui::SameLine(0.0f, 0.0f);
        std::string text(pieces[i].text, pieces[i].length);
        if (pieces[i].link < 0) {
            s2::text_in(t.text_dim, text.c_str());
            continue;
        }
        // The index keeps two links with the same text from sharing an ImGui id.
        ImGui::PushID(i);
        draw_mod_link(text.c_str(), links[pieces[i].link].url, t);
        ImGui::PopID();
    }
}

void draw_mod_link(const char* label, const char* url, const LauncherTheme& t) {
    s2::text_in(t.link, label);
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::SetTooltip("%s", url);
    }
    // Only http and https URLs are handed on; anything else stays a label.
    if (ImGui::IsItemClicked()) mods_open_link(url);
}

bool draw_mod_option_editor(const ModOptionInfo& option, const ModChoiceFn& choice, char* value, size_t size) {
    switch (option.type) {
        case 0: return draw_mod_bool_option(option, value, size);
        case 1: return draw_mod_choice_option(option, choice, value, size);
        case 3: return draw_mod_text_option(option, value, size);
        // Any type value other than 0, 1 or 3 gets the integer editor.
        default: return draw_mod_integer_option(option, value, size);
    }
}

void draw_mod_feature_option(LauncherModel* m, const ModFeatureInfo& feature, const ModOptionInfo& option) {
    if (!m) return;
    ModsService* s = m->mods_service;
    // Scoping by option id lets "##text", "##integer" and "##choice" differ between options in one
    // window.
    ImGui::PushID(field(option.id, sizeof option.id).c_str());
    char value[128];
    s2::copy(value, sizeof value, field(option.value, sizeof option.value).c_str());
    ModChoiceFn choice;
    if (s && s->get_feature_option_choice) {
        // The lambda holds references to feature and option, so it is only valid during this call.
        // It zeroes the output and forces both strings to end, so a provider may leave them
        // unterminated.
        choice = [s, &feature, &option](int index, ModChoiceInfo* out) {
            std::memset(out, 0, sizeof *out);
            if (!s->get_feature_option_choice(s->user_data, feature.package_id, &feature, &option, index, out))
                return false;
            out->value[sizeof out->value - 1] = '\0';
            out->label[sizeof out->label - 1] = '\0';
            return true;
        };
    }
    bool read_only = option.read_only != 0;
    // A read-only option is drawn greyed out. Its tooltip still shows, and any commit is ignored
    // below.
    ImGui::BeginDisabled(read_only);
    bool committed = draw_mod_option_editor(option, choice, value, sizeof value);
    ImGui::EndDisabled();
    if (committed && !read_only) {
        // A missing service or setter counts as a failure and is reported too.
        if (!s || !s->set_feature_option ||
            !s->set_feature_option(s->user_data, feature.package_id, &feature, &option, value))
            mods_report_failure(m);
    }
    ImGui::PopID();
}
