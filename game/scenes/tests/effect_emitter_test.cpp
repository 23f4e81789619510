// The scene effect emitter: every fourth frame one puff drifting left from a
// random point around it, in the general pool's slots 7 to 27 only.
#include "scene_chase_fixture.h"

void scene_effect_emitter();

namespace {
namespace VXM_TEST_FILE {

// Slot 40 lies outside the searched range, so the emitter never takes its own slot.
constexpr int EMITTER = 40;
constexpr int FIRST = 7, END = 28;  // searched slots, END excluded

class EffectEmitterTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    use({{at::scene_effect_emitter, scene_effect_emitter}});
  }
  void frame() { run_handler(at::scene_effect_emitter, EMITTER, 1, ManagerRegs{.move = false}); }
  static int puffs() {
    int n = 0;
    for (int s = 0; s < slot::COUNT; ++s) n += slot_get(s, obj::type) == 85;
    return n;
  }
};

// 0xFFFC is a multiple of four and releases; 0x7FFD does not.
TEST_F(EffectEmitterTest, ReleasesOnFramesThatAreMultiplesOfFour) {
  for (uint16_t counter : {0, 1, 2, 3, 4, 0x7FFD, 0xFFFC}) {
    SCOPED_TRACE(counter);
    for (int s = FIRST; s < END; ++s) SlotBuilder(s).type(0);
    ram_w16(ram::frame_counter, counter);
    // The events word and the hidden byte start at other values, so the per-frame writes show.
    SlotBuilder(EMITTER).type(200).pos(160, 100).field(obj::events, 0x20).flags(3).field(obj::hidden, 0);
    frame();
    EXPECT_EQ(puffs(), counter % 4 == 0 ? 1 : 0);
    // Forced on every frame, release or not.
    EXPECT_EQ(ram16(slot::address(EMITTER) + 38), 0u);
    EXPECT_EQ(slot_get(EMITTER, obj::hidden), 1u);
  }
}

TEST_F(EffectEmitterTest, PuffLiesAWholeNumberOfPixelsAroundTheEmitter) {
  struct Case {
    uint16_t random;
    int32_t dx, dy;
  };
  for (const Case& c : {Case{0x0000, -31, -63}, Case{0x7F3F, 32, 64}, Case{0x4020, 1, 1}}) {
    SCOPED_TRACE(c.random);
    for (int s = FIRST; s < END; ++s) SlotBuilder(s).type(0);
    // The first searched slot is taken, so the puff lands in FIRST + 1.
    SlotBuilder(FIRST).type(5);  // taken: the next one is used
    ram_w16(ram::frame_counter, 8);
    ram_w16(ram::random_value, c.random);
    // The fraction words 0x8000 and 0x4000 must survive the whole-pixel offsets.
    SlotBuilder(EMITTER).type(200).x_fx(0x00A08000).y_fx(0x00644000);
    frame();
    const int p = FIRST + 1;
    EXPECT_EQ(slot_get(p, obj::type), 85u);
    EXPECT_EQ(slot_get(p, obj::x), static_cast<uint32_t>(0x00A08000 + (c.dx << 16)));
    EXPECT_EQ(slot_get(p, obj::y), static_cast<uint32_t>(0x00644000 + (c.dy << 16)));
    // 0xFFFE0000 is -2.0 in 16.16, a drift of two pixels left per frame.
    EXPECT_EQ(slot_get(p, obj::x_vel), 0xFFFE0000u);
    EXPECT_EQ(slot_get(p, obj::y_vel), 0u);
  }
}

TEST_F(EffectEmitterTest, NoFreeSlotBelowTheEndMeansNoPuff) {
  for (int s = FIRST; s < END; ++s) SlotBuilder(s).type(5);
  // Slots 6 and 28, just outside the range, are free and must stay unused.
  SlotBuilder(END).type(0);
  SlotBuilder(FIRST - 1).type(0);
  ram_w16(ram::frame_counter, 4);
  SlotBuilder(EMITTER).type(200).pos(160, 100);
  frame();
  EXPECT_EQ(puffs(), 0);
  EXPECT_EQ(slot_get(END, obj::type), 0u);
  EXPECT_EQ(slot_get(FIRST - 1, obj::type), 0u);
  EXPECT_EQ(slot_get(EMITTER, obj::type), 200u) << "the emitter never ends by itself";
}

}  // namespace VXM_TEST_FILE
}  // namespace
