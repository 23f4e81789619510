// The palette-linked hazard box, the tumbling piece (rotation frames, throw,
// flight and end) and the rising puff.
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

namespace {
namespace VXM_TEST_FILE {

// The slot that runs the handler under test.
constexpr int PIECE = 14;
constexpr int LINKED = 4;  // $FFC200
// The byte offset of the facing field; the mirror word is read there as one word.
constexpr uint32_t FACING_WORD = obj::facing.offset;

class SmallHazardsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Rotation frame k: sprite frame $0100 + k, mirror word $0200 + k.
    for (uint32_t k = 0; k < 16; ++k) image().lng(rom::TUMBLING_PIECE_FRAMES + 4 * k, (0x0100 + k) << 16 | (0x0200 + k));
    routines({{at::act_palette_linked_hazard, act_palette_linked_hazard},
              {at::act_tumbling_piece, act_tumbling_piece},
              {at::act_tumbling_piece_frame, act_tumbling_piece_frame},
              {at::act_rising_puff, act_rising_puff}});
    // Random draws come from services().random, which the throw test sets per case.
    stand_in_services(SVC_RANDOM | SVC_SLOT_CLEARS);
    install();
  }
  HandlerRun run(uint32_t handler, int n = 1) { return run_handler(handler, PIECE, n, ManagerRegs{.move = false}); }
  // Reads the word over facing, which the piece copies from the low half of its frame-table entry.
  static uint16_t mirror_word() { return ram16(slot::address(PIECE) + FACING_WORD); }
};

