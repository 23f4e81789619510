// The sensors' responses, the terrain step's order and guard, and the tile
// actions. The per-kind terrain handlers are stand-ins that keep their
// contracts: each either leaves the point alone or corrects it as its kind
// would, and clobbers D0.
#include <optional>
#include <string>
#include <vector>

#include "support_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Tests the player's terrain step routines on the emulated CPU with the per-kind terrain handlers
// replaced by stubs. TerrainStepTest installs the five sensor responses and the two tile actions,
// and builds a sensor table whose pointers lead to reference points. Each test writes sensor
// records and the player slot, runs one entry, and checks the slot against the registers the stubs
// were called with. StepOrderTest installs the step, axis and guard routines, stubs the probes and
// responses, and queues terrain answers. It checks the order of sensor calls, the probe points and
// the terrain_result word. Cases clear the call log first because the lookups read the whole log.
constexpr uint32_t TABLE = 0x030000;  // the player's sensor table
// Each reference point is a dx long then a dy long, both 16.16, so sensor s uses REFS + 8s and
// REFS + 8s + 4.
constexpr uint32_t REFS = 0x030080;   // reference points, 8 bytes apart
// Sensor records are 48 bytes apart from ram::sensor_records, so rec(3) is sensor_records + 144.
constexpr uint32_t rec(int s) { return ram::sensor_records + 48 * s; }
// Casting before shifting keeps negative pixels defined: px(-24) is 0xFFE80000, with a zero
// fraction.
constexpr uint32_t px(int32_t p) { return static_cast<uint32_t>(p) << 16; }
// The feet cases expect x_vel to end as the slot's x_vel plus push, so the response must load
// x_vel into this word before the slope-push stub adds to it.
constexpr uint32_t TERRAIN_X_VEL = ram::scratch_words;
// A stub that sees exactly this A7 was reached by a jump from the routine under test; a nested
// call would push a return address and show ENTRY_A7 - 4.
constexpr uint32_t ENTRY_A7 = 0xFFFFFE00u - 4;  // A7 in a routine that call() entered

// What the stand-in handlers do this call.
struct Handlers {
  // When false, every moving stub leaves D4/D5 and the velocity register as they came, so the
  // response must write back what it sent.
  bool move = false;         // the side and head handlers move the point
  // When set, the snap stub zeroes terrain_y_vel and puts the surface y in both D5 and A5; when
  // empty it leaves the point and the velocity word alone.
  std::optional<uint32_t> snap_y;  // terrain_snap_by_kind: surface y
  int32_t push = 0;          // terrain_slope_push_by_kind: added to terrain_x_vel
};

