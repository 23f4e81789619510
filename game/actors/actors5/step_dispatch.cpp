// The dispatcher that runs a step object's current step routine, the clearing
// of the step work area, and the step command machine: a string of command
// bytes is loaded into a buffer and each fetch fills the object's step fields
// from the record its command code selects.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t SAVE_D0_D1_A2 = 0x0403;  // movem d0-d1/a2
constexpr uint16_t WORK_LONGS = 80;         // 81 longs from the step log on
constexpr uint16_t COMMAND_BYTES = 15;      // at most 16 bytes of a string
constexpr uint8_t STRING_END = 0xFF;

}  // namespace

// D7 = the doubled table word; the step routine returns to our caller. The
// index is not bounded: every byte value has a table word.
VXM_ROUTINE(0x026650, actor_dispatch_byte98) {
  op_moveq(0, 7);                                              // 026650 moveq #0,d7
  op_move_b(Fld(1, obj::step_routine), Dn(7));                 // 026652 move.b 98(a1),d7
  op_add_w(Dn(7), Dn(7));                                      // 026656 add.w d7,d7
  op_move_w(PcTable(rom::STEP_ROUTINE_TABLE, 7), Dn(7));       // 026658 move.w $026660(pc,d7.w),d7
  TR_JMP_COMPUTED((rom::STEP_ROUTINE_TABLE + tr_sx16(tr_d(7))) & 0xFFFFFF,
                  tr_cyc_jmp(EA_PCD8X));                       // 02665C jmp $026660(pc,d7.w)
}

// Zeroes the step log and the rest of the work area after it, then the log's
// write position; the bytes between them are left alone.
VXM_ROUTINE(0x026400, actor_clear_work_2870) {
  op_move_w(Imm(WORK_LONGS), Dn(0));                           // 026400 move.w #80,d0
  op_lea(AbsL(ram::step_log), 2);                          // 026404 lea ($FF2874).l,a2
  do {
    op_clr_l(PostInc(2));                                      // 02640A clr.l (a2)+
  } while (op_dbf(0));                                         // 02640C dbf d0,$02640A
  op_clr_b(AbsL(ram::step_log_count));                     // 026410 clr.b ($FF2870).l
  TR_RTS();                                                    // 026416 rts
}

// D0.w = the string number. Bytes after the copied ones keep their old values.
VXM_ROUTINE(0x026418, actor_load_step_commands) {
  op_lsl_w(2, 0);                                              // 026418 lsl.w #2,d0
  op_movea_l(PcTable(rom::STEP_COMMAND_STRINGS, 0), 2);        // 02641A movea.l $026442(pc,d0.w),a2
  op_lea(AbsL(ram::step_command_buffer), 3);                   // 02641E lea ($FF2852).l,a3
  op_move_w(Imm(COMMAND_BYTES), Dn(0));                        // 026424 move.w #15,d0
  do {
    op_cmpi_b(STRING_END, Ind(2));                             // 026428 cmpi.b #$FF,(a2)
    if (br(CC_EQ)) break;                                      // 02642C beq.s $026434
    op_move_b(PostInc(2), PostInc(3));                         // 02642E move.b (a2)+,(a3)+
  } while (op_dbf(0));                                         // 026430 dbf d0,$026428
  op_clr_w(AbsL(ram::step_command_index));                     // 026434 clr.w ($FF2850).l
  TR_RTS();                                                    // 02643A rts
}

// Fills the object's step fields from the record of the next command. The
// string's end is not looked for: callers fetch no more than it holds.
VXM_ROUTINE(0x026470, actor_next_step_command) {
  op_movem_store_l(SAVE_D0_D1_A2, PreDec(7));                  // 026470 movem.l d0-d1/a2,-(a7)
  op_moveq(0, 0);                                              // 026474 moveq #0,d0
  op_lea(AbsL(ram::step_command_buffer), 2);                   // 026476 lea ($FF2852).l,a2
  op_move_w(AbsL(ram::step_command_index), Dn(1));             // 02647C move.w ($FF2850).l,d1
  op_move_b(Idx(2, tr_ext(1, false, 0)), Dn(0));               // 026482 move.b 0(a2,d1.w),d0
  op_move_b(Dn(0), Fld(1, obj::step_code));                    // 026486 move.b d0,82(a1)
  op_addq_w(1, AbsL(ram::step_command_index));                 // 02648A addq.w #1,($FF2850).l
  op_lsl_w(2, 0);                                              // 026490 lsl.w #2,d0
  op_movea_l(PcTable(rom::STEP_COMMAND_RECORDS, 0), 2);        // 026492 movea.l $0264F2(pc,d0.w),a2
  op_move_b(Ind(2), Fld(1, obj::counter));                     // 026496 move.b (a2),96(a1)
  op_move_b(Ind(2), Fld(1, obj::step_byte_95));                // 02649A move.b (a2),95(a1)
  op_move_b(PostInc(2), Fld(1, obj::step_byte_92));            // 02649E move.b (a2)+,92(a1)
  op_move_b(PostInc(2), Fld(1, obj::step_low));                // 0264A2 move.b (a2)+,84(a1)
  op_move_b(PostInc(2), Fld(1, obj::step_high));               // 0264A6 move.b (a2)+,85(a1)
  op_move_b(PostInc(2), Fld(1, obj::phase_shift));             // 0264AA move.b (a2)+,97(a1)
  op_move_b(PostInc(2), Fld(1, obj::step_below));              // 0264AE move.b (a2)+,89(a1)
  op_move_b(PostInc(2), Fld(1, obj::step_above));              // 0264B2 move.b (a2)+,90(a1)
  op_move_b(PostInc(2), Fld(1, obj::step_routine));            // 0264B6 move.b (a2)+,98(a1)
  op_move_b(PostInc(2), Fld(1, obj::step_delay));              // 0264BA move.b (a2)+,99(a1)
  op_move_b(PostInc(2), Fld(1, obj::frame_set));               // 0264BE move.b (a2)+,93(a1)
  op_move_b(PostInc(2), Fld(1, obj::mirror_set));              // 0264C2 move.b (a2)+,94(a1)
  op_movem_load_l(PostInc(7), SAVE_D0_D1_A2);                  // 0264C6 movem.l (a7)+,d0-d1/a2
  op_clr_b(AbsL(ram::step_log_count));                     // 0264CA clr.b ($FF2870).l
  op_clr_w(AbsL(ram::step_log_mark));                          // 0264D0 clr.w ($FF2872).l
  op_clr_b(Fld(1, obj::hold));                                 // 0264D6 clr.b 91(a1)
  op_clr_b(Fld(1, obj::step_byte_100));                        // 0264DA clr.b 100(a1)
  TR_RTS();                                                    // 0264DE rts
}
