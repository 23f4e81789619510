// The long opening scene: the Start skip and the dispatch, the set-up, the
// companions' orbit, follow and bounce, the player's entrance and walk, the
// leader's hops and fall, the descent, the camera run with its effect
// streams, the fade-out and the end.
#include "long_scene_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Gives the shake word a short name. The skip test reads it to see whether the slow camera step
// ran.
constexpr uint32_t shake_word() { return ram::shake_b_amplitude; }

TEST_F(LongSceneTest, StartSkipsToState43BeforeTheDispatchBelowState41) {
  // Start is the 0x80 bit of pad_pressed. A press below state 41 plays 0x06E1 and sets state 43.
  struct Case {
    uint16_t state;
    uint8_t pressed;
    uint16_t after;     // state after the frame
    bool skip_sound;
  } cases[] = {
      {40, 0x80, 43, true},   // the state-43 routine runs in the same frame
      {12, 0x80, 43, true},
      {41, 0x80, 41, false},  // 41 and above cannot be skipped
      {43, 0x80, 43, false},
      {40, 0x7F, 40, false},  // other buttons, or Start only held
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " " << int(c.pressed));
    services().sounds.clear();
    // Countdown 5 keeps every state's own transition out of the frame.
    actor(c.state, 5);
    ram_w8(ram::pad_pressed, c.pressed);
    // The shake and y step are zeroed so only the slow step's writes show.
    ram_w16(shake_word(), 0);
    ram_w32(ram::camera_y_step, 0);
    frame();
    EXPECT_EQ(get(obj::state), c.after);
    EXPECT_EQ(services().sounds, c.skip_sound ? std::vector<uint16_t>{0x06E1} : std::vector<uint16_t>{});
    // State 43 is the slow camera step in this table: it ran once.
    bool slowed = c.after == 43;
    EXPECT_EQ(ram16(shake_word()), slowed ? 5u : 0u);
    // The slow step took 0x800 from a zero y step.
    EXPECT_EQ(ram32(ram::camera_y_step), slowed ? 0xFFFFF800u : 0u);
  }
  // Start is left released after the loop.
  ram_w8(ram::pad_pressed, 0);
}

TEST_F(LongSceneTest, SetUpPlacesCameraPlayerAndFourCompanions) {
  // Slots 0 and 10 to 13 are filled with 0x5A5A so untouched bytes and kept fractions can be told
  // from writes.
  for (int n : {0, 10, 11, 12, 13})
    for (uint32_t i = 0; i < 128; i += 2) ram_w16(slot::address(n) + i, 0x5A5A);
  // Camera mode 3 shows that the set-up zeroes it.
  ram_w16(ram::camera_mode, 3);
  // The fixture's SetUp left the actor at state 0, so this frame runs the set-up.
  frame();
  EXPECT_EQ(get(obj::state), 1u);
  EXPECT_EQ(ram16(ram::camera_mode), 0u);
  EXPECT_EQ(ram32(ram::camera_x), 0x0E800000u);
  EXPECT_EQ(ram32(ram::camera_y), 0x00800000u);
  EXPECT_EQ(ram32(ram::camera_x_step), 0u);
  EXPECT_EQ(ram32(ram::camera_y_step), 0u);
  // The actor's words at +6, +10 and +38 are checked raw against 160, 112 and 0.
  EXPECT_EQ(ram16(slot::address(ACTOR) + 6), 160u);
  EXPECT_EQ(ram16(slot::address(ACTOR) + 10), 112u);
  EXPECT_EQ(ram16(slot::address(ACTOR) + 38), 0u);
  EXPECT_EQ(get(obj::hidden), 1u);

  // 0xFFC0 is -64 as a signed word.
  EXPECT_EQ(get(obj::x_min, 0), 0xFFC0u);
  // 0x5E is the seeded 0x5A with bit 2 (0x04) set.
  EXPECT_EQ(get(obj::flags, 0), 0x5Eu) << "bit 2 set, the rest kept";
  // 0xFFE80000 is -24.0 and 0x00A00000 is 160.0.
  EXPECT_EQ(get(obj::x, 0), 0xFFE80000u);
  EXPECT_EQ(get(obj::y, 0), 0x00A00000u);
  EXPECT_EQ(get(obj::x_vel, 0) | get(obj::y_vel, 0), 0u);
  EXPECT_EQ(get(obj::facing, 0) | get(obj::hidden, 0), 0u);

  // Companion i comes from the i-th 16-byte record. Its x and y words, 100 + i and 200 + i, go
  // into the pixel words. The word 0x0101 * (i + 1) gives both priority and facing i + 1. The high
  // byte 2 of 0x0277 gives flip_v. The delay 3 + i, the script long and the +38 word 0x0103
  // follow.
  for (int i = 0; i < 4; ++i) {
    int n = 10 + i;
    SCOPED_TRACE(n);
    EXPECT_EQ(get(obj::type, n), 87u);
    EXPECT_EQ(ram32(slot::address(n) + 2), 0u) << "state and substate";
    EXPECT_EQ(get(obj::x, n), fx(100 + i) | 0x5A5A) << "fraction kept";
    EXPECT_EQ(get(obj::y, n), fx(200 + i) | 0x5A5A);
    EXPECT_EQ(get(obj::priority, n), uint32_t(i + 1));
    EXPECT_EQ(get(obj::facing, n), uint32_t(i + 1));
    EXPECT_EQ(get(obj::flip_v, n), 2u);
    EXPECT_EQ(get(obj::anim_delay, n), uint32_t(3 + i));
    EXPECT_EQ(get(obj::anim_script, n), 0x00050000u + i);
    EXPECT_EQ(ram16(slot::address(n) + 38), 0x0103u);
    EXPECT_EQ(get(obj::x_vel, n) | get(obj::y_vel, n) | get(obj::hidden, n) | get(obj::anim_timer, n), 0u);
    EXPECT_EQ(ram8(slot::address(n) + 22), 0x5Au) << "frame byte untouched";
    EXPECT_EQ(ram16(slot::address(n) + 80), 0x5A5Au) << "per-type words untouched";
  }
}

