// The family under the real object manager: a bouncer, a quake object on
// word +80 spraying blast pieces, and a spreading burst, all made by their
// type handlers from their first frame. The frames checked are worked out
// from the handlers' rules: the bouncer starts at x 40 with -8.0 (made on an
// odd frame), turns at the camera's left edge on frame 6 and at the line 336
// pixels right of it on frame 48, runs out of life on frame 130, expires on
// 131, falls 29 frames and is freed on frame 161; the quake sounds on frames
// 1 and 65, makes a piece on each of its first 127 frames and is freed on the
// 128th; the burst sounds on frame 10 and bursts on 11 into nine copies that
// run in that same pass, which glide from frame 17, the parent from 18.
#include <map>

#include "tests/support/shot_dir.h"
#include "flyer_fixture.h"
#include "game/objects/tests/objects_fixture.h"
#ifdef VXM_TEST_SHOTS
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "game/testing/vdp_frame.h"
#endif

namespace {
namespace VXM_TEST_FILE {

using S = std::vector<uint16_t>;
constexpr int BOUNCER = 2, QUAKE = 3, BURST = 4, PIECE = 5;
constexpr uint16_t BOUNCER_TYPE = 65, WORD80_TYPE = 73, BURST_TYPE = 75, PIECE_TYPE = 72;
constexpr uint16_t QUAKE_BEHAVIOUR = 7;
constexpr uint16_t RIG_TYPE = 60;

class FlyerFamilyIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    for (const DispatchEntry& e : flyer_family_entries()) routines({e});
    stand_in_services(SVC_SOUND | SVC_TERRAIN);
    stub(at::actor_emit_type45);
    stub(at::actor_countdown_emit);
    handler_stub(RIG_TYPE);
    rom_w32(rom::object_type_table + 4 * BOUNCER_TYPE, at::actor_bouncer_handler);
    rom_w32(rom::object_type_table + 4 * WORD80_TYPE, at::actor_dispatch_word80);
    rom_w32(rom::object_type_table + 4 * BURST_TYPE, at::actor_spread_burst);
    // A blast piece records where it was made and frees its slot at once.
    handler_stub(PIECE_TYPE, [this] {
      const uint32_t a1 = cpu().a[1] & 0xFFFFFF;
      pieces.push_back({slot::index(a1), static_cast<int16_t>(ram16(a1 + obj::x))});
      ram_w16(a1 + obj::type, 0);
    });
    image()
        .state_table(rom::BOUNCER_STATE_TABLE, {0x024740, at::actor_bouncer_bounce, at::actor_bouncer_expire,
                                                at::actor_bouncer_fall, at::actor_bouncer_delete})
        .longs(rom::bouncer_velocity_table, {0x80000, 0xFFFE0000, 0xFFF80000, 0xFFFE0000})
        .words(rom::BURST_ANIMATION, {0x0000, 0x0000});
    std::vector<uint32_t> behaviours(14, 0x024AF8);
    behaviours[QUAKE_BEHAVIOUR] = 0x024B48;
    for (size_t i = 0; i < behaviours.size(); ++i)
      rom_w16(rom::WORD80_BEHAVIOUR_TABLE + 2 * i, behaviours[i] - rom::WORD80_BEHAVIOUR_TABLE);
    install();
    ram_w16(ram::screen_origin, static_cast<uint16_t>(-128));
    ram_w16(ram::screen_origin + 4, static_cast<uint16_t>(-128));
    ram_w32(ram::camera_x, 0);
    ram_w16(ram::random_value, 7);
  }
  struct Piece {
    int slot;
    int16_t x;
  };
  std::vector<Piece> pieces;
};

