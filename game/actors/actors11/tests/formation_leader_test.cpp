// The formation leader: placing the followers, counting the ones shot down,
// the reward item, the lost reward and the closing wait.
#include "spawner_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The leader sits in slot 6 and its five followers in slots 7 to 11; slot 12 must stay untouched.
constexpr int LEADER = 6;
constexpr uint16_t LEADER_TYPE = 186;
// A low leader puts its followers at y 0xD8 instead of 0x38.
constexpr uint16_t LOW_LEADER_TYPE = 279;
constexpr uint16_t FOLLOWER_TYPE = 187;

class FormationLeaderTest : public SpawnerTest {
 protected:
  void SetUp() override {
    SpawnerTest::SetUp();
    image().words(rom::LEADER_STATE_TABLE, {6, 102, 230});
    use();
  }
  static int follower(int k) { return LEADER + k; }  // k = 1..5
  // Runs the leader handler in its slot for `frames` frames without the manager's movement step.
  void run(int frames = 1) { run_handler(at::actor_formation_leader, LEADER, frames, ManagerRegs{.move = false}); }

  // A leader in the watch state with its five followers alive.
  void watching(int16_t left = 4) {
    SlotBuilder(LEADER).type(LEADER_TYPE).state(1).field(obj::hidden, 1).field(formation::followers_left,
                                                                                static_cast<uint16_t>(left));
    for (int k = 1; k <= 5; ++k) SlotBuilder(follower(k)).type(FOLLOWER_TYPE).pos(100 + k, 50 + k);
  }
  // A follower that freed its slot, shot down or not.
  static void gone(int k, bool shot, bool counted = false) {
    SlotBuilder(follower_slot(k), SlotBuilder::keep).type(0).state(0).substate(0)
        .field(formation::shot_down, shot ? 0xFF : 0).field(formation::counted, counted ? 0xFF : 0);
  }
  // The same slot as `follower(k)`, but static so that `gone` can use it.
  static int follower_slot(int k) { return LEADER + k; }
};

// Slots 6 to 12 start with leftover fields, and slot 9 even holds a live object. Set-up overwrites
// slots 7 to 11 regardless. Each follower gets x 0x150, a y chosen by the leader type, timer 10k
// (10 to 50) and a zeroed word at +38.
TEST_F(FormationLeaderTest, SetUpPlacesFiveFollowersHighOrLow) {
  for (auto [type, y] : {std::pair<uint16_t, uint32_t>{LEADER_TYPE, 0x00380000}, {LOW_LEADER_TYPE, 0x00D80000}}) {
    SCOPED_TRACE(type);
    clear_hooks();
    for (int s = LEADER; s <= LEADER + 6; ++s) SlotBuilder(s).type(0).field(obj::events, 0x5A).field(obj::timer, 9)
                                                   .field(obj::substate, 7).field(obj::y, 0x1234);
    SlotBuilder(follower(3)).type(55).state(4);  // taken without a test
    SlotBuilder(LEADER).type(type).field(obj::flags, 0x43);
    run();
    EXPECT_EQ(slot_get(LEADER, obj::state), 1u) << "watch ran in the same frame and found all alive";
    EXPECT_EQ(slot_get(LEADER, obj::hidden), 1u);
    EXPECT_EQ(ram16(slot::address(LEADER) + 38), 0u);
    EXPECT_EQ(slot_get(LEADER, formation::followers_left), 4u);
    ASSERT_EQ(hooks().size(), 5u);
    for (int k = 1; k <= 5; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(slot_get(follower(k), obj::type), FOLLOWER_TYPE);
      EXPECT_EQ(slot_get(follower(k), obj::state), 0u);
      EXPECT_EQ(slot_get(follower(k), obj::substate), 0u);
      EXPECT_EQ(slot_get(follower(k), obj::x), 0x01500000u);
      EXPECT_EQ(slot_get(follower(k), obj::y), y);
      EXPECT_EQ(slot_get(follower(k), obj::timer), 10u * k);
      EXPECT_EQ(ram16(slot::address(follower(k)) + 38), 0u);
      // The hook sees the follower with its x written and its y not yet.
      EXPECT_EQ(hooks()[k - 1].address, 0x03C396u);
      EXPECT_EQ(hooks()[k - 1].cpu.a[2], 0xFF000000u | slot::address(follower(k)));
      EXPECT_EQ(hooks()[k - 1].x, 0x01500000u);
      EXPECT_NE(hooks()[k - 1].y, y);
    }
    EXPECT_EQ(slot_get(LEADER + 6, obj::type), 0u) << "only five slots";
  }
}

