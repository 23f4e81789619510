// The segmented set piece's body update, run through the sink: the speed
// clamp, the ring and its wrap, the segments replaying the head's path, the
// part/companion swap by layer flag, and the layer-flag scan every eighth
// frame.
#include <algorithm>
#include <deque>
#include <utility>

#include "segmented_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class SegmentedBodyTest : public SegmentedTest {
 protected:
  // The controller in the sink with the head well on screen.
  void sinking(uint32_t ring_ptr = 0xFFFF4000u) {
    controller(4);
    SlotBuilder(CONTROLLER, SlotBuilder::keep).field(segmented::ring_ptr, ring_ptr);
    SlotBuilder(HEAD).pos(1000, CAM_Y);
    ram_w16(ram::frame_counter, 1);  // no scan unless a test asks
  }
  uint32_t ring_ptr() const { return ram32(slot_at(CONTROLLER) + segmented::ring_ptr.offset); }
};

// Each axis is limited to +-3.5 pixels a frame on its own; exactly 3.5
// passes; the clamped value is kept and added.
TEST_F(SegmentedBodyTest, SpeedClampPerAxis) {
  struct Row {
    int32_t in, out;
  };
  const Row rows[] = {{0, 0},         {0x12345, 0x12345}, {0x38000, 0x38000},   {0x38001, 0x38000},
                      {0x7FFFFFFF, 0x38000}, {-0x38000, -0x38000}, {-0x38001, -0x38000}, {-0x10000, -0x10000},
                      {static_cast<int32_t>(0x80000000), -0x38000}};
  for (const Row& rx : rows) {
    SCOPED_TRACE(rx.in);
    sinking();
    // Halved first, so even the most negative velocity negates without overflow.
    const int32_t y_in = -(rx.in / 2);  // the other axis at once, on its own
    SlotBuilder(HEAD, SlotBuilder::keep).vel(rx.in, y_in);
    const int32_t y_out = std::clamp(y_in, -0x38000, 0x38000);
    frame();
    EXPECT_EQ(static_cast<int32_t>(ram32(part(0) + obj::x_vel.offset)), rx.out);
    EXPECT_EQ(static_cast<int32_t>(ram32(part(0) + obj::y_vel.offset)), y_out);
    EXPECT_EQ(ram32(part(0) + obj::x.offset), fx(1000) + static_cast<uint32_t>(rx.out));
    EXPECT_EQ(ram32(part(0) + obj::y.offset), fx(CAM_Y) + static_cast<uint32_t>(y_out));
  }
}

// The newest entry takes the moved head; the pointer wraps from the last
// entry to the first; segment k stands 7 k entries back, reading across the
// wrap with that entry's flag; the controller follows segment 11.
TEST_F(SegmentedBodyTest, RingRecordsTheHeadAndSegmentsReplayIt) {
  struct Case {
    uint32_t ptr_before, ptr_after;
  };
  for (const Case& c : {Case{0xFFFF4000u, 0xFFFF4010u}, Case{0xFFFF46E0u, 0xFFFF46F0u}, Case{0xFFFF46F0u, 0xFFFF4000u},
                        Case{0xFFFF4300u, 0xFFFF4310u}}) {
    SCOPED_TRACE(c.ptr_before);
    sinking(c.ptr_before);
    for (int i = 0; i < 112; ++i) {  // entry i holds (i, 1000 + i), flag set on odd entries
      ram_w32(entry(i), fx(i) | 0x0100);
      ram_w32(entry(i) + 4, fx(1000 + i));
      ram_w8(entry(i) + 8, (i & 1) ? 0x80 : 0);
    }
    SlotBuilder(HEAD, SlotBuilder::keep).vel(0x8000, 0x10000);
    frame();
    ASSERT_EQ(ring_ptr(), c.ptr_after);
    const int newest = static_cast<int>((c.ptr_after & 0xFFFF) - (RING & 0xFFFF)) / 16;
    EXPECT_EQ(ram32(entry(newest)), fx(1000) + 0x8000);
    EXPECT_EQ(ram32(entry(newest) + 4), fx(CAM_Y + 1));
    EXPECT_EQ(ram8(entry(newest) + 8), 0) << "the sink cleared the head's flag";
    for (int k = 1; k <= 11; ++k) {
      SCOPED_TRACE(k);
      const int i = ((newest - 7 * k) % 112 + 112) % 112;
      EXPECT_EQ(ram32(part(k) + obj::x.offset), fx(i) | 0x0100);
      EXPECT_EQ(ram32(part(k) + obj::y.offset), fx(1000 + i));
      EXPECT_EQ(ram8(part(k) + segmented_part::layer_flag.offset), (i & 1) ? 0x80 : 0);
    }
    EXPECT_EQ(ram32(slot_at(CONTROLLER) + obj::x.offset), ram32(part(11) + obj::x.offset));
    EXPECT_EQ(ram32(slot_at(CONTROLLER) + obj::y.offset), ram32(part(11) + obj::y.offset));
  }
}

