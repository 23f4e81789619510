// The block train of the plane-B sweep: the pass set-up, the fast effect
// stream, the head, body, end and trailing columns with the hurt box, the
// plane's height and the pass end.
#include "sweep_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace sweep_test;

constexpr int16_t CAM_X = 1000, CAM_Y = 1500;
// With the camera at 1500 this base is 60, the plane's height before any pass height or shake is
// added.
constexpr int16_t PLANE_BASE_Y = CAM_Y - 1536 + 96;

class TrainTest : public SweepTest {
 protected:
  // Runs one frame of the train's state 5 at the given substate.
  void step(uint16_t substate) {
    place(5, substate);
    run_sweep();
  }
  // Gives the box's pixel x from the camera as a signed word, so a box left of the camera reads
  // negative.
  int16_t box_x() { return static_cast<int16_t>(slot_x(SWEEP) - CAM_X); }
  // Writes the whole flags word, so either only bit 0x10, the hurting bit, is set, or nothing is.
  void box_at(int16_t from_camera, bool hurts) {
    set(obj::x, fx(CAM_X + from_camera));
    set(obj::flags, hurts ? 0x10 : 0);
  }
  // Writes only the pixel word of the plane's x; its fraction stays as it was.
  void plane_x(int16_t pixels) { ram_w16(ram::plane_b_x, static_cast<uint16_t>(pixels)); }
  int16_t plane_x() { return static_cast<int16_t>(ram16(ram::plane_b_x)); }
};

// Each pass puts the plane at x 320 and the base height. It gives the box a 40 by 16 hurt area
// with damage 16 at camera x + 400. It sets the box's height from the pass while the 0xABCD
// fraction of y stays. A countdown of 30 gives 31 stream frames, the last of which only ends the
// stream.
TEST_F(TrainTest, PassSetUpPlacesPlaneAndBox) {
  for (uint16_t pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    camera(CAM_X, CAM_Y);
    place(5, 0);
    set(plane_sweep::pass, pass);
    set(obj::y, 0x1234ABCD);
    run_sweep();
    EXPECT_EQ(ram32(ram::plane_b_x), fx(320));
    EXPECT_EQ(ram32(ram::plane_b_y), fx(PLANE_BASE_Y));
    EXPECT_EQ(field(obj::box_w), 40u);
    EXPECT_EQ(field(obj::box_h), 16u);
    EXPECT_EQ(field(obj::contact_damage), 16u);
    EXPECT_EQ(slot_get(SWEEP, obj::x), fx(CAM_X + 400));
    EXPECT_EQ(slot_get(SWEEP, obj::y), fx(1680 - HEIGHTS[pass]) | 0xABCD) << "only the pixel word";
    EXPECT_EQ(field(plane_sweep::countdown), 30u);
    EXPECT_EQ(field(obj::substate), 1u);
  }
}

