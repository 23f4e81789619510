// The edge spawner: its first frame, the random interval, the camera lock
// at $2B00, a search that finds no slot, and the widening hook behind the
// spawn step run by the adapter on the real slot search.
#include <cstring>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"
#include "runtime/adapter/cheats.h"
#include "runtime/adapter/widescreen.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int SPAWNER = 4;
// The search covers 16 slots from 25 down to 10, so it is given D0 = 15, as checked in the first
// test.
constexpr int SEARCH_TOP = 25;     // $FFCC80
constexpr int SEARCH_BOTTOM = 10;  // $FFC500
constexpr int BELOW_SEARCH = 9;    // $FFC480: where A2 ends after a failed search

class EdgeSpawnerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image();
    routines({{at::act_edge_spawner, act_edge_spawner}});
    stand_in_services(SVC_FREE_SLOTS | SVC_SLOT_CLEARS);
    install();
    ram_w16(ram::camera_x, 0x1000);
  }
  // The manager does not move the spawner (move = false), so its position stays as built.
  HandlerRun frame(int n = 1) { return run_handler(at::act_edge_spawner, SPAWNER, n, ManagerRegs{.move = false}); }
  static void running(uint16_t timer) { SlotBuilder(SPAWNER).type(80).state(1).timer(timer).field(obj::hidden, 1); }
  // Counts the objects of type 246 (the spawned type) anywhere in the search range.
  static int spawned() {
    int n = 0;
    for (int s = SEARCH_BOTTOM; s <= SEARCH_TOP; ++s) n += slot_get(s, obj::type) == 246;
    return n;
  }
};

// Slot 25 is taken, so the downward search stops at 24. That slot's leftover timer and x fraction
// come back cleared. The interval is 128 + ($1234 & $3F) = 180. The new object goes 352 pixels
// right of camera x $1000, at y 192.
TEST_F(EdgeSpawnerTest, FirstFrameSetsUpAndSpawnsBeyondTheRightEdge) {
  SlotBuilder(SPAWNER).type(80).field(obj::events, 0x40).flags(0x13);
  SlotBuilder(SEARCH_TOP).type(5).timer(3);
  SlotBuilder(SEARCH_TOP - 1).timer(3).field(obj::x, 0x12345678);  // free, with leftovers
  ram_w16(ram::random_value, 0x1234);
  frame();
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 1u);
  EXPECT_EQ(slot_get(SPAWNER, obj::hidden), 1u);
  EXPECT_EQ(slot_get(SPAWNER, obj::events), 0u);
  EXPECT_EQ(slot_get(SPAWNER, obj::flags), 0u);
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 128u + 0x34);
  const int s = SEARCH_TOP - 1;
  EXPECT_EQ(slot_get(s, obj::type), 246u);
  EXPECT_EQ(slot_get(s, obj::x), (0x1000u + 352) << 16) << "fraction 0";
  EXPECT_EQ(slot_get(s, obj::y), 192u << 16);
  EXPECT_EQ(slot_get(s, obj::timer), 0u);
  EXPECT_EQ(slot_get(s, obj::state), 0u);
  const StubCall& search = calls().front();
  EXPECT_EQ(search.address, at::obj_find_free_slot_down);
  EXPECT_EQ(search.cpu.d[0] & 0xFFFF, 15u);
  EXPECT_EQ(search.cpu.a[2] & 0xFFFFFF, slot::address(SEARCH_TOP));
}

// The timer reloads to 128 + (random & $3F), so the high bits of the random number are ignored, as
// the $FFC0 and $FFFF cases show. A timer of 0 spawns in the same frame, so the next attempt comes
// timer + 1 frames later: 129 to 192.
TEST_F(EdgeSpawnerTest, ReloadsWithARandomIntervalOf129To192Frames) {
  struct Case {
    uint16_t random, timer;
  } cases[] = {{0x0000, 128}, {0x003F, 191}, {0xFFC0, 128}, {0xFFFF, 191}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.random);
    for (int s = SEARCH_BOTTOM; s <= SEARCH_TOP; ++s) SlotBuilder{s};
    running(0);
    ram_w16(ram::random_value, c.random);
    frame();
    EXPECT_EQ(spawned(), 1);
    EXPECT_EQ(slot_get(SPAWNER, obj::timer), c.timer);
    frame(c.timer);
    EXPECT_EQ(spawned(), 1) << "still waiting";
    frame();
    EXPECT_EQ(spawned(), 2) << "the attempt comes timer + 1 frames later";
  }
}

// The camera test is a signed compare against $2B00. $2B01 and $7FFF end the spawner, but $8000
// counts as negative and does not. When it ends, both left bounds are pinned to $2B00, the spawner
// frees itself and nothing spawns.
TEST_F(EdgeSpawnerTest, CameraPastTheLockPinsBothLeftBoundsAndEnds) {
  struct Case {
    uint16_t camera_x;
    bool ends;
  } cases[] = {{0x2B00, false}, {0x2B01, true}, {0x7FFF, true}, {0x8000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera_x);
    for (int s = SEARCH_BOTTOM; s <= SEARCH_TOP; ++s) SlotBuilder{s};
    running(0);
    ram_w16(ram::camera_x, c.camera_x);
    ram_w16(ram::camera_limits, 0x1111);
    ram_w16(ram::player_limits, 0x2222);
    HandlerRun r = frame();
    EXPECT_EQ(r.freed, c.ends);
    EXPECT_EQ(ram16(ram::camera_limits), c.ends ? 0x2B00u : 0x1111u);
    EXPECT_EQ(ram16(ram::player_limits), c.ends ? 0x2B00u : 0x2222u);
    EXPECT_EQ(spawned(), c.ends ? 0 : 1) << "never a spawn in the last frame";
  }
}

