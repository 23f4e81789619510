// The play-mode screen and the "Host Lobby" and "Join Direct" dialogs.
#include <cstdio>
#include <cstring>

#include "launcher_model.h"
#include "netplay_service.h"
#include "port_probe.h"
#include "screen_pages.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

// Caps seats between 2 and 8: a count of 0 or 1 gives 2, 4 stays 4, and 12 becomes 8.
int seat_limit(int player_count) { return player_count <= 1 ? 2 : (player_count > 8 ? 8 : player_count); }

void status(NetplayUi* ui, const char* text) { s2::copy(ui->lobby_status, sizeof ui->lobby_status, text); }

// Draws a clickable 150-pixel-high card with a title and wrapped body text, then moves the cursor
// 164 pixels below its top, which leaves a 14-pixel gap. Returns true on the frame it is clicked.
bool choice_card(const char* id, const char* title, const char* text, bool emphasised, float width,
                 const LauncherTheme& t) {
    ImGui::PushID(id);
    ImVec2 a = ImGui::GetCursorScreenPos();
    bool clicked = ImGui::InvisibleButton("##card", ImVec2(width, 150));
    // Keyboard focus lights the card just as hovering does.
    bool hot = ImGui::IsItemHovered() || ImGui::IsItemFocused();
    ImDrawList* dl = ImGui::GetWindowDrawList();
    ImVec2 b(a.x + width, a.y + 150);
    dl->AddRectFilled(a, b, ImGui::GetColorU32(s2::col(hot ? t.panel_alt : t.panel)), 10);
    dl->AddRect(a, b, ImGui::GetColorU32(s2::col(hot ? (emphasised ? t.accent : t.focus) : t.border)), 10, 0,
                hot ? 2.0f : 1.0f);
    dl->AddText(ImVec2(a.x + 20, a.y + 18), ImGui::GetColorU32(s2::col(emphasised ? t.link : t.text)), title);
    // Body text wraps 48 pixels short of the card width, which matches the 20-pixel left inset
    // plus a margin.
    dl->AddText(nullptr, 0.0f, ImVec2(a.x + 20, a.y + 50), ImGui::GetColorU32(s2::col(t.text_dim)), text, nullptr,
                width - 48);
    ImGui::SetCursorScreenPos(ImVec2(a.x, a.y + 164));
    ImGui::PopID();
    return clicked;
}

void address_entry_text(const AddressEntry& e, char* out, size_t size) {
    if (e.label[0]) std::snprintf(out, size, "%s (%s)", e.address, e.label);
    else std::snprintf(out, size, "%s", e.address);
}

}  // namespace

// An index outside the list is ignored. A valid pick becomes both the advertised IP and the
// preferred IP and is saved at once.
void host_choose_address(NetplayUi* ui, int index) {
    if (index < 0 || index >= ui->local_address_count) return;
    s2::copy(ui->lan_ip, sizeof ui->lan_ip, ui->local_addresses[index].address);
    s2::copy(ui->preferred_ip, sizeof ui->preferred_ip, ui->local_addresses[index].address);
    save_network_settings(ui);
}

// Joins a LAN lobby by address. The lobby id is "lan:" + cleaned host + ":" + port, and a free
// local UDP address is picked before the join. Result -2 means a wrong password and -3 means no
// reply; any other non-zero result gets a general message.
bool join_direct(LauncherModel* m, NetplayUi* ui, NetplayService* s) {
    // Uses the same checks that enable the Join Direct button, so a call from elsewhere with bad
    // input does nothing.
    if (!s || !s->join_lobby || !ui->direct_host[0] || !netplay_port_text_valid(ui->direct_port)) return false;
    char host[64];
    peer_text_clean(ui->direct_host, host, sizeof host, 63);
    char id[96];
    std::snprintf(id, sizeof id, "lan:%s:%s", host, ui->direct_port);
    char local[64];
    if (netplay_free_local_address(local, sizeof local) != 0) {
        status(ui, "No free UDP port near 7778. Try again.");
        return false;
    }
    int r = s->join_lobby(s->user_data, id, ui->join_password, local);
    if (r == 0) {
        ui->lobby_is_lan = true;
        // id + 4 skips the "lan:" prefix, so the lobby address is stored as "host:port".
        s2::copy(ui->lobby_address, sizeof ui->lobby_address, id + 4);
        // Without a model the seat count falls back to 2.
        ui->lobby_seats = seat_limit(m ? m->player_count : 2);
        ui->lobby_status[0] = '\0';
        ui->join_direct_open = false;
        return true;
    }
    if (r == -2) status(ui, "Incorrect password.");
    else if (r == -3)
        status(ui, "No response from that IP:port. Check the host is in the LAN waiting room, UDP is forwarded, and the "
                   "firewall allows the game port.");
    else status(ui, "Could not join (lobby full, already started, or game/version mismatch).");
    return false;
}

