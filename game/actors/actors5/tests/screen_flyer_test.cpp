// The screen-bouncing flyer's states: placement above the player, the start
// of the flight, the flight with its hit guard and recoil, trail and puffs,
// the animation, and the closing states down to the freed slot.
#include <optional>

#include "flyer_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using FlyerTest = FlyerFamilyTest;
using S = std::vector<uint16_t>;
constexpr int OBJ = FLYER_OBJ;
// The slot that the free-slot service hands out for the trail and for pieces. Its type shows
// whether one was spawned.
constexpr int TRAIL = 20;

TEST_F(FlyerTest, AppearPlacesItHighAboveThePlayer) {
  // The $ABCD fractions are set so the test sees them survive while the pixel words change.
  SlotBuilder(OBJ).type(90).x_fx(0x0005ABCD).y_fx(0x0007ABCD).flags(0x01).field(obj::hidden, 1);
  ram_w16(ram::player_x, 1000);
  ram_w16(ram::player_y, 700);
  call(at::actor_flyer_appear);
  EXPECT_EQ(slot_get(OBJ, obj::x), 0x03E8ABCDu) << "fraction words kept";
  // The pixel y is the player's 700 minus 512, which is 188 ($BC).
  EXPECT_EQ(slot_get(OBJ, obj::y), 0x00BCABCDu);
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 188u);
  EXPECT_EQ(slot_get(OBJ, obj::y_vel), 0x40000u);
  EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
  // The flags gain $D0 on top of bit 0.
  EXPECT_EQ(flags(), 0xD1);
  EXPECT_EQ(slot_get(OBJ, obj::frame), 128u);
  EXPECT_EQ(slot_get(OBJ, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(OBJ, obj::hidden), 0u);
  EXPECT_EQ(slot_get(OBJ, obj::box_w), 32u);
  EXPECT_EQ(slot_get(OBJ, obj::box_h), 32u);
  EXPECT_EQ(slot_get(OBJ, obj::contact_damage), 16u);
}

TEST_F(FlyerTest, StartArmsTheFlightAndPuffsOnlyHighEnoughOnEighthFrames) {
  // In these cases a puff comes when the screen y is at most 336 and the counter is a multiple of
  // 8. 336 on 8 puffs and 337 does not. -5 puffs, so the compare is signed. 400 on 16 does not.
  struct Case {
    int16_t screen_y;
    uint16_t counter;
    bool puff;
  } cases[] = {{336, 8, true}, {337, 0, false}, {100, 3, false}, {-5, 0, true}, {400, 16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.screen_y << " on " << c.counter);
    puff_d0.clear();
    // The leftover damage, countdown and hit guard are set so the test sees the start clear them.
    SlotBuilder(OBJ).type(90).state(1).field(obj::screen_y, static_cast<uint16_t>(c.screen_y)).field(obj::damage, 0xFFF0)
        .field(screen_flyer::countdown, 5).field(screen_flyer::hit_guard, 7);
    frame(c.counter);
    call(at::actor_flyer_start);
    EXPECT_EQ(puff_d0, c.puff ? S{0} : S{});
    EXPECT_EQ(slot_get(OBJ, obj::state), 2u);
    EXPECT_EQ(slot_get(OBJ, obj::y_vel), 0xFFFE0000u);
    EXPECT_EQ(slot_get(OBJ, obj::x_vel), 0x40000u);
    EXPECT_EQ(slot_get(OBJ, obj::substate), 2560u);
    EXPECT_EQ(slot_get(OBJ, obj::hp), 96u) << "128 as the difficulty scales it";
    EXPECT_EQ(slot_get(OBJ, obj::damage), 0u);
    EXPECT_EQ(slot_get(OBJ, screen_flyer::countdown), 0u);
    EXPECT_EQ(slot_get(OBJ, screen_flyer::hit_guard), 0u);
  }
}

