// The dashing head and its six segments through the real object manager:
// set-up, three dashes (the first ended by the right edge of the dash
// rectangle, the other two by their time), the vanish, and the tail that
// follows the head's path two frames per segment behind and hides segment
// by segment once the head has vanished.
#include <vector>

#include "dasher_fixture.h"
#include "game/objects/tests/objects_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int HEAD = 20;
constexpr uint16_t HEAD_TYPE = 321;
constexpr int32_t SPEED = 255 * 192 * 8;  // $0005FA00 along x

class DasherIntegrationTest : public DasherWorld<ObjectsTest> {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    dasher_world();
    rom_w32(rom::object_type_table + 4 * HEAD_TYPE, at::actor_dasher_update);
    rom_w32(rom::object_type_table + 4 * SEGMENT_TYPE, at::actor_dasher_tail_segment);
    // Frames 0-48 each one small piece, so the head's frame 48 draws.
    mapping_frames(std::vector<std::vector<Piece>>(49, {{0, 0, 0x00, 1}}));
    stand_in_services(SVC_MATHS | SVC_SOUND);
    install();
    SlotBuilder(slot::PLAYER).type(1).pos(200, 100).hp(10);
  }
};

struct Seen {
  uint16_t state;
  int32_t x;  // 16.16
  int16_t timer;
  int16_t dashes_left;
};

TEST_F(DasherIntegrationTest, ThreeDashesThenTheVanishWithTheTailBehind) {
  SlotBuilder(HEAD).type(HEAD_TYPE).pos(150, 100);
  std::vector<Seen> seen;
  std::vector<std::vector<int32_t>> tail_x;
  std::vector<int> hidden_from(TAIL_COUNT, -1);
  int freed_at = -1;
  for (int f = 0; f < 260; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    call(at::obj_run_all);
    if (slot_get(HEAD, obj::type) == 0) {
      freed_at = f;
      break;
    }
    seen.push_back({static_cast<uint16_t>(slot_get(HEAD, obj::state)), slot_get_signed(HEAD, obj::x),
                    static_cast<int16_t>(slot_get(HEAD, obj::timer)),
                    static_cast<int16_t>(slot_get(HEAD, dash_head::dashes_left))});
    std::vector<int32_t> xs;
    for (int k = 0; k < TAIL_COUNT; ++k) xs.push_back(slot_x(TAIL_FIRST + k));
    tail_x.push_back(xs);
    for (int k = 0; k < TAIL_COUNT; ++k)
      if (f > 150 && hidden_from[static_cast<size_t>(k)] < 0 && slot_get(TAIL_FIRST + k, obj::hidden) != 0)
        hidden_from[static_cast<size_t>(k)] = f;
    EXPECT_EQ(slot_y(HEAD), 100) << "every dash is level with the player";
  }

  // Worked out frame by frame: the manager moves the head before its step.
  const int32_t CLAMPED = (320 << 16) | 0x5200;  // 150.0 + 29 steps, pixel word cut back to 320
  struct Check {
    int frame;
    uint16_t state;
    int32_t x;
    int16_t timer, dashes_left;
  } table[] = {
      {0, 1, 150 << 16, 31, 2},                        // set-up and the first wait step
      {31, 1, 150 << 16, 0, 2},
      {32, 2, 150 << 16, 32, 2},                       // 33rd wait step aims right
      {33, 2, (150 << 16) + SPEED, 31, 2},
      {60, 2, (150 << 16) + 28 * SPEED, 4, 2},
      {61, 1, CLAMPED, 32, 1},                         // reaches 320: first stop
      {62, 1, CLAMPED, 31, 1},
      {94, 2, CLAMPED, 32, 1},                         // aims left at the player
      {127, 1, CLAMPED - 33 * SPEED, 32, 0},           // 33rd dash step: second stop
      {160, 2, CLAMPED - 33 * SPEED, 32, 0},           // aims right again
      {192, 2, CLAMPED - SPEED, 0, 0},
      {193, 3, CLAMPED, 32, -1},                       // time runs out first: third stop
      {225, 3, CLAMPED, 0, -1},
  };
  ASSERT_EQ(freed_at, 226) << "33 vanish steps";
  for (const Check& c : table) {
    SCOPED_TRACE(c.frame);
    const Seen& s = seen[static_cast<size_t>(c.frame)];
    EXPECT_EQ(s.state, c.state);
    EXPECT_EQ(s.x, c.x);
    EXPECT_EQ(s.timer, c.timer);
    EXPECT_EQ(s.dashes_left, c.dashes_left);
  }
  // Segment k shows the head's x of 2k frames earlier (its set-up point
  // before that).
  for (int f : {40, 61, 100, 130, 200}) {
    for (int k = 1; k <= TAIL_COUNT; ++k) {
      const int back = f - 2 * k;
      EXPECT_EQ(tail_x[static_cast<size_t>(f)][static_cast<size_t>(k - 1)],
                (back < 0 ? seen[0].x : seen[static_cast<size_t>(back)].x) >> 16)
          << "frame " << f << " segment " << k;
    }
  }
  // The record is taken before the step clamps: two frames after the first
  // stop the first segment shows the head beyond the edge.
  EXPECT_EQ(tail_x[63][0], 323);
  EXPECT_EQ(tail_x[64][0], 320);
  // Segment k hides in the (2k + 1)th vanish step, frame 194 + 2k, and
  // is deleted with the head.
  EXPECT_EQ(hidden_from, (std::vector<int>{196, 198, 200, 202, 204, 206}));
  EXPECT_EQ(slot_get(HEAD, obj::type), 0u);
  for (int k = 0; k < TAIL_COUNT; ++k) EXPECT_EQ(slot_get(TAIL_FIRST + k, obj::type), 0u) << k;
}

}  // namespace VXM_TEST_FILE
}  // namespace
