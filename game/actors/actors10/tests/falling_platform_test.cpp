// The falling platform's cycle (rebuild, touch, sink, fall with the player,
// land, come back), the prop, and the area checkpoint: its marker, the blink
// and sound, the lock that clears the area's props and sets the new bounds
// and layout, and the clearing of the platforms after it.
#include "ordinary_actors_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Slot of the platform in the platform tests; the lock tests use slots 2 to 9 instead.
constexpr int PLATFORM = 12;
constexpr int CHECKPOINT = 20;
// Type of a falling platform; after its lock the checkpoint frees slots of this type.
constexpr uint16_t PLATFORM_TYPE = 95;

class FallingPlatformTest : public OrdinaryActorsTest {
 protected:
  void SetUp() override {
    OrdinaryActorsTest::SetUp();
    // Both player box words are fixed, 8 then 16, before install in every test.
    ram_w16(ram::player_box, 8);
    ram_w16(ram::player_box + 2, 16);
    install();
  }
  void platform(uint16_t state) {
    // Platform at 3984,528 with a 32x14 box and flags 0x21; the rebuild and the return restore
    // these same values.
    SlotBuilder(PLATFORM).type(PLATFORM_TYPE).state(state).pos(3984, 528).box(32, 14).flags(0x21);
  }
};

TEST_F(FallingPlatformTest, BecomingAPlatformRebuildsItAtItsPlace) {
  // The junk type, state, substate, position, hp and flags must all be replaced; the timer 0x1234
  // is the one field left alone.
  SlotBuilder(PLATFORM).type(77).state(6).substate(3).pos(10, 10).hp(9).timer(0x1234).flags(0xFF);
  step(at::actor_become_falling_platform, PLATFORM);
  struct Field {
    SlotField f;
    uint32_t value;
  } fields[] = {
      {obj::type, 95},   {obj::state, 1},       {obj::substate, 0},  {obj::x, 0x0F900000}, {obj::y, 0x02100000},
      {obj::priority, 0xFF}, {obj::anim_timer, 0}, {obj::anim_script, rom::FALLING_PLATFORM_ANIM},
      {obj::box_w, 32},  {obj::box_h, 14},      {obj::events, 0},    {obj::flags, 0x21},   {obj::hp, 0},
      {obj::timer, 0x1234},
  };
  // 0x0F900000 and 0x02100000 are 3984.0 and 528.0, the place platform() uses.
  for (const Field& f : fields) {
    SCOPED_TRACE(f.f.offset);
    EXPECT_EQ(slot_get(PLATFORM, f.f), f.value);
  }
}

TEST_F(FallingPlatformTest, IdleAnimationAndTheTouch) {
  // Frames whose 0x10 bit is clear (0x00, 0x20) get the blink script and the others (0x10, 0x1F)
  // the plain one; a player at the platform's x, 8 pixels above it, touches it and gets the plain
  // script even on a blink frame.
  struct Case {
    uint16_t frame;
    int32_t player_x;
    bool touch;
    uint32_t anim;
  } cases[] = {
      {0x00, 3000, false, rom::FALLING_PLATFORM_BLINK_ANIM},
      {0x10, 3000, false, rom::FALLING_PLATFORM_ANIM},
      {0x1F, 3000, false, rom::FALLING_PLATFORM_ANIM},
      {0x20, 3000, false, rom::FALLING_PLATFORM_BLINK_ANIM},
      {0x00, 3984, true, rom::FALLING_PLATFORM_ANIM},  // a touch leaves the plain animation
      {0x10, 3984, true, rom::FALLING_PLATFORM_ANIM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.frame << " " << c.player_x);
    services().sounds.clear();
    ram_w16(ram::frame_counter, c.frame);
    player_at(c.player_x, 520);
    platform(1);
    // anim_timer 3 comes back as 0 in every case, so the script is rewritten on each idle frame.
    SlotBuilder(PLATFORM, SlotBuilder::keep).field(obj::anim_timer, 3);
    step(at::actor_falling_platform, PLATFORM);
    EXPECT_EQ(uget(obj::anim_script, PLATFORM), c.anim);
    EXPECT_EQ(uget(obj::anim_timer, PLATFORM), 0u);
    EXPECT_EQ(uget(obj::state, PLATFORM), c.touch ? 2u : 1u);
    // The touch starts the sinking: state 2, y_vel 0x1800, a timer of 40 and sound 0x0226.
    EXPECT_EQ(uget(obj::y_vel, PLATFORM), c.touch ? 0x1800u : 0u);
    EXPECT_EQ(uget(obj::timer, PLATFORM), c.touch ? 40u : 0u);
    EXPECT_EQ(services().sounds, c.touch ? std::vector<uint16_t>{0x0226} : std::vector<uint16_t>{});
  }
}

