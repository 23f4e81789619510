// The strider's two legs (types 33 and 34, one handler): placed under the
// body, dropped onto the terrain, then walking. The leg in front leads at the
// strider's speed along the ground; the other keeps 64 pixels to the
// leader's right and carries the body to the legs' midpoint each frame.
#include "game/actors/actors4/strider_group.h"
#include "game/actors/state_dispatch.h"

namespace {

using namespace strider;

constexpr uint16_t LEG_DX = 24;            // the type-33 leg starts 24 left of the body,
constexpr uint16_t LEG_SPAN = 32;          // the type-34 leg 32 to its right,
constexpr uint16_t LEG_DY = 32;            // both 32 below it
constexpr int16_t FOREGROUND_SPEED = 5;
constexpr int16_t BACKGROUND_SPEED = 9;
constexpr uint16_t SLOW_BELOW_X = 160;
constexpr uint16_t FOLLOW_DX = 64;
constexpr uint16_t BODY_DX = 8;
constexpr uint16_t BODY_DY = 16;
// The settle loop waits on the terrain below; a leg that never finds any
// stops looking after this many probes and tries again next frame.
constexpr int SETTLE_PROBES = 4096;

}  // namespace

VXM_ROUTINE(0x022E5E, actor_strider_leg_main) {
  const uint32_t target = state_table_target(rom::STRIDER_LEG_STATE_TABLE);  // 022E5E move.w 2(a1),d0 / add.w d0,d0 / move.w $022E6C(pc,d0.w),d0
  TR_JMP_COMPUTED(target & 0xFFFFFF, tr_cyc_jmp(EA_PCD8X));                  // 022E68 jmp $022E6C(pc,d0.w)
}

// The type-33 leg places both legs; the other one only gets its velocity
// and flags. The type-34 slot is looked up, and no write goes through a
// search that found none.
VXM_ROUTINE(0x022E7C, actor_strider_leg_init) {
  op_cmpi_w(TYPE_LEG_A, Ind(1));                                  // 022E7C cmpi.w #33,(a1)
  if (br(CC_EQ)) {                                                // 022E80 bne.s $022EB8
    op_move_w(AbsW(MASTER + obj::x), Dn(1));                      // 022E82 move.w ($FFC506).w,d1
    op_subi_w(LEG_DX, Dn(1));                                     // 022E86 subi.w #24,d1
    op_move_w(AbsW(MASTER + obj::y), Dn(2));                      // 022E8A move.w ($FFC50A).w,d2
    op_addi_w(LEG_DY, Dn(2));                                     // 022E8E addi.w #32,d2
    op_move_w(Dn(1), Fld(1, obj::x));                             // 022E92 move.w d1,6(a1)
    op_move_w(Dn(2), Fld(1, obj::y));                             // 022E96 move.w d2,10(a1)
    op_move_w(Imm(TYPE_LEG_B), Dn(0));                            // 022E9A move.w #34,d0
    TR_JSR_L(0x022E9E, at::actor_find_type);                      // 022E9E jsr actor_find_type
    op_move_w(An(3), Dn(0));                                      // 022EA4 move.w a3,d0
    op_cmpi_w(slot::TABLE_END & 0xFFFF, Dn(0));                   // 022EA6 cmpi.w #$E000,d0
    if (!br(CC_EQ)) {                                             // 022EAA beq.s $022EB8
      op_addi_w(LEG_SPAN, Dn(1));                                 // 022EAC addi.w #32,d1
      op_move_w(Dn(1), Fld(3, obj::x));                           // 022EB0 move.w d1,6(a3)
      op_move_w(Dn(2), Fld(3, obj::y));                           // 022EB4 move.w d2,10(a3)
    }
  }
  op_clr_l(Fld(1, obj::x_vel));                                   // 022EB8 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                   // 022EBC clr.l 18(a1)
  op_bclr(Imm(1), Fld(1, obj::flags));                            // 022EC0 bclr #1,39(a1)
  op_bset(Imm(0), Fld(1, obj::flags));                            // 022EC6 bset #0,39(a1)
  op_addq_w(1, Fld(1, obj::state));                               // 022ECC addq.w #1,2(a1)
  TR_RTS();                                                       // 022ED0 rts
}

