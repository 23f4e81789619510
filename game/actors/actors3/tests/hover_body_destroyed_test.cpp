// The hovering body's destroyed sequence, its debris bursts, its five
// pieces and the rising piece.
#include <vector>

#include "hover_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace hover_world;

// Drives the hovering body's destroyed-sequence handlers one call at a time on slot 2. The limbs,
// sounds and flash are stubbed, and the debris spawner is replaced by a recorder that appends each
// call's registers to `bursts`. No object manager runs, so positions change only where a handler
// writes them, and each row checks that handler's own writes. The tests cover the fall's begin,
// each fall substate, the last burst frame that frees the body and places five pieces, the three
// debris burst routines and the rising piece.
constexpr int BODY = 2;
constexpr int PIECES = 5;

// One spawner call as the recorder reads it: the low words of D0, D6 and D7, the longs D4 and D5,
// and A1 cut to 24 bits, compared field by field by the defaulted ==.
struct Burst {
  uint16_t when;
  uint32_t x_vel, y_vel;
  uint16_t x_spread, y_spread;
  uint32_t a1;
  bool operator==(const Burst&) const = default;
};

class HoverDestroyedTest : public HoverWorld<GameTest> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // actor_limbs_update is kept out of the real routine table so that the stub below answers its
    // calls.
    hover_world({at::actor_limbs_update});
    stand_in_services(SVC_SLOT_CLEARS | SVC_SOUND);
    stub(at::actor_limbs_update);
    stub(at::obj_random_sound);
    stub(at::obj_set_flash_phase);
    stub(at::obj_random_sound_copy);
    // The debris spawner keeps A1 and records its parameters.
    stub(at::obj_spawn_debris312_at_origin, [this] {
      const CpuBlock& c = cpu();
      // The casts keep only the word of D0, D6 and D7 that the routines set, and the mask drops
      // A1's top byte so it compares equal to slot::address.
      bursts.push_back({static_cast<uint16_t>(c.d[0]), c.d[4], c.d[5], static_cast<uint16_t>(c.d[6]),
                        static_cast<uint16_t>(c.d[7]), c.a[1] & 0xFFFFFF});
    });
    install();
  }
  void run(uint32_t entry, int slot = BODY) {
    call_on(entry, slot);
  }
  // Builds the body already in the running fall state with x velocity 0x30000 and limb_state 1, so
  // a handler that leaves x_vel alone reads back 0x30000, as the fly-off and drop rows expect.
  SlotBuilder falling(uint16_t substate, uint32_t x, uint32_t y, int32_t y_vel, uint16_t timer = 0) {
    SlotBuilder b(BODY);
    b.type(BODY_TYPE).state(FALL_BEGIN_STATE + 1).substate(substate).x_fx(x).y_fx(y).vel(0x30000, y_vel).timer(timer);
    b.field(hover::limb_state, 1);
    return b;
  }
  std::vector<Burst> bursts;
};

// State 4 runs fall begin, which sets limb_state 1, moves to state 5 and runs the fly-off start in
// the same call. x_vel becomes 0 and y_vel drops by 0x3000 from 0x8000; at pixel y 80 the body is
// far below -160, so the substate stays 1.
TEST_F(HoverDestroyedTest, FallBeginsWithTheLimbsLeaningAndFliesOffAtOnce) {
  SlotBuilder(BODY).type(BODY_TYPE).state(FALL_BEGIN_STATE).substate(7).pos(100, 80).vel(0x10000, 0x8000).field(hover::limb_state, 4);
  run(at::actor_hover_body_fall_begin);
  EXPECT_EQ(slot_get(BODY, obj::state), FALL_BEGIN_STATE + 1u);
  EXPECT_EQ(slot_get(BODY, hover::limb_state), 1u);
  EXPECT_EQ(slot_get(BODY, obj::substate), 1u) << "the fly-off start ran";
  EXPECT_EQ(slot_get_signed(BODY, obj::x_vel), 0);
  EXPECT_EQ(slot_get_signed(BODY, obj::y_vel), 0x8000 - 0x3000);
}

