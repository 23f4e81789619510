// The art loader: start states begin a set on the art queue, wait states feed
// it until the set is in; other table offsets are dispatched by address.
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int OBJ = 9;
constexpr uint32_t START_SET_1 = 0x023C0C;
constexpr uint32_t START_SET_2 = 0x023C1A;
constexpr uint32_t START_SET_3 = 0x023C22;
constexpr uint32_t WAIT_SET = 0x023C38;
constexpr uint32_t ELSEWHERE = 0x024000;  // an offset that is no step of the handler
constexpr uint32_t PIECES_LEFT = ram::art_queue;

class ArtLoaderTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_art_loader, actor_art_loader}});
    // The queue's start: the sets hold 2, 1 and 0 pieces; one is started at once.
    stub(at::decomp_art_begin, [this] {
      const uint32_t a0 = cpu().a[0] & 0xFFFFFF;
      begun.push_back(a0);
      const uint32_t pieces = 2 - (a0 - rom::ART_LOADER_DESCRIPTORS) / 10;
      ram_w16(PIECES_LEFT, pieces - 1);
    });
    // One piece per call while any are left; keeps A1.
    stub(at::decomp_art_step, [this] {
      ++steps;
      if (static_cast<int16_t>(ram16(PIECES_LEFT)) >= 0) ram_w16(PIECES_LEFT, ram16(PIECES_LEFT) - 1);
    });
    stub(ELSEWHERE, [this] { ++elsewhere; });
    image()
        .state_table(rom::ART_LOADER_STATE_TABLE,
                     {START_SET_1, WAIT_SET, START_SET_2, WAIT_SET, START_SET_3, WAIT_SET, ELSEWHERE})
        .words(rom::ART_LOADER_DESCRIPTORS, {2, 0, 0x6000, 0, 0x2000})
        .words(rom::ART_LOADER_DESCRIPTORS + 10, {1, 0, 0x6100, 0, 0x4000})
        .words(rom::ART_LOADER_DESCRIPTORS + 20, {0, 0, 0x6200, 0, 0x8000});
    install();
  }
  std::vector<uint32_t> begun;
  int steps = 0;
  int elsewhere = 0;
};

TEST_F(ArtLoaderTest, StreamsTheThreeSetsInTurnOnePiecePerFrame) {
  SlotBuilder(OBJ).type(150);
  ram_w16(PIECES_LEFT, 0xFFFF);
  const ManagerRegs regs{};
  const uint32_t cursor_byte = (regs.sprite_cursor & 0xFFFFFF) + 28;
  ram_w8(cursor_byte, 0);
  // Frame by frame: the state after the frame, the sets begun, the pieces fed.
  struct Frame {
    uint16_t state;
    size_t sets_begun;
    int steps;
  } frames[] = {
      {1, 1, 0},  // set 1 begins: 2 pieces, one left after the start
      {1, 1, 1},  // one piece fed
      {2, 1, 2},  // the last piece: the queue runs dry, next state
      {3, 2, 2},  // set 2 (1 piece)
      {4, 2, 3},
      {5, 3, 3},  // set 3 (0 pieces): already dry when the wait runs
      {6, 3, 4},  // the wait still feeds once and advances at once
  };
  for (size_t i = 0; i < std::size(frames); ++i) {
    SCOPED_TRACE(testing::Message() << "frame " << i);
    run_handler(at::actor_art_loader, OBJ, 1, regs);
    EXPECT_EQ(slot_get(OBJ, obj::state), frames[i].state);
    EXPECT_EQ(begun.size(), frames[i].sets_begun);
    EXPECT_EQ(steps, frames[i].steps);
    EXPECT_EQ(slot_get(OBJ, obj::hidden), 1u);
    EXPECT_EQ(slot_get(OBJ, obj::type), 150u);
    if (i == 0) {
      EXPECT_EQ(ram8(cursor_byte), 1u);  // set 1 also marks the sprite-table byte
    }
  }
  EXPECT_EQ(begun, (std::vector<uint32_t>{rom::ART_LOADER_DESCRIPTORS, rom::ART_LOADER_DESCRIPTORS + 10,
                                          rom::ART_LOADER_DESCRIPTORS + 20}));
  // The seventh offset leads out of the handler: dispatched by address.
  run_handler(at::actor_art_loader, OBJ, 1, regs);
  EXPECT_EQ(elsewhere, 1);
  EXPECT_EQ(slot_get(OBJ, obj::state), 6u);
}

TEST_F(ArtLoaderTest, OnlyTheFirstSetMarksTheSpriteTableByte) {
  struct Case {
    uint16_t state;
    uint8_t mark;
  } cases[] = {{0, 1}, {2, 0}, {4, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    SlotBuilder(OBJ).type(150).state(c.state);
    const ManagerRegs regs{};
    const uint32_t cursor_byte = (regs.sprite_cursor & 0xFFFFFF) + 28;
    ram_w8(cursor_byte, 0);
    run_handler(at::actor_art_loader, OBJ, 1, regs);
    EXPECT_EQ(ram8(cursor_byte), c.mark);
    EXPECT_EQ(slot_get(OBJ, obj::state), c.state + 1u);
    EXPECT_EQ(slot_get(OBJ, obj::hidden), 1u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
