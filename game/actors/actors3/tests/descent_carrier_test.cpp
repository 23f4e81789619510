// The descent carrier's states, its timers' boundary frames, the take-over
// on touch and the stage it ends on.
#include <cstring>
#include <vector>

#include "game/testing/game_kit.h"

// Routines under test, given to routines() by their addresses in SetUp.
void actor_descent_carrier();
void act_exitseq_pin_player();

namespace {
namespace VXM_TEST_FILE {

// Slot index of the carrier in every test.
constexpr int CARRIER = 9;

class DescentCarrierTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Seven state routines, for states 0 to 6; the StateTable cases run each of them for one
    // frame.
    image().state_table(rom::DESCENT_CARRIER_STATE_TABLE,
                        {0x01FB4A, 0x01FB7E, 0x01FBB2, 0x01FBD2, 0x01FC0A, 0x01FC46, 0x01FC6E});
    routines({{at::actor_descent_carrier, actor_descent_carrier},
              {at::act_exitseq_pin_player, act_exitseq_pin_player}});
    stand_in_services(SVC_SOUND);
    // Carry clear = touching.
    stub(at::obj_touch_player_box, [this] {
      if (touching) g_machine.cpu.sr &= ~SR_C; else g_machine.cpu.sr |= SR_C;
    });
    stub(at::act_exitseq_emit347_fast, [this] { ++columns; });
    stub(at::act_exitseq_emit347_pair, [this] { ++pairs; });
    // A stage advance writes stage 9, so a stage end that comes from the advance shows up as 9 in
    // stage_id.
    stub(at::stage_advance, [] { ram_w16(ram::stage_id, 9); });
    install();
    // RAM is zeroed only after install(), so each test starts from empty RAM.
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
  }
  void frame() {
    call_on(at::actor_descent_carrier, CARRIER);
  }
  bool touching = false;
  int columns = 0, pairs = 0;
};

