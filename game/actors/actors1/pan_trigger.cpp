// The camera pan trigger: when the player walks into it the camera pans
// down to y 1535 and then left to x 0 on its own, with objects entering from
// the right; at the end the camera follows the player again, the end
// objects are placed and a patch of blocks is written into the layout.
#include "actors1_common.h"

namespace {
constexpr uint32_t SLOT_4 = slot::address(4);
constexpr uint32_t SLOT_5 = slot::address(5);
constexpr uint32_t SLOT_6 = slot::address(6);
constexpr uint32_t PHASE_X = ram::pan_state_x;
constexpr uint32_t PHASE_Y = ram::pan_state_y;
constexpr uint32_t PLAYER_X_MIN = player_field(obj::x_min);
constexpr uint32_t PLAYER_X_MAX = player_field(obj::x_max);
}  // namespace

// Objects are created in fixed slots from the camera's pixel position; the
// address hook at each y write may move the new object's x for a wide view.
VXM_ROUTINE(0x0136CE, actor_pan_trigger) {
  op_move_w(Fld(1, obj::state), Dn(0));                  // 0136CE move.w 2(a1),d0
  if (br(CC_EQ)) goto state0;                            // 0136D2 beq.s $0136E4
  op_cmpi_w(1, Dn(0));                                   // 0136D4 cmpi.w #1,d0
  if (br(CC_EQ)) goto state1;                            // 0136D8 beq.s $013702
  op_cmpi_w(2, Dn(0));                                   // 0136DA cmpi.w #2,d0
  if (br(CC_EQ)) goto state2;                            // 0136DE beq.s $01371C
  bra();                                                 // 0136E0 bra.w $0137EE
  goto state3;
state0:
  op_bclr(Imm(1), Fld(1, obj::flags));                   // 0136E4 bclr #1,39(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                // 0136EA move.b #1,28(a1)
  op_move_w(Imm(8), Fld(1, obj::box_w));                 // 0136F0 move.w #8,54(a1)
  op_move_w(Imm(192), Fld(1, obj::box_h));               // 0136F6 move.w #192,56(a1)
  op_move_w(Imm(1), Fld(1, obj::state));                 // 0136FC move.w #1,2(a1)
state1:
  TR_JSR_L(0x013702, at::obj_touch_player_box);          // 013702 jsr obj_touch_player_box
  if (!br(CC_CC)) TR_RTS();                              // 013708 bcc.s $01370C / 01370A rts
  op_move_w(Imm(2), Fld(1, obj::state));                 // 01370C move.w #2,2(a1)
  op_clr_w(Fld(1, obj::substate));                       // 013712 clr.w 4(a1)
  op_clr_w(Fld(1, obj::timer));                          // 013716 clr.w 80(a1)
  TR_RTS();                                              // 01371A rts
state2:
  op_tst_w(Fld(1, obj::substate));                       // 01371C tst.w 4(a1)
  if (br(CC_NE)) goto second_pan;                        // 013720 bne.w $0137A0
  // First pan: straight down to y 1535 at one pixel per frame.
  op_andi_l(0xFFFF0000, AbsW(ram::camera_x));            // 013724 andi.l #$FFFF0000,($B1D2).w
  op_andi_l(0xFFFF0000, AbsW(ram::camera_y));            // 01372C andi.l #$FFFF0000,($B1D6).w
  op_move_w(Imm(3), AbsW(ram::camera_mode));             // 013734 move.w #3,($B366).w
  op_clr_w(AbsW(PHASE_X));                               // 01373A clr.w ($B3C6).w
  op_clr_w(AbsW(PHASE_Y));                               // 01373E clr.w ($B3C8).w
  op_move_l(Imm(0x00010000), AbsW(ram::pan_speed_x));    // 013742 move.l #$10000,($B3CA).w
  op_move_l(Imm(0x00010000), AbsW(ram::pan_speed_y));    // 01374A move.l #$10000,($B3CE).w
  op_move_l(AbsW(ram::camera_x), AbsW(ram::pan_target_x));  // 013752 move.l ($B1D2).w,($B3D2).w
  op_move_l(Imm(0x05FF0000), AbsW(ram::pan_target_y));   // 013758 move.l #$05FF0000,($B3D6).w
  op_move_w(AbsW(ram::camera_x), Dn(0));                 // 013760 move.w ($B1D2).w,d0
  op_move_w(Dn(0), AbsW(PLAYER_X_MIN));                  // 013764 move.w d0,($C06E).w
  op_addi_w(320, Dn(0));                                 // 013768 addi.w #320,d0
  op_move_w(Dn(0), AbsW(PLAYER_X_MAX));                  // 01376C move.w d0,($C070).w
  op_lea(AbsW(SLOT_4), 2);    // 013770 lea ($    op_lea(AbsW(SLOT_5), 2);    // 0137F8 lea ($C280).w,a2
    TR_JSR_L(0x0137FC, at::obj_clear_slot_a2);     // 0137FC jsr obj_clear_slot_a2
    op_move_w(Imm(63), Disp(2, 0));    // 013802 move.w #63,0(a2)
    op_move_w(AbsW(ram::camera_x), Dn(0));      // 013808 move.w ($B1D2).w,d0
    op_addi_w(304, Dn(0));    // 01380C addi.w #304,d0
    op_move_w(Dn(0), Fld(2, obj::x));           // 013810 move.w d0,6(a2)
    TR_HOOK(0x013814);
    op_move_w(AbsW(ram::camera_y), Dn(0));      // 013814 move.w ($B1D6).w,d0
    op_addi_w(240, Dn(0));    // 013818 addi.w #240,d0
    op_move_w(Dn(0), Fld(2, obj::y));           // 01381C move.w d0,10(a2)00).w,a2
  TR_JSR_L(0x013774, at::obj_clear_slot_a2);     // 013774 jsr obj_clear_slot_a2
  op_move_w(Imm(62), Disp(2, 0));    // 01377A move.w #62,0(a2)
  op_move_w(AbsW(ram::camera_x), Dn(0));      // 013780 move.w ($B1D2).w,d0
  op_addi_w(304, Dn(0));    // 013784 addi.w #304,d0
  op_move_w(Dn(0), Fld(2, obj::x));           // 013788 move.w d0,6(a2)
  TR_HOOK(0x01378C);
  op_move_w(AbsW(ram::camera_y), Dn(0));      // 01378C move.w ($B1D6).w,d0
  op_addi_w(240, Dn(0));    // 013790 addi.w #240,d0
  op_move_w(Dn(0), Fld(2, obj::y));           // 013794 move.w d0,10(a2)
  op_move_w(Imm(1), Fld(1, obj::substate));              // 013798 move.w #1,4(a1)
  TR_RTS();                                              // 01379E rts
second_pan:
  // Once both axes arrived: left to x 0, keeping y.
  op_cmpi_w(2, AbsL(PHASE_X));                           // 0137A0 cmpi.w #2,($FFB3C6).l
  if (br(CC_NE)) TR_RTS();                               // 0137A8 bne.s $0137EC
  op_cmpi_w(2, AbsL(PHASE_Y));                           // 0137AA cmpi.w #2,($FFB3C8).l
  if (br(CC_NE)) TR_RTS();                               // 0137B2 bne.s $0137EC
  op_clr_w(AbsL(PHASE_X));                               // 0137B4 clr.w ($FFB3C6).l
  op_clr_w(AbsL(PHASE_Y));                               // 0137BA clr.w ($FFB3C8).l
  op_move_l(Imm(0x00010000), AbsL(ram::pan_speed_x));    // 0137C0 move.l #$10000,($FFB3CA).l
  op_move_l(Imm(0x00010000), AbsL(ram::pan_speed_y));    // 0137CA move.l #$10000,($FFB3CE).l
  op_clr_l(AbsW(ram::pan_target_x));                     // 0137D4 clr.l ($B3D2).w
  op_move_l(AbsW(ram::camera_y), AbsW(ram::pan_target_y));  // 0137D8 move.l ($B1D6).w,($B3D6).w
  op_move_w(Imm(3), Fld(1, obj::state));                 // 0137DE move.w #3,2(a1)
  op_clr_w(Fld(1, obj::substate));                       // 0137E4 clr.w 4(a1)
  op_clr_w(Fld(1, obj::timer));                          // 0137E8 clr.w 80(a1)
  TR_RTS();                                              // 0137EC rts
state3:
  op_move_w(AbsW(ram::random_value), Dn(0));             // 0137EE move.w ($B05E).w,d0
  op_andi_w(7, Dn(0));                                   // 0137F2 andi.w #7,d0
  if (!br(CC_NE)) {                                      // 0137F6 bne.s $013820
    op_lea(AbsW(SLOT_5), 2);    // 0137F8 lea ($C280).w,a2
    TR_JSR_L(0x0137FC, at::obj_clear_slot_a2);     // 0137FC jsr obj_clear_slot_a2
    op_move_w(Imm(63), Disp(2, 0));    // 013802 move.w #63,0(a2)
    op_move_w(AbsW(ram::camera_x), Dn(0));      // 013808 move.w ($B1D2).w,d0
    op_addi_w(304, Dn(0));    // 01380C addi.w #304,d0
    op_move_w(Dn(0), Fld(2, obj::x));           // 013810 move.w d0,6(a2)
    TR_HOOK(0x013814);
    op_move_w(AbsW(ram::camera_y), Dn(0));      // 013814 move.w ($B1D6).w,d0
    op_addi_w(240, Dn(0));    // 013818 addi.w #240,d0
    op_move_w(Dn(0), Fld(2, obj::y));           // 01381C move.w d0,10(a2)
  }
  op_cmpi_w(2, AbsL(PHASE_X));                           // 013820 cmpi.w #2,($FFB3C6).l
  if (br(CC_NE)) goto follow_limits;                     // 013828 bne.s $013834
  op_cmpi_w(2, AbsL(PHASE_Y));                           // 01382A cmpi.w #2,($FFB3C8).l
  if (br(CC_EQ)) goto arrived;                           // 013832 beq.s $013848
follow_limits:
  op_move_w(AbsL(ram::camera_x), Dn(0));                 // 013834 move.w ($FFB1D2).l,d0
  op_move_w(Dn(0), AbsW(PLAYER_X_MIN));                  // 01383A move.w d0,($C06E).w
  op_addi_w(320, Dn(0));                                 // 01383E addi.w #320,d0
  op_move_w(Dn(0), AbsW(PLAYER_X_MAX));                  // 013842 move.w d0,($C070).w
  TR_RTS();                                              // 013846 rts
arrived:
  op_clr_l(AbsL(ram::camera_x_step));                    // 013848 clr.l ($FFB1DA).l
  op_move_w(Imm(0x5FF), AbsL(ram::camera_limits + 4));   // 01384E move.w #$5FF,($FFB3A0).l
  op_move_w(Imm(0x5FF), AbsL(ram::camera_limits + 6));   // 013856 move.w #$5FF,($FFB3A2).l
  op_clr_w(AbsW(PLAYER_X_MIN));                          // 01385E clr.w ($C06E).w
  op_move_w(Imm(2048), AbsW(PLAYER_X_MAX));              // 013862 move.w #2048,($C070).w
  op_move_w(An(1), PreDec(7));                           // 013868 move.w a1,-(a7)
  TR_JSR_L(0x01386A, at::cam_set_follow_player);         // 01386A jsr cam_set_follow_player
  op_movea_w(PostInc(7), 1);                             // 013870 movea.w (a7)+,a1
  op_addq_w(1, Fld(1, obj::state));                      // 013872 addq.w #1,2(a1)
  op_lea(AbsW(SLOT_4), 2);    // 013876 lea ($C200).w,a2
  TR_JSR_L(0x01387A, at::obj_clear_slot_a2);     // 01387A jsr obj_clear_slot_a2
  op_move_w(Imm(105), Disp(2, 0));    // 013880 move.w #105,0(a2)
  op_move_w(Imm(192), Fld(2, obj::box_h));    // 013886 move.w #192,56(a2)
  op_move_w(AbsW(ram::camera_x), Dn(0));      // 01388C move.w ($B1D2).w,d0
  op_addi_w(304, Dn(0));    // 013890 addi.w #304,d0
  op_move_w(Dn(0), Fld(2, obj::x));           // 013894 move.w d0,6(a2)
  TR_HOOK(0x013898);
  op_move_w(AbsW(ram::camera_y), Dn(0));      // 013898 move.w ($B1D6).w,d0
  op_addi_w(240, Dn(0));    // 01389C addi.w #240,d0
  op_move_w(Dn(0), Fld(2, obj::y));           // 0138A0 move.w d0,10(a2)
  op_lea(AbsW(SLOT_5), 2);    // 0138A4 lea ($C280).w,a2
  TR_JSR_L(0x0138A8, at::obj_clear_slot_a2);     // 0138A8 jsr obj_clear_slot_a2
  op_move_w(Imm(63), Disp(2, 0));    // 0138AE move.w #63,0(a2)
  op_move_w(AbsW(ram::camera_x), Dn(0));      // 0138B4 move.w ($B1D2).w,d0
  op_addi_w(304, Dn(0));    // 0138B8 addi.w #304,d0
  op_move_w(Dn(0), Fld(2, obj::x));           // 0138BC move.w d0,6(a2)
  TR_HOOK(0x0138C0);
  op_move_w(AbsW(ram::camera_y), Dn(0));      // 0138C0 move.w ($B1D6).w,d0
  op_addi_w(240, Dn(0));    // 0138C4 addi.w #240,d0
  op_move_w(Dn(0), Fld(2, obj::y));           // 0138C8 move.w d0,10(a2)
  op_lea(AbsW(SLOT_6), 2);    // 0138CC lea ($C300).w,a2
  TR_JSR_L(0x0138D0, at::obj_clear_slot_a2);     // 0138D0 jsr obj_clear_slot_a2
  op_move_w(Imm(106), Disp(2, 0));    // 0138D6 move.w #106,0(a2)
  op_move_w(AbsW(ram::camera_x), Dn(0));      // 0138DC move.w ($B1D2).w,d0
  op_addi_w(384, Dn(0));    // 0138E0 addi.w #384,d0
  op_move_w(Dn(0), Fld(2, obj::x));           // 0138E4 move.w d0,6(a2)
  TR_HOOK(0x0138E8);
  op_move_w(AbsW(ram::camera_y), Dn(0));      // 0138E8 move.w ($B1D6).w,d0
  op_addi_w(184, Dn(0));    // 0138EC addi.w #184,d0
  op_move_w(Dn(0), Fld(2, obj::y));           // 0138F0 move.w d0,10(a2)
  op_movea_l(AbsW(ram::layout_ptr), 0);                  // 0138F4 movea.l ($B1FA).w,a0
  op_move_b(Imm(0x68), Disp(0, 0xC4A));                 // 0138F8 move.b #$68,$C4A(a0)
  op_move_b(Imm(0x69), Disp(0, 0xC4B));                 // 0138FE move.b #$69,$C4B(a0)
  op_move_b(Imm(0x68), Disp(0, 0xC4C));                 // 013904 move.b #$68,$C4C(a0)
  op_move_b(Imm(0x69), Disp(0, 0xC4D));                 // 01390A move.b #$69,$C4D(a0)
  op_move_b(Imm(0x68), Disp(0, 0xC4E));                 // 013910 move.b #$68,$C4E(a0)
  op_move_b(Imm(0x69), Disp(0, 0xC4F));                 // 013916 move.b #$69,$C4F(a0)
  op_move_b(Imm(0x68), Disp(0, 0xC50));                 // 01391C move.b #$68,$C50(a0)
  op_move_b(Imm(0x69), Disp(0, 0xC51));                 // 013922 move.b #$69,$C51(a0)
  op_move_b(Imm(0x08), Disp(0, 0xC8A));                 // 013928 move.b #$08,$C8A(a0)
  op_move_b(Imm(0x09), Disp(0, 0xC8B));                 // 01392E move.b #$09,$C8B(a0)
  op_move_b(Imm(0x08), Disp(0, 0xC8C));                 // 013934 move.b #$08,$C8C(a0)
  op_move_b(Imm(0x09), Disp(0, 0xC8D));                 // 01393A move.b #$09,$C8D(a0)
  op_move_b(Imm(0x08), Disp(0, 0xC8E));                 // 013940 move.b #$08,$C8E(a0)
  op_move_b(Imm(0x09), Disp(0, 0xC8F));                 // 013946 move.b #$09,$C8F(a0)
  op_move_b(Imm(0x08), Disp(0, 0xC90));                 // 01394C move.b #$08,$C90(a0)
  op_move_b(Imm(0x09), Disp(0, 0xC91));                 // 013952 move.b #$09,$C91(a0)
  op_move_b(Imm(0x03), Disp(0, 0xCCE));                 // 013958 move.b #$03,$CCE(a0)
  op_move_b(Imm(0x02), Disp(0, 0xCCF));                 // 01395E move.b #$02,$CCF(a0)
  op_move_b(Imm(0x0A), Disp(0, 0xD0B));                 // 013964 move.b #$0A,$D0B(a0)
  op_move_b(Imm(0x0B), Disp(0, 0xD0C));                 // 01396A move.b #$0B,$D0C(a0)
  op_move_b(Imm(0x02), Disp(0, 0xD0E));                 // 013970 move.b #$02,$D0E(a0)
  op_move_b(Imm(0x03), Disp(0, 0xD0F));                 // 013976 move.b #$03,$D0F(a0)
  op_move_b(Imm(0x6A), Disp(0, 0xD4B));                 // 01397C move.b #$6A,$D4B(a0)
  op_move_b(Imm(0x6B), Disp(0, 0xD4C));                 // 013982 move.b #$6B,$D4C(a0)
  op_move_b(Imm(0x0A), Disp(0, 0xD4D));                 // 013988 move.b #$0A,$D4D(a0)
  op_move_b(Imm(0x0B), Disp(0, 0xD4E));                 // 01398E move.b #$0B,$D4E(a0)
  op_move_b(Imm(0x0A), Disp(0, 0xD4F));                 // 013994 move.b #$0A,$D4F(a0)
  op_move_b(Imm(0x6B), Disp(0, 0xD50));                 // 01399A move.b #$6B,$D50(a0)
  op_move_b(Imm(0x6A), Disp(0, 0xD8D));                 // 0139A0 move.b #$6A,$D8D(a0)
  op_move_b(Imm(0x6B), Disp(0, 0xD8E));                 // 0139A6 move.b #$6B,$D8E(a0)
  op_move_b(Imm(0x6A), Disp(0, 0xD8F));                 // 0139AC move.b #$6A,$D8F(a0)
  TR_JSR_L(0x0139B2, at::obj_clear_slot_a1);              // 0139B2 jsr obj_clear_slot_a1
  TR_RTS();                                              // 0139B8 rts
}
