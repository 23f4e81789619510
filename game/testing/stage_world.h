// A small synthetic stage for integration tests that run the player (and the
// objects around it) through the real routines: a 16 x 8-block layout in
// work RAM that the terrain probes read, the terrain kinds' handler tables,
// one sensor table for every player state, stop scripts for the player's
// animations and a one-piece mapping frame. The player's terrain step and
// sensor responses are the real ones, so the terrain a test builds is what
// the player meets.
//
//   class MyTest : public GameTest {
//     void SetUp() override {
//       GameTest::SetUp();
//       StageWorld::build(image());
//       ... the real routines, install()
//       StageWorld::floor(7);
//     }
//   };
//
// Blocks are 32 pixels; block number 0 is empty (kind 0, class 0) and
// SOLID (kind 1, class 1) is solid ground: the feet land on its top, the
// head stops below it, the sides stop at its edges, and standing on it slows
// the player by 0.25 pixel per frame.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

#include "game/common/game_common.h"
#include "game/testing/rom_image.h"
#include "runtime/exec/dispatch.h"

struct StageWorld {
  static constexpr int COLUMNS = 16;   // 512 pixels
  static constexpr int ROWS = 8;       // 256 pixels
  static constexpr int BLOCK = 32;
  static constexpr uint8_t EMPTY = 0;
  static constexpr uint8_t SOLID = 8;  // kind 1
  static constexpr uint32_t LAYOUT = ram::alt_layout;

  // The player's sensor points, relative to its position: the head 32
  // pixels up, the sides 12 pixels out, the feet (sensors 3 and 4) 32 down.
  static constexpr int HEAD_DY = -32;
  static constexpr int SIDE_DX = 12;
  static constexpr int FEET_DY = 32;

  // The sensor table every state uses, its point lists and reference points.
  static constexpr uint32_t SENSOR_TABLE = 0x016000;
  // The attack-box record every frame of the ground attacks tests.
  static constexpr uint32_t ATTACK_BOX = 0x016200;
  // Where the player's attack object goes: this many pixels beside the
  // player, by facing (right, left).
  static constexpr int16_t ATTACK_DX[2] = {24, -24};

  // The terrain handler tables, priorities, sensor tables, animation scripts,
  // mapping frame and attack tables in the image, and an empty layout with
  // its geometry, kinds and index code in work RAM.
  static void build(RomImage& image);
  static void block(int column, int row, uint8_t number);
  // The camera's greatest position (build() sets it to the world's size less
  // the screen). The terrain lookup ignores it; a test can make it smaller
  // than the world to show that.
  static void scroll_extent(int max_x, int max_y);
  // A whole row of SOLID blocks.
  static void floor(int row);
  // The pixel y of a row's top.
  static constexpr int row_top(int row) { return row * BLOCK; }

  // PLAYER_STATE_TABLE: the handlers given by state, player_state_none for
  // the others.
  static void player_states(RomImage& image, std::initializer_list<std::pair<int, uint32_t>> handlers);
};
