// A released piece of the chain: its launch from one random value, the
// flight's flicker, drag and gravity, the splash only with a free effect
// slot, the puff on its slot's frame of eight, and its end past x -32.
#include <cmath>

#include "chain_fixture.h"

namespace chain_test {
namespace {
namespace VXM_TEST_FILE {

constexpr int PIECE = 20;  // $FFCA00: slot number 20, puffs when frame & 7 = 4

class ChainSegmentTest : public ChainTest {
 protected:
  void piece_frame() {
    clear_calls();
    call_on(at::actor_chain_segment, PIECE);
  }
};

TEST_F(ChainSegmentTest, StateZeroOrBelowDoesNothing) {
  for (uint16_t state : {0, 0xFFFF}) {
    SlotBuilder(PIECE).type(29).state(state).pos(100, 100).vel(0x10000, 0);
    const RamSnapshot before = ram_snapshot();
    piece_frame();
    EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty()) << state;           // the stack aside
    EXPECT_TRUE(calls().empty()) << state;
  }
}

// The direction is 49 + (r & 7) and the extra pixel speed r & 3, from the
// one random value; the flight step runs in the launch frame.
TEST_F(ChainSegmentTest, LaunchTakesDirectionAndExtraSpeedFromOneRandomValue) {
  struct Row {
    uint16_t r;
    uint16_t direction;
    uint16_t extra;
  };
  for (Row row : {Row{0, 49, 0}, Row{1, 50, 1}, Row{4, 53, 0}, Row{0x1237, 56, 3}}) {
    SCOPED_TRACE(row.r);
    services().random = {row.r};
    services().random_calls = 0;
    SlotBuilder(PIECE).type(29).state(1).pos(100, 100).flags(0x10);
    piece_frame();
    const std::vector<StubCall> vel = calls_at(at::math_velocity_from_direction);
    ASSERT_EQ(vel.size(), 1u);
    EXPECT_EQ(vel[0].cpu.d[4] & 0xFFFF, row.direction);
    EXPECT_EQ(vel[0].cpu.d[5] & 0xFFFF, 0x8Du);
    const double a = row.direction * 4 * 2.0 * M_PI / 256.0;
    const int32_t c = static_cast<int32_t>(std::lround(255.0 * std::cos(a))) * 0x8D;
    const int32_t s = static_cast<int32_t>(std::lround(255.0 * std::sin(a))) * 0x8D;
    const uint32_t x_vel = (static_cast<uint32_t>(c) << 4) + (static_cast<uint32_t>(row.extra) << 16);
    EXPECT_EQ(slot_get(PIECE, obj::x_vel), x_vel - 0xF40);
    EXPECT_EQ(slot_get(PIECE, obj::y_vel), (static_cast<uint32_t>(s) << 4) + 0x2805);
    EXPECT_EQ(slot_get(PIECE, obj::state), 2u);
    EXPECT_EQ(slot_get(PIECE, obj::flags), 0x11u);
    EXPECT_EQ(slot_get(PIECE, obj::hidden), 1u);
    EXPECT_EQ(services().random_calls, 1u);
  }
}

// x -32 still flies (drag and gravity, the flicker); -33 frees the slot
// before the velocities change.
TEST_F(ChainSegmentTest, FreedOnlyPastMinus32) {
  struct Row {
    int16_t x;
    bool freed;
  };
  for (Row r : {Row{-32, false}, Row{-33, true}, Row{300, false}}) {
    SCOPED_TRACE(r.x);
    SlotBuilder(PIECE).type(29).state(2).pos(r.x, 400).vel(0x10000, 0x20000).field(obj::hidden, 1);
    ram_w16(ram::frame_counter, 1);
    piece_frame();
    EXPECT_EQ(slot_get(PIECE, obj::type), r.freed ? 0u : 29u);
    EXPECT_EQ(slot_get(PIECE, obj::hidden), 0u);  // toggled off, or cleared with the slot
    if (!r.freed) {
      EXPECT_EQ(slot_get(PIECE, obj::x_vel), 0x10000u - 0xF40);
      EXPECT_EQ(slot_get(PIECE, obj::y_vel), 0x20000u + 0x2805);
    }
  }
}

// One frame of eight puffs, by slot number; a near piece splashes into the
// first free effect slot, and with none it makes no splash.
TEST_F(ChainSegmentTest, PuffOnItsFrameAndSplashOnlyWithAFreeSlot) {
  ram_w32(ram::surface_level, fx(160));
  struct Row {
    uint16_t frame;
    int free_slot;
    bool puff, splash;
  };
  for (Row r : {Row{4, 50, true, true}, Row{12, NO_SLOT, true, false}, Row{5, 50, false, true}}) {
    SCOPED_TRACE(r.frame);
    ram_w16(ram::frame_counter, r.frame);
    services().free_slots = {r.free_slot};
    SlotBuilder(PIECE).type(29).state(2).pos(100, 150).vel(0, 0);
    piece_frame();
    const std::vector<StubCall> puffs = calls_at(at::actor_emit_type45);
    ASSERT_EQ(puffs.size(), r.puff ? 1u : 0u);
    if (r.puff) {
      EXPECT_EQ(puffs[0].cpu.d[0], 0u);
    }
    const std::vector<StubCall> splashes = calls_at(at::obj_spawn_splash);
    ASSERT_EQ(splashes.size(), r.splash ? 1u : 0u);
    if (r.splash) {
      EXPECT_EQ(splashes[0].cpu.a[2] & 0xFFFFFF, slot::address(50));
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
using namespace VXM_TEST_FILE;
}  // namespace chain_test
