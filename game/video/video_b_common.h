// What the plane, screen and raster routines share beyond the shared layer:
// the VDP port addresses and the Z80 bus-request port.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace vdp_port {
constexpr uint32_t data = 0xC00000;
constexpr uint32_t control = 0xC00004;
constexpr uint32_t hv_counter = 0xC00008;  // high byte: the V counter
constexpr uint32_t z80_busreq = 0xA11100;
}  // namespace vdp_port
