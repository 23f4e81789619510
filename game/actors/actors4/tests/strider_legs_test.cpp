// The strider's legs: their placement under the body, the drop onto the
// terrain, the start of the walk animation, the leader's speed by the
// strider's mode and the follower that carries the body.
#include "strider_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace strider;
constexpr int M = MASTER_SLOT;
constexpr int A = LEG_A_SLOT;
constexpr int B = LEG_B_SLOT;

using StriderLegsTest = StriderTest;

// Leg A's state 0 places both legs from the body at (1500, 80): A at x - 24 = 1476, B at x + 8 =
// 1508, both at y + 32 = 112. Only leg A's own velocity, flags and state change, so B keeps its
// velocity and state 0 until it runs.
TEST_F(StriderLegsTest, TheFirstLegPlacesBothUnderTheBody) {
  SlotBuilder(M).type(TYPE_MASTER).pos(1500, 80);
  SlotBuilder(A).type(TYPE_LEG_A).pos(1, 1).vel(0x12345, 0x6789).flags(0x02);
  SlotBuilder(B).type(TYPE_LEG_B).pos(2, 2).vel(0x11111, 0x22222).flags(0x02);
  run_on(at::actor_strider_leg_main, A);
  EXPECT_EQ(slot_x(A), 1476);
  EXPECT_EQ(slot_y(A), 112);
  EXPECT_EQ(slot_x(B), 1508);
  EXPECT_EQ(slot_y(B), 112);
  EXPECT_EQ(slot_get(A, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(A, obj::y_vel), 0u);
  // Flags end at 0x01 rather than 0x03, so init sets them outright instead of adding to the
  // builder's 0x02.
  EXPECT_EQ(slot_get(A, obj::flags), 0x01u) << "moved by its velocity, never culled";
  EXPECT_EQ(slot_get(A, obj::state), 1u);
  EXPECT_EQ(slot_get(B, obj::state), 0u);
  EXPECT_EQ(slot_get(B, obj::x_vel), 0x11111u);

  // The second leg's own turn only stops it and sets its flags.
  run_on(at::actor_strider_leg_main, B);
  EXPECT_EQ(slot_x(B), 1508);
  EXPECT_EQ(slot_get(B, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(B, obj::flags), 0x01u);
  EXPECT_EQ(slot_get(B, obj::state), 1u);
}

TEST_F(StriderLegsTest, TheSecondLegIsTheFirstType34FoundAndNoneMeansNoWrite) {
  SlotBuilder(M).type(TYPE_MASTER).pos(1500, 80);
  SlotBuilder(2).type(TYPE_LEG_B).pos(5, 5);
  SlotBuilder(A).type(TYPE_LEG_A);
  SlotBuilder(B).type(TYPE_LEG_B).pos(7, 7);
  run_on(at::actor_strider_leg_init, A);
  EXPECT_EQ(slot_x(2), 1508) << "a lower type-34 slot is taken for the leg";
  EXPECT_EQ(slot_x(B), 7);

  SlotBuilder(2).type(0);
  SlotBuilder(B).type(0);
  SlotBuilder(A).type(TYPE_LEG_A);
  // The comparison ignores leg A's 128 bytes and the stack, so any other write, one at the table
  // end included, shows up as a changed address.
  const RamSnapshot before = ram_snapshot();
  run_on(at::actor_strider_leg_init, A);
  EXPECT_EQ(slot_get(A, obj::state), 1u);
  EXPECT_EQ(ram_changes_outside(before, {{slot::address(A), slot::address(A) + 127}, STACK_BYTES}),
            std::vector<uint32_t>{})
      << "no type-34 slot: nothing written outside the leg";
}

// Settle probes again and again and stops at the first answer with ground: two air answers, then
// ground, give three probes, the y of 200 from its slope_y and state 2.
TEST_F(StriderLegsTest, SettleDropsTheLegOntoTheFirstTerrainBelowWithinTheFrame) {
  SlotBuilder(A).type(TYPE_LEG_A).state(1).pos(1476, 112);
  TerrainAnswer air, ground;
  air.slope_y = 130u << 16;
  ground.d2 = 0x00010003;
  ground.slope_y = 200u << 16;
  services().terrain = {air, air, ground};
  run_on(at::actor_strider_leg_main, A);
  EXPECT_EQ(services().probes.size(), 3u);
  EXPECT_EQ(slot_y(A), 200);
  EXPECT_EQ(slot_get(A, obj::state), 2u);

  // No terrain anywhere below: the leg gives up for this frame.
  SlotBuilder(A).type(TYPE_LEG_A).state(1).pos(1476, 112);
  services().probes.clear();
  run_on(at::actor_strider_leg_main, A);
  // Over a thousand probes show how far the search goes before it stops; state 1 is kept, so the
  // next frame settles again.
  EXPECT_GT(services().probes.size(), 1000u);
  EXPECT_EQ(slot_get(A, obj::state), 1u);
}

TEST_F(StriderLegsTest, StartAnimSetsTheWalkScriptOnly) {
  SlotBuilder(A).type(TYPE_LEG_A).state(2).field(obj::anim_timer, 5);
  run_on(at::actor_strider_leg_main, A);
  EXPECT_EQ(slot_get(A, obj::anim_script), rom::STRIDER_LEG_WALK_ANIMATION);
  EXPECT_EQ(slot_get(A, obj::anim_timer), 5u);
  EXPECT_EQ(slot_get(A, obj::state), 3u);
}

// The speed goes in the pixel word of x_vel: the background rows give 9 in size and the foreground
// rows 5, negative where the leg faces left. In substate 0 a screen x below 160 uses 9 signed by
// the exit side instead, so two rows face right yet walk at 9 and -9; 0xFFFF is not below 160
// here, so that compare is unsigned.
TEST_F(StriderLegsTest, TheLeaderWalksAtTheStridersSpeed) {
  struct Case {
    const char* name;
    uint8_t priority, facing;
    uint16_t substate, screen_x;
    uint8_t exit_side;
    int16_t speed;
  } cases[] = {
      {"background, exit side 0", 0, 1, 1, 300, 0, 9},
      {"background, exit side 2", 0, 1, 1, 300, 2, 9},
      {"background, exit side 1, facing left", 0, 0, 1, 300, 1, -9},
      {"foreground facing left", 0xFF, 0, 0, 10, 1, -5},
      {"foreground facing right", 0xFF, 1, 1, 10, 1, 5},
      {"substate 0 near the left: exit speed", 0xFF, 1, 0, 159, 0, 9},
      {"substate 0 near the left, exit side 1", 0xFF, 1, 0, 159, 1, -9},
      {"substate 0 at 160", 0xFF, 1, 0, 160, 1, 5},
      {"substate 0, screen x -1 counts as far right", 0xFF, 1, 0, 0xFFFF, 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Type 33 leads facing left, type 34 facing right.
    const int leg = c.facing == 0 ? A : B;
    SlotBuilder(M).type(TYPE_MASTER).substate(c.substate).field(obj::priority, c.priority)
        .field(obj::screen_x, c.screen_x);
    SlotBuilder(leg).type(leg == A ? TYPE_LEG_A : TYPE_LEG_B).state(3).pos(1400, 200).facing(c.facing)
        .vel(0x00001234, 0x00035678);
    ram_w8(EXIT_SIDE, c.exit_side);
    TerrainAnswer ground;
    ground.d2 = 0x00010002;
    ground.slope_y = 201u << 16;
    ground.slope_x_vel = 0x100;
    services().terrain = {ground};
    services().probes.clear();
    run_on(at::actor_strider_leg_main, leg);
    EXPECT_EQ(slot_get(leg, obj::priority), c.priority);
    // Example: speed -5 with fraction 0x1234 gives 0xFFFB1234, and the slope's 0x100 makes
    // 0xFFFB1334; the fraction word is kept.
    EXPECT_EQ(slot_get(leg, obj::x_vel),
              ((static_cast<uint32_t>(static_cast<uint16_t>(c.speed)) << 16) | 0x1234) + 0x100)
        << "the pixel word, then the terrain's push";
    // A single below-object probe shows the walking leg follows the ground without settle's
    // downward search; its slope_y of 201 becomes the y.
    ASSERT_EQ(services().probes.size(), 1u);
    EXPECT_EQ(services().probes[0].entry, at::terrain_probe_below_object);
    EXPECT_EQ(slot_y(leg), 201);
    EXPECT_EQ(slot_x(M), 0) << "the leader leaves the body alone";
  }
}

// The follower sits 64 right of the leader and puts the body midway between both legs plus their
// velocities, 8 toward the facing side and 16 up. Facing left: (264 + 3 + 200 - 5) / 2 - 8 = 223
// and (180 + 180 + 2) / 2 - 16 = 165. In the third row 17064 + 17000 + 9 = 34073 halves to 17036
// only as an unsigned sum.
TEST_F(StriderLegsTest, TheFollowerKeeps64RightOfTheLeaderAndCarriesTheBody) {
  struct Case {
    const char* name;
    uint8_t facing;
    int16_t leader_x, leader_vx, own_vx, leader_y, leader_vy;
    int16_t body_x, body_y;
  } cases[] = {
      // facing 1: (264 + 0 + 200 + 5) / 2 + 8; (180 + 180 + 0 + 0) / 2 - 16
      {"facing right", 1, 200, 5, 0, 180, 0, 242, 164},
      {"facing left", 0, 200, -5, 3, 180, 2, 223, 165},
      {"sums past 32767 halve unsigned", 1, 17000, 9, 0, 180, 0, 17044, 164},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int follower = c.facing == 0 ? B : A;
    const int leader = c.facing == 0 ? A : B;
    SlotBuilder(M).type(TYPE_MASTER).pos(1, 1).vel(0x30000, 0x40000).field(obj::priority, 0xFF);
    SlotBuilder(leader).type(leader == A ? TYPE_LEG_A : TYPE_LEG_B).state(3).pos(c.leader_x, c.leader_y)
        .facing(c.facing).field(obj::x_vel, static_cast<uint32_t>(static_cast<uint16_t>(c.leader_vx)) << 16)
        .field(obj::y_vel, static_cast<uint32_t>(static_cast<uint16_t>(c.leader_vy)) << 16);
    SlotBuilder(follower).type(follower == A ? TYPE_LEG_A : TYPE_LEG_B).state(3).pos(999, 170).facing(c.facing)
        .field(obj::x_vel, static_cast<uint32_t>(static_cast<uint16_t>(c.own_vx)) << 16);
    TerrainAnswer ground;
    ground.d2 = 0x00010002;
    ground.slope_y = 180u << 16;
    services().terrain = {ground};
    run_on(at::actor_strider_leg_main, follower);
    EXPECT_EQ(slot_x(follower), c.leader_x + 64);
    EXPECT_EQ(slot_y(follower), 180);
    EXPECT_EQ(slot_x(M), c.body_x);
    EXPECT_EQ(slot_y(M), c.body_y);
    EXPECT_EQ(slot_get(M, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(M, obj::y_vel), 0x40000u);
    EXPECT_EQ(slot_x(leader), c.leader_x);
  }
}

// State 5 returns without writing anything but the stack; state 6 hands the leg to the shared
// debris-fall step with A1 still the leg's slot.
TEST_F(StriderLegsTest, BrokenLegsIdleInState5AndFallInState6) {
  SlotBuilder(A).type(TYPE_LEG_A).state(5).pos(10, 10);
  const RamSnapshot before = ram_snapshot();
  run_on(at::actor_strider_leg_main, A);
  EXPECT_EQ(ram_changes_outside(before, {STACK_BYTES}), std::vector<uint32_t>{});
  SlotBuilder(A, SlotBuilder::keep).state(6);
  run_on(at::actor_strider_leg_main, A);
  ASSERT_EQ(shared.debris_fall.size(), 1u);
  EXPECT_EQ(shared.debris_fall[0].a[1] & 0xFFFFFF, LEG_A);
}

}  // namespace VXM_TEST_FILE
}  // namespace
