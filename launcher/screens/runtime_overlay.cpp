// A Dear ImGui front end for the runtime settings menu, for hosts that draw
// their own frames with Dear ImGui. It changes the menu only through the
// menu operations; the items and their effects are the host's.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "runtime_menu.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

struct OverlayPalette {
    ImVec4 window, child, border, text, disabled, header, header_hovered, header_active, button, button_hovered,
        button_active;
    ImVec4 label, value, selected_value, help, title;
};

ImVec4 rgb(int r, int g, int b, float a = 1.0f) { return ImVec4(r / 255.0f, g / 255.0f, b / 255.0f, a); }

// One palette per console family; each keeps the same roles.
OverlayPalette palette_for(int index) {
    struct Base {
        int bg[3], accent[3];
    };
    static const Base bases[9] = {
        {{18, 20, 28}, {120, 150, 255}},   // default
        {{16, 18, 30}, {90, 140, 255}},    // ps*
        {{26, 18, 44}, {170, 120, 255}},   // gba
        {{20, 30, 24}, {120, 210, 140}},   // gbc
        {{24, 30, 20}, {160, 200, 90}},    // other gb*
        {{10, 16, 28}, {40, 160, 230}},    // ge*
        {{26, 26, 30}, {230, 230, 240}},   // nds
        {{30, 14, 16}, {60, 200, 110}},    // n64
        {{30, 16, 16}, {220, 60, 60}},     // nes
    };
    // Out-of-range indices fall back to the default entry, so any int is accepted.
    const Base& b = bases[(index >= 0 && index < 9) ? index : 0];
    // Blends linearly from the background to the accent, truncating each channel. For the default
    // entry, mix(0.35) gives red 18 + 102 * 0.35 = 53.7, which becomes 53, and the whole colour
    // comes out as (53, 65, 107).
    auto mix = [&](float t) {
        return rgb(int(b.bg[0] + (b.accent[0] - b.bg[0]) * t), int(b.bg[1] + (b.accent[1] - b.bg[1]) * t),
                   int(b.bg[2] + (b.accent[2] - b.bg[2]) * t));
    };
    OverlayPalette p;
    p.window = rgb(b.bg[0], b.bg[1], b.bg[2]);
    // The child panel is the window background lifted by 6, 6 and 8, so inner panels read slightly
    // lighter than the window.
    p.child = rgb(b.bg[0] + 6, b.bg[1] + 6, b.bg[2] + 8);
    p.border = mix(0.35f);
    p.text = rgb(232, 236, 244);
    p.disabled = rgb(140, 146, 160);
    p.header = mix(0.30f);
    p.header_hovered = mix(0.45f);
    p.header_active = mix(0.60f);
    p.button = mix(0.25f);
    p.button_hovered = mix(0.45f);
    p.button_active = mix(0.65f);
    p.label = rgb(220, 224, 232);
    p.value = rgb(180, 188, 204);
    // The selected value and the title share the pure accent colour. Every other role is either a
    // fixed neutral or a blend.
    p.selected_value = rgb(b.accent[0], b.accent[1], b.accent[2]);
    p.help = rgb(150, 156, 170);
    p.title = rgb(b.accent[0], b.accent[1], b.accent[2]);
    return p;
}

// Holds the layout sizes in pixels plus a text scale. draw_runtime_overlay pushes them into the
// ImGui style and passes the row and step sizes on to draw_runtime_overlay_items.
struct OverlayMetrics {
    float row, padding, spacing, window_rounding, rounding, margin, max_w, max_h, section_w, step_w, step_gap,
        step_h, editor_w, scrollbar, font_scale;
};

