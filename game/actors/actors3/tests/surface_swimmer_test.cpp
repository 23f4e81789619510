// The swimmer's states as a table, its dart and leap, the push back under
// the surface line, and the defeat.
#include <climits>
#include <cstring>
#include <vector>

#include "surface_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace surface_kit;

// The swimmer's slot for every test in this file.
constexpr int SWIMMER = 5;
// INT32_MIN marks a field that must come out unchanged; no row uses it as a real value.
constexpr int32_t SAME = INT32_MIN;  // expected unchanged
// Horizontal accelerations of ∓0.25 pixel per frame. The rows pair L with facing 0 and R with
// facing 0xFF.
constexpr int32_t L = -0x4000, R = 0x4000;

// Registers seen by the debris spawn stub: d0, d4 and d5 whole, d6 and d7 as their low words. The
// defaulted == lets EXPECT_EQ compare whole calls.
struct DebrisCall {
  uint32_t d0, d4, d5;
  uint16_t d6, d7;
  bool operator==(const DebrisCall&) const = default;
};

class SwimmerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    swimmer_data(image());
    for (const DispatchEntry& e : swimmer_routines()) routines({e});
    for (const DispatchEntry& e : clamp_routines()) routines({e});
    stand_in_services(SVC_RANDOM | SVC_SOUND | SVC_POINTS);
    stub(at::obj_spawn_debris312_at_origin, [this] {
      const CpuBlock& r = g_machine.cpu;
      debris.push_back({r.d[0], r.d[4], r.d[5], static_cast<uint16_t>(r.d[6]), static_cast<uint16_t>(r.d[7])});
    });
    install();
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
  }
  // One handler call on slot 5. The object manager never runs, so x and y change only where the
  // handler writes them.
  void frame() {
    call_on(at::actor_swimmer, SWIMMER);
  }
  std::vector<DebrisCall> debris;
};

// One row per call. The defaults put the swimmer at (600, 300) with timer 5 and a speed limit of
// 1.0, and the player at (1000, 1000) under a surface at 100, so each row names only what differs.
struct Case {
  const char* name;
  uint16_t state;
  int16_t timer = 5;
  uint16_t flee = 0;
  uint8_t facing = 0;
  int32_t accel = 0;
  uint32_t speed = 0x10000;
  int x = 600, y = 300;
  int32_t x_vel = 0, y_vel = 0;
  uint16_t leap_depth = 0;
  uint16_t random = 1;
  int px = 1000, py = 1000, surface = 100;
  // Afterwards; SAME: as it was.
  uint16_t state_after = 0;
  // All default to SAME, so a row checks only the results it names.
  int32_t timer_after = SAME, facing_after = SAME, accel_after = SAME, speed_after = SAME;
  int32_t x_vel_after = SAME, y_vel_after = SAME, y_after = SAME;
};

// Maps SAME to the value that was set before the call.
int32_t expect(int32_t after, int32_t before) { return after == SAME ? before : after; }

