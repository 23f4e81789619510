// The hovering body's handler, set-up, attack cycle steps and spring.
#include <vector>

#include "hover_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace hover_world;

// Calls the hovering body's handler, set-up, attack-cycle dispatch and spring directly on slot 2.
// Limbs update and the thrower's group spawn are stubbed so that `count` can see how often they
// run. No object manager moves the body, so each row shows the writes of one call. The cycle table
// walks every substate in order, including the same-call step from each start into its step, and
// separate tests pin the dive's aim and the spring's shifts and caps.
constexpr int BODY = 2;
constexpr int32_t PX = 1 << 16;
// Dive rows expect a velocity of FULL - (FULL >> 6), because one dash step of FULL >> 6 has
// already been taken off.
constexpr int32_t FULL = 255 * 112 * 16;  // the maths stand-in's speed 112 along an axis, shifted by 4

class HoverBodyTest : public HoverWorld<GameTest> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Both routines stubbed below are kept out of the real table.
    hover_world({at::actor_limbs_update, at::act_thrower_spawn_group});
    stand_in_services(SVC_SLOT_CLEARS | SVC_SOUND | SVC_MATHS);
    stub(at::actor_limbs_update);
    stub(at::act_thrower_spawn_group);
    stub(at::obj_random_sound);
    stub(at::obj_set_flash_phase);
    stub(at::obj_spawn_debris312_at_origin);
    stub(at::obj_random_sound_copy);
    install();
  }
  void run(uint32_t entry) {
    call_on(entry, BODY);
  }
  // Counts the recorded calls to one address since the last clear_calls.
  int count(uint32_t address) {
    int n = 0;
    for (uint32_t a : call_addresses()) n += a == address;
    return n;
  }
};

