// The walker run by the real object manager from its placement: it drops
// onto a flat floor, settles, finds the player standing close and facing
// away, throws a volley, charges until it is within 32 pixels, coasts, and
// hops on the spot while the scripted player is hurt, then settles again.
// The frames of each event are worked out from the walker's rules by a small
// model below; one frame of the volley is rendered by the VDP model.
#define STB_IMAGE_WRITE_IMPLEMENTATION

#include <algorithm>
#include <string>

#include "tests/support/shot_dir.h"
#include "walker_fixture.h"
#include "game/objects/tests/objects_fixture.h"
#include "game/testing/vdp_frame.h"
#include "runtime/hardware/vdp.h"

namespace {
namespace VXM_TEST_FILE {

constexpr uint16_t WALKER_TYPE = 120, PUFF_TYPE = 21;
constexpr int WALKER_SLOT = 10;
constexpr int32_t START_X = 160, START_Y = 100, FLOOR_Y = 160, PLAYER_DX = 60;
constexpr uint16_t RANDOM = 1;                 // four hops
constexpr int HURT_AFTER_COAST = 5, HURT_FRAMES = 40;
constexpr uint16_t FRAME_WALKER = 1, FRAME_PUFF = 2;
constexpr uint16_t TILE_WALKER = 16, TILE_PUFF = 24;
constexpr uint16_t PALETTE[16] = {0x0200, 0x0EEE, 0x00E0, 0x0A40, 0x0422, 0x00EE, 0x0E0E, 0x0EE0,
                                  0x000E, 0x0E00, 0x0088, 0x0808, 0x0880, 0x0444, 0x0AAA, 0x0ECA};
constexpr uint8_t WALKER_INK = 6, PUFF_INK = 9;

// Every throw, by the frame it happened on: the object library's spawner
// runs for real behind this recorder.
std::vector<int> g_throws;
int g_frame = 0;
void record_throw() {
  g_throws.push_back(g_frame);
  obj_spawn_type21_thrown();
}

// The frames of the walker's course, from its rules.
struct Plan {
  int land, settle_late, choice, facing_choice, volley_end, coast, hurt, hop_end;
  std::vector<int> throws;
  int hops;
};
Plan predict() {
  Plan p{};
  // Drop-in: gravity 0.21875 per frame from rest; lands on the first frame
  // whose probe 8 px below its y reaches the floor; the manager moves it
  // after each run.
  int32_t y = START_Y << 16, vel = 0;
  int f = 0;
  for (;;) {
    ++f;
    vel += 0x3800;
    if ((y >> 16) + 8 >= FLOOR_Y) break;
    y += vel;
  }
  p.land = f;
  // No rival of type 22: 30 frames of the first animation, 30 more on the
  // ground, then the zone choice (zone 0: the facing choice).
  p.settle_late = p.land + 30;
  p.choice = p.land + 61;
  p.facing_choice = p.choice + 1;
  // Facing 0, the player facing 0 and to the right: the volley, 30 frames
  // from the facing choice's frame, a throw on every frame that is a
  // multiple of 4.
  p.volley_end = p.facing_choice + 29;
  for (int t = p.facing_choice; t <= p.volley_end; ++t)
    if ((t & 3) == 0) p.throws.push_back(t);
  // The charge at 2.5625 a frame (the volley's end speed, at the cap) until
  // the pixel distance to the player is below 32.
  int32_t x = (START_X << 16) + 0x29000;  // moved after the volley's last frame
  f = p.volley_end;
  for (;;) {
    ++f;
    const int dx = START_X + PLAYER_DX - (x >> 16);
    if (dx < 32) break;
    x += 0x29000;
  }
  p.coast = f;
  p.hurt = p.coast + HURT_AFTER_COAST;
  // Hops: 21 rising calls from the take-off, then falling from y_vel
  // -$A000 until the probe 8 px below finds the floor; the landing frame's
  // next frame takes off again.
  p.hops = 3 + (RANDOM & 3);
  f = p.hurt;
  for (int h = 0; h < p.hops; ++h) {
    int32_t hy = FLOOR_Y << 16, hv = -0x88000;
    int frame_of_hop = 0;
    for (;;) {
      ++frame_of_hop;
      hv += 0x6000;
      if (frame_of_hop > 21 && (hy >> 16) + 8 >= FLOOR_Y) break;
      hy += hv;
    }
    f += frame_of_hop;
  }
  p.hop_end = f - 1;  // the first hop's frame is the hurt frame itself
  return p;
}

class WalkerIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    for (const DispatchEntry& e : walker_entries())
      if (e.address != at::obj_spawn_type21_thrown) routines({e});
    routines({{at::actor_count_type, actor_count_type}, {at::obj_spawn_type21_thrown, record_throw}});
    g_throws.clear();
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_POINTS | SVC_RANDOM);
    // The flat floor at FLOOR_Y: a point at or below it is ground of class 0
    // (kind 4, which neither blocks nor refuses a landing); the surface is
    // the floor line.
    auto ground_at = [](uint32_t y) { return static_cast<int32_t>(y) >> 16 >= FLOOR_Y ? 4u : 0u; };
    stub(at::terrain_probe_below_object, [ground_at] {
      CpuBlock& c = g_machine.cpu;
      c.a[4] = c.d[4] = glue_peek32(c.a[1] + obj::x);
      c.a[5] = c.d[5] = glue_peek32(c.a[1] + obj::y) + 0x80000;
      c.d[2] = ground_at(c.d[5]);
      if (c.d[2]) c.d[5] = static_cast<uint32_t>(FLOOR_Y) << 16;
      c.d[0] = CLOBBER;
    });
    stub(at::terrain_probe_d4d5, [ground_at] {
      CpuBlock& c = g_machine.cpu;
      c.d[2] = ground_at(c.d[5]);
      if (c.d[2]) c.d[5] = static_cast<uint32_t>(FLOOR_Y) << 16;
      c.d[0] = CLOBBER;
    });
    stub(at::terrain_slope_object, [] {
      CpuBlock& c = g_machine.cpu;
      glue_poke32(c.a[1] + obj::y, c.d[5]);
      glue_poke32(c.a[1] + obj::y_vel, 0);
      c.d[0] = 0;
    });
    routines({{at::actor_init_box_8x40, actor_init_box_8x40}});
    // Puffs and thrown objects only move (the manager moves them).
    handler_stub(PUFF_TYPE);
    image().lng(rom::object_type_table + 4 * WALKER_TYPE, at::actor_walker_main);
    put_walker_tables(image());
    for (uint32_t s : {rom::WALKER_SETTLE_ANIM, rom::WALKER_JUMP_ANIM, rom::WALKER_JUMP_ANIM_EVEN, rom::WALKER_RUN_ANIM,
                       rom::WALKER_COAST_ANIM, rom::WALKER_SETTLE_ANIM_LATE, rom::WALKER_COAST_ANIM_LATE,
                       rom::WALKER_HOP_ANIM, rom::WALKER_THROW_ANIM})
      image().words(s, {0, FRAME_WALKER});
    image().words(rom::TYPE21_ANIMATION, {0, FRAME_PUFF}).words(rom::TYPE21_THROWN_ANIMATION, {0, FRAME_PUFF});
    mapping_frames({{{0, 0, 0x00, 1}}, {{-8, -32, 0x07, TILE_WALKER}}, {{-4, -4, 0x00, TILE_PUFF}}});
    install();

