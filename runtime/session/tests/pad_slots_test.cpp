// Controller slots and the controller-1 services, on SDL's virtual joysticks
// presented as game controllers.
#include <SDL.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "runtime/session/input_config.h"
#include "tests/support/virtual_pad.h"

namespace {
namespace VXM_TEST_FILE {

using vxm_test::VirtualPad;

// Hands every pending SDL event to the slots; returns what they printed.
std::string deliver_events() {
  // Capturing stderr around the poll loop turns the slot messages printed while events are
  // handled, such as "[gamepad] P1 removed: Pad A\n", into one string that a test can compare
  // exactly.
  testing::internal::CaptureStderr();
  SDL_Event e;
  while (SDL_PollEvent(&e)) pad_handle_event(&e);
  return testing::internal::GetCapturedStderr();
}

// Drops the pending events: the controllers attached so far are offered by
// the test itself.
void drop_events() {
  // Pumping first moves the virtual pads' attach events into the queue so the flush removes them;
  // otherwise they could reach the slots later, beside the ones the test opens itself.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

class PadSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    // A joystick present before the virtual ones would shift device indices and slot order, so
    // expected lines like "P1: Pad A" would no longer hold.
    if (SDL_NumJoysticks() != 0) GTEST_SKIP() << "a real joystick is attached";
    // Tests below change g_input_config[0].pad_type, so each test starts again from the default
    // configuration.
    input_config_defaults();
  }
  void TearDown() override {
    // Slots are closed while SDL is still initialised, before SDL_Quit tears the subsystems down.
    pad_close_all();
    SDL_Quit();
  }
  // Lets each case compare the exact lines that pad_open_all printed for its limit.
  std::string open_all(int limit) {
    testing::internal::CaptureStderr();
    pad_open_all(limit);
    return testing::internal::GetCapturedStderr();
  }
};

TEST_F(PadSlotsTest, OpeningFillsSlotsUpToTheLimitOnce) {
  VirtualPad a("Pad A"), b("Pad B"), c("Pad C");
  ASSERT_TRUE(a.ok() && b.ok() && c.ok()) << SDL_GetError();
  // Only devices seen as game controllers can be placed in slots, so this guards the premise of
  // the expected lines.
  ASSERT_TRUE(SDL_IsGameController(a.index()));
  drop_events();
  struct Case {
    int limit;
    const char* printed;
  } cases[] = {
      {0, "[gamepad] P1: Pad A\n[gamepad] P2: Pad B\n"},  // 0 means two
      {1, "[gamepad] P1: Pad A\n"},
      {7, "[gamepad] P1: Pad A\n[gamepad] P2: Pad B\n[gamepad] P3: Pad C\n"},  // at most six
  };
  // Limit 7 prints three lines only because just three pads exist, which still shows the limit
  // does not stop at two.
  for (const Case& k : cases) {
    EXPECT_EQ(open_all(k.limit), k.printed) << k.limit;
    // Offered again, a controller already in a slot is closed silently.
    testing::internal::CaptureStderr();
    // Pad A already sits in slot 0 in every case, so offering it again must print nothing and
    // leave slot 0 attached.
    pad_open_controller(a.index());
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << k.limit;
    EXPECT_EQ(pad_controller_attached(0), 1);
    EXPECT_EQ(pad_controller_attached(3), 0);
    // Closing between cases makes each limit start from empty slots.
    pad_close_all();
  }
  EXPECT_EQ(pad_controller_attached(0), 0) << "closing empties the slots";
}

TEST_F(PadSlotsTest, RemovalEmptiesTheSlotAndTheNextControllerTakesIt) {
  VirtualPad a("Pad A"), b("Pad B");
  ASSERT_TRUE(a.ok() && b.ok()) << SDL_GetError();
  drop_events();
  open_all(0);
  // Under pad_type 0, Up gives bit 1 and the controller's A gives bit 16, so holding both reads
  // 17.
  g_input_config[0].pad_type = 0;
  a.hold({SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_A});
  EXPECT_EQ(pad_read_controller(0), 1 | 16) << "Up, and the console's B on the controller's A";

  // Detaching only queues a removal event; the slots change once deliver_events hands it over.
  a.detach();
  EXPECT_EQ(deliver_events(), "[gamepad] P1 removed: Pad A\n");
  EXPECT_EQ(pad_controller_attached(0), 0);
  EXPECT_EQ(pad_read_controller(0), 0);
  // Removing slot 0 does not move Pad B down from slot 1.
  EXPECT_EQ(pad_controller_attached(1), 1) << "the other slot stays";

  VirtualPad c("Pad C"), d("Pad D");
  // No drop_events here, because the attach events of C and D must reach the slots through
  // deliver_events.
  ASSERT_TRUE(c.ok() && d.ok()) << SDL_GetError();
  // Slot 0 is free again; the limit of two leaves Pad D out.
  EXPECT_EQ(deliver_events(), "[gamepad] P1: Pad C\n");
  EXPECT_EQ(pad_controller_attached(0), 1);
}

TEST_F(PadSlotsTest, ChordBitsComeFromControllerOneOnly) {
  EXPECT_EQ(pad_chord_bits(), 0) << "no controller";
  VirtualPad a("Pad A"), b("Pad B");
  ASSERT_TRUE(a.ok() && b.ok()) << SDL_GetError();
  drop_events();
  open_all(0);
  using B = SDL_GameControllerButton;
  struct Case {
    std::initializer_list<B> held;
    uint16_t bits;
  } cases[] = {
      {{SDL_CONTROLLER_BUTTON_BACK}, 1},
      {{SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_RIGHTSTICK}, 1 | 2},
      {{SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER}, 1 | 4},
      {{SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT,
        SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
       8 | 16 | 32 | 64},
      {{SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_X}, 128 | 256 | 512},
      {{SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_START, SDL_CONTROLLER_BUTTON_LEFTSHOULDER}, 0},
  };
  // Each case holds the buttons on controller 1, then releases them and holds the same ones on
  // controller 2, where the bits must be 0.
  for (const Case& c : cases) {
    a.hold(c.held);
    EXPECT_EQ(pad_chord_bits(), c.bits);
    a.hold({});
    b.hold(c.held);
    EXPECT_EQ(pad_chord_bits(), 0) << "controller 2 holds the same buttons";
    b.hold({});
  }
  // With pad_type 1, shoulder and Back requests stop in the next test, but chord bits still read
  // Back as bit 1.
  g_input_config[0].pad_type = 1;
  a.hold({SDL_CONTROLLER_BUTTON_BACK});
  EXPECT_EQ(pad_chord_bits(), 1) << "whatever player 1's pad type";
}

TEST_F(PadSlotsTest, ShouldersRequestQuickSaveAndLoadAndBackFastForwards) {
  VirtualPad a("Pad A"), b("Pad B");
  ASSERT_TRUE(a.ok() && b.ok()) << SDL_GetError();
  drop_events();
  open_all(0);
  constexpr SDL_GameControllerButton BACK = SDL_CONTROLLER_BUTTON_BACK, LEFT = SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                     RIGHT = SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, NONE = SDL_CONTROLLER_BUTTON_INVALID;
  struct Case {
    const char* name;
    int pad_type;
    VirtualPad* pad;
    // The first button is held and delivered alone before the second is added, so the order of
    // presses is part of each case.
    SDL_GameControllerButton first, then;  // pressed one after the other
    int save, load, fast_forward;
  } cases[] = {
      {"left shoulder", 0, &a, LEFT, NONE, 1, 0, 0},
      {"right shoulder", 0, &a, RIGHT, NONE, 0, 1, 0},
      {"Back, then right shoulder", 0, &a, BACK, RIGHT, 0, 0, 1},
      {"Back, then left shoulder", 0, &a, BACK, LEFT, 1, 0, 1},
      {"six-button pad: left shoulder", 1, &a, LEFT, NONE, 0, 0, 0},
      {"six-button pad: Back, then right shoulder", 1, &a, BACK, RIGHT, 0, 0, 0},
      {"controller 2", 0, &b, BACK, LEFT, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_input_config[0].pad_type = c.pad_type;
    c.pad->hold({c.first});
    // These requests come from delivered events rather than a read of the current state, so events
    // are delivered after every change in held buttons.
    deliver_events();
    if (c.then != NONE) {
      c.pad->hold({c.first, c.then});
      deliver_events();
    }
    // Fast-forward is checked while the buttons are still held; the requests are then taken, and
    // each take clears its flag.
    EXPECT_EQ(pad_fast_forward_held(), c.fast_forward);
    EXPECT_EQ(pad_take_quick_save(), c.save);
    EXPECT_EQ(pad_take_quick_load(), c.load);
    EXPECT_EQ(pad_take_quick_save(), 0) << "taking clears the request";
    EXPECT_EQ(pad_take_quick_load(), 0);
    // Releasing and delivering makes the next case start with no button held.
    c.pad->hold({});
    deliver_events();
  }
  g_input_config[0].pad_type = 0;
  // Controller 2 holds Back while controller 1 leaves, so fast-forward could come only from
  // controller 2.
  b.hold({BACK});
  a.detach();
  deliver_events();
  EXPECT_EQ(pad_fast_forward_held(), 0) << "no controller 1";
}

}  // namespace VXM_TEST_FILE
}  // namespace
