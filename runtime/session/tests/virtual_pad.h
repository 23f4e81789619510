// A game controller on SDL's virtual joystick driver, for the session tests.
#pragma once
#include <SDL.h>

#include <initializer_list>

namespace session_test {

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

}  // namespace session_test
