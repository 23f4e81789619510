// The rally set piece's controller: its end through the docked part, the
// per-frame steps, the volley phase's timeline, the hop and the walk.
#include <vector>

#include "rally_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using rally_kit::controller_routines;

// Slot indices for the fixture's slot helpers. The update reads COMPANION and DOCK alongside the
// controller in slot 4, and VOLLEY_END_SLOT is the fixed slot that the volley phase rewrites.
constexpr int CONTROLLER = 4;
constexpr int COMPANION = 2;
constexpr int DOCK = 33;
constexpr int VOLLEY_END_SLOT = 39;
constexpr int MARK_SLOT = 20;

// Values are 16.16 fixed point. FLOOR is row 168.0, HOP is -4 px per frame, and GRAVITY is
// 0x1400/65536, about 0.078 px per frame per frame. The fall routines take GRAVITY in D1 and HOP
// in D2.
constexpr uint32_t FLOOR = 0x00A80000;
constexpr uint32_t HOP = 0xFFFC0000;
constexpr uint32_t GRAVITY = 0x1400;

// The fixture's state table: volleys, a walk, then the exchange and a walk
// again (state 5 is where the walk's end leads).
enum : uint16_t { S_BEGIN, S_VOLLEYS, S_WALK_BEGIN, S_WALK, S_SPARE, S_SERVE, S_AWAIT, S_WALK_BEGIN_2, S_WALK_2 };
// Indexed by state number. State 4 also maps to the walk, and SetUp writes each entry as a word
// offset into the game's state table.
const uint32_t STATE_ROUTINES[] = {at::act_rally_begin,      at::act_rally_volley_phase, at::act_rally_walk_begin,
                                   at::act_rally_walk,       at::act_rally_walk,         at::act_rally_serve_begin,
                                   at::act_rally_await_dock, at::act_rally_walk_begin,   at::act_rally_walk};

// The six per-frame steps after the state routine, in their order.
const std::vector<uint32_t> STEPS = {at::act_rally_swing_satellite,  at::act_rally_swing_limbs,
                                     at::act_rally_run_arms,         at::actor_place_satellite_pair,
                                     at::actor_place_twin_limbs,     at::actor_place_twin_chains};

constexpr int NONE = -1;

class RallyControllerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (const DispatchEntry& e : controller_routines()) routines({e});
    // The sound, slot-clear and points services are stood in so the tests can read what was
    // played, cleared and awarded from services().
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS | SVC_POINTS);
    // Counts frames: the first step runs once in every frame that is not the last.
    stub(STEPS[0], [this] { ++frame; });
    for (size_t i = 1; i < STEPS.size(); ++i) stub(STEPS[i]);
    // The state routine runs before the steps in each frame, so frame still holds the count of
    // earlier frames when a volley fires. A volley fired in loop pass f therefore records f.
    stub(at::act_rally_fire_volley, [this] {
      // volleys_left is read at the moment of the call, so the record shows the count the
      // controller has already stepped to.
      volleys.push_back({frame, slot_get(CONTROLLER, rally::volleys_left)});
    });
    // Stubbed so the end test can count whether the end routine was called.
    stub(at::rally_end_routine);
    // obj_find_free_slot_down: A2 = first slot, D0 = count - 1; carry set for none.
    stub(at::obj_find_free_slot_down, [this] {
      // A2 and D0 are masked to a 24-bit slot address and a word count. For example, the volley
      // phase's search gives slot 27's address and 31, which is 32 slots.
      search_a2 = cpu().a[2] & 0xFFFFFF;
      search_d0 = cpu().d[0] & 0xFFFF;
      // Answers are used first-in first-out. Once the queue is empty, every search finds
      // MARK_SLOT.
      int answer = free_answers.empty() ? MARK_SLOT : free_answers.front();
      if (!free_answers.empty()) free_answers.erase(free_answers.begin());
      // X and C are cleared first, so a found slot always reports carry clear even if an earlier
      // call set it.
      cpu().sr = static_cast<uint16_t>(cpu().sr & ~(SR_X | SR_C));
      if (answer == NONE) {
        cpu().sr |= SR_X | SR_C;
      } else {
        // The found slot goes back in A2 with the 0xFF high byte, the same form run() puts in A1.
        cpu().a[2] = 0xFF000000u | slot::address(answer);
      }
    });
    image();
    for (size_t i = 0; i < std::size(STATE_ROUTINES); ++i)
      rom_w16(rom::rally_state_table + 2 * i, (STATE_ROUTINES[i] - rom::rally_state_table) & 0xFFFF);
    // install() comes last, after the stubs and the table are in the image.
    install();
  }

  // The controller standing on the floor at x = 256, moved by the manager.
  SlotBuilder controller(uint16_t state) {
    SlotBuilder b(CONTROLLER);
    // x 0x01000000 is 256.0 and y is FLOOR. Flags bit 0 makes the manager apply the velocities.
    b.type(300).state(state).x_fx(0x01000000).y_fx(FLOOR).flags(0x01);
    return b;
  }
  // Runs a routine on the controller with D0-D2 as given.
  void run(uint32_t routine, uint32_t d0 = 0, uint32_t d1 = 0, uint32_t d2 = 0) {
    // A1 gets the controller's slot address in the 0xFF-prefixed form the routines expect.
    cpu().a[1] = 0xFF000000u | slot::address(CONTROLLER);
    cpu().d[0] = d0;
    cpu().d[1] = d1;
    cpu().d[2] = d2;
    call(routine);
  }
  // Keeps the recorded calls to the given addresses in call order, repeats included. Comparing the
  // result with STEPS therefore checks both order and that each step ran once.
  std::vector<uint32_t> called(const std::vector<uint32_t>& of) const {
    std::vector<uint32_t> out;
    for (const StubCall& c : calls())
      for (uint32_t a : of)
        if (c.address == a) out.push_back(a);
    return out;
  }

  struct Volley {
    int frame;
    // Holds volleys_left as it was when that volley fired.
    uint32_t left;
    bool operator==(const Volley&) const = default;
  };
  int frame = 0;
  std::vector<Volley> volleys;
  std::vector<int> free_answers;
  uint32_t search_a2 = 0, search_d0 = 0;
};

