// The thrower's handler (defeat, guarded frames, state then boomerang step),
// the creation of the pair and the entry swoop down to the follow state.

#include "thrower_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Runs the thrower's handler over whole frames rather than single routines. Most tests build the
// pair with pair(); the swoop test starts from the creation routine.
class ThrowerHandlerTest : public ThrowerTest {
 protected:
  void SetUp() override {
    ThrowerTest::SetUp();
    install();
  }
  HandlerRun run(int frames = 1) { return handler(at::actor_thrower_029eee, THROWER, frames); }
  // A guarded frame writes 64 to the word 54 bytes past this cursor. The tests seed 0x1234 there
  // to see whether that write happened.
  static constexpr uint32_t CURSOR = ram::sprite_table_buffer + 8 * 10;  // the runner's sprite cursor
};

// Only hp below 0 together with a state below 11 leads to defeat: state 11 at -1 does not, and
// neither does hp 0. The defeat itself writes state 11, so it cannot start again from there.
TEST_F(ThrowerHandlerTest, DefeatOnlyWithNegativeHitPointsBelowStateEleven) {
  struct Case {
    uint16_t state;
    int16_t hp;
    bool defeated;
  };
  const Case cases[] = {
      {IDLE, -1, true}, {IDLE0, -200, true}, {DEFEATED, -1, false}, {IDLE, 0, false}, {IDLE, 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " hp " << c.hp);
    pair(c.state, 200, 100);
    // The odd velocity shows whether the defeat overwrote it.
    SlotBuilder(THROWER, SlotBuilder::keep).hp(c.hp).vel(0x11111, 0x22222);
    services().direction = [](int32_t, int32_t) -> uint8_t { return 32; };  // straight left
    clear_calls();
    run();
    if (!c.defeated) {
      EXPECT_EQ(slot_get(THROWER, obj::state), c.state);
      EXPECT_EQ(slot_get(THROWER, obj::x_vel), 0x11111u);
      EXPECT_EQ(slot_get(THROWER, obj::flags), 0xD1u);
      EXPECT_EQ(slot_get(BOOMERANG, obj::box_w), 5u);
      EXPECT_EQ(calls_to(at::math_direction), 0);
      continue;
    }
    EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(DEFEATED));
    EXPECT_EQ(slot_get(THROWER, flying_thrower::defeat_mark), 128u);
    // Aimed from the thrower at (144, 128); cos x 128 = -32640 ($FFFF8080)
    // rotated left by one: bit 31 comes back in at bit 0.
    expect_aimed(144, 128, 200, 100);
    // The defeat passes 128 in the low byte of D5 to the velocity-from-direction routine.
    EXPECT_EQ(last_call_to(at::math_velocity_from_direction)->cpu.d[5] & 0xFF, 128u);
    EXPECT_EQ(slot_get(THROWER, obj::x_vel), 0xFFFF0101u);
    EXPECT_EQ(slot_get(THROWER, obj::y_vel), 0u);
    EXPECT_EQ(slot_get(THROWER, obj::flags), 0xC1u) << "no longer hurts the player";
    // The defeat clears bit 0x10 in both flags words (0xD1 becomes 0xC1, 0x11 becomes 0x01) and
    // widens the boomerang's box from 5 to 24.
    EXPECT_EQ(slot_get(BOOMERANG, obj::flags), 0x01u);
    EXPECT_EQ(slot_get(BOOMERANG, obj::box_w), 24u);
  }
}

