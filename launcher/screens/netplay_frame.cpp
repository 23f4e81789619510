// The network-play parts of the launcher frame: following the service into
// and out of the lobby room, the header's player-name button and room
// status, the sign-in screen (9), the footer's lobby controls and the
// "Network Settings" and "Join Lobby" prompts. Nothing here draws without a
// service, so a launcher without network play looks as it always did.
#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "imgui_compat.h"
#include "launcher_model.h"
#include "launcher_screens.h"
#include "netplay_service.h"
#include "port_probe.h"
#include "screen_pages.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

// Every public entry point below starts here and stops on null. The model's service pointer is
// used only while netplay_available is set, so a model that has a service but has network play
// switched off draws nothing from this file.
NetplayService* service_of(LauncherModel* m) { return m && m->netplay_available ? m->netplay_service : nullptr; }

// Writes the one-line lobby status shown to the player into the fixed lobby_status buffer of the
// UI state.
void status(NetplayUi* ui, const char* text) { s2::copy(ui->lobby_status, sizeof ui->lobby_status, text); }

// When the service has no in_lobby callback, the UI's own lobby_is_lan flag stands in. A LAN room
// is then tracked only by what this side recorded when it joined.
bool in_lobby(NetplayUi* ui, NetplayService* s) {
    return s->in_lobby ? s->in_lobby(s->user_data) != 0 : ui->lobby_is_lan;
}

// Clears what belongs to one room so the next room starts fresh. Both the explicit "Leave Lobby"
// path and netplay_frame_sync (when the service reports it is no longer in a lobby) call this, so
// neither leaves panels open or a connect marked as started.
void leave_room_state(LauncherModel* m, NetplayUi* ui) {
    ui->lobby_is_lan = false;
    ui->lobby_address[0] = '\0';
    ui->room_settings_open = false;
    ui->lobby_mods_open = false;
    m->lobby_connect_started = false;
}

// A button whose label is drawn as text, so a name with "##" in it shows
// whole and cannot change the button's id.
bool text_button(const char* id, const char* text, const ImVec2& size) {
    // The cursor position is taken before Button moves it, so the text is placed over the button
    // just drawn.
    ImVec2 pos = ImGui::GetCursorScreenPos();
    bool clicked = ImGui::Button(id, size);
    ImVec2 ts = ImGui::CalcTextSize(text);
    const ImGuiStyle& st = ImGui::GetStyle();
    // The clip rectangle stops inside the frame padding on both sides, so a long name is cut off
    // at the button's edge and never spills over.
    ImVec4 clip(pos.x + st.FramePadding.x, pos.y, pos.x + size.x - st.FramePadding.x, pos.y + size.y);
    // Short text is centred. Text wider than the button starts at the left padding instead of
    // going negative. For example, a 100-wide text in the 170 button starts 35 in, while a
    // 300-wide one starts at the padding and is clipped on the right.
    float x = pos.x + std::max(st.FramePadding.x, (size.x - ts.x) * 0.5f);
    ImGui::GetWindowDrawList()->AddText(ImGui::GetFont(), ImGui::GetFontSize(),
                                        ImVec2(x, pos.y + (size.y - ts.y) * 0.5f),
                                        ImGui::GetColorU32(ImGuiCol_Text), text, nullptr, 0.0f, &clip);
    return clicked;
}

void tooltip(const char* text) {
    // AllowWhenDisabled lets a greyed-out button, such as automatch when it cannot be used, still
    // explain why. The text is translated here, so callers pass the untranslated key.
    if (ImGui::IsItemHovered(ImGuiHoveredFlags_AllowWhenDisabled)) ImGui::SetTooltip("%s", launcher_text(text));
}

// The right end of the header on screen 7: which mods the room runs.
void room_mods_line(LauncherModel* m, char* out, size_t size) {
    ModsService* mods = m->mods_service;
    if (!mods) {
        s2::copy(out, size, launcher_text("LOBBY"));
        return;
    }
    char first[128] = "";
    int active = 0;
    // Both callbacks must exist before features are counted; a service missing either one is
    // treated as having no features.
    int count = (mods->feature_count && mods->get_feature) ? mods->feature_count(mods->user_data) : 0;
    for (int i = 0; i < count; ++i) {
        ModFeatureInfo info{};
        // Features that cannot be read, or that are not active, are skipped and do not count.
        if (!mods->get_feature(mods->user_data, i, &info) || !launcher_mod_feature_active(mods, &info)) continue;
        // Only the first active feature is named; the rest only raise the count.
        if (active++ == 0) {
            // The name is force-terminated before use because the service filled the struct. An
            // empty name falls back to the feature's id.
            info.name[sizeof info.name - 1] = '\0';
            s2::copy(first, sizeof first, info.name[0] ? info.name : info.id);
        }
    }
    // With three active features, the first being "Turbo", the line reads "Mods: Turbo +2 more".
    if (active == 0) std::snprintf(out, size, "%s", launcher_text("Mods: vanilla match"));
    else if (active == 1) std::snprintf(out, size, launcher_text("Mods: %s"), first);
    else std::snprintf(out, size, launcher_text("Mods: %s +%d more"), first, active - 1);
}

