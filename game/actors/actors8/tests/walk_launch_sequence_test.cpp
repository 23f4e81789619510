// The walk-and-launch sequence: the scene its set-up builds, the two hook
// sites, and its state machine with the timers' boundary frames and the
// player and prop positions that move it on.
#include "sequence_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using S = std::vector<uint16_t>;
// Slot numbers the set-up fills. PROP_A is the prop that walks in, jumps and lands; the
// position-waiting states 6 and 12 read its x and y.
constexpr int CONTROLLER = 3, PROP_HIGH = 4, PROP_B = 5, PROP_A = 35;

// The base runs the controller of type 267 from slot 3; state() and timer() below read that
// controller's state and timer after a run.
class WalkLaunchTest : public ControllerTest<CONTROLLER, 267> {
 protected:
  // A fresh controller in the state.
  void run_state(uint16_t state, int16_t timer) {
    // Rebuilding the slot before each run means velocities, animation fields or a state left by
    // the previous case cannot leak into the next one.
    SlotBuilder{CONTROLLER};
    run_controller(at::seq267_dispatch, state, timer);
  }
};

// Every slot and scroll value is poisoned first, so the expectations prove the set-up writes them
// rather than finding zeroed RAM.
TEST_F(WalkLaunchTest, SetUpBuildsTheSceneAndHandsThePlayerBack) {
  for (int n : {CONTROLLER, PROP_HIGH, PROP_B, PROP_A}) SlotBuilder(n).type(99).hp(7).field(obj::anim_script, 0x1234);
  for (uint32_t a : {ram::camera_x, ram::camera_y, ram::camera_x_step, ram::camera_y_step, ram::plane_b_x,
                     ram::plane_b_y, ram::plane_b_x_step, ram::plane_b_y_step})
    ram_w32(a, 0x12345678);
  // A non-zero step shows that the set-up resets scroll_mode_step to 0 when it selects scroll mode
  // 6.
  ram_w16(ram::scroll_mode_step, 3);
  // A marker in A0 checks that the set-up restores A0 around the decoder call.
  cpu().a[0] = 0x00ABCDEF;
  call(at::seq267_setup);

  // Expected contents of each slot. x and y are pixels, and 0xFFD0 and 0xFFD8 are -48 and -40. A
  // PROP_HIGH x_vel of 0x8000 is half a pixel per frame.
  struct Prop {
    int slot;
    uint16_t type, state, x, y, facing, flags, frame;
    uint32_t x_vel;
  } props[] = {
      {CONTROLLER, 267, 1, 0, 0, 0, 0, 0, 0},
      {PROP_HIGH, 213, 0, 144, 58, 1, 0x03, 227, 0x8000},
      {PROP_B, 213, 0, 0xFFD0, 188, 0, 0x01, 404, 0},
      {PROP_A, 213, 0, 0xFFD8, 156, 0, 0x01, 406, 0},
  };
  for (const Prop& p : props) {
    SCOPED_TRACE(p.slot);
    EXPECT_EQ(slot_get(p.slot, obj::type), p.type);
    EXPECT_EQ(slot_get(p.slot, obj::state), p.state);
    // A pixel goes into the high word of the 16.16 position. For example, PROP_A's 0xFFD8 becomes
    // 0xFFD80000, which is -40.0.
    EXPECT_EQ(slot_get(p.slot, obj::x), uint32_t{p.x} << 16);
    EXPECT_EQ(slot_get(p.slot, obj::y), uint32_t{p.y} << 16);
    EXPECT_EQ(slot_get(p.slot, obj::facing), p.facing);
    EXPECT_EQ(slot_get(p.slot, obj::flags), p.flags);
    EXPECT_EQ(slot_get(p.slot, obj::frame), p.frame);
    EXPECT_EQ(slot_get(p.slot, obj::x_vel), p.x_vel);
    EXPECT_EQ(slot_get(p.slot, obj::hp), 0u) << "cleared first";
    EXPECT_EQ(slot_get(p.slot, obj::anim_script), 0u);
  }
  for (uint32_t a : {ram::camera_x, ram::camera_y, ram::camera_x_step, ram::camera_y_step, ram::plane_b_x,
                     ram::plane_b_y, ram::plane_b_x_step, ram::plane_b_y_step})
    EXPECT_EQ(ram32(a), 0u) << std::hex << a;
  // Exactly one decoder call, which unpacks the plane art through the work buffer.
  EXPECT_EQ(decodes, (std::vector<DecodeCall>{{at::decomp_to_vram, 0xC000, rom::SEQ267_PLANE_ART, ram::work_buffer}}));
  EXPECT_EQ(cpu().a[0], 0x00ABCDEFu) << "kept around the decoder";
  EXPECT_EQ(ram16(ram::player_state), 18u);
  EXPECT_EQ(ram16(ram::scroll_mode), 6u);
  EXPECT_EQ(ram16(ram::scroll_mode_step), 0u);
  // Checking the stack pointer after the call shows that whatever the set-up pushes around the
  // decoder is popped again.
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
}

