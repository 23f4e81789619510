// The four-arm orbiting set piece: set-up of its core and parts, the
// approach, the hold and turn cycle with its boundary frames, the arms'
// phase handlers and the placement of the four arms, destruction, the
// bouncing fall and the end. The orbit point, the common step, the arms'
// phase dispatch, the arm step, the work-RAM set-up and the fall's extra
// effect are ROM code: recording stand-ins here.
#include <vector>

#include "game/testing/game_kit.h"

// The handlers under test. The macro is expanded once into declarations and once into
// address-to-function entries for routines().
#define ORBITER_ROUTINES(X)                                                                           \
  X(act_armed_orbiter) X(act_armed_orbiter_finish) X(act_armed_orbiter_init)                          \
  X(act_armed_orbiter_approach) X(act_armed_orbiter_hold_a) X(act_armed_orbiter_turn_fwd)             \
  X(act_armed_orbiter_hold_b) X(act_armed_orbiter_turn_back) X(act_armed_orbiter_launch)              \
  X(act_armed_orbiter_fall) X(act_armed_orbiter_arms_spin) X(act_armed_orbiter_arms_curl_down)        \
  X(act_armed_orbiter_arms_hold_low) X(act_armed_orbiter_arms_curl_up) X(act_armed_orbiter_arms_hold_high)

#define ORBITER_DECLARE(name) void name();
ORBITER_ROUTINES(ORBITER_DECLARE)
#undef ORBITER_DECLARE

