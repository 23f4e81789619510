// What the figure's attack states, the dasher, the steered platform and the
// scroll-tracked hazards share: their fixed slots and the words of the
// stage work area they use.
#pragma once
#include <cstdint>

#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace attack {

// Fixed slots.
constexpr int FIGURE_SLOT = 3;        // the figure's controller, $FFC180
constexpr int HAZARD_HOST_SLOT = 4;   // the type-162 object of the hazard set-up, $FFC200
constexpr int PLATFORM_SLOT = 5;      // the steered platform once built, $FFC280
constexpr int LEFT_ZONE_SLOT = 6;     // its hit zone 96 pixels to the left, $FFC300
constexpr int RIGHT_ZONE_SLOT = 7;    // its hit zone 96 pixels to the right, $FFC380
constexpr int DASHER_SLOT = 36;       // $FFD200

// The figure's limb parts handed to the limb mover.
constexpr int LIMB_PART_A = 11;  // $FFC580, lead of steps 37 and 38
constexpr int LIMB_PART_B = 14;  // $FFC700, lead of steps 39 and 40
constexpr int LIMB_PART_C = 9;   // $FFC480
constexpr int LIMB_PART_D = 19;  // $FFC980

// Words of the stage work area ($FF2800-) by their use here; the shared map
// names these addresses after other stages' uses of the same area.
constexpr uint32_t DASHER_LIVE = ram::power_on_timer;         // word: 1 while the dasher runs
constexpr uint32_t ROUTE_START_X = ram::power_on_timer;       // word: platform start x
constexpr uint32_t ROUTE_START_Y = ram::colwave_phase_a;      // word: platform start y
constexpr uint32_t ROUTE_END_X = ram::set_piece_clock;        // word: platform end x
constexpr uint32_t ROUTE_TYPE_FRAME = ram::colwave_column_a;  // long: rebuilt platform's type and frame

}  // namespace attack
