// Media, BIOS and ROM patch file requests, and the "system" page with the
// BIOS selection.
#include <sys/stat.h>

#include <imgui.h>

#include <cstdlib>
#include <cstring>
#include <utility>

#include "imgui_compat.h"
#include "launcher_model.h"
#include "rom_patch.h"
#include "screen_pages.h"

namespace {

// True only for a non-null, non-empty path that stat can read and that names a regular file. A
// directory, a missing path or a null pointer all give false, so callers can pass raw model
// buffers without checking them first.
bool regular_file(const char* p) {
    struct stat st;
    return p && *p && ::stat(p, &st) == 0 && S_ISREG(st.st_mode);
}

// Copies the theme colour's r, g, b and a into ImGui's x, y, z and w, in that order.
ImVec4 v4(const ThemeColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// Gives the profile's platform id, or "" when the model, its profile or the id is null, so the
// strcmp calls below never receive a null pointer.
const char* platform_id(const LauncherModel* m) {
    return (m && m->platform_profile && m->platform_profile->platform_id) ? m->platform_profile->platform_id : "";
}

// AllowWhenDisabled keeps the tooltip working over a greyed-out button, which is how the disabled
// buttons on the system page say why they are off. The text goes through launcher_text before it
// is shown.
void tooltip_if_hovered(const char* text) {
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", launcher_text(text));
}

}  // namespace

// The callback captures only the model pointer, so the model must outlive the open dialog. A null
// path leaves the current media selection as it is.
FileResultFn on_media_chosen(LauncherModel* model) {
    return [model](const char* path) {
        if (path) select_media_file(model, path);
    };
}

// Same shape as the media callback: a null path changes nothing, and any other path goes to
// model_set_bios_path.
FileResultFn on_bios_chosen(LauncherModel* model) {
    return [model](const char* path) {
        if (path) model_set_bios_path(model, path);
    };
}

// A null path keeps the current patch; any other path is handed to model_set_rom_patch.
FileResultFn on_rom_patch_chosen(LauncherModel* model) {
    return [model](const char* path) {
        if (path) model_set_rom_patch(model, path);
    };
}

// Builds an open-file request with no on_result, so each caller attaches its own callback. A null
// pattern array adds no patterns, and null entries are skipped. count is taken as the array
// length. The start path is the current media file if it still exists, then KESTREL_DISC_HINT if
// it names a regular file, and otherwise stays at the request's default.
FileDialogRequest make_media_request(LauncherModel* model, const char* title, const char* const* patterns, int count,
                                     const char* filter_label, bool embedded) {
    FileDialogRequest r;
    r.kind = FILE_DIALOG_OPEN_FILE;
    r.title = (title && *title) ? title : "Select game file";
    if (patterns)
        for (int i = 0; i < count; ++i)
            if (patterns[i]) r.patterns.emplace_back(patterns[i]);
    if (filter_label) r.filter_label = filter_label;
    if (model && model->media_path[0] && regular_file(model->media_path)) {
        r.start_path = model->media_path;
    } else if (const char* hint = std::getenv("KESTREL_DISC_HINT"); hint && regular_file(hint)) {
        r.start_path = hint;
    }
    r.embedded = embedded;
    return r;
}

void request_rom_picker(LauncherModel* model, const char* title, const char* const* patterns, int count,
                        const char* filter_label, bool embedded) {
    // The request is built with the shared media rules, then moved into open_file_dialog once its
    // result callback is set.
    FileDialogRequest r = make_media_request(model, title, patterns, count, filter_label, embedded);
    r.on_result = on_media_chosen(model);
    open_file_dialog(model, std::move(r));
}

void request_bios_picker(LauncherModel* model, const char* title, bool embedded) {
    FileDialogRequest r;
    r.kind = FILE_DIALOG_OPEN_FILE;
    r.title = (title && *title) ? title : "Select BIOS file";
    r.patterns = {"*.bin", "*.rom"};
    r.filter_label = "BIOS image (.bin .rom)";
    // The stored BIOS path is used as the start path even if that file has since gone, whereas the
    // media request checks with regular_file first.
    if (model && model->settings.bios_path[0]) r.start_path = model->settings.bios_path;
    r.embedded = embedded;
    r.on_result = on_bios_chosen(model);
    open_file_dialog(model, std::move(r));
}

void draw_system_page(LauncherModel* model, const LauncherTheme& theme) {
    // kui_end_child_auto_y is called whether or not the child was drawn, and it is passed drawn,
    // so the begin and end calls stay paired.
    bool drawn = kui_begin_child_auto_y("system", 0.0f, true);
    if (drawn) draw_system_section(model, theme);
    kui_end_child_auto_y("system", drawn);
}

void draw_system_section(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    draw_section_heading(launcher_text("SYSTEM"));
    bool gba = std::strcmp(platform_id(m), "gba") == 0;
    bool psx = std::strcmp(platform_id(m), "psx") == 0;
    bool has_bios = m->settings.bios_path[0] != '\0';
    // This padding stays pushed until the PopStyleVar at the end of the function, so no early
    // return may be added between the two.
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(14, 8));

