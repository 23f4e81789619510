// The floor-and-ceiling walker's states, one frame per case, through its
// ROM state table.
#include "walkers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using World = std::function<bool(int32_t, int32_t)>;

// The walker reads `solid`, a predicate over (x, y), to find terrain; this world is solid at every
// x for y at or below `floor`, so there is no wall and no ceiling.
World floor_only(int32_t floor) {
  return [floor](int32_t, int32_t y) { return y >= floor; };
}
// A floor and a wall on the left (x < 200) or on the right (x >= 800).
World floor_and_wall(int32_t floor, bool left) {
  // The wall term ignores y, so the wall column is solid above the floor as well as below it.
  return [floor, left](int32_t x, int32_t y) { return y >= floor || (left ? x < 200 : x >= 800); };
}
// A ceiling (y < top), optionally with a wall on the left.
World ceiling(int32_t top, bool wall) {
  // Everything above `top` is solid at every x; with `wall` set, x < 200 is also solid at every y,
  // so the walker meets a wall and a ceiling in one world.
  return [top, wall](int32_t x, int32_t y) { return y < top || (wall && x < 200); };
}
// No point is solid, so the walker finds no ground, wall or ceiling.
World nothing() {
  return [](int32_t, int32_t) { return false; };
}

// Marks a `want_timer` that is not checked; it can never equal the int16 timer read at the check.
constexpr int32_t ANY = 0x7FFFFFFF;

class FloorCeilingWalkerTest : public WalkersTest {
 protected:
  // The service's random seed and the `ram::random_value` that each case writes are the same
  // 0x0305, so the spray timer is (0x0305 & 7) + 50 = 55.
  void SetUp() override {
    WalkersTest::SetUp();
    install();
    services().random = {0x0305};
  }
};

// One step from state 0 with the floor at 400 puts the walker on y 400 from 350. It ends in state
// 1, facing 1, with x speed 0 and a box 10 wide.
TEST_F(FloorCeilingWalkerTest, SetUpDropsOntoTheGroundFacingRight) {
  floor_at(400);
  SlotBuilder(WALKER).type(201).pos(300, 350);
  step(at::actor_floor_ceiling_walker);
  EXPECT_EQ(uget(obj::state), 1u);
  EXPECT_EQ(uget(obj::facing), 1u);
  EXPECT_EQ(slot_y(WALKER), 400);
  EXPECT_EQ(sget(obj::x_vel), 0);
  EXPECT_EQ(uget(obj::box_w), 10u);
}

