// The rally arms' exchange: parting to the rows and the serve, the catches,
// the launches' aim and clamp, the arm that slides to meet the docked part,
// and the wall bounce.
#include <cmath>
#include <vector>

#include "rally_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace rally_kit;

// The exchange's modes in the fixture's table, in the order it steps them.
enum : uint16_t { M_PART_BEGIN = 5, M_PART, M_FIRST_CATCH, M_BAT_UP, M_CATCH_TOP, M_BAT_DOWN, M_CATCH_BOTTOM };

// 255 × 192 × 8, with the speed 192 passed in D5 and the ×8 of shift 3. As 16.16 this is
// 391680/65536, about 5.976 px per frame.
constexpr int32_t LAUNCH = 255 * 192 * 8;  // a cardinal launch, 16.16

class RallyExchangeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (const DispatchEntry& e : arms_routines()) routines({e});
    stand_in_services(SVC_SOUND | SVC_MATHS);
    // Modes 0-4 idle; then the exchange: the first catch steps on to the
    // downward launch, the bottom catch back to the upward one.
    image().state_table(rom::rally_arms_mode_table,
                        {at::act_rally_arms_idle, at::act_rally_arms_idle, at::act_rally_arms_idle,
                         at::act_rally_arms_idle, at::act_rally_arms_idle, at::act_rally_arms_part_begin,
                         at::act_rally_arms_part, at::act_rally_first_catch, at::act_rally_bat_up,
                         at::act_rally_catch_top, at::act_rally_bat_down, at::act_rally_catch_bottom});
    install();
  }
  SlotBuilder controller(uint16_t mode, int16_t x = 256) {
    SlotBuilder b(CONTROLLER);
    // Row 168, x 256 unless given, with the arms mode preset.
    b.type(300).pos(x, 168).field(rally::arms_mode, mode);
    return b;
  }
  void run(uint32_t routine) {
    call_on(routine, CONTROLLER);
  }
  // The object manager's move of a slot with flags bit 0.
  static void move(int s) {
    // Slots without flags bit 0 stay still. Otherwise the whole 16.16 velocity is added.
    if (!(slot_get(s, obj::flags) & 1)) return;
    slot_put(s, obj::x, slot_get(s, obj::x) + slot_get(s, obj::x_vel));
    slot_put(s, obj::y, slot_get(s, obj::y) + slot_get(s, obj::y_vel));
  }
  // The entry registers of the last call of a stand-in.
  const CpuBlock* last_call(uint32_t address) const {
    const CpuBlock* out = nullptr;
    for (const StubCall& c : calls())
      if (c.address == address) out = &c.cpu;
    return out;
  }
};

