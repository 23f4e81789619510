// The contest set piece from the stage's type-212 object in slot 4 to its
// seventeenth state, run by the real object manager and slot clears on a
// synthetic stage with a scripted player: the player waits near the rival
// and presses a button, the rival jumps and lands, the scene rises, the gate
// opens, the player goes left and steps onto the contest spot, the camera
// turns to the contest view, the scene moves left, the count-in runs, the
// rival's hits are taken one every eight frames, and the rival's defeat
// plays out. The step groups, the catch test, the position handlers, the
// strike steps and the cartridge code called by address are recording
// stand-ins. The frames are worked out from the states' rules; one frame of
// the rise is rendered by the VDP model.
#define STB_IMAGE_WRITE_IMPLEMENTATION

#include <algorithm>
#include <map>
#include <string>

#include "tests/support/shot_dir.h"
#include "game/objects/tests/objects_fixture.h"
#include "game/testing/vdp_frame.h"
#include "runtime/hardware/vdp.h"
#include "setpiece_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace setpiece_test;

constexpr int32_t CAMERA_X = 7800, CAMERA_Y = 200;
constexpr int PRESS = 10, GO_LEFT = 510, ON_SPOT = 520, CAMERA_DOWN = 600, SHOT = 200;
constexpr uint16_t FRAME_HIDDEN = 0, FRAME_WRAP = 10;
constexpr uint16_t TILE_RIVAL = 16, TILE_GATE = 24, TILE_MARK = 28;
constexpr uint16_t PALETTE[16] = {0x0200, 0x0EEE, 0x00E0, 0x0A40, 0x0422, 0x00EE, 0x0E0E, 0x0EE0,
                                  0x000E, 0x0E00, 0x0088, 0x0808, 0x0880, 0x0444, 0x0AAA, 0x0ECA};
constexpr uint8_t RIVAL_INK = 6, GATE_INK = 12, MARK_INK = 9;

class SetpieceIntegrationTest : public SetpieceWorld<ObjectsTest> {
 protected:
  void SetUp() override {
    prepare(SVC_SOUND);
    // The rival's strike steps stand in for the exchange: one hit every
    // eight frames of the contest.
    on_first_rival_step = [] {
      if (slot_get(SETPIECE, obj::state) == 15 && (ram16(ram::frame_counter) & 7) == 0 &&
          ram16(w::rival_hits_left) != 0)
        ram_w16(w::rival_hits_left, ram16(w::rival_hits_left) - 1);
    };
    image().lng(rom::object_type_table + 4 * SETPIECE_TYPE, at::setpiece_main);
    handler_stub(PART_TYPE);
    handler_stub(GATE_TYPE);
    handler_stub(99);
    // The members' frames and every frame not drawn here stand above the screen.
    for (int g = 0; g < 6; ++g)
      for (int m = 0; m < 5; ++m) image().word(GROUP_FRAMES[g] + 2u * static_cast<uint32_t>(m), FRAME_HIDDEN);
    image().words(rom::SETPIECE_WRAP_PART_ANIM, {0, FRAME_WRAP});
    std::vector<std::vector<Piece>> frames(700, std::vector<Piece>{{0, -400, 0x00, 1}});
    frames[385] = {{-8, -32, 0x07, TILE_RIVAL}};
    frames[386] = {{-8, -40, 0x07, TILE_RIVAL}};
    frames[569] = {{-4, -96, 0x03, TILE_GATE}, {-4, -64, 0x03, TILE_GATE}, {-4, -32, 0x03, TILE_GATE}};
    frames[694] = frames[695] = {{-4, -4, 0x00, TILE_MARK}};
    mapping_frames(frames);
    install();

    for (int i = 0; i < 16; ++i) ram_w16(ram::palette_buffer + 2 * i, PALETTE[i]);
    SlotBuilder(GATE).type(SETPIECE_TYPE);
    ram_w32(ram::player_x, 7900u << 16);
    ram_w32(ram::player_y, 128u << 16);
    ram_w32(ram::camera_x, static_cast<uint32_t>(CAMERA_X) << 16);
    ram_w32(ram::camera_y, static_cast<uint32_t>(CAMERA_Y) << 16);
  }

