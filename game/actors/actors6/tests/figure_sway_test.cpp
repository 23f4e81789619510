// The figure's sway: the flattened scroll table at its start, the bent
// body lines and their phases, the speed table's rhythm with its shake and
// debris, the limb placement with the lean history, and the settle.
#include "game/actors/actors6/tests/figure_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace figure_fixture;

class FigureSwayTest : public FigureTest {
 protected:
  void SetUp() override {
    FigureTest::SetUp();
    use();
    figure_states({{10, at::actor_figure_sway_init_028fa6},
                   {11, at::actor_figure_sway_first_029016},
                   {12, at::actor_figure_sway_state_02902e},
                   {13, at::actor_figure_sway_settle_0291d6}});
    install();
  }
  HandlerRun run(int frames = 1) { return run_handler(at::actor_figure_028c0e, CONTROLLER, frames); }
  void controller(uint16_t state, uint16_t base, uint16_t phase) {
    SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(state).field(obj::hp, 128)
        .field(figure::area, base).field(figure::phase, phase).field(figure::progress, 0x10000);
  }
  // The wave-table indexes the sway step asked for, in order.
  std::vector<uint8_t> wave_indexes() const {
    std::vector<uint8_t> out;
    for (const StubCall& c : calls())
      if (c.address == at::math_wave) out.push_back(static_cast<uint8_t>(c.cpu.d[7]));
    return out;
  }
};

TEST_F(FigureSwayTest, InitFlattensTheScrollTableAndRecordsTheHomes) {
  for (int l = 0; l < 256; ++l) {
    ram_w16(plane_a_line(l), 0x1000 + l);
    ram_w16(plane_b_line(l), 0x2000 + l);
  }
  ram_w8(ram::step_log_count, 3);
  ram_w8(ram::step_log + 2, 0x55);
  const int homes[] = {UPPER_A, UPPER_B, LOWER_A, LOWER_B};
  for (int k = 0; k < 4; ++k) SlotBuilder(homes[k]).type(PART_TYPE).pos(100 * (k + 1), 5);
  SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(10).field(obj::hp, 128).field(figure::phase, 55)
      .field(figure::sway_spare, 9);
  run();

  for (int l = 0; l < 256; ++l) {
    EXPECT_EQ(ram16(plane_a_line(l)), l <= 252 ? 0x1000u : 0x1000u + l) << l;
    EXPECT_EQ(ram16(plane_b_line(l)), l <= 252 ? 0x2000u : 0x2000u + l) << l;
  }
  EXPECT_EQ(slot_get(CONTROLLER, figure::area), 0x2000u);
  EXPECT_EQ(slot_get(CONTROLLER, figure::phase), 0u);
  EXPECT_EQ(slot_get(CONTROLLER, figure::home_a), 100u);
  EXPECT_EQ(slot_get(CONTROLLER, figure::home_b), 200u);
  EXPECT_EQ(slot_get(CONTROLLER, figure::home_c), 300u);
  EXPECT_EQ(slot_get(CONTROLLER, figure::home_d), 400u);
  EXPECT_EQ(slot_get(CONTROLLER, figure::progress), 0x10000u);
  EXPECT_EQ(slot_get(CONTROLLER, figure::sway_spare), 0u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 11u);
  EXPECT_EQ(ram8(ram::step_log_count), 0u);
  EXPECT_EQ(ram8(ram::step_log + 2), 0u);
  EXPECT_EQ(ram8(LIMB_BYTE), 2u);
}

// Line 160 first: lines 136-160 use phase p, line 136 - k uses p - k, lines
// 32-105 use p - 31, never below 0; the wave index is 4 x phase modulo 256.
TEST_F(FigureSwayTest, BodyLinesTakeTheirPhasesFromTheBand) {
  sway_speeds({0, 1});
  for (uint16_t p : {0, 10, 31, 40, 0x0145}) {
    SCOPED_TRACE(p);
    clear_calls();
    controller(12, 500, p);
    run();
    std::vector<uint8_t> expected;
    for (int line = 160; line >= 32; --line) {
      int lag = line >= 136 ? 0 : line >= 106 ? 136 - line : 31;
      int phase = p - lag < 0 ? 0 : p - lag;
      expected.push_back(static_cast<uint8_t>(4 * phase));
    }
    EXPECT_EQ(wave_indexes(), expected);
    EXPECT_EQ(slot_get(CONTROLLER, figure::phase), p + 1u);  // speed entry 1
  }
}

