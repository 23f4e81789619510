// Text from peers and the lobby server: cleaned, bounded, shown as plain
// text; error codes become the player's messages; lobby mods are only
// fetched when the service checks what it downloads.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "moderation.h"
#include "netplay_service.h"
#include "s2_fixture.h"
#include "screens2.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Wraps peer_text_clean with a 300-byte output buffer. That buffer is larger than the default
// 255-byte cap, so max_bytes is the only limit being tested. The result is copied into a
// std::string.
std::string clean(const char* in, size_t max_bytes = 255) {
    char out[300];
    peer_text_clean(in, out, sizeof out, max_bytes);
    return out;
}

// A service of our own: chat lines, an error code and a mod plan.
struct FakeNet {
    // The chat lines that get_lobby_chat_line hands out by index; add_line appends to it.
    std::vector<ChatLine> lines;
    // Records every text the screen passed to send_lobby_chat, so a test can check what was sent
    // after trimming and cleaning.
    std::vector<std::string> sent;
    // Returned by the send hook: 0 makes chat_send_input succeed, and the chat test sets 1 to make
    // the send fail.
    int send_result = 0;
    std::string error;
    // Counts clear_error calls. The tests expect 1 per shown error and 0 when the code was empty.
    int cleared = 0;
    std::string match_message;
    // Returned by mod_download_verified; while it is 0, the lobby refuses every download.
    int verified = 0;
    // Counted by both download_all_mods and download_mod, so one counter shows whether any
    // download was started.
    int downloads = 0;
    int download_result = 0;
    NetplayService service{};

    // Every hook is a captureless lambda that casts user_data back to FakeNet. The object must
    // therefore stay where it was built, because a copy's service would still point at the
    // original.
    FakeNet() {
        service.user_data = this;
        // The pointer comes from error.c_str(), so it stays valid only until error is next changed
        // or cleared.
        service.last_error_code = [](void* u) { return static_cast<FakeNet*>(u)->error.c_str(); };
        service.clear_error = [](void* u) {
            static_cast<FakeNet*>(u)->error.clear();
            static_cast<FakeNet*>(u)->cleared++;
        };
        service.matchmaking_message = [](void* u) { return static_cast<FakeNet*>(u)->match_message.c_str(); };
        service.send_lobby_chat = [](void* u, const char* text) {
            static_cast<FakeNet*>(u)->sent.push_back(text);
            return static_cast<FakeNet*>(u)->send_result;
        };
        service.lobby_chat_count = [](void* u) { return int(static_cast<FakeNet*>(u)->lines.size()); };
        service.get_lobby_chat_line = [](void* u, int i, ChatLine* out) {
            auto* self = static_cast<FakeNet*>(u);
            // An index outside the stored lines returns 0 and leaves out untouched. Otherwise it
            // copies the line and returns 1.
            if (i < 0 || i >= int(self->lines.size())) return 0;
            *out = self->lines[size_t(i)];
            return 1;
        };
        service.mod_download_verified = [](void* u) { return static_cast<FakeNet*>(u)->verified; };
        service.download_all_mods = [](void* u) {
            static_cast<FakeNet*>(u)->downloads++;
            return static_cast<FakeNet*>(u)->download_result;
        };
        service.download_mod = [](void* u, const char*) {
            static_cast<FakeNet*>(u)->downloads++;
            return static_cast<FakeNet*>(u)->download_result;
        };
    }
    ChatChannel channel() {
        // Passes this as the user pointer with the three chat hooks, matching what the service
        // hooks expect in user_data.
        return ChatChannel{this, service.send_lobby_chat, service.lobby_chat_count, service.get_lobby_chat_line};
    }
    void add_line(const char* name, const char* text, const char* account, bool self, int seq) {
        ChatLine l;
        // Zeroing first and copying at most one byte less than each field keeps every string
        // terminated, even when the input is longer than the field.
        std::memset(&l, 0, sizeof l);
        std::strncpy(l.name, name, sizeof l.name - 1);
        std::strncpy(l.text, text, sizeof l.text - 1);
        std::strncpy(l.account_id, account, sizeof l.account_id - 1);
        l.is_self = self;
        l.sequence = seq;
        lines.push_back(l);
    }
};

}  // namespace

