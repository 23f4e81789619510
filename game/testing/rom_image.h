// Builder of a synthetic cartridge image. Every word of the image is $4AFC
// (ILLEGAL) until the test puts something there, so a routine that reads a
// table the test forgot, or a stray jump into the image, shows at once: a
// dispatch there fails the test with the address, and data read there is
// $4AFC instead of a plausible zero.
//
//   image().word(rom::object_type_table + 4 * 12, 0)
//          .lng(rom::object_type_table + 4 * 12, 0x030000)
//          .bytes(0x041000, {3, 1, 4})
//          .state_table(0x030010, {0x030100, 0x030180});
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

class RomImage {
 public:
  // Fills the whole image with $4AFC.
  RomImage();

  RomImage& byte(uint32_t address, uint32_t value);
  RomImage& word(uint32_t address, uint32_t value);
  RomImage& lng(uint32_t address, uint32_t value);
  RomImage& bytes(uint32_t address, std::initializer_list<uint8_t> values);
  RomImage& bytes(uint32_t address, const std::vector<uint8_t>& values);
  RomImage& words(uint32_t address, std::initializer_list<uint16_t> values);
  RomImage& longs(uint32_t address, std::initializer_list<uint32_t> values);
  // A table of word offsets relative to its own base, one per target: the
  // form of the state tables that handlers jump through. A target must lie
  // within a signed 16-bit offset of the base.
  RomImage& state_table(uint32_t base, std::initializer_list<uint32_t> targets);
  // A run of $4AFC words again (to take back what an earlier line put).
  RomImage& illegal(uint32_t address, uint32_t bytes);
};
