// Terrain classification, the probes and their responses on a synthetic
// stage: an 8 x 8-block layout in RAM, indexed by four bytes of code in RAM
// (lsr.w #2,d1 / rts: 8 bytes per block row), with kind k covering blocks
// 8k to 8k + 7 and its midpoint at 8k + 4.
#include <gtest/gtest.h>

#include "game/stages/tests/terrain_routines.h"
#include "game/testing/game_kit.h"

void obj_decay_x_vel();

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t LAYOUT = ram::alt_layout;

class TerrainTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image();
    for (const DispatchEntry& e : terrain_routine_entries()) table_.push_back(e);
    ram_w32(ram::layout_ptr, LAYOUT);
    ram_w16(ram::layout_masks, 0x00FF);      // 8 columns, then the lookup wraps
    ram_w16(ram::layout_masks + 2, 0x00E0);  // 8 rows
    ram_w16(ram::scroll_max_x, 0);   // the camera's extent: 320 x 256 pixels
    ram_w16(ram::scroll_max_y, 32);
    ram_w16(ram::layout_index_code, 0xE449);      // lsr.w #2,d1
    ram_w16(ram::layout_index_code + 2, 0x4E75);  // rts
    for (int k = 0; k < 32; ++k) {
      ram_w8(ram::terrain_kind_bounds + k, k < 31 ? 8 * (k + 1) : 250);
      ram_w8(ram::terrain_kind_midpoints + k, k == 0 ? 4 : 8 * k + 4);
    }
  }
  void block(int col, int row, int number) { ram_w8(LAYOUT + row * 8 + col, number); }
  // A handler table of the cartridge: kind -> handler.
  void kinds(uint32_t table, std::initializer_list<std::pair<int, uint32_t>> list) {
    for (auto [kind, handler] : list) image().word(table + 2 * kind, handler - table);
  }
  void classify(int32_t x, int32_t y) {
    cpu().d[3] = 0x33333333;
    cpu().d[4] = (static_cast<uint32_t>(x) << 16) | 0x1234;
    cpu().d[5] = static_cast<uint32_t>(y) << 16;
    cpu().a[0] = 0x00ABCDEF;
    call(at::terrain_classify_point);
  }
};

TEST_F(TerrainTest, ClassifiesBlocksByTheirKindRanges) {
  install();
  struct Case {
    int number;
    uint32_t d2, half;
  } cases[] = {
      {0, 0, 0},            {7, 0, 1},             {8, 0x00010001, 0},   {11, 0x00010001, 0},
      {12, 0x00010001, 1},  {111, 0x0001000D, 1},  {112, 0x0002000E, 0}, {184, 0x00030017, 0},
      {200, 0x00050019, 0}, {208, 0x0006001A, 0},  {216, 0x0000001B, 0}, {232, 0x0004001D, 0},
      {240, 0x0001001E, 0}, {249, 0x0003001F, 0},  {250, 0, 1},          {255, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    block(3, 2, c.number);
    classify(3 * 32 + 31, 2 * 32);  // the block's right edge, top row
    EXPECT_EQ(cpu().d[2], c.d2);
    EXPECT_EQ(cpu().d[1], c.half);
    EXPECT_EQ(cpu().d[0], 0x1234u << 16 | static_cast<uint32_t>(c.number));
    EXPECT_EQ(cpu().a[0], LAYOUT + 2 * 8 + 3);
    EXPECT_EQ(cpu().d[3], 0x33333333u);
    EXPECT_EQ(cpu().d[5], 2u * 32 << 16);
    EXPECT_EQ(cpu().sr & 0x0F, c.half ? 0 : SR_Z);
  }
}

// Every outcome of the search tree, each on both sides of its midpoint: the
// kind's class comes from the fixed long per kind, the half bit from the
// kind's own midpoint.
TEST_F(TerrainTest, EveryKindGetsItsClassAndHalfBit) {
  install();
  static const uint16_t kind_class[32] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                          2, 2, 2, 2, 2, 2, 2, 3, 5, 5, 6, 0, 0, 4, 1, 3};
  for (int kind = 0; kind < 32; ++kind) {
    // Kind 31 ends at 249 (bound 31 is 250), below its midpoint.
    int low = kind == 31 ? 248 : 8 * kind + 3;
    for (int number : {low, low + 1}) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " block " << number);
      block(3, 2, number);
      classify(3 * 32, 2 * 32);
      uint32_t half = number >= (kind == 0 ? 4 : 8 * kind + 4) ? 1 : 0;
      EXPECT_EQ(cpu().d[2], static_cast<uint32_t>(kind_class[kind]) << 16 | kind);
      EXPECT_EQ(cpu().d[1], half);
      EXPECT_EQ(cpu().d[0] & 0xFFFF, static_cast<uint32_t>(number));
      EXPECT_EQ(cpu().sr & 0x0F, half ? 0 : SR_Z);
    }
  }
}

