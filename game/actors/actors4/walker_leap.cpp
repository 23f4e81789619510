// The walker lead's leap, drop and landing, the stride it then takes in a
// fixed phase-step mode, and the pause before it walks again. While it drops
// the lead arms its companion, whose hit points decide the walker's defeat.
#include "game/actors/actors4/walker_group.h"

namespace {

using namespace walker_group;

constexpr uint16_t LEAP_MODE = 3;
constexpr uint16_t STRIDE_MODE = 2;
constexpr uint32_t LEAP_SPEED = 0xFFF50000;  // -11.0 pixels per frame
constexpr uint32_t GRAVITY = 0x8000;         // 0.5 pixel per frame each frame
constexpr uint32_t TIP_CLEARANCE = 0x40000;  // ground looked for 4 pixels below the tip
constexpr uint16_t PAUSE_FRAMES = 16;
constexpr uint8_t NOT_NEAR = static_cast<uint8_t>(~STEER_NEAR);
constexpr uint16_t WALK_STATE = 9;

// The companion: armed once the lead shows in front, within 208 lines.
constexpr uint16_t ARM_BELOW_Y = 208;
constexpr uint8_t ARMED_FLAGS = 0xD0;        // hurts the player, attackable, flashes
constexpr uint16_t BASE_HIT_POINTS = 32;
constexpr uint16_t BOX_W = 24;
constexpr uint16_t BOX_H = 80;
constexpr uint16_t CONTACT_DAMAGE = 16;

}  // namespace

VXM_ROUTINE(0x02353C, actor_walker_leap) {
  op_move_w(Imm(LEAP_MODE), Fld(1, obj::walk_mode));            // 02353C move.w #3,94(a1)
  TR_BSR_W(0x023542, at::actor_walker_step_steered);            // 023542 bsr.w actor_walker_step_steered
  op_moveq(0, 5);                                               // 023546 moveq #0,d5
  op_move_l(Imm(LEAP_SPEED), Fld(1, obj::y_vel));               // 023548 move.l #$FFF50000,18(a1)
  TR_BSR_W(0x023550, at::actor_walker_group_fall);              // 023550 bsr.w actor_walker_group_fall
  op_addq_w(1, Fld(1, obj::state));                             // 023554 addq.w #1,2(a1)
  TR_RTS();                                                     // 023558 rts
}

VXM_ROUTINE(0x02355A, actor_walker_drop_entry) {
  TR_JMP_L(at::actor_walker_drop);                              // 02355A jmp actor_walker_drop
}

// One stride in mode 2, until the support has passed to the other tip.
VXM_ROUTINE(0x023560, actor_walker_stride_wait) {
  op_move_w(Imm(STRIDE_MODE), Fld(1, obj::walk_mode));          // 023560 move.w #2,94(a1)
  TR_BSR_W(0x023566, at::actor_walker_step_steered);            // 023566 bsr.w actor_walker_step_steered
  op_lea(Disp(1, TIP_B), 2);                                    // 02356A lea 896(a1),a2
  op_move_w(Fld(2, obj::support_mark), Dn(0));                  // 02356E move.w 102(a2),d0
  op_cmp_w(Fld(2, obj::support_tip), Dn(0));                    // 023572 cmp.w 80(a2),d0
  if (br(CC_EQ)) TR_RTS();                                      // 023576 beq.s $023582 / 023582 rts
  op_move_w(Imm(PAUSE_FRAMES), Fld(1, obj::substate));          // 023578 move.w #16,4(a1)
  op_addq_w(1, Fld(1, obj::state));                             // 02357E addq.w #1,2(a1)
  TR_RTS();                                                     // 023582 rts
}

VXM_ROUTINE(0x023584, actor_walker_pause_then_walk) {
  op_subq_w(1, Fld(1, obj::substate));                          // 023584 subq.w #1,4(a1)
  if (br(CC_NE)) TR_RTS();                                      // 023588 bne.s $023596 / 023596 rts
  op_andi_b(NOT_NEAR, Fld(1, obj::steer_bits));                 // 02358A andi.b #$EF,92(a1)
  op_move_w(Imm(WALK_STATE), Fld(1, obj::state));               // 023590 move.w #9,2(a1)
  TR_RTS();                                                     // 023596 rts
}

