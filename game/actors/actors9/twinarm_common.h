// What the twin-arm entity's routines share: its fourteen fixed slots and
// the fields of its arms by absolute address.
#pragma once
#include <cstdint>

#include "game/actors/state_dispatch.h"
#include "game/actors/substate_dispatch.h"
#include "game/common/game_common.h"

namespace twin {

// Slot numbers: arm 1 from its tip ($FFC300) up to its base, arm 2 the same
// three slots later ($300 higher), then the anchor and the body.
constexpr int TIP1_SLOT = 6;
constexpr int ARM2_SLOTS = 6;
constexpr int TOP1_SLOT = TIP1_SLOT + 4;
constexpr int BASE1_SLOT = TIP1_SLOT + 5;
constexpr int ANCHOR_SLOT = TIP1_SLOT + 12;
constexpr int BODY_SLOT = TIP1_SLOT + 13;
constexpr int ARM_SLOTS = 12;   // both arms with their bases
constexpr int PART_SLOTS = 13;  // and the anchor
constexpr int ALL_SLOTS = 14;   // and the body

constexpr uint32_t TIP1 = slot::address(TIP1_SLOT);
constexpr uint32_t TOP1 = slot::address(TOP1_SLOT);
constexpr uint32_t BASE1 = slot::address(BASE1_SLOT);
constexpr uint32_t TIP2 = slot::address(TIP1_SLOT + ARM2_SLOTS);
constexpr uint32_t TOP2 = slot::address(TOP1_SLOT + ARM2_SLOTS);
constexpr uint32_t BASE2 = slot::address(BASE1_SLOT + ARM2_SLOTS);
constexpr uint32_t ANCHOR = slot::address(ANCHOR_SLOT);
constexpr uint32_t BODY = slot::address(BODY_SLOT);
constexpr uint32_t STEP = slot::BYTES;

constexpr uint16_t PART_TYPE = 87;
constexpr uint16_t BODY_TYPE = 90;

// A field of a fixed slot by absolute address.
constexpr uint32_t f(uint32_t slot_address, SlotField field) { return slot_address + field.offset; }

// The interpreted burst routines of the destroyed sequence (no table entry).
constexpr uint32_t BURST_EDGE = 0x03374C;
constexpr uint32_t BURST_DRAW_A = 0x033788;
constexpr uint32_t BURST_DRAW_B = 0x0337F6;

}  // namespace twin
