// The type-368 follower through its handler and state table: the start, the
// gathering with its sparkles and jump, and the three chases with their
// accelerations toward the target and their trail. Slot searches, random
// points and effect makers are the object system's real routines.
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int FOLLOWER = 8;        // $FFC400
constexpr int FIRST_EFFECT = 9;    // the search starts at $FFC480
constexpr int LAST_SEARCHED = 47;  // and stops below $FFD800
constexpr uint32_t GATHER_ANIM = 0x060000;
constexpr uint32_t TRAIL_ANIM = 0x060100;

enum State : uint16_t { START, GATHER, DRIFT, FAST, LEVEL };

class FollowerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::scene_follower_run, scene_follower_run},
              {at::scene_follower_start, scene_follower_start},
              {at::scene_follower_gather, scene_follower_gather},
              {at::scene_follower_drift_chase, scene_follower_drift_chase},
              {at::scene_follower_fast_chase, scene_follower_fast_chase},
              {at::scene_follower_level_chase, scene_follower_level_chase},
              {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
              {at::obj_return_carry_set, obj_return_carry_set},
              {at::obj_return_carry_clear, obj_return_carry_clear},
              {at::obj_random_point_near_actor, obj_random_point_near_actor},
              {at::obj_random_offset, obj_random_offset},
              {at::obj_random_offset_y, obj_random_offset_y},
              {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
              {at::obj_make_effect, obj_make_effect}});
    image().state_table(rom::FOLLOWER_STATE_TABLE,
                        {at::scene_follower_start, at::scene_follower_gather, at::scene_follower_drift_chase,
                         at::scene_follower_fast_chase, at::scene_follower_level_chase});
    image().longs(rom::FOLLOWER_GATHER_RECORD, {0, 0, GATHER_ANIM}).word(rom::FOLLOWER_GATHER_RECORD + 12, 12);
    image().longs(rom::FOLLOWER_TRAIL_RECORD, {0, 0, TRAIL_ANIM}).word(rom::FOLLOWER_TRAIL_RECORD + 12, 20);
    install();
  }
  HandlerRun frame(int frames = 1) {
    HandlerRun r;
    for (int f = 0; f < frames; ++f) r = run_handler(at::scene_follower_run, FOLLOWER, 1, ManagerRegs{.move = false});
    return r;
  }
  static uint32_t px(int32_t pixels) { return static_cast<uint32_t>(pixels) << 16; }
  static void fill_effect_slots() {
    for (int n = FIRST_EFFECT; n <= LAST_SEARCHED; ++n) SlotBuilder(n).type(85);
  }
  static int effects_with(uint32_t anim) {
    int n = 0;
    for (int s = FIRST_EFFECT; s < 64; ++s) n += slot_get(s, obj::type) == 85 && slot_get(s, obj::anim_script) == anim;
    return n;
  }
};

TEST_F(FollowerTest, StartHidesTheFollowerClearsTheDriftAndSetsTheGathering) {
  SlotBuilder(FOLLOWER).type(368).field(follower::drift_x, 5).field(follower::drift_y, 6);
  frame();
  EXPECT_EQ(slot_get(FOLLOWER, obj::events), 0u);
  EXPECT_EQ(slot_get(FOLLOWER, obj::flags), 3u);
  EXPECT_EQ(slot_get(FOLLOWER, obj::hidden), 1u);
  EXPECT_EQ(slot_get(FOLLOWER, follower::drift_x), 0u);
  EXPECT_EQ(slot_get(FOLLOWER, follower::drift_y), 0u);
  EXPECT_EQ(slot_get(FOLLOWER, obj::timer), 30u);
  EXPECT_EQ(slot_get(FOLLOWER, obj::state), static_cast<uint32_t>(GATHER));
}

// 31 calls with a sparkle each (rising, within the follower's box of
// -31..+32 by -7..+8 pixels); the 31st takes the position as the target and
// jumps 32 pixels right and 16 up.
TEST_F(FollowerTest, GatheringSparklesForThirtyOneFramesThenJumps) {
  SlotBuilder(FOLLOWER).type(368).state(GATHER).timer(30).pos(100, 80).field(obj::hidden, 1);
  for (int f = 0; f < 30; ++f) {
    ram_w16(ram::random_value, static_cast<uint32_t>(0x1357 * (f + 1)));
    frame();
  }
  EXPECT_EQ(slot_get(FOLLOWER, obj::state), static_cast<uint32_t>(GATHER));
  EXPECT_EQ(effects_with(GATHER_ANIM), 30);
  for (int s = FIRST_EFFECT; s < FIRST_EFFECT + 30; ++s) {
    const int32_t dx = slot_get_signed(s, obj::x) / 65536 - 100, dy = slot_get_signed(s, obj::y) / 65536 - 80;
    EXPECT_TRUE(dx >= -31 && dx <= 32 && dy >= -7 && dy <= 8) << s << ": " << dx << "," << dy;
    EXPECT_EQ(slot_get(s, obj::y_vel), 0xFFFF6000u);
    EXPECT_EQ(slot_get(s, obj::x_vel), 0u);
  }
  frame();
  EXPECT_EQ(slot_get(FOLLOWER, obj::state), static_cast<uint32_t>(DRIFT));
  EXPECT_EQ(slot_get(FOLLOWER, follower::target_x), px(100));
  EXPECT_EQ(slot_get(FOLLOWER, follower::target_y), px(80));
  EXPECT_EQ(slot_get(FOLLOWER, obj::x), px(132));
  EXPECT_EQ(slot_get(FOLLOWER, obj::y), px(64));
  EXPECT_EQ(slot_get(FOLLOWER, obj::hidden), 1u);
}

