// The thrower's follow state with its steering, the push-backs at the right
// limit and the charge, and the fly-out, fly-back and volley states with
// their shots.
#include "thrower_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Starts the thrower in FOLLOW at (250, 100) with the player at (100, 100). That is 150 px to its
// left and level, a distance at which the steering leaves a still thrower still.
class ThrowerFlightTest : public ThrowerTest {
 protected:
  void SetUp() override {
    ThrowerTest::SetUp();
    install();
    pair(FOLLOW, 250, 100);
    SlotBuilder(slot::PLAYER).pos(100, 100);
  }
  // Calls one routine on the thrower without the handler and without loading A2, so only that
  // routine's effect is seen.
  void run(uint32_t entry) { call_on(entry, THROWER); }
  // Velocities are 32-bit words whose high half is the whole-pixel part: 0x00010000 is 1 px per
  // frame and 0xFFFF8000 is -0.5.
  uint32_t x_vel() const { return slot_get(THROWER, obj::x_vel); }
  uint32_t y_vel() const { return slot_get(THROWER, obj::y_vel); }
};

// Trace of the first rows, with distance = 300 - player_x. At 124 the distance is 176, so 0 drops
// by 0x1000 to 0xFFFFF000. 0xFFFB8000 has whole word -5, not -4, so it keeps dropping to
// 0xFFFB7000: the stop is an equality test, not a cap. Easing adds 0x2000 to -1 but takes 0x1000
// from +1, and 0x0000F000 (whole word 0) is left alone.
TEST_F(ThrowerFlightTest, HorizontalSteeringByThePlayersDistance) {
  struct Case {
    int32_t player_x;  // the thrower is at x 300
    uint32_t x_vel, want;
  };
  const Case cases[] = {
      // 176 px or more to the left: speed up leftward by 1/16 until the whole word is -4.
      {124, 0x00000000, 0xFFFFF000}, {0, 0xFFFC0000, 0xFFFC0000}, {0, 0xFFFB8000, 0xFFFB7000},
      // 128-175 px to the left: ease toward 0.
      {125, 0xFFFF0000, 0xFFFF2000}, {172, 0x00010000, 0x0000F000}, {150, 0x0000F000, 0x0000F000},
      // Nearer than 128, or to the right: push right by 1/2 until the whole word is 4.
      {173, 0x00000000, 0x00008000}, {400, 0x00038000, 0x00040000}, {400, 0x00040000, 0x00040000},
      {300, 0xFFFB8000, 0xFFFC0000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player_x << " " << std::hex << c.x_vel);
    SlotBuilder(slot::PLAYER).pos(c.player_x, 100);
    // keep leaves the rest of the slot as SetUp built it, so only x and the velocities differ
    // between rows.
    SlotBuilder(THROWER, SlotBuilder::keep).x(300).vel(static_cast<int32_t>(c.x_vel), 0);
    run(at::actor_thrower_follow_x_02a4d6);
    EXPECT_EQ(x_vel(), c.want);
    EXPECT_EQ(y_vel(), 0u) << "level with the player";
  }
}

// At y 99, 0xFFFFC000 has whole word -1 and gains 0x4000, landing exactly on 0. Below, 0xFFFD8000
// has whole word -3 and stays, while 0xFFFC8000 (whole word -4) keeps dropping to 0xFFFC7000.
TEST_F(ThrowerFlightTest, VerticalSteeringByThePlayersHeight) {
  struct Case {
    int32_t y;  // the player is at y 100
    uint32_t y_vel, want;
  };
  const Case cases[] = {
      // Level, or 1 px above: damped toward 0 by 1/4; a whole word of 0 is left.
      {100, 0xFFFF0000, 0xFFFF4000}, {99, 0x00010000, 0x0000C000}, {100, 0x0000C000, 0x0000C000},
      {99, 0xFFFFC000, 0x00000000},
      // 2 px or more above: down by 1/16 until the whole word is 2.
      {98, 0x00000000, 0x00001000}, {10, 0x00020000, 0x00020000},
      // Below: up by 1/16 until the whole word is -3.
      {101, 0x00000000, 0xFFFFF000}, {180, 0xFFFD0000, 0xFFFD0000}, {180, 0xFFFD8000, 0xFFFD8000}, {180, 0xFFFC8000, 0xFFFC7000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << " " << std::hex << c.y_vel);
    // Only the thrower's y changes; the player stays at y 100 from SetUp.
    SlotBuilder(THROWER, SlotBuilder::keep).y(c.y).vel(0, static_cast<int32_t>(c.y_vel));
    run(at::actor_thrower_follow_y_02a532);
    EXPECT_EQ(y_vel(), c.want);
  }
}

