// The thrower fight run by the real object manager through the object type
// table, frame by frame from the creation of the pair: the entry swoop, two
// follow phases with their charges around a fly-by with its volley, the
// boomerang's throw and catch, and the next follow phase. Also the guarded frames' write through
// the manager's sprite-table cursor.
#include <algorithm>

#include "game/objects/tests/objects_fixture.h"
#include "thrower_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// The player stands where the boomerang's whole flight stays at positive x
// (the direction maths takes the words as unsigned).
constexpr int PLAYER_X = 200;
constexpr int PLAYER_Y = 144;

class ThrowerIntegrationTest : public ThrowerTest {
 protected:
  void SetUp() override {
    ThrowerTest::SetUp();
    // The manager's routines, except the searches and clears that stand-ins
    // already serve.
    routines_behind(manager_routine_entries());
    image()
        .lng(rom::object_type_table + 4 * thrower_set::THROWER_TYPE, at::actor_thrower_029eee)
        .lng(rom::object_type_table + 4 * thrower_set::BOOMERANG_TYPE, at::actor_return_02a752);
    // Mapping frames 0-560, each one 8 x 8 piece at the origin.
    constexpr uint32_t FRAMES = 561;
    const uint32_t data = rom::OBJECT_MAPPING_TABLE + 2 * FRAMES;
    for (uint32_t f = 0; f < FRAMES; ++f) image().word(rom::OBJECT_MAPPING_TABLE + 2 * f, data - rom::OBJECT_MAPPING_TABLE);
    image().words(data, {0x0000, 0x0000, 0x0000, 0x0000, 0x0001});
    install();
    // World pixels show at screen pixels + 128: the view window is
    // x -96..416, y -96..320.
    ram_w16(ram::screen_origin, static_cast<uint16_t>(-128));
    ram_w16(ram::screen_origin + 4, static_cast<uint16_t>(-128));
    SlotBuilder(slot::PLAYER).pos(PLAYER_X, PLAYER_Y);
  }
  static uint32_t entry(int n) { return ram::sprite_table_buffer + 8 * static_cast<uint32_t>(n); }
};

struct Frame {
  uint16_t state;     // the thrower's, after the frame
  uint16_t step;      // the boomerang's
  int32_t x, y;
  uint32_t x_vel, y_vel;
  bool charging;
  std::vector<uint16_t> sounds;
  std::vector<int> shots;  // slots holding a volley shot
};

// The values in order, each run of equal values once.
template <typename F>
std::vector<uint16_t> runs(const std::vector<Frame>& frames, F value) {
  std::vector<uint16_t> out;
  for (const Frame& f : frames)
    if (out.empty() || out.back() != value(f)) out.push_back(value(f));
  return out;
}

