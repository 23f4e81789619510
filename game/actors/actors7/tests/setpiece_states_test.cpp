// The contest set piece's states: the dispatch over the state table, the
// approach (the rival's wait and jump, the scene rising, the gate opening,
// the player going left), the contest preparation (the contest spot, the
// camera's limits and rise, the contest view, the scene moving left) and the
// contest (the count-in, the exchange, the outcome).
#include <gtest/gtest.h>

#include "setpiece_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace setpiece_test;

// Each test starts with the rival at 8016,448 and the scene at 8096,-384, the values the first
// frame leaves, and the player at 7000,128.
class SetpieceStatesTest : public SetpieceWorld<GameTest> {
 protected:
  void SetUp() override {
    SetpieceWorld<GameTest>::SetUp();
    SlotBuilder(RIVAL).type(PART_TYPE).pos(8016, 448).frame(0x181);
    SlotBuilder(SETPIECE).type(SETPIECE_TYPE).field(setpiece::scene_x, 8096).field(setpiece::scene_y, 0xFE80);
    ram_w32(ram::player_x, fx(7000));
    ram_w32(ram::player_y, fx(128));
  }
  std::vector<uint16_t>& sounds() { return services().sounds; }
};

// Each state's first call tells its code apart; states 17-20 run their own
// routines through the computed jump, the others inline.
TEST_F(SetpieceStatesTest, EveryStateReachesItsCode) {
  // States 1 to 5 begin with the catch check and 6, 8 and 12 with the position handler; the others
  // begin with a group or step of their own.
  struct Case {
    uint32_t state, substate;
    uint32_t first_call;
  } cases[] = {
      {1, 48, at::setpiece_check_player},  {2, 48, at::setpiece_check_player},
      {3, 48, at::setpiece_check_player},  {4, 128, at::setpiece_check_player},
      {5, 128, at::setpiece_check_player}, {6, 0, POSITION_HANDLER[0]},
      {7, 0, at::stepgroup_run_d},         {8, 5, POSITION_HANDLER[0]},
      {9, 0, w::AFTER_GROUP_SPAWN},        {10, 5, w::CAMERA_RISE_STEP},
      {12, 1, POSITION_HANDLER[0]},        {13, 100, at::stepgroup_run_a},
      {14, 5, w::CONTEST_PRELUDE},         {15, 5, PAD_GATE},
      {16, 5, w::CONTEST_PRELUDE},         {17, 0, STATE_CODE[17]},
      {18, 0, STATE_CODE[18]},             {19, 0, STATE_CODE[19]},
      {20, 0, STATE_CODE[20]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    clear_calls();
    // Camera y and the frame counter are reset for each case so that one case's changes don't
    // steer the next case's path.
    ram_w16(ram::camera_y, 0);
    ram_w16(ram::frame_counter, 1);
    run(c.state, c.substate);
    ASSERT_FALSE(story().empty());
    // Only the first recorded call is compared; it is enough to tell the states apart.
    EXPECT_EQ(story().front(), c.first_call);
  }
}

// State 12 calls the handler for the stored position and moves to state 13, whatever the position
// is.
TEST_F(SetpieceStatesTest, ThePositionJumpFollowsThePositionIndex) {
  for (uint32_t p = 0; p < 4; ++p) {
    SCOPED_TRACE(p);
    slot_put(SETPIECE, setpiece::position, p);
    clear_calls();
    run(12, 0);
    EXPECT_EQ(story(), std::vector<uint32_t>{POSITION_HANDLER[p]});
    EXPECT_EQ(state(), 13u);
  }
}

// State 1: the rival waits for the count, the player near x 7960, or a new
// press of an action button while the player faces right.
TEST_F(SetpieceStatesTest, TheRivalJumpsWhenThePlayerComesNearOrPresses) {
  // The rival jumps when the player's x reaches 7960 (compared signed, so -5 never does), when the
  // count runs out at substate 1, or on a new press of bit 4, 5 or 6 while the facing byte is 0.
  // Bit 7 and facing 1 don't count. A jump sets state 2, substate 48, facing 1, frame 0x182 and y
  // speed 0xFFF70000; otherwise the count drops by one.
  struct Case {
    int16_t player_x;
    uint8_t facing, pressed;
    uint32_t substate;
    bool jumps;
  } cases[] = {
      {7960, 1, 0x00, 48, true},  {7959, 1, 0x70, 48, false}, {7959, 0, 0x40, 48, true},
      {7959, 0, 0x10, 48, true},  {7959, 0, 0x20, 48, true},  {7959, 0, 0x80, 48, false},
      {7959, 0, 0x00, 48, false}, {7000, 1, 0x00, 1, true},   {-5, 0, 0x00, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_x * 1000 + c.pressed);
    SlotBuilder(RIVAL).type(PART_TYPE).pos(8016, 448).frame(0x181);
    // Only the pixel word is written, so only the high half of the position changes.
    ram_w16(ram::player_x, static_cast<uint16_t>(c.player_x));
    ram_w8(ram::player_facing, c.facing);
    ram_w8(ram::pad_pressed, c.pressed);
    clear_calls();
    run(1, c.substate);
    // The catch check and the two group calls run every frame, whether the rival jumps or not.
    EXPECT_EQ(story(), (std::vector<uint32_t>{at::setpiece_check_player, at::stepgroup_run_a,
                                              at::setpiece_group_state}));
    EXPECT_EQ(state(), c.jumps ? 2u : 1u);
    EXPECT_EQ(substate(), c.jumps ? 48u : c.substate - 1);
    EXPECT_EQ(slot_get(RIVAL, obj::facing), c.jumps ? 1u : 0u);
    EXPECT_EQ(slot_get(RIVAL, obj::frame), c.jumps ? 0x182u : 0x181u);
    EXPECT_EQ(slot_get(RIVAL, obj::y_vel), c.jumps ? 0xFFF70000u : 0u);
  }
}

// State 2 moves the rival itself, 2 px right a frame under a falling speed,
// and lands it on x 8104 in the 44th frame; state 3 keeps the count state 1
// set and sounds its end; state 4 raises the scene 272 px.
TEST_F(SetpieceStatesTest, TheRivalsJumpThePauseAndTheRise) {
  // The speed starts at -0x90000 and grows by 0x6000 a frame, and y gains the speed's high word
  // each frame. The first frame's speed, -0x8A000, has high word 0xFFF7, so y goes from 448 to
  // 439. At 2 px a frame, 44 frames take x from 8016 to 8104.
  SlotBuilder(RIVAL).type(PART_TYPE).pos(8016, 448).frame(0x182).facing(1).y_vel(-0x90000);
  // The y keeps a 0x1234 fraction that the landing must not touch.
  slot_put(RIVAL, obj::y, 0x01C01234);
  int32_t y = 448, vel = -0x90000;
  for (int f = 1; f <= 44; ++f) {
    run(2, 48);
    if (f < 44) {
      vel += 0x6000;
      // The high word of the 32-bit speed, read as signed, is the pixel step.
      y += static_cast<int16_t>(static_cast<uint32_t>(vel) >> 16);
      ASSERT_EQ(state(), 2u) << f;
      ASSERT_EQ(slot_y(RIVAL), y) << f;
    }
  }
  // The landing turns the rival back (facing 0, frame 0x181) and passes to state 3.
  EXPECT_EQ(state(), 3u);
  EXPECT_EQ(slot_x(RIVAL), 8104);
  EXPECT_EQ(slot_get(RIVAL, obj::facing), 0u);
  EXPECT_EQ(slot_get(RIVAL, obj::frame), 0x181u);
  EXPECT_EQ(slot_get(RIVAL, obj::y) & 0xFFFF, 0x1234u) << "pixel words only";
  EXPECT_EQ(substate(), 48u) << "state 2 leaves the count alone";

  // State 3 counts 48 down to 1, sounds 0x0084 only on the last frame, runs group d each frame and
  // holds the player's x_max at 0x2000.
  for (uint32_t left = 48; left >= 1; --left) {
    sounds().clear();
    clear_calls();
    run(3, left);
    EXPECT_EQ(state(), left == 1 ? 4u : 3u);
    EXPECT_EQ(sounds(), left == 1 ? std::vector<uint16_t>{0x0084} : std::vector<uint16_t>{});
    EXPECT_EQ(story().back(), at::stepgroup_run_d);
    EXPECT_EQ(ram16(slot_field(slot::PLAYER, obj::x_max)), 0x2000u);
  }

  slot_put(SETPIECE, setpiece::scene_y, 0xFE80);
  // The partner's y word, 0x0123, is what state 4 copies into partner_y_base at the end of the
  // rise.
  ram_w16(slot::address(PARTNER) + obj::y.offset, 0x0123);
  int frames = 0;
  // State 4 ignores its substate and raises the scene y one pixel a frame, -384 to -112 in 272
  // frames; then it clears the position and group b state and sets busy. The 400 cap ends the loop
  // if the state never changes.
  for (; frames < 400 && state() == 4; ++frames) run(4, 0x7777);
  EXPECT_EQ(frames, 272);
  EXPECT_EQ(slot_get(SETPIECE, setpiece::scene_y), 0xFF90u);
  EXPECT_EQ(substate(), 128u);
  EXPECT_EQ(slot_get(SETPIECE, setpiece::position), 0u);
  EXPECT_EQ(slot_get(SETPIECE, setpiece::group_b_state), 0u);
  EXPECT_EQ(slot_get(SETPIECE, setpiece::partner_y_base), 0x0123u);
  EXPECT_EQ(ram16(w::busy), 0xFFFFu);
}

// State 5: the command source is held at 0, sound $0275 with 16 frames
// left, and on the 128th frame the gate rises with a type-99 object.
TEST_F(SetpieceStatesTest, TheGateOpensOnTheLastFrameOfTheWait) {
  // On the last of 128 frames the gate goes to state 2, command_source becomes 1, sound 0x0436
  // plays and one type-99 object is spawned. 17 frames left gives sound 0x0275 as the count
  // reaches 16.
  SlotBuilder(GATE).type(GATE_TYPE).state(1);
  struct Case {
    uint32_t before;
    uint32_t state_after;
    std::vector<uint16_t> sounds;
    uint16_t command_source;
    uint32_t gate_state;
  } cases[] = {
      {128, 5, {}, 0, 1}, {17, 5, {0x0275}, 0, 1}, {16, 5, {}, 0, 1}, {2, 5, {}, 0, 1}, {1, 6, {0x0436}, 1, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    // The gate is reset for each case so that only the final case's change is seen.
    slot_put(GATE, obj::state, 1);
    ram_w16(w::command_source, c.before == 1 ? 0 : 5);  // held at 0 until the last frame
    sounds().clear();
    clear_calls();
    run(5, c.before);
    EXPECT_EQ(state(), c.state_after);
    EXPECT_EQ(sounds(), c.sounds);
    EXPECT_EQ(ram16(w::command_source), c.command_source);
    EXPECT_EQ(slot_get(GATE, obj::state), c.gate_state);
    EXPECT_EQ(calls_to(at::obj_spawn_type99_flagged), c.state_after == 6 ? 1 : 0);
    EXPECT_EQ(calls_to(at::setpiece_check_player), 1);
  }
  // The spawn leaves a type-99 object in TYPE99_SLOT.
  EXPECT_EQ(slot_get(TYPE99_SLOT, obj::type), 99u);
}

// State 6 runs the position handler until the player is left of x 4608;
// then it marks the contest spot unless the player has been caught.
TEST_F(SetpieceStatesTest, ThePlayerGoingLeftMarksTheContestSpot) {
  // A player x below 4608 (compared signed, so -100 too) moves to state 7 with substate 0. Unless
  // the latch is set, the gate becomes a part with frame 695 at 4216,96 and camera_limits+6
  // becomes 64; otherwise that limit keeps its 999.
  struct Case {
    int16_t player_x;
    uint16_t latch;
    bool advances, marker;
  } cases[] = {
      {4608, 0, false, false}, {4607, 0, true, true}, {4607, 0xFFFF, true, false}, {-100, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_x);
    // The gate is rebuilt for each case so that a marker from the previous case doesn't carry
    // over.
    SlotBuilder(GATE).type(GATE_TYPE).state(2).frame(569);
    ram_w16(ram::player_x, static_cast<uint16_t>(c.player_x));
    ram_w16(w::caught_latch, c.latch);
    ram_w16(ram::camera_limits + 6, 999);
    clear_calls();
    run(6, 9);
    EXPECT_EQ(story().back(), POSITION_HANDLER[0]);
    EXPECT_EQ(state(), c.advances ? 7u : 6u);
    EXPECT_EQ(substate(), c.advances ? 0u : 9u);
    EXPECT_EQ(slot_get(GATE, obj::type), c.marker ? PART_TYPE : GATE_TYPE);
    if (c.marker) {
      EXPECT_EQ(slot_get(GATE, obj::frame), 695u);
      EXPECT_EQ(slot_x(GATE), 4216);
      EXPECT_EQ(slot_y(GATE), 96);
      EXPECT_EQ(slot_get(GATE, obj::state), 0u);
    }
    EXPECT_EQ(ram16(ram::camera_limits + 6), c.marker ? 64u : 999u);
  }
}

// State 7 holds the player only at y 128 strictly between x 4212 and 4220.
TEST_F(SetpieceStatesTest, TheContestSpotHoldsThePlayer) {
  // A hold needs y exactly 128 and x from 4213 to 4219. It sets state 8, substate 96, player state
  // 30 and frame 118. It also clears the gate, the speeds, the animation, x_min and the camera
  // step, and sets engaged. Every frame sets y_max to 0x0200 and player priority to 0. The command
  // source goes to 0 on a hold, or with a scene x of 4623 even without one; an unheld player with
  // 4700 keeps the 7.
  struct Case {
    int16_t x, y;
    int16_t scene_x;
    bool held;
    uint16_t command_source;
  } cases[] = {
      {4213, 128, 4700, true, 0},  {4219, 128, 4700, true, 0},  {4212, 128, 4700, false, 7},
      {4220, 128, 4700, false, 7}, {4213, 127, 4700, false, 7}, {4213, 129, 4623, false, 0},
      {4213, 128, 4624, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x * 1000 + c.y);
    SlotBuilder(GATE).type(PART_TYPE).frame(695);
    // A nonzero frame, speeds, animation and x_min on the player show which of them a hold clears.
    SlotBuilder(slot::PLAYER).state(4).frame(3).vel(0x10000, 0x20000).anim_script(0x040000).field(obj::x_min, 77);
    ram_w32(ram::player_x, static_cast<uint32_t>(c.x) << 16);
    ram_w32(ram::player_y, static_cast<uint32_t>(c.y) << 16);
    ram_w8(ram::player_priority, 1);
    ram_w16(ram::camera_limits + 6, 0x0100);
    // A nonzero camera step shows the hold clearing it.
    ram_w32(ram::camera_x_step, 0x8000);
    ram_w16(w::command_source, 7);
    ram_w16(w::engaged, 0);
    ram_w16(ram::scaled_hit_points, 0);
    slot_put(SETPIECE, setpiece::scene_x, static_cast<uint16_t>(c.scene_x));
    clear_calls();
    run(7, 0);
    EXPECT_EQ(story().back(), POSITION_HANDLER[0]);
    EXPECT_EQ(ram16(slot_field(slot::PLAYER, obj::y_max)), 0x0200u);
    EXPECT_EQ(ram8(ram::player_priority), 0u);
    EXPECT_EQ(ram16(w::command_source), c.command_source);
    EXPECT_EQ(state(), c.held ? 8u : 7u);
    EXPECT_EQ(ram16(ram::player_state), c.held ? 30u : 4u);
    EXPECT_EQ(slot_get(GATE, obj::type), c.held ? 0u : PART_TYPE);
    if (!c.held) continue;
    EXPECT_EQ(substate(), 96u);
    EXPECT_EQ(slot_get(slot::PLAYER, obj::frame), 118u);
    EXPECT_EQ(slot_get(slot::PLAYER, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(slot::PLAYER, obj::y_vel), 0u);
    EXPECT_EQ(slot_get(slot::PLAYER, obj::anim_script), 0u);
    EXPECT_EQ(slot_get(slot::PLAYER, obj::x_min), 0u);
    EXPECT_EQ(ram32(ram::camera_x_step), 0u);
    EXPECT_EQ(ram16(w::engaged), 1u);
    EXPECT_EQ(ram16(w::rival_hits_left), 8u) << "8 x (3 + 1) / 4";
  }
  // rival_hits_left is scaled by hit_point_factor: 8 × (7 + 1) / 4 = 16.
  hit_point_factor = 7;
  ram_w32(ram::player_x, 4216u << 16);
  ram_w32(ram::player_y, 128u << 16);
  run(7, 0);
  EXPECT_EQ(ram16(w::rival_hits_left), 16u) << "scaled for the difficulty";
}

// State 8's last frame sets the contest limits and returns without the
// position handler; state 9 places the contest groups in one frame.
TEST_F(SetpieceStatesTest, TheLimitsMoveLeftAndTheContestGroupsArePlaced) {
  // The six contest words start at 0x5555 so that state 8's last frame is seen clearing them.
  for (uint32_t a : {w::spare_a, w::spare_b, w::wrap_shift, w::same_way_shift, w::rival_struck_count,
                     w::player_struck_count})
    ram_w16(a, 0x5555);
  ram_w16(ram::camera_mode, 2);
  slot_put(SETPIECE, setpiece::program_index, 3);
  // With frames left, state 8 only runs the position handler and leaves camera_mode as it is.
  run(8, 2);
  EXPECT_EQ(story(), std::vector<uint32_t>{POSITION_HANDLER[0]});
  EXPECT_EQ(state(), 8u);
  EXPECT_EQ(ram16(ram::camera_mode), 2u);
  clear_calls();
  // Substate 1 is state 8's last frame. It makes no calls, moves the camera limit to 0xEFF0 and
  // the player's x_min to 0xF000, sets camera_mode and program_index to 0, and moves to state 9.
  run(8, 1);
  EXPECT_TRUE(story().empty());
  EXPECT_EQ(state(), 9u);
  for (uint32_t a : {w::spare_a, w::spare_b, w::wrap_shift, w::same_way_shift, w::rival_struck_count,
                     w::player_struck_count})
    EXPECT_EQ(ram16(a), 0u) << std::hex << a;
  EXPECT_EQ(ram16(ram::camera_limits), 0xEFF0u);
  EXPECT_EQ(ram16(slot_field(slot::PLAYER, obj::x_min)), 0xF000u);
  EXPECT_EQ(ram16(ram::camera_mode), 0u);
  EXPECT_EQ(slot_get(SETPIECE, setpiece::program_index), 0u);

  ram_w16(w::pad_gate_index, 2);
  sounds().clear();
  clear_calls();
  // State 9 places the groups in one frame. It makes five calls in order, with group c entered at
  // D7 0, clears pad_gate_index, plays sound 0x0053, and moves to state 10 with an 80-frame count.
  run(9, 0);
  EXPECT_EQ(story(), (std::vector<uint32_t>{w::AFTER_GROUP_SPAWN, w::PARTS_SET_1_SECOND,
                                                     at::stepgroup_run_c, at::stepgroup_run_d, w::AFTER_GROUP_D}));
  EXPECT_EQ(calls()[2].cpu.d[7] & 0xFFFF, 0u);
  EXPECT_EQ(ram16(w::pad_gate_index), 0u);
  EXPECT_EQ(state(), 10u);
  EXPECT_EQ(substate(), 80u);
  EXPECT_EQ(sounds(), std::vector<uint16_t>{0x0053});
}

// State 10 raises the camera to y 48 one pixel a frame and, on its 80th
// frame, freezes the camera y and puts the scene into screen coordinates.
TEST_F(SetpieceStatesTest, TheCameraRisesAndTheContestViewIsSetUp) {
  // Each frame calls the rise step and adds one to the camera y, except when the y is exactly 48;
  // 60 still goes to 61. On substate 1, the camera y from before the rise becomes the frozen y,
  // and the scene and plane B go to x 416. partner_y_base drops by 48 (200 to 152), and camera x
  // 0x1234 becomes 0x0234. record_y_base takes the record's y and camera_y_base the frozen y, and
  // state 11 follows with a 128-frame count.
  struct Case {
    uint32_t before;
    int16_t camera_y;
    int16_t camera_y_after;
    bool view;
  } cases[] = {
      {80, 10, 11, false}, {2, 47, 48, false}, {2, 48, 48, false}, {2, 60, 61, false}, {1, 20, 21, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before * 100 + static_cast<uint32_t>(c.camera_y));
    ram_w16(w::frozen_camera_y, 0);
    ram_w16(ram::camera_y, static_cast<uint16_t>(c.camera_y));
    ram_w16(ram::camera_x, 0x1234);
    // scroll_geometry starts at 5 so that its setting to 1 is visible.
    ram_w16(ram::scroll_geometry, 5);
    // The record's y, 0x0321, is the value record_y_base should take.
    ram_w16(ram::setpiece_record_4080 + obj::y.offset, 0x0321);
    SlotBuilder(SETPIECE, SlotBuilder::keep)
        .field(setpiece::scene_x, 4000).field(setpiece::scene_y, 0xFF90).field(setpiece::partner_y_base, 200)
        .field(setpiece::program_index, 4).field(setpiece::group_d_state, 2);
    clear_calls();
    run(10, c.before);
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::camera_y)), c.camera_y_after);
    // The rise step is skipped only at a camera y of 48.
    EXPECT_EQ(calls_to(w::CAMERA_RISE_STEP), c.camera_y == 48 ? 0 : 1);
    EXPECT_EQ(story().back(), at::stepgroup_run_d);
    EXPECT_EQ(state(), c.view ? 11u : 10u);
    if (!c.view) {
      EXPECT_EQ(ram16(w::frozen_camera_y), 0u);
      continue;
    }
    EXPECT_EQ(substate(), 128u);
    EXPECT_EQ(ram16(w::frozen_camera_y), 20u) << "the camera y before this frame's rise";
    EXPECT_EQ(slot_get(SETPIECE, setpiece::partner_y_base), 152u);
    EXPECT_EQ(ram16(ram::scroll_geometry), 1u);
    EXPECT_EQ(ram16(ram::camera_x), 0x0234u);
    EXPECT_EQ(ram16(ram::plane_b_x), 416u);
    EXPECT_EQ(slot_get(SETPIECE, setpiece::scene_x), 416u);
    EXPECT_EQ(ram16(ram::plane_b_y), static_cast<uint16_t>(-112 + 20)) << "placed with the frozen y";
    EXPECT_EQ(slot_get(SETPIECE, setpiece::record_y_base), 0x0321u);
    EXPECT_EQ(slot_get(SETPIECE, setpiece::camera_y_base), 20u);
    EXPECT_EQ(slot_get(SETPIECE, setpiece::program_index), 0u);
    EXPECT_EQ(slot_get(SETPIECE, setpiece::group_d_state), 0u);
    // The view frame calls parts set 1, the groups, the x shift, the view and rise steps, then
    // parts sets 1 and 0 and groups c and d.
    EXPECT_EQ(story(), (std::vector<uint32_t>{at::setpiece_parts_set_1, at::stepgroup_run_a,
                                              at::setpiece_group_state, at::setpiece_shift_parts_x,
                                              w::CONTEST_VIEW_STEP, w::CAMERA_RISE_STEP, at::setpiece_parts_set_1,
                                              at::setpiece_parts_set_0, at::stepgroup_run_c, at::stepgroup_run_d}));
  }
}

