// The knock-away drifter: set-up, the single hit and its knock-away.
#include "spawner_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int DRIFTER = 9;
constexpr uint16_t DRIFTER_TYPE = 140;

class DrifterTest : public SpawnerTest {
 protected:
  void SetUp() override {
    SpawnerTest::SetUp();
    use();
  }
  // One frame of the drifter handler on its slot through run_handler, with ManagerRegs .move off;
  // the set-up test below calls the entry directly instead.
  void run() { run_handler(at::actor_knock_away_drifter, DRIFTER, 1, ManagerRegs{.move = false}); }
};

TEST_F(DrifterTest, SetUpMakesAnAttackableContactObjectWithARandomDelay) {
  // Each pair is a random word and the expected animation delay; the delays fit 5 plus the word's
  // low three bits, so 0x1235 (low bits 5) gives 10 and 0xFFF8 (low bits 0) gives 5.
  const std::pair<uint16_t, uint16_t> delays[] = {{0x0000, 5}, {0x0007, 12}, {0xFFF8, 5}, {0x1235, 10}};
  for (auto [random, delay] : delays) {
    SCOPED_TRACE(random);
    // The slot starts with velocity, facing, hidden, animation timer and timer all set, so the
    // checks show which of these set-up clears and which it keeps.
    SlotBuilder(DRIFTER).type(DRIFTER_TYPE).vel(-0x18000, 0x4000).facing(1).field(obj::hidden, 1)
        .field(obj::anim_timer, 3).field(obj::hp, 0x0005).field(obj::timer, 0x55);
    ram_w16(ram::random_value, random);
    // A1 carries the slot's address with 0xFF in the top byte, the form the handler is entered
    // with.
    tr_a(1) = 0xFF000000u | slot::address(DRIFTER);
    call(at::actor_knock_away_drifter);
    EXPECT_EQ(slot_get(DRIFTER, obj::state), 1u);
    EXPECT_EQ(slot_get(DRIFTER, obj::anim_delay), delay);
    // One word read covers both bytes at offset 26, so the facing of 1 set above must be cleared
    // along with its neighbour.
    EXPECT_EQ(ram16(slot::address(DRIFTER) + 26), 0u) << "facing and flip_v";
    EXPECT_EQ(slot_get(DRIFTER, obj::hidden), 0u);
    EXPECT_EQ(slot_get(DRIFTER, obj::priority), 0xFFu);
    EXPECT_EQ(slot_get(DRIFTER, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(DRIFTER, obj::anim_script), rom::DRIFTER_ANIMATION);
    EXPECT_EQ(slot_get(DRIFTER, obj::events), 0u);
    // 0x53 differs from the 0x13 left after a hit only in bit 0x40, the bit the hit test names
    // attackable.
    EXPECT_EQ(slot_get(DRIFTER, obj::flags), 0x53u);
    EXPECT_EQ(slot_get(DRIFTER, obj::box_w), 9u);
    EXPECT_EQ(slot_get(DRIFTER, obj::box_h), 12u);
    EXPECT_EQ(slot_get(DRIFTER, obj::contact_damage), 12u);
    // The 32-bit read makes set-up clear damage and the word after it together.
    EXPECT_EQ(ram32(slot::address(DRIFTER) + obj::damage.offset), 0u);
    EXPECT_EQ(slot_get(DRIFTER, obj::x_vel), 0xFFFE8000u) << "the creator's velocity stays";
    EXPECT_EQ(slot_get(DRIFTER, obj::timer), 0x55u);
  }
  EXPECT_TRUE(services().sounds.empty());
}

TEST_F(DrifterTest, AHitScoresOnceAndKnocksTheDrifterAwayToTheRight) {
  // Speeds are 16.16: a negative pixel word is negated, anything else doubled, so 0xFFFE4000
  // (-1.75 px) becomes 0x0001C000 and 0x00008000 becomes 0x00010000.
  const std::pair<uint32_t, uint32_t> speeds[] = {
      {0xFFFF0000, 0x00010000},  // moving left: reversed
      {0xFFFF8000, 0x00008000},  // -0.5 px: the pixel word is negative
      {0xFFFE4000, 0x0001C000},
      {0x00020000, 0x00040000},  // moving right: doubled
      {0x00008000, 0x00010000},  // +0.5 px counts as right
      {0x00000000, 0x00000000},  // standing still stays still
  };
  for (auto [before, after] : speeds) {
    SCOPED_TRACE(before);
    // Damage 0xFFF8 is the pending hit; the odd y velocity must come through untouched.
    SlotBuilder(DRIFTER).type(DRIFTER_TYPE).state(1).flags(0x53).field(obj::x_vel, before)
        .field(obj::y_vel, 0x00012345).field(obj::damage, 0xFFF8).hp(0);
    // The service lists persist across iterations while the slot is rebuilt, so they are emptied
    // for each speed.
    services().sounds.clear();
    services().awards.clear();
    run();
    EXPECT_EQ(slot_get(DRIFTER, obj::x_vel), after);
    EXPECT_EQ(slot_get(DRIFTER, obj::y_vel), 0x00012345u);
    EXPECT_EQ(slot_get(DRIFTER, obj::flags), 0x13u) << "hurts and moves, no longer attackable";
    // After the hit both damage and hit points read 0x7FFF.
    EXPECT_EQ(slot_get(DRIFTER, obj::damage), 0x7FFFu);
    EXPECT_EQ(slot_get(DRIFTER, obj::hp), 0x7FFFu);
    EXPECT_EQ(slot_get(DRIFTER, obj::state), 1u);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x023B}));
    EXPECT_EQ(services().awards, (std::vector<uint16_t>{DRIFTER_TYPE}));

    // Afterwards nothing runs again: no second score, no second knock.
    const RamSnapshot settled = ram_snapshot();
    // The second frame starts from the settled slot: damage 0x7FFF and flags without 0x40.
    run();
    EXPECT_TRUE(ram_changes_outside(settled, {{0xFFFC00, 0xFFFE00}}).empty());
    EXPECT_EQ(services().sounds.size(), 1u);
  }
}

TEST_F(DrifterTest, APendingHitBeforeSetUpIsTakenFirstAndSetUpThenClearsIt) {
  // State 0 with damage already pending: the hit arrives before set-up has run.
  SlotBuilder(DRIFTER).type(DRIFTER_TYPE).vel(-0x20000, 0).field(obj::damage, 0xFFFF);
  run();
  // The first frame takes the hit only: state stays 0 while -2 px becomes +2 px.
  EXPECT_EQ(slot_get(DRIFTER, obj::state), 0u);
  EXPECT_EQ(slot_get(DRIFTER, obj::x_vel), 0x00020000u);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x023B}));
  // The second frame runs set-up, which zeroes the damage long so the hit is not taken again.
  run();
  EXPECT_EQ(slot_get(DRIFTER, obj::state), 1u);
  EXPECT_EQ(ram32(slot::address(DRIFTER) + obj::damage.offset), 0u);
  EXPECT_EQ(slot_get(DRIFTER, obj::flags), 0x53u) << "attackable again";
  // Still one sound: the cleared damage stops a second score.
  EXPECT_EQ(services().sounds.size(), 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
