// Placement of the rally set piece's satellite, counterpart, limbs and
// chains around its body, on a synthetic wave table.
#include <vector>

#include "game/testing/game_kit.h"

// Routines run by address through routines() in SetUp.
void actor_place_satellite_pair();
void actor_place_twin_limbs();
void actor_place_twin_chains();
void actor_place_part_r64();
void actor_place_part_polar();
void actor_place_limb3();
void actor_polar_offset_01d5bc();

namespace {
namespace VXM_TEST_FILE {

constexpr int BODY = 4;
constexpr int SATELLITE = 6;     // $FFC300
constexpr int COUNTERPART = 13;  // $FFC680
constexpr int CHAIN_B_END = 18;  // $FFC900
constexpr int CHAIN_A_END = 38;  // $FFD300
// Their slot addresses fill the two three-entry limb piece tables, so the limb routine reaches
// these slots through the image.
constexpr int LIMB_A[3] = {50, 51, 52};
constexpr int LIMB_B[3] = {53, 54, 55};

// Byte i of the synthetic wave; the image holds 256 bytes and their first
// 64 again, as the two views read them.
int8_t wave(int i) { return static_cast<int8_t>(((i & 0xFF) * 37 + 11) & 0xFF); }
// The offset for an angle and radius as the wave table gives it: x from the
// view a quarter period on, y from the sine; 16-bit product, shifted 8.
int16_t off(int8_t w, int radius) { return static_cast<int16_t>(static_cast<int16_t>(w * radius) >> 8); }
// x reads the wave 64 bytes further on. Angle 0xC0 reads index 256, which equals wave(0) because
// wave masks with 0xFF.
int16_t off_x(int angle, int radius) { return off(wave((angle & 0xFF) + 64), radius); }
int16_t off_y(int angle, int radius) { return off(wave(angle & 0xFF), radius); }

// One call to the trail entry: A0 and the low words of D0-D3.
struct ChainCall {
  uint32_t list;
  int16_t d0, d1, d2, d3;
  bool operator==(const ChainCall&) const = default;
};

class PolarPlacementTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::actor_place_satellite_pair, actor_place_satellite_pair},
              {at::actor_place_twin_limbs, actor_place_twin_limbs},
              {at::actor_place_twin_chains, actor_place_twin_chains},
              {at::actor_place_part_r64, actor_place_part_r64},
              {at::actor_place_part_polar, actor_place_part_polar},
              {at::actor_place_limb3, actor_place_limb3},
              {at::actor_polar_offset_01d5bc, actor_polar_offset_01d5bc}});
    stub(at::actor_trail_entry_a, [this] {
      const CpuBlock& c = cpu();
      chains.push_back({c.a[0], static_cast<int16_t>(c.d[0]), static_cast<int16_t>(c.d[1]),
                        static_cast<int16_t>(c.d[2]), static_cast<int16_t>(c.d[3])});
    });
    image();
    // 320 bytes are written: the 256-byte wave plus its first 64 again, so angle 255 plus the
    // quarter-period step (index 319) stays inside the table.
    for (int i = 0; i < 320; ++i) rom_w8(rom::WAVE_TABLE + static_cast<uint32_t>(i), static_cast<uint8_t>(wave(i)));
    for (int k = 0; k < 3; ++k) {
      rom_w32(rom::RALLY_LIMB_PIECES_A + 4 * k, slot::address(LIMB_A[k]));
      rom_w32(rom::RALLY_LIMB_PIECES_B + 4 * k, slot::address(LIMB_B[k]));
    }
    install();
  }
  void run(uint32_t entry) {
    call_on(entry, BODY);
  }
  std::vector<ChainCall> chains;
};