TEST_F(ThrowerIntegrationTest, EntryFollowFlyByVolleyThrowAndCatch) {
  call(at::actor_thrower_create_02a2b8);
  std::vector<Frame> frames(1);  // frames[n]: after the manager's n-th frame; [0] the creation
  frames[0] = {1, 0, 400, 0, 0, 0, false, {}, {}};
  int catch_frame = 0;
  for (int n = 1; n <= 3000 && catch_frame == 0; ++n) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(n));
    size_t sounds_before = services().sounds.size();
    call(at::obj_run_all);
    Frame f{static_cast<uint16_t>(slot_get(THROWER, obj::state)), static_cast<uint16_t>(slot_get(BOOMERANG, obj::state)),
            slot_x(THROWER), slot_y(THROWER), slot_get(THROWER, obj::x_vel), slot_get(THROWER, obj::y_vel),
            slot_get(THROWER, flying_thrower::charging) != 0,
            std::vector<uint16_t>(services().sounds.begin() + static_cast<long>(sounds_before), services().sounds.end()),
            {}};
    for (int s = slot::POOL_FIRST; s <= slot::LAST; ++s)
      if (s != BOOMERANG && slot_get(s, obj::type) == thrower_set::BOOMERANG_TYPE) f.shots.push_back(s);
    if (std::find(f.sounds.begin(), f.sounds.end(), 0x0275) != f.sounds.end()) catch_frame = n;
    frames.push_back(f);
  }
  ASSERT_NE(catch_frame, 0) << "the boomerang was never caught";

  // Entry: 47 frames at (400, 0); the 48th aims at (64, 144): direction 28,
  // cos -236 and sin 98 times 128, times 8.
  EXPECT_EQ(frames[47].state, SWOOP);
  EXPECT_EQ(frames[47].x, 400);
  EXPECT_EQ(frames[48].state, WAIT);
  EXPECT_EQ(frames[48].x_vel, 0xFFFC5000u);
  EXPECT_EQ(frames[48].y_vel, 0x00018800u);
  EXPECT_EQ(frames[55].state, WAIT);
  EXPECT_EQ(frames[56].state, WAIT_LOW);
  // 95 frames of 1.53125 px down reach y 145 in frame 143; the brake then
  // finds the thrower far left of x 256 and stops it at once.
  EXPECT_EQ(frames[142].state, WAIT_LOW);
  EXPECT_EQ(frames[142].y, 143);
  EXPECT_EQ(frames[143].state, BRAKE);
  EXPECT_EQ(frames[143].y, 145);
  EXPECT_EQ(frames[144].state, FOLLOW);
  EXPECT_EQ(frames[144].x_vel, 1u);
  EXPECT_EQ(frames[144].y_vel, 0u);

  // The states in order: following, the fly-by and volley, following, the
  // throw with the thrower idle until the catch, following again.
  EXPECT_EQ(runs(frames, [](const Frame& f) { return f.state; }),
            (std::vector<uint16_t>{SWOOP, WAIT, WAIT_LOW, BRAKE, FOLLOW, FLY_OUT, FLY_BACK, VOLLEY, FOLLOW, THROW, IDLE,
                                   FOLLOW}));

  // Each follow phase has 144 following frames (charging frames not counted).
  std::vector<int> phase_frames;
  for (size_t n = 1; n < frames.size(); ++n) {
    const Frame& before = frames[n - 1];
    if (before.state != FOLLOW) continue;
    if (n == 1 || frames[n - 2].state != FOLLOW) phase_frames.push_back(0);
    if (!before.charging) ++phase_frames.back();
  }
  ASSERT_GE(phase_frames.size(), 2u);
  EXPECT_EQ(phase_frames[0], 144);
  EXPECT_EQ(phase_frames[1], 144);

  // Pressed past x 304 twice the thrower charges left, which ends at x 128
  // or less with the charge's speed left in place.
  int charges = 0;
  for (size_t n = 1; n < frames.size(); ++n) {
    if (!frames[n - 1].charging && frames[n].charging) {
      ++charges;
      EXPECT_GT(frames[n].x, 304) << n;
      EXPECT_EQ(frames[n].x_vel, 0u) << n;
    }
    if (frames[n - 1].charging && !frames[n].charging) {
      EXPECT_LE(frames[n].x, 128) << n;
      EXPECT_EQ(frames[n].x_vel, frames[n - 1].x_vel) << n;
    }
  }
  EXPECT_GE(charges, 2);

  // Fly-out ends at x 32 or less at height 128 or 129, fly-back at x 272.
  auto first = [&](uint16_t state) {
    for (size_t n = 0; n < frames.size(); ++n)
      if (frames[n].state == state) return n;
    return frames.size();
  };
  const size_t back = first(FLY_BACK), volley = first(VOLLEY);
  ASSERT_LT(volley, frames.size());
  EXPECT_LE(frames[back].x, 32);
  EXPECT_TRUE(frames[back].y == 128 || frames[back].y == 129) << frames[back].y;
  EXPECT_EQ(frames[volley].x, 272);
  EXPECT_EQ(frames[volley].x_vel, 0u);

  // The volley: 128 frames, a pair of shots on its 1st, 17th ... 113th frames.
  std::vector<size_t> pairs;
  for (size_t n = volley + 1; n < frames.size() && frames[n - 1].state == VOLLEY; ++n)
    if (std::count(frames[n].sounds.begin(), frames[n].sounds.end(), 0x0031) == 1) pairs.push_back(n - volley);
  EXPECT_EQ(pairs, (std::vector<size_t>{1, 17, 33, 49, 65, 81, 97, 113}));
  EXPECT_EQ(frames[volley + 128].state, FOLLOW);
  EXPECT_EQ(frames[volley + 1].shots.size(), 2u);
  // Each shot lives 57 frames: four pairs are in view at most.
  EXPECT_EQ(frames[volley + 57].shots.size(), 8u);
  EXPECT_EQ(frames[volley + 58].shots.size(), 6u);
  // Shots leave at 6 px per frame and are removed outside the view window.
  const int first_shot = frames[volley + 1].shots[0];
  size_t gone = volley + 1;
  while (gone < frames.size() && !frames[gone].shots.empty() &&
         std::find(frames[gone].shots.begin(), frames[gone].shots.end(), first_shot) != frames[gone].shots.end())
    ++gone;
  // Made at x 240 in the volley's first frame, moved from the next frame on,
  // culled once its x is below -96: after 57 moves.
  EXPECT_EQ(gone - (volley + 1), 57u);

  // The throw: the state after the second phase is 9; the boomerang leaves
  // the hand the same frame, blinks for 48 frames, flies, turns, comes back
  // and is caught; the thrower then follows again.
  const size_t thrown = first(IDLE);
  ASSERT_LT(thrown, frames.size());
  EXPECT_EQ(frames[thrown].step, LAUNCH);
  EXPECT_EQ(frames[thrown + 47].step, LAUNCH);
  EXPECT_EQ(frames[thrown + 48].step, APPROACH56);
  EXPECT_EQ(slot_get(BOOMERANG, boomerang::target_x), static_cast<uint32_t>(PLAYER_X));
  EXPECT_EQ(slot_get(BOOMERANG, boomerang::target_y), static_cast<uint32_t>(PLAYER_Y));
  std::vector<uint16_t> steps;
  for (size_t n = thrown; n < frames.size(); ++n)
    if (steps.empty() || steps.back() != frames[n].step) steps.push_back(frames[n].step);
  ASSERT_GE(steps.size(), 5u);
  EXPECT_EQ(std::vector<uint16_t>(steps.begin(), steps.begin() + 5),
            (std::vector<uint16_t>{LAUNCH, APPROACH56, TURN, SPEEDUP12, HOME}));
  EXPECT_EQ(steps.back(), ATTACHED);
  EXPECT_EQ(frames[static_cast<size_t>(catch_frame)].state, FOLLOW);
  EXPECT_EQ(frames[static_cast<size_t>(catch_frame)].step, ATTACHED);
  EXPECT_EQ(slot_get(BOOMERANG, obj::x_vel), 0u);
  // The pair's sounds in order: the volley's eight, the launch and the catch.
  std::vector<uint16_t> sounds;
  for (const Frame& f : frames) sounds.insert(sounds.end(), f.sounds.begin(), f.sounds.end());
  std::vector<uint16_t> want(8, 0x0031);
  want.push_back(0x0223);
  want.push_back(0x0275);
  EXPECT_EQ(sounds, want);
}

