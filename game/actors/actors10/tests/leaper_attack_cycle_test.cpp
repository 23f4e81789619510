// The leaper's attack cycle run through its handler frame by frame (the
// object manager's velocity step included) on a state table that leads each
// fight state to its routine, and the shared steps it calls one by one.
#include "arena_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Runs the leaper's fighting states through the real handler and calls its shared steps one by
// one, checking timing, velocities and the slots they create. leaper() puts the leaper on the
// ground line in a chosen state. frame() writes the frame counter and runs the handler along with
// the manager's velocity step, while step() runs a single entry alone. Loops record the first
// frame a state or substate appears and compare the gaps. Shots are type 281 in pool slots 48 to
// 63, effects are type 85 in any slot, and the guard box is type 87 in slot GUARD.
constexpr uint16_t LEAPER_TYPE = 280;
// 0x03C0 is 960, so players placed at y 960 stand on the same line.
constexpr uint32_t GROUND_Y = 0x03C00000;
constexpr int GUARD = 11;  // leaper_guard_slot, the slot below the leaper
// Shots are counted, and the pool filled, over this range only.
constexpr int POOL_FIRST = 48, POOL_LAST = 63;

class LeaperAttackTest : public ArenaTest {
 protected:
  void SetUp() override {
    // Set before the base set-up, so that set-up runs with it already on.
    real_fight_ = true;
    ArenaTest::SetUp();
    install();
    ram_w16(ram::camera_x, 1500);
    ram_w16(ram::camera_y, 800);
  }
  // The fighting leaper as the opening leaves it, on the ground line.
  static SlotBuilder leaper(uint16_t state, int32_t x = 1700) {
    SlotBuilder b(LEAPER);
    // hp 0 means not hit; 16 hits left keeps the hit reactions out of these runs.
    b.type(LEAPER_TYPE).state(state).x(x).y_fx(GROUND_Y).flags(0xD1).hp(0)
        .field(leaper::hits_left, 16).box(14, 40);
    return b;
  }
  uint16_t state() const { return static_cast<uint16_t>(uget(obj::state, LEAPER)); }
  uint16_t substate() const { return static_cast<uint16_t>(uget(obj::substate, LEAPER)); }
  // One frame: the handler, then the manager's velocity step.
  void frame(int f) {
    // Written first, so effects that depend on frame parity follow f.
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    run_handler(at::actor_leaper_setpiece, LEAPER);
  }
  static void fill_pool() {
    // Type 99 in every pool slot leaves no slot free.
    for (int n = POOL_FIRST; n <= POOL_LAST; ++n) SlotBuilder(n).type(99);
  }
  std::vector<int> shots_made() const {
    std::vector<int> out;
    for (int n = POOL_FIRST; n <= POOL_LAST; ++n)
      if (uget(obj::type, n) == 281) out.push_back(n);
    return out;
  }
  int effects() const {
    int count = 0;
    // Counts type 85 across all 64 slots, not just the pool.
    for (int n = 0; n < 64; ++n) count += uget(obj::type, n) == 85;
    return count;
  }
};

TEST_F(LeaperAttackTest, ChooseAttackPicksByFacingAndSideAndRunsItsFirstStepAtOnce) {
  // obj_facing_player_test's index: bit 0 leaper facing, bit 1 player
  // facing, bit 2 leaper left of the player. The table sends index 2 to the
  // dash and index 5 to the volley, every other index to the leap.
  struct Case { uint8_t facing, player_facing; int32_t player_x; uint16_t want; };
  // Index worked out: facing 1, player facing 0, player at 1800 right of 1700 gives 1 | 4 = 5, the
  // volley; facing 0, player facing 1 gives 2 whether the player is level or left; 1 | 2 = 3 goes
  // to the leap.
  for (const Case& c : {Case{1, 0, 1800, SHOOT_STATE}, Case{0, 1, 1700, DASH_STATE}, Case{0, 1, 1600, DASH_STATE},
                        Case{1, 1, 1600, LEAP_STATE}}) {
    // Starts at y 900 with a velocity set, so the snap to the ground line and the dash's zeroing
    // both show.
    leaper(CHOOSE_STATE).facing(c.facing).vel(0x12345, 0x6789).y(900);
    ram_w8(ram::player_facing, c.player_facing);
    player_at(c.player_x, 960);
    step(at::actor_leaper_setpiece, LEAPER);
    EXPECT_EQ(state(), c.want) << c.player_x;
    EXPECT_EQ(uget(obj::y, LEAPER), GROUND_Y);
    if (c.want == DASH_STATE) {
      EXPECT_EQ(substate(), 1u) << "the dash's landing step ran in the same frame";
      EXPECT_EQ(uget(obj::timer, LEAPER), 12u);
      EXPECT_EQ(uget(obj::x_vel, LEAPER) | uget(obj::y_vel, LEAPER), 0u);
    } else if (c.want == LEAP_STATE) {
      EXPECT_EQ(substate(), 1u) << "launched and rising";
      // -9.0 plus one gravity step of 0x6000.
      EXPECT_EQ(uget(obj::y_vel, LEAPER), 0xFFF70000u + 0x6000u) << "aimed, then the rise's first gravity step";
    }
  }
}