namespace {
namespace VXM_TEST_FILE {

// Slot indexes used by the tests. The orbiter sits in slot 8, its core in 33 and its 21 parts in
// 34 to 54. Slot 3 is the slot that the end of the fall turns into a type 252.
constexpr int ORB = 8;
constexpr int CORE = 33;        // $FFD080
constexpr int FIRST_PART = 34;  // $FFD100
constexpr int PARTS = 21;
constexpr int LEFTOVER = 3;     // $FFC180

// The registers seen at one arm-placement call. a0 is kept to its low 24 bits so it compares
// directly with ROM addresses.
struct Placement {
  uint16_t d0, d1, d2, d3, d4, d5;
  uint32_t a0;
};

class ArmedOrbiterTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
#define ORBITER_ENTRY(name) {at::name, name},
    routines({ORBITER_ROUTINES(ORBITER_ENTRY)});
#undef ORBITER_ENTRY
    // The table order fixes the state numbers the expectations rely on: 0 init, 1 approach, 2 hold
    // A, 3 turn forward, 4 hold B, 5 turn back, 6 launch, 7 fall.
    image().state_table(rom::ARMED_ORBITER_STATES,
                        {at::act_armed_orbiter_init, at::act_armed_orbiter_approach, at::act_armed_orbiter_hold_a,
                         at::act_armed_orbiter_turn_fwd, at::act_armed_orbiter_hold_b,
                         at::act_armed_orbiter_turn_back, at::act_armed_orbiter_launch,
                         at::act_armed_orbiter_fall});
    // Phase numbers follow this order, not the macro's: 0 spin, 1 curl down, 2 curl up, 3 hold
    // low, 4 hold high.
    image().state_table(rom::ARMED_ORBITER_ARM_PHASES,
                        {at::act_armed_orbiter_arms_spin, at::act_armed_orbiter_arms_curl_down,
                         at::act_armed_orbiter_arms_curl_up, at::act_armed_orbiter_arms_hold_low,
                         at::act_armed_orbiter_arms_hold_high});
    // The parts in every slot from $FFD100 on, the last one first.
    for (int k = 0; k < PARTS; ++k)
      image().word(rom::ARMED_ORBITER_PART_OFFSETS + 2 * k, static_cast<uint32_t>(128 * (PARTS - 1 - k)));
    // Sounds, point awards and slot clears are recorded into services(). The tests read the sound
    // ids, the award count and the cleared slot addresses from there.
    stand_in_services(SVC_SOUND | SVC_POINTS | SVC_SLOT_CLEARS);
    // Fixes the scaled hit points at $0140, so init's copy of them into obj::hp is recognisable.
    stub(at::util_scale_hit_points, [] { ram_w16(ram::scaled_hit_points, 0x0140); });
    // The orbit point: x = 160 + angle, y = 128 - angle, so the angle it got shows.
    stub(at::act_armed_orbiter_orbit_point, [] {
      CpuBlock& c = g_machine.cpu;
      const uint16_t angle = static_cast<uint16_t>(c.d[0]);
      // Only the low words change and the high words are kept. With the handler's base of (160,
      // 128), angle -2 gives (158, 130).
      c.d[2] = (c.d[2] & 0xFFFF0000u) | static_cast<uint16_t>(c.d[2] + angle);
      c.d[3] = (c.d[3] & 0xFFFF0000u) | static_cast<uint16_t>(c.d[3] - angle);
      // Scratch registers come back garbled. A handler that relied on d0, d1, a0 or a2 surviving
      // the call would produce wrong results.
      c.d[0] = c.d[1] = c.a[0] = c.a[2] = CLOBBER;
    });
    // These four ROM routines do nothing the tests check. They only garble their scratch registers
    // in the same way.
    for (uint32_t rom_code : {at::act_armed_orbiter_step, at::act_armed_orbiter_arm_step,
                              at::act_armed_orbiter_setup_ram, at::act_armed_orbiter_fall_extra})
      stub(rom_code, [] {
        CpuBlock& c = g_machine.cpu;
        c.d[0] = c.d[1] = c.d[2] = c.d[3] = c.a[0] = c.a[2] = CLOBBER;
      });
    // Plain recording stub. In the cycle test its call count stands for the arms' phase running
    // once per orbit frame.
    stub(at::act_armed_orbiter_approach_step);
    // Each arm placement appends its registers to placements, then garbles d0-d3, d6, a0 and
    // a2-a4.
    stub(at::actor_trail_place_a, [this] {
      CpuBlock& c = g_machine.cpu;
      placements.push_back({static_cast<uint16_t>(c.d[0]), static_cast<uint16_t>(c.d[1]),
                            static_cast<uint16_t>(c.d[2]), static_cast<uint16_t>(c.d[3]),
                            static_cast<uint16_t>(c.d[4]), static_cast<uint16_t>(c.d[5]), c.a[0] & 0xFFFFFF});
      c.d[0] = c.d[1] = c.d[2] = c.d[3] = c.d[6] = CLOBBER;
      c.a[0] = c.a[2] = c.a[3] = c.a[4] = CLOBBER;
    });
    // Called last, after every routine, table and stub is registered.
    install();
  }
  // Runs the orbiter's handler n times on slot 8. The end-of-fall test reads the freed flag of the
  // returned run.
  HandlerRun frame(int n = 1) { return run_handler(at::act_armed_orbiter, ORB, n, ManagerRegs{.move = false}); }
  int count(uint32_t address) const {
    int n = 0;
    for (const StubCall& c : calls()) n += c.address == address;
    return n;
  }
  // Scans from the end, so it returns the most recent call to the address, or nullptr when there
  // was none.
  const StubCall* last(uint32_t address) const {
    for (auto it = calls().rbegin(); it != calls().rend(); ++it)
      if (it->address == address) return &*it;
    return nullptr;
  }
  // Orbiting in `state` with the timer and angle given.
  static void orbiting(uint16_t state, uint16_t timer, int16_t angle, uint16_t phase = 0) {
    SlotBuilder(ORB).type(90).state(state).pos(200, 100).timer(timer)
        .field(armed_orbiter::orbit_angle, static_cast<uint16_t>(angle))
        .field(armed_orbiter::arms_phase, phase).field(obj::hp, 5);
  }
  std::vector<Placement> placements;
};