// Runs single sensor responses and tile actions against stubs whose behaviour the Handlers member
// h selects per case.
class TerrainStepTest : public SupportTest {
 protected:
  Handlers h;
  void SetUp() override {
    SupportTest::SetUp();
    routines({{at::player_probe_0_resolve, player_probe_0_resolve},
              {at::player_probe_1_resolve, player_probe_1_resolve},
              {at::player_probe_2_resolve, player_probe_2_resolve},
              {at::player_probe_3_resolve, player_probe_3_resolve},
              {at::player_probe_3_resolve_b, player_probe_3_resolve_b},
              {at::player_probe_4_resolve, player_probe_4_resolve},
              {at::player_ride_object, player_ride_object},
              {at::player_sensor3_tile_action, player_sensor3_tile_action},
              {at::player_sensor4_tile_action, player_sensor4_tile_action}});
    // Head stub: clears D5 to its 32-pixel row and adds one row, for example 0x00AC8000 (172.5) &
    // 0xFFE00000 = 160, + 32 = 192, and zeroes D7. Every stub overwrites D0, so a response cannot
    // keep a value in D0 across it.
    stub(at::obj_probe_tile_response, [this] {
      if (h.move) {
        cpu().d[5] = (cpu().d[5] & 0xFFE00000) + 0x00200000;
        cpu().d[7] = 0;
      }
      cpu().d[0] = CLOBBER;
    });
    // Right side: to the 16-pixel half for variant 0, the 32-pixel block for 1.
    stub(at::terrain_horiz_b_by_kind, [this] {
      if (h.move) {
        // A nonzero variant byte in D1 masks to the 32-pixel block (0xFFE00000), zero to the
        // 16-pixel half: 150.5 becomes 128 or 144. D6, the velocity, is zeroed.
        cpu().d[4] &= (cpu().d[1] & 0xFF) ? 0xFFE00000 : 0xFFF00000;
        cpu().d[6] = 0;
      }
      cpu().d[0] = CLOBBER;
    });
    // Left side: the reverse sense.
    stub(at::terrain_horiz_a_by_kind, [this] {
      if (h.move) {
        // Moves up to the next boundary instead: for 70, a nonzero variant gives (64 & 16-pixel
        // mask) + 16 = 80, and variant 0 gives 64 + 32 = 96.
        cpu().d[4] = (cpu().d[1] & 0xFF) ? (cpu().d[4] & 0xFFF00000) + 0x00100000
                                         : (cpu().d[4] & 0xFFE00000) + 0x00200000;
        cpu().d[6] = 0;
      }
      cpu().d[0] = CLOBBER;
    });
    stub(at::terrain_snap_by_kind, [this] {
      if (h.snap_y) {
        ram_w32(ram::terrain_y_vel, 0);
        cpu().d[5] = cpu().a[5] = *h.snap_y;
      }
      cpu().d[0] = CLOBBER;
    });
    stub(at::terrain_slope_push_by_kind, [this] {
      // The push is signed but added as unsigned, so a negative push wraps into a subtraction:
      // 0x10000 + -0x7000 gives 0x9000.
      ram_w32(TERRAIN_X_VEL, ram32(TERRAIN_X_VEL) + static_cast<uint32_t>(h.push));
      cpu().d[0] = CLOBBER;
    });
    // Stubbed with no body so that only its call and the registers at entry are recorded.
    stub(at::terrain_second_by_kind);
    install();
    // Table entries at TABLE + 20 + 4s point at reference s, so ref() alone sets each sensor's
    // offsets.
    for (int s = 0; s < 5; ++s) image().lng(TABLE + 20 + 4 * s, REFS + 8 * s);
    // The player is slot 0 at (100, 200) and carries the table pointer the responses follow.
    SlotBuilder(0).pos(100, 200).field(obj::sensor_table, TABLE);
  }
  void ref(int sensor, int32_t dx, int32_t dy) { image().lng(REFS + 8 * sensor, px(dx)).lng(REFS + 8 * sensor + 4, px(dy)); }
  // A record as a walk leaves it: D1-D7, then the probe point.
  void record(int s, uint32_t variant, uint32_t class_kind, uint32_t hit_x, uint32_t hit_y, uint32_t probe_y = 0) {
    // The layout is D1 (variant), D2 (class in the high word, kind in the low), D3, D4 (hit x), D5
    // (hit y), D6, D7, then the probe point x and y at +28 and +32. Probe x is set equal to hit x.
    ram_w32(rec(s), variant);
    ram_w32(rec(s) + 4, class_kind);
    ram_w32(rec(s) + 8, 0);
    ram_w32(rec(s) + 12, hit_x);
    ram_w32(rec(s) + 16, hit_y);
    ram_w32(rec(s) + 20, 0);
    ram_w32(rec(s) + 24, 0);
    ram_w32(rec(s) + 28, hit_x);
    ram_w32(rec(s) + 32, probe_y);
  }
  // Returns the first logged call at the address. With none, it records a failure and returns a
  // static zeroed call so the caller's checks still have something to read.
  const StubCall& only_call(uint32_t address) {
    static StubCall none{};
    for (const StubCall& c : calls())
      if (c.address == address) return c;
    ADD_FAILURE() << "no call of " << std::hex << address;
    return none;
  }
};

