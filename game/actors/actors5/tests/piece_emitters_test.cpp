// Blast pieces beside an actor, the collapse blast with its shake and its
// signal to slot 2, the wait after it, and the type-44 child's parameters.
#include "flyer_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using S = std::vector<uint16_t>;
using PieceEmittersTest = FlyerFamilyTest;
// PIECE is the slot the free-slot service hands out for a new piece.
constexpr int OBJ = FLYER_OBJ;
constexpr int PIECE = 30;

// The piece's x offset is 4 times the count's low five bits, added on even counters and subtracted
// on odd ones. For example 31 gives 400+124 or 400-124, 32 gives 400, and 0x45 on an odd counter
// gives 400-20=380.
TEST_F(PieceEmittersTest, BlastPieceSpraysFurtherOutAlternatingSides) {
  struct Case {
    uint16_t count, counter;
    int16_t x;
  } cases[] = {
      {0, 0, 400}, {0, 1, 400}, {1, 0, 404}, {1, 1, 396}, {31, 0, 524}, {31, 3, 276}, {32, 0, 400}, {0x45, 1, 380},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " on " << c.counter);
    SlotBuilder(OBJ).type(90).x(400).y(200).field(blast::piece_count, c.count);
    // Not cleared first: the fields not written keep what the slot held.
    SlotBuilder(PIECE).field(obj::x, 0x1234).field(obj::hp, 5).field(obj::hidden, 9).field(obj::priority, 0);
    services().free_slots = {PIECE};
    frame(c.counter);
    call(at::actor_emit_blast_piece);
    EXPECT_EQ(slot_get(PIECE, obj::type), 72u);
    // Only the high word of x is written; the low word 0x1234 survives.
    EXPECT_EQ(slot_get(PIECE, obj::x), (static_cast<uint32_t>(static_cast<uint16_t>(c.x)) << 16) | 0x1234);
    // The piece sits 16 above its emitter's y of 200.
    EXPECT_EQ(slot_y(PIECE), 184);
    EXPECT_EQ(slot_get(PIECE, obj::priority), 0xFFu);
    EXPECT_EQ(ram16(slot_field(PIECE, obj::hidden)), 1u) << "hidden 0 and the byte after it 1";
    EXPECT_EQ(slot_get(PIECE, obj::hp), 5u);
    EXPECT_EQ(slot_get(OBJ, blast::piece_count), c.count + 1u);
    EXPECT_EQ(cpu().a[2], 0xFF000000u | slot::address(PIECE));
  }
  // No free slot: no piece and the count stays.
  SlotBuilder(OBJ).type(90).x(400).field(blast::piece_count, 3);
  // With no free slot the emitter sets carry and writes no RAM outside the stack, so the count
  // stays 3.
  services().free_slots = {NO_SLOT};
  const RamSnapshot before = ram_snapshot();
  call(at::actor_emit_blast_piece);
  EXPECT_TRUE(cpu().sr & SR_C);
  EXPECT_TRUE(ram_changes_outside(before, {STACK_BYTES}).empty());
}

// A count of 16 leaves the shake at 0x55; counts 17 to 96 set it to 8. In these cases sound 0x0022
// came on counters 32 and 64 but not 1 or 2. At count 97 the blast ends: shake 0, count reset to
// 80, state 2, slot 2's substate 1 and no piece. Without a free slot the count holds, but shake
// and sound still happen.
TEST_F(PieceEmittersTest, CollapseBlastShakesBetweenItsThresholdsThenSignals) {
  struct Case {
    const char* name;
    uint16_t count, counter;
    bool slot_free;
    uint16_t shake, count_after, state_after, slot2_substate;
    S sounds;
  } cases[] = {
      {"calm", 16, 1, true, 0x55, 17, 1, 0, {}},
      {"shaking", 17, 1, true, 8, 18, 1, 0, {}},
      {"last shaking piece", 96, 32, true, 8, 97, 1, 0, {0x0022}},
      {"ends without a piece", 97, 2, true, 0, 80, 2, 1, {}},
      {"no slot: no progress, the rest goes on", 40, 64, false, 8, 40, 1, 0, {0x0022}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    services().sounds.clear();
    SlotBuilder(OBJ).type(90).state(1).x(400).field(blast::piece_count, c.count);
    SlotBuilder{PIECE};
    SlotBuilder(2).type(3).substate(0);
    ram_w16(ram::shake_a_amplitude, 0x55);
    services().free_slots = {c.slot_free ? PIECE : NO_SLOT};
    frame(c.counter);
    call(at::actor_collapse_blast);
    EXPECT_EQ(ram16(ram::shake_a_amplitude), c.shake);
    EXPECT_EQ(slot_get(OBJ, blast::piece_count), c.count_after);
    EXPECT_EQ(slot_get(OBJ, obj::state), c.state_after);
    EXPECT_EQ(slot_get(2, obj::substate), c.slot2_substate);
    EXPECT_EQ(services().sounds, c.sounds);
    // A type-72 piece exists only when the count advanced.
    EXPECT_EQ(slot_get(PIECE, obj::type), c.count_after == c.count + 1u ? 72u : 0u);
  }
}

// Starting from 80 the wait stays in state 2 for 81 calls and then moves to state 3. The loop
// stops after 200 calls if the state never changes.
TEST_F(PieceEmittersTest, CollapseWaitLasts81Frames) {
  SlotBuilder(OBJ).type(90).state(2).field(blast::piece_count, 80);
  int frames = 0;
  while (slot_get(OBJ, obj::state) == 2 && frames < 200) {
    call(at::actor_collapse_wait);
    ++frames;
  }
  EXPECT_EQ(frames, 81);
  EXPECT_EQ(slot_get(OBJ, obj::state), 3u);
}

TEST_F(PieceEmittersTest, Type44ChildLeavesTheRigsMiddlePart) {
  // The high byte 0xFF is added to the slot address, as with the other slot pointers.
  ram_w32(ram::set_piece_draw_index, 0xFF000000u | ram::right_part_slot);  // the middle part's slot
  call(at::actor_spawn_type44_child);
  ASSERT_EQ(calls().size(), 1u);
  const StubCall& s = calls()[0];
  EXPECT_EQ(s.address, at::actor_spawn_child_periodic);
  EXPECT_EQ(s.cpu.a[3], 0xFF000000u | ram::right_part_slot);
  EXPECT_EQ(s.cpu.a[4], rom::TYPE44_CHILD_X_OFFSETS);
  EXPECT_EQ(s.cpu.a[5], rom::TYPE44_CHILD_X_VELS);
  EXPECT_EQ(s.cpu.d[2], 7u);
  EXPECT_EQ(s.cpu.d[3], 0xFFFFFFFEu);
  EXPECT_EQ(s.cpu.d[4], 44u);
  EXPECT_EQ(s.cpu.d[5], 0xFFFFFFC6u);
  EXPECT_EQ(s.cpu.d[6], 8u);
  EXPECT_EQ(s.cpu.d[7], 0x00023088u);
  // The return address seen by the stub belongs to the caller of the entry, so the entry jumped to
  // the spawner instead of calling it.
  EXPECT_EQ(s.return_pc, 0x000106u) << "a tail jump: the caller's return address";
}

}  // namespace VXM_TEST_FILE
}  // namespace
