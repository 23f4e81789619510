// The floater family: the re-creation as type 117, the run state with its
// movement routines (lunge, coast, glide, bounces, wait for the player
// below) and the look two frames ahead.
#include "enemies_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Each test drives one floater handler on slot 8 through the enemies fixture: the two start
// dispatchers rebuild whatever is in the slot as type 117, the middle dispatchers pick a routine
// from their own state tables, and each movement routine is called on its own with `move`. Terrain
// answers are queued in `services().terrain` and taken in order by the routine's probes. Every
// test starts from the player at (100, 100) and a surface level of 200, and builds the floater
// with `floater(substate)` at (160, 100).
constexpr int FLOATER = 8;
constexpr uint16_t FLOATER_TYPE = 117;
// Kind 1 is the answer the lunge, the coast and the bounces react to; kind 2 is taken as open
// ground.
const TerrainAnswer SOLID = terrain_kind(1);
const TerrainAnswer OTHER = terrain_kind(2);

class FloaterTest : public EnemiesTest {
 protected:
  void SetUp() override {
    EnemiesTest::SetUp();
    // The surface level is a 16.16 value: 200 pixels.
    ram_w32(ram::surface_level, 200u << 16);
    SlotBuilder(slot::PLAYER).pos(100, 100);
  }
  void floater(uint16_t substate) {
    // State 1 with the same flags 0xD1 and hp 32 that the starts write, so a routine sees the
    // floater as the starts leave it.
    SlotBuilder(FLOATER).type(FLOATER_TYPE).state(1).substate(substate).pos(160, 100).flags(0xD1).hp(32);
  }
  void move(uint32_t routine) { call_on(routine, FLOATER); }
};

TEST_F(FloaterTest, TheTwoStartsRecreateTheSlotAtItsWholePixelPosition) {
  struct Case {
    uint32_t dispatcher;
    uint16_t substate;
  };
  for (const Case& c : {Case{at::actor_floater_dispatch_0274e0, 6}, Case{at::actor_floater_dispatch_0274a4, 2}}) {
    SCOPED_TRACE(c.substate);
    // A type-33 slot at x 160.5 and y 80.75 (16.16), with velocities and an animation timer, shows
    // which fields the re-creation overwrites.
    SlotBuilder(FLOATER).type(33).x_fx(0x00A08000).y_fx(0x0050C000).vel(0x10000, 0x10000).field(obj::anim_timer, 4);
    handler(c.dispatcher, FLOATER);
    struct Want {
      SlotField field;
      uint32_t value;
    };
    // Both x and y lose their fraction words; x velocity and the animation timer are cleared.
    const Want want[] = {
        {obj::type, 117},       {obj::state, 1},       {obj::substate, c.substate}, {obj::frame, 0xBD},
        {obj::flags, 0xD1},     {obj::priority, 0xFF}, {obj::x, 0x00A00000},        {obj::y, 0x00500000},
        {obj::timer, 3},        {obj::hp, 32},         {obj::damage, 0},            {obj::box_w, 8},
        {obj::box_h, 8},        {obj::contact_damage, 16}, {obj::x_vel, 0},         {obj::anim_timer, 0},
    };
    // A failing field is reported by its slot offset.
    for (const Want& w : want) EXPECT_EQ(slot_get(FLOATER, w.field), w.value) << "+" << int(w.field.offset);
  }
}

