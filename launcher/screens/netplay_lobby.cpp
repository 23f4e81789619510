// Screen 3: the lobby server connection, its lobbies, the players online
// and the server chat, and the player's network settings file. Every text
// from the server or a peer is cleaned before it is shown or kept.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "binds_io.h"
#include "launcher_files.h"
#include "launcher_model.h"
#include "moderation.h"
#include "netplay_service.h"
#include "port_probe.h"
#include "screen_pages.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

constexpr const char* SETTINGS_DIR = "saves";
constexpr const char* SETTINGS_SUBDIR = "saves/netplay";
constexpr const char* SETTINGS_FILE = "saves/netplay/network settings";

// Every status message goes through here into the fixed lobby_status buffer. draw_lobby_list tests
// the text for the prefix "Connecting", so a message that starts with that word is cleared on
// connect or replaced on failure.
void status(NetplayUi* ui, const char* text) { s2::copy(ui->lobby_status, sizeof ui->lobby_status, text); }

// A missing callback counts as false, so a service without is_connected or connecting is treated
// as not connected and not connecting.
bool yes(int (*op)(void*), NetplayService* s) { return op && op(s->user_data) != 0; }

// Compares only the prefix's length, so an empty prefix matches any text. Used for status messages
// and for "lan:" lobby ids.
bool starts_with(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// A value from the settings file or the server: one line, no controls.
void store_value(char* dst, size_t size, const char* value) { peer_text_clean(value, dst, size, size - 1); }

}  // namespace

// Returns true only when the file was opened. settings_unread is set when the open failed for any
// reason other than a missing file. It is later handed to launcher_save_file and cleared only
// after a successful save. Keys that aren't known and keys with empty values are skipped, so the
// field keeps whatever it held before.
bool read_network_settings(NetplayUi* ui) {
    // Three short values: a file far larger is not read.
    FileReadError error;
    // The cap is 1 << 20 bytes, that is 1 MiB.
    FILE* f = launcher_open_text(SETTINGS_FILE, &error, size_t(1) << 20);
    ui->settings_unread = !f && !error.missing();
    if (!f) return false;
    char line[320];
    bool too_long = false;
    while (read_text_line(f, line, sizeof line, &too_long)) {
        // A line flagged too long is dropped, not stored cut short.
        if (too_long) continue;  // no value of ours is this long
        // The line is cut at the first newline and then at the first carriage return, so
        // "lobby_url=x\r\n" becomes "lobby_url=x" and a CR in the middle of a line also ends it.
        line[std::strcspn(line, "\n")] = '\0';
        line[std::strcspn(line, "\r")] = '\0';
        // The line is split at the first '=', so a value may itself hold '=': "lobby_url=a=b"
        // gives the key "lobby_url" and the value "a=b".
        char* eq = std::strchr(line, '=');
        if (!eq) continue;
        *eq = '\0';
        const char* value = eq + 1;
        if (!*value) continue;
        if (!std::strcmp(line, "lobby_url")) {
            store_value(ui->lobby_url_edit, sizeof ui->lobby_url_edit, value);
        } else if (!std::strcmp(line, "preferred_ip")) {
            // The saved address goes into both fields. refresh_local_addresses then picks that
            // address from the machine's list, if it is there.
            store_value(ui->lan_ip, sizeof ui->lan_ip, value);
            store_value(ui->preferred_ip, sizeof ui->preferred_ip, value);
        } else if (!std::strcmp(line, "preferred_port")) {
            store_value(ui->lan_port, sizeof ui->lan_port, value);
        }
    }
    std::fclose(f);
    return true;
}

