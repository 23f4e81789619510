// The stage director's states 6-10: the wait for the player's state 27, the
// timed spawns, the automatic scroll and the hand-over of the player.
#include <cstring>
#include <functional>

#include "director_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class DirectorHandoverTest : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    use();
  }
};

TEST_F(DirectorHandoverTest, State6WaitsForPlayerState27ThenSendsType15Left) {
  // The timer starts at 8 to show that the hand-off clears it.
  director(6, 0).timer(8);
  SlotBuilder(6).type(15).x_vel(0x00031234);
  SlotBuilder(7).type(1);
  // Player states 26, 28 and 30 sit on either side of 27, and none of them moves the director on
  // or makes a call.
  for (uint16_t s : {0, 26, 28, 30}) {
    ram_w16(ram::player_state, s);
    run();
    EXPECT_EQ(state(), 6u) << s;
  }
  EXPECT_TRUE(calls().empty());
  ram_w16(ram::player_state, 27);
  run();
  EXPECT_EQ(ram16(ram::scroll_mode_step), 2u);
  // Slot 6's pixel word goes from 3 to -8 (0xFFF8), and its 0x1234 fraction is kept.
  EXPECT_EQ(slot_get(6, obj::x_vel), 0xFFF81234u) << "only the pixel word changes";
  EXPECT_EQ(slot_get(7, obj::type), 0u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x06A3}));
  EXPECT_EQ(state(), 7u);
  EXPECT_EQ(substate(), 0u);
  EXPECT_EQ(timer(), 0u);
}

TEST_F(DirectorHandoverTest, TimedStepsLastTheirFramesAndWaitForTheirObjects) {
  director(7, 0);
  // Counts the runs spent in one step of state 7. It stops at 500 so that a stuck step fails
  // instead of hanging, and `each` runs before every frame with that frame's index.
  auto frames_in = [&](uint32_t step, const std::function<void(int)>& each = nullptr) {
    int n = 0;
    while (state() == 7 && substate() == step && n < 500) {
      if (each) each(n);
      run();
      ++n;
    }
    return n;
  };
  EXPECT_EQ(frames_in(0), 96);
  EXPECT_EQ(timer(), 0u);
  // The object in slot 27 is turned into type 18 by step 1, with its timer cleared.
  SlotBuilder(27).type(77).timer(4);
  EXPECT_EQ(frames_in(1), 1);
  EXPECT_EQ(slot_get(27, obj::type), 18u);
  EXPECT_EQ(slot_get(27, obj::timer), 0u);
  // The type-18 object's state reaches 4 on the 10th frame of step 2.
  EXPECT_EQ(frames_in(2, [](int n) { slot_put(27, obj::state, n == 9 ? 4 : 3); }), 10);
  EXPECT_EQ(frames_in(3), 64);
  EXPECT_EQ(frames_in(4), 1);
  EXPECT_EQ(slot_get(13, obj::type), 28u);
  EXPECT_EQ(timer(), 0u) << "step 4 leaves the timer as step 3 left it";
  // A non-zero timer shows that step 5 clears it on leaving.
  slot_put(DIRECTOR, obj::timer, 33);
  // Slot 13 is emptied before the seventh run, and that run ends step 5.
  EXPECT_EQ(frames_in(5, [](int n) { if (n == 6) slot_put(13, obj::type, 0); }), 7);
  EXPECT_EQ(state(), 8u);
  EXPECT_EQ(substate(), 0u);
  EXPECT_EQ(timer(), 0u);
}

TEST_F(DirectorHandoverTest, AutoscrollPlacesType52AheadAndStartsTheScroll) {
  // The substate starts at 3 to show that state 8 resets it to 0.
  director(8, 3);
  ram_w16(ram::camera_x, 300);
  ram_w16(ram::camera_y, 40);
  ram_w16(ram::camera_mode, 1);
  SlotBuilder(5).type(9).timer(7);
  run();
  EXPECT_EQ(slot_get(5, obj::type), 52u);
  EXPECT_EQ(slot_get(5, obj::timer), 0u);
  // The object is placed 1248 to the right of and 128 below the camera: 300 + 1248 = 1548 and 40 +
  // 128 = 168.
  EXPECT_EQ(slot_x(5), 300 + 1248);
  EXPECT_EQ(slot_y(5), 40 + 128);
  EXPECT_EQ(slot_get(0, obj::x_max), 0x7FFFu);
  EXPECT_EQ(ram16(ram::camera_mode), 0u);
  // The whole-pixel word 8 becomes the camera's step per frame.
  EXPECT_EQ(ram32(ram::camera_x_step), 0x00080000u);
  EXPECT_EQ(ram16(ram::scroll_geometry), 9u);
  EXPECT_EQ(ram16(ram::scroll_geometry_applied), 9u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x06E3}));
  EXPECT_EQ(state(), 9u);
  EXPECT_EQ(substate(), 0u);
}

TEST_F(DirectorHandoverTest, HandoverWhenTheCameraIsWithin228OfTheObject) {
  struct Case {
    uint16_t camera_x;
    bool hands_over;
  } cases[] = {{771, false}, {772, true}, {800, true}};
  for (const Case& c : cases) {
    director(9, 0);
    SlotBuilder(5).type(52).pos(1000, 168);
    SlotBuilder(0).state(4).x_vel(0x12345).y_vel(0x6789A).field(obj::anim_timer, 5).field(obj::anim_delay, 6);
    ram_w16(ram::camera_x, c.camera_x);
    ram_w16(ram::camera_y, 40);
    ram_w32(ram::camera_x_step, 0x00080000);
    ram_w16(ram::scroll_mode_step, 2);
    run();
    EXPECT_EQ(state(), c.hands_over ? 10u : 9u) << c.camera_x;
    if (!c.hands_over) {
      EXPECT_EQ(ram32(ram::camera_x_step), 0x00080000u);
      EXPECT_EQ(ram16(ram::player_state), 4u);
      continue;
    }
    EXPECT_EQ(ram32(ram::camera_x_step), 0u);
    EXPECT_EQ(ram16(ram::scroll_mode_step), 1u);
    EXPECT_EQ(ram16(ram::player_state), 30u);
    EXPECT_EQ(slot_get(0, obj::anim_script), 0x0000FE22u);
    EXPECT_EQ(slot_get(0, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(0, obj::anim_delay), 0u);
    // The player is placed 1024 left of the camera, for example 772 - 1024 = -252.
    EXPECT_EQ(slot_x(0), static_cast<int16_t>(c.camera_x - 1024));
    EXPECT_EQ(slot_y(0), 168);
    // The player's x speed becomes the whole-pixel word 16, and the y speed is zeroed.
    EXPECT_EQ(ram32(ram::player_x_vel), 0x00100000u);
    EXPECT_EQ(ram32(ram::player_y_vel), 0u);
    EXPECT_EQ(substate(), 0u);
  }
}

TEST_F(DirectorHandoverTest, State10DoesNothing) {
  director(10, 2).timer(9);
  RamSnapshot before = ram_snapshot();
  run(3);
  // RAM changes are allowed only within 0xFFFC00 to 0xFFFFFF, and no call may be made.
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFC00, 0xFFFFFF}}).empty());
  EXPECT_TRUE(calls().empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
