// Screen 4: the mods the host's service reports, as switchable features
// grouped by their group, or as the list of installed packages. The screens
// own no data: they read the service every frame and hand every change to it
// at once; the changes take effect through its apply when the player presses
// PLAY.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "launcher_model.h"
#include "launcher_screens.h"
#include "screen_pages.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

// Fallback used when the service gives a null or empty extension. It feeds the install button
// label and the "*" + extension picker pattern.
constexpr const char* DEFAULT_EXTENSION = ".corvmod";
constexpr const char* DEFAULT_FILTER_LABEL = "Corvane mod package (.corvmod)";
// Shown, as a tooltip and as a detail note, for features whose stability is 1.
constexpr const char* EXPERIMENTAL_NOTE =
    "Works, but has not been validated on this game. Expect rough edges, and turn it off if something looks wrong.";
// Shown for stability 2, and by stability_note for any value other than 1.
constexpr const char* DEVELOPER_NOTE =
    "A work-in-progress instrument rather than a player feature. Released builds do not include it -- you are "
    "seeing it because this is a local build.";

// The service fills fixed-size records; never trust them to end in a NUL.
template <size_t N>
void cut(char (&text)[N]) {
    // Writes a NUL into the last byte, so a string that fills its whole array loses one character
    // instead of being read past its end. N is deduced from the array type, so only real arrays
    // can be passed, not pointers.
    text[N - 1] = '\0';
}

// All eight link slots are cut regardless of author_link_count, which is clamped separately.
void terminate(ModAuthorLink* links) {
    for (int i = 0; i < 8; ++i) {
        cut(links[i].name);
        cut(links[i].url);
    }
}

// Every string field is cut before anything reads it with strcmp, printf or ImGui.
void terminate(ModFeatureInfo& f) {
    cut(f.id), cut(f.package_id), cut(f.package_version), cut(f.package_name), cut(f.name), cut(f.author);
    cut(f.description), cut(f.link_label), cut(f.link_url), cut(f.group), cut(f.status);
    terminate(f.author_links);
    // Keeps the count inside the eight link slots: 12 becomes 8 and -1 becomes 0.
    f.author_link_count = std::clamp(f.author_link_count, 0, 8);
}

void terminate(ModPackageInfo& p) {
    cut(p.id), cut(p.version), cut(p.name), cut(p.author), cut(p.description), cut(p.license);
    cut(p.link_label), cut(p.link_url), cut(p.status);
    terminate(p.author_links);
    // Same clamp as for features, so author-line drawing cannot index past the eight links.
    p.author_link_count = std::clamp(p.author_link_count, 0, 8);
}

void terminate(ModOptionInfo& o) {
    // Options are cut both here and through terminate_mod_record, before section comparison or
    // editing.
    cut(o.id), cut(o.label), cut(o.description), cut(o.section), cut(o.value), cut(o.default_value);
}

void terminate(ModFileSlot& f) {
    // Slot records are cut right after get_file_slot, before labels, paths and kind are compared
    // or printed.
    cut(f.id), cut(f.label), cut(f.description), cut(f.path), cut(f.display), cut(f.extensions);
    cut(f.filter_label), cut(f.kind);
}

void terminate(ModValidationIssue& v) {
    // Both related names are cut, because the validation text reads related[1] and may print
    // related[0].
    cut(v.resource), cut(v.message), cut(v.related[0]), cut(v.related[1]);
}

// Feature mode needs all five entry points. If any one is missing, the mods screen falls back to
// the package view.
bool has_feature_ops(const ModsService* s) {
    return s && s->feature_count && s->get_feature && s->get_feature_option && s->set_feature_enabled &&
           s->set_feature_option;
}
// The package view needs only the count and the getter. Every other package operation is checked
// where it is used.
bool has_package_ops(const ModsService* s) { return s && s->package_count && s->get_package; }

const char* package_extension(const ModsService* s) {
    return s && s->package_extension && s->package_extension[0] ? s->package_extension : DEFAULT_EXTENSION;
}
const char* package_filter_label(const ModsService* s) {
    return s && s->package_filter_label && s->package_filter_label[0] ? s->package_filter_label
                                                                        : DEFAULT_FILTER_LABEL;
}

// Tooltips show a file slot's path and a service's status too: in their
// shown form.
void tooltip(const char* text) {
    // Reacts only to the last drawn item. The text goes through "%s", so a percent sign in a path
    // is not read as a format directive.
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", launcher_shown_text(text).c_str());
}

// Overwrites the single status line that both toolbars show, so only the latest message remains.
void status(LauncherModel* m, const char* text) { s2::copy(m->mod_status, sizeof m->mod_status, text); }

// The service's last_error text, or "" (kept before a roll-back can overwrite it).
std::string last_error_text(const ModsService* s) {
    // Reads at most 255 bytes, so an error buffer with no terminator is not scanned further. A
    // null service, a null function or a null result all give "".
    const char* e = s && s->last_error ? s->last_error(s->user_data) : nullptr;
    return e ? std::string(e, strnlen(e, 255)) : std::string();
}