// Creates a lobby from the Host dialog. It checks the name, then connects to the lobby server
// unless the lobby is LAN-only, checks the port, clamps the seat count, sends netcode settings,
// and calls create_lobby. Errors go to the dialog; on success the address actually used is written
// back and saved.
bool host_lobby_create(LauncherModel* m, NetplayUi* ui, NetplayService* s) {
    if (!s) return false;
    // The name check runs only for a non-empty name; an empty name later becomes "Netplay Lobby".
    if (s->name_rejected && ui->lobby_name[0] && s->name_rejected(s->user_data, ui->lobby_name)) {
        s2::copy(ui->host_error, sizeof ui->host_error, "That lobby name can't be used. Please rename the lobby.");
        return false;
    }
    if (!s->create_lobby) return false;
    if (!ui->lan_only) lobby_connect(m, ui, s);
    char address[96];
    std::snprintf(address, sizeof address, "%s:%s", ui->lan_ip, ui->lan_port);
    int port = netplay_port_of(address);
    char msg[160];
    if (ui->lan_only) {
        // A LAN-only lobby must use exactly the typed port, because guests join at the address
        // they were given.
        if (!netplay_port_bindable(port)) {
            std::snprintf(msg, sizeof msg, "Port %s is already in use. Choose a different port for this LAN lobby.",
                          ui->lan_port);
            s2::copy(ui->host_dialog_error, sizeof ui->host_dialog_error, msg);
            return false;
        }
    } else {
        // An online lobby may move to another port; 32 is passed as the search range starting from
        // the requested port. When a different port is found, the address string is rewritten to
        // use it.
        int free_port = netplay_find_free_port(port, 32);
        if (free_port < 0 || (free_port != port && netplay_set_address_port(address, sizeof address, free_port) != 0)) {
            std::snprintf(msg, sizeof msg, "No free UDP port near %s. Try again.", ui->lan_port);
            s2::copy(ui->host_dialog_error, sizeof ui->host_dialog_error, msg);
            return false;
        }
    }
    const char* name = ui->lobby_name[0] ? ui->lobby_name : "Netplay Lobby";
    int limit = seat_limit(m ? m->player_count : 2);
    // Clamps the request to 2..limit; for example, 6 asked with a 4-player game becomes 4. The
    // clamped value is saved back so the dialog shows it.
    int max = ui->host_max_players < 2 ? 2 : (ui->host_max_players > limit ? limit : ui->host_max_players);
    ui->host_max_players = max;
    // Rollback, prediction and delay go to the service before create_lobby, so the new lobby
    // starts with them.
    if (s->set_rollback_enabled) s->set_rollback_enabled(s->user_data, ui->rollback ? 1 : 0);
    if (s->set_input_prediction) s->set_input_prediction(s->user_data, ui->input_prediction_frames);
    if (s->set_input_delay) s->set_input_delay(s->user_data, ui->input_delay_frames);
    int r = s->create_lobby(s->user_data, name, address, ui->host_password, m ? &m->settings : nullptr,
                            ui->lan_only ? 1 : 0, max);
    // -4 from create_lobby means the port problem was found there, and the message matches the
    // checks above.
    if (r == -4) {
        if (ui->lan_only)
            std::snprintf(msg, sizeof msg, "Port %s is already in use. Choose a different port for this LAN lobby.",
                          ui->lan_port);
        else std::snprintf(msg, sizeof msg, "No free UDP port near %s. Try again.", ui->lan_port);
        s2::copy(ui->host_dialog_error, sizeof ui->host_dialog_error, msg);
        return false;
    }
    if (r != 0) {
        s2::copy(ui->host_dialog_error, sizeof ui->host_dialog_error, "Could not create lobby.");
        return false;
    }
    const char* colon = std::strrchr(address, ':');
    // The port is copied back from the address, which may have been moved to a free port.
    if (colon) s2::copy(ui->lan_port, sizeof ui->lan_port, colon + 1);
    s2::copy(ui->lobby_address, sizeof ui->lobby_address, address);
    s2::copy(ui->preferred_ip, sizeof ui->preferred_ip, ui->lan_ip);
    save_network_settings(ui);
    ui->host_dialog_error[0] = '\0';
    ui->lobby_seats = max;
    // An online lobby counts as LAN when the service is not connected to the lobby server.
    ui->lobby_is_lan = ui->lan_only || !(s->is_connected && s->is_connected(s->user_data));
    ui->host_dialog_open = false;
    return true;
}

