// A game controller on SDL's virtual joystick driver, for the tests of the
// session and of the launcher.
#pragma once
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include "tests/support/run_alone.h"

namespace vxm_test {

// One virtual controller: attached on construction, detached on destruction.
class VirtualPad {
 public:
  explicit VirtualPad(const char* name) {
    // The tests' windows never have the focus; SDL drops pad input without it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index >= 0) {
      id_ = SDL_JoystickGetDeviceInstanceID(index);
      stick_ = SDL_JoystickOpen(index);
    }
  }
  ~VirtualPad() { detach(); }
  VirtualPad(const VirtualPad&) = delete;
  VirtualPad& operator=(const VirtualPad&) = delete;

  bool ok() const { return stick_ != nullptr; }
  // Its SDL instance id; -1 when it could not be attached.
  SDL_JoystickID id() const { return id_; }
  // Its device index now (others detached before it move it down); -1 gone.
  int index() const {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id_) return i;
    return -1;
  }
  // Presses or releases one button, the others as they are.
  void set(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(stick_, button, down ? 1 : 0);
    SDL_JoystickUpdate();
  }
  // Holds exactly these buttons, the rest released.
  void hold(std::initializer_list<SDL_GameControllerButton> buttons) {
    for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) SDL_JoystickSetVirtualButton(stick_, b, 0);
    for (SDL_GameControllerButton b : buttons) SDL_JoystickSetVirtualButton(stick_, b, 1);
    SDL_JoystickUpdate();
  }
  // Moves one stick or trigger axis to a value, the others as they are.
  void tilt(SDL_GameControllerAxis axis, Sint16 value) {
    SDL_JoystickSetVirtualAxis(stick_, axis, value);
    SDL_JoystickUpdate();
  }
  void detach() {
    if (!stick_) return;
    const int i = index();
    SDL_JoystickClose(stick_);
    stick_ = nullptr;
    if (i >= 0) SDL_JoystickDetachVirtual(i);
  }

 private:
  SDL_JoystickID id_ = -1;
  SDL_Joystick* stick_ = nullptr;
};

// SDL gives the first pad a process attaches instance id 0 and never hands an
// id out twice, so only a process's first pad is instance 0. A test that needs
// it and finds it spent (an earlier test of the same run had it) calls this:
// the test runs again, alone, in a fresh copy of this program, and its result
// counts here. Inside that copy, where 0 must be free, it fails instead.
inline void run_test_again_alone() {
  if (running_alone()) {
    ADD_FAILURE() << "the first pad of a fresh process is not instance 0";
    return;
  }
  run_test_alone();
}

}  // namespace vxm_test
