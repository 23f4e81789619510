// The network-play pieces over a service of our own: emoji typed into the
// chat, the players-online panel, the room's seat rows, notes and seat-swap
// requests, the room settings' connection type and multitap row, the host
// dialog's lobby type and address, the play-mode sign-in wait, the screens
// in the launcher frame, and the assist-tools and online-name settings.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <unistd.h>

#include <climits>
#include <memory>
#include <cstring>
#include <string>
#include <vector>

#include "launcher_screens.h"
#include "moderation.h"
#include "netplay_service.h"
#include "s2_fixture.h"
#include "screen_pages.h"
#include "screens2.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// Tests for the launcher's network-play screens, run through headless frames from S2Gui. Most
// tests build a FakeService, whose NetplayService callbacks read and record its plain fields. They
// then set those fields, call a draw function for one or more frames, and check the returned text,
// the callbacks recorded or the NetplayUi state left behind. Where a test needs callbacks
// FakeService leaves empty, it adds them to net.service or builds its own NetplayService or
// ModsService. The emoji tests use glyph_of and restored to go from UTF-8 emoji to the launcher's
// glyph code points and back.
const char* const kGrin = "\xF0\x9F\x98\x80";    // U+1F600
const char* const kHeart = "\xE2\x9D\xA4\xEF\xB8\x8F";   // U+2764 U+FE0F

// Substring test behind every drawn-text check; an empty part always matches, because find("")
// returns 0.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The glyph code point the launcher gives an emoji, as UTF-8.
std::string glyph_of(const char* emoji) {
    // The buffer size is passed, so prepare_emoji_input_text is bounded to 64 bytes here.
    char out[64];
    prepare_emoji_input_text(emoji, out, sizeof out);
    return out;
}

std::string restored(const std::string& text) {
    // No size is passed to restore_emoji_text, so this 1024-byte buffer relies on its cap, checked
    // at the end of the first emoji test: at most 1023 bytes plus the terminator.
    char out[1024];
    restore_emoji_text(text.c_str(), out);
    return out;
}

// A whole network-play service: lobby server, room, chat and sign-in.
struct FakeService {
    std::vector<OnlinePlayer> players;
    std::vector<LobbyMember> members;
    // Defaults describe a guest who is already in a two-seat lobby with no console link, kind 0
    // and no spectator seats.
    int in_lobby = 1, host = 0, max_players = 2, kind = 0, link = 0;
    int spectator_seats = 0, capacity = 0, first_spectator = 0;
    // swap_state is what swap_request_state reports. swap_cleared counts calls to
    // clear_swap_state.
    int swap_state = 0, swap_cleared = 0;
    std::string swap_name;
    int swap_slot = -1;
    std::vector<int> answers;
    std::vector<std::string> sent;
    int sign_in = 0;
    std::string sign_in_error, signed_in_name;
    std::vector<std::pair<int, std::string>> types;
    int type = 0;
    // Every value passed to set_connection_type, set_multitap_analog and set_lobby_kind, in call
    // order.
    std::vector<int> type_sets, multitap_sets, kind_sets;
    int spectators = 0;
    // Callbacks this constructor leaves unset, such as kick_member, move_member, request_swap and
    // multitap_analog, stay empty. Tests set them when they need them.
    NetplayService service{};

    FakeService() {
        // Each capture-free lambda gets its FakeService back through user_data. A copied or moved
        // FakeService would keep pointing its callbacks at the original object.
        service.user_data = this;
        service.is_connected = [](void*) { return 1; };
        service.online_player_count = [](void* u) { return int(self(u)->players.size()); };
        service.get_online_player = [](void* u, int i, OnlinePlayer* out) {
            // An index outside the list returns 0 and leaves *out untouched; a valid one copies
            // the player and returns 1. get_member and connection_type_label follow the same rule.
            if (i < 0 || i >= int(self(u)->players.size())) return 0;
            *out = self(u)->players[size_t(i)];
            return 1;
        };
        service.in_lobby = [](void* u) { return self(u)->in_lobby; };
        service.is_host = [](void* u) { return self(u)->host; };
        service.lobby_max_players = [](void* u) { return self(u)->max_players; };
        service.lobby_kind = [](void* u) { return self(u)->kind; };
        service.console_link_available = [](void* u) { return self(u)->link; };
        service.set_lobby_kind = [](void* u, int k) {
            self(u)->kind = k;
            self(u)->kind_sets.push_back(k);
        };
        service.has_spectator_seats = [](void* u) { return self(u)->spectator_seats; };
        service.spectator_capacity = [](void* u) { return self(u)->capacity; };
        // The slot argument is ignored; every test sets one first spectator slot, which is 8.
        service.first_spectator_slot = [](void* u, int) { return self(u)->first_spectator; };
        service.member_count = [](void* u) { return int(self(u)->members.size()); };
        service.get_member = [](void* u, int i, LobbyMember* out) {
            if (i < 0 || i >= int(self(u)->members.size())) return 0;
            *out = self(u)->members[size_t(i)];
            return 1;
        };
        service.swap_request_state = [](void* u) { return self(u)->swap_state; };
        service.clear_swap_state = [](void* u) {
            // Zeroes the state and counts the call, so a test can check that the room cleared a
            // finished swap.
            self(u)->swap_state = 0;
            self(u)->swap_cleared++;
        };
        service.pending_swap_request = [](void* u, char* name, int size, int* slot) {
            // An empty swap_name means no request is pending. snprintf cuts a longer name to the
            // caller's size.
            if (self(u)->swap_name.empty()) return 0;
            std::snprintf(name, size_t(size), "%s", self(u)->swap_name.c_str());
            *slot = self(u)->swap_slot;
            return 1;
        };
        service.answer_swap_request = [](void* u, int accept) {
            self(u)->answers.push_back(accept);
            // Answering clears the pending name, so each request is answered at most once unless
            // the test posts a new one.
            self(u)->swap_name.clear();
        };
        service.send_lobby_chat = [](void* u, const char* text) {
            self(u)->sent.push_back(text);
            // Records the line and returns 0. The chat history callbacks below report no lines.
            return 0;
        };
        service.lobby_chat_count = [](void*) { return 0; };
        service.get_lobby_chat_line = [](void*, int, ChatLine*) { return 0; };
        service.sign_in_state = [](void* u) { return self(u)->sign_in; };
        service.sign_in_offered = [](void*) { return 1; };
        service.start_sign_in = [](void*) { return 0; };
        service.sign_in_error = [](void* u) { return self(u)->sign_in_error.c_str(); };
        service.signed_in_name = [](void* u) { return self(u)->signed_in_name.c_str(); };
        service.connection_type_count = [](void* u) { return int(self(u)->types.size()); };
        service.connection_type_label = [](void* u, int i, int* id) -> const char* {
            // The returned label points into types, so it stays valid only while that vector is
            // unchanged.
            if (i < 0 || i >= int(self(u)->types.size())) return nullptr;
            *id = self(u)->types[size_t(i)].first;
            return self(u)->types[size_t(i)].second.c_str();
        };
        service.connection_type = [](void* u) { return self(u)->type; };
        // Records the id without changing type. Tests therefore check type_sets, not type.
        service.set_connection_type = [](void* u, int id) { self(u)->type_sets.push_back(id); };
        service.set_multitap_analog = [](void* u, int on) { self(u)->multitap_sets.push_back(on); };
        service.spectators_allowed = [](void* u) { return self(u)->spectators; };
        service.set_spectators_allowed = [](void* u, int on) { self(u)->spectators = on; };
    }
    static FakeService* self(void* u) { return static_cast<FakeService*>(u); }

