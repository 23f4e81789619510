// Camera limit and section triggers.
#include "actors1_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int TRIGGER = 12;
constexpr uint32_t CAM_X_MIN = ram::camera_limits, CAM_X_MAX = ram::camera_limits + 2;
constexpr uint32_t CAM_Y_MIN = ram::camera_limits + 4, CAM_Y_MAX = ram::camera_limits + 6;
// The player bounds are read at fixed offsets from the start of the object table.
constexpr uint32_t P_X_MIN = ram::object_table + 110, P_X_MAX = ram::object_table + 112;
constexpr uint32_t P_Y_MAX = ram::object_table + 116;

class CameraTriggersTest : public Actors1Test {
 protected:
  void SetUp() override {
    Actors1Test::SetUp();
    // Both routines are recorded but do nothing, so the test checks only their order.
    stub(at::scroll_set_geometry);
    stub(at::obj_clear_spawn_flags);
    use(SVC_SLOT_CLEARS);
  }
  void limits(uint16_t v) {
    // Fills all seven limit words with `v`, so a word that an entry leaves alone still reads `v`.
    for (uint32_t a : {CAM_X_MIN, CAM_X_MAX, CAM_Y_MIN, CAM_Y_MAX, P_X_MIN, P_X_MAX, P_Y_MAX}) ram_w16(a, v);
  }
};

TEST_F(CameraTriggersTest, LimitSettersWriteTheirLimitsAndFreeTheirSlot) {
  // From camera pixel x 1000 the $430 window gives 1000 to 2072 (+1072) for the camera and 1000 to
  // 2392 (+1392) for the player. From 0xFC00 the same sums wrap at 16 bits to 0x0030 and 0x0170.
  // The $510 window adds 1296 and 1616 to 500, and the left lock sets only the two left limits.
  struct Case { uint32_t entry; uint16_t camera; uint16_t cx0, cx1, cy0, px0, px1; } cases[] = {
      {at::actor_scroll_window_430, 1000, 1000, 2072, 0x7777, 1000, 2392},
      {at::actor_scroll_window_430, 0xFC00, 0xFC00, 0x0030, 0x7777, 0xFC00, 0x0170},
      {at::actor_scroll_window_510, 500, 500, 1796, 0x7777, 500, 2116},
      {at::actor_scroll_left_lock, 700, 700, 0x7777, 0x7777, 700, 0x7777},
      {at::actor_camera_y_min_1535, 700, 0x7777, 0x7777, 1535, 0x7777, 0x7777},
  };
  for (const Case& c : cases) {
    limits(0x7777);
    services().cleared_slots.clear();
    // Slot 30 holds an object so that the entry which empties it can be seen.
    SlotBuilder(30).type(7);
    ram_w32(ram::camera_x, static_cast<uint32_t>(c.camera) << 16 | 0x8000);
    SlotBuilder(TRIGGER).type(90);
    EXPECT_TRUE(run_handler(c.entry, TRIGGER).freed);
    EXPECT_EQ(ram16(CAM_X_MIN), c.cx0);
    EXPECT_EQ(ram16(CAM_X_MAX), c.cx1);
    EXPECT_EQ(ram16(CAM_Y_MIN), c.cy0);
    EXPECT_EQ(ram16(CAM_Y_MAX), 0x7777u);
    EXPECT_EQ(ram16(P_X_MIN), c.px0);
    EXPECT_EQ(ram16(P_X_MAX), c.px1);
    EXPECT_EQ(ram16(P_Y_MAX), 0x7777u);
    bool anchor = c.entry == at::actor_scroll_window_430;
    EXPECT_EQ(slot_get(30, obj::type) == 0, anchor) << "only the $430 window empties slot 30";
  }
}

TEST_F(CameraTriggersTest, SectionSwitchMovesPlayDownAndEmptiesTheGeneralPool) {
  // Each slot from 1 to 33 gets its own type and hp, so every cleared type word and every kept hp
  // can be checked.
  for (int s = 1; s <= 33; ++s) SlotBuilder(s).type(40 + s).hp(s);
  ram_w32(ram::player_x, 0x01230800);
  ram_w32(ram::player_y, 0x00400010);
  ram_w32(ram::camera_x, 0x00800000);
  ram_w32(ram::camera_y, 0x00100000);
  // A1 holds the trigger's slot address with 0xFF in the high byte.
  tr_a(1) = 0xFF000000u | slot::address(TRIGGER);
  call(at::actor_section_switch);
  for (int s = 1; s <= 33; ++s) {
    // Slots 2 to 31, the trigger's slot among them, are emptied, while slots 1, 32 and 33 keep
    // their objects.
    EXPECT_EQ(slot_get(s, obj::type) == 0, s >= 2 && s <= 31) << s;
    // The trigger's own slot is left out of the hp check.
    if (s != TRIGGER) {
      EXPECT_EQ(slot_get(s, obj::hp), static_cast<uint32_t>(s)) << "only type words change";
    }
  }
  EXPECT_EQ(ram32(ram::player_x), 0x01230800u);
  // Play moves down by 0x1FF pixels: player y 0x0040 becomes 0x023F with its fraction kept, and
  // camera y 0x0010 becomes 0x020F. Neither x moves.
  EXPECT_EQ(ram32(ram::player_y), 0x023F0010u);
  // The follow position pair takes the player's new x and y.
  EXPECT_EQ(ram32(ram::follow_prev_x), 0x01230800u);
  EXPECT_EQ(ram32(ram::follow_prev_x + 4), 0x023F0010u);
  EXPECT_EQ(ram32(ram::camera_y), 0x020F0000u);
  EXPECT_EQ(ram32(ram::camera_x), 0x00800000u);
  EXPECT_EQ(ram16(ram::scroll_geometry), 5u);
  EXPECT_EQ(ram16(CAM_X_MIN), 0u);
  EXPECT_EQ(ram16(CAM_X_MAX), 1215u);
  EXPECT_EQ(ram16(CAM_Y_MIN), 255u);
  EXPECT_EQ(ram16(CAM_Y_MAX), 511u);
  EXPECT_EQ(ram16(P_X_MIN), 0u);
  EXPECT_EQ(ram16(P_X_MAX), 0x7FFFu);
  EXPECT_EQ(ram16(P_Y_MAX), 767u);
  EXPECT_EQ(ram32(ram::layout_ptr), 0xFF5000u);
  EXPECT_EQ(ram16(ram::scroll_mode), 5u);
  EXPECT_EQ(ram16(ram::stage_id), 2u);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::scroll_set_geometry, at::obj_clear_spawn_flags,
                                                    at::obj_clear_slot_a1}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
