// What the thrower and enemy fixtures share: slot registers, handler runs
// without the manager's move, the calls the stand-ins saw, the hit-point
// scaling stand-in and the check of an aim through math_direction.
#pragma once
#include <cstdint>

#include "game/testing/game_kit.h"

class Actors6Test : public GameTest {
 protected:
  static uint32_t reg(int slot) { return 0xFF000000u | slot::address(slot); }
  // A run of a handler without the manager's move, so positions stay put.
  HandlerRun handler(uint32_t entry, int slot, int frames = 1) {
    ManagerRegs regs;
    regs.move = false;
    return run_handler(entry, slot, frames, regs);
  }
  const StubCall* last_call_to(uint32_t address) const {
    const StubCall* found = nullptr;
    for (const StubCall& c : calls())
      if (c.address == address) found = &c;
    return found;
  }
  // util_scale_hit_points with the difficulty factor 4: 256 becomes 320.
  void scale_hit_points_by_five_quarters() {
    stub(at::util_scale_hit_points,
         [] { ram_w16(ram::scaled_hit_points, ram16(ram::scaled_hit_points) * 5 / 4); });
  }
  // The last math_direction call aimed from (from_x, from_y) at (to_x, to_y).
  void expect_aimed(uint16_t to_x, uint16_t to_y, uint16_t from_x, uint16_t from_y) const {
    const StubCall* aim = last_call_to(at::math_direction);
    ASSERT_NE(aim, nullptr) << "no aim";
    EXPECT_EQ(aim->cpu.d[4] & 0xFFFF, to_x);
    EXPECT_EQ(aim->cpu.d[5] & 0xFFFF, to_y);
    EXPECT_EQ(aim->cpu.d[6] & 0xFFFF, from_x);
    EXPECT_EQ(aim->cpu.d[7] & 0xFFFF, from_y);
  }
};
