// The network-play screens: their state and their entry points. The host's
// service table and its records are shared by the launcher core
// (netplay_types.h). Texts a peer or the server sends are outside input: the
// screens clean them (peer_text_clean) before they are drawn or stored.
#pragma once

#include <cstddef>
#include <cstdint>

#include "launcher_types.h"

struct ChatState {
    char input[256];
    int32_t last_sequence;
    bool refocus;
};

// Network-play state of the screens (the model keeps no such fields).
struct NetplayUi {
    char lobby_status[160];
    char player_name[64];
    char name_error[128];
    char host_error[128];
    bool name_dialog_open;
    bool name_prompted;
    bool host_dialog_open;
    int32_t netplay_mode;   // 1 LAN / Direct IP, 2 online
    int32_t lobby_selected;
    char name_edit[64];
    char lobby_url_edit[256];
    char lan_ip[64];
    char preferred_ip[64];
    char lan_port[16];
    AddressEntry local_addresses[8];
    int32_t local_address_count;
    bool join_lobby_open;
    char join_password[64];
    bool lobby_is_lan;
    char lobby_address[96];
    int32_t lobby_seats;
    ChatState server_chat;
    char lobby_name[96];
    bool report_open;
    char report_message_id[40];
    char report_player[64];
    int32_t report_reason;
    char report_note[512];
    char report_error[128];
    bool moderation_list_open;
    bool join_direct_open;
    char direct_host[64];
    char direct_port[16];
    char host_password[64];
    int32_t host_max_players;
    bool lan_only;
    bool rollback;
    int32_t input_delay_frames;
    int32_t input_prediction_frames;
    char host_dialog_error[160];
    bool room_settings_open;
    bool lobby_mods_open;
    bool manual_input_delay;
    bool manual_input_prediction;
    char public_ip[64];
    bool public_ip_fetched;
    bool match_loaded;
    bool automatch_open;
    bool match_found_open;
    bool settings_read;
    // The network settings file is there but could not be read: the first
    // save keeps it aside rather than writing over it.
    bool settings_unread;
    char blocked_sent[10496];
    bool blocked_handed;
    // Lobby room: its chat, the interface time until incoming seat-swap
    // requests are declined, the match's multitap analog flag; the play-mode
    // screen's first sight of a pending saved sign-in (0: none).
    ChatState lobby_chat;
    double swap_decline_until;
    bool multitap_analog_on;
    double sign_in_wait_since;
    // The frame's part: the Join Lobby prompt's last error, and the sign-in
    // screen's wait clock (interface time the wait began, 0: none) with the
    // reason a start of the sign-in failed.
    char join_error[128];
    double sign_in_screen_since;
    char sign_in_failure[160];
};

// Fills the screens' state from what the model started with (names, ports,
// addresses, match values).
void netplay_ui_start(NetplayUi* ui, const LauncherModel* model);
// Screens 3, 7 and 8 and the network-play dialogs in the launcher frame,
// over one state for the launcher run; nothing is drawn without a service.
void launcher_install_netplay();
NetplayUi* launcher_netplay_ui(LauncherModel* model);

struct ChatChannel {
    void* user_data;
    int (*send)(void* user, const char* text);
    int (*count)(void* user);
    int (*get_line)(void* user, int index, ChatLine* out);
};

// The player-facing text of a service error code, applied to the state; the
// code is cleared in the service afterwards. Does nothing without a code.
void show_lobby_error(NetplayUi* ui, NetplayService* service);

void draw_chat(NetplayUi* ui, const LauncherTheme& theme, const ChatChannel& channel, const char* id, const char* title,
               const char* empty_text, const char* hint, const char* failure_text, ChatState* state);
