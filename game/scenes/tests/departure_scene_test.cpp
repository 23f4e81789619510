// The departure scene actor: set-up, the countdowns, the lead sprite's
// exit, the burst and the dash with their effects, the change of picture
// and the Start skip.
#include "scene_chase_fixture.h"

// The routines under test; SetUp binds each one to its address, so a call the run routine makes
// through an address runs one of these.
void scene_stray_entry();
void scene_departure_run();
void scene_departure_init();
void scene_departure_set_off();
void scene_departure_wait();
void scene_departure_leave();
void scene_departure_burst();
void scene_departure_dash();
void scene_departure_dash_run();
void scene_departure_reload();
void scene_departure_load_map();
void scene_departure_arrive();
void scene_departure_hold();
void scene_departure_skip();
void scene_group_ease();

namespace {
namespace VXM_TEST_FILE {

constexpr uint16_t ACTOR_TYPE = 301;
// The order matches the state table. The countdown test expects `c.state + 1u` after each
// countdown, so that test relies on this order.
enum : uint16_t { INIT, SET_OFF, WAIT, LEAVE, BURST, DASH, DASH_RUN, RELOAD, LOAD_MAP, ARRIVE, HOLD, AFTER };
// There are four distinct addresses, so the reload test can match each decode's a5 to its entry,
// in order.
constexpr uint32_t ART[4] = {0x0A0000, 0x0A1000, 0x0A2000, 0x0A3000};

// The address registers captured at each call to the decode stub, kept in call order.
struct Decode {
  uint32_t a4, a5, a6;
};

class DepartureSceneTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    decodes_.clear();
    // The state table the run routine dispatches through; its words are taken as they stand.
    image().words(rom::DEPARTURE_STATE_TABLE, {0x001E, 0x0086, 0x00B0, 0x00C4, 0x0114, 0x014E, 0x0164, 0x01CA,
                                               0x0246, 0x0268, 0x031E, 0xFFD0, 0xFFD0, 0xFFD0, 0xFFD0});
    image().longs(rom::DEPARTURE_ART_LIST, {ART[0], ART[1], ART[2], ART[3]});
    // Each palette source line gets its own values, 0x100 * (line + 1) + c. The arrive test can
    // then tell which line a target colour came from: colour 5 of the third source line reads
    // 0x0305.
    for (int line = 0; line < 4; ++line) {
      const uint32_t src[4] = {rom::FIGURE_FLASH_PALETTE, rom::LEAPER_PALETTE_LINE1, rom::FIGURE_PALETTE,
                               rom::SCENE_PALETTE_LINE_D};
      for (int c = 0; c < 16; ++c) rom_w16(src[line] + 2 * c, 0x100 * (line + 1) + c);
    }
    // After this, a jump to any of these addresses runs the routine, not a stub.
    use({{at::scene_stray_entry, scene_stray_entry},
         {at::scene_departure_run, scene_departure_run},
         {at::scene_departure_init, scene_departure_init},
         {at::scene_departure_set_off, scene_departure_set_off},
         {at::scene_departure_wait, scene_departure_wait},
         {at::scene_departure_leave, scene_departure_leave},
         {at::scene_departure_burst, scene_departure_burst},
         {at::scene_departure_dash, scene_departure_dash},
         {at::scene_departure_dash_run, scene_departure_dash_run},
         {at::scene_departure_reload, scene_departure_reload},
         {at::scene_departure_load_map, scene_departure_load_map},
         {at::scene_departure_arrive, scene_departure_arrive},
         {at::scene_departure_hold, scene_departure_hold},
         {at::scene_departure_skip, scene_departure_skip},
         {at::scene_group_ease, scene_group_ease}});
  }
  // The stubs that every test in this fixture installs.
  void stub_extra() override {
    // Records its inputs and leaves the registers it may change clobbered.
    stub(at::decomp_to_vram, [this] {
      decodes_.push_back({cpu().a[4], cpu().a[5], cpu().a[6]});
      // a7 is left alone because it is the stack pointer. The reload test's timer check relies on
      // a1 being clobbered here, so the routine has to restore it itself.
      for (int r = 0; r < 7; ++r) cpu().a[r] = CLOBBER;
      for (int r = 0; r < 8; ++r) cpu().d[r] = CLOBBER;
    });
    // Stubbed with no body; the reload test only counts calls to it.
    stub(at::scroll_reset_mode);
  }
  // One call of the run routine for the actor's slot, which is one frame of the scene.
  void frame() { run_handler(at::scene_departure_run, ACTOR, 1, ManagerRegs{.move = false}); }
  // Frames until the state word changes (at most `limit`).
  int frames_to_advance(int limit = 400) {
    const uint32_t s = actor_field(obj::state);
    // The count includes the frame in which the state changes. A SET_OFF timer of 59 returns 60.
    // If the state never changes within `limit` frames, the result is -1, which fails any positive
    // expectation.
    for (int f = 1; f <= limit; ++f) {
      frame();
      if (actor_field(obj::state) != s) return f;
    }
    return -1;
  }
  // Type 85 is the effect type that the burst and the dash create; every slot is searched.
  static int effects() {
    int n = 0;
    for (int s = 0; s < slot::COUNT; ++s) n += slot_get(s, obj::type) == 85;
    return n;
  }
  // Cleared between phases of a test, so each size check counts only that phase's decodes.
  std::vector<Decode> decodes_;
};

