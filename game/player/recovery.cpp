#include "game/player/player_common.h"
