// The rally set piece's angle generators: idle, reset and ramp to 63, and
// the swings from the phase through the wave table.
#include "rally_fixture.h"

// The routines under test, registered in SetUp at their addresses so that calls to those addresses
// run them.
void act_rally_swing_satellite();
void act_rally_swing_limbs();

namespace {
namespace VXM_TEST_FILE {

using namespace rally_kit;

class RallySwingTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_rally_swing_satellite, act_rally_swing_satellite},
              {at::act_rally_swing_limbs, act_rally_swing_limbs}});
    put_wave(image());
    install();
  }
  // Runs the routine with the controller's slot as the current object.
  void run(uint32_t routine) {
    call_on(routine, CONTROLLER);
  }
  // The wave byte plus 0x80, taken as an unsigned byte, which works out to 37 * i mod 256:
  // lifted(0) is 0, lifted(1) is 37, lifted(192) is 192.
  static uint16_t lifted(unsigned i) { return static_cast<uint8_t>(wave_byte(i) + 0x80); }
};

// Each case runs one generator once. Step 0 leaves everything alone. Step 1 zeroes the angle and,
// in the same call, ramps it to 1 and moves to step 2. Step 2 adds 1 to the word, caps its low
// byte at 0x3F and moves to step 3 once the low byte is 0x3F: 0x0150 becomes 0x0151, capped to
// 0x013F, while 0x01FF carries to 0x0200 and stays in step 2. The limbs leave step 2 only when
// both angles are at the cap, and only then is the phase cleared.
TEST_F(RallySwingTest, RampsResetCountUpAndCapTheLowByte) {
  struct Case {
    bool limbs;
    uint16_t step, a, b;        // before (b only for the limbs)
    uint16_t step_after, a_after, b_after;
    bool phase_cleared;
  } cases[] = {
      {false, 0, 0x1234, 0, 0, 0x1234, 0, false},       // idle
      {false, 1, 0x1234, 0, 2, 0x0001, 0, false},       // reset runs on into the ramp
      {false, 2, 0x003D, 0, 2, 0x003E, 0, false},
      {false, 2, 0x003E, 0, 3, 0x003F, 0, false},       // reaches the cap
      {false, 2, 0x0150, 0, 3, 0x013F, 0, false},       // high byte kept, low byte capped
      {false, 2, 0x01FF, 0, 2, 0x0200, 0, false},       // the carry leaves a low byte of 0
      {true, 0, 0x1234, 0x4321, 0, 0x1234, 0x4321, false},
      {true, 1, 0x1234, 0x4321, 2, 0x0001, 0x0001, false},
      {true, 2, 0x003E, 0x0010, 2, 0x003F, 0x0011, false},  // one at the cap: no end yet
      {true, 2, 0x003F, 0x003E, 3, 0x003F, 0x003F, true},   // both: the ramp ends
      {true, 2, 0x0240, 0x007F, 3, 0x023F, 0x003F, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.limbs ? "limbs" : "satellite") << " step " << c.step << std::hex
                                    << " a " << c.a << " b " << c.b);
    SlotBuilder s(CONTROLLER);
    // Phase and swing angle start at 0x5555, so any write to them shows.
    s.type(300).field(rally::phase, 0x5555).field(rally::swing_angle, 0x5555);
    if (c.limbs) {
      s.field(rally::limb_step, c.step).field(rally::limb_angle_a, c.a).field(rally::limb_angle_b, c.b);
      // The other generator's step and angles get marker values that its fields are checked
      // against after the call.
      s.field(rally::satellite_step, 9).field(rally::satellite_angle, 0x7777);
    } else {
      s.field(rally::satellite_step, c.step).field(rally::satellite_angle, c.a);
      s.field(rally::limb_step, 9).field(rally::limb_angle_a, 0x7777).field(rally::limb_angle_b, 0x7777);
    }
    RamSnapshot before = ram_snapshot();
    run(c.limbs ? at::act_rally_swing_limbs : at::act_rally_swing_satellite);
    if (c.limbs) {
      EXPECT_EQ(slot_get(CONTROLLER, rally::limb_step), c.step_after);
      EXPECT_EQ(slot_get(CONTROLLER, rally::limb_angle_a), c.a_after);
      EXPECT_EQ(slot_get(CONTROLLER, rally::limb_angle_b), c.b_after);
      EXPECT_EQ(slot_get(CONTROLLER, rally::satellite_angle), 0x7777u);
    } else {
      EXPECT_EQ(slot_get(CONTROLLER, rally::satellite_step), c.step_after);
      EXPECT_EQ(slot_get(CONTROLLER, rally::satellite_angle), c.a_after);
      EXPECT_EQ(slot_get(CONTROLLER, rally::limb_angle_a), 0x7777u);
    }
    EXPECT_EQ(slot_get(CONTROLLER, rally::phase), c.phase_cleared ? 0u : 0x5555u);
    // Besides the stack, only the field block at offset 92 and the word 30 bytes past it may
    // change; any other byte that changed is listed and fails the test.
    const uint32_t fields = slot::address(CONTROLLER) + 92;
    EXPECT_EQ(ram_changes_outside(before, {{fields, fields + 9}, {fields + 30, fields + 31}, STACK_BYTES}),
              std::vector<uint32_t>{});
  }
}

