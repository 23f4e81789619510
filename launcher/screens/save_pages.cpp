// Save pages (battery save and password rows, memory cards) and the
// Transfer Pak page.
#include <imgui.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "imgui_compat.h"
#include "launcher_files.h"
#include "launcher_model.h"
#include "launcher_screens.h"
#include "screen_pages.h"

namespace {

// These are shared by every call to draw_save_row, so only one password edit can be in progress at
// a time. The buffer survives across frames until Save writes it or Cancel drops it.
char password_edit_buffer[128];
bool password_editing = false;

// Converts a theme colour into the two forms ImGui takes: ImVec4 for style colours and packed
// ImU32 for draw-list calls.
ImVec4 v4(const ThemeColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }
ImU32 u32(const ThemeColor& c) { return ImGui::ColorConvertFloat4ToU32(v4(c)); }

// Card and save names are file names: drawn in their shown form.
void colored(const ThemeColor& c, const char* text) {
    ImGui::PushStyleColor(ImGuiCol_Text, v4(c));
    ImGui::TextUnformatted(launcher_shown_text(text).c_str());
    ImGui::PopStyleColor();
}

// Asked every frame, so only looked at, never opened: a path that is no
// regular file has no size.
long file_size_of(const char* path) {
    struct stat st;
    // A null or empty path, a failed stat and anything other than a regular file all give -1.
    // Callers read a negative size as "no save".
    if (!path || !*path || ::stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return long(st.st_size);
}

// The texture's integer name is widened through uintptr_t so it fits ImTextureID whether that is a
// pointer or an integer.
ImTextureID tex_id(const LauncherTexture& t) { return reinterpret_cast<ImTextureID>(uintptr_t(t.name)); }

// Either a text path or a save path counts as having a password store.
bool has_password_store(const LauncherModel* m) {
    return (m->password_text_path && m->password_text_path[0]) || (m->password_save_path && m->password_save_path[0]);
}

}  // namespace

// Returns the shown form of name, cut at the tail with an ellipsis until it fits max_width. If
// nothing fits, the ellipsis alone is returned.
std::string fit_name_tail_cut(const char* name, float max_width) {
    // Measured and cut in the form it is drawn in.
    const std::string shown = launcher_shown_text(name);
    if (ImGui::CalcTextSize(shown.c_str()).x <= max_width) return shown;
    // Tries the longest prefix first and shortens one byte at a time. The first n is the string
    // length, whose index reads the terminator, so the uncut text plus an ellipsis is the first
    // candidate.
    for (size_t n = shown.size(); n >= 1; --n) {
        // Whole characters only.
        if ((static_cast<unsigned char>(shown[n]) & 0xC0) == 0x80) continue;
        const std::string cut = shown.substr(0, n) + "\xE2\x80\xA6";
        if (ImGui::CalcTextSize(cut.c_str()).x <= max_width) return cut;
    }
    return "\xE2\x80\xA6";
}

// Draws an optional password row, then the battery save row with Import and Clear buttons. Both
// rows read the model on every frame.
void draw_save_row(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    float w = ImGui::GetContentRegionAvail().x;
    bool sram = m->save_file_path && m->save_file_path[0];
    if (has_password_store(m)) {
        ImGui::AlignTextToFramePadding();
        const char* label = launcher_text("Password");
        // The alternate label wins over the plain label, and the translated "Password" is used
        // only when both are empty.
        if (m->password_label_alt && m->password_label_alt[0]) label = m->password_label_alt;
        else if (m->password_label && m->password_label[0]) label = m->password_label;
        colored(t.text_dim, label);
        ImGui::SameLine(0, t.space_l);
        if (password_editing) {
            // Measured where the field starts, so Save and Cancel stay inside the row.
            float fw = ImGui::GetContentRegionAvail().x - 168.0f - 2.0f * t.space_s;
            ImGui::SetNextItemWidth(fw < 80.0f ? 80.0f : fw);
            ImGui::InputText("##pwedit", password_edit_buffer, sizeof password_edit_buffer);
            ImGui::SameLine(0, t.space_s);
            if (ImGui::Button(launcher_text("Save"), ImVec2(84, 30))) {
                write_password_record(m, password_edit_buffer);
                password_editing = false;
            }
            ImGui::SameLine(0, t.space_s);
            if (ImGui::Button(launcher_text("Cancel"), ImVec2(84, 30))) password_editing = false;
        } else {
            if (m->password_text[0]) ImGui::TextUnformatted(m->password_text);
            else colored(t.text_dim, launcher_text("(Not set)"));
            ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 84.0f);
            if (ImGui::Button(launcher_text("Edit"), ImVec2(84, 30))) {
                // Edit seeds the buffer with the stored text, so Cancel and Save both start from
                // the current value.
                std::snprintf(password_edit_buffer, sizeof password_edit_buffer, "%s", m->password_text);
                password_editing = true;
            }
        }
        // Without a battery save path, only the password row is shown.
        if (!sram) return;
        ImGui::Dummy(ImVec2(0, 4));
    }
    long size = file_size_of(m->save_file_path);
    float row_x = ImGui::GetCursorPosX();
    ImGui::AlignTextToFramePadding();
    colored(t.text_dim, launcher_text("Save"));
    ImGui::SameLine(row_x + 76.0f);
    if (size < 0) {
        colored(t.text_dim, launcher_text("no save yet"));
    } else {
        const char* name = path_file_name(m->save_file_path);
        // Room for the name is the row width less the two buttons and spacing. For w = 500,
        // space_s 8 and space_m 12, it is 312 pixels. A non-positive room shows the name uncut.
        float room = w - 168.0f - t.space_s - t.space_m;
        std::string shown = room > 0 ? fit_name_tail_cut(name, room) : std::string(name);
        ImGui::TextUnformatted(shown.c_str());
    }
    ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 168.0f - t.space_s);
    if (ImGui::Button("Import", ImVec2(84, 30)))
        request_file_picker(m, "Import SRAM save", {"*.srm", "*.sav"}, "Battery save (.srm .sav)", [m](const char* p) {
            if (p) model_import_save(m, p);
        });
    ImGui::SameLine(0, t.space_s);
    // Clear is disabled while no save file exists.
    ImGui::BeginDisabled(size < 0);
    if (ImGui::Button(launcher_text("Clear"), ImVec2(84, 30))) model_clear_save(m);
    ImGui::EndDisabled();
}

