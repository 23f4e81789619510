// Recording stand-ins for the services most routines call, at their real
// addresses. Each keeps its routine's register and flag contract: the
// results in the registers the routine gives them in, the registers it keeps
// kept, and the registers it is only documented to change overwritten with
// CLOBBER (or its low word / byte), so that a caller that relies on one of
// those fails its test, and the condition codes as the routine's last
// instructions leave them (math_wave's N is bit 7 of the byte, a search's C
// tells found from none). Flags that come from tables or RAM the stand-ins
// do not model are left as they were: those of the sound requests, the
// points awards, the terrain probes and slope responses, X after
// util_next_random and math_direction. Answers are configurable through the
// fixture's services(); every call is also in calls().
//
//   stand_in_services(SVC_SOUND | SVC_FREE_SLOTS);
//   install();
//   services().free_slots = {5, NO_SLOT};   // first search finds slot 5, the next none
//   call(handler);
//   EXPECT_EQ(services().sounds, (std::vector<uint16_t>{0x0091}));
#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

// What a stand-in leaves in a register its routine only changes.
constexpr uint32_t CLOBBER = 0xDEADBEEF;

enum ServiceGroup : unsigned {
  SVC_SOUND = 1u << 0,        // snd_request, snd_stop_music
  SVC_RANDOM = 1u << 1,       // util_next_random
  SVC_MATHS = 1u << 2,        // math_sin, math_cos, math_wave(_cos), math_direction(_to_player),
                              // math_velocity_from_direction, math_bin_to_bcd
  SVC_SLOT_CLEARS = 1u << 3,  // obj_clear_slot_a1, obj_clear_slot_a2, util_clear_objects
  SVC_FREE_SLOTS = 1u << 4,   // the free-slot searches
  SVC_POINTS = 1u << 5,       // hud_award_points(_for_object), hud_points_*, hud_add_score(_now)
  SVC_TERRAIN = 1u << 6,      // the terrain probes and responses
  SVC_ALL = (1u << 7) - 1,
};

// A free-slot search's answer: a slot index, or none.
constexpr int NO_SLOT = -1;

// A terrain probe's answer, and what the responses after it do.
struct TerrainAnswer {
  uint32_t d2 = 0;                    // class << 16 | kind; 0 = no terrain at the point
  uint32_t half = 0;                  // D1
  std::optional<uint32_t> probe_y;    // a surface handler that moves D5 itself
  std::optional<uint32_t> land_y;     // terrain_land_object: D5 = this, D4 = 0 (lands)
  std::optional<uint32_t> slope_y;    // terrain_slope_object: D5 = this
  int32_t slope_x_vel = 0;            // terrain_slope_object's two velocities
  int32_t slope_y_vel = 0;
  std::optional<uint32_t> wall_x;     // terrain_wall_object_a/b: D4 = this, D6 = 0 (stops)
};

struct TerrainProbe {
  uint32_t entry;  // the probe's address
  uint32_t x, y;   // the probe point, 16.16 (D4, D5 as classification saw them)
};

struct ServiceLog {
  // Sound: every request word in order (snd_stop_music logs its $06FE).
  std::vector<uint16_t> sounds;

  // util_next_random: the answers in order; once all were used the last one
  // repeats (0 when none was given).
  std::vector<uint16_t> random;
  size_t random_calls = 0;

  // math_sin / math_cos: the signed sine (-255..255) of an angle 0-255;
  // default a true sine scaled to 255. math_wave: the table byte for an
  // index; default 0. math_direction: the direction 0-63 from (dx, dy);
  // default the nearest of 64 directions, angle 0 along +x, 16 along +y.
  std::function<int32_t(uint8_t angle)> sine;
  std::function<uint8_t(uint8_t index)> wave;
  std::function<uint8_t(int32_t dx, int32_t dy)> direction;

  // Slot clears: the slot addresses obj_clear_slot_a1/_a2 cleared, and the
  // calls of util_clear_objects. The stand-ins do clear the RAM.
  std::vector<uint32_t> cleared_slots;
  int clear_objects_calls = 0;

  // Free-slot searches: answers in order (slot index or NO_SLOT). With none
  // left a search looks at the type words in RAM as the routine does.
  std::deque<int> free_slots;

  // Points: the type or category of every award in order, and the BCD
  // points of every addition to the score (an award's, or the D0 of
  // hud_add_score(_now)); points() gives an award's BCD points (default 0).
  std::vector<uint16_t> awards;
  std::vector<uint32_t> scores;
  std::function<uint32_t(uint16_t type)> points;

  // Terrain: answers of the probes in order (none left: no terrain), and
  // every probe point. The responses act on the answer of the last probe.
  std::deque<TerrainAnswer> terrain;
  std::vector<TerrainProbe> probes;
  TerrainAnswer last_terrain;
};
