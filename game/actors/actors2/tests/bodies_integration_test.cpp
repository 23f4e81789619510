// A scene of these handlers entered through the object type table frame
// after frame: a hidden core that is destroyed, a spinner that its owner
// launches, debris that bounces off to the left edge (at -1.015625 pixels
// per frame it is gone on its 41st frame), and a streak emitter.
#include "bodies_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int CORE = 20, SPINNER = 21, DEBRIS = 22, EMITTER = 23;
constexpr uint16_t CORE_TYPE = 161, SPINNER_TYPE = 170, DEBRIS_TYPE = 190, EMITTER_TYPE = 180;

class BodiesIntegrationTest : public BodiesTest {
 protected:
  void SetUp() override {
    BodiesTest::SetUp();
    use(SVC_SOUND | SVC_POINTS | SVC_RANDOM | SVC_FREE_SLOTS | SVC_SLOT_CLEARS);
    image()
        .lng(rom::object_type_table + 4 * CORE_TYPE, at::actor_hidden_core)
        .lng(rom::object_type_table + 4 * SPINNER_TYPE, at::actor_breakaway_spinner)
        .lng(rom::object_type_table + 4 * DEBRIS_TYPE, at::actor_bouncing_debris)
        .lng(rom::object_type_table + 4 * EMITTER_TYPE, at::actor_streak_emitter_017896)
        .state_table(rom::HIDDEN_CORE_STATE_TABLE,
                     {at::actor_hidden_core_setup, at::actor_hidden_core_armed,
                      at::actor_hidden_core_destroyed, at::actor_hidden_core_shower,
                      at::actor_hidden_core_far_effects});
    for (uint32_t k = 0; k < 16; ++k) image().lng(rom::BREAKAWAY_SPINNER_FRAMES + 4 * k, k << 16);
    install();
  }
  // One frame of the scene: the frame counter, then every live slot of the
  // scene in slot order, as the manager walks the table.
  void frame() {
    ram_w16(ram::frame_counter, ram16(ram::frame_counter) + 1);
    for (int s : {CORE, SPINNER, DEBRIS, EMITTER})
      if (slot_get(s, obj::type) != 0) run_type(s);
  }
  int live_type11() {
    int n = 0;
    for (int s = 0; s < 64; ++s) n += slot_get(s, obj::type) == 11;
    return n;
  }
};

TEST_F(BodiesIntegrationTest, TheSceneRunsItsCourse) {
  SlotBuilder(CORE).type(CORE_TYPE).pos(400, 100);
  SlotBuilder(SPINNER).type(SPINNER_TYPE).pos(380, 90).field(breakaway::phase, 0x40);
  SlotBuilder(DEBRIS).type(DEBRIS_TYPE).pos(40, 180);
  SlotBuilder(EMITTER).type(EMITTER_TYPE).pos(10, 60);
  ram_w16(ram::frame_counter, 0xFFFF);
  ram_w16(ram::random_value, 0x0101);

  struct Check { int frame, core_state; bool spinner, debris; } checks[] = {
      {1, 1, true, true},    {10, 3, true, true},   {40, 3, true, true},   {41, 3, true, false},
      {153, 3, true, false}, {154, 4, true, false}, {198, 4, true, false}, {199, 4, false, false}};
  size_t next = 0;
  for (int f = 1; f <= 199; ++f) {
    if (f == 10) slot_put(CORE, obj::hp, 0xFFF0);      // the pending damage was applied
    if (f == 20) slot_put(SPINNER, obj::state, 2);     // the owner lets go
    frame();
    if (next < std::size(checks) && checks[next].frame == f) {
      const Check& c = checks[next++];
      EXPECT_EQ(slot_get(CORE, obj::state), static_cast<uint32_t>(c.core_state)) << f;
      EXPECT_EQ(slot_get(SPINNER, obj::type) != 0, c.spinner) << f;
      EXPECT_EQ(slot_get(DEBRIS, obj::type) != 0, c.debris) << f;
    }
  }
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{CORE_TYPE}));
  EXPECT_EQ(calls_to(at::hidden_core_tick_018d98), 0) << "destroyed before its 64th frame";
  EXPECT_EQ(calls_to(at::breakaway_spinner_rest), 180 - 1);
  EXPECT_EQ(slot_get(EMITTER, obj::type), EMITTER_TYPE);
  EXPECT_EQ(slot_x(EMITTER), 10 + 2 * 198) << "moved by the manager from the second frame";
  EXPECT_GT(live_type11(), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