// Draws one memory card: a picture, the Enabled checkbox, the name and the block count beside it.
// Under those come a 15-cell block strip and the Browse and New buttons. It relies on the caller
// having set home_save_in_column for this pass.
void draw_memcard_slot(LauncherModel* m, const LauncherTheme& t, int slot) {
    ImGui::PushID(slot);
    float w = ImGui::GetContentRegionAvail().x;
    // The default picture is 108 pixels tall, and its width keeps the same 0.902439 ratio used in
    // column mode.
    float ph = 108.0f, pw = 97.46341f;
    if (home_save_in_column) {
        // In column mode the picture height follows half the card width, is limited to the height
        // left minus 110, and is held to 92 to 200. With w = 300 and 250 pixels of height left,
        // 166.2 is cut to 140, so pw is about 126.
        ph = w * 0.5f * 1.1081082f;
        float limit = ImGui::GetContentRegionAvail().y - 110.0f;
        if (ph > limit) ph = limit;
        ph = ph < 92.0f ? 92.0f : (ph > 200.0f ? 200.0f : ph);
        pw = ph * 0.902439f;
    }
    ImVec2 top = ImGui::GetCursorPos();
    if (memcard_texture.name && memcard_texture.height > 0)
        ImGui::Image(tex_id(memcard_texture), ImVec2(ph * float(memcard_texture.width) / float(memcard_texture.height), ph));
    else
        ImGui::Dummy(ImVec2(pw, ph));
    ImVec2 after = ImGui::GetCursorPos();
    bool enabled = m->settings.memcard_enabled[slot] != 0;
    // The text column starts from pw rather than the drawn image width.
    ImGui::SetCursorPos(ImVec2(top.x + pw + 14.0f, top.y));
    bool box = enabled;
    if (ImGui::Checkbox(launcher_text("Enabled"), &box)) model_toggle_memcard_slot(m, slot);
    ImGui::SetCursorPos(ImVec2(top.x + pw + 14.0f, top.y + ImGui::GetFrameHeight() + 10.0f));
    char name[48];
    const char* path = m->settings.memcard_paths[slot];
    // Names are cut to 40 bytes. An unset path shows "Memory Card" followed by the slot number,
    // counted from 1.
    if (path[0]) launcher_shown_copy(path_file_name(path), name, 40);
    else std::snprintf(name, 40, "%s %d", launcher_text("Memory Card"), slot + 1);
    colored(enabled ? t.accent : t.text_dim, name);
    ImGui::SetCursorPosX(top.x + pw + 14.0f);
    ImGui::Dummy(ImVec2(0, 6));
    ImGui::SetCursorPosX(top.x + pw + 14.0f);
    uint32_t mask = model_memcard_blocks(m, slot);
    char used[24];
    // Only the low 15 bits of the mask are counted, one per block.
    std::snprintf(used, sizeof used, "%d / 15", __builtin_popcount(mask & 0x7FFF));
    colored(t.text_dim, used);

    ImGui::SetCursorPos(ImVec2(after.x, after.y + 14.0f));
    // A disabled card draws its strip and buttons at 40% of the current alpha, though they stay
    // clickable.
    ImGui::PushStyleVar(ImGuiStyleVar_Alpha, enabled ? ImGui::GetStyle().Alpha : ImGui::GetStyle().Alpha * 0.4f);
    // The cells share the width less 56 pixels and are capped at 18 pixels. With w = 300, that is
    // 244 / 15, about 16.3, with 4 pixels between cells.
    float s = (w - 56.0f) / 15.0f;
    if (s > 18.0f) s = 18.0f;
    ImVec2 p = ImGui::GetCursorScreenPos();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    for (int k = 0; k < 15; ++k) {
        ImVec2 a(p.x + float(k) * (s + 4.0f), p.y), b(a.x + s, a.y + s);
        dl->AddRectFilled(a, b, u32((mask >> k) & 1 ? t.accent : t.control), 3.0f);
        dl->AddRect(a, b, u32(t.border), 3.0f, 0, 1.0f);
    }
    // The strip is painted on the draw list, so this Dummy reserves its space in the layout.
    ImGui::Dummy(ImVec2(15.0f * s + 56.0f, s));
    float gap = 16.0f;
    if (home_save_in_column) {
        // In column mode the gap takes all but 32 pixels of the height left, pushing the 32-pixel
        // buttons to the bottom of the card.
        gap = ImGui::GetContentRegionAvail().y - 32.0f;
        if (gap < 16.0f) gap = 16.0f;
    }
    ImGui::Dummy(ImVec2(0, gap));
    float bw = (w - t.space_s) * 0.5f;
    if (ImGui::Button(launcher_text("Browse"), ImVec2(bw, 32)))
        request_file_picker(m, "Select memory card image", {"*.mcd", "*.mcr", "*.mc"}, "PS1 memory card (.mcd .mcr .mc)",
                            [m, slot](const char* path) {
                                if (path) model_set_memcard_path(m, slot, path);
                            });
    ImGui::SameLine(0, t.space_s);
    if (ImGui::Button(launcher_text("New"), ImVec2(bw, 32))) {
        // New opens a save-file dialog instead of an open-file picker, and the chosen path is
        // handed to model_create_memcard for this slot.
        FileDialogRequest r;
        r.kind = FILE_DIALOG_SAVE_FILE;
        r.title = "Create new memory card";
        r.patterns = {"*.mcd", "*.mcr", "*.mc"};
        r.filter_label = "PS1 memory card (.mcd)";
        r.on_result = [m, slot](const char* path) {
            if (path) model_create_memcard(m, slot, path);
        };
        open_file_dialog(m, std::move(r));
    }
    ImGui::PopStyleVar();
    ImGui::PopID();
}

