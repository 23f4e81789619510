// The layout spawner on a synthetic layout: cell numbers, the spawn window
// and its cells, flag bits, slot choice, parking and release, the searches
// and clears beside it, and a few frames of spawner and object manager
// together.
#include <algorithm>

#include "objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t LAYOUT = 0x070000;

class LayoutSpawnTest : public ObjectsTest {
 protected:
  struct Record {
    int16_t x, y;
    uint16_t type;
    uint8_t slot, bit;
  };
  // Stage 0's layout: `cells` lists of records, cell c's list at its index word.
  void layout(const std::vector<std::vector<Record>>& cells) {
    rom_w32(rom::OBJECT_LAYOUT_TABLE, LAYOUT);
    uint32_t data = LAYOUT + 2 * static_cast<uint32_t>(cells.size() + 1);
    for (size_t c = 0; c <= cells.size(); ++c) {
      rom_w16(LAYOUT + 2 * static_cast<uint32_t>(c), data - LAYOUT);
      if (c == cells.size()) break;
      for (const Record& r : cells[c]) {
        rom_w16(data, static_cast<uint16_t>(r.x));
        rom_w16(data + 2, static_cast<uint16_t>(r.y));
        rom_w16(data + 4, r.type);
        rom_w8(data + 6, r.slot);
        rom_w8(data + 7, r.bit);
        data += 8;
      }
    }
  }
  // Scroll geometry 2 with row shift s; camera at (x, y); right limit.
  static void view(int16_t cam_x, int16_t cam_y, int16_t right_limit = 2000, uint16_t shift = 5) {
    ram_w16(ram::scroll_geometry, 2);
    rom_w16(rom::LAYOUT_ROW_SHIFT_TABLE + 4, shift);
    ram_w16(ram::camera_x, static_cast<uint16_t>(cam_x));
    ram_w16(ram::camera_y, static_cast<uint16_t>(cam_y));
    ram_w16(ram::scroll_max_x, static_cast<uint16_t>(right_limit));
    // The object manager's view follows the camera.
    ram_w16(ram::screen_origin, static_cast<uint16_t>(cam_x - 128));
    ram_w16(ram::screen_origin + 4, static_cast<uint16_t>(cam_y - 128));
  }
  // Types of slots 2-63 that are used, by slot.
  static std::vector<std::pair<int, uint16_t>> used_slots() {
    std::vector<std::pair<int, uint16_t>> out;
    for (int n = 2; n < 64; ++n)
      if (uint16_t t = ram16(slot::address(n))) out.emplace_back(n, t);
    return out;
  }
  using Slots = std::vector<std::pair<int, uint16_t>>;
};

TEST_F(LayoutSpawnTest, CellNumberOfAPoint) {
  install();
  rom_w32(rom::OBJECT_LAYOUT_TABLE + 4, LAYOUT);
  ram_w16(ram::stage_id, 1);
  struct Case { uint16_t x, y, shift; uint16_t cell; } cases[] = {
      {0x0123, 0x0345, 5, 1 + 24}, {0x0500, 0x00FF, 5, 5}, {0x0100, 0x0200, 8, 3}, {0x0200, 0x0700, 16, 2},
      {0x0000, 0x0100, 3, 32}};
  for (const Case& c : cases) {
    cpu().d[6] = c.x;
    cpu().d[7] = c.y;
    cpu().a[4] = c.shift;
    call(at::obj_layout_cell_lookup);
    EXPECT_EQ(cpu().d[6] & 0xFFFF, c.cell) << c.x << "," << c.y << ">>" << c.shift;
    EXPECT_EQ(cpu().d[0] & 0xFFFF, 2u * c.cell);
    EXPECT_EQ(cpu().a[5], 0xFFFFB880u + 4 * c.cell);
    EXPECT_EQ(cpu().a[6], LAYOUT);
  }
}

