// The pull phase: the strength ramps, the edge-block interval, the pull
// shifts and the bob that follow it, the pull of each block toward the
// figure, the parts placed from plane B, and the sink.
#include <map>

#include "figure_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace figure_fixture;

class BgFigurePullTest : public FigureTest {
 protected:
  // Stand-ins for the spawners and the pool pull, recording what they were
  // handed, in place of the real ones.
  void watch_spawners_and_pools() {
    stub(at::bgfigure_spawn_edge_blocks_left, [this] { masks.push_back(cpu().d[1] & 0xFFFF); });
    stub(at::bgfigure_spawn_edge_blocks_right, [this] { masks.push_back(0x8000 | (cpu().d[1] & 0xFFFF)); });
    stub(at::bgfigure_pull_pool, [this] { shifts.push_back({cpu().a[2] & 0xFFFFFF, cpu().d[2] & 0xFFFF}); });
    use();
  }
  struct Shift {
    uint32_t pool, shift;
    bool operator==(const Shift&) const = default;
  };
  std::vector<uint32_t> masks;
  std::vector<Shift> shifts;
};

// From strength 0 the grow runs 512 frames; each band's mask and pool-A
// shift hold from the frame the strength enters it; pool B always gets 2.
TEST_F(BgFigurePullTest, GrowRampsTheStrengthThroughItsBands) {
  watch_spawners_and_pools();
  install();
  figure(S_GROW_RIGHT).timer(0);
  SlotBuilder(HAZARD_SLOT).type(PART_TYPE).box(1, 1);
  std::map<int, uint32_t> mask_at, shift_at;
  int frames = 0;
  while (slot_get(CORE_SLOT, obj::state) == S_GROW_RIGHT && frames < 1000) {
    masks.clear();
    shifts.clear();
    run();
    ++frames;
    ASSERT_EQ(masks.size(), 1u);
    ASSERT_EQ(shifts.size(), 2u);
    EXPECT_EQ(shifts[1], (Shift{POOL_B, 2}));
    EXPECT_EQ(shifts[0].pool, POOL_A);
    mask_at[frames] = masks[0];
    shift_at[frames] = shifts[0].shift;
    if (slot_get(CORE_SLOT, obj::state) == S_GROW_RIGHT) {
      EXPECT_EQ(slot_get(CORE_SLOT, obj::flags) & 0x10, 0x10u);
    }
  }
  EXPECT_EQ(frames, 512);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::timer), 0x400u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::flags) & 0x10, 0u);
  EXPECT_EQ(slot_get(HAZARD_SLOT, obj::box_w), 24u);
  EXPECT_EQ(slot_get(HAZARD_SLOT, obj::box_h), 64u);
  struct Band {
    int frame;
    uint32_t mask, shift;
  } bands[] = {{1, 127, 1}, {127, 127, 1}, {128, 63, 2}, {255, 63, 2}, {256, 31, 3},
               {383, 31, 3}, {384, 15, 4}, {512, 15, 4}};
  for (const Band& b : bands) {
    SCOPED_TRACE(b.frame);
    EXPECT_EQ(mask_at[b.frame], b.mask);
    EXPECT_EQ(shift_at[b.frame], b.shift);
  }
}

