// Velocity and facing of the player, its bounds, the life loss and the
// surface splash.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class MotionTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    routines({{at::player_decay_velocity, player_decay_velocity},
              {at::player_decay_x_vel, player_decay_x_vel},
              {at::player_decay_y_vel, player_decay_y_vel},
              {at::player_apply_gravity, player_apply_gravity},
              {at::player_rise, player_rise},
              {at::player_limit_y_vel, player_limit_y_vel},
              {at::player_face_from_velocity, player_face_from_velocity},
              {at::player_face_from_pad, player_face_from_pad},
              {at::player_turn_from_pad, player_turn_from_pad},
              {at::player_set_turn_animation, player_set_turn_animation},
              {at::player_accel_x_from_pad, player_accel_x_from_pad},
              {at::player_accel_y_from_pad, player_accel_y_from_pad},
              {at::player_clamp_x, player_clamp_x},
              {at::player_clamp_y, player_clamp_y},
              {at::player_lose_life, player_lose_life},
              {at::hud_remove_life, hud_remove_life},
              {at::player_surface_splash, player_surface_splash},
              {at::obj_above_surface_test, obj_above_surface_test},
              {at::obj_surface_test_false, obj_surface_test_false},
              {at::obj_spawn_splash, obj_spawn_splash}});
    stand_in_services(SVC_FREE_SLOTS | SVC_SOUND);
    install();
  }
  // Reads a signed field of slot 0, the slot every case here builds.
  int32_t field(SlotField f) { return slot_get_signed(0, f); }
  // The pad bits go into the high byte of the held word. The case comment below gives bits 0 to 3
  // as up, down, left and right.
  void pad(uint32_t bits) { ram_w16(ram::pad_held, bits << 8); }
};

// 16.16 fixed point: fx(1.0) is $10000 and fx(0.75) is $C000.
constexpr int32_t fx(double v) { return static_cast<int32_t>(v * 65536.0); }

TEST_F(MotionTest, DecayStopsExactlyAtZero) {
  struct Case { int32_t before, after; };
  // Decay takes 0.25 ($4000) off toward zero and stops at zero. So 1.0 becomes 0.75, while $1000
  // and $4000 of either sign both end at 0 rather than crossing it.
  const Case cases[] = {{0, 0}, {0x1000, 0}, {-0x1000, 0}, {-0x4000, 0}, {0x4000, 0},
                        {fx(1.0), fx(0.75)}, {fx(-1.0), fx(-0.75)}};
  for (const Case& c : cases) {
    SlotBuilder(0).vel(c.before, c.before);
    // V and C are set beforehand so the check that they come back clear has meaning. Z and N must
    // follow the result, which is also returned in d0.
    cpu().sr = 0x2700 | SR_V | SR_C;
    call_on(at::player_decay_velocity, 0);
    EXPECT_EQ(field(obj::x_vel), c.after) << c.before;
    EXPECT_EQ(field(obj::y_vel), c.after) << c.before;
    EXPECT_EQ(static_cast<int32_t>(cpu().d[0]), c.after) << c.before;
    EXPECT_EQ((cpu().sr & SR_Z) != 0, c.after == 0) << c.before;
    EXPECT_EQ((cpu().sr & SR_N) != 0, c.after < 0) << c.before;
    EXPECT_EQ(cpu().sr & (SR_V | SR_C), 0) << c.before;
  }
}

