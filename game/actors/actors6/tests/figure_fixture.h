// Fixture of the figure set piece's tests: its routines by address, the
// object library's slot set-up and the palette copy as they are, the shared
// services as stand-ins, and recording stand-ins for the part steps, the
// block-area drawer, the work clear and the debris that other code provides.
// The image holds small part tables of the fixture's own.
#pragma once
#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "game_routines.h"
#include "game/actors/actors6/figure_common.h"
#include "game/testing/game_kit.h"

#define FIGURE_ROUTINES(X)                                                                          \
  X(actor_summoner_02886c) X(actor_summoner_palette_028950) X(actor_summoner_fall_028970)          \
  X(actor_summoner_walk_028998) X(actor_summoner_wait_0289dc) X(actor_summoner_watch_25_0289ec)     \
  X(actor_summoner_watch_26_028a18) X(actor_summoner_watch_35_028a34)                               \
  X(actor_summoner_leave_028bb2) X(actor_figure_flash_palette_028bc8) X(actor_figure_028c0e)        \
  X(actor_create_figure_028cae) X(actor_figure_arm_countdown_028cec)                                \
  X(actor_figure_shake_and_spawn_028cf8) X(actor_figure_reveal_028d56)                              \
  X(actor_figure_draw_block_area_028d74) X(actor_figure_make_parts_028df8)                          \
  X(actor_figure_drop_start_028eea) X(actor_figure_drop_028f04) X(actor_figure_land_028f26)         \
  X(actor_figure_pause_rig0_028f74) X(actor_figure_pause_rig1_028f92)                               \
  X(actor_figure_sway_init_028fa6) X(actor_figure_sway_first_029016)                                \
  X(actor_figure_sway_state_02902e) X(actor_figure_sway_029034) X(actor_figure_sway_speed_0290d4)   \
  X(actor_figure_place_limbs_0290f8) X(actor_figure_sway_settle_0291d6)                             \
  X(actor_figure_rig_mode0_02973c) X(actor_figure_rig_mode1_029744)                                 \
  X(actor_figure_rig_mode2_02974a) X(actor_figure_rig_mode5_029750) X(actor_figure_rig_029754)      \
  X(actor_figure_step_parts_0297ce) X(actor_figure_move_limb_029284)

namespace figure_fixture {

using namespace figure_set;

// The fixture's part tables: the 15 parts are slots 5-19, the six anchored
// parts slots 14-19 (parts 9-14), the fourteen stepped parts slots 5-18 with partners in
// slots 26-39; step list m gives part i the index 16 m + i.
constexpr int PART_FIRST = 5;
constexpr int ANCHOR_FIRST = 14;
constexpr int PARTNER_FIRST = 26;
constexpr uint32_t STEP_LIST_BASE = 0x029900;  // six lists of 14 bytes, 16 apart
inline uint16_t part_frame(int i) { return static_cast<uint16_t>(0x100 + i); }
inline uint8_t part_priority(int i) { return i % 2 ? 0xFF : 0x00; }
inline int16_t anchor_x(int i) { return static_cast<int16_t>(10 * i - 20); }
inline int16_t anchor_y(int i) { return static_cast<int16_t>(300 + 7 * i); }
inline uint8_t step_index(int mode, int part) { return static_cast<uint8_t>(16 * mode + part); }

// Block-area descriptor addresses of the fixture.
inline uint32_t area_descriptor(int n) { return 0x030000 + 0x40 * static_cast<uint32_t>(n); }

// The figure's states that a test does not name lead to this stand-in.
constexpr uint32_t OTHER_STATE = 0x02A700;
// The summoner's unknown states lead to these recording stand-ins.
constexpr uint32_t SUMMONER_STATE8 = 0x028A50;
constexpr uint32_t SUMMONER_STATE9 = 0x028A60;

// One call of the part step dispatcher: the part, its partner and its step byte.
struct StepCall {
  uint32_t part;
  uint32_t partner;
  uint8_t step;
  bool operator==(const StepCall&) const = default;
};
inline void PrintTo(const StepCall& c, std::ostream* os) {
  *os << std::hex << "{" << c.part << ", " << c.partner << ", " << int(c.step) << "}";
}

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
  using Base::services;
  using Base::stand_in_services;
  using Base::stub;

  // Routines and stand-ins; the test adds its own stubs before install().
  void use(unsigned services = SVC_SOUND | SVC_SLOT_CLEARS | SVC_TERRAIN | SVC_MATHS) {
#define FIGURE_ENTRY(name) {at::name, name},
    routines({FIGURE_ROUTINES(FIGURE_ENTRY)});
#undef FIGURE_ENTRY
    routines({{at::obj_init_from_registers, obj_init_from_registers},
              {at::obj_spawn_return, obj_spawn_return},
              {at::pal_copy_16, pal_copy_16}});
    stand_in_services(services);
    // Difficulty scaling: base x 3 / 4.
    stub(at::util_scale_hit_points, [] {
      ram_w16(ram::scaled_hit_points, ram16(ram::scaled_hit_points) * 3 / 4);
    });
    stub(at::plane_draw_blocks_ff8000);
    stub(at::actor_figure_debris_drift_02935e);
    stub(at::actor_clear_work_2870, [] {
      for (uint32_t i = 0; i < 81; ++i) ram_w32(ram::step_log + 4 * i, 0);
      ram_w8(ram::step_log_count, 0);
      g_machine.cpu.d[0] = (g_machine.cpu.d[0] & 0xFFFF0000u) | 0xFFFF;
      g_machine.cpu.a[2] = ram::step_log + 4 * 81;
    });
    // A step routine: records the call, answers Z from step_done and
    // leaves every register but A7 overwritten.
    stub(at::actor_dispatch_byte98, [this] {
      CpuBlock& c = g_machine.cpu;
      const uint32_t part = c.a[1] & 0xFFFFFF;
      steps_.push_back({part, c.a[2] & 0xFFFFFF, ram8(part + obj::step_routine.offset)});
      const bool done = step_done_ ? step_done_(steps_.back()) : false;
      for (int r = 0; r < 8; ++r) c.d[r] = CLOBBER;
      for (int r = 0; r < 7; ++r) c.a[r] = CLOBBER;
      c.sr = static_cast<uint16_t>((c.sr & ~SR_Z) | (done ? SR_Z : 0));
    });
    build_image();
  }

