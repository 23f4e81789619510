// The plane-B body with its box, weak point and companion through the real
// object manager: the opening after a retry, the band, the pause, a hop in
// which the weak point comes out and is hit, the knock-back glide with the
// companion's hit reaction and the palette flash fed by the weak point, and
// the return to the pause once the body rests.
#include <vector>

#include "plane_b_fight_fixture.h"
#include "game/objects/tests/objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace plane_b_fight;

constexpr uint16_t BODY_TYPE = 299;
constexpr uint16_t BOX_TYPE = 1;

class PlaneBFightIntegrationTest : public PlaneBFightWorld<ObjectsTest> {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    plane_b_world();
    rom_w32(rom::object_type_table + 4 * BODY_TYPE, at::actor_plane_body);
    rom_w32(rom::object_type_table + 4 * 332, at::actor_flash_mirror_part);
    rom_w32(rom::object_type_table + 4 * 348, at::actor_body_companion);
    handler_stub(BOX_TYPE);
    // The companion's two animations: a two-frame loop, and a held frame.
    image().words(rom::BGBODY_COMPANION_ANIM, {4, 1, 4, 2, 0xFFFF}).lng(rom::BGBODY_COMPANION_ANIM + 10,
                                                                        rom::BGBODY_COMPANION_ANIM);
    image().words(rom::BGBODY_COMPANION_HIT_ANIM, {0, 3});
    mapping_frames(std::vector<std::vector<Piece>>(80, {{0, 0, 0x00, 1}}));
    stand_in_services(SVC_SOUND | SVC_POINTS);
    install();
  }
};

struct Frame {
  uint16_t state, substate, timer, weak_step, ext, weak_type, companion_state, companion_hold, box_events;
  int16_t hits, weak_hp, flash;
  bool attackable;
  uint32_t body_x;
  int32_t x_vel, y_vel;
  std::vector<uint16_t> sounds;
};

