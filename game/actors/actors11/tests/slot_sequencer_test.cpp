// The slot sequencer: a script played entry by entry, each slot written
// after its delay and waited for until free, and the close at the end mark.
#include "flyers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int SEQUENCER = 3;
constexpr uint16_t SEQUENCER_TYPE = 240;

class SequencerTest : public FlyerTest {
 protected:
  void stub_more() override {
    // {delay, slot number from $FFC100, type}; then the end mark.
    image()
        .bytes(rom::SLOT_SEQUENCER_SCRIPT, {2, 5, 0x01, 0x01})
        .bytes(rom::SLOT_SEQUENCER_SCRIPT + 4, {0, 61, 0x01, 0x02})
        .bytes(rom::SLOT_SEQUENCER_SCRIPT + 8, {255});
  }
  HandlerRun run(int frames = 1) { return run_handler(at::actor_slot_sequencer, SEQUENCER, frames); }
};

TEST_F(SequencerTest, PlaysItsScriptSlotBySlotThenHandsOverToType298) {
  SlotBuilder(SEQUENCER).type(SEQUENCER_TYPE).flags(0x53).field(slot_sequencer::entry, 9);
  // The first entry's slot is in use: it is taken over all the same.
  SlotBuilder(7).type(50).state(3).pos(40, 50).field(obj::hidden, 0).flags(0x53).field(obj::timer, 77);
  run(2);  // start, read the first entry
  EXPECT_EQ(slot_get(SEQUENCER, obj::hidden), 1u);
  EXPECT_EQ(ram16(field_addr(SEQUENCER, obj::events)), 0u);
  EXPECT_EQ(slot_get(SEQUENCER, slot_sequencer::entry), 1u);
  EXPECT_EQ(slot_get(SEQUENCER, slot_sequencer::slot), 0xFF000000u | slot::address(7));
  EXPECT_EQ(slot_get(SEQUENCER, slot_sequencer::type), 0x0101u);
  EXPECT_EQ(slot_get(SEQUENCER, obj::state), 2u);
  run(2);
  EXPECT_EQ(slot_get(7, obj::type), 50u) << "a delay of 2 runs three frames";
  run();
  EXPECT_EQ(slot_get(7, obj::type), 0x0101u);
  EXPECT_EQ(ram32(field_addr(7, obj::state)), 0u);
  EXPECT_EQ(slot_get(7, obj::x), 0u);
  EXPECT_EQ(slot_get(7, obj::y), 0u);
  EXPECT_EQ(ram16(field_addr(7, obj::events)), 0u);
  EXPECT_EQ(slot_get(7, obj::hidden), 1u);
  EXPECT_EQ(slot_get(7, obj::timer), 77u) << "the rest is the new object's business";
  run(10);
  EXPECT_EQ(slot_get(SEQUENCER, obj::state), 3u) << "waits while the slot is used";
  slot_put(7, obj::type, 0);
  run(2);  // back to reading, then the second entry: the last slot
  EXPECT_EQ(slot_get(SEQUENCER, slot_sequencer::slot), 0xFF000000u | slot::address(63));
  run();
  EXPECT_EQ(slot_get(63, obj::type), 0x0102u) << "a delay of 0 writes on the frame after the read";
  slot_put(63, obj::type, 0);
  services().sounds.clear();
  run(2);
  EXPECT_EQ(slot_get(SEQUENCER, obj::state), 4u);
  EXPECT_EQ(slot_get(SEQUENCER, obj::timer), 100u);
  EXPECT_EQ(slot_get(SEQUENCER, slot_sequencer::entry), 2u) << "the end mark is not counted";
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x06E0}));
  SlotBuilder(2).type(99).state(5).substate(6).pos(10, 10);
  EXPECT_FALSE(run(100).freed);
  EXPECT_TRUE(run().freed) << "101 frames after the end mark";
  EXPECT_EQ(slot_get(2, obj::type), 298u);
  EXPECT_EQ(ram32(field_addr(2, obj::state)), 0u);
  EXPECT_EQ(slot_get(2, obj::x), 10u << 16);
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x06E0, 0x06A6}));
  EXPECT_EQ(slot_get(7, obj::type), 0u) << "the script is never read again";
}

TEST_F(SequencerTest, InTheFirstGeneralSlotItsSuccessorTakesItsOwnSlot) {
  SlotBuilder(2).type(SEQUENCER_TYPE).state(4).timer(0).field(slot_sequencer::entry, 2);
  EXPECT_FALSE(run_handler(at::actor_slot_sequencer, 2).freed);
  EXPECT_EQ(slot_get(2, obj::type), 298u);
  EXPECT_EQ(slot_get(2, obj::state), 0u);
  EXPECT_EQ(slot_get(2, slot_sequencer::entry), 2u) << "bytes past 79 kept";
}

}  // namespace VXM_TEST_FILE
}  // namespace
