// The split palette loader and the bobbing surface: the 32 colours from a
// pointer pair, the surface's set-up, its spring, split line and plane B,
// the shimmer frames, the palette script that holds the palette, the kill
// on touch and the passive state.
#include <vector>

#include "game/testing/game_kit.h"

// Tests the split palette loader and the bobbing surface on slot 12. The loader copies 16 colours
// from each pointer of a pair into two buffer lines. After its set-up, each frame the surface
// springs toward the rest line, takes the player's x, sets plane B's x, and places the split 42
// lines above its y through the raster stub. It also refreshes the split palette unless a script
// runs. A touch kills the player, and state 2 ignores touches.
void actor_bobbing_surface();
void actor_load_split_palette();
void actor_split_palette_skip();
void act_splitline_bob();
void act_splitline_clamp();
void act_splitline_pick_palette();
void act_splitline_alt_palette();

namespace {
namespace VXM_TEST_FILE {

constexpr int SURFACE = 12;
constexpr uint32_t COLOURS = 0x031000;  // four rows of 16 colours: normal 0/1, alternate 0/1
constexpr uint32_t PAIRS = 0x031100;    // a pair of equal pointers
// The first colours of rows 0 and 2, that is, the first lines of the normal and alternate pairs.
constexpr uint16_t NORMAL = 0x0A00, ALT = 0x0C00;

class SplitPaletteSurfaceTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_bobbing_surface, actor_bobbing_surface},
              {at::actor_load_split_palette, actor_load_split_palette},
              {at::actor_split_palette_skip, actor_split_palette_skip},
              {at::act_splitline_bob, act_splitline_bob},
              {at::act_splitline_clamp, act_splitline_clamp},
              {at::act_splitline_pick_palette, act_splitline_pick_palette},
              {at::act_splitline_alt_palette, act_splitline_alt_palette}});
    stub(at::raster_split_update, [this] { split_lines.push_back(ram16(ram::mirror_line_y)); });
    // The player state routine: takes A1 = the player, keeps the registers.
    stub(at::player_set_state_35, [this] {
      state35_a1.push_back(cpu().a[1]);
      ram_w16(slot_field(slot::PLAYER, obj::state), 35);
    });
    image();
    // Each colour word is 0x0A00, plus 0x100 per row, plus its index, so a read value tells which
    // row and entry it came from.
    for (uint32_t row = 0; row < 4; ++row)
      for (uint32_t i = 0; i < 16; ++i) rom_w16(COLOURS + 32 * row + 2 * i, 0x0A00 + 0x0100 * row + i);
    image().longs(rom::SPLITLINE_PALETTE_NORMAL, {COLOURS, COLOURS + 32});
    image().longs(rom::SPLITLINE_PALETTE_ALT, {COLOURS + 64, COLOURS + 96});
    // Both pointers name row 3, so both lines fill from 0x0D00 onward.
    image().longs(PAIRS, {COLOURS + 96, COLOURS + 96});
    install();
  }
  void run(uint16_t frame) {
    ram_w16(ram::frame_counter, frame);
    call_on(at::actor_bobbing_surface, SURFACE);
  }
  // The first colours of palette lines 0 and 1 below the split.
  std::pair<uint16_t, uint16_t> split_rows() {
    return {ram16(ram::palette_split_buffer), ram16(ram::palette_split_buffer + 32)};
  }
  std::vector<uint16_t> split_lines;
  std::vector<uint32_t> state35_a1;
};

TEST_F(SplitPaletteSurfaceTest, TheLoaderFillsBothLinesFromAPointerPair) {
  struct Case {
    uint32_t pair;
    uint16_t line0, line1;
  } cases[] = {{rom::SPLITLINE_PALETTE_NORMAL, 0x0A00, 0x0B00},
               {rom::SPLITLINE_PALETTE_ALT, 0x0C00, 0x0D00},
               {PAIRS, 0x0D00, 0x0D00}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair);
    cpu().a[0] = c.pair;
    call(at::actor_load_split_palette);
    for (uint32_t i = 0; i < 16; ++i) {
      EXPECT_EQ(ram16(ram::palette_split_buffer + 2 * i), c.line0 + i);
      EXPECT_EQ(ram16(ram::palette_split_buffer + 32 + 2 * i), c.line1 + i);
    }
    // A0 ends 8 bytes on, past both pointers, and A2 ends 64 bytes past the buffer, past both
    // lines.
    EXPECT_EQ(cpu().a[0], c.pair + 8);
    EXPECT_EQ(cpu().a[2] & 0xFFFFFF, ram::palette_split_buffer + 64);
  }
}

