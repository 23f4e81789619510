// The drone (state table dispatch and its destroyed routine) and the homing
// seeker: set-up, steering, sprite choice and the three ways it blows up.
#include "flyers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int FLYER = 14;
constexpr uint16_t DRONE_TYPE = 200;
constexpr uint16_t SEEKER_TYPE = 201;
// The drone's living states 1 and 2 are cartridge data: stand-ins here.
constexpr uint32_t DRONE_STATE_1 = 0x03C830;
constexpr uint32_t DRONE_STATE_2 = 0x03C850;

// Writes the drone's state table into the image: the first word for state 0, then each later entry
// as its target address minus the table's own address, so the dispatch reaches the stubbed
// routines and each shows up as one recorded call.
class DroneTest : public FlyerTest {
 protected:
  void stub_more() override {
    image().words(rom::DRONE_STATE_TABLE, {8, DRONE_STATE_1 - rom::DRONE_STATE_TABLE,
                                           DRONE_STATE_2 - rom::DRONE_STATE_TABLE, 0x03C8B0 - rom::DRONE_STATE_TABLE});
    stub(DRONE_STATE_1);
    stub(DRONE_STATE_2);
  }
};

// State 0 runs the set-up inline: state becomes 1 and start_x takes the 16.16 x. States 1 and 2
// each make exactly one recorded call to their table target, with A1 holding the slot address and
// the high byte set; state 3 with timer 0 frees the slot.
TEST_F(DroneTest, EveryStateRunsWhatTheTableNames) {
  // State 0: the drone set-up that follows the table.
  SlotBuilder(FLYER).type(DRONE_TYPE).pos(250, 60);
  call_on(at::actor_drone, FLYER);
  EXPECT_EQ(slot_get(FLYER, obj::state), 1u);
  EXPECT_EQ(slot_get(FLYER, obj::anim_script), rom::DRONE_ANIM);
  EXPECT_EQ(slot_get(FLYER, drone::start_x), 250u << 16);
  const std::pair<uint16_t, uint32_t> cases[] = {{1, DRONE_STATE_1}, {2, DRONE_STATE_2}};
  for (const auto& [state, target] : cases) {
    SCOPED_TRACE(state);
    SlotBuilder(FLYER).type(DRONE_TYPE).state(state);
    clear_calls();
    call_on(at::actor_drone, FLYER);
    EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{target}));
    EXPECT_EQ(calls()[0].cpu.a[1], 0xFF000000u | slot::address(FLYER));
  }
  // State 3, the death countdown, ends in the slot being freed.
  SlotBuilder(FLYER).type(DRONE_TYPE).state(3).timer(0);
  EXPECT_TRUE(run_handler(at::actor_drone, FLYER).freed);
}

// In states 0 to 2, hp -4 sends the drone to state 3 before any state routine runs: timer 19, the
// wreck animation, hp refilled to 0x7FFF, x velocity stopped, flags cut to 0x03, one 0x0439 sound
// and one award of its type. The preset timer 2, velocities and flags show those fields are
// overwritten.
TEST_F(DroneTest, AHitInAnyStateStartsTheTwentyOneFrameDeath) {
  for (uint16_t state : {0, 1, 2}) {
    SCOPED_TRACE(state);
    SlotBuilder(FLYER).type(DRONE_TYPE).state(state).vel(0x10000, 0x10000).flags(0x53).hp(-4).timer(2);
    services().sounds.clear();
    services().awards.clear();
    clear_calls();
    EXPECT_FALSE(run_handler(at::actor_drone, FLYER).freed);
    EXPECT_EQ(calls_to(DRONE_STATE_1) + calls_to(DRONE_STATE_2), 0);
    EXPECT_EQ(slot_get(FLYER, obj::state), 3u);
    EXPECT_EQ(slot_get(FLYER, obj::timer), 19u);
    EXPECT_EQ(slot_get(FLYER, obj::anim_script), rom::DRONE_ANIM_WRECK);
    EXPECT_EQ(slot_get(FLYER, obj::hp), 0x7FFFu);
    EXPECT_EQ(slot_get(FLYER, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(FLYER, obj::flags), 0x03u);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0439}));
    EXPECT_EQ(services().awards, (std::vector<uint16_t>{DRONE_TYPE}));
    // The hit frame plus these 19 runs make 20, so the next run is the 21st and frees the slot.
    EXPECT_FALSE(run_handler(at::actor_drone, FLYER, 19).freed);
    EXPECT_TRUE(run_handler(at::actor_drone, FLYER).freed) << "20 frames after the hit";
  }
}