// Offset = the wave byte, signed, shifted right by 3 (its floor / 8), on the
// plane B words of lines 32-160 only.
TEST_F(FigureSwayTest, BodyLinesAreTheBasePlusTheScaledWave) {
  sway_speeds({0, 1});
  struct Case { uint8_t wave; int16_t offset; } cases[] = {
      {0x00, 0}, {0x07, 0}, {0x08, 1}, {0x7F, 15}, {0xFF, -1}, {0xF9, -1}, {0xF8, -1}, {0xF7, -2}, {0x80, -16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.wave));
    for (int l = 0; l < 256; ++l) ram_w32(plane_a_line(l), 0x77770777);
    services().wave = [w = c.wave](uint8_t) { return w; };
    controller(12, 0xFFFE, 20);
    run();
    for (int l = 0; l < 256; ++l) {
      const uint16_t b = l >= 32 && l <= 160 ? static_cast<uint16_t>(0xFFFE + c.offset) : 0x0777;
      ASSERT_EQ(ram16(plane_b_line(l)), b) << l;
      ASSERT_EQ(ram16(plane_a_line(l)), 0x7777u) << l;
    }
  }
}

// Entry 1 for the first 64 frames, then 2 and 3; shake with speed 5 or
// more, debris on frames whose counter is a multiple of 16 with speed 4 or
// more; the first zero ends the sway with the settle's 48.
TEST_F(FigureSwayTest, SpeedTableSetsTheRhythmAndTheEnd) {
  sway_speeds({9, 3, 5, 4, 0, 9});
  controller(11, 0, 0);
  int shakes = 0;
  int frames = 0;
  std::vector<int> debris_frames;
  while (slot_get(CONTROLLER, obj::state) != 13 && frames < 400) {
    ++frames;
    ram_w16(ram::frame_counter, static_cast<uint16_t>(frames));
    ram_w16(ram::shake_a_amplitude, 0);
    ram_w16(ram::shake_b_amplitude, 0);
    const int debris_before = calls_to(at::actor_figure_debris_drift_02935e);
    run();
    if (calls_to(at::actor_figure_debris_drift_02935e) != debris_before) debris_frames.push_back(frames);
    const bool shaken = ram16(ram::shake_a_amplitude) == 2;
    EXPECT_EQ(ram16(ram::shake_b_amplitude) == 2, shaken);
    shakes += shaken;
    EXPECT_EQ(shaken, frames > 64 && frames <= 128) << frames;
    if (frames == 1) {
      EXPECT_EQ(ram16(ram::scroll_mode), 12u);
      EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x002E}));
    }
  }
  EXPECT_EQ(frames, 193);
  EXPECT_EQ(shakes, 64);
  EXPECT_EQ(debris_frames, (std::vector<int>{80, 96, 112, 128, 144, 160, 176, 192}));
  EXPECT_EQ(slot_get(CONTROLLER, figure::phase), 3u * 64 + 5 * 64 + 4 * 64);
  EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 48u);
  EXPECT_EQ(slot_get(CONTROLLER, figure::progress), 0x10000u + 193 * 0x400);
  EXPECT_EQ(ram16(ram::scroll_mode), 11u);
  EXPECT_EQ(services().sounds.size(), 1u);
}

TEST_F(FigureSwayTest, ZeroFirstSpeedEndsTheSwayOnItsFirstFrame) {
  sway_speeds({7, 0});
  controller(11, 0, 0);
  run();
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 13u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 48u);
  EXPECT_EQ(ram16(ram::scroll_mode), 12u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x002E}));
}

