// The plane-B body's display, hit-box and motion routines: the blink, the
// palette flash, the raster band, the hit-box slot, the box it falls and
// rebounds in, homing, friction, and the extending part's placement.
#include <vector>

#include "game/testing/game_kit.h"

// Routines under test. SetUp binds each to its at:: address, so the calls between them run these
// functions.
void act_bgbody_blink_home();
void act_bgbody_flash_palette();
void act_bgbody_raster_band();
void act_bgbody_place_hitbox();
void act_bgbody_make_hitbox();
void act_bgbody_band_open();
void act_bgbody_band_close();
void act_bgbody_set_repeats();
void act_bgbody_hitbox_on();
void act_bgbody_hitbox_off();
void act_bgbody_pick_direction();
void act_bgbody_launch();
void act_bgbody_home_x();
void act_bgbody_fall_in_box();
void act_bgbody_ext_step();
void act_bgbody_hit_sound();
void act_bgbody_award_points();
void act_bgbody_rebound_in_box();
void act_bgbody_friction();
void act_bgbody_friction_x();
void act_bgbody_place_ext();
void act_bgbody_ext_offset();

namespace {
namespace VXM_TEST_FILE {

constexpr int BODY = 3;
constexpr int HITBOX = 19;     // $FFC980
constexpr int COMPANION = 20;  // $FFCA00
constexpr int EXT_PART = 18;   // $FFC900
constexpr uint32_t PALETTE_ROWS = 0x030000;  // four rows of 16 colours in the image

// 16.16 fixed-point value, truncated by the cast. For example, FX(1.5) is 0x18000 and FX(-2) is
// 0xFFFE0000.
constexpr int32_t FX(double v) { return static_cast<int32_t>(v * 65536.0); }
// Walls of the box used by the fall and rebound routines, in pixels 3160 to 3336 across and 208 to
// 400 down.
constexpr int32_t LEFT = FX(3160), RIGHT = FX(3336), TOP = FX(208), BOTTOM = FX(400);

// Phase routines of the extending part, in table order.
constexpr uint32_t PHASES[] = {0x01EAAA, 0x01EAEA, 0x01EB0C, 0x01EB20, 0x01EB2E, 0x01EB46};
// Direction vectors {dx, dy} and reach scales of the extending part.
constexpr int16_t VECTORS[8][2] = {{40, 0}, {28, 28}, {0, 40}, {-28, 28}, {-40, 0}, {-28, -28}, {0, -40}, {28, -28}};
// Reach 15 gives 255, just under 256, so after the >> 8 in placement the full reach moves the part
// almost the whole vector.
int16_t scale(int reach) { return static_cast<int16_t>(reach * 17); }

class PlaneBBodyTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_bgbody_blink_home, act_bgbody_blink_home},
              {at::act_bgbody_flash_palette, act_bgbody_flash_palette},
              {at::act_bgbody_raster_band, act_bgbody_raster_band},
              {at::act_bgbody_place_hitbox, act_bgbody_place_hitbox},
              {at::act_bgbody_make_hitbox, act_bgbody_make_hitbox},
              {at::act_bgbody_band_open, act_bgbody_band_open},
              {at::act_bgbody_band_close, act_bgbody_band_close},
              {at::act_bgbody_set_repeats, act_bgbody_set_repeats},
              {at::act_bgbody_hitbox_on, act_bgbody_hitbox_on},
              {at::act_bgbody_hitbox_off, act_bgbody_hitbox_off},
              {at::act_bgbody_pick_direction, act_bgbody_pick_direction},
              {at::act_bgbody_launch, act_bgbody_launch},
              {at::act_bgbody_home_x, act_bgbody_home_x},
              {at::act_bgbody_fall_in_box, act_bgbody_fall_in_box},
              {at::act_bgbody_ext_step, act_bgbody_ext_step},
              {at::act_bgbody_hit_sound, act_bgbody_hit_sound},
              {at::act_bgbody_award_points, act_bgbody_award_points},
              {at::act_bgbody_rebound_in_box, act_bgbody_rebound_in_box},
              {at::act_bgbody_friction, act_bgbody_friction},
              {at::act_bgbody_friction_x, act_bgbody_friction_x},
              {at::act_bgbody_place_ext, act_bgbody_place_ext},
              {at::act_bgbody_ext_offset, act_bgbody_ext_offset}});
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS | SVC_POINTS);
    // pal_copy_16 copies 16 colours from A3 to A2 and leaves both 32 on.
    stub(at::pal_copy_16, [] {
      CpuBlock& c = g_machine.cpu;
      for (uint32_t i = 0; i < 32; i += 2) ram_w16(c.a[2] + i, glue_read16(c.a[3] + i));
      c.a[2] += 32;
      c.a[3] += 32;
    });
    // Records raster_timer at the moment of the step, so the check proves the centre was written
    // before the step ran.
    stub(at::raster_band_step, [this] { band_centres.push_back(ram16(ram::raster_timer)); });
    // The damping and phase routines are stubbed, so only calls to them are seen, not their
    // effects.
    stub(at::actor_damp_y_velocity);
    for (uint32_t p : PHASES) stub(p);
    image();
    // Row k's colour i is 0x0100 * k + i, so a copied colour shows both which palette row and
    // which index were copied.
    for (uint32_t k = 0; k < 4; ++k) {
      rom_w32(rom::BGBODY_FLASH_PALETTES + 4 * k, PALETTE_ROWS + 32 * k);
      for (uint32_t i = 0; i < 16; ++i) rom_w16(PALETTE_ROWS + 32 * k + 2 * i, 0x0100 * k + i);
    }
    image().words(rom::BGBODY_REPEATS, {3, 5, 7, 9});
    image().words(rom::BGBODY_EXT_DIRS, {2, 5, 0, 7});
    // Direction d launches at x (d + 1).0 and y -1.0 - d * 0x1000. The extension vectors use the
    // VECTORS table.
    for (uint32_t d = 0; d < 8; ++d) {
      rom_w32(rom::BGBODY_LAUNCH_VELS + 8 * d, 0x00010000u * (d + 1));
      rom_w32(rom::BGBODY_LAUNCH_VELS + 8 * d + 4, 0xFFFF0000u - 0x1000 * d);
      rom_w16(rom::BGBODY_EXT_VECTORS + 4 * d, static_cast<uint16_t>(VECTORS[d][0]));
      rom_w16(rom::BGBODY_EXT_VECTORS + 4 * d + 2, static_cast<uint16_t>(VECTORS[d][1]));
    }
    for (int r = 0; r < 16; ++r) rom_w16(rom::BGBODY_EXT_SCALES + 2 * r, static_cast<uint16_t>(scale(r)));
    // The phase table holds 16-bit offsets from the table's own start, not absolute addresses.
    for (size_t i = 0; i < 6; ++i) rom_w16(rom::BGBODY_EXT_PHASES + 2 * i, PHASES[i] - rom::BGBODY_EXT_PHASES);
    install();
  }
  void run(uint32_t entry) {
    call_on(entry, BODY);
  }
  std::vector<uint16_t> band_centres;
};

