// The tile dissolve: which pixel each step clears in every tile, the even
// frames it runs on, and the hand-over of plane B's scroll once it is done.
#include "flyer_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int DISSOLVER = 40;
constexpr uint32_t TILES = ram::work_buffer;
constexpr uint32_t SPAN = 64 * 32 + 32;  // the block and the 32 bytes after it

class TileDissolveTest : public FlyerTest {
 protected:
  void SetUp() override {
    FlyerTest::SetUp();
    routines({{at::setpiece_tile_dissolve, setpiece_tile_dissolve}});
    install();
    for (uint32_t i = 0; i < SPAN; ++i) ram_w8(TILES + i, 0xFF);
  }
  void order(std::vector<uint8_t> entries) {
    entries.resize(64, 0);
    image().bytes(rom::TILE_DISSOLVE_ORDER, entries);
  }
  void frame(uint16_t counter) {
    ram_w16(ram::frame_counter, counter);
    call_on(at::setpiece_tile_dissolve, DISSOLVER);
  }
  std::vector<uint32_t> changed_bytes() const {
    std::vector<uint32_t> out;
    for (uint32_t i = 0; i < SPAN; ++i)
      if (ram8(TILES + i) != 0xFF) out.push_back(i);
    return out;
  }
};

TEST_F(TileDissolveTest, EachStepClearsOnePixelPositionInAllSixtyFourTiles) {
  struct Case {
    uint8_t entry;
    uint32_t offset;
    uint8_t value;  // the byte after the step
  } cases[] = {
      {0x00, 0, 0x0F},   // byte 0, left pixel
      {0x01, 0, 0xF0},   // byte 0, right pixel
      {0x1F, 15, 0xF0},
      {0x40, 32, 0x0F},  // offset 32: the loop starts in the next tile
      {0x7F, 63, 0xF0},  // and its last writes fall past the block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.entry});
    for (uint32_t i = 0; i < SPAN; ++i) ram_w8(TILES + i, 0xFF);
    order({c.entry});
    SlotBuilder{DISSOLVER}.type(300);
    frame(2);
    std::vector<uint32_t> want;
    for (uint32_t k = 0; k < 64; ++k) want.push_back(c.offset + 32 * k);
    EXPECT_EQ(changed_bytes(), want);
    EXPECT_EQ(ram8(TILES + c.offset), c.value);
  }
}

TEST_F(TileDissolveTest, SetUpRunsTheFirstStepOnlyOnAnEvenFrame) {
  order({0x00, 0x01});
  for (uint16_t counter : {4, 5}) {
    SCOPED_TRACE(counter);
    for (uint32_t i = 0; i < 64 * 32; ++i) ram_w8(TILES + i, 0xFF);
    SlotBuilder d(DISSOLVER);
    d.type(300).state(0xFFFF).flags(0x13).field(obj::events, 0x40).field(dissolve::step, 9);
    frame(counter);
    EXPECT_EQ(slot_get(DISSOLVER, obj::state), 1u);
    EXPECT_EQ(slot_get(DISSOLVER, obj::hidden), 1u);
    EXPECT_EQ(slot_get(DISSOLVER, obj::events) << 8 | slot_get(DISSOLVER, obj::flags), 0u);
    EXPECT_EQ(slot_get(DISSOLVER, dissolve::step), counter % 2 ? 0u : 1u);
    EXPECT_EQ(ram8(TILES), counter % 2 ? 0xFFu : 0x0Fu);
  }
}

TEST_F(TileDissolveTest, SixtyFourEvenFramesThenThirtyOneMoreAndPlaneBFollowsTheCamera) {
  std::vector<uint8_t> entries(64);
  for (int i = 0; i < 64; ++i) entries[i] = static_cast<uint8_t>(i);  // the first 32 bytes, both pixels
  order(entries);
  ram_w32(ram::camera_x, 0x01234000);
  ram_w32(ram::camera_x_step, 0x00018000);
  ram_w32(ram::anim_a_dma, 0x00ABCDEF);
  ram_w32(ram::anim_a_script, 0x00012345);
  ram_w32(ram::anim_a_timer, 0x00070007);
  ram_w16(ram::scroll_mode_step, 5);
  SlotBuilder{DISSOLVER}.type(300);
  int frames = 0, state_2 = -1;
  while (slot_get(DISSOLVER, obj::type) != 0 && frames < 400) {
    frame(static_cast<uint16_t>(frames));
    ++frames;
    if (state_2 < 0 && slot_get(DISSOLVER, obj::state) == 2) state_2 = frames;
  }
  EXPECT_EQ(state_2, 127);  // the 64th step on frame 126
  EXPECT_EQ(frames, 127 + 31);
  for (uint32_t i = 0; i < SPAN; ++i) ASSERT_EQ(ram8(TILES + i), i < 64 * 32 ? 0x00u : 0xFFu) << i;
  EXPECT_EQ(ram32(ram::plane_b_x), static_cast<uint32_t>(-0x01234000));
  EXPECT_EQ(ram32(ram::plane_b_x_step), static_cast<uint32_t>(-0x00018000));
  EXPECT_EQ(ram16(ram::hscroll_table), static_cast<uint16_t>(-0x0123));
  EXPECT_EQ(ram16(ram::hscroll_table + 2), static_cast<uint16_t>(-0x0124));  // plane B's integer word
  EXPECT_EQ(ram16(ram::scroll_mode_step), 2u);
  EXPECT_EQ(ram32(ram::anim_a_script), 0u);
  EXPECT_EQ(ram32(ram::anim_a_timer), 0x00000007u);  // its frames-left word only
  EXPECT_EQ(ram32(ram::anim_a_dma), 0x00ABCDEFu);
}

}  // namespace VXM_TEST_FILE
}  // namespace