// save_kind 2 selects memory cards. Any other kind, or no profile, gets the single save row in an
// auto-height child.
void draw_save_page(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    const PlatformProfile* p = m->platform_profile;
    if (!p || p->save_kind != 2) {
        bool drawn = kui_begin_child_auto_y("save", 0.0f, true);
        if (drawn) {
            draw_section_heading(launcher_text("SAVES"));
            draw_save_row(m, t);
        }
        kui_end_child_auto_y("save", drawn);
        return;
    }
    // Only 1 or 2 slots are honoured. Any other count shows 2.
    int n = (p->save_slot_count == 1 || p->save_slot_count == 2) ? p->save_slot_count : 2;
    float w = ImGui::GetContentRegionAvail().x, g = t.space_s;
    // Column count is how many 300-pixel cards plus gaps fit. With w = 620 and g = 8, 628 / 308
    // gives 2. A single column narrower than 300 takes the full width.
    int c = int((g + w) / (g + 300.0f));
    c = c < 1 ? 1 : (c > n ? n : c);
    float card = (c == 1 && w < 300.0f) ? w : 300.0f;
    // The tall layout is used only when the caller enabled column mode and more than 180 pixels of
    // height are left. The flag is narrowed to that result while the slots draw, then always
    // cleared at the end.
    bool tall = home_save_in_column && ImGui::GetContentRegionAvail().y > 180.0f;
    bool saved = home_save_in_column;
    home_save_in_column = tall;
    for (int i = 0; i < n; ++i) {
        char outer[16], inner[16];
        std::snprintf(outer, sizeof outer, "mcc%d", i);
        std::snprintf(inner, sizeof inner, "mcp%d", i);
        // The transparent background is popped right after the outer child begins, so only the
        // outer wrapper is see-through and the inner bordered card keeps the theme colour.
        ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
        if (tall) {
            ImGui::BeginChild(outer, ImVec2(card, 0), false);
            ImGui::PopStyleColor();
            if (ImGui::BeginChild(inner, ImVec2(card, 0), true,
                                  ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse))
                draw_memcard_slot(m, t, i);
            // EndChild runs whatever BeginChild returned, as ImGui requires.
            ImGui::EndChild();
            ImGui::EndChild();
        } else {
            bool d1 = kui_begin_child_auto_y(outer, card, false);
            ImGui::PopStyleColor();
            if (d1) {
                bool d2 = kui_begin_child_auto_y(inner, card, true);
                if (d2) draw_memcard_slot(m, t, i);
                kui_end_child_auto_y(inner, d2);
            }
            kui_end_child_auto_y(outer, d1);
        }
        if (i + 1 < n) {
            // Cards flow left to right. After every c cards, a gap-high Dummy starts the next row.
            if ((i + 1) % c != 0) ImGui::SameLine(0, g);
            else ImGui::Dummy(ImVec2(0, g));
        }
    }
    (void)saved;
    home_save_in_column = false;
}

