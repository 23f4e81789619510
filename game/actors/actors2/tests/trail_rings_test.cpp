// The follower trail rings: placing, pre-filling, delays and the ring index.
#include <vector>

#include "game/testing/game_kit.h"

void actor_trail_update_a();
void actor_trail_fill_pass_a();
void actor_trail_place_a();
void actor_trail_step_angle();
void actor_trail_push_a();
void actor_trail_read_turn_a();
void actor_trail_read_pos_a();
void actor_trail_write_turn_a();
void actor_trail_write_pos_a();
void actor_trail_update_b();
void actor_trail_fill_pass_b();
void actor_trail_place_b();

namespace {
namespace VXM_TEST_FILE {

constexpr uint32_t LIST = ram::stage_block_defs + 0x1000;  // TrailSegmentList: from $FF8000 on, as a word it sign-extends back to itself
constexpr uint32_t RINGS = ram::work_buffer;  // the rings, one after the other
constexpr int FIRST = 40;              // segment slots 40, 41, 42
// Ring A is 16 six-byte entries (turn, x, y) followed by its index word at 96. Ring B is 16
// eight-byte entries (D0-D3) followed by its index at 128.
constexpr uint32_t RING_A = 98, RING_B = 130;

// The low word of Dn.
uint16_t d_w(int n) { return static_cast<uint16_t>(g_machine.cpu.d[n]); }
// Replaces only the low word, as a word-sized register write does.
void set_w(uint32_t& r, uint32_t v) { r = (r & 0xFFFF0000u) | (v & 0xFFFF); }

// The wave table as the routines read it: 256 bytes and their first 64
// again. Byte i of the test table.
int8_t wave(int i) { return static_cast<int8_t>((i * 37 + 11) & 0xFF); }

class TrailRingsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_trail_update_a, actor_trail_update_a},
              {at::actor_trail_fill_pass_a, actor_trail_fill_pass_a},
              {at::actor_trail_place_a, actor_trail_place_a},
              {at::actor_trail_step_angle, actor_trail_step_angle},
              {at::actor_trail_push_a, actor_trail_push_a},
              {at::actor_trail_read_turn_a, actor_trail_read_turn_a},
              {at::actor_trail_read_pos_a, actor_trail_read_pos_a},
              {at::actor_trail_write_turn_a, actor_trail_write_turn_a},
              {at::actor_trail_write_pos_a, actor_trail_write_pos_a},
              {at::actor_trail_update_b, actor_trail_update_b},
              {at::actor_trail_fill_pass_b, actor_trail_fill_pass_b},
              {at::actor_trail_place_b, actor_trail_place_b}});
    // The one-entry routines of trail B, as their owner gives them: the
    // push takes the index as it stands.
    stub(at::actor_trail_push_b, [] {
      CpuBlock& c = g_machine.cpu;
      // The index times 8 is the entry's byte offset; it is sign-extended before being added to
      // A3, and D6 receives it.
      uint16_t off = static_cast<uint16_t>(ram16(c.a[3] + 128) * 8);
      for (int i = 0; i < 4; ++i) ram_w16(c.a[3] + tr_sx16(off) + 2 * i, c.d[i]);
      set_w(c.d[6], off);
    });
    stub(at::actor_trail_read_b, [] {
      CpuBlock& c = g_machine.cpu;
      // The same entry as in the read's own test, (index - D4) & 15; D7 receives -D4.
      uint16_t off = static_cast<uint16_t>(((ram16(c.a[3] + 128) - c.d[4]) & 15) * 8);
      for (int i = 0; i < 4; ++i) set_w(c.d[i], ram16(c.a[3] + off + 2 * i));
      set_w(c.d[7], 0u - c.d[4]);
      set_w(c.d[6], off);
    });
    stub(at::actor_trail_fill_b, [] {
      CpuBlock& c = g_machine.cpu;
      // As in the fill's own test, the entry is (-D4) & 15 and the index is left untouched.
      uint16_t off = static_cast<uint16_t>(((0u - c.d[4]) & 15) * 8);
      for (int i = 0; i < 4; ++i) ram_w16(c.a[3] + off + 2 * i, c.d[i]);
      set_w(c.d[6], off);
    });
    std::vector<uint8_t> table;
    // Bytes 256 + k repeat wave(k), so reads at (angle & 0xFF) + 64, as step makes them, stay
    // inside the 320 bytes.
    for (int i = 0; i < 320; ++i) table.push_back(static_cast<uint8_t>(wave(i & 0xFF)));
    image().bytes(rom::WAVE_TABLE, table);
    install();
  }

  // A list of `segments` slots from FIRST with their rings at RINGS.
  static void list(int segments) {
    // The first long is the first segment's slot and the second is the ring base. Then comes one
    // word per segment, k * 128, because the tests read segment k at slot FIRST + k, and 0xFFFF
    // ends the list.
    ram_w32(LIST, 0xFF000000u | slot::address(FIRST));
    ram_w32(LIST + 4, RINGS);
    for (int k = 0; k < segments; ++k) ram_w16(LIST + 8 + 2 * k, static_cast<uint32_t>(k * 128));
    ram_w16(LIST + 8 + 2 * segments, 0xFFFF);
  }
  void run(uint32_t routine, uint16_t d0, uint16_t d1, uint16_t d2, uint16_t d3, uint16_t d4, uint16_t d5 = 0) {
    CpuBlock& c = cpu();
    // The set high words show which routines use only the low word of each input; A0 starts at the
    // list on every call.
    c.d[0] = 0xAAAA0000u | d0;
    c.d[1] = 0xBBBB0000u | d1;
    c.d[2] = 0xCCCC0000u | d2;
    c.d[3] = 0xDDDD0000u | d3;
    c.d[4] = 0x11110000u | d4;
    c.d[5] = 0x22220000u | d5;
    c.a[0] = 0xFF000000u | LIST;
    call(routine);
  }
  // The rings lie back to back, with ring r at RINGS + r * size.
  static uint16_t ring_word(int ring, uint32_t size, uint32_t offset) { return ram16(RINGS + ring * size + offset); }
  static uint16_t seg(int k, SlotField f) { return static_cast<uint16_t>(ram16(slot::address(FIRST + k) + f)); }
};

