// Small thrown objects that fall under gravity and bounce on the ground: the
// bouncer, which also bounces between the screen's edges until its life runs
// out or one hit destroys it, and the hopper, which loses half its vertical
// speed at every bounce.
#include "game/actors/state_dispatch.h"

namespace {

constexpr uint16_t BOUNCER_LIFE = 128;
constexpr uint16_t BOUNCER_FALL = 28;
constexpr uint16_t KNOCKED_STATE = 2;
constexpr uint8_t HURTS_ATTACKABLE = 0x50;
constexpr uint16_t BOUNCER_BOX = 5;
constexpr uint32_t RISE = 0xFFFE0000;  // -2.0
constexpr uint32_t BOUNCER_ENTRY_0 = 0x024740;

constexpr uint16_t HOPPER_COUNT = 48;
constexpr uint32_t HOPPER_X_VEL = 0x10000;     // 1.0
constexpr uint32_t HOPPER_Y_VEL = 0xFFFD0000;  // -3.0, up
constexpr uint32_t HOPPER_ENTRY_0 = 0x0248C4;
constexpr uint32_t HOPPER_ENTRY_1 = 0x0248DE;
constexpr uint16_t HOPPER_LAST_STATE = 2;

void bouncer_set_up() {
  op_move_w(Imm(BOUNCER_LIFE), Fld(1, obj::substate));                // 024740 move.w #128,4(a1)
  op_move_w(AbsW(ram::frame_counter), Dn(0));                         // 024746 move.w ($FFB000).w,d0
  op_andi_w(1, Dn(0));                                                // 02474A andi.w #1,d0
  op_lsl_w(3, 0);                                                     // 02474E lsl.w #3,d0
  op_move_l(PcTable(rom::bouncer_velocity_table, 0), Fld(1, obj::x_vel));      // 024750 move.l $024794(pc,d0.w),14(a1)
  op_move_l(PcTable(rom::bouncer_velocity_table + 4, 0), Fld(1, obj::y_vel));  // 024756 move.l $024798(pc,d0.w),18(a1)
  op_ori_b(HURTS_ATTACKABLE, Fld(1, obj::flags));                     // 02475C ori.b #$50,39(a1)
  op_clr_w(Fld(1, obj::hp));                                          // 024762 clr.w 64(a1)
  op_move_w(Imm(BOUNCER_BOX), Fld(1, obj::box_w));                    // 024766 move.w #5,54(a1)
  op_move_w(Imm(BOUNCER_BOX), Fld(1, obj::box_h));                    // 02476C move.w #5,56(a1)
  TR_BRA(at::actor_enter_moving);                                     // 024772 bra.s actor_enter_moving
}

void hopper_set_up() {
  op_move_w(Imm(HOPPER_COUNT), Fld(1, obj::substate));                // 0248C4 move.w #48,4(a1)
  op_move_l(Imm(HOPPER_X_VEL), Fld(1, obj::x_vel));                   // 0248CA move.l #$10000,14(a1)
  op_move_l(Imm(HOPPER_Y_VEL), Fld(1, obj::y_vel));                   // 0248D2 move.l #$FFFD0000,18(a1)
  TR_BRA(at::actor_enter_moving);                                     // 0248DA bra.w actor_enter_moving
}

// A bounce on the terrain halves the whole pixels of the vertical speed (as
// an unsigned word) and turns it; the bounce that leaves none ends the state.
void hopper_bounce() {
  TR_BSR_W(0x0248DE, at::actor_fall_step);                            // 0248DE bsr.w actor_fall_step
  op_tst_b(Dn(2));                                                    // 0248E2 tst.b d2
  if (br(CC_EQ)) TR_RTS();                                            // 0248E4 beq.s $0248F4
  op_lsr_m(Fld(1, obj::y_vel));                                       // 0248E6 lsr.w 18(a1)
  if (!br(CC_NE)) op_addq_w(1, Fld(1, obj::state));                   // 0248EA bne.s $0248F0 / 0248EC addq.w #1,2(a1)
  op_neg_l(Fld(1, obj::y_vel));                                       // 0248F0 neg.l 18(a1)
  TR_RTS();                                                           // 0248F4 rts
}

}  // namespace