void request_install(LauncherModel* m, ModsService* s, bool features) {
    // A single pattern built from the extension: ".corvmod" becomes "*.corvmod".
    std::vector<std::string> patterns{std::string("*") + package_extension(s)};
    request_file_picker(m, launcher_text("Install Mod Package"), std::move(patterns), package_filter_label(s),
                        [m, s, features](const char* path) {
                            if (features) mods_install_picked_feature_package(m, s, path);
                            else mods_install_picked_package(m, s, path);
                        });
}

void draw_search(LauncherModel* m, const char* hint) {
    // Both views filter with this one mod_search buffer, so a search carries over when the player
    // switches views.
    ImGui::SetNextItemWidth(300.0f);
    ImGui::InputTextWithHint("##mod_search", launcher_text(hint), m->mod_search, sizeof m->mod_search);
}

// "Source: " and the project link of a package or feature.
void draw_source_link(const char* label, const char* url, const LauncherTheme& t) {
    // Draws nothing when the url is empty. An empty label is shown as "Project page". Both
    // arguments must be non-null, as terminated record fields are.
    if (!url[0]) return;
    s2::text_in(t.text_dim, launcher_text("Source: "));
    // Zero spacing joins the "Source: " prefix and the link into one run of text.
    ImGui::SameLine(0.0f, 0.0f);
    draw_mod_link(label[0] ? label : launcher_text("Project page"), url, t);
}

// 1 maps to experimental and any other value to developer. Callers pass only 1 or 2.
const char* stability_word(int stability) { return stability == 1 ? "EXPERIMENTAL" : "DEVELOPER"; }
const char* stability_note(int stability) { return stability == 1 ? EXPERIMENTAL_NOTE : DEVELOPER_NOTE; }
const ThemeColor& stability_colour(const LauncherTheme& t, int stability) {
    return stability == 1 ? t.warning : t.link;
}

// ---------------------------------------------------------------------------
// Features screen.

void set_feature_enabled(LauncherModel* m, const ModFeatureInfo& f, bool on) {
    // The change goes straight to the service. The local checkbox value is not kept, because the
    // next frame reads the feature again.
    ModsService* s = m->mods_service;
    if (!s->set_feature_enabled(s->user_data, f.package_id, f.id, on ? 1 : 0)) mods_report_failure(m);
}

void draw_features_toolbar(LauncherModel* m, const LauncherTheme& t) {
    ModsService* s = m->mods_service;
    char install[96];
    // Every translation of this format must keep exactly one %s, which receives the extension.
    std::snprintf(install, sizeof install, launcher_text("Install %s"), package_extension(s));
    if (ImGui::Button(install)) request_install(m, s, true);
    ImGui::SameLine();
    // mods_set_all_features undoes its own partial changes if one feature refuses, so a failed
    // press leaves no half-applied state.
    if (ImGui::Button(launcher_text("Enable all"))) mods_set_all_features(m, true);
    tooltip(launcher_text("Enable every installed mod feature"));
    ImGui::SameLine();
    if (ImGui::Button(launcher_text("Disable all"))) mods_set_all_features(m, false);
    tooltip(launcher_text("Disable every installed mod feature"));
    ImGui::SameLine();
    draw_search(m, "Search features, groups, packages...");
    // The most recent status or error message is shown under the toolbar until another action
    // replaces it.
    if (m->mod_status[0]) s2::text_wrapped_in(t.warning, m->mod_status);
    ImGui::Spacing();
}

void draw_feature_row(LauncherModel* m, const ModFeatureEntry& e, const LauncherTheme& t) {
    const ModFeatureInfo& f = e.info;
    // Both the package id and the feature id are pushed, so equal feature ids in different
    // packages do not share ImGui state. The two IDs are popped at the end of the row.
    ImGui::PushID(f.package_id);
    ImGui::PushID(f.id);
    // A local copy of the flag, because the record is const and is read again every frame.
    bool on = f.enabled != 0;
    if (ImGui::Checkbox("##enabled", &on)) set_feature_enabled(m, f, on);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s %s", launcher_text(on ? "Disable" : "Enable"), f.name);
    // A "!" marker is drawn for warning features; its tooltip is the status text when there is
    // one.
    if (f.warning) {
        ImGui::SameLine();
        s2::text_in(t.warning, "!");
        if (f.status[0]) tooltip(f.status);
    }
    // The EXP or DEV badge appears only for stability 1 or 2; other values get no badge.
    if (f.stability == 1 || f.stability == 2) {
        ImGui::SameLine();
        s2::text_in(stability_colour(t, f.stability), f.stability == 1 ? "EXP" : "DEV");
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s\n%s", launcher_text(stability_word(f.stability)),
                              launcher_text(stability_note(f.stability)));
    }
    ImGui::SameLine();
    char label[300];
    // Two-line label: the name, then the package name (or its id when the name is empty), then two
    // spaces and the version only if there is a version. Example: "Widescreen\nHD Pack  1.2".
    std::snprintf(label, sizeof label, "%s\n%s%s%s", f.name, f.package_name[0] ? f.package_name : f.package_id,
                  f.package_version[0] ? "  " : "", f.package_version);
    // The selection stores the service index, not the row position, so it survives sorting and
    // filtering.
    if (ImGui::Selectable(label, e.index == m->mod_feature_selected, 0, ImVec2(0.0f, 44.0f)))
        m->mod_feature_selected = e.index;
    ImGui::PopID();
    ImGui::PopID();
}

