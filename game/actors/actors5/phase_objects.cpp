// The cue set piece's phase object: a target that takes hit after hit, each
// counted for the timeline and followed by a recovery in which it neither
// hurts nor can be hit; its states arm it, decide by the phase and its mark
// whether it enters the screen, and bring it in from above or the side.
#include "game/actors/actors5/cue_set_piece.h"
#include "game/actors/state_dispatch.h"

namespace {

constexpr uint16_t RECOVERY_FRAMES = 48;
constexpr uint16_t HIT_SOUND = 0x0217;
constexpr uint16_t ARRIVAL_SOUND = 0x026F;
constexpr uint16_t ARMED_BOX_W = 24, ARMED_BOX_H = 64, ARMED_DAMAGE = 16;
constexpr uint16_t SKIP_STATE = 5, SKIP_SUBSTATE = 21;
constexpr uint16_t TOP_ARRIVAL_SUBSTATE = 32, OTHER_ARRIVAL_SUBSTATE = 16;
constexpr int16_t TOP_LINE = 176, MIDDLE_LINE = 152, LEFT_LINE = 80, RIGHT_LINE = 240;
constexpr uint32_t ENTRY_ACCEL = 0x6000;  // 0.375 pixel per frame, each frame
constexpr uint16_t KEEP_FLAGS_BUT_MOVE = 0x00FE;

}  // namespace

VXM_ROUTINE(0x0255F6, actor_phase_object) {
  TR_JSR_L(0x0255F6, at::actor_phase_hit_step);                            // 0255F6 jsr actor_phase_hit_step
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 0255FC move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 025600 add.w d0,d0
  table_jump(rom::PHASE_OBJECT_STATE_TABLE, {});                           // 025602 move.w $02560A(pc,d0.w),d0 / 025606 jmp
}

VXM_ROUTINE(0x02561C, actor_phase_hit_step) {
  op_tst_w(Fld(1, phase_obj::recovery));                                   // 02561C tst.w 82(a1)
  if (br(CC_NE)) TR_BRA(at::actor_phase_recover_step);                     // 025620 bne.w actor_phase_recover_step
  op_tst_w(Fld(1, obj::hp));                                               // 025624 tst.w 64(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 025628 bpl.s $025648
  op_move_w(Imm(RECOVERY_FRAMES), Fld(1, phase_obj::recovery));            // 02562A move.w #48,82(a1)
  op_addq_w(1, AbsL(cue_work::hits));                                      // 025630 addq.w #1,($FF281C).l
  op_clr_w(Fld(1, obj::hp));                                               // 025636 clr.w 64(a1)
  op_clr_w(Fld(1, obj::damage));                                           // 02563A clr.w 62(a1)
  op_move_w(Imm(HIT_SOUND), Dn(7));                                        // 02563E move.w #$0217,d7
  TR_JSR_L(0x025642, at::snd_request);                                     // 025642 jsr snd_request
  TR_RTS();                                                                // 025648 rts
}

VXM_ROUTINE(0x02564A, actor_phase_arm) {
  op_bset(Imm(6), Fld(1, obj::flags));                                     // 02564A bset #6,39(a1)
  op_bset(Imm(7), Fld(1, obj::flags));                                     // 025650 bset #7,39(a1)
  op_bset(Imm(4), Fld(1, obj::flags));                                     // 025656 bset #4,39(a1)
  op_clr_w(Fld(1, obj::hp));                                               // 02565C clr.w 64(a1)
  op_clr_w(Fld(1, obj::damage));                                           // 025660 clr.w 62(a1)
  op_move_w(Imm(ARMED_BOX_W), Fld(1, obj::box_w));                         // 025664 move.w #24,54(a1)
  op_move_w(Imm(ARMED_BOX_H), Fld(1, obj::box_h));                         // 02566A move.w #64,56(a1)
  op_move_w(Imm(ARMED_DAMAGE), Fld(1, obj::contact_damage));               // 025670 move.w #16,68(a1)
  TR_RTS();                                                                // 025676 rts
}

VXM_ROUTINE(0x025678, actor_phase_recover_step) {
  op_subq_w(1, Fld(1, phase_obj::recovery));                               // 025678 subq.w #1,82(a1)
  if (!br(CC_NE)) TR_JMP_L(at::actor_phase_arm);                           // 02567C bne.s $025684 / 02567E jmp actor_phase_arm
  op_bclr(Imm(4), Fld(1, obj::flags));                                     // 025684 bclr #4,39(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                                     // 02568A bclr #6,39(a1)
  TR_RTS();                                                                // 025690 rts
}

