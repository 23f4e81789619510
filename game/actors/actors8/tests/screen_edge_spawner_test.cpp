// The screen-edge spawner: set-up, the wait of 11 frames then 17-24, four
// type-385 objects right, left, right, left beyond the view, and its end
// after the fourth, once the view has passed it, or with the pool full.
#include "riser_family_fixture.h"

namespace riser_family {
namespace {
namespace VXM_TEST_FILE {

constexpr int SPAWNER = 6;

class EdgeSpawnerTest : public RiserFamilyTest {
 protected:
  void SetUp() override {
    RiserFamilyTest::SetUp();
    ram_w32(ram::camera_x, fx(1000));
    ram_w32(ram::camera_y, fx(400));
  }
  void frame() { run(at::actor_edge_spawner, SPAWNER); }
};

TEST_F(EdgeSpawnerTest, FourObjectsFromAlternateEdgesThenItEnds) {
  SlotBuilder(SPAWNER).type(77).x(1100).flags(0x53).field(obj::events, 0x10);
  services().random = {3, 7, 0};
  frame();
  EXPECT_EQ(slot_get(SPAWNER, obj::state), 1u);
  EXPECT_EQ(slot_get(SPAWNER, obj::events), 0u);
  EXPECT_EQ(slot_get(SPAWNER, obj::flags), 0u);
  EXPECT_EQ(slot_get(SPAWNER, obj::hidden), 1u);
  std::vector<int> made_on;
  std::vector<int16_t> made_x;
  int ended = 0;
  for (int f = 1; f <= 120 && !ended; ++f) {
    ram_w16(ram::random_value, static_cast<uint16_t>(f * 5));
    const uint16_t r = static_cast<uint16_t>(f * 5);
    const int expected_wait = 16 + (r & 7);
    frame();
    for (int n = 2; n < 32; ++n) {
      if (n == SPAWNER || slot_get(n, obj::type) != 385) continue;
      made_on.push_back(f);
      made_x.push_back(static_cast<int16_t>(slot_x(n)));
      EXPECT_EQ(slot_y(n), 496);
      EXPECT_EQ(slot_get(n, obj::state), 0u);
      ram_w16(slot::address(n), 0);
      if (slot_get(SPAWNER, obj::type) != 0) {
        EXPECT_EQ(slot_get(SPAWNER, obj::timer), static_cast<uint32_t>(expected_wait));
      }
    }
    if (slot_get(SPAWNER, obj::type) == 0) ended = f;
  }
  ASSERT_EQ(made_on.size(), 4u);
  EXPECT_EQ(made_on[0], 11);
  EXPECT_EQ(made_x, (std::vector<int16_t>{1352, 968, 1352, 968}));
  EXPECT_EQ(ended, made_on[3]);
}

// The view at or past its x frees it at once; a full pool frees it on the
// frame it would make one. Neither makes an object.
TEST_F(EdgeSpawnerTest, EndsWhenPassedOrWhenThePoolIsFull) {
  struct Row {
    int16_t x;
    int free_slot;
    bool freed;
  };
  for (Row r : {Row{1000, 10, true}, Row{1001, 10, false}, Row{1001, NO_SLOT, true}}) {
    SCOPED_TRACE(r.x * 10 + r.free_slot);
    SlotBuilder(SPAWNER).type(77).state(1).x(r.x).timer(0).field(edge_spawner::count, 3);
    services().free_slots = {r.free_slot};
    SlotBuilder(10);
    frame();
    EXPECT_EQ(slot_get(SPAWNER, obj::type), r.freed ? 0u : 77u);
    EXPECT_EQ(slot_get(10, obj::type), r.freed ? 0u : 385u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace riser_family
