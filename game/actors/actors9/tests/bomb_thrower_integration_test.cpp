// The bomb-thrower set piece from the layout object to the thrower's exit,
// run by the real object manager (and the real slot clears, searches, box
// test, random points and effect spawners) on a synthetic stage with a
// scripted player and camera: the player walks right and is taken over past
// x $2000, the camera locks at the arena, the player is braked to a stop,
// the scripted steps pose it, throw sparks and puffs and hand it back; the
// thrower then throws bombs at the player, who strikes them back on the
// frames where a struck bomb reverses (one frame in eight), until the tenth
// returned bomb starts the thrower's destroyed sequence. The frames of each
// event are worked out from the handlers' rules; one frame of the fight is
// rendered by the VDP model.
#define STB_IMAGE_WRITE_IMPLEMENTATION

#include <algorithm>
#include <string>

#include "tests/support/shot_dir.h"
#include "bomb_thrower_fixture.h"
#include "game/objects/tests/objects_fixture.h"
#include "game/testing/vdp_frame.h"
#include "runtime/hardware/vdp.h"

namespace {
namespace VXM_TEST_FILE {

using namespace bomb_fixture;

constexpr int LAYOUT_SLOT = 12;
constexpr uint16_t LAYOUT_TYPE = 300, EFFECT_TYPE = 85, PUFF_TYPE = 21;
constexpr int32_t START_X = 0x1FF0, WALK = 2, CAMERA_LEAD = 112;
constexpr int EFFECT_LIFE = 8;
constexpr uint32_t EFFECT_SCRIPT = 0x040200, PUFF_SCRIPT = 0x03686E;
constexpr uint16_t FRAME_THROWER = 1, FRAME_BARRIER = 2, FRAME_BOMB = 3, FRAME_FLAME = 4, FRAME_EFFECT = 5;
constexpr uint16_t TILE_THROWER = 16, TILE_BARRIER = 24, TILE_BOMB = 28, TILE_FLAME = 29, TILE_EFFECT = 31;
constexpr uint16_t PALETTE[16] = {0x0200, 0x0EEE, 0x00E0, 0x0A40, 0x0422, 0x00EE, 0x0E0E, 0x0EE0,
                                  0x000E, 0x0E00, 0x0088, 0x0808, 0x0880, 0x0444, 0x0AAA, 0x0ECA};
constexpr uint8_t THROWER_INK = 6, BARRIER_INK = 12, BOMB_INK = 9, FLAME_INK = 8, EFFECT_INK = 15;

// The frames of the arrival and the scripted steps, from the rules.
struct Plan {
  int trigger, lock, walk_in, stop, pose, own_anim, sparks_end, player_anim, release, loop, windup, first_throw;
  std::vector<int> puffs;
  int32_t stop_x;
};
Plan predict() {
  Plan p{};
  // Walking 2 px a frame from START_X, past $2000 on the ninth move.
  p.trigger = (0x2000 - START_X) / WALK + 1;
  // The camera leads the player by 112 px and reaches $20C5 while the
  // thrower (made in the trigger's pass, after its slot) runs from the next frame.
  int32_t x = START_X + WALK * p.trigger;
  int f = p.trigger;
  while (x - CAMERA_LEAD < 0x20C5) {
    ++f;
    x += WALK;
  }
  p.lock = f;
  p.walk_in = p.lock + 1;  // already past $2125
  x += WALK;
  // 17 frames of brake; the player moves before each by what is left.
  int32_t vel = WALK << 16, step = vel >> 4, fx_x = x << 16;
  for (int k = 0; k < 17; ++k) {
    fx_x += vel;
    vel -= step;
  }
  p.stop = p.walk_in + 17;
  p.stop_x = fx_x >> 16;
  p.pose = p.stop + 82;         // timer 80, then the setter's frame
  p.own_anim = p.pose + 62;     // timer 60, then the setter's frame
  p.sparks_end = p.own_anim + 31;
  p.player_anim = p.sparks_end + 1;
  for (int t : {96, 64, 32, 0}) p.puffs.push_back(p.player_anim + 1 + (100 - t));
  p.release = p.player_anim + 102;
  p.loop = p.release + 102;     // timer 100, then the pause that finds -1
  p.windup = p.loop + 1;
  p.first_throw = p.windup + 5;
  return p;
}

class BombThrowerIntegrationTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    for (const DispatchEntry& e : bomb_thrower_routine_entries()) routines({e});
    routines({{at::obj_delete, obj_delete},
              {at::obj_clear_a2, obj_clear_a2},
              {at::obj_clear_a2_keep, obj_clear_a2_keep},
              {at::obj_find_free_effect_slot, obj_find_free_effect_slot},
              {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
              {at::obj_return_carry_set, obj_return_carry_set},
              {at::obj_return_carry_clear, obj_return_carry_clear},
              {at::obj_overlap_object, obj_overlap_object},
              {at::obj_return_carry_set_b, obj_return_carry_set_b},
              {at::obj_random_point_near_actor, obj_random_point_near_actor},
              {at::obj_random_offset, obj_random_offset},
              {at::obj_random_offset_y, obj_random_offset_y},
              {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
              {at::obj_make_effect, obj_make_effect},
              {at::obj_spawn_type21_from_actor, obj_spawn_type21_from_actor}});
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_POINTS);
    // Short-lived effects and puffs; the barrier stands still.
    auto fade = [] {
      const uint32_t a1 = g_machine.cpu.a[1] & 0xFFFFFF;
      const uint16_t left = static_cast<uint16_t>(ram16(a1 + obj::timer.offset) - 1);
      ram_w16(a1 + obj::timer.offset, left);
      if (left & 0x8000) ram_w16(a1, 0);
    };
    handler_stub(EFFECT_TYPE, fade);
    handler_stub(PUFF_TYPE, fade);
    handler_stub(87);
    image()
        .lng(rom::object_type_table + 4 * LAYOUT_TYPE, at::actor_thrower_setpiece)
        .lng(rom::object_type_table + 4 * 133, at::actor_thrower_setpiece)
        .lng(rom::object_type_table + 4 * 134, at::actor_bomb)
        .lng(rom::object_type_table + 4 * 135, at::actor_flame);
    put_thrower_tables(image());
    put_flame_table(image());
    for (uint32_t s : {rom::BOMB_THROWER_ANIM, rom::BOMB_THROWER_ANIM_READY, rom::BOMB_THROWER_ANIM_WINDUP,
                       rom::BOMB_THROWER_ANIM_HURT, rom::BOMB_THROWER_ANIM_RUN})
      image().words(s, {0, FRAME_THROWER});
    image().words(rom::BARRIER_ANIM, {0, FRAME_BARRIER}).words(rom::BOMB_ANIM, {0, FRAME_BOMB})
        .words(rom::BOMB_BURST_ANIM, {0, FRAME_EFFECT}).words(EFFECT_SCRIPT, {0, FRAME_EFFECT})
        .words(PUFF_SCRIPT, {0, FRAME_EFFECT});
    for (int k = 0; k < 7; ++k) image().words(flame_script(k), {0, FRAME_FLAME});
    for (uint32_t r : {rom::SPARK_EFFECT_RECORD, rom::BOMB_BURST_RECORD})
      image().longs(r, {0, 0, EFFECT_SCRIPT}).word(r + 12, EFFECT_LIFE);
    mapping_frames({{{0, 0, 0x00, 1}},
                    {{-8, -32, 0x07, TILE_THROWER}},
                    {{-4, -64, 0x03, TILE_BARRIER}, {-4, -32, 0x03, TILE_BARRIER}, {-4, 0, 0x03, TILE_BARRIER},
                     {-4, 32, 0x03, TILE_BARRIER}},
                    {{-4, -4, 0x00, TILE_BOMB}},
                    {{-4, -16, 0x01, TILE_FLAME}},
                    {{-4, -4, 0x00, TILE_EFFECT}}});
    install();

    for (int i = 0; i < 16; ++i) ram_w16(ram::palette_buffer + 2 * i, PALETTE[i]);
    SlotBuilder(LAYOUT_SLOT).type(LAYOUT_TYPE).pos(0x2080, 192);
    ram_w32(ram::player_x, static_cast<uint32_t>(START_X) << 16);
    ram_w32(ram::player_y, fx(192));
    ram_w16(ram::camera_mode, 1);
    ram_w32(ram::camera_y, 0);
  }

