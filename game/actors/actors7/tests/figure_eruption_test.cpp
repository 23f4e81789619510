// The eruption: its sound and shake, the sprays of pieces, the rock that
// carries the figure's hit points, the watch over the rock with its palette
// flash, and the two piece handlers.
#include <algorithm>

#include "figure_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace figure_fixture;

class BgFigureEruptionTest : public FigureTest {
 protected:
  // SetUp installs the kit's routines with the default sound, slot-clear and maths services, so
  // every test here runs the figure's real code from the first frame.
  void SetUp() override {
    FigureTest::SetUp();
    use();
    install();
  }
  // Counts piece slots holding either piece type, so a spray shows as six whichever of its pieces
  // heals.
  static int pieces() {
    int n = 0;
    for (int s = PIECE_SLOT; s < PIECE_SLOT + PIECE_SLOTS; ++s) n += slot_get(s, obj::type) == ROCK_TYPE || slot_get(s, obj::type) == HEAL_TYPE;
    return n;
  }
};

TEST_F(BgFigureEruptionTest, CountDrivesSoundSprayAndTheThrow) {
  // Each case sets the count (the substate) and the frame counter. Sound $16 comes on the
  // multiple-of-8 frames while the count is 8 or more. The spray and the hazard at x 3568 come
  // only while the count is above 64. A count of 1 throws the rock with sound $8D.
  struct Case {
    uint16_t count, frame;
    bool sound, spray, thrown;
  } cases[] = {{320, 8, true, true, false}, {320, 9, false, false, false}, {65, 16, true, true, false},
               {64, 16, true, false, false}, {8, 0, true, false, false},    {7, 0, false, false, false},
               {1, 0, false, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // Rebuilds every piece slot so an earlier case's spray is not counted by pieces().
    for (int s = PIECE_SLOT; s < PIECE_SLOT + PIECE_SLOTS; ++s) SlotBuilder{s};
    SlotBuilder(HAZARD_SLOT).type(PART_TYPE);
    // The rock slot starts as a hidden part on frame 3, so the throw's rewrite of type, frame and
    // hidden flag can be seen.
    SlotBuilder(ROCK_SLOT).type(PART_TYPE).frame(3).field(obj::hidden, 1);
    // Zeroed each case so the check for 2 proves every eruption frame sets the shake.
    ram_w16(ram::shake_b_amplitude, 0);
    ram_w16(ram::frame_counter, c.frame);
    services().sounds.clear();
    // Hit points 77 are what the thrown rock's hp must carry.
    figure(S_ERUPTION).substate(c.count).field(bgfigure::hit_points, 77);
    run();
    std::vector<uint16_t> sounds;
    if (c.sound) sounds.push_back(0x0016);
    if (c.thrown) sounds.push_back(0x008D);
    EXPECT_EQ(services().sounds, sounds);
    EXPECT_EQ(ram16(ram::shake_b_amplitude), 2u);
    // The count drops by one per frame; the last case goes from 1 to 0 and throws.
    EXPECT_EQ(slot_get(CORE_SLOT, obj::substate), c.count - 1u);
    EXPECT_EQ(pieces(), c.spray ? 6 : 0);
    EXPECT_EQ(slot_x(HAZARD_SLOT), c.count > 64 ? 3568 : 0);
    EXPECT_EQ(slot_get(CORE_SLOT, obj::state), S_ERUPTION + (c.thrown ? 1u : 0u));
    EXPECT_EQ(slot_get(ROCK_SLOT, obj::type), c.thrown ? ROCK_TYPE : PART_TYPE);
  }
  // The rock as the last case threw it.
  EXPECT_EQ(slot_get(ROCK_SLOT, obj::frame), 86u);
  EXPECT_EQ(slot_get(ROCK_SLOT, obj::flags), 0xD3u);
  EXPECT_EQ(slot_get(ROCK_SLOT, obj::hidden), 0u);
  EXPECT_EQ(slot_get(ROCK_SLOT, obj::box_w), 32u);
  EXPECT_EQ(slot_get(ROCK_SLOT, obj::box_h), 48u);
  EXPECT_EQ(slot_x(ROCK_SLOT), 3584);
  EXPECT_EQ(slot_y(ROCK_SLOT), 432);
  // The high word holds -5 with no fraction; x_vel stays 0.
  EXPECT_EQ(slot_get(ROCK_SLOT, obj::y_vel), 0xFFFB0000u);
  EXPECT_EQ(slot_get(ROCK_SLOT, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(ROCK_SLOT, obj::hp), 77u);
  EXPECT_EQ(slot_get(ROCK_SLOT, obj::contact_damage), 16u);
}

// Pieces go into the free slots of the twelve in order, slot i taking table
// entry 11 - i; the third piece placed heals; at most six per spray.
TEST_F(BgFigureEruptionTest, SprayFillsFreeSlotsWithTheThirdPieceHealing) {
  // With nothing taken the pieces fill slots 0-5 and slot 2 heals. With 0 and 1 taken they fill
  // 2-7 and slot 4 heals. When only 10 and 11 are free, two pieces are placed and neither heals.
  struct Case {
    std::vector<int> taken;  // of the twelve
    std::vector<int> hurting, healing;
  } cases[] = {{{}, {0, 1, 3, 4, 5}, {2}},
               {{0, 1}, {2, 3, 5, 6, 7}, {4}},
               {{0, 2, 4, 6, 8, 10}, {1, 3, 7, 9, 11}, {5}},
               {{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, {10, 11}, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.taken.size());
    // The fraction 0x999 is set here, and the check on the low word of x shows the spray writes
    // only the whole part.
    for (int i = 0; i < PIECE_SLOTS; ++i) SlotBuilder(PIECE_SLOT + i).x_fx(0x00000999);
    // Type 5 marks a slot as taken.
    for (int i : c.taken) SlotBuilder(PIECE_SLOT + i).type(5);
    ram_w16(ram::frame_counter, 0x18);
    figure(0);
    // Calls the spray routine directly with A1 on the figure, as its state jump would.
    run_state(at::bgfigure_spray_pieces);
    for (int i = 0; i < PIECE_SLOTS; ++i) {
      SCOPED_TRACE(i);
      const int s = PIECE_SLOT + i;
      const bool hurts = std::count(c.hurting.begin(), c.hurting.end(), i) > 0;
      const bool heals = std::count(c.healing.begin(), c.healing.end(), i) > 0;
      if (!hurts && !heals) {
        EXPECT_NE(slot_get(s, obj::type), ROCK_TYPE);
        EXPECT_NE(slot_get(s, obj::type), HEAL_TYPE);
        continue;
      }
      EXPECT_EQ(slot_get(s, obj::type), hurts ? ROCK_TYPE : HEAL_TYPE);
      EXPECT_EQ(slot_get(s, obj::flags), hurts ? 0x13u : 0x03u);
      EXPECT_EQ(slot_get(s, obj::anim_script), hurts ? rom::BGFIGURE_PIECE_ANIM : 0u);
      EXPECT_EQ(slot_get(s, obj::frame), hurts ? 0u : 56u);
      EXPECT_EQ(slot_get(s, obj::contact_damage), hurts ? 16u : 0u);
      EXPECT_EQ(slot_x(s), 3568);
      EXPECT_EQ(slot_y(s), 448);
      EXPECT_EQ(slot_get(s, obj::x) & 0xFFFF, 0x0999u);
      // The fixture's tables give entry n the x velocity 0x10000 x n + 0x100 and the y velocity
      // 0xFFFC0000 + n. For example, slot 0 takes entry 11: x_vel 0xB0100, y_vel 0xFFFC000B.
      const uint32_t entry = static_cast<uint32_t>(11 - i);
      EXPECT_EQ(slot_get(s, obj::x_vel), 0x00010000u * entry + 0x100);
      EXPECT_EQ(slot_get(s, obj::y_vel), 0xFFFC0000u + entry);
      EXPECT_EQ(slot_get(s, obj::box_w), 4u);
      EXPECT_EQ(slot_get(s, obj::box_h), 4u);
    }
  }
}

TEST_F(BgFigureEruptionTest, WatchFollowsTheRock) {
  // While the rock's hp is 0 or more, the figure's hit points copy it. At -1 the figure goes to
  // state 26 and keeps 90, the rock gets 256, and the player blinks for 0x07FF. With the rock gone
  // (type 0) the watch advances and restores the normal palette with the dirty flag.
  struct Case {
    uint16_t rock_type;
    int16_t rock_hp;
    uint16_t state_after, hit_points_after;
    int16_t rock_hp_after;
    uint16_t blink;
    bool restored;
  } cases[] = {{ROCK_TYPE, 40, S_WATCH, 40, 40, 0, false},
               {ROCK_TYPE, 0, S_WATCH, 0, 0, 0, false},
               {ROCK_TYPE, -1, 26, 90, 256, 0x07FF, false},
               {0, 0, S_WATCH + 1, 90, 0, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rock_hp);
    SlotBuilder(ROCK_SLOT).type(c.rock_type).hp(c.rock_hp);
    ram_w16(player_field(obj::blink_timer), 0);
    ram_w8(ram::palette_dirty, 0);
    for (int i = 0; i < 16; ++i) ram_w16(ram::palette_line_1 + 2 * i, 0);
    figure(S_WATCH).field(bgfigure::hit_points, 90);
    run();
    EXPECT_EQ(slot_get(CORE_SLOT, obj::state), c.state_after);
    EXPECT_EQ(slot_get(CORE_SLOT, bgfigure::hit_points), c.hit_points_after);
    EXPECT_EQ(slot_get_signed(ROCK_SLOT, obj::hp), c.rock_hp_after);
    EXPECT_EQ(ram16(player_field(obj::blink_timer)), c.blink);
    EXPECT_EQ(ram8(ram::palette_dirty), c.restored ? 1u : 0u);
    EXPECT_EQ(palette_line_1(), c.restored ? colours(0x0100) : std::vector<uint16_t>(16, 0));
  }
}

// Flash colours on the rock's flash frames, the normal ones once on the
// frame after, nothing while neither changes.
TEST_F(BgFigureEruptionTest, FlashPaletteFollowsTheRocksOverrideByte) {
  SlotBuilder(ROCK_SLOT).type(ROCK_TYPE).hp(50);
  figure(S_WATCH);
  // An override byte of 128 sets the flag to 255 and copies the flash colours; repeating it copies
  // again. The first 0 after it clears the flag and copies the normal colours once, and a second 0
  // copies nothing.
  struct Step {
    uint8_t override_byte;
    uint16_t flag_after;
    uint16_t colours;  // of palette line 1 after the frame; 0 = not copied
  } steps[] = {{0, 0, 0}, {128, 255, 0x0EE0}, {128, 255, 0x0EE0}, {0, 0, 0x0100}, {0, 0, 0}};
  for (const Step& s : steps) {
    for (int i = 0; i < 16; ++i) ram_w16(ram::palette_line_1 + 2 * i, 0);
    ram_w8(ROCK + obj::palette_override, s.override_byte);
    run();
    EXPECT_EQ(slot_get(CORE_SLOT, bgfigure::flash_flag), s.flag_after);
    EXPECT_EQ(palette_line_1(), s.colours ? colours(s.colours) : std::vector<uint16_t>(16, 0));
  }
}

TEST_F(BgFigureEruptionTest, HurtingPieceFallsBurstsOrEndsOnTheFloor) {
  // Each frame a falling piece's y_vel gains 0x2000. Reaching y 464 frees it without a puff, while
  // 463 keeps it. Hp below 0 frees it with one type-45 puff.
  struct Case {
    int16_t hp, y;
    bool freed, puff;
    int32_t y_vel_after;
  } cases[] = {{0, 463, false, false, 0x12000}, {0, 464, true, false, 0x10000},
               {-1, 300, true, true, 0x10000}, {5, -10, false, false, 0x12000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    // The recorded calls and cleared slots are reset so each case counts only its own.
    clear_calls();
    services().cleared_slots.clear();
    SlotBuilder(PIECE_SLOT).type(ROCK_TYPE).pos(100, c.y).hp(c.hp).y_vel(0x10000);
    HandlerRun r = run_handler(at::bgfigure_piece_handler, PIECE_SLOT);
    EXPECT_EQ(r.freed, c.freed);
    EXPECT_EQ(calls_to(at::actor_emit_type45), c.puff ? 1 : 0);
    if (!c.freed) {
      EXPECT_EQ(slot_get_signed(PIECE_SLOT, obj::y_vel), c.y_vel_after);
    }
  }
}

TEST_F(BgFigureEruptionTest, HealingPieceHealsOnTouchUpTo63) {
  // Touching frees the piece with sound $490. Hp below 24 gains 16, and 24 or more becomes 63.
  // Without a touch the piece falls. At y 464 the piece is freed without healing or sound, even
  // while touching.
  struct Case {
    int16_t y;
    bool touch;
    uint16_t hp, hp_after;
    bool freed, sound;
  } cases[] = {{300, true, 20, 36, true, true},    {300, true, 23, 39, true, true},
               {300, true, 24, 63, true, true},    {300, true, 50, 63, true, true},
               {300, false, 20, 20, false, false}, {464, true, 20, 20, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    services().sounds.clear();
    touching = c.touch;
    ram_w16(ram::player_hp, c.hp);
    SlotBuilder(PIECE_SLOT).type(HEAL_TYPE).pos(100, c.y).y_vel(0x10000);
    HandlerRun r = run_handler(at::bgfigure_heal_piece_handler, PIECE_SLOT);
    EXPECT_EQ(r.freed, c.freed);
    EXPECT_EQ(ram16(ram::player_hp), c.hp_after);
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x0490} : std::vector<uint16_t>{});
    if (!c.freed) {
      EXPECT_EQ(slot_get_signed(PIECE_SLOT, obj::y_vel), 0x12000);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