TEST_F(SplitPaletteSurfaceTest, TheSetUpStartsTheSpringAndEveryFramePlacesTheSplitAndPlaneB) {
  SlotBuilder(SURFACE).type(40);
  ram_w32(ram::player_x, 0x01234567);
  ram_w32(ram::camera_x, 0x00400000);
  ram_w16(ram::raster_step, 2);
  run(0);
  EXPECT_EQ(slot_get(SURFACE, obj::state), 1u);
  EXPECT_EQ(ram16(slot_field(SURFACE, obj::events)), 0x0031u);
  EXPECT_EQ(slot_get(SURFACE, obj::box_w), 16u);
  EXPECT_EQ(slot_get(SURFACE, obj::box_h), 32u);
  EXPECT_EQ(slot_get(SURFACE, obj::hidden), 0xFFu);
  // The set-up y is 0x02D7FFF0, which is 0x10 short of 728.0, so the split line is 727 - 42.
  EXPECT_EQ(slot_get(SURFACE, obj::y), 0x02D7FFF0u);
  EXPECT_EQ(slot_get(SURFACE, obj::y_vel), 0x0000E000u) << "the spring adds 0 and the limit holds";
  EXPECT_EQ(ram16(ram::raster_step), 0u);
  EXPECT_EQ(slot_get(SURFACE, obj::x), 0x01234567u);
  // Plane B's x is the negated camera x: -0x00400000 is 0xFFC00000.
  EXPECT_EQ(ram32(ram::plane_b_x), 0xFFC00000u);
  EXPECT_EQ(split_lines, std::vector<uint16_t>{727 - 42});
  EXPECT_EQ(split_rows(), (std::pair<uint16_t, uint16_t>{NORMAL, NORMAL + 0x100}));

  // Far below the rest line the spring pulls up, never faster than 0.875.
  SlotBuilder(SURFACE, SlotBuilder::keep).y(900).y_vel(-0xD000);
  // From 900 the pull is (728 - 900) * 65536 >> 11 = -0x1580. That takes -0xD000 to -0xE580, which
  // the clamp cuts to -0xE000.
  run(1);
  EXPECT_EQ(slot_get_signed(SURFACE, obj::y_vel), -0xE000);
  EXPECT_EQ(split_lines.back(), 900 - 42);
  SlotBuilder(SURFACE, SlotBuilder::keep).y(720).y_vel(0);
  // At 720 the pull is 8 * 65536 >> 11, which is 256.
  run(1);
  EXPECT_EQ(slot_get_signed(SURFACE, obj::y_vel), (8 << 16) >> 11);
}

TEST_F(SplitPaletteSurfaceTest, TheShimmerShowsTheAlternatePairOnEightFramesOfSixtyFourAndAScriptHoldsThePalette) {
  SlotBuilder(SURFACE).type(40).state(1).y(728);
  std::vector<int> alt_frames;
  // Frames 0x100 to 0x13F cover exactly one 64-frame cycle of the shimmer.
  for (uint16_t f = 0x0100; f < 0x0140; ++f) {
    run(f);
    if (split_rows().first == ALT) alt_frames.push_back(f & 63);
  }
  EXPECT_EQ(alt_frames, (std::vector<int>{2, 3, 6, 7, 10, 11, 14, 15}));
  // Any nonzero script count must leave the seeded 0x7777 in the buffer.
  ram_w16(ram::palette_scripts, 3);
  ram_w16(ram::palette_split_buffer, 0x7777);
  run(0);
  EXPECT_EQ(ram16(ram::palette_split_buffer), 0x7777u);
  EXPECT_EQ(split_lines.size(), 65u) << "the split still follows every frame";
}

TEST_F(SplitPaletteSurfaceTest, ATouchKillsThePlayerEvenAsTheStageEndsAndTheSurfaceTurnsPassive) {
  struct Case {
    bool touched;
    uint16_t stage_end;
    uint16_t state, flags;
    bool killed;
  } cases[] = {
      {true, 0, 2, 0x21, true},
      {true, 1, 2, 0x21, true},
      {false, 1, 2, 0x31, false},
      {false, 0, 1, 0x31, false},
  };
  // A touch (events 0x10) sets state 2, clears flag 0x10 and kills the player, even with
  // stage_end_status set. Without a touch, a set stage_end_status alone turns the surface passive
  // with its flags kept; otherwise it stays in state 1. In all four cases events end at 0.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.touched << " " << c.stage_end);
    state35_a1.clear();
    SlotBuilder(slot::PLAYER).type(1).hp(5).field(obj::priority, 0);
    SlotBuilder(slot::PARTNER).type(7);
    SlotBuilder(SURFACE).type(40).state(1).y(728).field(obj::events, c.touched ? 0x10 : 0).flags(0x31);
    ram_w16(ram::stage_end_status, c.stage_end);
    run(0);  // a normal-pair frame
    EXPECT_EQ(slot_get(SURFACE, obj::state), c.state);
    EXPECT_EQ(slot_get(SURFACE, obj::flags), c.flags);
    EXPECT_EQ(slot_get(SURFACE, obj::events), 0u);
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(SURFACE)) << "A1 restored";
    if (c.killed) {
      // The kill hands the player state routine the player's slot as 0xFFFFC000 in A1.
      EXPECT_EQ(state35_a1, std::vector<uint32_t>{0xFFFFC000u});
      EXPECT_EQ(ram16(ram::player_hp), 0xFFFFu);
      EXPECT_EQ(slot_get(slot::PARTNER, obj::type), 0u);
      EXPECT_EQ(slot_get(slot::PLAYER, obj::priority), 0xFFu);
      EXPECT_EQ(split_rows().first, ALT) << "the alternate pair after the normal refresh";
    } else {
      EXPECT_TRUE(state35_a1.empty());
      EXPECT_EQ(slot_get(slot::PARTNER, obj::type), 7u);
      EXPECT_EQ(split_rows().first, NORMAL);
    }
  }
  // Passive: a touch is not acted on and the palette is left alone.
  SlotBuilder(SURFACE).type(40).state(2).y(728).field(obj::events, 0x10).flags(0x31);
  ram_w16(ram::palette_split_buffer, 0x7777);
  state35_a1.clear();
  run(0);
  EXPECT_TRUE(state35_a1.empty());
  EXPECT_EQ(slot_get(SURFACE, obj::events), 0x10u);
  EXPECT_EQ(ram16(ram::palette_split_buffer), 0x7777u);
  EXPECT_EQ(split_lines.back(), 728 - 42);
}

}  // namespace VXM_TEST_FILE
}  // namespace
