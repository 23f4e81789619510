// The set piece's side groups: the two set-ups, the placement of a main and
// its two pieces, piece 2's pose by angle, and one whole cycle of the main.
#include "anchor_core_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece;

// State routine addresses for the side group's cycle. HOLD fills both states 6 and 7.
constexpr uint32_t HOLD = 0x03D8F4, SWING_START = 0x03D8F8, SWING = 0x03D91A, WOBBLE = 0x03D964;
constexpr uint32_t LOW_PAUSE = 0x03D9A0, RETURN = 0x03D9C0, HIGH_PAUSE = 0x03D9F8;
constexpr uint32_t POSE_SCRIPTS = 0x040000;

// Pose record k: script POSE_SCRIPTS + 16 k, x byte 3 k - 20, y byte 10 - 2 k.
constexpr uint32_t pose_script(int k) { return POSE_SCRIPTS + 16 * static_cast<uint32_t>(k); }
// Pose 2 gives x -14 and y 6, pose 10 gives x 10 and y -10, and pose 15 gives x 25 and y -20. All
// of these fit a signed byte.
constexpr int8_t pose_x(int k) { return static_cast<int8_t>(3 * k - 20); }
constexpr int8_t pose_y(int k) { return static_cast<int8_t>(10 - 2 * k); }

// Side groups run on the set piece fixture, with a pose table and a wave that make every offset
// easy to trace.
class SideGroupTest : public SetPieceTest {
 protected:
  void SetUp() override {
    SetPieceTest::SetUp();
    // The cycle in table order: the swing starts from state 0, and state 6
    // holds.
    image()
        .state_table(rom::SIDE_GROUP_STATE_TABLE, {SWING_START, SWING, WOBBLE, LOW_PAUSE, RETURN, HIGH_PAUSE, HOLD, HOLD})
        .words(rom::SIDE_GROUP_PARTS_LEFT, {0xCB00, 0xCC00})
        .words(rom::SIDE_GROUP_PARTS_RIGHT, {0xCC80, 0xCD80});
    // Each pose record takes 6 bytes: a 4-byte script address followed by the x byte and then the
    // y byte.
    for (int k = 0; k < 16; ++k)
      image()
          .lng(rom::SIDE_GROUP_POSE_TABLE + 6 * k, pose_script(k))
          .bytes(rom::SIDE_GROUP_POSE_TABLE + 6 * k + 4, {uint8_t(pose_x(k)), uint8_t(pose_y(k))});
    use();
    // The wave table as the identity on bytes: a phase p moves the main by
    // (signed) p / 64 px.
    services().wave = [](uint8_t i) { return i; };
  }

  // Writes the anchor's 32-bit 16.16 coordinates, which placement adds to or subtracts from.
  static void anchor_at(uint32_t x, uint32_t y) {
    ram_w32(ANCHOR_X, x);
    ram_w32(ANCHOR_Y, y);
  }
  static int32_t field(int n, SlotField f) { return slot_get_signed(n, f); }
};

