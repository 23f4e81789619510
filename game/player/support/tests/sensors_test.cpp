// The sensor walks and their records, and standing on solid objects.
#include <string>
#include <vector>

#include "support_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The sensor table holds one long per sensor, each pointing at that sensor's point list.
constexpr uint32_t TABLE = 0x030000;       // the player's sensor table
constexpr uint32_t LISTS = 0x030100;       // point lists, one per sensor, 0x40 apart
// FEET_BOX is four words giving the feet box around the player. {-8, 0, 16, 4} spans x - 8 .. x +
// 8 and y - 4 .. y, and {2, 0, 8, 4} spans x + 2 .. x + 10.
constexpr uint32_t FEET_BOX = 0x00FA2C;
// Each sensor owns a 48-byte record, read by these tests as: +0 variant, +4 class and kind, +8
// edge, +12 and +16 hit x and y in 16.16, and +28 and +32 the probe point.
constexpr uint32_t rec(int s) { return ram::sensor_records + 48 * s; }

class SensorTest : public SupportTest {
 protected:
  void SetUp() override {
    SupportTest::SetUp();
    routines({{at::player_probe_all, player_probe_all},
              {at::player_probe_0, player_probe_0},
              {at::player_probe_1, player_probe_1},
              {at::player_probe_2, player_probe_2},
              {at::player_probe_3, player_probe_3},
              {at::player_probe_4, player_probe_4},
              {at::player_probe_walk, player_probe_walk},
              {at::player_probe_walk_full, player_probe_walk_full},
              {at::player_probe_solid_objects, player_probe_solid_objects},
              {at::player_box_overlap_test, player_box_overlap_test}});
    // Terrain probes are answered from services().terrain in order, one answer per point probed,
    // and each probe is logged in services().probes.
    stand_in_services(SVC_TERRAIN);
    install();
    // Priorities by class: 0 -> 1, 1 -> 5, 2 -> 3, 3..6 -> 2, 7 (the start) -> 0.
    for (uint32_t t : {rom::PROBE_PRIORITY_BODY, rom::PROBE_PRIORITY_FEET, rom::PROBE_PRIORITY_CLASS2})
      image().bytes(t, {1, 5, 3, 2, 2, 2, 2, 0});
    // Pointer s of the table goes to list s, so sensor s walks the points written by points(s,
    // ...).
    for (int s = 0; s < 5; ++s) image().lng(TABLE + 4 * s, LISTS + 0x40 * s);
    image().words(FEET_BOX, {static_cast<uint16_t>(-8), 0, 16, 4});  // x - 8 .. x + 8, y - 4 .. y
    // The player sits in slot 0 at (100, 200), so point k probes (100 + k, 200 + 10 k).
    SlotBuilder(0).pos(100, 200).field(obj::sensor_table, TABLE);
    // An empty solid list is just the zero terminator, so no object can answer unless a test adds
    // one.
    list(ram::box_list_solid, {});
  }
  // A point list of `n` points at (k, 10 k) pixels for k = 1..n.
  void points(int sensor, int n) {
    uint32_t a = LISTS + 0x40 * sensor;
    // The first word is the count minus one. Each point then follows as two 16.16 longs, x then y,
    // 8 bytes apart, so point 2 of sensor 0 sits at LISTS + 10.
    image().word(a, static_cast<uint32_t>(n - 1));
    for (int k = 1; k <= n; ++k) image().lng(a + 2 + 8 * (k - 1), k << 16).lng(a + 6 + 8 * (k - 1), (10 * k) << 16);
  }
  // Queues one terrain answer per upcoming probe, with class and kind in d2, and empties the probe
  // log so counts start from zero.
  void answers(std::initializer_list<uint32_t> d2s) {
    services().terrain.clear();
    for (uint32_t d2 : d2s) {
      TerrainAnswer a;
      a.d2 = d2;
      a.half = 1;
      services().terrain.push_back(a);
    }
    services().probes.clear();
  }
  // Writes a zero-terminated list of slot addresses starting at head.
  void list(uint32_t head, std::initializer_list<int> slots) {
    uint32_t a = head;
    for (int s : slots) { ram_w32(a, slot::address(s)); a += 4; }
    ram_w32(a, 0);
  }
};