// Counting frames save the random value and, if a slot is free, spawn on even frames. Countdown 1
// still spawns. The frame that finds 0 spawns nothing, plays sound 0x006B and moves to substate 2.
// Over 30 counting frames that makes the 15 effects each pass gets.
TEST_F(TrainTest, EffectStreamFrames) {
  struct Case {
    const char* name;
    uint16_t countdown, frame;
    int slot;
    bool spawned;
    uint16_t substate_after;
    std::vector<uint16_t> sounds;
  } cases[] = {
      {"even frame", 12, 0x0102, 50, true, 1, {}},
      {"odd frame", 12, 0x0103, 50, false, 1, {}},
      {"no free slot", 12, 0x0102, NO_SLOT, false, 1, {}},
      {"last spawn frame", 1, 0x0102, 50, true, 1, {}},
      {"countdown out", 0, 0x0102, 50, false, 2, {0x006B}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotBuilder(50);
    services().free_slots = {c.slot};
    services().sounds.clear();
    services().random_calls = 0;
    place(5, 1);
    set(plane_sweep::countdown, c.countdown);
    set(plane_sweep::saved_random, 0);
    ram_w16(ram::frame_counter, c.frame);
    ram_w16(ram::random_value, 0x0777);
    run_sweep();
    EXPECT_EQ(field(plane_sweep::saved_random), c.countdown ? 0x0777u : 0u);
    EXPECT_EQ(slot_get(50, obj::type), c.spawned ? EFFECT_TYPE : 0u);
    EXPECT_EQ(services().random_calls, c.spawned ? 1u : 0u);
    EXPECT_EQ(field(obj::substate), c.substate_after);
    EXPECT_EQ(services().sounds, c.sounds);
  }
}

// Unlike the first wave, the y speed is the new random number itself, signed by its low bit:
// 0x8002 is even and gives negative, 0x8003 is odd and gives positive. The x speed is faster:
// before 0x0100 gives -(0x400) - 0x48000 = -0x48400. The effect starts at camera x + 320 at the
// box's height.
TEST_F(TrainTest, StreamEffectAtTheBoxHeight) {
  struct Case {
    uint16_t pass, before, after;
    int32_t y_vel;
  } cases[] = {{0, 0x0100, 0x8002, -0x8002}, {1, 0x0100, 0x8003, 0x8003}, {2, 0xFFFF, 0xFFFE, -0xFFFE}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pass);
    SlotBuilder(55);
    services().free_slots = {55};
    services().random = {c.after};
    camera(CAM_X, CAM_Y);
    place(5, 1);
    set(plane_sweep::countdown, 9);
    set(plane_sweep::pass, c.pass);
    ram_w16(ram::frame_counter, 6);
    ram_w16(ram::random_value, c.before);
    // The spawn y's fraction is whatever high word D1 brought along.
    cpu().d[1] = 0xABCD0000;
    run_sweep();
    EXPECT_EQ(slot_get(55, obj::x), fx(CAM_X + 320));
    EXPECT_EQ(slot_get(55, obj::y), fx(1680 - HEIGHTS[c.pass]) | 0xABCD);
    EXPECT_EQ(slot_get(55, obj::x_vel), static_cast<uint32_t>(-(c.before * 4) - 0x48000));
    EXPECT_EQ(slot_get(55, obj::y_vel), static_cast<uint32_t>(c.y_vel));
    EXPECT_EQ(slot_get(55, obj::anim_script), EFFECT_ANIM + 4);
    EXPECT_EQ(ram32(slot::address(55) + 84), 0x33u);
  }
}

// The second head column arms the box and runs the first body frame at once.
TEST_F(TrainTest, HeadColumnsThenTheFirstBodyFrame) {
  // The first head column is drawn at x 0, and the plane stays at 320.
  camera(CAM_X, CAM_Y);
  ram_w32(ram::plane_b_x, fx(320));
  step(2);
  EXPECT_EQ(draws, (std::vector<Draw>{{rom::PLANE_B_TRAIN_HEAD_FIRST, 0}}));
  EXPECT_EQ(field(obj::substate), 3u);
  EXPECT_EQ(plane_x(), 320);

  // The second head column at 32 arms the box and sets 12 columns left, column x 64 and trigger
  // 264. It then runs a body frame: plane and box both move 30 left, from 320 to 290 and from 400
  // to 370. The trigger 264 is below 290, so no body column is drawn yet.
  draws.clear();
  box_at(400, false);
  SlotBuilder(SWEEP, SlotBuilder::keep).substate(3);
  run_sweep();
  EXPECT_EQ(draws, (std::vector<Draw>{{rom::PLANE_B_TRAIN_HEAD_SECOND, 32}}));
  EXPECT_EQ(field(obj::substate), 4u);
  EXPECT_EQ(field(plane_sweep::columns_left), 12u);
  EXPECT_EQ(field(plane_sweep::column_x), 64u);
  EXPECT_EQ(field(plane_sweep::column_trigger), 264u);
  EXPECT_EQ(field(obj::flags) & 0x10u, 0x10u);
  EXPECT_EQ(plane_x(), 290);
  EXPECT_EQ(box_x(), 370);
}

