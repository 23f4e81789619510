// The orbiter set piece run through its handler on state and substate tables
// that lead to its routines; its local subroutines (run from the cartridge in
// the game) are recording stand-ins here.
#include <algorithm>

#include "arena_fixture.h"
#include "game/objects/tests/objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The type value only has to match the one the integration test maps in the object type table.
constexpr uint16_t ORBITER_TYPE = 300;  // any: the type is the creator's business
constexpr int ORBITER = 10;
// The intro writes the orbiter's part, type 87, into this slot.
constexpr int PART = ORBITER + 7;
// The last effect of phase one's bursts is written into this slot without a search.
constexpr int LAST_EFFECT_SLOT = ORBITER + 8;
// Shots and effects placed by search land from this slot on, so a free slot before it stays
// unused.
constexpr int SEARCH_FIRST = 35;  // $FFD180
// The finale turns the object in this slot into type 284.
constexpr int LEFTOVER = 9;       // $FFC480

// These are stubbed, so each call is recorded with its registers for the tests to inspect.
const uint32_t LOCAL_SUBROUTINES[] = {at::arena_local_039fbc, at::arena_local_03a020, at::arena_local_03a05c,
                                      at::orbiter_local_03a64e, at::orbiter_local_03ac3c, at::orbiter_local_03acc4,
                                      at::orbiter_local_03ade0, at::orbiter_local_03ae36};

class OrbiterTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    // The handler and every phase routine run as real code. The state table picks a phase routine,
    // and each phase routine indexes its own table by substate.
    routines({{at::actor_orbiter_setpiece, actor_orbiter_setpiece},
              {at::orbiter_intro, orbiter_intro},
              {at::orbiter_phase_one, orbiter_phase_one},
              {at::orbiter_p1_enter, orbiter_p1_enter},
              {at::orbiter_p1_fly_in, orbiter_p1_fly_in},
              {at::orbiter_p1_orbit, orbiter_p1_orbit},
              {at::orbiter_p1_brake, orbiter_p1_brake},
              {at::orbiter_p1_volleys, orbiter_p1_volleys},
              {at::orbiter_p1_reset_anim, orbiter_p1_reset_anim},
              {at::orbiter_p1_resume, orbiter_p1_resume},
              {at::orbiter_p1_death_bursts, orbiter_p1_death_bursts},
              {at::orbiter_p1_last_effect, orbiter_p1_last_effect},
              {at::orbiter_p1_pause, orbiter_p1_pause},
              {at::orbiter_p1_withdraw, orbiter_p1_withdraw},
              {at::orbiter_phase_two, orbiter_phase_two},
              {at::orbiter_p2_enter, orbiter_p2_enter},
              {at::orbiter_p2_place, orbiter_p2_place},
              {at::orbiter_p2_fly_in, orbiter_p2_fly_in},
              {at::orbiter_p2_hold, orbiter_p2_hold},
              {at::orbiter_p2_recoil, orbiter_p2_recoil},
              {at::orbiter_p2_sweep, orbiter_p2_sweep},
              {at::orbiter_p2_pause, orbiter_p2_pause},
              {at::orbiter_finale, orbiter_finale},
              {at::orbiter_finale_tint, orbiter_finale_tint},
              {at::orbiter_finale_wait_tint, orbiter_finale_wait_tint},
              {at::orbiter_finale_repaint, orbiter_finale_repaint},
              {at::orbiter_finale_wait_repaint, orbiter_finale_wait_repaint},
              {at::orbiter_finale_settle, orbiter_finale_settle},
              {at::orbiter_finale_end, orbiter_finale_end}});
    for (uint32_t a : LOCAL_SUBROUTINES) stub(a);
    image()
        .state_table(rom::ORBITER_STATE_TABLE,
                     {at::orbiter_intro, at::orbiter_phase_one, at::orbiter_phase_two, at::orbiter_finale})
        .state_table(rom::ORBITER_P1_TABLE,
                     {at::orbiter_p1_enter, at::orbiter_p1_fly_in, at::orbiter_p1_orbit, at::orbiter_p1_brake,
                      at::orbiter_p1_volleys, at::orbiter_p1_reset_anim, at::orbiter_p1_resume,
                      at::orbiter_p1_death_bursts, at::orbiter_p1_last_effect, at::orbiter_p1_pause,
                      at::orbiter_p1_withdraw})
        .state_table(rom::ORBITER_P2_TABLE,
                     {at::orbiter_p2_enter, at::orbiter_p2_place, at::orbiter_p2_fly_in, at::orbiter_p2_hold,
                      at::orbiter_p2_recoil, at::orbiter_p2_sweep, at::orbiter_p2_pause})
        .state_table(rom::ORBITER_FINALE_TABLE,
                     {at::orbiter_finale_tint, at::orbiter_finale_wait_tint, at::orbiter_finale_repaint,
                      at::orbiter_finale_wait_repaint, at::orbiter_finale_settle, at::orbiter_finale_end})
        .longs(rom::ORBITER_BURST_RECORD, {0x55555555, 0x66666666, 0x00070000})
        .word(rom::ORBITER_BURST_RECORD + 12, 3)
        .longs(rom::ORBITER_FINALE_RECORD, {0x77777777, 0x88888888, 0x00080000})
        .word(rom::ORBITER_FINALE_RECORD + 12, 4);
    for (int i = 0; i < 16; ++i) image().word(rom::LEAPER_PALETTE_LINE1 + 2 * i, 0x0100 + i);
    before_install();
    install();
    // Camera y is written as a long, so its word is 0x02A0 = 672, and the intro places the orbiter
    // at 674.
    ram_w16(ram::camera_x, 1200);
    ram_w32(ram::camera_y, 0x02A00000);
  }
  virtual void before_install() {}
  // Every case starts from these defaults: flags 0xD1, hp 120 and (1500, 800). Tests override only
  // what they vary.
  static SlotBuilder orbiter(uint16_t state, uint16_t substate) {
    SlotBuilder b(ORBITER);
    b.type(ORBITER_TYPE).state(state).substate(substate).flags(0xD1).hp(120).pos(1500, 800);
    return b;
  }
  uint16_t state() const { return static_cast<uint16_t>(uget(obj::state)); }
  uint16_t substate() const { return static_cast<uint16_t>(uget(obj::substate)); }
  // One step of the handler, leaving the frame counter alone.
  void handler() { step(at::actor_orbiter_setpiece); }
  // The frame counter is set first for the routines that test its bit 0.
  void frame(int f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    run_handler(at::actor_orbiter_setpiece, ORBITER);
  }
  // Scans all 64 slots in order, so the result lists slot numbers ascending.
  std::vector<int> slots_of_type(uint16_t type) const {
    std::vector<int> out;
    for (int n = 0; n < 64; ++n)
      if (uget(obj::type, n) == type) out.push_back(n);
    return out;
  }
};

