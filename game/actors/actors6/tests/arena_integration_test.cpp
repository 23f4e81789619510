// A stage with a surface line: its set-up creates the surface row group,
// a fixed-destination exit stands ahead of a scripted player, and the real
// object manager runs them frame by frame (the exit through the real stage
// exit trigger). The row is checked against the placement's rule every
// frame, the exit against the frame the player's box first reaches it; one
// frame is rendered by the VDP model.
#define STB_IMAGE_WRITE_IMPLEMENTATION

#include <map>
#include <string>

#include "tests/support/shot_dir.h"
#include "arena_fixture.h"
#include "game/objects/tests/objects_fixture.h"
#include "game/testing/vdp_frame.h"
#include "runtime/hardware/vdp.h"

namespace {
namespace VXM_TEST_FILE {

constexpr int EXIT = 8, ROW_FIRST = 42;
constexpr uint16_t EXIT_TYPE = 150, ROW_LEAD_TYPE = 122, ROW_TYPE = 123;
constexpr int16_t SURFACE = 400, CAMERA_Y = 250, CAMERA_X0 = 20, CAMERA_STEP = 3;
constexpr int16_t PLAYER_X0 = 100, PLAYER_Y = 380, PLAYER_HALF_W = 8, PLAYER_HALF_H = 16, WALK = 2;
constexpr int16_t EXIT_X = 300;
constexpr int16_t EVEN[6] = {0, 48, 96, 144, 192, 240};
constexpr int16_t ODD[6] = {16, 64, 112, 160, 208, 256};
constexpr uint16_t ROW_FRAME = 187, ROW_TILE = 16, PLAYER_TILE = 32;
constexpr int SHOT_FRAME = 10;

// Line 0: colour c a grey-blue ramp; 1 and 2 the row's two halves, 3 the player.
uint16_t colour(uint32_t c) {
  switch (c) {
    case 0: return 0x0200;
    case 1: return 0x00EE;  // yellow
    case 2: return 0x0E0E;  // magenta
    case 3: return 0x00E0;  // green
    default: return static_cast<uint16_t>((c & 7) << 9 | (c & 7) << 5 | (c & 7) << 1);
  }
}
using vdp_frame::argb;

// The object system's manager, drivers and slot clears (ObjectsTest) with
// the arena routines, the slot filling and the real stage exit trigger.
class ArenaIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    for (const DispatchEntry& e : arena_routine_entries()) routines({e});
    routines({{at::obj_init_from_registers, obj_init_from_registers},
              {at::obj_spawn_return, obj_spawn_return},
              {at::actor_stage_exit_trigger, actor_stage_exit_trigger},
              {at::obj_touch_player_box, obj_touch_player_box}});
    RomImage& im = image();
    im.lng(rom::object_type_table + 4 * EXIT_TYPE, at::actor_exit_to_stage_13_02884c)
        .lng(rom::object_type_table + 4 * 240, at::actor_stage_exit_trigger)
        .lng(rom::object_type_table + 4 * ROW_LEAD_TYPE, at::actor_surface_row_place_027726)
        .lng(rom::object_type_table + 4 * ROW_TYPE, at::actor_return_02776e);
    for (int i = 0; i < 6; ++i) {
      im.word(rom::SURFACE_ROW_OFFSETS_EVEN + 2 * i, static_cast<uint16_t>(EVEN[i]));
      im.word(rom::SURFACE_ROW_OFFSETS_ODD + 2 * i, static_cast<uint16_t>(ODD[i]));
    }
    for (uint32_t i = 0; i < 64; ++i) im.word(rom::SURFACE_ROW_COLOURS + 2 * i, 0x0C00 + i);
    // Frame 187: one 16 x 16 piece centred on x, standing on the object's y.
    std::vector<std::vector<Piece>> frames(ROW_FRAME + 1);
    frames[ROW_FRAME] = {{-8, -16, 0x05, ROW_TILE}};
    mapping_frames(frames);
    mapping_frames({{}, {{-8, -16, 0x05, PLAYER_TILE}}}, rom::PLAYER_MAPPING_TABLE, 26);
    // The scripted player walks right while the game lets it move itself.
    stub(at::player_update, [] {
      if (ram16(ram::player_state) != 30) ram_w16(ram::player_x, ram16(ram::player_x) + WALK);
    });
    stand_in_services(SVC_SOUND);
    install();
    SlotBuilder(slot::PLAYER).type(1).state(2).pos(PLAYER_X0, PLAYER_Y).hp(16).box(PLAYER_HALF_W, PLAYER_HALF_H)
        .frame(1);
    SlotBuilder(EXIT).type(EXIT_TYPE).pos(EXIT_X, PLAYER_Y).timer(6);
    for (uint32_t i = 0; i < 64; ++i) ram_w16(ram::palette_buffer + 2 * i, colour(i));
    // The stage set-up: the surface line, then the row at the camera.
    ram_w32(ram::camera_x, uint32_t(CAMERA_X0) << 16);
    ram_w32(ram::camera_y, uint32_t(CAMERA_Y) << 16);
    ram_w32(ram::surface_level, uint32_t(SURFACE) << 16);
    call(at::actor_create_group_d500);
  }

