// The figure's handler and its scene: the set-up, the inline states, the
// ledge rows, the block placement with its pools, the edge spawners and the
// blocks-drop state.
#include "figure_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace figure_fixture;

// Fixture for the figure's handler; is_block is the common check that a slot holds a placed block,
// and it is false as soon as any one property differs, so it also shows that a block is absent.
class BgFigureControllerTest : public FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    use();
    install();
  }
  // Only flag bits 0x01 and 0x20 are compared (mask 0x21), so other flag bits a block may carry do
  // not matter; position, animation script and the 16 x 24 box must all match exactly.
  static bool is_block(int s, int16_t x, int16_t y) {
    return slot_get(s, obj::type) == PART_TYPE && (slot_get(s, obj::flags) & 0x21) == 0x21 && slot_x(s) == x &&
           slot_y(s) == y && slot_get(s, obj::anim_script) == rom::BGFIGURE_BLOCK_ANIM &&
           slot_get(s, obj::box_w) == 16 && slot_get(s, obj::box_h) == 24;
  }
};

TEST_F(BgFigureControllerTest, SetUpBuildsTheSceneAndTheCoreInOneFrame) {
  // The pool slots are filled with a foreign type so that clearing them shows up in both the clear
  // log and the slot types.
  for (int s = POOL_A_SLOT; s < POOL_A_SLOT + 20; ++s) SlotBuilder(s).type(77).pos(1, 1);
  // The camera's pixel word is 3200 with fraction 0x1234 below it; the blocks checked below sit
  // 224 and 256 pixels to its right, at 3424 and 3456.
  ram_w32(ram::camera_x, (3200u << 16) | 0x1234);
  ram_w32(ram::camera_y, 300u << 16);
  ram_w32(ram::camera_x_step, 0x8000);
  ram_w32(ram::camera_y_step, 0x8000);
  ram_w16(ram::camera_mode, 3);
  ram_w8(ram::player_priority, 0xFF);
  // Damage, pass count and timer start non-zero so that the set-up's resets to zero are visible.
  figure(S_SETUP).field(obj::damage, 0xFFF0).field(bgfigure::pass_count, 7).timer(9);
  run();

  EXPECT_EQ(ram16(ram::camera_mode), 0u);
  EXPECT_EQ(ram32(ram::camera_x_step), 0u);
  EXPECT_EQ(ram32(ram::camera_y_step), 0u);
  EXPECT_EQ(ram16(ram::scroll_mode), 4u);
  EXPECT_EQ(ram8(ram::player_priority), 0u);
  // The pools are cleared first, then the scene's slots in their order.
  std::vector<uint32_t> cleared;
  for (int s = POOL_A_SLOT; s < POOL_A_SLOT + 20; ++s) cleared.push_back(slot::address(s));
  for (int s : {DUST_SLOT, HAZARD_SLOT, ROCK_SLOT, LINE_SLOT, CORE_SLOT}) cleared.push_back(slot::address(s));
  EXPECT_EQ(services().cleared_slots, cleared);
  EXPECT_TRUE(is_block(POOL_A_SLOT, 3424, 452));
  EXPECT_TRUE(is_block(POOL_A_SLOT + 1, 3456, 452));
  // Only the first two pool slots receive blocks; the other eighteen stay empty after the clear.
  for (int s = POOL_A_SLOT + 2; s < POOL_A_SLOT + 20; ++s) EXPECT_EQ(slot_get(s, obj::type), 0u) << s;

  struct Part {
    int slot;
    uint32_t frame, priority, flags, box_w, box_h, contact;
  };
  // Expected values for the four scene parts; every part must also be hidden.
  const Part parts[] = {{DUST_SLOT, 55, 0xFF, 0x00, 0, 0, 0},
                        {HAZARD_SLOT, 56, 0xFF, 0x10, 24, 64, 16},
                        {ROCK_SLOT, 86, 0x00, 0x00, 0, 0, 0},
                        {LINE_SLOT, 86, 0xFF, 0x10, 511, 4, 24}};
  for (const Part& p : parts) {
    SCOPED_TRACE(p.slot);
    EXPECT_EQ(slot_get(p.slot, obj::type), PART_TYPE);
    EXPECT_EQ(slot_get(p.slot, obj::frame), p.frame);
    EXPECT_EQ(slot_get(p.slot, obj::priority), p.priority);
    EXPECT_EQ(slot_get(p.slot, obj::flags), p.flags);
    EXPECT_EQ(slot_get(p.slot, obj::box_w), p.box_w);
    EXPECT_EQ(slot_get(p.slot, obj::box_h), p.box_h);
    EXPECT_EQ(slot_get(p.slot, obj::contact_damage), p.contact);
    EXPECT_EQ(slot_get(p.slot, obj::hidden), 1u);
  }
  EXPECT_EQ(slot_x(LINE_SLOT), 3200);
  EXPECT_EQ(slot_y(LINE_SLOT), 524);

  EXPECT_EQ(slot_get(CORE_SLOT, obj::type), TYPE);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::state), 1u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::flags), 0xC1u);
  EXPECT_EQ(slot_get_signed(CORE_SLOT, obj::hp), -1);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::damage), 0u);
  EXPECT_EQ(slot_get(CORE_SLOT, bgfigure::hit_points), 96u);  // 128 scaled by the stand-in's 3/4
  EXPECT_EQ(slot_get(CORE_SLOT, bgfigure::pass_count), 0u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::timer), 0u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::box_w), 1u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::box_h), 80u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::contact_damage), 16u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::frame), 57u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::hidden), 1u);
}

