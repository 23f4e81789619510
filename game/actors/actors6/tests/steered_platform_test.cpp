// The steered platform: built from either route entry, started by the
// player standing on it, steered by hits on its two zones, abandoned,
// stopped and faded back to a rebuild; and the player in knockback losing
// his hit points whatever state the platform is in.
#include "attack_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace attack;

// Fixture for the steered platform: the three slot constants name the platform and its two hit
// zones, and each test drives the platform handler through frame() on the platform slot.
class PlatformTest : public AttackTest {
 protected:
  static constexpr int PLATFORM = PLATFORM_SLOT;
  static constexpr int LEFT = LEFT_ZONE_SLOT;
  static constexpr int RIGHT = RIGHT_ZONE_SLOT;

  // Player hit points start at 10 so any loss shows; platform_tables() runs after the base set-up.
  void SetUp() override {
    AttackTest::SetUp();
    platform_tables();
    ram_w16(ram::player_hp, 10);
  }
  // A platform of the first route, riding at (x, y), the player on it.
  SlotBuilder riding(int x, int y, uint16_t substate) {
    // An end x of 880 gives the ride check a fixed boundary: x 880 still rides, while x 881 passes
    // the end and stops the platform.
    ram_w16(ROUTE_END_X, 880);
    SlotBuilder b(PLATFORM);
    // Type 210 is what the first route's entry builds. State 2 is riding. x_vel 0x10000 is 1.0 in
    // 16.16. Flags 0x21 include the 0x20 bit that the tests read as solid, and events bit 0x20
    // marks the player standing on it.
    b.type(210).state(2).substate(substate).pos(x, y).vel(0x10000, 0).flags(0x21).field(obj::events, 0x20);
    return b;
  }
  // Defaults to the entry of the route starting at x 128, so the rebuild after a fade returns the
  // platform to (128, 3784).
  void frame(uint32_t entry = at::actor_platform_from_128_029ac0) { call_on(entry, PLATFORM); }
  // Read signed so negative velocities such as UP compare as -0x10000 rather than 0xFFFF0000.
  static int32_t pget(SlotField f) { return slot_get_signed(PLATFORM, f); }
};

