// What the follower-chain routines share: the walk over a segment list.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

// A segment list ends with $FFFF; one that lacks it would send the walk
// through whatever follows. No chain comes near this many segments, so a
// walk that reaches it stops where it is.
constexpr int SEGMENT_LIST_LIMIT = 1024;