// Pushes three colours or pops three, so each call with true must be matched by one with false in
// the same frame, or ImGui's colour stack is left unbalanced.
void lobby_button_colors(bool push) {
    if (!push) {
        ImGui::PopStyleColor(3);
        return;
    }
    ImGui::PushStyleColor(ImGuiCol_Button, ImVec4(0.52f, 0.14f, 0.16f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.68f, 0.19f, 0.21f, 1.0f));
    ImGui::PushStyleColor(ImGuiCol_ButtonActive, ImVec4(0.80f, 0.24f, 0.26f, 1.0f));
}

// The automatch button's state: what it says, whether it works and why.
struct AutomatchView {
    // Starts as the bolt plus "Automatch". Only in the queued state is it rewritten to show the
    // time in the queue.
    char label[96];
    // Empty unless queued. The list footer draws it under the button only when it is non-empty.
    char waiting[48];
    // An untranslated key; tooltip() translates it when it is shown.
    const char* tip;
    bool enabled;
    bool queued;
};

// The lightning mark before the automatch label, when the fonts have it (a
// missing glyph would show as "?").
const char* bolt() {
    ImFont* font = ImGui::GetFont();
    return font && font->FindGlyphNoFallback(ImWchar(0x26A1)) ? "\xE2\x9A\xA1 " : "";
}

AutomatchView automatch_view(NetplayService* s) {
    AutomatchView v{};
    // A service with no automatch_state callback reads as state 0, which falls through to the
    // plain "queue for a match" case if the other checks pass.
    int state = s->automatch_state ? s->automatch_state(s->user_data) : 0;
    std::snprintf(v.label, sizeof v.label, "%s%s", bolt(), launcher_text("Automatch"));
    // The checks run in order and the first match wins: no join_queue at all, then a server that
    // does not offer automatch, then states 2 and 3, then state 1. Each of the first three leaves
    // the button disabled, because enabled stays false from the zero init.
    if (!s->join_queue) {
        v.tip = "This build has no automatch support yet";
    } else if (s->automatch_offered && !s->automatch_offered(s->user_data)) {
        v.tip = "This lobby server does not offer automatch";
    } else if (state == 2 || state == 3) {
        v.tip = "Answer the match offer to continue";
    } else if (state == 1) {
        // Negative values from the service are clamped to zero before use. For example, 75 seconds
        // shows as "Queued 1:15".
        int secs = s->queue_seconds ? std::max(0, s->queue_seconds(s->user_data)) : 0;
        int waiting = s->queue_waiting ? std::max(0, s->queue_waiting(s->user_data)) : 0;
        std::snprintf(v.label, sizeof v.label, "%s%s %d:%02d", bolt(), launcher_text("Queued"), secs / 60, secs % 60);
        std::snprintf(v.waiting, sizeof v.waiting, launcher_text("%d waiting"), waiting);
        v.tip = waiting > 0 ? "Others are waiting in this queue - click to leave"
                            : "Nobody else is waiting yet - click to leave";
        // The queued view stays clickable because clicking it leaves the queue (see
        // automatch_click).
        v.enabled = v.queued = true;
    } else {
        v.tip = "Queue for a match against anyone else waiting";
        v.enabled = true;
    }
    return v;
}

void automatch_click(NetplayUi* ui, NetplayService* s, const AutomatchView& v) {
    // A disabled view does nothing, even if the compact menu still reports a click.
    if (!v.enabled) return;
    if (v.queued) {
        if (s->leave_queue) s->leave_queue(s->user_data);
        return;
    }
    // More than one queue: the player picks; otherwise straight in.
    if (s->queue_count && s->queue_count(s->user_data) > 1) ui->automatch_open = true;
    else join_automatch_queue(ui, s, "");
}

