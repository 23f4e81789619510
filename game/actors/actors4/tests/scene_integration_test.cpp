// The two scenes through the real object manager, from their controller's
// first frame to their end. The fly-in scene: the parts run from the controller's turn,
// the manager moves and animates them afterwards in the same frame, and the
// cues pass between the parts in slot order. The frames below are worked
// out from the scene's rules: the flyer waits 129 frames, launches at
// (0, 144) with (2.0, -2.0), brakes by $300 to a cruise of $2000 while its
// rise dies by $580 a frame, and cues the figure at x 136, sounds at 192
// and cues the stage ender at 250; the figure waits 129 frames and sinks.
#include <vector>

#include "tests/support/shot_dir.h"
#include "game/objects/tests/objects_fixture.h"
#include "scene_fixture.h"
#ifdef VXM_TEST_SHOTS
#include <algorithm>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "game/testing/vdp_frame.h"
#endif

namespace {
namespace VXM_TEST_FILE {

constexpr int CONTROLLER = 2;
constexpr uint16_t CONTROLLER_TYPE = 290;
constexpr uint16_t EXHAUST_TYPE = 374;
constexpr int A = scene::FLYIN_A, B = scene::FLYIN_B, C = scene::FLYIN_C;

// The flyer's sequence: script 1 for 10 frames, script 2 for 6, again.
constexpr uint32_t FLYER_SCRIPT_1 = 0x034000;
constexpr uint32_t FLYER_SCRIPT_2 = 0x034010;

// A scene in the object manager's hands: its controller in slot 2, the
// parts' type and the other types the scene makes with recording handlers,
// and every animation script it plays showing one frame and ending, so the
// frame number tells which script ran (1, 2, ... in the order given).
class SceneRunTest : public SceneWorld<ObjectsTest> {
 protected:
  void begin(uint32_t controller, std::initializer_list<uint16_t> other_types,
             std::initializer_list<uint32_t> scripts) {
    ObjectsTest::SetUp();
    scene_world();
    rom_w32(rom::object_type_table + 4 * CONTROLLER_TYPE, controller);
    handler_stub(1);
    for (uint16_t type : other_types) handler_stub(type);
    uint16_t frame = 1;
    for (uint32_t script : scripts) image().words(script, {0, frame++});
    mapping_frames(std::vector<std::vector<Piece>>(frame, {{0, 0, 0x00, 1}}));
  }
  void finish(unsigned service_groups) {
    stand_in_services(service_groups);
    install();
    // The camera at (0, 0): the screen origin lies 128 pixels before it.
    ram_w16(ram::screen_origin, static_cast<uint16_t>(-128));
    ram_w16(ram::screen_origin + 4, static_cast<uint16_t>(-128));
    SlotBuilder(CONTROLLER).type(CONTROLLER_TYPE);
  }
};

class FlyinIntegrationTest : public SceneRunTest {
 protected:
  void SetUp() override {
    begin(at::actor_flyin_scene, {EXHAUST_TYPE},
          {rom::FLYIN_A_REST_ANIMATION, rom::FLYIN_A_CUED_ANIMATION, FLYER_SCRIPT_1, FLYER_SCRIPT_2});
    routines({{at::obj_spawn_debris, obj_spawn_debris},
              {at::obj_place_debris, obj_place_debris},
              {at::obj_debris_return, obj_debris_return},
              {at::obj_find_free_slot_down, obj_find_free_slot_down}});
    image()
        .word(rom::FLYER_ANIM_SEQUENCE, 9).lng(rom::FLYER_ANIM_SEQUENCE + 2, FLYER_SCRIPT_1)
        .word(rom::FLYER_ANIM_SEQUENCE + 6, 5).lng(rom::FLYER_ANIM_SEQUENCE + 8, FLYER_SCRIPT_2)
        .word(rom::FLYER_ANIM_SEQUENCE + 12, 0xFFFF).lng(rom::FLYER_ANIM_SEQUENCE + 14, rom::FLYER_ANIM_SEQUENCE);
    finish(SVC_SOUND | SVC_RANDOM);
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

#ifdef VXM_TEST_SHOTS
// One frame of the flight on the VDP model (320 x 224, widescreen off): the
// flyer rising to the right with its exhaust behind it, the figure standing
// (the stage ender, which never moves from the (0, 0) of its fresh slot,
// shows its frame 0 in the corner).
TEST_F(FlyinIntegrationTest, AFrameOfTheFlightOnScreen) {
  constexpr uint16_t TILE_EXHAUST = 1, TILE_FIGURE = 2, TILE_FLYER = 10;
  constexpr uint8_t EXHAUST_INK = 7, FIGURE_INK = 6, FLYER_INK = 5;
  constexpr uint16_t PALETTE[16] = {0x0200, 0x0EEE, 0x00E0, 0x0A40, 0x0422, 0x00EE, 0x0E0E, 0x0EE0,
                                    0x000E, 0x0E00, 0x0088, 0x0808, 0x0880, 0x0444, 0x0AAA, 0x0ECA};
  mapping_frames({{{-4, -4, 0x00, TILE_EXHAUST}},
                  {{-8, -32, 0x07, TILE_FIGURE}},
                  {{-8, -32, 0x07, TILE_FIGURE}},
                  {{-12, -8, 0x09, TILE_FLYER}},
                  {{-12, -8, 0x09, TILE_FLYER}}});
  for (int f = 0; f <= 200; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    call(at::obj_run_all);
  }
  ASSERT_EQ(slot_x(B), 112);
  ASSERT_EQ(slot_y(B), 55);

  VdpState v{};
  vdp_frame::start(&v, {0x8004, 0x8174, 0x8230, 0x8407, 0x856C, 0x8700, 0x8B00, 0x8C81, 0x8D3F, 0x8F02, 0x9001});
  vdp_frame::outlined_tile(&v, TILE_EXHAUST, EXHAUST_INK, 0);
  for (uint32_t t = 0; t < 8; ++t) vdp_frame::outlined_tile(&v, TILE_FIGURE + t, FIGURE_INK, 1);
  for (uint32_t t = 0; t < 6; ++t) vdp_frame::outlined_tile(&v, TILE_FLYER + t, FLYER_INK, 1);
  // The sprite table as the vertical blank sends it; the player's entry 2
  // (the player is not run here) stands off screen and links on to the
  // first group's entry 10.
  vdp_frame::upload_sprites_without_player(&v, [](uint32_t a) { return ram16(a); });
  vdp_frame::address(&v, 0xC000, 0);
  for (uint32_t i = 0; i < 16; ++i) vdp_write_data(&v, PALETTE[i]);
  const vdp_frame::Picture picture = vdp_frame::draw(&v);
  EXPECT_TRUE(vdp_frame::write_png(vxm_test::shot_dir() + "/flyin_scene_flight.png", picture));

  EXPECT_EQ(picture.at(112, 58), vdp_frame::argb(PALETTE[FLYER_INK]));
  EXPECT_EQ(picture.at(100, 58), vdp_frame::argb(PALETTE[1])) << "the flyer's outline";
  EXPECT_EQ(picture.at(157, 170), vdp_frame::argb(PALETTE[FIGURE_INK]));
  EXPECT_EQ(picture.at(10, 10), vdp_frame::argb(PALETTE[0])) << "background";
  // The newest exhaust piece, from this frame, 32 left of and 24 below
  // where the flyer stood before the manager moved it.
  const int ex = 112 - 32 - 1, ey = 55 + 24 + 1;
  EXPECT_EQ(picture.at(ex, ey), vdp_frame::argb(PALETTE[EXHAUST_INK]));
}
#endif

// The meeting scene: B comes down 0.5 a frame from -96 and cues A at y 80
// (frame 353) and at its landing at 160 (frame 513); they walk toward each
// other, meet, and A holds 321 frames; the carrier walks the player 129
// frames; B reappears 65 frames later and leaves left, and once it is back
// at x 80 the clock starts the fade; 30 frames later the palette record is
// idle again (the test plays the palette runner) and the scene closes.
class MeetingIntegrationTest : public SceneRunTest {
 protected:
  static constexpr uint16_t NEXT_TYPE = 373;
  static constexpr int FADE_FRAMES = 30;

  void SetUp() override {
    begin(at::actor_meeting_scene, {NEXT_TYPE},
          {rom::MEET_B_DESCEND_ANIMATION, rom::MEET_A_SWAY_ANIMATION, rom::MEET_A_RUN_ANIMATION,
           rom::MEET_A_CUED_ANIMATION, rom::MEET_B_LAND_ANIMATION, rom::MEET_B_RUN_ANIMATION,
           rom::MEET_A_MEET_ANIMATION, rom::MEET_A_TURN_ANIMATION, rom::MEET_A_REST_ANIMATION});
    finish(SVC_SOUND);
  }
};

struct MeetSeen {
  uint16_t state[4];
  int32_t x[4];
  uint8_t b_hidden, player_hidden;
  int16_t player_x, player_y;
};

TEST_F(MeetingIntegrationTest, TheSceneRunsToItsClose) {
  std::vector<MeetSeen> frames;
  int busy_since = -1, closed_at = -1, next_ran_at = -1;
  for (int f = 0; f < 1400 && next_ran_at < 0; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    if (busy_since >= 0 && f == busy_since + FADE_FRAMES) ram_w16(ram::palette_scripts, 0);
    const size_t calls_before = calls().size();
    call(at::obj_run_all);
    if (busy_since < 0 && ram16(ram::palette_scripts) != 0) busy_since = f;
    if (closed_at < 0 && slot_get(CONTROLLER, obj::type) == NEXT_TYPE) closed_at = f;
    for (size_t k = calls_before; k < calls().size(); ++k)
      if (calls()[k].address == handler(NEXT_TYPE)) next_ran_at = f;
    MeetSeen s{};
    for (int k = 0; k < 4; ++k) {
      s.state[k] = static_cast<uint16_t>(slot_get(3 + k, obj::state));
      s.x[k] = slot_get_signed(3 + k, obj::x);
    }
    s.b_hidden = static_cast<uint8_t>(slot_get(B, obj::hidden));
    s.player_hidden = ram8(ram::player_hidden);
    s.player_x = static_cast<int16_t>(ram16(ram::player_x));
    s.player_y = static_cast<int16_t>(ram16(ram::player_y));
    frames.push_back(s);
  }
  ASSERT_EQ(busy_since, 1210) << "B back at x 80";
  ASSERT_EQ(closed_at, 1240);
  EXPECT_EQ(next_ran_at, 1241);

  // Each part's state changes in the frame worked out for it.
  struct Change {
    int frame, part, state;
  } changes[] = {
      {1, 0, 1}, {1, 1, 1}, {1, 2, 1}, {1, 3, 1},
      {353, 1, 2}, {354, 0, 2}, {419, 0, 3}, {513, 1, 3}, {513, 2, 2}, {514, 0, 4}, {574, 1, 4},
      {579, 0, 5}, {617, 0, 6}, {617, 1, 5}, {938, 2, 3}, {1067, 2, 4}, {1068, 0, 7}, {1068, 1, 6},
      {1133, 1, 7}, {1133, 3, 2}, {1134, 0, 8}, {1210, 3, 3},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(testing::Message() << "frame " << c.frame << " part " << c.part);
    EXPECT_EQ(frames[static_cast<size_t>(c.frame - 1)].state[c.part], c.state - 1);
    EXPECT_EQ(frames[static_cast<size_t>(c.frame)].state[c.part], c.state);
  }
  // Positions after the manager's moves.
  struct Where {
    int frame;
    int32_t a_x, b_x, c_x;
  } places[] = {
      {300, 0x00F34000, 0x00500000, 0x00500000},
      {560, 0x00F31800, 0x005FC000, 0x00500000},
      {600, 0x00D0B800, 0x00886000, 0x00500000},
      {700, 0x00B4B800, 0x00A46000, 0x00500000},
      {1000, 0x00B4B800, 0x00A46000, 0x0038C000},
      {1200, 0x00B4B800, 0x005F4000, static_cast<int32_t>(0xFFD4C000)},
  };
  for (const Where& w : places) {
    SCOPED_TRACE(w.frame);
    const MeetSeen& s = frames[static_cast<size_t>(w.frame)];
    EXPECT_EQ(s.x[0], w.a_x);
    EXPECT_EQ(s.x[1], w.b_x);
    EXPECT_EQ(s.x[2], w.c_x);
  }
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0060, 0x005F}));
  // B vanishes at the meeting and shows again when it leaves.
  EXPECT_EQ(frames[616].b_hidden, 0u);
  EXPECT_EQ(frames[617].b_hidden, 1u);
  EXPECT_EQ(frames[1132].b_hidden, 1u);
  EXPECT_EQ(frames[1133].b_hidden, 0u);
  // The player stays hidden until B lands, and stands where the carrier
  // stood before the manager moved it.
  EXPECT_EQ(frames[512].player_hidden, 1u);
  EXPECT_EQ(frames[513].player_hidden, 0u);
  for (int f = 2; f < closed_at; ++f) {
    ASSERT_EQ(frames[static_cast<size_t>(f)].player_x, frames[static_cast<size_t>(f - 1)].x[2] >> 16) << f;
    ASSERT_EQ(frames[static_cast<size_t>(f)].player_y, 160) << f;
  }
  // The close: palette scripts, plane fill, strips; the parts' slots
  // cleared and slot 2 handed to the next screen's object.
  EXPECT_EQ(scene_entries(), (std::vector<uint32_t>{at::pal_start_script, at::pal_start_script,
                                                    at::gfx_fill_plane_a_top, at::actor_draw_priority_strips}));
  for (int n = 3; n <= 6; ++n) EXPECT_EQ(slot_get(n, obj::type), 0u) << n;
  EXPECT_EQ(ram16(ram::scroll_mode), 6u);
  EXPECT_EQ(ram16(ram::plane_b_y), 256u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