    // Zeroing first, then strncpy with size - 1, keeps each copied string terminated even when it
    // is cut. By default the player is not in a lobby, not hosting, and has an empty lobby name.
    void add_player(const char* name, const char* account, bool is_self, int in_lobby = 0, int hosting = 0,
                    const char* lobby = "") {
        OnlinePlayer p;
        std::memset(&p, 0, sizeof p);
        std::strncpy(p.name, name, sizeof p.name - 1);
        std::strncpy(p.account_id, account, sizeof p.account_id - 1);
        std::strncpy(p.lobby_name, lobby, sizeof p.lobby_name - 1);
        p.is_self = is_self;
        p.in_lobby = in_lobby;
        p.hosting = hosting;
        players.push_back(p);
    }
    // Returns a reference into members. It is good only until the next push_back, which may
    // reallocate, so callers finish editing it before adding another member or else go through
    // members[i]. Every member gets latency_ms 40.
    LobbyMember& add_member(int slot, const char* name, bool is_self, bool is_host = false, bool spectator = false) {
        LobbyMember m;
        std::memset(&m, 0, sizeof m);
        m.slot = slot;
        std::strncpy(m.name, name, sizeof m.name - 1);
        m.is_self = is_self;
        m.is_host = is_host;
        m.is_spectator = spectator;
        m.latency_ms = 40;
        members.push_back(m);
        return members.back();
    }
};

}  // namespace

// ---------------------------------------------------------------------------
// Emoji typed into a chat input.

TEST(ChatEmoji, GlyphCodePointsGoBackToTheirEmojiAndOtherTextStays) {
    std::string grin = glyph_of(kGrin);
    // A three-byte UTF-8 sequence, unlike the four-byte emoji it stands for.
    ASSERT_EQ(grin.size(), 3u);   // a private-use code point of the 16-bit font
    EXPECT_NE(grin, kGrin);
    std::string heart = glyph_of(kHeart);
    // Both glyphs are restored in place while the text around them is copied unchanged. The heart
    // comes back with its U+FE0F selector too.
    EXPECT_EQ(restored("hi " + grin + " and " + heart + "!"), std::string("hi ") + kGrin + " and " + kHeart + "!");
    // Code points of the private-use area that no emoji owns are copied.
    const char* unused = "\xEF\xA3\xBF";   // U+F8FF
    EXPECT_EQ(restored(std::string("a") + unused), std::string("a") + unused);
    // A cut sequence and plain text pass through byte by byte.
    EXPECT_EQ(restored("x\xEE"), "x\xEE");
    EXPECT_EQ(restored(""), "");
    // The output holds at most 1023 bytes and ends on a whole emoji.
    std::string many;
    // 400 glyphs of 3 bytes give 1200 bytes of input. Restored at 4 bytes each that would be 1600
    // bytes, so the cap cuts it. Since only whole emoji are written, the output is a multiple of
    // 4, at most 1020 bytes, which is 255 emoji.
    for (int i = 0; i < 400; ++i) many += grin;
    std::string out = restored(many);
    EXPECT_LE(out.size(), 1023u);
    EXPECT_EQ(out.size() % 4, 0u);
}

// Each case types an emoji and places the cursor right after it, as InputText would for an edit
// event. The callback must swap in the glyph and pull the cursor back by the bytes saved. For "hi
// " plus the grin, the cursor goes from 3 + 4 = 7 to 3 + 3 = 6.
TEST(ChatEmoji, EditConvertsTheBufferAndKeepsTheCursorAfterTheTypedEmoji) {
    struct Case {
        std::string before, typed, after;
    } cases[] = {
        {"hi ", kGrin, " there"},   // typed in the middle
        {"", kGrin, ""},
        {"ab", kHeart, "c"},
        {"x" + glyph_of(kGrin), kHeart, ""},   // earlier glyphs stay as they are
    };
    for (const Case& c : cases) {
        char buf[256];
        std::string text = c.before + c.typed + c.after;
        std::snprintf(buf, sizeof buf, "%s", text.c_str());
        // Only the fields the edit callback reads are filled in; the selection is collapsed onto
        // the cursor.
        ImGuiInputTextCallbackData data;
        data.EventFlag = ImGuiInputTextFlags_CallbackEdit;
        data.Buf = buf;
        data.BufSize = int(sizeof buf);
        data.BufTextLen = int(text.size());
        data.CursorPos = int(c.before.size() + c.typed.size());
        data.SelectionStart = data.SelectionEnd = data.CursorPos;
        EXPECT_EQ(emoji_input_callback(&data), 0);
        std::string want = c.before + glyph_of(c.typed.c_str()) + c.after;
        EXPECT_STREQ(buf, want.c_str()) << c.before;
        EXPECT_EQ(data.CursorPos, int(c.before.size() + glyph_of(c.typed.c_str()).size())) << c.before;
        // The selection is collapsed to the new cursor as well, so no stale range spans the
        // replaced bytes.
        EXPECT_EQ(data.SelectionStart, data.CursorPos);
        EXPECT_EQ(data.SelectionEnd, data.CursorPos);
    }
    // Text without emoji is left alone.
    char plain[32] = "plain";
    ImGuiInputTextCallbackData data;
    data.EventFlag = ImGuiInputTextFlags_CallbackEdit;
    data.Buf = plain;
    data.BufSize = int(sizeof plain);
    data.BufTextLen = 5;
    data.CursorPos = 2;
    // Calls emoji_input_edit directly. With nothing to convert, the text and cursor stay put and
    // BufDirty stays false, so InputText has nothing to reread.
    emoji_input_edit(&data);
    EXPECT_STREQ(plain, "plain");
    EXPECT_EQ(data.CursorPos, 2);
    EXPECT_FALSE(data.BufDirty);
}

