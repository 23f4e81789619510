// The figure's side and middle appearances: the debris it throws up, the
// dust count, the rises and sinks of plane B and the count-down to the
// eruption.
#include "figure_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace figure_fixture;

// Each test in this fixture runs the figure fixture's use() and install() after the base set-up,
// so every case starts from the same installed figure.
class BgFigureRiseTest : public FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    use();
    install();
  }
  // Checks that plane B's animation was restarted with the given script: the timer is back to 0
  // and the definitions point at the figure's block table. The tests that expect no start first
  // zero anim_b_script and then check it stays 0.
  static void expect_anim_b(uint32_t script) {
    EXPECT_EQ(ram16(ram::anim_b_timer), 0u);
    EXPECT_EQ(ram32(ram::anim_b_defs), rom::BGFIGURE_BLOCK_DEFS);
    EXPECT_EQ(ram32(ram::anim_b_script), script);
  }
};

// The dust origin moves to base + the random value's low 7 bits; the sound
// follows the random value as the spawner leaves it.
TEST_F(BgFigureRiseTest, DebrisMovesTheDustOriginAndAsksForTheSoundOnOneFrameInFour) {
  // In the cases the sound comes exactly when random_after has its low two bits clear (0x0004 and
  // 0x1000 yes, 0x0081 no). The x follows the random value before the call: 3624 + (0x0005 & 0x7F)
  // = 3629, 3624 + (0x0080 & 0x7F) = 3624, 3624 + 0x7F = 3751.
  struct Case {
    uint16_t random, random_after;
    int16_t x;
    bool sound;
  } cases[] = {{0x0005, 0x0004, 3629, true}, {0x0080, 0x0081, 3624, false}, {0x007F, 0x1000, 3751, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.random);
    services().sounds.clear();
    debris.clear();
    // The dust slot starts with fractional words 0x0777 and 0x0888, so the later check shows that
    // only the integer x is replaced and the x fraction survives.
    SlotBuilder(DUST_SLOT).type(PART_TYPE).x_fx(0x00000777).y_fx(0x00000888);
    ram_w16(ram::random_value, c.random);
    // The stubbed spawner hands back random_after, so the sound decision is made on the value the
    // spawner leaves behind.
    debris_advances_random = [&c] { return c.random_after; };
    // A1 carries the core slot address with a high byte of 0xFF, and it must come back unchanged
    // after the call.
    cpu().a[1] = 0xFF000000u | CORE;
    // D0 = 0x0E28 = 3624 is the base x and D1 = 0x01C0 = 448 the y that the dust slot takes.
    cpu().d[0] = 0x0E28;
    cpu().d[1] = 0x01C0;
    call(at::bgfigure_emit_debris);
    EXPECT_EQ(cpu().a[1], 0xFF000000u | CORE);
    EXPECT_EQ(slot_x(DUST_SLOT), c.x);
    EXPECT_EQ(slot_y(DUST_SLOT), 448);
    EXPECT_EQ(slot_get(DUST_SLOT, obj::x) & 0xFFFF, 0x0777u);
    ASSERT_EQ(debris.size(), 1u);
    // Every call makes exactly one debris request, with fixed arguments, whatever the random value
    // is.
    EXPECT_EQ(debris[0], (Debris{DUST, 3, 1, 1, 0, 0xFFFF0000, 8, 8}));
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x008A} : std::vector<uint16_t>{});
  }
}

// For a count of 0 one frame ends the dust; for a count of 2 it takes three. Either way the state
// advances with substate 48 and the side animation, and plane B sits at y -192, x 224.
TEST_F(BgFigureRiseTest, DustLastsItsCountPlusOneFrameThenPutsPlaneBLowAtTheRight) {
  // The random value is held at 1 so every frame makes the same debris request. Over the two
  // counts there are 1 + 3 = 4 frames, which the final size check adds up.
  ram_w16(ram::random_value, 1);
  for (uint16_t count : {0, 2}) {
    SCOPED_TRACE(count);
    // Zeroing the script lets the test see that nothing starts on the frames before the last one.
    ram_w32(ram::anim_b_script, 0);
    figure(S_DUST).substate(count);
    for (int f = 0; f < count; ++f) run();
    EXPECT_EQ(slot_get(CORE_SLOT, obj::state), S_DUST);
    EXPECT_EQ(ram32(ram::anim_b_script), 0u);
    run();
    EXPECT_EQ(slot_get(CORE_SLOT, obj::state), S_DUST + 1u);
    EXPECT_EQ(slot_get(CORE_SLOT, obj::substate), 48u);
    expect_anim_b(rom::BGFIGURE_ANIM_SIDE);
    EXPECT_EQ(plane_b_y(), -192);
    EXPECT_EQ(ram16(ram::plane_b_x), 224u);
  }
  EXPECT_EQ(debris.size(), 4u);  // one call per frame
}

