// First-run set-up wizard of hosts that build their game on the player's
// machine: toolchain, BIOS and media, handing over to the job window while a
// background job runs.
#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "imgui_compat.h"
#include "launcher_files.h"
#include "launcher_model.h"
#include "screen_pages.h"
#include "screens2.h"

namespace {

// Draws a modal first-run wizard with a toolchain page and a media page, and swaps in the job
// progress window whenever a background job runs. draw_setup_wizard_modal runs each frame: it
// polls the job, keeps the popup open, and shows either the embedded file browser, the toolchain
// page (while toolchain_step is set and setup_wizard_step is 0) or the media page. Both pages read
// and write the shared LauncherModel directly. Buttons start jobs, open file dialogs whose
// callbacks write paths back later, or set action_request to 2 to quit. The console family guessed
// from the header text mostly changes wording and hints, and also which BIOS and disc controls
// appear.
enum Family { GENERIC, PLAYSTATION, GBA, SNES };

// Copies the theme colour into ImGui's vector type, one channel at a time.
ImVec4 v4(const ThemeColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }

// The wizard's lines name the files it was given (paths, the jobs' messages,
// the BIOS check's words): drawn in their shown form.
void colored(const ThemeColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, v4(c));
    // The std::string returned here is a temporary that lives to the end of this statement, so its
    // c_str is used only inside this call.
    ImGui::TextUnformatted(launcher_shown_text(text).c_str());
    ImGui::PopStyleColor();
}

void wrapped(const ThemeColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, v4(c));
    // A wrap position of 0 wraps the text at the right edge of the window's content region.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(launcher_shown_text(text).c_str());
    ImGui::PopTextWrapPos();
    ImGui::PopStyleColor();
}

void tooltip(const char* text) {
    // This reads the last item submitted, so it must follow right after its button.
    // AllowWhenDisabled lets a disabled button still explain why it is disabled.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", launcher_shown_text(text).c_str());
}

// Uses header_note when it is non-empty, else console_name, and matches case-insensitively in the
// order PlayStation, GBA, SNES. Text naming two families resolves to the first one checked.
// Example: a note of "PS1 edition" yields PLAYSTATION.
Family family_of(const LauncherModel* m) {
    const char* note = (m->header_note && m->header_note[0]) ? m->header_note : m->console_name;
    if (text_contains_nocase(note, "PLAYSTATION") || text_contains_nocase(note, "PSX") || text_contains_nocase(note, "PS1"))
        return PLAYSTATION;
    if (text_contains_nocase(note, "GAME BOY ADVANCE") || text_contains_nocase(note, "GBA")) return GBA;
    if (text_contains_nocase(note, "SUPER NINTENDO") || text_contains_nocase(note, "SNES")) return SNES;
    return GENERIC;
}

// These fallbacks keep the sentences readable when the model leaves the title or media noun empty.
const char* game_of(const LauncherModel* m) { return (m->title && m->title[0]) ? m->title : "this game"; }
const char* noun_of(const LauncherModel* m) { return (m->media_noun && m->media_noun[0]) ? m->media_noun : "ROM"; }

// Selected media counts as readable unless its size text is the placeholder "--".
bool media_readable(const LauncherModel* m) {
    return m->media_selected && std::strcmp(m->media_size_text, "--") != 0;
}

// The model's own messages and the jobs' error line are shown as one status.
void status_lines(LauncherModel* m, const LauncherTheme& t) {
    if (m->status_message[0]) wrapped(t.warning, m->status_message);
    // The setup text is skipped when it repeats the model's message exactly, so one error is not
    // printed twice.
    if (m->setup_status_text[0] && std::strcmp(m->setup_status_text, m->status_message) != 0)
        wrapped(t.warning, m->setup_status_text);
}

// Empties both status sources, so status_lines draws nothing until a new message is written.
void clear_status(LauncherModel* m) {
    m->status_message[0] = '\0';
    m->setup_status_text[0] = '\0';
}


