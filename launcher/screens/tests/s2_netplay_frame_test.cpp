// The network-play steps of the launcher frame over a service of our own:
// the header's player-name button and room status, the sign-in screen, the
// footer's NETPLAY entry, lobby-list and room controls, the "Network
// Settings" and "Join Lobby" prompts and the room's automatic match values.
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "launcher_screens.h"
#include "netplay_service.h"
#include "s2_fixture.h"
#include "screen_pages.h"
#include "screens2.h"

// Set by the launcher to ask the next frame to move keyboard and gamepad focus to the play button;
// the last test raises it for one frame and lowers it again.
extern bool g_launcher_focus_play_request;

namespace {
namespace VXM_TEST_FILE {

// Substring test, used on the logged text of a frame.
bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Where a label's glyphs were drawn in the last frame (ASCII labels). A gap
// wider than a space starts a new run: controls side by side are told apart.
std::vector<std::vector<DrawnGlyph>> drawn_runs() { return headless_drawn_runs(10.0f); }

// Returns false and leaves at untouched when no run holds the label. Spaces are dropped from the
// wanted text because runs carry only drawn glyphs, so "Host Lobby" is searched as "HostLobby".
// The point written is the middle of the box from the first matched glyph's min to the last one's
// max.
bool find_label(const std::string& label, ImVec2* at) {
    std::string want;
    for (char c : label)
        if (c != ' ') want += c;
    // A run that is the label alone wins, the last drawn (a dialog's over
    // the page's) first; else the first run that holds it (the root
    // window's, drawn before its children).
    std::vector<std::vector<DrawnGlyph>> runs = drawn_runs();
    // Two passes: exact is 1 first, then 0 for a run that only contains the label.
    for (int exact = 1; exact >= 0; --exact) {
        bool found = false;
        for (const std::vector<DrawnGlyph>& run : runs) {
            std::string text;
            for (const DrawnGlyph& g : run) text += g.c;
            size_t pos = text.find(want);
            // On the exact pass a run with extra text is skipped even when it holds the label.
            if (pos == std::string::npos || (exact && text != want)) continue;
            // pos indexes the run's glyphs as well as text, because text was built one character
            // per glyph.
            const DrawnGlyph& a = run[pos];
            const DrawnGlyph& b = run[pos + want.size() - 1];
            *at = ImVec2((a.min.x + b.max.x) * 0.5f, (a.min.y + b.max.y) * 0.5f);
            found = true;
            // On the contains pass the first hit is returned at once.
            if (!exact) return true;
        }
        // On the exact pass the loop goes on, so each later exact run overwrites at and the last
        // drawn one wins.
        if (found) return true;
    }
    return false;
}

// A network-play service that records what the frame asks of it.
struct Net {
    // Values the callbacks hand back: in_lobby, host and sign_in feed the matching queries,
    // start_result and join_result are the return codes of starting sign-in and joining, and
    // queue_state is the automatch state.
    int in_lobby = 0, host = 1, sign_in = 0, start_result = 0, join_result = 0, queue_state = 0;
    int queues = 1, queue_secs = 0, waiting = 0, offered = 1;
    // Counters that tests compare before and after a click.
    int connects = 0, refreshes = 0, starts = 0, sign_ins = 0, leaves = 0, queue_leaves = 0;
    // -1 means the frame never sent a value, so a send of 0 would still show.
    int delay_sent = -1, prediction_sent = -1;
    // url is what the service reports; url_set stays empty until the frame hands a new address
    // over. queue_joined starts as "-" so a join with an empty queue name can be told from no
    // join.
    std::string url = "wss://lobby.example/ws", url_set, joined_id, joined_password, queue_joined = "-";
    std::string sign_in_error;
    std::vector<LobbyMember> members;
    std::vector<LobbyInfo> lobbies;
    std::vector<int> offer_answers;
    // Callback table given to the frame; user_data points back at this Net.
    NetplayService s{};

