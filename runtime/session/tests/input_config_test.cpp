#include "runtime/session/input_config.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

namespace {
namespace VXM_TEST_FILE {

struct FakePad {
  std::map<int, int> buttons;
  std::map<int, int> axes;
};
int fake_button(void* user, int b) { return static_cast<FakePad*>(user)->buttons[b]; }
int fake_axis(void* user, int a) { return static_cast<FakePad*>(user)->axes[a]; }

TEST(InputConfig, DefaultsAndButtonTable) {
  input_config_defaults();
  EXPECT_EQ(g_input_config[0].device, 3);
  EXPECT_EQ(g_input_config[1].device, 0);
  EXPECT_EQ(g_input_config[4].device, 2);
  EXPECT_EQ(g_input_config[0].keys[4], 29);   // A on the Z key
  EXPECT_EQ(g_input_config[1].keys[7], 229);  // Start on Right Shift
  EXPECT_EQ(g_input_config[3].keys[0], 0);
  EXPECT_EQ(g_input_config[5].pad_bindings[7].index, 6);
  EXPECT_EQ(pad_button_bit(4), 64);
  EXPECT_EQ(pad_button_bit(12), 0);
  EXPECT_STREQ(pad_button_name(11), "Mode");
  EXPECT_STREQ(pad_button_name(12), "?");
}

TEST(InputConfig, KeyboardBitsDependOnBindingsNotPadType) {
  input_config_defaults();
  uint8_t keys[512] = {0};
  keys[29] = 1;  // Z -> A
  keys[4] = 1;   // A key -> X
  EXPECT_EQ(input_keys_to_bits(g_input_config[0], keys, 512), 64 | 256);
  g_input_config[0].keys[0] = 600;  // out of range: unbound
  keys[82] = 1;
  EXPECT_EQ(input_keys_to_bits(g_input_config[0], keys, 512) & 1, 0);
}

TEST(InputConfig, ControllerThresholdsAndSixButtons) {
  input_config_defaults();
  PlayerInputConfig c = g_input_config[0];
  FakePad pad;
  pad.axes[0] = 8191;  // exactly the threshold of dead zone 25
  EXPECT_EQ(input_controller_to_bits(c, fake_button, fake_axis, &pad), 0);
  pad.axes[0] = 8192;
  EXPECT_EQ(input_controller_to_bits(c, fake_button, fake_axis, &pad), 8);
  pad.axes[0] = 0;
  pad.axes[1] = -9000;
  EXPECT_EQ(input_controller_to_bits(c, fake_button, fake_axis, &pad), 1);

  pad = FakePad{};
  pad.buttons[3] = 1;  // X binding
  EXPECT_EQ(input_controller_to_bits(c, fake_button, fake_axis, &pad), 0);
  c.pad_type = 1;
  EXPECT_EQ(input_controller_to_bits(c, fake_button, fake_axis, &pad), 256);

  // Dead zone 150 acts as 100: only -32768 passes a negative axis binding.
  c.deadzone = 150;
  c.pad_bindings[4] = {PAD_BIND_AXIS, 2, -1};
  c.pad_bindings[5] = {PAD_BIND_AXIS, 3, 1};
  pad = FakePad{};
  pad.axes[2] = -32767;
  pad.axes[3] = 32767;
  EXPECT_EQ(input_controller_to_bits(c, fake_button, fake_axis, &pad), 0);
  pad.axes[2] = -32768;
  EXPECT_EQ(input_controller_to_bits(c, fake_button, fake_axis, &pad), 64);
}

TEST(InputConfig, AutomationFramesForPlayerOne) {
  input_config_defaults();
  g_input_config[0].device = 0;  // no host reading in this test
  input_set_script_frames(100, 0);
  struct Case {
    uint64_t frame;
    uint16_t bits;
  } cases[] = {{99, 0}, {100, 128}, {101, 128}, {102, 0}, {799, 0}, {800, 64}, {801, 64}, {802, 0},
               {850, 64}, {900, 64}, {901, 64}, {902, 0}};
  for (const Case& c : cases) {
    input_set_frame(c.frame);
    TickInput in;
    input_gather_pads(&in);
    EXPECT_EQ(in.pads[0], c.bits) << "frame " << c.frame;
  }
  input_set_script_frames(0, 50);
  input_set_frame(50);
  TickInput in;
  input_gather_pads(&in);
  EXPECT_EQ(in.pads[0], 8);
  input_set_script_frames(0, 0);
}


// The runtime menu holds the keys back; the frame loop asks for that on every
// frame whose event pass saw the menu open.
TEST(InputConfig, KeysTheMenuHadReachNoPadUntilReleased) {
  input_config_defaults();
  input_set_script_frames(0, 0);
  uint8_t keys[512] = {0};
  input_set_keyboard_state(keys, 512);
  constexpr int UP = 82, RIGHT = 79, RETURN = 40;
  struct Step {
    const char* what;
    std::vector<int> down;
    bool menu;
    uint16_t pad;
  } steps[] = {
      {"Right moves the player", {RIGHT}, false, 8},
      {"the menu opens with Right still down", {RIGHT}, true, 0},
      {"arrows and Enter in the menu", {RIGHT, UP, RETURN}, true, 0},
      {"Enter on Resume closes the menu", {RIGHT, RETURN}, true, 0},
      {"both still down after the menu closed", {RIGHT, RETURN}, false, 0},
      {"Right released, Enter still down", {RETURN}, false, 0},
      {"Enter released too", {}, false, 0},
      {"a fresh Enter is Start", {RETURN}, false, 128},
      {"and a fresh Right moves again", {RETURN, RIGHT}, false, 128 | 8},
  };
  input_set_frame(0);
  for (const Step& st : steps) {
    memset(keys, 0, sizeof keys);
    for (int k : st.down) keys[k] = 1;
    if (st.menu) input_hold_back_keys();
    TickInput in;
    input_gather_pads(&in);
    EXPECT_EQ(in.pads[0], st.pad) << st.what;
  }

  // Only the keyboard is held back: the built-in automation still presses.
  memset(keys, 0, sizeof keys);
  keys[UP] = 1;
  input_hold_back_keys();
  input_set_script_frames(0, 10);
  input_set_frame(10);
  TickInput in;
  input_gather_pads(&in);
  EXPECT_EQ(in.pads[0], 8);
  input_set_script_frames(0, 0);
  input_set_keyboard_state(nullptr, 0);
}

// A hotkey holds back its own key and the modifier keys held with it, not the
// game keys a player holds at the time: Alt+Enter with Right held keeps moving.
TEST(InputConfig, AHotkeyHoldsBackItsKeysOnly) {
  input_config_defaults();
  input_set_script_frames(0, 0);
  uint8_t keys[512] = {0};
  input_set_keyboard_state(keys, 512);
  g_input_config[0].keys[pad_button_index("Mode")] = 226;  // Start's hotkey modifier, bound to a button
  constexpr int RIGHT = 79, RETURN = 40, LALT = 226;
  struct Step {
    const char* what;
    std::vector<int> down;
    int hotkey;  // scancode a hotkey took this frame, or 0
    uint16_t pad;
  } steps[] = {
      {"Right and Alt held", {RIGHT, LALT}, 0, 8 | 2048},
      {"Alt+Enter toggles fullscreen", {RIGHT, LALT, RETURN}, RETURN, 8},
      {"Alt let go, Enter still down", {RIGHT, RETURN}, 0, 8},
      {"Alt again, Enter still down", {RIGHT, RETURN, LALT}, 0, 8 | 2048},
      {"Enter released", {RIGHT, LALT}, 0, 8 | 2048},
      {"a fresh Enter is Start", {RIGHT, LALT, RETURN}, 0, 8 | 2048 | 128},
  };
  input_set_frame(0);
  for (const Step& st : steps) {
    memset(keys, 0, sizeof keys);
    for (int k : st.down) keys[k] = 1;
    if (st.hotkey) input_hold_back_hotkey(st.hotkey);
    TickInput in;
    input_gather_pads(&in);
    EXPECT_EQ(in.pads[0] & ~0x0F00, st.pad & 0xFF) << st.what;
    EXPECT_EQ(input_read_keys_raw(0), st.pad) << st.what;
  }
  input_set_keyboard_state(nullptr, 0);
  input_config_defaults();
}

}  // namespace VXM_TEST_FILE
}  // namespace
