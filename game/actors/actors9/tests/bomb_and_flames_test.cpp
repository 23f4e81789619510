// The bomb: its flight and landing, the row of flames, the turn when the
// player hits it, the reflected flight against the thrower, the burst; and
// the flame's rise and drop.
#include <cmath>

#include "bomb_thrower_fixture.h"

namespace {
namespace VXM_TEST_FILE {

using namespace bomb_fixture;

constexpr int BOMB = FIRST_EFFECT + 3;
constexpr int32_t CAM_X = 0x20C5;

class BombTest : public BombThrowerTest {
 protected:
  void bomb(uint16_t state, int32_t x, int32_t y) {
    SlotBuilder(BOMB).type(134).state(state).pos(x, y).box(5, 11).flags(0x53).vel(-0x10000, 0x20000);
  }
  void thrower(int16_t hp, uint16_t hittable) {
    SlotBuilder(THROWER).type(133).state(14).substate(2).pos(0x21E6, 192).box(16, 40).hp(hp)
        .field(thrower::bomb_hittable, hittable);
  }
  static constexpr ManagerRegs still() {
    ManagerRegs r;
    r.move = false;
    return r;
  }
  HandlerRun run(int frames = 1) { return run_handler(at::actor_bomb, BOMB, frames, still()); }

  void SetUp() override {
    BombThrowerTest::SetUp();
    ram_w16(ram::camera_x, CAM_X);
  }
};

TEST_F(BombTest, FlightLandsOnTheFloorLineHiddenAndHarmlessToHitWithASound) {
  for (int32_t y : {191, 192, 200}) {
    SCOPED_TRACE(y);
    bomb(0, 0x2150, y);
    SlotBuilder(BOMB, SlotBuilder::keep).timer(9).field(bomb::flame_count, 4);
    services().sounds.clear();
    run();
    if (y < 192) {
      EXPECT_EQ(slot_get(BOMB, obj::y_vel), 0x23000u) << "gravity 0.1875";
      EXPECT_EQ(slot_get(BOMB, obj::state), 0u);
      EXPECT_TRUE(services().sounds.empty());
      continue;
    }
    EXPECT_EQ(slot_get(BOMB, obj::x_vel), 0u);
    EXPECT_EQ(slot_get(BOMB, obj::y_vel), 0u);
    EXPECT_EQ(slot_get(BOMB, obj::flags), 0x13u) << "attackable cleared, still hurts";
    EXPECT_EQ(slot_get(BOMB, obj::hidden), 1u);
    EXPECT_EQ(slot_get(BOMB, obj::timer), 0u);
    EXPECT_EQ(slot_get(BOMB, bomb::flame_count), 0u);
    EXPECT_EQ(slot_get(BOMB, obj::state), 1u);
    EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0022}));
  }
}

// Seven flames on the even counts 0-12, all from where the bomb landed,
// each from its table entry; the bomb goes with the seventh.
TEST_F(BombTest, FlamesComeEveryOtherFrameAndTheBombGoesWithTheSeventh) {
  bomb(1, 0x2150, 192);
  SlotBuilder(BOMB, SlotBuilder::keep).x_fx(fx(0x2150) | 0x4000);
  std::vector<int> made;
  HandlerRun r{};
  for (int f = 1; f <= 20 && !r.freed; ++f) {
    int used = 0;
    for (int s = FIRST_EFFECT; s < slot::COUNT; ++s) used += slot_get(s, obj::type) == 135;
    r = run();
    int now = 0;
    for (int s = FIRST_EFFECT; s < slot::COUNT; ++s) now += slot_get(s, obj::type) == 135;
    if (now > used) made.push_back(f);
    if (r.freed) {
      EXPECT_EQ(f, 13);
    }
  }
  EXPECT_TRUE(r.freed);
  EXPECT_EQ(made, (std::vector<int>{1, 3, 5, 7, 9, 11, 13}));
  const int flame_slots[7] = {FIRST_EFFECT, FIRST_EFFECT + 1, FIRST_EFFECT + 2, FIRST_EFFECT + 4, FIRST_EFFECT + 5,
                              FIRST_EFFECT + 6, FIRST_EFFECT + 7};
  for (int k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    const int s = flame_slots[k];
    EXPECT_EQ(slot_get(s, obj::type), 135u);
    EXPECT_EQ(slot_get(s, obj::x), fx(0x2150) | 0x4000);
    EXPECT_EQ(slot_get(s, obj::y), fx(192));
    EXPECT_EQ(slot_get(s, obj::x_vel), 0xFFFA0000u);
    EXPECT_EQ(slot_get_signed(s, obj::y_vel), -(flame_speed(k) << 16));
    EXPECT_EQ(slot_get(s, obj::anim_script), flame_script(k));
    EXPECT_EQ(slot_get(s, flame::base_y), fx(192));
    EXPECT_EQ(slot_get(s, flame::rise_span), static_cast<uint32_t>(flame_span(k)) << 16);
    EXPECT_EQ(slot_get(s, obj::events), 0u);
    EXPECT_EQ(slot_get(s, obj::flags), 0x13u);
    EXPECT_EQ(slot_get(s, obj::box_w), 5u);
    EXPECT_EQ(slot_get(s, obj::box_h), 11u);
  }
}