TEST_F(TerrainTest, BlockEdgesWrapAndTheLeftOrTopOfTheStageIsEmpty) {
  install();
  block(0, 0, 8);
  block(1, 0, 16);
  block(0, 1, 24);
  struct Case {
    int32_t x, y;
    uint32_t d2;
    bool reads;
  } cases[] = {
      {31, 0, 0x00010001, true},   {32, 0, 0x00010002, true},    {0, 31, 0x00010001, true},
      {0, 32, 0x00010003, true},   {256 + 31, 0, 0x00010001, true},  // x beyond the mask wraps
      {-1, 0, 0, false},           {0, -1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    classify(c.x, c.y);
    EXPECT_EQ(cpu().d[2], c.d2);
    if (!c.reads) {
      EXPECT_EQ(cpu().a[0], 0x00ABCDEFu);  // the layout was not read
      EXPECT_EQ(cpu().d[0], 0x1234u << 16 | (static_cast<uint32_t>(c.x) & 0xFFFF));
    }
  }
}

// The camera's extent (here 320 x 224, smaller than the 256 x 256 layout
// in y) does not limit the lookup: a point right of or below it reads the
// layout's block there, and one beyond the masks reads the block it wraps to.
TEST_F(TerrainTest, PointsBeyondTheCameraExtentReadTheirBlock) {
  install();
  ram_w16(ram::scroll_max_x, 0);
  ram_w16(ram::scroll_max_y, 0);
  block(2, 7, 8);    // below the extent
  block(4, 0, 16);   // x 384 wraps to column 4
  block(4, 7, 32);   // beyond the extent both ways
  block(1, 1, 24);   // 30000 & $FF = 48, 30000 & $E0 = 32
  struct Case {
    int32_t x, y;
    uint32_t d2, layout_byte;
  } cases[] = {{64, 224, 0x00010001, 7 * 8 + 2},
               {64 + 31, 255, 0x00010001, 7 * 8 + 2},
               {384, 0, 0x00010002, 4},
               {384, 240, 0x00010004, 7 * 8 + 4},
               {30000, 30000, 0x00010003, 1 * 8 + 1},
               {0x7FFF, 0x7FFF, 0, 7 * 8 + 7}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    classify(c.x, c.y);
    EXPECT_EQ(cpu().d[2], c.d2);
    EXPECT_EQ(cpu().a[0], LAYOUT + c.layout_byte);
  }
}

TEST_F(TerrainTest, DispatchersRunTheKindsHandlerAndTheSlopeOneClearsTheVelocities) {
  kinds(rom::TERRAIN_SLOPE_TABLE, {{1, at::terrain_slope_block_top}});
  install();
  ram_w32(ram::scratch_words, 0x11111111);
  ram_w32(ram::terrain_y_vel, 0x22222222);
  cpu().d[2] = 0x00010001;
  cpu().d[5] = 0x00450000;
  call(at::terrain_slope_by_kind);
  EXPECT_EQ(cpu().d[5], 0x00400000u);
  EXPECT_EQ(ram32(ram::scratch_words), 0u);
  EXPECT_EQ(ram32(ram::terrain_y_vel), 0u);
  EXPECT_EQ(cpu().d[0] & 0xFFFF, at::terrain_slope_block_top - rom::TERRAIN_SLOPE_TABLE);
}

class ProbeTest : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    kinds(rom::TERRAIN_SURFACE_TABLE, {{1, at::terrain_surface_full},
                                       {2, at::terrain_surface_lower_half},
                                       {3, at::terrain_surface_heights_1},
                                       {4, at::terrain_surface_oneway},
                                       {5, at::terrain_surface_side_half},
                                       {6, at::terrain_surface_heights_from_above}});
    for (int col = 0; col < 32; ++col) {
      image().byte(rom::TERRAIN_HEIGHTS_1 + col, col);  // a ramp: the surface row is the column
      image().byte(rom::TERRAIN_PUSH_A + col, 8 * col);
    }
  }
  // Probe at a point of block (1, 1), 32-63 in both axes.
  uint32_t probe(int kind_block, int dx, int dy, int32_t y_vel = 0) {
    block(1, 1, kind_block);
    SlotBuilder(5).y_vel(y_vel);
    cpu().a[1] = SlotBuilder(5, SlotBuilder::keep).reg();
    cpu().d[4] = static_cast<uint32_t>(32 + dx) << 16;
    cpu().d[5] = static_cast<uint32_t>(32 + dy) << 16;
    call(at::terrain_probe_d4d5);
    return cpu().d[2];
  }
};

