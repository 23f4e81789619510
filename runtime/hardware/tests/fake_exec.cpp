#include "fake_exec.h"

#include <cstring>

#include "runtime/exec/glue.h"
#include "runtime/exec/machine.h"
#include "runtime/hardware/chip_block.h"

MachineState g_machine;
FakeExec g_fake;

void fake_reset() {
  g_fake = FakeExec{};
  std::memset(&g_machine, 0, sizeof(g_machine));
  chip_frame_count = 0;
  chip_write_pc = 0xFFFF;
  machine_init();
}

// Returns 0 and runs no code; the budget is only logged.
uint64_t glue_run_slice(uint64_t budget) {
  if (g_fake.log_slices) g_fake.log.push_back("slice " + std::to_string(budget) + " line " + std::to_string(chip_scanline));
  if (g_fake.on_slice) g_fake.on_slice(chip_scanline);
  return 0;
}

int glue_deliver_pending_vblank(ChipBlock*) {
  if (g_fake.log_slices) g_fake.log.push_back("deliver");
  return 0;
}

void glue_raise_irq(int type, ChipBlock*) {
  g_fake.log.push_back("irq " + std::to_string(type) + " line " + std::to_string(chip_scanline));
  if (g_fake.on_irq) g_fake.on_irq(type);
}

void glue_charge_cycles(uint32_t cycles) {
  g_fake.charged += cycles;
  g_machine.slice_cycles += cycles;
  g_fake.log.push_back("charge " + std::to_string(cycles));
}

uint32_t glue_slice_clock_origin() { return g_fake.slice_clock_origin; }
void glue_set_chip_ops(const ExecChipOps&) {}

void evq_push(uint32_t clock, uint8_t port, uint8_t data) {
  ChipWriteEvent e{};
  e.clock = clock;
  e.port = port;
  e.data = data;
  g_fake.chip_writes.push_back(e);
  if (g_fake.log_slices) g_fake.log.push_back("chip " + std::to_string(port));
  chip_current_line = clock / 3420;
}
