// What the eleventh actor subsystem's handlers share beyond the game's names.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