// Every counting state: a countdown of n lets it act on call n + 1, and the
// transition writes the next countdown (or leaves -1).
TEST_F(LongSceneTest, CountdownsLastNPlusOneFramesAndWriteTheNext) {
  // Each row is run from countdowns 0 and 2, so the call count must follow the countdown rather
  // than match a fixed number.
  struct Case {
    uint16_t state;
    int next;  // countdown written on the transition; -1 none
  } cases[] = {
      {2, 40},  {3, 44},  {4, 25},  {5, -1},  {7, 7},   {8, 32},  {9, 12},  {10, 40}, {11, 30}, {12, 40},
      {13, 16}, {14, 16}, {15, 16}, {16, 28}, {17, 16}, {19, 6},  {20, 5},  {21, 20}, {22, 59}, {23, 8},
      {24, 40}, {25, -1}, {27, 55}, {28, 10}, {29, 64}, {30, 10}, {31, 60}, {32, 200}, {33, 20}, {34, 16},
      {35, 16},
  };
  for (const Case& c : cases) {
    for (int n : {0, 2}) {
      SCOPED_TRACE(testing::Message() << "state " << c.state << " countdown " << n);
      // Slots A and B are emptied and A's x is zeroed, so each run starts its companion work from
      // the same slots.
      ram_w16(slot::address(A), 0);
      ram_w16(slot::address(B), 0);
      ram_w16(slot_field(A, obj::x), 0);
      actor(c.state, static_cast<int16_t>(n));
      int calls = 0;
      // Ten calls cap a state that never ends, while n + 1 is at most 3 here.
      while (calls < 10 && get(obj::state) == c.state) {
        frame();
        ++calls;
      }
      EXPECT_EQ(calls, n + 1);
      EXPECT_EQ(get(obj::state), c.state + 1u);
      EXPECT_EQ(sget(obj::timer), c.next);
    }
  }
}

TEST_F(LongSceneTest, AtOnceStatesAdvanceOnTheFirstCall) {
  // These four states ignore countdown 77 and advance on the first call, writing 128, 3, 40 and
  // 218.
  struct Case {
    uint16_t state;
    int next;
  } cases[] = {{1, 128}, {6, 3}, {18, 40}, {26, 218}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    actor(c.state, 77);
    frame();
    EXPECT_EQ(get(obj::state), c.state + 1u);
    EXPECT_EQ(sget(obj::timer), c.next);
  }
}