    float row_x = ImGui::GetCursorPosX();
    ImGui::AlignTextToFramePadding();
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t.text_dim));
    ImGui::TextUnformatted(launcher_text("BIOS"));
    ImGui::PopStyleColor();
    ImGui::SameLine(0, t.space_m);
    // The width left for the path text is the free width minus the 96-pixel Browse button and a
    // small gap. For example, 400 free with space_s 8 leaves 296; anything under 50 is raised to
    // 50 before ellipsizing.
    float room = ImGui::GetContentRegionAvail().x - 96.0f - t.space_s;
    char value[192];
    // Shows the chosen path when there is one. Otherwise GBA shows a warning that a retail BIOS is
    // needed, and every other platform shows "OpenBIOS".
    const char* raw = has_bios ? m->settings.bios_path : gba ? launcher_text("Retail GBA BIOS required") : "OpenBIOS";
    ellipsize_text(raw, value, sizeof value, room > 50.0f ? room : 50.0f);
    ImGui::PushStyleColor(ImGuiCol_Text, v4(has_bios ? t.text : t.text_dim));
    ImGui::TextUnformatted(value);
    ImGui::PopStyleColor();
    // Places Browse 96 pixels in from the content edge, so it is right-aligned whatever the width
    // of the value text.
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 96.0f);
    if (ImGui::Button(launcher_text("Browse"), ImVec2(96, 34)))
        request_bios_picker(m, gba ? "Select Game Boy Advance BIOS (gba_bios.bin)" : "Select BIOS file", false);

    // The second row appears only for PSX or when a BIOS is chosen. Its buttons start where the
    // value text starts on the first row: the row start plus the BIOS label width plus space_m.
    if (psx || has_bios) {
        ImGui::SetCursorPosX(row_x + t.space_m + ImGui::CalcTextSize(launcher_text("BIOS")).x);
        if (psx) {
            // An empty bios_path already means OpenBIOS. The button is therefore disabled when no
            // path is set, and choosing OpenBIOS just stores "".
            ImGui::BeginDisabled(!has_bios);
            if (ImGui::Button(launcher_text("Use OpenBIOS"), ImVec2(0, 34))) model_set_bios_path(m, "");
            ImGui::EndDisabled();
            tooltip_if_hovered(has_bios ? "Switch to bundled OpenBIOS (no rebuild)." : "OpenBIOS is already selected.");
            if (m->optimize_fmv_playback) {
                ImGui::Dummy(ImVec2(0, 14));
                ImGui::PushStyleColor(ImGuiCol_Text, v4(t.text_dim));
                ImGui::PushTextWrapPos(ImGui::GetWindowContentRegionMax().x);
                ImGui::TextUnformatted(
                    "Train this PC on the intro FMV, then rebuild with profile-guided optimization. Safe for rollback "
                    "netplay \xE2\x80\x94 each peer may optimize independently.");
                ImGui::PopTextWrapPos();
                ImGui::PopStyleColor();
                ImGui::Dummy(ImVec2(0, 8));
                // The optimize job is blocked when there is no selected media, the media path is
                // empty, the size text is "--" or a build job is already running.
                bool blocked = !m->media_selected || !m->media_path[0] || std::strcmp(m->media_size_text, "--") == 0 ||
                               m->job_running;
                ImGui::BeginDisabled(blocked);
                if (ImGui::Button(launcher_text("Optimize FMV Playback"), ImVec2(0, 34))) model_open_fmv_optimize(m);
                ImGui::EndDisabled();
                // When the job is blocked, a running job is named as the reason before a missing
                // disc.
                if (blocked)
                    tooltip_if_hovered(m->job_running ? "A build job is already running." : "Select a disc image first.");
                else
                    tooltip_if_hovered("Instrument \xE2\x86\x92 play intro (~3 min) \xE2\x86\x92 rebuild with PGO. Uses "
                                       "existing generated C (no setup wizard).");
            }
        } else {
            // Outside PSX, clearing stores an empty path, which drops the chosen BIOS; on GBA that
            // leaves the game unable to launch.
            if (ImGui::Button(launcher_text("Clear"), ImVec2(0, 34))) model_set_bios_path(m, "");
            tooltip_if_hovered(gba ? "Remove this selection. A retail GBA BIOS is required before the game can launch."
                                   : "Stop using this BIOS and go back to the one included with this build.");
        }
    }
    ImGui::PopStyleVar();
}
