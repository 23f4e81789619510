// The strider master's states one call at a time: the forced break-apart on
// negative hit points, the move into its fixed slot, the set-up and its
// placement beside the player, background and foreground, the roam with its
// screen-edge turns, the look ahead for kind-1 terrain, the break-apart,
// the launch of its parts and the end of a bout.
#include "strider_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace strider;
constexpr int M = MASTER_SLOT;
constexpr int A = LEG_A_SLOT;
constexpr int B = LEG_B_SLOT;
constexpr uint16_t STEP_SOUND = 0x0418;

class StriderMasterTest : public StriderTest {
 protected:
  // The master in the state given with both legs made.
  void group(uint16_t state, uint8_t facing = 1) {
    // Both legs start in state 4, an idle entry of the leg table, so running the master leaves
    // them in place unless its own state moves them.
    SlotBuilder(M).type(TYPE_MASTER).state(state).substate(1).pos(1500, 80).facing(facing).hp(48);
    SlotBuilder(A).type(TYPE_LEG_A).state(4).pos(1476, 200).facing(facing);
    SlotBuilder(B).type(TYPE_LEG_B).state(4).pos(1540, 200).facing(facing);
  }
  uint8_t exit_side() { return ram8(EXIT_SIDE); }
};

// A negative hp runs the break-apart in the same call although the state is 3, ending in state 5
// with hp and damage zeroed, flags 0xD0 cut to 0x80 and sound 0x0470; zero counts as alive.
TEST_F(StriderMasterTest, NegativeHitPointsBreakItApartInTheSameFrame) {
  struct Case {
    const char* name;
    int16_t hp;
    uint16_t state_after;  // 5: the break-apart ran; 3: the roam ran
  } cases[] = {
      {"hp -1", -1, 5},
      {"hp -32768", -32768, 5},
      {"hp 0 keeps roaming", 0, 3},
      {"hp 1", 1, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    group(3);
    SlotBuilder(M, SlotBuilder::keep).hp(c.hp).field(obj::damage, 0xFFFC).flags(0xD0);
    services().sounds.clear();
    run_on(at::actor_strider_main, M);
    EXPECT_EQ(slot_get(M, obj::state), c.state_after);
    if (c.state_after == 5) {
      EXPECT_EQ(slot_get(M, obj::hp), 0u);
      EXPECT_EQ(slot_get(M, obj::damage), 0u);
      EXPECT_EQ(slot_get(M, obj::flags), 0x80u) << "harmless and not attackable";
      EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0470}));
    } else {
      EXPECT_EQ(slot_get_signed(M, obj::hp), c.hp);
      EXPECT_EQ(slot_get(M, obj::flags), 0xD0u);
    }
  }
}

// State 0 copies the spawning slot into the fixed slot M, keeping its position and priority,
// clears the spawner through the clear service, and gives M state 1, one bout left, the spawn
// range 1388 to 3136 and flags 0x81.
TEST_F(StriderMasterTest, MovesItselfIntoItsFixedSlotAndFreesTheSpawningSlot) {
  SlotBuilder(20).type(TYPE_MASTER).pos(700, 90).flags(0xD3).timer(9).field(obj::priority, 0x55);
  run_on(at::actor_strider_main, 20);
  EXPECT_EQ(slot_get(20, obj::type), 0u);
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(20)}));
  EXPECT_EQ(slot_get(M, obj::type), TYPE_MASTER);
  EXPECT_EQ(slot_get(M, obj::state), 1u);
  EXPECT_EQ(slot_get(M, obj::substate), 1u);
  EXPECT_EQ(slot_get(M, obj::timer), 1u);
  EXPECT_EQ(slot_get(M, obj::bouts_left), 1u);
  EXPECT_EQ(slot_get(M, obj::spawn_x_max), 3136u);
  EXPECT_EQ(slot_get(M, obj::spawn_x_min), 1388u);
  EXPECT_EQ(slot_get(M, obj::flags), 0x81u) << "no culling, harmless, not attackable";
  EXPECT_EQ(slot_x(M), 700);
  EXPECT_EQ(slot_get(M, obj::priority), 0x55u);

  // Spawned into the fixed slot itself it copies onto itself and is freed.
  SlotBuilder(M).type(TYPE_MASTER).pos(700, 90);
  // The copy onto itself comes before the clear, so clearing the spawner frees the master too.
  run_on(at::actor_strider_main, M);
  EXPECT_EQ(slot_get(M, obj::type), 0u);
}