TEST(PeerText, RemovesControlsAndReorderingMarks) {
    struct Case {
        const char* in;
        std::string want;
    } cases[] = {
        {"plain name", "plain name"},
        {"bell\a and esc\x1b[31mred", "bell and esc[31mred"},
        {"two\nlines\tand\rtab", "two lines and tab"},
        {"del\x7f", "del"},
        {"c1\xc2\x85" "next", "c1next"},
        {"rtl\xe2\x80\xae" "evil", "rtlevil"},
        {"iso\xe2\x81\xa6" "x", "isox"},
        {"broken\xff\xfe" "utf8\xc3", "brokenutf8"},
        {"overlong\xc0\xaf", "overlong"},
        {"emoji \xf0\x9f\x98\x80 ok", "emoji \xf0\x9f\x98\x80 ok"},
        {"caf\xc3\xa9", "caf\xc3\xa9"},
        {"%s%n%x", "%s%n%x"},
    };
    // Escape and control bytes, reordering marks, invalid or overlong UTF-8, and a cut-off final
    // sequence are dropped. Newlines, tabs and carriage returns become spaces. Printable text
    // after an escape, valid letters, emoji and format specifiers stay unchanged. Each input is
    // streamed so a failure names its case.
    for (const Case& c : cases) EXPECT_EQ(clean(c.in), c.want) << c.in;
    // A null input gives an empty string.
    EXPECT_EQ(clean(nullptr), "");
}

TEST(PeerText, IsBoundedWithoutCuttingACharacter) {
    std::string long_name(300, 'x');
    // A 300-byte name is cut to exactly PEER_NAME_MAX bytes.
    EXPECT_EQ(clean(long_name.c_str(), PEER_NAME_MAX).size(), PEER_NAME_MAX);
    // 62 ASCII bytes and a two-byte letter: the letter does not fit in 63.
    std::string edge = std::string(62, 'a') + "\xc3\xa9";
    EXPECT_EQ(clean(edge.c_str(), PEER_NAME_MAX), std::string(62, 'a'));
    char tiny[4];
    // The output buffer beats max_bytes here: 4 bytes hold "abc" and a terminator, and the return
    // value is the 3 bytes written.
    EXPECT_EQ(peer_text_clean("abcdef", tiny, sizeof tiny, 100), 3u);
    EXPECT_STREQ(tiny, "abc");
}

TEST(LobbyErrors, CodesBecomeMessagesAndAreClearedOnce) {
    struct Case {
        const char* code;
        const char* status;
    } cases[] = {
        {"need_players", "Need two players before starting."},
        {"not_host", "Only the host can start the match."},
        {"game_mismatch", "This lobby is for a different game."},
        {"weird_code", "Lobby error: weird_code"},
        {"evil\x1b[2J%n", "Lobby error: evil[2J%n"},
    };
    // Each case gets a fresh FakeNet and NetplayUi, so cleared must be exactly 1 per shown error.
    // Known codes become fixed sentences. Unknown codes are cleaned of control bytes and prefixed
    // with "Lobby error: ".
    for (const Case& c : cases) {
        FakeNet net;
        NetplayUi ui{};
        net.error = c.code;
        show_lobby_error(&ui, &net.service);
        EXPECT_STREQ(ui.lobby_status, c.status) << c.code;
        EXPECT_EQ(net.cleared, 1);
    }
}

TEST(LobbyErrors, NameAndLobbyRejectionsReopenTheirDialogs) {
    FakeNet net;
    NetplayUi ui{};
    std::strcpy(ui.player_name, "Taken");
    std::strcpy(ui.lobby_status, "kept");
    net.error = "name_rejected";
    // A rejected name empties player_name, reopens the name dialog with an error message and
    // leaves lobby_status as it was.
    show_lobby_error(&ui, &net.service);
    EXPECT_STREQ(ui.player_name, "");
    EXPECT_TRUE(ui.name_dialog_open);
    EXPECT_TRUE(ui.name_prompted);
    EXPECT_STREQ(ui.name_error, "That name can't be used. Please pick another one.");
    EXPECT_STREQ(ui.lobby_status, "kept");
    net.error = "lobby_name_rejected";
    // The same ui is reused: a rejected lobby name opens the host dialog and still does not touch
    // the status.
    show_lobby_error(&ui, &net.service);
    EXPECT_TRUE(ui.host_dialog_open);
    EXPECT_STREQ(ui.lobby_status, "kept");
}

TEST(LobbyErrors, EmptyCodeChangesNothingAndLongCodesAreCut) {
    FakeNet net;
    NetplayUi ui{};
    // With an empty code nothing changes, and clear_error is not even called.
    show_lobby_error(&ui, &net.service);
    EXPECT_EQ(net.cleared, 0);
    EXPECT_STREQ(ui.lobby_status, "");
    net.error = "cooldown";
    show_lobby_error(&ui, &net.service);
    EXPECT_STREQ(ui.lobby_status, "Matchmaking: Cooldown For Declining");
    net.error = std::string(400, 'z');
    show_lobby_error(&ui, &net.service);
    // A 400-byte code still yields a status of only 159 bytes.
    EXPECT_EQ(std::strlen(ui.lobby_status), 159u);
}