TEST_F(SensorTest, WalkKeepsTheHighestPriorityAndTiesGoToTheLaterPoint) {
  struct Case { std::string what; int n; std::vector<uint32_t> d2s; uint32_t class_kind; uint32_t index; int winner; };
  // The high word of d2 is the class, ranked by the priority table. Class 1 ranks 5 and beats
  // class 0's 1, so in the first row point 2 wins and the hit is (102, 220). With equal ranks the
  // later point replaces the earlier one.
  const Case cases[] = {
      {"solid beats empty", 3, {0x00000000, 0x00010005, 0x00000000}, 0x00010005, 1, 2},
      {"equal priorities: the later point", 2, {0x00010003, 0x00010004}, 0x00010004, 0, 2},
      {"all empty: the last point", 3, {0, 0, 0}, 0x00000000, 0, 3},
      {"one point", 1, {0x00060001}, 0x00060001, 0, 1},
  };
  for (const Case& c : cases) {
    points(0, c.n);
    services().terrain.clear();
    for (uint32_t d2 : c.d2s) { TerrainAnswer a; a.d2 = d2; a.half = 1; services().terrain.push_back(a); }
    services().probes.clear();
    call_on(at::player_probe_0, 0);
    EXPECT_EQ(services().probes.size(), static_cast<size_t>(c.n)) << c.what;
    // Every point is probed, even after a good hit.
    EXPECT_EQ(ram32(rec(0) + 4), c.class_kind) << c.what;
    EXPECT_EQ(ram16(rec(0) + 10), c.index) << c.what;
    EXPECT_EQ(ram32(rec(0) + 12), static_cast<uint32_t>(100 + c.winner) << 16) << c.what << ": hit x";
    EXPECT_EQ(ram32(rec(0) + 16), static_cast<uint32_t>(200 + 10 * c.winner) << 16) << c.what << ": hit y";
    EXPECT_EQ(ram32(rec(0)), 1u) << c.what << ": variant";
    // Sensor 0 selects the body priority table and leaves its address in sensor_priority_table.
    EXPECT_EQ(ram32(ram::sensor_priority_table), rom::PROBE_PRIORITY_BODY) << c.what;
  }
  // No point reaches the start's priority: the record keeps class 7.
  image().bytes(rom::PROBE_PRIORITY_BODY, {1, 5, 3, 2, 2, 2, 2, 9});
  points(1, 2);
  // A marker in the hit x shows that nothing is written when no point wins.
  ram_w32(rec(1) + 12, 0x12345678);
  answers({0x00010001, 0});
  call_on(at::player_probe_1, 0);
  EXPECT_EQ(ram16(rec(1) + 4), 7u);
  EXPECT_EQ(ram32(rec(1) + 12), 0x12345678u);
}

TEST_F(SensorTest, FeetSensorsKeepTheirClassesAndTheProbePoint) {
  points(4, 1);
  answers({0x00010001});
  // Sensor 4 probes through terrain_probe_a4a5. Whatever class survives, its record keeps the
  // probe point (100 + 1, 200 + 10) = (101, 210).
  call_on(at::player_probe_4, 0);
  EXPECT_EQ(ram32(rec(4) + 4), 0u) << "sensor 4 erases every class but 2";
  EXPECT_EQ(ram32(rec(4) + 28), 101u << 16) << "the probe point stays";
  EXPECT_EQ(ram32(rec(4) + 32), 210u << 16);
  EXPECT_EQ(services().probes[0].entry, at::terrain_probe_a4a5);
  answers({0x00020009});
  call_on(at::player_probe_4, 0);
  EXPECT_EQ(ram32(rec(4) + 4), 0x00020009u);
  points(3, 2);
  // Sensor 3 drops class 2 but keeps class 1, and it selects the feet priority table.
  answers({0x00020009, 0x00000000});
  call_on(at::player_probe_3, 0);
  EXPECT_EQ(ram32(rec(3) + 4), 0u) << "sensor 3 erases class 2";
  answers({0x00000000, 0x00010002});
  call_on(at::player_probe_3, 0);
  EXPECT_EQ(ram32(rec(3) + 4), 0x00010002u);
  EXPECT_EQ(ram32(ram::sensor_priority_table), rom::PROBE_PRIORITY_FEET);
}

