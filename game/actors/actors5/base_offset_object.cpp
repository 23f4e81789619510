// An object that moves itself into the fixed ground slot, keeps the place
// it was put as its base, and from then on stands at its base plus the
// offsets that two interpreted routines of its stage leave in its slot.
// While the player is down it keeps setting the stage to go on to.
#include "game/actors/actors5/cue_set_piece.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr uint32_t MOVE = 0x025CCC, FRAME_STEP = 0x025D08;
constexpr uint32_t OFFSET_ROUTINE_A = 0x025D32, OFFSET_ROUTINE_B = 0x025D5A;  // run in the interpreter
constexpr uint16_t DOWN_STAGE = 11;
constexpr uint16_t BASE_X = 208, BASE_Y = 944;
constexpr uint32_t TYPE_FRAME = 0x004F0099;
constexpr uint32_t FIELDS = 0x01300000;  // x, y, timer 1

}  // namespace

VXM_ROUTINE(0x025CAE, actor_base_offset_mover) {
  op_tst_w(AbsW(ram::player_hp));                                          // 025CAE tst.w ($FFC040).w
  if (!br(CC_PL)) {                                                        // 025CB2 bpl.s $025CBA
    op_move_w(Imm(DOWN_STAGE), AbsW(ram::stage_id));                       // 025CB4 move.w #11,($FFFB12).w
  }
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 025CBA move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 025CBE add.w d0,d0
  switch (table_jump(rom::BASE_OFFSET_STATE_TABLE, {MOVE, FRAME_STEP})) {  // 025CC0 move.w $025CC8(pc,d0.w),d0 / 025CC4 jmp
    case MOVE:
      op_lea(AbsW(ram::rally_arm_left), 2);                                // 025CCC lea ($FFC900).w,a2
      op_move_w(Imm(BASE_X), Dn(2));                                       // 025CD0 move.w #208,d2
      op_move_w(Imm(BASE_Y), Dn(3));                                       // 025CD4 move.w #944,d3
      op_move_l(Imm(TYPE_FRAME), Dn(0));                                   // 025CD8 move.l #$004F0099,d0
      op_move_l(Imm(FIELDS), Dn(1));                                       // 025CDE move.l #$01300000,d1
      TR_JSR_L(0x025CE4, at::obj_init_from_registers);                     // 025CE4 jsr obj_init_from_registers
      op_move_w(Fld(2, obj::x), Fld(2, base_offset::base_x));              // 025CEA move.w 6(a2),94(a2)
      op_move_w(Fld(2, obj::y), Fld(2, base_offset::base_y));              // 025CF0 move.w 10(a2),96(a2)
      op_cmpa_w(Imm(ram::rally_arm_left & 0xFFFF), 1);                     // 025CF6 cmpa.w #$C900,a1
      if (!br(CC_EQ)) {                                                    // 025CFA beq.s $025D02
        TR_JSR_L(0x025CFC, at::obj_clear_slot_a1);                         // 025CFC jsr obj_clear_slot_a1
      }
      op_addq_w(1, Fld(2, obj::state));                                    // 025D02 addq.w #1,2(a2)
      TR_RTS();                                                            // 025D06 rts
    case FRAME_STEP:
      TR_JSR_L(0x025D08, OFFSET_ROUTINE_A);                                // 025D08 jsr ($025D32).l
      TR_JSR_L(0x025D0E, OFFSET_ROUTINE_B);                                // 025D0E jsr ($025D5A).l
      op_move_w(Fld(1, base_offset::x_offset), Dn(0));                     // 025D14 move.w 82(a1),d0
      op_move_w(Fld(1, base_offset::base_x), Dn(1));                       // 025D18 move.w 94(a1),d1
      op_add_w(Dn(0), Dn(1));                                              // 025D1C add.w d0,d1
      op_move_w(Dn(1), Fld(1, obj::x));                                    // 025D1E move.w d1,6(a1)
      op_move_w(Fld(1, base_offset::y_offset), Dn(0));                     // 025D22 move.w 86(a1),d0
      op_move_w(Fld(1, base_offset::base_y), Dn(1));                       // 025D26 move.w 96(a1),d1
      op_add_w(Dn(0), Dn(1));                                              // 025D2A add.w d0,d1
      op_move_w(Dn(1), Fld(1, obj::y));                                    // 025D2C move.w d1,10(a1)
      TR_RTS();                                                            // 025D30 rts
    default:
      return;  // another offset ran through the computed jump
  }
}