TEST_F(BombTest, FullEffectPoolAtAFlamesTurnFreesTheBomb) {
  bomb(1, 0x2150, 192);
  SlotBuilder(BOMB, SlotBuilder::keep).timer(4).field(bomb::flame_count, 2);
  fill_effect_pool(85);
  EXPECT_TRUE(run().freed);
  bomb(1, 0x2150, 192);
  SlotBuilder(BOMB, SlotBuilder::keep).timer(5);
  EXPECT_FALSE(run().freed) << "odd counts make no flame and need no slot";
  EXPECT_EQ(slot_get(BOMB, obj::timer), 6u);
}

// Hit by the player: turned back and flying reflected on the same frame.
// One frame in eight reverses its velocity; the others aim it from the
// player through the bomb at speed 240 and add the player's motion. A bomb
// found in state 2 by the table turns back the same way, without the hit.
TEST_F(BombTest, HitTurnsTheBombBack) {
  struct Case {
    uint16_t frame;
    bool reverses;
    bool hit;
  };
  for (Case c : {Case{16, true, true}, Case{17, false, true}, Case{16, true, false}}) {
    SCOPED_TRACE(c.frame * 10 + c.hit);
    bomb(c.hit ? 0 : 2, 0x2100, 120);
    SlotBuilder(BOMB, SlotBuilder::keep).hp(c.hit ? -2 : 0).field(obj::hidden, 1);
    thrower(9, 1);
    ram_w16(ram::frame_counter, c.frame);
    ram_w32(ram::player_x, fx(0x2100 - 30));
    ram_w32(ram::player_y, fx(120 + 30));
    ram_w32(ram::player_x_vel, 0x00030000);
    ram_w32(ram::player_y_vel, 0xFFFF0000);
    services().sounds.clear();
    run();
    if (c.hit) {
      EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0202}));
      EXPECT_EQ(slot_get(BOMB, obj::flags), 0x03u) << "no longer hurts, no longer attackable";
      EXPECT_EQ(slot_get(BOMB, obj::damage), 0x7FFFu);
      EXPECT_EQ(slot_get(BOMB, obj::hp), 0x7FFFu);
      EXPECT_EQ(slot_get(BOMB, obj::hidden), 0u);
    } else {
      EXPECT_TRUE(services().sounds.empty());
      EXPECT_EQ(slot_get(BOMB, obj::flags), 0x53u);
      EXPECT_EQ(slot_get(BOMB, obj::hp), 0u);
      EXPECT_EQ(slot_get(BOMB, obj::hidden), 1u);
    }
    EXPECT_EQ(slot_get(BOMB, obj::state), 3u);
    if (c.reverses) {
      EXPECT_EQ(slot_get_signed(BOMB, obj::x_vel), 0x10000);
      EXPECT_EQ(slot_get_signed(BOMB, obj::y_vel), -0x20000 + 0x3000) << "then reflected flight's gravity";
    } else {
      // Direction from the player up-right to the bomb: 56 of 64.
      const double a = 56 * 4 * 2.0 * M_PI / 256.0;
      const int32_t vx = static_cast<int32_t>(std::lround(255.0 * std::cos(a))) * 240 * 8;
      const int32_t vy = static_cast<int32_t>(std::lround(255.0 * std::sin(a))) * 240 * 8;
      EXPECT_EQ(slot_get_signed(BOMB, obj::x_vel), vx + 0x18000);
      EXPECT_EQ(slot_get_signed(BOMB, obj::y_vel), vy - 0x10000 + 0x3000);
    }
  }
}

