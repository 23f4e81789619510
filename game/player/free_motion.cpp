// The fast pad-driven velocity steps and decays: eight-way steering with a
// quick response for the flight states and for actors that steer their own
// slot (A1 = any slot). A step that would pass 4.0 is refused, not clamped.
#include "game/common/game_common.h"

namespace {
constexpr uint32_t STEP = 0x0000C000;   // 0.75
constexpr uint32_t LIMIT = 0x00040000;  // 4.0
constexpr uint32_t DECAY = 0x00006000;  // 0.375
}  // namespace

VXM_ROUTINE(0x00DC3E, player_accel_x_from_pad_fast) {
  op_move_l(Imm(STEP), Dn(1));                   // 00DC3E move.l #$C000,d1
  op_move_b(AbsW(ram::pad_held), Dn(0));         // 00DC44 move.b ($FFB070).w,d0
  op_andi_b(0x0C, Dn(0));                        // 00DC48 andi.b #$C,d0
  if (br(CC_EQ)) TR_RTS();                       // 00DC4C beq.s $00DC7C
  op_btst(Imm(3), Dn(0));                    // 00DC4E btst #3,d0
  if (br(CC_EQ)) {                               // 00DC52 beq.s $00DC68: only the other side held
    op_move_l(Fld(1, obj::x_vel), Dn(0));        // 00DC68 move.l $E(a1),d0
    op_sub_l(Dn(1), Dn(0));                      // 00DC6C sub.l d1,d0
    op_cmpi_l(static_cast<uint32_t>(-static_cast<int32_t>(LIMIT)), Dn(0));  // 00DC6E cmpi.l #$FFFC0000,d0
    if (br(CC_LT)) TR_RTS();                     // 00DC74 blt.s $00DC7C
    op_move_l(Dn(0), Fld(1, obj::x_vel));        // 00DC76 move.l d0,$E(a1)
    TR_RTS();                                    // 00DC7A rts
  }
  op_move_l(Fld(1, obj::x_vel), Dn(0));          // 00DC54 move.l $E(a1),d0
  op_add_l(Dn(1), Dn(0));                        // 00DC58 add.l d1,d0
  op_cmpi_l(LIMIT, Dn(0));                       // 00DC5A cmpi.l #$40000,d0
  if (br(CC_GT)) TR_RTS();                       // 00DC60 bgt.s $00DC7C
  op_move_l(Dn(0), Fld(1, obj::x_vel));          // 00DC62 move.l d0,$E(a1)
  TR_RTS();                                      // 00DC66 rts
}

VXM_ROUTINE(0x00DC7E, player_accel_y_from_pad_fast) {
  op_move_l(Imm(STEP), Dn(1));                   // 00DC7E move.l #$C000,d1
  op_move_b(AbsW(ram::pad_held), Dn(0));         // 00DC84 move.b ($FFB070).w,d0
  op_andi_b(0x03, Dn(0));                        // 00DC88 andi.b #3,d0
  if (br(CC_EQ)) TR_RTS();                       // 00DC8C beq.s $00DCBC
  op_btst(Imm(1), Dn(0));                    // 00DC8E btst #1,d0
  if (br(CC_EQ)) {                               // 00DC92 beq.s $00DCA8: only the other side held
    op_move_l(Fld(1, obj::y_vel), Dn(0));        // 00DCA8 move.l $12(a1),d0
    op_sub_l(Dn(1), Dn(0));                      // 00DCAC sub.l d1,d0
    op_cmpi_l(static_cast<uint32_t>(-static_cast<int32_t>(LIMIT)), Dn(0));  // 00DCAE cmpi.l #$FFFC0000,d0
    if (br(CC_LT)) TR_RTS();                     // 00DCB4 blt.s $00DCBC
    op_move_l(Dn(0), Fld(1, obj::y_vel));        // 00DCB6 move.l d0,$12(a1)
    TR_RTS();                                    // 00DCBA rts
  }
  op_move_l(Fld(1, obj::y_vel), Dn(0));          // 00DC94 move.l $12(a1),d0
  op_add_l(Dn(1), Dn(0));                        // 00DC98 add.l d1,d0
  op_cmpi_l(LIMIT, Dn(0));                       // 00DC9A cmpi.l #$40000,d0
  if (br(CC_GT)) TR_RTS();                       // 00DCA0 bgt.s $00DCBC
  op_move_l(Dn(0), Fld(1, obj::y_vel));          // 00DCA2 move.l d0,$12(a1)
  TR_RTS();                                      // 00DCA6 rts
}

VXM_ROUTINE(0x00DCBE, player_decay_x_vel_fast) {
  op_move_l(Fld(1, obj::x_vel), Dn(0));          // 00DCBE move.l $E(a1),d0
  if (!br(CC_PL)) {                              // 00DCC2 bpl.s $00DCD4
    op_addi_l(DECAY, Dn(0));                     // 00DCC4 addi.l #$6000,d0
    if (!br(CC_MI)) op_moveq(0, 0);              // 00DCCA bmi.s $00DCCE / 00DCCC moveq #0,d0
    op_move_l(Dn(0), Fld(1, obj::x_vel));        // 00DCCE move.l d0,$E(a1)
    TR_RTS();                                    // 00DCD2 rts
  }
  op_subi_l(DECAY, Dn(0));                       // 00DCD4 subi.l #$6000,d0
  if (!br(CC_PL)) op_moveq(0, 0);                // 00DCDA bpl.s $00DCDE / 00DCDC moveq #0,d0
  op_move_l(Dn(0), Fld(1, obj::x_vel));          // 00DCDE move.l d0,$E(a1)
  TR_RTS();                                      // 00DCE2 rts
}

VXM_ROUTINE(0x00DCE4, player_decay_y_vel_fast) {
  op_move_l(Fld(1, obj::y_vel), Dn(0));          // 00DCE4 move.l $12(a1),d0
  if (!br(CC_PL)) {                              // 00DCE8 bpl.s $00DCFA
    op_addi_l(DECAY, Dn(0));                     // 00DCEA addi.l #$6000,d0
    if (!br(CC_MI)) op_moveq(0, 0);              // 00DCF0 bmi.s $00DCF4 / 00DCF2 moveq #0,d0
    op_move_l(Dn(0), Fld(1, obj::y_vel));        // 00DCF4 move.l d0,$12(a1)
    TR_RTS();                                    // 00DCF8 rts
  }
  op_subi_l(DECAY, Dn(0));                       // 00DCFA subi.l #$6000,d0
  if (!br(CC_PL)) op_moveq(0, 0);                // 00DD00 bpl.s $00DD04 / 00DD02 moveq #0,d0
  op_move_l(Dn(0), Fld(1, obj::y_vel));          // 00DD04 move.l d0,$12(a1)
  TR_RTS();                                      // 00DD08 rts
}
