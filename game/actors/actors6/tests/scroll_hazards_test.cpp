// The scroll-tracked hazard rows: 34 hazards in their three runs of slots,
// two rows of 16 placed from the camera and the column scroll words, the
// game-over stage while the player has no hit points, and the set-up
// object that makes them.
#include "attack_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Checks the creation and per-frame tracking of the scroll hazards on the attack fixture.
// `hazard_slots` lists the 34 slots in their order (22 + 8 + 4), and the test fixture's set-up
// fills every slot from 1 with type 99 at (7, 7), so a slot the code touches by mistake shows up.
// Tracking places the first 32 hazards as two rows of 16 columns: x from the camera rounded down
// to 8, plus 16 per column, and y from a fixed line minus that column's plane A or plane B scroll
// word. The set-up object then turns the fixed host slot into the host and makes the hazards.
std::vector<int> hazard_slots() {
  std::vector<int> out;
  for (int n = 5; n <= 26; ++n) out.push_back(n);   // $FFC280-$FFCD00
  for (int n = 34; n <= 41; ++n) out.push_back(n);  // $FFD100-$FFD480
  for (int n = 48; n <= 51; ++n) out.push_back(n);  // $FFD800-$FFD980
  return out;
}

class HazardsTest : public AttackTest {
 protected:
  void SetUp() override {
    AttackTest::SetUp();
    image().state_table(rom::SCROLL_HAZARD_STATE_TABLE, {at::actor_scroll_hazard_host_0299be});
    for (int n = 1; n < slot::COUNT; ++n) SlotBuilder(n).type(99).pos(7, 7);
  }
  static bool is_hazard(int n) {
    // A linear search of the 34-entry list, called once per slot.
    for (int h : hazard_slots())
      if (h == n) return true;
    return false;
  }
};

TEST_F(HazardsTest, CreatesThirtyFourHazardsInTheirSlotsAndNowhereElse) {
  call(at::actor_create_scroll_hazards);
  for (int n = 1; n < slot::COUNT; ++n) {
    SCOPED_TRACE(n);
    if (!is_hazard(n)) {
      EXPECT_EQ(slot_get(n, obj::type), 99u);
      continue;
    }
    EXPECT_EQ(slot_get(n, obj::type), 163u);
    EXPECT_EQ(slot_get(n, obj::frame), 57u);
    EXPECT_EQ(slot_get(n, obj::flags), 0xD1u);
    EXPECT_EQ(slot_get(n, obj::events), 0u);
    EXPECT_EQ(slot_get(n, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(n, obj::hidden), 1u);
    EXPECT_EQ(slot_get(n, obj::timer), 3u);
    EXPECT_EQ(slot_get(n, obj::hp), 0x0FFFu);
    EXPECT_EQ(slot_get(n, obj::box_w), 8u);
    EXPECT_EQ(slot_get(n, obj::box_h), 8u);
    EXPECT_EQ(slot_get(n, obj::contact_damage), 24u);
    EXPECT_EQ(slot_get(n, obj::x), 0u);
    EXPECT_EQ(slot_get(n, obj::y), 0u);
  }
}

TEST_F(HazardsTest, RowsFollowTheCameraAndEachColumnsScrollWord) {
  call(at::actor_create_scroll_hazards);
  for (uint16_t camera_x : {0x0107, 0x0100, 0x0000}) {
    SCOPED_TRACE(camera_x);
    ram_w16(ram::camera_x, camera_x);
    for (uint32_t k = 0; k < 16; ++k) {
      ram_w16(ram::vscroll_values + 4 * k, 3 * k);          // plane A
      ram_w16(ram::vscroll_values + 4 * k + 2, 0xFFF0 + k);  // plane B: -16 + k
    }
    call(at::actor_track_scroll_hazards);
    const std::vector<int> slots = hazard_slots();
    // For example camera x 0x0107 rounds down to 0x0100, so column 0 is at 272 and column 15 at
    // 512.
    const int left = (camera_x & ~7) + 16;
    for (int i = 0; i < 32; ++i) {
      SCOPED_TRACE(slots[i]);
      // Slots i and i + 16 share column k; row one reads the plane A word at vscroll_values + 4k,
      // row two the plane B word 2 bytes further on.
      const int k = i % 16;
      EXPECT_EQ(slot_x(slots[i]), left + 16 * k);
      // Row two is -648 minus the plane B word: with the word at -16 + k that is -632 - k, read
      // back as a signed 16-bit y.
      EXPECT_EQ(slot_y(slots[i]), i < 16 ? 144 - 3 * k : static_cast<int16_t>(-648 + 16 - k));
    }
    // The last two are never placed.
    for (int i : {32, 33}) {
      EXPECT_EQ(slot_get(slots[i], obj::x), 0u);
      EXPECT_EQ(slot_get(slots[i], obj::y), 0u);
    }
  }
}

TEST_F(HazardsTest, StageSixIsSetWhileThePlayerHasNoHitPoints) {
  struct Case {
    int16_t hp;
    uint16_t stage_out;
  };
  // hp - 1 as a 16-bit value: negative for 0 and below, but -32768 wraps.
  for (const Case& c : {Case{1, 3}, Case{0, 6}, Case{-1, 6}, Case{-32768, 3}, Case{200, 3}}) {
    SCOPED_TRACE(c.hp);
    ram_w16(ram::stage_id, 3);
    ram_w16(ram::player_hp, static_cast<uint16_t>(c.hp));
    call(at::actor_track_scroll_hazards);
    EXPECT_EQ(ram16(ram::stage_id), c.stage_out);
  }
}

TEST_F(HazardsTest, SetUpObjectMakesTheHostAndTheHazards) {
  struct Case {
    int running;
    bool freed;
  };
  // The set-up runs once from slot 30 and once from the host slot itself; only in the first case
  // is the running slot freed, since in the second it becomes the host.
  for (const Case& c : {Case{30, true}, Case{attack::HAZARD_HOST_SLOT, false}}) {
    SCOPED_TRACE(c.running);
    for (int n = 1; n < slot::COUNT; ++n) SlotBuilder(n).type(99).pos(7, 7);
    // The running object is type 162 in state 0; the host it makes is the same type in state 1.
    SlotBuilder(c.running).type(162).state(0);
    services().cleared_slots.clear();
    call_on(at::actor_scroll_hazard_setup_0299ac, c.running);
    EXPECT_EQ(slot_get(attack::HAZARD_HOST_SLOT, obj::type), 162u);
    EXPECT_EQ(slot_get(attack::HAZARD_HOST_SLOT, obj::state), 1u);
    EXPECT_EQ(slot_get(attack::HAZARD_HOST_SLOT, obj::flags), 0x01u);
    EXPECT_EQ(slot_get(attack::HAZARD_HOST_SLOT, obj::hidden), 1u);
    EXPECT_EQ(slot_get(attack::HAZARD_HOST_SLOT, obj::timer), 3u);
    if (c.freed) {
      EXPECT_EQ(slot_get(c.running, obj::type), 0u);
    }
    // The first and the last hazard slots show the hazards were made in both cases.
    EXPECT_EQ(slot_get(5, obj::type), 163u);
    EXPECT_EQ(slot_get(51, obj::type), 163u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