// Bit 0 of bouts_left picks the side: odd puts it 368 right of the player facing left, even 368
// left facing right. A result not strictly inside the spawn range moves to the other side at 464:
// 2768 + 368 = 3136 is not below 3136, so 2768 - 464 = 2304; 1756 - 368 = 1388 is not above 1388,
// so 1756 + 464 = 2220.
TEST_F(StriderMasterTest, EntersBesideThePlayerOnTheSideItsBoutPicks) {
  struct Case {
    const char* name;
    uint8_t bouts;
    int16_t player_x;
    uint8_t facing;
    int16_t x;
  } cases[] = {
      {"first bout: right of the player", 1, 1000, 0, 1368},
      {"just below the right end", 1, 2767, 0, 3135},
      {"at the right end: wraps left", 1, 2768, 0, 2304},
      {"bout count 3 counts as odd", 3, 1000, 0, 1368},
      {"second bout: left of the player", 0, 2000, 1, 1632},
      {"just above the left end", 0, 1757, 1, 1389},
      {"at the left end: wraps right", 0, 1756, 1, 2220},
      {"bout count 2 counts as even", 2, 2000, 1, 1632},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotBuilder(M).type(TYPE_MASTER).x_fx(0x12345678).y_fx(0x00109ABC).facing(0x77)
        .field(obj::bouts_left, c.bouts).field(obj::spawn_x_max, 3136).field(obj::spawn_x_min, 1388);
    ram_w16(ram::player_x, static_cast<uint16_t>(c.player_x));
    run_on(at::actor_strider_place_near_player, M);
    EXPECT_EQ(slot_get(M, obj::facing), c.facing);
    EXPECT_EQ(slot_x(M), c.x);
    EXPECT_EQ(slot_y(M), 80);
    EXPECT_EQ(slot_get(M, obj::x) & 0xFFFF, 0x5678u) << "pixel words only";
    EXPECT_EQ(slot_get(M, obj::y) & 0xFFFF, 0x9ABCu);
  }
}