// Each body frame moves the plane 30 left. A hurting box moves with it and turns harmless once it
// reaches x 0 or less: 31 gives 1 and still hurts, 30 gives 0 and does not. A harmless box is
// parked at 320. A column is drawn when the trigger is at least the new plane x, so 170 and 190
// draw and 169 does not. Drawing adds 32 to column x, takes 32 off the trigger and one off the
// count. After the count's 0 it wraps to 0xFFFF and goes to substate 5, so 13 body columns are
// drawn.
TEST_F(TrainTest, BodyFrames) {
  struct Case {
    const char* name;
    int16_t box, plane, trigger;
    bool hurts;
    uint16_t left;
    int16_t box_after;
    bool hurts_after, drawn;
    uint16_t left_after, substate_after;
  } cases[] = {
      {"box rides with the plane", 200, 200, 100, true, 5, 170, true, false, 5, 4},
      {"box one pixel short of the edge", 31, 200, 100, true, 5, 1, true, false, 5, 4},
      {"box reaches the edge", 30, 200, 100, true, 5, 0, false, false, 5, 4},
      {"box passes the edge", 10, 200, 100, true, 5, -20, false, false, 5, 4},
      {"harmless box parks at the right", -20, 200, 100, false, 5, 320, false, false, 5, 4},
      {"trigger meets the plane", 200, 200, 170, true, 5, 170, true, true, 4, 4},
      {"trigger above the plane", 200, 200, 190, true, 5, 170, true, true, 4, 4},
      {"trigger one below the plane", 200, 200, 169, true, 5, 170, true, false, 5, 4},
      {"twelfth column", 200, 200, 170, true, 1, 170, true, true, 0, 4},
      {"thirteenth column moves on", 200, 200, 170, true, 0, 170, true, true, 0xFFFF, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    draws.clear();
    camera(CAM_X, CAM_Y);
    place(5, 4);
    box_at(c.box, c.hurts);
    plane_x(c.plane);
    set(plane_sweep::column_trigger, static_cast<uint16_t>(c.trigger));
    set(plane_sweep::column_x, 0x80);
    set(plane_sweep::columns_left, c.left);
    run_sweep();
    // The plane's 30-pixel step happens on every body frame, drawn or not.
    EXPECT_EQ(plane_x(), c.plane - 30);
    EXPECT_EQ(box_x(), c.box_after);
    EXPECT_EQ((field(obj::flags) & 0x10u) != 0, c.hurts_after);
    const std::vector<Draw> want = c.drawn ? std::vector<Draw>{Draw{rom::PLANE_B_TRAIN_BODY, 0x80}} : std::vector<Draw>{};
    EXPECT_EQ(draws, want);
    EXPECT_EQ(field(plane_sweep::column_x), c.drawn ? 0xA0u : 0x80u);
    EXPECT_EQ(field(plane_sweep::column_trigger), static_cast<uint16_t>(c.drawn ? c.trigger - 32 : c.trigger));
    EXPECT_EQ(field(plane_sweep::columns_left), c.left_after);
    EXPECT_EQ(field(obj::substate), c.substate_after);
  }
}

// The end column leaves the box alone; the trailing columns park it,
// harmless, every frame.
TEST_F(TrainTest, EndAndTrailingColumns) {
  // The end column uses the same trigger test but leaves the box and its hurting bit as they are.
  // On drawing it sets 15 columns left without counting one off. The trailing frames park the box
  // harmless at 320 whether or not they draw. After the count passes 0 they go to substate 7,
  // which makes 16 trailing columns from x 512 to 992.
  struct Case {
    const char* name;
    uint16_t substate, left;
    int16_t trigger;
    bool hurts;
    int16_t box_after;
    bool hurts_after, drawn;
    uint32_t record;
    uint16_t left_after, substate_after;
  } cases[] = {
      {"end column drawn", 5, 0xFFFF, 170, true, 50, true, true, rom::PLANE_B_TRAIN_END, 15, 6},
      {"end column waits", 5, 0xFFFF, 169, false, 50, false, false, 0, 0xFFFF, 5},
      {"trailing column", 6, 15, 170, true, 320, false, true, rom::PLANE_B_TRAIN_TRAILING, 14, 6},
      {"trailing waits", 6, 3, 100, false, 320, false, false, 0, 3, 6},
      {"sixteenth trailing column", 6, 0, 170, true, 320, false, true, rom::PLANE_B_TRAIN_TRAILING, 0xFFFF, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    draws.clear();
    camera(CAM_X, CAM_Y);
    place(5, c.substate);
    box_at(50, c.hurts);
    plane_x(200);
    set(plane_sweep::column_trigger, static_cast<uint16_t>(c.trigger));
    set(plane_sweep::column_x, 0x1C0);
    set(plane_sweep::columns_left, c.left);
    run_sweep();
    EXPECT_EQ(plane_x(), 170);
    EXPECT_EQ(box_x(), c.box_after);
    EXPECT_EQ((field(obj::flags) & 0x10u) != 0, c.hurts_after);
    const std::vector<Draw> want = c.drawn ? std::vector<Draw>{Draw{c.record, 0x1C0}} : std::vector<Draw>{};
    EXPECT_EQ(draws, want);
    EXPECT_EQ(field(plane_sweep::column_x), c.drawn ? 0x1E0u : 0x1C0u);
    EXPECT_EQ(field(plane_sweep::columns_left), c.left_after);
    EXPECT_EQ(field(obj::substate), c.substate_after);
  }
}

// Every column frame ends with the plane's height: the pass height, a shake
// of 0-3 and the other copy on even frames.
TEST_F(TrainTest, PlaneHeightOfTheColumnFrames) {
  // The plane's y is camera y (fraction 0x4000 kept), plus the base offset, plus 40, 72 or 104 for
  // passes 0 to 2, plus random & 3, plus 256 on even frames. Worked: pass 2, random 3 and frame
  // 0x0FFE give 60 + 104 + 3 + 256 = 423.
  struct Case {
    uint16_t substate, pass, random, frame;
    int16_t y;
  } cases[] = {
      {4, 0, 0x0000, 0x0001, PLANE_BASE_Y + 40},
      {4, 0, 0x0003, 0x0001, PLANE_BASE_Y + 43},
      {5, 1, 0x00FE, 0x0001, PLANE_BASE_Y + 72 + 2},
      {6, 2, 0x0005, 0x0001, PLANE_BASE_Y + 104 + 1},
      {4, 0, 0x0000, 0x0100, PLANE_BASE_Y + 40 + 256},
      {6, 2, 0x0003, 0x0FFE, PLANE_BASE_Y + 104 + 3 + 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.substate << " " << c.random << " " << c.frame);
    ram_w32(ram::camera_y, fx(CAM_Y) | 0x4000);
    ram_w32(ram::plane_b_y, 0);
    place(5, c.substate);
    set(plane_sweep::pass, c.pass);
    set(plane_sweep::column_trigger, 0);
    // With the plane at 200 and the trigger at 0 no column is drawn, so only the height is
    // checked.
    plane_x(200);
    ram_w16(ram::random_value, c.random);
    ram_w16(ram::frame_counter, c.frame);
    run_sweep();
    EXPECT_EQ(ram32(ram::plane_b_y), fx(c.y) | 0x4000);
  }
}

// Substate 7 ends a pass. Passes 0 and 1 go back to substate 0 with the pass one higher. Pass 2
// goes to state 6 and resets the pass to 0.
TEST_F(TrainTest, PassEnd) {
  struct Case {
    uint16_t pass, state_after, substate_after, pass_after;
  } cases[] = {{0, 5, 0, 1}, {1, 5, 0, 2}, {2, 6, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pass);
    place(5, 7);
    set(plane_sweep::pass, c.pass);
    run_sweep();
    EXPECT_EQ(field(obj::state), c.state_after);
    EXPECT_EQ(field(obj::substate), c.substate_after);
    EXPECT_EQ(field(plane_sweep::pass), c.pass_after);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
