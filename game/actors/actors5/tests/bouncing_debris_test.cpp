// The bouncer and the hopper as the object manager runs them: their state
// tables, the set-ups, the bounces, the bouncer's destruction and expiry,
// and the hopper's halving bounce.
#include "flyer_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using S = std::vector<uint16_t>;
constexpr int OBJ = FLYER_OBJ;

// Each test runs a handler through the object manager with the state tables below planted in the
// image, and a slot's state selects an entry of its table.
class DebrisTest : public FlyerFamilyTest {
 protected:
  void SetUp() override {
    FlyerFamilyTest::SetUp();
    // The bouncer's table has five entries, for states 0 to 4. The hopper's has three, and its
    // last is the bouncer's delete routine, so both kinds end through the same code.
    image().state_table(rom::BOUNCER_STATE_TABLE,
                        {0x024740, at::actor_bouncer_bounce, at::actor_bouncer_expire, at::actor_bouncer_fall,
                         at::actor_bouncer_delete});
    image().state_table(rom::HOPPER_STATE_TABLE, {0x0248C4, 0x0248DE, at::actor_bouncer_delete});
    ram_w32(ram::camera_x, 0);
  }
};

// The two counters differ in parity. Counter 0 gives x +1.5 and y -4.0 pixels in 16.16, and
// counter 7 gives x -1.0 and y -4.5. Either way the set-up clears hp, sets a 5 by 5 box, priority
// 0xFF and a countdown of 128, and moves to state 1.
TEST_F(DebrisTest, BouncerSetUpTakesTheVelocityPairOfTheFrameParity) {
  struct Case {
    uint16_t counter;
    uint32_t x_vel, y_vel;
  } cases[] = {{0, 0x18000, 0xFFFC0000}, {7, 0xFFFF0000, 0xFFFB8000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    SlotBuilder(OBJ).type(65).hp(9).flags(0x04);
    frame(c.counter);
    run_handler(at::actor_bouncer_handler, OBJ);
    EXPECT_EQ(slot_get(OBJ, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get(OBJ, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(OBJ, obj::substate), 128u);
    EXPECT_EQ(flags(), 0x55);
    EXPECT_EQ(slot_get(OBJ, obj::hp), 0u);
    EXPECT_EQ(slot_get(OBJ, obj::box_w), 5u);
    EXPECT_EQ(slot_get(OBJ, obj::box_h), 5u);
    EXPECT_EQ(slot_get(OBJ, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
  }
}

// Velocity starts at 0x10000. In state 1 gravity adds 0x3000, giving 0x13000, and terrain negates
// that to -0x13000 with sound 0x0254. A count of 0 wraps to 0xFFFF as the state advances. A
// negative hp reverses x, sets y to -2.0, count 28 and flags 0x01.
TEST_F(DebrisTest, BouncerStates) {
  struct Case {
    const char* name;
    uint16_t state, count;
    int16_t hp;
    uint32_t terrain;
    uint16_t state_after, count_after;
    int32_t x_vel, y_vel;
    uint8_t flags;
    S sounds;
    bool freed;
  } cases[] = {
      {"bounces on the terrain", 1, 10, 0, 1, 1, 9, 0x10000, -0x13000, 0x51, {0x0254}, false},
      {"falls where there is none", 1, 10, 0, 0, 1, 9, 0x10000, 0x13000, 0x51, {}, false},
      {"life runs out", 1, 0, 0, 0, 2, 0xFFFF, 0x10000, 0x13000, 0x51, {}, false},
      {"one hit: knocked back and expires", 1, 10, -1, 0, 3, 28, -0x10000, -0x20000, 0x01, {}, false},
      {"expires with its life", 2, 0, 0, 0, 3, 28, 0x10000, -0x20000, 0x01, {}, false},
      {"final fall", 3, 5, 0, 1, 3, 4, 0x10000, 0x13000, 0x51, {}, false},
      {"final fall ends", 3, 0, 0, 0, 4, 0xFFFF, 0x10000, 0x13000, 0x51, {}, false},
      {"deleted", 4, 0, 0, 0, 0, 0, 0, 0, 0, {}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().sounds.clear();
    services().terrain = {ground(c.terrain)};
    SlotBuilder(OBJ).type(65).state(c.state).substate(c.count).hp(c.hp).x(100).vel(0x10000, 0x10000).flags(0x51);
    // The manager's move is off, so the checks see only what the handler itself changed.
    const HandlerRun r = run_handler(at::actor_bouncer_handler, OBJ, 1, ManagerRegs{.move = false});
    EXPECT_EQ(r.freed, c.freed);
    EXPECT_EQ(slot_get(OBJ, obj::state), c.state_after);
    EXPECT_EQ(slot_get(OBJ, obj::substate), c.count_after);
    EXPECT_EQ(slot_get_signed(OBJ, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get_signed(OBJ, obj::y_vel), c.y_vel);
    EXPECT_EQ(flags(), c.flags);
    EXPECT_EQ(services().sounds, c.sounds);
    // Entering state 3 from another state installs the burst animation and clears hp. The final
    // fall, already in state 3, is not checked for these.
    if (c.state_after == 3 && c.state != 3) {
      EXPECT_EQ(slot_get(OBJ, obj::anim_script), rom::BURST_ANIMATION);
      EXPECT_EQ(slot_get(OBJ, obj::hp), 0u);
    }
  }
}

// Frames 4 and 5 give hidden 0 and 1: the field takes the counter's low bit and replaces the 7 set
// beforehand. The rest of the set-up is the same on both frames: count 48, x +1.0, y -3.0, state
// 1.
TEST_F(DebrisTest, HopperShownOnEvenFramesAndSetUp) {
  for (uint16_t counter : {4, 5}) {
    SCOPED_TRACE(counter);
    SlotBuilder(OBJ).type(66).field(obj::hidden, 7);
    frame(counter);
    run_handler(at::actor_hopper_handler, OBJ, 1, ManagerRegs{.move = false});
    EXPECT_EQ(slot_get(OBJ, obj::hidden), counter & 1u);
    EXPECT_EQ(slot_get(OBJ, obj::substate), 48u);
    EXPECT_EQ(slot_get(OBJ, obj::x_vel), 0x10000u);
    EXPECT_EQ(slot_get(OBJ, obj::y_vel), 0xFFFD0000u);
    EXPECT_EQ(flags(), 0x01);
    EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
  }
}

// Gravity is 0x3000, as for the bouncer. On terrain the whole-pixel word is halved and the
// velocity turns upward. 3 gives 1, so 0x10000 with 0x3000 added and negated is 0xFFFED000. 1
// gives 0, which leaves -0x3000 and moves to state 2. A rising 0xFFFE shifts as unsigned to
// 0x7FFF, giving -(0x7FFF3000) = 0x8000D000. A count already at 0 together with the last halving
// reaches state 3.
TEST_F(DebrisTest, HopperHalvesTheWholePixelsAtEachBounce) {
  struct Case {
    const char* name;
    uint32_t y_vel;
    uint32_t terrain;
    uint16_t count;
    uint32_t y_after;
    uint16_t state_after;
  } cases[] = {
      {"no terrain: falls on", 0x00030000, 0, 10, 0x00033000, 1},
      {"3 becomes 1", 0x00030000, 1, 10, 0xFFFED000, 1},
      {"1 becomes 0 and ends", 0x00010000, 1, 10, 0xFFFFD000, 2},
      {"rising into terrain: an unsigned shift", 0xFFFE0000, 1, 10, 0x8000D000, 1},
      {"countdown and the last halving together", 0x00010000, 1, 0, 0xFFFFD000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().terrain = {ground(c.terrain)};
    SlotBuilder(OBJ).type(66).state(1).substate(c.count).y_vel(static_cast<int32_t>(c.y_vel));
    run_handler(at::actor_hopper_handler, OBJ, 1, ManagerRegs{.move = false});
    EXPECT_EQ(slot_get(OBJ, obj::y_vel), c.y_after);
    EXPECT_EQ(slot_get(OBJ, obj::state), c.state_after);
  }
}

// A state past the three-entry table runs its last entry.
TEST_F(DebrisTest, HopperPastItsTableRunsTheLastEntry) {
  // State 2 is the table's last entry and 3 and 200 lie past it, yet each of them frees the slot
  // and clears exactly this one slot.
  for (uint16_t state : {2, 3, 200}) {
    SCOPED_TRACE(state);
    services().cleared_slots.clear();
    SlotBuilder(OBJ).type(66).state(state);
    const HandlerRun r = run_handler(at::actor_hopper_handler, OBJ, 1, ManagerRegs{.move = false});
    EXPECT_TRUE(r.freed);
    EXPECT_EQ(services().cleared_slots, std::vector<uint32_t>{slot::address(OBJ)});
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
