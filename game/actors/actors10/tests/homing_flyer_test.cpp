// The homing flyer: its set-up and chain segments, the attack cycle's phases
// and their boundary frames, the choice between chain and salvo, the swing's
// geometry, and its three endings.
#include "flyer_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int FLYER = 10;  // $FFC500, its chain in slots 11-15
// The chain takes slots 11 to 15; the set-up test checks that slot 16 is left alone.
constexpr int SEGMENT = 11;
constexpr int SEGMENTS = 5;

class HomingFlyerTest : public FlyerTest {
 protected:
  void SetUp() override {
    FlyerTest::SetUp();
    install();
    ram_w16(ram::frame_counter, 1);
  }

  // Slot 10 as type 231 with hp 24 and flags 0xD1; each test chains on the state, position and
  // fields it needs.
  SlotBuilder flyer() {
    SlotBuilder f(FLYER);
    f.type(231).hp(24).flags(0xD1);
    return f;
  }
  // Runs frames until the state or substate word changes (at most `limit`);
  // answers the frames it took.
  int frames_until_change(int limit = 400) {
    // Reads state and substate as one long, state in the high word and substate in the low. A
    // substate change alone also counts, as in 0x00030000 to 0x00030001.
    const uint32_t at_start = ram32(slot::address(FLYER) + obj::state);
    for (int n = 1; n <= limit; ++n) {
      run_handler(at::actor_homing_flyer_a, FLYER);
      if (ram32(slot::address(FLYER) + obj::state) != at_start) return n;
    }
    // -1 means no change within `limit` frames.
    return -1;
  }
  int32_t get(SlotField f, int n = FLYER) const { return slot_get_signed(n, f); }
};

TEST_F(HomingFlyerTest, SetUpMakesTheFlyerAndFiveHiddenSegments) {
  // hp should be 24 at difficulty 0 and 48 at any other, so 1 and 3 both give 48.
  for (uint16_t difficulty : {0, 1, 3}) {
    SCOPED_TRACE(difficulty);
    ram_w16(ram::difficulty, difficulty);
    // Slots 10 to 16 are filled with 0xA5A5, so that cleared bytes and untouched bytes can be told
    // apart.
    for (int n = FLYER; n <= SEGMENT + SEGMENTS; ++n)
      for (int i = 0; i < 128; i += 2) ram_w16(slot::address(n) + i, 0xA5A5);
    // Keep leaves the 0xA5A5 fill in place, so only the set-up's own writes change the slot.
    SlotBuilder f(FLYER, SlotBuilder::Keep{});
    f.type(231).state(0).hp(0);
    call_on(at::actor_homing_flyer_a, FLYER);
    EXPECT_EQ(get(obj::hp), difficulty ? 48 : 24);
    EXPECT_EQ(get(obj::state), 1);
    // The events byte is the high half and the flags byte the low half, so 0x00D1 means events are
    // cleared and flags are 0xD1.
    EXPECT_EQ(slot_get(FLYER, obj::events) << 8 | slot_get(FLYER, obj::flags), 0x00D1u);
    EXPECT_EQ(get(obj::x_vel), 0);
    EXPECT_EQ(get(obj::y_vel), 0);
    EXPECT_EQ(slot_get(FLYER, obj::hidden), 0u);
    EXPECT_EQ(slot_get(FLYER, obj::anim_script), rom::HOMING_FLYER_ANIM);
    EXPECT_EQ(slot_get(FLYER, obj::box_w), 16u);
    EXPECT_EQ(slot_get(FLYER, obj::box_h), 32u);
    EXPECT_EQ(slot_get(FLYER, obj::contact_damage), 12u);
    EXPECT_EQ(slot_get(FLYER, flyer::speed_limit_x), 0x24000u);
    EXPECT_EQ(slot_get(FLYER, flyer::speed_limit_y), 0x15000u);
    EXPECT_EQ(slot_get(FLYER, flyer::accel_x), 0x800u);
    EXPECT_EQ(slot_get(FLYER, flyer::steer_timer), 60u);
    for (int k = 0; k < SEGMENTS; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(slot_get(SEGMENT + k, obj::type), 87u);
      EXPECT_EQ(slot_get(SEGMENT + k, obj::hidden), 1u);
      EXPECT_EQ(slot_get(SEGMENT + k, obj::priority), 0xFFu);
      EXPECT_EQ(slot_get(SEGMENT + k, obj::anim_script), 0x000A0000u + k);
      // Each segment's box is one larger on each side than the one before: segment 2 is 10 by 6.
      EXPECT_EQ(slot_get(SEGMENT + k, obj::box_w), 8u + k);
      EXPECT_EQ(slot_get(SEGMENT + k, obj::box_h), 4u + k);
      EXPECT_EQ(slot_get(SEGMENT + k, obj::x), 0u);  // the rest of the slot cleared
      EXPECT_EQ(slot_get(SEGMENT + k, obj::flags), 0u);
    }
    EXPECT_EQ(slot_get(SEGMENT + SEGMENTS, obj::type), 0xA5A5u);  // the slot after the chain untouched
  }
}

