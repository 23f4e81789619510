// What the set piece's parts share: the fixed slots they read and the
// state dispatch through a word table that holds the part's states inline.
#pragma once
#include <cstdint>

#include "game/actors/state_dispatch.h"
#include "game/common/game_common.h"

namespace set_piece {

constexpr int BODY = 3;         // set_piece_slot_3: the body every part follows
constexpr int LEAD = 4;         // set_piece_slot_4: followed by the harmful part from its second frame
constexpr int FOLLOWED = 6;     // the slot the follower keeps beside
constexpr int FLASH_RELAY = 10;  // $FFC500: its hit flash goes on to the controller's palette flash

constexpr uint32_t BODY_X = slot_field(BODY, obj::x);
constexpr uint32_t BODY_Y = slot_field(BODY, obj::y);
constexpr uint32_t BODY_FACING = slot_field(BODY, obj::facing);
constexpr uint32_t BODY_EVENTS = slot_field(BODY, obj::events);
constexpr uint32_t BODY_FLAGS = slot_field(BODY, obj::flags);
constexpr uint32_t LEAD_X = slot_field(LEAD, obj::x);
constexpr uint32_t LEAD_Y = slot_field(LEAD, obj::y);
constexpr uint32_t LEAD_FACING = slot_field(LEAD, obj::facing);
constexpr uint32_t LEAD_EVENTS = slot_field(LEAD, obj::events);
constexpr uint32_t RELAYED_FLASH = slot_field(FLASH_RELAY, obj::hit_flash);

// The flags bits a part takes from the body only where its mask has them:
// hurts the player (4), attackable (6) and bit 7.
constexpr uint16_t MASK_KEEPS = 0xFF2F;

}  // namespace set_piece

// move.w 2(a1),d0 / add.w d0,d0, then the table's answer: one of the part's
// inline states, or 0 once a computed jump ran elsewhere.
inline uint32_t part_state_target(uint32_t table, std::initializer_list<uint32_t> states) {
  op_move_w(Fld(1, obj::state), Dn(0));  // +0 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                // +4 add.w d0,d0
  return table_jump(table, states);      // +6 move.w / +A jmp table(pc,d0.w)
}

// The destroyed part's debris: D0 frame mask, velocity (-3.0, 0), spread
// masks D6 and D7. The caller then calls obj_spawn_debris312_at_origin.
inline void part_debris_registers(int frame_mask, int spread_x, int spread_y, bool long_mask) {
  if (long_mask) op_move_w(Imm(frame_mask), Dn(0));  // +0 move.w #m,d0 (4 bytes)
  else op_moveq(frame_mask, 0);                      // +0 moveq #m,d0
  op_move_l(Imm(0xFFFD0000), Dn(4));                 // move.l #$FFFD0000,d4
  op_moveq(0, 5);                                    // moveq #0,d5
  op_move_w(Imm(spread_x), Dn(6));                   // move.w #x,d6
  op_move_w(Imm(spread_y), Dn(7));                   // move.w #y,d7
}
