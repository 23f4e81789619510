// The plane-B body's parts: the weak point it pushes out of itself along one
// direction, keeps out and attackable for a while and pulls back in; the
// companion sprite that blinks at the body's position and plays its hit
// reaction on the body's word; and the part that passes its hit flash on to
// the body's palette flash and recovers from a hit on its next call.
#include "plane_b_body_slots.h"

namespace {

using namespace plane_b_body;

constexpr uint32_t EXTENSION = ram::bgbody_ext_reach;  // $FFC9FA
constexpr uint32_t WEAK_POINT_BOX = 0x00080010;       // half-width 8, half-height 16
constexpr uint16_t FULL_EXTENSION = 15;
constexpr uint16_t EXPOSED_FRAMES = 128;
constexpr uint16_t HIT_REACTION_FRAMES = 48;

}  // namespace

VXM_ROUTINE(0x01EAAA, actor_weak_point_spawn) {
  op_move_w(AbsW(ram::bgbody_ext_dir), Dn(0));                   // 01EAAA move.w ($FFC9F8).w,d0
  op_add_w(Dn(0), Dn(0));                                        // 01EAAE add.w d0,d0
  op_move_w(PcTable(rom::BGBODY_WEAK_FRAMES, 0), Dn(1));         // 01EAB0 move.w $01EA9A(pc,d0.w),d1
  op_move_w(PcTable(rom::BGBODY_WEAK_FACING, 0), Dn(2));         // 01EAB4 move.w $01EA8A(pc,d0.w),d2
  op_lea(AbsW(WEAK_POINT), 2);                                   // 01EAB8 lea ($FFC900).w,a2
  TR_JSR_L(0x01EABC, at::obj_clear_slot_a2);                     // 01EABC jsr obj_clear_slot_a2
  op_move_w(Imm(WEAK_POINT_TYPE), Ind(2));                       // 01EAC2 move.w #$014C,(a2)
  op_move_l(Imm(WEAK_POINT_BOX), Fld(2, obj::box_w));            // 01EAC6 move.l #$00080010,54(a2)
  op_move_w(Dn(1), Fld(2, obj::frame));                          // 01EACE move.w d1,22(a2)
  op_move_w(Dn(2), Fld(2, obj::facing));                         // 01EAD2 move.w d2,26(a2)
  op_clr_w(Fld(2, obj::hp));                                     // 01EAD6 clr.w 64(a2)
  op_bclr(Imm(FLAG_ATTACKABLE), Fld(2, obj::flags));             // 01EADA bclr #6,39(a2)
  op_clr_w(AbsW(EXTENSION));                                     // 01EAE0 clr.w ($FFC9FA).w
  op_move_w(Imm(1), Fld(1, obj::weak_step));                     // 01EAE4 move.w #1,112(a1)
  TR_TAIL(at::actor_weak_point_extend, 0);                       // runs on into $01EAEA
}

VXM_ROUTINE(0x01EAEA, actor_weak_point_extend) {
  op_addq_w(1, AbsW(EXTENSION));                                 // 01EAEA addq.w #1,($FFC9FA).w
  TR_BSR_W(0x01EAEE, at::act_bgbody_place_ext);                  // 01EAEE bsr.w act_bgbody_place_ext
  op_cmpi_w(FULL_EXTENSION, AbsW(EXTENSION));                    // 01EAF2 cmpi.w #15,($FFC9FA).w
  if (br(CC_LT)) TR_RTS();                                       // 01EAF8 blt.s $01EB0A
  op_move_w(Imm(EXPOSED_FRAMES), Fld(1, obj::exposure_timer));   // 01EAFA move.w #128,110(a1)
  op_addq_w(1, Fld(1, obj::weak_step));                          // 01EB00 addq.w #1,112(a1)
  op_bset(Imm(FLAG_ATTACKABLE), AbsW(WEAK_POINT_FLAGS));         // 01EB04 bset #6,($FFC927).w
  TR_RTS();                                                      // 01EB0A rts
}

VXM_ROUTINE(0x01EB0C, actor_weak_point_exposed) {
  TR_BSR_W(0x01EB0C, at::act_bgbody_place_ext);                  // 01EB0C bsr.w act_bgbody_place_ext
  op_subq_w(1, Fld(1, obj::exposure_timer));                     // 01EB10 subq.w #1,110(a1)
  if (br(CC_PL)) TR_RTS();                                       // 01EB14 bpl.s $01EB1E
  op_clr_w(Fld(1, obj::exposure_timer));                         // 01EB16 clr.w 110(a1)
  op_addq_w(1, Fld(1, obj::weak_step));                          // 01EB1A addq.w #1,112(a1)
  TR_RTS();                                                      // 01EB1E rts
}

VXM_ROUTINE(0x01EB20, actor_weak_point_close) {
  op_clr_w(Fld(1, obj::exposure_timer));                         // 01EB20 clr.w 110(a1)
  op_addq_w(1, Fld(1, obj::weak_step));                          // 01EB24 addq.w #1,112(a1)
  op_bclr(Imm(FLAG_ATTACKABLE), AbsW(WEAK_POINT_FLAGS));         // 01EB28 bclr #6,($FFC927).w
  TR_TAIL(at::actor_weak_point_retract, 0);                      // runs on into $01EB2E
}