void save_network_settings(NetplayUi* ui) {
    // Saved at each edit: a file that keeps failing is said once.
    static WriteFailureStreak failures;
    // mkdir creates only the last path component, so the parent is made first. If it fails with
    // anything but EEXIST, the short-circuit skips the subdirectory.
    if ((::mkdir(SETTINGS_DIR, 0755) != 0 && errno != EEXIST) || (::mkdir(SETTINGS_SUBDIR, 0755) != 0 && errno != EEXIST)) {
        // errno is captured at once, before failed() or fprintf can change it.
        const int error = errno;
        if (failures.failed())
            std::fprintf(stderr, "launcher: could not write %s: %s\n", SETTINGS_FILE, std::strerror(error));
        return;
    }
    // Values are kept on one line each, so an edited field cannot add keys.
    char url[256], ip[64], port[16];
    peer_text_clean(ui->lobby_url_edit, url, sizeof url, sizeof url - 1);
    // Falls back to lan_ip when no preferred address is set.
    peer_text_clean(ui->preferred_ip[0] ? ui->preferred_ip : ui->lan_ip, ip, sizeof ip, sizeof ip - 1);
    peer_text_clean(ui->lan_port, port, sizeof port, sizeof port - 1);
    // Uses the same key=value lines that read_network_settings parses, for example
    // "lobby_url=X\npreferred_ip=Y\npreferred_port=Z\n".
    std::string text = std::string("lobby_url=") + url + "\npreferred_ip=" + ip + "\npreferred_port=" + port + "\n";
    if (launcher_save_file(SETTINGS_FILE, text, ui->settings_unread, &failures)) ui->settings_unread = false;
}

// Asks the service for up to eight indexed addresses and stops at the first index it refuses. Each
// address and label is cleaned; empty addresses and repeated addresses are dropped. If none
// remain, a single local_address result labelled "Local network" is tried. The last entry equal to
// preferred_ip, or to lan_ip when none is preferred, is chosen, else entry 0. With [A, B] and
// preferred B, index 1 is chosen. With a preferred C that isn't listed, both fields become A.
void refresh_local_addresses(NetplayUi* ui, NetplayService* s) {
    ui->local_address_count = 0;
    std::memset(ui->local_addresses, 0, sizeof ui->local_addresses);
    if (s && s->get_local_address) {
        for (int i = 0; i < 8; ++i) {
            AddressEntry e;
            std::memset(&e, 0, sizeof e);
            if (!s->get_local_address(s->user_data, i, &e)) break;
            // Buffers filled by the callback are terminated at index 63 before anything reads them
            // as strings.
            e.address[63] = e.label[63] = '\0';
            AddressEntry clean{};
            peer_text_clean(e.address, clean.address, sizeof clean.address, 63);
            peer_text_clean(e.label, clean.label, sizeof clean.label, 63);
            if (!clean.address[0]) continue;
            bool dup = false;
            for (int k = 0; k < ui->local_address_count; ++k)
                if (!std::strcmp(ui->local_addresses[k].address, clean.address)) dup = true;
            // At most eight entries get here, one per loop pass. The fallback below adds one only
            // when the count is still zero.
            if (!dup) ui->local_addresses[ui->local_address_count++] = clean;
        }
    }
    if (!ui->local_address_count && s && s->local_address) {
        char addr[64] = {0};
        if (s->local_address(s->user_data, addr, sizeof addr)) {
            addr[63] = '\0';
            AddressEntry e{};
            peer_text_clean(addr, e.address, sizeof e.address, 63);
            s2::copy(e.label, sizeof e.label, "Local network");
            if (e.address[0]) ui->local_addresses[ui->local_address_count++] = e;
        }
    }
    if (!ui->local_address_count) {
        // preferred_ip is left as it was, so a later refresh can still find it.
        s2::copy(ui->lan_ip, sizeof ui->lan_ip, "Unavailable");
        return;
    }
    const char* want = ui->preferred_ip[0] ? ui->preferred_ip : ui->lan_ip;
    int chosen = 0;
    for (int k = 0; k < ui->local_address_count; ++k)
        if (!std::strcmp(ui->local_addresses[k].address, want)) chosen = k;
    s2::copy(ui->lan_ip, sizeof ui->lan_ip, ui->local_addresses[chosen].address);
    s2::copy(ui->preferred_ip, sizeof ui->preferred_ip, ui->local_addresses[chosen].address);
}