void draw_feature_list(LauncherModel* m, const ModFeatureList& list, const LauncherTheme& t) {
    // Fixed 330-pixel left pane; a height of 0 fills the rest of the window.
    ImGui::BeginChild("##mod_feature_list", ImVec2(330.0f, 0.0f), true);
    const std::vector<ModFeatureEntry>& entries = list.entries;
    // Walks runs of entries with the same group. This relies on mod_feature_less sorting by group
    // first. Groups A, A, B give the runs [0,2) and [2,3).
    for (size_t run = 0; run < entries.size();) {
        size_t end = run + 1;
        while (end < entries.size() && std::strcmp(entries[end].info.group, entries[run].info.group) == 0) ++end;
        const char* group = entries[run].info.group;
        // The ID uses the raw group name, or "##general", so a header's open state stays tied to
        // its group even if the translated label changes.
        ImGui::PushID(group[0] ? group : "##general");
        // While a search is typed, every header is forced open so that matches are never hidden
        // inside a collapsed group.
        if (m->mod_search[0]) ImGui::SetNextItemOpen(true);
        bool open = ImGui::CollapsingHeader(group[0] ? group : launcher_text("General"),
                                            ImGuiTreeNodeFlags_DefaultOpen);
        ImGui::PopID();
        if (open)
            for (size_t i = run; i < end; ++i) draw_feature_row(m, entries[i], t);
        run = end;
    }
    // listed > 0 means active features exist but the search filtered them all out.
    if (entries.empty())
        s2::text_in(t.text_dim, launcher_text(list.listed ? "No matching features." : "No mod features installed."));
    ImGui::EndChild();
}

void draw_camera_note(LauncherModel* m, const ModFeatureInfo& f, const LauncherTheme& t) {
    ImGui::Separator();
    ImGui::Spacing();
    s2::text_in(t.accent, launcher_text("3D camera controls"));
    // The camera note depends only on the feature's enabled flag as read this frame; the button
    // leads to controller configuration.
    if (f.enabled) {
        s2::text_wrapped_in(t.text, launcher_text("This mod adds live camera input. Review the current right-stick "
                                                  "and keyboard bindings before playing."));
        if (ImGui::Button(launcher_text("Review Camera Bindings"))) model_open_controller_config(m, 0);
    } else {
        s2::text_wrapped_in(t.text, launcher_text("Enable this feature to expose its camera bindings on the "
                                                  "Controller page."));
    }
    ImGui::Spacing();
}

// Returns the text after the last '/' or '\\', or the whole path if it has neither; a trailing
// separator gives "". Example: "C:\\roms/x.bin" gives "x.bin".
const char* file_name_of(const char* path) {
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '/' || *p == '\\') name = p + 1;
    return name;
}

// count is the service's slot count. A slot the service fails to return is skipped, not drawn.
void draw_files(LauncherModel* m, const ModFeatureInfo& f, int count, const LauncherTheme& t) {
    ModsService* s = m->mods_service;
    ImGui::Spacing();
    ImGui::Separator();
    ImGui::Spacing();
    s2::text_in(t.accent, launcher_text("Files"));
    for (int j = 0; j < count; ++j) {
        // Zeroed before the call, so any field the service leaves alone reads as an empty string.
        ModFileSlot slot{};
        if (!s->get_file_slot(s->user_data, f.package_id, &f, j, &slot)) continue;
        terminate(slot);
        ImGui::PushID(slot.id);
        // required == 0 marks the slot optional, which adds "(optional)" to the label and allows
        // clearing.
        bool optional = slot.required == 0;
        char label[160];
        std::snprintf(label, sizeof label, "%s%s%s", slot.label, optional ? " " : "",
                      optional ? launcher_text("(optional)") : "");
        ImGui::TextUnformatted(label);
        if (slot.description[0]) s2::text_wrapped_in(t.text_dim, slot.description);
        const char* display = slot.display[0] ? slot.display : launcher_text("Not selected");
        // Valid slots use the link colour. An optional slot with nothing chosen is dim. A required
        // slot with nothing chosen, or any invalid choice, is shown as a warning.
        const ThemeColor& colour = slot.valid ? t.link : (optional && !slot.path[0]) ? t.text_dim : t.warning;
        s2::text_wrapped_in(colour, display);
        if (slot.path[0]) {
            s2::text_in(t.text_dim, file_name_of(slot.path));
            tooltip(slot.path);
        }
        // A kind of "folder" or "directory" opens a folder picker; any other kind, including "",
        // opens a file picker.
        bool folder = !std::strcmp(slot.kind, "folder") || !std::strcmp(slot.kind, "directory");
        const char* button = folder ? (slot.path[0] ? "Change folder" : "Select folder")
                                    : (slot.path[0] ? "Change file" : "Select file");
        if (ImGui::Button(launcher_text(button))) {
            // bind_file_slot_result copies the ids into strings, because slot is a local that ends
            // with this iteration while the dialog may answer later.
            auto on_result = bind_file_slot_result(m, s, f.package_id, f.id, slot.id, slot.label);
            if (folder) request_folder_picker(m, slot.label, std::move(on_result));
            else
                request_file_picker(m, slot.label, mod_slot_patterns(slot.extensions),
                                    slot.filter_label[0] ? slot.filter_label : nullptr, std::move(on_result));
        }
        // Only optional slots that hold a path can be cleared. Clearing stores "" through
        // set_file_slot.
        if (optional && slot.path[0]) {
            ImGui::SameLine();
            if (ImGui::Button(launcher_text("Clear selection"))) {
                if (s->set_file_slot(s->user_data, f.package_id, f.id, slot.id, "")) {
                    // The translated format must keep one %s, which receives the slot label.
                    std::snprintf(m->mod_status, sizeof m->mod_status,
                                  launcher_text("%s selection cleared. Changes apply on PLAY."), slot.label);
                } else {
                    mods_report_failure(m);
                }
            }
        }
        ImGui::Spacing();
        ImGui::PopID();
    }
}

