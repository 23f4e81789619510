// Battery saves: the cartridge SRAM in "<rom base name>.srm" beside the executable,
// always replaced atomically.
#pragma once
#include <cstddef>
#include <cstdint>

// The SRAM the bus object exposes; set before sram_load (size 0: no SRAM).
void sram_attach(uint8_t* data, size_t size);
void sram_load(const char* rom_path);
int sram_flush();
// Once per ticked frame, with the frame number F (frames completed).
void sram_track(uint32_t frame);
int sram_dirty();
int sram_tracking();
const char* sram_path();
