// The docked part: hit bookkeeping around its state dispatch, the hold at
// the dock, launch and bounce, and the recall's glide home.
#include <vector>

#include "rally_fixture.h"

// Routines under test, given to routines() by their addresses in SetUp.
void act_dockpart();
void act_dockpart_hold();
void act_dockpart_launch();
void act_dockpart_bounce();
void act_dockpart_recall();
void act_dockpart_return();

namespace {
namespace VXM_TEST_FILE {

using namespace rally_kit;

// Stand-in state routines of the bookkeeping test, one per state.
constexpr uint32_t STATE_STAND_INS = 0x01D300;
// State 3 maps to 0x01D330. Each routine is 16 bytes after the previous one, so a recorded call
// address names the state that ran.
uint32_t stand_in(int state) { return STATE_STAND_INS + 0x10 * static_cast<uint32_t>(state); }

class DockedPartTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_dockpart, act_dockpart},
              {at::act_dockpart_hold, act_dockpart_hold},
              {at::act_dockpart_launch, act_dockpart_launch},
              {at::act_dockpart_bounce, act_dockpart_bounce},
              {at::act_dockpart_recall, act_dockpart_recall},
              {at::act_dockpart_return, act_dockpart_return}});
    stand_in_services(SVC_SOUND);
    for (int s = 0; s < 8; ++s) stub(stand_in(s));
    image().state_table(rom::dockpart_state_table, {stand_in(0), stand_in(1), stand_in(2), stand_in(3), stand_in(4),
                                                    stand_in(5), stand_in(6), stand_in(7)});
    install();
  }
  void run(uint32_t routine) {
    call_on(routine, DOCK);
  }
};

// A negative hit_sum counts as one hit, however large it is, and takes one from hits_left before
// the state dispatch. If hits_left ends at 0 or below, it is set to 0 and the spent state 6 runs
// instead of the hit state. With flags 0x51 the damage word ends up in hit_sum and is left in
// place. With 0x11 both hit_sum and damage are zeroed.
TEST_F(DockedPartTest, HitsSetTheHitStateAndTheLastHitTheSpentOne) {
  struct Case {
    int16_t hit_sum, hits_left;
    uint16_t flags;
    int16_t damage;
    int ran;                // the state routine that ran
    int16_t left_after, sum_after, damage_after;
  } cases[] = {
      {0, 2, 0x40, 0, 3, 2, 0, 0},
      {-1, 2, 0x40, 0, 4, 1, 0, 0},
      {-16, 2, 0x40, 0, 4, 1, 0, 0},        // two hits in a frame: one step
      {-1, 0, 0x40, 0, 6, 0, 0, 0},         // used up: the hit state, then the spent one
      {0, -1, 0x40, 0, 6, 0, 0, 0},
      {0, 2, 0x51, -8, 3, 2, -8, -8},       // attackable: summed, left for the manager
      {-3, 2, 0x51, -8, 4, 1, -8, -8},      // summed after the check
      {0, 2, 0x11, -8, 3, 2, 0, 0},         // not attackable: the hit is dropped
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hit_sum << " " << c.hits_left << " flags " << c.flags << " damage "
                                    << c.damage);
    clear_calls();
    SlotBuilder(DOCK).type(301).state(3).flags(c.flags).field(dockpart::hit_sum, static_cast<uint16_t>(c.hit_sum))
        .field(dockpart::hits_left, static_cast<uint16_t>(c.hits_left))
        .field(obj::damage, static_cast<uint16_t>(c.damage));
    run(at::act_dockpart);
    EXPECT_EQ(call_addresses(), std::vector<uint32_t>{stand_in(c.ran)});
    // Every state routine is entered with the same return address.
    EXPECT_EQ(calls()[0].return_pc, 0x01CCDAu);
    EXPECT_EQ(slot_get(DOCK, obj::state), static_cast<uint32_t>(c.ran));
    EXPECT_EQ(slot_get_signed(DOCK, dockpart::hits_left), c.left_after);
    EXPECT_EQ(static_cast<int16_t>(slot_get(DOCK, dockpart::hit_sum)), c.sum_after);
    EXPECT_EQ(static_cast<int16_t>(slot_get(DOCK, obj::damage)), c.damage_after);
  }
}

// The dock takes the satellite's pixel words, 200 - 32 = 168 (0xA8) for x and 112 (0x70) for y,
// and keeps its own fraction words 0x1111 and 0x2222.
TEST_F(DockedPartTest, HoldTakesThePixelWordsOfTheDock) {
  SlotBuilder(SATELLITE).type(304).x_fx(0x00C8ABCD).y_fx(0x0070EEEE);
  SlotBuilder(DOCK).type(301).state(1).x_fx(0x00001111).y_fx(0x00002222).vel(0x30000, 0x30000);
  run(at::act_dockpart_hold);
  EXPECT_EQ(slot_get(DOCK, obj::x), 0x00A81111u);
  EXPECT_EQ(slot_get(DOCK, obj::y), 0x00702222u);
  EXPECT_EQ(slot_get(DOCK, obj::x_vel), 0x30000u) << "nothing else";
}

