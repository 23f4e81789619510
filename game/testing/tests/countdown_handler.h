// The worked example's invented handler (countdown_handler.cpp).
#pragma once
#include <cstdint>

void countdown_handler();
void countdown_arm();
void countdown_tick();

namespace countdown {
constexpr uint32_t HANDLER = 0x030000;
constexpr uint32_t STATE_TABLE = 0x030010;
constexpr uint32_t ARM = 0x030020;
constexpr uint32_t TICK = 0x030040;
}  // namespace countdown
