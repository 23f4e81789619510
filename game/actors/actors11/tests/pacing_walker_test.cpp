// The pacing walker: its set-up frame and one walking frame per case.
#include "walkers_fixture.h"

namespace {
namespace VXM_TEST_FILE {

class PacingWalkerTest : public WalkersTest {
 protected:
  // Runs the base set-up before install(), then puts the floor at 160; the set-up frame lands the
  // walker on that floor at y 160 rather than at its spawn y of 90.
  void SetUp() override {
    WalkersTest::SetUp();
    install();
    floor_at(160);
  }
};

TEST_F(PacingWalkerTest, SetUpLandsBelowTheSpawnPointAndFacesThePlayerWithoutMoving) {
  // One player to the right of the spawn x of 300 and one to the left, so both facings are
  // checked: 500 > 300 gives facing 1, and 100 gives facing 0.
  for (int player : {500, 100}) {
    SlotBuilder(WALKER).type(200).pos(300, 90);
    player_at(player);
    step(at::actor_pacing_walker);
    EXPECT_EQ(uget(obj::state), 1u);
    EXPECT_EQ(slot_y(WALKER), 160);
    EXPECT_EQ(slot_x(WALKER), 300);
    EXPECT_EQ(uget(obj::facing), player > 300 ? 1u : 0u);
    EXPECT_EQ(sget(obj::x_vel), 0);
    EXPECT_EQ(uget(obj::flags), 0xD1u);
    EXPECT_EQ(uget(ground_walker::top_speed), 0x33000u);
    // With no random calls, the set-up frame only places and faces the walker; x_vel stays 0.
    EXPECT_EQ(services().random_calls, 0u) << "no acceleration on the set-up frame";
  }
}

TEST_F(PacingWalkerTest, WalkingFrameTurnsClampsAndTakesKnockback) {
  struct Case {
    const char* what;
    uint8_t facing;
    uint32_t x;
    int32_t x_vel;
    uint16_t damage;
    int32_t player;
    uint8_t want_facing;
    uint32_t want_x;
    int32_t want_vel;
  };
  // Positions are 16.16 fixed point, so 0x600000 is 96.0 and 0x3A00000 is 928.0, the turning
  // points. 0x200000 (32.0) and 0x3DF0000 (991.0) are the hard bounds. A walking frame adds 0x1D00
  // along the current velocity, giving -0x20000 → -0x21D00, even when the walker turns that frame.
  // A hit (damage 0xFFFE) replaces the velocity with 0xAF00 pointing away from the player at x
  // 500.
  const Case cases[] = {
      {"facing left at 96.0 keeps going", 0, 0x600000, -0x20000, 0, 500, 0, 0x600000, -0x21D00},
      {"facing left just below 96 turns", 0, 0x5FFFFF, -0x20000, 0, 500, 1, 0x5FFFFF, -0x21D00},
      {"facing right at 928.0 keeps going", 1, 0x3A00000, 0x20000, 0, 500, 1, 0x3A00000, 0x21D00},
      {"facing right just past 928 turns", 1, 0x3A00001, 0x20000, 0, 500, 0, 0x3A00001, 0x21D00},
      {"hit left of the player, facing right", 1, 0x1000000, 0x33000, 0xFFFE, 500, 1, 0x1000000, -0xAF00},
      {"hit right of the player, facing left", 0, 0x3000000, -0x33000, 0xFFFE, 500, 0, 0x3000000, 0xAF00},
      {"below 32.0: held at the bound and stopped", 0, 0x1F0000, -0x10000, 0, 500, 1, 0x200000, 0},
      {"above 991.0: held at the bound and stopped", 1, 0x3E00000, 0x10000, 0, 500, 0, 0x3DF0000, 0},
  };
  for (const Case& c : cases) {
    // x_fx sets the whole fixed-point x, fraction included, so the cases can sit one unit either
    // side of a turning point.
    SlotBuilder(WALKER).type(200).state(1).x_fx(c.x).y(160).facing(c.facing).x_vel(c.x_vel)
        .field(obj::damage, c.damage).hp(3).field(ground_walker::top_speed, 0x33000);
    player_at(c.player);
    step(at::actor_pacing_walker);
    EXPECT_EQ(uget(obj::facing), c.want_facing) << c.what;
    EXPECT_EQ(uget(obj::x), c.want_x) << c.what;
    EXPECT_EQ(sget(obj::x_vel), c.want_vel) << c.what;
    EXPECT_EQ(sget(obj::hp), -5) << c.what;
    EXPECT_EQ(sget(obj::damage), 0) << c.what;
    EXPECT_EQ(uget(obj::state), 1u) << c.what;
  }
}

TEST_F(PacingWalkerTest, APlayerInItsHurtReactionLosesThirtyTwoHpEveryWalkingFrame) {
  SlotBuilder(WALKER).type(200).state(1).pos(300, 160).field(ground_walker::top_speed, 0x33000);
  ram_w16(ram::player_state, 5);
  ram_w16(ram::player_hp, 100);
  // Three walking frames with the player in state 5 take 3 × 32 = 96, so 100 hp falls to 4. The
  // player's state 4 then takes nothing.
  for (int i = 0; i < 3; ++i) step(at::actor_pacing_walker);
  EXPECT_EQ(ram16(ram::player_hp), 4u);
  ram_w16(ram::player_state, 4);
  step(at::actor_pacing_walker);
  EXPECT_EQ(ram16(ram::player_hp), 4u);
}

TEST_F(PacingWalkerTest, PacesPastATurningPointByItsBrakingDistanceAndComesBack) {
  // The walker starts at x 120 moving left at its full top speed of 0x33000, past the left turning
  // point of 96.
  SlotBuilder(WALKER).type(200).state(1).x(120).y(160).facing(0).x_vel(-0x33000).flags(0xD1)
      .field(ground_walker::top_speed, 0x33000);
  // Starts far above any reachable x, so the first frame always lowers it.
  int32_t lowest = 1 << 30;
  int turned_at = -1;
  for (int f = 0; f < 200; ++f) {
    run_handler(at::actor_pacing_walker, WALKER);
    lowest = std::min(lowest, sget(obj::x));
    if (turned_at < 0 && uget(obj::facing) == 1) turned_at = f;
  }
  EXPECT_GE(turned_at, 0);
  // After turning, braking carries the walker below 96, but not as far as the 32 bound.
  EXPECT_LT(lowest, static_cast<int32_t>(fx(96)));
  EXPECT_GE(lowest, static_cast<int32_t>(fx(32)));
  EXPECT_GT(slot_x(WALKER), 96) << "back on its way right";
}

}  // namespace VXM_TEST_FILE
}  // namespace