// Called on every frame of the lobby list. The list is rebuilt into a static buffer each time, but
// it is sent only when it differs from blocked_sent or has not been handed to this connection yet.
// Losing the connection clears blocked_handed, so the list is sent again after reconnecting.
void push_blocked_accounts(NetplayUi* ui, NetplayService* s) {
    if (!s || !s->set_blocked_accounts) return;
    static char ids[10496];
    moderation_blocked_ids(ids, sizeof ids);
    if (!yes(s->is_connected, s)) {
        ui->blocked_handed = false;
        return;
    }
    if (ui->blocked_handed && !std::strcmp(ids, ui->blocked_sent)) return;
    s->set_blocked_accounts(s->user_data, ids);
    s2::copy(ui->blocked_sent, sizeof ui->blocked_sent, ids);
    ui->blocked_handed = true;
}

void open_player_name_dialog(NetplayUi* ui, NetplayService* s) {
    // Uses the account name only when sign_in_state returns 2 and a name callback exists.
    // Otherwise name_edit starts from the guest player_name.
    const char* signed_in = (s && s->sign_in_state && s->sign_in_state(s->user_data) == 2 && s->signed_in_name)
                                ? s->signed_in_name(s->user_data)
                                : nullptr;
    if (signed_in && *signed_in) peer_text_clean(signed_in, ui->name_edit, sizeof ui->name_edit, PEER_NAME_MAX);
    else s2::copy(ui->name_edit, sizeof ui->name_edit, ui->player_name);
    ui->name_error[0] = '\0';
    // Only raises the flag. draw_player_name opens the modal on its next frame.
    ui->name_dialog_open = true;
}

// draw_lobby_list runs this once, guarded by lobby_connect_started. The player name is handed over
// before connect is called. connect is skipped while already connecting or connected, but a lobby
// refresh is always asked for.
void lobby_connect(LauncherModel* m, NetplayUi* ui, NetplayService* s) {
    if (!m || !s) return;
    if (s->set_player_name && ui->player_name[0]) s->set_player_name(s->user_data, ui->player_name);
    bool connected = yes(s->is_connected, s);
    if (!yes(s->connecting, s) && s->connect && !connected) s->connect(s->user_data);
    if (s->refresh_lobbies) s->refresh_lobbies(s->user_data);
    m->lobby_connect_started = true;
    if (!connected) status(ui, "Connecting to lobby server…");
}

void lobby_row_title(const LobbyInfo& lobby, char* out, size_t size) {
    // lobby.name may fill its array with no terminator, so it is copied into a buffer one byte
    // longer and ended there.
    char raw[sizeof lobby.name + 1];
    std::memcpy(raw, lobby.name, sizeof lobby.name);
    raw[sizeof lobby.name] = '\0';
    char name[160];
    peer_text_clean(raw, name, sizeof name, 95);
    // kind 1 adds its own tag, and a password adds "[locked]". A lobby "Alpha" of another kind
    // with a password shows as "Alpha  [locked]".
    const char* suffix = lobby.kind == 1 ? (lobby.has_password ? "  [PSX-Link] [locked]" : "  [PSX-Link]")
                                         : (lobby.has_password ? "  [locked]" : "");
    char full[200];
    std::snprintf(full, sizeof full, "%s%s", name[0] ? name : "Unnamed lobby", suffix);
    // Cleaned again to 95 characters, so a long name loses its end and the tag may be cut off too.
    peer_text_clean(full, out, size, 95);
}