// Fills the seeker frame table with 16 distinct words, 0x100 plus the index, so each test can read
// back which entry was chosen.
class SeekerTest : public FlyerTest {
 protected:
  void stub_more() override {
    std::vector<uint16_t> frames;
    for (uint16_t k = 0; k < 16; ++k) frames.push_back(static_cast<uint16_t>(0x100 + k));
    for (size_t k = 0; k < frames.size(); ++k) image().word(rom::SEEKER_FRAME_TABLE + 2 * k, frames[k]);
  }
  // A flying seeker with the given heading and turn limit, the player
  // straight ahead (direction `target`).
  void flying(uint32_t heading, uint32_t limit, uint8_t target) {
    // flight_left 200 keeps it far from timing out, and the replaced direction service answers
    // target whatever positions it is given.
    SlotBuilder(FLYER).type(SEEKER_TYPE).state(1).pos(160, 100).field(seeker::heading, heading)
        .field(seeker::turn_limit, limit).field(seeker::flight_left, 200).flags(0x53);
    services().direction = [target](int32_t, int32_t) { return target; };
  }
};

// Set-up takes the low 6 bits of the timer as the direction, stored in the heading's high word:
// 0x0040 gives 0 and 0xFF50 gives 0x10, a quarter of the 64 directions. The velocity is set along
// that direction in the same run, and the stale heading 0x1234FFFF is fully replaced.
TEST_F(SeekerTest, SetUpTakesTheHeadingFromTheTimerAndFliesAlongIt) {
  struct Case {
    uint16_t timer;
    uint32_t heading, x_vel, y_vel;
  } cases[] = {
      {0x0040, 0x00000000, 255 * 96 * 8, 0},  // low 6 bits: direction 0, along +x
      {0xFF50, 0x00100000, 0, 255 * 96 * 8},  // direction 16, along +y
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.timer);
    SlotBuilder(FLYER).type(SEEKER_TYPE).pos(100, 100).timer(c.timer).field(seeker::heading, 0x1234FFFF);
    call_on(at::actor_homing_seeker, FLYER);
    EXPECT_EQ(slot_get(FLYER, seeker::heading), c.heading);
    EXPECT_EQ(slot_get(FLYER, seeker::turn_limit), 0x4000u);
    EXPECT_EQ(slot_get(FLYER, seeker::flight_left), 300u);
    EXPECT_EQ(slot_get(FLYER, obj::state), 1u);
    EXPECT_EQ(slot_get(FLYER, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get(FLYER, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(FLYER, obj::anim_script), rom::DRONE_ANIM) << "the sprite is chosen from the next frame";
    EXPECT_EQ(ram32(field_addr(FLYER, obj::box_w)), 0x00030007u);
  }
}

// Each frame the limit first grows by 0x40, then the heading moves a quarter of the shorter signed
// gap to the target, clamped to the grown limit and to at most 0xC000, and wraps within 64
// directions. Across 0: from 0x10000 to 62 the gap is -0x30000, a quarter -0xC000, clamped to
// -0x4040, giving 0xBFC0. An exact half turn goes down when the target is below 32 and up from 32.
TEST_F(SeekerTest, TurnsAQuarterOfTheShorterWayWithinTheGrowingLimit) {
  struct Case {
    const char* what;
    uint32_t heading;
    uint32_t limit;
    uint8_t target;
    uint32_t heading_after;
  } cases[] = {
      {"on course", 0x000A0000, 0x4000, 10, 0x000A0000},
      {"fraction back to the whole direction", 0x00058000, 0x4000, 5, 0x00056000},
      {"across 0 downward, limited", 0x00010000, 0x4000, 62, 0x0000BFC0},
      {"below 0 wraps to 63", 0x00001000, 0x4000, 63, 0x003FCFC0},
      {"opposite, target below 32: lower", 0x002A0000, 0x4000, 10, 0x0029BFC0},
      {"opposite, target 32 or more: higher", 0x00080000, 0x4000, 40, 0x00084040},
      {"across 64 upward", 0x003F0000, 0x4000, 1, 0x003F4040},
      {"limit capped at 0.75", 0x00000000, 0xBFF0, 20, 0x0000C000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    flying(c.heading, c.limit, c.target);
    call_on(at::actor_homing_seeker, FLYER);
    EXPECT_EQ(slot_get(FLYER, seeker::heading), c.heading_after);
    // The stored limit keeps growing, 0xBFF0 to 0xC030, even though the step it allows is capped
    // at 0xC000.
    EXPECT_EQ(slot_get(FLYER, seeker::turn_limit), c.limit + 0x40) << "grows past the cap";
    EXPECT_EQ(slot_get(FLYER, seeker::flight_left), 199u);
  }
}

// The 16 entries are two per sector: the sector is (direction + 4) / 8 wrapped to 0 to 7, and bit
// 1 of the frame counter picks the phase. Direction 59 at counter 0 is sector 7, phase 0, entry 14
// (0x10E); direction 60 at counter 2 wraps to sector 0, phase 1 (0x101).
TEST_F(SeekerTest, ShowsTheSectorsFrameInTwoFlickerPhases) {
  struct Case {
    uint8_t direction;
    uint16_t frame_counter;
    uint16_t frame;
  } cases[] = {
      {0, 0, 0x100},  {0, 2, 0x101},  {3, 1, 0x100},  {4, 0, 0x102},  {11, 3, 0x103},
      {12, 0, 0x104}, {59, 0, 0x10E}, {60, 2, 0x101}, {63, 0, 0x100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.direction) << " at frame " << c.frame_counter);
    flying(static_cast<uint32_t>(c.direction) << 16, 0x4000, c.direction);
    ram_w16(ram::frame_counter, c.frame_counter);
    // hold and anim_timer are preset nonzero so the test shows the routine clears both.
    SlotBuilder(FLYER, SlotBuilder::keep).field(seeker::hold, 0x5555).field(obj::anim_timer, 9);
    call_on(at::actor_homing_seeker, FLYER);
    EXPECT_EQ(slot_get(FLYER, seeker::frame), c.frame);
    EXPECT_EQ(slot_get(FLYER, seeker::hold), 0u);
    EXPECT_EQ(slot_get(FLYER, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(FLYER, obj::anim_script), 0xFF000000u | (slot::address(FLYER) + seeker::hold.offset))
        << "A1 + 82 as the slot address is held";
    EXPECT_EQ(tr_a(3), 0xFF000000u | (slot::address(FLYER) + seeker::hold.offset));
  }
}

// Negative hp, event bit 0x10 or a flight count already at 0 each destroy it: state 2, timer 19,
// the drone's wreck animation, flags 0x03, one 0x0439 sound and one award of its type. A count of
// 1 only counts down to 0 and flies on silently.
TEST_F(SeekerTest, BlowsUpWhenShotOnContactOrOutOfTimeAndAlwaysScores) {
  struct Case {
    const char* what;
    int16_t hp;
    uint8_t events;
    uint16_t flight_left;
    bool destroyed;
  } cases[] = {
      {"shot", -1, 0, 100, true},
      {"ran into the player", 0, 0x10, 100, true},
      {"last flying frame", 0, 0, 1, false},
      {"out of flight time", 0, 0, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    flying(0, 0x4000, 0);
    SlotBuilder(FLYER, SlotBuilder::keep).hp(c.hp).field(obj::events, c.events).field(seeker::flight_left, c.flight_left);
    services().sounds.clear();
    services().awards.clear();
    call_on(at::actor_homing_seeker, FLYER);
    if (!c.destroyed) {
      EXPECT_EQ(slot_get(FLYER, obj::state), 1u);
      EXPECT_TRUE(services().sounds.empty());
      continue;
    }
    EXPECT_EQ(slot_get(FLYER, obj::state), 2u);
    EXPECT_EQ(slot_get(FLYER, obj::timer), 19u);
    EXPECT_EQ(slot_get(FLYER, obj::anim_script), rom::DRONE_ANIM_WRECK);
    EXPECT_EQ(slot_get(FLYER, obj::flags), 0x03u);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0439}));
    EXPECT_EQ(services().awards, (std::vector<uint16_t>{SEEKER_TYPE}));
  }
  // Any state above 1 counts down: freed on the 21st run from 20.
  SlotBuilder(FLYER).type(SEEKER_TYPE).state(2).timer(20);
  EXPECT_FALSE(run_handler(at::actor_homing_seeker, FLYER, 20).freed);
  EXPECT_TRUE(run_handler(at::actor_homing_seeker, FLYER).freed);
}

// The player is far to the right and the direction service always answers 0, so the heading stays
// on direction 0 and the velocity never changes, which keeps x growing by the same amount per
// move.
TEST_F(SeekerTest, FliesAtMost301FramesAtAboutThreePixelsPerFrame) {
  SlotBuilder(slot::PLAYER).pos(1000, 100);
  services().direction = [](int32_t, int32_t) -> uint8_t { return 0; };
  SlotBuilder(FLYER).type(SEEKER_TYPE).pos(100, 100).timer(0);
  run_handler(at::actor_homing_seeker, FLYER);
  run_handler(at::actor_homing_seeker, FLYER, 300);
  EXPECT_EQ(slot_get(FLYER, obj::state), 1u);
  EXPECT_EQ(slot_get(FLYER, seeker::flight_left), 0u);
  EXPECT_FALSE(run_handler(at::actor_homing_seeker, FLYER).freed);
  EXPECT_EQ(slot_get(FLYER, obj::state), 2u);
  // 300 flying frames moved by the manager; the 301st blows it up.
  EXPECT_EQ(slot_get(FLYER, obj::x), (100u << 16) + 301u * (255 * 96 * 8));
}

}  // namespace VXM_TEST_FILE
}  // namespace
