// Cartridge header reader for the translation tooling: reads an image and
// decodes its header.
#pragma once
#include <cstdint>

struct RomInfo {
  uint8_t* image;  // the whole file, owned; null when nothing is held
  uint32_t size;
  uint32_t initial_ssp;
  uint32_t initial_pc;
  uint16_t header_checksum;
  uint16_t computed_checksum;
  char domestic_name[49];
  char overseas_name[49];
  char region[4];
};

int rom_parser(const char* path, RomInfo* out);
void rom_parser_free(RomInfo* info);
