// The stage director's whole sequence on a synthetic stage: the real object
// manager runs it through the type table, beside scripted stand-ins for the
// actors it places and waits on; the camera, palette scripts, sound
// requests, art and plane routines are the game's own. The frames at which
// it enters each state are worked out from the state lengths the director's
// design gives, and the sounds and screen effects are checked at those
// frames.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "director_fixture.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint16_t DIRECTOR_TYPE = 200;
constexpr uint32_t STAND_IN_BASE = 0x3F0000;  // no game routine lives here
constexpr uint32_t stand_in(int type) { return STAND_IN_BASE + 16 * static_cast<uint32_t>(type); }
constexpr uint32_t ART_TABLE = 0x3E0000;
constexpr uint32_t RUNNING = 1;                   // palette opcode of the scripts below
constexpr int PLAYER_Y = 300;

struct Sound {
  int frame;
  int slot;
  uint8_t id;
  bool operator==(const Sound&) const = default;
};
void PrintTo(const Sound& s, std::ostream* os) {
  *os << "{frame " << s.frame << ", slot " << s.slot << ", $" << std::hex << int{s.id} << std::dec << "}";
}

class DirectorIntegrationTest : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    build_image();
    // The game's routines, the scripted actors at their own addresses.
    script_actors();
    install_game();
    build_stage();
  }

  void build_image() {
    RomImage& img = image();
    img.lng(rom::object_type_table + 4 * DIRECTOR_TYPE, at::actor_stage_director);
    for (int t : {81, 99, 5, 3, 49, 15, 1, 51, 18, 28, 52}) img.lng(rom::object_type_table + 4 * t, stand_in(t));
    img.lng(rom::CAMERA_MODE_TABLE, at::cam_mode_none)
        .lng(rom::CAMERA_MODE_TABLE + 4, at::cam_mode_follow)
        .lng(rom::CAMERA_MODE_TABLE + 8, at::cam_mode_none)
        .lng(rom::CAMERA_MODE_TABLE + 12, at::cam_mode_pan);
    img.lng(rom::DMA_KIND_TABLE, at::dma_kind_column)
        .lng(rom::DMA_KIND_TABLE + 4, at::dma_kind_row)
        .lng(rom::DMA_KIND_TABLE + 8, at::dma_kind_stride4)
        .lng(rom::DMA_KIND_TABLE + 12, at::dma_kind_fill);
    img.words(rom::SOUND_SERVICE_TABLE, {0x0008, 0x001C, 0x0030, 0x004C});
    img.bytes(0x0F8000, std::vector<uint8_t>(256, 0));  // every sound id of one priority
    img.words(rom::DIRECTOR_RUMBLE_SOUNDS, {0x0401, 0x0402, 0x0403, 0x0404});
    // Palette scripts of one opcode that steps a counter: the fade steps,
    // waits three frames and ends on its second step; the rebuild script
    // ends on its first.
    img.lng(rom::PALETTE_OPCODE_TABLE + 4 * RUNNING, at::pal_op_cycle);
    img.bytes(rom::DIRECTOR_FADE_SCRIPT, {RUNNING, 3, 2, 0xFF});
    img.bytes(rom::DIRECTOR_REBUILD_SCRIPT, {RUNNING, 0, 1, 0xFF});
    // Backdrop art: two pieces, decoded into the block definitions.
    img.words(rom::BACKDROP_ART_SET, {1}).lng(rom::BACKDROP_ART_SET + 2, ART_TABLE)
        .lng(rom::BACKDROP_ART_SET + 6, 0xFF000000u | ram::stage_block_defs);
    img.words(ART_TABLE, {0x0004, 0x000A})
        .bytes(ART_TABLE + 4, {0x00, 0x03, 0xFF, 0x11, 0x22})
        .bytes(ART_TABLE + 10, {0x00, 0x03, 0xFF, 0x33, 0x44});
    img.bytes(rom::BACKDROP_ROW_PATTERNS, {1, 2, 3, 4, 5, 6, 7, 8});
    std::vector<uint16_t> colours;
    for (uint16_t i = 0; i < 16; ++i) colours.push_back(static_cast<uint16_t>(0x0100 + i));
    for (size_t i = 0; i < colours.size(); ++i) img.word(rom::BACKDROP_PALETTE + 2 * static_cast<uint32_t>(i), colours[i]);
    // The rebuilt scene's maps: a size word, then two literal bytes each.
    img.bytes(rom::DIRECTOR_PLANE_A_MAP, {0x10, 0x00, 0x00, 0x03, 0xFF, 0xAA, 0xBB});
    img.bytes(rom::DIRECTOR_PLANE_B_MAP, {0x10, 0x00, 0x00, 0x03, 0xFF, 0xCC, 0xDD});
  }

  // The actors around the director, each a stand-in of the object type it
  // plays, run by the manager like any handler (A1 = its slot).
  void script_actors() {
    auto self = [] { return static_cast<int>((tr_a(1) & 0xFFFF) - 0xC000) / 128; };
    auto runs = [self] {  // counts its runs in its timer; hidden, so nothing is drawn
      int n = self();
      slot_put(n, obj::hidden, 1);
      slot_put(n, obj::timer, slot_get(n, obj::timer) + 1);
      return static_cast<int>(slot_get(n, obj::timer));
    };
    auto release_director = [] { slot_put(DIRECTOR, obj::substate, slot_get(DIRECTOR, obj::substate) + 1); };
    // 81: hands the play back after its 10th run.
    stub(stand_in(81), [=] {
      if (runs() == 10) {
        release_director();
        slot_put(self(), obj::type, 0);
      }
    });
    stub(stand_in(99), [=] { slot_put(self(), obj::type, 0); });
    // 5: releases the descent on its 20th run.
    stub(stand_in(5), [=] {
      if (runs() == 20) {
        release_director();
        slot_put(self(), obj::type, 0);
      }
    });
    // 3: the riser comes up 4 pixels a frame, 32 pixels below its centre.
    stub(stand_in(3), [=] {
      int n = self();
      runs();
      slot_put(n, obj::box_h, 32);
      slot_put(n, obj::y, static_cast<uint32_t>(slot_y(n) - 4) << 16);
    });
    // 49: once the director waits in state 3, sends it on after 30 frames.
    stub(stand_in(49), [=] {
      int n = self();
      slot_put(n, obj::hidden, 1);
      if (slot_get(DIRECTOR, obj::state) != 3) return;
      slot_put(n, obj::timer, slot_get(n, obj::timer) + 1);
      if (slot_get(n, obj::timer) == 30) {
        slot_put(DIRECTOR, obj::state, 4);
        slot_put(DIRECTOR, obj::substate, 0);
      }
    });
    for (int t : {15, 1, 51}) stub(stand_in(t), [=] { runs(); });
    // 18: reaches its state 4 on its 12th run.
    stub(stand_in(18), [=] {
      if (runs() == 12) slot_put(self(), obj::state, 4);
    });
    // 28: frees its slot on its 8th run.
    stub(stand_in(28), [=] {
      if (runs() == 8) slot_put(self(), obj::type, 0);
    });
    // 52: 40 frames after the player is taken over, moves the director to
    // the blackout.
    stub(stand_in(52), [=] {
      int n = self();
      slot_put(n, obj::hidden, 1);
      if (ram16(ram::player_state) != 30) return;
      slot_put(n, obj::timer, slot_get(n, obj::timer) + 1);
      if (slot_get(n, obj::timer) == 40) slot_put(DIRECTOR, obj::state, 11);
    });
  }

  void build_stage() {
    ram_w16(ram::scroll_geometry, 9);  // no plane streaming, the camera moves
    ram_w16(ram::scroll_geometry_applied, 9);
    ram_w32(ram::camera_x, 1000u << 16);
    ram_w32(ram::camera_y, 255u << 16);
    ram_w16(ram::camera_limits, 0);
    ram_w16(ram::camera_limits + 2, 4000);
    ram_w16(ram::camera_limits + 4, 255);
    ram_w16(ram::camera_limits + 6, 255);
    ram_w16(ram::mode_step, 7);
    ram_w16(ram::mode_substate, 2);
    ram_w16(ram::stage_id, 2);
    SlotBuilder(0).state(4).pos(1100, PLAYER_Y);
    SlotBuilder(DIRECTOR).type(DIRECTOR_TYPE).flags(0x02);
  }

  // One frame: the objects, the camera, then what the vertical blank does
  // with palette scripts, DMA and sound slots.
  void frame(int f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    call(at::obj_run_all);
    call(at::cam_run_mode);
    call(at::cam_integrate);
    call(at::pal_run_scripts);
    call(at::dma_flush_queue);
    for (int s = 0; s < 4; ++s) {
      uint8_t id = ram8(ram::sound_slots + static_cast<uint32_t>(s));
      if (id) sounds.push_back({f, s, id});
      ram_w8(ram::sound_slots + static_cast<uint32_t>(s), 0);
    }
  }

  std::vector<Sound> sounds;
};

