// The arena actors' shared steps, each run as a JSR with A1 = the actor.
#include "arena_fixture.h"

namespace {
namespace VXM_TEST_FILE {

// Adds the install call that ArenaTest::SetUp leaves out, so the registered routines and stubs are
// live before each test.
class ArenaStepsTest : public ArenaTest {
 protected:
  void SetUp() override {
    ArenaTest::SetUp();
    install();
  }
};

// The camera sits at (1000, 200) and the actor at offset (sx, sy) from it. Sound 0x044B is
// expected only when the frame is a multiple of 8 and the offset lies in 0-319 by 0-223. Offsets
// 320 and 224 are the first values outside that range.
TEST_F(ArenaStepsTest, SoundEveryEighthFrameOnlyWhileOnScreen) {
  struct Case { uint16_t frame; int32_t sx, sy; bool sound; };
  const Case cases[] = {
      {8, 0, 0, true},       {9, 0, 0, false},      {16, 319, 223, true},
      {0, 320, 100, false},  {0, 100, 224, false},  {0, -1, 100, false},  // left of the camera: large unsigned
      {0, 100, -1, false},
  };
  for (const Case& c : cases) {
    ram_w16(ram::frame_counter, c.frame);
    ram_w32(ram::camera_x, fx(1000));
    ram_w32(ram::camera_y, fx(200));
    SlotBuilder(ACTOR).type(1).pos(1000 + c.sx, 200 + c.sy);
    services().sounds.clear();
    step(at::actor_sound_while_visible);
    EXPECT_EQ(services().sounds, c.sound ? std::vector<uint16_t>{0x044B} : std::vector<uint16_t>{})
        << c.frame << " " << c.sx << "," << c.sy;
    // Only on silent cases, D7's low word holds frame & 7: frame 9 gives 1, frame 0 gives 0.
    if (!c.sound) {
      EXPECT_EQ(d(7) & 0xFFFF, c.frame & 7u);
    }
  }
}

// A leap needs negative damage and a player state from 6 to 11. Damage 0 or 3, and states 5, 12 or
// -1, leave the slot as it was. State -1 read as unsigned would fall outside the range, so this
// case also passes with an unsigned compare.
TEST_F(ArenaStepsTest, LeapOnlyWhenHitAndThePlayerIsInStatesSixToEleven) {
  struct Case { int16_t damage, state; int32_t actor_x, player_x; int32_t want_x_vel; };
  const Case cases[] = {
      {-1, 6, 1600, 1700, 0x90000},    // left of the player: toward +x
      {-4, 11, 1800, 1700, -0x90000},  // right of the player
      {-1, 8, 1700, 1700, -0x90000},   // level: left
      {0, 8, 1600, 1700, 0},           // no pending damage
      {3, 8, 1600, 1700, 0},
      {-1, 5, 1600, 1700, 0},
      {-1, 12, 1600, 1700, 0},
      {-1, -1, 1600, 1700, 0},         // signed compare of the state
  };
  for (const Case& c : cases) {
    SlotBuilder(ACTOR).type(1).x(c.actor_x).y(150).vel(0x1234, 0x5678)
        .field(obj::damage, static_cast<uint16_t>(c.damage));
    ram_w16(ram::player_state, static_cast<uint16_t>(c.state));
    player_at(c.player_x);
    // The marker shows whether D5 is written. On a leap, D5 holds the new x velocity.
    cpu().d[5] = 0xCAFE;
    step(at::actor_leap_toward_player);
    if (c.want_x_vel == 0) {
      EXPECT_EQ(uget(obj::x_vel), 0x1234u) << c.damage << " " << c.state;
      EXPECT_EQ(uget(obj::y_vel), 0x5678u);
      EXPECT_EQ(uget(obj::x), fx(c.actor_x));
      EXPECT_EQ(d(5), 0xCAFEu);
    } else {
      // The direction follows a strict compare. At x 1600 against the player's 1700 the velocity
      // is +0x90000. An equal or larger x gives -0x90000.
      EXPECT_EQ(sget(obj::x_vel), c.want_x_vel) << c.actor_x;
      EXPECT_EQ(sget(obj::y_vel), -0x80000);
      EXPECT_EQ(uget(obj::x), fx(c.actor_x) + static_cast<uint32_t>(c.want_x_vel)) << "moved at once";
      EXPECT_EQ(d(5), static_cast<uint32_t>(c.want_x_vel));
    }
    EXPECT_EQ(sget(obj::damage), c.damage) << "the pending damage is left to the manager";
  }
}

TEST_F(ArenaStepsTest, LookAtPlayerFacesRightOnlyWhenLeftOfThePlayer) {
  struct Case { int32_t actor_x, player_x; uint8_t facing; };
  // Facing 0x7F is preset so both results must be written. Equal positions give 0, and D0's low
  // byte mirrors the facing.
  for (const Case& c : {Case{1600, 1601, 1}, Case{1601, 1600, 0}, Case{1600, 1600, 0}}) {
    SlotBuilder(ACTOR).type(1).x(c.actor_x).facing(0x7F);
    player_at(c.player_x);
    cpu().d[0] = 0x12345678;
    step(at::actor_look_at_player);
    EXPECT_EQ(uget(obj::facing), c.facing) << c.actor_x;
    EXPECT_EQ(d(0) & 0xFF, c.facing);
  }
}

// The arena spans pixels 1560-1831. Only the bound in the direction of motion is tested, and a
// zero velocity counts as moving right, so 1900 at rest is clamped to 1831. A rebound halves
// before negating: -3 shifts to -2 and is negated to 2, whereas negating first would give 1. The
// stop variant clamps x and zeroes the velocity, and facing becomes 1 at the left bound and 0 at
// the right.
TEST_F(ArenaStepsTest, ArenaBoundsReboundAtHalfSpeedOrStop) {
  struct Case { bool rebound; uint32_t x; int32_t x_vel; uint32_t want_x; int32_t want_vel; uint8_t want_facing; };
  const Case cases[] = {
      {true, fx(1559), -0x40000, fx(1560), 0x20000, 1},
      {true, fx(1832), 0x30000, fx(1831), -0x18000, 0},
      {true, fx(1559) | 0xFFFF, -0x3, fx(1560), 2, 1},        // arithmetic shift, fraction dropped
      {true, fx(1560), -0x40000, fx(1560), -0x40000, 9},      // exactly on a bound: strict compares
      {true, fx(1831), 0x30000, fx(1831), 0x30000, 9},
      {true, fx(1500), 0, fx(1500), 0, 9},                    // standing counts as moving right
      {true, fx(1900), 0, fx(1831), 0, 0},
      {true, fx(1832), -0x8000, fx(1832), -0x8000, 9},        // -0.5 moves left: right bound not tested
      {true, fx(-5), -0x10000, fx(1560), 0x8000, 1},          // signed x word
      {false, fx(1559), -0x40000, fx(1560), 0, 1},
      {false, fx(1832), 0x30000, fx(1831), 0, 0},
      {false, fx(1560), -0x40000, fx(1560), -0x40000, 9},
      {false, fx(1500), 0, fx(1500), 0, 9},
  };
  for (const Case& c : cases) {
    SlotBuilder(ACTOR).type(1).x_fx(c.x).x_vel(c.x_vel).facing(9);
    step(c.rebound ? at::actor_rebound_in_x_range : at::actor_stop_in_x_range);
    EXPECT_EQ(uget(obj::x), c.want_x) << c.rebound << " " << std::hex << c.x << " " << c.x_vel;
    EXPECT_EQ(sget(obj::x_vel), c.want_vel) << c.rebound << " " << std::hex << c.x << " " << c.x_vel;
    EXPECT_EQ(uget(obj::facing), c.want_facing) << c.rebound << " " << std::hex << c.x;
  }
}

// The search starts at the slot after the actor and climbs. Actor 31 reaches 32, and with 32 taken
// it sets carry and spawns nothing.
TEST_F(ArenaStepsTest, EffectBesideTakesTheFirstFreeSlotAfterTheActor) {
  struct Case { int actor; std::vector<int> taken; uint8_t facing; int want_slot; };
  const Case cases[] = {
      {10, {}, 0, 11},
      {10, {11, 12}, 1, 13},
      {31, {}, 0, 32},       // the last general slot: the player-attack slot is still examined
      {31, {32}, 0, NO_SLOT},
  };
  for (const Case& c : cases) {
    // Builders without keep reset slots 1-63, so effects left by earlier cases do not count as
    // taken.
    for (int n = 1; n < 64; ++n) (void)SlotBuilder(n);
    SlotBuilder(c.actor).type(1).pos(1600, 150).facing(c.facing);
    for (int n : c.taken) SlotBuilder(n).type(7);
    step(at::actor_spawn_effect_beside, c.actor);
    EXPECT_EQ(carry(), c.want_slot == NO_SLOT) << c.actor;
    // Every later slot is checked, so a spawn in the wrong slot also fails.
    for (int n = c.actor + 1; n < 64; ++n) {
      bool want = n == c.want_slot;
      EXPECT_EQ(uget(obj::type, n) == 85, want) << "slot " << n;
    }
    if (c.want_slot == NO_SLOT) continue;
    // The effect is placed 16 pixels from the actor: facing 1 puts it to the left at 1584, facing
    // 0 to the right at 1616.
    EXPECT_EQ(uget(obj::x, c.want_slot), fx(c.facing ? 1584 : 1616));
    EXPECT_EQ(uget(obj::y, c.want_slot), fx(150));
    EXPECT_EQ(uget(obj::x_vel, c.want_slot) | uget(obj::y_vel, c.want_slot), 0u);
    EXPECT_EQ(uget(obj::anim_script, c.want_slot), 0x00040000u);
    EXPECT_EQ(uget(obj::timer, c.want_slot), 9u);
    EXPECT_EQ(cpu().a[3] & 0xFFFFFF, rom::ARENA_EFFECT_RECORD);
  }
}

// Runs once with the record idle and once busy. The call is recorded in both cases with
// PALETTE_FADE_SCRIPT. The 0x12345678 preset proves palette_script is overwritten with the
// record's address either way, while the record's word changes only when it started idle.
TEST_F(ArenaStepsTest, PaletteScriptNotedWhetherOrNotItStarted) {
  for (bool busy : {false, true}) {
    palette_starts.clear();
    ram_w16(ram::palette_scripts, busy ? 0x0033 : 0);
    SlotBuilder(ACTOR).type(1).field(leaper::palette_script, 0x12345678);
    step(at::actor_start_palette_script);
    EXPECT_EQ(palette_starts, std::vector<uint32_t>{rom::PALETTE_FADE_SCRIPT});
    EXPECT_EQ(cpu().a[1], 0xFF000000u | slot::address(ACTOR)) << "A1 is restored";
    EXPECT_EQ(uget(leaper::palette_script) & 0xFFFFFF, ram::palette_scripts);
    EXPECT_EQ(ram16(ram::palette_scripts), busy ? 0x0033u : 0x00AAu);
  }
}

}  // namespace VXM_TEST_FILE
}  // namespace
