// The timed barrier's four phases, its random first phase and the player
// hold of its active phase.
#include <vector>

#include "game/testing/game_kit.h"

// An X-macro of the six routines, expanded once to declare them and once to build the routines()
// table.
#define TIMED_BARRIER_ROUTINES(X)                                                           \
  X(act_timed_barrier_update) X(act_timed_barrier_setup) X(act_timed_barrier_warning)     \
  X(act_timed_barrier_active) X(act_timed_barrier_flash) X(act_timed_barrier_hidden)

#define TIMED_BARRIER_DECLARE(name) void name();
TIMED_BARRIER_ROUTINES(TIMED_BARRIER_DECLARE)
#undef TIMED_BARRIER_DECLARE

namespace {
namespace VXM_TEST_FILE {

constexpr int BARRIER = 15;
// The barrier's x; the player is placed relative to it.
constexpr int X = 600;

class TimedBarrierTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
#define TIMED_BARRIER_ENTRY(name) {at::name, name},
    routines({TIMED_BARRIER_ROUTINES(TIMED_BARRIER_ENTRY)});
#undef TIMED_BARRIER_ENTRY
    // States 0 to 4 map, in order, to set-up, warning, active, flash and hidden.
    image().state_table(rom::TIMED_BARRIER_STATES,
                        {at::act_timed_barrier_setup, at::act_timed_barrier_warning, at::act_timed_barrier_active,
                         at::act_timed_barrier_flash, at::act_timed_barrier_hidden});
    stand_in_services(SVC_SOUND);
    stub(at::obj_set_flash_phase, [] {
      uint32_t a = g_machine.cpu.a[1] & 0xFFFFFF;
      ram_w8(a + obj::palette_override.offset, (ram16(ram::frame_counter) & 3) | 0x80);
    });
    install();
    // The player starts 100 px right of the barrier, moving at 2 px per frame.
    SlotBuilder(slot::PLAYER).type(1).pos(X + 100, 200).vel(0x20000, 0);
  }
  void frame(int n = 1) { run_handler(at::act_timed_barrier_update, BARRIER, n, ManagerRegs{.move = false}); }
  static uint8_t flags() { return static_cast<uint8_t>(slot_get(BARRIER, obj::flags)); }
};

// The cases fit state = (random & 3) + 1; for example, 0xFFF1 & 3 = 1 gives 2. Each phase's timer
// is its length less one (16, 64, 16, 96). Only the active phase keeps flag 0x10 (0x53 against
// 0x43), only the hidden phase sets hidden, and only starting the active phase plays sound 4 and
// clears the palette byte.
TEST_F(TimedBarrierTest, SetUpStartsThePhaseThatRandomValuePicks) {
  // random -> state, timer, hurts, hidden, sound.
  struct Case {
    uint16_t random, state, timer;
    bool hurts;
    uint32_t hidden;
    bool sound;
  } cases[] = {{0x0100, 1, 16, false, 0, false}, {0xFFF1, 2, 64, true, 0, true},
               {2, 3, 16, false, 0, false},      {7, 4, 96, false, 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.random);
    // Timer, flags, palette and anim timer start at values that the set-up must visibly replace or
    // keep.
    SlotBuilder(BARRIER).type(80).pos(X, 200).timer(0x1234).flags(0x53).field(obj::hidden, 0)
        .field(obj::palette_override, 0x82).field(obj::anim_timer, 7);
    ram_w16(ram::random_value, c.random);
    services().sounds.clear();
    frame();
    EXPECT_EQ(slot_get(BARRIER, obj::state), c.state);
    EXPECT_EQ(slot_get(BARRIER, obj::timer), c.timer);
    EXPECT_EQ(flags(), c.hurts ? 0x53u : 0x43u);
    EXPECT_EQ(slot_get(BARRIER, obj::hidden), c.hidden);
    EXPECT_EQ(slot_get(BARRIER, obj::palette_override), c.sound ? 0u : 0x82u);
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x0004} : std::vector<uint16_t>{});
    EXPECT_EQ(slot_get(BARRIER, obj::box_w), 8u);
    EXPECT_EQ(slot_get(BARRIER, obj::box_h), 64u);
    EXPECT_EQ(slot_get(BARRIER, obj::anim_script), rom::TIMED_BARRIER_ANIM);
    EXPECT_EQ(slot_get(BARRIER, obj::anim_timer), 0u);
  }
}

