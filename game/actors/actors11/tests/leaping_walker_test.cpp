// The leaping walker: set-up, the dormant shake and waking, one frame of each
// moving state through its ROM state table, and the fall-out sequence.
#include "walkers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using World = std::function<bool(int32_t, int32_t)>;

class LeapingWalkerTest : public WalkersTest {
 protected:
  void SetUp() override {
    WalkersTest::SetUp();
    install();
  }
  // Builds a solidity test: a point is solid at or below the floor, left of wall_left_below, at or
  // right of wall_right_from, or above ceiling_above.
  static World world(int32_t floor, int32_t wall_left_below, int32_t wall_right_from, int32_t ceiling_above) {
    return [=](int32_t x, int32_t y) {
      return y >= floor || x < wall_left_below || x >= wall_right_from || y < ceiling_above;
    };
  }
  // Boundaries 2^20 pixels out lie far beyond every coordinate used here, so each one disables its
  // side of world().
  static constexpr int32_t NONE_BELOW = 1 << 20, NONE_LEFT = -(1 << 20), NONE_RIGHT = 1 << 20, NONE_ABOVE = -(1 << 20);
};

TEST_F(LeapingWalkerTest, SetUpKeepsTheStartPointAndWaitsInTheAirAnimation) {
  SlotBuilder(WALKER).type(202).pos(400, 300);
  // Set-up runs from state 0 with no solid world prepared, and it probes nothing.
  step(at::actor_leaping_walker);
  EXPECT_EQ(uget(obj::state), 1u);
  EXPECT_EQ(uget(ground_walker::anchor_x), fx(400));
  EXPECT_EQ(uget(ground_walker::anchor_y), fx(300));
  EXPECT_EQ(uget(obj::anim_script), rom::WALKER_ANIM_AIR);
  EXPECT_EQ(uget(obj::facing), 1u);
  EXPECT_EQ(uget(obj::flags), 0xD1u);
  EXPECT_TRUE(probes.empty());
}

TEST_F(LeapingWalkerTest, DormantItShakesAboutItsStartPointUntilThePlayerIsFourPixelsPast) {
  // A floor is present, yet the dormant frames make no probes.
  solid = world(340, NONE_LEFT, NONE_RIGHT, NONE_ABOVE);
  // The anchor equal to the position is the shake's centre; palette override and damage are set so
  // the frames can be seen to clear them.
  SlotBuilder(WALKER).type(202).state(1).pos(400, 300).field(ground_walker::anchor_x, fx(400))
      .field(ground_walker::anchor_y, fx(300)).field(obj::palette_override, 3).field(obj::damage, 0xFFF0)
      .anim_script(rom::WALKER_ANIM_AIR);
  struct Shake { uint16_t random; int dx, dy; };
  // The offsets fit (random byte & 3) - 1 per axis, low byte for x and high byte for y: 0x0302
  // gives 2 - 1 = 1 and 3 - 1 = 2, 0x0103 gives 2 and 0.
  for (const Shake& s : {Shake{0x0302, 1, 2}, Shake{0x0000, -1, -1}, Shake{0x0103, 2, 0}}) {
    // 403 is only three pixels past the start x of 400, so the walker stays dormant.
    player_at(403);
    ram_w16(ram::random_value, s.random);
    step(at::actor_leaping_walker);
    EXPECT_EQ(uget(obj::state), 1u);
    EXPECT_EQ(slot_x(WALKER), 400 + s.dx) << "the shake never accumulates";
    EXPECT_EQ(slot_y(WALKER), 300 + s.dy);
    EXPECT_EQ(uget(obj::facing), 1u);
    // Every dormant frame leaves hit points at -5 and damage at 0, whatever they were.
    EXPECT_EQ(sget(obj::hp), -5);
    EXPECT_EQ(sget(obj::damage), 0);
  }
  EXPECT_TRUE(probes.empty());

  // The player at start x + 4: the walker wakes at its unshaken start point
  // and its first drop runs in the same frame.
  player_at(404);
  ram_w16(ram::random_value, 0x0302);
  step(at::actor_leaping_walker);
  EXPECT_EQ(uget(obj::state), 2u);
  EXPECT_EQ(uget(obj::x), fx(400));
  EXPECT_EQ(uget(obj::y), fx(300));
  // 0x8000 is half a pixel a frame in 16.16.
  EXPECT_EQ(sget(obj::y_vel), 0x8000);
  EXPECT_EQ(uget(obj::palette_override), 0u);
  EXPECT_EQ(uget(obj::anim_script), rom::WALKER_ANIM_WALK);
  ASSERT_EQ(probes.size(), 1u);
  EXPECT_EQ(probes[0].entry, at::terrain_probe_object);
}

