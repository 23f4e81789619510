// The emitter pair: set-up and placement on the anchor, releases only while
// both chain ends are gone, their beat, the released object and its random
// velocity, and a full effect pool.
#include "set_piece_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece;

class EmittersTest : public SetPieceTest {
 protected:
  void SetUp() override {
    SetPieceTest::SetUp();
    install();
    // The anchor between pixels: the emitters follow its fractions too.
    SlotBuilder(ANCHOR).type(285).state(9).x_fx(fx(160) + 0x8000).y_fx(fx(200) + 0x0100);
  }
  // Counts effect-pool slots, from EFFECT_POOL_FIRST to LAST, that hold RELEASED_TYPE.
  static int released() {
    int n = 0;
    for (int s = slot::EFFECT_POOL_FIRST; s <= slot::LAST; ++s) n += slot_get(s, obj::type) == RELEASED_TYPE;
    return n;
  }
};

// An emitter's handler address and type, the timer its set-up loads, and its pixel offset from the
// anchor's x.
struct Twin {
  uint32_t handler;
  uint16_t type;
  uint16_t first_delay;
  int32_t dx;
};
// The left emitter sits 54 px left of the anchor and first waits 70. The right sits 54 px right
// and waits 35.
constexpr Twin TWINS[] = {{at::actor_emitter_3e29e, EMITTER_LEFT_TYPE, 70, -54},
                          {at::actor_emitter_3e352, EMITTER_RIGHT_TYPE, 35, 54}};
constexpr int EMITTER = 15;

// Set-up overwrites the preset timer 3 and box width. Both emitters are placed 69 px above the
// anchor at anchor x + dx, keeping the anchor's fractions 0x8000 and 0x0100.
TEST_F(EmittersTest, SetUpAndPlacementFollowTheAnchorToTheFraction) {
  for (const Twin& t : TWINS) {
    SCOPED_TRACE(testing::Message() << "type " << t.type);
    SlotBuilder(LEFT_PART).type(LEFT_PART_TYPE);
    SlotBuilder(EMITTER).type(t.type).flags(0xD3).box(8, 8).field(obj::timer, 3);
    run(t.handler, EMITTER, 1, false);
    EXPECT_EQ(slot_get(EMITTER, obj::type), t.type);
    EXPECT_EQ(slot_get(EMITTER, obj::state), 1u);
    EXPECT_EQ(slot_get(EMITTER, obj::anim_script), rom::CHAIN_LINK_ANIM);
    EXPECT_EQ(slot_get(EMITTER, obj::timer), t.first_delay);
    EXPECT_EQ(ram16(slot::address(EMITTER) + obj::events), 0u);
    EXPECT_EQ(slot_get(EMITTER, obj::box_w), 0u);
    EXPECT_EQ(slot_get(EMITTER, obj::x), fx(160 + t.dx) + 0x8000);
    EXPECT_EQ(slot_get(EMITTER, obj::y), fx(200 - 69) + 0x0100);
    // Placing routine's own contract: A2 = the anchor, D0 = the y written.
    call_on(t.dx < 0 ? at::actor_emitter_place_left : at::actor_emitter_place_right, EMITTER);
    EXPECT_EQ(cpu().a[2], 0xFFFFC200u);
    EXPECT_EQ(cpu().d[0], fx(200 - 69) + 0x0100);
  }
}

// The timer counts down (5 to 4) only when both LEFT_PART and RIGHT_PART have type 0. The emitter
// is placed on the anchor in every case.
TEST_F(EmittersTest, ReleasesOnlyWhileBothChainEndsAreFree) {
  struct Case {
    bool left_used, right_used;
    uint16_t timer_after;  // from 5
  } cases[] = {{true, true, 5}, {true, false, 5}, {false, true, 5}, {false, false, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "left " << c.left_used << " right " << c.right_used);
    SlotBuilder(LEFT_PART).type(c.left_used ? LEFT_PART_TYPE : 0);
    SlotBuilder(RIGHT_PART).type(c.right_used ? RIGHT_PART_TYPE : 0);
    SlotBuilder(EMITTER).type(EMITTER_LEFT_TYPE).state(1).timer(5);
    run(at::actor_emitter_3e29e, EMITTER, 1, false);
    EXPECT_EQ(slot_get(EMITTER, obj::timer), c.timer_after);
    EXPECT_EQ(slot_get(EMITTER, obj::x), fx(160 - 54) + 0x8000) << "placed either way";
  }
  // A state above 1 only follows the anchor, whatever the slots.
  SlotBuilder(EMITTER).type(EMITTER_RIGHT_TYPE).state(2).timer(0);
  // Three frames in state 2 leave timer 0 untouched and release nothing.
  run(at::actor_emitter_3e352, EMITTER, 3, false);
  EXPECT_EQ(slot_get(EMITTER, obj::timer), 0u);
  EXPECT_EQ(slot_get(EMITTER, obj::x), fx(160 + 54) + 0x8000);
  EXPECT_EQ(released(), 0);
}

