// Pickup items: set-up, sparkles, the touch and what each item grants, the
// touch-only entries and the score item's flip; the state-27 trigger.
#include "actors1_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot index every item is built in.
constexpr int ITEM = 10;

class PickupsTest : public Actors1Test {
 protected:
  // hud_add_life is stubbed without a body, so the life item's effect shows only as a counted
  // call.
  void SetUp() override {
    Actors1Test::SetUp();
    stub(at::hud_add_life);
    use(SVC_SOUND | SVC_SLOT_CLEARS | SVC_FREE_SLOTS | SVC_POINTS);
    ram_w16(ram::frame_counter, 1);  // odd: no sparkle unless a test asks
  }
  // Rebuilds the item at (160, 120) each time; state 0 means it has not been set up yet.
  void item(uint32_t state = 0) { SlotBuilder(ITEM).type(200).state(state).pos(160, 120); }
  HandlerRun run(uint32_t entry) { return run_handler(entry, ITEM); }
};

TEST_F(PickupsTest, HealthItemsRefillUpToSixtyThreeAndAlwaysConsumeTheItem) {
  // State 0 runs the set-up and the body first; a touch-only entry after its
  // set-up (state 1) goes from its own touch test straight to the collect.
  struct Case { uint32_t entry; uint32_t state; int16_t hp; int16_t after; } cases[] = {
      {at::actor_hp8_item, 0, 60, 63}, {at::actor_hp8_item, 0, 55, 63}, {at::actor_hp8_item, 0, 40, 48},
      {at::actor_hp8_item, 0, 0, 8},   {at::actor_hp32_item, 0, 63, 63}, {at::actor_hp32_item, 0, 20, 52},
      {at::actor_hp32_item_touch, 0, 31, 63}, {at::actor_branch_on_player_touch, 0, 10, 18},
      {at::actor_hp32_item_touch, 1, 0, 32},  {at::actor_hp32_item_touch, 1, 40, 63},
      {at::actor_branch_on_player_touch, 1, 0, 8}, {at::actor_branch_on_player_touch, 1, 57, 63},
  };
  // The fixture's touching flag makes the touch test report contact for every case.
  touching = true;
  for (const Case& c : cases) {
    // Cleared per case so each one must request exactly one sound.
    services().sounds.clear();
    item(c.state);
    ram_w16(ram::player_hp, static_cast<uint16_t>(c.hp));
    HandlerRun r = run(c.entry);
    EXPECT_TRUE(r.freed);
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::player_hp)), c.after) << c.hp << " state " << c.state;
    // Each collect requests sound 0x0490 once.
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0490}));
  }
}

TEST_F(PickupsTest, SetUpRunsOnIntoTheBodyAndTheItemWaitsUntouched) {
  // The extra-life item's touch-only entry sets the item up too when it finds state 0.
  for (uint32_t entry : {at::actor_hp8_item, at::actor_hp32_item, at::actor_life_item, at::actor_life_item_touch,
                         at::actor_score_item}) {
    item();
    // Bit 6 is preset to show set-up only adds bits 0 and 1: 0x40 → 0x43.
    slot_put(ITEM, obj::flags, 0x40);
    HandlerRun r = run(entry);
    EXPECT_FALSE(r.freed);
    EXPECT_EQ(slot_get(ITEM, obj::state), 1u);
    EXPECT_EQ(slot_get(ITEM, obj::flags), 0x43u) << "bits 0 and 1 set, others kept";
    EXPECT_EQ(slot_get(ITEM, obj::priority), 0xFFu);
  }
  // Calls are not cleared in the loop, so five entries give exactly five touch tests.
  EXPECT_EQ(calls_to(at::obj_touch_player), 5) << "each first run tests the touch";
  // The last entry run was the score item, which leaves its own animation script.
  EXPECT_EQ(slot_get(ITEM, obj::anim_script), rom::SCORE_ITEM_ANIMATION);
}

