/*
 * Tests the launcher's gamepad layer against SDL virtual game controllers. Each case attaches
 * virtual devices, lets launcher_poll_gamepads list and open them, then drives buttons and axes
 * through a separately opened raw joystick and checks what the launcher reports. The fixture
 * starts SDL's game-controller subsystem for every test and tears it down afterwards. Each step
 * that changes a virtual input pumps SDL_JoystickUpdate and then SDL_GameControllerUpdate before
 * reading, so the controller state the launcher reads already reflects the change.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <vector>

#include "gamepads.h"

namespace {
namespace VXM_TEST_FILE {

namespace {

// SDL's virtual game controllers stand in for real pads.
class VirtualPads : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed init skips the test instead of failing it, with SDL's error as the reason.
        if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override {
        // The launcher's controllers are closed first, so none of its handles still refers to a
        // device once the virtual devices are detached and SDL quits.
        launcher_close_gamepads();
        for (int i : attached_) SDL_JoystickDetachVirtual(i);
        SDL_Quit();
    }
    int attach() {
        // One axis per controller axis, one button per controller button and no hats, so every
        // SDL_CONTROLLER_AXIS_* and SDL_CONTROLLER_BUTTON_* value used below can be set on the
        // device.
        int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                              SDL_CONTROLLER_BUTTON_MAX, 0);
        // Only successful attaches are kept for teardown; a negative index goes back to the
        // caller, which asserts on it.
        if (index >= 0) attached_.push_back(index);
        return index;
    }
    // The joystick behind the virtual device, for setting its inputs.
    SDL_Joystick* open_raw(int index) { return SDL_JoystickOpen(index); }
    // Device indices returned by attach, detached in TearDown.
    std::vector<int> attached_;
};

}  // namespace

TEST_F(VirtualPads, ListsOpensAndReadsButtonsAndSticks) {
    int index = attach();
    ASSERT_GE(index, 0) << SDL_GetError();
    GamepadInfo pads[8];
    ASSERT_EQ(launcher_poll_gamepads(pads, 8, 0), 1);
    int id = pads[0].instance_id;
    EXPECT_STRNE(pads[0].name, "");
    // A second, raw handle on the same device, used only to set inputs; the launcher reads through
    // its own controller handle.
    SDL_Joystick* raw = open_raw(index);
    ASSERT_NE(raw, nullptr);

    EXPECT_EQ(launcher_gamepad_idle(id), 1);
    SDL_JoystickSetVirtualButton(raw, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(raw, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
    // Each button sets the bit at its SDL enum value: A is 0 and START is 6, so the expected mask
    // is 0x01 | 0x40 = 0x41.
    EXPECT_EQ(launcher_gamepad_buttons(id), (1u << SDL_CONTROLLER_BUTTON_A) | (1u << SDL_CONTROLLER_BUTTON_START));
    EXPECT_EQ(launcher_gamepad_idle(id), 0);
    // "No pad" reads no pad, not SDL's first one.
    EXPECT_EQ(launcher_gamepad_idle(LAUNCHER_PAD_NONE), 1);
    EXPECT_EQ(launcher_gamepad_buttons(LAUNCHER_PAD_NONE), 0u);
    // Released so that in the axis table below idleness depends on the axis alone.
    SDL_JoystickSetVirtualButton(raw, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    SDL_JoystickSetVirtualButton(raw, SDL_CONTROLLER_BUTTON_START, SDL_RELEASED);

    struct Axis {
        int axis;
        Sint16 value;
        int idle;
    };
    // The idle band ends between 7999 and 8000: a magnitude of 8000 counts as input on either side
    // of the stick, and the right trigger counts from 8000 as well.
    const Axis axes[] = {{SDL_CONTROLLER_AXIS_LEFTX, 7999, 1},
                         {SDL_CONTROLLER_AXIS_LEFTX, 8000, 0},
                         {SDL_CONTROLLER_AXIS_LEFTX, -8000, 0},
                         {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 8000, 0}};
    for (const Axis& a : axes) {
        SDL_JoystickSetVirtualAxis(raw, a.axis, a.value);
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
        EXPECT_EQ(launcher_gamepad_idle(id), a.idle) << a.axis << " " << a.value;
        // The axis is zeroed without pumping; the next row's update applies the zero together with
        // its own value, so each row tests one axis alone.
        SDL_JoystickSetVirtualAxis(raw, a.axis, 0);
    }
    SDL_JoystickClose(raw);

    // No pad has this id; an id that is not open reads as no buttons and idle.
    EXPECT_EQ(launcher_gamepad_buttons(12345), 0u);   // not open
    EXPECT_EQ(launcher_gamepad_idle(12345), 1);
}

TEST_F(VirtualPads, CapacityLimitsTheListAndClosesTheRest) {
    ASSERT_GE(attach(), 0);
    int index = attach();
    ASSERT_GE(index, 0);
    GamepadInfo pads[8];
    ASSERT_EQ(launcher_poll_gamepads(pads, 8, 0), 2);
    int second = pads[1].instance_id;
    SDL_Joystick* raw = open_raw(index);
    SDL_JoystickSetVirtualButton(raw, SDL_CONTROLLER_BUTTON_B, SDL_PRESSED);
    SDL_JoystickUpdate();
    SDL_GameControllerUpdate();
    EXPECT_EQ(launcher_gamepad_buttons(second), 1u << SDL_CONTROLLER_BUTTON_B);
    // With room for one entry only the first pad is listed, and the second pad's slot is closed
    // rather than kept.
    EXPECT_EQ(launcher_poll_gamepads(pads, 1, 0), 1);
    // The second pad's slot was closed: its held button no longer reads.
    EXPECT_EQ(launcher_gamepad_buttons(second), 0u);
    EXPECT_EQ(launcher_gamepad_idle(second), 1);
    SDL_JoystickClose(raw);
    // A null list reports zero pads although two are attached.
    EXPECT_EQ(launcher_poll_gamepads(nullptr, 8, 0), 0);
}

// Settled: nothing pressed since the last mark is still held. What was held
// at the mark (a button, a stick resting beyond the idle band) counts only
// once it was let go and taken again.
TEST_F(VirtualPads, SettledWhenNothingPressedSinceTheMarkIsHeld) {
    int first_index = attach();
    int second_index = attach();
    ASSERT_GE(second_index, 0) << SDL_GetError();
    GamepadInfo pads[8];
    ASSERT_EQ(launcher_poll_gamepads(pads, 8, 0), 2);
    const int first = pads[0].instance_id, second = pads[1].instance_id;
    SDL_Joystick* one = open_raw(first_index);
    SDL_Joystick* two = open_raw(second_index);
    ASSERT_TRUE(one && two) << SDL_GetError();
    auto button = [](SDL_Joystick* j, int b, bool down) {
        SDL_JoystickSetVirtualButton(j, b, down ? SDL_PRESSED : SDL_RELEASED);
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
    };
    auto stick = [](SDL_Joystick* j, Sint16 v) {
        SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, v);
        SDL_JoystickUpdate();
        SDL_GameControllerUpdate();
    };
    button(one, SDL_CONTROLLER_BUTTON_A, true);
    stick(two, -12000);
    // Before any mark the held button and the stick tilted to -12000 both count as new input.
    EXPECT_EQ(launcher_gamepads_all_settled(), 0);   // no mark yet: all of it is new
    launcher_gamepad_mark_held();
    // Marking does not make the pad idle; button A is still reported as held.
    EXPECT_EQ(launcher_gamepad_idle(first), 0);

    // Each row acts, then expects settled for the first pad, for the second pad and for all pads.
    // Pushing the marked stick further (to -32000) stays settled; only returning to rest and
    // tilting again counts as new.
    struct Step {
        const char* what;
        std::function<void()> act;
        int first, second, all;
    } steps[] = {
        {"held at the mark", [] {}, 1, 1, 1},
        {"another button pressed", [&] { button(one, SDL_CONTROLLER_BUTTON_B, true); }, 0, 1, 0},
        {"and let go", [&] { button(one, SDL_CONTROLLER_BUTTON_B, false); }, 1, 1, 1},
        {"the resting stick pushed further", [&] { stick(two, -32000); }, 1, 1, 1},
        {"the stick back at rest", [&] { stick(two, 0); }, 1, 1, 1},
        {"then tilted again", [&] { stick(two, -12000); }, 1, 0, 0},
        {"and let go", [&] { stick(two, 0); }, 1, 1, 1},
        {"the held button let go", [&] { button(one, SDL_CONTROLLER_BUTTON_A, false); }, 1, 1, 1},
        {"then pressed again", [&] { button(one, SDL_CONTROLLER_BUTTON_A, true); }, 0, 1, 0},
        {"a new mark takes it in", [] { launcher_gamepad_mark_held(); }, 1, 1, 1},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(launcher_gamepad_settled(first), s.first) << s.what;
        EXPECT_EQ(launcher_gamepad_settled(second), s.second) << s.what;
        EXPECT_EQ(launcher_gamepads_all_settled(), s.all) << s.what;
    }
    // No pad and an id that is not open both count as settled, so neither holds up all_settled.
    EXPECT_EQ(launcher_gamepad_settled(LAUNCHER_PAD_NONE), 1);
    EXPECT_EQ(launcher_gamepad_settled(12345), 1);   // not open
    SDL_JoystickClose(one);
    SDL_JoystickClose(two);
}

}  // namespace VXM_TEST_FILE
}  // namespace
