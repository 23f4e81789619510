// The type-99 starter, the player low-priority zone and the purge of types
// 184 and 185.
#include "set_piece_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Tests three handlers that do their work in a single pass: the type-99 starter that replaces slot
// 63 and frees itself, the zone that holds the player's priority at 0 until the player is 704
// pixels to its right, and the purge that clears every slot from 2 up holding type 184 or 185.
// SetUp stubs the type-99 spawn to clear slot LAST, write type 99 and store D0 & 3 at offset 84,
// so the test can see the value passed. It also stubs the partial clear to zero only the first 80
// bytes at A2 and overwrite D0, so the purge must work without D0 surviving the call.
constexpr int OBJECT = 21;

class OneFrameObjectsTest : public SetPieceTest {
 protected:
  void SetUp() override {
    SetPieceTest::SetUp();
    stub(at::obj_spawn_type99, [] {
      uint32_t slot = slot::address(slot::LAST);
      for (uint32_t i = 0; i < slot::BYTES; i += 2) ram_w16(slot + i, 0);
      ram_w16(slot, 99);
      ram_w16(slot + 84, g_machine.cpu.d[0] & 3);
    });
    // Clears the first 80 bytes and keeps A2; D0 is the routine's own.
    stub(at::obj_clear_a2_keep, [] {
      for (uint32_t i = 0; i < 80; i += 2) ram_w16(g_machine.cpu.a[2] + i, 0);
      g_machine.cpu.d[0] = CLOBBER;
    });
    use(SVC_SLOT_CLEARS);
  }
};

// Slot 63 starts as a busy type-140 object; after one frame it holds a fresh type 99 with 3 at
// byte 84, and the starter's own slot is freed. The two calls come in that order, spawn then
// clear.
TEST_F(OneFrameObjectsTest, TypeNinetyNineStarterReplacesSlot63AndEnds) {
  SlotBuilder(slot::LAST).type(140).state(3).timer(9);
  SlotBuilder(OBJECT).type(80);
  HandlerRun r = run_handler(at::actor_spawn_type99_once, OBJECT);
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::obj_spawn_type99, at::obj_clear_slot_a1}));
  EXPECT_EQ(calls()[0].cpu.d[0] & 0xFFFF, 3u);
  EXPECT_EQ(slot_get(slot::LAST, obj::type), 99u);
  EXPECT_EQ(slot_get(slot::LAST, obj::state), 0u);
  EXPECT_EQ(slot_get(slot::LAST, obj::timer), 0u);
  EXPECT_EQ(ram16(slot::address(slot::LAST) + 84), 3u);
  EXPECT_EQ(calls()[1].a7, calls()[0].a7 + 4) << "a tail jump: the clear returns to the manager";
}

// Each frame the zone sets the player's priority byte to 0 and clears its own events and flags
// word; once player x reaches the object's x + 704 it puts 0xFF back and frees itself. So 703
// keeps it, 704 ends it, any distance to the left never does, and 705 on the second frame ends it
// after two frames.
TEST_F(OneFrameObjectsTest, LowPriorityZoneLastsUntilThePlayerIs704PixelsPast) {
  // Player x relative to the object, frame by frame, and whether the zone
  // has ended after that frame.
  struct Case { std::vector<int> player_dx; int ends_on; } cases[] = {
      {{0, 300, 703, 704}, 4}, {{704}, 1}, {{2000}, 1}, {{-50, -3000, 703}, 0}, {{100, 705}, 2}};
  for (const Case& c : cases) {
    services().cleared_slots.clear();
    SlotBuilder(OBJECT).type(81).pos(1000, 200).field(obj::events, 0x20).flags(0x13);
    ram_w8(ram::player_priority, 0xFF);
    int ended = 0;
    for (size_t f = 0; f < c.player_dx.size() && !ended; ++f) {
      ram_w16(ram::player_x, static_cast<uint16_t>(1000 + c.player_dx[f]));
      if (run_handler(at::actor_player_low_priority_zone, OBJECT).freed) ended = static_cast<int>(f) + 1;
      if (!ended) {
        EXPECT_EQ(ram8(ram::player_priority), 0u) << c.player_dx[f];
        EXPECT_EQ(ram16(slot::address(OBJECT) + obj::events), 0u) << "events and flags cleared";
      }
    }
    EXPECT_EQ(ended, c.ends_on) << c.player_dx.back();
    EXPECT_EQ(ram8(ram::player_priority), ended ? 0xFFu : 0u);
  }
}

// 0x7E00 + 704 is 0x80C0, which as a signed word is negative, so player x 0x0010 already counts as
// past and the zone ends in its first frame.
TEST_F(OneFrameObjectsTest, LowPriorityZoneComparesSixteenBitSums) {
  // The object's x + 704 wraps: a player at any x ends it at once.
  SlotBuilder(OBJECT).type(81).pos(0x7E00, 0);
  ram_w16(ram::player_x, 0x0010);
  EXPECT_TRUE(run_handler(at::actor_player_low_priority_zone, OBJECT).freed);
}

// Slots 2 to 63 are scanned, so slots 0 and 1 keep types 184 and 185. Only exact type words 184
// and 185 are cleared: 183, 186 and 0xB800, whose high byte is 184, stay. Clearing covers the
// first 80 bytes, so timer and body_x survive, and the purge's own state goes from 6 to 7.
TEST_F(OneFrameObjectsTest, PurgeFreesTypes184And185FromSlot2UpAndStepsTheState) {
  const int purged[] = {2, 17, 40, 63};
  SlotBuilder(0).type(184).timer(1);
  SlotBuilder(1).type(185).timer(1);
  for (int s : purged) SlotBuilder(s).type(s % 2 ? 185 : 184).state(4).timer(7).field(obj::body_x, 0x11223344);
  SlotBuilder(3).type(183);
  SlotBuilder(4).type(186);
  SlotBuilder(5).type(0xB800);
  SlotBuilder(OBJECT).type(50).state(6);
  run_handler(at::actor_purge_types_184_185, OBJECT);
  // The stub overwrites D0 on every call, yet all four slots are reached, so the scan's count does
  // not live in D0 across the call.
  EXPECT_EQ(calls_to(at::obj_clear_a2_keep), 4) << "all four purged, though each call changes D0";
  for (int s : purged) {
    EXPECT_EQ(slot_get(s, obj::type), 0u) << s;
    EXPECT_EQ(slot_get(s, obj::timer), 7u) << "bytes from +80 on are kept";
    EXPECT_EQ(slot_get(s, obj::body_x), 0x11223344u);
  }
  EXPECT_EQ(slot_get(0, obj::type), 184u) << "the player's slot is never touched";
  EXPECT_EQ(slot_get(1, obj::type), 185u) << "nor the partner's";
  EXPECT_EQ(slot_get(3, obj::type), 183u);
  EXPECT_EQ(slot_get(4, obj::type), 186u);
  EXPECT_EQ(slot_get(5, obj::type), 0xB800u);
  EXPECT_EQ(slot_get(OBJECT, obj::state), 7u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
