// Fixture of the object-system tests: a synthetic image filled with $4AFC
// (so a stray dispatch fails), the routines under test by address, a type
// table whose handlers are recording stand-ins, and small builders for
// slots, mapping frames and layouts.
#pragma once
#include <cstring>
#include <vector>

#include "game_routines.h"
#include "game/common/game_common.h"
#include "game/testing/game_fixture.h"

// The object system's manager, drivers, spawner and slot clears by address.
inline const std::vector<DispatchEntry>& manager_routine_entries() {
  static const std::vector<DispatchEntry> list = {
      {at::obj_run_all, obj_run_all},
      {at::obj_dispatch_type, obj_dispatch_type},
      {at::obj_clear_slot_quick, obj_clear_slot_quick},
      {at::obj_clear_slot_a1, obj_clear_slot_a1},
      {at::obj_sprite_table_dma, obj_sprite_table_dma},
      {at::obj_pause_sprites, obj_pause_sprites},
      {at::obj_run_player_slot, obj_run_player_slot},
      {at::obj_step_player_slot, obj_step_player_slot},
      {at::obj_run_partner_slot, obj_run_partner_slot},
      {at::obj_step_partner_slot, obj_step_partner_slot},
      {at::obj_transfer_dynamic_art, obj_transfer_dynamic_art},
      {at::obj_clear_spawn_flags, obj_clear_spawn_flags},
      {at::obj_spawn_from_layout, obj_spawn_from_layout},
      {at::obj_spawn_layout_row_top, obj_spawn_layout_row_top},
      {at::obj_spawn_layout_row_bottom, obj_spawn_layout_row_bottom},
      {at::obj_layout_cell_lookup, obj_layout_cell_lookup},
      {at::obj_layout_cell_records, obj_layout_cell_records},
      {at::obj_spawn_cell_top, obj_spawn_cell_top},
      {at::obj_spawn_cell_bottom, obj_spawn_cell_bottom},
      {at::obj_create_layout_object, obj_create_layout_object},
      {at::obj_find_free_slot_layout, obj_find_free_slot_layout},
      {at::obj_find_free_slot_up, obj_find_free_slot_up},
      {at::obj_clear_slot_a2, obj_clear_slot_a2},
      {at::obj_park_layout_object, obj_park_layout_object},
  };
  return list;
}

class ObjectsTest : public GameTest {
 protected:
  // Handler of type t lives at HANDLER_BASE + 16 t.
  static constexpr uint32_t HANDLER_BASE = 0x030000;
  static uint32_t handler(int type) { return HANDLER_BASE + 16 * static_cast<uint32_t>(type); }

  void SetUp() override {
    GameTest::SetUp();
    image();
    std::memset(g_machine.m68k_ram, 0, sizeof g_machine.m68k_ram);
    for (const DispatchEntry& e : manager_routine_entries()) routines({e});
    // Mapping table: frame 0 = one 8 x 8 piece at the origin, tile 1.
    mapping_frames({{{0, 0, 0x00, 1}}});
  }

  // Type t's table entry points at its stand-in; the effect runs with the
  // handler's registers (A1 = the slot).
  void handler_stub(int type, std::function<void()> effect = nullptr) {
    rom_w32(rom::object_type_table + 4 * static_cast<uint32_t>(type), handler(type));
    stub(handler(type), std::move(effect));
  }

  struct Piece {
    int16_t x, y;
    uint16_t shape, tile;
  };
  // Frames of OBJECT_MAPPING_TABLE (or of the table at `base`), with `piece_bytes`
  // per piece (8, or 26 for the player's table; the extra bytes are `extra`).
  void mapping_frames(const std::vector<std::vector<Piece>>& frames, uint32_t base = rom::OBJECT_MAPPING_TABLE,
                      uint32_t piece_bytes = 8, uint8_t extra = 0) {
    uint32_t data = base + 2 * static_cast<uint32_t>(frames.size());
    for (size_t f = 0; f < frames.size(); ++f) {
      rom_w16(base + 2 * static_cast<uint32_t>(f), data - base);
      rom_w16(data, static_cast<uint32_t>(frames[f].size() - 1));
      data += 2;
      for (const Piece& p : frames[f]) {
        rom_w16(data, static_cast<uint16_t>(p.x));
        rom_w16(data + 2, static_cast<uint16_t>(p.y));
        rom_w16(data + 4, p.shape);
        rom_w16(data + 6, p.tile);
        for (uint32_t i = 8; i < piece_bytes; ++i) rom_w8(data + i, static_cast<uint8_t>(extra + i));
        data += piece_bytes;
      }
    }
  }

  // A used slot at world pixel (x, y) with the given flags.
  static uint32_t make_slot(int n, uint16_t type, int16_t x, int16_t y, uint8_t flags = 0) {
    uint32_t s = slot::address(n);
    ram_w16(s + obj::type, type);
    ram_w16(s + obj::x, static_cast<uint16_t>(x));
    ram_w16(s + obj::y, static_cast<uint16_t>(y));
    ram_w8(s + obj::flags, flags);
    return s;
  }

  static uint32_t entry(int n) { return ram::sprite_table_buffer + 8 * static_cast<uint32_t>(n); }
  static uint8_t link_of(int n) { return ram8(entry(n) + 3); }

  // Box list contents up to its end mark (at most 64 longs).
  static std::vector<uint32_t> box_list(uint32_t list) {
    std::vector<uint32_t> out;
    for (uint32_t a = list; a < list + 256; a += 4) {
      uint32_t v = ram32(a);
      if (v == 0) break;
      out.push_back(v & 0xFFFFFF);
    }
    return out;
  }

  // The chain from entry 0: the entry numbers visited (at most 81).
  static std::vector<int> chain() {
    std::vector<int> out;
    int n = 0;
    for (int i = 0; i < 81; ++i) {
      out.push_back(n);
      n = link_of(n) & 0x7F;
      if (n == 0) break;
    }
    return out;
  }
};