TEST_F(LeaperAttackTest, LeapAimLandsEightyEightPixelsPastThePlayerInThirtyTwoFrames) {
  struct Case { uint8_t facing; int32_t player_x; int32_t want_x_vel; };
  // The target is the player's x minus 88 when facing 0 and plus 88 when facing 1, and x_vel is
  // (target - 1700) / 32; for 1764 facing 1 that is 1852 - 1700 = 152.
  for (const Case& c : {Case{0, 1788, 0}, Case{0, 1700, -(88 << 16) / 32}, Case{1, 1700, (88 << 16) / 32},
                        Case{1, 1612, 0}, Case{1, 1764, (152 << 16) / 32}}) {
    leaper(LEAP_STATE).facing(c.facing);
    player_at(c.player_x, 960);
    step(at::leaper_aim_leap, LEAPER);
    EXPECT_EQ(sget(obj::x_vel, LEAPER), c.want_x_vel) << int(c.facing) << " " << c.player_x;
    EXPECT_EQ(uget(obj::y_vel, LEAPER), 0xFFF70000u);
  }
}

TEST_F(LeaperAttackTest, LeapRisesWithSparksFallsLandsAndGoesToTheHubInOneFrame) {
  leaper(LEAP_STATE, 1700).facing(0);
  player_at(1760, 960);
  ram_w8(ram::player_facing, 0);  // the hub then fires a volley, no pounce
  int top = -1, landed = -1;
  for (int f = 0; f < 80 && landed < 0; ++f) {
    frame(f);
    if (top < 0 && substate() == 2) top = f;
    if (state() == HUB_STATE) landed = f;
  }
  // -9.0 + k * 0.375 is no longer negative after 24 gravity steps; then
  // as many frames down to the ground line.
  EXPECT_EQ(top, 23);
  // Down from 103.5 px above the line at 0.375 more a frame: on the line
  // after 23 frames, landed on the next and in the hub on the one after.
  EXPECT_EQ(landed, top + 25);
  // Target 1760 - 88 = 1672, so x_vel is -28 / 32 px a frame.
  EXPECT_EQ(slot_x(LEAPER), 1700 - 42) << "x_vel (60 - 88) / 32 for 48 frames";
  EXPECT_EQ(uget(obj::y, LEAPER), GROUND_Y);
  EXPECT_EQ(uget(obj::anim_script, LEAPER), rom::LEAPER_ANIM_FIGHT) << "the volley's first shot";
  EXPECT_EQ(substate(), 1u) << "the hub's volley started in the same frame";
  // The hub's volley raised the guard box and fired its first shot.
  EXPECT_EQ(uget(obj::type, GUARD), 87u);
  EXPECT_EQ(shots_made().size(), 1u);
  // Sparks on frames 0, 4, ... 20 of the rise: 6 effects beside it.
  EXPECT_EQ(effects(), 6);
}