void note_joined_lobby(const LauncherModel* m, NetplayUi* ui, const LobbyInfo& lobby) {
    if (starts_with(lobby.id, "lan:")) {
        ui->lobby_is_lan = true;
        // "lan:" is four characters, so the address is whatever follows it: "lan:X" stores "X".
        peer_text_clean(lobby.id + 4, ui->lobby_address, sizeof ui->lobby_address, sizeof ui->lobby_address - 1);
    } else {
        ui->lobby_is_lan = false;
        ui->lobby_address[0] = '\0';
    }
    int seats = lobby.max_players;
    // A lobby that reports one seat or fewer falls back to the model's player count, clamped to
    // 2..8. A count of 1 gives 2, 4 gives 4 and 12 gives 8.
    if (seats <= 1) seats = m->player_count <= 1 ? 2 : (m->player_count > 8 ? 8 : m->player_count);
    ui->lobby_seats = seats;
}

// The lobby is fetched again by its index rather than trusted from the last drawn frame, since the
// list can change in between. A locked lobby opens the password dialog instead of joining. An open
// one is joined with an empty password and a free local address. A result of 0 records the lobby,
// -3 gets its own message and any other value gets a general one.
void join_selected_lobby(LauncherModel* m, NetplayUi* ui, NetplayService* s) {
    if (!m || !s) return;
    if (ui->lobby_selected < 0) {
        status(ui, "Select a lobby from the server list.");
        return;
    }
    LobbyInfo lobby;
    std::memset(&lobby, 0, sizeof lobby);
    if (!s->get_lobby || !s->get_lobby(s->user_data, ui->lobby_selected, &lobby)) {
        status(ui, "Selected lobby is no longer available.");
        return;
    }
    // The id is ended inside its array before starts_with reads it in note_joined_lobby.
    lobby.id[sizeof lobby.id - 1] = '\0';
    if (lobby.has_password) {
        ui->join_password[0] = '\0';
        ui->join_lobby_open = true;
        return;
    }
    if (!s->join_lobby) return;
    char local[64];
    if (netplay_free_local_address(local, sizeof local) != 0) {
        status(ui, "No free UDP port near 7778. Try again.");
        return;
    }
    int r = s->join_lobby(s->user_data, lobby.id, "", local);
    if (r == 0) {
        note_joined_lobby(m, ui, lobby);
    } else if (r == -3) {
        status(ui, "No LAN/Direct IP lobby at that address. If the host is online, join from the server list.");
    } else {
        status(ui, "Could not join lobby.");
    }
}