// Rows: set-up (state 0) ends in state 2, a sink frame keeps state 3, and a fall-burst frame with
// timer 0 frees the slot. In all three the handler writes hp 0xFFFF and damage 0, and limbs update
// runs once only while the slot lives.
TEST_F(HoverBodyTest, HandlerDiscardsDamageAndRunsTheLimbsWhileTheSlotLives) {
  struct Case {
    const char* name;
    uint16_t state, substate, timer;
    bool freed;
    uint16_t state_after;
  } cases[] = {
      {"set-up", 0, 0, 0, false, 2},
      {"cycle", 3, SINK, 5, false, 3},
      {"burst's last frame", FALL_BEGIN_STATE + 1, 3, 0, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_calls();
    // hp 3 and damage 0xFFFB are set so that both reset values show.
    SlotBuilder(BODY).type(BODY_TYPE).state(c.state).substate(c.substate).timer(c.timer).hp(3).field(obj::damage, 0xFFFB);
    run(at::actor_hover_body);
    EXPECT_EQ(slot_get(BODY, obj::type), c.freed ? 0u : BODY_TYPE);
    EXPECT_EQ(slot_get(BODY, obj::state), c.state_after);
    EXPECT_EQ(slot_get(BODY, obj::hp), 0xFFFFu) << "also in the freed slot";
    EXPECT_EQ(slot_get(BODY, obj::damage), 0u);
    EXPECT_EQ(count(at::actor_limbs_update), c.freed ? 0 : 1);
  }
}

TEST_F(HoverBodyTest, SetUpPlacesTheBodyAndAsksForTheLimbs) {
  // Every field the set-up resets starts out non-zero, so each of its writes shows.
  SlotBuilder(BODY).type(BODY_TYPE).hp(9).timer(4).substate(6).pos(3, 3).field(hover::limb_state, 6).field(obj::anim_timer, 5).field(obj::anim_delay, 2);
  run(at::actor_hover_body_init);
  EXPECT_EQ(slot_get(BODY, obj::state), 2u);
  EXPECT_EQ(slot_get(BODY, obj::substate), 0u);
  EXPECT_EQ(slot_get(BODY, obj::events), 0x00u);
  EXPECT_EQ(slot_get(BODY, obj::flags), 0xD1u);
  EXPECT_EQ(slot_get(BODY, obj::box_w), 8u);
  EXPECT_EQ(slot_get(BODY, obj::box_h), 16u);
  EXPECT_EQ(slot_get(BODY, obj::hp), 0u);
  // The set-up places the body at (160.0, 32.0) with no fraction.
  EXPECT_EQ(slot_get(BODY, obj::x), 0x00A00000u);
  EXPECT_EQ(slot_get(BODY, obj::y), 0x00200000u);
  EXPECT_EQ(slot_get(BODY, obj::anim_script), rom::HOVER_BODY_ANIM);
  EXPECT_EQ(slot_get(BODY, obj::anim_timer), 0u);
  EXPECT_EQ(slot_get(BODY, obj::anim_delay), 0u);
  EXPECT_EQ(slot_get(BODY, hover::limb_state), 0u);
}

TEST_F(HoverBodyTest, CycleStepsTable) {
  struct In {
    uint32_t x, y;
    int32_t x_vel, y_vel;
    uint16_t timer, limb_state, throw_countdown;
    int32_t step_x, step_y;
    int player_x;
  };
  struct Out {
    uint16_t substate;
    uint32_t x, y;
    int32_t x_vel, y_vel;
    uint16_t timer, limb_state, sweep_phase;
    int throws;
  };
  // The spring's rest point in 16.16, pixel (160, 96), where its pull is zero.
  constexpr uint32_t MID_X = 160u << 16, MID_Y = 96u << 16;
  struct Case {
    const char* name;
    uint16_t substate;
    In in;
    Out out;
  } cases[] = {
      // Entering runs the hover's first frame: spring pull from (384, -160) or (-64, -160).
      {"enter, player left of 160", ENTER, {0, 0, 5, 5, 0, 0, 7, 0, 0, 159},
       {HOVER, 384u << 16, 0xFF600000u, -0x7000, 0x10000, 255, 1, 0, 0}},
      {"enter, player at 160", ENTER, {0, 0, 5, 5, 0, 0, 7, 0, 0, 160},
       {HOVER, 0xFFC00000u, 0xFF600000u, 0x7000, 0x10000, 255, 1, 0, 0}},
      {"hover throws at y 0", HOVER, {MID_X, 0, 0, 0, 10, 1, 0, 0, 0, 100},
       {HOVER, MID_X, 0, 0, 0x6000, 9, 1, 0, 1}},
      {"no throw above the screen", HOVER, {MID_X, 0xFFFF0000u, 0, 0, 10, 1, 0, 0, 0, 100},
       {HOVER, MID_X, 0xFFFF0000u, 0, 0x6100, 9, 1, 0, 0}},
      {"hover's last frame", HOVER, {MID_X, MID_Y, 0, 0, 0, 1, 0, 0, 0, 100},
       {DIVE_START, MID_X, MID_Y, 0, 0, 0xFFFF, 1, 0, 1}},
      {"dive start aims and dives at once", DIVE_START, {48u << 16, 100u << 16, 0, 0, 0, 1, 0, 0, 0, 100},
       {DIVE, 48u << 16, 100u << 16, 0, FULL - (FULL >> 6), 0, 2, 0, 0}},
      {"dive still moving down", DIVE, {MID_X, MID_Y, 0x100, 0x2000, 0, 2, 0, 0x40, 0x2000, 100},
       {DIVE, MID_X, MID_Y, 0xC0, 0, 0, 2, 0, 0}},
      {"dive turns upward", DIVE, {MID_X, MID_Y, 0x100, 0x1FFF, 0, 2, 0, 0x40, 0x2000, 100},
       {RISE_START, MID_X, MID_Y, 0xC0, -1, 0, 2, 0, 0}},
      {"rise start stops and rises at once: at 64.0", RISE_START, {MID_X, 64u << 16, 5, 5, 0, 2, 0, 0, 0, 100},
       {SWEEP_START, MID_X, 64u << 16, 0, -0x4000, 0, 2, 0, 0}},
      {"rise just below 64.0", RISE, {MID_X, (64u << 16) + 1, 0, 0, 0, 2, 0, 0, 0, 100},
       {RISE, MID_X, (64u << 16) + 1, 0, -0x4000, 0, 2, 0, 0}},
      {"sweep start left of 160", SWEEP_START, {159u << 16, MID_Y, 5, 5, 0, 2, 0, 0, 0, 100},
       {SWEEP, 159u << 16, MID_Y, 0x80, 0, 255, 3, 0, 0}},
      {"sweep start at 160", SWEEP_START, {MID_X, MID_Y, 5, 5, 0, 2, 0, 0, 0, 100},
       {SWEEP, MID_X, MID_Y, 0, 0, 255, 3, 1, 0}},
      {"sweep", SWEEP, {MID_X, MID_Y, 0, 0, 9, 4, 0, 0, 0, 100},
       {SWEEP, MID_X, MID_Y, 0, 0, 8, 4, 0, 0}},
      {"sweep's last frame hovers at once", SWEEP, {MID_X, MID_Y, 0, 0, 0, 4, 9, 0, 0, 100},
       {HOVER, MID_X, MID_Y, 0, 0, 255, 1, 0, 1}},
      {"sink start", SINK_START, {MID_X, MID_Y, 5, 5, 0, 4, 0, 0, 0, 100},
       {SINK, MID_X, MID_Y, 0, 0x1000, 47, 4, 0, 0}},
      {"sink's last frame", SINK, {MID_X, MID_Y, 5, 5, 0, 4, 0, 0, 0, 100},
       {SINK + 1, MID_X, MID_Y, 5, 5, 0xFFFF, 4, 0, 0}},
  };
  // Worked rows: entry from 384 pulls x by (160 - 384) * 65536 >> 9 = -0x7000, and y from -160 by
  // 256 * 65536 >> 8 = 0x10000. A hover at y -1 pulls y by 97 * 256 = 0x6100 and does not throw. A
  // dive with y_vel 0x1FFF minus step 0x2000 reaches -1 and turns to the rise start. A sweep start
  // at x 159 pulls x by 0x80 with phase 0, and at 160 it gets phase 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    clear_calls();
    // The player's pixel x picks the entry side and the dive corner: below 160 gives an entry at x
    // 384 and the left corner.
    SlotBuilder(slot::PLAYER).type(1).pos(c.in.player_x, 100);
    SlotBuilder(BODY)
        .type(BODY_TYPE)
        .state(3)
        .substate(c.substate)
        .x_fx(c.in.x)
        .y_fx(c.in.y)
        .vel(c.in.x_vel, c.in.y_vel)
        .timer(c.in.timer)
        .field(hover::limb_state, c.in.limb_state)
        .field(hover::group_timer, c.in.throw_countdown)
        .field(hover::dash_step_x, static_cast<uint32_t>(c.in.step_x))
        .field(hover::dash_step_y, static_cast<uint32_t>(c.in.step_y));
    // The cycle entry dispatches on the substate, so each row runs one step plus any start step
    // that falls into it.
    run(at::actor_hover_body_cycle);
    EXPECT_EQ(slot_get(BODY, obj::substate), c.out.substate);
    EXPECT_EQ(slot_get(BODY, obj::x), c.out.x);
    EXPECT_EQ(slot_get(BODY, obj::y), c.out.y);
    EXPECT_EQ(slot_get_signed(BODY, obj::x_vel), c.out.x_vel);
    EXPECT_EQ(slot_get_signed(BODY, obj::y_vel), c.out.y_vel);
    EXPECT_EQ(slot_get(BODY, obj::timer), c.out.timer);
    EXPECT_EQ(slot_get(BODY, hover::limb_state), c.out.limb_state);
    EXPECT_EQ(slot_get(BODY, hover::sweep_phase), c.out.sweep_phase);
    EXPECT_EQ(count(at::act_thrower_spawn_group), c.out.throws);
    // The countdown is checked only in the entry rows, the rows that throw and the sweep rows: the
    // hover rows read back their input countdown, and the others read 0.
    if (c.substate == ENTER || c.out.throws > 0 || c.substate == SWEEP) {
      EXPECT_EQ(slot_get(BODY, hover::group_timer), c.substate == HOVER ? c.in.throw_countdown : 0u)
          << "every hover start clears the throw countdown";
    }
  }
}

