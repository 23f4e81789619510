// The plane-B part, the block buffer loaders and the body's opening block
// script.
#include "set_piece_parts_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece_test;

// Fixture that enables only the slot-clear service; each test installs after setting up its own
// records or ROM words.
class PlaneBPartTest : public SetPiecePartsTest {
 protected:
  void SetUp() override {
    SetPiecePartsTest::SetUp();
    use(SVC_SLOT_CLEARS);
  }
};

TEST_F(PlaneBPartTest, PlaneBFollowsThePartsTrackedPosition) {
  // A part record whose x offset is -40.
  const uint32_t rec = record(0, {-40, 0, 0, 0});
  install();
  struct Case { int body_x, body_y; uint8_t facing; uint32_t plane_x, plane_y; };
  // Plane x = body x + offset (mirrored when facing 1) - 64, and plane y = 64 - body y: 176 - 40 -
  // 64 = 72, and 176 + 40 - 64 = 152.
  const Case cases[] = {
      {176, 432, 0, uint32_t(136 - 64) << 16, 0xFE900000u},  // 64 - 432 = -368
      {176, 432, 1, uint32_t(216 - 64) << 16, 0xFE900000u},  // mirrored offset
      {20, 10, 0, 0xFFAC0000u, uint32_t(54) << 16},          // x 20 - 40 - 64 = -84
  };
  // The same part slot is reused for every case, so the record advance is only checked on the
  // first frame.
  part(30, rec);
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.body_x << "," << c.body_y << " facing " << int(c.facing));
    body(c.body_x, c.body_y, c.facing);
    const int before = calls_to(at::cam_scroll_plane_b);
    run_handler(at::act_planebody_plane_b_part, 30);
    EXPECT_EQ(ram32(ram::plane_b_x), c.plane_x);
    EXPECT_EQ(ram32(ram::plane_b_y), c.plane_y);
    EXPECT_EQ(slot_get(30, obj::facing), c.facing);
    EXPECT_EQ(slot_get(30, obj::hidden), 1u);
    EXPECT_EQ(slot_get(30, obj::state), 1u);
    EXPECT_EQ(calls_to(at::cam_scroll_plane_b), before + 1) << "after plane B is placed";
    if (first) {
      // The first frame moves the part's record on by one 8-byte entry.
      EXPECT_EQ(slot_get(30, obj::part_record), rec + 8);
    }
    first = false;
  }
  // Fraction words pass through: the body's subpixel moves plane B too.
  SlotBuilder(BODY, SlotBuilder::keep).x_fx(0x00B08000).y_fx(0x01B04000);
  run_handler(at::act_planebody_plane_b_part, 30);
  EXPECT_EQ(ram32(ram::plane_b_x), 0x00488000u);
  EXPECT_EQ(ram32(ram::plane_b_y), 0xFE8FC000u);
}

// Each loader copies 84 bytes: 21 longs, the last two bytes being the first
// two after the ROM block; nothing beyond the buffer changes.
TEST_F(PlaneBPartTest, BlockBufferLoadersCopyExactly84Bytes) {
  struct Loader { uint32_t entry, from, to; };
  const Loader loaders[] = {{at::actor_blockbuf_load_a, rom::PLANEBODY_BLOCKS_A, ram::blockbuf_a},
                            {at::actor_blockbuf_load_b, rom::PLANEBODY_BLOCKS_B, ram::blockbuf_b}};
  for (const Loader& l : loaders)
    for (uint32_t i = 0; i < 86; i += 2) image().word(l.from + i, 0x1000 + i);
  install();
  for (const Loader& l : loaders) {
    SCOPED_TRACE(testing::Message() << std::hex << l.entry);
    // Filling 96 bytes with 0xEE exposes any write past the 84 bytes.
    for (uint32_t i = 0; i < 96; ++i) ram_w8(l.to + i, 0xEE);
    call(l.entry);
    for (uint32_t i = 0; i < 84; i += 2) ASSERT_EQ(ram16(l.to + i), 0x1000 + i) << i;
    for (uint32_t i = 84; i < 96; ++i) EXPECT_EQ(ram8(l.to + i), 0xEE) << i;
  }
}

TEST_F(PlaneBPartTest, OpeningBlockScriptByFacingWaitsForTheScriptsEnd) {
  install();
  for (uint8_t facing : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "facing " << int(facing));
    // The timer of 5 shows that ending the script zeroes it.
    SlotBuilder(BODY).type(299).state(6).facing(facing).timer(5);
    ram_w32(ram::anim_b_script, 0x00012340);  // another script: replaced, timer reset
    ram_w16(ram::anim_b_timer, 9);
    // The first call starts the opening script chosen by facing, zeroes the block timer and marks
    // substate 1.
    run_handler(at::act_planebody_block_script, BODY);
    EXPECT_EQ(ram32(ram::anim_b_script),
              facing ? rom::PLANEBODY_OPEN_SCRIPT_B : rom::PLANEBODY_OPEN_SCRIPT_A);
    EXPECT_EQ(ram16(ram::anim_b_timer), 0u);
    EXPECT_EQ(slot_get(BODY, obj::substate), 1u);
    EXPECT_EQ(slot_get(BODY, obj::state), 6u) << "never ends in the call that starts it";
    // A non-zero script in substate 1 only makes it wait.
    ram_w32(ram::anim_b_script, 0x00012346);  // the block step moved on
    run_handler(at::act_planebody_block_script, BODY);
    EXPECT_EQ(ram32(ram::anim_b_script), 0x00012346u) << "not restarted";
    EXPECT_EQ(slot_get(BODY, obj::state), 6u);
    // A cleared script ends the opening: state 7, and substate and timer both return to 0.
    ram_w32(ram::anim_b_script, 0);
    run_handler(at::act_planebody_block_script, BODY);
    EXPECT_EQ(slot_get(BODY, obj::state), 7u);
    EXPECT_EQ(slot_get(BODY, obj::substate), 0u);
    EXPECT_EQ(slot_get(BODY, obj::timer), 0u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
