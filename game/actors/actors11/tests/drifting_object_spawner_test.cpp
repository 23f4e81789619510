// The drifting object spawner: when it leaves, its set-up, the first object
// on the 51st frame, the x and delay one random value gives, the fields of
// the new object, and the slots it may use.
#include "wave_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int SPAWNER = 28;
constexpr uint16_t SPAWNER_TYPE = 185;  // any type: the handler is run by address
constexpr uint16_t DRIFTER_TYPE = 176;

class DriftingSpawnerTest : public WaveTest {
 protected:
  void SetUp() override {
    WaveTest::SetUp();
    install();
    SlotBuilder(slot::PLAYER).hp(16);
  }
  HandlerRun frame(int frames = 1) { return run(at::actor_drifter_spawner, SPAWNER, frames); }
  // A spawner whose next frame makes an object.
  void due(uint16_t substate = 0) { SlotBuilder(SPAWNER).type(SPAWNER_TYPE).state(1).substate(substate).timer(0); }
};

// Its own hp or the player's, negative, end it before anything else.
TEST_F(DriftingSpawnerTest, LeavesWhenItsOwnOrThePlayersHpIsNegative) {
  struct Case {
    int16_t hp, player_hp;
    uint16_t state;
    bool freed;
  };
  const Case cases[] = {
      {-1, 16, 0, true}, {0, -1, 0, true}, {-32768, -1, 1, true}, {0, 0, 0, false}, {32767, 16, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    SlotBuilder(slot::PLAYER).hp(c.player_hp);
    SlotBuilder(SPAWNER).type(SPAWNER_TYPE).state(c.state).hp(c.hp).timer(0);
    SlotBuilder(3).type(DRIFTER_TYPE);
    EXPECT_EQ(frame().freed, c.freed);
    EXPECT_EQ(slot_get(3, obj::type), DRIFTER_TYPE) << "what it made stays";
  }
}

TEST_F(DriftingSpawnerTest, SetUpRunsOnIntoTheCountdownAndTheFirstObjectComesOnFrameFiftyOne) {
  SlotBuilder(SPAWNER).type(SPAWNER_TYPE).field(obj::events, 0xFF).flags(0xFF);
  frame();
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 1u);
  EXPECT_EQ(slot_get(SPAWNER, obj::timer), 49u);
  EXPECT_EQ(slot_get(SPAWNER, obj::events), 0xFFu);
  EXPECT_EQ(slot_get(SPAWNER, obj::flags), 0xACu) << "no move, cull, hurt or hit";
  EXPECT_EQ(slot_get(SPAWNER, obj::hidden), 1u);
  frame(49);
  EXPECT_EQ(slot_get(26, obj::type), 0u) << "frame 50";
  frame();
  EXPECT_EQ(slot_get(26, obj::type), DRIFTER_TYPE) << "frame 51, the highest slot searched";
}

// One random value gives both the delay and the x; values from 319 up wrap.
TEST_F(DriftingSpawnerTest, DelayAndXFromOneRandomValue) {
  struct Case {
    uint16_t random;
    int16_t x;
    uint16_t delay;
  };
  const Case cases[] = {
      {0x0000, 0, 31}, {0x013E, 318, 93}, {0x013F, 0, 94}, {0x01FF, 192, 158}, {0xFE80, 128, 31},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.random);
    due();
    ram_w16(ram::random_value, c.random);
    frame();
    EXPECT_EQ(slot_get(26, obj::x), static_cast<uint32_t>(c.x) << 16);
    EXPECT_EQ(slot_get(SPAWNER, obj::timer), c.delay);
    EXPECT_EQ(services().random_calls, 0u) << "read, not advanced";
    SlotBuilder(26);
  }
}

TEST_F(DriftingSpawnerTest, NewObjectDriftsLeftOnLineEightyEightWithTheSpawnersSubstate) {
  fill_slot_bytes(26, 0xC3);
  SlotBuilder(26, SlotBuilder::keep).type(0);
  due(5);
  ram_w16(ram::random_value, 0x0064);
  frame();
  EXPECT_EQ(slot_get(26, obj::type), DRIFTER_TYPE);
  EXPECT_EQ(slot_get(26, obj::state), 0u);
  EXPECT_EQ(slot_get(26, obj::substate), 5u);
  EXPECT_EQ(slot_get(26, obj::x), 100u << 16);
  EXPECT_EQ(slot_get(26, obj::y), 0x00580000u);
  EXPECT_EQ(slot_get(26, obj::x_vel), 0xFFFE8000u);
  EXPECT_EQ(slot_get(26, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(26, obj::priority), 0u);
  EXPECT_EQ(ram32(slot_field(26, obj::facing)), 0u);
  EXPECT_EQ(ram32(slot_field(26, obj::anim_timer)), 0u);
  EXPECT_EQ(slot_get(26, obj::anim_script), rom::DRIFTER_ANIM);
  EXPECT_EQ(ram16(slot_field(26, obj::events)), 1u);
  EXPECT_EQ(slot_get(26, obj::timer), 21u);
  EXPECT_EQ(slot_get(26, drifting::work_86), 0u);
  EXPECT_EQ(slot_get(26, drifting::work_88), 0u);
  // Fields it does not name keep the slot's old contents.
  for (SlotField f : {obj::frame, obj::box_w, obj::box_h, obj::hp, obj::contact_damage, obj::damage})
    EXPECT_EQ(slot_get(26, f), 0xC3C3u) << "+" << static_cast<int>(f.offset);
  EXPECT_EQ(ram8(slot::address(26) + 84), 0xC3u);
}

// Slots 26 down to 2 only; with none free the search repeats every frame.
TEST_F(DriftingSpawnerTest, SearchesSlotsTwentySixDownToTwo) {
  fill_slots_but({27, 1});
  SlotBuilder(1).type(0);
  due();
  frame(3);
  EXPECT_EQ(slot_get(27, obj::type), 0u);
  EXPECT_EQ(slot_get(1, obj::type), 0u);
  EXPECT_EQ(slot_get_signed(SPAWNER, obj::timer), -3);
  SlotBuilder(2);
  SlotBuilder(14);
  frame();
  EXPECT_EQ(slot_get(14, obj::type), DRIFTER_TYPE);
  EXPECT_EQ(slot_get(2, obj::type), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