// A player below 160 aims the dive at (48, 224), and from 160 on at (272, 224). The dash step is
// the aimed velocity shifted right by 6, and the slot's velocity already has one step taken off.
TEST_F(HoverBodyTest, DiveAimsAtTheBottomCornerOnThePlayersSide) {
  // The corner lies straight below or straight beside the body, where the
  // maths stand-in answers an exact axis.
  struct Case {
    int player_x, x, y;
    int32_t x_vel, y_vel;
  } cases[] = {{159, 48, 100, 0, FULL}, {160, 272, 100, 0, FULL}, {300, 100, 224, FULL, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.player_x);
    SlotBuilder(slot::PLAYER).type(1).pos(c.player_x, 100);
    SlotBuilder(BODY).type(BODY_TYPE).state(3).substate(DIVE_START).pos(c.x, c.y);
    run(at::actor_hover_body_cycle);
    EXPECT_EQ(slot_get_signed(BODY, hover::dash_step_x), c.x_vel >> 6);
    EXPECT_EQ(slot_get_signed(BODY, hover::dash_step_y), c.y_vel >> 6);
    EXPECT_EQ(slot_get_signed(BODY, obj::x_vel), c.x_vel - (c.x_vel >> 6));
    EXPECT_EQ(slot_get_signed(BODY, obj::y_vel), c.y_vel - (c.y_vel >> 6));
  }
}