// plane_b_y comes up one on even frames only; at -112 the rise is over.
TEST_F(BgFigureRiseTest, RiseStepsOnEvenFramesUntilPlaneBReachesItsHeight) {
  // On an even frame plane_b_y goes up by one, and the rise ends once that step reaches -112 or
  // higher (-113 to -112, and -100 to -99). An odd frame leaves the value and the state alone. The
  // right rise keeps plane B x at 224, the left rise at 0xFFA0 (-96).
  struct Case {
    uint16_t state;
    uint16_t frame;
    int16_t y_before, y_after;
    bool done;
    uint16_t plane_x;
  } cases[] = {
      {S_RISE_RIGHT, 2, -113, -112, true, 224},   {S_RISE_RIGHT, 3, -113, -113, false, 224},
      {S_RISE_RIGHT, 4, -192, -191, false, 224},  {S_RISE_LEFT, 6, -113, -112, true, 0xFFA0},
      {S_RISE_LEFT, 7, -150, -150, false, 0xFFA0}, {S_RISE_LEFT, 8, -100, -99, true, 0xFFA0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y_before);
    ram_w16(ram::frame_counter, c.frame);
    ram_w16(ram::plane_b_y, static_cast<uint16_t>(c.y_before));
    ram_w32(ram::anim_b_script, 0);
    // Substate 5, timer 0x123, edge counter 9 and position (1, 2) are markers. A finished rise
    // replaces them with (3680, 424), timer 0, edge counter 0 and substate 0x0700, while an
    // unfinished one keeps the timer.
    figure(c.state).substate(5).timer(0x123).field(bgfigure::edge_counter, 9).pos(1, 2);
    debris.clear();
    run();
    EXPECT_EQ(plane_b_y(), c.y_after);
    EXPECT_EQ(ram16(ram::plane_b_x), c.plane_x);
    // The dust is thrown up every frame, including odd frames where plane B does not move.
    EXPECT_EQ(debris.size(), 1u);
    EXPECT_EQ(debris[0].a1, DUST);
    EXPECT_EQ(slot_get(CORE_SLOT, obj::state), c.state + (c.done ? 1u : 0u));
    if (c.done) {
      EXPECT_EQ(slot_x(CORE_SLOT), 3680);
      EXPECT_EQ(slot_y(CORE_SLOT), 424);
      EXPECT_EQ(slot_get(CORE_SLOT, obj::timer), 0u);
      EXPECT_EQ(slot_get(CORE_SLOT, bgfigure::edge_counter), 0u);
      EXPECT_EQ(slot_get(CORE_SLOT, obj::substate), 0x0700u);
      expect_anim_b(rom::BGFIGURE_ANIM_RISEN);
    } else {
      EXPECT_EQ(slot_get(CORE_SLOT, obj::timer), 0x123u);
      EXPECT_EQ(ram32(ram::anim_b_script), 0u);
    }
  }
}

// S_SIDE_ANIM starts the side animation and moves to the next state in a single frame, while
// S_GOTO_2 jumps straight to state 2.
TEST_F(BgFigureRiseTest, OneLineStates) {
  figure(S_SIDE_ANIM);
  run();
  expect_anim_b(rom::BGFIGURE_ANIM_SIDE);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::state), S_SIDE_ANIM + 1u);
  figure(S_GOTO_2);
  run();
  EXPECT_EQ(slot_get(CORE_SLOT, obj::state), 2u);
}

