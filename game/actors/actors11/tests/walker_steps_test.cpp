// The walkers' shared steps, each run as a JSR with A1 = the walker.
#include "walkers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class WalkerStepsTest : public WalkersTest {
 protected:
  void SetUp() override {
    WalkersTest::SetUp();
    install();
  }
  // Reads one status register bit, such as SR_N or SR_Z, as a bool.
  bool flag(uint16_t f) { return cpu().sr & f; }
};

TEST_F(WalkerStepsTest, InitSetsUpTheSlotAndAnswersTheFlagsOfTheTopSpeed) {
  SlotBuilder(WALKER).type(200).pos(300, 100).vel(0x12345, -0x8000).field(obj::flip_v, 1).field(obj::hidden, 1)
      .field(obj::anim_timer, 4).field(obj::anim_delay, 3).hp(7).field(obj::damage, 0xFFF0).timer(9);
  struct Case { uint8_t facing; uint32_t speed; bool n, z; };
  // The upper bytes of D1 (0xABCDEF00) are ignored. The flags follow the stored top speed: 0x33000
  // clears N and Z, 0 sets Z, and 0xFFFF0000 sets N.
  for (const Case& c : {Case{1, 0x33000, false, false}, Case{0, 0, false, true}, Case{0, 0xFFFF0000, true, false}}) {
    cpu().sr = SR_X;
    cpu().d[1] = 0xABCDEF00u | c.facing;
    cpu().d[2] = c.speed;
    step(at::actor_walker_init_03c0e4);
    EXPECT_EQ(uget(obj::x_vel), 0u);
    EXPECT_EQ(uget(obj::y_vel), 0u);
    EXPECT_EQ(uget(obj::priority), 0xFFu);
    EXPECT_EQ(uget(obj::facing), c.facing);
    EXPECT_EQ(uget(obj::flip_v) | uget(obj::hidden) | uget(obj::anim_timer) | uget(obj::anim_delay), 0u);
    EXPECT_EQ(uget(obj::anim_script), rom::WALKER_ANIM_WALK);
    EXPECT_EQ(uget(obj::events), 0u);
    EXPECT_EQ(uget(obj::flags), 0xD1u);
    EXPECT_EQ(uget(obj::box_w), 10u);
    EXPECT_EQ(uget(obj::box_h), 60u);
    EXPECT_EQ(uget(obj::damage) | uget(obj::hp), 0u);
    EXPECT_EQ(uget(ground_walker::top_speed), c.speed);
    EXPECT_EQ(uget(obj::timer), 9u) << "the timer is not part of the set-up";
    EXPECT_EQ(flag(SR_N), c.n);
    EXPECT_EQ(flag(SR_Z), c.z);
    EXPECT_FALSE(flag(SR_V) || flag(SR_C));
    // X was set before the call and must stay set; V and C end clear.
    EXPECT_TRUE(flag(SR_X));
  }
}

TEST_F(WalkerStepsTest, AccelerationTowardTheFacingSideUpToTheTopSpeed) {
  struct Case { uint8_t facing; int32_t x_vel, speed, want; };
  // The step is 0x1D00 toward the facing side, and the top speed is checked only on that side.
  // Facing -x, a result past -top is clamped and then gets the +x step: -0x32000 - 0x1D00 =
  // -0x33D00, clamped to -0x33000, plus 0x1D00 gives -0x31300. Facing +x, 0x32000 + 0x1D00 =
  // 0x33D00 is only clamped, to 0x33000. A velocity on the other side just moves 0x1D00 toward the
  // facing side.
  const Case cases[] = {
      {0, 0, 0x33000, -0x1D00},
      {0, -0x33000, 0x33000, -0x31300},  // overshoot: clamped, then the +x step
      {0, -0x31300, 0x33000, -0x33000},
      {0, -0x32000, 0x33000, -0x31300},
      {0, 0x10000, 0x33000, 0x10000 - 0x1D00},
      {1, 0, 0x33000, 0x1D00},
      {1, 0x32000, 0x33000, 0x33000},
      {1, 0x33000, 0x33000, 0x33000},
      {1, -0x10000, 0x33000, -0x10000 + 0x1D00},
      {2, 0x40000, 0x33000, 0x33000},  // any non-zero facing is +x
  };
  for (const Case& c : cases) {
    SlotBuilder(WALKER).type(200).facing(c.facing).x_vel(c.x_vel).field(ground_walker::top_speed, c.speed);
    size_t before = services().random_calls;
    step(at::actor_walker_accelerate);
    EXPECT_EQ(sget(obj::x_vel), c.want) << c.facing << " " << c.x_vel;
    // Every call draws one random number, clamped or not.
    EXPECT_EQ(services().random_calls, before + 1) << "the random number advances on every call";
  }
}

