// The arena on a synthetic stage through the real object manager: the stage
// set-up builds the boss, a marker makes a walker, the camera scrolls into
// the arena and a scripted player walks toward the walker. The boss waits,
// appears, drops, settles and starts shooting; the walker wakes, pauses,
// waits, settles and walks. Checked against frames worked out by hand from
// the routines' rules.
#include <algorithm>
#include <map>

#include "arena_fixture.h"
#include "game/objects/tests/objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace arena7;

constexpr int MARKER = 20, WALKER = 33, FIRST_FREE = 2;
constexpr int16_t CAMERA_X0 = 480, PLAYER_X0 = 520, PLAYER_STOP = 640;

class ArenaIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    for (const DispatchEntry& e : arena7_routine_entries()) routines({e});
    stub(at::util_scale_hit_points, [] { ram_w16(ram::scaled_hit_points, 2 * ram16(ram::scaled_hit_points)); });
    stub(IMAGE_STATE_6);
    stub(IMAGE_SUBSTATE);
    stub(SPRITE_HANDLER);
    stand_in_services(SVC_SOUND | SVC_TERRAIN);
    arena7_tables(image());
    // Every frame the family shows: one 8 x 8 piece.
    mapping_frames(std::vector<std::vector<Piece>>(632, std::vector<Piece>{{0, 0, 0x00, 1}}));
    install();
    SlotBuilder(PLAYER).type(1).state(0).pos(PLAYER_X0, 192).hp(16);
    SlotBuilder(MARKER).type(MARKER_TYPE).pos(700, 176);
    ram_w16(ram::camera_x, CAMERA_X0);
    // The stage set-up calls the boss's dispatcher with the player slot.
    call_on(at::actor_state_dispatch_2c394, PLAYER);
    SlotBuilder(PLAYER, SlotBuilder::keep).state(2);
  }
  // One frame: the scripted camera and player, then the object manager.
  void frame(int n) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(n));
    ram_w16(ram::camera_x, static_cast<uint16_t>(std::min(CAMERA_X0 + 4 * n, 512)));
    ram_w16(ram::player_x, static_cast<uint16_t>(std::min(PLAYER_X0 + 2 * n, int{PLAYER_STOP})));
    ram_w16(ram::screen_origin, ram16(ram::camera_x) - 128);  // the culling window follows the camera
    ram_w16(ram::screen_origin + 4, ram16(ram::camera_y) - 128);
    call(at::obj_run_all);
  }
};

// What a frame must leave; -1 / absent: not checked.
struct Row {
  int boss_state = -1, boss_y = -1, walker_state = -1;
  int64_t walker_x_vel = -1;
  std::vector<uint16_t> sounds;
  uint16_t shadow = 0;  // a VDP register-12 word written this frame
  int shot_x = -1;      // the shot's x in the first free slot; -2: no shot yet
  Row& boss(int state, int y = -1) { boss_state = state; boss_y = y; return *this; }
  Row& walker(int state) { walker_state = state; return *this; }
  Row& walker_vel(int64_t v) { walker_x_vel = v; return *this; }
  Row& sound(uint16_t id) { sounds.push_back(id); return *this; }
  Row& vdp(uint16_t word) { shadow = word; return *this; }
  Row& shot(int x) { shot_x = x; return *this; }
};