void open_network_settings(LauncherModel* m, NetplayUi* ui, NetplayService* s) {
    // The edit field is reloaded from the service's current address each time the dialog opens, so
    // an edit that was cancelled or never saved does not reappear.
    const char* url = s && s->server_address ? s->server_address(s->user_data) : nullptr;
    peer_text_clean(url, ui->lobby_url_edit, sizeof ui->lobby_url_edit, sizeof ui->lobby_url_edit - 1);
    m->network_settings_open = true;
}

void open_host_lobby(NetplayUi* ui) {
    // Clears the last host error so the dialog does not open showing a stale failure.
    ui->host_error[0] = '\0';
    ui->host_dialog_open = true;
}

void open_join_direct(NetplayUi* ui) {
    // Clears the lobby status line before the direct-join prompt opens.
    ui->lobby_status[0] = '\0';
    ui->join_direct_open = true;
}

// "Refresh": the server's lobbies again and a new look at this machine's
// addresses (a LAN lobby is announced on one of them).
void refresh_lobbies(LauncherModel* m, NetplayUi* ui, NetplayService* s) {
    refresh_local_addresses(ui, s);
    lobby_connect(m, ui, s);
}

void lobby_list_footer(LauncherModel* m, NetplayUi* ui, NetplayService* s, ImVec2 pos, float width, float row_y) {
    // Mode 1 swaps the automatch control for "Join Direct". The automatch view is not built in
    // that mode.
    bool direct = ui->netplay_mode == 1;
    AutomatchView am{};
    if (!direct) am = automatch_view(s);
    // Below 708 pixels the row cannot fit its buttons, so one "Actions" button opens a popup menu
    // with the same entries.
    if (width < 708.0f) {
        ImGui::SetCursorScreenPos(ImVec2(pos.x, row_y));
        if (ImGui::Button(launcher_text("Actions"), ImVec2(160, 46))) ImGui::OpenPopup("##netplay_footer_menu");
        if (ImGui::BeginPopup("##netplay_footer_menu")) {
            ImGui::BeginChild("##np_footer_scroll", ImVec2(220, 168), false);
            if (ImGui::Selectable(launcher_text("Host Lobby"))) open_host_lobby(ui);
            if (ImGui::Selectable(launcher_text("Network Settings"))) open_network_settings(m, ui, s);
            if (ImGui::Selectable(launcher_text("Refresh"))) refresh_lobbies(m, ui, s);
            if (direct) {
                if (ImGui::Selectable(launcher_text("Join Direct"))) open_join_direct(ui);
            } else {
                // The Selectable is disabled rather than hidden, so the tooltip below can still
                // say why automatch is unavailable.
                int flags = am.enabled ? 0 : ImGuiSelectableFlags_Disabled;
                if (ImGui::Selectable(am.label, false, flags)) automatch_click(ui, s, am);
                tooltip(am.tip);
            }
            ImGui::EndChild();
            ImGui::EndPopup();
        }
        return;
    }
    ImGui::SetCursorScreenPos(ImVec2(pos.x, row_y));
    if (big_button("##np_host", launcher_text("Host Lobby"), true, false, ImVec2(190, 46))) open_host_lobby(ui);
    ImGui::SetCursorScreenPos(ImVec2(pos.x + 190 + 12, row_y));
    if (ImGui::Button(launcher_text("Network Settings"), ImVec2(170, 46))) open_network_settings(m, ui, s);
    ImGui::SetCursorScreenPos(ImVec2(pos.x + 190 + 12 + 170 + 12, row_y));
    if (ImGui::Button(launcher_text("Refresh"), ImVec2(120, 46))) refresh_lobbies(m, ui, s);
    tooltip("Reload server lobbies and rescan LAN/Direct IP");
    // The last control is pinned to the right edge, 190 wide, whatever the width of the buttons on
    // the left.
    ImGui::SetCursorScreenPos(ImVec2(pos.x + width - 190, row_y));
    if (direct) {
        if (ImGui::Button(launcher_text("Join Direct"), ImVec2(190, 46))) open_join_direct(ui);
        return;
    }
    if (big_button("##np_automatch", am.label, am.enabled, false, ImVec2(190, 46))) automatch_click(ui, s, am);
    tooltip(am.tip);
    if (am.waiting[0]) {
        ImVec2 ts = ImGui::CalcTextSize(am.waiting);
        // Centres the waiting count under the right-hand button: width - 95 is that button's
        // middle, since the button is 190 wide.
        ImGui::SetCursorScreenPos(ImVec2(pos.x + width - 95 - ts.x * 0.5f, row_y + 48));
        s2::text_in(current_theme ? current_theme->text_dim : ThemeColor{0.6f, 0.6f, 0.6f, 1}, am.waiting);
    }
}

