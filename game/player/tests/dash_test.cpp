// The charged dashes: rebounds from hard terrain and solid contact, the
// throw-back from a repelling strike, and the end of the dash with its
// velocities reduced word by word.
#include "game/player/tests/player_fixture.h"

namespace {
namespace VXM_TEST_FILE {
constexpr uint32_t REPELLED = 0x80000001;  // one object struck, and it repels

class DashTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    terrain_targets(rom::PLAYER_AIR_TERRAIN_TABLE,
                    {at::player_air_terrain_none_1, at::player_air_terrain_state_0, at::player_air_terrain_none_2,
                     at::player_air_terrain_state_13, at::player_air_terrain_none_3,
                     at::player_air_terrain_none_4, at::player_air_terrain_none_4});
    install_once();
  }
  void classes(uint16_t head, uint16_t right, uint16_t left, uint16_t feet) {
    ram_w16(ram::sensor0_terrain_class, head);
    ram_w16(ram::sensor1_terrain_class, right);
    ram_w16(ram::sensor2_terrain_class, left);
    ram_w16(ram::sensor3_terrain_class, feet);
  }
  void contacts(bool right, bool left, bool top) {
    ram_w16(ram::solid_contact_flags, right);
    ram_w16(ram::solid_contact_flags + 4, left);
    ram_w16(ram::solid_contact_flags + 12, top);
  }
};

TEST_F(DashTest, BounceRoutinesReverseAtEight) {
  struct Case { uint32_t routine; SlotField field; int32_t before, after; } cases[] = {
      {at::player_bounce_x, obj::x_vel, 0, -0x80000},
      {at::player_bounce_x, obj::x_vel, -0x8000, 0x80000},
      {at::player_bounce_x, obj::x_vel, 0x30000, -0x80000},
      {at::player_bounce_y, obj::y_vel, -1, 0x80000},
      {at::player_bounce_y, obj::y_vel, 0x10000, -0x80000},
      {at::player_bounce_x_b, obj::x_vel, 0, -0x80000},
      {at::player_bounce_x_b, obj::x_vel, static_cast<int32_t>(0x80000000), 0x80000},
  };
  for (const Case& c : cases) {
    player(7).field(c.field, static_cast<uint32_t>(c.before)).field(obj::y, 0x640000);
    cpu().a[1] = 0xFFFFC000;
    call(c.routine);
    EXPECT_EQ(field_l(c.field), c.after) << std::hex << c.routine << " " << c.before;
    EXPECT_EQ(field_l(obj::y), 0x640000) << "nothing else written";
  }
}

TEST_F(DashTest, SpentDashHalvesIntegerWordsAndRotatesFractions) {
  // Integer word ASR by one, fraction word ROL by one; the flags are those of
  // the last rotation, with X from the last arithmetic shift.
  struct Case { uint32_t vel, after; uint8_t ccr; } cases[] = {
      {0xFFFD0000, 0xFFFE0000, 0x14},  // -3.0 -> -2.0
      {0x00030000, 0x00010000, 0x14},  // +3.0 -> +1.0
      {0x00034000, 0x00018000, 0x18},  // +3.25 -> +1.5
      {0xFFFE8000, 0xFFFF0001, 0x01},  // -1.5 -> just above -1.0
      {0x00038000, 0x00010001, 0x11},  // +3.5 -> just over +1.0
      {0x00000000, 0x00000000, 0x04},
  };
  for (uint32_t handler : {at::player_state_dash_bounce, at::player_state_dash_up, at::player_state_dash_side,
                           at::player_state_dash_down}) {
    for (const Case& c : cases) {
      for (uint16_t charge : {1, 2}) {
        player(7).vel(static_cast<int32_t>(c.vel), static_cast<int32_t>(c.vel)).field(obj::charge, charge);
        classes(0, 0, 0, 0);
        contacts(false, false, false);
        states_set.clear();
        run_state_handler(handler);
        EXPECT_EQ(static_cast<uint32_t>(field_l(obj::x_vel)), c.after) << std::hex << handler << " " << c.vel;
        EXPECT_EQ(static_cast<uint32_t>(field_l(obj::y_vel)), c.after) << std::hex << handler << " " << c.vel;
        EXPECT_EQ(cpu().sr & 0x1F, c.ccr) << std::hex << handler << " " << c.vel;
        EXPECT_EQ(field_w(obj::charge), 0u);
        EXPECT_EQ(states_set, std::vector<int>{22});
      }
    }
  }
  // A charge of 3 lasts: no end this frame.
  player(7).vel(0x30000, 0).field(obj::charge, 3);
  states_set.clear();
  run_state_handler(at::player_state_dash_bounce);
  EXPECT_EQ(field_w(obj::charge), 1u);
  EXPECT_EQ(field_l(obj::x_vel), 0x30000);
  EXPECT_TRUE(states_set.empty());
}