// 28 steps of 0x1D00 reach 0x32C00, and the 29th (0x34900) is clamped to 0x33000. Facing +x,
// further calls clamp straight back to the top speed.
TEST_F(WalkerStepsTest, AccelerationFromRestNeedsTwentyNineCallsAndThenHolds) {
  SlotBuilder(WALKER).type(200).facing(1).field(ground_walker::top_speed, 0x33000);
  int calls = 0;
  while (sget(obj::x_vel) != 0x33000 && calls < 100) {
    step(at::actor_walker_accelerate);
    ++calls;
  }
  EXPECT_EQ(calls, 29);
  step(at::actor_walker_accelerate);
  EXPECT_EQ(sget(obj::x_vel), 0x33000);
}

TEST_F(WalkerStepsTest, ClampAppliesAtMostOneBoundAndStopsTheWalkerThere) {
  struct Case { int32_t x, lo, hi, want_x; bool stopped; };
  // D1 is the lower and D2 the upper bound, in 16.16. Both are inclusive, so a walker sitting on a
  // bound is not stopped. The lower bound is tested first, and once it applies the upper one is
  // not looked at (last case). A clamp zeroes x_vel.
  const Case cases[] = {
      {0x500000, 0x200000, 0x3DF0000, 0x500000, false},
      {0x200000, 0x200000, 0x3DF0000, 0x200000, false},
      {0x1FFFFF, 0x200000, 0x3DF0000, 0x200000, true},
      {0x3DF0000, 0x200000, 0x3DF0000, 0x3DF0000, false},
      {0x3DF0001, 0x200000, 0x3DF0000, 0x3DF0000, true},
      {-0x10000, 0x200000, 0x3DF0000, 0x200000, true},
      {0x300000, 0x400000, 0x100000, 0x400000, true},  // below D1 and above D2: the lower bound only
  };
  for (const Case& c : cases) {
    SlotBuilder(WALKER).type(200).x_fx(static_cast<uint32_t>(c.x)).x_vel(0x12000);
    cpu().d[1] = static_cast<uint32_t>(c.lo);
    cpu().d[2] = static_cast<uint32_t>(c.hi);
    step(at::actor_walker_clamp_x);
    EXPECT_EQ(sget(obj::x), c.want_x) << std::hex << c.x;
    EXPECT_EQ(sget(obj::x_vel), c.stopped ? 0 : 0x12000) << std::hex << c.x;
    EXPECT_EQ(d(1), static_cast<uint32_t>(c.lo));
    EXPECT_EQ(d(2), static_cast<uint32_t>(c.hi));
    if (c.stopped) {
      // Z is checked only when the walker was stopped; otherwise its value is left open.
      EXPECT_TRUE(flag(SR_Z));
    }
  }
}

TEST_F(WalkerStepsTest, AHitKnocksTheWalkerAwayFromThePlayerByAQuarterOfD1) {
  struct Case { int32_t damage, d1, walker_x, player_x, want_vel, want_d1; bool x_after; };
  // Any non-zero damage sets x_vel to D1 shifted right by 2. That is 0x33000 to 0xCC00, and -0x13
  // to -5 (rounding toward minus infinity). The value is negated when the player is strictly to
  // the right, and D1 holds the unsigned quarter. X ends set only where a non-zero quarter was
  // negated, or is kept when there is no hit.
  const Case cases[] = {
      {-3, 0x33000, 100, 200, -0xCC00, 0xCC00, true},   // player to the right: thrown left
      {-3, 0x33000, 300, 200, 0xCC00, 0xCC00, false},   // player to the left
      {-3, 0x33000, 200, 200, 0xCC00, 0xCC00, false},   // level counts as left
      {-3, 0, 100, 200, 0, 0, false},                   // D1 = 0 just stops it
      {5, -0x13, 300, 200, -5, -5, false},              // any non-zero damage; shift toward -infinity
      {0, 0x33000, 100, 200, 0x7777, 0x33000, true},    // no hit: x_vel and D1 kept, X kept
  };
  for (const Case& c : cases) {
    SlotBuilder(WALKER).type(200).x(c.walker_x).x_vel(0x7777).field(obj::damage, static_cast<uint32_t>(c.damage)).hp(40);
    player_at(c.player_x);
    cpu().d[1] = static_cast<uint32_t>(c.d1);
    cpu().sr = SR_X;
    step(at::actor_walker_take_hit);
    EXPECT_EQ(sget(obj::x_vel), c.want_vel) << c.damage << " " << c.walker_x;
    EXPECT_EQ(static_cast<int32_t>(d(1)), c.want_d1);
    // Hit or not, every call sets hp to -5, clears damage and leaves Z set.
    EXPECT_EQ(sget(obj::hp), -5);
    EXPECT_EQ(sget(obj::damage), 0);
    EXPECT_TRUE(flag(SR_Z));
    EXPECT_EQ(flag(SR_X), c.x_after) << c.damage << " " << c.walker_x;
  }
}