TEST_F(SmallHazardsTest, LinkedHazardFlashesWithSlotFour) {
  // Flags 0x44 are replaced, not merged: the set-up leaves 0x10.
  SlotBuilder(PIECE).type(50).flags(0x44);
  SlotBuilder(LINKED).type(160).field(obj::palette_override, 0x82);
  run(at::act_palette_linked_hazard);
  EXPECT_EQ(slot_get(PIECE, obj::state), 1u);
  EXPECT_EQ(slot_get(PIECE, obj::events), 0u);
  EXPECT_EQ(slot_get(PIECE, obj::flags), 0x10u);
  EXPECT_EQ(slot_get(PIECE, obj::box_w), 32u);
  EXPECT_EQ(slot_get(PIECE, obj::box_h), 48u);
  EXPECT_EQ(slot_get(PIECE, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(PIECE, obj::palette_override), 0x82u) << "copied in the set-up frame too";
  // keep retains the slot's contents. Flags 0x55 surviving the next frame show that the set-up
  // runs once, while the palette byte (0x81) is copied every frame.
  SlotBuilder(PIECE, SlotBuilder::keep).flags(0x55);
  SlotBuilder(LINKED, SlotBuilder::keep).field(obj::palette_override, 0x81);
  run(at::act_palette_linked_hazard);
  EXPECT_EQ(slot_get(PIECE, obj::palette_override), 0x81u);
  EXPECT_EQ(slot_get(PIECE, obj::flags), 0x55u) << "set up once";
  SlotBuilder{LINKED};  // freed: its byte is 0
  // An empty linked slot gives palette 0, and the hazard stays in state 1 instead of ending.
  run(at::act_palette_linked_hazard, 2);
  EXPECT_EQ(slot_get(PIECE, obj::palette_override), 0u);
  EXPECT_EQ(slot_get(PIECE, obj::state), 1u);
}

// The cases fit sector = ((angle - 8) >> 4) & 15 taken over the low byte only. For example, 24
// gives 16 >> 4 = 1, 0 wraps to 248 >> 4 = 15, and 0x1108 acts as 8 and gives 0.
TEST_F(SmallHazardsTest, RotationFrameComesFromTheAngleSector) {
  struct Case {
    uint16_t angle;
    uint32_t sector;
  } cases[] = {{0, 15}, {7, 15}, {8, 0}, {23, 0}, {24, 1}, {0x00F7, 14}, {0x00F8, 15}, {0x1108, 0}, {0xFFFF, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    // State 1 with no velocity; the sprite frame and the mirror word are both picked by the
    // sector.
    SlotBuilder(PIECE).type(51).state(1).field(obj::angle, c.angle);
    run(at::act_tumbling_piece);
    EXPECT_EQ(slot_get(PIECE, obj::frame), 0x0100 + c.sector);
    EXPECT_EQ(mirror_word(), 0x0200 + c.sector);
    EXPECT_EQ(slot_get(PIECE, obj::angle), c.angle) << "the angle only turns in flight";
  }
  // State 0: angle 40 gives (32 >> 4) = sector 2, shown as frame 0x0102 already in the set-up
  // frame, and flags 0x01 become 0x10.
  SlotBuilder(PIECE).type(51).field(obj::angle, 40).flags(0x01);
  run(at::act_tumbling_piece);
  EXPECT_EQ(slot_get(PIECE, obj::state), 1u);
  EXPECT_EQ(slot_get(PIECE, obj::flags), 0x10u);
  EXPECT_EQ(slot_get(PIECE, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(PIECE, obj::frame), 0x0102u) << "the set-up frame shows its rotation";
}

// The throw speeds fit x_vel = 0x40000 + ((r >> 8) & 0x7F) * 0x1000 and y_vel = -0x20000 - (r &
// 0x3F) * 0x1000. So 0x1234 gives 0x40000 + 0x12000 and -0x20000 - 0x34000, and 0x80C0 masks to
// zero in both.
TEST_F(SmallHazardsTest, ThrowTakesARandomSpeedAndFliesInTheSameFrame) {
  struct Case {
    uint16_t random;
    int32_t x_vel, y_vel;  // as the throw sets them, before the first flight step
  } cases[] = {{0x0000, 0x40000, -0x20000}, {0xFFFF, 0xBF000, -0x5F000}, {0x1234, 0x52000, -0x54000},
               {0x80C0, 0x40000, -0x20000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.random);
    SlotBuilder(PIECE).type(51).state(2).field(obj::angle, 0x0030).flags(0x10).timer(99);
    services().random = {c.random};
    run(at::act_tumbling_piece);
    // The throw sets state 3, flags 0x01 and timer 1 in place of 99. The first flight step then
    // turns the angle by 8 (0x30 to 0x38, sector 3, frame 0x0103), adds -0x6000 to x_vel and adds
    // 0x1800 to y_vel.
    EXPECT_EQ(slot_get(PIECE, obj::state), 3u);
    EXPECT_EQ(slot_get(PIECE, obj::events), 0u);
    EXPECT_EQ(slot_get(PIECE, obj::flags), 0x01u);
    EXPECT_EQ(slot_get(PIECE, obj::timer), 1u);
    EXPECT_EQ(slot_get(PIECE, obj::angle), 0x0038u);
    EXPECT_EQ(slot_get(PIECE, obj::frame), 0x0103u);
    EXPECT_EQ(slot_get_signed(PIECE, obj::x_vel), c.x_vel - 0x6000);
    EXPECT_EQ(slot_get_signed(PIECE, obj::y_vel), c.y_vel + 0x1800);
  }
}

// Each flight frame adds 1 to the timer, 8 to the angle, -0x6000 to x_vel and 0x1800 to y_vel, so
// ten frames add 80 to the angle and ten steps to each speed.
TEST_F(SmallHazardsTest, FlightSpinsSlowsFallsAndEndsIn180Frames) {
  SlotBuilder(PIECE).type(51).state(3).timer(1).field(obj::angle, 0x0038).vel(0x40000, -0x20000).flags(0x01);
  run(at::act_tumbling_piece, 10);
  EXPECT_EQ(slot_get(PIECE, obj::timer), 11u);
  EXPECT_EQ(slot_get(PIECE, obj::angle), 0x0038u + 80);
  EXPECT_EQ(slot_get_signed(PIECE, obj::x_vel), 0x40000 - 10 * 0x6000);
  EXPECT_EQ(slot_get_signed(PIECE, obj::y_vel), -0x20000 + 10 * 0x1800);
  // Timer 178 becomes 179 without ending the piece; the next frame, where the timer would reach
  // 180, frees it and clears its slot.
  SlotBuilder(PIECE, SlotBuilder::keep).timer(178);
  HandlerRun r = run(at::act_tumbling_piece);
  EXPECT_FALSE(r.freed);
  EXPECT_EQ(slot_get(PIECE, obj::timer), 179u);
  r = run(at::act_tumbling_piece);
  EXPECT_TRUE(r.freed) << "the 180th flight frame";
  EXPECT_EQ(services().cleared_slots, std::vector<uint32_t>{slot::address(PIECE)});
}

TEST_F(SmallHazardsTest, RisingPuffAcceleratesUpFor33FramesAndGoesInThe34th) {
  // Starts with non-zero velocities and flags so that the set-up's zeroing and replacement show.
  SlotBuilder(PIECE).type(52).vel(0x1234, 0x5678).flags(0x10).field(obj::x, 0x00501111);
  run(at::act_rising_puff);
  EXPECT_EQ(slot_get(PIECE, obj::state), 1u);
  EXPECT_EQ(slot_get(PIECE, obj::events), 0u);
  EXPECT_EQ(slot_get(PIECE, obj::flags), 0x03u);
  EXPECT_EQ(slot_get(PIECE, obj::priority), 0xFFu);
  EXPECT_EQ(slot_get(PIECE, obj::anim_script), rom::RISING_PUFF_ANIM);
  EXPECT_EQ(slot_get(PIECE, obj::x_vel), 0u);
  EXPECT_EQ(slot_get(PIECE, obj::y_vel), 0u) << "at rest in its set-up frame";
  EXPECT_EQ(slot_get(PIECE, obj::box_w), 16u);
  EXPECT_EQ(slot_get(PIECE, obj::box_h), 32u);
  EXPECT_EQ(slot_get(PIECE, obj::timer), 33u);
  // Each of the 33 frames adds -0x8000 (0.5 px upward) to y_vel and takes one from the timer, 33
  // down to 0; the 34th frame frees the puff.
  HandlerRun r = run(at::act_rising_puff, 33);
  EXPECT_FALSE(r.freed);
  EXPECT_EQ(slot_get_signed(PIECE, obj::y_vel), -33 * 0x8000);
  EXPECT_EQ(slot_get(PIECE, obj::timer), 0u);
  r = run(at::act_rising_puff);
  EXPECT_TRUE(r.freed);
}

}  // namespace VXM_TEST_FILE
}  // namespace