TEST_F(DashTest, BounceDashReboundsFromWallsCeilingsAndFloors) {
  struct Case {
    const char* what;
    int32_t x_vel, y_vel;
    uint16_t head, right, left, feet;
    bool c_right, c_left, c_top;
    int32_t x_after, y_after;
    uint32_t anim;
  } cases[] = {
      {"free flight", 0x30000, -0x30000, 2, 2, 2, 2, false, false, false, 0x30000, -0x30000, 0x1234},
      {"right wall class 1, rising", 0x30000, -0x10000, 0, 1, 0, 0, false, false, false, -0x80000, -0x10000, 0x00FDAE},
      {"right wall class 6, falling", 0x8000, 0x10000, 0, 6, 0, 0, false, false, false, -0x80000, 0x10000, 0x00FDD2},
      {"right contact", 0x10000, 0, 0, 0, 0, 0, true, false, false, -0x80000, 0, 0x00FDD2},
      {"left side not looked at moving right", 0x10000, 0, 0, 0, 1, 0, false, true, false, 0x10000, 0, 0x1234},
      {"fraction-only negative looks left", -1, 0, 0, 0, 1, 0, false, false, false, 0x80000, 0, 0x00FDD2},
      {"left wall class 6, falling", -0x30000, 0x10000, 0, 0, 6, 0, false, false, false, 0x80000, 0x10000, 0x00FDD2},
      {"left wall class 1, rising", -0x30000, -0x10000, 0, 0, 1, 0, false, false, false, 0x80000, -0x10000, 0x00FDAE},
      {"left contact", -0x10000, 0, 0, 0, 0, 0, false, true, false, 0x80000, 0, 0x00FDD2},
      {"right side not looked at moving left", -0x10000, 0, 0, 6, 0, 0, true, false, false, -0x10000, 0, 0x1234},
      {"ceiling", 0, -0x20000, 6, 0, 0, 0, false, false, false, 0, 0x80000, 0x00FDC0},
      {"top contact", 0, -0x20000, 0, 0, 0, 0, false, false, true, 0, 0x80000, 0x00FDC0},
      {"floor", 0, 0x20000, 0, 0, 0, 1, false, false, false, 0, -0x80000, 0x00FDE4},
      {"no floor rebound from top contact", 0, 0x20000, 0, 0, 0, 0, false, false, true, 0, 0x20000, 0x1234},
      {"wall and floor: floor animation", 0x20000, 0x20000, 0, 1, 0, 6, false, false, false, -0x80000, -0x80000, 0x00FDE4},
  };
  for (const auto& c : cases) {
    player(7).vel(c.x_vel, c.y_vel).field(obj::charge, 40).anim_script(0x1234);
    classes(c.head, c.right, c.left, c.feet);
    contacts(c.c_right, c.c_left, c.c_top);
    run_state_handler(at::player_state_dash_bounce);
    EXPECT_EQ(field_l(obj::x_vel), c.x_after) << c.what;
    EXPECT_EQ(field_l(obj::y_vel), c.y_after) << c.what;
    EXPECT_EQ(static_cast<uint32_t>(field_l(obj::anim_script)), c.anim) << c.what;
    EXPECT_EQ(field_w(obj::attack_power), 16u);
    EXPECT_EQ(field_w(obj::charge), 38u);
  }
}

TEST_F(DashTest, RepellingStrikeThrowsBackIntoStateNine) {
  answers.attack_d7 = REPELLED;
  classes(0, 0, 0, 0);
  contacts(false, false, false);
  // Bounce dash: x reversed, facing from it, aux_mode 1 moving left, 2 right.
  struct B { int32_t x_vel; int32_t after; uint16_t mode; uint8_t facing; } bounce[] = {
      {0x30000, -0x80000, 1, 1}, {-0x30000, 0x80000, 2, 0}, {0, -0x80000, 1, 1},
  };
  for (const B& b : bounce) {
    player(7).vel(b.x_vel, 0).field(obj::charge, 40);
    run_state_handler(at::player_state_dash_bounce);
    EXPECT_EQ(state(), 9u);
    EXPECT_EQ(field_l(obj::x_vel), b.after);
    EXPECT_EQ(field_w(obj::aux_mode), b.mode);
    EXPECT_EQ(field_b(obj::facing), b.facing);
  }
  // The wall on the new side reverses again in the same frame.
  classes(0, 0, 1, 0);
  player(7).vel(0x30000, 0).field(obj::charge, 40);
  run_state_handler(at::player_state_dash_bounce);
  EXPECT_EQ(field_l(obj::x_vel), 0x80000);
  EXPECT_EQ(field_w(obj::aux_mode), 1u);
  classes(0, 0, 0, 0);
  // Upward dash: stops rising.
  player(6).vel(0, -0xA0000).field(obj::charge, 40);
  run_state_handler(at::player_state_dash_up);
  EXPECT_EQ(state(), 9u);
  EXPECT_EQ(field_l(obj::y_vel), 0);
  EXPECT_EQ(field_w(obj::attack_power), 32u);
  // Sideways and diagonal: thrown up at 8.0, the x step taken back, x reversed.
  for (uint32_t h : {at::player_state_dash_side, at::player_state_dash_diagonal}) {
    player(8).vel(0xA0000, 0).field(obj::charge, 40).x(300);
    run_state_handler(h);
    EXPECT_EQ(state(), 9u);
    EXPECT_EQ(field_l(obj::x), (300 << 16) - 0xA0000);
    EXPECT_EQ(field_l(obj::x_vel), -0x80000);
    int32_t y = field_l(obj::y_vel);
    EXPECT_EQ(y, h == at::player_state_dash_side ? -0x80000 : -0x80000 + 0x7000);
  }
  // Downward: the y step taken back and y_vel reversed.
  player(10).vel(0, 0xA0000).field(obj::charge, 40).y(100);
  run_state_handler(at::player_state_dash_down);
  EXPECT_EQ(state(), 9u);
  EXPECT_EQ(field_l(obj::y), (100 << 16) - 0xA0000);
  EXPECT_EQ(field_l(obj::y_vel), -0xA0000);
  // In the frame the charge runs out the end wins over state 9.
  player(7).vel(0x20000, 0).field(obj::charge, 2);
  states_set.clear();
  run_state_handler(at::player_state_dash_bounce);
  EXPECT_EQ(states_set, (std::vector<int>{9, 22}));
}

