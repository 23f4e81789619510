// The countdown step: holds the state for its count of frames with puffs on
// every eighth frame and a sound on every 32nd, then advances the state.
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int OBJ = 15;

class CountdownEmitTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_countdown_emit, actor_countdown_emit}});
    stand_in_services(SVC_SOUND);
    // The puff emitter: records the D0 it was given (0 makes a puff); keeps A1.
    stub(at::actor_emit_type45, [this] { puffs.push_back(cpu().d[0]); });
    image();
    install();
    cpu().a[1] = 0xFF000000u | slot::address(OBJ);
  }
  std::vector<uint32_t> puffs;
};

TEST_F(CountdownEmitTest, HoldsForItsCountWithEffectsByFrameCounter) {
  struct Case {
    const char* name;
    int16_t frames_left;
    uint16_t first_frame;
    int calls;                     // calls up to and including the one that advances
    std::vector<uint32_t> puffs;   // D0 handed to the emitter, in order
    std::vector<uint16_t> sounds;
  } cases[] = {
      {"0 advances at once, no effects", 0, 0, 1, {}, {}},
      {"negative advances at once", -5, 32, 1, {}, {}},
      {"3 frames across a multiple of 32", 3, 30, 4, {6, 7, 0}, {0x0022}},
      {"2 frames from frame 0", 2, 0, 3, {0, 1}, {0x0022}},
      {"4 frames off every mark", 4, 33, 5, {1, 2, 3, 4}, {}},
      {"9 frames from 8", 9, 8, 10, {0, 1, 2, 3, 4, 5, 6, 7, 0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    puffs.clear();
    services().sounds.clear();
    SlotBuilder(OBJ).type(70).state(4).field(countdown::frames_left, static_cast<uint16_t>(c.frames_left));
    for (int i = 0; i < c.calls; ++i) {
      ram_w16(ram::frame_counter, c.first_frame + i);
      call(at::actor_countdown_emit);
      const bool last = i == c.calls - 1;
      ASSERT_EQ(slot_get(OBJ, obj::state), last ? 5u : 4u) << "call " << i;
    }
    EXPECT_EQ(puffs, c.puffs);
    EXPECT_EQ(services().sounds, c.sounds);
    EXPECT_EQ(slot_get(OBJ, obj::type), 70u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
