// The lobbing walkers and their lobbed shot.
#include "actors2_cart_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot every walker in these tests is built in.
constexpr int WALKER = 25;
constexpr int PLAYER_X = 1000;
// Free-slot searches start at slot 63, where the shots in these tests land.
constexpr int SHOT = 63;

class LobbingWalkerTest : public Actors2CartTest {
 protected:
  void SetUp() override {
    Actors2CartTest::SetUp();
    use(SVC_SOUND | SVC_RANDOM | SVC_SLOT_CLEARS | SVC_FREE_SLOTS | SVC_POINTS);
    // Stubbed so the right-hand walker's calls can be counted and its A1 checked.
    stub(at::walker_right_extra);
    install();
    SlotBuilder(slot::PLAYER).type(1).pos(PLAYER_X, 300);
    services().random = {1};  // no throw unless a test says so
  }
  // Builds a walker already walking in state 1, so the set-up is skipped. The timer defaults to
  // 10, a throwing phase, and callers chain more fields onto the returned builder.
  static SlotBuilder walking(int x, uint16_t timer = 10) {
    SlotBuilder w(WALKER);
    w.type(150).state(1).pos(x, 300).vel(0x10000, 0).timer(timer).hp(8).field(obj::events, 0x0053)
        .anim_script(rom::LOBBING_WALKER_ANIM_WALK);
    return w;
  }
  // One frame of the given handler on WALKER with the manager's move step off.
  HandlerRun frame(uint32_t handler = at::actor_lobbing_walker) {
    return run_handler(handler, WALKER, 1, ManagerRegs{.move = false});
  }
};