// A flyer in the middle of the screen, flying up and right on an odd frame
// (no trail, no puff), so only the hit handling and the life count show.
TEST_F(FlyerTest, FlightHitGuardAndRecoil) {
  // Life is the substate, and it drops by one each frame. A hit with the guard at 0 sets the guard
  // to 48 and plays a sound. It also sends x_vel to -4.0 when x is at or left of the player's 200
  // and to +4.0 otherwise, and turns y_vel from -2.5 to +2.5. hp below 0, or life reaching 0,
  // moves the flyer to state 2 and clears bit 6.
  struct Case {
    const char* name;
    int16_t hp, damage;
    uint16_t guard, life;
    int16_t x;
    uint16_t state, guard_after, life_after;
    bool hurts, attackable;
    S sounds;
    int32_t x_vel, y_vel;
  } cases[] = {
      {"guard counts, a pending hit is not looked at", 50, -8, 5, 100, 100, 1, 4, 99, false, true, {}, 0x40000, -0x28000},
      {"guard ends: no recoil that frame", 50, -8, 1, 100, 100, 1, 0, 99, false, true, {}, 0x40000, -0x28000},
      {"no hit: hurts again", 50, 0, 0, 100, 100, 1, 0, 99, true, true, {}, 0x40000, -0x28000},
      {"hit left of the player", 50, -8, 0, 100, 199, 1, 48, 99, false, true, {0x0217}, -0x40000, 0x28000},
      {"hit level with the player goes left", 50, -8, 0, 100, 200, 1, 48, 99, false, true, {0x0217}, -0x40000, 0x28000},
      {"hit right of the player", 50, -8, 0, 100, 201, 1, 48, 99, false, true, {0x0217}, 0x40000, 0x28000},
      {"destroyed: leaves before anything else", -1, -8, 5, 100, 100, 2, 5, 100, false, false, {}, 0x40000, -0x28000},
      {"life runs out", 50, 0, 0, 1, 100, 2, 0, 0, true, false, {}, 0x40000, -0x28000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().sounds.clear();
    // The flags start with bit $10 clear, so a case that sets it shows the flyer hurting again.
    SlotBuilder(OBJ).type(90).state(1).substate(c.life).x(c.x).y(300).vel(0x40000, -0x28000).flags(0x41)
        .hp(c.hp).field(obj::damage, static_cast<uint16_t>(c.damage)).field(screen_flyer::hit_guard, c.guard)
        .field(obj::screen_y, 250).field(obj::frame, 77);
    ram_w16(ram::player_x, 200);
    ram_w32(ram::camera_x, 0);
    frame(0x0101);
    call(at::actor_flyer_run);
    EXPECT_EQ(slot_get(OBJ, obj::state), c.state);
    EXPECT_EQ(slot_get(OBJ, screen_flyer::hit_guard), c.guard_after);
    EXPECT_EQ(slot_get(OBJ, obj::substate), c.life_after);
    // Bit 4 reads as hurting on contact and bit 6 as attackable.
    EXPECT_EQ((flags() >> 4) & 1, c.hurts ? 1 : 0);
    EXPECT_EQ((flags() >> 6) & 1, c.attackable ? 1 : 0);
    EXPECT_EQ(services().sounds, c.sounds);
    EXPECT_EQ(slot_get_signed(OBJ, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get_signed(OBJ, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(OBJ, obj::frame), 77u) << "odd frame: no animation step";
  }
}

TEST_F(FlyerTest, FlightPuffsSoundsAndTrail) {
  // In these cases a trail comes on every even counter, a puff on multiples of 16 and the sound on
  // multiples of 64, as $140 = 320 = 5 × 64 shows.
  struct Case {
    uint16_t counter;
    bool puff;
    S sounds;
    bool trail;
  } cases[] = {
      {0, true, {0x0013}, true}, {16, true, {}, true}, {64, true, {0x0013}, true}, {2, false, {}, true},
      {1, false, {}, false},     {15, false, {}, false}, {0x0140, true, {0x0013}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counter);
    services().sounds.clear();
    puff_d0.clear();
    SlotBuilder(OBJ).type(90).state(1).substate(100).x_fx(0x00640123).y(300).vel(0x40000, -0x28000).flags(0x41)
        .hp(50).field(obj::screen_y, 250);
    // The trail's slot is not cleared: what the handler does not write stays.
    SlotBuilder(TRAIL).field(obj::x, 0x0000ABCD).field(obj::y, 0x0000BCDE).field(obj::state, 9).field(obj::hp, 33);
    ram_w16(ram::random_value, 0x1234);
    ram_w8(ram::player_priority, 0x80);
    ram_w16(ram::player_x, 1000);
    // A queue of one free slot: an even frame takes it and an odd frame leaves it alone.
    services().free_slots = {TRAIL};
    frame(c.counter);
    call(at::actor_flyer_run);
    EXPECT_EQ(puff_d0, c.puff ? S{0} : S{});
    EXPECT_EQ(services().sounds, c.sounds);
    if (c.trail) {
      EXPECT_EQ(slot_get(TRAIL, obj::type), 50u);
      // The trail goes to the flyer's pixel x minus 32 plus 20 (88) and its pixel y minus 32
      // (268). Only the high words are written, so the trail keeps its own fractions and not the
      // flyer's $0123.
      EXPECT_EQ(slot_get(TRAIL, obj::x), ((100u - 32 + 20) << 16) | 0xABCD);
      EXPECT_EQ(slot_get(TRAIL, obj::y), ((300u - 32) << 16) | 0xBCDE);
      // The priority comes from the player's priority byte. The state is reset to 0, but hp is
      // left at 33.
      EXPECT_EQ(slot_get(TRAIL, obj::priority), 0x80u);
      EXPECT_EQ(slot_get(TRAIL, obj::state), 0u);
      EXPECT_EQ(slot_get(TRAIL, obj::hp), 33u);
      // A2 is left on the new trail slot.
      EXPECT_EQ(cpu().a[2], 0xFF000000u | slot::address(TRAIL));
    } else {
      EXPECT_EQ(slot_get(TRAIL, obj::type), 0u);
      EXPECT_EQ(services().free_slots.size(), 1u) << "no search on odd frames";
    }
  }
  // Every slot taken: no trail, and the flight goes on.
  SlotBuilder(OBJ).type(90).state(1).substate(100).x(100).y(300).flags(0x41).hp(50).field(obj::screen_y, 250);
  // NO_SLOT as the only answer makes the search fail.
  services().free_slots = {NO_SLOT};
  frame(2);
  const RamSnapshot before = ram_snapshot();
  call(at::actor_flyer_run);
  EXPECT_EQ(slot_get(OBJ, obj::state), 1u);
  // Only the flyer's own 128-byte slot and the stack may change.
  EXPECT_TRUE(ram_changes_outside(before, {{slot::address(OBJ), slot::address(OBJ) + 127}, STACK_BYTES}).empty());
}

TEST_F(FlyerTest, AnimationStepsEveryFourthFrameAndWrapsAfterSix) {
  // The animation steps only when the counter is a multiple of 4; counters 1 and 6 change nothing.
  // A step shows frame 10 plus the step, sets the facing listed for it and adds one. For example,
  // step 2 on counter 8 shows frame 12 and leaves step 3. Steps 6 and 9 both show frame 10 and
  // restart at 1.
  struct Case {
    uint16_t step, counter;
    std::optional<uint16_t> frame;
    uint8_t facing;
    uint16_t step_after;
  } cases[] = {
      {0, 4, 10, 0, 1}, {2, 8, 12, 0x00, 3}, {3, 0, 13, 0xFF, 4}, {5, 0, 15, 1, 6},
      {6, 0, 10, 0, 1},  // held at 6 until the next step wraps it
      {9, 0, 10, 0, 1}, {2, 1, std::nullopt, 0x33, 2}, {2, 6, std::nullopt, 0x33, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step << " on " << c.counter);
    SlotBuilder(OBJ).type(90).frame(99).facing(0x33).field(screen_flyer::anim_step, c.step);
    frame(c.counter);
    call(at::actor_flyer_animate);
    EXPECT_EQ(slot_get(OBJ, obj::frame), c.frame.value_or(99));
    EXPECT_EQ(slot_get(OBJ, obj::facing), c.facing);
    EXPECT_EQ(slot_get(OBJ, screen_flyer::anim_step), c.step_after);
    if (c.frame) {
      // After a step, A2 is left at the frame table.
      EXPECT_EQ(cpu().a[2], rom::flyer_frame_table);
    }
  }
}

TEST_F(FlyerTest, DefeatAwardsPointsAndStartsTheBlinkOut) {
  // Defeat clears flag bit $10 (0x91 to 0x81) and sets the 128-frame blink-out countdown.
  SlotBuilder(OBJ).type(90).state(2).flags(0x91);
  call(at::actor_flyer_defeated);
  EXPECT_EQ(services().awards, S{90});
  EXPECT_EQ(services().sounds, S{0x0470});
  EXPECT_EQ(slot_get(OBJ, screen_flyer::countdown), 128u);
  EXPECT_EQ(flags(), 0x81);
  EXPECT_EQ(slot_get(OBJ, obj::state), 3u);
}

TEST_F(FlyerTest, BlinkOutShowsTwoFramesInFourAndEndsBelow32) {
  // The flyer shows on counters whose low two bits are 2 or 3, and hides on 0 and 5. Each frame
  // the countdown drops by one and a type 72 piece fills the free slot. Entered at 32, the count
  // would fall below 32, so no piece comes. Instead the flyer hides, moves to state 4 with a
  // countdown of 36, and sets slot 3 to state 4, substate 0.
  struct Case {
    uint16_t countdown, counter;
    uint8_t hidden;
    bool piece, ends;
  } cases[] = {
      {128, 0, 1, true, false}, {128, 2, 0, true, false}, {128, 3, 0, true, false}, {128, 5, 1, true, false},
      {33, 2, 0, true, false},  // 32 after the count: still a piece
      {32, 2, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.countdown << " on " << c.counter);
    SlotBuilder(OBJ).type(90).state(3).substate(500).x(100).y(300).field(obj::screen_y, 250)
        .field(screen_flyer::countdown, c.countdown).field(blast::piece_count, 0);
    // Slot 3 holds another object, which the end of the blink-out rewrites.
    SlotBuilder(3).type(5).state(1).substate(7);
    services().free_slots = {TRAIL};
    frame(c.counter);
    call(at::actor_flyer_blink_out);
    EXPECT_EQ(slot_get(OBJ, obj::hidden), c.hidden);
    EXPECT_EQ(slot_get(TRAIL, obj::type), c.piece ? 72u : 0u);
    EXPECT_EQ(slot_get(OBJ, obj::substate), 499u) << "it keeps flying";
    EXPECT_EQ(slot_get(OBJ, obj::state), c.ends ? 4u : 3u);
    EXPECT_EQ(slot_get(3, obj::state), c.ends ? 4u : 1u);
    EXPECT_EQ(slot_get(3, obj::substate), c.ends ? 0u : 7u);
    EXPECT_EQ(slot_get(OBJ, screen_flyer::countdown), c.ends ? 36u : c.countdown - 1u);
    SlotBuilder{TRAIL};  // free again
  }
}

TEST_F(FlyerTest, WaitAndBurstCountdowns) {
  // The wait moves from state 5 to 6 only when it finds the countdown at 0. The burst countdown
  // spawns a type 72 piece while the count is nonzero, and frees the slot when it is 0, which then
  // reads back as state 0.
  struct Case {
    uint32_t entry;
    uint16_t countdown;
    uint16_t state_after;
    bool piece, freed;
  } cases[] = {
      {at::actor_flyer_wait, 1, 5, false, false},
      {at::actor_flyer_wait, 0, 6, false, false},
      {at::actor_flyer_burst_countdown, 1, 5, true, false},
      {at::actor_flyer_burst_countdown, 0, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.entry << std::dec << " from " << c.countdown);
    services().cleared_slots.clear();
    SlotBuilder(OBJ).type(90).state(5).x(100).y(300).field(screen_flyer::countdown, c.countdown);
    services().free_slots = {TRAIL};
    call(c.entry);
    EXPECT_EQ(slot_get(OBJ, obj::state), c.state_after);
    EXPECT_EQ(slot_get(TRAIL, obj::type), c.piece ? 72u : 0u);
    EXPECT_EQ(services().cleared_slots, c.freed ? std::vector<uint32_t>{slot::address(OBJ)} : std::vector<uint32_t>{});
    SlotBuilder{TRAIL};  // free again
  }
}

TEST_F(FlyerTest, FinalBurstMovesToThePlayerAfterTheSpawner) {
  // Fractions 1 and 2 and velocities 5 and 6 are set so the test sees the fractions kept and the
  // velocities replaced.
  SlotBuilder(OBJ).type(90).state(6).x_fx(0x00100001).y_fx(0x00200002).vel(5, 6);
  ram_w16(ram::player_x, 640);
  ram_w16(ram::player_y, 400);
  call(at::actor_flyer_final_burst);
  // The spawner runs once, before the move, and A1 is still on the flyer afterwards.
  EXPECT_EQ(call_addresses(), std::vector<uint32_t>{at::actor_spawn_seven_from_tables});
  EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(OBJ));
  // The pixel words become the player's 640 ($280) and 400 ($190).
  EXPECT_EQ(slot_get(OBJ, obj::x), 0x02800001u);
  EXPECT_EQ(slot_get(OBJ, obj::y), 0x01900002u);
  EXPECT_EQ(slot_get(OBJ, obj::y_vel), 0x40000u);
  EXPECT_EQ(slot_get(OBJ, obj::x_vel), 0x20000u);
  EXPECT_EQ(slot_get(OBJ, screen_flyer::countdown), 128u);
  EXPECT_EQ(slot_get(OBJ, obj::state), 7u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
