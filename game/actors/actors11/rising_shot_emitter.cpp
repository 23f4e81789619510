// The rising shot emitter: an invisible object that plays a ROM script of
// {start column, target column} pairs. For each pair it requests sound
// $0430 and fires eleven shots, six frames apart, from the start column at
// y 234 toward the target column at y 16, all on one line; after the last
// pair it deletes itself.
#include "wave_spawners_common.h"

namespace {

constexpr uint32_t SHOT_FLOOR_Y = 0x00EA0000;  // 234.0: the shots start below the screen
constexpr uint32_t SHOT_BOX = 0x00060008;      // half-width 6, half-height 8

// Set-up from obj.timer = 50 on, which the emitter and the bytes decoded
// from inside its first branch share.
void rising_shot_setup_tail() {
  op_move_w(Imm(50), Fld(1, obj::timer));                         // 03B042 move.w #50,80(a1)
  op_move_w(Fld(1, obj::substate), Dn(0));                        // 03B048 move.w 4(a1),d0
  op_add_w(Dn(0), Dn(0));                                         // 03B04C add.w d0,d0
  op_add_w(Dn(0), Dn(0));                                         // 03B04E add.w d0,d0
  op_move_l(PcTable(rom::RISING_SHOT_SCRIPT_TABLE, 0), Fld(1, rising_shot::script));  // 03B050 move.l $03B060(pc,d0.w),102(a1)
  op_clr_w(Fld(1, obj::substate));                                // 03B056 clr.w 4(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 03B05A addq.w #1,2(a1)
}

}  // namespace

VXM_ROUTINE(0x03B02C, actor_rising_shot_emitter) {
  op_cmpi_w(1, Fld(1, obj::state));                               // 03B02C cmpi.w #1,2(a1)
  if (br(CC_HI)) TR_TAIL(at::actor_rising_shot_fire_burst, 0);    // 03B032 bhi.w $03B0DA
  if (br(CC_EQ)) TR_TAIL(at::actor_rising_shot_start_burst, 0);   // 03B036 beq.s $03B06C
  op_clr_w(Fld(1, obj::events));                                  // 03B038 clr.w 38(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                         // 03B03C move.b #1,28(a1)
  rising_shot_setup_tail();
  TR_TAIL(at::actor_rising_shot_return, 0);                       // falls into $03B05E
}

// The displacement word of the branch at $03B032 read as code: never run.
VXM_ROUTINE(0x03B034, actor_rising_shot_stray) {
  op_ori_l(0x67344269, PreDec(6));                                // 03B034 ori.l #$67344269,-(a6)
  op_ori_b(0x7C, PreDec(6));                                      // 03B03A ori.b #$7C,-(a6)
  op_ori_b(0x1C, Dn(1));                                          // 03B03E ori.b #$1C,d1
  rising_shot_setup_tail();
  TR_TAIL(at::actor_rising_shot_return, 0);                       // falls into $03B05E
}

VXM_ROUTINE(0x03B05E, actor_rising_shot_return) {
  TR_RTS();                                                       // 03B05E rts
}

VXM_ROUTINE(0x03B06C, actor_rising_shot_start_burst) {
  op_subq_w(1, Fld(1, obj::timer));                               // 03B06C subq.w #1,80(a1)
  if (br(CC_PL)) TR_TAIL(at::actor_rising_shot_return, 0);        // 03B070 bpl.s $03B05E
  op_movea_l(Fld(1, rising_shot::script), 3);                     // 03B072 movea.l 102(a1),a3
  op_tst_b(Ind(3));                                               // 03B076 tst.b (a3)
  if (!br(CC_PL)) TR_JMP_L(at::obj_delete);                       // 03B078 bpl.s $03B080 / 03B07A jmp obj_delete
  op_move_b(PostInc(3), Dn(6));                                   // 03B080 move.b (a3)+,d6
  op_ext_w(6);                                                    // 03B082 ext.w d6
  op_asl_w(4, 6);                                                 // 03B084 asl.w #4,d6
  op_move_b(PostInc(3), Dn(4));                                   // 03B086 move.b (a3)+,d4
  op_ext_w(4);                                                    // 03B088 ext.w d4
  op_asl_w(4, 4);                                                 // 03B08A asl.w #4,d4
  op_move_l(An(3), Fld(1, rising_shot::script));                  // 03B08C move.l a3,102(a1)
  op_move_w(Dn(6), Fld(1, rising_shot::shot_x));                  // 03B090 move.w d6,84(a1)
  op_clr_w(Disp(1, rising_shot::shot_x + 2));                     // 03B094 clr.w 86(a1)
  op_move_w(Dn(4), Fld(1, rising_shot::target_column));           // 03B098 move.w d4,100(a1)
  op_moveq(16, 5);                                                // 03B09C moveq #16,d5
  op_move_w(Imm(234), Dn(7));                                     // 03B09E move.w #234,d7
  TR_JSR_L(0x03B0A2, at::math_direction);                         // 03B0A2 jsr math_direction
  op_move_w(Imm(144), Dn(5));                                     // 03B0A8 move.w #144,d5
  TR_JSR_L(0x03B0AC, at::math_velocity_from_direction);           // 03B0AC jsr math_velocity_from_direction
  op_asl_l(3, 4);                                                 // 03B0B2 asl.l #3,d4
  op_asl_l(3, 5);                                                 // 03B0B4 asl.l #3,d5
  op_move_l(Dn(4), Fld(1, rising_shot::shot_x_vel));              // 03B0B6 move.l d4,88(a1)
  op_move_l(Dn(5), Fld(1, rising_shot::shot_y_vel));              // 03B0BA move.l d5,92(a1)
  op_move_w(Imm(10), Fld(1, rising_shot::shots_left));            // 03B0BE move.w #10,82(a1)
  op_move_w(Imm(5), Fld(1, obj::timer));                          // 03B0C4 move.w #5,80(a1)
  op_move_w(Imm(2), Fld(1, obj::state));                          // 03B0CA move.w #2,2(a1)
  op_move_w(Imm(0x0430), Dn(7));                                  // 03B0D0 move.w #$0430,d7
  TR_JMP_L(at::snd_request);                                      // 03B0D4 jmp snd_request
}