// The slots are filled with 0x77, so any field the set-up leaves alone reads 0x7777. Offsets
// 0x00780000 and 0x00180000 are 120.0 and 24.0, piece 1 sits 55 px across, and piece 2's angle
// 0xFFE0 is -32.
TEST_F(SideGroupTest, SetUpsBuildTheirThreeSlotsAndKeepTheUpperBytes) {
  struct Group {
    uint32_t setup;
    int main, piece1, piece2;
    uint16_t type;
    uint8_t facing;
  } groups[] = {{at::actor_side_group_setup_left, LEFT_MAIN, LEFT_PIECE1, LEFT_PIECE2, LEFT_MAIN_TYPE, 0},
                {at::actor_side_group_setup_right, RIGHT_MAIN, RIGHT_PIECE1, RIGHT_PIECE2, RIGHT_MAIN_TYPE, 1}};
  for (const Group& g : groups) {
    SCOPED_TRACE(g.type);
    for (int s = LEFT_PIECE1; s <= RIGHT_PIECE2; ++s) fill_slot(s, 0x77);
    const RamSnapshot before = ram_snapshot();
    cpu().a[1] = 0;  // not used
    call(g.setup);

    EXPECT_EQ(slot_get(g.main, obj::type), g.type);
    EXPECT_EQ(slot_get(g.main, obj::state), 0u);
    EXPECT_EQ(slot_get(g.main, obj::flags), 0u) << "not moved by the manager";
    EXPECT_EQ(slot_get(g.main, obj::anim_script), rom::SIDE_GROUP_ANIM_MAIN);
    EXPECT_EQ(slot_get(g.main, side_group::offset_x), 0x00780000u);
    EXPECT_EQ(slot_get(g.main, side_group::offset_y), 0x00180000u);
    EXPECT_EQ(slot_get(g.main, side_group::step_x), 0u);
    EXPECT_EQ(slot_get(g.main, side_group::step_y), 0u);
    EXPECT_EQ(slot_get(g.main, side_group::wobble), 0x7777u) << "left as the slot held it";
    EXPECT_EQ(slot_get(g.main, obj::timer), 0x7777u);

    EXPECT_EQ(slot_get(g.piece1, obj::type), PIECE_TYPE);
    EXPECT_EQ(slot_get(g.piece1, obj::anim_script), rom::SIDE_GROUP_ANIM_PIECE1);
    EXPECT_EQ(slot_get(g.piece1, side_group::offset_x), 0x00370000u);
    EXPECT_EQ(slot_get(g.piece1, side_group::offset_y), 0u);

    EXPECT_EQ(slot_get(g.piece2, obj::type), PIECE_TYPE);
    EXPECT_EQ(slot_get(g.piece2, obj::anim_script), rom::SIDE_GROUP_ANIM_PIECE2);
    EXPECT_EQ(slot_get(g.piece2, side_group::angle), 0xFFE0u);
    EXPECT_EQ(slot_get(g.piece2, side_group::offset_x), 0x77777777u) << "written by the pose only";
    EXPECT_EQ(slot_get(g.piece2, side_group::offset_y), 0x77777777u);

    for (int s : {g.main, g.piece1, g.piece2}) {
      EXPECT_EQ(slot_get(s, obj::facing), g.facing) << "slot " << s;
      EXPECT_EQ(slot_get(s, obj::x), 0u) << "the first 80 bytes were cleared";
    }
    // Nothing outside the group's three slots (and the stack).
    const uint32_t first = slot::address(std::min(g.main, g.piece1));
    // The three slots are taken to be contiguous from the lower of main and piece 1. The range
    // 0xFFFC00 to 0xFFFE00 is allowed for the stack.
    EXPECT_TRUE(ram_changes_outside(before, {{first, first + 3 * slot::BYTES - 1}, {0xFFFC00, 0xFFFE00}}).empty());
  }
}