// ---------------------------------------------------------------------------
// Transfer Pak page.

void pak_body_transfer(LauncherModel* m, const LauncherTheme& t, int port) {
    float w = ImGui::GetContentRegionAvail().x;
    // The value column is 320 pixels when the card is wider than 420. Otherwise it is the width
    // less 100, but never below 80, so w = 300 gives 200.
    float value_w = w > 420.0f ? 320.0f : (w - 100.0f > 80.0f ? w - 100.0f : 80.0f);
    ImVec2 top = ImGui::GetCursorPos();
    if (tpak_empty_texture.name && tpak_empty_texture.width > 0 && tpak_empty_texture.height > 0) {
        // The pak picture is scaled by the smaller of the two ratios, so it fits an 88 by 112 box
        // with its aspect kept.
        float s = 88.0f / float(tpak_empty_texture.width);
        if (112.0f / float(tpak_empty_texture.height) < s) s = 112.0f / float(tpak_empty_texture.height);
        ImGui::Image(tex_id(tpak_empty_texture),
                     ImVec2(float(tpak_empty_texture.width) * s, float(tpak_empty_texture.height) * s));
    } else {
        ImGui::Dummy(ImVec2(88, 112));
    }
    const char* rom = m->settings.tpak_rom_paths[port];
    const TpakCartridgeInfo& info = m->tpak_info[port];
    bool known = m->tpak_info_valid[port];
    bool has_cart = rom[0] != '\0';
    int colour = info.kind;
    const LauncherTexture& icon =
        (has_cart && known && colour >= 1 && colour <= 4) ? cart_textures[colour] : cart_textures[0];
    float text_x = top.x + 100.0f;
    ImGui::SetCursorPos(ImVec2(text_x, top.y));
    if (icon.name && icon.width > 0 && icon.height > 0) {
        float s = 28.0f / float(icon.width);
        if (28.0f / float(icon.height) < s) s = 28.0f / float(icon.height);
        ImGui::Image(tex_id(icon), ImVec2(float(icon.width) * s, float(icon.height) * s));
    } else {
        ImGui::Dummy(ImVec2(28, 28));
    }
    ImGui::SetCursorPos(ImVec2(text_x + 32.0f, top.y + 2.0f));
    if (has_cart) {
        // The record is the host's: its texts are read within their arrays.
        char label[sizeof info.label + 1];
        // The %.*s bound keeps the copy within the array even if the label fills it without a
        // terminator.
        std::snprintf(label, sizeof label, "%.*s", int(sizeof info.label), info.label);
        // The record's label is preferred, and the ROM file name is used when the record is
        // invalid or the label is empty.
        const char* name = (known && label[0]) ? label : path_file_name(rom);
        char shown[128];
        ellipsize_text(name, shown, sizeof shown, value_w - 32.0f);
        colored(t.text, shown);
        ImGui::SetCursorPos(ImVec2(text_x + 32.0f, top.y + 2.0f + ImGui::GetTextLineHeight() + 4.0f));
        char detail[96];
        if (known && info.title[0]) {
            if (info.id[0])
                std::snprintf(detail, sizeof detail, "%.*s  \xC2\xB7  ID %.*s", int(sizeof info.title), info.title,
                              int(sizeof info.id), info.id);
            else
                std::snprintf(detail, sizeof detail, "%.*s", int(sizeof info.title), info.title);
        } else {
            std::snprintf(detail, sizeof detail, "%s", launcher_text("No save data"));
        }
        colored(t.text_dim, detail);
    } else {
        colored(t.text_dim, launcher_text("Empty"));
        ImGui::SetCursorPosX(text_x + 32.0f);
        colored(t.text_dim, launcher_text("No cartridge"));
    }
    ImGui::SetCursorPos(ImVec2(text_x, top.y + 48.0f));
    if (ImGui::Button(launcher_text(has_cart ? "Change cartridge..." : "Insert cartridge..."), ImVec2(value_w, 28)))
        request_file_picker(m, "Select Game Boy cartridge", {"*.gb", "*.gbc"}, "Game Boy cartridge (.gb .gbc)",
                            [m, port](const char* p) {
                                if (p) model_set_tpak_rom(m, port, p);
                            });
    if (has_cart) {
        ImGui::SetCursorPos(ImVec2(text_x, top.y + 80.0f));
        if (ImGui::Button(launcher_text("Remove"), ImVec2(value_w, 26))) {
            model_remove_tpak(m, port);
            // The pak kind is toggled only if the removal left the port without a Transfer Pak.
            if (!model_port_has_tpak(m, port)) model_toggle_pak_kind(m, port);
        }
    }
    // Places the cursor below the 112-pixel picture whether or not a cartridge follows, so the
    // card height stays the same.
    ImGui::SetCursorPos(ImVec2(top.x, top.y + 112.0f + 10.0f));
    if (!has_cart) return;
    colored(t.text_dim, launcher_text("Battery save"));
    const char* save = m->settings.tpak_save_paths[port];
    char shown[160];
    ellipsize_text(save[0] ? path_file_name(save) : launcher_text("Default (runtime chooses)"), shown, sizeof shown, w);
    ImGui::TextUnformatted(shown);
    float bw = (w - t.space_s) * 0.5f;
    if (ImGui::Button(launcher_text("Browse save..."), ImVec2(bw, 26)))
        request_file_picker(m, "Select battery save", {"*.srm"}, "Game Boy battery save (.srm)",
                            [m, port](const char* p) {
                                if (p) model_set_tpak_save(m, port, p);
                            });
    ImGui::SameLine(0, t.space_s);
    // An empty path selects the default, which is shown as "Default (runtime chooses)".
    if (ImGui::Button(launcher_text("Use default"), ImVec2(bw, 26))) model_set_tpak_save(m, port, "");
}

