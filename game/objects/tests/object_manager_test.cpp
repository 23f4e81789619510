// The object manager over a synthetic type table whose handlers are
// recording stand-ins: run order and registers, slots created and freed
// during the pass, the view window with culling and parking, damage and hit
// flash, the box lists, the animation step and the bounds of the slot walk.
#include <algorithm>

#include "objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class ObjectManagerTest : public ObjectsTest {};

// Slots the stand-ins ran, in order.
std::vector<uint32_t> slots_run(const std::deque<StubCall>& calls) {
  std::vector<uint32_t> out;
  for (const StubCall& c : calls) out.push_back(c.cpu.a[1] & 0xFFFFFF);
  return out;
}

TEST_F(ObjectManagerTest, RunsUsedSlotsInOrderWithTheirRegistersKeptAcrossHandlers) {
  // Each stand-in clobbers every register the manager relies on.
  auto clobber = [] {
    for (int i = 0; i < 7; ++i) tr_a(i) = 0x12345678;
    for (int i = 0; i < 8; ++i) tr_d(i) = 0x87654321;
  };
  handler_stub(5, clobber);
  handler_stub(6, clobber);
  install();
  make_slot(2, 5, 100, 100);
  make_slot(7, 6, 120, 100);
  make_slot(40, 5, 140, 100);
  call(at::obj_run_all);

  ASSERT_EQ(calls().size(), 3u);
  EXPECT_EQ(slots_run(calls()), (std::vector<uint32_t>{slot::address(2), slot::address(7), slot::address(40)}));
  // A2 = the next free entry, A3 = the mapping table, D7 = the link counter.
  // Slot 40 starts the second group right after the first group's entries.
  struct Want { uint32_t a2; uint32_t d7; } want[] = {{entry(10), 11}, {entry(11), 12}, {entry(12), 13}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(calls()[i].cpu.a[2], 0xFF000000u | want[i].a2) << i;
    EXPECT_EQ(calls()[i].cpu.a[3], rom::OBJECT_MAPPING_TABLE) << i;
    EXPECT_EQ(calls()[i].cpu.d[7] & 0xFFFF, want[i].d7) << i;
    EXPECT_EQ(calls()[i].return_pc, 0x002020u) << i;
  }
  // Each object drew its piece where the restored A2 pointed.
  EXPECT_EQ(ram16(entry(10) + 6), 100u);
  EXPECT_EQ(ram16(entry(11) + 6), 120u);
  EXPECT_EQ(ram16(entry(12) + 6), 140u);
}

TEST_F(ObjectManagerTest, SlotsCreatedFurtherOnRunInTheSamePassEarlierOnesNextFrame) {
  handler_stub(5, [] { make_slot(10, 6, 100, 100); make_slot(3, 7, 100, 100); });
  handler_stub(6);
  handler_stub(7);
  install();
  make_slot(4, 5, 100, 100);
  call(at::obj_run_all);
  EXPECT_EQ(slots_run(calls()), (std::vector<uint32_t>{slot::address(4), slot::address(10)}));
}

TEST_F(ObjectManagerTest, HandlerThatFreesItsSlotGetsNoAnimationSpriteOrBoxes) {
  handler_stub(5, [] { ram_w16(tr_a(1) + obj::type, 0); });
  install();
  uint32_t s = make_slot(2, 5, 100, 100, 0x70);
  ram_w32(s + obj::anim_script, 0x040000);
  ram_w16(s + obj::anim_timer, 5);
  call(at::obj_run_all);
  EXPECT_EQ(ram16(s + obj::anim_timer), 5u);
  EXPECT_EQ(ram32(entry(10)), 0u) << "entry 10 is the first group's blank end";
  EXPECT_TRUE(box_list(ram::box_list_hurts_player).empty());
  EXPECT_TRUE(box_list(ram::box_list_solid).empty());
  EXPECT_TRUE(box_list(ram::box_list_attackable).empty());
}