void draw_join_direct(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LauncherTheme& t) {
    if (!ui->join_direct_open) return;
    // The popup is reopened while join_direct_open is set, so the flag decides whether the modal
    // shows.
    if (!ImGui::IsPopupOpen("Join Direct")) ImGui::OpenPopup("Join Direct");
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    if (!ImGui::BeginPopupModal("Join Direct", nullptr, ImGuiWindowFlags_AlwaysAutoResize)) return;
    ImGui::PushTextWrapPos(520);
    ImGui::TextUnformatted(launcher_text(
        "Join a LAN/Direct IP lobby by IP (or pick a LAN row from the lobby list after Refresh — hosts announce via "
        "UDP broadcast). The host must create with LAN/Direct IP Only checked and keep the waiting room open. Use "
        "their LAN IP on the same network, or their Public IP with UDP port-forwarded to the host PC. Online (Wend) "
        "lobbies: join from the server list instead."));
    ImGui::PopTextWrapPos();
    ImGui::SetNextItemWidth(280);
    ImGui::InputText(launcher_text("Host IP"), ui->direct_host, sizeof ui->direct_host);
    ImGui::SetNextItemWidth(160);
    ImGui::InputText(launcher_text("Port"), ui->direct_port, sizeof ui->direct_port, ImGuiInputTextFlags_CharsDecimal);
    ImGui::SetNextItemWidth(280);
    ImGui::InputText(launcher_text("Password (optional)"), ui->join_password, sizeof ui->join_password,
                     ImGuiInputTextFlags_Password);
    if (ui->lobby_status[0]) s2::text_in(t.warning, ui->lobby_status);
    if (ImGui::Button(launcher_text("Cancel"), ImVec2(120, 0))) {
        ui->join_direct_open = false;
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    ImGui::BeginDisabled(!ui->direct_host[0] || !netplay_port_text_valid(ui->direct_port));
    // The modal closes only after a successful join; join_direct also clears join_direct_open
    // then.
    if (ImGui::Button(launcher_text("Join Direct"), ImVec2(140, 0)) && join_direct(m, ui, s)) ImGui::CloseCurrentPopup();
    ImGui::EndDisabled();
    ImGui::EndPopup();
}

void draw_host_lobby(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LauncherTheme& t) {
    // While the dialog is closed its error is cleared each frame, so reopening it starts without
    // an old message.
    if (!ui->host_dialog_open) {
        ui->host_dialog_error[0] = '\0';
        return;
    }
    if (!ImGui::IsPopupOpen("Host Lobby")) ImGui::OpenPopup("Host Lobby");
    ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSize(ImVec2(520, 0), ImGuiCond_Appearing);
    if (!ImGui::BeginPopupModal("Host Lobby", nullptr, 0)) return;
    s2::text_in(t.text_dim, launcher_text("Lobby name"));
    ImGui::SetNextItemWidth(430);
    ImGui::InputText("##host_lobby_name", ui->lobby_name, sizeof ui->lobby_name);
    // Editing the name clears the server's rejection message; while it stays unedited, the message
    // is shown.
    if (ImGui::IsItemEdited()) ui->host_error[0] = '\0';
    else if (ui->host_error[0]) s2::text_wrapped_in(t.warning, ui->host_error);
    bool typed = s && s->console_link_available && s->console_link_available(s->user_data) != 0;
    // The lobby type picker and its kind appear only when the service reports console link;
    // otherwise kind stays 0.
    int kind = typed && s->lobby_kind ? s->lobby_kind(s->user_data) : 0;
    if (typed) {
        const char* standard = "Standard — 1 console, 2 players";
        const char* linked = "PSX-Link — 2 consoles, 4 players";
        s2::text_in(t.text_dim, launcher_text("Lobby Type"));
        ImGui::SetNextItemWidth(220);
        if (ImGui::BeginCombo("##host_lobby_kind", launcher_text(kind == 1 ? linked : standard))) {
            if (ImGui::Selectable(launcher_text(standard), kind != 1) && s->set_lobby_kind) s->set_lobby_kind(s->user_data, 0);
            if (ImGui::Selectable(launcher_text(linked), kind == 1) && s->set_lobby_kind) s->set_lobby_kind(s->user_data, 1);
            ImGui::EndCombo();
        }
        // Kind is read again after the combo, so a choice made this frame already sets the seat
        // count below: 4 for kind 1, else 2.
        kind = s->lobby_kind ? s->lobby_kind(s->user_data) : 0;
        if (kind == 1) {
            ImGui::SameLine();
            s2::text_in(t.text_dim, launcher_text("P1/P2 on console A, P3/P4 on console B"));
        }
        ui->host_max_players = kind == 1 ? 4 : 2;
    }
    int limit = seat_limit(m ? m->player_count : 2);
    // The seat count is clamped every frame, so a lobby type or a smaller game cannot leave more
    // seats than seat_limit allows.
    ui->host_max_players = ui->host_max_players < 2 ? 2 : (ui->host_max_players > limit ? limit : ui->host_max_players);
    s2::text_in(t.text_dim, launcher_text("Max Players"));
    ImGui::SetNextItemWidth(140);
    char preview[16];
    std::snprintf(preview, sizeof preview, "%d", ui->host_max_players);
    // The seat picker is locked when there is no model, when the game has fewer than 3 players, or
    // when the lobby type sets the count.
    bool fixed = !m || m->player_count < 3 || typed;
    ImGui::BeginDisabled(fixed);
    if (ImGui::BeginCombo("##host_max_players", preview)) {
        for (int n = 2; n <= limit; ++n) {
            char item[16];
            std::snprintf(item, sizeof item, "%d", n);
            if (ImGui::Selectable(item, n == ui->host_max_players)) ui->host_max_players = n;
        }
        ImGui::EndCombo();
    }
    ImGui::EndDisabled();
    if (fixed) {
        ImGui::SameLine();
        s2::text_in(t.text_dim, launcher_text(typed ? (kind == 1 ? "(set by lobby type)" : "(one console seats 2)")
                                                    : "(this game is 2-player)"));
    }
    // The spectator option needs both hooks and is not offered for LAN-only lobbies.
    if (s && s->spectators_allowed && s->set_spectators_allowed && !ui->lan_only) {
        bool spectators = s->spectators_allowed(s->user_data) != 0;
        if (ImGui::Checkbox(launcher_text("Allow Spectators"), &spectators))
            s->set_spectators_allowed(s->user_data, spectators ? 1 : 0);
        ImGui::SameLine();
        char up_to[64];
        std::snprintf(up_to, sizeof up_to, launcher_text("up to %d, on top of the players"), 4);
        s2::text_in(t.text_dim, up_to);
    }
    if (ImGui::BeginTable("##host_lan_conn", 2)) {
        ImGui::TableSetupColumn("ip", ImGuiTableColumnFlags_WidthFixed, 300);
        ImGui::TableSetupColumn("port", ImGuiTableColumnFlags_WidthFixed, 120);
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        s2::text_in(t.text_dim, launcher_text("Advertised IP Address"));
        ImGui::TableNextColumn();
        s2::text_in(t.text_dim, launcher_text("Port"));
        ImGui::TableNextRow();
        ImGui::TableNextColumn();
        ImGui::SetNextItemWidth(-1);
        // With fewer than 2 local addresses the IP is shown read-only. Otherwise a combo lists
        // them, with the current lan_ip selected, or the first entry when none matches.
        if (ui->local_address_count < 2) {
            ImGui::InputText("##host_ip", ui->lan_ip, sizeof ui->lan_ip, ImGuiInputTextFlags_ReadOnly);
        } else {
            int chosen = 0;
            for (int k = 0; k < ui->local_address_count; ++k)
                if (!std::strcmp(ui->local_addresses[k].address, ui->lan_ip)) chosen = k;
            char shown[160];
            address_entry_text(ui->local_addresses[chosen], shown, sizeof shown);
            if (ImGui::BeginCombo("##host_ip", shown)) {
                for (int k = 0; k < ui->local_address_count; ++k) {
                    address_entry_text(ui->local_addresses[k], shown, sizeof shown);
                    ImGui::PushID(k);
                    if (ImGui::Selectable(shown, k == chosen)) host_choose_address(ui, k);
                    ImGui::PopID();
                }
                ImGui::EndCombo();
            }
        }
        ImGui::TableNextColumn();
        ImGui::SetNextItemWidth(-1);
        ImGui::InputText("##host_port", ui->lan_port, sizeof ui->lan_port, ImGuiInputTextFlags_CharsDecimal);
        // The port is saved only when editing ends, not on every keystroke.
        if (ImGui::IsItemDeactivatedAfterEdit()) save_network_settings(ui);
        ImGui::EndTable();
    }
    s2::text_in(t.text_dim, launcher_text("Password (optional)"));
    ImGui::SetNextItemWidth(430);
    ImGui::InputText("##host_password", ui->host_password, sizeof ui->host_password, ImGuiInputTextFlags_Password);
    if (ImGui::Button(launcher_text("Cancel"), ImVec2(120, 0))) {
        ui->host_dialog_open = false;
        ui->host_dialog_error[0] = '\0';
        ImGui::CloseCurrentPopup();
    }
    ImGui::SameLine();
    bool ready = m && model_netplay_join_ready(m);
    // "Unavailable" and "Detecting..." are compared literally as lan_ip values that block
    // creation, along with an invalid port or a model that is not ready to join.
    bool ok = netplay_port_text_valid(ui->lan_port) && ui->lan_ip[0] && std::strcmp(ui->lan_ip, "Unavailable") != 0 &&
              std::strcmp(ui->lan_ip, "Detecting...") != 0 && ready;
    ImGui::BeginDisabled(!ok);
    if (ImGui::Button(launcher_text("Create Lobby"), ImVec2(150, 0)) && host_lobby_create(m, ui, s))
        ImGui::CloseCurrentPopup();
    ImGui::EndDisabled();
    // IsItemHovered here still refers to the Create Lobby button. AllowWhenDisabled is needed
    // because that button may be disabled, so the tooltip explains why.
    if (!ready && ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled))
        ImGui::SetTooltip("%s", m && m->track_message[0] ? m->track_message
                                                         : launcher_text("Mount the supported .cue dump for netplay."));
    if (ui->host_dialog_error[0]) s2::text_in(t.warning, ui->host_dialog_error);
    ImGui::EndPopup();
}