// Worked with a step of 0.5 and a limit of 3.0: 2.5 reaches 3.0, while 2.75 would reach 3.25, so
// that step is dropped. A speed of 8.0 is not pulled back, but pressing the other way still brakes
// it to 7.5. With both horizontal bits held right wins; with both vertical bits held down wins.
TEST_F(MotionTest, PadAccelerationDropsAStepThatLeavesTheLimit) {
  struct Case { std::string what; uint32_t pad; int32_t before, after_x, after_y; };
  // pad bits: 0 up, 1 down, 2 left, 3 right
  const Case cases[] = {
      {"right to the inclusive limit", 0x08, fx(2.5), fx(3.0), fx(2.5)},
      {"a step past the limit is dropped", 0x08, fx(2.75), fx(2.75), fx(2.75)},
      {"beyond the limit stays", 0x08, fx(8.0), fx(8.0), fx(8.0)},
      {"the opposite way brakes", 0x04, fx(8.0), fx(7.5), fx(8.0)},
      {"left below -3 stays", 0x04, fx(-3.25), fx(-3.25), fx(-3.25)},
      {"left and right: right wins", 0x0C, 0, fx(0.5), 0},
      {"down", 0x02, 0, 0, fx(0.5)},
      {"up and down: down wins", 0x03, fx(1.0), fx(1.0), fx(1.5)},
      {"up to -3", 0x01, fx(-2.5), fx(-2.5), fx(-3.0)},
      {"nothing held", 0x00, fx(1.0), fx(1.0), fx(1.0)},
  };
  for (const Case& c : cases) {
    SlotBuilder(0).vel(c.before, c.before);
    pad(c.pad);
    call_on(at::player_accel_x_from_pad, 0);
    // d1 holds the step, where $8000 is 0.5.
    EXPECT_EQ(cpu().d[1], 0x8000u) << c.what;
    if ((c.pad & 0x0C) == 0) {
      // With neither left nor right held, the low byte of d0 comes back zero.
      EXPECT_EQ(cpu().d[0] & 0xFF, 0u) << c.what;
    }
    // Both routines run on the same slot before either field is checked.
    call_on(at::player_accel_y_from_pad, 0);
    EXPECT_EQ(field(obj::x_vel), c.after_x) << c.what;
    EXPECT_EQ(field(obj::y_vel), c.after_y) << c.what;
  }
}

TEST_F(MotionTest, GravityTheStreamAndTheUpwardPull) {
  SlotBuilder(0).vel(fx(1.0), fx(1.0));
  call_on(at::player_apply_gravity, 0);
  // Gravity adds $7000, which is 0.4375, to the y velocity only.
  EXPECT_EQ(field(obj::y_vel), fx(1.0) + 0x7000);
  EXPECT_EQ(field(obj::x_vel), fx(1.0));
  // With sensor 3's kind at 28, the flow vector is added instead of gravity: 1.0 - 0.5 = 0.5 in x
  // and 1.0 + 0.25 = 1.25 in y.
  ram_w16(ram::sensor3_kind, 28);
  ram_w32(ram::flow_vector, static_cast<uint32_t>(fx(-0.5)));
  ram_w32(ram::flow_vector + 4, static_cast<uint32_t>(fx(0.25)));
  SlotBuilder(0).vel(fx(1.0), fx(1.0));
  call_on(at::player_apply_gravity, 0);
  EXPECT_EQ(field(obj::x_vel), fx(0.5));
  EXPECT_EQ(field(obj::y_vel), fx(1.25)) << "the stream replaces gravity";
  ram_w32(ram::flow_vector, 0);
  ram_w32(ram::flow_vector + 4, 0);
  call_on(at::player_apply_gravity, 0);
  EXPECT_EQ(field(obj::y_vel), fx(1.25)) << "a zero stream changes nothing";
  // Rising subtracts $3800, half the gravity step.
  call_on(at::player_rise, 0);
  EXPECT_EQ(field(obj::y_vel), fx(1.25) - 0x3800);
}

TEST_F(MotionTest, VerticalDampingAndCap) {
  struct Case { int32_t before, after; };
  // A speed up to 2.0 in size is kept. Above that it loses 0.5 but never goes below 2.0, and is
  // then capped at 5.0. So 4.0 gives 3.5, about 2.3 gives 2.0, and 6.0 gives 5.0; negative speeds
  // work the same way.
  const Case cases[] = {{0x0001E666, 0x0001E666}, {0x00020000, 0x00020000}, {0x00024CCC, 0x00020000},
                        {0x00040000, 0x00038000}, {0x00056666, 0x0004E666}, {0x00060000, 0x00050000},
                        {-0x0001E666, -0x0001E666}, {-0x00020000, -0x00020000}, {-0x00024CCC, -0x00020000},
                        {-0x00056666, -0x0004E666}, {-0x00060000, -0x00050000}};
  for (const Case& c : cases) {
    SlotBuilder(0).vel(0, c.before);
    call_on(at::player_limit_y_vel, 0);
    EXPECT_EQ(field(obj::y_vel), c.after) << std::hex << c.before;
  }
}