// The part's slot starts dirty (type 40, damage 7) to show it is cleared before the part is
// written. The intro places the orbiter at 0x04C0 = 1216 with hp 0x7FFF, and calls 03a64e with A2
// on the part's slot. Phase one begins on frame 181, with one sound played.
TEST_F(OrbiterTest, IntroPlacesItWithItsPartAndStartsPhaseOneOnThe181stFrame) {
  SlotBuilder(PART).type(40).timer(5).field(obj::damage, 7);
  orbiter(0, 0).hp(0).flags(0);
  frame(0);
  EXPECT_EQ(uget(obj::x), 0x04C00000u);
  EXPECT_EQ(uget(obj::y), 0x02A20000u) << "2 px below the camera's top";
  EXPECT_EQ(uget(obj::priority), 0xFFu);
  EXPECT_EQ(uget(obj::anim_script), rom::ORBITER_ANIM_FLY);
  EXPECT_EQ(uget(obj::box_w), 14u);
  EXPECT_EQ(uget(obj::box_h), 40u);
  EXPECT_EQ(uget(obj::contact_damage), 8u);
  EXPECT_EQ(uget(obj::hp), 0x7FFFu);
  EXPECT_EQ(ram16(slot::address(ORBITER) + 38), 0x00C1u);
  EXPECT_EQ(uget(obj::type, PART), 87u);
  EXPECT_EQ(uget(obj::anim_script, PART), rom::ORBITER_PART_ANIM);
  EXPECT_EQ(uget(obj::damage, PART), 0u) << "the part's slot cleared first";
  ASSERT_EQ(calls_to(at::orbiter_local_03a64e), 1);
  for (const StubCall& c : calls()) {
    if (c.address == at::orbiter_local_03a64e) {
      EXPECT_EQ(c.cpu.a[2] & 0xFFFFFF, slot::address(PART));
    }
  }
  int started = -1;
  for (int f = 1; f < 300 && started < 0; ++f) {
    frame(f);
    if (state() == 1) started = f;
  }
  EXPECT_EQ(started, 181);
  EXPECT_EQ(substate(), 0u);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x06A6});
}