TEST_F(PlaneBFightIntegrationTest, OpeningBandPauseHopHitGlideAndBackToThePause) {
  SlotBuilder(BODY).type(BODY_TYPE);
  ram_w16(ram::stage_retry_count, 1);
  ram_w16(ram::random_value, 2);  // direction 0: knocked back by (-6.0, -3.0)
  ram_w32(ram::player_x, PARK_X);
  ram_w16(ram::screen_origin, 3000);
  ram_w16(ram::screen_origin + 4, 100);
  std::vector<Frame> seen;
  for (int f = 0; f < 240; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    if (f == 3) ram_w32(ram::anim_b_script, 0);  // the block script has drawn the picture
    if (f == 136) slot_put(WEAK_POINT, obj::damage, 0xFFFF);  // the player's hit
    const size_t sounds_before = services().sounds.size();
    call(at::obj_run_all);
    Frame s{};
    s.state = static_cast<uint16_t>(slot_get(BODY, obj::state));
    s.substate = static_cast<uint16_t>(slot_get(BODY, obj::substate));
    s.timer = static_cast<uint16_t>(slot_get(BODY, obj::timer));
    s.weak_step = static_cast<uint16_t>(slot_get(BODY, obj::weak_step));
    s.ext = ram16(ram::bgbody_ext_reach);
    s.weak_type = static_cast<uint16_t>(slot_get(WEAK_POINT, obj::type));
    s.companion_state = static_cast<uint16_t>(slot_get(COMPANION, obj::state));
    s.companion_hold = static_cast<uint16_t>(slot_get(COMPANION, obj::hold_hidden));
    s.box_events = ram16(slot_field(BOX, obj::events));
    s.hits = static_cast<int16_t>(slot_get(BODY, obj::hits_left));
    s.weak_hp = static_cast<int16_t>(slot_get(WEAK_POINT, obj::hp));
    s.flash = static_cast<int16_t>(slot_get(BODY, obj::flash_timer));
    s.attackable = slot_get(WEAK_POINT, obj::flags) & 0x40;
    s.body_x = slot_get(BODY, obj::body_x);
    s.x_vel = slot_get_signed(BODY, obj::x_vel);
    s.y_vel = slot_get_signed(BODY, obj::y_vel);
    s.sounds.assign(services().sounds.begin() + static_cast<long>(sounds_before), services().sounds.end());
    seen.push_back(s);
  }

  // Worked out frame by frame: the body runs before its parts (slots 18-20).
  struct Check {
    int frame;
    uint16_t state, substate, timer, weak_step, ext, weak_type, companion_state, companion_hold, box_events;
    int16_t hits, flash;
  } table[] = {
      {0, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0},            // set-up; the new companion sets itself up
      {2, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0},            // the block script runs
      {3, 2, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0},
      {4, 3, 0, 63, 0, 0, 0, 1, 0, 0, 0, 0},           // parked, companion shown, 65 calls after a retry
      {67, 3, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0},
      {68, 4, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0},           // home
      {69, 5, 1, 0, 0, 0, 0, 1, 1, 0, 1, 0},           // the fight opens the band
      {71, 5, 2, 1, 0, 0, 0, 1, 1, 0, 1, 0},
      {85, 5, 3, 15, 0, 0, 0, 1, 1, 0, 1, 0},
      {86, 5, 4, 31, 0, 0, 0, 1, 1, 0, 1, 0},          // the pause: 33 calls
      {117, 5, 4, 0, 0, 0, 0, 1, 1, 0, 1, 0},
      {118, 5, 5, 0xFFFF, 0, 0, 0, 1, 1, 0, 1, 0},
      {119, 5, 6, 512, 0, 0, 0, 1, 0, 0x00D0, 1, 0},   // the hop: armed, companion shown
      {120, 5, 6, 511, 1, 1, 332, 1, 0, 0x00D0, 1, 0}, // the weak point spawns
      {133, 5, 6, 498, 1, 14, 332, 1, 0, 0x00D0, 1, 0},
      {134, 5, 6, 497, 2, 15, 332, 1, 0, 0x00D0, 1, 0},
      {136, 5, 6, 495, 2, 15, 332, 1, 0, 0x00D0, 1, 0},
      {137, 5, 7, 495, 4, 14, 332, 3, 1, 0, 0, 31},    // destroyed: knock-back, glide, hit reaction; the part mirrors its flash
      {138, 5, 7, 495, 4, 13, 332, 3, 1, 0, 0, 30},    // the weak point's hit flash reaches the body
      {151, 5, 7, 495, 4, 0, 332, 3, 1, 0, 0, 17},
      {152, 5, 7, 495, 5, 0, 0, 3, 1, 0, 0, 16},       // retracted and freed; the flash runs on
      {167, 5, 7, 495, 5, 0, 0, 3, 1, 0, 0, 1},
      {185, 5, 7, 495, 5, 0, 0, 0, 1, 0, 0, 0},        // the 49th hit-reaction call
      {186, 5, 7, 495, 5, 0, 0, 1, 1, 0, 0, 0},
      {231, 5, 7, 495, 5, 0, 0, 1, 1, 0, 0, 0},
      {232, 5, 8, 495, 5, 0, 0, 1, 1, 0, 0, 0},        // at rest after 96 glide calls
      {233, 5, 4, 31, 5, 0, 0, 1, 1, 0, 0, 0},         // back to the pause
  };
  for (const Check& c : table) {
    SCOPED_TRACE(c.frame);
    const Frame& s = seen[static_cast<size_t>(c.frame)];
    EXPECT_EQ(s.state, c.state);
    EXPECT_EQ(s.substate, c.substate);
    EXPECT_EQ(s.timer, c.timer);
    EXPECT_EQ(s.weak_step, c.weak_step);
    EXPECT_EQ(s.ext, c.ext);
    EXPECT_EQ(s.weak_type, c.weak_type);
    EXPECT_EQ(s.companion_state, c.companion_state);
    EXPECT_EQ(s.companion_hold, c.companion_hold);
    EXPECT_EQ(s.box_events, c.box_events);
    EXPECT_EQ(s.hits, c.hits);
    EXPECT_EQ(s.flash, c.flash);
  }
  EXPECT_EQ(seen[4].body_x, PARK_X);
  EXPECT_EQ(seen[68].body_x, HOME_X);
  EXPECT_EQ(seen[70].body_x, PARK_X);
  EXPECT_FALSE(seen[133].attackable);
  EXPECT_TRUE(seen[134].attackable);
  EXPECT_EQ(seen[136].weak_hp, -1) << "the manager applies the hit after the weak point's turn";
  EXPECT_EQ(seen[137].weak_hp, 0) << "the weak point recovers on its next turn";
  EXPECT_FALSE(seen[137].attackable);
  EXPECT_EQ(seen[137].x_vel, FX(-6) + 0x1000) << "knock-back, damped once in the same call";
  EXPECT_EQ(seen[137].y_vel, FX(-3) + 0x1000);
  EXPECT_EQ(seen[184].y_vel, 0);
  EXPECT_NE(seen[231].x_vel, 0);
  EXPECT_EQ(seen[232].x_vel, 0);
  EXPECT_EQ(ram16(ram::palette_line_1), 0x0000u) << "the last flash palette, 0 & 3";
  EXPECT_EQ(seen[69].sounds, (std::vector<uint16_t>{0x06AF, 0x0091}));
  EXPECT_TRUE(seen[4].sounds.empty()) << "no park sound after a retry";
  EXPECT_EQ(seen[137].sounds, std::vector<uint16_t>{0x0292});
  EXPECT_EQ(services().awards, std::vector<uint16_t>{332});
  EXPECT_EQ(ram16(ram::raster_step), 3u);
  EXPECT_EQ(ram16(ram::raster_hold), band_height(14));
  EXPECT_EQ(defeat_calls, 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