TEST_F(StriderMasterTest, SetUpBuildsTheLegsAndTurnsTheGroupRight) {
  struct Case {
    const char* name;
    uint8_t bouts, exit_in;
    std::vector<uint16_t> sounds;
    uint8_t exit_out, priority;
  } cases[] = {
      {"first bout enters right of the player facing left: a turn", 1, 0, {STEP_SOUND}, EXIT_LEFT, 0},
      {"second bout already faces right", 0, 0, {}, EXIT_LEFT, 0},
      {"left at the right edge before: foreground", 0, EXIT_RIGHT, {}, EXIT_RIGHT, 0xFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotBuilder(M).type(TYPE_MASTER).state(1).field(obj::bouts_left, c.bouts)
        .field(obj::spawn_x_max, 3136).field(obj::spawn_x_min, 1388);
    SlotBuilder(A).type(7).state(9).x(55);
    SlotBuilder(B).type(7).state(9).x(66);
    ram_w16(ram::player_x, 2000);
    ram_w8(EXIT_SIDE, c.exit_in);
    services().sounds.clear();
    shared.scale.clear();
    run_on(at::actor_strider_main, M);
    EXPECT_EQ(slot_get(M, obj::frame), 116u);
    EXPECT_EQ(slot_get(M, obj::state), 2u);
    EXPECT_EQ(slot_get(M, obj::hidden), 1u);
    ASSERT_EQ(shared.scale.size(), 1u);
    EXPECT_EQ(slot_get(M, obj::hp), scaled(32));
    EXPECT_EQ(slot_get(M, obj::box_w), 8u);
    EXPECT_EQ(slot_get(M, obj::box_h), 48u);
    EXPECT_EQ(slot_get(M, obj::contact_damage), 16u);
    for (int leg : {A, B}) {
      EXPECT_EQ(slot_get(leg, obj::type), leg == A ? TYPE_LEG_A : TYPE_LEG_B);
      EXPECT_EQ(slot_get(leg, obj::state), 0u);
      EXPECT_EQ(slot_x(leg), leg == A ? 55 : 66) << "no other field of a leg is written";
      EXPECT_EQ(slot_get(leg, obj::facing), 1u);
      EXPECT_EQ(slot_get(leg, obj::priority), c.priority);
    }
    EXPECT_EQ(slot_get(M, obj::facing), 1u);
    EXPECT_EQ(services().sounds, c.sounds);
    EXPECT_EQ(exit_side(), c.exit_out);
    EXPECT_EQ(slot_get(M, obj::priority), c.priority);
    EXPECT_EQ(slot_get(M, obj::flags), c.priority ? 0xD0u : 0u);
  }
}

// Background gives all three slots priority 0, clears the 0x50 bits of the master's flags (0xD2 to
// 0x82), clears the exit side and plays the step sound before state 3.
TEST_F(StriderMasterTest, BackgroundDropsThePriorityOfTheGroupAndClearsTheExitSide) {
  group(2);
  for (int n : {M, A, B}) slot_put(n, obj::priority, 0xFF);
  SlotBuilder(M, SlotBuilder::keep).flags(0xD2);
  ram_w8(EXIT_SIDE, EXIT_LEFT);
  run_on(at::actor_strider_main, M);
  for (int n : {M, A, B}) EXPECT_EQ(slot_get(n, obj::priority), 0u);
  EXPECT_EQ(slot_get(M, obj::flags), 0x82u);
  EXPECT_EQ(exit_side(), 0u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{STEP_SOUND}));
  EXPECT_EQ(slot_get(M, obj::state), 3u);
}

// Roam shows the group for screen x 0 to 510 and hides it otherwise; 544 or more turns it left and
// a negative x, read signed, turns it right, with the sound only if facing changes. An edge
// records EXIT_RIGHT or EXIT_LEFT; if the opposite edge was already recorded, the record stays and
// the group moves to the foreground.
TEST_F(StriderMasterTest, RoamShowsTheGroupOnScreenAndTurnsWhereItLeavesIt) {
  struct Case {
    const char* name;
    int16_t screen_x;
    uint8_t facing, exit_in;
    uint8_t hidden, facing_out, exit_out;
    bool sound, foreground;
  } cases[] = {
      {"510 shown", 510, 1, 0, 0, 1, 0, false, false},
      {"0 shown", 0, 1, 0, 0, 1, 0, false, false},
      {"511 hidden", 511, 1, 0, 1, 1, 0, false, false},
      {"543 walks on", 543, 1, 0, 1, 1, 0, false, false},
      {"544 turns left", 544, 1, 0, 1, 0, EXIT_RIGHT, true, false},
      {"544 facing left already: no sound", 544, 0, 0, 1, 0, EXIT_RIGHT, false, false},
      {"544 after the left edge: foreground", 544, 1, EXIT_LEFT, 1, 0, EXIT_LEFT, true, true},
      {"-1 turns right", -1, 0, EXIT_RIGHT, 1, 1, EXIT_RIGHT, true, true},
      {"-1 facing right already", -1, 1, 0, 1, 1, EXIT_LEFT, false, false},
      {"-1 after the left edge again", -1, 0, EXIT_LEFT, 1, 1, EXIT_LEFT, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    group(3, c.facing);
    SlotBuilder(M, SlotBuilder::keep).field(obj::screen_x, static_cast<uint16_t>(c.screen_x)).field(obj::hidden, 1);
    ram_w8(EXIT_SIDE, c.exit_in);
    services().sounds.clear();
    run_on(at::actor_strider_main, M);
    for (int n : {M, A, B}) {
      EXPECT_EQ(slot_get(n, obj::hidden), c.hidden);
      EXPECT_EQ(slot_get(n, obj::facing), c.facing_out);
      EXPECT_EQ(slot_get(n, obj::priority), c.foreground ? 0xFFu : 0u);
    }
    EXPECT_EQ(exit_side(), c.exit_out);
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{STEP_SOUND} : std::vector<uint16_t>{});
    EXPECT_EQ(slot_get(M, obj::state), 3u);
  }
}