// Reflected: a hit on an open thrower takes a point off it (at 0 it goes to
// -1 without the sound), flashes and sets the thrower's hurt state; past
// the view's right edge or against a closed thrower the bomb bursts on the
// floor line instead.
TEST_F(BombTest, ReflectedBombAgainstTheThrowerAndTheFloorLine) {
  struct Case {
    const char* name;
    int32_t x, y;
    int16_t hp;
    uint16_t hittable;
    bool hits;
    int16_t hp_after;
    std::vector<uint16_t> sounds;
    bool bursts;
    bool x_stopped;
  };
  const Case cases[] = {
      {"open thrower", 0x21E6, 180, 5, 1, true, 4, {0x0476}, true, false},
      {"last point", 0x21E6, 180, 0, 1, true, -1, {}, true, false},
      {"indestructible", 0x21E6, 180, 0x7FFF, 1, true, 0x7FFF, {}, true, false},
      {"closed thrower, in the air", 0x21E6, 180, 5, 0, false, 5, {}, false, false},
      {"closed thrower, floor line", 0x21E6, 192, 5, 0, false, 5, {0x0406}, true, false},
      {"missed, in the air", 0x2100, 100, 5, 1, false, 5, {}, false, false},
      {"past the edge over the thrower", CAM_X + 344, 180, 5, 1, false, 5, {}, false, true},
      {"past the edge, floor line", CAM_X + 400, 195, 5, 1, false, 5, {0x0406}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bomb(3, c.x, c.y);
    SlotBuilder(BOMB, SlotBuilder::keep).hp(0x7FFF).flags(0x03).field(obj::anim_timer, 5);
    SlotBuilder(THROWER).type(133).state(14).substate(2).pos(0x21E6, 192).box(16, 40).hp(c.hp)
        .field(thrower::bomb_hittable, c.hittable).field(obj::x, fx(c.x_stopped ? CAM_X + 344 : 0x21E6));
    ram_w16(ram::flash_timer, 0);
    services().sounds.clear();
    run();
    EXPECT_EQ(services().sounds, c.sounds);
    EXPECT_EQ(static_cast<int16_t>(slot_get(THROWER, obj::hp)), c.hp_after);
    EXPECT_EQ(ram16(ram::flash_timer), c.hits ? 7u : 0u);
    EXPECT_EQ(slot_get(THROWER, obj::state), c.hits ? 15u : 14u);
    EXPECT_EQ(slot_get(THROWER, obj::substate), c.hits ? 0u : 2u);
    if (c.bursts) {
      EXPECT_EQ(slot_get(BOMB, obj::state), 4u);
      EXPECT_EQ(slot_get(BOMB, obj::anim_timer), 0u);
      EXPECT_EQ(slot_get(BOMB, obj::anim_script), rom::BOMB_BURST_ANIM);
      EXPECT_EQ(slot_get(BOMB, obj::x_vel), 0u);
      EXPECT_EQ(slot_get(BOMB, obj::y_vel), 0u);
      EXPECT_EQ(slot_get(BOMB, obj::timer), 4u);
    } else {
      EXPECT_EQ(slot_get(BOMB, obj::state), 3u);
      EXPECT_EQ(slot_get(BOMB, obj::y_vel), 0x23000u);
      EXPECT_EQ(slot_get(BOMB, obj::x_vel), c.x_stopped ? 0u : 0xFFFF0000u);
    }
  }
}

// Five frames with one motionless puff each 3 px above a random point, if
// a slot is free; freed on the fifth.
TEST_F(BombTest, BurstMakesAPuffAFrameForFiveFrames) {
  bomb(4, 0x2190, 150);
  SlotBuilder(BOMB, SlotBuilder::keep).timer(4);
  const HandlerRun r = run(10);
  EXPECT_EQ(r.frames, 5);
  EXPECT_TRUE(r.freed);
  const auto puffs = calls_at(at::obj_spawn_effect_from_record);
  ASSERT_EQ(puffs.size(), 5u);
  for (const StubCall& c : puffs) {
    EXPECT_EQ(c.cpu.a[3] & 0xFFFFFF, rom::BOMB_BURST_RECORD);
    EXPECT_EQ(c.cpu.d[1], fx(147));
    EXPECT_EQ(c.cpu.d[2], 0u);
    EXPECT_EQ(c.cpu.d[3], 0u);
  }
  const auto points = calls_at(at::obj_random_point_near_actor);
  EXPECT_EQ(points[0].cpu.d[6], 31u);
  EXPECT_EQ(points[0].cpu.d[7], 15u);

  bomb(4, 0x2190, 150);
  SlotBuilder(BOMB, SlotBuilder::keep).timer(4);
  fill_effect_pool(85);
  ram_w16(slot_at(BOMB), 134);
  clear_calls();
  EXPECT_EQ(run(10).frames, 5) << "the count-down goes on without puffs";
  EXPECT_TRUE(calls_at(at::obj_spawn_effect_from_record).empty());
}

// A flame rises until it is its span above its base line, then drops back.
TEST_F(BombTest, FlameDropsBackOnceItHasRisenItsSpan) {
  struct Case {
    uint32_t y;
    uint32_t after;
  };
  for (Case c : {Case{fx(185), fx(185)}, Case{fx(184) + 1, fx(184) + 1}, Case{fx(184), fx(192)}, Case{fx(170), fx(192)}}) {
    SlotBuilder(BOMB).type(135).y_fx(c.y).field(flame::base_y, fx(192)).field(flame::rise_span, fx(8));
    run_handler(at::actor_flame, BOMB, 1, still());
    EXPECT_EQ(slot_get(BOMB, obj::y), c.after) << c.y;
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