// What the transition frames write into the player and the companions.
TEST_F(LongSceneTest, TransitionsGiveAnimationsSpeedsAndFacings) {
  // One expected value at one slot's field after the transition frame.
  struct Write {
    int slot;
    SlotField field;
    uint32_t value;
  };
  struct Case {
    uint16_t state;
    std::vector<Write> writes;
    std::vector<uint16_t> sounds;
  };
  // Rows list only what each transition writes. The seeded speeds 0x30000, bytes 7 and 9, and
  // script 0x123456 make a missed write visible. For example, state 1 gives the leader x speed 1.0
  // and A orbit angle 128, and state 21 sends the leader on a second hop at 0x6000 and 0xFFF88000.
  const Case cases[] = {
      {1, {{B, obj::x_vel, 0x10000}, {A, e934::orbit_angle, 128}}, {}},
      {6,
       {{0, obj::x_vel, 0x1F000}, {0, obj::facing, 0}, {0, obj::hidden, 0}, {0, obj::anim_timer, 0},
        {0, obj::anim_delay, 0}, {0, obj::anim_script, rom::PLAYER_ANIM_WALK_IN}, {B, obj::anim_timer, 0},
        {B, obj::anim_delay, 0}, {B, obj::anim_script, rom::E934_LEADER_ENTER_ANIM}},
       {}},
      {9, {{0, obj::facing, 1}, {0, obj::anim_timer, 0}, {0, obj::anim_delay, 9}, {0, obj::anim_script, rom::PLAYER_ANIM_TURN}}, {}},
      {12, {{0, obj::anim_timer, 0}, {0, obj::anim_delay, 0}, {0, obj::anim_script, rom::PLAYER_ANIM_STAND_HELD}}, {}},
      {13,
       {{0, obj::x_vel, 0x4000}, {0, obj::facing, 0}, {0, obj::hidden, 0}, {0, obj::anim_timer, 0},
        {0, obj::anim_delay, 0}, {0, obj::anim_script, rom::PLAYER_ANIM_WALK_IN}},
       {}},
      {14,
       {{B, obj::x_vel, 0x4000}, {B, obj::facing, 0}, {B, obj::anim_timer, 0}, {B, obj::anim_delay, 9},
        {B, obj::anim_script, rom::E934_LEADER_WALK_ANIM}},
       {0x024D}},
      {15, {{0, obj::x_vel, 0}, {0, obj::anim_timer, 0}, {0, obj::anim_script, rom::PLAYER_ANIM_STAND_HELD}}, {}},
      {16, {{B, obj::x_vel, 0}, {B, obj::anim_timer, 0}, {B, obj::anim_script, rom::E934_LEADER_STOP_ANIM}}, {}},
      {17, {{0, obj::x_vel, 0x4000}, {0, obj::anim_timer, 0}, {0, obj::anim_script, rom::PLAYER_ANIM_WALK_IN}}, {}},
      {18,
       {{0, obj::x_vel, 0x8000}, {0, obj::anim_timer, 0}, {0, obj::anim_delay, 4},
        {0, obj::anim_script, rom::PLAYER_ANIM_WALK_IN}},
       {0x024D}},
      {19,
       {{B, obj::facing, 1}, {B, obj::anim_timer, 0}, {B, obj::anim_delay, 0},
        {B, obj::anim_script, rom::E934_LEADER_TURN_ANIM}, {B, obj::x_vel, 0x20000}, {0, obj::anim_timer, 0},
        {0, obj::anim_delay, 0}, {0, obj::anim_script, rom::PLAYER_ANIM_STAND_HELD}},
       {}},
      {20,
       {{B, obj::anim_script, rom::E934_LEADER_HOP_ANIM}, {B, obj::anim_delay, 0}, {B, obj::x_vel, 0x800},
        {B, obj::y_vel, 0x10000}, {0, obj::x_vel, 0}, {0, obj::anim_timer, 0}, {0, obj::anim_delay, 9},
        {0, obj::anim_script, rom::PLAYER_ANIM_POSE}},
       {0x025D}},
      {21,
       {{B, obj::anim_script, rom::E934_LEADER_HOP_ANIM}, {B, obj::x_vel, 0x6000}, {B, obj::y_vel, 0xFFF88000}},
       {0x004C}},
      {22,
       {{B, obj::anim_script, rom::E934_LEADER_FALL_ANIM}, {B, obj::priority, 0}, {0, obj::x_vel, 0x18000},
        {0, obj::anim_delay, 0}, {0, obj::anim_script, rom::PLAYER_ANIM_WALK_IN}},
       {}},
      {24,
       {{0, obj::anim_timer, 0}, {0, obj::anim_delay, 1}, {0, obj::anim_script, rom::PLAYER_ANIM_SLOW_DOWN}},
       {}},
      {26,
       {{0, obj::anim_delay, 0}, {0, obj::anim_script, rom::PLAYER_ANIM_BRACE}, {0, obj::x_vel, 0xFFFFC000}},
       {0x0288}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    services().sounds.clear();
    // Slot 0 is typed as the player and B as a companion, both seeded with values no transition
    // writes.
    for (int n : {0, B})
      SlotBuilder(n).type(n ? 87 : 1).vel(0x30000, 0x30000).facing(7).field(obj::hidden, 7).field(obj::priority, 7)
          .field(obj::anim_timer, 9).field(obj::anim_delay, 9).field(obj::anim_script, 0x123456);
    // Slot A is freed.
    ram_w16(slot::address(A), 0);
    // Frame counter 1 keeps sounds that are tied to multiples of 16 or 32 frames out of the list.
    ram_w16(ram::frame_counter, 1);
    actor(c.state, 0);
    frame();
    // ASSERT ends the row if the state did not advance, since the writes would then mean nothing.
    ASSERT_EQ(get(obj::state), c.state + 1u);
    for (const Write& w : c.writes) EXPECT_EQ(get(w.field, w.slot), w.value) << w.slot << " +" << w.field.offset;
    EXPECT_EQ(services().sounds, c.sounds);
  }
}

TEST_F(LongSceneTest, OrbitPlacesACompanionAroundTheLeaderThroughTheCopyBehindIt) {
  // Every angle reads the wave value 0x80.
  services().wave = [](uint8_t) { return static_cast<uint8_t>(0x80); };  // -128: 32 pixels left
  // The angle gains 4 a frame and wraps as a byte, 252 going to 0. New angles 0 and 64 put A
  // behind: hidden, facing 0, with the copy in slot 14 shown at its x. New angles 128 and 204 put
  // it in front: shown, facing 1, with the copy hidden and freed.
  struct Case {
    uint16_t angle;
    uint16_t new_angle;
    bool behind;  // shown through slot 14
  } cases[] = {{124, 128, false}, {252, 0, true}, {60, 64, true}, {200, 204, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // A's own x and facing are seeded only to be overwritten.
    SlotBuilder(A).type(87).x_fx(0x00500000).field(e934::orbit_angle, c.angle).facing(9);
    // B's fraction 0x1234 is carried into A's x, which shows A's x is B's whole long less 32
    // pixels.
    SlotBuilder(B).type(87).x_fx(0x01001234);
    SlotBuilder(COPY).type(0).field(obj::hidden, 9);
    // Countdown 5 keeps the orbit's end out of these frames.
    actor(2, 5);
    frame();
    EXPECT_EQ(get(e934::orbit_angle, A), c.new_angle);
    EXPECT_EQ(get(obj::x, A), 0x00E01234u) << "B's x less 32 pixels";
    EXPECT_EQ(get(obj::facing, A), c.behind ? 0u : 1u);
    EXPECT_EQ(get(obj::hidden, A), c.behind ? 1u : 0u);
    EXPECT_EQ(get(obj::hidden, COPY), c.behind ? 0u : 1u);
    EXPECT_EQ(get(obj::type, COPY), c.behind ? 87u : 0u);
    if (c.behind) {
      EXPECT_EQ(get(obj::x, COPY), 0x00E01234u);
    }
  }
  // The orbit's end: A keeps up with B and the copy is freed.
  SlotBuilder(B, SlotBuilder::keep).vel(0x10000, 0);
  actor(2, 0);
  frame();
  EXPECT_EQ(get(obj::x_vel, A), 0x10000u);
  EXPECT_EQ(get(obj::type, COPY), 0u);
  EXPECT_EQ(get(obj::hidden, A), 0u);
}

TEST_F(LongSceneTest, FollowPullsTheCompanionTowards36PixelsLeftOfTheLeader) {
  // The target is B's x less 36, here 164. A at or left of it gains +0x4000, and right of it loses
  // 0x4000. A faces 1 up to B's own x of 200 and 0 past it.
  struct Case {
    int32_t a_x, b_x;
    uint32_t facing;
    int32_t dv;
  } cases[] = {
      {100, 200, 1, 0x4000}, {164, 200, 1, 0x4000}, {165, 200, 1, -0x4000},
      {200, 200, 1, -0x4000}, {201, 200, 0, -0x4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a_x);
    SlotBuilder(A).type(87).x(c.a_x).vel(0x1000, 0);
    SlotBuilder(B).type(87).x(c.b_x);
    actor(5, 9);
    frame();
    EXPECT_EQ(get(obj::facing, A), c.facing);
    EXPECT_EQ(sget(obj::x_vel, A), 0x1000 + c.dv);
  }
}

TEST_F(LongSceneTest, LeaderBrakesToAStopAndTakesItsStandingAnimationOnce) {
  // The leader loses 0x700 a frame: 0x800 becomes 0x100, and 0x700 lands on 0 keeping its
  // animation. 0x500, which would pass zero, is clamped to 0 and takes the stop animation with its
  // timer reset. A leader already at 0 keeps its animation.
  struct Case {
    uint32_t vel, after;
    bool stops;
  } cases[] = {{0x800, 0x100, false}, {0x700, 0, false}, {0x500, 0, true}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vel);
    SlotBuilder(B).type(87).vel(c.vel, 0).field(obj::anim_script, 0x123456).field(obj::anim_timer, 3);
    actor(4, 9);
    frame();
    EXPECT_EQ(get(obj::x_vel, B), c.after);
    EXPECT_EQ(get(obj::anim_script, B), c.stops ? rom::E934_LEADER_STOP_ANIM : 0x123456u);
    EXPECT_EQ(get(obj::anim_timer, B), c.stops ? 0u : 3u);
  }
}

TEST_F(LongSceneTest, PuffEvery32FramesWhileTheLeaderFacesLeft) {
  // A puff is made only with facing 1 on frames that are multiples of 32, 0 included.
  struct Case {
    uint8_t facing;
    uint16_t frame;
    bool puff;
  } cases[] = {{1, 64, true}, {1, 65, false}, {0, 64, false}, {1, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    services().sounds.clear();
    // Slot 49 is freed for the puff.
    ram_w16(slot::address(49), 0);
    SlotBuilder(B).type(87).x(100).y(50).facing(c.facing);
    ram_w16(ram::frame_counter, c.frame);
    actor(3, 9);
    frame();
    EXPECT_EQ(get(obj::type, 49), c.puff ? 88u : 0u);
    EXPECT_EQ(services().sounds, c.puff ? std::vector<uint16_t>{0x0056} : std::vector<uint16_t>{});
    if (!c.puff) continue;
    // 79 is the leader's x 100 less 21, and 24 is its y 50 less 26.
    EXPECT_EQ(ram16(slot_field(49, obj::x)), 79u);
    EXPECT_EQ(ram16(slot_field(49, obj::y)), 24u);
    EXPECT_EQ(get(obj::anim_script, 49), rom::E934_PUFF_ANIM);
    EXPECT_EQ(get(obj::timer, 49), 16u);
    EXPECT_EQ(ram16(slot::address(49) + 38), 5u);
  }
}

TEST_F(LongSceneTest, CompanionJumpsFromItsFloorWithATypeEightyEight) {
  // A's y carries a fraction so floor_y is seen to hold the whole long.
  SlotBuilder(A).type(87).x(40).y_fx(0x00901234);
  actor(7, 0);
  frame();
  // In 16.16 these are -1.8125 across and -5.5 up.
  EXPECT_EQ(get(obj::x_vel, A), 0xFFFE3000u);
  EXPECT_EQ(get(obj::y_vel, A), 0xFFFA8000u);
  EXPECT_EQ(get(obj::anim_script, A), rom::E934_JUMP_ANIM);
  EXPECT_EQ(get(e934::floor_y, A), 0x00901234u);
  EXPECT_EQ(get(obj::type, 48), 88u);
  EXPECT_EQ(ram16(slot_field(48, obj::x)), 40u);
  // The jump puff sits 9 pixels above A's y of 144, at A's x.
  EXPECT_EQ(ram16(slot_field(48, obj::y)), 144u - 9);
  EXPECT_EQ(get(obj::anim_script, 48), rom::E934_JUMP_PUFF_ANIM);
  EXPECT_EQ(get(obj::timer, 48), 10u);
  EXPECT_EQ(ram16(slot::address(48) + 38), 5u);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x044E});
}