// Sends the input line: trimmed, and nothing for a blank line. Returns true
// when the line left (the input is emptied then).
bool chat_send_input(NetplayUi* ui, const ChatChannel& channel, const char* failure_text, ChatState* state);
// Glyph code points of cached emoji back to the emoji's UTF-8 text; out
// holds 1024 bytes, other text is copied as it stands.
void restore_emoji_text(const char* text, char* out);
// The chat input's edit callback: typed emoji become glyph code points and
// the cursor stays right after what was typed.
struct ImGuiInputTextCallbackData;
void emoji_input_edit(ImGuiInputTextCallbackData* data);
int emoji_input_callback(ImGuiInputTextCallbackData* data);
// Whether a chat line is shown (own and system lines always; others unless
// their account is ignored or blocked).
bool chat_line_visible(const ChatLine& line);

// The guest's mod plan of a lobby and the download controls.
void draw_lobby_plan(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
// Whether lobby mods may be fetched through the service at all.
bool lobby_downloads_allowed(NetplayService* service);
// Starts a download of one package or of all missing ones; answers the
// message for mod_status ("" when it started).
const char* lobby_download(NetplayService* service, const char* package, const char* name, char* out, size_t size);

// Lobby list (screen 3) and the server connection.
void draw_lobby_list(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
// The "PLAYERS ONLINE" panel: blocked accounts left out, ignored ones marked.
void draw_online_players(NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
void lobby_connect(LauncherModel* model, NetplayUi* ui, NetplayService* service);
void join_selected_lobby(LauncherModel* model, NetplayUi* ui, NetplayService* service);
// After a successful join: the lobby's LAN address (for "lan:" ids) and its
// seat count (the host description's player count when the lobby gives none).
void note_joined_lobby(const LauncherModel* model, NetplayUi* ui, const LobbyInfo& lobby);
void refresh_local_addresses(NetplayUi* ui, NetplayService* service);
void push_blocked_accounts(NetplayUi* ui, NetplayService* service);
void open_player_name_dialog(NetplayUi* ui, NetplayService* service);
// "saves/netplay/network settings" under the current directory. A file that
// is there but cannot be read (or is not UTF-8 text) is said once and kept
// aside as "<file>.bak" (the first free backup name) at the first save.
bool read_network_settings(NetplayUi* ui);
void save_network_settings(NetplayUi* ui);
// "  [PSX-Link] [locked]" and the like, after the lobby's name.
void lobby_row_title(const LobbyInfo& lobby, char* out, size_t size);

// Player name dialog, the per-player menu and the report dialog.
void draw_player_name(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
// "Save" of the name dialog; false keeps the dialog open (name_error says why).
bool player_name_save(NetplayUi* ui, NetplayService* service);
void draw_player_menu(NetplayUi* ui, const LauncherTheme& theme, const char* account_id, const char* name,
                      const char* message_id);
void draw_report_message(NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
// Sends the open report; false keeps the dialog open with report_error.
bool report_send(NetplayUi* ui, NetplayService* service);
const char* report_reason_key(int reason);
void join_automatch_queue(NetplayUi* ui, NetplayService* service, const char* queue);

// Lobby room (screen 7).
void read_lobby_snapshot(NetplayUi* ui, NetplayService* service, int player_count, LobbySnapshot* out);
// Dropping the row of slot `from` on the row of slot `to` (prefix "P" or
// "S" and row number of the target); returns false with lobby_status set
// when the move was refused.
bool lobby_drop_member(NetplayUi* ui, NetplayService* service, const LobbySnapshot& snap, int from, int to);
// Hands a started match to the host: copies the start record and asks to play.
bool apply_lobby_start(LauncherModel* model, NetplayUi* ui, NetplayService* service);
void draw_lobby_room(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
// Whether a seat row may be dragged by this viewer.
bool seat_row_draggable(NetplayService* service, bool occupied, const LobbyMember& member, bool viewer_host);
// Why the kick button of a row is off (its tooltip), or null when it works.
const char* seat_kick_refusal(NetplayService* service, bool occupied, const LobbyMember& member, bool spectator_table,
                              bool viewer_host);
// Answers a seat-swap request; keeping one's seat declines the requests of
// the next 30 s (interface time `now`).
void room_answer_swap(NetplayUi* ui, NetplayService* service, bool accept, double now);
// "Your display" combo of the network-play screens, when the host offers
// more than one display size.
void draw_netplay_view_combo(LauncherModel* model);
// A port text of 1..65535, digits only.
bool netplay_port_text_valid(const char* text);

// Play-mode screen (8), "Host Lobby" and "Join Direct".
void draw_play_mode(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
void draw_host_lobby(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
void draw_join_direct(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
// The dialogs' actions; true when the dialog may close.
bool join_direct(LauncherModel* model, NetplayUi* ui, NetplayService* service);
bool host_lobby_create(LauncherModel* model, NetplayUi* ui, NetplayService* service);
// The Host Lobby dialog's address choice: advertised and remembered.
void host_choose_address(NetplayUi* ui, int index);

// "Lobby Settings" and "Lobby Mods" panels of the room.
void draw_room_settings(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LobbySnapshot& snap,
                        const LauncherTheme& theme);
void draw_lobby_mods(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LobbySnapshot& snap,
                     const LauncherTheme& theme);
// Match values typed by the host: limited (delay 2..20, prediction 2..16) and sent.
void lobby_set_input_delay(NetplayUi* ui, NetplayService* service, int frames);
void lobby_set_input_prediction(NetplayUi* ui, NetplayService* service, int frames);
// The match's connection type (an id of the service's list) and the
// host-enforced multitap analog flag.
void lobby_set_connection_type(NetplayService* service, int id);
void lobby_set_multitap_analog(NetplayUi* ui, NetplayService* service, bool on);
// Switches a lobby mod feature for everyone (host); announces on success.
bool lobby_set_mod_feature(LauncherModel* model, NetplayService* service, int index, bool enabled);

// The frame's network-play steps (nothing is drawn without a service).
// Before the header: follow the service into and out of the lobby room.
void netplay_frame_sync(LauncherModel* model);
// The header's right end: the player-name button beside "< Back" on screens
// 3 and 8, the room's mods instead of it on 7 (true: the frame draws no
// button of its own).
bool netplay_header(LauncherModel* model, const LauncherTheme& theme, float content_right, float top);
// Screen 9: the sign-in.
void draw_sign_in_screen(LauncherModel* model, const LauncherTheme& theme);
// The footer's lobby controls of screens 3 and 7; false when the screen has none.
struct ImVec2;
bool netplay_footer(LauncherModel* model, const LauncherTheme& theme, const ImVec2& pos, float width, float row_y);
// "NETPLAY" beside PLAY on screens 0..2; true when the footer ends here.
bool netplay_footer_entry(LauncherModel* model, float x, float row_y);
// The network-play dialogs of the frame on every screen, in the order of the
// frame's prompts: "Player Name", "Network Settings", "Host Lobby", "Join
// Lobby", "Join Direct" and automatch here; "Report Message" after the
// frame's "Ignored & Blocked" (netplay_frame_reports).
void netplay_frame_prompts(LauncherModel* model, const LauncherTheme& theme);
void netplay_frame_reports(LauncherModel* model, const LauncherTheme& theme);
// Leaves the room through the service and goes back to the lobby list.
void netplay_leave_lobby(LauncherModel* model, NetplayUi* ui, NetplayService* service);
// Joins the selected lobby with the typed password; false with join_error set.
bool netplay_join_with_password(LauncherModel* model, NetplayUi* ui, NetplayService* service);
// Hands the typed lobby server URL to the service, saves it and reconnects;
// false (nothing done) for an empty URL.
bool netplay_save_server_url(LauncherModel* model, NetplayUi* ui, NetplayService* service);
// The host's start: the automatic input delay and prediction from the highest
// member ping (unless chosen by hand), then the service's start.
void lobby_start_match(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LobbySnapshot& snap);
int lobby_auto_input_delay(int ping_ms, bool rollback);
int lobby_auto_input_prediction(int delay);

// Automatch: the queue picker and the match offer.
void draw_automatch(NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
// The countdown line of an offer and whether it is drawn as a warning.
bool match_offer_countdown(const MatchOffer& offer, char* out, size_t size);