TEST_F(SensorTest, ProbeAllRunsSensorsZeroToThree) {
  // Four sensors with one point each: probe_all makes exactly four probes, and the last one goes
  // through terrain_probe_a4a5, as sensor 3's does.
  for (int s = 0; s < 4; ++s) points(s, 1);
  answers({0, 0, 0, 0});
  call_on(at::player_probe_all, 0);
  ASSERT_EQ(services().probes.size(), 4u);
  EXPECT_EQ(services().probes[3].entry, at::terrain_probe_a4a5);
}

TEST_F(SensorTest, StandingOnASolidObjectAnswersForTheFeet) {
  // Feet box: x 92..108, y 196..200. Object box: x +- 10, y - 8 .. y.
  struct Case { std::string what; int ox, oy; int32_t y_vel; bool stands; uint32_t edge; };
  // With the object at y 206 its top is 198, inside 196..200. At 208 the top meets 200 and the
  // player still stands, and at 209 it misses. At x 113 the object spans 103..123, and its left
  // end lies 5 pixels inside the feet box (103..108), giving edge 1. At 112 the overlap is 6 and
  // the edge is 0. At 87 it spans 77..97 and reaches 5 pixels into the box's left end, giving edge
  // 2.
  const Case cases[] = {
      {"inside", 100, 206, 0, true, 0},
      {"top edge touches the box bottom", 100, 208, 0, true, 0},
      {"one pixel lower", 100, 209, 0, false, 0},
      {"moving up by a fraction", 100, 206, -1, false, 0},
      {"5 pixels over the left end", 113, 206, 0, true, 1},
      {"6 pixels over the left end", 112, 206, 0, true, 0},
      {"5 pixels over the right end", 87, 206, 0, true, 2},
      {"narrower than the box: both ends, 1 wins", 100, 206, 0x10000, true, 1},
  };
  for (const Case& c : cases) {
    SlotBuilder(0).pos(100, 200).y_vel(c.y_vel).field(obj::sensor_table, TABLE).field(obj::ride_flags, 1);
    // The narrow row is picked by the prefix of its name.
    bool narrow = c.what.rfind("narrower", 0) == 0;
    // The narrow case: a feet box 99..101 on an object 99..101, both ends within 5 pixels.
    image().words(FEET_BOX, {static_cast<uint16_t>(narrow ? -1 : -8), 0, static_cast<uint16_t>(narrow ? 2 : 16), 4});
    SlotBuilder(5).pos(c.ox, c.oy).box(narrow ? 1 : 10, 8);
    list(ram::box_list_solid, {5});
    // Clearing the record's class means a standing result shows only if the routine writes it.
    ram_w32(rec(3) + 4, 0);
    points(3, 1);
    answers({0x00000000});
    call_on(at::player_probe_3, 0);
    EXPECT_EQ(slot_get(0, obj::ride_flags) & 1, c.stands ? 1u : 0u) << c.what;
    // A stand fills the record with 0x00010001 and the edge, sets terrain_result, links the ride
    // object, marks it with event bit 0x20 and skips the terrain walk. Otherwise one terrain probe
    // runs.
    if (c.stands) {
      EXPECT_EQ(ram32(rec(3) + 4), 0x00010001u) << c.what;
      EXPECT_EQ(ram32(rec(3) + 8), c.edge) << c.what;
      EXPECT_EQ(ram32(ram::terrain_result), 1u) << c.what;
      EXPECT_EQ(slot_get(0, obj::ride_object), slot::address(5)) << c.what;
      EXPECT_EQ(slot_get(5, obj::events) & 0x20, 0x20u) << c.what;
      EXPECT_TRUE(services().probes.empty()) << c.what << ": no terrain walk";
    } else {
      EXPECT_EQ(services().probes.size(), 1u) << c.what;
    }
  }
}

