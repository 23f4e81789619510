// The host's network-play table as the lobby screens call it. Every member
// may be null; user_data goes first; records handed over are zero-filled.
// Texts a peer or the server sends are outside input: the screens clean
// them (peer_text_clean) before they are drawn or stored.
#pragma once

#include <cstddef>
#include <cstdint>

#include "launcher_types.h"

struct ChatLine {
    char name[64];
    char message_id[40];
    char account_id[40];
    char text[256];
    int32_t is_self;
    int32_t is_system;
    int32_t sequence;
};

struct LobbyPlanEntry {
    char package[96];
    char name[128];
    char version[32];
    char note[160];
    char host_note[256];
    int32_t installed;
    int32_t built_in;
};

struct LobbyInfo {
    char id[40];
    char name[160];
    int32_t players;
    int32_t max_players;
    int32_t has_password;
    int32_t latency_ms;   // negative: not measured
    int32_t kind;         // 1: two linked consoles
    char country[4];
    int32_t spectators_allowed;
    int32_t spectator_capacity;
    int32_t spectators;
};

struct OnlinePlayer {
    char name[64];
    char account_id[40];
    char country[4];
    char lobby_name[64];
    int32_t in_lobby;
    int32_t hosting;
    int32_t is_self;
};

struct AddressEntry {
    char address[64];
    char label[64];
};

struct LobbyMember {
    int32_t slot;
    char name[64];
    char account_id[40];
    int32_t ready;
    int32_t is_host;
    int32_t latency_ms;
    int32_t is_self;
    int32_t bios_reported, has_retail_bios, uses_open_bios;
    int32_t is_spectator;
    int32_t has_card, card_offered, card_enabled;
    char country[4];
};

struct LobbySnapshot {
    LobbyMember seats[8];
    uint8_t seat_taken[8];
    LobbyMember spectators[4];
    uint8_t spectator_taken[4];
    int32_t seat_count;
    int32_t spectator_capacity;
    int32_t first_spectator_slot;
    int32_t seated;
    int32_t not_ready;
    char not_ready_names[160];
    uint8_t is_host;
    uint8_t console_link;
};

struct QueueInfo {
    char id[48];
    char label[64];
    char description[128];
    char release[48];
};

struct MatchOffer {
    char name[64];
    char handle[64];
    char country[4];
    char queue[64];
    int32_t latency_ms;
    int32_t seconds_left;
};