  // One frame: the random word, the player (walking right under the pad
  // until it is taken, moved by its velocity while held, standing once
  // given back, striking a bomb in reach on a frame before a multiple of 8),
  // the camera following it until the lock, then the object pass.
  void frame(int f) {
    ram_w16(ram::frame_counter, static_cast<uint16_t>(f));
    random_ = random_ * 1103515245u + 12345u;
    ram_w16(ram::random_value, random_ >> 16);
    if (ram16(ram::player_state) == 30) {
      ram_w32(ram::player_x, ram32(ram::player_x) + ram32(ram::player_x_vel));
      ram_w32(ram::player_y, ram32(ram::player_y) + ram32(ram::player_y_vel));
      taken_ = true;
    } else if (!taken_) {
      ram_w16(ram::player_x, static_cast<uint16_t>(ram16(ram::player_x) + WALK));
    } else if (((f + 1) & 7) == 0) {
      for (int s = FIRST_EFFECT; s < slot::COUNT; ++s) {
        if (slot_get(s, obj::type) != 134 || slot_get(s, obj::state) != 0) continue;
        const int dx = slot_x(s) - static_cast<int16_t>(ram16(ram::player_x));
        if (dx >= -24 && dx <= 24 && slot_y(s) >= 140 && slot_get_signed(s, obj::y_vel) > 0) {
          slot_put(s, obj::damage, 0xFFFF);
          strikes_.push_back(f);
        }
      }
    }
    if (ram16(ram::camera_mode) == 1) ram_w32(ram::camera_x, static_cast<uint32_t>(ram16(ram::player_x) - CAMERA_LEAD) << 16);
    ram_w16(ram::screen_origin, static_cast<uint16_t>(ram16(ram::camera_x) - 128));
    ram_w16(ram::screen_origin + 4, static_cast<uint16_t>(ram16(ram::camera_y) - 128));
    call(at::obj_run_all);
  }