void lobby_room_footer(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LauncherTheme& t, ImVec2 pos,
                       float width, float row_y) {
    LobbySnapshot snap;
    // One snapshot of the room is read per frame. Host status, seats and readiness all come from
    // it, and PLAY passes it on to lobby_start_match.
    read_lobby_snapshot(ui, s, m->player_count, &snap);
    bool host = snap.is_host;
    ImGui::SetCursorScreenPos(ImVec2(pos.x, row_y));
    lobby_button_colors(true);
    bool leave = ImGui::Button(launcher_text("Leave Lobby"), ImVec2(150, 46));
    lobby_button_colors(false);
    // The footer stops here after leaving, so none of the room's controls are drawn for a room
    // that has just been left.
    if (leave) {
        netplay_leave_lobby(m, ui, s);
        return;
    }
    float x = pos.x + 150 + 12;
    ImGui::SetCursorScreenPos(ImVec2(x, row_y));
    // The host's longer label gets the room it needs.
    const char* info = launcher_text(host ? "Lobby Settings" : "Room Info");
    // The width is at least 130, or the text width plus both paddings and 8. This keeps the host's
    // longer translated label from being cut off.
    float info_w = std::max(130.0f, ImGui::CalcTextSize(info).x + ImGui::GetStyle().FramePadding.x * 2 + 8);
    if (ImGui::Button(info, ImVec2(info_w, 46))) {
        ui->room_settings_open = true;
        ui->match_loaded = false;   // the host's panel reads the room's values afresh
    }
    tooltip(host ? "Room address, match settings, and the mod plan" : "Room address and the settings the host chose");
    x += info_w + 12;
    if (m->mods_service) {
        ImGui::SetCursorScreenPos(ImVec2(x, row_y));
        if (ImGui::Button(launcher_text(host ? "Mods" : "View Mods"), ImVec2(110, 46))) ui->lobby_mods_open = true;
        tooltip(host ? "Pick the mods everyone in this lobby will run" : "See the mods the host has enabled for this lobby");
    }
    // The PLAY button is 210 wide and pinned to the right edge.
    float right = pos.x + width - 210;
    if (!host) {
        const char* wait = launcher_text("Waiting for the host to start…");
        ImVec2 ts = ImGui::CalcTextSize(wait);
        // Guests get right-aligned, vertically centred text instead of a PLAY button.
        ImGui::SetCursorScreenPos(ImVec2(pos.x + width - ts.x, row_y + (46 - ts.y) * 0.5f));
        s2::text_in(t.text_dim, wait);
        return;
    }
    // PLAY needs at least two seated players and no one left not ready. The tooltip names the
    // first missing condition, with player count checked before readiness.
    bool enough = snap.seated >= 2;
    bool everyone_ready = snap.not_ready == 0;
    ImGui::SetCursorScreenPos(ImVec2(right, row_y));
    bool start = big_button("##lobby_play", launcher_text("PLAY"), enough && everyone_ready, true, ImVec2(210, 46));
    if (!enough) tooltip("Waiting for another player to join");
    else if (!everyone_ready) tooltip("Waiting for every player to install this lobby's mods");
    if (start) lobby_start_match(m, ui, s, snap);
}

}  // namespace

int lobby_auto_input_delay(int ping_ms, bool rollback) {
    // A peer's latency comes from the network: bounded before it is summed.
    int d = std::min(std::max(0, ping_ms), 100000);
    // Without rollback, the delay is one frame per started 33 ms plus 3, at least 4 and at most
    // 20. For example, 100 ms gives (132/33)=4, plus 3 is 7; 0 ms gives 4; 1000 ms gives 34,
    // capped at 20.
    if (!rollback) return std::min(std::max(1, (d + 32) / 33) + 3, 20);
    // With rollback, a fixed ladder is used instead. For example, 130 ms falls in the under-160
    // step and gives 7, and anything over 259 ms gives 10.
    if (d < 50) return 3;
    if (d < 80) return 4;
    if (d < 120) return 6;
    if (d < 160) return 7;
    if (d < 200) return 8;
    if (d <= 259) return 9;
    return 10;
}

// Prediction runs four frames ahead of the delay, capped at 16. A delay below 2 gets a fixed 6.
// For example, delay 7 gives 11, and delay 12 or more gives 16.
int lobby_auto_input_prediction(int delay) { return std::min(delay < 2 ? 6 : delay + 4, 16); }

