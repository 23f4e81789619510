// Fixture of the cart tests: the carts, their roll step and probes by
// address, the flash and sound routines of the object library, and a
// synthetic ground. The ground is a 64 x 8-block layout in RAM (2048 x 256
// pixels), indexed by four bytes of code in RAM (lsl.w #1,d1 / rts: 64 bytes
// per block row). Block numbers are classified by the fixed kind tables with
// kind k covering blocks 8k to 8k + 7 and its midpoint at 8k + 4, and the
// kind handlers are stand-ins for a plain world: kind 1 is a solid block,
// kind 2 a block whose lower half is solid, every other kind open; the snap
// puts a point on a solid kind onto its top and the open kinds fall by $7000
// a frame.
#pragma once
#include <vector>

#include "game/testing/game_kit.h"

#define CART_ROUTINES(X)                                                                    \
  X(actor_ride_cart) X(cart_setup) X(cart_parked) X(cart_ridden) X(cart_rider_off)          \
  X(cart_released) X(cart_ride_end_ridden) X(cart_ride_end_empty) X(cart_held_ridden)       \
  X(cart_held_empty) X(cart_roll_step) X(actor_flash_cart) X(flash_cart_setup)              \
  X(flash_cart_parked) X(flash_cart_ridden) X(flash_cart_empty) X(cart_anim_speedup)        \
  X(cart_accelerate) X(cart_follow_terrain) X(cart_settle_here) X(cart_settle)              \
  X(cart_delete) X(cart_track_motion) X(cart_launch_rider) X(cart_motion_sound)             \
  X(terrain_probe_object_fixed) X(terrain_probe_below_object_fixed)                         \
  X(terrain_follow_object) X(terrain_classify_point_fixed) X(obj_set_flash_phase)           \
  X(obj_sound_every_16_frames)

#define CART_DECLARE(name) void name();
CART_ROUTINES(CART_DECLARE)
#undef CART_DECLARE

namespace carts {

constexpr uint32_t LAYOUT = ram::extra_layout;
constexpr int COLUMNS = 64;
constexpr uint8_t SOLID = 8;  // kind 1
constexpr uint8_t HALF = 16;  // kind 2
constexpr uint8_t OPEN = 0;   // kind 0

}  // namespace carts

// The world of the carts on top of a fixture (GameTest or one derived from it).
template <class Base>
class CartWorld : public Base {
 protected:
  using Base::image;
  using Base::routines;
  using Base::stub;
  using Base::stand_in_services;
  using Base::install;
  using Base::calls;

  void SetUp() override {
    Base::SetUp();
    image();
    for (int k = 0; k < 32; ++k) {
      image().byte(rom::FIXED_KIND_BOUNDS + k, k < 31 ? 8 * (k + 1) : 250);
      image().byte(rom::FIXED_KIND_MIDPOINTS + k, k == 0 ? 4 : 8 * k + 4);
      // The stage's own tables differ, so a probe that used them would show.
      ram_w8(ram::terrain_kind_bounds + k, 0xFF);
      ram_w8(ram::terrain_kind_midpoints + k, 0xFF);
    }
    ram_w32(ram::layout_ptr, carts::LAYOUT);
    ram_w16(ram::layout_masks, 0x07FF);           // 64 columns
    ram_w16(ram::layout_masks + 2, 0x00E0);       // 8 rows
    ram_w16(ram::layout_index_code, 0xE349);      // lsl.w #1,d1
    ram_w16(ram::layout_index_code + 2, 0x4E75);  // rts
    for (uint32_t a = 0; a < 8 * carts::COLUMNS; ++a) ram_w8(carts::LAYOUT + a, carts::OPEN);
  }

  // The cart routines, the kind stand-ins, and the services the test names.
  // Routines at the addresses in `stand_ins` are recording stand-ins instead.
  void use(unsigned services = SVC_SOUND | SVC_SLOT_CLEARS, std::vector<uint32_t> stand_ins = {}) {
#define CART_ENTRY(name) {at::name, name},
    for (const DispatchEntry& e : std::vector<DispatchEntry>{CART_ROUTINES(CART_ENTRY)}) {
      bool replaced = false;
      for (uint32_t a : stand_ins) replaced |= a == e.address;
      if (replaced) {
        stub(e.address);
      } else {
        routines({e});
      }
    }
#undef CART_ENTRY
    stand_in_services(services);
    stub(at::terrain_surface_by_kind, [] {
      uint32_t& d2 = g_machine.cpu.d[2];
      uint32_t y_in_block = (g_machine.cpu.d[5] >> 16) & 31;
      if ((d2 & 0xFF) == 2 && y_in_block < 16) d2 = 0;  // above the half block's surface
      g_machine.cpu.d[7] = 0;
      g_machine.cpu.d[0] = CLOBBER;
    });
    stub(at::terrain_snap_by_kind, [] {
      uint32_t kind = g_machine.cpu.d[2] & 0xFF;
      uint32_t& d5 = g_machine.cpu.d[5];
      if (kind == 1 || kind == 2) {
        ram_w32(ram::terrain_y_vel, 0);
        d5 &= kind == 1 ? 0xFFE00000u : 0xFFF00000u;
        g_machine.cpu.a[5] = d5;
      }
    });
    stub(at::terrain_slope_accel_by_kind, [] {
      if ((g_machine.cpu.d[2] & 0xFF) == 0) ram_w32(ram::terrain_y_vel, ram32(ram::terrain_y_vel) + 0x7000);
    });
    install();
  }

  // The ground: block (col, row) = number.
  static void block(int col, int row, uint8_t number) {
    ram_w8(carts::LAYOUT + static_cast<uint32_t>(row * carts::COLUMNS + col), number);
  }
  // A floor of solid blocks in block row `row` across every column.
  static void floor_row(int row) {
    for (int c = 0; c < carts::COLUMNS; ++c) block(c, row, carts::SOLID);
  }

  static void standing(int slot, bool on) {
    uint32_t a = slot::address(slot) + obj::events;
    ram_w8(a, on ? (ram8(a) | 0x20) : (ram8(a) & ~0x20u));
  }
};

using CartTest = CartWorld<GameTest>;