TEST_F(TimedBarrierTest, CyclesThroughPhasesOf17_65_17_And97Frames) {
  SlotBuilder(BARRIER).type(80).pos(X, 200).timer(0).flags(0x43);
  ram_w16(ram::random_value, 0);
  frame();  // set-up: the warning starts
  ASSERT_EQ(slot_get(BARRIER, obj::state), 1u);
  // Frame count within each phase at which the next one starts.
  struct Phase {
    uint16_t state;
    int frames;
    bool hurts, flashes;
    uint32_t hidden;
  } phases[] = {{1, 17, false, true, 0}, {2, 65, true, false, 0}, {3, 17, false, true, 0}, {4, 97, false, false, 1},
                {1, 17, false, true, 0}};
  uint16_t fc = 0;
  // Each phase lasts its timer plus one frame (the warning's 16 gives 17 frames), then moves to
  // state p % 4 + 1, so hidden (4) wraps back to warning (1).
  for (const Phase& p : phases) {
    SCOPED_TRACE(p.state);
    for (int f = 1; f <= p.frames; ++f) {
      ram_w16(ram::frame_counter, ++fc);
      // In flashing phases the byte is zeroed first, so the check sees this frame's stub write.
      slot_put(BARRIER, obj::palette_override, p.flashes ? 0 : slot_get(BARRIER, obj::palette_override));
      frame();
      if (f < p.frames) {
        ASSERT_EQ(slot_get(BARRIER, obj::state), p.state) << f;
        EXPECT_EQ((flags() & 0x10) != 0, p.hurts) << f;
        EXPECT_EQ(slot_get(BARRIER, obj::hidden), p.hidden) << f;
        if (p.flashes) {
          EXPECT_EQ(slot_get(BARRIER, obj::palette_override), (fc & 3u) | 0x80u) << f;
        }
      }
    }
    EXPECT_EQ(slot_get(BARRIER, obj::state), p.state % 4 + 1u);
  }
  // The hidden phase kept the last flash; the active phase clears it.
  SlotBuilder(BARRIER).type(80).pos(X, 200).state(4).timer(1).field(obj::palette_override, 0x83)
      .field(obj::hidden, 1);
  // With timer 1, the hidden phase lasts one more frame unchanged; the frame after that starts the
  // warning and clears hidden.
  frame();
  EXPECT_EQ(slot_get(BARRIER, obj::palette_override), 0x83u);
  EXPECT_EQ(slot_get(BARRIER, obj::hidden), 1u);
  EXPECT_EQ(slot_get(BARRIER, obj::state), 4u);
  frame();
  EXPECT_EQ(slot_get(BARRIER, obj::hidden), 0u);
  EXPECT_EQ(slot_get(BARRIER, obj::state), 1u);
  // Timer 0 in the warning means the next frame starts the active phase, which clears the palette
  // byte.
  SlotBuilder(BARRIER, SlotBuilder::keep).timer(0);
  frame();
  EXPECT_EQ(slot_get(BARRIER, obj::state), 2u);
  EXPECT_EQ(slot_get(BARRIER, obj::palette_override), 0u);
}

TEST_F(TimedBarrierTest, ActivePhaseHoldsAPlayerWithinEightPixels) {
  // Held means that the player's x_vel is zeroed: a dx within 8 of the barrier holds the player
  // and 9 does not, and a y of 900 against 200 makes no difference.
  for (int dx : {-9, -8, 0, 8, 9, 300, -300}) {
    SCOPED_TRACE(dx);
    SlotBuilder(BARRIER).type(80).pos(X, 200).state(2).timer(30).flags(0x53);
    SlotBuilder(slot::PLAYER).type(1).pos(X + dx, 900).vel(0x2C000, 0);
    frame();
    bool held = dx >= -8 && dx <= 8;
    EXPECT_EQ(slot_get(slot::PLAYER, obj::x_vel), held ? 0u : 0x2C000u);
    EXPECT_EQ(slot_get(BARRIER, obj::state), 2u);
  }
  // Not in the other phases.
  for (uint16_t state : {1, 3, 4}) {
    SlotBuilder(BARRIER).type(80).pos(X, 200).state(state).timer(30);
    SlotBuilder(slot::PLAYER).type(1).pos(X, 200).vel(0x2C000, 0);
    frame();
    EXPECT_EQ(slot_get(slot::PLAYER, obj::x_vel), 0x2C000u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