// Gravity 0.1875, the bounce off the floor losing 1.25, and the free below
// x -24 whatever holds slot 10.
TEST_F(LongSceneTest, BounceAndTheEdgeOfTheScreen) {
  // In the first row A falls at 0x4D000 and gravity 0x3000 makes 0x50000. Below the floor, A is
  // put back on 0x00A00000 and sent up at -(0x50000 - 0x14000) = 0xFFFC4000. On or above the floor
  // only gravity is added. At x -25 the slot is freed, type and x cleared, even if it was already
  // free. A free slot at x 10 gets no gravity.
  struct Case {
    uint16_t type;
    int16_t x;
    uint32_t y, y_vel;
    uint32_t want_y, want_vel;
    bool sound, freed;
  } cases[] = {
      {87, 0, 0x00A08000, 0x50000 - 0x3000, 0x00A00000, 0xFFFC4000, true, false},
      {87, 0, 0x00A00000, 0x10000, 0x00A00000, 0x13000, false, false},  // on the floor: no bounce
      {87, 0, 0x00900000, 0x10000, 0x00900000, 0x13000, false, false},
      {87, -24, 0x00900000, 0, 0x00900000, 0x3000, false, false},
      {87, -25, 0x00900000, 0, 0, 0, false, true},
      {0, -25, 0x00B00000, 0x10000, 0, 0, false, true},  // a free slot is cleared again
      {0, 10, 0x00B00000, 0x10000, 0x00B00000, 0x10000, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << " " << c.x << " " << std::hex << c.y);
    services().sounds.clear();
    // floor_y is 160.0 in every row.
    SlotBuilder(A).type(c.type).x(c.x).y_fx(c.y).vel(0, c.y_vel).field(e934::floor_y, 0x00A00000);
    // Countdown 9 keeps the state's end away.
    actor(8, 9);
    frame();
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x021D} : std::vector<uint16_t>{});
    if (c.freed) {
      EXPECT_EQ(get(obj::type, A), 0u);
      EXPECT_EQ(get(obj::x, A), 0u);
      continue;
    }
    EXPECT_EQ(get(obj::y, A), c.want_y);
    EXPECT_EQ(get(obj::y_vel, A), c.want_vel);
  }
}

