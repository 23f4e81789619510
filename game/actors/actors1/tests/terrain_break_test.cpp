// The terrain break set piece: its first frame, the wait, the draw steps and
// their delays, the piece burst, the layout erase and the release of the
// stage director.
#include <cstring>

#include "game/testing/game_kit.h"

// The routine under test, registered below against its handler address.
void actor_terrain_break();

namespace {
namespace VXM_TEST_FILE {

constexpr int BREAK = 12;

class TerrainBreakTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // RAM is zeroed so that snapshots and slot reads start from a known image.
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    routines({{at::actor_terrain_break, actor_terrain_break}});
    stand_in_services(SVC_SLOT_CLEARS);
    // The draw stub records the frame and the area address from A0, and checks D1. It then
    // clobbers A0, D0 and D1, so the handler cannot rely on them surviving the call.
    stub(at::plane_draw_blocks, [this] {
      draws.push_back({frame, tr_a(0)});
      EXPECT_EQ(tr_d(1), 0xFFFF8000u);
      tr_a(0) = CLOBBER;
      tr_d(0) = CLOBBER;
      tr_d(1) = CLOBBER;
    });
    // A1 is clobbered here. The final test checks that the handler restores A1 to its own slot
    // before freeing it.
    stub(at::plane_stream, [] { tr_a(1) = CLOBBER; });
    // Three steps: delays 2 and 0, then the burst word.
    image()
        .words(rom::TERRAIN_BREAK_DELAYS, {2, 0, 0x1000, 0x4AFC})
        .words(rom::TERRAIN_BREAK_AREAS, {0x0030, 0x0040, 0x0050});
    // Fifteen piece positions, each packing x = 100+i in the high word and y = 200+i in the low
    // word, for slots 49 to 63.
    for (uint32_t i = 0; i < 15; ++i) image().lng(rom::TERRAIN_BREAK_PIECES + 4 * i, (100 + i) << 16 | (200 + i));
    install();
    // The layout pointer is aimed at alt_layout, where the erase test looks for changed bytes.
    ram_w32(ram::layout_ptr, ram::alt_layout);
  }
  // Runs up to the given number of frames and stops early once the slot is freed. Each frame
  // advances the frame counter, so every recorded draw carries the frame on which it happened.
  HandlerRun run(int frames = 1) {
    HandlerRun r;
    for (int i = 0; i < frames && !r.freed; ++i, ++frame) {
      HandlerRun one = run_handler(at::actor_terrain_break, BREAK);
      r.frames += one.frames;
      r.freed = one.freed;
    }
    return r;
  }
  uint32_t state() const { return slot_get(BREAK, obj::state); }
  uint32_t substate() const { return slot_get(BREAK, obj::substate); }

  struct Draw {
    int frame;
    uint32_t area;
    // Defaulted equality lets whole draw lists be compared.
    bool operator==(const Draw&) const = default;
  };
  std::vector<Draw> draws;
  int frame = 0;
};

// Slot 10 (type 4) becomes type 65 at x 0x7C0 and y 0x190, with its timer cleared. The flags go
// from 0x03 to 0x01, which shows bit 0x02 is cleared.
TEST_F(TerrainBreakTest, FirstFramePreparesTheSceneAndWaits) {
  SlotBuilder(BREAK).type(70).flags(0x03);
  SlotBuilder(10).type(4).x_fx(0x1234'8000).timer(9);
  run();
  EXPECT_EQ(slot_get(BREAK, obj::hidden), 1u);
  EXPECT_EQ(slot_get(BREAK, obj::flags), 0x01u);
  EXPECT_EQ(state(), 2u);
  EXPECT_EQ(ram16(ram::scroll_geometry), 9u);
  EXPECT_EQ(ram16(ram::scroll_geometry_applied), 9u);
  EXPECT_EQ(slot_get(10, obj::type), 65u);
  EXPECT_EQ(slot_get(10, obj::x), 0x07C00000u) << "cleared, so the fraction is 0";
  EXPECT_EQ(slot_get(10, obj::y), 0x01900000u);
  EXPECT_EQ(slot_get(10, obj::timer), 0u);
  // Substate 0: nothing is drawn however long it waits, and damage is ignored.
  SlotBuilder(BREAK, SlotBuilder::keep).hp(-5);
  RamSnapshot before = ram_snapshot();
  HandlerRun r = run(50);
  EXPECT_FALSE(r.freed);
  EXPECT_TRUE(draws.empty());
  // Fifty waiting frames, with hp at -5, may change only RAM inside 0xFFFC00 to 0xFFFFFF.
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFC00, 0xFFFFFF}}).empty());
}

