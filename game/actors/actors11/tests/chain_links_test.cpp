// The chain links: set-up from the chain's end slot, the rope step toward
// the neighbours' midpoint, the attack's damage dropped every frame, and the
// hand-over to the chain explosion once hp goes negative.
#include "set_piece_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece;

// Fixture for the link handlers; SetUp lets the base fixture prepare first, then calls install()
// on top of that state.
class ChainLinksTest : public SetPieceTest {
 protected:
  void SetUp() override {
    SetPieceTest::SetUp();
    install();
  }
};

// One entry per link handler: the link type it writes, the chain end slot just before its link,
// and the value it loads into the explode count when hp goes negative.
struct Twin {
  uint32_t handler;
  uint16_t type;
  int end_slot;
  uint16_t count;
};
constexpr Twin TWINS[] = {{at::actor_chain_link_3e18c, LINK_A_TYPE, LEFT_PART, 11},
                          {at::actor_chain_link_3e234, LINK_B_TYPE, RIGHT_PART, 10}};

// The link sits right after the end slot. The end slot's position carries fractions (0x8000 on x,
// 0x4000 on y), so the test can show that set-up copies only the pixel words while the planted
// bias survives.
TEST_F(ChainLinksTest, SetUpTakesTheEndSlotsPixelsAndStepsInTheSameFrame) {
  for (const Twin& t : TWINS) {
    SCOPED_TRACE(testing::Message() << "type " << t.type);
    const int link = t.end_slot + 1;
    SlotBuilder(t.end_slot).type(1).x_fx(fx(100) + 0x8000).y_fx(fx(50) + 0x4000);
    SlotBuilder(link + 1).type(1).x_fx(fx(120)).y_fx(fx(70));
    // Left by the slot's last occupant: a bias and a stray velocity.
    SlotBuilder(link).type(t.type).field(chain_link::x_bias, 0x00040000).vel(0x11111, 0x22222).flags(0x02);
    // One frame runs both the set-up and the rope step, which is why the stray velocities are
    // already replaced by the step's result below.
    run(t.handler, link, 1, false);
    EXPECT_EQ(slot_get(link, obj::type), t.type);
    EXPECT_EQ(slot_get(link, obj::state), 1u);
    EXPECT_EQ(slot_get(link, obj::anim_script), rom::CHAIN_LINK_ANIM);
    EXPECT_EQ(ram16(slot::address(link) + obj::events), 0x00D1u);
    EXPECT_EQ(ram32(slot::address(link) + obj::box_w), 0x00040008u);
    EXPECT_EQ(slot_get(link, obj::x), fx(100)) << "pixel word only";
    EXPECT_EQ(slot_get(link, obj::y), fx(50));
    EXPECT_EQ(slot_get(link, chain_link::x_bias), 0x00040000u);
    // (prev + next - 2 own + bias) / 4 on x, without bias on y.
    EXPECT_EQ(slot_get_signed(link, obj::x_vel), (0x8000 + 0x00140000 + 0x00040000) >> 2);
    EXPECT_EQ(slot_get_signed(link, obj::y_vel), (0x4000 + 0x00140000) >> 2);
  }
}

// Each velocity is (prev + next - 2 * own + bias) shifted right arithmetically by 2, with the bias
// on x only, so quarters round toward minus infinity. Second case: x (0x200000 + 0x200000 -
// 0x200000) >> 2 = 0x80000, y (0x100000 + 0x300000 - 0x600000) >> 2 = -0x80000. Fourth case: x 7
// >> 2 = 1, y (0 + 0 - 2) >> 2 = -1.
TEST_F(ChainLinksTest, StepPullsTowardTheNeighboursMidpointWithFlooredQuarters) {
  struct Case {
    int32_t prev_x, next_x, own_x, bias;
    int32_t prev_y, next_y, own_y;
    int32_t x_vel, y_vel;
  } cases[] = {
      {0x00100000, 0x00300000, 0x00200000, 0, 0x00100000, 0x00100000, 0x00100000, 0, 0},       // at the midpoint
      {0x00200000, 0x00200000, 0x00100000, 0, 0x00100000, 0x00300000, 0x00300000, 0x00080000, -0x00080000},
      {0x00100000, 0x00100000, 0x00100000, -1, 0x00100001, 0x00100000, 0x00100000, -1, 0},     // -1/4 floors to -1
      {0x00100000, 0x00100000, 0x00100000, 0x7, 0, 0, 0x00000001, 1, -1},
      {0, 0, 0x00400000, 0, 0, 0, -0x00400000, -0x00200000, 0x00200000},                        // a free neighbour pulls to 0
  };
  const int link = 12;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "own x $" << std::hex << c.own_x << " bias " << c.bias);
    SlotBuilder(link - 1).x_fx(static_cast<uint32_t>(c.prev_x)).y_fx(static_cast<uint32_t>(c.prev_y));
    SlotBuilder(link + 1).x_fx(static_cast<uint32_t>(c.next_x)).y_fx(static_cast<uint32_t>(c.next_y));
    SlotBuilder(link).type(LINK_A_TYPE).state(1).x_fx(static_cast<uint32_t>(c.own_x))
        .y_fx(static_cast<uint32_t>(c.own_y)).field(chain_link::x_bias, static_cast<uint32_t>(c.bias));
    call_on(at::actor_chain_link_step, link);
    EXPECT_EQ(slot_get_signed(link, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get_signed(link, obj::y_vel), c.y_vel);
    // Registers as the step leaves them: A2 and A3 hold the neighbour slots with the high byte
    // set, D2/D3 the previous neighbour minus the link's own position, D4/D5 the new velocities
    // and D6/D7 the link's position.
    EXPECT_EQ(cpu().a[2], 0xFF000000u | slot::address(link - 1));
    EXPECT_EQ(cpu().a[3], 0xFF000000u | slot::address(link + 1));
    EXPECT_EQ(cpu().d[2], static_cast<uint32_t>(c.prev_x - c.own_x));
    EXPECT_EQ(cpu().d[3], static_cast<uint32_t>(c.prev_y - c.own_y));
    EXPECT_EQ(cpu().d[4], static_cast<uint32_t>(c.x_vel));
    EXPECT_EQ(cpu().d[5], static_cast<uint32_t>(c.y_vel));
    EXPECT_EQ(cpu().d[6], static_cast<uint32_t>(c.own_x));
    EXPECT_EQ(cpu().d[7], static_cast<uint32_t>(c.own_y));
    // N and Z must match the y velocity left in D5.
    EXPECT_EQ((cpu().sr & SR_N) != 0, c.y_vel < 0);
    EXPECT_EQ((cpu().sr & SR_Z) != 0, c.y_vel == 0);
  }
}

