// The leaper's opening run by the real object manager through the object
// type table, frame by frame: created in slot 8 by the stage, it rebuilds
// itself in its own slot, takes and walks in the player, waits for the
// camera, closes the arena, appears, drops onto the ground line, hands the
// player back and opens its fight. The test stands in for the player's
// movement, the camera pan and the palette script service.
#include <algorithm>

#include "arena_fixture.h"
#include "game/objects/tests/objects_fixture.h"

namespace {

constexpr uint16_t LEAPER_TYPE = 280;

class LeaperIntegrationTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    for (const DispatchEntry& e : manager_routine_entries()) {
      bool served = std::any_of(table_.begin(), table_.end(),
                                [&e](const DispatchEntry& t) { return t.address == e.address; });
      if (!served) routines({e});
    }
    image()
        .lng(rom::object_type_table + 4 * LEAPER_TYPE, at::actor_leaper_setpiece)
        .words(rom::LEAPER_ANIM_DROP, {0x0000, 0x0000})
        .words(rom::LEAPER_ANIM_STAND, {0x0000, 0x0000})
        // Mapping frame 0: one 8 x 8 piece at the origin.
        .words(rom::OBJECT_MAPPING_TABLE, {0x0002, 0x0000, 0x0000, 0x0000, 0x0000, 0x0001});
    install();
  }
};

TEST_F(LeaperIntegrationTest, OpeningFromTheStageSlotToTheFight) {
  SlotBuilder(LEAPER_START).type(LEAPER_TYPE);
  player_at(1900, 960);
  ram_w16(ram::camera_x, 1400);
  ram_w16(ram::camera_y, 767);

  std::vector<uint16_t> states;
  int script_frames = -1;  // frames left of a running palette script
  int appeared = -1, landed = -1, released = -1, closed = -1, fight = -1;
  for (int f = 0; f < 600 && fight < 0; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    call(at::obj_run_all);
    uint16_t s = static_cast<uint16_t>(uget(obj::state, LEAPER));
    if (states.empty() || states.back() != s) states.push_back(s);
    if (appeared < 0 && uget(obj::type, LEAPER) == LEAPER_TYPE && uget(obj::hidden, LEAPER) == 0) appeared = f;
    if (landed < 0 && uget(obj::timer, LEAPER) == 120) landed = f;
    if (closed < 0 && ram8(ram::arena_closed_bytes) == 0x5C) closed = f;
    if (released < 0 && ram16(ram::player_state) == 0 && states.size() > 2) released = f;
    if (fight < 0 && !shots.empty()) fight = f;

    // The player walks by its velocity while it is held.
    if (ram16(ram::player_state) == 30)
      ram_w32(ram::player_x, ram32(ram::player_x) + ram32(ram::player_x_vel));
    // The camera pans 8 pixels a frame toward x 1536; y is already there.
    if (ram16(ram::camera_mode) == 3) {
      uint16_t cx = ram16(ram::camera_x);
      ram_w16(ram::camera_x, std::min<uint16_t>(cx + 8, 1536));
      ram_w16(ram::pan_state_y, 2);
      ram_w16(ram::pan_state_x, ram16(ram::camera_x) == 1536 ? 2 : 1);
    }
    // A started palette script runs for 10 frames.
    if (ram8(ram::palette_scripts + 1) != 0) {
      if (script_frames < 0) script_frames = 10;
      if (--script_frames == 0) {
        ram_w8(ram::palette_scripts + 1, 0);
        script_frames = -1;
      }
    }
  }

  EXPECT_EQ(uget(obj::type, LEAPER_START), 0u) << "the stage's slot is freed";
  EXPECT_EQ(uget(obj::type, LEAPER), LEAPER_TYPE);
  EXPECT_EQ(states, (std::vector<uint16_t>{2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}))
      << "rebuilt and taken in frame 0; every later state in order";
  ASSERT_GE(fight, 0) << "the fight opened with its first shot";
  EXPECT_EQ(uget(obj::hp, LEAPER), 0u) << "hittable from the fight on";
  EXPECT_LT(closed, appeared);
  EXPECT_LT(appeared, landed);
  EXPECT_LT(landed, released);
  EXPECT_EQ(uget(obj::y, LEAPER), 0x03C00000u) << "on the ground line";
  EXPECT_EQ(ram16(ram::camera_limits), 1536u) << "left bound left where the pan ended";
  EXPECT_EQ(ram16(ram::player_limits + 2), 1536u + 320u);
  // The wait of 100 takes 101 frames; the fight state runs on the frame after.
  EXPECT_EQ(fight - released, 102);
  EXPECT_EQ(palette_starts.size(), 2u);
}

}  // namespace
