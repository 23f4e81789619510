// The lobby room's snapshot of seats, moving members, the match start and
// port texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "netplay_service.h"
#include "s2_fixture.h"
#include "screens2.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Checks how the lobby room reads members into a LobbySnapshot, and how dropping a row onto a seat
// becomes a seat, swap or move request. Also covers applying a match start and the limits on port
// texts and typed match values. FakeRoom answers the NetplayService queries from its fields and
// member list. It logs each move, seat and swap request into calls as text such as "move 1>2" and
// returns the result code set for it. Most tests read a snapshot first and pass it to
// lobby_drop_member; calls and lobby_status then show what was asked and what failed.
struct FakeRoom {
    std::vector<LobbyMember> members;
    int max_players = 0;
    int spectator_seats = 0, capacity = 0, first_spectator = 0;
    int host = 0, may_spectate = 0;
    int move_result = 0, seat_result = 0, swap_result = 0;
    std::vector<std::string> calls;
    int start_valid = 1;
    int acked = 0;
    NetplayService service{};
    FakeRoom() {
        service.user_data = this;
        service.is_host = [](void* u) { return static_cast<FakeRoom*>(u)->host; };
        service.member_count = [](void* u) { return int(static_cast<FakeRoom*>(u)->members.size()); };
        service.get_member = [](void* u, int i, LobbyMember* out) {
            auto* self = static_cast<FakeRoom*>(u);
            if (i < 0 || i >= int(self->members.size())) return 0;
            *out = self->members[size_t(i)];
            return 1;
        };
        service.lobby_max_players = [](void* u) { return static_cast<FakeRoom*>(u)->max_players; };
        service.has_spectator_seats = [](void* u) { return static_cast<FakeRoom*>(u)->spectator_seats; };
        service.spectator_capacity = [](void* u) { return static_cast<FakeRoom*>(u)->capacity; };
        service.first_spectator_slot = [](void* u, int) { return static_cast<FakeRoom*>(u)->first_spectator; };
        service.host_may_spectate = [](void* u) { return static_cast<FakeRoom*>(u)->may_spectate; };
        service.move_member = [](void* u, int a, int b) {
            auto* self = static_cast<FakeRoom*>(u);
            self->calls.push_back("move " + std::to_string(a) + ">" + std::to_string(b));
            return self->move_result;
        };
        service.request_seat = [](void* u, int a) {
            auto* self = static_cast<FakeRoom*>(u);
            self->calls.push_back("seat " + std::to_string(a));
            return self->seat_result;
        };
        service.request_swap = [](void* u, int a) {
            auto* self = static_cast<FakeRoom*>(u);
            self->calls.push_back("swap " + std::to_string(a));
            return self->swap_result;
        };
        // Writes start_valid into the record's first four bytes and 0xAB into its last byte, so
        // the start test can tell the whole record was copied.
        service.get_start_info = [](void* u, void* out, int size) {
            auto* self = static_cast<FakeRoom*>(u);
            unsigned char* b = static_cast<unsigned char*>(out);
            std::memcpy(b, &self->start_valid, 4);
            b[size - 1] = 0xAB;
            return 1;
        };
        service.acknowledge_start = [](void* u) { static_cast<FakeRoom*>(u)->acked++; };
    }
    // The member is zeroed first so fields this helper leaves alone read as 0; copying at most
    // size - 1 bytes keeps the name terminated.
    void add(int slot, const char* name, bool self, bool is_host = false, bool spectator = false, bool ready = false) {
        LobbyMember m;
        std::memset(&m, 0, sizeof m);
        m.slot = slot;
        std::strncpy(m.name, name, sizeof m.name - 1);
        m.is_self = self;
        m.is_host = is_host;
        m.is_spectator = spectator;
        m.ready = ready;
        members.push_back(m);
    }
};

}  // namespace