// Entering phase one puts the orbiter at (1232, 680), moving right at 0x48000 = 4.5 pixels a
// frame, shown, with flags 0xD1 and hp 120. The fly-in moves on once x reaches 0x06F00000 = 1776,
// aiming at (1744, 808) with a 90-frame timer.
TEST_F(OrbiterTest, PhaseOneEntersFliesRightAndStartsOrbitingAt1776) {
  orbiter(1, 0).field(obj::hidden, 1).flags(0x81).hp(0x7FFF);
  handler();
  EXPECT_EQ(uget(obj::x), 0x04D00000u);
  EXPECT_EQ(uget(obj::y), 0x02A80000u);
  EXPECT_EQ(uget(obj::x_vel), 0x48000u);
  EXPECT_EQ(uget(obj::hidden), 0u);
  EXPECT_EQ(uget(obj::flags), 0xD1u);
  EXPECT_EQ(uget(obj::hp), 120u);
  EXPECT_EQ(substate(), 1u);
  EXPECT_EQ(calls_to(at::orbiter_local_03ae36), 1) << "the prologue's subroutines run every frame";
  EXPECT_EQ(calls_to(at::orbiter_local_03a64e), 1);
  for (uint32_t x : {0x06EFFFFFu, 0x06F00000u}) {
    orbiter(1, 1).x_fx(x);
    handler();
    bool moved_on = x >= 0x06F00000u;
    EXPECT_EQ(substate(), moved_on ? 2u : 1u) << std::hex << x;
    if (moved_on) {
      EXPECT_EQ(uget(orbiter::target_x), 0x06D00000u);
      EXPECT_EQ(uget(orbiter::target_y), 0x03280000u);
      EXPECT_EQ(uget(obj::timer), 90u);
    }
  }
}

TEST_F(OrbiterTest, OrbitCirclesItsPointAndBrakesOnlyForALevelPlayerToItsLeft) {
  // A target straight below: the line to it points down (direction 16), a
  // quarter turn back from there is direction 0, along +x.
  orbiter(1, 2).pos(1744, 700).timer(5).field(orbiter::target_x, 0x06D00000).field(orbiter::target_y, 0x03280000);
  player_at(1600, 700);
  handler();
  // The speed along +x is 255 * 224 * 8.
  EXPECT_EQ(sget(obj::x_vel), 255 * 224 * 8);
  EXPECT_EQ(sget(obj::y_vel), 0);
  EXPECT_EQ(uget(obj::timer), 4u);
  EXPECT_EQ(substate(), 2u) << "no test while the timer runs";

  // The orbiter is at (1744, 700). It brakes only for a player left of it, at x < 1744, whose y
  // lies from 668 to 731, that is 32 above to 31 below. On braking it stores an eighth of each
  // speed as the brake step and sets the timer to 7.
  struct Case { int32_t player_x, player_y; bool brakes; };
  for (const Case& c : {Case{1744, 700, false}, Case{1743, 668, true}, Case{1743, 667, false}, Case{1743, 732, false},
                        Case{1743, 731, true}, Case{1745, 700, false}}) {
    orbiter(1, 2).pos(1744, 700).timer(0).field(orbiter::target_x, 0x06D00000).field(orbiter::target_y, 0x03280000);
    player_at(c.player_x, c.player_y);
    handler();
    EXPECT_EQ(substate(), c.brakes ? 3u : 2u) << c.player_x << "," << c.player_y;
    EXPECT_EQ(uget(obj::timer), c.brakes ? 7u : 0u) << "timer parked at 0 until the test passes";
    if (c.brakes) {
      EXPECT_EQ(sget(orbiter::brake_x), sget(obj::x_vel) >> 3);
      EXPECT_EQ(sget(orbiter::brake_y), sget(obj::y_vel) >> 3);
    }
  }
}

// Each brake frame takes one brake step off the speed. After 8 frames x velocity is 0x1C005 - 8 *
// 0x3800 = 5, and that remainder is zeroed. The volleys spawn type 226 shots from slot 35 at the
// orbiter's x: first (2, ±1), then (4, ±0.5) pixels a frame. The resume waits 8 frames and
// restores speed as 8 brake steps.
TEST_F(OrbiterTest, BrakeVolleysAndResumeGiveTwoPairsOfShotsAndTheSpeedBack) {
  orbiter(1, 3).timer(7).vel(0x1C000 + 5, -0x8000).field(orbiter::brake_x, (0x1C000 + 5) >> 3)
      .field(orbiter::brake_y, static_cast<uint32_t>(-0x8000 >> 3));
  for (int f = 0; f < 8; ++f) handler();
  EXPECT_EQ(substate(), 4u) << "8 frames of braking";
  EXPECT_EQ(uget(obj::x_vel) | uget(obj::y_vel), 0u) << "the rounding's rest is cleared";
  EXPECT_EQ(uget(obj::anim_script), rom::ORBITER_ANIM_FIRE);
  EXPECT_EQ(uget(obj::timer), 10u);

  // Slot 34 is free, so finding the shots from slot 35 proves where the search starts.
  SlotBuilder(SEARCH_FIRST - 1).type(0);  // free but before the search's start
  for (int f = 0; f < 12; ++f) handler();
  EXPECT_EQ(substate(), 5u) << "the second volley on the frame after the first";
  std::vector<int> shots = slots_of_type(226);
  ASSERT_EQ(shots, (std::vector<int>{SEARCH_FIRST, SEARCH_FIRST + 1, SEARCH_FIRST + 2, SEARCH_FIRST + 3}));
  const int32_t want[4][2] = {{0x20000, 0x10000}, {0x20000, -0x10000}, {0x40000, 0x8000}, {0x40000, -0x8000}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(sget(obj::x_vel, shots[i]), want[i][0]) << i;
    EXPECT_EQ(sget(obj::y_vel, shots[i]), want[i][1]) << i;
    EXPECT_EQ(slot_x(shots[i]), 1500);
    EXPECT_EQ(ram16(slot::address(shots[i]) + 38), 0u);
  }

  handler();  // animation back, timer 7
  EXPECT_EQ(substate(), 6u);
  for (int f = 0; f < 8; ++f) handler();
  EXPECT_EQ(substate(), 2u) << "back to the orbit after 8 frames";
  EXPECT_EQ(uget(obj::timer), 90u);
  EXPECT_EQ(sget(obj::x_vel), 8 * ((0x1C000 + 5) >> 3));
}

