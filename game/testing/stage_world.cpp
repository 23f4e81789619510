#include "game/testing/stage_world.h"

#include "game/testing/game_fixture.h"

namespace {

constexpr uint32_t RECORD_BYTES = 48;
constexpr uint32_t record(int sensor) { return ram::sensor_records + RECORD_BYTES * static_cast<uint32_t>(sensor); }
constexpr uint32_t CLASS_WORD = 4;
constexpr uint32_t SENSOR4_CLASS = ram::sensor_records + 4 * RECORD_BYTES + CLASS_WORD;
constexpr uint32_t CONTACT_RIGHT = ram::solid_contact_flags;
constexpr uint32_t CONTACT_LEFT = ram::solid_contact_flags + 4;
constexpr uint32_t CONTACT_ABOVE = ram::solid_contact_flags + 12;
constexpr uint32_t TERRAIN_X_VEL = ram::scratch_words;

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

uint32_t slot_long(SlotField f) { return glue_read32((tr_a(1) & 0xFFFFFFu) + f.offset); }

// ---- Stand-ins for the player's terrain step and sensor responses ----------
// Each follows its routine's algorithm: the probe and response order, the
// reference points from the state's sensor table, and the kinds' handlers
// reached through the real dispatchers.

// D1-D5 (and for the feet D6, D7, A4, A5) from a sensor's record; A3 = the
// reference point of the sensor table entry.
void load_record(int sensor, uint32_t reference_entry, uint16_t mask) {
  op_movea_l(Fld(1, obj::sensor_table), 3);
  op_movea_l(Disp(3, static_cast<int16_t>(reference_entry)), 3);
  op_lea(AbsL(record(sensor)), 6);
  op_movem_load_l(Ind(6), mask);
}

void probe_0_resolve() {
  load_record(0, 20, 0x003E);
  op_move_l(Fld(1, obj::y_vel), Dn(7));
  op_move_l(Fld(1, obj::y), Dn(5));
  op_add_l(Disp(3, 4), Dn(5));  // the head point from the current y
  TR_JSR_L(at::player_probe_0_resolve, at::obj_probe_tile_response);
  op_sub_l(Disp(3, 4), Dn(5));
  op_move_l(Dn(5), Fld(1, obj::y));
  op_move_l(Dn(7), Fld(1, obj::y_vel));
  TR_RTS();
}

// A call site keeps the target it first saw, so each handler has its own.
void side_resolve(int sensor, uint32_t entry) {
  load_record(sensor, entry, 0x003E);
  op_move_l(Fld(1, obj::x_vel), Dn(6));
  if (sensor == 1) {
    TR_JSR_L(at::player_probe_1_resolve, at::terrain_horiz_b_by_kind);
  } else {
    TR_JSR_L(at::player_probe_2_resolve, at::terrain_horiz_a_by_kind);
  }
  op_sub_l(Ind(3), Dn(4));
  op_move_l(Dn(4), Fld(1, obj::x));
  op_move_l(Dn(6), Fld(1, obj::x_vel));
  TR_RTS();
}
void probe_1_resolve() { side_resolve(1, 24); }
void probe_2_resolve() { side_resolve(2, 28); }

// The feet: land on what the sensor found (or ride the object stood on).
void feet_resolve(int sensor, uint32_t entry, bool slope_push, bool may_ride) {
  load_record(sensor, entry, 0x30FE);
  if (may_ride && (glue_read8((tr_a(1) & 0xFFFFFFu) + obj::ride_flags.offset) & 1)) {
    op_movea_l(Fld(1, obj::ride_object), 2);
    op_move_w(Disp(2, static_cast<int16_t>(obj::y.offset)), Dn(0));
    op_sub_w(Disp(2, static_cast<int16_t>(obj::box_h.offset)), Dn(0));
    op_move_w(Dn(0), Fld(1, obj::y));
    op_clr_l(Fld(1, obj::y_vel));
    op_move_l(Disp(2, static_cast<int16_t>(obj::x_vel.offset)), Dn(0));
    op_add_l(Dn(0), Fld(1, obj::x));
    TR_RTS();
  }
  op_move_l(Fld(1, obj::x_vel), AbsW(TERRAIN_X_VEL));
  op_move_l(Fld(1, obj::y_vel), AbsW(ram::terrain_y_vel));
  TR_JSR_L(at::player_probe_3_resolve, at::terrain_snap_by_kind);
  if (slope_push) TR_JSR_L(at::player_probe_3_resolve + 6, at::terrain_slope_push_by_kind);
  op_tst_w(AbsL(record(sensor) + CLASS_WORD));
  if (br(CC_NE)) {
    op_suba_l(Disp(3, 4), 5);
    op_move_l(An(5), Fld(1, obj::y));
  }
  op_move_l(AbsW(ram::terrain_y_vel), Fld(1, obj::y_vel));
  op_move_l(AbsW(TERRAIN_X_VEL), Fld(1, obj::x_vel));
  TR_RTS();
}
void probe_3_resolve() { feet_resolve(3, 32, true, true); }
void probe_3_resolve_b() { feet_resolve(3, 32, false, true); }
void probe_4_resolve() { feet_resolve(4, 36, true, false); }

// One axis: the sensor on the side of the motion last, so its correction stands.
void terrain_y() {
  if (static_cast<int32_t>(slot_long(obj::y_vel)) >= 0) {
    TR_JSR_L(at::player_terrain_y, at::player_probe_0);
    TR_JSR_L(at::player_terrain_y + 6, at::player_probe_0_resolve);
    TR_JSR_L(at::player_terrain_y + 12, at::player_probe_3);
    TR_JMP_L(at::player_probe_3_resolve);
  }
  TR_JSR_L(at::player_terrain_y + 18, at::player_probe_3);
  TR_JSR_L(at::player_terrain_y + 24, at::player_probe_3_resolve);
  TR_JSR_L(at::player_terrain_y + 30, at::player_probe_0);
  TR_JMP_L(at::player_probe_0_resolve);
}

void terrain_x() {
  if (static_cast<int32_t>(slot_long(obj::x_vel)) >= 0) {
    TR_JSR_L(at::player_terrain_x, at::player_probe_2);
    TR_JSR_L(at::player_terrain_x + 6, at::player_probe_2_resolve);
    TR_JSR_L(at::player_terrain_x + 12, at::player_probe_1);
    TR_JMP_L(at::player_probe_1_resolve);
  }
  TR_JSR_L(at::player_terrain_x + 18, at::player_probe_1);
  TR_JSR_L(at::player_terrain_x + 24, at::player_probe_1_resolve);
  TR_JSR_L(at::player_terrain_x + 30, at::player_probe_2);
  TR_JMP_L(at::player_probe_2_resolve);
}

// The step: a probe at the corner the player moves towards decides which
// axis goes first; the feet's class is the result. The guard against
// movement of 21 pixels or more per frame is left out: the synthetic stages
// move slower.
void terrain_step() {
  uint32_t corner = (static_cast<int32_t>(slot_long(obj::x_vel)) < 0 ? 16u : 0u) +
                    (static_cast<int32_t>(slot_long(obj::y_vel)) < 0 ? 8u : 0u);
  tr_d(4) = slot_long(obj::x) + glue_read32(rom::STEP_CORNER_OFFSETS + corner);
  tr_d(5) = slot_long(obj::y) + glue_read32(rom::STEP_CORNER_OFFSETS + corner + 4);
  TR_JSR_L(at::player_terrain_step, at::terrain_probe_d4d5);
  uint32_t found = tr_d(2) >> 16;
  if (found == 1 || found == 6) {
    TR_JSR_L(at::player_terrain_step + 6, at::player_terrain_x);
    TR_JSR_L(at::player_terrain_step + 12, at::player_terrain_y);
  } else {
    TR_JSR_L(at::player_terrain_step + 18, at::player_terrain_y);
    TR_JSR_L(at::player_terrain_step + 24, at::player_terrain_x);
  }
  glue_write16(ram::terrain_result, glue_read16(ram::sensor3_record + CLASS_WORD));
  TR_RTS();
}

void terrain_step_full() {
  TR_JSR_L(at::player_terrain_step_full, at::player_terrain_step);
  TR_JSR_L(at::player_terrain_step_full + 6, at::player_probe_4);
  if (glue_read16(SENSOR4_CLASS) == 2) {
    auto rank = [](uint32_t cls) { return static_cast<int8_t>(glue_read8(rom::STEP_PRIORITY + cls)); };
    if (rank(2) >= rank(glue_read16(ram::sensor3_record + CLASS_WORD))) {
      TR_JSR_L(at::player_terrain_step_full + 12, at::player_probe_4_resolve);
      glue_write16(ram::terrain_result, 2);
    }
  }
  TR_RTS();
}

void sensor3_tile_action() {
  op_move_l(AbsL(ram::sensor3_record + CLASS_WORD), Dn(2));
  TR_JMP_L(at::terrain_second_by_kind);
}
void sensor4_tile_action() {
  op_move_l(AbsL(SENSOR4_CLASS), Dn(2));
  TR_JMP_L(at::terrain_second_by_kind);
}

// Solid objects: the contact flags are cleared and no object pushes the
// player (the synthetic stages carry none that block from the side); the
// stop cancels the velocity into a side the flags name.
void solid_test() {
  for (uint32_t flag : {CONTACT_RIGHT, CONTACT_LEFT, CONTACT_ABOVE}) glue_write16(flag, 0);
  TR_RTS();
}
void solid_stop() {
  int32_t x_vel = static_cast<int32_t>(slot_long(obj::x_vel));
  if ((glue_read16(CONTACT_RIGHT) && x_vel > 0) || (glue_read16(CONTACT_LEFT) && x_vel < 0))
    op_clr_l(Fld(1, obj::x_vel));
  if (glue_read16(CONTACT_ABOVE) && static_cast<int32_t>(slot_long(obj::y_vel)) < 0) op_clr_l(Fld(1, obj::y_vel));
  TR_RTS();
}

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
  ram_w16(ram::scroll_max_x, COLUMNS * BLOCK - 320);
  ram_w16(ram::scroll_max_y, ROWS * BLOCK - 224);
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

void StageWorld::floor(int row) {
  for (int c = 0; c < COLUMNS; ++c) block(c, row, SOLID);
}

void StageWorld::player_states(RomImage& image, std::initializer_list<std::pair<int, uint32_t>> handlers) {
  for (uint32_t s = 0; s < 44; ++s) image.word(rom::PLAYER_STATE_TABLE + 2 * s, at::player_state_none - rom::PLAYER_STATE_TABLE);
  for (const auto& [state, handler] : handlers)
    image.word(rom::PLAYER_STATE_TABLE + 2 * static_cast<uint32_t>(state), (handler - rom::PLAYER_STATE_TABLE) & 0xFFFF);
}

std::vector<DispatchEntry> StageWorld::stand_ins() {
  return {{at::player_terrain_step_full, terrain_step_full},
          {at::player_terrain_step, terrain_step},
          {at::player_terrain_x, terrain_x},
          {at::player_terrain_y, terrain_y},
          {at::player_sensor3_tile_action, sensor3_tile_action},
          {at::player_sensor4_tile_action, sensor4_tile_action},
          {at::player_probe_0_resolve, probe_0_resolve},
          {at::player_probe_1_resolve, probe_1_resolve},
          {at::player_probe_2_resolve, probe_2_resolve},
          {at::player_probe_4_resolve, probe_4_resolve},
          {at::player_probe_3_resolve, probe_3_resolve},
          {at::player_probe_3_resolve_b, probe_3_resolve_b},
          {at::player_solid_test, solid_test},
          {at::player_solid_stop, solid_stop}};
}