TEST_F(LeaperAttackTest, DashWaitsChargesWithSparksRunsAndBrakesToTheHub) {
  leaper(DASH_STATE, 1700).facing(0);
  player_at(1600, 960);
  int charge = -1, run = -1, brake = -1, hub = -1;
  std::vector<uint16_t> spark_timers;
  for (int f = 0; f < 200 && hub < 0; ++f) {
    uint16_t timer_before = static_cast<uint16_t>(uget(obj::timer, LEAPER));
    int effects_before = effects();
    frame(f);
    // Records the timer before each charge frame that made an effect: every fourth value from 48
    // down.
    if (substate() == 2 && effects() > effects_before) spark_timers.push_back(timer_before);
    if (charge < 0 && substate() == 2) charge = f;
    if (run < 0 && substate() == 3) run = f;
    if (brake < 0 && substate() == 4) brake = f;
    if (state() == HUB_STATE) hub = f;
  }
  // Charge starts at 13; the run starts 51 frames later and the brake 41 after that.
  EXPECT_EQ(charge, 13) << "landing frame, then a wait of 12 lasts 13 frames";
  EXPECT_EQ(run, charge + 51);
  EXPECT_EQ(brake, run + 41);
  ASSERT_GT(hub, brake);
  EXPECT_EQ(spark_timers, (std::vector<uint16_t>{48, 44, 40, 36, 32, 28, 24, 20, 16, 12, 8, 4}))
      << "the sparks of the charge (the one at timer 0 is on the frame that hands over)";
  EXPECT_EQ(uget(obj::x_vel, LEAPER), 0u);
  EXPECT_EQ(uget(obj::anim_script, LEAPER), rom::LEAPER_ANIM_STAND);
}

TEST_F(LeaperAttackTest, DashChargeRunsTowardThePlayerAndDropsThePendingHit) {
  for (int32_t px : {1800, 1600}) {
    leaper(DASH_STATE, 1700).substate(2).timer(0).field(obj::damage, 0xFFF0);
    player_at(px, 960);
    step(at::actor_leaper_setpiece, LEAPER);
    // 5.0 px a frame toward the player's side.
    EXPECT_EQ(sget(obj::x_vel, LEAPER), px > 1700 ? 0x50000 : -0x50000) << px;
    EXPECT_EQ(uget(obj::damage, LEAPER), 0u);
    // Timer 40 gives the 41 frames from run to brake seen in the full dash.
    EXPECT_EQ(uget(obj::timer, LEAPER), 40u);
    EXPECT_EQ(uget(obj::anim_script, LEAPER), rom::LEAPER_ANIM_AIR);
    EXPECT_EQ(substate(), 3u);
  }
}

TEST_F(LeaperAttackTest, DashBrakeStepsTowardZeroAndStopsWhereItWouldCrossIt) {
  struct Case { int32_t x_vel; bool stops; int32_t next; };
  // Above zero the brake subtracts 0x2000 and stops only if the result goes negative; otherwise it
  // adds 0x2000 and stops once the result is zero or more: 0x2000 reaches 0 and keeps dashing,
  // -0x2000 reaches 0 and stops.
  for (const Case& c : {Case{0x2000, false, 0}, Case{-0x2000, true, 0}, Case{0, true, 0},
                        Case{0x10000, false, 0xE000}, Case{-0x10000, false, -0xE000}, Case{0x1FFF, true, 0},
                        Case{-0x2001, false, -1}}) {
    leaper(DASH_STATE, 1700).substate(4).x_vel(c.x_vel).field(obj::damage, 0xFFF0);
    step(at::leaper_dash_brake, LEAPER);
    EXPECT_EQ(sget(obj::x_vel, LEAPER), c.next) << c.x_vel;
    // Stopping zeroes x_vel and moves to the hub; damage is cleared whether or not it stops.
    EXPECT_EQ(state(), c.stops ? HUB_STATE : DASH_STATE) << c.x_vel;
    EXPECT_EQ(uget(obj::damage, LEAPER), 0u);
  }
}