TEST(ChatEmoji, TypedTextAndSentLinesCarryTheEmojiThemselves) {
    // What the window hands to a focused chat input.
    char typed[32];
    std::snprintf(typed, sizeof typed, "%s!", kGrin);
    // The conversion runs in place within the 32-byte buffer; the "!" after the emoji keeps its
    // place.
    emoji_text_input_convert(typed, sizeof typed);
    EXPECT_EQ(std::string(typed), glyph_of(kGrin) + "!");

    // A line with glyphs leaves as UTF-8 emoji.
    FakeService net;
    // The channel routes sending and reading through the fake's lobby callbacks, with net as their
    // user data.
    ChatChannel ch{&net, net.service.send_lobby_chat, net.service.lobby_chat_count, net.service.get_lobby_chat_line};
    NetplayUi ui{};
    ChatState st{};
    // Padding spaces around the text check that the sent line is trimmed. The glyph is restored to
    // the real emoji before send_lobby_chat sees it, and the input is emptied after sending.
    std::snprintf(st.input, sizeof st.input, "  gg %s  ", glyph_of(kGrin).c_str());
    EXPECT_TRUE(chat_send_input(&ui, ch, "failed", &st));
    ASSERT_EQ(net.sent.size(), 1u);
    EXPECT_EQ(net.sent[0], std::string("gg ") + kGrin);
    EXPECT_STREQ(st.input, "");
}

TEST(ChatEmoji, TypingIntoTheChatInputTurnsEmojiIntoGlyphs) {
    FakeService net;
    ChatChannel ch{&net, net.service.send_lobby_chat, net.service.lobby_chat_count, net.service.get_lobby_chat_line};
    NetplayUi ui{};
    ChatState st{};
    // refocus is set so the chat input holds keyboard focus when the queued characters arrive in
    // the later frames.
    st.refocus = true;
    S2Gui gui(1280, 900);
    S2Model m;
    auto draw = [&] { draw_chat(&ui, m.theme, ch, "lobby_chat", "CHAT", "empty", "hint", "failed", &st); };
    gui.frames(2, draw);
    // Characters queued on ImGui's IO are taken in by the next frames. The heart must reach the
    // buffer as its glyph, while "ok " stays plain.
    ImGui::GetIO().AddInputCharactersUTF8("ok ");
    ImGui::GetIO().AddInputCharactersUTF8(kHeart);
    gui.frames(2, draw);
    EXPECT_EQ(std::string(st.input), "ok " + glyph_of(kHeart));
}

// ---------------------------------------------------------------------------
// The players-online panel of the lobby list.

TEST(LobbyList, PlayersOnlinePanelSkipsBlockedMarksIgnoredAndSaysWhereEachIs) {
    std::string dir = s2_temp_dir();
    // Moderation state is loaded from a fresh temporary directory. Level 2 hides an account from
    // the panel and level 1 keeps it with an "(ignored)" mark.
    moderation_load(dir.c_str());
    moderation_set("acct-blocked", "Troll", 2);
    moderation_set("acct-ignored", "Pest", 1);
    FakeService net;
    // The escape byte in the name is dropped when drawn, while the visible "[1m" stays.
    net.add_player("Me\x1b[1m", "acct-me", true);
    net.add_player("Troll", "acct-blocked", false);
    // Pest is in a lobby without hosting, so it reads "In lobby". Hoster is hosting, and "Me", in
    // no lobby, reads "Browsing".
    net.add_player("Pest", "acct-ignored", false, 1, 0, "Pest's room");
    net.add_player("Hoster", "acct-h", false, 1, 1, "Big room");
    NetplayUi ui{};
    ui.netplay_mode = 2;
    ui.settings_read = true;
    ui.name_prompted = true;
    S2Model m;
    m->lobby_connect_started = true;
    S2Gui gui(1280, 900);
    std::string drawn = gui.frames(2, [&] { draw_lobby_list(m.get(), &ui, &net.service, m.theme); });
    EXPECT_TRUE(has(drawn, "PLAYERS ONLINE")) << drawn;
    EXPECT_TRUE(has(drawn, "Me[1m")) << drawn;
    EXPECT_FALSE(has(drawn, "\x1b"));
    EXPECT_TRUE(has(drawn, "(you)"));
    EXPECT_FALSE(has(drawn, "Troll"));
    EXPECT_TRUE(has(drawn, "Pest"));
    EXPECT_TRUE(has(drawn, "(ignored)"));
    EXPECT_TRUE(has(drawn, "In lobby"));
    EXPECT_TRUE(has(drawn, "Hosting"));
    EXPECT_TRUE(has(drawn, "Browsing"));

    // LAN mode, or a window narrower than 880, has no panel.
    ui.netplay_mode = 1;
    EXPECT_FALSE(has(gui.frame([&] { draw_lobby_list(m.get(), &ui, &net.service, m.theme); }), "PLAYERS ONLINE"));
    ui.netplay_mode = 2;
    // 860 is below the 880 width the panel needs; the size is put back right after.
    ImGui::GetIO().DisplaySize = ImVec2(860, 900);
    EXPECT_FALSE(has(gui.frames(2, [&] { draw_lobby_list(m.get(), &ui, &net.service, m.theme); }), "PLAYERS ONLINE"));
    ImGui::GetIO().DisplaySize = ImVec2(1280, 900);

    // With no players at all, not even the viewer, the panel shows its empty message.
    net.players.clear();
    drawn = gui.frame([&] { draw_lobby_list(m.get(), &ui, &net.service, m.theme); });
    EXPECT_TRUE(has(drawn, "Nobody else is online for this game.")) << drawn;
    // These free functions keep state outside this test, so both accounts are reset to level 0 for
    // the tests that follow.
    moderation_set("acct-blocked", "", 0);
    moderation_set("acct-ignored", "", 0);
}

// ---------------------------------------------------------------------------
// The lobby room.