TEST_F(PickupsTest, DeadPlayerCollectsNothing) {
  touching = true;
  // 0xFFFF is -1 as a signed word.
  ram_w16(ram::player_hp, 0xFFFF);
  for (uint32_t entry : {at::actor_hp8_item, at::actor_hp32_item, at::actor_branch_on_player_touch,
                         at::actor_hp32_item_touch}) {
    item(1);
    EXPECT_FALSE(run(entry).freed);
  }
  // No touch test runs at all, so the hp check comes first and short-circuits it.
  EXPECT_EQ(calls_to(at::obj_touch_player), 0) << "health items test player_hp first";
  EXPECT_TRUE(services().sounds.empty());
}

TEST_F(PickupsTest, SparkleOnEvenFramesAroundTheItem) {
  // random_value -> sparkle offset: x = (R & 15) - 8, y = -((R ror 5) & 7).
  struct Case { uint16_t r; int dx; int dy; } cases[] = {
      {0x0000, -8, 0}, {0x000F, 7, 0}, {0x00E0, -8, -7}, {0x0025, -3, -1}};
  for (const Case& c : cases) {
    ram_w16(ram::frame_counter, 2);
    ram_w16(ram::random_value, c.r);
    // The free-slot service hands out slot 60, prefilled with type 77 and hp 5 so the clear before
    // reuse shows.
    services().free_slots = {60};
    SlotBuilder(60).type(77).hp(5);
    item(1);
    run(at::actor_hp8_item);
    // The sparkle is type 10 at the item's position plus the offset.
    EXPECT_EQ(slot_get(60, obj::type), 10u);
    EXPECT_EQ(slot_x(60), 160 + c.dx) << c.r;
    EXPECT_EQ(slot_y(60), 120 + c.dy) << c.r;
    EXPECT_EQ(slot_get(60, obj::hp), 0u) << "slot cleared first";
  }
}

TEST_F(PickupsTest, NoSparkleOnOddFramesOrWithoutAFreeSlotButTheTouchStillRuns) {
  touching = true;
  ram_w16(ram::player_hp, 10);
  ram_w16(ram::frame_counter, 2);
  // The free-slot search fails, yet the touch test and collect still run.
  services().free_slots = {NO_SLOT};
  item(1);
  EXPECT_TRUE(run(at::actor_life_item).freed) << "collected in the same run";
  EXPECT_EQ(calls_to(at::hud_add_life), 1);
  // Only the item's own slot is cleared; no sparkle slot was taken.
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(ITEM)}));
  ram_w16(ram::frame_counter, 3);
  item(1);
  touching = false;
  run(at::actor_hp8_item);
  // Calls are kept across both runs: the even-frame run searched once and the odd-frame run did
  // not.
  EXPECT_EQ(calls_to(at::obj_find_free_slot_high), 1) << "odd frame: no search";
}

TEST_F(PickupsTest, TouchOnlyEntriesRunOnlyTheTouchTestAfterSetUp) {
  ram_w16(ram::frame_counter, 2);
  ram_w16(ram::player_hp, 10);
  // Items already in state 1 on an even frame, untouched: the touch-only entries skip the sparkle
  // search.
  for (uint32_t entry : {at::actor_branch_on_player_touch, at::actor_hp32_item_touch, at::actor_life_item_touch}) {
    item(1);
    run(entry);
  }
  EXPECT_EQ(calls_to(at::obj_find_free_slot_high), 0) << "no sparkles after the first run";
  EXPECT_EQ(calls_to(at::obj_touch_player), 3);
  touching = true;
  item(1);
  // The life item's touch-only entry collects with the same sound as the others.
  EXPECT_TRUE(run(at::actor_life_item_touch).freed);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0490}));
}

