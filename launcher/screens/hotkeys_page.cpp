// Small settings pages of other consoles' hosts: hotkey chords, multitap and
// stylus switches, the online name and the solar sensor.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "imgui_compat.h"
#include "launcher_model.h"
#include "screen_pages.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

// Draws four small settings pages from a LauncherModel: hotkey bindings, input switches, the
// online player name and the solar sensor. Each page opens an auto-height child with
// kui_begin_child_auto_y. It closes that child with kui_end_child_auto_y under the same id,
// passing back the flag the begin call returned. Changes go through model_* calls, except the
// player name, which ImGui edits in place in m->settings.online_name. The solar page keeps its
// text drafts and editing flags in the file-level solar_edit, so a draft lasts across frames until
// it is saved or cancelled.
struct SolarEdit {
    // Draft of the postal code while its row is in edit mode; its full size, terminator included,
    // is what InputText and s2::copy are given.
    char postal[16];
    // True while the postal row shows its input field and Save/Cancel instead of the stored value
    // and Edit.
    bool postal_editing;
    char country[8];
    bool country_editing;
};
// Zero-initialised, so both rows start in view mode with empty drafts; this one instance is shared
// by every frame and every model drawn.
SolarEdit solar_edit{};

// Moves the cursor so a control of the given width ends at the region's right
// edge (never back over what the line already holds).
void at_right_edge(float width) {
    // The window's screen x plus the content region's right bound gives the right edge in screen
    // space, and subtracting width gives where the control must start. Example: window at x=100,
    // region max 600 and width 78 give x=622.
    float x = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x - width;
    // Only ever moves the cursor forward; if the line already reaches past x, the control follows
    // what is there rather than overlapping it.
    if (ImGui::GetCursorScreenPos().x < x) ImGui::SetCursorScreenPos(ImVec2(x, ImGui::GetCursorScreenPos().y));
}

// One text setting of the solar page: the value with "Edit", or the field
// with "Save" and "Cancel" while it is being edited.
void solar_text_row(LauncherModel* m, const LauncherTheme& t, const char* label, const char* value, const char* empty,
                    bool empty_dim, char* buffer, size_t size, bool* editing, const char* field_id, const char* suffix,
                    float min_width, void (*store)(LauncherModel*, const char*)) {
    ImGui::Dummy(ImVec2(0, 4));
    ImGui::AlignTextToFramePadding();
    s2::text_in(t.text_dim, launcher_text(label));
    ImGui::SameLine(0.0f, t.space_m);
    // Button ids are the translated word plus suffix, so the two rows need different suffixes to
    // keep their Save/Cancel/Edit buttons apart; the country row passes "##cc", which changes the
    // id but not the visible label. snprintf cuts any combination longer than 31 bytes.
    char save_id[32], cancel_id[32], edit_id[32];
    std::snprintf(save_id, sizeof save_id, "%s%s", launcher_text("Save"), suffix);
    std::snprintf(cancel_id, sizeof cancel_id, "%s%s", launcher_text("Cancel"), suffix);
    std::snprintf(edit_id, sizeof edit_id, "%s%s", launcher_text("Edit"), suffix);
    if (*editing) {
        // Leaves room for two 78-pixel buttons and the two gaps before them: 156 plus 2*space_s.
        // Example: 500 available with space_s 4 gives 336; anything below min_width is raised to
        // min_width.
        float w = ImGui::GetContentRegionAvail().x - 156.0f - 2.0f * t.space_s;
        ImGui::SetNextItemWidth(w < min_width ? min_width : w);
        // With EnterReturnsTrue, pressing Enter in the field acts the same as Save.
        bool enter = ImGui::InputText(field_id, buffer, size, ImGuiInputTextFlags_EnterReturnsTrue);
        ImGui::SameLine(0.0f, t.space_s);
        bool save = ImGui::Button(save_id, ImVec2(78.0f, 28.0f));
        ImGui::SameLine(0.0f, t.space_s);
        bool cancel = ImGui::Button(cancel_id, ImVec2(78.0f, 28.0f));
        // Enter or Save hands the draft to store and leaves edit mode; Cancel leaves edit mode
        // without storing. The draft keeps its text either way, and the next Edit overwrites it.
        if (enter || save) {
            store(m, buffer);
            *editing = false;
        } else if (cancel) {
            *editing = false;
        }
        // Returns so the read-only value and the Edit button are not drawn in the same frame as
        // the field.
        return;
    }
    // A null or empty value shows the translated empty text instead, dimmed when empty_dim is set.
    if (value && *value) s2::text_in(t.text, value);
    else s2::text_in(empty_dim ? t.text_dim : t.text, launcher_text(empty));
    ImGui::SameLine();
    // Pins the Edit button's 78 pixels to the right edge, after the value text.
    at_right_edge(78.0f);
    if (ImGui::Button(edit_id, ImVec2(78.0f, 28.0f))) {
        // Edit seeds the draft from the stored value, so editing starts from what is saved.
        s2::copy(buffer, size, value);
        *editing = true;
    }
}

}  // namespace