// A hook that answers non-zero ends the build at its site as the RTS would;
// the set-up goes on with its own steps either way.
TEST_F(WalkLaunchTest, HookSitesStopTheBuildOnlyWhenHandled) {
  // handled is the hook address that answers non-zero, with 0 meaning none. sites are the hooks
  // reached. The rest is what PROP_B and PROP_A hold afterwards. PROP_B's type is 213 in every
  // case, so it is written before the first site. In the third case PROP_A has type 213 but y and
  // frame 0, so its slot is cleared and typed before the second site.
  struct Case {
    uint32_t handled;
    std::vector<uint32_t> sites;
    uint16_t b_y, b_frame, a_type, a_y, a_frame;
  } cases[] = {
      {0, {0x02ED8A, 0x02EDB2}, 188, 404, 213, 156, 406},
      {0x02ED8A, {0x02ED8A}, 0, 0, 77, 9, 5},
      {0x02EDB2, {0x02ED8A, 0x02EDB2}, 188, 404, 213, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handled);
    clear_hooks();
    // Only the handled address gets 1; every other site answers 0 and the build goes on past it.
    record_hooks([&c](uint32_t address) { return address == c.handled ? 1 : 0; });
    // Pre-built values, 77, 9 and 5, show whether the set-up reached PROP_A. They survive only
    // when the first site stops the build.
    SlotBuilder(PROP_A).type(77).y(9).frame(5);
    // A non-zero camera_x that ends at 0 shows that the set-up's own steps ran after the stopped
    // build.
    ram_w32(ram::camera_x, 1);
    call(at::seq267_setup);
    EXPECT_EQ(hook_sites(), c.sites);
    EXPECT_EQ(slot_get(PROP_B, obj::type), 213u);
    EXPECT_EQ(slot_y(PROP_B), c.b_y);
    EXPECT_EQ(slot_get(PROP_B, obj::frame), c.b_frame);
    // Flags bit 0 is set only when PROP_B was positioned, which b_y marks as non-zero.
    EXPECT_EQ(slot_get(PROP_B, obj::flags), c.b_y ? 1u : 0u);
    EXPECT_EQ(slot_get(PROP_A, obj::type), c.a_type);
    EXPECT_EQ(slot_y(PROP_A), c.a_y);
    EXPECT_EQ(slot_get(PROP_A, obj::frame), c.a_frame);
    EXPECT_EQ(ram32(ram::camera_x), 0u) << "the set-up went on";
    EXPECT_EQ(ram16(ram::player_state), 18u);
  }
}

