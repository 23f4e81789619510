// The two layout switch objects: one frame each, the same steps with their
// own lower limit, layout and stage.
#include <cstring>

#include "game/testing/game_kit.h"

void actor_layout_switch_stage8();
void actor_layout_switch_stage9();

namespace {
namespace VXM_TEST_FILE {

constexpr int SWITCH = 20;

class LayoutSwitchTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Every twin check below expects zeros wherever a handler does not write.
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    routines({{at::actor_layout_switch_stage8, actor_layout_switch_stage8},
              {at::actor_layout_switch_stage9, actor_layout_switch_stage9}});
    stand_in_services(SVC_SLOT_CLEARS);
    // The geometry record's camera limits; the call sees index 3.
    stub(at::scroll_set_geometry, [this] {
      geometry_seen = ram16(ram::scroll_geometry);
      ram_w16(ram::scroll_max_x, 1200);
      ram_w16(ram::scroll_max_y, 400);
      ram_w16(ram::scroll_geometry_applied, ram16(ram::scroll_geometry));
      // Clobbered so the handler cannot rely on A0 or D0 across the call.
      tr_a(0) = CLOBBER;
      tr_d(0) = CLOBBER;
    });
    stub(at::obj_clear_spawn_flags);
    image();
    install();
  }
  uint16_t geometry_seen = 0;
};

TEST_F(LayoutSwitchTest, EachTwinFoldsPositionsAndSwitchesLayoutAndStage) {
  struct Twin {
    uint32_t entry;
    uint16_t lower, y_max;
    uint32_t layout;
    uint16_t stage;
  } twins[] = {{at::actor_layout_switch_stage8, 400, 640, ram::alt_layout, 8},
               {at::actor_layout_switch_stage9, 0, 240, ram::extra_layout, 9}};
  for (const Twin& t : twins) {
    std::memset(g_machine.m68k_ram + 0xC000, 0, 0x2000);
    clear_calls();
    for (int n = 1; n < 64; ++n)
      if (n != SWITCH) SlotBuilder(n).type(30 + n).x_fx(static_cast<uint32_t>(0x0600 + n) << 16 | 0x4000).y(900).timer(8);
    SlotBuilder(SWITCH).type(90).pos(3000, 100);
    SlotBuilder(0).x_fx(0x03E8'8000).y_fx(0x0123'4000);
    ram_w32(ram::camera_x, 0x02BC'8000);
    run_handler(t.entry, SWITCH);
    EXPECT_EQ(slot_get(SWITCH, obj::type), 0u) << "its own slot freed";
    for (int n = 1; n < 64; ++n) {
      if (n == SWITCH) continue;
      // Slots 41 to 63 lose their type word.
      const bool dropped = n >= 41;
      // Slots 3 to 8 keep only the low nine bits of x, for example 0x0603 becomes 0x0003; the
      // fraction is kept.
      const bool folded = n >= 3 && n <= 8;
      EXPECT_EQ(slot_get(n, obj::type), dropped ? 0u : static_cast<uint32_t>(30 + n)) << n;
      EXPECT_EQ(slot_get(n, obj::timer), 8u) << n << ": only the type word is cleared";
      const uint32_t x = static_cast<uint32_t>(0x0600 + n);
      EXPECT_EQ(slot_get(n, obj::x), (folded ? (x & 0x1FF) : x) << 16 | 0x4000) << n;
      EXPECT_EQ(slot_y(n), 900) << n;
    }
    // 0x03E8 is 1000, and 1000 & 511 = 488 = 0x1E8.
    EXPECT_EQ(ram32(ram::player_x), 0x01E8'8000u) << "1000 & 511, fraction kept";
    EXPECT_EQ(ram32(ram::follow_prev_x), 0x01E8'8000u);
    EXPECT_EQ(ram32(ram::follow_prev_y), 0x0123'4000u);
    // 0x2BC is 700, and 700 & 511 = 188 = 0xBC.
    EXPECT_EQ(ram32(ram::camera_x), 0x00BC'8000u) << "700 & 511";
    EXPECT_EQ(geometry_seen, 3u);
    EXPECT_EQ(ram16(ram::camera_limits), 0u);
    EXPECT_EQ(ram16(ram::camera_limits + 2), 1200u);
    EXPECT_EQ(ram16(ram::camera_limits + 4), 0u);
    EXPECT_EQ(ram16(ram::camera_limits + 6), t.lower);
    EXPECT_EQ(slot_get(0, obj::x_min), 0u);
    EXPECT_EQ(slot_get(0, obj::x_max), 1520u);
    EXPECT_EQ(slot_get(0, obj::y_min), 0u);
    EXPECT_EQ(slot_get(0, obj::y_max), t.y_max);
    EXPECT_EQ(ram32(ram::layout_ptr), t.layout);
    EXPECT_EQ(ram16(ram::stage_id), t.stage);
    // Exactly these three calls happen, geometry first and the switch's own slot clear last.
    EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::scroll_set_geometry, at::obj_clear_spawn_flags,
                                                       at::obj_clear_slot_a1}));
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