// Each phase of the cycle by its length in frames and what it leaves.
TEST_F(HomingFlyerTest, CyclePhasesLastTheirTimersPlusOneFrame) {
  player_at(1000, 100);  // far: the salvo
  // The steer timer of 60 gives the 61 steering frames below, its timer plus one.
  flyer().state(1).pos(100, 100).field(flyer::steer_timer, 60)
      .field(flyer::accel_x, 0x800).field(flyer::accel_y, 0x800)
      .field(flyer::speed_limit_x, 0x24000).field(flyer::speed_limit_y, 0x15000);
  // Phases run back to back, each starting where the previous one left the slot, so their order
  // matters.
  struct Phase {
    uint32_t state_and_substate;  // before
    int frames;
    uint32_t after;
    int16_t timer;
  } phases[] = {
      {0x00010000, 61, 0x00020000, 7},   // steering
      {0x00020000, 8, 0x00030000, -1},   // braking
      {0x00030000, 1, 0x00030001, 4},    // choosing: the salvo
      {0x00030001, 38, 0x00040000, 7},   // the salvo
      {0x00040000, 8, 0x00010000, -1},   // speeding up
  };
  int32_t vx_end_of_steering = 0, vy_end_of_steering = 0;
  for (const Phase& p : phases) {
    SCOPED_TRACE(testing::Message() << std::hex << p.state_and_substate);
    ASSERT_EQ(ram32(slot::address(FLYER) + obj::state), p.state_and_substate);
    EXPECT_EQ(frames_until_change(), p.frames);
    EXPECT_EQ(ram32(slot::address(FLYER) + obj::state), p.after);
    EXPECT_EQ(get(obj::timer), p.timer);
    if (p.state_and_substate == 0x00010000) {
      vx_end_of_steering = get(obj::x_vel);
      vy_end_of_steering = get(obj::y_vel);
    }
    if (p.state_and_substate == 0x00020000) {  // at rest, within the shift's remainder
      EXPECT_LE(std::abs(get(obj::x_vel)), 7);
      EXPECT_LE(std::abs(get(obj::y_vel)), 7);
    }
  }
  // After a whole cycle the steer timer is back at 60 and the velocity is back at its
  // end-of-steering value.
  EXPECT_EQ(get(flyer::steer_timer), 60);
  EXPECT_EQ(get(obj::x_vel), vx_end_of_steering);
  EXPECT_EQ(get(obj::y_vel), vy_end_of_steering);
  // That is 61 x 0x800 = 0x1E800.
  EXPECT_EQ(vx_end_of_steering, 61 * 0x800);  // one step toward the player a frame
}

TEST_F(HomingFlyerTest, ThePlayerWithinReachGetsTheChainElseTheSalvo) {
  // The chain covers dx from -112 to 111 and dy from -80 to 79, a half-open range. So 112 to the
  // right or 113 to the left already brings the salvo, while the corner (-112, -80) still brings
  // the chain.
  struct Case {
    int dx, dy;  // the player relative to the flyer
    uint16_t substate;
  } cases[] = {
      {-112, 0, 2}, {111, 0, 2}, {112, 0, 1}, {-113, 0, 1},
      {0, -80, 2},  {0, 79, 2},  {0, 80, 1},  {0, -81, 1},
      {-112, -80, 2}, {300, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.dx << " " << c.dy);
    player_at(500 + c.dx, 300 + c.dy);
    // State 3 with substate 0 is the choice, made in a single call.
    flyer().state(3).substate(0).pos(500, 300);
    call_on(at::actor_homing_flyer_a, FLYER);
    EXPECT_EQ(slot_get(FLYER, obj::substate), c.substate);
    EXPECT_EQ(slot_get(FLYER, obj::anim_script),
              c.substate == 2 ? rom::HOMING_FLYER_SWING_ANIM : rom::HOMING_FLYER_SALVO_ANIM);
  }
}