VXM_ROUTINE(0x024714, actor_bouncer_handler) {
  op_tst_w(Fld(1, obj::hp));                                          // 024714 tst.w 64(a1)
  if (br(CC_MI)) {                                                    // 024718 bpl.s $024728
    op_move_w(Imm(KNOCKED_STATE), Fld(1, obj::state));                // 02471A move.w #2,2(a1)
    op_clr_w(Fld(1, obj::hp));                                        // 024720 clr.w 64(a1)
    TR_BRA(at::actor_bouncer_knocked);                                // 024724 bra.w actor_bouncer_knocked
  }
  op_move_w(Fld(1, obj::state), Dn(0));                               // 024728 move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                             // 02472C add.w d0,d0
  switch (table_jump(rom::BOUNCER_STATE_TABLE, {BOUNCER_ENTRY_0})) {  // 02472E move.w $024736(pc,d0.w),d0 / 024732 jmp $024736(pc,d0.w)
    case BOUNCER_ENTRY_0: return bouncer_set_up();
    default: return;
  }
}

VXM_ROUTINE(0x0247A4, actor_bouncer_bounce) {
  TR_BSR_W(0x0247A4, at::actor_fall_step);                            // 0247A4 bsr.w actor_fall_step
  TR_TAIL(at::actor_bounce_in_view, 0);                               // falls into actor_bounce_in_view
}

VXM_ROUTINE(0x024864, actor_bouncer_knocked) {
  op_neg_l(Fld(1, obj::x_vel));                                       // 024864 neg.l 14(a1)
  TR_TAIL(at::actor_bouncer_expire, 0);                               // falls into actor_bouncer_expire
}

VXM_ROUTINE(0x024868, actor_bouncer_expire) {
  op_andi_b(static_cast<uint8_t>(~HURTS_ATTACKABLE), Fld(1, obj::flags));  // 024868 andi.b #$AF,39(a1)
  op_clr_w(Fld(1, obj::anim_timer));                                  // 02486E clr.w 30(a1)
  op_move_l(Imm(rom::BURST_ANIMATION), Fld(1, obj::anim_script));     // 024872 move.l #$023130,34(a1)
  op_move_w(Imm(BOUNCER_FALL), Fld(1, obj::substate));                // 02487A move.w #28,4(a1)
  op_move_l(Imm(RISE), Fld(1, obj::y_vel));                           // 024880 move.l #$FFFE0000,18(a1)
  op_addq_w(1, Fld(1, obj::state));                                   // 024888 addq.w #1,2(a1)
  TR_RTS();                                                           // 02488C rts
}

VXM_ROUTINE(0x024894, actor_bouncer_fall) {
  TR_BRA(at::actor_fall_step);                                        // 024894 bra.w actor_fall_step
}

VXM_ROUTINE(0x024898, actor_bouncer_delete) {
  TR_JMP_L(at::obj_clear_slot_a1);                                    // 024898 jmp obj_clear_slot_a1
}

// The hopper's table has three entries; a state past them (the countdown and
// the last halving advancing it together) runs the last entry again rather
// than jumping through the code that follows the table.
VXM_ROUTINE(0x02489E, actor_hopper_handler) {
  op_move_b(Imm(1), Fld(1, obj::hidden));                             // 02489E move.b #1,28(a1)
  op_btst(Imm(0), AbsW(ram::frame_counter_low));                      // 0248A4 btst #0,($FFB001).w
  if (!br(CC_NE)) op_clr_b(Fld(1, obj::hidden));                      // 0248AA bne.s $0248B0 / 0248AC clr.b 28(a1)
  op_move_w(Fld(1, obj::state), Dn(0));                               // 0248B0 move.w 2(a1),d0
  if ((tr_d(0) & 0xFFFF) > HOPPER_LAST_STATE) tr_set_w(tr_d(0), HOPPER_LAST_STATE);  // kept inside the table
  op_add_w(Dn(0), Dn(0));                                             // 0248B4 add.w d0,d0
  switch (table_jump(rom::HOPPER_STATE_TABLE, {HOPPER_ENTRY_0, HOPPER_ENTRY_1})) {  // 0248B6 move.w $0248BE(pc,d0.w),d0 / 0248BA jmp $0248BE(pc,d0.w)
    case HOPPER_ENTRY_0: return hopper_set_up();
    case HOPPER_ENTRY_1: return hopper_bounce();
    default: return;
  }
}
