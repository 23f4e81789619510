// The thrown bomb and its flames. Left alone the bomb lands on the floor
// line and leaves a row of seven flames rolling left; hit by the player it
// turns back, and when it touches the thrower while the thrower is open to
// bombs it takes a hit point off it. A reflected bomb ends in a short burst.
#include "bomb_thrower.h"

using namespace bomb_thrower;

namespace {

constexpr uint32_t FLIGHT = 0x0349E6;
constexpr uint32_t FLAMES = 0x034A26;
constexpr uint32_t TURN_BACK = 0x034AE4;
constexpr uint32_t REFLECTED = 0x034B3C;
constexpr uint32_t BURST = 0x034BC4;

constexpr uint32_t GRAVITY = 0x3000;
constexpr uint32_t FLOOR_Y_FX = 0x00C00000;
constexpr uint32_t FLAME_X_VEL = 0xFFFA0000;  // -6.0
constexpr uint16_t FLAMES_PER_BOMB = 7;
constexpr uint16_t REFLECT_SPEED = 240;
constexpr uint16_t REFLECT_STOP_X = 344;  // past the right edge of the view
constexpr uint16_t BURST_FRAMES = 4;

void flight() {
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                                  // 0349E6 addi.l #$3000,18(a1)
  op_cmpi_w(FLOOR_Y, Fld(1, obj::y));                                      // 0349EE cmpi.w #192,10(a1)
  if (br(CC_LT)) TR_RTS();                                                 // 0349F4 blt.s $034A24
  op_clr_l(Fld(1, obj::x_vel));                                            // 0349F6 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                            // 0349FA clr.l 18(a1)
  op_bclr(Imm(6), Fld(1, obj::flags));                                     // 0349FE bclr #6,39(a1)
  op_move_b(Imm(1), Fld(1, obj::hidden));                                  // 034A04 move.b #1,28(a1)
  op_clr_w(Fld(1, obj::timer));                                            // 034A0A clr.w 80(a1)
  op_clr_w(Fld(1, bomb::flame_count));                                     // 034A0E clr.w 82(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 034A12 addq.w #1,2(a1)
  op_clr_w(Fld(1, obj::substate));                                         // 034A16 clr.w 4(a1)
  op_move_w(Imm(0x0022), Dn(7));                                           // 034A1A move.w #$0022,d7
  TR_JMP_L(at::snd_request);                                               // 034A1E jmp snd_request
}

// A flame on every even count, all where the bomb landed; a full effect
// pool ends the row early.
void flames() {
  op_move_w(Fld(1, obj::timer), Dn(0));                                    // 034A26 move.w 80(a1),d0
  op_btst(Imm(0), Dn(0));                                                  // 034A2A btst #0,d0
  if (!br(CC_NE)) {                                                        // 034A2E bne.s $034A74
    TR_JSR_L(0x034A30, at::obj_find_free_effect_slot);                     // 034A30 jsr obj_find_free_effect_slot
    if (br(CC_CS)) TR_JMP_L(at::obj_delete);                               // 034A36 bcs.s $034A7A / 034A7A jmp obj_delete
    op_move_w(Fld(1, bomb::flame_count), Dn(0));                           // 034A38 move.w 82(a1),d0
    op_lsl_w(3, 0);                                                        // 034A3C lsl.w #3,d0
    op_lea(PcRel(rom::FLAME_TABLE), 0);                                    // 034A3E lea $034A80(pc),a0
    op_adda_w(Dn(0), 0);                                                   // 034A42 adda.w d0,a0
    op_move_w(PostInc(0), Dn(4));                                          // 034A44 move.w (a0)+,d4
    op_swap(4);                                                            // 034A46 swap d4
    op_clr_w(Dn(4));                                                       // 034A48 clr.w d4
    op_move_w(PostInc(0), Dn(3));                                          // 034A4A move.w (a0)+,d3
    op_neg_w(Dn(3));                                                       // 034A4C neg.w d3
    op_swap(3);                                                            // 034A4E swap d3
    op_clr_w(Dn(3));                                                       // 034A50 clr.w d3
    op_move_l(Ind(0), Dn(5));                                              // 034A52 move.l (a0),d5
    op_move_l(Fld(1, obj::x), Dn(0));                                      // 034A54 move.l 6(a1),d0
    op_move_l(Imm(FLOOR_Y_FX), Dn(1));                                     // 034A58 move.l #$00C00000,d1
    op_move_l(Imm(FLAME_X_VEL), Dn(2));                                    // 034A5E move.l #$FFFA0000,d2
    TR_JSR_PC(0x034A64, at::actor_init_flame);                             // 034A64 jsr actor_init_flame(pc)
    op_addq_w(1, Fld(1, bomb::flame_count));                               // 034A68 addq.w #1,82(a1)
    op_cmpi_w(FLAMES_PER_BOMB, Fld(1, bomb::flame_count));                 // 034A6C cmpi.w #7,82(a1)
    if (br(CC_GE)) TR_JMP_L(at::obj_delete);                               // 034A72 bge.s $034A7A / 034A7A jmp obj_delete
  }
  op_addq_w(1, Fld(1, obj::timer));                                        // 034A74 addq.w #1,80(a1)
  TR_RTS();                                                                // 034A78 rts
}

// Turned back: on one frame in eight the bomb keeps its speed and reverses,
// on the others it is aimed from the player through itself; the player's
// own motion is added to the aimed velocity.
void turn_back() {
  op_move_w(AbsW(ram::frame_counter), Dn(0));                              // 034AE4 move.w ($B000).w,d0
  op_andi_w(7, Dn(0));                                                     // 034AE8 andi.w #7,d0
  if (!br(CC_NE)) {                                                        // 034AEC bne.s $034AF8
    op_neg_l(Fld(1, obj::x_vel));                                          // 034AEE neg.l 14(a1)
    op_neg_l(Fld(1, obj::y_vel));                                          // 034AF2 neg.l 18(a1)
    bra();                                                                 // 034AF6 bra.s $034B38
  } else {
    op_move_w(Fld(1, obj::x), Dn(4));                                      // 034AF8 move.w 6(a1),d4
    op_move_w(Fld(1, obj::y), Dn(5));                                      // 034AFC move.w 10(a1),d5
    op_move_w(AbsW(ram::player_x), Dn(6));                                 // 034B00 move.w ($C006).w,d6
    op_move_w(AbsW(ram::player_y), Dn(7));                                 // 034B04 move.w ($C00A).w,d7
    TR_JSR_L(0x034B08, at::math_direction);                                // 034B08 jsr math_direction
    op_move_l(Imm(REFLECT_SPEED), Dn(5));                                  // 034B0E move.l #240,d5
    TR_JSR_L(0x034B14, at::math_velocity_from_direction);                  // 034B14 jsr math_velocity_from_direction
    op_lsl_l(3, 4);                                                        // 034B1A lsl.l #3,d4
    op_lsl_l(3, 5);                                                        // 034B1C lsl.l #3,d5
    op_move_l(Dn(4), Fld(1, obj::x_vel));                                  // 034B1E move.l d4,14(a1)
    op_move_l(Dn(5), Fld(1, obj::y_vel));                                  // 034B22 move.l d5,18(a1)
    op_move_l(AbsW(ram::player_x_vel), Dn(0));                             // 034B26 move.l ($C00E).w,d0
    op_asr_l(1, 0);                                                        // 034B2A asr.l #1,d0
    op_add_l(Dn(0), Fld(1, obj::x_vel));                                   // 034B2C add.l d0,14(a1)
    op_move_l(AbsW(ram::player_y_vel), Dn(0));                             // 034B30 move.l ($C012).w,d0
    op_add_l(Dn(0), Fld(1, obj::y_vel));                                   // 034B34 add.l d0,18(a1)
  }
  op_addq_w(1, Fld(1, obj::state));                                        // 034B38 addq.w #1,2(a1)
}

void burst_start() {
  op_clr_w(Fld(1, obj::anim_timer));                                       // 034BA4 clr.w 30(a1)
  op_move_l(Imm(rom::BOMB_BURST_ANIM), Fld(1, obj::anim_script));          // 034BA8 move.l #$00034ED2,34(a1)
  op_clr_l(Fld(1, obj::x_vel));                                            // 034BB0 clr.l 14(a1)
  op_clr_l(Fld(1, obj::y_vel));                                            // 034BB4 clr.l 18(a1)
  op_move_w(Imm(BURST_FRAMES), Fld(1, obj::timer));                        // 034BB8 move.w #4,80(a1)
  op_addq_w(1, Fld(1, obj::state));                                        // 034BBE addq.w #1,2(a1)
  TR_RTS();                                                                // 034BC2 rts
}

// Flies back under gravity; past the view's right edge it only falls. An
// open thrower it touches loses a hit point (none left: no sound, and its
// handler starts its destroyed sequence on the next frame).
void reflected() {
  op_addi_l(GRAVITY, Fld(1, obj::y_vel));                                  // 034B3C addi.l #$3000,18(a1)
  op_move_w(AbsW(ram::camera_x), Dn(0));                                   // 034B44 move.w ($B1D2).w,d0
  op_addi_w(REFLECT_STOP_X, Dn(0));                                        // 034B48 addi.w #344,d0
  op_cmp_w(Fld(1, obj::x), Dn(0));                                         // 034B4C cmp.w 6(a1),d0
  bool hit = false;
  if (!br(CC_GT)) {                                                        // 034B50 bgt.s $034B58
    op_clr_l(Fld(1, obj::x_vel));                                          // 034B52 clr.l 14(a1)
    bra();                                                                 // 034B56 bra.s $034B92
  } else {
    op_tst_w(AbsW(THROWER_BOMB_HITTABLE));                                 // 034B58 tst.w ($C454).w
    if (!br(CC_EQ)) {                                                      // 034B5C beq.s $034B92
      op_lea(AbsW(THROWER), 2);                                            // 034B5E lea ($C400).w,a2
      TR_JSR_PC(0x034B62, at::obj_overlap_object);                         // 034B62 jsr obj_overlap_object(pc)
      hit = !br(CC_CS);                                                    // 034B66 bcs.s $034B92
    }
  }
  if (hit) {
    op_cmpi_w(0x7FFF, AbsW(THROWER_HP));                                   // 034B68 cmpi.w #$7FFF,($C440).w
    if (!br(CC_EQ)) {                                                      // 034B6E beq.s $034B80
      op_subq_w(1, AbsW(THROWER_HP));                                      // 034B70 subq.w #1,($C440).w
      if (!br(CC_MI)) {                                                    // 034B74 bmi.s $034B80
        op_move_w(Imm(0x0476), Dn(7));                                     // 034B76 move.w #$0476,d7
        TR_JSR_L(0x034B7A, at::snd_request);                               // 034B7A jsr snd_request
      }
    }
    op_move_w(Imm(7), AbsW(ram::flash_timer));                             // 034B80 move.w #7,($B1B6).w
    op_move_w(Imm(15), AbsW(THROWER_STATE));                               // 034B86 move.w #15,($C402).w
    op_clr_w(AbsW(THROWER_SUBSTATE));                                      // 034B8C clr.w ($C404).w
    bra();                                                                 // 034B90 bra.s $034BA4
    return burst_start();
  }
  op_cmpi_w(FLOOR_Y, Fld(1, obj::y));                                      // 034B92 cmpi.w #192,10(a1)
  if (br(CC_LT)) TR_RTS();                                                 // 034B98 blt.s $034BC2
  op_move_w(Imm(0x0406), Dn(7));                                           // 034B9A move.w #$0406,d7
  TR_JSR_L(0x034B9E, at::snd_request);                                     // 034B9E jsr snd_request
  burst_start();
}

void burst() {
  TR_JSR_L(0x034BC4, at::obj_find_free_effect_slot);                       // 034BC4 jsr obj_find_free_effect_slot
  if (!br(CC_CS)) {                                                        // 034BCA bcs.s $034BE6
    op_lea(PcRel(rom::BOMB_BURST_RECORD), 3);                              // 034BCC lea $034F3C(pc),a3
    op_moveq(31, 6);                                                       // 034BD0 moveq #31,d6
    op_moveq(15, 7);                                                       // 034BD2 moveq #15,d7
    TR_JSR_PC(0x034BD4, at::obj_random_point_near_actor);                  // 034BD4 jsr obj_random_point_near_actor(pc)
    op_subi_l(0x00030000, Dn(1));                                          // 034BD8 subi.l #$00030000,d1
    op_moveq(0, 2);                                                        // 034BDE moveq #0,d2
    op_moveq(0, 3);                                                        // 034BE0 moveq #0,d3
    TR_JSR_PC(0x034BE2, at::obj_spawn_effect_from_record);                 // 034BE2 jsr obj_spawn_effect_from_record(pc)
  }
  op_subq_w(1, Fld(1, obj::timer));                                        // 034BE6 subq.w #1,80(a1)
  if (br(CC_PL)) TR_RTS();                                                 // 034BEA bpl.s $034BC2
  TR_JMP_L(at::obj_delete);                                                // 034BEC jmp obj_delete
}

}  // namespace

