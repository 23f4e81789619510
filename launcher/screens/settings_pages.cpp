// The settings-page registry, the home and settings tab layouts, and the
// hook-up of the pages into the launcher frame.
#include <imgui.h>

#include <cstdio>
#include <cstring>

#include "imgui_compat.h"
#include "launcher_model.h"
#include "launcher_screens.h"
#include "screen_pages.h"

// Pages that live in the other half of the screens. Referenced weakly so
// this registry links on its own; a missing page is simply not drawn.
extern void draw_video_page(LauncherModel*, const LauncherTheme&) __attribute__((weak));
// Keeps a static table of settings pages and lays those pages out on the home, settings and
// controller-configuration screens. Each row holds an id, two integers, an optional visibility
// test and a draw function. find_page admits a page only when the platform profile's id list names
// it and its visibility test passes, so a tab draws only what both the profile and the model
// allow. draw_home_tab picks a stacked or two-column layout from the viewport width, while
// draw_settings_tab measures the free width to choose two columns and stores that choice in
// settings_two_columns. A static object's constructor registers the screens and modals before
// main, and a row whose weak draw function did not link draws nothing.
extern void draw_audio_page(LauncherModel*, const LauncherTheme&) __attribute__((weak));
extern void draw_input_page(LauncherModel*, const LauncherTheme&) __attribute__((weak));
extern void draw_solar_page(LauncherModel*, const LauncherTheme&) __attribute__((weak));
extern void draw_hotkeys_page(LauncherModel*, const LauncherTheme&) __attribute__((weak));
extern void draw_identity_page(LauncherModel*, const LauncherTheme&) __attribute__((weak));
extern void draw_controller_config_page(LauncherModel*, const LauncherTheme&) __attribute__((weak));
// This is weak like the draw functions, so input_visible_or_hidden tests its address before
// calling it.
extern bool input_page_visible(LauncherModel*) __attribute__((weak));
extern void draw_screens_extra_modals(LauncherModel*, const LauncherTheme&) __attribute__((weak));
// draw_settings_tab treats either of these two tests as false when it did not link, which gives
// the video and audio pages the fixed-height two-column layout.
extern bool display_page_is_long(LauncherModel*) __attribute__((weak));
extern bool audio_page_is_long(LauncherModel*) __attribute__((weak));
// If linked, this is called last by launcher_install_pages so the other half can register its own
// screens.
extern void launcher_install_screens2() __attribute__((weak));

// draw_home_tab sets this before drawing the game page. It is true only in the wide layout without
// a save page, where the game column is stretched to the full height of the region.
bool home_game_full_height = false;
// This is raised only for the single draw call of the save page inside the right column in the
// layout for more than two seats, and cleared right after.
bool home_save_in_column = false;
// draw_settings_tab recomputes this each frame from the free width, so between frames it holds the
// last frame's decision.
bool settings_two_columns = false;

