// The straight shooter: set-up, its shot countdown, the hit and the wreck.
#include "spawner_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int SHOOTER = 12;
constexpr uint16_t SHOOTER_TYPE = 190;

class StraightShooterTest : public SpawnerTest {
 protected:
  void SetUp() override {
    SpawnerTest::SetUp();
    use();
  }
  HandlerRun run(int frames = 1) { return run_handler(at::actor_straight_shooter, SHOOTER, frames); }
  // Frames (1 = the shooter's first) on which a shot was fired within `frames`.
  std::vector<int> shot_frames(int frames) {
    std::vector<int> shots;
    for (int f = 1; f <= frames; ++f) {
      // Calls are cleared before every frame, so a count of exactly one means a shot in that frame
      // alone.
      clear_calls();
      run();
      if (calls_to(at::obj_fire_at_player) == 1) shots.push_back(f);
    }
    return shots;
  }
};

TEST_F(StraightShooterTest, SetUpForStateZeroOrNegative) {
  // State 0 and states with the top bit set all take the set-up path. The state is then
  // incremented as a word, so 0xFFFF wraps to 0 and 0x8000 becomes 0x8001.
  for (uint16_t state : {0x0000, 0xFFFF, 0x8000}) {
    SCOPED_TRACE(state);
    SlotBuilder(SHOOTER).type(SHOOTER_TYPE).state(state).pos(330, 90).substate(5).field(obj::hit_flash, 7)
        .field(obj::hidden, 1).facing(1).field(obj::damage, 0x12).hp(4).field(shooter::shot_delay, 3);
    tr_a(1) = 0xFF000000u | slot::address(SHOOTER);
    call(at::actor_straight_shooter);
    EXPECT_EQ(slot_get(SHOOTER, obj::state), static_cast<uint16_t>(state + 1));
    // 0xFFFC6000 is -0x3A000 in 16.16 fixed point: the leftward step that the position check below
    // counts four times.
    EXPECT_EQ(slot_get(SHOOTER, obj::x_vel), 0xFFFC6000u);
    EXPECT_EQ(slot_get(SHOOTER, obj::y_vel), 0u);
    EXPECT_EQ(slot_get(SHOOTER, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(SHOOTER, obj::hidden), 0u);
    EXPECT_EQ(ram16(slot::address(SHOOTER) + 26), 0u);
    EXPECT_EQ(ram32(slot::address(SHOOTER) + 30), 0u);
    EXPECT_EQ(slot_get(SHOOTER, obj::anim_script), rom::SHOOTER_ANIM_FLY);
    EXPECT_EQ(ram16(slot::address(SHOOTER) + 38), 0x0053u);
    EXPECT_EQ(ram32(slot::address(SHOOTER) + 54), 0x00080008u);
    EXPECT_EQ(slot_get(SHOOTER, obj::contact_damage), 8u);
    EXPECT_EQ(ram32(slot::address(SHOOTER) + 62), 0u);
    EXPECT_EQ(slot_get(SHOOTER, obj::substate), 5u) << "untouched";
    EXPECT_EQ(slot_get(SHOOTER, obj::hit_flash), 7u) << "untouched";
    EXPECT_EQ(slot_get(SHOOTER, shooter::shot_delay), 3u) << "the creator's delay";
  }
}

TEST_F(StraightShooterTest, FirstShotAfterTheCreatorsDelayThenEvery54Frames) {
  // The first shot comes on frame delay + 2, and each later one 54 frames after it. Delay 0 gives
  // 2, 56 and 110; delay 40 gives 42 and 96, because 150 is past frame 111.
  const std::pair<uint16_t, std::vector<int>> cases[] = {
      {0, {2, 56, 110}},
      {1, {3, 57, 111}},
      {40, {42, 96}},
  };
  for (const auto& [delay, frames] : cases) {
    SCOPED_TRACE(delay);
    SlotBuilder(SHOOTER).type(SHOOTER_TYPE).pos(330, 90).field(shooter::shot_delay, delay);
    EXPECT_EQ(shot_frames(111), frames);
    EXPECT_EQ(slot_get(SHOOTER, obj::state), 1u);
  }
  // The position moves only by the manager's velocity step.
  SlotBuilder(SHOOTER).type(SHOOTER_TYPE).pos(330, 90).field(shooter::shot_delay, 100);
  run(5);
  // Five frames make only four steps, because the set-up frame adds none.
  EXPECT_EQ(slot_get(SHOOTER, obj::x), (330u << 16) - 4 * 0x3A000u);
  EXPECT_EQ(slot_get(SHOOTER, obj::y), 90u << 16);
}

TEST_F(StraightShooterTest, AHitStopsScoresAndFreesTheSlotNineFramesOn) {
  for (uint16_t state : {1, 0}) {  // shot in flight, or before its set-up ran
    SCOPED_TRACE(state);
    // An hp of -2 is negative, and the handler takes that as a hit whether or not its set-up has
    // run.
    SlotBuilder(SHOOTER).type(SHOOTER_TYPE).pos(200, 90).state(state).vel(-0x3A000, 0).flags(0x53)
        .field(shooter::shot_delay, 30).hp(-2).field(obj::timer, 99).field(obj::anim_timer, 4);
    services().sounds.clear();
    services().awards.clear();
    clear_calls();
    HandlerRun r = run(1);
    EXPECT_FALSE(r.freed);
    EXPECT_EQ(slot_get(SHOOTER, obj::state), 2u);
    EXPECT_EQ(slot_get(SHOOTER, obj::anim_script), rom::SHOOTER_ANIM_WRECK);
    EXPECT_EQ(slot_get(SHOOTER, obj::timer), 7u) << "8 from the reset, one counted this frame";
    EXPECT_EQ(slot_get(SHOOTER, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(SHOOTER, obj::flags), 0x03u) << "no longer hurts or can be hit";
    EXPECT_EQ(slot_get(SHOOTER, obj::hp), 0x7FFFu);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0439}));
    EXPECT_EQ(services().awards, (std::vector<uint16_t>{SHOOTER_TYPE}));
    // Seven more frames bring the timer from 7 to 0 without freeing the slot; the frame after that
    // frees it.
    r = run(7);
    EXPECT_FALSE(r.freed);
    EXPECT_EQ(slot_get_signed(SHOOTER, obj::timer), 0);
    r = run(1);
    EXPECT_TRUE(r.freed) << "freed on the ninth frame, eight after the hit";
    EXPECT_EQ(calls_to(at::obj_fire_at_player), 0);
    EXPECT_EQ(services().sounds.size(), 1u);
  }
}

TEST_F(StraightShooterTest, AnyStateAboveOneIsTheDyingStep) {
  // The dying step counts the timer down and frees the slot on the frame after it reaches 0, for
  // 2, 3 and 0x7FFF alike. States with the top bit set take the set-up path instead.
  for (uint16_t state : {2, 3, 0x7FFF}) {
    SCOPED_TRACE(state);
    SlotBuilder(SHOOTER).type(SHOOTER_TYPE).state(state).field(obj::timer, 1);
    EXPECT_FALSE(run(1).freed);
    EXPECT_EQ(slot_get(SHOOTER, obj::timer), 0u);
    EXPECT_TRUE(run(1).freed);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