TEST_F(FallingPlatformTest, SinksFor41FramesAfterTheTouch) {
  platform(2);
  // A timer of 40 gives 41 steps in state 2 before state 3 is reached.
  SlotBuilder(PLATFORM, SlotBuilder::keep).timer(40);
  int falling = -1;
  for (int f = 1; f <= 50 && falling < 0; ++f) {
    step(at::actor_falling_platform, PLATFORM);
    if (uget(obj::state, PLATFORM) == 3) falling = f;
  }
  EXPECT_EQ(falling, 41);
}

// Falling: the player on it rides down unless moving up; the platform lands
// at y 1063.
TEST_F(FallingPlatformTest, FallCarriesAPlayerThatIsNotMovingUpAndLandsAt1063) {
  // The player is carried only when at the platform's x with a y_vel of 0 or more; any upward
  // speed, even -0x8000, drops the player, and the landing frame at 1063 still carries.
  struct Case {
    int32_t y;
    int32_t player_x, player_y_vel;
    bool carried, lands;
  } cases[] = {
      {700, 3984, 0x10000, true, false},   {700, 3984, 0, true, false},   {700, 3984, -0x8000, false, false},
      {700, 3984, -0x10000, false, false}, {700, 3000, 0x10000, false, false},
      {1062, 3984, 0x10000, true, false},  {1063, 3984, 0x10000, true, true}, {1200, 3000, 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.y << " " << c.player_x << " " << c.player_y_vel);
    platform(3);
    // y has the fraction 0x4321 to show that a carried player takes the platform's full
    // fixed-point y; on a falling step y_vel 0x20000 grows by 0x1C00 to 0x21C00.
    SlotBuilder(PLATFORM, SlotBuilder::keep).y_fx(fx(c.y) | 0x4321).y_vel(0x20000);
    ram_w32(ram::player_x, fx(c.player_x));
    ram_w32(ram::player_y, fx(c.y - 10));
    ram_w32(ram::player_y_vel, static_cast<uint32_t>(c.player_y_vel));
    step(at::actor_falling_platform, PLATFORM);
    EXPECT_EQ(ram32(ram::player_y), c.carried ? (fx(c.y) | 0x4321) : fx(c.y - 10));
    // Landing at y 1063 or more sets state 4, stops the fall, hides the platform and clears flag
    // 0x20 from 0x21.
    EXPECT_EQ(uget(obj::state, PLATFORM), c.lands ? 4u : 3u);
    EXPECT_EQ(uget(obj::y_vel, PLATFORM), c.lands ? 0u : 0x21C00u);
    EXPECT_EQ(uget(obj::hidden, PLATFORM), c.lands ? 1u : 0u);
    EXPECT_EQ(uget(obj::flags, PLATFORM), c.lands ? 0x01u : 0x21u);
  }
}

TEST_F(FallingPlatformTest, ComesBackOnceThePlayerIs336PixelsToItsLeft) {
  // The platform is at 3984, so a player at 3649, 335 pixels to its left, keeps it waiting, while
  // 3648, 336 to its left, sends it to state 0.
  struct Case {
    int32_t player_x;
    uint32_t state;
  } cases[] = {{3649, 4}, {4000, 4}, {3000, 0}, {3648, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_x);
    platform(4);
    SlotBuilder(PLATFORM, SlotBuilder::keep).field(obj::hidden, 1);
    player_at(c.player_x, 500);
    step(at::actor_falling_platform, PLATFORM);
    EXPECT_EQ(uget(obj::state, PLATFORM), c.state);
  }
  // The last case leaves the platform in state 0; one more step rebuilds it at 528 and shows it.
  step(at::actor_falling_platform, PLATFORM);
  EXPECT_EQ(uget(obj::state, PLATFORM), 1u) << "rebuilt at its place";
  EXPECT_EQ(uget(obj::y, PLATFORM), 0x02100000u);
  EXPECT_EQ(uget(obj::hidden, PLATFORM), 0u);
}

