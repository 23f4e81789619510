// The fixture of the step-object tests: every routine of the arm controller,
// the rod drivers, the group set-ups and the step routines, with recording
// stand-ins for the arm placement, the cartridge's local routines and the
// slot services, and a step table whose rows lead to chosen routines.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "game/testing/game_kit.h"
#include "game_routines.h"

namespace steps {

constexpr uint32_t STEP_STUB = 0x027800;   // a step routine that only records
constexpr uint32_t STEP_STUB_B = 0x027810;
constexpr uint32_t FRAME_LIST = 0x030000;  // frame_set 0: byte i = $10 + i
constexpr uint32_t ZERO_FRAMES = 0x030100; // frame_set 1: all 0
constexpr uint32_t MIRROR_LIST = 0x030200; // mirror_set 0: byte i = i & 3
constexpr uint32_t MIRROR_FOUR = 0x030300; // mirror_set 1: all 4
constexpr uint8_t ROW_STUB = 0, ROW_STUB_B = 1;

// Every routine of the arm, rod, group set-up and step families.
const std::vector<DispatchEntry>& step_routine_entries();

inline int slot_of(uint32_t address) { return static_cast<int>(((address & 0xFFFFFF) - 0xFFC000) / 0x80); }
inline uint32_t low24(uint32_t v) { return v & 0xFFFFFF; }

class StepTest : public GameTest {
 protected:
  void SetUp() override;
  // Points step table row `row` at `target`.
  void step_row(uint8_t row, uint32_t target);
  // The step objects and parents that the recording step routines saw.
  struct Step {
    uint32_t a1, a2;
  };
  std::vector<Step> steps_seen;
  // What the stand-in of actor_place_on_arm does besides recording.
  std::function<void()> on_place;
  bool z() { return cpu().sr & SR_Z; }
};

}  // namespace steps