// The right limit lies between x 304 and 305. The first push past it sets x_vel to -1 px and
// counts one. The second clears the count, stops the thrower, sets charging and switches to the
// hover script from its first frame.
TEST_F(ThrowerFlightTest, TwoPushesAtTheRightLimitStartACharge) {
  SlotBuilder(THROWER, SlotBuilder::keep).x(304).x_vel(0x8000);
  run(at::actor_thrower_right_edge_02a586);
  EXPECT_EQ(x_vel(), 0x8000u) << "x 304 is inside";

  // The fly script and a nonzero timer are set first, so the switch to hover and the timer reset
  // can be seen.
  SlotBuilder(THROWER, SlotBuilder::keep).x(305).anim_script(rom::THROWER_ANIM_FLY).field(obj::anim_timer, 2);
  run(at::actor_thrower_right_edge_02a586);
  EXPECT_EQ(x_vel(), 0xFFFF0000u);
  EXPECT_EQ(slot_get(THROWER, flying_thrower::edge_pushes), 1u);
  EXPECT_EQ(slot_get(THROWER, flying_thrower::charging), 0u);

  run(at::actor_thrower_right_edge_02a586);
  EXPECT_EQ(x_vel(), 0u);
  EXPECT_EQ(slot_get(THROWER, flying_thrower::edge_pushes), 0u);
  EXPECT_EQ(slot_get(THROWER, flying_thrower::charging), 1u);
  EXPECT_EQ(slot_get(THROWER, obj::anim_script), rom::THROWER_ANIM_HOVER);
  EXPECT_EQ(slot_get(THROWER, obj::anim_timer), 0u);
}

// While charging, the follow routine skips the steering and the counters. follow_count 40 and
// edge_pushes 1 survive, y_vel 0x00020000 becomes 0, and follow_x is never called.
TEST_F(ThrowerFlightTest, ChargeRunsLeftWithoutCountingAndEndsAtX128) {
  SlotBuilder(THROWER, SlotBuilder::keep)
      .field(flying_thrower::charging, 1)
      .field(flying_thrower::follow_count, 40)
      .field(flying_thrower::edge_pushes, 1)
      .vel(static_cast<int32_t>(0xFFFB8000), 0x00020000);
  // At x 129 the thrower is still charging; the charge ends only when x reaches 128.
  for (int32_t x : {300, 129}) {
    SlotBuilder(THROWER, SlotBuilder::keep).x(x);
    run(at::actor_thrower_follow_02a44e);
  }
  // 1/2 per frame while the whole word is not -5: -4.5 stays, -4.0 goes on.
  EXPECT_EQ(x_vel(), 0xFFFB8000u);
  SlotBuilder(THROWER, SlotBuilder::keep).x_vel(static_cast<int32_t>(0xFFFC0000));
  run(at::actor_thrower_follow_02a44e);
  EXPECT_EQ(x_vel(), 0xFFFB8000u);
  EXPECT_EQ(y_vel(), 0u);
  EXPECT_EQ(slot_get(THROWER, flying_thrower::follow_count), 40u);
  EXPECT_EQ(slot_get(THROWER, flying_thrower::edge_pushes), 1u);
  EXPECT_EQ(calls_to(at::actor_thrower_follow_x_02a4d6), 0);

  // The timer is seeded with 5 so the fly script's restart at frame 0 can be seen.
  SlotBuilder(THROWER, SlotBuilder::keep).x(128).field(obj::anim_timer, 5);
  run(at::actor_thrower_follow_02a44e);
  EXPECT_EQ(slot_get(THROWER, flying_thrower::charging), 0u);
  EXPECT_EQ(slot_get(THROWER, obj::anim_script), rom::THROWER_ANIM_FLY);
  EXPECT_EQ(slot_get(THROWER, obj::anim_timer), 0u);
  EXPECT_EQ(x_vel(), 0xFFFB8000u) << "the charge's speed is kept";
  EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(FOLLOW));
}

