// The type-261 figure through the real object manager, from the type word
// the stage set-up leaves in slot 2 to its defeat: it builds its scene,
// comes up at the right, pulls its blocks, sinks, appears in the middle,
// counts down and erupts; the scripted player hits the rock twice.
//
// Frames worked out from the figure's rules, with the fixture's state table
// (the course in order) and the camera at (3400, 240): set-up on frame 1 and
// the animated-block start on 2 (count 32); the dust lasts 33 frames and
// ends on 35 (plane B at 224, -192); the rise steps on even frames from 36
// and reaches -112 on 194; the grow runs 512 frames to 706, the fade 128 to
// 834 (the wave stand-in answers 0, so plane B stays at -112); the sink
// lowers plane B on 81 frames to -193 and ends on 916; the middle set-up on
// 917; the middle rise steps on even frames 918-1044 and ends on 1046; the
// animated-block restart on 1047; the middle sink steps 65 times on
// 1048-1112 and ends on 1113; the count-down of 48 ends on 1161; the
// eruption sprays on the frames that are multiples of 8 from 1168 to 1416
// and throws the rock on 1481. The player's hits on 1490 and 1500 take the
// rock from 96 to 46 and then below 0, and on 1501 the figure goes to state
// 26 with the player spared for 2047 frames.
#include <map>
#include <optional>

#include "figure_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace figure_fixture;

class BgFigureIntegrationTest : public FigureKit<ObjectsTest> {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    use(SVC_SOUND | SVC_MATHS);
    handler_stub(PART_TYPE);
    rom_w32(rom::object_type_table + 4 * TYPE, at::bgfigure_dispatch);
    rom_w32(rom::object_type_table + 4 * ROCK_TYPE, at::bgfigure_piece_handler);
    rom_w32(rom::object_type_table + 4 * HEAL_TYPE, at::bgfigure_heal_piece_handler);
    image().words(rom::BGFIGURE_BLOCK_ANIM, {0x0000, 0x0000}).words(rom::BGFIGURE_PIECE_ANIM, {0x0000, 0x0000});
    mapping_frames(std::vector<std::vector<Piece>>(87, {{0, 0, 0x00, 1}}));
    install();
    ram_w16(ram::screen_origin, 3400 - 128);  // sprites and the view window follow the camera
    ram_w16(ram::screen_origin + 4, 240 - 128);
    ram_w32(ram::camera_x, 3400u << 16);
    ram_w32(ram::camera_y, 240u << 16);
    ram_w16(ram::random_value, 1);  // no debris sound
  }
};

struct Expect {
  int frame;
  uint16_t state;
  std::optional<uint16_t> substate;
  std::optional<int16_t> plane_x, plane_y;
  std::optional<int16_t> core_x, core_y;
  std::optional<std::vector<uint16_t>> sounds;
};