void lobby_start_match(LauncherModel* m, NetplayUi* ui, NetplayService* s, const LobbySnapshot& snap) {
    if (!m || !ui || !s) return;
    // The worst latency among occupied seats and spectator places sets the automatic values. The
    // loops never read past 8 seats or 4 spectator places, whatever counts the snapshot reports.
    int ping = 0;
    for (int i = 0; i < snap.seat_count && i < 8; ++i)
        if (snap.seat_taken[i]) ping = std::max(ping, snap.seats[i].latency_ms);
    for (int i = 0; i < snap.spectator_capacity && i < 4; ++i)
        if (snap.spectator_taken[i]) ping = std::max(ping, snap.spectators[i].latency_ms);
    // A delay the player set by hand is left alone. Only automatic values are recomputed and
    // pushed to the service.
    if (!ui->manual_input_delay) {
        ui->input_delay_frames = lobby_auto_input_delay(ping, ui->rollback);
        if (s->set_input_delay) s->set_input_delay(s->user_data, ui->input_delay_frames);
    }
    // Prediction is only computed under rollback, and it uses the delay just chosen, or the manual
    // one when that is kept.
    if (ui->rollback && !ui->manual_input_prediction) {
        ui->input_prediction_frames = lobby_auto_input_prediction(ui->input_delay_frames);
        if (s->set_input_prediction) s->set_input_prediction(s->user_data, ui->input_prediction_frames);
    }
    if (s->start_match) s->start_match(s->user_data, &m->settings);
    // A refusal comes back as the service's error code.
    show_lobby_error(ui, s);
}

void netplay_leave_lobby(LauncherModel* m, NetplayUi* ui, NetplayService* s) {
    if (!m || !ui) return;
    if (s && s->leave_lobby) s->leave_lobby(s->user_data);
    leave_room_state(m, ui);
    // Screen 3 is where the lobby-list footer is drawn, so leaving returns the player to the list.
    model_set_screen(m, 3);
}

bool netplay_join_with_password(LauncherModel* m, NetplayUi* ui, NetplayService* s) {
    if (!m || !ui || !s || !s->join_lobby) return false;
    LobbyInfo lobby;
    // The struct is zeroed so that fields the service leaves unset read as empty.
    std::memset(&lobby, 0, sizeof lobby);
    // A negative selection, a missing get_lobby, or a failed lookup all end with the same generic
    // error. Nothing is sent to the service in those cases.
    if (ui->lobby_selected < 0 || !s->get_lobby || !s->get_lobby(s->user_data, ui->lobby_selected, &lobby)) {
        s2::copy(ui->join_error, sizeof ui->join_error, "Could not join lobby.");
        return false;
    }
    // The id is force-terminated before it is handed back to the service.
    lobby.id[sizeof lobby.id - 1] = '\0';
    char local[64];
    // A local address must be reserved before joining. Failing to get one stops the join, and the
    // error is shown in the prompt.
    if (netplay_free_local_address(local, sizeof local) != 0) {
        s2::copy(ui->join_error, sizeof ui->join_error, "No free UDP port near 7778. Try again.");
        return false;
    }
    int r = s->join_lobby(s->user_data, lobby.id, ui->join_password, local);
    // Only -2 and -3 have their own messages; every other nonzero result is the generic failure.
    // The password is kept on failure so the player can correct it.
    if (r != 0) {
        s2::copy(ui->join_error, sizeof ui->join_error,
                 r == -2 ? "Incorrect password." : r == -3 ? "No LAN/Direct IP lobby at that address." : "Could not join lobby.");
        return false;
    }
    // Both status lines are cleared only after a successful join.
    note_joined_lobby(m, ui, lobby);
    ui->join_error[0] = '\0';
    ui->lobby_status[0] = '\0';
    // The password is not kept once it has served.
    std::memset(ui->join_password, 0, sizeof ui->join_password);
    return true;
}

bool netplay_save_server_url(LauncherModel* m, NetplayUi* ui, NetplayService* s) {
    if (!m || !ui) return false;
    // Spaces around a pasted address are not part of it.
    char url[sizeof ui->lobby_url_edit];
    // The edit text goes through peer_text_clean into a local copy of the same size before
    // trimming.
    peer_text_clean(ui->lobby_url_edit, url, sizeof url, sizeof url - 1);
    const char* b = url;
    while (*b == ' ') ++b;
    size_t n = std::strlen(b);
    while (n > 0 && b[n - 1] == ' ') --n;
    // An address that is all spaces is rejected without changing the field, the service or the
    // saved settings. The caller then keeps the dialog open.
    if (n == 0) return false;
    // memmove, because b points into url itself. For example, "  host  " becomes "host".
    std::memmove(url, b, n);
    url[n] = '\0';
    s2::copy(ui->lobby_url_edit, sizeof ui->lobby_url_edit, url);
    // The order matters: the service gets the new address, then settings are saved, then the lobby
    // connection is redone against the new server.
    if (s && s->set_server_address) s->set_server_address(s->user_data, ui->lobby_url_edit);
    save_network_settings(ui);
    if (s) lobby_connect(m, ui, s);
    return true;
}