TEST_F(FlyerFamilyIntegrationTest, BouncerQuakeAndBurstRunTogether) {
  SlotBuilder(BOUNCER).type(BOUNCER_TYPE).pos(40, 100);
  SlotBuilder(QUAKE).type(WORD80_TYPE).timer(QUAKE_BEHAVIOUR).pos(200, 150);
  SlotBuilder(BURST).type(BURST_TYPE).pos(160, 120).vel(0x10000, 0);
  std::map<int, S> sounds;
  std::map<int, int16_t> bouncer_x;
  std::map<int, uint16_t> bouncer_state, burst_state, copy_state;
  int quake_gone = 0, bouncer_gone = 0;
  for (int f = 1; f <= 170; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    services().sounds.clear();
    call(at::obj_run_all);
    if (!services().sounds.empty()) sounds[f] = services().sounds;
    bouncer_x[f] = static_cast<int16_t>(slot_x(BOUNCER));
    bouncer_state[f] = static_cast<uint16_t>(slot_get(BOUNCER, obj::state));
    burst_state[f] = static_cast<uint16_t>(slot_get(BURST, obj::state));
    copy_state[f] = static_cast<uint16_t>(slot_get(6, obj::state));
    if (!quake_gone && slot_get(QUAKE, obj::type) == 0) quake_gone = f;
    if (!bouncer_gone && slot_get(BOUNCER, obj::type) == 0) bouncer_gone = f;
    if (f == 11) {
      // Nine copies in the slots after the piece's, each run once already.
      const int32_t y_vels[] = {10, 8, 0, -2, -4, -6, -8, -10, -12};
      for (int i = 0; i < 9; ++i) {
        const int n = 6 + i;
        SCOPED_TRACE(n);
        EXPECT_EQ(slot_get(n, obj::type), BURST_TYPE);
        EXPECT_EQ(slot_get(n, obj::substate), 12u);
        EXPECT_EQ(slot_get(n, obj::x_vel), 0x30000u - 0x2000u);
        EXPECT_EQ(slot_get_signed(n, obj::y_vel), y_vels[i] * 0x10000);
      }
      EXPECT_EQ(slot_get(15, obj::type), 0u);
      EXPECT_EQ(slot_get(BURST, obj::x_vel), 0x30000u);
    }
  }
  // The sounds, frame by frame.
  const std::map<int, S> expected_sounds = {
      {1, {0x028B}}, {6, {0x0254}}, {10, {0x0232}}, {48, {0x0254}}, {65, {0x028B}}, {90, {0x0254}}};
  EXPECT_EQ(sounds, expected_sounds);
  // The bouncer: -8.0 from 40, turned on frame 6 at 0 and on 48 at 336.
  EXPECT_EQ(bouncer_x[1], 40);
  EXPECT_EQ(bouncer_x[5], 8);
  EXPECT_EQ(bouncer_x[6], 0);
  EXPECT_EQ(bouncer_x[7], 8);
  EXPECT_EQ(bouncer_x[48], 336);
  EXPECT_EQ(bouncer_x[49], 328);
  EXPECT_EQ(bouncer_state[129], 1u);
  EXPECT_EQ(bouncer_state[130], 2u);
  EXPECT_EQ(bouncer_state[131], 3u);
  EXPECT_EQ(bouncer_state[159], 3u);
  EXPECT_EQ(bouncer_state[160], 4u);
  EXPECT_EQ(bouncer_gone, 161);
  // The quake: a piece each frame it lives but the last, always in slot 5.
  EXPECT_EQ(quake_gone, 128);
  EXPECT_EQ(pieces.size(), 127u);
  for (const Piece& p : pieces) EXPECT_EQ(p.slot, PIECE);
  EXPECT_EQ(pieces[0].x, 200 - 0) << "frame 1 is odd: to the left by 0";
  EXPECT_EQ(pieces[1].x, 200 + 4);
  EXPECT_EQ(pieces[2].x, 200 - 8);
  EXPECT_EQ(pieces[32].x, 200 + 0);
  // The burst and its copies.
  EXPECT_EQ(burst_state[9], 0u);
  EXPECT_EQ(burst_state[10], 1u);
  EXPECT_EQ(burst_state[11], 2u);
  EXPECT_EQ(burst_state[17], 2u);
  EXPECT_EQ(burst_state[18], 3u);
  EXPECT_EQ(copy_state[16], 2u);
  EXPECT_EQ(copy_state[17], 3u);
  EXPECT_EQ(slot_get(6, obj::y_vel), 0u);
}