namespace {

// An unlinked weak function has a null address, so the test is checked before the call and the
// input page counts as hidden without it.
bool input_visible_or_hidden(LauncherModel* m) { return input_page_visible ? input_page_visible(m) : false; }

const SettingsPage* registry() {
    // This is a function-local static built on the first call. The all-null row ends the table,
    // and every loop over it stops at the first null id.
    static const SettingsPage rows[] = {
        {"game", 0, 0, nullptr, draw_game_page},
        {"controller", 0, 1, nullptr, draw_controller_page},
        {"identity", 0, 1, identity_page_visible, draw_identity_page},
        {"save", 0, 2, save_page_visible, draw_save_page},
        {"tpak", 0, 1, tpak_page_visible, draw_tpak_page},
        {"video", 1, 0, nullptr, draw_video_page},
        {"audio", 1, 1, nullptr, draw_audio_page},
        {"input", 1, 1, input_visible_or_hidden, draw_input_page},
        {"system", 1, 1, system_page_visible, draw_system_page},
        {"solar", 1, 1, solar_page_visible, draw_solar_page},
        {"hotkeys", 1, 2, nullptr, draw_hotkeys_page},
        {"controller_config", 2, 2, nullptr, draw_controller_config_page},
        {nullptr, 0, 0, nullptr, nullptr},
    };
    return rows;
}

// Falls back to an empty id when the model, its profile or the id is null, so the strcmp in
// draw_settings_tab always gets a valid string.
const char* platform_id(const LauncherModel* m) {
    return (m && m->platform_profile && m->platform_profile->platform_id) ? m->platform_profile->platform_id : "";
}

// Skips a null row (a page that is not listed or not visible) and a row whose weak draw function
// did not link.
void draw_row(const SettingsPage* row, LauncherModel* m, const LauncherTheme& t) {
    if (row && row->draw) row->draw(m, t);
}

// Every call must be paired with ImGui::PopStyleColor, or the style stack is left unbalanced at
// the end of the frame.
void transparent_child_bg() { ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0)); }

}  // namespace

const SettingsPage* settings_page_table() { return registry(); }

// Runs a linear search by exact id up to the null-id row. It returns null for a null or unknown
// id.
const SettingsPage* find_settings_page(const char* id) {
    if (!id) return nullptr;
    for (const SettingsPage* r = registry(); r->id; ++r)
        if (std::strcmp(r->id, id) == 0) return r;
    return nullptr;
}

// A row without a visibility test always counts as visible, and a null row never does.
bool settings_page_visible(const SettingsPage* row, LauncherModel* m) {
    if (!row) return false;
    return !row->visible || row->visible(m);
}

// Returns the registry row only when the null-terminated page_ids list names id and the row is
// visible for m. Example: with a list of game and save, save_kind 1 and an empty save path, the id
// is listed but save_page_visible returns false, so the result is null.
const SettingsPage* find_page(const char* const* page_ids, const char* id, LauncherModel* m) {
    if (!page_ids || !id) return nullptr;
    bool listed = false;
    for (const char* const* p = page_ids; *p; ++p)
        if (std::strcmp(*p, id) == 0) {
            listed = true;
            break;
        }
    if (!listed) return nullptr;
    const SettingsPage* row = find_settings_page(id);
    return settings_page_visible(row, m) ? row : nullptr;
}

const char* launcher_backend_name() { return "Dear ImGui"; }

// save_kind 2 shows the page, and kind 1 shows it only once a non-empty save file path is set. Any
// other kind, or a missing profile, hides it.
bool save_page_visible(LauncherModel* m) {
    if (!m || !m->platform_profile) return false;
    if (m->platform_profile->save_kind == 2) return true;
    if (m->platform_profile->save_kind == 1) return m->save_file_path && m->save_file_path[0];
    return false;
}

bool system_page_visible(LauncherModel* m) { return m && m->bios_step; }
bool solar_page_visible(LauncherModel* m) { return m && m->solar_offered; }
bool identity_page_visible(LauncherModel* m) { return m && m->identity_offered; }

// The page is visible when at least one pak port reports a Transfer Pak. A port count of zero or
// less hides it.
bool tpak_page_visible(LauncherModel* m) {
    if (!m) return false;
    int ports = model_pak_ports(m);
    for (int i = 0; i < ports; ++i)
        if (model_port_has_tpak(m, i)) return true;   // kind 1, the Transfer Pak, has a body
    return false;
}