// Hook call 1 belongs to follower 2. When it takes over, follower 2 keeps only its x and follower
// 3 is never reached. The leader stays in state 0 and redoes the whole set-up the next frame.
TEST_F(FormationLeaderTest, AHookThatTakesOverEndsTheSetUpForTheFrame) {
  for (int s = LEADER; s <= LEADER + 6; ++s) SlotBuilder(s).type(0);
  SlotBuilder(LEADER).type(LEADER_TYPE);
  hook_answer_at_call = 1;
  run();
  EXPECT_EQ(slot_get(LEADER, obj::state), 0u) << "set-up again next frame";
  EXPECT_EQ(slot_get(follower(1), obj::y), 0x00380000u);
  EXPECT_EQ(slot_get(follower(2), obj::x), 0x01500000u);
  EXPECT_EQ(slot_get(follower(2), obj::y), 0u);
  EXPECT_EQ(slot_get(follower(2), obj::timer), 0u);
  EXPECT_EQ(slot_get(follower(3), obj::type), 0u);
  hook_answer_at_call = -1;
  run();
  EXPECT_EQ(slot_get(LEADER, obj::state), 1u);
  EXPECT_EQ(slot_get(follower(5), obj::timer), 50u);
}

// Follower states per slot: 'L' alive, 'S' shot down (uncounted), 'C' shot
// down and counted, 'E' gone without being shot.
struct WatchCase {
  const char* followers;
  // The `followers_left` value before and after the frame.
  int16_t left_before;
  uint16_t state_after;
  int16_t left_after;
  const char* counted_after;  // '+' = +99 is $FF afterwards
  bool converted;
  int converted_at;           // follower whose position the item takes
};

// A newly shot follower is marked counted and lowers `followers_left` by one. If the count is
// already 0, it turns the leader into the reward item instead. For "CSSLL" from 1: follower 2
// makes it 0 and follower 3 converts. For "CCCCS" from 0: follower 5 converts. Already counted
// ('C') followers are skipped. A follower gone without a hit sends the leader to state 2; every
// such case ends with `followers_left` at 4.
TEST_F(FormationLeaderTest, WatchCountsShotDownFollowersInSlotOrder) {
  const WatchCase cases[] = {
      {"LLLLL", 4, 1, 4, ".....", false, 0},
      {"SLLLL", 4, 1, 3, "+....", false, 0},
      {"LSLSL", 4, 1, 2, ".+.+.", false, 0},
      {"CLSLL", 3, 1, 2, "+.+..", false, 0},
      {"CCCCS", 0, 297, 0, "+++++", true, 5},
      {"CSSLL", 1, 297, 0, "+++..", true, 3},   // the slots after the conversion are not looked at
      {"SELLL", 4, 2, 4, "+....", false, 0},    // counted first, then the reward is lost
      {"CCCEL", 1, 2, 4, "+++..", false, 0},    // lost even after kills
      {"LLLLE", 4, 2, 4, ".....", false, 0},
  };
  for (const WatchCase& c : cases) {
    SCOPED_TRACE(c.followers);
    clear_calls();
    watching(c.left_before);
    for (int k = 1; k <= 5; ++k) {
      const char f = c.followers[k - 1];
      if (f != 'L') gone(k, f != 'E', f == 'C');
    }
    run();
    if (c.converted) {
      EXPECT_EQ(slot_get(LEADER, obj::type), 297u);
      EXPECT_EQ(slot_get(LEADER, obj::x), static_cast<uint32_t>(100 + c.converted_at) << 16);
      EXPECT_EQ(slot_get(LEADER, obj::y), static_cast<uint32_t>(50 + c.converted_at) << 16);
      EXPECT_EQ(calls_to(at::actor_branch_on_player_touch), 1);
    } else {
      EXPECT_EQ(slot_get(LEADER, obj::type), LEADER_TYPE);
      EXPECT_EQ(slot_get(LEADER, obj::state), c.state_after);
      EXPECT_EQ(slot_get_signed(LEADER, formation::followers_left), c.left_after);
      EXPECT_EQ(calls_to(at::actor_branch_on_player_touch), 0);
    }
    for (int k = 1; k <= 5; ++k)
      EXPECT_EQ(slot_get(follower(k), formation::counted), c.counted_after[k - 1] == '+' ? 0xFFu : 0u) << k;
  }
}

