// The player capture trigger: waiting on the player's x, the capture, the
// 48 shaking runs with their type-54 objects, the hand-over and idling.
#include "actors1_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int TRIGGER = 12;

class CaptureTest : public Actors1Test {
 protected:
  void SetUp() override {
    Actors1Test::SetUp();
    use(SVC_SOUND | SVC_SLOT_CLEARS | SVC_FREE_SLOTS);
    // The player has a state, an hp and a hidden flag, so the capture can be shown to change only
    // its type and hidden words.
    SlotBuilder(0).type(1).state(6).pos(100, 300).hp(40).field(obj::hidden, 1);
    // The trigger stands at x 200, the x the player must reach; set-up clears its flags 0x13 to 0.
    SlotBuilder(TRIGGER).type(70).pos(200, 150).flags(0x13);
  }
  HandlerRun run(int frames = 1) { return run_handler(at::actor_player_capture, TRIGGER, frames); }
};

TEST_F(CaptureTest, WaitsUntilThePlayerReachesItsXWhateverTheHeight) {
  // A trigger still waiting after its first run is tested again on the next
  // run (state 1, without a second set-up) with the player at `then_x`.
  struct Case { int16_t player_x; bool captured; int16_t then_x; bool then_captured; } cases[] = {
      {199, false, 200, true}, {200, true, 0, true}, {-5, false, 199, false}, {900, true, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_x);
    SlotBuilder(0).type(1).state(6).pos(100, 300);
    SlotBuilder(TRIGGER).type(70).pos(200, 150).flags(0x13);
    // The x is written as a pixel in the high word with a zero fraction.
    slot_put(0, obj::x, static_cast<uint32_t>(c.player_x) << 16);
    run();
    EXPECT_EQ(slot_get(TRIGGER, obj::state), c.captured ? 2u : 1u);
    EXPECT_EQ(slot_get(TRIGGER, obj::frame), 138u);
    EXPECT_EQ(slot_get(TRIGGER, obj::flags), 0u);
    EXPECT_EQ(slot_get(0, obj::type), c.captured ? 0u : 1u);
    if (c.captured) continue;
    // The frame is overwritten with 0x55 so that a second set-up, which would write 138 again,
    // would show.
    slot_put(TRIGGER, obj::frame, 0x55);
    slot_put(0, obj::x, static_cast<uint32_t>(c.then_x) << 16);
    services().sounds.clear();
    run();
    EXPECT_EQ(slot_get(TRIGGER, obj::state), c.then_captured ? 2u : 1u);
    EXPECT_EQ(slot_get(TRIGGER, obj::frame), 0x55u) << "no second set-up";
    EXPECT_EQ(slot_get(0, obj::type), c.then_captured ? 0u : 1u);
    // Sound 0x0470 plays only on the run that catches the player.
    EXPECT_EQ(services().sounds, c.then_captured ? std::vector<uint16_t>{0x0470} : std::vector<uint16_t>{});
  }
}

TEST_F(CaptureTest, CaptureTakesThePlayerOutAndPutsTypeFiftyThreeInSlotFour) {
  // Slot 4 already holds another object, and the capture overwrites it: type 53 at the trigger's
  // position with hp 0.
  SlotBuilder(4).type(9).hp(77);
  slot_put(0, obj::x, 250u << 16);
  run();
  EXPECT_EQ(ram16(ram::flash_timer), 7u);
  EXPECT_EQ(slot_get(4, obj::type), 53u);
  EXPECT_EQ(slot_x(4), 200);
  EXPECT_EQ(slot_y(4), 150);
  EXPECT_EQ(slot_get(4, obj::hp), 0u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0470}));
  EXPECT_EQ(slot_get(TRIGGER, obj::timer), 48u);
  EXPECT_EQ(slot_get(0, obj::type), 0u);
  EXPECT_EQ(slot_get(0, obj::hidden), 0u);
  EXPECT_EQ(slot_get(0, obj::state), 6u) << "the rest of the player slot stays";
  EXPECT_EQ(slot_get(0, obj::hp), 40u);
}

TEST_F(CaptureTest, ShakesFortyEightRunsWithTypeFiftyFourOnFramesTwoModFour) {
  slot_put(0, obj::x, 250u << 16);
  run();
  int made = 0;
  // Each run lowers the timer by one and sets the shake amplitude to 8. When n & 3 is 2 it also
  // makes a type-54 object 32 pixels right of the trigger, at 232. That happens for n = 2, 6, ...,
  // 46, which is 12 objects, placed in the free slots 33 to 47 in turn.
  for (int n = 1; n <= 48; ++n) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(n));
    ram_w16(ram::shake_a_amplitude, 0);
    services().free_slots = {33 + (made % 15)};
    run();
    EXPECT_EQ(slot_get(TRIGGER, obj::timer), static_cast<uint32_t>(48 - n));
    EXPECT_EQ(ram16(ram::shake_a_amplitude), 8u);
    if ((n & 3) == 2) {
      int s = 33 + (made % 15);
      EXPECT_EQ(slot_get(s, obj::type), 54u);
      EXPECT_EQ(slot_x(s), 232);
      EXPECT_EQ(slot_y(s), 150);
      ++made;
    }
  }
  EXPECT_EQ(made, 12);
  // The run whose decrement gives -1: no shake write, no object, hand-over.
  ram_w16(ram::frame_counter, 2);
  ram_w16(ram::shake_a_amplitude, 0);
  size_t searches = calls().size();
  run();
  EXPECT_EQ(slot_get(TRIGGER, obj::state), 3u);
  EXPECT_EQ(slot_get(3, obj::state), 11u);
  EXPECT_EQ(ram16(ram::shake_a_amplitude), 0u);
  EXPECT_EQ(calls().size(), searches);
  RamSnapshot before = ram_snapshot();
  run(5);
  // After the hand-over, five more runs change nothing outside $FFFC00 to $FFFFFF.
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFC00, 0xFFFFFF}}).empty()) << "idle from then on";
}

TEST_F(CaptureTest, NoFreeSlotNoObjectButTheShakeGoesOn) {
  slot_put(0, obj::x, 250u << 16);
  run();
  // Frame 6 satisfies 6 & 3 == 2, so this run tries to make an object.
  ram_w16(ram::frame_counter, 6);
  services().free_slots = {NO_SLOT};
  run();
  EXPECT_EQ(ram16(ram::shake_a_amplitude), 8u);
  EXPECT_EQ(calls_to(at::obj_find_free_slot_down), 1);
  // The downward search is called with 14 in D0's low word and A2 at the last effects slot.
  EXPECT_EQ(calls().back().cpu.d[0] & 0xFFFF, 14u);
  EXPECT_EQ(calls().back().cpu.a[2] & 0xFFFFFF, slot::address(slot::EFFECTS_LAST));
}

}  // namespace VXM_TEST_FILE
}  // namespace