void draw_tpak_page(LauncherModel* m, const LauncherTheme& t) {
    if (!m) return;
    int ports = model_pak_ports(m);
    if (ports <= 0) return;
    int listed[4], n = 0;
    // Lists at most four ports that have a Transfer Pak. With none, nothing is drawn.
    for (int p = 0; p < ports && n < 4; ++p)
        if (model_port_has_tpak(m, p)) listed[n++] = p;
    if (n == 0) return;
    float w = ImGui::GetContentRegionAvail().x;
    int c = int((t.space_m + w) / (300.0f + t.space_m));
    c = c < 1 ? 1 : (c > n ? n : c);
    // The cards split the width evenly after gaps. For w = 640 and space_m 12, c = 652 / 312 = 2,
    // and each card is 314 pixels.
    float card = (w - float(c - 1) * t.space_m) / float(c);
    if (card < 1.0f) card = w;
    for (int i = 0; i < n; ++i) {
        int p = listed[i];
        if (i > 0) {
            if (i % c != 0) ImGui::SameLine(0, t.space_m);
            else ImGui::Dummy(ImVec2(0, t.space_m));
        }
        char outer[16], inner[16];
        std::snprintf(outer, sizeof outer, "pk%d", p);
        std::snprintf(inner, sizeof inner, "pak%d", p);
        ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
        bool d1 = kui_begin_child_auto_y(outer, card, false);
        ImGui::PopStyleColor();
        if (d1) {
            bool d2 = kui_begin_child_auto_y(inner, card, true);
            if (d2) {
                // The port number scopes the card's button IDs, so ports drawn together do not
                // collide.
                ImGui::PushID(p);
                char heading[64];
                std::snprintf(heading, sizeof heading, "%s %d - %s", launcher_text("PLAYER"), p + 1,
                              launcher_text("Transfer Pak"));
                // Only ASCII letters are upper-cased, so translated text keeps any other
                // characters as they are.
                for (char* s = heading; *s; ++s)
                    if (*s >= 'a' && *s <= 'z') *s = char(*s - 'a' + 'A');
                draw_section_heading(heading);
                pak_body_transfer(m, t, p);
                ImGui::PopID();
            }
            kui_end_child_auto_y(inner, d2);
        }
        kui_end_child_auto_y(outer, d1);
    }
}
