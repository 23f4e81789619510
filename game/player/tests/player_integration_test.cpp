// The player on a synthetic stage, frame by frame through the object
// system's player-slot driver and every translated routine behind it: a
// scripted pad takes the player from standing through a walk, a jump, the
// fall, the landing, an attack and a crouch, and every frame's state,
// position and velocity is checked against a small model of the handlers'
// rules written from their descriptions (not from the code).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "game/testing/game_kit.h"
#include "game/testing/stage_world.h"


namespace {
namespace VXM_TEST_FILE {

constexpr int FLOOR_ROW = 7;
constexpr int32_t FLOOR_TOP = StageWorld::row_top(FLOOR_ROW) << 16;    // y 224
constexpr int32_t STAND_Y = FLOOR_TOP - (StageWorld::FEET_DY << 16);   // y 192: the feet on the floor
constexpr int X_MAX = StageWorld::COLUMNS * StageWorld::BLOCK;

constexpr uint8_t UP_DOWN = 0x02, LEFT = 0x04, RIGHT = 0x08, JUMP = 0x10, ATTACK = 0x40;

// ---- The model ---------------------------------------------------------------
// The player's rules for the states this walk visits, in the order of their
// handlers' steps, on a floor of solid blocks with nothing else around:
// - the driver moves the slot by its velocities, then the update counts the
//   state timer and runs the state's handler;
// - the terrain step puts feet that reach into the floor on its top with no
//   vertical speed; the tile action of solid ground takes 0.25 off the
//   horizontal speed, towards 0;
// - the pad steps x_vel by 0.5 up to 3.0 (a step past it is refused);
//   gravity adds 0.4375; a held jump in its first 32 frames takes 0.1875 off;
// - a jump starts at -5.25 with y raised by 5.25; the rise ends (state 3)
//   once y_vel's integer word is 0 or more; the air lands (state 0) on
//   ground; ground with nothing under the feet falls (state 3);
// - the attack ends after 8 frames (state 0); a state change zeroes the timer.
struct Player {
  int32_t x, y, x_vel, y_vel;
  int state, timer, facing;
};

class Model {
 public:
  explicit Model(const Player& start, int wall_left = 0) : p(start), wall_left_(wall_left) {}
  Player p;

  void frame(uint8_t held, uint8_t pressed) {
    p.x += p.x_vel;
    p.y += p.y_vel;
    p.timer += 1;
    switch (p.state) {
      case 0: ground(held, pressed, false); break;
      case 12: ground(held, pressed, true); break;
      case 1: walk(held, pressed); break;
      case 2: air(held, pressed, true); break;
      case 3: air(held, pressed, false); break;
      case 4: attack(); break;
      default: ADD_FAILURE() << "the walk never reaches state " << p.state;
    }
    // The horizontal bounds: 16 pixels inside the stage.
    int next = (p.x + p.x_vel) >> 16;
    if (next < 16) { p.x = 16 << 16; p.x_vel = 0; }
    if (next > X_MAX - 16) { p.x = (X_MAX - 16) << 16; p.x_vel = 0; }
  }