// On odd frames the drawn position is moved to the fixed point 0x0BA0 (2976), 0x0080 (128) with
// zero fractions. Even frames leave it alone, and 0x00FF counts as odd.
TEST_F(PlaneBBodyTest, BlinkHomeMovesTheShownPositionOnOddFramesOnly) {
  for (uint16_t frame : {0x0100, 0x0101, 0x00FF, 0x0002}) {
    SCOPED_TRACE(frame);
    ram_w16(ram::frame_counter, frame);
    SlotBuilder(BODY).x_fx(0x0C801234).y_fx(0x00F08000).vel(FX(3), FX(-2)).field(bgbody::true_x, 0x0C801234);
    run(at::act_bgbody_blink_home);
    const bool odd = frame & 1;
    EXPECT_EQ(slot_get(BODY, obj::x), odd ? 0x0BA00000u : 0x0C801234u);
    EXPECT_EQ(slot_get(BODY, obj::y), odd ? 0x00800000u : 0x00F08000u);
    EXPECT_EQ(slot_get(BODY, bgbody::true_x), 0x0C801234u) << "the true position is not touched";
  }
}

TEST_F(PlaneBBodyTest, FlashShowsOnePaletteAFrameByTheLowBitsOfTheCount) {
  struct Case {
    uint16_t count;
    bool shows;
    uint32_t row;  // palette shown
  } cases[] = {{0, false, 0}, {1, true, 0}, {2, true, 1}, {4, true, 3}, {6, true, 1}, {0x8000, true, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    for (uint32_t i = 0; i < 64; i += 2) ram_w16(ram::palette_buffer + 32 + i, 0xEEE);
    ram_w8(ram::palette_dirty, 0x80);
    SlotBuilder(BODY).field(bgbody::flash_count, c.count);
    run(at::act_bgbody_flash_palette);
    EXPECT_EQ(slot_get(BODY, bgbody::flash_count), c.shows ? c.count - 1u : 0u);
    EXPECT_EQ(ram8(ram::palette_dirty), c.shows ? 0x81u : 0x80u);
    for (uint32_t i = 0; i < 16; ++i)
      EXPECT_EQ(ram16(ram::palette_buffer + 32 + 2 * i), c.shows ? 0x0100 * c.row + i : 0xEEEu) << i;
    EXPECT_EQ(ram16(ram::palette_line_2), 0xEEEu) << "line 1 only";
  }
}

TEST_F(PlaneBBodyTest, RasterBandCentresOnTheBodyIn16Bits) {
  struct Case {
    uint16_t y, origin_y, centre;
  } cases[] = {{300, 100, 72}, {100, 100, 0xFF80}, {0xFFF0, 0x0020, 0xFF50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    band_centres.clear();
    ram_w16(ram::screen_origin + 4, c.origin_y);
    SlotBuilder(BODY).y(c.y);
    run(at::act_bgbody_raster_band);
    EXPECT_EQ(band_centres, (std::vector<uint16_t>{c.centre})) << "set before the band step runs";
  }
}

// Making the box clears the slot through the service and then sets its fields. Placing it writes
// only pixel words, with y at true_y + 38, clears damage and sets hp to -1. Switching it on sets
// flags 0xD0 and the companion's angle 0. Switching it off clears the flags and sets the angle to
// 1.
TEST_F(PlaneBBodyTest, TheHitBoxSlotIsMadeFollowsTheBodyAndIsSwitchedOnAndOff) {
  SlotBuilder(HITBOX).type(50).state(3).hp(9).x_fx(0x00101234);
  SlotBuilder(BODY).field(bgbody::true_x, 0x0C90ABCD).field(bgbody::true_y, 0x0120FFFF);
  run(at::act_bgbody_make_hitbox);
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(HITBOX)}));
  EXPECT_EQ(slot_get(HITBOX, obj::type), 1u);
  EXPECT_EQ(slot_get(HITBOX, obj::hidden), 1u);
  EXPECT_EQ(slot_get(HITBOX, obj::box_w), 46u);
  EXPECT_EQ(slot_get(HITBOX, obj::box_h), 76u);
  EXPECT_EQ(slot_get(HITBOX, obj::state), 0u);
  EXPECT_EQ(slot_get(BODY, obj::contact_damage), 12u);
  EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(HITBOX));

  // keep reuses the made slot. The non-zero damage and hp show that placing resets them.
  SlotBuilder(HITBOX, SlotBuilder::keep).field(obj::damage, 0xFFF0).hp(5);
  run(at::act_bgbody_place_hitbox);
  EXPECT_EQ(slot_get(HITBOX, obj::x), 0x0C900000u) << "pixel words only; fractions stay 0";
  EXPECT_EQ(slot_get(HITBOX, obj::y), (0x0120u + 38) << 16);
  EXPECT_EQ(slot_get(HITBOX, obj::damage), 0u);
  EXPECT_EQ(slot_get_signed(HITBOX, obj::hp), -1);

  SlotBuilder(COMPANION).field(obj::angle, 7);
  run(at::act_bgbody_hitbox_on);
  EXPECT_EQ(slot_get(HITBOX, obj::events), 0x00u);
  EXPECT_EQ(slot_get(HITBOX, obj::flags), 0xD0u);
  EXPECT_EQ(slot_get(COMPANION, obj::angle), 0u);
  run(at::act_bgbody_hitbox_off);
  EXPECT_EQ(slot_get(HITBOX, obj::flags), 0x00u);
  EXPECT_EQ(slot_get(COMPANION, obj::angle), 1u);
}

