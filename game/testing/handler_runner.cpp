/*
 * Runs an object's type handler on one slot for a number of frames, as the object manager would:
 * each frame it can move the object, loads the manager's registers, calls the handler, and stops
 * early once the slot is freed; run_type finds the handler in the ROM's type table first.
 */
#include "game/testing/handler_runner.h"

#include "game/common/game_common.h"
#include "game/testing/game_fixture.h"

HandlerRun GameTest::run_handler(uint32_t handler, int slot_index, int frames, const ManagerRegs& regs) {
  HandlerRun run;
  EXPECT_TRUE(slot_index >= 0 && slot_index < slot::COUNT) << "slot " << slot_index;
  // An out-of-range slot fails the test and gives an empty run: zero frames, not freed.
  if (slot_index < 0 || slot_index >= slot::COUNT) return run;
  const uint32_t base = slot::address(slot_index);
  for (int f = 0; f < frames; ++f) {
    // A type of 0 marks the slot free, so no further frames run.
    if (ram16(base + obj::type) == 0) break;
    // With move set and flags bit 0 on, the 16.16 velocity is added first: x $00100000 plus x_vel
    // $00008000 gives $00108000.
    if (regs.move && (ram8(base + obj::flags) & 1)) {
      ram_w32(base + obj::x, ram32(base + obj::x) + ram32(base + obj::x_vel));
      ram_w32(base + obj::y, ram32(base + obj::y) + ram32(base + obj::y_vel));
    }
    CpuBlock& c = cpu();
    c.a[1] = 0xFF000000u | base;
    c.a[2] = regs.sprite_cursor;
    c.a[3] = regs.mapping_table;
    c.d[7] = regs.link;
    call(handler);
    // Reloaded after the call, so a test reads the manager's registers, not what the handler left.
    c.a[1] = 0xFF000000u | base;
    c.a[2] = regs.sprite_cursor;
    c.a[3] = regs.mapping_table;
    c.d[7] = regs.link;
    run.frames += 1;
  }
  run.freed = ram16(base + obj::type) == 0;
  return run;
}

HandlerRun GameTest::run_type(int slot_index, int frames, const ManagerRegs& regs) {
  uint32_t type = ram16(slot::address(slot_index) + obj::type);
  // Entries are four bytes, so type 3 reads the big-endian long at table + 12, masked to 24 bits.
  uint32_t entry = rom::object_type_table + 4 * type;
  uint32_t handler = (static_cast<uint32_t>(g_machine.rom_image[entry]) << 24 |
                      static_cast<uint32_t>(g_machine.rom_image[entry + 1]) << 16 |
                      static_cast<uint32_t>(g_machine.rom_image[entry + 2]) << 8 | g_machine.rom_image[entry + 3]) &
                     0xFFFFFF;
  return run_handler(handler, slot_index, frames, regs);
}