TEST_F(HoverDestroyedTest, FallStepsTable) {
  constexpr uint32_t TOP = 0xFF600000u;  // -160.0
  constexpr uint32_t LINE = 0x00A00000u; // 160.0
  // The drop's burst uses spread 255 and the burst step's uses 127; both carry y velocity
  // 0xFFF80000 (-8.0) and A1 at the body.
  const Burst WIDE{0, 0, 0xFFF80000u, 255, 15, slot::address(BODY)};
  const Burst NARROW{0, 0, 0xFFF80000u, 127, 15, slot::address(BODY)};
  struct Case {
    const char* name;
    uint16_t substate;
    uint32_t x, y;
    int32_t y_vel;
    uint16_t timer;
    // after
    uint16_t substate_after;
    uint32_t x_after, y_after;
    int32_t x_vel_after, y_vel_after;
    uint16_t timer_after, limb_state_after;
    std::vector<Burst> bursts;
    bool shake;
  } cases[] = {
      {"fly-off short of -160", 1, 0x00253000, TOP + 1, -0x20000, 0, 1, 0x00253000, TOP + 1, 0x30000, -0x23000, 0, 1, {}, false},
      {"fly-off reaches -160", 1, 0x00253000, TOP, -0x20000, 0, 2, LINE, TOP, 0, 0x10000, 0, 1, {}, false},
      {"fly-off past -160", 1, 0x00253000, TOP - 0x50000, -0x20000, 0, 2, LINE, TOP, 0, 0x10000, 0, 1, {}, false},
      {"drop short of 160", 2, LINE, LINE - 1, 0x10000, 0, 2, LINE, LINE - 1, 0x30000, 0x10000, 0, 1, {WIDE}, true},
      {"drop reaches 160", 2, LINE, LINE, 0x10000, 0, 3, LINE, LINE, 0, 0x1000, 256, 5, {WIDE}, true},
      {"burst counting", 3, LINE, LINE, 0x1000, 1, 3, LINE, LINE, 0x30000, 0x1000, 0, 5, {NARROW}, true},
  };
  // Worked rows: a fly-off at y -160 + 1/65536 only gains -0x3000 of y velocity, while at or past
  // -160 it snaps to (160, -160), sets y_vel 1.0 and moves to the drop. A drop above 160 bursts
  // and shakes; at 160 it stops at y_vel 0x1000, timer 256 and limb_state 5. A burst frame with
  // timer 1 counts down to 0 and the body lives on.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bursts.clear();
    clear_calls();
    // Cleared per row so the shake check sees only this call's write of 8.
    ram_w16(ram::shake_a_amplitude, 0);
    // The burst substate only follows a drop that set limb_state 5, so the set-up matches that.
    falling(c.substate, c.x, c.y, c.y_vel, c.timer).field(hover::limb_state, c.substate == 3 ? 5 : 1);
    run(at::actor_hover_body_fall);
    EXPECT_EQ(slot_get(BODY, obj::substate), c.substate_after);
    EXPECT_EQ(slot_get(BODY, obj::x), c.x_after);
    EXPECT_EQ(slot_get(BODY, obj::y), c.y_after);
    EXPECT_EQ(slot_get_signed(BODY, obj::x_vel), c.x_vel_after);
    EXPECT_EQ(slot_get_signed(BODY, obj::y_vel), c.y_vel_after);
    EXPECT_EQ(slot_get(BODY, obj::timer), c.timer_after);
    EXPECT_EQ(slot_get(BODY, hover::limb_state), c.limb_state_after);
    EXPECT_EQ(bursts, c.bursts);
    EXPECT_EQ(ram16(ram::shake_a_amplitude), c.shake ? 8u : 0u);
    // No row's timer runs below zero, so the slot keeps its type in every row.
    EXPECT_EQ(slot_get(BODY, obj::type), BODY_TYPE);
  }
}

