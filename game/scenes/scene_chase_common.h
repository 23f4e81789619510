// The fixed object slots that the chase, departure and step scene actors
// take over.
#pragma once

#include "game/common/game_common.h"

namespace scene_slot {
constexpr int LEAD = 4;           // $FFC200: lead sprite
constexpr int COMPANION = 5;      // $FFC280
constexpr int GROUP = 6;          // $FFC300: leader of the three-part group
constexpr int FLYER = 7;          // $FFC380
constexpr int FIRST_CLEARED = 9;  // $FFC480: first slot the step scene frees
constexpr int PART_A = 34;        // $FFD100: group part
constexpr int PART_B = 35;        // $FFD180: group part
}  // namespace scene_slot
