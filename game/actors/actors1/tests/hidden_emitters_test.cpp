// The hidden emitters of types 107 and 96.
#include "set_piece_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int EMITTER = 23;

class HiddenEmittersTest : public SetPieceTest {
 protected:
  void SetUp() override {
    SetPieceTest::SetUp();
    use(SVC_SLOT_CLEARS | SVC_FREE_SLOTS);
  }
};

TEST_F(HiddenEmittersTest, TypeOneSevenTriesWhenRandomBitOneIsClear) {
  // Only bit 1 of the random word decides. For example, 0xFFFD has every other bit set and still
  // emits, while 0x0003 does not.
  struct Case { uint16_t random; bool emits; } cases[] = {{0x0000, true}, {0x0002, false}, {0xFFFD, true}, {0x0003, false}};
  for (const Case& c : cases) {
    clear_calls();
    SlotBuilder(EMITTER).type(60).pos(700, 150).flags(0x02);
    // Gives the emitter a nonzero fraction, 700 plus 0x8000, so the check below shows that only
    // the pixel word reaches the new object.
    ram_w32(slot::address(EMITTER) + obj::x, 0x02BC8000);
    // The target slot starts with timer 99, so the clear of a created object shows as timer 0.
    SlotBuilder(50).type(0).timer(99);
    services().free_slots = {50};
    ram_w16(ram::random_value, c.random);
    run_handler(at::actor_emit_type107, EMITTER);
    // The first frame hides the emitter, clears its flags and sets state 1 whether or not it
    // emits.
    EXPECT_EQ(slot_get(EMITTER, obj::hidden), 1u) << "hidden from the first frame";
    EXPECT_EQ(slot_get(EMITTER, obj::flags), 0u);
    EXPECT_EQ(slot_get(EMITTER, obj::state), 1u);
    EXPECT_EQ(slot_get(50, obj::type), c.emits ? 107u : 0u) << c.random;
    if (!c.emits) continue;
    const StubCall* search = last_call_to(at::obj_find_free_slot_down);
    ASSERT_NE(search, nullptr);
    // The downward search gets D0 = 7 in its low word and starts from A2 = slot 55.
    EXPECT_EQ(search->cpu.d[0] & 0xFFFF, 7u);
    EXPECT_EQ(search->cpu.a[2] & 0xFFFFFF, slot::address(55));
    EXPECT_EQ(slot_get(50, obj::x), 700u << 16) << "pixel word copied, fraction 0 after the clear";
    EXPECT_EQ(slot_get(50, obj::y), 150u << 16);
    EXPECT_EQ(slot_get(50, obj::timer), 0u);
  }
}

TEST_F(HiddenEmittersTest, TypeNinetySixTriesEveryFourthFrameInTheHighBand) {
  SlotBuilder(EMITTER).type(61).pos(40, 60);
  int made = 0;
  // Frames 0 to 11: only 0, 4 and 8 are multiples of four, hence three objects.
  for (uint16_t frame = 0; frame < 12; ++frame) {
    ram_w16(ram::frame_counter, frame);
    // Rebuilt every frame, so a type 96 left by an earlier frame cannot count again.
    SlotBuilder(58);
    services().free_slots = {58};
    run_handler(at::actor_emit_type96, EMITTER);
    bool emitted = slot_get(58, obj::type) == 96;
    EXPECT_EQ(emitted, frame % 4 == 0) << frame;
    made += emitted;
    if (emitted) {
      EXPECT_EQ(slot_x(58), 40);
      EXPECT_EQ(slot_y(58), 60);
    }
  }
  EXPECT_EQ(made, 3);
  EXPECT_EQ(calls_to(at::obj_find_free_slot_high), 3);
}

TEST_F(HiddenEmittersTest, FullBandCreatesNothing) {
  SlotBuilder(EMITTER).type(61).state(1).pos(40, 60);
  // Frame 8 and random 0 both meet the handlers' conditions, so each handler tries a search and
  // both searches fail.
  ram_w16(ram::frame_counter, 8);
  ram_w16(ram::random_value, 0);
  services().free_slots = {NO_SLOT, NO_SLOT};
  RamSnapshot before = ram_snapshot();
  run_handler(at::actor_emit_type96, EMITTER);
  run_handler(at::actor_emit_type107, EMITTER);
  EXPECT_EQ(calls_to(at::obj_clear_slot_a2), 0);
  // Nothing outside the excluded top range may change when no slot is free.
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFC00, 0xFFFFFF}}).empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