TEST_F(ArenaIntegrationTest, EntranceFightAndWalkerOverTheFrames) {
  EXPECT_EQ(slot_get(BOSS, obj::type), BOSS_TYPE);
  EXPECT_EQ(slot_get(BOSS, obj::state), 1u);
  const std::map<int, Row> rows = {
      {7, Row().boss(1)},                                     // camera 508
      {8, Row().boss(2)},                                     // camera 512: locked
      {26, Row().walker(0)},                                  // player 572: 128 away
      {27, Row().walker(1)},                                  // 574: wakes, opens its section
      {34, Row().walker(1)},
      {35, Row().walker(2).sound(LANDING_SOUND)},       // eight frames' pause
      {39, Row().boss(2)},
      {40, Row().boss(3, 0)},                       // 32nd frame: placed at (800, 0)
      {41, Row().boss(3, 1)},
      {42, Row().boss(3, 2)},
      {66, Row().walker(2)},
      {67, Row().walker(3)},                                  // 32 frames' wait
      {69, Row().boss(3, 181)},
      {70, Row().boss(4, 192).sound(LANDING_SOUND)},  // 193 after the move: lands
      {85, Row().boss(4)},
      {86, Row().boss(5).vdp(0x8C81)},                  // 16 frames' settle
      {98, Row().walker(3)},
      {99, Row().walker(4).walker_vel(0)},               // 32 frames' settle: attackable
      {114, Row().walker(4).walker_vel(0)},              // phase 15: still standing
      {115, Row().walker_vel(-0x6000)},                           // phase 16: chases the player left
      {116, Row().walker_vel(-0xC000)},
      {120, Row().walker_vel(-0x24000)},                          // -2.25: stops speeding up
      {121, Row().walker_vel(-0x24000)},
      {127, Row().boss(5).shot(-2)},
      {128, Row().boss(5).sound(SHOT_SOUND).shot(784)},  // frame AND $7F = 0: high shot
      {129, Row().shot(777)},
  };
  const int last = rows.rbegin()->first;
  for (int n = 1; n <= last; ++n) {
    services().sounds.clear();
    clear_log();
    frame(n);
    const auto it = rows.find(n);
    if (it == rows.end()) continue;
    const Row& r = it->second;
    SCOPED_TRACE(n);
    if (r.boss_state >= 0) {
      EXPECT_EQ(slot_get(BOSS, obj::state), static_cast<uint32_t>(r.boss_state));
    }
    if (r.boss_y >= 0) {
      EXPECT_EQ(slot_y(BOSS), r.boss_y);
      EXPECT_EQ(slot_x(BOSS), 800);
      EXPECT_EQ(slot_get(SPRITE, obj::type), SPRITE_TYPE);
    }
    if (r.walker_state >= 0) {
      EXPECT_EQ(slot_get(WALKER, obj::state), static_cast<uint32_t>(r.walker_state));
    }
    if (r.walker_x_vel != -1) {
      EXPECT_EQ(slot_get_signed(WALKER, obj::x_vel), r.walker_x_vel);
    }
    EXPECT_EQ(services().sounds, r.sounds);
    std::vector<DevAccess> shadow;
    for (const DevAccess& a : log_words(fake_devices().log))
      if (a.address == 0xC00004 && a.op == 'W') shadow.push_back(a);
    EXPECT_EQ(shadow, (r.shadow ? std::vector<DevAccess>{{'W', 0xC00004, r.shadow}} : std::vector<DevAccess>{}));
    if (r.shot_x == -2) {
      EXPECT_EQ(slot_get(FIRST_FREE, obj::type), 0u);
    }
    if (r.shot_x >= 0) {
      EXPECT_EQ(slot_get(FIRST_FREE, obj::type), SHOT_TYPE);
      EXPECT_EQ(slot_x(FIRST_FREE), r.shot_x);
      EXPECT_EQ(slot_y(FIRST_FREE), 152);
    }
  }
  // What the walker left in the stage and the camera and player limits.
  EXPECT_EQ(slot_get(MARKER, obj::type), 0u);
  EXPECT_EQ(ram32(ram::anim_b_script), section_script(0));
  for (int k = 0; k < 6; ++k) EXPECT_EQ(ram8(ram::stage_layout + section_offset(0, k)), SECTION_BLOCKS[k]);
  EXPECT_EQ(ram16(ram::camera_limits), 512u);
  EXPECT_EQ(ram16(ram::camera_limits + 2), 512u);
  EXPECT_EQ(slot_get(PLAYER, obj::x_min), 512u);
  EXPECT_EQ(slot_get(PLAYER, obj::x_max), 832u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
