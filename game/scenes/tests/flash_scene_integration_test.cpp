// The flash scene run by the object manager through the type table from its
// set-up to its white fade and the state after it, over the frames its
// timers give: the part, the two type-381 objects, the sparkles in the effect
// pool, the burst, the band and the fade. The scene's shared routines are
// recording stand-ins; the other objects' handlers do nothing.
#include <algorithm>
#include <vector>

#include "game/objects/tests/objects_fixture.h"
#include "flash_scene_routines.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int ACTOR = 2;  // $FFC100, the first slot the manager runs
constexpr uint16_t FLASH_TYPE = 370;
constexpr uint32_t SPARK_ANIM = 0x060000;
constexpr uint32_t AFTER_WAIT = 0x036D8C;  // the state after the last wait: a stand-in

enum State : uint16_t { SETUP, WAIT, SPAWN_A, SPARKLE_A, SPAWN_B, SPARKLE_B, BURST, BAND, FILL, WIDEN, WAIT_END, AFTER };

class FlashSceneIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    RomImage& rom = image();
    flash_scene_states(rom, AFTER_WAIT);
    rom.lng(rom::FLASH_SCENE_SPARKLE_RECORD, 0).lng(rom::FLASH_SCENE_SPARKLE_RECORD + 4, 0)
        .lng(rom::FLASH_SCENE_SPARKLE_RECORD + 8, SPARK_ANIM).word(rom::FLASH_SCENE_SPARKLE_RECORD + 12, 30);
    for (uint32_t script : {rom::FLASH_SCENE_PART_ANIM, rom::FLASH_SCENE_TYPE381_ANIM, rom::EASE_POINT_ANIM, SPARK_ANIM})
      rom.words(script, {0x0000, 0x0000});
    rom.lng(rom::object_type_table + 4 * FLASH_TYPE, at::scene_flash_run);
    for (int type : {85, 87, 381}) handler_stub(type);
    for (const DispatchEntry& e : flash_scene_routines()) routines({e});
    routines({{at::obj_find_free_effect_slot, obj_find_free_effect_slot},
              {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
              {at::obj_return_carry_set, obj_return_carry_set},
              {at::obj_return_carry_clear, obj_return_carry_clear},
              {at::obj_random_offset, obj_random_offset},
              {at::obj_random_offset_y, obj_random_offset_y}});
    stand_in_services(SVC_SOUND);
    stub(at::cam_reset);
    stub(AFTER_WAIT);
    stub(at::scene_upload_generated_tile, [this] { ++tile_uploads; });
    stub(at::scene_fill_row_upload, [this] {
      rows.push_back(g_machine.cpu.a[6]);
      for (uint32_t i = 0; i < 40; ++i) ram_w16(g_machine.cpu.a[5] + 2 * i, g_machine.cpu.d[0] & 0xFFFF);
    });
    stub(at::scene_spawn_type382);
    stub(at::scene_start_fade, [this] {
      ++fades;
      ram_w32(g_machine.cpu.a[1] + 100, ram::palette_scripts);
    });
    install();
  }
  int tile_uploads = 0, fades = 0;
  std::vector<uint32_t> rows;
};

TEST_F(FlashSceneIntegrationTest, PlaysFromSetUpToTheWhiteFade) {
  SlotBuilder(ACTOR).type(FLASH_TYPE);
  std::vector<int> entered(AFTER + 1, -1);  // the frame each state was first run in
  int pool_peak = 0, frame = 0, burst_sparks = 0;
  for (; frame < 2000; ++frame) {
    const uint16_t state = static_cast<uint16_t>(slot_get(ACTOR, obj::state));
    if (state <= AFTER && entered[state] < 0) entered[state] = frame;
    if (state == AFTER) break;
    ram_w16(ram::frame_counter, static_cast<uint32_t>(frame));
    ram_w16(ram::random_value, static_cast<uint32_t>(frame * 0x2F1D + 7));
    call(at::obj_run_all);
    int pool = 0;
    for (int s = 48; s < 64; ++s) pool += slot_get(s, obj::type) == 85;
    pool_peak = std::max(pool_peak, pool);
    if (slot_get(ACTOR, obj::state) < BURST) {
      for (int s = 3; s < 48; ++s)
        ASSERT_NE(slot_get(s, obj::type), 85u) << "spark outside the effect pool before the burst, frame " << frame;
    } else if (state == BURST) {
      for (int s = 4; s < 44; ++s) burst_sparks += slot_get(s, obj::type) == 85;
    }
  }
  ASSERT_EQ(slot_get(ACTOR, obj::state), static_cast<uint32_t>(AFTER));
  for (int s = SETUP; s < AFTER; ++s) EXPECT_LT(entered[s], entered[s + 1]) << s;
  EXPECT_EQ(entered[SPAWN_A] - entered[WAIT], 101);      // timer 100
  const int first_row = (entered[FILL] + 7) / 8 * 8;    // eight rows, on the frames that are multiples of 8
  EXPECT_EQ(entered[FILL + 1] - entered[FILL], first_row + 56 - entered[FILL] + 1);
  EXPECT_EQ(entered[WAIT_END] - entered[WIDEN], 13);     // rows 12 .. 0
  EXPECT_EQ(entered[AFTER] - entered[WAIT_END], 141);    // timer 140
  EXPECT_EQ(pool_peak, 16);                              // the sparkles fill the pool
  EXPECT_EQ(tile_uploads, 1 + 8);
  EXPECT_EQ(rows.size(), 2u + 26u);
  EXPECT_EQ(fades, 2);
  EXPECT_EQ(burst_sparks, 40);
  EXPECT_EQ(slot_get(4, obj::type), 0u);  // the spark in the part's slot went with the part
  EXPECT_EQ(ram16(ram::palette_target), 0x0EEEu);
  EXPECT_EQ(ram16(ram::palette_target + 2 * 37), 0u);
  EXPECT_EQ(ram16(ram::palette_target + 2 * 63), 0x0EEEu);
  const std::vector<uint16_t> sounds = services().sounds;
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x0063), 2);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), 0x0496), 1);
  EXPECT_EQ(ram32(0xFFC000 + 128 * ACTOR + 100), ram::palette_scripts);  // the fade's record
}

}  // namespace VXM_TEST_FILE
}  // namespace