struct NetplayService {
    void* user_data;
    // Server and lobby list.
    const char* (*server_address)(void* user);
    void (*set_server_address)(void* user, const char* url);
    void (*connect)(void* user);
    int (*connecting)(void* user);
    int (*is_connected)(void* user);
    void (*poll)(void* user);
    void (*refresh_lobbies)(void* user);
    void (*set_browse_mode)(void* user, int mode);
    int (*lobby_count)(void* user);
    int (*get_lobby)(void* user, int index, LobbyInfo* out);
    int (*local_address)(void* user, char* out, int size);
    int (*get_local_address)(void* user, int index, AddressEntry* out);
    int (*online_player_count)(void* user);
    int (*get_online_player)(void* user, int index, OnlinePlayer* out);
    void (*set_blocked_accounts)(void* user, const char* ids);
    void (*set_player_name)(void* user, const char* name);
    int (*join_lobby)(void* user, const char* id, const char* password, const char* local_address);
    int (*start_pending)(void* user);
    int (*sign_in_state)(void* user);
    const char* (*signed_in_name)(void* user);
    // Name, sign-in, reports and automatch.
    int (*sign_in_offered)(void* user);
    int (*start_sign_in)(void* user);
    const char* (*signed_in_handle)(void* user);
    const char* (*sign_in_error)(void* user);
    void (*sign_out)(void* user);
    int (*name_rejected)(void* user, const char* name);
    int (*set_display_name)(void* user, const char* name);
    int (*report_messages)(void* user, const char* const* ids, int count, const char* reason, const char* note);
    int (*join_queue)(void* user, const char* queue);
    int (*queue_count)(void* user);
    int (*get_queue)(void* user, int index, QueueInfo* out);
    int (*automatch_state)(void* user);
    int (*get_match_offer)(void* user, MatchOffer* out);
    void (*answer_match_offer)(void* user, int accept);
    // Room.
    int (*in_lobby)(void* user);
    int (*is_host)(void* user);
    int (*member_count)(void* user);
    int (*get_member)(void* user, int index, LobbyMember* out);
    int (*lobby_max_players)(void* user);
    int (*has_spectator_seats)(void* user);
    int (*spectator_capacity)(void* user);
    int (*first_spectator_slot)(void* user, int unused);
    int (*console_link_available)(void* user);
    int (*lobby_kind)(void* user);
    int (*move_member)(void* user, int from, int to);
    int (*request_seat)(void* user, int slot);
    int (*request_swap)(void* user, int slot);
    int (*host_may_spectate)(void* user);
    int (*get_start_info)(void* user, void* out, int size);
    void (*acknowledge_start)(void* user);
    // Hosting.
    int (*create_lobby)(void* user, const char* name, const char* address, const char* password,
                        LauncherSettings* settings, int lan_only, int max_players);
    void (*set_rollback_enabled)(void* user, int on);
    void (*set_input_prediction)(void* user, int frames);
    void (*set_input_delay)(void* user, int frames);
    // Room settings and the host's mod announcement.
    int (*public_address)(void* user, char* out, int size);
    int (*input_delay)(void* user);
    int (*input_prediction)(void* user);
    int (*rollback_enabled)(void* user);
    void (*announce_mods)(void* user);
    // Errors.
    const char* (*last_error_code)(void* user);
    void (*clear_error)(void* user);
    const char* (*matchmaking_message)(void* user);
    // Chat of the server and of the lobby: send answers 0 on success.
    int (*send_server_chat)(void* user, const char* text);
    int (*server_chat_count)(void* user);
    int (*get_server_chat_line)(void* user, int index, ChatLine* out);
    int (*send_lobby_chat)(void* user, const char* text);
    int (*lobby_chat_count)(void* user);
    int (*get_lobby_chat_line)(void* user, int index, ChatLine* out);
    // Mod plan of the lobby (guest side).
    int (*plan_count)(void* user);
    int (*get_plan_entry)(void* user, int index, LobbyPlanEntry* out);
    int (*plan_missing_count)(void* user);
    int (*mod_download_supported)(void* user);
    // Non-zero only when every downloaded package is checked against a
    // digest the host's announcement carries before anything of it is
    // installed; without it the launcher refuses lobby downloads.
    int (*mod_download_verified)(void* user);
    int (*download_mod)(void* user, const char* package);
    int (*download_all_mods)(void* user);
    int (*mod_download_state)(void* user, const char* package);
    int (*mod_download_progress)(void* user);
    int (*mod_transfer_error)(void* user, char* out, int size);
    void (*cancel_mod_downloads)(void* user);
};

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
    char blocked_sent[10496];
    bool blocked_handed;
};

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
void lobby_connect(LauncherModel* model, NetplayUi* ui, NetplayService* service);
void join_selected_lobby(LauncherModel* model, NetplayUi* ui, NetplayService* service);
void refresh_local_addresses(NetplayUi* ui, NetplayService* service);
void push_blocked_accounts(NetplayUi* ui, NetplayService* service);
void open_player_name_dialog(NetplayUi* ui, NetplayService* service);
// "saves/netplay/network settings" under the current directory.
bool read_network_settings(NetplayUi* ui);
void save_network_settings(const NetplayUi* ui);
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
// A port text of 1..65535, digits only.
bool netplay_port_text_valid(const char* text);

// Play-mode screen (8), "Host Lobby" and "Join Direct".
void draw_play_mode(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
void draw_host_lobby(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
void draw_join_direct(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
// The dialogs' actions; true when the dialog may close.
bool join_direct(LauncherModel* model, NetplayUi* ui, NetplayService* service);
bool host_lobby_create(LauncherModel* model, NetplayUi* ui, NetplayService* service);

// "Lobby Settings" and "Lobby Mods" panels of the room.
void draw_room_settings(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LobbySnapshot& snap,
                        const LauncherTheme& theme);
void draw_lobby_mods(LauncherModel* model, NetplayUi* ui, NetplayService* service, const LobbySnapshot& snap,
                     const LauncherTheme& theme);
// Match values typed by the host: limited (delay 2..20, prediction 2..16) and sent.
void lobby_set_input_delay(NetplayUi* ui, NetplayService* service, int frames);
void lobby_set_input_prediction(NetplayUi* ui, NetplayService* service, int frames);
// Switches a lobby mod feature for everyone (host); announces on success.
bool lobby_set_mod_feature(LauncherModel* model, NetplayService* service, int index, bool enabled);

// Automatch: the queue picker and the match offer.
void draw_automatch(NetplayUi* ui, NetplayService* service, const LauncherTheme& theme);
// The countdown line of an offer and whether it is drawn as a warning.
bool match_offer_countdown(const MatchOffer& offer, char* out, size_t size);