TEST_F(DepartureSceneTest, InitPlacesTheSpritesAndCountsItsFirstFrame) {
  // Filling the lead slot with 0x5A makes any field that init does not write show up as 0x5A.
  for (uint32_t i = 0; i < 128; ++i) ram_w8(slot::address(scene_slot::LEAD) + i, 0x5A);
  // The companion starts with another type, state and timer, so the test sees init replace them.
  SlotBuilder(scene_slot::COMPANION).type(9).state(3).timer(7);
  ram_w16(ram::camera_mode, 5);
  SlotBuilder(ACTOR).type(ACTOR_TYPE);
  frame();
  EXPECT_EQ(ram16(ram::camera_mode), 0u);
  EXPECT_EQ(ram32(ram::camera_x_step), 0x4000u);
  EXPECT_EQ(ram32(ram::camera_y_step), 0xFFFFE800u);
  EXPECT_EQ(lead(obj::type), 87u);
  // The word at offset 38 is read raw, not through a named field.
  EXPECT_EQ(ram16(slot::address(scene_slot::LEAD) + 38), 1u) << "moves by velocity, events clear";
  EXPECT_EQ(lead(obj::priority), 0xFFu);
  EXPECT_EQ(lead(obj::anim_script), rom::FALLING_PLATFORM_PROP_ANIM);
  EXPECT_EQ(lead(obj::x), 0x0F500000u);
  EXPECT_EQ(lead(obj::y), 0x02180000u);
  EXPECT_EQ(lead(obj::x_vel), 0u);
  EXPECT_EQ(slot_get(scene_slot::COMPANION, obj::type), 363u);
  EXPECT_EQ(slot_get(scene_slot::COMPANION, obj::state), 0u);
  EXPECT_EQ(slot_get(scene_slot::COMPANION, obj::x), 0x0F100000u);
  EXPECT_EQ(slot_get(scene_slot::COMPANION, obj::y), 0x02200000u);
  EXPECT_EQ(actor_field(scene_actor::end_stage), 24u);
  // Init and set_off both ran in this one frame: the state already reads SET_OFF and the timer has
  // already been counted once.
  EXPECT_EQ(actor_field(obj::timer), 59u) << "set_off counted in the same frame";
  EXPECT_EQ(actor_field(obj::state), SET_OFF);
}