TEST_F(StriderMasterTest, RoamAsksForADropEveryEightFramesAboveTheMaster) {
  group(3);
  run_on(at::actor_strider_main, M);
  ASSERT_EQ(shared.spawn_child.size(), 1u);
  const CpuBlock& r = shared.spawn_child[0];
  EXPECT_EQ(r.a[3] & 0xFFFFFF, MASTER);
  EXPECT_EQ(r.a[4], rom::STRIDER_DROP_X_OFFSETS);
  EXPECT_EQ(r.a[5], rom::STRIDER_DROP_X_SPEEDS);
  EXPECT_EQ(r.d[2] & 0xFFFF, 7u);
  EXPECT_EQ(r.d[3] & 0xFFFF, 0xFFFEu);
  EXPECT_EQ(r.d[4] & 0xFFFF, TYPE_DROP);
  EXPECT_EQ(r.d[5] & 0xFFFF, 0xFFB8u);
  EXPECT_EQ(r.d[6] & 0xFFFF, 8u);
  EXPECT_EQ(r.d[7], rom::WALKER_CHILD_ANIMATION);
}

// The look ahead probes only when facing right, 64 pixels right and 32 up: 0x05DC8000 (1500.5)
// becomes 0x061C8000 and 0x00504000 (80.25) becomes 0x00304000. Only kind 1 in the low word moves
// the state to 4.
TEST_F(StriderMasterTest, KindOneTerrainAheadBreaksItApartWhileWalkingRight) {
  struct Case {
    const char* name;
    uint8_t facing;
    uint32_t d2;
    bool probed;
    uint16_t state;
  } cases[] = {
      {"kind 1 ahead", 1, 0x00010001, true, 4},
      {"kind 2 ahead", 1, 0x00010002, true, 3},
      {"no terrain", 1, 0, true, 3},
      {"class bits alone", 1, 0x00010000, true, 3},
      {"facing left: no look", 0, 0x00010001, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotBuilder(M).type(TYPE_MASTER).state(3).x_fx(0x05DC8000).y_fx(0x00504000).facing(c.facing);
    services().probes.clear();
    services().terrain = {answer(c.d2)};
    run_on(at::actor_strider_probe_ahead, M);
    EXPECT_EQ(slot_get(M, obj::state), c.state);
    ASSERT_EQ(services().probes.size(), c.probed ? 1u : 0u);
    if (c.probed) {
      EXPECT_EQ(services().probes[0].entry, at::terrain_probe_d4d5);
      EXPECT_EQ(services().probes[0].x, 0x061C8000u) << "64 pixels right";
      EXPECT_EQ(services().probes[0].y, 0x00304000u) << "32 pixels up";
    }
  }
}

// Break-apart fills PIECE_COUNT slots from PIECES_FIRST with copies of the legs, A for even k and
// B for odd, each with frame 121 + k from the piece frame table, priority 0xFF, state 5 and no
// animation; the master shows frame 120 and keeps its type.
TEST_F(StriderMasterTest, BreakApartCopiesTheLegsIntoFivePieces) {
  group(4);
  SlotBuilder(A, SlotBuilder::keep).anim_script(0x022EF6).field(obj::anim_timer, 3).field(obj::priority, 0);
  SlotBuilder(B, SlotBuilder::keep).anim_script(0x022EF6).field(obj::anim_timer, 2);
  run_on(at::actor_strider_main, M);
  for (int k = 0; k < PIECE_COUNT; ++k) {
    const int n = PIECES_FIRST + k;
    SCOPED_TRACE(n);
    EXPECT_EQ(slot_get(n, obj::type), TYPE_PIECE);
    EXPECT_EQ(slot_get(n, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(n, obj::frame), 121u + k);
    EXPECT_EQ(slot_get(n, obj::state), 5u);
    EXPECT_EQ(slot_get(n, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(n, obj::anim_script), 0u);
    EXPECT_EQ(slot_x(n), k % 2 == 0 ? 1476 : 1540) << "the legs repeat across the pieces";
  }
  for (int leg : {A, B}) EXPECT_EQ(slot_get(leg, obj::state), 5u);
  EXPECT_EQ(slot_get(M, obj::frame), 120u);
  EXPECT_EQ(slot_get(M, obj::state), 5u);
  EXPECT_EQ(slot_get(M, obj::type), TYPE_MASTER);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0470}));
}