TEST_F(PlatformTest, EitherEntryBuildsThePlatformAndItsZonesFromItsRoute) {
  struct Case {
    uint32_t entry;
    uint16_t start_x, start_y, end_x, type;
    int running_slot;
  };
  // The third case runs the entry from the platform's own slot, so the slot is rebuilt in place
  // rather than freed.
  const Case cases[] = {
      {at::actor_platform_from_128_029ac0, 128, 3784, 880, 210, 2},
      {at::actor_platform_from_184_029ae4, 184, 360, 3792, 209, 2},
      {at::actor_platform_from_128_029ac0, 128, 3784, 880, 210, PLATFORM},  // rebuilt in place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    // Every slot involved starts full of junk (type 55, state 3, hp 9, damage 0xFFFF), so each
    // expectation below proves the build wrote that field.
    for (int n : {2, PLATFORM, LEFT, RIGHT}) SlotBuilder(n).type(55).state(3).pos(1, 2).hp(9).field(obj::damage, 0xFFFF);
    SlotBuilder(c.running_slot).type(c.type).state(0);
    call_on(c.entry, c.running_slot);
    EXPECT_EQ(ram16(ROUTE_START_X), c.start_x);
    EXPECT_EQ(ram16(ROUTE_START_Y), c.start_y);
    EXPECT_EQ(ram16(ROUTE_END_X), c.end_x);
    // The route's type sits in the high word, e.g. 210 becomes 0x00D20000.
    EXPECT_EQ(ram32(ROUTE_TYPE_FRAME), static_cast<uint32_t>(c.type) << 16);
    // Run from slot 2, the entry frees its own slot after building the platform elsewhere; in the
    // rebuilt-in-place case that check would contradict the platform expectations.
    if (c.running_slot != PLATFORM) {
      EXPECT_EQ(slot_get(c.running_slot, obj::type), 0u);
    }
    EXPECT_EQ(slot_get(PLATFORM, obj::type), c.type);
    EXPECT_EQ(slot_get(PLATFORM, obj::state), 1u);
    // Route start words become 16.16 positions: start x 128 gives 128 << 16.
    EXPECT_EQ(slot_get(PLATFORM, obj::x), static_cast<uint32_t>(c.start_x) << 16);
    EXPECT_EQ(slot_get(PLATFORM, obj::y), static_cast<uint32_t>(c.start_y) << 16);
    EXPECT_EQ(slot_get(PLATFORM, obj::flags), 0x21u);
    EXPECT_EQ(slot_get(PLATFORM, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(PLATFORM, obj::facing), 1u);
    EXPECT_EQ(slot_get(PLATFORM, obj::timer), 3u);
    EXPECT_EQ(slot_get(PLATFORM, obj::box_w), 24u);
    EXPECT_EQ(slot_get(PLATFORM, obj::box_h), 16u);
    EXPECT_EQ(slot_get(PLATFORM, obj::anim_script), rom::PLATFORM_ANIM_LEVEL);
    EXPECT_EQ(slot_get(PLATFORM, obj::hp), 0u);
    // Both zones come out hidden and unplaced at (0, 0), with hp and damage zeroed; a ride frame
    // places them later.
    for (int z : {LEFT, RIGHT}) {
      EXPECT_EQ(slot_get(z, obj::type), 73u);
      EXPECT_EQ(slot_get(z, obj::state), 0u);
      EXPECT_EQ(slot_get(z, obj::flags), 0x41u);
      EXPECT_EQ(slot_get(z, obj::hidden), 1u);
      EXPECT_EQ(slot_get(z, obj::priority), 0xFFu);
      EXPECT_EQ(slot_get(z, obj::timer), 3u);
      EXPECT_EQ(slot_get(z, obj::box_w), 16u);
      EXPECT_EQ(slot_get(z, obj::box_h), 64u);
      EXPECT_EQ(slot_get(z, obj::x), 0u);
      EXPECT_EQ(slot_get(z, obj::y), 0u);
      EXPECT_EQ(slot_get(z, obj::hp), 0u);
      EXPECT_EQ(slot_get(z, obj::damage), 0u);
    }
  }
}

// Runs every platform state 0 to 5 for player states 4 and 5. Timer 50 is far from the 1 at which
// the abandoned state ends.
TEST_F(PlatformTest, PlayerInKnockbackLosesAllHitPointsInEveryPlatformState) {
  for (uint16_t player_state : {4, 5}) {
    for (uint16_t state = 0; state <= 5; ++state) {
      SCOPED_TRACE(testing::Message() << "player " << player_state << " platform " << state);
      ram_w16(ram::player_state, player_state);
      ram_w16(ram::player_hp, 10);
      riding(300, 200, 1).state(state).timer(50);
      frame();
      // 0xFFFF is the hp word for player state 5, whatever the platform state; player state 4
      // keeps its 10.
      EXPECT_EQ(ram16(ram::player_hp), player_state == 5 ? 0xFFFFu : 10u);
    }
  }
}

TEST_F(PlatformTest, WaitingPlatformStartsWhenThePlayerStandsOnIt) {
  // Waiting (state 1) with no velocity and no standing bit: the first frame must change nothing.
  riding(128, 3784, 0).state(1).vel(0, 0).field(obj::events, 0);
  // Zones preloaded with hp 3 and damage 0xFFFE, so the start's clearing of both is visible.
  for (int z : {LEFT, RIGHT}) SlotBuilder(z).type(73).hp(3).field(obj::damage, 0xFFFE);
  frame();
  EXPECT_EQ(pget(obj::state), 1);
  EXPECT_EQ(pget(obj::x_vel), 0);
  EXPECT_EQ(slot_get(LEFT, obj::hp), 3u);

  // keep leaves the slot as the first frame left it and only sets the standing bit.
  SlotBuilder(PLATFORM, SlotBuilder::keep).field(obj::events, 0x20);
  frame();
  EXPECT_EQ(pget(obj::state), 2);
  EXPECT_EQ(pget(obj::x_vel), 0x10000);
  for (int z : {LEFT, RIGHT}) {
    EXPECT_EQ(slot_get(z, obj::hp), 0u);
    EXPECT_EQ(slot_get(z, obj::damage), 0u);
  }
}

// One riding frame: the ride check may end or stop the ride and the zone
// hits move the substate; the substate's routine then runs in the same frame.
TEST_F(PlatformTest, RideFrameByStandingPositionTerrainAndZoneHits) {
  // DOWN and UP are plus and minus 1.0 in 16.16.
  constexpr int32_t DOWN = 0x10000, UP = -0x10000;
  struct Case {
    const char* name;
    bool standing;
    int x, y;
    uint16_t terrain;
    uint16_t substate;
    int32_t y_vel_in;
    bool left_hit, right_hit;
    uint16_t state_out, substate_out;
    int32_t y_vel_out;
    uint32_t anim_out;  // 0: unchanged
    bool solid, zones_placed, left_cleared, right_cleared;
  };
  // The three scripts a zone hit can switch to: level, descend and ascend.
  const uint32_t L = rom::PLATFORM_ANIM_LEVEL, D = rom::PLATFORM_ANIM_DESCEND, U = rom::PLATFORM_ANIM_ASCEND;
  // From level (1), a left hit rises (5, UP, ascend) and a right hit sinks (3, DOWN, descend).
  // While sinking, left levels off and right changes nothing. While rising, right levels off and
  // left changes nothing. A double hit acts on the left only. Stepping off gives state 5, and x
  // 881, terrain class 1 or y 4036 give state 3.
  const Case cases[] = {
      {"level, nothing", true, 400, 300, 0, 1, 0, false, false, 2, 1, 0, 0, true, true, false, false},
      {"stepped off", false, 400, 300, 0, 1, 0, false, false, 5, 1, 0, 0, true, false, false, false},
      {"at the end x", true, 880, 300, 0, 1, 0, false, false, 2, 1, 0, 0, true, true, false, false},
      {"past the end x", true, 881, 300, 0, 3, DOWN, false, false, 3, 3, DOWN, 0, true, false, false, false},
      {"terrain under the player", true, 400, 300, 1, 3, DOWN, false, false, 3, 3, DOWN, 0, false, true, false, false},
      {"just above the depth", true, 400, 4035, 0, 3, DOWN, false, false, 2, 3, DOWN, 0, true, true, false, false},
      {"at the depth", true, 400, 4036, 0, 3, DOWN, false, false, 3, 3, DOWN, 0, false, true, false, false},
      {"left hit from level", true, 400, 300, 0, 1, 0, true, false, 2, 5, UP, U, true, true, true, false},
      {"right hit from level", true, 400, 300, 0, 1, 0, false, true, 2, 3, DOWN, D, true, true, false, true},
      {"left hit while sinking", true, 400, 300, 0, 3, DOWN, true, false, 2, 1, 0, L, true, true, true, false},
      {"right hit while sinking", true, 400, 300, 0, 3, DOWN, false, true, 2, 3, DOWN, 0, true, true, false, true},
      {"left hit while rising", true, 400, 300, 0, 5, UP, true, false, 2, 5, UP, 0, true, true, true, false},
      {"right hit while rising", true, 400, 300, 0, 5, UP, false, true, 2, 1, 0, L, true, true, false, true},
      {"both hit: left only", true, 400, 300, 0, 1, 0, true, true, 2, 5, UP, U, true, true, true, false},
      {"hit in substate 8", true, 400, 300, 0, 8, DOWN, true, false, 2, 1, 0, L, true, true, true, false},
      {"held substate 8", true, 400, 300, 0, 8, DOWN, false, false, 2, 8, DOWN, 0, true, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Counter 1 is off the 32-frame sound beat, so no sound request interferes.
    ram_w16(ram::frame_counter, 1);
    ram_w16(ram::sensor0_terrain_class, c.terrain);
    // Flags 0x01 drop the solid bit, so c.solid shows whether the frame set it again; script
    // 0x123456 marks a script left unchanged.
    riding(c.x, c.y, c.substate).y_vel(c.y_vel_in).flags(0x01).anim_script(0x123456).field(obj::events, c.standing ? 0x20 : 0);
    // Zones start at (1, 1) so an unplaced zone still reads x 1; damage 0xFFFF is a hit, 0 none.
    SlotBuilder(LEFT).type(73).pos(1, 1).hp(5).field(obj::damage, c.left_hit ? 0xFFFF : 0);
    SlotBuilder(RIGHT).type(73).pos(1, 1).hp(5).field(obj::damage, c.right_hit ? 0xFFFF : 0);
    frame();
    EXPECT_EQ(pget(obj::state), c.state_out);
    EXPECT_EQ(pget(obj::substate), c.substate_out);
    EXPECT_EQ(pget(obj::y_vel), c.y_vel_out);
    EXPECT_EQ(slot_get(PLATFORM, obj::anim_script), c.anim_out ? c.anim_out : 0x123456u);
    EXPECT_EQ((pget(obj::flags) & 0x20) != 0, c.solid);
    // Even on the frame that sets state 3, x_vel is untouched; the stop zeroes velocities on the
    // following frame.
    EXPECT_EQ(pget(obj::x_vel), 0x10000);
    if (c.state_out == 5) {
      // Abandoning arms a 96-frame timer for state 5.
      EXPECT_EQ(pget(obj::timer), 96);
    }
    // Zones sit 96 px either side of the platform and 32 px above it: x 400, y 300 puts them at x
    // 304 and 496, y 268.
    if (c.zones_placed) {
      EXPECT_EQ(slot_x(LEFT), c.x - 96);
      EXPECT_EQ(slot_x(RIGHT), c.x + 96);
      EXPECT_EQ(slot_y(LEFT), c.y - 32);
      EXPECT_EQ(slot_y(RIGHT), c.y - 32);
    } else {
      EXPECT_EQ(slot_x(LEFT), 1);
      EXPECT_EQ(slot_x(RIGHT), 1);
    }
    // Only the zone acted on has hp and damage cleared, so on a double hit the right zone keeps
    // its 0xFFFF damage.
    EXPECT_EQ(slot_get(LEFT, obj::hp), c.left_cleared ? 0u : 5u);
    EXPECT_EQ(slot_get(LEFT, obj::damage), c.left_hit && !c.left_cleared ? 0xFFFFu : 0u);
    EXPECT_EQ(slot_get(RIGHT, obj::hp), c.right_cleared ? 0u : 5u);
    EXPECT_EQ(slot_get(RIGHT, obj::damage), c.right_hit && !c.right_cleared ? 0xFFFFu : 0u);
  }
}

TEST_F(PlatformTest, VerticalMotionRequestsItsSoundEvery32Frames) {
  struct Case {
    uint16_t substate;
    uint16_t frame_counter;
    std::vector<uint16_t> sounds;
  };
  // Substate 3 requests 0x0034 and substate 5 requests 0x0235 at counters 0, 32 and 64, but not at
  // 31 or 33; substate 1 requests nothing.
  const Case cases[] = {{3, 32, {0x0034}}, {3, 33, {}}, {3, 0, {0x0034}}, {5, 64, {0x0235}},
                        {5, 31, {}},       {1, 32, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.substate << " at " << c.frame_counter);
    ram_w16(ram::frame_counter, c.frame_counter);
    services().sounds.clear();
    riding(400, 300, c.substate);
    frame();
    EXPECT_EQ(services().sounds, c.sounds);
  }
}

TEST_F(PlatformTest, AbandonedPlatformDriftsFlickersAndCanBeLandedOnWhileSolid) {
  struct Case {
    uint16_t timer_in, frame_counter;
    bool standing;
    uint16_t state_out, timer_out;
    bool solid;
    uint8_t palette;
  };
  // Down to timer 49 the platform stays solid and keeps palette 0x11. From 48 it loses the solid
  // bit and flickers 0xFD on even counters and 0x00 on odd ones. Standing returns it to state 2
  // even while flickering, and timer 1 running out gives state 0.
  const Case cases[] = {
      {96, 0, false, 5, 95, true, 0x11},  {49, 0, false, 5, 48, true, 0x11},
      {48, 0, false, 5, 47, false, 0xFD}, {48, 1, false, 5, 47, false, 0x00},
      {49, 0, true, 2, 48, true, 0x11},   {48, 0, true, 2, 47, false, 0xFD},
      {1, 0, true, 0, 0, true, 0x11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.timer_in << (c.standing ? " standing" : ""));
    ram_w16(ram::frame_counter, c.frame_counter);
    // Palette 0x11 is preset so an untouched override shows as 0x11.
    riding(500, 400, 3).state(5).timer(c.timer_in).vel(0x10000, 0x10000).field(obj::palette_override, 0x11)
        .field(obj::events, c.standing ? 0x20 : 0);
    frame();
    EXPECT_EQ(pget(obj::state), c.state_out);
    EXPECT_EQ(pget(obj::timer), c.timer_out);
    EXPECT_EQ((pget(obj::flags) & 0x20) != 0, c.solid);
    EXPECT_EQ(slot_get(PLATFORM, obj::palette_override), c.palette);
    // The velocities and substate carry on untouched.
    EXPECT_EQ(pget(obj::x_vel), 0x10000);
    EXPECT_EQ(pget(obj::y_vel), 0x10000);
    EXPECT_EQ(pget(obj::substate), 3);
  }
}

TEST_F(PlatformTest, StopThenFadeFor96FramesThenRebuild) {
  // Past the end x in state 3: this frame stops the platform and starts the fade.
  riding(881, 700, 3).state(3).vel(0x10000, 0x10000);
  frame();
  EXPECT_EQ(pget(obj::state), 4);
  EXPECT_EQ(pget(obj::x_vel), 0);
  EXPECT_EQ(pget(obj::y_vel), 0);
  EXPECT_EQ(pget(obj::timer), 96);
  EXPECT_EQ(slot_get(PLATFORM, obj::anim_script), rom::PLATFORM_ANIM_LEVEL);
  for (int f = 1; f <= 96; ++f) {
    SCOPED_TRACE(f);
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    frame();
    // The frame counter's parity drives the flicker: odd frames write 0x00, even frames 0xFD.
    EXPECT_EQ(slot_get(PLATFORM, obj::palette_override), f % 2 ? 0x00u : 0xFDu);
    // The 96th frame of the fade sets state 0, which the next frame turns into a rebuild.
    EXPECT_EQ(pget(obj::state), f == 96 ? 0 : 4);
  }
  frame();  // the rebuild at the start of the route
  EXPECT_EQ(pget(obj::state), 1);
  EXPECT_EQ(slot_x(PLATFORM), 128);
  EXPECT_EQ(slot_y(PLATFORM), 3784);
}

}  // namespace VXM_TEST_FILE
}  // namespace
