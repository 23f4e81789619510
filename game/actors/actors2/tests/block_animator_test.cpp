// The block animator.
#include "bodies_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int ANIMATOR = 40;
// The state routines are stubbed at these cartridge addresses. The table's third entry is a
// translated routine, so state 2 runs real code.
constexpr uint32_t STATE0 = 0x017300;  // cartridge state routines
constexpr uint32_t STATE1 = 0x017320;

class BlockAnimatorTest : public BodiesTest {
 protected:
  void SetUp() override {
    BodiesTest::SetUp();
    use(0);
    // Area words are offsets from the area table, read sign-extended: phase 3 picks $FFF0, so the
    // draw sees a0 at the table minus $10.
    image()
        .longs(rom::BLOCK_ANIMATOR_STATE_TABLE, {STATE0, STATE1, at::actor_bare_return_a})
        .words(rom::BLOCK_ANIMATOR_AREAS, {0x0010, 0x0020, 0x0030, 0xFFF0});
    stub(STATE0);
    // set_delay lets a test plant a delay byte just before the animator decrements it.
    stub(STATE1, [this] {
      // A state routine that writes the slot-10 words and the two bytes.
      ram_w16(field_at(10, obj::damage), 5);
      ram_w16(field_at(10, obj::hp), 7);
      if (set_delay) slot_put(ANIMATOR, animator::delay, *set_delay);
    });
    stub(at::plane_draw_blocks, [this] {
      drawn.push_back(cpu().a[0] - rom::BLOCK_ANIMATOR_AREAS);
      EXPECT_EQ(cpu().d[1], rom::BLOCK_ANIMATOR_BLOCKS);
    });
    install();
  }
  std::vector<uint32_t> drawn;  // descriptor offsets from the area table
  std::optional<uint8_t> set_delay;
};

TEST_F(BlockAnimatorTest, ANewAnimatorRedrawsTheTwoAreasInTurnEveryFourthFrame) {
  SlotBuilder(ANIMATOR).type(200).state(0);
  std::vector<int> frames_drawn;
  for (int f = 1; f <= 12; ++f) {
    size_t before = drawn.size();
    run_handler(at::actor_block_animator, ANIMATOR);
    if (drawn.size() > before) frames_drawn.push_back(f);
  }
  // A new animator's delay goes negative on frame 1 and is reset to 3, so it reaches -1 again on
  // frames 5 and 9. Each draw flips the phase, which alternates the areas $10 and $20.
  EXPECT_EQ(frames_drawn, (std::vector<int>{1, 5, 9}));
  EXPECT_EQ(drawn, (std::vector<uint32_t>{0x10, 0x20, 0x10}));
  EXPECT_EQ(calls_to(STATE0), 12);
  EXPECT_EQ(calls_to(at::block_animator_step_017550), 12);
  std::vector<uint32_t> order = call_addresses();
  std::vector<uint32_t> first(order.begin(), order.begin() + 3);
  EXPECT_EQ(first, (std::vector<uint32_t>{STATE0, at::block_animator_step_017550, at::plane_draw_blocks}));
  EXPECT_EQ(a1_at(STATE0).front(), reg(ANIMATOR));
  EXPECT_EQ(slot_get(ANIMATOR, obj::state), 0u);
}

TEST_F(BlockAnimatorTest, ThePhaseIsReadMaskedAndLeftAsZeroOrOne) {
  // phase before -> descriptor drawn, phase after.
  struct Case { uint8_t phase; uint32_t drawn; uint8_t after; } cases[] = {
      {0, 0x10, 1}, {1, 0x20, 0}, {2, 0x30, 1}, {3, 0xFFFFFFF0, 0}, {0xFE, 0x30, 1}};
  for (const Case& c : cases) {
    drawn.clear();
    SlotBuilder(ANIMATOR).type(200).field(animator::phase, c.phase);
    run_handler(at::actor_block_animator, ANIMATOR);
    EXPECT_EQ(drawn, (std::vector<uint32_t>{c.drawn})) << int(c.phase);
    EXPECT_EQ(slot_get(ANIMATOR, animator::phase), c.after) << int(c.phase);
    EXPECT_EQ(slot_get(ANIMATOR, animator::delay), 3u);
  }
}

TEST_F(BlockAnimatorTest, SlotTenWordsArePinnedAfterTheStateRoutine) {
  set_delay = 0x81;  // negative byte: the decrement leaves $80, still negative
  SlotBuilder(ANIMATOR).type(200).state(1);
  run_handler(at::actor_block_animator, ANIMATOR);
  // The state routine wrote 5 and 7, but afterwards the animator holds damage at 0 and hp at
  // $FFFF.
  EXPECT_EQ(ram16(field_at(10, obj::damage)), 0u);
  EXPECT_EQ(ram16(field_at(10, obj::hp)), 0xFFFFu);
  EXPECT_EQ(drawn.size(), 1u);
  set_delay = 0x80;  // the decrement wraps to $7F: no redraw
  run_handler(at::actor_block_animator, ANIMATOR);
  EXPECT_EQ(drawn.size(), 1u);
  EXPECT_EQ(slot_get(ANIMATOR, animator::delay), 0x7Fu);
  EXPECT_EQ(ram16(field_at(10, obj::hp)), 0xFFFFu);
  // A state whose table entry is a translated routine runs it.
  SlotBuilder(ANIMATOR).type(200).state(2).field(animator::delay, 2);
  run_handler(at::actor_block_animator, ANIMATOR);
  // The translated routine leaves the delay alone, so 2 decrements to 1.
  EXPECT_EQ(slot_get(ANIMATOR, animator::delay), 1u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