OverlayMetrics metrics_for(bool touch, ImVec2 display, float window_w) {
    // Fixed desktop sizes. The step height follows the current frame height and the scrollbar
    // keeps the current style size, so only touch layouts rescale them.
    OverlayMetrics m{44, 24, 8, 14, 6, 48, 780, 680, 190, 38, 6, ImGui::GetFrameHeight(), 200,
                     ImGui::GetStyle().ScrollbarSize, 1.0f};
    if (!touch) return m;
    float small = std::min(display.x, display.y);
    // The touch row height tracks the shorter display side, held to 92 to 124 pixels. Every other
    // size then scales by k = base / 44. On 1920x1080, small = 1080, so 1080 * 0.085 = 91.8 clamps
    // to 92, k is about 2.09, and the padding becomes about 50.
    float base = std::clamp(small * 0.085f, 92.0f, 124.0f);
    float k = base / 44.0f;
    m.row = 44 * k;
    m.padding = 24 * k;
    m.spacing = 8 * k;
    m.window_rounding = 14 * k;
    m.rounding = 6 * k;
    m.margin = std::max(40.0f, small * 0.05f);
    // On touch, the window may grow to the full display, leaving only the margin as the limit.
    m.max_w = display.x;
    m.max_h = display.y;
    // The section column is a fifth of the window width, kept between 280 and 520. This is why the
    // caller runs this function a second time with the real window width.
    m.section_w = std::clamp(window_w * 0.2f, 280.0f, 520.0f);
    m.step_w = std::max(0.9f * m.row, 76.0f);
    m.step_gap = 12;
    m.step_h = std::max(0.72f * m.row, ImGui::GetFrameHeight());
    m.scrollbar = std::max(1.5f * m.padding, 30.0f);
    float text_px = std::clamp(small * 0.036f, 34.0f, 48.0f);
    // Aims the text at 3.6% of the shorter side, held to 34 to 48 pixels, and turns that into a
    // scale of the current font size. The scale never shrinks text below 1x or goes past 4x.
    m.font_scale = std::clamp(text_px / ImGui::GetFontSize(), 1.0f, 4.0f);
    return m;
}

}  // namespace

// Maps a platform id, ignoring case, to an entry of palette_for. A null or unmatched id gives 0.
// The order matters: "gba" and "gbc" are tested before the "gb" prefix, so "gbc" gives 3 while
// "gb" or "gbp" gives 4.
int runtime_overlay_palette_index(const char* platform_id) {
    if (!platform_id) return 0;
    if (!strncasecmp(platform_id, "ps", 2)) return 1;
    if (!strcasecmp(platform_id, "gba")) return 2;
    if (!strcasecmp(platform_id, "gbc")) return 3;
    if (!strncasecmp(platform_id, "gb", 2)) return 4;
    if (!strncasecmp(platform_id, "ge", 2)) return 5;
    if (!strcasecmp(platform_id, "nds")) return 6;
    if (!strcasecmp(platform_id, "n64")) return 7;
    if (!strcasecmp(platform_id, "nes")) return 8;
    return 0;
}

// Fills out with the text shown on the right of a row. It always clears out first when out is
// usable, so callers get an empty string if the menu or item is null.
void runtime_overlay_value_text(const RuntimeMenu* menu, const RuntimeMenuItem* item, char* out, size_t size) {
    if (!out || !size) return;
    out[0] = '\0';
    if (!menu || !item) return;
    if (item->type == KUI_ITEM_ACTION) {
        s2::copy(out, size, "OPEN");
        return;
    }
    if (item->type == KUI_ITEM_TEXT) {
        kui_menu_item_text(menu, item, out, size);
        if (!out[0]) s2::copy(out, size, "(not set)");
        return;
    }
    int32_t value = 0;
    // A failed value read shows "Unavailable" rather than a stale or zero value.
    if (!kui_menu_item_value(menu, item, &value)) {
        s2::copy(out, size, "Unavailable");
        return;
    }
    if (item->type == KUI_ITEM_BOOL) {
        s2::copy(out, size, value ? "On" : "Off");
    } else if (item->type == KUI_ITEM_CHOICE && item->choice_labels) {
        // Finds the label index. With a value table, it takes the position of the first equal
        // entry. Without one, the value is an offset from min: with min 1 and value 3, pos is 2,
        // so choice_labels[2] is shown. A value with no match, or outside choice_count, gives
        // "Unavailable".
        int64_t pos = -1;
        if (item->choice_values) {
            for (uint64_t i = 0; i < item->choice_count; ++i)
                if (item->choice_values[i] == value) {
                    pos = int64_t(i);
                    break;
                }
        } else {
            pos = int64_t(value) - item->min;
        }
        const char* label = (pos >= 0 && uint64_t(pos) < item->choice_count) ? item->choice_labels[pos] : nullptr;
        s2::copy(out, size, label ? label : "Unavailable");
    } else if (item->id && !std::strcmp(item->id, "input.gyro_sensitivity")) {
        // This one item stores hundredths, so 150 is shown as "1.50x".
        std::snprintf(out, size, "%.2fx", value / 100.0);
    } else {
        std::snprintf(out, size, "%d", value);
    }
}

