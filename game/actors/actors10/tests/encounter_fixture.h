// The flyer encounter's controller with its side-flyer spawner: the spawner
// runs from the image by design, so the tests put in its place a stand-in
// that does what that code does (and passes its two hook sites to the
// address hook as the interpreter would); the address hook recorded.
#pragma once
#include <cstdint>
#include <vector>

#include "flyer_fixture.h"

class EncounterTest : public FlyerTest {
 protected:
  static constexpr int SIDE_1 = 10, SIDE_2 = 16, TRAIL = 22;
  static constexpr uint32_t STATES[6] = {0x03912C, 0x039156, 0x03916A, 0x03917E, 0x0391B0, 0x0391D6};
  // The reloads (D6, D7) of every spawner call from the image.
  std::vector<std::pair<uint16_t, uint16_t>> spawner_calls;
  // The address hook's answer; hook_shifts moves the new object's x word
  // right by 64 when it is 320 or more, as the widened view's edge shift does.
  int hook_answer = 0;
  bool hook_shifts = false;

  void SetUp() override {
    FlyerTest::SetUp();
    hook_on();
    image().state_table(rom::FLYER_ENCOUNTER_STATE_TABLE,
                        {STATES[0], STATES[1], STATES[2], STATES[3], STATES[4], STATES[5]});
    routines({{at::setpiece_flyer_encounter, setpiece_flyer_encounter}});
    stub(at::setpiece_spawn_side_flyers, [this] { spawn_side_flyers(); });
  }

  void hook_on() {
    record_hooks([this](uint32_t) {
      if (hook_shifts) {
        const uint32_t a2 = g_machine.cpu.a[2] & 0xFFFFFF;
        const int16_t x = static_cast<int16_t>(glue_read16(a2 + obj::x));
        if (x >= 320) glue_write16(a2 + obj::x, static_cast<uint16_t>(x + 64));
      }
      return hook_answer;
    });
  }

  // What the spawner's code does: A2 and D0 changed.
  void spawn_side_flyers() {
    CpuBlock& c = cpu();
    spawner_calls.push_back({static_cast<uint16_t>(c.d[6]), static_cast<uint16_t>(c.d[7])});
    struct Side {
      int slot;
      SlotField timer;
      uint16_t reload;
      uint32_t hook;
    } sides[] = {{SIDE_1, encounter::spawn_timer_1, static_cast<uint16_t>(c.d[6]), 0x0390D0},
                 {SIDE_2, encounter::spawn_timer_2, static_cast<uint16_t>(c.d[7]), 0x03910E}};
    const uint32_t me = c.a[1] & 0xFFFFFF;
    for (const Side& s : sides) {
      const uint32_t slot = slot::address(s.slot);
      c.a[2] = 0xFF000000u | slot;
      if (ram16(slot) == 231) continue;
      const uint16_t t = static_cast<uint16_t>(ram16(me + s.timer) - 1);
      ram_w16(me + s.timer, t);
      if (!(t & 0x8000)) continue;
      ram_w16(slot, 231);
      ram_w32(slot + obj::state, 0);
      ram_w32(slot + obj::x, 0x01600000);
      if (glue_address_hook(s.hook)) return;
      ram_w32(slot + obj::x_vel, 0);
      ram_w32(slot + obj::y_vel, 0);
      ram_w16(slot + obj::events, 0);
      c.d[0] = (c.d[0] & 0xFFFF0000u) | (ram16(ram::random_value) & 0xFF);
      ram_w16(slot + obj::y, c.d[0] & 0xFFFF);
      ram_w16(me + s.timer, s.reload);
    }
  }
};
