// One launcher frame: backdrop, header, the current screen's body, footer
// and the modal prompts the model asks for.
#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "imgui_compat.h"
#include "launcher_files.h"
#include "launcher_model.h"
#include "launcher_screens.h"
#include "moderation.h"
#include "netplay_service.h"
#include "rom_patch.h"
#include "screen_pages.h"

namespace {

// Draws one launcher frame: a gradient backdrop on the background draw list, then a borderless
// root window with the header, a body child and the footer, then the setup wizard and the modal
// prompts. Screen bodies come from drawers registered through launcher_register_screen for indices
// 0 to 9. An index with no drawer falls back to the built-in home, credits or placeholder page.
// Each prompt follows a model flag: begin_modal opens it while the flag is set, and
// close_if_cleared closes it once the flag is cleared elsewhere.
ScreenDrawFn g_screens[10] = {};
ModalDrawFn g_modals = nullptr;

// alpha_scale multiplies only the alpha, which gives the faint accent fades used by the backdrop
// and the header rule.
ImU32 rgba(const ThemeColor& c, float alpha_scale = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alpha_scale));
}

ImVec4 v4(const ThemeColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// Also the lines that name a file (a refusal, the patch's status, the BIOS
// message): drawn in their shown form.
void text_colored(const ThemeColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, v4(c));
    ImGui::TextUnformatted(launcher_shown_text(launcher_text(text)).c_str());
    ImGui::PopStyleColor();
}

void wrapped(const char* text, float width = 460.0f) {
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + width);
    ImGui::TextUnformatted(launcher_text(text));
    ImGui::PopTextWrapPos();
}

void section_heading(const LauncherTheme&, const char* text) { draw_section_heading(launcher_text(text)); }

void draw_backdrop(const LauncherTheme& t) {
    ImGuiViewport* vp = ImGui::GetMainViewport();
    ImDrawList* bg = ImGui::GetBackgroundDrawList();
    ImVec2 pos = vp->Pos, size = vp->Size;
    // Splits the viewport at 42% of its height: the upper part fades from bg to bg_alt and the
    // lower part fades back to bg.
    float mid = pos.y + size.y * 0.42f;
    bg->AddRectFilledMultiColor(pos, ImVec2(pos.x + size.x, mid), rgba(t.bg), rgba(t.bg), rgba(t.bg_alt), rgba(t.bg_alt));
    bg->AddRectFilledMultiColor(ImVec2(pos.x, mid), ImVec2(pos.x + size.x, pos.y + size.y), rgba(t.bg_alt),
                                rgba(t.bg_alt), rgba(t.bg), rgba(t.bg));
    // The top 90 pixels get an accent tint that fades from 10% alpha to none.
    bg->AddRectFilledMultiColor(pos, ImVec2(pos.x + size.x, pos.y + 90.0f), rgba(t.accent, 0.10f),
                                rgba(t.accent, 0.10f), rgba(t.accent, 0.0f), rgba(t.accent, 0.0f));
    if (t.scanline_header) {
        ImDrawList* fg = ImGui::GetForegroundDrawList();
        // Scanlines every 3 pixels over the whole viewport, on the foreground list so they sit
        // above every window.
        for (float y = pos.y; y < pos.y + size.y; y += 3.0f)
            fg->AddLine(ImVec2(pos.x, y), ImVec2(pos.x + size.x, y), rgba(t.shadow), 1.0f);
    }
}