// The middle appearance from its set-up: the figure moves against plane B,
// one pixel per step, up on even frames and down on every frame.
TEST_F(BgFigureRiseTest, MiddleRiseAndSinkMoveTheFigureAgainstPlaneB) {
  // The hazard slot is given a position here because the sink phase below forces its x to 0 on
  // every frame.
  SlotBuilder(HAZARD_SLOT).type(PART_TYPE).pos(500, 500);
  // One frame of set-up places the core at (3568, 512) with a 64x1 box and contact damage 16,
  // moves plane B to (96, 64), and enters the rise.
  figure(S_MIDDLE_SETUP);
  run();
  expect_anim_b(rom::BGFIGURE_ANIM_MIDDLE);
  EXPECT_EQ(slot_x(CORE_SLOT), 3568);
  EXPECT_EQ(slot_y(CORE_SLOT), 512);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::box_w), 64u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::box_h), 1u);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::contact_damage), 16u);
  EXPECT_EQ(ram16(ram::plane_b_x), 96u);
  EXPECT_EQ(plane_b_y(), 64);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::state), S_MIDDLE_RISE);

  // 64 steps on even frames (128 frames), the end on the next even frame.
  int frames = 0;
  // The frame counter starts at 1 and the loop is capped at 400 so a rise that never ends still
  // fails cleanly. The even frames 2 to 128 are the 64 steps that take plane B from 64 to 128 and
  // the core from 512 down to 448. Frame 130 then ends the rise, and dust is thrown on all 130
  // frames.
  for (uint16_t f = 1; slot_get(CORE_SLOT, obj::state) == S_MIDDLE_RISE && frames < 400; ++f, ++frames) {
    ram_w16(ram::frame_counter, f);
    run();
  }
  EXPECT_EQ(frames, 130);
  EXPECT_EQ(plane_b_y(), 128);
  EXPECT_EQ(slot_y(CORE_SLOT), 448);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::substate), 48u);
  EXPECT_EQ(debris.size(), 130u);

  // The keep builder changes only the state, so the position and plane B reached by the rise carry
  // into the sink.
  SlotBuilder(CORE_SLOT, SlotBuilder::keep).state(S_MIDDLE_SINK);
  frames = 0;
  // The loop counts 66 frames while plane B drops 65 pixels (128 to 63) and the core moves 448 to
  // 513. At the end the box width is back to 1.
  while (slot_get(CORE_SLOT, obj::state) == S_MIDDLE_SINK && frames < 400) {
    // The hazard x is set to 77 before each frame and read back as 0, which shows the sink
    // rewrites it every frame.
    SlotBuilder(HAZARD_SLOT, SlotBuilder::keep).x(77);
    run();
    ++frames;
    EXPECT_EQ(slot_x(HAZARD_SLOT), 0);
  }
  EXPECT_EQ(frames, 66);
  EXPECT_EQ(plane_b_y(), 63);
  EXPECT_EQ(slot_y(CORE_SLOT), 513);
  EXPECT_EQ(slot_get(CORE_SLOT, obj::box_w), 1u);
}

// The count-down tests only for 0: from 1 it ends at once, from 0 it runs on.
TEST_F(BgFigureRiseTest, CountdownEndsWhenTheCountReachesZero) {
  // The count is decremented before the zero test. From 1 it reaches 0, ends the state, reloads
  // 320 and starts the eruption. From 0 it wraps to 0xFFFF and runs on, and 48 simply becomes 47.
  struct Case {
    uint16_t count, after;
    bool ends;
  } cases[] = {{1, 320, true}, {2, 1, false}, {0, 0xFFFF, false}, {48, 47, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    ram_w32(ram::anim_b_script, 0);
    // The hazard box starts at 1x1 and every count-down frame sets it to 24x8, whether or not the
    // count ends.
    SlotBuilder(HAZARD_SLOT).type(PART_TYPE).box(1, 1);
    figure(S_COUNTDOWN).substate(c.count);
    run();
    EXPECT_EQ(slot_get(HAZARD_SLOT, obj::box_w), 24u);
    EXPECT_EQ(slot_get(HAZARD_SLOT, obj::box_h), 8u);
    EXPECT_EQ(slot_get(CORE_SLOT, obj::substate), c.after);
    EXPECT_EQ(slot_get(CORE_SLOT, obj::state), S_COUNTDOWN + (c.ends ? 1u : 0u));
    EXPECT_EQ(ram32(ram::anim_b_script), c.ends ? rom::BGFIGURE_ANIM_ERUPT : 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
