// The contest set piece's shared names: its cast slots, its words of the
// stage work area, the records and palette lines it reaches, the cartridge
// code it calls by address, and the word-offset jump its dispatches share.
// Every stage's set piece reuses the work area with meanings of its own; the
// shared map names some of these addresses after their first users, so the
// set piece's meanings are given here as aliases of the map's constants.
#pragma once
#include <cstdint>

#include "game/common/game_common.h"

namespace setpiece {

// Cast slots. The set piece itself runs in general_pool (slot 2); the
// start-up object, the gate and the markers in set_piece_slot_4.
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

// Words of the stage work area, in address order.
constexpr uint32_t busy = ram::power_on_timer;                // $FF2800, bytes: two members still moving ($FF)
constexpr uint32_t command_source = ram::set_piece_clock;     // $FF2804, word: index of the command source (0 none, 1, 3)
constexpr uint32_t pad_gate_index = ram::colwave_column_a;    // $FF2806
constexpr uint32_t frozen_camera_y = ram::set_piece_draw_index;  // $FF2808: 0 = follow the camera
constexpr uint32_t spare_a = ram::set_piece_phase;            // $FF280A, cleared only
constexpr uint32_t spare_b = ram::set_piece_phase_marks;      // $FF280C, cleared only
constexpr uint32_t scene_shift = ram::setpiece_scene_shift;   // $FF280E
constexpr uint32_t player_shift = ram::setpiece_player_shift; // $FF2810
constexpr uint32_t rumble = ram::colwave_offset_b;            // $FF2812, word: rumble frames left
constexpr uint32_t done_b = ram::colwave_delay;               // $FF2816, bytes: group b's two members arrived ($FF)
constexpr uint32_t done_d = ram::colwave_plane;               // $FF2818, bytes: group d's two members arrived
constexpr uint32_t timer_b = ram::setpiece_group_b_timer;     // $FF281A
constexpr uint32_t timer_d = ram::set_piece_hits;             // $FF281C, word: group d's frame count
constexpr uint32_t rival_struck_count = ram::setpiece_rival_struck_count;
constexpr uint32_t player_struck_count = ram::setpiece_player_struck_count;
constexpr uint32_t wrap_shift = ram::setpiece_wrap_shift;
constexpr uint32_t engaged = ram::falling_block_trigger;      // $FF2830: the player is held
constexpr uint32_t rival_hits_left = ram::setpiece_rival_hits_left;
constexpr uint32_t contest_word = ram::setpiece_contest_word;
constexpr uint32_t caught_latch = ram::setpiece_caught_latch;
constexpr uint32_t same_way_shift = ram::setpiece_same_way_shift;

// Two work-RAM records the position handlers follow (x and y pixel words at
// +6 and +10, as in a slot).
constexpr uint32_t record_4080 = ram::setpiece_record_4080;
constexpr uint32_t record_4480 = ram::setpiece_record_4480;
constexpr uint32_t record_y = record_4080 + obj::y.offset;

// Cartridge code without entries of its own, called by address; it runs in
// the interpreter.
constexpr uint32_t CONTEST_PRELUDE = 0x02A9E6;     // after state 13's code, every contest frame
constexpr uint32_t POSITION_JUMP = 0x02AF4C;       // setpiece_position_jump, inside the handler
constexpr uint32_t PLAYER_SHIFT_PRELUDE = 0x02B2A4;
constexpr uint32_t AFTER_GROUP_SPAWN = 0x02B516;
constexpr uint32_t PARTS_SET_1_SECOND = 0x02B6EC;  // second entry of setpiece_parts_set_1
constexpr uint32_t AFTER_GROUP_D = 0x02B9C2;
constexpr uint32_t CAMERA_RISE_STEP = 0x02C0F0;
constexpr uint32_t CONTEST_VIEW_STEP = 0x02C10C;

// One word-offset jump: D0 = the index word doubled, then jmp table(pc,d0.w).
inline void index_jump(TrOp index, uint32_t table) {
  op_move_w(index, Dn(0));                                              // +0 move.w index,d0
  op_add_w(Dn(0), Dn(0));                                               // add.w d0,d0
  op_move_w(PcTable(table, 0), Dn(0));                                  // move.w table(pc,d0.w),d0
  TR_JMP_COMPUTED(table + tr_sx16(tr_d(0)), tr_cyc_jmp(EA_PCD8X));      // jmp table(pc,d0.w)
}

}  // namespace setpiece
