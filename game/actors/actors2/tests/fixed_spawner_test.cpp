// The fixed-position spawner: releases every 128 frames, the player's
// approach, the hop, the flight and its end, and destruction in any state.
#include <vector>

#include "game/testing/game_kit.h"

// X-macro that names each routine once. It is expanded below into declarations and in SetUp into
// the address-to-function table, so one entry here does both.
#define FIXED_SPAWNER_ROUTINES(X)                                                         \
  X(act_fixed_spawner_update) X(act_fixed_spawner_setup) X(act_fixed_spawner_perched)   \
  X(act_fixed_spawner_hop_start) X(act_fixed_spawner_hop) X(act_fixed_spawner_flight)

#define FIXED_SPAWNER_DECLARE(name) void name();
FIXED_SPAWNER_ROUTINES(FIXED_SPAWNER_DECLARE)
#undef FIXED_SPAWNER_DECLARE

namespace {
namespace VXM_TEST_FILE {

constexpr int SPAWNER = 30;
// The perch x that set-up writes into the integer half of obj::x; y becomes 448, the same row
// player_at uses.
constexpr int PERCH_X = 3776;

class FixedSpawnerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
#define FIXED_SPAWNER_ENTRY(name) {at::name, name},
    routines({FIXED_SPAWNER_ROUTINES(FIXED_SPAWNER_ENTRY)});
#undef FIXED_SPAWNER_ENTRY
    // States in table order: 0 set-up, 1 perched, 2 hop start, 3 hop, 4 flight. obj::state indexes
    // this table.
    image().state_table(rom::FIXED_SPAWNER_STATES,
                        {at::act_fixed_spawner_setup, at::act_fixed_spawner_perched, at::act_fixed_spawner_hop_start,
                         at::act_fixed_spawner_hop, at::act_fixed_spawner_flight});
    stand_in_services(SVC_SOUND | SVC_POINTS | SVC_SLOT_CLEARS);
    // The release keeps A1 and clobbers what its owner may change.
    stub(at::actor_spawn_type243_or_244, [] {
      g_machine.cpu.d[0] = CLOBBER;
      g_machine.cpu.a[2] = CLOBBER;
    });
    install();
    // The default player is 2776 pixels left of the perch, outside the 48-pixel trigger, so the
    // spawner stays perched.
    player_at(1000);
  }
  static void player_at(int x) { SlotBuilder(slot::PLAYER).type(1).pos(x, 448); }
  // Runs the update n times with manager motion off, so velocities change but positions stay where
  // they were built.
  HandlerRun frame(int n = 1) {
    return run_handler(at::act_fixed_spawner_update, SPAWNER, n, ManagerRegs{.move = false});
  }
  // Counts recorded release calls; the count keeps growing until clear_calls().
  int releases() const {
    int n = 0;
    for (const StubCall& c : calls()) n += c.address == at::actor_spawn_type243_or_244;
    return n;
  }
};

TEST_F(FixedSpawnerTest, SetUpPerchesAndReleasesEvery128Frames) {
  SlotBuilder(SPAWNER).type(70).pos(10, 20).vel(0x1234, 0x5678).field(obj::x, 0x00100ABC).timer(77)
      .field(obj::anim_timer, 9);
  frame();
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 1u);
  // Only the integer half is replaced: 0x0010 becomes 3776 and the fraction 0x0ABC stays.
  EXPECT_EQ(slot_get(SPAWNER, obj::x), static_cast<uint32_t>(PERCH_X) << 16 | 0x0ABC) << "fraction kept";
  EXPECT_EQ(slot_y(SPAWNER), 448);
  EXPECT_EQ(slot_get(SPAWNER, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(SPAWNER, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(SPAWNER, obj::events), 0u);
  EXPECT_EQ(slot_get(SPAWNER, obj::flags), 0x41u);
  EXPECT_EQ(slot_get(SPAWNER, obj::box_w), 16u);
  EXPECT_EQ(slot_get(SPAWNER, obj::box_h), 48u);
  EXPECT_EQ(slot_get(SPAWNER, obj::contact_damage), 2u);
  EXPECT_EQ(slot_get(SPAWNER, obj::hp), 1u);
  EXPECT_EQ(slot_get(SPAWNER, obj::anim_script), rom::FIXED_SPAWNER_ANIM_PERCHED);
  EXPECT_EQ(slot_get(SPAWNER, obj::anim_timer), 0u);
  // The timer is 1 after set-up. 126 more frames take it to 127, and the 128th frame releases and
  // resets it to 0.
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 1u) << "the set-up frame counts";
  frame(126);
  EXPECT_EQ(releases(), 0);
  // Stray animation fields before the release frame show that the release restores the perched
  // script but leaves anim_timer alone.
  slot_put(SPAWNER, obj::anim_script, 0x1234);
  slot_put(SPAWNER, obj::anim_timer, 5);
  frame();  // the 128th frame
  EXPECT_EQ(releases(), 1);
  // A1 holds the spawner's slot address at the call, compared on its low 24 bits.
  EXPECT_EQ(calls().back().cpu.a[1] & 0xFFFFFF, slot::address(SPAWNER));
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 0u);
  EXPECT_EQ(slot_get(SPAWNER, obj::anim_script), rom::FIXED_SPAWNER_ANIM_PERCHED);
  EXPECT_EQ(slot_get(SPAWNER, obj::anim_timer), 5u);
  frame(127);
  EXPECT_EQ(releases(), 1);
  frame();
  EXPECT_EQ(releases(), 2);
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 1u);
}

