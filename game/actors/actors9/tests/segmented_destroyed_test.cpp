// The segmented set piece's destroyed sequence: the first frame's points,
// protection and set-up of the bursts, then a pair of bursts every fourth
// frame from segment 11 forward to the head, and the next state.
#include "segmented_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class SegmentedDestroyedTest : public SegmentedTest {
 protected:
  uint32_t c() const { return slot_at(CONTROLLER); }
  uint16_t word(const SlotField& f) const { return ram16(c() + f.offset); }
};

// The first frame, from any state: points, hp and damage $7FFF, flash 7,
// then with substate 0 the burst set-up in the same frame: all 24 slots
// shown as type 87, the direction from the player to segment 11.
TEST_F(SegmentedDestroyedTest, FirstFrameProtectsShowsAllPartsAndAimsTheBursts) {
  controller(6);
  SlotBuilder(CONTROLLER, SlotBuilder::keep).field(obj::hp, 0xFFF0).field(obj::substate, 0);
  SlotBuilder(TAIL).pos(1234, 567);
  ram_w32(ram::player_x, fx(1100));
  ram_w32(ram::player_y, fx(600));
  for (int n = 0; n < 12; ++n) {
    ram_w16(part(n), 0);
    ram_w16(companion(n), 0);
  }
  ram_w16(companion(12), 0x0042);
  frame();
  EXPECT_EQ(word(obj::state), 8);
  EXPECT_EQ(services().awards, std::vector<uint16_t>{91});
  EXPECT_EQ(word(obj::hp), 0x7FFF);
  EXPECT_EQ(word(obj::damage), 0x7FFF);
  EXPECT_EQ(ram16(ram::flash_timer), 7);
  EXPECT_EQ(calls_at(LAST_FRAME_EFFECT).size(), 1u);
  const std::vector<StubCall> dir = calls_at(at::math_direction);
  ASSERT_EQ(dir.size(), 1u);
  EXPECT_EQ(dir[0].cpu.d[4] & 0xFFFF, 1234u);
  EXPECT_EQ(dir[0].cpu.d[5] & 0xFFFF, 567u);
  EXPECT_EQ(dir[0].cpu.d[6] & 0xFFFF, 1100u);
  EXPECT_EQ(dir[0].cpu.d[7] & 0xFFFF, 600u);
  EXPECT_EQ(word(segmented::burst_dir), 10);
  EXPECT_EQ(ram32(c() + segmented::burst_offset.offset), 0x580u);
  EXPECT_EQ(word(obj::timer), 11);
  for (int n = 0; n < 12; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(ram16(part(n)), 87);
    EXPECT_EQ(ram16(companion(n)), 87);
  }
  EXPECT_EQ(ram16(companion(12)), 0x0042);
  EXPECT_EQ(word(obj::substate), 1);
  EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x06E0});
  EXPECT_EQ(calls_at(BURST_FRAME).size(), 0u);
}

// From the second frame the state table leads state 8 back here. Every
// frame runs $0344A8; every fourth a pair of bursts goes off, segment 11 and
// its companion first, the head and the first companion last; the pair's
// second burst points the other way and the direction turns by 5 (the
// velocity service sees the unmasked word). After the twelfth pair: state
// 9, timer 180, substate 0.
TEST_F(SegmentedDestroyedTest, TwelvePairsOfBurstsEveryFourthFrame) {
  controller(8);
  SlotBuilder(CONTROLLER, SlotBuilder::keep)
      .field(obj::hp, 0x7FFF).substate(1).field(obj::timer, 11)
      .field(segmented::burst_dir, 60).field(segmented::burst_offset, 0x580);
  for (int n = 0; n < 12; ++n) {
    SlotBuilder(HEAD + n).type(87).pos(100 + n, 200 + n);
    SlotBuilder(FIRST_COMPANION + n).type(87).pos(300 + n, 400 + n);
  }
  int pairs = 0, frames = 0;
  for (uint16_t counter = 1; frames < 60 && word(obj::state) == 8; ++counter, ++frames) {
    ram_w16(ram::frame_counter, counter);
    ram_w16(ram::flash_timer, 0);
    clear_calls();
    services().sounds.clear();
    frame();
    ASSERT_EQ(calls_at(BURST_FRAME).size(), 1u);
    const std::vector<StubCall> bursts = calls_at(at::obj_spawn_effect_from_record);
    if (counter % 4 != 0) {
      EXPECT_TRUE(bursts.empty()) << counter;
      EXPECT_EQ(ram16(ram::flash_timer), 0);
      continue;
    }
    SCOPED_TRACE(pairs);
    ASSERT_EQ(bursts.size(), 2u);
    const int n = 11 - pairs;  // part index: 11 = segment 11 ... 0 = head
    const std::vector<StubCall> vel = calls_at(at::math_velocity_from_direction);
    ASSERT_EQ(vel.size(), 2u);
    const uint32_t dir = 60 + 5u * static_cast<uint32_t>(pairs);
    EXPECT_EQ(vel[0].cpu.d[4] & 0xFFFF, dir);
    EXPECT_EQ(vel[1].cpu.d[4] & 0xFFFF, dir + 32);
    EXPECT_EQ(vel[0].cpu.d[5] & 0xFFFF, 232u);
    const uint32_t where[2] = {part(n), companion(n)};
    for (int b = 0; b < 2; ++b) {
      const CpuBlock& r = bursts[b].cpu;
      EXPECT_EQ(r.a[2] & 0xFFFFFF, where[b]);
      EXPECT_EQ(r.d[0], ram32(where[b] + obj::x.offset));
      EXPECT_EQ(r.d[1], ram32(where[b] + obj::y.offset));
      EXPECT_EQ(r.d[2], (((dir + 32u * b) & 63) << 8) << 3);
      EXPECT_EQ(r.d[3], (0u - 232u) << 3);
      EXPECT_EQ(r.a[3], rom::SEGMENTED_BURST_RECORD);
    }
    EXPECT_EQ(ram16(ram::flash_timer), 2);
    EXPECT_EQ(services().sounds, std::vector<uint16_t>{0x0473});
    ++pairs;
  }
  EXPECT_EQ(pairs, 12);
  EXPECT_EQ(frames, 48);
  EXPECT_EQ(word(obj::state), 9);
  EXPECT_EQ(word(obj::timer), 180);
  EXPECT_EQ(word(obj::substate), 0);
  EXPECT_EQ(static_cast<int32_t>(ram32(c() + segmented::burst_offset.offset)), -128);
  EXPECT_EQ(word(segmented::burst_dir), 60 + 5 * 12);
}

}  // namespace VXM_TEST_FILE
}  // namespace