TEST_F(ArmedOrbiterTest, InitSetsItUpAndFillsTheCoreAndPartSlots) {
  SlotBuilder(ORB).type(90).pos(300, 100);
  // Junk type 7 and timer 99 in every core and part slot show that init clears each slot before
  // filling it in.
  for (int n = CORE; n < FIRST_PART + PARTS; ++n) SlotBuilder(n).type(7).timer(99);
  frame();
  EXPECT_EQ(slot_get(ORB, obj::state), 1u);
  EXPECT_EQ(slot_get(ORB, obj::events), 0x00u);
  EXPECT_EQ(slot_get(ORB, obj::flags), 0x10u);
  EXPECT_EQ(slot_get(ORB, obj::box_w), 16u);
  EXPECT_EQ(slot_get(ORB, obj::box_h), 16u);
  EXPECT_EQ(slot_get(ORB, obj::contact_damage), 16u);
  EXPECT_EQ(slot_get(ORB, obj::hp), 0x0140u) << "the scaled hit points";
  EXPECT_EQ(slot_get(ORB, armed_orbiter::arm_curl), 85u);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x027B});
  EXPECT_EQ(slot_get(CORE, obj::type), 250u);
  EXPECT_EQ(slot_get(CORE, obj::timer), 0u) << "cleared first";
  EXPECT_EQ(slot_get(CORE, obj::anim_script), rom::ARMED_ORBITER_CORE_ANIM);
  for (int n = FIRST_PART; n < FIRST_PART + PARTS; ++n) {
    EXPECT_EQ(slot_get(n, obj::type), 251u) << n;
    EXPECT_EQ(slot_get(n, obj::timer), 0u) << n;
  }
  const StubCall* setup = last(at::act_armed_orbiter_setup_ram);
  ASSERT_NE(setup, nullptr);
  // The work-RAM set-up receives the count 19 in d0, $FFFF4000 in a0 and the orbiter's own slot in
  // a1.
  EXPECT_EQ(setup->cpu.d[0] & 0xFFFF, 19u);
  EXPECT_EQ(setup->cpu.a[0], 0xFFFF4000u);
  EXPECT_EQ(setup->cpu.a[1] & 0xFFFFFF, slot::address(ORB));
  EXPECT_EQ(ram16(ram::scaled_hit_points), 0x0140u);
}

TEST_F(ArmedOrbiterTest, ApproachesTwoPixelsAFrameAndStartsHoldingAt192) {
  struct Case {
    int x;
    int x_after;
    uint16_t state;
  } cases[] = {{300, 298, 1}, {194, 192, 1}, {193, 191, 1}};
  // From 194 the orbiter steps onto 192 but stays approaching, because the end is only seen on a
  // frame that starts at 192. From 193 it steps past to 191 and is still approaching after that
  // frame.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    SlotBuilder(ORB).type(90).state(1).pos(c.x, 100).hp(5);
    clear_calls();
    frame();
    EXPECT_EQ(slot_x(ORB), c.x_after);
    EXPECT_EQ(slot_get(ORB, obj::state), c.state);
    EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::act_armed_orbiter_step, at::act_armed_orbiter_approach_step}));
  }
  // At 192 the approach ends: attackable, angle 0, and hold A's first orbit
  // step in the same frame.
  SlotBuilder(ORB).type(90).state(1).pos(192, 100).hp(5).flags(0x10)
      .field(armed_orbiter::orbit_angle, 77).field(obj::x, 192u << 16 | 0x1234);
  clear_calls();
  frame();
  // The flags gain $C0 (0x10 becomes 0xD0), the change the test calls attackable.
  EXPECT_EQ(slot_get(ORB, obj::flags), 0xD0u);
  EXPECT_EQ(slot_get(ORB, armed_orbiter::orbit_angle), 0u);
  EXPECT_EQ(slot_get(ORB, obj::state), 2u);
  EXPECT_EQ(slot_get(ORB, obj::timer), 127u);
  // The x long keeps its fraction $1234 while its pixel word moves from 192 to 160, the orbit
  // point for angle 0.
  EXPECT_EQ(slot_get(ORB, obj::x), 160u << 16 | 0x1234) << "only the pixel word is written";
  EXPECT_EQ(slot_y(ORB), 128);
  EXPECT_EQ(call_addresses(), (std::vector<uint32_t>{at::act_armed_orbiter_orbit_point, at::act_armed_orbiter_step,
                                                     at::act_armed_orbiter_approach_step}));
  const StubCall& orbit = calls()[0];
  EXPECT_EQ(orbit.cpu.d[2] & 0xFFFF, 160u);
  EXPECT_EQ(orbit.cpu.d[3] & 0xFFFF, 128u);
}