TEST_F(PlaneBBodyTest, BandStepsSoundsAndRepeatsByDifficulty) {
  run(at::act_bgbody_band_open);
  EXPECT_EQ(ram16(ram::raster_step), 1u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0091}));
  run(at::act_bgbody_band_close);
  EXPECT_EQ(ram16(ram::raster_step), 3u);
  for (uint16_t d : {0, 3}) {
    ram_w16(ram::difficulty, d);
    // Rebuilds the body slot empty, so the repeat count comes only from the table.
    SlotBuilder{BODY};
    run(at::act_bgbody_set_repeats);
    EXPECT_EQ(slot_get(BODY, bgbody::repeats_left), 3u + 2u * d);
  }
  ram_w16(ram::difficulty, 0);
  // The count is copied from the table at set-up, so difficulty 3 left 9 in the slot.
  EXPECT_EQ(slot_get(BODY, bgbody::repeats_left), 9u) << "a later change of difficulty changes nothing";
}

TEST_F(PlaneBBodyTest, DirectionFromRandomAndLaunchVelocityFromDirection) {
  // The direction is the EXT_DIRS entry at r & 3. For example, 0x1235 & 3 = 1 gives 5, 0xFFFE & 3
  // = 2 gives 0, and 7 & 3 = 3 gives 7.
  for (uint16_t r : {0x0000, 0x1235, 0xFFFE, 0x0007}) {
    SCOPED_TRACE(r);
    ram_w16(ram::random_value, r);
    run(at::act_bgbody_pick_direction);
    const uint16_t dirs[] = {2, 5, 0, 7};
    const uint16_t dir = dirs[r & 3];
    EXPECT_EQ(ram16(ram::bgbody_ext_dir), dir);
    run(at::act_bgbody_launch);
    EXPECT_EQ(slot_get(BODY, obj::x_vel), 0x00010000u * (dir + 1u));
    EXPECT_EQ(slot_get(BODY, obj::y_vel), 0xFFFF0000u - 0x1000u * dir);
  }
}