// Even with no free slot the volley still doubles the shot's x speed, halves its y speed and
// counts down volleys_left. With one free slot only the first shot, y speed +1.0, is placed.
TEST_F(OrbiterTest, VolleysWithTooFewFreeSlotsStillCountAndScale) {
  struct Case { int free_slots; std::vector<int32_t> y_vels; };
  for (const Case& c : {Case{0, {}}, Case{1, {0x10000}}}) {
    for (int n = SEARCH_FIRST; n < 64; ++n) SlotBuilder(n).type(n - SEARCH_FIRST < c.free_slots ? 0 : 99);
    orbiter(1, 4).timer(0).field(orbiter::volleys_left, 1).field(orbiter::shot_x_vel, 0x20000)
        .field(orbiter::shot_y_vel, 0x10000);
    handler();
    std::vector<int32_t> y_vels;
    for (int n : slots_of_type(226)) y_vels.push_back(sget(obj::y_vel, n));
    EXPECT_EQ(y_vels, c.y_vels) << c.free_slots;
    EXPECT_EQ(uget(orbiter::shot_x_vel), 0x40000u);
    EXPECT_EQ(uget(orbiter::shot_y_vel), 0x8000u);
    EXPECT_EQ(uget(orbiter::volleys_left), 0u);
  }
}

// A negative hp makes the next step switch to destruction: flags 0x81, damage and hp 0x7FFF, flash
// cleared, x velocity 0x1000 and the hurt animation. The bursts run at once, so the 90-frame timer
// already reads 89. The last effect comes 60 frames after the bursts' 91, and the withdraw 31
// frames after that.
TEST_F(OrbiterTest, PhaseOneDestroyedBurstsWithdrawsAndEntersPhaseTwo) {
  SlotBuilder(LAST_EFFECT_SLOT).type(40).timer(9);
  orbiter(1, 2).hp(-3).field(obj::hit_flash, 20).field(obj::palette_override, 0x80);
  SlotBuilder(30).y_vel(0x12345);
  // Every effect lands at x + ($3B & 15) - 7 and y + ($1B & 31) - 15.
  ram_w16(ram::random_value, 0x1B3B);
  int bursts_odd_frames = 0, last_effect = -1, withdraw = -1, phase_two = -1;
  for (int f = 0; f < 600 && phase_two < 0; ++f) {
    size_t before = slots_of_type(85).size();
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    // The local subroutines of the prologue leave A2; here: slot 30.
    if (substate() == 10) cpu().a[2] = 0xFF000000u | slot::address(30);
    handler();  // no velocity step: the withdraw is driven below
    if (f == 0) {
      EXPECT_EQ(uget(obj::flags), 0x81u) << "no longer attackable or harmful";
      EXPECT_EQ(uget(obj::damage), 0x7FFFu);
      EXPECT_EQ(uget(obj::hp), 0x7FFFu);
      EXPECT_EQ(uget(obj::hit_flash) | uget(obj::palette_override), 0u);
      EXPECT_EQ(uget(obj::x_vel), 0x1000u);
      EXPECT_EQ(uget(obj::anim_script), rom::LEAPER_ANIM_HURT);
      EXPECT_EQ(uget(obj::timer), 89u) << "the bursts' first frame ran at once";
    }
    if (substate() == 7 && slots_of_type(85).size() > before && (f & 1) == 0) ++bursts_odd_frames;
    if (last_effect < 0 && substate() == 9) last_effect = f;
    if (withdraw < 0 && substate() == 10) withdraw = f;
    if (state() == 2) phase_two = f;
    // The handler does not move the orbiter, so the test adds x velocity to x to drive the
    // withdraw toward 1215.
    if (substate() == 10) slot_put(ORBITER, obj::x, uget(obj::x) + uget(obj::x_vel));
  }
  EXPECT_EQ(services().awards, std::vector<uint16_t>{ORBITER_TYPE});
  EXPECT_EQ(bursts_odd_frames, 0) << "bursts only on frames with bit 0 set";
  EXPECT_EQ(last_effect, 91 + 60);
  EXPECT_EQ(uget(obj::type, LAST_EFFECT_SLOT), 85u) << "overwritten without a search";
  for (int n : slots_of_type(85)) {
    EXPECT_EQ(slot_x(n), 1500 + 4) << n;
    EXPECT_EQ(slot_y(n), 800 + 12) << n;
  }
  EXPECT_EQ(withdraw, last_effect + 31);
  ASSERT_GT(phase_two, withdraw);
  EXPECT_LE(slot_x(ORBITER), 1215);
  EXPECT_EQ(substate(), 0u);
  EXPECT_EQ(uget(obj::x_vel), 0u);
  EXPECT_EQ(uget(obj::y_vel, 30), 0u) << "the long at +18 of A2's slot";
  EXPECT_EQ(calls_to(at::arena_local_039fbc), 1);

  // At 1216 the withdraw stays in phase one and lowers x velocity by 0x2000. At 1215 it enters
  // phase two with velocity 0.
  for (int32_t x : {1216, 1215}) {
    orbiter(1, 10).x(x).x_vel(0x1000);
    handler();
    EXPECT_EQ(state(), x == 1216 ? 1u : 2u) << x;
    EXPECT_EQ(sget(obj::x_vel), x == 1216 ? 0x1000 - 0x2000 : 0) << x;
  }
}

