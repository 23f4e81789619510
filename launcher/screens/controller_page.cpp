// The controller page: one card per player seat with the pad picture, the
// controller type, the input source, Configure and the connection status.
#include <imgui.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "binds.h"
#include "imgui_compat.h"
#include "launcher_model.h"
#include "launcher_screens.h"
#include "netplay_service.h"
#include "screen_pages.h"

namespace {

// Draws the controller page: one card per player seat laid out in as many columns of at least 300
// pixels as fit. Each card picks a pad picture from the profile, device and pad type, shows
// pad-type buttons, an input source combo, a Configure button with a connection dot and, for pak
// ports, the pak kind combo. The source combo lists None, keyboard entries and gamepads; outside
// NES, the gamepad list is built by input_source_gamepads from stored PlayStation pads, the seat's
// own pad and the connected pads in gamepad_slots. Choosing a pad stores it through
// model_set_player_device and then reloads the platform's saved profile.
ImVec4 v4(const ThemeColor& c) { return ImVec4(c.r, c.g, c.b, c.a); }
ImU32 u32(const ThemeColor& c) { return ImGui::ColorConvertFloat4ToU32(v4(c)); }

const char* platform_id(const LauncherModel* m) {
    return (m && m->platform_profile && m->platform_profile->platform_id) ? m->platform_profile->platform_id : "";
}

bool is_platform(const LauncherModel* m, const char* id) { return std::strcmp(platform_id(m), id) == 0; }

// Matches by GUID against the pads currently in gamepad_slots.
bool pad_connected(const char* guid) {
    for (int i = 0; i < gamepad_count; ++i)
        if (std::strcmp(gamepad_slots[i].guid, guid) == 0) return true;
    return false;
}

// Appends one entry unless the list is full or the GUID is null; an empty name or "Gamepad" is
// shown as "Controller". Because duplicates are dropped, the first caller to add a GUID sets its
// name and connection flag.
void add_entry(InputSourceEntry* out, int capacity, int* n, const char* guid, const char* name, int instance,
               bool connected) {
    if (*n >= capacity || !guid) return;
    for (int i = 0; i < *n; ++i)
        if (std::strcmp(out[i].guid, guid) == 0) return;   // a GUID is listed once
    InputSourceEntry& e = out[(*n)++];
    std::snprintf(e.guid, sizeof e.guid, "%s", guid);
    const char* shown = (!name || !*name || std::strcmp(name, "Gamepad") == 0) ? "Controller" : name;
    std::snprintf(e.name, sizeof e.name, "%s", shown);
    e.instance = instance;
    e.connected = connected;
}

// Gives the instance of the first connected pad with this GUID, or LAUNCHER_PAD_NONE.
int connected_instance(const char* guid) {
    for (int i = 0; i < gamepad_count; ++i)
        if (std::strcmp(gamepad_slots[i].guid, guid) == 0) return gamepad_slots[i].instance_id;
    return LAUNCHER_PAD_NONE;
}

// After a pad is chosen, PlayStation and SNES reload that pad's stored profile before refreshing
// all binding texts; N64 only refreshes, and other platforms do nothing.
void after_gamepad_choice(LauncherModel* m, int player) {
    if (is_platform(m, "psx")) {
        binds_psx_pad_profile(m, player);
        binds_refresh_all(m);
    } else if (is_platform(m, "snes")) {
        binds_snes_profile_load(m, player + 1);
        binds_refresh_all(m);
    } else if (is_platform(m, "n64")) {
        binds_refresh_all(m);
    }
}

}  // namespace

