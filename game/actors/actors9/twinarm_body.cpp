// The twin-arm entity's body handler: the hit-point test, the sprite
// balancing of the arm segments, and the state dispatch with the three state
// routines it holds itself: the set-up that builds the fourteen slots, the
// camera lock and the camera settle that confine the player to the screen.
#include "twinarm_common.h"

using namespace twin;

namespace {

constexpr uint32_t TABLE = rom::TWINARM_BODY_STATES;
constexpr uint32_t SET_UP = TABLE + 22;
constexpr uint32_t CAMERA_LOCK = TABLE + 376;
constexpr uint32_t CAMERA_SETTLE = TABLE + 422;
constexpr uint32_t PHASE_A_ENTRY = TABLE + 508;
constexpr uint16_t ROW_WINDOW = 48;      // rows counted from 16 above the bases
constexpr uint32_t CROWDED = 8;          // more segments than this in the window flicker
constexpr uint16_t SCREEN_WIDTH = 320;
constexpr uint32_t ARM1_START_GOAL = 0x00100000;  // 16.0
constexpr uint32_t ARM2_START_GOAL = 0x00700000;  // 112.0

// The alternate segments of each arm, hidden on alternate frames.
constexpr uint32_t hidden_of(int n) { return slot_field(n, obj::hidden); }

}  // namespace

