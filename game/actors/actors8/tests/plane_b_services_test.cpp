// The plane-B fill through the VDP ports, the strip pair and its column, the
// sweep of types 20, 82 and 83, and the motion-and-box reset.
#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace {
namespace VXM_TEST_FILE {

// The registers seen at one call of the block drawer.
struct DrawCall {
  uint16_t d4;
  uint32_t d5, d6, d7, a5, a6;
  bool operator==(const DrawCall&) const = default;
};

class PlaneBServicesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    routines({{at::plane_b_clear_direct, plane_b_clear_direct},
              {at::plane_b_draw_strip_pair, plane_b_draw_strip_pair},
              {at::obj_clear_types_20_82_83, obj_clear_types_20_82_83},
              {at::actor_init_box_8x40, actor_init_box_8x40}});
    // Changes the data registers and A5/A6 as the block drawer does.
    stub(at::plane_draw_blocks_body, [this] {
      // Records the registers, then overwrites D0-D2, D4-D7, A5 and A6. D3 is left as it was, and
      // StripPairColumns expects its low word to hold the column bytes after both draws.
      CpuBlock& c = cpu();
      draws.push_back({static_cast<uint16_t>(c.d[4]), c.d[5], c.d[6], c.d[7], c.a[5], c.a[6]});
      for (int r : {0, 1, 2, 4, 5, 6, 7}) c.d[r] = CLOBBER;
      c.a[5] = c.a[6] = CLOBBER;
    });
    // D0-D7 = 0 and the first 80 bytes of the slot at A2 cleared.
    stub(at::obj_clear_a2, [this] {
      // Records the slot address and zeroes the slot's first 80 bytes and D0-D7. The sweep test
      // expects fields from offset 80 on to survive.
      cleared.push_back(cpu().a[2] & 0xFFFFFF);
      for (uint32_t i = 0; i < 80; ++i) ram_w8((cpu().a[2] & 0xFFFFFF) + i, 0);
      for (int r = 0; r < 8; ++r) cpu().d[r] = 0;
    });
    install();
  }
  std::vector<DrawCall> draws;
  std::vector<uint32_t> cleared;
};

