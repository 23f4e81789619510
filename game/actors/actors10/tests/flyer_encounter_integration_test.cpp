// The flyer encounter run by the real object manager through the object
// type table, frame by frame: the controller's lead-in brings the side
// flyers in on their countdowns, the first homing flyer runs its attack
// cycle with a salvo, and the trail flyer is created and runs its entry.
// The side flyers' spawner, which runs from the image, and the entry's run
// step are stand-ins; the trail rings are the real routines.
#include <algorithm>
#include <map>

#include "encounter_fixture.h"
#include "game/objects/tests/objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint16_t CONTROLLER_TYPE = 230;
constexpr int CONTROLLER = 5;
constexpr uint32_t SEGMENT_HANDLER = 0x03FF00;  // the type-87 parts' handler: a stand-in

class FlyerEncounterIntegrationTest : public EncounterTest {
 protected:
  std::vector<std::pair<int, uint32_t>> shot_frames;  // frame and the shooter's slot

  bool real_trail() const override { return true; }
  void SetUp() override {
    EncounterTest::SetUp();
    routines_behind(manager_routine_entries());
    routines({{at::actor_trail_flyer, actor_trail_flyer},
              {at::actor_trail_fill_b, actor_trail_fill_b},
              {at::actor_trail_place_b, actor_trail_place_b},
              {at::actor_trail_update_b, actor_trail_update_b},
              {at::actor_trail_fill_pass_b, actor_trail_fill_pass_b},
              {at::actor_trail_push_b, actor_trail_push_b},
              {at::actor_trail_read_b, actor_trail_read_b}});
    image()
        .lng(rom::object_type_table + 4 * CONTROLLER_TYPE, at::setpiece_flyer_encounter)
        .lng(rom::object_type_table + 4 * 231, at::actor_homing_flyer_a)
        .lng(rom::object_type_table + 4 * 232, at::actor_trail_flyer)
        .lng(rom::object_type_table + 4 * 87, SEGMENT_HANDLER)
        .state_table(rom::TRAIL_FLYER_STATE_TABLE, {0x038800, 0x038AE0, 0x0388BA, 0x038A40, 0x038E96})
        .state_table(rom::TRAIL_FLYER_ENTRY_TABLE,
                     {0x038B00, 0x038B3E, 0x038B9E, 0x038BD6, 0x038D0C, 0x038D82, 0x038DBE})
        .state_table(rom::TRAIL_FLYER_ATTACK_TABLE,
                     {0x0388D8, 0x038916, 0x03893C, 0x038976, 0x0389EC, 0x038A18})
        .lng(rom::TRAIL_FLYER_TRAIL_LIST, 0xFF000000u | slot::address(23))
        .lng(rom::TRAIL_FLYER_TRAIL_LIST + 4, 0xFF000000u | ram::chain_position_ring)
        .words(rom::TRAIL_FLYER_TRAIL_LIST + 8, {0, 128, 256, 384, 0xFFFF})
        // Mapping frame 0: one 8 x 8 piece at the origin.
        .words(rom::OBJECT_MAPPING_TABLE, {0x0002, 0x0000, 0x0000, 0x0000, 0x0000, 0x0001});
    // Every chain segment shows the flyer's own script.
    for (int k = 0; k < 5; ++k) image().lng(rom::HOMING_FLYER_SEGMENTS + 8 * k, rom::HOMING_FLYER_ANIM);
    for (uint32_t script : {rom::HOMING_FLYER_ANIM, rom::HOMING_FLYER_SALVO_ANIM, rom::HOMING_FLYER_SWING_ANIM,
                            rom::TRAIL_FLYER_ANIM, rom::TRAIL_FLYER_RELEASE_ANIM, rom::TRAIL_FLYER_ENTRY_ANIM,
                            rom::TRAIL_FLYER_HOVER_ANIM, rom::TRAIL_FLYER_RUN_ANIM})
      image().words(script, {0x0000, 0x0000});
    stub(SEGMENT_HANDLER);
    stub(at::trail_flyer_run_step, [] { g_machine.cpu.d[1] = 0; });
    install();
    for (uint32_t i = 0; i < 4 * 130; i += 2) ram_w16(ram::chain_position_ring + i, 0);
  }
};

// Frames by the handlers' own arithmetic: the manager moves a slot by its velocity
// before its handler runs.
int approach_frames() {  // entry substate 1: a sixteenth of the way to 112.0
  int32_t x = static_cast<int32_t>(fx(384)), v = 0;
  int n = 0;
  do {
    x += v;
    v = (static_cast<int32_t>(fx(112)) - x) >> 4;
    ++n;
  } while (v < -0x1000);
  return n;
}
int run_frames() {  // entry substate 3: a sixteenth of the way to 258.0
  int32_t x = static_cast<int32_t>(fx(112)), v = 0;
  int n = 0;
  do {
    x += v;
    v = (static_cast<int32_t>(fx(258)) - x) >> 4;
    ++n;
  } while (v >= 0x2000);
  return n;
}
int swoop_frames() {  // entry substate 5: from 258.0 at -3.0, 0.125 more each frame
  int32_t x = static_cast<int32_t>(fx(258)), v = -0x30000;
  int n = 0;
  do {
    x += v;
    v += 0x2000;
    ++n;
  } while (static_cast<int16_t>(x >> 16) <= 384);
  return n;
}

