// The shooters' shared set-up and closing countdown, and the strafing
// shooter's flight, shots and wreck.
#include "walkers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Runs the shooter routines on slot 6 against a state table built for the shooter;
// obj_fire_at_player is stubbed, so each test counts shots with calls_to instead of checking the
// projectile the shot would make.
class ShootersTest : public WalkersTest {
 protected:
  static constexpr int SHOOTER = 6;
  static constexpr uint16_t SHOOTER_TYPE = 210;

  // The base set-up runs first, then the routines, the stub and the state table are registered,
  // and install() comes after all of them.
  void SetUp() override {
    WalkersTest::SetUp();
    routines({{at::actor_init_shootable, actor_init_shootable},
              {at::actor_init_drone, actor_init_drone},
              {at::actor_count_down_then_delete, actor_count_down_then_delete},
              {at::actor_strafing_shooter, actor_strafing_shooter},
              {at::actor_shooter_steer_to_player_y, actor_shooter_steer_to_player_y},
              {at::actor_shooter_fire_countdown, actor_shooter_fire_countdown},
              {at::actor_shooter_destroyed, actor_shooter_destroyed},
              {at::actor_shooter_death_shake, actor_shooter_death_shake},
              {at::obj_reset_motion, obj_reset_motion}});
    stub(at::obj_fire_at_player);
    // Twelve states: 0x03C236 serves states 2, 6 and 8. Index 11 is the death shake, which is the
    // state a hit shooter is found in after its first frame.
    image().state_table(rom::SHOOTER_STATE_TABLE, {0x03C1E0, 0x03C20A, 0x03C236, 0x03C248, 0x03C258, 0x03C266,
                                                   0x03C236, 0x03C27E, 0x03C236, 0x03C28C, 0x03C298,
                                                   at::actor_shooter_death_shake});
    install();
  }
  // True when any bit of f is set in the status register.
  bool flag(uint16_t f) { return cpu().sr & f; }
};