 private:
  int wall_left_;
  void set(int state) {
    p.state = state;
    p.timer = 0;
  }
  // The terrain step and the tile action; true on solid ground.
  bool terrain() {
    bool ground = (p.y >> 16) + StageWorld::FEET_DY >= (FLOOR_TOP >> 16);
    if (ground) {
      p.y = STAND_Y;
      p.y_vel = 0;
    }
    // A wall block on the floor row above: the right side stops at its left edge.
    int side = (p.x >> 16) + StageWorld::SIDE_DX;
    if (wall_left_ && side >= wall_left_ && side < wall_left_ + StageWorld::BLOCK) {
      p.x = (wall_left_ - StageWorld::SIDE_DX) << 16;
      p.x_vel = 0;
    }
    if (ground) p.x_vel = p.x_vel >= 0 ? std::max(p.x_vel - 0x4000, 0) : std::min(p.x_vel + 0x4000, 0);
    return ground;
  }
  void accel(uint8_t held) {
    if (held & RIGHT) {
      if (p.x_vel + 0x8000 <= 0x30000) p.x_vel += 0x8000;
    } else if (held & LEFT) {
      if (p.x_vel - 0x8000 >= -0x30000) p.x_vel -= 0x8000;
    }
  }
  void face(uint8_t held) {
    if (held & LEFT) p.facing = 1;
    else if (held & RIGHT) p.facing = 0;
  }
  void launch() {
    p.y_vel = -0x54000;
    p.y -= 0x54000;
    set(2);
  }
  // Standing (state 0) and crouching (state 12).
  void ground(uint8_t held, uint8_t pressed, bool crouching) {
    bool on_ground = terrain();
    if (held & (LEFT | RIGHT)) {
      accel(held);
      set(1);
      face(held);
    }
    if (crouching ? !(held & UP_DOWN) : (held & UP_DOWN)) set(crouching ? 0 : 12);
    if (pressed & ATTACK) set(4);
    if (!on_ground) set(3);
    if (pressed & JUMP) launch();
  }
  void walk(uint8_t held, uint8_t pressed) {
    bool on_ground = terrain();
    if (!(held & (LEFT | RIGHT))) set(0);
    face(held);
    accel(held);
    if (pressed & ATTACK) set(4);
    if (!on_ground) set(3);
    if (pressed & JUMP) launch();
  }
  void air(uint8_t held, uint8_t pressed, bool rising) {
    if (rising) {
      if ((p.y_vel >> 16) >= 0) set(3);
      if (p.timer <= 32 && (held & JUMP)) p.y_vel -= 0x3000;
    }
    bool on_ground = terrain();
    p.y_vel += 0x7000;
    accel(held);
    face(held);
    if (pressed & ATTACK) set(23);
    if (on_ground) set(0);
  }
  void attack() {
    bool on_ground = terrain();
    if (p.timer > 7) set(0);
    if (!on_ground) set(3);
  }
};

// ---- The pad script ----------------------------------------------------------
struct PadSpan {
  int first, last;  // frames, from 1
  uint8_t held;
  uint8_t pressed;  // on the span's first frame
};
const PadSpan SCRIPT[] = {
    {1, 2, 0, 0},                       // stand
    {3, 17, RIGHT, RIGHT},              // walk right, speeding up against the ground's drag
    {18, 18, RIGHT | JUMP, JUMP},       // jump
    {19, 21, RIGHT | JUMP, 0},          // held: a higher rise for three frames
    {22, 29, RIGHT, 0},
    {30, 70, 0, 0},                     // let go: fall, land, slide to a stop
    {71, 76, LEFT, LEFT},               // turn and walk left
    {77, 84, 0, 0},                     // stop
    {85, 85, ATTACK, ATTACK},           // attack: eight frames
    {86, 95, 0, 0},
    {96, 99, UP_DOWN, UP_DOWN},         // crouch
    {100, 104, 0, 0},                   // stand up
};
constexpr int FRAMES = 104;

void pad_for(int frame, uint8_t& held, uint8_t& pressed) {
  held = pressed = 0;
  for (const PadSpan& s : SCRIPT) {
    if (frame < s.first || frame > s.last) continue;
    held = s.held;
    pressed = frame == s.first ? s.pressed : 0;
  }
}

std::string fx(int32_t v) {
  char buf[32];
  snprintf(buf, sizeof buf, "%s%d+$%04X", v < 0 ? "-" : "", std::abs(v) >> 16, std::abs(v) & 0xFFFF);
  return buf;
}

class PlayerIntegrationTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    StageWorld::build(image());
    install_game();
    StageWorld::floor(FLOOR_ROW);

    // Which handler serves which state, and where each terrain class leads.
    StageWorld::player_states(image(), {{0, at::player_stand},
                                        {1, at::player_walk},
                                        {2, at::player_jump_rise},
                                        {3, at::player_fall},
                                        {4, at::player_ground_attack},
                                        {12, at::player_crouch},
                                        {13, at::player_state_coast},
                                        {17, at::player_teeter},
                                        {23, at::player_air_attack}});
    // Class 0 (nothing under the feet) falls, class 1 (ground) stays or lands.
    image().state_table(rom::PLAYER_GROUND_TERRAIN_TABLE,
                        {at::player_to_state_3, at::player_ground_skip_1, at::player_ground_skip_2,
                         at::player_ground_skip_3, at::player_ground_skip_4, at::player_ground_skip_5,
                         at::player_to_state_13});
    image().state_table(rom::PLAYER_WALK_TERRAIN_TABLE,
                        {at::player_walk_terrain_state_3, at::player_walk_terrain_none_1,
                         at::player_walk_terrain_none_2, at::player_walk_terrain_none_3,
                         at::player_walk_terrain_none_4, at::player_walk_terrain_none_5,
                         at::player_walk_terrain_state_13});
    image().state_table(rom::PLAYER_AIR_TERRAIN_TABLE,
                        {at::player_air_terrain_none_1, at::player_air_terrain_state_0,
                         at::player_air_terrain_none_2, at::player_air_terrain_none_3,
                         at::player_air_terrain_none_4, at::player_air_terrain_state_13,
                         at::player_air_terrain_none_4});
    image().state_table(rom::PLAYER_GROUND_ATTACK_TERRAIN_TABLE,
                        {at::player_ground_attack_terrain_state_3, at::player_ground_attack_terrain_none_1,
                         at::player_ground_attack_terrain_none_2, at::player_ground_attack_terrain_none_3,
                         at::player_ground_attack_terrain_none_4, at::player_ground_attack_terrain_none_5,
                         at::player_ground_attack_terrain_state_13});
  }

