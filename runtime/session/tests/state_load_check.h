// Loading outside bytes as a native save and as a state blob: whatever the
// bytes, a refused load must leave the machine exactly as it was. Shared by
// the fuzz target and the mutation test.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Boots the smoke cartridge in this process (once) with the executable
// directory at dir; returns false when the cartridge cannot be read.
bool state_check_boot(const char* cart_path, const std::string& dir);
// The blob and the native save of the booted machine, for mutating.
const std::vector<uint8_t>& state_check_cold_blob();
std::vector<uint8_t> state_check_native_save();
// Each returns false when a refused load changed the machine. A load that is
// accepted puts the booted state back afterwards.
bool state_check_native(const uint8_t* data, size_t size);
bool state_check_blob(const uint8_t* data, size_t size);

// Applies a recipe to the booted machine's own save or blob and loads the
// result: byte 0 bit 0 picks the blob, bit 1 a length change by byte 1
// (cut when bit 2 is clear, else grown); then 5-byte records of a position
// (u32, taken modulo the length) and a byte to xor there.
bool state_check_recipe(const uint8_t* data, size_t size);