// The response sends the point (current y plus dy) to obj_probe_tile_response, then writes y back
// as the returned point less dy, and y_vel from D7.
TEST_F(TerrainStepTest, HeadResponseMovesDownBelowTheBlockRowFromTheCurrentY) {
  struct Case { std::string what; uint32_t y; bool move; uint32_t y_after; int32_t y_vel_after; };
  // Reference dy -24: the head point is 24 pixels above the player's y.
  const Case cases[] = {
      {"moves to the next block row", 0x00C48000, true, px(192 + 24), 0},          // point 172.5 -> 192
      {"point on a block boundary moves a full block", px(216), true, px(224 + 24), 0},  // point 192 -> 224
      {"no move: y and y_vel written back", 0x00C48000, false, 0x00C48000, -0x30000},
  };
  ref(0, 0, -24);
  for (const Case& c : cases) {
    // The record's own hit y is stale: the response measures from the current y.
    record(0, 1, 0x00010003, px(100), px(999));
    SlotBuilder(0, SlotBuilder::keep).y_fx(c.y).y_vel(-0x30000);
    h.move = c.move;
    // Cleared per case so that only_call finds this case's call and not an earlier one.
    clear_calls();
    call_on(at::player_probe_0_resolve, 0);
    EXPECT_EQ(slot_get(0, obj::y), c.y_after) << c.what;
    EXPECT_EQ(slot_get_signed(0, obj::y_vel), c.y_vel_after) << c.what;
    const StubCall& k = only_call(at::obj_probe_tile_response);
    EXPECT_EQ(k.cpu.d[2], 0x00010003u) << c.what << ": the record's class and kind";
    EXPECT_EQ(k.cpu.d[1], 1u) << c.what;
    EXPECT_EQ(k.cpu.d[4], px(100)) << c.what;
    EXPECT_EQ(k.cpu.d[5], c.y - px(24)) << c.what;
  }
}

// Each side response sends D6 = x_vel to its own handler, then writes x as the returned D4 less dx
// and x_vel from D6. x is therefore written even when nothing moved.
TEST_F(TerrainStepTest, SideResponsesAlignToTheirBoundariesAndAlwaysWriteX) {
  struct Case { std::string what; uint32_t entry, handler; int sensor; uint32_t variant; bool move; uint32_t hit_x; uint32_t x_after; int32_t vel_after; };
  // Reference dx +8 (right) and -8 (left).
  const Case cases[] = {
      {"right, variant 0: 16-pixel half", at::player_probe_1_resolve, at::terrain_horiz_b_by_kind, 1, 0, true, 0x00968000, px(144 - 8), 0},
      {"right, variant 1: 32-pixel block", at::player_probe_1_resolve, at::terrain_horiz_b_by_kind, 1, 1, true, 0x00968000, px(128 - 8), 0},
      {"left, variant 0: next 32-pixel block", at::player_probe_2_resolve, at::terrain_horiz_a_by_kind, 2, 0, true, px(70), px(96 + 8), 0},
      {"left, variant 1: next 16-pixel half", at::player_probe_2_resolve, at::terrain_horiz_a_by_kind, 2, 1, true, px(70), px(80 + 8), 0},
      {"right, no move: the hit x less dx", at::player_probe_1_resolve, at::terrain_horiz_b_by_kind, 1, 0, false, 0x006C8000, 0x006C8000 - px(8), 0x12345},
      {"left, no move", at::player_probe_2_resolve, at::terrain_horiz_a_by_kind, 2, 0, false, px(92), px(100), 0x12345},
  };
  ref(1, 8, 0);
  ref(2, -8, 0);
  for (const Case& c : cases) {
    record(c.sensor, c.variant, 0x00010002, c.hit_x, px(200));
    SlotBuilder(0, SlotBuilder::keep).pos(100, 200).x_vel(0x12345);
    h.move = c.move;
    clear_calls();
    call_on(c.entry, 0);
    EXPECT_EQ(slot_get(0, obj::x), c.x_after) << c.what;
    EXPECT_EQ(slot_get_signed(0, obj::x_vel), c.vel_after) << c.what;
    // Exactly one call per case: the side's own horizontal handler and nothing else.
    EXPECT_EQ(call_addresses(), std::vector<uint32_t>{c.handler}) << c.what;
    EXPECT_EQ(only_call(c.handler).cpu.d[6], 0x12345u) << c.what << ": D6 = x_vel";
  }
}

