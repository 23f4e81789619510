// The figure's arrival: the parts and the body box made in one frame, the
// drop and the bouncing landing of plane B, and the two pauses with the rig
// running on every frame.
#include "game/actors/actors6/tests/figure_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace figure_fixture;

class FigureArrivalTest : public FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    use();
    figure_states({{4, at::actor_figure_make_parts_028df8},
                   {5, at::actor_figure_drop_start_028eea},
                   {6, at::actor_figure_drop_028f04},
                   {7, at::actor_figure_land_028f26},
                   {8, at::actor_figure_pause_rig0_028f74},
                   {9, at::actor_figure_pause_rig1_028f92}});
    install();
  }
  HandlerRun run(int frames = 1) { return run_handler(at::actor_figure_028c0e, CONTROLLER, frames); }
  static int16_t body_y() { return static_cast<int16_t>(ram16(ram::plane_b_y)); }
  static int32_t speed() { return static_cast<int32_t>(slot_get(CONTROLLER, figure::speed)); }
};

// All fifteen parts exist at the end of the frame, hold only their type,
// frame and priority (and what the rig gave them), and the body box is armed.
TEST_F(FigureArrivalTest, PartsAreMadeAndPlacedInOneFrame) {
  for (int i = 0; i < 15; ++i)
    SlotBuilder(PART_FIRST + i).type(9).state(3).pos(1000, 1000).vel(0x10000, 0x10000).field(obj::hp, 50);
  ram_w32(ram::plane_b_x, 192u << 16);
  ram_w32(ram::plane_b_y, 112u << 16);
  SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(4).field(obj::hp, 128);
  run();

  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 5u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 0u);
  EXPECT_EQ(steps_.size(), 14u);  // one rig run
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE(i);
    const int s = PART_FIRST + i;
    const bool anchored = s >= ANCHOR_FIRST && s < ANCHOR_FIRST + 6;
    EXPECT_EQ(slot_get(s, obj::type), PART_TYPE);
    EXPECT_EQ(slot_get(s, obj::frame), part_frame(i));
    EXPECT_EQ(slot_get(s, obj::priority), part_priority(i));
    EXPECT_EQ(slot_get(s, obj::state), 0u);
    EXPECT_EQ(slot_get(s, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(s, obj::hp), 0u);
    EXPECT_EQ(slot_x(s), anchored ? 192 + anchor_x(s - ANCHOR_FIRST) : 0);
    EXPECT_EQ(slot_get(s, obj::step_routine), i < 14 ? step_index(0, i) : 0u);
  }
  // Slot 5 is part 0 and the body box: 32 x 256, hidden, hurting, attackable.
  EXPECT_EQ(slot_get(BODY_BOX, obj::flags), 0xD0u);
  EXPECT_EQ(slot_get(BODY_BOX, obj::hidden), 1u);
  EXPECT_EQ(slot_get(BODY_BOX, obj::box_w), 16u);
  EXPECT_EQ(slot_get(BODY_BOX, obj::box_h), 128u);
  EXPECT_EQ(slot_get(BODY_BOX, obj::contact_damage), 16u);
}

TEST_F(FigureArrivalTest, BodyBoxKeepsTheFlagsItHad) {
  image().lng(rom::FIGURE_PART_SLOTS, slot::address(40));  // slot 5 is no part here
  SlotBuilder(BODY_BOX).type(77).field(obj::flags, 0x23);
  SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(4).field(obj::hp, 128);
  run();
  EXPECT_EQ(slot_get(BODY_BOX, obj::type), 77u);
  EXPECT_EQ(slot_get(BODY_BOX, obj::flags), 0xF3u);
}

