// The plane-B sweep through the real object manager from its set-up to its
// end: the first wave with its effect stream, the wait, three passes of the
// block train with the hurt box, the second wave and the close; frames
// worked out from the routines' rules, with a wave that lasts its hold.
#include <vector>

#include "game/objects/tests/objects_fixture.h"
#include "sweep_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace sweep_test;

constexpr int16_t CAM_X = 1000, CAM_Y = 1500;
constexpr uint16_t RANDOM = 0x1235;
constexpr int LAST = 400;

class SweepIntegrationTest : public SweepWorld<ObjectsTest> {
 protected:
  int effects_run = 0;
  void SetUp() override {
    prepare(SVC_SOUND | SVC_RANDOM);
    routines({{at::obj_find_free_effect_slot, obj_find_free_effect_slot},
              {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
              {at::obj_return_carry_set, obj_return_carry_set},
              {at::obj_return_carry_clear, obj_return_carry_clear}});
    rom_w32(rom::object_type_table + 4 * SWEEP_TYPE, at::actor_plane_b_sweep);
    // Each effect runs once in the pass that made it and leaves.
    handler_stub(EFFECT_TYPE, [this] {
      ++effects_run;
      ram_w16(tr_a(1) & 0xFFFFFF, 0);
    });
    install();
  }
};

struct Seen {
  int state, substate, pass;
  int16_t plane_x, plane_y, box_x;
  bool hurts;
  size_t draws;
  int effects;
};

TEST_F(SweepIntegrationTest, WholeSceneFrameByFrame) {
  camera(CAM_X, CAM_Y);
  ram_w16(ram::random_value, RANDOM);
  ram_w16(ram::raster_step, 7);
  services().random = {RANDOM};
  SlotBuilder(SWEEP).type(SWEEP_TYPE);
  std::vector<Seen> seen;
  std::vector<std::pair<int, uint16_t>> sounds;
  size_t heard = 0, drawn = 0;
  int freed_at = -1;
  for (int f = 0; f <= LAST && freed_at < 0; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    const int before = effects_run;
    call(at::obj_run_all);
    for (; heard < services().sounds.size(); ++heard) sounds.push_back({f, services().sounds[heard]});
    if (slot_get(SWEEP, obj::type) == 0) freed_at = f;
    seen.push_back({static_cast<int>(field(obj::state)), static_cast<int>(field(obj::substate)),
                    static_cast<int>(field(plane_sweep::pass)), static_cast<int16_t>(ram16(ram::plane_b_x)),
                    static_cast<int16_t>(ram16(ram::plane_b_y)), static_cast<int16_t>(slot_x(SWEEP) - CAM_X),
                    (field(obj::flags) & 0x10) != 0, draws.size() - drawn, effects_run - before});
    drawn = draws.size();
  }

  // Frames 0-1 set up and start; the stream runs from frame 2 (45 sparse
  // frames, one without a spawn, 25 dense ones, one more), the wave ends on
  // its 71st step (frame 72) and the stream's end on frame 74 passes the
  // wait at once. Each pass takes 67 frames: set-up, 31 stream frames, two
  // head columns (the second also runs the first body frame), then a column
  // on every frame but those where the plane has not caught up.
  struct Expect {
    int frame, state, substate, pass;  // +92: the spawn mask during the first wave
    int16_t plane_x, plane_y, box_x;
    bool hurts;
    size_t draws;
    int effects;
  } expect[] = {
      {0, 1, 0, 0, 0, 0, -CAM_X, false, 0, 0},
      {1, 2, 0, 0, 0, 0, -CAM_X, false, 0, 0},
      {2, 2, 1, 15, 320, 60, -CAM_X, false, 0, 0},
      {16, 2, 1, 15, 320, 60, -CAM_X, false, 0, 1},
      {46, 2, 1, 15, 320, 60, -CAM_X, false, 0, 0},
      {47, 2, 2, 1, 320, 60, -CAM_X, false, 0, 0},
      {48, 2, 2, 1, 320, 60, -CAM_X, false, 0, 1},
      {72, 2, 2, 1, 320, 60, -CAM_X, false, 0, 1},
      {73, 2, 3, 1, 320, 60, -CAM_X, false, 0, 0},
      {74, 4, 0, 0, 320, 60, -CAM_X, false, 0, 0},
      {75, 5, 0, 0, 320, 60, -CAM_X, false, 0, 0},
      {76, 5, 1, 0, 320, 60, 400, false, 0, 0},
      {77, 5, 1, 0, 320, 60, 400, false, 0, 0},
      {106, 5, 1, 0, 320, 60, 400, false, 0, 1},
      {107, 5, 2, 0, 320, 60, 400, false, 0, 0},
      {108, 5, 3, 0, 320, 60, 400, false, 1, 0},
      {109, 5, 4, 0, 290, 101, 370, true, 1, 0},
      {110, 5, 4, 0, 260, 357, 340, true, 1, 0},
      {113, 5, 4, 0, 170, 101, 250, true, 0, 0},
      {121, 5, 4, 0, -70, 101, 10, true, 1, 0},
      {122, 5, 4, 0, -100, 357, -20, false, 1, 0},
      {123, 5, 5, 0, -130, 101, 320, false, 1, 0},
      {124, 5, 6, 0, -160, 357, 320, false, 1, 0},
      {129, 5, 6, 0, -310, 101, 320, false, 0, 0},
      {141, 5, 7, 0, -670, 101, 320, false, 1, 0},
      {142, 5, 0, 1, -670, 101, 320, false, 0, 0},
      {143, 5, 1, 1, 320, 60, 400, false, 0, 0},
      {176, 5, 4, 1, 290, 389, 370, true, 1, 0},
      {209, 5, 0, 2, -670, 389, 320, false, 0, 0},
      {243, 5, 4, 2, 290, 165, 370, true, 1, 0},
      {275, 5, 7, 2, -670, 165, 320, false, 1, 0},
      {276, 6, 0, 0, -670, 165, 320, false, 0, 0},
      {277, 7, 0, 0, -670, 165, 320, false, 0, 0},
      {347, 7, 0, 0, -670, 165, 320, false, 0, 0},
      {348, 8, 0, 0, -670, 165, 320, false, 0, 0},
  };
  ASSERT_EQ(freed_at, 349);
  for (const Expect& e : expect) {
    SCOPED_TRACE(e.frame);
    const Seen& s = seen[static_cast<size_t>(e.frame)];
    EXPECT_EQ(s.state, e.state);
    EXPECT_EQ(s.substate, e.substate);
    EXPECT_EQ(s.pass, e.pass);
    EXPECT_EQ(s.plane_x, e.plane_x);
    EXPECT_EQ(s.plane_y, e.plane_y);
    EXPECT_EQ(s.box_x, e.box_x);
    EXPECT_EQ(s.hurts, e.hurts);
    EXPECT_EQ(s.draws, e.draws);
    EXPECT_EQ(s.effects, e.effects);
  }

  // 15 effects in the first wave, 15 in each pass; 32 columns per pass, the
  // body run from x 64 to 448, the end at 480 and the trailing run to 992.
  EXPECT_EQ(effects_run, 60);
  ASSERT_EQ(draws.size(), 96u);
  for (int pass = 0; pass < 3; ++pass) {
    SCOPED_TRACE(pass);
    const Draw* d = &draws[32 * static_cast<size_t>(pass)];
    EXPECT_EQ(d[0], (Draw{rom::PLANE_B_TRAIN_HEAD_FIRST, 0}));
    EXPECT_EQ(d[1], (Draw{rom::PLANE_B_TRAIN_HEAD_SECOND, 32}));
    for (int i = 0; i < 13; ++i) EXPECT_EQ(d[2 + i], (Draw{rom::PLANE_B_TRAIN_BODY, static_cast<uint16_t>(64 + 32 * i)}));
    EXPECT_EQ(d[15], (Draw{rom::PLANE_B_TRAIN_END, 480}));
    for (int i = 0; i < 16; ++i)
      EXPECT_EQ(d[16 + i], (Draw{rom::PLANE_B_TRAIN_TRAILING, static_cast<uint16_t>(512 + 32 * i)}));
  }
  EXPECT_EQ(sounds, (std::vector<std::pair<int, uint16_t>>{{1, 0x0074}, {107, 0x006B}, {174, 0x006B}, {241, 0x006B}}));
  EXPECT_EQ(blanks, 1);
  EXPECT_EQ(type_clears, 1);
  EXPECT_EQ(palette_scripts,
            (std::vector<uint32_t>{rom::PLANE_B_SWEEP_PALETTE_START, rom::PLANE_B_SWEEP_PALETTE_END}));
  EXPECT_EQ(ram16(ram::scroll_mode), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
