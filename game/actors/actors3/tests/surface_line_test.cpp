// The surface line's states, its spring and sink, the player held above the
// bottom of the descent, and the spawner's releases, lock and hook site.
#include <cstring>
#include <vector>

#include "runtime/adapter/cheats.h"
#include "runtime/adapter/widescreen.h"
#include "surface_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace surface_kit;

constexpr int LINE = 12;
constexpr int SPAWNER = 13;
constexpr int SLOT4 = 4;
// One pixel in the 16.16 fixed-point positions and speeds: 129 * FIX is pixel 129 with no
// fraction, and a y_vel of 0x14000 is 1.25 pixels per frame.
constexpr uint32_t FIX = 0x10000;

// Runs the line's and the spawner's handlers directly, one call at a time and without the object
// manager, so y_vel is never added to y between calls. Slot clears are recorded in
// services().cleared_slots, and every address hook is logged and answered with hook_answer.
class SurfaceLineTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RomImage& rom = image();
    line_table(rom);
    count_table(rom);
    for (const DispatchEntry& e : line_routines()) routines({e});
    for (const DispatchEntry& e : clamp_routines()) routines({e});
    routines({{at::obj_spawn_type99, obj_spawn_type99}});
    stand_in_services(SVC_SLOT_CLEARS);
    record_hooks([this](uint32_t) { return hook_answer; });
    install();
    // RAM is zeroed after install, so each test starts from an empty object table, a camera at 0
    // and zero limits.
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
  }
  // 0 by default; one test sets it to 1 to check that the release goes the same way when the hook
  // reports the address handled.
  int hook_answer = 0;  // what the recorded address hook answers
  // Writes only the pixel words, so the camera y fraction at camera_y + 2 stays as a test sets it,
  // as the hand-over test does with 0x8000.
  void camera(int x, int y) {
    ram_w16(ram::camera_x, static_cast<uint16_t>(x));
    ram_w16(ram::camera_y, static_cast<uint16_t>(y));
  }
  // One handler call on slot 12, so any change to the line's y comes from the handler itself and
  // never from velocity.
  void run_line() {
    call_on(at::actor_surface_line, LINE);
  }
  void run_spawner() {
    call_on(at::actor_type361_spawner, SPAWNER);
  }
};

