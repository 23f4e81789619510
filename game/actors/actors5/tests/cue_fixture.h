// Shared set-up of the cue set piece's tests: its routines by address, the
// real slot filling, the controller's state table and block areas in the
// image, the spawners' tables, and recording stand-ins for the block drawer
// and the two interpreted routines of the set piece.
#pragma once
#include <cstdint>
#include <vector>

#include "game/actors/actors5/cue_set_piece.h"
#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace cue_test {

constexpr int CONTROLLER = 3;
constexpr int PHASE_SLOT = 9;    // $FFC480
constexpr int SIDE_SLOT = 10;    // $FFC500
constexpr int FIRST_HAZARD = 11; // $FFC580
constexpr int GROUND_SLOT = 18;  // $FFC900

constexpr uint32_t INIT = 0x02543C, WAIT = 0x025452, COUNT = 0x0254B8, DRAW = 0x0254C4, SPAWN = 0x0255A4,
                   IDLE = 0x0255F4;
// Block-area descriptors: area i at AREA_BASE + 16 i.
constexpr uint32_t AREA_BASE = 0x030000;
inline uint32_t area(int i) { return AREA_BASE + 16u * static_cast<uint32_t>(i); }

// Phase tables: x 100 + 10 n, y 50 + n, frame $60 + n, select bit 1
// (facing) for odd phases.
inline uint16_t phase_x(int n) { return static_cast<uint16_t>(100 + 10 * n); }
inline uint16_t phase_y(int n) { return static_cast<uint16_t>(50 + n); }
inline uint8_t phase_frame(int n) { return static_cast<uint8_t>(0x60 + n); }
inline uint8_t phase_select(int n) { return static_cast<uint8_t>((n & 1) ? 0x02 : 0x00); }
// Timeline states 0 and 1 step on; state 4, the goal, is another routine.
constexpr uint32_t TIMELINE_STEP = 0x025340, TIMELINE_GOAL = 0x025300;
// The phase object's states after its entry belong to the hover set.
constexpr uint32_t PHASE_LATER = 0x025600;
constexpr uint16_t SIDE_X[2] = {30, 290}, SIDE_Y[2] = {120, 140};

}  // namespace cue_test

template <class Base>
class CueWorld : public Base {
 protected:
  std::vector<uint32_t> drawn;       // A0 of every block-area draw
  int first_phase_calls = 0;         // the interpreted routine at $024D8A
  int first_draw_calls = 0;          // the interpreted routine at $024DA6
  uint16_t hit_point_factor = 3;     // util_scale_hit_points' k

  void SetUp() override {
    prepare();
    this->install();
  }