// Draws every item of the section under menu->section_cursor as one row each, and writes the
// cursor, the edit state and the values back into menu through the kui_menu_* calls. It must be
// called inside an open ImGui window.
void draw_runtime_overlay_items(RuntimeMenu* menu, float row_h, float step_w, float step_gap, float step_h,
                                float editor_w, int palette, bool touch) {
    OverlayPalette pal = palette_for(palette);
    uint64_t section = menu->section_cursor;
    uint64_t n = kui_menu_section_size(menu, section);
    for (uint64_t i = 0; i < n; ++i) {
        const RuntimeMenuItem* item = kui_menu_section_item(menu, section, i);
        if (!item) continue;
        // Row indices keep the "##setting", "##edit" and button IDs distinct between rows.
        ImGui::PushID(int(i));
        bool visible = kui_menu_item_visible(menu, item) != 0;
        bool has_help = item->help && *item->help;
        // A non-empty help string adds one text line under the label, so the row grows by one line
        // height. With a 44-pixel row and a 16-pixel line, it is 60 pixels tall.
        float h = row_h + (has_help ? ImGui::GetTextLineHeight() : 0.0f);
        bool selected = menu->in_section && menu->item_cursor == i;
        ImVec2 start = ImGui::GetCursorScreenPos();
        float width = ImGui::GetContentRegionAvail().x;
        ImGui::BeginDisabled(!visible);
        ImGuiSelectableFlags flags =
            (item->type == KUI_ITEM_RANGE || item->type == KUI_ITEM_TEXT) ? ImGuiSelectableFlags_AllowItemOverlap : 0;
        if (ImGui::Selectable("##setting", selected, flags, ImVec2(0, h))) {
            menu->item_cursor = i;
            menu->in_section = 1;
            // Clicking a non-range row steps it forward by one. Range rows change only through
            // their own minus and plus buttons.
            if (item->type != KUI_ITEM_RANGE) kui_menu_adjust(menu, +1, 1, 0);
        }
        // Hovering moves the keyboard cursor too, so mouse and pad selection never disagree.
        if (ImGui::IsItemHovered()) {
            menu->item_cursor = i;
            menu->in_section = 1;
        }
        ImGui::EndDisabled();
        // The label, help and value are painted straight onto the draw list at the remembered row
        // origin. They take no layout space of their own.
        ImDrawList* dl = ImGui::GetWindowDrawList();
        ImVec4 label_col = pal.label;
        if (!visible) label_col.w *= 0.65f;
        float text_y = start.y + (row_h - ImGui::GetTextLineHeight()) * 0.5f;
        dl->AddText(ImVec2(start.x + 8, text_y), ImGui::GetColorU32(label_col), item->label ? item->label : "");
        if (has_help) dl->AddText(ImVec2(start.x + 8, text_y + ImGui::GetTextLineHeight()), ImGui::GetColorU32(pal.help), item->help);
        float right = start.x + width - 8;
        bool range = item->type == KUI_ITEM_RANGE && visible;
        // Leaves room at the right edge for the two step buttons, their gap and 8 pixels, so a
        // range value sits left of the buttons.
        if (range) right -= 2 * step_w + step_gap + 8;
        bool editing = item->type == KUI_ITEM_TEXT && menu->editing_text && selected;
        if (editing) {
            // The touch layout sizes the editor by the row it sits in.
            if (touch) editor_w = std::clamp(width * 0.42f, 240.0f, 520.0f);
            ImGui::SetCursorScreenPos(ImVec2(start.x + width - editor_w - 8, start.y + (row_h - ImGui::GetFrameHeight()) * 0.5f));
            ImGui::SetNextItemWidth(editor_w);
            // Puts keyboard focus on the field on the frame it appears. It is skipped while any
            // widget is active, so focus is not pulled away again on later frames.
            if (!ImGui::IsAnyItemActive()) ImGui::SetKeyboardFocusHere();
            bool enter = ImGui::InputText("##edit", menu->edit_buffer, sizeof menu->edit_buffer,
                                          ImGuiInputTextFlags_EnterReturnsTrue | ImGuiInputTextFlags_AutoSelectAll);
            // Only Enter commits the buffer. Escape, or the field losing activation, just leaves
            // edit mode, and the stored text is untouched.
            if (enter) {
                kui_menu_set_item_text(menu, item, menu->edit_buffer);
                menu->editing_text = 0;
            } else if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape)) || ImGui::IsItemDeactivated()) {
                menu->editing_text = 0;
            }
        } else {
            char value[160];
            runtime_overlay_value_text(menu, item, value, sizeof value);
            float w = ImGui::CalcTextSize(value).x;
            dl->AddText(ImVec2(right - w, text_y), ImGui::GetColorU32(selected && visible ? pal.selected_value : pal.value),
                        value);
        }
        if (range) {
            float y = start.y + (row_h - step_h) * 0.5f;
            ImGui::SetCursorScreenPos(ImVec2(start.x + width - 2 * step_w - step_gap, y));
            if (ImGui::Button("-", ImVec2(step_w, step_h))) {
                menu->item_cursor = i;
                menu->in_section = 1;
                kui_menu_adjust(menu, -1, 1, 0);
            }
            ImGui::SameLine(0.0f, step_gap);
            if (ImGui::Button("+", ImVec2(step_w, step_h))) {
                menu->item_cursor = i;
                menu->in_section = 1;
                kui_menu_adjust(menu, +1, 1, 0);
            }
        }
        // Moves the cursor explicitly past the row, because the painted text and the overlapped
        // widgets do not advance it consistently. The zero-size Dummy makes ImGui register the new
        // position.
        ImGui::SetCursorScreenPos(ImVec2(start.x, start.y + h + ImGui::GetStyle().ItemSpacing.y));
        ImGui::Dummy(ImVec2(0, 0));
        ImGui::PopID();
    }
}