TEST_F(PickupsTest, ScoreItemSoundDependsOnTheEntryAndAddsFiveHundred) {
  touching = true;
  // The normal entry requests 0x0490 in both states; the touch-only entry requests 0x0455 only
  // once set up, and 0x0490 when it finds state 0.
  struct Case { uint32_t entry; uint32_t state; uint16_t sound; } cases[] = {
      {at::actor_score_item, 1, 0x0490}, {at::actor_score_item_touch, 1, 0x0455},
      {at::actor_score_item, 0, 0x0490}, {at::actor_score_item_touch, 0, 0x0490}};
  for (const Case& c : cases) {
    services().sounds.clear();
    services().scores.clear();
    item(c.state);
    EXPECT_TRUE(run(c.entry).freed);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{c.sound}));
    // Each collect passes 0x500 to the points service exactly once.
    EXPECT_EQ(services().scores, (std::vector<uint32_t>{0x500}));
  }
  // Untouched, the touch-only entry only flips: no sound, no score, no release.
  touching = false;
  services().sounds.clear();
  services().scores.clear();
  item(1);
  EXPECT_FALSE(run(at::actor_score_item_touch).freed);
  EXPECT_TRUE(services().sounds.empty());
  EXPECT_TRUE(services().scores.empty());
  // Type still 200 shows the slot was not released.
  EXPECT_EQ(slot_get(ITEM, obj::type), 200u);
}

TEST_F(PickupsTest, ScoreItemFlipsEveryEightRuns) {
  item();
  // A nonzero anim_timer shows when a flip resets it to 0.
  slot_put(ITEM, obj::anim_timer, 5);
  run(at::actor_score_item);  // set-up, then timer 1
  EXPECT_EQ(slot_get(ITEM, obj::timer), 1u);
  EXPECT_EQ(slot_get(ITEM, obj::anim_timer), 0u);
  // Timer after the run -> facing, script, anim_timer reset.
  for (int run_no = 2; run_no <= 17; ++run_no) {
    slot_put(ITEM, obj::anim_timer, 5);
    run(at::actor_score_item);
    uint32_t t = slot_get(ITEM, obj::timer);
    // The timer counts up once per run and wraps at 16, so run 16 reads 0 and run 17 reads 1.
    EXPECT_EQ(t, static_cast<uint32_t>(run_no & 15));
    // Timer 8 flips to facing 1 with the flipped script, timer 0 flips back; every other value
    // leaves the seeded anim_timer of 5.
    if (t == 8) {
      EXPECT_EQ(slot_get(ITEM, obj::facing), 1u);
      EXPECT_EQ(slot_get(ITEM, obj::anim_script), rom::SCORE_ITEM_FLIPPED_ANIMATION);
      EXPECT_EQ(slot_get(ITEM, obj::anim_timer), 0u);
    } else if (t == 0) {
      EXPECT_EQ(slot_get(ITEM, obj::facing), 0u);
      EXPECT_EQ(slot_get(ITEM, obj::anim_script), rom::SCORE_ITEM_ANIMATION);
      EXPECT_EQ(slot_get(ITEM, obj::anim_timer), 0u);
    } else {
      EXPECT_EQ(slot_get(ITEM, obj::anim_timer), 5u) << "no flip at timer " << t;
    }
  }
}

TEST_F(PickupsTest, State27TriggerHandsThePlayerOverThenFreesAndSounds) {
  SlotBuilder(ITEM).type(201).pos(10, 10);
  // Player state 12 with a second word of 5; untouched, the first run only sets the animation and
  // leaves both.
  ram_w16(ram::player_state, 12);
  ram_w16(ram::player_state + 2, 5);
  EXPECT_FALSE(run(at::actor_player_state27_trigger).freed);
  EXPECT_EQ(slot_get(ITEM, obj::anim_script), rom::STATE27_TRIGGER_ANIMATION);
  EXPECT_EQ(ram16(ram::player_state), 12u);
  touching = true;
  // On touch the player state becomes 27, its second word 0, and the trigger is freed with one
  // sound.
  EXPECT_TRUE(run(at::actor_player_state27_trigger).freed);
  EXPECT_EQ(ram16(ram::player_state), 27u);
  EXPECT_EQ(ram16(ram::player_state + 2), 0u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0490}));
  std::vector<uint32_t> order = call_addresses();
  // Index of an address's first call in the recorded order.
  auto pos = [&](uint32_t a) { return std::find(order.begin(), order.end(), a) - order.begin(); };
  EXPECT_LT(pos(at::obj_clear_slot_a1), pos(at::snd_request)) << "cleared before the sound";
}

}  // namespace VXM_TEST_FILE
}  // namespace
