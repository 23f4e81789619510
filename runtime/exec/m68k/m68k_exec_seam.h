// What the interpreter's run loops use of the execution core beyond the bus
// entry points: the cycle check, the address hooks and the unwind counter.
// The execution core defines these.
#pragma once
#include <cstdint>

extern uint32_t vblank_cycle;       // frame_cycles threshold of the cycle check
extern int32_t* unwind_counter_ptr; // the unwind counter in force
void glue_cycle_check();
int is_hook_address(uint32_t address);
int glue_address_hook(uint32_t address);