  int count(uint16_t type) const {
    int n = 0;
    for (int s = slot::POOL_FIRST; s < slot::COUNT; ++s) n += slot_get(s, obj::type) == type;
    return n;
  }
  int sounds(uint16_t word) {
    return static_cast<int>(std::count(services().sounds.begin(), services().sounds.end(), word));
  }

  // The sprite table and palette as the vertical blank sends them, drawn by
  // the line renderer (320 x 224, widescreen off). The manager chains the
  // second group, then the player's entries, then the first group; the
  // player is not drawn here: its first entry stands above the screen and
  // links on to the first group's.
  vdp_frame::Picture render(const std::string& name) {
    VdpState v{};
    vdp_frame::start(&v, {0x8004, 0x8174, 0x8230, 0x8407, 0x856C, 0x8700, 0x8B00, 0x8C81, 0x8D3F, 0x8F02, 0x9001});
    for (uint32_t t = 0; t < 8; ++t) vdp_frame::outlined_tile(&v, TILE_THROWER + t, THROWER_INK, 1);
    for (uint32_t t = 0; t < 4; ++t) vdp_frame::outlined_tile(&v, TILE_BARRIER + t, BARRIER_INK, 13);
    vdp_frame::outlined_tile(&v, TILE_BOMB, BOMB_INK, 0);
    vdp_frame::outlined_tile(&v, TILE_FLAME, FLAME_INK, 7);
    vdp_frame::outlined_tile(&v, TILE_FLAME + 1, FLAME_INK, 7);
    vdp_frame::outlined_tile(&v, TILE_EFFECT, EFFECT_INK, 0);
    vdp_frame::upload_sprites_without_player(&v, [](uint32_t a) { return ram16(a); });
    vdp_frame::address(&v, 0xC000, 0);
    for (uint32_t i = 0; i < 64; ++i) vdp_write_data(&v, ram16(ram::palette_buffer + 2 * i));
    vdp_frame::Picture p = vdp_frame::draw(&v);
    EXPECT_TRUE(vdp_frame::write_png(vxm_test::shot_dir() + "/" + name, p));
    return p;
  }