TEST_F(LeapingWalkerTest, FirstDropLandsAndTurnsTowardThePlayer) {
  solid = world(340, NONE_LEFT, NONE_RIGHT, NONE_ABOVE);
  // On the floor line at y 340 and still falling, with a leftover x speed that landing must clear.
  SlotBuilder(WALKER).type(202).state(2).pos(400, 340).y_vel(0x30000).facing(1).x_vel(0x5000);
  // The player at x 100 is left of the walker, so facing turns to 0.
  player_at(100);
  step(at::actor_leaping_walker);
  EXPECT_EQ(uget(obj::state), 3u);
  EXPECT_EQ(uget(obj::facing), 0u);
  EXPECT_EQ(sget(obj::x_vel), 0);
  EXPECT_EQ(sget(obj::y_vel), 0);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x047C}));
}

// One row per situation: world, starting state and motion, then expected state, facing, x, speeds,
// animation, sounds, effects and probe count after one frame. In state 6 a solid point 8 px below
// sends it to state 4 with speed cleared (floor 1073 under y 1065) while 9 px does not; states 5
// and 6 spawn one effect each frame, and state 5 adds -0x4000 to the y speed.
TEST_F(LeapingWalkerTest, OneFrameOfEachMovingState) {
  struct Case {
    const char* what;
    World world;
    uint16_t state;
    uint8_t facing;
    uint32_t x;
    int32_t y, x_vel, y_vel;
    uint16_t damage;
    // expected
    uint16_t want_state;
    uint8_t want_facing;
    uint32_t want_x;
    int32_t want_x_vel, want_y_vel;
    uint32_t want_script;
    std::vector<uint16_t> sounds;
    size_t effects, probes;
  };
  const uint32_t WALK = rom::WALKER_ANIM_WALK, AIR = rom::WALKER_ANIM_AIR;
  // Walking adds 0x1D00 of speed a frame toward the facing, after a hit has already zeroed the old
  // speed; a wall at x 800 pushes a walker at 780 back to 776; a right wall met at y 2816 means a
  // leap, at y 2817 only up to x 928; falling adds 0x7000 to y speed and reaching y 3032 starts
  // the fall-out; the leap's ceiling check looks 66 px up, so from y 1065 it meets solid y 999 and
  // from 1066 the free y 1000.
  const Case cases[] = {
      {"walks on", world(2900, NONE_LEFT, NONE_RIGHT, NONE_ABOVE), 3, 1, fx(780), 2900, 0, 0, 0, 3, 1, fx(780),
       0x1D00, 0, WALK, {}, 0, 2},
      {"a hit stops it before the acceleration", world(2900, NONE_LEFT, NONE_RIGHT, NONE_ABOVE), 3, 0, fx(780), 2900,
       -0x20000, 0, 0xFFF0, 3, 0, fx(780), -0x1D00, 0, WALK, {}, 0, 2},
      {"no ground: falls", world(NONE_BELOW, NONE_LEFT, NONE_RIGHT, NONE_ABOVE), 3, 1, fx(780), 2900, 0x20000, 0, 0,
       4, 1, fx(780), 0x21D00, 0, AIR, {}, 0, 1},
      {"right wall at y 2816 leaps", world(2816, NONE_LEFT, 800, NONE_ABOVE), 3, 1, fx(780), 2816, 0x20000, 0, 0, 5,
       1, fx(776), 0, 0, AIR, {0x022F}, 0, 2},
      {"right wall at y 2817, x 928 leaps", world(2817, NONE_LEFT, 952, NONE_ABOVE), 3, 1, fx(940), 2817, 0x20000, 0,
       0, 5, 1, fx(928), 0, 0, AIR, {0x022F}, 0, 2},
      {"right wall at y 2817, x 929 turns", world(2817, NONE_LEFT, 953, NONE_ABOVE), 3, 1, fx(940), 2817, 0x20000, 0,
       0, 3, 0, fx(929), 0, 0, WALK, {}, 0, 2},
      {"left wall leaps", world(2900, 200, NONE_RIGHT, NONE_ABOVE), 3, 0, fx(220), 2900, -0x20000, 0, 0, 5, 0,
       fx(224), 0, 0, AIR, {0x022F}, 0, 2},
      {"facing left below x 32 turns without a wall probe", world(2900, NONE_LEFT, NONE_RIGHT, NONE_ABOVE), 3, 0,
       0x1FFFFF, 2900, -0x20000, 0, 0, 3, 1, 0x1FFFFF, 0, 0, WALK, {}, 0, 1},
      {"falling lands", world(2900, NONE_LEFT, NONE_RIGHT, NONE_ABOVE), 4, 1, fx(700), 2900, 0x20000, 0x40000, 0, 3,
       1, fx(700), 0, 0, WALK, {0x047C}, 0, 1},
      {"falling keeps its x speed", world(NONE_BELOW, NONE_LEFT, NONE_RIGHT, NONE_ABOVE), 4, 1, fx(700), 3031,
       0x20000, 0x40000, 0xFFF0, 4, 1, fx(700), 0x20000, 0x47000, AIR, {}, 0, 2},
      {"falling against a wall is pushed out and stopped", world(NONE_BELOW, NONE_LEFT, 710, NONE_ABOVE), 4, 1,
       fx(700), 2000, 0x20000, 0x40000, 0, 4, 1, fx(686), 0, 0x47000, AIR, {}, 0, 2},
      {"falling to y 3032 starts the fall-out", world(NONE_BELOW, NONE_LEFT, NONE_RIGHT, NONE_ABOVE), 4, 1, fx(700),
       3032, 0x20000, 0x40000, 0, 7, 1, fx(700), 0x20000, 0x47000, AIR, {}, 0, 1},
      {"leaping without a ceiling", world(NONE_BELOW, NONE_LEFT, NONE_RIGHT, NONE_ABOVE), 5, 1, fx(700), 1500, 0,
       -0x10000, 0xFFF0, 5, 1, fx(700), 0, -0x14000, AIR, {}, 1, 1},
      {"a ceiling 66 px above ends the leap", world(NONE_BELOW, NONE_LEFT, NONE_RIGHT, 1000), 5, 1, fx(700), 1065,
       0, -0x10000, 0, 6, 1, fx(700), 0, 0, AIR, {}, 1, 1},
      {"a ceiling 67 px above does not", world(NONE_BELOW, NONE_LEFT, NONE_RIGHT, 1000), 5, 1, fx(700), 1066, 0,
       -0x10000, 0, 5, 1, fx(700), 0, -0x14000, AIR, {}, 1, 1},
      {"runs at the ceiling's height, even where it ends", world(NONE_BELOW, NONE_LEFT, NONE_RIGHT, NONE_ABOVE), 6,
       1, fx(700), 1065, 0x10000, 0, 0, 6, 1, fx(700), 0x11D00, 0, WALK, {}, 1, 2},
      {"the floor 8 px below drops it", world(1073, NONE_LEFT, NONE_RIGHT, NONE_ABOVE), 6, 1, fx(700), 1065, 0x10000,
       0, 0, 4, 1, fx(700), 0, 0, WALK, {}, 1, 1},
      {"the floor 9 px below does not", world(1074, NONE_LEFT, NONE_RIGHT, NONE_ABOVE), 6, 1, fx(700), 1065, 0x10000,
       0, 0, 6, 1, fx(700), 0x11D00, 0, WALK, {}, 1, 2},
      {"a wall drops it", world(NONE_BELOW, NONE_LEFT, 720, NONE_ABOVE), 6, 1, fx(700), 1065, 0x10000, 0, 0, 4, 1,
       fx(696), 0, 0, WALK, {}, 1, 2},
  };
  // Each row rebuilds the slot with top speed 0x33000, flags 0xD1, the walk animation for states 3
  // and 6 and the air animation otherwise, and empties probes and sounds so the counts cover one
  // frame.
  for (const Case& c : cases) {
    solid = c.world;
    probes.clear();
    SlotBuilder(WALKER).type(202).state(c.state).facing(c.facing).x_fx(c.x).y(c.y).vel(c.x_vel, c.y_vel)
        .field(obj::damage, c.damage).field(ground_walker::top_speed, 0x33000).flags(0xD1)
        .anim_script(c.state == 3 || c.state == 6 ? rom::WALKER_ANIM_WALK : rom::WALKER_ANIM_AIR);
    fill_effect_pool(0);
    services().sounds.clear();
    step(at::actor_leaping_walker);
    EXPECT_EQ(uget(obj::state), c.want_state) << c.what;
    EXPECT_EQ(uget(obj::facing), c.want_facing) << c.what;
    EXPECT_EQ(uget(obj::x), c.want_x) << c.what;
    EXPECT_EQ(sget(obj::x_vel), c.want_x_vel) << c.what;
    EXPECT_EQ(sget(obj::y_vel), c.want_y_vel) << c.what;
    EXPECT_EQ(uget(obj::anim_script), c.want_script) << c.what;
    EXPECT_EQ(services().sounds, c.sounds) << c.what;
    EXPECT_EQ(effects().size(), c.effects) << c.what;
    EXPECT_EQ(probes.size(), c.probes) << c.what;
    // Every moving frame zeroes damage and sets hit points to -5, as the dormant frames do.
    EXPECT_EQ(sget(obj::damage), 0) << c.what;
    EXPECT_EQ(sget(obj::hp), -5) << c.what;
    // Entering state 7 starts the fall-out at substate 0.
    if (c.want_state == 7) {
      EXPECT_EQ(uget(obj::substate), 0u) << c.what;
    }
  }
}