void draw_header(LauncherModel* m, const LauncherTheme& t) {
    const PlatformProfile* p = m->platform_profile;
    // Height of the title line at its 1.55 font scale plus item spacing, used to centre the brand
    // image against it.
    float line = ImGui::GetTextLineHeight() * 1.55f + ImGui::GetStyle().ItemSpacing.y;
    float header_top = ImGui::GetCursorPosY();
    if (brand_texture.name && brand_texture.width > 0 && brand_texture.height > 0) {
        // Fits the texture into a 44x33 box, or into a box 32 tall and as wide as the aspect ratio
        // allows (capped at 130) when the profile names a brand image. The smaller scale keeps the
        // aspect ratio. Example: a 256x128 texture gives bw 64 and s = min(64/256, 32/128) = 0.25,
        // so 64x32.
        float bw = 44.0f, bh = 33.0f;
        if (p && p->brand_image && p->brand_image[0]) {
            bh = 32.0f;
            bw = 32.0f * float(brand_texture.width) / float(brand_texture.height);
            if (bw > 130.0f) bw = 130.0f;
        }
        float s = bw / float(brand_texture.width);
        if (bh / float(brand_texture.height) < s) s = bh / float(brand_texture.height);
        ImVec2 size(float(brand_texture.width) * s, float(brand_texture.height) * s);
        ImGui::SetCursorPosY(header_top + (line - size.y) * 0.5f);
        ImGui::Image(reinterpret_cast<ImTextureID>(uintptr_t(brand_texture.name)), size);
        ImGui::SameLine(0, 12.0f);
        // Returns to the header top so the title group starts level with the image.
        ImGui::SetCursorPosY(header_top);
    }
    ImGui::BeginGroup();
    ImGui::SetWindowFontScale(1.55f);
    ImGui::TextUnformatted(m->title ? m->title : "(null)");
    ImGui::SetWindowFontScale(1.0f);
    if (logo_texture.name && logo_texture.width > 0) {
        ImGui::Dummy(ImVec2(0, 2));
        // Scales the logo to fit within 240x20 while keeping its aspect ratio.
        float s = 240.0f / float(logo_texture.width);
        if (20.0f / float(logo_texture.height) < s) s = 20.0f / float(logo_texture.height);
        ImGui::Image(reinterpret_cast<ImTextureID>(uintptr_t(logo_texture.name)),
                     ImVec2(float(logo_texture.width) * s, float(logo_texture.height) * s));
    } else if (m->header_note && m->header_note[0]) {
        text_colored(t.text_dim, m->header_note);
    }
    ImGui::EndGroup();
    ImVec2 after = ImGui::GetCursorPos();

    // Right-aligned header buttons.
    float content_right = ImGui::GetWindowContentRegionMax().x;
    // At most four buttons. The home screen shows Settings plus any of Mods, Assist Tools and
    // Credits that apply. Other screens show Back only when netplay_header returns false.
    const char* labels[4];
    int targets[4];
    int n = 0;
    if (m->current_screen == 0) {
        labels[n] = "Settings"; targets[n++] = 1;
        if (m->mods_service) { labels[n] = "Mods"; targets[n++] = 4; }
        if (m->assist_tools_offered) { labels[n] = "Assist Tools"; targets[n++] = 5; }
        if (m->credits_text && m->credits_text[0]) { labels[n] = "Credits"; targets[n++] = 6; }
    } else if (!netplay_header(m, t, content_right, header_top)) {
        labels[n] = "< Back";
        // Back goes to screen 8 from screens 3 and 9, and to screen 0 from every other screen.
        targets[n++] = (m->current_screen == 3 || m->current_screen == 9) ? 8 : 0;
    }
    // Buttons are 110 wide with 6 between them, so the row ends at content_right. Example: n=2 is
    // 226 wide and starts at content_right-226; a step of 116 places each button.
    float x = content_right - (float(n - 1) * 6.0f + float(n) * 110.0f);
    for (int i = 0; i < n; ++i) {
        ImGui::SetCursorPos(ImVec2(x + float(i) * 116.0f, header_top + 6.0f));
        if (ImGui::Button(launcher_text(labels[i]), ImVec2(110, 34))) model_set_screen(m, targets[i]);
    }
    // Restores the cursor to below the title group, so the absolutely placed buttons do not move
    // what follows.
    ImGui::SetCursorPos(after);

    // Rule under the header.
    ImGui::Dummy(ImVec2(0, 8.0f));
    ImVec2 pos = ImGui::GetCursorScreenPos();
    float width = ImGui::GetContentRegionAvail().x;
    ImDrawList* dl = ImGui::GetWindowDrawList();
    // A 2-pixel rule whose accent fades from 90% at the edges to 15% in the middle.
    dl->AddRectFilledMultiColor(pos, ImVec2(pos.x + width, pos.y + 2.0f), rgba(t.accent, 0.9f), rgba(t.accent, 0.15f),
                                rgba(t.accent, 0.15f), rgba(t.accent, 0.9f));
    // Three faint rectangles, each one pixel taller on both sides, add a glow over the rule's left
    // half.
    for (int i = 1; i <= 3; ++i)
        dl->AddRectFilled(ImVec2(pos.x, pos.y - float(i)), ImVec2(pos.x + width * 0.5f, pos.y + 2.0f + float(i)),
                          rgba(t.accent, 0.04f));
    ImGui::Dummy(ImVec2(0, 2.0f + 12.0f));
}