// Draws the first netplay screen with two choice cards, LAN and online. It polls the service every
// frame and chooses the online card's text and target from the sign-in state. It also starts the
// sign-in wait timer and clears it.
void draw_play_mode(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LauncherTheme& t) {
    draw_netplay_view_combo(m);
    if (s && s->poll) s->poll(s->user_data);
    float width = ImGui::GetContentRegionAvail().x;
    bool wide = width > 900;
    // Wider than 900 pixels, the cards are 420 each; narrower, two cards share the width minus 30.
    float card = wide ? 420 : (width - 30) / 2;
    float wrap = wide ? 760 : (width < 760 ? width : 760);
    s2::text_in(t.link, launcher_text("NETPLAY"));
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + wrap);
    s2::text_in(t.text_dim, launcher_text("How do you want to play? You can change this any time by coming back here."));
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 8));
    float top = ImGui::GetCursorPosY();
    float left = ImGui::GetCursorPosX();
    if (choice_card("lan", launcher_text("LAN / Direct IP"),
                    launcher_text("Play with someone on your network, or connect straight to an address they give "
                                  "you. No account, no lobby server."),
                    false, card, t)) {
        // Clearing lobby_connect_started lets the next screen start its connection again in the
        // chosen mode.
        m->lobby_connect_started = false;
        ui->netplay_mode = 1;
        ui->lobby_status[0] = '\0';
        model_set_screen(m, 3);
    }
    ImGui::SetCursorPos(ImVec2(left + card + 24, top));
    // Sign-in counts as supported only when all three hooks exist and the server offers sign-in.
    bool support = s && s->sign_in_state && s->start_sign_in && s->sign_in_offered && s->sign_in_offered(s->user_data);
    int state = support ? s->sign_in_state(s->user_data) : 0;
    double now = ImGui::GetTime();
    bool checking = false;
    if (support && state == 1) {
        // The wait start is stored on the first frame of state 1. A value at or below zero means
        // unset, so a time of 0 is stored as a tiny positive number instead.
        if (ui->sign_in_wait_since <= 0) ui->sign_in_wait_since = now > 0 ? now : 1e-6;
        // State 1 counts as checking for 5 seconds; after that the card turns on again and the
        // player can go on.
        checking = now - ui->sign_in_wait_since < 5.0;
    } else {
        ui->sign_in_wait_since = 0;
    }
    const char* text = !support ? "Find players on the lobby server. This server does not offer sign-in, so you will "
                                  "play as a guest."
                       : checking ? "Checking your saved sign-in…"
                                  : "Find players on the lobby server. Sign in with Discord so your name is yours "
                                    "across sessions.";
    ImGui::BeginDisabled(checking);
    bool online = choice_card("online", launcher_text("Online Netplay"), launcher_text(text), true, card, t);
    ImGui::EndDisabled();
    if (online && !checking) {
        // With no sign-in support, or when signed in (state 2), the card goes to screen 3 in
        // online mode; otherwise it opens screen 9.
        if (!support || state == 2) {
            m->lobby_connect_started = false;
            ui->netplay_mode = 2;
            status(ui, "Connecting to lobby server…");
            model_set_screen(m, 3);
        } else {
            model_set_screen(m, 9);
        }
    }
    // The sign-in status line sits 190 pixels under the cards' top edge, whichever card was
    // clicked.
    ImGui::SetCursorPos(ImVec2(left, top + 190));
    if (!support) return;
    if (state == 2) {
        s2::text_in(t.text_dim, launcher_text("Signed in as"));
        ImGui::SameLine();
        const char* n = s->signed_in_name ? s->signed_in_name(s->user_data) : nullptr;
        char clean[64], shown[128];
        peer_text_clean(n, clean, sizeof clean, PEER_NAME_MAX);
        prepare_emoji_text(clean, shown, sizeof shown);
        s2::text_in(t.success, shown);
    } else if (state == 1) {
        s2::text_in(t.text_dim, launcher_text(checking ? "Checking your saved sign-in…"
                                                       : "Still checking your saved sign-in — you can continue as a "
                                                         "guest."));
    } else if (state == 3) {
        // Sign-in errors come from the service and are cleaned; the dash separator is added only
        // when some text is left after cleaning.
        const char* e = s->sign_in_error ? s->sign_in_error(s->user_data) : nullptr;
        char clean[160], line[200];
        peer_text_clean(e, clean, sizeof clean, sizeof clean - 1);
        std::snprintf(line, sizeof line, launcher_text("Not signed in%s%s"), clean[0] ? " — " : "", clean);
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 640);
        s2::text_in(t.warning, line);
        ImGui::PopTextWrapPos();
    }
}