// Frames 557 and 492 are guarded; 558 and 0 are not. A guarded frame zeroes the pending damage and
// writes 64 at the cursor even when there is no damage. It plays 0x0202 only if there was damage
// to drop.
TEST_F(ThrowerHandlerTest, GuardedFramesDropPendingDamageAndWriteThroughTheSpriteCursor) {
  struct Case {
    uint16_t frame;
    int16_t damage;
    bool guarded;
    bool sound;
  };
  const Case cases[] = {
      {557, -4, true, true}, {492, -1, true, true}, {557, 0, true, false}, {558, -4, false, false}, {0, -4, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " damage " << c.damage);
    pair(IDLE, 200, 100);
    SlotBuilder(THROWER, SlotBuilder::keep).frame(c.frame).field(obj::damage, static_cast<uint16_t>(c.damage));
    ram_w16(CURSOR + 54, 0x1234);
    services().sounds.clear();
    run();
    EXPECT_EQ(slot_get_signed(THROWER, obj::damage), c.guarded ? 0 : c.damage);
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x0202} : std::vector<uint16_t>{});
    EXPECT_EQ(ram16(CURSOR + 54), c.guarded ? 64u : 0x1234u);
    EXPECT_EQ(slot_get(BOOMERANG, obj::box_w), 5u);
  }
}

// When the defeat and a guarded frame meet, the 64 meant for the cursor lands in the boomerang's
// box_w over the defeat's 24, and the cursor word keeps 0x1234. The damage is still dropped, and
// hp stays at -3.
TEST_F(ThrowerHandlerTest, DefeatInAGuardedFrameWidensTheBoomerangInstead) {
  pair(IDLE, 200, 100);
  SlotBuilder(THROWER, SlotBuilder::keep).hp(-3).frame(492).field(obj::damage, 0xFFF0);
  ram_w16(CURSOR + 54, 0x1234);
  run();
  EXPECT_EQ(slot_get(BOOMERANG, obj::box_w), 64u) << "A2 is the boomerang in the defeat frame";
  EXPECT_EQ(ram16(CURSOR + 54), 0x1234u);
  EXPECT_EQ(slot_get(THROWER, obj::damage), 0u);
  EXPECT_EQ(slot_get_signed(THROWER, obj::hp), -3);
}

// The entry on the last word of the defeat's load of A2 adds D0 into D4 in
// decimal with X, then makes the defeat's last three writes and goes on as
// the guard test; the data word after the state table is a line-F stop.
TEST_F(ThrowerHandlerTest, EntriesOnTheDefeatsOperandAndOnTheStateData) {
  // D0 plus D4 plus X is added in BCD: 0x58 + 0x27 + 1 = 0x86, while 0x65 + 0x47 = 112 leaves 0x12
  // and sets X. SR 0x2710 sets the X bit (0x10) and 0x2700 clears it; only the low byte of D4
  // changes.
  struct Case { uint8_t d0, d4; bool x; uint8_t sum; } cases[] = {
      {0x58, 0x27, true, 0x86},
      {0x65, 0x47, false, 0x12},  // 112: the hundred goes to X
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << int(c.d0) << "+" << int(c.d4));
    pair(IDLE, 200, 100);
    // Frame 558 is not guarded, so the guard test that follows leaves the -4 damage in place.
    SlotBuilder(THROWER, SlotBuilder::keep).frame(558).field(obj::damage, 0xFFFC);
    cpu().d[0] = 0x11111100u | c.d0;
    cpu().d[4] = 0x44444400u | c.d4;
    cpu().sr = c.x ? 0x2710 : 0x2700;
    clear_calls();
    run_on_pair(at::actor_thrower_mid_entry_029f38);
    EXPECT_EQ(cpu().d[4], 0x44444400u | c.sum);
    EXPECT_EQ(slot_get(THROWER, obj::flags), 0xC1u);
    EXPECT_EQ(slot_get(BOOMERANG, obj::flags), 0x01u);
    EXPECT_EQ(slot_get(BOOMERANG, obj::box_w), 24u);
    EXPECT_EQ(slot_get_signed(THROWER, obj::damage), -4) << "not a guarded frame: the damage stays";
    // This path does not include the defeat's state write, so the state stays IDLE.
    EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(IDLE));
  }
  // Running the data word at $02A048 must fail with this illegal-instruction message.
  ASSERT_TRUE(fails_once_with([&] { run_on_pair(at::actor_data_trap_02a048); }, "illegal instruction $FFFD at $02A048"));
}

