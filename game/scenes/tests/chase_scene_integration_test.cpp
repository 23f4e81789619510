// The object manager running the chase scene actor through the type table
// from its set-up to the end of its scene, with the shared scene routines
// as stand-ins that keep their contracts: the lead sprite appears, the
// group spawns and closes in on it, and the scene ends either after the
// chase or at once on Start.
#include "game/objects/tests/objects_fixture.h"
#include "game/scenes/scene_chase_common.h"
#include "game/testing/game_kit.h"

void scene_chase_run();
void scene_chase_spawn_group();
void scene_chase_track();
void scene_group_ease();
void obj_clear_a2();
void obj_clear_a2_keep();

namespace {
namespace VXM_TEST_FILE {

constexpr int ACTOR = 3;
constexpr uint16_t ACTOR_TYPE = 300;
constexpr uint16_t SPRITE_TYPE = 87;

void free_bytes_0_79(uint32_t a) {
  for (uint32_t i = 0; i < 80; ++i) ram_w8(a + i, 0);
}

class ChaseIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    routines({{at::scene_chase_run, scene_chase_run},
              {at::scene_chase_spawn_group, scene_chase_spawn_group},
              {at::scene_chase_track, scene_chase_track},
              {at::scene_group_ease, scene_group_ease},
              {at::obj_clear_a2, obj_clear_a2},
              {at::obj_clear_a2_keep, obj_clear_a2_keep}});
    stand_in_services(SVC_SOUND);
    image()
        .lng(rom::object_type_table + 4 * ACTOR_TYPE, at::scene_chase_run)
        .words(rom::CHASE_STATE_TABLE, {12, 60, 0x008E, 0x0158, 0x01F0, 0x01F0});
    handler_stub(SPRITE_TYPE);
    stub(at::scene_start_pressed, [] {
      CpuBlock& c = g_machine.cpu;
      c.sr = static_cast<uint16_t>((c.sr & ~SR_Z) | ((ram8(ram::pad_pressed) & 0x80) ? 0 : SR_Z));
    });
    stub(at::scene_accel_plane_b_y, [] {
      int32_t d0 = static_cast<int32_t>(ram32(ram::plane_b_y_step)) + 0x2000;
      if (d0 >= -0x2000) d0 = -0x2000;
      g_machine.cpu.d[0] = static_cast<uint32_t>(d0);
      ram_w32(ram::plane_b_y_step, static_cast<uint32_t>(d0));
    });
    stub(at::scene_drift_part_c200, [] {
      const uint32_t x = slot_field(scene_slot::LEAD, obj::x), y = slot_field(scene_slot::LEAD, obj::y);
      ram_w32(x, ram32(x) + 0x2000);
      const uint32_t d0 = ram32(ram::plane_b_y_step) << 1;
      g_machine.cpu.d[0] = d0;
      ram_w32(y, ram32(y) - d0);
    });
    stub(at::scene_spawn_type87_parts, [] {
      for (int s : {scene_slot::GROUP, scene_slot::PART_A, scene_slot::PART_B}) {
        free_bytes_0_79(slot::address(s));
        slot_put(s, obj::type, SPRITE_TYPE);
      }
      ram_w16(slot_field(scene_slot::GROUP, obj::x), 0xFFC0);
      ram_w16(slot_field(scene_slot::GROUP, obj::y), 32);
      ram_w16(slot_field(scene_slot::GROUP, scene_group::target_x), 128);
      ram_w16(slot_field(scene_slot::GROUP, scene_group::target_y), 192);
    });
    stub(at::scene_place_type87_parts);
    stub(at::scene_finish_state4, [] {
      const uint32_t a1 = g_machine.cpu.a[1] & 0xFFFFFF;
      ram_w16(ram::stage_end_status, 1);
      free_bytes_0_79(a1);
    });
    // Waits while the fade's record runs, then installs +124 and frees.
    stub(at::scene_end_with_code, [] {
      const uint32_t a1 = g_machine.cpu.a[1] & 0xFFFFFF;
      if (ram8(ram::palette_scripts + 1) != 0) return;
      ram_w16(ram::stage_id, ram16(a1 + scene_actor::end_stage.offset));
      free_bytes_0_79(a1);
    });
    install();
  }

  // Frames until the actor's slot is freed (at most `limit`); Start is
  // newly pressed on frame `start_on` (1-based).
  int run_until_freed(int limit, int start_on = 0) {
    for (int f = 1; f <= limit; ++f) {
      ram_w8(ram::pad_pressed, f == start_on ? 0x80 : 0);
      ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
      call(at::obj_run_all);
      if (slot_get(ACTOR, obj::type) == 0) return f;
    }
    return -1;
  }
};

TEST_F(ChaseIntegrationTest, SceneRunsFromSetUpToItsEndAfterTheFade) {
  SlotBuilder(ACTOR).type(ACTOR_TYPE);
  ram_w8(ram::palette_scripts + 1, 5);  // a fade still running when the chase ends
  for (int f = 1; f <= 380; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    call(at::obj_run_all);
    SCOPED_TRACE(f);
    if (f == 78 || f == 79) {
      EXPECT_EQ(slot_get(scene_slot::LEAD, obj::type), f == 79 ? SPRITE_TYPE : 0u);
    }
    if (f == 159 || f == 160) {
      EXPECT_EQ(slot_get(scene_slot::GROUP, obj::type), f == 160 ? SPRITE_TYPE : 0u);
    }
  }
  EXPECT_EQ(slot_get(ACTOR, obj::type), ACTOR_TYPE) << "waiting for the fade";
  EXPECT_EQ(slot_get(ACTOR, obj::state), 4u);
  EXPECT_EQ(ram32(ram::plane_b_y_step), 0xFFFFE000u) << "plane B held at its slowest upward step";
  // The group has closed in from x -64 toward the drifting lead sprite.
  EXPECT_GT(slot_x(scene_slot::GROUP), 0);
  EXPECT_LT(slot_x(scene_slot::GROUP), slot_x(scene_slot::LEAD));
  ram_w8(ram::palette_scripts + 1, 0);
  EXPECT_EQ(run_until_freed(1), 1);
  EXPECT_EQ(ram16(ram::stage_id), 27u);
  EXPECT_EQ(ram16(ram::stage_end_status), 0u);
}

TEST_F(ChaseIntegrationTest, StartEndsTheStageOnlyOnceTheGroupCanSpawn) {
  struct Case {
    int start_on;
    int freed_on;
  };
  for (const Case& c : {Case{50, -1}, Case{79, -1}, Case{80, 80}, Case{200, 200}}) {
    SCOPED_TRACE(c.start_on);
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    SlotBuilder(ACTOR).type(ACTOR_TYPE);
    EXPECT_EQ(run_until_freed(c.start_on + 5, c.start_on), c.freed_on);
    EXPECT_EQ(ram16(ram::stage_end_status), c.freed_on > 0 ? 1u : 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