// Example, angle 0 with the body at pixel (256, 160): wave(64) is 75 and 75·64>>8 is 18, while
// wave(0) is 11 and 11·64>>8 is 2. The satellite goes to (274, 162), and the counterpart x to 256
// + (−18>>1) = 247.
TEST_F(PolarPlacementTest, SatelliteOnItsCircleAndCounterpartOppositeAtHalfTheDistance) {
  struct Case {
    uint16_t angle;
    uint32_t body_x, body_y;
    uint16_t sat_x_frac, sat_y_frac;  // the satellite's fraction words, kept
  } cases[] = {
      {0x0000, 0x01000000, 0x00A00000, 0, 0},
      {0x0040, 0x01004000, 0x00A0C000, 0, 0},
      {0x01A3, 0x00800000, 0x00400000, 0x8000, 0x4000},  // above 255: placed by its low byte
      {0x00C0, 0x00100000, 0x00080000, 0xFFFF, 0x0001},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    SlotBuilder(BODY).x_fx(c.body_x).y_fx(c.body_y).field(rally::satellite_angle, c.angle);
    // The pixel words 0x1234 and 0x5678 are placeholders that must be overwritten, while the
    // chosen fractions must survive.
    SlotBuilder(SATELLITE).type(87).x_fx(0x12340000u | c.sat_x_frac).y_fx(0x56780000u | c.sat_y_frac);
    SlotBuilder(COUNTERPART).type(88).pos(1, 2);
    run(at::actor_place_satellite_pair);

    // Wraps to 16 bits, as a pixel word does.
    const int16_t sx = static_cast<int16_t>((c.body_x >> 16) + off_x(c.angle, 64));
    const int16_t sy = static_cast<int16_t>((c.body_y >> 16) + off_y(c.angle, 64));
    EXPECT_EQ(slot_get(SATELLITE, obj::x), (static_cast<uint32_t>(static_cast<uint16_t>(sx)) << 16) | c.sat_x_frac);
    EXPECT_EQ(slot_get(SATELLITE, obj::y), (static_cast<uint32_t>(static_cast<uint16_t>(sy)) << 16) | c.sat_y_frac);
    EXPECT_EQ(slot_get(SATELLITE, obj::angle), c.angle) << "stored whole";
    const int32_t bx = static_cast<int32_t>(c.body_x), by = static_cast<int32_t>(c.body_y);
    const int32_t sat_x = static_cast<int32_t>(slot_get(SATELLITE, obj::x));
    const int32_t sat_y = static_cast<int32_t>(slot_get(SATELLITE, obj::y));
    // The counterpart sits opposite the satellite at half the distance, using an arithmetic shift
    // on the full 16.16 values.
    EXPECT_EQ(slot_get_signed(COUNTERPART, obj::x), bx + ((bx - sat_x) >> 1));
    // y is also moved 16 pixels lower.
    EXPECT_EQ(slot_get_signed(COUNTERPART, obj::y), by + ((by - sat_y) >> 1) + 0x00100000);
    EXPECT_EQ(slot_get(COUNTERPART, obj::type), 88u);
  }
}