TEST_F(ObjectManagerTest, ViewWindowEdgesAndCulling) {
  handler_stub(5);
  install();
  // With flags bit 2 the position is in screen pixels: the screen position is
  // x + 128 and y + 128 whatever the screen origin; without it, the position
  // less the origin.
  struct Case {
    int16_t x, y;
    uint8_t flags;
    bool drawn, kept;
    int16_t origin_x = 0, origin_y = 0;
  } cases[] = {
      {544, 100, 0x02, true, true},   {545, 100, 0x02, false, false}, {32, 100, 0x02, true, true},
      {31, 100, 0x02, false, false},  {100, 448, 0x02, true, true},   {100, 449, 0x02, false, false},
      {100, 32, 0x02, true, true},    {100, 31, 0x02, false, false},
      {844, 300, 0x02, true, true, 300, 200},  {845, 300, 0x02, false, false, 300, 200},
      {100, 231, 0x02, false, false, 0, 200},
      {416, 100, 0x06, true, true, 300, 200},  {417, 100, 0x06, false, false, 300, 200},
      {-96, 100, 0x06, true, true, 300, 200},  {-97, 100, 0x06, false, false, 300, 200},
      {100, 320, 0x06, true, true, -50, -50},  {100, 321, 0x06, false, false, -50, -50},
      {100, -96, 0x06, true, true, -50, -50},  {100, -97, 0x06, false, false, -50, -50},
      // Without the cull bit an object outside keeps running and keeps its boxes.
      {545, 100, 0x20, false, true},
  };
  for (const Case& c : cases) {
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    ram_w16(ram::screen_origin, static_cast<uint16_t>(c.origin_x));
    ram_w16(ram::screen_origin + 4, static_cast<uint16_t>(c.origin_y));
    uint32_t s = make_slot(2, 5, c.x, c.y, c.flags);
    ram_w16(s + obj::hp, 9);
    ram_w8(s + obj::facing, 1);
    call(at::obj_run_all);
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " flags " << int(c.flags));
    EXPECT_EQ(ram32(entry(10)) != 0, c.drawn);
    EXPECT_EQ(ram16(s + obj::type) != 0, c.kept);
    if (c.kept) {
      const bool screen = c.flags & 0x04;
      const int16_t sx = static_cast<int16_t>(screen ? c.x + 128 : c.x - c.origin_x);
      const int16_t sy = static_cast<int16_t>(screen ? c.y + 128 : c.y - c.origin_y);
      EXPECT_EQ(static_cast<int16_t>(ram16(s + obj::screen_x)), sx);
      EXPECT_EQ(static_cast<int16_t>(ram16(s + obj::screen_y)), sy);
      if (c.drawn) {
        // Facing left mirrors the 8-pixel piece about the position.
        EXPECT_EQ(ram16(entry(10) + 6), static_cast<uint16_t>(sx - 8) & 0x1FF) << "the sprite's x";
        EXPECT_EQ(ram16(entry(10)), static_cast<uint16_t>(sy) & 0x1FF) << "the sprite's y";
      }
    }
    if (!c.kept) {
      // Delete clears type, events/flags, frame, the byte flags, script and timers only.
      EXPECT_EQ(ram16(s + obj::events), 0u);
      EXPECT_EQ(ram8(s + obj::facing), 0u);
      EXPECT_EQ(ram16(s + obj::hp), 9u);
      EXPECT_TRUE(box_list(ram::box_list_solid).empty());
    }
    if (c.flags & 0x20 && c.kept) {
      EXPECT_EQ(box_list(ram::box_list_solid), std::vector<uint32_t>{s});
    }
  }
}