  // One game frame: the counter, the camera (panning right), the player's
  // slot, the object pass.
  void frame(int n) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(n));
    ram_w16(ram::camera_x, static_cast<uint16_t>(CAMERA_X0 + CAMERA_STEP * n));
    ram_w16(ram::screen_origin, ram16(ram::camera_x) - 128);
    ram_w16(ram::screen_origin + 4, ram16(ram::camera_y) - 128);
    call(at::obj_run_player_slot);
    call(at::obj_run_partner_slot);
    call(at::obj_run_all);
  }

  std::vector<uint32_t> render(const std::string& name);
};

// A tile whose upper four rows are colour `top` and lower four `bottom`.
void put_tile(VdpState* v, uint32_t tile, uint8_t top, uint8_t bottom) {
  vdp_frame::address(v, 0x4000, tile * 32);
  for (int y = 0; y < 8; ++y) {
    uint8_t c = y < 4 ? top : bottom;
    uint16_t w = static_cast<uint16_t>(c << 12 | c << 8 | c << 4 | c);
    vdp_write_data(v, w);
    vdp_write_data(v, w);
  }
}

// The sprite table and palette as the vertical blank sends them, through the
// VDP ports, drawn by the line renderer at 320 x 224, widescreen off.
std::vector<uint32_t> ArenaIntegrationTest::render(const std::string& name) {
  static VdpState vdp;
  VdpState* v = &vdp;
  vdp_frame::start(v, {0x8004, 0x8174, 0x8230, 0x8407, 0x856C, 0x8700, 0x8B00, 0x8C81, 0x8F02, 0x9001});
  // The row's 2 x 2 cells (column by column): yellow in the upper half of
  // the piece, magenta in the lower; the player all green.
  put_tile(v, ROW_TILE + 0, 1, 1);
  put_tile(v, ROW_TILE + 1, 2, 2);
  put_tile(v, ROW_TILE + 2, 1, 1);
  put_tile(v, ROW_TILE + 3, 2, 2);
  for (uint32_t t = 0; t < 4; ++t) put_tile(v, PLAYER_TILE + t, 3, 3);
  vdp_frame::upload_sprites_and_palette(v, [](uint32_t a) { return ram16(a); });
  const vdp_frame::Picture picture = vdp_frame::draw(v);
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 224);
  EXPECT_TRUE(vdp_frame::write_png(vxm_test::shot_dir() + "/" + name, picture));
  return picture.argb;
}