TEST_F(DirectorIntegrationTest, RunsFromApproachToBlackoutAndRestartsTheStageSequence) {
  std::vector<std::pair<uint32_t, uint32_t>> seen;  // state, substate after each frame
  std::vector<int> camera_x, camera_y;
  std::map<std::string, std::vector<uint16_t>> snap;
  int restart = -1;
  for (int f = 0; f < 3000 && restart < 0; ++f) {
    // The scripted player: walks right 4 pixels a frame while the director
    // waits for the camera to near the end of the area (state 1 substate
    // 2); turns to its state 27 twenty frames into the director's state 6.
    if (!seen.empty() && seen.back() == std::make_pair(1u, 2u))
      slot_put(0, obj::x, static_cast<uint32_t>(slot_x(0) + 4) << 16);
    if (seen.size() > 20 && seen[seen.size() - 20].first == 6 && seen[seen.size() - 21].first == 5)
      ram_w16(ram::player_state, 27);
    frame(f);
    if (HasFailure()) {
      ADD_FAILURE() << "stopped in frame " << f << ", director state " << state() << "/" << substate();
      break;
    }
    seen.push_back({state(), substate()});
    camera_x.push_back(static_cast<int16_t>(ram16(ram::camera_x)));
    camera_y.push_back(static_cast<int16_t>(ram16(ram::camera_y)));
    if (state() == 5 && substate() == 0 && !snap.count("white")) {
      std::vector<uint16_t> target;
      for (uint32_t i = 0; i < 128; ++i) target.push_back(ram16(ram::palette_target + 2 * i));
      snap["white"] = target;
    }
    if (ram16(ram::mode_step) == 0) restart = f;
  }
  ASSERT_GE(restart, 0) << "the stage sequence never restarted; last state " << seen.back().first;

  // The frame in which a state (and substate) was first written.
  auto entry = [&](uint32_t s, int sub = -1) {
    for (size_t f = 0; f < seen.size(); ++f)
      if (seen[f].first == s && (sub < 0 || seen[f].second == static_cast<uint32_t>(sub))) return static_cast<int>(f);
    return -1;
  };

  // State 0: a 152-pixel pan at one pixel a frame arrives in frame 152;
  // the director sees it in the next frame.
  const int e1 = 153;
  // State 1: the type-81 actor runs first in frame e1, after the director,
  // and releases it in its 10th run; from the next frame two art pieces
  // (one a frame), 16 rows (one a frame), then the follow camera's frame.
  const int art = e1 + 9;
  const int sub2 = art + 1 + 2 + 16;
  // Substate 2 ends in the first frame whose camera x is within 128 of
  // the limit 1727; the pan to 1727 then takes a frame per pixel left.
  const int sub3 = entry(1, 3);
  ASSERT_GT(sub3, sub2);
  const int near = sub3;
  EXPECT_GE(camera_x[static_cast<size_t>(near - 1)] + 128, 1727) << "the camera test of frame " << near;
  EXPECT_LT(camera_x[static_cast<size_t>(near - 2)] + 128, 1727) << "and not earlier";
  const int e2 = near + (1727 - camera_x[static_cast<size_t>(near - 1)]) + 1;
  // State 2: the type-5 actor runs from the next frame and releases on its
  // 20th run, before the director; the riser rises 4 a frame from 704 and
  // reaches the player (y 300) when its y is 336 or less: 92 runs.
  const int riser = e2 + 20;
  const int reached = riser + 92;
  // The pan down to y 511 from where the camera stood before that frame.
  const int dy = 511 - camera_y[static_cast<size_t>(reached - 1)];
  const int dx = std::abs(1727 - camera_x[static_cast<size_t>(reached - 1)]);
  const int e3 = reached + std::max(dx, dy) + 1;
  // State 3: the type-49 actor counts 30 frames from e3 (running after the
  // director), state 4 is written in its 30th.
  const int e4 = e3 + 29;
  // State 4: the fade steps in its first frame, waits 3 and ends on the
  // 5th; the director sees it ended in the 6th.
  const int e5 = e4 + 6;
  const int e6 = e5 + 12;
  const int e7 = e6 + 20;
  // State 7: 96 frames, 1, the type-18 object's 12 runs, 64, 1, and the
  // type-28 object's 8 runs; then state 8 for a frame.
  const int e8 = e7 + 96 + 1 + 12 + 64 + 1 + 8;
  const int e9 = e8 + 1;
  // State 9: the type-52 object starts 1248 ahead, the camera gains 8 a
  // frame: the gap is 228 after 128 frames.
  const int e10 = e9 + 128;
  const int e11 = e10 + 39;
  const int e12 = e11 + 1;
  const int restart_frame = e12 + 5;

  struct Step {
    const char* what;
    int got, want;
  } steps[] = {
      {"state 1", entry(1), e1},        {"art", entry(1, 1), art},     {"substate 2", entry(1, 2), sub2},
      {"state 2", entry(2), e2},        {"riser", entry(2, 2), riser}, {"state 3", entry(3), e3},
      {"state 4", entry(4), e4},        {"state 5", entry(5), e5},     {"state 6", entry(6), e6},
      {"state 7", entry(7), e7},        {"state 8", entry(8), e8},     {"state 9", entry(9), e9},
      {"state 10", entry(10), e10},     {"state 11", entry(11), e11},  {"state 12", entry(12), e12},
      {"restart", restart, restart_frame},
  };
  for (const Step& s : steps) EXPECT_EQ(s.got, s.want) << s.what;
  // State 7's steps between.
  EXPECT_EQ(entry(7, 1), e7 + 96);
  EXPECT_EQ(entry(7, 3), e7 + 96 + 1 + 12);
  EXPECT_EQ(entry(7, 5), e7 + 96 + 1 + 12 + 64 + 1);

  // Sounds in the slot of their service, in the frame they were asked for.
  std::vector<Sound> want = {{near, 3, 0xE0}, {e2, 3, 0xA5}};
  for (int f = e4 + 1; f <= e5; ++f)
    if (f % 16 == 0) want.push_back({f, 2, static_cast<uint8_t>(1 + ((f & 0x30) >> 4))});
  want.push_back({e5 + 1, 3, 0xE0});
  want.push_back({e7, 3, 0xA3});
  want.push_back({e9, 3, 0xE3});
  want.push_back({e12, 3, 0xE0});
  EXPECT_EQ(sounds, want);

  // What the director left: the white target during the rebuild, the
  // screen-based camera and the scene it built, the player in flight, the
  // black target, stage 3 and the sequence at its first step.
  ASSERT_TRUE(snap.count("white"));
  for (uint16_t c : snap["white"]) ASSERT_EQ(c, 0x0EEEu);
  for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(ram16(ram::palette_target + 2 * i), 0u) << i;
  for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(ram16(ram::palette_buffer + 0x40 + 2 * i), 0x0100u + i);
  EXPECT_EQ(ram8(ram::stage_block_defs), 0x11u);
  EXPECT_EQ(ram8(ram::stage_block_defs + 0x200), 0x33u) << "the second piece 512 bytes on";
  EXPECT_EQ(ram8(ram::work_buffer), 0xCCu) << "the plane B map was decoded last";
  EXPECT_EQ(ram16(ram::player_state), 30u);
  EXPECT_EQ(ram32(ram::player_x_vel), 0x00100000u);
  EXPECT_EQ(slot_get(6, obj::type), 15u);
  EXPECT_EQ(slot_get(6, obj::x_vel) >> 16, 0xFFF8u);
  EXPECT_EQ(slot_get(7, obj::type), 0u) << "the solid object went with the player's state 27";
  EXPECT_EQ(slot_get(5, obj::type), 52u);
  EXPECT_EQ(ram16(ram::stage_id), 3u);
  EXPECT_EQ(ram16(ram::mode_substate), 0u);
  EXPECT_EQ(ram32(ram::surface_level), 0u);
  EXPECT_EQ(ram16(ram::raster_mode), 0u);
  EXPECT_EQ(state(), 12u);
  EXPECT_EQ(slot_get(DIRECTOR, obj::type), DIRECTOR_TYPE) << "the director is never freed";
}

}  // namespace VXM_TEST_FILE
}  // namespace
