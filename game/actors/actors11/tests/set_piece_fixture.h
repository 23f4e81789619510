// Fixture of the set-piece pieces' tests: the side parts, chain links,
// emitters and aimers by address, the object library's own slot clears and
// effect maker, stand-ins for sounds, maths, free-slot searches and points,
// and a stand-in for the chain explosion step that keeps its contract
// (count down +82; when it runs out, hp -1 in the next slot and the slot
// freed) and records each call.
#pragma once
#include <cstdint>
#include <vector>

#include "set_piece_parts.h"

namespace set_piece {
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
    for (const DispatchEntry& e : set_piece_parts_routine_entries()) routines({e});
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
  static bool carry() { return (g_machine.cpu.sr & SR_C) != 0; }
  static bool extend() { return (g_machine.cpu.sr & SR_X) != 0; }
};
