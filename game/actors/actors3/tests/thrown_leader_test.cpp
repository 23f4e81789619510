// The thrown leader's lob, its five trailing segments, the segment spawner
// and the signed clamp entry.
#include <vector>

#include "hover_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace hover_world;

class ThrownLeaderTest : public HoverWorld<GameTest> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    hover_world();
    stand_in_services(SVC_SLOT_CLEARS | SVC_SOUND | SVC_MATHS);
    install();
  }
  // A leader in slot A with its five segments, as the throw leaves them.
  void thrown(int32_t x, int32_t y) {
    SlotBuilder(LEADER_A).type(LEADER_TYPE).pos(x, y).field(thrown::record, rom::THROWN_RECORD_A);
    cpu().a[2] = 0xFF000000u | slot::address(TRAIL_A);
    cpu().a[3] = 0xFF000000u | slot::address(LEADER_A);
    cpu().d[0] = 4;
    call(at::actor_spawn_trailing_segments);
  }
};

TEST_F(ThrownLeaderTest, ClampEntryLimitsToPlusOrMinusTheLimit) {
  struct Case {
    int32_t d0, d1, d0_after, d1_after;
  } cases[] = {
      {-5 << 16, 3 << 16, -3 << 16, -3 << 16},
      {-2 << 16, 3 << 16, -2 << 16, -3 << 16},
      {2 << 16, 3 << 16, 2 << 16, 3 << 16},
      {5 << 16, 3 << 16, 3 << 16, 3 << 16},
      {3 << 16, 3 << 16, 3 << 16, 3 << 16},
      {-(3 << 16), 3 << 16, -(3 << 16), -(3 << 16)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d0);
    cpu().d[0] = static_cast<uint32_t>(c.d0);
    cpu().d[1] = static_cast<uint32_t>(c.d1);
    cpu().d[2] = 0x12345678;
    call(at::actor_clamp_signed_entry);
    EXPECT_EQ(static_cast<int32_t>(cpu().d[0]), c.d0_after);
    EXPECT_EQ(static_cast<int32_t>(cpu().d[1]), c.d1_after);
    EXPECT_EQ(cpu().d[2], 0x12345678u);
  }
}

TEST_F(ThrownLeaderTest, SpawnerClearsFiveSlotsAndLinksThemToTheLeader) {
  for (int k = 0; k < TRAILING; ++k) SlotBuilder(TRAIL_A + k).type(99).state(3).pos(7, 7).timer(9);
  SlotBuilder(TRAIL_A + TRAILING).type(99).state(3);
  thrown(100, 120);
  for (int k = 0; k < TRAILING; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(slot_get(TRAIL_A + k, obj::type), TRAILING_TYPE);
    EXPECT_EQ(slot_get(TRAIL_A + k, trailing::leader) & 0xFFFFFF, slot::address(LEADER_A));
    EXPECT_EQ(slot_get(TRAIL_A + k, obj::state), 0u);
    EXPECT_EQ(slot_get(TRAIL_A + k, obj::x), 0u);
    EXPECT_EQ(slot_get(TRAIL_A + k, obj::timer), 0u);
  }
  EXPECT_EQ(slot_get(TRAIL_A + TRAILING, obj::type), 99u) << "only five";
  EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(TRAIL_A + TRAILING));
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
}

TEST_F(ThrownLeaderTest, FirstRunAimsTheLobAtThePlayersDistanceTruncatedToSixtyFour) {
  struct Case {
    int dx;
    int16_t speed;
  } cases[] = {{0, 0},  {63, 0},   {64, 1},   {127, 1},   {128, 2},
               {-63, 0}, {-64, -1}, {-100, -1}, {-128, -2}, {-129, -2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dx);
    SlotBuilder(slot::PLAYER).type(1).pos(150 + c.dx, 50);
    thrown(150, 200);
    call_on(at::actor_thrown_leader, LEADER_A);
    EXPECT_EQ(slot_get(LEADER_A, obj::state), 1u);
    EXPECT_EQ(static_cast<int16_t>(slot_get(LEADER_A, obj::x_vel) >> 16), c.speed);
    EXPECT_EQ(slot_get(LEADER_A, obj::x_vel) & 0xFFFF, 0u);
    EXPECT_EQ(slot_get(LEADER_A, obj::y_vel), 0xFFFC2000u) << "-4.0, then the first frame's 0.125";
    EXPECT_EQ(slot_get(LEADER_A, obj::events), 0x00u);
    EXPECT_EQ(slot_get(LEADER_A, obj::flags), 0x11u);
    EXPECT_EQ(slot_get(LEADER_A, obj::box_w), 8u);
    EXPECT_EQ(slot_get(LEADER_A, obj::box_h), 16u);
    EXPECT_EQ(slot_get(LEADER_A, obj::anim_script), rom::THROWN_LEADER_ANIM);
    // Placed on the leader on its first run already.
    for (int k = 0; k < TRAILING; ++k) {
      EXPECT_EQ(slot_x(TRAIL_A + k), 150);
      EXPECT_EQ(slot_y(TRAIL_A + k), 200);
    }
  }
}

