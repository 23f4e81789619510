// The contest set piece's cast slots and its words of the stage work area.
// Every stage's set piece reuses the work area with meanings of its own; the
// shared map names some of these addresses after their first users, so the
// set piece's meanings are given here as aliases of the map's constants.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace setpiece {

// Cast slots.
constexpr int RIVAL_SLOT = 30;
constexpr int PARTNER_LOW_SLOT = 11;    // partner of positions 2 and 3
constexpr int PARTNER_HIGH_SLOT = 19;   // partner of positions 0 and 1
constexpr int PLAYER_STRIKER_SLOT = 6;  // strikes at the player
constexpr int RIVAL_STRIKER_SLOT = 41;  // strikes at the rival
constexpr int IMPACT_SLOT = 37;         // the impact mark
constexpr int GATE_SLOT = 4;
constexpr uint32_t rival = ram::rival;
constexpr uint32_t partner_low = ram::leaper_guard_slot;
constexpr uint32_t partner_high = ram::bgbody_hitbox_slot;
constexpr uint32_t player_striker = ram::aimer_right_slot;
constexpr uint32_t rival_striker = ram::rod_tip_slot;
constexpr uint32_t impact_slot = slot::address(IMPACT_SLOT);
static_assert(rival == slot::address(RIVAL_SLOT) && partner_low == slot::address(PARTNER_LOW_SLOT) &&
              partner_high == slot::address(PARTNER_HIGH_SLOT) &&
              player_striker == slot::address(PLAYER_STRIKER_SLOT) &&
              rival_striker == slot::address(RIVAL_STRIKER_SLOT));

// Two work-RAM records the camera-follow variant follows (x and y pixel
// words at +6 and +10, as in a slot).
constexpr uint32_t record_4080 = ram::setpiece_record_4080;
constexpr uint32_t record_4480 = ram::setpiece_record_4480;

// Words of the stage work area.
constexpr uint32_t busy = ram::power_on_timer;         // bytes: two members still moving ($FF)
constexpr uint32_t command_source = ram::set_piece_clock;  // word: index of the command source
constexpr uint32_t rumble = ram::colwave_offset_b;     // word: rumble frames left
constexpr uint32_t done_b = ram::colwave_delay;        // bytes: group b's two members arrived ($FF)
constexpr uint32_t done_d = ram::colwave_plane;        // bytes: group d's two members arrived
constexpr uint32_t timer_b = ram::setpiece_group_b_timer;
constexpr uint32_t timer_d = ram::set_piece_hits;      // word: group d's frame count
constexpr uint32_t caught = ram::setpiece_caught_latch;

// Palette lines of the strike flash.
constexpr uint32_t rival_palette_line = ram::palette_buffer + 32;   // line 1
constexpr uint32_t player_palette_line = ram::palette_buffer + 96;  // line 3

}  // namespace setpiece
