// Fixture of the arena set-piece tests: the arena actors' shared steps and the
// object library's routines they reach, by address, with stand-ins for sounds
// and a recording stand-in for the palette script start.
#pragma once
#include <cstdint>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

inline const std::vector<DispatchEntry>& arena_routine_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_spawn_effect_beside, actor_spawn_effect_beside},
      {at::actor_leap_toward_player, actor_leap_toward_player},
      {at::actor_look_at_player, actor_look_at_player},
      {at::actor_rebound_in_x_range, actor_rebound_in_x_range},
      {at::actor_stop_in_x_range, actor_stop_in_x_range},
      {at::actor_sound_while_visible, actor_sound_while_visible},
      {at::actor_start_palette_script, actor_start_palette_script},
      {at::obj_compare_x_with_player, obj_compare_x_with_player},
      {at::obj_find_free_slot_in_range, obj_find_free_slot_in_range},
      {at::obj_return_carry_set, obj_return_carry_set},
      {at::obj_return_carry_clear, obj_return_carry_clear},
      {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
      {at::obj_make_effect, obj_make_effect},
  };
  return list;
}

constexpr uint32_t fx(int32_t pixels) { return static_cast<uint32_t>(pixels) << 16; }

class ArenaTest : public GameTest {
 protected:
  static constexpr int ACTOR = 10;
  static constexpr uint32_t PALETTE_RECORD0 = 0xFFF0C0;

  // The scripts pal_start_script was asked to start (A1 at the call).
  std::vector<uint32_t> palette_starts;

  void SetUp() override {
    GameTest::SetUp();
    image()
        .longs(rom::ARENA_EFFECT_RECORD, {0x11111111, 0x22222222, 0x00040000})
        .word(rom::ARENA_EFFECT_RECORD + 12, 9);
    for (const DispatchEntry& e : arena_routine_entries()) routines({e});
    stand_in_services(SVC_SOUND);
    // Starts the script in record 0 only when that record is idle (opcode
    // byte +1 is 0); A0 = the record either way.
    stub(at::pal_start_script, [this] {
      CpuBlock& c = cpu();
      palette_starts.push_back(c.a[1]);
      if (ram16(PALETTE_RECORD0) == 0) {
        ram_w16(PALETTE_RECORD0, 0x00AA);
        ram_w32(PALETTE_RECORD0 + 2, c.a[1] + 1);
      }
      c.a[0] = 0xFF000000u | PALETTE_RECORD0;
    });
  }

  static void player_at(int32_t x, int32_t y = 100) {
    ram_w32(ram::player_x, fx(x));
    ram_w32(ram::player_y, fx(y));
  }
  int32_t sget(SlotField f, int n = ACTOR) const { return slot_get_signed(n, f); }
  uint32_t uget(SlotField f, int n = ACTOR) const { return slot_get(n, f); }
  uint32_t d(int n) { return cpu().d[n]; }
  bool carry() { return cpu().sr & SR_C; }
  // Runs a routine as a JSR with A1 = the actor in slot n.
  void step(uint32_t address, int n = ACTOR) {
    cpu().a[1] = 0xFF000000u | slot::address(n);
    call(address);
  }
};