// With every searched slot taken the sparkle is skipped and the slot at
// $FFD800 is never used; the timer still counts.
TEST_F(FollowerTest, NoFreeSlotSkipsTheEffectsButNotTheMovement) {
  fill_effect_slots();
  SlotBuilder(FOLLOWER).type(368).state(GATHER).timer(0).pos(100, 80);
  frame();
  EXPECT_EQ(slot_get(FOLLOWER, obj::state), static_cast<uint32_t>(DRIFT));
  EXPECT_EQ(slot_get(48, obj::type), 0u);
  SlotBuilder(FOLLOWER).type(368).state(FAST).pos(100, 80).field(follower::target_x, px(200));
  frame();
  EXPECT_EQ(slot_get(FOLLOWER, obj::x_vel), 0x28000u);
  EXPECT_EQ(slot_get(48, obj::type), 0u);
}

// Each chase turns its acceleration toward the target on each axis (equal
// counts as below-or-equal: positive), adds it to the velocity and leaves one
// trail effect at its own position.
TEST_F(FollowerTest, ChasesAccelerateTowardTheTarget) {
  struct Row {
    State state;
    int32_t target_dx, target_dy;  // target minus position, in 16.16
    int32_t x_accel, y_accel;
  };
  const Row table[] = {
      {DRIFT, 1, 1, 0x18000, 0x7800},       {DRIFT, -1, -1, -0x18000, -0x7800},
      {FAST, 0, 0, 0x28000, 0x11000},       {FAST, -0x10000, 5, -0x28000, 0x11000},
      {LEVEL, 3, -0x200000, 0x32000, 0x1800},  // the y target is the player's: always equal
      {LEVEL, -3, 0x200000, -0x32000, 0x1800},
  };
  for (const Row& r : table) {
    SCOPED_TRACE(r.state * 100 + r.target_dx);
    for (int s = FIRST_EFFECT; s < 64; ++s) SlotBuilder(s).type(0);
    ram_w32(ram::player_y, px(90));
    SlotBuilder(FOLLOWER).type(368).state(r.state).pos(100, 80).vel(0x1000, -0x1000)
        .field(follower::target_x, px(100) + static_cast<uint32_t>(r.target_dx))
        .field(follower::target_y, px(80) + static_cast<uint32_t>(r.target_dy));
    frame();
    EXPECT_EQ(slot_get(FOLLOWER, obj::state), static_cast<uint32_t>(r.state));
    EXPECT_EQ(slot_get_signed(FOLLOWER, obj::x_vel), 0x1000 + r.x_accel);
    EXPECT_EQ(slot_get_signed(FOLLOWER, obj::y_vel), -0x1000 + r.y_accel);
    const uint32_t y = r.state == LEVEL ? px(90) : px(80);
    EXPECT_EQ(slot_get(FOLLOWER, obj::y), y);
    EXPECT_EQ(slot_get(FIRST_EFFECT, obj::type), 85u);
    EXPECT_EQ(slot_get(FIRST_EFFECT, obj::x), px(100));
    EXPECT_EQ(slot_get(FIRST_EFFECT, obj::y), y);
    EXPECT_EQ(slot_get(FIRST_EFFECT, obj::y_vel), 0xFFFFC000u);
    EXPECT_EQ(slot_get(FIRST_EFFECT, obj::anim_script), TRAIL_ANIM);
    EXPECT_EQ(effects_with(TRAIL_ANIM), 1);
  }
}

// The drifting chase moves the target by the drift before it compares, so a
// drift across the follower turns the acceleration in the same frame.
TEST_F(FollowerTest, DriftMovesTheTargetBeforeTheCompare) {
  SlotBuilder(FOLLOWER).type(368).state(DRIFT).pos(100, 80)
      .field(follower::target_x, px(99)).field(follower::target_y, px(81))
      .field(follower::drift_x, px(2)).field(follower::drift_y, static_cast<uint32_t>(-px(2)));
  frame();
  EXPECT_EQ(slot_get(FOLLOWER, follower::target_x), px(101));
  EXPECT_EQ(slot_get(FOLLOWER, follower::target_y), px(79));
  EXPECT_EQ(slot_get_signed(FOLLOWER, obj::x_vel), 0x18000);
  EXPECT_EQ(slot_get_signed(FOLLOWER, obj::y_vel), -0x7800);
}

}  // namespace VXM_TEST_FILE
}  // namespace