// States 11 and 13 move the scene left while the rival is right of x 304
// and shift the player side while the player is right of x 16.
TEST_F(SetpieceStatesTest, TheSceneAndThePlayerSideMoveWhileRightOfTheirEdges) {
  // The scene moves while the rival's x is above 304: in state 11 by 0, in state 13 one pixel
  // left. State 11 shifts the player side only when the scene did not move and the player's x is
  // above 16; state 13 shifts it whenever the player's x is above 16. State 11 always goes on to
  // 12. State 13 sounds 0x0275 at 16 frames left. On its last frame it moves to 14, with the gate
  // at 160,128, frame 0x2B6, priority 0xFF and a 64-frame count.
  struct Case {
    uint32_t state, before;
    int16_t rival_x, player_x;
    int scene_dx;
    bool shifted;
    uint32_t state_after;
    std::vector<uint16_t> sounds;
  } cases[] = {
      {11, 128, 305, 17, 0, false, 12, {}},   {11, 128, 304, 17, 0, true, 12, {}},
      {11, 128, 305, 16, 0, false, 12, {}},   {13, 100, 305, 100, -1, true, 13, {}},
      {13, 100, 304, 100, 0, true, 13, {}},   {13, 16, 400, 0, -1, false, 13, {0x0275}},
      {13, 17, 400, 0, -1, false, 13, {}},    {13, 1, 200, 50, 0, true, 14, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state * 1000 + c.before);
    SlotBuilder(GATE).type(PART_TYPE).frame(695);
    SlotBuilder(RIVAL, SlotBuilder::keep).x(c.rival_x);
    ram_w16(ram::player_x, static_cast<uint16_t>(c.player_x));
    ram_w16(w::frozen_camera_y, 48);
    // scene_shift starts at 9 to show that each state writes its own shift before the update (0 or
    // -1, never 9) and that the update zeroes it.
    ram_w16(w::scene_shift, 9);
    // player_shift starts at 0; a 1 marks the player side as shifted.
    ram_w16(w::player_shift, 0);
    slot_put(SETPIECE, setpiece::scene_x, 416);
    // Part 21 starts at x 121, so its final x shows the scene's move.
    for (int i = 0; i < SCENE_PARTS; ++i) SlotBuilder(SCENE_PART_FIRST + i).pos(100 + i, 50);
    sounds().clear();
    clear_calls();
    run(c.state, c.before);
    const bool scene_moved = c.rival_x > 304;
    EXPECT_EQ(calls_to(at::stepgroup_run_b), scene_moved ? 1 : 0) << "the scene update ends in group b";
    EXPECT_EQ(static_cast<int16_t>(slot_get(SETPIECE, setpiece::scene_x)), 416 + c.scene_dx);
    EXPECT_EQ(slot_x(SCENE_PART_FIRST + 21), 121 + c.scene_dx);
    EXPECT_EQ(ram16(w::scene_shift), scene_moved ? 0u : 9u);
    EXPECT_EQ(ram16(w::player_shift), c.shifted ? 1u : 0u);
    EXPECT_EQ(calls_to(w::PLAYER_SHIFT_PRELUDE), c.shifted ? 1 : 0);
    EXPECT_EQ(state(), c.state_after);
    EXPECT_EQ(sounds(), c.sounds);
    if (c.state == 11) {
      EXPECT_EQ(substate(), c.before) << "state 11 leaves the count";
    }
    if (c.state_after == 14) {
      EXPECT_EQ(substate(), 64u);
      EXPECT_EQ(slot_get(GATE, obj::frame), 0x2B6u);
      EXPECT_EQ(slot_get(GATE, obj::priority), 0xFFu);
      EXPECT_EQ(slot_x(GATE), 160);
      EXPECT_EQ(slot_y(GATE), 128);
    }
  }
}