// Draws the whole menu as a centred, fixed window over a dimming rectangle, every frame while
// menu->open is set. It returns early without a context or with an empty display.
void draw_runtime_overlay(RuntimeMenu* menu) {
    if (!menu || !menu->open || !ImGui::GetCurrentContext()) return;
    ImVec2 display = ImGui::GetIO().DisplaySize;
    if (display.x <= 0 || display.y <= 0) return;
    // Bit 0 of layout_flags selects the touch layout.
    bool touch = (menu->config.layout_flags & 1u) != 0;
    int pal_index = runtime_overlay_palette_index(menu->config.platform_id);
    OverlayPalette pal = palette_for(pal_index);
    ImGui::GetBackgroundDrawList()->AddRectFilled(
        ImVec2(0, 0), display, IM_COL32(0, 0, 0, int(std::lround(255.0f * std::clamp(menu->backdrop_opacity, 0.0f, 1.0f)))));

    // The metrics are computed twice. The first pass uses the display width only to get the margin
    // and size limits. The second uses the resulting window width, because the section column
    // width depends on it. On desktop with a 1280-wide display, w = min(1280 - 96, 780) = 780.
    OverlayMetrics pre = metrics_for(touch, display, display.x);
    float w = std::min(display.x - 2 * pre.margin, pre.max_w);
    float h = std::min(display.y - 2 * pre.margin, pre.max_h);
    OverlayMetrics mx = metrics_for(touch, display, w);
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.5f), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(w, h), ImGuiCond_Always);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, mx.window_rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_ChildRounding, mx.rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_FrameRounding, mx.rounding);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(mx.padding, mx.padding));
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(mx.spacing, mx.spacing));
    ImGui::PushStyleVar(ImGuiStyleVar_ScrollbarSize, mx.scrollbar);
    ImGui::PushStyleVar(ImGuiStyleVar_GrabMinSize, touch ? mx.scrollbar : ImGui::GetStyle().GrabMinSize);
    float opacity = std::clamp(menu->panel_opacity, 0.0f, 1.0f);
    ImVec4 window = pal.window, child = pal.child;
    // The panel opacity scales only the window and child backgrounds. Text and buttons stay
    // opaque.
    window.w = 0.98f * opacity;
    child.w = 0.96f * opacity;
    const ImVec4 colours[11] = {window, child, pal.border, pal.text, pal.disabled, pal.header, pal.header_hovered,
                                pal.header_active, pal.button, pal.button_hovered, pal.button_active};
    const ImGuiCol slots[11] = {ImGuiCol_WindowBg, ImGuiCol_ChildBg, ImGuiCol_Border, ImGuiCol_Text,
                                ImGuiCol_TextDisabled, ImGuiCol_Header, ImGuiCol_HeaderHovered, ImGuiCol_HeaderActive,
                                ImGuiCol_Button, ImGuiCol_ButtonHovered, ImGuiCol_ButtonActive};
    // Eleven colours are pushed here and seven style variables above. They are popped after End,
    // outside the Begin test, so the stacks stay balanced even when the window is collapsed or
    // clipped.
    for (int i = 0; i < 11; ++i) ImGui::PushStyleColor(slots[i], colours[i]);
    ImGuiWindowFlags flags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                             ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoScrollbar |
                             ImGuiWindowFlags_NoSavedSettings;
    // ImGui's own navigation stays off except while a text item is being edited.
    if (!menu->editing_text) flags |= ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##kestrel-runtime-ui", nullptr, flags)) {
        if (touch) ImGui::SetWindowFontScale(mx.font_scale);
        const char* title = menu->config.title && *menu->config.title ? menu->config.title : "Settings";
        ImGui::PushStyleColor(ImGuiCol_Text, pal.title);
        ImGui::TextUnformatted(title);
        ImGui::PopStyleColor();
        if (menu->config.subtitle && *menu->config.subtitle) {
            float sw = ImGui::CalcTextSize(menu->config.subtitle).x;
            ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - sw);
            ImGui::TextDisabled("%s", menu->config.subtitle);
        }
        ImGui::Separator();
        float footer = ImGui::GetFrameHeightWithSpacing() + mx.spacing * 2;
        float body_h = ImGui::GetContentRegionAvail().y - footer;
        // Two columns need at least 640 pixels of window width on desktop or 900 on touch.
        // Narrower windows show the section list and the item list one at a time.
        bool two_columns = w >= (touch ? 900.0f : 640.0f);
        const char* section_name =
            (menu->sections && menu->section_cursor < menu->section_count) ? menu->sections[menu->section_cursor] : "";
        if (two_columns) {
            ImGui::BeginChild("##sections", ImVec2(mx.section_w, body_h), true);
            for (uint64_t s = 0; s < menu->section_count; ++s) {
                ImGui::PushID(int(s));
                // In the two-column layout, hovering a section switches to it as well as clicking
                // does. The item cursor resets to 0 only when the section actually changes.
                if (ImGui::Selectable(menu->sections[s] ? menu->sections[s] : "", menu->section_cursor == s) ||
                    ImGui::IsItemHovered())
                    if (menu->section_cursor != s) {
                        menu->section_cursor = s;
                        menu->item_cursor = 0;
                    }
                ImGui::PopID();
            }
            ImGui::EndChild();
            ImGui::SameLine();
            ImGui::BeginChild("##items", ImVec2(0, body_h), true);
            ImGui::PushStyleColor(ImGuiCol_Text, pal.title);
            ImGui::TextUnformatted(section_name ? section_name : "");
            ImGui::PopStyleColor();
            ImGui::Separator();
            draw_runtime_overlay_items(menu, mx.row, mx.step_w, mx.step_gap, mx.step_h, mx.editor_w, pal_index, touch);
            ImGui::EndChild();
        } else {
            ImGui::BeginChild("##content", ImVec2(0, body_h), true);
            // In the one-column layout, in_section decides which list is shown. Hovering only
            // moves the section cursor, and a click enters the section through
            // kui_menu_enter_section.
            if (menu->in_section) {
                if (ImGui::SmallButton("< Back")) kui_menu_leave_section(menu);
                ImGui::SameLine();
                ImGui::TextUnformatted(section_name ? section_name : "");
                ImGui::Separator();
                draw_runtime_overlay_items(menu, mx.row, mx.step_w, mx.step_gap, mx.step_h, mx.editor_w, pal_index, touch);
            } else {
                for (uint64_t s = 0; s < menu->section_count; ++s) {
                    ImGui::PushID(int(s));
                    bool clicked = ImGui::Selectable(menu->sections[s] ? menu->sections[s] : "", menu->section_cursor == s);
                    if (ImGui::IsItemHovered()) menu->section_cursor = s;
                    if (clicked) kui_menu_enter_section(menu, s);
                    ImGui::PopID();
                }
            }
            ImGui::EndChild();
        }
        ImGui::Separator();
        if (touch) {
            ImGui::TextDisabled("%s", "Tap a section or setting");
        } else {
            const char* sel = menu->config.accept_label && *menu->config.accept_label ? menu->config.accept_label : "Select";
            const char* back = menu->config.back_label && *menu->config.back_label ? menu->config.back_label : "Back";
            ImGui::TextDisabled("%s  Select    %s  Back    D-pad / Arrows  Navigate", sel, back);
        }
        // The toast counts down one per drawn frame and vanishes when it reaches 0.
        if (menu->toast_frames > 0) {
            ImGui::SameLine();
            ImGui::PushStyleColor(ImGuiCol_Text, pal.title);
            ImGui::TextUnformatted(menu->toast_text);
            ImGui::PopStyleColor();
            menu->toast_frames -= 1;
        }
        // Resume is right-aligned on the footer line at its natural width, widened to 320 pixels
        // on touch.
        float bw = ImGui::CalcTextSize("Resume").x + 2 * ImGui::GetStyle().FramePadding.x;
        if (touch && bw < 320.0f) bw = 320.0f;
        ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - bw);
        if (ImGui::Button("Resume", ImVec2(bw, 0))) kui_menu_close(menu);
    }
    ImGui::End();
    ImGui::PopStyleColor(11);
    ImGui::PopStyleVar(7);
}