TEST_F(FloaterTest, RunMovesOnWhenDestroyedElseRunsTheSubstatesRoutine) {
  // Substate 2 is the glide start: it sets x velocity to 2.0 pixels right and moves on to substate
  // 3.
  floater(2);
  handler(at::actor_floater_dispatch_0274a4, FLOATER);
  EXPECT_EQ(slot_get(FLOATER, obj::x_vel), 0x00020000u) << "substate 2 glides right";
  EXPECT_EQ(slot_get(FLOATER, obj::substate), 3u);

  // With hp at -1 the run state moves to state 2 without running the substate's routine, so the
  // zeroed velocity and substate 3 stay.
  SlotBuilder(FLOATER, SlotBuilder::keep).hp(-1).x_vel(0);
  handler(at::actor_floater_dispatch_0274a4, FLOATER);
  EXPECT_EQ(slot_get(FLOATER, obj::state), 2u);
  EXPECT_EQ(slot_get(FLOATER, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(FLOATER, obj::substate), 3u);
}

// The two middle dispatchers read their own tables by the state: here table
// B starts the glide in state 0 and table C runs the substates there; state
// 2 of both only returns.
TEST_F(FloaterTest, TheMiddleDispatchersEachReadTheirOwnTable) {
  image()
      .state_table(rom::FLOATER_STATE_TABLE_B,
                   {at::actor_floater_start_glide_027502, at::actor_floater_run_02755c, at::actor_return_02a752})
      .state_table(rom::FLOATER_STATE_TABLE_C,
                   {at::actor_floater_run_02755c, at::actor_floater_start_glide_027502, at::actor_return_02a752});
  struct Case {
    uint32_t dispatcher;
    uint16_t state;
    uint16_t type_after, state_after, substate_after;
    uint32_t x_vel_after;
  } cases[] = {
      {at::actor_floater_dispatch_0274b8, 0, FLOATER_TYPE, 1, 2, 0},        // re-created, gliding next
      {at::actor_floater_dispatch_0274b8, 1, 33, 1, 3, 0x00020000},         // the glide ran
      {at::actor_floater_dispatch_0274b8, 2, 33, 2, 2, 0x1234},
      {at::actor_floater_dispatch_0274cc, 0, 33, 0, 3, 0x00020000},
      {at::actor_floater_dispatch_0274cc, 1, FLOATER_TYPE, 1, 2, 0},        // re-created: state 1 again
      {at::actor_floater_dispatch_0274cc, 2, 33, 2, 2, 0x1234},
  };
  // The x velocity of 0x1234 shows a run in which nothing moved: state 2 returns at once and
  // leaves it as it was.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.dispatcher << " state " << c.state);
    SlotBuilder(FLOATER).type(33).state(c.state).substate(2).pos(160, 100).flags(0xD1).hp(32).x_vel(0x1234);
    handler(c.dispatcher, FLOATER);
    EXPECT_EQ(slot_get(FLOATER, obj::type), c.type_after);
    EXPECT_EQ(slot_get(FLOATER, obj::state), c.state_after);
    EXPECT_EQ(slot_get(FLOATER, obj::substate), c.substate_after);
    EXPECT_EQ(slot_get(FLOATER, obj::x_vel), c.x_vel_after);
  }
}