void netplay_frame_sync(LauncherModel* m) {
    NetplayService* s = service_of(m);
    if (!s) return;
    NetplayUi* ui = launcher_netplay_ui(m);
    // Keeps the screen in step with the service each frame. Being in a lobby always forces screen
    // 7, the room.
    bool in = in_lobby(ui, s);
    if (in && m->current_screen != 7) {
        model_set_screen(m, 7);
    } else if (!in && m->current_screen == 7 && m->action_request == 0) {
        leave_room_state(m, ui);
        model_set_screen(m, 3);
    }
}

bool netplay_header(LauncherModel* m, const LauncherTheme& t, float content_right, float top) {
    NetplayService* s = service_of(m);
    if (!s) return false;
    int screen = m->current_screen;
    // On screens 3 and 8 the player-name button is drawn. It returns false there, which tells the
    // caller nothing was drawn at the right end.
    if (screen == 3 || screen == 8) {
        const char* name = player_display_name(m);
        char shown[96];
        prepare_emoji_text(name && name[0] ? name : launcher_text("Set player name"), shown, sizeof shown);
        // Left of "< Back", which stays the way out of these screens.
        ImGui::SetCursorPos(ImVec2(content_right - 110.0f - 6.0f - 170.0f, top + 6.0f));
        // The "###" id keeps the button's identity fixed while the shown name changes, and
        // text_button draws the name itself so "##" inside it is shown as typed.
        if (text_button("###header_player_name", shown, ImVec2(170, 34)))
            open_player_name_dialog(launcher_netplay_ui(m), s);
        return false;
    }
    // On screen 7 the mods line is right-aligned to content_right and vertically centred in the
    // 34-high header row. This is the only case that returns true.
    if (screen == 7) {
        char line[200];
        room_mods_line(m, line, sizeof line);
        char shown[256];
        prepare_emoji_text(line, shown, sizeof shown);
        ImVec2 ts = ImGui::CalcTextSize(shown);
        ImGui::SetCursorPos(ImVec2(content_right - ts.x, top + 6.0f + (34.0f - ts.y) * 0.5f));
        s2::text_in(t.text_dim, shown);
        return true;
    }
    return false;
}

