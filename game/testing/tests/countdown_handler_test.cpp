// The worked example of docs/translated-code.md: a handler tested with the
// kit: image, slot builder, service stand-ins and the handler runner.
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>

#include "game/testing/game_kit.h"
#include "game/testing/tests/countdown_handler.h"

namespace {
namespace VXM_TEST_FILE {

// Each test starts from a handler whose state table, three routines and two service groups are in
// place: countdown_arm jumps to snd_request and countdown_tick to obj_clear_slot_a1, and those are
// the only services these routines reach.
class CountdownTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The table stores offsets from its own base, so state 0 reads $0010 and jumps to $030020, and
    // state 2 reads $0030 and jumps to $030040.
    image().state_table(countdown::STATE_TABLE, {countdown::ARM, countdown::TICK});
    routines({{countdown::HANDLER, countdown_handler},
              {countdown::ARM, countdown_arm},
              {countdown::TICK, countdown_tick}});
    stand_in_services(SVC_SOUND | SVC_SLOT_CLEARS);
    // Must come after every routines() and stand_in_services() call, since entries given after
    // install() fail the next call.
    install();
  }
};

TEST_F(CountdownTest, ArmsOnceThenFreesItsSlotWhenTheTimerRunsOut) {
  SlotBuilder(5).type(12).pos(160, 100);

  HandlerRun first = run_handler(countdown::HANDLER, 5);
  EXPECT_EQ(slot_get(5, obj::state), 2u);
  EXPECT_EQ(slot_get(5, obj::timer), 30u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0091}));
  EXPECT_FALSE(first.freed);

  // Allows up to 40 frames. Each frame takes one off the timer, so it reaches 0 in frame 30, the
  // slot is cleared, and the run stops there.
  HandlerRun rest = run_handler(countdown::HANDLER, 5, 40);
  EXPECT_EQ(rest.frames, 30) << "the run ends in the frame the slot is freed";
  EXPECT_TRUE(rest.freed);
  EXPECT_EQ(services().cleared_slots, (std::vector<uint32_t>{slot::address(5)}));
  EXPECT_EQ(services().sounds.size(), 1u) << "the sound is asked for once";
}

TEST_F(CountdownTest, AStateOutsideTheTableFailsWithTheAddress) {
  SlotBuilder(5).type(12).state(4);  // the word after the table is still $4AFC
  ::testing::TestPartResultArray failures;
  {
    ::testing::ScopedFakeTestPartResultReporter reporter(
        ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    // The fake reporter catches the dispatch failure, so it lands in failures and does not fail
    // this test.
    run_handler(countdown::HANDLER, 5);
  }
  ASSERT_EQ(failures.size(), 1);
  // $030010 + $4AFC = $034B0C.
  EXPECT_THAT(failures.GetTestPartResult(0).message(), ::testing::HasSubstr("dispatch miss at $034B0C"));
}

}  // namespace VXM_TEST_FILE
}  // namespace