// The fade steps by -8 and never goes below 0; the left-hand states take
// their blocks from the right edge.
TEST_F(BgFigurePullTest, FadeEndsOnZeroAndTheLeftHandTakesTheRightEdge) {
  watch_spawners_and_pools();
  install();
  struct Case {
    uint16_t state, timer;
    uint16_t timer_after;
    bool ends;
    uint32_t mask;
  } cases[] = {{S_FADE_RIGHT, 4, 0, true, 127},         {S_FADE_RIGHT, 8, 0, true, 127},
               {S_FADE_RIGHT, 0x400, 0x3F8, false, 15}, {S_FADE_LEFT, 0x108, 0x100, false, 0x8000 | 63},
               {S_GROW_LEFT, 0x3FE, 0x400, true, 0x8000 | 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    masks.clear();
    figure(c.state).timer(c.timer).flags(0x40);
    run();
    EXPECT_EQ(slot_get(CORE_SLOT, obj::timer), c.timer_after);
    EXPECT_EQ(slot_get(CORE_SLOT, obj::state), c.state + (c.ends ? 1u : 0u));
    EXPECT_EQ(slot_get(CORE_SLOT, obj::flags), c.ends ? 0x40u : 0x50u);
    EXPECT_EQ(masks, (std::vector<uint32_t>{c.mask}));
  }
}

// plane_b_y = (wave byte sign-extended >> 4) - 112 at the phase before the
// frame's step of (strength >> 8) x 4.
TEST_F(BgFigurePullTest, BobFollowsTheWaveAtTheStrengthsPace) {
  use();
  install();
  services().wave = [](uint8_t i) { return static_cast<uint8_t>(i * 3); };
  struct Case {
    uint16_t timer, phase, phase_after;
    int16_t y;
  } cases[] = {{0x00FF, 0x10, 0x10, static_cast<int16_t>((int8_t(0x50 * 3) >> 4) - 112)},
               {0x0100, 0x10, 0x14, static_cast<int16_t>((int8_t(0x50 * 3) >> 4) - 112)},
               {0x0400, 0xFFF8, 0x0008, static_cast<int16_t>((int8_t(uint8_t(0x38 * 3)) >> 4) - 112)},
               {0x0300, 0x00C0, 0x00CC, static_cast<int16_t>((int8_t(0x00) >> 4) - 112)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    figure(0).timer(c.timer).field(bgfigure::wave_phase, c.phase);
    run_state(at::bgfigure_bob_plane_b);
    EXPECT_EQ(slot_get(CORE_SLOT, bgfigure::wave_phase), c.phase_after);
    EXPECT_EQ(plane_b_y(), c.y);
  }
}

// Each block of type 213 gets 80 toward the figure shifted by the pool's
// shift; a block within 8 px on both axes goes with sound $40.
TEST_F(BgFigurePullTest, PoolPullDrawsBlocksInAndTakesThoseThatArrive) {
  use();
  install();
  struct Case {
    int16_t dx, dy;  // block minus figure
    bool x_stops, y_stops, taken;
  } cases[] = {{7, 7, true, true, true},    {-7, -7, true, true, true}, {8, 7, false, true, false},
               {7, 8, true, false, false},  {100, 0, false, true, false}, {-60, -200, false, false, false},
               {0, 0, true, true, true}};
  figure(0).pos(3000, 400);
  for (size_t i = 0; i < std::size(cases); ++i)
    SlotBuilder(POOL_A_SLOT + static_cast<int>(i)).type(PART_TYPE).pos(3000 + cases[i].dx, 400 + cases[i].dy);
  SlotBuilder(POOL_A_SLOT + 8).type(9).pos(3000, 400);
  SlotBuilder(POOL_A_SLOT + 9).type(PART_TYPE).pos(2000, 400);
  cpu().a[2] = 0xFF000000u | POOL_A;
  cpu().d[2] = 3;
  run_state(at::bgfigure_pull_pool);
  std::vector<uint32_t> taken;
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    const Case& c = cases[i];
    const int s = POOL_A_SLOT + static_cast<int>(i);
    if (c.taken) {
      taken.push_back(slot::address(s));
      EXPECT_EQ(slot_get(s, obj::type), 0u);
      continue;
    }
    EXPECT_EQ(slot_get(s, obj::x_vel) == 0, c.x_stops);
    EXPECT_EQ(slot_get(s, obj::y_vel) == 0, c.y_stops);
  }
  EXPECT_EQ(services().cleared_slots, taken);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>(taken.size(), 0x0040));
  // The block far left is drawn straight right at 80 x 255 << 3.
  EXPECT_EQ(slot_get_signed(POOL_A_SLOT + 9, obj::x_vel), (80 * 255) << 3);
  EXPECT_EQ(slot_get_signed(POOL_A_SLOT + 9, obj::y_vel), 0);
  EXPECT_EQ(slot_get(POOL_A_SLOT + 8, obj::x_vel), 0u);  // another type is not pulled
}

TEST_F(BgFigurePullTest, PartsArePlacedFromPlaneBAndTheCamera) {
  use();
  install();
  ram_w16(ram::camera_x, 3200);
  ram_w16(ram::camera_y, 200);
  ram_w16(ram::plane_b_x, 224);
  ram_w16(ram::plane_b_y, static_cast<uint16_t>(-112));
  struct Case {
    uint32_t entry;
    int16_t core_x, hazard_x;
  } cases[] = {{at::bgfigure_place_parts_right, 3200 + 224 + 32, 3200 + 224 + 64},
               {at::bgfigure_place_parts_left, 3200 + 224 + 160, 3200 + 224 + 128}};
  for (const Case& c : cases) {
    SlotBuilder(HAZARD_SLOT).type(PART_TYPE).x_fx(0x1234);
    figure(0).y_fx(0x5678);
    call(c.entry);
    EXPECT_EQ(slot_x(CORE_SLOT), c.core_x);
    EXPECT_EQ(slot_x(HAZARD_SLOT), c.hazard_x);
    EXPECT_EQ(slot_y(CORE_SLOT), 200 - 112 + 72);
    EXPECT_EQ(slot_y(HAZARD_SLOT), 200 - 112 + 72);
    EXPECT_EQ(slot_get(HAZARD_SLOT, obj::x) & 0xFFFF, 0x1234u);
    EXPECT_EQ(slot_get(CORE_SLOT, obj::y) & 0xFFFF, 0x5678u);
  }
}

// The sink lowers plane B a pixel per frame with every pool slot held still,
// past -192 to -193, and ends on the frame after.
TEST_F(BgFigurePullTest, SinkHoldsTheBlocksAndEndsBelowMinus192) {
  use();
  install();
  for (int s = POOL_A_SLOT; s < POOL_A_SLOT + 20; ++s) SlotBuilder(s).type(s % 2 ? 9 : 0).vel(0x100, 0x200);
  SlotBuilder(POOL_A_SLOT + 20).vel(0x100, 0x200);
  ram_w16(ram::plane_b_y, static_cast<uint16_t>(-190));
  figure(S_SINK_LEFT);
  int frames = 0;
  while (slot_get(CORE_SLOT, obj::state) == S_SINK_LEFT && frames < 100) {
    run();
    ++frames;
  }
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(plane_b_y(), -193);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::substate), 32u);
  for (int s = POOL_A_SLOT; s < POOL_A_SLOT + 20; ++s) {
    EXPECT_EQ(slot_get(s, obj::x_vel), 0u) << s;
    EXPECT_EQ(slot_get(s, obj::y_vel), 0u) << s;
  }
  EXPECT_EQ(slot_get(POOL_A_SLOT + 20, obj::x_vel), 0x100u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