TEST_F(ArmedOrbiterTest, HoldTurnHoldTurnBackCycleWithItsBoundaryFrames) {
  orbiting(2, 128, 0);  // hold A as the end of the approach enters it
  struct Row {
    int frame;
    uint16_t state, timer;
    int16_t angle;
    uint16_t phase;
  } rows[] = {
      {0, 2, 127, 0, 0},      {127, 2, 0, 0, 0},        {128, 3, 1279, 1, 1},   {1407, 3, 0, 1280, 1},
      {1408, 4, 127, 1280, 1}, {1535, 4, 0, 1280, 1},   {1536, 5, 1279, 1279, 2}, {2815, 5, 0, 0, 2},
      {2816, 2, 127, 0, 2},   {2944, 3, 1279, 1, 1},
  };
  // Rows give zero-based frame numbers, and done counts the frames already run, so each row runs
  // only the frames up to it. Hold A lasts 128 frames and each turn 1280 frames, moving the angle
  // by 1 per frame between 0 and 1280. The phase becomes 1 on the turn forward and 2 on the turn
  // back.
  int done = 0;
  for (const Row& r : rows) {
    SCOPED_TRACE(r.frame);
    frame(r.frame + 1 - done);
    done = r.frame + 1;
    EXPECT_EQ(slot_get(ORB, obj::state), r.state);
    EXPECT_EQ(slot_get(ORB, obj::timer), r.timer);
    EXPECT_EQ(slot_get_signed(ORB, armed_orbiter::orbit_angle), r.angle);
    EXPECT_EQ(slot_get(ORB, armed_orbiter::arms_phase), r.phase);
    // Every frame ends with the orbit step at the halved angle.
    const StubCall* orbit = last(at::act_armed_orbiter_orbit_point);
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(static_cast<int16_t>(orbit->cpu.d[0]), r.angle >> 1);
    // x follows the halved angle: at angle 1280 it is 160 + 640 = 800.
    EXPECT_EQ(slot_x(ORB), 160 + (r.angle >> 1));
  }
  // 2945 frames ran in all (frames 0 to 2944), with one orbit point each.
  EXPECT_EQ(count(at::act_armed_orbiter_orbit_point), 2945);
  EXPECT_EQ(count(at::act_armed_orbiter_approach_step), 2945) << "the arms' phase runs every orbit frame";
}

TEST_F(ArmedOrbiterTest, OrbitAngleIsHalvedArithmetically) {
  orbiting(5, 50, -3);
  frame();
  // The turn back lowers -3 to -4. The halving is an arithmetic shift, so d0 is -2 and the
  // position is (158, 130).
  EXPECT_EQ(slot_get_signed(ORB, armed_orbiter::orbit_angle), -4);
  EXPECT_EQ(static_cast<int16_t>(last(at::act_armed_orbiter_orbit_point)->cpu.d[0]), -2);
  EXPECT_EQ(slot_x(ORB), 158);
  EXPECT_EQ(slot_y(ORB), 130);
}

TEST_F(ArmedOrbiterTest, ArmPhaseHandlersTurnCurlAndSwitchToTheirHolds) {
  struct Case {
    const char* what;
    uint32_t handler;
    int16_t angle, curl;
    uint16_t phase;
    int16_t angle_after, curl_after;
    uint16_t phase_after;
    int16_t d1;  // the arm step's D1
  } cases[] = {
      {"spin", at::act_armed_orbiter_arms_spin, 10, 85, 0, 11, 85, 0, 85},
      {"curl down", at::act_armed_orbiter_arms_curl_down, 10, 0, 1, 11, -1, 1, -1},
      {"curl down reaches -516", at::act_armed_orbiter_arms_curl_down, 10, -515, 1, 12, -516, 3, -516},
      {"hold low keeps its curl", at::act_armed_orbiter_arms_hold_low, 10, -600, 3, 11, -600, 3, -516},
      {"curl up", at::act_armed_orbiter_arms_curl_up, 10, 2, 2, 9, 3, 2, 3},
      {"curl up reaches 4", at::act_armed_orbiter_arms_curl_up, 10, 3, 2, 8, 4, 4, 4},
      {"hold high", at::act_armed_orbiter_arms_hold_high, 10, 7, 4, 9, 7, 4, 4},
  };
  // Spin and curl down raise the angle by 1, and the curl-up pair lowers it by 1. Curl down
  // reaching -516 and curl up reaching 4 switch to their hold phase and move the angle once more
  // in that call (10 to 12, and 10 to 8). The holds pass their fixed curl, -516 or 4, in d1
  // whatever the stored curl is.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SlotBuilder(ORB).type(90).state(2).pos(150, 90)
        .field(armed_orbiter::arm_angle, static_cast<uint16_t>(c.angle))
        .field(armed_orbiter::arm_curl, static_cast<uint16_t>(c.curl))
        .field(armed_orbiter::arms_phase, c.phase);
    clear_calls();
    placements.clear();
    // Runs the phase handler directly on slot 8, without going through the orbiter's state
    // dispatch.
    call_on(c.handler, ORB);
    EXPECT_EQ(slot_get_signed(ORB, armed_orbiter::arm_angle), c.angle_after);
    EXPECT_EQ(slot_get_signed(ORB, armed_orbiter::arm_curl), c.curl_after);
    EXPECT_EQ(slot_get(ORB, armed_orbiter::arms_phase), c.phase_after);
    EXPECT_EQ(count(at::act_armed_orbiter_arm_step), 1);
    const StubCall* step = last(at::act_armed_orbiter_arm_step);
    EXPECT_EQ(static_cast<int16_t>(step->cpu.d[0]), c.angle_after);
    EXPECT_EQ(static_cast<int16_t>(step->cpu.d[1]), c.d1);
    EXPECT_EQ(placements.size(), 4u);
  }
}

