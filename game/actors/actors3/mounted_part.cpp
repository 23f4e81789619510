// The mounted part rides on the rally's counterpart slot at the offset its
// creator left in its velocity fields. Released from outside, it drifts off
// to the right, slows and turns back left while rising, shedding one debris
// object a frame, and frees its slot after 64 frames.
#include "game/common/game_common.h"

namespace {

constexpr uint32_t MOUNT_X = ram::counterpart_slot + obj::x.offset;
constexpr uint32_t MOUNT_Y = ram::counterpart_slot + obj::y.offset;
constexpr uint16_t STATE_MOUNTED = 1;
constexpr uint16_t STATE_DRIFT = 3;
constexpr uint16_t DRIFT_EVENTS_FLAGS = 0x0001;  // flags: moved by its velocity
constexpr uint32_t DRIFT_X_VEL = 0x00040000;     // 4.0 right
constexpr uint32_t DRIFT_Y_VEL = 0xFFFF8000;     // 0.5 up
constexpr uint32_t DRIFT_DRAG = 0x3000;
constexpr uint16_t DRIFT_FRAMES = 64;
constexpr uint32_t DEBRIS_X_VEL = 0xFFFD0000;    // 3.0 left
constexpr uint16_t DEBRIS_SPREAD = 15;

}  // namespace

VXM_ROUTINE(0x01CA90, act_mountpart) {
  op_move_w(Fld(1, obj::state), Dn(0));                  // 01CA90 move.w 2(a1),d0
  bool setup = br(CC_EQ);                                // 01CA94 beq.s $01CAA0
  bool mounted = false, release = false;
  if (!setup) {
    op_subq_w(1, Dn(0));                                 // 01CA96 subq.w #1,d0
    mounted = br(CC_EQ);                                 // 01CA98 beq.s $01CAAA
    if (!mounted) {
      op_subq_w(1, Dn(0));                               // 01CA9A subq.w #1,d0
      release = br(CC_EQ);                               // 01CA9C beq.s $01CAC4
      if (!release) bra();                               // 01CA9E bra.s $01CAE6
    }
  }
  if (setup) {
    op_clr_w(Fld(1, obj::events));                       // 01CAA0 clr.w 38(a1)
    op_move_w(Imm(STATE_MOUNTED), Fld(1, obj::state));   // 01CAA4 move.w #1,2(a1)
    mounted = true;
  }
  if (mounted) {
    op_move_l(AbsW(MOUNT_X), Dn(0));                     // 01CAAA move.l ($FFC686).w,d0
    op_sub_l(Fld(1, obj::x_vel), Dn(0));                 // 01CAAE sub.l 14(a1),d0
    op_move_l(Dn(0), Fld(1, obj::x));                    // 01CAB2 move.l d0,6(a1)
    op_move_l(AbsW(MOUNT_Y), Dn(0));                     // 01CAB6 move.l ($FFC68A).w,d0
    op_add_l(Fld(1, obj::y_vel), Dn(0));                 // 01CABA add.l 18(a1),d0
    op_move_l(Dn(0), Fld(1, obj::y));                    // 01CABE move.l d0,10(a1)
    TR_RTS();                                            // 01CAC2 rts
  }
  if (release) {
    op_move_w(Imm(DRIFT_EVENTS_FLAGS), Fld(1, obj::events));  // 01CAC4 move.w #$0001,38(a1)
    op_move_l(Imm(DRIFT_X_VEL), Fld(1, obj::x_vel));          // 01CACA move.l #$00040000,14(a1)
    op_move_l(Imm(DRIFT_Y_VEL), Fld(1, obj::y_vel));          // 01CAD2 move.l #$FFFF8000,18(a1)
    op_move_w(Imm(DRIFT_FRAMES), Fld(1, obj::timer));         // 01CADA move.w #64,80(a1)
    op_move_w(Imm(STATE_DRIFT), Fld(1, obj::state));          // 01CAE0 move.w #3,2(a1)
  }
  op_subq_w(1, Fld(1, obj::timer));                      // 01CAE6 subq.w #1,80(a1)
  if (!br(CC_PL)) TR_JMP_L(at::obj_clear_slot_a1);       // 01CAEA bpl.s $01CAF2 / 01CAEC jmp obj_clear_slot_a1
  op_subi_l(DRIFT_DRAG, Fld(1, obj::x_vel));             // 01CAF2 subi.l #$00003000,14(a1)
  op_moveq(0, 0);                                        // 01CAFA moveq #0,d0
  op_move_l(Imm(DEBRIS_X_VEL), Dn(4));                   // 01CAFC move.l #$FFFD0000,d4
  op_moveq(0, 5);                                        // 01CB02 moveq #0,d5
  op_moveq(DEBRIS_SPREAD, 6);                            // 01CB04 moveq #15,d6
  op_moveq(DEBRIS_SPREAD, 7);                            // 01CB06 moveq #15,d7
  TR_JSR_L(0x01CB08, at::obj_spawn_debris312_at_origin); // 01CB08 jsr obj_spawn_debris312_at_origin
  TR_RTS();                                              // 01CB0E rts
}