TEST_F(ThrowerFlightTest, FollowPhasesLast143SteeredFramesAndAlternateTheirExits) {
  // The player 150 px to the left and level: the steering leaves a still
  // thrower still, so any change of velocity is the phase end's.
  SlotBuilder(slot::PLAYER).pos(100, 100);
  SlotBuilder(THROWER, SlotBuilder::keep).x(250).vel(0, 0).anim_script(rom::THROWER_ANIM_FLY);
  for (int n = 1; n <= 143; ++n) run(at::actor_thrower_follow_02a44e);
  EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(FOLLOW));
  EXPECT_EQ(slot_get(THROWER, flying_thrower::follow_count), 143u);

  // The velocity is set to odd values so the first exit can be seen to leave it alone.
  SlotBuilder(THROWER, SlotBuilder::keep).vel(0x12345, 0x6789);
  run(at::actor_thrower_follow_02a44e);
  EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(FLY_OUT));
  EXPECT_EQ(slot_get(THROWER, flying_thrower::follow_count), 0u);
  EXPECT_EQ(slot_get(THROWER, flying_thrower::phase_flag), 0xFFFFu);
  EXPECT_EQ(slot_get(THROWER, obj::anim_script), rom::THROWER_ANIM_HOVER);
  EXPECT_EQ(x_vel(), 0x12345u) << "the 144th call only switches state";
  EXPECT_EQ(y_vel(), 0x6789u);

  // Only the state, count and script are reset here. phase_flag keeps the 0xFFFF the first exit
  // wrote, and that picks the other exit: state 9, flag cleared, velocity zeroed and the script
  // unchanged.
  SlotBuilder(THROWER, SlotBuilder::keep).state(FOLLOW).field(flying_thrower::follow_count, 143).anim_script(rom::THROWER_ANIM_FLY);
  run(at::actor_thrower_follow_02a44e);
  EXPECT_EQ(slot_get(THROWER, obj::state), 9u);
  EXPECT_EQ(slot_get(THROWER, flying_thrower::phase_flag), 0u);
  EXPECT_EQ(x_vel(), 0u);
  EXPECT_EQ(y_vel(), 0u);
  EXPECT_EQ(slot_get(THROWER, obj::anim_script), rom::THROWER_ANIM_FLY) << "animation unchanged";
}

// At x 100, x_vel drops by 0x2000 a frame, and -5 (0xFFFB0000) holds only by equality, so -6 keeps
// growing. On y 128-129 y_vel is set to 0. Above that line y_vel gains 0x2000 up to whole word 2;
// below it, y_vel loses 0x2000 down to -2. At x 32 and y 140, -1 gains 0xC000 to 0xFFFF4000 while
// +1 stays. At x 32 or -4 on the line, x_vel is kept and the state becomes FLY_BACK.
TEST_F(ThrowerFlightTest, FlyOutToTheLeftEdgeAtHeight128) {
  struct Case {
    int32_t x, y;
    uint32_t x_vel, y_vel;
    uint32_t want_x_vel, want_y_vel;
    bool next;
  };
  const Case cases[] = {
      {100, 128, 0x00000000, 0x00010000, 0xFFFFE000, 0x00000000, false},  // y 128: vertical stop
      {100, 129, 0xFFFB0000, 0x00010000, 0xFFFB0000, 0x00000000, false},  // y 129 too; -5 is the cap
      {100, 130, 0xFFFA0000, 0x00000000, 0xFFF9E000, 0xFFFFE000, false},  // past a cap: keeps growing
      {100, 60, 0, 0x00010000, 0xFFFFE000, 0x00012000, false},            // above the line: down by 1/8
      {100, 60, 0, 0x00020000, 0xFFFFE000, 0x00020000, false},            // rising capped at 2
      {100, 200, 0, 0xFFFE0000, 0xFFFFE000, 0xFFFE0000, false},           // -2 is the upward cap
      {32, 140, 0xFFFF0000, 0x00001000, 0xFFFF4000, 0xFFFFF000, false},   // at the edge, still moving
      {32, 140, 0x00010000, 0x00001000, 0x00010000, 0xFFFFF000, false},
      {32, 129, 0xFFFF0000, 0x00001000, 0xFFFF0000, 0x00000000, true},    // stopped this frame: moves on
      {-4, 128, 0xFFFB0000, 0x00030000, 0xFFFB0000, 0x00000000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << std::hex << c.x_vel << " " << c.y_vel);
    // The state is rewritten on each row because some rows move it on to FLY_BACK.
    SlotBuilder(THROWER, SlotBuilder::keep)
        .state(FLY_OUT)
        .pos(c.x, c.y)
        .vel(static_cast<int32_t>(c.x_vel), static_cast<int32_t>(c.y_vel));
    run(at::actor_thrower_flyby_out_02a5c4);
    EXPECT_EQ(x_vel(), c.want_x_vel);
    EXPECT_EQ(y_vel(), c.want_y_vel);
    EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(c.next ? FLY_BACK : FLY_OUT));
  }
}

