// The hovering thrower's corner dash and its thrown groups.
#include <vector>

#include "game/testing/game_kit.h"

// The three routines under test, each paired in SetUp with its address so that calls to those
// entries run them.
void act_thrower_aim_corner();
void act_thrower_spawn_group();
void act_thrower_spawn384();

namespace {
namespace VXM_TEST_FILE {

// Slot index of the thrower that run() hands to each routine.
constexpr int THROWER = 8;
constexpr int LEADER_A = 18;  // $FFC900
constexpr int LEADER_B = 19;  // $FFC980
// Expected velocity component when the target corner lies straight along an axis from the thrower;
// the dash steps are this value shifted right by 6.
constexpr int32_t FULL = 255 * 112 * 16;

// What the follower-chain stub saw: A2 as the first slot to fill, A3 as the leader slot's address
// (both masked to 24 bits) and the low word of D0 as the count.
struct Chain {
  uint32_t first, leader;
  uint16_t count;
  bool operator==(const Chain&) const = default;
};

class HoverThrowerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_thrower_aim_corner, act_thrower_aim_corner},
              {at::act_thrower_spawn_group, act_thrower_spawn_group},
              {at::act_thrower_spawn384, act_thrower_spawn384}});
    stand_in_services(SVC_MATHS | SVC_SOUND | SVC_SLOT_CLEARS);
    // The follower chain keeps its contract: D0 + 1 slots cleared from A2
    // on, type 387, +82 = A3; D0 ends at -1, A2 past the last slot.
    stub(at::actor_spawn_trailing_segments, [this] {
      // A mutable reference, because the stub writes A2 and D0 back as the chain routine would
      // leave them.
      CpuBlock& c = g_machine.cpu;
      chains.push_back({c.a[2] & 0xFFFFFF, c.a[3] & 0xFFFFFF, static_cast<uint16_t>(c.d[0])});
      // D0 is read as a signed word and counted down to 0, so D0 = 4 fills five 128-byte slots and
      // a negative D0 fills none.
      for (int n = static_cast<int16_t>(c.d[0]); n >= 0; --n) {
        for (uint32_t i = 0; i < 128; i += 2) ram_w16(c.a[2] + i, 0);
        ram_w16(c.a[2], 387);
        ram_w32(c.a[2] + 82, c.a[3]);
        c.a[2] += 128;
      }
      // Only the low word of D0 becomes -1; the high word is kept.
      c.d[0] = (c.d[0] & 0xFFFF0000u) | 0xFFFF;
    });
    image();
    install();
  }
  void run(uint32_t entry) {
    call_on(entry, THROWER);
  }
  std::vector<Chain> chains;
};

TEST_F(HoverThrowerTest, DashAimsAtTheLowerCornerOnThePlayersSide) {
  // The stand-in direction is the nearest of 64 to the true angle, so the
  // cases put the corner straight along an axis from the thrower.
  struct Case {
    const char* name;
    int player_x, x, y;
    int32_t x_vel, y_vel;
  } cases[] = {
      {"player left of 160: corner x 48", 159, 48, 100, 0, FULL},
      {"player at 160: corner x 272", 160, 272, 100, 0, FULL},
      {"corner to the right", 300, 100, 224, FULL, 0},
      {"corner to the left", 10, 200, 224, -FULL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The player's x picks the side: 159 sends the dash to corner x 48, while 160 sends it to 272.
    SlotBuilder(slot::PLAYER).type(1).pos(c.player_x, 100);
    SlotBuilder(THROWER).type(380).pos(c.x, c.y);
    run(at::act_thrower_aim_corner);
    EXPECT_EQ(slot_get_signed(THROWER, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get_signed(THROWER, obj::y_vel), c.y_vel);
    // The shift is arithmetic, so -FULL gives a negative step.
    EXPECT_EQ(slot_get_signed(THROWER, hover::dash_step_x), c.x_vel >> 6);
    EXPECT_EQ(slot_get_signed(THROWER, hover::dash_step_y), c.y_vel >> 6);
    // After the routine, A1 must still hold the thrower's slot address.
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(THROWER));
  }
}

// Traced from the cases: the counter is decremented and a group comes when the result is negative
// as a word. 0 goes to -1 and throws, 0xFFFF goes to -2 and throws, 1 goes to 0 and waits, and
// 0x8000 wraps to 0x7FFF and counts on. A throw, or a throw blocked by busy slots, reloads the
// counter to 32, so from one group to the next takes 33 calls.
TEST_F(HoverThrowerTest, GroupsComeEvery33CallsIntoTheFirstFreeLeaderSlot) {
  struct Case {
    const char* name;
    uint16_t timer;
    bool a_busy, b_busy;
    int leader;  // -1: none
    uint16_t timer_after;
  } cases[] = {
      {"counting", 1, false, false, -1, 0},
      {"counter at 0: a group at once", 0, false, false, LEADER_A, 32},
      {"first slot busy", 0, true, false, LEADER_B, 32},
      {"both busy: nothing, counter reloaded", 0, true, true, -1, 32},
      {"negative counter also throws", 0xFFFF, false, true, LEADER_A, 32},
      {"largest counter counts on", 0x8000, false, false, -1, 0x7FFF},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chains.clear();
    services().sounds.clear();
    // A leader slot counts as busy when it holds type 384 in state 2; otherwise it is empty.
    SlotBuilder(LEADER_A).type(c.a_busy ? 384 : 0).state(c.a_busy ? 2 : 0);
    SlotBuilder(LEADER_B).type(c.b_busy ? 384 : 0).state(c.b_busy ? 2 : 0);
    // The fractions 0x1234 and 0x5678 must be dropped when the position is copied into the leader.
    SlotBuilder(THROWER).type(380).x_fx(0x00781234).y_fx(0x00405678).field(hover::group_timer, c.timer);
    run(at::act_thrower_spawn_group);
    EXPECT_EQ(slot_get(THROWER, hover::group_timer), c.timer_after);
    if (c.leader < 0) {
      EXPECT_TRUE(chains.empty());
      EXPECT_TRUE(services().sounds.empty());
      continue;
    }
    const bool a = c.leader == LEADER_A;
    EXPECT_EQ(slot_get(c.leader, obj::type), 384u);
    EXPECT_EQ(slot_get(c.leader, obj::state), 0u) << "cleared first";
    EXPECT_EQ(slot_get(c.leader, obj::x), 0x00780000u) << "pixel words, fractions 0";
    EXPECT_EQ(slot_get(c.leader, obj::y), 0x00400000u);
    EXPECT_EQ(slot_get(c.leader, thrown::record), a ? rom::THROWN_RECORD_A : rom::THROWN_RECORD_B);
    // The trailing chain's first slot depends on which leader was used, and a count of 4 means
    // five segments.
    EXPECT_EQ(chains, (std::vector<Chain>{{a ? ram::armed_orbiter_core_slot : ram::rally_arm_right,
                                           slot::address(c.leader), 4}}));
    // Exactly one sound per group; the cases that throw nothing expect none.
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0050}));
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