// Limbs from the lean of line 144 (lower, and half of it) and line 96
// (upper); the lean parts' frame says whether the lower lean is negative.
TEST_F(FigureSwayTest, LimbsFollowTheLeanOfTwoLines) {
  struct Case { int16_t low, up; int16_t half; uint16_t frame; } cases[] = {
      {0, 0, 0, 269}, {-1, -3, -1, 392}, {5, 7, 2, 269}, {-16, 15, -8, 392}, {15, -16, 7, 269},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.low);
    steps_.clear();
    SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(12).field(figure::area, 100)
        .field(figure::home_a, 1000).field(figure::home_b, 2000).field(figure::home_c, 3000)
        .field(figure::home_d, 4000);
    ram_w16(plane_b_line(144), static_cast<uint16_t>(100 + c.low));
    ram_w16(plane_b_line(96), static_cast<uint16_t>(100 + c.up));
    run_state(at::actor_figure_place_limbs_0290f8);
    EXPECT_EQ(slot_x(LOWER_A), 3000 + c.low);
    EXPECT_EQ(slot_x(LOWER_A2), 3000 + c.half);
    EXPECT_EQ(slot_x(LOWER_B), 4000 + c.low);
    EXPECT_EQ(slot_x(LOWER_B2), 4000 + c.half);
    EXPECT_EQ(slot_x(UPPER_A), 1000 + c.up);
    EXPECT_EQ(slot_x(UPPER_B), 2000 + c.up);
    EXPECT_EQ(slot_get(LEAN_A, obj::frame), c.frame);
    EXPECT_EQ(slot_get(LEAN_B, obj::frame), c.frame);
    EXPECT_EQ(ram8(ram::step_log), static_cast<uint8_t>(4 * c.up + 64));
    EXPECT_EQ(steps_.size(), 14u);
    EXPECT_EQ(step_bytes(), list_of(3));
  }
}

// The index runs 0-5 and then 1-5 over and over; entry 0 and the entry at
// the index before its advance hold the newest lean.
TEST_F(FigureSwayTest, LeanHistoryIndexCycles) {
  SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(12);
  std::vector<int> indexes;
  for (int k = 0; k < 12; ++k) {
    const int before = ram8(ram::step_log_count);
    ram_w16(plane_b_line(96), static_cast<uint16_t>(k));
    run_state(at::actor_figure_place_limbs_0290f8);
    indexes.push_back(ram8(ram::step_log_count));
    const uint8_t v = static_cast<uint8_t>(4 * k + 64);
    EXPECT_EQ(ram8(ram::step_log), v);
    EXPECT_EQ(ram8(ram::step_log + before), v) << k;
  }
  EXPECT_EQ(indexes, (std::vector<int>{1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2}));
}

// 47 frames of one-pixel steps toward the base over lines 0-160, then the
// sound and the next state on the 48th; the difference is taken in 16 bits.
TEST_F(FigureSwayTest, SettleStepsEveryLineBackToTheBase) {
  struct Line { int line; uint16_t start, after_one, after_all; } lines[] = {
      {0, 50, 50, 50}, {1, 51, 50, 50}, {2, 40, 41, 50}, {100, 66, 65, 50}, {160, 60, 59, 50},
      {161, 70, 70, 70}, {50, 0x8032, 0x8031, 0x8032 - 47},
  };
  for (const Line& l : lines) ram_w16(plane_b_line(l.line), l.start);
  SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE).state(13).field(obj::hp, 128).field(figure::area, 50)
      .field(obj::substate, 48);
  run();
  for (const Line& l : lines) EXPECT_EQ(ram16(plane_b_line(l.line)), l.after_one) << l.line;
  run(46);
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 13u);
  EXPECT_TRUE(services().sounds.empty());
  EXPECT_EQ(steps_.size(), 14u * 47);
  run();
  for (const Line& l : lines) EXPECT_EQ(ram16(plane_b_line(l.line)), l.after_all) << l.line;
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 14u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 48u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x022C}));
  EXPECT_EQ(steps_.size(), 14u * 47);  // no limb placement on the last frame
}

}  // namespace VXM_TEST_FILE
}  // namespace