VXM_ROUTINE(0x03247C, twinarm_body_update) {
  op_tst_w(Fld(1, obj::hp));                                            // 03247C tst.w 64(a1)
  if (!br(CC_PL)) TR_JMP_L(at::twinarm_destroyed);                      // 032480 bpl.s $032488 / 032482 jmp twinarm_destroyed
  TR_JSR_L(0x032488, at::obj_hit_sound_once);                           // 032488 jsr obj_hit_sound_once

  // Count the arm slots whose y lies in the rows of the bases.
  op_move_w(AbsW(f(BASE1, obj::y)), Dn(1));                             // 03248E move.w ($C58A).w,d1
  op_subi_w(16, Dn(1));                                                 // 032492 subi.w #16,d1
  op_lea(AbsW(TIP1), 2);                                                // 032496 lea ($C300).w,a2
  op_moveq(0, 2);                                                       // 03249A moveq #0,d2
  op_moveq(ARM_SLOTS - 1, 0);                                           // 03249C moveq #11,d0
  do {
    op_move_w(Fld(2, obj::y), Dn(3));                                   // 03249E move.w 10(a2),d3
    op_sub_w(Dn(1), Dn(3));                                             // 0324A2 sub.w d1,d3
    op_cmpi_w(ROW_WINDOW, Dn(3));                                       // 0324A4 cmpi.w #48,d3
    if (!br(CC_CC)) op_addq_w(1, Dn(2));                                // 0324A8 bcc.s $0324AC / 0324AA addq.w #1,d2
    op_lea(Disp(2, STEP), 2);                                           // 0324AC lea 128(a2),a2
  } while (op_dbf(0));                                                  // 0324B0 dbf d0,$03249E
  op_moveq(0, 0);                                                       // 0324B4 moveq #0,d0
  op_moveq(0, 1);                                                       // 0324B6 moveq #0,d1
  op_cmpi_l(CROWDED, Dn(2));                                            // 0324B8 cmpi.l #8,d2
  if (!br(CC_LS)) {                                                     // 0324BE bls.s $0324CE
    op_moveq(1, 1);                                                     // 0324C0 moveq #1,d1
    op_move_b(AbsW(ram::frame_counter_low), Dn(3));                     // 0324C2 move.b ($B001).w,d3
    op_andi_b(1, Dn(3));                                                // 0324C6 andi.b #1,d3
    if (!br(CC_EQ)) op_exg(0, 1);                                       // 0324CA beq.s $0324CE / 0324CC exg d0,d1
  }
  op_move_b(Dn(0), AbsW(hidden_of(TIP1_SLOT + 1)));                     // 0324CE move.b d0,($C39C).w
  op_move_b(Dn(0), AbsW(hidden_of(TIP1_SLOT + 3)));                     // 0324D2 move.b d0,($C49C).w
  op_move_b(Dn(0), AbsW(hidden_of(TIP1_SLOT + ARM2_SLOTS + 1)));        // 0324D6 move.b d0,($C69C).w
  op_move_b(Dn(0), AbsW(hidden_of(TIP1_SLOT + ARM2_SLOTS + 3)));        // 0324DA move.b d0,($C79C).w
  op_move_b(Dn(1), AbsW(hidden_of(TIP1_SLOT + 2)));                     // 0324DE move.b d1,($C41C).w
  op_move_b(Dn(1), AbsW(hidden_of(TOP1_SLOT)));                         // 0324E2 move.b d1,($C51C).w
  op_move_b(Dn(1), AbsW(hidden_of(TIP1_SLOT + ARM2_SLOTS + 2)));        // 0324E6 move.b d1,($C71C).w
  op_move_b(Dn(1), AbsW(hidden_of(TOP1_SLOT + ARM2_SLOTS)));            // 0324EA move.b d1,($C81C).w

  op_move_w(Fld(1, obj::state), Dn(0));                                 // 0324EE move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                               // 0324F2 add.w d0,d0
  const uint32_t target = table_jump(TABLE, {SET_UP, CAMERA_LOCK, CAMERA_SETTLE, PHASE_A_ENTRY});  // 0324F4-0324F8
  if (target == 0) return;

  if (target == SET_UP) {
    // Whatever slot the creating object had, the entity takes $FFC300-$FFC9FF.
    op_move_l(An(1), PreDec(7));                                        // 032512 move.l a1,-(a7)
    TR_JSR_L(0x032514, at::obj_delete);                                 // 032514 jsr obj_delete
    op_lea(AbsW(BODY), 1);                                              // 03251A lea ($C980).w,a1
    op_lea(PcRel(rom::twinarm_setup_table), 3);                         // 03251E lea $03261C(pc),a3
    op_move_w(PostInc(3), Dn(2));                                       // 032522 move.w (a3)+,d2
    op_move_w(PostInc(3), Dn(3));                                       // 032524 move.w (a3)+,d3
    op_lea(AbsW(TIP1), 2);                                              // 032526 lea ($C300).w,a2
    op_moveq(ALL_SLOTS - 1, 0);                                         // 03252A moveq #13,d0
    do {
      op_move_w(Imm(PART_TYPE), Ind(2));                                // 03252C move.w #87,(a2)
      op_clr_l(Fld(2, obj::state));                                     // 032530 clr.l 2(a2)
      op_move_l(AbsW(ram::camera_x), Fld(2, obj::x));                   // 032534 move.l ($B1D2).w,6(a2)
      op_add_w(Dn(2), Fld(2, obj::x));                                  // 03253A add.w d2,6(a2)
      op_move_l(AbsW(ram::camera_y), Fld(2, obj::y));                   // 03253E move.l ($B1D6).w,10(a2)
      op_add_w(Dn(3), Fld(2, obj::y));                                  // 032544 add.w d3,10(a2)
      op_clr_l(Fld(2, obj::x_vel));                                     // 032548 clr.l 14(a2)
      op_clr_l(Fld(2, obj::y_vel));                                     // 03254C clr.l 18(a2)
      op_clr_b(Fld(2, obj::priority));                                  // 032550 clr.b 24(a2)
      op_clr_w(Fld(2, obj::facing));                                    // 032554 clr.w 26(a2)
      op_clr_b(Fld(2, obj::hidden));                                    // 032558 clr.b 28(a2)
      op_clr_l(Fld(2, obj::anim_timer));                                // 03255C clr.l 30(a2)
      op_move_l(PostInc(3), Fld(2, obj::anim_script));                  // 032560 move.l (a3)+,34(a2)
      op_clr_w(Fld(2, obj::events));                                    // 032564 clr.w 38(a2)
      op_clr_l(Fld(2, obj::damage));                                    // 032568 clr.l 62(a2)
      op_move_w(PostInc(3), Fld(2, obj::timer));                        // 03256C move.w (a3)+,80(a2)
      op_clr_w(Disp(2, obj::timer.offset + 2));                         // 032570 clr.w 82(a2)
      op_lea(Disp(2, STEP), 2);                                         // 032574 lea 128(a2),a2
    } while (op_dbf(0));                                                // 032578 dbf d0,$03252C
    op_move_w(Imm(BODY_TYPE), Ind(1));                                  // 03257C move.w #90,(a1)
    op_move_b(Imm(1), Fld(1, obj::hidden));                             // 032580 move.b #1,28(a1)
    op_move_l(Imm(0x00080010), Fld(1, obj::box_w));                     // 032586 move.l #$00080010,54(a1)
    op_move_w(Imm(0x00C1), Fld(1, obj::events));                       // 03258E move.w #$00C1,38(a1)
    op_move_w(Imm(0x7FFF), Fld(1, obj::hp));                            // 032594 move.w #$7FFF,64(a1)
    op_move_b(Imm(16), Fld(1, twinarm::blink_mask));                    // 03259A move.b #16,123(a1)
    op_clr_l(Fld(1, twinarm::sway_phase));                              // 0325A0 clr.l 90(a1)
    op_move_l(Imm(4), Fld(1, twinarm::sway_step));                      // 0325A4 move.l #4,106(a1)
    op_move_l(AbsW(ram::camera_y), Fld(1, twinarm::anchor_y_goal));     // 0325AC move.l ($B1D6).w,102(a1)
    op_addi_w(128, Fld(1, twinarm::anchor_y_goal));                     // 0325B2 addi.w #128,102(a1)
    op_move_l(AbsW(f(ANCHOR, obj::y)), Fld(1, twinarm::anchor_y));      // 0325B8 move.l ($C90A).w,94(a1)
    op_move_l(Imm(ARM1_START_GOAL), AbsW(f(TOP1, twinarm_arm::arm_angle_goal)));  // 0325BE move.l #$00100000,($C558).w
    op_move_l(Imm(ARM2_START_GOAL), AbsW(f(TOP2, twinarm_arm::arm_angle_goal)));  // 0325C6 move.l #$00700000,($C858).w
    op_clr_l(AbsW(f(TOP1, twinarm_arm::arm_rate)));                     // 0325CE clr.l ($C55C).w
    op_clr_l(AbsW(f(TOP2, twinarm_arm::arm_rate)));                     // 0325D2 clr.l ($C85C).w
    op_move_l(Imm(0x00100000), AbsW(f(TOP1, twinarm_arm::arm_bend)));   // 0325D6 move.l #$00100000,($C560).w
    op_move_l(Imm(0xFFF00000), AbsW(f(TOP2, twinarm_arm::arm_bend)));   // 0325DE move.l #$FFF00000,($C860).w
    // Both arms hang in place from the first frame.
    op_lea(AbsW(BASE1), 2);                                             // 0325E6 lea ($C580).w,a2
    op_lea(AbsW(TOP1), 3);                                              // 0325EA lea ($C500).w,a3
    TR_JSR_L(0x0325EE, at::twinarm_build_arm);                          // 0325EE jsr twinarm_build_arm
    op_lea(AbsW(BASE2), 2);                                             // 0325F4 lea ($C880).w,a2
    op_lea(AbsW(TOP2), 3);                                              // 0325F8 lea ($C800).w,a3
    TR_JSR_L(0x0325FC, at::twinarm_build_arm);                          // 0325FC jsr twinarm_build_arm
    op_move_w(Imm(1), Fld(1, obj::state));                              // 032602 move.w #1,2(a1)
    op_clr_w(Fld(1, obj::substate));                                    // 032608 clr.w 4(a1)
    op_movea_l(PostInc(7), 1);                                          // 03260C movea.l (a7)+,a1
    TR_RTS();                                                           // 03260E rts
  }
  if (target == CAMERA_LOCK) {
    // Behaviour 3 moves the camera to where it stands: both axes settle.
    op_move_w(Imm(3), AbsW(ram::camera_mode));                          // 032674 move.w #3,($B366).w
    op_clr_w(AbsW(ram::pan_state_x));                                   // 03267A clr.w ($B3C6).w
    op_clr_w(AbsW(ram::pan_state_y));                                   // 03267E clr.w ($B3C8).w
    op_move_l(Imm(0x00010000), AbsW(ram::pan_speed_x));                 // 032682 move.l #$00010000,($B3CA).w
    op_move_l(Imm(0x00010000), AbsW(ram::pan_speed_y));                 // 03268A move.l #$00010000,($B3CE).w
    op_move_l(AbsW(ram::camera_x), AbsW(ram::pan_target_x));            // 032692 move.l ($B1D2).w,($B3D2).w
    op_move_l(AbsW(ram::camera_y), AbsW(ram::pan_target_y));            // 032698 move.l ($B1D6).w,($B3D6).w
    op_addq_w(1, Fld(1, obj::state));                                   // 03269E addq.w #1,2(a1)
  }
  if (target == CAMERA_LOCK || target == CAMERA_SETTLE) {
    op_move_w(AbsW(ram::camera_x), Dn(0));                              // 0326A2 move.w ($B1D2).w,d0
    op_move_w(Dn(0), AbsW(ram::player_limits));                         // 0326A6 move.w d0,($C06E).w
    op_addi_w(SCREEN_WIDTH, Dn(0));                                     // 0326AA addi.w #320,d0
    op_move_w(Dn(0), AbsW(ram::player_limits + 2));                     // 0326AE move.w d0,($C070).w
    op_move_w(AbsW(ram::camera_x), AbsW(ram::camera_limits));           // 0326B2 move.w ($B1D2).w,($B39C).w
    op_cmpi_w(2, AbsW(ram::pan_state_x));                               // 0326B8 cmpi.w #2,($B3C6).w
    if (br(CC_NE)) TR_RTS();                                            // 0326BE bne.s $0326D0
    op_cmpi_w(2, AbsW(ram::pan_state_y));                               // 0326C0 cmpi.w #2,($B3C8).w
    if (br(CC_NE)) TR_RTS();                                            // 0326C6 bne.s $0326D0
    op_clr_w(AbsW(ram::camera_mode));                                   // 0326C8 clr.w ($B366).w
    op_addq_w(1, Fld(1, obj::state));                                   // 0326CC addq.w #1,2(a1)
    TR_RTS();                                                           // 0326D0 rts
  }
  if (target == PHASE_A_ENTRY) {
    op_ori_w(0x00C0, Fld(1, obj::events));                              // 0326F8 ori.w #$00C0,38(a1)
    TR_TAIL(at::twinarm_phase_a, 0);                                    // falls into twinarm_phase_a
  }
}