TEST_F(WalkerStepsTest, ClearHitAndThePlayerInItsHurtReaction) {
  SlotBuilder(WALKER).type(200).field(obj::damage, 0xFFF0).hp(12);
  step(at::actor_walker_clear_hit);
  // clear_hit does this half of take_hit on its own: hp -5 and damage 0.
  EXPECT_EQ(sget(obj::hp), -5);
  EXPECT_EQ(sget(obj::damage), 0);

  struct Case { uint16_t state; uint16_t hp, want_hp; bool borrow; };
  // Only in player state 5 is 32 taken from the player's hp: 100 gives 68, and 10 gives 0xFFEA,
  // setting C and X on the borrow.
  for (const Case& c : {Case{5, 100, 68, false}, Case{5, 10, 0xFFEA, true}, Case{4, 100, 100, false},
                        Case{6, 100, 100, false}}) {
    ram_w16(ram::player_state, c.state);
    ram_w16(ram::player_hp, c.hp);
    cpu().sr = 0;
    step(at::actor_walker_hurt_player_in_state5);
    EXPECT_EQ(ram16(ram::player_hp), c.want_hp) << c.state << " " << c.hp;
    if (c.state == 5) {
      EXPECT_EQ(flag(SR_C) && flag(SR_X), c.borrow);
    }
  }
}

TEST_F(WalkerStepsTest, AnimationDelayFromThePixelWordOfTheSpeed) {
  struct Case { int32_t x_vel; uint16_t delay; };
  // The delay comes from the signed high word of x_vel, and the cases fit 7 minus its size with
  // only the low three bits kept: 3 gives 4, -4 (from -0x33000) gives 3, -1 (from -0xCC00) gives
  // 6, and 8 and -0x8000 both give 7.
  const Case cases[] = {{0, 7},       {0xCC00, 7},   {-0xCC00, 6},  {0x10000, 6}, {0x33000, 4},
                        {-0x33000, 3}, {0x70000, 0}, {0x80000, 7}, {static_cast<int32_t>(0x80000000u), 7}};
  for (const Case& c : cases) {
    SlotBuilder(WALKER).type(200).x_vel(c.x_vel).field(obj::anim_delay, 99);
    step(at::actor_walker_anim_from_speed);
    EXPECT_EQ(uget(obj::anim_delay), c.delay) << std::hex << c.x_vel;
    // Z is set exactly when the delay written is 0.
    EXPECT_EQ(flag(SR_Z), c.delay == 0);
  }
}

TEST_F(WalkerStepsTest, LandingStopsRestsAndShakesOnlyForAPlayerAtExactlyZeroHp) {
  struct Case { uint16_t hp; bool shake; };
  // The shake starts only at hp 0; 0xFFFF, which is -1, does not shake.
  for (const Case& c : {Case{0, true}, Case{1, false}, Case{0xFFFF, false}}) {
    SlotBuilder(WALKER).type(200).x_vel(0x20000).field(obj::anim_timer, 5).anim_script(rom::WALKER_ANIM_AIR);
    ram_w16(ram::player_hp, c.hp);
    ram_w32(ram::shake_a_amplitude, 0);
    ram_w16(ram::random_value, 0x1235);
    services().sounds.clear();
    step(at::actor_walker_land);
    EXPECT_EQ(sget(obj::x_vel), 0);
    EXPECT_EQ(uget(obj::anim_timer), 0u);
    EXPECT_EQ(uget(obj::anim_script), rom::WALKER_ANIM_WALK);
    // With the random value 0x1235 the timer is 5.
    EXPECT_EQ(uget(obj::timer), 5u);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x047C}));
    EXPECT_EQ(ram32(ram::shake_a_amplitude), c.shake ? 0x00080000u : 0u) << c.hp;
    EXPECT_EQ(services().random_calls, 0u) << "the random number is read, not advanced";
  }
}