TEST_F(HomingFlyerTest, ShotsAndChainSitBySideOfTheFacing) {
  for (uint8_t facing : {0, 1}) {
    SCOPED_TRACE(int{facing});
    // The salvo's first shot; the flyer turns to facing 1 when the player
    // stands to its right.
    player_at(facing ? 1000 : 0, 300);
    shots.clear();
    // Facing 1 puts the shot 6 pixels left of the flyer (494), and facing 0 puts it 6 pixels right
    // (506).
    flyer().state(3).substate(1).pos(500, 300).facing(facing).timer(0).field(flyer::shots_left, 3);
    call_on(at::actor_homing_flyer_a, FLYER);
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_EQ(shots[0].d[0], fx(facing ? 494 : 506));
    EXPECT_EQ(shots[0].d[1], fx(300));
    EXPECT_EQ(shots[0].d[2], 1u);
    EXPECT_EQ(shots[0].d[4], 0xFFFFFFFFu);
    EXPECT_EQ(shots[0].d[5], 127u);
    // A2 should point at the first slot of the effect pool, with its top byte set.
    EXPECT_EQ(shots[0].a[2], 0xFF000000u | slot::address(slot::EFFECT_POOL_FIRST));
    // The chain's first frame puts every segment on its base, drawn and harmful.
    player_at(facing ? 501 : 500, 300);
    flyer().state(3).substate(0).pos(500, 300).facing(facing);
    call_on(at::actor_homing_flyer_a, FLYER);
    for (int k = 0; k < SEGMENTS; ++k) {
      // The chain's base is 10 pixels to the side and 8 pixels up: 510 or 490 across, and 292
      // down.
      EXPECT_EQ(slot_get(SEGMENT + k, obj::x), fx(facing ? 510 : 490));
      EXPECT_EQ(slot_get(SEGMENT + k, obj::y), fx(292));
      EXPECT_EQ(slot_get(SEGMENT + k, obj::hidden), 0u);
      EXPECT_EQ(slot_get(SEGMENT + k, obj::flags) & 0x10, 0x10u);
    }
  }
}

TEST_F(HomingFlyerTest, SalvoFiresOnItsFifthSixteenthAndTwentySeventhFrames) {
  for (bool pool_full : {false, true}) {
    SCOPED_TRACE(pool_full);
    shots.clear();
    // With the pool full the free-slot search still runs on the same frames, but no shot is added.
    fill_effect_pool(pool_full ? 85 : 0);
    player_at(1000, 300);
    // Timer 4 puts the first shot on frame 5; the later shots come 11 frames apart (16, 27), and
    // the salvo ends on frame 38, the same 38 frames as its phase in the cycle test.
    flyer().state(3).substate(1).pos(500, 300).timer(4).field(flyer::shots_left, 3);
    std::vector<int> fired;
    int frame = 0;
    while (slot_get(FLYER, obj::state) == 3 && frame < 100) {
      ++frame;
      size_t before = shots.size();
      clear_calls();
      call_on(at::actor_homing_flyer_a, FLYER);
      bool searched = false;
      // A shot attempt is detected by a call to the free-slot search, whether or not it finds a
      // slot.
      for (uint32_t a : call_addresses()) searched |= a == at::obj_find_free_effect_slot;
      if (searched) fired.push_back(frame);
      EXPECT_EQ(shots.size(), before + (searched && !pool_full ? 1 : 0));
    }
    EXPECT_EQ(fired, (std::vector<int>{5, 16, 27}));
    EXPECT_EQ(frame, 38);
    EXPECT_EQ(slot_get(FLYER, obj::anim_script), rom::HOMING_FLYER_ANIM);
  }
}