// Drops the leg onto the terrain below it within the frame.
VXM_ROUTINE(0x022ED2, actor_strider_leg_settle) {
  for (int probes = 0;; ++probes) {
    if (probes == SETTLE_PROBES) TR_RTS();
    TR_JSR_L(0x022ED2, at::terrain_probe_below_object);  // 022ED2 jsr terrain_probe_below_object
    TR_JSR_L(0x022ED8, at::terrain_slope_object);        // 022ED8 jsr terrain_slope_object
    op_tst_b(Dn(2));                                     // 022EDE tst.b d2
    if (!br(CC_EQ)) break;                               // 022EE0 beq.s $022ED2
  }
  TR_TAIL(at::actor_strider_leg_advance, 0);             // falls into actor_strider_leg_advance
}

VXM_ROUTINE(0x022EE2, actor_strider_leg_advance) {
  op_addq_w(1, Fld(1, obj::state));  // 022EE2 addq.w #1,2(a1)
  TR_RTS();                          // 022EE6 rts
}

VXM_ROUTINE(0x022EE8, actor_strider_leg_start_anim) {
  op_move_l(Imm(rom::STRIDER_LEG_WALK_ANIMATION), Fld(1, obj::anim_script));  // 022EE8 move.l #$022EF6,34(a1)
  op_addq_w(1, Fld(1, obj::state));                                           // 022EF0 addq.w #1,2(a1)
  TR_RTS();                                                                   // 022EF4 rts
}