// Entering phase two shows the orbiter, restores flags 0xD1 and hp 120, and clears pending damage.
// Placing puts it at x 1232 moving at 3.5 pixels a frame: at y 928 for a player at or above 808,
// and at 688 for one below. The fly-in passes only beyond 1776. It then aims at x 1792 and the
// player's y, with a 45-frame timer.
TEST_F(OrbiterTest, PhaseTwoPlacesByThePlayersHeightAndPassesFarXStrictly) {
  orbiter(2, 0).field(obj::hidden, 1).flags(0x81).hp(0x7FFF).field(obj::damage, 5);
  handler();
  EXPECT_EQ(uget(obj::hidden), 0u);
  EXPECT_EQ(uget(obj::flags), 0xD1u);
  EXPECT_EQ(uget(obj::hp), 120u);
  EXPECT_EQ(uget(obj::damage), 0u);
  EXPECT_EQ(calls_to(at::arena_local_03a020), 1);
  for (uint32_t py : {0x03280000u, 0x03280001u}) {
    orbiter(2, 1).field(obj::damage, 5);
    ram_w32(ram::player_y, py);
    handler();
    EXPECT_EQ(uget(obj::y), py > 0x03280000u ? 0x02B00000u : 0x03A00000u) << std::hex << py;
    EXPECT_EQ(uget(obj::x), 0x04D00000u);
    EXPECT_EQ(uget(obj::x_vel), 0x38000u);
    EXPECT_EQ(uget(obj::anim_script), rom::LEAPER_ANIM_AIR);
    EXPECT_EQ(uget(obj::damage), 0u);
  }
  for (uint32_t x : {0x06F00000u, 0x06F00001u}) {
    orbiter(2, 2).x_fx(x);
    ram_w32(ram::player_y, 0x03000000);
    handler();
    EXPECT_EQ(substate(), x > 0x06F00000u ? 3u : 2u) << std::hex << x;
    if (substate() == 3) {
      EXPECT_EQ(uget(orbiter::target_x), 0x07000000u);
      EXPECT_EQ(uget(orbiter::target_y), 0x03000000u);
      EXPECT_EQ(uget(obj::timer), 45u);
      EXPECT_EQ(uget(obj::anim_script), rom::ORBITER_ANIM_FLY);
    }
  }
}

