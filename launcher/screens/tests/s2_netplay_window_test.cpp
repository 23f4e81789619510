// The network-play screens in the real launcher window under a virtual X
// display, with a service of our own: the lobby room with a seat-swap
// request waiting, answered through its own button, and the lobby list with
// the players-online panel; the header and footer controls of both.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "window_shots.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// The red of the room's "Leave Lobby" button.
int red_pixels(const ShotImage& img, int x0, int y0, int x1, int y1) {
    return img.count_where(x0, y0, x1, y1, [](int r, int g, int b) { return r > 100 && r > g + 50 && r > b + 50; });
}

// The blue of a focused dialog's title bar (and of the accent buttons).
int title_blue_pixels(const ShotImage& img, int x0, int y0, int x1, int y1) {
    return img.count_where(x0, y0, x1, y1, [](int r, int, int b) { return b > 110 && b > r + 50; });
}

class NetplayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!shots_have_program("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed";
        ASSERT_FALSE(shot_dir_.path().empty());
        dir_ = shot_dir_.path();
    }
    int run(const std::string& script, const std::string& in_lobby) {
        std::string cmd = "cd '" + dir_ + "' && env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 "
                          "ZEP_SCRIPT='" + script + "' ZEP_FORCE_USABLE_BOUNDS=1920x1080 "
                          "xvfb-run -a -s '-screen 0 1920x1080x24' '" VXM_NETPLAY_DEMO "' --base-dir '" + dir_ +
                          "' --in-lobby " + in_lobby + " > '" + dir_ + "/stdout.txt' 2> '" + dir_ + "/stderr.txt'";
        return std::system(cmd.c_str());
    }
    ShotDir shot_dir_{"netplay_window"};
    std::string dir_;
};

}  // namespace

TEST_F(NetplayWindow, RoomShowsSeatsChatAndTheSwapDialogUntilItIsAnswered) {
    std::string asked = dir_ + "/room.png", answered = dir_ + "/kept.png";
    // "Keep my seat" sits at the right of the centred dialog.
    ASSERT_EQ(run("wait:5;shot:" + asked + ";click:605,483;wait:3;shot:" + answered + ";quit", "1"), 0)
        << shots_read_file(dir_ + "/stderr.txt");
    ShotImage img;
    ASSERT_TRUE(img.load(asked));
    EXPECT_EQ(img.w, 1100);
    EXPECT_EQ(img.h, 880);
    // Seat rows on the left, chat lines on the right, and the dialog's title
    // bar and text in the middle.
    EXPECT_GT(img.light_pixels(40, 200, 360, 330, 160), 300);
    EXPECT_GT(img.light_pixels(716, 180, 1060, 280, 160), 300);
    EXPECT_GT(title_blue_pixels(img, 380, 360, 720, 388), 3000);
    EXPECT_GT(img.light_pixels(396, 410, 704, 500), 400);
    // Empty page under the seat tables.
    EXPECT_LT(img.light_pixels(40, 600, 660, 740, 160), 50);

    ASSERT_TRUE(img.load(answered));
    // The dialog is gone and the spectator row it covered shows again.
    EXPECT_LT(title_blue_pixels(img, 380, 360, 720, 388), 300);
    EXPECT_GT(img.light_pixels(530, 490, 600, 520), 30);
    // The room's footer: the red "Leave Lobby", the host's settings button
    // with its label, and the host's PLAY in the accent blue at the right.
    EXPECT_GT(red_pixels(img, 26, 798, 172, 840), 4000);
    EXPECT_GT(img.light_pixels(190, 806, 330, 832), 150);
    EXPECT_GT(title_blue_pixels(img, 868, 798, 1074, 840), 6000);
    EXPECT_LT(red_pixels(img, 200, 790, 1100, 850), 50);
}

TEST_F(NetplayWindow, LobbyListFooterAndHeaderCarryTheNetworkPlayControls) {
    std::string shot = dir_ + "/controls.png";
    ASSERT_EQ(run("wait:5;shot:" + shot + ";quit", "0"), 0) << shots_read_file(dir_ + "/stderr.txt");
    ShotImage img;
    ASSERT_TRUE(img.load(shot));
    ASSERT_EQ(img.w, 1100);
    ASSERT_EQ(img.h, 880);
    // The player's name on a header button left of "< Back", and nothing
    // between them and the title.
    EXPECT_GT(img.light_pixels(840, 38, 910, 58), 60);
    EXPECT_GT(img.light_pixels(1000, 38, 1045, 58), 30);
    EXPECT_LT(img.light_pixels(400, 30, 780, 64), 10);
    // Footer: "Host Lobby" in the accent blue at the left, "Network
    // Settings" and "Refresh" beside it, the automatch button at the right,
    // and nothing between them.
    EXPECT_GT(title_blue_pixels(img, 26, 798, 212, 840), 6000);
    EXPECT_GT(img.light_pixels(240, 808, 380, 830), 150);
    EXPECT_GT(img.light_pixels(435, 808, 500, 830), 60);
    EXPECT_GT(title_blue_pixels(img, 888, 798, 1074, 840), 4000);
    EXPECT_LT(img.light_pixels(540, 790, 870, 850, 160), 10);
}

TEST_F(NetplayWindow, LobbyListShowsThePlayersOnlinePanel) {
    std::string shot = dir_ + "/list.png";
    ASSERT_EQ(run("wait:5;shot:" + shot + ";quit", "0"), 0) << shots_read_file(dir_ + "/stderr.txt");
    ShotImage img;
    ASSERT_TRUE(img.load(shot));
    EXPECT_EQ(img.w, 1100);
    // Lobby rows and the four players beside them; nothing below.
    EXPECT_GT(img.light_pixels(30, 175, 700, 240), 300);
    EXPECT_GT(img.light_pixels(780, 150, 1070, 250), 400);
    EXPECT_LT(img.light_pixels(780, 300, 1070, 740), 30);
}

}  // namespace VXM_TEST_FILE
}  // namespace