TEST(LobbyRoom, KickAndDragFollowTheViewerAndTheServicesOperations) {
    FakeService net;
    NetplayService none{};
    LobbyMember guest{}, host{}, me{};
    host.is_host = 1;
    me.is_self = 1;
    struct Case {
        NetplayService* service;
        bool occupied;
        const LobbyMember* member;
        bool spectators, viewer_host;
        const char* refusal;
    } kicks[] = {
        {&net.service, false, &guest, false, true, "Open slot"},
        {&net.service, false, &guest, true, true, "Open seat"},
        {&net.service, true, &guest, false, false, "Only the host can kick"},
        {&net.service, true, &host, false, true, "Cannot kick the host"},
        {&none, true, &guest, false, true, "Kick unavailable"},
    };
    for (const Case& c : kicks)
        EXPECT_STREQ(seat_kick_refusal(c.service, c.occupied, *c.member, c.spectators, c.viewer_host), c.refusal);
    // Once kick_member exists, a host kicking an occupied guest seat gets no refusal: nullptr
    // means the kick is offered.
    net.service.kick_member = [](void*, int) { return 0; };
    EXPECT_EQ(seat_kick_refusal(&net.service, true, guest, false, true), nullptr);

    // A host viewer can drag another member's row only with move_member. A non-host viewer, or an
    // empty seat, cannot.
    EXPECT_FALSE(seat_row_draggable(&net.service, true, guest, true));   // no move operation
    net.service.move_member = [](void*, int, int) { return 0; };
    EXPECT_TRUE(seat_row_draggable(&net.service, true, guest, true));
    EXPECT_FALSE(seat_row_draggable(&net.service, true, guest, false));
    EXPECT_FALSE(seat_row_draggable(&net.service, false, guest, true));
    // A non-host viewer may drag their own row only when request_swap exists, even on a service
    // without move_member.
    EXPECT_FALSE(seat_row_draggable(&none, true, me, false));
    none.request_swap = [](void*, int) { return 0; };
    EXPECT_TRUE(seat_row_draggable(&none, true, me, false));
}

TEST(LobbyRoom, SwapRequestOpensTheDialogAndKeepingTheSeatDeclinesTheNextOnes) {
    FakeService net;
    net.max_players = 4;
    net.add_member(0, "Me", true, true);
    net.add_member(1, "Bob\x1b", false);
    // The request names Bob in slot 1, which the dialog shows as P2 (slot + 1), with the escape
    // byte dropped.
    net.swap_name = "Bob\x1b";
    net.swap_slot = 1;
    NetplayUi ui{};
    S2Model m;
    S2Gui gui(1280, 900);
    auto draw = [&] { return gui.frame([&] { draw_lobby_room(m.get(), &ui, &net.service, m.theme); }); };
    // Two draws: the checks read the text of the second frame.
    draw();
    std::string drawn = draw();
    EXPECT_TRUE(has(drawn, "Bob wants to swap seats with you.")) << drawn;
    EXPECT_TRUE(has(drawn, "They are in P2; you would move there.")) << drawn;
    EXPECT_TRUE(net.answers.empty());

    // "Keep my seat": declined, and for 30 s further requests are declined unseen.
    double now = ImGui::GetTime();
    // Declining with "Keep my seat" answers 0 and sets swap_decline_until to now + 30 seconds.
    room_answer_swap(&ui, &net.service, false, now);
    ASSERT_EQ(net.answers.size(), 1u);
    EXPECT_EQ(net.answers[0], 0);
    EXPECT_NEAR(ui.swap_decline_until, now + 30.0, 1e-6);
    draw();
    net.swap_name = "Carol";
    net.swap_slot = 5;
    // A new request inside the window gets answer 0 without the dialog, and the note says so. The
    // window keeps its original end.
    drawn = draw();
    EXPECT_FALSE(has(drawn, "Carol")) << drawn;
    EXPECT_TRUE(has(drawn, "Declining seat requests for another 30 s.")) << drawn;
    ASSERT_EQ(net.answers.size(), 2u);
    EXPECT_EQ(net.answers[1], 0);
    EXPECT_NEAR(ui.swap_decline_until, now + 30.0, 1e-6);   // the window is not stretched

    // After the window a spectator's request names the spectator seat.
    ui.swap_decline_until = 0;
    net.spectator_seats = 1;
    net.capacity = 2;
    net.first_spectator = 8;
    net.swap_name = "Dan";
    // Slot 9 with first spectator slot 8 is spectator seat 9 - 8 + 1 = 2, drawn as "S2".
    net.swap_slot = 9;
    draw();
    drawn = draw();
    EXPECT_TRUE(has(drawn, "They are watching from S2; you would move there and they would take your seat.")) << drawn;
    // Accepting answers 1 and keeps the decline window at 0.
    room_answer_swap(&ui, &net.service, true, ImGui::GetTime());
    EXPECT_EQ(net.answers.back(), 1);
    EXPECT_EQ(ui.swap_decline_until, 0);
}

TEST(LobbyRoom, OwnSwapRequestStatesAndTheHostsDragHint) {
    FakeService net;
    net.add_member(0, "Me", true, true);
    net.host = 1;
    NetplayUi ui{};
    S2Model m;
    S2Gui gui(1280, 900);
    auto draw = [&] { return gui.frames(2, [&] { draw_lobby_room(m.get(), &ui, &net.service, m.theme); }); };
    // State 1 is the viewer's own request still pending, and -1 is a refusal, which stays on
    // screen without clear_swap_state being called.
    net.swap_state = 1;
    EXPECT_TRUE(has(draw(), "Waiting for the other player to accept the seat swap…"));
    net.swap_state = -1;
    std::string drawn = draw();
    EXPECT_TRUE(has(drawn, "That player kept their seat.")) << drawn;
    EXPECT_EQ(net.swap_cleared, 0);
    // State 2 is cleared by the room. The fake zeroes swap_state and counts the clear.
    net.swap_state = 2;
    draw();
    EXPECT_GE(net.swap_cleared, 1);
    EXPECT_EQ(net.swap_state, 0);
    // The hint needs an operation to act on.
    EXPECT_FALSE(has(draw(), "Drag a row to move a player"));
    net.service.move_member = [](void*, int, int) { return 0; };
    EXPECT_TRUE(has(draw(), "Drag a row to move a player to another seat."));
    net.spectator_seats = 1;
    net.capacity = 2;
    net.first_spectator = 8;
    EXPECT_TRUE(has(draw(), "drag between the tables to move somebody in or out of play."));
}

TEST(LobbyRoom, LinkedConsolesGetTwoTablesAndTheEmptyConsoleNote) {
    FakeService net;
    net.max_players = 4;
    // Linked consoles with four seats draw two tables, slots 0–1 for console A and 2–3 for console
    // B. Slot 3 draws as P4 even while empty.
    net.link = 1;
    net.add_member(0, "Ann", true, true);
    net.add_member(1, "Ben", false);
    NetplayUi ui{};
    S2Model m;
    S2Gui gui(1280, 900);
    auto draw = [&] { return gui.frames(2, [&] { draw_lobby_room(m.get(), &ui, &net.service, m.theme); }); };
    std::string drawn = draw();
    EXPECT_TRUE(has(drawn, "PSX-Link lobby")) << drawn;
    EXPECT_TRUE(has(drawn, "Console A — Players 1 & 2"));
    EXPECT_TRUE(has(drawn, "Console B — Players 3 & 4"));
    EXPECT_TRUE(has(drawn, "P4"));
    // The note shows only while console B has nobody seated; adding Dee at slot 3 removes it.
    EXPECT_TRUE(has(drawn, "Console B is empty — the match will start as a standard 2-player race."));
    net.add_member(3, "Dee", false);
    EXPECT_FALSE(has(draw(), "Console B is empty"));

    // Without the link the same room is one table, and a host in the
    // spectator table is explained.
    net.link = 0;
    net.spectator_seats = 1;
    net.capacity = 1;
    net.first_spectator = 8;
    // The host's member is moved into spectator slot 8. A guest viewer gets the general note, and
    // a host viewer, after net.host = 1, the personal one.
    net.members[0].slot = 8;
    net.members[0].is_spectator = 1;
    drawn = draw();
    EXPECT_FALSE(has(drawn, "PSX-Link"));
    EXPECT_TRUE(has(drawn, "The host is spectating and still runs the match.")) << drawn;
    net.host = 1;
    EXPECT_TRUE(has(draw(), "You are hosting from the spectator table"));
}

