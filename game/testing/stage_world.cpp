#include "game/testing/stage_world.h"

#include "game/testing/game_fixture.h"

namespace {

// Sensor table entries: the point lists of sensors 0-4, then their
// reference points.
constexpr uint32_t LISTS = StageWorld::SENSOR_TABLE + 0x40;
constexpr uint32_t REFERENCES = StageWorld::SENSOR_TABLE + 0xA0;
constexpr int32_t SENSOR_POINTS[5][2] = {{0, StageWorld::HEAD_DY},
                                         {StageWorld::SIDE_DX, 0},
                                         {-StageWorld::SIDE_DX, 0},
                                         {0, StageWorld::FEET_DY},
                                         {0, StageWorld::FEET_DY}};

// Handler tables of the terrain kinds: the word offsets from the table of
// kinds 0 (empty) and 1 (solid ground).
struct KindTable {
  uint32_t table, empty, solid;
};
const KindTable KIND_TABLES[] = {
    {rom::TERRAIN_SURFACE_TABLE, at::terrain_surface_none, at::terrain_surface_full},
    {rom::TERRAIN_SNAP_TABLE, 0x011AD0, 0x011AD2},          // nothing; the block's top
    {rom::TERRAIN_SLOPE_PUSH_TABLE, 0x011BAA, 0x011BAA},    // no push on either
    {rom::TERRAIN_SECOND_TABLE, at::terrain_second_none, at::obj_decay_x_vel},
    {rom::TERRAIN_VERT_TABLE, at::terrain_vert_none, at::terrain_vert_block_top},
    {rom::TERRAIN_HORIZ_A_TABLE, at::terrain_horiz_a_none, at::terrain_horiz_a_block},
    {rom::TERRAIN_HORIZ_B_TABLE, at::terrain_horiz_b_none, at::terrain_horiz_b_block},
    {rom::TILE_RESPONSE_TABLE, at::obj_tile_response_none, at::obj_tile_response_snap_down},
};

// Every animation script the ground, air and attack setters load: one
// frame, then the script ends.
const uint32_t PLAYER_SCRIPTS[] = {0x00FB5C, 0x00FB92, 0x00FBA0, 0x00FBE0, 0x00FC82, 0x00FCA0, 0x00FCBE,
                                   0x00FCD4, 0x00FCD8, 0x00FCE4, 0x00FCE8, 0x00FCF4, 0x00FD30, 0x00FD4A,
                                   0x00FDF6, 0x00FE0C, 0x00FE4E, 0x00FEFA, 0x00FEFE};


}  // namespace