// The handler clears only the high byte of the pending damage, and states
// that are not its own run through the table's jump.
TEST_F(BgFigureControllerTest, DamageHighByteIsClearedBeforeEveryState) {
  // 0xFFF0 keeps its low byte as 0x00F0, and the state moves on to 16.
  figure(S_GOTO_16).field(obj::damage, 0xFFF0);
  run();
  EXPECT_EQ(slot_get(CORE_SLOT, obj::damage), 0x00F0u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::state), 16u);
  SlotBuilder(CORE_SLOT, SlotBuilder::keep).state(26).field(obj::damage, 0x8000);
  run();
  EXPECT_EQ(slot_get(CORE_SLOT, obj::damage), 0u);
  EXPECT_EQ(calls_to(OTHER_STATE), 1);
}

TEST_F(BgFigureControllerTest, AnimatedBlockStartAndPassCountBranch) {
  figure(S_ANIM_START).field(bgfigure::pass_count, 3);
  // The animation timer starts at 5 so that its reset to 0 is visible.
  ram_w16(ram::anim_b_timer, 5);
  run();
  EXPECT_EQ(ram16(ram::anim_b_timer), 0u);
  EXPECT_EQ(ram32(ram::anim_b_defs), rom::BGFIGURE_BLOCK_DEFS);
  EXPECT_EQ(ram32(ram::anim_b_script), rom::BGFIGURE_ANIM_MIDDLE);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::substate), 32u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::state), S_ANIM_START + 1u);

  struct Case {
    uint8_t count;
    uint16_t state_after;
    uint8_t count_after;
  } cases[] = {{0, S_PASS + 1, 1}, {1, 10, 2}, {2, S_PASS + 1, 3}, {254, S_PASS + 1, 255}, {255, 10, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.count));
    figure(S_PASS).field(bgfigure::pass_count, c.count);
    run();
    EXPECT_EQ(slot_get(CORE_SLOT, obj::state), c.state_after);
    EXPECT_EQ(slot_get(CORE_SLOT, bgfigure::pass_count), c.count_after);
  }
}

// Six ledge blocks take the first free slots of the twenty and the state
// asks for its sound; with too few free slots the rest are not placed.
TEST_F(BgFigureControllerTest, LedgeRowsFillTheFirstFreeSlotsOfBothPools) {
  // One slot in each pool is left free: POOL_A_SLOT + 3 and POOL_B_SLOT + 9.
  for (int s = POOL_A_SLOT; s < POOL_A_SLOT + 20; ++s)
    if (s != POOL_A_SLOT + 3 && s != POOL_B_SLOT + 9) SlotBuilder(s).type(9);
  // Fractions are set on the free slot to show that placement writes only the pixel words.
  SlotBuilder(POOL_A_SLOT + 3).x_fx(0x00001234).y_fx(0x00005678);
  figure(S_LEDGE);
  run();
  EXPECT_TRUE(is_block(POOL_A_SLOT + 3, 3424, 256));
  EXPECT_EQ(slot_get(POOL_A_SLOT + 3, obj::x) & 0xFFFF, 0x1234u);  // fractions stay
  EXPECT_EQ(slot_get(POOL_A_SLOT + 3, obj::y) & 0xFFFF, 0x5678u);
  EXPECT_TRUE(is_block(POOL_B_SLOT + 9, 3456, 256));
  EXPECT_EQ(slot_get(CORE_SLOT, obj::substate), 128u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::state), S_LEDGE + 1u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x048C}));
}