TEST_F(ArmedOrbiterTest, ArmsHangFromThePositionAndAlternateTheirLists) {
  SlotBuilder(ORB).type(90).state(2).pos(150, 90).field(armed_orbiter::arms_phase, 0);
  // Four (angle, curl) word pairs start at arm_angle, and arm k receives pair k in d0 and d1. Arm
  // 0's angle reads $11 because spin raises it before the placements are made.
  const uint16_t words[] = {0x0010, 0x0055, 0x0020, 0xFFF0, 0x0030, 0x0004, 0x0040, 0xFDFC};
  for (int i = 0; i < 8; ++i) ram_w16(slot::address(ORB) + armed_orbiter::arm_angle.offset + 2 * i, words[i]);
  for (uint16_t frame_counter : {0x0102, 0x0103}) {
    SCOPED_TRACE(frame_counter);
    ram_w16(ram::frame_counter, frame_counter);
    placements.clear();
    // Spin raised the first angle on the previous pass, so it is put back to $10.
    ram_w16(slot::address(ORB) + armed_orbiter::arm_angle.offset, 0x0010);
    call_on(at::act_armed_orbiter_arms_spin, ORB);
    ASSERT_EQ(placements.size(), 4u);
    for (uint32_t k = 0; k < 4; ++k) {
      const Placement& p = placements[k];
      EXPECT_EQ(p.d0, k == 0 ? 0x0011 : words[2 * k]) << k;
      EXPECT_EQ(p.d1, words[2 * k + 1]) << k;
      EXPECT_EQ(p.d2, 150u);
      EXPECT_EQ(p.d3, 90u);
      EXPECT_EQ(p.d4, 0u);
      EXPECT_EQ(p.d5, 0u);
      // An odd frame counter selects the second 28-byte half of each arm's 56-byte list.
      EXPECT_EQ(p.a0, rom::ARMED_ORBITER_ARM_LISTS + 56 * k + (frame_counter & 1 ? 28 : 0)) << k;
    }
  }
}

TEST_F(ArmedOrbiterTest, StruckDownWhileTurningItLaunchesInThatFrame) {
  orbiting(3, 500, 40);
  // hp -2 marks the orbiter destroyed. Palette override $83 and flags $D0 show what the strike
  // clears.
  SlotBuilder(ORB, SlotBuilder::keep).hp(-2).flags(0xD0).field(obj::palette_override, 0x83);
  SlotBuilder(CORE).type(250).flags(0x10);
  SlotBuilder(FIRST_PART + 4);  // a part already gone: it still gets state 2
  for (int n = FIRST_PART; n < FIRST_PART + PARTS; ++n)
    if (n != FIRST_PART + 4) SlotBuilder(n).type(251).state(1);
  clear_calls();
  frame();
  // Points are awarded once, hp becomes 0 and the state becomes 7 with timer 0. The flags drop to
  // $01 and the velocities become 10.0 and -4.0, all within the frame of the strike.
  EXPECT_EQ(services().awards.size(), 1u);
  EXPECT_EQ(slot_get(ORB, obj::hp), 0u);
  EXPECT_EQ(slot_get(ORB, obj::state), 7u);
  EXPECT_EQ(slot_get(ORB, obj::timer), 0u);
  EXPECT_EQ(slot_get(ORB, obj::events), 0u);
  EXPECT_EQ(slot_get(ORB, obj::flags), 0x01u);
  EXPECT_EQ(slot_get(ORB, obj::x_vel), 0x000A0000u);
  EXPECT_EQ(slot_get(ORB, obj::y_vel), 0xFFFC0000u);
  EXPECT_EQ(slot_get(ORB, obj::palette_override), 0u);
  EXPECT_EQ(slot_get(CORE, obj::flags), 0u) << "the core stops hurting";
  for (int n = FIRST_PART; n < FIRST_PART + PARTS; ++n) EXPECT_EQ(slot_get(n, obj::state), 2u) << n;
  EXPECT_EQ(slot_get(FIRST_PART + 4, obj::type), 0u);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0473});
  EXPECT_EQ(count(at::act_armed_orbiter_step), 1);
  // The launch runs the common step once and skips the orbit point.
  EXPECT_EQ(count(at::act_armed_orbiter_orbit_point), 0);
  frame();
  EXPECT_EQ(services().awards.size(), 1u) << "points once";
  EXPECT_EQ(slot_get(ORB, obj::timer), 1u);
}