TEST_F(FallingPlatformTest, PropIsPlacedOnceAndThenIdle) {
  // Type 3 with junk position and flags becomes a type-128 prop at 3920,536 (0x0F50, 0x0218), and
  // its timer is kept.
  SlotBuilder(PLATFORM).type(3).pos(1, 1).flags(0xFF).timer(5);
  step(at::actor_platform_prop, PLATFORM);
  EXPECT_EQ(uget(obj::type, PLATFORM), 128u);
  EXPECT_EQ(uget(obj::state, PLATFORM), 1u);
  EXPECT_EQ(uget(obj::x, PLATFORM), 0x0F500000u);
  EXPECT_EQ(uget(obj::y, PLATFORM), 0x02180000u);
  EXPECT_EQ(uget(obj::priority, PLATFORM), 0xFFu);
  EXPECT_EQ(uget(obj::anim_script, PLATFORM), rom::FALLING_PLATFORM_PROP_ANIM);
  EXPECT_EQ(uget(obj::flags, PLATFORM), 0u);
  EXPECT_EQ(uget(obj::timer, PLATFORM), 5u);
  // In state 1 the prop is idle, so a position set by hand is not overwritten.
  SlotBuilder(PLATFORM, SlotBuilder::keep).pos(7, 7);
  step(at::actor_platform_prop, PLATFORM);
  EXPECT_EQ(slot_x(PLATFORM), 7);
}

// Camera positions against the checkpoint's course in state 0: counter,
// marker, sound, lock.
TEST_F(FallingPlatformTest, CheckpointBlinksInTheAreaAndLocksWhenTheCameraIsLowEnough) {
  // The area starts at camera x 3238. Camera y under 360 resets the count to 0. Counts that end
  // below 10 show the marker. A count of 19 or more returns to 0 with sound 0x0427. Camera y 520
  // or more with camera x at most 3590 locks the area.
  struct Case {
    int32_t camera_x, camera_y;
    uint16_t count_before;
    uint32_t count_after;
    bool shows, sound, locks;
  } cases[] = {
      {3237, 600, 5, 5, false, false, false},  // left of the area: nothing
      {3238, 359, 5, 0, false, false, false},  // above the blink band
      {3238, 360, 0, 1, true, false, false},   {3238, 400, 8, 9, true, false, false},
      {3238, 400, 9, 10, false, false, false}, {3238, 400, 19, 0, false, true, false},
      {3238, 519, 25, 0, false, true, false},
      {3591, 520, 3, 4, true, false, false},   // low enough but too far right
      {3590, 520, 3, 4, true, false, true},    {3238, 700, 19, 0, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.camera_x << "," << c.camera_y << " " << c.count_before);
    services().sounds.clear();
    // stage_id 5 becomes 36 only on a lock.
    ram_w16(ram::stage_id, 5);
    ram_w16(ram::camera_x, static_cast<uint16_t>(c.camera_x));
    ram_w16(ram::camera_y, static_cast<uint16_t>(c.camera_y));
    player_at(3500, 600);
    SlotBuilder(CHECKPOINT).type(140).field(checkpoint::blink_count, c.count_before).flags(0x03);
    step(at::actor_area_checkpoint, CHECKPOINT);
    EXPECT_EQ(uget(checkpoint::blink_count, CHECKPOINT), c.count_after);
    EXPECT_EQ(uget(obj::hidden, CHECKPOINT), c.shows ? 0u : 1u);
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x0427} : std::vector<uint16_t>{});
    EXPECT_EQ(uget(obj::state, CHECKPOINT), c.locks ? 1u : 0u);
    EXPECT_EQ(ram16(ram::stage_id), c.locks ? 36u : 5u);
    EXPECT_EQ(uget(obj::flags, CHECKPOINT), 0u);
    // Every frame places the marker at x 3436, 200 pixels below the camera, with its flags
    // cleared, even when the camera is left of the area.
    EXPECT_EQ(slot_x(CHECKPOINT), 3436);
    EXPECT_EQ(slot_y(CHECKPOINT), c.camera_y + 200);
    EXPECT_EQ(uget(obj::anim_script, CHECKPOINT), rom::CHECKPOINT_ANIM);
  }
}