// Right arm 32 px below the top row (held from frame 23), left arm 24 px
// above the bottom row (held from frame 20): the serve waits for both.
TEST_F(RallyExchangeTest, ArmsPartToTheRowsAndServeWhenBothAreHeld) {
  controller(M_PART_BEGIN);
  // Each frame pulls the velocity by a further 0x2000, so after f frames an arm has moved
  // f(f+1)/16 px. The right arm needs 32 px: 22·23/16 is 31.6 but 23·24/16 is 34.5, so it is held
  // at frame 23. The left arm needs 24 px, reached at frame 20 (20·21/16 = 26.25).
  SlotBuilder(ARM_RIGHT).type(91).pos(330, 80).vel(0x11111, 0x22222);
  SlotBuilder(ARM_LEFT).type(92).pos(330, 200).vel(0x33333, 0x44444);
  // Docked part state 1 is the state the serve steps on to 2.
  SlotBuilder(DOCK).type(93).state(1).pos(320, 150);
  int serve = -1;
  for (int f = 0; f < 40 && serve < 0; ++f) {
    SCOPED_TRACE(f);
    run(at::act_rally_run_arms);
    if (f == 0) {
      EXPECT_EQ(slot_get(ARM_RIGHT, obj::flags) & 1, 1u);
      EXPECT_EQ(slot_get(ARM_LEFT, obj::flags) & 1, 1u);
      EXPECT_EQ(slot_get_signed(ARM_RIGHT, obj::y_vel), -0x2000) << "cleared, then pulled once";
      EXPECT_EQ(slot_get(ARM_RIGHT, obj::x_vel), 0u);
      EXPECT_EQ(slot_get_signed(ARM_LEFT, obj::y_vel), 0x2000);
      EXPECT_EQ(slot_get(ARM_LEFT, obj::x_vel), 0u);
    }
    if (slot_get(CONTROLLER, rally::arms_mode) == M_FIRST_CATCH) serve = f;
    if (f >= 20 && serve < 0) {
      EXPECT_EQ(slot_get(ARM_LEFT, obj::y), BOTTOM_ROW) << "held on its row";
    }
    if (serve < 0) {
      EXPECT_EQ(slot_get(DOCK, obj::state), 1u);
      // The arm's x moves from 330 to 320 only on the frame it is held on its row.
      EXPECT_EQ(slot_x(ARM_RIGHT), f < 23 ? 330 : 320) << "pulled in from the wall only on its row";
    }
    for (int s : {ARM_LEFT, ARM_RIGHT}) move(s);
  }
  ASSERT_EQ(serve, 23);
  EXPECT_EQ(slot_get(ARM_RIGHT, obj::y), TOP_ROW);
  EXPECT_EQ(slot_get(ARM_LEFT, obj::y), BOTTOM_ROW);
  EXPECT_EQ(slot_x(ARM_LEFT), 320) << "pulled in from the wall on its row too";
  for (int s : {ARM_LEFT, ARM_RIGHT}) {
    EXPECT_EQ(slot_get(s, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(s, obj::y_vel), 0u);
  }
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0448});
  EXPECT_EQ(slot_get(DOCK, obj::state), 2u);
  // Launched from the docked part straight up at the right arm, at 192 x 8.
  const CpuBlock* aim = last_call(at::math_direction);
  ASSERT_NE(aim, nullptr);
  // The target, the right arm's row point (320, 48), comes in D4/D5, and the source, the docked
  // part (320, 150), in D6/D7, each offset by 0x400.
  EXPECT_EQ(aim->d[4] & 0xFFFF, 320u + 0x400);
  EXPECT_EQ(aim->d[5] & 0xFFFF, 48u + 0x400);
  EXPECT_EQ(aim->d[6] & 0xFFFF, 320u + 0x400);
  EXPECT_EQ(aim->d[7] & 0xFFFF, 150u + 0x400);
  EXPECT_EQ(slot_get_signed(DOCK, obj::x_vel), 0);
  EXPECT_EQ(slot_get_signed(DOCK, obj::y_vel), -LAUNCH);
}

TEST_F(RallyExchangeTest, CatchesTestOnlyTheDockedPartsHeight) {
  struct Case {
    uint16_t mode;
    uint32_t dock_y;
    bool caught;
    int mode_step;
  } cases[] = {
      {M_FIRST_CATCH, TOP_ROW - 1, true, 3},     {M_FIRST_CATCH, TOP_ROW, true, 3},
      {M_FIRST_CATCH, TOP_ROW + 1, false, 0},    {M_CATCH_TOP, 0xFFF00000, true, 1},
      {M_CATCH_TOP, TOP_ROW + 1, false, 0},      {M_CATCH_BOTTOM, BOTTOM_ROW, true, -3},
      {M_CATCH_BOTTOM, BOTTOM_ROW - 1, false, 0}, {M_CATCH_BOTTOM, 0x7FFF0000, true, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " y " << std::hex << c.dock_y);
    // The two catches above the rows use the right arm and the top row; the bottom catch uses the
    // left arm and the bottom row.
    const bool top = c.mode != M_CATCH_BOTTOM;
    const int arm = top ? ARM_RIGHT : ARM_LEFT;
    const uint32_t row = top ? TOP_ROW : BOTTOM_ROW;
    controller(c.mode).field(rally::count, 6);
    // Both arms left of the left wall and moving left: the catches of the
    // exchange bounce their row's arm first, the first catch does not.
    SlotBuilder(ARM_RIGHT).type(91).x(-4).y_fx(TOP_ROW).vel(-0x10000, 0).flags(1);
    // Both arms are past the left edge moving left. An uncaught exchange catch still bounces its
    // row's arm to +1 px; a catch stops that arm at 0.
    SlotBuilder(ARM_LEFT).type(92).x(-4).y_fx(BOTTOM_ROW).vel(-0x10000, 0).flags(1);
    // The docked part's velocities are set to odd values to show that a catch leaves them as they
    // are.
    SlotBuilder(DOCK).type(93).state(3).x(150).y_fx(c.dock_y).vel(0x12345, 0x54321);
    run(at::act_rally_run_arms);
    EXPECT_EQ(slot_get(DOCK, obj::y), c.caught ? row : c.dock_y);
    EXPECT_EQ(slot_get_signed(DOCK, obj::x_vel), 0x12345) << "left for the next launch";
    EXPECT_EQ(slot_get_signed(DOCK, obj::y_vel), 0x54321);
    const int32_t uncaught_vel = c.mode == M_FIRST_CATCH ? -0x10000 : 0x10000;
    EXPECT_EQ(slot_get_signed(arm, obj::x_vel), c.caught ? 0 : uncaught_vel);
    EXPECT_EQ(slot_get(CONTROLLER, rally::arms_mode), static_cast<uint32_t>(c.mode + (c.caught ? c.mode_step : 0)));
    // On a catch, the first catch zeroes the count, the bottom catch adds one and the top catch
    // leaves it.
    const uint32_t count = !c.caught ? 6 : c.mode == M_FIRST_CATCH ? 0 : c.mode == M_CATCH_BOTTOM ? 7 : 6;
    EXPECT_EQ(slot_get(CONTROLLER, rally::count), count);
    EXPECT_EQ(slot_get_signed(top ? ARM_LEFT : ARM_RIGHT, obj::x_vel), -0x10000) << "the other arm is not touched";
  }
}

