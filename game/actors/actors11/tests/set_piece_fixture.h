// Fixture of the set-piece pieces' tests: the side parts, chain links,
// emitters and aimers by address, the object library's own slot clears and
// effect maker, stand-ins for sounds, maths, free-slot searches and points,
// and a stand-in for the chain explosion step that keeps its contract
// (count down +82; when it runs out, hp -1 in the next slot and the slot
// freed) and records each call.
#pragma once
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

inline const std::vector<DispatchEntry>& set_piece_routine_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_orbit_part_left, actor_orbit_part_left},
      {at::actor_orbit_point_left, actor_orbit_point_left},
      {at::actor_orbit_part_right, actor_orbit_part_right},
      {at::actor_orbit_point_right, actor_orbit_point_right},
      {at::actor_test_player_far_above_anchor, actor_test_player_far_above_anchor},
      {at::actor_home_on_player_smoothed, actor_home_on_player_smoothed},
      {at::actor_chain_link_3e18c, actor_chain_link_3e18c},
      {at::actor_chain_link_step, actor_chain_link_step},
      {at::actor_chain_link_3e234, actor_chain_link_3e234},
      {at::actor_emitter_3e29e, actor_emitter_3e29e},
      {at::actor_emitter_place_left, actor_emitter_place_left},
      {at::actor_emitter_release, actor_emitter_release},
      {at::actor_emitter_3e352, actor_emitter_3e352},
      {at::actor_emitter_place_right, actor_emitter_place_right},
      {at::actor_aimer_pair, actor_aimer_pair},
      {at::actor_aimer_pair_place, actor_aimer_pair_place},
      {at::actor_aimer_pair_step, actor_aimer_pair_step},
      {at::actor_aim_anim_at_player, actor_aim_anim_at_player},
      {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
      {at::obj_make_effect, obj_make_effect},
      {at::obj_delete, obj_delete},
      {at::obj_clear_a2, obj_clear_a2},
      {at::obj_clear_a2_keep, obj_clear_a2_keep},
  };
  return list;
}

namespace set_piece {

constexpr uint32_t fx(int32_t pixels) { return static_cast<uint32_t>(pixels) << 16; }

constexpr int ANCHOR = 4;        // $FFC200
constexpr int AIMER_LEFT = 5;    // $FFC280
constexpr int AIMER_RIGHT = 6;   // $FFC300
constexpr int LEFT_PART = 8;     // $FFC400
constexpr int RIGHT_PART = 16;   // $FFC800

constexpr uint16_t LEFT_PART_TYPE = 286;
constexpr uint16_t RIGHT_PART_TYPE = 336;
constexpr uint16_t LINK_A_TYPE = 334;
constexpr uint16_t LINK_B_TYPE = 337;
constexpr uint16_t EMITTER_LEFT_TYPE = 335;
constexpr uint16_t EMITTER_RIGHT_TYPE = 339;
constexpr uint16_t RELEASED_TYPE = 287;
constexpr uint16_t AIMER_LEFT_TYPE = 340;
constexpr uint16_t AIMER_RIGHT_TYPE = 87;

// The cartridge's data for the tests: circle, chase and shift tables, the
// debris record and the aimers' script offsets (script k of the left table
// at $03E700 + 4k, of the right at $03E780 + 4k).
constexpr uint16_t CIRCLE_TIMES[3] = {5, 6, 7};
constexpr uint16_t CHASE_TIMES[2] = {3, 4};
constexpr uint16_t CHASE_SHIFTS[2] = {4, 2};
constexpr uint32_t AIM_SCRIPTS_LEFT = 0x03E700;
constexpr uint32_t AIM_SCRIPTS_RIGHT = 0x03E780;

// The side parts' state tables as the cartridge pairs states and routines.
inline void put_side_part_state_tables(RomImage& rom) {
  rom.state_table(rom::SIDE_PART_LEFT_STATE_TABLE,
                  {0x03DB5A, 0x03DBA0, 0x03DBF4, 0x03DC20, 0x03DC30, 0x03DC84, 0x03DCDC, 0x03DCF6, 0x03DD02, 0x03DD2A,
                   0x03DD6E, 0x03DDF6, at::actor_chain_explode_step})
      .state_table(rom::SIDE_PART_RIGHT_STATE_TABLE,
                   {0x03DF2A, 0x03DF74, 0x03DFAA, 0x03DFBE, 0x03DFFA, 0x03E038, 0x03E04E, 0x03E084, 0x03E09C,
                    0x03E0BA, 0x03E106});
}

// The aimers' direction tables: entry k points at AIM_SCRIPTS_LEFT/RIGHT + 4k.
inline void put_aim_tables(RomImage& rom) {
  for (uint32_t k = 0; k < 16; ++k) {
    rom.word(rom::AIMER_LEFT_DIRECTIONS + 2 * k, AIM_SCRIPTS_LEFT + 4 * k - rom::AIMER_LEFT_DIRECTIONS);
    rom.word(rom::AIMER_RIGHT_DIRECTIONS + 2 * k, AIM_SCRIPTS_RIGHT + 4 * k - rom::AIMER_RIGHT_DIRECTIONS);
  }
}

// The chain explosion step as its owner describes it, without the effects:
// +82 counted down; once negative, hp -1 in the next slot and bytes 0-79 of
// the running slot cleared.
inline void chain_explode_step_stand_in() {
  const uint32_t a1 = g_machine.cpu.a[1] & 0xFFFFFF;
  const uint32_t left = (ram16(a1 + 82) - 1) & 0xFFFF;
  ram_w16(a1 + 82, left);
  if (left & 0x8000) {
    ram_w16(a1 + 128 + obj::hp, 0xFFFF);
    for (uint32_t i = 0; i < 80; ++i) ram_w8(a1 + i, 0);
  }
}

}  // namespace set_piece

class SetPieceTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    using namespace set_piece;
    RomImage& rom = image();
    put_side_part_state_tables(rom);
    rom.words(rom::SIDE_PART_CIRCLE_TIMES, {CIRCLE_TIMES[0], CIRCLE_TIMES[1], CIRCLE_TIMES[2]})
        .words(rom::SIDE_PART_CHASE_TIMES, {CHASE_TIMES[0], CHASE_TIMES[1]})
        .words(rom::SIDE_PART_CHASE_SHIFTS, {CHASE_SHIFTS[0], CHASE_SHIFTS[1]})
        .longs(rom::SIDE_PART_DEBRIS_RECORD, {0x11111111, 0x22222222, 0x00050000})
        .word(rom::SIDE_PART_DEBRIS_RECORD + 12, 9);
    put_aim_tables(rom);
    for (const DispatchEntry& e : set_piece_routine_entries()) routines({e});
    stand_in_services(SVC_SOUND | SVC_MATHS | SVC_FREE_SLOTS | SVC_POINTS);
    stub(at::actor_chain_explode_step, chain_explode_step_stand_in);
    // A wave whose bytes differ at every index: w(i) = i + 1 (mod 256).
    services().wave = [](uint8_t i) { return static_cast<uint8_t>(i + 1); };
  }

  // w(i) of the test's wave as a signed byte.
  static int32_t wave(uint32_t i) { return static_cast<int8_t>(static_cast<uint8_t>(i + 1)); }

  static void anchor_at(int32_t x_px, int32_t y_px, uint16_t state) {
    SlotBuilder(set_piece::ANCHOR).type(285).pos(x_px, y_px).state(state);
  }
  static void player_at(uint32_t x_fx, uint32_t y_fx) {
    ram_w32(ram::player_x, x_fx);
    ram_w32(ram::player_y, y_fx);
  }

  HandlerRun run(uint32_t handler, int slot, int frames = 1, bool move = true) {
    return run_handler(handler, slot, frames, ManagerRegs{.move = move});
  }
  // The state word after each of `frames` frames, as runs of (state, frames).
  std::vector<std::pair<uint16_t, int>> state_runs(uint32_t handler, int slot, int frames) {
    std::vector<std::pair<uint16_t, int>> runs;
    for (int f = 0; f < frames; ++f) {
      run(handler, slot);
      const uint16_t s = static_cast<uint16_t>(slot_get(slot, obj::state));
      if (!runs.empty() && runs.back().first == s) {
        runs.back().second += 1;
      } else {
        runs.emplace_back(s, 1);
      }
    }
    return runs;
  }
  int calls_to(uint32_t address) const {
    int n = 0;
    for (const StubCall& c : calls()) n += c.address == address;
    return n;
  }
  static bool carry() { return (g_machine.cpu.sr & SR_C) != 0; }
  static bool extend() { return (g_machine.cpu.sr & SR_X) != 0; }
};
