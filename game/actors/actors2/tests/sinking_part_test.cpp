// The sinking part: activation from outside, the release, sinking, dropping
// and rising, and its destruction.
#include "set_piece_parts_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece_test;

constexpr int PART = 8;  // $FFC400
// Y offset of the record, and the offset the part tracks while waiting.
constexpr int RECORD_DY = 6;

class SinkingPartTest : public SetPiecePartsTest {
 protected:
  void SetUp() override {
    SetPiecePartsTest::SetUp();
    use(SVC_SOUND | SVC_SLOT_CLEARS | SVC_FREE_SLOTS | SVC_POINTS);
    // The record holds x offset -30 and y offset RECORD_DY; the part built from it has type 305,
    // the value later awarded.
    rec_ = record(0, {-30, RECORD_DY, 12, 12});
    install();
    body(400, 200);
    part(PART, rec_, 305);
    // The drop frames test frame_counter & 7 = 0, so the starting value fixes which frames drop a
    // piece.
    ram_w16(ram::frame_counter, 1);
  }
  void frame() { SetPiecePartsTest::frame(at::act_planebody_sinking_part, PART); }
  // The part keeps its current offset from the body in the signed high word of y_vel.
  int offset() const { return int16_t(slot_get(PART, obj::y_vel) >> 16); }
  int count_type(uint16_t type) const {
    int n = 0;
    // Every one of the 64 slots is scanned.
    for (int s = 0; s < 64; ++s) n += slot_get(s, obj::type) == type;
    return n;
  }
  uint32_t rec_ = 0;
};

TEST_F(SinkingPartTest, WaitsThenSinksDropsFourPiecesRisesAndWaitsAgain) {
  frame();
  EXPECT_EQ(slot_get(PART, obj::state), 1u);
  EXPECT_EQ(slot_get(PART, obj::hp), 96u) << "128 scaled";
  EXPECT_EQ(slot_get(PART, obj::anim_script), 0x0001B6FEu);
  EXPECT_EQ(slot_get(PART, obj::part_mask), 0x0090u) << "bit 6 leaves the mask";
  EXPECT_EQ(slot_get(PART, obj::flags), 0x90u);
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(slot_get(PART, obj::state), 1u) << "waits for another object";

  // Frame by frame from the activation: state after the frame and the
  // offset the next frame's tracking uses.
  slot_put(PART, obj::state, 2);
  struct Step { int frame, state, offset; };
  // States 3 and 4 take the first two frames. State 4 then sinks one pixel a frame until +32 at
  // frame 34. State 5 holds for 33 frames. From frame 67, state 6 rises one pixel a frame. At
  // frame 99 it is back in state 1 at the record offset.
  const Step steps[] = {
      {1, 3, RECORD_DY},       {2, 4, RECORD_DY},       {3, 4, RECORD_DY + 1},
      {33, 4, RECORD_DY + 31}, {34, 5, RECORD_DY + 32}, {35, 5, RECORD_DY + 32},
      {66, 5, RECORD_DY + 32}, {67, 6, RECORD_DY + 32}, {68, 6, RECORD_DY + 31},
      {98, 6, RECORD_DY + 1},  {99, 1, RECORD_DY},      {120, 1, RECORD_DY},
  };
  int f = 0;
  for (const Step& s : steps) {
    while (f < s.frame) {
      frame();
      ++f;
    }
    SCOPED_TRACE(testing::Message() << "frame " << s.frame);
    EXPECT_EQ(slot_get(PART, obj::state), uint32_t(s.state));
    EXPECT_EQ(offset(), s.offset);
  }
  EXPECT_EQ(slot_get(PART, obj::part_mask), 0x00D0u) << "bit 6 stays in the mask";
  EXPECT_EQ(count_type(309), 1);
  // State 5 lasts frames 34 to 66, and four of those 33 frames pass the frame_counter test.
  EXPECT_EQ(count_type(308), 4) << "one per frame with frame_counter & 7 = 0";
  for (int s = 48; s < 64; ++s) {
    if (slot_get(s, obj::type) != 308) continue;
    // 400 - 30 - 16 = 354 and 200 + 6 + 32 - 32 = 206, each with a zero fraction.
    EXPECT_EQ(slot_get_signed(s, obj::x) >> 16, 400 - 30 - 16);
    EXPECT_EQ(slot_get_signed(s, obj::y) >> 16, 200 + RECORD_DY + 32 - 32) << "32 above the sunk part";
    EXPECT_EQ(slot_get(s, obj::x) & 0xFFFF, 0u);
  }
  EXPECT_TRUE(services().sounds.empty());
}

