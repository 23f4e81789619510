// The dasher: five passes of appear, descend and run from the release
// point, then the burst into 13 shots; the run's end test at its
// boundaries, and the burst when the object table is full or nearly so.
#include <cmath>

#include "attack_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint16_t SHOT_TYPE = 73;
const uint8_t kDirections[13] = {0, 5, 10, 16, 21, 26, 32, 37, 42, 48, 53, 58, 63};

class DasherTest : public AttackTest {
 protected:
  void SetUp() override {
    AttackTest::SetUp();
    dasher_table();
    image().bytes(rom::DASHER_SHOT_DIRECTIONS, {std::begin(kDirections), std::end(kDirections)});
    ram_w16(ram::camera_x, 100);  // the run ends left of x 36
  }
  // The figure releases the dasher from (x, y).
  void release(int x, int y) {
    SlotBuilder(FIGURE).type(172).pos(x, y);
    ram_w16(attack::DASHER_LIVE, 1);
    call_on(at::actor_create_dasher_029570, FIGURE);
  }
  static int32_t dget(SlotField f) { return slot_get_signed(DASHER, f); }
  // The stand-in's cosine and sine of a direction, times the speed, as the
  // burst shifts them.
  static int32_t velocity(uint8_t direction, bool y) {
    uint32_t angle = (direction & 0x3F) << 2;
    uint32_t a = y ? angle : angle + 0x40;
    int32_t s = static_cast<int32_t>(std::lround(255.0 * std::sin((a & 0xFF) * 2.0 * M_PI / 256.0)));
    return s * 128 * 8;
  }
};