// With the anchor at 200.5 and 150, the main's offsets step to 118.125 (120 - 1.875) and 24.5625.
// The main's y is 150 - 24.5625 = 125.4375, or 0x007D7000. On the left, x is 200.5 - 118.125 =
// 82.375 and piece 1 sits at +55 = 137.375. On the right the same steps mirror to 318.625 and
// 263.625. Piece 2 adds its pose offsets, fractions included, to piece 1's x (negated on the
// right) and to the main's y.
TEST_F(SideGroupTest, PlacementChainsTheMainAndItsPiecesFromTheAnchor) {
  struct Case {
    int main, piece1, piece2;
    uint16_t type;
    int16_t angle;
    uint32_t main_x, piece1_x, piece2_x, piece2_y;
    int pose;
  } cases[] = {
      {LEFT_MAIN, LEFT_PIECE1, LEFT_PIECE2, LEFT_MAIN_TYPE, -32, 0x00526000, 0x00896000, 0x007B7111, 0x00839222, 2},
      {RIGHT_MAIN, RIGHT_PIECE1, RIGHT_PIECE2, RIGHT_MAIN_TYPE, 100, 0x013EA000, 0x0107A000, 0x00FD8EEF, 0x00739222, 10},
      // Any type but 343 takes the left-hand formulas and the left pieces.
      {LEFT_MAIN, LEFT_PIECE1, LEFT_PIECE2, 300, -32, 0x00526000, 0x00896000, 0x007B7111, 0x00839222, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    anchor_at(0x00C88000, fx16(150));  // 200.5, 150
    SlotBuilder(c.main).type(c.type).field(side_group::offset_x, 0x00780000).field(side_group::step_x, 0xFFFE2000)
        .field(side_group::offset_y, 0x00180000).field(side_group::step_y, 0x9000);
    SlotBuilder(c.piece1).type(PIECE_TYPE).field(side_group::offset_x, 0x00370000);
    // Piece 2's fraction words are another object's leftovers: they stay.
    SlotBuilder(c.piece2).type(PIECE_TYPE).field(side_group::angle, static_cast<uint16_t>(c.angle))
        .field(side_group::offset_x, 0x55551111).field(side_group::offset_y, 0x66662222).field(obj::anim_timer, 9);
    // The registers are filled with distinct patterns so that the kept ones can be checked
    // afterwards.
    for (int r = 0; r < 8; ++r) cpu().d[r] = 0x0A0A0A0Au + r;
    for (int r = 3; r < 7; ++r) cpu().a[r] = 0x0B0B0B0Bu + r;
    call_on(at::actor_side_group_place, c.main);

    EXPECT_EQ(slot_get(c.main, side_group::offset_x), 0x00762000u);
    EXPECT_EQ(slot_get(c.main, side_group::offset_y), 0x00189000u);
    EXPECT_EQ(slot_get(c.main, obj::x), c.main_x);
    EXPECT_EQ(slot_get(c.main, obj::y), 0x007D7000u);
    EXPECT_EQ(slot_get(c.piece1, obj::x), c.piece1_x);
    EXPECT_EQ(slot_get(c.piece1, obj::y), 0x007D7000u);
    EXPECT_EQ(slot_get(c.piece2, obj::anim_script), pose_script(c.pose));
    EXPECT_EQ(slot_get(c.piece2, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(c.piece2, side_group::offset_x), (uint32_t(uint16_t(pose_x(c.pose))) << 16) | 0x1111);
    EXPECT_EQ(slot_get(c.piece2, side_group::offset_y), (uint32_t(uint16_t(pose_y(c.pose))) << 16) | 0x2222);
    EXPECT_EQ(slot_get(c.piece2, obj::x), c.piece2_x);
    EXPECT_EQ(slot_get(c.piece2, obj::y), c.piece2_y);
    // D2, D3, D5, D6 and A1, A3, A4, A6 are kept.
    for (int r : {2, 3, 5, 6}) EXPECT_EQ(cpu().d[r], 0x0A0A0A0Au + r) << "d" << r;
    for (int r : {3, 4, 6}) EXPECT_EQ(cpu().a[r], 0x0B0B0B0Bu + r) << "a" << r;
    // A1 ends pointing at the main, with 0xFF in its top byte.
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(c.main));
  }
}

// The pose is ((angle + 72) >> 4) & 15. For example, -32 gives 40, so pose 2; -73 gives -1, so
// pose 15; 184 gives 256, so pose 0. D4's low word ends as the record offset 6k, and D7's low word
// ends as the sign-extended y byte.
TEST_F(SideGroupTest, PoseIndexComesFromBitsFourToSevenOfTheAngleAndSeventyTwo) {
  const std::pair<int16_t, int> angles[] = {
      {-32, 2}, {-1, 4},  {0, 4},   {7, 4},    {8, 5},           {-72, 0},
      {-73, 15}, {183, 15}, {184, 0}, {224, 2}, {0x7FFF, 4}, {-25, 2},
  };
  for (auto [angle, k] : angles) {
    SCOPED_TRACE(angle);
    SlotBuilder(LEFT_PIECE2).type(PIECE_TYPE).field(obj::anim_timer, 5)
        .field(side_group::offset_x, 0x12345678).field(side_group::offset_y, 0x9ABCDEF0);
    cpu().d[0] = 0x11111111;
    cpu().d[1] = 0x22222222;
    cpu().d[4] = 0xCCCC0000u | static_cast<uint16_t>(angle);
    cpu().d[7] = 0x77770000;
    cpu().a[1] = 0x00ABCDEF;
    // The routine finds piece 2 through A2 and reads the angle from D4's low word.
    cpu().a[2] = 0xFF000000u | slot::address(LEFT_PIECE2);
    cpu().a[5] = 0x00FEDCBA;
    call(at::actor_side_group_pose);
    EXPECT_EQ(cpu().d[4] & 0xFFFF, 6u * k);
    EXPECT_EQ(cpu().d[7], 0x77770000u | static_cast<uint16_t>(pose_y(k)));
    EXPECT_EQ(slot_get(LEFT_PIECE2, obj::anim_script), pose_script(k));
    EXPECT_EQ(slot_get(LEFT_PIECE2, obj::anim_timer), 0u);
    EXPECT_EQ(slot_get(LEFT_PIECE2, side_group::offset_x), (uint32_t(uint16_t(pose_x(k))) << 16) | 0x5678);
    EXPECT_EQ(slot_get(LEFT_PIECE2, side_group::offset_y), (uint32_t(uint16_t(pose_y(k))) << 16) | 0xDEF0);
    EXPECT_EQ(cpu().d[0], 0x11111111u);
    EXPECT_EQ(cpu().d[1], 0x22222222u);
    EXPECT_EQ(cpu().a[1], 0x00ABCDEFu);
    EXPECT_EQ(cpu().a[2], 0xFF000000u | slot::address(LEFT_PIECE2));
    EXPECT_EQ(cpu().a[5], 0x00FEDCBAu);
  }
}

// One cycle from rest, frame by frame: swing (1 + 31 frames), wobble (7),
// pause (11), return (24), pause (11), and the next swing starts.
TEST_F(SideGroupTest, OneCycleSwingsWobblesPausesReturnsAndStartsOver) {
  // The right group is set up first. Its wobble and timer are then set to 0x5555, so the cycle
  // does not rely on whatever the set-up left in them.
  anchor_at(fx16(160), fx16(200));
  cpu().a[1] = 0;
  call(at::actor_side_group_setup_right);
  SlotBuilder(RIGHT_MAIN, SlotBuilder::keep).field(side_group::wobble, 0x5555).timer(0x5555);
  ram_w16(ram::shake_a_amplitude, 0);

  struct Row {
    int frame;  // frames run so far
    uint16_t state;
    uint32_t offset_x, offset_y;
    int16_t angle;
    uint32_t anchor_y_vel;
  } rows[] = {
      {1, 1, 0x00780000, 0x00180000, -32, 0x2000},   // swing started, nothing moved yet
      {2, 1, 0x00762000, 0x00189000, -31, 0x2000},   // -1.875, +0.5625
      {16, 1, 0x00690000, 0x00207000, -17, 0x2000},   // 15 swing frames: 105.0
      {17, 1, 0x00690000, 0x00210000, -16, 0x2000},  // 16: still 105.0
      {31, 1, 0x00762000, 0x0028E000, -2, 0x2000},   // 30: 118.125
      {32, 2, 0x00780000, 0x00297000, -1, 0},        // 31: back at 120.0, stopped
      {33, 2, 0x00780000, 0x00297000, -1, 0},        // wobble phase 0
      {34, 2, 0x00776000, 0x00297000, -1, 0},        // phase 216 = -40: -0.625 px
      {38, 2, 0x0078E000, 0x00297000, -1, 0},        // phase 56: +0.875 px
      {39, 3, 0x00780000, 0x00297000, -1, 0},        // phase 16, then done
      {49, 3, 0x00780000, 0x00297000, -1, 0},        // pause: timer 0
      {50, 4, 0x00780000, 0x00297000, -1, 0xFFFF4000},  // timer -1 on the 11th
      {51, 4, 0x00780000, 0x0028B000, -2, 0xFFFF4000},  // return: -0.75
      {73, 4, 0x00780000, 0x00183000, -24, 0xFFFF4000}, // 23 frames: 24.1875
      {74, 5, 0x00780000, 0x00180000, -32, 0},          // 24th: at 24.0, angle snaps back
      {84, 5, 0x00780000, 0x00180000, -32, 0},
      {85, 0, 0x00780000, 0x00180000, -32, 0},          // 11th pause frame
      {86, 1, 0x00780000, 0x00180000, -32, 0x2000},     // the next swing
  };
  // Each row runs only the frames since the previous row. Asserting the frame count shows the slot
  // was not freed part-way.
  int frame = 0;
  for (const Row& r : rows) {
    const HandlerRun run = run_handler(at::actor_side_group_main, RIGHT_MAIN, r.frame - frame);
    ASSERT_EQ(run.frames, r.frame - frame);
    frame = r.frame;
    SCOPED_TRACE(frame);
    EXPECT_EQ(slot_get(RIGHT_MAIN, obj::state), r.state);
    EXPECT_EQ(slot_get(RIGHT_MAIN, side_group::offset_x), r.offset_x);
    EXPECT_EQ(slot_get(RIGHT_MAIN, side_group::offset_y), r.offset_y);
    EXPECT_EQ(slot_get_signed(RIGHT_PIECE2, side_group::angle), r.angle);
    // The anchor moves at 0x2000 (0.125 px a frame) during the swing. During the return it moves
    // at -0.75, matching offset_y's fall of 0xC000 a frame: 0x297000 - 23 × 0xC000 = 0x183000.
    EXPECT_EQ(ram32(ANCHOR_Y_VEL), r.anchor_y_vel);
    // The main follows the anchor (mirrored) every frame; the snaps at the
    // ends of the wobble and of the return come after that frame's placement.
    const uint32_t placed_x = frame == 39 ? 0x00784000 : r.offset_x;
    const uint32_t placed_y = frame == 74 ? 0x00177000 : r.offset_y;
    EXPECT_EQ(slot_get(RIGHT_MAIN, obj::x), fx16(160) + placed_x);
    EXPECT_EQ(slot_get(RIGHT_MAIN, obj::y), fx16(200) - placed_y);
    if (frame == 32) {
      EXPECT_EQ(ram16(ram::shake_a_amplitude), 3u);
      EXPECT_EQ(slot_get(RIGHT_PIECE2, obj::anim_script), pose_script(4)) << "angle -1";
    }
  }
  // One sound, at the end of the swing; the wobble read the wave at its seven phases.
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x026F}));
  std::vector<uint32_t> phases;
  for (const SetPieceCall& c : calls_of(at::math_wave)) phases.push_back(c.d[7] & 0xFFFF);
  // The phase starts at 0x0100, whose low byte is 0, and drops by 40 a frame. 216 is -40 as a
  // signed byte, so -0.625 px.
  EXPECT_EQ(phases, (std::vector<uint32_t>{0x0100, 216, 176, 136, 96, 56, 16}));
}

