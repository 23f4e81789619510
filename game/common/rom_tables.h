// ROM tables of the game image that several subsystems read, by name:
// rom::object_type_table is its address, rom::entry::object_type_table its
// entry width in bytes, rom::count::object_type_table its entry count (0 when
// the table has no fixed length). The list is rom_tables.def. The contents are
// game data, read through the bus at run time.
#pragma once
#include <cstdint>

namespace rom {
#define VXM_ROM(name, address, entry_bytes, entries, meaning) constexpr uint32_t name = address;
#include "game/common/rom_tables.def"
#undef VXM_ROM
namespace entry {
#define VXM_ROM(name, address, entry_bytes, entries, meaning) constexpr uint32_t name = entry_bytes;
#include "game/common/rom_tables.def"
#undef VXM_ROM
}  // namespace entry
namespace count {
#define VXM_ROM(name, address, entry_bytes, entries, meaning) constexpr uint32_t name = entries;
#include "game/common/rom_tables.def"
#undef VXM_ROM
}  // namespace count
}  // namespace rom