// The low word of d0 counts the slots left, and the search steps through the pool. With 3 slots
// taken, a2 stops at slot 3 and d0 drops from 9 to 6. With all 10 taken, a2 ends one slot past the
// pool, d0 becomes 0xFFFF, d1 is 0 and nothing is placed. The high word of d0 (0x1234) must
// survive in every case.
TEST_F(BgFigureControllerTest, PlaceBlockAnswersTheSlotAndTheCountLeft) {
  struct Case {
    int taken;
    uint32_t a2, d0;
    bool placed;
  } cases[] = {{0, slot::address(POOL_A_SLOT), 9, true},
               {3, slot::address(POOL_A_SLOT + 3), 6, true},
               {9, slot::address(POOL_A_SLOT + 9), 0, true},
               {10, slot::address(POOL_A_SLOT + 10), 0xFFFF, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken);
    for (int i = 0; i < 10; ++i) SlotBuilder(POOL_A_SLOT + i).type(i < c.taken ? 7 : 0);
    // The slot just past the ten is emptied so the failing case can show that it stays without a
    // block.
    SlotBuilder(POOL_A_SLOT + 10).type(0);
    cpu().a[2] = 0xFF000000u | POOL_A;
    cpu().d[0] = 0x12340009;
    cpu().d[1] = 0;
    // d6 and d7 carry the block's x and y, here 100 and 200.
    cpu().d[6] = 100;
    cpu().d[7] = 200;
    call(at::bgfigure_place_block);
    EXPECT_EQ(cpu().a[2] & 0xFFFFFF, c.a2);
    EXPECT_EQ(cpu().d[0], 0x12340000u | c.d0);
    EXPECT_EQ(cpu().d[1] & 0xFFFF, c.placed ? 0x21u : 0u);
    EXPECT_EQ(is_block(slot::index(c.a2), 100, 200), c.placed);
  }
}

// The entry inside the ledge rows' last instructions: ORI.B to D2, SUBI.L
// from A4, SGT into A0 + D4.l + 117 by that subtraction's flags, then the
// placement of a block in the first free slot of the 20-slot pool.
TEST_F(BgFigureControllerTest, EntryInsideTheLedgeRowsEndRunsItsOperandWordsThenPlacesABlock) {
  routines({{at::bgfigure_stray_entry_2e832, bgfigure_stray_entry_2e832}});
  install();
  // The byte at A0 + D4 + 117 is preset to 0x5A, so any store the SGT makes shows up.
  constexpr uint32_t BASE = ram::stage_block_defs + 0x1000;  // scratch among the block definitions
  struct Case {
    uint32_t a4, a4_after;
    uint8_t stored;
  } cases[] = {
      {0x50000000, 0x01470000, 0xFF},  // positive: greater
      {0x10000000, 0xC1470000, 0x00},  // negative
      {0x4EB90000, 0x00000000, 0x00},  // zero
      {0x90000000, 0x41470000, 0x00},  // overflow: positive but not greater
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.a4);
    for (int s = POOL_A_SLOT; s < POOL_A_SLOT + 20; ++s) SlotBuilder(s).type(s < POOL_A_SLOT + 2 ? 9 : 0);
    ram_w8(BASE + 0x100 + 117, 0x5A);
    cpu().d[2] = 0x22222201;
    cpu().a[4] = c.a4;
    cpu().a[0] = 0xFF000000u | BASE;
    cpu().d[4] = 0x100;
    cpu().d[6] = 3500;
    cpu().d[7] = 256;
    call(at::bgfigure_stray_entry_2e832);
    // The ORI.B changes only the low byte of d2; the upper 0x222222 is kept.
    EXPECT_EQ(cpu().d[2], 0x2222223Du);
    EXPECT_EQ(cpu().a[4], c.a4_after);
    EXPECT_EQ(ram8(BASE + 0x100 + 117), c.stored);
    // The first two slots are taken, so the single block goes to POOL_A_SLOT + 2 and the slot
    // after it stays empty.
    EXPECT_TRUE(is_block(POOL_A_SLOT + 2, 3500, 256));
    EXPECT_EQ(slot_get(POOL_A_SLOT + 3, obj::type), 0u);
  }
}