// The item takes follower 2's exact position, x speed -0x10000 and y speed 0, whatever the leader
// had. Its box is 8 by 8 and priority 0xFF; hidden, the word at +26 and the long at +62 are
// cleared. The word at +38 reads 3 and the timer 0x77 is kept. The touch handler is entered once
// with A1 on the leader's slot.
TEST_F(FormationLeaderTest, ConversionMakesTheRewardItemAndEntersItsHandler) {
  watching(0);
  SlotBuilder(LEADER, SlotBuilder::keep).vel(0x30000, 0x40000).facing(1).field(obj::flip_v, 1)
      .field(obj::damage, 0xFFF0).hp(3).field(obj::substate, 2).field(obj::timer, 0x77);
  gone(2, true);
  SlotBuilder(follower(2), SlotBuilder::keep).x_fx(0x00A08000).y_fx(0x00404000);
  run();
  EXPECT_EQ(slot_get(LEADER, obj::type), 297u);
  EXPECT_EQ(slot_get(LEADER, obj::state), 0u);
  EXPECT_EQ(slot_get(LEADER, obj::substate), 0u);
  EXPECT_EQ(slot_get(LEADER, obj::x), 0x00A08000u);
  EXPECT_EQ(slot_get(LEADER, obj::y), 0x00404000u);
  EXPECT_EQ(slot_get(LEADER, obj::x_vel), 0xFFFF0000u);
  EXPECT_EQ(slot_get(LEADER, obj::y_vel), 0u);
  EXPECT_EQ(ram16(slot::address(LEADER) + 38), 3u);
  EXPECT_EQ(ram32(slot::address(LEADER) + 62), 0u);
  EXPECT_EQ(slot_get(LEADER, obj::hidden), 0u);
  EXPECT_EQ(ram16(slot::address(LEADER) + 26), 0u);
  EXPECT_EQ(slot_get(LEADER, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(LEADER, obj::box_w), 8u);
  EXPECT_EQ(slot_get(LEADER, obj::box_h), 8u);
  EXPECT_EQ(slot_get(LEADER, obj::timer), 0x77u);
  ASSERT_EQ(calls_to(at::actor_branch_on_player_touch), 1);
  EXPECT_EQ(calls().back().cpu.a[1] & 0xFFFFFF, slot::address(LEADER));
}

// Both entries behave alike: state 2 holds while any slot after the leader is used. Once slot 25
// is freed, the leader's own slot is freed on the next frame.
TEST_F(FormationLeaderTest, ClosingWaitsForEveryLaterSlotThenDeletes) {
  for (uint32_t handler : {at::actor_formation_leader, at::actor_wait_for_later_slots}) {
    SCOPED_TRACE(handler);
    for (int s = LEADER; s < 32; ++s) SlotBuilder(s).type(0);
    SlotBuilder(LEADER).type(LEADER_TYPE).state(2).field(obj::timer, 0x1111).field(formation::followers_left, 4);
    SlotBuilder(25).type(300);  // an unrelated object keeps it alive too
    run_handler(handler, LEADER, 3, ManagerRegs{.move = false});
    EXPECT_EQ(slot_get(LEADER, obj::type), LEADER_TYPE);
    ram_w16(slot::address(25), 0);
    SlotBuilder(3).type(300);  // earlier slots do not count
    HandlerRun r = run_handler(handler, LEADER, 1, ManagerRegs{.move = false});
    EXPECT_TRUE(r.freed);
    EXPECT_EQ(slot_get(LEADER, obj::state), 0u);
    EXPECT_EQ(slot_get(LEADER, obj::timer), 0x1111u) << "bytes from +80 on are kept";
  }
}

// Through the type table over many frames: set-up, followers shot one by one
// (two in one frame), the reward item where the last fell.
TEST_F(FormationLeaderTest, AWholeFormationShotDownLeavesTheReward) {
  image().lng(rom::object_type_table + 4 * LEADER_TYPE, at::actor_formation_leader);
  install();
  for (int s = LEADER; s <= LEADER + 6; ++s) SlotBuilder(s).type(0);
  SlotBuilder(LEADER).type(LEADER_TYPE);
  run_type(LEADER, 3);
  const int order[] = {2, 5, 1, 3, 4};
  for (int i = 0; i < 5; ++i) {
    gone(order[i], true);
    SlotBuilder(follower(order[i]), SlotBuilder::keep).pos(200 - 10 * i, 90 + i);
    if (i == 2) continue;  // the third and fourth leave in the same frame
    run_type(LEADER, i < 4 ? 2 : 1);
    if (i < 4) {
      EXPECT_EQ(slot_get(LEADER, obj::type), LEADER_TYPE);
      EXPECT_EQ(slot_get_signed(LEADER, formation::followers_left), 3 - i);
    }
  }
  EXPECT_EQ(slot_get(LEADER, obj::type), 297u);
  EXPECT_EQ(slot_get(LEADER, obj::x), 160u << 16);
  EXPECT_EQ(slot_get(LEADER, obj::y), 94u << 16);
  EXPECT_EQ(calls_to(at::actor_branch_on_player_touch), 1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