void draw_sign_in_screen(LauncherModel* m, const LauncherTheme& t) {
    NetplayService* s = service_of(m);
    if (!s) return;
    NetplayUi* ui = launcher_netplay_ui(m);
    // The service is polled before its sign-in state is read, so a sign-in that finished since the
    // last frame is seen this frame.
    if (s->poll) s->poll(s->user_data);
    int state = s->sign_in_state ? s->sign_in_state(s->user_data) : 0;
    // State 2 moves straight on: the timer and failure are cleared, the lobby connect is marked
    // not started so it runs again, mode 2 is chosen, and the player is sent to screen 3 with a
    // connecting status.
    if (state == 2) {
        ui->sign_in_screen_since = 0;
        ui->sign_in_failure[0] = '\0';
        m->lobby_connect_started = false;
        ui->netplay_mode = 2;
        status(ui, "Connecting to lobby server…");
        model_set_screen(m, 3);
        return;
    }
    s2::text_in(t.link, launcher_text("SIGN IN"));
    ImGui::Spacing();
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 640.0f);
    s2::text_in(t.text, launcher_text("Signing in with Discord gives you a name that is yours across sessions and "
                                      "devices, on this server and any other that uses it."));
    s2::text_in(t.text_dim, launcher_text("Online play on this server needs an account. LAN and Direct IP do not — go "
                                          "back and pick those to play without signing in."));
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0, 12));
    double now = ImGui::GetTime();
    bool can_start = s->start_sign_in != nullptr;
    // Used by both the first and the retry button. A nonzero start result stores the service's
    // error, or a fallback message when there is none. The wait timer is reset so the retry hint
    // waits another 10 seconds.
    auto start = [&] {
        ui->sign_in_failure[0] = '\0';
        if (s->start_sign_in(s->user_data) != 0) {
            const char* e = s->sign_in_error ? s->sign_in_error(s->user_data) : nullptr;
            peer_text_clean(e && *e ? e : "Could not start the sign-in.", ui->sign_in_failure,
                            sizeof ui->sign_in_failure, sizeof ui->sign_in_failure - 1);
        }
        ui->sign_in_screen_since = 0;
    };
    if (state == 1) {
        // Zero means "not timing". A GetTime of exactly 0 is stored as a tiny positive value so
        // the timer still counts as started.
        if (ui->sign_in_screen_since <= 0) ui->sign_in_screen_since = now > 0 ? now : 1e-6;
        s2::text_in(t.link, launcher_text("Waiting for Discord…"));
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 640.0f);
        s2::text_in(t.text_dim, launcher_text("Finish signing in on the page that opened in your browser. This screen "
                                              "will move on by itself."));
        // The retry button shows only after 10 seconds of waiting, measured from the first frame
        // seen in state 1.
        if (now - ui->sign_in_screen_since >= 10.0) {
            ImGui::Dummy(ImVec2(0, 6));
            s2::text_in(t.text_dim, launcher_text("Still waiting. If the browser never opened, or you closed the page, "
                                                  "start again:"));
            ImGui::BeginDisabled(!can_start);
            if (ImGui::Button(launcher_text("Retry Discord Sign In"), ImVec2(240, 36))) start();
            ImGui::EndDisabled();
        }
        ImGui::PopTextWrapPos();
    } else {
        // Leaving state 1 stops the timer, so a later wait starts counting from zero.
        ui->sign_in_screen_since = 0;
        ImGui::BeginDisabled(!can_start);
        if (ImGui::Button(launcher_text("Sign in with Discord"), ImVec2(240, 40))) start();
        ImGui::EndDisabled();
        char shown[160] = "";
        // In state 3 the service's own error is preferred. If it is missing or cleans to nothing,
        // the failure recorded by start() is shown instead.
        if (state == 3) {
            const char* e = s->sign_in_error ? s->sign_in_error(s->user_data) : nullptr;
            peer_text_clean(e, shown, sizeof shown, sizeof shown - 1);
        }
        if (!shown[0]) s2::copy(shown, sizeof shown, ui->sign_in_failure);
        if (shown[0]) {
            ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 640.0f);
            s2::text_in(t.warning, shown);
            ImGui::PopTextWrapPos();
        }
    }
    ImGui::Dummy(ImVec2(0, 16));
    if (ImGui::Button(launcher_text("Back"), ImVec2(120, 34))) model_set_screen(m, 8);
}

bool netplay_footer(LauncherModel* m, const LauncherTheme& t, const ImVec2& pos, float width, float row_y) {
    NetplayService* s = service_of(m);
    if (!s) return false;
    NetplayUi* ui = launcher_netplay_ui(m);
    // Returns true only when it drew a footer, on screen 3 or 7, so the caller can skip its own
    // row there.
    if (m->current_screen == 3) lobby_list_footer(m, ui, s, pos, width, row_y);
    else if (m->current_screen == 7) lobby_room_footer(m, ui, s, t, pos, width, row_y);
    else return false;
    return true;
}

bool netplay_footer_entry(LauncherModel* m, float x, float row_y) {
    // The entry button is shown only on screens 0 to 2, never in resume mode, and only when a
    // service is in use.
    if (!service_of(m) || m->resume_mode) return false;
    int screen = m->current_screen;
    if (screen != 0 && screen != 1 && screen != 2) return false;
    ImGui::SetCursorScreenPos(ImVec2(x, row_y));
    if (ImGui::Button(launcher_text("NETPLAY"), ImVec2(170, 46))) model_set_screen(m, 8);
    // True only if the button just moved the model to screen 8 in this call.
    return m->current_screen == 8;
}

