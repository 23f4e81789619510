// Internal seams between the execution core's own source files.
#pragma once
#include <cstdint>

#include "exec_state.h"

struct GameDescriptor;

// Stack check for a game-fiber yield; only when the stack base is known and
// the game fiber is the running fiber.
void exec_stack_check_if_game(const char* reason);

// The Z80 RAM from the chip ops, or null.
uint8_t* exec_z80_ram();

// Environment switch: set, not empty and not starting with '0'.
bool exec_env_on(const char* name);

// The instruction watchdog (ends the process with status 2 when it fires).
void exec_insn_watchdog();
// Runs the fixture's watchdog hook, if one is set, before a watchdog reports.
void exec_watchdog_hook(const char* reason);

// Shared by the synchronous interrupt handlers and the interleaved ones.
void exec_run_interleaved_handlers();

// The code limit of dispatch misses: the descriptor's ROM size, else $400000.
uint32_t exec_code_limit();

// Evidence hooks used by the frame bookkeeping and start-up.
void exec_frame_log_step(uint64_t frame);
void exec_frame_log_close();