TEST_F(ThrownLeaderTest, LeaderIsFreedFromYFiveHundredAndTwelveAndTakesItsSegments) {
  struct Case {
    uint32_t y;
    bool freed;
  } cases[] = {{511u << 16, false}, {0x01FFFFFF, false}, {512u << 16, true}, {600u << 16, true}, {0xFFFF0000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    thrown(100, 0);
    slot_put(LEADER_A, obj::state, 1);
    slot_put(LEADER_A, obj::y, c.y);
    call_on(at::actor_thrown_leader, LEADER_A);
    EXPECT_EQ(slot_get(LEADER_A, obj::type), c.freed ? 0u : LEADER_TYPE);
    EXPECT_EQ(slot_get(LEADER_A, obj::y_vel), c.freed ? 0u : 0x2000u);
    call_on(at::actor_trailing_segment, TRAIL_A);
    EXPECT_EQ(slot_get(TRAIL_A, obj::type), c.freed ? 0u : TRAILING_TYPE);
  }
}

TEST_F(ThrownLeaderTest, SegmentBlinksWhileItsLeaderLives) {
  thrown(100, 100);
  std::vector<uint32_t> hidden;
  for (int f = 0; f < 3; ++f) {
    call_on(at::actor_trailing_segment, TRAIL_A);
    hidden.push_back(slot_get(TRAIL_A, obj::hidden));
  }
  EXPECT_EQ(hidden, (std::vector<uint32_t>{0xFF, 0x00, 0xFF})) << "hidden on its first frame";
  slot_put(LEADER_A, obj::type, 0);
  call_on(at::actor_trailing_segment, TRAIL_A);
  EXPECT_EQ(slot_get(TRAIL_A, obj::type), 0u);
}

TEST_F(ThrownLeaderTest, SegmentNShowsTheLeaderOfFourNFramesBefore) {
  SlotBuilder(slot::PLAYER).type(1).pos(100 + 130, 50);  // 2 pixels a frame
  thrown(100, 300);
  slot_put(LEADER_A, obj::frame, 3);
  slot_put(LEADER_A, obj::facing, 1);
  struct Seen {
    int32_t x, y;
  };
  std::vector<Seen> leader;
  std::vector<std::vector<Seen>> segments;
  for (int f = 0; f < 40; ++f) {
    run_handler(at::actor_thrown_leader, LEADER_A);
    leader.push_back({slot_x(LEADER_A), slot_y(LEADER_A)});
    std::vector<Seen> row;
    for (int k = 0; k < TRAILING; ++k) row.push_back({slot_x(TRAIL_A + k), slot_y(TRAIL_A + k)});
    segments.push_back(row);
  }
  // The manager moves the leader from its second frame on (flags from the
  // first run): x 100, 102, 104 ...; y climbs 4.0 less 0.125 a frame.
  EXPECT_EQ(leader[1].x, 102);
  EXPECT_EQ(leader[1].y, 296);
  // The ring set-up restores A0 as a word between its passes, so only its
  // first pass (entry 12) uses this list: on the first placement every
  // follower takes the starting record, and from 4 n placements on follower
  // n the record of 4 n placements before.
  for (int f : {0, 4, 9, 20, 39}) {
    for (int n = 1; n <= TRAILING; ++n) {
      if (f != 0 && f < 4 * n) continue;
      const Seen& want = leader[static_cast<size_t>(f - 4 * n < 0 ? 0 : f - 4 * n)];
      EXPECT_EQ(segments[static_cast<size_t>(f)][static_cast<size_t>(n - 1)].x, want.x) << f << " " << n;
      EXPECT_EQ(segments[static_cast<size_t>(f)][static_cast<size_t>(n - 1)].y, want.y) << f << " " << n;
    }
  }
  EXPECT_EQ(slot_get(TRAIL_A + 4, obj::frame), 3u);
  EXPECT_EQ(slot_get(TRAIL_A + 4, obj::facing), 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