TEST_F(ObjectManagerTest, CulledLayoutObjectIsParkedAtHomeOrReleasedWithItsFlag) {
  handler_stub(5);
  install();
  struct Case {
    int16_t home_x, home_y;
    uint16_t type_after;
    uint32_t flags_after;
  } cases[] = {
      {100, 100, 1, 0x00000100},   // home in view: parked as type 1, flag kept
      {900, 100, 0, 0x00000000},   // home out of view too: released and removed
      {100, 449, 0, 0x00000000},   // home below the view
      {31, 100, 0, 0x00000000},    // home left of the view
      {100, 31, 0, 0x00000000},    // home above the view
  };
  for (const Case& c : cases) {
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    uint32_t s = make_slot(2, 5, 700, 100, 0x7B);  // move, cull, layout, hurts, solid, attackable
    ram_w16(s + obj::home_x, static_cast<uint16_t>(c.home_x));
    ram_w16(s + obj::home_y, static_cast<uint16_t>(c.home_y));
    ram_w32(s + obj::spawn_flag_addr, 0xFFFFB880 + 4 * 3);
    ram_w16(s + obj::spawn_flag_bit, 8);
    ram_w32(ram::spawn_flags + 4 * 3, 0x00000100);
    call(at::obj_run_all);
    SCOPED_TRACE(testing::Message() << c.home_x << "," << c.home_y);
    EXPECT_EQ(ram16(s + obj::type), c.type_after);
    EXPECT_EQ(ram32(ram::spawn_flags + 4 * 3), c.flags_after);
    if (c.type_after == 1) {
      EXPECT_EQ(ram32(s + obj::x), 0x00640000u);
      EXPECT_EQ(ram8(s + obj::flags), 0x0Au) << "move, hurts, solid, attackable cleared; cull and layout stay";
      EXPECT_EQ(ram32(entry(10)) != 0, true) << "the parked object is drawn";
      EXPECT_TRUE(box_list(ram::box_list_solid).empty());
    }
  }
}

TEST_F(ObjectManagerTest, DamageHitFlashAndTheThreeBoxLists) {
  handler_stub(5);
  install();
  uint32_t a = make_slot(2, 5, 100, 100, 0x50);  // hurts, attackable
  ram_w16(a + obj::hp, 5);
  ram_w16(a + obj::damage, static_cast<uint16_t>(-12));
  uint32_t b = make_slot(3, 5, 100, 100, 0x70);  // hurts, solid, attackable; no damage pending
  ram_w16(b + obj::hp, 5);
  uint32_t c = make_slot(33, 5, 100, 100, 0x10);
  ram_w16(c + obj::damage, static_cast<uint16_t>(-3));  // not attackable: left alone
  ram_w8(b + obj::events, 0x30);
  call(at::obj_run_all);

  EXPECT_EQ(static_cast<int16_t>(ram16(a + obj::hp)), -7);
  EXPECT_EQ(ram16(a + obj::damage), 0u);
  EXPECT_EQ(ram16(a + obj::hit_flash), 31u);
  EXPECT_EQ(ram16(b + obj::hp), 5u);
  EXPECT_EQ(ram16(c + obj::damage), 0xFFFDu);
  EXPECT_EQ(ram8(b + obj::events), 0x10u) << "bit 5 cleared while solid";
  EXPECT_EQ(box_list(ram::box_list_hurts_player), (std::vector<uint32_t>{b, c}));
  EXPECT_EQ(box_list(ram::box_list_solid), std::vector<uint32_t>{b});
  EXPECT_EQ(box_list(ram::box_list_attackable), (std::vector<uint32_t>{a, b}));
  // Heads stop at the end marks.
  EXPECT_EQ(ram32(ram::box_list_heads), 0xFFFFB988u);
  EXPECT_EQ(ram32(ram::box_list_heads + 4), 0xFFFFBA84u);
  EXPECT_EQ(ram32(ram::box_list_heads + 8), 0xFFFFBB88u);

  // The flash blinks the object and keeps it out of the hurt list until it ends.
  for (int frame = 0; frame < 31; ++frame) call(at::obj_run_all);
  EXPECT_EQ(ram16(a + obj::hit_flash), 0u);
  EXPECT_EQ(box_list(ram::box_list_hurts_player), (std::vector<uint32_t>{b, c}));
  call(at::obj_run_all);
  EXPECT_EQ(box_list(ram::box_list_hurts_player), (std::vector<uint32_t>{a, b, c}));
}

