// The chain explosion step: one explosion a frame from the top of the effect
// pool, then the next slot's hit points go to -1 and the piece frees itself.
#include "anchor_core_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int PIECE = 10, NEXT = 11;

class ChainExplosionTest : public SetPieceTest {
 protected:
  void SetUp() override {
    SetPieceTest::SetUp();
    use();
  }
  // A piece as its handler leaves it when destroyed.
  static void destroyed_piece(int16_t count) {
    SlotBuilder(PIECE).type(300).state(12).pos(120, 80).field(obj::damage, 0x7FFF).hp(0x7FFF)
        .timer(0x1234).field(exploding::frames_left, static_cast<uint16_t>(count)).field(SlotField{92, 2}, 0x5678);
  }
};

TEST_F(ChainExplosionTest, CountPlusOneFramesOfExplosionsThenTheNextSlotTakesOver) {
  struct Case {
    int16_t count;
    bool next_used;
  } cases[] = {{15, true}, {12, true}, {11, false}, {10, true}, {0, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    clear_calls();
    fill_effect_pool(0);
    destroyed_piece(c.count);
    fill_slot(NEXT, 0x3C);
    if (!c.next_used) ram_w16(slot::address(NEXT), 0);
    const RamSnapshot next_before = ram_snapshot();

    // Up to the last frame the next slot is left alone.
    if (c.count > 0) {
      const HandlerRun early = run_handler(at::actor_chain_explode_step, PIECE, c.count);
      EXPECT_FALSE(early.freed);
      EXPECT_EQ(slot_get(NEXT, obj::hp), 0x3C3Cu);
      EXPECT_EQ(slot_get_signed(PIECE, exploding::frames_left), 0);
    }
    const HandlerRun last = run_handler(at::actor_chain_explode_step, PIECE, 1);
    EXPECT_TRUE(last.freed);

    // One explosion per frame, in the free effect slots from the top down.
    const std::vector<SetPieceCall> effects = calls_of(at::actor_chain_effect_03deae);
    ASSERT_EQ(effects.size(), static_cast<size_t>(c.count + 1));
    for (size_t i = 0; i < effects.size(); ++i) {
      EXPECT_EQ(effects[i].a1 & 0xFFFFFF, slot::address(PIECE));
      EXPECT_EQ(effects[i].a2 & 0xFFFFFF, slot::address(slot::LAST - static_cast<int>(i)));
    }
    // The next slot: its hit points only, used or not.
    EXPECT_EQ(slot_get(NEXT, obj::hp), 0xFFFFu);
    std::vector<uint32_t> changed;
    for (uint32_t a : ram_changes(next_before))
      if (slot::index(a) == NEXT) changed.push_back(a);
    EXPECT_EQ(changed, (std::vector<uint32_t>{slot_field(NEXT, obj::hp), slot_field(NEXT, obj::hp) + 1}));
    EXPECT_EQ(slot_get(NEXT, obj::type), c.next_used ? 0x3C3Cu : 0u);
    // The piece: bytes 0-79 cleared, the count left at -1, the rest kept.
    for (uint32_t i = 0; i < 80; i += 2) EXPECT_EQ(ram16(slot::address(PIECE) + i), 0u) << i;
    EXPECT_EQ(slot_get(PIECE, exploding::frames_left), 0xFFFFu);
    EXPECT_EQ(slot_get(PIECE, obj::timer), 0x1234u);
    EXPECT_EQ(ram16(slot::address(PIECE) + 92), 0x5678u);
  }
}

TEST_F(ChainExplosionTest, AFullEffectPoolCostsTheExplosionsButNotTheTiming) {
  fill_effect_pool(EFFECT_TYPE);
  destroyed_piece(15);
  SlotBuilder(NEXT).type(301).hp(40);
  const HandlerRun run = run_handler(at::actor_chain_explode_step, PIECE, 40);
  EXPECT_EQ(run.frames, 16);
  EXPECT_TRUE(run.freed);
  EXPECT_TRUE(calls_of(at::actor_chain_effect_03deae).empty());
  EXPECT_EQ(slot_get_signed(NEXT, obj::hp), -1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
