#include "game/testing/game_kit.h"