TEST_F(DasherTest, FivePassesFromTheReleasePointThenTheBurst) {
  release(300, 120);
  std::vector<uint32_t> pass_frames;  // frames on which a run ended
  int frame = 0;
  for (; frame < 400 && slot_get(DASHER, obj::type) != 0; ++frame) {
    const uint16_t state = static_cast<uint16_t>(dget(obj::state));
    const uint16_t sub = static_cast<uint16_t>(dget(obj::substate));
    run_handler(at::actor_dasher_029558, DASHER);
    if (slot_get(DASHER, obj::type) == 0) break;
    SCOPED_TRACE(frame);
    if (state == 1) {
      // Shows up harmless 16 pixels below the release point, standing still.
      EXPECT_EQ(slot_x(DASHER), 300);
      EXPECT_EQ(slot_y(DASHER), 136);
      EXPECT_EQ(dget(obj::x_vel), 0);
      EXPECT_EQ(slot_get(DASHER, obj::anim_script), rom::DASHER_ANIM_APPEAR);
      EXPECT_EQ(dget(obj::flags) & 0x10, 0);
      EXPECT_EQ(dget(obj::state), 2);
    } else if (state == 2) {
      const int n = sub + 1;
      const int drops = (n >= 2) + (n >= 4) + (n >= 8);
      EXPECT_EQ(slot_y(DASHER), 136 + 8 * drops);
      const uint32_t script = n >= 8   ? rom::DASHER_ANIM_DROP_8
                              : n >= 4 ? rom::DASHER_ANIM_DROP_4
                              : n >= 2 ? rom::DASHER_ANIM_DROP_2
                                       : rom::DASHER_ANIM_APPEAR;
      EXPECT_EQ(slot_get(DASHER, obj::anim_script), script);
      // Harmful from the 24th descent frame, 40 pixels below the release point.
      EXPECT_EQ(dget(obj::flags) & 0x10, n == 24 ? 0x10 : 0);
      EXPECT_EQ(dget(obj::state), n == 24 ? 3 : 2);
      if (n == 24) {
        EXPECT_EQ(slot_y(DASHER), 160);
        EXPECT_EQ(dget(obj::box_w), 32);
        EXPECT_EQ(dget(obj::box_h), 32);
        EXPECT_EQ(dget(obj::substate), 1);
        EXPECT_EQ(dget(obj::contact_damage), 0);
      }
    } else if (state == 3 && dget(obj::state) != 3) {
      pass_frames.push_back(static_cast<uint32_t>(frame));
      EXPECT_EQ(dget(obj::x_vel), 0);
      EXPECT_LT(slot_x(DASHER), 36);
      EXPECT_EQ(dget(obj::state), pass_frames.size() == 5 ? 4 : 1);
      EXPECT_EQ(dget(dasher::runs), static_cast<int32_t>(pass_frames.size()));
    }
  }
  // Each pass: 1 appear + 24 descent + 24 run frames (k pixels per frame
  // on the k-th run frame: 300 - 23 * 24 / 2 = 24 < 36).
  EXPECT_EQ(pass_frames, (std::vector<uint32_t>{48, 97, 146, 195, 244}));
  EXPECT_EQ(frame, 245);  // the burst frees the slot on the frame after the last run
  EXPECT_EQ(services().sounds, std::vector<uint16_t>(5, 0x0493));
  EXPECT_EQ(ram16(attack::DASHER_LIVE), 0u);

  // 13 shots at the release point, taken from the top of the table down,
  // direction byte 12 first.
  for (int i = 12; i >= 0; --i) {
    const int n = 63 - (12 - i);
    SCOPED_TRACE(n);
    EXPECT_EQ(slot_get(n, obj::type), SHOT_TYPE);
    EXPECT_EQ(slot_get(n, obj::frame), 275u);
    EXPECT_EQ(slot_x(n), 300);
    EXPECT_EQ(slot_y(n), 120);
    EXPECT_EQ(slot_get(n, obj::flags), 0x13u);
    EXPECT_EQ(slot_get(n, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(n, obj::timer), 12u);
    EXPECT_EQ(slot_get(n, obj::box_w), 8u);
    EXPECT_EQ(slot_get(n, obj::box_h), 8u);
    EXPECT_EQ(slot_get(n, obj::anim_script), rom::DASHER_ANIM_APPEAR);
    EXPECT_EQ(slot_get_signed(n, obj::x_vel), velocity(kDirections[i], false));
    EXPECT_EQ(slot_get_signed(n, obj::y_vel), velocity(kDirections[i], true));
  }
  EXPECT_EQ(slot_get(50, obj::type), 0u);
}

// The descent's harmful word goes 68 bytes past the object manager's
// sprite-table cursor in A2, not into the dasher.
TEST_F(DasherTest, DescentWritesItsDamageWordThroughTheManagersCursor) {
  release(200, 80);
  SlotBuilder(DASHER, SlotBuilder::keep).state(2).substate(23);
  ManagerRegs regs;
  regs.sprite_cursor = 0xFF000000u | (ram::sprite_table_buffer + 8 * 13);
  run_handler(at::actor_dasher_029558, DASHER, 1, regs);
  EXPECT_EQ(slot_get(DASHER, obj::state), 3u);
  EXPECT_EQ(slot_get(DASHER, obj::contact_damage), 0u);
  EXPECT_EQ(ram16(ram::sprite_table_buffer + 8 * 13 + 68), 16u);
}

TEST_F(DasherTest, RunEndsOnTheFirstFramePastTheLimit) {
  struct Case {
    const char* name;
    uint16_t camera_x;
    int16_t x;
    uint16_t substate, runs;
    int32_t x_vel_out;
    uint16_t state_out, substate_out, runs_out;
  };
  const Case cases[] = {
      {"at the limit: faster", 100, 36, 1, 0, -0x30000, 3, 1, 0},
      {"one past: run ends", 100, 35, 1, 0, 0, 1, 0, 1},
      {"fifth run ends: burst", 100, 35, 1, 4, 0, 4, 0, 5},
      {"limit wraps below 64", 40, 300, 1, 0, 0, 1, 0, 1},
      {"far right of the limit", 0x0180, 0x7000, 1, 2, -0x30000, 3, 1, 2},
      {"countdown not yet out", 100, 10, 2, 1, 0, 3, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ram_w16(ram::camera_x, c.camera_x);
    SlotBuilder(DASHER).type(174).state(3).substate(c.substate).x(c.x).x_vel(-0x20000).field(dasher::runs, c.runs);
    call_on(at::actor_dasher_dash_029684, DASHER);
    EXPECT_EQ(dget(obj::x_vel), c.x_vel_out);
    EXPECT_EQ(dget(obj::state), c.state_out);
    EXPECT_EQ(static_cast<uint16_t>(dget(obj::substate)), c.substate_out);
    EXPECT_EQ(dget(dasher::runs), c.runs_out);
  }
}

// Shots that find no slot are skipped; the search never leaves the object
// table, whatever count the shot's frame word gives it.
TEST_F(DasherTest, BurstSkipsShotsWithoutASlotAndWritesNothingElse) {
  for (int free_slots : {0, 3}) {
    SCOPED_TRACE(free_slots);
    for (int n = 0; n < slot::COUNT; ++n) SlotBuilder(n).type(n == DASHER ? 174 : 99);
    for (int k = 0; k < free_slots; ++k) SlotBuilder(20 + k);  // free: 20, 21, 22
    SlotBuilder(DASHER, SlotBuilder::keep).state(4).field(dasher::release_x, 64).field(dasher::release_y, 32);
    ram_w16(attack::DASHER_LIVE, 1);
    RamSnapshot before = ram_snapshot();
    HandlerRun r = run_handler(at::actor_dasher_029558, DASHER);
    EXPECT_TRUE(r.freed);
    EXPECT_EQ(ram16(attack::DASHER_LIVE), 0u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(slot_get(20 + k, obj::type), k < free_slots ? SHOT_TYPE : 99u);
    // Directions 12, 11 and 10 took the three slots, highest first.
    if (free_slots == 3) {
      EXPECT_EQ(slot_get_signed(22, obj::x_vel), velocity(kDirections[12], false));
    }
    EXPECT_EQ(ram_changes_outside(before, {{slot::address(20), slot::address(23) - 1},
                                           {slot::address(DASHER), slot::address(DASHER + 1) - 1},
                                           {attack::DASHER_LIVE, attack::DASHER_LIVE + 1},
                                           STACK_BYTES}),
              std::vector<uint32_t>{});
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
