/*
 * Writes test values into the cartridge image through rom_w8, rom_w16 and rom_w32, and each setter
 * returns the builder so that calls chain. The word and long setters report an odd address as a
 * test failure but still write the value.
 */
#include "game/testing/rom_image.h"

#include <gtest/gtest.h>

#include "game/testing/game_fixture.h"

RomImage::RomImage() { rom_fill_illegal(); }

RomImage& RomImage::byte(uint32_t address, uint32_t value) {
  rom_w8(address, value);
  return *this;
}
RomImage& RomImage::word(uint32_t address, uint32_t value) {
  EXPECT_EQ(address & 1, 0u) << "a word at an odd address";
  rom_w16(address, value);
  return *this;
}
RomImage& RomImage::lng(uint32_t address, uint32_t value) {
  EXPECT_EQ(address & 1, 0u) << "a long at an odd address";
  rom_w32(address, value);
  return *this;
}
RomImage& RomImage::bytes(uint32_t address, std::initializer_list<uint8_t> values) {
  for (uint8_t v : values) rom_w8(address++, v);
  return *this;
}
RomImage& RomImage::bytes(uint32_t address, const std::vector<uint8_t>& values) {
  rom_bytes(address, values);
  return *this;
}
RomImage& RomImage::words(uint32_t address, std::initializer_list<uint16_t> values) {
  for (uint16_t v : values) {
    word(address, v);
    address += 2;
  }
  return *this;
}
RomImage& RomImage::longs(uint32_t address, std::initializer_list<uint32_t> values) {
  for (uint32_t v : values) {
    lng(address, v);
    address += 4;
  }
  return *this;
}
RomImage& RomImage::state_table(uint32_t base, std::initializer_list<uint32_t> targets) {
  uint32_t at = base;
  for (uint32_t target : targets) {
    // Taken as a signed 64-bit difference, so a target below its base gives a negative offset:
    // with base $030010, target $030100 stores $00F0 and target $030000 stores $FFF0.
    int64_t offset = static_cast<int64_t>(target) - static_cast<int64_t>(base);
    EXPECT_TRUE(offset >= -32768 && offset <= 32767) << "state table entry out of reach of its base";
    word(at, static_cast<uint32_t>(offset) & 0xFFFF);
    at += 2;
  }
  return *this;
}
RomImage& RomImage::illegal(uint32_t address, uint32_t bytes) {
  // The byte is chosen by the parity of its own address ($4A even, $FC odd), so a run that starts
  // at an odd address still lines up with the $4AFC words around it.
  for (uint32_t i = 0; i < bytes; ++i) rom_w8(address + i, ((address + i) & 1) ? 0xFC : 0x4A);
  return *this;
}