// Call 1 resets and ramps to 1, and each later call adds 1, so the cap of 0x3F is reached on call
// 63. The test then writes the phase back to 9, which the last check uses to show that later calls
// in step 3 leave the phase alone.
TEST_F(RallySwingTest, ResetToCapTakesSixtyThreeCalls) {
  SlotBuilder(CONTROLLER).type(300).field(rally::limb_step, 1).field(rally::satellite_step, 1).field(rally::phase, 9);
  int satellite_done = -1, limbs_done = -1;
  for (int n = 1; n <= 70; ++n) {
    run(at::act_rally_swing_satellite);
    run(at::act_rally_swing_limbs);
    if (satellite_done < 0 && slot_get(CONTROLLER, rally::satellite_step) == 3) satellite_done = n;
    if (limbs_done < 0 && slot_get(CONTROLLER, rally::limb_step) == 3) limbs_done = n;
    if (limbs_done == n) {
      EXPECT_EQ(slot_get(CONTROLLER, rally::phase), 0u);
      ram_w16(slot::address(CONTROLLER) + rally::phase.offset, 9);  // the controller's phase moves on
    }
  }
  EXPECT_EQ(satellite_done, 63);
  EXPECT_EQ(limbs_done, 63);
  EXPECT_EQ(slot_get(CONTROLLER, rally::phase), 9u) << "cleared once only";
}

// The satellite's index is the swing angle inverted, doubled and cut to a byte, and its angle is
// lifted >> 3 plus 48. For angle 0: ~0 * 2 = 0x1FFFE, so the index is 254. The limbs index the
// wave by the phase's low byte. Angle a is u >> 1, and b is (256 - u) cut to a byte, then halved.
// For phase 0x0080 the limbs read index 0xC0, u is 192, a is 96 and b is 32.
TEST_F(RallySwingTest, SwingsFollowThePhaseThroughTheWave) {
  for (uint16_t phase : {0x0000, 0x0001, 0x007F, 0x0080, 0x00FF, 0xABCD}) {
    SCOPED_TRACE(phase);
    // The satellite reads the copy; the limbs the phase itself.
    SlotBuilder(CONTROLLER).type(300).field(rally::satellite_step, 3).field(rally::limb_step, 7)
        .field(rally::swing_angle, phase).field(rally::phase, static_cast<uint16_t>(phase + 0x40));
    run(at::act_rally_swing_satellite);
    run(at::act_rally_swing_limbs);
    const unsigned sat_index = (static_cast<uint16_t>(~phase) * 2u) & 0xFF;
    EXPECT_EQ(slot_get(CONTROLLER, rally::satellite_angle), (lifted(sat_index) >> 3) + 48u);
    const uint16_t u = lifted((phase + 0x40) & 0xFF);
    EXPECT_EQ(slot_get(CONTROLLER, rally::limb_angle_a), u >> 1u);
    EXPECT_EQ(slot_get(CONTROLLER, rally::limb_angle_b), ((256u - u) & 0xFF) >> 1);
    EXPECT_EQ(slot_get(CONTROLLER, rally::satellite_step), 3u) << "stays in the swing";
    EXPECT_EQ(slot_get(CONTROLLER, rally::limb_step), 7u);
  }
  // Phase 0: the satellite at index 254, the limbs at 0, whose wave byte
  // lifted is 0: both limbs at 0.
  SlotBuilder(CONTROLLER).type(300).field(rally::satellite_step, 3).field(rally::limb_step, 3);
  run(at::act_rally_swing_satellite);
  run(at::act_rally_swing_limbs);
  EXPECT_EQ(slot_get(CONTROLLER, rally::satellite_angle), (lifted(254) >> 3) + 48u);
  // With u at 0, 256 - u wraps to a low byte of 0, so b is 0 and not 128.
  EXPECT_EQ(lifted(0), 0u);
  EXPECT_EQ(slot_get(CONTROLLER, rally::limb_angle_a), 0u);
  EXPECT_EQ(slot_get(CONTROLLER, rally::limb_angle_b), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