TEST_F(StriderMasterTest, FlingLaunchesLegsPiecesAndTheMasterLast) {
  group(5);
  SlotBuilder(M, SlotBuilder::keep).flags(0x92);
  run_on(at::actor_strider_main, M);
  ASSERT_EQ(shared.emit45.size(), 1u);
  EXPECT_EQ(shared.emit45[0].a[1] & 0xFFFFFF, MASTER);
  ASSERT_EQ(shared.launch.size(), 1u);
  const CpuBlock& r = shared.launch[0];
  EXPECT_EQ(r.a[3] & 0xFFFFFF, LEG_A);
  EXPECT_EQ(r.a[4], rom::LAUNCH_X_VELOCITIES);
  EXPECT_EQ(r.a[5], rom::LAUNCH_Y_VELOCITIES);
  EXPECT_EQ(r.d[0] & 0xFFFF, 7u);
  EXPECT_EQ(r.d[1] & 0xFFFF, 6u);
  for (int k = 0; k < 8; ++k) {
    const int n = A + k;
    EXPECT_EQ(slot_get(n, obj::state), 6u) << n;
    EXPECT_EQ(slot_get(n, obj::x_vel), 0x10000u * (k + 1)) << n;
  }
  EXPECT_EQ(slot_get(M, obj::flags), 0x83u) << "harmless, moved by its velocity";
}

// With one bout left the defeat awards TYPE_MASTER, counts down to 0 and restarts at state 1 with
// the bounds untouched. With none left it awards again, sets the right camera limit and the
// player's x_max to 0x7FFF, spawns type 99 with D0 = 3 and frees the master.
TEST_F(StriderMasterTest, DefeatStartsTheNextBoutOrOpensTheRightBounds) {
  ram_w16(ram::camera_limits + 2, 3200);
  ram_w16(slot_field(slot::PLAYER, obj::x_max), 3300);
  group(7);
  SlotBuilder(M, SlotBuilder::keep).field(obj::bouts_left, 1);
  run_on(at::actor_strider_main, M);
  EXPECT_EQ(slot_get(M, obj::state), 1u);
  EXPECT_EQ(slot_get(M, obj::bouts_left), 0u);
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{TYPE_MASTER}));
  EXPECT_TRUE(shared.type99.empty());
  EXPECT_EQ(ram16(ram::camera_limits + 2), 3200u);

  SlotBuilder(M, SlotBuilder::keep).state(7);
  run_on(at::actor_strider_main, M);
  EXPECT_EQ(services().awards.size(), 2u);
  EXPECT_EQ(ram16(ram::camera_limits + 2), 0x7FFFu);
  EXPECT_EQ(ram16(slot_field(slot::PLAYER, obj::x_max)), 0x7FFFu);
  ASSERT_EQ(shared.type99.size(), 1u);
  EXPECT_EQ(shared.type99[0].d[0], 3u);
  EXPECT_EQ(slot_get(M, obj::type), 0u) << "the master is freed";
}

}  // namespace VXM_TEST_FILE
}  // namespace
