// Recording stand-ins for the execution core and the chip-write queue, so the
// console hardware can be tested alone.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/sound/chip_write_queue.h"

struct FakeExec {
  // Every call the frame driver and the bus make, in order, as text
  // ("slice 488 line 3", "deliver", "irq 6", "charge 238").
  std::vector<std::string> log;
  bool log_slices = false;  // slices are many; off unless a test wants them
  // Runs inside each slice, standing in for the game's 68000 code.
  std::function<void(uint32_t line)> on_slice;
  std::function<void(int level)> on_irq;
  uint32_t slice_clock_origin = 0;
  uint64_t charged = 0;
  std::vector<ChipWriteEvent> chip_writes;
};

extern FakeExec g_fake;

// Reset the stand-ins and the machine (g_machine zeroed, machine_init).
void fake_reset();