TEST_F(MotionTest, FacingFromVelocityPadAndTurns) {
  struct Vel { int32_t x_vel; uint8_t facing; };
  // A negative x velocity, even -1, gives facing 1, while zero or positive gives 0. Facing starts
  // at 7 so each result can be seen to be written.
  for (const Vel& v : {Vel{fx(-0.5), 1}, Vel{0, 0}, Vel{fx(2.0), 0}, Vel{-1, 1}}) {
    SlotBuilder(0).x_vel(v.x_vel).facing(7);
    call_on(at::player_face_from_velocity, 0);
    EXPECT_EQ(field(obj::facing), v.facing) << v.x_vel;
  }
  struct Turn { std::string what; uint32_t pad; uint8_t before, after_face, after_turn; bool animates; };
  // When both are held, left wins for facing, unlike the acceleration, where right wins.
  const Turn turns[] = {
      {"left wins over right", 0x0C, 0, 1, 1, true},
      {"right while facing right", 0x08, 0, 0, 0, false},
      {"right while facing left", 0x08, 1, 0, 0, true},
      {"left while facing left", 0x04, 3, 1, 1, false},
      {"nothing held", 0x00, 3, 3, 3, false},
  };
  for (const Turn& t : turns) {
    pad(t.pad);
    SlotBuilder(0).facing(t.before).anim_script(0x1234).field(obj::anim_timer, 5).field(obj::anim_delay, 6);
    call_on(at::player_face_from_pad, 0);
    EXPECT_EQ(field(obj::facing), t.after_face) << t.what;
    EXPECT_EQ(slot_get(0, obj::anim_script), 0x1234u) << t.what;
    // The slot is rebuilt identically, so the turn routine starts from the same state as the
    // facing routine did.
    SlotBuilder(0).facing(t.before).anim_script(0x1234).field(obj::anim_timer, 5).field(obj::anim_delay, 6);
    call_on(at::player_turn_from_pad, 0);
    EXPECT_EQ(field(obj::facing), t.after_turn) << t.what;
    // The turn animation, with timer and delay reset to 0, is expected only when going from 0 to
    // left or from 1 to right. Facing 3 with left held becomes 1 without it.
    EXPECT_EQ(slot_get(0, obj::anim_script), t.animates ? 0x00FD4Au : 0x1234u) << t.what;
    EXPECT_EQ(slot_get(0, obj::anim_timer), t.animates ? 0u : 5u) << t.what;
    EXPECT_EQ(slot_get(0, obj::anim_delay), t.animates ? 0u : 6u) << t.what;
  }
}

// Worked with x_min 0, x_max 320 and a 16-pixel margin. The next pixel is the whole part of x +
// x_vel: 10 + 5 = 15 and 15.9 both fail and are set to 16.0 with x velocity 0, and 300.5 + 5 =
// 305.5 is set to 304.0. Exactly 16 or 304 passes.
TEST_F(MotionTest, BoundsTestTheNextPixelAgainstTheMargins) {
  struct Case { std::string what; int32_t x, x_vel; int32_t x_after, x_vel_after; };
  // x_min 0, x_max 320: the next pixel must lie in 16..304.
  const Case cases[] = {
      {"next x 15: put on 16.0", fx(10.0), fx(5.0), fx(16.0), 0},
      {"next x exactly 16 passes", fx(10.0), fx(6.0), fx(10.0), fx(6.0)},
      {"15.9 counts as 15", fx(15.9), 0, fx(16.0), 0},
      {"next x 305: put on 304.0", fx(300.5), fx(5.0), fx(304.0), 0},
      {"next x exactly 304 passes", fx(304.5), 0, fx(304.5), 0},
  };
  for (const Case& c : cases) {
    SlotBuilder(0).x_fx(static_cast<uint32_t>(c.x)).x_vel(c.x_vel).field(obj::x_min, 0).field(obj::x_max, 320);
    call_on(at::player_clamp_x, 0);
    EXPECT_EQ(field(obj::x), c.x_after) << c.what;
    EXPECT_EQ(field(obj::x_vel), c.x_vel_after) << c.what;
  }
  struct YCase { std::string what; int32_t y, y_vel, y_after; };
  // The y bounds have no margin and never change the y velocity. 52.5 - 4 = 48.5 is set to 50.0,
  // while 52.5 - 2 = 50.5 passes. 199.5 + 2 is set to 200.0, while 199.5 + 0.5 lands on 200 and
  // passes.
  const YCase ycases[] = {
      {"above y_min: on it, speed kept", fx(52.5), fx(-4.0), fx(50.0)},
      {"on y_min passes", fx(52.5), fx(-2.0), fx(52.5)},
      {"below y_max: on it", fx(199.5), fx(2.0), fx(200.0)},
      {"on y_max passes", fx(199.5), fx(0.5), fx(199.5)},
  };
  for (const YCase& c : ycases) {
    SlotBuilder(0).y_fx(static_cast<uint32_t>(c.y)).y_vel(c.y_vel).field(obj::y_min, 50).field(obj::y_max, 200);
    call_on(at::player_clamp_y, 0);
    EXPECT_EQ(field(obj::y), c.y_after) << c.what;
    EXPECT_EQ(field(obj::y_vel), c.y_vel) << c.what;
  }
}