void StageWorld::build(RomImage& image) {
  for (const KindTable& k : KIND_TABLES) image.state_table(k.table, {k.empty, k.solid});
  for (uint32_t t : {rom::PROBE_PRIORITY_BODY, rom::PROBE_PRIORITY_FEET, rom::PROBE_PRIORITY_CLASS2,
                     rom::STEP_PRIORITY})
    image.bytes(t, {1, 5, 3, 2, 2, 2, 2, 0});  // class 7 starts a sensor's walk and loses to any point
  // The first probe of the step: the box corner the player moves towards.
  const int corners[4][2] = {{SIDE_DX, FEET_DY}, {SIDE_DX, HEAD_DY}, {-SIDE_DX, FEET_DY}, {-SIDE_DX, HEAD_DY}};
  for (uint32_t i = 0; i < 4; ++i) {
    image.lng(rom::STEP_CORNER_OFFSETS + 8 * i, static_cast<uint32_t>(corners[i][0]) << 16);
    image.lng(rom::STEP_CORNER_OFFSETS + 8 * i + 4, static_cast<uint32_t>(corners[i][1]) << 16);
  }
  image.words(rom::PLAYER_FEET_BOX, {static_cast<uint16_t>(-8), static_cast<uint16_t>(FEET_DY), 16, 4});

  // One sensor table for every state, rising or falling.
  for (uint32_t s = 0; s < 44; ++s) {
    image.word(rom::PLAYER_SENSOR_TABLE_FALLING + 2 * s, SENSOR_TABLE - rom::PLAYER_SENSOR_TABLE_FALLING);
    image.word(rom::PLAYER_SENSOR_TABLE_RISING + 2 * s, SENSOR_TABLE - rom::PLAYER_SENSOR_TABLE_RISING);
  }
  for (uint32_t n = 0; n < 5; ++n) {
    uint32_t list = LISTS + 16 * n;
    uint32_t reference = REFERENCES + 8 * n;
    uint32_t dx = static_cast<uint32_t>(SENSOR_POINTS[n][0]) << 16;
    uint32_t dy = static_cast<uint32_t>(SENSOR_POINTS[n][1]) << 16;
    image.lng(SENSOR_TABLE + 4 * n, list).word(list, 0).lng(list + 2, dx).lng(list + 6, dy);
    image.lng(SENSOR_TABLE + 20 + 4 * n, reference).lng(reference, dx).lng(reference + 4, dy);
  }

  // Animation: every script shows frame 0 and ends; frame 0 is one piece.
  for (uint32_t script : PLAYER_SCRIPTS) image.words(script, {0x0000, 0x0000});
  image.word(rom::PLAYER_MAPPING_TABLE, 2).word(rom::PLAYER_MAPPING_TABLE + 2, 0);
  image.words(rom::PLAYER_MAPPING_TABLE + 4, {static_cast<uint16_t>(-16), static_cast<uint16_t>(-32), 0x000F, 0x0000});
  for (uint32_t b = 0; b < 18; ++b) image.byte(rom::PLAYER_MAPPING_TABLE + 12 + b, 0);

  // Ground attacks: one box for all eight frames, the attack object beside the player.
  for (uint32_t n = 0; n < 8; ++n) image.lng(rom::PLAYER_ATTACK_BOXES_GROUND + 4 * n, ATTACK_BOX);
  image.words(ATTACK_BOX, {16, static_cast<uint16_t>(-16), 16, 16});
  image.words(rom::PLAYER_ATTACK_X_OFFSETS, {static_cast<uint16_t>(ATTACK_DX[0]), static_cast<uint16_t>(ATTACK_DX[1])});
  image.words(rom::PLAYER_ATTACK_SPEEDS_A, {0, 0});
  image.words(rom::PLAYER_ATTACK_SPEEDS_B, {0, 0});

  // Sound requests go to their slots: every sound outranks silence.
  image.state_table(rom::SOUND_SERVICE_TABLE, {at::snd_queue_slot0, at::snd_queue_slot1, at::snd_queue_slot2,
                                               at::snd_queue_slot3});
  image.byte(rom::SOUND_PRIORITY_TABLE, 0);
  for (uint32_t id = 1; id < 256; ++id) image.byte(rom::SOUND_PRIORITY_TABLE + id, 1);

  // The layout: 16 x 8 blocks, row offset = y / 2 (lsr.w #1,d1; rts).
  ram_w32(ram::layout_ptr, LAYOUT);
  ram_w16(ram::layout_masks, COLUMNS * BLOCK - 1);
  ram_w16(ram::layout_masks + 2, (ROWS - 1) * BLOCK);
  scroll_extent(COLUMNS * BLOCK - 320, ROWS * BLOCK - 224);
  ram_w16(ram::layout_index_code, 0xE249);
  ram_w16(ram::layout_index_code + 2, 0x4E75);
  // Kind k: blocks 8k to 8k + 7, its midpoint 8k + 4.
  for (uint32_t k = 0; k < 32; ++k) {
    ram_w8(ram::terrain_kind_bounds + k, k < 31 ? 8 * (k + 1) : 250);
    ram_w8(ram::terrain_kind_midpoints + k, 8 * k + 4);
  }
  for (int r = 0; r < ROWS; ++r)
    for (int c = 0; c < COLUMNS; ++c) block(c, r, EMPTY);
}

void StageWorld::block(int column, int row, uint8_t number) {
  ram_w8(LAYOUT + static_cast<uint32_t>(row * COLUMNS + column), number);
}

void StageWorld::scroll_extent(int max_x, int max_y) {
  ram_w16(ram::scroll_max_x, static_cast<uint16_t>(max_x));
  ram_w16(ram::scroll_max_y, static_cast<uint16_t>(max_y));
}

void StageWorld::floor(int row) {
  for (int c = 0; c < COLUMNS; ++c) block(c, row, SOLID);
}

void StageWorld::player_states(RomImage& image, std::initializer_list<std::pair<int, uint32_t>> handlers) {
  for (uint32_t s = 0; s < 44; ++s) image.word(rom::PLAYER_STATE_TABLE + 2 * s, at::player_state_none - rom::PLAYER_STATE_TABLE);
  for (const auto& [state, handler] : handlers)
    image.word(rom::PLAYER_STATE_TABLE + 2 * static_cast<uint32_t>(state), (handler - rom::PLAYER_STATE_TABLE) & 0xFFFF);
}
