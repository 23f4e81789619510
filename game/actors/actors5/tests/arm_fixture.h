// Fixture of the jointed-part steps: every step of the family installed, the
// wave maths, sound and slot clears as recording stand-ins, and a part with
// its predecessor in fixed slots.
#pragma once
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "game/actors/actors5/arm_work.h"
#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace arm_test {

constexpr int PART = 12;   // the part stepped (A1)
constexpr int PRED = 11;   // its predecessor (A2)
constexpr int THIRD = 20;  // the third object of the linked turn (A3)

// A sine-shaped wave table of amplitude 120, as the cartridge's has the shape.
inline uint8_t sine_wave(uint8_t i) {
  // Index 0..255 spans one full turn: 0x40 gives 120 and 0xC0 gives -120, returned as its
  // two's-complement byte 0x88.
  return static_cast<uint8_t>(static_cast<int8_t>(std::lround(120.0 * std::sin(i * 2.0 * M_PI / 256.0))));
}

// The counter is compared as a byte, so anything above the low eight bits of the field is dropped.
inline uint8_t counter(int slot) { return static_cast<uint8_t>(slot_get(slot, obj::counter)); }
inline void set_counter(int slot, uint8_t v) { slot_put(slot, obj::counter, v); }

// Every step of the family by address.
inline const std::vector<DispatchEntry>& arm_routine_entries() {
  // Built once on first use. Each entry pairs a step's address with the routine that stands for
  // it, so call_on can reach any of them by address.
  static const std::vector<DispatchEntry> list = {
      {at::actor_place_on_arm_shifted, actor_place_on_arm_shifted},
      {at::actor_place_on_arm_r2, actor_place_on_arm_r2},
      {at::actor_place_on_arm, actor_place_on_arm},
      {at::actor_step_idle, actor_step_idle},
      {at::actor_place_on_arm_r2_026d5c, actor_place_on_arm_r2_026d5c},
      {at::actor_place_on_arm_r4, actor_place_on_arm_r4},
      {at::actor_step_idle_027168, actor_step_idle_027168},
      {at::actor_place_on_arm_r4_02716a, actor_place_on_arm_r4_02716a},
      {at::actor_free_clear_work_2800, actor_free_clear_work_2800},
      {at::actor_free_set_work_2802, actor_free_set_work_2802},
      {at::actor_turn_entry_026c82, actor_turn_entry_026c82},
      {at::actor_turn_entry_026c8a, actor_turn_entry_026c8a},
      {at::actor_turn_entry_026c92, actor_turn_entry_026c92},
      {at::actor_turn_entry_026c9e, actor_turn_entry_026c9e},
      {at::actor_turn_entry_026caa, actor_turn_entry_026caa},
      {at::actor_turn_entry_026cb2, actor_turn_entry_026cb2},
      {at::actor_turn_entry_026cba, actor_turn_entry_026cba},
      {at::actor_turn_entry_026cc6, actor_turn_entry_026cc6},
      {at::actor_turn_plus4, actor_turn_plus4},
      {at::actor_turn_minus4, actor_turn_minus4},
      {at::actor_turn_toward, actor_turn_toward},
      {at::actor_turn_entry_026d8e, actor_turn_entry_026d8e},
      {at::actor_turn_entry_026d94, actor_turn_entry_026d94},
      {at::actor_turn_entry_026da0, actor_turn_entry_026da0},
      {at::actor_turn_entry_026da6, actor_turn_entry_026da6},
      {at::actor_turn_entry_02702a, actor_turn_entry_02702a},
      {at::actor_turn_entry_027034, actor_turn_entry_027034},
      {at::actor_turn_entry_02703e, actor_turn_entry_02703e},
      {at::actor_turn_entry_027048, actor_turn_entry_027048},
      {at::actor_turn_entry_027052, actor_turn_entry_027052},
      {at::actor_turn_entry_02705c, actor_turn_entry_02705c},
      {at::actor_turn_entry_027066, actor_turn_entry_027066},
      {at::actor_turn_toward_2, actor_turn_toward_2},
      {at::actor_turn_entry_026e96, actor_turn_entry_026e96},
      {at::actor_turn_entry_026ea0, actor_turn_entry_026ea0},
      {at::actor_turn_entry_026eaa, actor_turn_entry_026eaa},
      {at::actor_turn_toward_place_r4_026ebc, actor_turn_toward_place_r4_026ebc},
      {at::actor_turn_entry_026f8c, actor_turn_entry_026f8c},
      {at::actor_turn_entry_026fc8, actor_turn_entry_026fc8},
      {at::actor_turn_entry_026fd2, actor_turn_entry_026fd2},
      {at::actor_turn_toward_place_r4_026fdc, actor_turn_toward_place_r4_026fdc},
      {at::actor_turn_toward_swapped, actor_turn_toward_swapped},
      {at::actor_turn_three_linked, actor_turn_three_linked},
      {at::actor_turn_three_entry_026d0a, actor_turn_three_entry_026d0a},
      {at::actor_turn_three_entry_026d36, actor_turn_three_entry_026d36},
      {at::actor_turn_three_entry_026d42, actor_turn_three_entry_026d42},
      {at::actor_turn_three_entry_026d4e, actor_turn_three_entry_026d4e},
      {at::actor_turn_flagged_entry_026dc6, actor_turn_flagged_entry_026dc6},
      {at::actor_turn_flagged_entry_026dd0, actor_turn_flagged_entry_026dd0},
      {at::actor_turn_flagged_026dd8, actor_turn_flagged_026dd8},
      {at::actor_turn_flagged_fixed_026df4, actor_turn_flagged_fixed_026df4},
      {at::actor_turn_flagged_entry_026e3a, actor_turn_flagged_entry_026e3a},
      {at::actor_turn_flagged_entry_026e44, actor_turn_flagged_entry_026e44},
      {at::actor_turn_flagged_026e4c, actor_turn_flagged_026e4c},
      {at::actor_turn_flagged_fixed_026e68, actor_turn_flagged_fixed_026e68},
      {at::actor_turn_flagged_entry_026ece, actor_turn_flagged_entry_026ece},
      {at::actor_turn_flagged_entry_026ed8, actor_turn_flagged_entry_026ed8},
      {at::actor_turn_flagged_026ee0, actor_turn_flagged_026ee0},
      {at::actor_turn_flagged_fixed_026efc, actor_turn_flagged_fixed_026efc},
      {at::actor_turn_flagged_entry_026f2a, actor_turn_flagged_entry_026f2a},
      {at::actor_turn_flagged_entry_026f34, actor_turn_flagged_entry_026f34},
      {at::actor_turn_flagged_026f3c, actor_turn_flagged_026f3c},
      {at::actor_turn_flagged_fixed_026f58, actor_turn_flagged_fixed_026f58},
      {at::actor_turn_arrival_entry_027002, actor_turn_arrival_entry_027002},
      {at::actor_turn_arrival_entry_02700c, actor_turn_arrival_entry_02700c},
      {at::actor_turn_arrival_entry_027016, actor_turn_arrival_entry_027016},
      {at::actor_turn_until_arrived_027070, actor_turn_until_arrived_027070},
      {at::actor_turn_arrival_entry_02709a, actor_turn_arrival_entry_02709a},
      {at::actor_turn_arrival_entry_0270a4, actor_turn_arrival_entry_0270a4},
      {at::actor_turn_arrival_entry_0270ae, actor_turn_arrival_entry_0270ae},
      {at::actor_turn_arrival_entry_0270b8, actor_turn_arrival_entry_0270b8},
      {at::actor_turn_until_arrived_place_r4_0270c0, actor_turn_until_arrived_place_r4_0270c0},
      {at::actor_turn_arrival_entry_0270e0, actor_turn_arrival_entry_0270e0},
      {at::actor_turn_arrival_entry_0270ea, actor_turn_arrival_entry_0270ea},
      {at::actor_turn_arrival_entry_0270f4, actor_turn_arrival_entry_0270f4},
      {at::actor_turn_arrival_entry_0270fe, actor_turn_arrival_entry_0270fe},
      {at::actor_turn_until_arrived_027106, actor_turn_until_arrived_027106},
      {at::actor_turn_arrival_entry_027122, actor_turn_arrival_entry_027122},
      {at::actor_turn_arrival_entry_02712c, actor_turn_arrival_entry_02712c},
      {at::actor_turn_arrival_entry_027136, actor_turn_arrival_entry_027136},
      {at::actor_turn_arrival_entry_027140, actor_turn_arrival_entry_027140},
      {at::actor_turn_until_arrived_place_r4_027148, actor_turn_until_arrived_place_r4_027148},
      {at::actor_counter_set_place_026c6e, actor_counter_set_place_026c6e},
      {at::actor_counter_set, actor_counter_set},
      {at::actor_face_left_place_mirror, actor_face_left_place_mirror},
      {at::actor_place_mirror_by_predecessor, actor_place_mirror_by_predecessor},
      {at::actor_counter_from_log_first, actor_counter_from_log_first},
      {at::actor_counter_from_log, actor_counter_from_log},
      {at::actor_counter_from_log_place, actor_counter_from_log_place},
      {at::actor_counter_from_log_place_026d82, actor_counter_from_log_place_026d82},
      {at::actor_counter_set_026db2, actor_counter_set_026db2},
      {at::actor_counter_from_predecessor_026dba, actor_counter_from_predecessor_026dba},
      {at::actor_counter_set_place_026e22, actor_counter_set_place_026e22},
      {at::actor_counter_set_place_026e2e, actor_counter_set_place_026e2e},
      {at::actor_counter_from_predecessor_026f96, actor_counter_from_predecessor_026f96},
      {at::actor_counter_from_predecessor_026fa8, actor_counter_from_predecessor_026fa8},
      {at::actor_counter_from_predecessor_026fb6, actor_counter_from_predecessor_026fb6},
      {at::actor_swing_c700, actor_swing_c700},
      {at::actor_swing_d480, actor_swing_d480},
      {at::actor_swing_c200, actor_swing_c200},
      {at::actor_swing_step, actor_swing_step},
      {at::actor_swing_idle, actor_swing_idle},
      {at::actor_swing_wait_out, actor_swing_wait_out},
      {at::actor_swing_sound, actor_swing_sound},
      {at::actor_swing_ease_out, actor_swing_ease_out},
      {at::actor_swing_run_out, actor_swing_run_out},
      {at::actor_swing_settle_out, actor_swing_settle_out},
      {at::actor_swing_wait_back, actor_swing_wait_back},
      {at::actor_swing_ease_back, actor_swing_ease_back},
      {at::actor_swing_run_back, actor_swing_run_back},
      {at::actor_swing_settle_back, actor_swing_settle_back},
      {at::actor_trigger_events_2800, actor_trigger_events_2800},
      {at::actor_trigger_touch_2802, actor_trigger_touch_2802},
      {at::actor_trigger_touch_2804, actor_trigger_touch_2804},
  };
  // The reference stays valid for the whole run because the list is a function-local static.
  return list;
}

