// The object manager running the step scene actor through the type table
// on a synthetic 35-state script that strings its first and later states
// together: the set-up, the walk-in and braking, the shake and the quake,
// the fades, the rise of slot 6, the follower's aim and sparks, the
// player's leap and flight, and the rise of slot 7 that ends the scene. The
// shared scene routines, the slot routines and the effect spawns are the
// real ones; the palette script runner, the stage table, the player's own
// update and the parts' handlers are stand-ins.
#include <map>

#include "game/objects/tests/objects_fixture.h"
#include "game/scenes/scene_chase_common.h"
#include "game/testing/game_kit.h"
#include "step_scene_routines.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int ACTOR = 3;
constexpr int FOLLOWER = 8;
constexpr uint16_t ACTOR_TYPE = 302;
constexpr int FADE_FRAMES = 12;  // a palette fade's length under the stand-in runner

enum : uint16_t {
  SET_STAGE, WALK_IN, BRAKE, TIMER20, WAIT_A, SHAKE, WAIT_B, TIMER80, SOUND_LOOP, TIMER20_B, QUAKE_END,
  WAIT_WHITE, FADE_TO_LINES, WAIT_LINES, LAUNCH_C300, RISE_C300, WAIT_C, SOUND_6A, WAIT_D, ANIM_C280_B, WAIT_E,
  PLAYER_RISE, WAIT_F, SPAWN_FOLLOWER, WAIT_G, AIM_FOLLOWER, WAIT_FOLLOWER, SPARKS, PLAYER_LEAP, PLAYER_FLY_OFF,
  WAIT_H, ANIM_C280_C, WAIT_I, LAUNCH_C380, WAIT_C380, STATES
};
constexpr uint32_t SCRIPT[STATES] = {
    0x037750, 0x0371D8, 0x037230, 0x0372EC, 0x037220, 0x037392, 0x037220, 0x0373E0, 0x0373FE,
    0x0372EC, 0x037466, 0x03748C, 0x037498, 0x03748C, 0x0374AE, 0x0374CA, 0x037220, 0x03750A,
    0x037220, 0x03751C, 0x037220, 0x037530, 0x037220, 0x03754C, 0x037220, 0x03758E, 0x0375BE,
    0x0375FC, 0x037670, 0x0376AC, 0x037220, 0x0376FA, 0x037220, 0x037712, 0x037730};

struct Place {
  int slot;
  int16_t x, y;
};
constexpr Place PLACES[] = {{scene_slot::LEAD, 100, 150},
                            {scene_slot::COMPANION, 200, 201},
                            {scene_slot::GROUP, 160, 60},
                            {scene_slot::FLYER, 160, 100}};

class StepSceneIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    for (const DispatchEntry& e : step_scene_first_routines()) routines({e});
    for (const DispatchEntry& e : step_scene_later_routines()) routines({e});
    routines({{at::scene_start_pressed, scene_start_pressed},
              {at::scene_finish, scene_finish},
              {at::scene_fade_to_colour, scene_fade_to_colour},
              {at::scene_start_fade, scene_start_fade},
              {at::scene_periodic_sound, scene_periodic_sound},
              {at::scene_copy_palette_line, scene_copy_palette_line},
              {at::scene_copy_four_palette_lines, scene_copy_four_palette_lines},
              {at::obj_delete, obj_delete},
              {at::obj_clear_a2, obj_clear_a2},
              {at::obj_clear_a2_keep, obj_clear_a2_keep},
              {at::obj_find_free_effect_slot, obj_find_free_effect_slot},
              {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
              {at::obj_return_carry_set, obj_return_carry_set},
              {at::obj_return_carry_clear, obj_return_carry_clear},
              {at::obj_random_screen_x, obj_random_screen_x},
              {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
              {at::obj_make_effect, obj_make_effect}});
    stand_in_services(SVC_SOUND);
    image().lng(rom::object_type_table + 4 * ACTOR_TYPE, at::scene_steps_run);
    for (int s = 0; s < STATES; ++s) rom_w16(rom::STEPS_STATE_TABLE + 2 * s, SCRIPT[s] - rom::STEPS_STATE_TABLE);
    for (int i = 0; i < 4; ++i) {
      const uint32_t rec = rom::STEPS_PART_PLACEMENTS + 10 * i;
      rom_w16(rec, slot::address(PLACES[i].slot) & 0xFFFF);
      rom_w32(rec + 2, rom::SCENE_PART_ANIM_BIG);
      rom_w16(rec + 6, static_cast<uint16_t>(PLACES[i].x));
      rom_w16(rec + 8, static_cast<uint16_t>(PLACES[i].y));
    }
    handler_stub(87);  // the parts
    handler_stub(85);  // the effects
    // The follower: its target starts where it stands and drifts.
    handler_stub(368, [] {
      const uint32_t a1 = g_machine.cpu.a[1] & 0xFFFFFF;
      if (ram16(a1 + obj::state.offset) == 0) {
        ram_w32(a1 + follower::target_x.offset, ram32(a1 + obj::x.offset));
        ram_w32(a1 + follower::target_y.offset, ram32(a1 + obj::y.offset));
        ram_w16(a1 + obj::state.offset, 1);
      }
      ram_w32(a1 + follower::target_x.offset,
              ram32(a1 + follower::target_x.offset) + ram32(a1 + follower::drift_x.offset));
      ram_w32(a1 + follower::target_y.offset,
              ram32(a1 + follower::target_y.offset) + ram32(a1 + follower::drift_y.offset));
    });
    // pal_start_script: an idle record 0 takes the script; A0 = the record.
    stub(at::pal_start_script, [] {
      if (ram16(ram::palette_scripts) == 0) ram_w16(ram::palette_scripts, 0x0001);
      g_machine.cpu.a[0] = 0xFF000000u | ram::palette_scripts;
    });
    stub(at::stage_advance, [] { ram_w16(ram::stage_id, ((ram16(ram::stage_id) & 0xFF) + 10) & 0xFF); });
    install();
    start_scene();
  }
  // Fresh work RAM with the actor in its first state.
  void start_scene() {
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    frames_ = 0;
    fade_ = 0;
    ram_w16(ram::stage_id, 7);
    SlotBuilder(ACTOR).type(ACTOR_TYPE);
  }

  // One frame: the manager's pass, then the player's own move by its
  // velocity (its update's part here) and the palette runner's step. Answers the actor's state at
  // the start of the frame.
  uint16_t frame(bool start = false) {
    const uint16_t state = static_cast<uint16_t>(slot_get(ACTOR, obj::state));
    ram_w8(ram::pad_pressed, start ? 0x80 : 0);
    ram_w16(ram::frame_counter, static_cast<uint16_t>(++frames_));
    call(at::obj_run_all);
    ram_w32(ram::player_x, ram32(ram::player_x) + ram32(ram::player_x_vel));
    ram_w32(ram::player_y, ram32(ram::player_y) + ram32(ram::player_y_vel));
    if (ram16(ram::palette_scripts) != 0 && ++fade_ >= FADE_FRAMES) {
      ram_w16(ram::palette_scripts, 0);
      fade_ = 0;
    }
    return state;
  }
  bool actor_alive() const { return slot_get(ACTOR, obj::type) == ACTOR_TYPE; }

  int frames_ = 0;
  int fade_ = 0;
};

