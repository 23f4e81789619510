// The game panel (selected media, its verdict, browse buttons) and the disc
// verification panel of disc-based consoles.
#include <imgui.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <utility>

#include "binds_io.h"
#include "imgui_compat.h"
#include "launcher_model.h"
#include "launcher_screens.h"
#include "pickers.h"
#include "rom_patch.h"
#include "screen_pages.h"

namespace {

// Theme colours reach ImGui in two forms: ImVec4 for style-stack pushes and a packed ImU32 for
// draw-list calls, which take no ImVec4.
ImVec4 v4(const ThemeColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }
ImU32 u32(const ThemeColor& c) { return ImGui::ColorConvertFloat4ToU32(v4(c)); }

// The panel's lines may name a file (a refusal, a file that could not be
// written): drawn in their shown form.
void colored(const ThemeColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, v4(c));
    ImGui::TextUnformatted(launcher_shown_text(text).c_str());
    ImGui::PopStyleColor();
}

// Same as colored, but a wrap position of 0 wraps at the right edge of the current window or table
// cell, so a long line stays inside the panel instead of running off it.
void colored_wrapped(const ThemeColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, v4(c));
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(launcher_shown_text(text).c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

// A null or empty media_noun falls back to "ROM", which is not passed through launcher_text; the
// noun is spliced into every verdict, button label and picker title below.
const char* noun_of(const LauncherModel* m) {
    return (m->media_noun && m->media_noun[0]) ? launcher_text(m->media_noun) : "ROM";
}

// Either path being non-empty counts as a password store; together with has_sram this decides both
// the 96-pixel layout budget and whether the save row is drawn.
bool has_password_store(const LauncherModel* m) {
    return (m->password_text_path && m->password_text_path[0]) || (m->password_save_path && m->password_save_path[0]);
}

bool has_sram(const LauncherModel* m) { return m->save_file_path && m->save_file_path[0]; }

// A model with no platform profile is treated as cartridge media, so it gets the verdict line
// rather than the disc checklist.
bool disc_media(const LauncherModel* m) { return m->platform_profile && m->platform_profile->is_disc_platform; }

// The texture's integer name is carried through uintptr_t so it fits the pointer-sized ImTextureID
// handle.
ImTextureID tex_id(const LauncherTexture& t) { return reinterpret_cast<ImTextureID>(uintptr_t(t.name)); }

// Box art is scaled to art_h while keeping its aspect ratio; if that is wider than w, the width is
// clamped and the height shrinks. For example, art_h 300 with a 600x400 texture gives bw 450; with
// w 360 this becomes bw 360 and art_h 240.
void draw_art(const LauncherModel* m, const LauncherTheme& t, float art_h, float w) {
    ImVec2 cur = ImGui::GetCursorPos();
    if (boxart_texture.name && boxart_texture.width > 0 && boxart_texture.height > 0) {
        float bw = art_h * float(boxart_texture.width) / float(boxart_texture.height);
        if (bw > w) {
            bw = w;
            art_h = w * float(boxart_texture.height) / float(boxart_texture.width);
        }
        ImGui::SetCursorPosX(cur.x + (w - bw) * 0.5f);
        ImVec2 p = ImGui::GetCursorScreenPos();
        ImDrawList* dl = ImGui::GetWindowDrawList();
        dl->AddImageRounded(tex_id(boxart_texture), p, ImVec2(p.x + bw, p.y + art_h), ImVec2(0, 0), ImVec2(1, 1),
                            IM_COL32_WHITE, 4.0f);
        dl->AddRect(p, ImVec2(p.x + bw, p.y + art_h), u32(t.border), 4.0f, 0, 1.0f);
        // Draw-list calls do not move the layout cursor; the Dummy reserves the drawn area so the
        // next widget lands below the art.
        ImGui::Dummy(ImVec2(bw, art_h));
        return;
    }
    (void)m;
    // Without a texture, a placeholder card of width min(w, 0.72*art_h) is drawn and centred;
    // art_h 300 gives a card 216 wide.
    float cw = w < 0.72f * art_h ? w : 0.72f * art_h;
    ImGui::SetCursorPosX(cur.x + (w - cw) * 0.5f);
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    dl->AddRectFilled(p, ImVec2(p.x + cw, p.y + art_h), u32(t.panel_alt), 6.0f);
    dl->AddRect(p, ImVec2(p.x + cw, p.y + art_h), u32(t.border), 6.0f, 0, 1.0f);
    // The glyph is sized from the card width: for cw 216, b is about 112 and h about 117. The
    // three small tabs straddle the glyph's top edge.
    float b = 0.52f * cw, h = 1.04f * b;
    float left = p.x + (cw - b) * 0.5f, top = p.y + (art_h - h) * 0.5f;
    dl->AddRectFilled(ImVec2(left, top), ImVec2(left + b, top + h), u32(t.accent_dim), 0.1f * b);
    for (int i = 0; i < 3; ++i) {
        float x = left + (0.2f + 0.24f * float(i)) * b;
        dl->AddRectFilled(ImVec2(x, top - 0.05f * h), ImVec2(x + 0.12f * b, top + 0.10f * h), u32(t.accent), 0.03f * b);
    }
    dl->AddRectFilled(ImVec2(left + 0.16f * b, top + 0.30f * h), ImVec2(left + b - 0.16f * b, top + h - 0.16f * h),
                      u32(t.panel), 0.04f * b);
    ImGui::Dummy(ImVec2(cw, art_h));
}

void meta_table(const LauncherModel* m, const LauncherTheme& t, bool with_region) {
    // EndTable is reached only when BeginTable succeeded, as ImGui requires; a clipped table draws
    // nothing.
    if (!ImGui::BeginTable("meta", 2, ImGuiTableFlags_SizingStretchProp)) return;
    ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthFixed, 76.0f);
    ImGui::TableSetupColumn("v", ImGuiTableColumnFlags_WidthStretch);
    auto row = [&](const char* key, const char* value) {
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        colored(t.text_dim, launcher_text(key));
        ImGui::TableNextColumn();
        ImGui::TextUnformatted(value);
    };
    // The region row is optional and only shown for non-disc media; the file row always appears,
    // reading "(none)" when no file name is set.
    if (with_region && m->region_text && m->region_text[0]) row("Region", m->region_text);
    row("File", m->media_file_name[0] ? launcher_shown_text(m->media_file_name).c_str() : "(none)");
    ImGui::EndTable();
}

}  // namespace