TEST_F(ThrowerIntegrationTest, GuardedFrameWritesThroughTheManagersSpriteCursor) {
  call(at::actor_thrower_create_02a2b8);
  // In a guarded pose with damage pending; the script holds the pose.
  image().words(0x040000, {0x0000, 557});
  SlotBuilder(THROWER, SlotBuilder::keep).state(IDLE).pos(200, 100).frame(557).anim_script(0x040000)
      .field(obj::damage, static_cast<uint16_t>(-40));
  SlotBuilder(BOOMERANG, SlotBuilder::keep).pos(216, 92);
  const int32_t hp = slot_get_signed(THROWER, obj::hp);
  for (int e = 10; e < 80; ++e) ram_w32(entry(e), 0), ram_w32(entry(e) + 4, 0);
  RamSnapshot before = ram_snapshot();
  ram_w16(ram::frame_counter, 1);
  call(at::obj_run_all);

  EXPECT_EQ(slot_get_signed(THROWER, obj::hp), hp) << "the pending damage was dropped";
  EXPECT_EQ(slot_get(THROWER, obj::hit_flash), 0u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0202}));
  // The boomerang (slot 18) was drawn into entry 10 before the thrower ran,
  // so the thrower's A2 was entry 11: its word landed 54 bytes on, in the x
  // word of entry 17, past the sprites drawn this frame.
  EXPECT_EQ(ram16(entry(17) + 6), 64u);
  EXPECT_EQ(ram16(entry(11) + 4), 1u) << "the thrower's own piece";
  EXPECT_EQ(ram16(entry(12) + 4), 0u) << "nothing after it";
  for (uint32_t a : ram_changes_outside(before, {{slot::address(BOOMERANG), slot::address(THROWER) + 127},
                                               {ram::sprite_table_buffer, ram::sprite_table_buffer + 639},
                                               {0xFFB000, 0xFFBFFF},
                                               {0xFFFC00, 0xFFFFFF}}))
    ADD_FAILURE() << "changed $" << std::hex << a;
}

}  // namespace VXM_TEST_FILE
}  // namespace
