// The plane B actor: its state routine, then plane B scrolled so that the
// plane's point (64, 64) is drawn at the object's position.
#include <vector>

#include "rally_fixture.h"

// Routine under test, bound to at::act_planeb_actor in SetUp.
void act_planeb_actor();

namespace {
namespace VXM_TEST_FILE {

constexpr int ACTOR = 24;
// Addresses of the two state routines placed in the actor's state table. State 0 runs KEEP and
// state 1 runs FREE, and both are stubbed so their calls are logged.
constexpr uint32_t KEEP = 0x01CEC0, FREE = 0x01CED0;

class PlaneBActorTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::act_planeb_actor, act_planeb_actor}});
    stand_in_services(SVC_SLOT_CLEARS);
    stub(KEEP);
    // FREE clears the actor's type word. The actor takes that as a freed slot, skips the plane B
    // update and leaves both scroll longs untouched.
    stub(FREE, [] { ram_w16(slot::address(ACTOR) + obj::type, 0); });
    stub(at::cam_scroll_plane_b);
    image().state_table(rom::planeb_actor_state_table, {KEEP, FREE});
    install();
  }
};

TEST_F(PlaneBActorTest, PlaneFollowsTheObjectUnlessItsStateFreedIt) {
  struct Case {
    uint16_t state;
    uint32_t x, y;
    bool placed;
    uint32_t plane_x, plane_y;
  } cases[] = {
      {0, 0x0064C000, 0x00320000, true, 0x0024C000, 0x000E0000},  // 100.75: scrolled by 36
      {0, 0x00100000, 0x00F08000, true, 0xFFD00000, 0xFF4F8000},  // left of and below the point
      {1, 0x0064C000, 0x00320000, false, 0x11111111, 0x22222222},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.state << std::hex << " " << c.x << " " << c.y);
    clear_calls();
    // Non-zero scroll values that only the freeing case expects to find unchanged.
    ram_w32(ram::plane_b_x, 0x11111111);
    ram_w32(ram::plane_b_y, 0x22222222);
    SlotBuilder(ACTOR).type(92).state(c.state).x_fx(c.x).y_fx(c.y);
    call_on(at::act_planeb_actor, ACTOR);
    EXPECT_EQ(ram32(ram::plane_b_x), c.plane_x);
    EXPECT_EQ(ram32(ram::plane_b_y), c.plane_y);
    // The state routine always runs first. The scroll service is called after it, and only when
    // the slot is still in use.
    std::vector<uint32_t> expected = {c.state == 0 ? KEEP : FREE};
    if (c.placed) expected.push_back(at::cam_scroll_plane_b);
    EXPECT_EQ(call_addresses(), expected);
    // The state routine returns to 0x01CE68 inside the actor, so it is reached by a subroutine
    // call and the actor continues after it.
    EXPECT_EQ(calls()[0].return_pc, 0x01CE68u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