TEST_F(LayoutSpawnTest, WindowEdgesCellsAndFlagBits) {
  install();
  layout({
      {{8, 0, 0x21, 0, 0}, {7, 10, 0x22, 0, 1}, {100, 20, 0x23, 0, 2}, {101, 20, 0x24, 0, 2}},  // cell 0
      {{392, 100, 0x25, 0, 0}, {393, 100, 0x26, 0, 1}},                                          // cell 1
      {{600, 100, 0x27, 0, 0}},                                                                   // cell 2: not visited
      {}, {}, {}, {}, {},
      {{100, 256, 0x28, 0, 31}, {100, 257, 0x29, 0, 30}},                                        // cell 8
  });
  view(40, 0);  // window x 8-392, y 0-256
  call(at::obj_spawn_from_layout);
  EXPECT_EQ(used_slots(), (Slots{{6, 0x21}, {7, 0x23}, {8, 0x25}, {9, 0x28}}));
  EXPECT_EQ(ram32(ram::spawn_flags), 0x00000005u);
  EXPECT_EQ(ram32(ram::spawn_flags + 4), 0x00000001u);
  EXPECT_EQ(ram32(ram::spawn_flags + 32), 0x80000000u);
  uint32_t s = slot::address(7);
  EXPECT_EQ(ram32(s + obj::x), 0x00640000u);
  EXPECT_EQ(ram32(s + obj::y), 0x00140000u);
  EXPECT_EQ(ram16(s + obj::home_x), 100u);
  EXPECT_EQ(ram16(s + obj::home_y), 20u);
  EXPECT_EQ(ram8(s + obj::flags), 0x0Au);
  EXPECT_EQ(ram32(s + obj::spawn_flag_addr), 0xFFFFB880u);
  EXPECT_EQ(ram16(s + obj::spawn_flag_bit), 2u);

  // Marked records are not created again.
  call(at::obj_spawn_from_layout);
  EXPECT_EQ(used_slots().size(), 4u);
}

TEST_F(LayoutSpawnTest, WhichCellsARowVisits) {
  install();
  layout({{{0, 0, 0x40, 0, 0}, {250, 0, 0x41, 0, 1}}, {{300, 0, 0x42, 0, 0}}, {{520, 0, 0x43, 0, 0}},
          {{800, 0, 0x44, 0, 0}}, {}, {}, {}, {}});
  struct Case { int16_t cam_x, limit; std::vector<uint16_t> made; } cases[] = {
      {72, 2000, {0x41, 0x42}},          // left edge 40 into cell 0: cells 0 and 1
      {260, 2000, {0x41, 0x42, 0x43}},   // left edge 228: cells 0, 1 and 2
      {480, 2000, {0x43, 0x44}},         // cells 1, 2 and 3
      {260, -64, {0x41}},                // the stage ends at 256: only the first cell
      {260, 100, {0x41, 0x42}},          // the stage ends at 420: not the third cell
      {10, 2000, {0x40, 0x41, 0x42}},    // left edge clamped to 0
  };
  for (const Case& c : cases) {
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    view(c.cam_x, 0, c.limit);
    call(at::obj_spawn_from_layout);
    std::vector<uint16_t> made;
    for (auto [n, type] : used_slots()) made.push_back(type);
    EXPECT_EQ(made, c.made) << c.cam_x;
  }
  for (int16_t geometry : {0, 1, 9, -3}) {
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    view(200, 0);
    ram_w16(ram::scroll_geometry, static_cast<uint16_t>(geometry));
    call(at::obj_spawn_from_layout);
    EXPECT_TRUE(used_slots().empty()) << geometry;
  }
}

TEST_F(LayoutSpawnTest, SlotChoiceFixedSlotsAndAFullTable) {
  install();
  layout({{{100, 10, 0x31, 0x83, 0}, {110, 10, 0x32, 0, 1}, {120, 10, 0x33, 0xFF, 2}}});
  view(40, 0);
  for (int n = 6; n < 64; ++n)
    if (n != 32) ram_w16(slot::address(n), 0x99);
  make_slot(5, 0x77, 0, 0);
  call(at::obj_spawn_from_layout);
  // Slot 5 is taken over; no free slot for the second; slot 2 + 127 lies past the table.
  EXPECT_EQ(ram16(slot::address(5)), 0x31u);
  EXPECT_EQ(ram32(ram::spawn_flags), 0x00000001u);
  EXPECT_EQ(ram16(slot::TABLE_END + 0x80 * 64), 0u);
  for (uint32_t a = slot::TABLE_END; a < slot::TABLE_END + 0x200; a += 2) ASSERT_EQ(ram16(a), 0u) << std::hex << a;

  // A slot frees up: the waiting record is created on the next frame.
  ram_w16(slot::address(40), 0);
  call(at::obj_spawn_from_layout);
  EXPECT_EQ(ram16(slot::address(40)), 0x32u);
  EXPECT_EQ(ram32(ram::spawn_flags), 0x00000003u);
}

