// The three hook sites with the real game adapter: in a view widened by 80
// pixels on each side, props that come in from the left edge and flyers
// released at the right edge start beyond the wide view's edges instead.
#include "runtime/adapter/cheats.h"
#include "runtime/adapter/widescreen.h"
#include "sequence_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class WideViewHooksTest : public SequenceTest {
 protected:
  void SetUp() override {
    SequenceTest::SetUp();
    routines({{at::flyerspawner_state_spawn, flyerspawner_state_spawn},
              {at::flyerspawner_choose_y, flyerspawner_choose_y},
              {at::flyerspawner_store_y, flyerspawner_store_y},
              {at::flyerspawner_return_2f91c, flyerspawner_return_2f91c}});
    stand_in_services(SVC_FREE_SLOTS);
    stub(at::obj_clear_a2_keep);
    descriptor_.address_hook = adapter_address_hook;
    install();
  }
  void TearDown() override {
    widescreen_state_init();
    SequenceTest::TearDown();
  }
};

TEST_F(WideViewHooksTest, EdgeObjectsMoveOutToTheWideEdges) {
  struct Case {
    const char* mode;
    int width;
    uint16_t geometry;
    int16_t prop_b_x, prop_a_x, flyer_x;
  } cases[] = {
      {"fit", 480, 1, -128, -120, 432},
      {"fit", 480, 0, -48, -40, 352},
      {"off", 320, 1, -48, -40, 352},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " geometry " << c.geometry);
    widescreen_state_init();
    ASSERT_EQ(widescreen_set_mode(c.mode), 1);
    g_widescreen.last_width = c.width;
    ram_w16(ram::scroll_geometry, c.geometry);
    ram_w16(ram::camera_x, 0);
    call(at::seq267_setup);
    EXPECT_EQ(slot_x(5), c.prop_b_x);
    EXPECT_EQ(slot_y(5), 188) << "the build goes on";
    EXPECT_EQ(slot_x(35), c.prop_a_x);
    EXPECT_EQ(slot_y(35), 156);

    SlotBuilder(10).type(0);
    SlotBuilder(4).type(30).state(1).field(flyerspawner::count, 3);
    services().free_slots = {10};
    frame(0);
    call_on(at::flyerspawner_state_spawn, 4);
    EXPECT_EQ(slot_x(10), c.flyer_x);
    EXPECT_EQ(slot_get(4, flyerspawner::count), 2u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