TEST_F(FloaterTest, LungeWaitsForTheChargeThenAimsAndCoasts32Frames) {
  floater(0);
  // Player charge is 0 here, so the lunge makes no service calls and stays in substate 0.
  move(at::actor_floater_lunge_027586);
  EXPECT_TRUE(calls().empty()) << "nothing while the charge is 0";
  EXPECT_EQ(slot_get(FLOATER, obj::substate), 0u);

  // Straight left at speed 16: -255 x 16 shifted by 4.
  services().direction = [](int32_t, int32_t) -> uint8_t { return 32; };
  for (bool blocked : {false, true}) {
    SCOPED_TRACE(blocked);
    floater(0);
    ram_w16(ram::player_charge, 3);
    // The terrain answer is given fresh each pass, since the probe takes one answer per call.
    services().terrain = {blocked ? SOLID : OTHER};
    services().probes.clear();
    move(at::actor_floater_lunge_027586);
    EXPECT_EQ(last_call_to(at::math_velocity_from_direction)->cpu.d[5] & 0xFF, 16u);
    // 0xFFFF0100 is -255/256 pixel per frame; blocked ahead, the x velocity is cleared, yet the
    // coast timer and substate 1 are still set.
    EXPECT_EQ(slot_get(FLOATER, obj::x_vel), blocked ? 0u : 0xFFFF0100u);
    EXPECT_EQ(slot_get(FLOATER, obj::timer), 32u);
    EXPECT_EQ(slot_get(FLOATER, obj::substate), 1u);
    // The probe looks two frames ahead.
    ASSERT_EQ(services().probes.size(), 1u);
    // The probe point is the current x plus twice the new x velocity, at the unchanged y.
    EXPECT_EQ(services().probes[0].x, (160u << 16) + 2 * 0xFFFF0100u);
    EXPECT_EQ(services().probes[0].y, 100u << 16);
  }

  // The coast ends on its 32nd frame with both velocities cleared.
  SlotBuilder(FLOATER, SlotBuilder::keep).vel(static_cast<int32_t>(0xFFFF0100), 0x4000);
  for (int f = 1; f < 32; ++f) move(at::actor_floater_coast_0275c8);
  EXPECT_EQ(slot_get(FLOATER, obj::substate), 1u);
  EXPECT_EQ(slot_get(FLOATER, obj::x_vel), 0xFFFF0100u);
  move(at::actor_floater_coast_0275c8);
  EXPECT_EQ(slot_get(FLOATER, obj::substate), 0u);
  EXPECT_EQ(slot_get(FLOATER, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(FLOATER, obj::y_vel), 0u);
}

TEST_F(FloaterTest, CoastClearsAnyUpwardVelocityAndStopsAtTerrain) {
  struct Case {
    int32_t y_vel;
    TerrainAnswer ahead;
    uint32_t want_x, want_y;
  };
  const Case cases[] = {
      {-0x8000, OTHER, 0x3000, 0},        // upward: cleared, whatever the height
      {0x8000, OTHER, 0x3000, 0x8000},    // downward: kept
      {0x8000, SOLID, 0, 0},              // terrain two frames ahead: both stop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y_vel);
    floater(1);
    // y 400 lies below the surface level of 200; timer 10 shows the countdown to 9 happens in
    // every case, blocked or not.
    SlotBuilder(FLOATER, SlotBuilder::keep).y(400).vel(0x3000, c.y_vel).timer(10);
    services().terrain = {c.ahead};
    move(at::actor_floater_coast_0275c8);
    EXPECT_EQ(slot_get(FLOATER, obj::x_vel), c.want_x);
    EXPECT_EQ(slot_get(FLOATER, obj::y_vel), c.want_y);
    EXPECT_EQ(slot_get(FLOATER, obj::timer), 9u);
  }
}

TEST_F(FloaterTest, BouncesReverseOnlyAtTerrainKind1) {
  struct Case {
    uint32_t routine;
    TerrainAnswer ahead;
    uint32_t want_x, want_y;
  };
  const Case cases[] = {
      {at::actor_floater_bounce_x_027634, SOLID, 0xFFFE0000, 0x00010000},
      {at::actor_floater_bounce_x_027634, OTHER, 0x00020000, 0x00010000},
      {at::actor_floater_bounce_y_027654, SOLID, 0x00020000, 0xFFFF0000},
      {at::actor_floater_bounce_y_027654, OTHER, 0x00020000, 0x00010000},
  };
  for (const Case& c : cases) {
    floater(3);
    // The bounces negate only their own axis: x 2.0 becomes -2.0 (0xFFFE0000), y 1.0 becomes -1.0
    // (0xFFFF0000).
    SlotBuilder(FLOATER, SlotBuilder::keep).vel(0x20000, 0x10000);
    services().terrain = {c.ahead};
    move(c.routine);
    EXPECT_EQ(slot_get(FLOATER, obj::x_vel), c.want_x);
    EXPECT_EQ(slot_get(FLOATER, obj::y_vel), c.want_y);
    EXPECT_EQ(slot_get(FLOATER, obj::substate), 3u) << "the bounces never move on";
  }
}

TEST_F(FloaterTest, WaitBelowAcceptsDirections13To19Within128) {
  struct Case {
    uint8_t direction;
    int32_t player_y;  // the floater is at y 100
    bool moves_on;
  };
  // The floater is at y 100, so y 228 is exactly 128 below and passes, while 229 is 129 and fails
  // even with direction 16 inside the range; 12 and 20 lie just outside 13 to 19.
  const Case cases[] = {
      {13, 228, true}, {19, 200, true}, {16, 229, false}, {12, 150, false}, {20, 150, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.direction) << " " << c.player_y);
    const uint8_t d = c.direction;
    services().direction = [d](int32_t, int32_t) { return d; };
    SlotBuilder(slot::PLAYER).pos(160, c.player_y);
    floater(5);
    move(at::actor_floater_wait_below_027666);
    EXPECT_EQ(slot_get(FLOATER, obj::substate), c.moves_on ? 6u : 5u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