// Returns the art height as whatever the rest of the panel leaves over, clamped to 248..368. Each
// optional block adds its own budget. For example, a cartridge with save RAM uses 198+96 = 294;
// with 700 available this gives 406, clamped to 368; with 500 available it gives 206, raised to
// 248.
float game_panel_art_height(LauncherModel* m, float available_height) {
    float used = disc_media(m) ? 318.0f : 198.0f;
    if (model_disc_count(m) > 1) used += 62.0f;
    if (has_sram(m)) used += 96.0f;
    if (has_password_store(m)) used += 96.0f;
    if (m->msu1_prompt) used += 198.0f;
    float h = available_height - used;
    return h < 248.0f ? 248.0f : (h > 368.0f ? 368.0f : h);
}

// The page form takes its fill mode from home_game_full_height.
void draw_game_page(LauncherModel* m, const LauncherTheme& t) { draw_game_panel(m, t, home_game_full_height); }

// With fill set, the panel is a child window taking all remaining space; otherwise its height
// follows its content. Either way, the closing call must match the opening one, even when the
// child is not visible.
void draw_game_panel(LauncherModel* m, const LauncherTheme& t, bool fill) {
    if (!m) return;
    bool visible;
    if (fill) visible = ImGui::BeginChild("game", ImVec2(0, 0), true);
    else visible = kui_begin_child_auto_y("game", 0.0f, true);
    if (!visible) {
        if (fill) ImGui::EndChild();
        else kui_end_child_auto_y("game", false);
        return;
    }
    const PlatformProfile* p = m->platform_profile;
    const char* noun = noun_of(m);
    float w = ImGui::GetContentRegionAvail().x;
    // The picker note and any status lines sit below the fixed rows; the
    // art gives them room so the panel's last button is not cut off.
    const char* note = nullptr;
    // The note and its built-in-picker button appear only when the built-in picker is not already
    // forced and the desktop picker failed or is absent.
    if (!builtin_picker_forced()) {
        if (desktop_picker_failed) note = "The desktop file picker could not run.";
        else if (!picker_available()) note = "No desktop file picker (zenity/kdialog) found.";
    }
    // A file the launcher could not write is said where the player looks.
    launcher_take_write_failure(m->status_message, sizeof m->status_message);
    float spacing = ImGui::GetStyle().ItemSpacing.y;
    float below = 0.0f;
    // The reserved height mirrors what is drawn after the Browse button: the note's wrapped text,
    // the 28-pixel built-in button and two item gaps. If these numbers drift apart from the
    // drawing code, the bottom of the panel is clipped.
    if (note) below += ImGui::CalcTextSize(launcher_text(note), nullptr, false, w).y + 28.0f + 2.0f * spacing;
    // Measured as drawn.
    if (m->status_message[0])
        below += ImGui::CalcTextSize(launcher_shown_text(m->status_message).c_str(), nullptr, false, w).y + spacing;
    // The setup text is counted only when it differs from status_message, matching the duplicate
    // check used when the lines are drawn.
    if (m->setup_status_text[0] && std::strcmp(m->setup_status_text, m->status_message) != 0)
        below += ImGui::CalcTextSize(launcher_shown_text(m->setup_status_text).c_str(), nullptr, false, w).y + spacing;
    float art_h = game_panel_art_height(m, ImGui::GetContentRegionAvail().y - below);
    draw_art(m, t, art_h, w);
    ImGui::Dummy(ImVec2(0, 10));

    if (disc_media(m)) {
        draw_disc_verification(m, t, w);
        ImGui::Dummy(ImVec2(0, 10));
        meta_table(m, t, false);
    } else {
        // Verdicts longer than 63 bytes, for example from a long translated noun, are truncated by
        // snprintf. REFUSED leaves the buffer empty, and that empty buffer is what selects the
        // refusal text below.
        char verdict[64];
        bool ok = false;
        bool badge = true;
        const ThemeColor* colour = &t.warning;
        switch (model_media_verdict(m)) {
        case MEDIA_VERDICT_NONE:
            std::snprintf(verdict, sizeof verdict, launcher_text("No %s loaded"), noun);
            break;
        case MEDIA_VERDICT_MISSING:
            std::snprintf(verdict, sizeof verdict, launcher_text("%s file missing"), noun);
            break;
        case MEDIA_VERDICT_VERIFIED:
            std::snprintf(verdict, sizeof verdict, launcher_text("%s verified"), noun);
            ok = true;
            colour = &t.success;
            break;
        case MEDIA_VERDICT_UNCHECKED:
            // Neither a pass nor a failure: no badge, muted text.
            std::snprintf(verdict, sizeof verdict, launcher_text("%s identity not checked in this build"), noun);
            badge = false;
            colour = &t.text_dim;
            break;
        case MEDIA_VERDICT_NOT_RECOGNIZED:
            std::snprintf(verdict, sizeof verdict, launcher_text("%s not recognized"), noun);
            break;
        case MEDIA_VERDICT_REFUSED:
            verdict[0] = '\0';
            break;
        }
        float line = ImGui::GetTextLineHeight();
        if (!verdict[0]) {
            // The game's own reason for refusing the file, which may be long.
            colored_wrapped(t.warning, m->media_refusal);
        } else {
            // Centres the badge and text as one unit. The badge takes a line-height square plus a
            // 6-pixel gap. For example, with w 300, a line height of 16 and text 180 wide, total
            // is 202 and the cursor moves right by 49.
            float total = (badge ? line + 6.0f : 0.0f) + ImGui::CalcTextSize(verdict).x;
            ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (w - total) * 0.5f);
            if (badge) {
                draw_verdict_badge(ok, t);
                ImGui::SameLine(0, 6.0f);
            }
            colored(*colour, verdict);
        }
        ImGui::Dummy(ImVec2(0, 10));
        meta_table(m, t, true);
    }

    ImGui::Dummy(ImVec2(0, 12));
    // A disc number is shown only on multi-disc sets; model_disc_number of the current disc
    // returning 0 falls back to the unnumbered label. " / SBI" is appended when the model resolves
    // SBI files as well.
    char label[48];
    int discs = model_disc_count(m);
    int number = discs > 1 ? model_disc_number(m, model_current_disc(m)) : 0;
    if (number > 0)
        std::snprintf(label, sizeof label, "%s %s %d%s", launcher_text("Browse For"), noun, number,
                      m->resolve_sbi ? " / SBI" : "");
    else
        std::snprintf(label, sizeof label, "%s %s%s", launcher_text("Browse For"), noun, m->resolve_sbi ? " / SBI" : "");
    // File filters are passed only when the profile lists some patterns; otherwise the picker
    // receives null patterns, a count of 0 and no description.
    const char* const* patterns = (p && p->file_pattern_count > 0) ? p->file_patterns : nullptr;
    int pattern_count = patterns ? p->file_pattern_count : 0;
    const char* filter = patterns ? p->file_description : nullptr;
    if (ImGui::Button(label, ImVec2(w, 34))) {
        char title[64];
        // The numbered title leaves out the " / SBI" suffix that the label carries.
        if (number > 0) std::snprintf(title, sizeof title, "Select %s %d", noun, number);
        else std::snprintf(title, sizeof title, "Select %s%s", noun, m->resolve_sbi ? " / SBI" : "");
        request_rom_picker(m, title, patterns, pattern_count, filter, false);
    }

    {
        // The fallback button opens the launcher's own picker with the same filters. Its result
        // goes through the same on_media_chosen handler, so a file chosen here is handled like one
        // from the desktop picker.
        if (note) {
            colored_wrapped(t.text_dim, launcher_text(note));
            char builtin[64];
            std::snprintf(builtin, sizeof builtin, "%s %s (built-in)", launcher_text("Browse For"), noun);
            // Vertical frame padding is lowered to 4 so that the text fits the 28-pixel button
            // budgeted above.
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 4.0f));
            bool pressed = ImGui::Button(builtin, ImVec2(w, 28));
            ImGui::PopStyleVar();
            if (pressed) {
                char title[64];
                std::snprintf(title, sizeof title, "Select %s", noun);
                FileDialogRequest r = make_media_request(m, title, patterns, pattern_count, filter, false);
                r.on_result = on_media_chosen(m);
                open_builtin_picker(m, std::move(r));
            }
        }
    }

    // Both status lines use the warning colour; a setup text equal to status_message is shown only
    // once.
    if (m->status_message[0]) colored_wrapped(t.warning, m->status_message);
    if (m->setup_status_text[0] && std::strcmp(m->setup_status_text, m->status_message) != 0)
        colored_wrapped(t.warning, m->setup_status_text);

    if (m->msu1_prompt) {
        ImGui::Dummy(ImVec2(0, 10));
        // Both colours are pushed before the child opens and popped after it ends. The end call
        // runs whether or not the child was drawn, so the pushes and pops stay balanced.
        ImGui::PushStyleColor(ImGuiCol_ChildBg, v4(t.panel_alt));
        ImGui::PushStyleColor(ImGuiCol_Border, v4(t.warning));
        bool drawn = kui_begin_child_auto_y("msu1_patch_block", w, true, ImGuiWindowFlags_NoScrollWithMouse);
        if (drawn) {
            float inner = ImGui::GetContentRegionAvail().x;
            colored(t.warning, "MSU-1 patch available");
            colored_wrapped(t.text_dim, (m->msu1_prompt_text && m->msu1_prompt_text[0])
                                            ? m->msu1_prompt_text
                                            : "An MSU-1 patch exists for this game. Patch a copy beside your ROM "
                                              "(the original is never modified)?");
            ImGui::Dummy(ImVec2(0, 8));
            // Patch writes a patched copy through write_msu1_patched_rom; Skip clears the prompt
            // through model_skip_msu1_patch. Both buttons span the block's inner width.
            if (ImGui::Button(launcher_text("Patch ROM"), ImVec2(inner, 32))) write_msu1_patched_rom(m);
            ImGui::Dummy(ImVec2(0, t.space_xs));
            if (ImGui::Button(launcher_text("Skip (Play Unpatched)"), ImVec2(inner, 32))) model_skip_msu1_patch(m);
        }
        kui_end_child_auto_y("msu1_patch_block", drawn);
        ImGui::PopStyleColor(2);
    }

    // Shown under the same conditions that added the 96-pixel budgets in game_panel_art_height.
    if (has_sram(m) || has_password_store(m)) {
        ImGui::Dummy(ImVec2(0, 8));
        ImGui::PushStyleColor(ImGuiCol_Separator, v4(t.border));
        ImGui::Separator();
        ImGui::PopStyleColor();
        ImGui::Dummy(ImVec2(0, 6));
        draw_save_row(m, t);
    }
    if (fill) ImGui::EndChild();
    else kui_end_child_auto_y("game", true);
}