// The feet responses hand the record's class/kind in D2 and the probe point in A5 to
// terrain_snap_by_kind. On class 1 or 2 they place y at the returned point less dy. Both terrain
// velocities are written back in every case.
TEST_F(TerrainStepTest, FeetResponsesPlaceOnTheSurfaceAndTakeTheTerrainVelocities) {
  struct Case {
    std::string what; uint32_t entry; int sensor; uint32_t class_kind; std::optional<uint32_t> snap; int32_t push;
    uint32_t y_after; int32_t y_vel_after, x_vel_after; bool slope_called;
  };
  // Reference dy +16 for both feet sensors; probe point y 214.
  const Case cases[] = {
      {"solid, snapped", at::player_probe_3_resolve, 3, 0x00010001, px(208), 0x2000, px(192), 0, 0x12000, true},
      {"solid without a snap: probe y less dy", at::player_probe_3_resolve, 3, 0x00010009, std::nullopt, 0, px(198), 0x30000, 0x10000, true},
      {"class 0: y untouched, velocities rewritten", at::player_probe_3_resolve, 3, 0x0000001C, std::nullopt, -0x7000, px(200), 0x30000, 0x9000, true},
      {"second form: no slope push", at::player_probe_3_resolve_b, 3, 0x00010001, px(208), 0x2000, px(192), 0, 0x10000, false},
      {"sensor 4, class 2", at::player_probe_4_resolve, 4, 0x00020004, px(224), 0x7000, px(208), 0, 0x17000, true},
      {"sensor 4, class 0", at::player_probe_4_resolve, 4, 0, std::nullopt, 0, px(200), 0x30000, 0x10000, true},
  };
  ref(3, 0, 16);
  ref(4, 0, 16);
  for (const Case& c : cases) {
    record(c.sensor, 0, c.class_kind, px(100), px(214), px(214));
    // Sensor 3's neighbour is rec(4) and sensor 4's is rec(3); a response reading the wrong
    // record's class word would flip the outcome.
    ram_w16(rec(7 - c.sensor) + 4, c.class_kind ? 0 : 1);  // the other feet sensor's class says the opposite
    SlotBuilder(0, SlotBuilder::keep).pos(100, 200).vel(0x10000, 0x30000);
    h.snap_y = c.snap;
    h.push = c.push;
    clear_calls();
    call_on(c.entry, 0);
    EXPECT_EQ(slot_get(0, obj::y), c.y_after) << c.what;
    EXPECT_EQ(slot_get_signed(0, obj::y_vel), c.y_vel_after) << c.what;
    EXPECT_EQ(slot_get_signed(0, obj::x_vel), c.x_vel_after) << c.what;
    // The snap is called in every case; the slope push follows it except in
    // player_probe_3_resolve_b.
    std::vector<uint32_t> handlers{at::terrain_snap_by_kind};
    if (c.slope_called) handlers.push_back(at::terrain_slope_push_by_kind);
    EXPECT_EQ(call_addresses(), handlers) << c.what;
    const StubCall& k = only_call(at::terrain_snap_by_kind);
    EXPECT_EQ(k.cpu.d[2], c.class_kind) << c.what;
    // A5 carries the probe y stored at record +32, not the hit y.
    EXPECT_EQ(k.cpu.a[5], px(214)) << c.what << ": A5 = the probe point";
  }
}

// With ride_flags set, both sensor 3 forms skip the terrain handlers. They put y on the ridden
// object's top and move x by the object's x_vel.
TEST_F(TerrainStepTest, RidingCarriesThePlayerWithItsObject) {
  ref(3, 0, 16);
  for (uint32_t entry : {at::player_probe_3_resolve, at::player_probe_3_resolve_b}) {
    // Object y 240 with box height 24 puts its top at 216. The player's 0x00C88000 (200.5) becomes
    // 216.5, and x 100 plus -1.5 becomes 98.5.
    SlotBuilder(5).pos(90, 240).box(16, 24).x_vel(-0x18000);
    SlotBuilder(0, SlotBuilder::keep).x_fx(0x00640000).y_fx(0x00C88000).vel(0x10000, 0x30000)
        .field(obj::ride_flags, 1).field(obj::ride_object, slot::address(5));
    record(3, 0, 0x00010001, px(100), px(214), px(214));
    clear_calls();
    call_on(entry, 0);
    EXPECT_EQ(slot_get(0, obj::y), 0x00D88000u) << "on the object's top (216), fraction kept";
    EXPECT_EQ(slot_get(0, obj::y_vel), 0u);
    EXPECT_EQ(slot_get(0, obj::x), 0x00628000u) << "moved by the object's x_vel";
    EXPECT_EQ(slot_get(0, obj::x_vel), 0x10000u);
    EXPECT_TRUE(calls().empty()) << "no snap, no slope push";
  }
  // Sensor 4's response knows nothing of riding.
  ref(4, 0, 16);
  record(4, 0, 0x00020004, px(100), px(214), px(214));
  // Riding is still set, yet the snap at 224 applies: 224 - 16 gives 208.
  h.snap_y = px(224);
  call_on(at::player_probe_4_resolve, 0);
  EXPECT_EQ(slot_get(0, obj::y), px(208));
}