TEST_F(DepartureSceneTest, CountdownsLastOneFramePastZero) {
  struct Case {
    uint16_t state;
    SlotField counter;
    uint16_t n;
    int frames;
  };
  const Case cases[] = {
      {SET_OFF, obj::timer, 59, 60},  {SET_OFF, obj::timer, 0, 1}, {WAIT, obj::timer, 120, 121},
      {BURST, departure::burst_left, 9, 10}, {HOLD, obj::timer, 180, 181},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    // BURST counts departure::burst_left, not the timer, so each case names its counter.
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(c.state).field(c.counter, c.n);
    EXPECT_EQ(frames_to_advance(), c.frames);
    EXPECT_EQ(actor_field(obj::state), c.state + 1u);
  }
}

TEST_F(DepartureSceneTest, SetOffWritesOnlyTheLowWordOfTheLeadsXVelocity) {
  SlotBuilder(scene_slot::LEAD).type(87).x_vel(0x00020000).y_vel(0x12345678);
  SlotBuilder(ACTOR).type(ACTOR_TYPE).state(SET_OFF).timer(0);
  frame();
  // The high word 0x0002 survives and only the low word becomes 0x6000. y_vel, by contrast, is
  // replaced whole.
  EXPECT_EQ(lead(obj::x_vel), 0x00026000u);
  EXPECT_EQ(lead(obj::y_vel), 0xFFFFD000u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0458}));
  // WAIT then runs off this 120, taking 121 frames.
  EXPECT_EQ(actor_field(obj::timer), 120u);
}

// The lead sprite leaves once its x word is at least camera_x + 352, as a
// signed word compare.
TEST_F(DepartureSceneTest, LeaveTestsTheLeadAgainstTheScreenEdge) {
  struct Case {
    uint16_t camera;
    uint16_t lead_x;
    bool leaves;
  };
  const Case cases[] = {
      {100, 451, false}, {100, 452, true}, {100, 453, true}, {0, 0xFFFF, false},
      {0x7F00, 0x0100, true},  // camera + 352 wraps to a negative word
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lead_x);
    // The camera and the lead position go in the high word, the pixel word.
    ram_w32(ram::camera_x, static_cast<uint32_t>(c.camera) << 16);
    // The player values differ from their outcomes, so a rewrite shows; each one's low word must
    // survive.
    ram_w32(ram::player_x, 0x00011234);
    ram_w32(ram::player_y, 0x00025678);
    ram_w16(ram::player_flags, 0x0103);
    SlotBuilder(scene_slot::LEAD).type(87).field(obj::x, static_cast<uint32_t>(c.lead_x) << 16).vel(0x6000, -0x3000);
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(LEAVE).timer(7);
    frame();
    EXPECT_EQ(actor_field(obj::state), c.leaves ? BURST : LEAVE);
    if (c.leaves) {
      EXPECT_EQ(lead(obj::type), 0u);
      EXPECT_EQ(ram32(ram::player_x), 0x0F481234u) << "only the pixel word";
      // Only the pixel word changes here too: 0x0244 replaces 0x0002 and 0x5678 stays.
      EXPECT_EQ(ram32(ram::player_y), 0x02445678u);
      EXPECT_EQ(ram16(ram::player_flags), 0u);
      // This 9 gives BURST ten frames, as in the countdown test.
      EXPECT_EQ(actor_field(departure::burst_left), 9u);
      EXPECT_EQ(actor_field(obj::timer), 120u);
    } else {
      // The lead's velocities end up different from the 0x6000 and -0x3000 it was given.
      EXPECT_EQ(lead(obj::x_vel), 0x8000u);
      EXPECT_EQ(lead(obj::y_vel), static_cast<uint32_t>(-0x4000));
      EXPECT_EQ(ram32(ram::player_x), 0x00011234u);
    }
  }
}

