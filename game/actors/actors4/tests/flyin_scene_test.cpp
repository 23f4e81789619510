// The fly-in scene's parts: the resting figure's wait, delay and sink, the
// flyer's wait and launch, its flight (braking, the dying rise, the exhaust
// and the cues at fixed x positions) and the stage ender.
#include <vector>

#include "part_state_case.h"

namespace {
namespace VXM_TEST_FILE {

using FlyinTest = PartTableTest;
using V = std::vector<int>;
using S = std::vector<uint16_t>;

const V PARTS = {3, 4, 5};
constexpr int A = scene::FLYIN_A, B = scene::FLYIN_B, C = scene::FLYIN_C;

TEST_F(FlyinTest, RestingFigureStates) {
  const PartCase cases[] = {
      {"set-up", {.state = 0}, {.state = 1, .x = 160, .y = 192, .anim = rom::FLYIN_A_REST_ANIMATION}},
      {"waits for the flyer", {.state = 1}, {.state = 1, .anim = 0}},
      {"cued", {.state = 1, .cue = 1}, {.state = 2, .timer = 128, .anim = rom::FLYIN_A_CUED_ANIMATION}},
      {"delay", {.state = 2, .timer = 1}, {.state = 2, .timer = 0}},
      {"delay over", {.state = 2, .timer = 0}, {.state = 3, .timer = 0xFFFF}},
      {"sink above 256", {.state = 3, .y = 255}, {.state = 3}},
      {"sink stops at 256", {.state = 3, .y = 256, .y_vel = 0x4000}, {.state = 4, .y = 256, .y_vel = 0}},
      {"idle", {.state = 4, .y = 300, .y_vel = 0x100}, {.state = 4, .y_vel = 0x100}},
  };
  for (const PartCase& c : cases) check(at::actor_flyin_a_step, A, PARTS, c);
  // The delay arms the sink's thrust and leaves the rest to the sink.
  SlotBuilder(A).type(1).state(2);
  call_on(at::actor_flyin_a_step, A);
  EXPECT_EQ(slot_get(A, obj::thrust_y), 0x80u);
  EXPECT_EQ(slot_get(A, obj::thrust_limit_y), 0x4000u);
}

// The sink accelerates by 1/512 per frame up to a quarter pixel and stops on
// the first call its y word is 256 or more, its thrust fields kept.
TEST_F(FlyinTest, RestingFigureSinksToTheBottom) {
  SlotBuilder(A).type(1).state(3).y(192).field(obj::thrust_y, 0x80).field(obj::thrust_limit_y, 0x4000);
  int calls = 0;
  uint32_t y = 192u << 16;
  while (slot_get(A, obj::state) == 3 && calls < 2000) {
    call_on(at::actor_flyin_a_step, A);
    y += slot_get(A, obj::y_vel);  // the object manager's move
    slot_put(A, obj::y, y);
    ++calls;
  }
  // 128 calls of ramp to the 0.25 cap cover about 16 pixels, 192 calls at
  // the cap the rest of the 64; the next call finds y at 256.
  EXPECT_EQ(calls, 321);
  EXPECT_EQ(slot_get(A, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(A, obj::thrust_y), 0x80u);
  EXPECT_GE(slot_y(A), 256);
}

TEST_F(FlyinTest, FlyerWaitsThenLaunches) {
  check(at::actor_flyin_b_step, B, PARTS, {"set-up", {.state = 0}, {.state = 1, .timer = 128, .sounds = S{0x006B}}});
  check(at::actor_flyin_b_step, B, PARTS, {"wait", {.state = 1, .timer = 1}, {.state = 1, .timer = 0, .x = 0, .y = 0}});
  check(at::actor_flyin_b_step, B, PARTS,
        {"launch", {.state = 1, .x = 50, .y = 60, .timer = 0},
         {.state = 2, .x = 0, .y = 144, .x_vel = 0x20000, .y_vel = -0x20000}});
  EXPECT_EQ(slot_get(B, obj::anim_sequence), rom::FLYER_ANIM_SEQUENCE + 6) << "first entry taken at once";
}

TEST_F(FlyinTest, FlightBrakesToACruiseAndTheRiseDiesAway) {
  struct Case {
    int32_t x_vel, y_vel;
    int32_t x_after, y_after;
  } cases[] = {
      {0x20000, -0x20000, 0x1FD00, -0x1FA80},
      {0x2300, -0x580, 0x2000, 0},   // both land exactly on their ends
      {0x2200, -0x581, 0x2000, -1},
      {0, 0x100, 0x2000, 0},         // a slow or reversed flyer is put to the cruise
      {-0x50000, 0x1000, 0x2000, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x_vel);
    SlotBuilder(B).type(1).state(2).substate(3).vel(c.x_vel, c.y_vel);
    call_on(at::actor_flyin_b_step, B);
    EXPECT_EQ(slot_get_signed(B, obj::x_vel), c.x_after);
    EXPECT_EQ(slot_get_signed(B, obj::y_vel), c.y_after);
  }
  // From the launch, the cruise is reached after 160 calls and the rise is
  // gone after 94.
  SlotBuilder(B).type(1).state(2).substate(3).vel(0x20000, -0x20000);
  int x_done = 0, y_done = 0;
  for (int n = 1; n <= 200; ++n) {
    call_on(at::actor_flyin_b_step, B);
    if (!x_done && slot_get(B, obj::x_vel) == 0x2000) x_done = n;
    if (!y_done && slot_get(B, obj::y_vel) == 0) y_done = n;
  }
  EXPECT_EQ(x_done, 160);
  EXPECT_EQ(y_done, 94);
}

TEST_F(FlyinTest, FlightCuesAtFixedPositions) {
  struct Case {
    uint16_t substate;
    int16_t x;
    uint16_t substate_after;
    V cued;
    S sounds;
    bool exhaust;
  } cases[] = {
      {0, 135, 0, {}, {}, true},
      {0, 136, 1, {A}, {}, true},
      {1, 191, 1, {}, {}, false},
      {1, 192, 2, {}, {0x06AE}, false},
      {2, 249, 2, {}, {}, false},
      {2, 250, 3, {C}, {}, false},
      {3, 400, 3, {}, {}, false},
      {7, 400, 7, {}, {}, false},
      {0xFFFF, 400, 0xFFFF, {}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.substate << " at " << c.x);
    services().sounds.clear();
    clear_calls();
    for (int p : PARTS) ram_w16(scene::cue_of(p), 0);
    SlotBuilder(B).type(1).state(2).substate(c.substate).x(c.x).vel(0x2000, 0);
    call_on(at::actor_flyin_b_step, B);
    EXPECT_EQ(slot_get(B, obj::substate), c.substate_after);
    V cued;
    for (int p : PARTS)
      if (ram16(scene::cue_of(p)) == 1) cued.push_back(p);
    EXPECT_EQ(cued, c.cued);
    EXPECT_EQ(services().sounds, c.sounds);
    const std::vector<uint32_t> exhaust = {at::obj_spawn_debris};
    std::vector<uint32_t> spawns;
    for (uint32_t a : call_addresses())
      if (a == at::obj_spawn_debris) spawns.push_back(a);
    EXPECT_EQ(spawns == exhaust, c.exhaust);
  }
}

// Already past 250 when the flight starts: one substate per call.
TEST_F(FlyinTest, FlightPastAllMarksTakesOneMarkPerCall) {
  SlotBuilder(B).type(1).state(2).x(260);
  std::vector<V> cued;
  for (int n = 0; n < 3; ++n) {
    for (int p : PARTS) ram_w16(scene::cue_of(p), 0);
    call_on(at::actor_flyin_b_step, B);
    V now;
    for (int p : PARTS)
      if (ram16(scene::cue_of(p)) == 1) now.push_back(p);
    cued.push_back(now);
  }
  EXPECT_EQ(cued, (std::vector<V>{{A}, {}, {C}}));
  EXPECT_EQ(services().sounds, S{0x06AE});
}

TEST_F(FlyinTest, ExhaustArguments) {
  SlotBuilder(B).type(1).state(2).pos(100, 90);
  call_on(at::actor_flyin_b_step, B);
  ASSERT_EQ(call_addresses().size(), 1u);
  const CpuBlock& r = calls()[0].cpu;
  EXPECT_EQ(r.d[0] & 0xFFFF, 3u);
  EXPECT_EQ(r.d[2] & 0xFFFF, 0xFFE0u);
  EXPECT_EQ(r.d[3] & 0xFFFF, 24u);
  EXPECT_EQ(r.d[4], 0xFFFFF000u);
  EXPECT_EQ(r.d[5], 0u);
  EXPECT_EQ(r.d[6] & 0xFFFF, 1u);
  EXPECT_EQ(r.d[7] & 0xFFFF, 1u);
  EXPECT_EQ(r.a[3] & 0xFFFF, 374u);
  EXPECT_EQ(r.a[1] & 0xFFFFFF, slot::address(B));
}

TEST_F(FlyinTest, StageEnderEndsTheStageOnItsCue) {
  ram_w16(ram::stage_id, 3);
  check(at::actor_flyin_c_step, C, PARTS, {"start", {.state = 0}, {.state = 1}});
  check(at::actor_flyin_c_step, C, PARTS, {"waits", {.state = 1}, {.state = 1}});
  EXPECT_TRUE(scene_calls.empty());
  EXPECT_EQ(ram16(ram::stage_end_status), 0u);
  for (uint16_t difficulty : {0, 2}) {
    scene_calls.clear();
    ram_w16(ram::difficulty, difficulty);
    check(at::actor_flyin_c_step, C, PARTS, {"cued", {.state = 1, .cue = 1}, {.state = 2}});
    EXPECT_EQ(scene_entries(), std::vector<uint32_t>{at::stage_advance});
    EXPECT_EQ(ram16(ram::stage_id), ADVANCED_STAGE) << "no override for any difficulty";
    EXPECT_EQ(ram16(ram::stage_end_status), 1u);
  }
  scene_calls.clear();
  check(at::actor_flyin_c_step, C, PARTS, {"idle", {.state = 2, .cue = 1}, {.state = 2}});
  EXPECT_TRUE(scene_calls.empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
