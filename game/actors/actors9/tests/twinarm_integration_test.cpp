// The twin-arm entity under the real object manager: an object of the body's
// type builds the entity, the camera is locked, the anchor rises, phases A to
// D run, and the scripted player's last hit sends it through the destroyed
// sequence. The tips sit on their bases (no segment offsets) 4 pixels either
// side of the anchor, so the closing swing meets on its first frame. The
// frames checked follow from the handler's rules: set-up and lock in frame 1,
// the camera reports settled before frame 3, the rise ends when the anchor's
// pixel reaches its goal, then the timers of each step.
#include <map>
#include <tuple>

#include "twinarm_fixture.h"

using namespace twin_test;

namespace {
namespace VXM_TEST_FILE {

constexpr int CREATOR = 2;
constexpr uint32_t HANDLER_BASE = 0x030000;
constexpr int16_t START_DY = 300;  // the anchor starts 300 pixels below the camera's top

class TwinArmIntegrationTest : public TwinArmTest {
 protected:
  void SetUp() override {
    TwinArmTest::SetUp();
    routines({{at::obj_run_all, obj_run_all}, {at::obj_dispatch_type, obj_dispatch_type},
              {at::obj_clear_slot_a1, obj_clear_slot_a1}});
    // Parts and effects have handlers of their own that do nothing here.
    for (uint16_t type : {87, 85}) {
      rom_w32(rom::object_type_table + 4u * type, HANDLER_BASE + 16u * type);
      stub(HANDLER_BASE + 16u * type);
    }
    rom_w32(rom::object_type_table + 4u * 90, at::twinarm_body_update);
    rom_w16(rom::OBJECT_MAPPING_TABLE, 2);
    rom_w16(rom::OBJECT_MAPPING_TABLE + 2, 0);
    rom_w32(rom::OBJECT_MAPPING_TABLE + 4, 0);
    rom_w32(rom::OBJECT_MAPPING_TABLE + 8, 0x00000001);
    rom_w16(rom::twinarm_setup_table + 2, static_cast<uint16_t>(START_DY));
    no_segment_offsets();
    rom_w16(rom::twinarm_base_table + 8, 4);
    rom_w16(rom::twinarm_base_table + 24, static_cast<uint16_t>(-4));
    install();
    ram_w16(ram::screen_origin, static_cast<uint16_t>(-128));
    ram_w16(ram::screen_origin + 4, static_cast<uint16_t>(-128));
    ram_w32(ram::camera_x, fx(1000));
    ram_w32(ram::camera_y, fx(0));
  }
};

TEST_F(TwinArmIntegrationTest, BuiltLockedRisenPhasesAToDThenDestroyed) {
  SlotBuilder(CREATOR).type(90);
  SlotBuilder(slot::PLAYER).pos(1100, 200);
  for (int i = 0; i < 5; ++i) SlotBuilder(slot::EFFECT_POOL_FIRST + i).type(85);

  // The rise, from the rule: each frame y_vel = (goal - anchor_y) asr 3, the
  // check on the pixels before the move, then the move.
  const int32_t goal = static_cast<int32_t>(fx(128));
  int32_t a = static_cast<int32_t>(fx(START_DY));
  int rise_frames = 1;
  while ((goal >> 16) < (a >> 16)) {
    a += (goal - a) >> 3;
    ++rise_frames;
  }
  const int R = 3 + rise_frames;  // the frame the rise ends (phase A starts in frame 4)

  std::vector<std::tuple<int, int, int>> changes;  // frame, state, substate
  int state = -1, sub = -1, defeat_frame = 0, spin1_start = 0, spin2_start = 0;
  bool phase_d_seen = false;
  int32_t spin1_angle = 0, spin2_angle = 0;
  std::map<int, uint16_t> mode_at;
  for (int f = 1; f <= 1400; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    if (f == 3) {  // the camera has reached its lock position
      ram_w16(ram::pan_state_x, 2);
      ram_w16(ram::pan_state_y, 2);
    }
    if (state == STATE_D) phase_d_seen = true;
    if (defeat_frame == 0 && phase_d_seen && state == 4) {  // phase D over: the player's last hit
      defeat_frame = f;
      put16(BODY, obj::hp, 0xFFFF);
    }
    call(at::obj_run_all);
    mode_at[f] = ram16(ram::camera_mode);
    const int s2 = ram16(field(BODY, obj::state)), b2 = ram16(field(BODY, obj::substate));
    if (s2 != state || b2 != sub) {
      changes.push_back({f, s2, b2});
      if (s2 == STATE_C && b2 == 2) {
        spin1_start = f;
        spin1_angle = get32(TOP1, twinarm_arm::arm_angle);
      }
      if (s2 == STATE_C && b2 == 6) {
        spin2_start = f;
        spin2_angle = get32(TOP2, twinarm_arm::arm_angle);
      }
    }
    state = s2;
    sub = b2;
    if (state == STATE_DESTROYED && sub == 5) break;
  }
  ASSERT_GT(defeat_frame, 0);
  // The spins end on the first frame their angle reaches 128 (arm 1, going
  // up 3.5 a frame) or 0 (arm 2, going down) after the start frame.
  int spin1 = 1, spin2 = 1;
  for (int32_t x = spin1_angle + 0x38000; (x >> 16) < 128; x += 0x38000) ++spin1;
  for (int32_t x = spin2_angle - 0x38000; (x >> 16) > 0; x -= 0x38000) ++spin2;
  const int C1 = R + 123 + 253 + 1;       // phase C's first frame
  const int S1 = C1 + 41;                  // arm 1 starts spinning
  const int S2 = S1 + spin1 + 61 + 21;     // arm 2 starts spinning
  const int D = S2 + spin2 + 32;           // phase D's first frame
  const int X = D + 431;                   // the hit comes in the frame after phase D
  const std::vector<std::tuple<int, int, int>> expected = {
      {1, 2, 0},                 // set-up, camera lock in the same pass
      {3, 3, 0},                 // settled
      {R, 3, 1},                 // risen
      {R + 1, 3, 2},             // the arms open
      {R + 65, 3, 3},            // 65 frames of opening
      {R + 66, 3, 5},            // armed, swung, met
      {R + 122, 4, 0},           // 56 frames of rebound
      {R + 123, 4, 1},           // phase B
      {R + 171, 4, 2}, {R + 222, 4, 3}, {R + 273, 4, 4}, {R + 324, 4, 5}, {R + 375, 4, 6},
      {R + 376, 5, 0},           // phase C
      {C1, 5, 1}, {S1, 5, 2}, {S1 + spin1, 5, 3}, {S1 + spin1 + 1, 5, 4}, {S1 + spin1 + 61, 5, 5},
      {S2, 5, 6}, {S2 + spin2, 5, 7}, {D - 1, 6, 0},
      {D, 6, 1}, {D + 100, 6, 2}, {D + 161, 6, 3}, {D + 182, 6, 4}, {D + 224, 6, 5}, {D + 255, 6, 6},
      {D + 305, 6, 7}, {D + 336, 6, 8}, {D + 357, 6, 9}, {D + 399, 6, 10}, {D + 430, 4, 0},
      {X, 8, 1},                 // destroyed: points, swing
      {X + 30, 8, 2}, {X + 31, 8, 3}, {X + 55, 8, 4}, {X + 64, 8, 5},
  };
  EXPECT_EQ(defeat_frame, X);
  EXPECT_EQ(spin1_start, S1);
  EXPECT_EQ(spin2_start, S2);
  EXPECT_EQ(changes, expected);
  EXPECT_EQ(mode_at[2], 3);
  EXPECT_EQ(mode_at[3], 0);
  EXPECT_EQ(ram16(ram::player_limits), 1000);
  EXPECT_EQ(ram16(ram::player_limits + 2), 1320);
  EXPECT_EQ(ram16(slot_at(CREATOR) + obj::type), 0);
  // The end: points once, palette lines 2 and 3 restored, the pool freed.
  EXPECT_EQ(services().awards.size(), 1u);
  EXPECT_EQ(calls_to(at::pal_load_line), 2);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(slot_get(slot::EFFECT_POOL_FIRST + i, obj::type), 0u) << i;
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0275, 0x0272}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