  uint32_t random_ = 0x2545F491u;
  bool taken_ = false;
  std::vector<int> strikes_;
};

TEST_F(BombThrowerIntegrationTest, FromTheLayoutObjectToTheThrowersExitFrameByFrame) {
  const Plan plan = predict();
  int f = 0;
  auto run_to = [&](int last) {
    while (f < last) frame(++f);
  };
  auto state = [] { return slot_get(THROWER, obj::state); };

  run_to(plan.trigger - 1);
  EXPECT_EQ(slot_get(LAYOUT_SLOT, obj::type), LAYOUT_TYPE);
  EXPECT_EQ(ram16(ram::player_state), 0u);
  run_to(plan.trigger);
  EXPECT_EQ(slot_get(LAYOUT_SLOT, obj::type), 0u) << "the layout object ends";
  EXPECT_EQ(slot_get(THROWER, obj::type), 133u);
  EXPECT_EQ(state(), 1u);
  EXPECT_EQ(slot_get(BARRIER, obj::type), 87u);
  EXPECT_EQ(ram16(ram::player_state), 30u) << "taken over on arrival";
  EXPECT_EQ(ram16(ram::player_x_vel), 2u);

  run_to(plan.lock - 1);
  EXPECT_EQ(state(), 1u);
  EXPECT_EQ(ram16(ram::camera_mode), 1u);
  run_to(plan.lock);
  EXPECT_EQ(state(), 2u) << "the camera locks";
  EXPECT_EQ(ram16(ram::camera_x), 0x20C5u);
  EXPECT_EQ(ram16(ram::camera_mode), 0u);
  EXPECT_EQ(ram16(ram::player_limits), 0x20C5u);
  EXPECT_EQ(ram16(ram::player_limits + 2), 0x21A8u);
  run_to(plan.walk_in);
  EXPECT_EQ(state(), 3u) << "the brake starts";
  run_to(plan.stop - 1);
  EXPECT_EQ(state(), 3u) << "16 steps leave 0, the 17th goes below";
  run_to(plan.stop);
  EXPECT_EQ(state(), 4u) << "braked to a stop";
  EXPECT_EQ(ram32(ram::player_x_vel), 0u);
  EXPECT_EQ(ram32(ram::player_anim + 4), rom::PLAYER_ANIM_STOPPED);
  run_to(plan.stop + 1);
  EXPECT_EQ(static_cast<int32_t>(ram16(ram::player_x)), plan.stop_x);

  run_to(plan.pose - 1);
  EXPECT_EQ(sounds(0x025D), 0);
  run_to(plan.pose);
  EXPECT_EQ(state(), 6u);
  EXPECT_EQ(sounds(0x025D), 1);
  EXPECT_EQ(ram32(ram::player_anim + 4), rom::PLAYER_ANIM_POSE);
  run_to(plan.own_anim);
  EXPECT_EQ(state(), 8u);
  run_to(plan.own_anim + 1);
  EXPECT_EQ(count(EFFECT_TYPE), 1) << "the first spark";
  run_to(plan.sparks_end - 1);
  EXPECT_EQ(state(), 8u);
  EXPECT_EQ(count(EFFECT_TYPE), EFFECT_LIFE) << "one a frame, each freed on its ninth run";
  run_to(plan.player_anim);
  EXPECT_EQ(state(), 10u);
  EXPECT_EQ(ram32(ram::player_anim + 4), rom::PLAYER_ANIM_HELD_POSE);
  std::vector<int> puffs;
  while (f < plan.release - 1) {
    const int before = count(PUFF_TYPE);
    frame(++f);
    if (count(PUFF_TYPE) > before) puffs.push_back(f);
  }
  EXPECT_EQ(puffs, plan.puffs);
  EXPECT_EQ(ram16(ram::player_state), 30u);
  run_to(plan.release);
  EXPECT_EQ(ram16(ram::player_state), 0u) << "handed back";
  EXPECT_EQ(state(), 12u);
  run_to(plan.loop);
  EXPECT_EQ(state(), 14u);
  EXPECT_EQ(slot_get(THROWER, obj::substate), 0u);
  run_to(plan.first_throw - 1);
  EXPECT_EQ(count(134), 0);
  run_to(plan.first_throw);
  EXPECT_EQ(count(134), 1) << "the first bomb";

  // The fight: every returned bomb that reaches the open thrower costs it a
  // point, flashes the screen and hurts it; the tenth starts its end.
  int hits = 0, destroyed = -1, shot = -1;
  vdp_frame::Picture picture;
  uint16_t hp = 9;
  while (f < 20000 && destroyed < 0) {
    frame(++f);
    const uint16_t now = static_cast<uint16_t>(slot_get(THROWER, obj::hp));
    if (now != hp && now != 0x7FFF) {
      ++hits;
      EXPECT_EQ(static_cast<uint16_t>(hp - 1), now);
      EXPECT_EQ(ram16(ram::flash_timer), 7u);
      EXPECT_EQ(state(), 15u);
      hp = now;
    }
    if (state() == 16) destroyed = f;
    if (shot < 0 && count(134) >= 1 && count(135) >= 3 && hits >= 1) {
      shot = f;
      picture = render("bomb_thrower_fight.png");
    }
  }
  ASSERT_GT(destroyed, 0) << "worn down by returned bombs";
  EXPECT_EQ(hits, 10);
  EXPECT_EQ(sounds(0x0476), 9) << "no sound for the hit that takes the last point";
  EXPECT_EQ(sounds(0x0077), 1);
  EXPECT_GE(strikes_.size(), 10u);
  EXPECT_EQ(slot_get(THROWER, thrower::bomb_hittable), 0u);

  // The destroyed sequence: the leap and fall by the thrower's own numbers.
  int32_t y = 0x00B90000, vel = -0x70000;  // 7 px up at once
  int land = destroyed;
  do {
    ++land;
    y += vel;
    vel += 0x6000;
  } while (y <= 0x00C00000);
  const int awards = static_cast<int>(services().awards.size());
  run_to(land - 1);
  EXPECT_EQ(slot_get(THROWER, obj::substate), 1u);
  EXPECT_EQ(static_cast<int>(services().awards.size()), awards);
  run_to(land);
  EXPECT_EQ(slot_get(THROWER, obj::substate), 2u) << "landed";
  EXPECT_EQ(static_cast<int>(services().awards.size()), awards + 1);
  EXPECT_EQ(slot_get(THROWER, obj::y), fx(192));
  run_to(land + 11);
  EXPECT_EQ(slot_get(THROWER, obj::substate), 3u);
  // Runs off right, 1/16 px a frame faster each frame, until camera x + 352.
  int32_t x = static_cast<int32_t>(slot_get(THROWER, obj::x)), xv = 0;
  int hide = land + 11;
  do {
    ++hide;
    x += xv;
    xv += 0x1000;
  } while ((x >> 16) < 0x20C5 + 352);
  run_to(hide - 1);
  EXPECT_EQ(slot_get(THROWER, obj::hidden), 0u);
  run_to(hide);
  EXPECT_EQ(slot_get(THROWER, obj::hidden), 1u);
  EXPECT_EQ(slot_get(THROWER, obj::substate), 4u);
  run_to(hide + 21 + 60);
  EXPECT_EQ(slot_get(BARRIER, obj::type), 87u) << "flickering";
  run_to(hide + 21 + 61);
  EXPECT_EQ(slot_get(BARRIER, obj::type), 0u) << "the barrier is gone";
  EXPECT_EQ(state(), 17u);
  EXPECT_EQ(ram16(ram::camera_mode), 0u) << "the camera stays locked";
  EXPECT_EQ(ram16(ram::player_limits + 2), 0x21A8u);

  // The frame of the fight: the thrower behind the barrier, a bomb in the
  // air and flames on the floor line, on the background colour.
  ASSERT_GT(shot, 0);
  ASSERT_EQ(picture.width, 320);
  ASSERT_EQ(picture.height, 224);
  const int thrower_sx = 0x21E6 - 0x20C5, barrier_sx = 0x21A8 - 0x20C5;
  // The thrower's 16 x 32 block stands on the floor line 8 px each side of
  // its x: inside a tile its ink, on a tile's edge the outline.
  EXPECT_EQ(picture.at(thrower_sx - 4, 180), vdp_frame::argb(PALETTE[THROWER_INK]));
  EXPECT_EQ(picture.at(thrower_sx - 8, 180), vdp_frame::argb(PALETTE[1])) << "the thrower's outline";
  EXPECT_EQ(picture.at(thrower_sx - 4, 196), vdp_frame::argb(PALETTE[0])) << "nothing below the floor line";
  EXPECT_EQ(picture.at(barrier_sx, 150), vdp_frame::argb(PALETTE[BARRIER_INK]));
  EXPECT_EQ(picture.at(10, 10), vdp_frame::argb(PALETTE[0])) << "background";
  const auto colour_count = [&picture](uint8_t ink) {
    return std::count(picture.argb.begin(), picture.argb.end(), vdp_frame::argb(PALETTE[ink]));
  };
  EXPECT_GT(colour_count(BOMB_INK), 0);
  EXPECT_GT(colour_count(FLAME_INK), 0);
}

}  // namespace VXM_TEST_FILE
}  // namespace