// Each tile action jumps to terrain_second_by_kind with its own sensor's class/kind long in D2 and
// reg(0) in A1.
TEST_F(TerrainStepTest, TileActionsRunTheKindOfTheirSensor) {
  ram_w32(rec(3) + 4, 0x0001000C);
  ram_w32(rec(4) + 4, 0x00020011);
  call_on(at::player_sensor3_tile_action, 0);
  call_on(at::player_sensor4_tile_action, 0);
  ASSERT_EQ(call_addresses(), (std::vector<uint32_t>{at::terrain_second_by_kind, at::terrain_second_by_kind}));
  EXPECT_EQ(calls()[0].cpu.d[2], 0x0001000Cu);
  EXPECT_EQ(calls()[1].cpu.d[2], 0x00020011u);
  EXPECT_EQ(calls()[0].cpu.a[1], reg(0));
  EXPECT_EQ(calls()[0].a7, ENTRY_A7) << "entered by a jump";
}

// The step's order and guard, with the probes and responses as recording
// stand-ins and the terrain probe answering by point.
class StepOrderTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    routines({{at::player_terrain_step_full, player_terrain_step_full},
              {at::player_terrain_step, player_terrain_step},
              {at::player_terrain_x, player_terrain_x},
              {at::player_terrain_y, player_terrain_y},
              {at::player_speed_guard, player_speed_guard},
              {at::player_probe_far_corner, player_probe_far_corner}});
    // The feet probes store the class word at record +4, where the step reads it, then clobber the
    // data registers.
    stub(at::player_probe_3, [this] { ram_w16(rec(3) + 4, class3_); cpu_clobber(); });
    stub(at::player_probe_4, [this] { ram_w16(rec(4) + 4, class4_); cpu_clobber(); });
    for (uint32_t a : {at::player_probe_0, at::player_probe_1, at::player_probe_2, at::player_probe_0_resolve, at::player_probe_1_resolve,
                       at::player_probe_2_resolve, at::player_probe_3_resolve, at::player_probe_4_resolve})
      stub(a, [] { cpu_clobber(); });
    // The terrain service answers each probe from services().terrain in order and logs the probe
    // point in services().probes.
    stand_in_services(SVC_TERRAIN);
    install();
    // Entry i: dx = (i + 1) pixels, dy = 10 (i + 1) pixels, left/up negative.
    const int32_t sx[] = {1, 2, -3, -4}, sy[] = {10, -20, 30, -40};
    for (int i = 0; i < 4; ++i) {
      image().lng(rom::STEP_CORNER_OFFSETS + 8 * i, px(sx[i])).lng(rom::STEP_CORNER_OFFSETS + 8 * i + 4, px(sy[i]));
      image().lng(rom::SPEED_GUARD_OFFSETS + 8 * i, px(5 * sx[i])).lng(rom::SPEED_GUARD_OFFSETS + 8 * i + 4, px(5 * sy[i]));
    }
    SlotBuilder(0).pos(100, 200);
  }
  uint16_t class3_ = 0, class4_ = 0;  // what the feet probes find
  // D1 and the address registers are left intact, while D0 and D2-D7 are overwritten.
  static void cpu_clobber() {
    for (int r : {0, 2, 3, 4, 5, 6, 7}) g_machine.cpu.d[r] = CLOBBER;
  }
  // Queues one answer per D2 value in call order, and empties the probe and call logs so each case
  // starts fresh.
  void answers(std::initializer_list<uint32_t> d2s) {
    services().terrain.clear();
    for (uint32_t d2 : d2s) { TerrainAnswer a; a.d2 = d2; services().terrain.push_back(a); }
    services().probes.clear();
    clear_calls();
  }
  // Drops the terrain service calls so that only the probes and responses remain, in call order.
  std::vector<uint32_t> sensors() {
    std::vector<uint32_t> v;
    for (uint32_t a : call_addresses())
      if (a != at::terrain_probe_d4d5) v.push_back(a);
    return v;
  }
};

constexpr uint32_t P0 = at::player_probe_0, P1 = at::player_probe_1, P2 = at::player_probe_2,
                   P3 = at::player_probe_3, R0 = at::player_probe_0_resolve, R1 = at::player_probe_1_resolve,
                   R2 = at::player_probe_2_resolve, R3 = at::player_probe_3_resolve;

