// The lander-charger: the set-up running into the blink, the blink's and
// the shake's boundary frames, the drop onto the floor line, the wave on y,
// the charge's side and its capped acceleration; destroyed: the throw, the
// strike on the object in $FFC400 with its box tests, and the burst.
#include "ordinary_actors_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Drives the lander-charger's handler one step at a time from hand-built slots and checks the slot
// fields, RAM words and service calls it leaves. lander() writes the actor slot, SlotBuilder with
// keep layers the fields each test needs on top, and step() runs the handler once. Frame-parity
// behaviour, the blink and the burst, is driven by writing ram::frame_counter before each step.
// TARGET is the slot the wreck's strike looks at.
constexpr int TARGET = 8;  // $FFC400
// Address the last test points the state table's state-4 entry at, and stubs.
constexpr uint32_t OTHER_STATE = 0x035A30;

class LanderChargerTest : public OrdinaryActorsTest {
 protected:
  void SetUp() override {
    // The base set-up runs first; the last test runs install() again after patching ROM and adding
    // a stub.
    OrdinaryActorsTest::SetUp();
    install();
  }
  void lander(uint16_t state, uint16_t substate) {
    // Type 200 with flags 0x03; the builders with SlotBuilder::keep that follow leave these fields
    // and change only the ones they name.
    SlotBuilder(ACTOR).type(200).state(state).substate(substate).flags(0x03);
  }
};

TEST_F(LanderChargerTest, SetUpRunsIntoTheBlinkAndTheBlinkLasts81Frames) {
  lander(0, 7);
  // Frame 1 at set-up is odd, so hidden is 1, the same f & 1 rule the loop below checks.
  ram_w16(ram::frame_counter, 1);
  step(at::actor_lander_charger);
  EXPECT_EQ(uget(obj::state), 1u);
  EXPECT_EQ(uget(obj::substate), 0u);
  EXPECT_EQ(uget(obj::timer), 79u) << "the blink counted its first frame";
  EXPECT_EQ(uget(obj::box_w), 4u);
  EXPECT_EQ(uget(obj::box_h), 24u);
  EXPECT_EQ(uget(obj::contact_damage), 8u);
  EXPECT_EQ(uget(obj::y_vel), 0x4000u);
  EXPECT_EQ(uget(obj::hidden), 1u);
  EXPECT_EQ(uget(obj::flags), 0x03u);
  // Stays -1 until substate first reads 1, which also ends the loop.
  int armed = -1;
  for (int f = 1; f < 100 && armed < 0; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    step(at::actor_lander_charger);
    if (uget(obj::substate) == 1) armed = f;
    else EXPECT_EQ(uget(obj::hidden), static_cast<uint32_t>(f & 1));
  }
  // The set-up frame leaves timer 79; 79 more steps at frames 1 to 79 run it down, and frame 80
  // arms the object.
  EXPECT_EQ(armed, 80) << "81 frames of blinking with the set-up frame";
  // 0x03 | 0x50 = 0x53.
  EXPECT_EQ(uget(obj::flags), 0x53u) << "hurts and attackable, bits 0-3 kept";
  EXPECT_EQ(uget(obj::hidden), 0u);
}

TEST_F(LanderChargerTest, DropEndsOnTheFloorLine) {
  struct Case {
    int32_t y;
    bool lands;
  } cases[] = {{714, false}, {715, true}, {900, true}, {-10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    lander(1, 1);
    // Timer 3 and phase 9 are markers: a frame that keeps falling leaves them alone.
    SlotBuilder(ACTOR, SlotBuilder::keep).y(c.y).y_vel(0x8000).timer(3).field(charger::wobble_phase, 9);
    step(at::actor_lander_charger);
    EXPECT_EQ(uget(obj::substate), c.lands ? 2u : 1u);
    // Still falling: 0x8000 + 0x5000 = 0xD000.
    EXPECT_EQ(uget(obj::y_vel), c.lands ? 0u : 0xD000u);
    EXPECT_EQ(uget(obj::timer), c.lands ? 20u : 3u);
    EXPECT_EQ(uget(charger::wobble_phase), c.lands ? 0u : 9u);
    EXPECT_EQ(uget(obj::anim_script), c.lands ? rom::LANDER_LANDED_ANIM : 0u);
  }
}

TEST_F(LanderChargerTest, ShakeAddsTheWaveToTheFloorLine) {
  struct Case {
    uint8_t wave;
    int32_t dy;
  } cases[] = {{0x00, 0}, {0x3F, 0}, {0x40, 1}, {0x7F, 1}, {0x80, -2}, {0xC0, -1}, {0xFF, -1}};
  std::vector<uint8_t> indices;
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.wave});
    // Captures c by reference, so each pass answers with that case's byte and records every index
    // asked for.
    services().wave = [&](uint8_t i) {
      indices.push_back(i);
      return c.wave;
    };
    lander(1, 2);
    // The start y of 256 px plus a fraction is replaced, not added to: the result is the line plus
    // dy with a zero fraction.
    SlotBuilder(ACTOR, SlotBuilder::keep).y_fx(0x01001234).timer(5).field(charger::wobble_phase, 250);
    step(at::actor_lander_charger);
    EXPECT_EQ(sget(obj::y), (715 + c.dy) * 65536);
    // 250 + 26 = 276, so the phase is kept wider than a byte.
    EXPECT_EQ(uget(charger::wobble_phase), 276u);
    EXPECT_EQ(uget(obj::timer), 4u);
  }
  // The wave is sampled with the phase before its +26 step.
  EXPECT_EQ(indices.back(), 250u);
}