VXM_ROUTINE(0x0349C6, actor_bomb) {
  op_tst_w(Fld(1, obj::hp));                                               // 0349C6 tst.w 64(a1)
  if (br(CC_MI)) {                                                         // 0349CA bmi.w $034AB8
    // Hit by the player: harmless, unhittable and visible from now on.
    op_move_w(Imm(0x0202), Dn(7));                                         // 034AB8 move.w #$0202,d7
    TR_JSR_L(0x034ABC, at::snd_request);                                   // 034ABC jsr snd_request
    op_bclr(Imm(4), Fld(1, obj::flags));                                   // 034AC2 bclr #4,39(a1)
    op_bclr(Imm(6), Fld(1, obj::flags));                                   // 034AC8 bclr #6,39(a1)
    op_move_l(Imm(0x7FFF7FFF), Fld(1, obj::damage));                       // 034ACE move.l #$7FFF7FFF,62(a1)
    op_clr_b(Fld(1, obj::hidden));                                         // 034AD6 clr.b 28(a1)
    op_move_w(Imm(2), Fld(1, obj::state));                                 // 034ADA move.w #2,2(a1)
    op_clr_w(Fld(1, obj::substate));                                       // 034AE0 clr.w 4(a1)
    turn_back();
    return reflected();
  }
  op_move_w(Fld(1, obj::state), Dn(0));                                    // 0349CE move.w 2(a1),d0
  op_add_w(Dn(0), Dn(0));                                                  // 0349D2 add.w d0,d0
  op_move_w(PcTable(rom::BOMB_STATES, 0), Dn(0));                          // 0349D4 move.w $0349DC(pc,d0.w),d0
  const uint32_t target = rom::BOMB_STATES + tr_sx16(tr_d(0));
  tr_charge(tr_cyc_jmp(EA_PCD8X));                                         // 0349D8 jmp $0349DC(pc,d0.w)
  switch (target) {
    case FLIGHT: return flight();
    case FLAMES: return flames();
    case TURN_BACK:
      turn_back();
      return reflected();
    case REFLECTED: return reflected();
    case BURST: return burst();
    default: glue_hybrid_jmp(target);
  }
}