// Summary of one fall-out run: frame count, whether the slot was freed, frames of each 0x0470
// sound and of the 0x0473 sound, anchor y and facing when substate first reaches 2, and dust and
// debris counted by animation script.
struct FalloutRun {
  int frames = 0;
  bool freed = false;
  std::vector<int> sound_frames;  // frame index of each $0470
  int end_sound_frame = -1;
  uint32_t centre_y_after_sinking = 0;
  uint8_t facing_after_sinking = 0;
  int dust = 0, debris = 0;
};

class FalloutTest : public LeapingWalkerTest {
 protected:
  // Seeds both the random service and the RAM random word with 0x1240, starts the walker in state
  // 7 and steps it until its type word is cleared, at most 200 frames.
  FalloutRun run_fallout() {
    FalloutRun r;
    services().random = {0x1240};
    ram_w16(ram::random_value, 0x1240);
    SlotBuilder(WALKER).type(202).state(7).pos(600, 3040).vel(0x10000, 0x20000).flags(0xD1).facing(1).hp(-5)
        .field(obj::hit_flash, 0);
    for (int f = 0; f < 200 && slot_get(WALKER, obj::type) != 0; ++f) {
      services().sounds.clear();
      // The substate is read before the step, so the frame that moves it from 0 or 1 to 2 is
      // caught.
      uint16_t substate = static_cast<uint16_t>(uget(obj::substate));
      step(at::actor_leaping_walker);
      ++r.frames;
      for (uint16_t s : services().sounds) {
        if (s == 0x0470) r.sound_frames.push_back(f);
        if (s == 0x0473) r.end_sound_frame = f;
      }
      if (substate <= 1 && uget(obj::substate) == 2) {
        r.centre_y_after_sinking = uget(ground_walker::anchor_y);
        r.facing_after_sinking = static_cast<uint8_t>(uget(obj::facing));
      }
    }
    r.freed = slot_get(WALKER, obj::type) == 0;
    // Effects are counted after the run across all 64 slots, told apart by animation script.
    for (int n = 0; n < 64; ++n) {
      if (slot_get(n, obj::type) != EFFECT_TYPE) continue;
      if (slot_get(n, obj::anim_script) == 0x00040020u) ++r.dust;
      if (slot_get(n, obj::anim_script) == 0x00040030u) ++r.debris;
    }
    return r;
  }
};