VXM_ROUTINE(0x01EB2E, actor_weak_point_retract) {
  TR_BSR_W(0x01EB2E, at::act_bgbody_place_ext);                  // 01EB2E bsr.w act_bgbody_place_ext
  op_subq_w(1, AbsW(EXTENSION));                                 // 01EB32 subq.w #1,($FFC9FA).w
  if (br(CC_PL)) TR_RTS();                                       // 01EB36 bpl.s $01EB44
  op_clr_w(AbsW(WEAK_POINT));                                    // 01EB38 clr.w ($FFC900).w
  op_clr_w(AbsW(EXTENSION));                                     // 01EB3C clr.w ($FFC9FA).w
  op_addq_w(1, Fld(1, obj::weak_step));                          // 01EB40 addq.w #1,112(a1)
  TR_RTS();                                                      // 01EB44 rts
}

VXM_ROUTINE(0x01EB46, actor_weak_point_idle) {
  TR_RTS();                                                      // 01EB46 rts
}

VXM_ROUTINE(0x01F82A, actor_flash_mirror_part) {
  op_move_w(Fld(1, obj::hit_flash), AbsL(FLASH_MIRROR));         // 01F82A move.w 66(a1),($FFC1FC).l
  op_tst_w(Fld(1, obj::hp));                                     // 01F830 tst.w 64(a1)
  if (br(CC_PL)) TR_RTS();                                       // 01F834 bpl.s $01F842
  op_clr_w(Fld(1, obj::hp));                                     // 01F836 clr.w 64(a1)
  op_bclr(Imm(FLAG_ATTACKABLE), Fld(1, obj::flags));             // 01F83A bclr #6,39(a1)
  TR_RTS();                                                      // 01F840 rts
}

VXM_ROUTINE(0x01F844, actor_body_companion) {
  op_tst_w(Fld(1, obj::state));                                  // 01F844 tst.w 2(a1)
  int state;
  if (br(CC_EQ)) {                                               // 01F848 beq.s $01F85C
    state = 0;
  } else {
    op_cmpi_w(1, Fld(1, obj::state));                            // 01F84A cmpi.w #1,2(a1)
    if (br(CC_EQ)) {                                             // 01F850 beq.s $01F884
      state = 1;
    } else {
      op_cmpi_w(2, Fld(1, obj::state));                          // 01F852 cmpi.w #2,2(a1)
      state = br(CC_EQ) ? 2 : 3;                                 // 01F858 beq.s $01F89E
      if (state == 3) bra();                                     // 01F85A bra.s $01F8BA
    }
  }
  if (state == 0) {
    op_move_l(Imm(rom::BGBODY_COMPANION_ANIM), Fld(1, obj::anim_script));  // 01F85C move.l #$01F8D6,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                           // 01F864 clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                           // 01F868 clr.w 32(a1)
    op_move_b(Imm(0xFF), Fld(1, obj::priority));                 // 01F86C move.b #$FF,24(a1)
    op_move_b(Imm(0xFF), Fld(1, obj::hidden));                   // 01F872 move.b #$FF,28(a1)
    op_move_w(Imm(1), Fld(1, obj::hold_hidden));                 // 01F878 move.w #1,82(a1)
    op_move_w(Imm(1), Fld(1, obj::state));                       // 01F87E move.w #1,2(a1)
    state = 1;
  }
  if (state == 1) {
    op_tst_w(Fld(1, obj::hold_hidden));                          // 01F884 tst.w 82(a1)
    if (!br(CC_EQ)) {                                            // 01F888 beq.s $01F890
      op_scc(CC_T, Fld(1, obj::hidden));                         // 01F88A st 28(a1)
      TR_RTS();                                                  // 01F88E rts
    }
    op_move_b(AbsW(ram::frame_counter_low), Dn(0));              // 01F890 move.b ($FFB001).w,d0
    op_andi_b(1, Dn(0));                                         // 01F894 andi.b #1,d0
    op_move_b(Dn(0), Fld(1, obj::hidden));                       // 01F898 move.b d0,28(a1)
    TR_RTS();                                                    // 01F89C rts
  }
  if (state == 2) {
    op_move_l(Imm(rom::BGBODY_COMPANION_HIT_ANIM), Fld(1, obj::anim_script));  // 01F89E move.l #$01F8FC,34(a1)
    op_clr_w(Fld(1, obj::anim_timer));                           // 01F8A6 clr.w 30(a1)
    op_clr_w(Fld(1, obj::anim_delay));                           // 01F8AA clr.w 32(a1)
    op_move_w(Imm(HIT_REACTION_FRAMES), Fld(1, obj::timer));     // 01F8AE move.w #48,80(a1)
    op_move_w(Imm(3), Fld(1, obj::state));                       // 01F8B4 move.w #3,2(a1)
  }
  op_move_b(AbsW(ram::frame_counter_low), Dn(0));                // 01F8BA move.b ($FFB001).w,d0
  op_andi_b(1, Dn(0));                                           // 01F8BE andi.b #1,d0
  op_move_b(Dn(0), Fld(1, obj::hidden));                         // 01F8C2 move.b d0,28(a1)
  op_subq_w(1, Fld(1, obj::timer));                              // 01F8C6 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                       // 01F8CA bpl.s $01F8D4
  op_clr_w(Fld(1, obj::timer));                                  // 01F8CC clr.w 80(a1)
  op_clr_w(Fld(1, obj::state));                                  // 01F8D0 clr.w 2(a1)
  TR_RTS();                                                      // 01F8D4 rts
}