// One wave step of trail A along an angle.
void step(int16_t& x, int16_t& y, uint16_t angle) {
  // Shifting the signed byte right by 3 divides by 8 rounding down, so a byte of -3 gives -1.
  x = static_cast<int16_t>(x + (wave(angle & 0xFF) >> 3));
  y = static_cast<int16_t>(y + (wave((angle & 0xFF) + 64) >> 3));
}

TEST_F(TrailRingsTest, TrailAWithoutDelayShowsTheUndelayedChain) {
  list(3);
  // Each ring's index is reset to 0, and delay 0 (D4) shows the undelayed chain: segment k takes
  // angle + (k + 1) * turn and steps from the previous segment's position.
  for (uint16_t turn : {0, 5, 0xFFF0}) {
    for (int r = 0; r < 3; ++r) ram_w16(RINGS + r * RING_A + 96, 0);
    run(at::actor_trail_place_a, 0x0120, turn, 100, 200, 0, 0);
    uint16_t angle = 0x0120;
    int16_t x = 100, y = 200;
    for (int k = 0; k < 3; ++k) {
      angle = static_cast<uint16_t>(angle + turn);
      step(x, y, angle);
      EXPECT_EQ(seg(k, segment::angle), angle) << k;
      EXPECT_EQ(seg(k, segment::turn), turn);
      EXPECT_EQ(static_cast<int16_t>(seg(k, obj::x)), x) << "segment " << k << " turn " << turn;
      EXPECT_EQ(static_cast<int16_t>(seg(k, obj::y)), y);
      // Each push advances its ring's index from 0 to 1.
      EXPECT_EQ(ring_word(k, RING_A, 96), 1u) << "index advanced";
    }
    EXPECT_EQ(d_w(0), angle) << "the last segment's values";
    EXPECT_EQ(static_cast<int16_t>(d_w(2)), x);
    EXPECT_EQ(cpu().a[0], 0xFF000000u | (LIST + 8 + 6)) << "at the list's end mark";
    // A3 ends just past the three rings.
    EXPECT_EQ(cpu().a[3], RINGS + 3 * RING_A);
  }
  EXPECT_EQ(slot_get(FIRST, obj::x) & 0xFFFF, 0u) << "only the pixel words are written";
}

