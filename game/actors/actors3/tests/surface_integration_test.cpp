// The surface line, its spawner and the swimmers run by the object manager
// through the type table: the line bobs while the spawner releases swimmers
// beyond the screen's right edge, the spawner locks at camera x 1856 and the
// swimmers turn to flee, the line locks the arena at camera x 3774, hands the
// camera over at camera y 511, and holds itself under the descending camera
// until the pan is done. The line's course is worked out frame by frame from
// its spring and sink.
#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "game/objects/tests/objects_fixture.h"
#include "surface_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace surface_kit;

constexpr int LINE = 2, SPAWNER = 3, FIRST = 4;
constexpr uint16_t T_LINE = 360, T_SWIMMER = 361, T_SPAWNER = 362, T_MARKER = 99, T_FOLLOWER = 285;
constexpr int PLAYER_X = 1700, PLAYER_Y = 600;
constexpr int ARENA_FRAME = 220, DESCENT_FRAME = 240, PAN_DONE_FRAME = 300, LAST_FRAME = 320;

int64_t clamp(int64_t v, int64_t limit) { return std::min(std::max(v, -limit), limit); }

// The line as its routines move it: the manager adds y_vel once the set-up
// has set flags bit 0, then the state's spring or sink runs.
struct LineModel {
  int64_t y = 0, y_vel = 0;
  int state = 0;
  bool moving = false;
  void frame(int cam_x, int64_t cam_y, bool pan_done) {
    if (moving) y += y_vel;
    auto spring = [&] { y_vel = clamp(y_vel + ((0x800000 - y) >> 11), 0x14000); };
    auto sink = [&] {
      if ((cam_y >> 16) + 64 <= (y >> 16)) {
        y = cam_y + 0x400000;
        y_vel = 0;
      } else {
        y_vel = clamp(y_vel + 0x2000, 0x20000);
      }
    };
    if (state == 0) {
      y = 0x007FFFF0;
      y_vel = 0x14000;
      moving = true;
      state = 1;
    }
    if (state == 1) {
      if (cam_x < 3774) return spring();
      state = 2;
    }
    if (state == 2) {
      if ((cam_y >> 16) < 511) return spring();
      y = cam_y + 0x180000;
      state = 3;
    }
    if (state == 3 && !pan_done) return sink();
    state = 4;
    sink();
  }
};

class SurfaceIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    RomImage& rom = image();
    line_table(rom);
    count_table(rom);
    swimmer_data(rom);
    rom.words(rom::SWIMMER_ANIM_SCRIPT, {0, 0});  // stop on frame 0
    rom.lng(rom::object_type_table + 4 * T_LINE, at::actor_surface_line);
    rom.lng(rom::object_type_table + 4 * T_SPAWNER, at::actor_type361_spawner);
    rom.lng(rom::object_type_table + 4 * T_SWIMMER, at::actor_swimmer);
    for (const DispatchEntry& e : line_routines()) routines({e});
    for (const DispatchEntry& e : swimmer_routines()) routines({e});
    for (const DispatchEntry& e : clamp_routines()) routines({e});
    routines({{at::obj_spawn_type99, obj_spawn_type99}});
    stand_in_services(SVC_RANDOM | SVC_SOUND | SVC_POINTS);
    stub(at::obj_spawn_debris312_at_origin);
    handler_stub(T_MARKER);
    handler_stub(T_FOLLOWER);
    install();
  }
};

