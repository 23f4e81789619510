// The host's network-play table and the records it fills. Every operation
// may be null and is tested before each call; user_data goes first; records
// handed to the service are zero-filled by the caller; an int query answers
// non-zero for yes. Texts the service returns belong to it and are used at
// once. Everything in these records came from a server or a peer: the
// screens clean it (peer_text_clean) before it is drawn or kept.
#pragma once

#include <cstddef>
#include <cstdint>

struct LauncherSettings;

// One chat line of the server chat or of the lobby chat.
struct ChatLine {
    char name[64];
    char message_id[40];
    char account_id[40];
    char text[256];
    int32_t is_self;
    int32_t is_system;
    int32_t sequence;   // identifies the newest line
};

// One mod of a lobby's plan, as a guest sees it.
struct LobbyPlanEntry {
    char package[96];
    char name[128];
    char version[32];
    char note[160];
    char host_note[256];
    int32_t installed;
    int32_t built_in;
};

// One row of the lobby list. A LAN lobby's id is "lan:" host ":" port.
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

// One player on the lobby server.
struct OnlinePlayer {
    char name[64];
    char account_id[40];
    char country[4];
    char lobby_name[64];
    int32_t in_lobby;
    int32_t hosting;
    int32_t is_self;
};

// One local address the host can advertise.
struct AddressEntry {
    char address[64];
    char label[64];
};

// One member of the lobby the player is in. Seats count from 0, spectator
// seats from the service's first spectator slot.
struct LobbyMember {
    int32_t slot;
    char name[64];
    char account_id[40];   // empty for signed-out players
    int32_t ready;
    int32_t is_host;
    int32_t latency_ms;    // negative: not measured
    int32_t is_self;
    int32_t bios_reported, has_retail_bios, uses_open_bios;
    int32_t is_spectator;
    int32_t has_card, card_offered, card_enabled;
    char country[4];
};

// The room as one frame draws it (read_lobby_snapshot).
struct LobbySnapshot {
    LobbyMember seats[8];
    uint8_t seat_taken[8];
    LobbyMember spectators[4];
    uint8_t spectator_taken[4];
    int32_t seat_count;            // 2..8
    int32_t spectator_capacity;    // 0..4
    int32_t first_spectator_slot;
    int32_t seated;
    int32_t not_ready;
    char not_ready_names[160];
    uint8_t is_host;
    uint8_t console_link;          // two linked consoles
};

// An automatch queue of the server.
struct QueueInfo {
    char id[48];
    char label[64];
    char description[128];
    char release[48];
};

// The opponent the matchmaker offers.
struct MatchOffer {
    char name[64];
    char handle[64];
    char country[4];
    char queue[64];
    int32_t latency_ms;     // negative: no estimate
    int32_t seconds_left;   // until the offer lapses
};

// The start of a match as the service hands it over; the launcher copies it
// whole into the settings' netplay_request for the host.
struct NetplayStart {
    int32_t valid;
    uint8_t data[236];
};