TEST_F(TrailRingsTest, TrailABendTravelsDownTheChainOneTurnDelayPerSegment) {
  list(2);
  // Pre-fills with delay 1 and turn 0, so the segments show turn 0 until the real turns reach
  // them.
  run(at::actor_trail_update_a, 0, 0, 50, 50, 1, 0);
  const uint16_t turns[] = {3, 7, 11, 13, 17};
  for (size_t f = 0; f < 5; ++f) {
    run(at::actor_trail_place_a, 0, turns[f], 50, 50, 1, 0);
    // Segment 0 shows the turn placed one call earlier, and segment 1 the turn placed two calls
    // earlier.
    EXPECT_EQ(seg(0, segment::turn), f >= 1 ? turns[f - 1] : 0u) << f;
    EXPECT_EQ(seg(1, segment::turn), f >= 2 ? turns[f - 2] : 0u) << f;
  }
}

TEST_F(TrailRingsTest, TrailADelaysCountOnlyTheirLowFourBits) {
  list(2);
  auto placed = [this](uint16_t delay) {
    for (int r = 0; r < 2; ++r)
      for (uint32_t b = 0; b < RING_A; b += 2) ram_w16(RINGS + r * RING_A + b, static_cast<uint32_t>(r * 1000 + b));
    run(at::actor_trail_place_a, 0x40, 2, 10, 20, delay, delay);
    return std::vector<uint16_t>{seg(0, obj::x), seg(0, obj::y), seg(0, segment::turn), seg(1, obj::x), seg(1, segment::turn)};
  };
  // Delays count modulo 16: 16 acts as 0, 17 as 1 and 0xFFFF as 15, while 1 and 0 give different
  // results.
  EXPECT_EQ(placed(16), placed(0));
  EXPECT_EQ(placed(17), placed(1));
  EXPECT_EQ(placed(0xFFFF), placed(15));
  EXPECT_NE(placed(1), placed(0));
}

TEST_F(TrailRingsTest, TrailAPreFillWritesTurnsAndPositionsBehindIndexZero) {
  list(2);
  // Both indices start at 9, so the reset to 0 shows.
  for (int r = 0; r < 2; ++r) ram_w16(RINGS + r * RING_A + 96, 9);
  // Delay 4 and turn 4, starting from (-10, 300) at angle 0x30.
  run(at::actor_trail_update_a, 0x30, 4, 0xFFF6, 300, 4, 0);
  // The undelayed layout of the two segments.
  int16_t x = -10, y = 300;
  int16_t px[2], py[2];
  uint16_t angle = 0x30;
  for (int k = 0; k < 2; ++k) {
    angle = static_cast<uint16_t>(angle + 4);
    step(x, y, angle);
    px[k] = x;
    py[k] = y;
  }
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(ring_word(r, RING_A, 96), 0u);
    for (int e = 0; e < 16; ++e) {
      // With delay 4 the turns go into entries 12-15, the four behind index 0 ((-4) & 15 = 12
      // onward), and the positions go into entries 0-3; every other entry stays 0.
      bool turn = e >= 12, pos = e <= 3;
      EXPECT_EQ(ring_word(r, RING_A, e * 6), turn ? 4u : 0u) << r << " " << e;
      EXPECT_EQ(static_cast<int16_t>(ring_word(r, RING_A, e * 6 + 2)), pos ? px[r] : 0) << r << " " << e;
      EXPECT_EQ(static_cast<int16_t>(ring_word(r, RING_A, e * 6 + 4)), pos ? py[r] : 0) << r << " " << e;
    }
  }
  EXPECT_EQ(cpu().d[2], 0xFFFFFFF6u) << "D0-D3 come back as their words, sign-extended";
  EXPECT_EQ(cpu().d[0], 0x30u);
  EXPECT_EQ(cpu().a[0], tr_sx16(LIST & 0xFFFF)) << "and A0 too";
  EXPECT_EQ(d_w(4), 0u);
  EXPECT_EQ(d_w(5), 0u);
  EXPECT_EQ(ram16(ram::scratch_words), 16u) << "(-4) & 15 plus four passes";
  EXPECT_EQ(ram16(ram::scratch_words + 2), 4u);
}

