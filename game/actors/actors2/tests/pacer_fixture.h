// Shared set-up of the pacing thrower's tests: its routines by address, its
// state table in the image, and a stand-in for the type-247 spawn that keeps
// its contract (8 slots down from $FFDF00, slot cleared, x word
// copied, y word 24 above; carry set and nothing done when all are taken).
// Its sound request is not modelled: tests count the calls instead.
#pragma once
#include <algorithm>
#include <cstring>

#include "game/testing/game_kit.h"

#define PACER_ROUTINES(X)                                                                          \
  X(act_pacer_update) X(act_pacer_setup) X(act_pacer_walk_in) X(act_pacer_throw_l)                 \
  X(act_pacer_recoil_l) X(act_pacer_run_l) X(act_pacer_brake_r) X(act_pacer_throw_r)               \
  X(act_pacer_recoil_r) X(act_pacer_run_r) X(act_pacer_brake_l) X(act_pacer_struck)                \
  X(act_pacer_fall) X(act_pacer_gone) X(act_pacer_enter_throw_l) X(act_pacer_enter_throw_r)        \
  X(act_pacer_halt) X(act_pacer_enter_recoil_l) X(act_pacer_enter_recoil_r)                        \
  X(act_pacer_recoil_setup) X(act_pacer_enter_run_l) X(act_pacer_enter_run_r)                      \
  X(act_pacer_run_anim) X(act_pacer_turn_r) X(act_pacer_turn_l) X(act_small_projectile_update)

#define PACER_DECLARE(name) void name();
PACER_ROUTINES(PACER_DECLARE)
#undef PACER_DECLARE

constexpr uint16_t THROWN_TYPE = 247;
constexpr int SPAWN_TOP = 62;  // $FFDF00

// Call from SetUp after the base fixture's SetUp and before install().
template <class Base>
class PacerWorld : public Base {
 protected:
  void pacer_world() {
#define PACER_ENTRY(name) {at::name, name},
    this->routines({PACER_ROUTINES(PACER_ENTRY)});
#undef PACER_ENTRY
    this->image().state_table(rom::PACER_STATES,
                              {at::act_pacer_setup, at::act_pacer_walk_in, at::act_pacer_throw_l,
                               at::act_pacer_recoil_l, at::act_pacer_run_l, at::act_pacer_brake_r,
                               at::act_pacer_throw_r, at::act_pacer_recoil_r, at::act_pacer_run_r,
                               at::act_pacer_brake_l, at::act_pacer_struck, at::act_pacer_fall,
                               at::act_pacer_gone});
    this->stub(at::actor_spawn_type247, [] {
      CpuBlock& cpu = g_machine.cpu;
      uint32_t parent = cpu.a[1] & 0xFFFFFF;
      for (int n = SPAWN_TOP; n > SPAWN_TOP - 8; --n) {
        uint32_t a = slot::address(n);
        if (ram16(a) != 0) continue;
        for (uint32_t i = 0; i < 128; i += 2) ram_w16(a + i, 0);
        ram_w16(a, THROWN_TYPE);
        ram_w16(a + obj::x.offset, ram16(parent + obj::x.offset));
        ram_w16(a + obj::y.offset, static_cast<uint16_t>(ram16(parent + obj::y.offset) - 24));
        cpu.a[2] = 0xFF000000u | a;
        cpu.sr = static_cast<uint16_t>(cpu.sr & ~(SR_X | SR_C));
        return;
      }
      cpu.sr = static_cast<uint16_t>(cpu.sr | SR_X | SR_C);
    });
  }
  // obj_decay_x_vel: x_vel toward 0 by $4000, D0 = the new value.
  void stand_in_decay() {
    this->stub(at::obj_decay_x_vel, [] {
      uint32_t a = (g_machine.cpu.a[1] & 0xFFFFFF) + obj::x_vel.offset;
      int32_t v = static_cast<int32_t>(ram32(a));
      v = v > 0 ? std::max(0, v - 0x4000) : std::min(0, v + 0x4000);
      ram_w32(a, static_cast<uint32_t>(v));
      g_machine.cpu.d[0] = static_cast<uint32_t>(v);
    });
  }
  // Every slot the spawn searches is taken.
  static void fill_spawn_slots() {
    for (int n = SPAWN_TOP; n > SPAWN_TOP - 8; --n) ram_w16(slot::address(n), 1);
  }
};