TEST_F(HoverDestroyedTest, BurstsOnItsLastFrameInOrder) {
  // Six debris slots from LIMB_A with non-zero fields: the burst must overwrite the first five and
  // leave the sixth as it was.
  for (int k = 0; k < PIECES + 1; ++k) SlotBuilder(LIMB_A + k).type(DEBRIS_TYPE).pos(1, 1).vel(7, 7).timer(5);
  // Timer 0 makes this call the burst's last frame; x and y carry fractions 0x1234 and 0x5678 that
  // the pieces must not inherit.
  falling(3, 0x00641234, 0x00325678, 0x1000, 0);
  ram_w16(ram::flash_timer, 0);
  run(at::actor_hover_body_fall);
  // The order is fixed: one sound, one burst, the flash, five A2 clears, then one A1 clear.
  EXPECT_EQ(call_addresses(),
            (std::vector<uint32_t>{at::obj_random_sound, at::obj_spawn_debris312_at_origin, at::obj_set_flash_phase,
                                   at::obj_clear_slot_a2, at::obj_clear_slot_a2, at::obj_clear_slot_a2,
                                   at::obj_clear_slot_a2, at::obj_clear_slot_a2, at::obj_clear_slot_a1}));
  // The flash timer goes from 0 to 16, and the shake is set as on other burst frames.
  EXPECT_EQ(ram16(ram::flash_timer), 16u);
  EXPECT_EQ(ram16(ram::shake_a_amplitude), 8u);
  EXPECT_EQ(slot_get(BODY, obj::type), 0u);
  // Piece i (4 down to 0) in slot 6 + (4 - i), placed from the body's
  // pixel words by the image's tables: frame 10 + i, offset (8 i - 16,
  // -4 i), velocity (i - 2, -1 - i).
  for (int k = 0; k < PIECES; ++k) {
    // Slots fill in reverse table order, so k 0 gets piece 4: frame 14, x 100 + 16 = 116, y 50 -
    // 16 = 34 and velocity (2, -5).
    const int i = 4 - k;
    SCOPED_TRACE(i);
    const int s = LIMB_A + k;
    EXPECT_EQ(slot_get(s, obj::type), PIECE_TYPE);
    EXPECT_EQ(slot_get(s, obj::events), 0x00u);
    EXPECT_EQ(slot_get(s, obj::flags), 0x01u);
    EXPECT_EQ(slot_get(s, obj::frame), 10u + static_cast<uint32_t>(i));
    EXPECT_EQ(slot_get(s, obj::x), static_cast<uint32_t>(100 + 8 * i - 16) << 16) << "fraction 0";
    EXPECT_EQ(slot_get(s, obj::y), static_cast<uint32_t>(50 - 4 * i) << 16);
    EXPECT_EQ(slot_get_signed(s, obj::x_vel), (i - 2) * 65536);
    EXPECT_EQ(slot_get_signed(s, obj::y_vel), (-1 - i) * 65536);
    EXPECT_EQ(slot_get(s, obj::timer), 0u) << "cleared first";
  }
  EXPECT_EQ(slot_get(LIMB_A + PIECES, obj::type), DEBRIS_TYPE) << "five only";
}

// Each burst routine makes exactly one spawner call with A1 at the body; only the trickle sets D0
// to 3 and spread 1.
TEST_F(HoverDestroyedTest, DebrisBurstsTable) {
  struct Case {
    uint32_t routine;
    Burst burst;
  } cases[] = {
      {at::actor_debris312_wide, {0, 0, 0xFFF80000u, 255, 15, slot::address(BODY)}},
      {at::actor_debris312_narrow, {0, 0, 0xFFF80000u, 127, 15, slot::address(BODY)}},
      {at::actor_debris312_trickle, {3, 0, 0xFFF80000u, 1, 15, slot::address(BODY)}},
  };
  for (const Case& c : cases) {
    bursts.clear();
    // D0 and D4 start as all ones, so a 0 in the record shows that the routine wrote them.
    cpu().d[0] = cpu().d[4] = 0xFFFFFFFF;
    run(c.routine);
    EXPECT_EQ(bursts, (std::vector<Burst>{c.burst}));
    // A1 still points at the body after the routine returns.
    EXPECT_EQ(cpu().a[1] & 0xFFFFFF, slot::address(BODY));
  }
}

TEST_F(HoverDestroyedTest, RisingPieceSpeedsUpAndGoesAboveTheTop) {
  constexpr int PIECE = 40;
  struct Case {
    uint32_t y;
    bool freed;
  } cases[] = {{0x00000000, false}, {0x0000FFFF, false}, {0xFFFF0000, true}, {0xFFF00000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    bursts.clear();
    clear_calls();
    // Pixel x 70 with the raw y under test and a rise of -1.0 per frame.
    SlotBuilder(PIECE).type(RISING_TYPE).pos(70, 0).y_fx(c.y).y_vel(-0x10000);
    run(at::actor_rising_piece, PIECE);
    EXPECT_EQ(slot_get(PIECE, obj::type), c.freed ? 0u : RISING_TYPE);
    if (!c.freed) {
      // A kept piece's rise speeds up by 0x4800 per call.
      EXPECT_EQ(slot_get_signed(PIECE, obj::y_vel), -0x10000 - 0x4800);
    }
    EXPECT_EQ(bursts, (std::vector<Burst>{{3, 0, 0xFFF80000u, 1, 15, slot::address(PIECE)}})) << "also on its last frame";
    EXPECT_EQ(call_addresses().front(), at::obj_random_sound_copy);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