// x_vel gains 0x4000 and holds at whole word 5. At 273, 0x00040000 becomes 0xFFFFE000. Only x of
// exactly 272 stops the thrower and starts the volley, so 271 and 273 both stay in FLY_BACK.
TEST_F(ThrowerFlightTest, FlyBackStopsOnlyAtX272AndStartsTheVolley) {
  struct Case {
    int32_t x;
    uint32_t x_vel, want;
    bool next;
  };
  const Case cases[] = {
      {100, 0x00000000, 0x00004000, false}, {271, 0x00050000, 0x00050000, false},
      {273, 0x00040000, 0xFFFFE000, false}, {272, 0x00048000, 0x00000000, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // In rows that do not stop, volley_timer 7 and the hover script are checked for being
    // unchanged.
    SlotBuilder(THROWER, SlotBuilder::keep)
        .state(FLY_BACK)
        .x(c.x)
        .x_vel(static_cast<int32_t>(c.x_vel))
        .field(flying_thrower::volley_timer, 7)
        .anim_script(rom::THROWER_ANIM_HOVER);
    run(at::actor_thrower_flyby_back_02a640);
    EXPECT_EQ(x_vel(), c.want);
    EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(c.next ? VOLLEY : FLY_BACK));
    EXPECT_EQ(slot_get(THROWER, flying_thrower::volley_timer), c.next ? 128u : 7u);
    EXPECT_EQ(slot_get(THROWER, obj::anim_script), c.next ? rom::THROWER_ANIM_VOLLEY : rom::THROWER_ANIM_HOVER);
  }
}

// Starting from volley_timer 128, a pair fires on frame 1 and on every 16th frame after it, each
// with one 0x0031 sound. After the 128th frame the thrower is back in FOLLOW with follow_count 0
// and the fly script.
TEST_F(ThrowerFlightTest, VolleyFiresEightPairsIn128FramesThenFollowsAgain) {
  SlotBuilder(THROWER, SlotBuilder::keep)
      .state(VOLLEY)
      .pos(272, 100)
      .field(flying_thrower::volley_timer, 128)
      .field(flying_thrower::follow_count, 60);
  std::vector<int> pair_frames;
  // A change in the length of the sound list marks a frame on which a pair was fired.
  for (int f = 1; f <= 128; ++f) {
    size_t before = services().sounds.size();
    run(at::actor_thrower_volley_02a686);
    if (services().sounds.size() != before) pair_frames.push_back(f);
  }
  EXPECT_EQ(pair_frames, (std::vector<int>{1, 17, 33, 49, 65, 81, 97, 113}));
  EXPECT_EQ(services().sounds, std::vector<uint16_t>(8, 0x0031));
  EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(FOLLOW));
  EXPECT_EQ(slot_get(THROWER, flying_thrower::follow_count), 0u);
  EXPECT_EQ(slot_get(THROWER, obj::anim_script), rom::THROWER_ANIM_FLY);

  // Sixteen shots in the lowest free slots of the pool, each pair 40 px apart.
  int shots = 0;
  // Shots carry the boomerang's type, so the pair's own boomerang slot is skipped. From (272, 100)
  // each shot starts 32 px to the left, one of them 16 px below and the other 24 px above.
  for (int n = slot::POOL_FIRST; n <= slot::LAST; ++n) {
    if (slot_get(n, obj::type) != thrower_set::BOOMERANG_TYPE || n == BOOMERANG) continue;
    ++shots;
    SCOPED_TRACE(n);
    EXPECT_EQ(slot_x(n), 240);
    EXPECT_TRUE(slot_y(n) == 116 || slot_y(n) == 76);
  }
  EXPECT_EQ(shots, 16);
}

