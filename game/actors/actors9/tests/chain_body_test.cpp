// The chained actor's body: the position ring and its wrap, the followers
// placed from it, the tail's side, the per-slot surface pass and the two
// sound requests at the line y = 160.
#include "chain_fixture.h"

namespace chain_test {
namespace {
namespace VXM_TEST_FILE {

class ChainBodyTest : public ChainTest {
 protected:
  // Ring entry i holds x = i pixels, y = 1000 + i pixels.
  static void numbered_ring() {
    for (int i = 0; i < 64; ++i) {
      ram_w32(ring_entry(i), fx(i));
      ram_w32(ring_entry(i) + 4, fx(1000 + i));
    }
  }
  void run_on_leader(uint32_t entry) {
    cpu().a[1] = 0xFF000000u | chain_slot(0);
    call(entry);
  }
};

// The newest entry moves on by one with the wrap at the ring's end, takes
// the leader's track x and y, and is shifted with every other entry in the
// same frame.
TEST_F(ChainBodyTest, RecordAdvancesWrapsAndShiftsTheWholeRing) {
  struct Row {
    int from, to;
  };
  for (Row r : {Row{0, 1}, Row{62, 63}, Row{63, 0}}) {
    SCOPED_TRACE(r.from);
    numbered_ring();
    SlotBuilder(LEADER).field(chain::ring_ptr, RING_SX + 8u * r.from).field(chain::track_x, fx(500) + 0x8000)
        .field(obj::y, fx(77)).field(chain::ring_shift, 0xFFFC8000);
    run_on_leader(at::actor_chain_record);
    EXPECT_EQ(leader32(chain::ring_ptr), RING_SX + 8u * r.to);
    EXPECT_EQ(ram32(ring_entry(r.to)), fx(500) + 0x8000 - 0x38000);
    EXPECT_EQ(ram32(ring_entry(r.to) + 4), fx(77));
    const int other = (r.to + 5) % 64;
    EXPECT_EQ(ram32(ring_entry(other)), fx(other) - 0x38000);
    EXPECT_EQ(ram32(ring_entry(other) + 4), fx(1000 + other));
  }
}

// Follower k takes the entry 4k back from the newest, reading across the
// ring's wrap; the leader's own slot is not written.
TEST_F(ChainBodyTest, FollowersTakeEveryFourthEntryBackAcrossTheWrap) {
  for (int newest : {0, 2, 61}) {
    SCOPED_TRACE(newest);
    numbered_ring();
    SlotBuilder(LEADER).field(chain::ring_ptr, RING_SX + 8u * newest).pos(7, 9);
    call(at::actor_chain_place_segments);
    for (int k = 1; k <= 15; ++k) {
      const int e = ((newest - 4 * k) % 64 + 64) % 64;
      EXPECT_EQ(slot_x(LEADER + k), e) << k;
      EXPECT_EQ(slot_y(LEADER + k), 1000 + e) << k;
    }
    EXPECT_EQ(slot_x(LEADER), 7);
  }
}

// The tail hangs 24 pixels from follower 14 on the side it is on; equal x
// counts as the right side. Then the per-slot pass runs.
TEST_F(ChainBodyTest, TailHangsOnItsSideOfFollower14) {
  struct Row {
    int32_t f14_x, tail_x;
    uint8_t facing;
    int32_t new_x;
  };
  for (Row r : {Row{100, 150, 0, 124}, Row{200, 150, 1, 176}, Row{150, 150, 1, 126}, Row{-5, 0, 0, 19}}) {
    SCOPED_TRACE(r.f14_x);
    clear_calls();
    SlotBuilder(LEADER + 14).pos(r.f14_x, 90);
    SlotBuilder(TAIL).pos(r.tail_x, 10).facing(7);
    call(at::actor_chain_follow);
    EXPECT_EQ(slot_get(TAIL, obj::facing), r.facing);
    EXPECT_EQ(slot_get(TAIL, obj::x), fx(r.new_x));
    EXPECT_EQ(slot_y(TAIL), 90);
    EXPECT_EQ(calls_at(at::obj_spawn_bubble).size(), 16u);
  }
}

// Every chain slot takes the leader's palette byte and is offered a bubble
// at its position; a slot near the surface splashes into its own effect
// slot unless that one is busy. The splash stand-in leaves its own D7, as
// the splash's sound request does: the pass still visits each slot once.
TEST_F(ChainBodyTest, SurfacePassSplashesOnlyIntoFreeReservedSlots) {
  ram_w32(ram::surface_level, fx(160));
  for (int n = 0; n < 16; ++n)
    SlotBuilder(LEADER + n).pos(40 + n, 300).field(chain::splash_slot, (0xFF000000u | ram::effect_pool) + 0x80u * n)
        .field(obj::palette_override, 0x11);
  ram_w8(chain_slot(0) + obj::palette_override, 0x85);
  SlotBuilder(LEADER, SlotBuilder::keep).pos(40, 150);      // within 16 of the line, its effect slot free
  SlotBuilder(LEADER + 3, SlotBuilder::keep).pos(43, 170);  // near too, but its effect slot is busy
  SlotBuilder(LEADER + 9, SlotBuilder::keep).pos(49, 176);  // exactly 16 below: near
  SlotBuilder(LEADER + 10, SlotBuilder::keep).pos(50, 177);  // 17 below: not near
  ram_w16(slot::address(48 + 3), 30);
  call(at::actor_chain_update);
  const std::vector<StubCall> bubbles = calls_at(at::obj_spawn_bubble);
  ASSERT_EQ(bubbles.size(), 16u);
  for (int n = 0; n < 16; ++n) {
    EXPECT_EQ(bubbles[n].cpu.d[4], ram32(chain_slot(n) + obj::x.offset)) << n;
    EXPECT_EQ(ram8(chain_slot(n) + obj::palette_override), 0x85) << n;
  }
  const std::vector<StubCall> splashes = calls_at(at::obj_spawn_splash);
  ASSERT_EQ(splashes.size(), 2u);
  EXPECT_EQ(splashes[0].cpu.a[2], (0xFF000000u | ram::effect_pool));
  EXPECT_EQ(splashes[0].cpu.d[5], fx(163));  // the splash point: 3 below the line
  EXPECT_EQ(splashes[0].cpu.d[4], fx(35));  // less half the distance to the line
  EXPECT_EQ(splashes[1].cpu.a[2], (0xFF000000u | ram::effect_pool) + 0x80u * 9);
}

// Pixel y 159 and 160 request $020E (D0 = 160 - y either way); only 160
// requests $040F.
TEST_F(ChainBodyTest, SoundsAtTheLine) {
  struct Row {
    int16_t y;
    std::vector<uint16_t> near, at;
  };
  const Row rows[] = {{158, {}, {}}, {159, {0x020E}, {}}, {160, {0x020E}, {0x040F}}, {161, {}, {}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.y);
    SlotBuilder(LEADER).y(r.y);
    services().sounds.clear();
    run_on_leader(at::actor_chain_sound_near_160);
    EXPECT_EQ(services().sounds, r.near);
    EXPECT_EQ(cpu().d[0] & 0xFFFF, static_cast<uint16_t>(160 - r.y));
    services().sounds.clear();
    run_on_leader(at::actor_chain_sound_at_160);
    EXPECT_EQ(services().sounds, r.at);
  }
}

// The leader's x is always taken from its track x, whatever moved it.
TEST_F(ChainBodyTest, LeaderMoveRewritesXFromTheTrack) {
  SlotBuilder(LEADER).x(999).y(100).field(chain::track_x, fx(-80)).vel(0x18000, -0x8000);
  run_on_leader(at::actor_chain_leader_move);
  EXPECT_EQ(leader32(chain::track_x), fx(-80) + 0x18000);
  EXPECT_EQ(leader32(obj::x), fx(-80) + 0x18000);
  EXPECT_EQ(leader32(obj::y), fx(100) - 0x8000);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace chain_test