void draw_validation(LauncherModel* m, const ModFeatureInfo& f, int count, const LauncherTheme& t) {
    ModsService* s = m->mods_service;
    ImGui::Spacing();
    s2::text_in(t.accent, launcher_text("Validation"));
    ImGui::Separator();
    // Issues the service fails to return are skipped. Issues with severity 2 are drawn in the
    // warning colour and the rest dim.
    for (int i = 0; i < count; ++i) {
        ModValidationIssue issue{};
        if (!s->get_validation_issue(s->user_data, f.package_id, &f, i, &issue)) continue;
        terminate(issue);
        // The ID is the issue index, because two issues may share a message.
        ImGui::PushID(i);
        s2::text_wrapped_in(issue.severity == 2 ? t.warning : t.text_dim, issue.message);
        if (issue.resource[0]) {
            char line[240];
            std::snprintf(line, sizeof line, launcher_text("Resource: %s"), issue.resource);
            s2::text_wrapped_in(t.text_dim, line);
        }
        // "Also involved" is printed only when the second related name is set. The first name and
        // " / " are added only when the first is non-empty: {"", "b.png"} gives "Also involved:
        // b.png".
        if (issue.related[1][0]) {
            char line[260];
            std::snprintf(line, sizeof line, launcher_text("Also involved: %s%s%s"), issue.related[0],
                          issue.related[0][0] ? " / " : "", issue.related[1]);
            s2::text_wrapped_in(t.text_dim, line);
        }
        ImGui::PopID();
    }
}

void draw_feature_detail(LauncherModel* m, const ModFeatureList& list, const LauncherTheme& t) {
    ModsService* s = m->mods_service;
    ImGui::BeginChild("##mod_feature_detail", ImVec2(0.0f, 0.0f), true);
    ModFeatureInfo f{};
    // The stored index is read only when some feature is active. The same active test as the list
    // then decides whether the details are shown.
    bool ok = list.listed > 0 && s->get_feature(s->user_data, m->mod_feature_selected, &f);
    if (ok) terminate(f);
    if (!ok || !launcher_mod_feature_active(s, &f)) {
        s2::text_in(t.text_dim, launcher_text("Install or select a feature to configure it."));
        // EndChild comes before the early return so that BeginChild stays paired.
        ImGui::EndChild();
        return;
    }
    s2::text_in(t.link, f.name);
    if (f.stability == 1 || f.stability == 2) {
        ImGui::SameLine();
        s2::text_in(stability_colour(t, f.stability), launcher_text(stability_word(f.stability)));
    }
    if (f.group[0]) {
        ImGui::SameLine();
        s2::text_in(t.text_dim, f.group);
    }
    char from[300];
    // "From <package> <version>": the space before the version is added only when there is a
    // version.
    std::snprintf(from, sizeof from, "%s %s%s%s", launcher_text("From"),
                  f.package_name[0] ? f.package_name : f.package_id, f.package_version[0] ? " " : "",
                  f.package_version);
    s2::text_in(t.text_dim, from);
    if (f.author[0]) draw_mod_author_line(f.author, f.author_links, f.author_link_count, t);
    draw_source_link(f.link_label, f.link_url, t);
    if (f.stability == 1 || f.stability == 2) {
        s2::text_wrapped_in(stability_colour(t, f.stability), launcher_text(stability_note(f.stability)));
        ImGui::Spacing();
    }
    if (f.description[0]) s2::text_wrapped_in(t.text, f.description);
    ImGui::Spacing();
    if (f.camera_controls) draw_camera_note(m, f, t);
    // The files section needs all three slot entry points. A service that lacks any of them shows
    // no files.
    if (s->file_slot_count && s->get_file_slot && s->set_file_slot) {
        int slots = s->file_slot_count(s->user_data, f.package_id, &f);
        if (slots > 0) draw_files(m, f, slots, t);
    }
    if (f.status[0]) {
        ImGui::Spacing();
        s2::text_wrapped_in(f.warning ? t.warning : t.text_dim, f.status);
    }
    if (s->validation_issue_count && s->get_validation_issue) {
        // Issue count and getter must both exist. A count of zero or less draws no Validation
        // heading.
        int issues = s->validation_issue_count(s->user_data, f.package_id, &f);
        if (issues > 0) draw_validation(m, f, issues, t);
    }
    if (f.option_count > 0) {
        ImGui::Spacing();
        ImGui::Separator();
        // A heading is printed whenever an option's section differs from the previous one. Leading
        // options with an empty section therefore get no heading, and "Configuration" appears only
        // after a named section.
        char section[96] = "";
        for (int i = 0; i < f.option_count; ++i) {
            ModOptionInfo o{};
            if (!s->get_feature_option(s->user_data, f.package_id, &f, i, &o)) continue;
            terminate(o);
            if (std::strcmp(o.section, section) != 0) {
                s2::copy(section, sizeof section, o.section);
                ImGui::Spacing();
                s2::text_in(t.accent, o.section[0] ? o.section : launcher_text("Configuration"));
                ImGui::Separator();
            }
            draw_mod_feature_option(m, f, o);
        }
    }
    ImGui::EndChild();
}