TEST(LobbySettings, ConnectionTypeAndMultitapReachTheService) {
    FakeService net;
    // Ids 3 and 7 are not the list's indices, so the shown label must be looked up by id. The
    // escape byte in "Direct" is dropped.
    net.types = {{3, "Relay"}, {7, "Direct\x1b"}};
    net.type = 7;
    NetplayUi ui{};
    ui.room_settings_open = true;
    S2Model m;
    S2Gui gui(1280, 900);
    LobbySnapshot snap{};
    snap.is_host = 1;
    std::string drawn = gui.frames(2, [&] { draw_room_settings(m.get(), &ui, &net.service, snap, m.theme); });
    EXPECT_TRUE(has(drawn, "Connection type")) << drawn;
    EXPECT_TRUE(has(drawn, "Direct")) << drawn;
    EXPECT_FALSE(has(drawn, "\x1b"));
    // An id outside the offered list is shown as unsupported instead of a label.
    net.type = 99;
    drawn = gui.frame([&] { draw_room_settings(m.get(), &ui, &net.service, snap, m.theme); });
    EXPECT_TRUE(has(drawn, "Unsupported connection type")) << drawn;
    lobby_set_connection_type(&net.service, 3);
    EXPECT_EQ(net.type_sets, std::vector<int>{3});

    // The setter updates the UI flag and sends 1 to the service.
    lobby_set_multitap_analog(&ui, &net.service, true);
    EXPECT_TRUE(ui.multitap_analog_on);
    EXPECT_EQ(net.multitap_sets, std::vector<int>{1});
    // A guest's view follows the host's flag every frame.
    net.service.multitap_analog = [](void*) { return 0; };
    snap.is_host = 0;
    gui.frame([&] { draw_room_settings(m.get(), &ui, &net.service, snap, m.theme); });
    EXPECT_FALSE(ui.multitap_analog_on);
}

TEST(LobbySettings, LanAddressShowsItsPortUnderItsLabelInAModalPanel) {
    FakeService net;
    NetplayUi ui{};
    ui.room_settings_open = true;
    ui.lobby_is_lan = true;
    // The address is split at the colon: the label line is followed by the IP and the port.
    std::snprintf(ui.lobby_address, sizeof ui.lobby_address, "192.168.1.5:7788");
    S2Model m;
    S2Gui gui(1280, 900);
    LobbySnapshot snap{};
    snap.is_host = 1;
    auto body = [&] { draw_room_settings(m.get(), &ui, &net.service, snap, m.theme); };
    std::string drawn = gui.frames(2, body);
    EXPECT_TRUE(has(drawn, "LAN IP Address Port\n")) << drawn;
    EXPECT_TRUE(has(drawn, "192.168.1.5")) << drawn;
    EXPECT_TRUE(has(drawn, "7788")) << drawn;
    // The panel is the only popup open, and it is modal.
    ASSERT_EQ(GImGui->OpenPopupStack.Size, 1);
    EXPECT_TRUE(GImGui->OpenPopupStack[0].Window->Flags & ImGuiWindowFlags_Modal);
    // Once room_settings_open is false, the following frames close the popup.
    ui.room_settings_open = false;   // cleared elsewhere: the panel closes
    gui.frames(2, body);
    EXPECT_EQ(GImGui->OpenPopupStack.Size, 0);
}

TEST(LobbyMods, HostListMarksWarningsNamesPackagesAndShowsOptionsOfEnabledFeatures) {
    struct Mods {
        // Two features: wide is enabled with a warning and one option; hud is disabled.
        ModFeatureInfo features[2]{};
        int set_calls = 0;
    } mods;
    ModFeatureInfo& wide = mods.features[0];
    std::strcpy(wide.id, "wide");
    std::strcpy(wide.package_id, "pkg.wide");
    std::strcpy(wide.package_name, "Widescreen Pack");
    std::strcpy(wide.package_version, "1.2");
    std::strcpy(wide.name, "Widescreen");
    std::strcpy(wide.status, "Needs a restart");
    wide.enabled = 1;
    wide.warning = 1;
    wide.option_count = 1;
    ModFeatureInfo& hud = mods.features[1];
    std::strcpy(hud.id, "hud");
    std::strcpy(hud.package_id, "pkg.hud");
    std::strcpy(hud.name, "Hud");
    hud.option_count = 1;   // off: its options stay hidden
    ModsService service{};
    service.user_data = &mods;
    service.feature_count = [](void*) { return 2; };
    service.get_feature = [](void* u, int i, ModFeatureInfo* out) {
        *out = static_cast<Mods*>(u)->features[i];
        return 1;
    };
    service.get_feature_option = [](void*, const char*, const ModFeatureInfo* f, int, ModOptionInfo* out) {
        std::snprintf(out->id, sizeof out->id, "opt");
        // %.100s limits the name copied into the label.
        std::snprintf(out->label, sizeof out->label, "%.100s option", f->name);
        std::snprintf(out->value, sizeof out->value, "true");
        out->type = 0;
        return 1;
    };
    service.set_feature_enabled = [](void* u, const char*, const char*, int) {
        static_cast<Mods*>(u)->set_calls++;
        return 1;
    };
    FakeService net;
    NetplayUi ui{};
    ui.lobby_mods_open = true;
    S2Model m;
    m->mods_service = &service;
    S2Gui gui(1280, 900);
    LobbySnapshot snap{};
    snap.is_host = 1;
    auto body = [&] { draw_lobby_mods(m.get(), &ui, &net.service, snap, m.theme); };
    std::string drawn = gui.frames(3, body);
    // The warning "!" comes first, then the package name and version. Hud has no package name, so
    // its package id is shown instead.
    EXPECT_TRUE(has(drawn, "! Widescreen (Widescreen Pack 1.2)")) << drawn;
    EXPECT_TRUE(has(drawn, "Widescreen option")) << drawn;
    EXPECT_TRUE(has(drawn, "Hud (pkg.hud ")) << drawn;
    // A disabled feature's options are not listed, though option_count is 1.
    EXPECT_FALSE(has(drawn, "Hud option")) << drawn;
    ASSERT_EQ(GImGui->OpenPopupStack.Size, 1);
    EXPECT_TRUE(GImGui->OpenPopupStack[0].Window->Flags & ImGuiWindowFlags_Modal);
    ImVec2 mark;
    ASSERT_TRUE(headless_find_label("!", &mark));
    // The first move only puts the mouse over the mark. The second frame at the same spot shows
    // the status as a tooltip.
    gui.mouse_at(mark, false, body);
    EXPECT_TRUE(has(gui.mouse_at(mark, false, body), "Needs a restart"));
    // Moving the pointer off-screen drops the tooltip before the panel is closed.
    gui.mouse_at(ImVec2(-100, -100), false, body);
    ui.lobby_mods_open = false;
    gui.frames(2, body);
    EXPECT_EQ(GImGui->OpenPopupStack.Size, 0);
}