// In the linked state with hp 5 and no hit, the handler zeroes the damage word without touching hp
// or state and without calling the explosion step.
TEST_F(ChainLinksTest, TheAttacksDamageIsDroppedEveryLinkedFrame) {
  SlotBuilder(10).type(LINK_A_TYPE).state(1).hp(5).field(obj::damage, 0xFFF0).flags(0xD1);
  run(at::actor_chain_link_3e18c, 10, 1, false);
  EXPECT_EQ(slot_get(10, obj::damage), 0u);
  EXPECT_EQ(slot_get(10, obj::hp), 5u);
  EXPECT_EQ(slot_get(10, obj::state), 1u);
  EXPECT_EQ(calls_to(at::actor_chain_explode_step), 0);
}

// Negative hp in states 0, 1 or 5 switches to state 2 at once: events cleared, damage and the word
// after it set to 0x7FFF, and the twin's count loaded, then counted down once by the explosion
// step in the same frame. Non-negative hp in state 2 or 9 keeps every field, yet the explosion
// step still runs and takes the count from 4 to 3.
TEST_F(ChainLinksTest, NegativeHpInAnyStateStartsTheExplosionAndLaterStatesKeepIt) {
  struct Case {
    uint16_t state;
    int16_t hp;
    bool destroyed_now;
  } cases[] = {{0, -1, true}, {1, -1, true}, {1, -0x8000, true}, {5, -2, true}, {2, 0x7FFF, false}, {9, 3, false}};
  for (const Twin& t : TWINS) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "type " << t.type << " state " << c.state << " hp " << c.hp);
      clear_calls();
      // Velocity 0x10000 on both axes would change if the rope step ran; the count 4 lets the kept
      // cases show a single countdown.
      SlotBuilder(14).type(t.type).state(c.state).hp(c.hp).flags(0xD1).field(chain_link::explode_frames, 4)
          .field(obj::damage, 0xFFF0).vel(0x10000, 0x10000);
      run(t.handler, 14, 1, false);
      ASSERT_EQ(calls_to(at::actor_chain_explode_step), 1);
      // The explosion step gets the link's slot in A1; only the low 24 bits are compared.
      EXPECT_EQ(calls().back().cpu.a[1] & 0xFFFFFF, slot::address(14));
      if (c.destroyed_now) {
        EXPECT_EQ(slot_get(14, obj::state), 2u);
        EXPECT_EQ(ram16(slot::address(14) + obj::events), 0u);
        EXPECT_EQ(ram32(slot::address(14) + obj::damage), 0x7FFF7FFFu);
        EXPECT_EQ(slot_get(14, chain_link::explode_frames), t.count - 1u) << "the count, once counted down";
      } else {
        EXPECT_EQ(slot_get(14, obj::state), c.state);
        EXPECT_EQ(slot_get(14, obj::flags), 0xD1u);
        EXPECT_EQ(slot_get(14, obj::damage), 0xFFF0u);
        EXPECT_EQ(slot_get(14, chain_link::explode_frames), 3u);
      }
      EXPECT_EQ(slot_get(14, obj::type), t.type) << "no set-up";
      EXPECT_EQ(slot_get(14, obj::x_vel), 0x10000u) << "no step";
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
