// The chase scene actor: its set-up, the countdowns of its states, the lead
// sprite, the Start skip and the eases of the chasing group.
#include "scene_chase_fixture.h"

// Tests the chase scene actor one handler call at a time against the state table placed in the ROM
// image, with the shared scene routines recorded as calls. Each test builds the actor with
// SlotBuilder, either runs whole frames or calls one entry directly, and then checks slot fields,
// RAM words and the order and count of recorded calls. The countdown test follows states 0 to 4.
// The others cover the cleaned lead slot, the Start skip from state 2 on, and the arithmetic-shift
// eases, which share one case table.
void scene_chase_run();
void scene_chase_spawn_group();
void scene_chase_track();
void scene_group_ease();

namespace {
namespace VXM_TEST_FILE {

constexpr uint16_t ACTOR_TYPE = 300;

class ChaseSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // Set-up and first sprite inline, then the two entries, then the end.
    image().words(rom::CHASE_STATE_TABLE, {12, 60, 0x008E, 0x0158, 0x01F0, 0x01F0});
    use({{at::scene_chase_run, scene_chase_run},
         {at::scene_chase_spawn_group, scene_chase_spawn_group},
         {at::scene_chase_track, scene_chase_track},
         {at::scene_group_ease, scene_group_ease}});
  }
  // Runs one handler frame on the actor's slot with the manager's move flag off.
  void frame() { run_handler(at::scene_chase_run, ACTOR, 1, ManagerRegs{.move = false}); }
  void call_on_actor(uint32_t entry) {
    // The scene entries reach the actor through a1, so it must hold the slot address before the
    // direct call.
    cpu().a[1] = slot::address(ACTOR);
    call(entry);
  }
};

TEST_F(ChaseSceneTest, SetUpStartsPlaneBAndCountsItsFirstFrame) {
  // Nonzero events and flags, plus a garbage x step, show that set-up clears all three itself.
  SlotBuilder(ACTOR).type(ACTOR_TYPE).field(obj::events, 0x12).flags(0x34);
  ram_w32(ram::plane_b_x_step, 0x12345678);
  frame();
  EXPECT_EQ(ram16(slot::address(ACTOR) + obj::events.offset), 0u) << "events and flags word";
  EXPECT_EQ(actor_field(obj::hidden), 1u);
  EXPECT_EQ(ram32(ram::plane_b_x_step), 0u);
  EXPECT_EQ(ram32(ram::plane_b_y_step), 0xFFF10000u);
  EXPECT_EQ(actor_field(scene_actor::end_stage), 27u);
  EXPECT_EQ(actor_field(obj::timer), 77u) << "the first-sprite state ran in the same frame";
  EXPECT_EQ(actor_field(obj::state), 1u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0486}));
  // The sound request comes before the first plane B acceleration in the set-up frame.
  EXPECT_EQ(calls_among({at::snd_request, at::scene_accel_plane_b_y}),
            (std::vector<uint32_t>{at::snd_request, at::scene_accel_plane_b_y}));
  EXPECT_EQ(lead(obj::type), 0u);
}