// Each case is max_players, lobby_seats, player count, then the expected seat count. A positive
// max_players decides, capped at 8 (12 gives 8). With 0, a lobby_seats of 12 also gives 8, and a
// lobby_seats of 0 gives the player count, or 2 when that is 0.
TEST(LobbyRoom, SeatCountComesFromTheServiceOrTheJoinedSeats) {
    struct Case {
        int max_players, lobby_seats, player_count, want;
    } cases[] = {{0, 1, 2, 2}, {0, 12, 2, 8}, {0, 0, 0, 2}, {0, 0, 5, 5}, {6, 2, 2, 6}, {12, 2, 2, 8}};
    for (const Case& c : cases) {
        FakeRoom room;
        room.max_players = c.max_players;
        NetplayUi ui{};
        ui.lobby_seats = c.lobby_seats;
        LobbySnapshot snap;
        read_lobby_snapshot(&ui, &room.service, c.player_count, &snap);
        EXPECT_EQ(snap.seat_count, c.want) << c.max_players << " " << c.lobby_seats << " " << c.player_count;
    }
}

// With 4 player seats, slots 0 to 2 are seated and slot 8 is dropped. Spectators count from
// first_spectator 10, so slot 11 fills spectator index 1, and slot 20 falls outside the capacity
// of 4. The host is not counted as unready, and the one unready name loses its control byte.
TEST(LobbyRoom, MembersOutsideTheirTablesAreDroppedAndNotReadyNamesListed) {
    FakeRoom room;
    room.max_players = 4;
    room.spectator_seats = 1;
    room.capacity = 9;   // limited to 4
    room.first_spectator = 10;
    room.add(0, "Host", true, true);
    room.add(1, "Slow\x1b", false);
    room.add(2, "Ready", false, false, false, true);
    room.add(8, "Beyond", false);
    room.add(11, "Watcher", false, false, true);
    room.add(20, "Far", false, false, true);
    NetplayUi ui{};
    LobbySnapshot snap;
    read_lobby_snapshot(&ui, &room.service, 2, &snap);
    EXPECT_EQ(snap.spectator_capacity, 4);
    EXPECT_EQ(snap.seated, 3);
    EXPECT_EQ(snap.not_ready, 1);
    EXPECT_STREQ(snap.not_ready_names, "Slow");
    EXPECT_TRUE(snap.spectator_taken[1]);
    EXPECT_STREQ(snap.spectators[1].name, "Watcher");
    int taken = 0;
    for (int i = 0; i < 4; ++i) taken += snap.spectator_taken[i];
    EXPECT_EQ(taken, 1);

    room.first_spectator = 0;   // no spectator table at all
    read_lobby_snapshot(&ui, &room.service, 2, &snap);
    EXPECT_EQ(snap.spectator_capacity, 0);
}

// As a guest, dropping one's own row onto one's own seat sends nothing. A drop onto free seat 3
// asks for that seat, and a drop onto seat 2, held by Other, asks for a swap. A failed request
// names the peer in lobby_status, and a missing callback turns the drop into an explanation
// instead.
TEST(LobbyRoom, DroppingOwnRowRequestsSeatsSwapsOrExplains) {
    FakeRoom room;
    room.max_players = 4;
    room.add(0, "Host", false, true);
    room.add(1, "Me", true);
    room.add(2, "Other", false);
    NetplayUi ui{};
    LobbySnapshot snap;
    read_lobby_snapshot(&ui, &room.service, 2, &snap);
    EXPECT_FALSE(lobby_drop_member(&ui, &room.service, snap, 1, 1));
    EXPECT_TRUE(room.calls.empty());
    EXPECT_TRUE(lobby_drop_member(&ui, &room.service, snap, 1, 3));
    EXPECT_EQ(room.calls.back(), "seat 3");
    EXPECT_TRUE(lobby_drop_member(&ui, &room.service, snap, 1, 2));
    EXPECT_EQ(room.calls.back(), "swap 2");
    room.swap_result = 1;
    EXPECT_FALSE(lobby_drop_member(&ui, &room.service, snap, 1, 2));
    EXPECT_STREQ(ui.lobby_status, "Could not ask Other to swap seats.");
    room.service.request_swap = nullptr;
    EXPECT_FALSE(lobby_drop_member(&ui, &room.service, snap, 1, 2));
    // Seats are shown one-based: seat index 2 reads P3, and index 3 reads P4.
    EXPECT_STREQ(ui.lobby_status, "P3 is taken.");
    room.service.request_seat = nullptr;
    EXPECT_FALSE(lobby_drop_member(&ui, &room.service, snap, 1, 3));
    EXPECT_STREQ(ui.lobby_status, "Could not move to P4 (seat refused by the host).");
    // Another member's row moves only for the host.
    size_t before = room.calls.size();
    EXPECT_FALSE(lobby_drop_member(&ui, &room.service, snap, 2, 3));
    EXPECT_EQ(room.calls.size(), before);
}