// Lays out the home tab from the profile's home_pages list. A narrow viewport stacks the pages. A
// wide one with a save page gives game a content-sized 400-pixel left column and stacks the rest
// on the right. Without a save page, game fills the full height on the left, and controller, tpak
// and identity share the right.
void draw_home_tab(LauncherModel* m, const LauncherTheme& t, int ui_width) {
    if (!m) return;
    const char* const* ids = m->platform_profile ? m->platform_profile->home_pages : nullptr;
    const SettingsPage* game = find_page(ids, "game", m);
    const SettingsPage* controller = find_page(ids, "controller", m);
    const SettingsPage* save = find_page(ids, "save", m);
    const SettingsPage* tpak = find_page(ids, "tpak", m);
    const SettingsPage* identity = find_page(ids, "identity", m);
    float gap = t.space_m;

    // Example: an 800-pixel viewport stacks the pages, while 820 takes the column layout below.
    if (ui_width <= 819) {
        bool any = false;
        home_game_full_height = false;
        // The stacked order puts save last and draws game in line with the others rather than in
        // its own column.
        const SettingsPage* order[] = {game, controller, tpak, identity, save};
        for (const SettingsPage* p : order) {
            if (!p) continue;
            if (any) ImGui::Spacing();
            // Each stacked page gets its own transparent-background push, popped right after it.
            transparent_child_bg();
            draw_row(p, m, t);
            ImGui::PopStyleColor();
            any = true;
        }
        return;
    }

    // One push covers the whole wide layout, and each return path below pops it.
    transparent_child_bg();
    if (save) {
        if (game) {
            home_game_full_height = false;
            // The begin/end pair is called together whatever begin returns, and the page is drawn
            // only when the child is visible.
            bool drawn = kui_begin_child_auto_y("dash_l", 400.0f, false);
            if (drawn) draw_row(game, m, t);
            kui_end_child_auto_y("dash_l", drawn);
        }
        // Without a controller page the right column is not drawn, so tpak, identity and save are
        // not drawn either.
        if (!controller) {
            ImGui::PopStyleColor();
            return;
        }
        if (game) ImGui::SameLine(0, gap);
        // With more than two seats the controller page sits in its own scrolling child, and the
        // remaining pages follow below it in a fixed-height column.
        if (model_player_seats(m) > 2) {
            float avail = ImGui::GetContentRegionAvail().y;
            ImGui::BeginChild("dash_r", ImVec2(0, avail > 80.0f ? avail : 80.0f), false, ImGuiWindowFlags_NoScrollbar);
            // This leaves 300 pixels plus one gap under the controller child. Example: 700 free
            // pixels and a gap of 12 give 388, and anything under 100 is raised to 100.
            float inner = ImGui::GetContentRegionAvail().y - 300.0f - gap;
            ImGui::BeginChild("dash_ctrl", ImVec2(0, inner > 100.0f ? inner : 100.0f), false);
            draw_row(controller, m, t);
            ImGui::EndChild();
            for (const SettingsPage* p : {tpak, identity}) {
                if (!p) continue;
                ImGui::Dummy(ImVec2(0, gap));
                draw_row(p, m, t);
            }
            ImGui::Dummy(ImVec2(0, gap));
            home_save_in_column = true;
            draw_row(save, m, t);
            home_save_in_column = false;
            ImGui::EndChild();
        } else {
            // A width of 0 lets the child take the rest of the row.
            bool drawn = kui_begin_child_auto_y("dash_r", 0.0f, false);
            if (drawn) {
                bool first = true;
                for (const SettingsPage* p : {controller, tpak, identity, save}) {
                    if (!p) continue;
                    if (!first) ImGui::Dummy(ImVec2(0, gap));
                    draw_row(p, m, t);
                    first = false;
                }
            }
            kui_end_child_auto_y("dash_r", drawn);
        }
        ImGui::PopStyleColor();
        return;
    }

    // This is reached only when there is no save page.
    if (game) {
        home_game_full_height = true;
        // A height of 0 stretches the child to the bottom of the region, matching
        // home_game_full_height set just above.
        ImGui::BeginChild("dash_l", ImVec2(400.0f, 0.0f), false);
        draw_row(game, m, t);
        ImGui::EndChild();
    }
    if (controller) {
        if (game) ImGui::SameLine(0, gap);
        ImGui::BeginChild("dash_r", ImVec2(0, 0), false);
        draw_row(controller, m, t);
        for (const SettingsPage* p : {tpak, identity}) {
            if (!p) continue;
            ImGui::Dummy(ImVec2(0, gap));
            draw_row(p, m, t);
        }
        ImGui::EndChild();
    }
    ImGui::PopStyleColor();
}