// Without a free slot the release and each drop frame skip their object;
// the states run on as with one.
TEST_F(SinkingPartTest, NoFreeSlotSkipsTheObjectButNotTheState) {
  frame();
  slot_put(PART, obj::state, 2);
  // Each of the eight queued NO_SLOT answers is used up by one search.
  services().free_slots = std::deque<int>(8, NO_SLOT);
  frame();
  frame();
  EXPECT_EQ(slot_get(PART, obj::state), 4u);
  EXPECT_EQ(count_type(309), 0);
  // Frames 2 through 66 bring the total to 67.
  for (int f = 2; f < 67; ++f) frame();
  EXPECT_EQ(slot_get(PART, obj::state), 6u) << "in frame 67, as with free slots";
  EXPECT_EQ(count_type(308), 0);
  // The release and four drop frames use five of the eight, leaving three.
  EXPECT_EQ(services().free_slots.size(), 3u) << "one search for the release, one in each of four drop frames";
}

TEST_F(SinkingPartTest, ReactivationWhileSunkSinksOnFromTheCurrentOffset) {
  frame();
  slot_put(PART, obj::state, 2);
  for (int i = 0; i < 12; ++i) frame();
  // After 12 frames the part has sunk 10 pixels.
  EXPECT_EQ(offset(), RECORD_DY + 10);
  slot_put(PART, obj::state, 2);
  for (int i = 0; i < 2; ++i) frame();
  EXPECT_EQ(count_type(309), 2);
  int f = 0;
  while (slot_get(PART, obj::state) == 4 && f < 100) {
    frame();
    ++f;
  }
  // Sinking resumes from +10, so reaching +32 takes 32 - 10 = 22 frames.
  EXPECT_EQ(f, 22) << "to record offset + 32 from where it was";
  EXPECT_EQ(offset(), RECORD_DY + 32);
}

TEST_F(SinkingPartTest, DestroyedAwardsOnceThrowsDebrisAndFreesItsSlotInThe33rdFrame) {
  frame();
  slot_put(PART, obj::state, 2);
  // The part is destroyed at frame 40, while it is in state 5.
  for (int i = 0; i < 40; ++i) frame();  // dropping
  const int offset_then = offset();
  slot_put(PART, obj::hp, 0xFFFE);
  slot_put(PART, obj::damage, 0xFFF0);
  slot_put(PART, obj::hit_flash, 20);
  const int pieces = count_type(308);
  frame();
  EXPECT_EQ(services().awards, (std::vector<uint16_t>{305}));
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0022}));
  EXPECT_EQ(slot_get(PART, obj::state), 8u);
  EXPECT_EQ(slot_get(PART, obj::hp), 0u);
  EXPECT_EQ(slot_get(PART, obj::damage), 0u);
  EXPECT_EQ(slot_get(PART, obj::part_mask), 0u);
  EXPECT_EQ(ram16(RELAYED_FLASH), 20u) << "the hit flash goes on to slot 10";
  int frames = 1;
  // run_handler is called directly, so the last loop can see when the slot is freed.
  for (; frames < 32; ++frames) run_handler(at::act_planebody_sinking_part, PART);
  EXPECT_EQ(offset(), offset_then) << "stops moving relative to the body";
  EXPECT_EQ(slot_get(PART, obj::type), 305u) << "not yet freed";
  while (!run_handler(at::act_planebody_sinking_part, PART).freed && frames < 60) ++frames;
  EXPECT_EQ(frames + 1, 33) << "counting the frame of state 7";
  EXPECT_EQ(services().awards.size(), 1u);
  // The pieces count is unchanged since destruction, so no pieces were dropped after it.
  EXPECT_EQ(count_type(308), pieces) << "no more pieces";
  const auto debris = calls_at(at::obj_spawn_debris312_at_origin);
  // One debris spawn and one flash-phase call for each of the 33 frames after destruction.
  ASSERT_EQ(debris.size(), 33u);
  EXPECT_EQ(debris_throw(debris[0]), (DebrisThrow{1, 0xFFFD0000, 0, 63, 31}));
  EXPECT_EQ(calls_to(at::obj_set_flash_phase), 33);
}

}  // namespace VXM_TEST_FILE
}  // namespace