TEST_F(RallyControllerTest, TheDockedPartsLastStateEndsTheSetPieceInThatFrame) {
  for (uint16_t dock_state : {6, 7, 8}) {
    SCOPED_TRACE(dock_state);
    // Docked-part states 6 and 8 bracket 7, which shows that only state 7 ends the set piece.
    const bool ends = dock_state == 7;
    clear_calls();
    services().cleared_slots.clear();
    services().awards.clear();
    controller(S_AWAIT).field(rally::dockpart_home_flag, 0).hp(-5);
    SlotBuilder(COMPANION).type(90).state(3).field(obj::timer, 0x1234);
    SlotBuilder(DOCK).type(91).state(dock_state).field(obj::hit_flash, 21);
    HandlerRun r = run_handler(at::act_rally_update, CONTROLLER, 1);

    EXPECT_EQ(ram16(ram::planebody_flash_count), 21u) << "the flash is copied first in both cases";
    EXPECT_EQ(r.freed, ends);
    // Only the ending frame steps the companion from state 3 to 4.
    EXPECT_EQ(slot_get(COMPANION, obj::state), ends ? 4u : 3u);
    EXPECT_EQ(called({at::rally_end_routine}).size(), ends ? 1u : 0u);
    EXPECT_EQ(services().awards.size(), ends ? 1u : 0u);
    // The end clears the controller's own slot through the slot-clear service.
    EXPECT_EQ(services().cleared_slots,
              ends ? std::vector<uint32_t>{slot::address(CONTROLLER)} : std::vector<uint32_t>{});
    // Neither the state routine nor the steps run in the last frame.
    EXPECT_EQ(called(STEPS), ends ? std::vector<uint32_t>{} : STEPS);
    if (!ends) {
      // Each step returns to the next one's call site.
      for (const StubCall& c : calls())
        for (size_t i = 0; i < STEPS.size(); ++i)
          if (c.address == STEPS[i]) {
            // The step calls sit 4 bytes apart, so step i returns to 0x01C018 + 4·i. For example,
            // run_arms, the third step, returns to 0x01C020.
            EXPECT_EQ(c.return_pc, 0x01C018u + 4 * i);
          }
      // The await adds 4 to the phase each frame, so one frame from 0 gives 4.
      EXPECT_EQ(slot_get(CONTROLLER, rally::phase), 4u) << "the await state ran";
      EXPECT_EQ(slot_get_signed(CONTROLLER, obj::hp), -5) << "its own damage changes nothing";
      for (const StubCall& c : calls())
        if (c.address == STEPS[0]) {
          EXPECT_EQ(c.cpu.a[1] & 0xFFFFFF, slot::address(CONTROLLER));
          // The swing angle follows the phase's new value.
          EXPECT_EQ(slot_get(CONTROLLER, rally::swing_angle), 4u);
        }
    }
  }
}