TEST_F(RallyExchangeTest, ArmBounceTestsTheDirectionFirst) {
  struct Case {
    int32_t x_vel;
    uint32_t x;
    int32_t after;
  } cases[] = {
      {-0x10000, 0, 0x10000},         {-0x10000, 0xFFF00000, 0x10000}, {-0x10000, 1, -0x10000},
      {0x10000, WALL, -0x10000},      {0x10000, WALL - 1, 0x10000},    {0, WALL + 0x10000, 0},
      {0x10000, 0xFFF00000, 0x10000}, {-0x10000, 0x01900000, -0x10000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.x_vel << " at " << c.x);
    SlotBuilder(ARM_LEFT).type(92).x_fx(c.x).x_vel(c.x_vel).y_vel(0x777);
    cpu().a[2] = 0xFF000000u | ram::rally_arm_left;
    call(at::act_rally_arm_bounce);
    EXPECT_EQ(slot_get_signed(ARM_LEFT, obj::x_vel), c.after);
    EXPECT_EQ(slot_get(ARM_LEFT, obj::x), c.x);
    // Only x_vel changes. x and y_vel stay as set.
    EXPECT_EQ(slot_get(ARM_LEFT, obj::y_vel), 0x777u);
  }
}

// The launches clamp the direction number to a quarter turn around straight
// up (40-56) or straight down (8-24), and launch at 192 x 8.
TEST_F(RallyExchangeTest, LaunchesClampTheDirectionNumber) {
  struct Case {
    bool up;
    uint8_t aimed, launched;
  } cases[] = {
      {true, 0, 40},  {true, 8, 40},  {true, 40, 40},  {true, 41, 41}, {true, 55, 55},
      {true, 56, 56}, {true, 63, 56}, {false, 0, 8},   {false, 8, 8},  {false, 9, 9},
      {false, 23, 23}, {false, 24, 24}, {false, 40, 24}, {false, 63, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.up ? "up " : "down ") << int(c.aimed));
    clear_calls();
    services().sounds.clear();
    services().direction = [&c](int32_t, int32_t) { return c.aimed; };
    controller(c.up ? M_BAT_UP : M_BAT_DOWN);
    SlotBuilder(ARM_RIGHT).type(91).pos(100, 48);
    SlotBuilder(ARM_LEFT).type(92).pos(100, 224);
    SlotBuilder(DOCK).type(93).state(3).pos(100, c.up ? 224 : 48);
    run(at::act_rally_run_arms);
    const CpuBlock* launch = last_call(at::math_velocity_from_direction);
    ASSERT_NE(launch, nullptr);
    EXPECT_EQ(launch->d[4] & 0xFF, c.launched);
    // D5 carries the launch speed, 0xC0 = 192.
    EXPECT_EQ(launch->d[5] & 0xFFFF, 0x00C0u);
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0448});
    EXPECT_EQ(slot_get(CONTROLLER, rally::arms_mode), c.up ? M_CATCH_TOP : M_CATCH_BOTTOM);
    const double angle = c.launched * 2 * M_PI / 64;
    // A tolerance of 8 × 192 allows one step of the table times the speed and shift.
    EXPECT_NEAR(slot_get_signed(DOCK, obj::x_vel), std::cos(angle) * LAUNCH, 8 * 192);
    EXPECT_NEAR(slot_get_signed(DOCK, obj::y_vel), std::sin(angle) * LAUNCH, 8 * 192);
  }
}