// ---------------------------------------------------------------------------
// Packages screen.

void draw_package_versions(LauncherModel* m, const ModPackageInfo& p) {
    ModsService* s = m->mods_service;
    // The version combo needs all three entry points and appears only when more than one version
    // is installed.
    if (!s->package_version_count || !s->get_package_version || !s->select_package_version) return;
    int count = s->package_version_count(s->user_data, p.id);
    if (count <= 1) return;
    ImGui::SameLine();
    ImGui::SetNextItemWidth(170.0f);
    if (ImGui::BeginCombo("##mod_version", p.version)) {
        for (int i = 0; i < count; ++i) {
            ModVersionInfo v{};
            if (!s->get_package_version(s->user_data, p.id, i, &v)) continue;
            cut(v.version);
            ImGui::PushID(i);
            // The service is asked to switch only when an entry is clicked; a refusal is reported
            // through mods_report_failure.
            if (ImGui::Selectable(v.version, v.current != 0) &&
                !s->select_package_version(s->user_data, p.id, v.version))
                mods_report_failure(m);
            // Puts keyboard and gamepad focus on the current version when the combo opens.
            if (v.current) ImGui::SetItemDefaultFocus();
            ImGui::PopID();
        }
        ImGui::EndCombo();
    }
    tooltip(launcher_text("Select an installed version (rollback)"));
}

void draw_package_remove(LauncherModel* m, const ModPackageInfo& p) {
    ModsService* s = m->mods_service;
    ImGui::SameLine();
    // OpenPopup and BeginPopupModal must use the same string. Both use this translated title,
    // computed once per call.
    const char* title = launcher_text("Remove mod package?");
    if (ImGui::Button(launcher_text("Remove"))) ImGui::OpenPopup(title);
    // When the modal is not open there is no EndPopup to call, so returning here keeps ImGui
    // balanced.
    if (!ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    char question[256];
    std::snprintf(question, sizeof question, launcher_text("Remove %s %s from this installation?"), p.name,
                  p.version);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 460.0f);
    ImGui::TextUnformatted(question);
    ImGui::PopTextWrapPos();
    if (ImGui::Button(launcher_text("Cancel"), ImVec2(110.0f, 0.0f))) ImGui::CloseCurrentPopup();
    ImGui::SameLine();
    if (ImGui::Button(launcher_text("Remove"), ImVec2(110.0f, 0.0f))) {
        // A null remove_package counts as failure. On success the selection steps back by one, but
        // never below 0. The next list pass moves it to the first listed package if that index is
        // no longer shown.
        if (s->remove_package && s->remove_package(s->user_data, p.id, p.version)) {
            if (m->mod_package_selected > 0) --m->mod_package_selected;
        } else {
            mods_report_failure(m);
        }
        ImGui::CloseCurrentPopup();
    }
    ImGui::EndPopup();
}

void draw_package_options(LauncherModel* m, const ModPackageInfo& p, const LauncherTheme& t) {
    ModsService* s = m->mods_service;
    // Same section rule as the feature options, except that a change to an empty section is
    // labelled "General".
    char section[96] = "";
    for (int i = 0; i < p.option_count; ++i) {
        ModOptionInfo o{};
        if (!s->get_package_option || !s->get_package_option(s->user_data, p.id, i, &o)) continue;
        terminate(o);
        // Searching options reuses the package matcher on a copy whose name is the option label
        // and whose description is the option description plus section.
        if (m->mod_search[0]) {
            ModPackageInfo probe = p;
            s2::copy(probe.name, sizeof probe.name, o.label);
            std::string text = std::string(o.description) + " " + o.section;
            s2::copy(probe.description, sizeof probe.description, text.c_str());
            if (!mod_package_matches(m->mod_search, probe)) continue;
        }
        if (std::strcmp(o.section, section) != 0) {
            s2::copy(section, sizeof section, o.section);
            ImGui::Spacing();
            s2::text_in(t.accent, o.section[0] ? o.section : launcher_text("General"));
            ImGui::Separator();
        }
        ImGui::PushID(o.id);
        char value[128];
        // The editor works on a local copy. Only an edited value is sent to set_package_option.
        s2::copy(value, sizeof value, o.value);
        // Left empty when the service has no choice getter.
        ModChoiceFn choice;
        if (s->get_package_option_choice) {
            // Captures p and o by reference, so the function must not be kept past this iteration,
            // where o ends.
            choice = [s, &p, &o](int index, ModChoiceInfo* out) {
                // Zeroes the output so that untouched fields are empty, then cuts the two strings
                // the editor reads.
                std::memset(out, 0, sizeof *out);
                if (!s->get_package_option_choice(s->user_data, p.id, &o, index, out)) return false;
                cut(out->value);
                cut(out->label);
                return true;
            };
        }
        if (draw_mod_option_editor(o, choice, value, sizeof value)) {
            if (!s->set_package_option || !s->set_package_option(s->user_data, p.id, &o, value))
                mods_report_failure(m);
        }
        ImGui::PopID();
    }
}

}  // namespace