// The pool-A block comes when the counter meets the mask, the pool-B block
// on counts 0 and 64 of every 256; the counter always advances.
TEST_F(BgFigureControllerTest, EdgeSpawnersPlaceBlocksByTheCounter) {
  ram_w32(ram::camera_x, 3000u << 16);
  struct Case {
    bool left;
    uint16_t counter, mask;
    // Pool A gets a block when counter AND mask is 0. Pool B gets one when counter AND 255 is 0 or
    // 64. For example, 320 with mask 63 gives 0 for pool A and 64 for pool B, so both blocks
    // appear. 0xFFFF gives neither and wraps the counter to 0.
    bool pool_a, pool_b;
  } cases[] = {
      {true, 0, 15, true, true},     {true, 16, 15, true, false},  {true, 64, 15, true, true},
      {true, 1, 15, false, false},   {true, 128, 127, true, false}, {true, 320, 63, true, true},
      {true, 0xFFFF, 15, false, false}, {false, 0, 31, true, true}, {false, 32, 31, true, false},
      {false, 96, 127, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    // Every case starts with the pool slots rebuilt.
    for (int s = POOL_A_SLOT; s < POOL_A_SLOT + 20; ++s) SlotBuilder{s};
    figure(0).field(bgfigure::edge_counter, c.counter);
    // The mask arrives in d1.
    cpu().d[1] = c.mask;
    run_state(c.left ? at::bgfigure_spawn_edge_blocks_left : at::bgfigure_spawn_edge_blocks_right);
    // With the camera at 3000, the left spawner uses x 2968 and the right spawner x 3352; the two
    // pools swap y values 464 and 320 between the sides.
    const int16_t x = c.left ? 2968 : 3352;
    EXPECT_EQ(is_block(POOL_A_SLOT, x, c.left ? 464 : 320), c.pool_a);
    EXPECT_EQ(is_block(POOL_B_SLOT, x, c.left ? 320 : 464), c.pool_b);
    EXPECT_EQ(slot_get(CORE_SLOT, bgfigure::edge_counter), static_cast<uint16_t>(c.counter + 1));
  }
}

TEST_F(BgFigureControllerTest, FullPoolPlacesNothingButTheOtherPoolStillGetsItsBlock) {
  for (int s = POOL_A_SLOT; s < POOL_A_SLOT + 10; ++s) SlotBuilder(s).type(9);
  // Counter 0 with mask 15 asks for both blocks, but pool A's ten slots are all taken. Only pool
  // B's block appears, in POOL_A_SLOT + 10, and the counter still advances.
  figure(0);
  cpu().d[1] = 15;
  run_state(at::bgfigure_spawn_edge_blocks_left);
  for (int s = POOL_A_SLOT; s < POOL_A_SLOT + 10; ++s) EXPECT_EQ(slot_get(s, obj::type), 9u);
  EXPECT_EQ(slot_get(POOL_A_SLOT + 10, obj::type), PART_TYPE);
  EXPECT_EQ(slot_get(CORE_SLOT, bgfigure::edge_counter), 1u);
}

// One frame of the drop on blocks where they stand: ledge columns rest on
// 452, other blocks fall at 1.0 and go at 468; other types are untouched.
TEST_F(BgFigureControllerTest, DropStateLandsLedgeBlocksAndRemovesTheRest) {
  struct Case {
    uint16_t type;
    int16_t x, y;
    int32_t y_vel;
    int16_t y_after;
    int32_t y_vel_after;
    bool freed;
  } cases[] = {
      {213, 3712, 452, 0, 452, 0, false},         {213, 3488, 460, 0x20000, 452, 0, false},
      {213, 3500, 452, 0, 452, 0x10000, false},   {213, 3500, 467, 0x10000, 467, 0x10000, false},
      {213, 3500, 468, 0x10000, 0, 0, true},      {213, 3424, 400, 0x4000, 400, 0x7000, false},
      {212, 3500, 500, 0x4000, 500, 0x4000, false},
  };
  // Shake A starts at 0 so the 2 written by the drop is visible.
  ram_w16(ram::shake_a_amplitude, 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    // The cases take every other pool slot, 0 through 12.
    SlotBuilder(POOL_A_SLOT + 2 * static_cast<int>(i)).type(c.type).pos(c.x, c.y).y_vel(c.y_vel);
  }
  figure(S_DROP).substate(2);
  run();
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    const int s = POOL_A_SLOT + 2 * static_cast<int>(i);
    EXPECT_EQ(slot_get(s, obj::type), c.freed ? 0u : c.type);
    EXPECT_EQ(slot_y(s), c.y_after);
    EXPECT_EQ(slot_get_signed(s, obj::y_vel), c.y_vel_after);
  }
  // Only the block that reached 468, in POOL_A_SLOT + 8, is cleared.
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(POOL_A_SLOT + 8)}));
  EXPECT_EQ(ram16(ram::shake_a_amplitude), 2u);
  EXPECT_EQ(ram16(ram::shake_b_amplitude), 2u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::state), S_DROP);

  // The last frame of the count moves on without touching the blocks.
  run();
  EXPECT_EQ(slot_get(CORE_SLOT, obj::state), S_DROP + 1u);
  // The block that sped up keeps 0x7000, which shows that the closing frame left the blocks alone.
  EXPECT_EQ(slot_get_signed(POOL_A_SLOT + 10, obj::y_vel), 0x7000);
}

}  // namespace VXM_TEST_FILE
}  // namespace