void netplay_frame_prompts(LauncherModel* m, const LauncherTheme& t) {
    NetplayService* s = service_of(m);
    if (!s) return;
    NetplayUi* ui = launcher_netplay_ui(m);
    // The player's name lives in the settings the host gets back: taken over
    // from the dialog, and on the network-play screens (a rejected name is
    // cleared there).
    char before[sizeof ui->player_name];
    // The name is snapshotted before the dialog runs, so a change made by draw_player_name can be
    // detected.
    s2::copy(before, sizeof before, ui->player_name);
    draw_player_name(m, ui, s, t);
    int screen = m->current_screen;
    if (std::strcmp(before, ui->player_name) != 0 || screen == 3 || screen == 7 || screen == 8)
        s2::copy(m->settings.player_name, sizeof m->settings.player_name, ui->player_name);
    // The player menu asks for the moderation list through the screens' state.
    if (ui->moderation_list_open) {
        // This is a one-shot hand-off: the UI's flag is cleared once the model's flag is set, so
        // the request is passed on only once.
        ui->moderation_list_open = false;
        m->moderation_list_open = true;
    }
    const char* net = "Network Settings";
    if (m->network_settings_open) {
        // The model's flag drives the popup: it is opened once and then kept open as long as the
        // flag stays set.
        if (!ImGui::IsPopupOpen(net)) ImGui::OpenPopup(net);
        ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
        ImGui::SetNextWindowSize(ImVec2(520, 0), ImGuiCond_Appearing);
        if (ImGui::BeginPopupModal(net, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            s2::text_in(t.text_dim, launcher_text("Lobby server URL"));
            ImGui::SetNextItemWidth(440);
            bool enter = ImGui::InputText("##lobby_server_url", ui->lobby_url_edit, sizeof ui->lobby_url_edit,
                                          ImGuiInputTextFlags_EnterReturnsTrue);
            // Cancel restores the edit field from the service, so the next opening shows the saved
            // address.
            if (ImGui::Button(launcher_text("Cancel"), ImVec2(120, 0))) {
                const char* url = s->server_address ? s->server_address(s->user_data) : nullptr;
                peer_text_clean(url, ui->lobby_url_edit, sizeof ui->lobby_url_edit, sizeof ui->lobby_url_edit - 1);
                m->network_settings_open = false;
                ImGui::CloseCurrentPopup();
            }
            ImGui::SameLine();
            ImGui::BeginDisabled(!ui->lobby_url_edit[0]);
            bool save = ImGui::Button(launcher_text("Save"), ImVec2(120, 0));
            ImGui::EndDisabled();
            // The flag check stops a Save or Enter from saving when Cancel already closed the
            // dialog in the same frame. The dialog closes only if the save accepted the address.
            if ((save || enter) && m->network_settings_open && netplay_save_server_url(m, ui, s)) {
                m->network_settings_open = false;
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
    } else if (ImGui::IsPopupOpen(net)) {
        if (ImGui::BeginPopupModal(net, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
    }
    draw_host_lobby(m, ui, s, t);
    const char* join = "Join Lobby";
    if (ui->join_lobby_open) {
        // The old error is cleared only when the prompt first opens, not every frame, so a join
        // failure stays visible until the next opening.
        if (!ImGui::IsPopupOpen(join)) {
            ImGui::OpenPopup(join);
            ui->join_error[0] = '\0';
        }
        ImGui::SetNextWindowPos(ImGui::GetMainViewport()->GetCenter(), ImGuiCond_Appearing, ImVec2(0.5f, 0.5f));
        if (ImGui::BeginPopupModal(join, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::SetNextItemWidth(320);
            ImGui::InputText(launcher_text("Password"), ui->join_password, sizeof ui->join_password,
                             ImGuiInputTextFlags_Password);
            if (ui->join_error[0]) s2::text_in(t.warning, launcher_text(ui->join_error));
            if (ImGui::Button(launcher_text("Cancel"), ImVec2(120, 0))) {
                ui->join_lobby_open = false;
                // The typed password is wiped on cancel as well as on success.
                std::memset(ui->join_password, 0, sizeof ui->join_password);
                ImGui::CloseCurrentPopup();
            }
            ImGui::SameLine();
            // The join is attempted only on the frame Join is clicked. The prompt stays open with
            // the error when the join fails.
            if (ImGui::Button(launcher_text("Join"), ImVec2(120, 0)) && netplay_join_with_password(m, ui, s)) {
                ui->join_lobby_open = false;
                ImGui::CloseCurrentPopup();
            }
            ImGui::EndPopup();
        }
    } else if (ImGui::IsPopupOpen(join)) {
        if (ImGui::BeginPopupModal(join, nullptr, ImGuiWindowFlags_AlwaysAutoResize)) {
            ImGui::CloseCurrentPopup();
            ImGui::EndPopup();
        }
    }
    draw_join_direct(m, ui, s, t);
    draw_automatch(ui, s, t);
}

void netplay_frame_reports(LauncherModel* m, const LauncherTheme& t) {
    NetplayService* s = service_of(m);
    if (!s) return;
    // Report messages are drawn through the same service check as everything else here.
    draw_report_message(launcher_netplay_ui(m), s, t);
}
