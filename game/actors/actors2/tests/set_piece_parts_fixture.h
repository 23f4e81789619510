// Fixture of the set piece's part tests: the part handlers and tracking
// routines by address, the shared services as stand-ins, recording stand-ins
// for the debris, flash, shot and plane B scroll services, and synthetic
// spawn tables and state tables in the image.
#pragma once
#include <ostream>
#include <vector>

#include "game/testing/game_kit.h"

#define SET_PIECE_PART_ROUTINES(X)                                                           \
  X(snd_request_0486) X(act_planebody_build) X(act_planebody_spawn_parts)                    \
  X(act_planebody_part_follow) X(act_planebody_part_init) X(act_planebody_part_track)        \
  X(act_planebody_part_follow_s4) X(act_planebody_part_follow_guarded)                       \
  X(act_planebody_plane_b_part) X(actor_blockbuf_load_a) X(actor_blockbuf_load_b)            \
  X(act_planebody_block_script) X(act_planebody_sinking_part) X(act_planebody_hatch_part)    \
  X(act_planebody_gun_part) X(act_planebody_gun_aim) X(act_planebody_harm_part)              \
  X(act_planebody_hidden_part) X(act_planebody_burst_part) X(act_planebody_target_part)      \
  X(act_planebody_loose_part) X(act_planebody_inert_part) X(act_planebody_s4_effect)         \
  X(act_seeker) X(act_flash_hazard) X(act_planebody_s6_follower)

#define SET_PIECE_PART_DECLARE(name) void name();
SET_PIECE_PART_ROUTINES(SET_PIECE_PART_DECLARE)
#undef SET_PIECE_PART_DECLARE

namespace set_piece_test {

constexpr int BODY = 3;   // $FFC180
constexpr int LEAD = 4;   // $FFC200
constexpr int FOLLOWED = 6;  // $FFC300
constexpr int RELAY = 10;    // $FFC500
constexpr uint32_t RELAYED_FLASH = slot::address(RELAY) + 66;

// The states the three table-dispatched parts hold inline, in table order.
constexpr uint32_t SINK_STATES[] = {0x01B5C2, 0x01B5EC, 0x01B5EE, 0x01B600, 0x01B620,
                                    0x01B646, 0x01B694, 0x01B6B6, 0x01B6D2};
constexpr uint32_t HATCH_STATES[] = {0x01B84E, 0x01B86E, 0x01B870, 0x01B8AE,
                                     0x01B92C, 0x01B92E, 0x01B930, 0x01B98C};
constexpr uint32_t GUN_STATES[] = {0x01BB0A, 0x01BB28, 0x01BB48, 0x01BB62, 0x01BBC2, 0x01BBF2};

// A part record in a test slot's own ROM area: x, y offsets, box.
struct PartRecord {
  int16_t dx, dy;
  uint16_t half_w, half_h;
};

}  // namespace set_piece_test

class SetPiecePartsTest : public GameTest {
 protected:
  static constexpr uint32_t RECORDS = 0x030000;  // where a test writes its part records

  void use(unsigned services = SVC_ALL) {
#define SET_PIECE_PART_ENTRY(name) {at::name, name},
    routines({SET_PIECE_PART_ROUTINES(SET_PIECE_PART_ENTRY)});
#undef SET_PIECE_PART_ENTRY
    stand_in_services(services);
    // The difficulty scaling: base × 3 / 4.
    stub(at::util_scale_hit_points, [] {
      ram_w16(ram::scaled_hit_points, ram16(ram::scaled_hit_points) * 3 / 4);
    });
    stub(at::obj_set_flash_phase, [] {
      ram_w8((tr_a(1) & 0xFFFFFF) + obj::palette_override, (ram16(ram::frame_counter) & 3) | 0x80);
    });
    for (uint32_t a : {at::obj_spawn_debris312_at_origin, at::obj_spawn_debris312,
                       at::obj_fire_at_player, at::cam_scroll_plane_b})
      stub(a);
    using namespace set_piece_test;
    auto table = [this](uint32_t base, const uint32_t* states, size_t n) {
      for (size_t i = 0; i < n; ++i) image().word(base + 2 * i, (states[i] - base) & 0xFFFF);
    };
    table(rom::PLANEBODY_SINK_STATES, SINK_STATES, std::size(SINK_STATES));
    table(rom::PLANEBODY_HATCH_STATES, HATCH_STATES, std::size(HATCH_STATES));
    table(rom::PLANEBODY_GUN_STATES, GUN_STATES, std::size(GUN_STATES));
  }

  // A part record at RECORDS + 64 × n (further data after it as given).
  uint32_t record(int n, set_piece_test::PartRecord r, std::initializer_list<uint8_t> more = {}) {
    const uint32_t at = RECORDS + 64 * n;
    image().words(at, {uint16_t(r.dx), uint16_t(r.dy), r.half_w, r.half_h});
    image().bytes(at + 8, more);
    return at;
  }
  // A part in `slot` as the build leaves it: cleared, type, damage, record.
  void part(int slot, uint32_t rec, uint16_t type = 400) {
    SlotBuilder(slot).type(type).field(obj::contact_damage, 32).field(obj::part_record, rec);
  }
  // The body at (x, y) pixels with its facing byte and its +38 word.
  void body(int x, int y, uint8_t facing = 0, uint16_t events = 0x00D0) {
    SlotBuilder(set_piece_test::BODY).type(299).pos(x, y).facing(facing);
    put_events(set_piece_test::BODY, events);
  }
  // The +38 word: events byte, then flags byte.
  static void put_events(int n, uint16_t word) {
    slot_put(n, obj::events, word >> 8);
    slot_put(n, obj::flags, word & 0xFF);
  }
  // One frame of the object manager over the part, the frame counter after it.
  void frame(uint32_t handler, int slot) {
    run_handler(handler, slot);
    ram_w16(ram::frame_counter, ram16(ram::frame_counter) + 1);
  }
  static int16_t pixel(uint32_t fixed) { return int16_t(fixed >> 16); }
  // The registers a debris throw hands the spawner: D0 frame mask, D4/D5
  // velocity, D6/D7 spread masks.
  struct DebrisThrow {
    uint32_t frame_mask, x_vel, y_vel, spread_x, spread_y;
    bool operator==(const DebrisThrow&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const DebrisThrow& t) {
      return os << std::hex << "{mask " << t.frame_mask << ", vel " << t.x_vel << "/" << t.y_vel << ", spread "
                << t.spread_x << "/" << t.spread_y << "}" << std::dec;
    }
  };
  static DebrisThrow debris_throw(const StubCall& c) {
    return {c.cpu.d[0] & 0xFFFF, c.cpu.d[4], c.cpu.d[5], c.cpu.d[6] & 0xFFFF, c.cpu.d[7] & 0xFFFF};
  }
  static uint32_t events_word(int n) { return slot_get(n, obj::events) << 8 | slot_get(n, obj::flags); }
};