// ---------------------------------------------------------------------------
// Host dialog and play-mode screen.

TEST(HostLobby, LobbyTypeFixesTheSeatsAndSpectatorsAreOffered) {
    FakeService net;
    net.link = 1;
    // Kind 1 on a linked console fixes the seats at 4, one pair per console, though the model
    // allows 8 players. Spectators are offered up to 4 more.
    net.kind = 1;
    NetplayUi ui{};
    ui.host_dialog_open = true;
    S2Model m;
    m->player_count = 8;
    S2Gui gui(1280, 900);
    std::string drawn = gui.frames(3, [&] { draw_host_lobby(m.get(), &ui, &net.service, m.theme); });
    EXPECT_TRUE(has(drawn, "Lobby Type")) << drawn;
    EXPECT_TRUE(has(drawn, "P1/P2 on console A, P3/P4 on console B"));
    EXPECT_TRUE(has(drawn, "(set by lobby type)"));
    EXPECT_TRUE(has(drawn, "Allow Spectators"));
    EXPECT_TRUE(has(drawn, "up to 4, on top of the players"));
    EXPECT_EQ(ui.host_max_players, 4);
    // Kind 0 falls back to one console's 2 seats, and host_max_players follows on the next frame.
    net.kind = 0;
    drawn = gui.frame([&] { draw_host_lobby(m.get(), &ui, &net.service, m.theme); });
    EXPECT_TRUE(has(drawn, "(one console seats 2)")) << drawn;
    EXPECT_EQ(ui.host_max_players, 2);
    // LAN-only lobbies have no spectators.
    ui.lan_only = true;
    EXPECT_FALSE(has(gui.frame([&] { draw_host_lobby(m.get(), &ui, &net.service, m.theme); }), "Allow Spectators"));
}

TEST(HostLobby, ChoosingAnAddressAdvertisesAndRemembersIt) {
    // host_choose_address saves to a path under the working directory. The test therefore runs it
    // inside a temporary directory and restores the old directory at the end.
    char old[PATH_MAX];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    std::string dir = s2_temp_dir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    NetplayUi ui{};
    std::snprintf(ui.local_addresses[0].address, 64, "192.168.1.4");
    std::snprintf(ui.local_addresses[1].address, 64, "10.0.0.9");
    ui.local_address_count = 2;
    std::snprintf(ui.lan_ip, sizeof ui.lan_ip, "192.168.1.4");
    std::snprintf(ui.lan_port, sizeof ui.lan_port, "7790");
    host_choose_address(&ui, 1);
    host_choose_address(&ui, 5);   // out of range: nothing
    EXPECT_STREQ(ui.lan_ip, "10.0.0.9");
    EXPECT_STREQ(ui.preferred_ip, "10.0.0.9");
    std::string file = s2_read_file(dir + "/saves/netplay/network settings");
    EXPECT_TRUE(has(file, "preferred_ip=10.0.0.9\n")) << file;
    // The port saved with the chosen address comes from lan_port.
    EXPECT_TRUE(has(file, "preferred_port=7790\n")) << file;
    ASSERT_EQ(chdir(old), 0);
}

TEST(PlayMode, SavedSignInIsAwaitedFiveSecondsAndFailuresExplained) {
    FakeService net;
    // State 1 is a saved sign-in still being checked.
    net.sign_in = 1;
    NetplayUi ui{};
    S2Model m;
    S2Gui gui(1280, 900);
    auto draw = [&] { return gui.frame([&] { draw_play_mode(m.get(), &ui, &net.service, m.theme); }); };
    std::string drawn = draw();
    EXPECT_TRUE(has(drawn, "Checking your saved sign-in…")) << drawn;
    // 300 frames, five seconds at the 60 frames a second this loop counts on, before the guest
    // option is mentioned.
    for (int i = 0; i < 60 * 5; ++i) drawn = draw();
    EXPECT_TRUE(has(drawn, "Still checking your saved sign-in — you can continue as a guest.")) << drawn;
    // State 3 is a failure. The error is shown without its escape byte, and the wait start is
    // reset to 0.
    net.sign_in = 3;
    net.sign_in_error = "denied\x1b";
    drawn = draw();
    EXPECT_TRUE(has(drawn, "Not signed in — denied")) << drawn;
    EXPECT_EQ(ui.sign_in_wait_since, 0);
    // State 2 is signed in, and the account name is shown.
    net.sign_in = 2;
    net.signed_in_name = "Kay";
    EXPECT_TRUE(has(draw(), "Kay"));
}

// ---------------------------------------------------------------------------
// The screens in the launcher frame and the model's start.

TEST(NetplayScreens, RegisteredInTheFrameAndStartedFromTheModel) {
    // Screens 3, 7 and 8 have drawers registered in the launcher frame.
    for (int screen : {3, 7, 8}) EXPECT_NE(launcher_screen_drawer(screen), nullptr) << screen;
    S2Model m;
    std::snprintf(m->settings.player_name, sizeof m->settings.player_name, "Rae");
    std::snprintf(m->lobby_name, sizeof m->lobby_name, "Rae's Lobby");
    std::snprintf(m->netplay_service_text, sizeof m->netplay_service_text, "wss://lobby");
    m->lobby_size = 30;
    m->lobby_flag = false;
    NetplayUi ui;
    netplay_ui_start(&ui, m.get());
    EXPECT_STREQ(ui.player_name, "Rae");
    EXPECT_STREQ(ui.lobby_name, "Rae's Lobby");
    EXPECT_STREQ(ui.lobby_url_edit, "wss://lobby");
    EXPECT_STREQ(ui.lan_port, "7777");
    EXPECT_STREQ(ui.direct_port, "7777");
    EXPECT_STREQ(ui.direct_host, "127.0.0.1");
    EXPECT_EQ(ui.lobby_selected, -1);
    EXPECT_EQ(ui.input_delay_frames, 20);
    EXPECT_EQ(ui.input_prediction_frames, 10);
    EXPECT_FALSE(ui.rollback);
    EXPECT_EQ(ui.lobby_seats, 2);

    // Without a service the screens draw nothing.
    S2Gui gui(1280, 900);
    // With no netplay_service on the model, each screen draws only blank space.
    for (int screen : {3, 7, 8}) {
        std::string drawn = gui.frame([&] { launcher_screen_drawer(screen)(m.get(), m.theme); });
        EXPECT_EQ(drawn.find_first_not_of("\n "), std::string::npos) << screen << drawn;
    }
}

