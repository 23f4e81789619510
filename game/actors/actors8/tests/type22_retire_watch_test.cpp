// The type-22 retire watch: one object sent to state 14 per frame from the
// top slot down, the bounds held at the camera only on frames without a
// send, and the palette restore and self-release once none is left.
#include "riser_family_fixture.h"

namespace riser_family {
namespace {
namespace VXM_TEST_FILE {

constexpr int WATCH = 40;

class RetireWatchTest : public RiserFamilyTest {
 protected:
  void SetUp() override {
    RiserFamilyTest::SetUp();
    ram_w32(ram::camera_x, fx(1234));
    ram_w16(ram::camera_limits, 7);
    ram_w16(ram::player_limits, 7);
  }
  void watch_frame() {
    SlotBuilder(WATCH, SlotBuilder::keep).type(99);
    run(at::actor_type22_retire_watch, WATCH);
  }
};

// States 2-9 but 6 are sent (state 14, substate 0), the highest slot first;
// others are counted and kept.
TEST_F(RetireWatchTest, SendsOneQualifyingObjectPerFrameFromTheTop) {
  struct Row {
    uint16_t state;
    bool sent;
  };
  for (Row r : {Row{0, false}, Row{1, false}, Row{2, true}, Row{6, false}, Row{9, true}, Row{10, false},
                Row{0xFFFF, false}}) {
    SCOPED_TRACE(r.state);
    SlotBuilder(WATCH).type(99).flags(0x41).field(obj::events, 0x22);
    SlotBuilder(1).type(22).state(r.state).substate(5);
    ram_w16(ram::camera_limits, 7);
    watch_frame();
    EXPECT_EQ(slot_get(1, obj::state), r.sent ? 14u : r.state);
    EXPECT_EQ(slot_get(1, obj::substate), r.sent ? 0u : 5u);
    EXPECT_EQ(slot_get(WATCH, obj::type), 99u);  // still one of type 22 left
    EXPECT_EQ(slot_get(WATCH, obj::flags), 0x42u);
    EXPECT_EQ(slot_get(WATCH, obj::events), 0x22u);
    EXPECT_EQ(slot_get(WATCH, obj::hidden), 1u);
    EXPECT_EQ(ram16(ram::camera_limits), r.sent ? 7 : 1234);
    ram_w16(slot::address(1), 0);
  }
  SlotBuilder(30).type(22).state(3);
  SlotBuilder(63).type(22).state(4);
  watch_frame();
  EXPECT_EQ(slot_get(63, obj::state), 14u);
  EXPECT_EQ(slot_get(30, obj::state), 3u);
  watch_frame();
  EXPECT_EQ(slot_get(30, obj::state), 14u);
}

// With no type 22 left (slot 0 is not scanned): the watch frees itself,
// then the palette line is copied and the bounds written once more.
TEST_F(RetireWatchTest, FreesItselfAndRestoresThePaletteWhenNoneIsLeft) {
  SlotBuilder(0).type(22).state(3);
  SlotBuilder(WATCH).type(99);
  ram_w8(ram::palette_dirty, 0x80);
  watch_frame();
  EXPECT_EQ(slot_get(WATCH, obj::type), 0u);
  EXPECT_EQ(ram8(ram::palette_dirty), 0x81);
  const std::vector<StubCall> copies = calls_at(at::pal_copy_16);
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(copies[0].cpu.a[3], rom::TYPE22_RETIRE_PALETTE);
  EXPECT_EQ(copies[0].cpu.a[2] & 0xFFFFFF, ram::palette_line_1);
  EXPECT_EQ(ram16(ram::camera_limits), 1234);
  EXPECT_EQ(ram16(ram::player_limits), 1234);
  EXPECT_EQ(slot_get(0, obj::state), 3u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace riser_family