// The orbiter is at (1760, 800) and the timer must be 0. It darts right at 4 pixels a frame only
// for a player at x < 1760 whose y lies from 792 to 807. The target y copies the player's every
// frame whether or not it darts.
TEST_F(OrbiterTest, HoldDartsOnlyForAPlayerLeftAndWithinEightPixelsAbove) {
  struct Case { int32_t player_x, player_y; uint16_t timer; bool darts; };
  for (const Case& c : {Case{1700, 800, 1, false}, Case{1700, 800, 0, true}, Case{1760, 800, 0, false},
                        Case{1759, 792, 0, true}, Case{1759, 791, 0, false}, Case{1759, 807, 0, true},
                        Case{1759, 808, 0, false}}) {
    orbiter(2, 3).pos(1760, 800).timer(c.timer).field(obj::damage, 5);
    player_at(c.player_x, c.player_y);
    handler();
    EXPECT_EQ(substate(), c.darts ? 4u : 3u) << c.player_x << "," << c.player_y;
    EXPECT_EQ(uget(orbiter::target_y), static_cast<uint32_t>(c.player_y) << 16) << "follows the player's height";
    EXPECT_EQ(uget(obj::damage), 5u) << "the hold leaves the pending hit";
    if (c.darts) {
      EXPECT_EQ(uget(obj::x_vel), 0x40000u);
      EXPECT_EQ(uget(obj::anim_script), rom::ORBITER_ANIM_FIRE);
    }
  }
  // Every call to 03ade0 during the hold gets the same D4 to D7.
  for (const StubCall& c : calls()) {
    if (c.address != at::orbiter_local_03ade0) continue;
    EXPECT_EQ(c.cpu.d[4], 0x000F0000u);
    EXPECT_EQ(c.cpu.d[5], 0x00180000u);
    EXPECT_EQ(c.cpu.d[6], 0x00001000u);
    EXPECT_EQ(c.cpu.d[7], 0x00002000u);
  }
}

// The recoil lowers x velocity by 0x4000 a frame from 4.0, and 17 frames bring it to -0x4000. The
// sweep clears damage each frame and ends at x 1216 or less with a 20-frame pause. The pause takes
// 21 frames and returns to substate 1.
TEST_F(OrbiterTest, RecoilSweepAndPauseLoopBackToThePlacing) {
  orbiter(2, 4).pos(1700, 800).x_vel(0x40000);
  int frames = 0;
  while (substate() == 4 && frames < 40) {
    frame(frames);
    ++frames;
  }
  EXPECT_EQ(frames, 17) << "4.0 - 17 x 0.25 is the first negative speed";
  EXPECT_EQ(sget(obj::x_vel), -0x4000);
  EXPECT_EQ(uget(obj::anim_script), rom::LEAPER_ANIM_AIR);
  for (int32_t x : {1217, 1216}) {
    orbiter(2, 5).x(x).vel(-0x10000, 0x5000).field(obj::damage, 5);
    handler();
    EXPECT_EQ(substate(), x == 1216 ? 6u : 5u) << x;
    EXPECT_EQ(uget(obj::damage), 0u);
  }
  EXPECT_EQ(uget(obj::timer), 20u);
  int pause = 0;
  while (substate() == 6 && pause < 40) {
    handler();
    ++pause;
  }
  EXPECT_EQ(pause, 21);
  EXPECT_EQ(substate(), 1u);
}

TEST_F(OrbiterTest, PhaseTwoDestroyedSetsTheFinaleForTheNextFrame) {
  orbiter(2, 3).hp(-1).field(obj::hit_flash, 9);
  handler();
  EXPECT_EQ(state(), 3u);
  EXPECT_EQ(substate(), 0u);
  EXPECT_EQ(ram16(slot::address(ORBITER) + 38), 0x0001u);
  EXPECT_EQ(uget(obj::damage), 0x7FFFu);
  EXPECT_EQ(uget(obj::hp), 0x7FFFu);
  EXPECT_EQ(uget(obj::x_vel), 0x1000u);
  EXPECT_EQ(uget(obj::hit_flash), 0u);
  EXPECT_EQ(uget(obj::anim_script), rom::LEAPER_ANIM_HURT);
  EXPECT_EQ(services().awards, std::vector<uint16_t>{ORBITER_TYPE});
  EXPECT_EQ(calls_to(at::arena_local_03a05c), 1);
  EXPECT_EQ(ram16(ram::palette_target + 0x20), 0u) << "the finale has not run yet";
}