// The set-up frame is one of the first_delay frames, so the first release comes in frame 71 (left)
// or 36 (right). Each release reloads the timer to 70, giving 71 frames between releases, and
// plays sound 0x0220.
TEST_F(EmittersTest, FirstReleaseInThe71stOr36thFreeFrameThenEvery71) {
  for (const Twin& t : TWINS) {
    SCOPED_TRACE(testing::Message() << "type " << t.type);
    // Empties the whole pool so no release can be lost to a full pool.
    for (int s = slot::EFFECT_POOL_FIRST; s <= slot::LAST; ++s) SlotBuilder{s};
    services().sounds.clear();
    SlotBuilder(EMITTER).type(t.type);
    run(t.handler, EMITTER, t.first_delay, false);
    EXPECT_EQ(released(), 0);
    run(t.handler, EMITTER, 1, false);
    EXPECT_EQ(released(), 1);
    run(t.handler, EMITTER, 70, false);
    EXPECT_EQ(released(), 1);
    run(t.handler, EMITTER, 1, false);
    EXPECT_EQ(released(), 2);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0220, 0x0220}));
    EXPECT_EQ(slot_get(EMITTER, obj::timer), 70u);
  }
}

TEST_F(EmittersTest, ReleasedObjectTakesTheEmittersPlaceAndARandomVelocity) {
  struct Case {
    uint16_t random;
    int32_t x_vel, y_vel;
  } cases[] = {{0x0000, -0xFF00, 0},
               {0x1FFF, 0x10000, 0x1F000},
               {0x00FF, 0, 0},
               {0xE1FE, 0xFF00, 0x1000},  // bits 13-15 ignored; bit 8 counts for both
               {0x0100, 0x100, 0x1000}};
  // With r the random word: x_vel = ((r & 0xFF) - 0xFF) << 8, plus 0x10000 if bit 8 is set, and
  // y_vel = ((r >> 8) & 0x1F) << 12. For 0xE1FE: (0xFE - 0xFF) << 8 = -0x100, plus 0x10000, gives
  // 0xFF00, and 0x01 << 12 gives 0x1000.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "random $" << std::hex << c.random);
    // The first free slot of the pool, upward; it keeps what its bytes held.
    for (int s = slot::EFFECT_POOL_FIRST; s <= slot::LAST; ++s) SlotBuilder(s).type(99);
    // Slots 50 and 53 are the only free ones. 50 must be taken first; its state and substate are
    // cleared while its old anim_script and hp stay.
    SlotBuilder(50).state(7).substate(7).anim_script(0x123456).hp(44);
    SlotBuilder(53);
    ram_w16(ram::random_value, c.random);
    // The emitter starts at (1, 1), yet the released object appears at the anchor-based spot,
    // because the emitter is placed before it releases.
    SlotBuilder(EMITTER).type(EMITTER_LEFT_TYPE).state(1).timer(0).pos(1, 1);
    run(at::actor_emitter_3e29e, EMITTER, 1, false);
    EXPECT_EQ(slot_get(50, obj::type), RELEASED_TYPE);
    EXPECT_EQ(slot_get(53, obj::type), 0u);
    EXPECT_EQ(ram32(slot::address(50) + obj::state), 0u);
    EXPECT_EQ(slot_get(50, obj::x), fx(160 - 54) + 0x8000);
    EXPECT_EQ(slot_get(50, obj::y), fx(200 - 69) + 0x0100);
    EXPECT_EQ(slot_get_signed(50, obj::x_vel), c.x_vel);
    EXPECT_EQ(slot_get_signed(50, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(50, obj::anim_script), 0x123456u);
    EXPECT_EQ(slot_get(50, obj::hp), 44u);
  }
}

// A lost release still reloads the timer to 70 and plays no sound, so the next try comes 71 frames
// later.
TEST_F(EmittersTest, AFullEffectPoolLosesTheReleaseSilently) {
  services().free_slots = {NO_SLOT};
  SlotBuilder(EMITTER).type(EMITTER_RIGHT_TYPE).state(1).timer(0);
  run(at::actor_emitter_3e352, EMITTER, 1, false);
  EXPECT_EQ(released(), 0);
  EXPECT_TRUE(services().sounds.empty());
  EXPECT_EQ(slot_get(EMITTER, obj::timer), 70u);
  run(at::actor_emitter_3e352, EMITTER, 71, false);
  EXPECT_EQ(released(), 1) << "the next try, 71 frames later";
}

}  // namespace VXM_TEST_FILE
}  // namespace
