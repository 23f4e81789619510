// Running a type handler as the object manager does: per frame, a freed slot
// (type 0) ends the run; flags bit 0 moves the slot by its velocity; the
// handler is entered with A1 = the slot, A2 = the sprite-table cursor, A3 =
// the mapping table and D7 = the sprite link counter; afterwards those four
// registers are restored, as the manager saves them around the call. Every
// other register is what the handler left.
//
//   HandlerRun r = run_handler(0x030000, 5, 3);   // slot 5, three frames
//   EXPECT_EQ(r.frames, 3);
//   EXPECT_FALSE(r.freed);
#pragma once
#include <cstdint>

#include "game/common/ram_map.h"
#include "game/common/rom_tables.h"

// The registers the manager hands a handler; the defaults are those of the
// first object of a frame (sprite entry 10, link counter 11).
struct ManagerRegs {
  uint32_t sprite_cursor = 0xFF000000u | (ram::sprite_table_buffer + 8 * 10);  // A2
  uint32_t mapping_table = rom::OBJECT_MAPPING_TABLE;                        // A3
  uint32_t link = 11;                                                         // D7
  bool move = true;  // apply the velocity when flags bit 0 is set
};

struct HandlerRun {
  int frames = 0;      // handler calls made
  bool freed = false;  // the slot's type was 0 at the end
};
