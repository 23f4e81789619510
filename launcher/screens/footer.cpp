// The strip under every screen with PLAY and the screen's extras.
#include <imgui.h>

#include <cstdio>
#include <string_view>

#include "imgui_compat.h"
#include "launcher_model.h"
#include "launcher_screens.h"
#include "netplay_service.h"
#include "rom_patch.h"

// Draws the strip at the foot of the launcher: a gradient rule, then either the netplay footer or
// the screen's left-side extras, a QUIT GAME or netplay entry, and the large PLAY/RESUME button.
// big_button draws that button by hand over an invisible ImGui button. disabled_reason picks the
// tooltip shown while PLAY is disabled. A click on PLAY opens the BIOS prompt, requests a launch
// (action_request 1), or moves to screen 4 when a patch is offered. The focus request flag is
// raised by the event loop and cleared after each frame.
extern bool g_launcher_focus_play_request;

namespace {

ImU32 rgba(const ThemeColor& c, float alpha_scale = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha_scale));
}

// Checks causes in a fixed order: BIOS, then missing media or a size text of "--", then an
// unverified disc (game_id state 0 or 3), then a running job. With none of these it still returns
// the generic select message. The result is either a static translated string or buf, so buf must
// live as long as the result is used.
const char* disabled_reason(const LauncherModel* m, char* buf, size_t cap) {
    const char* noun = m->media_noun ? m->media_noun : "ROM";
    if (m->bios_step && !m->bios_usable)
        return launcher_text("Select a valid BIOS first (or Use OpenBIOS when this build allows it).");
    if (!m->media_selected || std::string_view(m->media_size_text) == "--") {
        std::snprintf(buf, cap, launcher_text("Select a valid %s first"), noun);
        return buf;
    }
    if (m->platform_profile && m->platform_profile->is_disc_platform &&
        (m->game_id.state == 0 || m->game_id.state == 3)) {
        std::snprintf(buf, cap, launcher_text("Select a verified %s first"), noun);
        return buf;
    }
    if (m->job_running) return launcher_text("Wait for the current setup job to finish");
    std::snprintf(buf, cap, launcher_text("Select a valid %s first"), noun);
    return buf;
}

}  // namespace

// Returns true only when clicked and enabled. BeginDisabled and EndDisabled are both keyed on the
// same enabled value, so the ImGui disabled stack stays balanced.
bool big_button(const char* id, const char* label, bool enabled, bool play_icon, const ImVec2& size) {
    const LauncherTheme& t = *current_theme;
    if (!enabled) ImGui::BeginDisabled();
    ImVec2 pos = ImGui::GetCursorScreenPos();
    bool clicked = ImGui::InvisibleButton(id, size);
    bool hovered = ImGui::IsItemHovered();
    bool focused = ImGui::IsItemFocused();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 end(pos.x + size.x, pos.y + size.y);
    // A disabled button is drawn faded so it does not read as pressable.
    const float fade = enabled ? 1.0f : 0.45f;
    float base = (hovered && enabled) ? 0.16f : 0.10f;
    // Six glow rings spread outward 2 px apart, with the innermost the most opaque. With base
    // 0.10, n=1 gets alpha scale 6*0.10/6 = 0.10 at 2 px out, and n=6 gets 0.10/6 ≈ 0.017 at 12 px
    // out.
    for (int n = 6; n >= 1; --n) {
        float g = 2.0f * float(n);
        dl->AddRectFilled(ImVec2(pos.x - g, pos.y - g), ImVec2(end.x + g, end.y + g),
                          rgba(t.accent, float(7 - n) * base / 6.0f * fade), t.radius_s + g);
    }
    dl->AddRectFilled(pos, end, rgba(t.accent_dim, fade), t.radius_s);
    dl->PushClipRect(pos, end, true);
    dl->AddRectFilledMultiColor(ImVec2(pos.x + 1, pos.y + 1), ImVec2(end.x - 1, end.y - 1), rgba(t.accent, fade),
                                rgba(t.accent, fade), rgba(t.accent_dim, fade), rgba(t.accent_dim, fade));
    dl->PopClipRect();
    dl->AddRect(pos, end, rgba(t.accent, (hovered ? 0.9f : 0.5f) * fade), t.radius_s, 0, 1.0f);
    if (focused)
        dl->AddRect(ImVec2(pos.x - 2, pos.y - 2), ImVec2(end.x + 2, end.y + 2), rgba(t.focus), t.radius_s + 2, 0,
                    t.focus_width);
    ImVec2 ts = ImGui::CalcTextSize(label);
    float icon = play_icon ? 11.0f : 0.0f, gap = play_icon ? 10.0f : 0.0f;
    float total = icon + gap + ts.x;
    // Centres the icon, gap and label as one block. A 100 px label with the icon on a 210 px
    // button totals 121 px and starts at pos.x + (210-121)/2 = pos.x + 44.5.
    float x = pos.x + (size.x - total) * 0.5f;
    float cy = pos.y + size.y * 0.5f;
    ImU32 fg = rgba(t.on_accent, enabled ? 1.0f : 0.55f);
    if (play_icon) {
        float hh = 0.55f * 11.0f;
        dl->AddTriangleFilled(ImVec2(x, cy - hh), ImVec2(x, cy + hh), ImVec2(x + 11.0f, cy), fg);
    }
    dl->AddText(ImVec2(x + icon + gap, cy - ts.y * 0.5f), fg, label);
    if (!enabled) ImGui::EndDisabled();
    return clicked && enabled;
}