  // Everything but install(), for fixtures that add their own routines.
  void prepare(unsigned services = SVC_SOUND | SVC_SLOT_CLEARS | SVC_FREE_SLOTS) {
    using namespace cue_test;
    Base::SetUp();
    this->routines({{at::actor_set_piece_controller, actor_set_piece_controller},
              {at::actor_set_piece_draw_area, actor_set_piece_draw_area},
              {at::actor_cue_spawn_special, actor_cue_spawn_special},
              {at::actor_cue_spawn_phase, actor_cue_spawn_phase},
              {at::actor_cue_phase_registers, actor_cue_phase_registers},
              {at::actor_cue_spawn_side, actor_cue_spawn_side},
              {at::actor_cue_spawn_hazard_row, actor_cue_spawn_hazard_row},
              {at::actor_cue_spawn_hazard, actor_cue_spawn_hazard},
              {at::obj_init_from_registers, obj_init_from_registers},
              {at::obj_spawn_return, obj_spawn_return},
              {at::actor_set_piece_timeline, actor_set_piece_timeline},
              {at::actor_clear_work_2800, actor_clear_work_2800},
              {at::actor_timeline_listen, actor_timeline_listen},
              {at::actor_timeline_wait_signal, actor_timeline_wait_signal},
              {at::actor_setup_group_c400, actor_setup_group_c400},
              {at::actor_spawn_type4b_c380, actor_spawn_type4b_c380},
              {at::actor_spawn_type4a_c400, actor_spawn_type4a_c400},
              {at::actor_phase_object, actor_phase_object},
              {at::actor_phase_hit_step, actor_phase_hit_step},
              {at::actor_phase_recover_step, actor_phase_recover_step},
              {at::actor_phase_arm, actor_phase_arm},
              {at::actor_phase_start, actor_phase_start},
              {at::actor_phase_enter, actor_phase_enter},
              {at::actor_spawn_three_from_tables, actor_spawn_three_from_tables},
              {at::actor_spawn_from_camera_tables, actor_spawn_from_camera_tables},
              {at::actor_spawn_fixed_slot, actor_spawn_fixed_slot},
              {at::actor_spawn_seven_from_tables, actor_spawn_seven_from_tables},
              {at::actor_seven_type_frame, actor_seven_type_frame},
              {at::actor_seven_x, actor_seven_x},
              {at::actor_seven_x_vel, actor_seven_x_vel},
              {at::actor_seven_y_vel, actor_seven_y_vel}});
    RomImage& im = this->image();
    im.state_table(rom::CUE_CONTROLLER_STATE_TABLE, {INIT, WAIT, COUNT, DRAW, DRAW, SPAWN, IDLE});
    for (int i = 0; i < 10; ++i) im.lng(rom::CUE_AREA_POINTERS + 4u * static_cast<uint32_t>(i), area(i));
    for (int n = 0; n < 8; ++n) {
      const uint32_t u = static_cast<uint32_t>(n);
      im.word(rom::CUE_PHASE_X + 2 * u, phase_x(n)).word(rom::CUE_PHASE_Y + 2 * u, phase_y(n));
      im.byte(rom::CUE_PHASE_FRAMES + u, phase_frame(n)).byte(rom::CUE_PHASE_SELECT + u, phase_select(n));
    }
    for (uint32_t m = 0; m < 2; ++m) im.word(rom::CUE_SIDE_X + 2 * m, SIDE_X[m]).word(rom::CUE_SIDE_Y + 2 * m, SIDE_Y[m]);
    // The drawer and $024D8A use the registers as working registers; the
    // controller keeps D0 and A2 itself.
    this->stub(at::plane_draw_blocks_ff8000, [this] {
      drawn.push_back(this->cpu().a[0] & 0xFFFFFF);
      this->cpu().d[0] = this->cpu().d[1] = this->cpu().a[2] = CLOBBER;
    });
    this->stub(cue_work::FIRST_PHASE_ROUTINE, [this] {
      ++first_phase_calls;
      this->cpu().d[0] = this->cpu().a[2] = CLOBBER;
    });
    this->stub(cue_work::FIRST_DRAW_ROUTINE, [this] { ++first_draw_calls; });
    // The difficulty's factor k: the scaled value is value x (k + 1) / 4.
    this->stub(at::util_scale_hit_points, [this] {
      ram_w16(ram::scaled_hit_points, ram16(ram::scaled_hit_points) * (hit_point_factor + 1) / 4);
    });
    im.state_table(rom::TIMELINE_STATE_TABLE, {TIMELINE_STEP, TIMELINE_STEP, at::actor_timeline_listen,
                                               at::actor_timeline_wait_signal, TIMELINE_GOAL});
    this->stub(TIMELINE_GOAL);
    im.state_table(rom::PHASE_OBJECT_STATE_TABLE,
                   {at::actor_phase_start, at::actor_phase_enter, PHASE_LATER, PHASE_LATER, PHASE_LATER, PHASE_LATER});
    this->stub(PHASE_LATER);
    this->stand_in_services(services);
  }

  void run_controller(uint32_t state, uint32_t substate = 0) {
    SlotBuilder(cue_test::CONTROLLER, SlotBuilder::keep).type(200).state(state).substate(substate);
    this->call_on(at::actor_set_piece_controller, cue_test::CONTROLLER);
  }
  uint16_t mark(int phase) { return ram16(cue_work::phase_marks + 2u * static_cast<uint32_t>(phase)); }
};

using CueTest = CueWorld<GameTest>;