// Returns one bit per hotkey index that the page should list. It starts from the profile's
// hotkey_mask, or from 0x7FF (the low eleven bits) when there is no model or profile. An offered
// solar sensor adds bits 11 to 13 and the open-launcher hotkey adds bit 16. The final AND drops
// every bit at or above LAUNCHER_HOTKEY_COUNT.
uint32_t hotkeys_offered_mask(const LauncherModel* m) {
    uint32_t mask = (m && m->platform_profile) ? m->platform_profile->hotkey_mask : 0x7FFu;
    if (m && m->solar_offered) mask |= (1u << 11) | (1u << 12) | (1u << 13);
    if (m && m->open_launcher_hotkey_offered) mask |= 1u << 16;
    return mask & ((1u << LAUNCHER_HOTKEY_COUNT) - 1u);
}

void draw_hotkeys_page(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    bool fit_drawn = kui_begin_child_auto_y("hotkeys", 0.0f, true, ImGuiWindowFlags_NoScrollWithMouse);
    draw_section_heading(launcher_text("HOTKEYS"));
    uint32_t mask = hotkeys_offered_mask(m);
    // First pass measures the widest offered label so that every binding button starts at the same
    // offset in its cell.
    float label_w = 0.0f;
    for (int i = 0; i < LAUNCHER_HOTKEY_COUNT; ++i)
        if (mask & (1u << i)) {
            float w = ImGui::CalcTextSize(launcher_text(model_hotkey_name(i))).x;
            if (w > label_w) label_w = w;
        }
    // One column per 280 pixels of width, clamped to 1..3. Example: 700 pixels gives floor(2.5) =
    // 2 columns, and 200 pixels gives 0, raised to 1.
    int columns = int(std::floor(ImGui::GetContentRegionAvail().x / 280.0f));
    columns = columns < 1 ? 1 : (columns > 3 ? 3 : columns);
    // An empty mask skips the table; EndTable is only reached when BeginTable returned true.
    if (mask && ImGui::BeginTable("hk", columns)) {
        for (int i = 0; i < LAUNCHER_HOTKEY_COUNT; ++i) {
            if (!(mask & (1u << i))) continue;
            ImGui::TableNextColumn();
            // Every button below ends its label in the same "###hk" id, so PushID(i) is what keeps
            // the buttons of different hotkeys apart.
            ImGui::PushID(i);
            float start = ImGui::GetCursorPosX();
            ImGui::AlignTextToFramePadding();
            s2::text_in(t.text_dim, launcher_text(model_hotkey_name(i)));
            ImGui::SameLine();
            // Places the button at label_w+16 from the cell's start rather than right after its
            // own label, which lines the buttons up down the column.
            ImGui::SetCursorPosX(start + label_w + 16.0f);
            // Only the hotkey whose index is being captured shows the prompt text and the accent
            // colour; pressing any button starts capture for that index through the model.
            bool waiting = m->hotkey_capture && m->hotkey_index == i;
            const char* text = waiting ? launcher_text("[ press... ]")
                                       : (m->hotkey_text[i][0] ? m->hotkey_text[i] : launcher_text("(unbound)"));
            char label[96];
            // The "###hk" suffix fixes the id, so the label can switch between the prompt, the
            // bound text and "(unbound)" while ImGui keeps treating it as the same button.
            std::snprintf(label, sizeof label, "%s###hk", text);
            // Push and pop use the same waiting value computed once above, so the style stack
            // stays balanced.
            if (waiting) ImGui::PushStyleColor(ImGuiCol_Button, s2::col(t.accent));
            if (ImGui::Button(label, ImVec2(130.0f, 0.0f))) model_begin_hotkey_capture(m, i);
            if (waiting) ImGui::PopStyleColor();
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    kui_end_child_auto_y("hotkeys", fit_drawn);
}

// True when at least one of the three switches drawn by draw_input_page is offered; a null model
// gives false.
bool input_page_visible(LauncherModel* m) {
    return m && (model_multitap_offered(m) || model_multitap_analog_offered(m) || model_stylus_offered(m));
}

void draw_input_page(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    bool fit_drawn = kui_begin_child_auto_y("input", 0.0f, true, ImGuiWindowFlags_NoScrollWithMouse);
    draw_section_heading(launcher_text("INPUT"));
    bool first = true;
    // Adds space before every shown checkbox except the first, so options that are not offered
    // leave no gap behind.
    auto gap = [&]() {
        if (!first) ImGui::Dummy(ImVec2(0, t.space_s));
        first = false;
    };
    // Applies to the last item drawn, so it is called right after each checkbox; it waits for
    // kui_item_hovered_delayed and wraps at 320 pixels.
    auto wrapped_tip = [](const char* text) {
        if (!kui_item_hovered_delayed()) return;
        ImGui::BeginTooltip();
        ImGui::PushTextWrapPos(320.0f);
        ImGui::TextUnformatted(launcher_text(text));
        ImGui::PopTextWrapPos();
        ImGui::EndTooltip();
    };
    if (model_multitap_offered(m)) {
        gap();
        // The checkbox edits a local copy, and the model is changed only through its toggle when
        // the copy differs, so the model alone holds the state.
        bool on = model_multitap_on(m);
        ImGui::Checkbox(launcher_text("Multitap"), &on);
        if (on != model_multitap_on(m)) model_toggle_multitap(m);
        wrapped_tip("Enable SCPH-1070 multitap for 3+ player seats. Off limits Play Local to two native controller "
                    "ports. Netplay lobbies with 3 or more players always use multitap.");
    }
    if (model_multitap_analog_offered(m)) {
        gap();
        bool on = model_multitap_analog_on(m);
        ImGui::Checkbox(launcher_text("Multitap analog (hack)"), &on);
        if (on != model_multitap_analog_on(m)) model_toggle_multitap_analog(m);
        wrapped_tip("Allow DualShock sticks on multitap tap seats (not faithful — many titles expect digital taps). "
                    "Saved to game.toml / settings. Netplay hosts can enforce this for the lobby.");
    }
    if (model_stylus_offered(m)) {
        gap();
        bool on = model_virtual_stylus_on(m);
        ImGui::Checkbox(launcher_text("Virtual Stylus"), &on);
        if (on != model_virtual_stylus_on(m)) model_toggle_virtual_stylus(m);
    }
    kui_end_child_auto_y("input", fit_drawn);
}

void draw_identity_page(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    bool fit_drawn = kui_begin_child_auto_y("identity", 0.0f, true, ImGuiWindowFlags_NoScrollWithMouse);
    draw_section_heading(launcher_text("ONLINE"));
    ImGui::TextUnformatted(launcher_text("Player name"));
    ImGui::SetNextItemWidth(-1.0f);
    // Writes straight into the settings buffer, bounded by its size; while the buffer is empty the
    // hint is shown instead.
    ImGui::InputTextWithHint("##identity_name", launcher_text("console default"), m->settings.online_name,
                             sizeof m->settings.online_name);
    if (ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", launcher_text("The name other players see online (the console nickname). Leave empty "
                                              "for the default."));
    // The optional note is translated and wrapped under the field in the dim colour.
    if (m->identity_note && m->identity_note[0]) {
        ImGui::Dummy(ImVec2(0, 4));
        s2::text_wrapped_in(t.text_dim, launcher_text(m->identity_note));
    }
    kui_end_child_auto_y("identity", fit_drawn);
}

void draw_solar_page(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    bool fit_drawn = kui_begin_child_auto_y("solar", 0.0f, true, ImGuiWindowFlags_NoScrollWithMouse);
    draw_section_heading(launcher_text("SOLAR SENSOR"));
    ImGui::AlignTextToFramePadding();
    s2::text_in(t.text_dim, launcher_text("Light source"));
    ImGui::SameLine();
    // Leaves room at the right edge for the two 96-pixel mode buttons and the space_s gap between
    // them.
    at_right_edge(2.0f * 96.0f + t.space_s);
    bool fixed = m->settings.solar_fixed != 0;
    // The check mark goes on the button of the current mode; the "###" ids keep each button's
    // identity fixed while its label changes.
    if (ImGui::Button(launcher_text(fixed ? "Live###live" : "Live ✓###live"), ImVec2(96.0f, 28.0f)))
        model_set_solar_fixed(m, 0);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", launcher_text("Read the current sunlight where you are."));
    ImGui::SameLine(0.0f, t.space_s);
    if (ImGui::Button(launcher_text(fixed ? "Fixed ✓###fixed" : "Fixed###fixed"), ImVec2(96.0f, 28.0f)))
        model_set_solar_fixed(m, 1);
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", launcher_text("Hold a chosen level. Makes no network request."));
    // Fixed mode shows only the level slider; live mode shows the postal code, country and
    // full-sun rows instead.
    if (m->settings.solar_fixed) {
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::AlignTextToFramePadding();
        s2::text_in(t.text_dim, launcher_text("Level"));
        ImGui::SameLine(0.0f, t.space_m);
        // The slider works on a copy, and model_set_solar_level is called only on a frame where it
        // changes, within 0..8.
        int level = m->settings.solar_level;
        at_right_edge(200.0f);
        ImGui::SetNextItemWidth(200.0f);
        if (ImGui::SliderInt("##solarlevel", &level, 0, 8, "%d / 8")) model_set_solar_level(m, level);
    } else {
        // The postal row uses an empty suffix, so its buttons' ids are the translated words alone;
        // an unset code shows its notice dimmed.
        solar_text_row(m, t, "Postal code", m->settings.solar_postal_code, "(not set — sensor stays dark)", true,
                       solar_edit.postal, sizeof solar_edit.postal, &solar_edit.postal_editing, "##solarzip", "", 80.0f,
                       model_set_solar_postal_code);
        // The "##cc" suffix keeps this row's buttons apart from the postal row's; an empty country
        // is shown as a dimmed "us".
        solar_text_row(m, t, "Country", m->settings.solar_country, "us", true, solar_edit.country,
                       sizeof solar_edit.country, &solar_edit.country_editing, "##solarcc", "##cc", 60.0f,
                       model_set_solar_country);
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::AlignTextToFramePadding();
        s2::text_in(t.text_dim, launcher_text("Full sun"));
        ImGui::SameLine(0.0f, t.space_m);
        // A stored value below 1 is shown as 900. It is written back only if the user moves the
        // slider, which runs from 300 to 1200.
        int full = m->settings.solar_full_sun < 1 ? 900 : m->settings.solar_full_sun;
        at_right_edge(200.0f);
        ImGui::SetNextItemWidth(200.0f);
        if (ImGui::SliderInt("##solarfullsun", &full, 300, 1200, "%d W/m²")) model_set_solar_full_sun(m, full);
        if (ImGui::IsItemHovered())
            ImGui::SetTooltip("%s", launcher_text("Irradiance that reads as a full gauge. Lower it in winter or at high "
                                                  "latitude."));
    }
    kui_end_child_auto_y("solar", fit_drawn);
}