// Lays out the settings tab with video on the left and audio on the right. Any other listed page
// with column 1 stacks under audio, and hotkeys joins that stack on psx or spans the full width at
// the end otherwise.
void draw_settings_tab(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    const char* const* ids = m->platform_profile ? m->platform_profile->settings_pages : nullptr;
    if (m->settings_saved_note) {
        ImGui::TextDisabled("%s", launcher_text("Changes are saved when you press Play or close the launcher."));
        ImGui::Spacing();
    }
    float gap = t.space_m;
    float avail = ImGui::GetContentRegionAvail().x;
    // Example: a 200-pixel label and a gap of 10 need 380 pixels. With 900 available, half is 445,
    // so two columns are used.
    float needed = ImGui::CalcTextSize("Affine background smoothing").x + 150.0f + 3.0f * gap;
    float half = (avail - gap) * 0.5f;
    settings_two_columns = half >= needed;
    float col_w = settings_two_columns ? half : avail;
    bool display_long = display_page_is_long ? display_page_is_long(m) : false;
    bool audio_long = audio_page_is_long ? audio_page_is_long(m) : false;
    // On psx, hotkeys moves into the right-column stack instead of being drawn full width after
    // both columns.
    bool psx = std::strcmp(platform_id(m), "psx") == 0;

    const SettingsPage* video = find_page(ids, "video", m);
    const SettingsPage* audio = find_page(ids, "audio", m);
    const SettingsPage* hotkeys = find_page(ids, "hotkeys", m);

    transparent_child_bg();
    float top_y = ImGui::GetCursorPosY();
    float left_x = ImGui::GetCursorPosX();
    float left_bottom = top_y, right_bottom = top_y;

    // In two columns a short video page gets a fixed 240-pixel child so both columns start level.
    // A long page, or a single column, sizes to its content.
    if (settings_two_columns && !display_long) {
        ImGui::BeginChild("set_l", ImVec2(col_w, 240.0f), false);
        draw_row(video, m, t);
        ImGui::EndChild();
    } else {
        bool drawn = kui_begin_child_auto_y("set_l", col_w, false);
        if (drawn) draw_row(video, m, t);
        kui_end_child_auto_y("set_l", drawn);
    }
    // Converts the child's screen-space bottom into window-content coordinates (minus the window
    // position, plus the scroll) so it can be passed back to SetCursorPos.
    left_bottom = ImGui::GetItemRectMax().y - ImGui::GetWindowPos().y + ImGui::GetScrollY();
    if (settings_two_columns) {
        ImGui::SameLine(0, gap);
    } else {
        ImGui::SetCursorPosX(left_x);
        // In a single column the cursor returns to the left edge. The dummy adds the gap less the
        // item spacing ImGui inserts anyway, so the vertical space equals gap.
        ImGui::Dummy(ImVec2(0, gap - ImGui::GetStyle().ItemSpacing.y));
    }
    // This is remembered so every extra page in the right column lines up under audio.
    float right_x = ImGui::GetCursorPosX();
    if (settings_two_columns && !audio_long) {
        ImGui::BeginChild("set_r", ImVec2(col_w, 240.0f), false);
        draw_row(audio, m, t);
        ImGui::EndChild();
    } else {
        bool drawn = kui_begin_child_auto_y("set_r", col_w, false);
        if (drawn) draw_row(audio, m, t);
        kui_end_child_auto_y("set_r", drawn);
    }
    right_bottom = ImGui::GetItemRectMax().y - ImGui::GetWindowPos().y + ImGui::GetScrollY();

    // Extra pages are placed absolutely, one under another, below the right column's current
    // bottom.
    bool extra = false;
    if (ids) {
        for (const char* const* p = ids; *p; ++p) {
            bool is_hotkeys = std::strcmp(*p, "hotkeys") == 0;
            // video and audio are already drawn, and hotkeys is only taken here on psx.
            if (std::strcmp(*p, "video") == 0 || std::strcmp(*p, "audio") == 0 || (is_hotkeys && !psx)) continue;
            const SettingsPage* row = find_page(ids, *p, m);
            // Only column 1 rows go into the right column, and hotkeys is let through whatever its
            // column.
            if (!row || (row->column != 1 && !is_hotkeys)) continue;
            ImGui::SetCursorPos(ImVec2(right_x, right_bottom + gap));
            char id[64];
            // Each extra page gets its own child id, such as set_r_system, so ImGui keeps their
            // auto sizes apart.
            std::snprintf(id, sizeof id, "set_r_%s", row->id);
            bool drawn = kui_begin_child_auto_y(id, col_w, false);
            if (drawn) draw_row(row, m, t);
            kui_end_child_auto_y(id, drawn);
            right_bottom = ImGui::GetItemRectMax().y - ImGui::GetWindowPos().y + ImGui::GetScrollY();
            extra = true;
        }
    }
    // After absolute placement the cursor is moved below the taller column, so the next item
    // overlaps neither.
    if (extra) {
        float bottom = left_bottom > right_bottom ? left_bottom : right_bottom;
        ImGui::SetCursorPos(ImVec2(left_x, bottom + gap));
    }
    if (!psx && hotkeys) draw_row(hotkeys, m, t);
    ImGui::PopStyleColor();
}