void draw_footer(LauncherModel* m, const LauncherTheme& t) {
    ImVec2 pos = ImGui::GetCursorScreenPos();
    float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilledMultiColor(pos, ImVec2(pos.x + width, pos.y + 1.5f), rgba(t.border, 0.2f), rgba(t.link, 0.7f),
                                rgba(t.link, 0.7f), rgba(t.border, 0.2f));
    float row_y = pos.y + 1.5f + 22.25f;
    int screen = m->current_screen;
    // Screens 3 and 7 hand the whole row to the netplay footer, so no PLAY button is drawn there.
    if (screen == 3 || screen == 7) {
        netplay_footer(m, t, pos, width, row_y);
        return;
    }
    if (screen == 0) {
        float fh = ImGui::GetFrameHeight();
        ImGui::SetCursorScreenPos(ImVec2(pos.x, row_y + (46.0f - fh) * 0.5f));
        bool skip = m->settings.skip_launcher != 0;
        if (ImGui::Checkbox(launcher_text("Skip launcher on boot"), &skip)) model_toggle_skip_launcher(m);
    } else if (screen == 1 && model_has_defaults(m)) {
        ImGui::SetCursorScreenPos(ImVec2(pos.x, row_y + 6.0f));
        if (ImGui::Button(launcher_text("Restore Defaults"), ImVec2(150, 34))) model_request_restore_defaults(m);
    }
    float right = pos.x + width - 210.0f;
    if (m->resume_mode) {
        ImGui::SetCursorScreenPos(ImVec2(right - 170.0f - 12.0f, row_y));
        if (ImGui::Button(launcher_text("QUIT GAME"), ImVec2(170, 46))) m->action_request = 2;
    } else if (netplay_footer_entry(m, right - 170.0f - 12.0f, row_y)) {
        return;
    }
    bool ready = model_ready_to_play(m);
    bool blocked = model_bios_blocks_play(m);
    // PLAY stays pressable while the BIOS blocks play, so that a click can open the BIOS prompt
    // instead of launching.
    bool enabled = ready || blocked;
    ImGui::SetCursorScreenPos(ImVec2(right, row_y));
    // Asked for right before PLAY, so the focus lands on PLAY and not on the
    // QUIT GAME or NETPLAY button drawn beside it.
    if (g_launcher_focus_play_request && !ImGui::GetIO().WantTextInput && !ImGui::IsAnyItemActive() &&
        !ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopupId))
        ImGui::SetKeyboardFocusHere(0);
    bool clicked = big_button("##play", launcher_text(m->resume_mode ? "RESUME" : "PLAY"), enabled, true, ImVec2(210, 46));
    if (enabled) {
        ImGui::SetItemDefaultFocus();
    } else {
        if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) {
            char buf[128];
            ImGui::SetTooltip("%s", disabled_reason(m, buf, sizeof buf));
            // A click on the disabled button opens the setup wizard when a generator is offered.
            if (ImGui::IsMouseClicked(0) && m->generator_offered) m->setup_wizard_open = true;
        }
    }
    if (!clicked) return;
    if (blocked) {
        model_open_bios_not_ready(m);
        return;
    }
    // A launch is requested only once the patched ROM cache builds. If the mods service has an
    // apply hook, that hook must also succeed, otherwise the failure is reported and nothing
    // launches.
    if (build_patched_rom_cache(m)) {
        ModsService* svc = m->mods_service;
        if (svc && svc->apply) {
            if (svc->apply(svc->user_data, model_launch_path(m)))
                m->action_request = 1;
            else
                mods_report_failure(m);
        } else {
            m->action_request = 1;
        }
    } else if (m->rom_patch_offered && m->settings.patch_enabled) {
        model_set_screen(m, 4);
    }
}