#ifdef VXM_TEST_SHOTS
// One frame of the family on the VDP model (320 x 224, widescreen off), 40
// frames in: the bouncer on its way back from the screen's left edge, the
// quake, and the burst with its nine copies over it. Every frame of the
// mapping table is the same 16 x 16 block, so each object shows as one block
// over its position.
TEST_F(FlyerFamilyIntegrationTest, AFrameOfTheFamilyOnScreen) {
  constexpr uint16_t TILE = 1;
  constexpr uint8_t INK = 5;
  constexpr uint16_t PALETTE[16] = {0x0200, 0x0EEE, 0x00E0, 0x0A40, 0x0422, 0x00EE, 0x0E0E, 0x0EE0,
                                    0x000E, 0x0E00, 0x0088, 0x0808, 0x0880, 0x0444, 0x0AAA, 0x0ECA};
  mapping_frames(std::vector<std::vector<ObjectsTest::Piece>>(256, {{-8, -8, 0x05, TILE}}));
  SlotBuilder(BOUNCER).type(BOUNCER_TYPE).pos(40, 100);
  SlotBuilder(QUAKE).type(WORD80_TYPE).timer(QUAKE_BEHAVIOUR).pos(200, 150);
  SlotBuilder(BURST).type(BURST_TYPE).pos(160, 120).vel(0x10000, 0);
  for (int f = 1; f <= 40; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    call(at::obj_run_all);
  }
  VdpState v{};
  vdp_frame::start(&v, {0x8004, 0x8174, 0x8230, 0x8407, 0x856C, 0x8700, 0x8B00, 0x8C81, 0x8D3F, 0x8F02, 0x9001});
  for (uint32_t t = 0; t < 4; ++t) vdp_frame::outlined_tile(&v, TILE + t, INK, 1);
  vdp_frame::upload_sprites_without_player(&v, [](uint32_t a) { return ram16(a); });
  vdp_frame::address(&v, 0xC000, 0);
  for (uint32_t i = 0; i < 16; ++i) vdp_write_data(&v, PALETTE[i]);
  const vdp_frame::Picture picture = vdp_frame::draw(&v);
  EXPECT_TRUE(vdp_frame::write_png(vxm_test::shot_dir() + "/flyer_family.png", picture));

  // Each shown object's block covers its own position: four outlined tiles
  // from 8 left of and 8 above it.
  int shown = 0;
  for (int n = BOUNCER; n <= 14; ++n) {
    if (n == PIECE || slot_get(n, obj::type) == 0 || slot_get(n, obj::hidden) != 0) continue;
    SCOPED_TRACE(n);
    const int x = static_cast<int16_t>(slot_x(n)), y = static_cast<int16_t>(slot_y(n));
    ASSERT_TRUE(x >= 8 && x < 312 && y >= 8 && y < 216);
    EXPECT_EQ(picture.at(x - 4, y - 4), vdp_frame::argb(PALETTE[INK]));
    EXPECT_EQ(picture.at(x + 3, y + 3), vdp_frame::argb(PALETTE[INK]));
    EXPECT_EQ(picture.at(x - 8, y - 8), vdp_frame::argb(PALETTE[1])) << "the block's outline";
    EXPECT_EQ(picture.at(x + 8, y), vdp_frame::argb(PALETTE[0])) << "nothing right of the block";
    ++shown;
  }
  EXPECT_EQ(shown, 12) << "the bouncer, the quake, the burst and its nine copies";
  EXPECT_EQ(picture.at(300, 10), vdp_frame::argb(PALETTE[0])) << "background";
}
#endif