// Shown for screens whose pages are not plugged in: the game medium's state,
// so the launcher is usable and readable as it stands.
void draw_placeholder_home(LauncherModel* m, const LauncherTheme& t) {
    // A null media_noun reads as "ROM" in every line below.
    const char* noun = m->media_noun ? m->media_noun : "ROM";
    char line[256];
    ImGui::BeginChild("##game_panel", ImVec2(0, 0), true);
    section_heading(t, "GAME");
    if (!m->media_selected) {
        std::snprintf(line, sizeof line, launcher_text("No %s loaded"), noun);
        text_colored(t.text_dim, line);
    } else {
        ImGui::TextUnformatted(launcher_shown_text(m->media_file_name).c_str());
        text_colored(t.text_dim, m->media_size_text);
        // Each verdict picks its own text and colour. A refusal shows the model's own message, and
        // any other value reads as not recognized.
        switch (model_media_verdict(m)) {
        case MEDIA_VERDICT_VERIFIED:
            std::snprintf(line, sizeof line, launcher_text("%s verified"), noun);
            text_colored(t.success, line);
            break;
        case MEDIA_VERDICT_MISSING:
            std::snprintf(line, sizeof line, launcher_text("%s file missing"), noun);
            text_colored(t.warning, line);
            break;
        case MEDIA_VERDICT_UNCHECKED:
            std::snprintf(line, sizeof line, launcher_text("%s identity not checked in this build"), noun);
            text_colored(t.text_dim, line);
            break;
        case MEDIA_VERDICT_REFUSED:
            text_colored(t.warning, m->media_refusal);
            break;
        default:
            std::snprintf(line, sizeof line, launcher_text("%s not recognized"), noun);
            text_colored(t.warning, line);
            break;
        }
    }
    ImGui::EndChild();
}

void draw_placeholder(const LauncherTheme& t, int screen) {
    ImGui::BeginChild("##placeholder", ImVec2(0, 0), true);
    section_heading(t, model_screen_name(screen));
    text_colored(t.text_dim, "Nothing to show here yet.");
    ImGui::EndChild();
}