// The wave table answers 127 for the cosine index and -64 for the sine one;
// with radius 2064 the tip stands 127 x 16 x 2064 units right of the base and
// -64 x 8 x 2064 below it, the other segments at 3/16 steps of that.
TEST_F(HomingFlyerTest, SwingPlacesTheTipOnTheEllipseAndTheSegmentsOnTheLine) {
  // Index 0x80 is the angle 0x40 plus 0x40; every other index gives 0xC0, which as a signed byte
  // is -64.
  services().wave = [](uint8_t index) -> uint8_t { return index == 0x40 + 0x40 ? 127 : 0xC0; };
  flyer().state(3).substate(2).pos(500, 300).field(flyer::swing_angle, 0x40)
      .field(flyer::swing_radius, 2064).field(flyer::swing_rate, 0).field(flyer::swing_accel, 5);
  call_on(at::actor_homing_flyer_a, FLYER);
  const int32_t base_x = static_cast<int32_t>(fx(490)), base_y = static_cast<int32_t>(fx(292));
  // That is dx = 2032 x 2064 = 4194048 and dy = -512 x 2064 = -1056768.
  const int32_t dx = 127 * 16 * 2064, dy = -64 * 8 * 2064;
  EXPECT_EQ(get(obj::x, SEGMENT), base_x + dx);
  EXPECT_EQ(get(obj::y, SEGMENT), base_y + dy);
  for (int k = 1; k < SEGMENTS; ++k) {
    // Segment k stands k x 3 sixteenths of the way to the tip: for k = 1 that is 3 x 262128 =
    // 786384 across.
    EXPECT_EQ(get(obj::x, SEGMENT + k), base_x + k * 3 * (dx >> 4)) << k;
    EXPECT_EQ(get(obj::y, SEGMENT + k), base_y + k * 3 * (dy >> 4)) << k;
  }
  // The angle falls by 8 a frame, from 0x40 to 0x38.
  EXPECT_EQ(get(flyer::swing_angle), 0x38);
  EXPECT_EQ(get(flyer::swing_accel), -7);  // turned at 2064
  // The rate 0 plus the turned accel of -7 gives -7, and the radius 2064 - 7 gives 2057.
  EXPECT_EQ(get(flyer::swing_rate), -7);
  EXPECT_EQ(get(flyer::swing_radius), 2057);
}

TEST_F(HomingFlyerTest, SwingFromTheSetUpValuesLastsSeventyNineFrames) {
  player_at(500, 300);
  flyer().state(3).substate(0).pos(500, 300);
  call_on(at::actor_homing_flyer_a, FLYER);
  ASSERT_EQ(slot_get(FLYER, obj::substate), 2u);
  int frames = 0, peak = 0, turned_at = 0;
  while (slot_get(FLYER, obj::state) == 3 && frames < 200) {
    ++frames;
    call_on(at::actor_homing_flyer_a, FLYER);
    peak = std::max(peak, get(flyer::swing_radius));
    if (!turned_at && get(flyer::swing_accel) < 0) turned_at = frames;
  }
  EXPECT_EQ(frames, 79);
  EXPECT_EQ(turned_at, 28);
  EXPECT_EQ(peak, 3560);
  // From 128, falling 8 each frame for 79 frames: 128 - 632 = -504, which wraps in a byte to 8.
  EXPECT_EQ(get(flyer::swing_angle), (128 - 79 * 8) & 255);
  EXPECT_EQ(get(obj::state), 4);
  // The swing hands over to state 4 with timer 7, the 8-frame speeding-up phase of the cycle.
  EXPECT_EQ(get(obj::timer), 7);
  for (int k = 0; k < SEGMENTS; ++k) {
    // Every segment is hidden again and its 0x10 flag cleared.
    EXPECT_EQ(slot_get(SEGMENT + k, obj::hidden), 1u);
    EXPECT_EQ(slot_get(SEGMENT + k, obj::flags) & 0x10, 0u);
  }
}