TEST(LobbyChat, BlankLinesStayAndSentLinesAreTrimmedAndCleaned) {
    FakeNet net;
    NetplayUi ui{};
    ChatState st{};
    std::strcpy(st.input, "   ");
    // Input that is only spaces sends nothing, returns false and keeps the input.
    EXPECT_FALSE(chat_send_input(&ui, net.channel(), "Lobby chat is not available right now.", &st));
    EXPECT_TRUE(net.sent.empty());
    EXPECT_STREQ(st.input, "   ");
    std::strcpy(st.input, "  hi\x1b there  ");
    // The outer spaces are trimmed and the escape byte is dropped before sending. A successful
    // send clears the input.
    EXPECT_TRUE(chat_send_input(&ui, net.channel(), "Lobby chat is not available right now.", &st));
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0], "hi there");
    EXPECT_STREQ(st.input, "");
    net.send_result = 1;
    std::strcpy(st.input, "again");
    // A nonzero send result puts the given unavailable message in the status and keeps the input,
    // so the player can try again.
    EXPECT_FALSE(chat_send_input(&ui, net.channel(), "Lobby chat is not available right now.", &st));
    EXPECT_STREQ(ui.lobby_status, "Lobby chat is not available right now.");
    EXPECT_STREQ(st.input, "again");
}

TEST(LobbyChat, PeerLinesAreDrawnAsPlainCleanTextAndIgnoredAccountsHidden) {
    std::string dir = s2_temp_dir();
    // Ignores acct-ignored in a fresh temp directory; the last line of the test sets the flag back
    // to 0.
    moderation_load(dir.c_str());
    moderation_set("acct-ignored", "Pest", 1);
    FakeNet net;
    net.add_line("Friend%s%n", "hello %x%x%n\x1b[2J", "acct-friend", false, 1);
    net.add_line("Pest", "spam", "acct-ignored", false, 2);
    net.add_line("Me", "mine", "acct-ignored", true, 3);   // own lines always show
    // A name without its terminator: only the field's bytes are used.
    ChatLine raw;
    // Filling with 'N' leaves no terminator anywhere. account_id and text then get one, but name
    // does not, so drawing must stop at the field's end: 63 N's appear and 64 do not.
    std::memset(&raw, 'N', sizeof raw);
    raw.is_self = 0;
    raw.is_system = 0;
    std::memcpy(raw.account_id, "acct-x", 7);
    raw.text[0] = 'T';
    raw.text[1] = '\0';
    raw.sequence = 4;
    net.lines.push_back(raw);
    NetplayUi ui{};
    ChatState st{};
    S2Gui gui(1280, 900);
    S2Model m;
    // frame returns the text drawn during that frame, which the checks below search.
    std::string drawn = gui.frame([&] {
        draw_chat(&ui, m.theme, net.channel(), "lobby_chat", "LOBBY CHAT", "Nobody has said anything yet.",
                  "Message the lobby…", "Lobby chat is not available right now.", &st);
    });
    EXPECT_NE(drawn.find("Friend%s%n"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("hello %x%x%n[2J"), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find('\x1b'), std::string::npos);
    EXPECT_EQ(drawn.find("spam"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("mine"), std::string::npos) << drawn;
    EXPECT_NE(drawn.find(std::string(63, 'N')), std::string::npos) << drawn;
    EXPECT_EQ(drawn.find(std::string(64, 'N')), std::string::npos);
    // After drawing, last_sequence holds the sequence of the last line read, 4.
    EXPECT_EQ(st.last_sequence, 4);
    moderation_set("acct-ignored", "", 0);
}

TEST(LobbyMods, DownloadsAreRefusedWithoutAnIntegrityCheck) {
    FakeNet net;
    char msg[256];
    // While verified is 0, neither the all-mods nor the single-mod download reaches the service,
    // and the message says the mods cannot be checked.
    EXPECT_FALSE(lobby_downloads_allowed(&net.service));
    lobby_download(&net.service, nullptr, nullptr, msg, sizeof msg);
    EXPECT_EQ(net.downloads, 0);
    EXPECT_NE(std::string(msg).find("cannot check them"), std::string::npos) << msg;
    lobby_download(&net.service, "pkg", "Pkg", msg, sizeof msg);
    EXPECT_EQ(net.downloads, 0);

    net.verified = 1;
    EXPECT_TRUE(lobby_downloads_allowed(&net.service));
    // Once verified, a download is started, and a result of 0 leaves msg empty.
    lobby_download(&net.service, nullptr, nullptr, msg, sizeof msg);
    EXPECT_EQ(net.downloads, 1);
    EXPECT_STREQ(msg, "");
    net.download_result = -2;
    // A result of -2 names the package in the message, with the escape byte removed from its
    // title.
    lobby_download(&net.service, "pkg", "Pkg\x1b", msg, sizeof msg);
    EXPECT_STREQ(msg, "Already downloading — let it finish, then get Pkg.");
    net.service.download_all_mods = nullptr;
    // With no download_all_mods hook, the message asks the player to leave and re-join or install
    // the mods themselves.
    lobby_download(&net.service, nullptr, nullptr, msg, sizeof msg);
    EXPECT_STREQ(msg, "The download did not start. Leave and re-join to be offered these mods, or install them "
                      "yourself.");
}

}  // namespace VXM_TEST_FILE
}  // namespace