// Each state with the inputs that decide it: the state and timer it leaves
// and the sounds it asks for. The player's x pixel, its y pixel and y
// velocity, and the jumping prop's x and y decide the states that wait on
// positions; the frame counter the steps' sound.
TEST_F(WalkLaunchTest, StateMachine) {
  // Per-state inputs and results. Traced from the cases: walk moves on once x + 2 reaches 208, and
  // x is signed, so -20 keeps walking. The props wait for PROP_A's signed x to reach 136, and the
  // fall for its signed y to reach 190. Timed states move on only once the timer drops below 0, so
  // timer 1 costs one more frame. In rise, y_vel + 0x6000 must have pixel word 0: -0x6001 gives
  // 0xFFFF and stays, 0xA000 gives 1 and stays. The step sound comes on counters 0 and 16 but not
  // on 1 or 17.
  struct Case {
    const char* name;
    uint16_t state;
    int16_t timer, player_x, player_y;
    int32_t player_y_vel;
    int16_t prop_x, prop_y;
    uint16_t counter;
    uint16_t next;
    int16_t next_timer;
    S sounds;
  } cases[] = {
      {"take the player", 1, 5, 0, 0, 0, 0, 0, 1, 2, 5, {}},
      {"walk on", 2, 5, 100, 0, 0, 0, 0, 1, 2, 5, {}},
      {"walk: 206 + 2 reaches 208", 2, 5, 206, 0, 0, 0, 0, 1, 3, 5, {}},
      {"walk from beyond 208", 2, 5, 300, 0, 0, 0, 0, 1, 3, 5, {}},
      {"walk from the far left", 2, 5, -20, 0, 0, 0, 0, 1, 2, 5, {}},
      {"pose", 3, 5, 0, 0, 0, 0, 0, 1, 4, 48, {}},
      {"wait: 1 becomes 0", 4, 1, 0, 0, 0, 0, 0, 1, 4, 0, {}},
      {"wait: 0 becomes negative", 4, 0, 0, 0, 0, 0, 0, 1, 5, -1, {}},
      {"props start", 5, 5, 0, 0, 0, 0, 0, 1, 6, 5, {}},
      {"props short of 136, step sound", 6, 5, 0, 0, 0, 135, 0, 16, 6, 5, {0x0264}},
      {"props far left on a sound frame", 6, 5, 0, 0, 0, -40, 0, 0, 6, 5, {0x0264}},
      {"props arrive", 6, 5, 0, 0, 0, 136, 0, 17, 7, 5, {}},
      {"turn the player", 7, 5, 0, 0, 0, 0, 0, 1, 8, 16, {}},
      {"pose b waits", 8, 3, 0, 0, 0, 0, 0, 1, 8, 2, {}},
      {"pose b", 8, 0, 0, 0, 0, 0, 0, 1, 9, 32, {0x025D}},
      {"pose c", 9, 0, 0, 0, 0, 0, 0, 1, 10, 64, {}},
      {"prop turns", 10, 0, 0, 0, 0, 0, 0, 1, 11, 16, {}},
      {"prop jump waits", 11, 2, 0, 0, 0, 0, 0, 1, 11, 1, {}},
      {"prop jumps", 11, 0, 0, 0, 0, 0, 0, 1, 12, -1, {0x0208}},
      {"prop above 190 falls on", 12, 5, 0, 0, 0, 0, 189, 1, 12, 5, {}},
      {"prop high above the screen falls on", 12, 5, 0, 0, 0, 0, -300, 1, 12, 5, {}},
      {"prop lands at 190", 12, 5, 0, 0, 0, 0, 190, 1, 13, 16, {}},
      {"prop lands below 190", 12, 5, 0, 0, 0, 0, 230, 1, 13, 16, {}},
      {"prop faces right", 13, 0, 0, 0, 0, 0, 0, 1, 14, 32, {}},
      {"player jumps", 14, 0, 0, 0, 0, 0, 0, 1, 15, 48, {0x0208}},
      {"rise: -1 pixel word stays", 15, 5, 0, 0, -0x6001, 0, 0, 1, 15, 5, {}},
      {"rise: reaches 0", 15, 5, 0, 0, -0x6000, 0, 0, 1, 16, 5, {}},
      {"rise: just below 1.0", 15, 5, 0, 0, 0x9FFF, 0, 0, 1, 16, 5, {}},
      {"rise: 1.0 is past", 15, 5, 0, 0, 0xA000, 0, 0, 1, 15, 5, {}},
      {"drop above 130", 16, 5, 0, 129, 0, 0, 0, 1, 16, 5, {}},
      {"drop lands at 130", 16, 5, 0, 130, 0, 0, 0, 1, 17, 48, {}},
      {"launch waits", 17, 1, 0, 0, 0, 0, 0, 1, 17, 0, {}},
      {"launch", 17, 0, 0, 0, 0, 0, 0, 1, 18, 48, {0x0269}},
      {"trail waits", 18, 1, 0, 0, 0, 0, 0, 1, 18, 0, {}},
      {"trail ends the stage", 18, 0, 0, 0, 0, 0, 0, 1, 19, -1, {0x06E0}},
      {"idle", 19, 7, 0, 0, 0, 0, 0, 1, 19, 7, {}},
  };
  // Sounds and stage_end_status are reset for each case, so the trail case's 0x06E0 and each sound
  // list belong to that case alone.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().sounds.clear();
    ram_w16(ram::stage_end_status, 0);
    // The player and PROP_A are rebuilt every case because the states that wait on positions read
    // them directly.
    SlotBuilder(0).pos(c.player_x, c.player_y).y_vel(c.player_y_vel);
    SlotBuilder(PROP_A).type(213).pos(c.prop_x, c.prop_y);
    frame(c.counter);
    run_state(c.state, c.timer);
    EXPECT_EQ(state(), c.next);
    EXPECT_EQ(timer(), c.next_timer);
    EXPECT_EQ(services().sounds, c.sounds);
  }
}