TEST_F(DepartureSceneTest, BurstSurroundsThePlayerAndCountsEvenWithoutFreeSlots) {
  struct Case {
    uint16_t random;
    int32_t dx, dy;
  };
  for (const Case& c : {Case{0x0000, -3, -15}, Case{0x1F07, 4, 16}, Case{0x0A05, 2, -5}}) {
    SCOPED_TRACE(c.random);
    // Freeing every slot from 33 on lets the burst find a slot each case.
    for (int s = 33; s < slot::COUNT; ++s) SlotBuilder(s).type(0);
    ram_w16(ram::random_value, c.random);
    // The player positions have fraction words, so the checks show that offsets are added to the
    // pixel word and the fraction is kept.
    ram_w32(ram::player_x, 0x01008000);
    ram_w32(ram::player_y, 0x00804000);
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(BURST).field(departure::burst_left, 1);
    frame();
    const int fx = slot::EFFECT_POOL_FIRST;
    EXPECT_EQ(slot_get(fx, obj::type), 85u);
    EXPECT_EQ(slot_get(fx, obj::x), static_cast<uint32_t>(0x01008000 + (c.dx << 16)));
    EXPECT_EQ(slot_get(fx, obj::y), static_cast<uint32_t>(0x00804000 + (c.dy << 16)));
    EXPECT_EQ(slot_get(fx, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(fx, obj::y_vel), 0u);
    // burst_left went from 1 to 0 without passing zero, so the state stays.
    EXPECT_EQ(actor_field(obj::state), BURST);
  }
  // A full effect pool: no effect, the countdown goes on.
  for (int s = slot::EFFECT_POOL_FIRST; s < slot::COUNT; ++s) SlotBuilder(s).type(99);
  services().sounds.clear();
  // A burst_left of 0 counts past zero this frame, so the actor moves to DASH and plays the sound
  // even though no effect was made.
  SlotBuilder(ACTOR).type(ACTOR_TYPE).state(BURST).field(departure::burst_left, 0);
  frame();
  EXPECT_EQ(effects(), 0);
  EXPECT_EQ(actor_field(obj::state), DASH);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0269}));
}

TEST_F(DepartureSceneTest, DashLeavesATrailUpToTheFrameItPassesTheEdge) {
  ram_w32(ram::camera_x, 1000u << 16);
  ram_w32(ram::player_x, (1000u + 300) << 16);
  ram_w32(ram::player_y, 0x00804000);
  ram_w8(ram::player_hidden, 1);
  SlotBuilder(ACTOR).type(ACTOR_TYPE).state(DASH);
  frame();
  EXPECT_EQ(ram8(ram::player_hidden), 0u);
  // In 16.16 format, 0x88000 is 8.5.
  EXPECT_EQ(ram32(ram::player_x_vel), 0x88000u) << "8.0, then 0.5 more in the same frame";
  EXPECT_EQ(ram16(ram::player_flags), 1u);
  EXPECT_EQ(actor_field(obj::state), DASH_RUN);
  const int fx = slot::EFFECT_POOL_FIRST;
  EXPECT_EQ(slot_get(fx, obj::type), 85u);
  // The trail starts 4 pixels behind and 8 pixels above the player (0x80000) and moves at
  // 0xFFE80000, which is -24.0 per frame.
  EXPECT_EQ(slot_get(fx, obj::x), (1000u + 300 - 4) << 16);
  EXPECT_EQ(slot_get(fx, obj::y), 0x00804000u - 0x80000u);
  EXPECT_EQ(slot_get(fx, obj::x_vel), 0xFFE80000u);

  struct Case {
    uint16_t player_x;
    bool passes;
  };
  // With the camera at 1000, a player pixel word of 1368 keeps dashing and 1369 passes the edge.
  for (const Case& c : {Case{1368, false}, Case{1369, true}}) {
    SCOPED_TRACE(c.player_x);
    clear_calls();
    // The pool is emptied per case, so the effects count covers only this frame.
    for (int s = slot::EFFECT_POOL_FIRST; s < slot::COUNT; ++s) SlotBuilder(s).type(0);
    ram_w16(ram::player_x, c.player_x);
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(DASH_RUN);
    frame();
    EXPECT_EQ(effects(), 1) << "the trail comes before the edge test";
    EXPECT_EQ(actor_field(obj::state), c.passes ? RELOAD : DASH_RUN);
    ASSERT_EQ(calls_to(at::scene_fade_to_colour), c.passes ? 1 : 0);
    if (c.passes) {
      EXPECT_EQ(calls().back().address, at::scene_fade_to_colour);
      // The fade colour is passed in the low word of d1.
      EXPECT_EQ(calls().back().cpu.d[1] & 0xFFFF, 0x0EEEu);
    }
  }
}

