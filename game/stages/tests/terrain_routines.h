// The terrain routines by address, for tests that run them together.
#pragma once
#include <vector>

#include "runtime/exec/dispatch.h"

// An X-macro: each X(address, name) call pairs a routine's address with the function that runs it.
// The list is expanded twice below, once into declarations and once into dispatch entries, so a
// routine added or removed here changes both. The address and the name must stay in the same X
// call, because each expansion takes them as its first and second arguments.
#define VXM_TERRAIN_ROUTINES(X)                                                                       \
  X(0x011A7E, terrain_snap_by_kind) X(0x011B58, terrain_slope_push_by_kind)                           \
  X(0x011C28, terrain_slope_accel_by_kind) X(0x011C98, terrain_probe_object)                          \
  X(0x011CA0, terrain_probe_at) X(0x011CBE, terrain_land_object) X(0x011CD2, terrain_probe_below_object) \
  X(0x011CE0, terrain_probe_a4a5) X(0x011CE4, terrain_probe_d4d5) X(0x011CF2, terrain_slope_object)   \
  X(0x011D38, terrain_wall_object_a) X(0x011D58, terrain_wall_object_b)                               \
  X(0x011D8C, terrain_classify_point) X(0x012046, terrain_surface_by_kind)                           \
  X(0x012098, terrain_surface_full) X(0x01209A, terrain_surface_lower_half)                           \
  X(0x0120AC, terrain_surface_none) X(0x0120B0, terrain_surface_lower_half_oneway)                    \
  X(0x0120C0, terrain_surface_oneway) X(0x0120C8, terrain_surface_none_b)                             \
  X(0x0120CC, terrain_surface_lower_half_unless_falling) X(0x0120E6, terrain_surface_side_half)       \
  X(0x012150, terrain_surface_heights_1) X(0x01215C, terrain_surface_heights)                         \
  X(0x01218E, terrain_surface_heights_2) X(0x0121DC, terrain_surface_heights_3)                      \
  X(0x01220C, terrain_surface_heights_4) X(0x01223C, terrain_surface_heights_5)                       \
  X(0x01226C, terrain_surface_heights_6) X(0x01229C, terrain_surface_heights_from_above)              \
  X(0x0122B8, terrain_surface_heights_oneway_1) X(0x0122C4, terrain_surface_heights_oneway)           \
  X(0x0122F8, terrain_surface_none_c) X(0x0122FC, terrain_surface_heights_oneway_2)                   \
  X(0x01230A, terrain_surface_heights_oneway_3) X(0x012318, terrain_surface_heights_oneway_4)         \
  X(0x012326, terrain_surface_heights_oneway_5) X(0x012334, terrain_surface_heights_oneway_6)         \
  X(0x012342, terrain_surface_heights_oneway_from_above) X(0x012364, terrain_slope_by_kind)           \
  X(0x0123BE, terrain_slope_fall) X(0x0123D0, terrain_slope_block_top)                                \
  X(0x0123D8, terrain_slope_half_top) X(0x0123E0, terrain_slope_surface)                              \
  X(0x0123EA, terrain_slope_surface_push) X(0x01240A, terrain_slope_surface_drift)                    \
  X(0x01242C, terrain_slope_conveyor) X(0x012444, terrain_slope_rise)                                 \
  X(0x012472, terrain_slope_top_drift) X(0x012492, terrain_slope_pass)                                \
  X(0x01249C, terrain_slope_pass_b) X(0x0124A6, terrain_slope_pass_c)                                 \
  X(0x0124B0, terrain_slope_fall_drift) X(0x0124CA, terrain_slope_block_bottom)                       \
  X(0x0124D8, terrain_second_by_kind) X(0x01252A, terrain_second_none)                                \
  X(0x01257C, terrain_vert_by_kind) X(0x0125CE, terrain_vert_block_top) X(0x0125D6, terrain_vert_none) \
  X(0x0125D8, terrain_vert_half_top)                                                                  \
  X(0x0125E2, terrain_vert_surface) X(0x0125EE, terrain_horiz_a_by_kind)                              \
  X(0x012640, terrain_horiz_a_side_half) X(0x012654, terrain_horiz_a_block)                           \
  X(0x012662, terrain_horiz_a_none) X(0x012664, terrain_horiz_b_by_kind)                              \
  X(0x0126B6, terrain_horiz_b_side_half) X(0x0126C4, terrain_horiz_b_block) X(0x0126CC, terrain_horiz_b_none)

// Each pair expands to a plain `void name();` declaration and the address is dropped. The helper
// is undefined right after use so the name does not leak into files that include this header.
#define VXM_DECLARE_ROUTINE(address, name) void name();
// The declarations have to come before terrain_routine_entries, since its initializer names each
// function and needs them declared.
VXM_TERRAIN_ROUTINES(VXM_DECLARE_ROUTINE)
#undef VXM_DECLARE_ROUTINE

inline std::vector<DispatchEntry> terrain_routine_entries() {
// Each pair becomes a braced initializer `{address, name}` for one DispatchEntry. The trailing
// comma after the last entry is legal inside a braced list, so every entry can use the same
// pattern.
#define VXM_ENTRY_OF(address, name) {address, name},
  // A new vector is built on every call, in the list's order. For example, the first entry pairs
  // 0x011A7E with terrain_snap_by_kind. Callers append these entries to their own dispatch table
  // before installing it.
  return {VXM_TERRAIN_ROUTINES(VXM_ENTRY_OF)};
#undef VXM_ENTRY_OF
}