// Order sets which entry wins for a repeated GUID: stored PlayStation pads first, then the seat's
// own pad (listed even if unplugged), then every connected pad. Returns the number of entries
// written.
int input_source_gamepads(LauncherModel* m, int player, InputSourceEntry* out, int capacity) {
    int n = 0;
    if (!m || !out) return 0;
    // Never more than 32 entries, the size of the array draw_input_source_items passes.
    if (capacity > 32) capacity = 32;
    if (is_platform(m, "psx")) {
        int known = binds_known_pad_count();
        for (int i = 0; i < known; ++i) {
            char guid[40] = {0}, name[64] = {0};
            if (!binds_known_pad(i, guid, sizeof guid, name, sizeof name)) continue;
            add_entry(out, capacity, &n, guid, name, connected_instance(guid), pad_connected(guid));
        }
    }
    // The player index is clamped to 0–7 before indexing settings.
    int p = player < 0 ? 0 : (player > 7 ? 7 : player);
    const char* own = m->settings.pad_guid[p];
    if (m->settings.device[p] == 2 && own[0])
        add_entry(out, capacity, &n, own, m->pad_names[p], connected_instance(own), pad_connected(own));
    for (int i = 0; i < gamepad_count; ++i)
        add_entry(out, capacity, &n, gamepad_slots[i].guid, gamepad_slots[i].name, gamepad_slots[i].instance_id, true);
    return n;
}

void draw_input_source_items(LauncherModel* m, int player) {
    if (!m) return;
    int p = player < 0 ? 0 : (player > 7 ? 7 : player);
    int device = m->settings.device[p];
    bool psx = is_platform(m, "psx");
    // Device 0 means no input; PlayStation binding texts are refreshed after switching.
    if (ImGui::Selectable(launcher_text("None"), device == 0)) {
        model_set_player_device(m, p, 0, 0, nullptr, nullptr);
        if (psx) binds_refresh_all(m);
    }
    // Keyboard + Mouse and plain Keyboard are separate choices only for player 1 when offered;
    // both use device 1 and differ by mouse_enabled.
    if (m->keyboard_mouse_offered && p == 0) {
        if (ImGui::Selectable(launcher_text("Keyboard + Mouse"), device == 1 && m->settings.mouse_enabled))
            model_select_keyboard_mouse(m, 1);
        if (ImGui::Selectable(launcher_text("Keyboard"), device == 1 && !m->settings.mouse_enabled))
            model_select_keyboard_mouse(m, 0);
    } else if (ImGui::Selectable(launcher_text("Keyboard"), device == 1)) {
        model_set_player_device(m, p, 1, 0, nullptr, nullptr);
        if (psx) binds_refresh_all(m);
    }
    bool any = false;
    // NES lists only connected pads and marks its own by pad_number (instance_id + 1) when set,
    // otherwise by GUID. Example: pad_number 3 matches the pad with instance_id 2.
    if (is_platform(m, "nes")) {
        for (int i = 0; i < gamepad_count; ++i) {
            const LauncherGamepad& g = gamepad_slots[i];
            int number = m->settings.pad_number[p];
            bool mine = device == 2 && (number != 0 ? number == g.instance_id + 1
                                                    : std::strcmp(g.guid, m->settings.pad_guid[p]) == 0);
            ImGui::PushID(i);
            if (ImGui::Selectable(g.name, mine)) model_set_player_device(m, p, 2, g.instance_id, g.name, g.guid);
            ImGui::PopID();
            any = true;
        }
    } else {
        InputSourceEntry entries[32];
        int n = input_source_gamepads(m, p, entries, 32);
        int seats = model_player_seats(m);
        for (int i = 0; i < n; ++i) {
            const InputSourceEntry& e = entries[i];
            bool other = false;
            // A pad already held by another seat is shown but disabled, so one GUID is not given
            // to two players.
            for (int s = 0; s < seats && s < LAUNCHER_MAX_PLAYERS; ++s)
                if (s != p && m->settings.device[s] == 2 && std::strcmp(m->settings.pad_guid[s], e.guid) == 0)
                    other = true;
            char label[96];
            if (e.connected) std::snprintf(label, sizeof label, "%s", e.name);
            else std::snprintf(label, sizeof label, "%s %s", e.name, launcher_text("(disconnected)"));
            bool selected = device == 2 && std::strcmp(m->settings.pad_guid[p], e.guid) == 0;
            ImGui::PushID(i);
            ImGui::BeginDisabled(other);
            if (ImGui::Selectable(label, selected)) {
                model_set_player_device(m, p, 2, e.instance, e.name, e.guid);
                after_gamepad_choice(m, p);
            }
            ImGui::EndDisabled();
            ImGui::PopID();
            any = true;
        }
    }
    // A disabled placeholder keeps the list from showing no gamepad line at all.
    if (!any) {
        ImGui::BeginDisabled();
        ImGui::Selectable(launcher_text("(no gamepad connected)"), false);
        ImGui::EndDisabled();
    }
}