TEST_F(TrailRingsTest, TrailAPreFillWithoutAPositiveDelayWritesNothing) {
  list(2);
  for (int r = 0; r < 2; ++r) ram_w16(RINGS + r * RING_A + 96, 7);
  // A delay of 0, or one that is negative as a signed word (0xFFFF, 0x8000), writes nothing
  // outside $FFFC00-$FFFFFF, the only range left out of the check.
  for (auto [d4, d5] : {std::pair<uint16_t, uint16_t>{0, 0}, {0xFFFF, 0}, {0x8000, 0xFFFE}}) {
    RamSnapshot before = ram_snapshot();
    run(at::actor_trail_update_a, 1, 2, 3, 4, d4, d5);
    EXPECT_TRUE(ram_changes_outside(before, {{0xFFFC00, 0xFFFFFF}}).empty()) << d4 << " " << d5;
  }
}

TEST_F(TrailRingsTest, PlacingAnEmptyListWritesNothing) {
  // The list's first word is the end mark, so neither trail touches a slot or a ring.
  list(0);
  RamSnapshot before = ram_snapshot();
  run(at::actor_trail_place_a, 1, 2, 3, 4, 0, 0);
  run(at::actor_trail_place_b, 1, 2, 3, 4, 0);
  EXPECT_TRUE(ram_changes_outside(before, {{0xFFFC00, 0xFFFFFF}}).empty());
}

TEST_F(TrailRingsTest, TrailBSegmentKShowsTheLeaderKTimesTheDelayEarlier) {
  list(3);
  // Delay 2 pre-fills entries 0, 15 and 14 ((-count) & 15 for counts 0, 1 and 2) with the leader:
  // x 500, y 600, frame 7 and mirror word 0x0100.
  run(at::actor_trail_update_b, 0x0100, 7, 500, 600, 2);
  for (int r = 0; r < 3; ++r) {
    EXPECT_EQ(ring_word(r, RING_B, 128), 0u);
    for (int e = 0; e < 16; ++e)
      EXPECT_EQ(ring_word(r, RING_B, e * 8 + 4), (e == 0 || e >= 14) ? 500u : 0u) << "entries 14, 15, 0";
  }
  for (uint16_t f = 0; f < 12; ++f) {
    run(at::actor_trail_place_b, static_cast<uint16_t>(f & 1), static_cast<uint16_t>(f + 10),
        static_cast<uint16_t>(1000 + f), static_cast<uint16_t>(2000 + f), 2);
    for (int k = 0; k < 3; ++k) {
      // Segment k lags 2 * (k + 1) calls. At call 5, for example, segment 1 shows call 1 (x 1001);
      // before call 0 reaches a segment, it shows the pre-fill.
      int shown = f - 2 * (k + 1);
      EXPECT_EQ(seg(k, obj::x), shown >= 0 ? 1000u + shown : 500u) << "frame " << f << " segment " << k;
      EXPECT_EQ(seg(k, obj::y), shown >= 0 ? 2000u + shown : 600u);
      EXPECT_EQ(seg(k, obj::frame), shown >= 0 ? 10u + shown : 7u);
      EXPECT_EQ(seg(k, obj::facing), shown >= 0 ? static_cast<uint32_t>(shown & 1) : 0x0100u)
          << "the mirror word over facing and flip_v";
    }
  }
}