TEST_F(ProbeTest, SurfaceHandlersDecideWhetherThePointIsSolid) {
  install();
  struct Case {
    const char* what;
    int block, dx, dy;
    int32_t y_vel;
    bool solid;
  } cases[] = {
      {"full", 8, 0, 0, 0, true},
      {"lower half, row 15", 16, 5, 15, 0, false},
      {"lower half, row 16", 16, 5, 16, 0, true},
      {"ramp, row below the column's surface", 24, 10, 9, 0, false},
      {"ramp, row at the surface", 24, 10, 10, 0, true},
      {"ramp mirrored (upper half bit): column 10 reads entry 21", 28, 10, 20, 0, false},
      {"ramp mirrored, row 21", 28, 10, 21, 0, true},
      {"one-way, rising slower than a pixel", 32, 0, 0, -1, false},
      {"one-way, standing", 32, 0, 0, 0, true},
      {"one-way, falling", 32, 0, 0, 0x20000, true},
      {"side half, right half solid, column 15", 40, 15, 0, 0, false},
      {"side half, right half solid, column 16", 40, 16, 0, 0, true},
      {"side half, left half solid, column 15", 44, 15, 0, 0, true},
      {"side half, left half solid, column 16", 44, 16, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t d2 = probe(c.block, c.dx, c.dy, c.y_vel);
    EXPECT_EQ(d2 != 0, c.solid);
  }
  probe(24, 10, 12);
  EXPECT_EQ(cpu().d[7], 10u << 16);  // the surface's offset in the block
  EXPECT_EQ(cpu().d[6], 10u);
  EXPECT_EQ(cpu().a[2], rom::TERRAIN_PUSH_A);
  probe(48, 3, 5);  // from above: the last row of the block above, ramp column 3
  EXPECT_EQ(cpu().d[5], 31u << 16);
}

TEST_F(ProbeTest, ResponsesLandSlideAndStopTheObject) {
  kinds(rom::TERRAIN_VERT_TABLE, {{1, at::terrain_vert_block_top}, {3, at::terrain_vert_surface},
                                  {2, at::terrain_vert_none}});
  kinds(rom::TERRAIN_SLOPE_TABLE, {{3, at::terrain_slope_surface_push}, {2, at::terrain_slope_rise}});
  kinds(rom::TERRAIN_SECOND_TABLE, {{3, at::obj_decay_x_vel}, {2, at::terrain_second_none}});
  kinds(rom::TERRAIN_HORIZ_A_TABLE, {{1, at::terrain_horiz_a_block}, {5, at::terrain_horiz_a_side_half}});
  kinds(rom::TERRAIN_HORIZ_B_TABLE, {{1, at::terrain_horiz_b_block}, {5, at::terrain_horiz_b_side_half}});
  routines({{at::obj_decay_x_vel, obj_decay_x_vel}});
  install();
  auto object = [](int x, int y, int32_t x_vel, int32_t y_vel) {
    return SlotBuilder(5).pos(x, y).vel(x_vel, y_vel).reg();
  };
  // Landing on a whole block and on the ramp's surface; a kind without a
  // vertical response writes the probe point back.
  struct Land {
    int block, x, y;
    uint32_t y_after, y_vel_after;
  } lands[] = {{8, 40, 50, 32u << 16, 0}, {24, 42, 52, 42u << 16, 0}, {20, 40, 60, 60u << 16, 0x30000}};
  for (const Land& c : lands) {
    SCOPED_TRACE(c.block);
    block(1, 1, c.block);
    cpu().a[1] = object(c.x, c.y, 0, 0x30000);
    call(at::terrain_probe_object);
    call(at::terrain_land_object);
    EXPECT_EQ(slot_get(5, obj::y), c.y_after);
    EXPECT_EQ(slot_get(5, obj::y_vel), c.y_vel_after);
  }
  // The ramp pushes down its slope: byte 80 of the push table, negated for
  // the lower half bit, added to the object's own x velocity; then the
  // kind's second response slows that sum by 0.25.
  block(1, 1, 24);
  cpu().a[1] = object(42, 52, 0x10000, 0x30000);
  call(at::terrain_probe_object);
  call(at::terrain_slope_object);
  EXPECT_EQ(slot_get(5, obj::x_vel), 0x10000u - 80 * 256 - 0x4000);
  EXPECT_EQ(slot_get(5, obj::y), 42u << 16);
  EXPECT_EQ(slot_get(5, obj::y_vel), 0u);
  // The rising response clamps: probed 8 pixels below, it writes that y.
  struct Rise {
    int32_t y_vel, after;
  } rises[] = {{0x50000, 0x3D000}, {-0x50000, -0x40000}, {0x10000, 0xD000}};
  block(1, 2, 16);
  for (const Rise& c : rises) {
    cpu().a[1] = object(40, 64 + 16, 0, c.y_vel);
    call(at::terrain_probe_below_object);
    ASSERT_NE(cpu().d[2], 0u);
    call(at::terrain_slope_object);
    EXPECT_EQ(slot_get_signed(5, obj::y_vel), c.after);
    EXPECT_EQ(slot_y(5), 64 + 24);
  }
  // Walls: table a stops at the right edge of the solid part, table b at its left edge.
  struct Wall {
    int block, x;
    uint32_t entry;
    int x_after;
  } walls[] = {{8, 56, at::terrain_wall_object_a, 64},  {8, 40, at::terrain_wall_object_b, 32},
               {40, 56, at::terrain_wall_object_a, 64}, {44, 40, at::terrain_wall_object_a, 48},
               {40, 56, at::terrain_wall_object_b, 48}, {44, 40, at::terrain_wall_object_b, 32}};
  for (const Wall& c : walls) {
    SCOPED_TRACE(testing::Message() << c.block << " " << std::hex << c.entry);
    block(1, 1, c.block);
    cpu().a[1] = object(c.x, 40, 0x20000, 0);
    cpu().d[4] = static_cast<uint32_t>(c.x) << 16;
    cpu().d[5] = 40u << 16;
    call(at::terrain_probe_d4d5);
    call(c.entry);
    EXPECT_EQ(slot_x(5), c.x_after);
    EXPECT_EQ(slot_get(5, obj::x_vel), 0u);
  }
}

TEST_F(ProbeTest, InlineResponsesSnapPushAndAccelerate) {
  // Every handler offset of the three routines, for kind 3 of class 1. A
  // snap clears terrain_y_vel and hands back the new y in D5 and A5; a push
  // adds to terrain_x_vel or moves A4; an RTS offset changes nothing; a word
  // naming other code of the routine goes there by address (a stand-in).
  constexpr uint32_t OTHER_SNAP = rom::TERRAIN_SNAP_TABLE + 0x4A;  // inside the block-top handler
  constexpr uint32_t OTHER_PUSH = rom::TERRAIN_SLOPE_PUSH_TABLE + 0x4C;
  constexpr uint32_t OTHER_ACCEL = rom::TERRAIN_SLOPE_ACCEL_TABLE + 0x46;
  stub(OTHER_SNAP);
  stub(OTHER_PUSH);
  stub(OTHER_ACCEL);
  image().byte(rom::TERRAIN_PUSH_B + 4, 0xFF);  // the strongest push
  install();
  constexpr uint32_t D5 = 0x0057ABCD, A5 = 0x00AAAAAA, A4 = 0x00400000, X_VEL = 0x1000, Y_VEL = 0x12345;
  constexpr uint32_t D0 = 0x55550000;  // the dispatch leaves the offset in D0.w
  struct Case {
    uint32_t routine, table;
    uint16_t offset;
    uint8_t d1;
    uint32_t d5, a5, y_vel, x_vel, a4, d0, a2;
    uint32_t other;  // the stand-in reached, or 0
  };
  std::vector<Case> cases;
  const uint32_t SNAP = at::terrain_snap_by_kind, PUSH = at::terrain_slope_push_by_kind,
                 ACCEL = at::terrain_slope_accel_by_kind;
  const uint32_t ST = rom::TERRAIN_SNAP_TABLE, PT = rom::TERRAIN_SLOPE_PUSH_TABLE,
                 AT = rom::TERRAIN_SLOPE_ACCEL_TABLE;
  for (uint16_t off : {0x42, 0x9E, 0xAE, 0xB0, 0xB2, 0xB4})
    cases.push_back({SNAP, ST, off, 0, D5, A5, Y_VEL, X_VEL, A4, D0 | off, 0, 0});
  for (uint16_t off : {0x44, 0x90, 0xA0})
    cases.push_back({SNAP, ST, off, 0, 0x00400000, 0x00400000, 0, X_VEL, A4, D0 | off, 0, 0});
  cases.push_back({SNAP, ST, 0x52, 0, 0x00500000, 0x00500000, 0, X_VEL, A4, D0 | 0x52, 0, 0});
  for (uint16_t off : {0x60, 0x70, 0x80})
    cases.push_back({SNAP, ST, off, 0, 0x004A0000, 0x004A0000, 0, X_VEL, A4, D0 | off, 0, 0});
  cases.push_back({SNAP, ST, 0xB6, 0, 0x005F0000, 0x005F0000, 0, X_VEL, A4, D0 | 0xB6, 0, 0});
  cases.push_back({SNAP, ST, 0x4A, 0, D5, A5, Y_VEL, X_VEL, A4, D0 | 0x4A, 0, OTHER_SNAP});
  for (uint16_t off : {0x42, 0x44, 0x46, 0x48, 0xAA, 0xB6, 0xB8, 0xBA, 0xBC, 0xBE})
    cases.push_back({PUSH, PT, off, 1, D5, A5, Y_VEL, X_VEL, A4, D0 | off, 0, 0});
  cases.push_back({PUSH, PT, 0x4A, 1, D5, A5, Y_VEL, X_VEL + 32 * 256, A4, 32 * 256, rom::TERRAIN_PUSH_A, 0});
  cases.push_back({PUSH, PT, 0x4A, 0, D5, A5, Y_VEL, X_VEL - 32 * 256, A4, 0u - 32 * 256, rom::TERRAIN_PUSH_A, 0});
  cases.push_back({PUSH, PT, 0x52, 1, D5, A5, Y_VEL, X_VEL + 0xFF00, A4, 0xFF00, rom::TERRAIN_PUSH_B, 0});
  cases.push_back({PUSH, PT, 0x52, 0, D5, A5, Y_VEL, X_VEL - 0xFF00, A4, 0u - 0xFF00, rom::TERRAIN_PUSH_B, 0});
  cases.push_back({PUSH, PT, 0x7A, 1, D5, A5, Y_VEL, X_VEL + 0x7000, A4, D0 | 0x7A, 0, 0});
  cases.push_back({PUSH, PT, 0x7A, 0, D5, A5, Y_VEL, X_VEL - 0x7000, A4, D0 | 0x7A, 0, 0});
  cases.push_back({PUSH, PT, 0x94, 0, D5, A5, Y_VEL, X_VEL, A4 - 0x20000, D0 | 0x94, 0, 0});
  cases.push_back({PUSH, PT, 0x94, 1, D5, A5, Y_VEL, X_VEL, A4 + 0x20000, D0 | 0x94, 0, 0});
  cases.push_back({PUSH, PT, 0xAC, 1, D5, A5, Y_VEL, X_VEL - 0x7000, A4, D0 | 0xAC, 0, 0});
  cases.push_back({PUSH, PT, 0x4C, 1, D5, A5, Y_VEL, X_VEL, A4, D0 | 0x4C, 0, OTHER_PUSH});
  cases.push_back({ACCEL, AT, 0x42, 0, D5, A5, Y_VEL + 0x7000, X_VEL, A4, D0 | 0x42, 0, 0});
  cases.push_back({ACCEL, AT, 0x4C, 0, D5, A5, Y_VEL, X_VEL, A4, D0 | 0x4C, 0, 0});
  cases.push_back({ACCEL, AT, 0x4E, 0, D5, A5, Y_VEL + 0x7000, X_VEL - 0x7000, A4, D0 | 0x4E, 0, 0});
  cases.push_back({ACCEL, AT, 0x46, 0, D5, A5, Y_VEL, X_VEL, A4, D0 | 0x46, 0, OTHER_ACCEL});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.routine << " offset " << c.offset << " d1 " << int{c.d1});
    image().word(c.table + 2 * 3, c.offset);
    clear_calls();
    cpu().d[0] = D0 | 0xFFFF;
    cpu().d[1] = c.d1;
    cpu().d[2] = 0x00010003;
    cpu().d[5] = D5;
    cpu().d[6] = 4;
    cpu().d[7] = 0x000A0000;
    cpu().a[2] = 0x00BBBBBB;
    cpu().a[4] = A4;
    cpu().a[5] = A5;
    ram_w32(ram::scratch_words, X_VEL);
    ram_w32(ram::terrain_y_vel, Y_VEL);
    call(c.routine);
    EXPECT_EQ(cpu().d[5], c.d5);
    EXPECT_EQ(cpu().a[5], c.a5);
    EXPECT_EQ(ram32(ram::terrain_y_vel), c.y_vel);
    EXPECT_EQ(ram32(ram::scratch_words), c.x_vel);
    EXPECT_EQ(cpu().a[4], c.a4);
    EXPECT_EQ(cpu().d[0], c.d0);
    EXPECT_EQ(cpu().a[2], c.a2 ? c.a2 : 0x00BBBBBBu);
    EXPECT_EQ(cpu().d[2], 0x00010003u);
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
    EXPECT_EQ(call_addresses(), c.other ? std::vector<uint32_t>{c.other} : std::vector<uint32_t>{});
  }
}