// From plane_b_y 112 at rest: 34 drop frames to -16 at -6.375 px/frame,
// then the landing reverses the speed on its 1st (at -24, to 7.3125), 13th
// and 20th frames, and on the 23rd (speed 0.1875) ends with its sound.
TEST_F(FigureArrivalTest, DropAndBouncingLanding) {
  ram_w32(ram::plane_b_y, 112u << 16);
  SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(5).field(obj::hp, 128).field(obj::timer, 3);
  run();
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 6u);
  EXPECT_EQ(speed(), 0);
  EXPECT_EQ(ram16(ram::shake_a_amplitude), 5u);
  EXPECT_EQ(ram16(ram::shake_b_amplitude), 5u);

  ram_w16(ram::shake_a_amplitude, 0);
  int drop_frames = 0;
  while (slot_get(CONTROLLER, obj::state) == 6 && drop_frames < 100) {
    run();
    ++drop_frames;
  }
  EXPECT_EQ(drop_frames, 34);
  EXPECT_EQ(body_y(), -16);
  EXPECT_EQ(speed(), -0x66000);
  EXPECT_EQ(ram16(ram::shake_a_amplitude), 0u);  // the drop does not renew the shake

  std::vector<int> reversals;
  int land_frames = 0;
  while (slot_get(CONTROLLER, obj::state) == 7 && land_frames < 100) {
    ram_w16(ram::shake_a_amplitude, 0);
    ram_w16(ram::shake_b_amplitude, 1);
    const int32_t before = speed();
    run();
    ++land_frames;
    EXPECT_EQ(ram16(ram::shake_a_amplitude), 5u);
    EXPECT_EQ(ram16(ram::shake_b_amplitude), 5u);
    if (before - 0xF000 < 0 && speed() >= 0) {
      reversals.push_back(land_frames);
      EXPECT_EQ(body_y(), land_frames == 1 ? -24 : -16) << land_frames;
      if (land_frames == 1) {
        EXPECT_EQ(speed(), 0x75000);
      }
    }
  }
  EXPECT_EQ(land_frames, 23);
  EXPECT_EQ(reversals, (std::vector<int>{1, 13, 20, 23}));
  EXPECT_EQ(speed(), 0x3000);
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 8u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 80u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x026F}));
  EXPECT_EQ(steps_.size(), 14u * (1 + 34 + 23));  // the rig ran every frame
}

// One landing frame from a given body position and speed (16.16).
TEST_F(FigureArrivalTest, LandingFrameCases) {
  struct Case { int16_t y; int32_t speed; int16_t y_after; int32_t speed_after; bool ends; } cases[] = {
      {0, -0x8000, -2, -0x17000, false},     // above the line: falls on
      {-15, -0x8000, -17, 0x17000, false},   // reaches it: reversed, a pixel or more
      {-16, 0, -17, 0xF000, true},           // reversed under a pixel: rests at once
      {-20, 0x20000, -19, 0x11000, false},   // rising from a bounce: left alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    services().sounds.clear();
    ram_w16(ram::plane_b_y, static_cast<uint16_t>(c.y));
    SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(7).field(obj::hp, 128)
        .field(figure::speed, static_cast<uint32_t>(c.speed));
    run();
    EXPECT_EQ(body_y(), c.y_after);
    EXPECT_EQ(speed(), c.speed_after);
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), c.ends ? 8u : 7u);
    EXPECT_EQ(services().sounds, c.ends ? std::vector<uint16_t>{0x026F} : std::vector<uint16_t>{});
  }
}

// Two 80-frame pauses: the first ends with its sound, the second leaves 8
// for the next state; the rig runs on every frame, the last one included,
// in mode 0 and then mode 1.
TEST_F(FigureArrivalTest, PausesRunTheRigEveryFrame) {
  SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(8).field(obj::hp, 128).field(obj::substate, 80);
  run(79);
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 8u);
  EXPECT_TRUE(services().sounds.empty());
  run();
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 9u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 80u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x002B}));
  EXPECT_EQ(steps_.size(), 14u * 80);
  EXPECT_EQ(step_bytes(), list_of(0));

  steps_.clear();
  run(80);
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 10u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 8u);
  EXPECT_EQ(steps_.size(), 14u * 80);
  EXPECT_EQ(step_bytes(), list_of(1));
  EXPECT_EQ(services().sounds.size(), 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