// The rig's weak point and parts under the manager: a hit by the player's
// attack reaches the weak point as hit points the manager has already
// applied, on the frame after the hit; each flash lasts 65 frames and
// forgets the hits taken meanwhile; the sixth counted hit collapses the rig.
TEST_F(FlyerFamilyIntegrationTest, SixHitsThroughTheManagerCollapseTheRig) {
  constexpr int WEAK = 19, RIG = 20, MIDDLE = 21, LOWER = 22;
  constexpr uint16_t WEAK_TYPE = 70, MIDDLE_TYPE = 68, LOWER_TYPE = 69;
  rom_w32(rom::object_type_table + 4 * WEAK_TYPE, at::actor_weak_point_handler);
  rom_w32(rom::object_type_table + 4 * MIDDLE_TYPE, at::actor_part_handler);
  rom_w32(rom::object_type_table + 4 * LOWER_TYPE, at::actor_part_handler);
  image().state_table(rom::WEAK_POINT_STATE_TABLE,
                      {0x02490E, 0x02494C, 0x0249D6, at::actor_weak_point_last_puff, at::actor_weak_point_delete});
  image().state_table(rom::PART_STATE_TABLE, {0x0245BE, 0x0245DC, 0x0245DE, 0x02460C, 0x0246CE});
  ram_w32(ram::power_on_timer, 0xFF000000u | slot::address(RIG));
  ram_w32(ram::set_piece_draw_index, 0xFF000000u | slot::address(MIDDLE));
  ram_w32(ram::set_piece_phase_marks, 0xFF000000u | slot::address(LOWER));
  SlotBuilder(WEAK).type(WEAK_TYPE).pos(200, 100);
  SlotBuilder(RIG).type(RIG_TYPE).state(4).pos(200, 100);
  SlotBuilder(MIDDLE).type(MIDDLE_TYPE).frame(0).pos(200, 120);
  SlotBuilder(LOWER).type(LOWER_TYPE).pos(200, 160);
  // Hits land on these frames; the one on frame 40 falls in the first flash.
  const std::vector<int> hits = {2, 40, 80, 150, 220, 290, 360};
  std::map<int, uint16_t> weak_state;
  std::map<int, S> sounds;
  for (int f = 1; f <= 361; ++f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    for (int h : hits)
      if (h == f) slot_put(WEAK, obj::damage, 0xFFFF);
    services().sounds.clear();
    call(at::obj_run_all);
    weak_state[f] = static_cast<uint16_t>(slot_get(WEAK, obj::state));
    if (!services().sounds.empty()) sounds[f] = services().sounds;
    if (f == 4) {
      EXPECT_EQ(slot_get(MIDDLE, obj::frame), 123u);
      EXPECT_EQ(slot_get(MIDDLE, obj::palette_override), 0x80u) << "even frame";
    }
    if (f == 5) {
      EXPECT_EQ(slot_get(MIDDLE, obj::palette_override), 0u);
    }
  }
  EXPECT_EQ(weak_state[1], 1u);
  EXPECT_EQ(weak_state[2], 1u) << "the hit is applied after the handler";
  EXPECT_EQ(weak_state[3], 2u);
  EXPECT_EQ(weak_state[67], 2u);
  EXPECT_EQ(weak_state[68], 1u) << "vulnerable again on the flash's 65th frame";
  EXPECT_EQ(slot_get(WEAK, obj::timer), 0xFFFFu);
  const std::map<int, S> expected_sounds = {{3, {0x0217}},   {81, {0x0217}},  {151, {0x0217}}, {221, {0x0217}},
                                            {291, {0x0217}}, {361, {0x0217, 0x0470}}};
  EXPECT_EQ(sounds, expected_sounds);
  EXPECT_EQ(weak_state[361], 3u);
  EXPECT_EQ(slot_get(RIG, obj::state), 10u);
  EXPECT_EQ(slot_get(RIG, blast::piece_count), 160u);
  EXPECT_EQ(slot_get(MIDDLE, obj::state), 2u);
  EXPECT_EQ(slot_get(LOWER, obj::state), 2u);
  EXPECT_EQ(slot_get(LOWER, blast::piece_count), 288u);
  EXPECT_EQ(slot_get(WEAK, obj::flags), 0u);
}

}  // namespace VXM_TEST_FILE
}  // namespace
