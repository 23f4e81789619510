// The chained leader destroyed: sound, points and the disarming of all
// sixteen slots in one frame, then the followers launched one per frame
// from the tail forward with the table's flash, then the leader itself.
#include "chain_fixture.h"

namespace chain_test {
namespace {
namespace VXM_TEST_FILE {

class ChainBreakupTest : public ChainTest {};

TEST_F(ChainBreakupTest, DestroyedFrameDisarmsTheWholeChain) {
  built_chain();
  for (int n = 0; n < 16; ++n) {
    ram_w8(chain_slot(n) + obj::events, 0x22);
    ram_w8(chain_slot(n) + obj::flags, 0xD3);
    ram_w32(chain_slot(n) + obj::damage, 0x12345678);
  }
  SlotBuilder(LEADER, SlotBuilder::keep).state(3).substate(2).hp(-1);
  leader_frame();
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0473});
  EXPECT_EQ(services().awards, std::vector<uint16_t>{28});
  EXPECT_EQ(leader16(obj::state), 9);
  EXPECT_EQ(leader16(obj::substate), 1);
  EXPECT_EQ(leader16(chain::counter), 16);
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ram8(chain_slot(n) + obj::events), 0x22);
    EXPECT_EQ(ram8(chain_slot(n) + obj::flags), 0x83);
    EXPECT_EQ(ram32(chain_slot(n) + obj::damage), 0x7FFF7FFFu);
  }
}

// Frames D+1 to D+15 launch followers 15 down to 1 with the flash byte of
// their number (sign-extended); D+16 ends the releases, D+17 turns the
// leader into a launching piece. The chain stands still meanwhile.
TEST_F(ChainBreakupTest, ReleasesFromTheTailForwardThenTheLeader) {
  built_chain();
  SlotBuilder(LEADER, SlotBuilder::keep).hp(-1);
  leader_frame();
  const int32_t f1_x = slot_x(LEADER + 1);
  for (int f = 1; f <= 17; ++f) {
    SCOPED_TRACE(f);
    ram_w16(ram::flash_timer, 0x5555);
    services().sounds.clear();
    leader_frame();
    EXPECT_TRUE(services().sounds.empty());
    for (int k = 1; k <= 15; ++k)
      EXPECT_EQ(slot_get(LEADER + k, obj::state), k >= 16 - f ? 1u : 0u) << k;
    if (f <= 15) {
      const uint8_t b = flash_bytes()[16 - f];
      EXPECT_EQ(ram16(ram::flash_timer), static_cast<uint16_t>(static_cast<int8_t>(b)));
    } else {
      EXPECT_EQ(ram16(ram::flash_timer), 0x5555);
    }
    EXPECT_EQ(leader16(obj::type), f == 17 ? 29 : 28);
    EXPECT_EQ(leader16(obj::state), f == 17 ? 1 : 9);
    EXPECT_EQ(slot_x(LEADER + 1), f1_x);
  }
  EXPECT_EQ(leader16(obj::substate), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace chain_test