TEST_F(TrailRingsTest, TrailBWithoutDelayShowsTheLeaderEverywhereAndStillPreFillsOnce) {
  list(2);
  for (int r = 0; r < 2; ++r) ram_w16(RINGS + r * RING_B + 128, 5);
  // Delay 0x10 counts as 0, yet the pre-fill still writes one pass into entry 0 and resets the
  // index from 5.
  run(at::actor_trail_update_b, 1, 2, 3, 4, 0x0010);
  for (int r = 0; r < 2; ++r) {
    EXPECT_EQ(ring_word(r, RING_B, 128), 0u);
    EXPECT_EQ(ring_word(r, RING_B, 4), 3u) << "one pass, entry 0";
  }
  // With delay 0 each segment reads the entry just pushed, so all show x 7 and frame 8, and each
  // index moves from 0 to 1.
  run(at::actor_trail_place_b, 9, 8, 7, 6, 0);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(seg(k, obj::x), 7u);
    EXPECT_EQ(seg(k, obj::frame), 8u);
    EXPECT_EQ(ring_word(k, RING_B, 128), 1u);
  }
}

// A ring placed before it was pre-filled: its index word is whatever the RAM
// held. The push uses it masked, so only the ring's own bytes change.
TEST_F(TrailRingsTest, RingUsedBeforeItIsFilledStaysInsideItsOwnBytes) {
  struct Case { uint32_t routine, ring_size, index_offset; } cases[] = {
      {at::actor_trail_place_a, RING_A, 96}, {at::actor_trail_place_b, RING_B, 128}};
  for (const Case& c : cases) {
    for (uint16_t garbage : {0x4AFC, 0x8003, 0x0010, 0xFFFF}) {
      list(1);
      ram_w16(RINGS + c.index_offset, garbage);
      RamSnapshot before = ram_snapshot();
      run(c.routine, 0x11, 0x22, 0x33, 0x44, 0, 0);
      EXPECT_TRUE(ram_changes_outside(before, {{RINGS, RINGS + c.ring_size - 1},
                                               {slot::address(FIRST), slot::address(FIRST) + 127},
                                               {0xFFFC00, 0xFFFFFF}}).empty())
          << std::hex << garbage;
      // The index advances from its masked value: 0x4AFC gives 12 + 1 = 13, and 0xFFFF gives (15 +
      // 1) & 15 = 0.
      EXPECT_EQ(ram16(RINGS + c.index_offset), ((garbage & 15) + 1) & 15u) << std::hex << garbage;
    }
  }
}

TEST_F(TrailRingsTest, IndexWrapsFromFifteenToZero) {
  list(1);
  // With index 15 the push fills entry 15, and the index then wraps to 0.
  ram_w16(RINGS + 96, 15);
  run(at::actor_trail_place_a, 0, 0x21, 1, 2, 0, 0);
  EXPECT_EQ(ram16(RINGS + 96), 0u);
  EXPECT_EQ(ram16(RINGS + 15 * 6), 0x21u) << "the last entry, bytes 90-95";
  run(at::actor_trail_place_a, 0, 0x35, 1, 2, 1, 0);
  EXPECT_EQ(ram16(RINGS), 0x35u) << "then entry 0";
  EXPECT_EQ(seg(0, segment::turn), 0x21u) << "a delay of 1 reads across the wrap";
  EXPECT_EQ(ram16(RINGS + 96), 1u);

  ram_w16(RINGS + 128, 15);
  run(at::actor_trail_place_b, 5, 6, 7, 8, 0);
  EXPECT_EQ(ram16(RINGS + 128), 0u);
  // In ring B, entry 15 starts at byte 120, and its D2 word (x) sits at 124.
  EXPECT_EQ(ram16(RINGS + 15 * 8 + 4), 7u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
