/*
 * Checks the helpers that read the game's work RAM: how widescreen_scene_kind classifies a state
 * as none, tiled or planar, how widescreen_room and widescreen_view_left place the room and a wide
 * view around a camera, and how widescreen_layout_cell turns a pixel position into a cell word.
 * Each case writes game variables with put8, put16 or put32 and passes the live RAM image, so
 * values persist into later cases unless rewritten; make_tiled_scene lays down the base state for
 * the placement and layout tests.
 */
#include "adapter_test_support.h"

namespace {
namespace VXM_TEST_FILE {

class WidescreenSceneTest : public AdapterTest {};

// The running machine's work RAM, so each call sees what the preceding puts just wrote.
const uint8_t* live() { return g_machine.m68k_ram; }

TEST_F(WidescreenSceneTest, SceneKindTable) {
  struct Case {
    const char* what;
    uint16_t mode, geometry, stage;
    uint32_t layout, block_defs;
    uint16_t mask_x, lcm, camera;
    int kind;
  };
  const Case cases[] = {
      {"mode 5", 5, 4, 1, 0x20000, 0x30000, 0x7FF, 0, 0, SCENE_NONE},
      {"mode 7 tiled", 7, 4, 1, 0x20000, 0x30000, 0x7FF, 0, 0, SCENE_TILED},
      {"no block defs", 4, 4, 1, 0x20000, 0, 0x7FF, 0, 0, SCENE_NONE},
      {"geometry 1", 4, 1, 1, 0x20000, 0x30000, 0x7FF, 0, 0, SCENE_PLANAR},
      {"geometry 3 stage 21", 4, 3, 21, 0x20000, 0x30000, 0x7FF, 0, 0, SCENE_PLANAR},
      {"geometry 3 elsewhere", 4, 3, 20, 0x20000, 0x30000, 0x7FF, 0, 0, SCENE_TILED},
      {"geometry 8 no layout", 4, 8, 1, 0, 0x30000, 0x7FF, 0, 0, SCENE_NONE},
      {"geometry 10", 4, 10, 1, 0x20000, 0x30000, 0x7FF, 0, 0, SCENE_NONE},
      {"geometry 0", 4, 0, 1, 0x20000, 0x30000, 0x7FF, 0, 0, SCENE_NONE},
      {"geometry 9 stage 2 at the end", 4, 9, 2, 0x20000, 0x30000, 0x7FF, 500, 500, SCENE_TILED},
      {"geometry 9 stage 2 moving", 4, 9, 2, 0x20000, 0x30000, 0x7FF, 500, 499, SCENE_PLANAR},
      {"geometry 9 stage 11", 4, 9, 11, 0x20000, 0x30000, 0x7FF, 0, 0, SCENE_PLANAR},
      {"geometry 9 no layout", 4, 9, 1, 0, 0x30000, 0x7FF, 0, 0, SCENE_PLANAR},
      {"geometry 9 untiled mask", 4, 9, 1, 0x20000, 0x30000, 0xFFFF, 0, 0, SCENE_PLANAR},
      {"geometry 9 tiled", 4, 9, 1, 0x20000, 0x30000, 0x7FF, 0, 0, SCENE_TILED},
  };
  // Each case rewrites all eight variables, so no value from an earlier case decides a later one.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put16(ram::game_mode, c.mode);
    put16(ram::scroll_geometry, c.geometry);
    put16(ram::stage_id, c.stage);
    put32(ram::layout_ptr, c.layout);
    put32(ram::block_defs_ptr, c.block_defs);
    put16(ram::layout_masks, c.mask_x);
    put16(ram::scroll_max_x, c.lcm);
    put16(ram::camera_x, c.camera);
    EXPECT_EQ(widescreen_scene_kind(live()), c.kind);
  }
}

TEST_F(WidescreenSceneTest, RoomAndViewPlacement) {
  struct Case {
    const char* what;
    int limit_lo, limit_hi, lcm, cx, w;
    int room_lo, room_hi, view_left;
  };
  // Worked case: camera 500, width 480 gives 500 - (480 - 320) / 2 = 420; clamped right gives 1320
  // - 480 = 840; a 321-wide room under a 400 view stays centred at 100 - 40 = 60.
  const Case cases[] = {
      // valid limits: room [L, U) with U = limit_hi + 320
      {"narrow width keeps the camera", 100, 1000, 2000, 500, 320, 100, 1320, 500},
      {"centred inside the room", 100, 1000, 2000, 500, 480, 100, 1320, 420},
      {"clamped to the room's left", 100, 1000, 2000, 120, 480, 100, 1320, 100},
      {"clamped to the room's right", 100, 1000, 2000, 1000, 480, 100, 1320, 840},
      {"room narrower than the view", 100, 101, 2000, 100, 400, 100, 421, 60},
      {"camera left of the limit widens the room", 100, 1000, 2000, 60, 320, 60, 1320, 60},
      {"camera past the room's right end", 100, 1000, 2000, 1100, 480, 100, 1420, 940},
      // invalid limits: the whole layout
      {"negative limit", -1, 1000, 2000, 500, 480, 0, 2321, 420},
      {"limits too close", 100, 50, 2000, 100, 320, 0, 2321, 100},
      {"limit beyond the layout", 0, 3000, 2000, 10, 480, 0, 2321, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_tiled_scene(c.cx, 0, c.limit_lo, c.limit_hi, c.lcm);
    // The room is derived from the camera and the RAM image alone; the view width plays no part in
    // it.
    WidescreenRoom room = widescreen_room(c.cx, live());
    EXPECT_EQ(room.lo, c.room_lo);
    EXPECT_EQ(room.hi, c.room_hi);
    EXPECT_EQ(widescreen_view_left(c.cx, c.w, live()), c.view_left);
  }
}

TEST_F(WidescreenSceneTest, ViewLeftIsCentredOutsideTiledScenes) {
  make_tiled_scene(500, 0, 100, 80, 2000);
  put16(ram::scroll_geometry, 1);  // planar: the room does not apply
  // The limits here are invalid, yet the planar scene ignores them: 500 - (400 - 320) / 2 = 460.
  EXPECT_EQ(widescreen_view_left(500, 400, live()), 460);
  EXPECT_EQ(widescreen_view_left(500, 321, live()), 500);  // (321 - 320) / 2 truncates
  EXPECT_EQ(widescreen_view_left(500, 320, live()), 500);
}

TEST_F(WidescreenSceneTest, LayoutCellsFromRomRamAndNowhere) {
  // Layout camera maximum 1000, so cells exist up to x = 1000 + 320.
  make_tiled_scene(0, 0, 0, 0, 1000);
  // Right bound: layout_camera_max + 320 reads, + 321 does not.
  EXPECT_EQ(widescreen_layout_cell(live(), 1320, 0), 41 | 1 << 13);
  // Positions past the right bound and left of zero both read as 0.
  EXPECT_EQ(widescreen_layout_cell(live(), 1321, 0), 0);
  EXPECT_EQ(widescreen_layout_cell(live(), -1, 0), 0);
  EXPECT_EQ(widescreen_layout_cell(live(), 0, 0), 63 | 3 << 13);
  // Cell words inside a block, row by row.
  put16(0x030000 + 32 * 5 + 8 * 2 + 2 * 3, 0xABCD);
  // A block is 4 cells wide with 8-byte cell rows: y 16 is row 2, x offset 24 is column 3, giving
  // offset 8 * 2 + 2 * 3.
  EXPECT_EQ(widescreen_layout_cell(live(), 5 * 32 + 24, 16), 0xABCD);
  // Layout rows by stride; y masked by the y mask.
  put8(0x020000 + 64 * 2 + 7, 9);
  // Layout rows are 64 bytes apart, one byte per 32-pixel block.
  EXPECT_EQ(widescreen_layout_cell(live(), 7 * 32, 2 * 32), 9 | 1 << 13);
  // Adding 256 to y reads the same row, as the y mask drops it.
  EXPECT_EQ(widescreen_layout_cell(live(), 7 * 32, 2 * 32 + 256), 9 | 1 << 13);
  // A layout in work RAM comes from the state image given.
  put32(ram::layout_ptr, 0xFF8000);
  // Addresses from $FF0000 come from the RAM image passed in, not from cartridge space.
  put8(0xFF8000 + 3, 12);
  EXPECT_EQ(widescreen_layout_cell(live(), 3 * 32, 0), 12);
  // A pointer into the unmapped gap reads block 0 and zero bytes.
  put32(ram::layout_ptr, 0x200000);
  put16(0x030000, 0x1234);
  // The layout byte reads 0 in the gap, so block 0's first word is returned.
  EXPECT_EQ(widescreen_layout_cell(live(), 0, 0), 0x1234);
  put32(ram::block_defs_ptr, 0x400000);
  // With the block definitions also in the gap, the cell word itself reads 0.
  EXPECT_EQ(widescreen_layout_cell(live(), 0, 0), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
