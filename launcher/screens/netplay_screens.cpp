// The network-play screens in the launcher frame: the lobby list (3), the
// lobby room (7) and the play-mode choice (8); the frame draws the dialogs
// they open (netplay_frame.cpp).
// All of them work over one NetplayUi that starts from the model's values.
#include <cstring>

#include "launcher_model.h"
#include "launcher_screens.h"
#include "netplay_service.h"
#include "screens2.h"
#include "screens2_widgets.h"

namespace {

// One screen state for the whole process, tied to the model it was started from.
NetplayUi g_ui;
const LauncherModel* g_ui_model = nullptr;

// Gives null when there is no model or network play is unavailable, and every screen then draws
// nothing.
NetplayService* service_of(LauncherModel* m) { return m && m->netplay_available ? m->netplay_service : nullptr; }

bool in_lobby(NetplayUi* ui, NetplayService* s) {
    // Without an in_lobby callback, a LAN lobby counts as joined.
    return s->in_lobby ? s->in_lobby(s->user_data) != 0 : ui->lobby_is_lan;
}

void lobby_list_screen(LauncherModel* m, const LauncherTheme& t) {
    NetplayService* s = service_of(m);
    if (!s) return;
    NetplayUi* ui = launcher_netplay_ui(m);
    draw_lobby_list(m, ui, s, t);
    // Moves to the room screen once the service reports a joined lobby.
    if (in_lobby(ui, s)) model_set_screen(m, 7);
}

void lobby_room_screen(LauncherModel* m, const LauncherTheme& t) {
    NetplayService* s = service_of(m);
    if (!s) return;
    NetplayUi* ui = launcher_netplay_ui(m);
    draw_lobby_room(m, ui, s, t);
    // Goes back to the list after leaving, unless an action request is pending; that case stays in
    // the room.
    if (!in_lobby(ui, s) && m->action_request == 0) model_set_screen(m, 3);
}

void play_mode_screen(LauncherModel* m, const LauncherTheme& t) {
    NetplayService* s = service_of(m);
    if (!s) return;
    NetplayUi* ui = launcher_netplay_ui(m);
    draw_play_mode(m, ui, s, t);
}

}  // namespace

void netplay_ui_start(NetplayUi* ui, const LauncherModel* m) {
    // Zeroes every field and then sets defaults. Without a model the defaults stay as they are.
    std::memset(ui, 0, sizeof *ui);
    ui->lobby_selected = -1;
    ui->input_delay_frames = 6;
    ui->input_prediction_frames = 10;
    ui->rollback = true;
    ui->lobby_seats = 2;
    ui->host_max_players = 2;
    if (!m) return;
    s2::copy(ui->player_name, sizeof ui->player_name, m->settings.player_name);
    s2::copy(ui->lobby_name, sizeof ui->lobby_name, m->lobby_name);
    s2::copy(ui->lobby_url_edit, sizeof ui->lobby_url_edit, m->netplay_service_text);
    s2::copy(ui->lan_port, sizeof ui->lan_port, m->host_port_text);
    s2::copy(ui->direct_port, sizeof ui->direct_port, m->join_port_text);
    s2::copy(ui->direct_host, sizeof ui->direct_host, m->join_address_text);
    s2::copy(ui->public_ip, sizeof ui->public_ip, m->public_address_text);
    ui->lobby_selected = m->lobby_index;
    // Model values are clamped to the same ranges the setters use: delay 2..20 and prediction
    // 2..16.
    ui->input_delay_frames = m->lobby_size < 2 ? 2 : (m->lobby_size > 20 ? 20 : m->lobby_size);
    ui->input_prediction_frames = m->lobby_count_b < 2 ? 2 : (m->lobby_count_b > 16 ? 16 : m->lobby_count_b);
    ui->rollback = m->lobby_flag;
    ui->lobby_seats = m->lobby_seats;
    ui->host_max_players = m->lobby_seats;
    ui->multitap_analog_on = m->settings.multitap_analog != 0;
}

NetplayUi* launcher_netplay_ui(LauncherModel* m) {
    // A new launcher run builds a new model: start over from its values.
    if (m != g_ui_model) {
        netplay_ui_start(&g_ui, m);
        g_ui_model = m;
    }
    return &g_ui;
}

void launcher_install_netplay() {
    // Screen ids: 3 is the lobby list, 7 the lobby room, 8 the play-mode choice and 9 the sign-in.
    launcher_register_screen(3, lobby_list_screen);
    launcher_register_screen(7, lobby_room_screen);
    launcher_register_screen(8, play_mode_screen);
    launcher_register_screen(9, draw_sign_in_screen);
}
