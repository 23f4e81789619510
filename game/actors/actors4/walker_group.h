// The walker's ten-slot group: a lead and nine parts at lead + 128 x k, kept
// in the ten slots from $FFC200 or from $FFC700. The lead's state routines,
// its group step, its footing and its leap and defeat all address the parts
// by these offsets from the lead (A1).
#pragma once
#include "game/common/game_common.h"

namespace walker_group {

constexpr uint32_t SLOT_BYTES = 128;
constexpr int PARTS = 9;  // k = 1-9 after the lead

// Offsets of the parts from the lead.
constexpr int16_t JOINT_A = 128;    // k 1
constexpr int16_t TIP_A = 256;      // k 2
constexpr int16_t MIDDLE_A = 384;   // k 3
constexpr int16_t ROOT_A = 512;     // k 4
constexpr int16_t PART_FIVE = 640;  // k 5, the picture on the lead
constexpr int16_t JOINT_B = 768;    // k 6
constexpr int16_t TIP_B = 896;      // k 7
constexpr int16_t MIDDLE_B = 1024;  // k 8
constexpr int16_t ROOT_B = 1152;    // k 9

constexpr int16_t part_offset(int k) { return static_cast<int16_t>(SLOT_BYTES * k); }

// d16(An) on a field of the part at `part` bytes from the lead in An.
constexpr TrOp PartFld(int an, int16_t part, SlotField f) { return Disp(an, part + f.offset); }

// The two fixed group positions.
constexpr uint32_t GROUP_C200 = ram::set_piece_slot_4;
constexpr uint32_t GROUP_C700 = ram::boss_guard_slots;

// Lead types that the routines tell apart.
constexpr uint16_t LEAD_TYPE_LEFT = 64;          // enters left of the player, facing 1
constexpr uint16_t LEAD_TYPE_COMPANION_A = 47;   // its companion is in walker_companion_a
constexpr uint16_t FIRST_PART_TYPE = 35;         // part k has type 34 + k

// Frames the group step writes.
constexpr uint16_t FRAME_JOINT = 0x0070;
constexpr uint16_t FRAME_TIP = 0x0071;  // the footing and the child spawn wait for it on tip B
constexpr uint16_t FRAME_PART_FIVE = 0x006F;
constexpr uint16_t FRAME_PART_FIVE_A = 0x0248;
constexpr uint16_t FRAME_PART_FIVE_B = 0x013E;

// Limb phases run 0-192; limb B starts half a cycle after limb A.
constexpr uint16_t PHASE_CYCLE = 192;
constexpr uint16_t PHASE_B_START = 96;

// obj.steer_bits.
constexpr uint8_t STEER_LEFT = 0x04;
constexpr uint8_t STEER_RIGHT = 0x08;
constexpr uint8_t STEER_NEAR = 0x10;

// obj.step_dir of the tips.
constexpr uint8_t STEP_RAISED = 4;
constexpr uint8_t STEP_LOWERED = 8;

// World x bounds for placing the lead beside the player.
constexpr uint16_t BOUND_RIGHT = 0x1D00;
constexpr uint16_t BOUND_LEFT = 0x16F0;

constexpr uint16_t FOOTSTEP_SOUND = 0x040C;  // service 4, sound $0C
constexpr uint16_t STATE_COMPANION_LOST = 16;

}  // namespace walker_group
