// The gun part: its aim and fire, the facing mask from its record, and its
// destruction through a one-entry block script held in its own slot.
#include "set_piece_parts_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace set_piece_test;

constexpr int PART = 20;
// Block-buffer addresses that the record carries as big-endian longs; destruction writes one
// record byte into each.
constexpr uint32_t PATCH_A = ram::blockbuf_a + 0x10;
constexpr uint32_t PATCH_B = ram::blockbuf_b + 0x20;

class GunPartTest : public SetPiecePartsTest {
 protected:
  void SetUp() override {
    SetPiecePartsTest::SetUp();
    use(SVC_SOUND | SVC_SLOT_CLEARS | SVC_POINTS | SVC_RANDOM | SVC_MATHS);
    // Tables A and B hold 0x100 + i and 0x200 + i, so a frame word shows both the table and the
    // aim index i.
    for (int i = 0; i < 16; ++i) {
      image().word(rom::PLANEBODY_GUN_FRAMES_A + 2 * i, 0x100 + i);
      image().word(rom::PLANEBODY_GUN_FRAMES_B + 2 * i, 0x200 + i);
    }
    // Record for type 311: runs 0xA0..0xA5 and 0xB0..0xB5, then 0x00 0x01, then the two patch
    // addresses.
    rec_ = record(0, {0, 24, 16, 16},
                  {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xB0, 0xB1, 0xB2, 0xB3, 0xB4, 0xB5, 0x00, 0x01,
                   uint8_t(PATCH_A >> 24), uint8_t(PATCH_A >> 16), uint8_t(PATCH_A >> 8), uint8_t(PATCH_A),
                   uint8_t(PATCH_B >> 24), uint8_t(PATCH_B >> 16), uint8_t(PATCH_B >> 8), uint8_t(PATCH_B)});
    install();
    // The direction service ignores its inputs and returns direction_.
    services().direction = [this](int32_t, int32_t) { return direction_; };
    body(300, 200);
    part(PART, rec_, 311);
  }
  void frame() { SetPiecePartsTest::frame(at::act_planebody_gun_part, PART); }
  uint32_t rec_ = 0;
  uint8_t direction_ = 0;
};

// Facing and mirror bytes, direction to the player → aim index, frame word
// and whether a random number was drawn (the firing quarter).
TEST_F(GunPartTest, AimTableByFacingAndMirror) {
  struct Case { uint8_t facing, mirror, direction; uint16_t aim, frame; bool draws; };
  // The mirror byte picks table B over A. Each facing/mirror pair has one firing quarter in bits
  // 4-5 of the direction: 2, 1, 0 and 3 for 0/0, 0/1, 1/1 and 1/0. There, low nibble 5 gives aim 5
  // in quarters 2 and 0 and aim 10 in quarters 1 and 3. Outside that quarter the aim becomes 0 and
  // no random number is drawn.
  const Case cases[] = {
      {0, 0, 0x25, 5, 0x105, true},  {0, 0, 0x15, 0, 0x100, false}, {0, 0, 0x2F, 15, 0x10F, true},
      {0, 1, 0x15, 10, 0x20A, true}, {0, 1, 0x25, 0, 0x200, false},
      {1, 1, 0x05, 5, 0x205, true},  {1, 1, 0x35, 0, 0x200, false},
      {1, 0, 0x35, 10, 0x10A, true}, {1, 0, 0x05, 0, 0x100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.facing) << "/" << int(c.mirror) << " dir " << std::hex << int(c.direction));
    SlotBuilder(PART).type(311).state(1).pos(320, 180).facing(c.facing).field(obj::flip_v, c.mirror)
        .field(obj::aim_index, 9);
    direction_ = c.direction;
    const size_t draws = services().random_calls;
    run_handler(at::act_planebody_gun_aim, PART);
    EXPECT_EQ(slot_get(PART, obj::aim_index), c.aim);
    EXPECT_EQ(slot_get(PART, obj::frame), c.frame);
    EXPECT_EQ(services().random_calls > draws, c.draws);
  }
  // The direction request took the part's own position, 320 and 180, in D6 and D7.
  const StubCall dir = calls_at(at::math_direction).back();
  EXPECT_EQ(dir.cpu.d[6] & 0xFFFF, 320u);
  EXPECT_EQ(dir.cpu.d[7] & 0xFFFF, 180u);
}