TEST_F(HomingFlyerTest, DestroyedFlyerIsKnockedAwayScoresAndFallsInTheSameFrame) {
  ram_w16(ram::frame_counter, 4);  // a puff frame
  player_at(400, 300);
  flyer().state(2).pos(500, 300).hp(-1).vel(0x12345, 0x6789).flags(0xD1);
  clear_calls();
  call_on(at::actor_homing_flyer_a, FLYER);
  EXPECT_EQ(get(obj::state), FALL_STATE);
  EXPECT_EQ(get(obj::hp), 0x7FFF);
  EXPECT_EQ(get(obj::damage), 0x7FFF);
  // The flag bits 0x50 are cleared and 0x02 is set: 0xD1 becomes 0x83.
  EXPECT_EQ(slot_get(FLYER, obj::flags), (0xD1u & ~0x50u) | 0x02u);
  EXPECT_EQ(slot_get(FLYER, obj::anim_script), rom::HOMING_FLYER_HIT_ANIM);
  // Straight to the right of the player: direction 0 at speed 240, times 8,
  // then the fall's first steps.
  EXPECT_EQ(get(obj::x_vel), 255 * 240 * 8 - 0x5000);
  EXPECT_EQ(get(obj::y_vel), 0x1800);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x003A}));
  EXPECT_EQ(services().awards.size(), 1u);
  EXPECT_EQ(effects(), (std::vector<uint32_t>{rom::PUFF_EFFECT_RECORD}));
  std::vector<uint32_t> order;
  for (uint32_t a : call_addresses())
    if (a == at::homing_flyer_routine_0384E2 || a == at::snd_request || a == at::hud_award_points_for_object)
      order.push_back(a);
  EXPECT_EQ(order, (std::vector<uint32_t>{at::homing_flyer_routine_0384E2, at::snd_request,
                                          at::hud_award_points_for_object}));
  // The first call made receives the flyer's slot in A1, with the top byte set.
  EXPECT_EQ(calls().front().cpu.a[1], 0xFF000000u | slot::address(FLYER));
  // Cannot be destroyed again: the next frame only falls.
  services().sounds.clear();
  ram_w16(ram::frame_counter, 5);
  call_on(at::actor_homing_flyer_a, FLYER);
  // The second frame only subtracts another 0x5000, with no knock-back and no sound.
  EXPECT_EQ(get(obj::x_vel), 255 * 240 * 8 - 2 * 0x5000);
  EXPECT_TRUE(services().sounds.empty());
}

