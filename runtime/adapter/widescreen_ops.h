// The game adapter's widescreen operations, reached through the game descriptor.
#pragma once
#include <cstdint>

struct ChipBlock;

struct WidescreenMode {
  int on;         // widescreen is on (mode != 0); callers use this
  uint32_t mode;  // 0 off, 1 fit, 2 fixed ratio
};

struct WidescreenOps {
  int (*set_mode)(const char* name);  // 1 when accepted
  WidescreenMode (*get_mode)();
  int (*width)(int window_width, int window_height, int base_width, int frame_height);  // 0 when off
  void (*render)(const ChipBlock* chip, int line, const uint32_t* native, int native_width, uint32_t* row,
                 int wide_width);
  void (*after_line)(const ChipBlock* chip, int line, uint32_t* row, int line_width);  // optional
};