TEST_F(OrbiterTest, FinaleTintsWaitsRepaintsSettlesAndLeavesAHiddenObject) {
  for (int i = 0; i < 48; ++i) ram_w16(ram::palette_target + 0x20 + 2 * i, 0x0200);
  ram_w16(ram::palette_target, 0x0020);
  SlotBuilder(LEFTOVER).type(55).state(4).substate(2).flags(0x41);
  ram_w16(ram::player_special_flag, 1);
  orbiter(3, 0).x(1300).x_vel(0x1000);
  handler();
  EXPECT_EQ(ram16(ram::palette_target + 0x20), 0x0100u);
  EXPECT_EQ(ram16(ram::palette_target + 0x3E), 0x010Fu);
  EXPECT_EQ(ram16(ram::palette_target + 0x40), 0x020Eu);
  EXPECT_EQ(ram16(ram::palette_target + 0x7E), 0x020Eu);
  EXPECT_EQ(ram16(ram::palette_target), 0x002Eu);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x06E1});
  EXPECT_EQ(uget(orbiter::palette_script), 0xFF000000u | ram::palette_scripts);
  EXPECT_EQ(uget(obj::x_vel), 0u) << "1/16 less on every finale frame";
  EXPECT_EQ(substate(), 1u);

  // The script runs; when it ends the fade sound and 21 frames later the
  // second change.
  handler();
  EXPECT_EQ(substate(), 1u);
  ram_w8(ram::palette_scripts + 1, 0);
  handler();
  EXPECT_EQ(substate(), 2u);
  EXPECT_EQ(services().sounds.back(), 0x0097u);
  int repaint = 0;
  // The hit stop is zeroed before each step, so reading 2 afterwards shows this step set it.
  while (substate() == 2 && repaint < 40) {
    ram_w16(ram::attack_hit_stop, 0);
    handler();
    EXPECT_EQ(ram16(ram::attack_hit_stop), 2u);
    ++repaint;
  }
  EXPECT_EQ(repaint, 21);
  std::vector<std::pair<uint32_t, uint32_t>> repaints;
  for (const StubCall& c : calls())
    if (c.address == at::orbiter_local_03acc4) {
      repaints.push_back({c.cpu.a[2] & 0xFFFFFF, c.cpu.a[3]});
      EXPECT_EQ(c.cpu.d[7] & 0xFFFF, 15u);
    }
  EXPECT_EQ(repaints, (std::vector<std::pair<uint32_t, uint32_t>>{
                          {ram::palette_target + 0x40, rom::LEAPER_PALETTE_LINE2},
                          {ram::palette_target + 0x60, rom::ORBITER_FINALE_COLOURS}}));
  EXPECT_EQ(ram16(ram::palette_target), 0u);
  handler();
  EXPECT_EQ(substate(), 3u) << "record 0 still busy from the tint";
  ram_w8(ram::palette_scripts + 1, 0);
  ram_w16(ram::palette_scripts, 0);
  handler();
  EXPECT_EQ(substate(), 4u);

  // At 1249 the settle waits; at 1248 it proceeds.
  slot_put(ORBITER, obj::x, 1249u << 16);
  handler();
  EXPECT_EQ(substate(), 4u) << "settles only at or left of 1248";
  slot_put(ORBITER, obj::x, 1248u << 16);
  // With player state 41 and no button held, the settle places one type 85 effect at the player's
  // x + 4 and y - 5, (1404, 895), moving left at 1.0.
  ram_w16(ram::player_state, 41);
  ram_w8(ram::pad_held, 0);
  player_at(1400, 900);
  palette_starts.clear();
  handler();
  EXPECT_EQ(substate(), 5u);
  EXPECT_EQ(uget(obj::hidden), 1u);
  EXPECT_EQ(ram16(slot::address(ORBITER) + 38), 0u);
  EXPECT_EQ(palette_starts, std::vector<uint32_t>{rom::ORBITER_SETTLE_SCRIPT});
  ASSERT_EQ(slots_of_type(85), std::vector<int>{SEARCH_FIRST});
  EXPECT_EQ(slot_x(SEARCH_FIRST), 1404);
  EXPECT_EQ(slot_y(SEARCH_FIRST), 895);
  EXPECT_EQ(sget(obj::x_vel, SEARCH_FIRST), -0x10000);

  // The end waits on the settle script. Once it clears, the end frees the orbiter's slot, turns
  // slot 9 into hidden type 284 in state 0, and clears the player's special flag.
  handler();
  EXPECT_EQ(uget(obj::type), ORBITER_TYPE) << "waits for the last script";
  ram_w8(ram::palette_scripts + 1, 0);
  ram_w16(ram::attack_hit_stop, 0);
  handler();
  EXPECT_EQ(ram16(ram::attack_hit_stop), 0u) << "the end no longer holds the hit stop";
  EXPECT_EQ(uget(obj::type), 0u);
  EXPECT_EQ(uget(obj::type, LEFTOVER), 284u);
  EXPECT_EQ(uget(obj::state, LEFTOVER) | uget(obj::substate, LEFTOVER), 0u);
  EXPECT_EQ(ram16(slot::address(LEFTOVER) + 38), 0u);
  EXPECT_EQ(uget(obj::hidden, LEFTOVER), 1u);
  EXPECT_EQ(ram16(ram::player_special_flag), 0u);
}

// Each case blocks the spawn in one way: a held button, player state 40 or a full pool from slot
// 35. The settle still moves to substate 5.
TEST_F(OrbiterTest, SettleSpawnsNothingWhileAButtonIsHeldTheStateDiffersOrNoSlotIsFree) {
  struct Case { uint8_t pad; uint16_t player_state; bool pool_full; };
  for (const Case& c : {Case{0x10, 41, false}, Case{0, 40, false}, Case{0, 41, true}}) {
    for (int n = SEARCH_FIRST; n < 64; ++n) SlotBuilder(n).type(c.pool_full ? 99 : 0);
    orbiter(3, 4).x(1200);
    ram_w8(ram::pad_held, c.pad);
    ram_w16(ram::player_state, c.player_state);
    handler();
    EXPECT_TRUE(slots_of_type(85).empty());
    EXPECT_EQ(substate(), 5u) << "goes on to the end all the same";
  }
}