// The word at +26 (facing or flip_v) mirrors the feet box about x: an
// off-centre box x + 2 .. x + 10 becomes x - 10 .. x - 2.
TEST_F(SensorTest, AMirroredPlayerMirrorsItsFeetBox) {
  // The box spans x + 2 .. x + 10, that is 102..110. An object at 110 spans 106..114 and overlaps
  // it. At 90 the object spans 86..94 and meets only the mirrored box x - 10 .. x - 2, that is
  // 90..98.
  image().words(FEET_BOX, {2, 0, 8, 4});
  struct Case { std::string what; uint8_t facing, flip_v; int ox; bool stands; };
  const Case cases[] = {
      {"as drawn, object ahead", 0, 0, 110, true},
      {"as drawn, object behind", 0, 0, 90, false},
      {"facing left, object behind", 1, 0, 90, true},
      {"facing left, object ahead", 1, 0, 110, false},
      {"flipped vertically mirrors too", 0, 1, 90, true},
  };
  for (const Case& c : cases) {
    SlotBuilder(0).pos(100, 200).field(obj::sensor_table, TABLE).field(obj::facing, c.facing)
        .field(obj::flip_v, c.flip_v);
    SlotBuilder(5).pos(c.ox, 206).box(4, 8);
    list(ram::box_list_solid, {5});
    points(3, 1);
    answers({0});
    call_on(at::player_probe_3, 0);
    EXPECT_EQ(slot_get(0, obj::ride_flags) & 1, c.stands ? 1u : 0u) << c.what;
    EXPECT_EQ(slot_get(0, obj::ride_object), c.stands ? slot::address(5) : 0u) << c.what;
  }
}

TEST_F(SensorTest, AnObjectStoodOnThisFrameIsTriedFirst) {
  SlotBuilder(0).pos(100, 200).field(obj::sensor_table, TABLE);
  SlotBuilder(5).pos(100, 206).box(10, 8);
  // Slot 6 carries event bit 0x20, the mark a stand sets. It wins over slot 5 even though both
  // overlap and slot 5 is listed first.
  SlotBuilder(6).pos(104, 206).box(10, 8).field(obj::events, 0x20);
  list(ram::box_list_solid, {5, 6});
  points(3, 1);
  answers({0});
  call_on(at::player_probe_3, 0);
  EXPECT_EQ(slot_get(0, obj::ride_object), slot::address(6));
  // A marked object that no longer overlaps: the whole list again, from its start.
  SlotBuilder(6).pos(300, 206).box(10, 8).field(obj::events, 0x20);
  // With slot 6 moved to x 300 the marked try fails and the walk restarts at the list head, so
  // slot 5 wins. A7 must end where it began.
  call_on(at::player_probe_3, 0);
  EXPECT_EQ(slot_get(0, obj::ride_object), slot::address(5));
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u) << "the stack is balanced";
}

TEST_F(SensorTest, OverlapTestAnswersInXAndC) {
  // The object box spans x 90..110 and y 192..200. D1 is the left edge, D3 the width, D2 the
  // bottom and D4 the height. 80 + 10 = 90 touches the left side and hits, while 79..89 misses. A
  // bottom of 192 touches the top, and 191 misses. 208 - 8 = 200 touches the bottom, and 209
  // misses. C and X both carry the answer.
  SlotBuilder(5).pos(100, 200).box(10, 8);
  struct Case { int16_t left, width, bottom, height; bool hit; };
  const Case cases[] = {{80, 10, 200, 4, true}, {79, 10, 200, 4, false}, {110, 5, 200, 4, true},
                        {111, 5, 200, 4, false}, {95, 5, 192, 4, true}, {95, 5, 191, 4, false},
                        {95, 5, 208, 8, true}, {95, 5, 209, 8, false}};
  for (const Case& c : cases) {
    cpu().d[1] = static_cast<uint16_t>(c.left);
    cpu().d[3] = static_cast<uint16_t>(c.width);
    cpu().d[2] = static_cast<uint16_t>(c.bottom);
    cpu().d[4] = static_cast<uint16_t>(c.height);
    cpu().a[2] = reg(5);
    call(at::player_box_overlap_test);
    EXPECT_EQ(carry(), c.hit) << c.left << "," << c.bottom;
    EXPECT_EQ(extend(), c.hit) << c.left << "," << c.bottom;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
