// Reading the player's cartridge image and checking it is the one the
// translated code was made from.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint32_t ROM_FILE_MAX = 8388608;

struct RomFile {
  uint8_t* data;  // heap buffer, freed by rom_file_free
  uint32_t size;
};

// The checks the file must pass before it is read: it opens, is a regular
// file and its size is within 1..ROM_FILE_MAX. 0 when it passes; else 1 with
// the reason in why (cap bytes), as rom_load_checked says it. The launcher
// asks it when the player picks a ROM.
int rom_file_check(const char* path, char* why, size_t cap);

// Loads the file and checks it against the expected size and CRC-32 (0 = not
// checked). Returns 0 on success, or 1 after printing why it refused.
int rom_load_checked(const char* path, const char* title, uint32_t expected_size, uint32_t expected_crc,
                     RomFile* out);
void rom_file_free(RomFile* rom);

// "<directory of the ROM>annotations_from_disasm.csv", or the bare name when
// the path has no directory.
std::string rom_symbol_table_path(const char* rom_path);