TEST_F(FlyerEncounterIntegrationTest, LeadInSideFlyersAttackCycleAndTrailFlyerEntry) {
  ram_w16(ram::random_value, 0x1234);
  player_at(40, 200);  // far from the flyers: they fire salvos
  SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE);

  // First frame of each observed event.
  std::map<std::string, int> seen;
  auto mark = [&seen](const std::string& what, bool now, int f) {
    if (now && !seen.count(what)) seen[what] = f;
  };
  const int approach = approach_frames(), run = run_frames(), swoop = swoop_frames();
  const int last = 214 + approach + 49 + run + 81 + swoop + 101 + 1;
  for (int f = 0; f <= last; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    const size_t shots_before = shots.size();
    call(at::obj_run_all);
    for (size_t k = shots_before; k < shots.size(); ++k) shot_frames.push_back({f, shots[k].a[1] & 0xFFFFFF});
    auto state_of = [](int slot) { return ram32(slot::address(slot) + obj::state); };
    const uint16_t controller_state = static_cast<uint16_t>(slot_get(CONTROLLER, obj::state));
    for (int s = 1; s <= 5; ++s) mark("controller state " + std::to_string(s), controller_state == s, f);
    mark("side 2 made", slot_get(SIDE_2, obj::type) == 231, f);
    mark("side 1 made", slot_get(SIDE_1, obj::type) == 231, f);
    if (seen.count("side 2 made")) {
      const uint32_t s = state_of(SIDE_2);
      mark("side 2 steering", s == 0x00010000, f);
      mark("side 2 braking", s == 0x00020000, f);
      mark("side 2 choosing", s == 0x00030000, f);
      mark("side 2 salvo", s == 0x00030001, f);
      mark("side 2 speeding up", s == 0x00040000, f);
      if (seen.count("side 2 speeding up")) mark("side 2 steering again", s == 0x00010000, f);
    }
    mark("trail made", slot_get(TRAIL, obj::type) == 232, f);
    if (seen.count("trail made")) {
      const uint32_t s = state_of(TRAIL);
      for (uint32_t sub = 0; sub <= 6; ++sub) mark("trail entry " + std::to_string(sub), s == (0x00010000 | sub), f);
      mark("trail attacks", s == 0x00020000, f);
    }
  }

  const int side_2 = 10;                  // its countdown was 9 after the controller's first frame
  const int salvo = side_2 + 61 + 8 + 1;  // steering, braking, choosing: the salvo set up
  const int trail = 92 + 121;             // state 3's wait of 120 from frame 92
  const int run_start = 214 + approach + 49;
  const std::map<std::string, int> want = {
      {"controller state 1", 0},
      {"side 2 made", side_2},
      {"side 2 steering", side_2},  // set up in the frame it was made
      {"side 2 braking", side_2 + 61},
      {"side 2 choosing", side_2 + 61 + 8},
      {"side 2 salvo", salvo},
      {"side 2 speeding up", salvo + 38},
      {"side 2 steering again", salvo + 38 + 8},
      {"side 1 made", 61},
      {"controller state 2", 91},
      {"controller state 3", 92},
      {"controller state 4", trail},
      {"trail made", trail},
      {"trail entry 0", trail},  // set up in the frame it was made
      {"trail entry 1", trail + 1},
      {"trail entry 2", trail + 1 + approach},
      {"trail entry 3", run_start},
      {"trail entry 4", run_start + run},
      {"trail entry 5", run_start + run + 81},
      {"trail entry 6", run_start + run + 81 + swoop},
      {"trail attacks", run_start + run + 81 + swoop + 101},
  };
  EXPECT_EQ(seen, want);
  // The first side flyer's three shots on the 5th, 16th and 27th frames of
  // its salvo (the second side flyer fires later).
  std::vector<int> side_2_shots;
  for (const auto& [f, shooter] : shot_frames)
    if (shooter == slot::address(SIDE_2)) side_2_shots.push_back(f);
  ASSERT_GE(side_2_shots.size(), 3u);
  EXPECT_EQ(std::vector<int>(side_2_shots.begin(), side_2_shots.begin() + 3),
            (std::vector<int>{salvo + 5, salvo + 16, salvo + 27}));
  // During the trail flyer's entry run the controller fed no side slot; the
  // trail flyer ended its entry with its hit points.
  EXPECT_EQ(slot_get_signed(TRAIL, obj::hp), 192);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x026C}));
}

}  // namespace VXM_TEST_FILE
}  // namespace
