// Translated routines calling callees that exist only as 68000 code in the
// cartridge: the interpreter floor runs them, and the caller carries on with
// what they left in RAM and registers.
#include "game/frame/frame_routines.h"
#include "game/testing/game_fixture.h"

namespace {

class FloorCalleeTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(rom_load_file(VXM_ROM_snippets));
    descriptor_.floor_default = 1;  // misses below go to the interpreter
    routines({{0x0007EA, mode_intro_sequence}, {0x000AD4, mode_restart_step}});
    install();
  }
};

TEST_F(FloorCalleeTest, IntroSequenceRunsUntilTheInterpretedStepAsksToEnd) {
  ram_w16(0xFFB004, 1);
  for (int i = 0; i < 2; ++i) {
    call(0x0007EA);
    EXPECT_EQ(ram16(0xFFB004), 1);
  }
  call(0x0007EA);
  EXPECT_EQ(ram16(0xFFFF00), 3) << "the interpreted step ran every frame";
  EXPECT_EQ(ram16(0xFFB004), 2);
  EXPECT_EQ(ram16(0xFFF680), 0);
}

}  // namespace
