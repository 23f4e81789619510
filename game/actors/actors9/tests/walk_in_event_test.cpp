// The walk-in event: its set-up and takeover, the stop near the object and
// the beeping count-down.
#include "bomb_thrower_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace bomb_fixture;

// The slot the walk-in handler runs on in every test; run() hands it to run_handler together with
// the frame count.
constexpr int EVENT = 14;

class WalkInEventTest : public BombThrowerTest {
 protected:
  void SetUp() override {
    // States 3 to 9 all point at actor_return_d, so the count-down test can see the advance to
    // state 3 without any further handler taking over.
    BombThrowerTest::SetUp();
    // States 0 and 1 inside the handler, 2 the beeping count-down.
    image().state_table(rom::WALK_IN_STATES, {0x034CBC, 0x034CFA, at::actor_count_down_beeping, at::actor_return_d,
                                              at::actor_return_d, at::actor_return_d, at::actor_return_d,
                                              at::actor_return_d, at::actor_return_d, at::actor_return_d});
  }
  HandlerRun run(int frames = 1) { return run_handler(at::actor_walk_in_event, EVENT, frames); }
};

// The set-up rebuilds the slot, takes the player onto the line y 1152 and
// watches on the same frame: a player already past x 391 stops at once.
TEST_F(WalkInEventTest, SetUpRebuildsTheObjectTakesThePlayerAndWatchesAtOnce) {
  struct Case {
    int16_t player_x;
    bool stops;
  };
  // The cases straddle the stop: x 391 still watches, while 392 stops on the set-up frame itself.
  for (Case c : {Case{100, false}, Case{391, false}, Case{392, true}}) {
    SCOPED_TRACE(c.player_x);
    // Type, position, hp, timer and flash start at unrelated values so each field the set-up
    // writes shows in the checks; timer 33 survives when no stop happens.
    SlotBuilder(EVENT).type(500).pos(20, 30).hp(5).timer(33).field(obj::hit_flash, 9);
    ram_w32(ram::player_x, fx(c.player_x));
    // The fraction 0x7000 under y 900 must come through the move onto y 1152 unchanged.
    ram_w32(ram::player_y, fx(900) | 0x7000);
    ram_w16(ram::player_state, 0);
    // Cleared per case so calls_at counts only this run's take-player call.
    clear_calls();
    run();
    EXPECT_EQ(slot_get(EVENT, obj::type), 371u);
    EXPECT_EQ(slot_get(EVENT, obj::x), fx(448));
    EXPECT_EQ(slot_get(EVENT, obj::y), fx(1152));
    EXPECT_EQ(slot_get(EVENT, obj::anim_script), rom::WALK_IN_OBJECT_ANIM);
    EXPECT_EQ(slot_get(EVENT, obj::events), 0u);
    EXPECT_EQ(slot_get(EVENT, obj::flags), 0x11u);
    EXPECT_EQ(slot_get(EVENT, obj::box_w), 8u);
    EXPECT_EQ(slot_get(EVENT, obj::box_h), 24u);
    EXPECT_EQ(slot_get(EVENT, obj::priority), 0xFFu);
    EXPECT_EQ(calls_at(at::actor_take_player_walking).size(), 1u);
    EXPECT_EQ(ram16(ram::player_state), 30u);
    EXPECT_EQ(ram32(ram::player_y), fx(1152) | 0x7000) << "the y fraction is kept";
    EXPECT_EQ(ram32(ram::player_x), fx(c.player_x)) << "x is not moved";
    if (c.stops) {
      EXPECT_EQ(slot_get(EVENT, obj::state), 2u);
      EXPECT_EQ(slot_get(EVENT, obj::timer), 160u);
      EXPECT_EQ(ram32(ram::player_x_vel), 0u);
      EXPECT_EQ(ram32(ram::player_anim + 4), rom::PLAYER_ANIM_STOPPED);
    } else {
      EXPECT_EQ(slot_get(EVENT, obj::state), 1u);
      EXPECT_EQ(slot_get(EVENT, obj::timer), 33u);
      EXPECT_EQ(ram32(ram::player_anim + 4), rom::PLAYER_ANIM_WALK_IN);
    }
  }
}

TEST_F(WalkInEventTest, WatchKeepsTheObjectUnhurtUntilThePlayerComesWithin57Pixels) {
  // The hp, damage and flash start non-zero so the watch frames can be seen zeroing them.
  SlotBuilder(EVENT).type(371).state(1).pos(448, 1152).hp(-3).field(obj::damage, 0xFFF0).field(obj::hit_flash, 32);
  ram_w32(ram::player_x_vel, 0x00028000);
  ram_w32(ram::player_anim, 0x00020003);
  // From 448 the player is 60 down to 57 pixels away across these frames and the object keeps
  // watching; at x 392, 56 pixels away, it stops.
  for (int16_t x = 388; x <= 391; ++x) {
    ram_w16(ram::player_x, static_cast<uint16_t>(x));
    run();
    ASSERT_EQ(slot_get(EVENT, obj::state), 1u) << x;
  }
  EXPECT_EQ(slot_get(EVENT, obj::hp), 0u);
  EXPECT_EQ(slot_get(EVENT, obj::damage), 0u);
  EXPECT_EQ(slot_get(EVENT, obj::hit_flash), 0u);
  ram_w16(ram::player_x, 392);
  run();
  EXPECT_EQ(slot_get(EVENT, obj::state), 2u);
  EXPECT_EQ(ram32(ram::player_x_vel), 0u);
  // The stop clears the high word of the player's animation word (0x00020003 becomes 0x00000003)
  // and keeps the low word.
  EXPECT_EQ(ram32(ram::player_anim), 0x00000003u);
  EXPECT_EQ(ram32(ram::player_anim + 4), rom::PLAYER_ANIM_STOPPED);
  EXPECT_EQ(ram16(ram::player_state), 0u) << "the player is not given back here";
}

// 11 beeps (on 160, 144, ..., 16, 0), the state advancing on the 161st frame.
TEST_F(WalkInEventTest, CountDownBeepsEverySixteenFramesAndAdvancesOnItsLast) {
  SlotBuilder(EVENT).type(371).state(2).pos(448, 1152).timer(160);
  std::vector<int> beeps;
  int advanced = -1;
  // The loop ends on the first frame state 3 is seen; 170 only caps a run that never advances.
  for (int f = 1; f <= 170 && advanced < 0; ++f) {
    // Any frame on which the sound list grew counts as a beep.
    const size_t before = services().sounds.size();
    run();
    if (services().sounds.size() > before) beeps.push_back(f);
    if (slot_get(EVENT, obj::state) == 3) advanced = f;
  }
  EXPECT_EQ(beeps, (std::vector<int>{1, 17, 33, 49, 65, 81, 97, 113, 129, 145, 161}));
  EXPECT_EQ(advanced, 161);
  for (uint16_t s : services().sounds) EXPECT_EQ(s, 0x004Fu);
}

}  // namespace VXM_TEST_FILE
}  // namespace