TEST_F(LobbingWalkerTest, SetUpHeadsForThePlayerAndWalksInTheSameFrame) {
  // walker x -> x velocity, facing.
  struct Case {
    int x;
    int32_t vel;
    uint32_t facing;
  } cases[] = {{PLAYER_X + 1, -0x10000, 0}, {PLAYER_X, 0x10000, 1}, {PLAYER_X - 100, 0x10000, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SlotBuilder(WALKER).type(150).pos(c.x, 300).timer(99);
    frame();
    EXPECT_EQ(slot_get_signed(WALKER, obj::x_vel), c.vel);
    EXPECT_EQ(slot_get(WALKER, obj::facing), c.facing);
    EXPECT_EQ(slot_get(WALKER, obj::events), 0u);
    EXPECT_EQ(slot_get(WALKER, obj::flags), 0x53u);
    EXPECT_EQ(slot_get(WALKER, obj::anim_script), rom::LOBBING_WALKER_ANIM_WALK);
    EXPECT_EQ(slot_get(WALKER, obj::box_w), 16u);
    EXPECT_EQ(slot_get(WALKER, obj::box_h), 64u);
    EXPECT_EQ(slot_get(WALKER, obj::hp), 8u);
    EXPECT_EQ(slot_get(WALKER, obj::state), 1u);
    EXPECT_EQ(slot_get(WALKER, obj::timer), 1u) << "the walk ran in the set-up frame";
    EXPECT_EQ(slot_get(WALKER, obj::contact_damage), 0u);
  }
  // The right-hand walker always heads right, leaves its hp and runs the
  // cartridge routine instead of throwing.
  SlotBuilder(WALKER).type(151).pos(PLAYER_X + 50, 300).hp(0);
  clear_calls();
  // Reset so the check below counts only this frame's draws.
  services().random_calls = 0;
  frame(at::actor_lobbing_walker_right);
  EXPECT_EQ(slot_get(WALKER, obj::x_vel), 0x10000u);
  EXPECT_EQ(slot_get(WALKER, obj::facing), 1u);
  EXPECT_EQ(slot_get(WALKER, obj::hp), 0u);
  EXPECT_EQ(calls_to(at::walker_right_extra), 1);
  EXPECT_EQ(calls().back().cpu.a[1] & 0xFFFFFF, slot::address(WALKER));
  EXPECT_EQ(services().random_calls, 0u);
}

// The frame counts the timer up first. A throw needs bit 6 of the new value clear and the draw's
// low four bits 0: 62 becomes 63 and throws, 63 becomes 64 and does not, 127 becomes 128 and
// throws. Draw $10 throws, $11 does not.
TEST_F(LobbingWalkerTest, ThrowsOnlyInAlternatePhasesOnOneChanceInSixteen) {
  // timer before the frame, random -> a shot made.
  struct Case {
    uint16_t timer, random;
    bool thrown;
  } cases[] = {{0, 0x10, true}, {0, 0x11, false}, {62, 0, true}, {63, 0, false},
               {126, 0, false}, {127, 0, true}, {191, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    walking(100, c.timer);
    // Clears the start of the shot slot so a shot from the previous case does not count.
    ram_w16(slot::address(SHOT), 0);
    services().random = {c.random};
    services().random_calls = 0;
    frame();
    EXPECT_EQ(slot_get(SHOT, obj::type), c.thrown ? 0x98u : 0u);
    EXPECT_EQ(slot_get(WALKER, obj::anim_script), c.thrown ? rom::LOBBING_WALKER_ANIM_THROW : rom::LOBBING_WALKER_ANIM_WALK);
  }
}

// The cases fit the x distance to the player divided by 62 with the remainder dropped: 123 gives
// 1, 124 gives 2, and -62 gives -1.
TEST_F(LobbingWalkerTest, ShotAimsAWholeNumberOfPixelsPerFrameAtThePlayer) {
  // walker x -> the shot's x velocity (pixel word; the fraction stays 0).
  struct Case {
    int x;
    int16_t vel;
  } cases[] = {{PLAYER_X - 61, 0}, {PLAYER_X - 62, 1},  {PLAYER_X - 123, 1}, {PLAYER_X - 124, 2},
               {PLAYER_X + 61, 0}, {PLAYER_X + 62, -1}, {PLAYER_X + 124, -2}, {PLAYER_X, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Both animation counters are nonzero so that the throw's reset to 0 shows.
    walking(c.x).field(obj::anim_timer, 3).field(obj::anim_delay, 4);
    SlotBuilder(SHOT).type(0);
    // Low four bits 0, with the timer going from 10 to 11, make this a throw frame.
    services().random = {0x20};
    frame();
    ASSERT_EQ(slot_get(SHOT, obj::type), 0x98u);
    EXPECT_EQ(slot_get(SHOT, obj::x_vel), static_cast<uint32_t>(static_cast<uint16_t>(c.vel)) << 16);
    EXPECT_EQ(slot_x(SHOT), c.x);
    // The shot starts 32 above the walker, moving up at 7.0 per frame, with a 72-frame timer.
    EXPECT_EQ(slot_y(SHOT), 300 - 32);
    EXPECT_EQ(slot_get(SHOT, obj::y_vel), 0xFFF90000u);
    EXPECT_EQ(slot_get(SHOT, obj::timer), 72u);
    EXPECT_EQ(slot_get(SHOT, obj::state), 0u);
    EXPECT_EQ(slot_get(WALKER, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(WALKER, obj::anim_delay), 0u);
  }
}

TEST_F(LobbingWalkerTest, NoShotAndNoThrowAnimationWhenThePoolIsFull) {
  walking(100).field(obj::anim_timer, 3);
  services().random = {0};
  services().free_slots = {NO_SLOT};
  frame();
  // One search from slot 63 with D0 15. When it fails, the walk animation and anim timer stay as
  // they were.
  EXPECT_EQ(calls_to(at::obj_find_free_slot_down), 1);
  EXPECT_EQ(calls().back().cpu.d[0] & 0xFFFF, 15u);
  EXPECT_EQ(calls().back().cpu.a[2] & 0xFFFFFF, slot::address(63));
  EXPECT_EQ(slot_get(WALKER, obj::anim_script), rom::LOBBING_WALKER_ANIM_WALK);
  EXPECT_EQ(slot_get(WALKER, obj::anim_timer), 3u);
}

// The knock-out window runs from 32 pixels left of the player to 1 left, inclusive. Level with or
// right of the player is safe, and only the state and hp change this frame.
TEST_F(LobbingWalkerTest, KnockedOutWithinThirtyTwoPixelsOnThePlayersLeft) {
  // walker x -> knocked out (state 2 then, hp 0, no points).
  struct Case {
    int x;
    bool out;
  } cases[] = {{PLAYER_X - 33, false}, {PLAYER_X - 32, true}, {PLAYER_X - 1, true},
               {PLAYER_X, false},      {PLAYER_X + 5, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    walking(c.x);
    frame();
    EXPECT_EQ(slot_get(WALKER, obj::state), c.out ? 2u : 1u);
    EXPECT_EQ(slot_get(WALKER, obj::hp), c.out ? 0u : 8u);
  }
  EXPECT_EQ(services().awards, std::vector<uint16_t>{});
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{}) << "the knock-out runs on the next frame";
}

TEST_F(LobbingWalkerTest, DestroyedWalkerScoresOnceAndJumpsInTheSameFrame) {
  for (uint32_t handler : {at::actor_lobbing_walker, at::actor_lobbing_walker_right}) {
    SCOPED_TRACE(handler);
    services().awards.clear();
    services().sounds.clear();
    // hp -1 destroys the walker; a nonzero y velocity is set to show the jump overwrites it.
    walking(100).hp(-1).vel(0x10000, 0x20000);
    frame(handler);
    EXPECT_EQ(services().awards, std::vector<uint16_t>{150});
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0403});
    EXPECT_EQ(slot_get(WALKER, obj::state), 3u);
    EXPECT_EQ(slot_get(WALKER, obj::hp), 0u);
    EXPECT_EQ(slot_get(WALKER, obj::flags), 0x03u);
    EXPECT_EQ(slot_get(WALKER, obj::events), 0u);
    EXPECT_EQ(slot_get(WALKER, obj::anim_script), rom::LOBBING_WALKER_ANIM_KNOCKED_OUT);
    EXPECT_EQ(slot_get(WALKER, obj::y_vel), 0xFFF86000u) << "-8.0 and the first fall step";
    EXPECT_EQ(slot_get(WALKER, obj::x_vel), 0x10000u);
    frame(handler);
    frame(handler);
    // 0xFFF86000 plus two more fall steps of 0x6000 each.
    EXPECT_EQ(slot_get(WALKER, obj::y_vel), 0xFFF92000u);
    EXPECT_EQ(services().awards.size(), 1u);
  }
  // Any state above 2 falls.
  walking(100).state(9).vel(0, 0);
  frame();
  // The 0x6000 fall step applies in any state above 2, here starting from a velocity of 0.
  EXPECT_EQ(slot_get(WALKER, obj::y_vel), 0x6000u);
  EXPECT_EQ(slot_get(WALKER, obj::state), 9u);
}

// Adds the accel field to the x velocity and clamps the result to ±1.0. 0xF000 + 0x800 = 0xF800
// stays, -0xF000 - 0x2000 = -0x11000 becomes -0x10000, and 0x20000 is clamped even with no
// acceleration.
TEST_F(LobbingWalkerTest, AccelerationIsClampedToOnePixelPerFrame) {
  // x_vel, accel -> x_vel after.
  struct Case {
    int32_t vel, accel, after;
  } cases[] = {{0x10000, 0, 0x10000},   {0x10000, 0x100, 0x10000},  {0xF000, 0x800, 0xF800},
               {-0x10000, -1, -0x10000}, {-0xF000, -0x2000, -0x10000}, {0x20000, 0, 0x10000}};
  for (const Case& c : cases) {
    walking(100).vel(c.vel, 0).field(walker::accel_82, static_cast<uint32_t>(c.accel));
    call_on(at::walker_accelerate, WALKER);
    EXPECT_EQ(slot_get_signed(WALKER, obj::x_vel), c.after) << c.vel << " + " << c.accel;
    // D0 is left holding the acceleration after the call.
    EXPECT_EQ(cpu().d[0], static_cast<uint32_t>(c.accel));
  }
}

// ---- Lobbed shot ------------------------------------------------------------------

class LobbedShotTest : public LobbingWalkerTest {};

// The timer counts down once per frame, set-up frame included, and the burst comes on the frame
// after it runs out: 72 gives 73 frames and 0 gives 1.
TEST_F(LobbedShotTest, FliesItsTimerThenBurstsOnTheNextFrame) {
  // timer at creation -> frames run until the burst.
  struct Case {
    uint16_t timer;
    int frames;
  } cases[] = {{72, 73}, {0, 1}, {1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    SlotBuilder(40).type(0x98).pos(200, 100).timer(c.timer);
    services().sounds.clear();
    clear_calls();
    // 100 is only a cap; the run stops when the slot is freed.
    HandlerRun r = run_handler(at::actor_lobbed_shot, 40, 100, ManagerRegs{.move = false});
    EXPECT_TRUE(r.freed);
    EXPECT_EQ(r.frames, c.frames);
    EXPECT_EQ(calls_to(at::obj_touch_player_box), c.frames - 1) << "no touch test on the burst frame";
    // The burst sound plays exactly once.
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0406});
  }
}

TEST_F(LobbedShotTest, SetUpAndArcThenBurstsOnTouch) {
  SlotBuilder(40).type(0x98).pos(200, 100).timer(72).vel(0x10000, -0x70000);
  run_handler(at::actor_lobbed_shot, 40, 2, ManagerRegs{.move = false});
  EXPECT_EQ(slot_get(40, obj::events), 0u);
  EXPECT_EQ(slot_get(40, obj::flags), 0x43u);
  EXPECT_EQ(slot_get(40, obj::anim_script), rom::LOBBED_SHOT_ANIM);
  EXPECT_EQ(slot_get(40, obj::box_w), 8u);
  EXPECT_EQ(slot_get(40, obj::box_h), 16u);
  EXPECT_EQ(slot_get(40, obj::hp), 8u);
  // Two frames counted 72 down to 70, and each added 0x3300 to the y velocity.
  EXPECT_EQ(slot_get(40, obj::timer), 70u);
  EXPECT_EQ(slot_get(40, obj::y_vel), static_cast<uint32_t>(-0x70000 + 2 * 0x3300));
  // Negative hit points do not end the shot.
  SlotBuilder(40, SlotBuilder::keep).hp(-5);
  run_handler(at::actor_lobbed_shot, 40, 1, ManagerRegs{.move = false});
  EXPECT_EQ(slot_get(40, obj::type), 0x98u) << "hit points are never tested";
  // A touch ends the shot in that same frame.
  touching = true;
  HandlerRun r = run_handler(at::actor_lobbed_shot, 40, 1, ManagerRegs{.move = false});
  EXPECT_TRUE(r.freed);
}

TEST_F(LobbedShotTest, BurstScattersUpToFivePiecesRightOfAndBelowTheShot) {
  SlotBuilder(40).type(0x98).state(1).pos(200, 100).timer(0);
  // Each piece sits r & 31 right and (r >> 5) & 31 below the shot: $001F gives +31 x, $03E0 gives
  // +31 y, and $0421 gives +1 each.
  services().random = {0x0000, 0x001F, 0x03E0, 0xFFFF, 0x0421};
  run_handler(at::actor_lobbed_shot, 40, 1, ManagerRegs{.move = false});
  struct Piece {
    int slot, x, y;
  } want[] = {{63, 200, 100}, {62, 231, 100}, {61, 200, 131}, {60, 231, 131}, {59, 201, 101}};
  for (const Piece& p : want) {
    EXPECT_EQ(slot_get(p.slot, obj::type), 0x99u) << p.slot;
    EXPECT_EQ(slot_x(p.slot), p.x) << p.slot;
    EXPECT_EQ(slot_y(p.slot), p.y) << p.slot;
    EXPECT_EQ(slot_get(p.slot, obj::state), 0u);
    EXPECT_EQ(slot_get(p.slot, obj::x_vel), 0u);
  }
  // The shot is freed in the same frame as its burst.
  EXPECT_EQ(slot_get(40, obj::type), 0u);
  EXPECT_EQ(calls_to(at::obj_find_free_slot_down), 5);
  std::vector<uint32_t> counts;
  for (const StubCall& c : calls()) {
    if (c.address != at::obj_find_free_slot_down) continue;
    // D3 counts 4 down to 0 across the five searches.
    counts.push_back(c.cpu.d[3]);
    EXPECT_EQ(c.cpu.d[0] & 0xFFFF, 30u);
    EXPECT_EQ(c.cpu.a[2] & 0xFFFFFF, slot::address(63));
  }
  EXPECT_EQ(counts, (std::vector<uint32_t>{4, 3, 2, 1, 0}));
}

// The shot is freed whether the pool fails at the first search or after two pieces.
TEST_F(LobbedShotTest, AFullPoolCutsTheBurstShortAndTheShotIsStillFreed) {
  // free slots answered -> pieces made.
  struct Case {
    std::deque<int> answers;
    int pieces;
  } cases[] = {{{NO_SLOT}, 0}, {{63, 50, NO_SLOT}, 2}};
  for (const Case& c : cases) {
    // Empties slots 34 to 63 so only this case's pieces are counted.
    for (int s = 34; s < 64; ++s) ram_w16(slot::address(s), 0);
    SlotBuilder(40).type(0x98).state(1).pos(200, 100).timer(0);
    services().free_slots = c.answers;
    HandlerRun r = run_handler(at::actor_lobbed_shot, 40, 1, ManagerRegs{.move = false});
    EXPECT_TRUE(r.freed);
    int made = 0;
    for (int s = 33; s < 64; ++s) made += slot_get(s, obj::type) == 0x99u;
    EXPECT_EQ(made, c.pieces);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