TEST_F(DashTest, UpwardSidewaysDownwardAndDiagonalTerrain) {
  contacts(false, false, false);
  // Upward dash under a hard ceiling: stopped and ended, no side response.
  classes(1, 0, 0, 0);
  player(6).vel(0x20000, -0xA0000).field(obj::charge, 40);
  clear_calls();
  states_set.clear();
  run_state_handler(at::player_state_dash_up);
  EXPECT_EQ(calls_to(at::player_terrain_x), 0);
  EXPECT_EQ(states_set, std::vector<int>{22});
  EXPECT_EQ(field_l(obj::y_vel), 0);
  EXPECT_EQ(field_l(obj::x_vel), 0x10000);
  // Sideways with charge left over hard ground: feet pushed out, state kept.
  for (uint16_t feet : {1, 6, 2}) {
    classes(0, 0, 0, feet);
    player(8).vel(0x40000, 0).field(obj::charge, 40);
    clear_calls();
    run_state_handler(at::player_state_dash_side);
    EXPECT_EQ(calls_to(at::player_probe_3_resolve), feet == 2 ? 0 : 1);
    EXPECT_EQ(state(), 8u);
  }
  // Sideways or diagonally into a wall on either hand: step back and
  // reverse, no animation change.
  struct Wall { uint32_t handler; uint16_t right, left; int32_t x_vel, x_vel_after; } walls[] = {
      {at::player_state_dash_side, 6, 0, 0x40000, -0x80000},
      {at::player_state_dash_side, 0, 6, -0x40000, 0x80000},
      {at::player_state_dash_side, 0, 1, -0x40000, 0x80000},
      {at::player_state_dash_diagonal, 1, 0, 0x40000, -0x80000},
      {at::player_state_dash_diagonal, 0, 6, -0x40000, 0x80000},
  };
  for (const Wall& w : walls) {
    SCOPED_TRACE(testing::Message() << std::hex << w.handler << " " << w.x_vel);
    classes(0, w.right, w.left, 0);
    player(8).vel(w.x_vel, 0).field(obj::charge, 40).x(200).anim_script(0x1234);
    run_state_handler(w.handler);
    EXPECT_EQ(field_l(obj::x), (200 << 16) - w.x_vel);
    EXPECT_EQ(field_l(obj::x_vel), w.x_vel_after);
    EXPECT_EQ(field_b(obj::facing), w.x_vel_after < 0 ? 1u : 0u);
    EXPECT_EQ(static_cast<uint32_t>(field_l(obj::anim_script)), 0x1234u);
  }
  // Downward onto hard ground: up again while charge lasts, the end after.
  for (uint16_t charge : {40, 2}) {
    classes(0, 0, 0, 6);
    player(10).vel(0, 0xA0000).field(obj::charge, charge);
    states_set.clear();
    run_state_handler(at::player_state_dash_down);
    EXPECT_EQ(states_set, charge > 2 ? std::vector<int>{6} : std::vector<int>{22}) << charge;
  }
  // Soft ground does not stop the downward dash.
  classes(0, 0, 0, 2);
  player(10).vel(0, 0xA0000).field(obj::charge, 40);
  states_set.clear();
  run_state_handler(at::player_state_dash_down);
  EXPECT_TRUE(states_set.empty());
  // Diagonal: falls under gravity; spent, it sets no state of its own, and
  // the landing table decides.
  struct D { uint16_t feet; std::vector<int> states; } diag[] = {{0, {}}, {1, {0}}, {3, {13}}};
  for (const D& d : diag) {
    classes(0, 0, 0, d.feet);
    player(11).vel(0x20000, 0x10000).field(obj::charge, 1);
    states_set.clear();
    run_state_handler(at::player_state_dash_diagonal);
    EXPECT_EQ(states_set, d.states);
    EXPECT_EQ(field_w(obj::charge), 0u);
    EXPECT_EQ(field_l(obj::y_vel), 0x17000) << "no reduction";
  }
}
}  // namespace VXM_TEST_FILE
}  // namespace
