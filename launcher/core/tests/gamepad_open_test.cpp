// A pad SDL lists but cannot open. The test binary is linked with the opening
// of a controller wrapped (see CMakeLists.txt), so one chosen pad's opening
// fails while every other pad opens as usual.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamepads.h"
#include "tests/support/virtual_pad.h"

namespace {

SDL_JoystickID g_failing = -1;
std::map<SDL_JoystickID, int> g_opens;

}  // namespace

extern "C" SDL_GameController* __real_SDL_GameControllerOpen(int index);
extern "C" SDL_GameController* __wrap_SDL_GameControllerOpen(int index) {
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    ++g_opens[id];
    if (id == g_failing) {
        SDL_SetError("the test refuses this pad");
        return nullptr;
    }
    return __real_SDL_GameControllerOpen(index);
}

namespace {
namespace VXM_TEST_FILE {

using vxm_test::VirtualPad;

class FailingOpen : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
        if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
        g_failing = -1;
        g_opens.clear();
    }
    void TearDown() override {
        launcher_close_gamepads();
        pads_.clear();
        SDL_Quit();
    }
    VirtualPad& attach(const std::string& name) {
        pads_.push_back(std::make_unique<VirtualPad>(name.c_str()));
        return *pads_.back();
    }
    int poll() {
        GamepadInfo info[8];
        return launcher_poll_gamepads(info, 8, 0);
    }
    // Whether the launcher reads the pad: a held button shows in its mask.
    bool reads(VirtualPad& pad) {
        pad.set(SDL_CONTROLLER_BUTTON_A, true);
        SDL_GameControllerUpdate();
        bool seen = launcher_gamepad_buttons(pad.id()) == (1u << SDL_CONTROLLER_BUTTON_A);
        pad.set(SDL_CONTROLLER_BUTTON_A, false);
        return seen;
    }
    std::vector<std::unique_ptr<VirtualPad>> pads_;
};

// The failing pad keeps its slot: it is tried once while it stays plugged
// in, no later pad takes its slot over, and its slot comes free when it goes.
TEST_F(FailingOpen, APadThatCannotBeOpenedIsTriedOnceAndKeepsItsSlot) {
    VirtualPad& broken = attach("Broken Pad");
    VirtualPad& first = attach("First Pad");
    ASSERT_TRUE(broken.ok() && first.ok()) << SDL_GetError();
    g_failing = broken.id();
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(poll(), 2);
    VirtualPad& second = attach("Second Pad");
    ASSERT_TRUE(second.ok());
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(poll(), 3);
    EXPECT_EQ(g_opens[broken.id()], 1);
    EXPECT_EQ(g_opens[first.id()], 1);
    EXPECT_EQ(g_opens[second.id()], 1);
    EXPECT_TRUE(reads(first));
    EXPECT_TRUE(reads(second));
    EXPECT_EQ(launcher_gamepad_idle(broken.id()), 1);
    EXPECT_EQ(launcher_gamepad_buttons(broken.id()), 0u);

    // Eight slots: the failing pad's, two pads' and five more; a ninth pad
    // is not opened until the failing pad is unplugged (the poll that finds
    // it gone frees its slot after the listing, the next one opens the ninth).
    for (int i = 0; i < 5; ++i) ASSERT_TRUE(attach("More Pad " + std::to_string(i)).ok());
    VirtualPad& ninth = attach("Ninth Pad");
    ASSERT_TRUE(ninth.ok());
    EXPECT_EQ(poll(), 8);   // the list holds eight at most
    EXPECT_EQ(g_opens[ninth.id()], 0);
    EXPECT_FALSE(reads(ninth));
    broken.detach();
    EXPECT_EQ(poll(), 8);
    EXPECT_EQ(poll(), 8);
    EXPECT_EQ(g_opens[ninth.id()], 1);
    EXPECT_TRUE(reads(ninth));
    EXPECT_TRUE(reads(first));
    EXPECT_EQ(g_opens[first.id()], 1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