TEST_F(LeaperAttackTest, PounceOnlyWhenFacingAsThePlayerWithinTheWindow) {
  // The leaper faces the player (look_at_player), so the player must face
  // the same way: away from the leaper.
  struct Case { int32_t player_x; uint8_t player_facing; bool pounces; };
  // With the leaper at 1700 the window runs from 1541 to 1860; 1650 and 1750 are inside it but
  // with the player facing the leaper.
  for (const Case& c : {Case{1540, 0, false}, Case{1541, 0, true}, Case{1860, 1, true}, Case{1861, 1, false},
                        Case{1650, 1, false}, Case{1750, 0, false}}) {
    // Emptied first, so its type afterwards tells whether the volley made the guard box.
    SlotBuilder(GUARD).type(0);
    leaper(SHOOT_STATE, 1700).field(obj::damage, 0xFFF0);
    player_at(c.player_x, 960);
    ram_w8(ram::player_facing, c.player_facing);
    step(at::actor_leaper_setpiece, LEAPER);
    if (c.pounces) {
      EXPECT_EQ(substate(), 2u) << c.player_x;
      EXPECT_EQ(uget(obj::y_vel, LEAPER), 0xFFF70000u);
      EXPECT_EQ(uget(obj::damage, LEAPER), 0u);
      EXPECT_EQ(uget(obj::type, GUARD), 0u);
    } else {
      EXPECT_EQ(substate(), 1u) << c.player_x;
      EXPECT_EQ(uget(obj::type, GUARD), 87u) << c.player_x;
      EXPECT_EQ(shots_made().size(), 1u);
    }
    // Empties the pool so the next case counts its own shots.
    for (int n = POOL_FIRST; n <= POOL_LAST; ++n) SlotBuilder(n).type(0);
  }
}

TEST_F(LeaperAttackTest, PounceLandsInTheHubAndStartsAVolleyInTheSameFrame) {
  leaper(SHOOT_STATE, 1700).substate(3);
  player_at(1600, 960);
  step(at::actor_leaper_setpiece, LEAPER);
  EXPECT_EQ(state(), HUB_STATE);
  EXPECT_EQ(substate(), 1u) << "shoot_start ran on into the volley's first shot";
  // The player at 1600 is to the left, so the landing turns the leaper to face 0.
  EXPECT_EQ(uget(obj::facing, LEAPER), 0u);
  EXPECT_EQ(uget(obj::type, GUARD), 87u);
  EXPECT_EQ(shots_made().size(), 1u);
}

TEST_F(LeaperAttackTest, VolleyFiresTwiceThirteenFramesApartThenDropsTheGuardBox) {
  // The full pool changes only how many shots exist, not the timing.
  for (bool pool_full : {false, true}) {
    if (pool_full) fill_pool();
    leaper(HUB_STATE, 1700).substate(0).facing(1);
    SlotBuilder(GUARD).type(5);
    player_at(1900, 960);
    ram_w8(ram::player_facing, 0);
    std::vector<int> fired;
    int end = -1;
    for (int f = 0; f < 40 && end < 0; ++f) {
      uint32_t timer_before = uget(obj::timer, LEAPER);
      frame(f);
      // A shot is counted on the frame the timer newly reads 12; a timer of 12 per shot puts them
      // 13 frames apart.
      if (uget(obj::timer, LEAPER) == 12 && timer_before != 12) fired.push_back(f);
      if (state() == VOLLEY_DONE_STATE) end = f;
      if (end < 0) {
        EXPECT_EQ(uget(obj::type, GUARD), 87u) << "guard box up while it fires";
      }
    }
    EXPECT_EQ(fired, (std::vector<int>{0, 13})) << pool_full;
    // The second shot at 13, plus the 13 frames of its timer, ends the volley at 26.
    EXPECT_EQ(end, 26);
    EXPECT_EQ(uget(obj::type, GUARD), 0u);
    EXPECT_EQ(uget(obj::timer, LEAPER), 1u);
    EXPECT_EQ(substate(), 0u);
    EXPECT_EQ(shots_made().size(), pool_full ? 0u : 2u);
  }
}