// Lets other files terminate feature and option records by the same rules.
void terminate_mod_record(ModFeatureInfo& feature) { terminate(feature); }
void terminate_mod_record(ModOptionInfo& option) { terminate(option); }

// ---------------------------------------------------------------------------

bool mod_feature_less(const ModFeatureEntry& a, const ModFeatureEntry& b) {
    // Order: group, then name, then package id, then feature id, by strcmp byte order. Upper case
    // sorts before lower case, and the empty group "" sorts before every named group, so "General"
    // comes first.
    if (int c = std::strcmp(a.info.group, b.info.group)) return c < 0;
    if (int c = std::strcmp(a.info.name, b.info.name)) return c < 0;
    if (int c = std::strcmp(a.info.package_id, b.info.package_id)) return c < 0;
    return std::strcmp(a.info.id, b.info.id) < 0;
}

ModFeatureList mod_feature_list(const ModsService* s, const char* search, int32_t* selected) {
    ModFeatureList list;
    // A missing service, function or selection pointer gives an empty list with listed 0, and the
    // selection is left untouched.
    if (!s || !s->feature_count || !s->get_feature || !selected) return list;
    int n = s->feature_count(s->user_data);
    // With no features the selection is reset to 0.
    if (n < 1) {
        *selected = 0;
        return list;
    }
    // Pulls the selection into range: 5 with three features becomes 2.
    if (*selected >= n) *selected = n - 1;
    list.entries.reserve(size_t(n));
    bool selected_listed = false;
    for (int i = 0; i < n; ++i) {
        ModFeatureEntry e{};
        e.index = i;
        // A feature that cannot be read is skipped and counted nowhere.
        if (!s->get_feature(s->user_data, i, &e.info)) continue;
        terminate(e.info);
        // Inactive features are neither counted in listed nor offered for matching.
        if (!launcher_mod_feature_active(s, &e.info)) continue;
        ++list.listed;
        if (list.first_listed < 0) list.first_listed = i;
        // Marks the selection as active whether or not it matches the search, so typing a search
        // never moves the selection.
        if (i == *selected) selected_listed = true;
        if (mod_feature_matches(search, e.info)) list.entries.push_back(e);
    }
    // stable_sort keeps the service order for entries that compare equal.
    std::stable_sort(list.entries.begin(), list.entries.end(), mod_feature_less);
    // A selection that points at an inactive feature moves to the first sorted match, or to the
    // first active index when nothing matches.
    if (list.listed > 0 && !selected_listed)
        *selected = list.entries.empty() ? list.first_listed : list.entries.front().index;
    return list;
}

// Reads every feature first. Any failed read aborts before anything has been changed.
void mods_set_all_features(LauncherModel* m, bool enabled) {
    if (!m || !m->mods_service) return;
    ModsService* s = m->mods_service;
    if (!s->feature_count || !s->get_feature || !s->set_feature_enabled) return;
    int n = s->feature_count(s->user_data);
    std::vector<ModFeatureInfo> features(size_t(n > 0 ? n : 0));
    for (int i = 0; i < n; ++i) {
        if (!s->get_feature(s->user_data, i, &features[size_t(i)])) {
            mods_report_failure(m);
            return;
        }
        terminate(features[size_t(i)]);
    }
    std::vector<const ModFeatureInfo*> changed;
    for (const ModFeatureInfo& f : features) {
        // Locked features and those already in the wanted state are left alone.
        if (launcher_mod_feature_locked(s, &f) || (f.enabled != 0) == enabled) continue;
        if (s->set_feature_enabled(s->user_data, f.package_id, f.id, enabled ? 1 : 0)) {
            // Pointers into features stay valid, because the vector is not resized after it is
            // filled.
            changed.push_back(&f);
            continue;
        }
        // Put back what this action already changed, then report.
        std::string error = last_error_text(s);
        // Undoes the changes in reverse order, restoring each record's enabled value from the
        // snapshot. The results of these restoring calls are not checked.
        for (auto it = changed.rbegin(); it != changed.rend(); ++it)
            s->set_feature_enabled(s->user_data, (*it)->package_id, (*it)->id, (*it)->enabled);
        // The service's own message is preferred; mods_report_failure is the fallback.
        if (!error.empty()) status(m, error.c_str());
        else mods_report_failure(m);
        return;
    }
    // Reached only when every feature either changed or needed no change.
    status(m, launcher_text(enabled ? "All mod features enabled. Changes apply on PLAY."
                                    : "All mod features disabled. Changes apply on PLAY."));
}