TEST_F(SwimmerTest, StateTable) {
  // In cruise, R added to an x_vel of 0x17000 gives 0x1B000, which is clamped to the 0x18000
  // limit. In patrol from (600, 300), a player at (512, 348), 88 to the left with the swimmer 48
  // above, starts state 7, but x 513 does not. A player at (500, 280), 20 above the swimmer and
  // 100 off, starts state 5, while x 488, 112 off, gives state 7. A leap of depth 20 under surface
  // 100 ends once y reaches 120.
  const Case cases[] = {
      // Set-up, heading and cruise.
      {.name = "set-up: heading toward the player, then the first cruise",
       .state = 0,
       .timer = 0,
       .flee = 7,
       .x = 500,
       .random = 0x25,
       .state_after = 2,
       .timer_after = 36,
       .facing_after = 0xFF,
       .accel_after = R,
       .speed_after = 0x18000,
       .x_vel_after = R},
      {.name = "heading at the player's own x faces left",
       .state = 1,
       .facing = 0xFF,
       .accel = R,
       .random = 0,
       .px = 600,
       .state_after = 2,
       .timer_after = 31,
       .facing_after = 0,
       .accel_after = L,
       .speed_after = 0x10000,
       .x_vel_after = L},
      {.name = "cruise: timer passes below 0",
       .state = 2,
       .timer = 0,
       .facing = 0xFF,
       .accel = R,
       .speed = 0x18000,
       .x_vel = 0x17000,
       .y_vel = 0x8000,
       .state_after = 3,
       .timer_after = -1,
       .x_vel_after = 0x18000,
       .y_vel_after = 0x4000},
      {.name = "cruise: timer at 0 goes on; a lower limit clamps at once",
       .state = 2,
       .timer = 1,
       .accel = L,
       .speed = 0x18000,
       .x_vel = -0x20000,
       .state_after = 2,
       .timer_after = 0,
       .x_vel_after = -0x18000},
      // Decide.
      {.name = "decide: new timer and speed, no turn, patrol in the same call",
       .state = 3,
       .timer = 0,
       .accel = R,
       .random = 0x09,
       .state_after = 4,
       .timer_after = 8,
       .facing_after = 0,
       .accel_after = L,
       .speed_after = 0x20000,
       .x_vel_after = L},
      {.name = "decide: one in eight turns",
       .state = 3,
       .timer = 0,
       .random = 0x10,
       .state_after = 4,
       .timer_after = 15,
       .facing_after = 0xFF,
       .accel_after = R,
       .speed_after = 0x10000,
       .x_vel_after = R},
      {.name = "decide with the flee word: turned away, flee in the same call",
       .state = 3,
       .flee = 1,
       .facing = 0xFF,
       .px = 600 + 1,
       .state_after = 11,
       .timer_after = 5,
       .facing_after = 0,
       .accel_after = L,
       .speed_after = 0x80000,
       .x_vel_after = L},
      {.name = "flee start at the player's own x turns left",
       .state = 10,
       .facing = 0,
       .px = 600,
       .state_after = 11,
       .facing_after = 0,
       .accel_after = L,
       .speed_after = 0x80000,
       .x_vel_after = L},
      {.name = "flee start right of the player turns right",
       .state = 10,
       .facing = 0,
       .px = 599,
       .state_after = 11,
       .facing_after = 0xFF,
       .accel_after = R,
       .speed_after = 0x80000,
       .x_vel_after = R},
      // Flee ends 192 or more to the left or 128 or more to the right.
      {.name = "flee: 192 left goes on", .state = 11, .px = 792, .state_after = 11},
      {.name = "flee: 193 left ends", .state = 11, .px = 793, .state_after = 1},
      {.name = "flee: 127 right goes on", .state = 11, .px = 473, .state_after = 11},
      {.name = "flee: 128 right ends", .state = 11, .px = 472, .state_after = 1},
      // Patrol.
      {.name = "patrol: timer ends", .state = 4, .timer = 0, .random = 1, .state_after = 3, .timer_after = -1},
      {.name = "patrol: timer ends, one in sixteen",
       .state = 4,
       .timer = 0,
       .random = 0x20,
       .state_after = 7,
       .timer_after = -1},
      {.name = "patrol: 48 above the player's line and 88 right",
       .state = 4,
       .px = 512,
       .py = 348,
       .state_after = 7,
       .timer_after = 4},
      {.name = "patrol: 87 right stays", .state = 4, .px = 513, .py = 348, .state_after = 4, .timer_after = 4},
      {.name = "patrol: 89 left", .state = 4, .px = 689, .py = 348, .state_after = 7, .timer_after = 4},
      {.name = "patrol: 88 left stays", .state = 4, .px = 688, .py = 348, .state_after = 4, .timer_after = 4},
      {.name = "patrol: 49 above is too high", .state = 4, .px = 512, .py = 349, .state_after = 4, .timer_after = 4},
      {.name = "patrol: close below and near wins over wide",
       .state = 4,
       .px = 500,
       .py = 280,
       .state_after = 5,
       .timer_after = 4},
      {.name = "patrol: close below but 112 off stays wide",
       .state = 4,
       .px = 488,
       .py = 280,
       .state_after = 7,
       .timer_after = 4},
      {.name = "patrol: 112 left is near", .state = 4, .px = 712, .py = 280, .state_after = 5, .timer_after = 4},
      {.name = "patrol: 32 below is not close", .state = 4, .px = 500, .py = 268, .state_after = 7, .timer_after = 4},
      // The common step's push under the surface line.
      {.name = "above the surface: pushed down 4",
       .state = 6,
       .y = 99,
       .state_after = 6,
       .y_vel_after = 0x3C000,
       .y_after = 103},
      {.name = "surface 0: a negative y is pushed",
       .state = 6,
       .y = -1,
       .surface = 0,
       .state_after = 6,
       .y_vel_after = 0x3C000,
       .y_after = 3},
      {.name = "on the surface: not pushed",
       .state = 6,
       .y = 100,
       .y_vel = -0x8000,
       .state_after = 6,
       .y_vel_after = -0x4000,
       .y_after = 100},
      // The dart (states 5 and 7 in this table) and the leap.
      {.name = "dart deep, above the player: table y_vel, dragged, then 3",
       .state = 5,
       .accel = L,
       .x = 500,
       .random = 4,
       .state_after = 3,
       .facing_after = 0xFF,
       .accel_after = L,
       .x_vel_after = 0x20000,
       .y_vel_after = 0xF400},
      {.name = "dart below the player: negated",
       .state = 7,
       .x = 500,
       .random = 4,
       .py = 200,
       .state_after = 3,
       .facing_after = 0xFF,
       .x_vel_after = 0x20000,
       .y_vel_after = -0xF400},
      {.name = "dart facing left",
       .state = 5,
       .facing = 0xFF,
       .x = 1500,
       .random = 4,
       .state_after = 3,
       .facing_after = 0,
       .x_vel_after = -0x20000,
       .y_vel_after = 0xF400},
      {.name = "dart stopped 16 or more under the surface: state stays",
       .state = 5,
       .y = 132,
       .random = 0,
       .state_after = 6,
       .facing_after = 0xFF,
       .x_vel_after = 0x20000,
       .y_vel_after = 0},
      {.name = "dart upward stopped by the drag: state stays",
       .state = 5,
       .y = 132,
       .random = 0,
       .py = 100,
       .state_after = 6,
       .facing_after = 0xFF,
       .x_vel_after = 0x20000,
       .y_vel_after = 0},
      {.name = "dart stopped above the surface: 3",
       .state = 5,
       .y = 90,
       .random = 0,
       .state_after = 3,
       .facing_after = 0xFF,
       .x_vel_after = 0x20000,
       .y_vel_after = 0},
      {.name = "dart 31 under the surface: leap, airborne at once",
       .state = 5,
       .y = 131,
       .random = 7,
       .state_after = 9,
       .facing_after = 0xFF,
       .x_vel_after = 0x20000,
       .y_vel_after = -0x6C000},
      {.name = "dart 32 under the surface: no leap",
       .state = 5,
       .y = 132,
       .random = 7,
       .state_after = 3,
       .facing_after = 0xFF,
       .x_vel_after = 0x20000,
       .y_vel_after = 0xF400},
      {.name = "leap rising",
       .state = 9,
       .y = 50,
       .y_vel = -0x8000,
       .leap_depth = 20,
       .state_after = 9,
       .y_vel_after = -0x4000},
      {.name = "leap falling short of its depth",
       .state = 9,
       .y = 119,
       .y_vel = -0x4000,
       .leap_depth = 20,
       .state_after = 9,
       .y_vel_after = 0},
      {.name = "leap at its depth: back to 3",
       .state = 9,
       .y = 120,
       .y_vel = -0x4000,
       .leap_depth = 20,
       .state_after = 3,
       .y_vel_after = 0},
  };
  // Each row feeds one random value, writes the surface as pixel << 16 with no fraction and sets
  // only the player's pixel words.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().random = {c.random};
    services().random_calls = 0;
    ram_w32(ram::surface_level, static_cast<uint32_t>(c.surface) << 16);
    ram_w16(ram::player_x, static_cast<uint16_t>(c.px));
    ram_w16(ram::player_y, static_cast<uint16_t>(c.py));
    SlotBuilder(SWIMMER)
        .type(361)
        .state(c.state)
        .timer(static_cast<uint16_t>(c.timer))
        .facing(c.facing)
        .pos(c.x, c.y)
        .vel(c.x_vel, c.y_vel)
        .hp(1)
        .field(swimmer::flee, c.flee)
        .field(swimmer::accel_x, static_cast<uint32_t>(c.accel))
        .field(swimmer::speed_limit, c.speed)
        .field(swimmer::leap_depth, c.leap_depth);
    frame();
    // Every row, whatever states it passes through in the call, draws exactly one random number.
    EXPECT_EQ(services().random_calls, 1u);
    EXPECT_EQ(slot_get(SWIMMER, obj::state), c.state_after);
    // The timer is read back as signed, so a timer that passed below zero shows as -1.
    EXPECT_EQ(static_cast<int16_t>(slot_get(SWIMMER, obj::timer)), expect(c.timer_after, c.timer));
    EXPECT_EQ(static_cast<int32_t>(slot_get(SWIMMER, obj::facing)), expect(c.facing_after, c.facing));
    EXPECT_EQ(slot_get_signed(SWIMMER, swimmer::accel_x), expect(c.accel_after, c.accel));
    EXPECT_EQ(slot_get(SWIMMER, swimmer::speed_limit),
              static_cast<uint32_t>(expect(c.speed_after, static_cast<int32_t>(c.speed))));
    EXPECT_EQ(slot_get_signed(SWIMMER, obj::x_vel), expect(c.x_vel_after, c.x_vel));
    EXPECT_EQ(slot_get_signed(SWIMMER, obj::y_vel), expect(c.y_vel_after, c.y_vel));
    // y changes only in the rows where the handler itself writes it, as in the push under the
    // surface: 99 becomes 103, and -1 becomes 3 when the surface is 0, so that compare is signed.
    EXPECT_EQ(slot_y(SWIMMER), expect(c.y_after, c.y));
    EXPECT_EQ(slot_x(SWIMMER), c.x) << "the manager moves it, not the handler";
    // No state in the table plays a sound; in this file only the defeat does.
    EXPECT_TRUE(services().sounds.empty());
  }
}