TEST_F(MotionTest, LifeLossSetsTheEndStatusAndTheCheatKeepsTheLives) {
  struct Case { uint32_t lives; bool cheat; uint32_t lives_after, status; };
  // Lives are BCD, so $10 drops to $09. Losing the last life gives status 2, while a loss at 0
  // leaves 0 lives and gives status 3. With the cheat the lives stay as they are and the status is
  // 2, even at 0.
  const Case cases[] = {{0x01, false, 0x00, 2}, {0x00, false, 0x00, 3}, {0x10, false, 0x09, 2},
                        {0x01, true, 0x01, 2}, {0x00, true, 0x00, 2}};
  for (const Case& c : cases) {
    cheat_set_enabled(CHEAT_INFINITE_LIVES, c.cheat);
    ram_w16(ram::lives, c.lives);
    ram_w16(ram::stage_end_status, 0);
    call(at::player_lose_life);
    EXPECT_EQ(ram16(ram::lives), c.lives_after) << c.lives << (c.cheat ? " cheat" : "");
    EXPECT_EQ(ram16(ram::stage_end_status), c.status) << c.lives << (c.cheat ? " cheat" : "");
  }
}

TEST_F(MotionTest, SurfaceSplashEveryFourthFrameNearTheLine) {
  struct Case { std::string what; int32_t level; uint32_t frame; int above; bool slot_free; bool splash; };
  // A splash needs a surface line, a frame divisible by 4, a free slot and the player between 56
  // above and 16 below the line. The sound plays only when the frame is also divisible by 8, so
  // frame 12 is silent.
  const Case cases[] = {
      {"56 above", 200, 8, 56, true, true},       {"16 below", 200, 8, -16, true, true},
      {"57 above", 200, 8, 57, true, false},      {"17 below", 200, 8, -17, true, false},
      {"no surface line", 0, 8, 0, true, false},  {"frame not a multiple of 4", 200, 9, 0, true, false},
      {"no free slot", 200, 8, 0, false, false},  {"frame 12: a silent splash", 200, 12, 30, true, true},
  };
  for (const Case& c : cases) {
    // Slots 55 to 62 are either all free or all taken. When all are free, the splash is expected
    // in slot 62.
    for (int s = 55; s <= 62; ++s) SlotBuilder(s).type(c.slot_free ? 0 : 5);
    // The surface level is in 16.16, with whole pixels in the high word.
    ram_w32(ram::surface_level, static_cast<uint32_t>(c.level) << 16);
    ram_w16(ram::frame_counter, c.frame);
    SlotBuilder(0).pos(100, c.level - c.above);
    services().free_slots.clear();
    services().sounds.clear();
    clear_calls();
    call_on(at::player_surface_splash, 0);
    const int slot = 62;
    if (c.splash) {
      EXPECT_EQ(slot_get(slot, obj::type), 30u) << c.what;
      // On the line plus 3, moved left by the distance to the line.
      EXPECT_EQ(slot_x(slot), 100 - std::abs(c.above)) << c.what;
      EXPECT_EQ(slot_get(slot, obj::y), static_cast<uint32_t>(c.level + 3) << 16) << c.what;
      // The x velocity $FFF40000 is -12.0 in 16.16.
      EXPECT_EQ(slot_get(slot, obj::x_vel), 0xFFF40000u) << c.what;
      EXPECT_EQ(slot_get(slot, obj::y_vel), 0u) << c.what;
      EXPECT_EQ(slot_get(slot, obj::flags) & 1, 1u) << c.what;
    } else if (c.slot_free) {
      EXPECT_EQ(slot_get(slot, obj::type), 0u) << c.what;
    }
    std::vector<uint32_t> seen = call_addresses();
    bool searched = std::find(seen.begin(), seen.end(), at::obj_find_free_slot_high) != seen.end();
    // The high free-slot search runs whenever the other conditions hold, even when no slot turns
    // out to be free.
    EXPECT_EQ(searched, c.level != 0 && c.frame % 4 == 0 && c.above <= 56 && c.above >= -16) << c.what;
    EXPECT_EQ(services().sounds, c.splash && c.frame % 8 == 0 ? std::vector<uint16_t>{0x040F} : std::vector<uint16_t>{})
        << c.what;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