void draw_pak_kind_combo(LauncherModel* m, int port, float width) {
    if (!m) return;
    static const char* const kKinds[2] = {"None", "Transfer Pak"};
    // The combo has only two kinds, so toggling the pak kind always lands on the other one;
    // picking the current entry does nothing.
    int kind = model_port_has_tpak(m, port) ? 1 : 0;
    ImGui::PushID(port);
    ImGui::SetNextItemWidth(width);
    if (ImGui::BeginCombo("##pak", launcher_text(kKinds[kind]))) {
        for (int k = 0; k < 2; ++k)
            if (ImGui::Selectable(launcher_text(kKinds[k]), k == kind) && k != kind) model_toggle_pak_kind(m, port);
        ImGui::EndCombo();
    }
    ImGui::PopID();
}

// The seat the network-play service gives the local player: its own
// member's slot in the lobby, 1 while it reports none.
int local_seat_number(const LauncherModel* m) {
    NetplayService* s = m->netplay_service;
    // Any missing callback, or not being in a lobby, gives seat 1.
    if (!s || !s->in_lobby || !s->member_count || !s->get_member || !s->in_lobby(s->user_data)) return 1;
    int count = s->member_count(s->user_data);
    // At most 16 members are checked; only the member marked as self, not spectating and with a
    // slot inside LAUNCHER_MAX_PLAYERS is used.
    for (int i = 0; i < count && i < 16; ++i) {
        LobbyMember member{};
        if (!s->get_member(s->user_data, i, &member)) continue;
        if (member.is_self && !member.is_spectator && member.slot >= 0 && member.slot < LAUNCHER_MAX_PLAYERS)
            return member.slot + 1;
    }
    return 1;
}

const char* player_card_heading(const LauncherModel* m, int player) {
    // The text lives in a static buffer that the next call overwrites. Only player 1's card shows
    // the netplay seat number when netplay is available.
    static char heading[48];
    if (m && player == 0 && m->netplay_available && m->netplay_service)
        std::snprintf(heading, sizeof heading, "%s %d / %s", launcher_text("PLAYER"), local_seat_number(m),
                      launcher_text("NETPLAY"));
    else
        std::snprintf(heading, sizeof heading, "%s %d", launcher_text("PLAYER"), player + 1);
    return heading;
}