void draw_rom_patch(LauncherModel* m, const LauncherTheme& t) {
    ImGui::BeginChild("##rom_patch", ImVec2(0, 170), true);
    section_heading(t, "ROM PATCH");
    bool enabled = m->settings.patch_enabled != 0;
    if (ImGui::Checkbox(launcher_text("Enable ROM patch"), &enabled)) model_toggle_rom_patch(m);
    // Places Browse so that Browse, the 8-pixel gap and Clear end at the right edge.
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 95.0f - 8.0f - 70.0f);
    if (ImGui::Button(launcher_text("Browse..."), ImVec2(95, 28))) {
        FileDialogRequest r;
        r.kind = FILE_DIALOG_OPEN_FILE;
        r.title = "Select ROM patch";
        r.patterns = {"*.ips", "*.ips32", "*.bps"};
        r.filter_label = "ROM patches";
        r.on_result = on_rom_patch_chosen(m);
        open_file_dialog(m, std::move(r));
    }
    ImGui::SameLine(0, 8.0f);
    // Clear is disabled while no patch path is set.
    ImGui::BeginDisabled(!m->settings.patch_path[0]);
    if (ImGui::Button(launcher_text("Clear"), ImVec2(70, 28))) model_clear_rom_patch(m);
    ImGui::EndDisabled();
    char shown[384];
    // The path, or the placeholder, is shortened to the available width; the hover tooltip shows
    // the full path.
    ellipsize_text(m->settings.patch_path[0] ? m->settings.patch_path : launcher_text("No patch selected"), shown,
                   sizeof shown, ImGui::GetContentRegionAvail().x);
    text_colored(t.text_dim, shown);
    if (m->settings.patch_path[0] && ImGui::IsItemHovered())
        ImGui::SetTooltip("%s", launcher_shown_text(m->settings.patch_path).c_str());
    if (m->rom_patch_note && m->rom_patch_note[0]) ImGui::TextWrapped("%s", m->rom_patch_note);
    if (m->patch_status_text[0]) text_colored(t.accent, m->patch_status_text);
    ImGui::EndChild();
}

// The page is as tall as its text: a short credit is a short box, not one
// stretched to the footer, and a long one makes the body scroll.
void draw_credits(LauncherModel* m, const LauncherTheme& t) {
    bool drawn = kui_begin_child_auto_y("credits_page", 0.0f, true);
    section_heading(t, "CREDITS");
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t.text));
    ImGui::TextWrapped("%s", (m->credits_text && m->credits_text[0])
                                 ? m->credits_text
                                 : launcher_text("Credits have not been supplied for this title."));
    ImGui::PopStyleColor();
    kui_end_child_auto_y("credits_page", drawn);
}

void draw_body(LauncherModel* m, const LauncherTheme& t) {
    int screen = m->current_screen;
    // When offered, the ROM patch box is drawn above screen 4's body; the 8-pixel gap follows it
    // only when a mods service exists.
    if (screen == 4 && m->rom_patch_offered) {
        draw_rom_patch(m, t);
        if (m->mods_service) ImGui::Dummy(ImVec2(0, 8));
    }
    // A registered drawer takes the place of the built-in pages for its screen.
    if (screen >= 0 && screen < 10 && g_screens[screen]) {
        g_screens[screen](m, t);
        return;
    }
    if (screen == 0) draw_placeholder_home(m, t);
    else if (screen == 6) draw_credits(m, t);
    else draw_placeholder(t, screen);
}

// "Generate & rebuild…" of the BIOS prompts: it needs a loaded disc and the
// project and SDK the generator runs from; the tooltip says which is missing.
bool generate_rebuild_button(LauncherModel* m) {
    bool has_prepare = m->prepare_disc || m->prepare_disc_progress;
    // The first matching blocker is the one shown: no disc, then no generator, then no prepare
    // hook.
    const char* blocker = nullptr;
    if (!m->media_selected) blocker = "Select a disc image first";
    else if (!m->generator_offered) blocker = "Generate is unavailable.";
    else if (!has_prepare)
        blocker = "Generate is unavailable (project/SDK not found).\nLaunch from Lanternhall, or run the game from its "
                  "source tree (src/current).";
    // The button is disabled when there is no disc or no prepare hook; the blocker text also
    // covers generator_offered.
    ImGui::BeginDisabled(!m->media_selected || !has_prepare);
    bool pressed = ImGui::Button(launcher_text("Generate & rebuild\xE2\x80\xA6"), ImVec2(200, 32));
    ImGui::EndDisabled();
    // AllowWhenDisabled lets the tooltip appear over the disabled button.
    if (blocker && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", launcher_text(blocker));
    return pressed;
}

// Opens the popup when the flag is set and it is not open yet, and centres it only when it first
// appears. Callers must call EndPopup only when it returns true.
bool begin_modal(const char* title, bool open) {
    if (open && !ImGui::IsPopupOpen(title)) ImGui::OpenPopup(title);
    if (!open) return false;
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    return ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize);
}

