// Small steps around a set piece's fixed slots: two relays that hand their
// destruction on to the object in slot $FFC200 or $FFC700, a repeat counter
// that finally unlocks the camera once both those objects are gone, and a
// wait for free room after the object's own slot.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t REPEATS_LEFT = ram::power_on_timer;  // stage work word 0, signed
constexpr uint32_t CAMERA_RIGHT = ram::camera_limits + 2;
constexpr uint32_t PLAYER_X_MAX = ram::object_table + 112;  // the player's obj.x_max
constexpr uint32_t SERVED_A = ram::set_piece_slot_4;          // slot 4
constexpr uint32_t SERVED_B = ram::boss_guard_slots;          // slot 14
constexpr uint16_t SERVED_A_TYPE = 47;
constexpr uint16_t SERVED_B_TYPE = 64;
constexpr uint16_t REPEAT_STATE = 6;
constexpr uint16_t UNLOCKED_RIGHT = 0x20C0;
constexpr uint16_t PLAYER_MARGIN = 320;
constexpr uint8_t TYPE99_VARIANT = 3;
constexpr uint8_t SLOTS_TO_WAIT = 9;
constexpr uint16_t SLOT_SIZE = 128;

// A relay fires once its own hit points go negative: the served slot gets
// -1 and the relay frees itself.
void hit_relay(uint32_t served) {
  op_tst_w(Fld(1, obj::hp));                   // +00 tst.w 64(a1)
  if (br(CC_PL)) TR_RTS();                     // +04 bpl.s +18 / +18 rts
  op_lea(AbsL(served), 2);                     // +06 lea (served).l,a2
  op_move_w(Imm(0xFFFF), Fld(2, obj::hp));     // +0C move.w #-1,64(a2)
  TR_JMP_L(at::obj_clear_slot_a1);             // +12 jmp obj_clear_slot_a1
}

}  // namespace

VXM_ROUTINE(0x023B2A, actor_wait_nine_free_slots) {
  op_movea_l(An(1), 2);                                   // 023B2A movea.l a1,a2
  op_adda_w(Imm(SLOT_SIZE), 2);                           // 023B2C adda.w #$80,a2
  op_moveq(SLOTS_TO_WAIT - 1, 0);                         // 023B30 moveq #8,d0
  do {
    op_tst_w(Ind(2));                                     // 023B32 tst.w (a2)
    if (br(CC_NE)) TR_RTS();                              // 023B34 bne.s $023B42 / 023B42 rts
    op_lea(Disp(2, SLOT_SIZE), 2);                        // 023B36 lea 128(a2),a2
  } while (op_dbf(0));                                    // 023B3A dbf d0,$023B32
  op_addq_w(1, Fld(1, obj::state));                       // 023B3E addq.w #1,2(a1)
  TR_RTS();                                               // 023B42 rts
}

VXM_ROUTINE(0x023B46, actor_repeat_then_unlock) {
  op_tst_w(AbsL(REPEATS_LEFT));                           // 023B46 tst.w ($FF2800).l
  if (!br(CC_MI)) {                                       // 023B4C bmi.s $023B60
    op_subq_w(1, AbsL(REPEATS_LEFT));                     // 023B4E subq.w #1,($FF2800).l
    op_move_w(Imm(REPEAT_STATE), Fld(1, obj::state));     // 023B54 move.w #6,2(a1)
    op_clr_b(Fld(1, repeater::mark));                     // 023B5A clr.b 92(a1)
    TR_RTS();                                             // 023B5E rts
  }
  TR_JSR_L(0x023B60, at::obj_clear_slot_a1);              // 023B60 jsr obj_clear_slot_a1
  op_lea(AbsW(SERVED_A), 2);                              // 023B66 lea ($C200).w,a2
  op_cmpi_w(SERVED_A_TYPE, Ind(2));                       // 023B6A cmpi.w #47,(a2)
  if (br(CC_EQ)) TR_RTS();                                // 023B6E beq.s $023B9C
  op_lea(AbsW(SERVED_B), 2);                              // 023B70 lea ($C700).w,a2
  op_cmpi_w(SERVED_B_TYPE, Ind(2));                       // 023B74 cmpi.w #64,(a2)
  if (br(CC_EQ)) TR_RTS();                                // 023B78 beq.s $023B9C
  op_move_w(Imm(UNLOCKED_RIGHT), AbsL(CAMERA_RIGHT));     // 023B7A move.w #$20C0,($FFB39E).l
  op_move_w(AbsL(CAMERA_RIGHT), AbsL(PLAYER_X_MAX));      // 023B82 move.w ($FFB39E).l,($FFC070).l
  op_addi_w(PLAYER_MARGIN, AbsL(PLAYER_X_MAX));           // 023B8C addi.w #320,($FFC070).l
  op_moveq(TYPE99_VARIANT, 0);                            // 023B94 moveq #3,d0
  TR_JSR_L(0x023B96, at::obj_spawn_type99);               // 023B96 jsr obj_spawn_type99
  TR_RTS();                                               // 023B9C rts
}

VXM_ROUTINE(0x023B9E, actor_hit_relay_c200) { hit_relay(SERVED_A); }  // 023B9E-023BB7

VXM_ROUTINE(0x023BB8, actor_hit_relay_c700) { hit_relay(SERVED_B); }  // 023BB8-023BD1
