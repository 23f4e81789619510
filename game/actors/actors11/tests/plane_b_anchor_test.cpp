// The plane-B anchor: its set-up, the two further block areas, the states
// the cartridge's table sends elsewhere, plane B's placement and the
// position copy.
#include "anchor_core_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int ANCHOR = set_piece::ANCHOR;
constexpr uint32_t SETUP = 0x03D5FA, SECOND = 0x03D66A, THIRD = 0x03D67C;
constexpr uint32_t LATER_STATE = 0x03D6A0;  // a state of the cartridge's own, a stand-in here

class AnchorTest : public SetPieceTest {
 protected:
  void SetUp() override {
    SetPieceTest::SetUp();
    // The first three states have their own code, one per set-up frame. States 3 to 7 all lead to
    // LATER_STATE, which is stubbed so its calls are recorded.
    image().state_table(rom::ANCHOR_STATE_TABLE,
                        {SETUP, SECOND, THIRD, LATER_STATE, LATER_STATE, LATER_STATE, LATER_STATE, LATER_STATE});
    stub(LATER_STATE);
    use();
  }
  // Each block definition is 32 bytes, 16 word cells.
  static uint16_t block_word(int block, int cell) { return ram16(ram::stage_block_defs + 32 * block + 2 * cell); }
};

TEST_F(AnchorTest, SetUpRebuildsTheSlotBeforeTheCameraAndTiesPlaneBToIt) {
  struct Case {
    uint32_t camera_x, camera_y;
  } cases[] = {{0, 0}, {fx16(1000) + 0x8000, fx16(-300)}, {fx16(-64), fx16(77) + 0x4000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera_x);
    clear_calls();
    services().sounds.clear();
    // Filling with 0xA5 shows which bytes the set-up clears and which it keeps.
    fill_slot(ANCHOR, 0xA5);
    ram_w16(slot::address(ANCHOR), set_piece::ANCHOR_TYPE);
    ram_w16(slot_field(ANCHOR, obj::state), 0);
    ram_w32(ram::camera_x, c.camera_x);
    ram_w32(ram::camera_y, c.camera_y);
    // The steps are seeded with non-zero values so the test can see the set-up zero them.
    ram_w32(ram::plane_b_x_step, 0x11111111);
    ram_w32(ram::plane_b_y_step, 0x22222222);
    // Blocks 155 and 168 are the neighbours of the raised range 156–167, seeded so any overrun
    // shows.
    for (int b = 155; b <= 168; ++b)
      for (int cell = 0; cell < 16; ++cell) ram_w16(ram::stage_block_defs + 32 * b + 2 * cell, 0x1234 + cell);

    run_handler(at::actor_plane_b_anchor, ANCHOR);

    EXPECT_EQ(slot_get(ANCHOR, obj::type), set_piece::ANCHOR_TYPE);
    EXPECT_EQ(slot_get(ANCHOR, obj::state), 1u);
    // 0x00A00000 is 160.0 and 0x01600000 is 352.0 in 16.16, so the anchor starts 160 across and
    // 352 down from the camera.
    EXPECT_EQ(slot_get(ANCHOR, obj::x), c.camera_x + 0x00A00000);
    EXPECT_EQ(slot_get(ANCHOR, obj::y), c.camera_y + 0x01600000);
    EXPECT_EQ(slot_get(ANCHOR, obj::hidden), 1u);
    EXPECT_EQ(ram16(slot_field(ANCHOR, obj::events)), 0x00F1u);
    EXPECT_EQ(slot_get(ANCHOR, obj::box_w), 48u);
    EXPECT_EQ(slot_get(ANCHOR, obj::box_h), 88u);
    EXPECT_EQ(slot_get(ANCHOR, obj::damage), 0u);
    EXPECT_EQ(slot_get(ANCHOR, obj::hp), 0u) << "cleared with the first 80 bytes";
    EXPECT_EQ(slot_get(ANCHOR, obj::timer), 0xA5A5u) << "bytes from +80 on are kept";
    // Plane B: 80.0 across and -256.0 down wherever the camera is, and no drift.
    EXPECT_EQ(ram32(ram::plane_b_x), 0x00500000u);
    // 0xFF000000 is -256.0, the value 96 − 352 that placement gives for the set-up's offset.
    EXPECT_EQ(ram32(ram::plane_b_y), 0xFF000000u);
    EXPECT_EQ(ram32(ram::plane_b_x_step), 0u);
    EXPECT_EQ(ram32(ram::plane_b_y_step), 0u);
    // Blocks 156-167 get the priority bit in every cell; their neighbours do not.
    for (int b = 155; b <= 168; ++b) {
      const bool raised = b >= 156 && b <= 167;
      for (int cell = 0; cell < 16; ++cell)
        EXPECT_EQ(block_word(b, cell), (0x1234 + cell) | (raised ? 0x8000 : 0)) << "block " << b;
    }
    EXPECT_EQ(drawn_areas(), (std::vector<uint32_t>{rom::ANCHOR_BLOCKS_FIRST}));
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x06FF}));
  }
}