TEST_F(HomingFlyerTest, FallSmokesEveryFourthFrameWhileTheEffectPoolHasRoom) {
  struct Case {
    uint16_t frame;
    bool pool_full;
    size_t effects;
  } cases[] = {{8, false, 1}, {9, false, 0}, {10, false, 0}, {12, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    fill_effect_pool(c.pool_full ? 85 : 0);
    ram_w16(ram::frame_counter, c.frame);
    flyer().state(FALL_STATE).pos(500, 300).vel(0, 0);
    clear_calls();
    call_on(at::actor_homing_flyer_a, FLYER);
    EXPECT_EQ(effects().size(), c.effects);
    // From zero velocity, one fall frame leaves -0x5000 across and 0x1800 down, whether or not it
    // smoked.
    EXPECT_EQ(get(obj::x_vel), -0x5000);
    EXPECT_EQ(get(obj::y_vel), 0x1800);
    if (c.effects) {
      // The smoke spawn's D2 has -6 in its upper word.
      EXPECT_EQ(calls().back().cpu.d[2], 0xFFFA0000u);
    }
  }
}

TEST_F(HomingFlyerTest, RetreatBrakesThenFliesToFiveHundredTwelveAndFreesItsSlot) {
  flyer().state(RETREAT_STATE).substate(0).pos(300, 128).vel(0x10000, -0x8000);
  clear_calls();
  call_on(at::actor_homing_flyer_a, FLYER);  // first frame also brakes once
  EXPECT_EQ(call_addresses().front(), at::homing_flyer_routine_0384E2);
  EXPECT_EQ(get(obj::substate), 1);
  // One brake of 0x2000 is applied on the first frame.
  EXPECT_EQ(get(obj::x_vel), 0x10000 - 0x2000);
  EXPECT_EQ(get(obj::timer), 6);
  int frames = 1;
  while (get(obj::substate) == 1 && frames < 50) {
    call_on(at::actor_homing_flyer_a, FLYER);
    ++frames;
  }
  // Braking takes 8 frames in all: the first frame plus seven more from timer 6.
  EXPECT_EQ(frames, 8);
  EXPECT_EQ(get(obj::x_vel), 0);
  EXPECT_EQ(get(obj::y_vel), 0);
  EXPECT_EQ(slot_get(FLYER, flyer::speed_limit_x), 0x280000u);
  EXPECT_EQ(slot_get(FLYER, flyer::accel_x), 0x2000u);
  EXPECT_EQ(slot_get(FLYER, flyer::speed_limit_y), 0x20000u);
  EXPECT_EQ(slot_get(FLYER, flyer::accel_y), 0x3000u);
  EXPECT_EQ(slot_get(FLYER, obj::flags) & 2, 2u);
  // Flying off: freed on the first frame its x word is 512 or more.
  for (int x : {511, 512, 600}) {
    SCOPED_TRACE(x);
    SlotBuilder f(FLYER, SlotBuilder::Keep{});
    f.type(231).state(RETREAT_STATE).substate(2).x(x).y(128).vel(0, 0);
    call_on(at::actor_homing_flyer_a, FLYER);
    EXPECT_EQ(slot_get(FLYER, obj::type), x >= 512 ? 0u : 231u);
    EXPECT_EQ(get(obj::x_vel), x >= 512 ? 0 : 0x2000);
  }
}

TEST_F(HomingFlyerTest, ExitStopsFlashesForElevenFramesThenLeavesLeft) {
  ram_w16(ram::frame_counter, 0x0100);
  flyer().state(EXIT_STATE).substate(0).pos(300, 128).vel(0x10000, 0x10000).hp(5);
  clear_calls();
  call_on(at::actor_homing_flyer_a, FLYER);
  // hp 0x7FFF keeps the flyer from being destroyed during its exit.
  EXPECT_EQ(get(obj::hp), 0x7FFF);
  // Timer 10 gives the eleven flashing frames checked below.
  EXPECT_EQ(get(obj::timer), 10);
  EXPECT_EQ(get(obj::x_vel), 0);
  EXPECT_EQ(get(obj::substate), 1);
  EXPECT_EQ(slot_get(FLYER, obj::flags) & 2, 2u);
  EXPECT_EQ(slot_get(FLYER, obj::anim_script), rom::HOMING_FLYER_HIT_ANIM);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x003A}));
  std::vector<uint8_t> palette;
  std::vector<size_t> puffs;
  for (int frame = 1; frame <= 11; ++frame) {
    ram_w16(ram::frame_counter, 0x0100 + frame);
    clear_calls();
    call_on(at::actor_homing_flyer_a, FLYER);
    palette.push_back(static_cast<uint8_t>(slot_get(FLYER, obj::palette_override)));
    puffs.push_back(effects().size());
  }
  // Each value is 0x80 with the frame counter's low two bits: frame 0x101 gives 0x81 and frame
  // 0x104 gives 0x80.
  EXPECT_EQ(palette, (std::vector<uint8_t>{0x81, 0x82, 0x83, 0x80, 0x81, 0x82, 0x83, 0x80, 0x81, 0x82, 0x83}));
  // Puffs come on even frames only.
  EXPECT_EQ(puffs, (std::vector<size_t>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
  EXPECT_EQ(get(obj::substate), 2);
  EXPECT_EQ(get(obj::x_vel), -0x40000);
  // Leaving: 0.5 faster each frame, trail puffs 13 right and 8 up every 4th.
  ram_w16(ram::frame_counter, 0x0110);
  clear_calls();
  call_on(at::actor_homing_flyer_a, FLYER);
  // -0x40000 - 0x8000: half a pixel faster to the left.
  EXPECT_EQ(get(obj::x_vel), -0x48000);
  EXPECT_EQ(slot_get(FLYER, obj::palette_override), 0x80u);
  ASSERT_EQ(effects(), (std::vector<uint32_t>{rom::HOMING_FLYER_EXIT_TRAIL_PUFFS}));
  const StubCall& spawn = calls().back();
  // The trail puff is 13 pixels right of the flyer (0xD0000) and 8 pixels up, and D2 has -5 in its
  // upper word.
  EXPECT_EQ(spawn.cpu.d[0], fx(300) + 0xD0000);
  EXPECT_EQ(spawn.cpu.d[1], fx(128) - 0x80000);
  EXPECT_EQ(spawn.cpu.d[2], 0xFFFB0000u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