  void build_image() {
    RomImage& img = image();
    for (int i = 0; i < 16; ++i) {
      img.word(rom::FIGURE_PALETTE + 2 * i, normal_colours()[i]);
      img.word(rom::FIGURE_FLASH_PALETTE + 2 * i, flash_colours()[i]);
    }
    for (int n = 0; n < 10; ++n) img.lng(rom::FIGURE_BLOCK_AREAS + 4 * n, area_descriptor(n));
    for (int i = 0; i < 15; ++i) {
      img.lng(rom::FIGURE_PART_SLOTS + 4 * i, slot::address(PART_FIRST + i));
      img.word(rom::FIGURE_PART_FRAMES + 2 * i, part_frame(i));
      img.byte(rom::FIGURE_PART_PRIORITIES + i, part_priority(i));
    }
    for (int i = 0; i < 6; ++i) {
      img.word(rom::FIGURE_ANCHOR_X + 2 * i, static_cast<uint16_t>(anchor_x(i)));
      img.word(rom::FIGURE_ANCHOR_Y + 2 * i, static_cast<uint16_t>(anchor_y(i)));
      img.lng(rom::FIGURE_ANCHOR_SLOTS + 4 * i, slot::address(ANCHOR_FIRST + i));
    }
    for (int i = 0; i < 14; ++i) {
      img.lng(rom::FIGURE_STEP_SLOTS + 4 * i, slot::address(PART_FIRST + i));
      img.lng(rom::FIGURE_STEP_PARTNERS + 4 * i, slot::address(PARTNER_FIRST + i));
    }
    for (int m = 0; m < 6; ++m) {
      img.lng(rom::FIGURE_STEP_LISTS + 4 * m, STEP_LIST_BASE + 16 * m);
      for (int i = 0; i < 14; ++i) img.byte(STEP_LIST_BASE + 16 * m + i, step_index(m, i));
    }
  }

  // The controller's 46-word state table: the named states lead to their
  // routines, every other one to a recording stand-in with `other` as effect.
  void figure_states(std::initializer_list<std::pair<int, uint32_t>> known, std::function<void()> other = nullptr) {
    std::vector<uint32_t> targets(46, OTHER_STATE);
    for (const auto& [state, target] : known) targets[static_cast<size_t>(state)] = target;
    for (uint32_t s = 0; s < 46; ++s) image().word(rom::FIGURE_STATE_TABLE + 2 * s, targets[s] - rom::FIGURE_STATE_TABLE);
    stub(OTHER_STATE, std::move(other));
  }

  // The sway speeds by progress index 0-13.
  void sway_speeds(std::initializer_list<uint8_t> speeds) {
    int i = 0;
    for (uint8_t s : speeds) image().byte(rom::FIGURE_SWAY_SPEEDS + i++, s);
  }

  // Runs a state routine of the controller (slot 3) as its handler's jump would.
  void run_state(uint32_t entry) {
    cpu().a[1] = slot::address(CONTROLLER);
    call(entry);
  }

  std::vector<uint32_t> a0_at(uint32_t address) const {
    std::vector<uint32_t> out;
    for (const StubCall& c : calls())
      if (c.address == address) out.push_back(c.cpu.a[0] & 0xFFFFFF);
    return out;
  }
  // The step bytes of the fourteen stepped parts, part 0 first.
  static std::vector<uint8_t> step_bytes() {
    std::vector<uint8_t> out;
    for (int i = 0; i < 14; ++i) out.push_back(ram8(slot::address(PART_FIRST + i) + obj::step_routine.offset));
    return out;
  }
  static std::vector<uint8_t> list_of(int mode) {
    std::vector<uint8_t> out;
    for (int i = 0; i < 14; ++i) out.push_back(step_index(mode, i));
    return out;
  }
  // The palette line's 16 colours.
  static std::vector<uint16_t> palette(int line) {
    std::vector<uint16_t> out;
    for (int i = 0; i < 16; ++i) out.push_back(ram16(palette_line(line) + 2 * i));
    return out;
  }
  static std::vector<uint16_t> normal_colours() {
    std::vector<uint16_t> out;
    for (int i = 0; i < 16; ++i) out.push_back(static_cast<uint16_t>(0x0100 + i));
    return out;
  }
  static std::vector<uint16_t> flash_colours() {
    std::vector<uint16_t> out;
    for (int i = 0; i < 16; ++i) out.push_back(static_cast<uint16_t>(0x0EEE - i));
    return out;
  }
  static int16_t plane_b_word(int line) { return static_cast<int16_t>(ram16(plane_b_line(line))); }

  std::vector<StepCall> steps_;
  std::function<bool(const StepCall&)> step_done_;
};

using FigureTest = FigureKit<GameTest>;

}  // namespace figure_fixture
