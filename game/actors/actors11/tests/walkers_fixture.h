// Fixture of the walker tests: the walkers and their steps by address, the
// object library's own routines they call, stand-ins for sounds, random
// numbers, maths, free-slot searches and points, and terrain stand-ins that
// answer from a synthetic world of solid 32-pixel blocks.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "game_routines.h"
#include "game/testing/game_kit.h"

// The walkers' entries and the object library's routines they reach.
inline const std::vector<DispatchEntry>& walker_routine_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::actor_pacing_walker, actor_pacing_walker},
      {at::actor_floor_ceiling_walker, actor_floor_ceiling_walker},
      {at::actor_walker_spawn_effect, actor_walker_spawn_effect},
      {at::actor_ceiling_walk, actor_ceiling_walk},
      {at::actor_leaping_walker, actor_leaping_walker},
      {at::actor_walker_accelerate, actor_walker_accelerate},
      {at::actor_walker_clamp_x, actor_walker_clamp_x},
      {at::actor_walker_take_hit, actor_walker_take_hit},
      {at::actor_walker_clear_hit, actor_walker_clear_hit},
      {at::actor_walker_hurt_player_in_state5, actor_walker_hurt_player_in_state5},
      {at::actor_walker_init_03c0e4, actor_walker_init_03c0e4},
      {at::actor_walker_drop_to_ground, actor_walker_drop_to_ground},
      {at::actor_walker_anim_from_speed, actor_walker_anim_from_speed},
      {at::actor_walker_land, actor_walker_land},
      {at::actor_walker_face_player, actor_walker_face_player},
      {at::obj_compare_x_with_player, obj_compare_x_with_player},
      {at::obj_random_point_near_actor, obj_random_point_near_actor},
      {at::obj_random_offset, obj_random_offset},
      {at::obj_random_offset_y, obj_random_offset_y},
      {at::obj_return_carry_set, obj_return_carry_set},
      {at::obj_spawn_effect_from_record, obj_spawn_effect_from_record},
      {at::obj_make_effect, obj_make_effect},
      {at::obj_delete, obj_delete},
      {at::obj_clear_a2, obj_clear_a2},
  };
  return list;
}

class WalkersTest : public GameTest {
 protected:
  static constexpr int WALKER = 5;
  static constexpr uint16_t EFFECT_TYPE = 85;

  void SetUp() override {
    GameTest::SetUp();
    image()
        .state_table(rom::WALKER_STATE_TABLE,
                     {0x03B862, 0x03B878, 0x03B956, 0x03B9CC, 0x03B9EA, 0x03BA48, at::actor_ceiling_walk})
        .state_table(rom::LEAPING_WALKER_STATE_TABLE,
                     {0x03BBE0, 0x03BC06, 0x03BC64, 0x03BC92, 0x03BD64, 0x03BDEE, 0x03BE28, 0x03BEBC})
        .state_table(rom::LEAPING_WALKER_FALLOUT_TABLE, {0x03BED0, 0x03BEF4, 0x03BF94})
        .longs(rom::WALKER_EFFECT_RECORD, {0x11111111, 0x22222222, 0x00040000}).word(rom::WALKER_EFFECT_RECORD + 12, 9)
        .longs(rom::WALKER_SPRAY_RECORD, {0x33333333, 0x44444444, 0x00040010}).word(rom::WALKER_SPRAY_RECORD + 12, 5)
        .longs(rom::LEAPING_WALKER_DUST_RECORD, {0x55555555, 0x66666666, 0x00040020})
        .word(rom::LEAPING_WALKER_DUST_RECORD + 12, 12)
        .longs(rom::LEAPING_WALKER_DEBRIS_RECORD, {0x77777777, 0x88888888, 0x00040030})
        .word(rom::LEAPING_WALKER_DEBRIS_RECORD + 12, 20);
    for (const DispatchEntry& e : walker_routine_entries()) routines({e});
    stand_in_services(SVC_SOUND | SVC_RANDOM | SVC_MATHS | SVC_FREE_SLOTS | SVC_POINTS);
    terrain_stand_ins();
  }

  // ---- The synthetic world ------------------------------------------------------
  // solid(x, y) in pixels; any solid point answers kind 1.
  std::function<bool(int32_t, int32_t)> solid = [](int32_t, int32_t) { return false; };
  struct Probe {
    uint32_t entry;
    int32_t x, y;  // pixels
  };
  std::vector<Probe> probes;