void mods_install_picked_feature_package(LauncherModel* m, ModsService* s, const char* path) {
    // Feature packages and plain packages install in the same way.
    mods_install_picked_package(m, s, path);
}

void mods_install_picked_package(LauncherModel* m, ModsService* s, const char* path) {
    if (!path || !m) return;
    // A null service or a missing install_package entry point counts as failure.
    if (s && s->install_package && s->install_package(s->user_data, path)) {
        status(m, launcher_text("Package installed. Changes apply when you press PLAY."));
        return;
    }
    // The failure text is the service the callback was made for.
    std::string error = last_error_text(s);
    status(m, error.empty() ? "The mod operation failed." : error.c_str());
}

void mods_store_picked_file(LauncherModel* m, ModsService* s, const char* package_id, const char* feature_id,
                            const char* slot_id, const char* label, const char* path) {
    if (!path || !m) return;
    // A null label prints as "" in the verified message.
    if (s && s->set_file_slot && s->set_file_slot(s->user_data, package_id, feature_id, slot_id, path)) {
        std::snprintf(m->mod_status, sizeof m->mod_status, launcher_text("%s verified. Changes apply on PLAY."),
                      label ? label : "");
        return;
    }
    std::string error = last_error_text(s);
    status(m, error.empty() ? "The mod operation failed." : error.c_str());
}

std::function<void(const char*)> bind_file_slot_result(LauncherModel* m, ModsService* s, const char* package_id,
                                                       const char* feature_id, const char* slot_id,
                                                       const char* label) {
    // Each id is copied into a std::string, with null becoming "", so the callback does not depend
    // on the caller's buffers.
    return [m, s, package = std::string(package_id ? package_id : ""),
            feature = std::string(feature_id ? feature_id : ""), slot = std::string(slot_id ? slot_id : ""),
            text = std::string(label ? label : "")](const char* path) {
        mods_store_picked_file(m, s, package.c_str(), feature.c_str(), slot.c_str(), text.c_str(), path);
    };
}

// Splits on commas and drops empty pieces. Pieces are not trimmed and get no "*": ".bin, .iso"
// gives ".bin" and " .iso". A null list gives no patterns.
std::vector<std::string> mod_slot_patterns(const char* extensions) {
    std::vector<std::string> out;
    if (!extensions) return out;
    std::string piece;
    for (const char* p = extensions;; ++p) {
        if (*p == ',' || *p == '\0') {
            if (!piece.empty()) out.push_back(piece);
            piece.clear();
            if (!*p) break;
        } else {
            piece += *p;
        }
    }
    return out;
}

void draw_mod_features(LauncherModel* m, const LauncherTheme& t) {
    if (!m || !has_feature_ops(m->mods_service)) return;
    draw_features_toolbar(m, t);
    // The list is rebuilt every frame and may correct the selection before either pane is drawn.
    ModFeatureList list = mod_feature_list(m->mods_service, m->mod_search, &m->mod_feature_selected);
    draw_feature_list(m, list, t);
    ImGui::SameLine();
    draw_feature_detail(m, list, t);
}

