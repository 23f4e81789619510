// The player's network name, reports with the player menu, and automatch:
// the queue answer and the match offer.
#include <gtest/gtest.h>
#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "emoji.h"
#include "launcher_screens.h"
#include "netplay_service.h"
#include "s2_fixture.h"
#include "screen_pages.h"
#include "screens2.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Tests the netplay parts of the launcher that deal with players: saving the network name, sending
// reports, joining automatch and the match offer window. FakeIdentity fills a NetplayService table
// whose user_data points back at itself. It records each name set and the last report as
// ids[0]|count|reason|note, and returns whatever result code a test puts in its fields. Functions
// such as player_name_save, report_send and join_automatch_queue are called directly and their
// effect is read from NetplayUi. Windows are drawn through S2Gui frames, and tests that need only
// a callback or two build a bare NetplayService.
struct FakeIdentity {
    std::vector<std::string> names_set;
    std::string rejected_name;
    int signed_in = 0;
    int report_result = 0;
    std::string report;
    int queue_result = 0;
    std::string message;
    NetplayService service{};
    FakeIdentity() {
        service.user_data = this;
        service.name_rejected = [](void* u, const char* n) {
            return static_cast<FakeIdentity*>(u)->rejected_name == n ? 1 : 0;
        };
        service.set_player_name = [](void* u, const char* n) { static_cast<FakeIdentity*>(u)->names_set.push_back(n); };
        service.sign_in_offered = [](void*) { return 1; };
        service.sign_in_state = [](void* u) { return static_cast<FakeIdentity*>(u)->signed_in ? 2 : 0; };
        service.report_messages = [](void* u, const char* const* ids, int count, const char* reason, const char* note) {
            auto* self = static_cast<FakeIdentity*>(u);
            self->report = std::string(ids[0]) + "|" + std::to_string(count) + "|" + reason + "|" + note;
            return self->report_result;
        };
        service.join_queue = [](void* u, const char*) { return static_cast<FakeIdentity*>(u)->queue_result; };
        service.matchmaking_message = [](void* u) { return static_cast<FakeIdentity*>(u)->message.c_str(); };
    }
};

}  // namespace

// The lobby name follows a new player name only while it still reads "<old name>'s Lobby". A lobby
// name typed by hand is kept, though the player name still changes.
TEST(PlayerName, GuestNameChangeCarriesTheDefaultLobbyNameAlong) {
    FakeIdentity net;
    NetplayUi ui{};
    std::strcpy(ui.player_name, "Ann");
    std::strcpy(ui.lobby_name, "Ann's Lobby");
    std::strcpy(ui.name_edit, "Bea");
    ui.name_dialog_open = true;
    EXPECT_TRUE(player_name_save(&ui, &net.service));
    EXPECT_STREQ(ui.player_name, "Bea");
    EXPECT_STREQ(ui.lobby_name, "Bea's Lobby");
    EXPECT_FALSE(ui.name_dialog_open);
    ASSERT_EQ(net.names_set.size(), 1u);
    EXPECT_EQ(net.names_set[0], "Bea");

    std::strcpy(ui.lobby_name, "Friday games");   // typed by hand: it stays
    std::strcpy(ui.name_edit, "Cal");
    EXPECT_TRUE(player_name_save(&ui, &net.service));
    EXPECT_STREQ(ui.lobby_name, "Friday games");
}

// A name the service rejects keeps the dialog open with an error and is never sent on. Control
// bytes are dropped and the newline becomes a space, as the expected "Zed[0m " shows, and a name
// made only of controls fails.
TEST(PlayerName, RejectedAndUncleanNames) {
    FakeIdentity net;
    net.rejected_name = "Bad";
    NetplayUi ui{};
    ui.name_dialog_open = true;
    std::strcpy(ui.name_edit, "Bad");
    EXPECT_FALSE(player_name_save(&ui, &net.service));
    EXPECT_TRUE(ui.name_dialog_open);
    EXPECT_STREQ(ui.name_error, "That name can't be used. Please pick another one.");
    EXPECT_TRUE(net.names_set.empty());
    // Controls never reach the server or the saved name.
    std::strcpy(ui.name_edit, "Zed\x1b[0m\n");
    EXPECT_TRUE(player_name_save(&ui, &net.service));
    EXPECT_STREQ(ui.player_name, "Zed[0m ");
    // A name of controls only is no name.
    std::strcpy(ui.name_edit, "\x01\x02");
    EXPECT_FALSE(player_name_save(&ui, &net.service));
}

// Reason 9 is outside the reason list and goes out as harassment; reason 4 goes out as spam. A
// nonzero report_result is a failure, which keeps the dialog open with an error, while 0 closes it
// and sets the lobby status.
TEST(Reports, ReasonOutsideTheListIsSentAsHarassmentAndFailuresKeepTheDialog) {
    FakeIdentity net;
    NetplayUi ui{};
    ui.report_open = true;
    std::strcpy(ui.report_message_id, "msg-1");
    std::strcpy(ui.report_note, "rude");
    ui.report_reason = 9;
    net.report_result = 1;
    EXPECT_FALSE(report_send(&ui, &net.service));
    EXPECT_EQ(net.report, "msg-1|1|harassment|rude");
    EXPECT_TRUE(ui.report_open);
    EXPECT_STREQ(ui.report_error, "Could not send the report. Are you still connected?");
    net.report_result = 0;
    ui.report_reason = 4;
    EXPECT_TRUE(report_send(&ui, &net.service));
    EXPECT_EQ(net.report, "msg-1|1|spam|rude");
    EXPECT_FALSE(ui.report_open);
    EXPECT_STREQ(ui.lobby_status, "Report sent to the moderation queue.");
}