VXM_ROUTINE(0x022F04, actor_strider_leg_walk) {
  op_lea(AbsW(MASTER), 2);                                          // 022F04 lea ($FFC500).w,a2
  op_move_b(Fld(2, obj::priority), Fld(1, obj::priority));          // 022F08 move.b 24(a2),24(a1)
  // The leader's speed: the exit side's in the background and while the
  // master's substate is 0 near the left of the screen, else 5 by facing.
  bool exit_speed = true;
  op_tst_b(Fld(1, obj::priority));                                  // 022F0E tst.b 24(a1)
  if (!br(CC_EQ)) {                                                 // 022F12 beq.s $022F34
    exit_speed = false;
    op_move_w(Imm(static_cast<uint16_t>(-FOREGROUND_SPEED)), Dn(5));// 022F14 move.w #-5,d5
    op_tst_b(Fld(1, obj::facing));                                  // 022F18 tst.b 26(a1)
    if (!br(CC_EQ)) {                                               // 022F1C beq.s $022F48
      bool five = true;
      op_tst_w(Fld(2, obj::substate));                              // 022F1E tst.w 4(a2)
      if (!br(CC_NE)) {                                             // 022F22 bne.s $022F2E
        op_move_w(Fld(2, obj::screen_x), Dn(0));                    // 022F24 move.w 40(a2),d0
        op_cmpi_w(SLOW_BELOW_X, Dn(0));                             // 022F28 cmpi.w #160,d0
        if (br(CC_CS)) five = false, exit_speed = true;             // 022F2C bcs.s $022F34
      }
      if (five) {
        op_move_w(Imm(FOREGROUND_SPEED), Dn(5));                    // 022F2E move.w #5,d5
        bra();                                                      // 022F32 bra.s $022F48
      }
    }
  }
  if (exit_speed) {
    op_move_w(Imm(BACKGROUND_SPEED), Dn(5));                        // 022F34 move.w #9,d5
    op_move_b(AbsL(EXIT_SIDE), Dn(0));                              // 022F38 move.b ($FF2800).l,d0
    op_cmpi_b(EXIT_RIGHT, Dn(0));                                   // 022F3E cmpi.b #1,d0
    if (!br(CC_NE))                                                 // 022F42 bne.s $022F48
      op_move_w(Imm(static_cast<uint16_t>(-BACKGROUND_SPEED)), Dn(5));  // 022F44 move.w #-9,d5
  }
  op_moveq(0, 6);                                                   // 022F48 moveq #0,d6
  // The leg in front leads: type 33 facing left or type 34 facing right.
  bool leader;
  op_move_w(Ind(1), Dn(0));                                         // 022F4A move.w (a1),d0
  op_cmpi_w(TYPE_LEG_A, Dn(0));                                     // 022F4C cmpi.w #33,d0
  if (!br(CC_NE)) {                                                 // 022F50 bne.s $022F5A
    op_tst_b(Fld(1, obj::facing));                                  // 022F52 tst.b 26(a1)
    leader = br(CC_EQ);                                             // 022F56 beq.s $022F60
    if (!leader) bra();                                             // 022F58 bra.s $022F74
  } else {
    op_tst_b(Fld(1, obj::facing));                                  // 022F5A tst.b 26(a1)
    leader = !br(CC_EQ);                                            // 022F5E beq.s $022F74
  }
  if (leader) {
    op_move_w(Dn(5), Fld(1, obj::x_vel));                           // 022F60 move.w d5,14(a1)
    op_move_w(Dn(6), Fld(1, obj::y_vel));                           // 022F64 move.w d6,18(a1)
    TR_JSR_L(0x022F68, at::terrain_probe_below_object);             // 022F68 jsr terrain_probe_below_object
    TR_JMP_L(at::terrain_slope_object);                             // 022F6E jmp terrain_slope_object
  }
  TR_JSR_L(0x022F74, at::terrain_probe_below_object);               // 022F74 jsr terrain_probe_below_object
  TR_JSR_L(0x022F7A, at::terrain_slope_object);                     // 022F7A jsr terrain_slope_object
  op_lea(AbsL(LEG_A), 3);                                           // 022F80 lea ($FFC180).l,a3
  op_tst_b(Fld(1, obj::facing));                                    // 022F86 tst.b 26(a1)
  if (!br(CC_EQ)) op_lea(AbsL(LEG_B), 3);                           // 022F8A beq.s $022F92 / 022F8C lea ($FFC200).l,a3
  op_move_w(Fld(3, obj::x), Dn(0));                                 // 022F92 move.w 6(a3),d0
  op_addi_w(FOLLOW_DX, Dn(0));                                      // 022F96 addi.w #64,d0
  op_move_w(Dn(0), Fld(1, obj::x));                                 // 022F9A move.w d0,6(a1)
  // The body: above the legs' mean position one frame ahead.
  op_move_w(Fld(1, obj::x), Dn(3));                                 // 022F9E move.w 6(a1),d3
  op_add_w(Fld(1, obj::x_vel), Dn(3));                              // 022FA2 add.w 14(a1),d3
  op_add_w(Fld(3, obj::x), Dn(3));                                  // 022FA6 add.w 6(a3),d3
  op_add_w(Fld(3, obj::x_vel), Dn(3));                              // 022FAA add.w 14(a3),d3
  op_lsr_w(1, 3);                                                   // 022FAE lsr.w #1,d3
  op_tst_b(Fld(1, obj::facing));                                    // 022FB0 tst.b 26(a1)
  if (!br(CC_NE)) {                                                 // 022FB4 bne.s $022FBC
    op_subi_w(BODY_DX, Dn(3));                                      // 022FB6 subi.w #8,d3
    bra();                                                          // 022FBA bra.s $022FC0
  } else {
    op_addi_w(BODY_DX, Dn(3));                                      // 022FBC addi.w #8,d3
  }
  op_move_w(Fld(1, obj::y), Dn(4));                                 // 022FC0 move.w 10(a1),d4
  op_add_w(Fld(1, obj::y_vel), Dn(4));                              // 022FC4 add.w 18(a1),d4
  op_add_w(Fld(3, obj::y), Dn(4));                                  // 022FC8 add.w 10(a3),d4
  op_add_w(Fld(3, obj::y_vel), Dn(4));                              // 022FCC add.w 18(a3),d4
  op_lsr_w(1, 4);                                                   // 022FD0 lsr.w #1,d4
  op_subi_w(BODY_DY, Dn(4));                                        // 022FD2 subi.w #16,d4
  op_lea(AbsW(MASTER), 2);                                          // 022FD6 lea ($FFC500).w,a2
  op_move_w(Dn(3), Fld(2, obj::x));                                 // 022FDA move.w d3,6(a2)
  op_move_w(Dn(4), Fld(2, obj::y));                                 // 022FDE move.w d4,10(a2)
  op_clr_l(Fld(2, obj::x_vel));                                     // 022FE2 clr.l 14(a2)
  TR_RTS();                                                         // 022FE6 rts
}

VXM_ROUTINE(0x022FE8, actor_strider_leg_idle) {
  TR_RTS();  // 022FE8 rts
}
