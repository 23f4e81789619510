// Pieces the plane streaming and redraw routines share.
#pragma once
#include "game/video/video_common.h"

// Expands 12 blocks of a layout row into the four rows of the row buffer:
// D0 = layout column index, D3 = masked x, A0 = layout row base. Listing
// offsets are from the first instruction of the sequence.
void plane_expand_row_blocks();
