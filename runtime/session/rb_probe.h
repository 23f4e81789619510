// Determinism probe, whole-machine hash and fault injection.
#pragma once
#include <cstdint>

struct RbProbeCounters {
  int period;
  int depth;
  uint32_t tick;
  uint32_t passes;
  uint32_t divergences;
  uint32_t asymmetric;
};
RbProbeCounters rb_probe_counters();
// Forget the settings and all counters so the next call reads the environment again (tests).
void rb_probe_reset();

// The machine was replaced between ticks (a native load or a rewind): a pass
// that is recording cannot be replayed against it and is dropped.
void rb_probe_state_replaced();

void fault_arm_ram(uint32_t offset, uint8_t mask);
void fault_arm_reg(int index, uint32_t mask);
void fault_apply();
void fault_clear();