TEST_F(ThrowerHandlerTest, TheStateRunsBeforeTheBoomerangStepOfTheSameFrame) {
  // The throw advances both; the boomerang's new step (ready) runs at once.
  pair(THROW, 200, 100);
  // run() is a single handler frame, so finding LAUNCH here shows that READY ran in the same frame
  // as the throw.
  run();
  EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(IDLE));
  EXPECT_EQ(slot_get(BOOMERANG, obj::state), static_cast<uint32_t>(LAUNCH));
  EXPECT_EQ(slot_get(BOOMERANG, obj::substate), 48u);
  EXPECT_EQ(slot_get(BOOMERANG, obj::anim_script), rom::BOOMERANG_ANIM_THROWN);
}

// The handler sets the boomerang's whole-pixel x and y to the thrower's x + 16 and y - 8 (216 and
// 92) but keeps its own fractions, 0x1234 and 0x0F00. It then adds the thrower's velocity, 0x18000
// and -0x8000.
TEST_F(ThrowerHandlerTest, TheAttachedBoomerangRidesAtTheHandOneFrameAhead) {
  pair(IDLE, 200, 100);
  SlotBuilder(THROWER, SlotBuilder::keep).vel(0x18000, -0x8000);
  SlotBuilder(BOOMERANG, SlotBuilder::keep).x_fx(0x00051234).y_fx(0x00060F00);
  run();
  EXPECT_EQ(slot_get(BOOMERANG, obj::x), ((216u << 16) | 0x1234u) + 0x18000u);
  EXPECT_EQ(slot_get(BOOMERANG, obj::y), ((92u << 16) | 0x0F00u) - 0x8000u);
}

// The slots are cleared thrower first, then boomerang, and A2 ends on the boomerang. The leftovers
// set below (types 50 and 60, hp -5, follow_count 99, velocity 0x30000, target_x 77) would show in
// the checks if creation skipped a field.
TEST_F(ThrowerHandlerTest, CreationReplacesBothSlots) {
  // Whatever held the slots before is gone: the pair starts over.
  SlotBuilder(THROWER).type(50).state(7).hp(-5).field(flying_thrower::follow_count, 99).flags(0x02);
  SlotBuilder(BOOMERANG).type(60).state(4).vel(0x30000, 0x30000).field(boomerang::target_x, 77);
  call(at::actor_thrower_create_02a2b8);
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(THROWER), slot::address(BOOMERANG)}));
  EXPECT_EQ(tr_a(2) & 0xFFFFFF, slot::address(BOOMERANG));
  EXPECT_EQ(ram16(ram::scaled_hit_points), 320u);

  struct Want {
    int slot;
    SlotField field;
    uint32_t value;
  };
  const Want want[] = {
      {THROWER, obj::type, 217},         {THROWER, obj::state, 1},          {THROWER, obj::substate, 48},
      {THROWER, obj::x, 400u << 16},     {THROWER, obj::y, 0},              {THROWER, obj::x_vel, 0},
      {THROWER, obj::anim_script, rom::THROWER_ANIM_HOVER},                 {THROWER, obj::flags, 0xD1},
      {THROWER, obj::box_w, 24},         {THROWER, obj::box_h, 24},         {THROWER, obj::contact_damage, 16},
      {THROWER, obj::hp, 320},           {THROWER, obj::damage, 0},         {THROWER, flying_thrower::follow_count, 0},
      {BOOMERANG, obj::type, 213},       {BOOMERANG, obj::state, 0},        {BOOMERANG, obj::priority, 0xFF},
      {BOOMERANG, obj::anim_script, rom::BOOMERANG_ANIM_HELD},              {BOOMERANG, obj::flags, 0x11},
      {BOOMERANG, obj::box_w, 5},        {BOOMERANG, obj::box_h, 8},        {BOOMERANG, obj::contact_damage, 12},
      {BOOMERANG, obj::x_vel, 0},        {BOOMERANG, boomerang::target_x, 0},
  };
  // Prints the slot and field offset so a failing row can be found.
  for (const Want& w : want)
    EXPECT_EQ(slot_get(w.slot, w.field), w.value) << "slot " << w.slot << " +" << int(w.field.offset);
}