VXM_ROUTINE(0x034BF2, actor_init_flame) {
  op_move_w(Imm(FLAME_TYPE), Ind(2));                                      // 034BF2 move.w #135,(a2)
  op_clr_l(Fld(2, obj::state));                                            // 034BF6 clr.l 2(a2)
  op_move_l(Dn(0), Fld(2, obj::x));                                        // 034BFA move.l d0,6(a2)
  op_move_l(Dn(1), Fld(2, obj::y));                                        // 034BFE move.l d1,10(a2)
  op_move_l(Dn(2), Fld(2, obj::x_vel));                                    // 034C02 move.l d2,14(a2)
  op_move_l(Dn(3), Fld(2, obj::y_vel));                                    // 034C06 move.l d3,18(a2)
  op_clr_b(Fld(2, obj::priority));                                         // 034C0A clr.b 24(a2)
  op_clr_w(Fld(2, obj::facing));                                           // 034C0E clr.w 26(a2)
  op_clr_b(Fld(2, obj::hidden));                                           // 034C12 clr.b 28(a2)
  op_clr_l(Fld(2, obj::anim_timer));                                       // 034C16 clr.l 30(a2)
  op_move_l(Dn(5), Fld(2, obj::anim_script));                              // 034C1A move.l d5,34(a2)
  op_move_w(Imm(0x0013), Fld(2, obj::events));                             // 034C1E move.w #$0013,38(a2)
  op_move_l(Imm(0x0005000B), Fld(2, obj::box_w));                          // 034C24 move.l #$0005000B,54(a2)
  op_clr_l(Fld(2, obj::damage));                                           // 034C2C clr.l 62(a2)
  op_move_l(Dn(1), Fld(2, flame::base_y));                                 // 034C30 move.l d1,82(a2)
  op_move_l(Dn(4), Fld(2, flame::rise_span));                              // 034C34 move.l d4,86(a2)
  op_clr_w(Fld(2, obj::timer));                                            // 034C38 clr.w 80(a2)
  TR_RTS();                                                                // 034C3C rts
}

// Climbs by its velocity until it has risen its span, then drops back to
// its base line at once.
VXM_ROUTINE(0x034C3E, actor_flame) {
  op_move_l(Fld(1, flame::base_y), Dn(0));                                 // 034C3E move.l 82(a1),d0
  op_sub_l(Fld(1, flame::rise_span), Dn(0));                               // 034C42 sub.l 86(a1),d0
  op_cmp_l(Fld(1, obj::y), Dn(0));                                         // 034C46 cmp.l 10(a1),d0
  if (!br(CC_LT)) op_move_l(Fld(1, flame::base_y), Fld(1, obj::y));        // 034C4A blt.s $034C52 / 034C4C move.l 82(a1),10(a1)
  TR_RTS();                                                                // 034C52 rts
}