TEST_F(DepartureSceneTest, ReloadWaitsForTheFadeThenDecodesTheFourArtSets) {
  const uint32_t record = ram::palette_scripts;
  ram_w8(record + 1, 3);  // fade running
  ram_w32(ram::camera_x, 0x12340000);
  SlotBuilder(scene_slot::COMPANION).type(363);
  // The actor holds the address of the record whose byte at offset 1 it watches.
  SlotBuilder(ACTOR).type(ACTOR_TYPE).state(RELOAD).field(scene_actor::fade_record, record);
  const RamSnapshot before = ram_snapshot();
  frame();
  // While the fade runs, the frame writes to nothing but the stack area.
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFC00, 0xFFFE00}}).empty()) << "only the stack";
  EXPECT_TRUE(decodes_.empty());

  ram_w8(record + 1, 0);
  frame();
  ASSERT_EQ(decodes_.size(), 4u);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    // The first word of each decode steps by 0x2000: 0x2000, 0x4000, 0x6000, 0x8000.
    EXPECT_EQ(decodes_[k].a4, 0x2000u * (k + 1));
    EXPECT_EQ(decodes_[k].a5, ART[k]);
    // Only the low 24 bits are compared, so the register's high byte does not matter.
    EXPECT_EQ(decodes_[k].a6 & 0xFFFFFF, ram::work_buffer & 0xFFFFFF);
  }
  EXPECT_EQ(ram8(ram::player_hidden), 1u);
  EXPECT_EQ(slot_get(scene_slot::COMPANION, obj::type), 0u);
  EXPECT_EQ(ram16(ram::scroll_geometry), 1u);
  EXPECT_EQ(calls_to(at::scroll_reset_mode), 1);
  for (uint32_t v : {ram::camera_x, ram::camera_y, ram::camera_x_step, ram::camera_y_step}) EXPECT_EQ(ram32(v), 0u);
  // The stub set a1 to CLOBBER, so this 20 reaching the actor shows the routine kept a1 across the
  // calls.
  EXPECT_EQ(actor_field(obj::timer), 20u) << "A1 was restored around the decodes";
  EXPECT_EQ(actor_field(obj::state), LOAD_MAP);

  decodes_.clear();
  // LOAD_MAP runs on the next frame: it makes one decode of the plane map, then moves to ARRIVE.
  frame();
  ASSERT_EQ(decodes_.size(), 1u);
  EXPECT_EQ(decodes_[0].a4, 0xC000u);
  EXPECT_EQ(decodes_[0].a5, rom::DEPARTURE_PLANE_MAP);
  EXPECT_EQ(actor_field(obj::state), ARRIVE);
}