// Draws the count and then one row per player the service still returns. Blocked accounts are
// skipped unless the row is the player's own. A negative count shows as 0. Names are cleaned to
// PEER_NAME_MAX, with "Player" used when empty.
void draw_online_players(NetplayUi* ui, NetplayService* s, const LauncherTheme& t) {
    int count = s->online_player_count ? s->online_player_count(s->user_data) : 0;
    s2::text_in(t.link, launcher_text("PLAYERS ONLINE"));
    if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", launcher_text("Players on the lobby server for this game."));
    ImGui::SameLine();
    char number[16];
    std::snprintf(number, sizeof number, "%d", count < 0 ? 0 : count);
    s2::text_in(t.text_dim, number);
    if (count < 1) {
        s2::text_in(t.text_dim, launcher_text("Nobody else is online for this game."));
        return;
    }
    if (!s->get_online_player || !ImGui::BeginTable("netplay_online_table", 2, ImGuiTableFlags_RowBg)) return;
    ImGui::TableSetupColumn(launcher_text("Player"), ImGuiTableColumnFlags_WidthStretch);
    ImGui::TableSetupColumn(launcher_text("Where"), ImGuiTableColumnFlags_WidthFixed, 72);
    for (int i = 0; i < count; ++i) {
        OnlinePlayer p;
        std::memset(&p, 0, sizeof p);
        if (!s->get_online_player(s->user_data, i, &p)) continue;
        p.name[sizeof p.name - 1] = p.account_id[sizeof p.account_id - 1] = '\0';
        p.country[sizeof p.country - 1] = p.lobby_name[sizeof p.lobby_name - 1] = '\0';
        if (!p.is_self && moderation_is_blocked(p.account_id)) continue;
        char name[64], shown[96];
        peer_text_clean(p.name, name, sizeof name, PEER_NAME_MAX);
        prepare_emoji_text(name[0] ? name : "Player", shown, sizeof shown);
        // PushID(i) gives each row's context menu, "##player_menu", a distinct ID.
        ImGui::PushID(i);
        ImGui::TableNextRow(0, 26);
        ImGui::TableNextColumn();
        country_flag_text(t, p.country);
        if (p.is_self) {
            s2::text_in(t.link, shown);
            ImGui::SameLine();
            s2::text_in(t.text_dim, launcher_text("(you)"));
        } else {
            ImGui::TextUnformatted(shown);
            // Attaches to the name text just drawn. No message id is passed, so the menu has no
            // report entry.
            draw_player_menu(ui, t, p.account_id, name, nullptr);
            if (moderation_is_listed(p.account_id)) {
                ImGui::SameLine();
                s2::text_in(t.text_dim, launcher_text("(ignored)"));
            }
        }
        ImGui::TableNextColumn();
        if (p.in_lobby) {
            if (p.hosting) s2::text_in(t.success, launcher_text("Hosting"));
            else s2::text_in(t.text, launcher_text("In lobby"));
            char lobby[64], lobby_shown[96];
            peer_text_clean(p.lobby_name, lobby, sizeof lobby, 63);
            prepare_emoji_text(lobby, lobby_shown, sizeof lobby_shown);
            // The tooltip shows the lobby's name while the "Hosting" or "In lobby" label is
            // hovered.
            if (lobby_shown[0] && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", lobby_shown);
        } else {
            s2::text_in(t.text_dim, launcher_text("Browsing"));
        }
        ImGui::PopID();
    }
    ImGui::EndTable();
}

// Runs every frame. On the first frame it reads the settings file, hands its server address to the
// service and refreshes local addresses. The first connect happens once, and then every frame
// polls, updates the status, lays out the panels and draws the rows.
void draw_lobby_list(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LauncherTheme& t) {
    if (!m || !ui || !s) return;
    draw_netplay_view_combo(m);
    if (!ui->settings_read) {
        ui->settings_read = true;
        if (read_network_settings(ui) && ui->lobby_url_edit[0] && s->set_server_address)
            s->set_server_address(s->user_data, ui->lobby_url_edit);
        refresh_local_addresses(ui, s);
    }
    // The model's settings copy of the name is brought in line with the screen's name on every
    // frame.
    s2::copy(m->settings.player_name, sizeof m->settings.player_name, ui->player_name);
    // name_prompted makes the prompt appear once. Cancelling with no name clears it again.
    if (!player_display_name(m)[0] && !ui->name_dialog_open && !ui->name_prompted) {
        ui->name_prompted = true;
        open_player_name_dialog(ui, s);
    }
    if (!m->lobby_connect_started) {
        lobby_connect(m, ui, s);
        // Clearing the selection here makes join_selected_lobby ask the player to pick a lobby
        // until a row is clicked.
        ui->lobby_selected = -1;
    }
    if (s->poll) s->poll(s->user_data);
    show_lobby_error(ui, s);
    bool connected = yes(s->is_connected, s);
    if (connected && starts_with(ui->lobby_status, "Connecting")) ui->lobby_status[0] = '\0';
    // The status turns into a failure message only while it still reads "Connecting", after the
    // attempt began and once the service is neither connected nor connecting.
    if (!connected && !yes(s->connecting, s) && m->lobby_connect_started && starts_with(ui->lobby_status, "Connecting"))
        status(ui, "Could not reach lobby server.");

    bool chat = s->send_server_chat && s->server_chat_count && s->get_server_chat_line && connected;
    float avail_h = ImGui::GetContentRegionAvail().y;
    float avail_w = ImGui::GetContentRegionAvail().x;
    // The players column needs a width of at least 880 and is never shown when netplay_mode is 1.
    bool players = ui->netplay_mode != 1 && s->online_player_count && s->get_online_player && avail_w >= 880;
    // gap is twice the item spacing, but never less than 10.
    float gap = ImGui::GetStyle().ItemSpacing.y * 2 < 10 ? 10 : ImGui::GetStyle().ItemSpacing.y * 2;
    // With chat and a tall enough region the lobby list leaves room for the 230-pixel chat panel
    // and the gap: avail_h 700 and gap 10 give 460. At 430 or less the lobbies take the whole
    // height and chat goes below them. Without chat the height is 0, which in ImGui fills the
    // remaining space.
    float lobbies_h = chat ? (avail_h > 430 ? avail_h - 230 - gap : avail_h) : 0;
    // The list leaves room for a 300-pixel player column plus 20 pixels of spacing: avail_w 1000
    // gives 680.
    ImGui::BeginChild("netplay_lobbies", ImVec2(players ? avail_w - 300 - 20 : 0, lobbies_h), false);
    s2::text_in(t.link, launcher_text("LOBBIES"));
    if (ui->lobby_status[0]) s2::text_in(t.warning, ui->lobby_status);
    push_blocked_accounts(ui, s);
    // Set every frame: mode 1 browses with 1, and every other mode with 2.
    if (s->set_browse_mode) s->set_browse_mode(s->user_data, ui->netplay_mode == 1 ? 1 : 2);
    int count = s->lobby_count ? s->lobby_count(s->user_data) : 0;
    if (ImGui::BeginTable("netplay_lobby_table", 5, ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerH)) {
        ImGui::TableSetupColumn(launcher_text("Lobby"), ImGuiTableColumnFlags_WidthStretch);
        ImGui::TableSetupColumn(launcher_text("Players"), ImGuiTableColumnFlags_WidthFixed, 64);
        ImGui::TableSetupColumn(launcher_text("Spectators"), ImGuiTableColumnFlags_WidthFixed, 82);
        ImGui::TableSetupColumn(launcher_text("Latency"), ImGuiTableColumnFlags_WidthFixed, 64);
        ImGui::TableSetupColumn(launcher_text("Join"), ImGuiTableColumnFlags_WidthFixed, 80);
        ImGui::TableHeadersRow();
        if (count < 1) {
            ImGui::TableNextRow(0, 32);
            ImGui::TableNextColumn();
            ImGui::TextUnformatted(launcher_text("No lobbies yet - host one."));
        }
        for (int i = 0; i < count; ++i) {
            LobbyInfo lobby;
            std::memset(&lobby, 0, sizeof lobby);
            if (!s->get_lobby || !s->get_lobby(s->user_data, i, &lobby)) continue;
            ImGui::PushID(i);
            ImGui::TableNextRow(0, 32);
            ImGui::TableNextColumn();
            float line_h = ImGui::GetTextLineHeight();
            // Centres one text line in the 32-pixel row: a line height of 16 and cell padding of 2
            // give (32 - 16) / 2 - 2 = 6.
            float text_dy = (32.0f - line_h) * 0.5f - ImGui::GetStyle().CellPadding.y;
            // The selectable spans all columns and allows overlap, so the Join button drawn over
            // it in the last column still takes its own clicks. Its height of 32 minus twice the
            // padding matches the row.
            if (ImGui::Selectable("##lobby_row", ui->lobby_selected == i,
                                  ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowDoubleClick |
                                      ImGuiSelectableFlags_AllowItemOverlap,
                                  ImVec2(0, 32.0f - 2.0f * ImGui::GetStyle().CellPadding.y))) {
                ui->lobby_selected = i;
                ui->lobby_status[0] = '\0';
                // The click has already selected the row, so a double click joins the same lobby
                // as the Join button does.
                if (ImGui::IsMouseDoubleClicked(0)) join_selected_lobby(m, ui, s);
            }
            ImGui::SameLine();
            ImGui::SetCursorPosY(ImGui::GetCursorPosY() + text_dy);
            // The country code may fill its array, so it is copied and terminated like the name.
            char country[sizeof lobby.country + 1];
            std::memcpy(country, lobby.country, sizeof lobby.country);
            country[sizeof lobby.country] = '\0';
            country_flag_text(t, country);
            char title[96], shown[160];
            lobby_row_title(lobby, title, sizeof title);
            prepare_emoji_text(title, shown, sizeof shown);
            ImGui::TextUnformatted(shown);
            ImGui::TableNextColumn();
            ImGui::SetCursorPosY(ImGui::GetCursorPosY() + text_dy);
            ImGui::Text("%d/%d", lobby.players, lobby.max_players);
            ImGui::TableNextColumn();
            ImGui::SetCursorPosY(ImGui::GetCursorPosY() + text_dy);
            if (lobby.spectators_allowed && lobby.spectator_capacity > 0)
                ImGui::Text("%d/%d", lobby.spectators, lobby.spectator_capacity);
            else s2::text_in(t.text_dim, launcher_text("No"));
            ImGui::TableNextColumn();
            ImGui::SetCursorPosY(ImGui::GetCursorPosY() + text_dy);
            // A negative latency shows as a dash.
            if (lobby.latency_ms < 0) s2::text_in(t.text_dim, "—");
            else ImGui::Text("%d ms", lobby.latency_ms);
            ImGui::TableNextColumn();
            // 64 x 24 in the middle of the cell; the label keeps its full height.
            ImGui::SetCursorPos(ImVec2(ImGui::GetCursorPosX() + (ImGui::GetContentRegionAvail().x - 64.0f) * 0.5f,
                                       ImGui::GetCursorPosY() + (32.0f - 24.0f) * 0.5f - ImGui::GetStyle().CellPadding.y));
            // Every row's Join button stays disabled until model_netplay_join_ready allows
            // joining.
            ImGui::BeginDisabled(!model_netplay_join_ready(m));
            // Vertical frame padding is set to zero so the label fits the fixed 24-pixel height.
            ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 0.0f));
            bool join = ImGui::Button(launcher_text("Join"), ImVec2(64, 24));
            ImGui::PopStyleVar();
            if (join) {
                // Joining by button first selects the row, because join_selected_lobby works from
                // lobby_selected.
                ui->lobby_selected = i;
                ui->lobby_status[0] = '\0';
                join_selected_lobby(m, ui, s);
            }
            ImGui::EndDisabled();
            ImGui::PopID();
        }
        ImGui::EndTable();
    }
    ImGui::EndChild();
    if (players) {
        ImGui::SameLine(0.0f, 20.0f);
        ImGui::BeginChild("netplay_online", ImVec2(300, lobbies_h), false);
        draw_online_players(ui, s, t);
        ImGui::EndChild();
    }
    if (chat) {
        // The gap is added here only when it wasn't already taken out of lobbies_h.
        if (lobbies_h <= 0 || avail_h <= 430) ImGui::Dummy(ImVec2(0, gap));
        ImGui::BeginChild("netplay_server_chat", ImVec2(0, 230), false);
        // Bundles the service's server-chat callbacks so draw_chat can send and read lines without
        // knowing about the service.
        ChatChannel ch{s->user_data, s->send_server_chat, s->server_chat_count, s->get_server_chat_line};
        draw_chat(ui, t, ch, "server_chat", "SERVER CHAT",
                  "Everyone online for this game sees this — no history, only what is said while you are here.",
                  "Message everyone playing this game…", "Server chat is not available right now.", &ui->server_chat);
        ImGui::EndChild();
    }
}