// Each countdown lasts one frame past zero: the lead sprite 78 frames after
// the set-up frame, the group 81 frames later, the chase 211 frames.
TEST_F(ChaseSceneTest, StatesAdvanceOnTheFrameTheirCountdownTurnsNegative) {
  SlotBuilder(ACTOR).type(ACTOR_TYPE);
  std::vector<int> advanced_at;
  uint32_t state = 0;
  // Records the frame of each state change and stops at state 4, or after 400 frames if state 4
  // never comes.
  for (int f = 1; f <= 400 && state < 4; ++f) {
    frame();
    if (actor_field(obj::state) != state) {
      state = actor_field(obj::state);
      advanced_at.push_back(f);
    }
  }
  EXPECT_EQ(advanced_at, (std::vector<int>{1, 79, 160, 371}));
  EXPECT_EQ(calls_to(at::scene_spawn_type87_parts), 1);
  // Place: once at the spawn, then on each of the 211 chase frames.
  EXPECT_EQ(calls_to(at::scene_place_type87_parts), 1 + 211);
  // Drift from the group-spawn state on: 81 + 211 frames.
  EXPECT_EQ(calls_to(at::scene_drift_part_c200), 81 + 211);
  // Acceleration runs on every frame, 1 through 371.
  EXPECT_EQ(calls_to(at::scene_accel_plane_b_y), 371);
  // The Start check runs only from frame 80 through 371, which is 292 frames: states 2 and 3.
  EXPECT_EQ(calls_to(at::scene_start_pressed), 81 + 211);
  // One more frame runs the state 4 entry.
  frame();
  EXPECT_EQ(calls_to(at::scene_end_with_code), 1) << "the table's next state runs";
}

TEST_F(ChaseSceneTest, LeadSpriteTakesACleanedSlotFour) {
  // Filling 128 bytes with 0x5A shows which bytes the spawn clears and which it leaves.
  for (uint32_t i = 0; i < 128; ++i) ram_w8(slot::address(scene_slot::LEAD) + i, 0x5A);
  // A state 1 actor with timer 0 goes negative in this frame, so the lead spawns now.
  SlotBuilder(ACTOR).type(ACTOR_TYPE).state(1).timer(0);
  frame();
  EXPECT_EQ(lead(obj::type), 87u);
  EXPECT_EQ(lead(obj::x), 208u << 16);
  EXPECT_EQ(lead(obj::y), 0xFFC00000u);
  EXPECT_EQ(lead(obj::anim_script), rom::FLASH_SCENE_PART_ANIM);
  EXPECT_EQ(lead(obj::state), 0u);
  EXPECT_EQ(lead(obj::hidden), 0u);
  EXPECT_EQ(ram16(slot::address(scene_slot::LEAD) + 38), 0u);
  EXPECT_EQ(lead(obj::timer), 0x5A5Au) << "bytes 80-127 are not cleared";
  // A timer of 80 takes 81 frames to go negative, which matches the group delay.
  EXPECT_EQ(actor_field(obj::timer), 80u);
  EXPECT_EQ(actor_field(obj::state), 2u);
}

TEST_F(ChaseSceneTest, StartFinishesTheStageFromTheGroupSpawnOn) {
  struct Case {
    uint16_t state;
    bool finishes;
  };
  for (const Case& c : {Case{0, false}, Case{1, false}, Case{2, true}, Case{3, true}}) {
    SCOPED_TRACE(c.state);
    clear_calls();
    services().sounds.clear();
    // A timer of 50 keeps every countdown from expiring, so only Start can end the frame early.
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(c.state).timer(50);
    press_start(true);
    frame();
    EXPECT_EQ(calls_to(at::scene_finish_state4), c.finishes ? 1 : 0);
    if (c.finishes) {
      EXPECT_EQ(actor_field(obj::type), 0u) << "the actor is freed";
      EXPECT_EQ(actor_field(obj::timer), 50u) << "no countdown before the skip";
      EXPECT_EQ(calls_to(at::scene_accel_plane_b_y), 0) << "no movement in the skipping frame";
      EXPECT_EQ(calls_to(at::scene_drift_part_c200), 0);
    } else {
      EXPECT_EQ(actor_field(obj::type), ACTOR_TYPE);
      EXPECT_EQ(calls_to(at::scene_accel_plane_b_y), 1);
    }
  }
}