TEST_F(LeaperAttackTest, ShotAndGuardBoxFields) {
  struct Case { uint16_t d5; int32_t dx; int32_t x_vel; };
  // d5 of 1 and of 0xFFFF both put the shot 12 px right at +7.0; 0 puts it 12 px left at -7.0.
  for (const Case& c : {Case{1, 12, 0x70000}, Case{0, -12, -0x70000}, Case{0xFFFF, 12, 0x70000}}) {
    // The timer 99 and frame 7 in the free slot check that creating the shot wipes them.
    SlotBuilder(POOL_FIRST).type(0).timer(99).field(obj::frame, 7);
    leaper(HUB_STATE, 1700).y(950);
    cpu().d[5] = c.d5;
    step(at::leaper_fire_shot, LEAPER);
    EXPECT_FALSE(carry());
    // On success carry is clear and a2 points at the new slot.
    EXPECT_EQ(cpu().a[2] & 0xFFFFFF, slot::address(POOL_FIRST));
    EXPECT_EQ(uget(obj::type, POOL_FIRST), 281u);
    EXPECT_EQ(slot_x(POOL_FIRST), 1700 + c.dx) << c.d5;
    // 16 px above the leaper's y of 950.
    EXPECT_EQ(slot_y(POOL_FIRST), 934);
    EXPECT_EQ(sget(obj::x_vel, POOL_FIRST), c.x_vel);
    EXPECT_EQ(uget(obj::y_vel, POOL_FIRST), 0u);
    EXPECT_EQ(uget(obj::priority, POOL_FIRST), 0xFFu);
    EXPECT_EQ(uget(obj::palette_override, POOL_FIRST), 0x81u);
    EXPECT_EQ(uget(obj::anim_script, POOL_FIRST), rom::LEAPER_SHOT_ANIM);
    EXPECT_EQ(ram16(slot::address(POOL_FIRST) + 38), 0x0053u);
    EXPECT_EQ(uget(obj::box_w, POOL_FIRST), 8u);
    EXPECT_EQ(uget(obj::box_h, POOL_FIRST), 16u);
    EXPECT_EQ(uget(obj::contact_damage, POOL_FIRST), 8u);
    EXPECT_EQ(uget(obj::timer, POOL_FIRST), 24u);
    EXPECT_EQ(uget(obj::frame, POOL_FIRST), 0u) << "the rest of the slot cleared";
  }
  fill_pool();
  step(at::leaper_fire_shot, LEAPER);
  EXPECT_TRUE(carry()) << "no shot with the pool full";

  // Damage 9 and velocity 3, 4 are set beforehand to show that making the guard box clears them.
  SlotBuilder(GUARD).type(5).field(obj::damage, 9).vel(3, 4);
  leaper(HUB_STATE, 1700).y(950);
  step(at::leaper_make_guard_box, LEAPER);
  EXPECT_EQ(uget(obj::type, GUARD), 87u);
  EXPECT_EQ(slot_x(GUARD), 1700);
  EXPECT_EQ(slot_y(GUARD), 950);
  EXPECT_EQ(uget(obj::hidden, GUARD), 1u);
  EXPECT_EQ(ram16(slot::address(GUARD) + 38), 0x0090u);
  EXPECT_EQ(uget(obj::box_w, GUARD), 16u);
  EXPECT_EQ(uget(obj::box_h, GUARD), 42u);
  EXPECT_EQ(uget(obj::damage, GUARD) | uget(obj::x_vel, GUARD), 0u);
  // Type 33 shows the drop frees whatever the guard slot holds, not only a guard box.
  SlotBuilder(GUARD).type(33);
  step(at::leaper_drop_guard_box, LEAPER);
  EXPECT_EQ(uget(obj::type, GUARD), 0u) << "freed whatever it held";
}

TEST_F(LeaperAttackTest, CountDownsAndTheWaitIntoTheChoice) {
  struct Case { uint32_t entry; uint16_t timer; bool acts; };
  // Each countdown acts only when the timer is already 0; with 1 nothing but the damage clear
  // changes.
  for (const Case& c : {Case{at::leaper_wait_then_state15, 0, true}, Case{at::leaper_wait_then_state15, 1, false},
                        Case{at::leaper_run_count_down, 0, true}, Case{at::leaper_run_count_down, 1, false}}) {
    // Velocity and pending damage are set to show which of them each countdown clears.
    leaper(WAIT_STATE, 1700).substate(3).timer(c.timer).vel(0x10000, 0x20000).field(obj::damage, 0xFFF0);
    step(c.entry, LEAPER);
    if (c.entry == at::leaper_wait_then_state15) {
      EXPECT_EQ(state(), c.acts ? 15u : WAIT_STATE);
      EXPECT_EQ(substate(), c.acts ? 0u : 3u);
      EXPECT_EQ(uget(obj::x_vel, LEAPER), c.acts ? 0u : 0x10000u);
    } else {
      EXPECT_EQ(substate(), c.acts ? 4u : 3u);
      EXPECT_EQ(uget(obj::damage, LEAPER), 0u);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