// Each case builds a fresh walker slot in `state`, runs one frame and compares the result. The x
// speed shows the 0x1D00 acceleration: 0 becomes 0x1D00 and 0x20000 becomes 0x21D00. A hit zeroes
// the speed before that add, so 0x20000 ends at 0x1D00. Rising adds -0x3800 to the y speed, so
// -0x3000 becomes -0x6800. The ceiling probe sits 64 px up: from y 1063 it reaches 999, which is
// solid under top 1000, and from 1064 it reaches 1000, which is not.
TEST_F(FloorCeilingWalkerTest, OneFrameOfEachState) {
  struct Case {
    const char* what;
    World world;
    uint16_t state;
    uint8_t facing;
    int32_t x, y, x_vel, y_vel;
    uint16_t damage, timer, frame;
    // expected
    uint16_t want_state;
    uint8_t want_facing;
    int32_t want_x_vel, want_y_vel, want_timer;
    uint16_t want_box_w;
    uint32_t want_script;
    std::vector<uint16_t> sounds;
    size_t effects;
  };
  // The box width follows the script: 10 with WALK and 35 with AIR, as the builder below sets it
  // for states 4 to 6.
  const uint32_t WALK = rom::WALKER_ANIM_WALK, AIR = rom::WALKER_ANIM_AIR;
  const Case cases[] = {
      {"walks on", floor_only(2400), 1, 1, 500, 2400, 0, 0, 0, 0, 0, 1, 1, 0x1D00, 0, ANY, 10, WALK, {}, 0},
      {"walks off a ledge", nothing(), 1, 1, 500, 2400, 0x20000, 0, 0, 0, 0, 2, 1, 0x21D00, 0, ANY, 10, AIR, {}, 0},
      {"left wall at y 2417 starts the spray", floor_and_wall(2417, true), 1, 0, 220, 2417, -0x20000, 0, 0, 0, 0,
       4, 0, 0, -0x3000, 5 + 50, 35, AIR, {0x022F}, 0},
      {"left wall at y 2416 turns", floor_and_wall(2416, true), 1, 0, 220, 2416, -0x20000, 0, 0, 0, 0, 1, 1, 0,
       0, ANY, 10, WALK, {}, 0},
      {"a right wall always turns", floor_and_wall(2417, false), 1, 1, 780, 2417, 0x20000, 0, 0, 0, 0, 1, 0, 0, 0,
       ANY, 10, WALK, {}, 0},
      {"a hit while walking stops it before the acceleration", floor_only(2400), 1, 1, 500, 2400, 0x20000, 0,
       0xFFF0, 0, 0, 1, 1, 0x1D00, 0, ANY, 10, WALK, {}, 0},
      {"falling lands and rests", floor_only(2400), 2, 1, 500, 2400, 0x20000, 0x30000, 0, 0, 0, 3, 1, 0, 0, 5, 10,
       WALK, {0x047C}, 0},
      {"falling keeps its x speed and drops hits", nothing(), 2, 1, 500, 2300, 0x20000, 0x30000, 0xFFF0, 0, 0, 2, 1,
       0x20000, 0x35000, ANY, 10, AIR, {}, 0},
      {"rest counts down", floor_only(2400), 3, 1, 500, 2400, 0, 0, 0, 1, 0, 3, 1, 0, 0, 0, 10, WALK, {}, 0},
      {"rest ends", floor_only(2400), 3, 1, 500, 2400, 0, 0, 0, 0, 0, 1, 1, 0, 0, -1, 10, WALK, {}, 0},
      {"spray on an even frame", nothing(), 4, 0, 220, 2417, 0, -0x3000, 0, 7, 2, 4, 0, 0, -0x3000, 6, 35, AIR, {}, 1},
      {"no spray on an odd frame", nothing(), 4, 0, 220, 2417, 0, -0x3000, 0, 7, 3, 4, 0, 0, -0x3000, 6, 35, AIR, {},
       0},
      {"spray ends", nothing(), 4, 0, 220, 2417, 0, -0x3000, 0, 0, 3, 5, 0, 0, -0x3000, -1, 35, AIR, {}, 0},
      {"rising without a ceiling", nothing(), 5, 0, 220, 2000, 0, -0x3000, 0xFFF0, 0, 0, 5, 0, 0, -0x6800, ANY, 35,
       AIR, {}, 1},
      {"a ceiling 64 px above stops the rise", ceiling(1000, false), 5, 0, 220, 1063, 0x1000, -0x3000, 0, 0, 0, 6, 0,
       0, 0, ANY, 35, AIR, {}, 1},
      {"a ceiling 65 px above does not", ceiling(1000, false), 5, 0, 220, 1064, 0x1000, -0x3000, 0, 0, 0, 5, 0,
       0x1000, -0x6800, ANY, 35, AIR, {}, 1},
      {"under the ceiling it walks", ceiling(1000, false), 6, 0, 500, 1063, -0x10000, 0, 0, 0, 0, 6, 0, -0x11D00, 0,
       ANY, 35, AIR, {}, 1},
      {"past the ceiling's end it rises again", nothing(), 6, 0, 500, 1063, -0x10000, 0, 0, 0, 0, 5, 0, -0x11D00, 0,
       ANY, 35, AIR, {}, 1},
      {"left wall under the ceiling at y 463 lets go", ceiling(420, true), 6, 0, 220, 463, -0x10000, 0, 0, 0, 0, 2,
       0, 0, 0, ANY, 10, WALK, {}, 1},
      {"left wall under the ceiling at y 464 turns", ceiling(420, true), 6, 0, 220, 464, -0x10000, 0, 0, 0, 0, 6, 1,
       0, 0, ANY, 35, AIR, {}, 1},
  };
  // `solid` and the whole slot are rebuilt for each case, so nothing carries over from the case
  // before.
  for (const Case& c : cases) {
    solid = c.world;
    // Every case uses top speed 0x33000 and flags 0xD1. States 4 to 6 start with the 35-wide box,
    // and states from 4 on start with the AIR script.
    SlotBuilder(WALKER).type(201).state(c.state).facing(c.facing).pos(c.x, c.y).vel(c.x_vel, c.y_vel)
        .field(obj::damage, c.damage).timer(c.timer).field(ground_walker::top_speed, 0x33000).flags(0xD1)
        .box(c.state >= 4 && c.state <= 6 ? 35 : 10, 60).anim_script(c.state >= 4 ? rom::WALKER_ANIM_AIR
                                                                                    : rom::WALKER_ANIM_WALK);
    // A falling walker (state 2) starts with the AIR script; `keep` leaves the other fields just
    // written.
    if (c.state == 2) SlotBuilder(WALKER, SlotBuilder::keep).anim_script(rom::WALKER_ANIM_AIR);
    // Refills the effect pool so the effect count starts at zero; the spray test passes 99 for a
    // full pool.
    fill_effect_pool(0);
    // The spray emits only on even frames: frame 2 emits one effect and frame 3 emits none.
    ram_w16(ram::frame_counter, c.frame);
    ram_w16(ram::random_value, 0x0305);
    // Cleared so `sounds` holds only this frame's requests.
    services().sounds.clear();
    step(at::actor_floor_ceiling_walker);
    EXPECT_EQ(uget(obj::state), c.want_state) << c.what;
    EXPECT_EQ(uget(obj::facing), c.want_facing) << c.what;
    EXPECT_EQ(sget(obj::x_vel), c.want_x_vel) << c.what;
    EXPECT_EQ(sget(obj::y_vel), c.want_y_vel) << c.what;
    // The int16 cast lets a countdown that passed zero read as -1, as in "rest ends" and "spray
    // ends".
    if (c.want_timer != ANY) {
      EXPECT_EQ(static_cast<int16_t>(uget(obj::timer)), c.want_timer) << c.what;
    }
    EXPECT_EQ(uget(obj::box_w), c.want_box_w) << c.what;
    EXPECT_EQ(uget(obj::anim_script), c.want_script) << c.what;
    EXPECT_EQ(services().sounds, c.sounds) << c.what;
    EXPECT_EQ(effects().size(), c.effects) << c.what;
    // Every case ends with its pending damage cleared and hp at -5, hit or not.
    EXPECT_EQ(sget(obj::damage), 0) << c.what;
    EXPECT_EQ(sget(obj::hp), -5) << c.what;
  }
}