TEST_F(WalkerStepsTest, FacingThePlayer) {
  struct Case { int32_t walker, player; uint8_t facing; };
  // Facing becomes 1 only when the player is strictly to the right; a level player gives 0.
  for (const Case& c : {Case{100, 101, 1}, Case{100, 100, 0}, Case{100, 99, 0}}) {
    SlotBuilder(WALKER).type(200).x(c.walker).facing(7);
    player_at(c.player);
    cpu().d[0] = 0x12345678;
    step(at::actor_walker_face_player);
    EXPECT_EQ(uget(obj::facing), c.facing);
    EXPECT_EQ(d(0), 0x12345600u | c.facing) << "only D0's low byte";
    EXPECT_EQ(flag(SR_Z), c.facing == 0);
    EXPECT_EQ(flag(SR_X), c.facing == 1);
  }
}

TEST_F(WalkerStepsTest, DropToGroundSinksFourPixelsAPassUntilThereIsGround) {
  floor_at(160);
  SlotBuilder(WALKER).type(200).pos(300, 100).y_vel(0x30000);
  step(at::actor_walker_drop_to_ground);
  EXPECT_EQ(sget(obj::y), static_cast<int32_t>(fx(160)));
  EXPECT_EQ(sget(obj::y_vel), 0);
  // From y 100 each pass sinks 4 px before probing, so the probes run at 104, 108 and on to 160:
  // (160 - 104) / 4 + 1 = 15. The landing then sets y to 160 and y_vel to 0.
  EXPECT_EQ(probes.size(), 15u) << "y 104, 108, ... 160";

  // Already in the ground: one pass, 4 px down first.
  probes.clear();
  SlotBuilder(WALKER).type(200).pos(300, 200);
  step(at::actor_walker_drop_to_ground);
  EXPECT_EQ(probes.size(), 1u);
  EXPECT_EQ(probes[0].y, 204);
  EXPECT_EQ(sget(obj::y), static_cast<int32_t>(fx(160)));
}

TEST_F(WalkerStepsTest, DropToGroundOverAColumnWithoutGroundGivesUpInsteadOfHanging) {
  SlotBuilder(WALKER).type(200).pos(300, 100);
  step(at::actor_walker_drop_to_ground);
  // The sinking stops after 4096 passes, 4 px each, so the walker ends at y 100 + 16384.
  EXPECT_EQ(probes.size(), 4096u);
  EXPECT_EQ(slot_y(WALKER), 100 + 4 * 4096);
}

TEST_F(WalkerStepsTest, SpawnEffectThrowsOneFallingEffectBelowTheWalker) {
  SlotBuilder(WALKER).type(200).pos(300, 100);
  // Slot 48 is taken, so the effect goes to 49, the next slot of the pool.
  SlotBuilder(48).type(99);
  ram_w16(ram::random_value, 0x020F);  // x + 15 - 7, y + 2 - 1
  step(at::actor_walker_spawn_effect);
  EXPECT_FALSE(flag(SR_C));
  EXPECT_EQ(effects(), (std::vector<int>{49}));
  // x is 300 + 15 - 7 = 308; D6 and D7 keep the 7 and the 1 that were taken off.
  EXPECT_EQ(slot_x(49), 308);
  EXPECT_EQ(slot_y(49), 107);
  EXPECT_EQ(slot_get_signed(49, obj::x_vel), 0);
  EXPECT_EQ(slot_get_signed(49, obj::y_vel), 0x58000);
  // The animation script and the timer of 9 come from the walker effect record the fixture wrote:
  // its third long and the word at byte 12.
  EXPECT_EQ(slot_get(49, obj::anim_script), 0x00040000u);
  EXPECT_EQ(slot_get(49, obj::timer), 9u);
  EXPECT_EQ(d(6) & 0xFFFF, 7u);
  EXPECT_EQ(d(7) & 0xFFFF, 1u);
  EXPECT_EQ(services().random_calls, 0u);

  // A full pool: nothing made, carry set.
  fill_effect_pool(99);
  step(at::actor_walker_spawn_effect);
  // With no free effect slot the routine returns carry set and writes nothing.
  EXPECT_TRUE(flag(SR_C));
  EXPECT_TRUE(effects().empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
