// A lifter, the area transition zone it becomes and a stage exit trigger run
// by the real object manager (and the real player-slot driver, overlap
// tests, effect spawner and palette scripts) on a synthetic stage with a
// scripted player: the player walks into the lifter, is pulled in and lifted
// off the top, the zone fades out, moves player and camera, plays its steps
// and fades in, and the player walks on into the trigger that ends the
// stage. The frames of each event are checked against what the handlers'
// rules predict; one frame of the lift is rendered by the VDP model.
#define STB_IMAGE_WRITE_IMPLEMENTATION

#include <cstring>
#include <map>
#include <set>
#include <string>

#include "tests/support/shot_dir.h"
#include "game_routines.h"
#include "journeys_fixture.h"
#include "game/testing/vdp_frame.h"
#include "runtime/hardware/vdp.h"

namespace {
namespace VXM_TEST_FILE {

// The stage.
constexpr int LIFTER = 6, EXIT = 8;
constexpr uint16_t LIFTER_TYPE = 160, EXIT_TYPE = 150, EFFECT_TYPE = 85;
constexpr int16_t LIFTER_X = 200, LIFTER_Y = 150;
constexpr int16_t PLAYER_X0 = 100, PLAYER_Y0 = 150, PLAYER_HALF_W = 8, PLAYER_HALF_H = 16;
constexpr int16_t WALK = 2;  // pixels per frame of the scripted player
constexpr uint32_t ZONE_RECORD = 0x040000;
constexpr int16_t ZONE_HALF_W = 10, ZONE_HALF_H = 18;
constexpr int16_t DEST_X = 1100, DEST_Y = 150, DEST_CAMERA_X = 1000;
constexpr int16_t EXIT_X = 1160;
constexpr uint32_t LINES = 0x040100, COLOUR0 = 0x040180;
constexpr uint32_t SPARKLE_RECORD_SCRIPT = 0x040200;
constexpr uint32_t EFFECT_HANDLER = 0x040300;
constexpr uint32_t FADE_SCRIPT_BODY = rom::PALETTE_FADE_SCRIPT;
constexpr uint16_t SPARKLE_LIFE = 10;
constexpr uint16_t RANDOM = 0x3A5C;
// Mapping frames of OBJECT_MAPPING_TABLE and the player's table.
constexpr uint16_t LIFTER_FRAME = 1, SPARKLE_FRAME = 2, PLAYER_FRAME = 1;
constexpr uint16_t LIFTER_TILE = 16, SPARKLE_TILE = 8, PLAYER_TILE = 32;
// Palette: line 0 the stage, lines 1-3 the flicker lines; the zone's record
// fades to FADE and back to the same lines.
constexpr uint16_t FADE = 0x0000;

struct Piece {
  int16_t x, y;
  uint16_t shape, tile;
};

class JourneyIntegrationTest : public JourneyTest {
 protected:
  void SetUp() override {
    JourneyTest::SetUp();
    // The real object system, player driver, palette scripts and camera follow.
    routines({{at::obj_run_all, obj_run_all},
              {at::obj_dispatch_type, obj_dispatch_type},
              {at::obj_run_player_slot, obj_run_player_slot},
              {at::obj_step_player_slot, obj_step_player_slot},
              {at::obj_run_partner_slot, obj_run_partner_slot},
              {at::obj_step_partner_slot, obj_step_partner_slot},
              {at::obj_clear_slot_a1, obj_clear_slot_a1},
              {at::obj_clear_slot_a2, obj_clear_slot_a2},
              {at::obj_touch_player_box, obj_touch_player_box},
              {at::obj_overlap_player, obj_overlap_player},
              {at::obj_return_carry_set_b, obj_return_carry_set_b},
              {at::obj_find_free_effect_slot, obj_find_free_effect_slot},
              {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
              {at::obj_return_carry_set, obj_return_carry_set},
              {at::obj_return_carry_clear, obj_return_carry_clear},
              {at::obj_random_point_near_actor, obj_random_point_near_actor},
              {at::obj_random_offset, obj_random_offset},
              {at::obj_random_offset_y, obj_random_offset_y},
              {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
              {at::obj_make_effect, obj_make_effect},
              {at::obj_clear_spawn_flags, obj_clear_spawn_flags},
              {at::pal_start_script, pal_start_script},
              {at::pal_start_script_at, pal_start_script_at},
              {at::pal_finish_script, pal_finish_script},
              {at::pal_run_scripts, pal_run_scripts},
              {at::pal_dispatch_opcode, pal_dispatch_opcode},
              {at::pal_op_blend, pal_op_blend},
              {at::cam_set_follow_player, cam_set_follow_player}});
    build_image();
    // The scripted player: walks right while the game lets it move itself.
    stub(at::player_update, [] {
      if (ram16(ram::player_state) != 30) ram_w16(ram::player_x, ram16(ram::player_x) + WALK);
    });
    // The sparkles' handler: counts its life down and frees its slot.
    stub(EFFECT_HANDLER, [] {
      uint32_t s = tr_a(1) & 0xFFFFFF;
      uint16_t t = static_cast<uint16_t>(ram16(s + obj::timer) - 1);
      ram_w16(s + obj::timer, t);
      if (t & 0x8000)
        for (uint32_t i = 0; i < slot::BYTES; ++i) ram_w8(s + i, 0);
    });
    use(false);  // the journey handlers and the stand-ins of the sound requests
    build_stage();
  }

  void build_image() {
    RomImage& im = image();
    im.lng(rom::object_type_table + 4 * LIFTER_TYPE, at::actor_lifter_to_transition)
        .lng(rom::object_type_table + 4 * EXIT_TYPE, at::actor_stage_exit_to_41)
        .lng(rom::object_type_table + 4 * 240, at::actor_stage_exit_trigger)
        .lng(rom::object_type_table + 4 * 97, at::actor_area_transition)
        .lng(rom::object_type_table + 4 * EFFECT_TYPE, EFFECT_HANDLER);
    // LIFTER_TRANSITION_TABLE: every row the lifter's type and the zone.
    for (uint32_t row = 0; row < 6; ++row) {
      im.words(rom::LIFTER_TRANSITION_TABLE + 12 * row, {LIFTER_TYPE, 0});
      im.longs(rom::LIFTER_TRANSITION_TABLE + 12 * row + 4, {ZONE_RECORD, at::actor_become_area_transition});
    }
    // The zone's record: fade to black, the player walking at the
    // destination, the camera there, no geometry, stage or layout change.
    im.words(ZONE_RECORD, {ZONE_HALF_W, ZONE_HALF_H, FADE, 2, DEST_X, DEST_Y, 900, 2000, 0, 400,
                           DEST_CAMERA_X, 0, 0, 0});
    im.longs(ZONE_RECORD + 28, {0, COLOUR0, LINES, LINES + 32, LINES + 64, LINES + 96, 0, ram::scroll_mode_step});
    for (uint32_t k = 0; k < 12; ++k) im.word(ZONE_RECORD + 60 + 2 * k, 0x0100 + k);
    for (uint32_t i = 0; i < 64; ++i) im.word(LINES + 2 * i, line_colour(i / 16, i % 16));
    im.word(COLOUR0, 0x0420);
    // Animation scripts: stop at once on their frame.
    im.words(rom::LIFTER_A_ANIMATION, {0, LIFTER_FRAME});
    im.words(rom::LIFTER_A_PLAYER_ANIMATION, {0, PLAYER_FRAME});
    im.words(SPARKLE_RECORD_SCRIPT, {0, SPARKLE_FRAME});
    // The two sparkle records: +84, +88, script, life.
    for (uint32_t rec : {rom::LIFTER_A_PULL_SPARKLE, rom::LIFTER_A_LIFT_SPARKLE}) {
      im.longs(rec, {0, 0, SPARKLE_RECORD_SCRIPT});
      im.word(rec + 12, SPARKLE_LIFE);
    }
    // The fade: a blend of all 64 colours toward palette_target in 8 frames.
    im.lng(rom::PALETTE_OPCODE_TABLE + 4 * 6, at::pal_op_blend);
    im.bytes(FADE_SCRIPT_BODY, {6, 0, 0, 63});
    im.lng(FADE_SCRIPT_BODY + 4, ram::palette_target);
    im.words(FADE_SCRIPT_BODY + 8, {0, 0xFFFF});
    // Mapping frames.
    mapping(rom::OBJECT_MAPPING_TABLE, 8,
            {{}, {{-16, -8, 0x05, LIFTER_TILE}, {0, -8, 0x05, LIFTER_TILE}}, {{-4, -4, 0x00, SPARKLE_TILE}}});
    mapping(rom::PLAYER_MAPPING_TABLE, 26, {{}, {{-8, -16, 0x07, PLAYER_TILE}}});
  }

  // Line l colour c: black for colour 0, else a hue per line (line 0 yellow,
  // 1 green, 2 magenta, 3 cyan) at a brightness by c.
  static uint16_t line_colour(uint32_t l, uint32_t c) {
    if (c == 0) return 0;
    static const uint8_t hue[4] = {0b011, 0b010, 0b101, 0b110};  // blue, green, red channel on
    uint32_t v = (c % 8) + (c < 8 ? 0 : 1);
    v = v > 7 ? 7 : v;
    uint32_t dim = c < 8 ? 1 : 3;
    uint32_t r = hue[l] & 1 ? v : dim, g = hue[l] & 2 ? v : dim, b = hue[l] & 4 ? v : dim;
    return static_cast<uint16_t>(b << 9 | g << 5 | r << 1);
  }

  void mapping(uint32_t base, uint32_t piece_bytes, const std::vector<std::vector<Piece>>& frames) {
    uint32_t data = base + 2 * static_cast<uint32_t>(frames.size());
    for (size_t f = 0; f < frames.size(); ++f) {
      rom_w16(base + 2 * static_cast<uint32_t>(f), data - base);
      if (frames[f].empty()) continue;
      rom_w16(data, static_cast<uint32_t>(frames[f].size() - 1));
      data += 2;
      for (const Piece& p : frames[f]) {
        rom_w16(data, static_cast<uint16_t>(p.x));
        rom_w16(data + 2, static_cast<uint16_t>(p.y));
        rom_w16(data + 4, p.shape);
        rom_w16(data + 6, p.tile);
        for (uint32_t i = 8; i < piece_bytes; ++i) rom_w8(data + i, 0);
        data += piece_bytes;
      }
    }
  }

  void build_stage() {
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    SlotBuilder(slot::PLAYER).type(1).state(2).pos(PLAYER_X0, PLAYER_Y0).hp(16).box(PLAYER_HALF_W, PLAYER_HALF_H)
        .frame(PLAYER_FRAME);
    SlotBuilder(LIFTER).type(LIFTER_TYPE).pos(LIFTER_X, LIFTER_Y);
    ram_w16(ram::scroll_geometry, 1);
    ram_w16(ram::random_value, RANDOM);
    for (uint32_t i = 0; i < 64; ++i) {
      ram_w16(ram::palette_buffer + 2 * i, line_colour(i / 16, i % 16));
      ram_w16(ram::palette_target + 2 * i, line_colour(i / 16, i % 16));
    }
  }

  // One game frame: the counter, the player's slot, the object pass, the
  // palette scripts. The screen origin follows the camera as the camera's
  // per-frame integration leaves it (the view's top left at sprite 128).
  void frame() {
    ram_w16(ram::frame_counter, ram16(ram::frame_counter) + 1);
    ram_w16(ram::screen_origin, ram16(ram::camera_x) - 128);
    ram_w16(ram::screen_origin + 4, ram16(ram::camera_y) - 128);
    call(at::obj_run_player_slot);
    call(at::obj_run_partner_slot);
    call(at::obj_run_all);
    call(at::pal_run_scripts);
  }
  int effects_live() const {
    int n = 0;
    for (int s = slot::EFFECT_POOL_FIRST; s <= slot::LAST; ++s) n += slot_get(s, obj::type) == EFFECT_TYPE;
    return n;
  }

  std::string render_png(const std::string& name, std::vector<uint32_t>* rgb);
};

// ---- The frame on the VDP model ----------------------------------------------------
using vdp_frame::argb;

// The game's sprite table and palette as the vertical blank sends them,
// uploaded through the VDP ports and drawn by its line renderer (320 x 224,
// widescreen off).
std::string JourneyIntegrationTest::render_png(const std::string& name, std::vector<uint32_t>* rgb) {
  static VdpState vdp;
  VdpState* v = &vdp;
  vdp_frame::start(v, {0x8004, 0x8174, 0x8230, 0x8407, 0x856C, 0x8700, 0x8B00, 0x8C81, 0x8F02, 0x9001});
  vdp_frame::outlined_tile(v, SPARKLE_TILE, 15, 0);
  for (uint32_t t = 0; t < 4; ++t) vdp_frame::outlined_tile(v, LIFTER_TILE + t, 9, 12);
  for (uint32_t t = 0; t < 8; ++t) vdp_frame::outlined_tile(v, PLAYER_TILE + t, 6, 13);
  vdp_frame::upload_sprites_and_palette(v, [](uint32_t a) { return ram16(a); });
  const vdp_frame::Picture picture = vdp_frame::draw(v);
  *rgb = picture.argb;
  const std::string path = vxm_test::shot_dir() + "/" + name;
  EXPECT_TRUE(vdp_frame::write_png(path, picture));
  EXPECT_EQ(picture.width, 320);
  EXPECT_EQ(picture.height, 224);
  return path;
}

// What the handlers' rules predict, worked out from the stage's numbers.
struct Plan {
  int take, lift, hand_over, fade_done, move, last_step, fade_in, freed, exit_set_up, exit_fires;
};
Plan predict() {
  Plan p{};
  // The take: the first frame whose walk brings the boxes together (the
  // player moves before the object pass).
  int n = 1;
  while (PLAYER_X0 + WALK * n + PLAYER_HALF_W < LIFTER_X - ZONE_HALF_W) ++n;
  p.take = n;
  p.lift = p.take + 31;  // 31 frames of pull; the last one starts the lift
  // The pull, then the lift against the top of the view (camera y 0).
  int64_t x = int64_t(PLAYER_X0 + WALK * p.take) << 16, y = int64_t(PLAYER_Y0) << 16;
  for (int i = 0; i < 31; ++i) {
    x += ((int64_t(LIFTER_X) << 16) - x) >> 3;
    y += (((int64_t(LIFTER_Y) << 16) - 0xE0000) - y) >> 6;
  }
  int64_t lift_y = y, vel = 0;
  int f = p.lift;
  for (;;) {
    ++f;
    vel -= 0x5000;
    lift_y += vel;
    int shift = f % 4 == 0 ? 50 : f % 2 == 0 ? 16 : 0;
    if (static_cast<int16_t>((lift_y >> 16) - shift) <= 0) break;
  }
  p.hand_over = f + 1;            // the zone is set up, touched and fading in that frame
  p.fade_done = p.hand_over + 7;  // eight blend steps, one per frame
  p.move = p.fade_done + 2;       // states 2 to 4 the frame after, the move the next
  p.last_step = p.move + 11;
  p.fade_in = p.last_step + 1;
  p.freed = p.fade_in + 1;
  p.exit_set_up = p.move + 2;     // placed after the move, converted, then set up
  n = 1;
  while (DEST_X + WALK * n + PLAYER_HALF_W < EXIT_X - 8) ++n;
  p.exit_fires = std::max(p.move + n, p.exit_set_up);
  return p;
}

TEST_F(JourneyIntegrationTest, LifterZoneAndExitEndTheStageFrameByFrame) {
  const Plan plan = predict();
  std::map<std::string, int> seen;
  auto note = [&seen](const std::string& event, int frame_no) {
    if (!seen.count(event)) seen[event] = frame_no;
  };
  std::vector<uint32_t> shot;
  std::string shot_path;
  int frame_no = 0;
  while (frame_no < 400 && ram16(ram::stage_end_status) == 0) {
    ++frame_no;
    frame();
    uint16_t type = static_cast<uint16_t>(slot_get(LIFTER, obj::type));
    uint16_t state = static_cast<uint16_t>(slot_get(LIFTER, obj::state));
    if (type == LIFTER_TYPE && state == 2) note("take", frame_no);
    if (type == LIFTER_TYPE && state == 3) note("lift", frame_no);
    if (type == 97) note("zone", frame_no);
    if (type == 97 && state == 4 && slot_get(LIFTER, obj::substate) == 0) note("fade done", frame_no);
    if (type == 97 && state == 4 && slot_get(LIFTER, obj::substate) == 1) note("move", frame_no);
    if (type == 97 && state == 5) note("last step", frame_no);
    if (type == 97 && state == 6) note("fade in", frame_no);
    if (seen.count("zone") && type == 0) note("zone freed", frame_no);
    if (slot_get(EXIT, obj::type) == 240 && slot_get(EXIT, obj::state) == 1) note("exit set up", frame_no);
    // The layout spawner brings the exit in once the camera is at the destination.
    if (frame_no == plan.move) SlotBuilder(EXIT).type(EXIT_TYPE).pos(EXIT_X, DEST_Y);
    if (frame_no == plan.lift + 8) {
      // Mid-lift: the player drawn 50 pixels up on palette line 1, sparkles.
      EXPECT_EQ(ram8(ram::player_palette_override), 0x81u);
      EXPECT_GT(effects_live(), 4);
      shot_path = render_png("journey_lift.png", &shot);
    }
    if (frame_no == plan.take) {
      EXPECT_EQ(ram16(ram::player_state), 30u);
      EXPECT_EQ(ram16(ram::camera_mode), 0u);
    }
    if (frame_no == plan.hand_over) {
      EXPECT_EQ(ram8(ram::player_hidden), 1u);
      EXPECT_EQ(slot_x(slot::PLAYER), LIFTER_X);
      EXPECT_EQ(slot_get(LIFTER, obj::state), 2u) << "set-up, touch and fade start in the hand-over frame";
    }
    if (frame_no == plan.move) {
      EXPECT_EQ(slot_x(slot::PLAYER), DEST_X);
      EXPECT_EQ(ram16(ram::camera_x), uint32_t(DEST_CAMERA_X));
      EXPECT_EQ(ram16(ram::camera_limits + 2), 2000u - 320u);
      EXPECT_EQ(ram8(ram::player_hidden), 0u);
      EXPECT_EQ(ram16(ram::scroll_mode_step), 0x0100u) << "step 0 on the move frame";
      for (uint32_t i = 0; i < 64; ++i) EXPECT_EQ(ram16(ram::palette_buffer + 2 * i), FADE) << "faded out " << i;
    }
  }
  EXPECT_EQ(seen["take"], plan.take);
  EXPECT_EQ(seen["lift"], plan.lift);
  EXPECT_EQ(seen["zone"], plan.hand_over);
  EXPECT_EQ(seen["fade done"], plan.fade_done + 1) << "states 2-4 run in the frame after the fade's last step";
  EXPECT_EQ(seen["move"], plan.move);
  EXPECT_EQ(seen["last step"], plan.last_step);
  EXPECT_EQ(seen["fade in"], plan.fade_in);
  EXPECT_EQ(seen["zone freed"], plan.freed);
  EXPECT_EQ(seen["exit set up"], plan.exit_set_up);
  EXPECT_EQ(frame_no, plan.exit_fires) << "the stage ends on the touch";
  EXPECT_EQ(ram16(ram::stage_id), 41u);
  EXPECT_EQ(ram16(ram::stage_end_status), 1u);
  EXPECT_EQ(ram16(ram::player_state), 30u);
  EXPECT_EQ(ram8(ram::player_hidden), 1u);
  EXPECT_EQ(slot_get(EXIT, obj::type), 0u);
  EXPECT_EQ(ram16(ram::scroll_mode_step), 0x010Bu) << "all twelve steps, the last one stays";
  EXPECT_EQ(ram16(ram::camera_mode), 0u) << "no streaming geometry: the camera stays put";
  EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x007D}));
  // Faded back in: the record's lines, colour 0 from its own word.
  EXPECT_EQ(ram16(ram::palette_buffer), 0x0420u);
  for (uint32_t i = 1; i < 64; ++i) EXPECT_EQ(ram16(ram::palette_buffer + 2 * i), i % 16 ? line_colour(i / 16, i % 16) : FADE) << i;