TEST_F(LayoutSpawnTest, NegativeCellNumbersAreSkipped) {
  install();
  layout({{{100, 10, 0x31, 0, 0}}});
  view(40, static_cast<int16_t>(0x8000), 2000, 0);
  ram_w32(ram::spawn_flags - 0x400, 0x5A5A5A5A);
  RamSnapshot before = ram_snapshot();
  call(at::obj_spawn_from_layout);
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFE00 - 0x40, 0xFFFFFF}}).empty());
}

TEST_F(LayoutSpawnTest, FreeSlotSearchesAndClears) {
  install();
  struct Case { uint32_t routine; int reg; std::vector<int> used; uint32_t found; } cases[] = {
      {at::obj_find_free_slot_up, 2, {}, 0xFFFFC100},
      {at::obj_find_free_slot_up, 2, {2, 3}, 0xFFFFC200},
      {at::obj_find_free_slot_layout, 1, {}, 0xFFFFC300},
      {at::obj_find_free_slot_layout, 1, {6, 7}, 0xFFFFC400},
  };
  for (const Case& c : cases) {
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    for (int n : c.used) ram_w16(slot::address(n), 1);
    cpu().sr = 0x271F;
    call(c.routine);
    EXPECT_EQ(cpu().a[c.reg], c.found);
    EXPECT_EQ(cpu().sr & 0x1F, 0u);
  }
  // Everything but the attack slot used: 33 is next; then nothing at all.
  for (int n = 2; n < 64; ++n) ram_w16(slot::address(n), n == 32 ? 0 : 1);
  ram_w16(slot::address(33), 0);
  call(at::obj_find_free_slot_up);
  EXPECT_EQ(cpu().a[2], 0xFFFFD080u);
  ram_w16(slot::address(33), 1);
  call(at::obj_find_free_slot_up);
  EXPECT_EQ(cpu().a[2], 0xFFFFE000u);
  EXPECT_EQ(cpu().sr & 0x1F, SR_X | SR_C);

  for (uint32_t a = ram::spawn_flags; a < ram::spawn_flags + 256; a += 4) ram_w32(a, 0xFFFFFFFF);
  call(at::obj_clear_spawn_flags);
  for (uint32_t a = ram::spawn_flags; a < ram::spawn_flags + 256; a += 4) ASSERT_EQ(ram32(a), 0u);
  EXPECT_EQ(cpu().a[0], 0xFFFFB980u);
  EXPECT_EQ(cpu().d[0], 0x0000FFFFu);

  uint32_t s = slot::address(12);
  for (uint32_t i = 0; i < 128; ++i) ram_w8(s + i, 0x55);
  cpu().a[2] = 0xFF000000 | s;
  cpu().d[0] = 0xCAFE;
  call(at::obj_clear_slot_a2);
  for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(ram8(s + i), 0u);
  EXPECT_EQ(cpu().a[2], 0xFF000000 | s);
  EXPECT_EQ(cpu().d[0], 0xCAFEu);
  EXPECT_EQ(cpu().sr & 0x0F, SR_Z);
}