// Maps the game-id state to a line: 1 verified, 2 verified with warnings, 3 failed, and any other
// value counts as not recognized. With no disc selected, the line is muted and the state is
// ignored. The failure red is fixed here rather than taken from the theme.
void draw_disc_verification(LauncherModel* m, const LauncherTheme& t, float width) {
    if (!m) return;
    static const ThemeColor kRed = {0.945f, 0.322f, 0.322f, 1.0f};
    const GameIdInfo& id = m->game_id;
    bool loaded = m->media_selected;
    int verdict = id.state;
    const char* text;
    const ThemeColor* colour;
    int icon = -1;   // index into verdict_textures: 0 ok, 1 warn, 2 bad
    if (!loaded) {
        text = "No disc selected";
        colour = &t.text_dim;
    } else if (verdict == 1) {
        text = "Disc verified";
        colour = &t.success;
        icon = 0;
    } else if (verdict == 2) {
        text = "Disc verified (warnings)";
        colour = &t.warning;
        icon = 1;
    } else if (verdict == 3) {
        text = "Disc verification failed";
        colour = &kRed;
        icon = 2;
    } else {
        text = "Disc not recognized";
        colour = &t.warning;
    }
    text = launcher_text(text);
    // The icon is 1.35 line heights tall, and its width follows the texture's aspect ratio.
    // Without a usable texture, a square slot is reserved instead, so the centring still counts
    // it.
    float ih = ImGui::GetTextLineHeight() * 1.35f;
    const LauncherTexture* tex = icon >= 0 ? &verdict_textures[icon] : nullptr;
    bool tex_ok = tex && tex->name && tex->width > 0 && tex->height > 0;
    float iw = tex_ok ? ih * float(tex->width) / float(tex->height) : ih;
    float total = iw + 6.0f + ImGui::CalcTextSize(text).x;
    ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (width - total) * 0.5f);
    // With no icon texture, a loaded disc still gets a badge, passing only for state 1. An
    // unloaded disc gets an empty slot of the same size, so the text stays centred the same way.
    if (tex_ok) ImGui::Image(tex_id(*tex), ImVec2(iw, ih));
    else if (loaded) draw_verdict_badge(verdict == 1, t);
    else ImGui::Dummy(ImVec2(iw, ih));
    ImGui::SameLine(0, 6.0f);
    colored(*colour, text);
    ImGui::Dummy(ImVec2(0, 8));

    int discs = model_disc_count(m);
    if (discs > 1) {
        colored(t.text_dim, launcher_text("Disc Selection"));
        ImGui::Dummy(ImVec2(0, 4));
        int current = model_current_disc(m);
        ImGui::SetNextItemWidth(width);
        // The preview is empty when no current disc is set. Choosing the disc that is already
        // current does not call model_select_disc. PushID keeps the selectables apart even when
        // two discs share a label.
        if (ImGui::BeginCombo("##disc_selection", current >= 0 ? model_disc_label(m, current) : "")) {
            for (int i = 0; i < discs; ++i) {
                ImGui::PushID(i);
                if (ImGui::Selectable(model_disc_label(m, i), i == current) && i != current) model_select_disc(m, i);
                if (i == current) ImGui::SetItemDefaultFocus();
                ImGui::PopID();
            }
            ImGui::EndCombo();
        }
        ImGui::Dummy(ImVec2(0, 10));
    }

    // dash fills any value that is absent, and every value column while no disc is loaded.
    const char* dash = "\xE2\x80\x94";
    bool netplay = m->netplay_available;
    int track_count = m->track_count;
    bool tracks_ok = m->tracks_ok != 0;
    const char* track_message = m->track_message;
    if (ImGui::BeginTable("verdict_checklist", 3, ImGuiTableFlags_SizingStretchProp)) {
        // The key column is sized from "ISO header" plus 18 pixels, with at least 96, so a longer
        // translated key in another row may be cut.
        float kw = ImGui::CalcTextSize(launcher_text("ISO header")).x + 18.0f;
        ImGui::TableSetupColumn("k", ImGuiTableColumnFlags_WidthFixed, kw < 96.0f ? 96.0f : kw);
        ImGui::TableSetupColumn("v", ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn("m", ImGuiTableColumnFlags_WidthFixed, 28.0f);
        // The badge argument takes three values: 1 draws a pass badge, 0 a fail badge, and -1 no
        // badge. No badge is drawn while nothing is loaded.
        auto row = [&](const char* key, const char* value, int badge) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            colored(t.text_dim, launcher_text(key));
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(loaded ? value : dash);
            ImGui::TableNextColumn();
            if (loaded && badge >= 0) draw_verdict_badge(badge == 1, t);
        };
        row("Serial", id.product_code[0] ? id.product_code : dash, id.product_code[0] ? 1 : 0);
        row("Region", id.region[0] ? id.region : dash, id.region[0] ? 1 : 0);
        row("ISO header", id.detected ? "OK" : "Mismatch", id.detected ? 1 : 0);
        int sbi = id.value2;
        // value2 is read as the SBI state: 2 gives OK with a pass, 1 gives Missing with a fail,
        // and any other value gives N/A with no badge.
        row("SBI File", sbi == 2 ? "OK" : sbi == 1 ? "Missing" : "N/A", sbi == 2 ? 1 : sbi == 1 ? 0 : -1);
        // The Tracks row appears only for loaded discs with netplay available, and only when there
        // is either a track count or a message to show.
        if (netplay && loaded && (track_count > 0 || track_message[0])) {
            char count[16];
            std::snprintf(count, sizeof count, "%d", track_count);
            row("Tracks", track_count > 0 ? count : dash, tracks_ok ? 1 : 0);
        }
        ImGui::EndTable();
    }
    if (netplay && loaded && track_message[0] && !tracks_ok) {
        ImGui::Dummy(ImVec2(0, 4));
        ImGui::PushStyleColor(ImGuiCol_Text, v4(t.warning));
        // The wrap edge is set at the current x plus the panel width, so the message wraps at the
        // checklist's width.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
        ImGui::TextUnformatted(launcher_shown_text(track_message).c_str());   // may name a track's file
        ImGui::PopTextWrapPos();
        ImGui::PopStyleColor();
    }
}