    static Net* self(void* u) { return static_cast<Net*>(u); }
    // Wires every callback to the fields above; connection, seat count and sign-in offer are fixed
    // to constant answers.
    Net() {
        s.user_data = this;
        s.is_connected = [](void*) { return 1; };
        s.in_lobby = [](void* u) { return self(u)->in_lobby; };
        s.is_host = [](void* u) { return self(u)->host; };
        s.lobby_max_players = [](void*) { return 2; };
        s.member_count = [](void* u) { return int(self(u)->members.size()); };
        s.get_member = [](void* u, int i, LobbyMember* out) {
            // An index outside the member list answers 0 and leaves out unwritten.
            if (i < 0 || i >= int(self(u)->members.size())) return 0;
            *out = self(u)->members[size_t(i)];
            return 1;
        };
        s.server_address = [](void* u) { return self(u)->url.c_str(); };
        s.set_server_address = [](void* u, const char* url) { self(u)->url_set = url; };
        s.connect = [](void* u) { self(u)->connects++; };
        s.refresh_lobbies = [](void* u) { self(u)->refreshes++; };
        s.lobby_count = [](void* u) { return int(self(u)->lobbies.size()); };
        s.get_lobby = [](void* u, int i, LobbyInfo* out) {
            if (i < 0 || i >= int(self(u)->lobbies.size())) return 0;
            *out = self(u)->lobbies[size_t(i)];
            return 1;
        };
        // The fourth argument is ignored; id and password are recorded before join_result is
        // returned.
        s.join_lobby = [](void* u, const char* id, const char* password, const char*) {
            self(u)->joined_id = id;
            self(u)->joined_password = password;
            return self(u)->join_result;
        };
        s.sign_in_state = [](void* u) { return self(u)->sign_in; };
        s.sign_in_offered = [](void*) { return 1; };
        s.start_sign_in = [](void* u) {
            self(u)->sign_ins++;
            return self(u)->start_result;
        };
        s.sign_in_error = [](void* u) { return self(u)->sign_in_error.c_str(); };
        // Leaving also clears in_lobby, so the next frame sees the service out of the room.
        s.leave_lobby = [](void* u) {
            self(u)->leaves++;
            self(u)->in_lobby = 0;
        };
        // Every start succeeds and is only counted.
        s.start_match = [](void* u, LauncherSettings*) {
            self(u)->starts++;
            return 0;
        };
        s.set_input_delay = [](void* u, int f) { self(u)->delay_sent = f; };
        s.set_input_prediction = [](void* u, int f) { self(u)->prediction_sent = f; };
        s.join_queue = [](void* u, const char* q) {
            self(u)->queue_joined = q;
            return 0;
        };
        s.leave_queue = [](void* u) { self(u)->queue_leaves++; };
        // Accepting moves the automatch state to 3, declining back to 0; each answer is kept in
        // order.
        s.answer_match_offer = [](void* u, int accept) {
            self(u)->offer_answers.push_back(accept);
            self(u)->queue_state = accept ? 3 : 0;
        };
        s.queue_count = [](void* u) { return self(u)->queues; };
        s.automatch_state = [](void* u) { return self(u)->queue_state; };
        s.automatch_offered = [](void* u) { return self(u)->offered; };
        s.queue_seconds = [](void* u) { return self(u)->queue_secs; };
        s.queue_waiting = [](void* u) { return self(u)->waiting; };
    }
    // The whole struct is zeroed first so fields not set here read as 0. The name is cut to fit
    // the buffer. The returned reference points into members and is invalidated by the next
    // add_member.
    LobbyMember& add_member(int slot, const char* name, bool self_, bool is_host, int latency, bool ready = true) {
        LobbyMember m;
        std::memset(&m, 0, sizeof m);
        m.slot = slot;
        std::snprintf(m.name, sizeof m.name, "%s", name);
        m.is_self = self_;
        m.is_host = is_host;
        m.latency_ms = latency;
        m.ready = ready;
        members.push_back(m);
        return members.back();
    }
};

// The whole launcher frame, headless, with a mouse that clicks labels.
struct Frame {
    // m is built before net and gui, so the constructor body can point m at net's table.
    S2Model m;
    Net net;
    S2Gui gui;
    std::string last;
    // Gives the model a theme, the player name "Rae", the fake service and a started network-play
    // UI, so the header button reads "Rae" until a test changes it.
    explicit Frame(float width = 1100.0f, float height = 880.0f) : gui(width, height) {
        current_theme = &m.theme;
        std::snprintf(m->settings.player_name, sizeof m->settings.player_name, "Rae");
        m->netplay_available = true;
        m->netplay_service = &net.s;
        netplay_ui_start(launcher_netplay_ui(m.get()), m.get());
    }
    // Clears the global theme pointer, which would otherwise point into the destroyed model.
    ~Frame() { current_theme = nullptr; }
    NetplayUi* ui() { return launcher_netplay_ui(m.get()); }
    // The launcher frame on its own, as the frame loop draws it (inside the
    // fixture's root window its own root would sit under that one).
    std::string frame() {
        // The clipboard hook is a plain function pointer and cannot capture, so the frame's text
        // string is reached through this static; it is set only while the frame logs.
        static std::string* sink = nullptr;
        ImGuiIO& io = ImGui::GetIO();
        io.SetClipboardTextFn = [](void*, const char* text) {
            if (sink && text) *sink += text;
        };
        std::string text;
        sink = &text;
        ImGui::NewFrame();
        // Everything the frame draws through ImGui's text log is collected, and LogFinish flushes
        // it through the hook into text.
        ImGui::LogToClipboard();
        draw_launcher_frame(m.get(), m.theme, 1100);
        ImGui::LogFinish();
        // Reset before returning so a later clipboard write does not touch a dead string.
        sink = nullptr;
        ImGui::Render();
        // Each frame's text is also kept in last for checks made after clicks.
        return last = text;
    }
    // Returns the text of the last frame drawn; with n of 0 that is the previous one.
    std::string frames(int n) {
        for (int i = 0; i < n; ++i) frame();
        return last;
    }
    void mouse(ImVec2 at, bool down) { s2_mouse(at, down); }
    // Returns false without touching the mouse when the label is not drawn; otherwise the click is
    // driven through frames drawn by s2_click_at.
    bool click(const std::string& label) {
        ImVec2 at;
        if (!find_label(label, &at)) return false;
        s2_click_at(at, [this] { frame(); });
        return true;
    }
    // Whether a label was drawn (also text drawn straight to the draw list,
    // which the log does not see).
    bool shows(const std::string& label) {
        ImVec2 at;
        return find_label(label, &at);
    }
    // Hovers a label for a while, so its tooltip shows.
    std::string hover(const std::string& label) {
        ImVec2 at;
        if (!find_label(label, &at)) return "";
        mouse(at, false);
        frames(40);
        std::string seen = last;
        mouse(ImVec2(-100, -100), false);
        frames(2);
        return seen;
    }
};

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;

// The header's player-name button opens the name dialog on screens 3 and 8, and the room header
// names the mods.
TEST(NetplayFrame, HeaderButtonOpensTheNameDialogAndTheRoomShowsItsMods) {
    Frame f;
    for (int screen : {3, 8}) {
        f.m->current_screen = screen;
        // Without this the first frame could open the name prompt by itself and the click would
        // prove nothing.
        f.ui()->name_prompted = true;   // no automatic prompt in the way
        f.frames(2);
        EXPECT_TRUE(has(f.last, "< Back")) << screen;   // still the way out
        ASSERT_TRUE(f.click("Rae")) << screen << f.last;
        EXPECT_TRUE(f.ui()->name_dialog_open) << screen;
        EXPECT_TRUE(has(f.last, "Player name")) << f.last;
        // Closed directly so the next screen starts without the dialog.
        f.ui()->name_dialog_open = false;
        f.frames(2);
    }
    // A name saved in the dialog is the one the host gets back.
    f.m->current_screen = 0;
    f.frames(2);
    // Opened directly, then the edit buffer is overwritten before the frame draws it, as if typed.
    open_player_name_dialog(f.ui(), &f.net.s);
    std::snprintf(f.ui()->name_edit, sizeof f.ui()->name_edit, "%s", "Nova");
    f.frames(2);
    ASSERT_TRUE(f.click("Save")) << f.last;
    EXPECT_FALSE(f.ui()->name_dialog_open);
    EXPECT_STREQ(f.m->settings.player_name, "Nova");

    // Without a name the button asks for one.
    f.m->settings.player_name[0] = '\0';
    // Both copies are cleared, so neither can fill in the button's text.
    f.ui()->player_name[0] = '\0';
    f.m->current_screen = 8;
    f.frames(2);
    EXPECT_TRUE(f.shows("Set player name")) << f.last;

    // The room's header names the mods the match runs.
    struct Mods {
        // Read by the callbacks below through user_data.
        std::vector<ModFeatureInfo> features;
    } mods;
    auto feature = [](const char* name, bool optional, bool enabled) {
        ModFeatureInfo info{};
        std::snprintf(info.name, sizeof info.name, "%s", name);
        info.optional = optional;
        info.enabled = enabled;
        return info;
    };
    ModsService svc{};
    svc.user_data = &mods;
    svc.feature_count = [](void* u) { return int(static_cast<Mods*>(u)->features.size()); };
    svc.get_feature = [](void* u, int i, ModFeatureInfo* out) {
        *out = static_cast<Mods*>(u)->features[size_t(i)];
        return 1;
    };
    // One member, the local host, is enough for the frame to draw the room on screen 7.
    f.net.in_lobby = 1;
    f.net.add_member(0, "Rae", true, true, -1);
    f.m->current_screen = 7;
    EXPECT_TRUE(has(f.frames(2), "LOBBY")) << f.last;
    f.m->mods_service = &svc;
    // Worked cases: no features, or only a disabled optional one, give a vanilla match; one
    // enabled optional feature is named alone; the required "Core Fixes" counts though disabled,
    // so with two enabled optional ones three are counted and shown as the first name plus "+2
    // more".
    struct Case {
        std::vector<ModFeatureInfo> features;
        const char* line;
    } cases[] = {
        {{}, "Mods: vanilla match"},
        {{feature("Off", true, false)}, "Mods: vanilla match"},
        {{feature("Wide View", true, true), feature("Off", true, false)}, "Mods: Wide View"},
        {{feature("Core Fixes", false, false), feature("Wide View", true, true), feature("Turbo", true, true)},
         "Mods: Core Fixes +2 more"},
    };
    for (const Case& c : cases) {
        mods.features = c.features;
        EXPECT_TRUE(has(f.frames(2), c.line)) << c.line << "\n" << f.last;
    }
    // The room has no back button in its header.
    EXPECT_FALSE(has(f.last, "< Back"));
}

// With netplay_available off, the header keeps its back button and the footer shows only PLAY.
TEST(NetplayFrame, WithoutAServiceTheHeaderAndFooterStayAsTheyWere) {
    Frame f;
    f.m->netplay_available = false;
    f.m->current_screen = 3;
    EXPECT_TRUE(has(f.frames(2), "< Back")) << f.last;
    EXPECT_FALSE(has(f.last, "Host Lobby"));
    f.m->current_screen = 0;
    EXPECT_FALSE(has(f.frames(2), "NETPLAY")) << f.last;
    EXPECT_TRUE(f.shows("PLAY"));
}

// Screen 9 is the sign-in screen; sign_in values used here are 1 waiting, 2 signed in and 3
// failed.
TEST(NetplayFrame, SignInScreenStartsWaitsRetriesAndMovesOn) {
    Frame f;
    f.m->current_screen = 9;
    f.frames(2);
    EXPECT_TRUE(has(f.last, "SIGN IN")) << f.last;
    EXPECT_TRUE(has(f.last, "< Back"));
    ASSERT_TRUE(f.click("Sign in with Discord"));
    EXPECT_EQ(f.net.sign_ins, 1);
    // A start that returns 0 leaves no failure text.
    EXPECT_EQ(f.ui()->sign_in_failure[0], '\0');

    // A start that fails says why; without the service's text, a fixed one.
    f.net.start_result = -1;
    ASSERT_TRUE(f.click("Sign in with Discord"));
    EXPECT_TRUE(has(f.last, "Could not start the sign-in.")) << f.last;
    f.net.sign_in_error = "Browser could not be opened";
    ASSERT_TRUE(f.click("Sign in with Discord"));
    EXPECT_TRUE(has(f.last, "Browser could not be opened")) << f.last;

    // Waiting: the retry only after ten seconds.
    f.net.start_result = 0;
    f.net.sign_in = 1;
    f.frames(2);
    EXPECT_TRUE(has(f.last, "Waiting for Discord")) << f.last;
    EXPECT_FALSE(has(f.last, "Retry Discord Sign In"));
    // One frame of 11 seconds carries the wait past ten seconds; the step is then put back to 1/60
    // so later frames barely move the clock.
    ImGui::GetIO().DeltaTime = 11.0f;
    f.frames(1);
    ImGui::GetIO().DeltaTime = 1.0f / 60.0f;
    f.frames(1);
    EXPECT_TRUE(has(f.last, "Still waiting.")) << f.last;
    int before = f.net.sign_ins;
    ASSERT_TRUE(f.click("Retry Discord Sign In"));
    EXPECT_EQ(f.net.sign_ins, before + 1);
    // Retrying starts the ten-second wait again, so the button is hidden right after the click.
    EXPECT_FALSE(has(f.last, "Retry Discord Sign In")) << "the wait starts over";

    // Failed: the service's text; Back returns to the play-mode screen.
    f.net.sign_in = 3;
    f.net.sign_in_error = "Sign-in was cancelled";
    EXPECT_TRUE(has(f.frames(2), "Sign-in was cancelled")) << f.last;
    ASSERT_TRUE(f.click("Back"));
    EXPECT_EQ(f.m->current_screen, 8);

    // Signed in: on to the lobby list, online.
    f.m->current_screen = 9;
    f.net.sign_in = 2;
    f.frames(1);
    EXPECT_EQ(f.m->current_screen, 3);
    EXPECT_EQ(f.ui()->netplay_mode, 2);
    EXPECT_STREQ(f.ui()->lobby_status, "Connecting to lobby server…");
}

// The footer's NETPLAY button sits beside PLAY on screens 0 and 1 and leads to screen 8.
TEST(NetplayFrame, NetplayButtonBesidePlayOpensThePlayModeScreen) {
    Frame f;
    for (int screen : {0, 1}) {
        f.m->current_screen = screen;
        f.frames(2);
        // Player 1's card on the home screen is headed ".. / NETPLAY" too: the
        // button is the lowest NETPLAY, in the footer.
        ImVec2 button(0.0f, -1.0f);
        for (const std::vector<DrawnGlyph>& run : drawn_runs()) {
            std::string text;
            for (const DrawnGlyph& g : run) text += g.c;
            // Only a run that is exactly NETPLAY and lies lower than the best so far is kept. The
            // click point is the run's middle in x and 4 pixels under the glyph tops, inside the
            // button.
            if (text == "NETPLAY" && run.front().min.y > button.y)
                button = ImVec2((run.front().min.x + run.back().max.x) * 0.5f, run.front().min.y + 4.0f);
        }
        ASSERT_GE(button.y, 0.0f) << screen << f.last;
        s2_click_at(button, [&f] { f.frame(); });
        EXPECT_EQ(f.m->current_screen, 8) << screen;
        EXPECT_TRUE(has(f.last, "How do you want to play?")) << f.last;
    }
    // Resuming a game: QUIT GAME takes the place.
    f.m->current_screen = 0;
    f.m->resume_mode = true;
    f.frames(2);
    EXPECT_FALSE(has(f.last, "NETPLAY")) << f.last;
    EXPECT_TRUE(has(f.last, "QUIT GAME"));
}

// Footer of the lobby list: host dialog, refresh, network settings, automatch states and Join
// Direct.
TEST(NetplayFrame, LobbyListFooterOpensDialogsRefreshesAndQueues) {
    Frame f;
    f.m->current_screen = 3;
    f.ui()->name_prompted = true;
    // name_prompted and settings_read are set so neither automatic step runs in the middle of the
    // clicks.
    f.ui()->settings_read = true;
    f.frames(2);
    ASSERT_TRUE(f.click("Host Lobby")) << f.last;
    EXPECT_TRUE(f.ui()->host_dialog_open);
    f.ui()->host_dialog_open = false;
    f.frames(2);

    int connects = f.net.refreshes;
    ASSERT_TRUE(f.click("Refresh"));
    EXPECT_EQ(f.net.refreshes, connects + 1);

    // Text left in the edit buffer must be replaced by the service's address when the dialog
    // opens.
    std::snprintf(f.ui()->lobby_url_edit, sizeof f.ui()->lobby_url_edit, "%s", "typed but not saved");
    ASSERT_TRUE(f.click("Network Settings"));
    EXPECT_TRUE(f.m->network_settings_open);
    EXPECT_STREQ(f.ui()->lobby_url_edit, "wss://lobby.example/ws");
    EXPECT_TRUE(has(f.last, "Lobby server URL")) << f.last;
    ASSERT_TRUE(f.click("Cancel"));
    EXPECT_FALSE(f.m->network_settings_open);
    // Cancel hands no address to the service.
    EXPECT_TRUE(f.net.url_set.empty());

    // Online: the automatch button in each state of the queue.
    struct Case {
        int state, queues, offered;
        bool join_op;
        const char* tip;
    } cases[] = {
        {0, 1, 1, false, "This build has no automatch support yet"},
        {0, 1, 0, true, "This lobby server does not offer automatch"},
        {0, 1, 1, true, "Queue for a match against anyone else waiting"},
    };
    // Kept so the later cases can put the real callback back after the one that removes it.
    auto join_op = f.net.s.join_queue;
    for (const Case& c : cases) {
        f.net.queue_state = c.state;
        f.net.queues = c.queues;
        f.net.offered = c.offered;
        f.net.s.join_queue = c.join_op ? join_op : nullptr;
        f.frames(2);
        EXPECT_TRUE(has(f.hover("Automatch"), c.tip)) << c.tip << "\n" << f.last;
    }
    ASSERT_TRUE(f.click("Automatch"));
    // With a single queue the click joins at once with an empty queue name, so queue_joined
    // changes from "-" to "".
    EXPECT_EQ(f.net.queue_joined, "");   // the server's only queue
    // With three queues the click opens the queue chooser instead of joining.
    f.net.queues = 3;
    ASSERT_TRUE(f.click("Automatch"));
    EXPECT_TRUE(f.ui()->automatch_open);
    f.ui()->automatch_open = false;
    f.net.queue_state = 1;
    // 75 seconds in state 1 shows as 1:15.
    f.net.queue_secs = 75;
    f.net.waiting = 2;
    f.frames(2);
    EXPECT_TRUE(f.shows("Queued 1:15")) << f.last;
    EXPECT_TRUE(has(f.last, "2 waiting"));
    // Clicking the queued button leaves the queue once.
    ASSERT_TRUE(f.click("Queued"));
    EXPECT_EQ(f.net.queue_leaves, 1);

    // LAN / Direct IP: Join Direct in its place.
    f.net.queue_state = 0;
    // Mode 1 is LAN / Direct IP, where Automatch gives way to Join Direct.
    f.ui()->netplay_mode = 1;
    f.frames(2);
    EXPECT_FALSE(has(f.last, "Automatch"));
    ASSERT_TRUE(f.click("Join Direct"));
    EXPECT_TRUE(f.ui()->join_direct_open);
}

// At 660 pixels wide the footer actions are hidden in an Actions menu, and picking one from it
// still opens its dialog.
TEST(NetplayFrame, NarrowLobbyListFooterGathersTheActionsInAMenu) {
    Frame f(660.0f, 880.0f);
    f.m->current_screen = 3;
    f.ui()->name_prompted = true;
    f.ui()->settings_read = true;
    f.ui()->netplay_mode = 1;
    f.frames(2);
    EXPECT_FALSE(has(f.last, "Host Lobby")) << f.last;
    ASSERT_TRUE(f.click("Actions"));
    EXPECT_TRUE(has(f.last, "Host Lobby")) << f.last;
    EXPECT_TRUE(has(f.last, "Join Direct"));
    ASSERT_TRUE(f.click("Join Direct"));
    EXPECT_TRUE(f.ui()->join_direct_open);
}

TEST(NetplayFrame, NetworkSettingsSaveTrimsHandsOverAndStoresTheUrl) {
    // The save writes a relative path, so the test runs in a temporary directory and returns to
    // the old one at the end.
    std::string dir = s2_temp_dir();
    char old[1024];
    ASSERT_NE(getcwd(old, sizeof old), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    Frame f;
    NetplayUi* ui = f.ui();
    // A URL of spaces only is refused and nothing reaches the service.
    std::snprintf(ui->lobby_url_edit, sizeof ui->lobby_url_edit, "%s", "   ");
    EXPECT_FALSE(netplay_save_server_url(f.m.get(), ui, &f.net.s));
    EXPECT_TRUE(f.net.url_set.empty());
    // Leading spaces and the trailing space and newline are trimmed; the address is handed over,
    // one refresh follows, and it is stored as a lobby_url line in the settings file.
    std::snprintf(ui->lobby_url_edit, sizeof ui->lobby_url_edit, "%s", "  wss://other.example/ws \n");
    int refreshes = f.net.refreshes;
    EXPECT_TRUE(netplay_save_server_url(f.m.get(), ui, &f.net.s));
    EXPECT_EQ(f.net.url_set, "wss://other.example/ws");
    EXPECT_EQ(f.net.refreshes, refreshes + 1);
    EXPECT_TRUE(has(s2_read_file("saves/netplay/network settings"), "lobby_url=wss://other.example/ws\n"));
    EXPECT_EQ(chdir(old), 0);
}

// A lobby with a password opens the Join Lobby prompt; refusal codes map to messages and a join
// fills in the room's details.
TEST(NetplayFrame, JoinLobbyPromptJoinsWithThePasswordAndExplainsRefusals) {
    Frame f;
    LobbyInfo lobby{};
    // The id starts with "lan:", which makes the joined room a LAN one, and its address is the id
    // with that prefix dropped.
    std::snprintf(lobby.id, sizeof lobby.id, "%s", "lan:10.0.0.7:7777");
    lobby.has_password = 1;
    lobby.max_players = 4;
    f.net.lobbies.push_back(lobby);
    NetplayUi* ui = f.ui();
    f.m->current_screen = 3;
    ui->name_prompted = true;
    ui->settings_read = true;
    f.frames(2);
    ui->lobby_selected = 0;
    join_selected_lobby(f.m.get(), ui, &f.net.s);
    ASSERT_TRUE(ui->join_lobby_open);
    f.frames(2);
    EXPECT_TRUE(has(f.last, "Join Lobby")) << f.last;
    std::snprintf(ui->join_password, sizeof ui->join_password, "%s", "hunter2");

    // -2 and -3 have their own messages; -9 stands for any other failure and gets the generic one.
    // On each refusal the prompt stays open with the error shown, and the typed password is still
    // what was sent.
    struct Case {
        int result;
        const char* error;
    } cases[] = {
        {-2, "Incorrect password."},
        {-3, "No LAN/Direct IP lobby at that address."},
        {-9, "Could not join lobby."},
    };
    for (const Case& c : cases) {
        f.net.join_result = c.result;
        ASSERT_TRUE(f.click("Join")) << f.last;
        EXPECT_TRUE(ui->join_lobby_open) << c.error;
        EXPECT_STREQ(ui->join_error, c.error);
        EXPECT_TRUE(has(f.last, c.error)) << f.last;
        EXPECT_EQ(f.net.joined_password, "hunter2");
    }
    // A join that returns 0 closes the prompt, takes LAN flag, address and four seats from the
    // lobby, and clears the typed password.
    f.net.join_result = 0;
    ASSERT_TRUE(f.click("Join"));
    EXPECT_FALSE(ui->join_lobby_open);
    EXPECT_EQ(f.net.joined_id, "lan:10.0.0.7:7777");
    EXPECT_TRUE(ui->lobby_is_lan);
    EXPECT_STREQ(ui->lobby_address, "10.0.0.7:7777");
    EXPECT_EQ(ui->lobby_seats, 4);
    EXPECT_EQ(ui->join_password[0], '\0');
    EXPECT_FALSE(has(f.last, "Join Lobby"));

    // A lobby gone from the list is not joined.
    ui->lobby_selected = 5;
    EXPECT_FALSE(netplay_join_with_password(f.m.get(), ui, &f.net.s));
    EXPECT_STREQ(ui->join_error, "Could not join lobby.");
}

// Room footer: PLAY waits for a second player and for every player's mods, then starts with
// automatic values; host and guest see different panels.
TEST(NetplayFrame, RoomFooterLeavesOpensPanelsAndStartsOnlyWhenEveryoneIsReady) {
    Frame f;
    ModsService mods{};
    f.m->mods_service = &mods;
    f.net.in_lobby = 1;
    f.net.add_member(0, "Rae", true, true, -1);
    f.m->current_screen = 3;
    f.frames(2);
    // Screen 3 is left because the service says it is in a lobby.
    EXPECT_EQ(f.m->current_screen, 7);   // the frame follows the service into the room
    EXPECT_TRUE(has(f.last, "Lobby Settings")) << f.last;
    EXPECT_TRUE(has(f.last, "Mods"));

    // Alone, or with a guest still missing mods, PLAY waits.
    EXPECT_TRUE(has(f.hover("PLAY"), "Waiting for another player to join")) << f.last;
    f.click("PLAY");
    EXPECT_EQ(f.net.starts, 0);
    // A guest at 95 ms who is not ready yet stands in for missing mods.
    f.net.add_member(1, "Quill", false, false, 95, false);
    f.frames(2);
    EXPECT_TRUE(has(f.hover("PLAY"), "Waiting for every player to install this lobby's mods")) << f.last;
    f.click("PLAY");
    EXPECT_EQ(f.net.starts, 0);
    f.net.members[1].ready = 1;
    f.frames(2);
    ASSERT_TRUE(f.click("PLAY"));
    EXPECT_EQ(f.net.starts, 1);
    // Rollback with a 95 ms peer: delay 6, prediction 10, both sent.
    EXPECT_EQ(f.net.delay_sent, 6);
    EXPECT_EQ(f.net.prediction_sent, 10);

    ASSERT_TRUE(f.click("Lobby Settings"));
    EXPECT_TRUE(f.ui()->room_settings_open);
    f.ui()->room_settings_open = false;
    ASSERT_TRUE(f.click("Mods"));
    EXPECT_TRUE(f.ui()->lobby_mods_open);
    f.ui()->lobby_mods_open = false;
    f.frames(2);

    // A guest waits for the host and only looks.
    f.net.host = 0;
    f.frames(2);
    EXPECT_TRUE(has(f.last, "Waiting for the host to start")) << f.last;
    EXPECT_TRUE(has(f.last, "Room Info"));
    EXPECT_TRUE(has(f.last, "View Mods"));

    // Marked as started before leaving; after Leave the screen is back to 3 and the LAN flag is
    // cleared.
    f.m->lobby_connect_started = true;
    ASSERT_TRUE(f.click("Leave Lobby"));
    EXPECT_EQ(f.net.leaves, 1);
    EXPECT_EQ(f.m->current_screen, 3);
    EXPECT_FALSE(f.ui()->lobby_is_lan);
}

// The highest ping picks the input delay, rollback or not, and a delay chosen by hand is kept.
TEST(NetplayFrame, AutomaticMatchValuesFollowTheHighestPing) {
    // Bands from the table: delay-sync rises one frame about every 33 ms from 4 and stops at 20;
    // rollback gives 3 under 50, 4 to 79, then 6 from 80 (5 is skipped), 7, 8, 9 and 10 from 260
    // on. A ping of -1 lands in the lowest band, and the largest int hits the caps of 20 and 10.
    struct Case {
        int ping;
        bool rollback;
        int delay;
    } cases[] = {
        {0, false, 4},   {33, false, 4},   {34, false, 5},  {66, false, 5},  {67, false, 6},  {2000, false, 20},
        {0, true, 3},    {49, true, 3},    {50, true, 4},   {79, true, 4},   {80, true, 6},   {119, true, 6},
        {120, true, 7},  {159, true, 7},   {160, true, 8},  {199, true, 8},  {200, true, 9},  {259, true, 9},
        {260, true, 10}, {-1, true, 3},      {2147483647, false, 20}, {2147483647, true, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(lobby_auto_input_delay(c.ping, c.rollback), c.delay) << c.ping << (c.rollback ? " rollback" : " delay");
    EXPECT_EQ(lobby_auto_input_prediction(1), 6);
    EXPECT_EQ(lobby_auto_input_prediction(3), 7);
    EXPECT_EQ(lobby_auto_input_prediction(12), 16);

    // Values the player chose stay; delay-sync sends no prediction.
    Net net;
    S2Model m;
    NetplayUi ui{};
    // A manual delay of 12 is not sent, yet rollback still sends the prediction that follows from
    // it, 16.
    ui.manual_input_delay = true;
    ui.input_delay_frames = 12;
    ui.rollback = true;
    LobbySnapshot snap{};
    // Both seats are taken; seat 0 keeps latency 0 from zero-initialisation, so 300 ms is the
    // highest ping.
    snap.seat_count = 2;
    snap.seat_taken[0] = snap.seat_taken[1] = 1;
    snap.seats[1].latency_ms = 300;
    lobby_start_match(m.get(), &ui, &net.s, snap);
    EXPECT_EQ(net.delay_sent, -1);
    EXPECT_EQ(net.prediction_sent, 16);
    // Automatic delay-sync at 300 ms sends a delay of 13 and no prediction; starts counts both
    // matches.
    ui.manual_input_delay = false;
    ui.rollback = false;
    net.prediction_sent = -1;
    lobby_start_match(m.get(), &ui, &net.s, snap);
    EXPECT_EQ(net.delay_sent, 13);
    EXPECT_EQ(net.prediction_sent, -1);
    EXPECT_EQ(net.starts, 2);
}

// A room screen whose service is no longer in a lobby falls back to the list, and the UI's
// moderation-list flag reaches the model and draws the list.
TEST(NetplayFrame, LeavingTheRoomAndTheModerationListReachTheFrame) {
    Frame f;
    f.net.in_lobby = 0;
    f.m->current_screen = 7;
    f.ui()->lobby_is_lan = false;
    f.frames(1);
    EXPECT_EQ(f.m->current_screen, 3);
    f.ui()->name_prompted = true;
    f.ui()->moderation_list_open = true;
    f.frames(2);
    EXPECT_TRUE(f.m->moderation_list_open);
    EXPECT_TRUE(has(f.last, "Ignored & Blocked")) << f.last;
}

// A match offer, queue state 2, is drawn once on each screen, whether the screen draws the
// network-play dialogs itself or not.
TEST(NetplayFrame, AMatchOfferShowsOnEveryScreenExactlyOnce) {
    Frame f;
    f.net.queue_state = 2;
    auto count = [](const std::string& text, const std::string& part) {
        int n = 0;
        // Searching again from at + 1 counts every occurrence, so a second copy drawn by the
        // screen and by the frame would give 2.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    // Screens that draw the network-play dialogs themselves, and the others.
    for (int screen : {0, 1, 3, 8}) {
        f.m->current_screen = screen;
        f.ui()->name_prompted = true;
        f.ui()->settings_read = true;
        f.frames(3);
        EXPECT_EQ(count(f.last, "An opponent is ready."), 1) << screen << "\n" << f.last;
    }
    f.m->current_screen = 1;
    f.frames(2);
    // Accepting sends 1 and the fake service moves to state 3, which shows the wait for the other
    // player.
    ASSERT_TRUE(f.click("Accept")) << f.last;
    ASSERT_EQ(f.net.offer_answers.size(), 1u);
    EXPECT_EQ(f.net.offer_answers[0], 1);
    EXPECT_TRUE(has(f.last, "Waiting for the other player to accept...")) << f.last;
    // Without a service nothing of it is drawn.
    f.m->netplay_available = false;
    EXPECT_FALSE(has(f.frames(3), "Match found")) << f.last;
}

// A focus request lands on ##play in the launcher root window, whether the button beside it is
// NETPLAY or QUIT GAME.
TEST(NetplayFrame, StartMovesTheFocusToPlayAndNotToTheButtonBesideIt) {
    Frame f;
    f.m->current_screen = 0;
    for (bool resume : {false, true}) {
        f.m->resume_mode = resume;
        f.frames(2);
        EXPECT_TRUE(f.shows(resume ? "QUIT GAME" : "NETPLAY")) << f.last;
        // Raised for one frame only and lowered before the settle frames, so focus is checked
        // after the request is gone.
        g_launcher_focus_play_request = true;
        f.frame();
        g_launcher_focus_play_request = false;
        f.frames(2);
        ImGuiWindow* root = ImGui::FindWindowByName("##launcher");
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(ImGui::GetCurrentContext()->NavId, root->GetID("##play")) << (resume ? "resume" : "home");
    }
}