  // Solid below the line y = floor (pixels), everywhere.
  void floor_at(int32_t floor) {
    solid = [floor](int32_t, int32_t y) { return y >= floor; };
  }

  static uint32_t d(int n) { return g_machine.cpu.d[n]; }
  static uint32_t& dr(int n) { return g_machine.cpu.d[n]; }

  void terrain_stand_ins() {
    auto classify = [this](uint32_t entry) {
      int32_t x = static_cast<int32_t>(d(4)) >> 16;
      int32_t y = static_cast<int32_t>(d(5)) >> 16;
      probes.push_back({entry, x, y});
      dr(2) = solid(x, y) ? 0x00010001u : 0;  // class 1, kind 1
      dr(1) = 0;
      dr(0) = CLOBBER;
      g_machine.cpu.a[0] = CLOBBER;
    };
    stub(at::terrain_probe_object, [classify] {
      CpuBlock& c = g_machine.cpu;
      c.a[4] = glue_peek32(c.a[1] + obj::x.offset);
      c.a[5] = glue_peek32(c.a[1] + obj::y.offset);
      c.d[4] = c.a[4];
      c.d[5] = c.a[5];
      classify(at::terrain_probe_object);
    });
    stub(at::terrain_probe_d4d5, [classify] { classify(at::terrain_probe_d4d5); });
    // Landing puts the object on the surface above the probed point and
    // stops its fall.
    stub(at::terrain_land_object, [this] {
      CpuBlock& c = g_machine.cpu;
      c.d[4] = glue_peek32(c.a[1] + obj::y_vel.offset);
      if (c.d[2] & 0xFF) {
        int32_t x = static_cast<int32_t>(glue_peek32(c.a[1] + obj::x.offset)) >> 16;
        int32_t y = static_cast<int32_t>(c.d[5]) >> 16;
        for (int i = 0; i < 4096 && solid(x, y - 1); ++i) --y;
        c.d[5] = fx(y);
        c.d[4] = 0;
      }
      glue_poke32(c.a[1] + obj::y.offset, c.d[5]);
      glue_poke32(c.a[1] + obj::y_vel.offset, c.d[4]);
      c.d[0] = CLOBBER;
    });
    // Walls: toward -x the point moves just right of the wall, toward +x onto
    // the wall's first column; either stops the object.
    auto wall = [this](bool toward_left) {
      CpuBlock& c = g_machine.cpu;
      c.d[6] = glue_peek32(c.a[1] + obj::x_vel.offset);
      if (c.d[2] & 0xFF) {
        int32_t x = static_cast<int32_t>(c.d[4]) >> 16;
        int32_t y = static_cast<int32_t>(c.d[5]) >> 16;
        if (toward_left) {
          for (int i = 0; i < 4096 && solid(x, y); ++i) ++x;
        } else {
          for (int i = 0; i < 4096 && solid(x - 1, y); ++i) --x;
        }
        c.d[4] = fx(x);
        c.d[6] = 0;
      }
      glue_poke32(c.a[1] + obj::x.offset, c.d[4]);
      glue_poke32(c.a[1] + obj::x_vel.offset, c.d[6]);
      c.d[0] = CLOBBER;
    };
    stub(at::terrain_wall_object_a, [wall] { wall(true); });
    stub(at::terrain_wall_object_b, [wall] { wall(false); });
  }

  // ---- Slots and the player --------------------------------------------------------
  static void player_at(int32_t x, int32_t y = 100) {
    ram_w32(ram::player_x, fx(x));
    ram_w32(ram::player_y, fx(y));
  }
  int32_t sget(SlotField f) const { return slot_get_signed(WALKER, f); }
  uint32_t uget(SlotField f) const { return slot_get(WALKER, f); }
  // Effects made in the effect pool (type 85), by slot.
  static std::vector<int> effects() {
    std::vector<int> out;
    for (int n = 48; n < 64; ++n)
      if (slot_get(n, obj::type) == EFFECT_TYPE) out.push_back(n);
    return out;
  }
  // Runs a routine as a JSR with A1 = the walker.
  void step(uint32_t address) {
    call_on(address, WALKER);
  }
};