// Shared by the arm test files. SetUp registers every step, replaces the sign-extension helper,
// and builds a default part and predecessor, so each test starts from the same slots.
class ArmStepTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    image();
    // Registers the routines one at a time, each as a one-element list.
    for (const DispatchEntry& e : arm_routine_entries()) routines({e});
    stand_in_services(SVC_MATHS | SVC_SOUND | SVC_SLOT_CLEARS);
    // Widens D7's low byte to all 32 bits; N and Z of the result, V and C clear.
    stub(at::actor_sign_extend_d7, [this] {
      // Example: a low byte of 0x80 becomes 0xFFFFFF80 with N set, 0x00 becomes 0 with Z set, and
      // 0x7F stays 0x7F with no flag.
      cpu().d[7] = static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(cpu().d[7] & 0xFF)));
      // Only the low four bits of SR are replaced, so X and the system byte pass through
      // untouched.
      cpu().sr = static_cast<uint16_t>((cpu().sr & ~0x0F) | (cpu().d[7] == 0 ? SR_Z : 0) |
                                       ((cpu().d[7] & 0x80000000u) ? SR_N : 0));
    });
    // Derived fixtures add their stubs here, after the shared ones and before install().
    extra_stubs();
    install();
    // The default wave. The placement tests replace it per case through wave_values.
    services().wave = sine_wave;
    // Default predecessor at (1000, 500) with counter fields left as the builder sets them. Tests
    // that need a direction rebuild it.
    SlotBuilder(PRED).type(73).pos(1000, 500);
    SlotBuilder(PART).type(73).pos(0, 0);
  }
  // Empty by default, so fixtures without extra stubs need not override it.
  virtual void extra_stubs() {}

  // Runs one step on the part with its predecessor, as the dispatcher does.
  void step(uint32_t entry, int part = PART, int pred = PRED) {
    // The predecessor's address goes in A2 with 0xFF in the top byte. Tests that check address
    // registers compare either that same form or only the low 24 bits.
    cpu().a[2] = 0xFF000000u | slot::address(pred);
    call_on(entry, part);
  }
  bool z() { return (cpu().sr & SR_Z) != 0; }
  bool n() { return (cpu().sr & SR_N) != 0; }
  // The pixel position actor_place_on_arm gives a part of `pred` at radius d3,
  // worked out on a spare slot.
  std::pair<int32_t, int32_t> placed_at(uint32_t d3, int pred = PRED) {
    // Slot 30 is none of PART, PRED or THIRD, so working out an expectation never touches the
    // slots under test.
    constexpr int SPARE = 30;
    SlotBuilder(SPARE).type(73);
    // Overwrites D3 and runs a step, so callers must set up registers and the part after calling
    // this.
    cpu().d[3] = d3;
    step(at::actor_place_on_arm, SPARE, pred);
    // Read out before the next line rebuilds the spare slot.
    std::pair<int32_t, int32_t> at{slot_x(SPARE), slot_y(SPARE)};
    SlotBuilder cleared(SPARE);
    return at;
  }
};

}  // namespace arm_test