void close_if_cleared(const char* title, bool open) {
    // Only acts when the flag is false but ImGui still has the popup open.
    if (!open && ImGui::IsPopupOpen(title)) {
        // A flag cleared elsewhere closes the prompt on the next frame.
        if (ImGui::BeginPopupModal(title, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
    }
}

void draw_modals(LauncherModel* m, const LauncherTheme& t) {
    const char* bios_switch = "Switch BIOS?";
    close_if_cleared(bios_switch, m->bios_switch_prompt);
    if (begin_modal(bios_switch, m->bios_switch_prompt)) {
        wrapped("This retail BIOS is not compiled into the current build yet. Generate & rebuild will emit its BIOS C "
                "and rebuild the game binary with your current disc and toolchain. OpenBIOS switches never need this "
                "\xE2\x80\x94 use Use OpenBIOS instead.");
        if (m->pending_bios_path[0])
            ImGui::Text("%s %s", launcher_text("Selected:"), launcher_shown_text(m->pending_bios_path).c_str());
        else ImGui::TextUnformatted(launcher_text("Selected: OpenBIOS"));
        if (m->bios_message[0]) text_colored(t.warning, m->bios_message);
        // Generate here switches the BIOS and rebuilds; the not-ready prompt's Generate calls
        // model_wizard_rebuild instead.
        if (generate_rebuild_button(m)) {
            model_switch_bios_and_rebuild(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button(launcher_text("Use OpenBIOS"), ImVec2(130, 32))) {
            // Use OpenBIOS confirms the prompt and then passes an empty path to
            // model_set_bios_path; Cancel below only confirms.
            model_confirm_bios_switch(m);
            model_set_bios_path(m, "");
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button(launcher_text("Cancel"), ImVec2(100, 32))) {
            model_confirm_bios_switch(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    const char* not_ready = "BIOS not ready to Play";
    close_if_cleared(not_ready, m->bios_not_ready_prompt);
    if (begin_modal(not_ready, m->bios_not_ready_prompt)) {
        wrapped("The selected retail BIOS is not compiled into this build. Generate & rebuild with it (same disc and "
                "toolchain), switch to OpenBIOS to Play without rebuilding, or cancel and keep the current selection.");
        if (m->settings.bios_path[0])
            ImGui::Text("%s %s", launcher_text("Current selection:"), launcher_shown_text(m->settings.bios_path).c_str());
        else ImGui::TextUnformatted(launcher_text("Current selection: OpenBIOS"));
        if (m->bios_message[0]) text_colored(t.warning, m->bios_message);
        if (generate_rebuild_button(m)) {
            model_wizard_rebuild(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button(launcher_text("Use OpenBIOS"), ImVec2(130, 32))) {
            // Each button in this prompt has its own model call, then closes the popup in the same
            // frame.
            model_use_openbios_and_close(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button(launcher_text("Cancel"), ImVec2(100, 32))) {
            model_close_bios_not_ready(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    const char* fmv = "Optimize FMV Playback?";
    close_if_cleared(fmv, m->fmv_optimize_prompt);
    if (begin_modal(fmv, m->fmv_optimize_prompt)) {
        wrapped("This will rebuild an instrumented binary, run the intro FMV in PGO training mode (video window open "
                "\xE2\x80\x94 do not close or interact with it), then rebuild the game with those profiles. Existing "
                "generated C is reused; the setup wizard is not run.");
        text_colored(t.warning, "Expect several minutes. Keep this launcher open until training finishes, then the "
                                "optimized binary relaunches.");
        text_colored(t.text_dim, "Each peer may run this independently for rollback netplay. Digests must still match.");
        // Starting training and Cancel each call the model before closing, so the prompt flag is
        // left to the model.
        if (ImGui::Button(launcher_text("Start training"), ImVec2(160, 32))) {
            model_start_fmv_optimize(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button(launcher_text("Cancel"), ImVec2(100, 32))) {
            model_close_fmv_optimize(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    const char* timing = "Apply FMV Timing Opt?";
    close_if_cleared(timing, m->fmv_timing_prompt);
    if (begin_modal(timing, m->fmv_timing_prompt)) {
        wrapped("This regenerates game C from game.toml (including load_charge_batch for VLC leaves), then rebuilds. "
                "It does not disable load-delay and does not run PGO training.");
        text_colored(t.warning, "Expect a few minutes for generate + rebuild. The launcher will relaunch the new binary when done.");
        text_colored(t.text_dim, "Both peers need the same load_charge_batch setting for matching rollback digests.");
        if (ImGui::Button(launcher_text("Generate & rebuild"), ImVec2(180, 32))) {
            model_start_rebuild(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button(launcher_text("Cancel"), ImVec2(100, 32))) {
            model_close_generate_prompt(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    draw_builtin_picker_modal(t);
    const char* skip = "Skip the launcher on boot?";
    close_if_cleared(skip, m->skip_launcher_prompt);
    if (begin_modal(skip, m->skip_launcher_prompt)) {
        wrapped("The launcher will no longer appear - the game boots straight in. Run with \"--launcher\" or set "
                "\"SkipLauncher = 0\" in config.ini to bring it back.");
        if (ImGui::Button(launcher_text("Cancel"), ImVec2(120, 0))) {
            model_close_skip_launcher(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button(launcher_text("Skip on Boot"), ImVec2(140, 0))) {
            model_confirm_skip_launcher(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    netplay_frame_prompts(m, t);
    const char* moderation = "Ignored & Blocked";
    close_if_cleared(moderation, m->moderation_list_open);
    // Sets the width only as the list appears, giving the three-column table room without fixing
    // it afterwards.
    if (m->moderation_list_open) ImGui::SetNextWindowSize(ImVec2(520, 0), ImGuiCond_Appearing);
    if (begin_modal(moderation, m->moderation_list_open)) {
        if (moderation_count() == 0) {
            ImGui::TextUnformatted(launcher_text("Nobody is ignored or blocked."));
            ImGui::TextUnformatted(launcher_text("Right-click a player's name to add one."));
        } else {
            wrapped("Names are only labels -- the list follows the account, so renaming does not escape it.");
            if (ImGui::BeginTable("##mod_list", 3, ImGuiTableFlags_RowBg)) {
                ImGui::TableSetupColumn(launcher_text("Player"), ImGuiTableColumnFlags_WidthStretch);
                ImGui::TableSetupColumn(launcher_text("State"), ImGuiTableColumnFlags_WidthFixed, 90);
                ImGui::TableSetupColumn("", ImGuiTableColumnFlags_WidthFixed, 90);
                // The count is read again on each row. After a Remove the loop stops, because the
                // entries' indices may have shifted.
                for (int i = 0; i < moderation_count(); ++i) {
                    char id[40], label[64];
                    int kind = 0;
                    moderation_entry(i, id, sizeof id, label, sizeof label, &kind);
                    ImGui::TableNextRow();
                    ImGui::TableNextColumn();
                    char shown[96];
                    // Entries with no label show "(unknown)", passed through prepare_emoji_text
                    // into a 96-byte buffer.
                    prepare_emoji_text(label[0] ? label : "(unknown)", shown, sizeof shown);
                    ImGui::TextUnformatted(shown);
                    ImGui::TableNextColumn();
                    // Kind 2 is shown as Blocked in the warning colour, and any other kind as
                    // Ignored.
                    text_colored(kind == 2 ? t.warning : t.text_dim, kind == 2 ? "Blocked" : "Ignored");
                    ImGui::TableNextColumn();
                    ImGui::PushID(i);
                    bool removed = ImGui::Button(launcher_text("Remove"), ImVec2(84, 0));
                    ImGui::PopID();
                    if (removed) {
                        // Remove passes the entry's id with a null label and kind 0 to
                        // moderation_set.
                        moderation_set(id, nullptr, 0);
                        break;
                    }
                }
                ImGui::EndTable();
            }
        }
        if (ImGui::Button(launcher_text("Close"), ImVec2(120, 0))) {
            // Close clears the flag directly rather than through a model call.
            m->moderation_list_open = false;
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    netplay_frame_reports(m, t);
    const char* restore = "Restore default settings?";
    close_if_cleared(restore, m->restore_defaults_prompt);
    if (begin_modal(restore, m->restore_defaults_prompt)) {
        wrapped("This resets display, audio, controller, and launcher choices. Your selected ROM, SRAM, and save "
                "states are not changed.");
        if (ImGui::Button(launcher_text("Cancel"), ImVec2(120, 0))) {
            model_cancel_restore_defaults(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::SameLine();
        if (ImGui::Button(launcher_text("Restore Defaults"), ImVec2(150, 0))) {
            model_restore_defaults(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndPopup();
    }
    // Any modals registered through launcher_register_modals are drawn last, after the built-in
    // prompts.
    if (g_modals) g_modals(m, t);
}

}  // namespace

void launcher_register_screen(int screen, ScreenDrawFn draw) {
    // Indices outside 0..9 are ignored, and registering the same index again replaces the earlier
    // drawer.
    if (screen >= 0 && screen < 10) g_screens[screen] = draw;
}

// Returns null for an index outside 0..9 or for one with no drawer.
ScreenDrawFn launcher_screen_drawer(int screen) { return (screen >= 0 && screen < 10) ? g_screens[screen] : nullptr; }

void launcher_register_modals(ModalDrawFn draw) { g_modals = draw; }

// Copies the service's last_error text when there is one and it is non-empty, otherwise a generic
// line. copy_text_bounded limits it to the size of mod_status.
void mods_report_failure(LauncherModel* m) {
    if (!m) return;
    const char* err = nullptr;
    if (m->mods_service && m->mods_service->last_error) err = m->mods_service->last_error(m->mods_service->user_data);
    copy_text_bounded(m->mod_status, sizeof m->mod_status, (err && *err) ? err : "The mod operation failed.");
}

void draw_launcher_frame(LauncherModel* m, const LauncherTheme& t, int /*ui_width*/) {
    draw_backdrop(t);
    ImGuiViewport* vp = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(vp->Pos);
    ImGui::SetNextWindowSize(vp->Size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, ImVec4(0, 0, 0, 0));
    // The root window fills the viewport: no rounded corners or frame at its edges.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::Begin("##launcher", nullptr,
                 ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove |
                     ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoBringToFrontOnFocus);
    // Popped right after Begin, so the zero rounding, zero border and clear background apply to
    // the root window only, not to its children.
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
    // Netplay state is synced before the header, which may hand its buttons to netplay_header.
    netplay_frame_sync(m);
    draw_header(m, t);
    // The body takes the remaining height less 92 pixels, which are left below it for draw_footer,
    // and never less than 80. Example: 600 available gives a 508-pixel body.
    float h = ImGui::GetContentRegionAvail().y - 92.0f;
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    // The clear child background is pushed only around BeginChild, so pages inside the body keep
    // the theme's own child background.
    ImGui::BeginChild("body", ImVec2(0, h < 80.0f ? 80.0f : h), false);
    ImGui::PopStyleColor();
    draw_body(m, t);
    ImGui::EndChild();
    draw_footer(m, t);
    // The wizard and the prompts are drawn after the footer, inside the root window and before
    // End.
    draw_setup_wizard_modal(m, t);
    draw_modals(m, t);
    ImGui::End();
}