TEST_F(RallyExchangeTest, AimPointIsThePlayerAfterEveryFourthCatchElseBesideTheController) {
  struct Case {
    uint16_t count, random;
    int16_t aim_x;
  } cases[] = {
      {3, 0x0000, 200 - 16},    {7, 0xFFFF, 200 + 47},    {0x0103, 0x0040, 200 - 16},
      {0, 0x0000, 150 - 32 - 16}, {2, 0x003F, 150 - 32 + 47}, {4, 0x1234, 150 - 32 + 0x34 - 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "count " << c.count << " random " << std::hex << c.random);
    clear_calls();
    controller(M_BAT_DOWN, 150).field(rally::count, c.count);
    SlotBuilder(slot::PLAYER).pos(200, 190);
    SlotBuilder(DOCK).type(93).state(3).pos(70, 48);
    ram_w16(ram::random_value, c.random);
    call_on(at::act_rally_aim_ball, CONTROLLER);
    const CpuBlock* aim = last_call(at::math_direction);
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->d[4] & 0xFFFF, static_cast<uint32_t>(c.aim_x + 0x400));
    // The aim row is always the player's row, 190. The docked part at (70, 48) is the source.
    EXPECT_EQ(aim->d[5] & 0xFFFF, 190u + 0x400);
    EXPECT_EQ(aim->d[6] & 0xFFFF, 70u + 0x400);
    EXPECT_EQ(aim->d[7] & 0xFFFF, 48u + 0x400);
    // Back from the call, D1 holds the shift 3 and A1 still points at the controller.
    EXPECT_EQ(cpu().d[1] & 0xFFFF, 3u) << "the launch's shift";
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(CONTROLLER));
  }
}

// The arm on the other row gets the speed that brings it under the docked
// part when that has crossed the 176 pixels between the rows.
TEST_F(RallyExchangeTest, TheOtherRowsArmMeetsTheDockedPart) {
  struct Case {
    bool up;
    uint8_t direction;
    int16_t dock_x, arm_x;
  } cases[] = {
      {true, 48, 100, 40}, {true, 44, 250, 30}, {true, 54, 60, 300},
      {false, 16, 200, 200}, {false, 12, 20, 280}, {false, 22, 310, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.up ? "up " : "down ") << int(c.direction) << " " << c.dock_x << " "
                                    << c.arm_x);
    services().direction = [&c](int32_t, int32_t) { return c.direction; };
    controller(c.up ? M_BAT_UP : M_BAT_DOWN);
    const int arm = c.up ? ARM_RIGHT : ARM_LEFT;
    // Both arms start at 0x99999, so a test can see which arm's velocity the launch rewrote.
    SlotBuilder(ARM_RIGHT).type(91).pos(c.arm_x, 48).x_vel(0x99999);
    SlotBuilder(ARM_LEFT).type(92).pos(c.arm_x, 224).x_vel(0x99999);
    SlotBuilder(DOCK).type(93).state(3).pos(c.dock_x, c.up ? 224 : 48);
    run(at::act_rally_run_arms);
    const double vx = slot_get_signed(DOCK, obj::x_vel) / 65536.0;
    const double vy = slot_get_signed(DOCK, obj::y_vel) / 65536.0;
    // The frames the docked part takes to cross the 176 rows. The arm should end within a pixel of
    // it.
    const double frames = 176.0 / std::fabs(vy);
    const double arm_end = c.arm_x + slot_get_signed(arm, obj::x_vel) / 65536.0 * frames;
    const double dock_end = c.dock_x + vx * frames;
    EXPECT_NEAR(arm_end, dock_end, 1.0);
    EXPECT_EQ(slot_get_signed(c.up ? ARM_LEFT : ARM_RIGHT, obj::x_vel), 0x99999) << "the other arm is left";
  }
  // The truncations: 60 px at 5.976 px per frame up gives 521/256 px per frame.
  services().direction = [](int32_t, int32_t) { return uint8_t{48}; };
  controller(M_BAT_UP);
  SlotBuilder(ARM_RIGHT).type(91).pos(40, 48);
  SlotBuilder(DOCK).type(93).state(3).pos(100, 224);
  run(at::act_rally_run_arms);
  EXPECT_EQ(slot_get_signed(DOCK, obj::y_vel), -LAUNCH);
  // 60 × 5.976 / 176 is about 2.0375 px, or 521.6/256. Truncation gives 521/256, stored as 521 <<
  // 8 in 16.16.
  EXPECT_EQ(slot_get_signed(ARM_RIGHT, obj::x_vel), 521 << 8);
}

}  // namespace VXM_TEST_FILE
}  // namespace
