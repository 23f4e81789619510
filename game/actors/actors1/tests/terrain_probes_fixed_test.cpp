// The carts' fixed-table terrain probes and their roll step on the synthetic
// ground of the cart fixture.
#include "carts_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int CART = 20;

class FixedProbeTest : public CartTest {
 protected:
  void classify(int32_t x, int32_t y) {
    cpu().d[3] = 0x33333333;
    cpu().d[4] = (static_cast<uint32_t>(x) << 16) | 0x1234;
    cpu().d[5] = static_cast<uint32_t>(y) << 16;
    cpu().a[0] = 0x00ABCDEF;
    call(at::terrain_classify_point_fixed);
  }
};

TEST_F(FixedProbeTest, ClassifiesBlocksByTheFixedKindTables) {
  use();
  // block -> D2 (class << 16 | kind), D1. Bounds are exclusive upper limits;
  // numbers at or above the last bound read as kind 0 with the first midpoint.
  struct Case {
    int number;
    uint32_t d2, half;
  } cases[] = {
      {0, 0, 0},            {3, 0, 0},            {4, 0, 1},            {7, 0, 1},
      {8, 0x00010001, 0},   {12, 0x00010001, 1},  {15, 0x00010001, 1},  {16, 0x00010002, 0},
      {111, 0x0001000D, 1}, {112, 0x0002000E, 0}, {183, 0x00020016, 1}, {184, 0x00030017, 0},
      {192, 0x00050018, 0}, {200, 0x00050019, 0}, {208, 0x0006001A, 0}, {216, 0x0000001B, 0},
      {224, 0x0000001C, 0}, {232, 0x0004001D, 0}, {240, 0x0001001E, 0}, {248, 0x0003001F, 0},
      {249, 0x0003001F, 0}, {250, 0, 1},            {255, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    block(40, 3, static_cast<uint8_t>(c.number));
    classify(40 * 32 + 31, 3 * 32 + 5);
    EXPECT_EQ(cpu().d[2], c.d2);
    EXPECT_EQ(cpu().d[1], c.half);
    EXPECT_EQ(cpu().d[0], 0x1234u << 16 | static_cast<uint32_t>(c.number));
    EXPECT_EQ(cpu().a[0], carts::LAYOUT + 3 * carts::COLUMNS + 40);
    EXPECT_EQ(cpu().d[3], 0x33333333u);
    EXPECT_EQ(cpu().d[5], (3u * 32 + 5) << 16);
  }
  // The class value of each kind (the high word of D2).
  static const uint32_t class_of_kind[32] = {0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2,
                                             2, 2, 2, 2, 2, 2, 2, 3, 5, 5, 6, 0, 0, 4, 1, 3};
  // The first and the last block number of every kind: a search that compares
  // with a wrong bound moves one of them into a neighbouring kind, and one
  // that takes a wrong midpoint flips the half flag at one of them.
  auto image_byte = [](uint32_t a) -> uint32_t { return g_machine.rom_image[a]; };
  for (int k = 0; k < 32; ++k) {
    uint32_t first = k == 0 ? 0 : image_byte(rom::FIXED_KIND_BOUNDS + k - 1);
    uint32_t last = image_byte(rom::FIXED_KIND_BOUNDS + k) - 1u;
    uint32_t mid = image_byte(rom::FIXED_KIND_MIDPOINTS + k);
    for (uint32_t number : {first, last}) {
      SCOPED_TRACE(testing::Message() << "kind " << k << ", block " << number);
      block(40, 3, static_cast<uint8_t>(number));
      classify(40 * 32 + 31, 3 * 32 + 5);
      EXPECT_EQ(cpu().d[2], class_of_kind[k] << 16 | static_cast<uint32_t>(k));
      EXPECT_EQ(cpu().d[1], number >= mid ? 1u : 0u);
      EXPECT_EQ(cpu().d[0] & 0xFF, number);
    }
  }
}

TEST_F(FixedProbeTest, NegativeCoordinatesReadNoLayoutAndClassifyAsKindZero) {
  use();
  floor_row(0);
  block(0, 0, 250);
  // x, y -> half flag: the low byte of the pixel x against the first midpoint (4).
  struct Case {
    int32_t x, y;
    uint32_t half;
  } cases[] = {{-1, 10, 1}, {-256, 10, 0}, {3, -1, 0}, {4, -1, 1}, {-1, -1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    classify(c.x, c.y);
    EXPECT_EQ(cpu().d[2], 0u);
    EXPECT_EQ(cpu().d[1], c.half);
    EXPECT_EQ(cpu().a[0], 0x00ABCDEFu) << "the layout is not read";
  }
  classify(0, 0);
  EXPECT_EQ(cpu().d[1], 1u) << "a number past the last bound also takes the first midpoint";
}

TEST_F(FixedProbeTest, ProbesAtTheObjectOrEightPixelsBelowIt) {
  use();
  block(2, 1, carts::SOLID);  // y 32-63
  // y of the object -> kind found by each probe.
  struct Case {
    int32_t y;
    uint32_t here, below;
  } cases[] = {{23, 0, 0}, {24, 0, 1}, {31, 0, 1}, {32, 1, 1}, {55, 1, 1}, {56, 1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    SlotBuilder(CART).type(1).x_fx(0x00500000 | 0x8000).y_fx((static_cast<uint32_t>(c.y) << 16) | 0x4000);
    call_on(at::terrain_probe_object_fixed, CART);
    EXPECT_EQ(cpu().d[2] & 0xFF, c.here);
    EXPECT_EQ(cpu().a[4], 0x00508000u);
    EXPECT_EQ(cpu().a[5], (static_cast<uint32_t>(c.y) << 16) | 0x4000);
    EXPECT_EQ(cpu().d[5], cpu().a[5]);
    call(at::terrain_probe_below_object_fixed);
    EXPECT_EQ(cpu().d[2] & 0xFF, c.below);
    EXPECT_EQ(cpu().a[5], (static_cast<uint32_t>(c.y + 8) << 16) | 0x4000);
    EXPECT_EQ(cpu().d[4], 0x00508000u);
  }
  EXPECT_EQ(calls_to(at::terrain_surface_by_kind), 12);
}

TEST_F(FixedProbeTest, FollowPutsTheObjectOnTheSurfaceAndAppliesTheKindsAcceleration) {
  use();
  floor_row(3);  // surface at y 96
  // y before -> y after, y velocity after. The x velocity passes through; an
  // open point below leaves the probe point as the new y (the roll step
  // probes its own point instead then).
  struct Case {
    int32_t y;
    uint32_t y_after;
    int32_t y_vel;
  } cases[] = {{96, 96u << 16, 0}, {90, 96u << 16, 0}, {88, 96u << 16, 0}, {87, 95u << 16, 0x17000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    SlotBuilder(CART).type(1).pos(100, c.y).vel(0x30000, 0x10000);
    call_on(at::terrain_probe_below_object_fixed, CART);
    call(at::terrain_follow_object);
    EXPECT_EQ(slot_get(CART, obj::y), c.y_after);
    EXPECT_EQ(slot_get_signed(CART, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(CART, obj::x_vel), 0x30000u);
    EXPECT_EQ(ram32(ram::terrain_y_vel), static_cast<uint32_t>(c.y_vel));
    EXPECT_EQ(ram32(ram::scratch_words), 0x30000u) << "terrain x velocity";
  }
}

// ---- Roll step ----------------------------------------------------------------------

class RollStepTest : public CartTest {};

TEST_F(RollStepTest, AcceleratesByHalfAPixelUpToTheSpeedLimit) {
  use();
  floor_row(3);
  // x_vel, limit -> x_vel after.
  struct Case {
    int32_t vel, limit, after;
  } cases[] = {{0, 0xC0000, 0x8000},      {0xB8000, 0xC0000, 0xC0000}, {0xC0000, 0xC0000, 0xC0000},
               {0x100000, 0xC0000, 0xC0000}, {-0x10000, 0x40000, -0x8000}, {0x3C000, 0x40000, 0x40000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.vel);
    SlotBuilder(CART).type(1).pos(100, 96).vel(c.vel, 0).field(cart::speed_limit, static_cast<uint32_t>(c.limit));
    call_on(at::cart_accelerate, CART);
    EXPECT_EQ(slot_get_signed(CART, obj::x_vel), c.after);
  }
}

TEST_F(RollStepTest, AnimationDelayDropsOnEveryEighthFrame) {
  use();
  struct Case {
    uint16_t delay, frame, after;
  } cases[] = {{9, 8, 8}, {9, 7, 9}, {1, 16, 0}, {1, 15, 1}, {0, 8, 0}};
  for (const Case& c : cases) {
    SlotBuilder(CART).type(1).field(obj::anim_delay, c.delay);
    ram_w16(ram::frame_counter, c.frame);
    call_on(at::cart_anim_speedup, CART);
    EXPECT_EQ(slot_get(CART, obj::anim_delay), c.after) << c.delay << " " << c.frame;
  }
}

TEST_F(RollStepTest, LandsOnGroundUpToEightPixelsBelowElseKeepsItsHeight) {
  use();
  floor_row(3);               // surface at y 96
  block(10, 2, carts::SOLID); // a rise: y 64-95 in column 10
  block(10, 3, carts::OPEN);  // with nothing under it
  // x, y -> y after, probes made, y velocity after.
  struct Case {
    int32_t x, y;
    int32_t y_after;
    int probes;
    int32_t y_vel;
  } cases[] = {
      {100, 96, 96, 1, 0},       // standing on the floor
      {100, 88, 96, 1, 0},       // 8 above: lands
      {100, 87, 87, 2, 0x7000},  // 9 above: stays and falls
      {330, 90, 64, 2, 0},       // sunk into the rise with open ground below it: onto its top
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    SlotBuilder(CART).type(1).pos(c.x, c.y).field(cart::speed_limit, 0xC0000);
    cpu().a[1] = 0xFF000000u | slot::address(CART);
    clear_calls();
    call(at::cart_roll_step);
    EXPECT_EQ(slot_y(CART), c.y_after);
    EXPECT_EQ(calls_to(at::terrain_surface_by_kind), c.probes);
    EXPECT_EQ(slot_get_signed(CART, obj::y_vel), c.y_vel);
    EXPECT_EQ(slot_get(CART, obj::x_vel), 0x8000u);
  }
}

TEST_F(RollStepTest, SettlingInPlaceRestsWithoutAccelerating) {
  use();
  floor_row(3);
  SlotBuilder(CART).type(1).pos(100, 100).field(obj::anim_delay, 9).field(cart::speed_limit, 0xC0000);
  ram_w16(ram::frame_counter, 0);
  call_on(at::cart_settle_here, CART);
  EXPECT_EQ(slot_y(CART), 96);
  EXPECT_EQ(slot_get(CART, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(CART, obj::anim_delay), 9u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