// asr.l on the signed 16.16 difference: a small positive difference is not
// closed, a small negative one closes by one unit per frame.
struct EaseCase {
  // diff asr 7, the horizontal and group step; for example, -65 gives -1.
  int32_t diff;
  // diff asr 6, the vertical target step; for example, -65 gives -2.
  int32_t by7;
  int32_t by6;
};
constexpr EaseCase EASES[] = {
    {0, 0, 0},          {63, 0, 0},          {64, 0, 1},     {127, 0, 1},  {128, 1, 2},
    {-1, -1, -1},       {-64, -1, -1},       {-65, -1, -2},  {-128, -1, -2}, {-129, -2, -3},
    {0x01000000, 0x20000, 0x40000}, {-0x01000000, -0x20000, -0x40000},
};
// Fixed-point base position that stays positive for every diff in the table.
constexpr uint32_t BASE = 0x00500000;

TEST_F(ChaseSceneTest, TrackEasesTheTargetTwiceAsFastVertically) {
  for (const EaseCase& c : EASES) {
    SCOPED_TRACE(c.diff);
    clear_calls();
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(3).timer(5);
    // The target starts at BASE, so tracking moves it by by7 horizontally and by6 vertically
    // toward the lead.
    SlotBuilder(scene_slot::LEAD).type(87).x_fx(BASE + c.diff).y_fx(BASE + c.diff);
    // The group stands at the eased target, so that its own ease adds nothing.
    SlotBuilder(scene_slot::GROUP).type(87).x_fx(BASE + c.by7).y_fx(BASE + c.by6)
        .field(scene_group::target_x, BASE).field(scene_group::target_y, BASE);
    frame();
    EXPECT_EQ(group(scene_group::target_x), BASE + c.by7);
    EXPECT_EQ(group(scene_group::target_y), BASE + c.by6);
    EXPECT_EQ(group(obj::x), BASE + c.by7);
    EXPECT_EQ(group(obj::y), BASE + c.by6);
    // The order within one state 3 frame: check Start, accelerate plane B, drift, then place the
    // parts.
    EXPECT_EQ(calls_among({at::scene_start_pressed, at::scene_accel_plane_b_y, at::scene_drift_part_c200,
                           at::scene_place_type87_parts}),
              (std::vector<uint32_t>{at::scene_start_pressed, at::scene_accel_plane_b_y,
                                     at::scene_drift_part_c200, at::scene_place_type87_parts}));
    // The chase countdown drops from 5 to 4 without advancing the state.
    EXPECT_EQ(actor_field(obj::timer), 4u);
  }
}

TEST_F(ChaseSceneTest, GroupEaseClosesAn128thOnBothAxes) {
  for (const EaseCase& c : EASES) {
    SCOPED_TRACE(c.diff);
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(3).timer(5);
    // The group stands at BASE with its target diff away, so one ease moves x and y each by diff
    // asr 7.
    SlotBuilder(scene_slot::GROUP).type(87).x_fx(BASE).y_fx(BASE)
        .field(scene_group::target_x, BASE + c.diff).field(scene_group::target_y, BASE + c.diff);
    call_on_actor(at::scene_group_ease);
    EXPECT_EQ(group(obj::x), BASE + c.by7);
    EXPECT_EQ(group(obj::y), BASE + c.by7);
    EXPECT_EQ(group(scene_group::target_x), BASE + c.diff) << "the target stays";
  }
}

TEST_F(ChaseSceneTest, GroupEaseAdvancesWhenItsCountdownTurnsNegative) {
  struct Case {
    uint16_t timer;
    uint16_t timer_after;
    uint16_t state_after;
  };
  // The state advances only when the decremented word turns negative: 0 becomes 0xFFFF and goes to
  // state 4, while 0x8000 becomes 0x7FFF, stays positive and stays in state 3.
  for (const Case& c : {Case{1, 0, 3}, Case{0, 0xFFFF, 4}, Case{0x8000, 0x7FFF, 3}}) {
    SCOPED_TRACE(c.timer);
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(3).timer(c.timer);
    call_on_actor(at::scene_group_ease);
    EXPECT_EQ(actor_field(obj::timer), c.timer_after);
    EXPECT_EQ(actor_field(obj::state), c.state_after);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