// One call per row: the state reached (states run on in the same call), the
// line's y and y_vel afterwards and the surface pixel published.
TEST_F(SurfaceLineTest, StatesAdvanceOnTheCameraAndThePan) {
  // y and y_vel are full 16.16 values. For the bob at y 129, the spring adds (0x800000 - 0x810000)
  // >> 11 = -0x20. At hand-over with camera y 511, y becomes 511 + 24 = 535. The sink's threshold
  // 511 + 64 = 575 is not yet reached, so y_vel goes from 0x100 to 0x2100. In follow with camera y
  // 600, the threshold is 664, which y 700 is past, so the line is set there and stopped.
  struct Case {
    const char* name;
    uint16_t state;
    int cam_x, cam_y;
    uint16_t pan_y;
    uint32_t y;
    int32_t y_vel;
    uint16_t state_after;
    uint32_t y_after;
    int32_t y_vel_after;
  } cases[] = {
      {"set-up runs on into the first bob", 0, 0, 0, 0, 0, 0, 1, 0x007FFFF0, 0x14000},
      {"bob short of the arena", 1, 3773, 600, 0, 129 * FIX, 0, 1, 129 * FIX, -0x20},
      {"arena at camera x 3774, then the spring in state 2", 1, 3774, 510, 0, 129 * FIX, 0, 2, 129 * FIX, -0x20},
      {"state 2 short of camera y 511", 2, 3774, 510, 0, 127 * FIX, 0x100, 2, 127 * FIX, 0x120},
      {"hand-over at camera y 511: 24 below the camera, then the sink", 2, 3774, 511, 0, 127 * FIX, 0x100, 3,
       535 * FIX, 0x2100},
      {"arena and hand-over in one call", 1, 3774, 511, 0, 127 * FIX, 0x1FF00, 3, 535 * FIX, 0x20000},
      {"follow: pan still running, line held 64 below the camera", 3, 3774, 600, 1, 700 * FIX, 0x8000, 3, 664 * FIX,
       0},
      {"follow: pan done, hold in the same call", 3, 3774, 600, 2, 600 * FIX, 0x1F000, 4, 600 * FIX, 0x20000},
      {"hold: rising line falls back", 4, 3774, 600, 2, 600 * FIX, -0x8000, 4, 600 * FIX, -0x6000},
  };
  // RAM is zeroed for each row, so the fraction word after surface_level can only be nonzero if
  // the handler writes it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    camera(c.cam_x, c.cam_y);
    ram_w16(ram::pan_state_y, c.pan_y);
    // An odd 32-bit player x shows that the line takes the whole x, fraction included, on every
    // call.
    ram_w32(ram::player_x, 0x01234567);
    // Player y equal to camera y keeps the follow state's clamp at camera top + 240 from touching
    // the player.
    ram_w16(ram::player_y, static_cast<uint16_t>(c.cam_y));  // well above camera top + 240
    SlotBuilder(LINE).type(360).state(c.state).y_fx(c.y).y_vel(c.y_vel);
    run_line();
    EXPECT_EQ(slot_get(LINE, obj::state), c.state_after);
    EXPECT_EQ(slot_get(LINE, obj::y), c.y_after);
    EXPECT_EQ(slot_get_signed(LINE, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(ram16(ram::surface_level), c.y_after >> 16);
    EXPECT_EQ(ram16(ram::surface_level + 2), 0u) << "only the pixel word is published";
    EXPECT_EQ(slot_get(LINE, obj::x), 0x01234567u);
  }
}

// Set-up keeps only flags bit 0, the bit the integration model ties to the manager adding
// velocity. It clears events and sets hidden to 0xFF. From the start y 0x007FFFF0 it publishes
// pixel 0x7F and leaves the fraction word 0xABCD as it was.
TEST_F(SurfaceLineTest, SetUpMakesAHiddenObjectMovedByVelocity) {
  SlotBuilder(LINE).type(360).field(obj::hidden, 0).flags(0xFF).field(obj::events, 0xFF);
  ram_w32(ram::surface_level, 0x0000ABCD);
  run_line();
  EXPECT_EQ(slot_get(LINE, obj::events), 0u);
  EXPECT_EQ(slot_get(LINE, obj::flags), 1u);
  EXPECT_EQ(slot_get(LINE, obj::hidden), 0xFFu);
  EXPECT_EQ(ram32(ram::surface_level), 0x007FABCDu) << "the fraction word is left as it was";
}

// Slot LAST holds a stale type, state, x and timer, and the marker made there must come out with x
// and timer at 0. Camera y 0 is short of 511, so after the arena the spring runs in state 2.
TEST_F(SurfaceLineTest, ArenaLocksCameraAndPlayerAndPlacesTheMarkerInTheLastSlot) {
  SlotBuilder(slot::LAST).type(7).state(3).x(999).timer(5);
  ram_w16(ram::camera_limits + 4, 0x1111);
  camera(3774, 0);
  SlotBuilder(LINE).type(360).state(1).y(128);
  run_line();
  EXPECT_EQ(slot_get(slot::LAST, obj::type), 99u);
  EXPECT_EQ(ram16(slot_field(slot::LAST, type99::parameter)), 1u);
  EXPECT_EQ(slot_x(slot::LAST), 0) << "cleared before it was made";
  EXPECT_EQ(slot_get(slot::LAST, obj::timer), 0u);
  EXPECT_EQ(ram16(ram::camera_limits), 3775u);
  EXPECT_EQ(ram16(ram::camera_limits + 4), 0x1111u) << "top bound untouched";
  EXPECT_EQ(ram16(ram::camera_limits + 6), 719u);
  EXPECT_EQ(ram16(ram::player_limits), 3775u);
  EXPECT_EQ(ram16(ram::player_limits + 2), 4095u);
  EXPECT_EQ(ram16(ram::player_limits + 6), 991u);
}

// Camera y 511 with fraction 0x8000 is 511.5, and the line copies the whole camera y plus 24,
// giving 0x02178000. A pan state of 7 and a nonzero x step check that the hand-over resets both. A
// pan_target_y of 0x02CF0000 is pixel 719, and the pan speed is 1.0.
TEST_F(SurfaceLineTest, HandOverStartsTheCameraBehaviourAndFreesTheLastSlot) {
  SlotBuilder(slot::LAST).type(42).x(5);  // whatever it holds by then
  ram_w32(ram::camera_x_step, 0x12345678);
  ram_w16(ram::pan_state_y, 7);
  camera(3774, 511);
  ram_w16(ram::camera_y + 2, 0x8000);
  SlotBuilder(LINE).type(360).state(2).y(128);
  run_line();
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(slot::LAST)}));
  EXPECT_EQ(slot_get(slot::LAST, obj::type), 0u);
  EXPECT_EQ(ram16(ram::camera_mode), 3u);
  EXPECT_EQ(ram16(ram::pan_state_y), 0u);
  EXPECT_EQ(ram16(ram::pan_state_x), 2u);
  EXPECT_EQ(ram32(ram::pan_speed_y), 0x00010000u);
  EXPECT_EQ(ram32(ram::pan_target_y), 0x02CF0000u);
  EXPECT_EQ(ram32(ram::camera_x_step), 0u);
  EXPECT_EQ(slot_get(LINE, obj::y), 0x02178000u) << "camera y 511.5 + 24";
}

