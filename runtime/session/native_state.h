// Native save states beside the ones the frame loop calls (session_state.h).
#pragma once
#include <cstddef>
#include <cstdint>

struct RuntimeMenu;

// Largest valid native save: header, CPU part, RAM, chip block and frame
// count, the FM part at its largest state, the PSG part.
constexpr size_t NATIVE_SAVE_MAX_SIZE = 8 + 93 + 65536 + 90576 + 8 + (4 + 1048576 + 4 + 16) + 52;

// Why a native save or load is refused right now; null when allowed.
const char* native_state_blocker();

// The runtime settings menu that "system.resume" closes.
void native_state_set_menu(RuntimeMenu* menu);
RuntimeMenu* native_state_menu();