    for (int i = 0; i < 16; ++i) ram_w16(ram::palette_buffer + 2 * i, PALETTE[i]);
    SlotBuilder(WALKER_SLOT).type(WALKER_TYPE).pos(START_X, START_Y);
    ram_w32(ram::player_x, fx(START_X + PLAYER_DX));
    ram_w32(ram::player_y, fx(FLOOR_Y));
    ram_w32(ram::camera_x, 0);
    ram_w32(ram::camera_y, 0);
    ram_w16(ram::random_value, RANDOM);
  }

  // One frame: the player stands (hurt from `hurt` for a while), then the
  // object pass.
  void frame(int f, int hurt) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    g_frame = f;
    ram_w16(ram::player_state, hurt > 0 && f >= hurt && f < hurt + HURT_FRAMES ? 5 : 0);
    ram_w16(ram::screen_origin, static_cast<uint16_t>(ram16(ram::camera_x) - 128));
    ram_w16(ram::screen_origin + 4, static_cast<uint16_t>(ram16(ram::camera_y) - 128));
    call(at::obj_run_all);
  }

  // The sprite table and palette as the vertical blank sends them, drawn by
  // the line renderer (320 x 224, widescreen off); the player's entry is
  // taken off screen.
  vdp_frame::Picture render(const std::string& name) {
    VdpState v{};
    vdp_frame::start(&v, {0x8004, 0x8174, 0x8230, 0x8407, 0x856C, 0x8700, 0x8B00, 0x8C81, 0x8D3F, 0x8F02, 0x9001});
    for (uint32_t t = 0; t < 8; ++t) vdp_frame::outlined_tile(&v, TILE_WALKER + t, WALKER_INK, 1);
    vdp_frame::outlined_tile(&v, TILE_PUFF, PUFF_INK, 0);
    vdp_frame::upload_sprites_without_player(&v, [](uint32_t a) { return ram16(a); });
    vdp_frame::address(&v, 0xC000, 0);
    for (uint32_t i = 0; i < 64; ++i) vdp_write_data(&v, ram16(ram::palette_buffer + 2 * i));
    vdp_frame::Picture p = vdp_frame::draw(&v);
    EXPECT_TRUE(vdp_frame::write_png(vxm_test::shot_dir() + "/" + name, p));
    return p;
  }
};

