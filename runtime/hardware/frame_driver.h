// The frame driver: one NTSC frame of 262 lines of 3,420 master clocks.
#pragma once
#include <cstdint>

constexpr uint32_t FRAME_LINES = 262;
constexpr uint32_t LINE_MASTER_CLOCKS = 3420;
constexpr uint32_t LINE_68K_CYCLES = 488;
constexpr uint32_t LINE_Z80_CYCLES = 228;
constexpr uint32_t Z80_MASTER_DIVIDER = 15;
constexpr uint32_t M68K_MASTER_DIVIDER = 7;

// Receives one output line of ARGB8888 pixels.
using LineConsumer = void (*)(void* user, uint32_t line, const uint32_t* argb, int width);

extern uint32_t machine_line_start;  // line x 3,420
extern uint32_t machine_z80_clock;   // Z80 position within the line, master clocks

void machine_run_frame(LineConsumer consumer, void* user);
// The master clock within the frame of the access being made now.
uint32_t machine_frame_clock();

// Per-frame pad set-up by the session tick (ports 0 and 1; others ignored).
void io_set_pad_buttons(int port, uint16_t buttons);
void io_set_pad_type(int port, int six_button);
