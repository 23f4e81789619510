// The flight sequence: its set-up, the flight re-aimed every frame that ends
// on the y line only, the vanishing, and the 160 frames of debris that end
// the stage on the 161st.
#include <cmath>

#include "sequence_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using S = std::vector<uint16_t>;
constexpr int CONTROLLER = 4;

class FlightTest : public ControllerTest<CONTROLLER, 268> {
 protected:
  void run_state(uint16_t state, int16_t timer = 16) { run_controller(at::seq268_dispatch, state, timer); }
};

TEST_F(FlightTest, SetUpBuildsTheControllerAndStartsTheArt) {
  SlotBuilder(CONTROLLER).type(5).hp(3);
  ram_w32(ram::plane_b_y, 0x00400000);
  ram_w16(ram::scroll_mode_step, 2);
  ram_w16(ram::anim_a_timer, 9);
  call(at::seq268_setup);
  EXPECT_EQ(slot_get(CONTROLLER, obj::type), 268u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 1u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 16u);
  EXPECT_EQ(slot_get(CONTROLLER, obj::hp), 0u);
  EXPECT_EQ(ram16(ram::player_state), 30u);
  EXPECT_EQ(ram32(ram::player_anim_script), rom::SEQ_PLAYER_ANIM_LAUNCH);
  EXPECT_EQ(ram16(ram::scroll_mode), 10u);
  EXPECT_EQ(ram16(ram::scroll_mode_step), 0u);
  EXPECT_EQ(ram32(ram::plane_b_y), 0u);
  EXPECT_EQ(decodes, (std::vector<DecodeCall>{{at::decomp_to_vram, 0x3400, rom::SEQ268_ART_A, ram::work_buffer},
                                              {at::decomp_to_vram, 0x4800, rom::SEQ268_ART_B, ram::work_buffer},
                                              {at::decomp_lzss_skip_size, 0x4800, rom::SEQ268_RAM_DATA,
                                               ram::work_buffer}}));
  EXPECT_EQ(ram32(ram::anim_a_script), rom::ANIM_A_SEQ268_SCRIPT);
  EXPECT_EQ(ram16(ram::anim_a_timer), 0u);
  // State 0 builds the controller again and leaves A2 on it.
  run_state(0);
  EXPECT_EQ(state(), 1u);
  EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(CONTROLLER));
}

// State 1 only moves on, through the dispatch's table: the timer and the
// player stay as they are.
TEST_F(FlightTest, StateOneMovesOnToTheFlight) {
  SlotBuilder(0).pos(368, 700);
  run_state(1, 16);
  EXPECT_EQ(state(), 2u);
  EXPECT_EQ(timer(), 16);
  EXPECT_EQ(slot_y(0), 700);
  EXPECT_TRUE(debris.empty());
}

// One step of about 10 px toward (368, 534) from where the player is, then
// the trail; the state ends once the y pixel is above 534, whatever x is.
TEST_F(FlightTest, FlightStepsTowardThePointAndEndsOnItsLine) {
  struct Case {
    int16_t x, y;
    uint16_t next;
  } cases[] = {
      {368, 700, 2}, {368, 544, 2}, {368, 543, 3},
      {368, 530, 2},  // above the line before the step: the step takes it back down
      {100, 700, 2}, {600, 533, 3}, {368, 400, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    debris.clear();
    SlotBuilder(0).x_fx((uint32_t(uint16_t(c.x)) << 16) | 0x8000).y(c.y).vel(0x11111, 0x22222);
    run_state(2);
    // What the stand-ins answer: the nearest of 64 directions, sine x 80 << 5.
    const double t = std::atan2(534.0 - c.y, 368.0 - c.x);
    const int dir = static_cast<int>(std::lround(t * 64.0 / (2.0 * M_PI))) & 63;
    const double a = dir * 2.0 * M_PI / 64.0;
    const int32_t dx = static_cast<int32_t>(std::lround(std::cos(a) * 255)) * 80 * 32;
    const int32_t dy = static_cast<int32_t>(std::lround(std::sin(a) * 255)) * 80 * 32;
    EXPECT_EQ(ram32(ram::player_x), ((uint32_t(uint16_t(c.x)) << 16) | 0x8000) + static_cast<uint32_t>(dx));
    EXPECT_EQ(ram32(ram::player_y), (uint32_t(uint16_t(c.y)) << 16) + static_cast<uint32_t>(dy));
    EXPECT_EQ(ram32(ram::player_x_vel), 0x11111u) << "positions only";
    EXPECT_EQ(state(), c.next);
    EXPECT_EQ(debris.size(), 1u);
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(CONTROLLER));
  }
}

TEST_F(FlightTest, VanishingStartsTheBlockScriptAndTheDebrisCountdown) {
  ram_w16(ram::anim_b_timer, 4);
  run_state(3);
  EXPECT_EQ(ram8(ram::player_hidden), 1u);
  EXPECT_EQ(ram16(ram::anim_b_timer), 0u);
  EXPECT_EQ(ram32(ram::anim_b_script), rom::SEQ268_BLOCK_SCRIPT);
  EXPECT_EQ(slot_get(CONTROLLER, obj::substate), 160u);
  EXPECT_EQ(state(), 4u);
  EXPECT_EQ(services().sounds, S{0x0470});
}

// From 160 the debris runs 160 frames with the shake; the 161st ends the
// stage (or tries to) and moves on to the idle state.
TEST_F(FlightTest, DebrisCountdownEndsTheStageOnThe161stFrame) {
  struct Case {
    uint16_t palette_script;
    int advances;
  } cases[] = {{0, 1}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.palette_script);
    debris.clear();
    advances = 0;
    ram_w16(ram::stage_end_status, 0);
    ram_w16(ram::palette_scripts, c.palette_script);
    run_state(4, 160);
    int frames = 1, shaken = 0;
    for (; state() == 4 && frames < 400; ++frames) {
      ram_w16(ram::shake_a_amplitude, 0);
      call(at::seq268_dispatch);
      shaken += ram16(ram::shake_a_amplitude) == 8;
    }
    EXPECT_EQ(frames, 161);
    EXPECT_EQ(shaken + 1, 160) << "the first frame ran before the loop";
    EXPECT_EQ(debris.size(), 160u);
    EXPECT_EQ(debris.front(), (DebrisCall{slot::address(0), 1, 1, 1, 0xFFFE0000u, 0, 8, 8}));
    EXPECT_EQ(advances, c.advances);
    call(at::seq268_dispatch);
    EXPECT_EQ(state(), 5u) << "idle";
    EXPECT_EQ(debris.size(), 160u);
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(CONTROLLER));
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