TEST_F(DescentCarrierTest, StateTable) {
  // Each row runs one frame from the given state. In the shudder rows the y after the frame
  // follows the random word: 7 gives 163 from 160, 4 gives 160 from 162, and 5 gives 161. The
  // descent adds 0x800 to y_vel each frame. At y 928 it turns to the settle state with timer 128
  // and y_vel 0x1000. A settle ending at difficulty 0 lands on stage 50 instead of the advanced
  // stage 9.
  struct Case {
    const char* name;
    uint16_t state;
    int16_t timer;
    int y;
    int32_t y_vel;
    uint16_t frame_counter, random, difficulty;
    bool touch;
    uint16_t state_after;
    int16_t timer_after;
    int y_after;
    int32_t y_vel_after;
    std::vector<uint16_t> sounds;
    bool shake;
    int columns, pairs;
    uint16_t player_state, stage_id, status;
  } cases[] = {
      {"set-up, wait on a sound frame, touched", 0, 0, 0, 0, 64, 0, 1, true, 2, 0, 160, 0, {0x0295}, true, 0, 0, 30, 0, 0},
      {"wait, no sound, not touched", 1, 0, 160, 0, 65, 0, 1, false, 1, 0, 160, 0, {}, true, 0, 0, 0, 0, 0},
      {"take-over runs on into the first shudder", 2, 0, 160, 0, 0, 7, 1, false, 3, 255, 163, 0, {}, false, 1, 0, 0, 0,
       0},
      {"shudder: timer at 0 goes on", 3, 1, 162, 0, 0, 4, 1, false, 3, 0, 160, 0, {}, false, 1, 0, 0, 0, 0},
      {"shudder: timer below 0 starts the descent", 3, 0, 162, 0, 0, 5, 1, false, 4, -1, 161, 0x80000, {0x0489},
       false, 1, 0, 0, 0, 0},
      {"descend at 864: debris pair", 4, 0, 864, 0x80000, 0, 0, 1, false, 4, 0, 864, 0x80800, {}, false, 0, 1, 0, 0,
       0},
      {"descend at 865: no pair", 4, 0, 865, 0x80000, 0, 0, 1, false, 4, 0, 865, 0x80800, {}, false, 0, 0, 0, 0, 0},
      {"descend at 927", 4, 0, 927, 0x80000, 0, 0, 1, false, 4, 0, 927, 0x80800, {}, false, 0, 0, 0, 0, 0},
      {"descend at 928: crawl", 4, 0, 928, 0x80000, 0, 0, 1, false, 5, 128, 928, 0x1000, {}, false, 0, 0, 0, 0, 0},
      {"settle: timer at 0 goes on", 5, 1, 930, 0x1000, 0, 0, 1, false, 5, 0, 930, 0x1000, {}, false, 0, 0, 0, 0, 0},
      {"settle ends the stage on the advanced stage", 5, 0, 930, 0x1000, 0, 0, 1, false, 6, -1, 930, 0x1000, {},
       false, 0, 0, 0, 9, 1},
      {"settle at difficulty 0 ends on stage 50", 5, 0, 930, 0x1000, 0, 0, 0, false, 6, -1, 930, 0x1000, {}, false, 0,
       0, 0, 50, 1},
      {"carried: only the player held", 6, 0, 940, 0x1000, 0, 0, 0, true, 6, 0, 940, 0x1000, {}, false, 0, 0, 0, 0,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // RAM, sounds and the emitter counters are reset for each row, so no row sees another's
    // writes.
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    services().sounds.clear();
    columns = pairs = 0;
    touching = c.touch;
    ram_w16(ram::frame_counter, c.frame_counter);
    ram_w16(ram::random_value, c.random);
    ram_w16(ram::difficulty, c.difficulty);
    SlotBuilder(CARRIER).type(300).state(c.state).timer(static_cast<uint16_t>(c.timer)).pos(3968, c.y).y_vel(c.y_vel);
    frame();
    EXPECT_EQ(slot_get(CARRIER, obj::state), c.state_after);
    EXPECT_EQ(static_cast<int16_t>(slot_get(CARRIER, obj::timer)), c.timer_after);
    EXPECT_EQ(slot_y(CARRIER), c.y_after);
    EXPECT_EQ(slot_get_signed(CARRIER, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(services().sounds, c.sounds);
    EXPECT_EQ(ram16(ram::shake_a_amplitude), c.shake ? 6u : 0u);
    EXPECT_EQ(columns, c.columns);
    EXPECT_EQ(pairs, c.pairs);
    EXPECT_EQ(ram16(ram::player_state), c.player_state);
    // Every row that sets player_state also sets the player hidden byte to 0xFF, and a row that
    // leaves player_state at 0 leaves the byte at 0.
    EXPECT_EQ(ram8(ram::player_hidden), c.player_state ? 0xFFu : 0u);
    EXPECT_EQ(ram16(ram::stage_id), c.stage_id);
    EXPECT_EQ(ram16(ram::stage_end_status), c.status);
    EXPECT_EQ(slot_get(CARRIER, obj::type), 300u) << "never frees itself";
    // From the shudder state on, the player is copied to the carrier's position before the frame
    // moves it, so player_y equals the row's starting y.
    if (c.state >= 3) {
      // The player is put where the object was when the state began.
      EXPECT_EQ(static_cast<int16_t>(ram16(ram::player_x)), 3968);
      EXPECT_EQ(static_cast<int16_t>(ram16(ram::player_y)), c.y);
    }
  }
}

TEST_F(DescentCarrierTest, SetUpPlacesTheCarrierAndTheTakeOverTurnsIt) {
  touching = true;
  SlotBuilder(CARRIER).type(300).anim_script(0x123456).field(obj::anim_timer, 5).field(obj::anim_delay, 5);
  frame();
  EXPECT_EQ(slot_x(CARRIER), 3968);
  EXPECT_EQ(slot_get(CARRIER, obj::events), 0u);
  EXPECT_EQ(slot_get(CARRIER, obj::flags), 1u);
  EXPECT_EQ(slot_get(CARRIER, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(CARRIER, obj::box_w), 8u);
  EXPECT_EQ(slot_get(CARRIER, obj::box_h), 32u);
  EXPECT_EQ(slot_get(CARRIER, obj::anim_script), rom::DESCENT_CARRIER_WAIT_ANIM);
  EXPECT_EQ(slot_get(CARRIER, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(CARRIER, obj::facing), 0u);
  // The anim timer is set non-zero again so the test can show the take-over resets it along with
  // the ride animation.
  SlotBuilder(CARRIER, SlotBuilder::keep).field(obj::anim_timer, 5);
  frame();
  EXPECT_EQ(slot_get(CARRIER, obj::facing), 1u);
  EXPECT_EQ(slot_get(CARRIER, obj::anim_script), rom::DESCENT_CARRIER_RIDE_ANIM);
  EXPECT_EQ(slot_get(CARRIER, obj::anim_timer), 0u);
}

// Run as the manager runs it, moved by its velocity: 257 shudder frames from
// the take-over frame, then the descent to 928 and 129 frames of settling.
TEST_F(DescentCarrierTest, ShudderDescentAndSettleLastTheirFrames) {
  // Starts in the take-over state with the player already touching. run_handler lets the manager
  // move the slot by its velocity after each call.
  SlotBuilder(CARRIER).type(300).state(2).pos(3968, 160).flags(1);
  int f = 0, descent_start = -1, bottom = -1, end = -1;
  // The test's own model of the descent, used to work out on which frame the carrier should reach
  // the bottom.
  int64_t y = 160 << 16, v = 0;
  int expected_bottom = -1;
  // The 2000-frame cap only keeps a broken state machine from looping forever.
  for (; f < 2000 && end < 0; ++f) {
    run_handler(at::actor_descent_carrier, CARRIER, 1);
    const uint32_t state = slot_get(CARRIER, obj::state);
    if (descent_start < 0 && state == 4) {
      descent_start = f;
      // Worked out: each frame the manager adds y_vel, then the handler
      // adds $800 and tests y.
      y = static_cast<int64_t>(slot_get(CARRIER, obj::y));
      v = 0x80000;
      int g = f;
      while ((y >> 16) < 928) {
        ++g;
        y += v;
        v += 0x800;
      }
      expected_bottom = g;
    }
    if (bottom < 0 && state == 5) bottom = f;
    if (end < 0 && state == 6) end = f;
  }
  // The take-over is frame 0 and the shudder timer counts from 255 past 0, so state 4 first
  // appears on frame 256.
  EXPECT_EQ(descent_start, 256);
  EXPECT_EQ(bottom, expected_bottom);
  // Settling starts with timer 128 and ends once the timer goes below 0, which takes 129 frames.
  EXPECT_EQ(end, bottom + 129);
  EXPECT_EQ(ram16(ram::stage_end_status), 1u);
  // Over the whole run the only sound is the one that starts the descent.
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0489}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