// State 1 has its own entry: entered there, the scene is prepared as in the
// first frame, without the first frame's own writes to the flags and +28.
TEST_F(TerrainBreakTest, StateOneEnteredDirectlyPreparesTheScene) {
  // The substate of 3 and timer of 7 are reset to 0 on entry. The flags and the hidden byte are
  // left unchanged.
  SlotBuilder(BREAK).type(70).state(1).substate(3).timer(7).flags(0x03);
  run();
  EXPECT_EQ(slot_get(BREAK, obj::flags), 0x03u);
  EXPECT_EQ(slot_get(BREAK, obj::hidden), 0u);
  EXPECT_EQ(state(), 2u);
  EXPECT_EQ(slot_get(BREAK, obj::substate), 0u);
  EXPECT_EQ(slot_get(BREAK, obj::timer), 0u);
  EXPECT_EQ(ram16(ram::scroll_geometry), 9u);
  EXPECT_EQ(ram16(ram::scroll_geometry_applied), 9u);
  EXPECT_EQ(slot_get(10, obj::type), 65u);
  EXPECT_TRUE(draws.empty());
}

// Substate 1 starts at the first area. Its delay of 2 puts the second draw at frame 3, the delay
// of 0 puts the third at frame 4, and the burst follows at frame 5. Slot 48 (type 33) is left
// alone, and slots 49 to 63 (type 7) become pieces.
TEST_F(TerrainBreakTest, StepsFollowTheirDelaysThenThePiecesBurst) {
  SlotBuilder(BREAK).type(70).state(2).substate(1);
  SlotBuilder(48).type(33);
  for (int n = 49; n < 64; ++n) SlotBuilder(n).type(7).timer(3);
  run(8);
  // Step 1 at once, step 2 after D + 1 = 3 frames, step 3 the next frame,
  // the burst the frame after.
  EXPECT_EQ(draws, (std::vector<Draw>{{0, rom::TERRAIN_BREAK_AREAS + 0x30},
                                      {3, rom::TERRAIN_BREAK_AREAS + 0x40},
                                      {4, rom::TERRAIN_BREAK_AREAS + 0x50}}));
  EXPECT_EQ(ram16(ram::shake_a_amplitude), 5u);
  EXPECT_EQ(ram16(ram::shake_a_started), 0u) << "the shake counter is not written";
  for (int n = 49; n < 64; ++n) {
    EXPECT_EQ(slot_get(n, obj::type), 108u) << n;
    EXPECT_EQ(slot_x(n), 100 + n - 49) << n;
    EXPECT_EQ(slot_y(n), 200 + n - 49) << n;
    EXPECT_EQ(slot_get(n, obj::timer), 0u) << n;
  }
  EXPECT_EQ(slot_get(48, obj::type), 33u);
  EXPECT_EQ(state(), 3u);
}

// Substate 2 skips area 0x30. Area 0x40 is drawn at once, and the delay of 0 brings area 0x50 on
// the next frame.
TEST_F(TerrainBreakTest, TheSubstateWrittenFromOutsideChoosesTheFirstStep) {
  SlotBuilder(BREAK).type(70).state(2).substate(2);
  run(3);
  EXPECT_EQ(draws, (std::vector<Draw>{{0, rom::TERRAIN_BREAK_AREAS + 0x40}, {1, rom::TERRAIN_BREAK_AREAS + 0x50}}));
  EXPECT_EQ(state(), 3u);
}

// States 3 and 7 behave the same. Slot 3 (type 200) starts with substate 0xFFFF, so raising it by
// 1 wraps to 0.
TEST_F(TerrainBreakTest, FinishErasesBlocksOnItsSixteenthFrameAndReleasesTheDirectorOnItsSeventeenth) {
  for (uint32_t i = 0; i < 0x500; ++i) ram_w8(ram::alt_layout + i, 0x77);
  for (uint32_t state : {3u, 7u}) {
    SlotBuilder(BREAK).type(70).state(state);
    SlotBuilder(3).type(200).state(1).substate(0xFFFF);
    // The frame counter is reset so that each state counts its frames from zero.
    frame = 0;
    run(15);
    EXPECT_EQ(ram8(ram::alt_layout + 0x3B6), 0x77u);
    run();
    for (uint32_t i = 0x3B0; i < 0x410; ++i) {
      // Two 16-byte runs are erased, 0x40 apart.
      bool erased = (i >= 0x3B6 && i < 0x3C6) || (i >= 0x3F6 && i < 0x406);
      ASSERT_EQ(ram8(ram::alt_layout + i), erased ? 0u : 0x77u) << std::hex << i;
    }
    EXPECT_EQ(substate(), 1u);
    HandlerRun last = run();
    EXPECT_TRUE(last.freed) << "frame 17";
    EXPECT_EQ(ram16(ram::scroll_geometry), 5u);
    EXPECT_EQ(ram16(ram::scroll_geometry_applied), 5u);
    EXPECT_EQ(ram16(ram::camera_limits + 6), 0x01FFu);
    EXPECT_EQ(slot_get(3, obj::substate), 0u) << "raised by exactly 1";
    EXPECT_EQ(slot_get(3, obj::state), 1u);
    EXPECT_EQ(slot_get(BREAK, obj::type), 0u) << "its own slot, A1 restored after the stream";
    // The erased bytes are refilled so the second state starts from the same layout.
    for (uint32_t i = 0x3B6; i < 0x3C6; ++i) ram_w8(ram::alt_layout + i, 0x77);
    for (uint32_t i = 0x3F6; i < 0x406; ++i) ram_w8(ram::alt_layout + i, 0x77);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