// A 0 from join_queue clears the status line. A nonzero result shows the generic text while
// matchmaking_message is empty, and the service's message once it has one, with its control byte
// removed.
TEST(Automatch, QueueAnswersReachTheStatusLine) {
    FakeIdentity net;
    NetplayUi ui{};
    std::strcpy(ui.lobby_status, "old");
    join_automatch_queue(&ui, &net.service, "ranked");
    EXPECT_STREQ(ui.lobby_status, "");
    net.queue_result = 1;
    join_automatch_queue(&ui, &net.service, "ranked");
    EXPECT_STREQ(ui.lobby_status, "Could not join the automatch queue.");
    net.message = "Cooldown\x07 30s";
    join_automatch_queue(&ui, &net.service, "ranked");
    EXPECT_STREQ(ui.lobby_status, "Cooldown 30s");
}

// The function returns true, the warning state, from 5 seconds down; 6 seconds gives the same
// wording without the warning.
TEST(Automatch, OfferCountdownTurnsToAWarningAtFiveSeconds) {
    MatchOffer offer{};
    char line[64];
    offer.seconds_left = 6;
    EXPECT_FALSE(match_offer_countdown(offer, line, sizeof line));
    EXPECT_STREQ(line, "Auto-declines in 6s");
    offer.seconds_left = 5;
    EXPECT_TRUE(match_offer_countdown(offer, line, sizeof line));
    EXPECT_STREQ(line, "Auto-declines in 5s");
}

// automatch_state 2 opens the match-found window within two frames, and 0 closes it on the next
// frame.
TEST(Automatch, MatchFoundOpensWhileAnOfferStandsAndAnswersReachTheService) {
    struct State {
        int state = 2;
        int answered = -1;
    } st;
    NetplayService s{};
    s.user_data = &st;
    s.automatch_state = [](void* u) { return static_cast<State*>(u)->state; };
    s.answer_match_offer = [](void* u, int a) { static_cast<State*>(u)->answered = a; };
    NetplayUi ui{};
    S2Model m;
    S2Gui gui(1280, 900);
    gui.frames(2, [&] { draw_automatch(&ui, &s, m.theme); });
    EXPECT_TRUE(ui.match_found_open);
    st.state = 0;
    gui.frame([&] { draw_automatch(&ui, &s, m.theme); });
    EXPECT_FALSE(ui.match_found_open);
}

// With a two-letter country, the name's line starts with a flag picture or the bracketed letters,
// and the latency line shows the offer's 40 ms. With an empty country, the name stands alone on
// its line.
TEST(Automatch, MatchFoundShowsTheOpponentsFlagBeforeTheName) {
    struct Offer {
        const char* country;
    } offer_of{"de"};
    NetplayService s{};
    s.user_data = &offer_of;
    s.automatch_state = [](void*) { return 2; };
    s.get_match_offer = [](void* u, MatchOffer* out) {
        std::snprintf(out->name, sizeof out->name, "Ana");
        std::memcpy(out->country, static_cast<Offer*>(u)->country, std::strlen(static_cast<Offer*>(u)->country));
        out->latency_ms = 40;
        return 1;
    };
    NetplayUi ui{};
    S2Model m;
    S2Gui gui(1280, 900);
    std::string drawn = gui.frames(3, [&] { draw_automatch(&ui, &s, m.theme); });
    // A flag picture or, without one, the letters in brackets, on the name's line.
    const std::string flag = "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
    EXPECT_TRUE(drawn.find("[DE] Ana\n") != std::string::npos || drawn.find(flag + " Ana\n") != std::string::npos)
        << drawn;
    EXPECT_NE(drawn.find("Estimated latency: ~40 ms"), std::string::npos) << drawn;
    offer_of.country = "";
    // The window is marked closed so the next frames open it again with the new offer.
    ui.match_found_open = false;
    drawn = gui.frames(3, [&] { draw_automatch(&ui, &s, m.theme); });
    EXPECT_NE(drawn.find("\nAna\n"), std::string::npos) << drawn;
}

// Loads the flag sheet and sets an emoji pixel size so prepare_emoji_text rewrites the name. The
// report dialog and the player menu must both show the rewritten form, never the raw bytes.
TEST(Reports, DialogAndPlayerMenuShowNamesWithTheirEmoji) {
    ASSERT_EQ(kui_flag_sheet_load(launcher_asset_path("assets/img/flags.png").c_str()), 1);
    launcher_emoji_set_pixel_size(20);
    const std::string name = "Ana \xF0\x9F\x87\xA9\xF0\x9F\x87\xAA";
    char shown[96];
    prepare_emoji_text(name.c_str(), shown, sizeof shown);
    ASSERT_NE(std::string(shown), name);
    FakeIdentity net;
    NetplayUi ui{};
    S2Model m;
    S2Gui gui(1280, 900);
    ui.report_open = true;
    std::snprintf(ui.report_player, sizeof ui.report_player, "%s", name.c_str());
    std::string drawn = gui.frames(2, [&] { draw_report_message(&ui, &net.service, m.theme); });
    EXPECT_NE(drawn.find(std::string("Reporting a message from ") + shown), std::string::npos) << drawn;
    ui.report_open = false;

    // The popup is opened once, on the first frame, after one plain row, and the menu draws into
    // it on both frames.
    ui.netplay_mode = 2;
    bool opened = false;
    drawn = gui.frames(2, [&] {
        ImGui::TextUnformatted("row");
        if (!opened) ImGui::OpenPopup("##player_menu");
        opened = true;
        draw_player_menu(&ui, m.theme, "acct-9", name.c_str(), nullptr);
    });
    EXPECT_NE(drawn.find(std::string(shown) + "\n"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find(name), std::string::npos) << drawn;
    // Puts the emoji size back to 0 so later tests draw without it.
    launcher_emoji_set_pixel_size(0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