TEST_F(GunPartTest, FiresOnOneRandomNumberInThirtyTwoWhileTheBodyLetsItHurt) {
  frame();
  EXPECT_EQ(slot_get(PART, obj::state), 1u);
  EXPECT_EQ(slot_get(PART, obj::hp), 72u) << "96 scaled";
  EXPECT_EQ(slot_get(PART, obj::anim_script), 0x0001BBFAu);
  direction_ = 0x24;  // quarter 2: the firing quarter while facing and mirror bytes are 0
  // It fires when the random number's low five bits are zero: 0x21 and 0x3F do not, 0x40 and 0x20
  // do, so shots fall on frames 2 and 4.
  services().random = {0x0021, 0x0040, 0x003F, 0x0020};
  slot_put(PART, obj::facing, 0);
  slot_put(PART, obj::flip_v, 0);
  // Body flags 0x00D0 have bit 4 set, which lets the part aim and fire; 0x0080 does not.
  body(300, 200, 0, 0x00D0);
  std::vector<int> shots;
  for (int f = 1; f <= 4; ++f) {
    const int before = calls_to(at::obj_fire_at_player);
    slot_put(PART, obj::flip_v, 0);  // keep the firing quarter (the record's mask flips it)
    frame();
    if (calls_to(at::obj_fire_at_player) > before) shots.push_back(f);
  }
  EXPECT_EQ(shots, (std::vector<int>{2, 4}));
  // Between flights (no bit 4) no aim, no random number; the frame stays.
  body(300, 200, 0, 0x0080);
  const size_t draws = services().random_calls;
  const uint32_t frame_word = slot_get(PART, obj::frame);
  frame();
  EXPECT_EQ(services().random_calls, draws);
  EXPECT_EQ(slot_get(PART, obj::frame), frame_word);
  EXPECT_EQ(calls_to(at::math_direction), 5) << "the first frame aims too";
}

TEST_F(GunPartTest, RecordMaskFlipsOnlyTheMirrorByte) {
  for (uint8_t facing : {0, 1}) {
    body(300, 200, facing, 0x0080);
    SlotBuilder(BODY, SlotBuilder::keep).field(obj::flip_v, 0);
    frame();
    EXPECT_EQ(slot_get(PART, obj::facing), facing);
    // The part copies the body's facing, while its mirror byte comes out 1 from the body's 0.
    EXPECT_EQ(slot_get(PART, obj::flip_v), 1u);
  }
}

TEST_F(GunPartTest, DestroyedDrawsItsBlockAreaThroughItsOwnSlot) {
  for (uint8_t facing : {0, 1}) {
    SCOPED_TRACE(testing::Message() << "body facing " << int(facing));
    services().awards.clear();
    clear_calls();
    body(300, 200, facing);
    part(PART, rec_, 311);
    frame();
    ram_w8(PATCH_A, 0);
    ram_w8(PATCH_B, 0);
    slot_put(PART, obj::hp, 0xFFF0);
    // While anim_b_script is non-zero, the destroyed part waits in state 3 with timer 0xFFFF and
    // writes no patch.
    ram_w32(ram::anim_b_script, 0x00012340);  // another script first
    frame();
    EXPECT_EQ(services().awards, (std::vector<uint16_t>{311}));
    EXPECT_EQ(slot_get(PART, obj::state), 3u);
    EXPECT_EQ(slot_get(PART, obj::timer), 0xFFFFu);
    EXPECT_EQ(events_word(PART), 0u) << "neither hurts nor takes hits while it waits";
    EXPECT_EQ(slot_get(PART, obj::part_mask), 0u);
    EXPECT_EQ(ram8(PATCH_A), 0);
    ram_w32(ram::anim_b_script, 0);
    // Once the script is clear, it patches both buffers, points anim_b_script at its own
    // block_script field and stores the record address plus 8 for facing 0 or plus 14 for facing
    // 1.
    frame();
    EXPECT_EQ(ram8(PATCH_A), 0xA4) << "record byte 12";
    EXPECT_EQ(ram8(PATCH_B), 0xB4) << "record byte 18, whatever the facing";
    const uint32_t own = slot::address(PART) + obj::block_script.offset;
    EXPECT_EQ(ram32(ram::anim_b_script) & 0xFFFFFF, own) << "the slot's address as A1 holds it";
    EXPECT_EQ(ram16(own), 0u) << "one entry: the block step ends the script after drawing";
    EXPECT_EQ(ram32(own + 2), rec_ + (facing ? 14 : 8));
    EXPECT_EQ(slot_get(PART, obj::state), 4u);
    EXPECT_EQ(slot_get(PART, obj::timer), 32u);
    slot_put(PART, obj::hidden, 1);
    int frames = 0;
    // The 60-frame cap stops the loop if the state never leaves 4.
    while (slot_get(PART, obj::state) == 4 && frames < 60) {
      frame();
      ++frames;
    }
    // A timer of 32 gives 33 frames in state 4, each spawning one debris with D0 3 and D6, D7 31.
    EXPECT_EQ(frames, 33);
    EXPECT_EQ(slot_get(PART, obj::hidden), 0u) << "shown again";
    const auto debris = calls_at(at::obj_spawn_debris312_at_origin);
    ASSERT_EQ(debris.size(), 33u);
    EXPECT_EQ(debris[0].cpu.d[0] & 0xFFFF, 3u);
    EXPECT_EQ(debris[0].cpu.d[6] & 0xFFFF, 31u);
    EXPECT_EQ(debris[0].cpu.d[7] & 0xFFFF, 31u);
    // The next run, in state 5, frees the slot without a second award.
    EXPECT_TRUE(run_handler(at::act_planebody_gun_part, PART).freed) << "freed in state 5";
    EXPECT_EQ(services().awards.size(), 1u);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