// Creation leaves substate 48, and the swoop lowers it by one a frame. After 47 frames it is 1, x
// is still 400 and nothing has been aimed. The 48th frame aims, sets the velocity and moves to
// WAIT with substate 8.
TEST_F(ThrowerHandlerTest, SwoopAimsOnThe48thFrameThenWaitsEightAndForTheHeight) {
  call(at::actor_thrower_create_02a2b8);
  services().direction = [](int32_t, int32_t) -> uint8_t { return 32; };
  run(47);
  EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(SWOOP));
  EXPECT_EQ(slot_get(THROWER, obj::substate), 1u);
  EXPECT_EQ(slot_x(THROWER), 400);
  EXPECT_EQ(calls_to(at::math_direction), 0);

  run();
  expect_aimed(64, 144, 400, 0);
  // A shift by 3, not a rotation: -32640 x 8 with zeros coming in.
  EXPECT_EQ(slot_get(THROWER, obj::x_vel), 0xFFFC0400u);
  EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(WAIT));
  EXPECT_EQ(slot_get(THROWER, obj::substate), 8u);

  // Zeroed so that the swoop's velocity does not move the thrower during the wait frames or shift
  // the y values set below.
  SlotBuilder(THROWER, SlotBuilder::keep).vel(0, 0);
  run(7);
  EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(WAIT));
  run();
  EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(WAIT_LOW));

  for (int y : {-5, 143}) {
    SlotBuilder(THROWER, SlotBuilder::keep).y(y);
    run();
    EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(WAIT_LOW)) << y;
  }
  SlotBuilder(THROWER, SlotBuilder::keep).y(144);
  run();
  EXPECT_EQ(slot_get(THROWER, obj::state), static_cast<uint32_t>(BRAKE));
}

// At x 300, -4 gains 0x2000 and y_vel 0x00020000 loses 0x800, giving 0x0001F800. At x 256 the
// thrower still brakes, and an x_vel with whole word 5 gets no curve at all. Below 256 it enters
// FOLLOW with x_vel set to the raw value 1, y_vel 0, follow_count 0 and the fly script from frame
// 0.
TEST_F(ThrowerHandlerTest, BrakeCurvesUntilLeftOf256ThenHandsOverToFollowing) {
  struct Case {
    int32_t x;
    uint32_t x_vel, y_vel;
    uint16_t state;
    uint32_t want_x_vel, want_y_vel;
  };
  const Case cases[] = {
      {300, 0xFFFC0000, 0x00020000, BRAKE, 0xFFFC2000, 0x0001F800},
      {256, 0x00040000, 0, BRAKE, 0x00042000, 0xFFFFF800},
      {256, 0x0005F000, 0x1000, BRAKE, 0x0005F000, 0x1000},  // whole-pixel word 5: no curve
      {255, 0xFFFC0000, 0x00020000, FOLLOW, 1, 0},
      {-20, 0x00050000, 0, FOLLOW, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    pair(BRAKE, c.x, 150);
    SlotBuilder(THROWER, SlotBuilder::keep)
        .vel(static_cast<int32_t>(c.x_vel), static_cast<int32_t>(c.y_vel))
        .field(flying_thrower::follow_count, 70)
        .anim_script(rom::THROWER_ANIM_HOVER)
        .field(obj::anim_timer, 3);
    // The brake routine is called alone, so the handler's other steps do not change the velocities
    // being checked.
    call_on(at::actor_thrower_brake_02a40a, THROWER);
    EXPECT_EQ(slot_get(THROWER, obj::state), c.state);
    EXPECT_EQ(slot_get(THROWER, obj::x_vel), c.want_x_vel);
    EXPECT_EQ(slot_get(THROWER, obj::y_vel), c.want_y_vel);
    const bool left = c.state == FOLLOW;
    EXPECT_EQ(slot_get(THROWER, flying_thrower::follow_count), left ? 0u : 70u);
    EXPECT_EQ(slot_get(THROWER, obj::anim_script), left ? rom::THROWER_ANIM_FLY : rom::THROWER_ANIM_HOVER);
    EXPECT_EQ(slot_get(THROWER, obj::anim_timer), left ? 0u : 3u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
