// The console's device ports the game writes and polls, by name: vdp::DATA,
// vdp::CONTROL and the few others.
#pragma once
#include <cstdint>

namespace vdp {
constexpr uint32_t DATA = 0xC00000;
constexpr uint32_t CONTROL = 0xC00004;
constexpr uint32_t HV_COUNTER = 0xC00008;  // high byte: the V counter
constexpr uint32_t Z80_BUSREQ = 0xA11100;
constexpr uint32_t Z80_RESET = 0xA11200;
constexpr uint32_t VERSION = 0xA10001;
}  // namespace vdp
