// Shared forms of the camera and scroll-effect routines: the line tables
// inside the horizontal scroll work area.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"
#include "game/video/video_common.h"

namespace camera {
// The second horizontal scroll work table: plane B's per-line or per-row
// values in most layouts.
constexpr uint32_t HSCROLL_B = ram::hscroll_table + 0x400;  // $FFEC00
constexpr uint32_t HSCROLL_END = ram::hscroll_table + ram::size::hscroll_table;  // $FFF000
}  // namespace camera