TEST_F(LanderChargerTest, ShakeEndsInAChargeTowardThePlayersSide) {
  struct Case {
    int32_t x, player_x;
    int32_t accel, limit;
  } cases[] = {{100, 101, 0x2400, 0x48000}, {100, 100, -0x2400, -0x48000}, {100, 99, -0x2400, -0x48000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_x);
    lander(1, 2);
    SlotBuilder(ACTOR, SlotBuilder::keep).x(c.x).timer(0).field(charger::wobble_phase, 0);
    player_at(c.player_x, 700);
    step(at::actor_lander_charger);
    EXPECT_EQ(uget(obj::state), 2u);
    EXPECT_EQ(uget(obj::substate), 0u);
    // 0x02CB0000 is 715 << 16.
    EXPECT_EQ(uget(obj::y), 0x02CB0000u) << "exactly on the line";
    EXPECT_EQ(sget(charger::accel), c.accel);
    EXPECT_EQ(sget(charger::speed_limit), c.limit);
    EXPECT_EQ(uget(obj::anim_script), rom::LANDER_CHARGE_ANIM);
  }
}

TEST_F(LanderChargerTest, ChargeAcceleratesUpToItsLimitOnly) {
  struct Case {
    // The cap is checked only in the accel's own direction: 0x46000 + 0x2400 = 0x48400 is clamped
    // to 0x48000, while -0x60000 + 0x2400 = -0x5DC00 is left past the limit.
    int32_t accel, limit, x_vel, after;
  } cases[] = {
      {0x2400, 0x48000, 0, 0x2400},
      {0x2400, 0x48000, 0x46000, 0x48000},        // capped
      {0x2400, 0x48000, -0x60000, -0x5DC00},      // the other way: pulled by the step
      {-0x2400, -0x48000, -0x47000, -0x48000},
      {-0x2400, -0x48000, 0x10000, 0xDC00},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x_vel);
    lander(2, 0);
    SlotBuilder(ACTOR, SlotBuilder::keep)
        .x_vel(c.x_vel)
        .field(charger::accel, static_cast<uint32_t>(c.accel))
        .field(charger::speed_limit, static_cast<uint32_t>(c.limit));
    step(at::actor_lander_charger);
    EXPECT_EQ(sget(obj::x_vel), c.after);
    EXPECT_EQ(uget(obj::state), 2u);
  }
}

TEST_F(LanderChargerTest, DestroyedScoresAndIsThrownAtOnce) {
  // The same hit handling runs from the drop and from the charge.
  for (uint16_t state : {1, 2}) {
    SCOPED_TRACE(state);
    services().sounds.clear();
    services().awards.clear();
    lander(state, 2);
    // hp -3 is the hit; flags 0xD3 shows which bits the wreck clears.
    SlotBuilder(ACTOR, SlotBuilder::keep).hp(-3).flags(0xD3).x_vel(0x30000).box(4, 24);
    step(at::actor_lander_charger);
    EXPECT_EQ(uget(obj::state), 3u);
    EXPECT_EQ(uget(obj::substate), 1u) << "the throw ran in the same frame";
    // 0xD3 loses 0x50, the hurts and attackable bits.
    EXPECT_EQ(uget(obj::flags), 0x83u);
    EXPECT_EQ(uget(obj::hp), 0x7FFFu);
    EXPECT_EQ(uget(obj::damage), 0x7FFFu);
    EXPECT_EQ(uget(obj::x_vel), 0u);
    // 0xFFFB0000 is -5.0 in 16.16.
    EXPECT_EQ(uget(obj::y_vel), 0xFFFB0000u);
    EXPECT_EQ(uget(obj::anim_script), rom::WRECK_THROWN_ANIM);
    EXPECT_EQ(uget(obj::box_w), 16u);
    EXPECT_EQ(uget(obj::box_h), 24u);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0028}));
    EXPECT_EQ(services().awards.size(), 1u);
  }
}