VXM_ROUTINE(0x03B0DA, actor_rising_shot_fire_burst) {
  op_subq_w(1, Fld(1, obj::timer));                               // 03B0DA subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03B0DE bpl.s $03B108
  TR_BSR_S(0x03B0E0, at::actor_rising_shot_spawn_shot);           // 03B0E0 bsr.s $03B10A
  op_subq_w(1, Fld(1, rising_shot::shots_left));                  // 03B0E2 subq.w #1,82(a1)
  if (br(CC_PL)) TR_RTS();                                        // 03B0E6 bpl.s $03B108
  op_move_w(Imm(40), Fld(1, obj::timer));                         // 03B0E8 move.w #40,80(a1)
  op_subq_w(1, Fld(1, obj::state));                               // 03B0EE subq.w #1,2(a1)
  op_move_w(Fld(1, rising_shot::target_column), Dn(0));           // 03B0F2 move.w 100(a1),d0
  op_move_l(Imm(0x00001000), Fld(1, rising_shot::drift));         // 03B0F6 move.l #$00001000,96(a1)
  op_cmp_w(AbsW(ram::player_x), Dn(0));                           // 03B0FE cmp.w ($C006).w,d0
  if (!br(CC_LE)) op_neg_l(Fld(1, rising_shot::drift));           // 03B102 ble.s $03B108 / 03B104 neg.l 96(a1)
  TR_RTS();                                                       // 03B108 rts
}

// One shot of the burst, from the start column at y 234; a full pool skips
// the shot without taking it back.
VXM_ROUTINE(0x03B10A, actor_rising_shot_spawn_shot) {
  op_move_w(Imm(5), Fld(1, obj::timer));                          // 03B10A move.w #5,80(a1)
  op_movea_l(Imm(sx_slot(slot::address(slot::EFFECTS_FIRST))), 2);  // 03B110 movea.l #$FFFFD080,a2
  op_move_l(Imm(sx_slot(slot::TABLE_END)), Dn(0));                // 03B116 move.l #$FFFFE000,d0
  TR_JSR_L(0x03B11C, at::obj_find_free_slot_in_range);            // 03B11C jsr obj_find_free_slot_in_range
  if (br(CC_CS)) TR_RTS();                                        // 03B122 bcs.s $03B14E
  op_lea(PcRel(rom::RISING_SHOT_EFFECT_RECORD), 3);               // 03B124 lea $03B166(pc),a3
  op_move_l(Fld(1, rising_shot::shot_x), Dn(0));                  // 03B128 move.l 84(a1),d0
  op_move_l(Imm(SHOT_FLOOR_Y), Dn(1));                            // 03B12C move.l #$00EA0000,d1
  op_move_l(Fld(1, rising_shot::shot_x_vel), Dn(2));              // 03B132 move.l 88(a1),d2
  op_move_l(Fld(1, rising_shot::shot_y_vel), Dn(3));              // 03B136 move.l 92(a1),d3
  TR_JSR_L(0x03B13A, at::obj_spawn_effect_from_record);           // 03B13A jsr obj_spawn_effect_from_record
  op_bset(Imm(4), Fld(2, obj::flags));                            // 03B140 bset #4,39(a2)
  op_move_l(Imm(SHOT_BOX), Fld(2, obj::box_w));                   // 03B146 move.l #$00060008,54(a2)
  TR_RTS();                                                       // 03B14E rts
}
