// The gate holding the player back and rising, the impact mark's spawn and
// twelve frames of following, and the four end states with the counts that
// end them.
#include <algorithm>

#include "setpiece_parts_fixture.h"

namespace setpiece_test {
namespace {
namespace VXM_TEST_FILE {

// Runs the gate, impact-mark and end-state routines one frame at a time, through their dispatchers
// or entry points, and checks slot fields, RAM and the recorded service calls. SetUp writes the
// gate's four-entry and the mark's two-entry state tables before prepare, so run_handler on a
// dispatcher reaches the routine for the slot's state. The end-sequence test drives launch, fall,
// whiteout and finish in that order on one set piece. Each stage leaves the state and the substate
// count that the next stage runs on.
constexpr int GATE = setpiece::GATE_SLOT;
constexpr uint32_t GATE_HOLD = at::setpiece_gate_hold, GATE_RISE = at::setpiece_gate_rise,
                   GATE_IDLE = at::setpiece_gate_idle;

class GateEndTest : public SetpieceTest {
 protected:
  void SetUp() override {
    SetpieceTest::SetUp();
    // In table order, gate states 0-3 are set-up, hold, rise and idle. The rise test enters at 2
    // and expects 3 when it is done.
    image().state_table(rom::SETPIECE_GATE_STATES, {at::setpiece_gate_setup, GATE_HOLD, GATE_RISE, GATE_IDLE});
    image().state_table(rom::SETPIECE_IMPACT_STATES, {at::setpiece_impact_spawn, at::setpiece_impact_follow});
    prepare({at::setpiece_impact_spawn});
  }
};

// The hold pushes a player left of the gate's x + 16 back to 7896 and zeroes its x speed. At 7896
// or beyond, both the position and the 1.5 speed stay.
TEST_F(GateEndTest, GateKeepsThePlayer16PixelsPastIt) {
  struct Case {
    int16_t player_x, player_after;
    bool stopped;
  } cases[] = {{7890, 7896, true}, {7895, 7896, true}, {7896, 7896, false}, {8000, 8000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_x);
    SlotBuilder(GATE).type(214).state(1).pos(7880, 448);
    SlotBuilder(slot::PLAYER).field(obj::x, static_cast<uint32_t>(c.player_x) << 16).x_vel(0x00018000);
    run_handler(at::setpiece_gate_dispatch, GATE);
    EXPECT_EQ(slot_x(slot::PLAYER), c.player_after);
    EXPECT_EQ(ram32(ram::player_x_vel), c.stopped ? 0u : 0x00018000u);
  }
}

// Starting from substate 17, the rise lifts the gate 4 pixels a frame for 16 frames, from 448 to
// 384. It writes the camera and player limits on each of the first 17 frames, and the 17th frame
// moves it to state 3, after which nothing is written. Flags go from 0x03 to 0x01.
TEST_F(GateEndTest, GateRisesSixteenTimesThenIdles) {
  SlotBuilder(GATE).type(214).state(2).substate(17).pos(7880, 448).field(obj::flags, 0x03);
  for (int f = 1; f <= 18; ++f) {
    // The limits are zeroed before each frame, so only that frame's write shows.
    ram_w16(ram::camera_limits, 0);
    ram_w16(ram::player_limits, 0);
    run_handler(at::setpiece_gate_dispatch, GATE, 1, ManagerRegs{.move = false});
    const bool rising = f <= 17;
    EXPECT_EQ(ram16(ram::camera_limits), rising ? 0x1010u : 0u) << f;
    EXPECT_EQ(ram16(ram::player_limits), rising ? 0x1000u : 0u) << f;
    EXPECT_EQ(slot_y(GATE), 448 - 4 * std::min(f, 16)) << f;
    EXPECT_EQ(slot_get(GATE, obj::state), f < 17 ? 2u : 3u) << f;
  }
  EXPECT_EQ(slot_get(GATE, obj::flags), 0x01u);
}

// The spawn clears the mark's slot before filling it, which is why the 0x5555 timer reads 0, and
// places it at D5 and 16 above D6, giving 500, 284. Each following frame puts it 64 right of the
// player, so 101 gives 165, zeroes the same-way shift and counts the substate down from 12. The
// 12th frame frees the slot.
TEST_F(GateEndTest, ImpactMarkIsBuiltThenFollowsThePlayerFor12Frames) {
  constexpr int MARK = setpiece::IMPACT_SLOT;
  SlotBuilder(MARK).type(216).state(0).field(obj::timer, 0x5555);
  cpu().d[5] = 500;
  cpu().d[6] = 300;
  run_handler(at::setpiece_impact_dispatch, MARK);
  EXPECT_EQ(services().cleared_slots, std::vector<uint32_t>{slot::address(MARK)});
  EXPECT_EQ(slot_get(MARK, obj::type), 216u);
  EXPECT_EQ(slot_get(MARK, obj::state), 1u);
  EXPECT_EQ(slot_x(MARK), 500);
  EXPECT_EQ(slot_y(MARK), 284);
  EXPECT_EQ(slot_get(MARK, obj::substate), 12u);
  EXPECT_EQ(slot_get(MARK, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(MARK, obj::anim_script), rom::SETPIECE_IMPACT_ANIM);
  EXPECT_EQ(slot_get(MARK, obj::timer), 0u);  // built on a cleared slot
  for (int f = 1; f <= 12; ++f) {
    SlotBuilder(slot::PLAYER).field(obj::x, static_cast<uint32_t>(100 + f) << 16);
    ram_w16(ram::setpiece_same_way_shift, 0xFFF6);
    run_handler(at::setpiece_impact_dispatch, MARK);
    EXPECT_EQ(ram16(ram::setpiece_same_way_shift), 0u) << f;
    if (f < 12) {
      EXPECT_EQ(slot_x(MARK), 164 + f) << f;
      EXPECT_EQ(slot_get(MARK, obj::substate), 12u - f) << f;
    }
  }
  EXPECT_EQ(slot_get(MARK, obj::type), 0u);
}

// State 0 goes to the table's first target and state 1 to the second, and only that one target is
// called.
TEST_F(GateEndTest, StateDispatcherHandsEveryStateToItsTableTarget) {
  constexpr uint32_t FIRST = 0x030000, SECOND = 0x030100;
  image().state_table(rom::STATE_TABLE_2C2CC, {FIRST, SECOND});
  stub(FIRST);
  stub(SECOND);
  install();
  for (uint16_t state : {1, 0}) {
    clear_calls();
    SlotBuilder(40).type(99).state(state);
    run_handler(at::actor_state_dispatch_2c2be, 40);
    EXPECT_EQ(call_addresses(), std::vector<uint32_t>{state ? SECOND : FIRST});
  }
}

// The end states from the rival's launch to the freed slot, frame by frame.
TEST_F(GateEndTest, EndSequenceLaunchFallWhiteoutAndFinish) {
  // Slot lists: five and fifteen slots for the launch, the four wrapping
  // parts, then 37 cast slots.
  std::vector<uint32_t> launch_a, launch_b, wrap, cast;
  for (int i = 0; i < 5; ++i) launch_a.push_back(slot::address(5 + i));
  for (int i = 0; i < 15; ++i) launch_b.push_back(slot::address(10 + i));
  for (int i = 0; i < 4; ++i) wrap.push_back(slot::address(25 + i));
  // Slots 3-29 and 33-40 make 35 entries. Slots 10 and 11 then follow again through the shared
  // words, so the finish clears them twice.
  for (int i = 0; i < 35; ++i) cast.push_back(slot::address(i < 27 ? 3 + i : 33 + i - 27));
  // The cast list's last two entries are the first two of the second launch
  // list: the lists share those words.
  cast.push_back(launch_b[0]);
  cast.push_back(launch_b[1]);
  for (size_t i = 0; i < cast.size(); ++i) image().lng(rom::STEPGROUP_A_MEMBERS + 4 * i, 0xFF000000u | cast[i]);
  for (size_t i = 0; i < launch_a.size(); ++i) image().lng(rom::SETPIECE_LAUNCH_CLEAR_A + 4 * i, launch_a[i]);
  for (size_t i = 0; i < launch_b.size(); ++i) image().lng(rom::SETPIECE_LAUNCH_CLEAR_B + 4 * i, launch_b[i]);
  for (size_t i = 0; i < wrap.size(); ++i) image().lng(rom::SETPIECE_WRAP_PART_SLOTS + 4 * i, wrap[i]);
  // Colours 0-63 start at 0x0123 and colour 64 at 0x0456, which shows the whiteout's reach:
  // colours 0 and 16-63 turn 0x0EEE, while 1-15 and 64 stay.
  for (uint32_t colour = 0; colour < 64; ++colour) ram_w16(ram::palette_target + 2 * colour, 0x0123);
  ram_w16(ram::palette_target + 2 * 64, 0x0456);
  SlotBuilder(setpiece::RIVAL_SLOT).type(213).frame(5).field(obj::facing, 1);
  ram_w16(ram::player_special_flag, 1);
  set_piece(17);

  // Launch.
  call(at::setpiece_end_launch_rival);
  // The launch clears each list from its last slot back, the five before the fifteen, and spawns
  // into set-piece slot 4. It throws the rival at x speed -2.0 and y speed -5.0, with frame 386,
  // facing 0 and flags 0x01.
  std::vector<uint32_t> expect(launch_a.rbegin(), launch_a.rend());
  expect.insert(expect.end(), launch_b.rbegin(), launch_b.rend());
  EXPECT_EQ(services().cleared_slots, expect);
  EXPECT_EQ(spawns, std::vector<uint32_t>{ram::set_piece_slot_4});
  EXPECT_EQ(get(obj::state), 18u);
  EXPECT_EQ(get(obj::substate), 80u);
  EXPECT_EQ(slot_get(setpiece::RIVAL_SLOT, obj::flags), 0x01u);
  EXPECT_EQ(slot_get(setpiece::RIVAL_SLOT, obj::x_vel), 0xFFFE0000u);
  EXPECT_EQ(slot_get(setpiece::RIVAL_SLOT, obj::y_vel), 0xFFFB0000u);
  EXPECT_EQ(slot_get(setpiece::RIVAL_SLOT, obj::frame), 386u);
  EXPECT_EQ(slot_get(setpiece::RIVAL_SLOT, obj::facing), 0u);

  // Fall: 80 frames, the 80th ends it.
  services().cleared_slots.clear();
  // Each fall frame adds 0.25 to the rival's y speed. The 80th frame clears the wrapping parts
  // last-first, makes a second spawn, sets the rival's flags to 0x03 and moves to state 19.
  for (int f = 1; f <= 80; ++f) {
    cpu().a[1] = 0xFF000000u | ram::general_pool;
    call(at::setpiece_end_rival_fall);
    if (f < 80) {
      ASSERT_EQ(get(obj::state), 18u) << f;
      ASSERT_TRUE(services().cleared_slots.empty()) << f;
    }
  }
  EXPECT_EQ(slot_get(setpiece::RIVAL_SLOT, obj::y_vel), 0x000F0000u);  // -5.0 + 80 x 0.25
  EXPECT_EQ(services().cleared_slots, std::vector<uint32_t>(wrap.rbegin(), wrap.rend()));
  EXPECT_EQ(spawns.size(), 2u);
  EXPECT_EQ(get(obj::state), 19u);
  EXPECT_EQ(slot_get(setpiece::RIVAL_SLOT, obj::flags), 0x03u);

  // Whiteout.
  cpu().a[1] = 0xFF000000u | ram::general_pool;
  call(at::setpiece_end_whiteout);
  for (uint32_t colour = 0; colour < 65; ++colour) {
    const uint16_t want = colour == 64 ? 0x0456 : (colour == 0 || colour >= 16) ? 0x0EEE : 0x0123;
    EXPECT_EQ(ram16(ram::palette_target + 2 * colour), want) << colour;
  }
  // The whiteout starts exactly one palette script, with the whiteout script in A1. It must leave
  // A1 back on the general pool and set state 20 with a substate of 48.
  ASSERT_EQ(calls_to(at::pal_start_script), 1);
  for (const StubCall& s : calls())
    if (s.address == at::pal_start_script) {
      EXPECT_EQ(s.cpu.a[1], rom::SETPIECE_WHITEOUT_SCRIPT);
    }
  EXPECT_EQ(cpu().a[1], 0xFF000000u | ram::general_pool);
  EXPECT_EQ(get(obj::state), 20u);
  EXPECT_EQ(get(obj::substate), 48u);

  // Finish: the 48th frame removes the cast, moves the player on, awards the
  // points and frees the slot.
  services().cleared_slots.clear();
  SlotBuilder(slot::PLAYER).state(30);
  // Until frame 48 the player's state stays 30. The 48th frame clears the cast last-first and then
  // the general-pool slot, sets the player to state 36 with priority 0xFF, clears the special
  // flag, awards 212 and zeroes the type.
  for (int f = 1; f <= 48; ++f) {
    cpu().a[1] = 0xFF000000u | ram::general_pool;
    call(at::setpiece_end_finish);
    if (f < 48) {
      ASSERT_EQ(ram16(ram::player_state), 30u) << f;
    }
  }
  std::vector<uint32_t> freed(cast.rbegin(), cast.rend());
  freed.push_back(ram::general_pool);
  EXPECT_EQ(services().cleared_slots, freed);
  EXPECT_EQ(ram16(ram::player_state), 36u);
  EXPECT_EQ(ram8(ram::player_priority), 0xFFu);
  EXPECT_EQ(ram16(ram::player_special_flag), 0u);
  EXPECT_EQ(services().awards, std::vector<uint16_t>{212});
  EXPECT_EQ(get(obj::type), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace setpiece_test