TEST_F(ArmedOrbiterTest, FallBouncesAt192WhileNotRising) {
  struct Case {
    int y;
    int32_t y_vel, y_vel_after;
  } cases[] = {
      {192, 0x8000, -0x20000 + 0x1800},       // falling onto the line: bounce, then gravity
      {200, 0, -0x20000 + 0x1800},
      {192, -0x8000, -0x8000 + 0x1800},       // rising: no bounce
      {191, 0x8000, 0x8000 + 0x1800},
  };
  // At a y of 192 or more, while y_vel is not negative, y_vel is set to -2.0 before gravity of
  // $1800 is added. Otherwise only gravity applies. x_vel loses $5000 every frame.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    SlotBuilder(ORB).type(90).state(7).pos(100, c.y).vel(0x50000, c.y_vel).timer(10).flags(1);
    frame();
    EXPECT_EQ(slot_get_signed(ORB, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(slot_get_signed(ORB, obj::x_vel), 0x50000 - 0x5000);
  }
}

TEST_F(ArmedOrbiterTest, FallBlinksTheCoreAndEndsAfter180FramesWithATypeTwoFiftyTwo) {
  SlotBuilder(ORB).type(90).state(7).pos(100, 50).vel(0x000A0000, -0x40000).flags(1);
  SlotBuilder(CORE).type(250).field(obj::hidden, 0);
  SlotBuilder(LEFTOVER).type(17).state(4).timer(9);
  ram_w16(ram::random_value, 1);
  // The core's hidden byte flips between $FF and 0 each frame. The extra effect runs only when the
  // random value has its low 3 bits clear: 8 qualifies, 1 does not.
  frame();
  EXPECT_EQ(slot_get(CORE, obj::hidden), 0xFFu);
  frame();
  EXPECT_EQ(slot_get(CORE, obj::hidden), 0u);
  EXPECT_EQ(count(at::act_armed_orbiter_fall_extra), 0);
  ram_w16(ram::random_value, 8);
  frame();
  EXPECT_EQ(count(at::act_armed_orbiter_fall_extra), 1) << "random & 7 = 0";
  ram_w16(ram::random_value, 1);
  frame(175);
  // The timer counts fall frames upward, so it reads 178 after 1 + 1 + 1 + 175 frames.
  EXPECT_EQ(slot_get(ORB, obj::timer), 178u);
  frame();  // 179: the last velocity update
  const int32_t x_vel = slot_get_signed(ORB, obj::x_vel);
  // 179 updates of $5000 each: $A0000 - 179 × $5000.
  EXPECT_EQ(x_vel, 0x000A0000 - 179 * 0x5000);
  services().cleared_slots.clear();
  HandlerRun r = frame();  // 180
  EXPECT_TRUE(r.freed);
  // Frame 180 frees the orbiter and clears the core, the orbiter and slot 3 in that order. Slot 3
  // ends as type 252 with state and timer 0.
  EXPECT_EQ(services().cleared_slots,
            (std::vector<uint32_t>{slot::address(CORE), slot::address(ORB), slot::address(LEFTOVER)}));
  EXPECT_EQ(slot_get(CORE, obj::type), 0u);
  EXPECT_EQ(slot_get(LEFTOVER, obj::type), 252u);
  EXPECT_EQ(slot_get(LEFTOVER, obj::state), 0u);
  EXPECT_EQ(slot_get(LEFTOVER, obj::timer), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