// The drop: x_vel is cleared only left of 128, both velocities and the
// player's visibility at the landing line.
TEST_F(WalkLaunchTest, DropStopsTheSidewaysMoveLeftOf128AndLandsAt130) {
  // Traced: x_vel is cleared for signed x below 128, so 128 keeps -2.0 while 127 and -3 clear it.
  // y_vel gains 0x6000 per frame, turning 0x10000 into 0x16000. At y 130 or more both velocities
  // are zeroed and the player is hidden.
  struct Case {
    int16_t x, y;
    uint32_t x_vel, y_vel;
    uint8_t hidden;
  } cases[] = {
      {128, 100, 0xFFFE0000, 0x16000, 0}, {127, 100, 0, 0x16000, 0}, {-3, 100, 0, 0x16000, 0},
      {200, 130, 0, 0, 1},                {90, 131, 0, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    // The player enters with x_vel -2.0 and y_vel 1.0 pixels per frame, so each case shows which
    // velocities survive.
    SlotBuilder(0).pos(c.x, c.y).vel(-0x20000, 0x10000);
    run_state(16, 0);
    EXPECT_EQ(ram32(ram::player_x_vel), c.x_vel);
    EXPECT_EQ(ram32(ram::player_y_vel), c.y_vel);
    EXPECT_EQ(ram8(ram::player_hidden), c.hidden);
  }
}

TEST_F(WalkLaunchTest, StatesWriteThePlayerAndTheProps) {
  // The player sits at x 207.5 with flags 0x40, so state 1 can be seen to add bit 0 without losing
  // bit 6.
  SlotBuilder(0).x_fx(0x00CF8000).flags(0x40).state(4);
  run_state(1, 0);
  EXPECT_EQ(ram16(ram::player_state), 30u);
  EXPECT_EQ(ram8(ram::player_flags + 1), 0x41u);
  EXPECT_EQ(ram32(ram::player_anim_script), rom::PLAYER_ANIM_WALK_IN);
  // A non-zero x_vel shows that state 2 clears it and moves x directly instead.
  ram_w32(ram::player_x_vel, 0x8000);
  run_state(2, 0);
  // 0x00CF8000 + 0x20000 = 0x00D18000, which is 207.5 + 2 = 209.5, so the step adds two whole
  // pixels and keeps the half.
  EXPECT_EQ(ram32(ram::player_x), 0x00D18000u) << "the fraction kept";
  EXPECT_EQ(ram32(ram::player_x_vel), 0u);

  // PROP_A is already past 136 and both props move at 1.5 pixels per frame, so state 6 stops them
  // at once.
  SlotBuilder(PROP_A).type(213).x(140).vel(0x18000, 0);
  SlotBuilder(PROP_B).type(213).vel(0x18000, 0).field(obj::anim_timer, 5).field(obj::anim_delay, 6);
  run_state(6, 0);
  EXPECT_EQ(slot_get(PROP_A, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(PROP_B, obj::x_vel), 0u);
  // A 32-bit read at anim_timer is zero, so the long starting at the timer is cleared along with
  // the stand animation being set.
  EXPECT_EQ(ram32(slot::address(PROP_B) + obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(PROP_B, obj::anim_script), rom::SEQ267_PROP5_ANIM_STAND);

  run_state(11, 0);
  EXPECT_EQ(slot_get_signed(PROP_A, obj::x_vel), -0x18000);
  EXPECT_EQ(slot_get_signed(PROP_A, obj::y_vel), -0x30000);
  EXPECT_EQ(slot_get(PROP_A, obj::frame), 407u);
  // keep leaves the jump's velocities in place and only moves PROP_A to y 150, above the landing
  // line.
  SlotBuilder(PROP_A, SlotBuilder::keep).y(150);
  run_state(12, 0);
  // -0x30000 + 0x3000 = -0x2D000, so each falling frame adds 0x3000 to y_vel.
  EXPECT_EQ(slot_get_signed(PROP_A, obj::y_vel), -0x2D000);
  // 195 is past 190, so the landing clears both velocities but leaves y where it is.
  SlotBuilder(PROP_A, SlotBuilder::keep).y(195);
  run_state(12, 0);
  EXPECT_EQ(slot_get(PROP_A, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(PROP_A, obj::y_vel), 0u);
  EXPECT_EQ(slot_y(PROP_A), 195) << "not set back to 190";

  // Distinct fractions and a hidden, right-facing player show what the launch overwrites and what
  // it keeps.
  SlotBuilder(0).x_fx(0x00101234).y_fx(0x00205678).facing(1).field(obj::hidden, 1);
  run_state(17, 0);
  // The pixel words become 0x8A and 0x84, which are 138 and 132, while the fractions 0x1234 and
  // 0x5678 stay.
  EXPECT_EQ(ram32(ram::player_x), 0x008A1234u);
  EXPECT_EQ(ram32(ram::player_y), 0x00845678u);
  EXPECT_EQ(ram32(ram::player_x_vel), 0x50000u);
  EXPECT_EQ(ram32(ram::player_y_vel), 0xFFFB0000u);
  EXPECT_EQ(ram32(ram::player_anim_script), rom::SEQ_PLAYER_ANIM_LAUNCH);
  EXPECT_EQ(ram8(ram::player_facing), 0u);
  EXPECT_EQ(ram8(ram::player_hidden), 0u);
  EXPECT_EQ(slot_get(PROP_A, obj::frame), 408u);

  // Every frame of the trail shakes plane A and asks for the debris.
  ram_w16(ram::stage_end_status, 1);
  // Both a running timer (5) and an expiring one (0) shake plane A by 8 and emit one debris call.
  for (int16_t t : {5, 0}) {
    ram_w16(ram::shake_a_amplitude, 0);
    debris.clear();
    run_state(18, t);
    EXPECT_EQ(ram16(ram::shake_a_amplitude), 8u);
    EXPECT_EQ(debris.size(), 1u);
    // The debris call gets A1 pointing at the controller's slot, with the high byte 0xFF.
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(CONTROLLER));
  }
  EXPECT_EQ(state(), 19u) << "moves on even when the end is refused";
  EXPECT_EQ(advances, 0);
}

// Start ends the stage before the state runs, and the state runs all the same.
TEST_F(WalkLaunchTest, StartEndsTheStageAndTheStateStillRuns) {
  // Start is bit 7 of pad_pressed; it ends the stage, and state 3 still moves on to 4 with its
  // 48-frame timer.
  ram_w8(ram::pad_pressed, 0x80);
  run_state(3, 0);
  EXPECT_EQ(services().sounds, S{0x06E0});
  EXPECT_EQ(ram16(ram::stage_end_status), 1u);
  EXPECT_EQ(state(), 4u);
  EXPECT_EQ(timer(), 48);
}

}  // namespace VXM_TEST_FILE
}  // namespace
