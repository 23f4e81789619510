// The docked part: it holds 32 pixels left of the satellite slot, is batted
// between the rows once launched (attackable and hurting), and on recall
// glides home in 32 frames and tells the rally controller. Hits taken while
// attackable set its hit state; a hit with no hits left sets its last one.
#include "rally_parts.h"

namespace {

using rally_parts::glide_velocity;

// Slot 6 holds the rally's satellite while this part is docked beside it.
constexpr uint32_t DOCK_X = ram::aimer_right_slot + obj::x.offset;
constexpr uint32_t DOCK_Y = ram::aimer_right_slot + obj::y.offset;
constexpr uint16_t DOCK_OFFSET = 32;

constexpr uint16_t STATE_HIT = 4;
constexpr uint16_t STATE_SPENT = 6;
constexpr uint16_t STATE_DOCKED = 1;
constexpr uint16_t FLIGHT_EVENTS_FLAGS = 0x0051;  // flags: moved, hurts, attackable
constexpr int FLAG_ATTACKABLE = 6;
constexpr uint16_t HOME_FRAMES = 32;
constexpr uint16_t SND_RECALL = 0x0217;

}  // namespace

VXM_ROUTINE(0x01CCA4, act_dockpart) {
  op_tst_w(Fld(1, dockpart::hit_sum));                           // 01CCA4 tst.w 82(a1)
  if (!br(CC_PL)) {                                              // 01CCA8 bpl.w $01CCBA
    op_subq_w(1, Fld(1, dockpart::hits_left));                   // 01CCAC subq.w #1,84(a1)
    op_clr_w(Fld(1, dockpart::hit_sum));                         // 01CCB0 clr.w 82(a1)
    op_move_w(Imm(STATE_HIT), Fld(1, obj::state));               // 01CCB4 move.w #4,2(a1)
  }
  op_tst_w(Fld(1, dockpart::hits_left));                         // 01CCBA tst.w 84(a1)
  if (!br(CC_PL)) {                                              // 01CCBE bpl.w $01CCCC
    op_clr_w(Fld(1, dockpart::hits_left));                       // 01CCC2 clr.w 84(a1)
    op_move_w(Imm(STATE_SPENT), Fld(1, obj::state));             // 01CCC6 move.w #6,2(a1)
  }
  op_move_w(Fld(1, obj::state), Dn(0));                          // 01CCCC move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                        // 01CCD0 add.w d0,d0
  op_move_w(PcTable(rom::dockpart_state_table, 0), Dn(0));       // 01CCD2 move.w $01CCF2(pc,d0.w),d0
  const uint32_t routine = rom::dockpart_state_table + tr_sx16(tr_d(0));
  TR_JSR_COMPUTED(0x01CCD6, routine, 0x01CCDA, tr_cyc_jsr(EA_PCD8X));  // 01CCD6 jsr $01CCF2(pc,d0.w)
  op_btst(Imm(FLAG_ATTACKABLE), Fld(1, obj::flags));             // 01CCDA btst #6,39(a1)
  if (br(CC_EQ)) {                                               // 01CCE0 beq.s $01CCEC
    op_clr_w(Fld(1, obj::damage));                               // 01CCEC clr.w 62(a1)
    TR_RTS();                                                    // 01CCF0 rts
  }
  op_move_w(Fld(1, obj::damage), Dn(0));                         // 01CCE2 move.w 62(a1),d0
  op_add_w(Dn(0), Fld(1, dockpart::hit_sum));                    // 01CCE6 add.w d0,82(a1)
  TR_RTS();                                                      // 01CCEA rts
}

VXM_ROUTINE(0x01CD46, act_dockpart_hold) {
  op_move_w(AbsL(DOCK_X), Dn(0));             // 01CD46 move.w ($FFFFC306).l,d0
  op_subi_w(DOCK_OFFSET, Dn(0));              // 01CD4C subi.w #32,d0
  op_move_w(Dn(0), Fld(1, obj::x));           // 01CD50 move.w d0,6(a1)
  op_move_w(AbsL(DOCK_Y), Dn(0));             // 01CD54 move.w ($FFFFC30A).l,d0
  op_move_w(Dn(0), Fld(1, obj::y));           // 01CD5A move.w d0,10(a1)
  TR_RTS();                                   // 01CD5E rts
}

