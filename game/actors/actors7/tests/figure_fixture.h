// Fixture of the type-261 figure's tests: its routines by address, the
// shared services as stand-ins, recording stand-ins for the debris spawner,
// the puff emitter, the player touch test and the hit-point scaling, and a
// state table of the fixture's own that puts the figure's states in the
// order of its whole course.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "game/actors/actors7/figure_scene.h"
#include "game/testing/game_kit.h"
#include "game/objects/tests/objects_fixture.h"
#include "game_routines.h"

#define BGFIGURE_ROUTINES(X)                                                                                \
  X(bgfigure_dispatch) X(bgfigure_state_goto_16) X(bgfigure_state_dust_right) X(bgfigure_dust_countdown)   \
  X(bgfigure_emit_debris) X(bgfigure_state_rise_right) X(bgfigure_state_rise_left) X(bgfigure_rise_step)   \
  X(bgfigure_state_sink_right) X(bgfigure_state_sink_left) X(bgfigure_sink_step)                            \
  X(bgfigure_state_anim_start_2de58) X(bgfigure_state_pull_grow_right) X(bgfigure_state_pull_fade_right)   \
  X(bgfigure_pull_step_right) X(bgfigure_state_pull_grow_left) X(bgfigure_state_pull_fade_left)            \
  X(bgfigure_pull_step_left) X(bgfigure_bob_plane_b) X(bgfigure_state_goto_2) X(bgfigure_place_parts_right) \
  X(bgfigure_place_parts_left) X(bgfigure_place_part_on_plane_b) X(bgfigure_state_middle_setup)            \
  X(bgfigure_state_middle_rise) X(bgfigure_state_anim_start_2de94) X(bgfigure_state_middle_sink)           \
  X(bgfigure_state_countdown) X(bgfigure_countdown_end) X(bgfigure_state_eruption)                          \
  X(bgfigure_state_watch_rock) X(bgfigure_flash_palette) X(bgfigure_spray_pieces) X(bgfigure_piece_handler) \
  X(bgfigure_heal_piece_handler) X(bgfigure_clear_block_slots) X(bgfigure_edge_blocks_from_left)           \
  X(bgfigure_edge_blocks_from_right) X(bgfigure_choose_block_interval) X(bgfigure_spawn_edge_blocks_left)  \
  X(bgfigure_spawn_edge_blocks_right) X(bgfigure_block_at_left_edge) X(bgfigure_block_at_right_edge)       \
  X(bgfigure_place_block_of_10) X(bgfigure_place_block) X(bgfigure_return) X(bgfigure_pull_blocks)         \
  X(bgfigure_pull_pool) X(bgfigure_stop_blocks) X(bgfigure_state_ledge_rows) X(bgfigure_place_block_of_20) \
  X(bgfigure_state_drop_blocks)

namespace figure_fixture {

using namespace bgfigure_scene;

// Slots by index.
constexpr int CORE_SLOT = 2, HAZARD_SLOT = 3, DUST_SLOT = 4, ROCK_SLOT = 5, LINE_SLOT = 6;
constexpr int POOL_A_SLOT = 7, POOL_B_SLOT = 17, PIECE_SLOT = 34;

// The fixture's state table: the whole course of the figure in order.
// The inline states of the handler are reached by their code addresses.
constexpr uint32_t SETUP = 0x02DCF0, ANIM_START = 0x02DEFE, PASS_BRANCH = 0x02DF1E;
enum State : uint16_t {
  S_SETUP, S_ANIM_START, S_DUST, S_RISE_RIGHT, S_GROW_RIGHT, S_FADE_RIGHT, S_SINK_RIGHT,
  S_MIDDLE_SETUP, S_MIDDLE_RISE, S_MIDDLE_ANIM, S_MIDDLE_SINK, S_COUNTDOWN, S_ERUPTION, S_WATCH,
  S_PASS, S_GOTO_16, S_LEDGE, S_DROP, S_RISE_LEFT, S_GROW_LEFT, S_FADE_LEFT, S_SINK_LEFT,
  S_SIDE_ANIM, S_GOTO_2, S_END, S_COUNT
};
// States past the course (and state 26) lead to this recording stand-in.
constexpr uint32_t OTHER_STATE = 0x02A700;

// Debris spawner calls: the registers that matter.
struct Debris {
  uint32_t a1, d0, d2, d3, d4, d5, d6, d7;
  bool operator==(const Debris&) const = default;
};

// The kit on top of a fixture (GameTest, or the object-system fixture for
// runs through the real object manager).
template <class Base>
class FigureKit : public Base {
 protected:
  using Base::call;
  using Base::calls;
  using Base::cpu;
  using Base::image;
  using Base::routines;
  using Base::run_handler;
  using Base::stand_in_services;
  using Base::stub;