// Each axis probes and resolves the side it is not moving toward first and the side it moves
// toward last. Zero speed counts as moving right or down. The first probe is called and the last
// response jumped to.
TEST_F(StepOrderTest, AxesResolveTheSideMovedTowardLast) {
  struct Case { std::string what; uint32_t entry; int32_t x_vel, y_vel; std::vector<uint32_t> order; };
  const Case cases[] = {
      {"x still: right order", at::player_terrain_x, 0, 0, {P2, R2, P1, R1}},
      {"x moving left", at::player_terrain_x, -1, 0, {P1, R1, P2, R2}},
      {"x by its pixel word: -0.5 is left", at::player_terrain_x, -0x8000, 0, {P1, R1, P2, R2}},
      {"y still: falling order", at::player_terrain_y, 0, 0, {P0, R0, P3, R3}},
      {"y rising", at::player_terrain_y, 0, -0x10000, {P3, R3, P0, R0}},
  };
  for (const Case& c : cases) {
    SlotBuilder(0, SlotBuilder::keep).vel(c.x_vel, c.y_vel);
    answers({});
    call_on(c.entry, 0);
    EXPECT_EQ(sensors(), c.order) << c.what;
    EXPECT_EQ(calls().back().a7, ENTRY_A7) << c.what << ": the last response entered by a jump";
    EXPECT_EQ(calls().front().a7, ENTRY_A7 - 4) << c.what;
  }
}

// The corner entry comes from the velocity signs: still or right-down is 0, right-up 1, left-down
// 2, left-up 3. An answer of class 1 or 6 there runs the x axis first, while empty or class 2 runs
// y first.
TEST_F(StepOrderTest, CornerProbeChoosesWhichAxisGoesFirst) {
  struct Case { std::string what; int32_t x_vel, y_vel; uint32_t d2; int corner_dx, corner_dy; bool x_first; };
  const Case cases[] = {
      {"still: entry 0, empty", 0, 0, 0x00000000, 1, 10, false},
      {"right and up: entry 1, solid", 0x10000, -0x10000, 0x00010003, 2, -20, true},
      {"left and down: entry 2, hurting", -0x10000, 0x10000, 0x00060000, -3, 30, true},
      {"left and up: entry 3, class 2", -0x10000, -0x10000, 0x00020000, -4, -40, false},
  };
  for (const Case& c : cases) {
    SlotBuilder(0, SlotBuilder::keep).pos(100, 200).vel(c.x_vel, c.y_vel);
    class3_ = 5;
    // terrain_result is preset so the test shows the step rewriting it with sensor 3's class.
    ram_w16(ram::terrain_result, 0xFFFF);
    answers({c.d2});
    call_on(at::player_terrain_step, 0);
    ASSERT_EQ(services().probes.size(), 1u) << c.what << ": slow, so no guard probe";
    EXPECT_EQ(services().probes[0].x, px(100 + c.corner_dx)) << c.what;
    EXPECT_EQ(services().probes[0].y, px(200 + c.corner_dy)) << c.what;
    std::vector<uint32_t> got = sensors();
    // Eight calls: a probe and a response for each of four sensors.
    ASSERT_EQ(got.size(), 8u) << c.what;
    bool x_first = got[0] == P1 || got[0] == P2;
    EXPECT_EQ(x_first, c.x_first) << c.what;
    EXPECT_EQ(ram16(ram::terrain_result), 5u) << c.what << ": sensor 3's class";
  }
}