TEST_F(RallyControllerTest, VolleyPhaseTimeline) {
  // The first two searches fail and the third finds MARK_SLOT. This puts the mark, and the
  // timeline measured from it, at frame 2.
  free_answers = {NONE, NONE, MARK_SLOT};
  SlotBuilder(MARK_SLOT).type(55).state(3);
  // The fractions, state and timer are preset so the test can see that the volley phase clears
  // them.
  SlotBuilder(VOLLEY_END_SLOT).type(77).state(2).field(obj::timer, 9).x_fx(0x12345678).y_fx(0x00345678);
  // The phase starts at 0xFFFF so the final check at the end of this test catches a 16-bit wrap.
  controller(S_BEGIN).field(rally::phase, 0xFFFF);
  // Frames counted from the first; the search succeeds in frame 2.
  int mark_frame = -1, end_object_frame = -1, advance_frame = -1, landings = 0;
  uint32_t controller_y_then = 0;
  // 660 frames covers mark_frame + 650 with room to spare.
  for (int f = 0; f < 660 && advance_frame < 0; ++f) {
    size_t sounds = services().sounds.size();
    run_handler(at::act_rally_update, CONTROLLER, 1);
    if (mark_frame < 0 && slot_get(MARK_SLOT, obj::type) == 0x0135) mark_frame = f;
    if (end_object_frame < 0 && slot_get(VOLLEY_END_SLOT, obj::type) == 0x0141) {
      end_object_frame = f;
      controller_y_then = slot_get(CONTROLLER, obj::y);
    }
    if (slot_get(CONTROLLER, obj::state) == S_WALK_BEGIN) advance_frame = f;
    landings += static_cast<int>(services().sounds.size() - sounds);
    // Compared signed: the controller may hop above the floor but never sink below it. Its x stays
    // at 256.0 throughout.
    ASSERT_LE(static_cast<int32_t>(slot_get(CONTROLLER, obj::y)), static_cast<int32_t>(FLOOR)) << f;
    ASSERT_EQ(slot_get(CONTROLLER, obj::x), 0x01000000u) << f;
  }
  EXPECT_EQ(search_a2, slot::address(27));
  EXPECT_EQ(search_d0, 31u);
  ASSERT_EQ(mark_frame, 2) << "the failed searches are retried every frame";
  EXPECT_EQ(slot_get(MARK_SLOT, obj::state), 0u) << "cleared before its type is written";

  std::vector<Volley> expected;
  // Ten volleys, the first 64 frames after the mark and then every 33 frames, counting
  // volleys_left down from 9. With the mark at 2, the first fires at frame 66 and the tenth at
  // 363.
  for (int i = 0; i < 10; ++i) expected.push_back({mark_frame + 64 + 33 * i, static_cast<uint32_t>(9 - i)});
  EXPECT_EQ(volleys, expected);
  for (const StubCall& c : calls())
    if (c.address == at::act_rally_fire_volley) {
      EXPECT_EQ(c.return_pc, 0x01C2C2u);
    }
  // With the mark at frame 2, the end object appears at frame 396 and the state advances at frame
  // 652.
  EXPECT_EQ(end_object_frame, mark_frame + 394);
  EXPECT_EQ(advance_frame, mark_frame + 650);
  EXPECT_EQ(slot_get(VOLLEY_END_SLOT, obj::state), 0u);
  EXPECT_EQ(slot_get(VOLLEY_END_SLOT, obj::timer), 0u);
  EXPECT_EQ(slot_get(VOLLEY_END_SLOT, obj::x), 0x01000000u) << "pixel words copied, fractions cleared";
  // The controller's pixel row at that frame, with its fraction cleared.
  EXPECT_EQ(slot_get(VOLLEY_END_SLOT, obj::y), controller_y_then & 0xFFFF0000u);
  EXPECT_EQ(slot_get(CONTROLLER, rally::arms_mode), 4u);
  // The phase gains 2 in each of the advance_frame + 1 frames. For example, 0xFFFF + 2·653 wraps
  // to 0x0519.
  EXPECT_EQ(slot_get(CONTROLLER, rally::phase), static_cast<uint32_t>((0xFFFF + 2 * (advance_frame + 1)) & 0xFFFF));
  // Each landing plays one sound, so counting sound calls per frame counts the landings.
  EXPECT_GT(landings, 5) << "the controller hops with a thud on each landing";
  for (uint16_t s : services().sounds) EXPECT_EQ(s, 0x0049u);
}