TEST_F(WalkerIntegrationTest, FromPlacementThroughVolleyChargeCoastAndHopsFrameByFrame) {
  const Plan plan = predict();
  int f = 0, hurt = 0;
  auto run_to = [&](int last) {
    while (f < last) frame(++f, hurt);
  };
  auto state = [] { return slot_get(WALKER_SLOT, obj::state); };
  auto substate = [] { return slot_get(WALKER_SLOT, obj::substate); };

  run_to(1);
  EXPECT_EQ(state(), static_cast<uint32_t>(W_DROP_IN));
  EXPECT_EQ(slot_get(WALKER_SLOT, obj::hp), 0u) << "armed on its first frame";
  EXPECT_EQ(slot_get(WALKER_SLOT, obj::flags), 0x53u);
  run_to(plan.land - 1);
  EXPECT_EQ(state(), static_cast<uint32_t>(W_DROP_IN));
  run_to(plan.land);
  EXPECT_EQ(state(), static_cast<uint32_t>(W_SETTLE)) << "landed";
  EXPECT_EQ(slot_y(WALKER_SLOT), FLOOR_Y);

  run_to(plan.settle_late - 1);
  EXPECT_EQ(substate(), 1u);
  run_to(plan.settle_late);
  EXPECT_EQ(substate(), 2u) << "no rival: 30 frames";
  EXPECT_EQ(slot_get(WALKER_SLOT, walker::wait), 30u);
  run_to(plan.choice - 1);
  EXPECT_EQ(state(), static_cast<uint32_t>(W_SETTLE));
  EXPECT_EQ(substate(), 3u);
  run_to(plan.choice);
  EXPECT_EQ(state(), static_cast<uint32_t>(W_FACING_CHOICE)) << "zone 0";

  // The volley, one thrown object per frame that is a multiple of 4.
  vdp_frame::Picture picture;
  int shot = -1;
  while (f < plan.volley_end) {
    frame(++f, hurt);
    if (f == plan.facing_choice) {
      EXPECT_EQ(state(), static_cast<uint32_t>(W_REACT));
      EXPECT_EQ(substate(), 13u);
    }
    if (shot < 0 && g_throws.size() >= 3) {
      shot = f;
      picture = render("walker_volley.png");
    }
  }
  EXPECT_EQ(g_throws, plan.throws);
  EXPECT_EQ(state(), static_cast<uint32_t>(W_CHARGE));
  EXPECT_EQ(slot_get_signed(WALKER_SLOT, obj::x_vel), 0x29000) << "toward the player";

  run_to(plan.coast - 1);
  EXPECT_EQ(state(), static_cast<uint32_t>(W_CHARGE));
  EXPECT_EQ(slot_get(WALKER_SLOT, obj::facing), 1u);
  run_to(plan.coast);
  EXPECT_EQ(state(), static_cast<uint32_t>(W_COAST)) << "within 32 px";
  hurt = plan.hurt;
  run_to(plan.hurt - 1);
  EXPECT_EQ(state(), static_cast<uint32_t>(W_COAST));
  EXPECT_EQ(substate(), 1u) << "coasting on";
  run_to(plan.hurt);
  EXPECT_EQ(state(), static_cast<uint32_t>(W_HOP)) << "the player is hurt";
  EXPECT_EQ(slot_get(WALKER_SLOT, walker::wait), static_cast<uint32_t>(plan.hops));
  EXPECT_EQ(slot_get(WALKER_SLOT, obj::x_vel), 0u);
  run_to(plan.hop_end - 1);
  EXPECT_EQ(state(), static_cast<uint32_t>(W_HOP));
  EXPECT_EQ(slot_get(WALKER_SLOT, walker::wait), 1u);
  run_to(plan.hop_end);
  EXPECT_EQ(state(), static_cast<uint32_t>(W_SETTLE)) << "the last landing";
  EXPECT_EQ(slot_y(WALKER_SLOT), FLOOR_Y);

  // The frame of the volley: the walker's 16 x 32 block on the floor line
  // and thrown objects beside it, on the background colour.
  ASSERT_GT(shot, 0);
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 224);
  EXPECT_EQ(picture.at(START_X - 4, FLOOR_Y - 20), vdp_frame::argb(PALETTE[WALKER_INK]));
  EXPECT_EQ(picture.at(START_X - 8, FLOOR_Y - 20), vdp_frame::argb(PALETTE[1])) << "the walker's outline";
  EXPECT_EQ(picture.at(START_X - 4, FLOOR_Y + 8), vdp_frame::argb(PALETTE[0])) << "nothing below its feet";
  EXPECT_EQ(picture.at(10, 10), vdp_frame::argb(PALETTE[0])) << "background";
  EXPECT_GT(std::count(picture.argb.begin(), picture.argb.end(), vdp_frame::argb(PALETTE[PUFF_INK])), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