// The surface handlers one by one. Each height table k (1-6) holds k + column,
// so the surface row a handler leaves in D7 tells which table it read.
class SurfaceHandlerTest : public TerrainTest {
 protected:
  static constexpr uint32_t HEIGHTS[] = {rom::TERRAIN_HEIGHTS_1, rom::TERRAIN_HEIGHTS_2, rom::TERRAIN_HEIGHTS_3,
                                         rom::TERRAIN_HEIGHTS_4, rom::TERRAIN_HEIGHTS_5, rom::TERRAIN_HEIGHTS_6};
  void SetUp() override {
    TerrainTest::SetUp();
    for (int k = 1; k <= 6; ++k) {
      for (int col = 0; col < 32; ++col) image().byte(HEIGHTS[k - 1] + col, k + col);
    }
    install();
  }
  // Runs a surface handler for a point at column `col`, row `row` of the
  // block at (64, 96), for an object with the given y velocity.
  void run(uint32_t entry, int col, int row, uint32_t half, uint32_t y_vel) {
    cpu().a[1] = SlotBuilder(5).y_vel(static_cast<int32_t>(y_vel)).reg();
    cpu().d[1] = half;
    cpu().d[2] = 0x00010007;
    cpu().d[4] = static_cast<uint32_t>(64 + col) << 16 | 0x1234;
    cpu().d[5] = static_cast<uint32_t>(96 + row) << 16 | 0x5678;
    cpu().d[6] = 0x66666666;
    cpu().d[7] = 0x77777777;
    cpu().a[0] = 0x00AAAAAA;
    cpu().a[2] = 0x00BBBBBB;
    call(entry);
  }
};

