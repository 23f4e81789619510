// The mounted part: riding on the counterpart slot, the release from
// outside, and the 64 frames of drift with a debris object each frame.
#include <vector>

#include "rally_fixture.h"

// The routine under test, run natively at its address.
void act_mountpart();

namespace {
namespace VXM_TEST_FILE {

using namespace rally_kit;

constexpr int PART = 20;
// The static_assert ties slot 13 to ram::counterpart_slot, so whatever the routine reads there is
// this slot.
constexpr int COUNTERPART = 13;
static_assert(slot::address(COUNTERPART) == ram::counterpart_slot);

class MountedPartTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_mountpart, act_mountpart}});
    stand_in_services(SVC_SLOT_CLEARS);
    // obj_spawn_debris312_at_origin: records its inputs; D0, D6 and A2 change.
    stub(at::obj_spawn_debris312_at_origin, [this] {
      debris.push_back(cpu());
      cpu().d[0] = CLOBBER;
      cpu().d[6] = CLOBBER;
      cpu().a[2] = CLOBBER;
    });
    image();
    install();
  }
  std::vector<CpuBlock> debris;
};

TEST_F(MountedPartTest, RidesOnTheCounterpartAtItsOffset) {
  // The counterpart's 16.16 position that the part rides relative to.
  SlotBuilder(COUNTERPART).type(90).x_fx(0x00A08000).y_fx(0x00504000);
  // Set-up clears the flags and runs on into the mounted step.
  SlotBuilder(PART).type(91).state(0).field(obj::events, 0x5151).vel(0x00108000, 0x00084000);
  // Three frames starting from state 0: the set-up step, then mounted steps.
  HandlerRun r = run_handler(at::act_mountpart, PART, 3);
  EXPECT_EQ(r.frames, 3);
  EXPECT_EQ(slot_get(PART, obj::state), 1u);
  EXPECT_EQ(slot_get(PART, obj::events), 0u);
  EXPECT_EQ(slot_get(PART, obj::flags), 0u);
  // The part's velocity fields act as its mount offset: x is subtracted from the counterpart's x
  // and y is added to its y.
  EXPECT_EQ(slot_get(PART, obj::x), 0x00A08000u - 0x00108000u) << "a positive x offset: to the left";
  EXPECT_EQ(slot_get(PART, obj::y), 0x00504000u + 0x00084000u) << "a positive y offset: below";
  EXPECT_TRUE(debris.empty());
}

TEST_F(MountedPartTest, ReleasedItDriftsSixtyFourFramesSheddingDebris) {
  // State 2 is the released state.
  SlotBuilder(PART).type(91).state(2).pos(100, 80).vel(0x00100000, 0x00080000);
  int freed_at = -1;
  std::vector<int32_t> x_vels;
  // The loop stops at the freeing call, or after 70 calls if the slot is never freed.
  for (int call = 1; call <= 70 && freed_at < 0; ++call) {
    HandlerRun r = run_handler(at::act_mountpart, PART, 1);
    if (r.freed) freed_at = call;
    else x_vels.push_back(slot_get_signed(PART, obj::x_vel));
  }
  EXPECT_EQ(freed_at, 65) << "the 65th call counted from the release frees the slot";
  EXPECT_EQ(debris.size(), 64u);
  for (const CpuBlock& d : debris) {
    EXPECT_EQ(d.d[0] & 0xFFFF, 0u);
    EXPECT_EQ(d.d[4], 0xFFFD0000u);
    EXPECT_EQ(d.d[5], 0u);
    EXPECT_EQ(d.d[6] & 0xFFFF, 15u);
    EXPECT_EQ(d.d[7] & 0xFFFF, 15u);
    EXPECT_EQ(d.a[1] & 0xFFFFFF, slot::address(PART));
  }
  ASSERT_EQ(x_vels.size(), 64u);
  // Traced: the release call sets x_vel to 4.0 and each drift step takes off 0x3000 (0.1875). That
  // gives 0x3D000 after the first step, 0x1000 at index 20, -0x2000 at index 21, and -0x80000 at
  // index 63.
  EXPECT_EQ(x_vels[0], 0x00040000 - 0x3000) << "3.8125 after the release call";
  int first_negative = -1;
  for (size_t i = 0; i < x_vels.size(); ++i)
    if (first_negative < 0 && x_vels[i] < 0) first_negative = static_cast<int>(i);
  EXPECT_EQ(first_negative, 21) << "the 22nd drift step";
  EXPECT_EQ(x_vels.back(), -0x00080000) << "-8.0 before the call that frees it";
}

// The routine frees the part exactly in the cases whose timer, read as a signed word, is 0 or
// below (0 and 0xFFF0). With timers 10 and 5 it drifts once and counts the timer down by one,
// whatever the state word holds.
TEST_F(MountedPartTest, OtherStatesDriftAtOnceWithWhatTheSlotHolds) {
  struct Case {
    uint16_t state, timer;
    bool freed;
  } cases[] = {{3, 10, false}, {7, 0, true}, {0xFFFF, 5, false}, {9, 0xFFF0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << " timer " << c.timer);
    debris.clear();
    SlotBuilder(PART).type(91).state(c.state).timer(c.timer).vel(0x10000, 0x20000);
    HandlerRun r = run_handler(at::act_mountpart, PART, 1, ManagerRegs{.move = false});
    EXPECT_EQ(r.freed, c.freed);
    EXPECT_EQ(debris.size(), c.freed ? 0u : 1u);
    if (!c.freed) {
      // One drift step lowers x_vel by 0x3000 and leaves y_vel alone.
      EXPECT_EQ(slot_get_signed(PART, obj::x_vel), 0x10000 - 0x3000);
      EXPECT_EQ(slot_get_signed(PART, obj::y_vel), 0x20000);
      EXPECT_EQ(slot_get(PART, obj::timer), c.timer - 1u);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