// As host, other members are moved with move_member. Spectator seats follow the two player seats,
// so target 3 is S2. The host itself reaches the spectator table only when host_may_spectate
// returns 1; otherwise nothing is sent and the status explains why.
TEST(LobbyRoom, HostMovesOthersButNotItselfIntoSpectatorsWithoutLeave) {
    FakeRoom room;
    room.max_players = 2;
    room.spectator_seats = 1;
    room.capacity = 2;
    room.first_spectator = 2;
    room.host = 1;
    room.add(0, "Me", true, true);
    room.add(1, "Guest", false);
    NetplayUi ui{};
    LobbySnapshot snap;
    read_lobby_snapshot(&ui, &room.service, 2, &snap);
    EXPECT_TRUE(lobby_drop_member(&ui, &room.service, snap, 1, 2));
    EXPECT_EQ(room.calls.back(), "move 1>2");
    room.move_result = 1;
    EXPECT_FALSE(lobby_drop_member(&ui, &room.service, snap, 1, 3));
    EXPECT_STREQ(ui.lobby_status, "Could not move Guest to S2.");
    room.move_result = 0;
    size_t before = room.calls.size();
    EXPECT_FALSE(lobby_drop_member(&ui, &room.service, snap, 0, 2));
    EXPECT_STREQ(ui.lobby_status, "This room cannot run the match with the host in the spectator table.");
    EXPECT_EQ(room.calls.size(), before);
    room.may_spectate = 1;
    EXPECT_TRUE(lobby_drop_member(&ui, &room.service, snap, 0, 2));
    EXPECT_EQ(room.calls.back(), "move 0>2");
}

// When the host moves itself among the players, it asks with seat or swap requests like a guest
// unless host_may_spectate returns 1. Dropping the callback gives the same requests as a 0.
TEST(LobbyRoom, HostMovingItselfAmongPlayersAsksLikeAGuestUnlessItMaySpectate) {
    struct Case {
        int may;          // -1: the service has no host_may_spectate
        int to;
        const char* want;
    } cases[] = {{-1, 2, "seat 2"}, {-1, 1, "swap 1"}, {0, 2, "seat 2"}, {0, 1, "swap 1"},
                 {1, 2, "move 0>2"}, {1, 1, "move 0>1"}};
    for (const Case& c : cases) {
        FakeRoom room;
        room.max_players = 3;
        room.host = 1;
        room.may_spectate = c.may;
        if (c.may < 0) room.service.host_may_spectate = nullptr;
        room.add(0, "Me", true, true);
        room.add(1, "Guest", false);
        NetplayUi ui{};
        LobbySnapshot snap;
        read_lobby_snapshot(&ui, &room.service, 2, &snap);
        EXPECT_TRUE(lobby_drop_member(&ui, &room.service, snap, 0, c.to)) << c.may << " " << c.to;
        ASSERT_EQ(room.calls.size(), 1u) << c.may << " " << c.to;
        EXPECT_EQ(room.calls[0], c.want) << c.may << " " << c.to;
    }
}

// A record whose first four bytes are 0 leaves action_request at 0. A valid one sets it to 1,
// acknowledges the start once and copies the record, last byte included, into netplay_request.
TEST(LobbyRoom, StartCopiesTheRecordAndAsksToPlayOnlyWhenValid) {
    S2Model m;
    FakeRoom room;
    NetplayUi ui{};
    room.start_valid = 0;
    EXPECT_FALSE(apply_lobby_start(m.get(), &ui, &room.service));
    EXPECT_EQ(m->action_request, 0);
    room.start_valid = 1;
    EXPECT_TRUE(apply_lobby_start(m.get(), &ui, &room.service));
    EXPECT_EQ(m->action_request, 1);
    EXPECT_EQ(room.acked, 1);
    EXPECT_EQ(m->settings.netplay_request[LAUNCHER_NETPLAY_REQUEST_BYTES - 1], 0xAB);
}