// A text link: the address shows as a tooltip and a click hands it to the
// checked opener (http and https only, one argument, no shell). A host that
// gives no usable address gets no link.
void text_link(const LauncherTheme& t, const char* label, const char* url) {
    if (!mod_link_allowed(url)) return;
    ImGui::PushStyleColor(ImGuiCol_Text, v4(t.accent));
    ImGui::TextUnformatted(label);
    ImGui::PopStyleColor();
    // The underline is drawn by hand along the item's bottom edge, from its bottom-left to its
    // bottom-right corner.
    ImVec2 lo = ImGui::GetItemRectMin(), hi = ImGui::GetItemRectMax();
    ImGui::GetWindowDrawList()->AddLine(ImVec2(lo.x, hi.y), hi, ImGui::GetColorU32(v4(t.accent)), 1.0f);
    if (ImGui::IsItemHovered()) {
        ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
        ImGui::SetTooltip("%s", url);
    }
    if (ImGui::IsItemClicked()) mods_open_link(url);
}

void toolchain_page(LauncherModel* m, const LauncherTheme& t) {
    // The update wording needs an installed toolchain, a known newer pack, and no skip this
    // session. A fresh machine with toolchain_ready false always gets the install wording.
    bool update = m->toolchain_ready && m->toolchain_update_available && !m->toolchain_update_skipped;
    colored(t.accent, update ? "Toolchain update" : "Build tools");
    // 512 bytes hold the longest sentence plus a normal title. snprintf truncates anything longer,
    // and the result always stays terminated.
    char text[512];
    if (update)
        std::snprintf(text, sizeof text,
                      "%s found a newer portable cmake/clang pack. Update now (recommended), keep your current install "
                      "for this session, or install from an offline zip.",
                      game_of(m));
    else
        std::snprintf(text, sizeof text,
                      "%s builds its sources on this machine. Install the portable toolchain pack, or provide a "
                      "matching toolchain zip for an offline set-up.",
                      game_of(m));
    wrapped(t.text_dim, text);
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::TextUnformatted("1. Portable toolchain");
    wrapped(t.text_dim, "Automatic download fetches the latest pack release and caches it for all titles. Uncheck the "
                        "box to browse for a local zip instead.");
    // The version line appears once either version is known or an update is flagged. Its colour is
    // warning while an update is pending and success otherwise.
    if (m->toolchain_update_available || m->toolchain_installed_version[0] || m->toolchain_latest_version[0]) {
        char line[200];
        std::snprintf(line, sizeof line, "Installed: %s   Latest: %s",
                      m->toolchain_installed_version[0] ? m->toolchain_installed_version : "\xE2\x80\x94",
                      m->toolchain_latest_version[0] ? m->toolchain_latest_version : "\xE2\x80\x94");
        colored(m->toolchain_update_available ? t.warning : t.success, line);
    }
    if (mod_link_allowed(m->toolchain_source_url)) {
        colored(t.text_dim, "Source / manual download:");
        ImGui::SameLine();
        text_link(t, m->toolchain_source_url, m->toolchain_source_url);
    }
    // The checkbox edits a copy, so the model changes only on the frame it is toggled. Turning
    // download on also clears the earlier status lines.
    bool download = m->toolchain_auto_download;
    if (ImGui::Checkbox(update ? "Download toolchain update##tc" : "Download latest portable toolchain##tc", &download)) {
        m->toolchain_auto_download = download;
        if (download) clear_status(m);
    }
    // The manual zip picker appears only while automatic download is off.
    if (!m->toolchain_auto_download) {
        ImGui::TextUnformatted("Toolchain zip");
        wrapped(t.text_dim, "Pick the toolchain pack's zip downloaded from its releases page.");
        text_link(t, "Open the releases page", m->toolchain_releases_url);
        ImGui::AlignTextToFramePadding();
        if (m->toolchain_zip_path[0]) colored(t.success, "OK");
        else colored(t.warning, "Needed");
        ImGui::SameLine();
        if (m->toolchain_zip_path[0]) {
            char shown[192];
            ellipsize_text(m->toolchain_zip_path, shown, sizeof shown, 320.0f);
            ImGui::TextUnformatted(shown);
        } else {
            colored(t.text_dim, "(none selected)");
        }
        ImGui::SameLine();
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12, 6));
        if (ImGui::Button("Browse zip\xE2\x80\xA6##tc", ImVec2(128, 32))) {
            FileDialogRequest r;
            r.title = "Select toolchain zip";
            r.patterns = {"*.zip"};
            r.filter_label = "Toolchain zip archives";
            r.start_path = m->toolchain_zip_path;
            r.embedded = true;
            // The callback runs later, when the dialog returns, and writes through the captured
            // model pointer. Paths that path_fits rejects for the fixed buffer are dropped.
            r.on_result = [m](const char* path) {
                if (!path || !path_fits(path, sizeof m->toolchain_zip_path, "toolchain archive")) return;
                copy_text_bounded(m->toolchain_zip_path, sizeof m->toolchain_zip_path, path);
                clear_status(m);
            };
            open_file_dialog(m, std::move(r));
        }
        ImGui::PopStyleVar();
    }
    if (m->job_label[0]) colored(t.success, m->job_label);
    status_lines(m, t);
    bool next = model_toolchain_next_enabled(m);
    ImGui::BeginDisabled(!next);
    if (ImGui::Button(update ? "Update##tc_next" : "Next##tc_next", ImVec2(140, 34))) {
        // The popup closes only if a job really started. Otherwise it stays open and shows any
        // status the attempt left.
        model_start_toolchain_job(m);
        if (m->job_running) ImGui::CloseCurrentPopup();
    }
    ImGui::EndDisabled();
    if (!next) tooltip("Enable automatic download or select a toolchain zip");
    if (update) {
        ImGui::SameLine();
        // Skipping sets the skip flag that turns update off from the next frame. The media page's
        // Back button clears that flag again.
        if (ImGui::Button("Skip for now##tc_skip", ImVec2(140, 34))) model_skip_toolchain(m);
        tooltip("Keep the installed toolchain for this session.");
    }
    ImGui::SameLine();
    // Quit only records request 2 in the model and leaves acting on it to other code, the same as
    // on the media page.
    if (ImGui::Button("Quit", ImVec2(100, 34))) m->action_request = 2;
}