// x_vel gains (player_x - true_x) >> 11, then is clamped to ±1.5. A gap of 300 pixels to the left
// adds -9600, which pushes -1.5 + 1 past the limit to -1.5. The 0x100 and 0x101 cases land exactly
// on the limit and one past it.
TEST_F(PlaneBBodyTest, HomingAddsOne2048thOfTheDistanceUpTo1Point5) {
  struct Case {
    int32_t player_x, true_x, x_vel, expected;
  } cases[] = {
      {FX(3200), FX(3200), FX(0.5), FX(0.5)},
      {FX(3200) + 2048 * 16, FX(3200), 0, 16},
      {FX(3200), FX(3200) + 2048 * 16, 0, -16},
      {FX(3200), FX(3200) + 1, 0, -1},  // arithmetic shift: a small negative distance gives -1
      {FX(3200) + 2048 * 0x100, FX(3200), FX(1.5) - 0x100, FX(1.5)},
      {FX(3200) + 2048 * 0x101, FX(3200), FX(1.5) - 0x100, FX(1.5)},
      {FX(3000), FX(3300), FX(-1.5) + 1, FX(-1.5)},
      {FX(3200) - 2048 * 0x100, FX(3200), FX(-1.5) + 0x100, FX(-1.5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    ram_w32(ram::player_x, static_cast<uint32_t>(c.player_x));
    SlotBuilder(BODY).field(bgbody::true_x, static_cast<uint32_t>(c.true_x)).x_vel(c.x_vel);
    run(at::act_bgbody_home_x);
    EXPECT_EQ(slot_get_signed(BODY, obj::x_vel), c.expected);
  }
}

// Shared by the fall and rebound tables. The sound count is how many 0x0254 sounds are expected.
struct BoxCase {
  const char* name;
  int32_t x, y, x_vel, y_vel;
  int32_t x_after, y_after, x_vel_after, y_vel_after;
  int sounds;
};

// Position is only clamped, never moved by velocity. Gravity adds 0x3000 to y_vel. At the side
// walls the x velocity is zeroed only when moving outward. At or below the floor the body is
// clamped and bounces at -8.0 with one sound. At the ceiling a rising body's y_vel becomes 0.
TEST_F(PlaneBBodyTest, FallInBoxStopsAtTheSidesAndBouncesOffTheFloorAtMinus8) {
  constexpr int32_t G = 0x3000;
  const BoxCase cases[] = {
      {"inside", FX(3200), FX(300), FX(-1), FX(1), FX(3200), FX(300), FX(-1), FX(1) + G, 0},
      {"left wall moving left", LEFT, FX(300), FX(-1), 0, LEFT, FX(300), 0, G, 0},
      {"left wall moving right", LEFT, FX(300), FX(1), 0, LEFT, FX(300), FX(1), G, 0},
      {"beyond the right wall, still", FX(3400), FX(300), 0, 0, RIGHT, FX(300), 0, G, 0},
      {"resting on the floor bounces", FX(3200), BOTTOM, 0, 0, FX(3200), BOTTOM, 0, FX(-8), 1},
      {"below the floor", FX(3200), FX(410), 0, FX(5), FX(3200), BOTTOM, 0, FX(-8), 1},
      {"ceiling while rising", FX(3200), TOP, 0, FX(-2), FX(3200), TOP, 0, 0, 0},
      {"rising below the ceiling", FX(3200), TOP + 1, 0, FX(-2), FX(3200), TOP + 1, 0, FX(-2) + G, 0},
      {"gravity turns the rise to a fall first", FX(3200), TOP, 0, -G, FX(3200), TOP, 0, 0, 0},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    services().sounds.clear();
    SlotBuilder(BODY).field(bgbody::true_x, static_cast<uint32_t>(c.x)).field(bgbody::true_y, static_cast<uint32_t>(c.y))
        .vel(c.x_vel, c.y_vel);
    run(at::act_bgbody_fall_in_box);
    EXPECT_EQ(slot_get_signed(BODY, bgbody::true_x), c.x_after);
    EXPECT_EQ(slot_get_signed(BODY, bgbody::true_y), c.y_after);
    EXPECT_EQ(slot_get_signed(BODY, obj::x_vel), c.x_vel_after);
    EXPECT_EQ(slot_get_signed(BODY, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(services().sounds, std::vector<uint16_t>(static_cast<size_t>(c.sounds), 0x0254));
  }
}

// Position is clamped to the wall but not integrated. A velocity that points into a wall, or is
// zero at it, is negated, with one 0x0254 per wall, so a corner gives two sounds. A body moving
// away from the wall is left alone.
TEST_F(PlaneBBodyTest, ReboundFlipsTheVelocityAtEachWallItMovesInto) {
  const BoxCase cases[] = {
      {"inside", FX(3200), FX(300), FX(-1), FX(1), FX(3200), FX(300), FX(-1), FX(1), 0},
      {"left wall", LEFT, FX(300), FX(-1), FX(1), LEFT, FX(300), FX(1), FX(1), 1},
      {"beyond the left wall, moving out", FX(3100), FX(300), FX(-2), 0, LEFT, FX(300), FX(2), 0, 1},
      {"left wall moving right", LEFT, FX(300), FX(1), FX(1), LEFT, FX(300), FX(1), FX(1), 0},
      {"zero velocity at the right wall", RIGHT, FX(300), 0, FX(-1), RIGHT, FX(300), 0, FX(-1), 1},
      {"corner: two sounds", FX(3400), FX(100), FX(3), FX(-3), RIGHT, TOP, FX(-3), FX(3), 2},
      {"floor", FX(3200), FX(401), 1, FX(2), FX(3200), BOTTOM, 1, FX(-2), 1},
  };
  for (const BoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    services().sounds.clear();
    SlotBuilder(BODY).field(bgbody::true_x, static_cast<uint32_t>(c.x)).field(bgbody::true_y, static_cast<uint32_t>(c.y))
        .vel(c.x_vel, c.y_vel);
    run(at::act_bgbody_rebound_in_box);
    EXPECT_EQ(slot_get_signed(BODY, bgbody::true_x), c.x_after);
    EXPECT_EQ(slot_get_signed(BODY, bgbody::true_y), c.y_after);
    EXPECT_EQ(slot_get_signed(BODY, obj::x_vel), c.x_vel_after);
    EXPECT_EQ(slot_get_signed(BODY, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(services().sounds, std::vector<uint16_t>(static_cast<size_t>(c.sounds), 0x0254));
  }
}

// x_vel moves 0x1000 toward zero and never past it, the result is left in D0, and the y damping
// routine is called for y.
TEST_F(PlaneBBodyTest, FrictionTakesOneSixteenthOffTowardZeroAndNeverPastIt) {
  struct Case {
    int32_t before, after;
  } cases[] = {{FX(1), FX(1) - 0x1000}, {FX(-1), FX(-1) + 0x1000}, {0x1000, 0},     {0x0FFF, 0},
               {-0x1000, 0},            {-0x0FFF, 0},            {0, 0},           {0x1001, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    SlotBuilder(BODY).x_vel(c.before).y_vel(0x1234);
    clear_calls();
    run(at::act_bgbody_friction);
    EXPECT_EQ(slot_get_signed(BODY, obj::x_vel), c.after);
    EXPECT_EQ(static_cast<int32_t>(cpu().d[0]), c.after);
    EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::actor_damp_y_velocity})) << "y goes on in its own routine";
  }
}

// The phase word indexes the offset table. The offset plus the table base is the routine that is
// jumped to.
TEST_F(PlaneBBodyTest, ExtStepJumpsToThePhaseRoutineOfItsPhase) {
  for (uint16_t phase = 0; phase < 6; ++phase) {
    SCOPED_TRACE(phase);
    SlotBuilder(BODY).field(bgbody::ext_phase, phase);
    clear_calls();
    run(at::act_bgbody_ext_step);
    ASSERT_EQ(call_addresses(), (std::vector<uint32_t>{PHASES[phase]}));
    EXPECT_EQ(calls()[0].return_pc, 0x000106u) << "jumped to: it returns to the caller of the step (a jsr at 0x000100)";
  }
}

// The part is placed from the drawn position (2976, 128), not the true one. Each axis adds the
// vector component times scale(reach), cut to 16 bits and arithmetically shifted right 8. For
// direction 3 at reach 7 (scale 119): x gets -3332 >> 8 = -14, giving 2962, and y gets 3332 >> 8 =
// 13, giving 141. Fraction words are kept, and A0 is left at the scale table.
TEST_F(PlaneBBodyTest, TheExtendingPartSitsOnTheShownPositionAlongItsScaledDirection) {
  struct Case {
    uint16_t dir, reach;
  } cases[] = {{0, 0}, {0, 15}, {3, 7}, {5, 15}, {6, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dir * 100 + c.reach);
    ram_w16(ram::bgbody_ext_dir, c.dir);
    ram_w16(ram::bgbody_ext_reach, c.reach);
    // The shown position (here the blink's home point) counts, not the true one.
    SlotBuilder(BODY).x_fx(0x0BA00000).y_fx(0x00808000).field(bgbody::true_x, 0x0C800000).field(bgbody::true_y, 0x01000000);
    SlotBuilder(EXT_PART).type(332).x_fx(0x00001111).y_fx(0x00002222);
    run(at::act_bgbody_place_ext);
    const int s = scale(c.reach);
    EXPECT_EQ(slot_x(EXT_PART), 2976 + (static_cast<int16_t>(VECTORS[c.dir][0] * s) >> 8));
    EXPECT_EQ(slot_y(EXT_PART), 128 + (static_cast<int16_t>(VECTORS[c.dir][1] * s) >> 8));
    EXPECT_EQ(slot_get(EXT_PART, obj::x) & 0xFFFF, 0x1111u);
    EXPECT_EQ(slot_get(EXT_PART, obj::y) & 0xFFFF, 0x2222u);
    EXPECT_EQ(cpu().a[0], rom::BGBODY_EXT_SCALES);
  }
}

// The destroyed part's sound is 0x0292 and its award is 332.
TEST_F(PlaneBBodyTest, PartDestroyedSoundAndPoints) {
  run(at::act_bgbody_hit_sound);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0292}));
  run(at::act_bgbody_award_points);
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{332}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