TEST_F(RallyControllerTest, LandingOnlyWhileFallingAndStrictlyBelowTheFloor) {
  struct Case {
    uint32_t y, y_vel;
    bool lands;
  } cases[] = {
      {FLOOR, 0, false},                   // exactly on the row
      {FLOOR + 1, 0, true},                // a fraction below it
      {FLOOR + 0x10000, static_cast<uint32_t>(-0x2800), false},  // still rising after gravity
      {FLOOR + 0x10000, static_cast<uint32_t>(-0x1400), true},   // gravity brings it to 0
      {0x00500000, 0x30000, false},        // falling above the floor
      {0xFF000000, 0x30000, false},        // above the screen: signed compare
  };
  // Both the plain and the thud fall run every case. Only the thud variant plays 0x0049.
  for (bool thud : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << std::hex << c.y << " " << c.y_vel << (thud ? " thud" : ""));
      services().sounds.clear();
      controller(S_AWAIT).y_fx(c.y).y_vel(static_cast<int32_t>(c.y_vel));
      // D1 is gravity and D2 is the velocity a landing sets. D0 is 0.
      run(thud ? at::act_rally_fall_thud : at::act_rally_fall, 0, GRAVITY, HOP);
      EXPECT_EQ(slot_get(CONTROLLER, obj::y), c.lands ? FLOOR : c.y);
      // The routine never moves y; the manager does. An unlanded call only adds gravity. Gravity
      // first brings a velocity of -0x1400 to 0, and a velocity of 0 still counts as falling, so
      // that case lands.
      EXPECT_EQ(slot_get(CONTROLLER, obj::y_vel), c.lands ? HOP : c.y_vel + GRAVITY);
      EXPECT_EQ(services().sounds, thud && c.lands ? std::vector<uint16_t>{0x0049} : std::vector<uint16_t>{});
    }
}

TEST_F(RallyControllerTest, WalkTurnsAtTheLeftEndAndStopsAtTheRight) {
  struct Case {
    uint32_t x;
    int32_t x_vel;
    uint16_t frame_counter;
    int32_t x_vel_after;
    uint16_t state_after;
    bool step_sound;
  } cases[] = {
      {0x00C80000, -0x10000, 0x0010, -0x10000, S_WALK, true},
      {0x00C80000, -0x10000, 0x0011, -0x10000, S_WALK, false},
      {0x00400000, -0x10000, 0x0001, 0x10000, S_WALK, false},    // at 64.0: turns
      {0x00400001, -0x10000, 0x0001, -0x10000, S_WALK, false},   // just right of it
      {0x00300000, 0x10000, 0x0001, -0x10000, S_WALK, false},    // moving right left of 64: back left
      {0x00FFFFFF, 0x10000, 0x0001, 0x10000, S_WALK, false},     // just short of 256
      {0x01000000, 0x10000, 0x0001, 0, 5, false},                // at 256 moving right: stops
      {0x01200000, 0, 0x0001, 0, 5, false},
      {0x01000000, -0x10000, 0x0001, -0x10000, S_WALK, false},   // at 256 moving left: walks on
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.x << " " << c.x_vel << " " << c.frame_counter);
    services().sounds.clear();
    // Only a counter of 0x0010 among these cases plays the step sound.
    ram_w16(ram::frame_counter, c.frame_counter);
    // The walk adds 16 to the phase per call, so 0x0100 becomes 0x0110 in every case.
    controller(S_WALK).x_fx(c.x).x_vel(c.x_vel).field(rally::phase, 0x0100);
    run(at::act_rally_walk);
    // Turning happens only at exactly 64.0 or below while moving left. Stopping to state 5 happens
    // only at 256.0 or beyond when not moving left.
    EXPECT_EQ(slot_get_signed(CONTROLLER, obj::x_vel), c.x_vel_after);
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), c.state_after);
    EXPECT_EQ(slot_get(CONTROLLER, obj::x), c.x) << "the walk never writes x";
    EXPECT_EQ(slot_get(CONTROLLER, rally::phase), 0x0110u);
    EXPECT_EQ(services().sounds, c.step_sound ? std::vector<uint16_t>{0x0247} : std::vector<uint16_t>{});
  }
}

