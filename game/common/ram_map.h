// The game's named work-RAM variables: ram::camera_x and so on, one name per
// address. The list itself is ram_map.def (name, address, size in bytes,
// meaning); other names a variable goes by stand beside it as comments, and
// names inside another's bytes are marked as aliases there.
#pragma once
#include <cstdint>

namespace ram {
#define VXM_RAM(name, address, bytes, meaning) constexpr uint32_t name = address;
#define VXM_RAM_ALIAS VXM_RAM
#include "game/common/ram_map.def"
#undef VXM_RAM_ALIAS
#undef VXM_RAM

// Sizes in bytes, for areas and loops: ram::size::palette_buffer.
namespace size {
#define VXM_RAM(name, address, bytes, meaning) constexpr uint32_t name = bytes;
#define VXM_RAM_ALIAS VXM_RAM
#include "game/common/ram_map.def"
#undef VXM_RAM_ALIAS
#undef VXM_RAM
}  // namespace size
}  // namespace ram