// With the random low byte b, the spray's x speed is (b - 0x7F) * 0x800; the high byte is ignored.
// For 0x0000 it is -0x7F * 0x800, for 0x007F it is 0 and for 0x12FF it is 0x80 * 0x800.
TEST_F(FloorCeilingWalkerTest, TheSprayMovesSidewaysByTheRandomByteAndNeedsAFreeEffectSlot) {
  struct Case { uint16_t random; int32_t x_vel; };
  for (const Case& c : {Case{0x0000, -0x7F * 0x800}, Case{0x007F, 0}, Case{0x12FF, 0x80 * 0x800}}) {
    SlotBuilder(WALKER).type(201).state(4).pos(220, 2417).timer(20);
    fill_effect_pool(0);
    ram_w16(ram::frame_counter, 0);
    ram_w16(ram::random_value, c.random);
    step(at::actor_floor_ceiling_walker);
    // Exactly one effect, in slot 48, which starts at the walker's position with no y speed.
    ASSERT_EQ(effects(), (std::vector<int>{48}));
    EXPECT_EQ(slot_get_signed(48, obj::x_vel), c.x_vel) << std::hex << c.random;
    EXPECT_EQ(slot_get_signed(48, obj::y_vel), 0);
    EXPECT_EQ(slot_x(48), 220);
    EXPECT_EQ(slot_y(48), 2417);
    EXPECT_EQ(slot_get(48, obj::anim_script), 0x00040010u);
  }
  // A full pool: no spray, and the spray still ends on time.
  fill_effect_pool(99);
  SlotBuilder(WALKER).type(201).state(4).pos(220, 2417).timer(0);
  step(at::actor_floor_ceiling_walker);
  EXPECT_EQ(uget(obj::state), 5u);
}

// Rest runs timer + 1 frames: timer 0 gives 1 frame and timer 7 gives 8. The frame caps end the
// loops if the state never changes.
TEST_F(FloorCeilingWalkerTest, RestLastsTimerPlusOneFramesAndSprayFiftyOneToFiftyEight) {
  floor_at(2400);
  for (uint16_t t : {0, 7}) {
    SlotBuilder(WALKER).type(201).state(3).facing(1).pos(500, 2400).timer(t);
    int frames = 0;
    while (uget(obj::state) == 3 && frames < 20) {
      step(at::actor_floor_ceiling_walker);
      ++frames;
    }
    EXPECT_EQ(frames, t + 1);
  }
  // Empty terrain, so nothing but the timer ends the spray.
  solid = nothing();
  for (uint16_t rnd : {0x0000, 0x0007}) {
    // Timer (rnd & 7) + 50 gives a spray of 51 frames for rnd 0 and 58 frames for rnd 7.
    SlotBuilder(WALKER).type(201).state(4).pos(220, 2417).timer(static_cast<uint16_t>((rnd & 7) + 50));
    int frames = 0;
    while (uget(obj::state) == 4 && frames < 80) {
      step(at::actor_floor_ceiling_walker);
      ++frames;
    }
    EXPECT_EQ(frames, (rnd & 7) + 51);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