TEST_F(BgFigureIntegrationTest, FigureRunsItsWholeCourseUnderTheObjectManager) {
  SlotBuilder(slot::PLAYER).pos(3500, 400).hp(40);
  SlotBuilder(CORE_SLOT).type(TYPE);
  using S = std::vector<uint16_t>;
  const std::vector<Expect> table = {
      {1, S_ANIM_START, 0, {}, {}, 0, 0, S{}},
      {2, S_DUST, 32, {}, {}, {}, {}, S{}},
      {34, S_DUST, 0, {}, {}, {}, {}, {}},
      {35, S_RISE_RIGHT, 48, 224, -192, {}, {}, S{}},
      {36, S_RISE_RIGHT, 48, 224, -191, {}, {}, {}},
      {37, S_RISE_RIGHT, 48, 224, -191, {}, {}, {}},
      {193, S_RISE_RIGHT, 48, 224, -113, {}, {}, {}},
      {194, S_GROW_RIGHT, 0x0700, 224, -112, 3680, 424, S{}},
      {195, S_GROW_RIGHT, 0x0700, 224, -112, 3656, 200, {}},
      {705, S_GROW_RIGHT, {}, 224, -112, 3656, 200, {}},
      {706, S_FADE_RIGHT, {}, 224, -112, 3656, 200, {}},
      {833, S_FADE_RIGHT, {}, 224, -112, {}, {}, {}},
      {834, S_SINK_RIGHT, {}, 224, -112, {}, {}, {}},
      {835, S_SINK_RIGHT, {}, 224, -113, 3656, 200, {}},
      {915, S_SINK_RIGHT, {}, 224, -193, 3656, 120, {}},
      {916, S_MIDDLE_SETUP, 32, 224, -193, 3656, 119, S{}},
      {917, S_MIDDLE_RISE, 32, 96, 64, 3568, 512, S{}},
      {918, S_MIDDLE_RISE, 32, 96, 65, 3568, 511, {}},
      {1044, S_MIDDLE_RISE, 32, 96, 128, 3568, 448, {}},
      {1046, S_MIDDLE_ANIM, 48, 96, 128, 3568, 448, {}},
      {1047, S_MIDDLE_SINK, 48, 96, 128, 3568, 448, S{}},
      {1048, S_MIDDLE_SINK, 48, 96, 127, 3568, 449, S{}},
      {1112, S_MIDDLE_SINK, 48, 96, 63, 3568, 513, S{}},
      {1113, S_COUNTDOWN, 48, 96, 63, 3568, 513, S{}},
      {1114, S_COUNTDOWN, 47, {}, {}, {}, {}, S{}},
      {1161, S_ERUPTION, 320, {}, {}, {}, {}, S{}},
      {1162, S_ERUPTION, 319, {}, {}, {}, {}, S{}},
      {1168, S_ERUPTION, 313, {}, {}, {}, {}, S{0x0016}},
      {1472, S_ERUPTION, 9, {}, {}, {}, {}, S{0x0016}},
      {1480, S_ERUPTION, 1, {}, {}, {}, {}, S{}},
      {1481, S_WATCH, 0, {}, {}, {}, {}, S{0x008D}},
      {1491, S_WATCH, 0, {}, {}, {}, {}, S{}},
      {1501, 26, 0, {}, {}, {}, {}, S{}},
  };
  std::map<int, S> sounds;
  std::map<int, int> pieces;
  std::map<int, int16_t> rock_hp;
  uint32_t heal_slot_type_1168 = 0;
  size_t next = 0;
  for (int f = 1; f <= 1501; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    services().sounds.clear();
    // The scripted player: stands still and hits the rock twice.
    if (f == 1490 || f == 1500) slot_put(ROCK_SLOT, obj::damage, static_cast<uint16_t>(-50));
    call(at::obj_run_all);
    int n = 0;
    for (int s = PIECE_SLOT; s < PIECE_SLOT + PIECE_SLOTS; ++s) n += slot_get(s, obj::type) != 0;
    pieces[f] = n;
    if (f == 1168) heal_slot_type_1168 = slot_get(PIECE_SLOT + 2, obj::type);
    rock_hp[f] = static_cast<int16_t>(slot_get(ROCK_SLOT, obj::hp));
    if (!services().sounds.empty()) sounds[f] = services().sounds;
    if (next < table.size() && table[next].frame == f) {
      const Expect& e = table[next++];
      SCOPED_TRACE(f);
      EXPECT_EQ(slot_get(CORE_SLOT, obj::state), e.state);
      if (e.substate) {
        EXPECT_EQ(slot_get(CORE_SLOT, obj::substate), *e.substate);
      }
      if (e.plane_x) {
        EXPECT_EQ(static_cast<int16_t>(ram16(ram::plane_b_x)), *e.plane_x);
      }
      if (e.plane_y) {
        EXPECT_EQ(plane_b_y(), *e.plane_y);
      }
      if (e.core_x) {
        EXPECT_EQ(slot_x(CORE_SLOT), *e.core_x);
      }
      if (e.core_y) {
        EXPECT_EQ(slot_y(CORE_SLOT), *e.core_y);
      }
      if (e.sounds) {
        EXPECT_EQ(services().sounds, *e.sounds);
      }
    }
  }
  EXPECT_EQ(next, table.size());

  EXPECT_EQ(slot_get(LINE_SLOT, obj::type), PART_TYPE);
  // Sprays: none before 1168, six pieces on the first one (run in the same pass).
  EXPECT_EQ(pieces[1167], 0);
  EXPECT_EQ(pieces[1168], 6);
  EXPECT_EQ(heal_slot_type_1168, HEAL_TYPE);
  // The rock: thrown with the figure's 96 hit points, hit to 46, then below
  // 0; the watch gives it 256 before its own handler runs again.
  EXPECT_EQ(rock_hp[1481], 96);
  EXPECT_EQ(rock_hp[1490], 46);
  EXPECT_EQ(slot_get(CORE_SLOT, bgfigure::hit_points), 46u);
  EXPECT_EQ(rock_hp[1500], -4);
  EXPECT_EQ(rock_hp[1501], 256);
  EXPECT_EQ(ram16(player_field(obj::blink_timer)), 0x07FFu);
  // Sound $16 every eighth frame of the eruption up to 1472.
  int rumbles = 0;
  for (const auto& [f, s] : sounds)
    for (uint16_t id : s) rumbles += id == 0x0016;
  EXPECT_EQ(rumbles, (1472 - 1168) / 8 + 1);
}

}  // namespace VXM_TEST_FILE
}  // namespace