TEST_F(LongSceneTest, PlayerBrakingStopsAtZero) {
  // Speeds never fall below zero. In state 10, 0x5000 gives 0x1000 and 0x3000 gives 0. In state
  // 20, 0x1800 gives 0x800. The other rows reach 0.
  struct Case {
    uint16_t state;
    uint32_t vel, after;
  } cases[] = {{10, 0x3000, 0}, {10, 0x5000, 0x1000}, {11, 0x4000, 0}, {20, 0x1800, 0x800},
               {24, 0x3000, 0},  {25, 0x3000, 0},      {25, 0x2000, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    SlotBuilder(0).type(1).vel(c.vel, 0);
    // Slot A is emptied and the frame set to 1 before each row.
    ram_w16(slot::address(A), 0);
    ram_w16(ram::frame_counter, 1);
    actor(c.state, 9);
    frame();
    EXPECT_EQ(get(obj::x_vel, 0), c.after);
  }
}

TEST_F(LongSceneTest, StoppingPlayerSoundsEvery16Frames) {
  // Frames 0, 16 and 32 make the sound, while 1, 15 and 33 do not.
  for (uint16_t f : {0, 1, 15, 16, 32, 33}) {
    SCOPED_TRACE(f);
    services().sounds.clear();
    SlotBuilder(0).type(1);
    ram_w16(ram::frame_counter, f);
    actor(25, 9);
    frame();
    EXPECT_EQ(services().sounds, f % 16 == 0 ? std::vector<uint16_t>{0x000D} : std::vector<uint16_t>{});
  }
}

TEST_F(LongSceneTest, LeaderLeavesThroughTheBottom) {
  // The leader is freed once its y passes 0x01100000, even by a fraction. A free slot far lower is
  // left alone.
  struct Case {
    uint16_t type;
    uint32_t y;
    bool freed;
  } cases[] = {{87, 0x01100000, false}, {87, 0x01100001, true}, {0, 0x02000000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.y);
    SlotBuilder(B).type(c.type).y_fx(c.y).vel(0, 0x4800);
    actor(23, 9);
    frame();
    // The slot's own motion is left to the object manager: y stays.
    EXPECT_EQ(get(obj::type, B), c.freed ? 0u : c.type);
    if (c.type && !c.freed) {
      // The y speed grows by 0x4800 from its seeded 0x4800.
      EXPECT_EQ(get(obj::y_vel, B), 0x9000u);
    }
    if (!c.type) {
      EXPECT_EQ(get(obj::y_vel, B), 0x4800u) << "a free slot is not driven";
    }
    // The countdown falls from 9 to 8 in every row.
    EXPECT_EQ(get(obj::timer), 8u);
  }
}
}  // namespace VXM_TEST_FILE
}  // namespace