// Random 0 with the player at 1000, right of the swimmer at 500. The set-up clears the flee word
// left at 3. The turn toward the player sets the animation script and zeroes the anim timer and
// delay, both set to 9 here.
TEST_F(SwimmerTest, SetUpArmsTheSwimmerAndTurnsRestartTheAnimation) {
  services().random = {0};
  ram_w16(ram::player_x, 1000);
  SlotBuilder(SWIMMER)
      .type(361)
      .pos(500, 300)
      .field(swimmer::flee, 3)
      .field(obj::anim_timer, 9)
      .field(obj::anim_delay, 9)
      .anim_script(0x123456);
  frame();
  EXPECT_EQ(slot_get(SWIMMER, obj::events), 0u);
  EXPECT_EQ(slot_get(SWIMMER, obj::flags), 0x53u);
  EXPECT_EQ(slot_get(SWIMMER, obj::hp), 1u);
  EXPECT_EQ(slot_get(SWIMMER, obj::box_w), 16u);
  EXPECT_EQ(slot_get(SWIMMER, obj::box_h), 16u);
  EXPECT_EQ(slot_get(SWIMMER, obj::contact_damage), 4u);
  EXPECT_EQ(slot_get(SWIMMER, swimmer::flee), 0u);
  EXPECT_EQ(slot_get(SWIMMER, obj::anim_script), rom::SWIMMER_ANIM_SCRIPT) << "turned toward the player";
  EXPECT_EQ(slot_get(SWIMMER, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(SWIMMER, obj::anim_delay), 0u);
}

// The swimmer sits on the surface at y 100 in state 5, 0 under it, so it leaps at once. The stored
// depth is 16 + (r & 31): 16 for 0, 47 for 0x1F and 21 for 0x25, which gives the range 16 to 47.
TEST_F(SwimmerTest, LeapDepthIsSixteenToFortySevenBelowTheSurface) {
  for (uint16_t r : {0x0000, 0x001F, 0x0025}) {
    SCOPED_TRACE(r);
    services().random = {r};
    ram_w32(ram::surface_level, 100u << 16);
    ram_w16(ram::player_x, 1000);
    ram_w16(ram::player_y, 1000);
    SlotBuilder(SWIMMER).type(361).state(5).pos(600, 100).hp(1);
    frame();
    // The depth is relative to the surface; the leap row of the state table ends it at surface +
    // depth.
    EXPECT_EQ(slot_get(SWIMMER, swimmer::leap_depth), 16u + (r & 31));
    EXPECT_EQ(slot_get(SWIMMER, obj::state), 9u);
  }
}

// The defeat runs once, launches in the same call, and the swimmer becomes
// cullable again once it falls: 27 frames after the launch frame.
TEST_F(SwimmerTest, DefeatAwardsOnceLaunchesAwayAndFallsTrailingDebris) {
  // A player at 600, the swimmer's own x, launches it left at -2.0, and a player at 599 launches
  // it right at +2.0. The award and the sound come once. Each of the 28 calls, the launch frame
  // plus 27 falling frames, spawns one debris object and draws one random number.
  for (int px : {600, 599}) {
    SCOPED_TRACE(px);
    services().sounds.clear();
    services().awards.clear();
    debris.clear();
    ram_w16(ram::player_x, static_cast<uint16_t>(px));
    // A negative hp with a nonzero damage word starts the defeat. Flags start at the set-up's
    // 0x53, so the drop to 0x01 comes from the defeat itself.
    SlotBuilder(SWIMMER).type(361).state(4).pos(600, 300).hp(-1).field(obj::damage, 0xFFFC).flags(0x53);
    frame();
    EXPECT_EQ(services().awards, (std::vector<uint16_t>{361}));
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0022}));
    EXPECT_EQ(slot_get(SWIMMER, obj::hp), 0u);
    EXPECT_EQ(slot_get(SWIMMER, obj::damage), 0u);
    EXPECT_EQ(slot_get(SWIMMER, obj::flags), 0x01u) << "neither harmful, attackable nor culled";
    EXPECT_EQ(slot_get(SWIMMER, obj::state), 13u);
    EXPECT_EQ(slot_get_signed(SWIMMER, obj::x_vel), px == 600 ? -0x20000 : 0x20000);
    EXPECT_EQ(slot_get_signed(SWIMMER, obj::y_vel), -0x6C000);
    // Flags stay 0x01 for 26 frames after the launch, and bit 1 returns on the 27th.
    for (int f = 1; f <= 27; ++f) {
      SCOPED_TRACE(f);
      frame();
      EXPECT_EQ(slot_get(SWIMMER, obj::flags), f < 27 ? 0x01u : 0x03u);
    }
    EXPECT_EQ(services().awards.size(), 1u);
    EXPECT_EQ(services().sounds.size(), 1u);
    EXPECT_EQ(debris.size(), 28u);
    // The first debris call, made in the launch frame, carries these register values.
    EXPECT_EQ(debris[0], (DebrisCall{1, 0, 0xFFF80000, 31, 15}));
    EXPECT_EQ(services().random_calls, 28u) << "once per frame, defeated or not";
    // Reset so that the second player x counts its own draws from zero.
    services().random_calls = 0;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