TEST_F(PolarPlacementTest, LimbsHangFromTheSatelliteWithTheLowerPieceBent) {
  // The lower piece's stored angle for the upper angle, in 16 bits.
  struct Case {
    uint16_t angle, bent;
  } cases[] = {{8, 266}, {0, 260}, {16, 16}, {64, 49}, {255, 182}, {0x0108, 188}};  // 0x0108 places as 8, stored whole
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    SlotBuilder(SATELLITE).pos(200, 90);
    SlotBuilder(BODY).field(rally::limb_angle_a, c.angle).field(rally::limb_angle_b, c.angle);
    // The comma operator builds both sides' pieces for each k. Side A's preset fractions show that
    // only pixel words are written.
    for (int k = 0; k < 3; ++k) SlotBuilder(LIMB_A[k]).type(90).x_fx(0x00007777).y_fx(0x00003333), SlotBuilder(LIMB_B[k]).type(91);
    run(at::actor_place_twin_limbs);

    struct Limb {
      const int* slots;
      int root_x;
    } limbs[] = {{LIMB_A, 200 + 12}, {LIMB_B, 200 - 16}};
    for (const Limb& l : limbs) {
      // For angle 8: wave(72) is 115, and 115·40>>8 is 17, so side A's first piece is at x 212 +
      // 17 = 229.
      const int x1 = l.root_x + off_x(c.angle, 40), y1 = 94 + off_y(c.angle, 40);
      const int x2 = x1 + off_x(c.bent, 56), y2 = y1 + off_y(c.bent, 56);
      EXPECT_EQ(slot_x(l.slots[0]), x1);
      EXPECT_EQ(slot_y(l.slots[0]), y1);
      EXPECT_EQ(slot_x(l.slots[1]), x2);
      EXPECT_EQ(slot_y(l.slots[1]), y2);
      EXPECT_EQ(slot_x(l.slots[2]), x2) << "the third piece sits on the second";
      EXPECT_EQ(slot_y(l.slots[2]), y2);
      EXPECT_EQ(slot_get(l.slots[1], obj::angle), c.bent);
      EXPECT_EQ(slot_get(l.slots[2], obj::angle), c.bent);
    }
    EXPECT_EQ(slot_get(LIMB_A[0], obj::angle), c.angle);
    EXPECT_EQ(slot_get(LIMB_B[0], obj::angle), c.angle);
    EXPECT_EQ(slot_get(LIMB_A[0], obj::x) & 0xFFFF, 0x7777u) << "pixel words only";
    EXPECT_EQ(slot_get(LIMB_A[0], obj::y) & 0xFFFF, 0x3333u);
  }
}

// Expected arguments: chain A starts 36 right and 16 above the counterpart and chain B 24 left;
// each ends 16 right and 8 above its anchor.
TEST_F(PolarPlacementTest, ChainsRunFromTheCounterpartToTheirAnchorsWithTheListOfTheFramesParity) {
  SlotBuilder(COUNTERPART).pos(100, 150);
  SlotBuilder(CHAIN_A_END).pos(300, 60);
  SlotBuilder(CHAIN_B_END).pos(-20, 40);
  // Only bit 0 picks the list, so 0xFF00 counts as even and 0x00FF as odd.
  for (uint16_t frame : {0x0010, 0x0011, 0xFF00, 0x00FF}) {
    SCOPED_TRACE(frame);
    ram_w16(ram::frame_counter, frame);
    chains.clear();
    run(at::actor_place_twin_chains);
    const bool odd = frame & 1;
    EXPECT_EQ(chains, (std::vector<ChainCall>{
                          {odd ? rom::RALLY_CHAIN_A_ODD : rom::RALLY_CHAIN_A_EVEN, 136, 134, 316, 52},
                          {odd ? rom::RALLY_CHAIN_B_ODD : rom::RALLY_CHAIN_B_EVEN, 76, 134, -4, 32},
                      }));
  }
}

TEST_F(PolarPlacementTest, PolarOffsetMovesD2D3AndKeepsAngleAndRadius) {
  struct Case {
    uint32_t d0;
    uint16_t radius;
  } cases[] = {{0x00000000, 64}, {0x12340080, 40}, {0x000000FF, 0x7FFF}, {0x0000013F, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.d0);
    cpu().d[0] = c.d0;
    cpu().d[5] = 0xABCD0000u | c.radius;
    // Low words are 100 and −16. The high words must come back unchanged.
    cpu().d[2] = 0x11110064;
    cpu().d[3] = 0x2222FFF0;
    call(at::actor_polar_offset_01d5bc);
    const int a = static_cast<int>(c.d0 & 0xFF);
    EXPECT_EQ(cpu().d[2], 0x11110000u | static_cast<uint16_t>(100 + off_x(a, c.radius)));
    EXPECT_EQ(cpu().d[3], 0x22220000u | static_cast<uint16_t>(-16 + off_y(a, c.radius)));
    EXPECT_EQ(cpu().d[0], c.d0);
    EXPECT_EQ(cpu().d[5], 0xABCD0000u | c.radius);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