VXM_ROUTINE(0x025692, actor_phase_start) {
  op_clr_w(Fld(1, phase_obj::recovery));                                   // 025692 clr.w 82(a1)
  TR_JSR_L(0x025696, at::actor_phase_arm);                                 // 025696 jsr actor_phase_arm
  op_move_w(AbsL(cue_work::phase), Dn(0));                                 // 02569C move.w ($FF280A).l,d0
  op_cmpi_w(6, Dn(0));                                                     // 0256A2 cmpi.w #6,d0
  bool enter = br(CC_GE);                                                  // 0256A6 bge.s $0256BE
  if (!enter) {
    op_cmpi_w(3, Dn(0));                                                   // 0256A8 cmpi.w #3,d0
    if (!br(CC_GE)) {                                                      // 0256AC bge.s $0256C4
      op_lea(AbsL(cue_work::phase_marks), 2);                              // 0256AE lea ($FF280C).l,a2
      op_add_w(Dn(0), Dn(0));                                              // 0256B4 add.w d0,d0
      op_cmpi_w(1, Idx(2, tr_ext(0, false, 0)));                           // 0256B6 cmpi.w #1,0(a2,d0.w)
      enter = !br(CC_NE);                                                  // 0256BC bne.s $0256C4
    }
  }
  if (enter) {
    op_addq_w(1, Fld(1, obj::state));                                      // 0256BE addq.w #1,2(a1)
    TR_RTS();                                                              // 0256C2 rts
  }
  // A repeated phase 0-2 and the phases 3-5 skip the entry.
  op_move_w(Imm(SKIP_STATE), Fld(1, obj::state));                          // 0256C4 move.w #5,2(a1)
  op_move_w(Imm(SKIP_SUBSTATE), Fld(1, obj::substate));                    // 0256CA move.w #21,4(a1)
  TR_RTS();                                                                // 0256D0 rts
}

VXM_ROUTINE(0x0256DA, actor_phase_enter) {
  TR_JSR_L(0x0256DA, at::actor_phase_hit_step);                            // 0256DA jsr actor_phase_hit_step
  op_move_w(AbsL(cue_work::phase), Dn(0));                                 // 0256E0 move.w ($FF280A).l,d0
  op_cmpi_w(3, Dn(0));                                                     // 0256E6 cmpi.w #3,d0
  bool arrived;
  if (!br(CC_GE)) {                                                        // 0256EA bge.s $0256FE
    op_cmpi_w(TOP_LINE, Fld(1, obj::y));                                   // 0256EC cmpi.w #176,10(a1)
    arrived = br(CC_GE);                                                   // 0256F2 bge.s $02573C
    if (!arrived) {
      op_addi_l(ENTRY_ACCEL, Fld(1, obj::y_vel));                          // 0256F4 addi.l #$6000,18(a1)
      TR_RTS();                                                            // 0256FC rts
    }
  } else {
    op_cmpi_w(6, Dn(0));                                                   // 0256FE cmpi.w #6,d0
    if (!br(CC_GE)) {                                                      // 025702 bge.s $025716
      op_cmpi_w(MIDDLE_LINE, Fld(1, obj::y));                              // 025704 cmpi.w #152,10(a1)
      if (!br(CC_GE)) {                                                    // 02570A bge.s $02573C
        op_addi_l(ENTRY_ACCEL, Fld(1, obj::y_vel));                        // 02570C addi.l #$6000,18(a1)
        TR_RTS();                                                          // 025714 rts
      }
    } else if (!br(CC_NE)) {                                               // 025716 bne.s $02572A
      op_cmpi_w(LEFT_LINE, Fld(1, obj::x));                                // 025718 cmpi.w #80,6(a1)
      if (!br(CC_GE)) {                                                    // 02571E bge.s $02573C
        op_addi_l(ENTRY_ACCEL, Fld(1, obj::x_vel));                        // 025720 addi.l #$6000,14(a1)
        TR_RTS();                                                          // 025728 rts
      }
    } else {
      op_cmpi_w(RIGHT_LINE, Fld(1, obj::x));                               // 02572A cmpi.w #240,6(a1)
      if (!br(CC_LE)) {                                                    // 025730 ble.s $02573C
        op_subi_l(ENTRY_ACCEL, Fld(1, obj::x_vel));                        // 025732 subi.l #$6000,14(a1)
        TR_RTS();                                                          // 02573A rts
      }
    }
  }
  // Arrived: the manager no longer moves it; the velocities stay.
  op_andi_w(KEEP_FLAGS_BUT_MOVE, Fld(1, obj::events));                     // 02573C andi.w #$00FE,38(a1)
  op_cmpi_w(3, Dn(0));                                                     // 025742 cmpi.w #3,d0
  if (!br(CC_GE)) {                                                        // 025746 bge.s $025750
    op_move_w(Imm(TOP_ARRIVAL_SUBSTATE), Fld(1, obj::substate));           // 025748 move.w #32,4(a1)
    bra();                                                                 // 02574E bra.s $025756
  } else {
    op_move_w(Imm(OTHER_ARRIVAL_SUBSTATE), Fld(1, obj::substate));         // 025750 move.w #16,4(a1)
  }
  op_addq_w(1, Fld(1, obj::state));                                        // 025756 addq.w #1,2(a1)
  op_move_w(Imm(ARRIVAL_SOUND), Dn(7));                                    // 02575A move.w #$026F,d7
  TR_JSR_L(0x02575E, at::snd_request);                                     // 02575E jsr snd_request
  TR_RTS();                                                                // 025764 rts
}