void draw_player_card(LauncherModel* m, const LauncherTheme& t, int player, float width) {
    const PlatformProfile* prof = m->platform_profile;
    char id[32];
    std::snprintf(id, sizeof id, "player%d", player);
    bool drawn = kui_begin_child_auto_y(id, width, true);
    if (drawn) {
        ImGui::PushID(player);
        draw_section_heading(player_card_heading(m, player));

        // Profiles with an analog image choose between the b and c pictures by pad type (2 gives
        // c); a keyboard player on a profile without controller types always gets c.
        const LauncherTexture* pic = &pad_texture;
        if (prof && prof->pad_image_analog) {
            bool keyboard = m->settings.device[player] == 1;
            if (keyboard && prof->controller_type_count == 0) pic = &pad_texture_c;
            else pic = m->settings.pad_type[player] == 2 ? &pad_texture_c : &pad_texture_b;
        }
        float cw = ImGui::GetContentRegionAvail().x;
        if (pic->name && pic->width > 0 && pic->height > 0) {
            // The image is scaled by the smaller of the two factors to fit a 120 by 78 box.
            // Example: 240 by 120 gives 0.5 and 0.65, so it is drawn at 120 by 60.
            float s = pic->height < 1 ? 120.0f / float(pic->width) : 120.0f / float(pic->width);
            float sy = 78.0f / float(pic->height);
            if (sy < s) s = sy;
            ImVec2 size(float(pic->width) * s, float(pic->height) * s);
            ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (cw - size.x) * 0.5f);
            ImGui::Image(reinterpret_cast<ImTextureID>(uintptr_t(pic->name)), size);
        } else {
            // Without a texture, an empty area of the same size keeps the card layout unchanged.
            ImGui::SetCursorPosX(ImGui::GetCursorPosX() + (cw - 120.0f) * 0.5f);
            ImGui::Dummy(ImVec2(120, 78));
        }
        ImGui::Dummy(ImVec2(0, 6));

        if (m->controller_types_offered && m->pad_type_choice_offered) {
            struct Choice {
                int id;
                const char* name;
            } choices[8];
            int n = 0;
            // Without profile controller types, the built-in choices are Analog (id 1) and D-Pad
            // (id 2); profile types are capped at 8.
            bool builtin = !prof || prof->controller_type_count <= 0;
            if (!builtin) {
                for (int i = 0; i < prof->controller_type_count && n < 8; ++i)
                    choices[n++] = {prof->controller_types[i].id, prof->controller_types[i].label};
            } else {
                choices[n++] = {1, "Analog"};
                choices[n++] = {2, "D-Pad"};
            }
            // Buttons share the width with 4-pixel gaps.
            float bw = builtin ? (cw - 4.0f) * 0.5f : (cw - float(n - 1) * 4.0f) / float(n);
            // The row is lower than a default frame: a smaller margin keeps the label centred.
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 4.0f));
            for (int i = 0; i < n; ++i) {
                if (i > 0) ImGui::SameLine(0, 4.0f);
                bool chosen = choices[i].id == m->settings.pad_type[player];
                // Built-in Analog is disabled for keyboard players.
                bool locked = builtin && choices[i].id == 1 && m->settings.device[player] == 1;
                ImGui::PushID(i);
                // Each branch pushes exactly four colours, matching the single PopStyleColor(4)
                // below.
                if (chosen) {
                    ImGui::PushStyleColor(ImGuiCol_Button, v4(t.accent));
                    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, v4(t.accent));
                    ImGui::PushStyleColor(ImGuiCol_ButtonActive, v4(t.accent));
                    ImGui::PushStyleColor(ImGuiCol_Text, v4(t.on_accent));
                } else if (locked) {
                    ImGui::PushStyleColor(ImGuiCol_Button, v4(t.control));
                    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, v4(t.control));
                    ImGui::PushStyleColor(ImGuiCol_ButtonActive, v4(t.control));
                    ImGui::PushStyleColor(ImGuiCol_Text, v4(t.text_dim));
                } else {
                    ImGui::PushStyleColor(ImGuiCol_Button, v4(t.control));
                    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, v4(t.control_hover));
                    ImGui::PushStyleColor(ImGuiCol_ButtonActive, v4(t.accent));
                    ImGui::PushStyleColor(ImGuiCol_Text, v4(t.text));
                }
                ImGui::BeginDisabled(locked);
                if (ImGui::Button(launcher_text(choices[i].name), ImVec2(bw, 28)))
                    model_set_pad_type(m, player, choices[i].id);
                ImGui::EndDisabled();
                ImGui::PopStyleColor(4);
                ImGui::PopID();
            }
            ImGui::PopStyleVar();
            ImGui::Dummy(ImVec2(0, 6));
        }

        ImGui::SetNextItemWidth(cw);
        if (ImGui::BeginCombo("##src", launcher_text(model_player_device_name(m, player)))) {
            draw_input_source_items(m, player);
            ImGui::EndCombo();
        }
        ImGui::Dummy(ImVec2(0, 4));

        float bw = (ImGui::GetContentRegionAvail().x - t.space_s) * 0.5f;
        if (ImGui::Button(launcher_text("Configure"), ImVec2(bw, 32))) model_open_controller_config(m, player);
        ImGui::SameLine(0, t.space_s);
        bool connected = m->settings.device[player] != 0;
        const char* status = launcher_text(connected ? "connected" : "not assigned");
        // The status width adds a 10-pixel dot, 10 more pixels and an 8-pixel gap before the text,
        // and is centred in the right half-button space, never left of its start.
        float status_w = 10.0f + 10.0f + 8.0f + ImGui::CalcTextSize(status).x;
        ImVec2 start = ImGui::GetCursorScreenPos();
        float x = start.x + (bw - status_w) * 0.5f;
        if (x < start.x) x = start.x;
        ImDrawList* dl = ImGui::GetWindowDrawList();
        ImVec2 centre(x + 5.0f, start.y + 16.0f);
        if (connected) dl->AddCircleFilled(centre, 5.0f, u32(t.success));
        else dl->AddCircle(centre, 5.0f, u32(t.text_dim), 0, 1.5f);
        dl->AddText(ImVec2(x + 10.0f + 10.0f + 8.0f, start.y + 16.0f - ImGui::GetTextLineHeight() * 0.5f),
                    u32(connected ? t.success : t.text_dim), status);
        // The dot and text are drawn straight to the draw list, so this dummy reserves their space
        // in the layout.
        ImGui::Dummy(ImVec2(bw, 32));

        // Only seats below the pak port count get a pak combo.
        if (player < model_pak_ports(m)) {
            ImGui::Dummy(ImVec2(0, 6));
            draw_pak_kind_combo(m, player, ImGui::GetContentRegionAvail().x);
        }
        ImGui::PopID();
    }
    kui_end_child_auto_y(id, drawn);
}

