// Opens the launcher with a network-play service of our own that is already
// in a lobby room (four seats, a spectator seat, chat, a seat-swap request
// from another member) or, with --in-lobby 0, browsing the lobby server with
// players online. For the window tests of the network-play screens.
//   netplay_demo [--base-dir DIR] [--in-lobby 0|1]
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "headless_gui.h"
#include "launcher.h"
#include "launcher_files.h"
#include "launcher_types.h"

namespace {
namespace VXM_TEST_FILE {

// Read through demo_in_lobby. 1, the default, puts the service in a lobby room; main sets it from
// --in-lobby, and 0 makes the launcher browse the lobby server instead.
int in_lobby = 1;
// While nonzero, pending_swap reports Tansy's request for seat 2. answer_swap clears it whatever
// the answer, so the request is shown only until it is answered once.
int swap_waiting = 1;

// snprintf with "%s" cuts text that is too long to fit in size and ends it with a terminator, so
// the fixed-size name and country fields never overflow.
void fill(char* dst, size_t size, const char* text) { std::snprintf(dst, size, "%s", text); }

// Zeroing first leaves every field not set here at 0. The account id repeats the name and every
// member is ready; Marrow, the self and host, has latency -1.
LobbyMember member(int slot, const char* name, const char* country, int self, int host, int latency, int spectator) {
    LobbyMember m;
    std::memset(&m, 0, sizeof m);
    m.slot = slot;
    fill(m.name, sizeof m.name, name);
    fill(m.account_id, sizeof m.account_id, name);
    fill(m.country, sizeof m.country, country);
    m.is_self = self;
    m.is_host = host;
    m.latency_ms = latency;
    m.is_spectator = spectator;
    m.ready = 1;
    return m;
}

// Slots 0 to 2 hold players and slot 5 holds the spectator. With four player seats, spectator
// seats from slot 4 and a capacity of 2, seat 3 stays empty and spectator seat 4 is free.
const LobbyMember kMembers[] = {
    member(0, "Marrow", "US", 1, 1, -1, 0),
    member(1, "Quillfeather", "DE", 0, 0, 38, 0),
    member(2, "Tansy", "JP", 0, 0, 142, 0),
    member(5, "Oakhollow", "BR", 0, 0, 87, 1),
};

// The self and system flags are copied into ChatLine as they are. The system line has an empty
// name.
struct Line {
    const char* name;
    const char* text;
    int self, system;
};
const Line kLines[] = {
    {"", "Quillfeather joined the lobby.", 0, 1},
    {"Quillfeather", "hi all, ready when you are", 0, 0},
    {"Marrow", "one more minute", 1, 0},
    {"Tansy", "can I take seat 2?", 0, 0},
};

// Quillfeather hosts "Quill's race night" and Tansy is in it. That name matches lobby a1 from
// get_lobby, which also counts 2 players.
struct Player {
    const char* name;
    const char* country;
    int in_lobby, hosting, self;
    const char* lobby;
};
const Player kPlayers[] = {
    {"Marrow", "US", 0, 0, 1, ""},
    {"Quillfeather", "DE", 1, 1, 0, "Quill's race night"},
    {"Tansy", "JP", 1, 0, 0, "Quill's race night"},
    {"Oakhollow", "BR", 0, 0, 0, ""},
};

// These ignore the context pointer, so one function can serve every yes or no callback.
int yes(void*) { return 1; }
int no(void*) { return 0; }
int demo_in_lobby(void*) { return in_lobby; }
int member_count(void*) { return int(sizeof kMembers / sizeof kMembers[0]); }
// An index out of range returns 0 and leaves out untouched. member_count is called with nullptr
// because it never reads its argument.
int get_member(void*, int i, LobbyMember* out) {
    if (i < 0 || i >= member_count(nullptr)) return 0;
    *out = kMembers[i];
    return 1;
}
int max_players(void*) { return 4; }
int capacity(void*) { return 2; }
int first_spectator(void*, int) { return 4; }
// Moving and kicking do nothing and report 0, so the seats stay as kMembers has them.
int move_member(void*, int, int) { return 0; }
int kick(void*, int) { return 0; }
int chat_count(void*) { return int(sizeof kLines / sizeof kLines[0]); }
// sequence is the index plus one, so the four lines are numbered 1 to 4.
int chat_line(void*, int i, ChatLine* out) {
    if (i < 0 || i >= chat_count(nullptr)) return 0;
    fill(out->name, sizeof out->name, kLines[i].name);
    fill(out->text, sizeof out->text, kLines[i].text);
    fill(out->account_id, sizeof out->account_id, kLines[i].name);
    out->is_self = kLines[i].self;
    out->is_system = kLines[i].system;
    out->sequence = i + 1;
    return 1;
}
// Sent text is dropped, so the chat always shows the same four lines.
int send_chat(void*, const char*) { return 0; }
int pending_swap(void*, char* name, int size, int* slot) {
    if (!swap_waiting) return 0;
    std::snprintf(name, size_t(size), "%s", "Tansy");
    *slot = 2;
    return 1;
}
void answer_swap(void*, int) { swap_waiting = 0; }
int player_count(void*) { return int(sizeof kPlayers / sizeof kPlayers[0]); }
// Each account id repeats the player's name, as it does for the lobby members.
int get_player(void*, int i, OnlinePlayer* out) {
    if (i < 0 || i >= player_count(nullptr)) return 0;
    fill(out->name, sizeof out->name, kPlayers[i].name);
    fill(out->account_id, sizeof out->account_id, kPlayers[i].name);
    fill(out->country, sizeof out->country, kPlayers[i].country);
    fill(out->lobby_name, sizeof out->lobby_name, kPlayers[i].lobby);
    out->in_lobby = kPlayers[i].in_lobby;
    out->hosting = kPlayers[i].hosting;
    out->is_self = kPlayers[i].self;
    return 1;
}
int lobby_count(void*) { return 2; }
// Index 0 is lobby a1 in DE with 2 of 4 players, no password and 38 ms. Index 1 is b2, Tansy's
// lobby in JP, with 1 player, a password and 142 ms. lobby_count matches these two.
int get_lobby(void*, int i, LobbyInfo* out) {
    if (i < 0 || i > 1) return 0;
    fill(out->id, sizeof out->id, i ? "b2" : "a1");
    fill(out->name, sizeof out->name, i ? "Tansy's Lobby" : "Quill's race night");
    fill(out->country, sizeof out->country, i ? "JP" : "DE");
    out->players = i ? 1 : 2;
    out->max_players = 4;
    out->has_password = i;
    out->latency_ms = i ? 142 : 38;
    return 1;
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

int main(int argc, char** argv) {
    // Arguments are read in flag and value pairs. A trailing flag with no value and any unknown
    // pair are skipped. atoi on text that is not a number gives 0, which means browsing.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--base-dir")) launcher_set_base_dir_override(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--in-lobby")) in_lobby = std::atoi(argv[i + 1]);
    }
    // Value-initialized, so every callback not assigned below stays null. It is static so it
    // outlives run_window, which reaches it through config.
    static NetplayService net{};
    net.is_connected = yes;
    net.in_lobby = demo_in_lobby;
    net.is_host = yes;
    net.member_count = member_count;
    net.get_member = get_member;
    net.lobby_max_players = max_players;
    net.has_spectator_seats = yes;
    net.spectator_capacity = capacity;
    net.first_spectator_slot = first_spectator;
    net.move_member = move_member;
    net.kick_member = kick;
    net.host_may_spectate = no;
    net.send_lobby_chat = send_chat;
    net.lobby_chat_count = chat_count;
    net.get_lobby_chat_line = chat_line;
    net.pending_swap_request = pending_swap;
    net.answer_swap_request = answer_swap;
    net.online_player_count = player_count;
    net.get_online_player = get_player;
    net.lobby_count = lobby_count;
    net.get_lobby = get_lobby;

    static LauncherSettings settings;
    settings.rewind_buffer = 100;
    settings.rewind_interval = 4;
    // The same name as the self member in kMembers and kPlayers.
    fill(settings.player_name, sizeof settings.player_name, "Marrow");
    static LauncherConfig config;
    genesis_test_defaults(settings, config);
    // These are set after genesis_test_defaults, so they are the values run_window sees.
    config.player_count = 4;
    config.netplay_service = &net;
    config.netplay_enabled = 1;
    config.start_in_netplay = 1;
    char result[600] = {0};
    // No ROM path is given; the launcher opens straight into network play.
    int rc = run_window("Vexmarrow", &settings, &config, "assets", nullptr, result, sizeof result);
    std::printf("result=%d\n", rc);
    // The process fails only when run_window returns 2. Every other result counts as success.
    return rc == 2 ? 1 : 0;
}
