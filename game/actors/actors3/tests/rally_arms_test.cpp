// The rally arms outside the exchange: the mode dispatch, the resting points,
// holding the arms on them and the glide back to them.
#include <vector>

#include "rally_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace rally_kit;

enum : uint16_t { M_IDLE, M_ATTACH, M_CATCH, M_SPARE, M_HOLD, M_RETURN_BEGIN, M_RETURN };

class RallyArmsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    for (const DispatchEntry& e : arms_routines())
      if (e.address != at::act_rally_first_catch) routines({e});
    stub(at::act_rally_first_catch);
    put_wave(image());
    // Mode 4, which the return ends in, holds the arms on their points.
    image().state_table(rom::rally_arms_mode_table,
                        {at::act_rally_arms_idle, at::act_rally_arms_attach, at::act_rally_first_catch,
                         at::act_rally_arms_idle, at::act_rally_arms_attach, at::act_rally_arms_return_begin,
                         at::act_rally_arms_return});
    install();
  }
  SlotBuilder controller(int16_t x, int16_t y, uint16_t arm_angle, uint16_t mode) {
    SlotBuilder b(CONTROLLER);
    b.type(300).pos(x, y).field(rally::arm_angle, arm_angle).field(rally::arms_mode, mode);
    return b;
  }
  void run(uint32_t routine) {
    call_on(routine, CONTROLLER);
  }
  // The resting points as the wave table puts them.
  struct Points {
    int16_t rx, ry, lx, ly;
    bool operator==(const Points&) const = default;
  };
  static Points expected_points(int16_t x, int16_t y, uint16_t angle) {
    const int16_t s = static_cast<int16_t>(wave_byte(angle & 0xFF) >> 2);
    const int16_t c = static_cast<int16_t>(wave_byte((angle & 0xFF) + 64) >> 2);
    return {static_cast<int16_t>(x + 64 + s), static_cast<int16_t>(y + 48 + c), static_cast<int16_t>(x - 64 - s),
            static_cast<int16_t>(y + 48 - c)};
  }
};

TEST_F(RallyArmsTest, ModesAreJumpedToSoTheyReturnToTheControllersCall) {
  controller(100, 100, 0, M_CATCH);
  run(at::act_rally_first_catch);  // the return as a direct call leaves it
  const StubCall direct = calls().back();
  clear_calls();
  run(at::act_rally_run_arms);
  ASSERT_EQ(call_addresses(), std::vector<uint32_t>{at::act_rally_first_catch});
  EXPECT_EQ(calls()[0].a7, direct.a7) << "no return address of its own";
  EXPECT_EQ(calls()[0].return_pc, direct.return_pc);

  // The idle mode changes nothing.
  SlotBuilder(ARM_RIGHT).type(91).x_fx(0x00123456).vel(0x10000, -0x10000);
  controller(100, 100, 0, M_IDLE);
  RamSnapshot before = ram_snapshot();
  run(at::act_rally_run_arms);
  EXPECT_EQ(ram_changes_outside(before, {STACK_BYTES}), std::vector<uint32_t>{});
}

TEST_F(RallyArmsTest, RestingPointsMirrorThroughTheControllerAndUseTheAngleLowByte) {
  struct Case {
    int16_t x, y;
    uint16_t angle;
  } cases[] = {
      {256, 168, 0x0000},  // wave -128: s = -32
      {256, 168, 0x0040},
      {100, 20, 0x01A7},   // only the low byte counts
      {0x7FF0, -20, 0x00C9},  // 16-bit sums wrap
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " angle " << std::hex << c.angle);
    controller(c.x, c.y, c.angle, 0);
    cpu().d[3] = cpu().d[4] = cpu().d[5] = cpu().d[6] = 0xAAAA0000;
    run(at::act_rally_arm_points);
    const Points got{static_cast<int16_t>(cpu().d[3]), static_cast<int16_t>(cpu().d[4]),
                     static_cast<int16_t>(cpu().d[5]), static_cast<int16_t>(cpu().d[6])};
    EXPECT_EQ(got, expected_points(c.x, c.y, c.angle));
    EXPECT_EQ(static_cast<int16_t>(got.rx + got.lx), static_cast<int16_t>(2 * c.x));
    EXPECT_EQ(static_cast<int16_t>(got.ry + got.ly), static_cast<int16_t>(2 * (c.y + 48)));
    EXPECT_EQ(cpu().d[3] >> 16, 0xAAAAu) << "word results";
  }
}

