// The fly-in scene through the real object manager, from its controller's
// first frame to the stage end: the parts run from the controller's turn,
// the manager moves and animates them afterwards in the same frame, and the
// cues pass between the parts in slot order. The frames below are worked
// out from the scene's rules: the flyer waits 129 frames, launches at
// (0, 144) with (2.0, -2.0), brakes by $300 to a cruise of $2000 while its
// rise dies by $580 a frame, and cues the figure at x 136, sounds at 192
// and cues the stage ender at 250; the figure waits 129 frames and sinks.
#include <vector>

#include "game/objects/tests/objects_fixture.h"
#include "scene_fixture.h"

namespace {

constexpr int CONTROLLER = 2;
constexpr uint16_t CONTROLLER_TYPE = 290;
constexpr uint16_t EXHAUST_TYPE = 374;
constexpr int A = scene::FLYIN_A, B = scene::FLYIN_B, C = scene::FLYIN_C;

// The flyer's sequence: script 1 for 10 frames, script 2 for 6, again.
constexpr uint32_t FLYER_SCRIPT_1 = 0x034000;
constexpr uint32_t FLYER_SCRIPT_2 = 0x034010;

class FlyinIntegrationTest : public SceneWorld<ObjectsTest> {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    scene_world();
    routines({{at::obj_spawn_debris, obj_spawn_debris},
              {at::obj_place_debris, obj_place_debris},
              {at::obj_debris_return, obj_debris_return},
              {at::obj_find_free_slot_down, obj_find_free_slot_down}});
    rom_w32(rom::object_type_table + 4 * CONTROLLER_TYPE, at::actor_flyin_scene);
    handler_stub(1);
    handler_stub(EXHAUST_TYPE);
    // Every script shows one frame and ends: the frame tells which ran.
    image()
        .words(rom::FLYIN_A_REST_ANIMATION, {0, 1})
        .words(rom::FLYIN_A_CUED_ANIMATION, {0, 2})
        .words(FLYER_SCRIPT_1, {0, 3})
        .words(FLYER_SCRIPT_2, {0, 4})
        .word(rom::FLYER_ANIM_SEQUENCE, 9).lng(rom::FLYER_ANIM_SEQUENCE + 2, FLYER_SCRIPT_1)
        .word(rom::FLYER_ANIM_SEQUENCE + 6, 5).lng(rom::FLYER_ANIM_SEQUENCE + 8, FLYER_SCRIPT_2)
        .word(rom::FLYER_ANIM_SEQUENCE + 12, 0xFFFF).lng(rom::FLYER_ANIM_SEQUENCE + 14, rom::FLYER_ANIM_SEQUENCE);
    mapping_frames(std::vector<std::vector<Piece>>(5, {{0, 0, 0x00, 1}}));
    stand_in_services(SVC_SOUND | SVC_RANDOM);
    install();
    ram_w16(ram::screen_origin, 0);
    ram_w16(ram::screen_origin + 4, 0);
    SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE);
  }
};

struct PartSeen {
  uint16_t state, substate;
  int32_t x, y;  // 16.16
  uint16_t frame;
};
struct FrameSeen {
  PartSeen a, b, c;
  uint16_t end_status;
};

PartSeen seen(int n) {
  return {static_cast<uint16_t>(slot_get(n, obj::state)), static_cast<uint16_t>(slot_get(n, obj::substate)),
          slot_get_signed(n, obj::x), slot_get_signed(n, obj::y), static_cast<uint16_t>(slot_get(n, obj::frame))};
}

