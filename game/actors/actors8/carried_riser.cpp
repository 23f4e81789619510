// A type-25 child made 48 pixels above its creator and carried there while
// the creator is in state 12; released, it drifts with the creator's last
// x speed, sways on the wave table and rises ever faster. It goes with its
// creator's slot.
#include "game/common/game_common.h"

namespace {

constexpr uint16_t RISER_TYPE = 25;
constexpr uint16_t CARRYING_STATE = 12;
constexpr uint32_t CARRY_OFFSET_Y = 0xFFD00000;  // 48 pixels above
constexpr uint32_t RELEASE_Y_VEL = 0xFFFF7000;   // -0.5625
constexpr uint32_t RISE = 0x1200;
constexpr uint16_t SWAY_STEP = 0x25;

}  // namespace

VXM_ROUTINE(0x0316C0, actor_spawn_type25_child) {
  op_lea(AbsW(slot::address(2)), 2);                             // 0316C0 lea ($C100).w,a2
  op_move_l(Imm(0xFFFFE000), Dn(0));                             // 0316C4 move.l #$FFFFE000,d0
  TR_JSR_L(0x0316CA, at::obj_find_free_slot_in_range);           // 0316CA jsr obj_find_free_slot_in_range
  if (br(CC_CS)) TR_RTS();                                       // 0316D0 bcs.s $031720
  op_move_w(Imm(RISER_TYPE), Ind(2));                            // 0316D2 move.w #25,(a2)
  op_clr_l(Fld(2, obj::state));                                  // 0316D6 clr.l 2(a2)
  op_move_l(Fld(1, obj::x), Fld(2, obj::x));                     // 0316DA move.l 6(a1),6(a2)
  op_move_l(Fld(1, obj::y), Fld(2, obj::y));                     // 0316E0 move.l 10(a1),10(a2)
  op_andi_w(0xFFFC, Fld(2, obj::events));                        // 0316E6 andi.w #$FFFC,38(a2)
  op_clr_l(Fld(2, obj::anim_timer));                             // 0316EC clr.l 30(a2)
  op_move_l(Imm(rom::COMPANION_ANIM), Fld(2, obj::anim_script)); // 0316F0 move.l #$0319D0,34(a2)
  op_move_b(Imm(0xFF), Fld(2, obj::priority));                   // 0316F8 move.b #$FF,24(a2)
  op_bclr(Imm(1), Fld(2, obj::flags));                           // 0316FE bclr #1,39(a2)
  op_bclr(Imm(0), Fld(2, obj::flags));                           // 031704 bclr #0,39(a2)
  op_move_b(Fld(1, obj::facing), Fld(2, obj::facing));           // 03170A move.b 26(a1),26(a2)
  op_move_l(An(1), Fld(2, riser::parent));                       // 031710 move.l a1,80(a2)
  op_clr_l(Fld(2, obj::x_vel));                                  // 031714 clr.l 14(a2)
  op_move_l(Imm(CARRY_OFFSET_Y), Fld(2, obj::y_vel));            // 031718 move.l #$FFD00000,18(a2)
  TR_RTS();                                                      // 031720 rts
}

VXM_ROUTINE(0x031728, actor_carried_riser) {
  op_movea_l(Fld(1, riser::parent), 0);                          // 031728 movea.l 80(a1),a0
  op_cmpi_w(1, Ind(0));                                          // 03172C cmpi.w #1,(a0)
  if (!br(CC_HI)) TR_JMP_L(at::obj_delete);                      // 031730 bhi.s $031738 / 031732 jmp obj_delete
  op_tst_w(Fld(1, obj::state));                                  // 031738 tst.w 2(a1)
  if (!br(CC_NE)) {                                              // 03173C bne.s $031784
    op_cmpi_w(CARRYING_STATE, Fld(0, obj::state));               // 03173E cmpi.w #12,2(a0)
    if (!br(CC_NE)) {                                            // 031744 bne.s $031760
      op_move_l(Fld(0, obj::x), Dn(0));                          // 031746 move.l 6(a0),d0
      op_add_l(Fld(1, obj::x_vel), Dn(0));                       // 03174A add.l 14(a1),d0
      op_move_l(Dn(0), Fld(1, obj::x));                          // 03174E move.l d0,6(a1)
      op_move_l(Fld(0, obj::y), Dn(0));                          // 031752 move.l 10(a0),d0
      op_add_l(Fld(1, obj::y_vel), Dn(0));                       // 031756 add.l 18(a1),d0
      op_move_l(Dn(0), Fld(1, obj::y));                          // 03175A move.l d0,10(a1)
      TR_RTS();                                                  // 03175E rts
    }
    op_move_l(Fld(0, obj::x_vel), Fld(1, obj::x_vel));           // 031760 move.l 14(a0),14(a1)
    op_move_l(Imm(RELEASE_Y_VEL), Fld(1, obj::y_vel));           // 031766 move.l #$FFFF7000,18(a1)
    op_move_l(Fld(1, obj::x_vel), Fld(1, riser::base_x_vel));    // 03176E move.l 14(a1),86(a1)
    op_ori_w(3, Fld(1, obj::events));                            // 031774 ori.w #3,38(a1)
    op_clr_w(Fld(1, riser::sway_phase));                         // 03177A clr.w 84(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                       // 03177E move.w #1,2(a1)
  }
  op_subi_l(RISE, Fld(1, obj::y_vel));                           // 031784 subi.l #$1200,18(a1)
  op_addi_w(SWAY_STEP, Fld(1, riser::sway_phase));               // 03178C addi.w #$25,84(a1)
  op_move_w(Fld(1, riser::sway_phase), Dn(7));                   // 031792 move.w 84(a1),d7
  TR_JSR_L(0x031796, at::math_wave);                             // 031796 jsr math_wave
  op_ext_w(7);                                                   // 03179C ext.w d7
  op_ext_l(7);                                                   // 03179E ext.l d7
  op_asl_l(8, 7);                                                // 0317A0 asl.l #8,d7
  op_asl_l(2, 7);                                                // 0317A2 asl.l #2,d7
  op_add_l(Fld(1, riser::base_x_vel), Dn(7));                    // 0317A4 add.l 86(a1),d7
  op_move_l(Dn(7), Fld(1, obj::x_vel));                          // 0317A8 move.l d7,14(a1)
  TR_RTS();                                                      // 0317AC rts
}