void draw_mod_packages(LauncherModel* m, const LauncherTheme& t) {
    if (!m || !has_package_ops(m->mods_service)) return;
    ModsService* s = m->mods_service;
    // In feature mode the package view hides the per-package enabled checkbox and option editors.
    bool feature_mode = has_feature_ops(s);

    char install[96];
    std::snprintf(install, sizeof install, "%s %s", launcher_text("Install"), package_extension(s));
    if (ImGui::Button(install)) request_install(m, s, false);
    ImGui::SameLine();
    draw_search(m, "Search mods and options...");
    if (m->mod_status[0]) {
        ImGui::SameLine();
        s2::text_in(t.warning, m->mod_status);
    }
    ImGui::Spacing();

    int n = s->package_count(s->user_data);
    int first_listed = -1;
    bool selected_listed = false;
    ImGui::BeginChild("##mod_list", ImVec2(300.0f, 0.0f), true);
    int drawn = 0;
    for (int i = 0; i < n; ++i) {
        ModPackageInfo p{};
        if (!s->get_package(s->user_data, i, &p)) continue;
        terminate(p);
        // Packages that fail this test are neither shown nor eligible as the fallback selection.
        if (!launcher_mod_package_free(s, p.id)) continue;
        if (first_listed < 0) first_listed = i;
        // The selection is recorded before the search filter, so a search that hides it does not
        // move it.
        if (i == m->mod_package_selected) selected_listed = true;
        if (!mod_package_matches(m->mod_search, p)) continue;
        ImGui::PushID(i);
        char label[300];
        if (feature_mode) std::snprintf(label, sizeof label, "%s\n%s", p.name, p.version);
        else
            std::snprintf(label, sizeof label, "%s\n%s  %s", p.name, p.version,
                          launcher_text(p.enabled ? "[enabled]" : "[disabled]"));
        if (ImGui::Selectable(label, i == m->mod_package_selected, 0, ImVec2(0.0f, 52.0f)))
            m->mod_package_selected = i;
        if (p.warning && p.status[0]) s2::text_wrapped_in(t.warning, p.status);
        ImGui::PopID();
        ++drawn;
    }
    // drawn counts only the rows that matched the search.
    if (!drawn) s2::text_in(t.text_dim, launcher_text("No matching packages."));
    ImGui::EndChild();
    // Applied after the list and before the detail pane, so the details drawn this frame already
    // use the corrected index.
    if (first_listed >= 0 && !selected_listed) m->mod_package_selected = first_listed;

    ImGui::SameLine();
    ImGui::BeginChild("##mod_detail", ImVec2(0.0f, 0.0f), true);
    ModPackageInfo p{};
    // A negative selection shows the placeholder text without asking the service.
    bool ok = m->mod_package_selected >= 0 && s->get_package(s->user_data, m->mod_package_selected, &p);
    if (ok) terminate(p);
    if (!ok || !launcher_mod_package_free(s, p.id)) {
        s2::text_in(t.text_dim, launcher_text("Install or select a package to configure it."));
        ImGui::EndChild();
        return;
    }
    s2::text_in(t.link, p.name);
    ImGui::SameLine();
    s2::text_in(t.text_dim, p.version);
    if (p.author[0]) draw_mod_author_line(p.author, p.author_links, p.author_link_count, t);
    if (p.description[0]) s2::text_wrapped_in(t.text, p.description);
    draw_source_link(p.link_label, p.link_url, t);
    if (p.license[0]) {
        char line[96];
        std::snprintf(line, sizeof line, launcher_text("License: %s"), p.license);
        s2::text_in(t.text_dim, line);
    }
    ImGui::Spacing();
    if (!feature_mode) {
        bool on = p.enabled != 0;
        // This checkbox exists only outside feature mode. A missing setter counts as failure.
        if (ImGui::Checkbox(launcher_text("Enabled"), &on)) {
            if (!s->set_package_enabled || !s->set_package_enabled(s->user_data, p.id, on ? 1 : 0))
                mods_report_failure(m);
        }
    }
    draw_package_versions(m, p);
    // The Remove button and its modal appear only for packages the service marks removable.
    if (p.removable) draw_package_remove(m, p);
    ImGui::Separator();
    if (!feature_mode) draw_package_options(m, p, t);
    ImGui::EndChild();
}

void draw_mod_load_failures(LauncherModel* m, const LauncherTheme& t) {
    ModsService* s = m ? m->mods_service : nullptr;
    // Drawn only when the service has a failure count that is positive.
    if (!s || !s->load_failure_count) return;
    int n = s->load_failure_count(s->user_data);
    if (n <= 0) return;
    char title[96];
    // The singular or plural format is chosen before translation. Both forms take the one %d.
    std::snprintf(title, sizeof title,
                  launcher_text(n == 1 ? "%d mod package could not be loaded" : "%d mod packages could not be loaded"),
                  n);
    if (ImGui::CollapsingHeader(title, ImGuiTreeNodeFlags_DefaultOpen)) {
        s2::text_wrapped_in(t.text_dim, launcher_text("These are not installed. Fix the manifest and restart, or run: "
                                                      "corvmod validate <path>"));
        // Without get_load_failure the loop lists nothing, but the header and help text still
        // show.
        for (int i = 0; s->get_load_failure && i < n; ++i) {
            ModLoadFailure failure{};
            if (!s->get_load_failure(s->user_data, i, &failure)) continue;
            cut(failure.name);
            cut(failure.error);
            s2::text_in(t.warning, failure.name);
            ImGui::Indent();
            s2::text_wrapped_in(t.text, failure.error);
            ImGui::Unindent();
        }
    }
    // The separator is drawn even when the header is collapsed.
    ImGui::Separator();
}

void draw_mods_screen(LauncherModel* m, const LauncherTheme& t) {
    if (!m || !m->mods_service) {
        // The "no mods" text appears only on screen 4 when no ROM patch is offered. Otherwise
        // nothing is drawn.
        if (m && m->current_screen == 4 && !m->rom_patch_offered)
            s2::text_in(t.text_dim, launcher_text("No mods are available for this game."));
        return;
    }
    ModsService* s = m->mods_service;
    draw_mod_load_failures(m, t);
    bool features = has_feature_ops(s);
    if (features) {
        // mods_view 0 is the features view and 1 the package list.
        if (ImGui::RadioButton(launcher_text("Features"), m->mods_view == 0)) m->mods_view = 0;
        ImGui::SameLine();
        if (ImGui::RadioButton(launcher_text("Installed packages"), m->mods_view == 1)) m->mods_view = 1;
        ImGui::Spacing();
    } else {
        // Without the feature operations the stored view is forced to the package list, so a later
        // frame cannot show an empty features view.
        m->mods_view = 1;
    }
    if (features && m->mods_view == 0) draw_mod_features(m, t);
    else draw_mod_packages(m, t);
}