// Gravity, then the ground under the supporting tip where it will be after
// this frame's move; on ground the group stops and is set down by the
// footing step.
VXM_ROUTINE(0x0237B8, actor_walker_drop) {
  TR_JSR_L(0x0237B8, at::actor_walker_arm_companion);           // 0237B8 jsr actor_walker_arm_companion
  op_lea(Disp(1, TIP_B), 2);                                    // 0237BE lea 896(a1),a2
  op_move_w(Fld(2, obj::support_tip), Fld(2, obj::support_mark));  // 0237C2 move.w 80(a2),102(a2)
  if (!br(CC_EQ)) op_lea(Disp(1, TIP_A), 2);                    // 0237C8 beq.s $0237CE / 0237CA lea 256(a1),a2
  op_movea_l(Fld(2, obj::x), 4);                                // 0237CE movea.l 6(a2),a4
  op_movea_l(Fld(2, obj::y), 5);                                // 0237D2 movea.l 10(a2),a5
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                       // 0237D6 addi.l #$8000,18(a1)
  op_adda_l(Fld(1, obj::y_vel), 5);                             // 0237DE adda.l 18(a1),a5
  op_adda_l(Imm(TIP_CLEARANCE), 5);                             // 0237E2 adda.l #$40000,a5
  TR_JSR_L(0x0237E8, at::terrain_probe_at);                     // 0237E8 jsr terrain_probe_at
  TR_JSR_L(0x0237EE, at::terrain_slope_by_kind);                // 0237EE jsr terrain_slope_by_kind
  op_moveq(0, 5);                                               // 0237F4 moveq #0,d5
  op_btst(Imm(16), Dn(2));                                      // 0237F6 btst #16,d2
  if (br(CC_EQ)) TR_TAIL(at::actor_walker_group_fall, 0);       // 0237FA beq.s actor_walker_group_fall
  op_addq_w(1, Fld(1, obj::state));                             // 0237FC addq.w #1,2(a1)
  op_clr_l(Fld(1, obj::y_vel));                                 // 023800 clr.l 18(a1)
  TR_JSR_L(0x023804, at::actor_walker_group_fall);              // 023804 jsr actor_walker_group_fall
  TR_JMP_L(at::actor_walker_footing);                           // 02380A jmp actor_walker_footing
}

VXM_ROUTINE(0x023ACC, actor_walker_arm_companion) {
  op_tst_b(Fld(1, obj::priority));                              // 023ACC tst.b 24(a1)
  if (!br(CC_NE)) {                                             // 023AD0 bne.s $023AE2
    op_cmpi_w(ARM_BELOW_Y, Fld(1, obj::screen_y));              // 023AD2 cmpi.w #208,44(a1)
    if (!br(CC_LT)) TR_RTS();                                   // 023AD8 blt.s $023ADC / 023ADA rts
    op_move_b(Imm(0xFF), Fld(1, obj::priority));                // 023ADC move.b #$FF,24(a1)
  }
  op_lea(AbsW(ram::walker_companion_b), 2);                     // 023AE2 lea ($FFD980).w,a2
  op_cmpi_w(LEAD_TYPE_COMPANION_A, Ind(1));                     // 023AE6 cmpi.w #47,(a1)
  if (!br(CC_NE)) op_lea(AbsW(ram::walker_companion_a), 2);     // 023AEA bne.s $023AF0 / 023AEC lea ($FFD900).w,a2
  op_ori_b(ARMED_FLAGS, Fld(2, obj::flags));                    // 023AF0 ori.b #$D0,39(a2)
  op_move_w(Imm(BASE_HIT_POINTS), AbsW(ram::scaled_hit_points));  // 023AF6 move.w #32,($FFB178).w
  TR_JSR_L(0x023AFC, at::util_scale_hit_points);                // 023AFC jsr util_scale_hit_points
  op_move_w(AbsW(ram::scaled_hit_points), Fld(2, obj::hp));     // 023B02 move.w ($FFB178).w,64(a2)
  op_clr_w(Fld(2, obj::damage));                                // 023B08 clr.w 62(a2)
  op_move_w(Imm(BOX_W), Fld(2, obj::box_w));                    // 023B0C move.w #24,54(a2)
  op_move_w(Imm(BOX_H), Fld(2, obj::box_h));                    // 023B12 move.w #80,56(a2)
  op_move_w(Imm(CONTACT_DAMAGE), Fld(2, obj::contact_damage));  // 023B18 move.w #16,68(a2)
  TR_RTS();                                                     // 023B1E rts
}