// Slot 4 holds a swimmer in state 4 at x 100, and the pan end rebuilds it from scratch as type 285
// in state 0 at x 0. Pan state y 2 is what ends state 3, and the top camera bound takes the
// camera's 719.
TEST_F(SurfaceLineTest, PanEndMakesTheFollowerInSlotFourAndFixesTheTopBound) {
  SlotBuilder(SLOT4).type(361).state(4).x(100);
  camera(3774, 719);
  ram_w16(ram::pan_state_y, 2);
  ram_w32(ram::camera_x_step, 0x00010000);
  SlotBuilder(LINE).type(360).state(3).y(783);
  run_line();
  EXPECT_EQ(slot_get(SLOT4, obj::type), 285u);
  EXPECT_EQ(slot_get(SLOT4, obj::state), 0u);
  EXPECT_EQ(slot_x(SLOT4), 0);
  EXPECT_EQ(ram16(ram::camera_limits + 4), 719u);
  EXPECT_EQ(ram32(ram::camera_x_step), 0u);
  EXPECT_EQ(slot_get(LINE, obj::state), 4u);
}

// Camera y 500 with the pan still running (state word 1) keeps the line in state 3. A player at or
// below 740 is put at 740, and only the high word of its y speed is cleared: 0x00031234 becomes
// 0x00001234, while the y fraction 0x4444 stays. At 739 nothing changes, and at -5 nothing changes
// either, so the compare is signed.
TEST_F(SurfaceLineTest, FollowKeepsThePlayerAboveCameraTopPlus240) {
  struct Case {
    int player_y;
    int player_y_after;
    uint32_t y_vel_after;
  } cases[] = {
      {500 + 239, 500 + 239, 0x00031234},
      {500 + 240, 500 + 240, 0x00001234},
      {500 + 300, 500 + 240, 0x00001234},
      {-5, -5, 0x00031234},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_y);
    camera(3774, 500);
    ram_w16(ram::pan_state_y, 1);
    ram_w16(ram::player_y, static_cast<uint16_t>(c.player_y));
    ram_w16(ram::player_y + 2, 0x4444);
    ram_w32(ram::player_y_vel, 0x00031234);
    SlotBuilder(LINE).type(360).state(3).y(0);
    run_line();
    EXPECT_EQ(static_cast<int16_t>(ram16(ram::player_y)), c.player_y_after);
    EXPECT_EQ(ram16(ram::player_y + 2), 0x4444u);
    EXPECT_EQ(ram32(ram::player_y_vel), c.y_vel_after);
  }
}