TEST_F(ObjectManagerTest, HitFlashBlinksOrShowsAsPalette) {
  handler_stub(5);
  install();
  struct Case {
    uint8_t flags;
    uint16_t flash;
    bool drawn;
    uint8_t override_after;
  } cases[] = {{0x00, 3, false, 0x00}, {0x00, 2, true, 0x00}, {0x80, 3, true, 0x80}, {0x80, 2, true, 0x00}};
  for (const Case& c : cases) {
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    uint32_t s = make_slot(2, 5, 100, 100, c.flags);
    ram_w16(s + obj::hit_flash, c.flash);
    ram_w8(s + obj::palette_override, 0x42);
    call(at::obj_run_all);
    EXPECT_EQ(ram32(entry(10)) != 0, c.drawn) << int(c.flags) << " " << c.flash;
    if (c.flags & 0x80) {
      EXPECT_EQ(ram8(s + obj::palette_override), c.override_after);
    }
  }
}

TEST_F(ObjectManagerTest, AnimationScriptsStepStopAndFollowJumps) {
  handler_stub(5);
  install();
  // $040000: {2, frame 3}, {1, frame 4}, jump -> $040010; $040010: {0, frame 7}.
  rom_w16(0x040000, 2); rom_w16(0x040002, 3);
  rom_w16(0x040004, 1); rom_w16(0x040006, 4);
  rom_w16(0x040008, 0xFFFF); rom_w32(0x04000A, 0x040010);
  rom_w16(0x040010, 0); rom_w16(0x040012, 7);
  mapping_frames(std::vector<std::vector<Piece>>(8, {{0, 0, 0, 0}}));
  uint32_t s = make_slot(2, 5, 100, 100);
  ram_w32(s + obj::anim_script, 0x040000);
  ram_w16(s + obj::anim_timer, 1);
  ram_w16(s + obj::anim_delay, 1);
  struct Step { uint16_t frame, timer; uint32_t script; } steps[] = {
      {3, 3, 0x040004}, {3, 2, 0x040004}, {3, 1, 0x040004}, {4, 2, 0x040008},
      {4, 1, 0x040008}, {7, 0, 0}, {7, 0, 0}};
  for (const Step& st : steps) {
    call(at::obj_run_all);
    EXPECT_EQ(ram16(s + obj::frame), st.frame);
    EXPECT_EQ(ram16(s + obj::anim_timer), st.timer);
    EXPECT_EQ(ram32(s + obj::anim_script), st.script);
  }
}

TEST_F(ObjectManagerTest, AJumpCycleWithoutAFrameEndsTheStepOnTheCurrentFrame) {
  handler_stub(5);
  install();
  rom_w16(0x040000, 0xFFFF); rom_w32(0x040002, 0x040006);
  rom_w16(0x040006, 0xFFFF); rom_w32(0x040008, 0x040000);
  uint32_t s = make_slot(2, 5, 100, 100);
  ram_w32(s + obj::anim_script, 0x040000);
  ram_w16(s + obj::anim_timer, 1);
  ram_w16(s + obj::frame, 0);
  for (int frame = 0; frame < 3; ++frame) call(at::obj_run_all);
  EXPECT_EQ(ram16(s + obj::frame), 0u);
  uint32_t script = ram32(s + obj::anim_script);
  EXPECT_TRUE(script == 0x040000 || script == 0x040006);
  EXPECT_NE(ram32(entry(10)), 0u) << "the object is still drawn";
}