  SlotBuilder place_player(int x) {
    SlotBuilder b(0);
    b.type(1).state(0).flags(1).pos(x, STAND_Y >> 16).hp(20).box(12, 32);
    b.field(obj::x_min, 0).field(obj::x_max, X_MAX).field(obj::y_min, 0).field(obj::y_max, 400);
    return b;
  }

  // One frame of the game phase's player work: the pad, then the driver.
  void frame(int n, uint8_t held, uint8_t pressed) {
    ram_w16(ram::frame_counter, static_cast<uint32_t>(n));
    ram_w8(ram::pad_held, held);
    ram_w8(ram::pad_pressed, pressed);
    call(at::obj_run_player_slot);
  }

  Player seen() const {
    return {slot_get_signed(0, obj::x),      slot_get_signed(0, obj::y),
            slot_get_signed(0, obj::x_vel),  slot_get_signed(0, obj::y_vel),
            static_cast<int>(slot_get(0, obj::state)), static_cast<int>(slot_get(0, obj::timer)),
            static_cast<int>(slot_get(0, obj::facing))};
  }
};

TEST_F(PlayerIntegrationTest, ScriptedPadWalksJumpsLandsAttacksAndCrouches) {
  const Player start{100 << 16, STAND_Y, 0, 0, 0, 0, 0};
  place_player(100);
  Model model(start);

  std::vector<int> states{0};
  std::vector<Player> got;
  for (int f = 1; f <= FRAMES; ++f) {
    uint8_t held, pressed;
    pad_for(f, held, pressed);
    frame(f, held, pressed);
    model.frame(held, pressed);
    const Player s = seen(), w = model.p;
    got.push_back(s);
    if (s.state != states.back()) states.push_back(s.state);
    SCOPED_TRACE(testing::Message() << "frame " << f << ": x " << fx(s.x) << " y " << fx(s.y) << " x_vel "
                                    << fx(s.x_vel) << " y_vel " << fx(s.y_vel) << " state " << s.state);
    EXPECT_EQ(s.state, w.state);
    EXPECT_EQ(s.timer, w.timer);
    EXPECT_EQ(s.facing, w.facing);
    EXPECT_EQ(s.x, w.x) << "model " << fx(w.x);
    EXPECT_EQ(s.y, w.y) << "model " << fx(w.y);
    EXPECT_EQ(s.x_vel, w.x_vel) << "model " << fx(w.x_vel);
    EXPECT_EQ(s.y_vel, w.y_vel) << "model " << fx(w.y_vel);
    if (HasFailure()) break;
  }
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(states, (std::vector<int>{0, 1, 2, 3, 0, 1, 0, 4, 0, 12, 0}));

  // Rows worked out by hand, as a check of the model itself.
  auto row = [&](int f) { return got[static_cast<size_t>(f - 1)]; };
  // Frame 2 of the walk script (frame 3): the stand's walk transition of
  // frame 3 steps x_vel to 0.5 first ... frame 4 moves by it, the ground
  // takes 0.25, the pad adds 0.5: 0.75.
  EXPECT_EQ(row(3).state, 1);
  EXPECT_EQ(row(3).x_vel, 0x8000);
  EXPECT_EQ(row(4).x, (100 << 16) + 0x8000);
  EXPECT_EQ(row(4).x_vel, 0xC000);
  // The take-off: still on the ground for the step, then y - 5.25 and -5.25.
  EXPECT_EQ(row(18).state, 2);
  EXPECT_EQ(row(18).y, STAND_Y - 0x54000);
  EXPECT_EQ(row(18).y_vel, -0x54000);
  // Frame 19: moved by -5.25; the held jump (timer 1) takes 0.1875, gravity adds 0.4375: -5.0.
  EXPECT_EQ(row(19).y, STAND_Y - 2 * 0x54000);
  EXPECT_EQ(row(19).y_vel, -0x50000);
  // Three lifted frames (-5.0, -4.75, -4.5 after them), then 0.4375 a frame:
  // -4.5 + 0.4375 k first has an integer word of 0 at k = 11 (+0.3125), in
  // frame 32, whose successor ends the rise: frame 33 is in state 3.
  EXPECT_EQ(row(21).y_vel, -0x48000);
  EXPECT_EQ(row(32).state, 2);
  EXPECT_EQ(row(32).y_vel, 0x5000);
  EXPECT_EQ(row(33).state, 3);
  // The landing: y back on the floor, the landing frame's gravity left in y_vel.
  int land = 0;
  for (int f = 34; f <= FRAMES && !land; ++f)
    if (row(f).state == 0) land = f;
  ASSERT_NE(land, 0);
  EXPECT_EQ(row(land).y, STAND_Y);
  EXPECT_EQ(row(land).y_vel, 0x7000);
  EXPECT_EQ(row(land + 1).y_vel, 0);
  // The attack of frame 85 ends in its eighth frame.
  EXPECT_EQ(row(92).state, 4);
  EXPECT_EQ(row(93).state, 0);
  // The attack object went beside the player, on its left (the walk left turned it).
  EXPECT_EQ(slot_get(32, obj::type), 9u);
  EXPECT_EQ(slot_x(32), (row(85).x >> 16) + StageWorld::ATTACK_DX[1]);
  EXPECT_EQ(row(85).facing, 1);
}