VXM_ROUTINE(0x01CD60, act_dockpart_launch) {
  op_move_w(Imm(FLIGHT_EVENTS_FLAGS), Fld(1, obj::events));        // 01CD60 move.w #$0051,38(a1)
  op_move_l(Imm(rom::DOCKPART_ANIM_FLIGHT), Fld(1, obj::anim_script)); // 01CD66 move.l #$0001CE44,34(a1)
  op_moveq(0, 0);                                                  // 01CD6E moveq #0,d0
  op_move_w(Dn(0), Fld(1, obj::anim_timer));                       // 01CD70 move.w d0,30(a1)
  op_move_w(Dn(0), Fld(1, obj::anim_delay));                       // 01CD74 move.w d0,32(a1)
  op_move_w(Dn(0), Fld(1, dockpart::hit_sum));                     // 01CD78 move.w d0,82(a1)
  op_addq_w(1, Fld(1, obj::state));                                // 01CD7C addq.w #1,2(a1)
  TR_TAIL(at::act_dockpart_bounce, 0);                             // runs on into $01CD80
}

VXM_ROUTINE(0x01CD80, act_dockpart_bounce) {
  rally_parts::bounce_x(1);  // 01CD80-01CDA0 (bpl.s at 01CD84 to 01CD92)
}

VXM_ROUTINE(0x01CDA2, act_dockpart_recall) {
  op_move_w(Imm(SND_RECALL), Dn(7));                             // 01CDA2 move.w #$0217,d7
  TR_JSR_L(0x01CDA6, at::snd_request);                           // 01CDA6 jsr snd_request
  op_bclr(Imm(FLAG_ATTACKABLE), Fld(1, obj::flags));             // 01CDAC bclr #6,39(a1)
  op_move_l(Imm(rom::DOCKPART_ANIM_HOME), Fld(1, obj::anim_script)); // 01CDB2 move.l #$0001CE40,34(a1)
  op_clr_w(Fld(1, obj::anim_timer));                             // 01CDBA clr.w 30(a1)
  op_clr_w(Fld(1, obj::anim_delay));                             // 01CDBE clr.w 32(a1)
  op_move_w(Imm(HOME_FRAMES), Fld(1, obj::timer));               // 01CDC2 move.w #32,80(a1)
  op_addq_w(1, Fld(1, obj::state));                              // 01CDC8 addq.w #1,2(a1)
  TR_TAIL(at::act_dockpart_return, 0);                           // runs on into $01CDCC
}

VXM_ROUTINE(0x01CDCC, act_dockpart_return) {
  op_move_w(AbsW(DOCK_X), Dn(0));                      // 01CDCC move.w ($FFC306).w,d0
  op_subi_w(DOCK_OFFSET, Dn(0));                       // 01CDD0 subi.w #32,d0
  glide_velocity(1, obj::x, obj::x_vel, obj::timer);   // 01CDD4-01CDE6 x_vel toward the dock
  op_move_w(AbsW(DOCK_Y), Dn(0));                      // 01CDEA move.w ($FFC30A).w,d0
  glide_velocity(1, obj::y, obj::y_vel, obj::timer);   // 01CDEE-01CE00 y_vel toward the dock
  op_subq_w(1, Fld(1, obj::timer));                    // 01CE04 subq.w #1,80(a1)
  if (br(CC_GT)) TR_RTS();                             // 01CE08 bgt.s $01CE26 / 01CE26 rts
  op_move_w(Imm(1), AbsW(ram::dockpart_home_flag));    // 01CE0A move.w #1,($FFC27C).w
  op_clr_l(Fld(1, obj::x_vel));                        // 01CE10 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                        // 01CE14 clr.l 18(a1)
  op_clr_w(Fld(1, obj::timer));                        // 01CE18 clr.w 80(a1)
  op_clr_w(Fld(1, obj::substate));                     // 01CE1C clr.w 4(a1)
  op_move_w(Imm(STATE_DOCKED), Fld(1, obj::state));    // 01CE20 move.w #1,2(a1)
  TR_RTS();                                            // 01CE26 rts
}

VXM_ROUTINE(0x01CE3E, act_dockpart_nop) {
  TR_RTS();  // 01CE3E rts
}