// Builds the media page: a heading and explanation chosen from three states, then an optional BIOS
// section, then the media (one image or several discs), an optional generate step, the status
// lines and a button row.
void media_page(LauncherModel* m, const LauncherTheme& t) {
    Family fam = family_of(m);
    bool g = model_can_generate(m), b = model_bios_verified(m);
    bool bios = m->bios_step;
    const char* noun = noun_of(m);
    char heading[128], text[512];
    // The three text states are tried in order: b, then g, then neither. b wins even when g is
    // also true.
    if (b) {
        std::snprintf(heading, sizeof heading, "Rebuild required for this BIOS");
        std::snprintf(text, sizeof text,
                      "%s was built against a different BIOS. Keep your selection below and choose Generate & rebuild to "
                      "compile this one in (you need a disc image for that), or switch back to OpenBIOS to play now.",
                      game_of(m));
    } else if (g) {
        // Example: with a BIOS step and no media noun from the model, the heading reads "Confirm
        // BIOS and ROM".
        std::snprintf(heading, sizeof heading, bios ? "Confirm BIOS and %s" : "Confirm %s", noun);
        if (fam == PLAYSTATION && bios)
            std::snprintf(text, sizeof text,
                          "This build is already generated. Select a PlayStation BIOS (or keep OpenBIOS) and a "
                          "Redump-style .cue with sibling .bin tracks so %s can launch. Your previous disc/BIOS picks "
                          "were cleared from settings.",
                          game_of(m));
        else if (bios)
            std::snprintf(text, sizeof text,
                          "This build is already ready. Confirm a BIOS image and a playable %s below \xE2\x80\x94 "
                          "previous picks were cleared from settings.",
                          noun);
        else
            std::snprintf(text, sizeof text,
                          "This build is already ready. Confirm a playable %s below \xE2\x80\x94 the previous pick was "
                          "cleared from settings.",
                          noun);
    } else {
        std::snprintf(heading, sizeof heading, "Setup required");
        if (fam == PLAYSTATION && bios)
            std::snprintf(text, sizeof text, "%s needs a %s to launch. You must legally own the dumps.", game_of(m), noun);
        else if (fam == GBA && bios)
            std::snprintf(text, sizeof text,
                          "%s needs a Game Boy Advance BIOS dump and a playable %s before you can launch. Pick both "
                          "below (you must legally own these dumps).",
                          game_of(m), noun);
        else if (fam == SNES)
            std::snprintf(text, sizeof text,
                          "%s needs a playable Super Nintendo %s before you can launch. Pick your file below (you must "
                          "legally own this dump).",
                          game_of(m), noun);
        else if (bios)
            std::snprintf(text, sizeof text,
                          "%s needs a BIOS image and a playable %s before you can launch. Pick both below (you must "
                          "legally own these dumps).",
                          game_of(m), noun);
        else
            std::snprintf(text, sizeof text,
                          "%s needs a playable %s before you can launch. Pick your file below (you must legally own "
                          "this dump).",
                          game_of(m), noun);
    }
    colored(t.accent, heading);
    wrapped(t.text_dim, text);
    ImGui::Dummy(ImVec2(0, 6));

    // Step numbers shift by one when the BIOS section is shown, so media becomes step 2 and the
    // generate step 3.
    int step = 1;
    if (bios) {
        const char* h = fam == GBA ? "1. GBA BIOS (required)" : fam == PLAYSTATION ? "1. PlayStation BIOS (optional)" : "1. BIOS";
        const char* hint = fam == GBA ? "Select gba_bios.bin (16 KB, SHA-1 300c20df\xE2\x80\xA6). Set-up packages carry no "
                                        "redistributable GBA BIOS."
                           : fam == PLAYSTATION
                               ? "Optional \xE2\x80\x94 OpenBIOS is used unless you browse for a retail dump (exactly 512 KB)."
                               : "Browse for a BIOS image required by this console.";
        const char* title = fam == GBA ? "Select GBA BIOS (gba_bios.bin)"
                            : fam == PLAYSTATION ? "Select PlayStation BIOS (SCPH1001.BIN)" : "Select BIOS file";
        // On PlayStation an empty BIOS path means the bundled OpenBIOS, so that name is shown
        // instead of "(none selected)".
        const char* empty = fam == PLAYSTATION ? "OpenBIOS" : "(none selected)";
        ImGui::TextUnformatted(h);
        wrapped(t.text_dim, hint);
        ImGui::AlignTextToFramePadding();
        colored(m->bios_usable ? t.success : t.warning, m->bios_usable ? "OK" : "Needed");
        ImGui::SameLine();
        if (m->settings.bios_path[0]) {
            char shown[192];
            ellipsize_text(m->settings.bios_path, shown, sizeof shown, 300.0f);
            colored(t.text, shown);
        } else {
            colored(t.text_dim, empty);
        }
        ImGui::SameLine();
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12, 6));
        if (ImGui::Button("Browse BIOS##setup", ImVec2(120, 32))) request_bios_picker(m, title, true);
        if (fam == PLAYSTATION) {
            ImGui::SameLine();
            // An empty BIOS path selects OpenBIOS, so the button is disabled while the path is
            // already empty.
            bool has = m->settings.bios_path[0] != '\0';
            ImGui::BeginDisabled(!has);
            if (ImGui::Button("Use OpenBIOS##setup", ImVec2(128, 32))) model_set_bios_path(m, "");
            ImGui::EndDisabled();
            tooltip(has ? "Switch to bundled OpenBIOS (no rebuild)." : "OpenBIOS is already selected.");
        }
        ImGui::PopStyleVar();
        // The BIOS message uses the warning colour when the BIOS is unusable or b is set, and dim
        // text otherwise.
        if (m->bios_message[0]) wrapped((!m->bios_usable || b) ? t.warning : t.text_dim, m->bios_message);
        step = 2;
    }

    const PlatformProfile* p = m->platform_profile;
    int discs = model_disc_count(m);
    char line[160];
    // More than one disc switches to a per-disc list with its own Browse buttons instead of the
    // single media picker.
    if (discs > 1) {
        std::snprintf(line, sizeof line, "%d. Disc images (%d)", step, discs);
        ImGui::TextUnformatted(line);
        int found = model_discs_found(m);
        std::snprintf(line, sizeof line, "%d of %d located", found, discs);
        colored(found < discs ? t.warning : t.success, line);
        ImGui::SameLine();
        colored(t.text_dim, "- all discs are required.");
        ImGui::SameLine();
        colored(t.text_dim, "(?)");
        if (ImGui::IsItemHovered()) {
            ImGui::BeginTooltip();
            ImGui::PushTextWrapPos(ImGui::GetFontSize() * 32.0f);
            ImGui::TextUnformatted(
                "Each disc needs a .cue with its .bin tracks, a compressed .chd dump, or an official re-release .car "
                "image. A single-track .bin or .iso cannot be turned into a multitrack image. Redump-style dumps are "
                "the usual source; redumper can make one from your own disc. Always point Generate at the .cue.");
            ImGui::PopTextWrapPos();
            ImGui::EndTooltip();
        }
        const ImGuiStyle& style = ImGui::GetStyle();
        // The child height fits one framed row per disc plus top and bottom padding. Example: 3
        // discs with 26-pixel rows and 8-pixel padding give 94 pixels, so no scrollbar is needed.
        ImGui::BeginChild("##setup_discs",
                          ImVec2(0, 2.0f * style.WindowPadding.y + float(discs) * ImGui::GetFrameHeightWithSpacing()),
                          true, ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        for (int i = 0; i < discs; ++i) {
            // PushID makes the repeated Browse labels unique for each disc.
            ImGui::PushID(i);
            ImGui::AlignTextToFramePadding();
            ImGui::TextUnformatted(model_disc_label(m, i));
            ImGui::SameLine();
            if (model_disc_file_exists(m, i)) {
                char shown[192];
                // 100 pixels are left free for the right-aligned Browse button.
                ellipsize_text(model_disc_path(m, i), shown, sizeof shown, ImGui::GetContentRegionAvail().x - 100.0f);
                ImGui::TextUnformatted(shown);
                if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", launcher_shown_text(model_disc_path(m, i)).c_str());
            } else {
                // A disc that is not located shows the file name the model expects, when it has
                // one.
                const char* expected = model_disc_file_name(m, i);
                if (expected[0]) {
                    colored(t.text_dim, expected);
                    if (ImGui::IsItemHovered())
                        ImGui::SetTooltip("Look for a file named:\n%s", launcher_shown_text(expected).c_str());
                } else {
                    colored(t.text_dim, "(not selected)");
                }
            }
            // This right-aligns the 88-pixel button inside the child.
            ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 88.0f);
            if (ImGui::Button("Browse", ImVec2(88, 0))) {
                FileDialogRequest r;
                char title[128];
                std::snprintf(title, sizeof title, "Select %s (.cue/.bin/.car/.chd)", model_disc_label(m, i));
                r.title = title;
                r.patterns = {"*.cue", "*.bin", "*.img", "*.iso", "*.car", "*.chd"};
                r.filter_label = "Disc image (.cue .bin .img .iso .car .chd)";
                r.embedded = true;
                // The disc index is captured by value, so each callback writes to the disc whose
                // button opened it.
                r.on_result = [m, i](const char* path) {
                    if (path) model_set_disc_path(m, i, path);
                };
                open_file_dialog(m, std::move(r));
            }
            ImGui::PopID();
        }
        ImGui::EndChild();
        // Searching needs a located disc to look beside and at least one disc still missing.
        // Example: 1 of 3 found enables the button, while 0 or 3 of 3 disable it.
        bool can_find = found > 0 && found < discs;
        ImGui::BeginDisabled(!can_find);
        if (ImGui::Button("Find other discs", ImVec2(150, 28))) {
            int more = model_find_other_discs(m);
            // The result is written into job_label, which is drawn in the success colour further
            // down the page.
            if (more > 0) std::snprintf(m->job_label, sizeof m->job_label, "Located %d more disc image(s).", more);
            else
                std::snprintf(m->job_label, sizeof m->job_label,
                              "No sibling disc images found next to the one you picked -- browse for them.");
        }
        ImGui::EndDisabled();
        if (!can_find) tooltip("Pick one disc first, then this looks for the rest.");
    } else {
        std::snprintf(line, sizeof line, "%d. %s image", step, noun);
        ImGui::TextUnformatted(line);
        if (fam == PLAYSTATION) {
            wrapped(t.text_dim,
                    "This game needs a .cue + .bin dump, a .chd dump or an official re-release .car image with the "
                    "right number of tracks (usually a Redump-formatted dump). redumper can make one from your own "
                    "disc. A single-track .bin or .iso cannot be converted to a multitrack image.");
            text_link(t, "Open redumper", m->disc_dump_tool_url);
        } else {
            wrapped(t.text_dim, fam == GBA    ? "Select your verified Game Boy Advance ROM (.gba)."
                                : fam == SNES ? "Select your Super Nintendo ROM (.sfc / .smc)."
                                              : "Select your game ROM file.");
        }
        // On a disc platform the status also waits for game_id.state to be something other than 0
        // or 3 before it reads OK.
        bool ok = media_readable(m) && !(p && p->is_disc_platform && (m->game_id.state == 0 || m->game_id.state == 3));
        ImGui::AlignTextToFramePadding();
        colored(ok ? t.success : t.warning, ok ? "OK" : "Needed");
        ImGui::SameLine();
        if (m->media_path[0]) {
            char shown[192];
            ellipsize_text(m->media_path, shown, sizeof shown, 360.0f);
            ImGui::TextUnformatted(shown);
        } else {
            colored(t.text_dim, "(none selected)");
        }
        ImGui::SameLine();
        char label[64];
        std::snprintf(label, sizeof label, "Browse %s##setup", noun);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(12, 6));
        if (ImGui::Button(label, ImVec2(128, 32))) {
            char title[64];
            if (fam == PLAYSTATION) std::snprintf(title, sizeof title, "Select %s (.cue/.bin/.car/.chd)", noun);
            else std::snprintf(title, sizeof title, "Select %s", noun);
            // Without a profile the picker gets null patterns and a count of zero.
            request_rom_picker(m, title, p ? p->file_patterns : nullptr, p ? p->file_pattern_count : 0,
                               p ? p->file_description : nullptr, true);
        }
        ImGui::PopStyleVar();
        if (p && p->is_disc_platform) draw_disc_verification(m, t, ImGui::GetContentRegionAvail().x);
        if (fam == PLAYSTATION) {
            const char* dot = std::strrchr(m->media_path, '.');
            // This warns only for a four-character extension, dot included, that matches .bin or
            // .img in any case. Example: GAME.BIN warns, while game.cue and game.bin2 do not.
            if (dot && (text_contains_nocase(dot, ".bin") || text_contains_nocase(dot, ".img")) && std::strlen(dot) == 4) {
                char note[256];
                std::snprintf(note, sizeof note,
                              "You picked a track image (%s). Prefer the matching .cue in the same folder so "
                              "multitrack discs are handled correctly.",
                              dot);
                wrapped(t.warning, note);
            }
        }
    }

    // The generate step appears only while g is false and at least one of prepare_disc,
    // prepare_disc_progress or build_game is set.
    bool prepare = !g && (m->prepare_disc || m->prepare_disc_progress || m->build_game);
    if (prepare) {
        int n = bios ? 3 : 2;
        if (m->generate_title && m->generate_title[0]) std::snprintf(line, sizeof line, "%d. %s", n, m->generate_title);
        else if (fam == PLAYSTATION) std::snprintf(line, sizeof line, "%d. Generate from disc", n);
        else std::snprintf(line, sizeof line, "%d. Convert raw dump (optional)", n);
        ImGui::TextUnformatted(line);
        if (m->generate_text && m->generate_text[0]) wrapped(t.text_dim, m->generate_text);
        else
            wrapped(t.text_dim, fam == PLAYSTATION
                                    ? "Uses the selected disc image (.cue + track .bin files, or a single-file "
                                      ".bin/.car) with the local SDK, then verifies digests against the game identity. "
                                      "Always point Generate at the .cue when one exists."
                                    : "If your disc image is a raw dump that this game cannot boot directly, convert "
                                      "it here. Output is written next to the game.");
        // The label is chosen in order: the host's own label, then the rebuild label when the game
        // is built and the generator is offered, then a default for the family.
        const char* label = (m->generate_label && m->generate_label[0])     ? m->generate_label
                            : (m->build_game && m->generator_offered) ? "Generate & rebuild\xE2\x80\xA6"
                            : fam == PLAYSTATION                       ? "Prepare disc\xE2\x80\xA6"
                                                                       : "Convert raw dump\xE2\x80\xA6";
        // With prepare_uses_media the job runs on the media path already chosen. Otherwise the
        // button opens a dialog for a separate dump, and the job starts from its callback.
        if (m->prepare_uses_media) {
            bool ready = media_readable(m);
            ImGui::BeginDisabled(!ready);
            if (ImGui::Button(label, ImVec2(240, 32))) {
                model_start_disc_prepare(m, m->media_path);
                if (m->job_running) ImGui::CloseCurrentPopup();
            }
            ImGui::EndDisabled();
            if (!ready) {
                char why[64];
                std::snprintf(why, sizeof why, "Select a verified %s first", noun);
                tooltip(why);
            }
        } else if (ImGui::Button(label, ImVec2(240, 32))) {
            FileDialogRequest r;
            if (fam == PLAYSTATION) {
                r.title = "Select disc (.cue/.bin/.car)";
                r.patterns = {"*.cue", "*.bin", "*.car"};
                r.filter_label = "PlayStation disc (.cue/.bin/.car)";
            } else {
                r.title = "Select raw disc dump to convert";
                r.patterns = {"*.cue", "*.iso", "*.bin", "*.img", "*.car", "*.chd", "*.*"};
                r.filter_label = "Disc dump";
            }
            r.embedded = true;
            r.on_result = [m](const char* path) {
                if (path) model_start_disc_prepare(m, path);
            };
            open_file_dialog(m, std::move(r));
            if (m->job_running) ImGui::CloseCurrentPopup();
        }
    }

    if (m->job_label[0]) colored(t.success, m->job_label);
    status_lines(m, t);

    bool row_started = false;   // Quit joins the button row when there is one
    // Back returns to the toolchain page and clears the skip flag, so the update offer comes back
    // there.
    if (m->toolchain_step) {
        if (ImGui::Button("Back", ImVec2(100, 34))) {
            m->setup_wizard_step = 0;
            m->toolchain_update_skipped = false;
            clear_status(m);
            m->job_label[0] = '\0';
        }
        row_started = true;
    }
    // With b set and no generate step, the row offers a rebuild or OpenBIOS instead of a confirm
    // button.
    if (b && !prepare) {
        if (row_started) ImGui::SameLine();
        row_started = true;
        // A non-null blocker both disables the button and becomes its tooltip.
        const char* blocker = model_generate_blocker(m);
        ImGui::BeginDisabled(blocker != nullptr);
        if (ImGui::Button("Generate & rebuild", ImVec2(220, 34))) model_generate_rebuild(m);
        ImGui::EndDisabled();
        if (blocker) tooltip(blocker);
        ImGui::SameLine();
        if (ImGui::Button("Use OpenBIOS", ImVec2(130, 34))) model_set_bios_path(m, "");
        tooltip("Play now with the bundled OpenBIOS (no rebuild).");
    } else if (m->wizard_auto_confirm) {
        // No button: the wizard gives way as soon as the media can be confirmed.
        if (model_can_confirm_media(m) && m->action_request != 3) {
            model_confirm_media(m);
            ImGui::CloseCurrentPopup();
        }
    } else {
        if (row_started) ImGui::SameLine();
        row_started = true;
        char label[64];
        // Example: without a BIOS step the label reads "Confirm ROM", and when g is false it
        // simply continues to the launcher.
        if (g) std::snprintf(label, sizeof label, bios ? "Confirm BIOS and %s" : "Confirm %s", noun);
        else std::snprintf(label, sizeof label, "Continue to launcher");
        bool can = model_can_confirm_media(m);
        ImGui::BeginDisabled(!can);
        if (ImGui::Button(label, ImVec2(220, 34))) {
            model_confirm_media(m);
            ImGui::CloseCurrentPopup();
        }
        ImGui::EndDisabled();
        if (!can) {
            // An empty reason from wizard_confirm_reason shows no tooltip.
            const char* why = wizard_confirm_reason(m);
            if (why[0]) tooltip(why);
        }
    }
    if (row_started) ImGui::SameLine();
    if (ImGui::Button("Quit", ImVec2(100, 34))) m->action_request = 2;
}

}  // namespace