  // Routines, services and stand-ins; the test adds its own stubs before install().
  void use(unsigned svc = SVC_SOUND | SVC_SLOT_CLEARS | SVC_MATHS) {
    // Routines a test has already replaced with stand-ins stay replaced.
#define BGFIGURE_ENTRY(name) {at::name, name},
    const DispatchEntry own[] = {BGFIGURE_ROUTINES(BGFIGURE_ENTRY){at::pal_copy_16, pal_copy_16}};
#undef BGFIGURE_ENTRY
    for (const DispatchEntry& e : own) {
      bool replaced = false;
      for (const DispatchEntry& t : this->table_) replaced = replaced || t.address == e.address;
      if (!replaced) routines({e});
    }
    stand_in_services(svc);
    common_stubs();
    build_image();
  }

  // Stand-ins of services the kit does not hold, keeping their contracts.
  void common_stubs() {
    stub(at::util_scale_hit_points, [] {  // base x 3 / 4; D0-D2 kept
      ram_w16(ram::scaled_hit_points, ram16(ram::scaled_hit_points) * 3 / 4);
    });
    stub(at::obj_spawn_debris312, [this] {  // spawns nothing; A2, A3 and the data registers change
      CpuBlock& c = cpu();
      debris.push_back({c.a[1] & 0xFFFFFF, c.d[0] & 0xFFFF, c.d[2] & 0xFFFF, c.d[3] & 0xFFFF, c.d[4], c.d[5],
                        c.d[6] & 0xFFFF, c.d[7] & 0xFFFF});
      for (int r = 0; r < 8; ++r) c.d[r] = CLOBBER;
      c.a[2] = c.a[3] = CLOBBER;
      if (debris_advances_random) ram_w16(ram::random_value, debris_advances_random());
    });
    stub(at::actor_emit_type45);
    stub(at::obj_touch_player, [this] {  // carry clear = overlap; A1 kept
      cpu().sr = static_cast<uint16_t>((cpu().sr & ~SR_C) | (touching ? 0 : SR_C));
    });
  }

  void build_image() {
    std::vector<uint32_t> t(30, OTHER_STATE);
    const uint32_t course[S_COUNT] = {
        SETUP, ANIM_START, at::bgfigure_state_dust_right, at::bgfigure_state_rise_right,
        at::bgfigure_state_pull_grow_right, at::bgfigure_state_pull_fade_right, at::bgfigure_state_sink_right,
        at::bgfigure_state_middle_setup, at::bgfigure_state_middle_rise, at::bgfigure_state_anim_start_2de94,
        at::bgfigure_state_middle_sink, at::bgfigure_state_countdown, at::bgfigure_state_eruption,
        at::bgfigure_state_watch_rock, PASS_BRANCH, at::bgfigure_state_goto_16, at::bgfigure_state_ledge_rows,
        at::bgfigure_state_drop_blocks, at::bgfigure_state_rise_left, at::bgfigure_state_pull_grow_left,
        at::bgfigure_state_pull_fade_left, at::bgfigure_state_sink_left, at::bgfigure_state_anim_start_2de58,
        at::bgfigure_state_goto_2, OTHER_STATE};
    for (int s = 0; s < S_COUNT; ++s) t[static_cast<size_t>(s)] = course[s];
    for (uint32_t s = 0; s < 30; ++s) image().word(rom::BGFIGURE_STATE_TABLE + 2 * s, t[s] - rom::BGFIGURE_STATE_TABLE);
    for (int i = 0; i < 16; ++i) {
      image().word(rom::BGFIGURE_PALETTE + 2 * i, 0x0100 + i);
      image().word(rom::FIGURE_FLASH_PALETTE + 2 * i, 0x0EE0 + i);
    }
    for (uint32_t i = 0; i < 12; ++i) {
      image().lng(rom::BGFIGURE_PIECE_X_VELS + 4 * i, 0x00010000 * i + 0x100);
      image().lng(rom::BGFIGURE_PIECE_Y_VELS + 4 * i, 0xFFFC0000 + i);
    }
    stub(OTHER_STATE);
  }

  // Runs the handler on the figure's slot for `frames` frames.
  HandlerRun run(int frames = 1) { return run_handler(at::bgfigure_dispatch, CORE_SLOT, frames); }
  // Runs a routine with A1 = the figure's slot, as its state jump would.
  void run_state(uint32_t entry) {
    cpu().a[1] = 0xFF000000u | CORE;
    call(entry);
  }
  SlotBuilder figure(uint16_t state) {
    SlotBuilder b(CORE_SLOT);
    b.type(TYPE).state(state);
    return b;
  }

  static int16_t plane_b_y() { return static_cast<int16_t>(ram16(ram::plane_b_y)); }
  static std::vector<uint16_t> palette_line_1() {
    std::vector<uint16_t> out;
    for (int i = 0; i < 16; ++i) out.push_back(ram16(ram::palette_line_1 + 2 * i));
    return out;
  }
  static std::vector<uint16_t> colours(uint16_t base) {
    std::vector<uint16_t> out;
    for (int i = 0; i < 16; ++i) out.push_back(static_cast<uint16_t>(base + i));
    return out;
  }

  std::vector<Debris> debris;
  std::function<uint16_t()> debris_advances_random;
  bool touching = false;
};

using FigureTest = FigureKit<GameTest>;

}  // namespace figure_fixture