// Slot 7 is filled with unrelated values so the clear before each shot can be seen. free_slots
// answers 7, then 9. The shots start at (150 - 32, 60 + 16) and (150 - 32, 60 - 24), that is (118,
// 76) and (118, 36).
TEST_F(ThrowerFlightTest, AShotIsAFreshSlotFlyingLeft) {
  SlotBuilder(7).type(99).state(3).hp(40).field(obj::anim_timer, 0x00080009).vel(0, 0x4000);
  services().free_slots = {7, 9};
  SlotBuilder(THROWER, SlotBuilder::keep).pos(150, 60).field(flying_thrower::volley_timer, 32);
  run(at::actor_thrower_fire_pair_02a6aa);
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(7), slot::address(9)}));
  // A2 is left on the second shot's slot.
  EXPECT_EQ(tr_a(2) & 0xFFFFFF, slot::address(9));
  const uint8_t want_bytes[128] = {};
  for (int n : {7, 9}) {
    SCOPED_TRACE(n);
    const uint32_t s = slot::address(n);
    EXPECT_EQ(slot_get(n, obj::type), 213u);
    EXPECT_EQ(slot_get(n, obj::flags), 0x13u);
    EXPECT_EQ(slot_get(n, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(n, obj::frame), 560u);
    EXPECT_EQ(slot_get(n, obj::x_vel), 0xFFFA0000u);
    EXPECT_EQ(slot_get(n, obj::y_vel), 0u);
    EXPECT_EQ(slot_get(n, obj::box_w), 8u);
    EXPECT_EQ(slot_get(n, obj::box_h), 8u);
    EXPECT_EQ(slot_get(n, obj::anim_script), rom::THROWER_SHOT_ANIM);
    EXPECT_EQ(slot_x(n), 118);
    EXPECT_EQ(slot_y(n), n == 7 ? 76 : 36);
    // Every other byte is 0: the type 99 object that was there is gone.
    int other = 0;
    for (uint32_t i = 0; i < 128; ++i) {
      // These offsets are the ones the shot set-up writes, checked through the fields above. Every
      // other byte is compared with the all-zero want_bytes.
      bool named = i < 2 || i == 6 || i == 7 || i == 10 || i == 11 || (i >= 14 && i < 18) || i == 22 || i == 23 ||
                   i == 24 || (i >= 34 && i < 38) || i == 39 || (i >= 54 && i < 58);
      if (!named && ram8(s + i) != want_bytes[i]) ++other;
    }
    EXPECT_EQ(other, 0);
  }
}

// A NO_SLOT answer drops only that shot. The other shot is still built in slot 12, only the slots
// that get filled are cleared, and RAM changes only inside slot 12 and 0xFFFC00-0xFFFFFF.
TEST_F(ThrowerFlightTest, AShotWithoutAFreeSlotIsSkippedAndNothingOutsideTheTableIsWritten) {
  SlotBuilder(THROWER, SlotBuilder::keep).pos(150, 60).field(flying_thrower::volley_timer, 0);
  const std::pair<std::deque<int>, std::vector<int>> cases[] = {
      {{NO_SLOT, 12}, {12}},
      {{12, NO_SLOT}, {12}},
      {{NO_SLOT, NO_SLOT}, {}},
  };
  for (const auto& [answers, filled] : cases) {
    SCOPED_TRACE(filled.size());
    // Rebuilding slot 12 without keep leaves its type 0, so the type check below shows whether
    // this row's call filled it.
    SlotBuilder(12);
    services().free_slots = answers;
    services().sounds.clear();
    services().cleared_slots.clear();
    // Taken just before the call, so only the call's own writes are compared.
    RamSnapshot before = ram_snapshot();
    run(at::actor_thrower_fire_pair_02a6aa);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0031})) << "the pair's sound comes anyway";
    std::vector<uint32_t> cleared;
    for (int n : filled) cleared.push_back(slot::address(n));
    EXPECT_EQ(services().cleared_slots, cleared);
    EXPECT_EQ(slot_get(12, obj::type), filled.empty() ? 0u : 213u);
    // Besides the one slot that may be filled, only the range 0xFFFC00-0xFFFFFF may change.
    EXPECT_TRUE(ram_changes_outside(before, {{slot::address(12), slot::address(12) + 127},
                                             {0xFFFC00, 0xFFFFFF}})
                    .empty());
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