TEST_F(AnchorTest, TheNextTwoFramesDrawOneAreaEachAndLaterStatesRunTheCartridgesCode) {
  SlotBuilder(ANCHOR).type(set_piece::ANCHOR_TYPE);
  // With move off, the three frames run states 0, 1 and 2, each drawing one area, and leave state
  // 3.
  run_handler(at::actor_plane_b_anchor, ANCHOR, 3, ManagerRegs{.move = false});
  EXPECT_EQ(drawn_areas(),
            (std::vector<uint32_t>{rom::ANCHOR_BLOCKS_FIRST, rom::ANCHOR_BLOCKS_SECOND, rom::ANCHOR_BLOCKS_THIRD}));
  EXPECT_EQ(slot_get(ANCHOR, obj::state), 3u);
  EXPECT_EQ(services().sounds.size(), 1u) << "only the set-up requests a sound";

  // The fourth frame dispatches state 3 to LATER_STATE. The slot's address is passed in a1 with
  // its top byte masked off, and the state stays 3 because the stub does not change it.
  run_handler(at::actor_plane_b_anchor, ANCHOR, 1, ManagerRegs{.move = false});
  const std::vector<SetPieceCall> later = calls_of(LATER_STATE);
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].a1 & 0xFFFFFF, slot::address(ANCHOR));
  EXPECT_EQ(slot_get(ANCHOR, obj::state), 3u) << "the table's other states are the cartridge's";
  EXPECT_EQ(drawn_areas().size(), 3u);
}

// Placement gives plane_b_x = (x − camera_x) − 80 and plane_b_y = 96 − (y − camera_y). For
// example, x 170 gives 90 (0x005A0000), and y 340 gives −244 (0xFF0C0000).
TEST_F(AnchorTest, PlacingPlaneBFollowsTheOffsetFromTheCameraAndDropsPendingDamage) {
  struct Case {
    uint32_t x, y, camera_x, camera_y;
    uint32_t plane_x, plane_y;
  } cases[] = {
      // The set-up's place, and the same moved with the camera: plane B stays.
      {fx16(160), fx16(352), 0, 0, 0x00500000, 0xFF000000},
      {fx16(1160) + 0x8000, fx16(252), fx16(1000) + 0x8000, fx16(-100), 0x00500000, 0xFF000000},
      // The anchor moved against the camera: plane B moves with it.
      {fx16(170), fx16(340), 0, 0, 0x005A0000, 0xFF0C0000},
      // Exactly 96 px below the camera's line: plane_b_y 0 (Z set).
      {fx16(80), fx16(96), 0, 0, 0x00000000, 0x00000000},
      // Above it: a positive plane_b_y.
      {fx16(80), fx16(90) + 0x8000, 0, 0, 0x00000000, 0x00058000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    // Pending damage is set beside hp 30 to show that placement clears damage without touching hp.
    SlotBuilder(ANCHOR).type(set_piece::ANCHOR_TYPE).x_fx(c.x).y_fx(c.y).field(obj::damage, 0xFFF0).hp(30);
    ram_w32(ram::camera_x, c.camera_x);
    ram_w32(ram::camera_y, c.camera_y);
    // d1–d7 and a2 are seeded so the test can check they are preserved; only d0 and the flags
    // carry the result.
    for (int r = 1; r < 8; ++r) cpu().d[r] = 0x01010101u * r;
    cpu().a[1] = 0xFF000000u | slot::address(ANCHOR);
    cpu().a[2] = 0x12345678;
    call(at::actor_place_plane_b);
    EXPECT_EQ(ram32(ram::plane_b_x), c.plane_x);
    EXPECT_EQ(ram32(ram::plane_b_y), c.plane_y);
    EXPECT_EQ(cpu().d[0], c.plane_y);
    // The flags follow plane_b_y as a signed long: N if negative, Z if zero, V and C clear.
    EXPECT_EQ((cpu().sr & SR_N) != 0, static_cast<int32_t>(c.plane_y) < 0);
    EXPECT_EQ((cpu().sr & SR_Z) != 0, c.plane_y == 0);
    EXPECT_EQ(cpu().sr & (SR_V | SR_C), 0);
    EXPECT_EQ(slot_get(ANCHOR, obj::damage), 0u);
    EXPECT_EQ(slot_get(ANCHOR, obj::hp), 30u);
    for (int r = 1; r < 8; ++r) EXPECT_EQ(cpu().d[r], 0x01010101u * r);
    EXPECT_EQ(cpu().a[2], 0x12345678u);
  }
}

TEST_F(AnchorTest, CopyingThePositionStartsTheTargetSlotThereWithFlagsFromY) {
  // A positive y with a fraction, zero, and −0.5 (0xFFFF8000) exercise the N and Z flags of the
  // copy.
  const uint32_t ys[] = {fx16(100) + 0x1234, 0, 0xFFFF8000};
  for (uint32_t y : ys) {
    SCOPED_TRACE(y);
    SlotBuilder(ANCHOR).type(set_piece::ANCHOR_TYPE).x_fx(fx16(210) + 0x4000).y_fx(y);
    fill_slot(9, 0x5A);
    cpu().a[1] = 0xFF000000u | slot::address(ANCHOR);
    cpu().a[2] = 0xFF000000u | slot::address(9);
    // The snapshot is compared afterwards against d0–d7 and a0–a6; the copy changes only memory
    // and flags.
    const CpuBlock before = cpu();
    call(at::actor_copy_position_to_a2);
    EXPECT_EQ(ram32(slot_field(9, obj::state)), 0u) << "state and substate";
    EXPECT_EQ(slot_get(9, obj::x), fx16(210) + 0x4000);
    EXPECT_EQ(slot_get(9, obj::y), y);
    // Type and x_vel keep the 0x5A fill, so only state, substate, x and y are written.
    EXPECT_EQ(slot_get(9, obj::type), 0x5A5Au);
    EXPECT_EQ(slot_get(9, obj::x_vel), 0x5A5A5A5Au);
    EXPECT_EQ((cpu().sr & SR_N) != 0, static_cast<int32_t>(y) < 0);
    EXPECT_EQ((cpu().sr & SR_Z) != 0, y == 0);
    for (int r = 0; r < 8; ++r) EXPECT_EQ(cpu().d[r], before.d[r]);
    for (int r = 0; r < 7; ++r) EXPECT_EQ(cpu().a[r], before.a[r]);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