TEST_F(FalloutTest, SinksSixtyOneFramesBurstsSixtyOneAndFreesTheSlot) {
  FalloutRun r = run_fallout();
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(r.frames, 122);
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{202}));
  // The anchor sinks 0x6000 a frame: 61 * 0x6000 = 0x16E000, about 22.9 px below the start.
  EXPECT_EQ(r.centre_y_after_sinking, fx(3040) + 61 * 0x6000);
  EXPECT_EQ(r.facing_after_sinking, 1u) << "eight turns about";
  EXPECT_EQ(r.dust, 16);
  // 31 debris attempts; the 16 dust effects fill the effect pool, so slots
  // 36-47 take the first 12 pieces.
  EXPECT_EQ(r.debris, 12);
  EXPECT_EQ(services().random_calls, 16u + 12u) << "once per dust attempt, once per debris piece";
  // Burst frames 61-121 run with timer 60-0: the sound at timers 54, 46 ... 6.
  EXPECT_EQ(r.sound_frames, (std::vector<int>{67, 75, 83, 91, 99, 107, 115}));
  EXPECT_EQ(r.end_sound_frame, 121);
  EXPECT_EQ(slot_get(WALKER, obj::timer), 0xFFFFu) << "bytes 80 on survive the deletion";
}

TEST_F(FalloutTest, DustAndDebrisPiecesTheirPlacesAndSpeeds) {
  run_fallout();
  // Dust: 44 px above the centre, rising 3 px a frame; debris: 7.97 px a frame.
  const uint32_t first_dust = slot::address(48);
  EXPECT_EQ(ram32(first_dust + obj::anim_script), 0x00040020u);
  EXPECT_EQ(static_cast<int32_t>(ram32(first_dust + obj::y_vel)), -0x30000);
  EXPECT_EQ(static_cast<int32_t>(ram32(first_dust + obj::x_vel)), 0);
  EXPECT_EQ(static_cast<int16_t>(ram16(first_dust + obj::x)), 600 + (0x40 & 63) - 31);
  EXPECT_EQ(static_cast<int16_t>(ram16(first_dust + obj::y)), 3040 + 0 + (0x12 & 1) - 44);
  const uint32_t first_debris = slot::address(36);
  EXPECT_EQ(ram32(first_debris + obj::anim_script), 0x00040030u);
  // 255 * 128 * 16 = 0x7F800 in 16.16, the 7.97 px a frame noted above.
  EXPECT_EQ(static_cast<int32_t>(ram32(first_debris + obj::x_vel)), 255 * 128 * 16);
  EXPECT_EQ(static_cast<int32_t>(ram32(first_debris + obj::y_vel)), 0);
}

TEST_F(FalloutTest, WithoutFreeSlotsNoDebrisButTheSameTiming) {
  // Occupying slots 36 to 63 leaves no room for any dust or debris.
  for (int n = 36; n < 64; ++n) SlotBuilder(n).type(99);
  FalloutRun r = run_fallout();
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(r.frames, 122);
  EXPECT_EQ(r.dust, 0);
  EXPECT_EQ(r.debris, 0);
  EXPECT_EQ(services().random_calls, 16u) << "each dust attempt advances the random number";
  EXPECT_EQ(r.sound_frames.size(), 7u);
  EXPECT_EQ(r.end_sound_frame, 121);
}

}  // namespace VXM_TEST_FILE
}  // namespace