// Accepted texts are plain digits from 1 to 65535. Null, empty, sign, leading space, letter and
// over-long digit texts all fail.
TEST(NetplayPorts, OnlyDigitTextsInTheUdpRangeAreAccepted) {
    struct Case {
        const char* text;
        bool want;
    } cases[] = {{"65535", true}, {"1", true}, {"7777", true}, {"0", false}, {"65536", false}, {"77a7", false},
                 {"", false}, {nullptr, false}, {"-1", false}, {"99999999999999999999", false}, {" 80", false}};
    for (const Case& c : cases) EXPECT_EQ(netplay_port_text_valid(c.text), c.want) << (c.text ? c.text : "(null)");
}

// Input delay above 20 is cut to 20, and prediction is held between 2 and 16. The limited value is
// both kept in NetplayUi and sent to the service.
TEST(LobbySettings, TypedMatchValuesAreLimitedBeforeTheyAreSent) {
    struct Sent {
        int delay = -1, prediction = -1;
    } sent;
    NetplayService s{};
    s.user_data = &sent;
    s.set_input_delay = [](void* u, int f) { static_cast<Sent*>(u)->delay = f; };
    s.set_input_prediction = [](void* u, int f) { static_cast<Sent*>(u)->prediction = f; };
    NetplayUi ui{};
    lobby_set_input_delay(&ui, &s, 25);
    EXPECT_EQ(ui.input_delay_frames, 20);
    EXPECT_EQ(sent.delay, 20);
    lobby_set_input_delay(&ui, &s, 7);
    EXPECT_EQ(sent.delay, 7);
    lobby_set_input_prediction(&ui, &s, 1);
    EXPECT_EQ(ui.input_prediction_frames, 2);
    EXPECT_EQ(sent.prediction, 2);
    lobby_set_input_prediction(&ui, &s, 40);
    EXPECT_EQ(sent.prediction, 16);
}

// Only feature index 0 exists on this service. A successful switch announces the mod set once; a
// failed one announces nothing and leaves the generic failure text in mod_status.
TEST(LobbyMods, HostSwitchAnnouncesOnSuccessAndReportsFailure) {
    struct State {
        int announced = 0;
        int set_result = 1;
    } st;
    ModsService mods{};
    mods.user_data = &st;
    mods.get_feature = [](void*, int i, ModFeatureInfo* out) { return i == 0 && out ? 1 : 0; };
    mods.set_feature_enabled = [](void* u, const char*, const char*, int) {
        return static_cast<State*>(u)->set_result;
    };
    mods.last_error = [](void*) { return ""; };
    NetplayService net{};
    net.user_data = &st;
    net.announce_mods = [](void* u) { static_cast<State*>(u)->announced++; };
    S2Model m;
    m->mods_service = &mods;
    EXPECT_TRUE(lobby_set_mod_feature(m.get(), &net, 0, true));
    EXPECT_EQ(st.announced, 1);
    st.set_result = 0;
    EXPECT_FALSE(lobby_set_mod_feature(m.get(), &net, 0, true));
    EXPECT_EQ(st.announced, 1);
    EXPECT_STREQ(m->mod_status, "The mod operation failed.");
}

// Member names are drawn without their escape byte, and both members count as seated out of 2.
// in_lobby returns 1 so the room draws as joined.
TEST(LobbyRoom, RoomDrawsCleanNamesAndItsPanels) {
    S2Model m;
    FakeRoom room;
    room.max_players = 2;
    room.add(0, "Host\x1b[5m", false, true);
    room.add(1, "Me", true);
    room.service.in_lobby = [](void*) { return 1; };
    NetplayUi ui{};
    ui.lobby_is_lan = true;
    std::strcpy(ui.lobby_address, "10.0.0.2:7790");
    S2Gui gui(1280, 900);
    std::string drawn = gui.frames(2, [&] { draw_lobby_room(m.get(), &ui, &room.service, m.theme); });
    EXPECT_NE(drawn.find("Host[5m"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find('\x1b'), std::string::npos);
    EXPECT_NE(drawn.find("2 / 2 seated"), std::string::npos) << drawn;
    // The settings panel is its own window (which ends the text log): check its effect.
    ui.room_settings_open = true;
    gui.frames(2, [&] { draw_lobby_room(m.get(), &ui, &room.service, m.theme); });
    EXPECT_STREQ(ui.public_ip, "Unavailable");
    EXPECT_EQ(ui.input_delay_frames, 2);
}

}  // namespace VXM_TEST_FILE
}  // namespace
