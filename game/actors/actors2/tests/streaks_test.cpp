// The random spawner and the fast left-moving flicker objects.
#include "game/testing/game_kit.h"

void act_streak_spawner();
void act_streak();

namespace {
namespace VXM_TEST_FILE {

constexpr int SPAWNER = 5, STREAK = 40;

class StreaksTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_streak_spawner, act_streak_spawner}, {at::act_streak, act_streak}});
    stand_in_services(SVC_SLOT_CLEARS | SVC_FREE_SLOTS | SVC_RANDOM);
    // Writes (frame_counter & 3) | 0x80 into the palette byte of the object in A1, so the expected
    // values follow the frame counter.
    stub(at::obj_set_flash_phase, [] {
      ram_w8((tr_a(1) & 0xFFFFFF) + obj::palette_override, (ram16(ram::frame_counter) & 3) | 0x80);
    });
    install();
  }
  // Counts the slots 0-63 that hold the streak type 327.
  int streaks() const {
    int n = 0;
    for (int s = 0; s < 64; ++s) n += slot_get(s, obj::type) == 327;
    return n;
  }
};

TEST_F(StreaksTest, SpawnsOnEveryFourthFrameAtARandomPlaceInTheField) {
  SlotBuilder(SPAWNER).type(326);
  services().random = {0xFFFF};
  std::vector<int> spawn_frames;
  // Spawns on frames 0, 4 and 8 fit frame_counter & 3 == 0.
  for (int f = 0; f < 9; ++f) {
    ram_w16(ram::frame_counter, f);
    const int before = streaks();
    run_handler(at::act_streak_spawner, SPAWNER);
    if (streaks() > before) spawn_frames.push_back(f);
  }
  EXPECT_EQ(spawn_frames, (std::vector<int>{0, 4, 8})) << "the first already in its first frame";
  // The spawner hides itself.
  EXPECT_EQ(slot_get(SPAWNER, obj::hidden), 1u);
  EXPECT_EQ(slot_get(63, obj::type), 327u) << "the highest free slot first";
  EXPECT_EQ(slot_get(63, obj::x), 0x01FF0000u) << "x = r & $1FF, fraction 0";
  EXPECT_EQ(slot_get(63, obj::y), 0x00FF0000u) << "y = (r >> 5) & $FF";
}

TEST_F(StreaksTest, UsesTheSecondRangeOnlyWhenTheFirstIsFullAndNothingWhenBothAre) {
  SlotBuilder(SPAWNER).type(326).state(1);
  ram_w16(ram::frame_counter, 0);
  services().random = {0x1234};
  // With slots 33-63 filled the streak goes to slot 27, the top of the second range; 0x1234 gives
  // x 0x034 and y 0x091.
  for (int s = 33; s <= 63; ++s) SlotBuilder(s).type(99);
  run_handler(at::act_streak_spawner, SPAWNER);
  EXPECT_EQ(slot_get(27, obj::type), 327u);
  EXPECT_EQ(slot_get(27, obj::x), uint32_t(0x1234 & 0x1FF) << 16);
  EXPECT_EQ(slot_get(27, obj::y), uint32_t((0x1234 >> 5) & 0xFF) << 16);
  // With 13-27 also full, no streak appears (slot 27's streak is overwritten here) and no random
  // value is drawn, so the free-slot search comes before the draw.
  for (int s = 13; s <= 27; ++s) SlotBuilder(s).type(99);
  const size_t draws = services().random_calls;
  run_handler(at::act_streak_spawner, SPAWNER);
  EXPECT_EQ(streaks(), 0);
  EXPECT_EQ(services().random_calls, draws);
}

TEST_F(StreaksTest, FlickerObjectSpeedsUpLeftwardAndLives33Calls) {
  SlotBuilder(STREAK).type(327).pos(300, 100).field(obj::events, 0xFF);
  ManagerRegs still;
  still.move = false;
  // Call k leaves x_vel at -0x80000 - 0x4000 * k, which is 8 px left plus 0.25 px per call, and
  // leaves the timer at 32 - k.
  for (int k = 1; k <= 32; ++k) {
    ram_w16(ram::frame_counter, k);
    run_handler(at::act_streak, STREAK, 1, still);
    ASSERT_EQ(slot_get_signed(STREAK, obj::x_vel), -0x80000 - 0x4000 * k) << k;
    EXPECT_EQ(slot_get(STREAK, obj::timer), uint32_t(32 - k));
    EXPECT_EQ(slot_get(STREAK, obj::palette_override), uint32_t((k & 3) | 0x80));
  }
  EXPECT_EQ(slot_get(STREAK, obj::events), 0u);
  EXPECT_EQ(slot_get(STREAK, obj::flags), 1u);
  EXPECT_EQ(slot_get(STREAK, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(STREAK, obj::anim_script), 0x0001A77Au);
  EXPECT_EQ(slot_get(STREAK, obj::y_vel), 0u);
  EXPECT_TRUE(run_handler(at::act_streak, STREAK, 1, still).freed) << "the 33rd call frees it";
}

}  // namespace VXM_TEST_FILE
}  // namespace