// One long write to the control port at 0xC00004, then 2048 long writes of 0x00200020 to the data
// port at 0xC00000. Each long holds two copies of the word 0x0020, so 4096 words in all.
TEST_F(PlaneBServicesTest, ClearFillsPlaneBWithInterruptsMasked) {
  // The mask starts at 3, so the check below shows it set back to 3 after the fill.
  cpu().sr = 0x2300;
  clear_log();
  call(at::plane_b_clear_direct);
  ASSERT_EQ(log().size(), 1u + 2048u);
  EXPECT_EQ(log()[0], (DevAccess{'L', 0xC00004, 0x60000003}));
  for (size_t i = 1; i < log().size(); ++i) {
    ASSERT_EQ(log()[i], (DevAccess{'L', 0xC00000, 0x00200020})) << i;
  }
  EXPECT_EQ(cpu().sr & 0x0700, 0x0300u) << "mask restored";
  // The fill leaves these register values behind, with A7 back at 0xFFFFFE00.
  EXPECT_EQ(cpu().d[3], 3u);
  EXPECT_EQ(cpu().d[4], 0x60000003u);
  EXPECT_EQ(cpu().d[5] & 0xFFFF, 0xE000u);
  EXPECT_EQ(cpu().d[6], 0x00200020u);
  EXPECT_EQ(cpu().d[7] & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(cpu().a[3], 0xC00000u);
  EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
}

// Bits 3-8 of x choose the column; the second copy is 32 cell rows lower.
TEST_F(PlaneBServicesTest, StripPairColumns) {
  // column_bytes is ((x >> 3) & 63) × 2. x 100 gives 12 × 2 = 24, 612 gives 76 & 63 = 12 again,
  // 512 wraps to 0, and 0xFFF8 gives 63 × 2 = 126.
  struct Case {
    uint16_t x;
    uint16_t column_bytes;
  } cases[] = {{0, 0}, {7, 0}, {8, 2}, {100, 24}, {612, 24}, {504, 126}, {512, 0}, {0xFFF8, 126}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    draws.clear();
    cpu().d[3] = 0xABCD0000u | c.x;
    cpu().a[6] = 0x00041000;
    call(at::plane_b_draw_strip_pair);
    ASSERT_EQ(draws.size(), 2u);
    // The second draw is the first with D4 raised by 0x1000, A5 by 0x200 and A6 by 2. D5, D6 and
    // D7 are the same for both draws.
    EXPECT_EQ(draws[0], (DrawCall{static_cast<uint16_t>(0xEC00 + c.column_bytes), 0xFFFF8000u, 2, 1, 0xFFFF3400u,
                                  0x00041000}));
    EXPECT_EQ(draws[1], (DrawCall{static_cast<uint16_t>(0xFC00 + c.column_bytes), 0xFFFF8000u, 2, 1, 0xFFFF3600u,
                                  0x00041002}));
    EXPECT_EQ(cpu().d[3] & 0xFFFF, c.column_bytes);
    EXPECT_EQ(cpu().a[7], 0xFFFFFE00u);
  }
}

// Slots 0 and 1 keep their types 20 and 82, so the sweep starts at slot 2. From there through slot
// 63, the listed slots of type 20, 82 or 83 are cleared and the others kept.
TEST_F(PlaneBServicesTest, SweepFreesWalkersPartsAndType83Only) {
  struct Slot {
    int n;
    uint16_t type;
    bool freed;
  } slots[] = {{0, 20, false}, {1, 82, false}, {2, 20, true},  {3, 21, false}, {4, 82, true},
               {5, 83, true},  {6, 83, true},  {40, 19, false}, {62, 82, true}, {63, 20, true}};
  for (const Slot& s : slots) SlotBuilder(s.n).type(s.type).hp(7).timer(0x55);
  call(at::obj_clear_types_20_82_83);
  std::vector<uint32_t> want;
  for (const Slot& s : slots) {
    SCOPED_TRACE(s.n);
    EXPECT_EQ(slot_get(s.n, obj::type), s.freed ? 0u : s.type);
    EXPECT_EQ(slot_get(s.n, obj::hp), s.freed ? 0u : 7u);
    EXPECT_EQ(slot_get(s.n, obj::timer), 0x55u) << "+80 on is kept";
    if (s.freed) want.push_back(slot::address(s.n));
  }
  // obj_clear_a2 is called once per freed slot, in slot order.
  EXPECT_EQ(cleared, want);
  // D1-D3 end holding the three types compared against and D0's low word at 0xFFFF. D4-D7 are zero
  // from the last clear.
  EXPECT_EQ(cpu().d[0] & 0xFFFF, 0xFFFFu);
  EXPECT_EQ(cpu().d[1] & 0xFFFF, 20u);
  EXPECT_EQ(cpu().d[2] & 0xFFFF, 82u);
  EXPECT_EQ(cpu().d[3] & 0xFFFF, 83u);
  EXPECT_EQ(cpu().a[2], 0xFFFFE000u);
  EXPECT_EQ(cpu().d[4] | cpu().d[5] | cpu().d[6] | cpu().d[7], 0u);
}

// substate, both velocities, facing and flip_v are zeroed, and flags 0x44 becomes 0x47. The box
// becomes 8 × 40 with contact damage 8. State, position, hp and events stay, as do all eight data
// registers.
TEST_F(PlaneBServicesTest, InitBoxResetsMotionAndBoxOnly) {
  SlotBuilder(7).type(20).state(4).substate(9).pos(100, 50).vel(0x1000, 0x2000).field(obj::events, 0x80)
      .flags(0x44).facing(1).field(obj::flip_v, 1).hp(12).box(1, 2).field(obj::contact_damage, 3);
  cpu().a[1] = 0xFF000000u | slot::address(7);
  for (int r = 0; r < 8; ++r) cpu().d[r] = 0x100u + r;
  call(at::actor_init_box_8x40);
  EXPECT_EQ(slot_get(7, obj::substate), 0u);
  EXPECT_EQ(slot_get(7, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(7, obj::y_vel), 0u);
  EXPECT_EQ(slot_get(7, obj::events), 0x80u);
  EXPECT_EQ(slot_get(7, obj::flags), 0x47u);
  EXPECT_EQ(slot_get(7, obj::facing), 0u);
  EXPECT_EQ(slot_get(7, obj::flip_v), 0u);
  EXPECT_EQ(slot_get(7, obj::box_w), 8u);
  EXPECT_EQ(slot_get(7, obj::box_h), 40u);
  EXPECT_EQ(slot_get(7, obj::contact_damage), 8u);
  EXPECT_EQ(slot_get(7, obj::state), 4u);
  EXPECT_EQ(slot_x(7), 100);
  EXPECT_EQ(slot_get(7, obj::hp), 12u);
  for (int r = 0; r < 8; ++r) EXPECT_EQ(cpu().d[r], 0x100u + r);
}

}  // namespace VXM_TEST_FILE
}  // namespace