// The pull is the offset to (160, 96) in 16.16 shifted right by 9 on x and by 8 on y and added to
// the velocity; x is then clamped to ±2.0 and y to ±3.0. Arithmetic shifts floor, so an offset of
// -1/65536 pulls by -1. For example, 0x1F000 + 0x5000 = 0x24000 caps to 0x20000.
TEST_F(HoverBodyTest, SpringPullsTowardTheCentreWithinItsLimits) {
  struct Case {
    const char* name;
    uint32_t x, y;
    int32_t x_vel, y_vel, x_vel_after, y_vel_after;
  } cases[] = {
      {"at the centre", 160u << 16, 96u << 16, 0, 0, 0, 0},
      {"160 pixels left: 1/512 of it", 0, 96u << 16, 0, 0, 160 * 128, 0},
      {"a fraction right floors to -1", (160u << 16) + 1, 96u << 16, 0, 0, -1, 0},
      {"a fraction low floors to -1", 160u << 16, (96u << 16) + 1, 0, 0, 0, -1},
      {"x capped at +2.0", 0, 96u << 16, 0x1F000, 0, 0x20000, 0},
      {"x capped at -2.0", 320u << 16, 96u << 16, -0x20000, 0, -0x20000, 0},
      {"x at its limit stays", 160u << 16, 96u << 16, 0x20000, 0, 0x20000, 0},
      {"y capped at +3.0", 160u << 16, 0xFF600000u, 0, 0x2F000, 0, 0x30000},
      {"y capped at -3.0", 160u << 16, 352u << 16, 0, -0x2F000, 0, -0x30000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotBuilder(BODY).type(BODY_TYPE).x_fx(c.x).y_fx(c.y).vel(c.x_vel, c.y_vel);
    run(at::actor_hover_body_spring);
    EXPECT_EQ(slot_get_signed(BODY, obj::x_vel), c.x_vel_after);
    EXPECT_EQ(slot_get_signed(BODY, obj::y_vel), c.y_vel_after);
    // A1 is left pointing at the body.
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(BODY));
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