// The launch zeroes the hit sum and the animation counters, sets flags 0x51 and state 3, then runs
// the bounce in the same call. At WALL with a positive x velocity the velocity flips.
TEST_F(DockedPartTest, LaunchMakesItAttackableAndBouncesInTheSameCall) {
  SlotBuilder(DOCK).type(301).state(2).x_fx(WALL).vel(0x20000, -0x50000).field(dockpart::hit_sum, 0xFFF0)
      .field(obj::anim_timer, 5).field(obj::anim_delay, 6).field(obj::anim_script, 0x12345);
  run(at::act_dockpart_launch);
  EXPECT_EQ(slot_get(DOCK, obj::events), 0x00u);
  EXPECT_EQ(slot_get(DOCK, obj::flags), 0x51u);
  EXPECT_EQ(slot_get(DOCK, obj::anim_script), rom::DOCKPART_ANIM_FLIGHT);
  EXPECT_EQ(slot_get(DOCK, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(DOCK, obj::anim_delay), 0u);
  EXPECT_EQ(slot_get(DOCK, dockpart::hit_sum), 0u);
  EXPECT_EQ(slot_get(DOCK, obj::state), 3u);
  EXPECT_EQ(slot_get_signed(DOCK, obj::x_vel), -0x20000) << "at the right wall: bounced";
  EXPECT_EQ(slot_get_signed(DOCK, obj::y_vel), -0x50000);

  // The velocity flips only when the part is at a wall and moving toward it. x 0 moving left
  // flips, but x 1 does not. A negative x moving right, WALL - 1 moving right, zero velocity and
  // 384 px moving left all keep their velocity.
  struct Case {
    int32_t x_vel;
    uint32_t x;
    int32_t after;
  } cases[] = {
      {-0x10000, 0, 0x10000}, {-0x10000, 1, -0x10000}, {0x10000, 0xFFF00000, 0x10000},
      {0x10000, WALL - 1, 0x10000}, {0, WALL, 0}, {-0x10000, 0x01800000, -0x10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.x_vel << " at " << c.x);
    SlotBuilder(DOCK).type(301).state(3).x_fx(c.x).x_vel(c.x_vel);
    run(at::act_dockpart_bounce);
    EXPECT_EQ(slot_get_signed(DOCK, obj::x_vel), c.after);
  }
}

// The glide home: the velocity toward the dock is worked out each call and
// the manager moves the part before the next; the 32nd call docks it, one
// step short, and tells the controller.
TEST_F(DockedPartTest, RecallGlidesHomeInThirtyTwoCalls) {
  // The home flag starts at 0 and must stay 0 until the call that docks the part.
  SlotBuilder(CONTROLLER).type(300).field(rally::dockpart_home_flag, 0);
  SlotBuilder(SATELLITE).type(304).pos(200, 112);
  // The x pixel is 64, with half a pixel in the fraction word. The home point is the satellite's x
  // less 32, which is 168, and its y, which is 112.
  SlotBuilder(DOCK).type(301).state(4).substate(3).x_fx(0x00400000 | 0x8000).y(176).flags(0x51)
      .vel(0x40000, 0x40000).field(obj::anim_script, 0x12345).field(obj::anim_timer, 4);
  run(at::act_dockpart_recall);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0217});
  EXPECT_EQ(slot_get(DOCK, obj::flags), 0x11u) << "only no longer attackable";
  EXPECT_EQ(slot_get(DOCK, obj::anim_script), rom::DOCKPART_ANIM_HOME);
  EXPECT_EQ(slot_get(DOCK, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(DOCK, obj::state), 5u);
  // (168 - 64) px in 32 frames, (112 - 176) px up.
  EXPECT_EQ(slot_get_signed(DOCK, obj::x_vel), 104 * 64 / 32 * 1024);
  EXPECT_EQ(slot_get_signed(DOCK, obj::y_vel), -2 * 65536);
  int calls_made = 1;
  while (calls_made < 40 && slot_get(DOCK, obj::state) == 5) {
    EXPECT_EQ(slot_get(CONTROLLER, rally::dockpart_home_flag), 0u) << calls_made;
    // The loop moves the slot by its velocity before each call, the way the manager does between
    // frames.
    slot_put(DOCK, obj::x, slot_get(DOCK, obj::x) + slot_get(DOCK, obj::x_vel));
    slot_put(DOCK, obj::y, slot_get(DOCK, obj::y) + slot_get(DOCK, obj::y_vel));
    run(at::act_dockpart_return);
    ++calls_made;
  }
  EXPECT_EQ(calls_made, 32);
  EXPECT_EQ(slot_get(DOCK, obj::state), 1u);
  EXPECT_EQ(slot_get(CONTROLLER, rally::dockpart_home_flag), 1u);
  EXPECT_EQ(slot_get(DOCK, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(DOCK, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(DOCK, obj::timer), 0u);
  EXPECT_EQ(slot_get(DOCK, obj::substate), 0u);
  // 64.5 + 31 * 3.25 = 165.25 gives pixel 165, and 176 - 31 * 2 = 114 for y. The 32nd call docks
  // the part without a last step.
  EXPECT_EQ(slot_x(DOCK), 168 - 3) << "one step short; 104/32 px a frame leaves 3 px";
  EXPECT_EQ(slot_y(DOCK), 112 + 2);
}

}  // namespace VXM_TEST_FILE
}  // namespace