// The target in $FFC400 at (1000, 500), half-width 20, box +56 = 30; the
// wreck's half-width 16 and box +56 = 24: x passes for |dx| <= 36, y for dy
// from -30 to +24.
TEST_F(LanderChargerTest, StrikeNeedsAHittableTargetInsideTheBoxes) {
  // A strike also needs the target's hit_flash at 0 and bit 0x40 set in its flags: 0xBF is every
  // other bit.
  struct Case {
    int32_t dx, dy;
    uint16_t hit_flash;
    uint8_t target_flags;
    bool strikes;
  } cases[] = {
      {0, 0, 0, 0x40, true},     {36, 0, 0, 0x40, true},     {37, 0, 0, 0x40, false},
      {-36, 0, 0, 0x40, true},   {-37, 0, 0, 0x40, false},   {0, 24, 0, 0x40, true},
      {0, 25, 0, 0x40, false},   {0, -30, 0, 0x40, true},    {0, -31, 0, 0x40, false},
      {0, 0, 1, 0x40, false},    {0, 0, 0, 0xBF, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << "," << c.dy << " flash " << c.hit_flash);
    services().sounds.clear();
    // Cleared so that 7 afterwards can only come from a strike.
    ram_w16(ram::flash_timer, 0);
    SlotBuilder(TARGET).type(300).pos(1000, 500).box(20, 30).flags(c.target_flags).hp(100).field(obj::hit_flash,
                                                                                                    c.hit_flash);
    lander(3, 1);
    SlotBuilder(ACTOR, SlotBuilder::keep).pos(1000 + c.dx, 500 + c.dy).box(16, 24).vel(0x10000, 0x20000).timer(9);
    step(at::actor_lander_charger);
    // The strike takes 64 hp: 100 - 64 = 36.
    EXPECT_EQ(slot_get_signed(TARGET, obj::hp), c.strikes ? 36 : 100);
    EXPECT_EQ(slot_get(TARGET, obj::hit_flash), c.strikes ? 45u : c.hit_flash);
    EXPECT_EQ(ram16(ram::flash_timer), c.strikes ? 7u : 0u);
    EXPECT_EQ(uget(obj::substate), c.strikes ? 2u : 1u);
    // A miss adds 0x6000 of gravity, 0x20000 to 0x26000, and keeps x_vel and the timer.
    EXPECT_EQ(uget(obj::y_vel), c.strikes ? 0u : 0x26000u);
    EXPECT_EQ(uget(obj::x_vel), c.strikes ? 0u : 0x10000u);
    EXPECT_EQ(uget(obj::timer), c.strikes ? 4u : 9u);
    EXPECT_EQ(services().sounds, c.strikes ? std::vector<uint16_t>{0x0217} : std::vector<uint16_t>{});
  }
}

TEST_F(LanderChargerTest, StrikeCanTurnTheTargetsHitPointsNegative) {
  SlotBuilder(TARGET).type(300).pos(1000, 500).box(20, 30).flags(0x40).hp(10);
  lander(3, 1);
  SlotBuilder(ACTOR, SlotBuilder::keep).pos(1000, 500).box(16, 24);
  step(at::actor_lander_charger);
  // 10 - 64 = -54: the hp is not clamped at zero.
  EXPECT_EQ(slot_get_signed(TARGET, obj::hp), -54);
}

TEST_F(LanderChargerTest, BurstMakesFivePuffsOnFramesWithAFreeSlotThenFreesTheObject) {
  lander(3, 2);
  // Timer 4, with five puffs expected before the object is freed.
  SlotBuilder(ACTOR, SlotBuilder::keep).pos(400, 300).timer(4);
  ram_w16(ram::random_value, 0x1010);
  // Slots 48 to 63 all taken, so the first frame finds no free slot.
  fill_slots(48, 63);
  std::vector<int> puffs;
  int freed = -1;
  for (int f = 0; f < 12 && freed < 0; ++f) {
    bool pool_free = f % 2 == 1;  // a free effect slot on odd frames only
    // Refilled every frame, with only slot 50 left free on odd frames, so a puff in slot 50 can
    // only be made on that frame.
    fill_slots(48, 63, pool_free ? std::initializer_list<int>{50} : std::initializer_list<int>{});
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    step(at::actor_lander_charger);
    if (slot_get(50, obj::type) == 85) puffs.push_back(f);
    // The object frees itself on the same frame as its fifth puff; until then it blinks on the
    // frame parity.
    if (uget(obj::type) == 0) freed = f;
    else EXPECT_EQ(uget(obj::hidden), static_cast<uint32_t>(f & 1));
  }
  EXPECT_EQ(puffs, (std::vector<int>{1, 3, 5, 7, 9}));
  EXPECT_EQ(freed, 9);
  // 0xFFFC8000 is -3.5 on both axes.
  EXPECT_EQ(slot_get(50, obj::x_vel), 0xFFFC8000u);
  EXPECT_EQ(slot_get(50, obj::y_vel), 0xFFFC8000u);
  EXPECT_EQ(slot_get(50, obj::anim_script), rom::LANDER_BURST_RECORD + 0x100);
  // random_value $1010: x offset (16 & 31) - 15 = 1, y offset (16 & 31) - 15 = 1.
  EXPECT_EQ(slot_get(50, obj::x), fx(401));
  EXPECT_EQ(slot_get(50, obj::y), fx(301));
}

TEST_F(LanderChargerTest, StateTableTargetElsewhereRunsThere) {
  // State 4's word sits at byte 8 and holds an offset from the table's own start, not an absolute
  // address.
  rom_w16(rom::LANDER_STATE_TABLE + 8, OTHER_STATE - rom::LANDER_STATE_TABLE);
  stub(OTHER_STATE);
  install();
  lander(4, 0);
  step(at::actor_lander_charger);
  // Only the patched target runs.
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{OTHER_STATE}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