TEST_F(ObjectManagerTest, RunSplitOverrideMovesTheGroupSplitButNeverWalksPastTheTable) {
  handler_stub(5);
  install();
  make_slot(2, 5, 100, 100);
  make_slot(20, 5, 100, 100);
  make_slot(63, 5, 100, 100);
  struct Case { uint32_t override_end; size_t runs; uint32_t split_entry; } cases[] = {
      {0, 3, entry(12)},                    // default: slots 2-31, then 32-63
      {0xFFFFC800, 3, entry(11)},           // split after slot 15
      {0xFFFFE080, 3, 0},                   // beyond the table: one group, ends at $FFE000
      {0x00FFD000, 3, 0},                   // positive: a signed compare never ends it
  };
  for (const Case& c : cases) {
    clear_calls();
    ram_w32(ram::sprite_split_entry, 0);
    ram_w32(ram::run_split_override, c.override_end);
    call(at::obj_run_all);
    EXPECT_EQ(calls().size(), c.runs) << std::hex << c.override_end;
    EXPECT_EQ(ram32(ram::sprite_split_entry) & 0xFFFFFF, c.split_entry) << std::hex << c.override_end;
  }
}

TEST_F(ObjectManagerTest, DispatchJumpsThroughTheTypeTableAndSlotClears) {
  handler_stub(390);
  install();
  uint32_t s = make_slot(9, 390, 0, 0);
  cpu().a[1] = 0xFF000000 | s;
  call(at::obj_dispatch_type);
  ASSERT_EQ(call_addresses(), std::vector<uint32_t>{handler(390)});
  EXPECT_EQ(calls()[0].return_pc, 0x000106u) << "a jump: the handler returns to the caller";

  for (uint32_t i = 0; i < 128; ++i) ram_w8(s + i, 0xAA);
  cpu().d[0] = 0x11112222;
  call(at::obj_clear_slot_a1);
  EXPECT_EQ(cpu().a[1], 0xFF000000 | s);
  EXPECT_EQ(cpu().d[0], 0x11112222u);
  for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(ram8(s + i), 0u);
  EXPECT_EQ(ram8(s + 128), 0u);

  for (uint32_t i = 0; i < 132; ++i) ram_w8(s + i, 0xAA);
  call(at::obj_clear_slot_quick);
  EXPECT_EQ(cpu().a[0], (0xFF000000 | s) + 128);
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(ram8(s + 127), 0u);
  EXPECT_EQ(ram8(s + 128), 0xAAu);
}

TEST_F(ObjectManagerTest, AddressHooksRunAtTheirSitesAndAHandledStartEndsTheRun) {
  handler_stub(5);
  install();
  record_hooks();
  make_slot(2, 5, 100, 100);
  make_slot(3, 5, 700, 100, 0x0A);
  ram_w16(slot::address(3) + obj::home_x, 100);
  ram_w16(slot::address(3) + obj::home_y, 100);
  mapping_frames({{{0, 0, 0, 0}, {8, 0, 0, 0}}});
  call(at::obj_run_all);
  call(at::obj_sprite_table_dma);
  const std::vector<uint32_t> sites = hook_sites();
  auto hooked = [&sites](uint32_t site) { return std::count(sites.begin(), sites.end(), site); };
  EXPECT_EQ(hooked(0x001FB0), 1);
  EXPECT_EQ(hooked(0x0020AE), 2);
  EXPECT_EQ(hooked(0x0020BE), 1);  // slot 3 is out at the first compare
  EXPECT_EQ(hooked(0x002128), 1);
  EXPECT_EQ(hooked(0x002138), 1);
  EXPECT_EQ(hooked(0x0021AE), 2);
  EXPECT_EQ(hooked(0x0021B4), 4);
  EXPECT_EQ(hooked(0x002358), 1);

  record_hooks([](uint32_t) { return 1; });
  ram_w16(entry(1) + 6, 0x1234);
  clear_calls();
  call(at::obj_run_all);
  EXPECT_TRUE(calls().empty());
  EXPECT_EQ(ram16(entry(1) + 6), 8u) << "the fixed entries come before the hook";
}

}  // namespace VXM_TEST_FILE
}  // namespace
