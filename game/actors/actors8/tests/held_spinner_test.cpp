// The held spinner: pinned to its holder, released when the holder goes or
// enters state 6, then circling a centre that flies in an arc.
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace {
namespace VXM_TEST_FILE {

// Slot numbers for the spinner under test and its holder.
constexpr int PIECE = 30, HOLDER = 20;

// Only actor_held_spinner runs. SVC_MATHS supplies the wave bytes, which FlyingFrame sets through
// services().wave.
class HeldSpinnerTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image();
    routines({{at::actor_held_spinner, actor_held_spinner}});
    stand_in_services(SVC_MATHS);
    install();
  }
  void run() {
    call_on(at::actor_held_spinner, PIECE);
  }
  // Places the piece at pixel (1, 2) with fractions 0x1234 and 0x5678. While held, x_vel and y_vel
  // carry its offset from the holder in whole pixels. The centre fields' low words 0xAAAA and
  // 0xBBBB are kept as fractions on release.
  void piece(int16_t dx, int16_t dy) {
    SlotBuilder(PIECE).type(0x70).x_fx(fx(1) | 0x1234).y_fx(fx(2) | 0x5678).x_vel(static_cast<int32_t>(fx(dx)))
        .y_vel(static_cast<int32_t>(fx(dy))).flags(0x53).field(held_spinner::holder, 0xFF000000u | slot::address(HOLDER))
        .field(held_spinner::centre_x, 0xAAAA).field(held_spinner::centre_y, 0xBBBB);
  }
};

// Facing 0 adds the x offset (500 + 10 = 510). Facing 1 or 0x80 subtracts it (490) and gives the
// piece facing 1, so either nonzero facing mirrors. y is 300 - 20 = 280 in all cases.
TEST_F(HeldSpinnerTest, FollowsTheHolderMirrored) {
  struct Case {
    uint8_t holder_facing;
    int16_t x;
    uint8_t facing;
  } cases[] = {{0, 510, 0}, {1, 490, 1}, {0x80, 490, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.holder_facing);
    SlotBuilder(HOLDER).type(20).state(2).pos(500, 300).facing(c.holder_facing);
    piece(10, -20);
    run();
    EXPECT_EQ(slot_get(PIECE, obj::x), fx(c.x) | 0x1234) << "the fraction stays";
    EXPECT_EQ(slot_get(PIECE, obj::y), fx(280) | 0x5678);
    EXPECT_EQ(slot_get(PIECE, obj::facing), c.facing);
    EXPECT_EQ(slot_get(PIECE, obj::state), 0u);
  }
}

// The piece stays held with a type-20 holder in state 5. A holder in state 6, or a holder slot of
// type 0 or 21, releases it. On release the centre is the piece's own pixel position plus 12 px
// down (y 2 + 12 = 14). Frames 0 and 0x0100 give centre x velocity 0x18000 and step 21; frame
// 0x0FFF gives -0x18000 and step -21 (0xFFEB).
TEST_F(HeldSpinnerTest, ReleaseWhenTheHolderLetsGoOrIsGone) {
  struct Case {
    const char* name;
    uint16_t holder_type, holder_state, frame;
    bool released;
    uint32_t x_vel;
    uint16_t step;
  } cases[] = {
      {"holder in state 5", 20, 5, 0, false, 0, 0},
      {"holder in state 6", 20, 6, 0, true, 0x18000, 21},
      {"holder slot freed", 0, 2, 0, true, 0x18000, 21},
      {"holder slot reused", 21, 2, 0x0100, true, 0x18000, 21},
      {"released on an odd frame", 0, 0, 0x0FFF, true, 0xFFFE8000, 0xFFEB},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SlotBuilder(HOLDER).type(c.holder_type).state(c.holder_state).pos(500, 300);
    piece(0, 0);
    ram_w16(ram::frame_counter, c.frame);
    run();
    EXPECT_EQ(slot_get(PIECE, obj::state), c.released ? 1u : 0u);
    if (!c.released) continue;
    EXPECT_EQ(slot_get(PIECE, obj::x), fx(1) | 0x1234) << "no move in the release frame";
    EXPECT_EQ(slot_get(PIECE, held_spinner::centre_x), fx(1) | 0xAAAA);
    EXPECT_EQ(slot_get(PIECE, held_spinner::centre_y), fx(14) | 0xBBBB);
    EXPECT_EQ(slot_get(PIECE, held_spinner::centre_x_vel), c.x_vel);
    EXPECT_EQ(slot_get(PIECE, held_spinner::centre_y_vel), 0xFFF90000u);
    EXPECT_EQ(slot_get(PIECE, held_spinner::angle), 0u);
    EXPECT_EQ(slot_get(PIECE, held_spinner::angle_step), c.step);
    EXPECT_EQ(slot_get(PIECE, obj::events), 0u);
    EXPECT_EQ(slot_get(PIECE, obj::flags), 2u);
  }
}

// A flying frame: gravity first, the angle's low byte wraps, and the wave
// bytes place the piece up to 16 pixels from the centre.
TEST_F(HeldSpinnerTest, FlyingFrame) {
  // Gravity of 0x3800 is added to centre_y_vel before the centre moves. Only the angle's low byte
  // takes the step: 0x12FC + 21 gives 0x1211, and 0x0011 - 21 gives 0x00FC. The bytes at angle +
  // 0x40 and at angle are signed and scaled by 0x2000: 0x80 gives -0x100000 (-16 px), 0x40 gives
  // 0x80000 (8 px) and 0xFF gives -0x2000.
  struct Case {
    uint16_t angle, step, angle_after;
    uint8_t cos_byte, sin_byte;
    int32_t dx, dy;
  } cases[] = {
      {0x12FC, 21, 0x1211, 0x80, 0x7F, -0x100000, 0xFE000},
      {0x0011, 0xFFEB, 0x00FC, 0x00, 0xFF, 0, -0x2000},
      {0x0000, 21, 0x0015, 0x40, 0x01, 0x80000, 0x2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const uint8_t a = static_cast<uint8_t>(c.angle_after);
    // Any other index returns 0x55, which would put the piece away from the expected place.
    services().wave = [&c, a](uint8_t i) -> uint8_t {
      if (i == static_cast<uint8_t>(a + 0x40)) return c.cos_byte;
      if (i == a) return c.sin_byte;
      return 0x55;
    };
    SlotBuilder(PIECE).type(0x70).state(1).field(held_spinner::centre_x, fx(200)).field(held_spinner::centre_y, fx(100))
        .field(held_spinner::centre_x_vel, 0x18000).field(held_spinner::centre_y_vel, 0xFFF90000)
        .field(held_spinner::angle, c.angle).field(held_spinner::angle_step, c.step);
    run();
    // The centre moves by the new y_vel, 0xFFF90000 + 0x3800.
    const uint32_t cx = fx(200) + 0x18000, cy = fx(100) + 0xFFF90000u + 0x3800;
    EXPECT_EQ(slot_get(PIECE, held_spinner::angle), c.angle_after);
    EXPECT_EQ(slot_get(PIECE, held_spinner::centre_y_vel), 0xFFF93800u);
    EXPECT_EQ(slot_get(PIECE, held_spinner::centre_x), cx);
    EXPECT_EQ(slot_get(PIECE, held_spinner::centre_y), cy);
    EXPECT_EQ(slot_get(PIECE, obj::x), cx + static_cast<uint32_t>(c.dx));
    EXPECT_EQ(slot_get(PIECE, obj::y), cy + static_cast<uint32_t>(c.dy));
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