// Draws the controller_config page only when the profile's controller_pages list names it and it
// is visible.
void draw_controller_config_screen(LauncherModel* m, const LauncherTheme& t) {
    if (!m || !m->platform_profile) return;
    draw_row(find_page(m->platform_profile->controller_pages, "controller_config", m), m, t);
}

namespace {

// The main viewport width, truncated to int, is the width draw_home_tab compares against its
// breakpoint.
void home_screen(LauncherModel* m, const LauncherTheme& t) {
    draw_home_tab(m, t, int(ImGui::GetMainViewport()->Size.x));
}

void settings_screen(LauncherModel* m, const LauncherTheme& t) { draw_settings_tab(m, t); }

void page_modals(LauncherModel* m, const LauncherTheme& t) {
    // The other half's modals are drawn only when that code is linked.
    if (draw_screens_extra_modals) draw_screens_extra_modals(m, t);
}

}  // namespace

void init_screen_statics() {
    // The browser state and the preset list are created on first use and
    // live for the process; touching them here makes that happen before main.
    builtin_picker_state();
    (void)scan_shader_presets;
}

// Registers screens 0 and 1 unconditionally and screen 2 only when the controller configuration
// page is linked. It then registers the modal hook and runs the other half's installer last.
void launcher_install_pages() {
    init_screen_statics();
    launcher_register_screen(0, home_screen);
    launcher_register_screen(1, settings_screen);
    if (draw_controller_config_page) launcher_register_screen(2, draw_controller_config_screen);
    launcher_register_modals(page_modals);
    if (launcher_install_screens2) launcher_install_screens2();
}

// Pulled in by the link options of the screens library, so the pages are
// installed before main in every program that links it.
extern "C" int launcher_pages_anchor;
// Defining this symbol here means a reference to it pulls this object file, and the
// g_install_pages object with it, into the link.
int launcher_pages_anchor = 0;

namespace {
// Its constructor runs during static initialisation, so the screens are registered before main.
// Its order relative to static objects in other files is not fixed.
struct InstallPages {
    InstallPages() { launcher_install_pages(); }
} g_install_pages;
}  // namespace