TEST(NetplayScreens, SignedInNameIsTheDisplayName) {
    FakeService net;
    S2Model m;
    std::snprintf(m->settings.player_name, sizeof m->settings.player_name, "Guest");
    m->netplay_service = &net.service;
    // The settings name stays until network play is available and a non-empty signed-in name
    // exists.
    EXPECT_STREQ(player_display_name(m.get()), "Guest");   // network play not offered
    m->netplay_available = true;
    EXPECT_STREQ(player_display_name(m.get()), "Guest");   // not signed in
    net.sign_in = 2;
    net.signed_in_name = "Acc\x1b[0m";
    // The escape byte is stripped from the account name; the rest is kept.
    EXPECT_STREQ(player_display_name(m.get()), "Acc[0m");
    net.signed_in_name = "";
    EXPECT_STREQ(player_display_name(m.get()), "Guest");
}

// ---------------------------------------------------------------------------
// Assist tools and the online name.

TEST(AssistTools, CheckboxShowsTheSettingAndTheHostsNoteReplacesTheDefault) {
    S2Model m;
    S2Gui gui;
    m->settings.assist_tools_enabled = 1;
    m->settings.extra_option_flag = 0;
    // A non-empty host note replaces the default explanation.
    m->assist_tools_note = "Infinite lives, shown in the window title.";
    std::string drawn = gui.frames(2, [&] { draw_assist_tools(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "[x] Enable Assist Tools / Cheats")) << drawn;
    EXPECT_TRUE(has(drawn, "Infinite lives, shown in the window title."));
    EXPECT_FALSE(has(drawn, "This optional host mode"));
    m->settings.assist_tools_enabled = 0;
    // An empty note brings back the default text, and the checkbox follows the setting.
    m->assist_tools_note = "";
    drawn = gui.frame([&] { draw_assist_tools(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "[ ] Enable Assist Tools / Cheats")) << drawn;
    EXPECT_TRUE(has(drawn, "This optional host mode"));
}

TEST(IdentityPage, EditsTheOnlineNameAndShowsTheHostsNote) {
    S2Model m;
    S2Gui gui;
    // The field edits online_name, which is not player_name, so "Other" never appears.
    std::snprintf(m->settings.online_name, sizeof m->settings.online_name, "Nick");
    std::snprintf(m->settings.player_name, sizeof m->settings.player_name, "Other");
    m->identity_note = "Your console nickname is used when empty.";
    std::string drawn = gui.frames(2, [&] { draw_identity_page(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "Your console nickname is used when empty.")) << drawn;
    EXPECT_TRUE(has(drawn, "Nick")) << drawn;
    EXPECT_FALSE(has(drawn, "Other"));
}

// ---------------------------------------------------------------------------
// The guest's view of the lobby's mod plan.

TEST(LobbyMods, GuestPlanRowsShowStatusesHostNotesAndTheDifferentImageWarning) {
    struct Plan {
        std::vector<LobbyPlanEntry> entries;
        int supported = 1, verified = 1;
    } plan;
    // Each entry is zeroed before its strings are copied, so unset fields are empty.
    auto entry = [&](const char* package, const char* name, int installed, const char* note, const char* host_note) {
        LobbyPlanEntry e;
        std::memset(&e, 0, sizeof e);
        std::snprintf(e.package, sizeof e.package, "%s", package);
        std::snprintf(e.name, sizeof e.name, "%s", name);
        std::snprintf(e.note, sizeof e.note, "%s", note);
        std::snprintf(e.host_note, sizeof e.host_note, "%s", host_note);
        e.installed = installed;
        plan.entries.push_back(e);
    };
    entry("fast-bikes", "Fast Bikes", 0, "built for another image", "v2 build\ntuned\x1b[0m for races");
    entry("broken", "Broken Mod", 0, "has a note", "");
    NetplayService s{};
    s.user_data = &plan;
    s.plan_count = [](void* u) { return int(static_cast<Plan*>(u)->entries.size()); };
    s.get_plan_entry = [](void* u, int i, LobbyPlanEntry* out) {
        auto* p = static_cast<Plan*>(u);
        if (i < 0 || i >= int(p->entries.size())) return 0;
        *out = p->entries[size_t(i)];
        return 1;
    };
    s.plan_missing_count = [](void*) { return 2; };
    // "broken" reports download state -2 and every other package -1. -2 is drawn as a failed
    // download in place of the entry's note.
    s.mod_download_state = [](void*, const char* package) { return std::strcmp(package, "broken") ? -1 : -2; };
    s.mod_download_supported = [](void* u) { return static_cast<Plan*>(u)->supported; };
    s.mod_download_verified = [](void* u) { return static_cast<Plan*>(u)->verified; };
    S2Model m;
    NetplayUi ui{};
    S2Gui gui(1280, 900);
    auto draw = [&] { return gui.frame([&] { draw_lobby_plan(m.get(), &ui, &s, m.theme); }); };
    std::string drawn = draw();
    EXPECT_TRUE(has(drawn, "fast-bikes  — built for another image")) << drawn;
    EXPECT_TRUE(has(drawn, "broken  — download failed")) << drawn;   // the failure wins over the note
    // The host note is split at its newline into two "host runs:" lines, with the escape byte
    // dropped.
    EXPECT_TRUE(has(drawn, "host runs: v2 build"));
    EXPECT_TRUE(has(drawn, "host runs: tuned[0m for races"));
    EXPECT_FALSE(has(drawn, "\x1b"));
    // plan_missing_count of 2 feeds both the blocking message and the Download All text.
    EXPECT_TRUE(has(drawn, "2 mod(s) unavailable. The match cannot start until they are."));
    EXPECT_TRUE(has(drawn, "One or more mods target a different dump of this game than yours."));
    EXPECT_TRUE(has(drawn, "Download All fetches the 2 missing mod(s) one after another"));
    EXPECT_TRUE(has(drawn, "Download All"));

    // Without verification the refusal text replaces the download button.
    plan.verified = 0;   // no integrity check: the refusal, and no download button
    drawn = draw();
    EXPECT_TRUE(has(drawn, "this build cannot check them before they are installed")) << drawn;
    EXPECT_FALSE(has(drawn, "Download All"));
    // Without download support at all, a different message is drawn.
    plan.supported = 0;
    drawn = draw();
    EXPECT_TRUE(has(drawn, "This build cannot download mods from the host yet.")) << drawn;
}

TEST(LobbyRoom, PlayStationRoomsShareTheCardStateAndNoteBiosAndCards) {
    LauncherSettings settings{};
    settings.memcard_enabled[0] = 1;
    std::snprintf(settings.memcard_paths[0], sizeof settings.memcard_paths[0], "/cards/slot1.mcd");
    LauncherConfig config{};
    config.console_name = "PLAYSTATION";
    config.platform_id = "psx";
    config.player_count = 2;
    auto model = std::make_unique<LauncherModel>();
    // A model built from a card-enabled slot 1 and a two-player platform config, with that
    // platform's theme.
    init_launcher_model(model.get(), &settings, &config, nullptr);
    LauncherTheme theme = launcher_theme_for_platform("psx");

    // What the room tells the service about this player's slot-1 card.
    static std::vector<std::pair<int, int>> shares;
    shares.clear();
    FakeService net;
    net.service.set_memory_card_share = [](void*, int card, int slot) { shares.push_back({card, slot}); };
    LobbyMember& me = net.add_member(0, "Me", true, true);
    // Fields are set through me before p2 is added, since that push_back may move the vector.
    me.bios_reported = me.has_retail_bios = 1;
    LobbyMember& p2 = net.add_member(1, "Bob", false);
    p2.bios_reported = 1;
    p2.has_card = p2.card_offered = p2.card_enabled = 1;
    NetplayUi ui{};
    S2Gui gui(1280, 900);
    std::string drawn = gui.frames(2, [&] { draw_lobby_room(model.get(), &ui, &net.service, theme); });
    ASSERT_FALSE(shares.empty());
    // Bob's offered and enabled card makes it slot 2 for everyone, and the last share call the
    // room makes is (1, -1).
    EXPECT_EQ(shares.back(), std::make_pair(1, -1));
    EXPECT_TRUE(has(drawn, "P2 (Bob) brings their memory card — it is slot 2 for everyone this match.")) << drawn;
    // Bob reports no retail BIOS, so the session falls back. Giving him one brings agreement, and
    // the host choosing OpenBIOS gives its own message.
    EXPECT_TRUE(has(drawn, "1 or more users lacks proprietary BIOS, using OpenBIOS for this session instead.")) << drawn;
    net.members[1].has_retail_bios = 1;
    EXPECT_TRUE(has(gui.frames(2, [&] { draw_lobby_room(model.get(), &ui, &net.service, theme); }),
                    "All users agree on proprietary BIOS SCPH1001.bin for this session."));
    net.members[0].uses_open_bios = 1;
    EXPECT_TRUE(has(gui.frames(2, [&] { draw_lobby_room(model.get(), &ui, &net.service, theme); }),
                    "Host has selected OpenBIOS for this session."));
}

TEST(NetplayScreens, TheFrameFollowsTheServiceIntoAndOutOfTheRoom) {
    FakeService net;
    net.add_member(0, "Me", true, true);
    S2Model m;
    std::snprintf(m->settings.player_name, sizeof m->settings.player_name, "Me");
    m->netplay_available = true;
    m->netplay_service = &net.service;
    S2Gui gui(1280, 900);
    net.in_lobby = 1;
    m->current_screen = 3;
    // In a lobby, the frame on screen 3 switches current_screen to 7.
    gui.frame([&] { launcher_screen_drawer(3)(m.get(), m.theme); });
    EXPECT_EQ(m->current_screen, 7);
    std::string drawn = gui.frame([&] { launcher_screen_drawer(7)(m.get(), m.theme); });
    // One member in a two-seat lobby reads "1 / 2 seated".
    EXPECT_TRUE(has(drawn, "1 / 2 seated")) << drawn;
    EXPECT_EQ(m->current_screen, 7);
    net.in_lobby = 0;
    // Once the service reports no lobby, screen 7 shows the leaving text and moves back to 3.
    drawn = gui.frame([&] { launcher_screen_drawer(7)(m.get(), m.theme); });
    EXPECT_TRUE(has(drawn, "Leaving lobby…")) << drawn;
    EXPECT_EQ(m->current_screen, 3);
    // The player's name stays the settings' name the host gets back.
    EXPECT_STREQ(m->settings.player_name, "Me");
}

TEST(LobbyRoom, MatchStartsOnlyWhenTheLobbysModsApplyHere) {
    struct State {
        int applied = 0, result = 0, acked = 0;
        std::string media;
        std::string error = "Fast Bikes 2.0 is not installed";
    } st;
    ModsService mods{};
    mods.user_data = &st;
    // Counts the calls, records the media passed (empty for null), and returns result: 0 fails and
    // 1 applies.
    mods.apply_lobby_mods = [](void* u, const char* media) {
        auto* self = static_cast<State*>(u);
        self->applied++;
        self->media = media ? media : "";
        return self->result;
    };
    mods.last_error = [](void* u) { return static_cast<State*>(u)->error.c_str(); };
    NetplayService net{};
    net.user_data = &st;
    // Writes a nonzero first 32-bit value into the start record and reports success.
    net.get_start_info = [](void*, void* out, int) {
        int32_t valid = 1;
        std::memcpy(out, &valid, sizeof valid);
        return 1;
    };
    net.acknowledge_start = [](void* u) { static_cast<State*>(u)->acked++; };
    S2Model m;
    m->mods_service = &mods;
    NetplayUi ui{};
    // When the mods fail to apply, last_error goes into the status line. No action is requested
    // and the start is not acknowledged.
    EXPECT_FALSE(apply_lobby_start(m.get(), &ui, &net));
    EXPECT_EQ(st.applied, 1);
    EXPECT_STREQ(ui.lobby_status, "Cannot start: Fast Bikes 2.0 is not installed");
    EXPECT_EQ(m->action_request, 0);
    EXPECT_EQ(st.acked, 0);
    st.result = 1;
    // Once the mods apply, the start is acknowledged once, an action is requested and the first
    // netplay request flag is set.
    EXPECT_TRUE(apply_lobby_start(m.get(), &ui, &net));
    EXPECT_EQ(m->action_request, 1);
    EXPECT_EQ(st.acked, 1);
    EXPECT_EQ(m->settings.netplay_request[0], 1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
