// Fixture of the arena family's tests (the arena boss and its shot, the
// walkers and their markers, the pit arena and the aimed shot spawner): the
// routines under test by address, the shared service stand-ins, and stand-ins
// for the cartridge code their tables lead to.
#pragma once
#include <cstdint>
#include <iterator>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

#define ARENA7_ROUTINES(X)                                                                          \
  X(actor_state_dispatch_2c394) X(arena_boss_setup) X(arena_boss_wait_camera) X(arena_boss_appear) \
  X(arena_boss_drop) X(arena_boss_settle) X(arena_boss_fight) X(arena_boss_take_hits)              \
  X(arena_boss_sync_sprite) X(arena_boss_stand_and_shoot) X(arena_boss_check_leap)                 \
  X(arena_shot_update) X(walker_marker_d080) X(walker_marker_d100) X(walker_marker_d180)              \
  X(walker_marker_d200) X(walker_marker_make) X(walker_dispatch) X(walker_hidden_dispatch)           \
  X(walker_hidden_init) X(walker_state_wait_player) X(walker_open_layout) X(walker_state_pause)      \
  X(walker_state_wait) X(walker_state_drop) X(walker_become_active) X(walker_return)                 \
  X(walker_state_walk) X(walker_check_hit) X(walker_walk_step) X(walker_state_hurt)                  \
  X(walker_state_break) X(walker_piece_fall) X(aimed_shot_spawner)        \
  X(pit_arena_dispatch) X(pit_arena_hazard) X(pit_arena_load_art) X(pit_arena_art_step)             \
  X(pit_arena_unpack) X(pit_arena_build_body) X(pit_arena_place_parts) X(pit_arena_face_parts)       \
  X(pit_arena_reset_parts) X(pit_arena_wait_touch)

inline std::vector<DispatchEntry> arena7_routine_entries() {
#define ARENA7_ENTRY(name) {at::name, name},
  return {ARENA7_ROUTINES(ARENA7_ENTRY)};
#undef ARENA7_ENTRY
}

namespace arena7 {
constexpr int PLAYER = 0, BOSS = 3, SPRITE = 4;
constexpr uint16_t BOSS_TYPE = 218, SHOT_TYPE = 219, SPRITE_TYPE = 213;
// Cartridge code the boss's tables lead to that runs from the image.
constexpr uint32_t IMAGE_STATE_6 = 0x02C3A2;
constexpr uint32_t IMAGE_SUBSTATE = 0x02C850;  // sub-states 1 to 8
constexpr uint32_t SPRITE_HANDLER = 0x02C7A2;  // the type-213 handler (another subsystem's)
constexpr uint32_t SHOT_SOUND = 0x024A, LANDING_SOUND = 0x026F;
constexpr uint16_t MARKER_TYPE = 230;  // a synthetic type for the first marker
constexpr uint16_t WALKER_TYPE = 221, PIECE_TYPE = 222, QUIET_TYPE = 260;
constexpr int WALKER_SLOTS[4] = {33, 34, 35, 36};
// States of the second walker table that lead to the image's code.
constexpr uint32_t IMAGE_HIDDEN_STATE = 0x02DC00;  // no entry there: it stands for the image's code
// Synthetic section data: scripts, offset lists and the six block bytes.
constexpr uint32_t SECTION_LISTS = 0x031800;
inline uint32_t section_script(int i) { return 0x00031000u + 0x40u * static_cast<uint32_t>(i); }
inline uint16_t section_offset(int i, int k) { return static_cast<uint16_t>(0x0100 * i + 0x81 * k + 3); }
constexpr uint8_t SECTION_BLOCKS[6] = {0x51, 0x52, 0x53, 0x54, 0x55, 0x56};
constexpr int32_t PIECE_X_VELS[4] = {-0x20000, -0x10000, 0x10000, 0x20000};
constexpr int32_t PIECE_Y_VELS[4] = {-0x40000, -0x30000, -0x30000, -0x40000};
// The pits: 1 and 0 overlap between 340 and 364.
constexpr int16_t PIT_LEFT[4] = {340, 300, 500, 700}, PIT_RIGHT[4] = {380, 364, 564, 764};
constexpr int16_t PIT_DEPTH[4] = {16, 24, 32, 40};
constexpr uint32_t IMAGE_PIT_STATE = 0x02D6C6;  // states 6 and later
}  // namespace arena7

