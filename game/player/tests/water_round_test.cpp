// The water handlers together over many frames, each reached through the
// image's player state table: a dive from the float, a swim, an attack
// below the line, the swim back up and the catch at the line.
#include "game/testing/stage_world.h"
#include "player_b_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint8_t DOWN = 2, ATTACK = 0x40;
constexpr int LINE = 100;

class WaterRoundTest : public PlayerBTest {};

TEST_F(WaterRoundTest, DiveSwimAttackAndComeBackUpThroughTheStateTable) {
  // States 0-43; the water ones lead to their handlers, the rest to a
  // stray address that fails the test if reached.
  StageWorld::player_states(image(), {{15, at::player_surface_idle},
                                      {16, at::player_surface_move},
                                      {31, at::player_underwater_swim},
                                      {32, at::player_surface_attack},
                                      {33, at::player_underwater_attack},
                                      {34, at::player_water_knockback}});
  state_table.clear();
  water_line(LINE);
  SlotBuilder(PLAYER, SlotBuilder::keep).state(15).pos(160, LINE + 12).hp(5);

  std::vector<uint16_t> visited{state()};
  auto step = [&] {
    frame();
    if (state() != visited.back()) visited.push_back(state());
  };
  pad(DOWN);
  step();  // the dive
  EXPECT_EQ(y_vel(), 0x20000);
  pad(0);
  for (int i = 0; i < 3; ++i) step();
  pad(0, ATTACK);
  step();
  pad(0);
  for (int i = 0; i < 8; ++i) step();
  EXPECT_EQ(state(), 31) << "the attack returns to the swim";
  EXPECT_EQ(attack_tests().size(), 8u);
  int frames_up = 0;
  while (state() == 31 && frames_up < 200) {
    step();
    ++frames_up;
  }
  EXPECT_EQ(visited, (std::vector<uint16_t>{15, 31, 33, 31, 15}));
  EXPECT_LT(frames_up, 60);
  EXPECT_EQ(y_fx(), static_cast<uint32_t>(LINE + 12) << 16) << "caught at the float depth";
  EXPECT_EQ(y_vel(), 0);
  frames(3);
  EXPECT_EQ(state(), 15) << "floats on";
  EXPECT_EQ(y_fx(), static_cast<uint32_t>(LINE + 12) << 16);
}

}  // namespace VXM_TEST_FILE
}  // namespace