TEST_F(SurfaceIntegrationTest, LineSpawnerAndSwimmersThroughTheDescent) {
  services().random = {1};
  ram_w16(ram::random_value, 1);
  ram_w16(ram::difficulty, 1);  // three slots searched
  ram_w32(ram::player_x, static_cast<uint32_t>(PLAYER_X) << 16);
  ram_w16(ram::player_y, PLAYER_Y);
  SlotBuilder(LINE).type(T_LINE);
  SlotBuilder(SPAWNER).type(T_SPAWNER);

  LineModel line;
  std::vector<int> release_frames;
  std::set<int> fled;  // swimmer slots seen fleeing after the lock
  int lock_frame = -1;
  for (int f = 0; f <= LAST_FRAME; ++f) {
    SCOPED_TRACE(f);
    const int cam_x = f < ARENA_FRAME ? 1700 + f : 3774;
    const int64_t cam_y = f < DESCENT_FRAME ? 0 : static_cast<int64_t>(511 + (f - DESCENT_FRAME)) << 16;
    const bool pan_done = f >= PAN_DONE_FRAME;
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    ram_w16(ram::camera_x, static_cast<uint16_t>(cam_x));
    ram_w32(ram::camera_y, static_cast<uint32_t>(cam_y));
    ram_w16(ram::screen_origin, static_cast<uint16_t>(cam_x - 128));
    ram_w16(ram::screen_origin + 4, static_cast<uint16_t>((cam_y >> 16) - 128));
    if (pan_done) ram_w16(ram::pan_state_y, 2);
    std::vector<uint16_t> types_before;
    for (int s = FIRST; s < FIRST + 6; ++s) types_before.push_back(static_cast<uint16_t>(slot_get(s, obj::type)));
    const bool spawner_live = slot_get(SPAWNER, obj::type) == T_SPAWNER;

    call(at::obj_run_all);
    line.frame(cam_x, cam_y, pan_done);

    ASSERT_EQ(slot_get(LINE, obj::type), T_LINE) << "the line never frees itself";
    ASSERT_EQ(slot_get(LINE, obj::y), static_cast<uint32_t>(line.y));
    ASSERT_EQ(slot_get_signed(LINE, obj::y_vel), line.y_vel);
    ASSERT_EQ(slot_get(LINE, obj::state), static_cast<uint32_t>(line.state));
    ASSERT_EQ(ram16(ram::surface_level), static_cast<uint16_t>(line.y >> 16));
    ASSERT_EQ(slot_x(LINE), PLAYER_X);

    // Releases: every 50 frames (the timer is 48 + 1) while the camera is
    // left of 1856, into the first free of slots 4-6.
    for (int s = FIRST; s < FIRST + 6; ++s) {
      if (types_before[s - FIRST] == 0 && slot_get(s, obj::type) == T_SWIMMER) {
        release_frames.push_back(f);
        EXPECT_EQ(s, FIRST + static_cast<int>(release_frames.size()) - 1);
        EXPECT_EQ(slot_x(s), cam_x + 352);
        EXPECT_EQ(slot_y(s), (line.y >> 16) + 1) << "random 1 below the line of this frame";
        EXPECT_EQ(slot_get(s, obj::flags), 0x53u) << "set up in the frame of its release";
      }
    }
    if (spawner_live && cam_x >= 1856) {
      lock_frame = f;
      EXPECT_EQ(slot_get(SPAWNER, obj::type), 0u);
      for (int s = FIRST; s < FIRST + 6; ++s) EXPECT_EQ(ram16(slot::address(s) + 82), 1u) << s;
      EXPECT_EQ(ram16(ram::camera_limits), 1856u);
      EXPECT_EQ(ram16(ram::player_limits), 1856u);
    }
    // Fleeing shows as the top speed 8.0: the flee ends in the same call as
    // it starts, this far right of the player, and the new heading comes a
    // frame later.
    if (lock_frame >= 0 && f < ARENA_FRAME)
      for (int s = FIRST; s < FIRST + 3; ++s)
        if (slot_get(s, obj::type) == T_SWIMMER && slot_get(s, swimmer::speed_limit) == 0x80000) fled.insert(s);

    if (f == ARENA_FRAME) {
      EXPECT_EQ(slot_get(slot::LAST, obj::type), T_MARKER);
      EXPECT_EQ(ram16(ram::camera_limits), 3775u);
      EXPECT_EQ(ram16(ram::camera_limits + 6), 719u);
      EXPECT_EQ(ram16(ram::player_limits + 2), 4095u);
      for (int s = FIRST; s < FIRST + 3; ++s) EXPECT_EQ(slot_get(s, obj::type), 0u) << "culled off the new view";
    }
    if (f == DESCENT_FRAME) {
      EXPECT_EQ(slot_get(slot::LAST, obj::type), 0u);
      EXPECT_EQ(ram16(ram::camera_mode), 3u);
      EXPECT_EQ(ram32(ram::pan_target_y), 0x02CF0000u);
    }
    if (f == PAN_DONE_FRAME) {
      EXPECT_EQ(slot_get(FIRST, obj::type), T_FOLLOWER);
      EXPECT_EQ(ram16(ram::camera_limits + 4), 719u);
    }
  }
  EXPECT_EQ(release_frames, (std::vector<int>{0, 50, 100})) << "the fourth finds slots 4-6 in use";
  EXPECT_EQ(lock_frame, 156);
  EXPECT_EQ(fled, (std::set<int>{4, 5, 6}));
  EXPECT_EQ(line.state, 4);
}

}  // namespace VXM_TEST_FILE
}  // namespace