  // The rendered frame: the backdrop, the lifter, the player pulled up above
  // it and the sparkles. The player's slot is drawn before the object pass,
  // so it shows the palette line the lifter gave it in the frame before
  // (odd: line 3).
  ASSERT_FALSE(shot.empty());
  ASSERT_EQ((plan.lift + 8 - 1) % 2, 1);
  std::map<uint32_t, int> counts;
  for (uint32_t p : shot) counts[p]++;
  auto at = [&shot](int x, int y) { return shot[static_cast<size_t>(y) * 320 + x]; };
  EXPECT_EQ(at(0, 0), argb(line_colour(0, 0)));
  EXPECT_EQ(at(LIFTER_X - 16, LIFTER_Y + 7), argb(line_colour(0, 12))) << "the lifter's bottom left corner";
  EXPECT_EQ(at(LIFTER_X + 15, LIFTER_Y + 7), argb(line_colour(0, 12))) << "and its bottom right one";
  EXPECT_EQ(at(LIFTER_X - 10, LIFTER_Y + 4), argb(line_colour(0, 9)));
  EXPECT_GT(counts[argb(line_colour(0, 9))], 0);
  EXPECT_GT(counts[argb(line_colour(3, 6))], 0) << "the player on line 3";
  EXPECT_EQ(counts[argb(line_colour(1, 6))], 0);
  EXPECT_EQ(counts[argb(line_colour(0, 6))], 0);
  EXPECT_GT(counts[argb(line_colour(0, 15))], 0) << "sparkles";
  uint64_t hash = 1469598103934665603ull;
  for (uint32_t p : shot) hash = (hash ^ p) * 1099511628211ull;
  EXPECT_EQ(hash, 6607861617088050614ull) << "the picture's hash; the picture is " << shot_path;
}

}  // namespace VXM_TEST_FILE
}  // namespace