TEST_F(PlayerIntegrationTest, WalkingIntoAWallStopsAtItsEdge) {
  // A block standing on the floor at x 320-351: the right side sensor (12
  // pixels out) stops the player at x 308 with no speed, and the pad's step
  // after it leaves 0.5, which the next frame's stop takes back.
  constexpr int WALL_COLUMN = 10;
  StageWorld::block(WALL_COLUMN, FLOOR_ROW - 1, StageWorld::SOLID);
  place_player(290);
  Model model({290 << 16, STAND_Y, 0, 0, 0, 0, 0}, WALL_COLUMN * StageWorld::BLOCK);
  int stopped = 0;
  for (int f = 1; f <= 20; ++f) {
    frame(f, RIGHT, f == 1 ? RIGHT : 0);
    model.frame(RIGHT, f == 1 ? RIGHT : 0);
    const Player s = seen(), w = model.p;
    SCOPED_TRACE(testing::Message() << "frame " << f << ": x " << fx(s.x) << " x_vel " << fx(s.x_vel));
    EXPECT_EQ(s.state, w.state);
    EXPECT_EQ(s.x, w.x) << "model " << fx(w.x);
    EXPECT_EQ(s.x_vel, w.x_vel) << "model " << fx(w.x_vel);
    EXPECT_EQ(s.y, STAND_Y);
    if (s.x == (308 << 16) && s.x_vel == 0x8000) ++stopped;
  }
  EXPECT_GE(stopped, 5) << "the walk reaches the wall and stays against it";
  EXPECT_EQ(seen().state, 1) << "still walking";
}

TEST_F(PlayerIntegrationTest, TheFloorBeyondTheCameraExtentHoldsThePlayer) {
  // The camera stops at 320 x 224, left of the walk's end and above the
  // floor's top: the player walks on past x 320 on the same floor.
  StageWorld::scroll_extent(0, 0);
  place_player(280);
  Model model({280 << 16, STAND_Y, 0, 0, 0, 0, 0});
  for (int f = 1; f <= 40; ++f) {
    frame(f, RIGHT, f == 1 ? RIGHT : 0);
    model.frame(RIGHT, f == 1 ? RIGHT : 0);
    const Player s = seen(), w = model.p;
    SCOPED_TRACE(testing::Message() << "frame " << f << ": x " << fx(s.x) << " y " << fx(s.y));
    EXPECT_EQ(s.state, w.state);
    EXPECT_EQ(s.x, w.x) << "model " << fx(w.x);
    EXPECT_EQ(s.y, STAND_Y);
    if (HasFailure()) break;
  }
  EXPECT_GT(seen().x >> 16, 320 + 32) << "the walk went past the extent";
  EXPECT_EQ(seen().state, 1) << "still walking on the floor";
}

}  // namespace VXM_TEST_FILE
}  // namespace