void draw_controller_page(LauncherModel* m, const LauncherTheme& t) {
    if (!m || m->controller_page_hidden) return;
    int seats = model_player_seats(m);
    seats = seats < 1 ? 1 : (seats > 8 ? 8 : seats);
    float avail = ImGui::GetContentRegionAvail().x;
    // Each column needs at least 300 pixels plus the spacing. Example: 1000 available with 16
    // spacing gives 1016 / 316 = 3 columns, each (1000 - 32) / 3 ≈ 322.7 wide.
    int columns = int((t.space_m + avail) / (300.0f + t.space_m));
    if (columns < 1) columns = 1;
    if (columns > seats) columns = seats;
    float card = (avail - float(columns - 1) * t.space_m) / float(columns);
    if (card < 1.0f) card = avail;
    // The transparent background covers only the outer child of each card: it is popped before the
    // card draws and pushed again before the child ends, and the final pop balances the last push.
    ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
    for (int i = 0; i < seats; ++i) {
        char id[16];
        std::snprintf(id, sizeof id, "pc%d", i);
        bool drawn = kui_begin_child_auto_y(id, card, false);
        ImGui::PopStyleColor();
        if (drawn) draw_player_card(m, t, i, card);
        ImGui::PushStyleColor(ImGuiCol_ChildBg, ImVec4(0, 0, 0, 0));
        kui_end_child_auto_y(id, drawn);
        // Cards go side by side until a row holds `columns` cards, then a spacing gap starts the
        // next row.
        if (i + 1 < seats) {
            if ((i + 1) % columns != 0) ImGui::SameLine(0, t.space_m);
            else ImGui::Dummy(ImVec2(0, t.space_m));
        }
    }
    ImGui::PopStyleColor();
}