// The hold state still applies step_x: 0x10000 twice takes 120 to 122. It places the main at 300 -
// 122 and piece 1 at 55 px further right. It leaves the anchor still and plays no sound.
TEST_F(SideGroupTest, TheHoldStateOnlyPlacesTheGroupAndEndsTheFrameThere) {
  cpu().a[1] = 0;
  call(at::actor_side_group_setup_left);
  SlotBuilder(LEFT_MAIN, SlotBuilder::keep).state(6).field(side_group::step_x, 0x10000);
  anchor_at(fx16(300), fx16(100));
  run_handler(at::actor_side_group_main, LEFT_MAIN, 2);
  EXPECT_EQ(slot_get(LEFT_MAIN, obj::state), 6u);
  EXPECT_EQ(slot_get(LEFT_MAIN, side_group::offset_x), 0x007A0000u) << "the steps still apply";
  EXPECT_EQ(slot_get(LEFT_MAIN, obj::x), fx16(300 - 122));
  EXPECT_EQ(slot_get(LEFT_PIECE1, obj::x), fx16(300 - 122 + 55));
  EXPECT_EQ(slot_get(LEFT_PIECE2, obj::anim_script), pose_script(2));
  EXPECT_EQ(ram32(ANCHOR_Y_VEL), 0u);
  EXPECT_TRUE(services().sounds.empty());
}

}  // namespace VXM_TEST_FILE
}  // namespace