TEST_F(ArenaIntegrationTest, ExitEndsTheStageOnContactWhileTheRowKeepsToTheSurfaceLine) {
  // Created at the camera, not yet on the line.
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(slot_get(ROW_FIRST + i, obj::type), i ? ROW_TYPE : ROW_LEAD_TYPE);
    EXPECT_EQ(slot_x(ROW_FIRST + i), CAMERA_X0);
    EXPECT_EQ(slot_y(ROW_FIRST + i), CAMERA_Y);
  }
  EXPECT_EQ(ram16(ram::palette_target + 0x80), 0x0C00u);

  // The contact frame: the player moves before the object pass, and the
  // trigger's box (8 wide) meets the player's when x + 8 >= exit x - 8.
  int contact = 1;
  while (PLAYER_X0 + WALK * contact + PLAYER_HALF_W < EXIT_X - 8) ++contact;

  std::vector<uint32_t> shot;
  int n = 0;
  while (n < 200 && ram16(ram::stage_end_status) == 0) {
    ++n;
    frame(n);
    SCOPED_TRACE(n);
    // The row: a 32-pixel grid under the camera, the table by the frame's
    // parity, the flip by its second bit, on the surface line.
    const int16_t base = static_cast<int16_t>((CAMERA_X0 + CAMERA_STEP * n) & ~31);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(slot_x(ROW_FIRST + i), base + (n & 1 ? ODD : EVEN)[i]) << i;
      EXPECT_EQ(slot_y(ROW_FIRST + i), SURFACE) << i;
      EXPECT_EQ(slot_get(ROW_FIRST + i, obj::flip_v), uint32_t((n & 3) >> 1)) << i;
    }
    if (n == 1) {
      EXPECT_EQ(slot_get(EXIT, obj::type), 240u) << "converted in its first frame";
      EXPECT_EQ(slot_get(EXIT, exit_trigger::destination), 13u) << "its own stage, not the placed 6";
      EXPECT_EQ(slot_get(EXIT, obj::state), 1u) << "and set up by the trigger in the same frame";
    }
    if (n < contact) {
      EXPECT_EQ(ram16(ram::stage_end_status), 0u);
      EXPECT_EQ(slot_get(EXIT, obj::type), 240u);
    }
    if (n == SHOT_FRAME) shot = render("arena_surface_row.png");
  }
  EXPECT_EQ(n, contact) << "the stage ends in the contact frame";
  EXPECT_EQ(ram16(ram::stage_id), 13u);
  EXPECT_EQ(ram16(ram::stage_end_status), 1u);
  EXPECT_EQ(ram16(ram::player_state), 30u);
  EXPECT_EQ(slot_get(EXIT, obj::type), 0u);
  for (int i = 0; i < 6; ++i) EXPECT_NE(slot_get(ROW_FIRST + i, obj::type), 0u) << "the row stays";

  // A text page removes the row.
  call(at::actor_delete_group_d500);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(slot_get(ROW_FIRST + i, obj::type), 0u);

  // Frame 10: even table, flipped (10 & 3 = 2), so each piece is mirrored
  // about the object's origin and hangs below the line, magenta half on top.
  // Camera x 50: base 32, the pieces' left edges at screen x 32 - 50 + offset
  // - 8 (the first, at -26, is off the screen), rows 400 - 250 = 150 to 165.
  ASSERT_FALSE(shot.empty());
  auto at = [&shot](int x, int y) { return shot[static_cast<size_t>(y) * 320 + x]; };
  const int cam = CAMERA_X0 + CAMERA_STEP * SHOT_FRAME;
  int visible = 0;
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const int left = (cam & ~31) - cam + EVEN[i] - 8;
    if (left < 0) continue;
    ++visible;
    for (int x : {left, left + 15}) {
      EXPECT_EQ(at(x, 149), argb(colour(0))) << "nothing above the line";
      EXPECT_EQ(at(x, 150), argb(colour(2)));
      EXPECT_EQ(at(x, 157), argb(colour(2)));
      EXPECT_EQ(at(x, 158), argb(colour(1)));
      EXPECT_EQ(at(x, 165), argb(colour(1)));
      EXPECT_EQ(at(x, 166), argb(colour(0)));
    }
    EXPECT_EQ(at(left - 1, 155), argb(colour(0)));
    EXPECT_EQ(at(left + 16, 155), argb(colour(0)));
  }
  EXPECT_EQ(visible, 5);
  const int player_left = PLAYER_X0 + WALK * SHOT_FRAME - cam - 8;
  EXPECT_EQ(at(player_left + 8, PLAYER_Y - CAMERA_Y - 8), argb(colour(3))) << "the player";
  std::map<uint32_t, int> counts;
  for (uint32_t p : shot) counts[p]++;
  EXPECT_EQ(counts[argb(colour(1))], 5 * 16 * 8) << "five pieces' yellow halves";
  EXPECT_EQ(counts[argb(colour(2))], 5 * 16 * 8);
  EXPECT_EQ(counts[argb(colour(3))], 16 * 16);
  uint64_t hash = 1469598103934665603ull;
  for (uint32_t p : shot) hash = (hash ^ p) * 1099511628211ull;
  EXPECT_EQ(hash, 18328538929108486403ull) << "the picture's hash";
}

}  // namespace VXM_TEST_FILE
}  // namespace
