// The thrower and its boomerang live in two fixed slots; their state routines
// and the tests that drive them name the slots from here.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace thrower_set {
constexpr int BOOMERANG_SLOT = 18;  // $FFC900
constexpr int THROWER_SLOT = 19;    // $FFC980
constexpr uint32_t BOOMERANG = slot::address(BOOMERANG_SLOT);
constexpr uint32_t THROWER = slot::address(THROWER_SLOT);
constexpr uint16_t BOOMERANG_TYPE = 213;  // also the type of the volley's shots
constexpr uint16_t THROWER_TYPE = 217;
constexpr uint16_t DEFEATED = 11;  // the thrower's state once its hit points ran out
}  // namespace thrower_set