// The spring adds (0x800000 - y) >> 11 as an arithmetic shift, clamps y_vel to ±0x14000 and leaves
// y alone. 2048 units above 128 gives +1, and one unit below gives -1 because the shift rounds
// down. At y 100 it adds 28 * 32 = 0x380, so 0x13E00 becomes 0x14180 and is clamped to 0x14000. At
// y 300 it subtracts 0x1580, so -0x13000 is clamped at -0x14000.
TEST_F(SurfaceLineTest, SpringPullsTowardY128WithinOneAndAQuarter) {
  struct Case {
    uint32_t y;
    int32_t y_vel, y_vel_after;
  } cases[] = {
      {128 * FIX, 0x3000, 0x3000},
      {128 * FIX - 2048, 0, 1},
      {128 * FIX + 1, 0, -1},
      {100 * FIX, 0x13E00, 0x14000},
      {0, 0x14000 - 0x1000, 0x14000},
      {300 * FIX, -0x13000, -0x14000},
      {200 * FIX, -0x14000, -0x14000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    SlotBuilder(LINE).type(360).y_fx(c.y).y_vel(c.y_vel);
    call_on(at::actor_surface_line_spring, LINE);
    EXPECT_EQ(slot_get_signed(LINE, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(slot_get(LINE, obj::y), c.y);
  }
}

// Camera y is 400.75, so the threshold is pixel 464. A line at or below it is set to camera y + 64
// with the camera's fraction, 0x01D0C000, and stopped. Above it, y_vel gains 0x2000 and is clamped
// to ±0x20000, so -0x30000 becomes -0x2E000 and is then clamped to -0x20000.
TEST_F(SurfaceLineTest, SinkSnapsAtCameraTopPlus64AndOtherwiseFallsUpToTwo) {
  struct Case {
    const char* name;
    int y;
    int32_t y_vel;
    uint32_t y_after;
    int32_t y_vel_after;
  } cases[] = {
      {"exactly at the line: snapped with the camera's fraction", 464, 0x8000, 0x01D0C000, 0},
      {"below: snapped", 600, -0x8000, 0x01D0C000, 0},
      {"one above: falls", 463, 0, 463 * FIX, 0x2000},
      {"falling at 1.9375: limited to 2.0", 300, 0x1F000, 300 * FIX, 0x20000},
      {"rising fast: slowed and limited to -2.0", 300, -0x30000, 300 * FIX, -0x20000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ram_w32(ram::camera_y, 400 * FIX + 0xC000);
    SlotBuilder(LINE).type(360).y(c.y).y_vel(c.y_vel);
    call_on(at::actor_surface_line_sink, LINE);
    EXPECT_EQ(slot_get(LINE, obj::y), c.y_after);
    EXPECT_EQ(slot_get_signed(LINE, obj::y_vel), c.y_vel_after);
  }
}

// ---- The spawner -------------------------------------------------------------

// One frame per row. Released: the slot that became type 361, its y pixel.
TEST_F(SurfaceLineTest, SpawnerReleasesIntoTheFirstFreeSlotAtARandomDepth) {
  // One spawner call in state 1 per row. The first draw adds random_value to the surface (100 +
  // 100 = 200) and stands only while it is at most camera x + 224: 100 + 124 = 224 stands, 100 +
  // 127 = 227 is drawn again. Camera y 7000 shows that y plays no part. The count table gives the
  // slots tried per difficulty: 2 at difficulty 0 and 6 at difficulty 3.
  struct Case {
    const char* name;
    uint16_t difficulty;
    int occupied;  // slots from 4 already in use
    uint16_t random;
    int surface, cam_x;
    int released;  // -1 none
    int y;
  } cases[] = {
      {"first draw stands", 0, 0, 100, 100, 0, 4, 200},
      {"first draw within the bound exactly", 0, 0, 124, 100, 0, 4, 224},
      {"past camera x + 224: second draw", 0, 0, 127, 100, 0, 4, 135},
      {"second still past: third draw", 0, 0, 60, 190, 0, 4, 214},
      {"bound from camera x, not y", 0, 0, 60, 190, 100, 4, 250},
      {"difficulty 0 tries two slots", 0, 1, 0, 50, 0, 5, 50},
      {"difficulty 0: both used, none", 0, 2, 0, 50, 0, -1, 0},
      {"difficulty 3 tries six", 3, 5, 0, 50, 0, 9, 50},
      {"difficulty 3: six used, none", 3, 6, 0, 50, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    ram_w16(ram::difficulty, c.difficulty);
    ram_w16(ram::random_value, c.random);
    ram_w16(ram::surface_level, static_cast<uint16_t>(c.surface));
    camera(c.cam_x, 7000);
    // Type 20 objects take the slots from 4 on, so the search has to step over them to reach a
    // free one.
    for (int s = 0; s < c.occupied; ++s) SlotBuilder(SLOT4 + s).type(20).x(-1);
    SlotBuilder(10).type(0);
    SlotBuilder(SPAWNER).type(362).state(1);
    run_spawner();
    // The timer is reset to 48 + (random & 63) before the search, so it is checked even in rows
    // with no release.
    EXPECT_EQ(slot_get(SPAWNER, obj::timer), 48u + (c.random & 63)) << "reset before the search";
    // Slots 4 to 10 cover every slot that a difficulty 3 search can reach, and every slot but the
    // released one must keep its type.
    for (int s = SLOT4; s <= 10; ++s) {
      SCOPED_TRACE(s);
      if (s == c.released) {
        EXPECT_EQ(slot_get(s, obj::type), 361u);
        EXPECT_EQ(slot_y(s), c.y);
        EXPECT_EQ(slot_x(s), c.cam_x + 352);
        EXPECT_EQ(slot_get(s, obj::state), 0u);
      } else {
        EXPECT_EQ(slot_get(s, obj::type), s < SLOT4 + c.occupied ? 20u : 0u);
      }
    }
    // The hook at 0x020ED6 fires once per release, with a2 holding the new slot's address.
    // SurfaceSpawnerWideTest puts the adapter's hook behind this site.
    if (c.released < 0) {
      EXPECT_TRUE(hooks().empty()) << "no hook without a release";
    } else {
      ASSERT_EQ(hooks().size(), 1u);
      EXPECT_EQ(hooks()[0].address, 0x020ED6u);
      EXPECT_EQ(hooks()[0].a2, slot::address(c.released));
    }
    clear_hooks();
  }
}

// A count word beyond the table's end stops the search at the last slot.
TEST_F(SurfaceLineTest, SpawnerSearchNeverLeavesTheObjectTable) {
  rom_w16(rom::TYPE361_COUNT_TABLE + 4, 0x7FFF);
  ram_w16(ram::difficulty, 2);
  camera(1000, 0);
  for (int s = SLOT4; s < slot::COUNT; ++s) SlotBuilder(s).type(20);
  SlotBuilder(SPAWNER).type(362).state(1);
  const RamSnapshot before = ram_snapshot();
  run_spawner();
  EXPECT_EQ(ram_changes_outside(before, {{slot::address(SPAWNER), slot::address(SPAWNER) + 127}, STACK_BYTES}),
            std::vector<uint32_t>{});
  EXPECT_TRUE(services().cleared_slots.empty());
  EXPECT_TRUE(hooks().empty());
}

// With random_value 5, the first call, in state 0 with timer 1, moves to state 1 with the timer at
// 0 and releases nothing. The second call takes the timer below zero, releases into slot 4 and
// resets the timer to 48 + 5 = 53.
TEST_F(SurfaceLineTest, SpawnerTimerReleasesOnlyWhenItPassesBelowZero) {
  ram_w16(ram::random_value, 0x0005);
  camera(1000, 0);
  SlotBuilder(SPAWNER).type(362).state(0).timer(1);
  run_spawner();
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 1u);
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 0u);
  EXPECT_EQ(slot_get(SLOT4, obj::type), 0u);
  run_spawner();
  EXPECT_EQ(slot_get(SLOT4, obj::type), 361u);
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 53u);
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 1u);
}

// Slots 4 to 9 hold swimmers, except slot 6, which is left empty, and slot 10 holds a type 5
// object. From 1856 on, the word at offset 82 becomes 1 in slots 4 to 9, empty slot 6 included,
// both limits become 1856, the spawner clears its own slot and nothing is released. At 1855 the
// swimmer goes into slot 6, which is cleared first.
TEST_F(SurfaceLineTest, SpawnerLocksAt1856MarksSixSlotsAndFreesItself) {
  for (int cam_x : {1855, 1856, 3000}) {
    SCOPED_TRACE(cam_x);
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    services().cleared_slots.clear();
    ram_w16(ram::difficulty, 3);
    camera(cam_x, 0);
    for (int s = SLOT4; s <= 10; ++s) SlotBuilder(s).type(s == 10 ? 5 : 361);
    SlotBuilder(SLOT4 + 2).type(0);
    SlotBuilder(SPAWNER).type(362).state(0);
    run_spawner();
    const bool lock = cam_x >= 1856;
    for (int s = SLOT4; s <= 10; ++s)
      EXPECT_EQ(ram16(slot::address(s) + 82), lock && s < 10 ? 1u : 0u) << "slot " << s;
    EXPECT_EQ(ram16(ram::camera_limits), lock ? 1856u : 0u);
    EXPECT_EQ(ram16(ram::player_limits), lock ? 1856u : 0u);
    EXPECT_EQ(slot_get(SPAWNER, obj::type), lock ? 0u : 362u);
    EXPECT_EQ(services().cleared_slots,
              lock ? std::vector<uint32_t>{slot::address(SPAWNER)} : std::vector<uint32_t>{slot::address(SLOT4 + 2)});
    EXPECT_EQ(hooks().size(), lock ? 0u : 1u) << "no release in the frame of the lock";
    clear_hooks();
  }
}

// With the hook answering 1, the release still lands in slot 4 at 1000 + 352 = 1352.
TEST_F(SurfaceLineTest, SpawnerReturnsTheSameWayWhenTheHookHandlesTheAddress) {
  hook_answer = 1;
  camera(1000, 0);
  SlotBuilder(SPAWNER).type(362).state(1);
  run_spawner();
  EXPECT_EQ(slot_get(SLOT4, obj::type), 361u);
  EXPECT_EQ(slot_x(SLOT4), 1352);
  EXPECT_EQ(hooks().size(), 1u);
}

// The widening hook behind the release: a wide view 80 pixels beyond each
// side of a tiled stage moves the new object out to the wide edge.
class SurfaceSpawnerWideTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    RomImage& rom = image();
    count_table(rom);
    routines({{at::actor_type361_spawner, actor_type361_spawner}});
    stand_in_services(SVC_SLOT_CLEARS);
    descriptor_.address_hook = adapter_address_hook;
    install();
    widescreen_state_init();
    ASSERT_EQ(widescreen_set_mode("fit"), 1);
    g_widescreen.last_width = 480;
    ram_w16(ram::game_mode, 4);
    ram_w16(ram::scroll_geometry, 4);
    ram_w16(ram::stage_id, 0x2C);
    ram_w16(ram::camera_x, 500);
    ram_w16(ram::camera_y, 100);
    ram_w16(ram::layout_masks, 0x07FF);
    ram_w16(ram::layout_masks + 2, 0x00FF);
    ram_w16(ram::scroll_max_x, 2000);
    ram_w16(ram::layout_row_step, 64);
    ram_w32(ram::layout_ptr, 0x030000);
    ram_w32(ram::block_defs_ptr, 0x038000);
    ram_w16(ram::camera_limits, 0);
    ram_w16(ram::camera_limits + 2, 1000);
    for (int row = 0; row < 8; ++row)
      for (int col = 0; col < 64; ++col) rom_w8(0x030000 + row * 64 + col, static_cast<uint8_t>(col == 0 ? 63 : col));
  }
  // Resets the global widescreen state, so fit mode and the width of 480 do not carry into later
  // tests.
  void TearDown() override {
    widescreen_state_init();
    GameTest::TearDown();
  }
};

// The release lands at 500 + 352 = 852, and the hook moves it 80 further out to 932, counting one
// edge shift.
TEST_F(SurfaceSpawnerWideTest, ReleasedObjectMovesOutToTheWideEdge) {
  SlotBuilder(SPAWNER).type(362).state(1);
  call_on(at::actor_type361_spawner, SPAWNER);
  EXPECT_EQ(slot_get(SLOT4, obj::type), 361u);
  EXPECT_EQ(slot_x(SLOT4), 500 + 352 + 80);
  EXPECT_EQ(g_widescreen.edge_shifts, 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