  // One frame: the scripted player (a button press, a step left, the
  // contest spot), the camera dropping to the top before the contest view,
  // then the object pass.
  void frame(int f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    ram_w8(ram::pad_pressed, f == PRESS ? 0x40 : 0);
    if (f == GO_LEFT) ram_w16(ram::player_x, 4600);
    if (f == ON_SPOT) ram_w16(ram::player_x, 4216);
    if (f == CAMERA_DOWN) ram_w16(ram::camera_y, 0);
    ram_w16(ram::screen_origin, static_cast<uint16_t>(ram16(ram::camera_x) - 128));
    ram_w16(ram::screen_origin + 4, static_cast<uint16_t>(ram16(ram::camera_y) - 128));
    const size_t before = services().sounds.size();
    call(at::obj_run_all);
    for (size_t i = before; i < services().sounds.size(); ++i) sounds_at[services().sounds[i]].push_back(f);
  }

  vdp_frame::Picture render(const std::string& name) {
    VdpState v{};
    vdp_frame::start(&v, {0x8004, 0x8174, 0x8230, 0x8407, 0x856C, 0x8700, 0x8B00, 0x8C81, 0x8D3F, 0x8F02, 0x9001});
    for (uint32_t t = 0; t < 8; ++t) vdp_frame::outlined_tile(&v, TILE_RIVAL + t, RIVAL_INK, 1);
    for (uint32_t t = 0; t < 4; ++t) vdp_frame::outlined_tile(&v, TILE_GATE + t, GATE_INK, 13);
    vdp_frame::outlined_tile(&v, TILE_MARK, MARK_INK, 0);
    // The player's two entries link on to entry 2, which the HUD fills in the
    // game; here it stands above the screen and links on to the objects' first.
    ram_w16(ram::sprite_table_buffer + 16, 0);
    ram_w16(ram::sprite_table_buffer + 18, 10);
    vdp_frame::upload_sprites_and_palette(&v, ram16);
    vdp_frame::Picture p = vdp_frame::draw(&v);
    EXPECT_TRUE(vdp_frame::write_png(vxm_test::shot_dir() + "/" + name, p));
    return p;
  }

  std::map<uint16_t, std::vector<int>> sounds_at;
};