// Every field starts non-zero and every checked register holds a distinct pattern, so any field
// the routine clears and any register it fails to restore shows up.
TEST_F(ShootersTest, InitShootableWritesTheOneHitFieldsAndKeepsEverythingElse) {
  SlotBuilder(SHOOTER).type(SHOOTER_TYPE).state(3).substate(2).pos(200, 90).vel(0x10000, 0x20000).facing(1)
      .field(obj::flip_v, 1).field(obj::hidden, 1).field(obj::anim_timer, 5).field(obj::anim_delay, 6).hp(9)
      .field(obj::damage, 0xFFFE).flags(0x08).field(obj::events, 0x0108).field(obj::hit_flash, 12)
      .box(5, 6).field(obj::contact_damage, 3).timer(44).anim_script(0x040000);
  // A0, A1 and A7 are left out of the register check.
  for (int r = 0; r < 8; ++r) cpu().d[r] = 0x11110000u + static_cast<uint32_t>(r);
  for (int r = 2; r < 7; ++r) cpu().a[r] = 0x22220000u + static_cast<uint32_t>(r);
  // The snapshot is taken before SR is loaded with X, N, C and V, so only the data and address
  // registers are compared against it.
  CpuBlock before = cpu();
  cpu().sr = SR_X | SR_N | SR_C | SR_V;
  call_on(at::actor_init_shootable, SHOOTER);
  EXPECT_EQ(slot_get(SHOOTER, obj::substate), 0u);
  EXPECT_EQ(slot_get(SHOOTER, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(SHOOTER, obj::facing) | slot_get(SHOOTER, obj::flip_v) | slot_get(SHOOTER, obj::hidden), 0u);
  EXPECT_EQ(slot_get(SHOOTER, obj::anim_timer) | slot_get(SHOOTER, obj::anim_delay), 0u);
  EXPECT_EQ(slot_get(SHOOTER, obj::damage) | slot_get(SHOOTER, obj::hp) | slot_get(SHOOTER, obj::hit_flash), 0u);
  EXPECT_EQ(slot_get(SHOOTER, obj::events), 0u);
  // The 0x08 set before is gone: 0x08 | 0x53 would be 0x5B, so the routine writes the flags
  // instead of ORing them in.
  EXPECT_EQ(slot_get(SHOOTER, obj::flags), 0x53u);
  // Untouched: type, state, position, velocities, script, box, contact damage, timer.
  EXPECT_EQ(slot_get(SHOOTER, obj::type), SHOOTER_TYPE);
  EXPECT_EQ(slot_get(SHOOTER, obj::state), 3u);
  EXPECT_EQ(slot_x(SHOOTER), 200);
  EXPECT_EQ(slot_get(SHOOTER, obj::x_vel), 0x10000u);
  EXPECT_EQ(slot_get(SHOOTER, obj::anim_script), 0x040000u);
  EXPECT_EQ(slot_get(SHOOTER, obj::box_w), 5u);
  EXPECT_EQ(slot_get(SHOOTER, obj::contact_damage), 3u);
  EXPECT_EQ(slot_get(SHOOTER, obj::timer), 44u);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(cpu().d[r], before.d[r]) << "D" << r;
  for (int r = 2; r < 7; ++r) EXPECT_EQ(cpu().a[r], before.a[r]) << "A" << r;
  // The codes end as after a zero result, with N, V and C cleared and X still set.
  EXPECT_TRUE(flag(SR_Z));
  EXPECT_FALSE(flag(SR_N) || flag(SR_V) || flag(SR_C));
  EXPECT_TRUE(flag(SR_X));
}

// The 16.16 x, fraction included, is copied whole into drone::start_x. hp 4 ends at 0, flags end
// at 0x53, and state moves from 0 to 1.
TEST_F(ShootersTest, InitDroneAddsItsScriptBoxContactDamageAndStartX) {
  SlotBuilder(SHOOTER).type(220).state(0).x_fx(0x01234567).y(50).hp(4);
  call_on(at::actor_init_drone, SHOOTER);
  EXPECT_EQ(slot_get(SHOOTER, obj::anim_script), rom::DRONE_ANIM);
  EXPECT_EQ(slot_get(SHOOTER, obj::box_w), 3u);
  EXPECT_EQ(slot_get(SHOOTER, obj::box_h), 7u);
  EXPECT_EQ(slot_get(SHOOTER, obj::contact_damage), 12u);
  EXPECT_EQ(slot_get(SHOOTER, drone::start_x), 0x01234567u);
  EXPECT_EQ(slot_get(SHOOTER, obj::state), 1u);
  EXPECT_EQ(slot_get(SHOOTER, obj::flags), 0x53u);
  EXPECT_EQ(slot_get(SHOOTER, obj::hp), 0u);
}

// Timer 20 frees the slot on the 21st run and timer 0 on the first. 0xFFFF also frees it on the
// first run. The cap of 40 runs stops the loop if the slot is never freed.
TEST_F(ShootersTest, CountDownThenDeleteFreesTheSlotOnRunTimerPlusOne) {
  struct Case { uint16_t timer; int runs; };
  for (const Case& c : {Case{20, 21}, Case{0, 1}, Case{0xFFFF, 1}}) {
    SlotBuilder(SHOOTER).type(220).state(4).timer(c.timer).field(drone::start_x, 0xABCD0000);
    int runs = 0;
    while (slot_get(SHOOTER, obj::type) != 0 && runs < 40) {
      call_on(at::actor_count_down_then_delete, SHOOTER);
      ++runs;
    }
    EXPECT_EQ(runs, c.runs) << c.timer;
    EXPECT_EQ(slot_get(SHOOTER, obj::state), 0u);
    EXPECT_EQ(slot_get(SHOOTER, drone::start_x), 0xABCD0000u) << "fields from +80 on are kept";
  }
}

// A shooter 50 px above the player gets +0x1E000 (1.875 px a frame downward). Level with the
// player or below it, it gets -0x1E000, so equal heights move it up. D0's low word is left holding
// the shooter's whole-pixel y.
TEST_F(ShootersTest, SteeringTowardThePlayersHeight) {
  struct Case { int32_t y, player_y, y_vel; };
  for (const Case& c : {Case{100, 150, 0x1E000}, Case{100, 100, -0x1E000}, Case{100, 50, -0x1E000}}) {
    SlotBuilder(SHOOTER).type(SHOOTER_TYPE).pos(200, c.y);
    ram_w32(ram::player_y, fx(c.player_y));
    call_on(at::actor_shooter_steer_to_player_y, SHOOTER);
    EXPECT_EQ(slot_get_signed(SHOOTER, obj::y_vel), c.y_vel) << c.y << " " << c.player_y;
    EXPECT_EQ(cpu().d[0] & 0xFFFF, static_cast<uint32_t>(c.y));
  }
}

// The record of one flight: distinct states in order, frames with a shot, frames run, the first
// frame with the flying x velocity, frames spent in state 4, and whether the slot was freed.
struct Flight {
  std::vector<uint16_t> states;  // distinct states in order
  std::vector<int> shots;        // frames with a shot
  int frames = 0;
  int first_flying_frame = -1;
  int pause_frames = 0;
  bool freed = false;
};

// The start delay is the timer the spawner gives: the shooter flies off in
// frame timer + 1, and everything after moves on by as many frames.
TEST_F(ShootersTest, TheStrafersFlightLegByLegWithShotsEveryEightyOneFrames) {
  // Each delay starts from x 340. Calls are cleared every frame, so calls_to sees only that
  // frame's shots.
  for (int delay : {0, 4}) {
    SCOPED_TRACE(delay);
    SlotBuilder(SHOOTER).type(SHOOTER_TYPE).pos(340, 100).timer(static_cast<uint16_t>(delay));
    ram_w16(ram::random_value, 0x0105);  // first shot on the 6th count
    ram_w32(ram::player_y, fx(160));
    Flight f;
    for (int frame = 0; frame < 400; ++frame) {
      clear_calls();
      HandlerRun r = run_handler(at::actor_strafing_shooter, SHOOTER);
      f.frames += r.frames;
      if (r.freed) {
        f.freed = true;
        break;
      }
      uint16_t s = static_cast<uint16_t>(slot_get(SHOOTER, obj::state));
      if (f.states.empty() || f.states.back() != s) f.states.push_back(s);
      // -0x35000 is -3.3125 px a frame in 16.16, moving left.
      if (f.first_flying_frame < 0 && slot_get_signed(SHOOTER, obj::x_vel) == -0x35000) f.first_flying_frame = frame;
      if (s == 1) {
        // While waiting, the timer drops by one each frame: with delay 4 it reads 4, 3, 2... on
        // frames 0, 1, 2.
        EXPECT_EQ(slot_get(SHOOTER, obj::timer), static_cast<uint16_t>(delay - frame)) << "waits in place";
        EXPECT_EQ(slot_get(SHOOTER, obj::x_vel), 0u);
      }
      if (s == 4) ++f.pause_frames;
      if (calls_to(at::obj_fire_at_player) == 1) f.shots.push_back(frame);
      if (s == 4) {
        EXPECT_EQ(slot_get_signed(SHOOTER, obj::y_vel), 0x1E000) << "drifts down toward the player";
      }
    }
    EXPECT_TRUE(f.freed);
    EXPECT_EQ(f.first_flying_frame, 1 + delay) << "flies in frame timer + 1";
    EXPECT_EQ(f.states, (std::vector<uint16_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    // State 4 lasts 10 frames and state 3 one, 11 frames in all.
    EXPECT_EQ(f.pause_frames, 10) << "states 3 and 4 together last 11 frames";
    ASSERT_FALSE(f.shots.empty());
    // With delay 0 the first shot falls on frame 7, and each later shot comes 81 frames after the
    // one before.
    EXPECT_EQ(f.shots[0], 2 + 5 + delay) << "countdown 5: the 6th count from the first frame of state 2";
    for (size_t i = 1; i < f.shots.size(); ++i) EXPECT_EQ(f.shots[i] - f.shots[i - 1], 81);
    // A flight that ends off the right side leaves strafer::result at 0, whereas a wreck leaves
    // 0xFF in its first byte.
    EXPECT_EQ(slot_get(SHOOTER, strafer::result), 0u) << "left at the right";
  }
}

// At x 200 the shooter is already left of the leg end 232, so state 2 gives way to state 3 on the
// first run. The shot countdown still drops from 30 to 29 in that run.
TEST_F(ShootersTest, APlacedShooterLeftOfTheFirstLegEndPassesItAtOnce) {
  SlotBuilder(SHOOTER).type(SHOOTER_TYPE).state(2).pos(200, 100).field(strafer::leg_end_x, 232)
      .field(strafer::shot_countdown, 30);
  call_on(at::actor_strafing_shooter, SHOOTER);
  EXPECT_EQ(slot_get(SHOOTER, obj::state), 3u);
  EXPECT_EQ(slot_get(SHOOTER, strafer::shot_countdown), 29u);
}

// hp 0xFFFF stands for the hit. From states 2 and 9 alike, the first run enters state 11, stops
// the shooter, disarms its flags and raises hp to 0x7FFF. The shake then moves x from 150 to 154.
// The slot is freed on the 9th run with one sound and one award of the shooter's type. Position
// and script survive the freeing.
TEST_F(ShootersTest, OneHitDestroysItEvenInTheFrameOfTheReversalAndTheWreckShakesNineFrames) {
  for (uint16_t state : {2, 9}) {
    SlotBuilder(SHOOTER).type(SHOOTER_TYPE).state(state).pos(150, 100).vel(-0x35000, 0x1E000).flags(0x53)
        .hp(-1).timer(3).field(strafer::leg_end_x, 16);
    services().sounds.clear();
    services().awards.clear();
    ram_w16(ram::random_value, 0x0307);  // shake +4, +0
    int frames = 0;
    while (slot_get(SHOOTER, obj::type) != 0 && frames < 30) {
      call_on(at::actor_strafing_shooter, SHOOTER);
      ++frames;
      if (frames == 1) {
        EXPECT_EQ(slot_get(SHOOTER, obj::state), 11u);
        EXPECT_EQ(slot_get(SHOOTER, obj::flags), 0x03u) << "no longer hurts or can be hit";
        EXPECT_EQ(slot_get(SHOOTER, obj::hp), 0x7FFFu);
        EXPECT_EQ(slot_get(SHOOTER, obj::x_vel) | slot_get(SHOOTER, obj::y_vel), 0u);
        EXPECT_EQ(slot_get(SHOOTER, obj::anim_script), rom::SHOOTER_ANIM_WRECK);
        EXPECT_EQ(slot_x(SHOOTER), 154);
        EXPECT_EQ(slot_y(SHOOTER), 100);
      }
    }
    EXPECT_EQ(frames, 9) << state;
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0439}));
    EXPECT_EQ(services().awards, (std::vector<uint16_t>{SHOOTER_TYPE}));
    EXPECT_EQ(ram8(slot::address(SHOOTER) + strafer::result), 0xFFu);
    EXPECT_EQ(ram8(slot::address(SHOOTER) + strafer::result + 1), 0u);
    EXPECT_EQ(slot_get(SHOOTER, obj::state) | slot_get(SHOOTER, obj::substate), 0u);
    EXPECT_EQ(slot_x(SHOOTER), 154) << "the freed slot keeps its position";
    EXPECT_EQ(slot_get(SHOOTER, obj::anim_script), rom::SHOOTER_ANIM_WRECK);
    EXPECT_EQ(calls_to(at::obj_fire_at_player), 0);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
