// The interpreter over flat memory, instantiated once for the tests, the
// vector tool and the benchmark.
#include "m68k_flat.h"

// The explicit template argument calls the template run loop, not this overload, so each wrapper
// instantiates it once for InterpFlatEnv without recursing.
int interp_execute_on(InterpFlatEnv& env, const InterpInsn& in, uint32_t* next_pc) {
  return interp_execute_on<InterpFlatEnv>(env, in, next_pc);
}

int interp_step_on(InterpFlatEnv& env) { return interp_step_on<InterpFlatEnv>(env); }

int interp_run_call_on(InterpFlatEnv& env, uint32_t address, uint32_t* return_address) {
  return interp_run_call_on<InterpFlatEnv>(env, address, return_address);
}

int interp_run_irq_on(InterpFlatEnv& env, uint32_t handler_address) {
  return interp_run_irq_on<InterpFlatEnv>(env, handler_address);
}

int interp_run_ram_on(InterpFlatEnv& env, uint32_t address, uint32_t* return_address) {
  return interp_run_ram_on<InterpFlatEnv>(env, address, return_address);
}

int interp_run_until_on(InterpFlatEnv& env, uint32_t start_address, uint32_t stop_address) {
  return interp_run_until_on<InterpFlatEnv>(env, start_address, stop_address);
}

int interp_execute_fast_on(InterpFlatEnv& env, const InterpInsn& in, uint32_t* next_pc) {
  const int handler = interp_fast::select_fast(in);
  // With no handler for the form, 0 is returned and neither next_pc nor the CPU is touched.
  if (handler < 0) return 0;
  *next_pc = interp_fast::TABLE<InterpFlatEnv>[static_cast<size_t>(handler)](env, in);
  return 1;
}
