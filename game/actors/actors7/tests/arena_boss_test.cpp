// The arena boss: its set-up from the stage loader, the entrance states with
// their boundary frames, the hit filter, the leap trigger, the shots and
// their removal off screen, and a full slot table that must not be written
// past.
#include "arena_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace arena7;

// The boss lives in BOSS and its drawn sprite in SPRITE. Most tests set up both, because the boss
// code also writes the sprite.
class ArenaBossTest : public Arena7Test {
 protected:
  void SetUp() override {
    Arena7Test::SetUp();
    use(SVC_SOUND | SVC_SLOT_CLEARS | SVC_FREE_SLOTS);
  }
  // A boss in the fight, standing in sub-state 0 at (600, 192).
  void fighting_boss(uint8_t facing = 0, uint8_t hit_flag = 0) {
    // This is a boss mid-fight: state 5, hp 300, flags 0xD1, with its sprite on the same pixels.
    // The leap, shot and end-of-fight tests start from it.
    SlotBuilder(BOSS).type(BOSS_TYPE).state(5).pos(600, 192).hp(300).facing(facing).flags(0xD1)
        .field(arena_boss::hit_flag, hit_flag);
    SlotBuilder(SPRITE).type(SPRITE_TYPE).pos(600, 192);
  }
};

// The set-up runs through the player's slot, yet its writes go to slot 3 and a few stage words.
// The stale type 77, state 9 and timer 1234 are all overwritten.
TEST_F(ArenaBossTest, StageSetUpBuildsTheBossAndLeavesThePlayerAlone) {
  SlotBuilder(PLAYER).type(1).state(0).pos(100, 300).hp(16);
  SlotBuilder(BOSS).type(77).state(9).timer(1234);  // whatever was in slot 3 goes
  const RamSnapshot before = ram_snapshot();
  call_on(at::actor_state_dispatch_2c394, PLAYER);

  EXPECT_EQ(slot_get(BOSS, obj::type), BOSS_TYPE);
  EXPECT_EQ(slot_get(BOSS, obj::state), 1u);
  EXPECT_EQ(slot_get(BOSS, obj::hp), 640u);
  EXPECT_EQ(slot_get(BOSS, obj::frame), 57u);
  EXPECT_EQ(slot_get(BOSS, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(BOSS, obj::hidden), 1u);
  EXPECT_EQ(slot_get(BOSS, obj::timer), 0u);
  EXPECT_EQ(ram16(ram::plane_b_x_step), 0xFFFFu);
  EXPECT_EQ(ram16(ram::player_special_flag), 1u);
  EXPECT_EQ(ram16(ram::camera_limits + 2), 512u);
  EXPECT_EQ(vdp_writes(), (std::vector<DevAccess>{{'W', 0xC00004, 0x8C89}}));
  // Only slot 3 and the words above change; the player is untouched.
  EXPECT_EQ(ram_changes_outside(before, {{slot::address(BOSS), slot::address(BOSS) + 127},
                                         {ram::plane_b_x_step, ram::plane_b_x_step + 1},
                                         {ram::player_special_flag, ram::player_special_flag + 1},
                                         {ram::scaled_hit_points, ram::scaled_hit_points + 1},
                                         {ram::camera_limits + 2, ram::camera_limits + 3},
                                         {0xFFFE00 - 16, 0xFFFFFF}}),
            std::vector<uint32_t>{});
}

// The lock turns on the sign of camera_x minus 512 as a signed word. For example, 0x81FF - 0x200 =
// 0x7FFF is positive and locks, while 0x8200 - 0x200 = 0x8000 is negative and does not, just like
// 0 and 511.
TEST_F(ArenaBossTest, WaitsForTheCameraByTheSignOfTheDifference) {
  struct Case {
    uint16_t camera_x;
    bool locks;
  } cases[] = {{0, false}, {511, false}, {512, true}, {700, true}, {0x81FF, true}, {0x8200, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera_x);
    SlotBuilder(PLAYER).type(1).state(2);
    SlotBuilder(BOSS).type(BOSS_TYPE).state(1);
    ram_w16(ram::camera_x, c.camera_x);
    ram_w16(ram::camera_limits, 0);
    call_on(at::actor_state_dispatch_2c394, BOSS);
    EXPECT_EQ(slot_get(BOSS, obj::state), c.locks ? 2u : 1u);
    EXPECT_EQ(slot_get(BOSS, obj::substate), c.locks ? 32u : 0u);
    EXPECT_EQ(ram16(ram::camera_limits), c.locks ? 512u : 0u);
    EXPECT_EQ(slot_get(PLAYER, obj::x_min), c.locks ? 512u : 0u);
    // On a lock the player's range becomes 512 to 832, a span of 320 pixels starting at the new
    // camera limit.
    EXPECT_EQ(slot_get(PLAYER, obj::x_max), c.locks ? 832u : 0u);
  }
}

// arena_boss_appear is called 32 times. Only the 32nd call places the boss, moves it to state 3
// and builds the sprite.
TEST_F(ArenaBossTest, AppearsOnTheThirtySecondFrameWithItsSprite) {
  SlotBuilder(BOSS).type(BOSS_TYPE).state(2).substate(32).x_fx(0x01230456).y_fx(0x00450789);
  for (int frame = 1; frame <= 32; ++frame) {
    SCOPED_TRACE(frame);
    call_on(at::arena_boss_appear, BOSS);
    const bool placed = frame == 32;
    EXPECT_EQ(slot_get(BOSS, obj::state), placed ? 3u : 2u);
    EXPECT_EQ(slot_get(SPRITE, obj::type), placed ? SPRITE_TYPE : 0u);
  }
  // Pixel words placed, fractions kept; the sprite on the same pixels.
  EXPECT_EQ(slot_get(BOSS, obj::x), 0x03200456u);
  EXPECT_EQ(slot_get(BOSS, obj::y), 0x00000789u);
  EXPECT_EQ(slot_get(BOSS, obj::flags), 0xD1u);
  EXPECT_EQ(slot_get(BOSS, obj::box_w), 32u);
  EXPECT_EQ(slot_get(BOSS, obj::box_h), 64u);
  EXPECT_EQ(slot_get(BOSS, obj::contact_damage), 16u);
  EXPECT_EQ(slot_get(BOSS, obj::y_vel), 0x10000u);
  EXPECT_EQ(slot_get(BOSS, arena_boss::substate), 0u);
  EXPECT_EQ(slot_x(SPRITE), 800);
  EXPECT_EQ(slot_y(SPRITE), 0);
  EXPECT_EQ(slot_get(SPRITE, obj::anim_script), rom::ARENA_BOSS_ANIM_STAND);
  EXPECT_EQ(slot_get(SPRITE, obj::flags), 1u);
  EXPECT_EQ(slot_get(SPRITE, obj::priority), 0xFFu);
}

// Landing is a signed test against 192, so -5 counts as above the floor. A landing snaps y to 192,
// zeroes both speeds and plays one landing sound.
TEST_F(ArenaBossTest, DropLandsOnTheFirstFrameAtOrBelowTheFloor) {
  struct Case {
    int16_t y;
    bool lands;
  } cases[] = {{-5, false}, {191, false}, {192, true}, {260, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    services().sounds.clear();
    SlotBuilder(BOSS).type(BOSS_TYPE).state(3).pos(800, c.y).y_vel(0x28000);
    SlotBuilder(SPRITE).type(SPRITE_TYPE).pos(800, c.y).anim_script(rom::ARENA_BOSS_ANIM_STAND);
    call_on(at::arena_boss_drop, BOSS);
    if (c.lands) {
      EXPECT_EQ(slot_y(BOSS), 192);
      EXPECT_EQ(slot_y(SPRITE), 192);
      EXPECT_EQ(slot_get(BOSS, obj::y_vel), 0u);
      EXPECT_EQ(slot_get(SPRITE, obj::y_vel), 0u);
      EXPECT_EQ(slot_get(SPRITE, obj::anim_script), rom::ARENA_BOSS_ANIM_LANDED);
      EXPECT_EQ(slot_get(BOSS, obj::state), 4u);
      EXPECT_EQ(slot_get(BOSS, obj::substate), 16u);
      EXPECT_EQ(services().sounds, std::vector<uint16_t>{LANDING_SOUND});
    } else {
      EXPECT_EQ(slot_y(BOSS), c.y);
      // A falling frame adds 0x6000 to the speed of both objects (0x28000 to 0x2E000) but does not
      // move y in the same call.
      EXPECT_EQ(slot_get(BOSS, obj::y_vel), 0x2E000u);
      EXPECT_EQ(slot_get(SPRITE, obj::y_vel), 0x2E000u);
      EXPECT_EQ(slot_get(SPRITE, obj::anim_script), rom::ARENA_BOSS_ANIM_STAND);
      EXPECT_EQ(slot_get(BOSS, obj::state), 3u);
      EXPECT_TRUE(services().sounds.empty());
    }
  }
}

// Every settle frame writes 4 to the shake amplitude. The 16th frame also moves to state 5 and
// makes the one register write 0x8C81, replacing the 0x8C89 written by the set-up.
TEST_F(ArenaBossTest, SettleShakesEveryFrameAndEndsShadowOnTheSixteenth) {
  SlotBuilder(BOSS).type(BOSS_TYPE).state(4).substate(16);
  for (int frame = 1; frame <= 16; ++frame) {
    SCOPED_TRACE(frame);
    ram_w16(ram::shake_a_amplitude, 0);
    clear_log();
    call_on(at::arena_boss_settle, BOSS);
    EXPECT_EQ(ram16(ram::shake_a_amplitude), 4u);
    EXPECT_EQ(slot_get(BOSS, obj::state), frame == 16 ? 5u : 4u);
    EXPECT_EQ(vdp_writes(), (frame == 16 ? std::vector<DevAccess>{{'W', 0xC00004, 0x8C81}} : std::vector<DevAccess>{}));
  }
}

// Damage stays pending only when the player is in state 6, 8 or 11; in states 5 and 12 it is
// dropped. Pending damage sets the hit flag. From sub-state 2 or 6 it also swaps to the other one
// (2 to 6, 6 to 2), negates x_vel and shows the hit animation, while sub-state 0 gets only the
// flag.
TEST_F(ArenaBossTest, HitsCountOnlyWhileThePlayerAttacks) {
  struct Case {
    uint16_t player_state;
    uint16_t damage;
    uint16_t substate;
    uint16_t kept_damage, hit_flag, next_substate;
    bool turned;
  } cases[] = {
      {5, 0xFFF0, 2, 0, 0, 2, false},       // not attacking: dropped
      {12, 0xFFF0, 2, 0, 0, 2, false},
      {6, 0xFFF0, 0, 0xFFF0, 1, 0, false},  // standing: only the flag
      {11, 0xFFF0, 2, 0xFFF0, 1, 6, true},  // walking: turns round
      {8, 0xFFF0, 6, 0xFFF0, 1, 2, true},
      {8, 0, 2, 0, 0, 2, false},            // nothing pending
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player_state << " " << c.substate);
    SlotBuilder(PLAYER).type(1).state(c.player_state);
    SlotBuilder(BOSS).type(BOSS_TYPE).state(5).hp(300).x_vel(0x18000).field(obj::damage, c.damage)
        .field(arena_boss::substate, c.substate);
    SlotBuilder(SPRITE).type(SPRITE_TYPE);
    call_on(at::arena_boss_take_hits, BOSS);
    EXPECT_EQ(slot_get(BOSS, obj::damage), c.kept_damage);
    EXPECT_EQ(slot_get(BOSS, arena_boss::hit_flag), c.hit_flag);
    EXPECT_EQ(slot_get(BOSS, arena_boss::substate), c.next_substate);
    EXPECT_EQ(slot_get_signed(BOSS, obj::x_vel), c.turned ? -0x18000 : 0x18000);
    EXPECT_EQ(slot_get(SPRITE, obj::anim_script), c.turned ? rom::ARENA_BOSS_ANIM_HIT : 0u);
  }
}

// Player frames 86 and 24 trigger a leap even before the first hit. Frame 25 leaps only once the
// hit flag is set: at a distance of 240 or more from x 600 (840 and 360, but not 839 or 361), or
// when the frame counter is 0x0C00 rather than 0x0C01.
TEST_F(ArenaBossTest, LeapTriggerByPlayerFrameOrOnceHitByDistanceAndTimer) {
  struct Case {
    uint16_t player_frame;
    int16_t player_x;
    uint8_t hit_flag;
    uint16_t frame_counter;
    bool leaps;
  } cases[] = {
      {86, 600, 0, 1, true},   {24, 600, 0, 1, true},    // the player's frames, also before a hit
      {25, 900, 0, 1024, false},                         // distance and timer wait for the first hit
      {25, 840, 1, 1, true},   {25, 360, 1, 1, true},    // 240 either side
      {25, 839, 1, 1, false},  {25, 361, 1, 1, false},
      {25, 600, 1, 0x0C00, true}, {25, 600, 1, 0x0C01, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.player_frame << " " << c.player_x << " " << c.frame_counter);
    SlotBuilder(PLAYER).type(1).state(2).frame(c.player_frame).pos(c.player_x, 192);
    fighting_boss(0, c.hit_flag);
    ram_w8(slot::address(BOSS) + arena_boss::leap_bit.offset, 0xEF);  // cleared before the test
    ram_w16(ram::frame_counter, c.frame_counter);
    call_on(at::arena_boss_check_leap, BOSS);
    EXPECT_EQ(slot_get(BOSS, arena_boss::leap_bit), c.leaps ? 0x10u : 0u);
  }
}

// Frame 86 triggers the leap from standing. Facing 0 leaves through boss sub-state 1 and facing 1
// through 5, each with an object sub-state of 48.
TEST_F(ArenaBossTest, StandingLeavesForTheSideItFaces) {
  for (uint8_t facing : {0, 1}) {
    SCOPED_TRACE(int(facing));
    SlotBuilder(PLAYER).type(1).state(2).frame(86).pos(600, 192);
    fighting_boss(facing);
    call_on(at::arena_boss_stand_and_shoot, BOSS);
    EXPECT_EQ(slot_get(BOSS, arena_boss::substate), facing ? 5u : 1u);
    EXPECT_EQ(slot_get(BOSS, obj::substate), 48u);
    EXPECT_EQ(slot_get(SPRITE, obj::anim_script), rom::ARENA_BOSS_ANIM_STAND);
  }
}

// These cases fit shots every 0x40 frames before the first hit and every 0x20 after it,
// alternating high and low. For example, 0x100 is high and 0x140 low before a hit, and 0x100 is
// high and 0x120 low after one.
TEST_F(ArenaBossTest, ShotsOnTheirFramesAheadOfTheBoss) {
  struct Case {
    uint8_t hit_flag, facing;
    uint16_t frame_counter;
    int shot;  // 0 none, 1 high, 2 low
  } cases[] = {
      {0, 0, 0x0100, 1}, {0, 0, 0x0140, 2}, {0, 0, 0x0120, 0}, {0, 0, 0x0101, 0},
      {1, 0, 0x0100, 1}, {1, 0, 0x0120, 2}, {1, 0, 0x0110, 0}, {1, 1, 0x0160, 2}, {0, 1, 0x0180, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.hit_flag) << " " << int(c.facing) << " " << c.frame_counter);
    services().sounds.clear();
    for (int s = 5; s < 8; ++s) SlotBuilder{s};
    SlotBuilder(PLAYER).type(1).state(2).frame(1).pos(600, 192);
    fighting_boss(c.facing, c.hit_flag);
    ram_w16(ram::frame_counter, c.frame_counter);
    services().free_slots = {6};
    call_on(at::arena_boss_stand_and_shoot, BOSS);
    EXPECT_EQ(slot_get(BOSS, arena_boss::substate), 0u);
    if (c.shot == 0) {
      EXPECT_EQ(slot_get(6, obj::type), 0u);
      EXPECT_TRUE(services().sounds.empty());
      continue;
    }
    // Facing 0 shoots left. The shot starts 16 pixels ahead of the boss, 40 pixels up (y 152) for
    // a high shot or at 192 for a low one, with speed 0x70000 in the facing direction.
    const int s = c.facing ? 1 : -1;
    EXPECT_EQ(slot_get(SPRITE, obj::anim_script),
              c.shot == 1 ? rom::ARENA_BOSS_ANIM_HIGH_SHOT : rom::ARENA_BOSS_ANIM_LOW_SHOT);
    EXPECT_EQ(slot_get(6, obj::type), SHOT_TYPE);
    EXPECT_EQ(slot_x(6), 600 + 16 * s);
    EXPECT_EQ(slot_y(6), c.shot == 1 ? 152 : 192);
    EXPECT_EQ(slot_get_signed(6, obj::x_vel), 0x70000 * s);
    EXPECT_EQ(slot_get(6, obj::facing), c.facing ? 1u : 0u);
    EXPECT_EQ(slot_get(6, obj::flags), 0xD3u);
    EXPECT_EQ(slot_get(6, obj::box_w), 16u);
    EXPECT_EQ(slot_get(6, obj::box_h), 16u);
    EXPECT_EQ(slot_get(6, obj::contact_damage), 12u);
    EXPECT_EQ(slot_get(6, obj::hp), 0x800u);
    EXPECT_EQ(slot_get(6, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(6, obj::anim_script), rom::ARENA_SHOT_ANIM);
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{SHOT_SOUND});
  }
}

