// The host's keys and controller-1 shortcuts on the running machine: SDL
// events go through the frame loop's event pass, as the window delivers them.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "runtime/session/hotkeys.h"
#include "runtime/session/input_config.h"
#include "runtime/session/native_state.h"
#include "runtime/session/rewind.h"
#include "runtime/session/session_state.h"
#include "runtime/session/settings.h"
#include "runtime/session/state_screens.h"
#include "state_machine_fixture.h"
#include "test_support.h"
#include "tests/support/virtual_pad.h"

namespace {
namespace VXM_TEST_FILE {

using namespace state_test;

std::string slot_file(int n) { return exe_dir() + "native_save_" + std::to_string(n) + ".bin"; }

void clear_slots() {
  for (int n = 1; n <= 9; ++n) {
    std::filesystem::remove(slot_file(n));
    std::filesystem::remove(slot_file(n) + ".thumb");
  }
}

uint64_t machine_hash() { return machine_state_hash(nullptr); }

class HotkeyTest : public StateTest {
 protected:
  void SetUp() override {
    StateTest::SetUp();
    sdl_ = &sdl_once();
    ASSERT_NE(sdl_->renderer, nullptr) << SDL_GetError();
    input_config_defaults();
    rewind_init(exe_dir().c_str(), 0, 4, 1);
    present_bands(1);  // the slot pictures' source
    clear_slots();
    pass();  // nothing left over from an earlier test
  }
  void TearDown() override {
    clear_slots();
    state_screen_close();
  }
  // One event pass of the frame loop over what is queued; quiet.
  HostEvents pass() {
    HostEvents events{nullptr, sdl_->window, sdl_->renderer, false, false, HOST_SCREEN_NONE};
    testing::internal::CaptureStderr();
    host_event_pass(&events);
    host_quick_slot();
    log_ = testing::internal::GetCapturedStderr();
    return events;
  }
  const Sdl* sdl_ = nullptr;
  std::string log_;
};

// Shift (either) + F1-F9 saves slot n with its picture; F1-F9 loads it back,
// F7 and F8 with Ctrl, since alone they open the screens.
TEST_F(HotkeyTest, FunctionKeysSaveAndLoadTheirSlots) {
  struct Case {
    int slot;
    uint16_t save_mod, load_mod;
  } cases[] = {
      {1, KMOD_LSHIFT, 0},           {2, KMOD_RSHIFT, 0},           {3, KMOD_LSHIFT, 0},
      {4, KMOD_LSHIFT | KMOD_LALT, 0}, {5, KMOD_RSHIFT, KMOD_LALT}, {6, KMOD_LSHIFT, 0},
      {7, KMOD_LSHIFT, KMOD_LCTRL},  {8, KMOD_RSHIFT, KMOD_RCTRL},  {9, KMOD_LSHIFT | KMOD_LCTRL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    const SDL_Keycode key = SDLK_F1 + c.slot - 1;
    run_frames(2);
    const uint64_t saved = machine_hash();
    push_key(key, false, c.save_mod);
    EXPECT_EQ(pass().screen_request, HOST_SCREEN_NONE);
    EXPECT_TRUE(std::filesystem::exists(slot_file(c.slot))) << log_;
    EXPECT_TRUE(std::filesystem::exists(slot_file(c.slot) + ".thumb")) << log_;
    run_frames(3);
    ASSERT_NE(machine_hash(), saved);
    push_key(key, false, c.load_mod);
    EXPECT_EQ(pass().screen_request, HOST_SCREEN_NONE);
    EXPECT_EQ(machine_hash(), saved) << log_;
  }
}

// A slot file past the largest save there can be (zeros, or a good save with
// zeros after it) is refused by its size, before it is read, by every way a
// slot is loaded: one line with its size and the limit, nothing about a
// damaged or foreign save, the machine as it was and the file kept.
TEST_F(HotkeyTest, ASlotOverItsSizeLimitIsRefusedByItsSizeAndKept) {
  run_frames(2);
  testing::internal::CaptureStderr();
  ASSERT_EQ(native_state_save("native_save_3.bin"), 1);
  testing::internal::GetCapturedStderr();
  const std::string good = read_bytes(slot_file(3));
  ASSERT_GT(good.size(), 65536u);
  struct Content {
    const char* name;
    std::string bytes;
    uintmax_t size;  // extended with zeros to this size
  } contents[] = {
      {"zeros", "", NATIVE_SAVE_MAX_SIZE + 1},
      {"a save with zeros after it", good, NATIVE_SAVE_MAX_SIZE + 4096},
  };
  struct Loader {
    const char* name;
    std::function<int()> load;  // 1 when it loaded; stderr in log_
  } loaders[] = {
      {"F1", [this] {
         const uint64_t before = machine_hash();
         push_key(SDLK_F1);
         pass();
         return machine_hash() != before ? 1 : 0;
       }},
      {"the save-slot screen", [this] {
         slot_screen_open();  // slot 1 is chosen
         testing::internal::CaptureStderr();
         const int loaded = state_screen_accept();
         log_ = testing::internal::GetCapturedStderr();
         EXPECT_STREQ(state_screen_status(), "LOAD FAILED");
         state_screen_close();
         return loaded;
       }},
      // As the frame loop does for an input script's LOAD_STATE.
      {"LOAD_STATE", [this] {
         testing::internal::CaptureStderr();
         const int loaded = native_state_load("native_save_1.bin");
         log_ = testing::internal::GetCapturedStderr();
         return loaded;
       }},
  };
  for (const Content& c : contents) {
    for (const Loader& l : loaders) {
      SCOPED_TRACE(std::string(c.name) + ", " + l.name);
      write_bytes(slot_file(1), c.bytes);
      std::filesystem::resize_file(slot_file(1), c.size);
      run_frames(1);
      const uint64_t before = machine_hash();
      EXPECT_EQ(l.load(), 0);
      EXPECT_EQ(session_test::count_of(log_, "[LOAD] " + slot_file(1) + ": it is " + std::to_string(c.size) +
                                                 " bytes, over the limit of " +
                                                 std::to_string(NATIVE_SAVE_MAX_SIZE) + " for this file; not read\n"),
                1u)
          << log_;
      EXPECT_EQ(log_.find("failed/truncated"), std::string::npos) << log_;
      EXPECT_EQ(log_.find("own-backend"), std::string::npos) << log_;
      EXPECT_EQ(machine_hash(), before);
      EXPECT_EQ(std::filesystem::file_size(slot_file(1)), c.size);
      EXPECT_EQ(read_bytes(slot_file(1)).substr(0, c.bytes.size()), c.bytes);
    }
  }
}

// Repeats of a held key never save or load again, and a repeated F7 or F8
// opens no screen; F7 and F8 alone ask for the screens and load nothing.
TEST_F(HotkeyTest, HeldKeysAndTheScreenKeys) {
  run_frames(2);
  push_key(SDLK_F1, false, KMOD_LSHIFT);
  pass();
  push_key(SDLK_F7, false, KMOD_LSHIFT);
  pass();
  run_frames(3);
  const uint64_t now = machine_hash();
  std::filesystem::remove(slot_file(2));
  struct Case {
    SDL_Keycode key;
    uint16_t mod;
    bool repeat;
    int screen;
  } cases[] = {
      {SDLK_F1, 0, true, HOST_SCREEN_NONE},       {SDLK_F2, KMOD_LSHIFT, true, HOST_SCREEN_NONE},
      {SDLK_F7, 0, true, HOST_SCREEN_NONE},       {SDLK_F7, KMOD_LCTRL, true, HOST_SCREEN_NONE},
      {SDLK_F8, 0, true, HOST_SCREEN_NONE},       {SDLK_F7, 0, false, HOST_SCREEN_SLOTS},
      {SDLK_F8, KMOD_LALT, false, HOST_SCREEN_REWIND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    push_key(c.key, c.repeat, c.mod);
    EXPECT_EQ(pass().screen_request, c.screen);
    EXPECT_EQ(machine_hash(), now) << log_;
    EXPECT_FALSE(std::filesystem::exists(slot_file(2)));
  }
}

// Each fullscreen key makes the window fullscreen, desktop or exclusive as the
// setting says, and the same key makes it a window again; the setting stays.
TEST_F(HotkeyTest, FullscreenKeysToggleTheWindow) {
  struct Key {
    SDL_Keycode key;
    uint16_t mod;
  } keys[] = {{SDLK_RETURN, KMOD_LALT}, {SDLK_RETURN, KMOD_RALT}, {SDLK_f, KMOD_LCTRL},
              {SDLK_f, KMOD_RGUI},      {SDLK_F11, 0},            {SDLK_F11, KMOD_LSHIFT}};
  const int32_t before = g_settings.fullscreen;
  for (int setting : {0, 1, 2}) {
    g_settings.fullscreen = setting;
    const uint32_t expected = setting == 2 ? SDL_WINDOW_FULLSCREEN : SDL_WINDOW_FULLSCREEN_DESKTOP;
    for (const Key& k : keys) {
      SCOPED_TRACE(std::string(SDL_GetKeyName(k.key)) + " with setting " + std::to_string(setting));
      push_key(k.key, false, k.mod);
      pass();
      EXPECT_EQ(SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP, expected);
      push_key(k.key, false, k.mod);
      pass();
      EXPECT_EQ(SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
      EXPECT_EQ(g_settings.fullscreen, setting);
    }
  }
  g_settings.fullscreen = before;
  // Enter and F alone are the game's.
  push_key(SDLK_RETURN);
  push_key(SDLK_f, false, KMOD_LALT);
  pass();
  EXPECT_EQ(SDL_GetWindowFlags(sdl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP, 0u);
}

// A virtual game controller, opened as controller 1.
class Controller1 : public vxm_test::VirtualPad {
 public:
  Controller1() : VirtualPad("test pad") { pad_open_all(2); }
  ~Controller1() { pad_close_all(); }
  Controller1(const Controller1&) = delete;
  Controller1& operator=(const Controller1&) = delete;
  bool ok() const { return VirtualPad::ok() && pad_controller_attached(0); }
};

// Left shoulder saves slot 1 with its picture, right shoulder loads it; both
// in one frame only save; right shoulder with Back held is no load (Back and
// right shoulder is the save-slot chord).
TEST_F(HotkeyTest, ControllerQuickSaveAndLoad) {
  Controller1 pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  pass();

  run_frames(2);
  const uint64_t a = machine_hash();
  pad.set(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  pass();
  pad.set(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  EXPECT_TRUE(std::filesystem::exists(slot_file(1))) << log_;
  EXPECT_TRUE(std::filesystem::exists(slot_file(1) + ".thumb")) << log_;
  EXPECT_EQ(machine_hash(), a);

  run_frames(3);
  const uint64_t b = machine_hash();
  ASSERT_NE(b, a);
  pad.set(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  pass();
  pad.set(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  EXPECT_EQ(machine_hash(), a) << log_;

  // Both at once: slot 1 now holds c, and the machine stays at c.
  run_frames(4);
  const uint64_t c = machine_hash();
  pad.set(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
  pad.set(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  pass();
  pad.set(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);
  pad.set(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  EXPECT_EQ(machine_hash(), c) << log_;
  run_frames(2);
  host_load_slot(1);
  EXPECT_EQ(machine_hash(), c);

  // Right shoulder under a held Back: no load.
  run_frames(2);
  const uint64_t d = machine_hash();
  pad.set(SDL_CONTROLLER_BUTTON_BACK, true);
  pass();
  pad.set(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
  pass();
  pad.set(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, false);
  pad.set(SDL_CONTROLLER_BUTTON_BACK, false);
  pass();
  EXPECT_EQ(machine_hash(), d) << log_;
}

// The controller's chords, as the frame loop reads them, open the screens:
// Back + right shoulder the save-slot screen; Back + right stick the rewind
// screen once rewind has two captures, and nothing while rewind is off.
TEST_F(HotkeyTest, ControllerChordsOpenTheScreens) {
  Controller1 pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  pass();
  auto chord_screen = [&](SDL_GameControllerButton second) {
    const uint16_t prev = pad_chord_bits();
    pad.set(SDL_CONTROLLER_BUTTON_BACK, true);
    pad.set(second, true);
    pass();
    const uint16_t now = pad_chord_bits();
    const int opened = host_open_screen(host_chord_screen(prev, now, HOST_SCREEN_NONE));
    // Held on, the chord opens nothing again.
    EXPECT_EQ(host_chord_screen(now, pad_chord_bits(), HOST_SCREEN_NONE), HOST_SCREEN_NONE);
    pad.set(second, false);
    pad.set(SDL_CONTROLLER_BUTTON_BACK, false);
    pass();
    return opened ? state_screen_mode() : STATE_SCREEN_CLOSED;
  };

  const uint64_t before = machine_hash();
  EXPECT_EQ(chord_screen(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), STATE_SCREEN_SLOTS);
  state_screen_close();
  EXPECT_EQ(machine_hash(), before);  // no quick load on the way
  EXPECT_EQ(chord_screen(SDL_CONTROLLER_BUTTON_RIGHTSTICK), STATE_SCREEN_CLOSED);  // rewind is off

  rewind_init(exe_dir().c_str(), 1, 8, 1);
  for (uint32_t k = 0; k < 3; ++k) {
    run_frames(1);
    present_bands(k);
  }
  EXPECT_EQ(chord_screen(SDL_CONTROLLER_BUTTON_RIGHTSTICK), STATE_SCREEN_REWIND);
  state_screen_close();
  rewind_init(exe_dir().c_str(), 0, 4, 1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