// The tables of the boss and the walkers, their section data and the type
// table entries of the family.
inline void arena7_tables(RomImage& im) {
  using namespace arena7;
  im.state_table(rom::ARENA_BOSS_STATES, {at::arena_boss_setup, at::arena_boss_wait_camera, at::arena_boss_appear,
                                          at::arena_boss_drop, at::arena_boss_settle, at::arena_boss_fight,
                                          IMAGE_STATE_6});
  im.state_table(rom::ARENA_BOSS_SUBSTATES, {at::arena_boss_stand_and_shoot, IMAGE_SUBSTATE, IMAGE_SUBSTATE,
                                             IMAGE_SUBSTATE, IMAGE_SUBSTATE, IMAGE_SUBSTATE, IMAGE_SUBSTATE,
                                             IMAGE_SUBSTATE, IMAGE_SUBSTATE});
  im.state_table(rom::TYPE221_WALKER_STATES, {at::walker_state_wait_player, at::walker_state_pause, at::walker_state_wait,
                                      at::walker_state_drop, at::walker_state_walk, at::walker_state_hurt,
                                      at::walker_state_break});
  im.state_table(rom::WALKER_HIDDEN_STATES, {at::walker_state_wait_player, IMAGE_HIDDEN_STATE,
                                             rom::WALKER_HIDDEN_STATES + 14, at::walker_state_pause,
                                             at::walker_state_walk, at::walker_state_hurt, at::walker_state_break});
  for (int i = 0; i < 4; ++i) {
    im.lng(rom::WALKER_SECTION_SCRIPTS + 4 * i, section_script(i));
    im.lng(rom::WALKER_SECTION_OFFSETS + 4 * i, SECTION_LISTS + 12 * i);
    for (int k = 0; k < 6; ++k) im.word(SECTION_LISTS + 12 * i + 2 * k, section_offset(i, k));
    im.lng(rom::WALKER_PIECE_X_VELS + 4 * i, static_cast<uint32_t>(PIECE_X_VELS[i]));
    im.lng(rom::WALKER_PIECE_Y_VELS + 4 * i, static_cast<uint32_t>(PIECE_Y_VELS[i]));
  }
  im.state_table(rom::PIT_ARENA_STATES, {at::pit_arena_load_art, at::pit_arena_art_step, at::pit_arena_unpack,
                                         at::pit_arena_build_body, at::pit_arena_reset_parts, at::pit_arena_wait_touch,
                                         IMAGE_PIT_STATE, IMAGE_PIT_STATE, IMAGE_PIT_STATE});
  for (int i = 0; i < 4; ++i)
    im.word(rom::PIT_LEFT + 2 * i, static_cast<uint16_t>(PIT_LEFT[i]))
        .word(rom::PIT_RIGHT + 2 * i, static_cast<uint16_t>(PIT_RIGHT[i]))
        .word(rom::PIT_DEPTH + 2 * i, static_cast<uint16_t>(PIT_DEPTH[i]));
  im.bytes(rom::WALKER_SECTION_BLOCKS, {std::begin(SECTION_BLOCKS), std::end(SECTION_BLOCKS)});
  im.lng(rom::object_type_table + 4 * BOSS_TYPE, at::actor_state_dispatch_2c394)
      .lng(rom::object_type_table + 4 * SHOT_TYPE, at::arena_shot_update)
      .lng(rom::object_type_table + 4 * SPRITE_TYPE, SPRITE_HANDLER);
  im.lng(rom::object_type_table + 4 * WALKER_TYPE, at::walker_dispatch)
      .lng(rom::object_type_table + 4 * MARKER_TYPE, at::walker_marker_d080);
}

class Arena7Test : public GameTest {
 protected:
  // The routines, the boss's tables, recording stand-ins for the image code
  // and the services given (the real slot searches and clears otherwise).
  void use(unsigned groups) {
    using namespace arena7;
    for (const DispatchEntry& e : arena7_routine_entries()) routines({e});
    if (!(groups & SVC_FREE_SLOTS)) routines({{at::obj_find_free_slot_up, obj_find_free_slot_up}});
    if (!(groups & SVC_SLOT_CLEARS))
      routines({{at::obj_clear_slot_a1, obj_clear_slot_a1}, {at::obj_clear_slot_a2, obj_clear_slot_a2}});
    stand_in_services(groups);
    // Base 320 scaled as on the second difficulty: doubled.
    stub(at::util_scale_hit_points, [] { ram_w16(ram::scaled_hit_points, 2 * ram16(ram::scaled_hit_points)); });
    stub(IMAGE_STATE_6);
    stub(IMAGE_SUBSTATE);
    stub(SPRITE_HANDLER);
    stub(IMAGE_HIDDEN_STATE);
    stub(IMAGE_PIT_STATE);
    stub(at::actor_emit_type45, [] {
      for (int r = 0; r < 8; ++r) g_machine.cpu.d[r] = CLOBBER;  // the caller saves them all
      for (int r = 2; r < 7; ++r) g_machine.cpu.a[r] = CLOBBER;
    });
    stub_extra();
    arena7_tables(image());
    install();
  }
  virtual void stub_extra() {}

  static std::vector<DevAccess> vdp_writes() {
    std::vector<DevAccess> out;
    for (const DevAccess& a : log_words(fake_devices().log))
      if (a.address == 0xC00004 && (a.op == 'W' || a.op == 'B')) out.push_back(a);
    return out;
  }
};