TEST_F(LayoutSpawnTest, ParkThenRelease) {
  install();
  uint32_t s = make_slot(9, 0x45, 300, 400, 0xFB);
  ram_w8(s + obj::events, 0x30);
  ram_w32(s + obj::x_vel, 0x12345);
  ram_w32(s + obj::anim_script, 0x40000);
  ram_w8(s + obj::hidden, 1);
  ram_w16(s + obj::frame, 4);
  ram_w16(s + obj::home_x, 50);
  ram_w16(s + obj::home_y, 60);
  ram_w32(s + obj::spawn_flag_addr, 0xFFFFB880 + 8);
  ram_w16(s + obj::spawn_flag_bit, 36);  // bit 4 of the long
  ram_w32(ram::spawn_flags + 8, 0x00000011);
  cpu().a[1] = 0xFF000000 | s;
  cpu().d[0] = 0x1111;
  cpu().d[1] = 0x2222;
  cpu().a[0] = 0x3333;
  call(at::obj_park_layout_object);
  EXPECT_EQ(cpu().sr & 0x1F, SR_X | SR_C);
  EXPECT_EQ(ram16(s), 1u);
  EXPECT_EQ(ram16(s + obj::events), 0x308Au);
  EXPECT_EQ(ram32(s + obj::x), 0x00320000u);
  EXPECT_EQ(ram32(s + obj::y), 0x003C0000u);
  EXPECT_EQ(ram32(s + obj::x_vel), 0u);
  EXPECT_EQ(ram32(s + obj::anim_script), 0u);
  EXPECT_EQ(ram8(s + obj::hidden), 0u);
  EXPECT_EQ(ram16(s + obj::frame), 0u);

  call(at::obj_park_layout_object);
  EXPECT_EQ(cpu().sr & 0x1F, 0u);
  EXPECT_EQ(ram32(ram::spawn_flags + 8), 0x00000001u);
  EXPECT_EQ(ram8(s + obj::flags), 0x82u);
  EXPECT_EQ(cpu().d[0], 0x1111u);
  EXPECT_EQ(cpu().d[1], 0x2222u);
  EXPECT_EQ(cpu().a[0], 0x3333u);
  // Already released: nothing more to clear.
  ram_w32(ram::spawn_flags + 8, 0x00000010);
  call(at::obj_park_layout_object);
  EXPECT_EQ(ram32(ram::spawn_flags + 8), 0x00000010u);
}

TEST_F(LayoutSpawnTest, HandledCreationHookLeavesTheObjectUnmarked) {
  install();
  layout({{{100, 10, 0x31, 0, 0}}});
  view(40, 0);
  record_hooks([](uint32_t site) { return site == 0x0115EA ? 1 : 0; });
  call(at::obj_spawn_from_layout);
  const std::vector<uint32_t> sites = hook_sites();
  EXPECT_EQ(std::count(sites.begin(), sites.end(), 0x0115EA), 1);
  EXPECT_EQ(ram16(slot::address(6)), 0x31u);
  EXPECT_EQ(ram32(ram::spawn_flags), 0u);
}

// Spawner, object manager and the real park routine over several frames:
// created, culled and parked at home, released once home leaves the view,
// and created again when the camera comes back.
TEST_F(LayoutSpawnTest, LayoutObjectLifeOverFrames) {
  // The object's handler carries it out of view at once.
  handler_stub(0x31, [] { ram_w16(tr_a(1) + obj::x, ram16(tr_a(1) + obj::x) + 400); });
  handler_stub(1);
  install();
  layout({{{200, 100, 0x31, 0, 3}}, {}, {}, {}, {}, {}, {}, {}});
  struct Frame { int16_t cam_x; uint16_t type; uint32_t flags; uint32_t runs; } frames[] = {
      {0, 1, 0x8, 1},    // created, moved out, parked at home (in view)
      {0, 1, 0x8, 1},    // parked: runs as type 1, not created twice
      {400, 0, 0x0, 1},  // home out of view: released and freed
      {400, 0, 0x0, 0},  // outside the spawn window: nothing
      {0, 1, 0x8, 1},    // back: created again
  };
  int n = 0;
  for (const Frame& f : frames) {
    SCOPED_TRACE(n++);
    clear_calls();
    view(f.cam_x, 0);
    call(at::obj_spawn_from_layout);
    call(at::obj_run_all);
    EXPECT_EQ(ram16(slot::address(6)), f.type);
    EXPECT_EQ(ram32(ram::spawn_flags), f.flags);
    EXPECT_EQ(calls().size(), f.runs);
    if (f.type == 1) {
      EXPECT_EQ(ram16(entry(10) + 6), static_cast<uint16_t>(200 - f.cam_x + 128));
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