TEST_F(SurfaceHandlerTest, HeightHandlersReadTheirTablePairAndTestTheRowAgainstTheSurface) {
  struct Pair {
    uint32_t plain, oneway;
    int k;
    uint32_t push;
  } pairs[] = {{at::terrain_surface_heights_1, at::terrain_surface_heights_oneway_1, 1, rom::TERRAIN_PUSH_A},
               {at::terrain_surface_heights_2, at::terrain_surface_heights_oneway_2, 2, rom::TERRAIN_PUSH_B},
               {at::terrain_surface_heights_3, at::terrain_surface_heights_oneway_3, 3, rom::TERRAIN_PUSH_A},
               {at::terrain_surface_heights_4, at::terrain_surface_heights_oneway_4, 4, rom::TERRAIN_PUSH_B},
               {at::terrain_surface_heights_5, at::terrain_surface_heights_oneway_5, 5, rom::TERRAIN_PUSH_A},
               {at::terrain_surface_heights_6, at::terrain_surface_heights_oneway_6, 6, rom::TERRAIN_PUSH_A}};
  for (const Pair& p : pairs) {
    for (uint32_t entry : {p.plain, p.oneway}) {
      SCOPED_TRACE(::testing::Message() << std::hex << "entry $" << entry);
      const uint32_t surface = static_cast<uint32_t>(p.k + 5);  // column 5
      // A row at the surface is in terrain; D7 becomes the surface's offset.
      run(entry, 5, static_cast<int>(surface), 0, 0);
      EXPECT_EQ(cpu().d[2], 0x00010007u);
      EXPECT_EQ(cpu().d[7], surface << 16);
      EXPECT_EQ(cpu().d[6], 5u);
      EXPECT_EQ(cpu().a[0], HEIGHTS[p.k - 1]);
      EXPECT_EQ(cpu().a[2], p.push);
      EXPECT_EQ(cpu().d[0] & 0xFF, surface);  // the row
      // One row above it is not; D7 keeps the raw row byte.
      run(entry, 5, static_cast<int>(surface) - 1, 0, 0);
      EXPECT_EQ(cpu().d[2], 0u);
      EXPECT_EQ(cpu().d[7], surface);
      // The upper half bit mirrors the column: column 5 reads entry 26.
      run(entry, 5, 31, 1, 0);
      EXPECT_EQ(cpu().d[6] & 0xFF, 26u);
      EXPECT_EQ(cpu().d[2], p.k + 26 <= 31 ? 0x00010007u : 0u);
      EXPECT_EQ(cpu().a[0], HEIGHTS[p.k - 1]);
    }
  }
}