// Exactly one slot of each pair carries type 87: the part when its flag is
// 0, else its companion; both take the controller's palette byte, and the
// companion the part's position.
TEST_F(SegmentedBodyTest, EachPartOrItsCompanionIsDrawn) {
  sinking();
  SlotBuilder(CONTROLLER, SlotBuilder::keep).field(obj::palette_override, 0x83);
  // After one frame the newest entry is 1; segment k reads entry 1 - 7 k.
  const std::pair<int, uint8_t> flagged[] = {{2, 0x01}, {5, 0xFF}, {11, 0x80}};
  for (const auto& [k, flag] : flagged) ram_w8(entry((1 - 7 * k + 112 * 2) % 112) + 8, flag);
  for (int n = 0; n < 12; ++n) {
    ram_w16(companion(n), 0x1234);
    ram_w16(part(n), 0x1234);
    ram_w8(companion(n) + obj::palette_override.offset, 0);
  }
  frame();
  for (int k = 0; k <= 11; ++k) {
    SCOPED_TRACE(k);
    const bool from_companion = k == 2 || k == 5 || k == 11;
    EXPECT_EQ(ram8(part(k) + segmented_part::layer_flag.offset) != 0, from_companion);
    EXPECT_EQ(ram16(part(k)), from_companion ? 0 : 87);
    EXPECT_EQ(ram16(companion(k)), from_companion ? 87 : 0);
    EXPECT_EQ(ram8(part(k) + obj::palette_override.offset), 0x83);
    EXPECT_EQ(ram8(companion(k) + obj::palette_override.offset), 0x83);
    EXPECT_EQ(ram32(companion(k) + obj::x.offset), ram32(part(k) + obj::x.offset));
    EXPECT_EQ(ram32(companion(k) + obj::y.offset), ram32(part(k) + obj::y.offset));
  }
  EXPECT_EQ(ram16(companion(12)), 0x0000) << "the thirteenth pool slot is not a companion";
}

// The drift start moves every ring entry by the drift before the new entry
// is written.
TEST_F(SegmentedBodyTest, DriftMovesTheWholeRing) {
  sinking();
  SlotBuilder(CONTROLLER, SlotBuilder::keep).field(segmented::drift_x, 0xFFFF8000u).field(segmented::drift_y, 0x6000);
  frame();
  for (int i : {0, 2, 50, 111}) {
    SCOPED_TRACE(i);
    EXPECT_EQ(ram32(entry(i)), fx(1000) - 0x8000);
    EXPECT_EQ(ram32(entry(i) + 4), fx(500) + 0x6000);
  }
  EXPECT_EQ(ram32(entry(1)), fx(1000)) << "the newest entry is the head, written after the drift";
}

// Every eighth frame the scan walks 96 entries back from the newest and
// marks each place where the flag differs from the newer neighbour: a sound,
// and an effect at the older entry's point falling at 1.3125 while the pool
// has room.
TEST_F(SegmentedBodyTest, FlagScanMarksEachChangeWithinNinetySixEntries) {
  // Newest entry 1 (flag 0); n back = entry (1 - n) mod 112. Flags set on
  // 5-9 back and 96-100 back: changes at 5, 10 and 96 back; 101 back lies
  // past the scan.
  auto back = [](int n) { return entry(((1 - n) % 112 + 112) % 112); };
  struct Case {
    uint16_t frame_counter;
    std::deque<int> free;  // answers of the effect-slot search
    int sounds;
    std::vector<int> effects_at;  // entries back
  };
  const Case cases[] = {
      {8, {}, 3, {5, 10, 96}},
      {16, {NO_SLOT, 60, NO_SLOT}, 3, {10}},
      {9, {}, 0, {}},
      {12, {}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame_counter);
    sinking();
    for (int n = 1; n <= 111; ++n) {
      ram_w32(back(n), fx(2000 + n));
      ram_w32(back(n) + 4, fx(300 + n));
      const bool set = (n >= 5 && n <= 9) || (n >= 96 && n <= 100);
      ram_w8(back(n) + 8, set ? 0x40 : 0);
    }
    ram_w16(ram::frame_counter, c.frame_counter);
    services().sounds.clear();
    services().free_slots = c.free;
    clear_calls();
    frame();
    EXPECT_EQ(services().sounds, std::vector<uint16_t>(static_cast<size_t>(c.sounds), 0x0241));
    const std::vector<StubCall> fx_calls = calls_at(at::obj_spawn_effect_from_record);
    ASSERT_EQ(fx_calls.size(), c.effects_at.size());
    for (size_t i = 0; i < fx_calls.size(); ++i) {
      SCOPED_TRACE(c.effects_at[i]);
      const CpuBlock& r = fx_calls[i].cpu;
      EXPECT_EQ(r.d[0], fx(2000 + c.effects_at[i]));
      EXPECT_EQ(r.d[1], fx(300 + c.effects_at[i]));
      EXPECT_EQ(r.d[2], 0u);
      EXPECT_EQ(r.d[3], 0x15000u);
      EXPECT_EQ(r.a[3], rom::SEGMENTED_FLAG_EFFECT_RECORD);
      EXPECT_EQ(ram8(r.a[2] + obj::flip_v.offset), 1);
    }
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