TEST_F(StepSceneIntegrationTest, SceneRunsFromItsSetUpThroughEveryStateToItsEnd) {
  std::map<uint16_t, int> frames_in;  // frames each state ran
  int walk_in_passed = 0;
  while (actor_alive() && frames_ < 3000) {
    const uint16_t state = frame();
    ++frames_in[state];
    if (state == WALK_IN && slot_get(ACTOR, obj::state) == BRAKE) walk_in_passed = frames_;
    if (state == SET_STAGE) {
      EXPECT_EQ(ram16(ram::player_state), 30u);
      for (const Place& p : PLACES) EXPECT_EQ(slot_get(p.slot, obj::type), 87u) << p.slot;
    }
  }
  ASSERT_FALSE(actor_alive()) << "the scene ran " << frames_ << " frames";
  // Every state of the script ran, in order, for its countdown's n + 1
  // frames; the one-shot steps for one frame.
  struct Expect {
    uint16_t state;
    int frames;
  };
  const Expect expected[] = {
      {SET_STAGE, 1},  {BRAKE, 8},         {TIMER20, 1},       {WAIT_A, 21},       {SHAKE, 1},
      {WAIT_B, 21},    {TIMER80, 1},       {SOUND_LOOP, 81},   {TIMER20_B, 1},     {QUAKE_END, 21},
      {WAIT_WHITE, FADE_FRAMES}, {FADE_TO_LINES, 1}, {WAIT_LINES, FADE_FRAMES}, {LAUNCH_C300, 1},
      {WAIT_C, 11},    {SOUND_6A, 1},      {WAIT_D, 41},       {ANIM_C280_B, 1},   {WAIT_E, 71},
      {PLAYER_RISE, 1}, {WAIT_F, 121},     {SPAWN_FOLLOWER, 1}, {WAIT_G, 121},     {AIM_FOLLOWER, 1},
      {SPARKS, 11},    {PLAYER_LEAP, 23},  {WAIT_H, 61},       {ANIM_C280_C, 1},   {WAIT_I, 121},
      {LAUNCH_C380, 1},
  };
  for (const Expect& e : expected) EXPECT_EQ(frames_in[e.state], e.frames) << "state " << e.state;
  EXPECT_EQ(frames_in.size(), static_cast<size_t>(STATES));
  // The waits on positions: the player passed x 41 on the walk-in's last
  // frame; slot 6 and slot 7 rose above the screen; the player flew off.
  EXPECT_GT(walk_in_passed, 0);
  EXPECT_GT(frames_in[RISE_C300], 100);
  EXPECT_GT(frames_in[WAIT_FOLLOWER], 30);
  EXPECT_GT(frames_in[PLAYER_FLY_OFF], 10);
  EXPECT_EQ(frames_in[WAIT_C380], 101) << "slot 7 rises from y 100 at one pixel a frame";
  // The end: the next stage, the end status, the actor and the follower
  // freed, the player hidden above the screen, slot 6 gone.
  EXPECT_EQ(ram16(ram::stage_id), 17u);
  EXPECT_EQ(ram16(ram::stage_end_status), 1u);
  EXPECT_EQ(slot_get(FOLLOWER, obj::type), 0u);
  EXPECT_EQ(slot_get(scene_slot::GROUP, obj::type), 0u);
  EXPECT_EQ(ram8(ram::player_hidden), 1u);
  EXPECT_LT(static_cast<int16_t>(ram16(ram::player_y)), 0);
  EXPECT_LT(static_cast<int16_t>(ram16(slot_field(scene_slot::FLYER, obj::y))), 0);
}

// Start ends the scene at once from the states that test it, and only there.
TEST_F(StepSceneIntegrationTest, StartSkipsToTheNextStageOnlyFromTheStatesThatTestIt) {
  struct Case {
    uint16_t state;
    bool ends;
  };
  const Case cases[] = {{WAIT_A, true},      {SOUND_LOOP, false}, {RISE_C300, true}, {WAIT_E, true},
                        {SPARKS, false},     {PLAYER_FLY_OFF, false}, {WAIT_C380, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    start_scene();
    while (slot_get(ACTOR, obj::state) != c.state && frames_ < 3000) frame();
    ASSERT_EQ(slot_get(ACTOR, obj::state), c.state);
    frame(true);
    EXPECT_EQ(actor_alive(), !c.ends);
    EXPECT_EQ(ram16(ram::stage_end_status), c.ends ? 1u : 0u);
    EXPECT_EQ(ram16(ram::stage_id), c.ends ? 17u : 7u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