TEST_F(SurfaceHandlerTest, OneWayHandlersLetARisingObjectThrough) {
  struct Case {
    const char* what;
    uint32_t entry;
    int row;
    uint32_t y_vel;
    bool solid;
  } cases[] = {
      {"heights, rising a fraction", at::terrain_surface_heights_oneway_1, 20, 0xFFFF8000, false},
      {"heights, falling a fraction", at::terrain_surface_heights_oneway_1, 20, 0x00008000, true},
      {"heights, falling", at::terrain_surface_heights_oneway_3, 20, 0x00030000, true},
      {"heights, rising", at::terrain_surface_heights_oneway_6, 20, 0xFFFD0000, false},
      {"lower half, row 16", at::terrain_surface_lower_half_oneway, 16, 0, true},
      {"lower half, row 15", at::terrain_surface_lower_half_oneway, 15, 0, false},
      {"lower half, rising", at::terrain_surface_lower_half_oneway, 20, 0xFFFF0000, false},
      {"lower half, falling", at::terrain_surface_lower_half_oneway, 31, 0x00020000, true},
      // Solid unless falling by a pixel or more a frame.
      {"unless falling: falling", at::terrain_surface_lower_half_unless_falling, 20, 0x00010000, false},
      {"unless falling: falling a fraction", at::terrain_surface_lower_half_unless_falling, 20, 0x0000FFFF, true},
      {"unless falling: rising", at::terrain_surface_lower_half_unless_falling, 16, 0xFFFF0000, true},
      {"unless falling: upper half", at::terrain_surface_lower_half_unless_falling, 15, 0xFFFF0000, false},
      {"none", at::terrain_surface_none_c, 31, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    run(c.entry, 5, c.row, 0, c.y_vel);
    EXPECT_EQ(cpu().d[2], c.solid ? 0x00010007u : 0u);
    EXPECT_EQ(cpu().d[5], static_cast<uint32_t>(96 + c.row) << 16 | 0x5678);
  }
  // A rising object is let through before the table is read: D6 and D7 stay.
  run(at::terrain_surface_heights_oneway_2, 5, 31, 0, 0xFFFF0000);
  EXPECT_EQ(cpu().d[6], 0x66666666u);
  EXPECT_EQ(cpu().d[7], 0x77777777u);
}

TEST_F(SurfaceHandlerTest, TheOneWayFromAboveTestsTheLastRowOfTheBlockAbove) {
  // Heights table 5, column 5: surface row 10, so row 31 is always in terrain.
  run(at::terrain_surface_heights_oneway_from_above, 5, 3, 0, 0);
  EXPECT_EQ(cpu().d[5], (64u + 31) << 16);
  EXPECT_EQ(cpu().d[2], 0x00010007u);
  EXPECT_EQ(cpu().d[7], 10u << 16);
  EXPECT_EQ(cpu().a[0], rom::TERRAIN_HEIGHTS_5);
  EXPECT_EQ(cpu().a[2], rom::TERRAIN_PUSH_A);
  // Rising: through at once, D5 as it was.
  run(at::terrain_surface_heights_oneway_from_above, 5, 3, 0, 0xFFFFF000);
  EXPECT_EQ(cpu().d[2], 0u);
  EXPECT_EQ(cpu().d[5], (96u + 3) << 16 | 0x5678);
  EXPECT_EQ(cpu().a[0], 0x00AAAAAAu);
  // Block top at y 0: the row above is -1, row 31 of a block above the stage.
  cpu().a[1] = SlotBuilder(5).reg();
  cpu().d[1] = 0;
  cpu().d[2] = 0x00010007;
  cpu().d[4] = 5u << 16;
  cpu().d[5] = 0x00040000;
  call(at::terrain_surface_heights_oneway_from_above);
  EXPECT_EQ(cpu().d[5], 0xFFFF0000u);
  EXPECT_EQ(cpu().d[2], 0x00010007u);
}

// The slope and vertical handlers without a dispatcher: the new y in D5 and
// the velocities they hand back in terrain_x_vel / terrain_y_vel, which start
// here as marks so that a handler that should leave one alone shows.
TEST_F(TerrainTest, SlopeHandlersMoveThePointAndSetTheVelocities) {
  install();
  constexpr uint32_t MARK = 0x5A5A5A5A;
  constexpr uint32_t D5 = 0x00571234;  // row 23 of the block at 64
  constexpr uint32_t A5 = 0x00600000;
  constexpr uint32_t D7 = 0x000A0000;
  struct Case {
    const char* what;
    uint32_t entry;
    uint32_t half, y_vel;
    uint32_t d5, x_vel, y_vel_after;
    int x_after;  // the object's pixel x (starts at 100)
  } cases[] = {
      {"fall", at::terrain_slope_fall, 0, 0x00020000, A5, MARK, 0x00025000, 100},
      {"fall, rising", at::terrain_slope_fall, 0, 0xFFFF0000, A5, MARK, 0xFFFF5000, 100},
      {"half top", at::terrain_slope_half_top, 0, 0x00020000, 0x00500000, MARK, MARK, 100},
      {"surface", at::terrain_slope_surface, 0, 0x00020000, 0x004A0000, MARK, MARK, 100},
      {"surface drift, lower half", at::terrain_slope_surface_drift, 0, 0, 0x004A0000, 0xFFFF9000, MARK, 100},
      {"surface drift, upper half", at::terrain_slope_surface_drift, 1, 0, 0x004A0000, 0x00007000, MARK, 100},
      {"conveyor, lower half", at::terrain_slope_conveyor, 0, 0, 0x00400000, MARK, MARK, 98},
      {"conveyor, upper half", at::terrain_slope_conveyor, 1, 0, 0x00400000, MARK, MARK, 102},
      {"top drift, lower half", at::terrain_slope_top_drift, 0, 0, 0x00400000, 0xFFFF9000, MARK, 100},
      {"top drift, upper half", at::terrain_slope_top_drift, 1, 0, 0x00400000, 0x00007000, MARK, 100},
      {"top drift, only D1's low byte counts", at::terrain_slope_top_drift, 0x100, 0, 0x00400000, 0xFFFF9000,
       MARK, 100},
      {"pass", at::terrain_slope_pass, 0, 0x00031234, A5, MARK, 0x00031234, 100},
      {"pass b", at::terrain_slope_pass_b, 0, 0xFFFE0000, A5, MARK, 0xFFFE0000, 100},
      {"pass c", at::terrain_slope_pass_c, 0, 0x00000001, A5, MARK, 0x00000001, 100},
      {"fall drift", at::terrain_slope_fall_drift, 1, 0x00010000, A5, 0xFFFF9000, 0x00016000, 100},
      {"block bottom", at::terrain_slope_block_bottom, 0, 0, 0x005F0000, MARK, MARK, 100},
      // The push byte (column 4: $20) goes into the byte at $FFB442 alone;
      // the long is negated for the lower half.
      {"surface push, upper half", at::terrain_slope_surface_push, 1, 0, 0x004A0000, 0x5A5A205A, MARK, 100},
      {"surface push, lower half", at::terrain_slope_surface_push, 0, 0, 0x004A0000, 0xA5A5DFA6, MARK, 100},
  };
  image().byte(rom::TERRAIN_PUSH_A + 4, 0x20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cpu().a[2] = rom::TERRAIN_PUSH_A;
    cpu().d[6] = 0xFFFF0004;  // the column, a word index
    cpu().a[1] = SlotBuilder(5).pos(100, 80).vel(0, static_cast<int32_t>(c.y_vel)).reg();
    ram_w32(slot::address(5) + obj::x, (100u << 16) | 0xC000);
    ram_w32(ram::scratch_words, MARK);
    ram_w32(ram::terrain_y_vel, MARK);
    cpu().d[1] = c.half;
    cpu().d[5] = D5;
    cpu().a[5] = A5;
    cpu().d[7] = D7;
    call(c.entry);
    EXPECT_EQ(cpu().d[5], c.d5);
    EXPECT_EQ(ram32(ram::scratch_words), c.x_vel);
    EXPECT_EQ(ram32(ram::terrain_y_vel), c.y_vel_after);
    EXPECT_EQ(slot_x(5), c.x_after);
    EXPECT_EQ(ram16(slot::address(5) + obj::x + 2), 0xC000u);  // the fraction stays
    EXPECT_EQ(slot_get(5, obj::y_vel), c.y_vel);
  }
  // The conveyor's step is a word operation on the pixel word: it wraps.
  cpu().a[1] = SlotBuilder(5).pos(1, 80).reg();
  cpu().d[1] = 0;
  call(at::terrain_slope_conveyor);
  EXPECT_EQ(ram32(slot::address(5) + obj::x), 0xFFFF0000u);
}

TEST_F(TerrainTest, TheHalfTopLandingStopsOnTheSixteenPixelGrid) {
  install();
  struct Case {
    uint32_t d5, after;
  } cases[] = {{0x00571234, 0x00500000}, {0x004F0000, 0x00400000}, {0xFFF51234, 0xFFF00000}};
  for (const Case& c : cases) {
    cpu().d[4] = 0x00030000;
    cpu().d[5] = c.d5;
    call(at::terrain_vert_half_top);
    EXPECT_EQ(cpu().d[5], c.after);
    EXPECT_EQ(cpu().d[4], 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
