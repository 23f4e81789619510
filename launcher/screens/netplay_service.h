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

struct NetplayService {
    void* user_data;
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

// Network-play state of the screens (the model keeps no such fields).
struct NetplayUi {
    char lobby_status[160];
    char player_name[64];
    char name_error[128];
    char host_error[128];
    bool name_dialog_open;
    bool name_prompted;
    bool host_dialog_open;
};

struct ChatChannel {
    void* user_data;
    int (*send)(void* user, const char* text);
    int (*count)(void* user);
    int (*get_line)(void* user, int index, ChatLine* out);
};

struct ChatState {
    char input[256];
    int32_t last_sequence;
    bool refocus;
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