// The guard triggers when the x pixel word is at least 21 in size, or the y pixel word at least
// 28. It probes once per triggering axis. A class 1 or 6 answer steps back by that pixel word and
// keeps the fraction and the velocity.
TEST_F(StepOrderTest, SpeedGuardStepsBackOutOfSolidTerrain) {
  struct Case {
    std::string what; int32_t x_vel, y_vel; std::vector<uint32_t> d2s; int probes; int32_t x_after, y_after;
  };
  const Case cases[] = {
      {"x pixel word -21 (x_vel -20.5) triggers", -0x148000, 0, {0x00010000}, 1, 121, 200},
      {"x_vel +20.5 (pixel word 20) does not", 0x148000, 0, {}, 0, 100, 200},
      {"x_vel +21 into solid", 0x150000, 0, {0x00010000}, 1, 79, 200},
      {"x_vel +21 into hurting steps back too", 0x150000, 0, {0x00060000}, 1, 79, 200},
      {"x_vel +21 into empty: no step", 0x150000, 0, {0x00000000}, 1, 100, 200},
      {"class 2 is not solid", 0x150000, 0, {0x00020000}, 1, 100, 200},
      {"pixel word -32768 never triggers", static_cast<int32_t>(0x80000000), 0, {}, 0, 100, 200},
      {"y_vel +27 does not", 0, 0x1B0000, {}, 0, 100, 200},
      {"y_vel +28 into solid", 0, 0x1C0000, {0x00010000}, 1, 100, 172},
      {"y_vel -28 into solid", 0, -0x1C0000, {0x00010000}, 1, 100, 228},
      {"both axes", 0x150000, 0x1C0000, {0x00010000, 0x00010000}, 2, 79, 172},
  };
  for (const Case& c : cases) {
    // Low fraction bits are set so the expectations can show the fraction surviving the step back.
    SlotBuilder(0, SlotBuilder::keep).x_fx(px(100) | 0x1234).y_fx(px(200) | 0x5678).vel(c.x_vel, c.y_vel);
    services().terrain.clear();
    for (uint32_t d2 : c.d2s) { TerrainAnswer a; a.d2 = d2; services().terrain.push_back(a); }
    services().probes.clear();
    call_on(at::player_speed_guard, 0);
    EXPECT_EQ(static_cast<int>(services().probes.size()), c.probes) << c.what;
    EXPECT_EQ(slot_get(0, obj::x), px(c.x_after) | 0x1234) << c.what << ": only the pixel word moves";
    EXPECT_EQ(slot_get(0, obj::y), px(c.y_after) | 0x5678) << c.what;
    EXPECT_EQ(slot_get_signed(0, obj::x_vel), c.x_vel) << c.what;
  }
  // The second probe sees the x that the first one corrected (entry 0: +5, +50).
  SlotBuilder(0, SlotBuilder::keep).pos(100, 200).vel(0x150000, 0x1C0000);
  // x is probed solid at 100 + 5 and stepped back to 79. The y probe then sits at 79 + 5 = 84 and
  // 200 + 50 = 250.
  answers({0x00010000, 0});
  call_on(at::player_speed_guard, 0);
  ASSERT_EQ(services().probes.size(), 2u);
  EXPECT_EQ(services().probes[0].x, px(105));
  EXPECT_EQ(services().probes[1].x, px(84));
  EXPECT_EQ(services().probes[1].y, px(250));
}

// Sensor 4 is resolved last, and terrain_result set to 2, only when its class is 2 and its
// priority is at least sensor 3's. The priority is read from STEP_PRIORITY by class.
TEST_F(StepOrderTest, ClassTwoSensorOverridesTheFeetByPriority) {
  // Priorities: class 0 -> 1, 1 -> 5, 2 -> 3.
  image().bytes(rom::STEP_PRIORITY, {1, 5, 3, 2, 2, 2, 2, 0});
  struct Case { std::string what; uint16_t class3, class4; bool override_; };
  const Case cases[] = {
      {"class 2 over empty feet", 0, 2, true},
      {"solid feet win", 1, 2, false},
      {"tie goes to sensor 4", 3, 2, true},
      {"sensor 4 without class 2", 0, 0, false},
  };
  // Class 3 now has priority 3, equal to class 2's, which makes the tie case.
  image().bytes(rom::STEP_PRIORITY + 3, {3});
  for (const Case& c : cases) {
    SlotBuilder(0, SlotBuilder::keep).pos(100, 200).vel(0, 0);
    answers({0});
    class3_ = c.class3;
    class4_ = c.class4;
    call_on(at::player_terrain_step_full, 0);
    std::vector<uint32_t> got = sensors();
    bool resolved4 = got.back() == at::player_probe_4_resolve;
    EXPECT_EQ(resolved4, c.override_) << c.what;
    EXPECT_EQ(ram16(ram::terrain_result), c.override_ ? 2u : c.class3) << c.what;
    // Sensor 4's probe is the last call, or the one before its response when the override runs.
    EXPECT_EQ(got[got.size() - (c.override_ ? 2 : 1)], at::player_probe_4) << c.what;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