TEST_F(RallyControllerTest, WalkGoesToSixtyFourAndBackThenLeadsToStateFive) {
  // Arms mode 5 and substate 2 are preset to show that walk_begin overwrites both.
  controller(S_WALK_BEGIN).field(rally::arms_mode, 5).substate(2);
  int left_end = -1, stop = -1;
  for (int f = 0; f < 500 && stop < 0; ++f) {
    run_handler(at::act_rally_update, CONTROLLER, 1);
    if (f == 0) {
      EXPECT_EQ(slot_get(CONTROLLER, rally::arms_mode), 12u);
      EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 0u);
    }
    if (left_end < 0 && slot_get_signed(CONTROLLER, obj::x_vel) > 0) left_end = f;
    if (slot_get(CONTROLLER, obj::state) == S_SERVE) stop = f;
  }
  // At 1 px per frame, 256 to 64 takes 192 frames, and the return to 256 takes 192 more, so the
  // walk stops at frame 384.
  EXPECT_EQ(left_end, 192);
  EXPECT_EQ(stop, 384);
  EXPECT_EQ(slot_get(CONTROLLER, obj::x), 0x01000000u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::x_vel), 0u);
}

TEST_F(RallyControllerTest, SetUpStatesRunOnIntoTheirMainRoutine) {
  struct Case {
    uint32_t routine;
    uint16_t mode, state_after, phase_step;
    int32_t x_vel;
  } cases[] = {
      {at::act_rally_begin, 4, S_BEGIN + 1, 2, 0x12345},
      {at::act_rally_serve_begin, 5, S_SERVE + 1, 4, 0x12345},
      {at::act_rally_walk_begin, 12, S_WALK_BEGIN + 1, 16, -0x10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.routine);
    // The case's set-up state, which its routine steps by one before running the main routine in
    // the same call.
    uint16_t state = static_cast<uint16_t>(c.state_after - 1);
    controller(state).substate(1).x_fx(0x00900000).x_vel(0x12345).field(rally::dockpart_home_flag, 1)
        .field(rally::phase, 0x7FFF).timer(50);
    // One failed answer is queued so a slot search by a set-up routine creates nothing.
    free_answers = {NONE};
    run(c.routine);
    EXPECT_EQ(slot_get(CONTROLLER, rally::arms_mode), c.mode);
    EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 0u);
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), c.state_after);
    EXPECT_EQ(slot_get_signed(CONTROLLER, obj::x_vel), c.x_vel);
    // The phase step shows which main routine ran: 2 for the volleys, 4 for the await and 16 for
    // the walk. For example, the walk gives 0x7FFF + 16 = 0x800F. Both angles are set to that
    // phase.
    const uint32_t phase = (0x7FFFu + c.phase_step) & 0xFFFF;
    EXPECT_EQ(slot_get(CONTROLLER, rally::phase), phase);
    EXPECT_EQ(slot_get(CONTROLLER, rally::arm_angle), phase);
    EXPECT_EQ(slot_get(CONTROLLER, rally::swing_angle), phase);
    if (c.routine == at::act_rally_serve_begin) {
      EXPECT_EQ(slot_get(CONTROLLER, rally::dockpart_home_flag), 0u) << "cleared, so the await goes on";
      EXPECT_EQ(slot_get(CONTROLLER, obj::x), 0x01000000u);
    }
  }
}

TEST_F(RallyControllerTest, AwaitRestsOnTheFloorUntilTheDockedPartIsHome) {
  // x starts at 240 and the phase at 0xFFFE, to show the snap to 256 and the phase wrap.
  controller(S_AWAIT).x_fx(0x00F00000).field(rally::phase, 0xFFFE);
  for (int f = 0; f < 6; ++f) {
    run_handler(at::act_rally_update, CONTROLLER, 1);
    EXPECT_EQ(slot_get(CONTROLLER, obj::x), 0x01000000u);
    EXPECT_LE(slot_get(CONTROLLER, obj::y) - FLOOR, GRAVITY) << "rests without bouncing";
    EXPECT_LE(slot_get(CONTROLLER, obj::y_vel), 2 * GRAVITY);
    EXPECT_EQ(slot_get(CONTROLLER, obj::state), S_AWAIT);
  }
  EXPECT_EQ(slot_get(CONTROLLER, rally::phase), (0xFFFEu + 6 * 4) & 0xFFFF) << "wraps at 16 bits";
  // The flag is written straight into the controller's RAM. The next frame then steps the state to
  // S_WALK_BEGIN_2.
  ram_w16(slot::address(CONTROLLER) + rally::dockpart_home_flag.offset, 1);
  run_handler(at::act_rally_update, CONTROLLER, 1);
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), S_AWAIT + 1);
  EXPECT_TRUE(services().sounds.empty()) << "no thud while resting";
}

}  // namespace VXM_TEST_FILE
}  // namespace