// With every slot in range taken, the reload still happens (128 + 5 = 133). The only RAM written
// is the spawner's own 128-byte slot and the stack.
TEST_F(EdgeSpawnerTest, FullSearchRangeMakesNothingAndStillWaitsAFullInterval) {
  for (int s = SEARCH_BOTTOM; s <= SEARCH_TOP; ++s) SlotBuilder(s).type(7).pos(10, 20);
  running(0);
  ram_w16(ram::random_value, 5);
  const RamSnapshot before = ram_snapshot();
  frame();
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 133u);
  // Nothing written but the spawner's slot (and the stack).
  EXPECT_EQ(ram_changes_outside(before, {{slot::address(SPAWNER), slot::address(SPAWNER) + 127}, STACK_BYTES}),
            std::vector<uint32_t>{});
  EXPECT_TRUE(services().cleared_slots.empty());
}

// The widening hook behind the spawn step, with the real slot search: a wide
// view 80 pixels beyond each side of a tiled stage.
class EdgeSpawnerWideTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image();
    routines({{at::act_edge_spawner, act_edge_spawner},
              {at::obj_find_free_slot_down, obj_find_free_slot_down},
              {at::obj_clear_slot_a2, obj_clear_slot_a2},
              {at::obj_clear_slot_a1, obj_clear_slot_a1}});
    descriptor_.address_hook = adapter_address_hook;
    install();
    widescreen_state_init();
    ASSERT_EQ(widescreen_set_mode("fit"), 1);
    // With the view 480 wide in "fit" mode, the expected widening is 80 pixels, as the tests below
    // check.
    g_widescreen.last_width = 480;
    tiled_scene(500);
  }
  void TearDown() override {
    widescreen_state_init();
    GameTest::TearDown();
  }
  // Camera at x `cx` in a tiled room from 0 to 1320.
  static void tiled_scene(int cx) {
    ram_w16(ram::game_mode, 4);
    ram_w16(ram::scroll_geometry, 4);
    ram_w16(ram::stage_id, 0x2C);
    ram_w16(ram::camera_x, static_cast<uint16_t>(cx));
    ram_w16(ram::camera_y, 100);
    ram_w16(ram::layout_masks, 0x07FF);
    ram_w16(ram::layout_masks + 2, 0x00FF);
    ram_w16(ram::scroll_max_x, 2000);
    ram_w16(ram::layout_row_step, 64);
    ram_w32(ram::layout_ptr, 0x020000);
    ram_w32(ram::block_defs_ptr, 0x030000);
    ram_w16(ram::camera_limits, 0);
    ram_w16(ram::camera_limits + 2, 1000);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 64; ++col) rom_w8(0x020000 + row * 64 + col, static_cast<uint8_t>(col == 0 ? 63 : col));
  }
  HandlerRun frame() { return run_handler(at::act_edge_spawner, SPAWNER, 1, ManagerRegs{.move = false}); }
};

// The range is empty, so the search takes slot 25. The hook then moves the new object out by 80
// and counts one edge shift.
TEST_F(EdgeSpawnerWideTest, NewObjectMovesOutToTheWideEdge) {
  SlotBuilder(SPAWNER).type(80).state(1);
  frame();
  EXPECT_EQ(slot_get(SEARCH_TOP, obj::type), 246u);
  EXPECT_EQ(slot_x(SEARCH_TOP), 500 + 352 + 80);
  EXPECT_EQ(g_widescreen.edge_shifts, 1u);
}

// After a failed search, A2 is left on slot 9. The hook must leave that live object at x 852 even
// though it sits on the native spawn x. The spawner still reloads its timer.
TEST_F(EdgeSpawnerWideTest, FailedSearchLeavesTheLiveObjectBelowTheRangeWhereItIs) {
  for (int s = SEARCH_BOTTOM; s <= SEARCH_TOP; ++s) SlotBuilder(s).type(7).pos(600, 20);
  SlotBuilder(BELOW_SEARCH).type(9).pos(500 + 352, 40);
  SlotBuilder(SPAWNER).type(80).state(1);
  frame();
  EXPECT_EQ(slot_x(BELOW_SEARCH), 852) << "A2 points here after the failed search";
  EXPECT_EQ(g_widescreen.edge_shifts, 0u);
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 128u);
}

// With the "original" spawn range, the hook leaves the new object at the native 500 + 352.
TEST_F(EdgeSpawnerWideTest, OriginalSpawnRangeKeepsTheNativeEdge) {
  ASSERT_EQ(widescreen_set_spawn_range("original"), 1);
  SlotBuilder(SPAWNER).type(80).state(1);
  frame();
  EXPECT_EQ(slot_x(SEARCH_TOP), 852);
}

}  // namespace VXM_TEST_FILE
}  // namespace