TEST_F(RallyArmsTest, AttachPutsPixelWordsOnlyAndLeavesTheVelocities) {
  controller(256, 168, 0x0033, M_ATTACH);
  SlotBuilder(ARM_RIGHT).type(91).x_fx(0x00051234).y_fx(0x00065678).vel(0x11111, 0x22222);
  SlotBuilder(ARM_LEFT).type(92).x_fx(0x0007ABCD).y_fx(0x0008EF01).vel(-0x11111, -0x22222);
  run(at::act_rally_run_arms);
  const Points p = expected_points(256, 168, 0x0033);
  EXPECT_EQ(slot_get(ARM_RIGHT, obj::x), (static_cast<uint32_t>(p.rx) << 16) | 0x1234);
  EXPECT_EQ(slot_get(ARM_RIGHT, obj::y), (static_cast<uint32_t>(p.ry) << 16) | 0x5678);
  EXPECT_EQ(slot_get(ARM_LEFT, obj::x), (static_cast<uint32_t>(p.lx) << 16) | 0xABCD);
  EXPECT_EQ(slot_get(ARM_LEFT, obj::y), (static_cast<uint32_t>(p.ly) << 16) | 0xEF01);
  EXPECT_EQ(slot_get_signed(ARM_RIGHT, obj::x_vel), 0x11111);
  EXPECT_EQ(slot_get_signed(ARM_LEFT, obj::y_vel), -0x22222);
}

// Each frame the controller's call sets the velocities and the manager then
// moves the arms by them (they run after the controller). The glide takes
// 32 calls and stops one step short of the points: the last velocity is
// cleared in the call that computes it.
TEST_F(RallyArmsTest, ReturnGlidesInThirtyTwoCallsAndStopsOneStepShort) {
  controller(256, 168, 0x0010, M_RETURN_BEGIN).field(rally::return_frames, 0x7777);
  const Points p = expected_points(256, 168, 0x0010);
  // Right arm 64 px left of and 32 px above its point; left arm 96 px right.
  SlotBuilder(ARM_RIGHT).type(91).pos(p.rx - 64, p.ry - 32).flags(1);
  SlotBuilder(ARM_LEFT).type(92).pos(p.lx + 96, p.ly).flags(1);
  int calls_made = 0;
  while (calls_made < 40 && slot_get(CONTROLLER, rally::arms_mode) != M_HOLD) {
    run(at::act_rally_run_arms);
    if (calls_made == 0) {
      EXPECT_EQ(slot_get(CONTROLLER, rally::arms_mode), M_RETURN) << "the set-up steps the mode";
      EXPECT_EQ(slot_get_signed(ARM_RIGHT, obj::x_vel), 0x20000);
      EXPECT_EQ(slot_get_signed(ARM_RIGHT, obj::y_vel), 0x10000);
      EXPECT_EQ(slot_get_signed(ARM_LEFT, obj::x_vel), -0x30000);
    }
    for (int arm : {ARM_RIGHT, ARM_LEFT}) {
      slot_put(arm, obj::x, slot_get(arm, obj::x) + slot_get(arm, obj::x_vel));
      slot_put(arm, obj::y, slot_get(arm, obj::y) + slot_get(arm, obj::y_vel));
    }
    ++calls_made;
  }
  EXPECT_EQ(calls_made, 32);
  EXPECT_EQ(slot_get_signed(CONTROLLER, rally::return_frames), 0);
  for (int arm : {ARM_RIGHT, ARM_LEFT}) {
    EXPECT_EQ(slot_get(arm, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(arm, obj::y_vel), 0u);
  }
  EXPECT_EQ(slot_x(ARM_RIGHT), p.rx - 2);
  EXPECT_EQ(slot_y(ARM_RIGHT), p.ry - 1);
  EXPECT_EQ(slot_x(ARM_LEFT), p.lx + 3);
  EXPECT_EQ(slot_y(ARM_LEFT), p.ly);
  // The hold that follows puts them on the points.
  run(at::act_rally_run_arms);
  EXPECT_EQ(slot_x(ARM_RIGHT), p.rx);
  EXPECT_EQ(slot_x(ARM_LEFT), p.lx);
}

TEST_F(RallyArmsTest, SteerSpreadsTheDistanceOverTheFramesLeftInSixtyFourths) {
  struct Case {
    int16_t arm, target;
    uint16_t frames;
    int32_t vel;
  } cases[] = {
      {10, 110, 32, 200 * 1024},      // 100 px: 3.125 px per frame
      {110, 10, 3, -2133 * 1024},     // truncated toward zero
      {0, 0, 5, 0},
      {-300, 212, 1, -32768 * 1024},  // 512 px: the shift wraps to -512
      {0, 1024, 7, 0},                // 1024 px: the shift loses it all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.arm << " to " << c.target << " in " << c.frames);
    controller(0, 0, 0, 0).field(rally::return_frames, c.frames);
    SlotBuilder(ARM_LEFT).type(92).pos(c.arm, c.arm).vel(0x12345, 0x12345);
    cpu().a[2] = 0xFF000000u | ram::rally_arm_left;
    cpu().d[1] = static_cast<uint16_t>(c.target);
    cpu().d[2] = static_cast<uint16_t>(c.target);
    run(at::act_rally_steer_arm);
    EXPECT_EQ(slot_get_signed(ARM_LEFT, obj::x_vel), c.vel);
    EXPECT_EQ(slot_get_signed(ARM_LEFT, obj::y_vel), c.vel);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
