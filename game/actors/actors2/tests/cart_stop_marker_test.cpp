// The cart stop marker.
#include "actors2_cart_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int CART = 20;
constexpr int MARKER = 21;

// The marker is always in the slot right after the object it stops.
class CartStopMarkerTest : public Actors2CartTest {
 protected:
  void SetUp() override {
    Actors2CartTest::SetUp();
    use(SVC_SLOT_CLEARS);
  }
};

// Flags $03 become $01 and the marker's box becomes 8 by 192. The cart at x 100 has not reached x
// 400, so its state is left alone.
TEST_F(CartStopMarkerTest, SetsUpOnceInvisibleAndNeverCulled) {
  SlotBuilder(CART).type(2).state(2).pos(100, 50);
  SlotBuilder(MARKER).type(200).pos(400, 50).flags(0x03);
  HandlerRun r = run_handler(at::actor_cart_stop_marker, MARKER, 3);
  EXPECT_EQ(r.frames, 3);
  EXPECT_FALSE(r.freed);
  EXPECT_EQ(slot_get(MARKER, obj::state), 1u);
  EXPECT_EQ(slot_get(MARKER, obj::flags), 0x01u);
  EXPECT_EQ(slot_get(MARKER, obj::hidden), 0xFFu);
  EXPECT_EQ(slot_get(MARKER, obj::box_w), 8u);
  EXPECT_EQ(slot_get(MARKER, obj::box_h), 192u);
  EXPECT_EQ(slot_get(CART, obj::state), 2u);
}

// The marker compares the x of the slot before it with its own x of 400, as signed words. A cart
// at 400 or at $7FFF has reached it, but one at -5 has not. Bit $20 of the events picks the ridden
// ride end (state 5) over the empty one (state 6). Only the script changes, and the animation
// timer and delay stay at 4 and 5. Once the cart has reached it, the marker frees its own slot.
// The manager does not move anything (move = false), so only the handler decides.
TEST_F(CartStopMarkerTest, StopsTheSlotBeforeItOnceItsXIsReached) {
  // cart x, player on it -> cart state, script, marker freed.
  struct Case {
    int x;
    bool on;
    uint16_t state;
    uint32_t script;
    bool freed;
  } cases[] = {
      {399, true, 2, 0x0A0B0C, false},
      {400, true, 5, rom::CART_ANIM_RIDDEN, true},
      {400, false, 6, rom::CART_ANIM_EMPTY, true},
      {-5, false, 2, 0x0A0B0C, false},
      {0x7FFF, false, 6, rom::CART_ANIM_EMPTY, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << (c.on ? " standing" : ""));
    services().cleared_slots.clear();
    // Any object sits there: the type is not tested.
    SlotBuilder(CART).type(77).state(2).pos(c.x, 50).anim_script(0x0A0B0C).field(obj::anim_timer, 4)
        .field(obj::anim_delay, 5).field(obj::events, c.on ? 0x20 : 0);
    SlotBuilder(MARKER).type(200).state(1).pos(400, 50);
    HandlerRun r = run_handler(at::actor_cart_stop_marker, MARKER, 1, ManagerRegs{.move = false});
    EXPECT_EQ(r.freed, c.freed);
    EXPECT_EQ(slot_get(CART, obj::state), c.state);
    EXPECT_EQ(slot_get(CART, obj::anim_script), c.script);
    EXPECT_EQ(slot_get(CART, obj::anim_timer), 4u);
    EXPECT_EQ(slot_get(CART, obj::anim_delay), 5u);
    EXPECT_EQ(services().cleared_slots,
              c.freed ? std::vector<uint32_t>{slot::address(MARKER)} : std::vector<uint32_t>{});
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
