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
// 1 when the SRAM holds changes that the last flush failed to write.
int sram_unsaved();
// At the end of the run: when the changes could not be written, one line
// naming the file and why, and 1 (the run did not succeed); else 0.
int sram_report_unsaved();
// Writes the battery save when it holds changes not yet on disk, including
// changes the game made since the last tracked frame (a run that ends inside
// a frame, before that frame's look). 1 when nothing is left unwritten.
int sram_flush_latest();