TEST_F(SetpieceIntegrationTest, FromTheStageObjectToTheRivalsDefeatFrameByFrame) {
  // The last frame of each state, from the states' counts and the script.
  const std::vector<std::pair<uint32_t, int>> entered = {
      {1, 1},     {2, PRESS},  {3, 54},     {4, 102},    {5, 374},    {6, 502},
      {7, GO_LEFT}, {8, ON_SPOT}, {9, 616}, {10, 617},   {11, 697},   {12, 698},
      {13, 699},  {14, 827},   {15, 891},   {16, 952},   {17, 1000},
  };
  std::map<uint32_t, int> first;
  vdp_frame::Picture picture;
  for (int f = 1; f <= 1001; ++f) {
    frame(f);
    const uint32_t s = slot_get(SETPIECE, obj::type) == SETPIECE_TYPE ? slot_get(SETPIECE, obj::state) : 0;
    if (!first.count(s)) first[s] = f;
    if (f == 1) {
      EXPECT_EQ(slot_get(GATE, obj::type), GATE_TYPE) << "slot 4 holds the gate";
      EXPECT_EQ(substate(), 48u);
    }
    if (f == 54) {
      EXPECT_EQ(slot_x(RIVAL), 8104) << "landed";
    }
    if (f == SHOT) {
      EXPECT_EQ(slot_x(RIVAL), 8104);
      EXPECT_EQ(slot_y(RIVAL), 16 + 384 - (SHOT - 104)) << "placed from the plane B of the frame before";
      EXPECT_EQ(static_cast<int16_t>(ram16(ram::plane_b_x)), 8096 - CAMERA_X);
      picture = render("setpiece_scene_rising.png");
    }
    if (f == 374) {
      EXPECT_EQ(slot_get(SETPIECE, setpiece::scene_y), 0xFF90u);
    }
    if (f == 502) {
      EXPECT_EQ(slot_get(TYPE99_SLOT, obj::type), 99u);
      EXPECT_EQ(slot_get(GATE, obj::state), 2u) << "the gate rises";
      EXPECT_EQ(ram16(w::command_source), 1u);
    }
    if (f == GO_LEFT) {
      EXPECT_EQ(slot_get(GATE, obj::frame), 695u) << "the contest spot's marker";
    }
    if (f == ON_SPOT) {
      EXPECT_EQ(ram16(ram::player_state), 30u);
      EXPECT_EQ(slot_get(GATE, obj::type), 0u);
      EXPECT_EQ(ram16(w::rival_hits_left), 8u);
    }
    if (f == 616) {
      EXPECT_EQ(ram16(ram::camera_limits), 0xEFF0u);
    }
    if (f == 697) {
      EXPECT_EQ(ram16(ram::camera_y), 48u) << "risen to 48 and held";
      EXPECT_EQ(ram16(w::frozen_camera_y), 48u);
      EXPECT_EQ(ram16(ram::camera_x), static_cast<uint16_t>(CAMERA_X & 0x0FFF));
      EXPECT_EQ(slot_x(RIVAL), 8 + 416);
    }
    if (f == 827) {
      EXPECT_EQ(slot_get(SETPIECE, setpiece::scene_x), 296u) << "120 frames of the scene moving left";
      EXPECT_EQ(slot_x(RIVAL), 304);
      EXPECT_EQ(slot_get(GATE, obj::frame), 0x2B6u);
      EXPECT_EQ(slot_x(GATE), 160);
    }
    if (f == 891) {
      EXPECT_EQ(slot_get(GATE, obj::type), 0u);
      EXPECT_EQ(ram16(w::command_source), 3u);
    }
    if (f == 952) {
      EXPECT_EQ(ram16(ram::attack_hit_stop), 32u);
    }
  }
  for (const auto& [s, f] : entered) EXPECT_EQ(first[s], f) << "state " << s;
  EXPECT_EQ(calls_to(STATE_CODE[17]), 1) << "the end sequence starts";
  EXPECT_EQ(emitters.size(), 48u) << "one effect a frame of the defeat";

  std::vector<int> count_in, defeat;
  for (int f = 828; f <= 891; ++f)
    if (f % 16 == 0) count_in.push_back(f);
  for (int f = 953; f <= 1000; ++f)
    if (f % 4 == 0) defeat.push_back(f);
  EXPECT_EQ(sounds_at[0x0084], std::vector<int>{102});
  EXPECT_EQ(sounds_at[0x0275], (std::vector<int>{486, 812}));
  EXPECT_EQ(sounds_at[0x0436], std::vector<int>{502});
  EXPECT_EQ(sounds_at[0x0053], std::vector<int>{617});
  EXPECT_EQ(sounds_at[0x0282], count_in);
  EXPECT_EQ(sounds_at[0x0022], defeat);

  // The rival in its jump frame at the right, the gate at the left, both
  // drawn on the rising scene's frame.
  ASSERT_EQ(picture.width, 320);
  EXPECT_EQ(picture.at(8104 - CAMERA_X + 2, 304 - CAMERA_Y - 18), vdp_frame::argb(PALETTE[RIVAL_INK]));
  EXPECT_EQ(picture.at(7880 - CAMERA_X, 448 - CAMERA_Y - 50), vdp_frame::argb(PALETTE[GATE_INK]));
}

}  // namespace VXM_TEST_FILE
}  // namespace