TEST_F(FlyinIntegrationTest, TheSceneRunsToTheStageEnd) {
  std::vector<FrameSeen> frames;
  std::vector<int> spawn_frames;
  std::vector<int> stage_end_frames;
  int exhausts = 0;
  for (int f = 0; f < 1000; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    const size_t advances = scene_calls.size();
    call(at::obj_run_all);
    if (scene_calls.size() != advances) stage_end_frames.push_back(f);
    int now = 0;
    for (int n = 33; n <= 63; ++n)
      if (slot_get(n, obj::type) == EXHAUST_TYPE) ++now;
    if (now != exhausts) spawn_frames.push_back(f);
    exhausts = now;
    frames.push_back({seen(A), seen(B), seen(C), static_cast<uint16_t>(ram16(ram::stage_end_status))});
  }
  auto at_frame = [&](int f) -> const FrameSeen& { return frames[static_cast<size_t>(f)]; };

  // Frame 0 makes the parts; frame 1 runs their set-ups.
  EXPECT_EQ(slot_get(CONTROLLER, obj::state), 1u);
  EXPECT_EQ(at_frame(0).a.state, 0u);
  EXPECT_EQ(at_frame(1).a.state, 1u);
  EXPECT_EQ(at_frame(1).a.x, 160 << 16);
  EXPECT_EQ(at_frame(1).a.y, 192 << 16);
  EXPECT_EQ(at_frame(1).a.frame, 1u);
  EXPECT_EQ(at_frame(1).b.state, 1u);

  // The launch on the 129th wait, then the manager's move in the same frame.
  EXPECT_EQ(at_frame(129).b.state, 1u);
  EXPECT_EQ(at_frame(129).b.x, 0);
  EXPECT_EQ(at_frame(130).b.state, 2u);
  EXPECT_EQ(at_frame(130).b.x, 2 << 16);
  EXPECT_EQ(at_frame(130).b.y, 142 << 16);
  EXPECT_EQ(at_frame(140).b.x, 0x00155B00);
  EXPECT_EQ(at_frame(140).b.y, 0x007B2E80);
  // The sequence: script 1 for frames 130-139, script 2 for 140-145.
  for (auto [f, frame] : {std::pair{130, 3}, {139, 3}, {140, 4}, {145, 4}, {146, 3}})
    EXPECT_EQ(at_frame(f).b.frame, frame) << f;

  // Exhaust on every fourth frame while the flyer is left of 136.
  std::vector<int> every_fourth;
  for (int f = 132; f <= 224; f += 4) every_fourth.push_back(f);
  EXPECT_EQ(spawn_frames, every_fourth);

  // The cue at x 136 in frame 224 reaches the figure in frame 225; it waits
  // 129 frames and sinks 321 frames to y 256.
  EXPECT_EQ(at_frame(223).b.substate, 0u);
  EXPECT_EQ(at_frame(224).b.substate, 1u);
  EXPECT_EQ(at_frame(224).a.state, 1u);
  EXPECT_EQ(at_frame(225).a.state, 2u);
  EXPECT_EQ(at_frame(225).a.frame, 2u);
  EXPECT_EQ(at_frame(353).a.state, 2u);
  EXPECT_EQ(at_frame(354).a.state, 3u);
  EXPECT_EQ(at_frame(674).a.state, 3u);
  EXPECT_EQ(at_frame(675).a.state, 4u);
  EXPECT_EQ(at_frame(675).a.y >> 16, 256);
  EXPECT_EQ(at_frame(999).a.y, at_frame(675).a.y);

  // The sound at x 192; the stage ends in the frame the flyer reaches 250.
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x006B, 0x06AE}));
  EXPECT_EQ(at_frame(458).b.substate, 1u);
  EXPECT_EQ(at_frame(459).b.substate, 2u);
  EXPECT_EQ(at_frame(922).end_status, 0u);
  EXPECT_EQ(at_frame(923).end_status, 1u);
  EXPECT_EQ(at_frame(923).c.state, 2u);
  EXPECT_EQ(at_frame(923).b.substate, 3u);
  EXPECT_EQ(stage_end_frames, std::vector<int>{923});
  EXPECT_EQ(scene_entries(), std::vector<uint32_t>{at::stage_advance});
  EXPECT_EQ(ram16(ram::stage_id), ADVANCED_STAGE);
  EXPECT_EQ(at_frame(999).b.state, 2u) << "the flyer flies on";
}

}  // namespace