// Returns the first blocking reason in order: no media, a running job, a BIOS needing a rebuild,
// an unusable BIOS, then a rejected track layout on netplay-capable disc platforms. It never
// returns null, but the static buffer is rewritten on every call, so the text holds only until the
// next call.
const char* wizard_confirm_reason(const LauncherModel* m) {
    static char why[64];
    why[0] = '\0';
    if (!m) return why;
    const PlatformProfile* p = m->platform_profile;
    if (!m->media_selected) std::snprintf(why, sizeof why, "Select a %s first", noun_of(m));
    else if (m->job_running) std::snprintf(why, sizeof why, "Wait for the current job to finish");
    else if (m->bios_step && model_bios_verified(m))
        std::snprintf(why, sizeof why, "Generate & rebuild with this BIOS first, or switch to OpenBIOS");
    else if (m->bios_step && !m->bios_usable) std::snprintf(why, sizeof why, "BIOS check required");
    else if (m->netplay_available && p && p->is_disc_platform && !m->tracks_ok)
        std::snprintf(why, sizeof why, "Disc mount / track layout not accepted");
    return why;
}

void draw_setup_wizard_modal(LauncherModel* m, const LauncherTheme& t) {
    // The host's set-up flag (generator_offered) turns the wizard on; while it
    // is on, the wizard also polls every job and shows its progress.
    if (!m || !m->generator_offered || !(m->setup_wizard_open || m->job_running)) return;
    // Polling first lets a job that finished since the last frame fall through to the wizard in
    // this same frame.
    poll_launcher_job(m);
    if (m->job_running) {
        // While a job runs, the job window replaces the wizard entirely.
        open_job_progress_modal(m, t);
        return;
    }
    const char* id = "First-run setup";
    const BuiltinPickerState& browser = builtin_picker_state();
    // An embedded file browser takes over the popup's contents and widens it from 640 to 720
    // pixels.
    bool browsing = browser.open && browser.embedded;
    // The popup is opened again on any frame it is found closed, so a page that closes it sees it
    // return next frame while generator_offered and setup_wizard_open or job_running still hold.
    if (!ImGui::IsPopupOpen(id)) ImGui::OpenPopup(id);
    ImGuiViewport* vp = ImGui::GetMainViewport();
    // The window is centred again every frame with a pivot of 0.5 on both axes, and moving is
    // disabled.
    ImGui::SetNextWindowPos(vp->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    // The width is at least 520 pixels, and the height is capped at 92 percent of the viewport.
    ImGui::SetNextWindowSizeConstraints(ImVec2(520, 0), ImVec2(browsing ? 720.0f : 640.0f, vp->Size.y * 0.92f));
    ImGui::SetNextWindowSize(ImVec2(browsing ? 720.0f : 640.0f, 0));
    if (ImGui::BeginPopupModal(id, nullptr, ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove)) {
        if (browsing) draw_builtin_picker(t, false);
        else if (m->toolchain_step && m->setup_wizard_step == 0) toolchain_page(m, t);
        else media_page(m, t);
        ImGui::EndPopup();
    }
}