// The orbiter run by the real object manager from its intro through phase
// one: it flies in, circles, brakes and fires its volleys at a level player,
// is destroyed by one strong hit, bursts, withdraws and starts phase two. Its
// part idles; its shots and effects vanish on their first frame.
class OrbiterIntegrationTest : public OrbiterTest {
 protected:
  static constexpr uint32_t SHOT_HANDLER = 0x03ADE2;
  static constexpr uint32_t EFFECT_HANDLER = 0x03ADE4;
  static constexpr uint32_t PART_HANDLER = 0x03ADE6;
  void before_install() override {
    routines_behind(manager_routine_entries());
    image()
        .lng(rom::object_type_table + 4 * ORBITER_TYPE, at::actor_orbiter_setpiece)
        .lng(rom::object_type_table + 4 * 226, SHOT_HANDLER)
        .lng(rom::object_type_table + 4 * 85, EFFECT_HANDLER)
        .lng(rom::object_type_table + 4 * 87, PART_HANDLER)
        .words(rom::ORBITER_ANIM_FLY, {0x0000, 0x0000})
        .words(rom::ORBITER_ANIM_FIRE, {0x0000, 0x0000})
        .words(rom::LEAPER_ANIM_HURT, {0x0000, 0x0000})
        .words(rom::LEAPER_ANIM_AIR, {0x0000, 0x0000})
        .words(rom::ORBITER_PART_ANIM, {0x0000, 0x0000})
        .words(rom::OBJECT_MAPPING_TABLE, {0x0002, 0x0000, 0x0000, 0x0000, 0x0000, 0x0001});
    // A1 holds the running slot. Zeroing its first word frees the slot on its first frame, which
    // the count of four shot handler calls relies on.
    auto vanish = [] { ram_w16(g_machine.cpu.a[1] & 0xFFFFFF, 0); };
    stub(SHOT_HANDLER, vanish);
    stub(EFFECT_HANDLER, vanish);
    stub(PART_HANDLER);
  }
};

// The player at (1400, 700) is left of the orbiting point and level with it, so the orbit brakes
// and fires. A hit of -200 is written once volley substate 5 is reached. Phase two then enters
// with hp 120 and places low, at 928.
TEST_F(OrbiterIntegrationTest, IntroPhaseOneDestroyedAndIntoPhaseTwo) {
  SlotBuilder(ORBITER).type(ORBITER_TYPE);
  player_at(1400, 700);
  std::vector<std::pair<uint16_t, uint16_t>> steps;  // (state, substate) as they change
  int phase_one = -1, hit = -1, phase_two = -1;
  for (int f = 0; f < 2000 && (phase_two < 0 || f < phase_two + 3); ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    // One strong hit once the first volleys have flown.
    if (hit < 0 && state() == 1 && substate() == 5) {
      slot_put(ORBITER, obj::damage, static_cast<uint16_t>(-200));
      hit = f;
    }
    call(at::obj_run_all);
    std::pair<uint16_t, uint16_t> now{state(), substate()};
    if (steps.empty() || steps.back() != now) steps.push_back(now);
    if (phase_one < 0 && state() == 1) phase_one = f;
    if (phase_two < 0 && state() == 2) phase_two = f;
  }
  ASSERT_GE(hit, 0) << "the orbiter fired at the level player";
  ASSERT_GE(phase_two, 0);
  EXPECT_EQ(phase_one, 181) << "the placing frame and 181 more";
  using P = std::pair<uint16_t, uint16_t>;
  // The hit lands after the handler of its frame, so the resume is entered
  // before the destroyed branch takes over.
  const std::vector<P> want = {{0, 1}, {1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}, {1, 7},
                               {1, 8}, {1, 9}, {1, 10}, {2, 0}, {2, 1}, {2, 2}};
  EXPECT_EQ(steps, want);
  EXPECT_EQ(calls_to(SHOT_HANDLER), 4) << "two volleys of two shots";
  EXPECT_EQ(services().awards, std::vector<uint16_t>{ORBITER_TYPE});
  EXPECT_EQ(calls_to(at::arena_local_039fbc), 1);
  EXPECT_EQ(uget(obj::hp), 120u);
  EXPECT_EQ(uget(obj::y), 0x03A00000u) << "a player at or above 808 sends it in low";
  EXPECT_EQ(uget(obj::type, PART), 87u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