// The contest: the count-in's sound every 16 frames and its end; the
// exchange ending on the rival's last hit; the outcome's effects or the
// caught player's fall. Each frame runs the body's calls in order.
TEST_F(SetpieceStatesTest, CountInContestAndOutcome) {
  // Every contest frame calls these six routines in order; state 15 adds the pad gate before them.
  const std::vector<uint32_t> body = {w::CONTEST_PRELUDE, PROGRAM_ROUTINE[1], w::POSITION_JUMP, RIVAL_STEPS[2],
                                      PLAYER_STEPS[1], at::setpiece_scroll_sequence};
  // Program index 1 and struck counts 2 and 1 fix which routine each table call should reach.
  slot_put(SETPIECE, setpiece::program_index, 1);
  ram_w16(w::rival_struck_count, 2);
  ram_w16(w::player_struck_count, 1);
  // State 14 sounds 0x0282 at frame counter 0x0120 but not at 0x0121. On its last frame it clears
  // the gate, sets command_source to 3 and moves to 15. State 15 waits while hits are left; at 0
  // it clears contest_word, sets attack_hit_stop to 32 and moves to 16 with a count of 48. State
  // 16 sounds 0x0022 at 0x0124 but not at 0x0125 and ends like state 14, moving to 17. With the
  // latch clear it runs the rival's effects. With the latch set it drops the player: y speed
  // 0x30000, substate 5, priority 0xFF.
  struct Case {
    uint32_t state, before;
    uint16_t frame_counter, hits_left, latch;
    uint32_t state_after, substate_after;
    std::vector<uint16_t> sounds;
    bool slot4_cleared;
  } cases[] = {
      {14, 64, 0x0120, 5, 0, 14, 63, {0x0282}, false}, {14, 64, 0x0121, 5, 0, 14, 63, {}, false},
      {14, 1, 0x0121, 5, 0, 15, 0, {}, true},          {15, 7, 0x0120, 1, 0, 15, 7, {}, false},
      {15, 7, 0x0120, 0, 0, 16, 48, {}, false},        {16, 48, 0x0124, 0, 0, 16, 47, {0x0022}, false},
      {16, 48, 0x0125, 0, 0, 16, 47, {}, false},       {16, 1, 0x0125, 0, 0, 17, 0, {}, true},
      {16, 0, 0x0124, 0, 0xFFFF, 16, 0xFFFF, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state * 1000 + c.before * 10 + c.frame_counter % 8);
    SlotBuilder(GATE).type(PART_TYPE).frame(0x2B6);
    SlotBuilder(slot::PLAYER, SlotBuilder::keep).y_vel(0x10000).substate(2);
    ram_w8(ram::player_priority, 0);
    ram_w16(ram::frame_counter, c.frame_counter);
    ram_w16(w::rival_hits_left, c.hits_left);
    ram_w16(w::caught_latch, c.latch);
    // command_source 1 makes the end-of-state write of 3 visible.
    ram_w16(w::command_source, 1);
    ram_w16(w::contest_word, 0x4444);
    ram_w16(ram::attack_hit_stop, 0);
    // commands_d at 0x5A is cleared in states 14 and 16 and kept in 15.
    slot_put(SETPIECE, setpiece::commands_d, 0x5A);
    emitters.clear();
    sounds().clear();
    clear_calls();
    run(c.state, c.before);
    std::vector<uint32_t> expected = body;
    // State 15 calls the pad gate before the common calls.
    if (c.state == 15) expected.insert(expected.begin(), PAD_GATE);
    EXPECT_EQ(story(), expected);
    EXPECT_EQ(state(), c.state_after);
    EXPECT_EQ(substate(), c.substate_after);
    EXPECT_EQ(sounds(), c.sounds);
    EXPECT_EQ(slot_get(GATE, obj::type), c.slot4_cleared ? 0u : PART_TYPE);
    EXPECT_EQ(ram16(w::command_source), c.slot4_cleared ? 3u : 1u);
    EXPECT_EQ(slot_get(SETPIECE, setpiece::commands_d), c.state == 15 ? 0x5Au : 0u);
    const bool won = c.state == 15 && c.hits_left == 0;
    EXPECT_EQ(ram16(w::contest_word), won ? 0u : 0x4444u);
    EXPECT_EQ(ram16(ram::attack_hit_stop), won ? 32u : 0u);
    const bool effects = c.state == 16 && c.latch == 0;
    EXPECT_EQ(emitters, effects ? std::vector<uint32_t>{slot::address(RIVAL)} : std::vector<uint32_t>{});
    // Only a set latch in state 16 makes the player fall.
    const bool falls = c.state == 16 && c.latch != 0;
    EXPECT_EQ(slot_get(slot::PLAYER, obj::y_vel), falls ? 0x30000u : 0x10000u);
    EXPECT_EQ(slot_get(slot::PLAYER, obj::substate), falls ? 5u : 2u);
    EXPECT_EQ(ram8(ram::player_priority), falls ? 0xFFu : 0u);
    EXPECT_EQ(cpu().a[1], reg(SETPIECE)) << "A1 comes back after the rival's effects";
  }
}

// The position jump called from the contest returns to the state, which
// goes on with its next call: a position stand-in that ends its frame early
// would show as a missing strike step.
TEST_F(SetpieceStatesTest, TheContestCallsTheSidesByTheirStruckCounts) {
  // Nine pairs of struck counts are tried. With 3 hits left, state 15 stays, and the fifth and
  // sixth of its seven calls are the strike steps its counts select.
  for (uint16_t rival = 0; rival < 3; ++rival)
    for (uint16_t player = 0; player < 3; ++player) {
      ram_w16(w::rival_struck_count, rival);
      ram_w16(w::player_struck_count, player);
      ram_w16(w::rival_hits_left, 3);
      clear_calls();
      run(15, 0);
      const std::vector<uint32_t> seen = story();
      ASSERT_EQ(seen.size(), 7u);
      EXPECT_EQ(seen[4], RIVAL_STEPS[rival]);
      EXPECT_EQ(seen[5], PLAYER_STEPS[player]);
    }
}

}  // namespace VXM_TEST_FILE
}  // namespace