// With no free slot, the shooting animation and the sound still happen. Only the boss-to-sprite
// slots and the top 64 bytes below $FFFE00 may change.
TEST_F(ArenaBossTest, FullSlotTableTakesNoShotPastIt) {
  SlotBuilder(PLAYER).type(1).state(2).frame(1).pos(600, 192);
  fighting_boss();
  ram_w16(ram::frame_counter, 0x0100);
  services().free_slots = {NO_SLOT};
  const RamSnapshot before = ram_snapshot();
  call_on(at::arena_boss_stand_and_shoot, BOSS);
  // The sprite shows the shot and the sound goes; nothing is written at
  // $FFE000 or anywhere else past the table.
  EXPECT_EQ(slot_get(SPRITE, obj::anim_script), rom::ARENA_BOSS_ANIM_HIGH_SHOT);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{SHOT_SOUND});
  EXPECT_TRUE(services().cleared_slots.empty());
  EXPECT_EQ(ram_changes_outside(before, {{slot::address(BOSS), slot::address(SPRITE) + 127},
                                         {0xFFFE00 - 64, 0xFFFFFF}}),
            std::vector<uint32_t>{});
}

// The fight continues at hp 128 and ends at 127 or below, negative included. While it runs, the
// sprite's palette override is copied as 0 or 0xFE, depending on whether the boss's override is
// zero. Once the fight ends, the sprite keeps 0x33 and its x_vel stays 0.
TEST_F(ArenaBossTest, FightEndsBelow128AndMirrorsThePaletteFlash) {
  struct Case {
    int16_t hp;
    uint8_t palette;
    uint16_t substate;
    uint16_t next_state;
    uint8_t sprite_palette;
    int image_calls;
  } cases[] = {
      {128, 0, 0, 5, 0, 0}, {128, 0x80, 0, 5, 0xFE, 0}, {300, 1, 2, 5, 0xFE, 1},
      {127, 0x80, 0, 6, 0x33, 0}, {-3, 0, 2, 6, 0x33, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    clear_calls();
    SlotBuilder(PLAYER).type(1).state(2).frame(1).pos(600, 192);
    fighting_boss();
    SlotBuilder(BOSS, SlotBuilder::keep).hp(c.hp).x_vel(0x20000).field(obj::palette_override, c.palette)
        .field(arena_boss::substate, c.substate);
    SlotBuilder(SPRITE, SlotBuilder::keep).field(obj::palette_override, 0x33);
    ram_w16(ram::frame_counter, 3);
    call_on(at::actor_state_dispatch_2c394, BOSS);
    EXPECT_EQ(slot_get(BOSS, obj::state), c.next_state);
    EXPECT_EQ(slot_get(SPRITE, obj::palette_override), c.sprite_palette);
    // Only the case in sub-state 2 with hp 300 calls the image sub-state routine once; every other
    // case calls it zero times.
    EXPECT_EQ(calls_to(IMAGE_SUBSTATE), c.image_calls);
    // The sprite follows the boss while the fight runs.
    EXPECT_EQ(slot_get(SPRITE, obj::x_vel), c.next_state == 5 ? 0x20000u : 0u);
  }
}

// With the camera at 1000, a shot stays only for x from 1001 to 1320; 1000, 1321 and 500 remove
// it. Its pending damage is cleared in every case.
TEST_F(ArenaBossTest, ShotLeavesOnceOutsideTheScreen) {
  struct Case {
    int16_t x;
    bool stays;
  } cases[] = {{1000, false}, {1001, true}, {1320, true}, {1321, false}, {500, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    ram_w16(ram::camera_x, 1000);
    SlotBuilder(7).type(SHOT_TYPE).pos(c.x, 100).hp(0x800).field(obj::damage, 0xFFF0);
    call_on(at::arena_shot_update, 7);
    EXPECT_EQ(slot_get(7, obj::type), c.stays ? SHOT_TYPE : 0u);
    EXPECT_EQ(slot_get(7, obj::damage), 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