TEST_F(FallingPlatformTest, LockFreesTheAreasPropsAndSetsTheBounds) {
  const uint16_t types[] = {127, 128, 129, 130, 131, 132, 95};
  // Slots 2 to 8 get the types 127 to 132 and 95; slot 9 stays free.
  for (int i = 0; i < 7; ++i) SlotBuilder(2 + i).type(types[i]).timer(77);
  // Slot 31 of type 131 shows that freeing goes by type and reaches past slots 2 to 8.
  SlotBuilder(31).type(131);
  // Camera 3400,600 is inside the lock area, so this single step locks.
  ram_w16(ram::camera_x, 3400);
  ram_w16(ram::camera_y, 600);
  SlotBuilder(CHECKPOINT).type(140).field(checkpoint::blink_count, 3);
  step(at::actor_area_checkpoint, CHECKPOINT);
  std::vector<uint32_t> left;
  for (int n = 2; n <= 9; ++n) left.push_back(slot_get(n, obj::type));
  // Types 128 to 131 are freed, while 127, 132 and the platform type 95 stay.
  EXPECT_EQ(left, (std::vector<uint32_t>{127, 0, 0, 0, 0, 132, 95, 0}));
  EXPECT_EQ(slot_get(31, obj::type), 0u);
  EXPECT_EQ(slot_get(3, obj::timer), 77u) << "freed as obj_clear_a2 frees";
  // The lock writes 520 and 3590 into the camera limits and 3910 into slot 0's x_max.
  EXPECT_EQ(ram16(ram::camera_limits + 4), 520u);
  EXPECT_EQ(ram16(ram::camera_limits + 2), 3590u);
  EXPECT_EQ(slot_get(0, obj::x_max), 3910u);
  EXPECT_EQ(ram16(ram::stage_id), 36u);
}

// After the lock only the first platform of the pool counts: it is freed
// when idle (state 1); with no platform left, slot 4 and the checkpoint go.
TEST_F(FallingPlatformTest, AfterTheLockPlatformsAreFreedFirstToLast) {
  // Slot 4 of type 66 is freed only once no platform is left, on the same frame as the checkpoint.
  SlotBuilder(4).type(66);
  SlotBuilder(6).type(PLATFORM_TYPE).state(3);
  SlotBuilder(9).type(PLATFORM_TYPE).state(1);
  SlotBuilder(CHECKPOINT).type(140).state(1);
  struct Frame {
    uint16_t first_state;  // slot 6's state written before the frame
    uint32_t type6, type9, type4, checkpoint;
  } frames[] = {
      {3, 95, 95, 66, 140},  // the falling first one keeps the idle later one alive
      {4, 95, 95, 66, 140},
      {1, 0, 95, 66, 140},   // idle again: freed
      {0, 0, 0, 66, 140},    // now the later one is first
      {0, 0, 0, 0, 0},
  };
  for (const Frame& f : frames) {
    // Slot 6's state is rewritten only while it is still a platform; once it is freed its type
    // stays 0.
    if (slot_get(6, obj::type) == PLATFORM_TYPE) slot_put(6, obj::state, f.first_state);
    step(at::actor_area_checkpoint, CHECKPOINT);
    EXPECT_EQ(slot_get(6, obj::type), f.type6);
    EXPECT_EQ(slot_get(9, obj::type), f.type9);
    EXPECT_EQ(slot_get(4, obj::type), f.type4);
    EXPECT_EQ(slot_get(CHECKPOINT, obj::type), f.checkpoint);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