TEST_F(FixedSpawnerTest, PlayerWithin48PixelsFromTheLeftStartsTheHop) {
  // player x relative to the spawner, timer -> state after, release made.
  struct Case {
    int dx;
    uint16_t timer, state;
    bool release;
  } cases[] = {{-48, 5, 1, false}, {-47, 5, 2, false}, {500, 5, 2, false}, {-47, 127, 2, true}, {-1000, 127, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    SlotBuilder(SPAWNER).type(70).state(1).pos(PERCH_X, 448).timer(c.timer).hp(1);
    player_at(PERCH_X + c.dx);
    clear_calls();
    frame();
    EXPECT_EQ(slot_get(SPAWNER, obj::state), c.state);
    EXPECT_EQ(releases(), c.release ? 1 : 0);
    EXPECT_TRUE(services().awards.empty());
  }
}

TEST_F(FixedSpawnerTest, HopsFor32FramesThenFliesOffAndFreesItselfLeftOfTheScreen) {
  SlotBuilder(SPAWNER).type(70).state(2).pos(PERCH_X, 448).hp(1).field(obj::anim_timer, 3);
  frame();
  // The hop start sets x_vel to 2.0 and y_vel to -4.0, then applies the first +0x2000 step, giving
  // 0xFFFC2000.
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0077});
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 3u);
  EXPECT_EQ(slot_get(SPAWNER, obj::x_vel), 0x20000u);
  EXPECT_EQ(slot_get(SPAWNER, obj::y_vel), 0xFFFC2000u) << "the hop's first step in the start frame";
  EXPECT_EQ(slot_get(SPAWNER, obj::anim_script), rom::FIXED_SPAWNER_ANIM_HOP);
  EXPECT_EQ(slot_get(SPAWNER, obj::anim_timer), 0u);
  frame(30);
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 3u);
  // -0x40000 plus 31 steps of 0x2000 is -0x2000. The next step reaches 0, and the one after
  // switches to flight.
  EXPECT_EQ(slot_get(SPAWNER, obj::y_vel), 0xFFFFE000u);
  frame();
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 3u);
  EXPECT_EQ(slot_get(SPAWNER, obj::y_vel), 0u);
  frame();  // 32 frames after the start frame: the top
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 4u);
  EXPECT_EQ(slot_get(SPAWNER, obj::facing), 1u);
  EXPECT_EQ(slot_get(SPAWNER, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(SPAWNER, obj::x_vel), 0x20000u);
  EXPECT_EQ(slot_get(SPAWNER, obj::anim_script), rom::FIXED_SPAWNER_ANIM_FLIGHT);
  // Flight: on screen it speeds up toward decreasing x without a limit.
  slot_put(SPAWNER, obj::screen_x, 0);
  frame(20);
  // With screen_x at 0, each flight frame subtracts 0x6000 from x_vel and 0x600 from y_vel; 20
  // frames give 0x20000 - 0x78000.
  EXPECT_EQ(static_cast<int32_t>(slot_get(SPAWNER, obj::x_vel)), 0x20000 - 20 * 0x6000);
  EXPECT_EQ(static_cast<int32_t>(slot_get(SPAWNER, obj::y_vel)), -20 * 0x600);
  // A screen_x of 0xFFFF frees the spawner and clears its slot through the slot-clear service.
  slot_put(SPAWNER, obj::screen_x, 0xFFFF);
  HandlerRun r = frame();
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(services().cleared_slots, std::vector<uint32_t>{slot::address(SPAWNER)});
}

TEST_F(FixedSpawnerTest, DestroyedInAnyStateAwardsPointsAndHopsAgainFromWhereItIs) {
  for (uint16_t state : {1, 3, 4}) {
    SCOPED_TRACE(state);
    // hp -2 marks it destroyed; the -5.0 x velocity shows the hop start replacing it with 2.0.
    SlotBuilder(SPAWNER).type(70).state(state).pos(PERCH_X - 300, 200).hp(-2).vel(-0x50000, 0x1000);
    slot_put(SPAWNER, obj::screen_x, 0xFFF0);  // left of the screen: still not freed this frame
    services().sounds.clear();
    services().awards.clear();
    clear_calls();
    HandlerRun r = frame();
    // Destruction goes straight to the hop start: one award, sound 0x77, hp 0, state 3 and x
    // unchanged, even left of the screen.
    EXPECT_FALSE(r.freed);
    EXPECT_EQ(services().awards.size(), 1u);
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0077});
    EXPECT_EQ(slot_get(SPAWNER, obj::hp), 0u);
    EXPECT_EQ(slot_get(SPAWNER, obj::state), 3u);
    EXPECT_EQ(slot_x(SPAWNER), PERCH_X - 300);
    EXPECT_EQ(slot_get(SPAWNER, obj::x_vel), 0x20000u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
