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

// The ring set-up saves and restores A0 as a word between its five passes
// (movem.w), and a word restored into an address register is sign-extended:
// only the first pass (entry 12) reads the leader's list; the other four
// (entries 13, 14, 15 and 0) read the list at the restored address. So on the
// first placement every follower takes the starting record, and in the next
// three placements of each group of four a follower not yet reached by the
// leader shows what its ring held at entries 13-15 before the throw; from
// 4 n placements on follower n shows the leader of 4 n placements before.
TEST_F(ThrownLeaderTest, SegmentNShowsTheLeaderOfFourNFramesBefore) {
  struct Record {
    uint16_t mirror, frame;
    int16_t x, y;
    bool operator==(const Record&) const = default;
  };
  auto ring_entry = [](uint32_t ring, uint32_t e) {
    uint32_t a = ring + 8 * e;
    return Record{ram16(a), ram16(a + 2), static_cast<int16_t>(ram16(a + 4)), static_cast<int16_t>(ram16(a + 6))};
  };
  auto shown = [](int s) {
    uint32_t a = slot::address(s);
    return Record{ram16(a + obj::facing), ram16(a + obj::frame), static_cast<int16_t>(ram16(a + obj::x)),
                  static_cast<int16_t>(ram16(a + obj::y))};
  };
  // What the followers' rings hold from before: a record of its own in every entry.
  constexpr uint32_t RING_B_BYTES = 130;
  for (uint32_t r = 0; r < TRAILING; ++r) {
    uint32_t ring = LEADER_A_RINGS + r * RING_B_BYTES;
    for (uint32_t e = 0; e < 16; ++e) {
      const uint32_t v = 16 * r + e;
      ram_w16(ring + 8 * e, 0x0100 | v);
      ram_w16(ring + 8 * e + 2, 0x40 + v);
      ram_w16(ring + 8 * e + 4, 1000 + v);
      ram_w16(ring + 8 * e + 6, 2000 + v);
    }
    ram_w16(ring + 128, 9);
  }
  // The list the later passes find at the restored address: one ring, which
  // the test puts in work RAM.
  const uint32_t restored_list = static_cast<uint32_t>(static_cast<int16_t>(rom::THROWN_RECORD_A & 0xFFFF));
  const uint32_t other_ring = LEADER_B_RINGS + 0x200;
  follower_list(restored_list, slot::address(LEADER_B), other_ring, 1);
  for (uint32_t a = other_ring; a < other_ring + RING_B_BYTES; a += 2) ram_w16(a, 0x7777);

  SlotBuilder(slot::PLAYER).type(1).pos(100 + 130, 50);  // 2 pixels a frame
  thrown(100, 300);
  slot_put(LEADER_A, obj::frame, 3);
  ram_w16(slot::address(LEADER_A) + obj::facing, 0x0100);  // facing 1, flip_v 0
  const RamSnapshot before = ram_snapshot();
  constexpr int FRAMES = 40;
  std::vector<Record> leader;
  std::vector<std::vector<Record>> segments;
  for (int f = 0; f < FRAMES; ++f) {
    run_handler(at::actor_thrown_leader, LEADER_A);
    leader.push_back(shown(LEADER_A));
    std::vector<Record> row;
    for (int k = 0; k < TRAILING; ++k) row.push_back(shown(TRAIL_A + k));
    segments.push_back(row);
    if (f == 0) {
      // The set-up's passes: entry 12 of the followers' rings and the
      // restored list's ring at entries 13, 14, 15 and 0.
      const Record start = leader[0];
      for (uint32_t r = 0; r < TRAILING; ++r) {
        SCOPED_TRACE(r);
        uint32_t ring = LEADER_A_RINGS + r * RING_B_BYTES;
        EXPECT_EQ(ring_entry(ring, 12), start);
        for (uint32_t e = 13; e < 16; ++e) EXPECT_EQ(ring_entry(ring, e).x, static_cast<int16_t>(1000 + 16 * r + e));
        EXPECT_EQ(ram16(ring + 128), 1u) << "set to 0, then one placement";
      }
      for (uint32_t e : {13u, 14u, 15u, 0u}) EXPECT_EQ(ring_entry(other_ring, e), start) << e;
      EXPECT_EQ(ring_entry(other_ring, 12).x, 0x7777);
      EXPECT_EQ(ram16(other_ring + 128), 0u);
    }
  }
  // The manager moves the leader from its second frame on (flags from the
  // first run): x 100, 102, 104 ...; y climbs 4.0 less 0.125 a frame.
  EXPECT_EQ(leader[0].x, 100);
  EXPECT_EQ(leader[1].x, 102);
  EXPECT_EQ(leader[1].y, 296);
  EXPECT_EQ(leader[0].mirror, 0x0100);
  EXPECT_EQ(leader[0].frame, 3);
  for (int f = 0; f < FRAMES; ++f) {
    for (int n = 1; n <= TRAILING; ++n) {
      Record want;
      if (f >= 4 * n) {
        want = leader[static_cast<size_t>(f - 4 * n)];
      } else if (f % 4 == 0) {
        want = leader[0];
      } else {
        // Follower n - f / 4 read its own ring's entry 12 + f % 4, untouched by the set-up.
        const uint32_t r = static_cast<uint32_t>(n - 1 - f / 4);
        const uint32_t v = 16 * r + 12 + static_cast<uint32_t>(f % 4);
        want = Record{static_cast<uint16_t>(0x0100 | v), static_cast<uint16_t>(0x40 + v),
                      static_cast<int16_t>(1000 + v), static_cast<int16_t>(2000 + v)};
      }
      const Record& got = segments[static_cast<size_t>(f)][static_cast<size_t>(n - 1)];
      EXPECT_EQ(got, want) << "frame " << f << ", follower " << n << ": got x " << got.x << " y " << got.y
                           << ", want x " << want.x << " y " << want.y;
    }
  }
  // Nothing else in RAM: the slots, the two rings, the stack.
  EXPECT_TRUE(ram_changes_outside(before, {{slot::address(LEADER_A), slot::address(LEADER_A) + 127},
                                           {slot::address(TRAIL_A), slot::address(TRAIL_A + TRAILING) - 1},
                                           {LEADER_A_RINGS, LEADER_A_RINGS + TRAILING * RING_B_BYTES - 1},
                                           {other_ring, other_ring + RING_B_BYTES - 1},
                                           STACK_BYTES})
                  .empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
