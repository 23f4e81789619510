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
namespace VXM_TEST_FILE {

namespace {

constexpr uint16_t LEAPER_TYPE = 280;

class LeaperIntegrationTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    routines_behind(manager_routine_entries());
    image()
        .lng(rom::object_type_table + 4 * LEAPER_TYPE, at::actor_leaper_setpiece)
        .words(rom::LEAPER_ANIM_DROP, {0x0000, 0x0000})
        .words(rom::LEAPER_ANIM_STAND, {0x0000, 0x0000})
        // Mapping frame 0: one 8 x 8 piece at the origin.
        .words(rom::OBJECT_MAPPING_TABLE, {0x0002, 0x0000, 0x0000, 0x0000, 0x0000, 0x0001});
    before_install();
    install();
  }
  virtual void before_install() {}

  // Stands in for the player's movement, the camera pan and the palette
  // script service over one frame of the opening: the player walks by its
  // velocity while it is held, the camera pans 8 pixels a frame toward x 1536
  // (y is already there) and a started palette script runs for 10 frames.
  void opening_world() {
    if (ram16(ram::player_state) == 30)
      ram_w32(ram::player_x, ram32(ram::player_x) + ram32(ram::player_x_vel));
    if (ram16(ram::camera_mode) == 3) {
      uint16_t cx = ram16(ram::camera_x);
      ram_w16(ram::camera_x, std::min<uint16_t>(cx + 8, 1536));
      ram_w16(ram::pan_state_y, 2);
      ram_w16(ram::pan_state_x, ram16(ram::camera_x) == 1536 ? 2 : 1);
    }
    if (ram8(ram::palette_scripts + 1) != 0) {
      if (script_frames_ < 0) script_frames_ = 10;
      if (--script_frames_ == 0) {
        ram_w8(ram::palette_scripts + 1, 0);
        script_frames_ = -1;
      }
    }
  }
  int script_frames_ = -1;  // frames left of a running palette script
};

TEST_F(LeaperIntegrationTest, OpeningFromTheStageSlotToTheFight) {
  SlotBuilder(LEAPER_START).type(LEAPER_TYPE);
  player_at(1900, 960);
  ram_w16(ram::camera_x, 1400);
  ram_w16(ram::camera_y, 767);

  std::vector<uint16_t> states;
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

    opening_world();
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

// The whole fight on the real routines: after the opening the leaper leaps,
// and from the top of its first leap on the player's attack lands on every
// frame: a hit in the air, then hits on the ground, each stunning it until
// its counter runs out and the defeat plays into state 27. Its effects and
// shots stand in as objects that vanish on their first frame; the guard box
// stays idle.
class LeaperFightIntegrationTest : public LeaperIntegrationTest {
 protected:
  static constexpr uint32_t VANISHING_HANDLER = 0x039CC8;
  static constexpr uint32_t IDLE_HANDLER = 0x039CCA;
  void SetUp() override {
    real_fight_ = true;
    LeaperIntegrationTest::SetUp();
  }
  void before_install() override {
    image()
        .lng(rom::object_type_table + 4 * 85, VANISHING_HANDLER)
        .lng(rom::object_type_table + 4 * 281, VANISHING_HANDLER)
        .lng(rom::object_type_table + 4 * 87, IDLE_HANDLER)
        .words(rom::LEAPER_ANIM_FIGHT, {0x0000, 0x0000})
        .words(rom::LEAPER_ANIM_AIR, {0x0000, 0x0000})
        .words(rom::LEAPER_ANIM_HURT, {0x0000, 0x0000});
    stub(VANISHING_HANDLER, [] { ram_w16(g_machine.cpu.a[1] & 0xFFFFFF, 0); });
    stub(IDLE_HANDLER);
  }
};

TEST_F(LeaperFightIntegrationTest, OpeningLeapHitsStunsAndDefeat) {
  SlotBuilder(LEAPER_START).type(LEAPER_TYPE);
  player_at(1900, 960);
  ram_w16(ram::camera_x, 1400);
  ram_w16(ram::camera_y, 767);

  std::vector<uint16_t> states;
  std::vector<int> stun_runs;
  int run = 0, fight = -1, done = -1;
  bool hitting = false;
  for (int f = 0; f < 4000 && (done < 0 || f <= done + 1); ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    if (hitting) slot_put(LEAPER, obj::damage, 0xFFFF);
    call(at::obj_run_all);
    uint16_t s = static_cast<uint16_t>(uget(obj::state, LEAPER));
    if (states.empty() || states.back() != s) {
      if (!states.empty() && states.back() == 35) stun_runs.push_back(run);
      states.push_back(s);
      run = 0;
    }
    ++run;
    if (fight < 0 && s == WAIT_STATE) fight = f;
    if (!hitting && s == LEAP_STATE && uget(obj::substate, LEAPER) == 1) hitting = true;
    if (s == 26) hitting = false;
    if (s == 27 && done < 0) done = f;
    opening_world();
  }

  ASSERT_GE(fight, 0) << "the opening ran into the fight";
  ASSERT_GE(done, 0) << "the defeat ran into state 27";
  auto count = [&states](uint16_t s) { return std::count(states.begin(), states.end(), s); };
  // Hit in the rise of the first leap: the air reaction spends 2 of 16.
  auto first_hit = std::find_if(states.begin(), states.end(), [](uint16_t s) { return s == 34 || s == 35; });
  ASSERT_NE(first_hit, states.end());
  EXPECT_EQ(*first_hit, 34) << "the first hit lands in the air";
  EXPECT_EQ(count(34), 1);
  // 14 left: 14 ground hits survive, the 15th defeats.
  EXPECT_EQ(count(35), 14);
  EXPECT_EQ(std::count(services().sounds.begin(), services().sounds.end(), 0x009A), 16) << "one hit sound per hit";
  EXPECT_EQ(stun_runs, std::vector<int>(14, 31)) << "the hit frame and 30 more of shaking in state 35";
  EXPECT_EQ(count(26), 1);
  EXPECT_EQ(services().awards, std::vector<uint16_t>{LEAPER_TYPE});
  EXPECT_EQ(sget(leaper::hits_left, LEAPER), -1);
  EXPECT_EQ(uget(obj::hp, LEAPER), 0x7FFFu);
  EXPECT_EQ(uget(obj::type, 11), 0u) << "no guard box left behind";
  std::vector<uint32_t> called = call_addresses();
  EXPECT_NE(std::find(called.begin(), called.end(), LEAPER_AFTER_DEFEAT), called.end())
      << "state 27's routine runs on the next frame";
}

}  // namespace VXM_TEST_FILE
}  // namespace