static_assert(sizeof(ChatLine) == 412, "chat line record");
static_assert(sizeof(LobbyInfo) == 236, "lobby record");
static_assert(sizeof(OnlinePlayer) == 184, "online player record");
static_assert(sizeof(AddressEntry) == 128, "address record");
static_assert(sizeof(LobbyMember) == 156, "member record");
static_assert(sizeof(QueueInfo) == 288, "queue record");
static_assert(sizeof(MatchOffer) == 204, "match offer record");
static_assert(sizeof(NetplayStart) == 240, "start record");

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
    void (*set_browse_mode)(void* user, int mode);   // 1 LAN / Direct IP, 2 online
    int (*lobby_count)(void* user);
    int (*get_lobby)(void* user, int index, LobbyInfo* out);
    int (*local_address)(void* user, char* out, int size);
    int (*get_local_address)(void* user, int index, AddressEntry* out);
    int (*online_player_count)(void* user);
    int (*get_online_player)(void* user, int index, OnlinePlayer* out);
    void (*set_blocked_accounts)(void* user, const char* ids);   // ';'-separated
    void (*set_player_name)(void* user, const char* name);
    // 0 joined, -2 wrong password, -3 no lobby at that address, else failed.
    int (*join_lobby)(void* user, const char* id, const char* password, const char* local_address);
    int (*start_pending)(void* user);
    int (*sign_in_state)(void* user);   // 0 none, 1 waiting, 2 signed in, 3 failed
    const char* (*signed_in_name)(void* user);
    // Name, sign-in, reports and automatch.
    int (*sign_in_offered)(void* user);
    int (*start_sign_in)(void* user);   // 0 when the sign-in page was opened
    const char* (*signed_in_handle)(void* user);
    const char* (*sign_in_error)(void* user);
    void (*sign_out)(void* user);
    int (*name_rejected)(void* user, const char* name);
    int (*set_display_name)(void* user, const char* name);   // non-zero: rejected
    int (*report_messages)(void* user, const char* const* ids, int count, const char* reason, const char* note);
    int (*join_queue)(void* user, const char* queue);   // 0 queued
    int (*queue_count)(void* user);
    int (*get_queue)(void* user, int index, QueueInfo* out);
    int (*automatch_state)(void* user);   // 1 queued, 2 offered, 3 accepted and waiting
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
    int (*lobby_kind)(void* user);   // 1: two linked consoles
    int (*move_member)(void* user, int from, int to);   // 0 on success
    int (*request_seat)(void* user, int slot);          // 0 on success
    int (*request_swap)(void* user, int slot);          // 0 on success
    int (*host_may_spectate)(void* user);
    int (*get_start_info)(void* user, void* out, int size);   // fills a NetplayStart
    void (*acknowledge_start)(void* user);
    // Hosting. 0 created, -4 port unavailable, else failed.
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
    int (*download_mod)(void* user, const char* package);   // 0 started, -2 busy
    int (*download_all_mods)(void* user);                   // 0 started
    int (*mod_download_state)(void* user, const char* package);   // 0..99 %, -2 failed
    int (*mod_download_progress)(void* user);                     // negative: none
    int (*mod_transfer_error)(void* user, char* out, int size);
    void (*cancel_mod_downloads)(void* user);

    // Start-up of the launcher: the name the service remembers for the player.
    const char* (*saved_player_name)(void* user);
    // Leaving the room, the host's kick and seat swaps between members.
    void (*leave_lobby)(void* user);
    int (*kick_member)(void* user, int slot);
    // A request from another member: its name (buffer, size) and slot (preset
    // to -1 by the caller); non-zero while one waits.
    int (*pending_swap_request)(void* user, char* name, int size, int* slot);
    void (*answer_swap_request)(void* user, int accept);
    int (*swap_request_state)(void* user);   // own request: 1 waiting, -1 declined, 2 finished
    void (*clear_swap_state)(void* user);
    // Lobby kind and spectators of a lobby being created.
    void (*set_lobby_kind)(void* user, int kind);
    int (*spectators_allowed)(void* user);
    void (*set_spectators_allowed)(void* user, int on);
    // Connection type of the match: ids with labels (null label: skip).
    int (*connection_type_count)(void* user);
    const char* (*connection_type_label)(void* user, int index, int* id);
    int (*connection_type)(void* user);
    void (*set_connection_type)(void* user, int id);
    // Analog sticks on multitap seats, enforced by the host for the match.
    int (*multitap_analog)(void* user);
    void (*set_multitap_analog)(void* user, int on);
    // Memory cards of linked PlayStation rooms.
    void (*set_memory_card_share)(void* user, int local_card, int slot);
    int (*guest_cards_enabled)(void* user);
    void (*set_p2_card)(void* user, int on);
    // The host's start of the match and the guest's mod plan state.
    int (*start_match)(void* user, LauncherSettings* settings);
    void (*set_plan_complete)(void* user, int complete);
    // Automatch queue details.
    int (*automatch_offered)(void* user);
    void (*leave_queue)(void* user);
    int (*queue_seconds)(void* user);
    int (*queue_waiting)(void* user);
};

// Copies text from a server or a peer into out (size bytes, at most
// max_bytes of text): controls and bidirectional marks removed, tabs and
// line breaks as spaces, broken UTF-8 dropped, never cut inside a
// character. Returns the bytes written.
size_t peer_text_clean(const char* in, char* out, size_t size, size_t max_bytes);