TEST_F(DepartureSceneTest, ArriveBuildsTheSecondPictureAndItsFadeTarget) {
  SlotBuilder(ACTOR).type(ACTOR_TYPE).state(ARRIVE);
  frame();
  // These three calls must come in this order; other calls may fall between them.
  EXPECT_EQ(calls_among({at::scene_spawn_type87_parts, at::scene_place_type87_parts, at::scene_start_fade}),
            (std::vector<uint32_t>{at::scene_spawn_type87_parts, at::scene_place_type87_parts,
                                   at::scene_start_fade}));
  const int c = scene_slot::COMPANION, f = scene_slot::FLYER;
  EXPECT_EQ(slot_get(c, obj::type), 87u);
  EXPECT_EQ(slot_get(c, obj::x), 200u << 16);
  EXPECT_EQ(slot_get(c, obj::y), 104u << 16);
  EXPECT_EQ(slot_get(c, obj::anim_script), rom::DEPARTURE_ARRIVAL_ANIMATION);
  EXPECT_EQ(slot_get(c, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(f, obj::type), 87u);
  EXPECT_EQ(slot_get(f, obj::x), 155u << 16);
  EXPECT_EQ(slot_get(f, obj::y), 36u << 16);
  EXPECT_EQ(slot_get(f, obj::x_vel), 0x4000u);
  EXPECT_EQ(slot_get(f, obj::y_vel), 0x6000u);
  EXPECT_EQ(slot_get(f, obj::anim_script), rom::FLASH_SCENE_TYPE381_ANIM);
  EXPECT_EQ(ram16(slot::address(f) + 38), 1u);
  // Target colour k of line L holds 0x100 * (L + 1) + k, so offset 32 * 2 + 2 * 5 reads 0x0305.
  for (int line = 0; line < 4; ++line)
    for (int k = 0; k < 16; ++k)
      if (line || k) {
        EXPECT_EQ(ram16(ram::palette_target + 32 * line + 2 * k), 0x100u * (line + 1) + k);
      }
  EXPECT_EQ(ram16(ram::palette_target), 0x0400u) << "colour 0 from the fourth line";
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0465}));
  // HOLD counts this 180, taking 181 frames before it moves on.
  EXPECT_EQ(actor_field(obj::timer), 180u);
  EXPECT_EQ(actor_field(obj::state), HOLD);
}

TEST_F(DepartureSceneTest, StartSkipsInFourStates) {
  ram_w32(ram::camera_x, 0);
  ram_w16(ram::player_x, 10);
  // With the lead at 10 and the camera at 0, LEAVE cannot finish in the frame, so any change of
  // state comes from the skip.
  SlotBuilder(scene_slot::LEAD).type(87).x(10);
  for (uint16_t state : {SET_OFF, WAIT, LEAVE, BURST, DASH_RUN, HOLD}) {
    SCOPED_TRACE(state);
    finish_states_.clear();
    const bool skips = state == WAIT || state == LEAVE || state == DASH_RUN || state == HOLD;
    // Both counters are 30, so no countdown ends in the tested frame.
    SlotBuilder(ACTOR).type(ACTOR_TYPE).state(state).timer(30).field(departure::burst_left, 30);
    press_start(true);
    frame();
    EXPECT_EQ(finish_states_, skips ? std::vector<uint16_t>{12} : std::vector<uint16_t>{});
    // A skip clears the actor's type. Otherwise the type stays at ACTOR_TYPE.
    EXPECT_EQ(actor_field(obj::type), skips ? 0u : ACTOR_TYPE);
    if (skips) {
      EXPECT_EQ(actor_field(obj::timer), 30u) << "nothing counted in the skipping frame";
    }
  }
}

// The entry inside the Start test before the run routine only compares (flags)
// and runs on into it: its first frame is the run routine's.
TEST_F(DepartureSceneTest, TheEntryBeforeTheRunRoutineRunsItsFrame) {
  // Both values of D4 must give the same init frame, so the compare's flags choose no other path.
  for (uint32_t d4 : {0u, 0x10u}) {
    SCOPED_TRACE(d4);
    SlotBuilder(ACTOR).type(ACTOR_TYPE);
    cpu().d[4] = d4;
    run_handler(at::scene_stray_entry, ACTOR, 1, ManagerRegs{.move = false});
    EXPECT_EQ(lead(obj::type), 87u);
    EXPECT_EQ(actor_field(obj::timer), 59u);
    EXPECT_EQ(actor_field(obj::state), SET_OFF);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
